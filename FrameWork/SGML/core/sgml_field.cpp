// Comment-coded fields: the built-in key and name tables, escaping of
// values, reading a field from a comment element, writing it back as
// comment text, finding fields, their closes, content and the stack of
// open fields, deleting a field with its content, and the table of "Set"
// fields.
#include "FrameWork/SGML/core/sgml_field.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <string_view>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_ascii.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring_decimal.h"
#include "FrameWork/Support/strings/xstring_hex.h"

namespace {

// A token's name as its text: "/" first for a closing token, then the name
// cut at `most` bytes, the whole at 33 (a buffer of 34).
void field_token_name_copy(char* buffer, bool close, const char* name, size_t most) {
  // The slash counts toward the 33 characters, so the terminating zero lands at index 33 at the
  // latest.
  size_t n = 0;
  if (close) buffer[n++] = '/';
  for (size_t i = 0; name[i] && i < most && n < 33; ++i) buffer[n++] = name[i];
  buffer[n] = 0;
}

// The element token by which the readers below pick comments out of the tokenizer's items.
constexpr uint32_t TOKEN_COMMENT = 0x40000001u;
// The size assumed when a caller passes zero or less; such a caller's buffer must really have that
// much room.
constexpr int default_text_size = 1048575;

// Kinds of the built-in field names.
constexpr uint32_t K_CONTAINER = 0x1, K_BLOCK = 0x2, K_INLINE = 0x4, K_STATIC = 0x8, K_NESTABLE = 0x10;

// One built-in word. Properties are spelled with their colon and field names without it, which
// keeps "Sequence:" and "Sequence" apart in one table.
struct builtin_s {
  uint32_t token;
  const char* name;
  uint32_t kinds;
};

// Rows are referred to by their index in one byte, and 0xFF is the mark for no row in the indexes
// built below. A new row needs a name that starts with a letter, and a token of the property or
// name type with its number in the low byte; the builders check this while compiling.
constexpr builtin_s builtin_table[] = {
    {SGML_FIELD_PROP_CONTEXT, "Context:", 0},
    {SGML_FIELD_PROP_DATA, "Data:", 0},
    {SGML_FIELD_PROP_DATE, "Date:", 0},
    {SGML_FIELD_PROP_FIELD, "Field:", 0},
    {SGML_FIELD_PROP_FILE, "File:", 0},
    {SGML_FIELD_PROP_FILTER, "Filter:", 0},
    {SGML_FIELD_PROP_FORMAT, "Format:", 0},
    {SGML_FIELD_PROP_FUNCTION, "Function:", 0},
    {SGML_FIELD_PROP_ID, "ID:", 0},
    {SGML_FIELD_PROP_LEVEL, "Level:", 0},
    {SGML_FIELD_PROP_MAP, "Map:", 0},
    {SGML_FIELD_PROP_MODE, "Mode:", 0},
    {SGML_FIELD_PROP_NAME, "Name:", 0},
    {SGML_FIELD_PROP_OPTIONS, "Options:", 0},
    {SGML_FIELD_PROP_RANGE, "Range:", 0},
    {SGML_FIELD_PROP_SECTION, "Section:", 0},
    {SGML_FIELD_PROP_SEQUENCE, "Sequence:", 0},
    {SGML_FIELD_PROP_SIZE, "Size:", 0},
    {SGML_FIELD_PROP_STATUS, "Status:", 0},
    {SGML_FIELD_PROP_STYLE, "Style:", 0},
    {SGML_FIELD_PROP_TEMPLATE, "Template:", 0},
    {SGML_FIELD_PROP_TYPE, "Type:", 0},
    {SGML_FIELD_PROP_VALUE, "Value:", 0},
    {SGML_FIELD_PROP_VERSION, "Version:", 0},
    {SGML_FIELD_NAME_ANNOTATION, "Annotation", K_STATIC},
    {SGML_FIELD_NAME_COMMENT, "Comment", K_STATIC},
    {SGML_FIELD_NAME_CONDITIONAL, "Conditional", K_CONTAINER | K_INLINE | K_STATIC | K_NESTABLE},
    {SGML_FIELD_NAME_LINK, "Link", K_STATIC},
    {SGML_FIELD_NAME_INCLUDE_TEXT, "Include-Text", K_CONTAINER | K_BLOCK | K_NESTABLE},
    {SGML_FIELD_NAME_INSERT, "Insert", K_CONTAINER | K_INLINE},
    {SGML_FIELD_NAME_NAMED_AREA, "Named-Area", K_CONTAINER | K_BLOCK | K_STATIC},
    {SGML_FIELD_NAME_SET, "Set", K_STATIC},
    {SGML_FIELD_NAME_SPLIT_SEGMENT, "Split-Segment", 0},
    {SGML_FIELD_NAME_DATE_TIME, "Date-Time", K_CONTAINER | K_INLINE},
    {SGML_FIELD_NAME_DOC_INFO, "Doc-Info", K_STATIC},
    {SGML_FIELD_NAME_DOC_DEFAULT, "Doc-Default", K_STATIC},
    {SGML_FIELD_NAME_AUTO_INDEX, "Auto-Index", K_CONTAINER | K_BLOCK},
    {SGML_FIELD_NAME_AUTO_TOC, "Auto-TOC", K_CONTAINER | K_BLOCK},
    {SGML_FIELD_NAME_LIST, "List", K_CONTAINER | K_BLOCK | K_NESTABLE},
    {SGML_FIELD_NAME_PAGE_DATA, "Page", K_CONTAINER | K_BLOCK},
    {SGML_FIELD_NAME_PSEUDO_TAG, "Pseudo-Tag", K_CONTAINER},
    {SGML_FIELD_NAME_RULE_PAGE, "Rule-Page", K_CONTAINER | K_BLOCK},
    {SGML_FIELD_NAME_RULE_TABLE, "Rule-Table", K_CONTAINER | K_BLOCK},
    {SGML_FIELD_NAME_SEQUENCE, "Sequence", K_CONTAINER | K_INLINE},
    {SGML_FIELD_NAME_SYMBOL, "Symbol", K_CONTAINER | K_INLINE},
    {SGML_FIELD_NAME_TABLE, "Table", K_CONTAINER},
    {SGML_FIELD_NAME_MARK, "Mark", K_CONTAINER | K_INLINE},
    {SGML_FIELD_NAME_MERGE_FIELD, "Merge-Field", K_CONTAINER},
    {SGML_FIELD_NAME_MERGE_RECORD, "Merge-Record", K_CONTAINER},
    {SGML_FIELD_NAME_XDATA, "xData", K_STATIC},
};

// The position is the ordinal, and both sequence-type functions run to a fixed 7, so an added word
// needs those bounds changed too.
constexpr const char* sequence_types[] = {"Arabic", "UpperLetter", "LowerLetter", "UpperRoman",
                                          "LowerRoman", "Cardinal", "Legal"};

struct error_text_s {
  uint32_t bit;
  const char* text;
};
// The order here is the order of the texts in field_errors_to_string. Result bits that report no
// error, such as FIELD_RESULT_SELF_CLOSE, have no row.
constexpr error_text_s error_texts[] = {
    {FIELD_RESULT_UNKNOWN_PROPERTY, "unknown property"},
    {FIELD_RESULT_PARAMETER_ERROR, "parameter error(s)"},
    {FIELD_RESULT_UNKNOWN_FIELD_NAME, "unknown field name"},
    {FIELD_RESULT_VALUE_SYNTAX, "parameter value syntax"},
    {FIELD_RESULT_MAX_SIZE, "max size overflow"},
};

// Folds ASCII letters without regard to the locale, and can run at compile time for the index
// tables.
constexpr char fold_letter(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// The rows of builtin_table by the folded first letter of their names, in
// table order (so the first row that matches is the one a scan finds).
struct first_letter_rows_s {
  static constexpr uint8_t END = 0xFF;
  uint8_t rows[26][12];
};
constexpr first_letter_rows_s make_first_letter_rows() {
  first_letter_rows_s index{};
  for (auto& letter : index.rows)
    for (uint8_t& row : letter) row = first_letter_rows_s::END;
  for (size_t i = 0; i < std::size(builtin_table); ++i) {
    const char c = fold_letter(builtin_table[i].name[0]);
    // A name that does not start with a letter would index outside the 26 rows, which is an error
    // in a constant expression and so stops the build.
    uint8_t* letter = index.rows[c - 'a'];
    size_t n = 0;
    while (letter[n] != first_letter_rows_s::END) ++n;
    letter[n] = static_cast<uint8_t>(i);  // a thirteenth row of one letter fails the build
  }
  return index;
}
constexpr first_letter_rows_s builtin_first_letters = make_first_letter_rows();

// The lengths of builtin_table's names: a name of another length is passed
// over without comparing it.
struct builtin_lengths_s {
  // Same order as builtin_table, so one row number serves both.
  uint8_t of[std::size(builtin_table)];
};
constexpr builtin_lengths_s make_builtin_lengths() {
  builtin_lengths_s lengths{};
  for (size_t i = 0; i < std::size(builtin_table); ++i) {
    size_t n = 0;
    while (builtin_table[i].name[n]) ++n;
    lengths.of[i] = static_cast<uint8_t>(n);
  }
  return lengths;
}
constexpr builtin_lengths_s builtin_lengths = make_builtin_lengths();
// Currently 13, from "Split-Segment". property_to_static_token uses it to bound how far it counts
// a caller's text.
constexpr size_t builtin_longest = [] {
  size_t most = 0;
  for (const uint8_t n : builtin_lengths.of) most = n > most ? n : most;
  return most;
}();

// Equal when both texts end together with the same folded letters; "Set" and "Set:" differ.
// Neither pointer may be null.
bool same_no_case(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const char x = fold_letter(*a);
    const char y = fold_letter(*b);
    if (x != y) return false;
    if (!x) return true;
  }
}

// The rows of builtin_table by token: every built-in token is a property or
// a name with its number in the low byte, so two tables of 256 find a row
// without a scan.
struct builtin_rows_by_token_s {
  static constexpr uint8_t NONE = 0xFF;
  uint8_t properties[256], names[256];
};
constexpr builtin_rows_by_token_s make_builtin_rows_by_token() {
  builtin_rows_by_token_s index{};
  // Numbers without a row must read as NONE; the zeros of the initializer would point them at row
  // 0.
  for (size_t i = 0; i < 256; ++i) index.properties[i] = index.names[i] = builtin_rows_by_token_s::NONE;
  for (size_t i = 0; i < std::size(builtin_table); ++i) {
    const uint32_t token = builtin_table[i].token;
    uint8_t* rows = (token & SGML_FIELD_TYPE_MASK) == SGML_FIELD_TYPE_PROPERTY ? index.properties : index.names;
    rows[token & 0xFF] = static_cast<uint8_t>(i);  // a token outside the two kinds or the low byte fails the build
    // The throw is never run: reaching it makes the expression non-constant, so a misplaced token
    // fails at compile time.
    if ((token & ~(SGML_FIELD_TYPE_MASK | 0xFFu)) != 0 ||
        ((token & SGML_FIELD_TYPE_MASK) != SGML_FIELD_TYPE_PROPERTY &&
         (token & SGML_FIELD_TYPE_MASK) != SGML_FIELD_TYPE_NAME))
      throw "builtin token outside the index";
  }
  return index;
}
constexpr builtin_rows_by_token_s builtin_rows_by_token = make_builtin_rows_by_token();

// Finds the row from the low byte, then compares the whole token, because other bits are lost in
// the index. Tokens of the caller types give null.
const builtin_s* builtin_of(uint32_t token) {
  const uint32_t type = token & SGML_FIELD_TYPE_MASK;
  if (type != SGML_FIELD_TYPE_PROPERTY && type != SGML_FIELD_TYPE_NAME) return nullptr;
  const uint8_t row =
      (type == SGML_FIELD_TYPE_PROPERTY ? builtin_rows_by_token.properties : builtin_rows_by_token.names)[token & 0xFF];
  if (row == builtin_rows_by_token_s::NONE || builtin_table[row].token != token) return nullptr;
  return &builtin_table[row];
}

// Strips the close bit, so an opening and a closing comment have the same kinds. Names outside the
// table have none, hence they count as neither block, inline nor static.
uint32_t kinds_of(uint32_t token) {
  const builtin_s* row = builtin_of(token & ~SGML_FIELD_CLOSE);
  return row ? row->kinds : 0;
}

// A value must not end its pair or the comment: ";" separates pairs, "-" and ">" could form "-->",
// and "%" starts an escape. Bytes outside printable ASCII are escaped one by one. A blank passes
// unchanged.
bool needs_escape(unsigned char c) {
  return c < 0x20 || c > 0x7E || c == '%' || c == '-' || c == ';' || c == '<' || c == '>';
}

// Decodes "%XX" escapes in place; a "%" not followed by two hex digits stays.
void decode_escapes(char* text) {
  // Writing over the source works because three characters become one and the text never grows.
  // "a%2Db" becomes "a-b"; "50%" is unchanged. It is a single pass, so "%2541" ends as "%41" and
  // is not decoded again.
  char* out = std::strchr(text, '%');
  if (!out) return;
  for (const char* in = out; *in;) {
    if (in[0] == '%' && sgml_ascii::hex_digit(in[1]) >= 0 && sgml_ascii::hex_digit(in[2]) >= 0) {
      *out++ = static_cast<char>(sgml_ascii::hex_digit(in[1]) * 16 + sgml_ascii::hex_digit(in[2]));
      in += 3;
    } else {
      *out++ = *in++;
    }
  }
  *out = 0;
}

// Blank-separated words of a text, at most 63 characters each.
template <typename Fn>
bool for_each_word(const char* text, Fn fn) {
  // The callback ends the walk by returning true, which is also the result. Characters past the
  // 63rd are dropped, so a longer word is compared by its first 63.
  std::string word;
  for (const char* p = text;; ++p) {
    const bool blank = *p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == 0;
    if (!blank) {
      if (word.size() < 63) word += *p;
      continue;
    }
    // The terminating zero counts as a blank, so the last word is handed over here before the loop
    // returns.
    if (!word.empty() && fn(word)) return true;
    word.clear();
    if (!*p) return false;
  }
}

}  // namespace

