/*
 * Models both directions of the line as queues of bytes stamped with their arrival time; no thread
 * or timer runs. Write and Send only stamp and queue. Deliver moves what has arrived by now, and
 * the program's calls run it first, so they see the line as it stands at that moment.
 */
#include "platform/simulated_port.h"

#include <algorithm>

namespace platform {

SimulatedPort::SimulatedPort(const Clock& clock, SerialDevice& device, LineSettings settings,
                             std::string name)
    : clock_(clock),
      device_(device),
      settings_(settings),
      name_(std::move(name)),
      received_(settings.receive_buffer, name_) {
  // Both directions start idle now; this comes before Attach, in which a device may already send.
  device_line_free_ = program_line_free_ = clock_.Now();
  device_.Attach(*this);
}

void SimulatedPort::Write(std::string_view bytes) {
  Deliver();
  double char_time = settings_.CharTime();
  for (char c : bytes) {
    // At 4800 baud 8N1 a character takes 10/4800 s, so three bytes written to an idle line arrive
    // after about 2.1, 4.2 and 6.3 ms.
    device_line_free_ = std::max(device_line_free_, clock_.Now()) + char_time;
    to_device_.push_back({device_line_free_, static_cast<uint8_t>(c)});
  }
  written_.append(bytes);
}

std::size_t SimulatedPort::Waiting() {
  Deliver();
  return received_.Size();
}

std::string SimulatedPort::Read(std::size_t n) {
  Deliver();
  return received_.Read(n);
}

void SimulatedPort::DiscardInput() {
  Deliver();
  received_.Clear();
}

double SimulatedPort::NextArrivalTime() const {
  double next = -1;
  // Each queue is in arrival order, so comparing the fronts is enough. Bytes bound for the device
  // count too, since their arrival may bring an answer.
  if (!to_device_.empty()) next = to_device_.front().arrival;
  if (!to_program_.empty() && (next < 0 || to_program_.front().arrival < next)) {
    next = to_program_.front().arrival;
  }
  return next;
}

void SimulatedPort::Send(std::string_view bytes, double earliest, bool error) {
  double char_time = settings_.CharTime();
  double start = std::max(earliest, program_line_free_);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    start += char_time;
    bool damaged = error && i + 1 == bytes.size();
    to_program_.push_back({start, static_cast<uint8_t>(bytes[i]), damaged});
  }
  program_line_free_ = start;
}

// With 2 ms characters arriving at 10, 12 and 14 ms, a cut at 9 keeps the first, which started at
// 8, and drops the other two.
void SimulatedPort::DropUnsent(double t) {
  double char_time = settings_.CharTime();
  // A byte whose first bit is on the line before t still arrives whole.
  while (!to_program_.empty() && to_program_.back().arrival - char_time >= t) {
    to_program_.pop_back();
  }
  program_line_free_ =
      to_program_.empty() ? std::min(program_line_free_, t) : to_program_.back().arrival;
}

double SimulatedPort::QueueEnd() const {
  return to_program_.empty() ? clock_.Now() : to_program_.back().arrival;
}

void SimulatedPort::Deliver() {
  double now = clock_.Now();
  // The device may answer (Send) or cut its output (DropUnsent) from OnByte: take each byte
  // off the queue before handing it on.
  while (!to_device_.empty() && to_device_.front().arrival <= now) {
    Outgoing out = to_device_.front();
    to_device_.pop_front();
    // The device gets the arrival time, not the current one, so it can time its answer correctly
    // however late this call comes.
    device_.OnByte(out.byte, out.arrival);
  }
  ReceiveErrorKind damage =
      settings_.parity == 'N' ? ReceiveErrorKind::Framing : ReceiveErrorKind::Parity;
  // Runs second so that an answer queued by OnByte and already due is received in the same call.
  while (!to_program_.empty() && to_program_.front().arrival <= now) {
    Pending in = to_program_.front();
    to_program_.pop_front();
    received_.Push(in.byte, in.error ? std::optional(damage) : std::nullopt);
  }
}

}  // namespace platform
