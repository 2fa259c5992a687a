// Where the spectrogram's columns go: the normal (wrap or scroll), strip and
// vertical layouts of the 640 x 480 screen. The run loop sets a layout up
// once per run and hands it every conditioned block; the layout lets the
// frame schedule analyse the block and paints the columns or rows, then
// advances, wraps or scrolls.
//
// Whatever the settings hold, the geometry is bounded when it is set up
// (see each layout's set-up), so that no column, row, scroll or move ever
// reaches outside the 640 x 480 display memory.
#pragma once
#include <cstdint>

namespace velka {

// The geometry of the layout in use, computed by SetUpLayout and read by the
// run keys, the overlays, tracking, the envelope, the cursor and the trigger.
struct LayoutGeometry {
  int16_t display_mode = 0;  // 0 normal, 1 strip, 2 vertical
  int left_edge = 0;         // vertical: the X origin
  int right_edge = 0;        // normal: XORG + XSIZE - 1; strip: 640, 640 or 632 (exclusive)
  int base_row = 0;          // bottom row of the band (strip: of the current strip)
  int top_row = 0;           // base - YSIZE (strip: base - 100)
  int column_height = 0;     // pixels per column (normal YSIZE, strip 100)
  int lines = 0;             // spectrum lines L the layout needs
  int scroll_step = 0;       // normal: 0 wraps; vertical: VERTI rows per move
  int wrap_marker = 0;       // column where the wrap marker was last drawn
  int16_t wrap_marker_drawn = 0;  // 1 while that marker is on the screen
  int vertical_row = 0;      // vertical: rows drawn since the last move up
  float bottom_hz = 0;       // normal: frequency at the base row
  float top_hz = 0;          // normal: frequency at the top row
  // Normal layout: the envelope's own band (ENVEP 1 below, 2 above), rows
  // first..last inclusive; has_envelope_band 0 when the envelope is overlaid.
  int16_t has_envelope_band = 0;
  int envelope_first_row = 0;
  int envelope_last_row = 0;
};
extern LayoutGeometry Layout;

// 1 while the picture is frozen: the per-block routines return at once.
extern int16_t DisplayFrozen;
// Blocks handed to the layout since its set-up (not counted while frozen).
extern int32_t LayoutBlockCount;

// Strip layout: set by the run key P; the strip routine calls the handler
// (the strip pause) when the page of strips is full and about to scroll, and
// clears the request. The run keys install the handler.
extern int16_t StripPauseRequest;
using StripPauseHandler = void (*)();
void SetStripPauseHandler(StripPauseHandler handler);

// The settings summary printed above the band by the normal set-up when INFO
// is not 0. It belongs to the command layer, which installs it at start-up;
// while none is installed the set-up prints nothing there.
using LayoutSummaryPrinter = void (*)();
void SetLayoutSummaryPrinter(LayoutSummaryPrinter printer);

// The logo picture (LogoFile at LogoX, LogoY) that every set-up draws when
// LogoFile is not empty. The image files install it at start-up; while none
// is installed the set-ups draw no logo.
using LayoutLogoPainter = void (*)();
void SetLayoutLogoPainter(LayoutLogoPainter painter);

// Set-up of the layout of Settings.DisplayMode, for the current settings:
// clears and frames the screen, computes Layout, draws the fixed decorations
// and sets the current column (ColumnX) to the layout's start.
void SetUpLayout();

// The per-block routine of the layout in use: `count` conditioned samples.
void LayoutBlock(const int16_t* block, int count);

// The smart-pause rearrangement of the normal layout's band between rows ya
// and yb: the oldest columns move to the left edge, the newest end at the
// right edge. Nothing happens at the left edge or while scrolling (s > 0).
void RotateBand(int ya, int yb, int c, int r, int s);

}  // namespace velka
