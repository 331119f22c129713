// The block tool's list commands: the list popups, inserting a list of
// empty items at the caret, and the item properties (numbering type and
// restart value) of the item around the caret.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/block/block.h"
#include "FrameWork/Format/block/block_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_element_text.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace bt = block_tokens;

namespace {

// The elements that end an item implicitly, and that a search back from
// the caret stops at.
constexpr uint32_t item_bounds[] = {bt::OL, bt::UL, bt::LI, bt::closing(bt::OL), bt::closing(bt::UL),
                                    bt::closing(bt::LI), 0};

// Turns access.element as it stands into tag text and appends it. On a failure the text is left as
// it was and the negative code goes back.
int start_tag_text(sgml_access& access, std::string* out) {
  std::vector<char> room;
  if (const int w = sgml_text::element_to_room(access.element, &room); w < 0) return w;
  *out += room.data();
  return 0;
}

// A list-style-type keyword from its name ("Lower-Roman"), -1 when unknown.
bool same_name(const char* a, const char* b) {
  // Folds the letters A to Z only. Both names must end together, so "Disc" does not match "Discs".
  for (; *a != 0 && *b != 0; ++a, ++b) {
    const char x = *a >= 'A' && *a <= 'Z' ? static_cast<char>(*a + 32) : *a;
    const char y = *b >= 'A' && *b <= 'Z' ? static_cast<char>(*b + 32) : *b;
    if (x != y) return false;
  }
  return *a == *b;
}
int list_style_keyword(const char* name) {
  // The index in the name table is the keyword number itself. Counting starts at 1, which is why
  // the caller takes a result above 0 as found.
  for (int i = 1; i <= bt::LIST_STYLE_LAST; ++i)
    if (same_name(name, bt::list_style_names[i])) return i;
  return -1;
}

// What the parameter text gives a list insert or item properties.
void read_list_style(parameter& parameters, uint32_t* style) {
  // Leaves *style alone when the name is absent or unknown. The caller's preset then decides:
  // "none" for a new list, "mixed" (no change) for an existing item.
  char name[64];
  if (parameters.get_parameter("ListStyleType", name, sizeof name, "") >= 0 && name[0] != 0) {
    const int k = list_style_keyword(name);
    if (k > 0) *style = bt::keyword(static_cast<uint32_t>(k));
  }
}

// Marks each matching parameter as deleted instead of removing it, so the array and its count stay
// as they are while the loop runs.
void drop_parameter(sgml_element& element, uint32_t token) {
  sgml_data_s& data = element.data;
  sgml_data::init_pointers(&data);
  for (int i = 0; i < data.parameter_count; ++i)
    if (data.parameters[i].token == token) data.parameters[i].flags |= SGML_PARAM_DELETED;
}

}  // namespace

// ---- Popups ----

int block::list_popup(const win::POINT* point, int function) {
  // Each function number stands for one popup menu, and the result of present_popup is handed
  // back. An unknown number is reported as an internal error.
  switch (function) {
    case bt::FN_LIST_ORDERED_POPUP: return present_popup("FormatList01Popup", point);
    case bt::FN_LIST_UNORDERED_POPUP: return present_popup("FormatList02Popup", point);
    case bt::FN_LIST_TOOLS_POPUP: return present_popup("FormatList03Popup", point);
    default: mb::internal("block::list_popup", 2, -1); return ERROR_PARAMETER | 2;
  }
}

// ---- Inserting a list ----

int block::list_insert(edit_data_exchange* given, int function) {
  // 1.
  if (given != nullptr && given->select_mode != 0) return ERROR_CANCEL;
  // 2.
  if (const int attached = setup(given); attached < 0 && exchange == nullptr) return attached;
  html_file_scan scan;
  if (const int r = scan.find_insert_point(document, exchange->caret_column, exchange->caret_line, 0); r < 0)
    return r;
  edit_area_s area{};
  // Zero-filled, so both can be used as C strings even where nothing is written into them. The
  // first goes ahead of the new list and the second behind it.
  std::vector<char> before(HFS_SPLICE_TEXT_SIZE, 0), after(HFS_SPLICE_TEXT_SIZE, 0);
  if (const int r = scan.get_splice_strings(&area, before.data(), after.data(), 0); r < 0) return r;
  // 3.
  list_insert_values_s values{function, -1, bt::NOT_SET, 5};
  // Without a dialog the parameter text overrides the presets one at a time: no type, no START and
  // five items.
  if (parameters.is_no_query()) {
    read_list_style(parameters, &values.style);
    int number = 0;
    if (parameters.get_parameter("Start", &number) >= 0) values.start = number;
    if (parameters.get_parameter("Items", &number) >= 0) values.items = number;
    // The check is needed on this path because the dialog page tests the range itself in validate.
    if (!list_insert_page::items_in_range(values.items)) return ERROR_RANGE;
  } else {
    auto* page = new list_insert_page(values);
    dialog sheet;
    sheet.hinstance = format::instance();
    sheet.mode = dialog::MODAL;
    sheet.pages[0] = page;
    const int opened = sheet.open();
    // A cancelled or failed dialog ends the command here, before a transaction exists.
    if (opened < 0) return opened;
    // Copied while the sheet is still in scope. The page carries its own release function that
    // deletes it, so it is not deleted here.
    values = page->values;
  }
  // 4.
  const uint32_t container = function == bt::FN_LIST_INSERT_OL ? bt::OL : bt::UL;
  std::string text = before.data();
  access.element.clear_element(container, 0);
  if (values.style != bt::NOT_SET) access.element.put_parameter(bt::P_LIST_STYLE_TYPE, values.style);
  // -1 stands for "no START given", and the attribute is then left off.
  if (values.start != -1) access.element.set_parameter(bt::A_START, values.start);
  if (const int r = start_tag_text(access, &text); r < 0) return r;
  text += "\r";
  // No names are passed, so each item holds a non-breaking space for the user to type over.
  if (const int r = list_insert_create_items(&text, nullptr, values.items); r < 0) return r;
  if (const int r = bt::append_closing_tag(access, container, &text); r < 0) return r;
  text += "\r";
  text += after.data();
  // 5.
  if (const int opened = exchange->transaction_open(0); opened < 0) return opened;
  md_segment_s& segment = exchange->segment;
  segment = md_segment_s{};
  segment.region = area;
  // Points into text, which must not change until the segment is written.
  segment.text = text.data();
  const int written = exchange->write_segment();
  exchange->transaction_close();
  if (written < 0) return written;
  int x = area.start_x, y = area.start_y;
  // The document has just changed, so the parser is set to the whole of it again. The caret then
  // goes to the first text found from the start of the written area on; when none is found it
  // stays where it is.
  access.parse.set_data_range(0, 0, -1, -1);
  if (access.parse.next_pcdata(&x, &y, 0) >= 0) exchange->set_caret_position(x, y);
  exchange->update_window(0);
  return 0;
}

