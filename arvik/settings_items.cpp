/*
 * Reads and writes single settings items, with SettingsWriter gathering the outcome of several
 * writes into one report.
 */
#include "arvik/settings_items.h"

#include "arvik/shell.h"
#include "lib/settings.h"
#include "platform/screen.h"

namespace arvik {

bool ReadItemInto(Shell& shell, int item, float& value) {
  float read = 0;
  std::string name;
  if (!lib::ReadSettingsItem(shell.common, static_cast<int16_t>(item), read, name)) return false;
  value = read;
  return true;
}

std::string ItemLabel(const Shell& shell, int item) {
  for (const SettingsItemSpec& entry : shell.variant.item_map) {
    if (entry.item == item) return std::string(entry.label);
  }
  return {};
}

bool SettingsWriter::Write(int item, float value) {
  std::string error;
  if (lib::WriteSettingsItem(shell_.common, static_cast<int16_t>(item), value,
                             ItemLabel(shell_, item), &error))
    return true;
  // The first failure is kept and later ones do not replace it. A failure without a text gets
  // "write failed", because ok() goes by error_ being empty and would otherwise take it for a
  // success.
  if (error_.empty()) error_ = error.empty() ? "write failed" : error;
  return false;
}

void SettingsWriter::ReportFailure() {
  if (ok()) return;
  shell_.screen.Color(7, 0);
  shell_.screen.PrintLine(std::string(shell_.variant.settings_file_name) +
                          " cannot be written, the values are not saved: " + error_);
}

}  // namespace arvik
