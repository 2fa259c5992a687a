// The one call app/main makes for the sound hardware: parse the `--input`
// value, open that source and put the emulated card, its DMA controller and
// the interrupt controller on the platform's bus at the base port and high
// channel of the BLASTER description in force. Call it after the platform's
// DOS services are in place and the default BLASTER has been supplied.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/emulated/sound_card.h"
#include "platform/platform.h"

namespace velka {

struct SoundHardwareOptions {
  std::string input = "auto";  // the --input value
  bool no_card = false;        // --no-card: the bus stays empty
  // Headless runs stay reproducible: `auto` takes the tone generator there
  // without looking for a capture device.
  bool headless = false;
};

// 0 when the program can go on: `card` holds the installed card (nullptr with
// no_card) and `message` may hold a one-line notice to show (the fallback of
// `auto`). 1 on a host-level failure (bad --input value, unreadable file, no
// capture device for `mic`): `message` says what, in one line.
int InstallSoundHardware(Platform& pc, const SoundHardwareOptions& options,
                         std::unique_ptr<EmulatedSoundCard>* card, std::string* message);

}  // namespace velka
