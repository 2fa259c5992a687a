// The exact port and memory cycles of each video primitive, as the real
// adapter would see them: every OUT (port, byte) and every display memory
// read and write (offset), in order. A tracer sits where the adapter sits
// in Pc() and passes each cycle on to an emulated adapter behind it.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "settings/settings.h"
#include "display/colour_map.h"
#include "display/video.h"
#include "platform/emulated/emulated_vga.h"
#include "platform/platform.h"

namespace velka {
namespace {

// The order matters: operator<< uses each value as an index into its table of names.
enum class Cycle { kOut, kIn, kRead, kWrite };

struct Event {
  Cycle cycle;
  uint32_t where;  // port, or offset into display memory
  int value;       // byte moved; -1 in an expectation: any value
};

// The comparison is one-sided: a negative value in want accepts any byte, while the cycle kind and
// the address must still agree.
bool Matches(const Event& want, const Event& got) {
  return want.cycle == got.cycle && want.where == got.where && (want.value < 0 || want.value == got.value);
}

// Resets the stream to decimal at the end, so numbers printed after an event are not left in hex.
std::ostream& operator<<(std::ostream& os, const Event& e) {
  static const char* const names[] = {"OUT", "IN", "READ", "WRITE"};
  return os << names[static_cast<int>(e.cycle)] << " 0x" << std::hex << e.where << " = 0x" << e.value << std::dec;
}

// Stands in front of the adapter and logs each cycle in arrival order. Forwarding keeps the
// adapter's state real, so a primitive that reads back gets true data.
class Tracer : public PortDevice, public MemoryDevice {
 public:
  explicit Tracer(EmulatedVga& vga) : vga_(vga) {}
  uint8_t In(IoPort port) override {
    const uint8_t value = behind_ports_.In(port);
    events.push_back({Cycle::kIn, port, value});
    return value;
  }
  void Out(IoPort port, uint8_t value) override {
    events.push_back({Cycle::kOut, port, value});
    behind_ports_.Out(port, value);
  }
  uint8_t Read8(uint32_t offset) override {
    const uint8_t value = vga_.Read8(offset);
    events.push_back({Cycle::kRead, offset, value});
    return value;
  }
  void Write8(uint32_t offset, uint8_t value) override {
    events.push_back({Cycle::kWrite, offset, value});
    vga_.Write8(offset, value);
  }
  // The adapter is attached to the tracer's own bus and memory, not to those in Pc(), so a
  // forwarded cycle cannot come back here and be logged twice.
  bool AttachBehind() { return vga_.Attach(behind_ports_, behind_memory_); }

  std::vector<Event> events;

 private:
  EmulatedVga& vga_;
  PortBus behind_ports_;
  PhysicalMemory behind_memory_;
};

class VideoRegisterTrace : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearSettings();
    ASSERT_TRUE(tracer_.AttachBehind());
    vga_.SetMode();
    // Twelve ports from 0x3C4 reach 0x3CF, which takes in the sequencer, DAC and graphics
    // controller pairs used below.
    ports_ = Pc().ports.Register(0x3C4, 12, &tracer_);
    memory_ = Pc().memory.MapDevice(0xA0000, 0x10000, &tracer_);
    ASSERT_TRUE(ports_);
    ASSERT_TRUE(memory_);
  }
  void TearDown() override { ClearSettings(); }

  void ExpectTrace(const std::vector<Event>& want) {
    const std::vector<Event>& got = tracer_.events;
    // A length mismatch does not end the check: the common part is still compared, which shows the
    // first cycle that went astray.
    EXPECT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size() && i < got.size(); ++i)
      EXPECT_TRUE(Matches(want[i], got[i])) << "cycle " << i << ": want " << want[i] << ", got " << got[i];
    // Emptied so that the next case in a loop starts from cycle 0.
    tracer_.events.clear();
  }

  // Register pairs written as index then value.
  static void Gc(std::vector<Event>& t, uint8_t index, uint8_t value) {
    t.push_back({Cycle::kOut, 0x3CE, index});
    t.push_back({Cycle::kOut, 0x3CF, value});
  }
  static void MapMask(std::vector<Event>& t, uint8_t value) {
    t.push_back({Cycle::kOut, 0x3C4, 2});
    t.push_back({Cycle::kOut, 0x3C5, value});
  }
  // Steps 2 to 6 of a pixel write at one offset.
  static void PixelSteps(std::vector<Event>& t, uint32_t offset, uint8_t map_mask) {
    // The read fills the adapter's latches, so the writes keep the seven neighbouring pixels
    // outside the bit mask. Its value depends on the picture, hence -1. Writing 0x00 clears the
    // pixel in all planes, then 0xFF sets it in the planes of the colour. The map mask must end at
    // 0x0F, or the next pixel's clearing write would miss planes. The bit mask is left to the
    // caller.
    t.push_back({Cycle::kRead, offset, -1});
    t.push_back({Cycle::kWrite, offset, 0x00});
    MapMask(t, map_mask);
    t.push_back({Cycle::kWrite, offset, 0xFF});
    MapMask(t, 0x0F);
  }
  static void Restore(std::vector<Event>& t) {
    Gc(t, 2, 0x0F);
    Gc(t, 3, 0x00);
    Gc(t, 5, 0x00);
    Gc(t, 7, 0x0F);
    Gc(t, 8, 0xFF);
  }

  // Declaration order counts: members are destroyed in reverse, so both handles go before the
  // tracer they were given, and the tracer before the adapter it refers to.
  EmulatedVga vga_;
  Tracer tracer_{vga_};
  PortHandle ports_;
  MemoryHandle memory_;
};

