/*
 * Asks for a specimen's name and orientation and leaves the result in the EvaluationState.
 * SpecimenInputScreen makes sure a result file is selected, takes the name and hands over to
 * ChooseOrientationSource, which reads the geological file, asks the user or marks the specimen as
 * non-oriented. The selected file and the chosen source stay in the state from one specimen to the
 * next, so they are asked again only after "#" or when not yet set.
 */
#include "arvik/specimen_input.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "arvik/geological_file.h"
#include "arvik/parameter_warning.h"
#include "arvik/status_text.h"
#include "platform/files.h"
#include "platform/line_input.h"
#include "platform/number_text.h"

namespace arvik {
namespace {

using platform::ItemKind;

constexpr int STATUS_TITLE_COLUMN = 31;
constexpr int SELECT_COLUMN = 10;

std::string UpperCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

char UpperChar(char c) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// Waits for one of the characters of `accepted`; other keys are ignored.
char WaitForOneOf(platform::Runtime& rt, std::string_view accepted) {
  for (;;) {
    platform::Key key = platform::WaitKey(rt);
    if (key.kind == platform::KeyKind::Char &&
        accepted.find(static_cast<char>(key.code)) != std::string_view::npos) {
      return static_cast<char>(key.code);
    }
  }
}

void ManualOrientation(platform::Runtime& rt, EvaluationState& state,
                       const lib::OrientationParameters& p) {
  InputOrientationManually(rt, state);
  // Manual angles go through the same P4 normalisation as those from a geological record.
  NormalizeTectonicAngles(state.orientation, p(4));
}

void CheckGeoParams(platform::Runtime& rt, const EvaluationState& state,
                    const EvaluationContext& ctx, const EvaluationHooks& hooks,
                    const GeoHeader& header) {
  const lib::OrientationParameters& p = *ctx.p;
  for (int i = 1; i <= 4; ++i) {
    // The comparison is exact, and each differing parameter brings its own warning, which lists
    // all four values of both sources.
    if (header.Param(i) == p(i)) continue;
    ShowParameterWarning(
        rt, hooks, "Orientation parameters in geological file and configuration file are different",
        {{state.files.full_base() + ".GED :", header.params},
         {PafaLabel(ctx.start_directory), {p(1), p(2), p(3), p(4)}}},
        ctx.variant->abort_prompt);
  }
}

// Takes the orientation from the .GED file named after the selected result file. A missing or
// empty file and a missing specimen record all end in manual input instead.
void GeologicalOrientation(platform::Runtime& rt, EvaluationState& state,
                           const EvaluationContext& ctx, const EvaluationHooks& hooks) {
  platform::Screen& screen = rt.screen();
  const std::string path = state.files.full_base() + ".GED";
  auto bytes = platform::ReadWholeFile(path);
  if (!bytes || bytes->empty()) {
    // Only a file that exists but is empty is removed; when the read gave nothing, there is no
    // file to delete here.
    if (bytes) std::remove(path.c_str());
    screen.PrintLine("File  " + state.files.base_name() + ".GED" + "  not found");
    ManualOrientation(rt, state, *ctx.p);
    return;
  }
  GeoFile geo(std::move(*bytes));
  GeoHeader header = geo.Header();
  // The locality goes into the result header before the specimen is looked up, so it is kept even
  // when the record is not found. The block is a local object and takes effect only through
  // SetLocality.
  LocalityBlock locality = state.files.header().Locality();
  locality.CopyLocalityFrom(header.locality);
  state.files.header().SetLocality(locality);
  CheckGeoParams(rt, state, ctx, hooks, header);

  SpecimenOrientation& o = state.orientation;
  auto found = FindGeoRecord(geo, o.name);
  if (!found) {
    screen.PrintLine("Record  " + o.name + "  not found");
    ManualOrientation(rt, state, *ctx.p);
    return;
  }
  // The record is a view, so geo has to live until ReadGeoRecord is done.
  std::string_view record = geo.Record(*found);
  screen.PrintLine("Geological record " + GeoKey(record) + " found");
  ReadGeoRecord(record, o);
  NormalizeTectonicAngles(o, (*ctx.p)(4));
}

void OfferInputKeys(platform::Runtime& rt, const EvaluationHooks& hooks) {
  platform::Events& events = rt.events();
  platform::Screen& screen = rt.screen();
  hooks.clear_soft_keys();
  events.Bind(7, hooks.help);
  events.SetState(7, platform::KeyState::Enabled);
  screen.SetKeyLabel(7, " Help ");
  // Kill leaves the input by an exception that is not caught here; what the state already holds
  // stays as it is.
  events.Bind(9, [] { throw RestartSpecimenInput{}; });
  events.SetState(9, platform::KeyState::Enabled);
  screen.SetKeyLabel(9, " Kill ");
  screen.ShowKeyLabels(true);
}

}  // namespace

void SpecimenInputScreen(platform::Runtime& rt, EvaluationState& state,
                         const EvaluationContext& ctx, const EvaluationHooks& hooks) {
  platform::Screen& screen = rt.screen();
  hooks.load_settings();
  hooks.reload_pafa();
  PrintStatusText(screen, STATUS_TITLE_COLUMN, "    ");
  std::string name;
  for (;;) {
    screen.ClearViewport();
    OfferInputKeys(rt, hooks);
    if (!state.files.selected()) {
      PrintStatusText(screen, 1, std::string(30, ' '));
      state.files.Select(rt, hooks, {*ctx.p, ctx.start_directory, ctx.variant->abort_prompt});
    }
    screen.PrintLine();
    // An empty name is asked again. Upper case is applied before the name is stored and used for
    // the record search.
    do {
      name = UpperCase(platform::InputText(rt, "Specimen name      / # enter new file / "));
    } while (name.empty());
    if (name != "#") break;
    // "#" drops the file and the source choice together, so the next pass selects a file and the
    // source menu appears again.
    state.files.Deselect();
    state.source_chosen = false;
  }
  state.orientation.name = name;
  // The state is reused between specimens, so the orientation is cleared before new values come
  // in.
  state.orientation.ClearOrientation();
  ChooseOrientationSource(rt, state, ctx, hooks);
}

void ChooseOrientationSource(platform::Runtime& rt, EvaluationState& state,
                             const EvaluationContext& ctx, const EvaluationHooks& hooks) {
  platform::Screen& screen = rt.screen();
  screen.PrintLine();
  if (!state.source_chosen) {
    screen.PrintLine("Select : ");
    screen.PrintLine("Using geological file        [1] ");
    screen.PrintLine("Manual input from memo-book  [2] ");
    screen.PrintLine("Non-oriented specimen        [3] ");
    // Four lines were printed, so four rows up is the "Select : " line, whose nine characters put
    // the answer at column 10. The key's line end and the four empty lines below then bring the
    // cursor past the menu.
    screen.Locate(screen.CursorRow() - 4, SELECT_COLUMN);
    char key = WaitForOneOf(rt, "123");
    state.source_chosen = true;
    screen.PrintLine(std::string(1, key));
    // The digit is the enumerator's value, '2' giving 2, so the menu numbers and OrientationSource
    // must stay in step.
    state.chosen_source = static_cast<OrientationSource>(key - '0');
    for (int i = 0; i < 4; ++i) screen.PrintLine();
  }
  SpecimenOrientation& o = state.orientation;
  // Oriented is the default, and only the non-oriented case takes it back. The source remains the
  // chosen one even when the geological path falls back to manual input.
  o.oriented = true;
  o.source = state.chosen_source;
  switch (o.source) {
    case OrientationSource::ManualInput:
      ManualOrientation(rt, state, *ctx.p);
      break;
    case OrientationSource::NonOriented:
      screen.PrintLine("Non-oriented specimen");
      o.oriented = false;
      break;
    case OrientationSource::GeologicalFile:
      GeologicalOrientation(rt, state, ctx, hooks);
      break;
  }
}

void InputOrientationManually(platform::Runtime& rt, EvaluationState& state) {
  platform::Screen& screen = rt.screen();
  SpecimenOrientation& o = state.orientation;
  screen.PrintLine("MANUAL INPUT FROM MEMO-BOOK");
  screen.PrintLine();
  // Locality questions come only while RanEmpty() holds, and an empty name skips the other six and
  // leaves the header untouched.
  if (state.files.RanEmpty()) {
    screen.PrintLine("Name of locality (max. 16 chars)    <CR> = no locality data");
    std::string locality_name = platform::InputText(rt, "");
    if (!locality_name.empty()) {
      LocalityBlock block = state.files.header().Locality();
      block.SetField(LOCALITY_NAME, locality_name);
      const std::pair<std::string_view, LocalityField> questions[] = {
          {"Locality geographical longitude (decadical expression)", LOCALITY_LONGITUDE},
          {"Locality geographical latitude (decadical expression)", LOCALITY_LATITUDE},
          {"Rock type (max. 4 chars)", LOCALITY_ROCK_TYPE},
          {"Stratigraphy (max. 4 chars)", LOCALITY_STRATIGRAPHY},
          {"Lithostratigraphy (max. 4 chars)", LOCALITY_LITHOSTRATIGRAPHY},
          {"Regional geological position (max. 4 chars)", LOCALITY_REGIONAL_POSITION},
      };
      for (const auto& [question, field] : questions) {
        screen.PrintLine(question);
        block.SetField(field, platform::InputText(rt, ""));
      }
      // The header is written once, after the last answer, so an exception during the questions
      // leaves the old locality in place.
      state.files.header().SetLocality(block);
    }
  }
  screen.PrintLine();
  auto angles =
      platform::InputItems(rt, "2 sampling angles ", true, {ItemKind::Number, ItemKind::Number});
  o.azimuth = static_cast<float>(angles[0].number);
  o.dip = static_cast<float>(angles[1].number);
  screen.PrintLine();
  screen.Print("Number of tectonic systems  (0 TO 2) : ");
  char count = WaitForOneOf(rt, "012");
  screen.PrintLine(std::string(1, count));
  screen.PrintLine();
  o.system_count = static_cast<int16_t>(count - '0');
  // Both codes are reset first, so a system that is not asked for keeps "00": with a count of 1,
  // only System(1) is filled in below.
  o.System(1).code = {'0', '0'};
  o.System(2).code = {'0', '0'};
  for (int j = 1; j <= o.system_count; ++j) InputTectonicSystem(rt, o.System(j), j);
}

void InputTectonicSystem(platform::Runtime& rt, TectonicSystem& system, int j) {
  rt.screen().Print(platform::StandardNumberText(static_cast<float>(j)) + ": ");
  auto items = platform::InputItems(
      rt, "Code, 4 tectonic angles ", true,
      {ItemKind::Text, ItemKind::Number, ItemKind::Number, ItemKind::Number, ItemKind::Number});
  const std::string& code = items[0].text;
  // The code is made from the first and last characters typed: "abc" gives "AC", a single "f"
  // gives "FF", and an empty entry gives two blanks.
  system.code = code.empty() ? std::array<char, 2>{' ', ' '}
                             : std::array<char, 2>{UpperChar(code.front()), UpperChar(code.back())};
  // Item 0 is the code, so angle i is simply item i.
  for (int i = 1; i <= 4; ++i)
    system.Angle(i) = static_cast<float>(items[static_cast<std::size_t>(i)].number);
}

}  // namespace arvik
