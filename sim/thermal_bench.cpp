/*
 * Keeps at most one thermal model, matching the attachment, and brings it to the asked time before
 * a temperature is read. The heater's power is held here, outside the models, so it outlives a
 * change of unit.
 */
#include "sim/thermal_bench.h"

namespace sim {

ThermalBench::ThermalBench(TemperatureBench bench, FurnaceParams furnace, CryostatParams cryostat)
    : bench_(std::move(bench)), furnace_params_(furnace), cryostat_params_(cryostat) {
  AttachUnit(bench_.attached, 0);
}

ThermalModel* ThermalBench::Model() {
  return furnace_ ? static_cast<ThermalModel*>(furnace_.get()) : cryostat_.get();
}

void ThermalBench::AttachUnit(Attachment what, double t) {
  // Both models go first, so attaching the same kind again also starts afresh, without the earlier
  // nitrogen or argon.
  bench_.attached = what;
  furnace_.reset();
  cryostat_.reset();
  if (what == Attachment::Furnace) furnace_ = std::make_unique<FurnaceModel>(furnace_params_);
  if (what == Attachment::Cryostat) cryostat_ = std::make_unique<CryostatModel>(cryostat_params_);
  if (ThermalModel* model = Model()) model->SetPower(power_, t);
}

void ThermalBench::FillNitrogen(double t) {
  if (cryostat_) cryostat_->FillNitrogen(t);
}

void ThermalBench::ApplyArgon(double t) {
  if (cryostat_) cryostat_->ApplyArgon(t);
}

void ThermalBench::SetPower(int power, double t) {
  // Stored even with nothing attached; the next AttachUnit passes it on.
  power_ = power;
  if (ThermalModel* model = Model()) model->SetPower(power, t);
}

ThermalModel* ThermalBench::Thermal(double t) {
  ThermalModel* model = Model();
  if (model) model->AdvanceTo(t);
  return model;
}

CryostatModel* ThermalBench::Cryostat(double t) {
  if (cryostat_) cryostat_->AdvanceTo(t);
  return cryostat_.get();
}

double ThermalBench::Temperature(double t) {
  if (ThermalModel* model = Thermal(t)) return model->Temperature();
  // Without a unit the furnace's room value serves, whatever the cryostat's says.
  return furnace_params_.room_c;
}

double ThermalBench::SensorResistance(const PlatinumSensor& sensor, double t) {
  // Tested first, since Temperature would answer with room temperature here.
  if (bench_.attached == Attachment::None) return 0;
  return sensor.Resistance(Temperature(t));
}

}  // namespace sim
