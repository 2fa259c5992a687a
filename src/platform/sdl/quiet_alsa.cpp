#include "platform/sdl/quiet_alsa.h"

#include <dlfcn.h>

namespace velka {

namespace {

// ALSA's handler type: file, line, function, error and a printf format.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void SayNothing(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAlsaMessages() {
  // Only a library already loaded (by SDL) is looked at: the program itself
  // never loads ALSA.
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (alsa == nullptr) return;
  auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set != nullptr) set(SayNothing);
  dlclose(alsa);
}

}  // namespace velka
