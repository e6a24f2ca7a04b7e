#include "app/forms/form2.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QLabel>
#include <optional>
#include <string_view>

#include "app/forms/app_context.h"
#include "app/forms/declared_rows.h"
#include "app/session/fonts.h"
#include "app/session/screen_fit.h"
#include "app/session/twips.h"
#include "app/widgets/prompter.h"
#include "app/widgets/result_box.h"
#include "app/widgets/window_icon.h"

namespace valdoria::app {
namespace {

// The window's client area starts here, in twips from the screen's top-left corner, where the
// screen has room for it.
constexpr int kLeftTwips = 2355;
constexpr int kTopTwips = 2445;

// The rows the list shows and hides, top to bottom: a box and the labels beside it (its caption,
// its unit; kg/m³ stands beside the steam density and the standard density, which share a row).
constexpr ChoiceRow kMediumRows[] = {
    {"Text5", {"Label6", "Label19", "Label26"}},
    {"Text12", {"Label13", "Label19", "Label26"}},
    {"Text9", {"Label10"}},
    {"Text10", {"Label11", "Label20"}},
    {"Text11", {"Label12"}},
};

QString FromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}
std::string ToUtf8(const QLineEdit* box) {
  return box->text().toStdString();
}

}  // namespace

Form2::Form2(AppContext& context, QWidget* parent) : QWidget(parent), context_(context) {
  {
    const ControlFontAsDefault controlFont;
    setupUi(this);
    // The list's entries, then its editable text part: an editable list lays out the text of
    // its selected entry, which inserting the first entry would select only to be cleared.
    Combo1->addItems({QStringLiteral("空气"), QStringLiteral("氮气"), QStringLiteral("其他气体"),
                      QStringLiteral("饱和水蒸气"), QStringLiteral("液化气体"),
                      QStringLiteral("液体")});
    Combo1->setCurrentIndex(-1);
    Combo1->setEditable(true);
  }
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setWindowIcon(ValdoriaIcon());
  // P and t are typed in a slightly larger face; a .ui font holds whole points only.
  QFont larger = Text1->font();
  larger.setPointSizeF(15.75);
  Text1->setFont(larger);
  Text2->setFont(larger);
  ScaleLayoutToScreen(*this);
  // The list's entries as large as the labels beside it.
  Combo1->view()->setFont(LabelSizedFont(*this));

  controller_ =
      new WindowController<GasWindowKind>(context_,
                                          {*this, *Label14, *CommandMedium, *Frame1, *projectButton,
                                           *statementMenuButton, *valveLabel, *Command3},
                                          vars_, last_, [this] { return CaseOf(); });
  controller_->SetOnCalculated([this](const GasComputation& done) {
    // A blank steam density filled in by 计算 stands in its box.
    if (done.results.filledSteamDensity) {
      ShowResult(*Text5, *done.results.filledSteamDensity);
      filledDensity_.Filled(Text5->text());
    }
  });
  CommandMedium->setVisible(false);
  // The medium picked from the library, by name, beside the list (which says 其他气体).
  pickedName_ = new QLabel(参数数据);
  pickedName_->setObjectName(QStringLiteral("pickedMedium"));
  pickedName_->setTextFormat(Qt::PlainText);
  pickedName_->setGeometry(Combo1->geometry().right() + 8, Combo1->y(),
                           参数数据->width() - Combo1->geometry().right() - 12, Combo1->height());
  pickedName_->setVisible(false);
  controller_->mediumPicker().NameIn(*pickedName_);
  ConnectControls();
  controller_->Start(kLeftTwips, kTopTwips);
  Combo1->setFocus();
  context_.SetGasWindow(
      this, this, this, [this](int entry) { PickMedium(entry); }, [this] { ShowGasEntryAgain(); });
}

const std::vector<CaseNote>& Form2::notes() const {
  return controller_->notes();
}

void Form2::ConnectControls() {
  connect(Combo1, &QComboBox::activated, this, &Form2::onCombo1Clicked);
  // Only a pick from the list is a Click: Qt's combo box also takes an entry's text typed into
  // the list as an activation once the text loses the focus.
  disconnect(Combo1->lineEdit(), &QLineEdit::editingFinished, Combo1, nullptr);
  connect(Command1, &QPushButton::clicked, this, &Form2::onCommand1Clicked);
  connect(Command2, &QPushButton::clicked, this, &Form2::onCommand2Clicked);
  connect(Command3, &QPushButton::clicked, this, &Form2::onCommand3Clicked);
}

