// Lock status files beside open documents, their report to the next user,
// and the edit log. Every failure of the lock status collapses into
// ERROR_SOFT: a missing or unwritable lock file never blocks editing.
#include "FrameWork/Support/files/file_lock_status.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/file_path_detail.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/files/file_cloud_seam.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_wide.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/sysman.h"
#include "FrameWork/Support/core/thread_record.h"
#include "FrameWork/Support/strings/xstring_shorten.h"
#include "Platform/file_system.h"
#include "Platform/win_error.h"

namespace file {
namespace {

// Records who has a document open in a small hidden text file beside it, reads that file back and
// shows its holder to the next user. The setter writes "Key: value" lines, and the parser cuts the
// same lines into fields that point into the text. A record counts as current only while the
// modification time in it matches the document's, compared as text. The edit log appends one line
// per action to another file beside the document, and the last functions test names for access and
// kind.
constexpr int DS_DATE_TIME_24 = 0x02000020;  // DS_DATE_TIME | DS_HHMMSS_24
// clear_status points every field here, so readers can compare and join fields without testing for
// null.
const char EMPTY[] = "";

using detail::is_delimiter;

// Where the file-name part begins; -1 when the name has no delimiter at
// index 1 or later.
int file_name_start(const char* name) {
  // The scan starts at index 1, so a delimiter at index 0 alone does not count. In "C:\Docs\a.htm"
  // the last delimiter is at 7 and the result is 8. A name that ends in a delimiter gives the
  // index of its terminator.
  int last = -1;
  for (int i = 1; name[i]; ++i)
    if (is_delimiter(name[i])) last = i;
  return last < 0 ? -1 : last + 1;
}

// Only rooted local names without a scheme have a lock status file.
bool is_local_rooted(const char* name) { return name && !is_uri_scheme(name) && is_path_root(name); }

// Uses the same format as report_open_status. The two texts are compared character by character,
// so changing only one would make every lock look out of date.
std::string modified_text(const char* name) {
  FILETIME time{};
  get_modified_time(name, &time);
  char text[128] = "";
  date::file_time_to_string(time, text, DS_DATE_TIME_24);
  return text;
}

std::string lock_status_text(const char* name, const char* notes, const char* view) {
  char opened[128] = "";
  date::date_to_string(opened, DS_DATE_TIME_24);
  char user[1024] = "", domain[1024] = "", full[1024] = "", computer[1024] = "";
  sysman::get_user_name(user, domain, full);
  sysman::get_computer_name_basic(computer);
  // This title has no colon, so parse_status passes over it.
  std::string text = "QVX File Lock Status Control\r\n\r\n";
  // The blanks that align the values are skipped again on reading. A null value leaves the key
  // with nothing behind it.
  auto line = [&text](const char* key, const char* value) { text += std::string(key) + (value ? value : "") + "\r\n"; };
  line("Application Name: ", support::app()->app_name);
  line("Filename:         ", name);
  line("Last Modified:    ", modified_text(name).c_str());
  line("Opened At:        ", opened);
  line("User Short Name:  ", user);
  line("User Full Name:   ", full);
  line("Domain:           ", domain);
  line("Workstation:      ", computer);
  line("Notes:            ", notes);
  if (view) line("Editing View:     ", view);
  return text;
}

void clear_status(file_status_s* status) {
  memset(status->text, 0, sizeof status->text);
  const char** fields[] = {&status->app_name,        &status->filename,       &status->last_modified,
                           &status->opened_at,       &status->user_short_name, &status->user_full_name,
                           &status->domain,          &status->workstation,    &status->notes,
                           &status->editing_view};
  for (const char** field : fields) *field = EMPTY;
}

// The field a key (with its colon) fills; "Control Data:" ends the parse.
const char** field_of(file_status_s* status, const char* key, size_t length, bool* stop) {
  // Each key includes its colon and must match in length and case. An unknown key and "Control
  // Data:" both return null; only `stop` tells them apart.
  struct key_field {
    const char* key;
    const char** field;
  } keys[] = {
      {"Application Name:", &status->app_name}, {"Filename:", &status->filename},
      {"Last Modified:", &status->last_modified}, {"Opened At:", &status->opened_at},
      {"User Short Name:", &status->user_short_name}, {"User Full Name:", &status->user_full_name},
      {"Domain:", &status->domain}, {"Workstation:", &status->workstation}, {"Notes:", &status->notes},
      {"Editing View:", &status->editing_view}, {"Control Data:", nullptr},
  };
  for (const key_field& k : keys)
    if (strlen(k.key) == length && strncmp(k.key, key, length) == 0) {
      *stop = k.field == nullptr;
      return k.field;
    }
  return nullptr;
}

// Cuts the text into its values in place.
void parse_status(file_status_s* status) {
  char* text = status->text;
  size_t i = 0;
  while (text[i]) {
    // Each round takes one line: start to colon is the key, colon to end the value, and next is
    // the following line.
    size_t start = i, colon = i;
    while (text[colon] && static_cast<unsigned char>(text[colon]) >= 32 && text[colon] != ':') ++colon;
    size_t end = colon;
    while (text[end] && text[end] != '\r' && text[end] != '\n') ++end;
    size_t next = end;
    while (text[next] == '\r' || text[next] == '\n') text[next++] = 0;
    if (text[colon] == ':') {
      bool stop = false;
      // The length counts the colon: "Domain:" starting at 0 has its colon at 6 and gives 7.
      const char** field = field_of(status, text + start, colon + 1 - start, &stop);
      // Nothing after this key is parsed, so lines in the control data cannot overwrite a field.
      if (stop) return;
      size_t value = colon + 1;
      if (value < end) ++value;  // the blank written after every key
      while (value < end && (text[value] == ' ' || text[value] == '\t')) ++value;
      // An empty value points at the zero that ended its line, so it reads as an empty string.
      if (field) *field = text + value;
    }
    i = next;
  }
}

std::string shortened_name(const char* text) {
  // 57 characters and three dots give 60, the longest text passed unchanged.
  std::string name(text);
  return name.size() > 60 ? name.substr(0, 57) + "..." : name;
}

}  // namespace

int create_file_open_status_name(const char* name, char* out) {
  if (!name || !out) return ERROR_PARAMETER;
  *out = 0;
  int start = file_name_start(name);
  // Six bytes cover the five characters of ".~afc" and the terminator.
  if (start < 0 || !name[start] || strlen(name) + 6 >= PATH_BUFFER_SIZE) return ERROR_SOFT;
  std::string text(name);
  // Only the file-name part changes; dots in folder names stay. "C:\Docs\a.b.htm" becomes
  // "C:\Docs\~_b_htm.~afc", the tilde taking the place of the first character.
  for (size_t i = size_t(start); i < text.size(); ++i)
    if (text[i] == '.') text[i] = '_';
  text[size_t(start)] = '~';
  text += ".~afc";
  memcpy(out, text.c_str(), text.size() + 1);
  return 0;
}

int set_file_open_status(const char* name, const char* notes, const char* view, const char* control_data) {
  if (!is_local_rooted(name)) return ERROR_SOFT;
  std::string text = lock_status_text(name, notes, view);
  // The control data goes last because the parser stops at its key.
  if (control_data) text += std::string("Control Data:\r\n") + control_data;
  char status_name[PATH_BUFFER_SIZE];
  if (create_file_open_status_name(name, status_name) < 0) return ERROR_SOFT;
  int code = 0;
  HANDLE handle = create(status_name, FO_CREATE_HIDDEN | FO_DELAY_CREATE | FO_NO_ERROR_REPORT, &code);
  if (handle == INVALID_HANDLE_VALUE) return ERROR_SOFT;
  code = write(handle, text.data(), int(text.size()));
  // close stands first in the test, so the handle is closed after a failed write too.
  if (close(handle) < 0 || code != 0) return ERROR_SOFT;
  return 0;
}

int get_file_open_status(const char* name, file_status_s* status) {
  if (!status) return ERROR_PARAMETER;
  // Done before the first way out, so a caller who gets an error for the file still finds readable
  // fields.
  clear_status(status);
  if (name && is_file_cloud(name)) return file_cloud::get_file_open_status(name, status, nullptr);
  char status_name[PATH_BUFFER_SIZE];
  if (!is_local_rooted(name) || create_file_open_status_name(name, status_name) < 0) return ERROR_SOFT;
  int code = 0;
  HANDLE handle = open(status_name, FO_SHARE_READ, &code);
  if (handle == INVALID_HANDLE_VALUE) return code ? code : ERROR_FILE;
  int done = 0;
  // One byte is held back for the terminator. The file is normally shorter than the buffer, so
  // ERROR_EOD is the usual result here and only a severe code counts as a failure; a longer file
  // is cut.
  code = read(handle, status->text, FILE_STATUS_TEXT_SIZE - 1, &done);
  close(handle);
  if (IsSevere(code)) return code;
  status->text[done] = 0;
  parse_status(status);
  return 0;
}

int report_open_status(const char* name) {
  // The fields point into this record's own text, so it must stay unchanged until the box has been
  // shown.
  file_status_s& status = thread_record<file_status_s>();
  if (get_file_open_status(name, &status) != 0) return ERROR_SOFT;
  // A lock status file is current while it records the document's actual
  // last-write time; otherwise its holder is gone or the file changed.
  FILETIME now{};
  if (is_file_cloud(name)) {
    file_cloud::get_modified_time(name, &now);
  } else {
    WIN32_FIND_DATAA data{};
    // The folder search supplies the last-write time without opening the document, which its
    // holder may have locked.
    HANDLE find = find_first_file(name, &data);
    if (find != INVALID_HANDLE_VALUE) {
      now = data.ftLastWriteTime;
      find_close(find);
    }
  }
  char current[128] = "";
  date::file_time_to_string(now, current, DS_DATE_TIME_24);
  if (strcmp(current, status.last_modified) != 0) {
    // The outdated record is removed, and ERROR_SOFT tells the caller that no current user was
    // reported.
    reset_file_open_status(name);
    return ERROR_SOFT;
  }
  std::string details = std::string("File Lock Information:\r\n") + "     Application: " + status.app_name + "\r\n" +
                        "     Workstation: " + status.workstation + "\r\n" + "     Domain: " + status.domain + "\r\n" +
                        "     Open at: " + status.opened_at + "\r\n" + "     Notes: " + status.notes;
  char file_part[PATH_BUFFER_SIZE];
  get_filename(name, file_part, PATH_BUFFER_SIZE);
  std::string user;
  if (*status.user_full_name) {
    char full[PATH_BUFFER_SIZE];
    // trail_off shortens in place, so it works on a copy and not on the status text.
    snprintf(full, sizeof full, "%s", status.user_full_name);
    xString::trail_off(full, 64);
    user = full;
  } else {
    user = shortened_name(status.user_short_name);
  }
  std::string message = "File: \"" + shortened_name(file_part) + "\"\r\rIs in use by: \"" + user + "\"";
  mb::ok(message.c_str(), "X", nullptr, details.c_str());
  return 0;
}

// Returns 0 whether or not there was anything to delete. The first test also turns null away, so
// the later calls can use the name.
int reset_file_open_status(const char* name) {
  if (!is_local_rooted(name) && !(name && is_file_cloud(name))) return 0;
  char status_name[PATH_BUFFER_SIZE];
  if (create_file_open_status_name(name, status_name) < 0) return 0;
  if (is_file_cloud(name))
    file_cloud::delete_file(status_name, INVALID_HANDLE_VALUE, FO_NO_ERROR_REPORT);
  else
    wapi_delete_file(status_name);
  return 0;
}

// ---- The edit log ----

int edit_log_create_file_name(const char* name, char* out) {
  if (!name || !out) return ERROR_PARAMETER;
  *out = 0;
  int start = file_name_start(name);
  if (start < 0 || strlen(name) + 6 >= PATH_BUFFER_SIZE) return ERROR_SOFT;
  // Unlike the lock name, this keeps the first character and the dots: "C:\Docs\a.htm" gives
  // "C:\Docs\~a.htm.log". The tilde, ".log" and the terminator are the 6 bytes allowed for above.
  std::string text = std::string(name, size_t(start)) + "~" + (name + start) + ".log";
  memcpy(out, text.c_str(), text.size() + 1);
  return 0;
}

int edit_log_add_transaction(const char* name, const char* action, const char* text) {
  char log_name[PATH_BUFFER_SIZE];
  int code = edit_log_create_file_name(name, log_name);
  if (code < 0) return code;
  char when[128] = "", user[1024] = "", computer[1024] = "";
  date::date_to_string(when, date::DS_ISO_8601);
  // A fallback word keeps the column from being empty in the log.
  if (sysman::get_user_name_basic(user) < 0 || !*user) strcpy(user, "Unknown");
  if (sysman::get_computer_name_basic(computer) < 0 || !*computer) strcpy(computer, "Unknown");
  // Opening comes first because create empties a file that exists and would wipe the log.
  HANDLE handle = open(log_name, FO_WRITE, &code);
  if (handle == INVALID_HANDLE_VALUE) {
    // Only a missing file leads to a new log. Other failures, such as access denied, go back to
    // the caller.
    if ((code & 0xFFFF) != int(win_error::file_not_found)) return code;
    handle = create(log_name, FO_CREATE_HIDDEN | FO_DELAY_CREATE | FO_NO_ERROR_REPORT, &code);
    if (handle == INVALID_HANDLE_VALUE) return code;
    char header[PATH_BUFFER_SIZE + 2400];
    int length = snprintf(header, sizeof header, "Log file created at %s on '%s' by '%s' for '%s'\r\n\r\n", when,
                          computer, user, name);
    // snprintf returns the length the full text would have had. When the header was cut, only the
    // bytes really in the buffer, without the terminator, are written.
    code = write(handle, header, length < int(sizeof header) ? length : int(sizeof header) - 1);
    if (code != 0) {
      close(handle);
      return code;
    }
  }
  // The comma is joined before padding so that it stands right behind the name: "PC1," is then
  // filled with blanks to 16 characters.
  std::string workstation = std::string(computer) + ",", account = std::string(user) + ",";
  char head[256];
  // The widths only pad. Longer names push the later columns to the right, and the whole head is
  // cut at 255 characters; the caller's text is added afterwards and is not limited.
  snprintf(head, sizeof head, "%-24s %-16s %-16s %-12s : ", when, workstation.c_str(), account.c_str(),
           action ? action : "");
  std::string line = std::string(head) + (text ? text : "") + "\r\n";
  // An opened log has to be moved to its end first, or the line would land on top of earlier ones.
  if (set_position_end(handle) < 0) mb::internal("file::set_position_end", 1, -1);
  code = write(handle, line.data(), int(line.size()));
  close(handle);
  return code;
}

// ---- Existence and access ----

int get_file_open_status(const char* name, int flags) {
  // Finds out whether the file opens with these flags by opening it and closing it at once, with
  // no box on failure. Opening for read and for write can therefore give different answers.
  if (!name) return ERROR_PARAMETER;
  if (is_file_cloud(name)) return file_cloud::get_file_open_status(name, flags);
  int code = 0;
  HANDLE handle = open(name, flags | FO_NO_ERROR_REPORT, &code);
  if (handle == INVALID_HANDLE_VALUE) return code ? code : ERROR_FILE;
  close(handle);
  return 0;
}

int can_access_file(const char* name, int flags, int* error) {
  if (error) *error = 0;
  int code = get_file_open_status(name, flags);
  if (code == 0) return 1;
  // A file that does not exist yet is accessible if it can be created, so this makes one and
  // deletes it again. Any other error is final.
  if ((code & 0xFFFF) == int(win_error::file_not_found)) {
    // Overwrites `code`, so when the creation fails the caller gets its error and not "file not
    // found".
    HANDLE handle = create(name, flags | FO_WRITE | FO_NO_ERROR_REPORT, &code);
    if (handle != INVALID_HANDLE_VALUE) {
      close(handle);
      wapi_delete_file(name);
      return 1;
    }
  }
  if (error) *error = code;
  return 0;
}

// 1 when the name exists and is (or is not) a folder, with the last error.
static int is_kind(const char* name, bool folder) {
  uint32_t attributes = 0;
  int code = name ? get_file_attributes(name, &attributes) : ERROR_PARAMETER;
  if (code < 0) {
    // The functions built on this return only 0 or 1, so the reason goes into the last error.
    win_error::set_last(uint32_t(code));
    return 0;
  }
  bool is_folder_name = (attributes & platform::FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (is_folder_name != folder) {
    // The name exists but is of the other kind; this code tells that apart from a failed lookup.
    win_error::set_last(uint32_t(ERROR_CONTEXT));
    return 0;
  }
  win_error::set_last(0);
  return 1;
}

// A name that does not exist gives 0 here and in is_folder, so 0 from one does not mean 1 from the
// other.
int is_file(const char* name) { return is_kind(name, false); }
int is_folder(const char* name) { return is_kind(name, true); }

}  // namespace file
