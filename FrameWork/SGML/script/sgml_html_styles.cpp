// HTML Style Objects: a styled-text buffer filled from HTML code or item by
// item, restyled by attribute lines and property lists, and written out as
// HTML code or plain text.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/css/css_keyword_lists.h"
#include "FrameWork/SGML/css/css_validate.h"
#include "FrameWork/SGML/html/html_style.h"
#include "FrameWork/SGML/script/sgml_frame.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"

using namespace sgml_frame;

void sgml::free_html_style_object(html_style* object) {
  if (object == nullptr) return;
  // Both pointers are set only for a style that made its own parser. For a style over an SGML
  // Object they are null, the two deletes do nothing, and the borrowed parser stays with its
  // lender. They are cleared in the style first, so its destructor finds null there.
  sgml_access* bundle = object->own_access;
  xStringPool* pool = object->own_pool;
  object->own_access = nullptr;
  object->own_pool = nullptr;
  delete bundle;
  delete pool;
  delete object;
}

namespace {

constexpr int MISSING_SOURCE = static_cast<int>(0x85000006u);
constexpr uint32_t MADE_FOR_SCRIPT = 0x10000000u;
// Marks a composite word that holds a list entry, not a measure. The ordinal is in the low 16
// bits, so 0x38000002 means entry 2 of the property's list.
constexpr uint32_t KEYWORD = 0x38000000u;
// The field has no value. It reads out as an empty text, and setting an empty value stores it.
constexpr uint32_t NOT_SET = 0xFFFFFFFFu;
// The positions of a range disagree on this field. It reads out as "(mixed)", and a script that
// passes that text back leaves the field as it was.
constexpr uint32_t MIXED = 0xFFFFFFFEu;
constexpr int EMPTY_VALUE = static_cast<int>(0x81C00000u);
constexpr int NOT_IN_LIST = static_cast<int>(0x81800000u);
constexpr int BAD_UNITS = static_cast<int>(0x80C00000u);
constexpr int LINE_SIZE = 256;
// Limits for one attribute line after trimming. Longer names or values are refused with an
// overflow error, not cut.
constexpr int NAME_LIMIT = 15;
constexpr int VALUE_LIMIT = 255;
constexpr int DATE_FLAGS = 0x5010028;
constexpr int HTML5_KIND = 48;

// Text-decoration-line ordinals as the attribute set keeps them.
constexpr const char* const decoration_lines[] = {"-@implied@-",
                                                  "Underline",
                                                  "Line-Through",
                                                  "Overline",
                                                  "Underline Line-Through",
                                                  "Underline Overline",
                                                  "Underline Line-Through Overline",
                                                  "Line-Through Overline",
                                                  ""};

// A keyword's ordinal in a list (entry 0 is the place holder, the list ends
// with an empty text), without regard to case; 0 when it is not there.
int ordinal_in(const char* const* list, const std::string& word) {
  for (int i = 1; list[i][0] != 0; ++i)
    if (same_no_case(list[i], word.c_str())) return i;
  return 0;
}

// A style made over an SGML Object reads with that object's parser: it is
// usable while an SGML Object of the script still holds that parser.
bool lender_is_live(script* owner, const html_style& style) {
  // A style with its own parser, or with none, depends on nobody and passes at once.
  if (style.own_access != nullptr || style.access == nullptr) return true;
  // The style keeps only the parser's address and not the lender's handle, so the whole handle
  // table is searched for an SGML Object with the same parser. The address is only compared, never
  // read through, because it may already have been freed.
  for (int i = 0; i < owner->handles.table.count(); ++i) {
    const sl_handle_s* entry = owner->handles.table.at(i);
    if (entry == nullptr || entry->object == nullptr || entry->type != static_cast<int32_t>(sgml::SOT_SGML_OBJECT))
      continue;
    if (static_cast<const sgml_object*>(entry->object)->access == style.access) return true;
  }
  return false;
}

// The strict look-up of a style object.
html_style* find_style(script* owner, void* handle, int* failure) {
  const int index = owner->find_object_index(handle);
  sl_handle_s* entry = index < 0 ? nullptr : owner->handles.table.at(index);
  // The text doubles as the verdict: null means that the handle passed. The chain tests the
  // handle's type first, then the object, then its parser, because each test reads something that
  // the one before has vouched for.
  const char* text = nullptr;
  if (entry == nullptr || entry->type != static_cast<int32_t>(sgml::SOT_HTML_STYLE_OBJECT))
    text = "Invalid Style Object Handle";
  else if (!html_style::is_valid_class(static_cast<html_style*>(handle)))
    text = "Invalid Style Object Class";
  else if (!lender_is_live(owner, *static_cast<html_style*>(handle)))
    text = "Invalid SGML Access Class";
  // The three refusals differ in text only. The code is the same for each, and it also goes out
  // through the failure pointer, because several callers return it to the script as their result.
  if (text != nullptr) {
    owner->set_last_error("%s", text);
    owner->set_last_error(INVALID_HANDLE);
    *failure = INVALID_HANDLE;
    return nullptr;
  }
  return static_cast<html_style*>(owner->find_object(handle, static_cast<int>(sgml::SOT_HTML_STYLE_OBJECT)));
}

template <class Read>
int open_style_call(script* owner, sp_call_s* call, html_style** style, int* failure, Read more) {
  // Callers get two kinds of failure. A negative result is a parameter error to return at once. A
  // null style means that the handle was refused, with the reason in the failure value. The last
  // argument reads whatever parameters follow the handle.
  return open_found_call(owner, call, style, [&](void* handle) { return find_style(owner, handle, failure); }, more);
}

// An optional range: none, one position, or start and end (-1 each when absent).
int read_range(script* owner, sp_call_s* call, int* n, int* start, int* end, bool* single) {
  *start = *end = -1;
  *single = false;
  // No parameter leaves -1, -1 and not single. One parameter of 7 gives 7, 7 and single. Two
  // parameters of 7 and 7 give the same numbers but not single, which is how callers tell one
  // position from an empty range.
  if (*n >= owner->get_parameter_count(call)) return 0;
  if (int read = owner->get_parameter(call, n, start); read < 0) return read;
  if (*n >= owner->get_parameter_count(call)) {
    *single = true;
    *end = *start;
    return 0;
  }
  return owner->get_parameter(call, n, end);
}

// The range check of the property functions: -1 starts at 0 and ends at
// the text's end.
bool range_in_scope(const html_style& style, int start, int end, bool single) {
  // The end is exclusive, so it may equal the length, while a single position may not. With ten
  // characters, 3 to 10 passes, position 9 passes and position 10 is refused. A single -1 passes
  // even when the buffer is empty.
  const int length = style.get_buffer_size();
  if (start < -1) return false;
  if (single) return start < length || start == -1;
  if (end != -1 && end < start) return false;
  return end <= length;
}

// ---- Attribute lines ----

uint8_t* attribute_byte(hs_attribute_s& set, int index) { return reinterpret_cast<uint8_t*>(&set) + index; }

// One "[+|-]name[: value]" line applied to the current attribute set.
int apply_attribute_line(html_style& style, bool remove, const std::string& name, const std::string& value) {
  hs_attribute_s& set = style.current_attributes;
  // A byte of 0 means that the attribute is not set, so removing and storing share this one path.
  auto put = [&](int index, uint8_t byte) {
    *attribute_byte(set, index) = remove ? 0 : byte;
    return 0;
  };
  // A byte cannot hold a text, so set_atom is given both the value and the byte to fill in. An
  // empty value clears the attribute just as a removal does. Positive results are turned into 0,
  // since callers only look for failures.
  auto put_text = [&](int index) {
    uint8_t* byte = attribute_byte(set, index);
    if (remove || value.empty()) {
      *byte = 0;
      return 0;
    }
    const int result = style.set_atom(value.c_str(), byte);
    return result < 0 ? result : 0;
  };
  // The same for a 32-bit word, which does not fit a byte either: a measure, or a keyword with its
  // ordinal.
  auto put_word = [&](int index, uint32_t word) {
    uint8_t* byte = attribute_byte(set, index);
    if (remove) {
      *byte = 0;
      return 0;
    }
    const int result = style.set_atom(static_cast<unsigned long>(word), byte);
    return result < 0 ? result : 0;
  };
  // The measure is parsed before anything is stored, so a value that cannot be read returns its
  // error and leaves the earlier setting in place.
  auto put_measure = [&](int index) {
    if (remove || value.empty()) return put(index, 0);
    uint32_t word = 0;
    if (const int read = xString::string_to_pvalue(value.c_str(), &word); read < 0) return read;
    return put_word(index, word);
  };
  // A revision mark: its note, and a date when the first word is one.
  auto put_revision = [&](int index) {
    // Byte 20 or 21 is the mark itself, for deleted or inserted text. Removing a mark clears only
    // that byte. Setting one also clears bytes 23 and 24, which both kinds of mark share, so the
    // note and date of an earlier mark do not linger.
    put(index, 1);
    if (remove) return 0;
    *attribute_byte(set, 23) = 0;
    *attribute_byte(set, 24) = 0;
    if (value.empty()) return 0;
    const size_t blank = value.find_first_of(" \t");
    const std::string first = value.substr(0, blank);
    // When the first word passes the date test, it goes to byte 24 and the trimmed rest goes to
    // byte 23. Otherwise the whole value, first word included, becomes the note in byte 23 and the
    // date stays empty.
    if (date::is_valid_date_format(first.c_str(), DATE_FLAGS) > 0) {
      if (const int result = style.set_atom(first.c_str(), attribute_byte(set, 24)); result < 0) return result;
      const std::string rest = blank == std::string::npos ? std::string() : trimmed(value.substr(blank));
      if (rest.empty()) return 0;
      const int result = style.set_atom(rest.c_str(), attribute_byte(set, 23));
      return result < 0 ? result : 0;
    }
    const int result = style.set_atom(value.c_str(), attribute_byte(set, 23));
    return result < 0 ? result : 0;
  };
  // The names are compared exactly, which works because the caller has trimmed them and made them
  // lower case. For these switches any value after the colon is ignored.
  if (name == "b" || name == "bold" || name == "font-weight") return put(7, 2);
  if (name == "i" || name == "italic") return put(5, 2);
  if (name == "small" || name == "small caps") return put(6, 2);
  if (name == "caps" || name == "captialize") return put(11, 1);
  if (name == "upper") return put(11, 2);
  if (name == "lower") return put(11, 3);
  if (name == "c" || name == "color") return put_text(1);
  if (name == "f" || name == "font") return put_text(2);
  if (name == "bc" || name == "background-color") return put_text(17);
  if (name == "class") return put_text(18);
  if (name == "id") return put_text(19);
  // Unlike the spacing measures below, an empty size is not taken as a removal. It goes to the
  // parser, and whatever that answers decides the result.
  if (name == "s" || name == "size") {
    if (remove) return put(3, 0);
    uint32_t word = 0;
    if (const int read = xString::string_to_pvalue(value.c_str(), &word); read < 0) return read;
    return put_word(3, word);
  }
  if (name == "letter spacing") return put_measure(13);
  if (name == "line height") return put_measure(14);
  if (name == "word spacing") return put_measure(16);
  // The removal is handled before the list look-up, because a line such as "-stretch" has no value
  // and would otherwise fail as not in the list.
  if (name == "stretch" || name == "font stretch") {
    if (remove) return put(4, 0);
    const int ordinal = ordinal_in(css_lists::font_stretch, value);
    return ordinal == 0 ? NOT_IN_LIST : put(4, static_cast<uint8_t>(ordinal));
  }
  // Subscript, superscript and vertical align all write byte 15, so they replace each other and
  // the last line applied wins.
  if (name == "sub" || name == "subscript") return put_word(15, KEYWORD | 5);
  if (name == "super" || name == "superscript") return put_word(15, KEYWORD | 6);
  if (name == "valign" || name == "vertical align") {
    if (remove) return put(15, 0);
    // Keywords are tried first and measures second. An empty value matches no keyword and falls
    // through to put_measure, which clears the byte.
    if (const int ordinal = ordinal_in(css_lists::vertical_align, value); ordinal != 0)
      return put_word(15, KEYWORD | static_cast<uint32_t>(ordinal));
    return put_measure(15);
  }
  if (name == "u" || name == "under" || name == "line") {
    // The order has to match decoration_lines, because the position plus one is the stored
    // ordinal. "through" is at index 1 and is stored as 2, which is Line-Through there.
    // "through-over" is stored as 7. An empty value means a plain underline.
    static constexpr const char* lines[] = {"under", "through", "over", "under-through", "under-over",
                                            "under-through-over", "through-over"};
    std::string word = value;
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (word.empty()) return put(8, 1);
    for (int i = 0; i < 7; ++i)
      if (word == lines[i]) return put(8, static_cast<uint8_t>(i + 1));
    return ERROR_SYNTAX;
  }
  if (name == "r" || name == "revised") return put(22, 1);
  if (name == "del" || name == "delete") return put_revision(20);
  if (name == "ins" || name == "insert") return put_revision(21);
  return ERROR_EOD;
}

// ---- Property lists ----

// The text of one composite field: no value is the empty text.
std::string word_text(uint32_t word, const char* const* list) {
  // The two special words are tested before the list and the measure, since neither is a value
  // that could be formatted.
  if (word == NOT_SET) return "";
  if (word == MIXED) return "(mixed)";
  if (list != nullptr && (word & 0xFF000000u) == KEYWORD) {
    const uint32_t ordinal = word & 0xFFFFu;
    // Counts the entries up to the empty text at the end. An ordinal beyond the list is then
    // formatted by pvalue_to_string and does not index past the array.
    uint32_t count = 1;
    while (list[count][0] != 0) ++count;
    if (ordinal > 0 && ordinal < count) return list[ordinal];
  }
  char text[64] = "";
  xString::pvalue_to_string(word, text);
  return text;
}

std::string field_text(const char* text) {
  // The text "(default)" reads out as empty. set_property accepts both forms as no value, so a
  // list that is read and passed back keeps its meaning.
  if (text[0] == 0 || std::strcmp(text, "(default)") == 0) return "";
  return text;
}

bool measure_class_refused(uint32_t word) {
  // Only the top byte of the word, which holds its class, is looked at. 0x48000010 shifts down to
  // 0x48 and is refused, whatever its lower bits hold. Keyword words have 0x38 there and pass.
  switch (word >> 24) {
    case 0x48: case 0x58: case 0x88: case 0x90: case 0xA0: case 0xB0: case 0xC0: case 0xD0: case 0xE0: case 0xF0:
      return true;
    default:
      return false;
  }
}

struct property_failure {
  int code = 0;
  // An extra explanation for the script, filled only where the code alone would say too little. It
  // is empty for the other failures.
  std::string detail;
};

// A spacing value: "normal", "inherit" or a CSS measure (percentages only
// where they are allowed, never a negative line height).
int read_spacing(const std::string& value, bool percent, bool line_height, uint32_t* word, property_failure* why) {
  if (same_no_case(value.c_str(), "normal")) {
    *word = KEYWORD | 1;
    return 0;
  }
  // A positive result carries the ordinal for "inherit". Only its low 16 bits are kept, so that it
  // cannot disturb the keyword mark in the top byte.
  if (const int inherit = css_validate::is_inherit(value.c_str()); inherit > 0) {
    *word = KEYWORD | (static_cast<uint32_t>(inherit) & 0xFFFFu);
    return 0;
  }
  if (const int read = css_validate::css_string_to_pvalue(value.c_str(), word); read < 0) return read;
  // The mask ignores the low three bits of the top byte, so classes 0x18 to 0x1F all count as
  // percentages here.
  if (!percent && (*word & 0xF8000000u) == 0x18000000u) {
    why->detail = "percent units not allowed";
    return BAD_UNITS;
  }
  if (line_height && sgml_element::is_negative(*word)) {
    why->detail = "negative value not allowed";
    return ERROR_RANGE;
  }
  if (measure_class_refused(*word)) return BAD_UNITS;
  return 0;
}

int read_keyword(const char* const* list, const std::string& value, uint32_t* word) {
  // The value is trimmed before it is compared. Blank and unknown values get different codes, and
  // the word is written only when an entry was found.
  const std::string word_text = trimmed(value);
  if (word_text.empty()) return EMPTY_VALUE;
  const int ordinal = ordinal_in(list, word_text);
  if (ordinal == 0) return NOT_IN_LIST;
  *word = KEYWORD | static_cast<uint32_t>(ordinal);
  return 0;
}

void put_record_text(char* field, int size, const std::string& value) {
  // strncpy adds no ending null when the value fills the field, so the last byte is set by hand.
  // Shorter values leave the rest of the field zeroed.
  std::strncpy(field, value.c_str(), static_cast<size_t>(size) - 1);
  field[size - 1] = 0;
}

// One key and value of a property list into the composite record.
int set_property(css_inline_s* record, const std::string& key, const std::string& raw, property_failure* why) {
  struct text_key {
    const char* key;
    char* field;
    int size;
    int limit;
  };
  // Each limit is one less than its field, leaving room for the ending null. A colour of 70
  // characters is cut to 63 without an error.
  const text_key texts[] = {{"font-family", record->font_family, 128, 127},
                            {"text-decoration-color", record->decoration_color, 64, 63},
                            {"color", record->color, 64, 63},
                            {"background-color", record->background_color, 64, 63}};
  struct keyword_key {
    const char* key;
    uint32_t* field;
    const char* const* list;
  };
  const keyword_key keywords[] = {{"font-stretch", &record->font_stretch, css_lists::font_stretch},
                                  {"font-style", &record->font_style, css_lists::font_style},
                                  {"font-weight", &record->font_weight, css_lists::font_weight},
                                  {"font-variant", &record->font_variant, css_lists::font_variant},
                                  {"text-transform", &record->text_transform, css_lists::text_transform},
                                  {"text-decoration-style", &record->decoration_style,
                                   css_lists::text_decoration_style}};
  struct word_key {
    const char* key;
    uint32_t* field;
  };
  const word_key words[] = {{"font-size", &record->font_size},
                            {"text-underline-style", &record->underline_style},
                            {"text-decoration-line", &record->decoration_line},
                            {"letter-spacing", &record->letter_spacing},
                            {"word-spacing", &record->word_spacing},
                            {"line-height", &record->line_height},
                            {"vertical-align", &record->vertical_align}};
  // An empty value and "(default)" both take the setting away. The comparison is made on the raw
  // text, before any trimming.
  const bool no_value = raw.empty() || raw == "(default)";
  for (const text_key& t : texts) {
    if (key != t.key) continue;
    // The field is left alone. The caller has filled the record through mixed_composite_style
    // beforehand, so this key ends up the same as one that was never listed.
    if (raw == "(mixed)") return 0;
    put_record_text(t.field, t.size, no_value ? std::string() : raw.substr(0, static_cast<size_t>(t.limit)));
    return 0;
  }
  uint32_t* field = nullptr;
  const char* const* list = nullptr;
  // Finding a key here sets both the field and its list. The second table sets only the field, and
  // the null list then sends the value to the parser for that key.
  for (const keyword_key& k : keywords)
    if (key == k.key) {
      field = k.field;
      list = k.list;
    }
  for (const word_key& w : words)
    if (key == w.key) field = w.field;
  // No table knows the key. This comes before the tests on the value, so a misspelled key is
  // reported even when its value is empty.
  if (field == nullptr) return ERROR_EOD;
  if (raw == "(mixed)") return 0;
  if (no_value) {
    *field = NOT_SET;
    return 0;
  }
  // The validators take a writable buffer, so they work on this copy and not on the caller's text.
  std::string value = raw;
  // Values are parsed into this local word and reach the record only after the last check. A
  // failed parse may leave something in it, but never in the record.
  uint32_t word = 0;
  int result = 0;
  char message[SGML_MESSAGE_SIZE] = "";
  if (list != nullptr) {
    result = read_keyword(list, value, &word);
  } else if (key == "font-size") {
    result = css_validate::font_size(nullptr, value.data(), &word, message);
  } else if (key == "text-decoration-line") {
    result = css_validate::text_decoration_line(nullptr, value.data(), &word, message);
  } else if (key == "text-underline-style") {
    // "none" and "inherit" are tested before the list and get their ordinals from elsewhere: a
    // constant and the validator. Other values must be in the line style list.
    const std::string bare = trimmed(value);
    if (same_no_case(bare.c_str(), "none")) {
      word = KEYWORD | xString::PT_NONE;
    } else if (const int inherit = css_validate::is_inherit(bare.c_str()); inherit > 0) {
      word = KEYWORD | (static_cast<uint32_t>(inherit) & 0xFFFFu);
    } else {
      result = read_keyword(css_lists::text_line_style, bare, &word);
    }
  } else {
    value = trimmed(value);
    if (value.empty()) return EMPTY_VALUE;
    if (key == "vertical-align") {
      // A keyword wins over a measure, so only a value that is not in the list is handed to the
      // measure parser.
      const int ordinal = ordinal_in(css_lists::vertical_align, value);
      if (ordinal != 0)
        word = KEYWORD | static_cast<uint32_t>(ordinal);
      else
        result = xString::string_to_pvalue(value.c_str(), &word);
    } else {
      // Both flags depend on the same test. Line height may be a percentage but not negative,
      // while letter and word spacing may be negative but not a percentage.
      result = read_spacing(value, key == "line-height", key == "line-height", &word, why);
    }
    // read_spacing has already made this test, but vertical-align parses its measure directly and
    // needs it here. Keywords pass, since their class is not among those refused.
    if (result >= 0 && measure_class_refused(word)) result = BAD_UNITS;
  }
  if (result < 0) {
    // An explanation from read_spacing is kept, and the validator's message is used only when
    // there is none.
    if (why->detail.empty() && message[0] != 0) why->detail = message;
    return result;
  }
  *field = word;
  return 0;
}

}  // namespace

