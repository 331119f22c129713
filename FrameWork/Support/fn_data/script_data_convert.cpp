// Texts into arrays and back: parameter text as a keyed list or a
// property/value table and the reverse, a list joined into one string, a
// text split into words by the token scanner, and a table as tab-separated
// text.
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/fn_data/script_data_detail.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/strings/xstring_next_word.h"

namespace {

// Converts between text and script arrays in both directions, checking the call's parameters
// before building a result. Parameter text is first parsed into name and value pairs, which then
// become either keyed elements or CSV rows. The reverse functions read cells through an array
// reference and join them with a separator. Results leave through the return value or cluster, and
// in some cases the last error carries a count, a position or a reason alongside a normal return.
constexpr int CONVERT_DELIMITER_BUFFER = 32;
constexpr size_t NAME_LIMIT = 1023;
constexpr size_t VALUE_LIMIT = 1048574;
constexpr size_t KEY_LIMIT = 79;
constexpr int BAD_KEYS_KEPT = 16;
constexpr int BAD_KEYS_SHOWN = 15;
constexpr int WORD_BUFFER = 1024;
constexpr int BAD_PARSE_MODE = static_cast<int>(0x84000FEEu);
constexpr uint32_t TTT_SIMPLE_LINE_ENDING = 0x1;
constexpr uint32_t TTT_KEY_NAMES_TO_HEADER = 0x2;
constexpr uint32_t TTT_ADD_UTF_8_HEADER = 0x8;
constexpr int TEXT_TABLE_KEY_LINE = 0x1;
constexpr int TEXT_TABLE_BYTE_ORDER_MARK = 0x4;
// A pool handle that names no pool: the detail code alone, without a class.
constexpr int INVALID_HANDLE_ALONE = 6;

bool is_white(char c) { return c == 0x08 || c == 0x09 || c == 0x0A || c == 0x0C || c == 0x0D || c == 0x20; }

void trim_end(std::string* text) {
  while (!text->empty() && is_white(text->back())) text->pop_back();
}

struct parameter_pair_s {
  std::string name, value;
};

// The name: value pairs of a parameter text. Delimiters end values, never
// names; a name or value over its limit ends the parse there.
std::vector<parameter_pair_s> parse_parameters(const char* text, const char* delimiters) {
  std::vector<parameter_pair_s> pairs;
  // The zero test is needed because strchr also finds the terminator of the delimiter set.
  auto is_delimiter = [delimiters](char c) { return c != 0 && std::strchr(delimiters, c) != nullptr; };
  const char* at = text;
  for (;;) {
    while (*at && (is_white(*at) || is_delimiter(*at))) ++at;
    if (*at == 0) break;
    const char* name_end = at;
    while (*name_end && *name_end != ':' && *name_end != '\r' && *name_end != '\n') ++name_end;
    // Pairs found before the oversized name are kept and returned.
    if (static_cast<size_t>(name_end - at) > NAME_LIMIT) break;
    parameter_pair_s pair{std::string(at, name_end), std::string()};
    at = name_end;
    // With ";" as delimiter, "a: 1;b:2" gives a=1 and b=2, but "a;b:2" gives one pair named "a;b",
    // as a delimiter does not stop a name.
    if (*at == ':') {
      trim_end(&pair.name);
      ++at;
      while (*at == ' ' || *at == '\t') ++at;
      const char* value_end = at;
      while (*value_end && *value_end != '\r' && *value_end != '\n' && !is_delimiter(*value_end)) ++value_end;
      // The pair is not in the list yet, so its name is dropped along with the value.
      if (static_cast<size_t>(value_end - at) > VALUE_LIMIT) break;
      pair.value.assign(at, value_end);
      trim_end(&pair.value);
      // Steps over the character that ended the value, but never past the terminator, or the outer
      // loop would read beyond the text.
      at = *value_end ? value_end + 1 : value_end;
    } else if (*at) {
      // A line without a colon becomes a name with an empty value.
      ++at;
    }
    // Text such as ": x" has no name and yields nothing.
    if (!pair.name.empty()) pairs.push_back(std::move(pair));
  }
  return pairs;
}

bool is_valid_array_key(const std::string& name) {
  if (name.size() > KEY_LIMIT) return false;
  // Unsigned, so that bytes from 0x80 up do not compare as negative and count as control
  // characters.
  for (unsigned char c : name)
    if (c < 0x20) return false;
  return true;
}

// A CSV field in double quotes with inner quotes doubled.
void append_quoted(std::string* csv, const std::string& field) {
  csv->push_back('"');
  for (char c : field) {
    // The field a"b is written as "a""b".
    if (c == '"') csv->push_back('"');
    csv->push_back(c);
  }
  csv->push_back('"');
}

}  // namespace

