// Messages added from other stores: a string pool of record and text pairs,
// a document's line records and its list of message objects.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/xobject.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

// The comma-separated fields of a record as they stand.
std::vector<std::string> split_fields(const char* record) {
  // Starts with one field, so even an empty record gives one; "a,,b" gives three, the middle one
  // empty.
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
  // The pool holds zero-terminated strings in pairs, a record and then its HTML text.
  for (int at = 0; at < size;) {
    const char* record = pool->get_string_pointer(at);
    // The search for the terminator is bounded by what is left of the pool, so an unterminated
    // last string is not read past its end.
    const int record_length = static_cast<int>(strnlen(record, static_cast<size_t>(size - at)));
    // An empty record, or one with no room for a text after it, ends the walk without an error.
    if (record_length == 0 || at + record_length + 1 >= size) break;
    const int text_at = at + record_length + 1;
    const char* html = pool->get_string_pointer(text_at);
    const int text_length = static_cast<int>(strnlen(html, static_cast<size_t>(size - text_at)));
    // The text must not be empty and its terminator must lie inside the pool; otherwise the walk
    // ends here and the pairs already added remain.
    if (text_length == 0 || text_at + text_length >= size) break;
    // start column, start line, end column, end line, type, field, value,
    // target, owner window.
    std::vector<std::string> fields = split_fields(record);
    // Missing fields become empty, which reads as zero for numbers and null for strings; fields
    // past the ninth are dropped.
    fields.resize(9);
    iv_index_entry_s entry{};
    entry.start_column = std::atoi(fields[0].c_str());
    entry.start_line = std::atoi(fields[1].c_str());
    entry.end_column = std::atoi(fields[2].c_str());
    entry.end_line = std::atoi(fields[3].c_str());
    // Base 0 lets the type be written in decimal or hexadecimal: 4 and 0x4 are the same.
    entry.type = static_cast<uint32_t>(std::strtoul(fields[4].c_str(), nullptr, 0));
    // Field, value and target point into the vector, which lives until this pair has been added.
    entry.field = fields[5].empty() ? nullptr : fields[5].c_str();
    entry.value = fields[6].empty() ? nullptr : fields[6].c_str();
    entry.target = fields[7].empty() ? nullptr : fields[7].c_str();
    entry.owner_window = reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoull(fields[8].c_str(), nullptr, 0)));
    if (int rc = add_html_string(&entry, html); rc < 0) return rc;
    // Steps over the text and its terminator. A record "1,2,1,2,4" at 0 is 9 long, so its text
    // starts at 10; a text "bad" ends the pair and the next record is at 14.
    at = text_at + text_length + 1;
  }
  return 0;
}

int info_view_log::add_from_mapped_data(mapped_data* document, const char* target, HWND owner, int first_line,
                                        int end_line, bool whole_flags) {
  if (!document) return ERROR_PARAMETER;
  iv_index_entry_s entry{};
  entry.owner_window = owner;
  // Without a target from the caller, messages point at the document itself if it has a name.
  entry.target = target ? target : (document->current_name && document->current_name[0] ? document->current_name : nullptr);
  // Zero means up to the last line. The end line itself is not included, and a negative first line
  // is raised to 0 below.
  if (end_line == 0) end_line = document->get_total_lines();
  std::vector<char> record(1024);
  for (int line = std::max(0, first_line); line < end_line; line++) {
    // A line can carry several records. The cursor starts at 0 for each line and the reader moves
    // it on until it has no more to give.
    for (int cursor = 0;;) {
      // Set anew for each read because the call puts the record's length in it. One byte is held
      // back for the terminator written below.
      int size = static_cast<int>(record.size()) - 1;
      const int rc = document->get_data_record(line, &cursor, record.data(), &size);
      if (rc == ERROR_OVERFLOW) {
        // A record longer than the buffer is skipped as the reader leaves it.
        break;
      }
      // Codes with both top bits set are real errors and end the whole call; any other negative
      // result only means this line is done.
      if (rc < 0 && static_cast<uint32_t>(rc) >= 0xC0000000u) return rc;
      if (rc < 0) break;
      record[static_cast<size_t>(size)] = 0;
      uint32_t column = 0, flags = 0;
      // The column is at byte 8, the flags at byte 12 and the text from byte 16. A shorter record
      // gives column 0, no flags and an empty text.
      if (size >= 16) {
        std::memcpy(&column, record.data() + 8, 4);
        std::memcpy(&flags, record.data() + 12, 4);
      }
      const char* text = size > 16 ? record.data() + 16 : "";
      entry.start_line = entry.end_line = line;
      entry.start_column = entry.end_column = static_cast<int32_t>(column);
      // With whole_flags the type keeps all its bits and the text is always added as plain text,
      // even when the HTML bit is set.
      entry.type = whole_flags ? flags : (flags & IV_TYPE_MASK);
      const bool html = !whole_flags && (flags & 0x40000);
      if (int added = html ? add_html_string(&entry, text) : add_string(&entry, text); added < 0) return added;
    }
  }
  return 0;
}