// ---- Making and filling ----

int sgml::sk_html_style_create(script* owner, sp_call_s* call) {
  int n = 0, result = 0, kind = -1;
  void* source = nullptr;
  // The one optional parameter is either a source handle or the number of a document kind. The
  // kind stays at -1 when it is absent and is replaced by HTML5_KIND further down.
  if (owner->is_base_type_handle(call, 0)) {
    if ((result = owner->get_parameter(call, &n, &source)) < 0) return result;
  } else if ((result = owner->get_optional_parameter(call, &n, &kind)) < 0) {
    return result;
  }
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  auto none = [&](int code) {
    owner->set_last_error(code);
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  };
  mapped_data* document = nullptr;
  sgml_object* lender = nullptr;
  if (source != nullptr) {
    // Text and edit objects yield a document to set up a new parser on. An SGML Object yields no
    // document, because its parser is used as it is.
    switch (static_cast<uint32_t>(owner->get_object_type(source))) {
      case SL_HANDLE_MAPPED_TEXT:
        document = owner->find_mapped_text_object(source);
        if (document == nullptr) return none(MISSING_SOURCE);
        break;
      case SL_HANDLE_EDIT: {
        edit_data_exchange* edit = owner->find_edx_object(source);
        document = edit != nullptr ? edit->document : nullptr;
        if (document == nullptr) return none(MISSING_SOURCE);
        break;
      }
      case SOT_SGML_OBJECT: {
        int failure = 0;
        lender = find_sgml_object_recorded(owner, source, &failure);
        if (lender == nullptr) return owner->set_return_value(call, static_cast<void*>(nullptr));
        break;
      }
      default:
        return none(MISSING_SOURCE);
    }
  }
  std::unique_ptr<html_style> made(new (std::nothrow) html_style());
  if (!made) return none(ERROR_MEMORY);
  if (lender != nullptr) {
    // The style borrows this parser, so own_access and own_pool stay null. That is what
    // lender_is_live and free_html_style_object go by, and why add_block refuses such a style.
    made->set_sgml_access_class(lender->access);
  } else {
    // The parser and the pool stay in smart pointers until the setup has succeeded. Each early
    // return up to that point frees them without touching the style.
    std::unique_ptr<sgml_access> bundle(new (std::nothrow) sgml_access());
    std::unique_ptr<xStringPool> pool(new (std::nothrow) xStringPool("HTML Style Object"));
    if (!bundle || !pool) return none(ERROR_MEMORY);
    result = document != nullptr ? bundle->setup(document, -1, -1, -1, -1)
                                 : bundle->set_dtd(kind == -1 ? HTML5_KIND : kind);
    if (result < 0) return none(result);
    made->set_sgml_access_class(bundle.get());
    // From here on the style holds raw pointers that its creator must free, so dropping the style
    // through the smart pointer would no longer be enough.
    made->own_access = bundle.release();
    made->own_pool = pool.release();
  }
  made->reset();
  // The mark is added after the reset and not before it, so it does not depend on what the reset
  // does to the flags.
  made->flags |= MADE_FOR_SCRIPT;
  if ((result = owner->register_object(made.get(), static_cast<int>(SOT_HTML_STYLE_OBJECT), 0, 0)) < 0) {
    // Uses the full release function, because the smart pointer would delete only the style and
    // leave its own parser and pool behind.
    free_html_style_object(made.release());
    return result;
  }
  return owner->set_return_value(call, static_cast<void*>(made.release()));
}

