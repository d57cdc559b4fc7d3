#pragma once
// The physical side of a temperature bench, for every simulated temperature unit: what hangs
// on the unit with its thermal model, the cryostat's nitrogen and argon, the heater's power and
// what sits in the coil. Times are the line's monotonic seconds.

#include <memory>

#include "sim/platinum_sensor.h"
#include "sim/temperature_bench.h"
#include "sim/thermal_model.h"

namespace sim {

class ThermalBench {
 public:
  ThermalBench(TemperatureBench bench, FurnaceParams furnace, CryostatParams cryostat);

  // A newly attached unit starts at room temperature with the heater's present power.
  void AttachUnit(Attachment what, double t);
  void FillNitrogen(double t);
  void ApplyArgon(double t);
  void Load(CoilLoad load) { bench_.load = load; }
  void SetPower(int power, double t);
  int Power() const { return power_; }

  // The attached unit's model brought to t (nullptr when nothing is attached).
  ThermalModel* Thermal(double t);
  CryostatModel* Cryostat(double t);
  // The specimen's temperature at t (room temperature when nothing is attached).
  double Temperature(double t);
  // What the sensor reads at t: 0 ohm with no unit attached (reads as a short).
  double SensorResistance(const PlatinumSensor& sensor, double t);
  // The susceptibility in the coil at t.
  double CoilSusceptibility(double t) { return bench_.CoilSusceptibility(Temperature(t)); }

  const TemperatureBench& bench() const { return bench_; }
  TemperatureBench& mutable_bench() { return bench_; }

 private:
  ThermalModel* Model();

  TemperatureBench bench_;
  FurnaceParams furnace_params_;
  CryostatParams cryostat_params_;
  std::unique_ptr<FurnaceModel> furnace_;
  std::unique_ptr<CryostatModel> cryostat_;
  int power_ = 0;
};

// The bench events an operator causes, as the demo operator reaches them on any simulated
// temperature unit; each acts at the line's present time.
class TemperatureBenchControl {
 public:
  virtual ~TemperatureBenchControl() = default;
  virtual void AttachUnit(Attachment what) = 0;
  virtual void FillNitrogen() = 0;
  virtual void ApplyArgon() = 0;
  virtual void Load(CoilLoad load) = 0;
  virtual const TemperatureBench& bench() const = 0;
  // The cryostat brought to the present, nullptr when none is attached.
  virtual CryostatModel* Cryostat() = 0;
};

}  // namespace sim
