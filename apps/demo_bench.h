#pragma once
// A simulated instrument together with the simulated operator who reads the screen for it, as
// the one device --simulate puts on the line.

#include <memory>
#include <type_traits>
#include <utility>

#include "apps/app_main.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/simulated_port.h"
#include "sim/screen_watcher.h"

namespace apps {

template <typename Device, typename Policy>
struct DemoBench : platform::SerialDevice {
  template <typename Config>
  DemoBench(platform::Screen& screen, Config&& config)
      : device(std::forward<Config>(config)), policy(MakePolicy(screen, device)) {
    device.SetPolicy(&policy);
  }
  void Attach(platform::SimulatedLine& line) override { device.Attach(line); }
  void OnByte(uint8_t byte, double t) override { device.OnByte(byte, t); }

  // Some operators also work the instrument's front panel, so they get the device too.
  static Policy MakePolicy(platform::Screen& screen, Device& device) {
    if constexpr (std::is_constructible_v<Policy, platform::Screen&, Device&>)
      return Policy(screen, device);
    else
      return Policy(screen);
  }

  Device device;
  Policy policy;
};

template <typename Device, typename Policy, typename Config>
Simulation SimulateDemoBench(platform::Runtime& rt, platform::Renderer& terminal,
                             Config&& config) {
  auto bench =
      std::make_unique<DemoBench<Device, Policy>>(rt.screen(), std::forward<Config>(config));
  Simulation simulation;
  simulation.renderer = std::make_unique<sim::WatchingRenderer>(bench->policy, &terminal);
  simulation.device = std::move(bench);
  return simulation;
}

}  // namespace apps
