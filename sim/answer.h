#pragma once
// How a simulated instrument puts one answer on the line: a reply line and the bytes that
// follow it (a block), each chunk no earlier than its time, spoiled by the faults that apply.

#include <string>
#include <vector>

#include "platform/simulated_port.h"
#include "sim/blocks.h"
#include "sim/faults.h"

namespace sim {

struct AnswerChunk {
  double earliest;
  std::string bytes;
};

// Sends `line` (may be empty) at `first_byte` and then `rest`, after the faults of `faults`
// that apply to `command`. Returns when the line is free again (`first_byte` when nothing went
// out or there is no line).
double SendAnswer(platform::SimulatedLine* line, FaultPlan& faults, const std::string& command,
                  double first_byte, std::string reply, std::vector<AnswerChunk> rest = {});

// A block-silence fault for `command` cuts the block after its range word and the fault's
// number of samples; the block then counts as abandoned (range 0).
void CutBlockShort(Block& block, FaultPlan& faults, const std::string& command);

// A block's words as chunks, each ready at its word's time.
std::vector<AnswerChunk> BlockChunks(const Block& block);

}  // namespace sim
