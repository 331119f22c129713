// Less common line services: data records of the line-record stream,
// run-length coded attributes, attributes laid over a region, rewriting wide
// lines as UTF-8, and the source file's own checks (changed on disk,
// re-opened after an I/O error).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/file_system.h"

// Serves the less frequent requests on a document's line table. Data records are read straight
// from the store holding the line, with a caller-kept cursor walking from one record to the next.
// The attribute overlay and the UTF-8 rewrite instead pass each line through read_line, local
// buffers and write_attribute or write_line, so a failure midway leaves earlier lines already
// changed. The two run-length methods mirror each other and touch only the zero-terminated arrays
// they are given. The source checks rest on the file object's state: save() asks the first before
// overwriting a released source, and the reopen replays the stored map request.
int mapped_data::get_data_record(int line, int* cursor, void* buffer, int* buffer_size) {
  if (state & MD_STATE_ERROR) return ERROR_SOFT | 1;
  auto_mutex hold(&lock);
  if (line < 0 || line >= line_count) {
    *buffer_size = 0;
    return ERROR_EOD;
  }
  // The entry is copied, so its flags, place and location all come from one reading of the table.
  const md_data_entry_s entry = lines[static_cast<size_t>(line)];
  const uint32_t place = entry.length & MD_PLACE_MASK;
  if (!(entry.line_flags & MD_LINE_RECORD) || (place != MD_PLACE_SOURCE && place != MD_PLACE_WORKING)) {
    *buffer_size = 0;
    return ERROR_EOD;
  }
  // Reads from the file or the working store that holds the line.
  auto read_at = [&](void* out, int bytes, int* done, uint64_t at) {
    return place == MD_PLACE_SOURCE ? file.read(out, bytes, done, at) : working_read(out, uint64_t(bytes), at, done);
  };
  uint32_t header[3] = {};
  int done = 0;
  // Three 32-bit counts lie just before the text: text units, 4-byte values after the text, and
  // total bytes of records after those.
  if (read_at(header, 12, &done, entry.text_location - 12) < 0 || done < 12) {
    if (!quiet()) mb::internal("mapped_data::get_data_record", 3, -1);
    return ERROR_CONDITION | 3;
  }
  // The cursor is a byte offset into the records, starting at 0; reaching the total ends the walk.
  if (static_cast<uint32_t>(*cursor) >= header[2]) return ERROR_EOD;
  const uint64_t text = uint64_t{header[0]} * ((entry.line_flags & MD_LINE_WIDE) ? 2 : 1);
  // A wide line of 10 units with 2 values has its records 20 + 8 = 28 bytes past text_location.
  const uint64_t at = entry.text_location + text + uint64_t{header[1]} * 4 + static_cast<uint32_t>(*cursor);
  uint32_t record[2] = {};
  if (read_at(record, 8, &done, at) < 0 || done < 8) {
    if (!quiet()) mb::internal("mapped_data::get_data_record", 4, -1);
    return ERROR_CONDITION | 4;
  }
  // The size includes the record's own 8-byte head, so a smaller one is refused; a size of 0 would
  // never move the cursor on.
  if ((record[1] >> 24) != 0xAE || record[0] < 8) {
    if (!quiet()) mb::internal("mapped_data::get_data_record", 5, -1);
    return ERROR_CONDITION | 5;
  }
  // The needed size is handed back and the cursor stays put, so the caller can repeat the call
  // with a larger buffer.
  if (record[0] > static_cast<uint32_t>(*buffer_size)) {
    *buffer_size = static_cast<int>(record[0]);
    return ERROR_OVERFLOW;
  }
  if (read_at(buffer, static_cast<int>(record[0]), &done, at) < 0 || done < static_cast<int>(record[0])) {
    if (!quiet()) mb::internal("mapped_data::get_data_record", 6, -1);
    return ERROR_CONDITION | 6;
  }
  *cursor += static_cast<int>(record[0]);
  return 0;
}

// Returns the words written without the closing zero: 5 5 5 5 7 0 becomes 0xC0000004 5 7 0 and
// gives 3.
int mapped_data::ta_compress(const uint32_t* source, uint32_t* destination) {
  int written = 0;
  for (size_t i = 0; source[i] != 0;) {
    size_t run = 1;
    while (source[i + run] == source[i] && source[i + run] != 0) ++run;
    // A run costs two words, so a pair would gain nothing and is written out plainly.
    if (run >= 3) {
      destination[written++] = 0xC0000000u | static_cast<uint32_t>(run);
      destination[written++] = source[i];
    } else {
      for (size_t k = 0; k < run; ++k) destination[written++] = source[i];
    }
    i += run;
  }
  destination[written] = 0;
  return written;
}

int mapped_data::ta_decompress(const uint32_t* source, uint32_t* destination) {
  int written = 0;
  for (size_t i = 0; source[i] != 0; ++i) {
    // Both top bits set mark a run, with its length in the low 16 bits and its value in the next
    // word.
    if ((source[i] & 0xC0000000u) == 0xC0000000u) {
      const uint32_t run = source[i] & 0xFFFF;
      // Both limits keep the closing zero at index 0xFFFFE or lower, so 0xFFFFF words of
      // destination are enough.
      if (written + static_cast<int>(run) >= 0xFFFFF) {
        mb::internal("mapped_data::ta_decompress", 1, -1);
        destination[written] = 0;
        return ERROR_FATAL | 1;
      }
      const uint32_t value = source[++i];
      for (uint32_t k = 0; k < run; ++k) destination[written++] = value;
      // A zero here is also the end of the source; continuing would step past it.
      if (value == 0) break;
      continue;
    }
    if (written >= 0xFFFFE) {
      mb::internal("mapped_data::ta_decompress", 2, -1);
      destination[written] = 0;
      return ERROR_FATAL | 2;
    }
    destination[written++] = source[i];
  }
  destination[written] = 0;
  return written;
}

