#pragma once
// Small helpers of the instrument routines: key waits that take one key and ignore all others,
// and a viewport change that leaves the cursor where it is.

namespace arvik {

class Shell;

// Waits until Enter is pressed; other keys are taken and ignored.
void WaitEnterKey(Shell& shell);
// Waits for Y or N in either case; other keys are ignored. True for Y.
bool WaitYesOrNo(Shell& shell);
// The text viewport rows top..bottom, the cursor kept where it is.
void KeepViewport(Shell& shell, int top, int bottom);

}  // namespace arvik
