#include "sim/answer.h"

#include <algorithm>

#include "sim/replies.h"
#include "sim/sample_words.h"

namespace sim {
namespace {

// An endless line goes on well past the longest reply time-out of any program.
constexpr double ENDLESS_LINE_S = 30;
constexpr char ENDLESS_FILL = '*';

}  // namespace

double SendAnswer(platform::SimulatedLine* line, FaultPlan& faults, const std::string& command,
                  double first_byte, std::string reply, std::vector<AnswerChunk> rest) {
  if (auto fault = faults.Take(FaultKind::LateReply, command)) {
    first_byte += fault->delay_s;
    for (AnswerChunk& chunk : rest) chunk.earliest += fault->delay_s;
  }
  // The reply's text without its line end (a short line would otherwise keep its CR LF).
  const std::string text = reply.substr(0, std::min(reply.find('\r'), REPLY_TEXT_LENGTH));
  if (auto fault = faults.Take(FaultKind::UnknownReply, command)) {
    reply = ReplyLine(fault->text.empty() ? "?? BAD REPLY" : fault->text);
    rest.clear();
  } else if (faults.Take(FaultKind::Unterminated, command)) {
    reply = ReplyText(text) + "\r";
    rest.clear();
  } else if (auto fault = faults.Take(FaultKind::WrongLength, command)) {
    const int body = std::max(fault->length - 2, 0);
    reply = text;
    reply.resize(static_cast<std::size_t>(body), ' ');
    reply += std::string("\r\n").substr(0, static_cast<std::size_t>(std::min(fault->length, 2)));
    rest.clear();
  } else if (faults.Take(FaultKind::LoneLf, command)) {
    reply.assign(1, '\n');  // g++ 12 gives a false -Wrestrict for = "\n"
    rest.clear();
  } else if (faults.Take(FaultKind::EndlessLine, command) && line) {
    // As many characters as the line carries in ENDLESS_LINE_S, none of them a LF.
    const double char_time = 10.0 / 4800;
    reply.assign(static_cast<std::size_t>(ENDLESS_LINE_S / char_time), ENDLESS_FILL);
    rest.clear();
  }

  std::vector<AnswerChunk> chunks;
  if (!reply.empty()) chunks.push_back({first_byte, reply});
  for (AnswerChunk& chunk : rest) chunks.push_back(std::move(chunk));

  int damaged = 0;  // 1-based byte of the answer that arrives damaged, 0: none
  if (auto fault = faults.Take(FaultKind::ReceiveError, command)) damaged = fault->position;

  if (!line) return first_byte;
  int sent = 0;
  for (const AnswerChunk& chunk : chunks) {
    const int size = static_cast<int>(chunk.bytes.size());
    if (damaged > sent && damaged <= sent + size) {
      const auto cut = static_cast<std::size_t>(damaged - sent);
      line->Send(std::string_view(chunk.bytes).substr(0, cut), chunk.earliest, true);
      if (cut < chunk.bytes.size())
        line->Send(std::string_view(chunk.bytes).substr(cut), chunk.earliest);
    } else {
      line->Send(chunk.bytes, chunk.earliest);
    }
    sent += size;
  }
  return line->QueueEnd();
}

void CutBlockShort(Block& block, FaultPlan& faults, const std::string& command) {
  const auto fault = faults.Take(FaultKind::BlockSilence, command);
  if (!fault) return;
  const auto keep = static_cast<std::size_t>(std::max(fault->position, 0) + 1);
  if (block.words.size() > keep) block.words.resize(keep);
  block.range = 0;
}

std::vector<AnswerChunk> BlockChunks(const Block& block) {
  std::vector<AnswerChunk> chunks;
  chunks.reserve(block.words.size());
  for (const TimedWord& w : block.words) {
    std::string bytes;
    AppendWord(bytes, w.word);
    chunks.push_back({w.t, std::move(bytes)});
  }
  return chunks;
}

}  // namespace sim
