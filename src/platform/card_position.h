// How far the sound card's transfer has got, counted without a wrap: the
// words its DMA channel has moved since the channel's count was last
// programmed. The channel's 16-bit count register says where in the ring the
// card writes; this says how many times it has gone round the ring as well,
// so that the run loop sees a pause of any length, also one that lasts a
// whole number of ring laps.
#pragma once
#include <cstdint>

namespace velka {

class CardPosition {
 public:
  virtual ~CardPosition() = default;
  // Words moved through the channel, as of the last read of its count
  // register (reading this moves nothing).
  virtual int64_t WordsMoved() = 0;
};

}  // namespace velka
