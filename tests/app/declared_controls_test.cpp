// Every declared input of a window kind is wired into its window: each box row has its line
// edit in the window's .ui and each line edit of the .ui named as a box is a declared row (an
// input or a result), each 泄放条件 row the window reads has its box with the declared default
// and tool tip, and a case's text of each row comes back out of the window after SetCase.
#include <QFile>
#include <QXmlStreamReader>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "case/gas_case.h"
#include "case/kinds/input_tip.h"
#include "case/kinds/shared_inputs.h"
#include "case/liquefied_case.h"
#include "case/liquid_case.h"
#include "tests/app/app_test_support.h"

namespace valdoria::app::testing {
namespace {

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The widgets a .ui file describes: name → class.
std::map<QString, QString> UiWidgets(const QString& resource) {
  QFile file(resource);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << resource.toStdString();
  std::map<QString, QString> widgets;
  QXmlStreamReader xml(&file);
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("widget")) {
      widgets[xml.attributes().value("name").toString()] =
          xml.attributes().value("class").toString();
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return widgets;
}

// The declared boxes of a kind against its .ui: both ways, so that neither a row without its
// control nor a box without its row passes.
template <class Case>
void ExpectUiHoldsTheDeclaredBoxes(const QString& resource, std::span<const InputRow<Case>> inputs,
                                   std::span<const ResultRow<Case>> results) {
  const std::map<QString, QString> widgets = UiWidgets(resource);
  ASSERT_FALSE(widgets.empty()) << resource.toStdString();
  std::set<QString> declared;
  auto expectBox = [&](std::string_view control, std::string_view id) {
    const QString name = Utf8(control);
    EXPECT_TRUE(declared.insert(name).second) << "declared twice: " << control;
    const auto found = widgets.find(name);
    ASSERT_NE(found, widgets.end())
        << resource.toStdString() << " has no control " << control << " for " << id;
    EXPECT_EQ(found->second, QStringLiteral("QLineEdit")) << control;
  };
  for (const InputRow<Case>& row : inputs) expectBox(row.control, row.id);
  for (const ResultRow<Case>& row : results) expectBox(row.control, row.id);
  static const QRegularExpression kBoxName(QStringLiteral("^Text\\d+$"));
  for (const auto& [name, type] : widgets) {
    if (type == QLatin1String("QLineEdit") && kBoxName.match(name).hasMatch()) {
      EXPECT_TRUE(declared.contains(name))
          << resource.toStdString() << ": " << name.toStdString() << " is a box no row declares";
    }
  }
}

class DeclaredControlsTest : public AppTest {
 protected:
  // The group's rows the window reads: each box is there with its declared default and tip,
  // and a case's text for the row comes back out of the window.
  template <class Window>
  void ExpectReliefRowsWired(Window& window, CaseWindow kind) {
    int rows = 0;
    for (const InputRow<ReliefConditions>& row : kReliefInputs) {
      if ((row.readBy & WindowBit(kind)) == 0) continue;
      ++rows;
      SCOPED_TRACE(std::string(row.id));
      auto* box = window.template findChild<QLineEdit*>(Utf8(row.control));
      ASSERT_NE(box, nullptr) << "no box " << row.control;
      auto c = window.CaseOf();
      const std::string marker = "«" + std::string(row.id) + "» 2,5";
      SetText(row, c.conditions, marker);
      window.SetCase(c);
      const ReliefConditions back = window.CaseOf().conditions;
      const std::string* text = TextOf(row, back);
      ASSERT_NE(text, nullptr) << "the window lost the choice the row makes";
      EXPECT_EQ(*text, marker);
      EXPECT_EQ(box->text().toStdString(), marker);
      EXPECT_EQ(box->toolTip().toStdString(), InputTip(row));
      // A blank box shows the declared default, where the row has one.
      box->clear();
      if (!row.typical.empty()) {
        EXPECT_EQ(box->placeholderText(), Utf8(row.typical));
      }
    }
    EXPECT_GE(rows, 4);
  }
};

TEST_F(DeclaredControlsTest, EachDeclaredBoxIsALineEditOfItsWindowsUi) {
  {
    SCOPED_TRACE("gas window");
    ExpectUiHoldsTheDeclaredBoxes<GasCase>(QStringLiteral(":/forms/form2.ui"), kGasInputs,
                                           kGasResults);
  }
  {
    SCOPED_TRACE("liquefied-gas window");
    ExpectUiHoldsTheDeclaredBoxes<LiquefiedCase>(QStringLiteral(":/forms/form1.ui"),
                                                 kLiquefiedInputs, kLiquefiedResults);
  }
  {
    SCOPED_TRACE("liquid window");
    ExpectUiHoldsTheDeclaredBoxes<LiquidCase>(QStringLiteral(":/forms/form3.ui"), kLiquidInputs,
                                              kLiquidResults);
  }
}

TEST_F(DeclaredControlsTest, EachReliefConditionRowReachesItsBoxInBothWindows) {
  PickMedium(kAir);
  {
    SCOPED_TRACE("gas window");
    ExpectReliefRowsWired(*form2_, CaseWindow::Gas);
  }
  Form1* form1 = OpenForm1();
  ASSERT_NE(form1, nullptr);
  {
    SCOPED_TRACE("liquefied-gas window");
    ExpectReliefRowsWired(*form1, CaseWindow::Liquefied);
  }
}

}  // namespace
}  // namespace valdoria::app::testing
