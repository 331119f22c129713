// The recovery journal: a temporary file with a header that names the
// document, its source and its side file, then one 32-byte entry per segment
// write; after a crash the next process lists the journals still valid and
// replays one into a fresh document.
#include <cstring>
#include <memory>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/mapped_data_detail.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/file_system.h"

namespace {

// Writes the journal while a document is edited, and reads it back after a crash. On the writing
// side the journal is created empty, gets a header from the reset, and then grows only at its end,
// so the order of entries is the order of writes. On the reading side a journal must pass the same
// header read and signature test before it is listed or replayed. Replay first rebuilds the
// starting document, from its source or as a new one, then feeds each entry through write_segment.
// The entries hold only places and sizes; the text itself lies in the side file, so a journal is
// useless without it.
constexpr int HEADER_SIZE = 8744;
constexpr const char* SIGNATURE = "QVS-FRJ13 :: ";

#pragma pack(push, 1)
// The packed layout gives 8 + 4 * 4 + 4 + 4 = 32 bytes. A changed field makes journals already on
// disk unreadable, so the number in SIGNATURE should change with it.
struct journal_entry_s {
  // Holds the entry's own size, 32. Replay stops at an entry with another value, which catches a
  // damaged or misaligned journal.
  uint64_t size;
  int32_t start_column, end_column, start_line, end_line;
  // Byte offset of the text in the side file, with text_size counting bytes from there. The offset
  // has 32 bits, so a text must start below 4 GiB.
  uint32_t position;
  int32_t text_size;
};
#pragma pack(pop)
static_assert(sizeof(journal_entry_s) == 32, "journal entries are a file format");

}  // namespace

// The buffer must have room for 256 bytes. The 14 taken off the title's length covers the 13
// characters of SIGNATURE and the terminator.
int mapped_data::frj_get_signature(char* buffer) {
  const dll_control_s* app = support::app();
  std::snprintf(buffer, 256, "%s%.*s", SIGNATURE, static_cast<int>(sizeof app->app_title) - 14, app->app_title);
  return 0;
}

// The side file must be open before this call, because the reset at the end refuses to write a
// header without its name. A journal left without a header is later turned down by read_header as
// too short.
int mapped_data::frj_create_journal() {
  journal_file.destroy();
  journal_file.file_name[0] = 0;
  if (const int r = journal_file.create(file::FO_TEMP_FILE | file::FO_SHARE_READ, "mapped_data.frj.0"); r < 0) {
    if (!quiet()) mb::internal("file::frj_create_journal", 1, r);
    return r | ERROR_WINDOWS_API;
  }
  return frj_reset();
}

// Starts the journal afresh for the document's present state. Without an open journal this does
// nothing and reports success, so documents that keep no journal can call it freely.
int mapped_data::frj_reset() {
  if (!journal_file.is_file_open()) return 0;
  auto header = std::make_unique<md_frj_header_s>();
  std::memset(header.get(), 0, sizeof(md_frj_header_s));
  frj_get_signature(header->signature);
  if (!side_file.is_file_open()) {
    if (!quiet()) mb::internal("mapped_data::frj_reset", 1, -1);
    return ERROR_CONDITION;
  }
  std::snprintf(header->side_file_name, sizeof header->side_file_name, "%s", side_file.file_name);
  header->max_line_length = static_cast<uint32_t>(max_line_length);
  if (!is_untitled()) {
    std::snprintf(header->current_name, sizeof header->current_name, "%s", current_name);
    header->has_source = 1;
    // An open file is asked through its handle, otherwise the name is used. If neither gives a
    // status, size and time stay zero from the memset.
    platform::file_status status;
    const bool known = file.is_file_open() ? platform::fs_status(file.handle, &status)
                                           : platform::fs_status(current_name, &status);
    if (known) {
      header->modified_low = static_cast<uint32_t>(status.modified);
      header->modified_high = static_cast<uint32_t>(status.modified >> 32);
      // Only the low 32 bits of the size are kept, and source_unchanged cuts the current size the
      // same way: 4294967306 bytes are stored and compared as 10.
      header->source_size = static_cast<uint32_t>(status.size);
    }
  }
  header->file_type = file_type;
  header->owner_code = owner_code;
  header->state = state;
  std::memcpy(header->recovery_owner, recovery_owner, sizeof recovery_owner);
  header->recovery_owner[255] = 0;
  // Cutting the file to nothing before writing the header drops the old entries, which would
  // otherwise be replayed onto a state that already contains them.
  if (const int r = journal_file.set_end_of_file(uint64_t{0}); r < 0) return r;
  if (const int r = journal_file.write(header.get(), HEADER_SIZE, 0); r < 0) return r;
  return 0;
}

