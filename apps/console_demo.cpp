// console-demo: the console on a real terminal. Colours and blinking text, the key-label row,
// function keys reported in the work area, Ctrl+Q to end.
//
//   console-demo --graphics [FONTFILE]   the graphics screen instead: a furnace run's graph
//                                        labelled with the fonts of FONTFILE (tmsre.fon)

#include <cstdio>
#include <exception>
#include <string>

#include "bench/frame_scene.h"
#include "platform/clock.h"
#include "platform/outcomes.h"
#include "platform/runtime.h"
#include "platform/terminal.h"

namespace {

using platform::Screen;

// Status row colours are the reverse of the 7 on 0 used for ordinary text.
constexpr int STATUS_ATTR_FG = 0, STATUS_ATTR_BG = 7;
// The work area starts directly below the rule that DrawSamples draws on row 13, so key reports
// leave the samples alone.
constexpr int WORK_TOP = 14, WORK_BOTTOM = 24;

void DrawStatus(Screen& s, const platform::Clock& clock) {
  // The main loop calls this between key reports, so the cursor is saved here and put back at the
  // end; otherwise the next report would continue on row 1. The colour is not saved: it is set to
  // 7 on 0 whatever it was before.
  int row = s.CursorRow(), col = s.CursorCol();
  s.Color(STATUS_ATTR_FG, STATUS_ATTR_BG);
  s.Locate(1, 1);
  s.Print(std::string(80, ' '));
  s.Locate(1, 3);
  s.Print("CONSOLE DEMO");
  s.Locate(1, 31);
  s.Print("Ctrl+Q ends");
  s.Locate(1, 61);
  s.Print(clock.DateText() + "  " + clock.TimeText());
  s.Color(7, 0);
  s.Locate(row, col);
}

// The graph of a run in graphics mode, with rows 1-2 as the text viewport.
void DrawGraphics(platform::Runtime& rt, const std::string& font_file) {
  Screen& s = rt.screen();
  rt.graphics().SetMode(platform::ScreenMode::Graphics);
  s.SetViewport(1, 2);
  platform::RasterFontToolbox fonts;
  // Loading is tried only if the file registered at least one font, and all four named fonts must
  // load. On failure the screen stays in graphics mode with the message on row 2, and the caller's
  // key loop runs as usual.
  if (fonts.RegisterFonts(font_file) == 0 || fonts.LoadFonts("n1/n2/n3/n4") < 4) {
    s.Locate(2, 1);
    s.Print("No fonts available in " + font_file);
    return;
  }
  bench::DrawFrame(rt.graphics(), fonts, "DEMO.cur");
  bench::PlotPoints(rt.graphics(), bench::FurnaceRun(999));
  // Leaves the cursor inside the two-row text viewport, where the key reports then appear.
  s.Locate(2, 1);
}

void DrawSamples(Screen& s) {
  s.Locate(3, 1);
  s.Print("Colours:");
  for (int fg = 0; fg < 16; ++fg) {
    // Eight samples to a row, eight columns apart: colour 10 lands on row 3 + 1 = 4, column 12 + 2
    // * 8 = 28.
    s.Locate(3 + fg / 8, 12 + (fg % 8) * 8);
    // Colour 0 would vanish on background 0, so it alone gets background 7.
    s.Color(fg, fg == 0 ? 7 : 0);
    s.Print("Col " + std::to_string(fg) + (fg < 10 ? " " : ""));
  }
  s.Color(7, 1);
  s.Locate(6, 1);
  s.Print(" White on blue ");
  // Adding 16 to a foreground colour makes it blink, so 30 is blinking 14, yellow.
  s.Color(16 + 14, 0);
  s.Locate(6, 20);
  s.Print("Blinking yellow");
  s.Color(16 + 12, 0);
  s.Locate(6, 40);
  s.PrintUsing("####.#", -35.25);
  s.Color(7, 0);
  s.Print("  (a value outside its window)");

  // Box drawing, blocks and shades of the PC character set.
  s.Locate(8, 1);
  s.Print(
      "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xBB  \xDA\xC4\xC4\xC2\xC4\xC4\xBF  \xB0\xB1\xB2\xDB\xDF\xDC "
      "\x18\x19\x1A\x1B  \xE6 \xF8 \xF1 \xE1");
  s.Locate(9, 1);
  // The space after \xBA is needed: a hex escape takes every hex digit that follows, so the B of
  // Box would otherwise become part of it.
  s.Print("\xBA Box  \xBA  \xB3  \xB3  \xB3");
  s.Locate(10, 1);
  s.Print("\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xBC  \xC0\xC4\xC4\xC1\xC4\xC4\xD9");
  s.Locate(12, 1);
  s.Print("Press F1-F10, any other key, or Ctrl+Q. Numbers:");
  s.PrintNumber(1.0 / 3.0);
  s.PrintNumber(-2.5e-9);
  s.Locate(13, 1);
  s.Print(std::string(80, '\xC4'));
}

}  // namespace

