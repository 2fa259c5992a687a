/*
 * Finds room for the capture ring, prepares it for a run, and turns the DMA count into the block
 * that is ready. LocateRing has to run before FillTestNoise and PrepareRun, since both take the
 * ring's place from Ring. PrepareRun also resets Run, the record PollBlock compares each new
 * position with and then updates.
 */
#include "acquisition/capture_ring.h"

#include <algorithm>

#include "acquisition/sound_card_driver.h"
#include "settings/settings.h"
#include "platform/number_text.h"
#include "platform/platform.h"

namespace velka {

int16_t SampleArray[kSampleArrayWords];
int16_t BlockBuffer[kBlockBufferWords];
RingDescriptor Ring;
RunState Run;

namespace {

// The sample array's place in the simulated address space.
MemoryHandle sample_array_mapping;

constexpr int kLostRow = 30;
constexpr int kLostColumn = 74;

}  // namespace

// Tries h = 0 to 16376. Ring is left with kNoRingSpace until a place fits, so an early return
// reports failure.
int32_t LocateRing() {
  Platform& pc = Pc();
  const RealAddress base = pc.sample_array_at;
  sample_array_mapping.Release();
  sample_array_mapping = pc.memory.MapHost(base.Linear(), SampleArray, sizeof SampleArray);
  Ring = RingDescriptor{};
  Ring.RingStart = kNoRingSpace;
  if (!sample_array_mapping) return Ring.RingStart;
  for (int32_t h = 0;; ++h) {
    // Element h's segment and offset; an offset past 0xFFFF carries into
    // the segment, as the address of a far array element does.
    const uint32_t offset_sum = uint32_t{base.offset} + 2u * static_cast<uint32_t>(h);
    const uint32_t segment = (uint32_t{base.segment} + (offset_sum >> 16) * 0x1000u) & 0xFFFFu;
    const uint32_t offset = offset_sum & 0xFFFFu;
    const uint32_t p = segment * 16 + offset;
    const uint32_t e = p + 2u * kRingWords;
    // e is one past the ring's last byte, so p must lie in the lower 32 KB of its page. An array
    // starting at 0x18010 first fits at h = 16376, where p is 0x20000.
    if (p / 65536 == e / 65536) {
      Ring.RingStart = h;
      Ring.segment = static_cast<int32_t>(segment);
      Ring.offset = static_cast<int32_t>(offset);
      Ring.physical = static_cast<int32_t>(p);
      Ring.page = static_cast<int32_t>(p / 65536);
      Ring.word_address = static_cast<int32_t>((p / 2) % 65536);
      Ring.end_index = h + kRingWords;
      return Ring.RingStart;
    }
    if (h + 1 + kRingWords > kSampleArrayWords - 1) return Ring.RingStart;
  }
}

void FillTestNoise() {
  if (Ring.RingStart == kNoRingSpace) return;
  const int32_t last = std::min(Ring.end_index, kSampleArrayWords - 1);
  for (int32_t i = Ring.RingStart; i <= last; ++i)
    SampleArray[i] = static_cast<int16_t>(RoundHalfEven((Rnd() - 0.5) * 15000.0));
}

void PrepareRun(std::span<int16_t> overlap_history) {
  for (int16_t& s : SampleArray) s = static_cast<int16_t>(RoundHalfEven(Rnd() * 32000.0));
  // Has to follow the noise fill, which would otherwise overwrite the silence.
  if (Ring.RingStart != kNoRingSpace && Ring.end_index <= kSampleArrayWords)
    std::fill(SampleArray + Ring.end_index - kBlockLead, SampleArray + Ring.end_index, int16_t{0});
  std::fill(BlockBuffer, BlockBuffer + kMaxBlockSize, int16_t{0});
  const size_t history = std::min<size_t>(overlap_history.size(), kOverlapHistoryCleared);
  std::fill(overlap_history.begin(), overlap_history.begin() + static_cast<std::ptrdiff_t>(history), int16_t{0});
  Run = RunState{};
}

bool BlocksLost(int64_t previous_block, int64_t current_block) { return current_block - previous_block > 1; }

bool BlockInRing(int64_t block, int block_size, int64_t words_delivered) {
  return block * block_size - kBlockLead >= words_delivered - kRingWords;
}

namespace {

// The words the card has delivered since the run began. Without a card
// position from the platform, the count register's advance since the last
// pass stands in for it, which cannot tell whole laps of the ring.
int64_t WordsDelivered(int32_t words_in_pass) {
  if (CardPosition* card = Pc().card_position) return card->WordsMoved();
  const int64_t before = Run.words_delivered;
  // The remainder is negative when the count has wrapped, hence the second modulo. From 16000
  // words to 100 in the new pass: 100 - 16000 + 16384 = 484, giving 16484.
  const int32_t advance = ((words_in_pass - static_cast<int32_t>(before % kRingWords)) % kRingWords + kRingWords) % kRingWords;
  return before + advance;
}

}  // namespace

int PollBlock(const LossMarkGeometry* mark) {
  const int block_size = std::clamp<int>(Settings.BLOCK, 1, kMaxBlockSize);
  const int16_t remembered = Run.last_count;
  Run.last_count = static_cast<int16_t>(ReadDmaCount());
  if (remembered < Run.last_count) AckDspInterrupt();  // the controller has reloaded
  // The count runs down, so position - 1 is the words moved in this lap: a count of 12287 gives
  // 4096, which is block 1 when BLOCK is 4096.
  const int32_t position = kRingWords - Run.last_count;
  Run.previous_block = Run.current_block;
  Run.current_block = static_cast<int16_t>((position - 1) / block_size);
  const int64_t delivered = WordsDelivered(position - 1);
  const int64_t previous = Run.stream_block;
  const int64_t current = delivered / block_size;
  // Stored even when no block is complete, because WordsDelivered measures the next advance from
  // it.
  Run.words_delivered = delivered;
  if (current <= previous) return kNoBlock;
  Run.stream_block = current;
  TextScreen& text = Pc().text;
  if (BlocksLost(previous, current)) {
    text.PrintAt(kLostRow, kLostColumn, "LOST", text.Colour());
    Run.lost_shown = 1;
    // Goes up once per gap, however many blocks were skipped.
    ++Run.lost_count;
    if (mark != nullptr) DrawLossMark(*mark, Settings.FFT);
  } else if (Run.lost_shown != 0) {
    text.PrintAt(kLostRow, kLostColumn, "    ", text.Colour());
    Run.lost_shown = 0;
  }
  // With BLOCK 4096, previous 2 and 30000 words delivered, current is 7. Block 2 starts at 8183
  // with its lead, below 30000 - 16384 = 13616, so block 6 is taken, at ring index 2.
  const int64_t taken = BlockInRing(previous, block_size, delivered) ? previous : current - 1;
  return static_cast<int>(taken % (kRingWords / block_size));
}

void DrawLossMark(const LossMarkGeometry& mark, int fft) {
  Graphics* graphics = Pc().graphics;
  if (graphics == nullptr) return;
  const int colour = Pc().text.Colour();
  if (mark.display_mode == 2) {
    const int y = mark.base_row - mark.scroll_step - 2;
    graphics->Line(mark.left_edge - 10, y, mark.left_edge + fft / 2, y, colour);
    return;
  }
  // Marks the column before the current one; at the left edge that is the last column on the
  // right.
  const int x = mark.current_column == mark.left_edge ? mark.left_edge + mark.width - 1 : mark.current_column - 1;
  graphics->Line(x, mark.base_row - 1, x, mark.base_row - mark.column_height + 1, colour);
}

}  // namespace velka
