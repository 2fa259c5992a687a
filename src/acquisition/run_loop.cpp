#include "acquisition/run_loop.h"

#include <algorithm>

#include "acquisition/block_conditioning.h"
#include "acquisition/run_keys.h"
#include "acquisition/sound_card_driver.h"
#include "analysis/frame_schedule.h"
#include "analysis/window.h"
#include "display/layout.h"
#include "output/event_clips.h"
#include "platform/number_text.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace velka {

namespace {

BlockRecorder block_recorder = nullptr;

int BlockSize() { return std::clamp<int>(Settings.BLOCK, 1, kMaxBlockSize); }

bool HostQuit() { return Pc().host != nullptr && Pc().host->QuitRequested(); }

// The keyboard is read while the spectra count stands at a multiple of
// KEYPOLL, and once whenever the count has passed a multiple since the last
// read: a block may add several frames, and with some decimations the count
// steps over the multiples for hundreds of blocks.
bool KeyPollDue(int32_t count_at_last_read) {
  const int32_t keypoll = Settings.KEYPOLL;
  if (keypoll <= 1 || SpectraCount % keypoll == 0) return true;
  return SpectraCount / keypoll != count_at_last_read / keypoll;
}

}  // namespace

void SetBlockRecorder(BlockRecorder recorder) { block_recorder = recorder; }

int ConditionedSamples() { return BlockSize() / std::max<int>(Settings.DECIMATE, 1); }

int WordsToNextBlock() {
  const int block = BlockSize();
  const int32_t written = kRingWords - Run.last_count - 1;  // words of this pass in memory
  return (Run.current_block + 1) * block - written;
}

LossMarkGeometry CurrentLossMark() {
  LossMarkGeometry mark;
  mark.display_mode = Layout.display_mode;
  mark.left_edge = Layout.left_edge;
  // The normal layout's right edge is its last column; the strip layout's
  // is the first column past the strip.
  mark.width = Layout.right_edge - Layout.left_edge + (Layout.display_mode == 0 ? 1 : 0);
  mark.base_row = Layout.base_row;
  mark.column_height = Layout.column_height;
  mark.current_column = ColumnX;
  mark.scroll_step = Layout.scroll_step;
  return mark;
}

void RunLoop() {
  SettingsBlock& s = Settings;
  if (s.FFT < s.WSIZE) {
    s.WSIZE = s.FFT;
    BuildWindow(s.WTYPE, s.WSIZE);
  }
  PrepareRun();
  // The first block begins with kBlockLead words of silence from before the
  // run; no frame analyses them (after decimation: the samples they reach).
  const int decimate = std::max<int>(s.DECIMATE, 1);
  ResetFrameSchedule((kBlockLead + decimate - 1) / decimate);
  // Nor do the event clips keep them.
  StartClipSound(-kBlockLead);
  StartTransfer(TransferMode::kCapture16, 1, static_cast<int32_t>(RoundHalfEven(s.SF)));
  Run = RunState{};
  SpectraCount = 0;
  int32_t count_at_key_read = 0;
  while (Run.stop_flag != 1) {
    if (HostQuit()) {
      Run.stop_flag = 1;
      break;
    }
    if (KeyPollDue(count_at_key_read)) {
      RunKeys();
      count_at_key_read = SpectraCount;
    }
    if (Run.stop_flag == 1) break;
    const LossMarkGeometry mark = CurrentLossMark();
    const int block = PollBlock(&mark);
    if (block == kNoBlock) {
      if (Pc().card_wait != nullptr) Pc().card_wait->WaitForWords(WordsToNextBlock());
      continue;
    }
    TakeBlock(block);
    const int samples = ConditionedSamples();
    // Recording: with REC on, the block goes to the record file before it is
    // analysed (the recording run installs the recorder).
    if (s.REC != 0 && block_recorder != nullptr) block_recorder(BlockBuffer, samples);
    LayoutBlock(BlockBuffer, samples);
  }
  StopTransfer();
}

}  // namespace velka
