#pragma once
// The bridge's line on a pseudo-terminal: the simulator holds the master, a program opens the
// slave as its serial port. Bytes from the program reach the device with the clock's time of
// their arrival; the device's bytes are queued as on the in-process line (paced at the
// character time) and written to the master when due.

#include <deque>
#include <functional>
#include <string>

#include "platform/clock.h"
#include "platform/serial_port.h"
#include "platform/simulated_port.h"

namespace sim {

class PtyLine : public platform::SimulatedLine {
 public:
  // Opens a new pseudo-terminal. Throws std::runtime_error naming the failing step.
  PtyLine(const platform::Clock& clock, platform::LineSettings settings);
  ~PtyLine() override;
  PtyLine(const PtyLine&) = delete;
  PtyLine& operator=(const PtyLine&) = delete;

  // The slave's device path (/dev/pts/N).
  const std::string& SlavePath() const { return slave_path_; }
  int MasterDescriptor() const { return master_; }
  void Attach(platform::SerialDevice& device);

  // SimulatedLine. A damaged byte cannot be made on a pseudo-terminal: it goes out whole.
  const platform::Clock& clock() const override { return clock_; }
  void Send(std::string_view bytes, double earliest, bool error = false) override;
  void DropUnsent(double t) override;
  double QueueEnd() const override;

  // Hands every byte the program has written to the device.
  void ReadFromProgram();
  // Writes the bytes that are due; returns when the next one is due (< 0: none queued).
  double WriteDue();
  // True when bytes are due but the pseudo-terminal takes no more for now.
  bool Blocked() const { return blocked_; }

 private:
  struct Pending {
    double arrival;
    char byte;
  };
  const platform::Clock& clock_;
  platform::LineSettings settings_;
  int master_ = -1;
  int slave_ = -1;  // held open so that the line stays up between two programs
  std::string slave_path_;
  platform::SerialDevice* device_ = nullptr;
  std::deque<Pending> queue_;
  double line_free_ = 0;
  bool blocked_ = false;
};

// Serves the line until `stop_fd` becomes readable (a signal descriptor, a pipe): polls the
// master, the optional command input (each complete line goes to `on_line`; end of input is
// reported once with `on_end`) and waits for the next due byte. Blocks in poll(); never spins.
void ServePty(PtyLine& line, int input_fd, int stop_fd,
              const std::function<void(const std::string&)>& on_line,
              const std::function<void()>& on_end);

}  // namespace sim
