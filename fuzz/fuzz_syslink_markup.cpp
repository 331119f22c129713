// Hostile window texts for the hypertext link control's markup: the reader
// ends in time linear in the text, the shown text holds no more than the
// text, every link lies inside the shown text in order, and ids and URLs
// stay within their limits. The bytes are read as UTF-16 units.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/win/controls.h"
#include "Platform/win/syslink_markup.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string markup;
  // Odd bytes stand alone as units below 0x100, so that ASCII markup is
  // easy for the fuzzer to reach; pairs after a 0xFF byte are whole units.
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0xFF && i + 2 < size) {
      markup += static_cast<char16_t>(data[i + 1] | data[i + 2] << 8);
      i += 2;
    } else {
      markup += static_cast<char16_t>(data[i]);
    }
  }
  std::u16string shown;
  std::vector<win::detail::syslink_anchor> links;
  win::detail::parse_syslink_markup(markup, &shown, &links);
  require(shown.size() <= markup.size());
  size_t previous_end = 0;
  for (const auto& link : links) {
    require(link.begin <= link.end && link.end <= shown.size());
    require(link.begin >= previous_end);
    previous_end = link.end;
    require(link.id.size() < static_cast<size_t>(win::MAX_LINKID_TEXT));
    require(link.url.size() < static_cast<size_t>(win::L_MAX_URL_LENGTH));
  }
  return 0;
}
