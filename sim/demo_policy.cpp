/*
 * Keeps the bench in step with the prompts on the screen. The print hook calls Watch, which
 * remembers the last static direction in direction_; BeforeMeasurement then loads what the current
 * cue names, or falls back on that memory when the prompt is gone.
 */
#include "sim/demo_policy.h"

namespace sim {

DemoBenchPolicy::DemoBenchPolicy(platform::Screen& screen) : screen_(screen) {
  screen_.SetPrintHook([this] { Watch(); });
}

DemoBenchPolicy::~DemoBenchPolicy() {
  // The hook holds a pointer to this object, so it must not outlive it.
  screen_.SetPrintHook(nullptr);
}

int DemoBenchPolicy::FirstEmptyCell() const {
  for (int d = 1; d <= STATIC_DIRECTIONS; ++d) {
    // The grid fills downwards, five directions to a column: direction 7 is at row 9, column 18.
    const int row = 7 + 2 * ((d - 1) % 5);
    const int col = 4 + 14 * ((d - 1) / 5);
    if (screen_.RowText(1, row).substr(static_cast<std::size_t>(col - 1), 10) ==
        std::string(10, ' '))
      return d;
  }
  return 0;
}

void DemoBenchPolicy::Watch() {
  if (const auto cue = ReadDirectionCue(screen_)) direction_ = cue->number;
}

void DemoBenchPolicy::BeforeMeasurement(Bench& bench, char command) {
  Watch();
  const auto cue = ReadScreenCue(screen_);
  if (!cue) {
    // The static sequence has cleared its prompt by now: the direction asked last stands.
    if (command == 'B' && screen_.RowText(1, 4).find("DATA MEASURED") != std::string::npos) {
      // The grid is searched only while no direction has been seen; with a full grid d is 0 and
      // the bench stays as it is.
      const int d = direction_ > 0 ? direction_ : FirstEmptyCell();
      if (d > 0) bench.LoadSpecimenDirection(d);
    }
    return;
  }
  switch (cue->kind) {
    case ScreenCue::Kind::EmptyHolder:
      bench.LoadHolder();
      break;
    case ScreenCue::Kind::Standard:
      bench.LoadStandard();
      break;
    case ScreenCue::Kind::SpinAxis:
      bench.LoadSpecimenAxis(cue->number);
      break;
    case ScreenCue::Kind::BulkPosition:
      // The bulk reading sees K11, as in the third spin position.
      bench.LoadSpecimenAxis(3);
      break;
    case ScreenCue::Kind::Direction:
      bench.LoadSpecimenDirection(cue->number);
      break;
  }
}

}  // namespace sim
