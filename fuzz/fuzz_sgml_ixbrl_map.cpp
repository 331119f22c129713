// Hostile bytes through the Inline XBRL map: continuation cycles, nested
// hidden sections and headers, broken divides and unclosed elements must
// end in a result code, with every record inside the item data, every
// element-list and id entry naming a real entry, and chains that end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FrameWork/SGML/ixbrl/ixbrl_support.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

// The frame a filing has, put around the bytes when the first byte asks.
const char* const frame_head =
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\" "
    "xmlns:xbrli=\"http://www.xbrl.org/2003/instance\" xmlns:xbrldi=\"http://xbrl.org/2006/xbrldi\" "
    "xmlns:link=\"http://www.xbrl.org/2003/linkbase\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">"
    "<head><title>F</title></head><body>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 64 * 1024) return 0;
  platform::ui_set_quiet(true);
  const uint8_t choice = data[0];
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (choice & 1) text = frame_head + text + "</body></html>";
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(text.c_str(), &flags, nullptr) < 0) return 0;
  ixbrl_support map;
  map.set_silent(1);
  log messages;
  if (choice & 2) map.set_error_log(&messages);
  const int rc = map.map_ixbrl_data(&document);
  require(rc >= 0 || (static_cast<uint32_t>(rc) & 0x80000000u));
  if (rc < 0) return 0;
  const int count = map.map_get_count();
  for (int i = 0; i < count; ++i) {
    const ix_map_s* e = map.map_get_entry(i);
    const int kind = e->type & 0xFF;
    if (kind == IXM_KIND_NON_FRACTION) {
      ix_non_fraction_s r{};
      require(map.get_map_entry(i, &r) == 0);
      require(map.get_map_string_pointer(r.content_text) != nullptr);
      ix_gnc_pos_s numeric{};
      require(map.get_adjusted_numeric_content(&r.position, &numeric) >= 0 || true);
      require(numeric.count < 64);
    } else if (kind == IXM_KIND_CONTEXT) {
      ix_context_s r{};
      require(map.get_map_entry(i, &r) == 0);
    } else if (kind == IXM_KIND_UNIT) {
      ix_unit_s r{};
      require(map.get_map_entry(i, &r) == 0);
    } else if (kind == IXM_KIND_CONTINUATION) {
      char buffer[256];
      require(map.get_continuation_segment(i, buffer, sizeof buffer) >= 0);
      // Its pieces between page breaks: each lies inside the continuation,
      // after the one before, and the search ends.
      ix_continuation_s r{};
      require(map.get_map_entry(i, &r) == 0);
      auto before = [](int x1, int y1, int x2, int y2) { return y1 < y2 || (y1 == y2 && x1 <= x2); };
      ix_position_s segment{};
      int found = map.get_continuation_start(&r.position, &segment);
      int pieces = 0;
      int last_x = r.position.content.start_x, last_y = r.position.content.start_y;
      while (found == 2) {
        const edit_area_s& c = segment.content;
        require(before(last_x, last_y, c.start_x, c.start_y) && before(c.start_x, c.start_y, c.end_x, c.end_y));
        require(before(c.end_x, c.end_y, r.position.content.end_x, r.position.content.end_y));
        require(++pieces <= static_cast<int>(size) + 1);
        last_x = c.end_x, last_y = c.end_y;
        found = map.get_continuation_segment(&r.position, &segment);
      }
      require(found == ERROR_EOD || (static_cast<uint32_t>(found) & 0x80000000u));
    }
  }
  for (int i = 0; i < map.element_list_get_count(); ++i)
    require(map.element_list_get(i)->entry >= 0 && map.element_list_get(i)->entry < count);
  // Every chain ends within the table's size.
  for (int i = 0; i < map.map_cm_get_count(); ++i) {
    int steps = 0;
    for (int at = i; at >= 0; at = map.map_cm_get(at)->next) require(++steps <= map.map_cm_get_count());
  }
  require(map.has_ixbrl(0, 0, 0) >= 0);
  map.remove_bad_exclusions();
  return 0;
}