TEST_F(VideoRegisterTrace, SetPixel) {
  struct Case {
    int x, y, colour;
    uint32_t offset;
    uint8_t bit_mask;
  };
  // Offset is y * 80 + x / 8 and the mask is 0x80 >> (x % 8): x = 13 gives byte 1 and 0x80 >> 5 =
  // 0x04. With colour 0 the map mask is 0, so the second write changes no plane and the pixel
  // stays cleared.
  const Case cases[] = {
      {13, 5, 9, 5 * 80 + 1, 0x04},
      {0, 0, 15, 0, 0x80},
      {639, 479, 1, 479 * 80 + 79, 0x01},
      {100, 200, 0, 200 * 80 + 12, 0x08},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pixel " << c.x << "," << c.y);
    PutPixel(c.x, c.y, c.colour);
    std::vector<Event> want;
    Gc(want, 8, c.bit_mask);
    PixelSteps(want, c.offset, static_cast<uint8_t>(c.colour));
    Gc(want, 8, 0xFF);
    ExpectTrace(want);
  }
}

TEST_F(VideoRegisterTrace, ColumnKeepsTheBitMaskAndStepsUpARow) {
  // Level 18 goes to the map mask as its low byte; the adapter keeps four bits.
  const int16_t levels[] = {0, 3, 18, 255, 7};
  // Levels count from index 1, so levels[0] is never drawn. The four pixels go to rows 10, 9, 8
  // and 7, at offsets 800, 720, 640 and 560.
  DrawColumn(7, 10, levels, 4);
  std::vector<Event> want;
  Gc(want, 8, 0x01);
  const uint8_t masks[] = {3, 18, 255, 7};
  for (int i = 0; i < 4; ++i) PixelSteps(want, static_cast<uint32_t>((10 - i) * 80), masks[i]);
  Gc(want, 8, 0xFF);
  ExpectTrace(want);
}

TEST_F(VideoRegisterTrace, GetPixelReadsPlanesThreeToZero) {
  PutPixel(21, 30, 10);
  // Drops the cycles of the preparing PutPixel, leaving just those of the read.
  tracer_.events.clear();
  EXPECT_EQ(ReadPixel(21, 30), 10);
  std::vector<Event> want;
  const uint32_t offset = 30 * 80 + 2;
  // Each plane supplies one bit of the colour, highest first: 1, 0, 1, 0 make 10.
  for (int plane = 3; plane >= 0; --plane) {
    Gc(want, 4, static_cast<uint8_t>(plane));
    want.push_back({Cycle::kRead, offset, -1});
  }
  ExpectTrace(want);
}

TEST_F(VideoRegisterTrace, MovesInWriteMode1ThenRestore) {
  struct Case {
    bool from_row_80;
    int destination, count, distance;
  };
  // The second number is not the whole length: count + distance bytes move. The first case copies
  // 103..107 to 100..104; the second starts at 6400 and copies 6405..6406 to 6404..6405.
  const Case cases[] = {{false, 100, 2, 3}, {true, 4, 1, 1}, {false, 0, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "move " << c.destination << "," << c.count << "," << c.distance
                                    << (c.from_row_80 ? " from row 80" : ""));
    if (c.from_row_80)
      MoveBytesFromRow80(c.destination, c.count, c.distance);
    else
      MoveBytes(c.destination, c.count, c.distance);
    const uint32_t base = c.from_row_80 ? 80 * 80 : 0;
    std::vector<Event> want;
    Gc(want, 5, 0x01);
    // In write mode 1 a write stores the latches filled by the read just before it, so the pairs
    // must alternate and the byte written is irrelevant. Going upwards reads each overlapping
    // source byte before it is overwritten.
    for (int i = 0; i < c.count + c.distance; ++i) {
      want.push_back({Cycle::kRead, base + c.destination + c.distance + i, -1});
      want.push_back({Cycle::kWrite, base + c.destination + i, -1});
    }
    Restore(want);
    ExpectTrace(want);
  }
}

TEST_F(VideoRegisterTrace, PaletteEntryWritesOneDacRegister) {
  // The packed value holds red in its low byte, then green, then blue, the order in which the DAC
  // takes them after the index.
  WritePaletteRegister(5, 10 + 256 * 20 + 65536 * 30);
  SetPaletteEntry(12, 70, 1, 63);  // red limited to 63
  ExpectTrace({{Cycle::kOut, 0x3C8, 5},
               {Cycle::kOut, 0x3C9, 10},
               {Cycle::kOut, 0x3C9, 20},
               {Cycle::kOut, 0x3C9, 30},
               {Cycle::kOut, 0x3C8, 12},
               {Cycle::kOut, 0x3C9, 63},
               {Cycle::kOut, 0x3C9, 1},
               {Cycle::kOut, 0x3C9, 63}});
}

}  // namespace
}  // namespace velka