// Takes values in reading order, one per column plus one per line break; last_column is exclusive
// and cut to the line's length. From column 3 of a 5-long line to column 2 of the next, values 0
// and 1 go to the first line, 2 is skipped, and 3 and 4 go to the second.
int mapped_data::overlay_segment_attribute(int first_column, int first_line, int last_column, int last_line,
                                           const uint32_t* values) {
  auto_mutex hold(&lock);
  if (first_line < 0 || last_line >= line_count || last_line < first_line) return ERROR_PARAMETER | 1;
  std::vector<uint32_t> line_values(MD_MAX_LINE_LENGTH + 2);
  std::vector<char> text(MD_MAX_LINE_LENGTH * 3 + 8);
  size_t next = 0;
  for (int line = first_line; line <= last_line; ++line) {
    int length = 0;
    if (const int r = read_line(line, text.data(), line_values.data(), &length); r < 0) return r;
    if (line == first_line && first_column > length) return ERROR_PARAMETER | 1;
    const int from = line == first_line ? first_column : 0;
    const int to = line == last_line ? std::min(last_column, length) : length;
    // Only the covered columns are replaced; the rest of line_values goes back as read_line left
    // it.
    for (int column = from; column < to; ++column) line_values[static_cast<size_t>(column)] = values[next++];
    if (line != last_line) ++next;  // the value of the line break is skipped
    if (const int r = write_attribute(line, line_values.data(), length); r < 0) return r;
  }
  return 0;
}

int mapped_data::make_unicode_to_utf() {
  int rewritten = 0;
  std::vector<char16_t> wide(MD_MAX_LINE_LENGTH + 2);
  std::string out;
  for (int line = 0; line < line_count; ++line) {
    const uint16_t flags = lines[static_cast<size_t>(line)].line_flags;
    int length = 0;
    if (const int r = read_line(line, wide.data(), nullptr, &length); r < 0) return r;
    const bool stored_wide = (flags & MD_LINE_WIDE) != 0;
    bool high = false;
    for (int i = 0; i < length && !high; ++i) high = wide[static_cast<size_t>(i)] >= 128;
    // A line stored as 8-bit with only ASCII has the same bytes in UTF-8, so it is neither written
    // nor counted.
    if (!stored_wide && !high) continue;
    // Each unit on its own (pairs are not combined), as the document's own
    // conversion has always done.
    out.clear();
    for (int i = 0; i < length; ++i) {
      const uint32_t unit = wide[static_cast<size_t>(i)];
      const size_t p = out.size();
      // For example, 0xE9 takes two bytes, C3 A9, and 0x20AC takes three, E2 82 AC.
      const int need = unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
      // Checked before appending, so the converted line never grows past 0xFFFFE bytes.
      if (p > 0xFFFFD || (need == 2 && p >= 0xFFFFC) || (need == 3 && p >= 0xFFFFB)) return ERROR_OVERFLOW;
      if (need == 1) {
        out += static_cast<char>(unit);
      } else if (need == 2) {
        out += static_cast<char>(0xC0 | (unit >> 6));
        out += static_cast<char>(0x80 | (unit & 0x3F));
      } else {
        out += static_cast<char>(0xE0 | (unit >> 12));
        out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (unit & 0x3F));
      }
    }
    if (const int r = write_line(line, out.c_str(), nullptr, static_cast<uint32_t>(out.size())); r < 0) return r;
    ++rewritten;
  }
  return rewritten;
}

// Returns 1 also when the file's status cannot be had; detail tells the cases apart. Size is
// compared before time, so a file differing in both reports 0x20000000.
int mapped_data::has_source_file_changed(int* detail) {
  if (detail) *detail = 0;
  if (!(state & MD_STATE_SOURCE_RELEASED) || is_untitled()) return 0;
  platform::file_status status;
  if (!platform::fs_status(current_name, &status)) {
    if (detail) *detail = 0x10000000 | 2;
    return 1;
  }
  // The recorded time is kept as two 32-bit halves and joined here to compare with the single
  // 64-bit value.
  const uint64_t recorded =
      uint64_t{file.file_modified_time.dwLowDateTime} | (uint64_t{file.file_modified_time.dwHighDateTime} << 32);
  if (status.size != file.file_size) {
    if (detail) *detail = 0x20000000;
    return 1;
  }
  if (status.modified != recorded) {
    if (detail) *detail = 0x40000000;
    return 1;
  }
  return 0;
}

// Returns 0 when no reopen is tried, otherwise whatever map_file returns.
int mapped_data::map_attempt_reopen() {
  if (!file.is_in_error_state() || (state & MD_STATE_GIVEN_HANDLE) || (state & MD_STATE_MODE_MASK) != 0 ||
      !saved_request)
    return 0;
  // Copied before close(), so the replay does not depend on what closing does to saved_request.
  const md_map_control_s request = *saved_request;
  close();
  file.reset_error_state();
  md_map_control_s again = request;
  return map_file(&again);
}
