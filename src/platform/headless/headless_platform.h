// One call that gives the process a whole headless PC: virtual clock, key
// script, host, logging speaker, a fresh text screen, DOS services (C: = the
// current folder) and printer port, all in Pc(). The returned object owns the
// pieces; destroying it takes them out of Pc() again.
#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "platform/graphics.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/logging_speaker.h"
#include "platform/headless/scripted_keyboard.h"
#include "platform/headless/virtual_clock.h"
#include "platform/transcript_file.h"

namespace velka {

struct HeadlessOptions {
  std::string keys;                      // key script text ("@FILE" already read)
  double poll_step = kDefaultPollStep;   // virtual seconds per poll point
  ScreenshotCallback screenshot;         // called at {SHOT name}
  // Where text glyphs are drawn; without one, a Graphics already in Pc()
  // (an emulated screen installed before) is kept.
  Graphics* graphics = nullptr;
  std::string transcript_path;           // appended to when set; "-" is stdout
  bool memory_transcript = true;         // otherwise kept in memory for Transcript()
};

class HeadlessPlatform {
 public:
  HeadlessPlatform(const HeadlessPlatform&) = delete;
  HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;
  ~HeadlessPlatform();

  VirtualClock& clock() { return clock_; }
  ScriptedKeyboard& keyboard() { return keyboard_; }
  HeadlessHost& host() { return host_; }
  LoggingSpeaker& speaker() { return speaker_; }

  // More keys after those of the options; false with `error` on a bad script.
  bool Type(std::string_view script, std::string* error = nullptr);
  // Everything written to the text screen so far (in-memory transcript only).
  std::string Transcript();
  // Puts the transcript file in place (see TranscriptFile); false with
  // `error` set when it could not be written. The destructor does it too,
  // reporting a failure on stderr.
  bool FinishTranscript(std::string* error);

 private:
  friend std::unique_ptr<HeadlessPlatform> InstallHeadlessPlatform(const HeadlessOptions&, std::string*);
  HeadlessPlatform(const HeadlessOptions& options, std::vector<ScriptStep> steps);

  VirtualClock clock_;
  ScriptedKeyboard keyboard_;
  HeadlessHost host_;
  LoggingSpeaker speaker_;
  Graphics* graphics_ = nullptr;  // the one the options gave
  TranscriptFile transcript_file_;
  std::FILE* transcript_ = nullptr;
  char* memory_ = nullptr;  // open_memstream's buffer
  size_t memory_size_ = 0;
};

// nullptr with `error` set (one line) when the key script is bad or the
// transcript cannot be opened.
std::unique_ptr<HeadlessPlatform> InstallHeadlessPlatform(const HeadlessOptions& options = {},
                                                          std::string* error = nullptr);

}  // namespace velka
