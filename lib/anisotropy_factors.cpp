/*
 * Computes numbered anisotropy factors from three principal values and lays out the chosen ones as
 * a text block. ComputeAnisotropyFactors finds the sign case, calls ComputeAnisotropyFactor for
 * each selected number and builds the name and value lines, which AnisotropyFactorText joins and
 * PrintAnisotropyFactors appends to the report. The arithmetic goes through Guarded, so a division
 * by zero or a bad logarithm ends as FACTOR_ERROR_VALUE instead of stopping the run. The values
 * are expected in descending order, k1 largest.
 */
#include "lib/anisotropy_factors.h"

#include <algorithm>
#include <cmath>

#include "platform/files.h"
#include "platform/number_text.h"
#include "platform/screen.h"

namespace lib {

// The empty first entry makes the index equal to the factor number. Each formula text must stay in
// step with the case of the same number in ComputeAnisotropyFactor. Entry 39 is a menu choice with
// no case there, so computing it gives the error value.
const std::array<std::string_view, FACTOR_ITEM_COUNT + 1> ANISOTROPY_FACTOR_TABLE = {
    "",
    "(15/2)[(k1-k)^2+(k2-k)^2+(k3-k)^2]/(3*k)^2",
    "exp{sqr[2((n1-n)^2+(n2-n)^2+(n3-n)^2)]}",
    "sqr{2[(n1-n)^2+(n2-n)^2+(n3-n)^2]}",
    "k1/k3",
    "ln(k1/k3)",
    "100(k1-k3)/k1",
    "(k1-k3)/k2",
    "(k1-k3)/k",
    "k1/k2",
    "ln(k1/k2)",
    "(k1-k2)/k",
    "2k1/(k2+k3)",
    "k2/k3",
    "ln(k2/k3)",
    "(k1+k2)/(2k3)",
    "(k1+k3)/(2k2)",
    "2k2/(k1+k3)",
    "1-k3/k2",
    "(2k1-k2-k3)/(k1-k3)",
    "[(k1+k2)/2-k3]/k",
    "(k2-k3)/k",
    "k1/sqr(k2*k3)",
    "(k1*k3)/(k2^2)",
    "(k1-k2)/[(k1+k2)/2-k3]",
    "(k1-k2)/(k2-k3)",
    "(k2-k3)/(k1-k2)",
    "1/sin{sqr[(k2-k3)/(k1-k3)]}",
    "(k2^2)/(k1*k3)",
    "k2(k1-k2)/[k1(k2-k3)]",
    "(k2/k3-1)/(k1/k2-1)",
    "(2n2-n1-n3)/(n1-n3)",
    "(2k2-k1-k3)/(k1-k3)",
    "(k1+k2-2k3)/(k1-k2)",
    "sqr{[(k1-k)^2+(k2-k)^2+(k3-k)^2]/3}/k",
    "(k1*k2*k3)^(1/3)",
    "k3(k1-k2)/[k1(k2-k3)]",
    "k3(k1-k2)/(k2^2-k1*k3)",
    "(k1-k2)(2k1-k2-k3)/[(k2-k3)(k1+k2-2k3)]",
    "Return to new input of parameters !",
};

const std::array<std::string_view, 5> FACTOR_LEGEND = {
    "k=(k1+k2+k3)/3", "n1=ln(k1)", "n2=ln(k2)", "n3=ln(k3)", "n=(n1+n2+n3)/3",
};

std::string_view FactorItemText(int number) {
  if (number < 1 || number > FACTOR_ITEM_COUNT) return NO_SUCH_FACTOR_TEXT;
  return ANISOTROPY_FACTOR_TABLE[static_cast<size_t>(number)];
}

// Looking at one end is enough because the values are ordered: a positive k3 means all are
// positive, a negative k1 that all are negative. A k3 of exactly 0 with k1 at or above 0 counts as
// mixed.
SignCase FactorSignCase(float k1, float /*k2*/, float k3) {
  if (k3 > 0) return SignCase::Positive;
  if (k1 < 0) return SignCase::Negative;
  return SignCase::Mixed;
}

namespace {

// Single-precision arithmetic that remembers a failure instead of trapping.
class Guarded {
 public:
  // A failed step returns 0 so that the rest of the formula can still be evaluated; the flag stays
  // set and Result then discards whatever came out.
  float Div(float a, float b) {
    if (b == 0) return Fail();
    return a / b;
  }
  float Ln(float a) {
    // Written as a negated comparison so that NaN fails too; the same holds in Sqrt.
    if (!(a > 0)) return Fail();
    return std::log(a);
  }
  float Sqrt(float a) {
    if (!(a >= 0)) return Fail();
    return std::sqrt(a);
  }
  float Pow(float base, float exponent) {
    if (base < 0) return Fail();
    return std::pow(base, exponent);
  }
  float Result(float v) const {
    // The finite test catches what the single steps let through, such as an overflow in exp or in
    // a product.
    if (failed_ || !std::isfinite(v)) return FACTOR_ERROR_VALUE;
    return v;
  }

