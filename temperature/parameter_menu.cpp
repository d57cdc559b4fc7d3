/*
 * Lets the operator change the run's limits, graph axis, heating rate and minutes at the maximum,
 * one key press per group of values. ParameterMenu draws the page or the key bar, waits for a key
 * and calls that group's editor. The integer editors go through EditInteger, which repeats
 * ReadEntry until a rule from menu_rules accepts the value; the axis pair has its own loop.
 * Accepted values go straight into the program object, and some are also written to the settings
 * file. The stages share Menu, above all edit_row, which a draw function must set before an editor
 * runs.
 */
#include "temperature/parameter_menu.h"

#include <algorithm>
#include <array>
#include <string>

#include "lib/rounding.h"
#include "lib/settings.h"
#include "link/dialogs.h"
#include "platform/line_input.h"
#include "platform/number_text.h"
#include "platform/runtime.h"
#include "temperature/curve_axes.h"
#include "temperature/menu_rules.h"
#include "temperature/program.h"
#include "temperature/run_screens_variant.h"

namespace temperature {
namespace {

constexpr std::size_t SLOT_WIDTH = 50;
// Skips the first 5 of the 50 columns, so an edit line shows the label without the key that leads
// to it.
constexpr std::size_t SLOT_TAIL = 45;  // the slot without its key text
constexpr int EDIT_LINE_BLANKS = 78;
constexpr int PAGE_BOTTOM = 23;
constexpr float REFUSAL_PAUSE_S = 2;
constexpr std::string_view ILLEGAL_VALUE_TEXT = " #### Illegal value ";
constexpr std::string_view INVALID_AXIS_TEXT = " #### Invalid y axis parameters";
constexpr std::string_view CONTINUE_TEXT = " F5  CONTINUE ";
constexpr std::string_view RATE_CHANGE_FORMAT = "/ ###";

// The numbers are both the scan codes of F1 to F5 and the character codes of ";" to "?", so one
// switch serves both sets of keys.
enum MenuCode : int {
  KEY_TMAX = 59,
  KEY_AXIS = 60,
  KEY_RATE = 61,
  KEY_LINGER = 62,
  KEY_LEAVE = 63
};

// Lives for one ParameterMenu call and refers to the program and its variant table, so edits take
// effect at once. edit_row is the screen row of the next entry line and moves down after an
// accepted value.
struct Menu {
  TemperatureProgram& program;
  const MenuVariant& v;
  std::array<std::string, 7> slots;
  bool key_bar = false;
  int edit_row = 1;

