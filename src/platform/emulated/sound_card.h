// The emulated sound hardware as one unit: the card's DSP at its base port,
// the second DMA controller with its page registers, and the master
// interrupt controller. Installing it puts all three on the platform's port
// bus; destroying it leaves the bus empty again (a PC without a card).
#pragma once
#include <memory>
#include <string_view>

#include "platform/emulated/dma_controller.h"
#include "platform/emulated/interrupt_controller.h"
#include "platform/emulated/sample_source.h"
#include "platform/emulated/sound_dsp.h"
#include "platform/platform.h"

namespace velka {

// Where the card's jumpers put it.
struct CardSettings {
  IoPort base = 0x220;
  int high_channel = 5;
  DspConfig dsp;
};

// The card's settings from a BLASTER description, read as the driver reads
// it (platform/blaster.h): the base of the A field and the channel of the H
// field. A field that is missing (no A or H, letters being upper case) or
// unusable keeps the card's factory setting (0x220, channel 5).
CardSettings CardSettingsFromBlaster(std::string_view blaster);

class EmulatedSoundCard {
 public:
  EmulatedSoundCard(Platform& pc, const CardSettings& settings, std::unique_ptr<SampleSource> source);
  EmulatedSoundCard(const EmulatedSoundCard&) = delete;
  EmulatedSoundCard& operator=(const EmulatedSoundCard&) = delete;

  SoundDsp& Dsp() { return dsp_; }
  DmaController& Dma() { return dma_; }
  InterruptController& Pic() { return pic_; }
  SampleSource* Source() { return source_.get(); }

 private:
  // Declared first: the DSP refers to it until the end.
  std::unique_ptr<SampleSource> source_;
  DmaController dma_;
  InterruptController pic_;
  SoundDsp dsp_;
};

// What app/main calls once the BLASTER description in force is known (the
// host's, or the one the platform supplied): the card at the base port and
// high channel it names, fed by `source` (none: silence).
std::unique_ptr<EmulatedSoundCard> InstallSoundCard(Platform& pc, std::string_view blaster,
                                                    std::unique_ptr<SampleSource> source);

}  // namespace velka
