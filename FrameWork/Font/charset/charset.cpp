// Character-set translation.
#include "FrameWork/Font/charset/charset.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>

#include "FrameWork/Font/charset/charset_sets.h"
#include "FrameWork/Font/charset/font_text.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/string_table.h"

namespace {

// The first string ids of the built-in sets, in their load order.
constexpr int builtin_sets[] = {10100, 10200, 10500, 11000, 11500, 12000, 12500, 13000, 13500, 15500};

// A set's lookup index: for each page of 256 source codes that the set
// uses, the position of the first record of every code (-1 for none), so a
// lookup finds at once what a walk of the set finds first.
struct set_index {
  // Pages are stored in order of first use, so the number here is the place in `pages` plus 1,
  // which leaves 0 free to mean an unused page. Code 0x2022 reads page_of[0x20]; if that holds 1,
  // its position is pages[0][0x22].
  std::array<uint16_t, 256> page_of{};  // page number + 1, 0 = no code there
  std::vector<std::array<int32_t, 256>> pages;

  int find(uint16_t code) const {
    const uint16_t page = page_of[code >> 8];
    return page ? pages[page - 1][code & 0xFF] : -1;
  }
};

// The tables all translators share. `indexes` runs parallel to `sets`, while `chars` and
// `descriptions` are common pools: a set owns the run of `char_count` records from `first_char`,
// and a record refers to its description by index.
struct tables_s {
  std::vector<charset_set_s> sets;
  std::vector<charset_char_s> chars;
  std::vector<std::string> descriptions;
  std::vector<set_index> indexes;
};

// The built-in state, for drop_loaded_sets.
struct builtin_state_s {
  // Sets and indexes are kept as full copies because a later load may overwrite an entry in place.
  // Records and descriptions are only ever appended by a load, so their counts are enough to cut
  // them back.
  std::vector<charset_set_s> sets;
  std::vector<set_index> indexes;
  size_t chars = 0;
  size_t descriptions = 0;
};

tables_s* tables = nullptr;
builtin_state_s* builtin = nullptr;

// Builds the tables once per process, whichever thread comes first. `tables` has to be set before
// load_tables runs: that function and the loaders below it call make_tables when it is null, which
// would enter the same call_once again from within. The snapshot comes last so that it holds all
// the built-in sets.
void make_tables() {
  static std::once_flag made;
  std::call_once(made, [] {
    tables = new tables_s;  // kept for the life of the process
    charset::load_tables();
    builtin = new builtin_state_s{tables->sets, tables->indexes, tables->chars.size(), tables->descriptions.size()};
  });
}

// Rebuilds the index of one set from its records. The set must already be stored in
// `tables->sets`, its records in `chars`, and `indexes` must have an entry at this place.
// Positions count from the set's own first record, not from the start of the shared pool.
void build_index(int set) {
  const charset_set_s& record = tables->sets[set];
  set_index index;
  for (int i = 0; i < record.char_count; ++i) {
    const uint16_t code = tables->chars[record.first_char + i].source;
    uint16_t& page = index.page_of[code >> 8];
    if (!page) {
      index.pages.emplace_back();
      index.pages.back().fill(-1);
      page = static_cast<uint16_t>(index.pages.size());
    }
    int32_t& slot = index.pages[page - 1][code & 0xFF];
    if (slot < 0) slot = i;  // the first record of a code wins
  }
  tables->indexes[set] = std::move(index);
}

using font_text::equal_no_case;
using font_text::trim;

// A code in hexadecimal with "0x" or in decimal; an empty field gives 0.
uint32_t parse_code(const std::string& field) {
  std::string text = trim(field);
  uint32_t value = 0;
  if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    for (size_t i = 2; i < text.size(); ++i) {
      char c = text[i];
      int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (digit < 0) break;
      value = value * 16 + static_cast<uint32_t>(digit);
    }
  } else {
    for (char c : text) {
      if (c < '0' || c > '9') break;
      value = value * 10 + static_cast<uint32_t>(c - '0');
    }
  }
  return value;
}

// Cuts the text to size - 1 characters and always ends it with a zero, so `size` must be at least
// 1. A 24-byte field takes 23 characters.
void copy_text(char* destination, size_t size, const std::string& text) {
  size_t length = std::min(text.size(), size - 1);
  std::memcpy(destination, text.data(), length);
  destination[length] = 0;
}

