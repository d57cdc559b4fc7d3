/*
 * Sets up the shared run object and connects the command layer's hooks to the temperature stages,
 * so the link can call them without knowing this class.
 */
#include "temperature/program.h"

#include "platform/outcomes.h"
#include "platform/runtime.h"
#include "temperature/bulk_block.h"
#include "temperature/cool_down.h"
#include "temperature/heater.h"
#include "temperature/instrument.h"

namespace temperature {

TemperatureProgram::TemperatureProgram(platform::Runtime& rt_, const TemperatureVariant& variant_,
                                       PortOpener open_port_)
    : rt(rt_),
      variant(variant_),
      screen(rt_.screen()),
      link(rt_, variant_.link, {}),
      open_port(std::move(open_port_)) {
  common.settings_file_name = std::string(variant.settings_file_name);
  common.settings_file_number = 3;
  common.bulk_gain = 1.0f;
  // The link gets the address, not the value, so the flag must stay where it is; the hooks hold
  // `this` for the same reason.
  link.SetColourFlag(&settings.colour_flag);
  auto& hooks = link.hooks();
  hooks.read_bulk_measurement = [this] { ReadBulkMeasurement(*this, bulk); };
  hooks.bad_cooling = [] { throw platform::Abandon{BAD_COOLING_RECOVERY}; };
  hooks.switch_heating_off = [this] { SwitchHeatingOff(*this); };
  hooks.exit_after_cool_down = [this] { ExitAfterCoolDown(*this); };
  hooks.close_all_files = [this] {
    // Tested when the hook runs, because close_files is empty until a later stage sets it.
    if (close_files) close_files();
  };
}

}  // namespace temperature
