#include "manvi/service.h"

#include "arvik/service_screen.h"
#include "arvik/terminal_display.h"
#include "manvi/aux_screen.h"
#include "manvi/manvi.h"

namespace manvi {

namespace {

// Only "Q" ends the terminal, every command is drained before, no "w" time, no belt.
constexpr arvik::TerminalVariant MANVI_TERMINAL{
    .lower_q_quits = false,
    .stop_without_drain = false,
    .word_time = false,
    .belt_tracking = false,
    .highlight_e9 = false,
};

const arvik::ServiceVariant MANVI_SERVICE = {
    .belt_field = false,
    .anisotropy_test = false,
    .tests_to_go = "Tests to go ",
    .terminal = MANVI_TERMINAL,
    .refused_without_bridge = [](arvik::Shell& s) { return RefusedWithoutBridge(AsManvi(s)); },
};

}  // namespace

void ServiceMenu(Manvi& m) {
  arvik::ServiceMenu(m.shell, MANVI_SERVICE);
}

void RecoverService(Manvi& m) {
  arvik::RecoverAfterServiceKill(m.shell);
}

}  // namespace manvi
