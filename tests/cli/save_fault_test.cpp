// Faults injected around valdoria-calc (Linux): standard output on /dev/full, closed, or a
// pipe whose reader has gone (with SIGPIPE as it comes and ignored); unreadable input; a full
// disk (a small tmpfs, else RLIMIT_FSIZE); a read-only file system; no permission; a symbolic
// link or a file at the statement's name; and SIGKILL at random moments while statements are
// being saved. Each must give a message and a non-zero status, leave nothing under the final
// name and leave what was there untouched; after the kills every statement under a final name
// is whole (python-docx reads it). Facilities a machine lacks (mounting, setpriv) skip the
// rows that need them, saying so.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace valdoria {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs a bash script with $CALC naming valdoria-calc, under a Chinese locale.
Result Bash(const std::string& script, const std::string& input = "") {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The messages in Chinese, as the windows' users read them (English under other locales);
  // for valdoria-calc alone, as bash would warn of a locale the machine lacks.
  env.insert("CALC", QStringLiteral("env LC_ALL=zh_CN.UTF-8 ") + VALDORIA_CALC);
  process.setProcessEnvironment(env);
  process.start("/bin/bash", {"-c", QString::fromStdString(script)});
  process.write(input.data(), static_cast<qint64>(input.size()));
  process.closeWriteChannel();
  EXPECT_TRUE(process.waitForFinished(120000)) << script;
  return {process.exitCode(), process.readAllStandardOutput().toStdString(),
          process.readAllStandardError().toStdString()};
}

const std::string kAir =
    "gas --medium air --pressure 1.0 --temperature 20 --pipe-diameter 50 --velocity 15";

std::string AirLine(const std::string& report = "") {
  Json line = {{"window", "gas"},     {"medium", "air"},       {"pressure", "1.0"},
               {"temperature", "20"}, {"pipe-diameter", "50"}, {"velocity", "15"}};
  if (!report.empty()) line["report"] = report;
  return line.dump();
}

std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string Quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

TEST(OutputFaults, AFailedWriteToStandardOutputIsAMessageAndStatusOne) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string cases = dir.filePath("cases.jsonl").toStdString();
  {
    QFile file(QString::fromStdString(cases));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Far more than a pipe holds, so the writer meets the closed pipe whenever it exits.
    for (int k = 0; k < 3000; ++k) file.write((AirLine() + "\n").c_str());
  }
  const std::string full = "无法写入标准输出：磁盘空间不足。";
  const std::string closed = "无法写入标准输出：标准输出已关闭。";
  const std::string broken = "无法写入标准输出：接收输出的程序已经退出（管道已断开）。";
  struct Row {
    const char* name;
    std::string script;
    std::string message;
  } rows[] = {
      {"one case to /dev/full", "$CALC " + kAir + " >/dev/full", full},
      {"--json to /dev/full", "$CALC " + kAir + " --json >/dev/full", full},
      {"a batch to /dev/full", "$CALC batch " + cases + " >/dev/full", full},
      {"--help to /dev/full", "$CALC --help >/dev/full", full},
      {"one case to a closed output", "$CALC " + kAir + " >&-", closed},
      {"a batch to a closed output", "$CALC batch " + cases + " >&-", closed},
      {"a batch into a pipe closed early",
       "$CALC batch " + cases + " | head -c 100 >/dev/null; exit ${PIPESTATUS[0]}", broken},
      {"the same with SIGPIPE ignored",
       "trap '' PIPE; $CALC batch " + cases + " | head -c 100 >/dev/null; exit ${PIPESTATUS[0]}",
       broken},
  };
  for (const Row& row : rows) {
    const Result run = Bash(row.script);
    EXPECT_EQ(run.status, 1) << row.name;
    EXPECT_EQ(run.err, "valdoria-calc: " + row.message + "\n") << row.name;
  }
}

TEST(InputFaults, InputThatCannotBeReadIsAMessageAndStatusTwo) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string folder = dir.path().toStdString();
  struct Row {
    const char* name;
    std::string script;
    std::string message;
  } rows[] = {
      {"a folder", "$CALC batch " + folder, "无法读取“" + folder + "”：这是一个文件夹。"},
      {"a missing file", "$CALC batch " + folder + "/none.jsonl",
       "无法读取“" + folder + "/none.jsonl”：文件不存在。"},
      {"a closed standard input", "$CALC batch - <&-", "无法读取标准输入：标准输入已关闭。"},
      {"a folder as standard input", "$CALC batch < " + folder,
       "无法读取标准输入：这是一个文件夹。"},
  };
  for (const Row& row : rows) {
    const Result run = Bash(row.script);
    EXPECT_EQ(run.status, 2) << row.name;
    EXPECT_EQ(run.err, "valdoria-calc: " + row.message + "\n") << row.name;
    EXPECT_EQ(run.out, "") << row.name;
  }
}

