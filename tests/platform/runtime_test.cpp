/*
 * Drives a Runtime with a virtual clock, scripted keys and a sound recorder, so that waits of
 * minutes or hours take hardly any real time and end at exact moments. A test scripts keys by time
 * or by screen text, calls a wait such as Pause, WaitKey or Idle, and then checks the clock and
 * what is left in the key buffer. Handlers bound to function keys run from inside those waits.
 * They may throw SwitchScreen or Abandon, which unwinds through the wait to Dispatch.
 */
#include "platform/runtime.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/outcomes.h"
#include "platform/scripted_keys.h"

namespace platform {
namespace {

class RuntimeTest : public ::testing::Test {
 protected:
  // Keys scripted with When depend on what the screen shows, so the script is given the screen
  // before a test body runs.
  RuntimeTest() { keys.WatchScreen(rt.screen()); }
  // A screen loop as the programs have it: runs `work` and returns the screen a SwitchScreen
  // or Abandon asked for.
  int Dispatch(const std::function<void()>& work) {
    // Returning normally gives 0, a switch gives its target and Abandon gives 100 plus its
    // recovery: Abandon{3} becomes 103, clear of the small screen numbers used here.
    try {
      work();
    } catch (const SwitchScreen& s) {
      return s.target;
    } catch (const Abandon& a) {
      return 100 + a.recovery;
    }
    return 0;
  }

