/*
 * Manages the control file, whose header holds the password, key and data versions, and the data
 * file beside it that a derived library fills. An editor's open keeps both files held against
 * other editors until close; a reader's open closes them again and works from memory with is_open
 * 0. Closing goes through close_library, which writes the header first, then the data, and puts
 * the header back if the data is not saved. The flags modified, header_dirty and created carry the
 * state between these steps. The csv_rows part splits CSV text into rows and fields for the
 * imports.
 */
#include "Modules/EDGAR/shell/libraries/library.h"

#include <algorithm>
#include <cstring>

#include "FrameWork/Database/tables/data_table.h"
#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/files/file_directory.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/shell/libraries/library_backups.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Platform/file_handle.h"
#include "Platform/file_save.h"
#include "Platform/file_system.h"
#include "Platform/random.h"
#include "Platform/win_error.h"

// One copy serves the library objects of the whole process; a first byte of 0 means that no
// password is remembered.
char library::sRememberPass[library_control::PASSWORD_SIZE] = {};

namespace {

constexpr const char* LIB_CONTROL_NAME = "libctrl.bin";
// System error numbers; open compares them with the low 16 bits of the last error.
constexpr uint32_t LIB_SHARING_VIOLATION = 32;
constexpr uint32_t LIB_FILE_NOT_FOUND = 2;
constexpr uint32_t LIB_PATH_NOT_FOUND = 3;
constexpr uint32_t LIB_HANDLE_EOF = 38;
constexpr uint32_t LIB_INVALID_DATA = 13;

platform::file_open_request lib_reader_request() {
  platform::file_open_request request;
  request.read = true;
  // Sharing for writing is needed even though a reader never writes: an editor may already hold
  // the file open for writing, and the open would fail without it.
  request.share_read = request.share_write = true;
  return request;
}

// The editor: reading and writing, others may only read.
platform::file_open_request lib_editor_request() {
  platform::file_open_request request;
  request.read = request.write = true;
  request.share_read = true;
  request.share_write = false;
  return request;
}

// Adds a slash only where the folder lacks one: "/a" and "/a/" both give "/a/libctrl.bin". An
// empty folder gives "/libctrl.bin".
std::string lib_join_folder(const std::string& folder, const char* name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

HINSTANCE lib_strings() { return edgar_strings::instance(); }

// Saves `bytes` over `path` through a new file that holds the editor's
// share bytes before it takes the name; the old handle is closed and the
// new one, still open, replaces it.
bool lib_save_held_file(const std::string& path, const std::string& bytes, HANDLE* held, uint32_t* error) {
  // On failure the old handle stays open and in *held, so the caller decides whether to close it.
  // On success any handle value copied earlier is stale.
  platform::file_save save;
  if (!save.begin(path.c_str()) || !save.write(bytes.data(), bytes.size())) {
    *error = win_error::get_last();
    return false;
  }
  // A save in place has no separate new file on which the share could be taken.
  if (!save.in_place() && !save.hold_share(lib_editor_request())) {
    *error = win_error::get_last();
    return false;
  }
  HANDLE saved = save.commit_keeping_open();
  if (saved == INVALID_HANDLE_VALUE) {
    *error = win_error::get_last();
    return false;
  }
  // Closed only once the new handle exists, so the library is held without a gap. There is no old
  // handle when the file was not open before.
  if (*held != INVALID_HANDLE_VALUE) platform::file_close(*held);
  *held = saved;
  return true;
}

}  // namespace

namespace library_messages {

std::string error_text(uint32_t error) {
  // The zeroed buffer gives an empty text if the translation writes nothing.
  char text[1024] = {};
  support::translate_windows_error(static_cast<int>(error), text, 1);
  return text;
}

}  // namespace library_messages

// The zeroed header stands for no password until an open or create fills it.
library::library() {
  std::memset(header.bytes, 0, sizeof header.bytes);
  read_only = 1;
}

library::~library() {
  // Only this class's close runs here, which writes the header but no entries; a derived class
  // must save its data in its own destructor.
  library::close();
  close_data_file();
  // Wiped after the close, which may still have to write the header with its key and password.
  library_control::wipe(header.bytes, sizeof header.bytes);
  library_control::wipe(entered_password, sizeof entered_password);
}

// Returns the folder from the preferences, or works out a default below the application data and
// stores it there, so that later calls find it.
std::string library::folder() {
  qvxedgar_pref_s& prefs = edgar_prefs::preferences();
  {
    // The lock is held for the read alone and taken again to store the default, so it is not kept
    // while the system path is looked up.
    auto_mutex hold(&edgar_prefs::preferences_lock());
    if (prefs.library_path[0] != 0) return prefs.library_path;
  }
  char base[4096] = {};
  file::get_application_data_path(base, 0);
  std::string path = lib_join_folder(base, "Library");
  auto_mutex hold(&edgar_prefs::preferences_lock());
  // Copies at most one character less than the buffer holds, leaving its last byte as it was.
  std::strncpy(prefs.library_path, path.c_str(), sizeof prefs.library_path - 1);
  return path;
}

void library::forget_remembered_password() { library_control::wipe(sRememberPass, sizeof sRememberPass); }

// The result is the same whether or not a box was shown.
int library::fail_open(int message, const char* arg, uint32_t error) {
  if (box_allowed()) mb::ok(lib_strings(), message, arg, library_messages::error_text(error).c_str());
  return ERROR_FILE_EXTERNAL;
}

// On success the control file stays open and the header is decoded. Every failure path closes the
// file and clears is_open, so callers can return the code without a close of their own.
int library::read_header(bool editing, int* version) {
  unsigned char stored[library_control::OLDEST_HEADER_SIZE] = {};
  const int64_t got = platform::file_read_at(control_file, stored, sizeof stored, 0);
  auto refuse = [&](uint32_t error, const char* text) {
    if (box_allowed()) {
      if (text != nullptr)
        mb::ok(lib_strings(), 6098, LIB_CONTROL_NAME, text);
      else
        mb::ok(lib_strings(), 6098, LIB_CONTROL_NAME, library_messages::error_text(error).c_str());
    }
    platform::file_close(control_file);
    control_file = INVALID_HANDLE_VALUE;
    is_open = 0;
    library_control::wipe(stored, sizeof stored);
    return ERROR_FILE_EXTERNAL;
  };
  if (got < 0) return refuse(win_error::get_last(), nullptr);
  if (got < 2) return refuse(LIB_HANDLE_EOF, nullptr);
  *version = stored[library_control::AT_VERSION];
  // Tested before the size and the decoding, since the layout of a newer header is not known here.
  if (*version > library_control::CURRENT_VERSION)
    return refuse(0, "Library was created by a newer version of the software.");
  // How many bytes are needed depends on the version; fewer than that means the file was cut
  // short.
  if (got < library_control::stored_size(*version)) return refuse(LIB_HANDLE_EOF, nullptr);
  // Only an editor is asked about conversion, because only an editor would write the file. A
  // reader uses the old header as it is. Where no box may be shown, auto_convert takes the place
  // of the answer.
  if (*version >= 1 && *version < library_control::CURRENT_VERSION && editing) {
    bool go_on = false;
    if (box_allowed())
      go_on = mb::query_yes_no(lib_strings(), 6102) == mb::IDYES;
    else
      go_on = auto_convert == 1;
    if (!go_on) {
      platform::file_close(control_file);
      control_file = INVALID_HANDLE_VALUE;
      is_open = 0;
      return ERROR_CANCEL;
    }
    // The conversion itself happens at the next write_header, which stores the current version.
    header_dirty = 1;
  }
  const int code = library_control::decode(stored, static_cast<size_t>(got), &header);
  // The raw bytes are no longer needed once the header is decoded, so the stack copy does not
  // outlive this step.
  library_control::wipe(stored, sizeof stored);
  if (code < 0) return refuse(LIB_INVALID_DATA, nullptr);
  return 0;
}

// Returns 0 when the library is ready. An editor then still holds the control file and is_open is
// 1; a reader has only the header in memory. The password for an editor must be in
// entered_password before the call, which wipes it once it has been used.
int library::open(int access, int silent_arg) {
  if (silent_arg == 0) silent_arg = silent;
  // A library already open is left as it is: neither the access nor the password is looked at.
  if (is_open) return 0;
  const int saved_silent = silent;
  silent = silent_arg;
  // Puts the object's own silent flag back on whichever return is taken.
  struct restore_silent {
    int* flag;
    int value;
    ~restore_silent() { *flag = value; }
  } restore{&silent, saved_silent};

  std::memset(header.bytes, 0, sizeof header.bytes);
  header_dirty = modified = locked = 0;
  read_only = access == 0 ? 1 : 0;
  const bool editing = access != 0;

  const std::string where = folder();
  file::create_directory_path(where.c_str());
  control_path = lib_join_folder(where, LIB_CONTROL_NAME);

  control_file = platform::file_open_shared(control_path.c_str(), editing ? lib_editor_request() : lib_reader_request());
  if (control_file == INVALID_HANDLE_VALUE) {
    const uint32_t error = win_error::get_last() & 0xFFFF;
    // A sharing violation for an editor means that the file is held elsewhere; locked records this
    // for the caller.
    if (error == LIB_SHARING_VIOLATION && editing) {
      if (box_allowed()) mb::ok(lib_strings(), 6099);
      locked = 1;
      close();
      return ERROR_FILE_EXTERNAL;
    }
    if (error == LIB_FILE_NOT_FOUND || error == LIB_PATH_NOT_FOUND) {
      // A reader never makes a library; only an editor goes on to create one.
      if (!editing) {
        if (box_allowed()) mb::ok(lib_strings(), 6101, where.c_str());
        return ERROR_FILE_EXTERNAL;
      }
      bool make = false;
      if (box_allowed())
        make = mb::query_yes_no(lib_strings(), 6097, where.c_str()) == mb::IDYES;
      else
        make = saved_silent != 0;
      if (!make) {
        close();
        return ERROR_CANCEL;
      }
      // The password entered for the open becomes that of the new library.
      header.set_password(entered_password);
      library_control::wipe(entered_password, sizeof entered_password);
      std::string path = control_path;
      // The call is virtual, so a derived library makes its data file too. It gets a copy of the
      // path because create takes a writable pointer and assigns control_path from it.
      return create(path.data());
    }
    if (box_allowed()) mb::ok(lib_strings(), 6095, library_messages::error_text(error).c_str());
    close();
    return ERROR_FILE_EXTERNAL;
  }
  is_open = 1;
  int version = 0;
  if (const int code = read_header(editing, &version); code < 0) return code;

  if (editing) {
    // Only editing asks for the password; a reader gets this far without one.
    const bool same = library_control::same_password(entered_password, header.password());
    library_control::wipe(entered_password, sizeof entered_password);
    if (!same) {
      // A header marked for conversion must not be written by the close below when the password
      // was wrong.
      header_dirty = 0;
      if (box_allowed()) mb::ok(lib_strings(), 6100);
      close();
      // This code is the one that lets open_for_editing ask for the password again.
      return ERROR_SOFT;
    }
  } else {
    // The control file is released at once so that a reader does not keep it from an editor. The
    // header stays in memory, as its key is still needed to decode the data.
    platform::file_close(control_file);
    control_file = INVALID_HANDLE_VALUE;
    is_open = 0;
    header_dirty = 0;
  }
  return 0;
}

// Builds the header around the password the caller has already set, with a new random key, then
// stores it. It leaves the library open for editing.
int library::create(char* path) {
  unsigned char key[16];
  platform::random_bytes(key, sizeof key);
  header.set_key(key);
  library_control::wipe(key, sizeof key);
  header.bytes[library_control::AT_SIZE] = library_control::HEADER_SIZE;
  header.bytes[library_control::AT_VERSION] = library_control::CURRENT_VERSION;
  // A new library has no older data, so the data versions from AT_CIK_VERSION to AT_RO_VERSION all
  // start at the current one.
  for (int i = library_control::AT_CIK_VERSION; i <= library_control::AT_RO_VERSION; ++i)
    header.bytes[i] = library_control::CURRENT_VERSION;
  control_path = path;

  // The file is first created and held, then the header is saved over it by lib_save_held_file,
  // which swaps the handle.
  platform::file_open_request request = lib_editor_request();
  request.create = true;
  control_file = platform::file_open_shared(path, request);
  if (control_file == INVALID_HANDLE_VALUE) {
    const uint32_t error = win_error::get_last();
    if (box_allowed()) mb::ok(lib_strings(), 6095, library_messages::error_text(error).c_str());
    close();
    return ERROR_FILE_EXTERNAL;
  }
  std::string stored;
  uint32_t error = 0;
  // If the encoding fails, error is still 0, as only the save sets it.
  if (library_control::encode(header, &stored) < 0 || !lib_save_held_file(control_path, stored, &control_file, &error)) {
    if (box_allowed()) mb::ok(lib_strings(), 6096, LIB_CONTROL_NAME, library_messages::error_text(error).c_str());
    platform::file_close(control_file);
    control_file = INVALID_HANDLE_VALUE;
    modified = read_only = header_dirty = is_open = 0;
    return ERROR_FILE_EXTERNAL;
  }
  is_open = 1;
  header_dirty = 1;
  // Tells the derived open that the data file has been created and opened already.
  created = 1;
  return 0;
}

// Writes nothing for a closed library or an unchanged header, so it can be called on every close.
int library::write_header() {
  if (!is_open) return 0;
  // Changed data is stored in the current form, so an older header has to be brought up to date
  // with it.
  if (modified && header.version() != library_control::CURRENT_VERSION) header_dirty = 1;
  if (!header_dirty) return 0;
  std::string stored;
  uint32_t error = 0;
  if (library_control::encode(header, &stored) < 0 || !lib_save_held_file(control_path, stored, &control_file, &error)) {
    if (box_allowed()) mb::ok(lib_strings(), 6096, LIB_CONTROL_NAME, library_messages::error_text(error).c_str());
    platform::file_close(control_file);
    control_file = INVALID_HANDLE_VALUE;
    close_data_file();
    // After a failed write the object is fully closed, with nothing marked as changed, so a later
    // close does not try again.
    modified = read_only = header_dirty = is_open = 0;
    return ERROR_FATAL;
  }
  // The version in memory moves up only after the save has succeeded, so it matches the file.
  header.bytes[library_control::AT_VERSION] = library_control::CURRENT_VERSION;
  header_dirty = 0;
  return 0;
}

// Returns 1 when it released the library and 0 when there was nothing to release.
int library::release_control() {
  if (!is_open) return 0;
  if (control_file != INVALID_HANDLE_VALUE) platform::file_close(control_file);
  control_file = INVALID_HANDLE_VALUE;
  is_open = 0;
  header_dirty = 0;
  return 1;
}

// Saves the header only; data files are the business of close_library. A failed write_header has
// already closed the files, so its code is returned directly.
int library::close() {
  if (!is_open) return 0;
  if (const int code = write_header(); code < 0) return code;
  return release_control();
}

// Returns 0 when the dialog may close and ERROR_CANCEL when it must stay. After Yes the posted OK
// does the saving and closing, which is why this call still returns ERROR_CANCEL.
int library::check_close(dialog_page* page) {
  if (!is_open || (!modified && !header_dirty)) return 0;
  const int answer = mb::query_yes_no_cancel(lib_strings(), 6103);
  if (answer == mb::IDNO) return 0;
  if (answer == mb::IDYES && page != nullptr) page->post_ok();
  return ERROR_CANCEL;
}

// Returns 1 or 0, or a negative code when the header cannot be read. For a closed library it opens
// the control file, reads the header and lets go of both again.
int library::has_password() {
  if (is_open) return header.password()[0] != 0 ? 1 : 0;
  const int saved_silent = silent;
  // Boxes are turned on for this call; the struct below puts the old value back on return.
  silent = 0;
  struct restore_silent {
    int* flag;
    int value;
    ~restore_silent() { *flag = value; }
  } restore{&silent, saved_silent};
  control_path = lib_join_folder(folder(), LIB_CONTROL_NAME);
  platform::file_open_request request;
  request.read = true;
  request.share_read = true;
  request.share_write = true;  // a reader of the header never stands in an editor's way
  control_file = platform::file_open_shared(control_path.c_str(), request);
  if (control_file == INVALID_HANDLE_VALUE) {
    const uint32_t error = win_error::get_last() & 0xFFFF;
    // A library that does not exist yet has no password; the open that follows deals with creating
    // it.
    if (error == LIB_FILE_NOT_FOUND || error == LIB_PATH_NOT_FOUND) return 0;
    if (error == LIB_SHARING_VIOLATION) locked = 1;
    mb::ok(lib_strings(), 6095, library_messages::error_text(error).c_str());
    close();
    return ERROR_FILE_EXTERNAL;
  }
  is_open = 1;
  int version = 0;
  const int saved_convert = auto_convert;
  if (const int code = read_header(false, &version); code < 0) return code;
  auto_convert = saved_convert;
  const int answer = header.password()[0] != 0 ? 1 : 0;
  platform::file_close(control_file);
  control_file = INVALID_HANDLE_VALUE;
  is_open = header_dirty = 0;
  // Only the yes or no is needed, so the key and password do not stay in memory.
  library_control::wipe(header.bytes, sizeof header.bytes);
  return answer;
}

// Null text counts as empty. The text is lent to the pool without a copy, and the length passed as
// its capacity includes the NUL.
int library::csv_table(const char* text, data_table* table) const {
  xStringPool pool;
  const int length = text != nullptr ? static_cast<int>(std::strlen(text)) : 0;
  int code = pool.set_pool_pointer(const_cast<char*>(text != nullptr ? text : ""), length, length + 1);
  if (code >= 0) code = table->create_table_from_csv(&pool, nullptr, nullptr);
  // The pool only borrowed the text.
  pool.set_pool_pointer(nullptr, 0, 0);
  if (code < 0 && box_allowed()) mb::ok(edgar_strings::instance(), 6110);
  return code;
}

int library::csv_rows_of(const char* text, csv_rows* rows) const {
  const int code = rows->read(text);
  if (code < 0 && box_allowed()) mb::ok(edgar_strings::instance(), 6110);
  return code;
}

// ---- CSV records ----

namespace {

// A text the CSV records are read from, with the records joined over line
// ends kept after it, stays below 1 GB.
constexpr size_t CSV_ROWS_TEXT_LIMIT = size_t{1} << 30;

struct lib_csv_line_s {
  size_t start;  // into the rows' text, where the line ends in a NUL
  size_t length;
};

// What the reader's supplement joins a record's next line from.
struct lib_csv_join_s {
  std::string* text;
  const std::vector<lib_csv_line_s>* lines;
  size_t first;  // the record's first line
  size_t next;   // the first line not yet read
  std::string record;  // the joined record, once a line was joined
};

// Called by the reader when a record ends inside a quoted field: the next
// line joins the record.
int lib_csv_join_line(csvString* reader, int end) {
  auto* join = static_cast<lib_csv_join_s*>(reader->supplement_document);
  if (join->next >= join->lines->size()) return ERROR_EOD;
  const std::vector<lib_csv_line_s>& lines = *join->lines;
  // True only for the first join of a record: its first line is copied then, because up to that
  // point it was read in place in the text.
  if (join->next == join->first + 1)
    join->record.assign(join->text->data() + lines[join->first].start, lines[join->first].length);
  const lib_csv_line_s& line = lines[join->next++];
  join->record.push_back('\n');
  join->record.append(join->text->data() + line.start, line.length);
  ++reader->supplement_lines_added;
  reader->record = join->record.data();
  // The joined record begins with the same characters as before, so the reader's position stays
  // valid in the new buffer.
  return end;
}

// An empty text counts as blank too.
bool lib_csv_blank(const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    const char c = text[i];
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\f' && c != '\b') return false;
  }
  return true;
}

}  // namespace

