// ALSA's messages never reach the terminal once SDL has loaded it: an
// unknown device name makes ALSA complain on stderr ("ALSA lib pcm.c:...:
// Unknown PCM"), and with its handler replaced nothing is written.
#include "platform/sdl/quiet_alsa.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/stderr_capture.h"

namespace velka {
namespace {

using PcmOpen = int (*)(void**, const char*, int, int);

// What opening an unknown ALSA device writes to stderr.
std::string ComplaintOfAnUnknownDevice(PcmOpen open_pcm) {
  return test::StderrOf([open_pcm] {
    void* pcm = nullptr;
    EXPECT_NE(open_pcm(&pcm, "velka_no_such_device", 0, 0), 0);
  });
}

TEST(QuietAlsa, AlsasOwnMessagesAreNotWritten) {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW);
  if (alsa == nullptr) GTEST_SKIP() << "no ALSA library here";
  auto open_pcm = reinterpret_cast<PcmOpen>(dlsym(alsa, "snd_pcm_open"));
  ASSERT_NE(open_pcm, nullptr);
  const std::string before = ComplaintOfAnUnknownDevice(open_pcm);
  if (before.find("ALSA lib") == std::string::npos) GTEST_SKIP() << "this ALSA says nothing of an unknown device";
  QuietAlsaMessages();
  EXPECT_EQ(ComplaintOfAnUnknownDevice(open_pcm), "");
  dlclose(alsa);
}

}  // namespace
}  // namespace velka
