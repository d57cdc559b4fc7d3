#include "link/dialogs.h"

#include <cctype>

#include "platform/runtime.h"
#include "platform/screen.h"

namespace bridge_link {

void ClearSoftKeys(platform::Runtime& rt, SoftKeyClearing form) {
  auto& screen = rt.screen();
  if (form == SoftKeyClearing::HideRow) screen.ShowKeyLabels(false);
  for (int k = 1; k <= platform::KEY_COUNT; ++k) {
    screen.SetKeyLabel(k, form == SoftKeyClearing::HideRow ? "" : " ");
    rt.events().SetState(k, platform::KeyState::Disabled);
  }
}

std::string AskYesNo(platform::Runtime& rt, bool discard_typed_ahead) {
  if (discard_typed_ahead) {
    while (rt.events().Inkey()) {
    }
  }
  const platform::Key key = platform::WaitKey(rt);
  const bool yes = key.kind == platform::KeyKind::Char && std::toupper(key.code) == 'Y';
  const std::string answer = yes ? "Y" : "N";
  rt.screen().PrintLine(answer);
  return answer;
}

}  // namespace bridge_link
