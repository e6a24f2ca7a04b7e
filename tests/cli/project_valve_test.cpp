// valdoria-calc with the project data and the valve count: the options and batch keys reach
// the statement's signing table and its case; the JSON's "valve" agrees with the statement's
// closing lines, within the standard sizes and above them.
#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/read_docx.h"
#include "tests/support/run_calc.h"

namespace valdoria {
namespace {

using Json = nlohmann::json;

QStringList Air(const char* pipeDiameter) {
  return {"gas", "--medium",        "air",        "--pressure", "1.6", "--temperature",
          "50",  "--pipe-diameter", pipeDiameter, "--velocity", "20",  "--json"};
}

TEST(ValveCount, JsonAndStatementGiveTheSameValves) {
  const QTemporaryDir dir;
  struct Row {
    const char* pipeDiameter;
    Json valve;
    std::string line;  // the statement's second closing line
  };
  const Row rows[] = {
      {"100", {{"count", 1}, {"do", 50}, {"DN", 80}}, "参考选用的安全阀的公称直径：DN=80mm"},
      {"600",
       {{"outOfRange", true}, {"count", 4}, {"do", 125}, {"DN", 200}},
       "若参数无误，需设置4个喉径do=125mm（DN=200mm）的安全阀，其喉部面积之和不小于A"},
  };
  for (const Row& row : rows) {
    const QString report = dir.filePath(QStringLiteral("air-%1.docx").arg(row.pipeDiameter));
    const CalcRun run = RunCalc(Air(row.pipeDiameter) << "--report" << report);
    ASSERT_EQ(run.status, 0) << run.err;
    const Json out = Json::parse(run.out);
    EXPECT_EQ(out.at("valve"), row.valve) << row.pipeDiameter;
    // The key order old readers see: "outOfRange" first when it is there, "count" before "do".
    EXPECT_NE(
        run.out.find(row.valve.contains("outOfRange") ? "\"valve\":{\"outOfRange\":true,\"count\":"
                                                      : "\"valve\":{\"count\":1,\"do\":"),
        std::string::npos)
        << run.out;
    const Json read = test::ReadDocx(report.toStdString());
    bool found = false;
    for (const Json& paragraph : read.at("paragraphs")) found |= paragraph.at("text") == row.line;
    EXPECT_TRUE(found) << row.pipeDiameter << "\n" << read.dump();
  }
}

TEST(ProjectData, OptionsAndBatchKeysReachTheSigningTableAsTyped) {
  const QTemporaryDir dir;
  const std::string single = dir.filePath("single.docx").toStdString();
  const std::string batch = dir.filePath("batch.docx").toStdString();
  const CalcRun run = RunCalc(Air("100") << "--project"
                                         << "北区 储罐"
                                         << "--tag"
                                         << "V-1201"
                                         << "--designer"
                                         << " 张工 "
                                         << "--date"
                                         << "2026/12/22"
                                         << "--statement-number"
                                         << "JS-017"
                                         << "--revision"
                                         << " B "
                                         << "--report" << QString::fromStdString(single));
  ASSERT_EQ(run.status, 0) << run.err;
  const Json line = {{"window", "gas"},
                     {"medium", "air"},
                     {"pressure", "1.6"},
                     {"temperature", "50"},
                     {"pipe-diameter", "100"},
                     {"velocity", "20"},
                     {"project", "北区 储罐"},
                     {"tag", "V-1201"},
                     {"designer", " 张工 "},
                     {"date", "2026/12/22"},
                     {"statement-number", "JS-017"},
                     {"revision", " B "},
                     {"report", batch}};
  const CalcRun batchRun = RunCalc({"batch"}, CalcOptions().Input(line.dump() + "\n"));
  ASSERT_EQ(batchRun.status, 0) << batchRun.out << batchRun.err;
  for (const std::string& path : {single, batch}) {
    const Json read = test::ReadDocx(path);
    ASSERT_EQ(read.at("tables").size(), 1u) << path;
    const Json expected = Json::array({{"工程名称", "北区 储罐", "计算书编号", "JS-017"},
                                       {"设备名称", "", "版次", "B"},
                                       {"设备位号", "V-1201", "日期", "2026/12/22"},
                                       {"签署", "姓名", "签名", "日期"},
                                       {"设计", "张工", "", ""},
                                       {"校核", "", "", ""},
                                       {"审核", "", "", ""}});
    EXPECT_EQ(read.at("tables")[0], expected) << path;
    // The case keeps the field as typed, blanks included.
    const CalcRun verify = RunCalc({"verify", QString::fromStdString(path)});
    EXPECT_EQ(verify.status, 0) << verify.out;
  }
  // Only blanks: no table, the statement as without project data.
  const std::string blank = dir.filePath("blank.docx").toStdString();
  ASSERT_EQ(RunCalc(Air("100") << "--checker"
                               << "　 "
                               << "--report" << QString::fromStdString(blank))
                .status,
            0);
  EXPECT_TRUE(test::ReadDocx(blank).at("tables").empty());
}

}  // namespace
}  // namespace valdoria
