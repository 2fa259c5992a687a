// The picture of a render: the spectrogram alone, or framed by a frequency
// axis, time ticks in seconds, the colour bar with its dB labels and a title
// line, drawn in the program's 8 x 16 font.
#pragma once
#include "render/column_store.h"
#include "render/indexed_picture.h"

namespace velka {

struct RenderRequest;

// Palette indexes past the sixteen levels, for the frame around a picture.
inline constexpr uint8_t kFrameBackground = 16;
inline constexpr uint8_t kFrameInk = 17;

// The sixteen levels in the colour map in force, then, `with_frame`, the
// frame's background and ink.
std::vector<std::array<uint8_t, 3>> LevelPalette(bool with_frame);

// The same band inside the axes; `analysed_columns` is the number of
// columns before any packing, which sets the time scale. The title names
// `file_rate` when the analysis ran at another rate.
IndexedPicture PictureWithAxes(const ColumnStore& columns, const RenderRequest& request, int analysed_columns,
                               int file_rate);

}  // namespace velka
