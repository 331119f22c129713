// Word-parse objects (handle type 5) and XML-parse objects (handle type 20)
// of group 4: a text walked word by word or item by item, with the
// positions, white space and result codes of the current word.
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_strings/script_strings.h"
#include "FrameWork/Support/fn_general/script_functions.h"
#include "FrameWork/Support/core/xml_mini_parse.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/xstring_next_word.h"

namespace {

// Lies above the low four bits that carry the parse mode, so it combines with any of them: mode
// 0x11 is mode 1 with the big word buffer.
constexpr uint32_t WP_BIG_WORD_BUFFER = 0x10;
// The whole size in bytes of the ordinary word buffer, whereas the big one is allocated as
// BIG_WORD + 1 = 2097152.
constexpr int SMALL_WORD = 4096;
constexpr int BIG_WORD = 2097151;
constexpr int SPACE_BUFFER = 256;
constexpr size_t TAG_TEXT_LIMIT = 2097151;

// GetTagTextContent flags.
constexpr int KEEP_WHITE = 0x1;
constexpr int DECODE_ENTITIES = 0x2;
// Read only together with DECODE_ENTITIES; alone it changes nothing.
constexpr int ENTITIES_AS_UTF_8 = 0x10;

}  // namespace

// The object behind a word-parse handle: the size stamp and class name
// first, as the handle table checks them.
struct sl_word_parse_s {
  uint32_t size_stamp = SL_WORD_PARSE_SIZE;
  char class_name[16] = "sl_word_parse_s";
  // The scanner reads through a raw pointer into this vector, so it may be replaced only through
  // set_text, which points the scanner at the new storage.
  std::vector<char> text;  // the object's copy, NUL-terminated
  // Sized once at creation, before the scanner takes its address. Resizing it later would leave
  // scanner.word dangling.
  std::vector<char> word;
  char space[SPACE_BUFFER] = "";
  // Carries the state between calls: each scan moves position and leaves the word, its limits, the
  // space before it and the result here, where the getters read them. It points into this same
  // object, so the object must not be copied or moved.
  next_word_s scanner{};
  // Turned on by set_text alone and cleared when a scan fails in word_parse_get_word, or on an
  // error in get_tag_text_content. While it is off, the functions that read words or their numbers
  // answer as at the end of data. Setting a position does not turn it on again.
  bool has_data = false;
  int data_length = 0;

  void set_text(const char* source) {
    size_t length = std::strlen(source);
    // The + 1 takes the closing NUL along, so even an empty text gives a valid one-byte buffer;
    // data_length leaves that NUL out.
    text.assign(source, source + length + 1);
    data_length = static_cast<int>(length);
    scanner.data = text.data();
    scanner.position = 0;
    has_data = true;
  }
};

namespace {

void release_word_parse(script*, void* object) { delete static_cast<sl_word_parse_s*>(object); }

// The handle table frees word-parse objects through this row.
void register_word_parse_kind() {
  static std::once_flag once;
  // The table of kinds is shared by all script objects, so the row is filled in once per process,
  // however many threads create objects.
  std::call_once(once, [] { sl_handles_s::kinds[SL_HANDLE_WORD_PARSE].release = release_word_parse; });
}

// The scanner options of a word-parse mode; false for a bad mode.
bool word_parse_options(uint32_t mode, uint32_t* options) {
  static const uint32_t by_mode[] = {0, NW_OPTION_SGML, NW_OPTION_PROGRAM, NW_OPTION_PROGRAM | NW_OPTION_PROGRAM_GROUP,
                                     NW_OPTION_TAG_ENCAPSULATE, NW_OPTION_OBJECT_NOTATION};
  // Only the low four bits choose the row; 6 to 15 are refused, which keeps the index inside the
  // table. Mode 0x13 gives m = 3, the program options with grouping.
  uint32_t m = mode & 0xF;
  if (m > 5) return false;
  *options = by_mode[m];
  // These two bits go from the script's mode to the scanner unchanged, so their values must be the
  // same on both sides. The other modes drop them without an error.
  if (m == 2 || m == 3) *options |= mode & (WP_PROGRAM_AUGMENTED_QUOTES | WP_PROGRAM_DASHES_IN_NAMES);
  return true;
}

// An entity word decoded into out; false when it cannot be.
bool decode_entity(const char* word, bool as_utf_8, std::string* out) {
  uint32_t code = 0;
  int length = 0;
  int value = character_entities::entity_to_dchar(word, &code, 0, &length);
  // The entity must take up the whole word; one followed by further characters is refused. Every
  // refusal here comes before out is touched, so the caller can append the word as it was written.
  if (value < 0 || length != static_cast<int>(std::strlen(word))) return false;
  uint32_t v = static_cast<uint32_t>(value);
  // Single-byte output. Without UTF-8, values up to 255 become one byte and larger ones fail:
  // &#65; gives "A", while &#8364; is refused here but becomes three bytes when UTF-8 is asked
  // for.
  if (v <= 127 || !as_utf_8) {
    if (v > 255) return false;
    out->push_back(static_cast<char>(v));
    return true;
  }
  // Values 0x80 to 0x9F are taken as ANSI bytes and mapped to their Unicode characters; encoded
  // directly they would come out as control characters.
  if (v >= 0x80 && v <= 0x9F) {
    char16_t unit = 0;
    char byte[2] = {static_cast<char>(v), 0};
    if ((unicode::map_ansi_to_unicode(byte, &unit, 2) & 0xFFFF) != 0) return false;
    v = unit;
  }
  char utf_8[8] = "";
  // The encoder takes one 16-bit unit, so a character beyond 0xFFFF would be cut short by the
  // cast.
  if (v > 0xFFFF) return false;
  unicode::unicode_to_utf_8(static_cast<char16_t>(v), utf_8);
  *out += utf_8;
  return true;
}

}  // namespace

