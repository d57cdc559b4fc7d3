#include <algorithm>
#include <optional>
#include <string>

#include "lib/pafa_dialogs.h"
#include "lib/rounding.h"
#include "platform/line_input.h"
#include "platform/number_text.h"
#include "platform/runtime.h"
#include "platform/screen.h"

namespace lib {
namespace {

constexpr int ENTRY_ROW = 23;
// "? ", a two-digit number, the comma and a name of 8: where the next entry would not fit
// before column 80 it starts on the next row.
constexpr int ENTRY_ROOM = 2 + 2 + 1 + FACTOR_NAME_WIDTH;

// The number of leading non-zero factor numbers.
int LeadingCount(const FactorSelection& sel) {
  for (int i = 1; i <= FACTOR_SELECTION_SIZE; ++i) {
    if (sel.number(i) == 0) return i - 1;
  }
  return FACTOR_SELECTION_SIZE;
}

void LoadFactors(PafaFile& file, FactorSelection& sel) {
  for (int i = 1; i <= FACTOR_SELECTION_SIZE; ++i) {
    sel.number(i) = RoundToInt16(file.Number(i + PAFA_FIRST_NUMBER - 1));
    std::string name = file.Record(i + PAFA_FIRST_NAME - 1).value_or("");
    name.resize(FACTOR_NAME_WIDTH, ' ');
    sel.name(i) = name;
  }
  sel.count = LeadingCount(sel);
}

void ShowLegend(platform::Screen& screen) {
  for (int r = 0; r < static_cast<int>(FACTOR_LEGEND.size()); ++r) {
    screen.Locate(r + 1, 65);
    screen.Print(FACTOR_LEGEND[static_cast<size_t>(r)]);
  }
}

void ShowFactors(platform::Screen& screen, const FactorSelection& sel) {
  screen.ClearViewport();
  ShowLegend(screen);
  screen.Locate(6, 1);
  screen.PrintLine("Current anisotropy factors:");
  screen.PrintLine();
  for (int i = 1; i <= std::clamp(sel.count, 0, FACTOR_SELECTION_SIZE); ++i) {
    std::string name = sel.name(i).substr(0, FACTOR_NAME_WIDTH);
    name.resize(FACTOR_NAME_WIDTH, ' ');
    screen.PrintLine("[" + platform::FormatUsing("##", sel.number(i)) + "]" + name + " = " +
                     std::string(FactorItemText(sel.number(i))));
  }
}

std::string ItemLine(int item) {
  const int shown = item == FACTOR_ITEM_COUNT ? 0 : item;
  return "[" + platform::FormatUsing("##", shown) + "] " + std::string(FactorItemText(item));
}

void ShowItemList(platform::Screen& screen, const FactorSelection& current) {
  const int fg = screen.Foreground(), bg = screen.Background();
  auto colour_for = [&](int item) {
    const bool chosen =
        std::find(current.numbers.begin(), current.numbers.end(), item) != current.numbers.end();
    screen.Color(chosen ? 15 : 7, bg);
  };
  for (int item = 1; item <= 21; ++item) {
    colour_for(item);
    screen.PrintLine(ItemLine(item));
  }
  for (int item = 22; item <= FACTOR_ITEM_COUNT; ++item) {
    colour_for(item);
    screen.Locate(item - 18, 30);
    screen.Print(ItemLine(item));
  }
  screen.Color(fg, bg);
}

enum class EntryResult { Cancelled, Saved, NotSaved };

// The entry screen. Cancelled when the operator gave 0 factors (nothing saved); NotSaved when
// the file could not be written, with the selection as entered in `entered`.
EntryResult EnterFactors(platform::Runtime& rt, PafaFile& file, const FactorSelection& current,
                         FactorSelection& entered) {
  platform::Screen& screen = rt.screen();
  for (;;) {
    screen.ClearViewport();
    bool restart = false;
    ShowItemList(screen, current);
    ShowLegend(screen);
    screen.PrintLine();
    screen.Locate(22, 1);
    const double typed = RoundHalfEven(platform::InputNumber(rt, "Number of factors "));
    if (typed == 0) return EntryResult::Cancelled;
    const int count = static_cast<int>(std::clamp(typed, -1.0, 8.0));
    screen.Locate(22, 35);
    screen.Print("Enter:  Factor # , Name");

    FactorSelection work;
    work.numbers.fill(0);
    work.names.fill("0");
    int row = ENTRY_ROW, column = 1;
    for (int i = 1; i <= count && !restart;) {
      if (column > 1 && column + ENTRY_ROOM - 1 > 80 && row < 24) {
        ++row;
        column = 1;
      }
      screen.Locate(row, column);
      const auto items = platform::InputItems(
          rt, "", true, {platform::ItemKind::Number, platform::ItemKind::Text});
      const int16_t number = RoundToInt16(items.at(0).number);
      const std::string& name = items.at(1).text;
      if (number == 0) {
        rt.Beep();
        restart = true;
      } else if (number < 1 || number > FACTOR_FORMULA_COUNT) {
        rt.Beep();
        screen.Locate(row, column);
        screen.PrintLine(std::string(static_cast<size_t>(std::max(0, 79 - column)), ' '));
      } else {
        work.number(i) = number;
        work.name(i) = name;
        column += static_cast<int>(name.size()) + 7;
        ++i;
      }
    }
    if (restart) continue;

    bool written = true;
    for (int i = 1; i <= FACTOR_SELECTION_SIZE; ++i) {
      written &= file.Write(i + PAFA_FIRST_NUMBER - 1, FormatPafaWhole(work.number(i)));
    }
    written &= file.Write(PAFA_NUMBERS_MARKER, PAFA_MARKER);
    for (int i = 1; i <= FACTOR_SELECTION_SIZE; ++i) {
      written &= file.Write(i + PAFA_FIRST_NAME - 1, FormatPafaName(work.name(i)));
    }
    // The closing marker only over a section that was written whole.
    if (written) written = file.Write(PAFA_NAMES_MARKER, PAFA_MARKER);
    if (written) return EntryResult::Saved;
    // Held as the file would have given it back.
    for (int i = 1; i <= FACTOR_SELECTION_SIZE; ++i) {
      entered.number(i) = work.number(i);
      entered.name(i) = FormatPafaName(work.name(i));
    }
    entered.count = LeadingCount(entered);
    return EntryResult::NotSaved;
  }
}

}  // namespace

void EditAnisotropyFactors(platform::Runtime& rt, PafaFile& file, FactorSelection& selection,
                           int force) {
  platform::Screen& screen = rt.screen();
  screen.ClearViewport();
  if (force == 0 && file.IsMarker(PAFA_NAMES_MARKER)) {
    LoadFactors(file, selection);
    screen.Locate(3, 1);
    return;
  }
  // A selection the file could not take is shown and kept as entered, so that an unwritable
  // file cannot hold the operator in the entry screen.
  std::optional<FactorSelection> unsaved;
  for (;;) {
    if (unsaved || file.IsMarker(PAFA_NAMES_MARKER)) {
      if (unsaved) {
        selection = *unsaved;
      } else {
        LoadFactors(file, selection);
      }
      ShowFactors(screen, selection);
      if (!AskAnyChanges(rt)) {
        screen.PrintLine();
        screen.Print("Factors saved");
        screen.ClearViewport();
        screen.Locate(3, 1);
        return;
      }
    }
    FactorSelection entered;
    switch (EnterFactors(rt, file, selection, entered)) {
      case EntryResult::Saved:
        unsaved.reset();
        break;
      case EntryResult::NotSaved:
        unsaved = entered;
        break;
      case EntryResult::Cancelled:
        break;
    }
  }
}

}  // namespace lib
