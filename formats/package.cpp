#include "formats/package.h"

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <QXmlStreamWriter>

namespace valdoria {

namespace {

// Item identifiers of the case part are name-based UUIDs in this namespace, so the same case
// always gets the same identifier and a statement's bytes depend on its case alone.
const QUuid kItemIdNamespace(QStringLiteral("{5f19d0b4-c56b-461e-90a2-cac43a3ceccd}"));

constexpr const char* kDatastoreNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/customXml";

}  // namespace

std::vector<CasePackagePart> CustomXmlItemParts(const std::string& item) {
  const QString itemId = QUuid::createUuidV5(kItemIdNamespace, QByteArray::fromStdString(item))
                             .toString(QUuid::WithBraces)
                             .toUpper();

  QByteArray props;
  {
    QXmlStreamWriter xml(&props);
    xml.writeStartDocument("1.0", false);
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
    xml.writeAttribute("xmlns", "http://schemas.openxmlformats.org/package/2006/relationships");
    xml.writeEmptyElement("Relationship");
    xml.writeAttribute("Id", "rId1");
    xml.writeAttribute(
        "Type",
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships/customXmlProps");
    xml.writeAttribute("Target", "itemProps1.xml");
    xml.writeEndElement();
    xml.writeEndDocument();
  }

  return {{"customXml/item1.xml", "", item},
          {"customXml/itemProps1.xml",
           "application/vnd.openxmlformats-officedocument.customXmlProperties+xml",
           props.toStdString()},
          {"customXml/_rels/item1.xml.rels", "", rels.toStdString()}};
}

}  // namespace valdoria
