#pragma once
// A test device for the link: it answers given commands with given pieces of bytes at given
// delays after the command's last byte arrived, and records the commands it received.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/simulated_port.h"

namespace link_test {

struct ReplyPiece {
  std::string bytes;
  double delay;               // seconds after the command arrived
  bool damaged_last = false;  // the piece's last byte arrives with a receive error
};

class ScriptedBridge : public platform::SerialDevice {
 public:
  // Every time `command` arrives, these pieces are sent (the last rule for a command wins).
  void Answer(const std::string& command, std::vector<ReplyPiece> pieces) {
    rules_[command] = {std::move(pieces)};
    arrivals_[command] = 0;
  }
  // The n-th arrival of `command` gets each[n] (from 0); arrivals past the end get the last.
  void AnswerEach(const std::string& command, std::vector<std::vector<ReplyPiece>> each) {
    rules_[command] = std::move(each);
    arrivals_[command] = 0;
  }
  // A 19-byte reply line: the text padded to 17 characters, CR LF, after `delay`.
  void AnswerLine(const std::string& command, const std::string& text, double delay = 0.05) {
    std::string line = text;
    line.resize(17, ' ');
    Answer(command, {{line + "\r\n", delay}});
  }

  void Attach(platform::SimulatedLine& line) override { line_ = &line; }
  void OnByte(uint8_t byte, double t) override {
    pending_ += static_cast<char>(byte);
    auto it = rules_.find(pending_);
    if (it != rules_.end()) {
      received_.push_back(pending_);
      times_.push_back(t);
      std::size_t& n = arrivals_[pending_];
      const auto& pieces = it->second[std::min(n, it->second.size() - 1)];
      ++n;
      for (const auto& piece : pieces)
        line_->Send(piece.bytes, t + piece.delay, piece.damaged_last);
      pending_.clear();
      return;
    }
    bool prefix = false;
    for (const auto& [command, answers] : rules_)
      if (command.compare(0, pending_.size(), pending_) == 0) prefix = true;
    if (!prefix) {
      received_.push_back(pending_);
      times_.push_back(t);
      pending_.clear();
    }
  }

  const std::vector<std::string>& received() const { return received_; }
  // When each command of received() had arrived (monotonic clock time).
  const std::vector<double>& times() const { return times_; }

 private:
  platform::SimulatedLine* line_ = nullptr;
  std::map<std::string, std::vector<std::vector<ReplyPiece>>> rules_;
  std::map<std::string, std::size_t> arrivals_;
  std::string pending_;
  std::vector<std::string> received_;
  std::vector<double> times_;
};

}  // namespace link_test
