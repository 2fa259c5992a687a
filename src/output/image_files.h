// The screen as picture files: a 640 x 480, 4-bit Windows bitmap any viewer
// opens, and raw copies of the four colour planes (".vg1" to ".vg4") that the
// bitmap viewer uses to put the screen back.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velka {

inline constexpr int kBmpHeaderBytes = 118;
inline constexpr int kBmpRowBytes = 320;
inline constexpr int kBmpFileBytes = kBmpHeaderBytes + 480 * kBmpRowBytes;  // 153,718
inline constexpr int kPlaneFileHeaderBytes = 7;

// The colour table entry of one packed palette colour: blue, green, red, 0,
// each level x 4, except that white (63, 63, 63) gives 255, 255, 255.
void BmpColourEntry(int32_t packed, uint8_t entry[4]);
// The 14-byte file header, the 40-byte information header for 640 x 480 at
// 4 bits without compression, and the colour table from the palette copy.
void BmpHeader(uint8_t header[kBmpHeaderBytes]);

// A typed answer as a picture name: upper-cased, cut at the first "." of its
// file part, made 8.3; the base name without extension. Empty stays empty.
std::string PictureBaseName(std::string_view answer);

// Writes the screen to `dos_name` as a BMP file; the old file, if any, stays
// whole when the write fails. 0, or -1 with `error` set.
int WriteScreenBmp(std::string_view dos_name, std::string* error);
// Shows a BMP file of this layout: the pixel rows set the screen, the palette
// is not changed. 0 shown; -1 missing; -2 not such a picture (nothing drawn),
// with `error` set.
int ShowBmpFile(std::string_view dos_name, std::string* error);

// Prompt on text row 29 (its pixels put back afterwards), then the file.
// Returns the base name written, or "" when none was given or the write
// failed (said on text row 30).
std::string SaveScreenBmp();
// Saves the screen as the TMP planes, asks for a name: "*" lists the BMP
// files on a cleared screen and asks again; a name shows that picture; an
// empty answer loads the TMP planes back. Returns the base name shown, or "".
std::string ViewBmp();
// The base name the prompt shows after " Last Saved ".
const std::string& LastSavedBmpName();
void ForgetLastSavedBmpName();

// Plane files of rows first_row..last_row for the planes of plane_mask
// (1 plane 0 ... 8 plane 3). Nothing happens with an empty base. 0, or -1
// when a file could not be written (said on text row 30; old files intact).
int SavePlanes(std::string_view base, int first_row, int last_row, int plane_mask);
// Loads the selected plane files back when base + ".VG1" exists: 0 loaded,
// 1 nothing there, -1 a file was not a whole plane file (said on text row
// 30; the screen untouched).
int LoadPlanes(std::string_view base, int plane_mask);

}  // namespace velka
