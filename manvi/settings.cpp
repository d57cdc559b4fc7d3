/*
 * Moves the settings items into memory and keeps two sets of copies in step: MANVI's own, and
 * those the shared shell and library routines read. Items are read first and handed on afterwards,
 * so a missing item passes on its old value.
 */
#include "manvi/settings.h"

#include <string>

#include "arvik/settings.h"
#include "arvik/shell.h"
#include "lib/rounding.h"
#include "lib/settings.h"
#include "manvi/manvi.h"
#include "manvi/variant.h"

namespace manvi {

namespace {

void ReadItem(Manvi& m, int item, float& value) {
  float read = 0;
  std::string name;
  if (lib::ReadSettingsItem(m.shell.common, static_cast<int16_t>(item), read, name)) value = read;
}

void ReadWholeItem(Manvi& m, int item, int& value) {
  // Seeded with the current value, so a missing item survives the rounding: port 1 becomes 1.0 and
  // returns as 1.
  float read = static_cast<float>(value);
  ReadItem(m, item, read);
  value = lib::RoundToInt32(read);
}

}  // namespace

void LoadSettings(Manvi& m) {
  ManviSettings& s = m.settings;
  arvik::Shell& shell = m.shell;
  ReadWholeItem(m, ITEM_COM_PORT, s.com_port);
  ReadItem(m, ITEM_ETAL, s.etal);
  ReadItem(m, ITEM_GAIN, s.gain);
  ReadItem(m, ITEM_HOLDER, s.holder);
  ReadItem(m, ITEM_ACT_VOL, s.actual_volume);
  ReadWholeItem(m, ITEM_NO_BRIDGE, s.no_bridge_flag);
  ReadItem(m, ITEM_RANGE_SCALE, s.range_scale_constant);
  shell.common.bulk_gain = s.gain;
  shell.common.range_scale_constant = s.range_scale_constant;
  shell.settings.holder = s.holder;
  shell.settings.actual_volume = s.actual_volume;
}

void LoadManviSettings(arvik::Shell& shell) {
  LoadSettings(AsManvi(shell));
}

void EditActualVolume(Manvi& m) {
  arvik::EditActualVolume(m.shell);
  // The shared editor knows only the shell's copy; without this line the two volumes would differ
  // until the next load.
  m.settings.actual_volume = m.shell.settings.actual_volume;
}

}  // namespace manvi
