#pragma once
// Offering and withdrawing single function keys on MANVI's screens.

#include <functional>
#include <string_view>

namespace arvik {
class Shell;
}

namespace manvi {

// Binds `key` (1-10) to `handler`, enables it and shows `label`.
void OfferKey(arvik::Shell& shell, int key, std::string_view label, std::function<void()> handler);
// Disables `key` and blanks its label.
void WithdrawKey(arvik::Shell& shell, int key);

}  // namespace manvi
