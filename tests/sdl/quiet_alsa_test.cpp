// ALSA's messages never reach the terminal once SDL has loaded it: an
// unknown device name makes ALSA complain on stderr ("ALSA lib pcm.c:...:
// Unknown PCM"), and with its handler replaced nothing is written.
#include "platform/sdl/quiet_alsa.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/temp_folder.h"

namespace velka {
namespace {

using PcmOpen = int (*)(void**, const char*, int, int);

// What opening an unknown ALSA device writes to stderr.
std::string ComplaintOfAnUnknownDevice(PcmOpen open_pcm) {
  test::TempFolder folder;
  const std::string captured = folder / "stderr.txt";
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int file = open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(file, STDERR_FILENO);
  close(file);
  void* pcm = nullptr;
  EXPECT_NE(open_pcm(&pcm, "velka_no_such_device", 0, 0), 0);
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  return folder.Read("stderr.txt");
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
