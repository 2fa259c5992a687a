// The BLASTER parser, as the driver and the emulated card both read it: the
// card sits where the driver looks whenever the fields it uses are there.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "acquisition/sound_card_driver.h"
#include "platform/blaster.h"
#include "platform/emulated/sound_card.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velka;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const BlasterFields fields = ParseBlasterFields(text);
  if (fields.base_port > 0xFFF) std::abort();  // three hexadecimal digits at most
  if ((fields.missing == 0) != (fields.has_a && fields.has_i && fields.has_d && fields.has_h)) std::abort();
  const CardSettings card = CardSettingsFromBlaster(text);
  if (card.high_channel < 5 || card.high_channel > 7) std::abort();
  if (fields.has_a && fields.base_port > 0 && card.base != fields.base_port) std::abort();
  if (fields.has_h && fields.high_dma >= 5 && fields.high_dma <= 7 && card.high_channel != fields.high_dma) std::abort();
  ParseBlasterText(text);
  if (Card.base_port != fields.base_port || Card.high_dma != fields.high_dma) std::abort();
  if (Card.ack16_port != static_cast<uint16_t>(Card.base_port + 0xF)) std::abort();
  return 0;
}