// A small tmpfs of our own, unmounted at the end; unavailable without the right to mount.
class SmallDisk {
 public:
  explicit SmallDisk(const std::string& at, const char* options) : at_(at) {
    mounted_ =
        Bash("mount -t tmpfs -o " + std::string(options) + " valdoria-test " + at + " 2>/dev/null")
            .status == 0;
  }
  ~SmallDisk() {
    if (mounted_) Bash("umount " + at_);
  }
  bool mounted() const { return mounted_; }

 private:
  std::string at_;
  bool mounted_ = false;
};

// --report on a disk that fills up: the statement's message, status 1, the JSON says so,
// and neither the final name nor a temporary is left.
TEST(SaveFaults, AFullDiskLeavesNothingAndSaysSo) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string folder = dir.filePath("disk").toStdString();
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
  const std::string target = folder + "/s.docx";
  SmallDisk disk(folder, "size=64k");
  Result run;
  std::string reason;
  if (disk.mounted()) {
    // Nearly full: the statement (a few KiB) cannot fit.
    ASSERT_EQ(Bash("head -c 62000 /dev/zero > " + folder + "/filler").status, 0);
    run = Bash("$CALC " + kAir + " --json --report " + target);
    reason = "磁盘空间不足";
  } else {
    std::cout << "[ SKIPPED  ] no tmpfs (cannot mount here): the full disk is RLIMIT_FSIZE\n";
    run = Bash("ulimit -f 1; trap '' XFSZ; exec $CALC " + kAir + " --json --report " + target);
    reason = "文件超过了系统允许的大小";
  }
  const std::string message = "无法保存计算书“" + target + "”：" + reason + "。";
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, message + "\n");
  const Json object = Json::parse(run.out);
  EXPECT_EQ(object.at("reportFailures"), Json::array({message}));
  EXPECT_EQ(object.at("Ws"), "1534.249");
  EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
  EXPECT_EQ(Entries(folder),
            disk.mounted() ? std::vector<std::string>{"filler"} : std::vector<std::string>{});
}

TEST(SaveFaults, ReadOnlyOrForbiddenFolderLeavesNothingAndSaysSo) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  {
    const std::string folder = dir.filePath("readonly").toStdString();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    SmallDisk disk(folder, "size=64k,ro");
    if (!disk.mounted()) {
      std::cout << "[ SKIPPED  ] no tmpfs (cannot mount here): read-only file system\n";
    } else {
      const Result run = Bash("$CALC " + kAir + " --report " + folder + "/s.docx");
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, "无法保存计算书“" + folder + "/s.docx”：只读文件系统。\n");
      EXPECT_EQ(Entries(folder), std::vector<std::string>{});
    }
  }
  // Root writes anywhere, so the forbidden folder is tried as another user.
  const std::string folder = dir.filePath("forbidden").toStdString();
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
  const bool asOther = Bash(
                           "[ \"$(id -u)\" = 0 ] && command -v setpriv >/dev/null && "
                           "chmod 755 " +
                           dir.path().toStdString() +
                           " && setpriv --reuid=65534 --regid=65534 --clear-groups "
                           "$CALC --version >/dev/null")
                           .status == 0;
  if (!asOther) {
    std::cout << "[ SKIPPED  ] cannot run as another user (needs root and setpriv): "
                 "a folder without write permission\n";
    return;
  }
  const Result run = Bash("setpriv --reuid=65534 --regid=65534 --clear-groups $CALC " + kAir +
                          " --report " + folder + "/s.docx");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "无法保存计算书“" + folder + "/s.docx”：没有写入权限。\n");
  EXPECT_EQ(Entries(folder), std::vector<std::string>{});
}

