#include "formats/pdf/pdf_writer.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>
#include <vector>

#include "formats/shared/package.h"
#include "formats/shared/statement_contents.h"
#include "platform/system_folders.h"

namespace valdoria {

namespace {

// The page of the .docx, in points (twips / 20).
constexpr double kLeft = 90;       // 1800 twips
constexpr double kRight = 90;      // 1800 twips
constexpr double kTop = 72;        // 1440 twips
constexpr double kBottom = 72;     // 1440 twips
constexpr double kHeader = 42.55;  // 851 twips from the top edge
constexpr double kFooter = 49.6;   // 992 twips from the bottom edge to the footer's bottom

QString Q(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QTextCharFormat CharFormat(const CharacterFormat& format, double deviceUnitsPerPoint) {
  QTextCharFormat out;
  QFont font(Q(format.fontName));
  // The document lays out in device units: a point is resolution / 72 of them.
  font.setPixelSize(std::max(1, static_cast<int>(format.sizePoints * deviceUnitsPerPoint + 0.5)));
  font.setBold(format.bold);
  font.setItalic(format.italic);
  font.setUnderline(format.underline);
  out.setFont(font, QTextCharFormat::FontPropertiesAll);
  if (format.superscript) out.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  if (format.color) {
    const std::uint32_t rgb = *format.color;
    out.setForeground(QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
  }
  return out;
}

QTextBlockFormat BlockFormat(Alignment alignment) {
  QTextBlockFormat out;
  out.setAlignment(alignment == Alignment::Center ? Qt::AlignHCenter : Qt::AlignLeft);
  return out;
}

// The text of characters first…last that a statement carries.
QString Kept(const std::vector<Character>& characters, std::size_t first, std::size_t last,
             bool keepTabs) {
  QString out;
  for (std::size_t k = first; k < last; ++k) {
    const char32_t code = characters[k].code;
    if (IsDroppedCharacter(code) || (!keepTabs && code == U'\t')) continue;
    const char32_t one[] = {code};
    out += QString::fromUcs4(one, 1);
  }
  return out;
}

// One block per paragraph; consecutive characters with equal formatting go in as one piece.
void AddParagraph(QTextCursor& cursor, const Paragraph& para, bool first, double unitsPerPoint,
                  bool keepTabs) {
  if (first) {
    cursor.setBlockFormat(BlockFormat(para.alignment));
    cursor.setBlockCharFormat(CharFormat(para.markFormat, unitsPerPoint));
  } else {
    cursor.insertBlock(BlockFormat(para.alignment), CharFormat(para.markFormat, unitsPerPoint));
  }
  const std::vector<Character>& chars = para.characters;
  std::size_t start = 0;
  for (std::size_t k = 1; k <= chars.size(); ++k) {
    if (k < chars.size() && chars[k].format == chars[start].format) continue;
    const QString text = Kept(chars, start, k, keepTabs);
    if (!text.isEmpty()) cursor.insertText(text, CharFormat(chars[start].format, unitsPerPoint));
    start = k;
  }
}

// A table at the cursor, drawn as the .docx draws it: fixed column widths, thin lines on every
// edge, cells centred vertically. The cursor ends in the block after the table, which the next
// paragraph takes over. Qt's layout scales a table's lengths from 96 DPI to the device (unlike
// the fonts' pixel sizes), so they are given in points at 96 DPI.
QTextTable* AddTable(QTextCursor& cursor, const Table& table, double unitsPerPoint) {
  constexpr double kPerPoint = 96.0 / 72.0;
  QTextTableFormat format;
  format.setBorder(0.5 * kPerPoint);
  format.setBorderBrush(Qt::black);
  format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
  format.setBorderCollapse(false);  // every cell framed; no spacing, so neighbours' lines meet
  format.setCellSpacing(0);
  format.setCellPadding(2.5 * kPerPoint);
  QList<QTextLength> widths;
  for (const int twips : table.columnTwips) {
    widths.append(QTextLength(QTextLength::FixedLength, twips / 20.0 * kPerPoint));
  }
  format.setColumnWidthConstraints(widths);
  QTextTable* grid = cursor.insertTable(static_cast<int>(table.rows.size()),
                                        static_cast<int>(table.columnTwips.size()), format);
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    for (std::size_t c = 0; c < table.rows[r].size(); ++c) {
      QTextTableCell cell = grid->cellAt(static_cast<int>(r), static_cast<int>(c));
      QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
      cellFormat.setVerticalAlignment(QTextCharFormat::AlignMiddle);
      cell.setFormat(cellFormat);
      QTextCursor inCell = cell.firstCursorPosition();
      AddParagraph(inCell, table.rows[r][c], true, unitsPerPoint, true);
    }
    if (const int least = table.RowTwips(r); least > 0) {
      // The least height as padding around one line of the cells' text (1.3 times its size).
      for (std::size_t c = 0; c < table.rows[r].size(); ++c) {
        const double line = 1.3 * table.rows[r][c].markFormat.sizePoints;
        const double pad = std::max(2.5, (least / 20.0 - line) / 2) * kPerPoint;
        QTextTableCell cell = grid->cellAt(static_cast<int>(r), static_cast<int>(c));
        QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
        cellFormat.setTopPadding(pad);
        cellFormat.setBottomPadding(pad);
        cell.setFormat(cellFormat);
      }
    }
  }
  cursor = grid->lastCursorPosition();
  cursor.movePosition(QTextCursor::NextBlock);
  return grid;
}

class Pdf final : public StatementFormat {
 public:
  std::string Serialize(const ReportDocument& document,
                        const StatementMetadata& metadata) const override {
    return PdfBytes(document, metadata);
  }
  std::string_view extension() const override { return ".pdf"; }
};

// The application the writer started, if any. Held in a static, so a process that never ends
// it (no PdfSession) keeps it reachable until exit and tears nothing down late.
QGuiApplication*& StartedApplication() {
  static QGuiApplication* application = nullptr;
  return application;
}

}  // namespace

bool EnsureGuiApplication() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) return true;
  if (QCoreApplication::instance() != nullptr) return false;
  // The arguments must outlive the application.
  static int argc = 3;
  static char name[] = "valdoria";
  static char platform[] = "-platform";
  static char offscreen[] = "offscreen";
  static char* argv[] = {name, platform, offscreen, nullptr};
  // What Qt says while it starts (no XDG_RUNTIME_DIR, and the like) is no business of the
  // statement's: the command line's stderr carries the statement's own messages only.
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  // The offscreen platform reads its faces from one folder, by default Qt's own (empty in an
  // installed program on Windows); where the system keeps its faces elsewhere (KaiTi and
  // SimSun in Windows' Fonts), it reads them there.
  if (const std::string fonts = SystemFontFolder();
      !fonts.empty() && qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR")) {
    qputenv("QT_QPA_FONTDIR", QString::fromStdString(fonts).toLocal8Bit());
  }
  StartedApplication() = new QGuiApplication(argc, argv);
  qInstallMessageHandler(previous);
  return true;
}

