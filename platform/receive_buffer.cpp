/*
 * Queues received bytes together with their errors and raises an error only when the reader
 * reaches the byte that carries it. Push and MarkOverrun record a loss on a neighbouring byte,
 * using overrun_next_ while the queue is empty.
 */
#include "platform/receive_buffer.h"

namespace platform {

const char* ReceiveErrorText(ReceiveErrorKind kind) {
  switch (kind) {
    case ReceiveErrorKind::Framing:
      return "framing error";
    case ReceiveErrorKind::Parity:
      return "parity error";
    case ReceiveErrorKind::Overrun:
      return "overrun, received bytes lost";
  }
  return "receive error";
}

bool ReceiveBuffer::Push(uint8_t byte, std::optional<ReceiveErrorKind> error) {
  if (bytes_.size() >= capacity_) {
    MarkOverrun();
    return false;
  }
  // The byte's own error takes precedence over the pending overrun, which is used up either way.
  if (overrun_next_ && !error) error = ReceiveErrorKind::Overrun;
  overrun_next_ = false;
  bytes_.push_back({byte, error});
  return true;
}

void ReceiveBuffer::MarkOverrun() {
  // A byte already damaged keeps its own error: one report per bad place is enough.
  if (bytes_.empty()) {
    overrun_next_ = true;
  } else if (!bytes_.back().error) {
    bytes_.back().error = ReceiveErrorKind::Overrun;
  }
}

std::string ReceiveBuffer::Read(std::size_t n) {
  std::string taken;
  while (taken.size() < n && !bytes_.empty()) {
    // The byte is removed before the throw, so the next Read goes on behind it.
    Byte byte = bytes_.front();
    bytes_.pop_front();
    if (byte.error) {
      throw SerialReceiveError(*byte.error,
                               "serial " + port_name_ + ": " + ReceiveErrorText(*byte.error));
    }
    taken.push_back(static_cast<char>(byte.value));
  }
  return taken;
}

}  // namespace platform
