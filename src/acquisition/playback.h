// Playback: a sample file, a WAV file or a synthesised tone runs through the
// same conditioning, analysis and layout as a live run, while the card plays
// the samples from the capture ring at the play rate and so paces the
// picture. Muted, the file is analysed as fast as the machine allows.
//
// During playback BLOCK is 4,096 (half of a ring half). The paced players
// keep one ring half ahead of the card: when the card enters a half, the half
// it has just played gets the next chunk of 8,192 samples and the half it now
// plays is analysed, so that every word the card plays is one the player
// wrote.
#pragma once
#include <cstdint>
#include <string>

#include "acquisition/play_header.h"

namespace velka {

inline constexpr int kPlayBlock = 4096;
inline constexpr int kChunkSamples = 8192;   // one ring half
inline constexpr int kChunkBytes = 2 * kChunkSamples;
inline constexpr int kNoHalfYet = 9999;
inline constexpr int kPlayCountRow = 29;
inline constexpr int kPlayCountColumn = 60;
inline constexpr int kPlayStatusRow = 30;
inline constexpr int kPlayStatusColumn = 2;
inline constexpr float kToneAmplitude = 30000;

// What a player does with each block it has conditioned: the display
// routine of the layout in use and the run keys, in a run; a test may look
// at the blocks instead.
using PlayedBlockStep = void (*)(const int16_t* block, int count);

// The run's own step: LayoutBlock, then RunKeys.
void ShowPlayedBlock(const int16_t* block, int count);

// Prepares the display as a run does (no key line), runs the player of the
// play mode, wipes the part of a normal spectrogram not drawn, then keeps
// the run keys alive until Quit so that the picture can be paused, measured,
// saved or printed. BLOCK is restored at the end; the caller restores SF
// from the saved rate.
void PlayAndShow(PlayMode mode);

// The three players. The paced one plays through the card at
// Playback.play_rate; the mute one reads and processes chunk after chunk; the
// tone fills every ring half with a sine of SynthFreq at SF. Each ends at the
// end of the data (the tone never), at the stop flag or when the host asks
// to quit.
void PlayPaced(PlayedBlockStep step);
void PlayMute(PlayedBlockStep step);
void PlayTone(PlayedBlockStep step);

// The status line of the paced player: the file name, its samples and "s",
// then the file rate, "s/s >>", the play rate and "s/s" when they differ, or
// the play rate and "s/s".
std::string PlayStatusLine();

}  // namespace velka
