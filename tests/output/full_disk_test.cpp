// Every file written whole, onto a disk that is full: the write fails with a
// message, the earlier file of the name stays byte for byte, and no temporary
// file is left beside it.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "output/hardcopy.h"
#include "output/image_files.h"
#include "output/output_fixture.h"
#include "output/save_recording.h"
#include "platform/dos_file.h"
#include "platform/platform.h"

namespace velka {
namespace {

constexpr int32_t kBlock = 512;

class FullDisk : public testing::OutputTest {
 protected:
  void SetUp() override {
    OutputTest::SetUp();
    disk_ = folder_ / "disk";
    std::filesystem::create_directory(disk_);
    if (mount("tmpfs", disk_.c_str(), "tmpfs", 0, "size=64k") != 0) {
      GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno) << "); needs root";
    }
    mounted_ = true;
    Pc().dos.MapDrive('D', disk_);
  }
  void TearDown() override {
    DosCloseAll();
    if (mounted_) umount2(disk_.c_str(), MNT_DETACH);
    OutputTest::TearDown();
  }
  // Takes what is left of the disk, to the last byte a file can get.
  void Fill() {
    std::FILE* filler = std::fopen((disk_ + "/filler").c_str(), "wb");
    ASSERT_NE(filler, nullptr);
    std::setvbuf(filler, nullptr, _IONBF, 0);
    const std::string block(4096, 'x');
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
    }
    while (std::fwrite("x", 1, 1, filler) == 1) {
    }
    std::fclose(filler);
  }
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(disk_)) names.insert(entry.path().filename());
    return names;
  }

  std::string disk_;
  bool mounted_ = false;
};

TEST_F(FullDisk, NoWholeFileWriterDestroysTheEarlierFile) {
  // The recording to save lies on the other disk: 100 blocks after its header.
  folder_.Write("BUFFER.DAP", std::string(256, 'H') + std::string(100 * kBlock, 'S'));
  const int32_t after_end = 256 + 100 * kBlock + 1;
  Pc().printer.SetTarget(disk_ + "/LPT1.PRN");
  PaintPattern();
  struct Case {
    const char* what;
    std::vector<std::string> files;  // the earlier files the write would replace
    std::function<bool()> write;     // true when the write said it failed
  };
  const std::vector<Case> cases = {
      {"BMP picture", {"PIC.BMP"},
       [] {
         std::string error;
         return WriteScreenBmp("D:\\PIC.BMP", &error) == -1 && !error.empty();
       }},
      {"plane files", {"SHOT.vg1", "SHOT.vg2", "SHOT.vg3", "SHOT.vg4"},
       [] { return SavePlanes("D:\\SHOT", 0, 479, 15) == -1 && RowText(30).find("SHOT") != std::string::npos; }},
      {"SAVE", {"OLD.M32"},
       [after_end] {
         std::string message;
         return SaveRecording("C:\\BUFFER.DAP", 32000, after_end, kBlock, "D:\\OLD.M32", &message) == -1 &&
                message.find("OLD.M32") != std::string::npos;
       }},
      {"SAVEWAV", {"OLD.WAV"},
       [after_end] {
         std::string message;
         return SaveRecording("C:\\BUFFER.DAP", 32000, after_end, kBlock, "D:\\OLD.WAV", &message) == -1 &&
                message.find("OLD.WAV") != std::string::npos;
       }},
      {"hardcopy", {"LPT1.PRN"},
       [] { return !PrintDosScreen() && RowText(30).find("cannot write printer file") != std::string::npos; }},
  };
  for (const Case& c : cases)
    for (const std::string& file : c.files) folder_.Write("disk/" + file, std::string("earlier ") + file);
  Fill();
  const std::set<std::string> before = Entries();
  for (const Case& c : cases) {
    EXPECT_TRUE(c.write()) << c.what << ": " << RowText(30);
    for (const std::string& file : c.files)
      EXPECT_EQ(folder_.Read("disk/" + file), std::string("earlier ") + file) << c.what;
    EXPECT_EQ(Entries(), before) << c.what << ": no temporary file stays behind";
  }
}

// A write onto the full disk says so, naming the file by its DOS name.
TEST_F(FullDisk, TheMessageSaysTheDiskIsFull) {
  folder_.Write("BUFFER.DAP", std::string(256, 'H') + std::string(100 * kBlock, 'S'));
  const int32_t after_end = 256 + 100 * kBlock + 1;
  PaintPattern();
  Fill();
  struct Case {
    const char* what;
    std::function<std::string()> message;  // what the writer said
    const char* expected;
  };
  const Case cases[] = {
      {"SAVE",
       [after_end] {
         std::string message;
         SaveRecording("C:\\BUFFER.DAP", 32000, after_end, kBlock, "D:\\NEW.M32", &message);
         return message;
       },
       "Cannot write D:\\NEW.M32: disk full"},
      {"SAVEWAV",
       [after_end] {
         std::string message;
         SaveRecording("C:\\BUFFER.DAP", 32000, after_end, kBlock, "D:\\NEW.WAV", &message);
         return message;
       },
       "Cannot write D:\\NEW.WAV: disk full"},
      {"BMP picture",
       [] {
         std::string error;
         WriteScreenBmp("D:\\PIC.BMP", &error);
         return error;
       },
       "cannot write D:\\PIC.BMP: disk full"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.message(), c.expected) << c.what;
}

}  // namespace
}  // namespace velka
