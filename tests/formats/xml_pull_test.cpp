// The XML pull reader on its own: the tokens it gives (namespaces in scope, references and line
// ends replaced, CDATA, comments, instructions, white space) and what it refuses, with the
// message. Its agreement with Qt's reader on real and mutated parts is reader.xml_differential.
#include "formats/shared/xml_pull.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace valdoria {
namespace {

// The tokens as one line each: S|ns|name|ns|attribute=value…, E|ns|name, T|text (w: white
// space), C|CDATA, M|comment, P|target|data.
std::vector<std::string> Tokens(const std::string& input) {
  // The loop ends in one of two ways: it returns at EndDocument, or an XmlPullError from the
  // reader passes through to the caller. In the second case the lines gathered so far are lost, so
  // a refused input never yields a partial list.
  std::vector<std::string> out;
  XmlPull xml(input);
  for (;;) {
    switch (xml.Next()) {
      case XmlPull::Token::StartElement: {
        // The names are copied into the line at once, as the reader's views hold only until the
        // next call of Next().
        std::string line = "S|" + std::string(xml.namespaceUri()) + "|" + std::string(xml.name());
        // Each attribute adds its namespace and then name=value, so one without a prefix leaves an
        // empty field: p:x='1' y='2' with p bound to u2 gives "|u2|x=1||y=2".
        for (const XmlPull::Attribute& a : xml.attributes()) {
          line += "|" + std::string(a.namespaceUri) + "|" + std::string(a.name) + "=" +
                  std::string(a.value);
        }
        out.push_back(line);
        break;
      }
      case XmlPull::Token::EndElement:
        out.push_back("E|" + std::string(xml.namespaceUri()) + "|" + std::string(xml.name()));
        break;
      case XmlPull::Token::Characters:
        // Neighbouring Characters tokens are not joined here, so the expected lines also fix where
        // the reader splits text: "&lt;&amp;" and what follows must come as one token.
        out.push_back(std::string(xml.isCdata() ? "C" : "T") + (xml.isWhitespace() ? "w" : "") +
                      "|" + std::string(xml.text()));
        break;
      case XmlPull::Token::Comment:
        out.push_back("M|" + std::string(xml.text()));
        break;
      case XmlPull::Token::ProcessingInstruction:
        out.push_back("P|" + std::string(xml.target()) + "|" + std::string(xml.data()));
        break;
      // The end of the document adds no line, so an element without content counts for exactly
      // two, its S and its E.
      case XmlPull::Token::EndDocument:
        return out;
    }
  }
}

TEST(XmlPull, GivesTheTokensOfWellFormedXml) {
  struct Row {
    const char* what;
    std::string input;
    std::vector<std::string> tokens;
  };
  // In the references row, a tab or CRLF written in the value becomes one blank, while &#10; and
  // &#9; stay a line feed and a tab. In text, "\r\nx\ry" becomes "\nx\ny". &#x4E2D; and &#20013;
  // are the same number in hexadecimal and decimal.
  const std::vector<Row> rows = {
      {"namespaces in scope, undeclared again, attributes without prefix in none",
       "<a xmlns='u1'><b xmlns:p='u2' p:x='1' y='2'><p:c/></b><c xmlns=''/><d/></a>",
       {"S|u1|a", "S|u1|b|u2|x=1||y=2", "S|u2|c", "E|u2|c", "E|u1|b", "S||c", "E||c", "S|u1|d",
        "E|u1|d", "E|u1|a"}},
      {"the xml prefix bound from the start; a later declaration of a prefix wins",
       "<a xml:lang='zh' xmlns:p='u' xmlns:p='v' p:x=''/>",
       {"S||a|http://www.w3.org/XML/1998/namespace|lang=zh|v|x=", "E||a"}},
      {"references replaced; line ends in text become LF, white space in values a blank",
       "<a b=\"x&#10;y&#9;z\tw\r\nv&quot;\">&lt;&amp;&gt;&apos;&quot;&#x4E2D;&#20013;\r\nx\ry</a>",
       {"S||a||b=x\ny\tz w v\"", "T|<&>'\"中中\nx\ny", "E||a"}},
      {"CDATA, comments and instructions as they are",
       "<a><![CDATA[<&>\r\n]]><!-- c --><?t  d e ?><?u?></a>",
       {"S||a", "C|<&>\n", "M| c ", "P|t|d e ", "P|u|", "E||a"}},
      {"white space written as such, a reference never",
       "<a> \n\t<b/>&#32;</a>",
       {"S||a", "Tw| \n\t", "S||b", "E||b", "T| ", "E||a"}},
      {"a byte order mark, the declaration, white space, comments and instructions outside",
       "\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8' standalone='yes'?>\n<!--x--><a/>\n<?p?>",
       {"M|x", "S||a", "E||a", "P|p|"}},
      {"names beyond ASCII, text beyond the BMP",
       "<表 列='值'>\xF0\x9F\x98\x80</表>",
       {"S||表||列=值", "T|\xF0\x9F\x98\x80", "E||表"}},
  };
  for (const Row& row : rows) {
    // EXPECT lets the other rows run after a mismatch, but a row the reader refuses throws out of
    // the loop and ends this test.
    EXPECT_EQ(Tokens(row.input), row.tokens) << row.what;
  }
}

TEST(XmlPull, RefusesWhatIsNotWellFormedOrNotAllowed) {
  using Kind = XmlPullError::Kind;
  struct Row {
    const char* what;
    std::string input;
    Kind kind;
    const char* message;  // the whole message
  };
  // One start tag more than the limit, and no end tags: the reader has to refuse at that last tag,
  // because running on to the end of the input would give Incomplete instead of TooDeep.
  const std::string deep = [] {
    std::string xml;
    for (int k = 0; k < XmlPull::kMaxDepth + 1; ++k) xml += "<a>";
    return xml;
  }();
  // Lines and columns count from 1, and the position is not always where the fault shows: for "<a
  // x='1' x='2'/>" it is column 4, where the first attribute starts, not column 10. Input that
  // ends early is reported just past its end ("<a>&am" at column 7), but a cut character or a last
  // CR at its own column. The UTF-16 row gives its length, 10, because a plain C string would end
  // at the first zero byte.
  const std::vector<Row> rows = {
      {"nothing", "", Kind::Incomplete, "XML不完整（第1行第1列）"},
      {"an unclosed element", "<a>\n<b/>", Kind::Incomplete, "XML不完整（第2行第5列）"},
      {"a cut reference", "<a>&am", Kind::Incomplete, "XML不完整（第1行第7列）"},
      {"cut inside a character", "<a>\xE4\xB8", Kind::Incomplete, "XML不完整（第1行第4列）"},
      {"a CR last, which may be half a line end", "<a/\r", Kind::Incomplete,
       "XML不完整（第1行第4列）"},
      {"an end tag that does not match", "<a></b>", Kind::Malformed, "XML格式错误（第1行第6列）"},
      {"an attribute twice", "<a x='1' x='2'/>", Kind::Malformed, "XML格式错误（第1行第4列）"},
      {"an attribute twice after its prefix is resolved",
       "<a xmlns:p='u' xmlns:q='u' p:x='' q:x=''/>", Kind::Malformed, "XML格式错误（第1行第4列）"},
      {"an unbound prefix", "<p:a/>", Kind::Malformed, "XML格式错误（第1行第2列）"},
      {"a prefix bound to no name", "<a xmlns:p=''/>", Kind::Malformed,
       "XML格式错误（第1行第4列）"},
      {"the xml prefix bound elsewhere", "<a xmlns:xml='u'/>", Kind::Malformed,
       "XML格式错误（第1行第4列）"},
      {"a second root element", "<a/><b/>", Kind::Malformed, "XML格式错误（第1行第5列）"},
      {"text after the root", "<a/>x", Kind::Malformed, "XML格式错误（第1行第5列）"},
      {"a name that is no XML name", "<1a/>", Kind::Malformed, "XML格式错误（第1行第2列）"},
      {"a control character", "<a>\x01</a>", Kind::Malformed, "XML格式错误（第1行第4列）"},
      {"U+FFFE", "<a>\xEF\xBF\xBE</a>", Kind::Malformed, "XML格式错误（第1行第4列）"},
      {"malformed UTF-8", "<a>\xC3\x28</a>", Kind::Malformed, "XML格式错误（第1行第4列）"},
      {"a surrogate in UTF-8", "<a>\xED\xA0\x80</a>", Kind::Malformed, "XML格式错误（第1行第4列）"},
      {"a reference to a character XML forbids", "<a>&#0;</a>", Kind::Malformed,
       "XML格式错误（第1行第4列）"},
      {"an entity no one declared", "<a>&nbsp;</a>", Kind::Malformed, "XML格式错误（第1行第4列）"},
      {"]]> in text", "<a>x]]></a>", Kind::Malformed, "XML格式错误（第1行第5列）"},
      {"'<' in a value", "<a b='<'/>", Kind::Malformed, "XML格式错误（第1行第7列）"},
      {"'--' in a comment", "<a><!-- x -- y --></a>", Kind::Malformed,
       "XML格式错误（第1行第13列）"},
      {"a declaration not at the start", " <?xml version='1.0'?><a/>", Kind::Malformed,
       "XML格式错误（第1行第4列）"},
      {"a namespace declared in the XML declaration", "<?xml version='1.0' xmlns='urn:d'?><a/>",
       Kind::Malformed, "XML格式错误（第1行第21列）"},
      {"a version other than 1.0", "<?xml version='1.1'?><a/>", Kind::Malformed,
       "XML格式错误（第1行第14列）"},
      {"a DOCTYPE", "<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>", Kind::Doctype,
       "XML中含有文档类型声明（DOCTYPE），不予读取"},
      {"nesting beyond the limit", deep, Kind::TooDeep, "XML的嵌套层次过深"},
      {"an encoding other than UTF-8", "<?xml version='1.0' encoding='ISO-8859-1'?><a/>",
       Kind::Encoding, "XML的编码不是UTF-8，不予读取"},
      {"UTF-16", std::string("\xFF\xFE<\0a\0/\0>\0", 10), Kind::Encoding,
       "XML的编码不是UTF-8，不予读取"},
  };
  for (const Row& row : rows) {
    try {
      Tokens(row.input);
      // Reached only when the whole input was read without a refusal. The failure is not fatal, so
      // the remaining rows still run.
      ADD_FAILURE() << row.what << ": read";
    } catch (const XmlPullError& error) {
      EXPECT_EQ(error.kind(), row.kind) << row.what;
      // Compares the characters of the two C strings; EXPECT_EQ would compare their pointers.
      EXPECT_STREQ(error.what(), row.message) << row.what;
    }
  }
  // At the limit the nesting is read.
  std::string deepest;
  for (int k = 0; k < XmlPull::kMaxDepth; ++k) deepest += "<a>";
  // Every element must be closed, or the input would be refused as incomplete and the exception
  // would fail the test.
  for (int k = 0; k < XmlPull::kMaxDepth; ++k) deepest += "</a>";
  EXPECT_EQ(Tokens(deepest).size(), 2u * XmlPull::kMaxDepth);
}

// Views stay valid until the next token: an end element's namespace that had a reference in its
// declaration, read after the element was popped.
TEST(XmlPull, KeepsANamespaceNameWithAReferenceUntilTheNextToken) {
  // The declared name reads urn:a&b once &#x61; and &amp; are replaced. Those bytes stand nowhere
  // in the input, so the reader cannot answer with a view into it and has to keep the replaced
  // text itself.
  XmlPull xml("<p:a xmlns:p='urn:&#x61;&amp;b'><p:b/></p:a>");
  std::vector<std::string> names;
  // The token is assigned before it is tested, and the loop stops at EndDocument before any view
  // is read.
  for (XmlPull::Token token; (token = xml.Next()) != XmlPull::Token::EndDocument;) {
    names.push_back(std::string(xml.namespaceUri()) + " " + std::to_string(xml.depth()));
  }
  // The depth at an end tag is the one after the element is closed: 1 for p:b, 0 for p:a. The last
  // entry is the critical one, since the element that declared the prefix is already gone while
  // its namespace must still read whole.
  EXPECT_EQ(names, (std::vector<std::string>{"urn:a&b 1", "urn:a&b 2", "urn:a&b 1", "urn:a&b 0"}));
}

}  // namespace
}  // namespace valdoria
