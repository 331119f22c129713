// The division tool's commands: wrapping the blocks of a linear selection
// in a new DIV, editing the divisions at the caret or in a selection, and
// removing one enclosing division with or without its content.
#include "FrameWork/Format/division/division.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "FrameWork/Format/block/block_tokens.h"
#include "FrameWork/Format/division/division_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_element_text.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/dialog.h"

namespace dv = division_tokens;

namespace {

const element_tool_kind_s division_kind = {"DAM", "Division", static_cast<int>(sizeof(div_stack_entry_s)),
                                           "division::append_linear_region", dv::MESSAGE_NO_DIVISIONS_AROUND,
                                           dv::MESSAGE_SELECT_OR_CARET};

// Where a search back from a selection stops looking for a DIV start tag.
constexpr uint32_t division_look_back_stops[] = {
    dv::closing(dv::P), dv::closing(dv::H1), dv::closing(dv::H2), dv::closing(dv::H3), dv::closing(dv::H4),
    dv::closing(dv::H5), dv::closing(dv::H6), dv::closing(dv::DIV), dv::closing(dv::CENTER), dv::closing(dv::LI),
    dv::closing(dv::DT), dv::closing(dv::DD), dv::closing(dv::ADDRESS), dv::closing(dv::BLOCKQUOTE),
    dv::closing(dv::CAPTION), dv::BODY, dv::HEAD, dv::HTML, dv::TITLE, dv::STYLE, dv::META, dv::TABLE, dv::TR, dv::TD,
    dv::TH, dv::TBODY, dv::TFOOT, dv::THEAD, dv::closing(dv::HEAD), dv::closing(dv::HTML), dv::closing(dv::TITLE),
    dv::closing(dv::STYLE), dv::closing(dv::LINK), dv::closing(dv::TABLE), dv::closing(dv::TR), dv::closing(dv::TD),
    dv::closing(dv::TH), dv::closing(dv::TBODY), dv::closing(dv::TFOOT), dv::closing(dv::THEAD), 0};

constexpr uint32_t division_start_tag[] = {dv::DIV, 0};

// A selection as the parser can take it: start first, nothing before the
// document's start.
edx_select_s ordered_range(const edx_select_s& given) {
  edx_select_s range = given;
  if (edit_data_exchange::is_point_before(range.end_column, range.end_line, range.start_column, range.start_line)) {
    std::swap(range.start_column, range.end_column);
    std::swap(range.start_line, range.end_line);
  }
  if (range.start_line < 0) range.start_line = range.start_column = 0;
  if (range.start_column < 0) range.start_column = 0;
  if (range.end_line < 0) range.end_line = range.end_column = 0;
  if (range.end_column < 0) range.end_column = 0;
  return range;
}

void copy_cut(char* out, size_t size, const char* text) {
  std::snprintf(out, size, "%s", text);
}

// An empty segment at a point, given `text`.
int insert_text_at(edit_data_exchange* exchange, int x, int y, const char* text) {
  md_segment_s& segment = exchange->segment;
  segment = md_segment_s{};
  segment.region = edit_area_s{x, y, x, y};
  segment.text = const_cast<char*>(text);
  return exchange->write_segment();
}
int delete_area(edit_data_exchange* exchange, const edit_area_s& area) {
  md_segment_s& segment = exchange->segment;
  segment = md_segment_s{};
  segment.region = area;
  segment.text = const_cast<char*>("");
  return exchange->write_segment();
}

// The attributes and properties the tag could not take, left out of the
// rewritten tag (the user was told they go).
void drop_erroneous_values(sgml_element& element) {
  sgml_data_s& data = element.data;
  sgml_data::init_pointers(&data);
  for (int i = 0; i < data.parameter_count; ++i) {
    sgml_parameter_s& slot = data.parameters[i];
    if ((slot.flags & SGML_PARAM_ERROR_BITS) != 0)
      slot.flags |= SGML_PARAM_DELETED;
  }
}

}  // namespace

division::division() : element_tool(division_kind) {}

division::~division() = default;

// ---- Blocks at a point ----

