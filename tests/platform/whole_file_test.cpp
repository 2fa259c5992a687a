/*
 * Writes real files in a temporary folder through WholeFileWriter and looks at what the folder
 * holds afterwards. The order under test is Open, Write, Commit: a regular target keeps its
 * earlier content until Commit succeeds. ReadAll gives a file's content and EntriesIn counts the
 * names in the folder, so a temporary left behind shows as one entry too many. Links, devices,
 * FIFOs and folders as targets, a writer killed halfway and names left by an ended process have
 * cases of their own.
 */
#include "platform/whole_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/temp_folder.h"

namespace velka {
namespace {

// A file that cannot be opened gives an empty string, so a comparison with expected text fails for
// a missing file too.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Counts hidden names as well, since the iterator leaves out only "." and "..", and does not go
// down into subfolders.
size_t EntriesIn(const std::filesystem::path& folder) {
  size_t n = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

TEST(WholeFileWriter, CommitReplacesTheTargetAndLeavesNoTemporary) {
  test::TempFolder dir;
  const auto target = std::filesystem::path(dir.path()) / "picture.png";
  // The stream is a temporary object, closed at the end of this statement, so the old content is
  // on file before the writer opens the target.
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
    // The block ends the writer's life without a Commit; the checks must stand after it, when the
    // destructor has run.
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
  // Commit has to fail as well after a failed Open, for a caller that looks only at the last
  // result.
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
  // Open accepts the folder's name, and the failure comes only here, because a rename does not put
  // a file in place of a directory.
  EXPECT_FALSE(w.Commit());
  EXPECT_TRUE(std::filesystem::is_directory(target));
  // The one entry is the folder itself; the file inside it is not counted.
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
  // The link's text is relative and resolves against the link's own folder, not the working
  // directory of the test.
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
  // A rename over the device, possible for a privileged user, would have left a regular file here.
  EXPECT_TRUE(S_ISCHR(info.st_mode));
  EXPECT_EQ(EntriesIn(std::filesystem::path(dir.path())), 1u);
}

TEST(WholeFileWriter, AFifoWithoutAReaderIsRefusedAtOnce) {
  test::TempFolder dir;
  const auto fifo = std::filesystem::path(dir.path()) / "pipe.png";
  // A blocking open for writing waits on a FIFO until a reader comes, so an Open that did this
  // would hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  WholeFileWriter w;
  EXPECT_FALSE(w.Open(fifo.string()));
  EXPECT_NE(w.Error().find("pipe.png"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

}  // namespace
}  // namespace velka

namespace velka {
namespace {

// A writer killed (SIGKILL) in the middle of its file leaves nothing behind:
// the earlier file as it was, or no file where there was none.
TEST(WholeFileWriter, AKillInTheMiddleOfTheWriteLeavesNoTemporaryFile) {
  for (const bool earlier : {true, false}) {
    test::TempFolder dir;
    const int probe = open(dir.path().c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (probe < 0) GTEST_SKIP() << "this file system makes no unnamed files (O_TMPFILE)";
    close(probe);
    const auto target = std::filesystem::path(dir.path()) / "big.png";
    if (earlier) std::ofstream(target) << "earlier";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      WholeFileWriter w;
      // _exit ends the child without running exit handlers or flushing the stdio buffers it copied
      // from the test program.
      if (!w.Open(target.string())) _exit(1);
      const std::string block(1 << 16, 'x');
      // The loop has no end of its own: once it has signalled, the child goes on writing until the
      // parent kills it.
      for (long i = 0;; ++i) {
        w.Write(block);
        // By now 17 blocks of 65536 bytes, 1114112 in all, are written; the flush hands them to
        // the system before the parent is told.
        if (i == 16) {
          std::fflush(w.Stream());
          if (write(ready[1], "w", 1) != 1) _exit(1);
        }
      }
    }
    // With the parent's copy of the write end closed, a child that exits early makes the read
    // return 0 instead of waiting for ever.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the child began to write";
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    // The folder is counted only after the child is reaped, when its descriptors are closed and an
    // unnamed file has gone with them.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(EntriesIn(std::filesystem::path(dir.path())), earlier ? 1u : 0u) << "earlier file: " << earlier;
    if (earlier) {
      EXPECT_EQ(ReadAll(target), "earlier");
    }
  }
}

// Hidden names are what a writer uses only where the file system has no
// unnamed files; one left by a process that is gone is removed by the next
// writer in the folder, one of a live process is not.
TEST(WholeFileWriter, HiddenNamesOfWritersThatAreGoneAreRemoved) {
  test::TempFolder dir;
  const pid_t gone = fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) _exit(0);
  // Until it is reaped, an ended child is a zombie that still holds its pid, and the pid would not
  // yet count as gone.
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  const std::string dead = ".velka-" + std::to_string(gone) + "-Ab12Cd";
  const std::string live = ".velka-" + std::to_string(getpid()) + "-Ef34Gh";
  // The last two must stay: one shares the prefix but carries no pid, the other is an ordinary
  // file.
  for (const std::string& name : {dead, live, std::string(".velka-notes"), std::string("other.png")})
    std::ofstream(std::filesystem::path(dir.path()) / name) << "x";
  WholeFileWriter w;
  ASSERT_TRUE(w.Open((std::filesystem::path(dir.path()) / "new.png").string()));
  w.Write(std::string("new"));
  ASSERT_TRUE(w.Commit()) << w.Error();
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir.path()) / dead));
  for (const std::string& name : {live, std::string(".velka-notes"), std::string("other.png"), std::string("new.png")})
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir.path()) / name)) << name;
}

}  // namespace
}  // namespace velka