// ---- Life ----

sgml_field::sgml_field() : text_block(new char[SGML_FIELD_TEXT_BLOCK]()) {}

// set_mapped_data and string_to_field set the ownership bit when they create a bundle;
// set_sgml_access does not, so a bundle passed in there stays with its caller.
sgml_field::~sgml_field() {
  if ((ownership & SGML_FIELD_OWN_ACCESS) && access) delete access;
}

// Empties the field itself. The tokenizer, the caller's token list and the start and end positions
// stay, which lets a cleared field be filled again and written over the same place.
void sgml_field::clear() {
  name_token = 0;
  flags = 0;
  // Slots from slots_used on are already empty, so clearing up to that mark is enough. Pointers to
  // values taken earlier point into text that the next store overwrites.
  for (int i = 0; i < slots_used; ++i) parameters[i] = sgml_field_param_s{};
  slots_used = 0;
  text_used = 0;
  text_block[0] = 0;
}

// The common answer of the methods that need a tokenizer: it reports the method's name and gives
// ERROR_CONDITION.
int sgml_field::tokenizer_missing(const char* where) const {
  mb::internal(where, 1, -1);
  return ERROR_CONDITION;
}

// Can succeed once per object: with a tokenizer already in place it gives ERROR_CONTEXT.
int sgml_field::set_mapped_data(mapped_data* document) {
  if (parser) {
    mb::internal("sgml_field::set_mapped_data", 1, -1);
    return ERROR_CONTEXT;
  }
  if (!document) return ERROR_PARAMETER;
  auto* bundle = new (std::nothrow) sgml_access();
  if (!bundle) return ERROR_MEMORY;
  if (const int rc = bundle->setup(document, -1, -1, -1, -1); rc < 0) {
    delete bundle;
    return rc;
  }
  // The members are set after setup has succeeded, so a failure leaves the field without a
  // tokenizer and the call can be repeated.
  access = bundle;
  ownership |= SGML_FIELD_OWN_ACCESS;
  parser = &bundle->parse;
  // The mode that read_plain_comment asks for before it reads a comment on its own.
  parser->set_comment_mode(2);
  return 0;
}

// Writing then goes through the exchange, as write_field_tag and delete_field use it, while
// reading goes through a tokenizer over the exchange's document.
int sgml_field::set_edit_data_exchange(edit_data_exchange* target) {
  if (!target) return ERROR_PARAMETER;
  exchange = target;
  return set_mapped_data(target->document);
}

int sgml_field::set_sgml_access(sgml_access* bundle) {
  if (!bundle) return ERROR_PARAMETER;
  access = bundle;
  parser = &bundle->parse;
  parser->set_comment_mode(2);
  return 0;
}

