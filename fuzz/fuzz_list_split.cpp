// Hostile list texts for the list-load splitter of the combo and list box
// functions: it must end, hand over only items that are neither empty nor
// end in a blank, never longer than its limits, and the form it chooses must
// follow the text's CR and comma.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Support/fn_windows/script_list_split.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.c_str();  // scripts hand over NUL-terminated texts
  sl_controls::list_form form = sl_controls::list_form_of(text.c_str());
  bool has_cr = text.find('\r') != std::string::npos;
  bool has_comma = text.find(',') != std::string::npos;
  require(form == (has_cr ? sl_controls::LIST_LINES : has_comma ? sl_controls::LIST_RECORD : sl_controls::LIST_WORDS));
  size_t total = 0;
  int count = sl_controls::split_list(text.c_str(), [&](const std::string& item) {
    require(!item.empty());
    require(std::strchr(" \t\n\r\f\b", item.back()) == nullptr);
    require(item.size() <= 1023);
    require(item.find('\0') == std::string::npos);
    if (form == sl_controls::LIST_WORDS) require(item.find_first_of(" \t\n\r\f\b") == std::string::npos);
    if (form == sl_controls::LIST_LINES) require(item.find_first_of("\r\n\f") == std::string::npos);
    total += item.size();
  });
  require(count >= 0);
  require(total <= text.size());
  return 0;
}