// Fields of all rows lie in one flat list, and row_starts marks where each row begins, with one
// closing entry: rows of 3 and 2 fields give 0, 3, 5. Returns 0, or ERROR_OVERFLOW for a text,
// line or row beyond its limit.
int csv_rows::read(const char* source) {
  fields.clear();
  row_starts.assign(1, 0);
  widest = 0;
  // The text once, each line ended by a NUL in place of its line end
  // (CR LF, LF or CR), so that a record is read where it lies.
  text.assign(source != nullptr ? source : "");
  std::vector<lib_csv_line_s> lines;
  const size_t size = text.size();
  // The limit also keeps positions in the text within the 32 bits that a field stores.
  if (size >= CSV_ROWS_TEXT_LIMIT) {
    text.clear();
    return ERROR_OVERFLOW;
  }
  text.push_back('\0');  // the last line's end; joined records follow it
  {
    size_t ends = 1;
    // Counts LF only, as a size to reserve; a text with lone CRs just lets the list grow.
    for (const char* at = text.data(); (at = static_cast<const char*>(std::memchr(at, '\n', size - (at - text.data())))); ++at)
      ++ends;
    lines.reserve(ends);
  }
  for (size_t p = 0; p < size;) {
    // (the text holds no NUL before its end: it came as a C string)
    const size_t stop = p + std::strcspn(text.data() + p, "\r\n");
    if (stop - p > static_cast<size_t>(MD_MAX_LINE_LENGTH)) return ERROR_OVERFLOW;
    lines.push_back({p, stop - p});
    // The last line has no line end and is closed by the NUL added above. A text that does end in
    // a line end leaves the loop by its condition and gives no extra empty line.
    if (stop == size) break;
    // CR LF counts as one line end, so it does not leave an empty line between two records.
    const size_t after = stop + ((text[stop] == '\r' && stop + 1 < size && text[stop + 1] == '\n') ? 2 : 1);
    text[stop] = 0;
    p = after;
  }
  lib_csv_join_s join{&text, &lines, 0, 0, {}};
  for (size_t number = 0; number < lines.size();) {
    const lib_csv_line_s line = lines[number];
    join.first = number;
    join.next = number + 1;
    // Blank lines make no row. Inside a quoted field they are kept, since the join takes them
    // before this test sees them.
    if (line.length > 0 && !lib_csv_blank(text.data() + line.start, line.length)) {
      csvString reader;
      reader.set_record(text.data() + line.start);
      reader.supplement = &lib_csv_join_line;
      reader.supplement_document = &join;
      const size_t first = fields.size();
      for (int column = 0;; ++column) {
        // Called without a buffer, it only steps to the next field; the place and the flags are
        // fetched separately below.
        if (reader.get_field(nullptr, 0) < 0) break;
        // Allows 65536 fields in a record; one more fails the read.
        if (column > 0xFFFF) return ERROR_OVERFLOW;
        int start = 0, stop = 0;
        uint32_t flags = 0;
        reader.get_field_pos(&start, &stop);
        reader.get_field_flags(&flags);
        field_s field{};
        field.start = static_cast<uint32_t>(std::max(start, 0));
        field.length = static_cast<uint32_t>(std::max(stop - start, 0));
        field.quoted = (flags & CSV_FIELD_QUOTED) != 0 ? 1 : 0;
        fields.push_back(field);
      }
      const bool joined = join.next > number + 1;
      // The fields' places in the text: the line's own, or the joined
      // record's, kept after the text.
      const size_t base = joined ? text.size() : line.start;
      for (size_t i = first; i < fields.size(); ++i) {
        field_s& f = fields[i];
        // Must come before the base is added, because start is still a position in the joined
        // record here. Only a field that itself spans lines is marked.
        if (joined) f.joined = std::memchr(join.record.data() + f.start, '\n', f.length) != nullptr ? 1 : 0;
        f.start += static_cast<uint32_t>(base);
      }
      if (joined) {
        // The joined records stay within the limit too.
        if (text.size() + join.record.size() >= CSV_ROWS_TEXT_LIMIT) return ERROR_OVERFLOW;
        text += join.record;
      }
      // A line that gave no field adds no row.
      if (fields.size() > first) {
        widest = std::max(widest, static_cast<int>(fields.size() - first));
        // After the first record, room for as many fields on every line.
        if (row_starts.size() == 1) {
          // (no more than the text's characters and lines could hold)
          fields.reserve(std::min(lines.size() * fields.size(), size + lines.size()));
          row_starts.reserve(lines.size() + 1);
        }
        row_starts.push_back(static_cast<uint32_t>(fields.size()));
      }
    }
    // Steps over the lines that were joined to this record; without a join this is simply the next
    // line.
    number = join.next;
  }
  return 0;
}

