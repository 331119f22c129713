// Hostile declarations through the CSS property pages: the text read into
// an element, every page loaded from it and written back, and the element
// written out as text again; the result is bounded, and a second round trip
// of the result changes nothing further.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Format/css/peer/css_pages_round_trip.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_element.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static sgml_access* access = [] {
    auto* made = new sgml_access;
    made->set_dtd(48);
    return made;
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string once = css_pages_round_trip(*access, text);
  require(once.size() < 0x10000);
  const std::string twice = css_pages_round_trip(*access, once);
  const std::string thrice = css_pages_round_trip(*access, twice);
  require(thrice == twice);
  return 0;
}
