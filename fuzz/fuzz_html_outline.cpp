// Hostile markup through the document outline (with every option, the word
// array and joined dates) and the link pass with tables of contents, cross
// references, titles and the index. Items and words must stay in order and
// inside the document; every step ends with a result code.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/structure/html_linking.h"
#include "FrameWork/SGML/structure/html_outline.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

bool is_result(int rc) { return rc >= 0 || (static_cast<uint32_t>(rc) & 0x80000000u); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 16 * 1024) return 0;
  platform::ui_set_quiet(true);
  // One byte steers both halves: bits 0 to 4 add outline options, bit 5 picks the scan, and bit 6
  // gives the link pass a next file.
  const uint8_t choice = data[0];
  const std::string html(reinterpret_cast<const char*>(data + 1), size - 1);
  {
    html_outline outline;
    static const char* const keywords[] = {"total", "net", "sales", ""};
    outline.set_keyword_list(keywords);
    if (outline.set_string(html.c_str()) < 0) return 0;
    // Three options are fixed and five follow the byte. With choice 37 (32 + 4 + 1) the options
    // come to 0x310003, bit 5 selects scan_pages, and 1 + 37 % 3 passes 2 as its first argument.
    const uint32_t options = 0x1 | 0x2 | 0x200000 | (choice & 1 ? 0x10000 : 0) | (choice & 2 ? 0x80000 : 0) |
                             (choice & 4 ? 0x100000 : 0) | (choice & 8 ? 0x400000 : 0) | (choice & 16 ? 0x1000000 : 0);
    const int rc = (choice & 32) ? outline.scan_pages(1 + choice % 3, options) : outline.scan_section(options);
    require(is_result(rc));
    require(is_result(outline.word_array_consolidate_dates()));
    for (size_t i = 0; i < outline.items.size(); ++i) {
      require(outline.get_outline_string(static_cast<int>(i)) != nullptr);
      // An item may hold -1 here, the only value that passes when the word array is empty. The
      // word loop below has no such exception: each word must name an existing item.
      require(outline.items[i].wx >= -1 && outline.items[i].wx < static_cast<int>(outline.words.size()));
    }
    for (size_t i = 0; i < outline.words.size(); ++i) {
      require(outline.words[i].item >= 0 && outline.words[i].item < static_cast<int>(outline.items.size()));
      require(outline.get_word_string(static_cast<int>(i)) != nullptr);
    }
  }
  // Declared before linking, which is handed its address, so it is destroyed after it.
  sgml_access access;
  if (access.set_string(html.c_str()) < 0) return 0;
  html_linking linking;
  linking.set_sgml_access(&access);
  xStringPool bookmarks;
  html_rel_ctrl_s request;
  request.file = "a.htm";
  request.next = (choice & 64) ? "b.htm" : nullptr;
  request.bookmarks = &bookmarks;
  require(is_result(linking.update_relative_links(&request)));
  int count = 0;
  html_linking::records(&bookmarks, &count);
  require(is_result(linking.create_index_index(&bookmarks)));
  if (count > 0 && html_linking::normalize_bookmark_array(&bookmarks) == 0) {
    xStringPool out;
    html_toc_build_s toc;
    toc.bookmarks = &bookmarks;
    toc.out = &out;
    require(is_result(linking.build_toc(&toc)));
    for (int i = 1; i < count && i < 8; ++i) {
      require(is_result(linking.update_cross_reference(&bookmarks, i, nullptr)));
      // The call works on the pool that the count came from, so the count is read again to keep i
      // below the current number of records. Whatever it says, i stops at 7.
      html_linking::records(&bookmarks, &count);
    }
  }
  return 0;
}
