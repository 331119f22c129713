// The tooltip's wrapping of texts with style tags and line breaks: each
// input byte picks a character of a small alphabet (letters, blanks, CR and
// the pieces of tags, well formed or not) and the text becomes the shown
// tooltip's message, wrapped, measured and painted. Wrapping may only turn
// blanks into line breaks or add line breaks: with both taken out the text
// is unchanged, and the message stays ended within its buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FrameWork/Dialog/controls/tooltip.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "Platform/user_interface.h"
#include "Platform/win/window.h"
#include "fuzz_require.h"

namespace {

constexpr char ALPHABET[] = "abcdefghWMiw.,  \r<>/BIUbiuX<b></b><I></U>";

std::u16string without_breaks(const std::u16string& text) {
  std::u16string out;
  for (char16_t c : text)
    if (c != u' ' && c != u'\r') out.push_back(c);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    dialog_module::register_window_classes();
    return tooltip::init(nullptr) == 0;
  }();
  require(ready);
  if (size > 3000) size = 3000;
  std::string text;
  text.reserve(size);
  for (size_t i = 0; i < size; ++i) text.push_back(ALPHABET[data[i] % (sizeof ALPHABET - 1)]);
  require(tooltip::set_message(text.c_str()) == 0);
  size_t length = 0;
  while (length < tooltip::MESSAGE_SIZE && tooltip::msg[length]) ++length;
  require(length < tooltip::MESSAGE_SIZE);
  const std::u16string wrapped(tooltip::msg, length);
  // Short enough that nothing is cut: the same text but for its breaks.
  if (text.size() < 1500) {
    const std::u16string given(text.begin(), text.end());
    require(without_breaks(wrapped) == without_breaks(given));
  }
  require(tooltip::get_width() > 0 && tooltip::get_height() > 0);
  return 0;
}