int sgml::sk_html_style_add_attribute(script* owner, sp_call_s* call) {
  html_style* style = nullptr;
  int failure = 0;
  char* text = nullptr;
  int result = open_style_call(owner, call, &style, &failure,
                               [&](int* n) { return read_ansi_text(owner, call, n, &text); });
  if (result < 0) return result;
  if (style == nullptr) return owner->set_return_code_value(call, failure);
  // Each turn takes one line. "+Color: red" becomes the name "color" with the value "red", and
  // "-b" removes bold.
  const char* at = text;
  while (*at != 0) {
    const size_t length = std::strcspn(at, "\r\n");
    // The line is cut at 256 characters, but the position moves on by its full length. The excess
    // is dropped and is not read as the next line.
    std::string line(at, std::min<size_t>(length, LINE_SIZE));
    at += length;
    // A carriage return with a line feed counts as one break, and either one alone counts too.
    // Without this step the pair would look like an empty line and end the list.
    if (*at == '\r' && at[1] == '\n') ++at;
    if (*at != 0) ++at;
    // An empty line ends the list, and whatever follows it is ignored.
    if (line.empty()) break;
    bool remove = false;
    if (line[0] == '+' || line[0] == '-') {
      remove = line[0] == '-';
      line.erase(0, 1);
    }
    // Only the first colon separates, so a value may contain more of them. Without one the whole
    // line is the name and the value is empty.
    const size_t colon = line.find(':');
    std::string name = trimmed(line.substr(0, colon));
    std::string value = colon == std::string::npos ? std::string() : trimmed(line.substr(colon + 1));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    int code = 0;
    if (name.size() > NAME_LIMIT || value.size() > VALUE_LIMIT)
      code = ERROR_OVERFLOW;
    else
      code = apply_attribute_line(*style, remove, name, value);
    // The call stops at the first bad line. Lines before it have already been applied to the
    // current attributes and stay in force.
    if (code < 0) {
      owner->set_last_error("Parameter error, code '%s' data '%s'", name.c_str(), value.c_str());
      owner->set_last_error(code);
      return owner->set_return_code_value(call, code);
    }
  }
  return owner->set_return_code_value(call, 0);
}

