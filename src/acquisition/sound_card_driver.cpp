#include "acquisition/sound_card_driver.h"

#include <cctype>
#include <cstdio>

#include "acquisition/capture_ring.h"
#include "platform/blaster.h"
#include "platform/host_notice.h"
#include "platform/number_text.h"
#include "platform/platform.h"

namespace velka {

CardDescription Card;

namespace {

int64_t delay_passes = 0;

// Per high DMA channel: page, address and count registers.
struct DmaChannelPorts {
  uint16_t page;
  uint16_t address;
  uint16_t count;
};

const DmaChannelPorts* ChannelPorts(uint16_t channel) {
  static constexpr DmaChannelPorts kPorts[] = {
      {0x8B, 0xC4, 0xC6},  // channel 5
      {0x89, 0xC8, 0xCA},  // channel 6
      {0x8A, 0xCC, 0xCE},  // channel 7
  };
  if (channel < 5 || channel > 7) return nullptr;
  return &kPorts[channel - 5];
}

// DMA mode bytes before the channel bits: single transfer, address
// increment, auto-initialisation, and the transfer direction.
constexpr uint8_t kModeCapture = 0x54;  // write transfer: card to memory
constexpr uint8_t kModeOutput = 0x58;   // read transfer: memory to card

// DSP commands.
constexpr uint8_t kDspDirectOutput = 0x10;
constexpr uint8_t kDspOutputRate = 0x41;
constexpr uint8_t kDspInputRate = 0x42;
constexpr uint8_t kDspCapture16 = 0xBE;  // 16-bit, A/D, auto-initialised, FIFO on
constexpr uint8_t kDspOutput16 = 0xB6;   // 16-bit, D/A, auto-initialised, FIFO on
constexpr uint8_t kDspModeMono = 0x10;   // signed mono
constexpr uint8_t kDspModeStereo = 0x30; // signed stereo
constexpr uint8_t kDspPause16 = 0xD5;
constexpr uint8_t kDspVersion = 0xE1;
constexpr uint8_t kDspResetAnswer = 0xAA;
constexpr uint8_t kBit7 = 0x80;

constexpr uint8_t kNonSpecificEoi = 0x20;
constexpr uint32_t kTransferWords = 16384;

void PollPoint() {
  Platform& pc = Pc();
  if (pc.host != nullptr)
    pc.host->PollPoint();
  else if (pc.clock != nullptr)
    pc.clock->PollPoint();
}

double ClockSeconds() { return Pc().clock != nullptr ? Pc().clock->Seconds() : 0.0; }

// A typed base port: hexadecimal like the BLASTER field it stands in for, so
// "220" is 0x220; the prefixes "&H" and "0x" are taken too.
unsigned TypedHexValue(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  text.remove_prefix(i);
  if (text.size() >= 2 && (text[0] == '&' || text[0] == '0') &&
      std::toupper(static_cast<unsigned char>(text[1])) == (text[0] == '&' ? 'H' : 'X'))
    text.remove_prefix(2);
  return HexFieldValue(text);
}

void ReportSilence() {
  if (Card.silence_reported) return;
  Card.silence_reported = true;
  char text[64];
  std::snprintf(text, sizeof text, "no answer from the sound card at base %X", Card.base_port);
  Pc().text.Print(text);
  Pc().text.NewLine();
  std::snprintf(text, sizeof text, "no sound card answered at base %X", Card.base_port);
  HostNotice(text);
}

// Waits until bit 7 of `port` reads as `set`. false when it did not within
// the time limit. Once the card has been found silent, later waits look only
// once until it answers again, so that the 30,000 reads of a reset cannot
// add up to hours.
bool WaitBit7(uint16_t port, bool set) {
  const double start = ClockSeconds();
  for (long polls = 0;; ++polls) {
    if (((Pc().ports.In(port) & kBit7) != 0) == set) return true;
    if (Card.silence_reported || polls >= kDspWaitPolls || ClockSeconds() - start > kDspWaitSeconds) return false;
    PollPoint();
  }
}

void Out(uint16_t port, uint8_t value) { Pc().ports.Out(port, value); }

}  // namespace

void DeriveCardPorts() {
  const uint16_t base = Card.base_port;
  Card.reset_port = static_cast<uint16_t>(base + 0x6);
  Card.read_data_port = static_cast<uint16_t>(base + 0xA);
  Card.write_port = static_cast<uint16_t>(base + 0xC);
  Card.read_status_port = static_cast<uint16_t>(base + 0xE);
  Card.ack16_port = static_cast<uint16_t>(base + 0xF);
}

void ParseBlasterText(std::string_view blaster) {
  Card = CardDescription{};
  Card.blaster = std::string(blaster);
  const BlasterFields fields = ParseBlasterFields(blaster);
  Card.base_port = fields.base_port;
  Card.interrupt_line = fields.interrupt_line;
  Card.low_dma = fields.low_dma;
  Card.high_dma = fields.high_dma;
  Card.missing_field = fields.missing;
  DeriveCardPorts();
}

void ParseBlaster() { ParseBlasterText(Pc().dos.GetEnv("BLASTER")); }

void SoftwareDelay(int passes) {
  delay_passes += passes;
  PollPoint();
}

int64_t SoftwareDelayPasses() { return delay_passes; }

int WriteDsp(uint8_t value) {
  SoftwareDelay(kDspAccessDelay);
  if (!WaitBit7(Card.write_port, false)) {
    ReportSilence();
    return -1;
  }
  Card.silence_reported = false;
  Out(Card.write_port, value);
  return 0;
}

int ReadDsp() {
  SoftwareDelay(kDspAccessDelay);
  if (!WaitBit7(Card.read_status_port, true)) {
    ReportSilence();
    return -1;
  }
  Card.silence_reported = false;
  return Pc().ports.In(Card.read_data_port);
}

int16_t ResetDsp() {
  Card.silence_reported = false;  // a reset gives the card a fresh chance
  Out(Card.reset_port, 1);
  SoftwareDelay(kResetDelay);
  Out(Card.reset_port, 0);
  // Up to kResetAttempts reads; the reset counts only when 0xAA came in
  // fewer than that many, so an answer at the very last read is too late.
  int attempts = 0;
  while (attempts < kResetAttempts) {
    ++attempts;
    if (ReadDsp() == kDspResetAnswer) break;
  }
  Card.reset_result = attempts < kResetAttempts ? 1 : 0;
  return Card.reset_result;
}

float GetDspVersion() {
  Card.dsp_version = 0;
  if (WriteDsp(kDspVersion) != 0) return 0;
  const int major = ReadDsp();
  if (major < 0) return 0;
  const int minor = ReadDsp();
  if (minor < 0) return 0;
  Card.dsp_version = static_cast<float>(major) + static_cast<float>(minor) / 100.0f;
  return Card.dsp_version;
}

void SetSampleRate(int32_t rate) {
  for (uint8_t command : {kDspInputRate, kDspOutputRate}) {
    WriteDsp(command);
    WriteDsp(static_cast<uint8_t>(rate / 256));
    WriteDsp(static_cast<uint8_t>(rate % 256));
  }
}

int StartTransfer(TransferMode mode, int16_t channels, int32_t rate) {
  const DmaChannelPorts* ports = ChannelPorts(Card.high_dma);
  if (ports == nullptr) return -1;
  const uint8_t c4 = static_cast<uint8_t>(Card.high_dma % 4);
  const bool capture = mode == TransferMode::kCapture16;
  // 1. The ring's physical address, page and word address.
  const uint32_t p = uint32_t{static_cast<uint16_t>(Ring.segment)} * 16 + static_cast<uint16_t>(Ring.offset);
  const uint32_t page = p / 65536;
  const uint32_t word_address = (p / 2) % 65536;
  const uint32_t count = kTransferWords - 1;
  Out(kDmaMaskPort, static_cast<uint8_t>(c4 + 4));                          // 2. mask the channel
  Out(kDmaFlipFlopPort, 0);                                                  // 3. byte flip-flop to low
  Out(kDmaModePort, static_cast<uint8_t>((capture ? kModeCapture : kModeOutput) + c4));  // 4.
  Out(ports->address, static_cast<uint8_t>(word_address & 0xFF));           // 5. address, low then high
  Out(ports->address, static_cast<uint8_t>(word_address >> 8));
  Out(ports->count, static_cast<uint8_t>(count & 0xFF));                    // 6. count - 1, low then high
  Out(ports->count, static_cast<uint8_t>(count >> 8));
  Out(ports->page, static_cast<uint8_t>(page & 0xFF));                      // 7. page
  Out(kDmaMaskPort, c4);                                                     // 8. unmask
  SetSampleRate(rate);                                                       // 9.
  WriteDsp(capture ? kDspCapture16 : kDspOutput16);                          // 10.
  WriteDsp(channels == 2 ? kDspModeStereo : kDspModeMono);                   // 11.
  WriteDsp(static_cast<uint8_t>(kTransferWords % 256));                      // 12. length
  WriteDsp(static_cast<uint8_t>(kTransferWords / 256));
  return 0;
}

uint16_t ReadDmaCount() {
  const DmaChannelPorts* ports = ChannelPorts(Card.high_dma);
  if (ports == nullptr) return 0;
  const uint8_t low = Pc().ports.In(ports->count);
  const uint8_t high = Pc().ports.In(ports->count);
  return static_cast<uint16_t>(high * 256 + low);
}

void AckDspInterrupt() { (void)Pc().ports.In(Card.ack16_port); }

void StopTransfer() {
  Out(kPicCommandPort, kNonSpecificEoi);
  WriteDsp(kDspPause16);
}

int CheckSoundCard(const PromptLine& ask) {
  TextScreen& text = Pc().text;
  ParseBlaster();
  // A description without one of its letters (a lower-case one, say) is
  // read from its start for that field: say which letter is missing, so
  // that the refusal that may follow is understood.
  if (!Card.blaster.empty() && Card.missing_field != 0) HostNotice(MissingBlasterField(Card.missing_field));
  if (Card.base_port == 0) {
    text.Print(" Missing Env Var BLASTER");
    text.NewLine();
    Card.base_port = static_cast<uint16_t>(TypedHexValue(ask(" Base IO ")));
    Card.high_dma = static_cast<uint16_t>(RoundHalfEven(TextValue(ask(" High DMA channel "))));
    DeriveCardPorts();
    if (Card.base_port == 0) return 1;
  }
  ResetDsp();
  GetDspVersion();
  char hex[8];
  std::snprintf(hex, sizeof hex, "%X", Card.base_port);
  text.Print(Card.blaster);
  text.NextZone();
  text.Print(std::string("( Used: ") + hex + PrintInt(Card.interrupt_line) + PrintInt(Card.low_dma) +
             PrintInt(Card.high_dma) + ") DSP Version" + PrintNumber(Card.dsp_version));
  text.NewLine();
  if (Card.dsp_version < 3.0f) {
    text.Print(" Unsupported DSP version");
    text.NewLine();
    return 1;
  }
  if (ChannelPorts(Card.high_dma) == nullptr) {
    text.Print(" High DMA not available - check the SB configuration");
    text.NewLine();
    return 1;
  }
  SetSampleRate(32000);
  // The start-up sound: a short square wave on the direct DAC.
  for (int i = 0; i < 101; ++i) {
    for (int k = 0; k < 4; ++k) {
      WriteDsp(kDspDirectOutput);
      WriteDsp(0x32);
    }
    for (int k = 0; k < 4; ++k) {
      WriteDsp(kDspDirectOutput);
      WriteDsp(0x00);
    }
  }
  return 0;
}

}  // namespace velka
