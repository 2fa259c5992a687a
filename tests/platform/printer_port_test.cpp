/*
 * Tests the printer port, which writes its bytes to a target file. Open empties an earlier file,
 * Write needs an open port, and failures return false.
 */
#include "platform/printer_port.h"

#include <gtest/gtest.h>

#include "platform/temp_folder.h"

namespace velka {
namespace {

TEST(PrinterPort, EachOpenStartsAFreshFileOfTheBytesWritten) {
  test::TempFolder folder;
  folder.Write("LPT1.PRN", "an earlier hardcopy");
  PrinterPort printer;
  EXPECT_EQ(printer.Target(), "LPT1.PRN");
  printer.SetTarget(folder / "LPT1.PRN");
  ASSERT_TRUE(printer.Open()) << printer.Error();
  const unsigned char reset[] = {0x1B, 'E', 0x00, 0xFF};
  EXPECT_TRUE(printer.Write(reset, sizeof reset));
  // Writing zero bytes succeeds and adds nothing to the file.
  EXPECT_TRUE(printer.Write(reset, 0));
  EXPECT_TRUE(printer.Write("*", 1));
  printer.Close();
  EXPECT_FALSE(printer.IsOpen());
  // The literal is split because \x1BE would read as one hex escape, and the length 5 keeps the
  // zero byte from ending the string.
  EXPECT_EQ(folder.Read("LPT1.PRN"), std::string("\x1B" "E\0\xFF*", 5));
}

TEST(PrinterPort, FailuresAreReportedNotHidden) {
  PrinterPort printer;
  EXPECT_FALSE(printer.Write("x", 1));  // not open
  EXPECT_FALSE(printer.Error().empty());
  printer.SetTarget("/nonexistent-folder/LPT1.PRN");
  EXPECT_FALSE(printer.Open());
  EXPECT_NE(printer.Error().find("/nonexistent-folder/LPT1.PRN"), std::string::npos) << printer.Error();
  EXPECT_EQ(printer.Error().find('\n'), std::string::npos);
  // On Linux this device opens normally but fails writes as if the disk were full.
  printer.SetTarget("/dev/full");
  ASSERT_TRUE(printer.Open());
  const std::string page(1 << 16, 'p');  // more than the stream's buffer
  EXPECT_FALSE(printer.Write(page.data(), page.size()));
  printer.Close();
}

}  // namespace
}  // namespace velka