int sgml::sk_html_style_add_block(script* owner, sp_call_s* call) {
  html_style* style = nullptr;
  int failure = 0;
  char* text = nullptr;
  int result = open_style_call(owner, call, &style, &failure,
                               [&](int* n) { return read_ansi_text(owner, call, n, &text); });
  if (result < 0) return result;
  if (style == nullptr) return owner->set_return_code_value(call, failure);
  // Parsing a string points the parser at new text. On a borrowed parser that would disturb the
  // SGML Object it belongs to, so only a style with its own parser and pool is accepted.
  if (style->own_access == nullptr || style->own_pool == nullptr)
    return fail_with_code(owner, call, ERROR_CONTEXT, "Cannot add string to existing SGML Object");
  if (text[0] == 0) return fail_with_code(owner, call, ERROR_EOD, "Source string content required");
  // The parser is given the pool's copy and not the text of the call, so its source remains after
  // the call has ended. It lasts until the next block resets the pool or the style is freed.
  xStringPool& pool = *style->own_pool;
  pool.reset();
  if ((result = pool.append_string(text)) < 0)
    return fail_with_code(owner, call, result, "Internal error setting up string");
  const char* kept = pool.get_pool_size() > 0 ? pool.get_string_pointer(0) : nullptr;
  if (kept == nullptr) return fail_with_code(owner, call, ERROR_CONDITION, "Internal error retrieving string");
  if ((result = style->own_access->set_string(kept)) < 0)
    return fail_with_code(owner, call, result, "Internal error setting up parse");
  // The flag and the reset both come before add_block, so the block is read in string mode from a
  // reset style.
  style->flags |= HS_STRING_MODE;
  style->reset();
  result = style->add_block(nullptr, nullptr, 0, 0);
  // A block whose attributes do not all fit its table is held without some.
  if (result >= 0 && (style->flags & HS_ATOMS_REFUSED)) result = ERROR_OVERFLOW;
  if (result < 0) owner->set_last_error(result);
  return owner->set_return_code_value(call, result);
}