// The list ends at a zero token and its pointer is kept, not its contents, so it must outlive its
// use here. Null removes the list.
int sgml_field::set_token_list(const sgml_field_token_s* list) {
  for (int i = 0; list && list[i].token; ++i) {
    const uint32_t type = list[i].token & SGML_FIELD_TYPE_MASK;
    if (type != SGML_FIELD_TYPE_PROPERTY_CALLER && type != SGML_FIELD_TYPE_NAME_CALLER) {
      mb::internal("sgml_field::set_token_list", 1, -1);
      // The index of the bad entry is joined to the code: a wrong third entry gives
      // ERROR_PARAMETER | 2. The list in use before stays in force.
      return ERROR_PARAMETER | i;
    }
  }
  token_list = list;
  return 0;
}

// Starts an empty field under the given name. Unlike set_field_name_token, it does not check the
// token's type.
int sgml_field::reset(uint32_t token) {
  clear();
  name_token = token;
  return 0;
}

// ---- Name and parameters ----

int sgml_field::get_field_name_token(int* token) const {
  // Without a name the output gets 0 while the result is ERROR_EOD. A closing field's token
  // includes its close bit.
  if (token) *token = static_cast<int>(name_token);
  return name_token ? static_cast<int>(name_token) : ERROR_EOD;
}

// Changes the name and keeps the parameters; reset is the way to drop both. A token of a property
// type is refused.
int sgml_field::set_field_name_token(int token) {
  const uint32_t type = static_cast<uint32_t>(token) & SGML_FIELD_TYPE_MASK;
  if (type != SGML_FIELD_TYPE_NAME && type != SGML_FIELD_TYPE_NAME_CALLER) {
    mb::internal("sgml_field::set_field_name_token", 1, -1);
    return ERROR_PARAMETER | 1;
  }
  name_token = static_cast<uint32_t>(token);
  return 0;
}

// Returns the slot's index, so 0 is a success. A null buffer merely asks whether the key is there,
// and an absent key gives ERROR_EOD.
int sgml_field::get_parameter(int key, char* buffer, int size) const {
  if (buffer && size >= 0) buffer[0] = 0;
  for (int i = 0; i < slots_used; ++i) {
    const sgml_field_param_s& p = parameters[i];
    // Key 0 marks an empty slot, so asking for 0 finds nothing.
    if (p.key != static_cast<uint32_t>(key) || !p.key) continue;
    if (!buffer) return i;
    const char* value = p.value ? p.value : "";
    const size_t length = std::strlen(value);
    // Size 0 means the caller vouches for the room: the value is copied whole, unbounded.
    if (size == 0 || length < static_cast<size_t>(size)) {
      std::memcpy(buffer, value, length + 1);
      return i;
    }
    // The cut text is still delivered and the index is joined to the code. "abcdef" with size 4
    // gives "abc" and ERROR_OVERFLOW | index.
    std::memcpy(buffer, value, static_cast<size_t>(size - 1));
    buffer[size - 1] = 0;
    return ERROR_OVERFLOW | i;
  }
  return ERROR_EOD;
}

int sgml_field::get_parameter(int key, int* number) const {
  if (number) *number = 0;
  // As large as the whole text block, so a stored value cannot be cut on its way to the
  // conversion.
  char text[SGML_FIELD_TEXT_BLOCK];
  const int index = get_parameter(key, text, sizeof text);
  if (index < 0) return index;
  const int rc = xString::decimal_to_int(text, number);
  return rc < 0 ? rc : index;
}

// The pointer type selects the number base: int reads decimal and uint32_t reads hexadecimal,
// matching the two numeric forms of set_parameter.
int sgml_field::get_parameter(int key, uint32_t* number) const {
  if (number) *number = 0;
  char text[SGML_FIELD_TEXT_BLOCK];
  const int index = get_parameter(key, text, sizeof text);
  if (index < 0) return index;
  const int rc = xString::hex_to_int(text, number);
  return rc < 0 ? rc : index;
}

// Copies a value into the text block.
int sgml_field::store_value(const char* text, char** place) {
  // Values are packed one behind the other with their zeros. The block does not move or shrink
  // until clear, so pointers in the slots stay good while values are added. On overflow nothing is
  // written.
  const size_t length = std::strlen(text);
  if (static_cast<size_t>(text_used) + length + 1 > SGML_FIELD_TEXT_BLOCK) return ERROR_OVERFLOW;
  char* at = text_block.get() + text_used;
  std::memcpy(at, text, length + 1);
  text_used += static_cast<int>(length) + 1;
  *place = at;
  return 0;
}

// Replaces the key's value or adds a slot. Null text is stored as an empty value. The result is
// the slot index when the old place was reused, and 0 when the text was stored anew.
int sgml_field::set_parameter(int key, const char* text) {
  if (!text) text = "";
  int free_slot = -1;
  for (int i = 0; i < slots_used; ++i) {
    sgml_field_param_s& p = parameters[i];
    if (!p.key) {
      // Remembers the first hole left by delete_parameter, but the scan goes on, since the key may
      // still stand in a later slot.
      if (free_slot < 0) free_slot = i;
      continue;
    }
    if (p.key != static_cast<uint32_t>(key)) continue;
    // A value no longer than the old one goes in its place.
    if (p.value && std::strlen(p.value) >= std::strlen(text)) {
      std::strcpy(p.value, text);
      return i;
    }
    // A longer value gets new room at the end of the block. The old bytes stay occupied until
    // clear, so growing a value again and again can fill the block.
    return store_value(text, &p.value);
  }
  if (free_slot < 0 && slots_used < SGML_FIELD_SLOTS) free_slot = slots_used;
  // ERROR_OVERFLOW stands for two limits: no slot left here, or no text room in store_value.
  if (free_slot < 0) return ERROR_OVERFLOW;
  char* place = nullptr;
  if (const int rc = store_value(text, &place); rc < 0) return rc;
  parameters[free_slot] = sgml_field_param_s{static_cast<uint32_t>(key), place, 0, 0};
  // slots_used is one past the highest slot ever filled since clear, holes included; it does not
  // fall when a parameter is deleted.
  if (free_slot >= slots_used) slots_used = free_slot + 1;
  return 0;
}

int sgml_field::set_parameter(int key, int number) {
  // Enough for "-2147483648", 11 characters. The conversion writes no terminating zero, so one is
  // set at the place it stopped.
  char text[16];
  *std::to_chars(text, text + sizeof text - 1, number).ptr = 0;
  return set_parameter(key, static_cast<const char*>(text));
}

int sgml_field::set_parameter(int key, uint32_t number) {
  char text[16];
  // Fixed at eight digits: 255 is stored as "0x000000FF", 10 characters and a zero.
  std::snprintf(text, sizeof text, "0x%08X", number);
  return set_parameter(key, static_cast<const char*>(text));
}

// Empties the slot and leaves a hole that set_parameter can fill. The value's bytes in the text
// block are not regained.
int sgml_field::delete_parameter(int key) {
  for (int i = 0; i < slots_used; ++i) {
    if (parameters[i].key && parameters[i].key == static_cast<uint32_t>(key)) {
      parameters[i] = sgml_field_param_s{};
      return i;
    }
  }
  return ERROR_EOD;
}

// Compares whole words without regard to case: in "Bold Italic" the word "italic" is on and "ital"
// is not. A null argument counts as off.
int sgml_field::is_option_on(const char* options, const char* word) {
  if (!options || !word) return 0;
  return for_each_word(options, [word](const std::string& w) { return same_no_case(w.c_str(), word); }) ? 1 : 0;
}

// ---- Names and tokens ----

int sgml_field::property_to_token(const char* text) const {
  // Finds field names as well as properties. The caller's list is searched first, so an entry
  // there takes precedence over a built-in word of the same spelling.
  if (!text) return ERROR_EOD;
  for (int i = 0; token_list && token_list[i].token; ++i)
    if (same_no_case(token_list[i].name, text)) return static_cast<int>(token_list[i].token);
  return property_to_static_token(text);
}

int sgml_field::property_to_static_token(const char* text) {
  if (!text) return ERROR_EOD;
  // Every field comment names a property or two from this table: only the
  // rows of the name's first letter are compared.
  const char first = fold_letter(text[0]);
  // The letter is the row index below, so anything else, the zero of an empty text included, has
  // to leave here.
  if (first < 'a' || first > 'z') return ERROR_EOD;
  // No name is longer than the longest row's: a longer text is counted only
  // that far.
  size_t length = 0;
  while (text[length] && length <= builtin_longest) ++length;
  // "Field:" has length 6; of the rows under "f" the others are 5, 7, 7 and 9 long, so a single
  // comparison is made.
  for (const uint8_t row : builtin_first_letters.rows[first - 'a']) {
    if (row == builtin_first_letters.END) break;
    if (builtin_lengths.of[row] != length) continue;
    if (same_no_case(builtin_table[row].name, text)) return static_cast<int>(builtin_table[row].token);
  }
  return ERROR_EOD;
}

