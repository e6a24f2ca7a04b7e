/*
 * Turns a case's XML into the three package parts that carry it, and refuses output too large for
 * the statement reader. The companion parts are computed from the item's bytes and fixed names
 * alone. Nothing is written to disk here: the caller gets the parts in memory.
 */
#include "formats/shared/package.h"

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <QXmlStreamWriter>

#include "formats/shared/opc.h"
#include "formats/shared/part_reading.h"
#include "platform/report_error.h"

namespace valdoria {

namespace {

// Item identifiers of the case part are name-based UUIDs in this namespace, so the same case
// always gets the same identifier and a statement's bytes depend on its case alone.
const QUuid kItemIdNamespace(QStringLiteral("{5f19d0b4-c56b-461e-90a2-cac43a3ceccd}"));

constexpr const char* kDatastoreNamespace = opc::ns::kCustomXmlDatastore;

}  // namespace

std::vector<CasePackagePart> CustomXmlItemParts(const std::string& item) {
  // A version 5 UUID hashes the namespace and the bytes, so one changed byte in the item gives
  // another identifier.
  const QString itemId = QUuid::createUuidV5(kItemIdNamespace, QByteArray::fromStdString(item))
                             .toString(QUuid::WithBraces)
                             .toUpper();

  QByteArray props;
  {
    QXmlStreamWriter xml(&props);
    xml.writeStartDocument("1.0", false);
    // Declared before the first element, so the declaration lands on datastoreItem and everything
    // inside it shares the ds prefix.
    xml.writeNamespace(kDatastoreNamespace, "ds");
    xml.writeStartElement(kDatastoreNamespace, "datastoreItem");
    xml.writeAttribute(kDatastoreNamespace, "itemID", itemId);
    xml.writeStartElement(kDatastoreNamespace, "schemaRefs");
    xml.writeEmptyElement(kDatastoreNamespace, "schemaRef");
    xml.writeAttribute(kDatastoreNamespace, "uri", kCaseNamespace);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
  }

  QByteArray rels;
  {
    QXmlStreamWriter xml(&rels);
    xml.writeStartDocument("1.0", true);
    xml.writeStartElement("Relationships");
    // Written as a plain attribute, which makes it the default namespace: Relationships and
    // Relationship need no prefix.
    xml.writeAttribute("xmlns", opc::ns::kPackageRelationships);
    xml.writeEmptyElement("Relationship");
    xml.writeAttribute("Id", "rId1");
    xml.writeAttribute("Type", opc::relationship_type::kCustomXmlProperties);
    xml.writeAttribute("Target", opc::target::kCustomXmlItemProperties);
    xml.writeEndElement();
    xml.writeEndDocument();
  }

  return {{opc::part::kCustomXmlItem, "", item},
          {opc::part::kCustomXmlItemProperties, opc::content_type::kCustomXmlProperties,
           props.toStdString()},
          {opc::part::kCustomXmlItemRelationships, "", rels.toStdString()}};
}

void CheckWithinReadLimit(std::string_view part, std::size_t bytes, std::size_t limit) {
  if (bytes <= limit) return;
  // Rounds up, so that a part just over the limit never shows the limit's own figure: with a limit
  // of 1048576 bytes, 1048577 gives 1025 KiB against 1024.
  const auto kib = [](std::size_t n) { return std::to_string((n + 1023) >> 10); };
  throw ReportError("计算书的“" + NameInMessage(part) + "”有" + kib(bytes) +
                    " KiB，超过校核时可读的" + std::to_string(limit >> 10) +
                    " KiB（项目资料或输入的文字过长），无法生成计算书。");
}

}  // namespace valdoria