  platform::Screen& screen() { return program.screen; }
  platform::Runtime& rt() { return program.rt; }
  int Coloured(int colour) const { return program.settings.colour_flag != 0 ? colour : 15; }
};

// Pads or cuts to exactly SLOT_WIDTH, which lines up the values on the page and keeps the substr
// in ReadEntry within the text.
std::string FitSlot(std::string text) {
  text.resize(SLOT_WIDTH, ' ');
  return text;
}

// From the settings the ceiling is item 15 times 100, so 7 gives 700; other variants use the fixed
// ceiling.
double FurnaceCeiling(const Menu& menu) {
  return menu.v.ceiling_from_settings ? menu.program.settings.temp_ceiling * 100.0f
                                      : FIXED_FURNACE_CEILING;
}

// The first label quotes the ceiling when that comes from the settings, so the text is completed
// here and not in the variant table. Slot 6, the rate-change label, is used by its editor and not
// listed on the page.
void FillSlots(Menu& menu) {
  for (std::size_t i = 0; i < menu.slots.size(); ++i) {
    std::string text(menu.v.slots[i]);
    if (i == 0 && menu.v.furnace_limits && menu.v.ceiling_from_settings) {
      text += AxisNumberText(static_cast<float>(FurnaceCeiling(menu))) + " deg Celsius]       :";
    }
    menu.slots[i] = FitSlot(text);
  }
}

void ClearRow25(Menu& menu) {
  menu.screen().Locate(platform::SCREEN_ROWS, 1);
  menu.screen().Print(std::string(platform::SCREEN_COLS, ' '));
}

// Saves one value under its item number. A failed write does not undo the edit: the reason is
// shown, cut to the width of the edit line, and the menu goes on after the pause.
void WriteItem(Menu& menu, int16_t item, float value, std::string_view name) {
  std::string error;
  if (lib::WriteSettingsItem(menu.program.common, item, value, name, &error)) return;
  // The value stays in force for this run; the operator learns it was not kept.
  auto& screen = menu.screen();
  screen.Locate(menu.edit_row, 1);
  screen.Color(menu.program.FailureColour(), 0);
  screen.Print((" #### Not saved: " + error).substr(0, EDIT_LINE_BLANKS));
  screen.Color(7, 0);
  menu.program.link.WaitSeconds(REFUSAL_PAUSE_S);
}

// Step 1 of an edit: the key bar gone, the edit row blank, the cursor at its start.
void OpenEditLine(Menu& menu) {
  auto& screen = menu.screen();
  ClearRow25(menu);
  // Above the graph the editor is confined to rows 1 and 2. On the page the viewport starts at the
  // edit row, which keeps the page text above it out of reach of clearing and scrolling.
  if (menu.key_bar) {
    screen.SetViewport(1, 2);
  } else {
    screen.SetViewport(menu.edit_row, PAGE_BOTTOM);
  }
  // edit_row is raised after an accepted value without a check, so it can run past the viewport:
  // with the key bar, row 3 is brought back to 2.
  menu.edit_row = std::clamp(menu.edit_row, screen.ViewTop(), screen.ViewBottom());
  screen.Locate(menu.edit_row, 1);
  screen.Print(std::string(EDIT_LINE_BLANKS, ' '));
  screen.Locate(menu.edit_row, 1);
}

// Puts the message on the edit line itself and holds it for the pause; the next ReadEntry blanks
// it again by opening the same line.
void Refuse(Menu& menu, std::string_view text, int beeps) {
  OpenEditLine(menu);
  auto& screen = menu.screen();
  screen.Color(menu.program.FailureColour(), 0);
  screen.Print(text);
  screen.Color(7, 0);
  for (int i = 0; i < beeps; ++i) menu.rt().Beep();
  menu.program.link.WaitSeconds(REFUSAL_PAUSE_S);
}

// Describes one entry line. The entry kind decides whether a typed 0 counts as a value, and
// integer whether the answer is rounded before it is tested.
struct EditSlot {
  std::size_t slot;  // 0-based
  int colour;
  EntryKind entry;
  std::string_view prompt;
  bool integer;
  // Rate change: the label in its own colour, then the upper bound.
  int label_colour = -1;
  // Shown in the label, and used only when label_colour is not negative; the limit itself is
  // enforced by the rule passed to EditInteger.
  int upper_bound = 0;
};

// Shows the value's line and reads one entry; the remembered value for an empty answer.
double ReadEntry(Menu& menu, const EditSlot& edit, double current) {
  auto& screen = menu.screen();
  OpenEditLine(menu);
  std::string label = menu.slots[edit.slot].substr(SLOT_WIDTH - SLOT_TAIL);
  if (edit.label_colour >= 0) {
    screen.Color(edit.label_colour, 0);
    screen.Print(std::string(5, ' ') + label + "( max.");
    screen.PrintNumber(edit.upper_bound);
    screen.Print(")");
    screen.Color(edit.colour, 0);
  } else {
    screen.Color(edit.colour, 0);
    screen.Print(std::string(5, ' ') + label);
  }
  screen.PrintNumber(current);
  screen.Color(7, 0);
  double value = current;
  // Text entry tells an empty answer from a typed 0, which the axis and linger values need because
  // 0 is legal there.
  if (edit.entry == EntryKind::Text) {
    std::string text = platform::InputText(menu.rt(), edit.prompt, false);
    if (!text.empty()) value = platform::ParseNumber(text);
  } else {
    double number = platform::InputNumber(menu.rt(), edit.prompt, false);
    // A numeric answer of 0 counts as no answer, so the value shown is kept.
    if (number != 0) value = number;
  }
  // Rounding comes before the legality test, with ties going to the even number: 100.5 becomes 100
  // and passes a limit of 100, while 101.5 becomes 102.
  return edit.integer ? lib::RoundHalfEven(value) : value;
}

// Asks until the value is legal; the edit row then moves down. nullopt, after saying so, when
// the rule has no legal value at all.
std::optional<int16_t> EditInteger(Menu& menu, const EditSlot& edit, int16_t current,
                                   const ValueRule& rule, std::string_view empty_text) {
  // Tested before asking, since no answer could end the loop below.
  if (rule.Empty()) {
    Refuse(menu, empty_text, 2);
    return std::nullopt;
  }
  double value = current;
  for (;;) {
    // The remembered value is tested like a typed one, so pressing Enter on a stored value that is
    // now out of range is refused too.
    value = ReadEntry(menu, edit, value);
    if (IsLegal(rule, value)) break;
    Refuse(menu, ILLEGAL_VALUE_TEXT, 2);
    // The fallback becomes the value offered next, and an empty answer then accepts it if it is
    // legal.
    value = rule.fallback;
  }
  ++menu.edit_row;
  // The cast cannot overflow, because IsLegal has refused values outside the 16-bit range.
  return static_cast<int16_t>(value);
}

// Returns false only when the furnace ceiling leaves no legal Tmax, that is, below 50; the
// settings are then unchanged. The cryostat branch asks for Tmax alone and does not write it to
// the settings file.
bool EditTemperatures(Menu& menu) {
  auto& program = menu.program;
  auto& settings = program.settings;
  const int tmax_colour = menu.Coloured(12);
  if (!menu.v.furnace_limits) {
    auto tmax = EditInteger(menu, {0, tmax_colour, menu.v.tmax_entry, menu.v.tmax_prompt, true},
                            settings.tmax, CryostatTmaxRule(), "");
    settings.tmax = *tmax;
    return true;
  }
  auto tmax = EditInteger(menu, {0, tmax_colour, menu.v.tmax_entry, menu.v.tmax_prompt, true},
                          settings.tmax, FurnaceTmaxRule(FurnaceCeiling(menu)),
                          " #### No legal value: check the temperature ceiling, item 15");
  if (!tmax) return false;
  settings.tmax = *tmax;
  // Tmin is judged against the Tmax just accepted. That is at least 50, so the range reaches at
  // least 49 and is not empty, which is why the result is used without a test.
  auto tmin = EditInteger(menu, {1, menu.Coloured(11), EntryKind::Numeric, "  ", true},
                          settings.tmin, TminRule(settings.tmax), "");
  settings.tmin = *tmin;
  WriteItem(menu, 4, settings.tmax, "TEMPMAX");
  WriteItem(menu, 5, settings.tmin, "TEMPMIN");
  // The change temperature depends on both limits, so new limits replace a value typed earlier.
  if (menu.v.rate_change)
    program.rate_change_temperature = ComputeRateChangeTemperature(settings.tmax, settings.tmin);
  return true;
}

// The two bounds are judged as a pair, so neither is refused until both are entered. After a
// refusal both are offered as 0, and two empty answers then select automatic scaling. The pair is
// kept in memory and not written to the settings file.
void EditAxis(Menu& menu) {
  auto& program = menu.program;
  const EditSlot min_spec{2, 15, EntryKind::Text, " ", false};
  const EditSlot max_spec{3, 15, EntryKind::Text, " ", false};
  for (;;) {
    float y_min = lib::ToSingle(ReadEntry(menu, min_spec, program.y_axis_min));
    ++menu.edit_row;
    float y_max = lib::ToSingle(ReadEntry(menu, max_spec, program.y_axis_max));
    program.y_axis_min = y_min;
    program.y_axis_max = y_max;
    if (IsLegalAxisPair(y_min, y_max)) break;
    program.y_axis_min = 0;
    program.y_axis_max = 0;
    auto& screen = menu.screen();
    screen.ClearViewport();
    screen.PrintLine(INVALID_AXIS_TEXT);
    // Returns to the row of the minimum, undoing the step made between the two entries.
    --menu.edit_row;
    for (int i = 0; i < 3; ++i) menu.rt().Beep();
    program.link.WaitSeconds(REFUSAL_PAUSE_S);
    screen.ClearViewport();
  }
  ++menu.edit_row;
  // A redraw is requested only during a run, and only once there is more than one point.
  if (menu.key_bar && program.point_count > 1) program.redraw_request = 1;
}

void EditRateChange(Menu& menu) {
  auto& program = menu.program;
  const auto& settings = program.settings;
  int16_t computed = ComputeRateChangeTemperature(settings.tmax, settings.tmin);
  // With Tmin 40 and Tmax 700 the label shows a maximum of 680 and the rule accepts 41 to 680.
  EditSlot edit{6, 15, EntryKind::Numeric, "  ", true, menu.Coloured(14), settings.tmax - 20};
  auto value = EditInteger(menu, edit, program.rate_change_temperature,
                           RateChangeRule(settings.tmin, settings.tmax, computed),
                           " #### No legal value: Tmax must lie more than 20 above Tmin");
  // When the limits leave no room for a change temperature, the computed value is taken without a
  // legality test.
  program.rate_change_temperature = value.value_or(computed);
}

void EditHeatRate(Menu& menu) {
  auto& program = menu.program;
  auto rate = EditInteger(menu, {4, 15, EntryKind::Numeric, " ", true}, program.settings.heat_rate,
                          HeatRateRule(menu.v.top_heat_rate), "");
  program.settings.heat_rate = *rate;
  // Where the extra rate exists, 4 applies to this run and is not saved, so the file keeps its
  // earlier rate. Its change temperature can be edited until rate_change_passed becomes non-zero.
  if (!(menu.v.rate_change && *rate == 4)) {
    WriteItem(menu, 6, *rate, "HEAT RATE");
  } else if (program.rate_change_passed == 0) {
    EditRateChange(menu);
  }
}

void EditLinger(Menu& menu) {
  auto& settings = menu.program.settings;
  auto minutes = EditInteger(menu, {5, 15, EntryKind::Text, " ", true}, settings.linger_minutes,
                             LingerRule(), "");
  settings.linger_minutes = *minutes;
  WriteItem(menu, 7, settings.linger_minutes, "LINGER");
}

// Leaves the viewport between the row below the page text and PAGE_BOTTOM, so prompts and edits
// scroll there while the listed values stay visible. The values shown are those at drawing time;
// ParameterMenu redraws the page after an edit.
void DrawPage(Menu& menu) {
  auto& screen = menu.screen();
  const auto& settings = menu.program.settings;
  auto& graphics = menu.rt().graphics();
  if (graphics.Active()) graphics.SetMode(platform::ScreenMode::Text);
  // The viewport is opened to all rows before the clear and then narrowed, which keeps row 25
  // apart for the key bar.
  screen.SetViewport(1, platform::SCREEN_ROWS);
  screen.ClearScreen();
  screen.SetViewport(1, PAGE_BOTTOM);
  screen.PrintLine(menu.v.title);
  screen.PrintLine();
  for (auto line : menu.v.purpose) screen.PrintLine(line);
  screen.PrintLine();
  // Must stay in the order of the label slots, and page_values must not exceed these six entries.
  const std::array<float, 6> values = {static_cast<float>(settings.tmax),
                                       static_cast<float>(settings.tmin),
                                       menu.program.y_axis_min,
                                       menu.program.y_axis_max,
                                       static_cast<float>(settings.heat_rate),
                                       static_cast<float>(settings.linger_minutes)};
  for (int i = 0; i < menu.v.page_values; ++i) {
    screen.Print(menu.slots[i]);
    screen.PrintNumber(values[i]);
    if (i == 4 && menu.v.rate_change && settings.heat_rate == 4)
      screen.Print(platform::FormatUsing(RATE_CHANGE_FORMAT, menu.program.rate_change_temperature));
    screen.PrintLine();
  }
  screen.PrintLine(CONTINUE_TEXT);
  screen.PrintLine();
  menu.edit_row = screen.CursorRow();
  ClearRow25(menu);
  screen.Locate(platform::SCREEN_ROWS, 1);
  screen.Print(menu.v.key_bar);
  screen.SetViewport(menu.edit_row, PAGE_BOTTOM);
}

// Clears just the top two rows and the key row, leaving the graph between them in place.
void DrawKeyBar(Menu& menu) {
  auto& screen = menu.screen();
  ClearRow25(menu);
  screen.Locate(platform::SCREEN_ROWS, 1);
  screen.Print(menu.v.key_bar);
  screen.SetViewport(1, 2);
  menu.edit_row = 1;
  screen.ClearViewport();
}

// The code of a key's last character: a function key's scan code, a plain key's own code.
int MenuCodeOf(const platform::Key& key) {
  return key.code;
}

}  // namespace

void ParameterMenu(TemperatureProgram& program) {
  Menu menu{program, RunScreensOf(program.variant).menu, {}};
  auto& screen = program.screen;
  for (;;) {
    bridge_link::ClearSoftKeys(program.rt, bridge_link::SoftKeyClearing::HideRow);
    FillSlots(menu);
    // Read anew on each pass, and copied so that drawing and editing within a pass agree on the
    // form.
    menu.key_bar = program.run_active != 0;
    if (menu.key_bar) {
      DrawKeyBar(menu);
    } else {
      DrawPage(menu);
    }
    screen.Locate(menu.edit_row, 1);
    screen.PrintLine(menu.v.prompt);
    if (!menu.key_bar) screen.PrintLine();
    int code = MenuCodeOf(platform::WaitKey(program.rt));
    bool edited = true;
    switch (code) {
      case KEY_TMAX:
        edited = EditTemperatures(menu);
        break;
      case KEY_AXIS:
        EditAxis(menu);
        break;
      case KEY_RATE:
        EditHeatRate(menu);
        break;
      case KEY_LINGER:
        EditLinger(menu);
        break;
      case KEY_LEAVE:
        if (!menu.key_bar) screen.SetViewport(1, PAGE_BOTTOM);
        return;
      default:
        // An unknown key edits nothing; the form is drawn again and the wait resumes.
        continue;
    }
    // With the key bar one completed edit ends the menu. A temperature edit that found no legal
    // Tmax does not count, so the operator can choose another key.
    if (menu.key_bar && edited) return;
  }
}

}  // namespace temperature