int block::list_insert_create_items(std::string* text, const std::vector<std::string>* names, int items) {
  // Names, when there are any, decide the number of items and fill them; otherwise items counts
  // and each one gets a non-breaking space.
  const int n = names != nullptr && !names->empty() ? static_cast<int>(names->size()) : items;
  for (int i = 0; i < n; ++i) {
    access.element.clear_element(bt::LI, 0);
    if (const int r = start_tag_text(access, text); r < 0) return r;
    *text += names != nullptr && !names->empty() ? (*names)[static_cast<size_t>(i)].c_str() : access.get_nbsp();
    if (const int r = bt::append_closing_tag(access, bt::LI, text); r < 0) return r;
    *text += "\r";
  }
  return 0;
}

// ---- Items ----

int block::find_item_end_points(int x, int y, edit_area_s* area) {
  // 1.
  *area = edit_area_s{-1, -1, -1, -1};
  // Finds the item around x, y and returns its area from the start tag to its end. ERROR_EOD means
  // the position lies in no item; severe parser errors are passed through.
  sgml_parse& parse = access.parse;
  const uint32_t& token = access.element.data.element;
  parse.set_data_range(0, 0, -1, -1);
  const int at = parse.get_tag_at_position(x, y);
  if (bt::severe(at)) return at;
  // A position on the item's own start tag is taken as it is. From anywhere else the search goes
  // back to the nearest tag in item_bounds.
  if (at < 0 || token != bt::LI) {
    const int back = parse.look_back_for_element(nullptr, 0, x, y, item_bounds, nullptr, -1);
    if (back < 0) return back;
    // The nearest bound has to be an item's start tag. A closing item tag or a list tag met first
    // means the position is between items or behind a nested list.
    if (token != bt::LI) return ERROR_EOD;
  }
  // 2.
  area->start_x = parse.item_start_x;
  area->start_y = parse.item_start_y;
  // Kept apart because find_closing_element moves the parser, and the item_start and item_end
  // members then describe another tag.
  const int from_x = parse.item_start_x, from_y = parse.item_start_y;
  edit_area_s last{};
  const int closing = parse.find_closing_element(from_x, from_y, bt::LI, item_bounds, &last);
  // The item's own closing tag was found and the parser stands on it, so the area takes that tag
  // in.
  if (closing == 0) {
    area->end_x = parse.item_end_x;
    area->end_y = parse.item_end_y;
    return 0;
  }
  // These two soft results also yield an end, but it is in last and not in the parser's item
  // members.
  if (closing == (ERROR_SOFT | 1) || closing == (ERROR_SOFT | 2)) {
    area->end_x = last.end_x;
    area->end_y = last.end_y;
    return 0;
  }
  // Other soft results become ERROR_EOD, so callers need to tell apart just "no item" and a severe
  // error.
  return bt::severe(closing) ? closing : ERROR_EOD;
}

int block::append_item_record(html_li* item, int records) {
  // Works on the tag held in access.element, which must be the item's start tag.
  access.element.normalize_to_css(0);
  // records counts the present item too, so 1 means the first one, which fills the record; later
  // ones are merged into it.
  if (records <= 1)
    item->load_from_sgml_element(&access.element);
  else
    item->merge_from_sgml_element(&access.element);
  return 0;
}

