#pragma once
// The whole run of MANVI: start-up (without a port when no bridge is connected), the greeting,
// the first MAIN entry and the screens.

namespace manvi {

struct Manvi;

// MANVI's screens, recoveries and link hooks, into the shell's tables.
void RegisterManviScreens(Manvi& m);
// Ends only by ProgramEnd.
[[noreturn]] void RunManvi(Manvi& m);

}  // namespace manvi
