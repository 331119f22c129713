/*
 * Keeps font groups in a block of fixed-size entries and fills combo boxes, list boxes and a
 * packed text buffer from them. A removed group leaves its entry in place with a flag set, so the
 * indexes of the others hold, and add_item takes such an entry before it appends. The static
 * loaders work on the table found through the application record and can fall back on default
 * strings from the resource library; the member loaders use their own object.
 */
#include "FrameWork/Font/tables/font_table.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "FrameWork/Font/charset/font_text.h"
#include "FrameWork/Font/script/font_script.h"
#include "FrameWork/Font/tables/color_table.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "Platform/win/controls.h"
#include "Platform/win/window.h"

namespace {

constexpr char DEFAULT_ITEM[] = "(default)";
constexpr char MIXED_ITEM[] = "(mixed)";

using font_text::copy_limited;

// The group's names: the parts between commas, each comma followed by one
// blank.
bool group_has_font(const char* group, const char* font, int* names) {
  std::string text = group;
  size_t start = 0;
  *names = 0;
  bool found = false;
  for (;;) {
    size_t comma = text.find(',', start);
    std::string name = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    ++*names;
    // The walk goes on after a match so that *names counts the whole group: "Arial, Helvetica"
    // gives 2 even when Arial is the font sought. find_item_in_group needs that count to tell a
    // list from a single name.
    if (font_text::equal_no_case(name.c_str(), font)) found = true;
    if (comma == std::string::npos) return found;
    start = comma + 1;
    if (start < text.size() && text[start] == ' ') ++start;
  }
}

// The groups to offer: those of the application's table that are not
// removed, or, without a table or with an empty one, the defaults.
template <typename Visit>
void visit_groups(Visit visit) {
  font_table* table = font_table::application();
  bool any = false;
  if (table) {
    for (int i = 0; i < table->get_count(); ++i) {
      const ft_entry_s* entry = table->get_entry(i);
      if (entry->removed) continue;
      visit(entry->name);
      any = true;
    }
  }
  // A table whose entries are all removed has shown nothing, so it falls through to the defaults
  // as well.
  if (table && any) return;
  // The default groups have consecutive string ids; the first missing or empty string ends them.
  for (int id = font_table::DEFAULT_GROUPS;; ++id) {
    const char* text = color_table::library_string(id);
    if (!text || !*text) return;
    visit(text);
  }
}

}  // namespace

font_table* font_table::application() {
  // Callers must expect null, both before an application record exists and while it holds no
  // table.
  dll_control_s* record = font_dll::app();
  return record ? static_cast<font_table*>(record->font_table) : nullptr;
}

const char* font_table::marker() { return ""; }

// Starts with room for 100 groups. allocate answers 0 at once for an existing block, so methods
// can call init() first without losing entries.
int font_table::init() { return allocate(sizeof(ft_entry_s), "AFT", "Table", 100); }

int font_table::clear() {
  // Only the count is reset; the memory stays allocated for the next add_item.
  block.used = 0;
  return 0;
}

int font_table::reset_to_defaults() {
  int result = init();
  if (result < 0) return result;
  block.used = 0;
  for (int id = DEFAULT_GROUPS;; ++id) {
    const char* text = color_table::library_string(id);
    if (!text || !*text) return 0;
    result = add_item(text, 0);
    // -1 means that the default strings name the same group twice; the second is skipped and
    // loading goes on. Other negative codes end the reset with the groups added so far.
    if (result < 0 && result != -1) return result;
  }
}

int font_table::find_item(const char* name) const {
  for (int i = 0; i < get_count(); ++i) {
    const ft_entry_s* entry = get_entry(i);
    if (!entry->removed && font_text::equal_no_case(entry->name, name ? name : "")) return i;
  }
  return -1;
}

int font_table::add_item(const char* name, unsigned char charset) {
  int result = init();
  if (result < 0) return result;
  // Room comes first because append() does not check for it. Growth can move the entries, so a
  // pointer from get_entry must not be kept across add_item.
  result = make_room(10);
  if (result < 0) return result;
  if (find_item(name) >= 0) return -1;
  int index = -1;
  // With groups at 0 and 2 and a removed entry at 1, the new group takes index 1 and the count
  // stays 3.
  for (int i = 0; i < get_count() && index < 0; ++i)
    if (get_entry(i)->removed) index = i;
  if (index < 0) index = append();
  ft_entry_s* entry = get_entry(index);
  copy_limited(entry->name, name, sizeof entry->name);
  entry->charset = charset;
  entry->removed = 0;
  return index;
}

// An unknown name gives index -1, for which get_entry answers null, so nothing changes and the
// result is still 0.
int font_table::remove_item(const char* name) { return remove_item(find_item(name)); }

int font_table::remove_item(int index) {
  if (ft_entry_s* entry = get_entry(index)) {
    entry->name[0] = 0;
    entry->charset = 0;
    entry->removed = 1;
  }
  return 0;
}

int font_table::update_item(const char* name, int index) {
  if (ft_entry_s* entry = get_entry(index)) copy_limited(entry->name, name, sizeof entry->name);
  return 0;
}