// Collects the areas of the items to work on, depending on the kind of selection. With an item
// record given, the areas cover just the start tags and the record gets their properties; without
// one they cover whole items.
int block::create_item_array(std::vector<edit_area_s>* items, html_li* item) {
  switch (exchange != nullptr ? exchange->select_mode : 0) {
    case 0: {
      // 2.
      edit_area_s area{};
      const int found = find_item_end_points(exchange->caret_column, exchange->caret_line, &area);
      if (bt::severe(found)) return found;
      if (found < 0) {
        // Tells the user that no item is around the caret, and the caller gets a cancel instead of
        // an error to report again.
        mb::ok(format::instance(), bt::MESSAGE_NOT_LOCATED, "list item");
        return ERROR_CANCEL;
      }
      if (item != nullptr) {
        // find_item_end_points leaves the parser at the item's end, so the start tag is read again
        // before its properties are taken.
        if (const int r = access.parse.get_tag_at_position(area.start_x, area.start_y); r < 0) return r;
        area = edit_area_s{access.parse.item_start_x, access.parse.item_start_y, access.parse.item_end_x,
                           access.parse.item_end_y};
        items->push_back(area);
        append_item_record(item, static_cast<int>(items->size()));
      } else {
        items->push_back(area);
      }
      return 0;
    }
    // This mode is accepted if the array already holds items; it collects none itself.
    case 1:
      // 3.
      if (!items->empty()) return 0;
      mb::ok(format::instance(), bt::MESSAGE_NOT_LOCATED, "list item");
      return ERROR_CANCEL;
    case 2:
    case 3:
    case 4:
      // 4.
      mb::ok(format::instance(), bt::MESSAGE_LIST_SELECT, "list item");
      return ERROR_CANCEL;
    default: mb::internal("block::create_item_array", 1, -1); return ERROR_CONDITION;
  }
}

// Collects the item at the caret, takes the new type and number from the dialog or the parameter
// text, and rewrites the start tag. For both values NOT_SET means "none, take it away" and MIXED
// means "leave as it is".
int block::list_item_properties(edit_data_exchange* given) {
  // 1.
  if (const int attached = setup(given); attached < 0 && exchange == nullptr) return attached;
  html_li item;
  std::vector<edit_area_s> items;
  if (const int collected = create_item_array(&items, &item); collected < 0) return collected;
  // 2.
  uint32_t style = item.attr_type != bt::NOT_SET ? item.attr_type : bt::NOT_SET;
  // The item's own TYPE goes first. Failing that, list-style-type is read from access.element,
  // which still holds the start tag that create_item_array read.
  if (style == bt::NOT_SET) access.element.get_parameter(bt::P_LIST_STYLE_TYPE, &style);
  // The item's VALUE is held as a value word (hundredths); the page and
  // the write take the whole number.
  uint32_t value = item.attr_value;
  // The mask drops the unit bits and the division brings back the whole number: 300 hundredths
  // become 3. The two special words are kept out, as they are no numbers.
  if (value != bt::NOT_SET && value != bt::MIXED) value = (value & bt::MAGNITUDE_MASK) / 100;
  // Both start as MIXED here, so a property the parameter text does not name stays unchanged in
  // the document.
  if (parameters.is_no_query()) {
    style = bt::MIXED;
    value = bt::MIXED;
    read_list_style(parameters, &style);
    int number = 0;
    if (parameters.get_parameter("Value", &number) >= 0) value = static_cast<uint32_t>(number);
  } else {
    auto* page = new item_props_page;
    page->type_override = style;
    page->value_override = value;
    dialog sheet;
    sheet.hinstance = format::instance();
    sheet.mode = dialog::MODAL;
    sheet.pages[0] = page;
    if (items.size() > 1)
      std::snprintf(sheet.caption, sizeof sheet.caption, "Properties for %d List Items", static_cast<int>(items.size()));
    else
      std::snprintf(sheet.caption, sizeof sheet.caption, "%s", "Item Properties");
    const int opened = sheet.open();
    if (opened < 0) return opened;
    style = page->type_override;
    value = page->value_override;
  }
  // 3.
  if (const int opened = exchange->transaction_open(0); opened < 0) return opened;
  int result = 0;
  // Runs from the last item to the first: a rewritten tag may change in length, which would shift
  // the positions of the items behind it but not of those before.
  for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
    const edit_area_s& area = items[static_cast<size_t>(i)];
    // The tag is read again at the stored position and must still be an item, since otherwise some
    // other tag would be rewritten.
    if (access.parse.get_tag_at_position(area.start_x, area.start_y) < 0 || access.element.data.element != bt::LI) {
      mb::internal("block::list_item_properties", 1, -1);
      // The early return has to close the transaction itself.
      exchange->transaction_close();
      return ERROR_CONDITION;
    }
    access.element.normalize_to_css(0);
    // -1 (none) takes the override away; -2 (mixed) leaves the item as it is.
    if (style == bt::NOT_SET)
      drop_parameter(access.element, bt::P_LIST_STYLE_TYPE);
    else if (style != bt::MIXED)
      access.element.put_parameter(bt::P_LIST_STYLE_TYPE, style);
    if (value == bt::NOT_SET)
      drop_parameter(access.element, bt::A_VALUE);
    else if (value != bt::MIXED)
      access.element.put_parameter(bt::A_VALUE, static_cast<int>(value));
    result = write_adjusted_tag();
    // Leaves the loop rather than the method, so the transaction is closed in one place below.
    if (result < 0) break;
  }
  exchange->transaction_close();
  // A soft result is not treated as a failure: the window is still refreshed and the command
  // counts as done.
  if (bt::severe(result)) return result;
  exchange->update_window(0);
  return 0;
}

