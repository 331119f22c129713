// Call-tip help files: any bytes as the file's text, then look-ups of the
// names the text holds and of the words before each '(' in it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FrameWork/TextEdit/hints/tv_call_tips.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  tv_call_tips tips;
  const int count = tips.load_text(text);
  if (count != tips.count()) __builtin_trap();
  for (int n = 0; n < count; ++n) {
    const tv_call_tip_s& entry = tips.at(n);
    if (entry.name.empty() || entry.name.size() > size_t(tv_call_tips::FIELD_SIZE)) __builtin_trap();
    if (n > 0 && tips.at(n - 1).name > entry.name) __builtin_trap();  // sorted
    const int found = tips.find(entry.name);
    if (found < 0 || tips.at(found).name != entry.name) __builtin_trap();
    (void)tips.tip_text(n);
  }
  for (size_t at = text.find('('); at != std::string::npos && at < 4096; at = text.find('(', at + 1))
    (void)tips.find(tv_call_tip_name(text, static_cast<int>(at)));
  return 0;
}
