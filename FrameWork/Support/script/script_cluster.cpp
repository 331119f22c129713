// Cluster text writers: lists of key:value items, tables and cubes built as
// the newest string of the script's working pool, with the writer state
// kept in the call record's result block.
#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/core/work_buffers.h"
#include "FrameWork/Support/strings/xstring_quote.h"

namespace {

// Longest name in bytes taken from a caller; with the terminator it exactly fills KEY_BUFFER_SIZE.
constexpr int NAME_LIMIT = 1023;
constexpr int KEY_BUFFER_SIZE = 1024;
constexpr int KEY_DEFAULT_SIZE = 1048575;
constexpr uint32_t STRUCTURE_FLAGS = 0xF;  // started, table, cube, reserved

// A key goes bare when it is letters and '-' only (so it cannot begin with
// a digit); an empty key passes.
bool is_bare_key(const char* key) { return variable_pool::is_key_name_alpha(key) != 0; }

// Scans back from the end and stops at the first byte that is no blank, so a length of 0 counts as
// blank. Backspace is among the blanks, vertical tab is not.
bool is_blank_name(const char* name, int length) {
  while (length > 0) {
    char c = name[length - 1];
    if (c != '\b' && c != '\t' && c != '\n' && c != '\f' && c != '\r' && c != ' ') return false;
    --length;
  }
  return true;
}

// The quoted form of a value: quote, backslash, line feed and carriage
// return escaped. False when the result would pass the item limit.
bool quote_value(const char* text, std::string* out) {
  // The limit counts both quotes and the added backslashes. For example, the three characters a"b
  // become six: "a\"b".
  constexpr size_t QUOTED_LIMIT = 8388603;
  out->clear();
  out->push_back('"');
  for (const char* at = text; *at; ++at) {
    switch (*at) {
      case '"': out->append("\\\""); break;
      case '\\': out->append("\\\\"); break;
      case '\n': out->append("\\n"); break;
      case '\r': out->append("\\r"); break;
      default: out->push_back(*at);
    }
    // Checked after each character, so a huge text stops early; the last check below covers the
    // closing quote.
    if (out->size() > QUOTED_LIMIT) return false;
  }
  out->push_back('"');
  return out->size() <= QUOTED_LIMIT;
}

// The %8d fields keep the header's width the same for counts of up to eight digits. That lets the
// end call write the real counts over the line written at the start.
void table_header(char* out, size_t size, int rows, int columns) {
  std::snprintf(out, size, "Axes: 2; Rows: %8d; Columns: %8d; Layers: 0;", rows, columns);
}

void cube_header(char* out, size_t size, int layers, int rows, int columns) {
  std::snprintf(out, size, "Axes: 3; Rows: %8d; Columns: %8d; Layers: %8d;", rows, columns, layers);
}

}  // namespace

// ---- Pool access shared by the writers ----

int script::call_pool_error(sp_call_s* call, int result) {
  // Only the top byte is compared, so any code of the ERROR_MEMORY family is logged here and
  // replaced by the pool memory error, with ERROR_REPORTED marking it as logged. Other results
  // pass through unchanged.
  if ((static_cast<uint32_t>(result) & 0xFF000000u) != static_cast<uint32_t>(ERROR_MEMORY)) return result;
  log_error(call->result.statement, SP_ERROR_POOL_MEMORY);
  return SP_ERROR_POOL_MEMORY | ERROR_REPORTED;
}

// Starts a new cluster text. Position 0 would read as "no cluster yet", so
// an empty pool first gets a reserved entry.
int script::cluster_new_text(sp_call_s* call, const char* text, int length) {
  xStringPool* pool = working_pool();
  int result = 0;
  // With the reserved entry in place the cluster's offset is above 0, which set_cluster_data and
  // the end calls rely on to tell an existing cluster from none.
  if (pool->get_pool_size() == 0) result = pool->put_string("---", 3, static_cast<int*>(nullptr));
  int offset = 0;
  if (result >= 0) result = pool->put_string(text, length, &offset);
  if (result < 0) return call_pool_error(call, result);
  call->result.cluster_index = offset;
  return 0;
}

int script::cluster_append(sp_call_s* call, const char* text, int length) {
  // No index is passed: the piece goes onto the newest string. Code that puts another string into
  // the working pool between two writer calls would make later pieces land in that string.
  int result = working_pool()->append_string(text, length, static_cast<int*>(nullptr));
  return result < 0 ? call_pool_error(call, result) : 0;
}

