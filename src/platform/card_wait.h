// Waiting for the sound card without spinning. The run loop polls the DMA
// count; when no block is complete it asks the card to idle until the words
// still missing from the block have been written. The card knows its rate and
// its position, so it sleeps for about that long on the platform's clock: a
// real sleep on the wall clock, a clock step on the virtual clock of headless
// runs (the same picture and the same counts every time).
#pragma once

namespace velka {

class CardWait {
 public:
  virtual ~CardWait() = default;
  // Idles until about `words` more words have reached the ring, never longer
  // than the host's LongestCardWait (kMaxCardWaitSeconds without a host); at
  // once when no transfer runs.
  virtual void WaitForWords(int words) = 0;
};

// The longest single wait of a host that serves a window or a key script, so
// that window events, refreshes and keys are still taken in at least 60 times
// a second.
inline constexpr double kMaxCardWaitSeconds = 1.0 / 60;

}  // namespace velka