int main(int argc, char** argv) {
  // A first argument other than --graphics is ignored and the text samples are shown; the font
  // file counts only in graphics mode.
  const bool graphics = argc >= 2 && std::string(argv[1]) == "--graphics";
  const std::string font_file = argc >= 3 ? argv[2] : "tmsre.fon";
  try {
    auto clock = platform::MakeRealClock();
    platform::Terminal terminal;
    platform::TerminalSound sound(terminal);
    platform::Runtime rt(*clock, terminal, sound);
    rt.SetRenderer(&terminal);
    Screen& s = rt.screen();
    platform::Events& events = rt.events();

    s.SetPages(1, 1);
    s.ClearScreen();
    if (graphics) {
      DrawGraphics(rt, font_file);
    } else {
      DrawSamples(s);
      s.SetViewport(WORK_TOP, WORK_BOTTOM);
    }
    for (int k = 1; k <= platform::KEY_COUNT; ++k) {
      // Both forms are six characters long, so the ten labels line up.
      s.SetKeyLabel(k, k < 10 ? " Key " + std::to_string(k) : "Key 10");
      // k is captured by value because each handler outlives its pass of the loop; the screen and
      // the runtime live as long as the event loop and can be held by reference.
      events.Bind(k, [&s, &rt, k] {
        s.Print("F" + std::to_string(k) + " pressed at " + rt.clock().TimeText());
        s.NextZone();
        s.Print("handler of key");
        s.PrintNumber(k);
        s.PrintLine();
        if (k == 1) rt.Beep();
      });
      events.SetState(k, platform::KeyState::Enabled);
    }
    s.ShowKeyLabels(true);
    // The event loop has no exit of its own: this exception unwinds it, and the handler at the end
    // of main turns it into the exit code.
    events.BindCtrlQ([] { throw platform::ProgramEnd{0}; });
    events.SetCtrlQState(platform::KeyState::Enabled);
    events.BindServiceChord([&s] { s.PrintLine("The service chord (ESC Ctrl+S)"); });
    events.SetServiceChordState(platform::KeyState::Enabled);

    std::string last_time;
    for (;;) {
      events.PollEvents();
      // Takes every waiting key before the loop goes idle, so fast typing is not left for the next
      // wake-up.
      while (auto key = events.Inkey()) {
        if (key->kind == platform::KeyKind::Char) {
          s.Print("Key code");
          s.PrintNumber(key->code);
          // Codes below 32 are control characters that could disturb the screen, so they are
          // reported by number only; code 65 also shows 'A'.
          if (key->code >= 32) s.Print(std::string("'") + static_cast<char>(key->code) + "'");
        } else {
          s.Print("Extended key, scan code");
          s.PrintNumber(key->code);
        }
        s.PrintLine();
      }
      // last_time starts empty, so the first pass draws the status row at once; later passes
      // redraw it only when the displayed time changes.
      if (clock->TimeText() != last_time) {
        last_time = clock->TimeText();
        DrawStatus(s, *clock);
      }
      // Wake for the next second of the status clock.
      double t = clock->Timer();
      // With the timer at 12.25 the wait is 1 - 0.25 + 0.001 = 0.751 s. The extra millisecond
      // lands just past the change of second, so the new time is already there to be read.
      rt.Idle(1.0 - (t - static_cast<long>(t)) + 0.001);
    }
  } catch (const platform::ProgramEnd& end) {
    return end.exit_code;
  } catch (const std::exception& e) {
    // The terminal object was destroyed when the try block unwound, so the message is written
    // after its destructor has run.
    std::fprintf(stderr, "console-demo: %s\n", e.what());
    return 1;
  }
}
