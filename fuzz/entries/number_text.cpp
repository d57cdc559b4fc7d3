// Number texts: masks with any values, the standard printing and numeric reading of any text.

#include "platform/number_text.h"

#include <cmath>
#include <string>

#include "fuzz/entries/fuzz_support.h"
#include "fuzz/entries/targets.h"

namespace fuzz {

int FuzzNumberText(const uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const uint8_t selector = in.Byte();
  const float single = in.Float();
  const double value = in.Double();

  // The settings file is rewritten from what it reads: printing what was read must give the
  // same text again, and a value of seven digits or fewer must come back exactly.
  if (std::isfinite(single)) {
    const std::string text = platform::StandardNumberText(single);
    const float back = platform::ToSingle(platform::ParseNumber(text));
    Check(platform::StandardNumberText(back) == text, "standard printing is not stable");
    const std::string shortest = platform::ShortestNumberText(single);
    Check(!shortest.empty() && text == (shortest[0] == '-' ? shortest : " " + shortest) + " ",
          "shortest text and standard printing differ");
    Check(std::isfinite(back), "a printed single reads back as no finite number");
  } else {
    platform::StandardNumberText(single);
    platform::ShortestNumberText(single);
  }
  platform::ToSingle(value);

  const std::string_view mask = in.Piece();
  const std::string formatted = platform::FormatUsing(mask, value);
  if (selector & 1) {
    std::vector<double> values;
    for (int i = 0; i < (selector >> 5) && !in.Empty(); ++i) values.push_back(in.Double());
    platform::FormatUsingList(mask, values);
  }

  // Line entry and file reading must agree on every text that line entry accepts.
  const std::string_view text = in.Rest();
  const double read = platform::ParseNumber(text);
  double strict = 0;
  if (platform::ParseNumberStrict(text, strict)) {
    Check(strict == read || (std::isnan(strict) && std::isnan(read)),
          "strict and plain number reading disagree");
  }
  platform::ParseNumber(formatted);
  return 0;
}

}  // namespace fuzz