// Gives an empty text for a place outside the table, so short rows need no padding.
void csv_rows::cell(int row, int column, std::string* out) const {
  out->clear();
  if (row < 0 || row >= rows() || column < 0) return;
  const size_t at = row_starts[static_cast<size_t>(row)] + static_cast<size_t>(column);
  // The start of the next row is the end of this one: with starts 0, 3, 5 the place of row 1,
  // column 2 is 5, which is past its end.
  if (at >= row_starts[static_cast<size_t>(row) + 1]) return;
  const field_s& f = fields[at];
  if (f.length == 0) return;
  // The limit applies to the stored characters, before doubled quotes are reduced, so the result
  // may be shorter still.
  out->assign(text, f.start, std::min<size_t>(f.length, DT_CELL_TEXT_LIMIT));
  // Line ends inside a cell are handed out as CR, whatever form they had in the source.
  if (f.joined) std::replace(out->begin(), out->end(), '\n', '\r');
  if (f.quoted && out->find('"') != std::string::npos) {
    std::string single;
    single.reserve(out->size());
    for (size_t i = 0; i < out->size(); ++i) {
      single += (*out)[i];
      // Skips the second quote of a pair: ""hi"" becomes "hi", and a lone quote stays.
      if ((*out)[i] == '"' && i + 1 < out->size() && (*out)[i + 1] == '"') ++i;
    }
    out->swap(single);
  }
}

