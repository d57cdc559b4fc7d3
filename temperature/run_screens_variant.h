#pragma once
// What differs between the temperature programs in the parameter menu, the curve-file dialog
// and the curve screen: texts, legal ranges, which values the menu edits and writes, and the
// graph's temperature axis.

#include <array>
#include <string_view>

#include "temperature/curve_graph.h"

namespace temperature {

struct TemperatureVariant;

enum class EntryKind {
  Text,     // an empty line keeps the value; the number at the start of the text
  Numeric,  // the console's numeric entry; 0 keeps the value
};

struct MenuVariant {
  std::string_view title;
  std::array<std::string_view, 3> purpose;
  std::string_view key_bar;
  std::string_view prompt;
  // Label slots 1-7 (empty: none); the furnace's slot 1 is built from its Tmax ceiling.
  std::array<std::string_view, 7> slots;
  int page_values;  // values listed on the full page: 4 (cryostat) or 6 (furnace)

  // F1.
  bool furnace_limits;         // Tmax 50 to the ceiling, then Tmin; both written
  bool ceiling_from_settings;  // the ceiling is item 15 x 100, else FIXED_FURNACE_CEILING
  EntryKind tmax_entry;
  std::string_view tmax_prompt;
  // F3.
  int top_heat_rate;  // 3, or 4 where the extra rate exists
  bool rate_change;   // rate 4 is not written and has its temperature editor
};

struct CurveDialogVariant {
  std::string_view extension;
  std::string_view free_unit_question;
  std::string_view free_unit_prompt;
  bool limits_on_curve_screen;  // Tmax and Tmin shown on row 2 when the screen is built
};

struct RunScreensVariant {
  MenuVariant menu;
  CurveDialogVariant dialog;
  const GraphVariant& graph;
};

inline constexpr double FIXED_FURNACE_CEILING = 700;

extern const RunScreensVariant TEVIKL_SCREENS;
extern const RunScreensVariant TEVIK_SCREENS;

// The screens of a program, by its name; the cryostat or furnace table by its unit for a
// program without a table of its own.
const RunScreensVariant& RunScreensOf(const TemperatureVariant& variant);

}  // namespace temperature
