// Value texts into property value words and back: the translation by value
// type with the DTD's validators, the error words that keep the text as
// written, the measure, colour, date and coordinate checks, and the text
// form of every kind of word.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/xstring_copy.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "FrameWork/Support/ui/color_palette.h"

namespace {

constexpr int soft_code(int code) { return static_cast<int>(0x80000000u | pv_code_field(code)); }

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string trimmed(const char* text) {
  const char* end = text + std::strlen(text);
  while (is_space(*text)) ++text;
  while (end > text && is_space(end[-1])) --end;
  return std::string(text, end);
}

// Under XML quoting only the five predefined references may be named, and
// no bare quote, '<' or '>' may stand in a value.
bool breaks_xml_quoting(const char* text) {
  static const char* const allowed[] = {"&lt;", "&gt;", "&amp;", "&quot;", "&apos;"};
  // From one of the four characters that matter to the next: the runs
  // between them are passed over in one call each.
  constexpr const char* marks = "\"<>&";
  for (const char* p = text + std::strcspn(text, marks); *p; p += 1 + std::strcspn(p + 1, marks)) {
    if (*p != '&') return true;
    if (p[1] == '#') continue;
    bool known = false;
    for (const char* name : allowed)
      if (std::strncmp(p, name, std::strlen(name)) == 0) known = true;
    if (!known) return true;
  }
  return false;
}

void append_message(char* message, const char* text) {
  if (!message) return;
  size_t used = std::strlen(message);
  if (used + 1 >= SGML_MESSAGE_SIZE) return;
  std::snprintf(message + used, SGML_MESSAGE_SIZE - used, "%s", text);
}

// Windows' classic scheme, red in the low byte, until the window layer can
// answer for the system's current colours.
struct system_colour {
  const char* name;
  uint32_t rgb;
};
constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }
const system_colour system_colours[] = {
    {"Activeborder", rgb(212, 208, 200)},      {"Activecaption", rgb(10, 36, 106)},
    {"Appworkspace", rgb(128, 128, 128)},      {"Background", rgb(58, 110, 165)},
    {"Buttonface", rgb(212, 208, 200)},        {"Buttonhighlight", rgb(255, 255, 255)},
    {"Buttonshadow", rgb(128, 128, 128)},      {"Buttontext", rgb(0, 0, 0)},
    {"Captiontext", rgb(255, 255, 255)},       {"Graytext", rgb(128, 128, 128)},
    {"Highlight", rgb(10, 36, 106)},           {"Highlighttext", rgb(255, 255, 255)},
    {"Inactiveborder", rgb(212, 208, 200)},    {"Inactivecaption", rgb(128, 128, 128)},
    {"Inactivecaptiontext", rgb(212, 208, 200)}, {"Infobackground", rgb(255, 255, 225)},
    {"Infotext", rgb(0, 0, 0)},                {"Menu", rgb(212, 208, 200)},
    {"Menutext", rgb(0, 0, 0)},                {"Scrollbar", rgb(212, 208, 200)},
    {"Threeddarkshadow", rgb(64, 64, 64)},     {"Threedface", rgb(212, 208, 200)},
    {"Threedhighlight", rgb(255, 255, 255)},   {"Threedlightshadow", rgb(212, 208, 200)},
    {"Threedshadow", rgb(128, 128, 128)},      {"Window", rgb(255, 255, 255)},
    {"Windowframe", rgb(0, 0, 0)},             {"Windowtext", rgb(0, 0, 0)},
};

bool equal_no_case(const char* a, const char* b) {
  for (;; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
    if (!x) return true;
  }
}

}  // namespace

// ---- Error texts ----

const char* sgml_element::pv_error_to_string(uint32_t word) {
  static const char* const texts[] = {"",
                                      "Syntax Error",
                                      "Failure to Close Quote",
                                      "Units Missing or Not Appropriate",
                                      "Value Out of Range",
                                      "Value to Large for Field",
                                      "Invalid Keyword",
                                      "Value Required",
                                      "Duplicate Entry",
                                      "Overflow",
                                      "Value in Whole Units Only",
                                      "Unknown Unit Type",
                                      "Conflicting Values or Parameters",
                                      "Unknown CSS Property",
                                      "Unknown Error",
                                      "Unknown CSS Shorthand Value",
                                      "Bad XML Character Encoding"};
  int code = pv_code_of(word);
  return code < 17 ? texts[code] : "Unknown Error";
}

int sgml_element::correct_value(uint32_t* word, const uint32_t* source) {
  if (!word) return ERROR_PARAMETER;
  if (source) *word = *source;
  if (is_pt_error(*word)) {
    *word = PV_DEFAULT;
    return ERROR_SOFT;
  }
  return 0;
}

// The value text inside an error text: after the first ": " and its quote,
// up to the closing quote.
int sgml_element::get_original_error_value(uint32_t word, char* buffer, int size, sgml_data_s* record) {
  if (!buffer || !record) return ERROR_PARAMETER;
  if (size == 0) size = 256;
  buffer[0] = 0;
  if (is_pt_string(word)) {
    const char* text = get_string_pointer(record, word);
    if (!text) return ERROR_CONDITION;
    return xString::copy_and_truncate(text, buffer, size) < 0 ? ERROR_OVERFLOW : 0;
  }
  if (!is_pt_error(word) || pv_code_of(word) == PV_CODE_HEAP_OVERFLOW) return ERROR_EOD;
  const char* text = get_string_pointer(record, word);
  if (!text) return ERROR_EOD;
  // Attribute values stand in double quotes; the CSS validator's error
  // texts give the value bare after the first ": ".
  const char* start = std::strstr(text, ": \"");
  const bool quoted = start != nullptr;
  start = quoted ? start + 3 : std::strstr(text, ": ");
  if (!start) return ERROR_EOD;
  if (!quoted) start += 2;
  size_t length = std::strlen(start);
  if (quoted && length && start[length - 1] == '"') --length;
  if (!quoted && !length) return ERROR_EOD;
  if (static_cast<int>(length) >= size) {
    std::memcpy(buffer, start, size - 1);
    buffer[size - 1] = 0;
    return ERROR_OVERFLOW;
  }
  std::memcpy(buffer, start, length);
  buffer[length] = 0;
  return 0;
}

