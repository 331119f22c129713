// Hostile pages through the web session's page model: the page is read,
// must give its text back unchanged, and its first elements are filled,
// checked and clicked and its forms submitted; the changed page must read
// again, and nothing may crash or hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FrameWork/Objects/AFXViewer/ie_page.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  ie_page page;
  if (page.load("http://h/a/b.html", text, size > 0 && (data[0] & 1)) < 0) return 0;
  require(page.text() == text);
  ie_page::request request;
  for (int e = 0; e < 12; ++e) {
    page.set_value(e, "v \"&<");
    page.set_checked(e, e & 1);
    page.click(e, &request);
  }
  for (int f = 0; f < 3; ++f) page.submit(f, -1, &request);
  ie_page again;
  require(again.load(page.url(), page.text(), false) >= 0);
  return 0;
}