int Form2::MediumIndex() const {
  const int index = Combo1->currentIndex();
  if (index < 0 || Combo1->currentText() != Combo1->itemText(index)) return kMediumNone;
  return index;
}

void Form2::ShowMediumRows(int mediumIndex) {
  if (mediumIndex < kMediumAir) return;
  // 液化气体 and the entries after it hide this window, which keeps the other gas's rows for
  // when it is shown again.
  const std::optional<Medium> picked = MediumOfIndex(mediumIndex);
  const Medium medium = !picked || *picked == Medium::Liquefied ? Medium::OtherGas : *picked;
  const ReadMask choices[] = {MediumBit(medium)};
  const auto reads = [&](std::string_view box) {
    return DeclaredAsRead<GasCase>(kGasInputs, box, choices);
  };
  ShowChoiceRows(*this, kMediumRows, reads);
  // The media library's button, with the boxes a pick fills.
  bool filledShown = false;
  for (std::string_view box : kGasFilledBoxes) filledShown = filledShown || reads(box);
  CommandMedium->setVisible(filledShown);
  pickedName_->setVisible(filledShown);
}

void Form2::ShowGasEntryAgain() {
  // Back from a window of the list's later entries: the list shows this window's medium, the
  // gas picked before the switch (none when there was none), not the entry that switched away.
  if (MediumIndex() >= kMediumAir && MediumIndex() < kMediumLiquefied) return;
  Combo1->setCurrentIndex(lastGasEntry_);
  if (lastGasEntry_ < 0) Combo1->setEditText(QString());
  vars_.Xz = static_cast<float>(MediumIndex());
  ShowMediumRows(MediumIndex());
}

void Form2::onCombo1Clicked() {
  vars_.Xz = static_cast<float>(MediumIndex());
  const int mediumIndex = static_cast<int>(vars_.Xz);
  if (mediumIndex >= kMediumAir && mediumIndex < kMediumLiquefied) lastGasEntry_ = mediumIndex;
  // 液化气体 and the entries after it switch to their windows.
  if (context_.ShowListEntry(mediumIndex)) {
    hide();
  } else {
    show();
  }
  ShowMediumRows(mediumIndex);
}

GasCase Form2::CaseOf() const {
  GasCase c;
  c.mediumIndex = MediumIndex();
  c.mediumText = ToUtf8(Combo1->lineEdit());
  controller_->ReadCase(c);
  c.steamDensityFromIf97 = filledDensity_.Holds(Text5->text());
  return c;
}

void Form2::PickMedium(int mediumIndex) {
  Combo1->setCurrentIndex(mediumIndex);
  onCombo1Clicked();
}

void Form2::SetCase(const GasCase& c) {
  if (c.mediumIndex >= 0 && c.mediumIndex < Combo1->count()) {
    PickMedium(c.mediumIndex);
  } else {
    // No entry was selected: the list shows what was typed into it, and the window stays as
    // it is, as after typing into the list.
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(FromUtf8(c.mediumText));
    context_.HideSwitchedWindows();
    show();
  }
  controller_->SetCase(c);
  if (c.steamDensityFromIf97) {
    filledDensity_.Filled(FromUtf8(c.steamDensity));
  } else {
    filledDensity_.Forget();
  }
}

void Form2::Calculate() {
  Command1->click();
}

void Form2::onCommand1Clicked() {
  controller_->Calculate();
}

void Form2::onCommand2Clicked() {
  controller_->Clear();
  filledDensity_.Forget();
}

void Form2::onCommand3Clicked() {
  controller_->WriteStatements();
}

void Form2::closeEvent(QCloseEvent* event) {
  if (!context_.prompter().AskYesNo(this, QStringLiteral("退出程序"),
                                    QStringLiteral("确实要退出程序吗？"))) {
    event->ignore();
    return;
  }
  event->accept();
  context_.EndProgram();
}

}  // namespace valdoria::app