// The buffer must hold 34 characters. A caller's name is cut at 31, and a closing token gets its
// slash in front. Tokens outside the list go to the built-in names.
int sgml_field::token_to_string(uint32_t token, char* buffer) const {
  if (!buffer) return ERROR_PARAMETER;
  buffer[0] = 0;
  const uint32_t bare = token & ~SGML_FIELD_CLOSE;
  for (int i = 0; token_list && token_list[i].token; ++i) {
    if (token_list[i].token != bare) continue;
    field_token_name_copy(buffer, (token & SGML_FIELD_CLOSE) != 0, token_list[i].name, 31);
    return 0;
  }
  return static_token_to_string(token, buffer);
}

int sgml_field::static_token_to_string(uint32_t token, char* buffer) {
  if (!buffer) return ERROR_PARAMETER;
  buffer[0] = 0;
  const builtin_s* row = builtin_of(token & ~SGML_FIELD_CLOSE);
  // The buffer is already an empty text at this point, so a caller that ignores ERROR_EOD still
  // reads a terminated string.
  if (!row) return ERROR_EOD;
  field_token_name_copy(buffer, (token & SGML_FIELD_CLOSE) != 0, row->name, 33);
  return 0;
}

// A test on the raw text, without a tokenizer and without checking that the name after "Field:" is
// known.
int sgml_field::is_field(const char* text) {
  if (!text) return 0;
  // "<!--", then "Field:", then "-->" as a word of its own somewhere after.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  const char* p = text;
  for (int index = 0;; ++index) {
    while (blank(*p)) ++p;
    if (!*p) return 0;
    const char* start = p;
    while (*p && !blank(*p)) ++p;
    const std::string_view word(start, static_cast<size_t>(p - start));
    // Words are split at blanks alone, so "<!--Field: Set -->" fails here: its first word is
    // "<!--Field:".
    if (index == 0 && word != "<!--") return 0;
    if (index == 1 && word != "Field:") return 0;
    if (index > 1 && word == "-->") return 1;
  }
}

// The token is looked up as it stands. One that matches no built-in row, a caller's name among
// them, counts as a container and is expected to have a closing comment.
int sgml_field::is_field_container(uint32_t token) {
  if (!token) return 0;
  const builtin_s* row = builtin_of(token);
  return row ? ((row->kinds & K_CONTAINER) ? 1 : 0) : 1;
}

int sgml_field::is_field_block(uint32_t token) { return (kinds_of(token) & K_BLOCK) ? 1 : 0; }
int sgml_field::is_field_inline(uint32_t token) { return (kinds_of(token) & K_INLINE) ? 1 : 0; }
int sgml_field::is_field_static(uint32_t token) { return (kinds_of(token) & K_STATIC) ? 1 : 0; }

// Zero asks about this field's own name. The close bit is not stripped, so pass the opening token,
// as walk_to_close does.
int sgml_field::is_field_nestable(uint32_t token) const {
  if (!token) token = name_token;
  const builtin_s* row = builtin_of(token);
  return row && (row->kinds & K_NESTABLE) ? 1 : 0;
}

// Compares the names without their close bits. Pairs that no case mentions are allowed, so a new
// restriction has to be added here.
int sgml_field::is_field_legal_nest(uint32_t inner, uint32_t outer) {
  const uint32_t in = inner & ~SGML_FIELD_CLOSE & 0x000FFFFFu, out = outer & ~SGML_FIELD_CLOSE & 0x000FFFFFu;
  switch (out) {
    case SGML_FIELD_NAME_ANNOTATION:
    case SGML_FIELD_NAME_COMMENT:
    case SGML_FIELD_NAME_DATE_TIME:
    case SGML_FIELD_NAME_PAGE_DATA:
    case SGML_FIELD_NAME_RULE_PAGE:
    case SGML_FIELD_NAME_RULE_TABLE:
      // These refuse just themselves: a Date-Time may hold a Sequence but not another Date-Time.
      return in != out ? 1 : 0;
    // Stricter than the rest and not symmetric: Date-Time inside Sequence is refused, though
    // Sequence inside Date-Time passes.
    case SGML_FIELD_NAME_SEQUENCE:
      switch (in) {
        case SGML_FIELD_NAME_SEQUENCE:
        case SGML_FIELD_NAME_ANNOTATION:
        case SGML_FIELD_NAME_COMMENT:
        case SGML_FIELD_NAME_DATE_TIME:
        case SGML_FIELD_NAME_RULE_PAGE:
        case SGML_FIELD_NAME_RULE_TABLE:
          return 0;
        default:
          return 1;
      }
    default:
      return 1;
  }
}

// Matches without regard to case and gives the index, such as 3 for "UpperRoman"; unknown text
// gives ERROR_EOD.
int sgml_field::get_sequence_type_ordinal(const char* text) {
  if (!text) return ERROR_EOD;
  for (int i = 0; i < 7; ++i)
    if (same_no_case(sequence_types[i], text)) return i;
  return ERROR_EOD;
}

int sgml_field::get_sequence_type_string(int ordinal, char* buffer) {
  if (!buffer) return ERROR_PARAMETER;
  buffer[0] = 0;
  // An ordinal outside 0 to 6 leaves an empty text and still returns 0. The longest words, such as
  // "UpperLetter", need 12 characters with the zero.
  if (ordinal >= 0 && ordinal < 7) std::strcpy(buffer, sequence_types[ordinal]);
  return 0;
}

// The leading digit carries the direction in the other numbering: 0x1 for opening, 0x2 for
// closing. The mask drops the bit 0x8000 along with the high bits. Zero converts this field's own
// name.
uint32_t sgml_field::field_token_to_sgml_token(uint32_t token) const {
  if (!token) token = name_token;
  if (token & SGML_FIELD_CLOSE) return (token & 0x000F7FFFu) | 0x20000000u;
  return token | 0x10000000u;
}

// The way back: a leading 0x2 is turned into the close bit. Tokens without type bits or with
// another leading digit give 0xF0000001.
uint32_t sgml_field::sgml_token_to_field_token(uint32_t token) {
  if ((token & SGML_FIELD_TYPE_MASK) == 0) return 0xF0000001u;
  const uint32_t kind = token & 0xF0000000u;
  if (kind == 0x10000000u) return token & 0x000FFFFFu;
  if (kind == 0x20000000u) return (token & 0x000FFFFFu) | SGML_FIELD_CLOSE;
  return 0xF0000001u;
}

// ---- Reading ----

// One pair of a comment, its key and value as the comment holds them (a
// key the comment's text does not hold is null, a value likewise), into the
// next slot. `plain`: the value is known to hold no "%", "<" or ">". 0, or
// ERROR_OVERFLOW when the text block is full.
int sgml_field::take_pair(const char* key, const char* value, int* next, bool plain) {
  // A pair that cannot be used sets a result bit and gives 0, so the rest of the comment is still
  // read. A null key is reported, an empty one passed over.
  if (!key) {
    flags |= FIELD_RESULT_UNKNOWN_PROPERTY;
    return 0;
  }
  if (!*key) return 0;
  const int key_token = property_to_token(key);
  if (key_token < 0) {
    flags |= FIELD_RESULT_UNKNOWN_PROPERTY;
    return 0;
  }
  // "Field:" names the field instead of filling a slot, as long as the name is known.
  if (static_cast<uint32_t>(key_token) == SGML_FIELD_PROP_FIELD) {
    if (!value || !*value) {
      flags |= FIELD_RESULT_UNKNOWN_FIELD_NAME;
      name_token = SGML_FIELD_NAME_INVALID;
      return 0;
    }
    const bool closing = value[0] == '/';
    // One look-up serves both kinds of word, so a value such as "Name:" is found too; the type
    // test below refuses it as a field name.
    const int named = property_to_token(closing ? value + 1 : value);
    const uint32_t token = named < 0 ? 0 : static_cast<uint32_t>(named) | (closing ? SGML_FIELD_CLOSE : 0);
    const uint32_t type = token & SGML_FIELD_TYPE_MASK;
    if (named >= 0 && (type == SGML_FIELD_TYPE_NAME || type == SGML_FIELD_TYPE_NAME_CALLER)) {
      name_token = token;
      // A name that takes no content is marked, so that get_field_stack does not wait for its
      // closing comment.
      if (!is_field_container(token)) flags |= FIELD_RESULT_SELF_CLOSE;
      return 0;
    }
    flags |= FIELD_RESULT_UNKNOWN_FIELD_NAME;
    // No return here: the pair goes on into a slot under SGML_FIELD_PROP_FIELD, which keeps the
    // unknown name's text readable.
    name_token = SGML_FIELD_NAME_INVALID;
  }
  // Pairs beyond the last slot are passed over with result 0.
  if (*next >= SGML_FIELD_SLOTS) return 0;
  sgml_field_param_s& p = parameters[*next];
  if (*next >= slots_used) slots_used = *next + 1;
  const char* text = value ? value : "";
  // Tested before the escapes are decoded: a written "%3C" is accepted, a bare "<" is marked. The
  // value is stored either way.
  if (!plain && std::strpbrk(text, "<>")) {
    flags |= FIELD_RESULT_VALUE_SYNTAX;
    p.flags |= 0x2;
  }
  if (store_value(text, &p.value) < 0) {
    // The slot is emptied again, so that no half-filled entry shows, and the overflow ends the
    // reading of the comment.
    p = sgml_field_param_s{};
    flags |= FIELD_RESULT_MAX_SIZE;
    return ERROR_OVERFLOW;
  }
  if (!plain) decode_escapes(p.value);
  // A slot counts from the moment its key is set, which is why the key follows the value.
  p.key = static_cast<uint32_t>(key_token);
  if (name_token == SGML_FIELD_NAME_INVALID && p.key == SGML_FIELD_PROP_FIELD) p.flags |= 0x1;
  ++*next;
  return 0;
}

