// Form2, the gas window: the program's main window. Air, nitrogen, another gas and
// saturated steam are computed here; the list's fifth entry switches to Form1, its sixth (液体)
// to Form3.
// Its controls are described in form2.ui; the handlers are here.
#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "app/forms/window_controller.h"
#include "app/forms/window_kinds.h"
#include "app/widgets/relief_conditions_group.h"
#include "calc/relief/gas_relief.h"
#include "case/gas_case.h"
#include "statements/case_note.h"
#include "ui_form2.h"

class QCloseEvent;
class QLabel;

namespace valdoria::app {

class AppContext;
class MediumPickerButton;

class Form2 : public QWidget, public WindowForCase<GasCase>, private Ui::Form2 {
  Q_OBJECT

 public:
  explicit Form2(AppContext& context, QWidget* parent = nullptr);

  // The zero-based index of the selected list entry, −1 while none is selected (also while
  // the list's text has been edited away from the selected entry).
  int MediumIndex() const;

  // The window's case: the list, every box as it stands.
  GasCase CaseOf() const;
  // Fills the window with a case as a user would: picks its entry in the list (which shows the
  // matching window; with none, the list shows the case's text and this window is shown), then
  // types every box, hidden ones and the result boxes included. Computes nothing.
  void SetCase(const GasCase& c) override;
  // A pick of the list's entry, as the user makes it.
  void PickMedium(int mediumIndex);
  // Presses 计算.
  void Calculate() override;
  QWidget& widget() override { return *this; }

  const GasVariables& variables() const { return vars_; }
  // The notes of the last finished calculation.
  const std::vector<CaseNote>& notes() const;

 protected:
  void closeEvent(QCloseEvent* event) override;  // Form_Unload

 private:
  void ConnectControls();
  void ShowMediumRows(int mediumIndex);
  void ShowGasEntryAgain();

  void onCombo1Clicked();
  void onCommand1Clicked();
  void onCommand2Clicked();
  void onCommand3Clicked();

  AppContext& context_;
  GasVariables vars_;                 // the module variables, Xz included
  LastCalculation<GasCase> last_;     // what the last finished calculation read and showed
  FilledSteamDensity filledDensity_;  // the steam density 计算 filled in
  int lastGasEntry_ = -1;
  QLabel* pickedName_ = nullptr;  // the medium picked from the library, beside the list // the
                                  // list's last gas entry picked, −1 before any
  // 计算, 清除, the statement button and the parts every window has: the footer Label14 (the
  // credit line, or the notes), the safety net, 泄放条件, CommandMedium beside the other gas's
  // boxes, 项目信息…, the 计算书 menu, the valve label.
  WindowController<GasWindowKind>* controller_ = nullptr;

 public:
  MediumPickerButton& mediumPicker() { return controller_->mediumPicker(); }
};

}  // namespace valdoria::app
