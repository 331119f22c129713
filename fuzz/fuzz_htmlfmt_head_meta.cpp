// The head's meta table and the keyword list over hostile text: the head
// mapped, its META entries loaded, each written as a tag and as a CSV line,
// the table written back; and the first META CONTENT (or the input itself)
// loaded as a keyword list, edited with the tools and joined again. No
// text may come back longer than its buffer, and the joined keywords stay
// under 4096 bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/head/meta_keywords.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/html/html_header.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static const bool quiet = [] {
    platform::ui_set_quiet(true);
    format::keep_app_record(support::app());
    support::app()->flags |= 0x100;  // no dialogs
    return true;
  }();
  (void)quiet;
  const uint8_t steps = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string content = text;
  {
    mapped_data document;
    uint64_t flags = MD_MAP_KEEP_TABS;
    if (document.map_string(text.c_str(), &flags, nullptr) == 0) {
      dtd::set_edit_file_dtd(&document, 0, 0);
      html_header map;
      if (map.set_mapped_data(&document) == 0 && map.load_meta_table() == 0) {
        std::vector<char> line(4096 + 16, '\x7f');
        for (size_t i = 0; i < map.meta_table.size(); ++i) {
          line[4096] = '\x7f';
          map.meta_entry_to_string(static_cast<int>(i), line.data(), 4096);
          require(line[4096] == '\x7f');
          require(std::memchr(line.data(), 0, 4096) != nullptr);
          map.meta_entry_to_csv_string(static_cast<int>(i), line.data(), 4096);
          require(line[4096] == '\x7f');
          require(std::memchr(line.data(), 0, 4096) != nullptr);
        }
        if (!map.meta_table.empty() && map.meta_table[0].content) content = map.meta_table[0].content;
        const int written = map.write_meta_table();
        (void)written;
      }
    }
  }
  meta_keyword_list list;
  list.load(content.c_str());
  for (const std::string& item : list.items) require(item.size() <= 256);
  meta_keyword_tools_s tools;
  for (int bit = 1; bit < 8; ++bit) {
    if (!(steps & (1 << bit))) continue;
    switch (bit) {
      case 1: list.change_case(tools); break;
      case 2: list.sort(tools); break;
      case 3: list.remove_duplicates(); break;
      case 4: list.select(static_cast<int>(steps) % (static_cast<int>(list.items.size()) + 1) - 1); break;
      case 5: list.move_up(); list.move_down(); break;
      case 6: list.add(list.items.empty() ? std::string("word") : list.items.front()); break;
      default: list.remove(); break;
    }
  }
  const std::string joined = list.join();
  require(joined.size() < 4096);
  require(list.size_bytes() >= joined.size() || list.size_bytes() + 4096 > joined.size());
  return 0;
}
