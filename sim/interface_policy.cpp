#include "sim/interface_policy.h"

#include <algorithm>
#include <string>

namespace sim {
namespace {

constexpr int PAGE = 1;
constexpr const char* SET_RANGE_SELECTOR = "--> Set Range Selector";
constexpr const char* CHECK_ZERO_SETTING = "--> Check Zero Setting";

}  // namespace

void InterfaceDemoPolicy::Watch() {
  temperature_.Watch();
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
