/*
 * Checks that reading a path the user gives accepts regular files up to a byte limit, directly or
 * through a link, and refuses other kinds of object with a message. Each table entry puts one kind
 * of object at the same path in a fresh temporary folder; one shared body then runs the read and
 * the separate check on it and compares status, message and text. Two more tests cover binary
 * content and the default limit.
 */
#include "platform/user_file.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/temp_folder.h"

namespace velka {
namespace {

struct Case {
  const char* name;
  // Leaves the object to be read at path; Missing creates nothing. An ASSERT that fails in here
  // returns from this function only, so the test body still goes on to its checks.
  std::function<void(const test::TempFolder&, const std::string& path)> make;
  int status;
  const char* message;  // after "the file "; "" for none
};

// GoogleTest finds this by argument type, so it must stay in the namespace of Case.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class ReadUserFileCases : public ::testing::TestWithParam<Case> {};

TEST_P(ReadUserFileCases, RegularFilesOnlyUpToTheLimit) {
  const Case& c = GetParam();
  test::TempFolder folder;
  const std::string path = folder / "the file";
  c.make(folder, path);
  // Both start filled, so the comparisons with an empty string hold only if the read clears them
  // itself.
  std::string text = "left over", message = "left over";
  EXPECT_EQ(ReadUserFile(path, &text, &message, "the file", 64), c.status);
  EXPECT_EQ(message, *c.message ? std::string("the file ") + c.message : std::string());
  if (c.status != kUserFileRead) {
    EXPECT_EQ(text, "");
  }
  std::string checked;
  // The check alone agrees, bar the size, which it does not read.
  if (std::string(c.name) != "OneOverTheLimit") {
    EXPECT_EQ(CheckUserFile(path, &checked, "the file"), c.status);
    EXPECT_EQ(checked, message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadUserFileCases,
    ::testing::Values(
        Case{"Missing", [](const test::TempFolder&, const std::string&) {}, kUserFileMissing, ""},
        Case{"Folder", [](const test::TempFolder&, const std::string& p) { std::filesystem::create_directory(p); },
             kUserFileRefused, "is a folder, not a file: not read"},
        Case{"Fifo", [](const test::TempFolder&, const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
             kUserFileRefused, "is a FIFO (named pipe), not a file: not read"},
        Case{"LinkToDevZero", [](const test::TempFolder&, const std::string& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); },
             kUserFileRefused, "is a device, not a file: not read"},
        Case{"BrokenLink", [](const test::TempFolder&, const std::string& p) { ASSERT_EQ(symlink("nowhere", p.c_str()), 0); },
             kUserFileRefused, "is a broken link: not read"},
        Case{"Socket",
             [](const test::TempFolder&, const std::string& p) {
               const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
               sockaddr_un address{};
               address.sun_family = AF_UNIX;
               // Strictly less, as strcpy also writes the terminating zero.
               ASSERT_LT(p.size(), sizeof address.sun_path);
               std::strcpy(address.sun_path, p.c_str());
               ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
               // Closing the descriptor does not remove the name bind created, so the path still
               // shows a socket.
               close(fd);
             },
             kUserFileRefused, "is a socket, not a file: not read"},
        Case{"AtTheLimit", [](const test::TempFolder& f, const std::string&) { f.Write("the file", std::string(64, 'x')); },
             kUserFileRead, ""},
        Case{"OneOverTheLimit", [](const test::TempFolder& f, const std::string&) { f.Write("the file", std::string(65, 'x')); },
             kUserFileRefused, "is larger than 64 bytes: not read"},
        Case{"LinkToAFile",
             [](const test::TempFolder& f, const std::string& p) {
               f.Write("real", "abc");
               // A relative target is looked up from the link's own folder, so the working
               // directory does not matter.
               ASSERT_EQ(symlink("real", p.c_str()), 0);
             },
             kUserFileRead, ""}));

TEST(ReadUserFile, GivesTheWholeText) {
  test::TempFolder folder;
  // The length is given because the constructor would otherwise stop at the zero byte and keep
  // only the A.
  std::string bytes("A\0B\r\n", 5);
  folder.Write("x.MY2", bytes);
  std::string text, message;
  ASSERT_EQ(ReadUserFile(folder / "x.MY2", &text, &message), kUserFileRead);
  EXPECT_EQ(text, bytes);
  EXPECT_EQ(message, "");
}

TEST(ReadUserFile, TheDefaultLimitIsOneMegabyte) {
  test::TempFolder folder;
  // One byte over the limit, the smallest size that must be refused.
  folder.Write("big", std::string(kUserFileLimit + 1, ' '));
  std::string text, message;
  EXPECT_EQ(ReadUserFile(folder / "big", &text, &message, "BIG"), kUserFileRefused);
  EXPECT_EQ(message, "BIG is larger than 1 MB: not read");
}

}  // namespace
}  // namespace velka