// A symbolic link (to a file, or dangling) or a file at the name is refused and left as it was.
TEST(SaveFaults, WhatStandsAtTheNameIsRefusedAndUntouched) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const fs::path folder = dir.path().toStdString();
  ASSERT_EQ(Bash("cd " + folder.string() +
                 " && printf 'keep me' > existing.docx && printf 'target' > target && "
                 "ln -s target link.docx && ln -s nowhere dangling.docx")
                .status,
            0);
  for (const char* name : {"existing.docx", "link.docx", "dangling.docx"}) {
    const std::string path = (folder / name).string();
    const Result run = Bash("$CALC " + kAir + " --report " + path);
    EXPECT_EQ(run.status, 1) << name;
    EXPECT_EQ(run.err, "文件“" + path + "”已存在：计算书不覆盖已有的文件，请换一个文件名。\n")
        << name;
    // The batch says the same on that line and goes on.
    const Result batch = Bash("$CALC batch", AirLine(path) + "\n" + AirLine() + "\n");
    EXPECT_EQ(batch.status, 1) << name;
    EXPECT_NE(batch.out.find("已存在"), std::string::npos) << name;
    EXPECT_NE(batch.out.find("\"line\":2,\"Ws\""), std::string::npos) << batch.out;
  }
  EXPECT_EQ(
      Bash("cd " + folder.string() +
           " && [ \"$(cat existing.docx)\" = 'keep me' ] && [ \"$(cat target)\" = target ] && "
           "[ \"$(readlink link.docx)\" = target ] && [ \"$(readlink dangling.docx)\" = "
           "nowhere ] && [ ! -e nowhere ]")
          .status,
      0);
  EXPECT_EQ(Entries(folder),
            (std::vector<std::string>{"dangling.docx", "existing.docx", "link.docx", "target"}));
}

// SIGKILL at random moments of batches that save statement after statement, .docx and PDF:
// whatever stands under a final name afterwards is a whole statement. 100 kills; a longer run
// for a release takes VALDORIA_SAVE_KILLS (300).
TEST(SaveFaults, RandomKillsLeaveOnlyWholeStatements) {
  const int wanted = qEnvironmentVariableIsSet("VALDORIA_SAVE_KILLS")
                         ? qEnvironmentVariableIntValue("VALDORIA_SAVE_KILLS")
                         : 100;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string folder = dir.filePath("statements").toStdString();
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
  const auto batchOf = [&](int round) {
    std::string input;
    for (int k = 0; k < 12; ++k) {
      input += AirLine(folder + "/r" + std::to_string(round) + "-" + std::to_string(k) +
                       (k % 3 == 2 ? ".pdf" : ".docx")) +
               "\n";
    }
    return input;
  };
  // How long a whole batch takes, so the kills fall anywhere in it.
  QElapsedTimer timer;
  timer.start();
  ASSERT_EQ(Bash("$CALC batch >/dev/null", batchOf(0)).status, 0);
  const qint64 whole = std::max<qint64>(timer.elapsed(), 20);

  int kills = 0;
  for (int round = 1; kills < wanted && round < 4 * wanted; ++round) {
    const QString input = dir.filePath("round.jsonl");
    {
      QFile file(input);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(batchOf(round).c_str());
    }
    QProcess process;
    process.setStandardInputFile(input);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(VALDORIA_CALC, {"batch"});
    ASSERT_TRUE(process.waitForStarted());
    QThread::usleep(QRandomGenerator::global()->bounded(static_cast<quint64>(whole) * 1000));
    if (process.state() == QProcess::Running) {
      process.kill();
      ++kills;
    }
    process.waitForFinished();
  }
  EXPECT_EQ(kills, wanted);

  std::vector<std::string> statements;
  std::vector<std::string> pdfs;
  int temporaries = 0;
  for (const std::string& name : Entries(folder)) {
    if (name.size() > 5 && name.substr(name.size() - 5) == ".docx") {
      statements.push_back(folder + "/" + name);
    } else if (name.size() > 4 && name.substr(name.size() - 4) == ".pdf") {
      pdfs.push_back(folder + "/" + name);
    } else {
      ++temporaries;  // a kill between creating and publishing leaves its temporary
      EXPECT_EQ(name.substr(0, 3), ".vd") << name;
    }
  }
  ASSERT_GT(statements.size(), 12u);  // the first, unkilled batch at least
  std::string script =
      "import sys, docx\n"
      "for path in sys.argv[1:]:\n"
      "    text = [p.text for p in docx.Document(path).paragraphs]\n"
      "    assert text[0] == 'Valdoria说明书', path\n"
      "    assert any('1534.249' in t for t in text), path\n"
      "print(len(sys.argv) - 1)\n";
  std::string command = VALDORIA_PYTHON3 " -c " + Quote(script);
  for (const std::string& path : statements) command += " " + Quote(path);
  const Result read = Bash(command);
  EXPECT_EQ(read.status, 0) << read.err;
  EXPECT_EQ(read.out, std::to_string(statements.size()) + "\n") << read.err;
  // Every PDF is whole: its case verifies against its own results.
  ASSERT_GT(pdfs.size(), 3u);
  std::string verify = "$CALC verify";
  for (const std::string& path : pdfs) verify += " " + Quote(path);
  const Result verified = Bash(verify);
  EXPECT_EQ(verified.status, 0) << verified.out << verified.err;
  std::cout << "[ INFO     ] " << kills << " kills; " << statements.size() << " whole .docx and "
            << pdfs.size() << " whole PDF statements, " << temporaries << " stray temporaries\n";

  // The next save in the folder removes every temporary the kills left, but one so new and
  // empty that its save may not have locked it yet; given time, that goes too.
  const auto temporariesLeft = [&] {
    std::vector<std::string> left;
    for (const std::string& name : Entries(folder)) {
      if (name.substr(0, 3) == ".vd") left.push_back(name);
    }
    return left;
  };
  ASSERT_EQ(Bash("$CALC batch >/dev/null", AirLine(folder + "/next.docx") + "\n").status, 0);
  for (const std::string& name : temporariesLeft()) {
    EXPECT_EQ(fs::file_size(fs::path(folder) / name), 0u) << name;
    fs::last_write_time(fs::path(folder) / name,
                        fs::file_time_type::clock::now() - std::chrono::minutes(1));
  }
  ASSERT_EQ(Bash("$CALC batch >/dev/null", AirLine(folder + "/after.docx") + "\n").status, 0);
  EXPECT_EQ(temporariesLeft(), std::vector<std::string>{});
}

