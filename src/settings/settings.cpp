/*
 * Holds the global settings record and resets it by assigning a default-initialised one.
 */
#include "settings/settings.h"

namespace velka {

SettingsBlock Settings;

void ClearSettings() { Settings = SettingsBlock{}; }

}  // namespace velka
