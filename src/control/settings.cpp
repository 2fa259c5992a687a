/*
 * Holds the one shared settings block, reset by assigning a fresh one.
 */
#include "control/settings.h"

namespace velka {

SettingsBlock Settings;

void ClearSettings() { Settings = SettingsBlock{}; }

}  // namespace velka
