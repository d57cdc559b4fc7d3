#include "manvi/program.h"

#include <string>

#include "arvik/dialogs.h"
#include "arvik/evaluation_road.h"
#include "arvik/program.h"
#include "arvik/screens.h"
#include "arvik/startup.h"
#include "arvik/text_viewer.h"
#include "lib/bulk_measurement.h"
#include "manvi/aux_screen.h"
#include "manvi/evaluation.h"
#include "manvi/main_screen.h"
#include "manvi/manvi.h"
#include "manvi/service.h"
#include "manvi/settings.h"
#include "manvi/variant.h"
#include "platform/outcomes.h"
#include "platform/runtime.h"
#include "platform/screen.h"

namespace manvi {

namespace {

// "E7 ZEROING ERROR": the reading counts as failed; MANVI stays where it is.
void OnZeroingError(Manvi& m) {
  m.shell.bulk.range = 0;
  for (int i = 0; i < 3; ++i) m.shell.rt.Beep();
}

// A reply MANVI does not know: not fatal, the operator is taken to the AUX screen.
[[noreturn]] void OnUnrecognisedReply(Manvi& m, const std::string& reply_text) {
  arvik::Shell& shell = m.shell;
  auto& screen = shell.screen;
  screen.PrintLine();
  screen.PrintLine();
  screen.PrintLine("F A T A L   E R R O R  ! ");
  screen.PrintLine();
  screen.Color(23, 0);
  screen.PrintLine(reply_text);
  screen.Color(7, 0);
  shell.rt.Beep();
  platform::Pause(shell.rt, 1.0);
  shell.rt.Beep();
  screen.PrintLine();
  screen.Print("Press any key to return to AUX menu ");
  arvik::WaitAnyKey(shell);
  arvik::ClearWorkArea(shell);
  // The dropped work may have held values in memory only (the raw gain of a calibration); the
  // AUX screen does not reload them.
  LoadSettings(m);
  throw platform::SwitchScreen{arvik::AUX_SCREEN};
}

void InstallLinkHooks(Manvi& m) {
  bridge_link::LinkHooks& hooks = m.shell.link.hooks();
  hooks.read_bulk_block = [&m] {
    arvik::Shell& shell = m.shell;
    lib::ReadBulkMeasurement(shell.rt, shell.link.port(), shell.common, shell.bulk.value,
                             shell.bulk.second, shell.bulk.range, lib::MANVI_BULK_BLOCK);
  };
  hooks.read_spin_block = nullptr;
  hooks.zeroing_error = [&m](const std::string&) { OnZeroingError(m); };
  hooks.unrecognised = [&m](const std::string& text) { OnUnrecognisedReply(m, text); };
}

}  // namespace

Manvi::Manvi(platform::Runtime& runtime, PortOpener open_port)
    : arvik::Shell(runtime, MANVI_VARIANT, std::move(open_port)) {
  // The range of the last reading counts as valid until a reading fails.
  bulk.range = 1;
}

void RegisterManviScreens(Manvi& m) {
  InstallLinkHooks(m);
  arvik::Shell& shell = m.shell;
  shell.uses_bridge = [&m](arvik::Shell&) {
    LoadSettings(m);
    m.no_bridge = m.settings.no_bridge_flag == NO_BRIDGE;
    return !m.no_bridge;
  };
  shell.show_text_file = [](arvik::Shell& s, const std::string& file) {
    return arvik::ShowTextFile(s.rt, file, s.screen.CursorRow(), s.screen.CursorCol());
  };
  shell.screens[arvik::INSTRUMENT_INIT] = [](arvik::Shell& s) { InitializeInstrument(AsManvi(s)); };
  shell.screens[arvik::MAIN_SCREEN] = [](arvik::Shell& s) { EnterMainScreen(AsManvi(s)); };
  shell.screens[arvik::AUX_SCREEN] = [](arvik::Shell& s) { AuxMenu(AsManvi(s)); };
  shell.screens[arvik::SERVICE_SCREEN] = [](arvik::Shell& s) { ServiceMenu(AsManvi(s)); };
  shell.screens[arvik::SPECIMEN_INPUT_SCREEN] = [](arvik::Shell& s) {
    RunSpecimenEvaluation(AsManvi(s));
  };
  shell.recoveries[arvik::RECOVER_MAIN] = [](arvik::Shell& s) { EnterMainScreen(AsManvi(s)); };
  shell.recoveries[arvik::RECOVER_AUX] = [](arvik::Shell& s) { RecoverAux(AsManvi(s)); };
  shell.recoveries[arvik::RECOVER_SERVICE] = [](arvik::Shell& s) { RecoverService(AsManvi(s)); };
}

void RunManvi(Manvi& m) {
  arvik::Shell& shell = m.shell;
  const int first = arvik::StartProgram(shell, [&m, &shell](char digit) {
    if (m.no_bridge) return;
    shell.link.CheckBridgeLink(digit);
    shell.link.SetArrivalEnabled(true);
  });
  arvik::RunScreens(shell, first);
}

}  // namespace manvi