// Fills this field from a comment the tokenizer has read; null means the tokenizer's current
// element. It returns 0 even when the comment names no field, so callers look at name_token.
int sgml_field::sgml_element_to_field(sgml_element* element) {
  if (!element) element = parser ? parser->get_sgml_element_class() : nullptr;
  if (!element) {
    mb::internal("sgml_field::sgml_element_to_field", 1, -1);
    return ERROR_CONTEXT;
  }
  // 1: a fresh field at the comment's place.
  clear();
  start_x = element->start_column;
  start_y = element->start_line;
  end_x = element->end_column;
  end_y = element->end_line;
  // 2: the slots in order.
  int next = 0;
  for (int i = 0; i < element->data.parameter_count; ++i) {
    const sgml_parameter_s& slot = element->data.parameters[i];
    // The first empty slot ends the list.
    if (slot.token == 0) break;
    // Texts of a comment lie in the element's heap; a word of another kind becomes null and is
    // reported by take_pair.
    const char* key = sgml_is_heap_string(slot.token) ? element->get_string_pointer(slot.token) : nullptr;
    const char* value = sgml_is_heap_string(slot.value) ? element->get_string_pointer(slot.value) : nullptr;
    if (const int rc = take_pair(key, value, &next); rc < 0) return rc;
  }
  // 3: read from a comment.
  flags |= FIELD_RESULT_DATA;
  return 0;
}

// A short cut for the common comment on one line. 1 means read, 0 means left to the tokenizer, and
// a negative code comes from a full text block. Until the shape is accepted the field is not
// touched, so after 0 it still has its old content.
int sgml_field::read_plain_comment(const char* line, int length, int at, int y) {
  // What the tokenizer reads in another way than a comment of pairs from
  // the line's text (injected text, text only, no element) is left to it.
  if (!parser || !line || at < 0 || at >= length || parser->get_comment_mode() != 2 ||
      !parser->get_sgml_element_class() || parser->get_injection_rest() ||
      (parser->get_parser_flags() & SPF_TEXT_ONLY))
    return 0;
  // "<!-- " and the text up to the first "-->": the tokenizer ends the
  // comment there (with a character read after "<!--", at the first "-->"
  // whatever the dashes before it).
  constexpr size_t most = 2048, most_pairs = 32, most_key = 63;
  const std::string_view rest(line + at, std::min(static_cast<size_t>(length - at), most));
  // Eight characters is the shortest candidate, "<!-- -->".
  if (rest.size() < 8 || rest.compare(0, 5, "<!-- ") != 0) return 0;
  const size_t close = rest.find("-->", 4);
  if (close == std::string_view::npos) return 0;
  const std::string_view text = rest.substr(4, close - 4);
  // Printable characters only, no markup inside: anything else (control
  // bytes, 8-bit text, a "<" or ">" the values would be marked for) goes to
  // the tokenizer.
  for (const char c : text)
    if (c < 0x20 || c > 0x7E || c == '<' || c == '>') return 0;
  // The pairs as the tokenizer splits a comment whose first name is
  // "Field:": a name up to its ":" (wherever the ";" fall), a value up to the
  // next ";" without the blanks around it, never quoted.
  struct plain_pair_s {
    // Sixteen bits suffice, as the text lies inside a window of 2048 characters.
    uint16_t name_at, name_size, value_at, value_size;  // in `text` (left uninitialized until used)
  };
  plain_pair_s pairs[most_pairs];
  size_t count = 0, p = 0;
  const auto blank_trimmed = [](std::string_view v) {
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    return v;
  };
  while (true) {
    while (p < text.size() && text[p] == ' ') ++p;
    if (p >= text.size()) break;
    // A rest without a colon, such as a trailing blank or a stray word, ends the pairs.
    const size_t colon = text.find(':', p);
    if (colon == std::string_view::npos) break;
    const std::string_view name = text.substr(p, colon + 1 - p);
    p = colon + 1;
    // The spelling must be exact here; "field:" is left to the tokenizer.
    if (count == 0 && name != "Field:") return 0;
    if (count == most_pairs || name.size() > most_key) return 0;
    // " Field: Set; Name: a " splits into "Field:" with "Set" and "Name:" with "a". A value
    // without a ";" after it runs to the end of the text.
    const size_t semi = text.find(';', p);
    const std::string_view value = blank_trimmed(text.substr(p, semi == std::string_view::npos ? semi : semi - p));
    p = semi == std::string_view::npos ? text.size() : semi + 1;
    pairs[count++] = plain_pair_s{static_cast<uint16_t>(name.data() - text.data()), static_cast<uint16_t>(name.size()),
                                  static_cast<uint16_t>(value.data() - text.data()), static_cast<uint16_t>(value.size())};
  }
  if (count == 0) return 0;
  // Each name and value with its 0, as the element would hold them.
  char strings[most + 2 * most_pairs];
  // Names and values are separate stretches of the text, so together they fit the window's size;
  // the added room is for two zeros per pair.
  size_t used = 0;
  const auto put = [&](std::string_view v) {
    char* at_text = strings + used;
    std::memcpy(at_text, v.data(), v.size());
    at_text[v.size()] = 0;
    used += v.size() + 1;
    return at_text;
  };
  // From here on the comment is taken over, and the old content goes.
  clear();
  start_x = at;
  start_y = end_y = y;
  // close is where "-->" starts, counted from at; three more give the column after it. "<!--
  // Field: Set; Name: a -->" has close 25 and ends at at + 28.
  end_x = at + static_cast<int>(close) + 3;
  // The tokenizer has not read this comment itself, so it is handed the range.
  parser->set_item_read(start_x, end_x, y);
  // Without a "%" no value holds an escape (and none holds "<" or ">").
  const bool plain = text.find('%') == std::string_view::npos;
  // Counts filled slots, not pairs: take_pair raises it when a pair is stored, so unusable pairs
  // leave no hole.
  int next = 0;
  for (size_t i = 0; i < count; ++i) {
    const char* key = put(text.substr(pairs[i].name_at, pairs[i].name_size));
    const char* value = put(text.substr(pairs[i].value_at, pairs[i].value_size));
    if (const int rc = take_pair(key, value, &next, plain); rc < 0) return rc;
  }
  flags |= FIELD_RESULT_DATA;
  return 1;
}

// Reads a field from loose text, whose first item must be the comment; anything else gives
// ERROR_EOD. With no tokenizer set, the field makes and owns a bundle; otherwise the present
// bundle is given the text.
int sgml_field::string_to_field(const char* text, int column, int line) {
  if (!parser) {
    auto* bundle = new (std::nothrow) sgml_access();
    if (!bundle) return ERROR_MEMORY;
    access = bundle;
    ownership |= SGML_FIELD_OWN_ACCESS;
    parser = &bundle->parse;
  }
  parser->set_comment_mode(2);
  if (const int rc = access->set_string(text ? text : ""); rc < 0) return rc;
  clear();
  // clear keeps the old place, so it is wiped here in case the read fails before a new one is
  // known.
  start_x = start_y = end_x = end_y = -1;
  const int rc = parser->next_item();
  if (rc < 0) return rc;
  if (parser->item_type != SPI_TYPE_TAG || parser->get_sgml_element_class()->data.element != TOKEN_COMMENT)
    return ERROR_EOD;
  const int read = sgml_element_to_field(nullptr);
  // The field's place is given relative to the caller's position.
  if (start_y == 0) start_x += column;
  if (end_y == 0) end_x += column;
  start_y += line;
  end_y += line;
  return read;
}

