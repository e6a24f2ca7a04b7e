// The two typefaces of the windows. The windows ask for "楷体_GB2312" and "宋体" by these exact
// names (character set 134, GB2312); RegisterFontSubstitutions, called once at start, maps
// them to the Kai and Song faces a Linux or Windows machine actually has.
#pragma once

#include <QFont>
#include <thread>

class QWidget;

namespace valdoria::app {

void RegisterFontSubstitutions();

// Reading the system's font configuration (fontconfig's files, most of the cost of the font
// database) on a thread of its own, started first thing in main, so that it overlaps the
// connection to the display. Wait() before anything resolves a font: Qt then finds the
// configuration loaded instead of loading it a second time. Nothing where fonts are not
// configured by fontconfig (Windows).
class FontConfigurationPreload {
 public:
  FontConfigurationPreload();
  ~FontConfigurationPreload();
  FontConfigurationPreload(const FontConfigurationPreload&) = delete;
  FontConfigurationPreload& operator=(const FontConfigurationPreload&) = delete;

  void Wait();

 private:
  std::thread thread_;
};

// "楷体_GB2312" 15 pt, regular: the face of the windows' frames, labels, boxes and buttons.
QFont ControlFont();

// While a window builds its controls. A Qt line edit lays out its empty text once in the
// application's default font before it takes its own, and the layout resolves that font's
// typeface, with its fallback list, though the window never shows it. Meanwhile the default
// is the controls' own face, which the window resolves anyway; the destructor restores it.
class ControlFontAsDefault {
 public:
  ControlFontAsDefault();
  ~ControlFontAsDefault();
  ControlFontAsDefault(const ControlFontAsDefault&) = delete;
  ControlFontAsDefault& operator=(const ControlFontAsDefault&) = delete;

 private:
  QFont saved_;
};

// The face menus and lists are drawn in, at the size of the window's labels (Label1's, as the
// window is laid out), set outright so that no class font of the platform replaces it.
QFont LabelSizedFont(const QWidget& window);

}  // namespace valdoria::app