// A header line "name: value" of one of the four names, applied to the set.
bool parse_header_line(const std::string& line, charset_set_s* set) {
  size_t colon = line.find(':');
  if (colon == std::string::npos) return false;
  std::string name = trim(line.substr(0, colon));
  std::string value = trim(line.substr(colon + 1));
  if (equal_no_case(name.c_str(), "Set Name")) {
    copy_text(set->set_name, sizeof set->set_name, value);
  } else if (equal_no_case(name.c_str(), "Font Name")) {
    copy_text(set->font_name, sizeof set->font_name, value);
  } else if (equal_no_case(name.c_str(), "Character Set")) {
    set->charset = parse_code(value);
  } else if (equal_no_case(name.c_str(), "Default Quality")) {
    set->default_quality = value.empty() ? 0 : value[0];
  } else {
    return false;
  }
  return true;
}

// One character line: fields split at single "|", "||" a literal "|".
charset_char_s parse_char_line(const std::string& line) {
  std::vector<std::string> fields(1);
  size_t separators = 0;
  size_t rest = std::string::npos;  // where the fifth field starts
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '|') {
      if (i + 1 < line.size() && line[i + 1] == '|') {
        fields.back() += '|';
        ++i;
        continue;
      }
      ++separators;
      fields.emplace_back();
      if (separators == 4) rest = i + 1;
      continue;
    }
    fields.back() += line[i];
  }
  charset_char_s record{};
  auto field = [&](size_t n) { return n < fields.size() ? fields[n] : std::string(); };
  // Codes are kept to 16 bits: a larger number in the field loses its upper part.
  record.source = static_cast<uint16_t>(parse_code(field(0)));
  record.target = static_cast<uint16_t>(parse_code(field(1)));
  copy_text(record.text, sizeof record.text, trim(field(2)));
  std::string klass = trim(field(3));
  record.char_class = klass.empty() ? 0 : klass[0];
  // A description is taken only with exactly four single bars. A bar inside the description must
  // therefore be doubled, or the line counts five separators and the record keeps description 0.
  if (separators == 4 && rest != std::string::npos) {
    std::string description = trim(field(4));
    if (!description.empty()) {
      record.description = static_cast<int32_t>(tables->descriptions.size());
      tables->descriptions.push_back(description);
    }
  }
  return record;
}

}  // namespace

charset::charset() { make_tables(); }

charset::~charset() = default;

// Copies the set's data into the translator, and -1 puts back the unselected state. The copied
// `set_first` is used together with the shared index of `current_set`, so after a load that
// replaces this set it has to be selected again for the two to match. An index out of range leaves
// the selection as it was.
int charset::set_current_set(int index) {
  if (!tables || tables->sets.empty()) return mb::internal("charset::set_current_set", 1, ERROR_CONDITION), ERROR_CONDITION;
  if (index < -1 || index >= static_cast<int>(tables->sets.size())) {
    mb::internal("charset::set_current_set", 1, ERROR_PARAMETER | 1);
    return ERROR_PARAMETER | 1;
  }
  current_set = index;
  if (index == -1) {
    set_first = -1;
    set_char_count = 0;
    set_charset = 0xFFFFFFFF;
    set_name[0] = 0;
    return 0;
  }
  const charset_set_s& record = tables->sets[index];
  set_first = record.first_char;
  set_char_count = record.char_count;
  set_charset = record.charset;
  copy_text(set_name, sizeof set_name, record.set_name);  // cut to 63 characters
  return 0;
}