// Writes the final counts over the header line (its CR stays) in place; the
// new header must not be longer than the line it replaces.
int script::cluster_write_header(sp_call_s* call, const char* header) {
  xStringPool* pool = working_pool();
  int offset = call->result.cluster_index;
  int length = static_cast<int>(std::strlen(header));
  if (pool->is_pool_allocated() && offset >= 0 && offset < pool->get_pool_size()) {
    const char* old = pool->get_string_pointer(offset);
    const char* end = std::strchr(old, '\r');
    // A count of nine digits, such as 100000000, can make the new header longer than the old line.
    // Refusing it keeps the CR and the first row from being overwritten.
    if (end != nullptr && end - old < length) return ERROR_OVERFLOW;
  }
  return pool->layer_string(offset, header, length);
}

// ---- Keys and items ----

int script::cluster_key_name_encode(const char* name, char* out, int size) {
  if (out == nullptr || size < 0) return ERROR_PARAMETER;
  // A size of 0 stands for the default limit, so the caller's buffer must then hold 1048575 bytes.
  if (size == 0) size = KEY_DEFAULT_SIZE;
  if (name == nullptr) name = "";
  if (!is_bare_key(name)) return xString::string_to_quoted_string(const_cast<char*>(name), out, size);
  size_t length = std::strlen(name);
  // A bare key that does not fit is still left cut and terminated in the buffer, but the result is
  // ERROR_OVERFLOW; otherwise the result is the key's length.
  if (length >= static_cast<size_t>(size)) {
    std::memcpy(out, name, static_cast<size_t>(size) - 1);
    out[size - 1] = 0;
    return ERROR_OVERFLOW;
  }
  std::memcpy(out, name, length + 1);
  return static_cast<int>(length);
}

int script::set_cluster_data(sp_call_s* call, const char* name, const char* data, int length) {
  if (call == nullptr) return ERROR_PARAMETER;
  sp_result_s& r = call->result;
  r.result_type = VP_BASE_CLUSTER;
  // Neither name nor data starts an empty cluster. Its offset is not 0, so the next item is
  // appended to it, without a separator while group_items is 0.
  if (name == nullptr && data == nullptr) return cluster_new_text(call, "", 0);

  // The separator, the key and the colon go in as one piece: tables of many
  // items write this for every item.
  char key[KEY_BUFFER_SIZE + 3];
  // The buffer's three extra bytes pay for the comma and CR before the key and the colon after it:
  // 2 + 1023 + 1 characters at most, the colon taking the terminator's place.
  char* at = key;
  // group_items alone cannot tell whether a text exists, as it is 0 again at the start of each
  // table row. The index decides between a new text and an append.
  bool first_text = r.cluster_index == 0;
  if (!first_text && r.group_items > 0) {
    *at++ = ',';
    *at++ = '\r';
  }
  int name_length = name ? static_cast<int>(strnlen(name, NAME_LIMIT)) : 0;
  // An item without a usable name gets its position in the group as key. Writing "a" with 1 and
  // then a null name with 2 gives a:1, then a comma and CR, then 1:2.
  if (name == nullptr || is_blank_name(name, name_length)) {
    at = std::to_chars(at, key + KEY_BUFFER_SIZE, r.group_items).ptr;
  } else {
    std::string cut(name, static_cast<size_t>(name_length));
    // The name was cut to 1023 bytes, so a bare one fits; a quoted one can grow past the buffer.
    // Failure returns before the item is counted and before the pool is touched.
    int result = cluster_key_name_encode(cut.c_str(), at, KEY_BUFFER_SIZE);
    if (result < 0) return ERROR_OVERFLOW;
    at += std::strlen(at);
  }
  // Counted after the key is made, because the separator test and the position key both need the
  // number of items before this one.
  r.group_items++;

  int result;
  if (first_text) {
    *at = 0;
    // The first item cannot append, as the newest string belongs to something else. It starts the
    // text with its key and then adds the colon.
    result = cluster_new_text(call, key, -1);
    if (result >= 0) result = cluster_append(call, ":", 1);
  } else {
    *at++ = ':';
    result = cluster_append(call, key, static_cast<int>(at - key));
  }
  if (data == nullptr) data = "";
  // A negative length means a terminated text to be measured here; otherwise the caller's length
  // is taken as it is.
  if (length < 0) length = static_cast<int>(std::strlen(data));
  if (result >= 0) result = cluster_append(call, data, length);
  return result < 0 ? result : 0;
}

