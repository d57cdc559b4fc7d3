#include "sim/thermal_model.h"

#include <algorithm>
#include <cmath>

namespace sim {
namespace {

// The cryostat's nitrogen hold changes with time; it is integrated in steps this long.
constexpr double CRYOSTAT_STEP_S = 5;

struct Nodes {
  double tube;
  double sample;
};

// Exact solution over dt of a tube relaxing towards `target` with time constant tau and the
// sample following the tube with time constant tau_s.
Nodes Relax(Nodes n, double target, double tau, double tau_s, double dt) {
  if (std::fabs(tau - tau_s) < 1e-6 * tau) tau_s *= 1.001;  // keeps the two modes apart
  const double d = n.tube - target;
  const double amp = d * tau / (tau - tau_s);
  const double et = std::exp(-dt / tau);
  const double es = std::exp(-dt / tau_s);
  return {target + d * et, target + amp * et + (n.sample - target - amp) * es};
}

// The same for a tube that loses no heat and warms at `rate` kelvin per second.
Nodes Ramp(Nodes n, double rate, double tau_s, double dt) {
  const double lead = rate * tau_s;  // how far the sample lags behind a ramping tube
  const double tube = n.tube + rate * dt;
  return {tube, tube - lead + (n.sample - n.tube + lead) * std::exp(-dt / tau_s)};
}

}  // namespace

FurnaceModel::FurnaceModel(FurnaceParams params)
    : params_(params), tube_c_(params.start_c), sample_c_(params.start_c) {}

void FurnaceModel::AdvanceTo(double t) {
  if (t_ < 0) t_ = t;
  const double dt = t - t_;
  if (dt <= 0) return;
  t_ = t;
  const double power = faults.heater_ignores_power ? 0 : std::max(power_, 0.0);
  const double lift = params_.kelvin_per_unit * power;
  Nodes n{tube_c_, sample_c_};
  if (faults.stays_hot)
    n = Ramp(n, lift / params_.tube_time_constant_s, params_.sample_time_constant_s, dt);
  else
    n = Relax(n, params_.room_c + lift, params_.tube_time_constant_s,
              params_.sample_time_constant_s, dt);
  tube_c_ = n.tube;
  sample_c_ = n.sample;
}

CryostatModel::CryostatModel(CryostatParams params)
    : params_(params), tube_c_(params.room_c), sample_c_(params.room_c) {}

double CryostatModel::Coupling(double t) const {
  if (!nitrogen_) return 0;
  const double filled =
      1 - std::exp(-std::max(t - fill_since_, 0.0) / params_.fill_time_constant_s);
  const double hold = params_.nitrogen_coupling * filled;
  if (!argon_) return hold;
  const double fade = std::exp(-std::max(t - argon_since_, 0.0) / params_.argon_time_constant_s);
  return params_.argon_coupling + (hold - params_.argon_coupling) * fade;
}

void CryostatModel::AdvanceTo(double t) {
  if (t_ < 0) t_ = t;
  const double power = faults.heater_ignores_power ? 0 : std::max(power_, 0.0);
  const double lift = params_.kelvin_per_unit * power;
  Nodes n{tube_c_, sample_c_};
  while (t_ < t) {
    const double dt = std::min(CRYOSTAT_STEP_S, t - t_);
    // Loss to the room counts 1, the nitrogen's hold g: the tube settles at their weighted
    // mean lifted by the heater, faster the stronger the hold.
    const double g = Coupling(t_ + dt / 2);
    const double target = (params_.room_c + g * params_.nitrogen_c + lift) / (1 + g);
    n = Relax(n, target, params_.tube_time_constant_s / (1 + g), params_.sample_time_constant_s,
              dt);
    t_ += dt;
  }
  tube_c_ = n.tube;
  sample_c_ = n.sample;
}

void CryostatModel::FillNitrogen(double t) {
  AdvanceTo(t);
  if (!nitrogen_ || argon_) fill_since_ = t;
  nitrogen_ = true;
  argon_ = false;
}

void CryostatModel::ApplyArgon(double t) {
  AdvanceTo(t);
  if (argon_) return;
  argon_ = true;
  argon_since_ = t;
}

}  // namespace sim
