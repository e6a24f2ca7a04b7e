// Form1, the liquefied-gas window: a liquefied-gas vessel exposed to fire.
// Reached only from Form2's list. Its module variables belong to the AppContext,
// so they survive the window, which a confirmed close destroys.
// Its controls are described in form1.ui; the handlers are here.
#pragma once

#include <QWidget>
#include <array>

#include "app/forms/switched_window.h"
#include "app/forms/window_controller.h"
#include "app/forms/window_kinds.h"
#include "calc/relief/fire_exposure.h"
#include "case/liquefied_case.h"
#include "ui_form1.h"

namespace valdoria::app {

class AppContext;
class MediumPickerButton;

class Form1 : public SwitchedWindow, public WindowForCase<LiquefiedCase>, private Ui::Form1 {
  Q_OBJECT

 public:
  // Created in its initial state, hidden; deletes itself once closed.
  explicit Form1(AppContext& context);

  // The window's case: the option buttons, every box as it stands.
  LiquefiedCase CaseOf() const;
  // Fills the window with a case as a user would: clicks its option buttons (choosing adequate
  // insulation empties the F box, as ever), then types every box, hidden ones and the result
  // boxes included. Computes nothing.
  void SetCase(const LiquefiedCase& c) override;
  // Presses 计算.
  void Calculate() override;
  QWidget& widget() override { return *this; }

 private:
  void ConnectControls();
  void SetOptionTabStops();
  // The rows of F, h1, δ and λ as the chosen vessel type and insulation read them.
  void ShowOptionRows();
  void ShowResultUnits();
  // The option buttons Option1–Option6.
  std::array<QRadioButton*, 6> OptionButtons() const;

  void onCommand1Clicked();
  void onCommand2Clicked();
  void onCommand3Clicked();
  void onOption1Clicked();
  void onOption2Clicked();
  void onOption3Clicked();
  void onOption4Clicked();
  void onOption5Clicked();
  void onOption6Clicked();

  // 计算, 清除, the statement button and the parts every window has: the footer Label32 (the
  // credit line, or the notes), the safety net, 泄放条件, CommandMedium beside M, k, Z and q,
  // 项目信息…, the 计算书 menu, the valve label.
  WindowController<LiquefiedWindowKind>* controller_ = nullptr;

 public:
  MediumPickerButton& mediumPicker() { return controller_->mediumPicker(); }
};

}  // namespace valdoria::app
