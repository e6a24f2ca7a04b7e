// A pull reader for XML that comes from outside (the parts of a statement someone sent), in
// plain C++: UTF-8 in, one token at a time, names and text as views into the input wherever no
// reference or line end has to be replaced (decoded once otherwise).
//
// It reads namespace-well-formed XML 1.0 and refuses everything else, as Qt's stream reader
// read with a DOCTYPE and entity references refused does (tests/formats holds the two to the
// same verdicts): a DOCTYPE, any entity but the five predefined ones,
// nesting deeper than kMaxDepth, and every well-formedness error — unmatched or unclosed tags,
// an attribute twice (after its prefix is resolved), an unbound prefix, text or a second element
// outside the root, an element's name or a target that is no XML name (an attribute's name is
// read as loosely as Qt's reader reads it), characters XML forbids, malformed UTF-8,
// "]]>" in text, '<' in an attribute value, "--" in a comment, an XML declaration anywhere but
// at the start, an encoding other than UTF-8.
//
// Its memory is bounded by the input and the nesting; its work is linear in the input times the
// namespace declarations in scope (a prefix is looked up among them), which the statement
// reader bounds before it reads a part.
#pragma once

#include <cstddef>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace valdoria {

// Why XML was refused; what() is the message in the program's language.
class XmlPullError : public std::runtime_error {
 public:
  enum class Kind {
    Incomplete,  // the input ends before the document does: "XML不完整（第L行第C列）"
    Malformed,   // not well-formed: "XML格式错误（第L行第C列）"
    Doctype,     // a document type declaration
    TooDeep,     // nesting beyond XmlPull::kMaxDepth
    Encoding,    // declared or marked in an encoding other than UTF-8
  };
  XmlPullError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

class XmlPull {
 public:
  static constexpr int kMaxDepth = 256;
  static constexpr std::size_t kMaxName = 4096;  // bytes of a name

  enum class Token {
    StartElement,  // an empty element gives StartElement and EndElement
    EndElement,
    Characters,  // text inside the root element (CDATA sections apart, each its own)
    Comment,
    ProcessingInstruction,
    EndDocument,
  };

  struct Attribute {
    std::string_view namespaceUri;  // empty without a prefix
    std::string_view name;          // the local name
    std::string_view qualifiedName;
    std::string_view value;  // references replaced, white space normalised
  };

  // The input must outlive the reader; views it gives are valid until the next Next().
  explicit XmlPull(std::string_view utf8);
  XmlPull(const XmlPull&) = delete;
  XmlPull& operator=(const XmlPull&) = delete;

  // The next token; XmlPullError when the input is refused. After EndDocument, EndDocument.
  Token Next();

  // StartElement and EndElement: the element's namespace, local and qualified name.
  std::string_view namespaceUri() const { return namespaceUri_; }
  std::string_view name() const { return name_; }
  std::string_view qualifiedName() const { return qualifiedName_; }
  // StartElement: the attributes, namespace declarations left out.
  const std::vector<Attribute>& attributes() const { return attributes_; }
  // The value of the first attribute with this local name, whatever its namespace; empty when
  // there is none.
  std::string_view AttributeValue(std::string_view localName) const;
  // StartElement: the namespace declarations the element makes (prefix empty for the default).
  struct Declaration {
    std::string_view prefix;
    std::string_view namespaceUri;
  };
  std::vector<Declaration> namespaceDeclarations() const;

  // Characters, Comment: the text (line ends normalised, references replaced in Characters).
  std::string_view text() const { return text_; }
  // Characters: only white space written as such (a reference is never white space) / a CDATA
  // section.
  bool isWhitespace() const;
  bool isCdata() const { return cdata_; }
  // ProcessingInstruction: its target and data.
  std::string_view target() const { return name_; }
  std::string_view data() const { return text_; }

  // Open elements, the current start element included (and an end element's not).
  int depth() const { return static_cast<int>(open_.size()) - (closed_ ? 1 : 0); }

 private:
  struct Open {
    std::string_view qualifiedName;
    std::string_view namespaceUri;
    std::string_view name;
    std::size_t bindings;  // namespace bindings in scope outside this element
    std::size_t uris;      // boundUris_ outside this element
  };
  struct Binding {
    std::string_view prefix;
    std::string_view uri;
  };
  struct RawAttribute {
    std::string_view prefix;
    std::string_view name;
    std::string_view qualifiedName;
    std::size_t valueBegin;  // the value as written: [valueBegin, valueEnd)
    std::size_t valueEnd;
    std::size_t at;  // where the name starts, for the message
  };

  [[noreturn]] void Fail(XmlPullError::Kind kind, std::size_t at) const;
  [[noreturn]] void Malformed(std::size_t at) const { Fail(XmlPullError::Kind::Malformed, at); }
  [[noreturn]] void Incomplete() const { Fail(XmlPullError::Kind::Incomplete, in_.size()); }

  void CutCharacterAtEnd();
  void CheckCharacters(std::size_t from);
  void ReadDeclaration();
  Token Markup();
  Token StartTag();
  Token EndTag();
  Token CommentOrCdata();
  Token Instruction();
  Token Text();
  std::size_t LooseName(std::size_t at, bool allowColon, std::size_t* colon);
  static bool IsNcName(std::string_view name);
  std::size_t SkipSpace(std::size_t at) const;
  bool Literal(std::size_t at, std::string_view literal) const;
  std::size_t Reference(std::size_t at, std::string& out);
  std::string_view Resolve(std::string_view prefix, std::size_t at) const;

  std::string_view in_;
  std::size_t pos_ = 0;
  bool started_ = false;
  bool rootClosed_ = false;
  bool pendingEnd_ = false;  // the EndElement of the open element on top comes next
  bool closed_ = false;      // the element on top has had its EndElement: popped next
  bool done_ = false;

  std::vector<Open> open_;
  std::vector<Binding> bindings_;
  std::deque<std::string> boundUris_;  // namespace names that had references, in scope

  // The current token.
  std::string_view namespaceUri_;
  std::string_view name_;
  std::string_view qualifiedName_;
  std::string_view text_;
  bool cdata_ = false;
  bool textHasReference_ = false;
  std::vector<Attribute> attributes_;
  std::vector<RawAttribute> raw_;
  std::size_t declarationsBegin_ = 0;  // the current start tag's bindings: [begin, end)
  std::size_t declarationsEnd_ = 0;
  std::string textBuffer_;
  struct Span {  // an attribute's value: in the input or in valueBuffer_
    bool buffered;
    std::size_t begin;
    std::size_t size;
  };
  std::vector<Span> spans_;
  std::string valueBuffer_;  // the current start tag's values that had references
};

}  // namespace valdoria
