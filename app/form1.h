// Form1, the liquefied-gas window : a liquefied-gas vessel exposed to fire.
// Reached only from Form2's list. Its module variables belong to the AppContext,
// so they survive the window, which a confirmed close destroys.
#pragma once

#include <QWidget>

class QCloseEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace valdoria::app {

class AppContext;

class Form1 : public QWidget {
  Q_OBJECT

 public:
  // Created in its initial state, hidden; deletes itself once closed.
  explicit Form1(AppContext& context);

  // The end of the program (a confirmed close of Form2): closes without the question.
  void CloseWithoutAsking();

 protected:
  void closeEvent(QCloseEvent* event) override;  // Form_Unload

 private:
  void CreateControls();
  void ConnectControls();
  void SetTabOrder();
  void ShowRow9(bool shown);
  void ShowRow10(bool shown);
  void ShowRows11And12(bool shown);

  void onCommand1Clicked();
  void onCommand2Clicked();
  void onCommand3Clicked();
  void onOption1Clicked();
  void onOption2Clicked();
  void onOption3Clicked();
  void onOption4Clicked();
  void onOption5Clicked();
  void onOption6Clicked();

  AppContext& context_;
  bool closingWithProgram_ = false;

  QGroupBox* Frame1 = nullptr;
  QGroupBox* Frame2 = nullptr;
  QGroupBox* Frame3 = nullptr;
  QGroupBox* Frame4 = nullptr;
  QLineEdit* Text1 = nullptr;   // P
  QLineEdit* Text2 = nullptr;   // t
  QLineEdit* Text3 = nullptr;   // L
  QLineEdit* Text4 = nullptr;   // D0
  QLineEdit* Text5 = nullptr;   // M
  QLineEdit* Text6 = nullptr;   // k
  QLineEdit* Text7 = nullptr;   // Z
  QLineEdit* Text8 = nullptr;   // q
  QLineEdit* Text9 = nullptr;   // F
  QLineEdit* Text10 = nullptr;  // h1
  QLineEdit* Text11 = nullptr;  // δ
  QLineEdit* Text12 = nullptr;  // λ
  QLineEdit* Text13 = nullptr;  // Ws
  QLineEdit* Text14 = nullptr;  // A
  QLineEdit* Text15 = nullptr;  // dt
  QLabel* Label10 = nullptr;
  QLabel* Label11 = nullptr;
  QLabel* Label12 = nullptr;
  QLabel* Label13 = nullptr;
  QLabel* Label20 = nullptr;
  QLabel* Label21 = nullptr;
  QLabel* Label22 = nullptr;
  QRadioButton* Option1 = nullptr;  // hemispherical heads
  QRadioButton* Option2 = nullptr;  // elliptical heads
  QRadioButton* Option3 = nullptr;  // vertical
  QRadioButton* Option4 = nullptr;  // spherical
  QRadioButton* Option5 = nullptr;  // no adequate insulation
  QRadioButton* Option6 = nullptr;  // adequate insulation
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command3 = nullptr;
};

}  // namespace valdoria::app
