// Malformed command lines, generated in bulk, on the headless PC: the
// program keeps running, every prompt gets an answer or the key script ends,
// and the refresh leaves the settings consistent.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "control/commands.h"
#include "control/picture_bounds.h"
#include "control/defaults.h"
#include "control/keyword_tables.h"
#include "control/refresh.h"
#include "settings/settings.h"
#include "platform/headless/headless_platform.h"
#include "platform/number_text.h"

namespace velka {
namespace {

// Exact comparison works here because every listed value, 31.25 and 93.75 included, has an exact
// binary form.
bool InList(float v, std::initializer_list<float> list) {
  for (float x : list) {
    if (v == x) return true;
  }
  return false;
}

// What the refresh promises whatever the commands before it did.
void ExpectConsistent(const std::string& line) {
  const SettingsBlock& s = Settings;
  // Generated lines can be 1000 characters long, so the failure label keeps only the first 120.
  SCOPED_TRACE("after \"" + line.substr(0, 120) + "\"");
  EXPECT_TRUE(s.FFT == 256 || s.FFT == 512 || s.FFT == 1024) << s.FFT;
  EXPECT_TRUE(InList(s.BLOCK, {256, 512, 1024, 2048, 4096})) << s.BLOCK;
  EXPECT_GE(s.BLOCK, s.FFT);
  EXPECT_LE(s.BLOCK, s.MaxBlock);
  EXPECT_GE(s.DECIMATE, 1);
  // A decimated block must still hold one whole transform: with BLOCK 4096 and FFT 1024, DECIMATE
  // can be at most 4.
  if (s.DECIMATE > 1) {
    EXPECT_LE(int{s.DECIMATE} * s.FFT, s.BLOCK);
    EXPECT_EQ(s.RateCode, "DAP");
  }
  EXPECT_GE(s.WSIZE, 1);
  EXPECT_LE(s.WSIZE, s.FFT);
  EXPECT_GE(s.WTYPE, 0);
  EXPECT_LE(s.WTYPE, 6);
  EXPECT_GE(s.Xstep, 1);
  // A positive WSTEP gives the step directly and is limited by the samples left after decimation,
  // for example 2048 / 4 = 512. Otherwise the step comes from OVL, which must then be one of the
  // ten listed overlaps.
  if (s.WSTEP > 0) {
    EXPECT_LE(s.Xstep, s.BLOCK / s.DECIMATE);
  } else {
    EXPECT_TRUE(InList(s.OVL, {0, 12.5f, 25, 31.25f, 37.5f, 50, 62.5f, 75, 87.5f, 93.75f})) << s.OVL;
  }
  EXPECT_GE(s.PACK, 1);
  if (s.DisplayMode > 0) {
    EXPECT_EQ(s.PACK, 1);
  }
  EXPECT_LE(s.XORG + s.XSIZE, 640);
  EXPECT_GE(s.SF, 4600);
  EXPECT_LE(s.SF, 44100);
  EXPECT_EQ(s.HeaderRate, RoundHalfEven(s.SF));
  EXPECT_GE(s.KEYPOLL, 1);
  EXPECT_LE(s.KEYPOLL, 32);
  EXPECT_GE(s.ENVEC, 1);
  EXPECT_LE(s.ENVEC, 15);
  EXPECT_GT(s.TAPESPEED, 0);
  EXPECT_TRUE(s.ZoomFactor == 1 || s.ZoomFactor == 2) << s.ZoomFactor;
  // A start of 1 is not a legal stored value: it is either 0 or a line from 2 to 256.
  EXPECT_TRUE(s.ZoomStart == 0 || (s.ZoomStart >= 2 && s.ZoomStart <= 256)) << s.ZoomStart;
  if (s.ZoomFactor == 2) {
    EXPECT_TRUE(s.FFT == 1024 || (s.FFT == 512 && s.DisplayMode == 1));
  }
  EXPECT_LE(s.TrackBinHigh, s.FFT / 2);
  // The upper bin may fail to exceed the lower one only when the lower one is 1.
  EXPECT_TRUE(s.TrackBinHigh > s.TrackBinLow || s.TrackBinLow == 1);
  // The line range matters only in mode 3, so stale limits are accepted in the other modes.
  if (s.ENVEMODE == 3) {
    EXPECT_GE(s.EnveFrom, 1);
    EXPECT_LE(s.EnveFrom, s.EnveTo);
    EXPECT_LE(s.EnveTo, s.FFT / 2);
  }
  EXPECT_GE(s.TRIGMODE, 0);
  EXPECT_LE(s.TRIGMODE, 3);
  EXPECT_GE(s.TrigReject, 1);
  EXPECT_FALSE(s.RangeText.empty());
  EXPECT_EQ(s.RecFile, s.BUFFERPATH + s.BufferFile);
  testing::ExpectPictureOnScreen();
}

// Source of random command text. Every choice draws from the one seeded engine, so a run repeats
// in the same build, but adding or removing a single draw changes everything generated after it.
class Generator {
 public:
  explicit Generator(unsigned seed) : rng_(seed) {}

