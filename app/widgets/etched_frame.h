// The windows' frames: an etched rectangle with the caption on its top edge, in the manner of
// a classic dialog's frame, with the window's own background inside, so that an opaque label
// looks the same on a frame as on the window. The .ui files use it in place of QGroupBox.
#pragma once

#include <QGroupBox>

namespace valdoria::app {

class EtchedFrame final : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace valdoria::app
