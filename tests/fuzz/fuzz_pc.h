// What the file-reader targets share: a headless PC installed once for the
// process, with drive C: a fresh folder, and the fuzz input written there
// as a file under the name the reader is asked for.
#pragma once
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/headless/headless_platform.h"
#include "platform/platform.h"

namespace velka::fuzz {

// The folder C: stands for; the PC is installed on the first call and the
// folder removed when the process ends.
inline const std::string& PcFolder() {
  static char path[] = "/tmp/velka-fuzz-XXXXXX";  // outlives every destructor
  static const std::string folder = [] {
    if (mkdtemp(path) == nullptr) std::abort();
    static std::unique_ptr<HeadlessPlatform> pc;
    HeadlessOptions options;
    options.memory_transcript = false;  // nothing piles up over millions of runs
    pc = InstallHeadlessPlatform(options);
    if (pc == nullptr) std::abort();
    Pc().dos.MapDrive('C', path);
    std::atexit([] {
      std::error_code error;
      std::filesystem::remove_all(path, error);
    });
    return std::string(path);
  }();
  return folder;
}

// Writes the bytes as C:\<name>, replacing what the run before left.
inline void WriteInput(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = PcFolder() + "/" + name;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  if (std::fclose(file) != 0) std::abort();
}

}  // namespace velka::fuzz
