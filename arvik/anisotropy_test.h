#pragma once
// The anisotropy test of the service screen: the spin measurement of whatever sits in the
// holder repeated a chosen number of times, with the means, deviations and a combined error.

namespace arvik {

class Shell;

// SERV F4 " Tani ".
void RunAnisotropyTest(Shell& shell);

}  // namespace arvik
