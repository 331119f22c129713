// The element tool frame: attaching to an exchange, collecting element
// records by selection mode, writing a tag back, and the popup menus.
#include "FrameWork/Format/tools/element_tool.h"

#include <cstring>

#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/sgml_element_text.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/menu_static.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/win/menu.h"
#include "Platform/win/window.h"

namespace {

// Severe codes have both top bits set, so they are negative as an int, but not every negative code
// is severe: 0x80000000 is negative and below the limit. That is why callers test for result < 0
// separately.
bool is_severe(int result) { return static_cast<uint32_t>(result) >= 0xC0000000u; }
// The top four bits tell the kind of tag and the rest the element, so 0x10000073 is a start tag
// and 0x20000073 an end tag.
bool is_start_tag(uint32_t token) { return (token & 0xF0000000u) == 0x10000000u; }
bool is_end_tag(uint32_t token) { return (token & 0xF0000000u) == 0x20000000u; }

}  // namespace

element_tool::element_tool(const element_tool_kind_s& given) : kind(given) {}
element_tool::~element_tool() = default;

// Gives null for an index outside 0 to count - 1 or before the array exists. The pointer leads
// into the block itself, so do not keep it across an append, which may reallocate.
void* element_tool::record(int index) {
  if (index < 0 || index >= count || !records.is_allocated()) return nullptr;
  return static_cast<char*>(records.get_pointer()) + static_cast<size_t>(index) * kind.record_size;
}

// Asked only while a selected region is scanned, where the token is already known to be a start
// tag; this version therefore takes all of them. The element at the caret is not put to it.
bool element_tool::collects(uint32_t token) const { return is_start_tag(token); }

// ---- Attaching ----

int element_tool::setup_sgml_stuff(edit_data_exchange* given) {
  if (given == nullptr || given->document == nullptr) {
    mb::internal("element_tool::setup_sgml_stuff", 1, -1);
    return ERROR_CONDITION;
  }
  exchange = given;
  document = given->document;
  // A document without its DTD yet gets it first: read without one, a tag
  // loses the attributes the parser cannot name, and a rewrite drops them.
  dtd::set_edit_file_dtd(document, 0, 0);
  const int result = access.setup(document, -1, -1, -1, -1);
  if (result < 0) return result;
  // The exchange of this system carries no parameter text of its own: the
  // text of the menu function being run is the application record's.
  parameters.set_parameter_string(format::app()->c_function_params);
  return 0;
}

// ---- Collecting ----

int element_tool::grow_records() {
  if (!records.is_allocated()) return ERROR_CONDITION;
  mem_acd_s* block = records;
  // Grows early, while there is still room: with 10 entries allocated, a count of 7 passes and a
  // count of 8 reallocates.
  if (count + 2 < block->allocated) return 0;
  return records.realloc(0);
}

// Since the count is not reset, a second call appends to the records of the first.
int element_tool::create_element_array() {
  // 1. The array; the count is left as it is.
  if (!records.is_allocated()) {
    const int result = records.alloc(kind.record_size, kind.tag, kind.owner, 0);
    if (result < 0) return result;
  }
  if (exchange == nullptr) {
    mb::internal(kind.collect_name, 2, -1);
    return ERROR_CONDITION;
  }
  // 2.
  switch (exchange->select_mode) {
    case 0:
    case 4: return collect_at_caret();
    case 1:
      if (exchange->selection != nullptr) append_linear_region(&exchange->selection[0]);
      return 0;
    case 2: mb::ok(format::instance(), kind.select_mode_message); return ERROR_CANCEL;
    case 3:
      // Regions are taken in order and the first failure stops the loop, with the records already
      // appended left in place. No regions, or a null list, gives 0 with nothing collected.
      for (int i = 0; i < exchange->select_count && exchange->selection != nullptr; ++i)
        if (const int result = append_linear_region(&exchange->selection[i]); result < 0) return result;
      return 0;
    default: mb::internal(kind.collect_name, 1, -1); return ERROR_CONDITION;
  }
}

int element_tool::collect_at_caret() {
  sgml_parse& parse = access.parse;
  // A reference, not a copy: each parser call refills the element, and the loop below relies on
  // seeing the new token.
  const uint32_t& token = access.element.data.element;
  const int x = exchange->edit_column, y = exchange->edit_line;
  int result = parse.get_tag_at_position(x, y);
  if (is_severe(result)) return result;
  // No tag at the caret: the tag before it; then back over closing tags.
  if (result != 0) result = parse.previous_element(nullptr, 0, x, y);
  // Going back over end tags reaches the nearest start tag before the caret, which need not
  // enclose it. After a bold word in a paragraph, the walk meets the end of the bold element, then
  // its start, and takes that one.
  while (result >= 0 && is_end_tag(token)) {
    // The position is saved before the call because previous_element moves it; the old values are
    // both the starting point and the measure of whether anything moved.
    const int at_x = parse.item_start_x, at_y = parse.item_start_y;
    result = parse.previous_element(nullptr, 0, at_x, at_y);
    // A walk that does not move ends here.
    if (result >= 0 && parse.item_start_x == at_x && parse.item_start_y == at_y) result = ERROR_EOD;
  }
  if (is_severe(result)) return result;
  if (result < 0 || !is_start_tag(token)) {
    mb::ok(format::instance(), kind.no_element_message);
    return ERROR_CANCEL;
  }
  return append_element_record();
}

