// The real-time loop of a run: from the start of the card's transfer until
// the stop flag is set it polls the keyboard (when the spectra count stands
// at a multiple of KEYPOLL or has passed one since the last read), takes
// every block the card completes, hands it
// to recording when REC is on and to the layout of the display mode, and
// reports late blocks. Between blocks it lets the card wait instead of
// spinning on the DMA count.
#pragma once
#include <cstdint>

#include "acquisition/capture_ring.h"

namespace velka {

// Writes one conditioned block to the record file. The recording part
// installs it for its recording run; while none is installed no block is
// written.
using BlockRecorder = void (*)(const int16_t* block, int count);
void SetBlockRecorder(BlockRecorder recorder);

// The loop itself (the recording run calls it between opening and closing
// the record file). Starts the capture transfer, runs until the stop flag is
// 1, stops the transfer. A host quit request (window closed, signal, key
// script used up) sets the stop flag at the next pass.
void RunLoop();

// The loss mark's geometry for the layout in use and the current column.
LossMarkGeometry CurrentLossMark();

// The samples one block holds after conditioning: BLOCK / DECIMATE.
int ConditionedSamples();

// Words the card still has to write before the block it is writing now is
// complete, from the last count read.
int WordsToNextBlock();

}  // namespace velka
