// The reference scan against the tokenizer's walk over hostile markup: with
// and without a bound element, every comment mode, text-only mode, item
// buffers and caps from a few bytes up and a range taken from the input,
// the scan must give every character item the walk gives, with its text and
// positions, in order, and end with the same answer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/SGML/core/sgml_reference_scan.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "fuzz/fuzz_require.h"

namespace {

struct srs_fuzz_item {
  std::string text;
  int sx, sy, ex, ey;
  bool operator==(const srs_fuzz_item&) const = default;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  static dtd* html4 = [] {
    dtd* d = new dtd;
    d->default_html(4, nullptr);
    return d;
  }();
  const int options = data[0];
  static const int sizes[] = {3, 4, 6, 9, 17, 40, 4096};
  const int buffer_size = sizes[data[1] % 7];
  const int cap = (data[2] & 0x80) ? 5 + (data[2] & 0x3F) : 0xFFFFF;
  const int x1 = data[3] % 16, y1 = (data[3] >> 4) % 4, x2 = data[4] % 64, y2 = data[5] % 16;
  const std::string text(reinterpret_cast<const char*>(data + 6), size - 6);
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(text.c_str(), &flags, nullptr) < 0) return 0;

  sgml_element element;
  element.set_dtd(html4);
  element.enable_error_reporting();
  auto prepared = [&](sgml_parse* parser) {
    if (options & 0x10) parser->set_sgml_element_class(&element);
    parser->set_comment_mode(options & 3);
    parser->set_text_only((options >> 2) & 1);
    parser->set_item_buffer_size(cap);
    if (options & 0x20) parser->set_read_in_place(1);
    return parser->set_mapped_data(&document);
  };
  std::vector<char> buffer(static_cast<size_t>(buffer_size));

  sgml_parse walker;
  if (prepared(&walker) < 0) return 0;
  std::vector<srs_fuzz_item> walked;
  int walk_rc = walker.set_data_range(x1, y1, x2, y2);
  if (walk_rc == 0) {
    for (size_t items = 0;; ++items) {
      require(items <= text.size() + 4);
      walk_rc = walker.next_item(buffer.data(), buffer_size);
      if (walk_rc != 0) break;
      if (walker.item_type == SPI_TYPE_CHAR)
        walked.push_back({std::string(buffer.data(), static_cast<size_t>(walker.item_length)), walker.item_start_x,
                          walker.item_start_y, walker.item_end_x, walker.item_end_y});
    }
  }

  sgml_parse scanner;
  require(prepared(&scanner) >= 0);
  std::vector<srs_fuzz_item> scanned;
  const int scan_rc = sgml_scan_references(&scanner, buffer.data(), buffer_size, x1, y1, x2, y2,
                                           [&](const sgml_reference_s& item) {
                                             scanned.push_back({std::string(item.text, static_cast<size_t>(item.length)),
                                                                item.start_x, item.start_y, item.end_x, item.end_y});
                                             return 0;
                                           });
  require(scan_rc == walk_rc);
  require(scanned == walked);
  return 0;
}
