#pragma once
// MANVI's SERV screen: the shared service screen without the anisotropy test, with MANVI's
// texts; without a bridge the functions that talk to it are refused.

namespace manvi {

struct Manvi;

[[noreturn]] void ServiceMenu(Manvi& m);
[[noreturn]] void RecoverService(Manvi& m);

}  // namespace manvi