  // Returns 0..n-1. n must be at least 1, since the distribution needs a lower bound no greater
  // than its upper one.
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  // Mixes ordinary values with ones chosen for their limits: both ends of the 16-bit range, values
  // just past it, exponents too large for double (1E400) or float (-1E39), fractions, and integers
  // up to 2^40 in size.
  std::string Number() {
    switch (Below(9)) {
      case 0: return std::to_string(Below(5) - 2);
      case 1: return std::to_string(Below(2100) - 50);
      case 2: return std::to_string(Below(70000) - 35000);
      case 3: return Below(2) ? "32767" : "-32768";
      case 4: return Below(2) ? "32768" : "99999";
      case 5: return Below(2) ? "1E400" : "-1E39";
      case 6: return std::to_string(Below(100000)) + "." + std::to_string(Below(100));
      case 7: return Below(2) ? "87.5" : "93.75";
      default: return std::to_string(std::uniform_int_distribution<long long>(-(1LL << 40), 1LL << 40)(rng_));
    }
  }

  // Characters run from 32 to 126, so commas, quotes and braces turn up inside the garbage as
  // well.
  std::string Garbage(size_t length) {
    std::string text;
    for (size_t i = 0; i < length; ++i) text += static_cast<char>(32 + Below(95));
    return text;
  }

  // Builds one argument field. Apart from plain numbers it produces empty fields, words, quotes
  // left open or closed, padding, several numbers in one field, a double sign and a very long
  // text.
  std::string Piece() {
    switch (Below(12)) {
      case 0: return "";
      case 1: return "ABC";
      case 2: return Below(2) ? "ON" : "OFF";
      case 3: return "\"" + Number();
      case 4: return "\"" + Number() + "\"";
      case 5: return "  " + Number() + "  ";
      case 6: return Garbage(1 + Below(12));
      case 7: return Garbage(1000);
      case 8: return "1 2 3";
      case 9: return "--5";
      default: return Number();
    }
  }

  // One argument in six is empty. Three quarters of the rest have a single field, and the others
  // get up to four more; a doubled comma leaves an empty field between two pieces.
  std::string Argument() {
    if (Below(6) == 0) return "";
    std::string arg = Piece();
    const int more = Below(4) == 0 ? Below(5) : 0;
    for (int i = 0; i < more; ++i) arg += (Below(3) ? "," : ",,") + Piece();
    return arg;
  }

  // An empty reply means Enter alone. Half the replies are plain numbers, so that many prompts
  // receive something usable.
  std::string Reply() {
    switch (Below(6)) {
      case 0: return "";
      case 1: return Piece();
      case 2: return Piece() + "," + Piece();
      default: return Number();
    }
  }