// ---- List container properties ----

int block::list_stack_query(const std::vector<list_record_s>& lists) {
  // Without a dialog the parameter text names the list by its depth from 1.
  int level = 0;
  // Levels count from 1 and the vector from 0, so Level 2 gives index 1. This is tried before the
  // dialog, so a valid level also spares the user the question.
  if (parameters.get_parameter("Level", &level) >= 0 && level >= 1 && level <= static_cast<int>(lists.size()))
    return level - 1;
  if (parameters.is_no_query()) return ERROR_CANCEL;
  // The page gets this tool as well, because it reads the selected list's tag through the tool's
  // parser.
  auto* page = new list_stack_page(lists, this);
  dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = dialog::MODAL;
  sheet.pages[0] = page;
  const int opened = sheet.open();
  if (opened < 0) return opened;
  return page->chosen;
}

// The closing tag of the list whose start tag is at `tag`, passing by lists
// of the same kind nested in it: 0, ERROR_EOD or a parser error.
int block::find_list_end(const edit_area_s& tag, uint32_t token, edit_area_s* closing) {
  sgml_parse& parse = access.parse;
  // Starts behind the list's own start tag, which would otherwise be counted as a nested one.
  parse.set_data_range(tag.end_x, tag.end_y, -1, -1);
  int depth = 0;
  for (;;) {
    const int r = parse.next_item();
    if (r < 0) return bt::severe(r) ? r : ERROR_EOD;
    if (parse.item_type != SPI_TYPE_TAG) continue;
    const uint32_t element = access.element.data.element;
    // In <ul><ul></ul></ul>, searched from behind the first tag, the nested start raises depth to
    // 1, the first closing tag lowers it to 0 and the second is the one returned. Lists of another
    // kind need no counting, as their closing tags do not match.
    if (element == token) {
      ++depth;
    } else if (element == bt::closing(token)) {
      if (depth == 0) {
        *closing = edit_area_s{parse.item_start_x, parse.item_start_y, parse.item_end_x, parse.item_end_y};
        return 0;
      }
      --depth;
    }
  }
}

