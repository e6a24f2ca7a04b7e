// The names of the Open Packaging Conventions a .docx is made of, each written once: the part
// names the statements use, their content types, the relationship types between them, and the
// XML namespaces of those parts. Part names are zip entry names, without the leading "/".
#pragma once

namespace valdoria::opc {

namespace part {
// The brackets are literal: the standard fixes this name, and a reader goes here to learn the type
// of each part. It is not itself a part, so no relationship points to it.
inline constexpr char kContentTypes[] = "[Content_Types].xml";
// Relationship parts are named by rule: the source's folder, then _rels/, then the source's file
// name with .rels added. The source here is the package itself, whose name is empty, which leaves
// _rels/.rels.
inline constexpr char kPackageRelationships[] = "_rels/.rels";
inline constexpr char kDocument[] = "word/document.xml";
// The same rule applied to kDocument: word/, _rels/, document.xml, .rels. Renaming kDocument
// without this one would cut the document off from its styles, header and settings.
inline constexpr char kDocumentRelationships[] = "word/_rels/document.xml.rels";
inline constexpr char kStyles[] = "word/styles.xml";
inline constexpr char kHeader[] = "word/header1.xml";
inline constexpr char kFooter[] = "word/footer1.xml";
inline constexpr char kSettings[] = "word/settings.xml";
inline constexpr char kFontTable[] = "word/fontTable.xml";
inline constexpr char kCoreProperties[] = "docProps/core.xml";
inline constexpr char kExtendedProperties[] = "docProps/app.xml";
inline constexpr char kCustomXmlItem[] = "customXml/item1.xml";
inline constexpr char kCustomXmlItemProperties[] = "customXml/itemProps1.xml";
inline constexpr char kCustomXmlItemRelationships[] = "customXml/_rels/item1.xml.rels";
}  // namespace part

// Targets of relationships, relative to the folder of the part they start from.
namespace target {
// A target resolves against the source's folder, so styles.xml from word/document.xml means
// word/styles.xml, the value of part::kStyles. The two are separate literals, so a rename has to
// change both.
inline constexpr char kStyles[] = "styles.xml";  // from word/document.xml
inline constexpr char kHeader[] = "header1.xml";
inline constexpr char kFooter[] = "footer1.xml";
inline constexpr char kSettings[] = "settings.xml";
inline constexpr char kFontTable[] = "fontTable.xml";
// The .. climbs out of word/ to the package root; without it the target would resolve to
// word/customXml/item1.xml, a name no constant in part has.
inline constexpr char kCustomXmlItem[] = "../customXml/item1.xml";
inline constexpr char kCustomXmlItemProperties[] = "itemProps1.xml";  // from customXml/item1.xml
}  // namespace target

namespace content_type {
inline constexpr char kRelationships[] = "application/vnd.openxmlformats-package.relationships+xml";
inline constexpr char kXml[] = "application/xml";
inline constexpr char kDocument[] =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
inline constexpr char kStyles[] =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml";
inline constexpr char kHeader[] =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml";
inline constexpr char kFooter[] =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml";
inline constexpr char kSettings[] =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml";
inline constexpr char kFontTable[] =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.fontTable+xml";
// Core properties belong to the packaging standard, so this type and its relationship type are in
// the package family, while those of the extended properties are in the officeDocument one.
inline constexpr char kCoreProperties[] =
    "application/vnd.openxmlformats-package.core-properties+xml";
inline constexpr char kExtendedProperties[] =
    "application/vnd.openxmlformats-officedocument.extended-properties+xml";
inline constexpr char kCustomXmlProperties[] =
    "application/vnd.openxmlformats-officedocument.customXmlProperties+xml";
}  // namespace content_type

// The file name extensions [Content_Types].xml gives a default content type.
namespace extension {
inline constexpr char kRelationships[] = "rels";
inline constexpr char kXml[] = "xml";
}  // namespace extension

namespace relationship_type {
// Starts from the package, in _rels/.rels; a reader finds the main document by this type, not by
// its path.
inline constexpr char kOfficeDocument[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
inline constexpr char kStyles[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
inline constexpr char kHeader[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/header";
inline constexpr char kFooter[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer";
inline constexpr char kSettings[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings";
inline constexpr char kFontTable[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/fontTable";
inline constexpr char kCoreProperties[] =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
inline constexpr char kExtendedProperties[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties";
inline constexpr char kCustomXml[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/customXml";
// Runs from the item to its properties part. The ending is customXmlProps here but
// customXmlProperties in the content type, so neither can be built from the other.
inline constexpr char kCustomXmlProperties[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/customXmlProps";
}  // namespace relationship_type

namespace ns {
// Namespaces are compared as plain strings, character by character, and nothing is fetched from
// them; a changed letter or slash makes different elements.
inline constexpr char kWordprocessingMl[] =
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
// The same in the strict form of the standard, which some word processors write.
inline constexpr char kWordprocessingMlStrict[] =
    "http://purl.oclc.org/ooxml/wordprocessingml/main";
// For attributes such as r:id inside the document, which point to a relationship;
// kPackageRelationships below is for the elements of the .rels parts themselves.
inline constexpr char kRelationships[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr char kPackageRelationships[] =
    "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr char kContentTypes[] =
    "http://schemas.openxmlformats.org/package/2006/content-types";
inline constexpr char kCoreProperties[] =
    "http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
inline constexpr char kExtendedProperties[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties";
inline constexpr char kDocPropsVTypes[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes";
// Differs from relationship_type::kCustomXml only by the missing relationships/ segment;
// CustomXmlItemParts needs this one for the datastoreItem element.
inline constexpr char kCustomXmlDatastore[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/customXml";
inline constexpr char kMarkupCompatibility[] =
    "http://schemas.openxmlformats.org/markup-compatibility/2006";
inline constexpr char kDublinCore[] = "http://purl.org/dc/elements/1.1/";
inline constexpr char kDublinCoreTerms[] = "http://purl.org/dc/terms/";
inline constexpr char kXmlSchemaInstance[] = "http://www.w3.org/2001/XMLSchema-instance";
}  // namespace ns

}  // namespace valdoria::opc
