/*
 * Checks how Dos turns DOS names into host paths and what its file calls then do with them. A name
 * is split into drive and steps, taken from that drive's current directory unless it is rooted,
 * and matched without case against what is on disk. HostPath shows the outcome as text, while
 * Open, Exists, List, Delete and Rename act on it. The tests prepare files through TempFolder
 * under their host spelling and compare with that, so they rely on a file system that tells upper
 * from lower case.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "platform/dos.h"
#include "platform/dos_wildcard.h"
#include "platform/platform.h"
#include "platform/temp_folder.h"

namespace velka {
namespace {

// Uses a Dos object of its own instead of Pc().dos, so drives and current directories set in one
// test do not reach another.
class DosPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder.path().empty());
    dos.MapDrive('C', folder.path());
  }
  // The expected host path of a file on C:, in its exact on-disk spelling.
  std::string Host(const std::string& relative) const { return folder / relative; }
  test::TempFolder folder;
  Dos dos;
};

TEST_F(DosPaths, ExistingNamesAreFoundWhateverTheirCase) {
  folder.Write("Data/Song.DAP", "samples");
  struct Case { const char* dos_path; };
  // "C:DATA" without a backslash starts from the current directory of C:, which is still the root
  // here. Doubled separators and "." steps add nothing to the path.
  const Case cases[] = {{"C:\\DATA\\SONG.DAP"}, {"c:\\data\\song.dap"}, {"data/song.dap"},
                        {"\\Data\\Song.DAP"},   {"C:/DATA/SONG.dap"},   {"C:DATA\\SONG.DAP"},
                        {"C:\\DATA\\\\SONG.DAP"}, {".\\DATA\\.\\SONG.DAP"}};
  for (const Case& c : cases) {
    EXPECT_EQ(dos.HostPath(c.dos_path), Host("Data/Song.DAP")) << c.dos_path;
    EXPECT_TRUE(dos.Exists(c.dos_path)) << c.dos_path;
  }
  std::FILE* file = dos.Open("c:\\DATA\\song.dap", OpenMode::kRead);
  ASSERT_NE(file, nullptr);
  // Zero-filled and one byte longer than the text, so the 7 bytes read end in a terminator.
  char text[8] = {};
  EXPECT_EQ(std::fread(text, 1, 7, file), 7u);
  EXPECT_STREQ(text, "samples");
  std::fclose(file);
  EXPECT_EQ(dos.FileLength("DATA\\SONG.DAP"), 7);
}

// A name that starts with "/" or "~/" is a host file, not a name on C:;
// commands upper-case what is typed, so its folders match without case too.
TEST_F(DosPaths, SlashAndTildeNamesAreHostPaths) {
  // Not mapped to any drive, so a match here can't have come through C:.
  test::TempFolder elsewhere;
  elsewhere.Write("Rec/Take One.ogg", "sound");
  // The whole path is upper-cased, including the folders above the temporary one, so matching
  // without case has to work from the root down.
  const std::string upper = [&] {
    std::string text = elsewhere.path() + "/REC/TAKE ONE.OGG";
    for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
  }();
  const char* home = std::getenv("HOME");
  // Copied before setenv, which may invalidate the pointer that getenv returned.
  const std::string old_home = home != nullptr ? home : "";
  setenv("HOME", elsewhere.path().c_str(), 1);
  struct Case {
    std::string name;
    std::string host;
  } cases[] = {
      {elsewhere.path() + "/Rec/Take One.ogg", elsewhere / "Rec/Take One.ogg"},
      {upper, elsewhere / "Rec/Take One.ogg"},
      {elsewhere.path() + "/Rec/../Rec/./Take One.ogg", elsewhere / "Rec/Take One.ogg"},
      {"~/rec/take one.ogg", elsewhere / "Rec/Take One.ogg"},
      {"~/REC/NEW.WAV", elsewhere / "Rec/NEW.WAV"},  // a new file, spelled as given
  };
  for (const Case& c : cases) EXPECT_EQ(dos.HostPath(c.name), c.host) << c.name;
  EXPECT_TRUE(dos.Exists("~/REC/TAKE ONE.OGG"));
  // Nothing was resolved or created below C: on the way.
  EXPECT_FALSE(folder.Has("Rec"));
  EXPECT_TRUE(IsHostPathName("/x") && IsHostPathName("~/x"));
  // A tilde needs the slash right after it, and a slash further on, as in "C:/X" or "X/Y", leaves
  // the name a DOS one.
  EXPECT_FALSE(IsHostPathName("C:/X") || IsHostPathName("~X") || IsHostPathName("X/Y") || IsHostPathName(""));
  if (home != nullptr) {
    setenv("HOME", old_home.c_str(), 1);
  } else {
    unsetenv("HOME");
  }
}

TEST_F(DosPaths, BackslashPathAndLowerCaseRelativePathMeetTheSameFile) {
  folder.Write("DATA/X.DAP", "1234");
  EXPECT_EQ(dos.HostPath("C:\\DATA\\X.DAP"), dos.HostPath("data/x.dap"));
  EXPECT_EQ(dos.HostPath("data/x.dap"), Host("DATA/X.DAP"));
}

TEST_F(DosPaths, NewNamesAreCreatedAsSpelledInsideExistingFolders) {
  // The folder exists as "Data" while the name says "DATA": the existing folder keeps its spelling
  // and only the new last part is taken as typed. Otherwise a second folder would appear beside
  // it.
  std::filesystem::create_directory(Host("Data"));
  std::FILE* file = dos.Open("C:\\DATA\\NewFile.Dap", OpenMode::kWrite);
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_TRUE(folder.Has("Data/NewFile.Dap"));
  EXPECT_FALSE(folder.Has("DATA"));
  // A missing folder still gives a path, spelled as typed; the empty result is kept for names that
  // can't be resolved, such as those on an unmapped drive.
  EXPECT_EQ(dos.HostPath("C:\\NOFOLDER\\A.DAP"), Host("NOFOLDER/A.DAP"));
}

TEST_F(DosPaths, ExactSpellingWinsOverAnotherCase) {
  folder.Write("track.dat", "lower");
  folder.Write("TRACK.DAT", "upper");
  EXPECT_EQ(dos.HostPath("TRACK.DAT"), Host("TRACK.DAT"));
  EXPECT_EQ(dos.HostPath("track.dat"), Host("track.dat"));
  // Neither file matches exactly, so the order decides: 'T' (0x54) sorts before 't' (0x74).
  EXPECT_EQ(dos.HostPath("Track.Dat"), Host("TRACK.DAT"));  // the first in byte order
}

TEST_F(DosPaths, DotDotStopsAtTheDriveRoot) {
  folder.Write("DATA/SUB/F.DAP");
  struct Case { const char* dos_path; const char* host; };
  // A ".." at the root is dropped. In the third case the first ".." undoes DATA, the next two do
  // nothing, and DATA\SUB\F.DAP then starts from the root again.
  const Case cases[] = {{"C:\\..\\..\\etc\\passwd", "etc/passwd"},
                        {"..\\X.DAP", "X.DAP"},
                        {"C:\\DATA\\..\\..\\..\\DATA\\SUB\\F.DAP", "DATA/SUB/F.DAP"},
                        {"data\\sub\\..\\..\\..\\y", "y"}};
  for (const Case& c : cases) EXPECT_EQ(dos.HostPath(c.dos_path), Host(c.host)) << c.dos_path;
  ASSERT_TRUE(dos.ChangeDirectory("DATA\\SUB"));
  // Two of the four steps climb out of DATA\SUB and the other two are dropped at the root.
  EXPECT_EQ(dos.HostPath("..\\..\\..\\..\\Z"), Host("Z"));
  EXPECT_EQ(dos.HostPath("F.DAP"), Host("DATA/SUB/F.DAP"));
}

TEST_F(DosPaths, AnUnmappedDriveBehavesAsMissing) {
  // The same file name exists on C:, so a call that fell back to the current drive would find it
  // and fail the checks below.
  folder.Write("X.DAP");
  EXPECT_FALSE(dos.DriveMapped('E'));
  EXPECT_EQ(dos.HostPath("E:\\X.DAP"), "");
  EXPECT_FALSE(dos.Exists("E:\\X.DAP"));
  EXPECT_EQ(dos.FileLength("E:X.DAP"), -1);
  // Modes that may create a file must fail as well when there is no folder to create it in.
  EXPECT_EQ(dos.Open("E:\\X.DAP", OpenMode::kWrite), nullptr);
  EXPECT_EQ(dos.Open("E:\\X.DAP", OpenMode::kReadWrite), nullptr);
  EXPECT_TRUE(dos.List("E:\\*.*").empty());
  EXPECT_EQ(dos.FreeSpace('E'), -1);
  EXPECT_FALSE(dos.ChangeDirectory("E:\\"));
  EXPECT_FALSE(dos.ChangeDrive('E'));
  EXPECT_FALSE(dos.Delete("E:\\X.DAP"));
  EXPECT_EQ(dos.HostPath("1:\\X.DAP"), "");  // not a drive letter
  EXPECT_TRUE(folder.Has("X.DAP"));
}

TEST_F(DosPaths, OtherDrivesMapToTheirOwnFolders) {
  test::TempFolder other;
  other.Write("Rec/B.DAP");
  // Drive letters are taken in either case.
  dos.MapDrive('d', other.path());
  EXPECT_TRUE(dos.DriveMapped('D'));
  EXPECT_EQ(dos.HostPath("D:\\REC\\B.DAP"), other / "Rec/B.DAP");
  // Each drive has its own current directory, and this sets the one of D: while C: stays the
  // current drive.
  ASSERT_TRUE(dos.ChangeDirectory("D:\\REC"));
  EXPECT_EQ(dos.CurrentDrive(), 'C');  // CHDIR does not change the drive
  EXPECT_EQ(dos.CurrentDirectory('D'), "D:\\Rec");
  // With no backslash after the colon the name is relative to D:\Rec, not to the root of D:.
  EXPECT_EQ(dos.HostPath("D:B.DAP"), other / "Rec/B.DAP");
  ASSERT_TRUE(dos.ChangeDrive('d'));
  EXPECT_EQ(dos.CurrentDirectory(), "D:\\Rec");
  EXPECT_EQ(dos.HostPath("B.DAP"), other / "Rec/B.DAP");
  // An empty folder removes the mapping.
  dos.MapDrive('D', "");
  EXPECT_FALSE(dos.DriveMapped('D'));
}

TEST_F(DosPaths, CurrentDirectoryIsReportedInDosFormAsFoundOnDisk) {
  std::filesystem::create_directories(Host("Music/Birds"));
  EXPECT_EQ(dos.CurrentDirectory(), "C:\\");
  ASSERT_TRUE(dos.ChangeDirectory("MUSIC"));
  EXPECT_EQ(dos.CurrentDirectory(), "C:\\Music");
  ASSERT_TRUE(dos.ChangeDirectory("birds"));
  EXPECT_EQ(dos.CurrentDirectory(), "C:\\Music\\Birds");
  EXPECT_FALSE(dos.ChangeDirectory("NOWHERE"));
  // A failed change leaves the current directory as it was.
  EXPECT_EQ(dos.CurrentDirectory(), "C:\\Music\\Birds");
  ASSERT_TRUE(dos.ChangeDirectory(".."));
  EXPECT_EQ(dos.CurrentDirectory(), "C:\\Music");
  ASSERT_TRUE(dos.ChangeDirectory("\\"));
  EXPECT_EQ(dos.CurrentDirectory(), "C:\\");
  folder.Write("PLAIN.TXT");
  EXPECT_FALSE(dos.ChangeDirectory("PLAIN.TXT"));
}

TEST_F(DosPaths, ResetMapsCToTheCurrentFolderOnly) {
  dos.MapDrive('D', folder.path());
  dos.Reset();
  // The root comes back without a trailing slash, so it equals current_path() as it stands.
  EXPECT_EQ(dos.HostPath("C:\\"), std::filesystem::current_path().string());
  EXPECT_FALSE(dos.DriveMapped('D'));
  EXPECT_EQ(dos.ProgramDirectory(), "C:\\");
}

TEST_F(DosPaths, ARelativeDriveFolderIsTakenFromTheCurrentFolder) {
  // The folder is made absolute and loses its trailing slash. Mapping does not need it to exist.
  dos.MapDrive('F', "some/where/");
  EXPECT_EQ(dos.HostPath("F:\\A"), std::filesystem::current_path().string() + "/some/where/A");
}

TEST_F(DosPaths, OpenModesCreateTruncateKeepAndAppend) {
  folder.Write("A.DAP", "abcdef");
  // kReadWrite keeps the contents and starts at the beginning, so the 'X' written at offset 2
  // replaces just the 'c'.
  std::FILE* file = dos.Open("a.dap", OpenMode::kReadWrite);
  ASSERT_NE(file, nullptr);
  std::fseek(file, 2, SEEK_SET);
  std::fputc('X', file);
  std::fclose(file);
  EXPECT_EQ(folder.Read("A.DAP"), "abXdef");

  file = dos.Open("a.dap", OpenMode::kAppend);
  ASSERT_NE(file, nullptr);
  std::fputs("gh", file);
  std::fclose(file);
  EXPECT_EQ(folder.Read("A.DAP"), "abXdefgh");

  // kWrite empties an existing file at the open, before anything is written.
  file = dos.Open("A.DAP", OpenMode::kWrite);
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_EQ(dos.FileLength("A.DAP"), 0);

  // kReadWrite also creates a missing file, unlike kRead, which fails further down and leaves
  // nothing behind.
  file = dos.Open("FRESH.DAP", OpenMode::kReadWrite);
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_TRUE(folder.Has("FRESH.DAP"));

  EXPECT_EQ(dos.Open("MISSING.DAP", OpenMode::kRead), nullptr);
  EXPECT_FALSE(folder.Has("MISSING.DAP"));
}

TEST_F(DosPaths, FoldersAreNotFiles) {
  std::filesystem::create_directory(Host("DIR"));
  EXPECT_FALSE(dos.Exists("DIR"));
  EXPECT_EQ(dos.FileLength("DIR"), -1);
  EXPECT_EQ(dos.Open("DIR", OpenMode::kRead), nullptr);
  EXPECT_FALSE(dos.Delete("DIR"));
  EXPECT_TRUE(folder.Has("DIR"));
}

// Reading a FIFO would wait for a writer for ever and a device like
// /dev/zero never ends: only regular files are read. A log may go to a FIFO
// that something reads, and a FIFO nobody reads is refused at once.
TEST_F(DosPaths, FifosAndDevicesAreNeverReadAndNeverBlock) {
  ASSERT_EQ(mkfifo(Host("PIPE.DAP").c_str(), 0600), 0);
  // The name is a link, so the check has to look at what it leads to, not at the link itself.
  std::filesystem::create_symlink("/dev/zero", Host("ZERO.DAP"));
  for (const char* name : {"PIPE.DAP", "ZERO.DAP"}) {
    EXPECT_EQ(dos.Open(name, OpenMode::kRead), nullptr) << name;
    // Refused like kRead, since this mode can read too.
    EXPECT_EQ(dos.Open(name, OpenMode::kReadWrite), nullptr) << name;
  }
  EXPECT_EQ(dos.Open("PIPE.DAP", OpenMode::kAppend), nullptr) << "no reader";
  EXPECT_EQ(dos.Open("PIPE.DAP", OpenMode::kWrite), nullptr) << "no reader";
  // O_NONBLOCK lets this open return with no writer present. The reader must exist before the next
  // Open, which would otherwise be refused as above.
  const int reader = open(Host("PIPE.DAP").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::FILE* log = dos.Open("PIPE.DAP", OpenMode::kAppend);
  ASSERT_NE(log, nullptr);
  std::fputs("line\n", log);
  // Closing flushes the buffered line into the pipe; without it the read below would find nothing.
  std::fclose(log);
  char got[16] = {};
  EXPECT_EQ(read(reader, got, sizeof got), 5);
  EXPECT_STREQ(got, "line\n");
  close(reader);
  struct stat info;
  // lstat does not follow links, so it describes the entry itself and would show if a regular file
  // had taken the FIFO's place.
  ASSERT_EQ(lstat(Host("PIPE.DAP").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the FIFO is still one";
}

TEST_F(DosPaths, DeleteAndRenameKeepOtherFilesSafe) {
  folder.Write("OLD.DAP", "old");
  folder.Write("TAKEN.DAP", "taken");
  // The plain rename of POSIX would replace the target silently; here an existing target makes the
  // call fail and both files keep their contents.
  EXPECT_FALSE(dos.Rename("old.dap", "taken.dap"));
  EXPECT_EQ(folder.Read("TAKEN.DAP"), "taken");
  EXPECT_EQ(folder.Read("OLD.DAP"), "old");
  EXPECT_TRUE(dos.Rename("old.dap", "NEW.DAP"));
  EXPECT_EQ(folder.Read("NEW.DAP"), "old");
  EXPECT_FALSE(folder.Has("OLD.DAP"));
  EXPECT_FALSE(dos.Rename("GONE.DAP", "X.DAP"));
  EXPECT_TRUE(dos.Delete("new.dap"));
  EXPECT_FALSE(folder.Has("NEW.DAP"));
  // Deleting a name that is already gone reports failure.
  EXPECT_FALSE(dos.Delete("new.dap"));
}

TEST_F(DosPaths, ListGivesMatchingFilesAsFoundSorted) {
  for (const char* name : {"MYVELKA.MY2", "birds.my2", "Long Name.My2", "NOTES.TXT", "README", "a.my2.bak"}) {
    folder.Write(name);
  }
  std::filesystem::create_directory(Host("FOLDER.MY2"));  // folders are not listed
  folder.Write("DATA/IN.MY2");
  using Names = std::vector<std::string>;
  struct Case { const char* pattern; Names want; };
  // Results are bare file names, even for a pattern with a folder, and are sorted without regard
  // to case: in byte order "Long Name.My2" would come before "birds.my2". "*." takes names with no
  // extension, and "a.my2.bak" fails "*.MY2" because its extension is "bak". A pattern in a
  // missing folder gives an empty list.
  const Case cases[] = {
      {"*.MY2", {"birds.my2", "Long Name.My2", "MYVELKA.MY2"}},
      {"C:\\*.my2", {"birds.my2", "Long Name.My2", "MYVELKA.MY2"}},
      {"C:*.MY2", {"birds.my2", "Long Name.My2", "MYVELKA.MY2"}},
      {"*.*", {"a.my2.bak", "birds.my2", "Long Name.My2", "MYVELKA.MY2", "NOTES.TXT", "README"}},
      {"*", {"a.my2.bak", "birds.my2", "Long Name.My2", "MYVELKA.MY2", "NOTES.TXT", "README"}},
      {"*.", {"README"}},
      {"B?RDS.MY?", {"birds.my2"}},
      {"MY*.*", {"MYVELKA.MY2"}},
      {"data\\*.MY2", {"IN.MY2"}},
      {"NOTES.TXT", {"NOTES.TXT"}},
      {"*.WAV", {}},
      {"NOFOLDER\\*.*", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(dos.List(c.pattern), c.want) << c.pattern;
}

TEST(DosWildcard, MatchesNameAndExtensionSeparately) {
  struct Case { const char* pattern; const char* name; bool match; };
  // The extension starts at the last dot, so "song.tar.gz" matches "*.GZ" and not "*.TAR". A '?'
  // at the end of a part may stand for nothing, as in "FILE?.TXT" with "FILE.TXT"; inside a part
  // it uses up a character, so in "FI?E" with "FIE" it takes the 'E' and the pattern's own 'E'
  // finds nothing. Names are not cut to 8 and 3 characters, so "TEX" does not match "TEXT".
  const Case cases[] = {
      {"*.DAP", "BUFFER.DAP", true},   {"*.dap", "buffer.DAP", true},  {"*.DAP", "BUFFER.DAT", false},
      {"*.DAP", "BUFFER", false},      {"*.*", "BUFFER", true},        {"*", "A.B", true},
      {"*.", "README", true},          {"*.", "A.B", false},           {"BUF*.DAP", "BUFFER.DAP", true},
      {"BUF*.DAP", "BU.DAP", false},   {"?.DAP", "A.DAP", true},       {"?.DAP", "AB.DAP", false},
      {"FILE?.TXT", "FILE.TXT", true}, {"FILE?.TXT", "FILE1.TXT", true}, {"FI?E.TXT", "FIE.TXT", false},
      {"A.M??", "A.M08", true},        {"A.M??", "A.M", true},         {"A.M??", "A.M441", false},
      {"*.GZ", "song.tar.gz", true},   {"*.TAR", "song.tar.gz", false}, {"*.DAP", ".DAP", false},
      {"LONGNAME.TEX", "LONGNAME.TEXT", false}, {"LONG*.TEX*", "LONGNAME1.TEXT", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DosWildcardMatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
  }
}

TEST_F(DosPaths, FreeSpaceIsWhatTheFileSystemReports) {
  const int64_t free = dos.FreeSpace('C');
  // The available figure is the one compared, which leaves out blocks reserved for privileged
  // users.
  const auto space = std::filesystem::space(folder.path());
  EXPECT_GT(free, 0);
  // Other programs write meanwhile; within 1% of the independent figure.
  EXPECT_NEAR(static_cast<double>(free), static_cast<double>(space.available), space.capacity * 0.01);
  EXPECT_NEAR(static_cast<double>(dos.FreeSpace('c')), static_cast<double>(free), space.capacity * 0.01);
}

TEST_F(DosPaths, PrinterAndNullDevicesOpenByName) {
  // The printer belongs to the shared Pc(), not to the fixture, so its target has to be put back
  // for later tests.
  const std::string saved = Pc().printer.Target();
  Pc().printer.SetTarget(folder / "printer.out");
  // The device is recognized in either case and with or without the colon.
  for (const char* name : {"LPT1:", "lpt1", "PRN"}) {
    std::FILE* file = dos.Open(name, OpenMode::kWrite);
    ASSERT_NE(file, nullptr) << name;
    std::fputs(name, file);
    std::fclose(file);
    EXPECT_EQ(folder.Read("printer.out"), name);  // each open starts afresh
  }
  Pc().printer.SetTarget(saved);
  std::FILE* null = dos.Open("NUL", OpenMode::kWrite);
  ASSERT_NE(null, nullptr);
  std::fclose(null);
  // Device names count only when they stand alone.
  EXPECT_EQ(dos.HostPath("DATA\\LPT1"), Host("DATA/LPT1"));  // inside a folder it is a file name
  EXPECT_FALSE(folder.Has("LPT1"));
}

TEST_F(DosPaths, NamesWithANulByteResolveToNothing) {
  folder.Write("A");
  // The length is passed explicitly, since a plain literal would end at the NUL. The file "A"
  // exists, so a name cut short at that byte would be found.
  EXPECT_EQ(dos.HostPath(std::string_view("A\0B", 3)), "");
  EXPECT_FALSE(dos.Exists(std::string_view("A\0", 2)));
}

}  // namespace
}  // namespace velka