// Finds the open lists around the caret, settles on one, gathers its new kind, START, type and
// margins, and rewrites its tags. On a change of kind the closing tag is written first: it lies
// behind the start tag, so the stored position of the start tag stays valid.
int block::list_properties(edit_data_exchange* given) {
  // 1.
  if (given != nullptr && given->select_mode != 0) {
    mb::ok(format::instance(), bt::MESSAGE_LIST_SELECT, "a list container");
    return ERROR_CANCEL;
  }
  // 2.
  if (const int attached = setup(given); attached < 0 && exchange == nullptr) return attached;
  const int x = exchange->caret_column, y = exchange->caret_line;
  html_file_scan scanner;
  scanner.set_control_flags(HFS_SILENT);
  if (const int bound = scanner.set_mapped_data(document); bound < 0) return bound;
  // One character past the caret, so that a start tag the caret is on is read.
  scanner.set_end_point(x + 1, y);
  if (const int scanned = scanner.scan_section(); scanned < 0 && scanned != ERROR_EOD) return scanned;
  std::vector<list_record_s> lists;
  int choice = -1;
  for (int i = 0; i < scanner.stack_count(); ++i) {
    const cfs_stack_s* entry = scanner.stack_entry(i);
    if (entry == nullptr || sgml_code::is_list_container(entry->element_token) != 1) continue;
    // The record is copied from the scanner's stack, so it does not depend on the stack entry
    // afterwards.
    lists.push_back({entry->element_token, entry->s_x, entry->s_y, entry->e_x, entry->e_y});
    // A caret on a list's start tag picks that list without asking.
    if (sgml_code::is_in_region(entry->s_x, entry->s_y, entry->e_x, entry->e_y, x, y))
      choice = static_cast<int>(lists.size()) - 1;
  }
  // 3.
  if (lists.empty()) {
    mb::ok(format::instance(), bt::MESSAGE_NOT_LOCATED, "a list container");
    return ERROR_CANCEL;
  }
  if (lists.size() == 1) choice = 0;
  // Several lists are open and the caret is on the start tag of none, so the user or the Level
  // parameter has to decide.
  if (choice < 0) {
    choice = list_stack_query(lists);
    if (choice < 0) return choice;
  }
  const list_record_s chosen = lists[static_cast<size_t>(choice)];
  // 4.
  sgml_parse& parse = access.parse;
  const int read = parse.get_tag_at_position(chosen.start_x, chosen.start_y);
  if (bt::severe(read)) return read;
  // Makes sure the parser sees the same tag at this place as the scanner did before anything is
  // based on it.
  if (read < 0 || access.element.data.element != chosen.token) {
    mb::internal("block::list_properties", 1, -1);
    return ERROR_CONDITION;
  }
  // Copied because later searches move the parser; step 7 needs the position to find the tag
  // again.
  const edit_area_s tag{parse.item_start_x, parse.item_start_y, parse.item_end_x, parse.item_end_y};
  access.element.normalize_to_css(0);
  html_lists list;
  // Keeps the tag's attributes beyond the search for the closing tag, which overwrites
  // access.element; they are merged back in step 7.
  list.load_from_sgml_element(&access.element);
  // 5. The page's values: kind, START, list-style-type, margins.
  uint32_t kind = chosen.token;
  uint32_t style = bt::NOT_SET;
  access.element.get_parameter(bt::P_LIST_STYLE_TYPE, &style);
  int start = -1;
  // The layout is shared with list_props_page_a: 0 kind, 1 START, 2 type, then the margins top,
  // right, bottom and left as 3 to 6.
  uint32_t chosen_values[7] = {};
  bool dialog_chosen = false;
  if (!parameters.is_no_query()) {
    // START is held as a value word (hundredths); the page shows the number.
    uint32_t start_shown = list.attr_start;
    // 500 hundredths are shown as 5; the special words pass through unchanged.
    if (start_shown != bt::NOT_SET && start_shown != bt::MIXED) start_shown = (start_shown & bt::MAGNITUDE_MASK) / 100;
    uint32_t shown[7] = {chosen.token, start_shown, style, bt::NOT_SET, bt::NOT_SET, bt::NOT_SET, bt::NOT_SET};
    const uint32_t margin_tokens[4] = {bt::P_MARGIN_TOP, bt::P_MARGIN_RIGHT, bt::P_MARGIN_BOTTOM, bt::P_MARGIN_LEFT};
    for (int i = 0; i < 4; ++i) access.element.get_parameter(margin_tokens[i], &shown[3 + i]);
    auto* page = new list_props_page_a(shown);
    dialog sheet;
    sheet.hinstance = format::instance();
    sheet.mode = dialog::MODAL;
    sheet.pages[0] = page;
    std::snprintf(sheet.caption, sizeof sheet.caption, "%s", "List Properties");
    const int opened = sheet.open();
    if (opened < 0) return opened;
    std::copy(page->values, page->values + 7, chosen_values);
    dialog_chosen = true;
  }
  char text[16] = "";
  if (parameters.get_parameter("ListKind", text, sizeof text, "") >= 0 && text[0] != 0) {
    // Compared without regard to case; any other name leaves the kind as it is.
    if (same_name(text, "OL")) kind = bt::OL;
    if (same_name(text, "UL")) kind = bt::UL;
  }
  // With the dialog used, its kind wins over the one in the parameter text.
  if (dialog_chosen) kind = chosen_values[0];
  // Turning an OL into a UL or back also means a new closing tag, and a type that fits the old
  // kind has to go.
  const bool kind_changed = kind != chosen.token && (chosen.token == bt::OL || chosen.token == bt::UL);
  if (kind_changed) style = bt::NOT_SET;  // a new kind starts from "(default)"
  read_list_style(parameters, &style);
  int number = 0;
  bool start_given = parameters.get_parameter("Start", &number) >= 0;
  if (start_given) start = number;
  if (dialog_chosen) {
    style = chosen_values[2];
    // Whether a START was given is kept as a flag of its own, since the number by itself cannot
    // say so.
    start_given = chosen_values[1] != bt::NOT_SET;
    start = static_cast<int>(chosen_values[1]);
  }
  // 6.
  if (const int opened = exchange->transaction_open(0); opened < 0) return opened;
  if (kind_changed) {
    edit_area_s at{};
    // Searched with the old kind, because that is what the document still holds; the new closing
    // tag replaces the area found.
    const int found = find_list_end(tag, chosen.token, &at);
    if (found == 0) {
      std::string close_text;
      bt::append_closing_tag(access, kind, &close_text);
      md_segment_s& segment = exchange->segment;
      segment = md_segment_s{};
      segment.region = at;
      segment.text = close_text.data();
      if (const int w = exchange->write_segment(); w < 0) {
        exchange->transaction_close();
        return w;
      }
    } else if (bt::severe(found)) {
      exchange->transaction_close();
      return found;
    } else {
      // Without a closing tag the user gets a message, and the change of the start tag still goes
      // ahead.
      mb::ok(format::instance(), bt::MESSAGE_LIST_GROUP);
    }
  }
  // 7.
  if (const int again = parse.get_tag_at_position(tag.start_x, tag.start_y); again < 0) {
    exchange->transaction_close();
    return bt::severe(again) ? again : ERROR_CONDITION;
  }
  // The start tag has just been read afresh, as the search and the building of the closing tag
  // used the same element.
  access.element.normalize_to_css(0);
  // The kind is changed in the element itself, so the merge and the writing below already work on
  // the new tag.
  access.element.data.element = kind;
  list.merge_to_sgml_element(&access.element);
  if (style != bt::NOT_SET)
    access.element.put_parameter(bt::P_LIST_STYLE_TYPE, style);
  else if (kind_changed)
    drop_parameter(access.element, bt::P_LIST_STYLE_TYPE);
  // START is written for an ordered list alone, even if a number was given for the other kind.
  if (start_given && kind == bt::OL) access.element.set_parameter(bt::A_START, start);
  // The rows must stay in the order top, right, bottom, left, as the dialog's values 3 to 6 are
  // matched to them by position below.
  const struct {
    const char* name;
    uint32_t token;
  } margins[] = {{"SpaceBefore", bt::P_MARGIN_TOP},
                 {"RightIndent", bt::P_MARGIN_RIGHT},
                 {"SpaceAfter", bt::P_MARGIN_BOTTOM},
                 {"LeftIndent", bt::P_MARGIN_LEFT}};
  for (const auto& margin : margins) {
    uint32_t word = bt::NOT_SET;
    if (parameters.get_parameter_as_pvalue(margin.name, &word) >= 0 && word != bt::NOT_SET)
      access.element.put_parameter(margin.token, word);
  }
  // Applied after the parameter text, so the dialog's margins win. An empty field (NOT_SET)
  // removes nothing; the margin in the tag stays.
  if (dialog_chosen)
    for (int i = 0; i < 4; ++i)
      if (chosen_values[3 + i] != bt::NOT_SET) access.element.put_parameter(margins[i].token, chosen_values[3 + i]);
  const int written = write_adjusted_tag();
  // 8.
  exchange->transaction_close();
  if (written < 0) return written;
  // Done when the tag runs over several lines or begins on the caret's line, where rewriting it
  // can shift the text the caret stands in.
  if (tag.start_y != tag.end_y || tag.start_y == y) exchange->set_caret_position(-1, -1);
  exchange->update_window(0);
  return 0;
}

