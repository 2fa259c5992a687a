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

class FakePcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    pc_ = InstallHeadlessPlatform({}, &error);
    ASSERT_NE(pc_, nullptr) << error;
  }
  void TearDown() override { pc_.reset(); }

  // Characters typed as they stand.
  void Type(std::string_view text) {
    std::vector<ScriptStep> steps;
    for (char c : text) steps.push_back(Key(static_cast<unsigned char>(c)));
    pc_->keyboard().Append(steps);
  }
  void Press(int key) { pc_->keyboard().Append({Key(key)}); }
  // A reply: the text and Enter.
  void Reply(std::string_view text) {
    Type(text);
    Press(key::kEnter);
  }
  bool KeysUsed() const { return pc_->keyboard().Exhausted(); }
  void DropKeys() {
    while (!pc_->keyboard().Exhausted()) pc_->keyboard().Poll();
  }

  int Beeps() const { return pc_->speaker().Beeps(); }
  std::vector<std::pair<double, double>> Tones() const {
    std::vector<std::pair<double, double>> tones;
    for (const SpeakerEvent& e : pc_->speaker().Events()) {
      if (e.kind == SpeakerEvent::Kind::kTone) tones.emplace_back(e.hz, e.seconds);
    }
    return tones;
  }
  void ClearSpeaker() { pc_->speaker().ClearLog(); }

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

 private:
  static ScriptStep Key(int key) {
    ScriptStep step;
    step.key = key;
    return step;
  }
  std::unique_ptr<HeadlessPlatform> pc_;
};

}  // namespace velka::testing