// Accepts an opening field at the position. For a closing one it returns ERROR_EOD but leaves name
// and place filled in; get_field_open and delete_field depend on that.
int sgml_field::get_field(int column, int line) {
  if (!parser) return tokenizer_missing("sgml_field::get_field");
  clear();
  sgml_parse_state guard;
  guard.push(parser);
  const int rc = parser->get_tag_at_position(column, line);
  // Milder failures are made one code, so callers can tell "no field here" from a real error.
  if (rc < 0) return IsSevere(rc) ? rc : ERROR_EOD;
  if (parser->get_sgml_element_class()->data.element != TOKEN_COMMENT) return ERROR_EOD;
  if (const int r = sgml_element_to_field(nullptr); r < 0) return r;
  if (!name_token || (name_token & SGML_FIELD_CLOSE)) return ERROR_EOD;
  return 0;
}

// With -1 for column or line it continues from the tokenizer's position, which makes repeated
// calls a walk through the document. Opening and closing comments are both returned.
int sgml_field::get_next_field(int column, int line) {
  if (!parser) return tokenizer_missing("sgml_field::get_next_field");
  if (column != -1 && line != -1) {
    if (const int rc = parser->set_parse_position(column, line); rc < 0) return rc;
  }
  while (true) {
    const int rc = parser->next_item();
    if (rc < 0) {
      // At the end the place and flags are wiped but name_token is not; the result is what tells a
      // caller that nothing was found.
      start_x = start_y = end_x = end_y = -1;
      flags = 0;
      return rc;
    }
    if (parser->item_type != SPI_TYPE_TAG) continue;
    if (parser->get_sgml_element_class()->data.element != TOKEN_COMMENT) continue;
    if (const int r = sgml_element_to_field(nullptr); r < 0) return r;
    // A comment without a field name is passed over; one with an unknown name has a token too and
    // is returned.
    if (name_token) return static_cast<int>(name_token);
  }
}

// Finds the next opening or closing comment of the wanted name; the returned token shows which of
// the two it is.
int sgml_field::find_field(uint32_t wanted, int column, int line, const uint32_t* stop_tokens) {
  if (!parser) return tokenizer_missing("sgml_field::find_field");
  if (column != -1 && line != -1) {
    if (const int rc = parser->set_parse_position(column, line); rc < 0) return rc;
  }
  sgml_element* element = parser->get_sgml_element_class();
  while (true) {
    const int rc = parser->next_item();
    if (rc < 0) {
      start_x = start_y = end_x = end_y = -1;
      flags = 0;
      return rc;
    }
    if (parser->item_type != SPI_TYPE_TAG) continue;
    const uint32_t token = element->data.element;
    // The zero-ended stop list is tested before the comment test, so it can hold ordinary
    // elements.
    for (int i = 0; stop_tokens && stop_tokens[i]; ++i) {
      if (stop_tokens[i] != token) continue;
      start_x = parser->item_start_x;
      start_y = parser->item_start_y;
      end_x = parser->item_end_x;
      end_y = parser->item_end_y;
      // Replaces the flags instead of adding to them. The place is that of the stopping tag, while
      // name_token remains from the last comment read.
      flags = FIELD_RESULT_STOPPED;
      return ERROR_SOFT;
    }
    if (token != TOKEN_COMMENT) continue;
    if (const int r = sgml_element_to_field(nullptr); r < 0) return r;
    if (name_token && (name_token & ~SGML_FIELD_CLOSE) == (wanted & ~SGML_FIELD_CLOSE))
      return static_cast<int>(name_token);
  }
}

// Answers from the tokenizer's current item, not from this field's start and end, so it changes as
// soon as the tokenizer moves on.
int sgml_field::get_field_position(int* sx, int* sy, int* ex, int* ey) const {
  if (!parser) return tokenizer_missing("sgml_field::get_field_position");
  if (sx) *sx = parser->item_start_x;
  if (sy) *sy = parser->item_start_y;
  if (ex) *ex = parser->item_end_x;
  if (ey) *ey = parser->item_end_y;
  return 0;
}

int sgml_field::get_field_position(int* sx, int* ex) const { return get_field_position(sx, nullptr, ex, nullptr); }

// From the tokenizer's position (just after an opening comment of this
// field), to the matching closing comment; the items between are appended
// to the buffer or the pool.
int sgml_field::walk_to_close(edit_area_s* area, char* buffer, int size, xStringPool* pool) {
  if (size <= 0) size = default_text_size;
  int used = 0;
  // A full buffer does not end the walk, since the close still has to be found. Once set,
  // ERROR_OVERFLOW replaces both 0 and ERROR_EOD in the result.
  bool full = false;
  if (buffer) buffer[0] = 0;
  const uint32_t open = name_token & ~SGML_FIELD_CLOSE;
  const bool nestable = is_field_nestable(open) != 0;
  int depth = 1;
  // Comments met on the way are read into a second field, as reading them into this one would
  // destroy its name and place. It shares the token list so that the caller's names are known to
  // it.
  sgml_field probe;
  probe.token_list = token_list;
  sgml_element* element = parser->get_sgml_element_class();
  while (true) {
    const int rc = parser->next_item();
    if (rc == ERROR_EOD) return full ? ERROR_OVERFLOW : ERROR_EOD;
    if (rc < 0) return rc;
    if (parser->item_type == SPI_TYPE_TAG && element->data.element == TOKEN_COMMENT) {
      if (const int r = probe.sgml_element_to_field(element); r < 0) return r;
      if (probe.name_token == open) {
        // A field that cannot nest and opens again was not closed, so the search ends instead of
        // taking the later field's close.
        if (!nestable) return full ? ERROR_OVERFLOW : ERROR_EOD;
        // For List, List, /List, /List the depth runs from 1 to 2, back to 1 and to 0, and the
        // last comment is the match.
        ++depth;
      } else if (probe.name_token == (open | SGML_FIELD_CLOSE)) {
        if (!nestable || --depth == 0) {
          // The return comes before the copying below, so the closing comment itself is not part
          // of the content; comments of inner fields are.
          if (area) *area = edit_area_s{probe.start_x, probe.start_y, probe.end_x, probe.end_y};
          return full ? ERROR_OVERFLOW : 0;
        }
      }
    }
    const char* item = parser->item_buffer ? parser->item_buffer : "";
    if (pool) {
      if (const int r = pool->append_string(item, parser->item_length); r < 0) return r;
    }
    if (buffer && !full) {
      const int length = parser->item_length;
      // One place is kept for the zero. With size 8, 5 used and an item of 4, two characters fit
      // and the text ends at 7.
      if (used + length > size - 1) {
        full = true;
        const int fit = size - 1 - used;
        if (fit > 0) std::memcpy(buffer + used, item, static_cast<size_t>(fit));
        used = size - 1;
      } else {
        std::memcpy(buffer + used, item, static_cast<size_t>(length));
        used += length;
      }
      buffer[used] = 0;
    }
  }
}

// Finds the close of the opening field at a position. This object ends up holding the opening
// comment; the closing one is described by the area.
int sgml_field::get_field_close(int column, int line, edit_area_s* area, char* buffer, int size) {
  if (!parser) return tokenizer_missing("sgml_field::get_field_close");
  sgml_parse_state guard;
  guard.push(parser);
  if (const int rc = get_field(column, line); rc < 0) return rc;
  // Starts the walk right after the opening comment, as walk_to_close expects; otherwise it would
  // meet that comment again and take it for a second opening.
  if (const int rc = parser->set_data_range(end_x, end_y, -1, -1); rc < 0) return rc;
  return walk_to_close(area, buffer, size, nullptr);
}

// Starts from the tokenizer's current item and, unlike get_field_close, is meant to move it: after
// a found close, reading goes on behind that comment.
int sgml_field::skip_to_field_close(edit_area_s* area, char* buffer, int size) {
  if (!parser) return tokenizer_missing("sgml_field::skip_to_field_close");
  // Taken before get_field, which moves the tokenizer's item.
  const int x = parser->item_start_x, y = parser->item_start_y;
  if (const int rc = get_field(x, y); rc < 0) return rc;
  if (const int rc = parser->set_data_range(end_x, end_y, -1, -1); rc < 0) return rc;
  edit_area_s close{};
  const int rc = walk_to_close(&close, buffer, size, nullptr);
  if (area) *area = close;
  if (rc >= 0 || rc == ERROR_OVERFLOW) parser->set_data_range(close.end_x, close.end_y, -1, -1);
  return rc;
}

