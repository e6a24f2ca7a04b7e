/*
 * Gives each kind of finding two fixed strings: a Chinese phrase to show and an English code in
 * lower-case words joined by hyphens. Two parallel switches hold them, so a new finding needs a
 * case in both. Neither function detects anything or keeps state; they return literals, which last
 * as long as the program and must not be freed.
 */
#include "formats/shared/statement_contents.h"

namespace valdoria {

const char* ReadFindingText(ReadFinding finding) {
  // There is no default label, so a compiler that checks enum switches can warn when a new finding
  // has no case.
  switch (finding) {
    case ReadFinding::HiddenText:
      return "含有隐藏文字";
    case ReadFinding::Revisions:
      return "含有修订";
    case ReadFinding::TextBox:
      return "含有文本框";
    case ReadFinding::Drawing:
      return "含有图形、图片或嵌入的对象";
    case ReadFinding::Symbol:
      return "含有符号字符";
    case ReadFinding::AlternateContent:
      return "含有替换内容（不同软件显示的可能不同）";
    case ReadFinding::Field:
      return "含有域（显示的是软件算出的结果）";
    case ReadFinding::Numbering:
      return "含有自动编号";
    case ReadFinding::TextDirection:
      return "含有从右到左的文字方向";
    case ReadFinding::Notes:
      return "含有脚注或尾注";
    case ReadFinding::OtherHeaderFooter:
      return "含有页脚或另外的页眉";
    case ReadFinding::Unrecognised:
      return "含有无法识别的内容";
    case ReadFinding::EmbeddedFont:
      return "含有嵌入的字体";
    case ReadFinding::UnknownFont:
      return "使用了计算书不用的字体";
    // Unlike the phrases that start with 含有, this one has its own subject, which matters to a
    // message that puts words in front of it.
    case ReadFinding::StyleChain:
      return "样式的继承链未能读到底";
    // The 8 points are only words here, since nothing is compared: whoever changes the limit where
    // the finding is raised has to change this text as well.
    case ReadFinding::SmallText:
      return "含有小于8磅的文字或行高";
    case ReadFinding::Scaled:
      return "含有缩放宽度的文字";
    case ReadFinding::Raised:
      return "含有提升或降低位置的文字";
    case ReadFinding::Spaced:
      return "含有字符间距过大或过小的文字";
    case ReadFinding::Combined:
      return "含有合并字符或纵横混排";
    case ReadFinding::Colour:
      return "含有黑色和红色以外颜色的文字";
    case ReadFinding::Shading:
      return "含有底纹或突出显示";
    case ReadFinding::TableLayout:
      return "含有固定高度的表格行、合并的单元格或嵌套的表格";
    case ReadFinding::Frame:
      return "含有图文框";
    case ReadFinding::Comment:
      return "含有批注";
    case ReadFinding::Indent:
      return "含有超出页面的缩进";
    case ReadFinding::PageLayout:
      return "页面大小或页边距与计算书的不同";
    case ReadFinding::OtherFormatting:
      return "含有计算书不用的格式";
    case ReadFinding::ThemeFont:
      return "使用了文档主题中的字体，而主题中的字体不是文字字体";
  }
  // Reached by a value that matches no case, such as a cast integer. The result is an empty
  // string, not null, so building a std::string from it still works.
  return "";
}

// The codes do not all follow from the enumerator names: Scaled gives scaled-text and Combined
// gives combined-characters, so each is spelled out.
const char* ReadFindingCode(ReadFinding finding) {
  switch (finding) {
    case ReadFinding::HiddenText:
      return "hidden-text";
    case ReadFinding::Revisions:
      return "revisions";
    case ReadFinding::TextBox:
      return "text-box";
    case ReadFinding::Drawing:
      return "drawing";
    case ReadFinding::Symbol:
      return "symbol";
    case ReadFinding::AlternateContent:
      return "alternate-content";
    case ReadFinding::Field:
      return "field";
    case ReadFinding::Numbering:
      return "numbering";
    case ReadFinding::TextDirection:
      return "text-direction";
    case ReadFinding::Notes:
      return "notes";
    case ReadFinding::OtherHeaderFooter:
      return "other-header-footer";
    case ReadFinding::Unrecognised:
      return "unrecognised";
    case ReadFinding::EmbeddedFont:
      return "embedded-font";
    case ReadFinding::UnknownFont:
      return "unknown-font";
    case ReadFinding::StyleChain:
      return "style-chain";
    case ReadFinding::SmallText:
      return "small-text";
    case ReadFinding::Scaled:
      return "scaled-text";
    case ReadFinding::Raised:
      return "raised-text";
    case ReadFinding::Spaced:
      return "spaced-text";
    case ReadFinding::Combined:
      return "combined-characters";
    case ReadFinding::Colour:
      return "colour";
    case ReadFinding::Shading:
      return "shading";
    case ReadFinding::TableLayout:
      return "table-layout";
    case ReadFinding::Frame:
      return "frame";
    case ReadFinding::Comment:
      return "comment";
    case ReadFinding::Indent:
      return "indent";
    case ReadFinding::PageLayout:
      return "page-layout";
    case ReadFinding::OtherFormatting:
      return "other-formatting";
    case ReadFinding::ThemeFont:
      return "theme-font";
  }
  // The same fallback as in ReadFindingText: a value without a case gets an empty code as well as
  // an empty phrase.
  return "";
}

}  // namespace valdoria
