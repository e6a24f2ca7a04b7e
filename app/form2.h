// Form2, the gas window: the program's main window. Air, nitrogen, another gas and
// saturated steam are computed here; the list's fifth entry switches to Form1.
#pragma once

#include <QWidget>

#include "calc/gas_relief.h"

class QCloseEvent;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace valdoria::app {

class AppContext;

class Form2 : public QWidget {
  Q_OBJECT

 public:
  explicit Form2(AppContext& context, QWidget* parent = nullptr);

  // The zero-based index of the selected list entry, −1 while none is selected (also while
  // the list's text has been edited away from the selected entry).
  int MediumIndex() const;

  const GasVariables& variables() const { return vars_; }

 protected:
  void closeEvent(QCloseEvent* event) override;  // Form_Unload

 private:
  void CreateControls();
  void ConnectControls();
  void SetTabOrder();
  void ShowMediumRows(int mediumIndex);

  void onCombo1Clicked();
  void onCommand1Clicked();
  void onCommand2Clicked();
  void onCommand3Clicked();

  AppContext& context_;
  GasVariables vars_;  // the module variables, Xz included

  QGroupBox* 参数数据 = nullptr;
  QGroupBox* Frame1 = nullptr;
  QComboBox* Combo1 = nullptr;
  QLineEdit* Text1 = nullptr;   // P
  QLineEdit* Text2 = nullptr;   // t
  QLineEdit* Text3 = nullptr;   // d
  QLineEdit* Text4 = nullptr;   // v
  QLineEdit* Text5 = nullptr;   // steam density
  QLineEdit* Text6 = nullptr;   // Ws
  QLineEdit* Text7 = nullptr;   // A
  QLineEdit* Text8 = nullptr;   // dt
  QLineEdit* Text9 = nullptr;   // Z
  QLineEdit* Text10 = nullptr;  // M
  QLineEdit* Text11 = nullptr;  // k
  QLineEdit* Text12 = nullptr;  // ρ'
  QLabel* Label6 = nullptr;
  QLabel* Label10 = nullptr;
  QLabel* Label11 = nullptr;
  QLabel* Label12 = nullptr;
  QLabel* Label13 = nullptr;
  QLabel* Label19 = nullptr;
  QLabel* Label20 = nullptr;
  QLabel* Label26 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command3 = nullptr;
};

}  // namespace valdoria::app
