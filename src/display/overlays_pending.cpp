// Overlays not in this build yet draw nothing; the layouts already call them
// at the places where they belong. A function moves out of this file when the
// overlays arrive.
#include "display/overlays.h"

namespace velka {

void DrawFrequencyAxis(int, int, float, float, int, int) {}
void DrawGridAndMarks() {}
void DrawStripAxes() {}
void DrawVerticalAxes() {}
void DrawStripGrid() {}
void DrawStatusBlock() {}

}  // namespace velka
