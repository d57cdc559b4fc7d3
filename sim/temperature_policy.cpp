#include "sim/temperature_policy.h"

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

}  // namespace

bool TemperatureDemoPolicy::RunInProgress() const {
  return screen_.KeyLabel(5).find("STOP") != std::string::npos;
}

void TemperatureDemoPolicy::Watch() {
  bool calibration_shown = false;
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
    // A run measures the cryostat warming: START pressed before the argon call (or after a
    // refill) still gets the argon, or the run would sit on the nitrogen until its time limit.
    if (text.rfind(APPLY_ARGON, 0) == 0 || (row == 1 && RunInProgress())) {
      if (const CryostatModel* cryostat = device_.Cryostat(); cryostat && !cryostat->ArgonApplied())
        device_.ApplyArgon();
    }
    if (row == 4 && text.compare(13, std::string(CALIBRATION_TITLE).size(), CALIBRATION_TITLE) == 0)
      calibration_shown = true;
    for (const char* question : FREE_UNIT_QUESTIONS) {
      const auto at = text.find(question);
      if (at == std::string::npos) continue;
      const char answer = text[at + std::string(question).size()];
      if (answer == 'F') run_load_ = CoilLoad::EmptyUnit;
      if (answer == 'S') run_load_ = CoilLoad::Specimen;
      if ((answer == 'F' || answer == 'S') && !calibrating_) device_.Load(run_load_);
    }
  }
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
