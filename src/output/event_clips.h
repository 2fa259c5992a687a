// Event clips: with TRIGCLIP set, each trigger event keeps the sound around
// it as a WAV file EVnnnn.WAV in the recording folder, with a line in
// CLIPS.DAT beside it.
//
// The sound comes from a ring in memory that every analysed block passes
// through (the block tap of the frame schedule): it holds the last
// ClipBefore seconds and a little more, sized when the sound starts. An event
// opens a clip from ClipBefore s ahead of its frame to ClipAfter s past it;
// an event inside a clip not yet complete extends that clip. Clips are
// written in pieces, a bounded number of samples per block, through the
// whole-file writer: a clip appears under its name complete or not at all.
//
// Positions count the samples the analysis has seen since the sound's
// first sample; times are the file's: the origin given at the start plus
// the position at the analysed rate.
#pragma once
#include <cstdint>
#include <string>

namespace velka {

// The longest pre-trigger ring, in samples (8 MB); a ClipBefore that needs
// more is bounded to it with one line.
inline constexpr int64_t kMostClipRing = int64_t{1} << 22;

// Where the clips go: a DOS folder ending in "\" or "/", or a host folder
// (the render's --clips DIR). Empty: RECPATH.
void SetClipFolder(const std::string& folder);

// The start of the sound a run, a playback or a render analyses, called
// after the settings are derived and before the first block. `first_word`
// is the input's sample (at SF) that the first analysed sample begins with:
// negative when the first block begins with words from before the input
// (a live block read early), which are then left out of the ring. With
// TRIGCLIP set and a positive EffectiveRate: sizes the ring, finds the next
// free clip number in the folder and installs the block tap. Otherwise the
// clips are off for this sound.
void StartClipSound(int64_t first_word);

// A registered trigger event: its frame count and event number (N).
void ClipEvent(int32_t frame_count, int32_t event);

// The end of the sound: the clips still open are completed with the sound
// there is (a clip that reaches past the end is shorter), the tap removed.
// Safe when the clips are off.
void FinishEventClips();

bool EventClipsOn();
// Whether a failure of the disk stopped the clips of this sound.
bool ClipsStopped();
// Clips written in this sound so far.
int32_t ClipsWritten();
// The first line the clips reported in this sound (a bound, a stop, the end
// of the names), or empty.
const std::string& ClipsMessage();

}  // namespace velka