// The text between the two comments, without them, is added to what the pool already holds.
int sgml_field::get_field_content(int column, int line, xStringPool* pool) {
  if (!parser) return tokenizer_missing("sgml_field::get_field_content");
  if (!pool) return ERROR_PARAMETER;
  sgml_parse_state guard;
  guard.push(parser);
  if (const int rc = get_field(column, line); rc < 0) return rc;
  if (const int rc = parser->set_data_range(end_x, end_y, -1, -1); rc < 0) return rc;
  return walk_to_close(nullptr, nullptr, 0, pool);
}

// Finds the opening field for a position: the one standing there, or else one found by going back
// through the tags. A wanted token limits the search to that name.
int sgml_field::get_field_open(int column, int line, edit_area_s* area, uint32_t wanted) {
  if (!parser) return tokenizer_missing("sgml_field::get_field_open");
  // 1-3: the field at the position.
  const int here = get_field(column, line);
  if (IsSevere(here)) return here;
  const bool other_name = wanted && (name_token & ~SGML_FIELD_CLOSE) != (wanted & ~SGML_FIELD_CLOSE);
  if (here == 0 && !other_name) {
    if (area) *area = edit_area_s{start_x, start_y, end_x, end_y};
    return 0;
  }
  // Standing on a closing comment, the search is for that field's own opening. This rests on the
  // name get_field leaves behind.
  if (!wanted && name_token && (name_token & SGML_FIELD_CLOSE)) wanted = name_token & ~SGML_FIELD_CLOSE;
  // 4: back tag by tag.
  char* buffer = nullptr;
  parser->get_default_item_buffer(&buffer);
  const int room = access ? access->get_item_buffer_size() : 0;
  int x = column, y = line;
  sgml_element* element = parser->get_sgml_element_class();
  for (int steps = 0;; ++steps) {
    // The limit counts all tags gone back over, not just comments; zero means no limit.
    if (look_back_limit && steps >= look_back_limit) return ERROR_EOD;
    const int rc = parser->previous_element(buffer, room, x, y);
    if (rc < 0) return rc;
    // Each step starts from the tag just found, which is what makes the loop move backwards.
    x = parser->item_start_x;
    y = parser->item_start_y;
    if (element->data.element != TOKEN_COMMENT) continue;
    if (const int r = sgml_element_to_field(element); r < 0) return r;
    if (!name_token) continue;
    // Filled for each field comment passed, so the area is meaningful when the result is 0.
    if (area) *area = edit_area_s{start_x, start_y, end_x, end_y};
    const bool closing = (name_token & SGML_FIELD_CLOSE) != 0;
    const uint32_t bare = name_token & ~SGML_FIELD_CLOSE;
    // Meeting the wanted name's close on the way back means that field ended before the position,
    // so the position is not inside it.
    if (wanted && closing && bare == (wanted & ~SGML_FIELD_CLOSE)) return ERROR_EOD;
    if (!closing && (!wanted || bare == (wanted & ~SGML_FIELD_CLOSE))) return 0;
  }
}

// Reads from the document's start to the position and keeps the containers still open. The
// tokenizer's range and this field's content are both changed by the call.
int sgml_field::get_field_stack(int column, int line, sgml_field_stk_s* stack) {
  if (!parser) return tokenizer_missing("sgml_field::get_field_stack");
  if (!stack) return ERROR_PARAMETER;
  *stack = sgml_field_stk_s{};
  if (const int rc = parser->set_data_range(0, 0, column, line); rc < 0) return rc;
  int depth = 0;
  sgml_element* element = parser->get_sgml_element_class();
  while (true) {
    const int rc = parser->next_item();
    if (rc == ERROR_EOD) break;
    if (rc < 0) return rc;
    if (parser->item_type != SPI_TYPE_TAG || element->data.element != TOKEN_COMMENT) continue;
    // A comment that runs past the position is not before it.
    if (parser->item_start_y > line || (parser->item_start_y == line && parser->item_start_x >= column)) break;
    if (const int r = sgml_element_to_field(element); r < 0) return r;
    // Fields without content cannot be open at the position and would stay on the stack for good.
    if (!name_token || !is_field_container(name_token) || (flags & FIELD_RESULT_SELF_CLOSE)) continue;
    if (name_token & SGML_FIELD_CLOSE) {
      // A close counts when it matches the innermost open field; a stray one is ignored. After
      // Insert, List, /Insert both are still open.
      if (depth > 0 && stack->entries[depth - 1].token == (name_token & ~SGML_FIELD_CLOSE)) {
        stack->entries[--depth] = sgml_field_stk_entry_s{};
      }
      continue;
    }
    // Fifteen fields can be open at once; a sixteenth gives ERROR_OVERFLOW.
    if (depth >= 15) return ERROR_OVERFLOW;
    sgml_field_stk_entry_s& e = stack->entries[depth++];
    e.token = name_token;
    char name[40];
    token_to_string(name_token, name);
    // The name is cut to 23 characters here, and the comment's text below to the size of its
    // entry.
    std::snprintf(e.name, sizeof e.name, "%.23s", name);
    e.start_x = start_x;
    e.start_y = start_y;
    e.end_x = end_x;
    e.end_y = end_y;
    std::snprintf(e.text, sizeof e.text, "%.*s", parser->item_length, parser->item_buffer ? parser->item_buffer : "");
  }
  // The number of open fields; the innermost is the last entry.
  return depth;
}

// ---- Writing ----

int sgml_field::field_to_string(char* buffer, int size) const {
  // Builds the comment in slot order with the values escaped. A Set field whose Name is "a-b"
  // gives "<!-- Field: Set; Name: a%2Db -->"; the colon comes with the key's name. A field whose
  // name has no text cannot be written.
  if (!buffer) return ERROR_PARAMETER;
  buffer[0] = 0;
  char name[40];
  if (token_to_string(name_token, name) < 0) {
    mb::internal("sgml_field::field_to_string", 1, -1);
    return ERROR_CONDITION;
  }
  const size_t limit = size > 0 ? static_cast<size_t>(size) : default_text_size;
  std::string out = "<!-- Field: ";
  out += name;
  auto finish = [&](int rc) {
    // Delivers what was built in either case; when it did not fit, the buffer holds the start of
    // it, zero-terminated.
    const size_t n = out.size() < limit ? out.size() : limit - 1;
    std::memcpy(buffer, out.data(), n);
    buffer[n] = 0;
    return rc;
  };
  for (const sgml_field_param_s& p : parameters) {
    if (!p.key) continue;
    char key[40];
    // A key without a name, such as one from a token list no longer set, is left out.
    if (token_to_string(p.key, key) < 0) continue;
    out += "; ";
    out += key;
    out += ' ';
    for (const char* v = p.value ? p.value : ""; *v; ++v) {
      // Room for the longest step, three characters of an escape and the zero, so an escape is not
      // cut in half.
      if (out.size() + 4 >= limit) return finish(ERROR_OVERFLOW);
      const auto c = static_cast<unsigned char>(*v);
      if (needs_escape(c)) {
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", c);
        out += escaped;
      } else {
        out += static_cast<char>(c);
      }
    }
  }
  out += " -->";
  if (out.size() + 1 > limit) return finish(ERROR_OVERFLOW);
  return finish(0);
}

// Puts the comment in place of the region from start to end, so those must describe the text to be
// replaced. Null uses the exchange given to set_edit_data_exchange.
int sgml_field::write_field_tag(edit_data_exchange* target) {
  if (!target) target = exchange;
  if (!target) {
    mb::internal("sgml_field::write_field_tag", 1, -1);
    return ERROR_CONTEXT;
  }
  // About a megabyte, too much for the stack, so it comes from the heap.
  std::unique_ptr<char[]> text(new (std::nothrow) char[default_text_size + 1]);
  if (!text) return ERROR_MEMORY;
  if (const int rc = field_to_string(text.get(), default_text_size + 1); rc < 0) return rc;
  md_segment_s segment{};
  segment.region = {start_x, start_y, end_x, end_y};
  segment.text = text.get();
  segment.flags = MD_SEGMENT_CR;
  if (const int rc = target->write_segment(&segment); rc < 0) return rc;
  // The new text may be longer or shorter than the old. With the end moved along, a second write
  // replaces the comment just written.
  end_x = segment.end_column_after;
  end_y = segment.end_line_after;
  // Lets the tokenizer go on behind the new comment, not at a place computed from the old text.
  if (parser) parser->set_data_range(end_x, end_y, -1, -1);
  return 0;
}

// The same steps written directly into a document, without an exchange.
int sgml_field::write_field_tag(mapped_data* document) {
  if (!document) return ERROR_PARAMETER;
  std::unique_ptr<char[]> text(new (std::nothrow) char[default_text_size + 1]);
  if (!text) return ERROR_MEMORY;
  if (const int rc = field_to_string(text.get(), default_text_size + 1); rc < 0) return rc;
  md_segment_s segment{};
  segment.region = {start_x, start_y, end_x, end_y};
  segment.text = text.get();
  segment.flags = MD_SEGMENT_CR;
  if (const int rc = document->write_segment(&segment); rc < 0) return rc;
  end_x = segment.end_column_after;
  end_y = segment.end_line_after;
  if (parser) parser->set_data_range(end_x, end_y, -1, -1);
  return 0;
}

