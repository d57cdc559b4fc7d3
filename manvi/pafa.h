#pragma once
// PAFA.SAV for MANVI: the orientation parameters and the factor selection, loaded silently when
// their sections are valid, else through their dialogs.

namespace manvi {

struct Manvi;

void LoadOrientationParameters(Manvi& m);
void LoadFactorSelection(Manvi& m);

}  // namespace manvi
