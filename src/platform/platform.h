// The PC the logic runs on: the port bus and memory map that the emulated
// devices sit on, and the services of the backend in use. The logic reaches
// devices only through this.
#pragma once
#include <string>

#include "platform/card_position.h"
#include "platform/card_wait.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/physical_memory.h"
#include "platform/port_bus.h"
#include "platform/printer_port.h"
#include "platform/speaker.h"
#include "platform/text_screen.h"
#include "platform/video_cycles.h"

namespace velka {

struct Platform {
  PortBus ports;
  PhysicalMemory memory;
  TextScreen text;
  Dos dos;
  PrinterPort printer;
  Clock* clock = nullptr;
  Keyboard* keyboard = nullptr;
  Speaker* speaker = nullptr;
  Graphics* graphics = nullptr;
  Host* host = nullptr;
  CardWait* card_wait = nullptr;  // the sound card, while one is installed
  CardPosition* card_position = nullptr;  // the same card
  // The display adapter's runs of pixel and byte cycles, when the adapter at
  // the VGA ports and display memory offers them.
  VideoCycles* video_cycles = nullptr;
  // Where the sample array sits in the real-mode address space; a setting so
  // that tests can place it anywhere.
  RealAddress sample_array_at{0x1F00, 0x0000};
  // The card's analogue input as the run's status block states it: the gain
  // in front of the converter in dB and the input that drives the converter
  // to full scale, in volts either side of zero. The emulated card has no
  // gain stage and its converter maps +-1 (one volt of line level, or a host
  // source's full scale) to +-32767.
  float input_gain_db = 0.0f;
  float input_range_volts = 1.0f;
  // What the card hears, in words ("1000 Hz test tone (no capture device)"),
  // for the menu page; empty when the host does not say.
  std::string input_name;
};

// The one platform of the process. A backend fills in its services before
// the system starts; tests build a headless one.
Platform& Pc();

}  // namespace velka
