// The settings object "Text View": the option sets reset, read from and
// written to the section "Text/Code View", and the choice of a set for a
// file type.
#include "FrameWork/TextEdit/options/tv_options.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/options/tv_options_page.h"
#include "FrameWork/TextEdit/options/tv_print_options.h"

namespace {

tv_options settings_object;

// The keys in writing order. Texts and the two hexadecimal words are marked;
// every other key is a decimal int.
enum key_kind { KEY_TEXT, KEY_INT, KEY_HEX };
struct key_entry {
  const char* key;
  key_kind kind;
  size_t offset;
};

#define TV_KEY(text, kind, field) {text, kind, offsetof(tv_option_set_s, field)}
const key_entry keys[] = {
    TV_KEY("Name", KEY_TEXT, name),
    TV_KEY("--File Type Code", KEY_HEX, file_type_code),
    TV_KEY("--File Extension Override", KEY_TEXT, extension_override),
    TV_KEY("--Enable Tabs", KEY_INT, enable_tabs),
    TV_KEY("--Tab Spacing", KEY_INT, tab_spacing),
    TV_KEY("--First Shift Tab", KEY_INT, first_shift_tab),
    TV_KEY("--Subsequent Tabs", KEY_INT, subsequent_tabs),
    TV_KEY("--Back Fill Tabs", KEY_INT, back_fill_tabs),
    TV_KEY("--Auto Block Indent", KEY_INT, auto_block_indent),
    TV_KEY("--Display Side Bar on Open", KEY_INT, display_side_bar_on_open),
    TV_KEY("--Show Line Numbers", KEY_INT, show_line_numbers),
    TV_KEY("--Show Revision Markings", KEY_INT, show_revision_markings),
    TV_KEY("--Show Display Guides", KEY_INT, show_display_guides),
    TV_KEY("--Display Caret Highlighting", KEY_INT, display_caret_highlighting),
    TV_KEY("--Show Spaces and Tabs", KEY_INT, show_spaces_and_tabs),
    TV_KEY("--Show Line Endings", KEY_INT, show_line_endings),
    TV_KEY("--Show Spelling Errors", KEY_INT, show_spelling_errors),
    TV_KEY("--Color Code Tags", KEY_INT, color_code_tags),
    TV_KEY("--Move Word Skip Mode", KEY_INT, move_word_skip_mode),
    TV_KEY("--Edit Font Name", KEY_TEXT, edit_font_name),
    TV_KEY("--Edit Font Size", KEY_HEX, edit_font_size),
    TV_KEY("--Copy-Post HTML Code", KEY_INT, copy_post_html_code),
    TV_KEY("--Copy-Post ASCII as HTML Code", KEY_INT, copy_post_ascii_as_html_code),
    TV_KEY("--Copy-Post RTF", KEY_INT, copy_post_rtf),
    TV_KEY("--Copy-Post Print Image ANSI", KEY_INT, copy_post_print_image_ansi),
    TV_KEY("--Proof Options", KEY_INT, proof_options),
    TV_KEY("--Proof Extended Options", KEY_INT, proof_extended_options),
};
#undef TV_KEY
constexpr int KEY_COUNT = static_cast<int>(sizeof keys / sizeof keys[0]);

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool same_key(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (lower(*a) != lower(*b)) return false;
  return *a == *b;
}

int find_key(const char* name) {
  for (int i = 0; i < KEY_COUNT; ++i)
    if (same_key(name, keys[i].key)) return i;
  return -1;
}

// A value beginning with "0x" is hexadecimal, any other decimal; reading
// stops at the first character that is no digit, and a number past 32 bits
// keeps its low 32 bits for hexadecimal and its nearest end for decimal.
int32_t read_number(const char* text) {
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    uint32_t value = 0;
    for (const char* p = text + 2; *p; ++p) {
      int digit;
      if (*p >= '0' && *p <= '9') digit = *p - '0';
      else if (*p >= 'a' && *p <= 'f') digit = *p - 'a' + 10;
      else if (*p >= 'A' && *p <= 'F') digit = *p - 'A' + 10;
      else break;
      value = (value << 4) | static_cast<uint32_t>(digit);
    }
    return static_cast<int32_t>(value);
  }
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  int64_t value = 0;
  while (*text >= '0' && *text <= '9') {
    if (value <= 0x80000000LL) value = value * 10 + (*text - '0');
    ++text;
  }
  if (negative) return value >= 0x80000000LL ? INT32_MIN : static_cast<int32_t>(-value);
  return value > 0x7FFFFFFFLL ? INT32_MAX : static_cast<int32_t>(value);
}

void store(tv_option_set_s& set, const key_entry& key, const char* value) {
  char* field = reinterpret_cast<char*>(&set) + key.offset;
  if (key.kind == KEY_TEXT) {
    // The name keeps 31 characters, the other texts 63.
    const size_t size = key.offset == offsetof(tv_option_set_s, name) ? TV_SET_NAME_SIZE : TV_SET_TEXT_SIZE;
    std::memset(field, 0, size);
    std::snprintf(field, size, "%s", value);
    return;
  }
  const int32_t number = read_number(value);
  std::memcpy(field, &number, sizeof number);
}