int sgml::sk_html_style_add_item(script* owner, sp_call_s* call) {
  html_style* style = nullptr;
  int failure = 0;
  char* text = nullptr;
  int result = open_style_call(owner, call, &style, &failure, [&](int* n) {
    // The text is optional here. When it is missing the pointer stays null, which is handled
    // differently from a text that is given but empty: the missing one adds the parsed element,
    // the empty one is refused.
    if (*n >= owner->get_parameter_count(call)) return 0;
    return read_ansi_text(owner, call, n, &text);
  });
  if (result < 0) return result;
  if (style == nullptr) return owner->set_return_code_value(call, failure);
  if (text == nullptr) {
    result = style->add_parsed_element();
    if (result < 0) return fail_with_code(owner, call, result, "Error adding text");
    return owner->set_return_code_value(call, result);
  }
  if (text[0] == 0) return fail_with_code(owner, call, ERROR_EOD, "Source string content required");
  // The first character alone decides. A text that starts with "<" is parsed as one tag into the
  // parser's element, which add_element then takes from there, so the order of the two calls
  // matters.
  if (text[0] == '<') {
    if (style->access == nullptr) return fail_with_code(owner, call, ERROR_CONTEXT, "Error parsing tag");
    if ((result = style->access->element.string_to_element(text)) < 0)
      return fail_with_code(owner, call, result, "Error parsing tag");
    result = style->add_element();
  } else {
    // The parser hands the style words and runs of white space one at a
    // time; a text is given to it the same way.
    std::string run;
    // The text is cut where white space begins or ends. "big  dog" gives three calls: the word,
    // the two blanks together, and the second word. The first failure stops the loop, and the
    // pieces added before it stay.
    for (const char* at = text; *at != 0 && result >= 0;) {
      // isspace is defined only for values of an unsigned char, so the cast keeps characters above
      // 127 from reaching it as negative numbers.
      const bool white = std::isspace(static_cast<unsigned char>(*at)) != 0;
      const char* stop = at;
      while (*stop != 0 && (std::isspace(static_cast<unsigned char>(*stop)) != 0) == white) ++stop;
      run.assign(at, static_cast<size_t>(stop - at));
      result = style->add_parsed_element(run.c_str());
      at = stop;
    }
  }
  if (result < 0) return fail_with_code(owner, call, result, "Error adding element");
  return owner->set_return_code_value(call, result);
}