int division::insert_load_block_array(const cfs_stack_s* entries, int depth, div_block_s* blocks) {
  *blocks = div_block_s{};
  int used = 0;
  for (int i = depth - 1; i >= 0; --i) {
    const cfs_stack_s& entry = entries[i];
    if ((entry.e_type & (0x20000u | 0x40000u)) == 0) continue;
    if (used == div_block_s::LIMIT) return ERROR_OVERFLOW;
    blocks->entries[used++] = div_block_entry_s{entry.s_x, entry.s_y, entry.e_x, entry.e_y, entry.element_token};
  }
  return 0;
}

int division::blocks_at(int x, int y, div_block_s* blocks) {
  *blocks = div_block_s{};
  html_file_scan scanner;
  scanner.set_control_flags(HFS_SILENT);
  if (const int bound = scanner.set_mapped_data(document); bound < 0) return bound;
  scanner.set_end_point(x, y);
  const int scanned = scanner.scan_section();
  if (dv::severe(scanned)) return scanned;
  const int depth = scanner.stack_get_position(0);
  if (depth <= 0) return 0;
  std::vector<cfs_stack_s> entries;
  entries.reserve(static_cast<size_t>(depth));
  for (int i = 0; i < depth; ++i)
    if (const cfs_stack_s* entry = scanner.stack_entry(i)) entries.push_back(*entry);
  // More blocks than the list holds: the innermost are enough.
  const int loaded = insert_load_block_array(entries.data(), static_cast<int>(entries.size()), blocks);
  return loaded == ERROR_OVERFLOW ? 0 : loaded;
}

// ---- insert ----

int division::insert(edit_data_exchange* given) {
  // 1.
  if (given == nullptr || given->select_mode != 1 || given->select_count < 1 || given->selection == nullptr) {
    mb::ok(format::instance(), dv::MESSAGE_SELECT_LINEAR);
    return ERROR_CANCEL;
  }
  if (const int attached = setup_sgml_stuff(given); attached < 0) return attached;
  // A range given end first is taken start first.
  const edx_select_s range = ordered_range(exchange->selection[0]);
  // 2.
  div_block_s starts{}, ends{};
  if (const int r = blocks_at(range.start_column, range.start_line, &starts); r < 0) return r;
  if (const int r = blocks_at(range.end_column, range.end_line, &ends); r < 0) return r;
  if (starts.entries[0].token == 0 || ends.entries[0].token == 0) {
    mb::ok(format::instance(), dv::MESSAGE_NOT_IN_BLOCKS);
    return ERROR_CANCEL;
  }
  // 3.
  const div_block_entry_s& first = starts.entries[0];
  const div_block_entry_s& last = ends.entries[0];
  sgml_parse& parse = access.parse;
  parse.set_data_range(0, 0, -1, -1);
  edit_area_s inner{};
  const int closing = parse.find_closing_element(last.start_x, last.start_y, last.token, nullptr, &inner);
  if (dv::severe(closing)) return closing;
  if (closing < 0) {
    mb::ok(format::instance(), dv::MESSAGE_NO_CLOSING_BLOCK);
    return ERROR_CANCEL;
  }
  const edit_area_s close_tag{parse.item_start_x, parse.item_start_y, parse.item_end_x, parse.item_end_y};
  // 4.
  const div_block_entry_s& start_parent = starts.entries[1];
  const div_block_entry_s& end_parent = ends.entries[1];
  if (start_parent.token != end_parent.token || start_parent.start_x != end_parent.start_x ||
      start_parent.start_y != end_parent.start_y) {
    mb::ok(format::instance(), dv::MESSAGE_DIFFERENT_LEVELS);
    return ERROR_CANCEL;
  }
  // The first block must start before the last one closes, or the second
  // write would land where the first moved the text.
  if (!edit_data_exchange::is_point_before(first.start_x, first.start_y, close_tag.end_x, close_tag.end_y)) {
    mb::ok(format::instance(), dv::MESSAGE_DIFFERENT_LEVELS);
    return ERROR_CANCEL;
  }
  // 5.
  div = std::make_unique<html_div>();
  element_tool::properties = div.get();
  if (const int chosen = div_dialog(div.get(), 1, "Insert Division"); chosen < 0) return chosen;
  // 7. (built before anything is written)
  access.element.clear_element(dv::DIV, 0);
  div->merge_to_sgml_element(&access.element);
  std::vector<char> room;
  if (const int w = sgml_text::element_to_room(access.element, &room); w < 0) return w;
  const bool leading = first.start_x != 0;
  std::string start_text = leading ? "\r\r" : "";
  start_text += room.data();
  start_text += "\r\r";
  std::string end_text = "\r\r";
  if (const int r = dv::append_closing_tag(access, dv::DIV, &end_text); r < 0) return r;
  // 6.
  if (const int opened = exchange->transaction_open(0); opened < 0) return opened;
  if (const int w = insert_text_at(exchange, close_tag.end_x, close_tag.end_y, end_text.c_str()); w < 0) return w;
  if (const int w = insert_text_at(exchange, first.start_x, first.start_y, start_text.c_str()); w < 0) return w;
  // 8.
  exchange->transaction_close();
  const int lines = leading ? 4 : 2;
  auto moved = [&](int x, int y, int* out_x, int* out_y) {
    *out_x = leading && y == first.start_y ? x - first.start_x : x;
    *out_y = y + lines;
  };
  int sx = 0, sy = 0, ex = 0, ey = 0;
  moved(first.end_x, first.end_y, &sx, &sy);
  moved(close_tag.start_x, close_tag.start_y, &ex, &ey);
  exchange->set_select(sx, sy, ex, ey, 1, 0);
  exchange->set_caret_position(ex, ey);
  exchange->update_window(0);
  return 0;
}

