#pragma once
// The dialogs that load and edit PAFA.SAV: the orientation parameters (records 1-7) and the
// anisotropy-factor selection (records 8-25). Each loads silently when asked to and its section
// is valid, or shows the content and lets the operator change it; a section without its marker
// is always entered anew. Both clear the text viewport and leave the cursor at row 3, column 1.

#include "lib/anisotropy_factors.h"
#include "lib/geometry.h"
#include "lib/pafa_file.h"

namespace platform {
class Runtime;
}

namespace lib {

inline constexpr int ORIENTATION_LOAD_SILENTLY = 20;
inline constexpr int ORIENTATION_OFFER_CHANGE = 21;

// mode 20: load silently when the section is valid; 21 (any other mode): show and offer the
// change.
void EditOrientationParameters(platform::Runtime& rt, PafaFile& file, OrientationParameters& p,
                               int mode);

// force 0: load silently when the section is valid; 1: show and offer the change.
void EditAnisotropyFactors(platform::Runtime& rt, PafaFile& file, FactorSelection& selection,
                           int force);

// A one-key answer upper-cased and echoed; true for "Y".
bool AskAnyChanges(platform::Runtime& rt);

}  // namespace lib
