// The pause key that prints the screen on the printer the settings name.
#include "output/hardcopy.h"
#include "output/run_functions.h"
#include "settings/settings.h"

namespace velka {

void Hardcopy() { PrintHardcopy(Settings.PRINTER); }

}  // namespace velka
