// A scripted PC for tests: keys from a script, a speaker that logs, a host
// that asks to quit when the script is used up, a clock that only moves when
// the logic waits. Installed into Pc() for the life of the fixture.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/keyboard.h"
#include "platform/platform.h"

namespace velka::testing {

class ScriptKeys : public Keyboard {
 public:
  int Poll() override {
    if (keys_.empty()) return kNoKey;
    const int k = keys_.front();
    keys_.pop_front();
    return k;
  }
  void Type(std::string_view text) {
    for (char c : text) keys_.push_back(static_cast<unsigned char>(c));
  }
  // A reply: the text and Enter.
  void Reply(std::string_view text) {
    Type(text);
    keys_.push_back(key::kEnter);
  }
  void Press(int k) { keys_.push_back(k); }
  bool Empty() const { return keys_.empty(); }
  size_t Left() const { return keys_.size(); }

 private:
  std::deque<int> keys_;
};

class LogSpeaker : public Speaker {
 public:
  void Beep() override { ++beeps; }
  void Tone(double hz, double seconds) override { tones.emplace_back(hz, seconds); }
  int beeps = 0;
  std::vector<std::pair<double, double>> tones;
};

class ScriptHost : public Host {
 public:
  explicit ScriptHost(ScriptKeys* keys) : keys_(keys) {}
  void PollPoint() override { ++poll_points; }
  bool QuitRequested() override { return keys_->Empty(); }
  long poll_points = 0;

 private:
  ScriptKeys* keys_;
};

class StepClock : public Clock {
 public:
  double Seconds() override { return now; }
  void PollPoint() override {}
  void Sleep(double seconds) override { now += seconds; }
  double now = 0;
};

class FakePcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform& pc = Pc();
    saved_ = {pc.keyboard, pc.speaker, pc.host, pc.clock};
    pc.keyboard = &keys;
    pc.speaker = &speaker;
    pc.host = &host;
    pc.clock = &clock;
    pc.text.Clear();
    pc.text.Locate(1, 1);
  }
  void TearDown() override {
    Platform& pc = Pc();
    pc.keyboard = saved_.keyboard;
    pc.speaker = saved_.speaker;
    pc.host = saved_.host;
    pc.clock = saved_.clock;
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

  ScriptKeys keys;
  LogSpeaker speaker;
  ScriptHost host{&keys};
  StepClock clock;

 private:
  struct {
    Keyboard* keyboard;
    Speaker* speaker;
    Host* host;
    Clock* clock;
  } saved_{};
};

}  // namespace velka::testing