// Shared reading of the text and its optional delimiter set. The getters advance n, so the final
// check sees the first parameter not consumed and rejects extras.
int script::data_parameter_text(sp_call_s* call, std::string* text, std::string* delimiters) {
  int n = 0, error = 0;
  const char* given = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  // The default remains when the parameter is left out.
  char set[CONVERT_DELIMITER_BUFFER] = ";";
  int result = get_optional_parameter(call, &n, set, sizeof set);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  *text = given;
  *delimiters = set;
  return 0;
}

int script::parameters_to_array(sp_call_s* call) {
  std::string text, delimiters;
  int result = data_parameter_text(call, &text, &delimiters);
  if (result < 0) return result;
  std::vector<parameter_pair_s> pairs = parse_parameters(text.c_str(), delimiters.c_str());
  if (pairs.empty()) {
    // No pairs is not a failure of the call: the script gets an empty array and finds the reason
    // in the last error.
    set_last_error(ERROR_EOD);
    return sl_data::empty_cluster(this, call);
  }
  int bad = 0;
  int positions[BAD_KEYS_KEPT];
  for (size_t i = 0; i < pairs.size(); ++i) {
    std::string& name = pairs[i].name;
    if (!is_valid_array_key(name)) {
      // Positions are kept for the first 16 bad names while the count goes on, so the array cannot
      // overflow.
      if (bad < BAD_KEYS_KEPT) positions[bad] = static_cast<int>(i);
      ++bad;
      // A name of 100 characters is cut to 79 and still stored; one with control characters goes
      // in as it is. Both are reported below.
      if (name.size() > KEY_LIMIT) name.resize(KEY_LIMIT);
    }
    if ((result = set_return_cluster_pair(call, name.c_str(), pairs[i].value.c_str(), 0)) < 0) return result;
  }
  if (bad > 0) {
    std::string listed = "Indices with bad key names: ";
    for (int i = 0; i < bad && i < BAD_KEYS_SHOWN; ++i) {
      if (i > 0) listed.append(", ");
      listed.append(std::to_string(positions[i]));
    }
    // With 16 bad names the text lists 15 positions and then the dots.
    if (bad > BAD_KEYS_SHOWN) listed.append("...");
    // The low bits carry the number of bad names, and the message follows the code.
    set_last_error(ERROR_RANGE | bad);
    set_last_error("%s", listed.c_str());
  }
  return 0;
}

int script::parameters_to_table(sp_call_s* call) {
  std::string text, delimiters;
  int result = data_parameter_text(call, &text, &delimiters);
  if (result < 0) return result;
  std::vector<parameter_pair_s> pairs = parse_parameters(text.c_str(), delimiters.c_str());
  if (pairs.empty()) {
    set_last_error(ERROR_EOD);
    return sl_data::empty_cluster(this, call);
  }
  std::string csv;
  for (const parameter_pair_s& pair : pairs) {
    // Even an empty pair writes quotes and a comma, so the text is empty only before the first
    // row, and no line end trails the last.
    if (!csv.empty()) csv.append("\r\n");
    append_quoted(&csv, pair.name);
    csv.push_back(',');
    append_quoted(&csv, pair.value);
  }
  // The column keys travel separately, so the CSV holds data rows alone.
  return set_return_cluster_csv(call, -1, -1, csv.c_str(), "property,value", static_cast<uint32_t>(csv.size()), 0);
}

