#include "platform/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/temp_folder.h"

namespace velka {
namespace {

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

size_t EntriesIn(const std::filesystem::path& folder) {
  size_t n = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

TEST(WholeFileWriter, CommitReplacesTheTargetAndLeavesNoTemporary) {
  test::TempFolder dir;
  const auto target = std::filesystem::path(dir.path()) / "picture.png";
  std::ofstream(target) << "old";
  WholeFileWriter w;
  ASSERT_TRUE(w.Open(target.string()));
  EXPECT_EQ(ReadAll(target), "old");  // untouched until the commit
  ASSERT_TRUE(w.Write(std::string("new bytes")));
  ASSERT_TRUE(w.Commit()) << w.Error();
  EXPECT_EQ(ReadAll(target), "new bytes");
  EXPECT_EQ(EntriesIn(std::filesystem::path(dir.path())), 1u);
}

TEST(WholeFileWriter, AbandonOrDestructionKeepsTheOldFile) {
  test::TempFolder dir;
  const auto target = std::filesystem::path(dir.path()) / "a.csv";
  std::ofstream(target) << "kept";
  {
    WholeFileWriter w;
    ASSERT_TRUE(w.Open(target.string()));
    w.Write(std::string("half"));
  }
  EXPECT_EQ(ReadAll(target), "kept");
  EXPECT_EQ(EntriesIn(std::filesystem::path(dir.path())), 1u);
}

TEST(WholeFileWriter, AFolderThatCannotBeWrittenIsReportedAndNothingChanges) {
  test::TempFolder dir;
  WholeFileWriter w;
  EXPECT_FALSE(w.Open((std::filesystem::path(dir.path()) / "missing" / "x.png").string()));
  EXPECT_NE(w.Error().find("x.png"), std::string::npos);
  EXPECT_FALSE(w.Commit());
}

TEST(WholeFileWriter, RenameOntoAFolderFailsAndRemovesTheTemporary) {
  test::TempFolder dir;
  const auto target = std::filesystem::path(dir.path()) / "taken";
  std::filesystem::create_directory(target);
  std::ofstream(target / "inside") << "x";
  WholeFileWriter w;
  ASSERT_TRUE(w.Open(target.string()));
  w.Write(std::string("data"));
  EXPECT_FALSE(w.Commit());
  EXPECT_TRUE(std::filesystem::is_directory(target));
  EXPECT_EQ(EntriesIn(std::filesystem::path(dir.path())), 1u);
}

}  // namespace
}  // namespace velka

namespace velka {
namespace {

TEST(WholeFileWriter, ALinkIsFollowedAndStaysALink) {
  test::TempFolder dir;
  const auto real = std::filesystem::path(dir.path()) / "real.png";
  const auto link = std::filesystem::path(dir.path()) / "link.png";
  std::ofstream(real) << "old";
  std::filesystem::create_symlink("real.png", link);
  WholeFileWriter w;
  ASSERT_TRUE(w.Open(link.string()));
  w.Write(std::string("new"));
  ASSERT_TRUE(w.Commit()) << w.Error();
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadAll(real), "new");
  EXPECT_EQ(EntriesIn(std::filesystem::path(dir.path())), 2u);
}

TEST(WholeFileWriter, ADeviceIsWrittenInPlaceAndStaysADevice) {
  test::TempFolder dir;
  const auto link = std::filesystem::path(dir.path()) / "null.png";
  std::filesystem::create_symlink("/dev/null", link);
  WholeFileWriter w;
  ASSERT_TRUE(w.Open(link.string())) << w.Error();
  w.Write(std::string("bytes"));
  ASSERT_TRUE(w.Commit()) << w.Error();
  struct stat info;
  ASSERT_EQ(stat("/dev/null", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
  EXPECT_EQ(EntriesIn(std::filesystem::path(dir.path())), 1u);
}

TEST(WholeFileWriter, AFifoWithoutAReaderIsRefusedAtOnce) {
  test::TempFolder dir;
  const auto fifo = std::filesystem::path(dir.path()) / "pipe.png";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  WholeFileWriter w;
  EXPECT_FALSE(w.Open(fifo.string()));
  EXPECT_NE(w.Error().find("pipe.png"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

}  // namespace
}  // namespace velka
