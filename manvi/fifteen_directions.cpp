#include "manvi/fifteen_directions.h"

#include <string>

#include "arvik/dialogs.h"
#include "arvik/screens.h"
#include "arvik/shell.h"
#include "arvik/status_line.h"
#include "lib/number_format.h"
#include "lib/rounding.h"
#include "manvi/direction_design.h"
#include "manvi/fit_display.h"
#include "manvi/main_screen.h"
#include "manvi/manvi.h"
#include "manvi/soft_keys.h"
#include "manvi/typed_entry.h"
#include "platform/number_text.h"
#include "platform/outcomes.h"
#include "platform/runtime.h"
#include "platform/screen.h"

namespace manvi {

const float MANVI_HOLDER_MIN = 1e-6f * -10.0f;

namespace {

// F2 during the sequence: the direction asked for is dropped and the one before asked again.
struct StepBack {};

void BlankAt(arvik::Shell& shell, int row, int count) {
  shell.screen.Locate(row, 1);
  shell.screen.Print(std::string(static_cast<std::size_t>(count), ' '));
}

// The refusal of steps 2 and 3: a warning, the alarm, 3 s or a key, then the AUX screen.
[[noreturn]] void Refuse(Manvi& m, const std::string& reason, const char* advice) {
  arvik::Shell& shell = m.shell;
  auto& screen = shell.screen;
  arvik::ClearWorkArea(shell);
  screen.Locate(3, 1);
  screen.PrintLine("W A R N I N G   !  ");
  screen.PrintLine();
  if (!reason.empty()) {
    screen.PrintLine(reason);
    screen.PrintLine();
  }
  screen.PrintLine(advice);
  arvik::SoundAlarm(shell);
  platform::Pause(shell.rt, 3.0);
  // The key that ended the wait must not answer a later question.
  shell.rt.events().Inkey();
  throw platform::SwitchScreen{arvik::AUX_SCREEN};
}

void OfferCorrection(Manvi& m) {
  OfferKey(m.shell, 2, " Corr ", [&m] { RepeatDirection(m); });
}

void OfferEvaluation(Manvi& m) {
  OfferKey(m.shell, 5, " Eval ", [&m] { StartSpecimenEvaluation(m); });
}

// Waits for the space bar; other keys are ignored.
void WaitSpaceBar(arvik::Shell& shell) {
  for (;;) {
    const platform::Key key = platform::WaitKey(shell.rt);
    if (key.kind == platform::KeyKind::Char && key.code == ' ') return;
  }
}

// Steps 6.2 to 6.4 for the current direction.
void AskAndMeasure(Manvi& m) {
  arvik::Shell& shell = m.shell;
  auto& screen = shell.screen;
  screen.Locate(NEXT_DIRECTION_ROW, 29);
  screen.Print("Next direction " + platform::StandardNumberText(static_cast<float>(m.direction)) +
               std::string(14, ' '));
  screen.Locate(POSITION_ROW, 1);
  screen.Print("Press <SPACE> bar to continue");
  if (!m.no_bridge) {
    WaitSpaceBar(shell);
    arvik::WriteStatusLine(shell, arvik::STATUS_REPLY_COL, std::string(17, ' '));
  }
  MeasurePosition(m);
}

// After the sequence: nothing runs, the keys on offer do the work.
[[noreturn]] void IdleOnResults(Manvi& m) {
  auto& events = m.shell.rt.events();
  for (;;) {
    if (!events.PollEvents()) m.shell.rt.Idle(-1);
    // Stray keys must not answer a later question.
    while (events.Inkey()) {
    }
  }
}

}  // namespace

void MeasureFifteenDirections(Manvi& m) {
  arvik::Shell& shell = m.shell;
  auto& screen = shell.screen;
  arvik::ClearSoftKeys(shell);
  OfferKey(shell, 9, " Kill ", [&m] { MainKill(m); });

  if (shell.common.bulk_gain == NOT_CALIBRATED_GAIN)
    Refuse(m, "", "Execute CALIBRATION before measurement");
  const float holder = m.settings.holder;
  if (holder < MANVI_HOLDER_MIN || holder > MANVI_HOLDER_MAX) {
    Refuse(
        m,
        "The current holder susceptibility " + lib::FormatEngineering(holder, 4) + " is suspicious",
        "Execute HOLDER before measurement");
  }

  screen.Locate(4, 17);
  screen.Print("DATA MEASURED");
  screen.Locate(4, 57);
  screen.Print("RESIDUALS [%]");
  m.sequence_complete = false;

  // Directions 1 to 15; a failed reading (range 0) is asked again before the next one, the
  // fifteenth included. F2 steps back exactly one direction.
  m.direction = 1;
  bool after_reading = false;
  for (;;) {
    if (m.direction > DIRECTION_COUNT) {
      if (LastRange(m) != 0) break;
      m.direction = DIRECTION_COUNT;
    } else if (after_reading && LastRange(m) == 0 && m.direction > 1) {
      --m.direction;
    }
    try {
      AskAndMeasure(m);
      ++m.direction;
      after_reading = true;
    } catch (const StepBack&) {
      if (m.direction > 1) --m.direction;
      after_reading = false;
    }
  }

  BlankAt(shell, NEXT_DIRECTION_ROW, 79);
  m.sequence_complete = true;
  OfferEvaluation(m);
  FitDirectionTensor(m);
  IdleOnResults(m);
}

void MeasurePosition(Manvi& m) {
  arvik::Shell& shell = m.shell;
  auto& screen = shell.screen;
  const int d = m.direction;
  BlankAt(shell, NEXT_DIRECTION_ROW, 79);
  screen.Locate(POSITION_ROW, 1);
  float reading = 0;
  if (m.no_bridge) {
    BlankAt(shell, POSITION_ROW, 50);
    const std::string prompt = "Position " + platform::FormatUsing("##    ", d);
    reading = lib::ToSingle(AskNumberAt(shell, POSITION_ROW, 1, prompt));
    BlankAt(shell, POSITION_ROW, 50);
  } else {
    WithdrawKey(shell, 2);
    screen.Locate(POSITION_ROW, 1);
    screen.Print("Zerroing in progress ...              ");
    // A reply that brings no block must not count as a reading.
    shell.bulk.range = 0;
    shell.link.SendCommand("B");
    reading = shell.bulk.value;
  }
  // A failed reading keeps the direction's earlier value: it is asked again in the sequence,
  // and a failed repetition must not spoil the fit.
  if (LastRange(m) > 0) {
    m.readings(d) = reading - m.settings.holder;
    const GridCell cell = DirectionCell(d);
    screen.Locate(cell.row, cell.col);
    screen.Print(lib::FormatEngineering(m.readings(d), 4));
  }
  OfferCorrection(m);
}

void RepeatDirection(Manvi& m) {
  arvik::Shell& shell = m.shell;
  if (!m.sequence_complete) throw StepBack{};

  WithdrawKey(shell, 5);
  int d = 0;
  for (;;) {
    const double typed = AskNumberAt(shell, REPEAT_QUESTION_ROW, 22, "Direction to be repeated ");
    BlankAt(shell, REPEAT_QUESTION_ROW, 80);
    const double whole = lib::RoundHalfEven(typed);
    if (whole >= 1 && whole <= DIRECTION_COUNT) {
      d = static_cast<int>(whole);
      break;
    }
  }
  m.direction = d;
  MeasurePosition(m);
  OfferEvaluation(m);
  FitDirectionTensor(m);
}

void FitDirectionTensor(Manvi& m) {
  m.fit = FitDirections(m.readings);
  m.stats = ComputeTensorStatistics(m.fit, m.nominal_volume, m.settings.actual_volume);
  ShowFitResults(m.shell.screen, m.fit, m.stats);
}

void StartSpecimenEvaluation(Manvi& m) {
  arvik::ClearSoftKeys(m.shell);
  throw platform::SwitchScreen{arvik::SPECIMEN_INPUT_SCREEN};
}

}  // namespace manvi
