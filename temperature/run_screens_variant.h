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

// The curve-file dialogs of the cryostat and the furnace programs.
inline constexpr CurveDialogVariant CRYOSTAT_DIALOG{
    .extension = ".clw",
    .free_unit_question = "Do you measure free cryostat or specimen [F/S] ? ",
    .free_unit_prompt = "Enter name of free cryostat for later correction ",
    .limits_on_curve_screen = true,
};
inline constexpr CurveDialogVariant FURNACE_DIALOG{
    .extension = ".cur",
    .free_unit_question = "Do you measure free furnace or specimen [F/S] ? ",
    .free_unit_prompt = "Enter name of free furnace for later correction ",
    .limits_on_curve_screen = false,
};
// The key bars and prompts of the two parameter menus.
inline constexpr std::string_view CRYOSTAT_KEY_BAR = "F1:temp  F2:susc                    F5:CONT";
inline constexpr std::string_view CRYOSTAT_PROMPT = " Select Key  F1 , F2  or  F5  ";
inline constexpr std::string_view FURNACE_KEY_BAR = "F1:temp  F2:susc  F3:heat  F4:ling  F5:CONT";
inline constexpr std::string_view FURNACE_PROMPT = " Select Key F1...F5  ";
inline constexpr std::string_view PURPOSE_LINE = " Purpose :                               ";

extern const RunScreensVariant TEVIKL_SCREENS;
extern const RunScreensVariant TEVIK_SCREENS;

// The screens of a program, by its name; the cryostat or furnace table by its unit for a
// program without a table of its own.
const RunScreensVariant& RunScreensOf(const TemperatureVariant& variant);

}  // namespace temperature
