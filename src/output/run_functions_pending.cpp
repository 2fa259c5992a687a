// Run and pause key functions whose subsystems are not in this build yet:
// each says so on one line at text row 30 and the run goes on. A function
// moves out of this file when its subsystem arrives.
#include "output/run_functions.h"

#include <string>

#include "platform/platform.h"

namespace velka {

namespace {

void NotThereYet(const char* what) {
  TextScreen& text = Pc().text;
  text.Locate(30, 1);
  text.Print(std::string(" ") + what + " is not in this build yet ");
}

}  // namespace

void CursorMode(CursorLayout) { NotThereYet("The cursor measurement"); }

}  // namespace velka
