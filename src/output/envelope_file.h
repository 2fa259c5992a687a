// The envelope file of a run: a sample file whose header is written when it
// is created and whose samples are the envelope values, one per frame.
#pragma once
#include <cstdint>

namespace velka {

// Creates the file (an earlier file of the name is replaced), writes the
// header and places the file after it. Returns 0, or -1 (reported, nothing
// open) when it cannot be created.
int OpenEnvelopeFile();
// One signed 16-bit value, little-endian; a write that fails closes the file
// and is reported, the run goes on without it.
void WriteEnvelopeValue(int16_t value);
// Closes the file and writes its header again, now with the count of the
// values (the date and time stay those of its creation).
void CloseEnvelopeFile();

}  // namespace velka
