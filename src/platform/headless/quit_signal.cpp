/*
 * Turns SIGINT and SIGTERM into a flag that the run polls through QuitSignalled.
 */
#include "platform/headless/quit_signal.h"

#include <csignal>

namespace velka {

namespace {

volatile std::sig_atomic_t quit_signalled = 0;

// Just sets the flag, since little else is allowed inside a signal handler.
extern "C" void OnQuitSignal(int) { quit_signalled = 1; }

}  // namespace

void CatchQuitSignals() {
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool QuitSignalled() { return quit_signalled != 0; }

}  // namespace velka
