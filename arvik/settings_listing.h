#pragma once
// The settings listing of the service screen: PAFA.SAV and the program's settings file shown
// as text on the popup page.

namespace arvik {

class Shell;

// SERV F6 "  Lst  ". Returns with the work area cleared and the cursor where it was.
void ListSettingsFiles(Shell& shell);

}  // namespace arvik
