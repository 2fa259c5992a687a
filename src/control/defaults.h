// The defaults procedures: DEF and start-up set every field marked as reset
// by DEF; DISPLAY 0 and STRIP 0 set the display fields alone.
#pragma once

namespace velka {

// Set by start-up, not by DEF.
inline constexpr const char* kDefaultProgName = "Velka Spectrograph 1.0";
inline constexpr const char* kDefaultProgAuthor = "Written by the Velka Spectrograph developers";
inline constexpr int kMaxBlock = 4096;

void SetDefaults();
void SetDisplayDefaults();

}  // namespace velka