// Tells whether the data file changed since it was last opened or closed here, by comparing
// modification times. An open library counts as unchanged, and a file that cannot be found as
// changed.
int library::is_dirty(const char* name) {
  if (is_open) return 0;
  platform::file_status status;
  if (!platform::fs_status(lib_join_folder(folder(), name).c_str(), &status)) return 1;
  return status.modified != data_time ? 1 : 0;
}

// Tries passwords until the library opens, the user gives up or an error comes that no password
// can mend. A library without a password is opened at once, with no prompt.
int library::open_for_editing(password_prompt prompt) {
  const int has = has_password();
  if (has < 0) return has;
  if (has == 0) {
    library_control::wipe(entered_password, sizeof entered_password);
    const int code = open(1, 0);
    if (code < 0) close();
    return code;
  }
  int remember = 0;
  for (;;) {
    // The remembered password goes first. If it is wrong it is forgotten at the end of the round,
    // so the next round prompts.
    if (sRememberPass[0] != 0) {
      std::memcpy(entered_password, sRememberPass, sizeof entered_password);
    } else {
      if (prompt == nullptr) return ERROR_CANCEL;
      char typed[library_control::PASSWORD_SIZE] = {};
      const int code = prompt(typed, &remember);
      if (GetErrorClass(code) == ERROR_FATAL) return code;
      if (code < 0) return ERROR_CANCEL;
      std::memcpy(entered_password, typed, sizeof entered_password);
      // The prompt may fill the whole buffer, so the end is set here.
      entered_password[sizeof entered_password - 1] = 0;
      library_control::wipe(typed, sizeof typed);
    }
    // Kept for the remember box: open wipes the entered copy.
    char tried[library_control::PASSWORD_SIZE];
    std::memcpy(tried, entered_password, sizeof tried);
    const int code = open(1, 0);
    if (code == 0) {
      // Remembered only after it has opened the library, so a mistyped password is not kept.
      if (remember == 1) std::memcpy(sRememberPass, tried, sizeof sRememberPass);
      library_control::wipe(tried, sizeof tried);
      return 0;
    }
    library_control::wipe(tried, sizeof tried);
    // File errors and fatal errors would come back with any password; what falls through is the
    // wrong password, for which the loop goes round again.
    if (GetErrorClass(code) == ERROR_FATAL || GetErrorClass(code) == ERROR_FILE_EXTERNAL) return code;
    if (GetErrorClass(code) == ERROR_CANCEL) return ERROR_CANCEL;
    forget_remembered_password();
  }
}