// ---- Colours ----

int sgml_element::string_to_rgb(const char* text, uint32_t* rgb_out, int mode) {
  if (!text) return static_cast<int>(0x81800000u);
  std::string colour = text;
  if (const char* bang = std::strchr(text, '!')) {
    if (mode == 1) return soft_code(PV_CODE_SYNTAX);
    if (!equal_no_case(trimmed(bang).c_str(), "!important")) return soft_code(PV_CODE_SYNTAX);
    colour.assign(text, bang - text);
    if (colour.size() > 127) colour.resize(127);
  }
  colour = trimmed(colour.c_str());
  unsigned long value = 0;
  int rc = color_palette::string_to_rgb(colour.c_str(), &value, mode);
  if (rc >= 0) {
    if (rgb_out) *rgb_out = static_cast<uint32_t>(value);
    return rc;
  }
  for (const system_colour& entry : system_colours) {
    if (equal_no_case(colour.c_str(), entry.name)) {
      if (rgb_out) *rgb_out = entry.rgb;
      return 0;
    }
  }
  return static_cast<int>(0x81800000u);
}

// ---- Checks of value texts ----

int sgml_element::validate_coords(const char* text, uint32_t* word, char* message) {
  if (!text || !*text) return static_cast<int>(0x81C00000u);
  uint32_t values[8] = {};
  int count = 0, items = 0, rc = 0;
  const char* p = text;
  while (true) {
    const char* comma = std::strchr(p, ',');
    size_t length = comma ? static_cast<size_t>(comma - p) : std::strlen(p);
    if (++items > 255 || length > 255) return static_cast<int>(0x82400000u);
    std::string item = trimmed(std::string(p, length).c_str());
    uint32_t value = 0;
    if (xString::string_to_pvalue(item.c_str(), &value) < 0) {
      append_message(message, ("Value " + item + " is invalid.").c_str());
      rc = soft_code(PV_CODE_SYNTAX);
    } else if (count < 8) {
      values[count] = value;
    }
    ++count;
    if (!comma) break;
    p = comma + 1;
  }
  if (rc < 0) return rc;
  if (count >= 8) return ERROR_OVERFLOW;
  uint32_t position = 0;
  if (put_data(&data, reinterpret_cast<const unsigned char*>(values), count * 4, &position) < 0) return ERROR_OVERFLOW;
  if (word) *word = 0xEA000000u | (static_cast<uint32_t>(count) << 22) | position;
  return 0;
}

int sgml_element::validate_multilength(const char* text, uint32_t*, char*) {
  return text && !trimmed(text).empty() ? 0 : static_cast<int>(0x81C00000u);
}

int sgml_element::validate_length(const char* text, uint32_t* word, char*) {
  if (!text || !*text) return static_cast<int>(0x81C00000u);
  return xString::string_to_pvalue(text, word);
}

int sgml_element::validate_pixels(const char* text, uint32_t* word, char*) {
  if (!text || !*text) return static_cast<int>(0x81C00000u);
  uint32_t value = 0;
  int rc = xString::string_to_pvalue(text, &value);
  if (rc < 0) return rc;
  if (word) *word = value;
  const uint32_t kind = value & 0xF8000000u;
  if (kind != 0 && kind != 0x08000000u) return soft_code(PV_CODE_UNITS);
  int64_t v = value & 0x03FFFFFFu;
  if (v & 0x02000000) v -= 0x04000000;
  if (v < 0 || v > 1000000) return soft_code(PV_CODE_RANGE);
  if (v % 100) return soft_code(PV_CODE_WHOLE_UNITS);
  return 0;
}

int sgml_element::validate_datetime(const char* text, uint32_t* word, char*) {
  if (word) *word = SGML_HEAP_STRING;
  if (!text || !*text) return static_cast<int>(0x81C00000u);
  const int syntax = soft_code(PV_CODE_SYNTAX);
  const size_t n = std::strlen(text);
  auto digit = [&](size_t i) { return i < n && text[i] >= '0' && text[i] <= '9'; };
  auto at = [&](size_t i, char c) { return i < n && text[i] == c; };
  for (size_t i = 0; i < 4; ++i)
    if (!digit(i)) return syntax;
  if (n == 4) return 0;
  if (!at(4, '-') || !digit(5) || !digit(6)) return syntax;
  if (n == 7) return 0;
  if (!at(7, '-') || !digit(8) || !digit(9)) return syntax;
  if (n == 10) return 0;
  if (!at(10, 'T') || !digit(11) || !digit(12) || !at(13, ':') || !digit(14) || !digit(15)) return syntax;
  size_t i = 16;
  if (!at(i, 'Z') && !at(i, '+') && !at(i, '-')) {
    if (!at(16, ':') || !digit(17) || !digit(18)) return syntax;
    i = 19;
    if (!at(i, 'Z') && !at(i, '+') && !at(i, '-')) {
      if (!at(i, '.')) return syntax;
      ++i;
      while (digit(i)) ++i;
    }
  }
  // The zone ends the text.
  if (at(i, 'Z')) return i + 1 == n ? 0 : syntax;
  if (at(i, '+') || at(i, '-'))
    return digit(i + 1) && digit(i + 2) && at(i + 3, ':') && digit(i + 4) && digit(i + 5) && i + 6 == n ? 0 : syntax;
  return syntax;
}

int sgml_element::validate_namespace_value(const char* text, char* message) {
  if (!text || !*text) return 0x01C00000;
  if (std::strlen(text) >= 2048) return 0x02400000;
  unsigned char first = static_cast<unsigned char>(text[0]);
  if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'))) {
    append_message(message, "Names/IDs must lead with alpha char.");
    return 0x00400000;
  }
  for (const char* p = text; *p; ++p) {
    if (is_space(*p)) {
      append_message(message, "Cannot contain spaces");
      return 0x00400000;
    }
  }
  for (const char* p = text; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    bool fine = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                c == ':' || c == '_';
    if (!fine) {
      append_message(message, "Must only contain letters, numbers, '_' and/or '-'.");
      return 0x00400000;
    }
  }
  return 0;
}

