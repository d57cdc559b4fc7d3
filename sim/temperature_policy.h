#pragma once
// The demo operator of the temperature programs: attaches the cryostat, fills liquid nitrogen,
// lets in argon and places the standard, the specimen or nothing as the program's screen asks.
// It reads the screen only.

#include <optional>

#include "platform/screen.h"
#include "sim/screen_watcher.h"
#include "sim/temperature_device.h"

namespace sim {

class TemperatureDemoPolicy : public TemperaturePolicy, public ScreenWatcher {
 public:
  TemperatureDemoPolicy(const platform::Screen& screen, TemperatureBenchControl& device)
      : screen_(screen), device_(device) {}

  // Acts on what the screen asks for now.
  void Watch() override;
  void BeforeCommand(TemperatureDevice& device, const std::string& command) override;

 private:
  bool RunInProgress() const;

  const platform::Screen& screen_;
  TemperatureBenchControl& device_;
  CoilLoad run_load_ = CoilLoad::Specimen;  // chosen in the curve-file dialog
  bool calibrating_ = false;
  // The free-unit question was seen still unanswered: "F" clears the screen before anyone
  // looks, so the answer is told by the name prompt "S" brings, or by its absence.
  bool unit_question_open_ = false;
  bool run_seen_ = false;  // F5 was STOP when the operator last looked
};

}  // namespace sim