 private:
  float Fail() {
    failed_ = true;
    return 0;
  }
  bool failed_ = false;
};

float Square(float x) {
  return x * x;
}

}  // namespace

float ComputeAnisotropyFactor(int number, float k1, float k2, float k3) {
  const float k = (k1 + k2 + k3) / 3;
  float a1 = k1, a2 = k2, a3 = k3;
  // All-negative values are mirrored and reversed, so the a values are positive and still
  // descending: -1, -2, -4 become 4, 2, 1. Some cases use the raw k values on purpose of their
  // formula, and the two sets are not interchangeable: case 25 gives 1/2 = 0.5 with k but 2/1 = 2
  // with a.
  if (FactorSignCase(k1, k2, k3) == SignCase::Negative) {
    a1 = -k3, a2 = -k2, a3 = -k1;
  }
  const float ka = (a1 + a2 + a3) / 3;
  float n1 = 0, n2 = 0, n3 = 0;
  // For mixed signs the logarithms stay 0, so case 31 divides by zero and gives the error value.
  if (a3 > 0) {
    n1 = std::log(a1), n2 = std::log(a2), n3 = std::log(a3);
  }
  const float n = (n1 + n2 + n3) / 3;
  const float log_spread = Square(n1 - n) + Square(n2 - n) + Square(n3 - n);

  Guarded g;
  float v = 0;
  switch (number) {
    case 1:
      v = g.Div(7.5f * (Square(a1 - ka) + Square(a2 - ka) + Square(a3 - ka)), Square(3 * ka));
      break;
    case 2:
      // If log_spread is smaller than ISOTROPY_GUARD the root fails, and cases 2 and 3 give the
      // error value.
      v = std::exp(g.Sqrt(2 * (log_spread - ISOTROPY_GUARD)));
      break;
    case 3:
      v = g.Sqrt(2 * (log_spread - ISOTROPY_GUARD));
      break;
    case 4:
      v = g.Div(a1, a3);
      break;
    case 5:
      v = g.Ln(g.Div(a1, a3));
      break;
    case 6:
      v = g.Div(100 * (a1 - a3), a1);
      break;
    case 7:
      v = g.Div(a1 - a3, a2);
      break;
    case 8:
      v = g.Div(a1 - a3, ka);
      break;
    case 9:
      v = g.Div(a1, a2);
      break;
    case 10:
      v = g.Ln(g.Div(a1, a2));
      break;
    case 11:
      v = g.Div(a1 - a2, ka);
      break;
    case 12:
      v = g.Div(2 * a1, a2 + a3);
      break;
    case 13:
      v = g.Div(a2, a3);
      break;
    case 14:
      v = g.Ln(g.Div(a2, a3));
      break;
    case 15:
      v = g.Div(a1 + a2, 2 * a3);
      break;
    case 16:
      v = g.Div(a1 + a3, 2 * a2);
      break;
    case 17:
      v = g.Div(2 * a2, a1 + a3);
      break;
    case 18:
      // The flag matters here: with a2 = 0 the failed division returns 0 and v would look like a
      // genuine 1.
      v = 1 - g.Div(a3, a2);
      break;
    case 19:
      v = g.Div(2 * k1 - k2 - k3, k1 - k3);
      break;
    case 20:
      v = g.Div((a1 + a2) / 2 - a3, ka);
      break;
    case 21:
      v = g.Div(a2 - a3, ka);
      break;
    case 22:
      v = g.Div(a1, g.Sqrt(a2 * a3));
      break;
    case 23:
      v = g.Div(a1 * a3, Square(a2));
      break;
    case 24:
      v = g.Div(k1 - k2, (k1 + k2) / 2 - k3);
      break;
    case 25:
      v = g.Div(k1 - k2, k2 - k3);
      break;
    case 26:
      v = g.Div(k2 - k3, k1 - k2);
      break;
    case 27:
      // When k2 equals k3 the sine is 0 and the outer division fails.
      v = g.Div(1, std::sin(g.Sqrt(g.Div(k2 - k3, k1 - k3))));
      break;
    case 28:
      v = g.Div(Square(a2), a1 * a3);
      break;
    case 29:
      v = g.Div(a2 * (a1 - a2), a1 * (a2 - a3));
      break;
    case 30:
      v = g.Div(g.Div(k2, k3) - 1, g.Div(k1, k2) - 1);
      break;
    case 31:
      v = g.Div(2 * n2 - n1 - n3, n1 - n3);
      break;
    case 32:
      v = g.Div(2 * k2 - k1 - k3, k1 - k3);
      break;
    case 33:
      v = g.Div(k1 + k2 - 2 * k3, k1 - k2);
      break;
    case 34:
      v = g.Div(g.Sqrt((Square(k1 - k) + Square(k2 - k) + Square(k3 - k)) / 3), k);
      break;
    case 35:
      // The product alone decides failure: one negative value among three fails, while 3, -1, -2
      // gives 6 and a root of about 1.82.
      v = g.Pow(a1 * a2 * a3, 1.0f / 3.0f);
      break;
    case 36:
      v = g.Div(a3 * (a1 - a2), a1 * (a2 - a3));
      break;
    case 37:
      v = g.Div(a3 * (a1 - a2), Square(a2) - a1 * a3);
      break;
    case 38:
      v = g.Div((k1 - k2) * (2 * k1 - k2 - k3), (k2 - k3) * (k1 + k2 - 2 * k3));
      break;
    default:
      return FACTOR_ERROR_VALUE;
  }
  return g.Result(v);
}

// All three forms are 8 characters wide to keep the value columns in place. For example, -999
// fills the first picture exactly as "-999.000"; a value beyond the second range prints as blanks.
std::string FormatFactorValue(float value) {
  if (value >= -999 && value < 999) return platform::FormatUsing("####.###", value);
  if (value >= -999999 && value <= 999999) return platform::FormatUsing("########", value);
  return std::string(8, ' ');
}

AnisotropyFactorBlock ComputeAnisotropyFactors(const FactorSelection& selection, float k1, float k2,
                                               float k3) {
  AnisotropyFactorBlock block;
  block.sign_case = FactorSignCase(k1, k2, k3);
  const int count = std::clamp(selection.count, 0, FACTOR_SELECTION_SIZE);
  for (int i = 1; i <= count; ++i) {
    block.values.push_back(ComputeAnisotropyFactor(selection.number(i), k1, k2, k3));
  }
  // Indexed by the numeric value of SignCase, so the order of the texts must follow that enum.
  static constexpr std::string_view CASE_TEXT[] = {"positive)", "mixed)", "negative)"};
  block.lines.push_back(std::string(11, ' ') + "Anisotropy factors (principal values " +
                        std::string(CASE_TEXT[static_cast<int>(block.sign_case)]));
  block.lines.emplace_back();
  std::string names, values;
  for (int i = 1; i <= count; ++i) {
    // The gap before the fifth column goes into both lines, so that values stay under their names.
    // For the same reason FACTOR_NAME_WIDTH has to equal the 8 characters of a formatted value.
    if (i == 5) {
      names += "    ";
      values += "    ";
    }
    std::string name = selection.name(i).substr(0, FACTOR_NAME_WIDTH);
    name.resize(FACTOR_NAME_WIDTH, ' ');
    names += name;
    values += FormatFactorValue(block.values[static_cast<size_t>(i - 1)]);
  }
  block.lines.push_back(names);
  block.lines.emplace_back();
  block.lines.push_back(values);
  block.lines.emplace_back();
  return block;
}

std::string AnisotropyFactorText(const AnisotropyFactorBlock& block) {
  std::string text;
  for (const auto& line : block.lines) text += line + "\r\n";
  return text;
}

// The block goes to the report alone; the screen just has its cursor moved to row 3.
void PrintAnisotropyFactors(platform::AppendFile& report, platform::Screen& screen,
                            const FactorSelection& selection, float k1, float k2, float k3) {
  const AnisotropyFactorBlock block = ComputeAnisotropyFactors(selection, k1, k2, k3);
  for (const auto& line : block.lines) {
    std::string error;
    report.Write(line + "\r\n", &error);  // a failed line is dropped; the block goes on
  }
  screen.Locate(3, 1);
}

}  // namespace lib