// ---- Pages ----

list_insert_page::list_insert_page(const list_insert_values_s& given) : values(given) {
  // Ordered and unordered lists have a template each, chosen by the function the page was made
  // for.
  std::snprintf(template_name, sizeof template_name, "%s",
                values.function == bt::FN_LIST_INSERT_OL ? "ListInsert01Dlg" : "ListInsert02Dlg");
  module = format::instance();
  // The page deletes itself through this hook, so it has to be created with new, as list_insert
  // does.
  release = [](dialog_page* page) { delete page; };
}

int list_insert_page::load() {
  const bool ordered = values.function == bt::FN_LIST_INSERT_OL;
  cb::load_list(module, hw_page, 201, ordered ? bt::LIST_OL_TYPES : bt::LIST_UL_TYPES);
  // Row 0 is the default entry; validate reads it as "no type".
  win::SendDlgItemMessageA(hw_page, 201, win::CB_SETCURSEL, 0, 0);
  cb::load_list(module, hw_page, 202, bt::LIST_START);
  if (values.start < 0) {
    win::SendDlgItemMessageA(hw_page, 202, win::CB_SETCURSEL, 0, 0);
  } else {
    char number[16];
    std::snprintf(number, sizeof number, "%d", values.start);
    cb::set_edit_text(hw_page, 202, number);
  }
  // An unordered list has no first number, so the field is hidden, and validate does not read it
  // either.
  if (!ordered) win::ShowWindow(win::GetDlgItem(hw_page, 202), win::SW_HIDE);
  char number[16];
  std::snprintf(number, sizeof number, "%d", values.items);
  cb::set_edit_text(hw_page, 203, number);
  return 1;
}

int list_insert_page::validate() {
  const bool ordered = values.function == bt::FN_LIST_INSERT_OL;
  const int position = static_cast<int>(win::SendDlgItemMessageA(hw_page, 201, win::CB_GETCURSEL, 0, 0));
  // The rows for ordered lists begin at keyword 5, so row 1 gives 5 and row 3 gives 7; for
  // unordered lists row and keyword are equal. Row 0, and -1 when nothing is selected, mean no
  // type.
  values.style = position <= 0 ? bt::NOT_SET : bt::keyword(static_cast<uint32_t>(ordered ? position + 4 : position));
  values.start = -1;
  if (ordered) {
    char text[32] = "";
    tc_get(202, text, sizeof text);
    int number = 0;
    // Text that does not begin with a number leaves START at -1, "not given".
    if (std::sscanf(text, "%d", &number) == 1) values.start = number;
  }
  char text[32] = "";
  tc_get(203, text, sizeof text);
  int items = 0;
  // The count is stored after the check has passed, so a refused entry leaves the old one in
  // values.
  if (tc_range_check(203, "Item", text, ITEMS_MINIMUM, ITEMS_MAXIMUM, &items) < 0) return ERROR_CANCEL;
  values.items = items;
  return 0;
}

item_props_page::item_props_page() {
  std::snprintf(template_name, sizeof template_name, "%s", "ListItem01Dlg");
  module = format::instance();
  release = [](dialog_page* page) { delete page; };
}

int item_props_page::load() {
  cb::load_list(module, hw_page, 204, bt::LIST_OL_TYPES);
  // "None" and "mixed" are both shown as row 0, and so is a bullet type, because this box lists
  // the ordered types, which begin at keyword 5.
  const int k = type_override == bt::NOT_SET || type_override == bt::MIXED ? 0
                                                                           : static_cast<int>(type_override & 0xFFFFu);
  win::SendDlgItemMessageA(hw_page, 204, win::CB_SETCURSEL, static_cast<WPARAM>(k > 4 ? k - 4 : 0), 0);
  // With no single number to show, the field stays empty.
  if (value_override != bt::NOT_SET && value_override != bt::MIXED) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", static_cast<int>(value_override));
    cb::set_edit_text(hw_page, 205, number);
  }
  return 1;
}