int element_tool::append_linear_region(const edx_select_s* range) {
  if (range == nullptr) return ERROR_PARAMETER;
  sgml_parse& parse = access.parse;
  // Confines the parser to the region, so next_element reports ERROR_EOD at its end rather than at
  // the end of the document.
  parse.set_data_range(range->start_column, range->start_line, range->end_column, range->end_line);
  for (;;) {
    const int result = parse.next_element();
    if (result == ERROR_EOD) return 0;
    if (is_severe(result)) return result;
    // Other negative results also end the scan, but as success with what was found so far. A 0
    // therefore does not promise a record; the caller has to look at the count.
    if (result < 0) return 0;
    if (parse.item_type != SPI_TYPE_TAG || !is_start_tag(access.element.data.element)) continue;
    if (!collects(access.element.data.element)) continue;
    if (const int appended = append_element_record(); appended < 0) return appended;
  }
}

int element_tool::append_element_record() {
  // 1.
  if (!records.is_allocated()) {
    const int result = records.alloc(kind.record_size, kind.tag, kind.owner, 0);
    if (result < 0) return result;
  }
  if (const int result = grow_records(); result < 0) return result;
  // Taken after grow_records, because a reallocation can move the block.
  mem_acd_s* block = records;
  // One entry beyond the new one must remain free: with a count of 4, at least 6 must be
  // allocated.
  if (count + 1 >= block->allocated) return ERROR_MEMORY;
  char* entry = static_cast<char*>(records.get_pointer()) + static_cast<size_t>(count) * kind.record_size;
  // Clearing the entry lets fill_record set only the fields it knows, the others being zero. It
  // also means that a record must be plain data.
  std::memset(entry, 0, static_cast<size_t>(kind.record_size));
  fill_record(entry);
  // 2. The first element loaded, every later one merged.
  if (properties != nullptr) {
    // The count still excludes this element, so 0 means the first. If loading or merging fails,
    // the count does not move and the next append reuses the entry.
    const int result = count == 0 ? properties->load_from_sgml_element(&access.element)
                                  : properties->merge_from_sgml_element(&access.element);
    if (result < 0) return result;
  }
  // 3.
  ++count;
  // The block keeps its own number of used entries, which has to follow the count.
  block->used = count;
  return 0;
}

// ---- Writing back ----

int element_tool::write_adjusted_tag(const char* text) {
  if (exchange == nullptr) {
    mb::internal("element_tool::write_adjusted_tag", 1, -1);
    return ERROR_CONDITION;
  }
  // 1. A value the element could not take in would be left out of the
  // tag text: the tag is not rewritten rather than lose it.
  if (text == nullptr) {
    sgml_data_s& data = access.element.data;
    sgml_data::init_pointers(&data);
    for (int i = 0; i < data.parameter_count; ++i) {
      const sgml_parameter_s& slot = data.parameters[i];
      // A deleted parameter is not going to be written, so its failed value does not hold up the
      // rewrite.
      if (slot.token != 0 && !(slot.flags & SGML_PARAM_DELETED) && (slot.flags & SGML_PARAM_VALUE_FAILED))
        return ERROR_SYNTAX;
    }
    // The text is built in a member, so the pointer taken from it is still valid when the segment
    // is written.
    const int written = sgml_text::element_to_room(access.element, &tag_text);
    if (written < 0) return written;
    text = tag_text.data();
  }
  // 2.
  const sgml_parse& parse = access.parse;
  md_segment_s& segment = exchange->segment;
  // The segment belongs to the exchange and is used again, so it is reset to keep values of an
  // earlier write out of this one.
  segment = md_segment_s{};
  segment.region = {parse.item_start_x, parse.item_start_y, parse.item_end_x, parse.item_end_y};
  segment.text = const_cast<char*>(text);
  // 3.
  const int result = exchange->write_segment();
  // Positive results are folded into 0, so callers see only 0 or a negative code.
  return result < 0 ? result : 0;
}

// ---- Popups ----

int element_tool::present_popup(const char* menu_name, const win::POINT* point) {
  return menu_static::present_popup_menu(format::instance(), menu_name, point, 0);
}

int element_tool::track_built_popup(const std::vector<popup_item_s>& items, const win::POINT* point,
                                    const char* operation) {
  auto* menus = static_cast<menu_support*>(format::app()->menu);
  if (menus == nullptr) {
    mb::internal(operation, 1, -1);
    return ERROR_CONDITION;
  }
  win::HMENU menu = win::CreatePopupMenu();
  if (menu == nullptr) {
    // Read at once, before the message box makes system calls that could replace the error code.
    const uint32_t error = win::GetLastError();
    mb::internal(operation, 2, static_cast<int>(error));
    // The system's error number is combined with the marker bits, so the caller can tell the
    // source and still get the number.
    return static_cast<int>(ERROR_WINDOWS_API | error);
  }
  for (const popup_item_s& item : items) menu_support::append_item(menu, item.id, item.text, 0);
  const int chosen = menus->track_popup_return_code(menu, point);
  // A popup menu attached to no window is not freed with one, so it is destroyed here whatever was
  // chosen; the choice is already held in a local.
  win::DestroyMenu(menu);
  return chosen;
}