  // One second before midnight, so that waits longer than that cross it. The order of these
  // members matters: keys takes the clock and rt takes all three others, so rt has to be
  // constructed last.
  VirtualClock clock{86399.0};
  ScriptedKeys keys{clock};
  RecordingSound sound;
  Runtime rt{clock, keys, sound};
};

TEST_F(RuntimeTest, PauseAcrossMidnightEndsAfterItsDuration) {
  Pause(rt, 2.0);
  // Now() counts from 0 at the start and runs on, while Timer() starts again at midnight: one
  // second before it and one after leave Timer() at 1 and the date one day on.
  EXPECT_NEAR(clock.Now(), 2.0, 1e-9);
  EXPECT_NEAR(clock.Timer(), 1.0f, 1e-3);
  EXPECT_EQ(clock.DateText(), "12-28-2026");
}

TEST_F(RuntimeTest, TimerWaitAcrossMidnightEndsAfterItsDuration) {
  // The programs' own waits: differences of seconds-since-midnight readings.
  float start = clock.Timer();
  int passes = 0;
  // The loop goes on while elapsed is 3 or less. If it reads exactly 3, the pass calls Idle(0), so
  // even a wait of no length has to move the clock or the loop would not end.
  for (float elapsed = 0; (elapsed = ElapsedSeconds(start, clock.Timer())) <= 3.0f;) {
    rt.events().PollEvents();
    rt.Idle(3.0 - elapsed);
    ++passes;
  }
  EXPECT_GT(clock.Now(), 3.0);
  EXPECT_LT(clock.Now(), 3.1);
  EXPECT_LT(passes, 20);
}

TEST_F(RuntimeTest, PauseEndsEarlyAtAKeyAndLeavesItWaiting) {
  keys.At(0.75, Key::Char('k'));
  Pause(rt, 5.0);
  EXPECT_NEAR(clock.Now(), 0.75, 1e-9);
  EXPECT_EQ(rt.events().Inkey(), Key::Char('k'));
}

TEST_F(RuntimeTest, PauseEndsEarlyWhenAnEventIsTaken) {
  int runs = 0;
  rt.events().Bind(6, [&] { ++runs; });
  rt.events().SetState(6, KeyState::Enabled);
  keys.At(1.5, Key::Function(6));
  Pause(rt, 5.0);
  EXPECT_EQ(runs, 1);
  EXPECT_NEAR(clock.Now(), 1.5, 1e-9);
  // The handler used the key up, so nothing is left in the buffer, unlike the plain key in the
  // test before.
  EXPECT_FALSE(rt.events().KeyWaiting());
}

TEST_F(RuntimeTest, KeyTypedBeforeThePauseDoesNotEndIt) {
  keys.At(0.0, Key::Char('a'));
  rt.events().KeyWaiting();  // the key arrives before the pause
  Pause(rt, 1.0);
  EXPECT_NEAR(clock.Now(), 1.0, 1e-9);
}

TEST_F(RuntimeTest, WaitKeyTakesScriptedKeysAtTheirTimes) {
  keys.At(10.0, Key::Char('a')).Type(12.0, "bc").At(1.0, Key::Function(2));
  EXPECT_EQ(WaitKey(rt), Key::Char('a'));
  EXPECT_NEAR(clock.Now(), 10.0, 1e-9);
  EXPECT_EQ(WaitKey(rt), Key::Char('b'));
  // Both letters given to Type share the time 12.0, so the second is there without a further wait.
  EXPECT_EQ(WaitKey(rt), Key::Char('c'));
  EXPECT_NEAR(clock.Now(), 12.0, 1e-9);
  // Script order: a key scripted for an earlier time comes after the keys before it.
  EXPECT_EQ(WaitKey(rt), Key::Function(2));
  EXPECT_NEAR(clock.Now(), 12.0, 1e-9);
  EXPECT_EQ(keys.Remaining(), 0u);
}

TEST_F(RuntimeTest, WaitWithNothingToComeStalls) {
  keys.At(1.0, Key::Char('x'));
  WaitKey(rt);
  try {
    // With the script used up there is no later moment for the virtual clock to jump to. The wait
    // throws instead of hanging.
    WaitKey(rt);
    FAIL() << "no stall";
  } catch (const ScenarioStalled& stalled) {
    EXPECT_NEAR(stalled.at, 1.0, 1e-9);
  }
}

TEST_F(RuntimeTest, ScreenConditionKeysWaitForTheProgramToIdle) {
  // The key 'y' is due once "Any changes" stands at row 3, column 5. The 'z' behind it has to wait
  // for that, even though its own time is 0.5.
  keys.When(3, 5, "Any changes", "y").At(0.5, Key::Char('z'));
  rt.screen().Locate(3, 5);
  rt.screen().Print("Any changes ? ");
  // Drawn but not yet waiting: the key is not sent into the prompt's discard.
  EXPECT_FALSE(rt.events().KeyWaiting());
  Pause(rt, 0.25);  // idles: the condition holds, the key goes at once
  EXPECT_NEAR(clock.Now(), 0.0, 1e-9);
  EXPECT_EQ(rt.events().Inkey(), Key::Char('y'));
  EXPECT_EQ(WaitKey(rt), Key::Char('z'));
  EXPECT_NEAR(clock.Now(), 0.5, 1e-9);
}

TEST_F(RuntimeTest, ScreenConditionReadsTheShownPageAndTheKeyLabels) {
  // Each key label takes 8 columns, so the label of key 2 starts at column 9.
  keys.When(2, 1, "On page two", "2").When(25, 9, "2Eval ", Key::Function(2));
  // The first argument is the page written to, the second the page shown.
  rt.screen().SetPages(2, 1);
  rt.screen().Locate(2, 1);
  rt.screen().Print("On page two");
  EXPECT_THROW(WaitKey(rt), ScenarioStalled);  // written, but page 1 is shown
  // The stall left the scripted key in place, so the same condition can still be met now.
  rt.screen().SetPages(2, 2);
  EXPECT_EQ(WaitKey(rt), Key::Char('2'));
  rt.screen().SetKeyLabel(2, "Eval");
  EXPECT_THROW(WaitKey(rt), ScenarioStalled);  // labels hidden
  rt.screen().ShowKeyLabels(true);
  EXPECT_EQ(WaitKey(rt), Key::Function(2));
}

TEST_F(RuntimeTest, ScreenConditionThatNeverShowsStalls) {
  keys.When(10, 1, "Never shown", "n");
  rt.screen().Print("Something else");
  EXPECT_THROW(WaitKey(rt), ScenarioStalled);
  EXPECT_EQ(keys.Remaining(), 1u);
  EXPECT_NE(keys.Describe().find("Never shown"), std::string::npos);
}

TEST_F(RuntimeTest, SoundsAreRecordedAndTheirDurationsWaited) {
  rt.Beep();
  EXPECT_NEAR(clock.Now(), BEEP_S, 1e-9);
  rt.Tone(440, 2);
  EXPECT_NEAR(clock.Now(), BEEP_S + 2 * CLOCK_TICK_S, 1e-9);
  ASSERT_EQ(sound.events().size(), 2u);
  // A beep is recorded with 0 for its pitch. `at` is the time a sound starts, so the tone's is the
  // moment the beep ended.
  EXPECT_EQ(sound.events()[0].hz, 0);
  EXPECT_NEAR(sound.events()[1].at, BEEP_S, 1e-9);
  EXPECT_EQ(sound.events()[1].hz, 440);
  EXPECT_EQ(sound.events()[1].ticks, 2);
}

TEST_F(RuntimeTest, SoundsLetHandlersRunButKeysDoNotCutThem) {
  int runs = 0;
  rt.events().Bind(1, [&] { ++runs; });
  rt.events().SetState(1, KeyState::Enabled);
  keys.At(0.1, Key::Function(1)).At(0.1, Key::Char('q'));
  rt.Beep();
  // Both keys come at 0.1, while the beep sounds. F1 runs its handler at once, 'q' just goes to
  // the buffer, and the clock still ends at BEEP_S.
  EXPECT_EQ(runs, 1);
  EXPECT_NEAR(clock.Now(), BEEP_S, 1e-9);
  EXPECT_TRUE(rt.events().KeyWaiting());
}

TEST_F(RuntimeTest, OutcomesUnwindFromInsideWaitsToTheDispatcher) {
  rt.events().Bind(10, [] { throw SwitchScreen{7}; });
  rt.events().SetState(10, KeyState::Enabled);
  rt.events().Bind(8, [] { throw Abandon{3}; });
  rt.events().SetState(8, KeyState::Enabled);

  keys.At(1.0, Key::Function(10));
  EXPECT_EQ(Dispatch([&] { Pause(rt, 60); }), 7);
  keys.At(2.0, Key::Function(8));
  EXPECT_EQ(Dispatch([&] { WaitKey(rt); }), 103);
  keys.At(3.0, Key::Function(10));
  // The tone starts at 2.0, where the last wait was left, and F10 comes at 3.0. A plain key does
  // not cut a sound, but an exception from a handler does.
  EXPECT_EQ(Dispatch([&] { rt.Tone(100, 100); }), 7);
  // After unwinding, the keys work again.
  keys.At(4.0, Key::Function(10));
  EXPECT_EQ(Dispatch([&] { WaitKey(rt); }), 7);
}

TEST_F(RuntimeTest, NestedHandlerInterruptsAWaitingHandler) {
  std::vector<std::string> log;
  rt.events().Bind(1, [&] {
    log.push_back("measure");
    // The F8 handler runs on top of this one. Its Abandon unwinds both, so "measure done" is not
    // logged.
    Pause(rt, 10);  // F8 comes during the pause and abandons the measurement
    log.push_back("measure done");
  });
  rt.events().SetState(1, KeyState::Enabled);
  rt.events().Bind(8, [&] {
    log.push_back("stop");
    throw Abandon{1};
  });
  rt.events().SetState(8, KeyState::Enabled);
  keys.At(1.0, Key::Function(1)).At(2.0, Key::Function(8));
  EXPECT_EQ(Dispatch([&] {
              // The loop has no exit of its own; the Abandon from F8 leaves it and Dispatch
              // returns 100 + 1.
              for (;;) {
                rt.events().PollEvents();
                rt.Idle(-1);
              }
            }),
            101);
  EXPECT_EQ(log, (std::vector<std::string>{"measure", "stop"}));
  EXPECT_NEAR(clock.Now(), 2.0, 1e-9);
}

TEST_F(RuntimeTest, EventsPressedTogetherAllRunBeforeTheNextWake) {
  std::vector<double> ran_at;
  for (int key : {1, 2, 3}) {
    rt.events().Bind(key, [&] { ran_at.push_back(clock.Now()); });
    rt.events().SetState(key, KeyState::Enabled);
  }
  keys.At(1, Key::Function(1)).At(1, Key::Function(2)).At(1, Key::Function(3));
  keys.At(50, Key::Char('x'));
  EXPECT_EQ(WaitKey(rt), Key::Char('x'));
  // Had one wake run just one handler, the others would have logged a later time, such as the 50
  // of the next key.
  EXPECT_EQ(ran_at, (std::vector<double>{1, 1, 1}));
}

TEST_F(RuntimeTest, RendersBeforeEveryIdle) {
  struct CountingRenderer : Renderer {
    void Render(const Screen&) override { ++renders; }
    int renders = 0;
  } renderer;
  rt.SetRenderer(&renderer);
  Pause(rt, 1);
  // How often Pause idles within its second is left open, so this asks for one rendering at least.
  EXPECT_GE(renderer.renders, 1);
}

TEST_F(RuntimeTest, HourLongVirtualWaitTakesLittleWallTime) {
  // Real time, to be held against the virtual hours counted by clock.
  auto start = std::chrono::steady_clock::now();
  // A wait loop of the programs' kind with a 1 s step, as a drain or a timed wait does.
  float begin = clock.Timer();
  while (ElapsedSeconds(begin, clock.Timer()) <= 3600.0f) {
    rt.events().PollEvents();
    rt.Idle(1.0);
  }
  Pause(rt, 3600);
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The loop ends only once more than 3600 s have passed, and Pause adds another 3600, hence just
  // over 7200.
  EXPECT_GT(clock.Now(), 7200.0);
  EXPECT_LT(wall, 0.05);
}

}  // namespace
}  // namespace platform
