// MANVI's start-up faults end on the same fatal screens as ARVIK's.

#include <gtest/gtest.h>

#include "manvi_fixture.h"

namespace manvi_test {
namespace {

class ManviStartup : public ManviScenario {};

TEST_F(ManviStartup, DamagedByteWaitingBeforeTheGreetingEndsWithAScreen) {
  port = &s.AttachDevice(bridge, platform::LINE_4800_8N1);
  port->Send("xx", 1.0, true);  // line noise while the bridge was switched on
  s.keys().At(100, platform::Key::Char(13));
  EXPECT_EQ(RunManvi(), 1);
  EXPECT_TRUE(s.EndedByProgramEnd());
  EXPECT_GT(RowWith(s.screen(), "Receive error"), 0) << s.Dump();
  EXPECT_GT(RowWith(s.screen(), "Press any key to abort program"), 0);
}

}  // namespace
}  // namespace manvi_test