// Removes both comments of a field and all between them. The position may be on the opening, on
// the closing or inside. No field found gives ERROR_EOD | 0x1002, a missing partner ERROR_EOD |
// 0x1003.
int sgml_field::delete_field(int column, int line) {
  if (!exchange) {
    mb::internal("sgml_field::delete_field", 1, -1);
    return ERROR_CONDITION;
  }
  if (!parser) return tokenizer_missing("sgml_field::delete_field");
  // 1-2: the field at the position, else the one that encloses it.
  int rc = get_field(column, line);
  if (IsSevere(rc)) return rc;
  // get_field refuses closing comments but leaves their name, which is how one is recognized here.
  const bool closing_here = rc != 0 && name_token && (name_token & SGML_FIELD_CLOSE);
  if (rc != 0 && !closing_here) {
    edit_area_s open{};
    if (get_field_open(column, line, &open, 0) < 0) return ERROR_EOD | 0x1002;
    // Read again at its start, so the code below can treat it as if the position had been on the
    // opening comment.
    rc = get_field(open.start_x, open.start_y);
    if (rc != 0) return ERROR_EOD | 0x1002;
  }
  // 3: its partner comment.
  edit_area_s whole{};
  if (closing_here) {
    // Saved first, because get_field_open overwrites this field's end with that of the opening
    // comment.
    const int close_x = end_x, close_y = end_y;
    edit_area_s open{};
    if (get_field_open(start_x, start_y, &open, name_token & ~SGML_FIELD_CLOSE) < 0) return ERROR_EOD | 0x1003;
    whole = edit_area_s{open.start_x, open.start_y, close_x, close_y};
  } else {
    const int open_x = start_x, open_y = start_y;
    edit_area_s close{};
    // A result other than 0 stops the deletion, so an opening comment without a close stays in the
    // document.
    if (get_field_close(open_x, open_y, &close, nullptr, 0) != 0) return ERROR_EOD | 0x1003;
    whole = edit_area_s{open_x, open_y, close.end_x, close.end_y};
  }
  // 4: the whole field goes.
  md_segment_s segment{};
  segment.region = whole;
  char empty[1] = "";
  segment.text = empty;
  segment.flags = MD_SEGMENT_CR;
  rc = exchange->write_segment(&segment);
  if (rc < 0) return rc;
  // The old positions behind this point are no longer valid, so the tokenizer restarts where the
  // field began.
  parser->set_data_range(whole.start_x, whole.start_y, -1, -1);
  return 0;
}

// ---- Tables and dumps ----

int sgml_field::set_field_load(sgml_field_set_s* set) const {
  if (!set) return ERROR_PARAMETER;
  struct member_s {
    uint32_t key;
    char* text;
    int size;
  };
  // The sizes are those of the structure's arrays and must be changed together with them.
  const member_s members[] = {{SGML_FIELD_PROP_FILE, set->file, 4096},        {SGML_FIELD_PROP_NAME, set->name, 64},
                              {SGML_FIELD_PROP_VALUE, set->value, 2048},      {SGML_FIELD_PROP_ID, set->id, 4096},
                              {SGML_FIELD_PROP_FUNCTION, set->function, 64}, {SGML_FIELD_PROP_VERSION, set->version, 64}};
  int result = 0;
  for (const member_s& m : members) {
    const int rc = get_parameter(static_cast<int>(m.key), m.text, m.size);
    if (rc == ERROR_EOD) m.text[0] = 0;
    // The first error is remembered and the loop goes on, so one value that is too long does not
    // keep the others from loading.
    if (rc < 0 && rc != ERROR_EOD && !result) result = rc;
  }
  return result;
}

int sgml_field::set_field_set(const sgml_field_set_s* set) {
  if (!set) return ERROR_PARAMETER;
  // Drops all earlier parameters, so members that are empty in the set do not keep an old value.
  // The field's place stays, ready for write_field_tag.
  reset(SGML_FIELD_NAME_SET);
  const std::pair<uint32_t, const char*> members[] = {
      {SGML_FIELD_PROP_FILE, set->file}, {SGML_FIELD_PROP_NAME, set->name},         {SGML_FIELD_PROP_VALUE, set->value},
      {SGML_FIELD_PROP_ID, set->id},     {SGML_FIELD_PROP_FUNCTION, set->function}, {SGML_FIELD_PROP_VERSION, set->version}};
  for (const auto& [key, text] : members)
    if (text[0]) set_parameter(static_cast<int>(key), text);
  return 0;
}

// Collects the Set fields into rows whose texts lie in the pool. Without a range, reading starts
// where the tokenizer stands. Table and pool are emptied first, so they hold one run's result.
int sgml_field::set_map_fields(mem_object* table, xStringPool* pool, const edit_area_s* range) {
  if (!table || !pool) return ERROR_PARAMETER;
  if (!parser) return tokenizer_missing("sgml_field::set_map_fields");
  // 1-2: the range, an empty table and a pool starting with "--".
  if (range) {
    if (const int rc = parser->set_data_range(range); rc < 0) return rc;
  }
  if (!table->is_allocated()) {
    if (const int rc = table->alloc(sizeof(sgml_field_map_s), "SMF", "SD", 16); rc < 0) return rc;
  }
  table->acd.used = 0;
  pool->reset();
  if (const int rc = pool->put_string("--"); rc < 0) return rc;
  // 3: every Set field, with its texts as pool offsets for now.
  auto fresh = std::make_unique<sgml_field_set_s>();
  int result = 0;
  // Ends at the first result that is not a positive token: the end of the range or an error.
  while (get_next_field(-1, -1) > 0) {
    if (name_token != SGML_FIELD_NAME_SET) continue;
    *fresh = sgml_field_set_s{};
    set_field_load(fresh.get());
    sgml_field_map_s row{};
    const char* texts[6] = {fresh->file, fresh->name, fresh->value, fresh->id, fresh->function, fresh->version};
    char** slots[6] = {&row.file, &row.name, &row.value, &row.id, &row.function, &row.version};
    for (int i = 0; i < 6 && result >= 0; ++i) {
      int offset = 0;
      // Offsets are kept because the pool's block may move as it grows, which would break pointers
      // taken now.
      result = pool->put_string(texts[i], -1, &offset);
      *slots[i] = reinterpret_cast<char*>(static_cast<uintptr_t>(offset));
    }
    if (result < 0) break;
    row.start_x = start_x;
    row.start_y = start_y;
    row.end_x = end_x;
    row.end_y = end_y;
    if (table->acd.used >= table->acd.allocated) {
      result = table->realloc(table->acd.allocated + 16);
      if (result < 0) break;
    }
    // Fetched after a possible realloc, which may have moved the rows.
    auto* rows = static_cast<sgml_field_map_s*>(table->get_pointer());
    rows[table->acd.used++] = row;
  }
  // 4: offsets into pointers into the pool's final block.
  auto* rows = static_cast<sgml_field_map_s*>(table->get_pointer());
  char* base = pool->get_string_pointer(0);
  for (int r = 0; rows && r < table->acd.used; ++r) {
    for (char** slot : {&rows[r].file, &rows[r].name, &rows[r].value, &rows[r].id, &rows[r].function, &rows[r].version})
      *slot = base + reinterpret_cast<uintptr_t>(*slot);
  }
  return result < 0 ? result : 0;
}

// The buffer's size is not passed; all five texts with their separators take 99 characters and the
// zero.
int sgml_field::field_errors_to_string(char* buffer) const {
  if (!buffer) return ERROR_PARAMETER;
  buffer[0] = 0;
  for (const error_text_s& e : error_texts) {
    if (!(flags & e.bit)) continue;
    if (buffer[0]) std::strcat(buffer, ", ");
    std::strcat(buffer, e.text);
  }
  return 0;
}

int sgml_field::class_dump() const {
  char name[40];
  token_to_string(name_token, name);
  support::adm_printf("QVX Field Dump: %s - %d/%d %d/%d", name, start_x, start_y, end_x, end_y);
  // The number printed is the slot index, the same one get_parameter returns.
  for (int i = 0; i < SGML_FIELD_SLOTS && parameters[i].key; ++i) {
    char key[40];
    token_to_string(parameters[i].key, key);
    support::adm_printf("\t%2d  %-16s :%s:", i, key, parameters[i].value ? parameters[i].value : "");
  }
  return 0;
}
