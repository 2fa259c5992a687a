// A PCX picture drawn into the screen at a pixel position with the screen's
// own palette: four-plane files into their planes, any other plane count as
// black and white (colours 0 and 15).
#pragma once
#include <string_view>

namespace velka {

inline constexpr int kPcxDrawn = 0;
inline constexpr int kPcxCannotOpen = -1;   // missing, a folder, unreadable
inline constexpr int kPcxNotPcx = -2;       // byte 0 is not 10, or no whole header

// Draws the logo with its top-left pixel at (x, y); nothing is drawn outside
// the screen. Leaves the VGA registers as every drawing routine expects them.
int DrawPcxLogo(std::string_view dos_name, int x, int y);

// DrawPcxLogo for the screen builders: a failure is said on text row 30.
void DrawLogoOrSay(std::string_view dos_name, int x, int y);
// The logo of the settings (LogoFile at LogoX, LogoY), when LogoFile is set:
// what the layouts' set-ups draw.
void DrawSettingsLogo();

}  // namespace velka