int script::table_to_parameters(sp_call_s* call) {
  sl_array_ref_s table;
  // array_reference comes first because the other tests read the fields it fills. Two free axes
  // and no written subscript mean a whole table.
  if (!sl_data::array_reference(call, 0, &table) || !table.is_astring() || table.free_axes != 2 ||
      table.base.count != 0) {
    set_parameter_error(0, "must be ANSI string array");
    return SP_ERROR_TYPE;
  }
  char separator[sl_data::SEPARATOR_BUFFER];
  int result = sl_data::separator_parameter(this, call, separator);
  if (result < 0) return result;
  // Columns are found by key, so their order is free and extra columns are ignored.
  int property = table.pool->array_key_get_position(table.entry, 1, "property");
  int value = table.pool->array_key_get_position(table.entry, 1, "value");
  // A missing column yields an empty string with the lookup's code as last error, not a failed
  // call.
  if (property < 0 || value < 0) {
    set_last_error(property < 0 ? property : value);
    return set_return_value(call, "");
  }
  std::string text;
  int rows = table.used(0);
  for (int row = 0; row < rows; ++row) {
    const char* name = table.text(row, property);
    const char* cell = table.text(row, value);
    if (row > 0) text.append(separator);
    // An unreadable cell counts as empty, so the row still appears: name "a" without a value gives
    // "a: ".
    text.append(name != nullptr ? name : "").append(": ").append(cell != nullptr ? cell : "");
  }
  return set_return_value(call, text.c_str(), static_cast<int>(text.size()));
}

int script::implode_array(sp_call_s* call) {
  sl_array_ref_s list;
  // One free axis also admits a single row of a table, when the call writes its first subscript.
  if (!sl_data::array_reference(call, 0, &list) || !list.is_astring() || list.free_axes != 1) {
    set_parameter_error(0, "must be ANSI string array");
    return SP_ERROR_TYPE;
  }
  char separator[sl_data::SEPARATOR_BUFFER];
  int result = sl_data::separator_parameter(this, call, separator);
  if (result < 0) return result;
  std::string text;
  int count = list.used(0);
  for (int i = 0; i < count; ++i) {
    const char* item = list.text(i);
    if (i > 0) text.append(separator);
    // An unreadable item adds no text but keeps its separator, so the later items hold their
    // places.
    if (item != nullptr) text.append(item);
  }
  return set_return_value(call, text.c_str(), static_cast<int>(text.size()));
}

int script::words_to_array(sp_call_s* call) {
  int n = 0, error = 0;
  const char* given = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  uint32_t mode = WP_GENERAL;
  int result = get_optional_parameter(call, &n, &mode);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  // Passed on in the two program modes alone; the other modes ignore it.
  uint32_t dashes = (mode & WP_PROGRAM_DASHES_IN_NAMES) ? WP_PROGRAM_DASHES_IN_NAMES : 0;
  uint32_t options = 0;
  // The low four bits choose the mode, and values without a case are refused.
  switch (mode & 0xF) {
    case WP_GENERAL: options = 0; break;
    case WP_SGML_TAG: options = NW_OPTION_SGML; break;
    case WP_PROGRAM: options = NW_OPTION_PROGRAM | dashes; break;
    case WP_PROGRAM_GROUP: options = NW_OPTION_PROGRAM_GROUP | NW_OPTION_PROGRAM | dashes; break;
    case WP_TAG_ENCAPSULATE: options = NW_OPTION_TAG_ENCAPSULATE; break;
    case WP_OBJECT_NOTATION: options = NW_OPTION_OBJECT_NOTATION; break;
    default:
      set_parameter_error(1, "Incorrect parse mode.");
      return BAD_PARSE_MODE;
  }
  // A private copy, because the scanner takes a writable pointer.
  std::string text(given);
  std::vector<char> word(WORD_BUFFER), space(WORD_BUFFER);
  next_word_s scanner{};
  scanner.flags = options;
  scanner.data = text.data();
  scanner.word = word.data();
  scanner.word_size = WORD_BUFFER;
  scanner.space = space.data();
  scanner.space_size = WORD_BUFFER;
  int count = 0, first_cut = -1;
  for (;;) {
    int before = scanner.position;
    int read = xString::next_word(&scanner, 0);
    // A negative result or a set bit in the top byte ends the scan; the words gathered so far
    // remain.
    if (read < 0 || (static_cast<uint32_t>(read) >> 24) != 0) break;
    // An empty word without movement means the text is used up. An empty word that did move the
    // position is kept as an item.
    if (word[0] == 0 && scanner.position == before) break;
    // Remembers the index of the first word flagged for overflow; later ones do not replace it.
    if ((scanner.flags & WP_OVERFLOW) && first_cut < 0) first_cut = count;
    if ((result = set_return_cluster_pair(call, nullptr, word.data(), 0)) < 0) return result;
    ++count;
    // Without this, a scanner that returns a word but stays in place would loop forever.
    if (scanner.position == before) break;
  }
  if (count == 0) {
    set_last_error(ERROR_EOD);
    set_last_error("No data.");
    return sl_data::empty_cluster(this, call);
  }
  if (first_cut >= 0) {
    // If the third word is the first one cut, the low bits hold 2, its zero-based index.
    set_last_error(ERROR_OVERFLOW | first_cut);
    set_last_error("Overflow on at least one item.");
  } else {
    // Without overflow the last error carries the number of words, so a nonzero value here is no
    // failure.
    set_last_error(count);
  }
  return 0;
}

