// Standard error sent to /dev/null for as long as the object lives. The
// sound libraries under SDL print their device probing (a dozen "ALSA lib"
// lines on a machine without a sound card) straight to stderr, and the
// decoders under libsndfile (libmpg123) their complaints about a file; what
// matters comes back through the library's own error and is said in one line
// of our own.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace velka {

class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace velka
