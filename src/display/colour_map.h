// Colour maps: what the sixteen levels look like. A map is sixteen colours
// loaded into the palette registers; changing it recolours what is on the
// screen without redrawing. Twelve maps are built in (0..11); a map can also
// come from a text file of sixteen packed colours.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velka {

inline constexpr int kBuiltInColourMaps = 12;

// red + 256 * green + 65536 * blue, each component limited to 0..63 first.
int32_t PackColour(int red, int green, int blue);

// Limits the components to 0..63, keeps the packed colour in the palette copy
// (Settings.Palette) and writes the palette register. Indexes outside 0..15
// are ignored.
void SetPaletteEntry(int index, int red, int green, int blue);
// A packed colour as it is, components not limited (colour-table files).
void SetPaletteEntryPacked(int index, int32_t packed);

// The colour of one palette index under a built-in map (0..11), the ramp
// limited to 0..63 and the fixed ends applied. Maps 10 and 11 use
// Settings.ThresholdColour (above 7 counts as 7, below 0 as 0).
int32_t BuiltInMapColour(int map, int index);

// Numbers above 11 become 0; a negative number changes nothing; otherwise
// the map's sixteen entries are written. Returns the map applied, or the
// negative number unchanged.
int ApplyColourMap(int number);

// What the settings refresh calls for `LutNumber`: the same as
// ApplyColourMap, so -1 (a map read from a file) leaves the palette alone.
// The caller may store the result back (12 gives 0).
int LoadColourMap(int lutNumber);

// The numbers of a colour-table text: up to sixteen whole numbers separated
// as numeric text input separates them (commas, line ends, blanks; an empty
// item between commas is 0), into `colours`. Reading ends early at the end
// of the text, at a Ctrl-Z or NUL byte, at a byte that cannot start a number
// and at an item that is not a number. Returns how many were read.
int ReadLutText(std::string_view text, int32_t colours[16]);

// Reads a colour-table file (a DOS path): number k becomes the packed colour
// of palette index k, components not limited; the colours not read stay. A
// missing file changes nothing and leaves `message` empty; a name that is
// not a readable regular file of at most 1 MB changes nothing and sets
// `message` to one line saying why. Returns whether the file was read.
bool LoadLutFile(std::string_view name, std::string* message = nullptr);

}  // namespace velka
