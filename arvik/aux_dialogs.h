#pragma once
// Key waits of the instrument routines that take one key and ignore all others.

namespace arvik {

class Shell;

// Waits until Enter is pressed; other keys are taken and ignored.
void WaitEnterKey(Shell& shell);
// Waits for Y or N in either case; other keys are ignored. True for Y.
bool WaitYesOrNo(Shell& shell);

}  // namespace arvik
