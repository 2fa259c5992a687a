#include "platform/emulated/sound_card.h"

#include "platform/blaster.h"

namespace velka {

CardSettings CardSettingsFromBlaster(std::string_view blaster) {
  // The driver's own reading of the description, so that the card sits
  // where the driver looks; a field that is missing or unusable keeps the
  // factory setting.
  CardSettings settings;
  const BlasterFields fields = ParseBlasterFields(blaster);
  if (fields.has_a && fields.base_port > 0) settings.base = fields.base_port;
  if (fields.has_h && fields.high_dma >= 5 && fields.high_dma <= 7) settings.high_channel = fields.high_dma;
  return settings;
}

EmulatedSoundCard::EmulatedSoundCard(Platform& pc, const CardSettings& settings, std::unique_ptr<SampleSource> source)
    : source_(std::move(source)),
      dma_(pc.ports, pc.memory),
      pic_(pc.ports),
      dsp_(pc, settings.base, settings.high_channel, dma_, settings.dsp) {
  dsp_.SetSource(source_.get());
}

std::unique_ptr<EmulatedSoundCard> InstallSoundCard(Platform& pc, std::string_view blaster,
                                                    std::unique_ptr<SampleSource> source) {
  return std::make_unique<EmulatedSoundCard>(pc, CardSettingsFromBlaster(blaster), std::move(source));
}

}  // namespace velka