// ---- The divisions around a point ----

int division::get_div_stack(int x, int y) {
  stack.clear();
  html_file_scan scanner;
  scanner.set_control_flags(HFS_SILENT);
  if (const int bound = scanner.set_mapped_data(document); bound < 0) return bound;
  scanner.set_end_point(x, y);
  const int scanned = scanner.scan_section();
  if (dv::severe(scanned)) return scanned;
  const int depth = scanner.stack_get_position(0);
  std::vector<cfs_stack_s> divisions;
  for (int i = 0; i < depth; ++i) {
    const cfs_stack_s* entry = scanner.stack_entry(i);
    if (entry != nullptr && entry->element_token == dv::DIV) divisions.push_back(*entry);
  }
  std::vector<char> text(4096, 0);
  for (const cfs_stack_s& entry : divisions) {
    div_stack_entry_s record{};
    record.start_x = entry.s_x;
    record.start_y = entry.s_y;
    record.end_x = entry.e_x;
    record.end_y = entry.e_y;
    text[0] = 0;
    const int read = access.parse.get_tag_at_position(entry.s_x, entry.s_y, text.data(), static_cast<int>(text.size()));
    if (dv::severe(read)) return read;
    if (read < 0) {
      mb::internal("division::get_div_stack", 1, -1);
      return ERROR_CONDITION;
    }
    char value[4096] = "";
    if (access.element.get_parameter(dv::A_ID, value, sizeof value) >= 0) copy_cut(record.id, sizeof record.id, value);
    access.element.normalize_to_css(0);
    value[0] = 0;
    if (access.element.get_parameter(dv::P_BACKGROUND_COLOR, value, sizeof value) >= 0)
      copy_cut(record.color, sizeof record.color, value);
    copy_cut(record.tag, sizeof record.tag, text.data());
    stack.push_back(record);
  }
  return 0;
}

int division::get_stack_query(int* delete_content) {
  // Without a dialog the parameter text names the division by its place
  // from 1 (outermost) and says whether the content goes too.
  int level = 0;
  const bool given = parameters.get_parameter("Level", &level) >= 0 && level >= 1 &&
                     level <= static_cast<int>(stack.size());
  if (parameters.is_no_query() || (parameters.has_parameters() != 0 && !parameters.is_query())) {
    if (!given && stack.size() != 1) return ERROR_CANCEL;
    if (delete_content != nullptr) {
      int flag = 0;
      *delete_content = parameters.get_parameter_as_boolean("DeleteContent", &flag) >= 0 && flag != 0 ? 1 : 0;
    }
    return given ? level - 1 : 0;
  }
  auto* page = new div_stack_page(exchange, stack, this, delete_content != nullptr);
  dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = dialog::MODAL;
  sheet.pages[0] = page;
  copy_cut(sheet.caption, sizeof sheet.caption, delete_content != nullptr ? "Remove Division" : "Select Division");
  const int opened = sheet.open();
  if (opened < 0) return opened;
  if (delete_content != nullptr) *delete_content = page->delete_content;
  return page->chosen;
}

