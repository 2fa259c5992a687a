// One channel of frames libsndfile read as doubles (full scale 1.0) as
// 16-bit words: rounded to the nearest, halves to even, clipped at full
// scale. Integer data of every width lands on the same words a 16-bit file
// of it holds.
#pragma once
#include <cstdint>

namespace velka {

void ChannelWords(const double* frames, int count, int channels, int channel, int16_t* out);

}  // namespace velka
