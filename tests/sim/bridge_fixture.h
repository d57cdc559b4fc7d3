#pragma once
// A simulated instrument on an in-process line with a virtual clock, and helpers to read what
// it sends.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/serial_port.h"
#include "platform/simulated_port.h"
#include "sim/bridge.h"

namespace sim::testing {

struct Received {
  std::string bytes;
  double first_byte = -1;  // arrival time of the first byte, -1 when nothing came
  double last_byte = -1;
  std::vector<std::size_t> damaged;  // positions (0-based) at which a receive error was met
};

template <class Device>
class DeviceOnLine {
 public:
  template <class Config>
  explicit DeviceOnLine(Config config, platform::LineSettings settings = platform::LINE_4800_8N1)
      : device_(std::move(config)), port_(clock_, device_, settings) {}

  Device& device() { return device_; }
  platform::VirtualClock& clock() { return clock_; }
  platform::SimulatedPort& port() { return port_; }

  // Writes `command` and collects every byte until the line has been quiet for `quiet` seconds
  // (or `limit` seconds have passed).
  Received Exchange(const std::string& command, double quiet = 2.5, double limit = 60) {
    port_.Write(command);
    return Collect(quiet, limit);
  }

  Received Collect(double quiet = 2.5, double limit = 60) {
    Received got;
    const double start = clock_.Now();
    for (;;) {
      const double next = port_.NextArrivalTime();
      const double deadline =
          got.last_byte < 0 ? start + limit : std::min(got.last_byte + quiet, start + limit);
      if (next < 0 || next > deadline) {
        clock_.AdvanceTo(std::max(deadline, clock_.Now()));
        Drain(got);
        return got;
      }
      clock_.AdvanceTo(std::max(next, clock_.Now()));
      Drain(got);
    }
  }

  // Runs the clock to t, collecting what arrives.
  Received RunUntil(double t) {
    Received got;
    for (;;) {
      const double next = port_.NextArrivalTime();
      if (next < 0 || next > t) break;
      clock_.AdvanceTo(std::max(next, clock_.Now()));
      Drain(got);
    }
    clock_.AdvanceTo(std::max(t, clock_.Now()));
    Drain(got);
    return got;
  }

 private:
  void Drain(Received& got) {
    while (port_.Waiting() > 0) {
      const std::size_t before = got.bytes.size();
      try {
        got.bytes += port_.Read(port_.Waiting());
      } catch (const platform::SerialReceiveError&) {
        got.damaged.push_back(got.bytes.size());
        got.bytes.push_back('\0');  // keeps positions of the later bytes
      }
      if (got.bytes.size() > before) {
        if (got.first_byte < 0) got.first_byte = clock_.Now();
        got.last_byte = clock_.Now();
      }
    }
  }

  platform::VirtualClock clock_{36000};
  Device device_;
  platform::SimulatedPort port_;
};

class BridgeOnLine : public DeviceOnLine<Bridge> {
 public:
  explicit BridgeOnLine(BridgeConfig config = {}) : DeviceOnLine(std::move(config)) {}
  Bridge& bridge() { return device(); }
  Bench& bench() { return device().bench(); }
};

// The 16-bit words of a block (after its reply line), low byte first.
inline std::vector<int16_t> Words(const std::string& bytes, std::size_t from) {
  std::vector<int16_t> words;
  for (std::size_t i = from; i + 1 < bytes.size(); i += 2) {
    const auto lo = static_cast<uint8_t>(bytes[i]);
    const auto hi = static_cast<uint8_t>(bytes[i + 1]);
    words.push_back(static_cast<int16_t>(static_cast<uint16_t>(lo | hi << 8)));
  }
  return words;
}

inline constexpr std::size_t LINE = 19;

}  // namespace sim::testing
