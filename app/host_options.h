// The host options of the velka program and the DOS start argument among them.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "control/startup.h"

namespace velka {

// Filled once by ParseHostOptions and then handed on as const. The defaults double as "not given"
// marks: an empty string or a 0 means the option was absent, and the _given flags stand beside the
// fields where the text alone cannot tell, because it has a default or may be given empty.
struct HostOptions {
  bool headless = false;
  // Separates a typed "--input auto" from the default of the same text: a headless run swaps auto
  // for the test tone only when this is false, and --render refuses to start without it.
  bool input_given = false;
  std::string input = "auto";
  std::string keys;  // the option as given: TEXT or @FILE
  // Needed because --keys "" is a valid empty script: a window run puts the scripted keyboard in
  // front on this flag, not on the text, and --render refuses even an empty one.
  bool keys_given = false;
  // Saved after the program has ended, and only when ProgramRan accepts its status; a failed save
  // turns the status into 1.
  std::string screenshot;
  // Empty means different things by mode: a headless run then writes its text lines to stdout,
  // while a window run keeps no transcript. "-" is stdout in both.
  std::string transcript;
  // The parser accepts 1 to 16, so 0 can only be the default.
  int scale = 0;  // 0: the largest whole factor that fits
  // When set, the path is tried for writing before anything starts, and becomes the printer's
  // target before the program runs. Empty leaves the printer's own target alone.
  std::string lpt;
  // Upper-case letter and host folder, in command-line order. A letter given twice stays in the
  // list twice, and the drives are mapped in this order. They must be mapped before the program's
  // own folder is placed, since that step looks for a drive that holds the folder or else a letter
  // still free.
  std::vector<std::pair<char, std::string>> drives;
  // With this set OpenInput returns null on purpose, so callers must test it before they take a
  // null source for a failure.
  bool no_card = false;
  // Acted on only after the whole line has parsed, so "--help --bogus" reports the unknown option.
  // It wins over --list-inputs, which in turn wins over --render.
  bool help = false;
  bool list_inputs = false;
  // The words "LOAD" and "bird" arrive here as "LOAD bird", whether or not options stood between
  // them. Quoted or not, the result is the same string.
  std::string start_argument;  // the words that are not options, joined by blanks
  // Batch rendering (--render): the picture, and what goes with it.
  std::string render;  // OUT.png
  // "-" is standard output, which --render may not claim at the same time. Without --render a path
  // here is an error.
  std::string csv;
  std::string commands;
  // Lets main refuse --commands without --render even when its text is empty; the render itself
  // reads only the text.
  bool commands_given = false;
  bool axes = false;
  // The parser accepts 1 to 1000000, so a value other than 0 proves that --width was given; main
  // relies on this to refuse it without --render. The same holds for `jobs`, which runs from 1 to
  // 1024.
  int width = 0;
  int jobs = 0;  // --jobs N; 0: every core the program may use
  std::string clips;  // --clips DIR
};

// Printed as it stands by fputs, which adds no line end, so the last line must keep its own. The
// ranges and defaults in the text are written out by hand: a changed limit in ParseHostOptions,
// such as the 16 of --scale, has to be changed here too.
inline constexpr const char* kUsage =
    "usage: velka [--headless] [--input auto|mic[:NAME]|file:PATH|file:-|tone:HZ|noise|sweep]\n"
    "             [--keys TEXT|@FILE] [--screenshot PATH.png] [--transcript PATH|-] [--scale N]\n"
    "             [--lpt PATH] [--drive X=DIR] [--no-card] [--list-inputs] [-h|--help]\n"
    "             [--] [OK | GO | LOAD name]\n"
    "\n"
    "  --headless          no window: an in-memory screen and a virtual clock; the program\n"
    "                      ends when the key script is used up (no --keys: at the first wait);\n"
    "                      without --transcript the text lines go to stdout\n"
    "  --input SOURCE      what the emulated sound card hears: auto (the capture device, or a\n"
    "                      test tone when there is none; headless runs use the tone), mic\n"
    "                      (mic:NAME: a device by its name or number in --list-inputs),\n"
    "                      file:PATH (a sound file, looped; file:PATH#2 for its second\n"
    "                      channel; converted to SF when its rate is another), file:- (a\n"
    "                      WAV or AU stream on standard input; silence after its end),\n"
    "                      tone:HZ, noise or sweep\n"
    "  --keys TEXT|@FILE   a key script, typed before the keyboard (in a window the keyboard\n"
    "                      takes over when it ends): characters as they stand, {ENTER} {ESC}\n"
    "                      {SPACE} {TAB} {BACKSPACE} {F1}..{F12} {UP} {DOWN} {LEFT} {RIGHT}\n"
    "                      {HOME} {END} {PGUP} {PGDN} {INS} {DEL} {CTRL-LEFT} {CTRL-RIGHT} ...,\n"
    "                      {WAIT 2.5} (no key for 2.5 s), {SHOT name.png} (a screenshot), {{ (a \"{\")\n"
    "  --screenshot PATH   the screen as a PNG when the program ends (the name ends in .png)\n"
    "  --transcript PATH   every character written to the text screen, appended in UTF-8\n"
    "                      (- for stdout); a row a run rewrites at every frame goes in\n"
    "                      when its text changes, at most once a second\n"
    "  --scale N           window size as a whole factor of 640 x 480 (1..16; default: the\n"
    "                      largest that fits; a larger one is lowered to that)\n"
    "  --lpt PATH          where the printer port LPT1: writes hardcopies (a file or a printer\n"
    "                      device, checked for writing at start); default LPT1.PRN in the\n"
    "                      start folder, named on the screen after each hardcopy; send it to\n"
    "                      a printer with lp -o raw LPT1.PRN\n"
    "  --drive X=DIR       DOS drive X: is the folder DIR (C: is the current folder); the\n"
    "                      program's own folder, on a drive of its own (Z:), is read-only\n"
    "  --no-card           no sound card on the bus, as on a PC without one\n"
    "  --list-inputs       the capture devices there are, numbered for --input mic:N\n"
    "  --help (or -h)      this text\n"
    "\n"
    "velka --render OUT.png|- --input file:IN[#N] [--csv OUT.csv|-] [--commands \"TEXT\"]\n"
    "      [--axes] [--width N] [--clips DIR] [--jobs N] [LOAD name]\n"
    "  analyses the whole sound file IN with the run's analysis (the settings of the\n"
    "  defaults, MYVELKA.MY2, LOAD name, then TEXT: commands separated by commas as in\n"
    "  a setup file, or keywords with their values one after the other, \"FFT 1024 OVL\n"
    "  75 NYQ\"; every command applies or the render ends with one line naming it, also\n"
    "  for a value the prompt would replace, such as FFT 1000) at the file's own rate\n"
    "  (1000 to 768000 s/s; when one of them sets SF the file is converted to that\n"
    "  rate) and writes the spectrogram as an indexed PNG, one column per column a run\n"
    "  draws; --csv adds one row per column (time_s,peak_hz,peak_db,envelope), --axes\n"
    "  a frequency axis, time ticks, the colour bar and a title, --width N packs the\n"
    "  columns into N (the highest level of each group), --clips DIR writes the sound\n"
    "  around each trigger event into DIR as EV0001.WAV ... with a line each in\n"
    "  CLIPS.DAT (the trigger and TRIGCLIP before,after from TEXT or a setup file);\n"
    "  file:- reads the file from standard input.\n"
    "  --jobs N analyses the file in N stretches side by side and compresses the PNG\n"
    "  on N threads (default: every core; --jobs 1 for one). Only 16-bit PCM WAV\n"
    "  files at the analysed rate are shared out; converted files, other kinds,\n"
    "  file:-, and the settings whose state runs through the whole file (SPECMODE 2,\n"
    "  3 and 4: averaging and maximum hold; DITHER; --clips) are analysed on one core.\n"
    "  A render starts no host program: each SHELL, RUN, EDIT, TALK ... line is\n"
    "  named on stderr and skipped.\n"
    "  - for OUT.png or OUT.csv is standard output. Example:\n"
    "    velka --render bird.png --csv bird.csv --commands \"FFT 1024 OVL 75\" --input file:bird.wav\n"
    "  A folder of files on all cores, with GNU parallel:\n"
    "    parallel velka --render {.}.png --csv {.}.csv --jobs 1 --input file:{} ::: *.wav\n"
    "  and across machines with its --sshlogin.\n"
    "  OK | GO             start a run at once; LOAD name: replay the setup file name.MY2\n"
    "\n"
    "Options may stand anywhere on the line (velka GO --input tone:440 takes both); the\n"
    "words that are not options are the start argument, and so is every word after --.\n"
    "\n"
    "BLASTER (default \"A220 I5 D1 H5 P330 T6\") describes the card; set but empty, the\n"
    "program asks for the base port and the high DMA channel. Exit status: 0 when the\n"
    "program ended, 1 for a bad option or a host failure, 2 when a start-up check of the\n"
    "card refused the start. A window needs an X11 or Wayland display; closing it quits.\n";

// Exit statuses: 0 when the program ended (Q/QUIT, the end of the key
// script, Q at the ENTER prompt); 1 for a host-level failure, with one line
// on stderr; kStartRefused (2) when a start-up check of the program ended it.
inline bool ProgramRan(int status) { return status == 0 || status == kStartRefused; }

// false with a one-line `error` for an unknown option or a bad value.
bool ParseHostOptions(int argc, char** argv, HostOptions* options, std::string* error);

}  // namespace velka
