/*
 * Holds the one shared program state, reset by assigning a fresh value.
 */
#include "control/program_state.h"

namespace velka {

ProgramState Program;

void ClearProgramState() { Program = ProgramState{}; }

}  // namespace velka
