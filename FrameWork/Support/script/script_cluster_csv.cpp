// CSV text as cluster text: the first record as a list of quoted values, or
// every record as one row of a table.
#include <algorithm>
#include <cstdio>
#include <string>

#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/work_buffers.h"

namespace {

// A field of more than 1,048,573 characters ends the writing.
constexpr int FIELD_SIZE = 1048574;
static_assert(FIELD_SIZE <= TEXT_BUFFER_SIZE, "a field fits a text buffer");

bool at_text_end(csvString& reader, int result) {
  return result != ERROR_SOFT || (reader.field_flags & CSV_FIELD_RECORD_END) != 0;
}

}  // namespace

int script::set_return_cluster_csv(sp_call_s* call, const char* text) {
  if (call == nullptr) return ERROR_PARAMETER;
  if (text == nullptr) mb::internal("csvString::get_field", 1, -1);
  if (text == nullptr || text[0] == 0 || text[0] == '\r' || text[0] == '\n')
    return set_cluster_data(call, nullptr, nullptr, 0);

  // The text may live in the working pool, which moves as items are added.
  std::string record(text);
  csvString reader;
  reader.set_record(record.c_str());
  text_buffer field;
  int written = 0;
  while (reader.get_field(field.text, FIELD_SIZE) >= 0) {
    int result = set_return_cluster_pair(call, nullptr, field.text, 0);
    if (result < 0) return result;
    ++written;
  }
  return written > 0 ? 0 : set_cluster_data(call, nullptr, nullptr, 0);
}

int script::set_return_cluster_csv(sp_call_s* call, int rows, int columns, const char* text, const char* keys,
                                   uint32_t reserve, uint32_t unused) {
  (void)unused;
  if (call == nullptr) return ERROR_PARAMETER;
  sp_result_s& r = call->result;
  std::string record(text ? text : "");

  // Step 1: the header with the expected counts.
  xStringPool* pool = working_pool();
  if (reserve != 0 && pool->test_pool_realloc(static_cast<int>(std::min<uint32_t>(reserve, 0x7FFFFF00u)))) {
    int grown = pool->pool_realloc(static_cast<int>(std::min<uint32_t>(reserve, 0x7FFFFF00u)));
    if (grown < 0) return call_pool_error(call, grown);
  }
  char counts[128];
  std::snprintf(counts, sizeof counts, "Axes: 2; Rows: %8d; Columns: %8d; Layers: 0;", rows, columns);
  std::string header = counts;
  if (keys != nullptr) header.append(" Keys: ").append(keys).append(";");
  header.push_back('\r');
  int result = cluster_new_text(call, header.c_str(), static_cast<int>(header.size()));
  if (result < 0) return result;
  r.result_type = VP_BASE_CLUSTER;
  r.group_items = 0;

  // Step 2: one row per record.
  result = cluster_append(call, "{Row: 0;\r", -1);
  csvString reader;
  reader.set_record(record.c_str());
  text_buffer field;
  int counted_rows = 0, widest = 0, in_row = 0;
  while (result >= 0) {
    int read = reader.get_field(field.text, FIELD_SIZE);
    if (read >= 0) {
      result = set_return_cluster_pair(call, nullptr, field.text, 0);
      ++in_row;
      continue;
    }
    bool end = at_text_end(reader, read);
    if (!end || in_row > 0) {
      result = cluster_append(call, "}\r", 2);
      ++counted_rows;
      widest = std::max(widest, in_row);
      in_row = 0;
    }
    if (end || result < 0 || reader.is_last_record()) break;
    char opening[32];
    std::snprintf(opening, sizeof opening, "{Row: %d;\r", counted_rows);
    result = cluster_append(call, opening, -1);
    r.group_items = 0;
  }
  if (result < 0) return result;

  // Step 3: the counts found over the expected ones.
  if (counted_rows == rows && widest == columns) return 0;
  std::snprintf(counts, sizeof counts, "Axes: 2; Rows: %8d; Columns: %8d; Layers: 0;", counted_rows, widest);
  return cluster_write_header(call, counts);
}
