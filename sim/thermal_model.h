#pragma once
// Thermal models of the furnace and the cryostat, driven by the heater power the temperature
// unit is given. Time is the line's monotonic seconds; a model moves only when asked to
// (AdvanceTo), so a run of hours on the virtual clock costs what its steps cost.
//
// Power is the unit's power value, the four digits of the heater command (0-9999). Both models
// have two heat capacities: the heater and the tube around the specimen, and the specimen with
// the sensor, which follows the tube with a lag.

#include <memory>

namespace sim {

// Faults of the heating: the heater takes no notice of its power and gives no heat, or the
// furnace loses no heat (it stays hot; the cryostat model ignores this one).
struct ThermalFaults {
  bool heater_ignores_power = false;
  bool stays_hot = false;
};

class ThermalModel {
 public:
  virtual ~ThermalModel() = default;
  // Integrates the model up to time t (never backwards).
  virtual void AdvanceTo(double t) = 0;
  // The specimen's and the sensor's temperature, degrees Celsius, at the last AdvanceTo.
  virtual double Temperature() const = 0;
  // The heater power from time t on (the model is advanced to t first).
  void SetPower(double power, double t) {
    AdvanceTo(t);
    power_ = power;
  }
  double Power() const { return power_; }
  ThermalFaults faults;

 protected:
  double power_ = 0;
};

struct FurnaceParams {
  double room_c = 22;
  double start_c = 22;
  // Steady state: every power unit holds the tube this much above the room.
  double kelvin_per_unit = 1.3;
  double tube_time_constant_s = 420;   // heat capacity of heater and tube over their losses
  double sample_time_constant_s = 40;  // the specimen and sensor behind the tube
};

struct CryostatParams {
  double room_c = 22;
  double nitrogen_c = -196;
  // Conductances relative to the loss to the room: the liquid nitrogen's hold on the tube,
  // and what is left of it after argon has been let in.
  double nitrogen_coupling = 400;
  double argon_coupling = 0;
  double fill_time_constant_s = 240;   // the nitrogen level rises round the tube
  double argon_time_constant_s = 120;  // the nitrogen's hold fades this fast under argon
  double kelvin_per_unit = 2.3;        // steady rise over the room per power unit, no nitrogen
  double tube_time_constant_s = 2400;  // heat capacity over the loss to the room
  double sample_time_constant_s = 30;
};

class FurnaceModel : public ThermalModel {
 public:
  explicit FurnaceModel(FurnaceParams params = {});
  void AdvanceTo(double t) override;
  double Temperature() const override { return sample_c_; }
  const FurnaceParams& params() const { return params_; }

 private:
  FurnaceParams params_;
  double t_ = -1;  // < 0: not started; the first AdvanceTo sets the time base
  double tube_c_;
  double sample_c_;
};

class CryostatModel : public ThermalModel {
 public:
  explicit CryostatModel(CryostatParams params = {});
  void AdvanceTo(double t) override;
  double Temperature() const override { return sample_c_; }
  // Liquid nitrogen poured in at time t; it also closes the argon.
  void FillNitrogen(double t);
  // Argon let in at time t: the nitrogen's hold on the tube fades.
  void ApplyArgon(double t);
  bool NitrogenFilled() const { return nitrogen_; }
  bool ArgonApplied() const { return argon_; }
  const CryostatParams& params() const { return params_; }

 private:
  double Coupling(double t) const;

  CryostatParams params_;
  double t_ = -1;
  double tube_c_;
  double sample_c_;
  bool nitrogen_ = false;
  bool argon_ = false;
  double fill_since_ = 0;
  double argon_since_ = 0;
};

}  // namespace sim