// ---- Properties ----

int sgml::sk_html_style_get_properties(script* owner, sp_call_s* call) {
  html_style* style = nullptr;
  int failure = 0, start = -1, end = -1;
  bool single = false;
  int result = open_style_call(owner, call, &style, &failure,
                               [&](int* n) { return read_range(owner, call, n, &start, &end, &single); });
  if (result < 0) return result;
  if (style == nullptr) return owner->set_empty_cluster(call);
  if (!range_in_scope(*style, start, end, single))
    return fail_with_list(owner, call, ERROR_RANGE, "Range values are out of scope");
  const int length = style->get_buffer_size();
  if (start == -1) start = 0;
  // A single position ends up with an end no greater than its start, so the merging loop below
  // does not run and the answer describes that one position.
  if (end == -1) end = single ? start : length;
  // Positions flagged as markup carry no text style of their own. They are passed over both in
  // finding the first position and in the merging.
  const hs_attribute_s* sets = style->get_attribute_buffer();
  while (start < length && start < std::max(end, start + 1) && (sets[start].flags & HSA_MARKUP)) ++start;
  css_inline_s record{};
  // The first position fills the record and the later ones are merged into it. For the range 2 to
  // 5, position 2 is applied and 3 and 4 are merged, since the end is exclusive.
  style->get_composite_apply(&record, start);
  for (int i = start + 1; i < end && i < length; ++i)
    if (!(sets[i].flags & HSA_MARKUP)) style->get_composite_merge(&record, i);
  // Each word is paired with the list its ordinals belong to. The font size has no list and is
  // formatted as a measure. The decoration line uses this file's own list, because the attribute
  // set keeps its combinations under those ordinals.
  const std::pair<const char*, std::string> pairs[] = {
      {"font-family", field_text(record.font_family)},
      {"font-size", word_text(record.font_size, nullptr)},
      {"font-weight", word_text(record.font_weight, css_lists::font_weight)},
      {"font-stretch", word_text(record.font_stretch, css_lists::font_stretch)},
      {"font-style", word_text(record.font_style, css_lists::font_style)},
      {"font-variant", word_text(record.font_variant, css_lists::font_variant)},
      {"text-decoration-line", word_text(record.decoration_line, decoration_lines)},
      {"text-decoration-color", field_text(record.decoration_color)},
      {"text-decoration-style", word_text(record.decoration_style, css_lists::text_decoration_style)},
      {"text-transform", word_text(record.text_transform, css_lists::text_transform)},
      {"text-underline-style", word_text(record.underline_style, css_lists::text_line_style)},
      {"color", field_text(record.color)},
      {"letter-spacing", word_text(record.letter_spacing, css_lists::normal)},
      {"line-height", word_text(record.line_height, css_lists::normal)},
      {"vertical-align", word_text(record.vertical_align, css_lists::vertical_align)},
      {"word-spacing", word_text(record.word_spacing, css_lists::normal)},
      {"background-color", field_text(record.background_color)},
  };
  for (const auto& [key, value] : pairs)
    if ((result = owner->set_return_cluster_pair(call, key, value.c_str(), 0)) < 0) return result;
  return 0;
}

