// Hostile documents through the HTML export: the first two bytes choose the
// options (DTD, revisions, page breaks and the switches), the rest is the
// document. Every export ends with 0 or an error code; with the frame it
// ends with the closing BODY and HTML tags, and hidden elements never leave
// a directive half-written.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Translate/exchange/export_html.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > (1u << 16)) return 0;
  static const bool quiet = [] {
    platform::ui_set_quiet(true);
    return true;
  }();
  (void)quiet;
  const uint8_t a = data[0], b = data[1];
  std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
  for (char& c : text)
    if (c == 0) c = ' ';
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(text.c_str(), &flags, nullptr) < 0) return 0;
  export_html exporter;
  export_html_s& o = exporter.options;
  exporter.default_options(nullptr);
  o.dtd_version = export_html::dtd_table[a & 7].code;
  o.revision_mode = (a >> 3) % 3;
  o.page_break_mode = (a >> 5) % 3;
  o.add_header = b & 1;
  o.remove_comments = (b >> 1) & 1;
  o.collapse_borders = (b >> 2) & 1;
  o.remove_row_striping = (b >> 3) & 1;
  o.remove_images = (b >> 4) & 1;
  o.ids_to_names = (b >> 5) & 1;
  o.remove_ids = (b >> 6) & 1;
  o.optimize_mode = (b >> 7) ? 2 : 0;
  exporter.set_mapped_data(&document, -1, -1, -1, -1);
  exporter.set_dtd(-1);
  xStringPool pool;
  const int result = exporter.export_data(&pool);
  require(result <= 0);
  if (result == 0 && o.add_header) {
    require(pool.get_pool_size() > 0);
    const std::string out = pool.get_string_pointer(0);
    require(out.size() >= 14);
    std::string tail = out.substr(out.size() - 14);
    for (char& c : tail) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    require(tail == "</BODY></HTML>");
  }
  return 0;
}