namespace {

// The message block of a message object, by byte offset in the object: the
// flags word, the column adjustment of a block placed by its reference, the
// block's own start and end, and its text.
constexpr uint32_t BLOCK_FLAGS = 16, BLOCK_COLUMN_ADJUST = 20, BLOCK_START_COLUMN = 24, BLOCK_START_LINE = 28,
                   BLOCK_END_COLUMN = 32, BLOCK_END_LINE = 36, BLOCK_TEXT = 812;
// Flags of a message block that move its positions.
constexpr uint32_t BLOCK_AT_ORIGIN = 0x100000, BLOCK_AT_OFFSET = 0x200000, BLOCK_COLUMN_0 = 0x400000,
                   BLOCK_AT_END_LINE = 0x1000000, BLOCK_AFTER_LAST = 0x2000000, BLOCK_LINE_END = 0x4000000,
                   BLOCK_HTML = 0x40000;

// Reads as zero any word that does not lie wholly inside the object. The copy avoids a misaligned
// read.
int32_t word_at(const std::vector<unsigned char>& object, uint32_t offset) {
  int32_t value = 0;
  if (offset + 4 <= object.size()) std::memcpy(&value, object.data() + offset, 4);
  return value;
}

}  // namespace

int info_view_log::add_from_object_list(mapped_data* document, const char* target, HWND owner, int line_offset,
                                        int end_line) {
  if (!document) return ERROR_PARAMETER;
  xObject* list = document->get_reference_objects();
  // A document without a list of objects gives ERROR_EOD, which callers can tell from an empty
  // list's 0.
  if (!list) return ERROR_EOD;
  iv_index_entry_s entry{};
  entry.owner_window = owner;
  entry.target = target;
  std::vector<unsigned char> object;
  for (int record = 0; record < list->record_count(); record++) {
    object_entry_s place{};
    // Entries of other kinds, and those that cannot be read, are passed over without an error.
    if (list->get_object_entry(static_cast<uint32_t>(record), &place) < 0 || place.o_type != XOBJECT_LOG_ENTRY) continue;
    // At least 40 bytes, zero-filled, so the position words up to the end line can be read even
    // from a short object.
    object.assign(std::max<size_t>(place.o_size, BLOCK_END_LINE + 4), 0);
    if (list->get_object(static_cast<uint32_t>(record), object.data(), nullptr) < 0) continue;
    uint32_t object_size = 0;
    std::memcpy(&object_size, object.data(), 4);
    // The object's first word is its own length. The buffer is cut to it but never grown, nor cut
    // below 40 bytes: with 900 stored, a length of 850 leaves 850 and a length of 0 leaves 40.
    object.resize(std::min<size_t>(object.size(), std::max<uint32_t>(object_size, BLOCK_END_LINE + 4)));
    const uint32_t flags = static_cast<uint32_t>(word_at(object, BLOCK_FLAGS));
    // A start line of -1 marks a block without a position of its own; it takes the place of its
    // reference in the document, with the column adjusted.
    if (word_at(object, BLOCK_START_LINE) != -1) {
      entry.start_column = word_at(object, BLOCK_START_COLUMN);
      entry.start_line = word_at(object, BLOCK_START_LINE) + line_offset;
      entry.end_column = word_at(object, BLOCK_END_COLUMN);
      entry.end_line = word_at(object, BLOCK_END_LINE) + line_offset;
    } else {
      entry.start_column = entry.end_column = static_cast<int32_t>(place.column) + word_at(object, BLOCK_COLUMN_ADJUST);
      entry.start_line = entry.end_line = static_cast<int32_t>(place.line) + line_offset;
    }
    // The flags are applied in this order and a later one overrides an earlier: with both the
    // origin and the end-line flag set, the message lands on the end line.
    if (flags & BLOCK_AT_ORIGIN) entry.start_column = entry.start_line = entry.end_column = entry.end_line = 0;
    if (flags & BLOCK_AT_OFFSET) {
      entry.start_column = entry.end_column = 0;
      entry.start_line = entry.end_line = line_offset;
    }
    if (flags & BLOCK_COLUMN_0) entry.start_column = entry.end_column = 0;
    if (flags & BLOCK_AT_END_LINE) {
      // The caller's end line is used as given, without the line offset.
      entry.start_line = entry.end_line = end_line;
      entry.start_column = entry.end_column = 0;
    }
    if (flags & BLOCK_AFTER_LAST) {
      entry.start_line = entry.end_line = document->get_total_lines() + line_offset;
      entry.start_column = entry.end_column = 0;
    }
    // Must come last, because it needs the line the flags above have settled on. It puts the
    // message at the end of that line, or at column 0 if the document has no such line.
    if (flags & BLOCK_LINE_END) {
      int length = 0;
      if (entry.start_line >= 0 && entry.start_line < document->get_total_lines())
        document->get_realized_data_size(entry.start_line, &length);
      entry.start_column = entry.end_column = std::max(0, length);
    }
    entry.type = flags & IV_TYPE_MASK;
    std::string text;
    // An object that ends before the text begins gives an empty message. The length is bounded by
    // the object, so a text without a terminator is taken up to its end.
    if (object.size() > BLOCK_TEXT) {
      const char* at = reinterpret_cast<const char*>(object.data() + BLOCK_TEXT);
      text.assign(at, strnlen(at, object.size() - BLOCK_TEXT));
    }
    if (int rc = (flags & BLOCK_HTML) ? add_html_string(&entry, text.c_str()) : add_string(&entry, text.c_str()); rc < 0)
      return rc;
  }
  return 0;
}