sl_word_parse_s* script::find_word_parse_object(const void* object) {
  return static_cast<sl_word_parse_s*>(find_object(object, SL_HANDLE_WORD_PARSE));
}

// A handle parameter at *n: 0 with the handle, or a parameter error.
int script::parse_handle_argument(sp_call_s* call, int* n, void** handle) {
  return get_parameter(call, n, handle);
}

int script::word_parse_create(sp_call_s* call) {
  int n = 0, mode = 0, error = 0;
  int result = get_optional_parameter(call, &n, &mode);
  if (result < 0) return result;
  const char* text = "";
  // Without a text, or with an empty one, the object is still created but has no data until
  // word_parse_set_data supplies some.
  if (!is_last_parameter(call, n)) {
    text = get_parameter_as_astring(call, &n, &error);
    if (error < 0) return error;
  }
  if ((result = check_last_parameter(call, n)) < 0) return result;
  uint32_t options = 0;
  if (!word_parse_options(static_cast<uint32_t>(mode), &options)) {
    set_parameter_error(0, "Incorrect parse mode");
    return sl_strings::ERROR_BAD_MODE;
  }
  // Must come before register_object, so that the handle table already knows how to free an object
  // of this kind.
  register_word_parse_kind();
  auto* object = new (std::nothrow) sl_word_parse_s;
  if (object == nullptr) return ERROR_MEMORY;
  object->word.assign(static_cast<size_t>(mode & WP_BIG_WORD_BUFFER ? BIG_WORD + 1 : SMALL_WORD), 0);
  object->scanner.flags = options;
  object->scanner.word = object->word.data();
  object->scanner.word_size = static_cast<int32_t>(object->word.size());
  object->scanner.space = object->space;
  object->scanner.space_size = SPACE_BUFFER;
  if (*text) object->set_text(text);
  // The handle table owns the object only once this succeeds; until then it has to be deleted
  // here.
  if ((result = register_object(object, SL_HANDLE_WORD_PARSE, 0, 0)) < 0) {
    delete object;
    return result;
  }
  return set_return_value(call, static_cast<void*>(object));
}

namespace {

// The handle of a word-parse function and its object (null for an unknown
// handle); *result is a parameter error or 0.
sl_word_parse_s* word_parse_of(script& owner, sp_call_s* call, int* n, int* result) {
  // Callers must test *result before the pointer: a negative *result is a parameter error to
  // return at once, while null with *result at 0 is an unknown handle, reported to the script as
  // an ordinary answer after the remaining parameters are checked.
  void* handle = nullptr;
  *result = owner.parse_handle_argument(call, n, &handle);
  if (*result < 0) return nullptr;
  return owner.find_word_parse_object(handle);
}

}  // namespace

int script::word_parse_set_data(sp_call_s* call) {
  int n = 0, result = 0, error = 0;
  sl_word_parse_s* object = word_parse_of(*this, call, &n, &result);
  if (result < 0) return result;
  const char* text = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (object == nullptr) {
    set_last_error(SL_ERROR_BAD_HANDLE);
    return set_return_value(call, static_cast<uint32_t>(SL_ERROR_BAD_HANDLE));
  }
  object->set_text(text);
  return set_return_value(call, 0u);
}

