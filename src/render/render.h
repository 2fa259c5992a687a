// Batch rendering: a whole sound file through the run's analysis to a
// spectrogram picture (an indexed PNG) and, when asked, a CSV of one row per
// column. No screen, no clock, no emulated card: the file is streamed block
// by block through the same conditioning, frame schedule, levels and colour
// map as a live run, so a rendered column is the column a run would draw.
#pragma once
#include <string>

namespace velka {

struct RenderRequest {
  std::string png_path;       // OUT.png
  std::string input_path;     // the sound file
  int channel = 1;            // 1-based, as file:PATH#N
  std::string csv_path;       // empty: no CSV
  std::string commands;       // one line for the interpreter, after the setup files
  std::string load_name;      // LOAD name, replayed after MYVELKA.MY2
  bool axes = false;          // frequency axis, time ticks, colour bar, title
  int width = 0;              // 0: one pixel per column; else the columns packed into this many
  bool progress = false;      // a progress bar on stderr
  int jobs = 0;               // threads; 0: every core the program may use
  std::string clips_folder;   // --clips DIR: the trigger's event clips go there; empty: none
};

// Runs the render. 0 when both files were written; 1 with a one-line
// `error` otherwise, and no file left under either final name.
int RenderFile(const RenderRequest& request, std::string* error);

}  // namespace velka
