// The key-script parser: any text gives steps or a one-line message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velka;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<velka::ScriptStep> steps;
  std::string error;
  if (ParseKeyScript(text, &steps, &error)) {
    if (steps.size() > size) std::abort();  // every step is typed with at least one character
    for (const ScriptStep& step : steps) {
      if (step.kind == ScriptStep::Kind::kWait && !(step.seconds >= 0)) std::abort();
    }
  } else if (error.empty() || error.find('\n') != std::string::npos) {
    std::abort();
  }
  return 0;
}