int sgml::sk_html_style_set_properties(script* owner, sp_call_s* call) {
  html_style* style = nullptr;
  int failure = 0, start = -1, end = -1, list = -1;
  bool single = false;
  int result = open_style_call(owner, call, &style, &failure, [&](int* n) {
    if (*n >= owner->get_parameter_count(call)) return 0;
    // The property list comes first and the range after it. With neither, the list stays at -1 and
    // the range at -1 and -1.
    const int read = read_optional_keyed_list(owner, call, n, &list);
    return read < 0 ? read : read_range(owner, call, n, &start, &end, &single);
  });
  if (result < 0) return result;
  if (style == nullptr) return owner->set_return_code_value(call, failure);
  if (!range_in_scope(*style, start, end, single))
    return fail_with_text(owner, call, ERROR_RANGE, "Range values are out of scope");
  css_inline_s record{};
  // Each field starts out as mixed, meaning that it is left alone. Only the keys in the list
  // change that, so properties the script does not name keep their values.
  html_style::mixed_composite_style(&record);
  const int count = list < 0 ? 0 : owner->get_array_elements(call, list, 0);
  for (int i = 0; i < count; ++i) {
    vp_axes_s at{i, -1, -1};
    char key[256] = "";
    // An element without a key name ends the call before the style is touched. The element's index
    // goes into the error.
    if (owner->get_array_key_name(call, list, &at, key) < 0 || key[0] == 0) {
      record_missing_key(owner, i);
      return owner->set_return_value(call, "");
    }
    const char* value = owner->get_array_parameter_as_astring(call, list, i, -1, -1);
    property_failure why;
    const int code = set_property(&record, key, value != nullptr ? value : "", &why);
    // The properties are collected in the record and applied only after the loop. One bad key
    // therefore leaves the whole text unchanged, even if earlier keys were valid.
    if (code < 0) {
      record_key_failure(owner, key, code, why.detail);
      return owner->set_return_value(call, "");
    }
  }
  // Turns the range into a start and an exclusive end. A start of -1 takes the whole text, a
  // single 5 becomes 5 to 6, and 5 with an end of -1 runs from 5 to the end of the text.
  if (start == -1) {
    start = 0;
    end = style->get_buffer_size();
  } else if (single) {
    end = start + 1;
  } else if (end == -1) {
    end = style->get_buffer_size();
  }
  result = style->apply_composite_style(&record, start, end);
  if (result < 0) owner->set_last_error(result);
  // A positive result is reported as 0, so scripts see either 0 or a failure code.
  return owner->set_return_value(call, result < 0 ? result : 0);
}

