#pragma once
// Power profiles of the shape the temperature programs drive their heaters with, written here
// for open-loop runs of the simulated furnace and cryostat: the furnace's heating programme (a
// ramp from the start power at the rate's slope, held for the linger, a fall at the same slope,
// nothing below 60 degrees, a quarter of the computed power sent) and the cryostat's powers.

#include <algorithm>
#include <cmath>

namespace sim::testing {

struct HeatingRate {
  int rate;
  double slope;
  double slope_above;  // rate 4 at and above its change temperature
  double start_power;
};

inline constexpr HeatingRate HEATING_RATES[] = {
    {1, 0.21, 0.21, 160}, {2, 0.285, 0.285, 160}, {3, 0.33, 0.33, 160}, {4, 1.0, 0.23, 300}};

class FurnaceProfile {
 public:
  FurnaceProfile(const HeatingRate& rate, int tmax, int tmin, int linger_min)
      : r_(rate),
        tmax_(tmax),
        tmin_(tmin),
        linger_min_(linger_min),
        change_(10 * static_cast<int>(std::nearbyint((tmin + 0.7 * (tmax - tmin)) / 10))),
        ramp_p_(rate.start_power),
        hold_p_(rate.start_power) {}

  // The power value to send at run time t (s since the first point) with the furnace at temp.
  int Power(double t, double temp) {
    if (t == 0) check_c_ = temp;
    double p = 0;
    if (phase_ == HEATING) {
      if (t - check_t_ > 300) {
        worst_rise_ = std::min(worst_rise_, temp - check_c_);
        check_t_ = t;
        check_c_ = temp;
      }
      const double s = (r_.rate == 4 && temp >= change_) ? r_.slope_above : r_.slope;
      if (r_.rate == 4 && temp < change_) {
        p = std::nearbyint(s * t + r_.start_power);
        ramp_p_ = p, ramp_t_ = t;
      } else {
        p = std::nearbyint((t - ramp_t_) * s + ramp_p_);
      }
      hold_p_ = std::floor(0.99 * s * (t - ramp_t_) + ramp_p_);
      hold_t_ = t;
      if (temp >= tmax_ - 5) {
        hot_at_s_ = t;
        phase_ = linger_min_ > 0 ? LINGER : COOLING;
      }
    } else if (phase_ == LINGER) {
      p = hold_p_;
      if (t - hold_t_ > 60.0 * linger_min_) phase_ = COOLING, hold_t_ = t;
    } else {
      const double s = r_.rate == 4 ? (temp > change_ ? 0.27 : 1.0) : r_.slope;
      p = hold_p_ - (t - hold_t_) * s;
      if (temp < 60) p = 0;
      if (temp < tmin_ && end_s_ < 0) end_s_ = t;
    }
    return static_cast<int>(std::nearbyint(std::max(p, 0.0) / 4));
  }

  bool Ended() const { return end_s_ >= 0; }
  double EndSeconds() const { return end_s_; }
  double HotAtSeconds() const { return hot_at_s_; }
  // The smallest rise between two 300-s heating checks.
  double WorstRise() const { return worst_rise_; }

 private:
  enum Phase { HEATING, LINGER, COOLING };
  HeatingRate r_;
  int tmax_, tmin_, linger_min_, change_;
  Phase phase_ = HEATING;
  double ramp_t_ = 0, ramp_p_, hold_p_, hold_t_ = 0;
  double check_t_ = 0, check_c_ = 0;
  double hot_at_s_ = -1, end_s_ = -1, worst_rise_ = 1e9;
};

// The cryostat programme's power: falls with temperature, raised while it is being cooled.
inline int CryostatPower(double t_c, bool cooling) {
  double b = t_c <= 0 ? 20 : 15;
  if (cooling && t_c < -100) b = 35;
  if (cooling && t_c < -170) b = 50;
  return std::min(70, static_cast<int>(std::fabs(std::floor(-t_c / 9.5 + b))));
}

}  // namespace sim::testing