// Walks the sets in load order, so the earliest match wins. When none matches, the previous
// selection is cleared rather than kept, and translation then runs as without a set.
int charset::set_font(const char* font_name, int character_set) {
  if (!tables || tables->sets.empty()) {
    mb::internal("charset::set_font", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  const char* name = font_name ? font_name : "";
  for (size_t i = 0; i < tables->sets.size(); ++i) {
    const charset_set_s& record = tables->sets[i];
    if (!equal_no_case(record.font_name, name)) continue;
    if (character_set != -1 && record.charset != static_cast<uint32_t>(character_set)) continue;
    return set_current_set(static_cast<int>(i));
  }
  set_current_set(-1);
  return ERROR_EOD;
}

// Gives the position within the set, or -1. A set must be selected, as `current_set` is used as an
// index unchecked; both callers test it first. Add `set_first` to reach the record in the shared
// pool.
int charset::lookup(uint16_t character) const { return tables->indexes[current_set].find(character); }

int charset::translate_char(uint16_t character, uint16_t* result, char* text, char* char_class, char* description) {
  // Fills whichever outputs the caller asked for; null ones are skipped. The 24 bytes match the
  // size of a record's text field.
  auto give = [&](uint16_t code, const char* replacement, char klass, const char* desc, int answer) {
    if (result) *result = code;
    if (text) std::snprintf(text, 24, "%s", replacement);
    if (char_class) *char_class = klass;
    if (description) std::snprintf(description, DESCRIPTION_SIZE, "%s", desc);
    return answer;
  };
  // The missing set is tested before the carriage return, so without a set code 13 also answers
  // ERROR_EOD here, whereas `translate` passes it through in both cases.
  if (current_set < 0) return give(character, "", 'N', "", ERROR_EOD);
  if (character == 13) return give(13, "", 'E', "New Line", 0);
  int position = lookup(character);
  // The replacement is stored signed; the cast to 16 bits brings back codes above 0x7FFF, so a
  // stored -3 comes out as 0xFFFD.
  if (position < 0) return give(static_cast<uint16_t>(replacement_char), "", 'N', "", ERROR_EOD);
  const charset_char_s& record = tables->chars[set_first + position];
  const char* desc = record.description > 0 ? tables->descriptions[record.description].c_str() : "";
  return give(record.target, record.text, record.char_class, desc, position);
}

// Adds the message text first, then the error that points at it by index; get_error_message and
// errors_to_log rely on that index. The level only chooses between the two wordings.
int charset::log_character(uint32_t character, int level, const char* description, int source_position,
                           int output_position) {
  char what[320];
  if (description && *description)
    std::snprintf(what, sizeof what, "%u (U+%04X, %s)", character, character, description);
  else
    std::snprintf(what, sizeof what, "%u (U+%04X)", character, character);
  char message[400];
  if (level == LOG_ERROR)
    std::snprintf(message, sizeof message, "Error: Character %s was not translated", what);
  else
    std::snprintf(message, sizeof message, "Warning: Character %s was poorly translated", what);
  messages.emplace_back(message);
  errors.push_back({character, level, source_position, output_position, static_cast<int32_t>(messages.size() - 1)});
  return 0;
}

// Classes other than N and P count as good renderings and leave the log unchanged.
int charset::add_character_error(uint32_t character, char char_class, const char* description, int source_position,
                                 int output_position) {
  if (char_class == 'N') return log_character(character, LOG_ERROR, description, source_position, output_position);
  if (char_class == 'P') return log_character(character, LOG_WARNING, description, source_position, output_position);
  return 0;
}

// The common body of the three translate_string forms. `source` must end with a zero. A record
// gives either its replacement text or its target code; a character without a record is treated as
// class N and gives the replacement character.
template <typename In, typename Out>
int charset::translate(const In* source, Out* destination, int size) {
  // One place is for the terminating zero and one more stays free. A size of 10 allows 8
  // characters, puts the zero at index 8 and returns 9 when full.
  int capacity = (size <= 0 ? DEFAULT_OUTPUT_SIZE : size) - 2;
  if (capacity < 0) capacity = 0;
  int out = 0;
  int overflow = 0;
  auto put = [&](uint32_t code) {
    if (out >= capacity) return false;
    destination[out++] = static_cast<Out>(code);
    return true;
  };
  for (int at = 0; source[at] && !overflow; ++at) {
    // Made unsigned before widening, since a plain char may be signed: byte 0xE9 must become 233
    // and not a huge number that matches no code.
    uint32_t character = static_cast<std::make_unsigned_t<In>>(source[at]);
    if (character == 13) {  // with or without a set, never logged
      if (!put(13)) overflow = 1;
      continue;
    }
    if (current_set < 0) {
      log_character(character, LOG_ERROR, nullptr, at, out);
      if (!put(character)) overflow = 1;
      continue;
    }
    const int position = lookup(static_cast<uint16_t>(character));
    const charset_char_s* record = position >= 0 ? &tables->chars[set_first + position] : nullptr;
    const char klass = record ? record->char_class : 'N';
    if (klass == 'N' || klass == 'P') {
      const char* description =
          record && record->description > 0 ? tables->descriptions[record->description].c_str() : nullptr;
      // Logged before anything is written, so `out` is the place where the rendering starts. A
      // character that then does not fit is in the log all the same.
      log_character(character, klass == 'N' ? LOG_ERROR : LOG_WARNING, description, at, out);
    }
    // Class E goes by its target code even when the record has a text. The other classes prefer
    // the text, which may be several characters for one source character; an overflow inside it
    // leaves the part that fitted.
    if (klass != 'E' && record && record->text[0]) {
      for (const char* c = record->text; *c; ++c)
        if (!put(static_cast<unsigned char>(*c))) {
          overflow = 1;
          break;
        }
    } else if (!put(record ? record->target : static_cast<uint16_t>(replacement_char))) {
      overflow = 1;
    }
  }
  destination[out] = 0;
  return overflow ? ERROR_OVERFLOW : out + 1;
}

int charset::translate_string(const char* source, char* destination, int size) {
  return translate(source, destination, size);
}

int charset::translate_string(const char16_t* source, char* destination, int size) {
  return translate(source, destination, size);
}

int charset::translate_string(const char16_t* source, char16_t* destination, int size) {
  reset_error_data();
  return translate(source, destination, size);
}

// Both lists must be emptied together, because the errors hold indexes into the messages.
int charset::reset_error_data() {
  errors.clear();
  messages.clear();
  return 0;
}

const charset_error_s* charset::get_error(int index) const {
  return index >= 0 && index < get_error_count() ? &errors[index] : nullptr;
}

const char* charset::get_error_message(int index) const {
  return index >= 0 && index < get_error_count() ? messages[errors[index].message].c_str() : nullptr;
}

// With no log given it only counts. Fields of the template other than the type and the two
// positions go into the log unchanged. The message is passed as an argument to "%s" so that a
// percent sign in a description is not read as a format.
int charset::errors_to_log(log* target, const log_entry_s* entry_template) {
  if (!target) return get_error_count();
  log_entry_s entry{};
  if (entry_template) entry = *entry_template;
  for (const charset_error_s& error : errors) {
    entry.type = static_cast<uint32_t>(error.level);
    entry.sx = error.source_position;
    entry.sy = error.output_position;
    target->add_message(&entry, "%s", messages[error.message].c_str());
  }
  return get_error_count();
}

// On the very first call it goes through make_tables, which calls it back with `tables` set to do
// the real work. A set that fails does not stop the others; the first failure is what is returned.
// Called again, it loads the built-in sets anew over their old entries.
int charset::load_tables() {
  if (!tables) {
    make_tables();
    return 0;
  }
  if (tables->descriptions.empty()) tables->descriptions.emplace_back("--");
  charset_sets::register_table();
  int first_failure = 0;
  for (int first : builtin_sets) {
    if (!charset_sets::text(first)) continue;  // a set the library does not hold
    int result = load_table_set(charset_sets::module(), first);
    if (result < 0 && first_failure == 0) first_failure = result;
  }
  return first_failure;
}

// Undoes later loads by restoring the copied sets and indexes and cutting the two pools to their
// built-in lengths. It does nothing until the snapshot exists.
void charset::drop_loaded_sets() {
  if (!tables || !builtin) return;
  tables->sets = builtin->sets;
  tables->indexes = builtin->indexes;
  tables->chars.resize(builtin->chars);
  tables->descriptions.resize(builtin->descriptions);
}

// Reads strings with consecutive ids, one line of the set text each, until an id has none. A gap
// in the numbering therefore ends the set.
int charset::load_table_set(HINSTANCE module, int first_id) {
  std::string text;
  for (int id = first_id;; ++id) {
    const char* line = support::load_module_string(module, id);
    if (!line) break;
    text += line;
    text += '\n';
  }
  if (text.empty()) {
    mb::internal("charset::load_table_set", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  return load_table_set_text(text.data(), static_cast<int>(text.size()));
}

// A null name, an unreadable file and an empty one all end as empty text and give ERROR_CONDITION.
// Binary reading keeps carriage returns, which load_table_set_text strips.
int charset::load_table_set(const char* file_name) {
  std::string text;
  if (file_name) {
    std::ifstream file(file_name, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    text = content.str();
  }
  if (text.empty()) {
    mb::internal("charset::load_table_set", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  return load_table_set_text(text.data(), static_cast<int>(text.size()));
}

// Unlike the other loaders it does not build the tables itself, so they must exist, for instance
// through a `charset` made earlier. The whole pool is read as one text from its start.
int charset::load_table_set(xStringPool* pool) {
  if (!tables || !pool) {
    mb::internal("charset::load_table_set", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  int length = pool->get_pool_size();
  return load_table_set_text(length > 0 ? pool->get_string_pointer(0) : "", length);
}

int charset::load_table_set_text(const char* text, int length) {
  if (!tables) make_tables();
  // Takes up index 0, because a record with description 0 has none. Without this entry the first
  // real description would be lost.
  if (tables->descriptions.empty()) tables->descriptions.emplace_back("--");
  std::vector<std::string> lines;
  if (text && length > 0) {
    std::string all(text, static_cast<size_t>(length));
    size_t start = 0;
    while (start < all.size()) {
      size_t end = all.find('\n', start);
      if (end == std::string::npos) end = all.size();
      std::string line = all.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      start = end + 1;
    }
  }
  charset_set_s set{};
  // The header lasts until the first line that is not one of its four names. From there on all
  // lines become character records, blank ones and late header lines included.
  size_t at = 0;
  while (at < lines.size() && parse_header_line(lines[at], &set)) ++at;

  int index = -1;
  for (size_t i = 0; i < tables->sets.size(); ++i)
    if (tables->sets[i].charset == set.charset && equal_no_case(tables->sets[i].font_name, set.font_name)) {
      // A set with the same character set and font name is replaced in place, so set indexes stay
      // stable. Its old records remain in the pool with nothing referring to them.
      index = static_cast<int>(i);
      break;
    }
  set.first_char = static_cast<int32_t>(tables->chars.size());
  for (; at < lines.size(); ++at) tables->chars.push_back(parse_char_line(lines[at]));
  set.char_count = static_cast<int32_t>(tables->chars.size()) - set.first_char;
  if (index < 0) {
    index = static_cast<int>(tables->sets.size());
    tables->sets.push_back(set);
    tables->indexes.emplace_back();
  } else {
    tables->sets[index] = set;
  }
  // Must come after the set is stored and its index entry exists, as build_index reads the one and
  // writes the other.
  build_index(index);
  return 0;
}

int charset::get_set_count() {
  make_tables();
  return static_cast<int>(tables->sets.size());
}

// Null for an index out of range. The pointer leads into a vector, so a later load may make it
// invalid.
const charset_set_s* charset::get_set(int index) {
  make_tables();
  return index >= 0 && index < static_cast<int>(tables->sets.size()) ? &tables->sets[index] : nullptr;
}

// `text` needs at least 20 bytes, for "Traditional Chinese" and its zero. A code not in the list
// gives "Unknown", and the result is 0 either way.
int charset::get_windows_charset_description(int code, char* text) {
  static const struct {
    int code;
    const char* name;
  } names[] = {{0, "ANSI"},           {1, "Default"},
               {2, "Symbol"},         {77, "Macintosh"},
               {128, "Shift Japanese"}, {129, "Hangul"},
               {130, "Korean"},       {134, "Guojia Biaozhun"},
               {136, "Traditional Chinese"}, {161, "Greek"},
               {162, "Turkish"},      {163, "Vietnamese"},
               {177, "Hebrew"},       {178, "Arabic"},
               {186, "Baltic"},       {204, "Russian"},
               {222, "Thai"},         {238, "Eastern European"},
               {255, "OEM"}};
  const char* name = "Unknown";
  for (const auto& entry : names)
    if (entry.code == code) name = entry.name;
  if (text) std::strcpy(text, name);
  return 0;
}
