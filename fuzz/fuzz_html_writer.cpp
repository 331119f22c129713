// Drives the HTML writer with arbitrary calls and texts, as script objects
// may: paragraphs (styled, hanging, direct), inline styles and style names
// from outside text, markup, images, links, managed cells at any position
// and span, direct tables at any depth, page breaks. Whatever the order,
// calls return results (never crash), and closing what is pending leaves no
// P and no managed table open.
#include <cstdint>
#include <string>

#include "FrameWork/SGML/html/html_style.h"
#include "FrameWork/SGML/html/html_writer.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

namespace {

struct input {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint8_t byte() { return at < size ? data[at++] : 0; }
  int small(int limit) { return static_cast<int>(byte() % limit); }
  // A text of up to 255 bytes (NULs end it early).
  std::string text() {
    const size_t n = byte();
    std::string out;
    for (size_t i = 0; i < n && at < size; ++i) out.push_back(static_cast<char>(data[at++]));
    return std::string(out.c_str());
  }
  uint32_t word() {
    uint32_t w = 0;
    for (int i = 0; i < 4; ++i) w = (w << 8) | byte();
    return w;
  }
};

const char* const style_names[] = {"Color",          "Font-Size",     "Font-Weight",  "Text-Decoration",
                                   "Line-Height",    "Text-Align",    "Margin-Left",  "Padding-Top",
                                   "Border-Top-Style", "Border-Top-Width", "Background-Color", "Nonsense"};
const int dtd_codes[] = {4, 5, 48, 6, 0x106, 3};

void step(html_code& w, input& in) {
  switch (in.small(24)) {
    case 0: w.para_begin(); break;
    case 1: w.add_text(in.text().c_str(), in.word()); break;
    case 2: w.set_inline_style(in.text().c_str()); break;
    case 3: w.add_string_style(in.text().c_str(), in.small(2)); break;
    case 4: w.para_complete(); break;
    case 5: w.para_add_break(in.small(6)); break;
    case 6: {
      hc_hang_s hang{in.word(), in.word(), in.word(), in.word()};
      w.para_hang_begin(&hang);
      break;
    }
    case 7: w.image_write(in.text().c_str(), in.text().c_str(), in.word(), in.word(), in.word()); break;
    case 8: w.link_write(in.text().c_str(), in.text().c_str()); break;
    case 9: w.table_begin(in.small(8), in.small(8)); break;
    case 10: w.table_row_begin(); break;
    case 11: w.table_cell_begin(in.small(5) - 1, in.small(12) - 1, in.small(12) - 1); break;
    case 12: w.table_complete(); break;
    case 13: w.table_open(in.word(), in.small(3), in.word()); break;
    case 14: w.table_row_open(in.word(), in.text().c_str(), in.word(), in.word(), in.word(), in.word()); break;
    case 15: w.table_cell_write(in.text().c_str(), in.word(), in.small(4), in.small(2)); break;
    case 16: w.table_cell_open(in.word(), in.small(4), in.small(2)); break;
    case 17: w.table_close(); break;
    case 18: {
      std::string value = in.text();
      w.set_style_by_name(style_names[in.small(12)], value.data(), in.small(2) ? &w.block_style : &w.cell_style);
      break;
    }
    case 19: w.para_write(in.text().c_str(), in.word()); break;
    case 20: w.write_page_break_field(); break;
    case 21: w.div_open(in.word(), in.word(), in.word()); break;
    case 22: w.table_set_cell_style(&w.cell_style, in.small(12) - 1, in.small(12) - 1); break;
    default: {
      const std::u16string wide(u"wide \u00E9 \U0001F600 words");
      w.add_text(wide.c_str(), in.word());
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  input in{data, size};
  xStringPool pool;
  html_code w;
  w.set_silent_mode();
  require(w.default_html_setup(&pool) == 0);
  w.text_mode = in.small(2);
  w.add_dtd(dtd_codes[in.small(6)]);
  w.add_encoding_type(in.small(5));
  w.write_head(in.text().c_str(), in.text().c_str(), in.word());
  for (int i = 0; i < 64 && in.at < in.size; ++i) step(w, in);
  if (w.close_pending_items(1) == 0) {
    require(w.para_open_flag == 0);
    require(w.sheet == nullptr);
  }
  return 0;
}
