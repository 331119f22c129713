// Hostile markup through the tokenizer: with every comment mode, text-only
// and XHTML-strict mode, with and without a bound element and with item
// buffers from 3 bytes up, the walk must end, every item must start where
// the last one ended (the end of a line that runs on into the next without
// a line end being the start of the next), and the items joined must give
// the document back byte for byte (each line end as one CR, none around a
// form feed line); only comments, CDATA sections and containers that
// overflow their buffer may be cut.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/result_codes.h"
#include "fuzz/fuzz_require.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

// The document's text as the tokenizer reads it: a CR after each line but
// a cut one, and none before or after a form feed line (the document saves
// none there either). `joined` marks the lines that run on into the next
// without a line end, `lengths` holds each line's length.
std::string as_read(mapped_data* document, std::vector<int>* lengths, std::vector<bool>* joined) {
  std::string out;
  static std::vector<char> line(1 << 20);
  const int lines = document->get_total_lines();
  bool feed = false;
  for (int y = 0; y < lines; ++y) {
    int length = 0;
    require(document->read_line(y, line.data(), &length) >= 0);
    const bool this_feed = length > 0 && line[0] == '\f';
    if (y > 0) {
      const bool runs_on = feed || this_feed || document->is_overflow_flag_set(y - 1) > 0;
      joined->push_back(runs_on);
      if (!runs_on) out += '\r';
    }
    out.append(line.data(), static_cast<size_t>(length));
    lengths->push_back(length);
    feed = this_feed;
  }
  joined->push_back(false);
  return out;
}

// The end of a line that runs on into the next is the same place as the
// start of the next: either may be given.
bool same_place(int x, int y, int at_x, int at_y, const std::vector<int>& lengths, const std::vector<bool>& joined) {
  if (x == at_x && y == at_y) return true;
  const auto runs_on = [&](int line) {
    return line >= 0 && static_cast<size_t>(line) < joined.size() && joined[static_cast<size_t>(line)];
  };
  if (at_x == 0 && at_y == y + 1 && runs_on(y) && x == lengths[static_cast<size_t>(y)]) return true;
  return x == 0 && y == at_y + 1 && runs_on(at_y) && at_x == lengths[static_cast<size_t>(at_y)];
}

dtd* html_dtd(uint32_t kind) {
  dtd* d = new dtd;
  d->default_html(kind, nullptr);
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static dtd* html4 = html_dtd(4);
  static dtd* html5 = html_dtd(48);
  const int options = data[0];
  static const int sizes[] = {3, 4, 5, 8, 17, 64, 4096};
  const int buffer_size = sizes[data[1] % 7];
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

  sgml_element element;
  element.set_dtd((options & 0x40) ? html5 : html4);
  element.enable_error_reporting();
  sgml_parse parser;
  if (options & 0x10) parser.set_sgml_element_class(&element);
  parser.set_comment_mode(options & 3);
  parser.set_text_only((options >> 2) & 1);
  if (options & 0x20) parser.set_xhtml_strict();
  if (parser.set_string(text.c_str()) < 0) return 0;
  std::vector<int> lengths;
  std::vector<bool> joined_lines;
  const std::string expected = as_read(parser.get_mapped_data(), &lengths, &joined_lines);

  std::vector<char> buffer(static_cast<size_t>(buffer_size));
  std::string joined;
  int x = 0, y = 0;
  bool cut = false;
  for (size_t items = 0;; ++items) {
    require(items <= expected.size() + 1);  // every item holds a character
    const int rc = parser.next_item(buffer.data(), buffer_size);
    if (rc == ERROR_EOD) break;
    require(rc == 0);
    require(same_place(parser.item_start_x, parser.item_start_y, x, y, lengths, joined_lines));
    require(parser.item_length > 0 && parser.item_length <= buffer_size - 2);
    const std::string item(buffer.data(), static_cast<size_t>(parser.item_length));
    // White space after "<" stays in the item, before the "!", "?" or "%".
    size_t mark = 1;
    while (mark < item.size() && std::strchr(" \t\r\n\f\b", item[mark]) != nullptr) ++mark;
    if ((parser.item_result & SPI_RC_OVERFLOW) && parser.item_type == SPI_TYPE_TAG && mark < item.size() &&
        (item[mark] == '!' || item[mark] == '?' || item[mark] == '%'))
      cut = true;
    joined += item;
    x = parser.item_end_x;
    y = parser.item_end_y;
  }
  require(cut || joined == expected);
  return 0;
}
