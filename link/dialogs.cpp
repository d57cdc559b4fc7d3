/*
 * Three independent console helpers that keep no state of their own: one disables and blanks the
 * function keys, one turns a single key press into "Y" or "N", and one builds an error text
 * without printing it.
 */
#include "link/dialogs.h"

#include <cctype>
#include <filesystem>
#include <system_error>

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
    // Each Inkey call takes one key, so the loop ends once none is left and the answer comes from
    // a key pressed after it.
    while (rt.events().Inkey()) {
    }
  }
  const platform::Key key = platform::WaitKey(rt);
  const bool yes = key.kind == platform::KeyKind::Char && std::toupper(key.code) == 'Y';
  const std::string answer = yes ? "Y" : "N";
  rt.screen().PrintLine(answer);
  return answer;
}

std::string MissingFileNote(std::string_view file_name, std::string_view program_name,
                            std::string_view lab_files) {
  // With an error_code a failed directory lookup does not throw; the note then names "." as the
  // place searched.
  std::error_code ec;
  const std::string dir = std::filesystem::current_path(ec).string();
  return std::string(file_name) + " not found in " + (ec ? "." : dir) + " (" +
         std::string(program_name) + " runs in a laboratory directory holding " +
         std::string(lab_files) + ")";
}

}  // namespace bridge_link