void EndGuiApplication() {
  delete StartedApplication();
  StartedApplication() = nullptr;
}

PdfSession::~PdfSession() {
  EndGuiApplication();
}

void RegisterFaceSubstitutions() {
  static const bool registered = [] {
    QFont::insertSubstitutions(
        QStringLiteral("楷体_GB2312"),
        {QStringLiteral("KaiTi"), QStringLiteral("STKaiti"), QStringLiteral("AR PL UKai CN"),
         QStringLiteral("Noto Serif CJK SC")});
    QFont::insertSubstitutions(QStringLiteral("宋体"),
                               {QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN"),
                                QStringLiteral("Noto Serif CJK SC")});
    return true;
  }();
  (void)registered;
}

std::string PdfBytes(const ReportDocument& document, const StatementMetadata& metadata) {
  if (!EnsureGuiApplication()) throw ReportError("无法生成PDF计算书：程序没有图形界面支持。");
  RegisterFaceSubstitutions();

  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) throw ReportError("无法生成PDF计算书。");
  {
    QPdfWriter pdf(&buffer);
    pdf.setTitle(Q(metadata.title));
    pdf.setCreator(QString::fromUtf8(kStatementCreator));
    // The case the statement was made from, as the .docx carries it, as an embedded file.
    if (metadata.statementCase) {
      const std::string caseXml = metadata.statementCase->XmlFor(document, metadata.created);
      CheckWithinReadLimit(kCaseAttachmentName, caseXml.size(), StatementReadLimits().partBytes);
      pdf.addFileAttachment(QString::fromLatin1(kCaseAttachmentName),
                            QByteArray::fromStdString(caseXml), QStringLiteral("application/xml"));
    }
    // The whole page is the painter's: the margins are placed by hand, the header above them.
    QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Point);
    layout.setMode(QPageLayout::FullPageMode);
    if (!pdf.setPageLayout(layout)) throw ReportError("无法设置PDF计算书的A4页面。");
    const double unitsPerPoint = pdf.resolution() / 72.0;
    const QRectF page(0, 0, pdf.width(), pdf.height());
    const QRectF body(kLeft * unitsPerPoint, kTop * unitsPerPoint,
                      page.width() - (kLeft + kRight) * unitsPerPoint,
                      page.height() - (kTop + kBottom) * unitsPerPoint);

    QTextDocument text;
    text.documentLayout()->setPaintDevice(&pdf);
    text.setDocumentMargin(0);
    text.setPageSize(body.size());
    QTextCursor cursor(&text);
    bool first = true;
    std::vector<QTextTable*> grids;
    auto table = document.tables().begin();
    for (std::size_t n = 0; n < document.paragraphs().size(); ++n) {
      for (; table != document.tables().end() && table->before == n; ++table) {
        // The table goes into a block of its own, after the paragraph before it (at the very
        // start, after the document's first block, which stays empty).
        cursor.insertBlock();
        grids.push_back(AddTable(cursor, *table, unitsPerPoint));
        first = true;  // the block after the table takes the next paragraph
      }
      AddParagraph(cursor, document.paragraphs()[n], first, unitsPerPoint, true);
      first = false;
    }
    // A table is kept whole, as the .docx keeps its rows together: one that would straddle two
    // pages (and fits on one) starts the next page instead.
    if (metadata.layout != PageLayout::Current) grids.clear();  // 2.0.0 let a table straddle
    for (QTextTable* grid : grids) {
      const QRectF box = text.documentLayout()->frameBoundingRect(grid);
      const auto pageOf = [&](double y) { return static_cast<int>(y / body.height()); };
      if (box.height() < body.height() && pageOf(box.top()) != pageOf(box.bottom() - 1)) {
        QTextTableFormat format = grid->format();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        grid->setFormat(format);
      }
    }

    QTextDocument header;
    if (document.header().present) {
      header.documentLayout()->setPaintDevice(&pdf);
      header.setDocumentMargin(0);
      header.setTextWidth(body.width());
      Paragraph para;
      para.alignment = document.header().alignment;
      for (char32_t code : DecodeUtf8(document.header().text)) {
        para.characters.push_back(Character{code, para.markFormat});
      }
      QTextCursor headerCursor(&header);
      AddParagraph(headerCursor, para, true, unitsPerPoint, false);
    }

    QPainter painter;
    if (!painter.begin(&pdf)) throw ReportError("无法生成PDF计算书：无法开始绘制页面。");
    const int pages = std::max(1, text.pageCount());
    for (int n = 0; n < pages; ++n) {
      if (n > 0 && !pdf.newPage()) throw ReportError("无法生成PDF计算书：无法新建一页。");
      if (document.pageNumbers()) {
        // "第n页 共m页", centred in the header's face and size, its bottom kFooter above the
        // page's bottom edge as the .docx's footer stands.
        QTextDocument footer;
        footer.documentLayout()->setPaintDevice(&pdf);
        footer.setDocumentMargin(0);
        footer.setTextWidth(body.width());
        Paragraph para;
        para.alignment = Alignment::Center;
        for (char32_t code : DecodeUtf8(PageNumberText(n + 1, pages))) {
          para.characters.push_back(Character{code, para.markFormat});
        }
        QTextCursor footerCursor(&footer);
        AddParagraph(footerCursor, para, true, unitsPerPoint, false);
        painter.save();
        painter.translate(body.left(),
                          page.height() - kFooter * unitsPerPoint - footer.size().height());
        footer.drawContents(&painter);
        painter.restore();
      }
      if (document.header().present) {
        painter.save();
        painter.translate(body.left(), kHeader * unitsPerPoint);
        header.drawContents(&painter);
        painter.restore();
      }
      painter.save();
      // The slice reaches a little into the right margin: a table as wide as the body draws
      // its right-hand border just beyond it, and a slice of the body alone cut that line off.
      // (2.0.0 drew the body's slice alone.)
      const double borderRoom = metadata.layout == PageLayout::Current ? 6 : 0;  // points
      const QRectF slice(0, n * body.height(), body.width() + borderRoom * unitsPerPoint,
                         body.height());
      painter.translate(body.left(), body.top() - slice.top());
      text.drawContents(&painter, slice);
      painter.restore();
    }
    if (!painter.end()) throw ReportError("无法生成PDF计算书：无法完成页面。");
  }
  buffer.close();
  if (bytes.isEmpty()) throw ReportError("无法生成PDF计算书。");
  CheckWithinReadLimit("文件", static_cast<std::size_t>(bytes.size()),
                       StatementReadLimits().fileBytes);
  return bytes.toStdString();
}

const StatementFormat& PdfFormat() {
  static const Pdf format;
  return format;
}

}  // namespace valdoria
