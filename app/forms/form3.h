// Form3, the liquid window: a safety valve that relieves a liquid (a pump's discharge, a
// blocked-in cooler, a heated line full of liquid). Reached only from Form2's list (液体), as
// Form1 is; its module variables belong to the AppContext, so they survive the window, which a
// confirmed close destroys. Its controls are described in form3.ui; the handlers are here.
#pragma once

#include <QWidget>
#include <array>

#include "app/forms/switched_window.h"
#include "app/forms/window_controller.h"
#include "app/forms/window_kinds.h"
#include "case/liquid_case.h"
#include "ui_form3.h"

namespace valdoria::app {

class AppContext;
class MediumPickerButton;

class Form3 : public SwitchedWindow, public WindowForCase<LiquidCase>, private Ui::Form3 {
  Q_OBJECT

 public:
  // Created in its initial state, hidden; deletes itself once closed.
  explicit Form3(AppContext& context);

  // The window's case: the option buttons, every box as it stands.
  LiquidCase CaseOf() const;
  // Fills the window with a case as a user would: clicks its option buttons, then types every
  // box, hidden ones and the result boxes included. Computes nothing.
  void SetCase(const LiquidCase& c) override;
  // Presses 计算.
  void Calculate() override;
  QWidget& widget() override { return *this; }

 private:
  void ConnectControls();
  // The boxes of the relief source chosen, the others hidden (they keep their texts).
  void ShowSourceRows();
  // The set pressure's box, while blank, shows the design pressure it stands for.
  void ShowSetPressureDefault();
  // Option1–Option3: the allowed overpressure; Option4–Option6: the relief source.
  std::array<QRadioButton*, 3> OverpressureButtons() const;
  std::array<QRadioButton*, 3> SourceButtons() const;

  // 计算, 清除, the statement button and the parts every window has: the footer Label33 (the
  // credit line, or the notes), the safety net, CommandMedium beside ρ and μ, 项目信息…, the
  // 计算书 menu, the valve label.
  WindowController<LiquidWindowKind>* controller_ = nullptr;

 public:
  MediumPickerButton& mediumPicker() { return controller_->mediumPicker(); }
};

}  // namespace valdoria::app
