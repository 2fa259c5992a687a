/*
 * Builds a headless PC, hooks its parts into the global Pc() and unhooks them when the object
 * dies. InstallHeadlessPlatform parses the keys and opens a transcript file before it touches
 * Pc(), so when either fails the parts already installed stay in place. The transcript goes to
 * stdout, a file or a memory stream, and transcript_ points at the one in use.
 */
#include "platform/headless/headless_platform.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace velka {

// The keyboard, host and speaker keep pointers to clock_, which is declared before them and so
// outlives them.
HeadlessPlatform::HeadlessPlatform(const HeadlessOptions& options, std::vector<ScriptStep> steps)
    : clock_(options.poll_step),
      keyboard_(std::move(steps), &clock_, options.screenshot),
      host_(&clock_, &keyboard_),
      speaker_(&clock_) {}

HeadlessPlatform::~HeadlessPlatform() {
  Platform& pc = Pc();
  // Once a newer platform is installed, Pc() holds its parts, and clearing them here would unplug
  // it.
  if (pc.host == &host_) {  // still the installed one: take everything out
    pc.clock = nullptr;
    pc.keyboard = nullptr;
    pc.host = nullptr;
    pc.speaker = nullptr;
    if (graphics_ != nullptr && pc.graphics == graphics_) pc.graphics = nullptr;
    pc.text.SetGraphics(pc.graphics);
    pc.text.SetTranscript(nullptr);
    pc.printer.Close();
  }
  if (transcript_ == stdout) {
    std::fflush(stdout);
  } else if (transcript_ != nullptr && transcript_ != transcript_file_.Stream()) {
    std::fclose(transcript_);  // in memory
  }
  // open_memstream leaves its buffer to the caller, who may free it only after the stream is
  // closed, as done above.
  std::free(memory_);
  // transcript_file_ puts a transcript file in place as it goes.
}

bool HeadlessPlatform::Type(std::string_view script, std::string* error) {
  std::vector<ScriptStep> steps;
  if (!ParseKeyScript(script, &steps, error)) return false;
  keyboard_.Append(steps);
  return true;
}

bool HeadlessPlatform::FinishTranscript(std::string* error) {
  std::FILE* file = transcript_file_.Stream();
  if (file == nullptr) return true;
  if (Pc().host == &host_) Pc().text.SetTranscript(nullptr);
  // A pointer kept after Finish could be taken by the destructor for a memory stream and closed
  // there.
  if (transcript_ == file) transcript_ = nullptr;
  return transcript_file_.Finish(error);
}

std::string HeadlessPlatform::Transcript() {
  if (memory_ == nullptr && transcript_ == nullptr) return {};
  // The memory stream brings memory_ and memory_size_ up to date only on a flush or close.
  std::fflush(transcript_);
  return memory_ != nullptr ? std::string(memory_, memory_size_) : std::string();
}

std::unique_ptr<HeadlessPlatform> InstallHeadlessPlatform(const HeadlessOptions& options, std::string* error) {
  std::vector<ScriptStep> steps;
  if (!ParseKeyScript(options.keys, &steps, error)) return nullptr;
  std::unique_ptr<HeadlessPlatform> platform(new HeadlessPlatform(options, std::move(steps)));
  if (options.transcript_path == "-") {
    platform->transcript_ = stdout;
  } else if (!options.transcript_path.empty()) {
    std::string why;
    if (!platform->transcript_file_.Open(options.transcript_path, &why)) {
      if (error != nullptr) *error = "velka: " + why;
      return nullptr;
    }
    platform->transcript_ = platform->transcript_file_.Stream();
  } else if (options.memory_transcript) {
    platform->transcript_ = open_memstream(&platform->memory_, &platform->memory_size_);
  }

  Platform& pc = Pc();
  pc.clock = &platform->clock_;
  pc.keyboard = &platform->keyboard_;
  pc.host = &platform->host_;
  pc.speaker = &platform->speaker_;
  if (options.graphics != nullptr) pc.graphics = options.graphics;  // else keep a screen installed before
  platform->graphics_ = options.graphics;
  // This replaces the whole text screen, so its graphics and transcript have to be set afterwards.
  pc.text = TextScreen();
  pc.text.SetGraphics(pc.graphics);
  pc.text.SetTranscript(platform->transcript_);
  pc.dos.Reset();
  pc.printer.Close();
  pc.printer.SetTarget("LPT1.PRN");
  return platform;
}

}  // namespace velka
