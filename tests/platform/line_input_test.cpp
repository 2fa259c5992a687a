#include "platform/line_input.h"

#include <gtest/gtest.h>

#include "support/fake_pc.h"

namespace velka {
namespace {

using testing::FakePcTest;

class LineInputTest : public FakePcTest {};

TEST_F(LineInputTest, NumericRepliesAndTheirValues) {
  const struct {
    const char* typed;  // replies, each ended by Enter; the last one is accepted
    double value;
    int redo_count;
  } cases[] = {
      {"12", 12, 0},
      {"", 0, 0},
      {"  -2.5  ", -2.5, 0},
      {"1E3", 1000, 0},
      {"ABC\n7", 7, 1},
      {"1,2\n3", 3, 1},
      {"12X\n-\n5", 5, 2},
  };
  for (const auto& c : cases) {
    ClearScreen();
    std::string typed = c.typed;
    size_t start = 0;
    for (;;) {
      const size_t end = typed.find('\n', start);
      Reply(typed.substr(start, end == std::string::npos ? end : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    EXPECT_DOUBLE_EQ(InputNumber(" Value "), c.value) << c.typed;
    int redo = 0;
    for (int row = 1; row <= kTextRows; ++row) redo += RowText(row) == "Redo from start";
    EXPECT_EQ(redo, c.redo_count) << c.typed;
    EXPECT_TRUE(KeysUsed());
  }
}

TEST_F(LineInputTest, PromptQuestionMarkAndEcho) {
  Reply("42");
  InputNumber(" FFT size ");
  Reply("X");
  InputText(" Enve File ", Question::kNone);
  EXPECT_EQ(RowText(1), " FFT size  ? 42");  // the prompt's own blank, then " ? "
  EXPECT_EQ(RowText(2), " Enve File X");
  EXPECT_EQ(Pc().text.Row(), 3);
  EXPECT_EQ(Pc().text.Col(), 1);
}

TEST_F(LineInputTest, BackspaceEditsTheReplyAndTheEcho) {
  Type("135");
  Press(key::kBackspace);
  Press(key::kBackspace);
  Type("9");
  Press(key::kBackspace);
  Press(key::kBackspace);
  Press(key::kBackspace);  // nothing left to take back
  Type("28");
  Press(key::kLeft);  // cursor keys do not edit
  Press(key::kEnter);
  EXPECT_DOUBLE_EQ(InputNumber(" N", Question::kNone), 28);
  EXPECT_EQ(RowText(1), " N28");
}

TEST_F(LineInputTest, BackspaceAcrossTheEndOfARow) {
  const std::string reply(85, 'A');
  Type(reply);
  for (int i = 0; i < 10; ++i) Press(key::kBackspace);
  Reply("B");
  EXPECT_EQ(InputText("", Question::kNone), std::string(75, 'A') + "B");
  EXPECT_EQ(RowText(1), std::string(75, 'A') + "B");
  EXPECT_EQ(RowText(2), "");
}

TEST_F(LineInputTest, TextReplyRules) {
  const struct {
    const char* reply;
    bool accepted;
    const char* text;
  } cases[] = {
      {"  MY FILE  ", true, "MY FILE"},
      {"", true, ""},
      {"\"A,B\"", true, "A,B"},
      {"  \" keep blanks \"  ", true, " keep blanks "},
      {"\"UNCLOSED, REST", true, "UNCLOSED, REST"},
      {"A,B", false, ""},
      {",", false, ""},
      {"\"A\"B", false, ""},
      {"\"\"", true, ""},
  };
  for (const auto& c : cases) {
    std::string text = "unchanged";
    EXPECT_EQ(ParseTextReply(c.reply, &text), c.accepted) << c.reply;
    if (c.accepted) {
      EXPECT_EQ(text, c.text) << c.reply;
    }
  }
}

TEST_F(LineInputTest, TextWithUnquotedCommaIsAskedAgain) {
  Reply("A,B");
  Reply("\"A,B\"");
  EXPECT_EQ(InputText(" Name "), "A,B");
  EXPECT_EQ(RowText(2), "Redo from start");
  EXPECT_EQ(RowText(3), " Name  ? \"A,B\"");
}

TEST_F(LineInputTest, EndOfTheKeyScriptEndsTheWait) {
  Type("12");  // no Enter: the script ends inside the reply
  EXPECT_DOUBLE_EQ(InputNumber(" N "), 12);
  Type("XY");  // not a number, and nobody left to type another
  EXPECT_DOUBLE_EQ(InputNumber(" N "), 0);
  Type("A,B");
  EXPECT_EQ(InputText(" T "), "");
  EXPECT_EQ(WaitForKey(), kNoKey);
}

TEST_F(LineInputTest, ReplyTellsWhetherEnterEndedIt) {
  struct Case {
    const char* keys;
    bool enter;
    const char* reply;
  };
  for (const Case& c : {Case{"FFT 512\r", true, "FFT 512"}, Case{"\r", true, ""}, Case{"SHELL rm", false, "SHELL rm"},
                        Case{"", false, ""}}) {
    Type(c.keys);
    EXPECT_EQ(ReadReply(), c.reply) << c.keys;
    EXPECT_EQ(ReplyEndedByEnter(), c.enter) << c.keys;
  }
}

TEST_F(LineInputTest, NoHostMeansNoKeysToWaitFor) {
  Pc().host = nullptr;
  Type("5");
  EXPECT_EQ(WaitForKey(), '5');
  EXPECT_EQ(WaitForKey(), kNoKey);
}

}  // namespace
}  // namespace velka
