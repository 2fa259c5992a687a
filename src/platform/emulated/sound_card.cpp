#include "platform/emulated/sound_card.h"

#include <cctype>

namespace velka {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The text after the first occurrence of `letter`, either case.
std::string_view FieldAfter(std::string_view text, char letter) {
  for (size_t i = 0; i < text.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) == letter) return text.substr(i + 1);
  return {};
}

}  // namespace

CardSettings CardSettingsFromBlaster(std::string_view blaster) {
  CardSettings settings;
  const std::string_view a = FieldAfter(blaster, 'A');
  int base = 0;
  int digits = 0;
  while (digits < static_cast<int>(a.size()) && digits < 3 && HexDigit(a[digits]) >= 0)
    base = base * 16 + HexDigit(a[digits++]);
  if (digits > 0 && base > 0) settings.base = static_cast<IoPort>(base);
  const std::string_view h = FieldAfter(blaster, 'H');
  if (!h.empty() && h[0] >= '5' && h[0] <= '7') settings.high_channel = h[0] - '0';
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
