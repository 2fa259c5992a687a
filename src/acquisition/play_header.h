// What playback knows of the file it plays: where the samples are, how many
// bytes they take, the rate they were recorded at and the rate to play them
// at. Sample files carry a 256-byte text header; WAV files are walked chunk
// by chunk, and a WAV that is not 16-bit mono PCM (or any other file that
// libsndfile reads as sound) is converted to 16-bit mono first.
#pragma once
#include <cstdint>
#include <string>

namespace velka {

enum class PlayMode : int16_t { kPaced = 0, kMute = 1, kTone = 2 };

struct PlaybackState {
  std::string file_name;    // upper-cased
  std::string extension;    // its last three characters
  std::string header_text;  // the first 256 bytes of a sample file
  int32_t data_start = 0;   // 1-based position of the first sample
  int32_t start_offset = 0; // bytes skipped from the data start, a whole number of samples
  int32_t data_bytes = 0;
  int32_t play_rate = 0;
  int32_t default_play_rate = 0;
  PlayMode play_mode = PlayMode::kPaced;
  float saved_rate = 0;     // SF before the file was opened
  int32_t samples_read = 0;
  int16_t half_mark = 9999;
  // A converted file: the handle of its 16-bit mono samples (the data start
  // is then 1 in it); 0 when the file itself is read.
  int16_t converted_handle = 0;
};
extern PlaybackState Playback;

// Reads the header of a file to play: sets SF, the data start, the data
// bytes and the default play rate; a WAV file's header is shown on the text
// screen. False, with a one-line message printed, when the file cannot be
// read as sound.
bool ReadPlayHeader(const std::string& name);

// Closes a converted file's samples and forgets the file.
void ForgetPlayFile();

// The bytes skipped for a start time: a whole number of samples,
// round(seconds * SF) * 2, never negative.
int32_t StartOffsetBytes(double seconds, float rate);

}  // namespace velka
