#pragma once
// The interface unit's texts built from the bridge's state: the reading line of a measurement
// and the display text of the status request.

#include <string>

namespace sim {

// The display value of a susceptibility on a range selector position (1-11): digits of the
// position's sensitivity, rounded; beyond the display's limit it is clamped to +-1999.
int DisplayDigits(double susceptibility_si, int range_position);
bool DisplayOverflows(double susceptibility_si, int range_position);

// The reading line without its line end: the sign, four digits, a blank and the range index in
// two characters ("+0512  7", or "+0512 07" with the pad '0'). An overflowed display reads
// "+1999" or "-1999". A range index outside 1-11 is written as it is (a damaged unit).
std::string ReadingText(int digits, int range_index, char range_pad);

// The display as the status request "=S" reports it: two digits, the range position in two
// digits, ".0" (a balanced, idle bridge shows "00" before and ".0" after the position).
std::string DisplayStatusText(int range_position);

}  // namespace sim
