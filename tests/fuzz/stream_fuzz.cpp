// A sound stream of any bytes, as standard input brings it to a render: the
// header reading that finds a frame cut off at the end, and the stream read
// to its end, opened and converted.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/emulated/sound_file_source.h"
#include "platform/emulated/stream_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velka;
  StreamLayout layout;
  if (ReadStreamLayout(data, size, &layout)) {
    if (layout.frame_bytes <= 0 || layout.data_offset < 0) std::abort();
    const int64_t partial = PartialFrameBytes(layout, static_cast<int64_t>(size));
    if (partial < 0 || partial >= layout.frame_bytes) std::abort();
  }
  const int fd = memfd_create("stream", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) {
    close(fd);
    return 0;
  }
  lseek(fd, 0, SEEK_SET);
  std::string message;
  std::unique_ptr<SoundFileSource> source = SoundFileSource::OpenStream(fd, "on standard input", 1, &message);
  close(fd);
  if (source == nullptr) {
    if (message.empty() || message.find('\n') != std::string::npos) std::abort();  // one line, always
    return 0;
  }
  // A stretch of it at the file's own rate and converted, as a render reads.
  std::vector<int16_t> block(4096);
  for (int rate : {source->FileRate(), 32000}) {
    if (!source->Start(rate, &message)) std::abort();
    for (int i = 0; i < 8 && source->ReadOnce(block.data(), 4096) == 4096; ++i) {
    }
  }
  return 0;
}
