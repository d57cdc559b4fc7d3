/*
 * Brings the stored settings into the shell's memory and lets the user change the actual volume.
 * LoadSettings goes item by item and derives the anisotropy reference and the radian value of
 * delta on the way. EditActualVolume reads its item afresh, shows it and, after a "Y", updates
 * both memory and file.
 */
#include "arvik/settings.h"

#include <cmath>
#include <string>

#include "arvik/dialogs.h"
#include "arvik/shell.h"
#include "lib/pafa_dialogs.h"
#include "lib/rounding.h"
#include "lib/settings.h"
#include "platform/line_input.h"
#include "platform/runtime.h"
#include "platform/screen.h"

namespace arvik {

namespace {

void ReadItem(Shell& shell, int item, float& value) {
  // A local takes the result, so a failed read cannot touch the caller's value.
  float read = 0;
  std::string name;
  if (lib::ReadSettingsItem(shell.common, static_cast<int16_t>(item), read, name)) value = read;
}

}  // namespace

float DegreesPerRadian() {
  const float pi = static_cast<float>(4.0 * std::atan(1.0));
  return 180.0f / pi;
}

void LoadSettings(Shell& shell) {
  // A variant with its own loader replaces everything below.
  if (shell.variant.load_settings) return shell.variant.load_settings(shell);
  ArvikSettings& s = shell.settings;
  ReadItem(shell, ITEM_ETALB, s.etalb);
  ReadItem(shell, ITEM_GAINB, shell.common.bulk_gain);
  ReadItem(shell, ITEM_ETALA, s.etala);
  // Needs both items read first: ETALB 10 and ETALA 4 give 3.
  s.anisotropy_reference = (s.etalb - s.etala) / 2;
  ReadItem(shell, ITEM_GAINA, s.gaina);
  // The value in memory is turned into degrees before the read, so that the division below also
  // holds when the item is missing: 0.1 rad becomes about 5.73 and then 0.1 again. Without this
  // step each such load would shrink delta.
  float delta_degrees = s.delta * DegreesPerRadian();
  ReadItem(shell, ITEM_DELTA, delta_degrees);
  s.delta = delta_degrees / DegreesPerRadian();
  ReadItem(shell, ITEM_HOLDER, s.holder);
  ReadItem(shell, ITEM_HOLDERC, s.holderc);
  ReadItem(shell, ITEM_HOLDERS, s.holders);
  ReadItem(shell, ITEM_ACT_VOL, s.actual_volume);
  ReadItem(shell, ITEM_RANGE_SCALE, shell.common.range_scale_constant);
}

void LoadOrientationAndFactors(Shell& shell) {
  // A file closed by a fatal path's clean-up, or removed meanwhile, is opened (or made) again:
  // the dialogs then ask for its sections.
  if (!shell.pafa.IsOpen()) shell.pafa.Open(std::string(lib::PAFA_FILE_NAME), true);
  lib::EditOrientationParameters(shell.rt, shell.pafa, shell.orientation,
                                 lib::ORIENTATION_LOAD_SILENTLY);
  lib::EditAnisotropyFactors(shell.rt, shell.pafa, shell.factors, 0);
}

void EditActualVolume(Shell& shell) {
  auto& screen = shell.screen;
  ClearSoftKeys(shell);
  ClearWorkArea(shell);
  ReadItem(shell, shell.variant.act_vol_item, shell.settings.actual_volume);

  screen.Locate(5, 1);
  screen.PrintLine();
  screen.PrintLine();
  screen.Print("Actual volume");
  screen.Tab(shell.variant.act_vol_unit_col);
  screen.PrintLine("ccm");
  screen.PrintLine();
  screen.Tab(30);
  screen.PrintUsing("##.##", shell.settings.actual_volume);
  screen.PrintLine();
  screen.PrintLine();
  // The row is kept because the new volume is typed on the question's own line, at column 28,
  // behind the prompt.
  const int question_row = screen.CursorRow();
  screen.Print("Any changes [Y/N] ");
  if (AskYesNo(shell) == "Y") {
    screen.Locate(question_row, 28);
    const float volume = lib::ToSingle(platform::InputNumber(shell.rt, "", false));
    screen.PrintLine();
    screen.Tab(30);
    screen.PrintUsing("##.##", volume);
    screen.PrintLine();
    // Memory is set before the write, so the volume holds for this run even if the file cannot be
    // written.
    shell.settings.actual_volume = volume;
    if (!lib::WriteSettingsItem(shell.common, shell.variant.act_vol_item, volume, "ACT VOL")) {
      screen.PrintLine(std::string(shell.variant.settings_file_name) +
                       " cannot be written: the volume is kept for this run only");
    }
    // Leaves the new value or the error message readable before the work area is cleared.
    platform::Pause(shell.rt, 1.0);
  }
  ClearWorkArea(shell);
}

}  // namespace arvik
