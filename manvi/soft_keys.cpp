/*
 * Switches single function keys on and off, keeping state and label together.
 */
#include "manvi/soft_keys.h"

#include "arvik/shell.h"
#include "platform/runtime.h"

namespace manvi {

void OfferKey(arvik::Shell& shell, int key, std::string_view label, std::function<void()> handler) {
  // Bound before it is enabled, so a live key never lacks its new handler.
  shell.rt.events().Bind(key, std::move(handler));
  shell.rt.events().SetState(key, platform::KeyState::Enabled);
  shell.screen.SetKeyLabel(key, label);
}

void WithdrawKey(arvik::Shell& shell, int key) {
  shell.rt.events().SetState(key, platform::KeyState::Disabled);
  shell.screen.SetKeyLabel(key, " ");
}

}  // namespace manvi
