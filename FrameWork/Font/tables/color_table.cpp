/*
 * Keeps named colours in a growing block of records and fills it from strings of the library's
 * string table. The three add_item overloads end in the one taking name, value and flag, which
 * picks an entry to overwrite or appends one. Removal sets a mark that both searches skip, so the
 * indexes of the other entries stay as they are.
 */
#include "FrameWork/Font/tables/color_table.h"

#include <cstring>

#include "FrameWork/Font/charset/charset_sets.h"
#include "FrameWork/Font/charset/font_text.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"

namespace {

using font_text::copy_limited;

}  // namespace

const char* color_table::library_string(int id) {
  charset_sets::register_table();
  return support::load_module_string(charset_sets::module(), id);
}

HINSTANCE color_table::library_module() {
  charset_sets::register_table();
  return charset_sets::module();
}

int color_table::init() { return allocate(sizeof(act_ent_s), "ACT", "Table", 300); }

int color_table::clear() {
  block.used = 0;
  return 0;
}

int color_table::reset_to_defaults() {
  int result = init();
  if (result < 0) return result;
  for (int id = DEFAULT_COLORS;; ++id) {
    const char* text = library_string(id);
    // The first missing or empty string ends the list, so the colour strings must have consecutive
    // ids from 2010 on.
    if (!text || !*text) return 0;
    result = add_item(text);
    if (result < 0) return result;
  }
}

int color_table::find_item(const char* name) const {
  for (int i = 0; i < get_count(); ++i) {
    const act_ent_s* entry = get_entry(i);
    if (!entry->removed && font_text::equal_no_case(entry->name, name ? name : "")) return i;
  }
  return -1;
}

int color_table::find_nameless(const char* value) const {
  for (int i = 0; i < get_count(); ++i) {
    const act_ent_s* entry = get_entry(i);
    if (!entry->removed && !entry->name[0] && font_text::equal_no_case(entry->value, value ? value : "")) return i;
  }
  return -1;
}

int color_table::add_item(const char* name, const char* value, int standard) {
  int result = init();
  if (result < 0) return result;
  result = make_room(10);
  if (result < 0) return result;
  // Nameless colours are told apart by their value, so that a set of them
  // (the web-safe colours) keeps every one.
  int index = name && *name ? find_item(name) : find_nameless(value);
  // A removed entry is not found by either search, so adding its name again appends a new entry
  // and leaves the marked one alone.
  if (index < 0) index = append();
  act_ent_s* entry = get_entry(index);
  copy_limited(entry->name, name, sizeof entry->name);
  copy_limited(entry->value, value, sizeof entry->value);
  entry->standard = standard;
  entry->removed = 0;
  return 0;
}

int color_table::add_item(const char* text) {
  act_ent_s entry;
  int result = color_palette::parse_color(text, &entry);
  if (result < 0) return result;
  return add_item(&entry);
}

int color_table::add_item(const act_ent_s* entry) { return add_item(entry->name, entry->value, entry->standard); }

void color_table::mark_removed(int index) {
  if (act_ent_s* entry = get_entry(index)) entry->removed = 1;
}
