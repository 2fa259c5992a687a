/*
 * Checks that the options given fit a batch render, copies them into a RenderRequest and passes
 * that to RenderFile. The checks come first, so a bad combination ends with one line on stderr and
 * status 1 before rendering begins.
 */
#include "render_run.h"

#include <unistd.h>

#include <cstdio>

#include "platform/emulated/input_option.h"
#include "render/render.h"

namespace velka {

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "%s%s\n", message.rfind("velka:", 0) == 0 ? "" : "velka: ", message.c_str());
  return 1;
}

// Only `text` is folded to lower case, so `end` must be given in lower case.
bool EndsWith(const std::string& text, const char* end) {
  const std::string e = end;
  if (text.size() < e.size()) return false;
  for (size_t i = 0; i < e.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[text.size() - e.size() + i])) != e[i]) return false;
  return true;
}

}  // namespace

int RunRenderCommand(const HostOptions& options) {
  if (options.render != "-" && !EndsWith(options.render, ".png"))
    return Fail("--render writes a PNG: give a name ending in .png, or - for standard output");
  if (options.render == "-" && options.csv == "-")
    return Fail("--render - and --csv - would both go to standard output: name one of them");
  InputSpec input;
  std::string error;
  // The tests run in this order so that a missing --input leaves `error` empty and gets the
  // general message, while a source that does not parse keeps its own.
  if (!options.input_given || !ParseInputOption(options.input, &input, &error) || input.kind != InputKind::kFile)
    return Fail(error.empty() ? "--render needs --input file:PATH, the sound file to render" : error);
  if (options.headless || options.keys_given || !options.screenshot.empty() || !options.transcript.empty())
    return Fail("--render runs without a screen or keys: --headless, --keys, --screenshot and --transcript do not go with it");
  RenderRequest request;
  request.png_path = options.render;
  request.input_path = input.path;
  request.channel = input.channel;
  request.csv_path = options.csv;
  request.clips_folder = options.clips;
  request.commands = options.commands;
  request.axes = options.axes;
  request.width = options.width;
  request.jobs = options.jobs;
  request.progress = isatty(STDERR_FILENO) == 1;
  const std::string& words = options.start_argument;
  if (!words.empty()) {
    // Six characters are "LOAD " and a name of at least one. "LOAD bird" gives "bird"; "Load bird"
    // is refused, as only all upper or all lower case matches.
    if (words.size() < 6 || (words.compare(0, 5, "LOAD ") != 0 && words.compare(0, 5, "load ") != 0))
      return Fail("--render takes only LOAD name after the options, not \"" + words + "\"");
    request.load_name = words.substr(5);
  }
  if (RenderFile(request, &error) != 0) return Fail(error);
  return 0;
}

}  // namespace velka
