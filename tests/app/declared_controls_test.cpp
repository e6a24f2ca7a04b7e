// Every declared input of a window kind is wired into its window: each box row has its line
// edit in the window's .ui and each line edit of the .ui named as a box is a declared row (an
// input or a result), each 泄放条件 row the window reads has its box with the declared default
// and tool tip, and a case's text of each row comes back out of the window after SetCase.
#include <QComboBox>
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
      if (!row.choices.empty()) {
        ExpectChoiceRowWired(window, kind, row);
        continue;
      }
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
    EXPECT_GE(rows, 6);
  }

  // A row chosen from a list: each of its keys the window offers (a rate's unit, under the
  // source it belongs to) comes back as chosen, the first as the default's blank; a key the list
  // lacks still comes back, as typed into a box.
  template <class Window>
  void ExpectChoiceRowWired(Window& window, CaseWindow kind,
                            const InputRow<ReliefConditions>& row) {
    auto* list = window.template findChild<QComboBox*>(Utf8(row.control));
    ASSERT_NE(list, nullptr) << "no list " << row.control;
    EXPECT_EQ(list->toolTip().toStdString(), InputTip(row));
    std::map<int, int> offered;  // per source, how many of its keys came through
    for (const InputChoice& choice : row.choices) {
      SCOPED_TRACE(std::string(choice.key));
      auto c = window.CaseOf();
      c.conditions.rateSource = ReliefRateSource::MassFlow;
      for (const RateUnitLine& unit : kRateUnits) {
        if (unit.key == choice.key) c.conditions.rateSource = unit.source;
      }
      if (c.conditions.rateSource == ReliefRateSource::VolumeFlow && kind != CaseWindow::Gas) {
        continue;
      }
      SetText(row, c.conditions, std::string(choice.key));
      window.SetCase(c);
      EXPECT_EQ(list->currentText(), Utf8(choice.shown));
      const ReliefConditions read = window.CaseOf().conditions;
      const std::string* back = TextOf(row, read);
      ASSERT_NE(back, nullptr);
      const int n = offered[static_cast<int>(c.conditions.rateSource)]++;
      const std::string expected = n == 0 ? std::string() : std::string(choice.key);
      EXPECT_EQ(*back, expected);
    }
    EXPECT_GE(offered.size(), 1u);
    auto c = window.CaseOf();
    c.conditions.rateSource = ReliefRateSource::MassFlow;
    const std::string marker = "«" + std::string(row.id) + "» 2,5";
    SetText(row, c.conditions, marker);
    window.SetCase(c);
    const ReliefConditions read = window.CaseOf().conditions;
    const std::string* back = TextOf(row, read);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back, marker);
  }

  // Each declared box of the window, typed into, reaches its row's field of the window's case,
  // and a case's text for the row comes back into the box.
  template <class Window, class Case>
  void ExpectOwnRowsWired(Window& window, std::span<const InputRow<Case>> rows) {
    int n = 0;
    for (const InputRow<Case>& row : rows) {
      SCOPED_TRACE(std::string(row.id));
      auto* box = window.template findChild<QLineEdit*>(Utf8(row.control));
      ASSERT_NE(box, nullptr) << "no box " << row.control;
      const std::string typed = std::to_string(++n) + ".25";
      box->setText(Utf8(typed));
      const Case read = window.CaseOf();
      ASSERT_NE(TextOf(row, read), nullptr);
      EXPECT_EQ(*TextOf(row, read), typed);
      Case c = read;
      SetText(row, c, typed + "5");
      window.SetCase(c);
      EXPECT_EQ(box->text().toStdString(), typed + "5");
    }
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

TEST_F(DeclaredControlsTest, EachDeclaredBoxReachesItsFieldInItsWindow) {
  PickMedium(kAir);
  {
    SCOPED_TRACE("gas window");
    ExpectOwnRowsWired<Form2, GasCase>(*form2_, kGasInputs);
  }
  Form1* form1 = OpenForm1();
  ASSERT_NE(form1, nullptr);
  {
    SCOPED_TRACE("liquefied-gas window");
    ExpectOwnRowsWired<Form1, LiquefiedCase>(*form1, kLiquefiedInputs);
  }
  Form3* form3 = OpenForm3();
  ASSERT_NE(form3, nullptr);
  {
    SCOPED_TRACE("liquid window");
    ExpectOwnRowsWired<Form3, LiquidCase>(*form3, kLiquidInputs);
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