int mapped_data::frj_add_entry(uint32_t position, int32_t size, int start_column, int start_line, int end_column,
                               int end_line) {
  // The entry keeps both columns before both lines, unlike this method's parameters. All four are
  // integers, so a swapped pair would compile without complaint.
  journal_entry_s entry{32, start_column, end_column, start_line, end_line, position, size};
  uint64_t end = 0;
  if (const int r = journal_file.set_position_end(&end); r < 0) return r;
  return journal_file.write(&entry, 32, end);
}

// Appends an entry that is zero but for its size. It passes the checks of recover_file, which
// replays it as an empty text over the region from 0,0 to 0,0.
int mapped_data::map_add_entry_recovery_journal() {
  if (!journal_file.is_file_open()) return 0;
  journal_entry_s entry{};
  entry.size = 32;
  uint64_t end = 0;
  if (const int r = journal_file.set_position_end(&end); r < 0) return r;
  return journal_file.write(&entry, 32, end);
}

// ---------------------------------------------------------------------------
// Recovery.

namespace {

// Reads the header of a journal; 0, ERROR_EOD for a short file, or the
// read error ORed with ERROR_FILE_IO.
int read_header(const char* journal, md_frj_header_s* header, bool show_errors) {
  file_object in;
  int result = 0;
  if (in.open(journal, 0x30, &result, "mapped_data.frj") != 0) return result < 0 ? result : ERROR_FILE | result;
  int done = 0;
  const int r = in.read(header, HEADER_SIZE, &done, 0);
  in.close();
  // An end of file is not reported as a read error here; the count of bytes read below decides
  // whether the header is whole.
  if (r < 0 && r != ERROR_EOD) {
    if (show_errors) md_detail::show_message(false, 7021, journal);
    return r | ERROR_FILE_IO;
  }
  if (done < HEADER_SIZE) return ERROR_EOD;
  // The strings come from disk and may lack a terminator, so each is ended by force before strcmp
  // or a "%s" reads it.
  header->signature[255] = 0;
  header->side_file_name[4095] = 0;
  header->current_name[4095] = 0;
  header->recovery_owner[255] = 0;
  return 0;
}

// The expected text includes the running program's title, so a journal written under another title
// or format mark does not match.
bool signature_matches(const md_frj_header_s& header) {
  char expected[256];
  mapped_data::frj_get_signature(expected);
  return std::strcmp(header.signature, expected) == 0;
}

// 0 when the recorded source still has its size and time, else the code.
int source_unchanged(const md_frj_header_s& header) {
  platform::file_status status;
  if (!platform::fs_status(header.current_name, &status)) return ERROR_SYNTAX | 2;
  if (static_cast<uint32_t>(status.size) != header.source_size) return ERROR_SYNTAX | 2;
  if (static_cast<uint32_t>(status.modified) != header.modified_low ||
      static_cast<uint32_t>(status.modified >> 32) != header.modified_high)
    return ERROR_SYNTAX | 3;
  return 0;
}

// Tests only that the file can be opened; whether each text lies inside it is checked entry by
// entry during replay.
bool side_file_opens(const char* name) {
  file_object side;
  int result = 0;
  if (side.open(name, 0x30, &result, "mapped_data.frj") != 0) return false;
  side.close();
  return true;
}

}  // namespace

// Answers 1 or 0 rather than an error code. The header is filled in along the way, and
// recover_get_list relies on it after a 1; after a 0 its content must not be used.
int mapped_data::recover_is_ok(const char* journal, md_frj_header_s* header) {
  if (journal == nullptr || header == nullptr) return 0;
  if (read_header(journal, header, true) < 0) return 0;
  if (!signature_matches(*header)) return 0;
  if (std::strcmp(header->recovery_owner, "NOTRECOVERABLE") == 0) return 0;
  if (!side_file_opens(header->side_file_name)) return 0;
  if (header->has_source && source_unchanged(*header) < 0) return 0;
  return 1;
}

