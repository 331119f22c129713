// Font substitution and the font-name tests.
#include "FrameWork/Font/substitution/font_sub_table.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "FrameWork/Font/charset/font_text.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/packed_texts.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_next_word.h"

namespace {

constexpr const char* ARIAL = "Arial, Helvetica, Sans-Serif";
constexpr const char* TIMES = "Times New Roman, Times, Serif";
constexpr const char* COURIER = "Courier New, Courier, Monospace";

struct default_entry {
  const char* name;
  const char* family;  // null: the name followed by the suffix
  const char* suffix;
  uint32_t modifiers;
};

// The built-in substitution table, read when the program is compiled only
// (default_table packs it).
constexpr default_entry default_rows[] = {
    {"Aptos", ARIAL, nullptr, 0},
    {"Aptos Display", ARIAL, nullptr, 0},
    {"Arial Black", ARIAL, nullptr, 0},
    {"Arial Nova", ARIAL, nullptr, 0},
    {"Helvetica", ARIAL, nullptr, 0},
    {"Sans-Serif", ARIAL, nullptr, 0},
    {"Geneva", ARIAL, nullptr, 0},
    {"CG Symphony", ARIAL, nullptr, 0},
    {"CG Triumvirate", ARIAL, nullptr, 0},
    {"Helvetica (TT)", ARIAL, nullptr, 0},
    {"MS Serif", TIMES, nullptr, 0},
    {"Times-Roman", TIMES, nullptr, 0},
    {"Times New Roman Bold", TIMES, nullptr, 0},
    {"Times", TIMES, nullptr, 0},
    {"Serif", TIMES, nullptr, 0},
    {"CG Times", TIMES, nullptr, 0},
    {"Courier New", COURIER, nullptr, 0},
    {"Courier", COURIER, nullptr, 0},
    {"Monospace", COURIER, nullptr, 0},
    {"Arial", nullptr, ", Helvetica, Sans-Serif", 0},
    {"Arial Narrow", nullptr, ", Helvetica, Sans-Serif", 0},
    {"Calibri", nullptr, ", Helvetica, Sans-Serif", 0},
    {"Impact", nullptr, ", Helvetica, Sans-Serif", 0},
    {"Lucida Sans Unicode", nullptr, ", Helvetica, Sans-Serif", 0},
    {"Microsoft Sans Serif", nullptr, ", Helvetica, Sans-Serif", 0},
    {"MS Gothic", nullptr, ", Helvetica, Sans-Serif", 0},
    {"Segoe UI", nullptr, ", Helvetica, Sans-Serif", 0},
    {"Tahoma", nullptr, ", Helvetica, Sans-Serif", 0},
    {"Verdana", nullptr, ", Helvetica, Sans-Serif", 0},
    {"MetaBook-Roman", nullptr, ", Helvetica, Sans-Serif", 0},
    {"Univers 45 Light", nullptr, ", Helvetica, Sans-Serif", 0},
    {"Charcoal", nullptr, ", Helvetica, Sans-Serif", 0},
    {"Chicago", nullptr, ", Helvetica, Sans-Serif", 0},
    {"Gadget", nullptr, ", Helvetica, Sans-Serif", 0},
    {"Monaco", nullptr, ", Helvetica, Sans-Serif", 0},
    {"New York", nullptr, ", Helvetica, Sans-Serif", 0},
    {"Techno", nullptr, ", Helvetica, Sans-Serif", 0},
    {"Univers", nullptr, ", Helvetica, Sans-Serif", 0},
    {"Book Antiqua", nullptr, ", Times, Serif", 0},
    {"Bookman Old Style", nullptr, ", Times, Serif", 0},
    {"Cambria", nullptr, ", Times, Serif", 0},
    {"Georgia", nullptr, ", Times, Serif", 0},
    {"Times New Roman", nullptr, ", Times, Serif", 0},
    {"Trebuchet MS", nullptr, ", Times, Serif", 0},
    {"Apple Chancery", nullptr, ", Times, Serif", 0},
    {"Capitals", nullptr, ", Times, Serif", 0},
    {"Hoefler Text", nullptr, ", Times, Serif", 0},
    {"Sand", nullptr, ", Times, Serif", 0},
    {"Skia", nullptr, ", Times, Serif", 0},
    {"Textile", nullptr, ", Times, Serif", 0},
    {"Garamond", nullptr, ", Times, Serif", 0},
    {"Brush Script MT", nullptr, ", Cursive", 0},
    {"Comic Sans MS", nullptr, ", Cursive", 0},
    {"Lucida Handwriting", nullptr, ", Cursive", 0},
    {"Lucida Console", nullptr, ", Monospace", 0},
    {"Palatino Linotype", nullptr, ", Palatino, Times, Serif", 0},
    {"Minion", nullptr, ", Serif", 0},
    {"Berkeley", nullptr, ", Serif", 0},
    {"ITC Berkeley Oldstyle Std", nullptr, ", Serif", 0},
    {"Plantin MT Std", nullptr, ", Serif", 0},
    {"Plantin MT Std Bold", nullptr, ", Serif", 0},
    {"Plantin MT Std Semibold", nullptr, ", Serif", 0},
    {"GoudyOlSt BT", nullptr, ", Serif", 0},
    {"NewsGoth BT", nullptr, ", Sans-Serif", 0},
    {"Frutiger LT Std", nullptr, ", Sans-Serif", 0},
    {"Gill Sans MT", nullptr, ", Sans-Serif", 0},
    {"Gill Sans MT Bold", nullptr, ", Sans-Serif", 0},
    {"Gill Sans MT Italic", nullptr, ", Sans-Serif", 0},
    {"Futura", nullptr, ", Sans-Serif", 0},
    {"Futura Lt", nullptr, ", Sans-Serif", 0},
    {"Futura Lt BT", nullptr, ", Sans-Serif", 0},
    {"Futura Lt BT Bold", nullptr, ", Sans-Serif", 0},
    {"Futura Lt BT Italic", nullptr, ", Sans-Serif", 0},
    {"Futura Lt BT Light", nullptr, ", Sans-Serif", 0},
    {"Futura Lt BT Light Italic", nullptr, ", Sans-Serif", 0},
    {"Futura Md", nullptr, ", Sans-Serif", 0},
    {"Futura Md BT", nullptr, ", Sans-Serif", 0},
    {"Futura Md BT Bold", nullptr, ", Sans-Serif", 0},
    {"Futura Md BT Italic", nullptr, ", Sans-Serif", 0},
    {"Futura Md BT Light", nullptr, ", Sans-Serif", 0},
    {"Futura Std", nullptr, ", Sans-Serif", 0},
    {"Futura Std BT", nullptr, ", Sans-Serif", 0},
    {"Futura Std BT Bold", nullptr, ", Sans-Serif", 0},
    {"Futura Std BT Italic", nullptr, ", Sans-Serif", 0},
    {"Futura Std BT Light", nullptr, ", Sans-Serif", 0},
    {"Gotham", nullptr, ", Sans-Serif", 0},
    {"Gotham Narrow Light", nullptr, ", Arial Narrow, Sans-Serif", 0},
    {"Gotham XNarrow", nullptr, ", Arial Narrow, Sans-Serif", 0},
    {"Gotham XNarrow Light", nullptr, ", Arial Narrow, Sans-Serif", 0},
    {"Gotham XNarrow Medium", nullptr, ", Arial Narrow, Sans-Serif", 0},
    {"MS Sans Serif", "Microsoft Sans Serif, Helvetica, Sans-Serif", nullptr, 0},
    {"Palatino", "Palatino Linotype, Palatino, Times, Serif", nullptr, 0},
    {"Symbol", "Symbol", nullptr, FONT_MODIFIER_SYMBOL},
    {"Futura Std Bold", "Futura Std BT Bold, Sans-Serif", nullptr, 0},
    {"Futura Std Italic", "Futura Std BT Italic, Sans-Serif", nullptr, 0},
    {"Futura Std Light", "Futura Std BT Light, Sans-Serif", nullptr, 0},
    {"Gotham Narrow", "Gotham, Arial Narrow, Sans-Serif", nullptr, 0},
    {"Gotham Narrow Medium", "Gotham Narrow Medium Light, Arial Narrow, Sans-Serif", nullptr, 0},
};
static_assert(std::size(default_rows) == 98);
using default_table = packed_rows<default_rows, &default_entry::name, &default_entry::family, &default_entry::suffix>;

const char* const generic_names[] = {"cursive", "fantasy", "monospace", "sans-serif", "serif"};

const char* const symbol_names[] = {
    "Adobe Fan Heiti Std B", "Adobe Fangsong Std R", "Adobe Gothic Std B", "Adobe Heiti Std R",
    "Adobe Kaiti Std R", "Adobe Ming Std R", "Adobe Myungjo Std M", "Adobe Song Std L",
    "Apple Symbols", "Bookshelf Symbol 7", "Cambria Math", "Commercial Pi",
    "Computer Modern", "Corel", "HM Phonetic", "HoloLens MDL2 Assets",
    "Lucida Math", "Marlett", "Mathematical Pi", "MS Outlook",
    "MS Reference Specialty", "MT Exrta", "OpenSymbol", "Segoe Fluent Icons",
    "Segoe MDL2 Assets", "SWGamekeys MT", "SWMacro", "Symbol",
    "Webdings", "Wingdings", "Wingdings 2", "Wingdings 3",
    "SymbolPS", "VisualUI", "Zapf Dingbats",
};
static_assert(std::size(symbol_names) == 35);

using font_text::equal_no_case;
using font_text::trim;

// The trimmed items of a comma-separated list, up to the first empty one.
std::vector<std::string> list_items(const char* list) {
  std::vector<std::string> items;
  if (!list) return items;
  std::string all(list);
  size_t start = 0;
  while (true) {
    size_t comma = all.find(',', start);
    std::string item = trim(all.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (item.empty()) break;
    items.push_back(item);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return items;
}

// The words of a text as the system's word scanner cuts them.
std::vector<std::string> words_of(const char* text) {
  std::vector<std::string> words;
  size_t length = 0;
  for (const char* word = xString::next_plain_word(text, &length); word;
       word = xString::next_plain_word(word + length, &length))
    words.emplace_back(word, length);
  return words;
}

void copy_out(char* destination, int size, const char* text) {
  if (!destination || size <= 0 || destination == text) return;
  std::snprintf(destination, static_cast<size_t>(size), "%s", text);
}

}  // namespace

font_sub_table::font_sub_table() = default;
font_sub_table::~font_sub_table() = default;

int font_sub_table::load_default_table() {
  if (!entries.empty()) return 0;
  entries.reserve(CAPACITY);
  const default_entry* rows = default_table::rows();
  for (size_t row = 0; row < default_table::size(); ++row) {
    const default_entry& item = rows[row];
    if (static_cast<int>(entries.size()) >= CAPACITY) {
      mb::internal("font_sub_table::load_default_table", 1, ERROR_OVERFLOW);
      return ERROR_OVERFLOW;
    }
    std::string family = item.family ? item.family : std::string(item.name) + item.suffix;
    entries.push_back({item.name, item.modifiers, family});
  }
  return 0;
}

const font_sub_table::entry_s* font_sub_table::get_entry(int index) const {
  return index >= 0 && index < get_entry_count() ? &entries[index] : nullptr;
}

int font_sub_table::find_name(const char* name) const {
  if (!name) return ERROR_EOD;
  for (size_t i = 0; i < entries.size(); ++i)
    if (equal_no_case(entries[i].name.c_str(), name)) return static_cast<int>(i);
  return ERROR_EOD;
}

int font_sub_table::conform_name(const char* name, char* destination, int size, uint32_t* modifiers) const {
  if (modifiers) *modifiers = 0;
  if (!name) name = "";
  int found = find_name(name);
  if (found >= 0) {
    std::string family = entries[found].family;  // the destination may be the name
    copy_out(destination, size, family.c_str());
    if (modifiers) *modifiers = entries[found].modifiers;
    return 0;
  }
  if (const char* listed = font_support::find_symbol_font_name(name)) {
    if (modifiers) *modifiers = FONT_MODIFIER_SYMBOL;
    if (std::strcmp(listed, name) != 0) {
      copy_out(destination, size, listed);
      return 0;
    }
  }
  copy_out(destination, size, name);
  return ERROR_EOD;
}

int font_sub_table::cleanup_name(char* name, char* destination) {
  if (!name) return 0;
  std::string clean;
  for (std::string word : words_of(name)) {
    for (size_t i = 0; i < word.size(); ++i)
      word[i] = i == 0 ? font_text::ascii_upper(word[i]) : font_text::ascii_lower(word[i]);
    if (!clean.empty()) clean += ' ';
    clean += word;
  }
  if (clean.size() > CLEAN_SIZE - 1) clean.resize(CLEAN_SIZE - 1);
  // Without a destination the name is rewritten in place, cut to its own
  // length (the scanner's punctuation words may come back spaced out).
  if (!destination && clean.size() > std::strlen(name)) clean.resize(std::strlen(name));
  char* out = destination ? destination : name;
  std::memcpy(out, clean.c_str(), clean.size() + 1);
  return 0;
}

int font_sub_table::adjust_to_single_name(char* name) {
  if (!name) return 0;
  if (char* comma = std::strchr(name, ',')) *comma = 0;
  std::string single = trim(name);
  std::memcpy(name, single.c_str(), single.size() + 1);
  return 0;
}

uint32_t font_sub_table::adjust_modifiers(char* name) {
  if (!name) return 0;
  uint32_t bits = 0;
  std::string rebuilt;
  for (const std::string& word : words_of(name)) {
    if (equal_no_case(word.c_str(), "bold")) {
      bits |= FONT_MODIFIER_BOLD;
    } else if (equal_no_case(word.c_str(), "italic")) {
      bits |= FONT_MODIFIER_ITALIC;
    } else {
      if (!rebuilt.empty()) rebuilt += ' ';
      rebuilt += word;
    }
  }
  if (rebuilt.size() < std::strlen(name)) std::memcpy(name, rebuilt.c_str(), rebuilt.size() + 1);
  return bits;
}

int font_sub_table::default_add_item(const char* name, uint32_t size) {
  std::string trimmed = trim(name ? name : "");
  if (trimmed.empty()) trimmed = "(default)";
  if (!sgml_element::is_data_available(name)) ++no_name_count;
  bool counted = false;
  for (usage_s& record : usage)
    if (record.size == 0 && equal_no_case(record.name, trimmed.c_str())) {
      ++record.count;
      counted = true;
      break;
    }
  if (!counted) {
    usage_s record{};
    std::snprintf(record.name, sizeof record.name, "%.*s", NAME_SIZE - 1, trimmed.c_str());
    record.count = 1;
    usage.push_back(record);
  }
  if (!sgml_element::is_data_available(size)) ++no_size_count;
  uint32_t key = size == 0 ? 0xFFFFFFFFu : size;
  for (usage_s& record : usage)
    if (record.size == key) {
      ++record.count;
      return 0;
    }
  usage_s record{};
  record.size = key;
  record.count = 1;
  usage.push_back(record);
  return 0;
}

int font_sub_table::default_get_best_font_name(char* destination) const {
  int best = -1;
  for (size_t i = 0; i < usage.size(); ++i)
    if (usage[i].size == 0 && (best < 0 || usage[i].count > usage[best].count)) best = static_cast<int>(i);
  if (best < 0 || usage[best].name[0] == 0) return ERROR_EOD;
  if (destination) std::snprintf(destination, NAME_SIZE, "%s", usage[best].name);
  return best;
}

int font_sub_table::default_get_best_font_size(uint32_t* size) const {
  int best = -1;
  for (size_t i = 0; i < usage.size(); ++i)
    if (usage[i].size != 0 && (best < 0 || usage[i].count > usage[best].count)) best = static_cast<int>(i);
  if (best < 0) return ERROR_EOD;
  if (size) *size = usage[best].size;
  return best;
}

int font_sub_table::default_font_dump() const {
  support::adm_printf("default_font_dump() - ");
  for (size_t i = 0; i < usage.size(); ++i)
    support::adm_printf("\t%2d %4d %08X %s", static_cast<int>(i), usage[i].count, usage[i].size, usage[i].name);
  return 0;
}

namespace font_support {

int is_generic_font_name(const char* name) {
  if (!name) return 0;
  std::string item = trim(name);
  for (const char* generic : generic_names)
    if (equal_no_case(item.c_str(), generic)) return 1;
  return 0;
}

int has_generic_font_name(const char* list) {
  if (!list) return 0;
  // The last item that is not empty, unless the list starts with an empty one.
  std::string all(list), last;
  size_t start = 0;
  for (bool first = true;; first = false) {
    size_t comma = all.find(',', start);
    std::string item = trim(all.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (item.empty() && first) return 0;
    if (!item.empty()) last = item;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return is_generic_font_name(last.c_str());
}

const char* find_symbol_font_name(const char* name) {
  if (!name) return nullptr;
  for (const char* symbol : symbol_names)
    if (equal_no_case(symbol, name)) return symbol;
  return nullptr;
}

int is_symbol_font_name(const char* name) { return find_symbol_font_name(name) ? 1 : 0; }

int has_symbol_font_name(const char* list) {
  for (const std::string& item : list_items(list))
    if (is_symbol_font_name(item.c_str())) return 1;
  return 0;
}

}  // namespace font_support