// ---- Output and reset ----

int sgml::sk_html_style_render_code(script* owner, sp_call_s* call) {
  html_style* style = nullptr;
  int failure = 0, start = -1, end = -1;
  bool single = false;
  int result = open_style_call(owner, call, &style, &failure,
                               [&](int* n) { return read_range(owner, call, n, &start, &end, &single); });
  if (result < 0) return result;
  if (style == nullptr) return owner->set_return_value(call, "");
  // The rendered code is collected in a local pool, which has to stay alive until the return value
  // has been set from it.
  xStringPool coded("HTMLStyleRenderCode");
  // The range is passed on as it was read, with -1 and -1 when the script gave none. A failure
  // from the rendering comes back as an empty text with the error recorded.
  if ((result = style->get_coded_block(&coded, nullptr, nullptr, 0, start, end)) < 0)
    return fail_with_text(owner, call, result, "Internal error rendering code");
  // An empty pool is answered here, so a string pointer is asked for only when the pool holds
  // something.
  if (coded.get_pool_size() == 0) return owner->set_return_value(call, "");
  return owner->set_return_value(call, coded.get_string_pointer(0), coded.get_pool_size());
}

int sgml::sk_html_style_render_text(script* owner, sp_call_s* call) {
  html_style* style = nullptr;
  int failure = 0;
  // no_more stands for the reader of further parameters: the handle is the only one this call
  // takes.
  int result = open_style_call(owner, call, &style, &failure, no_more);
  if (result < 0) return result;
  if (style == nullptr) return owner->set_return_value(call, "");
  const int length = style->get_buffer_size();
  if (length <= 0) return owner->set_return_value(call, "");
  // The length is passed with the buffer, so the result does not rely on an ending null.
  return owner->set_return_value(call, style->get_text_buffer(), length);
}

int sgml::sk_html_style_reset(script* owner, sp_call_s* call) {
  html_style* style = nullptr;
  int failure = 0;
  int result = open_style_call(owner, call, &style, &failure, no_more);
  if (result < 0) return result;
  if (style == nullptr) return owner->set_return_code_value(call, failure);
  // The handle stays valid after this. Only the style's content is reset, and the object remains
  // registered for further use.
  result = style->reset();
  if (result < 0) owner->set_last_error(result);
  return owner->set_return_code_value(call, result);
}

int sgml::sk_html_style_normalize(script* owner, sp_call_s* call) {
  html_style* style = nullptr;
  int failure = 0;
  int result = open_style_call(owner, call, &style, &failure, no_more);
  if (result < 0) return result;
  if (style == nullptr) return owner->set_return_code_value(call, failure);
  // This step reports no result, so a valid style always answers 0. Only a refused handle gives a
  // failure code.
  style->normalize_none_normal_styles();
  return owner->set_return_value(call, 0);
}
