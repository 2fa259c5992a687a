// What a piece of code writes to standard error, through stdio or straight
// to the descriptor (as the sound libraries do): captured in a file for the
// time it runs, then the terminal's stderr is back.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "platform/temp_folder.h"

namespace velka::test {

inline std::string StderrOf(const std::function<void()>& run) {
  TempFolder folder;
  const std::string captured = folder / "stderr.txt";
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int file = open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  EXPECT_GE(file, 0) << "cannot capture standard error in " << captured;
  if (file < 0) {
    if (saved >= 0) close(saved);
    return "(standard error not captured)";
  }
  dup2(file, STDERR_FILENO);
  close(file);
  run();
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  return folder.Read("stderr.txt");
}

}  // namespace velka::test
