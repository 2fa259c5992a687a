// Tests on the headless PC: a key script typed step by step, the speaker's
// log, the text grid read back. Installed into Pc() for the life of the
// fixture.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/keyboard.h"
#include "platform/platform.h"

namespace velka::testing {

// Keys typed into the headless script, step by step.
class ScriptKeys {
 public:
  explicit ScriptKeys(std::unique_ptr<HeadlessPlatform>* pc) : pc_(pc) {}
  // Characters typed as they stand.
  void Type(std::string_view text) {
    std::vector<ScriptStep> steps;
    for (char c : text) steps.push_back(Key(static_cast<unsigned char>(c)));
    (*pc_)->keyboard().Append(steps);
  }
  void Press(int key) { (*pc_)->keyboard().Append({Key(key)}); }
  // A reply: the text and Enter.
  void Reply(std::string_view text) {
    Type(text);
    Press(key::kEnter);
  }
  // Every key typed so far has been taken.
  bool Empty() const { return (*pc_)->keyboard().Exhausted(); }
  void Drop() {
    while (!Empty()) (*pc_)->keyboard().Poll();
  }

 private:
  static ScriptStep Key(int key) {
    ScriptStep step;
    step.key = key;
    return step;
  }
  std::unique_ptr<HeadlessPlatform>* pc_;
};

// The speaker's log as counts: `beeps` reads the number of beeps so far.
class SpeakerLog {
 public:
  explicit SpeakerLog(std::unique_ptr<HeadlessPlatform>* pc) : beeps(pc) {}
  class BeepCount {
   public:
    explicit BeepCount(std::unique_ptr<HeadlessPlatform>* pc) : pc_(pc) {}
    operator int() const { return (*pc_)->speaker().Beeps(); }

   private:
    std::unique_ptr<HeadlessPlatform>* pc_;
  };
  BeepCount beeps;
};

class FakePcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    pc_ = InstallHeadlessPlatform({}, &error);
    ASSERT_NE(pc_, nullptr) << error;
  }
  void TearDown() override { pc_.reset(); }

  void Type(std::string_view text) { keys.Type(text); }
  void Press(int key) { keys.Press(key); }
  void Reply(std::string_view text) { keys.Reply(text); }
  bool KeysUsed() const { return keys.Empty(); }
  void DropKeys() { keys.Drop(); }

  int Beeps() const { return pc_->speaker().Beeps(); }
  std::vector<std::pair<double, double>> Tones() const {
    std::vector<std::pair<double, double>> tones;
    for (const SpeakerEvent& e : pc_->speaker().Events()) {
      if (e.kind == SpeakerEvent::Kind::kTone) tones.emplace_back(e.hz, e.seconds);
    }
    return tones;
  }
  void ClearSpeaker() { pc_->speaker().ClearLog(); }

  // Everything written to the text screen so far, line ends where the
  // cursor moved to a new line.
  std::string Transcript() { return pc_->Transcript(); }

  static void ClearScreen() {
    Pc().text.Clear();
    Pc().text.Locate(1, 1);
  }
  // Text row `row` of the screen, trailing blanks removed.
  static std::string RowText(int row) {
    std::string text;
    for (int col = 1; col <= kTextColumns; ++col) text += static_cast<char>(Pc().text.CharAt(row, col));
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  // Every row with text, joined by "|".
  static std::string ScreenText() {
    std::string all;
    for (int row = 1; row <= kTextRows; ++row) {
      const std::string text = RowText(row);
      if (!text.empty()) all += (all.empty() ? "" : "|") + text;
    }
    return all;
  }

  std::unique_ptr<HeadlessPlatform> pc_;
  ScriptKeys keys{&pc_};
  SpeakerLog speaker{&pc_};
};

}  // namespace velka::testing
