// MAIN idling on the real clock must not spin: the program blocks until a key or a byte.

#include <gtest/gtest.h>

#include <chrono>

#include "arvik/dialogs.h"
#include "arvik/main_screen.h"
#include "platform/clock.h"
#include "platform/key_source.h"
#include "platform/outcomes.h"
#include "platform/runtime.h"
#include "platform/simulated_port.h"
#include "platform/sound.h"
#include "tests/arvik/shell_fixture.h"
#include "tests/harness/cpu_time.h"

namespace arvik_test {
namespace {

using harness::CpuSeconds;
using harness::QuitAt;

TEST(IdleCpu, TenSecondsAtMainTakeUnderATenthOfASecond) {
  harness::ScopedTempDir dir;
  WriteSettingsFile(CalibratedSettings());
  WritePafaFile();

  auto clock = platform::MakeRealClock();
  // The key source works on the real clock and ends the stay at MAIN after ten seconds.
  QuitAt keys(*clock, clock->Now() + 10.0);
  platform::RecordingSound sound;
  platform::Runtime rt(*clock, keys, sound);
  sim::Bridge bridge;
  platform::SimulatedPort port(*clock, bridge, platform::LINE_4800_8N1);
  rt.WatchPort(port);
  // The factory ignores the port name and returns the simulated port by reference, so the port is
  // declared before the shell and outlives it.
  arvik::Shell shell(rt, arvik::ARVIK_VARIANT,
                     [&port](const std::string&) -> platform::SerialPort& { return port; });
  shell.port = &port;
  shell.link.AttachPort(port);
  // EnterMainScreen is called directly here, so the test attaches the port and binds Ctrl+Q
  // itself. Leaving the program arrives as a ProgramEnd exception, caught below.
  rt.events().BindCtrlQ([&shell] { arvik::ExitProgram(shell); });
  rt.events().SetCtrlQState(platform::KeyState::Enabled);

  // Taken after the setup, so that only the time at MAIN counts.
  const double cpu_start = CpuSeconds();
  const auto wall_start = std::chrono::steady_clock::now();
  try {
    arvik::EnterMainScreen(shell);
  } catch (const platform::ProgramEnd&) {
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
  const double cpu = CpuSeconds() - cpu_start;
  // An early exit would also use little CPU time; this bound makes sure the program really waited.
  EXPECT_GE(wall, 9.9);
  EXPECT_LT(cpu, 0.1) << "CPU seconds over " << wall << " s at MAIN";
  EXPECT_EQ(shell.screen.RowText(1, 1).substr(30, 6), "MAIN  ");
}

}  // namespace
}  // namespace arvik_test
