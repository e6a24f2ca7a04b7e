// Reading the batch's input: what is pending goes out before a read that would wait, and only
// then, so that a pipe a fast writer keeps full is read straight on while a peer that waits
// for each answer gets it.
#include "cli/batch/stream_io.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace valdoria::cli {
namespace {

// Hands out its pieces in turn, each as one read, an empty piece as the end of the input;
// before each read Ready() says what the piece says. Every read is written to `events`.
class ScriptedSource final : public ByteSource {
 public:
  struct Piece {
    bool ready;
    std::string bytes;
  };
  ScriptedSource(std::vector<Piece> pieces, bool regular, std::string& events)
      : pieces_(std::move(pieces)), regular_(regular), events_(events) {}

  std::size_t Read(char* buffer, std::size_t size) override {
    EXPECT_LT(next_, pieces_.size()) << "read on after the end";
    if (next_ == pieces_.size()) return 0;
    const std::string& bytes = pieces_[next_++].bytes;
    events_ += bytes.empty() ? "end " : "read ";
    EXPECT_LE(bytes.size(), size);
    std::memcpy(buffer, bytes.data(), bytes.size());
    return bytes.size();
  }
  bool regularFile() const override { return regular_; }
  bool Ready() override { return next_ < pieces_.size() && pieces_[next_].ready; }

 private:
  std::vector<Piece> pieces_;
  std::size_t next_ = 0;
  bool regular_;
  std::string& events_;
};

TEST(LineReader, WaitsHookOnlyBeforeAReadThatWouldWait) {
  struct Row {
    const char* name;
    bool regular;
    std::vector<ScriptedSource::Piece> pieces;
    const char* events;  // reads, waits and the lines handed out, in order
  };
  const Row rows[] = {
      {"a regular file never waits for anyone",
       true,
       {{false, "a\nb\n"}, {false, "c\n"}, {false, ""}},
       "read line:a line:b read line:c end "},
      {"a pipe that is always ready is read like a file",
       false,
       {{true, "a\nb"}, {true, "\nc\n"}, {true, ""}},
       "read line:a read line:b line:c end "},
      {"a peer that waits for each answer: the hook before every read",
       false,
       {{false, "a\n"}, {false, "b\n"}, {false, ""}},
       "wait read line:a wait read line:b wait end "},
      {"a pipe that runs dry now and then",
       false,
       {{true, "a\n"}, {false, "b\nc"}, {true, "\n"}, {false, ""}},
       "read line:a wait read line:b read line:c wait end "},
      {"the end of a pipe is known without waiting",
       false,
       {{true, "a"}, {true, ""}},
       "read end line:a "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string events;
    ScriptedSource source(row.pieces, row.regular, events);
    LineReader reader(source, 100);
    reader.OnWait([&] { events += "wait "; });
    std::string_view line;
    while (reader.Next(line) == LineReader::Kind::kLine) {
      events += "line:" + std::string(line) + " ";
    }
    EXPECT_EQ(events, row.events);
  }
}

#ifndef _WIN32
// A real pipe opened by name: ready with data in it and once its writer has gone, not while
// it is empty and open.
TEST(DescriptorSource, APipeIsReadyWithDataOrAtItsEndOnly) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  DescriptorSource source("/dev/fd/" + std::to_string(ends[0]));
  ::close(ends[0]);
  EXPECT_FALSE(source.Ready()) << "empty, writer open";
  ASSERT_EQ(::write(ends[1], "x\n", 2), 2);
  EXPECT_TRUE(source.Ready()) << "data in it";
  char buffer[8];
  EXPECT_EQ(source.Read(buffer, sizeof buffer), 2u);
  EXPECT_FALSE(source.Ready()) << "emptied, writer open";
  ::close(ends[1]);
  EXPECT_TRUE(source.Ready()) << "writer gone";
  EXPECT_EQ(source.Read(buffer, sizeof buffer), 0u);
}
#endif

}  // namespace
}  // namespace valdoria::cli
