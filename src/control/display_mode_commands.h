// The display-mode, heading and logo commands of the display keyword table
// (display_commands.cpp): DISPLAY, STRIP, VERTI, VERTIPOS, TEXT/T, LOGO.
#pragma once
#include "control/commands.h"

namespace velka {

void DisplayCommand(const Command& c);
void StripCommand(const Command& c);
void VertiCommand(const Command& c);
void VertiPosCommand(const Command& c);
void HeadingTextCommand(const Command& c);
void LogoCommand(const Command& c);

}  // namespace velka
