#include "render/render_settings.h"

#include "control/commands.h"
#include "control/defaults.h"
#include "control/program_state.h"
#include "control/refresh.h"
#include "control/setup_files.h"
#include "control/wait_key.h"
#include "platform/line_input.h"
#include "platform/platform.h"
#include "render/render.h"
#include "settings/settings.h"

namespace velka {

namespace {

constexpr int kLowestRate = 4600;
constexpr int kHighestRate = 44100;

bool Run(const std::string& line, std::string* error) {
  const int reports = ReportCount();
  const int replies = ReplyCount();
  Program.CommandLine = line;
  Program.TypedLine = line;
  const int status = ExecuteCommand(line);
  if (ReportCount() != reports) {
    // The interpreter's own message, without the blanks around it.
    const std::string& report = LastReport();
    const size_t first = report.find_first_not_of(' ');
    const size_t last = report.find_last_not_of(' ');
    *error = first == std::string::npos ? "the command " + line + " was refused"
                                        : report.substr(first, last - first + 1);
    return false;
  }
  // With no keyboard a question would get an empty reply: the value must
  // come with the command.
  if (ReplyCount() != replies) {
    *error = "the command " + line + " asks for a value: give it on the line";
    return false;
  }
  if (status == kCommandQuit || QuitCommandGiven()) {
    *error = "the command " + line + " ends the program; nothing to render";
    return false;
  }
  return true;
}

}  // namespace

bool PrepareRenderSettings(const RenderRequest& request, int file_rate, std::string* error) {
  ClearProgramState();
  ClearQuitCommand();
  Settings.ProgName = kDefaultProgName;
  Settings.ProgAuthor = kDefaultProgAuthor;
  SetDefaults();
  Settings.MaxBlock = kMaxBlock;
  // The file's own rate, so that its whole band is analysed; the setup
  // files and the command line may still choose another one, and the file
  // is then resampled to it as a live file input is.
  if (file_rate >= kLowestRate && file_rate <= kHighestRate && !Run("SF " + std::to_string(file_rate), error))
    return false;
  if (Pc().dos.Exists("MYVELKA.MY2") && !Run("LOAD MYVELKA", error)) return false;
  if (!request.load_name.empty() && !Run("LOAD " + request.load_name, error)) return false;
  if (!request.commands.empty() && !Run(request.commands, error)) return false;
  RefreshDerived();
  return true;
}

}  // namespace velka