int32_t number_field(const tv_option_set_s& set, const key_entry& key) {
  int32_t number;
  std::memcpy(&number, reinterpret_cast<const char*>(&set) + key.offset, sizeof number);
  return number;
}

}  // namespace

namespace tv_option_sets {

tv_options& settings() { return settings_object; }

int count(const tv_option_set_s* sets) {
  int n = 0;
  while (n < TV_OPTION_SET_COUNT && sets[n].name[0] != 0) ++n;
  return n;
}

int find(const tv_option_set_s* sets, int file_type) {
  // 1.
  if (file_types::is_type_project(static_cast<unsigned long>(file_type))) file_type = 0x2901;
  if (file_type == 11041) file_type = 6401;
  // 2, 3. Only named sets: the sets after the first empty name are not in
  // the list (their zero code would claim every type of family 0).
  const int n = count(sets);
  for (int i = 0; i < n; ++i)
    if (sets[i].file_type_code == file_type) return i;
  const int family = file_type & 0xF000;
  for (int i = 0; i < n; ++i)
    if (sets[i].file_type_code == family) return i;
  // 4.
  return 0;
}

}  // namespace tv_option_sets

tv_options::tv_options() : sets{}, print_options{} { std::snprintf(name, sizeof name, "%s", "Text View"); }

int tv_options::set_defaults() {
  const int created = textview::is_edgar_mode() ? tv_option_sets::FIRST_NON_EDGAR_SET : tv_option_sets::DEFAULT_SET_COUNT;
  for (int i = 0; i < created; ++i) sets[i] = tv_option_sets::defaults[i];
  // In EDGAR mode the CSS, SASS and SCSS sets are not created: the list ends
  // after the log set.
  for (int i = created; i < tv_option_sets::DEFAULT_SET_COUNT; ++i) sets[i] = tv_option_set_s{};
  tv_print_options::set_defaults(print_options);
  return 0;
}

int tv_options::set_parameters(const char* text) {
  // 1.
  xStringPool pool("tvo:sp");
  if (text != nullptr) pool.append_string(text);
  ini reader;
  int result = reader.find_section(&pool, tv_option_sets::SECTION);
  if (result < 0) return result;
  // 2, 3. A long value is cut to the longest field it can fill.
  char name[256];
  std::vector<char> value(1024);
  int current = -1;
  for (;;) {
    result = reader.get_next_entry(&pool, name, sizeof name, value.data(), static_cast<int>(value.size()));
    if (result < 0 && result != ERROR_OVERFLOW) break;
    const int key = find_key(name);
    if (key < 0) continue;
    if (key == 0) {
      ++current;
      if (current >= TV_OPTION_SET_COUNT) continue;
    }
    if (current < 0 || current >= TV_OPTION_SET_COUNT) continue;
    store(sets[current], keys[key], value.data());
  }
  // The printing options follow in their own section, when the text has it.
  tv_print_options::set_option_parameters(text, print_options);
  return 0;
}

int tv_options::get_parameters(xStringPool* pool) {
  if (pool == nullptr) return ERROR_PARAMETER;
  if (pool->item_is_initialized()) return 0;
  ini writer;
  int result = writer.put_section(pool, tv_option_sets::SECTION);
  for (int i = 0; i < TV_OPTION_SET_COUNT && result >= 0 && sets[i].name[0] != 0; ++i) {
    const tv_option_set_s& set = sets[i];
    for (int k = 0; k < KEY_COUNT && result >= 0; ++k) {
      const key_entry& key = keys[k];
      if (key.kind == KEY_TEXT) {
        // Written as it is, but never past the field.
        const char* field = reinterpret_cast<const char*>(&set) + key.offset;
        const size_t size = k == 0 ? TV_SET_NAME_SIZE : TV_SET_TEXT_SIZE;
        char text[TV_SET_TEXT_SIZE];
        std::snprintf(text, size, "%.*s", static_cast<int>(size - 1), field);
        result = writer.put_entry(pool, key.key, text);
      } else if (key.kind == KEY_HEX) {
        result = writer.put_entry(pool, key.key, static_cast<uint32_t>(number_field(set, key)));
      } else {
        result = writer.put_entry(pool, key.key, static_cast<int>(number_field(set, key)));
      }
    }
  }
  if (result < 0) return result;
  return tv_print_options::get_option_parameters(pool, print_options);
}

void* tv_options::get_query_page(int index, uint32_t mask, int) {
  if (index != 0 || (mask & 1)) return nullptr;
  return tv_options_page::create();
}

int tv_options::find_option_set(int file_type, const char*) {
  return tv_option_sets::find(settings_object.sets, file_type);
}

int tv_options::get_option_set(int index, tv_option_set_s* out) {
  if (index < 0 || index >= TV_OPTION_SET_COUNT) {
    mb::internal("tv_options::get_option_set", 1, index);
    return ERROR_PARAMETER | 1;
  }
  if (out == nullptr) return ERROR_PARAMETER;
  *out = settings_object.sets[index];
  return 0;
}