int division::find_closing_div(edit_area_s* area) {
  sgml_parse& parse = access.parse;
  parse.set_data_range(area->start_x, area->start_y, -1, -1);
  int depth = 0;
  for (;;) {
    const int r = parse.next_element();
    if (r < 0) return dv::severe(r) ? r : ERROR_SYNTAX;
    const uint32_t token = access.element.data.element;
    if (token == dv::DIV) {
      ++depth;
    } else if (token == dv::closing(dv::DIV)) {
      if (depth == 0) return ERROR_SYNTAX;
      if (depth == 1) {
        *area = edit_area_s{parse.item_start_x, parse.item_start_y, parse.item_end_x, parse.item_end_y};
        return 0;
      }
      --depth;
    }
  }
}

// ---- properties ----

int division::append_linear_region(const edx_select_s* range) {
  sgml_parse& parse = access.parse;
  parse.set_data_range(range);
  int with_errors = 0;
  for (;;) {
    const int r = parse.next_element();
    if (r == ERROR_EOD) break;
    if (r < 0) return r;
    if (access.element.data.element != dv::DIV) continue;
    if (access.element.get_error_count() > 0) ++with_errors;
    access.element.normalize_to_css(0);
    if (regions.empty())
      div->load_from_sgml_element(&access.element);
    else
      div->merge_from_sgml_element(&access.element);
    div_stack_entry_s record{};
    record.start_x = parse.item_start_x;
    record.start_y = parse.item_start_y;
    record.end_x = parse.item_end_x;
    record.end_y = parse.item_end_y;
    regions.push_back(record);
  }
  return with_errors;
}

int division::properties(edit_data_exchange* given) {
  if (const int attached = setup_sgml_stuff(given); attached < 0) return attached;
  // 1.
  access.element.enable_error_reporting();
  div = std::make_unique<html_div>();
  element_tool::properties = div.get();
  regions.clear();
  sgml_parse& parse = access.parse;
  int with_errors = 0;
  if (exchange->select_mode == 1 && exchange->select_count >= 1 && exchange->selection != nullptr) {
    // 2.
    edx_select_s range = ordered_range(exchange->selection[0]);
    parse.set_data_range(0, 0, -1, -1);
    const int back = parse.look_back_for_element(nullptr, 0, range.start_column, range.start_line,
                                                 division_start_tag, division_look_back_stops, 100);
    if (dv::severe(back)) return back;
    if (back >= 0 && (back & 0x10000) != 0) {
      range.start_column = parse.item_start_x;
      range.start_line = parse.item_start_y;
    }
    const int errors = append_linear_region(&range);
    if (errors < 0) return errors;
    with_errors = errors;
    if (regions.empty()) {
      mb::ok(format::instance(), dv::MESSAGE_NO_DIVISIONS_SELECTED);
      return ERROR_CONDITION;
    }
  } else if (exchange->select_mode == 0) {
    // 3.
    const int x = exchange->caret_column, y = exchange->caret_line;
    parse.set_data_range(0, 0, -1, -1);
    const int at = parse.get_tag_at_position(x, y);
    if (dv::severe(at)) return at;
    div_stack_entry_s chosen{};
    if (at >= 0 && access.element.data.element == dv::DIV) {
      chosen.start_x = parse.item_start_x;
      chosen.start_y = parse.item_start_y;
      chosen.end_x = parse.item_end_x;
      chosen.end_y = parse.item_end_y;
    } else {
      if (const int r = get_div_stack(x, y); r < 0) return r;
      if (stack.empty()) {
        mb::ok(format::instance(), dv::MESSAGE_NO_DIVISIONS_AROUND);
        return ERROR_CONDITION;
      }
      int index = 0;
      if (stack.size() > 1) {
        index = get_stack_query(nullptr);
        if (index < 0) return index;
      }
      chosen = stack[static_cast<size_t>(index)];
    }
    parse.set_data_range(0, 0, -1, -1);
    const int read = parse.get_tag_at_position(chosen.start_x, chosen.start_y);
    if (dv::severe(read)) return read;
    if (read < 0 || access.element.data.element != dv::DIV) {
      mb::internal("division::properties", 1, -1);
      return ERROR_CONDITION;
    }
    if (access.element.get_error_count() > 0) with_errors = 1;
    access.element.normalize_to_css(0);
    div->load_from_sgml_element(&access.element);
    regions.push_back(chosen);
  } else {
    // 4.
    mb::ok(format::instance(), dv::MESSAGE_SELECT_OR_CARET);
    return ERROR_CANCEL;
  }
  // 5.
  if (with_errors > 0 && !parameters.is_no_query()) mb::ok(format::instance(), dv::MESSAGE_TAG_ERRORS);
  // 6.
  const int n = static_cast<int>(regions.size());
  char caption[64];
  if (n > 1)
    std::snprintf(caption, sizeof caption, "Properties for %d Divisions", n);
  else
    copy_cut(caption, sizeof caption, "Division Properties");
  if (const int chosen = div_dialog(div.get(), n, caption); chosen < 0) return chosen;
  // 7.
  if (const int opened = exchange->transaction_open(0); opened < 0) return opened;
  int result = 0;
  for (int i = n - 1; i >= 0; --i) {
    const div_stack_entry_s& record = regions[static_cast<size_t>(i)];
    parse.set_data_range(record.start_x, record.start_y, -1, -1);
    const int read = parse.next_element();
    int step = 0;
    if (read < 0)
      step = 1;
    else if (parse.item_start_x != record.start_x || parse.item_start_y != record.start_y)
      step = 2;
    else if (parse.item_type != SPI_TYPE_TAG)
      step = 3;
    if (step != 0) {
      mb::internal("division::properties", step, -1);
      exchange->transaction_close();
      return ERROR_CONDITION;
    }
    access.element.normalize_to_css(0);
    drop_erroneous_values(access.element);
    result = div->merge_to_sgml_element(&access.element);
    if (result >= 0) result = write_adjusted_tag();
    if (result < 0) break;
  }
  // 8.
  exchange->transaction_close();
  if (dv::severe(result)) return result;
  exchange->update_window(0);
  return 0;
}

