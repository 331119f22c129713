// The SDK defines text, made once from the compiled-in rows in the form the
// define table reads: the name, one blank, the text, CR LF.
#include "FrameWork/Support/script/script_sdk_defines.h"

#include <string>

namespace {

std::string make_text() {
  int count = 0;
  const sl_sdk_define_row_s* table = script_sdk_defines::rows(&count);
  std::string text;
  text.reserve(static_cast<size_t>(count) * 40);
  for (int at = 0; at < count; ++at) {
    if (table[at].text == nullptr) continue;
    text += table[at].name;
    text += ' ';
    text += table[at].text;
    text += "\r\n";
  }
  return text;
}

}  // namespace

const char* script_sdk_defines::text(int* size) {
  static const std::string resource = make_text();
  if (size != nullptr) *size = static_cast<int>(resource.size());
  return resource.c_str();
}
