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

// One pixel per stored column, low frequencies at the bottom, in the colour
// map in force.
IndexedPicture PlainPicture(const ColumnStore& columns);

// The same band inside the axes; `analysed_columns` is the number of
// columns before any packing, which sets the time scale. The title names
// `file_rate` when the analysis ran at another rate.
IndexedPicture PictureWithAxes(const ColumnStore& columns, const RenderRequest& request, int analysed_columns,
                               int file_rate);

}  // namespace velka