// ---- remove ----

int division::remove(edit_data_exchange* given) {
  // 1.
  if (given == nullptr || given->select_mode != 0) {
    mb::ok(format::instance(), dv::MESSAGE_REMOVE_CARET);
    return ERROR_CANCEL;
  }
  if (const int attached = setup_sgml_stuff(given); attached < 0) return attached;
  // 2.
  const int x = exchange->caret_column, y = exchange->caret_line;
  sgml_parse& parse = access.parse;
  parse.set_data_range(0, 0, -1, -1);
  const int at = parse.get_tag_at_position(x, y);
  if (dv::severe(at)) return at;
  if (at >= 0 && access.element.data.element == dv::DIV) {
    div_stack_entry_s record{};
    record.start_x = parse.item_start_x;
    record.start_y = parse.item_start_y;
    record.end_x = parse.item_end_x;
    record.end_y = parse.item_end_y;
    stack.assign(1, record);
  } else {
    if (const int r = get_div_stack(x, y); r < 0) return r;
    if (stack.empty()) {
      mb::ok(format::instance(), dv::MESSAGE_NO_DIVISIONS_HERE);
      return ERROR_CONDITION;
    }
  }
  // 3.
  int delete_content = 0;
  const int index = get_stack_query(&delete_content);
  if (index < 0) return index;
  const div_stack_entry_s& chosen = stack[static_cast<size_t>(index)];
  // 4.
  edit_area_s end_tag{chosen.start_x, chosen.start_y, chosen.end_x, chosen.end_y};
  const int found = find_closing_div(&end_tag);
  if (dv::severe(found)) return found;
  if (found < 0) {
    mb::ok(format::instance(), dv::MESSAGE_NO_END_TAG);
    return ERROR_CANCEL;
  }
  // 5.
  if (const int opened = exchange->transaction_open(0); opened < 0) return opened;
  if (delete_content != 0) {
    if (const int w = delete_area(exchange, {chosen.start_x, chosen.start_y, end_tag.end_x, end_tag.end_y}); w < 0)
      return w;
  } else {
    if (const int w = delete_area(exchange, end_tag); w < 0) return w;
    if (const int w = delete_area(exchange, {chosen.start_x, chosen.start_y, chosen.end_x, chosen.end_y}); w < 0)
      return w;
  }
  // 6.
  exchange->transaction_close();
  exchange->reset_select(0);
  exchange->update_window(0);
  return 0;
}
