#include "sim/temperature_policy.h"

#include <optional>
#include <string>

namespace sim {
namespace {

constexpr int PAGE = 1;
constexpr int ROWS = 25;

constexpr const char* CONNECT_CRYOSTAT = "--> Connect Cryostat";
constexpr const char* DISCONNECT_CRYOSTAT = "--> Disconnect Cryostat";
constexpr const char* WAIT_FOR_TEMPERATURE = "-->> Wait for required temperature";
constexpr const char* APPLY_ARGON = "-->> Apply Argon and Start Measurement";
constexpr const char* CALIBRATION_TITLE = "C A L I B R A T I O N";
// The free-unit question, answered with the key the program prints after it.
constexpr const char* FREE_UNIT_QUESTIONS[] = {"Do you measure free cryostat or specimen [F/S] ? ",
                                               "Do you measure free furnace or specimen [F/S] ? "};
// The name of the free unit's curve, asked only after the answer "S".
constexpr const char* FREE_UNIT_NAME_PROMPT = "Enter name of free ";

}  // namespace

bool TemperatureDemoPolicy::RunInProgress() const {
  return screen_.KeyLabel(5).find("STOP") != std::string::npos;
}

void TemperatureDemoPolicy::Watch() {
  bool calibration_shown = false;
  bool unit_question_shown = false;
  std::optional<CoilLoad> answered;
  for (int row = 1; row <= ROWS; ++row) {
    const std::string text = screen_.RowText(PAGE, row);
    if (text.find(CONNECT_CRYOSTAT) != std::string::npos &&
        device_.bench().attached != Attachment::Cryostat)
      device_.AttachUnit(Attachment::Cryostat);
    if (text.find(DISCONNECT_CRYOSTAT) != std::string::npos &&
        device_.bench().attached == Attachment::Cryostat)
      device_.AttachUnit(Attachment::Furnace);
    // Cooling is asked for: nitrogen in, argon closed (a new fill closes it). The pre-run
    // wait can still show its prompt once after START; a run (F5 is STOP) is never cooled.
    if (text.rfind(WAIT_FOR_TEMPERATURE, 0) == 0 && !RunInProgress()) {
      if (const CryostatModel* cryostat = device_.Cryostat();
          cryostat && (!cryostat->NitrogenFilled() || cryostat->ArgonApplied()))
        device_.FillNitrogen();
    }
    if (text.rfind(APPLY_ARGON, 0) == 0) {
      if (const CryostatModel* cryostat = device_.Cryostat(); cryostat && !cryostat->ArgonApplied())
        device_.ApplyArgon();
    }
    if (row == 4 && text.compare(13, std::string(CALIBRATION_TITLE).size(), CALIBRATION_TITLE) == 0)
      calibration_shown = true;
    for (const char* question : FREE_UNIT_QUESTIONS) {
      const auto at = text.find(question);
      if (at == std::string::npos) continue;
      unit_question_shown = true;
      const auto answer_at = at + std::string(question).size();
      const char answer = answer_at < text.size() ? text[answer_at] : ' ';
      if (answer == 'F') answered = CoilLoad::EmptyUnit;
      if (answer == 'S') answered = CoilLoad::Specimen;
    }
    if (text.rfind(FREE_UNIT_NAME_PROMPT, 0) == 0) answered = CoilLoad::Specimen;
  }
  if (!answered && unit_question_shown) unit_question_open_ = true;
  if (!answered && !unit_question_shown && unit_question_open_) answered = CoilLoad::EmptyUnit;
  if (answered) {
    unit_question_open_ = false;
    run_load_ = *answered;
    if (!calibrating_) device_.Load(run_load_);
  }
  // A run measures the cryostat warming: START pressed before the argon call (or after a
  // refill) still gets the argon once, as the run begins, or the run would sit on the
  // nitrogen until its time limit. Later in the run the operator leaves the cryostat alone.
  const bool running = RunInProgress();
  if (running && !run_seen_) {
    if (const CryostatModel* cryostat = device_.Cryostat(); cryostat && !cryostat->ArgonApplied())
      device_.ApplyArgon();
  }
  run_seen_ = running;
  if (calibration_shown && !calibrating_) {
    calibrating_ = true;
    device_.Load(CoilLoad::Standard);
  } else if (!calibration_shown && calibrating_) {
    // The calibration screen is gone: the standard comes out, the run's item goes back.
    calibrating_ = false;
    device_.Load(run_load_);
  }
}

void TemperatureDemoPolicy::BeforeCommand(TemperatureDevice& /*device*/,
                                          const std::string& /*command*/) {
  Watch();
}

}  // namespace sim