int sgml_element::is_data_available(const char* text) {
  return text && *text && std::strcmp(text, "(default)") != 0 && !is_mixed(text) ? 1 : 0;
}

// ---- Translation ----

// Stores the decoded text as a heap string (with the prefix) or, with an
// error code, as an error word whose text keeps the value as written.
int sgml_element::store_value_text(const char* text, uint32_t* word, int code, const char* detail, const char* prefix) {
  std::string decoded;
  if (text && !std::strchr(text, '&')) {
    // Without a reference the decoded text is the text.
    if (code == 0 && is_xml_dtd() && breaks_xml_quoting(text)) code = PV_CODE_ENCODING;
    if (code == 0 && !(prefix && *prefix)) return store_plain_text(text, word);
    decoded = text;
  } else if (text) {
    // Most values are short: decoded on the stack, stored from there when
    // nothing goes before them.
    const size_t room = std::strlen(text) + 16;
    char small[256];
    std::vector<char> large;
    if (room > sizeof small) large.resize(room);
    char* out = large.empty() ? small : large.data();
    int count = 0;
    character_entities::cdata_to_string(text, out, static_cast<int>(room), &count, 1);
    if (code == 0 && is_xml_dtd() && breaks_xml_quoting(text)) code = PV_CODE_ENCODING;
    if (code == 0 && !(prefix && *prefix)) return store_plain_text(out, word);
    decoded = out;
  }
  if (!code) {
    std::string stored = prefix && *prefix ? std::string(prefix) + "\t" : std::string();
    stored += decoded;
    return store_plain_text(stored.c_str(), word);
  }
  std::string stored = pv_error_to_string(pv_code_field(code));
  if (detail && *detail) stored += std::string(", ") + detail;
  if (!decoded.empty()) stored += ": \"" + decoded + "\"";
  data.flags |= SGML_DATA_VALUE_FAILED;
  uint32_t position = 0;
  const int rc = store_heap_text(stored.c_str(), static_cast<int>(stored.size()), &position);
  if (rc <= 0) {
    if (rc == 0) *word = SGML_HEAP_OVERFLOW_MARK;
    return rc;
  }
  *word = SGML_HEAP_ERROR | pv_code_field(code) | position;
  return soft_code(code);
}

// A value text kept as a heap string word.
int sgml_element::store_plain_text(const char* text, uint32_t* word) {
  uint32_t position = 0;
  const int rc = store_heap_text(text, static_cast<int>(std::strlen(text)), &position);
  if (rc <= 0) {
    if (rc == 0) *word = SGML_HEAP_OVERFLOW_MARK;
    return rc;
  }
  *word = SGML_HEAP_STRING | position;
  return 0;
}

// Puts a value text on the heap: 1 and its position; 0 when the heap is
// full (marked on the record); ERROR_CONDITION when the heap cannot give it
// back.
int sgml_element::store_heap_text(const char* text, int length, uint32_t* position) {
  if (put_string(&data, text, position, length) < 0) {
    data.flags |= SGML_DATA_HEAP_OVERFLOW;
    return 0;
  }
  *position &= SGML_HEAP_POSITION_MASK;
  if (!get_heap_pointer(&data, static_cast<int>(*position))) {
    mb::internal("sgml_element::translate_value", "Heap Overflow", 1, -1);
    return ERROR_CONDITION;
  }
  return 1;
}

// ---- Style texts met again ----
//
// A style's translation depends on its text, the element and attribute
// tokens, the element's flags, the record's flags and the DTD; its result is
// the slots it appends, the record's flags, the result word, the slot
// counter, the validator's declaration position and the heap bytes it
// stored. Where a translation added no error, changed no slot before its own
// and left the element's status alone, those are kept by text and the heap
// position it started at; a later translation of the same text under the
// same conditions, from the same heap position, copies the slots and the
// heap bytes, sets each slot's name offset and column from its own positions
// as the validator and the declaration walk would, and tells the validator
// the position the last declaration gave it. Anything else translates afresh.

namespace {

std::atomic<bool> style_memo_on{true};
constexpr size_t style_memo_text_limit = 1024;
constexpr size_t style_memo_entry_limit = 4096;
constexpr size_t style_memo_heap_limit = 4096;

struct style_memo_entry_s {
  uint32_t element = 0, token = 0, element_flags = 0, dtd_flags = 0;
  uint16_t flags_before = 0, flags_after = 0;
  size_t property_count = 0;
  const dtd* vocabulary = nullptr;
  uint64_t generation = 0;
  uint64_t identity = 0;  // the vocabulary's identity, 0 for none
  dtd_css_validator validator = nullptr;
  std::vector<sgml_parameter_s> slots;   // appended after the holder
  std::vector<uint16_t> name_offsets;    // each slot's, less the value's position
  std::vector<int32_t> column_offsets;   // each slot's column less the style's, or -1: kept as copied
  uint32_t result_word = 0;
  int counter_after = 0;                 // relative to the first appended slot, or unchanged
  int last_position_offset = 0;
  // The value position and style column the kept slots' name offsets and
  // columns stand for: a translation at the same ones takes them as kept.
  int value_position = 0;
  int style_column = 0;
  bool value_kept = false;
  int32_t heap_before = 0;               // the heap position it started at
  std::vector<unsigned char> heap;       // the bytes it stored there
  std::string text;                      // the style text
};
constexpr int style_counter_unchanged = 0x7FFFFFFF;

// The element's own look-up in front of the kept styles: a few slots by a
// digest of the text, the element, the attribute and the heap position,
// each holding a kept entry (entries never change once kept). The slots
// are for the tables they were filled under: another object or another
// change number of the tables empties them.
constexpr size_t style_front_slots = 256;

uint64_t load_bytes(const char* p, size_t n) {
  uint64_t v = 0;
  if (n >= 8) {
    std::memcpy(&v, p, 8);
  } else {
    for (size_t i = 0; i < n; ++i) v |= static_cast<uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
  }
  return v;
}

size_t style_front_slot(const char* text, size_t length, uint32_t element, uint32_t token, int32_t heap) {
  uint64_t h = length * 0x9E3779B97F4A7C15ull;
  h ^= load_bytes(text, length);
  if (length > 8) h ^= load_bytes(text + length - 8, 8) * 0xC2B2AE3D27D4EB4Full;
  if (length > 16) h ^= load_bytes(text + length / 2 - 4, 8) * 0x165667B19E3779F9ull;
  h ^= (static_cast<uint64_t>(element) << 32 | token) * 0xD6E8FEB86659FD93ull;
  h ^= static_cast<uint64_t>(static_cast<uint32_t>(heap)) * 0xFF51AFD7ED558CCDull;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  return static_cast<size_t>(h >> 56) & (style_front_slots - 1);
}

}  // namespace