// ---- Pairs ----

int script::set_return_cluster_pair(sp_call_s* call, const char* name, int value) {
  if (call == nullptr) return ERROR_PARAMETER;
  char text[32];
  std::snprintf(text, sizeof text, "%d", value);
  // Dropping the name makes set_cluster_data use the item's position as key, here and in the other
  // overloads that test this flag.
  if (call->result.cluster_flags & SP_CLUSTER_NO_KEYS) name = nullptr;
  return set_cluster_data(call, name, text, -1);
}

int script::set_return_cluster_pair(sp_call_s* call, const char* name, uint32_t value) {
  if (call == nullptr) return ERROR_PARAMETER;
  char text[32];
  // Unsigned values are hexadecimal unless the decimal flag is set, so 10 gives 0x0000000A. In
  // decimal they are printed as signed: 4294967295 gives -1.
  if (call->result.cluster_flags & SP_CLUSTER_DECIMAL)
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  else
    std::snprintf(text, sizeof text, "0x%08X", value);
  if (call->result.cluster_flags & SP_CLUSTER_NO_KEYS) name = nullptr;
  return set_cluster_data(call, name, text, -1);
}

int script::set_return_cluster_pair(sp_call_s* call, const char* name, uint64_t value) {
  if (call == nullptr) return ERROR_PARAMETER;
  char text[40];
  // The two halves are padded to eight digits each, so the width is fixed: 4294967296 gives
  // 0x0000000100000000. The decimal form is signed here too.
  if (call->result.cluster_flags & SP_CLUSTER_DECIMAL)
    std::snprintf(text, sizeof text, "%" PRId64, static_cast<int64_t>(value));
  else
    std::snprintf(text, sizeof text, "0x%08X%08X", static_cast<uint32_t>(value >> 32), static_cast<uint32_t>(value));
  if (call->result.cluster_flags & SP_CLUSTER_NO_KEYS) name = nullptr;
  return set_cluster_data(call, name, text, -1);
}

int script::set_return_cluster_pair(sp_call_s* call, const char* name, int64_t value) {
  if (call == nullptr) return ERROR_PARAMETER;
  char text[32];
  std::snprintf(text, sizeof text, "%" PRId64, value);
  if (call->result.cluster_flags & SP_CLUSTER_NO_KEYS) name = nullptr;
  return set_cluster_data(call, name, text, -1);
}

int script::set_return_cluster_pair(sp_call_s* call, const char* name, double value) {
  if (call == nullptr) return ERROR_PARAMETER;
  // Sized for %lf, which writes every integer digit: the largest double needs 309 digits, a point
  // and six decimals.
  char text[400];
  if (call->result.cluster_flags & SP_CLUSTER_DECIMAL) {
    std::snprintf(text, sizeof text, "%lf", value);
  } else {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // The bit pattern keeps the value exact where %lf would round to six decimals. For example,
    // 1.0 gives Fx3FF0000000000000.
    std::snprintf(text, sizeof text, "Fx%08X%08X", static_cast<uint32_t>(bits >> 32), static_cast<uint32_t>(bits));
  }
  if (call->result.cluster_flags & SP_CLUSTER_NO_KEYS) name = nullptr;
  return set_cluster_data(call, name, text, -1);
}

int script::set_return_cluster_pair(sp_call_s* call, const char* name, void* value) {
  if (call == nullptr) return ERROR_PARAMETER;
  char text[32];
  std::snprintf(text, sizeof text, "0x%" PRIX64, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(value)));
  if (call->result.cluster_flags & SP_CLUSTER_NO_KEYS) name = nullptr;
  return set_cluster_data(call, name, text, -1);
}

