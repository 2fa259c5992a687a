// The functions of the files-and-output subsystem that the run and pause
// keys reach: cursor measurement, hardcopy, image save and the trigger keys.
#pragma once

namespace velka {

enum class CursorLayout { kNormal = 0, kStrip = 1 };

void CursorMode(CursorLayout layout);  // cursor measurement on the paused picture
void Hardcopy();                       // print the screen
void SaveScreenImage();                // save the screen as a BMP picture
void TriggerMark();                    // run key M: a manual trigger mark
void TriggerSwitch();                  // run key T: trigger on/off

}  // namespace velka
