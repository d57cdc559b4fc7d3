// A temperature program waiting for the operator's key on the real clock must not spin.

#include <gtest/gtest.h>

#include <chrono>

#include "platform/clock.h"
#include "platform/key_source.h"
#include "platform/outcomes.h"
#include "platform/runtime.h"
#include "platform/simulated_port.h"
#include "platform/sound.h"
#include "sim/temperature_device.h"
#include "temperature/instrument.h"
#include "temperature/program.h"
#include "temperature/settings.h"
#include "temperature_fixture.h"
#include "tests/harness/cpu_time.h"

namespace temperature_test {
namespace {

using harness::CpuSeconds;
using harness::QuitAt;

// TEVIKL without a cryostat asks the operator to connect one and waits for a key.
TEST(TemperatureIdleCpu, TenSecondsAtAKeyPromptTakeUnderATenthOfASecond) {
  harness::ScopedTempDir dir;
  std::filesystem::copy_file(EXAMPLES / "TEVIKL.SAV", "TEVIKL.SAV");
  // A real clock is needed, since a busy wait would not show in simulated time; the test therefore
  // takes about 13.5 s.
  auto clock = platform::MakeRealClock();
  // "Y", its reply after 1 s, the alarm (2 s), then the prompt: 10 s of it.
  QuitAt keys(*clock, clock->Now() + 13.5);
  platform::RecordingSound sound;
  platform::Runtime rt(*clock, keys, sound);
  sim::TemperatureDeviceConfig config;
  // A furnace where TEVIKL expects a cryostat is what makes the check stop at its prompt.
  config.bench.attached = sim::Attachment::Furnace;
  sim::TemperatureDevice device(config);
  platform::SimulatedPort port(*clock, device, platform::LINE_4800_8N1);
  rt.WatchPort(port);
  // The callback returns the port already built above instead of opening one. It holds a
  // reference, so the port must be declared before the program and outlive it.
  temperature::TemperatureProgram program(
      rt, temperature::TEVIKL_VARIANT,
      [&port](const std::string&, const platform::LineSettings&) -> platform::SerialPort& {
        return port;
      });
  temperature::LoadTemperatureSettings(program.common, 14, program.settings);
  program.link.AttachPort(port);
  // Throwing is how the wait inside CheckCryostatPresent is left; the catch below takes it as the
  // normal end.
  rt.events().BindCtrlQ([] { throw platform::ProgramEnd{0}; });
  rt.events().SetCtrlQState(platform::KeyState::Enabled);

  bool prompt_seen = false;
  double cpu_at_prompt = 0, wall_at_prompt = 0;
  const auto wall_start = std::chrono::steady_clock::now();
  auto wall = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
  };
  // Watches the screen from inside the program's own drawing. CPU and wall time are noted when the
  // prompt first appears, so set-up, the exchange and the alarm are not counted.
  struct Watch : platform::Renderer {
    std::function<void()> on_render;
    void Render(const platform::Screen&) override { on_render(); }
  } watch;
  watch.on_render = [&] {
    if (!prompt_seen && rt.screen().RowText(1, 4).find("Press < CR > to continue") == 0) {
      prompt_seen = true;
      cpu_at_prompt = CpuSeconds();
      wall_at_prompt = wall();
    }
  };
  // Installed only once on_render is set, because calling an empty std::function throws.
  rt.SetRenderer(&watch);
  try {
    temperature::CheckCryostatPresent(program);
  } catch (const platform::ProgramEnd&) {
  }
  // Without the prompt both starting marks would still be 0 and the differences below would mean
  // nothing.
  ASSERT_TRUE(prompt_seen) << rt.screen().RowText(1, 4);
  const double waited = wall() - wall_at_prompt;
  const double cpu = CpuSeconds() - cpu_at_prompt;
  std::printf("idle at the key prompt: %.4f CPU seconds over %.2f s\n", cpu, waited);
  EXPECT_GE(waited, 9.5);
  // The limit grows with the wait and stays at one percent of it: 10.5 s allow 0.105 s of CPU
  // time.
  EXPECT_LT(cpu, 0.1 * waited / 10) << "CPU seconds over " << waited << " s at the prompt";
}

}  // namespace
}  // namespace temperature_test