int script::set_return_cluster_pair(sp_call_s* call, const char* name, const char* text, int raw) {
  if (call == nullptr) return ERROR_PARAMETER;
  if (name == nullptr && text == nullptr) return set_cluster_data(call, nullptr, nullptr, 0);
  if (call->result.cluster_flags & SP_CLUSTER_NO_KEYS) name = nullptr;
  // A null text is written as the bare word null, while a text that reads "null" gets quotes
  // below, so the two stay distinct. With raw set, the caller's text goes in as it stands.
  if (text == nullptr) return set_cluster_data(call, name, "null", 4);
  if (raw) return set_cluster_data(call, name, text, -1);
  std::string quoted;
  if (!quote_value(text, &quoted)) {
    set_extended_error_data("%s", "[element exceeds 4mb]");
    return SP_ERROR_RESULT_SIZE;
  }
  return set_cluster_data(call, name, quoted.data(), static_cast<int>(quoted.size()));
}

int script::set_return_cluster_pair(sp_call_s* call, const char* name, const wchar16* text, int unused) {
  (void)unused;
  if (call == nullptr) return ERROR_PARAMETER;
  if (name == nullptr && text == nullptr) return set_cluster_data(call, nullptr, nullptr, 0);
  if (text == nullptr) return set_cluster_data(call, name, "null", 4);
  // Surrogate pairs travel as one character; a text too long for the work
  // buffer stops quietly after its last whole character.
  constexpr int UTF_8_SIZE = 2097151;  // 2,097,150 bytes and the terminator
  static_assert(UTF_8_SIZE <= BIG_BUFFER_SIZE, "the text fits a big buffer");
  big_buffer utf_8;
  unicode::unicode_to_utf_8(text, utf_8.text, UTF_8_SIZE);
  return set_cluster_data(call, name, utf_8.text, -1);
}

// ---- Tables ----

int script::set_return_cluster_table_start(sp_call_s* call, int rows, int columns) {
  if (call == nullptr) return ERROR_PARAMETER;
  sp_result_s& r = call->result;
  // Any of the low four flags means that a table or cube was already started in this call record.
  // The end calls leave those flags set, so one record takes one structure.
  if (r.cluster_flags & STRUCTURE_FLAGS) {
    mb::internal("script::set_return_cluster_table_start", 1, static_cast<int>(r.cluster_flags));
    return ERROR_CONDITION;
  }
  char header[128];
  table_header(header, sizeof header, rows, columns);
  std::strcat(header, "\r");
  int result = cluster_new_text(call, header, -1);
  if (result < 0) return result;
  r.result_type = VP_BASE_CLUSTER;
  r.cluster_flags |= SP_CLUSTER_STARTED | SP_CLUSTER_TABLE;
  // The caller's rows and columns stand only in the provisional header. The counters start at 0,
  // and the end call writes what was really counted over it.
  r.rows = r.columns = r.layers = r.group_items = 0;
  // One before the first row, so that a row number of -1, meaning the next row, gives 0.
  r.current_row = -1;
  return 0;
}

// Writes a row's opening line. Number 3 without key or layer gives {Row: 3; and a CR, and a layer
// part follows after a space. The number is used only when key is null.
int script::cluster_row_opening(sp_call_s* call, const char* key, int number, const char* layer_part) {
  char line[KEY_BUFFER_SIZE + 160];
  const char* gap = layer_part ? " " : "";
  if (layer_part == nullptr) layer_part = "";
  if (key == nullptr)
    std::snprintf(line, sizeof line, "{Row: %d;%s%s\r", number, gap, layer_part);
  else if (is_bare_key(key))
    std::snprintf(line, sizeof line, "{Row: %.*s;%s%s\r", NAME_LIMIT, key, gap, layer_part);
  else
    std::snprintf(line, sizeof line, "{Row: \"%.*s\";%s%s\r", NAME_LIMIT, key, gap, layer_part);
  int result = cluster_append(call, line);
  if (result < 0) return result;
  call->result.cluster_flags |= SP_CLUSTER_ROW_OPEN;
  // Starting again from 0 keeps a comma from going before the row's first item, restarts the
  // position keys, and lets the row's end read its column count here.
  call->result.group_items = 0;
  return 0;
}