int font_table::append_item(const char* font, const char* group_text, int index) {
  ft_entry_s* entry = get_entry(index);
  if (!entry || !font) return ERROR_PARAMETER;
  const char* group = group_text ? group_text : entry->name;
  int names = 0;
  if (group_has_font(group, font, &names)) return ERROR_SOFT;
  std::string joined = std::string(group) + ", " + font;
  // The limit leaves one byte of the 256 for the closing zero. A group of 240 characters takes a
  // font of 13 (240 + 2 + 13 = 255); one of 14 is refused and the entry stays as it was.
  if (joined.size() > GROUP_TEXT_MAX) return ERROR_EOD;
  copy_limited(entry->name, joined.c_str(), sizeof entry->name);
  return 0;
}

int font_table::find_item_in_group(const char* font, int index) const {
  const ft_entry_s* entry = get_entry(index);
  if (!entry || !font) return ERROR_EOD;
  int names = 0;
  if (group_has_font(entry->name, font, &names)) return 0;
  return names > 1 ? ERROR_SOFT : ERROR_EOD;
}

int font_table::get_serial_font_list(char* buffer, unsigned long flags, int size) {
  if (!buffer) return ERROR_PARAMETER;
  const size_t limit = size > 0 ? static_cast<size_t>(size) : 0xFFFFF;
  if (limit < 2) {
    std::memset(buffer, 0, limit);
    return 0;
  }
  size_t at = 0;
  // Each text needs its own zero and the list's closing one after it.
  auto put = [&](const char* text) {
    size_t length = std::strlen(text);
    // The text is cut, not dropped, when it does not fit. With limit 10, "(default)" needs 9 + 2
    // bytes, so 8 characters and a zero are stored, at becomes 9, and the last byte is left for
    // the closing zero.
    if (at + length + 2 > limit) length = at + 2 > limit ? 0 : limit - at - 2;
    if (at + 2 > limit) return;
    std::memcpy(buffer + at, text, length);
    at += length;
    buffer[at++] = 0;
  };
  if (flags & LIST_DEFAULT) put(DEFAULT_ITEM);
  if (flags & LIST_MIXED) put(MIXED_ITEM);
  visit_groups([&](const char* group) { put(group); });
  // put never moves at past limit - 1, so this byte is inside the buffer.
  buffer[at] = 0;
  return 0;
}

int font_table::cb_load_font_table(HWND dialog, int id) {
  font_table* table = application();
  if (table && table->get_count() > 0) return table->cb_load_font_table(dialog, id, nullptr);
  return cb::load_list(color_table::library_module(), dialog, id, DEFAULT_GROUPS);
}

int font_table::cb_load_font_table(HWND dialog, int id, const char* name) {
  for (int i = 0; i < get_count(); ++i) {
    const ft_entry_s* entry = get_entry(i);
    if (!entry->removed) cb::add_string(dialog, id, entry->name);
  }
  if (*marker()) cb::add_string(dialog, id, marker());
  const char* wanted = name && *name ? name : DEFAULT_ITEM;
  int index = cb::find_string(dialog, id, wanted);
  // A font that is not among the groups is added as an item, so the caller's current value can
  // still be shown and selected.
  if (index < 0) index = cb::add_string(dialog, id, wanted);
  cb::select_lb_item(dialog, id, index, 1);
  return 0;
}

int font_table::cb_select_change(HWND dialog, int id, char* current) {
  char text[1024] = {};
  int selected = cb::get_lb_current_selection(dialog, id, text);
  if (selected < 0) return selected;
  if (std::strcmp(text, marker()) != 0) return 0;
  int result = run_aft_dialog();
  // The selection has put the marker's text into the edit field; the earlier value goes back
  // whether the dialog was confirmed or cancelled.
  cb::set_edit_text(dialog, id, current ? current : "");
  if (IsSevere(result)) return result;
  // The items are rebuilt only after a confirmed dialog. Severe errors have already been returned,
  // and a cancel leaves the list as it is but still answers 1.
  if (result >= 0) {
    cb::reset(dialog, id);
    cb_load_font_table(dialog, id, current);
  }
  return 1;
}

int font_table::lb_load_font_list(HWND dialog, int id) {
  font_table* table = application();
  bool any = false;
  if (table) {
    for (int i = 0; i < table->get_count(); ++i) {
      const ft_entry_s* entry = table->get_entry(i);
      if (entry->removed) continue;
      lb::add_string(dialog, id, entry->name);
      any = true;
    }
  }
  if (any) {
    if (*marker()) lb::add_string(dialog, id, marker());
    return 0;
  }
  return lb::load_list(color_table::library_module(), dialog, id, DEFAULT_GROUPS);
}

int font_table::lb_load_font_list(HWND dialog, int id, const ft_entry_s* entries) {
  if (!entries) {
    for (int i = 0; i < get_count() && get_entry(i)->name[0]; ++i) lb::add_string(dialog, id, get_entry(i)->name);
  } else {
    // The array comes without a count, so an entry with an empty name must end it.
    for (const ft_entry_s* entry = entries; entry->name[0]; ++entry) lb::add_string(dialog, id, entry->name);
  }
  if (*marker()) lb::add_string(dialog, id, marker());
  return 0;
}
