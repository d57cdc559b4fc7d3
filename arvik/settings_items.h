#pragma once
// Reading and writing single settings items from the instrument routines: labels come from the
// program's item map, and a file that cannot be written is reported once on the screen instead
// of being taken for saved.

#include <string>

namespace arvik {

class Shell;

// Reads item `item` into `value`; an item the file does not hold leaves `value` unchanged.
// Returns whether it was read.
bool ReadItemInto(Shell& shell, int item, float& value);

// The label the item map gives item `item` ("" when it has none).
std::string ItemLabel(const Shell& shell, int item);

class SettingsWriter {
 public:
  explicit SettingsWriter(Shell& shell) : shell_(shell) {}
  // Writes `value` as item `item` with its label; remembers a failure.
  bool Write(int item, float value);
  bool ok() const { return error_.empty(); }
  // On a failure: a line in the work area that the values were not saved.
  void ReportFailure();

 private:
  Shell& shell_;
  std::string error_;
};

}  // namespace arvik
