// Messages added from other stores: a string pool of record and text pairs.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

// The comma-separated fields of a record as they stand.
std::vector<std::string> split_fields(const char* record) {
  std::vector<std::string> fields(1);
  for (const char* c = record; *c; ++c) {
    if (*c == ',') fields.emplace_back();
    else fields.back() += *c;
  }
  return fields;
}

}  // namespace

int info_view_log::add_from_pool(xStringPool* pool) {
  if (!pool) return ERROR_PARAMETER;
  const int size = pool->get_pool_size();
  for (int at = 0; at < size;) {
    const char* record = pool->get_string_pointer(at);
    const int record_length = static_cast<int>(strnlen(record, static_cast<size_t>(size - at)));
    if (record_length == 0 || at + record_length + 1 >= size) break;
    const int text_at = at + record_length + 1;
    const char* html = pool->get_string_pointer(text_at);
    const int text_length = static_cast<int>(strnlen(html, static_cast<size_t>(size - text_at)));
    if (text_length == 0 || text_at + text_length >= size) break;
    // start column, start line, end column, end line, type, field, value,
    // target, owner window.
    std::vector<std::string> fields = split_fields(record);
    fields.resize(9);
    iv_index_entry_s entry{};
    entry.start_column = std::atoi(fields[0].c_str());
    entry.start_line = std::atoi(fields[1].c_str());
    entry.end_column = std::atoi(fields[2].c_str());
    entry.end_line = std::atoi(fields[3].c_str());
    entry.type = static_cast<uint32_t>(std::strtoul(fields[4].c_str(), nullptr, 0));
    entry.field = fields[5].empty() ? nullptr : fields[5].c_str();
    entry.value = fields[6].empty() ? nullptr : fields[6].c_str();
    entry.target = fields[7].empty() ? nullptr : fields[7].c_str();
    entry.owner_window = reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoull(fields[8].c_str(), nullptr, 0)));
    if (int rc = add_html_string(&entry, html); rc < 0) return rc;
    at = text_at + text_length + 1;
  }
  return 0;
}

int info_view_log::add_from_mapped_data(mapped_data* document, const char* target, HWND owner, int first_line,
                                        int end_line, bool whole_flags) {
  if (!document) return ERROR_PARAMETER;
  iv_index_entry_s entry{};
  entry.owner_window = owner;
  entry.target = target ? target : (document->current_name && document->current_name[0] ? document->current_name : nullptr);
  if (end_line == 0) end_line = document->get_total_lines();
  std::vector<char> record(1024);
  for (int line = std::max(0, first_line); line < end_line; line++) {
    for (int cursor = 0;;) {
      int size = static_cast<int>(record.size()) - 1;
      const int rc = document->get_data_record(line, &cursor, record.data(), &size);
      if (rc == ERROR_OVERFLOW) {
        // A record longer than the buffer is skipped as the reader leaves it.
        break;
      }
      if (rc < 0 && static_cast<uint32_t>(rc) >= 0xC0000000u) return rc;
      if (rc < 0) break;
      record[static_cast<size_t>(size)] = 0;
      uint32_t column = 0, flags = 0;
      if (size >= 16) {
        std::memcpy(&column, record.data() + 8, 4);
        std::memcpy(&flags, record.data() + 12, 4);
      }
      const char* text = size > 16 ? record.data() + 16 : "";
      entry.start_line = entry.end_line = line;
      entry.start_column = entry.end_column = static_cast<int32_t>(column);
      entry.type = whole_flags ? flags : (flags & IV_TYPE_MASK);
      const bool html = !whole_flags && (flags & 0x40000);
      if (int added = html ? add_html_string(&entry, text) : add_string(&entry, text); added < 0) return added;
    }
  }
  return 0;
}

int info_view_log::add_from_object_list(mapped_data* document, const char*, HWND, int, int) {
  // The document model keeps no object list of message objects.
  if (!document) return ERROR_PARAMETER;
  return ERROR_EOD;
}
