// ALSA's own messages ("ALSA lib pcm.c:...: underrun occurred") go to
// stderr from SDL's audio thread at any moment, not only while a device is
// probed. Once SDL has loaded ALSA, its message handler is replaced by one
// that says nothing; the failures that matter come back through SDL.
#pragma once

namespace velka {

// Call after SDL's audio subsystem started; does nothing when ALSA is not
// the library SDL loaded. Safe to call more than once.
void QuietAlsaMessages();

}  // namespace velka
