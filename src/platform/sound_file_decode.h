// Sound files of any kind libsndfile reads (WAV of every width, float,
// extensible, stereo; FLAC, AIFF, OGG) turned into what playback reads: one
// channel of 16-bit signed little-endian samples, at another rate when asked,
// in an anonymous temporary file that goes away when it is closed. The channel is the first, or the
// one a final "#N" on the name picks, as for the file input of the card.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velka {

// The sampling rates a sound file may have; outside them the times of the
// analysis would be meaningless, and a file of a few bytes at a rate of a few
// samples a second would be drawn as hours of columns.
inline constexpr int kLowestFileRate = 1000;
inline constexpr int kHighestFileRate = 768000;

// The one line for a file whose rate is outside them.
std::string FileRateMessage(std::string_view name, long long rate);

struct DecodedSound {
  int16_t handle = 0;     // file-layer handle, positioned at the first sample
  int32_t rate = 0;       // samples per second of the decoded samples
  int32_t file_rate = 0;  // the file's own; another `rate` when converted
  int32_t data_bytes = 0; // two per sample
  int channels = 0;       // of the original file
};

// The sampling rate of a sound file libsndfile reads, without reading its
// samples; 0 when the DOS name stands for no such file.
int32_t SoundFileRate(std::string_view dos_name);

// Decodes the file a DOS name stands for, converted to `to_rate` samples a
// second by the band-limited rate converter when that is above 0 and not the
// file's own rate. 0, or -1 with a one-line `message`.
int DecodeSoundFile(std::string_view dos_name, int channel, int to_rate, DecodedSound* out, std::string* message);

// The kind of sound file a name's extension stands for ("MP3", "Ogg",
// "FLAC", "AIFF", ...), or empty when the extension names none.
std::string SoundFormatOfExtension(std::string_view name);

// The kind of sound file an open file's first bytes show, else its name's
// extension; empty when neither tells.
std::string SoundFormatOf(int fd, std::string_view name);
// The kind of sound file the first bytes of a file (DOS name) show; empty
// when they show none (a sample file, say).
std::string SoundFormatInFile(std::string_view dos_name);
// The one line for a file the library just refused to open (sf_open*):
// "NAME is not a sound file this program reads (Ogg, malformed)", the part in
// brackets only when the kind is known.
std::string NotASoundFileMessage(std::string_view name, const std::string& format);

// A final "#N" (N a number from 1) split off a name: the channel, or 1 when
// there is none; `name` keeps the rest.
int SplitChannelSuffix(std::string* name);

}  // namespace velka
