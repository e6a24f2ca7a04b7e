// Both windows' layout: a sample of controls, each expected at its place in twips converted at
// the screen's logical DPI, with its face and size.
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QWindow>
#include <cmath>

#include "app/session/screen_fit.h"
#include "app/widgets/keyboard.h"
#include "app/widgets/window_icon.h"
#include "tests/app/app_test_support.h"

namespace valdoria::app::testing {
namespace {

struct Placement {
  const char* window;  // "Form2" or "Form1"
  const char* control;
  int left, top, width, height;  // twips, relative to the parent
  const char* family;
  double pointSize;
  // A button whose caption grew by its mnemonic: as wide as the caption needs, over its place.
  bool widened = false;
};

constexpr const char* kKai = "楷体_GB2312";
constexpr const char* kSong = "宋体";

const Placement kPlacements[] = {
    {"Form2", "参数数据", 240, 360, 6015, 8535, kKai, 15},
    {"Form2", "Frame1", 6600, 360, 6015, 8535, kKai, 15},
    {"Form2", "Label1", 120, 480, 1335, 375, kKai, 15},
    {"Form2", "Combo1", 2640, 480, 1935, 360, kSong, 12},
    {"Form2", "Text1", 2640, 1080, 1935, 400, kKai, 15.75},
    {"Form2", "Text2", 2640, 1800, 1935, 400, kKai, 15.75},
    {"Form2", "Label15", 4800, 1200, 615, 255, kKai, 15},
    {"Form2", "Label13", 120, 3960, 2415, 375, kKai, 15},
    {"Form2", "Label6", 120, 3960, 2175, 375, kKai, 15},
    {"Form2", "Text12", 2640, 3960, 1935, 400, kKai, 15},
    {"Form2", "Label26", 5400, 3840, 255, 255, kKai, 15},
    {"Form2", "Text11", 2640, 6120, 1935, 400, kKai, 15},
    {"Form2", "Label23", 5160, 960, 255, 255, kKai, 12},
    {"Form2", "Text8", 2640, 1680, 1935, 400, kKai, 15},
    {"Form2", "Command2", 2160, 7560, 1095, 495, kKai, 15, true},
    {"Form2", "Command3", 3720, 7560, 1815, 495, kKai, 15, true},
    {"Form2", "Label14", 2760, 9120, 9255, 255, kSong, 9},
    {"Form1", "Frame1", 240, 360, 7095, 8535, kKai, 15},
    {"Form1", "Frame3", 7560, 2880, 5415, 1575, kKai, 15},
    {"Form1", "Label9", 240, 4800, 2055, 615, kKai, 15},
    {"Form1", "Text8", 3120, 4800, 1935, 400, kKai, 15},
    {"Form1", "Label21", 5280, 6720, 615, 255, kKai, 15},
    {"Form1", "Label22", 5280, 7320, 1695, 255, kKai, 15},
    {"Form1", "Option1", 3960, 480, 255, 375, kSong, 9},
    {"Form1", "Option6", 3960, 960, 255, 255, kSong, 9},
    {"Form1", "Label28", 240, 960, 2535, 375, kKai, 15},
    {"Form1", "Text15", 2400, 1920, 1935, 400, kKai, 15},
    {"Form1", "Command3", 3480, 3480, 1695, 495, kKai, 15, true},
    {"Form1", "Label32", 2760, 9120, 9255, 255, kSong, 9},
};

int Pixels(int twips, qreal dpi) {
  return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

using GeometryTest = AppTest;

TEST_F(GeometryTest, ControlsSitAtTheirTwipsWithTheirFonts) {
  QWidget* form1 = OpenForm1();
  ASSERT_NE(form1, nullptr);
  for (const Placement& p : kPlacements) {
    SCOPED_TRACE(std::string(p.window) + "." + p.control);
    QWidget* window = std::string_view(p.window) == "Form2" ? form2_.get() : form1;
    QWidget* control = Find(window, QString::fromUtf8(p.control));
    if (!control) continue;
    const int dx = control->logicalDpiX(), dy = control->logicalDpiY();
    const QRect place(Pixels(p.left, dx), Pixels(p.top, dy), Pixels(p.width, dx),
                      Pixels(p.height, dy));
    if (p.widened) {
      EXPECT_TRUE(control->geometry().contains(place));
      EXPECT_EQ(control->y(), place.y());
      EXPECT_EQ(control->height(), place.height());
      EXPECT_GT(control->width(), place.width());
    } else {
      EXPECT_EQ(control->geometry(), place);
    }
    EXPECT_EQ(control->font().family(), QString::fromUtf8(p.family));
    EXPECT_DOUBLE_EQ(control->font().pointSizeF(), p.pointSize);
    EXPECT_EQ(control->font().weight(), QFont::Normal);
  }
}

TEST_F(GeometryTest, WindowsHaveTheirClientAreasAndDefaultFonts) {
  const int dx = form2_->logicalDpiX(), dy = form2_->logicalDpiY();
  const QPoint screen = QGuiApplication::primaryScreen()->geometry().topLeft();
  EXPECT_EQ(form2_->geometry(), QRect(screen + QPoint(Pixels(2355, dx), Pixels(2445, dy)),
                                      QSize(Pixels(12990, dx), Pixels(9540, dy))));
  EXPECT_EQ(form2_->font().family(), QStringLiteral("宋体"));
  EXPECT_DOUBLE_EQ(form2_->font().pointSizeF(), 12);
  EXPECT_FALSE(form2_->windowIcon().isNull());
  EXPECT_TRUE(form2_->windowFlags() & Qt::WindowMinMaxButtonsHint);

  QWidget* form1 = OpenForm1();
  ASSERT_NE(form1, nullptr);
  EXPECT_EQ(form1->size(), QSize(Pixels(13215, dx), Pixels(9435, dy)));
  EXPECT_FALSE(form1->windowIcon().isNull());
}

TEST_F(GeometryTest, OptionButtonsShowOnlyTheirCircle) {
  OpenForm1();
  for (int n = 1; n <= 6; ++n) {
    auto* option = F1<QRadioButton>(("Option" + std::to_string(n)).c_str());
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->text(), QStringLiteral("Option%1").arg(n));
    EXPECT_LT(option->width(), option->sizeHint().width()) << "the caption is cut off";
  }
}

TEST_F(GeometryTest, ControlsKeepPlaceAndSizeWhenTheWindowIsResized) {
  QWidget* text11 = F2("Text11");
  const QRect before = text11->geometry();
  form2_->resize(form2_->size() / 2);
  EXPECT_EQ(text11->geometry(), before);
  form2_->resize(form2_->size() * 3);
  EXPECT_EQ(text11->geometry(), before);
}

TEST_F(GeometryTest, RequestedFacesResolveToInstalledKaiAndSongFonts) {
  const QString kai = QFontInfo(F2("Text3")->font()).family();
  const QString song = QFontInfo(F2("Label14")->font()).family();
  EXPECT_TRUE(kai.contains(QStringLiteral("Kai"), Qt::CaseInsensitive) ||
              kai.contains(QStringLiteral("CJK")) || kai.contains(QStringLiteral("楷")))
      << kai.toStdString();
  EXPECT_TRUE(song.contains(QStringLiteral("Ming"), Qt::CaseInsensitive) ||
              song.contains(QStringLiteral("SimSun")) || song.contains(QStringLiteral("CJK")) ||
              song.contains(QStringLiteral("宋")))
      << song.toStdString();
}

// The icon is drawn from raw pixels kept beside the PNG; it must show the PNG's pixels.
TEST(WindowIconTest, ShowsThePngsPixels) {
  const QIcon windowIcon = ValdoriaIcon();  // registers the resources too
  const QImage png = QImage(QStringLiteral(":/icons/valdoria-64.png"), "PNG")
                         .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  ASSERT_EQ(png.size(), QSize(64, 64));
  const QImage icon =
      windowIcon.pixmap(png.size()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  ASSERT_EQ(icon.size(), png.size());
  const auto bytes = [](const QImage& image) {
    return QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
  };
  EXPECT_TRUE(bytes(icon) == bytes(png));
}

// Windows-like screens: the scaling turns the screen's device pixels into fewer pixels of the
// layout (at 96 DPI), a 40-pixel taskbar takes the bottom, and the frame has a 31-pixel title
// bar and 8-pixel borders. The gas window's client area is wanted at 157, 163.
struct FitCase {
  const char* screen;
  QSize layoutTwips;
  QRect available;
  qreal scaleAtLeast, scaleAtMost;  // 1, 1 where the window fits as it is
  QPoint clientTopLeft;             // where the scaled client area goes
};

const QMargins kFrame(8, 31, 8, 8);
const QSize kForm2Twips(12990, 9540), kForm1Twips(13215, 9435), kForm3Twips(13215, 9435);

const FitCase kFitCases[] = {
    // 866 × 636 and its frame fit the height of 728 but not below 163: moved up.
    {"1366x768 at 100 %", kForm2Twips, QRect(0, 0, 1366, 728), 1, 1, QPoint(157, 84)},
    // 1093 × 574 is less than 636 plus the frame: laid out at 535 / 636 of its size.
    {"1366x768 at 125 %", kForm2Twips, QRect(0, 0, 1093, 574), 0.83, 535.0 / 636, QPoint(157, 31)},
    {"1920x1080 at 100 %", kForm2Twips, QRect(0, 0, 1920, 1040), 1, 1, QPoint(157, 163)},
    {"1920x1080 at 125 %", kForm2Twips, QRect(0, 0, 1536, 824), 1, 1, QPoint(157, 163)},
    {"1920x1080 at 150 %", kForm2Twips, QRect(0, 0, 1280, 680), 1, 1, QPoint(157, 36)},
    {"1920x1080 at 175 %", kForm2Twips, QRect(0, 0, 1097, 577), 0.83, 538.0 / 636, QPoint(157, 31)},
    {"liquefied, 1366x768 at 100 %", kForm1Twips, QRect(0, 0, 1366, 728), 1, 1, QPoint(157, 91)},
    {"liquefied, 1920x1080 at 175 %", kForm1Twips, QRect(0, 0, 1097, 577), 0.84, 538.0 / 629,
     QPoint(157, 31)},
    // A second screen to the right with its taskbar at the top.
    {"second screen", kForm2Twips, QRect(1920, 40, 1366, 728), 1, 1, QPoint(2077, 124)},
    // Narrow: the width decides.
    {"800x1280 portrait", kForm2Twips, QRect(0, 0, 800, 1240), 0.9, 784.0 / 866, QPoint(8, 163)},
};

TEST(ScreenFitTest, WindowsFitTheAvailableAreaAtEveryScaling) {
  for (const FitCase& c : kFitCases) {
    SCOPED_TRACE(c.screen);
    const qreal scale = FittingScale(c.layoutTwips, 96, 96, kFrame, c.available.size());
    EXPECT_GE(scale, c.scaleAtLeast);
    EXPECT_LE(scale, c.scaleAtMost);
    const QSize client(Pixels(c.layoutTwips.width(), 96 * scale),
                       Pixels(c.layoutTwips.height(), 96 * scale));
    const QPoint wanted = QPoint(c.available.left(), 0) + QPoint(157, 163);  // its screen's corner
    const QPoint topLeft = PlaceWithin(wanted, client, kFrame, c.available);
    EXPECT_EQ(topLeft, c.clientTopLeft);
    const QRect window = QRect(topLeft, client).marginsAdded(kFrame);
    EXPECT_TRUE(c.available.contains(window))
        << window.x() << "," << window.y() << " " << window.width() << "x" << window.height();
  }
}

// The windows themselves, on the screen the test runs on (VALDORIA_TEST_SCREEN): the test suite
// runs these again on each screen of kScreens.
enum class Fit { AtItsPlace, Moved, Scaled };
struct ScreenCase {
  const char* screen;
  Fit form2, form1, form3;
};
const ScreenCase kScreens[] = {
    {"1366x768@100", Fit::Moved, Fit::Moved, Fit::Moved},
    {"1366x768@125", Fit::Scaled, Fit::Scaled, Fit::Scaled},
    {"1366x768@150", Fit::Scaled, Fit::Scaled, Fit::Scaled},
    {"1366x768@175", Fit::Scaled, Fit::Scaled, Fit::Scaled},
    {"1920x1080@100", Fit::AtItsPlace, Fit::AtItsPlace, Fit::AtItsPlace},
    {"1920x1080@125", Fit::AtItsPlace, Fit::AtItsPlace, Fit::AtItsPlace},
    {"1920x1080@150", Fit::Moved, Fit::Moved, Fit::Moved},
    {"1920x1080@175", Fit::Scaled, Fit::Scaled, Fit::Scaled},
};

// Every control inside its parent (a frame's controls inside the frame), and every label as
// large as its text at its font needs, so that no glyph is cut.
void ExpectWholeControls(const QWidget& parent) {
  for (const QWidget* control : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (control->isWindow()) continue;
    const std::string name = control->objectName().toStdString();
    const QRect r = control->geometry();
    EXPECT_TRUE(parent.rect().contains(r))
        << name << " at " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height()
        << " in " << parent.objectName().toStdString() << " " << parent.width() << "x"
        << parent.height();
    if (const auto* label = qobject_cast<const QLabel*>(control); label && !label->wordWrap()) {
      const QSize needed = label->sizeHint();
      EXPECT_TRUE(needed.width() <= r.width() && needed.height() <= r.height())
          << name << " \"" << label->text().toStdString() << "\" is " << r.width() << "x"
          << r.height() << ", its text needs " << needed.width() << "x" << needed.height();
    }
    // A button's caption whole, inside its frame and margins; an option button's circle and
    // caption (the liquefied window's buttons show only their circle, their captions being
    // their names).
    if (const auto* button = qobject_cast<const QAbstractButton*>(control);
        button && control->isVisibleTo(&parent) && !button->text().isEmpty()) {
      const bool circleOnly =
          qobject_cast<const QRadioButton*>(button) && button->text() == button->objectName();
      const QSize needed = qobject_cast<const QRadioButton*>(button)
                               ? button->sizeHint()
                               : QSize(CaptionWidth(*button), button->fontMetrics().height());
      const QStyle& style = *button->style();
      const QSize circle(style.pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button),
                         style.pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, button));
      EXPECT_TRUE(circleOnly ? circle.width() <= r.width() && circle.height() <= r.height()
                             : needed.width() <= r.width() && needed.height() <= r.height())
          << name << " \"" << button->text().toStdString() << "\" is " << r.width() << "x"
          << r.height() << ", its caption needs " << needed.width() << "x" << needed.height();
    }
    if (qobject_cast<const QGroupBox*>(control) ||
        control->metaObject() == &QWidget::staticMetaObject) {
      ExpectWholeControls(*control);
    }
  }
}

void ExpectFits(QWidget* window, QSize layoutTwips, Fit fit, double defaultPoints) {
  ASSERT_NE(window, nullptr);
  const QScreen* screen = window->screen();
  const QRect available = screen->availableGeometry();
  const QRect client = window->geometry();
  const QRect frame = client.marginsAdded(window->windowHandle()->frameMargins());
  EXPECT_TRUE(available.contains(frame))
      << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
  const int dx = window->logicalDpiX(), dy = window->logicalDpiY();
  const QSize natural(Pixels(layoutTwips.width(), dx), Pixels(layoutTwips.height(), dy));
  const QPoint place = screen->geometry().topLeft() + QPoint(Pixels(2355, dx), Pixels(2445, dy));
  QWidget* text = Find(window, QStringLiteral("Text3"));  // 1935 twips wide in every window
  ASSERT_NE(text, nullptr);
  // At a scaling other than 100 % the fonts do not follow the lengths exactly.
  if (window->devicePixelRatioF() != 1 || fit == Fit::Scaled) ExpectWholeControls(*window);
  // Menus and lists at least as large as the labels.
  const int labelPixels = QFontInfo(Find(window, QStringLiteral("Label1"))->font()).pixelSize();
  auto* menuButton = Find<QToolButton>(window, QStringLiteral("statementMenuButton"));
  ASSERT_NE(menuButton, nullptr);
  EXPECT_GE(QFontInfo(menuButton->menu()->font()).pixelSize(), labelPixels)
      << "the 计算书设置 menu";
  if (auto* list = window->findChild<QComboBox*>(QStringLiteral("Combo1"))) {
    EXPECT_GE(QFontInfo(list->view()->font()).pixelSize(), labelPixels) << "the medium list";
  }
  switch (fit) {
    case Fit::AtItsPlace:
      EXPECT_EQ(client, QRect(place, natural));
      break;
    case Fit::Moved:
      EXPECT_EQ(client.size(), natural);
      EXPECT_EQ(client.x(), place.x());
      EXPECT_LT(client.y(), place.y());
      EXPECT_EQ(frame.bottom(), available.bottom()) << "moved further than needed";
      EXPECT_DOUBLE_EQ(text->font().pointSizeF(), 15);
      break;
    case Fit::Scaled: {
      const qreal scale = qreal(client.height()) / natural.height();
      EXPECT_LT(scale, 1);
      EXPECT_GE(frame.height(), available.height() - 2) << "smaller than it needs to be";
      EXPECT_NEAR(qreal(client.width()) / natural.width(), scale, 0.01);
      EXPECT_NEAR(text->width(), Pixels(1935, dx) * scale, 1.5);
      EXPECT_NEAR(text->font().pointSizeF(), 15 * scale, 0.15);
      EXPECT_NEAR(window->font().pointSizeF(), defaultPoints * scale, 0.15)
          << "the window's default font";
      break;
    }
  }
}

TEST_F(GeometryTest, EveryWindowLiesWithinTheScreensAvailableArea) {
  const QString screen = qEnvironmentVariable("VALDORIA_TEST_SCREEN", "1920x1080@100");
  const ScreenCase* found = nullptr;
  for (const ScreenCase& c : kScreens) {
    if (screen == QLatin1String(c.screen)) found = &c;
  }
  if (!found) GTEST_SKIP() << "no expectations for the screen " << screen.toStdString();
  {
    SCOPED_TRACE("Form2");
    ExpectFits(form2_.get(), kForm2Twips, found->form2, 12);
  }
  {
    SCOPED_TRACE("Form1");
    ExpectFits(OpenForm1(), kForm1Twips, found->form1, 9);
  }
  SCOPED_TRACE("Form3");
  ExpectFits(OpenForm3(), kForm3Twips, found->form3, 9);
}

}  // namespace
}  // namespace valdoria::app::testing
