/*
 * Splits small command texts into items and compares the whole list, so order, count and empty
 * items all matter. Each case is a named text with its expected items, run through one
 * parameterized test. Between them the cases cover line ends, blanks, commas, quotes and the
 * characters that end a text early.
 */
#include "control/item_reader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace velka {
namespace {

// The loop goes by the result of Next, not by the item, because an empty line is a valid empty
// item and must not end the reading.
std::vector<std::string> Items(const std::string& text) {
  ItemReader reader(text);
  std::vector<std::string> items;
  std::string item;
  while (reader.Next(&item)) items.push_back(item);
  return items;
}

struct ItemCase {
  const char* name;
  std::string text;
  std::vector<std::string> items;
};

// GoogleTest finds this by the argument's namespace and prints the case name in place of the raw
// bytes.
void PrintTo(const ItemCase& c, std::ostream* out) { *out << c.name; }

class ItemReaderCases : public ::testing::TestWithParam<ItemCase> {};

TEST_P(ItemReaderCases, ReadsTheItems) { EXPECT_EQ(Items(GetParam().text), GetParam().items); }

// "\x1A" and "B" are separate literals because B would otherwise be read as another hex digit. The
// texts with NULs are built with a length, since a plain C string would stop at the first one.
INSTANTIATE_TEST_SUITE_P(
    Rules, ItemReaderCases,
    ::testing::Values(
        ItemCase{"CrLf", "FFT 512\r\nWS 256\r\n", {"FFT 512", "WS 256"}},
        ItemCase{"LfOnly", "FFT 512\nWS 256\n", {"FFT 512", "WS 256"}},
        ItemCase{"LoneCr", "FFT 512\rWS 256", {"FFT 512", "WS 256"}},
        ItemCase{"NoFinalLineEnd", "M44", {"M44"}},
        ItemCase{"LeadingBlanksSkipped", "   \t FFT 512\r\n", {"FFT 512"}},
        ItemCase{"TrailingBlanksDropped", "FFT 512   \t\r\n", {"FFT 512"}},
        ItemCase{"InnerBlanksKept", "TEXT  TWO  WORDS\r\n", {"TEXT  TWO  WORDS"}},
        ItemCase{"UnquotedCommaSplits", "TRACKSET 100,2000,50\r\n", {"TRACKSET 100", "2000", "50"}},
        ItemCase{"QuotedCommasKept", "\"TRACKSET 100,2000,50\"\r\nFFT 512\r\n",
                 {"TRACKSET 100,2000,50", "FFT 512"}},
        ItemCase{"QuotedBlanksKept", "\"  T  \"\r\n", {"  T  "}},
        ItemCase{"TextAfterClosingQuoteDropped", "\"A,B\" junk,C\r\n", {"A,B", "C"}},
        ItemCase{"UnclosedQuoteEndsAtLineEnd", "\"A,B\r\nC\r\n", {"A,B", "C"}},
        ItemCase{"EmptyLineIsAnEmptyItem", "FFT 512\r\n\r\nWS 256\r\n", {"FFT 512", "", "WS 256"}},
        ItemCase{"EmptyFieldBetweenCommas", "A,,B\n", {"A", "", "B"}},
        ItemCase{"TrailingBlanksAtEndOfFileIgnored", "A\r\n   ", {"A"}},
        ItemCase{"CtrlZEndsTheFile", "A\r\n\x1A" "B\r\n", {"A"}},
        ItemCase{"NulEndsTheFile", std::string("A\r\nB\0C\r\nD\r\n", 12), {"A", "B"}},
        ItemCase{"NulFilledFile", std::string(4096, '\0'), {}},
        ItemCase{"EmptyFile", "", {}}),
    [](const ::testing::TestParamInfo<ItemCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velka
