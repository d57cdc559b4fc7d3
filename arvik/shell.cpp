#include "arvik/shell.h"

#include "arvik/dialogs.h"
#include "arvik/measurement.h"
#include "arvik/status_line.h"
#include "platform/outcomes.h"
#include "platform/runtime.h"

namespace arvik {

namespace {

bridge_link::LinkHooks MakeLinkHooks(Shell& shell) {
  bridge_link::LinkHooks hooks;
  hooks.show_status = [&shell](int col, std::string_view text, int fg, int bg) {
    WriteStatusLine(shell, col, text, fg, bg);
  };
  hooks.read_bulk_block = [&shell] { ReadBulkReply(shell); };
  hooks.read_spin_block = [&shell] { EvaluateSpinSignal(shell); };
  hooks.zeroing_error = [](const std::string&) {
    // The command and the work that sent it are dropped; nothing of it is marked done.
    throw platform::SwitchScreen{MAIN_SCREEN};
  };
  hooks.failed = [&shell] { shell.exit_code = 1; };
  hooks.close_all_files = [&shell] { shell.CloseAllFiles(); };
  hooks.exit_program = [&shell] { ExitProgram(shell); };
  return hooks;
}

}  // namespace

Shell::Shell(platform::Runtime& runtime, const ShellVariant& program_variant,
             PortOpener port_opener)
    : rt(runtime),
      variant(program_variant),
      screen(runtime.screen()),
      link(runtime, program_variant.link, MakeLinkHooks(*this)),
      open_port(std::move(port_opener)) {
  common.settings_file_name = std::string(variant.settings_file_name);
}

bool Shell::AllMeasured() const {
  for (bool done : measurement_done_)
    if (!done) return false;
  return true;
}

void Shell::CloseAllFiles() {
  // The settings file is opened for each access and closed at once; result files belong to
  // their writers. The serial line stays until the program ends.
  pafa = lib::PafaFile{};
}

}  // namespace arvik