int item_props_page::validate() {
  const int position = static_cast<int>(win::SendDlgItemMessageA(hw_page, 204, win::CB_GETCURSEL, 0, 0));
  // Row 0 does not change type_override, so an item opened as "mixed" or "none" and left alone
  // keeps that state.
  if (position > 0) type_override = bt::keyword(static_cast<uint32_t>(position + 4));
  char text[32] = "";
  tc_get(205, text, sizeof text);
  int number = 0;
  // An empty field keeps the value the page was opened with. Other text must begin with a number,
  // or the page is not accepted.
  if (text[0] != 0) {
    if (std::sscanf(text, "%d", &number) != 1) return ERROR_CANCEL;
    value_override = static_cast<uint32_t>(number);
  }
  return 0;
}

namespace {

// The list page's margin fields: control, list, label, property, value index.
struct list_margin_field_s {
  int control;
  int list;
  const char* label;
  uint32_t token;
  // The index into the page's seven values, not the position in this table.
  int value;
};
// validate reads and checks the fields in this order, and reports the first one that is wrong.
constexpr list_margin_field_s list_margin_fields[] = {
    {204, bt::LIST_INDENT, "Left Indent (margin)", bt::P_MARGIN_LEFT, 6},
    {205, bt::LIST_INDENT, "Right Indent (margin)", bt::P_MARGIN_RIGHT, 4},
    {206, bt::LIST_SPACE, "Space Before (top margin)", bt::P_MARGIN_TOP, 3},
    {207, bt::LIST_SPACE, "Space After (bottom margin)", bt::P_MARGIN_BOTTOM, 5}};

}  // namespace

list_props_page_a::list_props_page_a(const uint32_t* given) {
  std::copy(given, given + 7, values);
  // Only OL and UL can be switched and numbered; the other containers get a template of their own.
  const bool plain = values[0] == bt::OL || values[0] == bt::UL;
  std::snprintf(template_name, sizeof template_name, "%s", plain ? "ListProps01Dlg" : "ListProps02Dlg");
  module = format::instance();
  release = [](dialog_page* page) { delete page; };
}

void list_props_page_a::fill_types(bool ordered, uint32_t style) {
  // Emptied first because the box is filled again whenever the kind changes.
  win::SendDlgItemMessageA(hw_page, 202, win::CB_RESETCONTENT, 0, 0);
  cb::load_list(module, hw_page, 202, ordered ? bt::LIST_OL_TYPES : bt::LIST_UL_TYPES);
  const int k = sgml_element::is_keyword(style) ? static_cast<int>(style & 0xFFFFu) : 0;
  // A type that does not belong to the given kind falls back to row 0. Keyword 7 is row 3 in an
  // ordered list and row 0 in an unordered one.
  const int position = ordered ? (k > 4 ? k - 4 : 0) : (k < 5 ? k : 0);
  win::SendDlgItemMessageA(hw_page, 202, win::CB_SETCURSEL, static_cast<WPARAM>(position), 0);
}

int list_props_page_a::load() {
  const bool ordered = values[0] == bt::OL;
  {
    sgml_dialog fields;
    fields.set_defaults(module, hw_page);
    fields.element_token = values[0];
    for (const list_margin_field_s& f : list_margin_fields)
      fields.cb_set_control_l(f.control, f.list, values[f.value], 0);
  }
  if (values[0] != bt::OL && values[0] != bt::UL) {
    // DIR, DL and MENU: no kind or numbering to choose.
    for (int control : {201, 202, 203}) win::ShowWindow(win::GetDlgItem(hw_page, control), win::SW_HIDE);
    return 1;
  }
  cb::load_list(module, hw_page, 201, bt::LIST_KINDS);
  // Row 0 is OL and row 1 is UL; action and validate rely on this order.
  win::SendDlgItemMessageA(hw_page, 201, win::CB_SETCURSEL, ordered ? 0 : 1, 0);
  fill_types(ordered, values[2]);
  cb::load_list(module, hw_page, 203, bt::LIST_START);
  if (ordered && values[1] != bt::NOT_SET) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", static_cast<int>(values[1]));
    cb::set_edit_text(hw_page, 203, number);
  } else {
    win::SendDlgItemMessageA(hw_page, 203, win::CB_SETCURSEL, 0, 0);
  }
  win::EnableWindow(win::GetDlgItem(hw_page, 203), ordered ? 1 : 0);
  return 1;
}

int list_props_page_a::action() {
  // Reacts to a new choice in the kind box and to nothing else.
  if (c_id != 201 || c_ac != win::CBN_SELCHANGE) return 0;
  const bool ordered = win::SendDlgItemMessageA(hw_page, 201, win::CB_GETCURSEL, 0, 0) == 0;
  // The same row means a different keyword in the other list, so the type starts again from the
  // default.
  fill_types(ordered, bt::NOT_SET);
  if (!ordered) cb::set_edit_text(hw_page, 203, "");
  win::EnableWindow(win::GetDlgItem(hw_page, 203), ordered ? 1 : 0);
  return 0;
}

