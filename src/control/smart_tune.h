// Choice of the overlap (and a limit on the block size) from the machine's
// measured capacity, run by the refresh while SMART is 1.
#pragma once

namespace velka {

// Set while the IDSL file loop plays the files the external menu picks; the
// loop owns it. It lowers the capacity estimate for 512-point transforms.
extern bool IdslLoopActive;

void SmartTune();

}  // namespace velka
