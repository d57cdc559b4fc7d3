/*
 * Runs a program function against the simulated clock, keys, sound and ports, and turns the way it
 * ends into an exit code. Exceptions that leave the program are caught in Run, where all but
 * ProgramEnd become a test failure that carries the page dump. ProgramEnd's note and a flag stay
 * in members until the next run.
 */
#include "tests/harness/scenario.h"

#include <gtest/gtest.h>

#include <exception>
#include <sstream>

#include "platform/outcomes.h"
#include "platform/serial_port.h"
#include "tests/harness/screen_assert.h"

namespace harness {

// The gate's lambda reads screen_hidden_ each time it is called, so a predicate set after
// construction still takes effect; while none is set, the screen counts as visible.
Scenario::Scenario(double seconds_of_day, int year, int month, int day)
    : clock_(seconds_of_day, year, month, day),
      keys_(clock_),
      gate_(keys_, [this] { return screen_hidden_ && screen_hidden_(); }),
      runtime_(clock_, gate_, sound_) {
  keys_.WatchScreen(runtime_.screen());
}

platform::SimulatedPort& Scenario::AttachDevice(platform::SerialDevice& device,
                                                const platform::LineSettings& settings,
                                                const std::string& name) {
  // Each port is held by pointer, so the reference returned here stays valid when a later
  // attachment makes the vector grow.
  ports_.push_back(std::make_unique<platform::SimulatedPort>(clock_, device, settings, name));
  runtime_.WatchPort(*ports_.back());
  return *ports_.back();
}

std::string Scenario::Dump() const {
  const platform::Screen& screen = const_cast<Scenario*>(this)->runtime_.screen();
  return DumpScreen(screen, screen.ShownPage());
}

int Scenario::Run(const std::function<void(platform::Runtime&)>& program) {
  // Reset first, so that a run which returns or fails does not report the ending of an earlier
  // one.
  ended_by_program_end_ = false;
  exit_note_.clear();
  auto fail = [this](const std::string& why) {
    std::ostringstream text;
    text << why << " at t=" << clock_.Now() << " s (" << clock_.TimeText()
         << "); script: " << keys_.Describe() << "\n"
         << Dump();
    // ADD_FAILURE records the failure without leaving the function, so the caller still gets -1.
    ADD_FAILURE() << text.str();
    return -1;
  };
  try {
    program(runtime_);
    return 0;
  } catch (const platform::ProgramEnd& end) {
    ended_by_program_end_ = true;
    exit_note_ = end.note;
    return end.exit_code;
  } catch (const platform::ScenarioStalled&) {
    return fail("scenario stalled: the program waits and nothing is scheduled");
  } catch (const platform::SwitchScreen& s) {
    return fail("SwitchScreen to " + std::to_string(s.target) + " escaped the program");
  } catch (const platform::Abandon& a) {
    return fail("Abandon with recovery " + std::to_string(a.recovery) + " escaped the program");
  } catch (const std::exception& e) {
    return fail(std::string("exception: ") + e.what());
  } catch (...) {
    return fail("unknown exception");
  }
}

}  // namespace harness