int list_props_page_a::validate() {
  sgml_dialog fields;
  fields.set_defaults(module, hw_page);
  fields.element_token = values[0];
  // The margins are read into a local array and copied once all four are accepted, so a bad entry
  // leaves the page's values unchanged.
  uint32_t read[4];
  for (size_t i = 0; i < 4; ++i) {
    const list_margin_field_s& f = list_margin_fields[i];
    read[i] = bt::NOT_SET;
    if (fields.cb_get_control(f.control, f.token, &read[i], nullptr, 0, f.label) != 0) {
      ctrl_focus(f.control);
      // The focus is already on the faulty field, and the soft error carries that field's control
      // number.
      return static_cast<int>(ERROR_SOFT | static_cast<uint32_t>(f.control));
    }
  }
  for (size_t i = 0; i < 4; ++i) values[list_margin_fields[i].value] = read[i];
  if (values[0] != bt::OL && values[0] != bt::UL) return 0;
  const bool ordered = win::SendDlgItemMessageA(hw_page, 201, win::CB_GETCURSEL, 0, 0) == 0;
  values[0] = ordered ? bt::OL : bt::UL;
  const int position = static_cast<int>(win::SendDlgItemMessageA(hw_page, 202, win::CB_GETCURSEL, 0, 0));
  // Row 3 of an ordered list gives keyword 7, of an unordered one keyword 3; the reverse of the
  // mapping in fill_types.
  values[2] = position <= 0 ? bt::NOT_SET : bt::keyword(static_cast<uint32_t>(ordered ? position + 4 : position));
  if (ordered) {
    char text[32] = "";
    tc_get(203, text, sizeof text);
    int number = 0;
    // A text without a leading number means "no START". For an unordered list the old value stays
    // in place, and list_properties does not write it.
    values[1] = std::sscanf(text, "%d", &number) == 1 ? static_cast<uint32_t>(number) : bt::NOT_SET;
  }
  return 0;
}

list_stack_page::list_stack_page(const std::vector<block::list_record_s>& given, block* owner)
    : lists(given), tool(owner) {
  std::snprintf(template_name, sizeof template_name, "%s", "ListProps03Dlg");
  module = format::instance();
  release = [](dialog_page* page) { delete page; };
}

namespace {
const char* list_container_name(uint32_t token) {
  // The top four bits are dropped before comparing; a token not in the table shows as a question
  // mark.
  switch (token & 0x0FFFFFFFu) {
    case 0x22: return "DIR";
    case 0x24: return "DL";
    case 0x49: return "MENU";
    case 0x51: return "OL";
    case 0x7B: return "UL";
    default: return "?";
  }
}
}  // namespace

int list_stack_page::load() {
  int stops[5] = {29, 63, 90, 115, 185};
  win::SendDlgItemMessageA(hw_page, 201, win::LB_SETTABSTOPS, 5, reinterpret_cast<LPARAM>(stops));
  // Rows are added in the order of lists, and action and validate use the selected row directly as
  // the index.
  for (size_t i = 0; i < lists.size(); ++i) {
    char line[96];
    std::snprintf(line, sizeof line, "%d\t%s\t%d\t%d", static_cast<int>(i) + 1, list_container_name(lists[i].token),
                  lists[i].start_y + 1, lists[i].start_x + 1);
    win::SendDlgItemMessageA(hw_page, 201, win::LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
  }
  return 1;
}

int list_stack_page::action() {
  if (c_id != 201) return 0;
  const int line = static_cast<int>(win::SendDlgItemMessageA(hw_page, 201, win::LB_GETCURSEL, 0, 0));
  // Without a selection the list box answers with a negative number, which must not be used as an
  // index.
  if (line < 0 || line >= static_cast<int>(lists.size())) return 0;
  if (c_ac == win::LBN_SELCHANGE) {
    const block::list_record_s& list = lists[static_cast<size_t>(line)];
    std::vector<char> text(4096, 0);
    // Shows the start tag of the selected list. This moves the tool's parser, which does no harm
    // as list_properties reads the chosen tag again after the dialog.
    if (tool->access.parse.get_tag_at_position(list.start_x, list.start_y, text.data(), static_cast<int>(text.size())) >= 0)
      cb::set_edit_text(hw_page, 202, text.data());
  } else if (c_ac == win::LBN_DBLCLK) {
    // A double click acts like the OK button. The command is posted, not sent, so this
    // notification is finished before the sheet handles it.
    win::PostMessageA(win::GetParent(hw_page), win::WM_COMMAND, win::IDOK, 0);
  }
  return 0;
}

int list_stack_page::validate() {
  const int line = static_cast<int>(win::SendDlgItemMessageA(hw_page, 201, win::LB_GETCURSEL, 0, 0));
  if (line < 0 || line >= static_cast<int>(lists.size())) {
    mb::ok(format::instance(), bt::MESSAGE_LIST_GROUP);
    ctrl_focus(201);
    // The low part 0xC9 is 201, the list box that needs a selection.
    return static_cast<int>(0x800000C9u);
  }
  chosen = line;
  return 0;
}