int script::set_return_cluster_table_row_start(sp_call_s* call, int row) {
  if (call == nullptr) return ERROR_PARAMETER;
  sp_result_s& r = call->result;
  int result = 0;
  if (!(r.cluster_flags & SP_CLUSTER_TABLE)) result = set_return_cluster_table_start(call, 0, 0);
  // Closes a row left open, so callers may start row after row without ending each one. It must
  // come before the new opening line, which resets the item count.
  if (result >= 0) result = set_return_cluster_table_row_end(call);
  if (result < 0) return result;
  if (row == -1) row = r.current_row + 1;
  result = cluster_row_opening(call, nullptr, row, nullptr);
  // Moved only once the line is written. An explicit number is taken as it is, so after row 5 the
  // next automatic row is 6.
  if (result >= 0) r.current_row = row;
  return result;
}

int script::set_return_cluster_table_row_start(sp_call_s* call, const char* key) {
  if (key == nullptr) return set_return_cluster_table_row_start(call, -1);
  if (call == nullptr) return ERROR_PARAMETER;
  sp_result_s& r = call->result;
  int result = 0;
  if (!(r.cluster_flags & SP_CLUSTER_TABLE)) result = set_return_cluster_table_start(call, 0, 0);
  if (result >= 0) result = set_return_cluster_table_row_end(call);
  if (result >= 0) result = cluster_row_opening(call, key, 0, nullptr);
  if (result >= 0) r.current_row++;
  return result;
}

int script::set_return_cluster_table_row_end(sp_call_s* call) {
  if (call == nullptr) return ERROR_PARAMETER;
  sp_result_s& r = call->result;
  // With no row open this does nothing, which lets the row starts and the table's end call it
  // without a test.
  if (!(r.cluster_flags & SP_CLUSTER_ROW_OPEN)) return 0;
  int result = cluster_append(call, "}\r", 2);
  if (result < 0) return result;
  // A table counts the rows it closed, whatever their numbers: rows 0 and 5 make 2. Columns is the
  // widest row, so rows of 2 and 3 items make 3.
  r.rows++;
  r.columns = std::max(r.columns, r.group_items);
  r.cluster_flags &= ~SP_CLUSTER_ROW_OPEN;
  return 0;
}

// Ending a table that was never started would write a header over some
// other string of the pool, so it is refused.
int script::set_return_cluster_table_end(sp_call_s* call) {
  if (call == nullptr) return ERROR_PARAMETER;
  sp_result_s& r = call->result;
  if (!(r.cluster_flags & SP_CLUSTER_TABLE) || r.cluster_index == 0) {
    mb::internal("script::set_return_cluster_table_end", 1, static_cast<int>(r.cluster_flags));
    return ERROR_CONDITION;
  }
  // The last row has to be closed first, as only that adds it to the counts the header is about to
  // show.
  int result = set_return_cluster_table_row_end(call);
  if (result < 0) return result;
  char header[128];
  table_header(header, sizeof header, r.rows, r.columns);
  return cluster_write_header(call, header);
}

// ---- Cubes ----

int script::set_return_cluster_cube_start(sp_call_s* call, int layers, int rows, int columns) {
  if (call == nullptr) return ERROR_PARAMETER;
  sp_result_s& r = call->result;
  if (r.cluster_flags & STRUCTURE_FLAGS) {
    mb::internal("script::set_return_cluster_table_start", 1, static_cast<int>(r.cluster_flags));
    return ERROR_CONDITION;
  }
  char header[160];
  cube_header(header, sizeof header, layers, rows, columns);
  std::strcat(header, "\r");
  int result = cluster_new_text(call, header, -1);
  if (result < 0) return result;
  r.result_type = VP_BASE_CLUSTER;
  r.cluster_flags |= SP_CLUSTER_STARTED | SP_CLUSTER_CUBE;
  r.rows = r.columns = r.layers = r.group_items = 0;
  // Both start one before the first, so that automatic layers and rows begin at 0.
  r.current_row = r.current_layer = -1;
  return 0;
}

// Layer start's common part: the cube started, an open layer closed.
int script::cube_layer_open(sp_call_s* call, int layer, const char* key) {
  sp_result_s& r = call->result;
  int result = 0;
  if (!(r.cluster_flags & SP_CLUSTER_CUBE)) result = set_return_cluster_cube_start(call, 0, 0, 0);
  // Must run before the new key is stored, because closing a layer clears layer_key, and before
  // the flag is set, because the close acts on that flag.
  if (result >= 0) result = set_return_cluster_cube_layer_end(call);
  if (result < 0) return result;
  if (key != nullptr) {
    std::snprintf(r.layer_key, sizeof r.layer_key, "%s", key);  // cut at 79 characters
    r.current_layer++;
  } else {
    r.layer_key[0] = 0;
    r.current_layer = layer == -1 ? r.current_layer + 1 : layer;
  }
  r.cluster_flags |= SP_CLUSTER_LAYER_OPEN;
  r.group_items = 0;
  // Automatic row numbers begin at 0 again in each layer.
  r.current_row = -1;
  return 0;
}