// SIGTERM or SIGINT in the middle of a batch that writes statements: the statement in
// progress is finished, every statement written has its answer line, in order from line 1,
// and the batch ends with 128 + the signal and one message, in the locale's language, naming
// the last line answered.
TEST(StopSignals, AStoppedBatchHasAnsweredEveryStatementItWrote) {
  const struct {
    int signal;
    const char* lang;
    const char* message;  // its start
  } kStops[] = {
      {SIGTERM, "C", "the batch was stopped by signal SIGTERM: answered up to line "},
      {SIGINT, "C", "the batch was stopped by signal SIGINT: answered up to line "},
      {SIGTERM, "zh_CN.UTF-8", "批处理被信号SIGTERM停止：已答复到第"},
  };
  for (const auto& [signal, lang, message] : kStops) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.filePath("statements").toStdString();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    std::string input;
    for (int k = 0; k < 400; ++k) {
      input += AirLine(folder + "/" + std::to_string(k) + ".docx") + "\n" + AirLine() + "\n";
    }
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LC_ALL"));
    environment.remove(QStringLiteral("LC_MESSAGES"));
    environment.insert(QStringLiteral("LANG"), QString::fromLatin1(lang));
    process.setProcessEnvironment(environment);
    process.start(VALDORIA_CALC, {"batch", "--jobs", "4"});
    ASSERT_TRUE(process.waitForStarted());
    process.write(input.data(), static_cast<qint64>(input.size()));
    // Some answers first, so that the signal comes in the middle.
    QByteArray out;
    while (out.count('\n') < 20 && process.waitForReadyRead(20000)) {
      out += process.readAllStandardOutput();
    }
    ASSERT_GE(out.count('\n'), 20);
    ::kill(static_cast<pid_t>(process.processId()), signal);
    ASSERT_TRUE(process.waitForFinished(20000));
    out += process.readAllStandardOutput();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 128 + signal);
    const std::string err = process.readAllStandardError().toStdString();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.rfind(std::string("valdoria-calc: ") + message, 0), 0u) << lang << ": " << err;

    std::size_t answers = 0;
    std::size_t statements = 0;
    for (const QByteArray& line : out.split('\n')) {
      if (line.isEmpty()) continue;
      const Json answer = Json::parse(line.toStdString());
      EXPECT_EQ(answer.at("line"), answers + 1);
      EXPECT_EQ(answer.at("Ws"), "1534.249");
      ++answers;
      if (answers % 2 == 1) ++statements;
    }
    EXPECT_LT(answers, 800u) << "the batch ended before the signal";
    const std::string last = std::to_string(answers);
    EXPECT_NE(err.find(std::string(message) + last + (std::string(lang) == "C" ? ";" : "行")),
              std::string::npos)
        << err;
    EXPECT_EQ(Entries(folder).size(), statements) << "answer lines: " << answers;
  }
}

}  // namespace
}  // namespace valdoria
