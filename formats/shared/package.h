// What the statement files carry besides the document: the case, as a custom XML item of the
// .docx package (with its properties part and relationships) or as an embedded file of a PDF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace valdoria {

// The namespace of the case XML; a statement's custom XML item in it is its case.
inline constexpr char kCaseNamespace[] = "urn:valdoria:case:1";

struct CasePackagePart {
  std::string name;         // zip entry name, without a leading "/"
  std::string contentType;  // empty: covered by a Default of [Content_Types].xml
  std::string data;
};

// The name of the file a PDF statement carries the case XML in, as an embedded file.
inline constexpr char kCaseAttachmentName[] = "valdoria-case.xml";

// customXml/item1.xml holding itemXml, customXml/itemProps1.xml (its identifier derived from
// the item's bytes, its schema reference the case namespace) and customXml/_rels/item1.xml.rels.
// The main document relates to the first with opc::relationship_type::kCustomXml
// (formats/shared/opc.h).
std::vector<CasePackagePart> CustomXmlItemParts(const std::string& itemXml);

// Nothing the program writes may be refused by its own verify: a part (or a whole file) of
// `bytes` beyond the statement reader's `limit` (StatementReadLimits) is refused at writing,
// with ReportError naming it and both sizes.
void CheckWithinReadLimit(std::string_view part, std::size_t bytes, std::size_t limit);

}  // namespace valdoria
