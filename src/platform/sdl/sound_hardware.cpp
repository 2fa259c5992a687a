/*
 * Turns the options into a sample source and, unless no_card is set, an installed card that takes
 * over that source.
 */
#include "platform/sdl/sound_hardware.h"

#include "platform/emulated/input_option.h"
#include "platform/sdl/sdl_capture_source.h"

namespace velka {

int InstallSoundHardware(Platform& pc, const SoundHardwareOptions& options,
                         std::unique_ptr<EmulatedSoundCard>* card, std::string* message) {
  card->reset();
  message->clear();
  InputSpec spec;
  if (!ParseInputOption(options.input, &spec, message)) return 1;
  // Tested only after the parse, so a bad input value fails even when no card is wanted.
  if (options.no_card) return 0;
  if (options.headless && spec.kind == InputKind::kAuto) {
    spec.kind = InputKind::kTone;
    spec.hz = kDefaultToneHz;
  }
  std::unique_ptr<SampleSource> source = OpenSampleSource(spec, message);
  if (source == nullptr) return 1;
  *card = InstallSoundCard(pc, pc.dos.GetEnv("BLASTER"), std::move(source));
  return 0;
}

}  // namespace velka
