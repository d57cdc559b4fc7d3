/*
 * Loads the orientation parameters and the factor selection into the run's state, each load
 * opening PAFA.SAV for itself through one shared helper. A failed open is reported and then
 * returns normally, so callers go on with what they had.
 */
#include "manvi/pafa.h"

#include <string>

#include "arvik/shell.h"
#include "lib/pafa_dialogs.h"
#include "lib/pafa_file.h"
#include "manvi/manvi.h"
#include "platform/runtime.h"
#include "platform/screen.h"

namespace manvi {

namespace {

// The file object lives only for this call, so the dialog must not keep the reference it is given.
template <typename Dialog>
void WithPafaFile(Manvi& m, Dialog dialog) {
  lib::PafaFile file;
  std::string error;
  if (file.Open(std::string(lib::PAFA_FILE_NAME), false, &error)) {
    dialog(file);
    return;
  }
  // The file was there at start-up; without it the values in memory stay.
  m.shell.screen.PrintLine(std::string(lib::PAFA_FILE_NAME) + " cannot be opened: " + error);
  platform::Pause(m.shell.rt, 3.0);
}

}  // namespace

void LoadOrientationParameters(Manvi& m) {
  WithPafaFile(m, [&m](lib::PafaFile& file) {
    lib::EditOrientationParameters(m.shell.rt, file, m.orientation, lib::ORIENTATION_LOAD_SILENTLY);
  });
}

void LoadFactorSelection(Manvi& m) {
  WithPafaFile(
      m, [&m](lib::PafaFile& file) { lib::EditAnisotropyFactors(m.shell.rt, file, m.factors, 0); });
}

}  // namespace manvi
