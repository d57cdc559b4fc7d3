/*
 * Lets the operator view and change the orientation parameters kept in the settings file.
 * EditOrientationParameters repeats showing, asking and entering until a shown set is accepted; a
 * section without its marker goes to entry first. The caller's parameter object is the working
 * copy throughout: loading overwrites it, entry changes P1 to P4 in it, and P5 and P6 are written
 * back as they stand.
 */
#include <cctype>
#include <string>

#include "lib/pafa_dialogs.h"
#include "platform/line_input.h"
#include "platform/runtime.h"
#include "platform/screen.h"

namespace lib {
namespace {

void LoadParameters(PafaFile& file, OrientationParameters& p) {
  for (int i = 1; i <= 6; ++i) p(i) = file.Number(i);
}

void ShowParameters(platform::Screen& screen, const OrientationParameters& p) {
  screen.ClearViewport();
  screen.PrintLine();
  screen.PrintLine();
  screen.PrintLine("Orientation parameters");
  screen.PrintLine();
  for (int i = 1; i <= 4; ++i) {
    screen.Tab(20);
    screen.Print("P" + std::to_string(i) + " =");
    screen.PrintUsing("###", p(i));
    screen.PrintLine();
  }
  screen.PrintLine();
}

// The comparison is exact, so 3.5 is refused; 0 is legal for P2 and P4 but not for P1 and P3.
bool Legal(int i, float v) {
  if (i == 1 || i == 3) return v == 3 || v == 6 || v == 9 || v == 12;
  return v == 0 || v == 90;
}

// Asks P1-P4 and saves P1-P6 with the marker. Returns whether the whole section was written.
bool EnterParameters(platform::Runtime& rt, PafaFile& file, OrientationParameters& p) {
  platform::Screen& screen = rt.screen();
  screen.Locate(15, 1);
  screen.PrintLine("Set orientation parameters");
  screen.PrintLine();
  for (int i = 1; i <= 4; ++i) {
    for (;;) {
      screen.Tab(20);
      screen.Print("P" + std::to_string(i));
      const float v = static_cast<float>(platform::InputNumber(rt, "  ", false));
      if (Legal(i, v)) {
        p(i) = v;
        break;
      }
      rt.Beep();
      screen.PrintLine("Illegal parameter");
    }
  }
  screen.PrintLine();
  bool written = true;
  // Using &= rather than && tries every record even after one has failed.
  for (int i = 1; i <= 5; ++i) written &= file.Write(i, FormatPafaWhole(p(i)));
  written &= file.Write(6, FormatPafaVolume(p(6)));
  // The marker goes last and only after six good writes, so a half-written new section is not
  // taken as valid.
  return written && file.Write(PAFA_PARAMETERS_MARKER, PAFA_MARKER);
}

void Finish(platform::Screen& screen) {
  screen.ClearViewport();
  screen.Locate(3, 1);
}

}  // namespace

bool AskAnyChanges(platform::Runtime& rt) {
  platform::Screen& screen = rt.screen();
  screen.PrintLine();
  screen.Print("Any changes [Y/N] ? ");
  const platform::Key key = platform::WaitKey(rt);
  char answer = 0;
  // A key that is not a character leaves answer at 0 and so counts as no.
  if (key.kind == platform::KeyKind::Char) {
    answer = static_cast<char>(std::toupper(key.code));
    if (key.code >= 32 && key.code < 127) screen.Print(std::string(1, answer));
  }
  screen.PrintLine();
  return answer == 'Y';
}

void EditOrientationParameters(platform::Runtime& rt, PafaFile& file, OrientationParameters& p,
                               int mode) {
  platform::Screen& screen = rt.screen();
  screen.ClearViewport();
  // The marker as last read or written: a section the program could not write is still
  // shown, with the values as entered, so an unwritable file cannot trap the operator in the
  // entry nor lose what was typed.
  bool marker = file.IsMarker(PAFA_PARAMETERS_MARKER);
  if (mode == ORIENTATION_LOAD_SILENTLY && marker) {
    LoadParameters(file, p);
    screen.Locate(3, 1);
    return;
  }
  bool unsaved = false;
  for (;;) {
    if (marker) {
      // Reloading shows what the file holds; after a failed write it would overwrite the values
      // just typed.
      if (!unsaved) LoadParameters(file, p);
      ShowParameters(screen, p);
      if (!AskAnyChanges(rt)) {
        screen.PrintLine();
        screen.Print("Parameters saved");
        Finish(screen);
        return;
      }
    }
    unsaved = !EnterParameters(rt, file, p);
    marker = true;
  }
}

}  // namespace lib