// Any data file already open is closed first. On failure data_file is invalid and *system_error
// tells why.
int library::open_data_file(const std::string& path, bool editing, bool create_missing, uint32_t* system_error) {
  close_data_file();
  platform::file_open_request request = editing ? lib_editor_request() : lib_reader_request();
  data_file = platform::file_open_shared(path.c_str(), request);
  if (data_file == INVALID_HANDLE_VALUE && create_missing) {
    const uint32_t error = win_error::get_last() & 0xFFFF;
    if (error == LIB_FILE_NOT_FOUND) {
      // A missing file is made with an editor's access even for a reader, because creating it
      // needs writing. Only a missing file is made, not a missing folder.
      platform::file_open_request make = lib_editor_request();
      make.create = true;
      data_file = platform::file_open_shared(path.c_str(), make);
    }
  }
  if (data_file == INVALID_HANDLE_VALUE) {
    *system_error = win_error::get_last();
    return ERROR_FILE_EXTERNAL;
  }
  return 0;
}

int library::read_data_file(std::string* bytes, uint32_t* system_error) {
  bytes->clear();
  uint64_t size = 0;
  if (!platform::file_size(data_file, &size)) {
    *system_error = win_error::get_last();
    return ERROR_FILE_EXTERNAL;
  }
  // Anything above 2 GB is refused before memory is taken for it.
  if (size > (uint64_t(1) << 31)) {
    *system_error = 8;  // not enough memory for a library of that size
    return ERROR_FILE_EXTERNAL;
  }
  bytes->resize(static_cast<size_t>(size));
  size_t done = 0;
  // One read may return less than was asked for, so reading goes on from where it stopped.
  while (done < bytes->size()) {
    const int64_t got = platform::file_read_at(data_file, bytes->data() + done, bytes->size() - done, done);
    if (got < 0) {
      *system_error = win_error::get_last();
      bytes->clear();
      return ERROR_FILE_EXTERNAL;
    }
    // The file ended earlier than its size said; the resize below keeps just the bytes that were
    // read.
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  bytes->resize(done);
  return 0;
}

// Stores the old content as a backup, then replaces the file. ERROR_CANCEL means that the user
// declined to save without a backup, ERROR_FATAL that the write failed; close_library treats the
// two differently.
int library::save_data_file(const std::string& path, const std::string& bytes, uint32_t* system_error) {
  std::string old_content;
  uint32_t ignored = 0;
  bool kept = data_file != INVALID_HANDLE_VALUE && read_data_file(&old_content, &ignored) == 0 &&
              library_backups::rotate(path, old_content);
  if (!kept) {
    // Where no box may be shown, the save goes ahead without the backup.
    const int answer = box_allowed() ? mb::ok_cancel(lib_strings(), 6104) : mb::IDOK;
    if (answer != mb::IDOK) {
      // Clearing modified keeps the close that is under way from treating the abandoned changes as
      // still to be saved.
      modified = read_only = header_dirty = 0;
      return ERROR_CANCEL;
    }
  }
  if (!lib_save_held_file(path, bytes, &data_file, system_error)) return ERROR_FATAL;
  return 0;
}

// Can be called at any time, also when no data file is open.
void library::close_data_file() {
  if (data_file != INVALID_HANDLE_VALUE) platform::file_close(data_file);
  data_file = INVALID_HANDLE_VALUE;
}

void library::record_data_time(const std::string& path) {
  platform::file_status status;
  // A time of 0 stands for a file that could not be looked at.
  data_time = platform::fs_status(path.c_str(), &status) ? status.modified : 0;
}

// Puts the name in the control file's folder: "/u/Library/libctrl.bin" gives
// "/u/Library/cikdata.bin". control_path must have been set before.
std::string library::data_path(const char* name) const {
  const size_t slash = control_path.find_last_of('/');
  return (slash == std::string::npos ? std::string() : control_path.substr(0, slash + 1)) + name;
}

// Leaves an empty data file open for editing, or closes the library again if that fails.
int library::create_data_file(const char* data_name, bool always_shown) {
  uint32_t error = 0;
  const std::string path = data_path(data_name);
  int code = open_data_file(path, true, true, &error);
  uint64_t size = 0;
  // Data left from an earlier library was not written with the key just made, so it is replaced by
  // an empty file; save_data_file tries to back it up first.
  if (code == 0 && platform::file_size(data_file, &size) && size > 0) code = save_data_file(path, std::string(), &error);
  if (code < 0) {
    if (always_shown || box_allowed()) mb::ok(edgar_strings::instance(), 6095, library_messages::error_text(error).c_str());
    close();
    return ERROR_FILE_EXTERNAL;
  }
  return 0;
}

// The common close of the derived libraries: make_data supplies the bytes, and is called only when
// something was changed.
int library::close_library(const char* data_name, int version_at, const char* close_name, bool always_shown,
                           const data_maker& make_data) {
  // Kept so that the header can be put back if the data is not saved, since the header is written
  // first.
  const library_control::header_s before = header;
  // Changed data is written in the current form, so its version in the header must rise with it,
  // or the next open would parse it by the old rules.
  if (is_open && !read_only && modified && header.bytes[version_at] != library_control::CURRENT_VERSION) {
    header_dirty = 1;
    header.bytes[version_at] = library_control::CURRENT_VERSION;
  }
  // This is the way out for a reader, whose open has left is_open at 0.
  if (!is_open) {
    close_data_file();
    return 0;
  }
  if (const int code = write_header(); code < 0) return code;
  if (modified) {
    std::string bytes;
    bool unsaved = false;
    int code = make_data(&bytes, &unsaved);
    if (code < 0 && unsaved) {
      mb::internal(close_name, 1, code);
      release_control();
      close_data_file();
      modified = read_only = created = 0;
      return code;
    }
    uint32_t error = 0;
    if (code >= 0) code = save_data_file(data_path(data_name), bytes, &error);
    library_control::wipe(bytes.data(), bytes.size());
    if (code == ERROR_CANCEL) {
      // The user gave up the save: the old data stays, and so does the
      // header as it was.
      header = before;
      header_dirty = 1;
      // Works because is_open is still set; after this the close ends normally and returns 0.
      write_header();
    } else if (code < 0) {
      if (always_shown || box_allowed())
        mb::ok(edgar_strings::instance(), 6096, data_name, library_messages::error_text(error).c_str());
      // The old data file is untouched: the header goes back to its data
      // version so that the next open still reads it.
      header = before;
      header_dirty = 1;
      write_header();
      release_control();
      close_data_file();
      modified = read_only = header_dirty = created = 0;
      return ERROR_FATAL;
    }
  }
  release_control();
  close_data_file();
  is_open = modified = read_only = created = header_dirty = 0;
  // Recorded after the save, so that is_dirty does not take the library's own write for a change
  // from outside.
  record_data_time(data_path(data_name));
  return 0;
}

// Last step of a derived open. A reader lets go of the data file here and keeps only what was
// loaded; an editor holds it until close.
int library::finish_open(const std::string& path, int access) {
  record_data_time(path);
  if (access == 0) {
    close_data_file();
    is_open = header_dirty = modified = created = 0;
  }
  return 0;
}
