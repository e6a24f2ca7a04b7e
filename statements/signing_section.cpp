#include "statements/signing_section.h"

namespace valdoria {

namespace {

std::string Trimmed(const std::string& text) {
  return std::string(TrimmedField(text));
}

// The fields release 2.0.0 had, in its order, as its table captioned them.
struct Field2_0 {
  const char* caption;
  std::string ProjectData::*member;
};
constexpr std::array<Field2_0, 7> kFields2_0{{
    {"工程名称", &ProjectData::project},
    {"设备名称", &ProjectData::equipment},
    {"设备位号", &ProjectData::tag},
    {"设计", &ProjectData::designer},
    {"校核", &ProjectData::checker},
    {"审核", &ProjectData::approver},
    {"日期", &ProjectData::date},
}};

}  // namespace

SigningTable SigningTableOf(const ProjectData& data, StatementWording wording) {
  SigningTable table;
  if (!AnyProjectField(data)) return table;
  if (wording != StatementWording::Current) {
    for (const Field2_0& field : kFields2_0) {
      table.rows.push_back({field.caption, Trimmed(data.*field.member)});
      table.rowTwips.push_back(kSigningRowTwips2_0);
    }
    table.columnTwips.assign(kSigningColumns2_0.begin(), kSigningColumns2_0.end());
    return table;
  }
  const auto row = [&table](std::vector<std::string> cells, int least) {
    table.rows.push_back(std::move(cells));
    table.rowTwips.push_back(least);
  };
  row({"工程名称", Trimmed(data.project), "计算书编号", Trimmed(data.number)}, 0);
  row({"设备名称", Trimmed(data.equipment), "版次", Trimmed(data.revision)}, 0);
  row({"设备位号", Trimmed(data.tag), "日期", Trimmed(data.date)}, 0);
  row({"签署", "姓名", "签名", "日期"}, 0);
  row({"设计", Trimmed(data.designer), "", ""}, kSigningRowTwips);
  row({"校核", Trimmed(data.checker), "", ""}, kSigningRowTwips);
  row({"审核", Trimmed(data.approver), "", ""}, kSigningRowTwips);
  table.columnTwips.assign(kSigningColumns.begin(), kSigningColumns.end());
  return table;
}

void WriteSigningSection(ReportWriter& w, const ProjectData& data, StatementWording wording) {
  const SigningTable table = SigningTableOf(data, wording);
  if (table.rows.empty()) return;
  w.TypeParagraph("");
  w.InsertTable(table.rows, table.columnTwips, table.rowTwips);
}

}  // namespace valdoria
