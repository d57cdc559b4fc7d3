/*
 * Turns single command bytes into timed answers on the line. OnByte joins the two bytes of an "X"
 * command, cuts off work still going out and hands each whole command to Execute, which updates
 * belt, ranges and bench and replies through Answer; "S" goes straight to Stop. Answer keeps the
 * time the line will be done in busy_until_, and OnByte compares the time of the next byte with it
 * to tell whether there is work to cut off.
 */
#include "sim/bridge.h"

#include <cmath>
#include <cstdio>

#include "sim/answer.h"
#include "sim/range_commands.h"
#include "sim/replies.h"
#include "sim/sample_words.h"

namespace sim {
namespace {

constexpr std::size_t FIRMWARE_REPLY_LENGTH = 58;
constexpr double WORD_TIME_UNIT_S = 9e-6;
constexpr int WORD_TIME_PERIODS = 4;

}  // namespace

// Members are initialised in the order the class declares them: config_ must stay ahead of
// signal_, placement_rng_ and belt_enabled_, which all read it here.
Bridge::Bridge(BridgeConfig config)
    : config_(std::move(config)),
      signal_(config_),
      placement_rng_(config_.seed * 2654435761u + 17),
      belt_enabled_(HasSpinner()) {}

// Draws a new tilt about each axis, in radians: 1 degree gives a sigma of 0.01745. Other items,
// and a specimen without a static direction, keep the misplacement they have.
void Bridge::Misplace() {
  if (config_.placement_error_deg <= 0) return;
  if (bench_.item != CoilItem::Specimen || bench_.direction == 0) return;
  const double sigma = config_.placement_error_deg * M_PI / 180;
  for (double& w : bench_.misplacement) w = sigma * placement_unit_(placement_rng_);
}

void Bridge::OnByte(uint8_t byte, double t) {
  // Tested before pending_, so an "S" after an "X" stops the bridge and is not taken as the second
  // byte.
  if (byte == 'S') {
    Stop(t);
    return;
  }
  // Even a lone "X" cuts the work off, before its second byte has come.
  if (t < busy_until_) {
    // A new command ends the work in progress: what has not gone out yet is dropped.
    if (line_) line_->DropUnsent(t);
    busy_until_ = t;
  }
  if (!pending_.empty()) {
    std::string command = pending_ + static_cast<char>(byte);
    pending_.clear();
    Execute(command, t);
    return;
  }
  if (byte == 'X') {
    pending_.assign(1, 'X');  // g++ 12 gives a false -Wrestrict for = "X"
    return;
  }
  Execute(std::string(1, static_cast<char>(byte)), t);
}

void Bridge::Stop(double t) {
  pending_.clear();
  if (line_) line_->DropUnsent(t);
  busy_until_ = t;
  commands_.push_back("S");
  // Silence holds back only the reply here; the work has already been stopped.
  if (faults_.Take(FaultKind::Silence, "S")) return;
  Answer("S", t + config_.timing.reply_latency_s, ReplyLine(REPLY_STOP));
}

void Bridge::Execute(const std::string& command, double t) {
  commands_.push_back(command);
  // Here silence comes before any change of state: a silenced "t" is listed in Commands() but
  // leaves the belt as it was.
  if (faults_.Take(FaultKind::Silence, command)) return;
  const BridgeTiming& timing = config_.timing;
  const double quick = t + timing.reply_latency_s;
  const std::string error = ReplyLine(REPLY_COMMAND_ERROR);

  if (command == "e") {
    belt_enabled_ = HasSpinner();
    Answer(command, t + timing.greeting_s,
           ReplyLine(HasSpinner() ? REPLY_BELT_ENABLE : REPLY_BELT_DISABLE));
  } else if (command == "t" || command == "h") {
    belt_enabled_ = false;
    Answer(command, command == "t" ? t + timing.greeting_s : quick, ReplyLine(REPLY_BELT_DISABLE));
  } else if (command == "i") {
    belt_enabled_ = HasSpinner();
    Answer(command, t + timing.init_s, ReplyLine(REPLY_READY));
  } else if (command == "u" || command == "d") {
    if (!HasSpinner()) return Answer(command, quick, error);
    Answer(command, t + timing.lift_s,
           ReplyLine(command == "u" ? REPLY_LEVEL_SET : REPLY_LEVEL_HALT));
  } else if (auto reply = RangeOrZeroing(command, t, timing.reply_latency_s, timing.zeroing_s,
                                         ranges_, signal_, faults_)) {
    Answer(command, reply->at, std::move(reply->line));
  } else if (command == "XV") {
    Answer(command, quick, FirmwareReply());
  } else if (command == "A" || command == "B") {
    if (command == "A" && !HasSpinner()) return Answer(command, quick, error);
    // The order matters: the policy places the item, Misplace looks at that item and its
    // direction, and only then is the coil tensor taken.
    if (policy_) policy_->BeforeMeasurement(bench_, command[0]);
    Misplace();
    std::optional<InBandRequest> request;
    if (auto fault = faults_.Take(FaultKind::InBandCode, command))
      request = InBandRequest{fault->code, fault->position};
    const SymmetricTensor coil = bench_.CoilTensor();
    Block block =
        command == "A"
            ? BuildSpinBlock(coil, quick + timing.spin_up_s, ranges_, signal_, config_, request)
            : BuildBulkBlock(coil, quick + timing.bulk_start_s, ranges_, signal_, config_, request);
    CutBlockShort(block, faults_, command);
    last_block_range_ = block.range;
    Answer(command, quick, ReplyLine(command == "A" ? REPLY_ANISO : REPLY_BULK),
           BlockChunks(block));
  } else if (command == "w" && HasSpinner()) {
    // The answer is words only: the time of each of a few signal periods.
    const double period = SPIN_POINTS_PER_PERIOD * timing.spin_sample_s;
    // With 32 samples of 0.25 / 32 s the period is 0.25 s, which gives 27778 units. An int16_t
    // holds periods up to about 0.29 s.
    const auto word = static_cast<int16_t>(std::lround(period / WORD_TIME_UNIT_S));
    std::vector<AnswerChunk> chunks;
    for (int k = 1; k <= WORD_TIME_PERIODS; ++k) {
      std::string bytes;
      AppendWord(bytes, word);
      // Each word is ready at the end of the period it times, so the first comes one period after
      // the reply latency.
      chunks.push_back({quick + k * period, bytes});
    }
    Answer(command, quick, "", std::move(chunks));
  } else {
    Answer(command, quick, error);
  }
}

void Bridge::Answer(const std::string& command, double first_byte, std::string line,
                    std::vector<AnswerChunk> rest) {
  const double end =
      SendAnswer(line_, faults_, command, first_byte, std::move(line), std::move(rest));
  if (line_) busy_until_ = end;
}

std::string Bridge::FirmwareReply() const {
  // Characters 11-12 carry the month and 14-15 the year of the firmware.
  char date[16];
  std::snprintf(date, sizeof date, "%02d/%02d", config_.firmware_month % 100,
                config_.firmware_year % 100);
  // Both names are padded to 10 characters, which puts the date at characters 11-15, "03/05" with
  // the default configuration.
  std::string text = HasSpinner() ? "BXM-5S    " : "BXM-5     ";
  text += date;
  text += "  EPROM 4.2  SN " + config_.serial_number;
  // Pads or cuts to 56 characters, so that CR and LF make 58; a very long serial number loses its
  // end.
  text.resize(FIRMWARE_REPLY_LENGTH - 2, ' ');
  return text + "\r\n";
}

}  // namespace sim
