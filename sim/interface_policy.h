#pragma once
// The demo operator of the older programs. It does what the newer set-ups' operator does
// (cryostat, nitrogen, argon, specimen or empty vessel) and, at the bridge's front panel, sets
// the range selector to suit what it has put in the coil (the most sensitive position that
// shows twice the bridge's display now), turns it one position less sensitive when the program
// asks for the range selector, and sets the zero again when it asks to check the zero setting.
// It reads the screen and the bridge's display only.

#include <optional>

#include "platform/screen.h"
#include "sim/interface_unit.h"
#include "sim/screen_watcher.h"
#include "sim/temperature_policy.h"

namespace sim {

class InterfaceDemoPolicy : public TemperaturePolicy, public ScreenWatcher {
 public:
  InterfaceDemoPolicy(const platform::Screen& screen, InterfaceUnit& unit)
      : screen_(screen), unit_(unit), temperature_(screen, unit.vessel()) {}

  void Watch() override;
  void BeforeCommand(TemperatureDevice& device, const std::string& command) override;

 private:
  const platform::Screen& screen_;
  InterfaceUnit& unit_;
  TemperatureDemoPolicy temperature_;
  // Each request is carried out once while it stands on the screen.
  bool range_asked_ = false;
  bool zero_asked_ = false;
  std::optional<CoilLoad> load_;  // the coil load the range was last chosen for
};

// The most sensitive range selector position whose display holds `susceptibility_si` twice.
int FittingRangePosition(double susceptibility_si);

}  // namespace sim