// Appends to the list without clearing it and returns how many records this call added, 0 when no
// file matches.
int mapped_data::recover_get_list(std::vector<md_recovery_record_s>* list) {
  const dll_control_s* app = support::app();
  if (app->tmp_path[0] == 0) {
    mb::internal("mapped_data::recover_get_list", 1, -1);
    return ERROR_CONDITION;
  }
  if (app->tmp_base[0] == 0) {
    mb::internal("mapped_data::recover_get_list", 2, -1);
    return ERROR_CONDITION;
  }
  std::string folder(app->tmp_path, strnlen(app->tmp_path, sizeof app->tmp_path));
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  // Temporary files end in ".tmp" in any case (the file layer writes
  // ".TMP"), so the extension is compared here without regard to case.
  const std::string pattern = folder + std::string(app->tmp_base, strnlen(app->tmp_base, sizeof app->tmp_base)) + "*";
  WIN32_FIND_DATAA found{};
  HANDLE search = file::find_first_file(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int count = 0;
  auto header = std::make_unique<md_frj_header_s>();
  do {
    const std::string journal = folder + found.cFileName;
    const size_t length = std::strlen(found.cFileName);
    // The length test comes first, since a name under four characters would put the compared
    // pointer before the start of the name.
    if (length < 4 || xString::detail::compare_no_case(found.cFileName + length - 4, ".tmp") != 0) continue;
    if (!recover_is_ok(journal.c_str(), header.get())) continue;
    md_recovery_record_s record{};
    std::snprintf(record.document_name, sizeof record.document_name, "%s", header->current_name);
    std::snprintf(record.journal_name, sizeof record.journal_name, "%s", journal.c_str());
    std::snprintf(record.side_file_name, sizeof record.side_file_name, "%s", header->side_file_name);
    const uint64_t size = (uint64_t{found.nFileSizeHigh} << 32) | found.nFileSizeLow;
    // Counts whole entries only: a file of 8844 bytes has 100 after the header, and 100 / 32 gives
    // 3, leaving out the torn tail.
    record.entry_count = static_cast<uint32_t>((size - HEADER_SIZE) / 32);
    record.file_type = header->file_type;
    record.owner_code = header->owner_code;
    record.source_modified_time = uint64_t{header->modified_low} | (uint64_t{header->modified_high} << 32);
    try {
      list->push_back(record);
    } catch (const std::bad_alloc&) {
      // The search handle must be closed on this early way out too. Records added before the
      // failure stay in the list.
      file::find_close(search);
      return ERROR_MEMORY;
    }
    ++count;
  } while (file::find_next_file(search, &found));
  file::find_close(search);
  return count;
}

// Does the first checks of recover_is_ok but keeps the error code, so a caller can tell an
// unreadable journal from one with a foreign signature.
int mapped_data::recover_file_start(const char* journal, md_frj_header_s* header) {
  if (const int r = read_header(journal, header, true); r < 0) return r;
  return signature_matches(*header) ? 0 : (ERROR_SYNTAX | 1);
}

int mapped_data::recover_file_finish(md_frj_header_s* header, xStringPool* pool) {
  if (header->has_source) {
    // Checked again even if the journal was listed before, as the source may have changed since,
    // and the recorded regions fit only the text they were made against.
    if (const int r = source_unchanged(*header); r < 0) return r;
    md_map_control request;
    std::snprintf(request->file_name, sizeof request->file_name, "%s", header->current_name);
    request->handle = INVALID_HANDLE_VALUE;
    request->map_flags = header->state & 0x0FFFF000ull;
    request->file_type = header->file_type;
    request->owner_code = header->owner_code;
    request->max_line_length = static_cast<int32_t>(header->max_line_length);
    const int r = map_file(request.get());
    // A code with both top bits set is returned as it is; for any other negative code the more
    // detailed place to look is the request's own result.
    if (r < 0) return (static_cast<uint32_t>(r) & 0xC0000000u) == 0xC0000000u ? r : request->result;
    return 0;
  }
  const int r = map_new(header->state & (MD_STATE_MODE_MASK | 0x0FFFF000ull), static_cast<int>(header->file_type),
                        static_cast<int>(header->owner_code));
  if (r < 0) return r;
  if (pool != nullptr && pool->get_string_pointer(0) != nullptr) {
    // One line per line of the pool's text.
    const std::string text = pool->get_string_pointer(0);
    // Splits at "\r\n", "\r" or "\n". The text "a\r\nb\n" gives "a", "b" and a last empty line,
    // since the piece after the final break is inserted too; an empty text gives one empty line.
    size_t from = 0;
    int line = 0;
    for (;;) {
      const size_t end = text.find_first_of("\r\n", from);
      const std::string piece = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
      if (const int w = insert_line(line++, piece.c_str()); w < 0) return w;
      if (end == std::string::npos) break;
      from = end + 1;
      if (text[end] == '\r' && from < text.size() && text[from] == '\n') ++from;
    }
  } else if (const int w = insert_line(0, ""); w < 0) {
    return w;
  }
  return 0;
}

int mapped_data::recover_file(const char* journal, xStringPool* pool) {
  auto header = std::make_unique<md_frj_header_s>();
  if (const int r = read_header(journal, header.get(), false); r < 0) return r;
  if (!signature_matches(*header)) return ERROR_SYNTAX | 1;
  file_object side;
  int result = 0;
  // The side file is opened before the document is built, so a missing one ends the recovery with
  // the document untouched. It stays open for the whole replay.
  if (side.open(header->side_file_name, 0x30, &result, "mapped_data.frj") != 0) return result < 0 ? result : ERROR_FILE;
  if (const int r = recover_file_finish(header.get(), pool); r < 0) return r;
  file_object in;
  if (in.open(journal, 0x30, &result, "mapped_data.frj") != 0) return result < 0 ? result : ERROR_FILE;
  uint64_t size = 0, side_size = 0;
  in.get_size(&size);
  side.get_size(&side_size);
  std::vector<char> text;
  int code = 0;
  // Entry n starts at 8744 + 32 * n, so the third is at 8808. An entry cut short at the end of the
  // file is left out without an error.
  for (uint64_t at = HEADER_SIZE; at + 32 <= size; at += 32) {
    journal_entry_s entry{};
    int done = 0;
    const int r = in.read(&entry, 32, &done, at);
    if (r < 0 && r != ERROR_EOD) {
      code = r | ERROR_FILE_IO;
      break;
    }
    if (done < 32) break;
    if (entry.size != 32) {
      code = ERROR_SYNTAX | 4;
      break;
    }
    // A text that cannot lie in the side file is refused before any room
    // is made for it.
    if (entry.text_size < 0) {
      code = ERROR_SYNTAX | 4;
      break;
    }
    // The sum is made in 64 bits: position 0xFFFFFFF0 with size 0x20 would wrap to 0x10 in 32 bits
    // and pass the test.
    if (uint64_t{entry.position} + uint64_t(entry.text_size) > side_size) {
      code = ERROR_SYNTAX | 5;
      break;
    }
    try {
      // The two extra bytes stay zero and end the text, which is handed on as a bare pointer, even
      // when text_size is 0.
      text.assign(static_cast<size_t>(entry.text_size) + 2, '\0');
    } catch (const std::bad_alloc&) {
      code = ERROR_MEMORY;
      break;
    }
    if (entry.text_size > 0) {
      done = 0;
      const int t = side.read(text.data(), entry.text_size, &done, entry.position);
      if ((t < 0 && t != ERROR_EOD) || done < entry.text_size) {
        code = t < 0 && t != ERROR_EOD ? (t | ERROR_FILE_IO) : ERROR_SYNTAX | 5;
        break;
      }
    }
    md_segment_s segment{};
    // The region takes the start pair and then the end pair, so the entry's fields are put in
    // another order here.
    segment.region = {entry.start_column, entry.start_line, entry.end_column, entry.end_line};
    segment.text = text.data();
    state |= MD_MAP_SILENT;
    const int w = write_segment(&segment);
    // The silent bit set for the write is then taken from the journal's header, not from its value
    // before the write, so the document ends up with the recorded setting.
    state = (state & ~MD_MAP_SILENT) | (header->state & MD_MAP_SILENT);
    if (w < 0) {
      code = w;
      break;
    }
  }
  // Reached after a failed entry as well: the entries before it stay applied, and the code tells
  // that the replay is incomplete.
  in.close();
  side.close();
  return code;
}