int script::word_parse_set_position(sp_call_s* call) {
  int n = 0, result = 0, position = 0;
  sl_word_parse_s* object = word_parse_of(*this, call, &n, &result);
  if (result < 0) return result;
  if ((result = get_parameter(call, &n, &position)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  int code = 0;
  // The position just past the last character is allowed: for "abc", 0 to 3 are accepted and 4
  // gives ERROR_RANGE. A refused position leaves the scanner where it was.
  if (object == nullptr)
    code = SL_ERROR_BAD_HANDLE;
  else if (position < 0 || position > object->data_length)
    code = ERROR_RANGE;
  else
    object->scanner.position = position;
  if (code < 0) set_last_error(code);
  return set_return_value(call, static_cast<uint32_t>(code));
}

int script::word_parse_get_word(sp_call_s* call) {
  int n = 0, result = 0;
  sl_word_parse_s* object = word_parse_of(*this, call, &n, &result);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (object == nullptr || !object->has_data) {
    return sl_strings::empty_text_with_error(*this, call, object == nullptr ? SL_ERROR_BAD_HANDLE : ERROR_EOD);
  }
  int length = xString::next_word(&object->scanner, 0);
  // The end of the data counts as a failure too. It switches the object off, so the number getters
  // no longer report the last word after this.
  if (length < 0) {
    object->has_data = false;
    return sl_strings::empty_text_with_error(*this, call, length);
  }
  return set_return_text(call, std::string(object->word.data()));
}

// The getters of one number of the current word. kind: 0 start, 1 end,
// 2 scan position, 3 result, 4 space size, 5 has space.
int script::word_parse_answer(sp_call_s* call, int kind) {
  int n = 0, result = 0;
  sl_word_parse_s* object = word_parse_of(*this, call, &n, &result);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (object == nullptr || !object->has_data) {
    int code = object == nullptr ? SL_ERROR_BAD_HANDLE : ERROR_EOD;
    // Asking for space on a valid object without data is a plain "no" and leaves the last error
    // alone; an unknown handle is recorded for every kind.
    if (kind != 5 || object == nullptr) set_last_error(code);
    // The 0u and 0 choose different overloads of set_return_value, so each kind must keep the same
    // signedness here as in the switch below.
    if (kind == 3 || kind == 5) return kind == 3 ? set_return_value(call, 0u) : set_return_value(call, 0);
    return kind == 4 ? set_return_value(call, -1) : set_return_value(call, 0xFFFFFFFFu);
  }
  const next_word_s& s = object->scanner;
  switch (kind) {
    case 0: return set_return_value(call, static_cast<uint32_t>(s.start_x));
    case 1: return set_return_value(call, static_cast<uint32_t>(s.end_x));
    case 2: return set_return_value(call, static_cast<uint32_t>(s.position));
    // Puts scanner flags and the word's result bits into one number; the masks keep the script
    // from seeing the other bits.
    case 3: return set_return_value(call, (s.flags & NW_RESULT_FLAG_MASK) | (s.result & WP_RESULT_MASK));
    case 4: return set_return_value(call, s.space_count);
    default: return set_return_value(call, s.space_count > 0 ? 1 : 0);
  }
}

int script::word_parse_get_start_x(sp_call_s* call) { return word_parse_answer(call, 0); }
int script::word_parse_get_end_x(sp_call_s* call) { return word_parse_answer(call, 1); }
int script::word_parse_get_position(sp_call_s* call) { return word_parse_answer(call, 2); }
int script::word_parse_get_result(sp_call_s* call) { return word_parse_answer(call, 3); }
int script::word_parse_get_space_size(sp_call_s* call) { return word_parse_answer(call, 4); }
int script::word_parse_has_space(sp_call_s* call) { return word_parse_answer(call, 5); }

int script::word_parse_get_space(sp_call_s* call) {
  int n = 0, result = 0;
  sl_word_parse_s* object = word_parse_of(*this, call, &n, &result);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (object == nullptr || !object->has_data) {
    return sl_strings::empty_text_with_error(*this, call, object == nullptr ? SL_ERROR_BAD_HANDLE : ERROR_EOD);
  }
  return set_return_text(call, std::string(object->space));
}

int script::get_tag_text_content(sp_call_s* call) {
  int n = 0, result = 0, flags = 0;
  sl_word_parse_s* object = word_parse_of(*this, call, &n, &result);
  if (result < 0) return result;
  if ((result = get_optional_parameter(call, &n, &flags)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (object == nullptr || !object->has_data) {
    return sl_strings::empty_text_with_error(*this, call, object == nullptr ? SL_ERROR_BAD_HANDLE : ERROR_EOD);
  }
  next_word_s& s = object->scanner;
  std::string out;
  int undecoded = 0;
  for (;;) {
    int length = xString::next_word(&s, 0);
    // Running out of text ends the content normally: what was gathered is returned and has_data
    // stays on.
    if (length == ERROR_EOD) break;
    // A word that overflowed its buffer is treated as a failure although the scan gave a length,
    // since its text would be incomplete.
    int failure = length < 0 ? length : ((s.flags & WP_OVERFLOW) ? (ERROR_OVERFLOW | 1) : 0);
    if (failure < 0) {
      object->has_data = false;
      return sl_strings::empty_text_with_error(*this, call, failure);
    }
    const char* word = object->word.data();
    if (word[0] == '<') {
      // The space before the tag is added now because the next scan starts at the tag itself and
      // would not meet it again.
      if (flags & KEEP_WHITE) out += object->space;
      // Because of this step back, a second call in a row returns an empty text; the tag has to be
      // read or skipped before the walk can go on.
      s.position = s.start_x;  // the tag is the next word
      break;
    }
    // Without KEEP_WHITE each run of space between words shrinks to one blank, and space at the
    // start or before the tag is dropped: "  a   b <i>" gives "a b", with the flag "  a   b ".
    if (flags & KEEP_WHITE)
      out += object->space;
    else if (!out.empty() && s.space_count > 0)
      out.push_back(' ');
    if ((flags & DECODE_ENTITIES) && word[0] == '&') {
      if (!decode_entity(word, (flags & ENTITIES_AS_UTF_8) != 0, &out)) {
        out += word;
        ++undecoded;
      }
    } else {
      out += word;
    }
    // Tested after each word is added, so out can pass the limit by one word before the call fails
    // and the gathered text is discarded.
    if (out.size() > TAG_TEXT_LIMIT) {
      object->has_data = false;
      return sl_strings::empty_text_with_error(*this, call, ERROR_OVERFLOW);
    }
  }
  // On success the last error holds the count of entities left as written, so 0 means all were
  // decoded and a positive number is not an error code.
  set_last_error(undecoded);
  return set_return_text(call, out);
}

// ---- XML-parse objects ----

int script::xml_parse_create(sp_call_s* call) {
  int n = 0, error = 0;
  mapped_data* document = nullptr;
  const char* text = nullptr;
  bool unknown = false;
  // An integer is looked up as a handle too and never read as text, so passing 0 does not parse
  // "0".
  if (is_base_type_handle(call, n) || is_base_type_integer(call, n)) {
    void* handle = nullptr;
    int result = get_parameter(call, &n, &handle);
    if (result < 0) return result;
    document = find_mapped_text_object(handle);
    // Only noted here, so that a surplus parameter is reported before the unknown handle.
    unknown = document == nullptr;
  } else if (!is_last_parameter(call, n)) {
    text = get_parameter_as_astring(call, &n, &error);
    if (error < 0) return error;
  }
  int result = check_last_parameter(call, n);
  if (result < 0) return result;
  if (unknown) {
    set_last_error(SL_ERROR_BAD_HANDLE);
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  auto* reader = new (std::nothrow) xml_mini_parse;
  if (reader == nullptr) return ERROR_MEMORY;
  if (document != nullptr)
    result = reader->initialize_parse(document);
  else
    result = reader->initialize_parse_copy(text ? text : "");
  // A text the reader cannot start on gives the script a null handle with the reason in the last
  // error, whereas a failed registration below is returned as the function's own error.
  if (result < 0) {
    delete reader;
    set_last_error(result);
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  if ((result = register_object(reader, SL_HANDLE_XML_PARSE, 0, 0)) < 0) {
    delete reader;
    return result;
  }
  return set_return_value(call, static_cast<void*>(reader));
}

int script::xml_parse_get_item(sp_call_s* call) {
  int n = 0, mode = 0;
  void* handle = nullptr;
  int result = get_parameter(call, &n, &handle);
  if (result < 0) return result;
  if ((result = get_optional_parameter(call, &n, &mode)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  xml_mini_parse* reader = find_xml_parse_object(handle);
  if (reader == nullptr) {
    return sl_strings::empty_text_with_error(*this, call, SL_ERROR_BAD_HANDLE);
  }
  result = reader->next_item(mode);
  // Any negative result gives an empty text with that code as the error. No end mark is kept here,
  // so a later call asks the reader again.
  if (result < 0) {
    return sl_strings::empty_text_with_error(*this, call, result);
  }
  return set_return_text(call, std::string(reader->token()));
}
