#pragma once
// Screen targets and recoveries of the anisotropy shell: the numbers carried by
// platform::SwitchScreen and platform::Abandon and caught by the dispatcher.

namespace arvik {

enum ScreenTarget : int {
  INSTRUMENT_INIT = 1,  // first entry of MAIN: the instrument's initialisation
  MAIN_SCREEN = 2,      // EnterMainScreen
  AUX_SCREEN = 3,
  SERVICE_SCREEN = 4,
  SPECIMEN_INPUT_SCREEN = 5,  // the road of F5 " Eval "
};

enum RecoveryTarget : int {
  RECOVER_MAIN = 1,  // RecoverAfterStop by the current activity
  RECOVER_AUX = 2,
  RECOVER_SERVICE = 3,
};

}  // namespace arvik
