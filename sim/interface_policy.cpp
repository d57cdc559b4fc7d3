/*
 * Acts for the operator before each command: the vessel's own operator goes first, then the coil
 * load and one screen row are compared with what was seen last time. The bench changes only when a
 * new load or a new request appears, so the command meets settings that are already up to date.
 */
#include "sim/interface_policy.h"

#include <algorithm>
#include <string>

#include "sim/interface_reading.h"

namespace sim {
namespace {

constexpr int PAGE = 1;
constexpr const char* SET_RANGE_SELECTOR = "--> Set Range Selector";
constexpr const char* CHECK_ZERO_SETTING = "--> Check Zero Setting";

}  // namespace

// Takes 4e-4 SI to position 4: doubled, it would need 4000 digits on position 3 but only 1600 on
// position 4. The last position is the fallback and is returned even if it overflows too.
int FittingRangePosition(double susceptibility_si) {
  for (int position = 1; position < RANGE_POSITIONS; ++position)
    if (!DisplayOverflows(2 * susceptibility_si, position)) return position;
  return RANGE_POSITIONS;
}

void InterfaceDemoPolicy::Watch() {
  temperature_.Watch();
  TemperatureDevice& vessel = unit_.vessel();
  if (load_ != vessel.bench().load) {
    load_ = vessel.bench().load;
    unit_.bench().range_position =
        FittingRangePosition(vessel.bench().CoilSusceptibility(vessel.Temperature()));
  }
  const std::string row = screen_.RowText(PAGE, 1);
  InterfaceBench& bench = unit_.bench();
  const bool range = row.find(SET_RANGE_SELECTOR) != std::string::npos;
  if (range && !range_asked_)
    bench.range_position = std::min(bench.range_position + 1, RANGE_POSITIONS);
  range_asked_ = range;
  const bool zero = row.find(CHECK_ZERO_SETTING) != std::string::npos;
  if (zero && !zero_asked_) bench.zero_set = true;
  zero_asked_ = zero;
}

void InterfaceDemoPolicy::BeforeCommand(TemperatureDevice& /*device*/,
                                        const std::string& /*command*/) {
  Watch();
}

}  // namespace sim