int script::table_to_text(sp_call_s* call) {
  if (!is_base_type_astring_array(call, 2, 0) || !sl_data::is_whole_array(call, 0)) {
    set_parameter_error(0, "must be ANSI string table");
    return SP_ERROR_TYPE;
  }
  int n = 1;
  uint32_t flags = TTT_KEY_NAMES_TO_HEADER;
  int result = get_optional_parameter(call, &n, &flags);
  if (result < 0) return result;
  void* handle = nullptr;
  char name[PATH_SIZE] = "";
  bool to_pool = false, to_file = false;
  // The type of the next parameter picks the target: a handle names an existing pool, a string a
  // file, and none returns the text itself.
  uint32_t type = get_parameter_base_type(call, n);
  if (type == VP_BASE_HANDLE) {
    // Read directly from the slot, so n has to be advanced by hand for the last-parameter check.
    handle = call->parameter[n++].handle_value;
    to_pool = true;
  } else if (type != 0) {
    if (type != VP_BASE_ASTRING) {
      set_parameter_error(n, "must be compatible 8-bit (ANSI) string");
      return SP_ERROR_TYPE;
    }
    if ((result = get_parameter(call, &n, name, sizeof name)) < 0) return result;
    to_file = true;
  }
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  // Holds the text for the file and return cases; the caller's pool replaces it when a handle was
  // given.
  xStringPool own("table");
  xStringPool* pool = &own;
  // An unknown handle returns an empty string and sets the last error, leaving the call itself
  // successful.
  if (to_pool && (pool = find_pool_object(handle)) == nullptr) {
    set_last_error(INVALID_HANDLE_ALONE);
    return set_return_value(call, "");
  }
  // Must come before the table is written, as the flag concerns the line ends produced then.
  if (!(flags & TTT_SIMPLE_LINE_ENDING)) pool->set_new_lines_flag(1);
  // The script's flag bits differ from those of the text builder: the default 0x2 becomes 0x1, and
  // 0x8 becomes 0x4.
  int mode = ((flags & TTT_KEY_NAMES_TO_HEADER) ? TEXT_TABLE_KEY_LINE : 0) |
             ((flags & TTT_ADD_UTF_8_HEADER) ? TEXT_TABLE_BYTE_ORDER_MARK : 0);
  int rows = 0, columns = 0;
  if ((result = get_parameter_as_text_table(call, 0, pool, &rows, &columns, static_cast<uint32_t>(mode))) < 0)
    return result;
  // The text stays in the caller's pool, so the script just gets a confirmation.
  if (to_pool) return set_return_value(call, "OK");
  if (to_file) {
    // A failed write is told through the last error and an empty string in place of "OK".
    if ((result = pool->write_to_file(name)) < 0) {
      set_last_error(result);
      set_last_error("Error writing file");
      return set_return_value(call, "");
    }
    return set_return_value(call, "OK");
  }
  int size = pool->get_pool_size();
  // An empty pool is not asked for a pointer; the result is then an empty string.
  return set_return_value(call, size > 0 ? pool->get_string_pointer(0) : "", size);
}
