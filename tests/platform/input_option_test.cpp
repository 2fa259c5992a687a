/*
 * Checks the text form of an input source and the sources opened from it. The first half feeds
 * option strings to ParseInputOption and compares the filled InputSpec, or the error text, with
 * tables of cases. The second half hands specs straight to OpenGeneratedOrFileSource, which
 * returns null and sets a message on failure. A source that opens must be started at a sample rate
 * before it is read.
 */
#include "platform/emulated/input_option.h"

#include <gtest/gtest.h>

namespace velka {
namespace {

TEST(ParseInputOption, AcceptsEverySourceForm) {
  // A trailing # counts as a channel only when a number follows: "take 2.flac#2" gives channel 2,
  // while "odd#name.wav" stays whole as the path with channel 1.
  struct Case {
    const char* text;
    InputKind kind;
    const char* path;
    int channel;
    double hz;
  } cases[] = {
      {"auto", InputKind::kAuto, "", 1, 1000},
      {"mic", InputKind::kMic, "", 1, 1000},
      {"noise", InputKind::kNoise, "", 1, 1000},
      {"sweep", InputKind::kSweep, "", 1, 1000},
      {"tone", InputKind::kTone, "", 1, 1000},
      {"tone:440", InputKind::kTone, "", 1, 440},
      {"tone:1234.5", InputKind::kTone, "", 1, 1234.5},
      {"file:song.wav", InputKind::kFile, "song.wav", 1, 1000},
      {"file:/data/take 2.flac#2", InputKind::kFile, "/data/take 2.flac", 2, 1000},
      {"file:odd#name.wav", InputKind::kFile, "odd#name.wav", 1, 1000},
      {"file:x.aiff#12", InputKind::kFile, "x.aiff", 12, 1000},
  };
  for (const Case& c : cases) {
    // A fresh spec for each case keeps one row's channel or frequency from passing as the next
    // row's default.
    InputSpec spec;
    std::string error;
    ASSERT_TRUE(ParseInputOption(c.text, &spec, &error)) << c.text << ": " << error;
    EXPECT_EQ(spec.kind, c.kind) << c.text;
    EXPECT_EQ(spec.path, c.path) << c.text;
    EXPECT_EQ(spec.channel, c.channel) << c.text;
    EXPECT_DOUBLE_EQ(spec.hz, c.hz) << c.text;
  }
}

TEST(ParseInputOption, RefusesBadValuesWithOneLineNamingTheProblem) {
  struct Case {
    const char* text;
    const char* part_of_message;
  } cases[] = {
      {"microphone", "unknown source \"microphone\""},
      {"", "unknown source"},
      {"tone:", "tone:HZ"},
      {"tone:abc", "\"abc\""},
      {"tone:-5", "\"-5\""},
      {"tone:0", "\"0\""},
      {"tone:30000", "\"30000\""},
      {"tone:440Hz", "\"440Hz\""},
      {"file:", "needs the name"},
      {"file:#2", "needs the name"},
      {"file:a.wav#0", "channel number from 1"},
  };
  for (const Case& c : cases) {
    InputSpec spec;
    std::string error;
    EXPECT_FALSE(ParseInputOption(c.text, &spec, &error)) << c.text;
    EXPECT_NE(error.find(c.part_of_message), std::string::npos) << c.text << " -> " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.text;
  }
}

TEST(OpenGeneratedOrFileSource, UnreadableFileGivesAMessageNamingIt) {
  InputSpec spec;
  spec.kind = InputKind::kFile;
  spec.path = "/nonexistent/velka-no-such-file.wav";
  std::string message;
  EXPECT_EQ(OpenGeneratedOrFileSource(spec, &message), nullptr);
  EXPECT_NE(message.find("/nonexistent/velka-no-such-file.wav"), std::string::npos) << message;
  EXPECT_EQ(message.find('\n'), std::string::npos);
}

TEST(OpenGeneratedOrFileSource, GeneratorsDeliverWhatIsAsked) {
  for (InputKind kind : {InputKind::kTone, InputKind::kNoise, InputKind::kSweep}) {
    InputSpec spec;
    spec.kind = kind;
    std::string message;
    auto source = OpenGeneratedOrFileSource(spec, &message);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->Start(8000, &message));
    int16_t out[256];
    EXPECT_EQ(source->Read(out, 256), 256);
    int distinct = 0;
    // Counts samples that differ from the first, so silence or a constant gives 0. The bar is well
    // below 255 because periodic signals repeat: a 1000 Hz tone at 8000 samples a second has a
    // period of 8 samples, of which at most two share a value, leaving about 192 that differ.
    for (int i = 1; i < 256; ++i) distinct += out[i] != out[0];
    EXPECT_GT(distinct, 100) << source->Describe();
    EXPECT_FALSE(source->Live());
  }
}

}  // namespace
}  // namespace velka