int script::set_return_cluster_cube_layer_start(sp_call_s* call, int layer) {
  if (call == nullptr) return ERROR_PARAMETER;
  return cube_layer_open(call, layer, nullptr);
}

int script::set_return_cluster_cube_layer_start(sp_call_s* call, const char* key) {
  if (call == nullptr) return ERROR_PARAMETER;
  return cube_layer_open(call, -1, key);
}

int script::set_return_cluster_cube_layer_end(sp_call_s* call) {
  if (call == nullptr) return ERROR_PARAMETER;
  sp_result_s& r = call->result;
  if (!(r.cluster_flags & SP_CLUSTER_LAYER_OPEN)) return 0;
  // The row has to end while its layer is still open; a failure here leaves the layer open and
  // uncounted.
  int result = set_return_cluster_cube_row_end(call);
  if (result < 0) return result;
  r.layers++;
  r.layer_key[0] = 0;
  r.cluster_flags &= ~SP_CLUSTER_LAYER_OPEN;
  return 0;
}

// Row start's common part: a cube and a layer to hold the row, and the
// previous row closed.
int script::cube_row_prepare(sp_call_s* call) {
  sp_result_s& r = call->result;
  int result = 0;
  if (!(r.cluster_flags & SP_CLUSTER_CUBE)) result = set_return_cluster_cube_start(call, 0, 0, 0);
  // A row asked for without a layer opens the next numbered one. The cube comes first, since
  // starting it resets the layer number and the counters.
  if (result >= 0 && !(r.cluster_flags & SP_CLUSTER_LAYER_OPEN))
    result = set_return_cluster_cube_layer_start(call, -1);
  if (result >= 0) result = set_return_cluster_cube_row_end(call);
  return result;
}

namespace {

// "Layer: n", or the layer's key bare or quoted.
void layer_part(const sp_result_s& r, char* out, size_t size) {
  // An empty stored key means a numbered layer, so a layer started with an empty key is written by
  // its number too.
  if (r.layer_key[0] == 0)
    std::snprintf(out, size, "Layer: %d", r.current_layer);
  else if (is_bare_key(r.layer_key))
    std::snprintf(out, size, "Layer: %s", r.layer_key);
  else
    std::snprintf(out, size, "Layer: \"%s\"", r.layer_key);
}

}  // namespace

int script::set_return_cluster_cube_row_start(sp_call_s* call, int row) {
  if (call == nullptr) return ERROR_PARAMETER;
  sp_result_s& r = call->result;
  int result = cube_row_prepare(call);
  if (result < 0) return result;
  if (row == -1) row = r.current_row + 1;
  char layer[SP_LAYER_KEY_SIZE + 16];
  layer_part(r, layer, sizeof layer);
  result = cluster_row_opening(call, nullptr, row, layer);
  if (result >= 0) r.current_row = row;
  return result;
}

int script::set_return_cluster_cube_row_start(sp_call_s* call, const char* key) {
  if (key == nullptr) return set_return_cluster_cube_row_start(call, -1);
  if (call == nullptr) return ERROR_PARAMETER;
  sp_result_s& r = call->result;
  // The layer part is built after this call, since the call may open the very layer the part
  // names.
  int result = cube_row_prepare(call);
  if (result < 0) return result;
  char layer[SP_LAYER_KEY_SIZE + 16];
  layer_part(r, layer, sizeof layer);
  result = cluster_row_opening(call, key, 0, layer);
  if (result >= 0) r.current_row++;
  return result;
}

int script::set_return_cluster_cube_row_end(sp_call_s* call) {
  if (call == nullptr) return ERROR_PARAMETER;
  sp_result_s& r = call->result;
  if (!(r.cluster_flags & SP_CLUSTER_ROW_OPEN)) return 0;
  int result = cluster_append(call, "}\r", 2);
  if (result < 0) return result;
  r.columns = std::max(r.columns, r.group_items);
  // Unlike a table, a cube takes the highest row number plus one over all layers: two layers with
  // rows 0 to 2 make 3 rows, not 6. A lone row numbered 5 makes 6.
  r.rows = std::max(r.rows, r.current_row + 1);
  r.cluster_flags &= ~SP_CLUSTER_ROW_OPEN;
  return 0;
}