struct sgml_style_front {
  const dtd* vocabulary = nullptr;
  uint64_t changes = 0;   // the tables' change number they were filled under
  uint64_t identity = 0;  // the tables' identity, 0 until asked
  std::shared_ptr<const style_memo_entry_s> slots[style_front_slots];

  // Empties the slots unless they were filled under these tables as they
  // stand.
  void bind(const dtd* v) {
    const uint64_t now = v->changes();
    if (vocabulary == v && changes == now) return;
    for (auto& slot : slots) slot.reset();
    vocabulary = v;
    changes = now;
    identity = 0;
  }
};

namespace {

// Fronts no element holds any longer stay with their thread for its next
// element reading through the same tables: a command's new element starts
// with the slots the command before it filled. Each front serves one
// element at a time (one only the thread holds is free).
constexpr size_t style_fronts_kept = 4;

std::shared_ptr<sgml_style_front> style_front_for(const dtd* vocabulary) {
  thread_local std::vector<std::shared_ptr<sgml_style_front>> kept;
  std::shared_ptr<sgml_style_front>* free_front = nullptr;
  for (std::shared_ptr<sgml_style_front>& front : kept) {
    if (front.use_count() != 1) continue;
    // (use_count reads relaxed: an element let go on another thread wrote
    // its slots before its release, which this orders before the reuse.)
    std::atomic_thread_fence(std::memory_order_acquire);
    // (one for tables at the same address whose changes differ is emptied
    // by its bind: change numbers are never given twice)
    if (front->vocabulary == vocabulary) return front;
    if (!free_front) free_front = &front;
  }
  try {
    auto made = std::make_shared<sgml_style_front>();
    if (kept.size() < style_fronts_kept) kept.push_back(made);
    else if (free_front) *free_front = made;
    return made;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

// Kept styles are shared by every element reading through the same
// vocabulary, on any thread: each look-up and each new entry holds the lock.
struct sgml_style_memo {
  uint64_t identity = 0;  // the vocabulary's whose kept styles these are, 0 for an element's own
  std::mutex lock;
  std::unordered_map<std::string, std::shared_ptr<const style_memo_entry_s>> entries;
};

struct sgml_style_notes {
  std::vector<std::pair<int, int>> columns;  // slot, value offset in the text
  std::vector<int> offsets;                  // the declarations' offsets
  bool zero_position = false;
  int last_offset = 0;
};

namespace {

std::shared_ptr<sgml_style_memo> new_style_memo() {
  try {
    return std::make_shared<sgml_style_memo>();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// The kept styles of the vocabularies read last, by their identity: a
// command that loads the document's vocabulary afresh finds the styles the
// commands before it translated. A few vocabularies are kept, the one used
// longest ago dropped first.
constexpr size_t style_memo_vocabulary_limit = 4;

std::shared_ptr<sgml_style_memo> style_memo_for_vocabulary(uint64_t identity) {
  if (identity == 0) return new_style_memo();
  static std::mutex registry_lock;
  static std::vector<std::pair<uint64_t, std::shared_ptr<sgml_style_memo>>> registry;
  std::lock_guard<std::mutex> hold(registry_lock);
  for (size_t i = 0; i < registry.size(); ++i)
    if (registry[i].first == identity) {
      std::rotate(registry.begin(), registry.begin() + static_cast<long>(i), registry.begin() + static_cast<long>(i) + 1);
      return registry.front().second;
    }
  std::shared_ptr<sgml_style_memo> made = new_style_memo();
  if (!made) return made;
  made->identity = identity;
  try {
    registry.insert(registry.begin(), {identity, made});
    if (registry.size() > style_memo_vocabulary_limit) registry.pop_back();
  } catch (const std::bad_alloc&) {
  }
  return made;
}

// The look-up key: the text, then its element, attribute and heap position.
bool style_memo_key(std::string* key, const char* text, size_t length, uint32_t element, uint32_t token,
                    int32_t heap_position) {
  const uint32_t where[3] = {element, token, static_cast<uint32_t>(heap_position)};
  try {
    key->assign(text, length);
    key->append(reinterpret_cast<const char*>(where), sizeof where);
  } catch (const std::bad_alloc&) {
    key->clear();
    return false;
  }
  return true;
}

}  // namespace

void sgml_element::share_kept_styles(sgml_element& other) {
  if (&other == this) return;
  if (!other.style_memo) other.style_memo = new_style_memo();
  style_memo = other.style_memo;
}

void style_note_position(sgml_style_notes* notes, int offset, int position) {
  if (position == 0) notes->zero_position = true;
  notes->offsets.push_back(offset);
  notes->last_offset = offset;
}

void style_note_column(sgml_style_notes* notes, int slot, int value_offset) {
  notes->columns.emplace_back(slot, value_offset);
}

void sgml_element::set_style_memo_enabled(bool on) { style_memo_on.store(on, std::memory_order_relaxed); }

namespace {

uint16_t style_column_of(int style_column, int offset) {
  const int column = offset + (style_column < 0 ? 0 : style_column);
  return static_cast<uint16_t>(column > 0xFFFF ? 0xFFFF : column);
}

// No slot before the holder is one a translation would reuse or replace.
bool style_slots_before_are_fixed(const sgml_data_s& record, int count, const style_memo_entry_s* entry) {
  for (int i = 0; i < count; ++i) {
    const sgml_parameter_s& slot = record.parameters[i];
    if (!slot.token || (slot.flags & 0x30) == 0x10) return false;
    if (entry && !(slot.flags & SGML_PARAM_DELETED))
      for (const sgml_parameter_s& kept : entry->slots)
        if (kept.token == slot.token) return false;
  }
  return true;
}

}  // namespace

// A style attribute: a place holder slot for the attribute, then its
// declarations as CSS slots after it.
int sgml_element::translate_style(const char* text, uint32_t* word, uint32_t token, int* slot, int name_offset,
                                  int value_position) {
  const char* ampersand = std::strchr(text, '&');
  for (const char* p = ampersand; p; p = std::strchr(p + 1, '&')) {
    uint32_t code = 0;
    if (character_entities::entity_to_dchar(p, &code, 1, nullptr) < 0)
      return store_value_text(text, word, PV_CODE_ENCODING, nullptr, nullptr);
  }
  const int holder = get_parameter_last_slot(&data);
  if (holder < 0) return holder;
  sgml_parameter_s& place = data.parameters[holder];
  std::memset(&place, 0, sizeof place);
  place.token = token;
  place.flags = SGML_PARAM_DELETED | SGML_PARAM_STYLE_PLACE;
  place.name_offset = static_cast<uint16_t>(name_offset);
  const size_t length = std::strlen(text);
  const int first = data.parameter_count;
  dtd_css_position_note note = dtd::css_position_hook();
  const bool eligible = style_memo_on.load(std::memory_order_relaxed) && note && sgml_dtd && slot &&
                        slot != reinterpret_cast<int*>(1) && !style_notes && length < style_memo_text_limit &&
                        element_status == 0;
  // Whether a kept entry's translation is the one this text would get
  // here: the same element, attribute, flags, tables' settings and heap
  // position, room for its slots, and no slot before it that it would
  // reuse or replace.
  auto fits = [&](const style_memo_entry_s& e) {
    return e.element == data.element && e.token == token && e.element_flags == element_flags &&
           e.flags_before == data.flags && e.dtd_flags == sgml_dtd->dtd_flags &&
           e.property_count == sgml_dtd->properties.entries.size() && e.validator == sgml_dtd->css_validator &&
           e.heap_before == data.heap_last_position &&
           data.parameter_count + static_cast<int>(e.slots.size()) + 1 < data.parameter_slots &&
           style_slots_before_are_fixed(data, first - 1, &e);
  };
  // Takes a fitting entry's translation: 0, an error, or 1 when it cannot
  // be taken after all (nothing changed) and the text is translated afresh.
  auto take = [&](const style_memo_entry_s& e) {
    init_pointers(&data);
    if (!e.heap.empty()) {
      const int position = get_next_heap_position(&data, static_cast<int>(e.heap.size()));
      if (position != e.heap_before) {
        // Cannot happen with the room checked by the first translation.
        if (position >= 0) data.heap_last_position = e.heap_before;
        return 1;
      }
      std::memcpy(data.heap + position, e.heap.data(), e.heap.size());
    }
    style_offset = 0;
    // The slots go after the last in one copy: fits saw the room for them.
    sgml_parameter_s* to = data.parameters + data.parameter_count;
    if (!e.slots.empty()) std::memcpy(to, e.slots.data(), sizeof(sgml_parameter_s) * e.slots.size());
    data.parameter_count = static_cast<uint16_t>(data.parameter_count + e.slots.size());
    // Slots kept at this value position and style column stand where
    // they go; only slots read elsewhere are moved.
    if (value_position != e.value_position || style_column != e.style_column)
      for (size_t i = 0; i < e.slots.size(); ++i) {
        to[i].name_offset = static_cast<uint16_t>((value_position + e.name_offsets[i]) & 0xFFFF);
        if (e.column_offsets[i] >= 0) to[i].column = style_column_of(style_column, e.column_offsets[i]);
      }
    data.flags = e.flags_after;
    *word = e.result_word;
    if (e.counter_after != style_counter_unchanged) *slot = first + e.counter_after;
    value_kept = e.value_kept;
    note(this, value_position + e.last_position_offset);
    return 0;
  };
  // The element's own slots first: the text's bytes and what it is kept by.
  const size_t front_at = eligible ? style_front_slot(text, length, data.element, token, data.heap_last_position) : 0;
  if (eligible) {
    if (!style_front) style_front = style_front_for(sgml_dtd);
    if (style_front) {
      style_front->bind(sgml_dtd);
      const style_memo_entry_s* e = style_front->slots[front_at].get();
      if (e && e->text.size() == length && std::memcmp(e->text.data(), text, length) == 0 && fits(*e)) {
        const int rc = take(*e);
        if (rc != 1) return rc;
      }
    }
  }
  // The element, the attribute and the heap position the translation
  // starts at are part of what it is kept by: its heap words are then the
  // same, and its heap bytes go where a fresh translation would put them.
  // The tables' identity is asked once while the front slots stand.
  uint64_t identity = 0;
  if (eligible) {
    if (style_front && style_front->identity) {
      identity = style_front->identity;
    } else {
      identity = sgml_dtd->vocabulary_identity();
      if (style_front) style_front->identity = identity;
    }
  }
  // A vocabulary with an identity reads through the kept styles of every
  // element bound to tables alike; an element's own are for the others.
  if (eligible && (identity != 0 ? !style_memo || style_memo->identity != identity : !style_memo))
    style_memo = style_memo_for_vocabulary(identity);
  if (eligible && style_memo) {
    // One key buffer for the look-ups of a thread.
    thread_local std::string key;
    std::shared_ptr<const style_memo_entry_s> kept;
    if (style_memo_key(&key, text, length, data.element, token, data.heap_last_position)) {
      std::lock_guard<std::mutex> hold(style_memo->lock);
      auto found = style_memo->entries.find(key);
      if (found != style_memo->entries.end()) kept = found->second;
    }
    if (kept) {
      const style_memo_entry_s& e = *kept;
      // The same tables: by their identity where they have one, else by
      // the object and its generation.
      const bool same_tables = identity != 0 ? e.identity == identity
                                             : e.vocabulary == sgml_dtd && e.generation == sgml_dtd->tables_generation;
      if (same_tables && fits(e)) {
        const int rc = take(e);
        if (rc != 1) {
          if (rc == 0 && style_front) style_front->slots[front_at] = std::move(kept);
          return rc;
        }
      }
    }
  }
  std::vector<char> decoded;
  const char* plain = text;
  // Without an entity the text is its own decoded form (most styles).
  if (ampersand) {
    decoded.resize(length + 16);
    character_entities::cdata_to_string(text, decoded.data(), static_cast<int>(decoded.size()), nullptr, 1);
    plain = decoded.data();
  }
  if (!eligible || !style_slots_before_are_fixed(data, first - 1, nullptr))
    return css_string_to_declaration(&data, plain, word, slot, value_position);

  // The translation, watched.
  std::vector<sgml_parameter_s> before(data.parameters, data.parameters + first);
  const int32_t heap_before = data.heap_last_position;
  const uint16_t flags_before = data.flags;
  const int errors_before = get_error_count();
  const int counter_before = *slot;
  sgml_style_notes notes;
  style_notes = &notes;
  const int rc = css_string_to_declaration(&data, plain, word, slot, value_position);
  style_notes = nullptr;
  if (rc != 0 || data.heap_last_position < heap_before ||
      data.heap_last_position - heap_before > static_cast<int32_t>(style_memo_heap_limit) ||
      (data.flags & SGML_DATA_HEAP_OVERFLOW) || get_error_count() != errors_before || element_status != 0 ||
      notes.zero_position || notes.offsets.empty() || data.parameter_count < first ||
      std::memcmp(before.data(), data.parameters, sizeof(sgml_parameter_s) * static_cast<size_t>(first)) != 0)
    return rc;
  style_memo_entry_s e;
  e.element = data.element;
  e.token = token;
  e.element_flags = element_flags;
  e.dtd_flags = sgml_dtd->dtd_flags;
  e.flags_before = flags_before;
  e.flags_after = data.flags;
  e.property_count = sgml_dtd->properties.entries.size();
  e.vocabulary = sgml_dtd;
  e.generation = sgml_dtd->tables_generation;
  e.identity = identity;
  e.validator = sgml_dtd->css_validator;
  e.result_word = *word;
  e.counter_after = *slot == counter_before ? style_counter_unchanged : *slot - first;
  e.last_position_offset = notes.last_offset;
  e.value_position = value_position;
  e.style_column = style_column;
  e.value_kept = value_kept;
  e.heap_before = heap_before;
  for (int i = first; i < data.parameter_count; ++i) {
    const sgml_parameter_s& s = data.parameters[i];
    // Each slot's name offset is its declaration's position.
    const uint16_t relative = static_cast<uint16_t>((s.name_offset - value_position) & 0xFFFF);
    bool from_declaration = false;
    for (int offset : notes.offsets)
      if (static_cast<uint16_t>(offset & 0xFFFF) == relative) from_declaration = true;
    if (!from_declaration) return rc;
    // Its column, where the walk set one: the last set for that slot.
    int32_t column_offset = -1;
    for (const auto& c : notes.columns)
      if (c.first == i) column_offset = c.second;
    if (column_offset >= 0 && style_column_of(style_column, column_offset) != s.column) return rc;
    if (column_offset < 0 && s.column != 0) return rc;
    e.slots.push_back(s);
    e.name_offsets.push_back(relative);
    e.column_offsets.push_back(column_offset);
  }
  if (!style_memo) return rc;
  std::string key;
  if (!style_memo_key(&key, text, length, data.element, token, heap_before)) return rc;
  try {
    init_pointers(&data);
    e.heap.assign(data.heap + heap_before, data.heap + data.heap_last_position);
    e.text.assign(text, length);
    auto kept = std::make_shared<const style_memo_entry_s>(std::move(e));
    {
      std::lock_guard<std::mutex> hold(style_memo->lock);
      if (style_memo->entries.size() >= style_memo_entry_limit) style_memo->entries.clear();
      style_memo->entries[key] = kept;
    }
    if (style_front) style_front->slots[front_at] = std::move(kept);
  } catch (const std::bad_alloc&) {
  }
  return rc;
}

int sgml_element::translate_value(const char* text, uint32_t* word, int type, uint32_t token, int, int* slot,
                                  const char* prefix, int name_offset, int value_position) {
  if (!word) return ERROR_PARAMETER;
  *word = 0;
  value_kept = false;
  const int kind = type & 0xFFF;
  int code = 0;
  // Only the terminator: the checks write and append texts, and clearing
  // the whole buffer for every value cost more than reading it.
  char detail[SGML_MESSAGE_SIZE];
  detail[0] = 0;
  bool validate = true;
  if (!text) {
    if (kind != 0x008) code = PV_CODE_REQUIRED;
  } else {
    switch (kind) {
      case 0x000: case 0x001: case 0x066: case 0x076: case 0x077: case 0x078:
        *word = SGML_HEAP_STRING;
        break;
      case 0x075:
        // Without a CSS validator the style stays text.
        if (sgml_dtd && sgml_dtd->css_validator) return translate_style(text, word, token, slot, name_offset, value_position);
        *word = SGML_HEAP_STRING;
        break;
      case 0x006: {
        int rc = xString::string_to_pvalue(text, word);
        if (rc < 0) code = pv_code_of(static_cast<uint32_t>(rc)) ? pv_code_of(static_cast<uint32_t>(rc)) : PV_CODE_SYNTAX;
        break;
      }
      case 0x008: {
        uint32_t same = 0;
        if (!*text || (sgml_dtd && sgml_dtd->attribute_to_token(text, &same) >= 0 && same == token)) {
          *word = 0x58000001u;
          return 0;
        }
        code = PV_CODE_KEYWORD;
        break;
      }
      case 0x065: {
        unsigned char c = static_cast<unsigned char>(text[0]);
        bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (alnum && !text[1]) {
          *word = 0x48000000u | c;
        } else {
          code = PV_CODE_SYNTAX;
        }
        break;
      }
      case 0x068: {
        uint32_t colour = 0;
        if (string_to_rgb(text, &colour, 1) < 0) {
          code = PV_CODE_SYNTAX;
          break;
        }
        return put_color(&data, colour, text, word);
      }
      case 0x069: {
        int rc = validate_coords(text, word, detail);
        if (rc < 0) code = pv_code_of(static_cast<uint32_t>(rc)) ? pv_code_of(static_cast<uint32_t>(rc)) : PV_CODE_OVERFLOW;
        break;
      }
      case 0x06B: case 0x071: case 0x073:
        if (trimmed(text).empty()) {
          code = PV_CODE_REQUIRED;
        } else {
          *word = SGML_HEAP_STRING;
        }
        break;
      case 0x06C: {
        int rc = validate_datetime(text, word, detail);
        if (rc < 0) code = pv_code_of(static_cast<uint32_t>(rc));
        break;
      }
      case 0x06F: {
        if (trimmed(text).empty()) {
          code = PV_CODE_REQUIRED;
          break;
        }
        int rc = xString::string_to_pvalue(text, word);
        if (rc < 0) code = pv_code_of(static_cast<uint32_t>(rc)) ? pv_code_of(static_cast<uint32_t>(rc)) : PV_CODE_SYNTAX;
        break;
      }
      case 0x074: {
        if (trimmed(text).empty()) {
          code = PV_CODE_REQUIRED;
          break;
        }
        int rc = validate_pixels(text, word, detail);
        if (rc < 0) code = pv_code_of(static_cast<uint32_t>(rc)) ? pv_code_of(static_cast<uint32_t>(rc)) : PV_CODE_SYNTAX;
        break;
      }
      case 0x0C9: case 0x0CA: case 0x0CB: case 0x0CC: case 0x0CD: case 0x0CE:
      case 0x0CF: case 0x0D0: case 0x0D1: case 0x0D2: case 0x0D3: case 0x0D4: {
        const char* const* list = get_attribute_reading_list(kind, data.element);
        int ordinal = ERROR_EOD;
        if (kind == 0x0D0) {
          for (int i = 1; list[i][0]; ++i)
            if (list[i][0] != '>' && std::strcmp(list[i], text) == 0) ordinal = i;
        } else {
          ordinal = keyword_to_ordinal(list, text, 0);
        }
        if (ordinal > 0) {
          *word = 0x38000000u | static_cast<uint32_t>(ordinal);
          return 0;
        }
        code = PV_CODE_KEYWORD;
        break;
      }
      default:
        break;
    }
  }
  // The DTD's attribute validators, in slot order.
  if (!code && validate && sgml_dtd) {
    for (dtd_attribute_validator validator : sgml_dtd->attribute_validator_slots()) {
      if (!validator) continue;
      int rc = validator(this, token, text, word, static_cast<uint32_t>(type), detail);
      if (rc == ERROR_CONTEXT) continue;
      if (rc < 0) {
        if ((static_cast<uint32_t>(rc) & 0xC0000000u) == 0xC0000000u) return rc;
        code = pv_code_of(static_cast<uint32_t>(rc)) ? pv_code_of(static_cast<uint32_t>(rc)) : PV_CODE_SYNTAX;
      } else if (rc > 0) {
        // A value kept but marked: stored with its error text all the same,
        // and written back from that text.
        code = pv_code_of(static_cast<uint32_t>(rc));
        value_kept = code != 0;
      }
      break;
    }
  }
  // A flag written without a value that no validator typed is present.
  if (!code && !text && kind == 0x008 && *word == 0) *word = 0x58000001u;
  if (!code && !is_pt_string(*word) && !is_pt_error(*word)) return 0;
  return store_value_text(text, word, code, detail, prefix);
}

// ---- Words to text ----

int sgml_element::pv_get_complex_heap_value(uint32_t value, uint32_t position, char* buffer, int size, int) {
  if (!buffer) return ERROR_PARAMETER;
  buffer[0] = 0;
  if (value & 0x700) return 0;
  const char* text = get_string_pointer(&data, SGML_HEAP_STRING | (position & SGML_HEAP_POSITION_MASK));
  if (!text) return ERROR_CONDITION;
  std::string out = std::string("(") + text + ")";
  return xString::copy_and_truncate(out.c_str(), buffer, size) < 0 ? ERROR_OVERFLOW : 0;
}

namespace {

int copy_limited(const char* text, size_t length, char* buffer, int size) {
  const size_t limit = size > 0 ? static_cast<size_t>(size) : 256;
  if (length >= limit) {
    std::memcpy(buffer, text, limit - 1);
    buffer[limit - 1] = 0;
    return ERROR_OVERFLOW;
  }
  std::memcpy(buffer, text, length);
  buffer[length] = 0;
  return 0;
}
int copy_limited(const char* text, char* buffer, int size) { return copy_limited(text, std::strlen(text), buffer, size); }
int copy_limited(const std::string& text, char* buffer, int size) {
  return copy_limited(text.data(), text.size(), buffer, size);
}

// A keyword ordinal's text, with " !important" when the word has it.
int copy_keyword(const char* keyword, uint32_t word, char* buffer, int size) {
  if (!(word & PV_IMPORTANT)) return copy_limited(keyword, buffer, size);
  char text[32];
  const size_t length = std::strlen(keyword);
  std::memcpy(text, keyword, length);
  std::memcpy(text + length, " !important", 12);
  return copy_limited(text, length + 11, buffer, size);
}

int string_writer(uint32_t word, char* buffer, int size) {
  char text[64] = "";
  int rc = xString::pvalue_to_string(word, text);
  int copied = copy_limited(text, buffer, size);
  return rc < 0 ? rc : copied;
}

bool is_grid_function_property(uint32_t token) {
  return token == 0x70000088u || token == 0x7000008Au || token == 0x70000096u || token == 0x70000097u;
}
bool is_grid_line_property(uint32_t token) {
  return token == 0x7000008Cu || token == 0x7000008Eu || token == 0x70000091u || token == 0x70000093u;
}

int complex_field(uint32_t word, int shift) {
  int v = static_cast<int>((word >> shift) & 0x7FF);
  return v & 0x400 ? v - 0x800 : v;
}

}  // namespace

int sgml_element::pv_to_string(sgml_data_s* record, uint32_t word, char* buffer, int size, uint32_t token) {
  if (!buffer) return ERROR_PARAMETER;
  if (!record) record = &data;
  buffer[0] = 0;
  if (word == PV_MIXED) return copy_limited("(mixed)", buffer, size);
  if (word == PV_EMPTY) return 0;
  if (word == PV_DEFAULT) return copy_limited("(default)", buffer, size);
  const uint32_t kind = word & 0xF8000000u;
  if (kind == 0x38000000u) {
    const uint32_t ordinal = word & 0xFFFF;
    if (ordinal == KEYWORD_AUTO) return copy_keyword("auto", word, buffer, size);
    if (ordinal == KEYWORD_INHERIT) return copy_keyword("inherit", word, buffer, size);
    if (ordinal == KEYWORD_NONE) return copy_keyword("none", word, buffer, size);
  }
  if (kind >= 0xD0000000u) {
    if (kind == 0xD8000000u) {
      const uint32_t position = word & SGML_HEAP_POSITION_MASK;
      if (position == SGML_HEAP_POSITION_MASK) {
        string_writer(word, buffer, size);
        return ERROR_SOFT;
      }
      char value[4096];
      int rc = get_original_error_value(word, value, sizeof value, record);
      if (rc == ERROR_EOD) return 0;
      return copy_limited(value, buffer, size);
    }
    if (kind == 0xE8000000u) {
      const uint32_t* items = static_cast<const uint32_t*>(get_heap_pointer(record, word));
      const int count = get_array_size(word);
      if (!items || (word & SGML_HEAP_POSITION_MASK) + 4u * count > static_cast<uint32_t>(record->heap_last_position))
        return ERROR_CONDITION;
      // With bit 0x04000000 the first item names a function and the others
      // are its arguments, as the declaration writer shows them.
      const bool function = (word & PV_IMPORTANT) && count > 1;
      std::string joined, head;
      for (int i = 0; i < count; ++i) {
        uint32_t item = 0;
        std::memcpy(&item, items + i, 4);
        if (item == PV_DEFAULT) continue;
        char scratch[512];
        pv_to_string(record, item, scratch, sizeof scratch, token);
        if (function && i == 0) {
          head = scratch;
          continue;
        }
        if (!joined.empty()) joined += (word & SGML_ARRAY_COMMAS) ? ", " : " ";
        joined += scratch;
      }
      if (function) joined = head + "(" + joined + ")";
      return copy_limited(joined, buffer, size);
    }
    if (kind == 0xF8000000u) {
      const char* text = get_string_pointer(record, word);
      if (!text) return ERROR_CONDITION;
      return copy_limited(text, buffer, size);
    }
    return string_writer(word, buffer, size);
  }
  if (kind == 0xC8000000u) {
    const int first = complex_field(word, 0);
    const bool function = (word & 0x03C00000u) == 0x01000000u;
    const bool span = (word & 0x03C00000u) == 0x00400000u;
    char text[64];
    if (is_grid_function_property(token)) {
      static const char* const names[] = {"", "calc", "fit-content", "max-content", "min-content", "minmax", "repeat"};
      const char* name = first == 248 ? "auto" : (first >= 1 && first <= 6) ? names[first] : nullptr;
      if (!function || !name) {
        copy_limited("--ERROR--", buffer, size);
        return ERROR_SOFT;
      }
      std::string out = name;
      if (first == 1 || first == 2 || first == 5 || first == 6) {
        const char* argument =
            get_string_pointer(record, SGML_HEAP_STRING | static_cast<uint32_t>((word >> 11) & 0x7FF));
        if (!argument) {
          copy_limited("--ERROR--", buffer, size);
          return ERROR_CONDITION;
        }
        out += std::string("(") + argument + ")";
      }
      return copy_limited(out, buffer, size);
    }
    if (is_grid_line_property(token) && span) {
      std::snprintf(text, sizeof text, "span %d", first);
    } else {
      std::snprintf(text, sizeof text, "%d", first);
    }
    return copy_limited(text, buffer, size);
  }
  if (kind == 0x28000000u) {
    char text[256];
    if (get_rgb_color(record, word, nullptr, text) < 0) return ERROR_CONDITION;
    return copy_limited(text, buffer, size);
  }
  if (kind == 0x38000000u) {
    // Written in place when the caller's buffer holds any keyword text.
    char own[512];
    char* text = size >= static_cast<int>(sizeof own) ? buffer : own;
    text[0] = 0;
    bool written = false;
    if (sgml_dtd) {
      for (dtd_keyword_to_string writer : sgml_dtd->keyword_to_strings) {
        if (!writer) continue;
        int rc = writer(this, token, word, text);
        if (rc == ERROR_CONTEXT) continue;
        written = true;
        break;
      }
    }
    if (!written && ordinal_to_keyword(token, word, text, this) < 0) std::strcpy(text, "--ERROR--");
    if (text != buffer) copy_limited(text, buffer, size);
    return 0;
  }
  if (kind == 0x58000000u) {
    char name[DTD_NAME_BUFFER] = "";
    if (sgml_dtd) sgml_dtd->token_to_attribute(token, name);
    return copy_limited(name, buffer, size);
  }
  return string_writer(word, buffer, size);
}
