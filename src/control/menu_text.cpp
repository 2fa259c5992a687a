/*
 * Builds the menu as plain strings, with two flags choosing between variants of the recording line
 * and the block-size line. Nothing is printed here: ShowMenuPage prints the lines in order and
 * finds the place for its second heading by index, so the position of a line matters as well as
 * its text.
 */
#include "control/menu_page.h"

namespace velka {

std::vector<std::string> BuiltInMenuLines(bool rec_on, bool full_ring_ran) {
  // A hex escape takes in every hex digit that follows it, so the character after \xFB must not be
  // 0-9 or A-F in either case; here it is a space or punctuation.
  std::vector<std::string> lines = {
      " Frequency Ranges:            Normal Display      Strip Display",
      " M08)   8000 s/s              0 -  3500 Hz        0 -  3125 Hz",
      " M09)   9600 s/s              0 -  4200 Hz        0 -  3750 Hz",
      " M11)  11025 s/s              0 -  4800 Hz        0 -  4300 Hz",
      " M16)  16000 s/s              0 -  7000 Hz        0 -  6250 Hz",
      " M22)  22050 s/s              0 -  9600 Hz        0 -  8600 Hz",
      " M32)\xFB 32000 s/s              0 - 14000 Hz        0 - 12500 Hz",
      " M44)  44100 s/s  CD          0 - 19200 Hz        0 - 17200 Hz",
      " SF n) sampling frequency     Offset On/Off\xFB) Offset   GainUp n) Software Gain",
  };
  lines.push_back(rec_on ? " Rec On/Off\xFB,BufferPath,RecPath,RecSize,RecMode,Save,SaveWav) Recording"
                         : " Rec On/Off\xFB) Recording");
  // The 9 lines above and the recording line fill indexes 0 to 9, so the FFT line is index 10,
  // equal to kProcessingFirstLine. Adding or removing a line before it means changing that
  // constant too.
  lines.insert(lines.end(), {
      " FFT n, WS n, WT n, WX n) FFT, Win size, Type, Step   OVL n, Skip n, Pack n) ",
      " Y200,Y224\xFB,Y225,Y240,NYQ,Ysize n) Heigth         Xsize n, Xorg n) size and pos",
      " Wrap\xFB,S32,S64,S128,S160,S320) Wrap or Scroll     dB96\xFB,dB80,dB64,dB48,LIN) dB",
      " Grid On\xFB/Off,GridX n,GridY n,GridC n) Grid       L n,Llev n,Lfile) Colours",
      " Enve On\xFB/Off,EnveP n,EnveS n,EnveC n) Envelope   Spec On\xFB/Off)    SpecMode n)",
      " Display n) Display Mode                          Track On/Off\xFB) Track Freq",
  });
  lines.push_back(std::string(" T) Heading Text       Printer n) Set Printer     Block 512/1024\xFB/2048") +
                  (full_ring_ran ? "/4096)" : ")"));
  lines.push_back(" Def) Default (\xFB)      Test) Speed Test           SHELL) Shell");
  lines.push_back(" OK,GO) Start          Q) Quit                 ");
  return lines;
}

}  // namespace velka
