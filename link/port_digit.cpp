/*
 * Turns a configured port number into a port character: 2.0 gives '2', while 3.0, infinities and
 * NaN give 0.
 */
#include "link/port_digit.h"

#include <cmath>
#include <string>

#include "lib/rounding.h"

namespace bridge_link {

char PortDigitOf(float com_port) {
  if (!std::isfinite(com_port)) return 0;
  const std::string text = std::to_string(lib::RoundToInt32(com_port));
  const char digit = text.back();
  return digit == '1' || digit == '2' ? digit : 0;
}

}  // namespace bridge_link