 private:
  std::mt19937 rng_;
};

// A reply as key-script text: braces doubled, then Enter.
std::string ScriptReply(const std::string& reply) {
  std::string script;
  for (char c : reply) {
    script += c;
    // A single opening brace starts a key name such as {ENTER}, so a literal one has to be
    // doubled: a{b becomes a{{b{ENTER}.
    if (c == '{') script += '{';
  }
  return script + "{ENTER}";
}

TEST(BadInput, GeneratedLinesLeaveTheSettingsConsistent) {
  std::string error;
  std::unique_ptr<HeadlessPlatform> pc = InstallHeadlessPlatform({}, &error);
  ASSERT_NE(pc, nullptr) << error;
  ClearSettings();
  // Set after the clear and before the defaults; ExpectConsistent compares BLOCK with this limit.
  Settings.MaxBlock = kMaxBlock;
  SetDefaults();

  std::vector<std::string> keywords;
  for (KeywordTable table :
       {AcquisitionKeywords(), AnalysisKeywords(), DisplayKeywords(), EnvelopeTrackTriggerKeywords()}) {
    for (const KeywordEntry& entry : table) keywords.emplace_back(entry.keyword);
  }
  // Adds an unknown word, an empty line, a shortened keyword and a keyword behind a quote to the
  // real ones.
  keywords.insert(keywords.end(), {"LAST", "XYZZY", "", "FF", "\"FFT"});

  Generator gen(20261230);
  constexpr int kLines = 4000;
  for (int i = 0; i < kLines; ++i) {
    // Every keyword in turn, then random ones, with random arguments.
    const std::string& keyword =
        i < static_cast<int>(keywords.size()) ? keywords[i] : keywords[gen.Below(static_cast<int>(keywords.size()))];
    std::string line = keyword;
    if (gen.Below(4)) line += " " + gen.Argument();
    if (gen.Below(50) == 0) line = gen.Garbage(1000);

    // Answers for the prompts the line may raise; some lines get none, so
    // the key script ends inside a prompt.
    std::string script;
    const int replies = gen.Below(5);
    for (int r = 0; r < replies; ++r) script += ScriptReply(gen.Reply());
    if (!script.empty()) {
      ASSERT_TRUE(pc->Type(script, &error)) << error;
    }

    const int status = ExecuteCommand(line);
    EXPECT_TRUE(status == kCommandDone || status == kCommandQuit);
    ClearQuitCommand();
    // Settings are not reset between lines, so each line acts on whatever the earlier ones left,
    // and a failure may depend on the whole sequence before it.
    RefreshDerived();
    ExpectConsistent(line);
    if (::testing::Test::HasFailure()) break;  // one report is enough
  }
  // The lines reached every failure path and the prompts got their answers.
  const std::string transcript = pc->Transcript();
  // Counts occurrences in the transcript, moving on one character after each match. The minimum
  // counts below guard against a generator that no longer provokes these messages and so proves
  // little.
  auto count = [&](const std::string& what) {
    size_t n = 0;
    for (size_t at = transcript.find(what); at != std::string::npos; at = transcript.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_GT(count("Redo from start"), 10u);
  EXPECT_GT(count("Unrecognized command !"), 10u);
  EXPECT_GT(count("is out of range, setting unchanged !"), 10u);
  EXPECT_GT(count(" ? "), 100u);
}

TEST(BadInput, RefreshRepairsAnyMixOfFieldValues) {
  std::string error;
  std::unique_ptr<HeadlessPlatform> pc = InstallHeadlessPlatform({}, &error);
  ASSERT_NE(pc, nullptr) << error;
  Generator gen(7);
  auto any16 = [&] { return static_cast<int16_t>(gen.Below(65536) - 32768); };
  // Both ends are included: small(1, 40) draws from 40 values, 1 to 40. The limits must fit in 16
  // bits.
  auto small = [&](int low, int high) { return static_cast<int16_t>(low + gen.Below(high - low + 1)); };
  for (int i = 0; i < 5000; ++i) {
    // Each mix starts again from the defaults, unlike the line test, so a failure depends on this
    // mix alone.
    ClearSettings();
    Settings.MaxBlock = kMaxBlock;
    SetDefaults();
    SettingsBlock& s = Settings;
    // The fields commands store without checking, as any command could
    // leave them; FFT, SF, KEYPOLL, ENVEC and TAPESPEED are checked where
    // they are set and keep their accepted values here.
    const int16_t ffts[] = {256, 512, 1024};
    s.FFT = ffts[gen.Below(3)];
    // Covers 4600 to 44100, the whole accepted range, since the largest draw is 39500.
    s.SF = static_cast<float>(4600 + gen.Below(39501));
    s.BLOCK = gen.Below(2) ? any16() : small(0, 5000);
    s.DECIMATE = gen.Below(2) ? small(1, 40) : small(1, 32767);
    s.WSIZE = gen.Below(2) ? small(1, 2048) : small(1, 32767);
    s.WTYPE = gen.Below(2) ? small(-2, 9) : any16();
    s.WSTEP = gen.Below(2) ? small(-10, 5000) : any16();
    // 60, -100 and 99.9 are not among the allowed overlaps, so the refresh has to replace them
    // whenever WSTEP ends up not positive.
    const float ovls[] = {0, 12.5f, 50, 60, -100, 93.75f, 99.9f};
    s.OVL = ovls[gen.Below(7)];
    s.PACK = gen.Below(2) ? small(-3, 60) : any16();
    s.DisplayMode = small(0, 2);
    s.StripMode = small(0, 3);
    s.ZoomFactor = small(1, 2);
    // Leaves out 1, which the ZOOM command turns into 0 before storing.
    s.ZoomStart = gen.Below(2) ? small(2, 256) : int16_t{0};
    s.XORG = gen.Below(2) ? small(0, 640) : any16();
    s.XSIZE = gen.Below(2) ? small(0, 900) : any16();
    s.YSIZE = gen.Below(2) ? small(40, 300) : any16();
    s.YPOS = gen.Below(2) ? small(0, 480) : any16();
    s.ENVEP = small(-1, 3);
    s.ENVEMODE = small(0, 3);
    s.EnveFrom = any16();
    s.EnveTo = any16();
    s.TrackFrom = any16();
    s.TrackTo = any16();
    s.CEPS = small(0, 1);
    s.SMART = small(0, 1);
    s.CpuIndex = static_cast<float>(gen.Below(400000));
    s.OffsetOn = small(0, 1);
    s.OFFSET = any16();
    // The display fields commands store as given.
    if (gen.Below(4) == 0) s.DisplayMode = any16();
    if (gen.Below(4) == 0) s.StripMode = any16();
    s.VertiStep = gen.Below(2) ? small(-2, 20) : any16();
    s.ScrollStep = gen.Below(2) ? small(-8, 700) : any16();
    s.MARK1 = any16();
    s.MARK2 = small(-10, 300);
    s.MARK3 = small(0, 256);
    s.MARK4 = any16();
    s.VertiX = gen.Below(2) ? small(0, 640) : any16();
    s.VertiY = gen.Below(2) ? small(0, 480) : any16();
    s.VertiYSize = gen.Below(2) ? small(0, 480) : any16();
    s.LogoX = any16();
    s.LogoY = any16();
    RefreshDerived();
    // The seed is fixed, so the index in the label is enough to find the failing mix again.
    ExpectConsistent("field mix " + std::to_string(i));
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
}  // namespace velka
