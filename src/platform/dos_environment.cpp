// Environment, clock, date and time of Dos, and the RND generator.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/dos.h"
#include "platform/platform.h"

namespace velka {
namespace {

constexpr double kTicksPerSecond = 18.2;
constexpr int64_t kTicksPerDay = 1572480;  // 86400 s x 18.2

// localtime_r fills the caller's own tm, so two conversions never share a static buffer.
std::tm LocalTime(std::time_t when) {
  std::tm parts{};
  localtime_r(&when, &parts);
  return parts;
}

// A 32-bit permuted congruential generator (PCG-XSH-RR), 64-bit state.
struct RandomState {
  uint64_t state = 0;
  uint64_t increment = 1442695040888963407ULL;
  // The output is scrambled from the state before the step: the top five bits choose a rotation of
  // 0 to 31, applied to the xorshifted word.
  uint32_t Next() {
    const uint64_t old = state;
    state = old * 6364136223846793005ULL + increment;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
    const auto rotation = static_cast<uint32_t>(old >> 59);
    // The mask keeps the left shift in range: for rotation 0 it turns 32, an undefined shift for
    // 32 bits, into 0.
    return (xorshifted >> rotation) | (xorshifted << ((32 - rotation) & 31));
  }
  // The first Next takes the zero state to the increment, the seed is added, and the second Next
  // mixes it in. Equal seeds therefore repeat the same sequence.
  void Seed(uint32_t seed) {
    state = 0;
    Next();
    state += seed;
    Next();
  }
};

// Built on first use and shared by Rnd and Randomize. Seed 0 makes the sequence repeatable in a
// run that does not call Randomize.
RandomState& Random() {
  static RandomState random = [] {
    RandomState seeded;
    seeded.Seed(0);
    return seeded;
  }();
  return random;
}

}  // namespace

std::string Dos::GetEnv(std::string_view name, bool* present) const {
  const char* value = std::getenv(std::string(name).c_str());
  if (present != nullptr) *present = value != nullptr;
  return value != nullptr ? std::string(value) : std::string();
}

void Dos::SetEnv(std::string_view name, std::string_view value) {
  setenv(std::string(name).c_str(), std::string(value).c_str(), 1);
}

void Dos::SupplyDefaultBlaster() {
  // A variable that is set but empty counts as present and is kept.
  if (std::getenv("BLASTER") == nullptr) SetEnv("BLASTER", kDefaultBlaster);
}

double Dos::ElapsedSeconds() const {
  Clock* clock = Pc().clock;
  return clock != nullptr ? clock->Seconds() : 0;
}

double Dos::Timer() const {
  if (Pc().host != nullptr) Pc().host->PollPoint();
  const std::tm start = LocalTime(start_time_);
  const double seconds = start.tm_hour * 3600.0 + start.tm_min * 60.0 + start.tm_sec + ElapsedSeconds();
  // The modulo wraps the count at midnight: a start at 23:59:59 plus 2 s is 86401 s, tick 1572498,
  // which becomes tick 18, or about 0.99 s.
  const auto ticks = static_cast<int64_t>(std::floor(seconds * kTicksPerSecond)) % kTicksPerDay;
  return static_cast<double>(ticks) / kTicksPerSecond;
}

std::string Dos::Date() const {
  const std::tm now = LocalTime(start_time_ + static_cast<std::time_t>(ElapsedSeconds()));
  char text[40];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", now.tm_mon + 1, now.tm_mday, now.tm_year + 1900);
  return text;
}

std::string Dos::Time() const {
  const std::tm now = LocalTime(start_time_ + static_cast<std::time_t>(ElapsedSeconds()));
  char text[40];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", now.tm_hour, now.tm_min, now.tm_sec);
  return text;
}

// Keeping 24 bits lets a float hold the integer exactly, so the largest result is
// 16777215/16777216 and never rounds up to 1.
float Rnd() { return static_cast<float>(Random().Next() >> 8) * (1.0f / 16777216.0f); }

void Randomize(uint32_t seed) { Random().Seed(seed); }

}  // namespace velka