int script::set_return_cluster_cube_end(sp_call_s* call) {
  if (call == nullptr) return ERROR_PARAMETER;
  sp_result_s& r = call->result;
  if (!(r.cluster_flags & SP_CLUSTER_CUBE) || r.cluster_index == 0) {
    mb::internal("script::set_return_cluster_cube_end", 1, static_cast<int>(r.cluster_flags));
    return ERROR_CONDITION;
  }
  int result = set_return_cluster_cube_row_end(call);
  // Closing the layer adds it to r.layers, so this has to come before the header is formatted.
  if (result >= 0) result = set_return_cluster_cube_layer_end(call);
  if (result < 0) return result;
  char header[160];
  cube_header(header, sizeof header, r.layers, r.rows, r.columns);
  return cluster_write_header(call, header);
}

// ---- Text tables ----

int script::set_return_text_table(sp_call_s* call, int rows, int columns, const char* const* keys,
                                  const char* const* values) {
  // A null values array is accepted only when there is no cell to read; keys may be null in any
  // case.
  if (call == nullptr || rows < 0 || columns < 0 || (rows > 0 && columns > 0 && values == nullptr))
    return ERROR_PARAMETER;
  sp_result_s& r = call->result;
  if (r.cluster_flags & SP_CLUSTER_DIRECT) {
    // Kept whole for the assignment the executor found for this call.
    auto table = std::make_unique<vp_text_table_s>();
    table->rows = rows;
    table->columns = columns;
    if (keys != nullptr)
      for (int column = 0; column < columns; ++column)
        table->keys.emplace_back(keys[column] != nullptr ? keys[column] : "",
                                 keys[column] != nullptr ? strnlen(keys[column], NAME_LIMIT) : 0);
    table->starts.reserve(size_t(rows) * size_t(columns));
    for (size_t n = 0; n < size_t(rows) * size_t(columns); ++n) {
      // The cells share one buffer, each ended by a zero byte and found by its start. The cells
      // "ab", null and "c" get the starts 0, 3 and 4, a null cell being an empty text.
      table->starts.push_back(table->values.size());
      if (values[n] != nullptr) table->values.append(values[n]);
      table->values.push_back('\0');
    }
    direct_table = std::move(table);
    // The table is tagged with the control block and rule of the call, which take_direct_table
    // compares before handing it out.
    direct_table_control = direct_call_control;
    direct_table_rule = direct_call_rule;
    r.result_type = VP_BASE_CLUSTER;
    // No text was written to the pool, so the index stays at the value for no cluster.
    r.cluster_index = 0;
    return 0;
  }
  int result = set_return_cluster_table_start(call, rows, columns);
  for (int row = 0; row < rows && result >= 0; ++row) {
    result = set_return_cluster_table_row_start(call, row);
    for (int column = 0; column < columns && result >= 0; ++column) {
      // The values lie row after row: with 4 columns, row 1 and column 2 read index 6. Each is
      // written quoted, and without keys the column's position becomes its key.
      const char* value = values[size_t(row) * size_t(columns) + size_t(column)];
      result = set_return_cluster_pair(call, keys != nullptr ? keys[column] : nullptr, value != nullptr ? value : "", 0);
    }
    if (result >= 0) result = set_return_cluster_table_row_end(call);
  }
  // The first failure ends both loops and is returned as it is, leaving the header with its
  // provisional counts.
  return result < 0 ? result : set_return_cluster_table_end(call);
}

std::unique_ptr<vp_text_table_s> script::take_direct_table(sl_op_control_s* control, int rule) {
  // Taken out whether or not it matches, so a table is offered once. One that belongs to another
  // control block or rule is freed on return and the caller gets null.
  std::unique_ptr<vp_text_table_s> table = std::move(direct_table);
  const bool mine = table && direct_table_control == control && direct_table_rule == rule;
  direct_table_control = nullptr;
  direct_table_rule = -1;
  return mine ? std::move(table) : nullptr;
}
