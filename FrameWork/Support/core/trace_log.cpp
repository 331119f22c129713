// The trace log file: naming and trimming it at start-up, the start banner,
// timestamped lines, operation results and copies of message logs.
#include "FrameWork/Support/core/trace_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/core/sysman.h"
#include "FrameWork/Support/strings/xstring_hex.h"
#include "Platform/file_change_watch.h"
#include "Platform/file_save.h"
#include "Platform/module_path.h"
#include "Platform/settings_storage.h"

namespace support {
namespace {

constexpr uint32_t LOG_LINE_COMPLETE = 0x1;
constexpr uint64_t TRIM_THRESHOLD = 0x80000;  // past this a mode-1 log is trimmed
constexpr uint64_t TRIM_KEEP = 0x40000;       // to about this much history
constexpr const char* STARTUP_MARK = ">> Application Startup:";
constexpr int PRINT_SIZE = 8192;

std::string bounded(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

// "Log Mode" of the application settings file; a missing entry is mode 1.
int read_log_mode() {
  char value[64] = {};
  if (ini::get_single_entry(nullptr, "Application Control", "Log Mode", value, sizeof value) < 0) return 1;
  // Read as the profile functions read numbers: leading digits, else 0.
  const char* at = value;
  bool negative = *at == '-';
  if (*at == '-' || *at == '+') ++at;
  int mode = 0;
  for (; *at >= '0' && *at <= '9' && mode < 100000000; ++at) mode = mode * 10 + (*at - '0');
  return negative ? -mode : mode;
}

// Step 2 of log_create: the folder, the settings file's name without its
// extension, and ".log".
std::string trace_log_name(const dll_control_s* record) {
  std::string folder = record->dev_flag ? platform::temp_folder() : ini::get_settings_folder();
  std::string settings = bounded(record->ini_name, sizeof record->ini_name);
  size_t slash = settings.find_last_of("/\\");
  if (slash != std::string::npos) settings.erase(0, slash + 1);
  size_t dot = settings.rfind('.');
  if (dot != std::string::npos) settings.erase(dot);
  return folder + settings + ".log";
}

// Step 4 of log_create: keep the history from the first start banner in
// the last 256 KB (or the last 256 KB when none lies there). True when a
// trimmed file was saved in its place (a file open before is the old one).
bool trim_log(const std::string& name) {
  std::error_code error;
  uint64_t size = std::filesystem::file_size(name, error);
  if (error || size <= TRIM_THRESHOLD) return false;
  std::ifstream in(name, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) return false;
  if (text.size() != size) return false;
  size_t from = text.size() - TRIM_KEEP;
  size_t mark = text.find(STARTUP_MARK, from);
  if (mark != std::string::npos) from = mark;
  platform::file_save save;
  int result = 0;
  HANDLE handle = file::begin_save(name.c_str(), &save, &result);
  if (handle == INVALID_HANDLE_VALUE) return false;
  if (file::write(handle, text.data() + from, static_cast<int>(text.size() - from)) < 0) return false;
  return file::commit_save(&save) >= 0;
}

std::string local_time_text(int flags) {
  char text[256] = {};
  date::date_to_string(text, flags);
  return text;
}

// The start banner (step 5 of log_create).
std::string build_banner(const dll_control_s* record, bool existed) {
  std::string banner = existed ? "\r\n\r\n" : "";
  banner += STARTUP_MARK;
  banner += "\r\n    Name:          " + bounded(record->app_title, sizeof record->app_title);
  banner += "\r\n    Platform:      x64";
  banner += "\r\n    Start Time:    " + local_time_text(0x3000021);
  char state[512] = {};
  char override_name[512] = {};
  const bool failed = date::get_time_zone_override(state, override_name) == 1;
  const bool configured = override_name[0] != 0;
  if (configured) {
    banner += std::string(" (override to '") + override_name + "')";
  } else {
    char zone[512] = {};
    date::get_time_zone_name(zone);
    banner += std::string(" (") + zone + ")";
  }
  if (configured || failed) banner += std::string("\r\n    Time Zone:     ") + (failed ? state : override_name);
  std::string module = platform::module_file_name(reinterpret_cast<const void*>(record->hAppInst));
  if (module.size() > 255) module.resize(255);
  banner += "\r\n    Module Path:   " + module;
  char name[sysman::SYSMAN_NAME_SIZE] = {};
  if (sysman::get_computer_name_basic(name) < 0) name[0] = 0;
  banner += std::string("\r\n    Workstation:   ") + name;
  name[0] = 0;
  if (sysman::get_user_name_basic(name) < 0) name[0] = 0;
  banner += std::string("\r\n    Username:      ") + name;
  if (sysman::is_administrator() > 0) {
    banner += "\r\n    Administrator: Yes";
    if (record->win_major > 8 && sysman::is_elevated() > 0) banner += " (UAC Elevated)";
  } else {
    banner += "\r\n    Administrator: No";
  }
  return banner;
}

// An entry as it is written: its stamp, its text and the line end.
std::string trace_entry_text(const char* text, int partial) {
  std::string entry;
  if (text && *text) {
    if (!std::strchr(text, '\r')) {
      char stamp[128] = {};
      date::date_to_string("[Y-m-d H:i:s.u] ", stamp);
      entry = stamp;
    }
    entry += text;
  }
  if (!partial) entry += "\r\n";
  return entry;
}

// One entry in one write, so that no other writer's entry comes between its
// parts. Closes the file unless asked to keep it.
int trace_write_entry(int descriptor, const std::string& entry, int partial, bool keep_open) {
  dll_control_s* record = support::app();
  const bool written = platform::append_bytes(descriptor, entry.data(), entry.size());
  const bool closed = keep_open || platform::append_close(descriptor);
  // (A line is complete only once its end is written: an entry that failed
  // leaves the next one to start a line of its own.)
  if (!partial && written) {
    record->log_flags |= LOG_LINE_COMPLETE;
  } else {
    record->log_flags &= ~LOG_LINE_COMPLETE;
  }
  return written && closed ? 0 : ERROR_FILE_IO;
}

int append_entry(int descriptor, const char* text, int partial) {
  return trace_write_entry(descriptor, trace_entry_text(text, partial), partial, false);
}

// A log that has taken many entries keeps its file open from one entry to
// the next while the system's notices vouch that its name still names the
// file: every entry is still written at once to the file under the log's
// name (a crash loses none), but without a look-up of the name per entry.
// When the name is made anew, removed or replaced (another program
// trimming the log, a user deleting it), or the log lies where notices
// cannot vouch for it (a network file system, which also wants each entry
// closed to be seen), the file is opened again for the entry and closed
// after it. The first entries of a log are each opened and closed that way
// too: a process that writes only a few (a script run writes two) would
// otherwise pay for the notice queue, whose closing at the process's end
// waits several milliseconds for the system, more than the openings it
// saves.
constexpr unsigned TRACE_ENTRIES_BEFORE_KEEPING = 32;

struct trace_kept_log_s {
  std::mutex lock;
  std::string name;
  int descriptor = -1;
  unsigned entries = 0;  // written under this name, up to the keeping
  platform::file_change_watch watch;
};

trace_kept_log_s& trace_kept_log() {
  static trace_kept_log_s* kept = new trace_kept_log_s;  // lives to the end of the process
  return *kept;
}

void trace_close_kept(trace_kept_log_s& kept) {
  if (kept.descriptor >= 0) platform::append_close(kept.descriptor);
  kept.descriptor = -1;
}

// A formatted text with every character below 32 shown as '.'.
std::string printable(const char* format, va_list args) {
  char text[PRINT_SIZE] = {};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  if (format) std::vsnprintf(text, sizeof text, format, args);
#pragma GCC diagnostic pop
  for (char* at = text; *at; ++at)
    if (static_cast<unsigned char>(*at) < 32) *at = '.';
  return text;
}

// The lines of a message log, each after its prefix; false when an entry
// cannot be read.
template <typename Write>
int for_each_log_line(class log* source, const char* prefix, Write write) {
  if (!log::is_valid_class(source)) return ERROR_CONDITION;
  const std::string head = prefix ? prefix : "";
  const int count = source->get_message_count(0);
  for (int index = 0; index < count; ++index) {
    const char* text = source->get_message_pointer(index);
    if (!text) return ERROR_CONDITION;
    std::string line = head;
    if (head.size() + std::strlen(text) < 4096) line += text;
    int result = write(line, index);
    if (result < 0) return result;
  }
  return 0;
}

}  // namespace

int log_create() {
  dll_control_s* record = support::app();
  record->fnLog[0] = 0;
  const int mode = read_log_mode();
  if (mode == 0) return 0;
  std::string name = trace_log_name(record);
  if (name.size() >= sizeof record->fnLog) return ERROR_EOD;
  std::error_code error;
  std::filesystem::path folder = std::filesystem::path(name).parent_path();
  if (!folder.empty()) platform::create_folders(folder.string() + "/");
  const bool existed = std::filesystem::exists(name, error);
  // The file stays open for the banner unless trimming saved a new one in
  // its place, which the banner then goes to.
  int descriptor = platform::append_open(name.c_str());
  if (descriptor < 0) return ERROR_EOD;
  if (mode == 1 && trim_log(name)) {
    platform::append_close(descriptor);
    descriptor = -1;
  }
  std::memcpy(record->fnLog, name.c_str(), name.size() + 1);
  const std::string banner = build_banner(record, existed);
  if (descriptor < 0) return log_message(banner.c_str(), 0);
  return append_entry(descriptor, banner.c_str(), 0);
}

int log_message(const char* text, int partial) {
  dll_control_s* record = support::app();
  if (!record->fnLog[0]) return 0;
  // Formatted before the file is held: what formats it may log itself.
  const std::string entry = trace_entry_text(text, partial);
  trace_kept_log_s& kept = trace_kept_log();
  std::lock_guard<std::mutex> hold(kept.lock);
  if (kept.name != record->fnLog) {
    trace_close_kept(kept);
    kept.name = record->fnLog;
    kept.entries = 0;
  }
  const bool watched = kept.entries >= TRACE_ENTRIES_BEFORE_KEEPING;
  if (!watched && ++kept.entries == TRACE_ENTRIES_BEFORE_KEEPING) kept.watch.follow({kept.name}, true);
  // The notices are read before the file is opened: a change of the name
  // after the opening shows at the next entry.
  if (watched && (kept.watch.changed_files() & 1u) != 0) trace_close_kept(kept);
  if (kept.descriptor < 0) kept.descriptor = platform::append_open(record->fnLog);
  if (kept.descriptor < 0) {
    record->fnLog[0] = 0;  // logging stops for the rest of the run
    kept.name.clear();
    return ERROR_FILE_INTERNAL;
  }
  const bool keep = watched && kept.watch.is_certain(0);
  const int result = trace_write_entry(kept.descriptor, entry, partial, keep);
  // A failed write is not tried again on the same descriptor.
  if (!keep) kept.descriptor = -1;
  else if (result < 0) trace_close_kept(kept);
  return result;
}

int log_print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = printable(format, args);
  va_end(args);
  return log_message(text.c_str(), 0);
}

int log_print(int partial, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = printable(format, args);
  va_end(args);
  return log_message(text.c_str(), partial);
}

int log_supplement(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = "        Data: " + printable(format, args);
  va_end(args);
  return log_message(text.c_str(), 0);
}

int log_wrap_up_entry(const char* text, const char* label) {
  if (!text) text = "";
  if (support::app()->log_flags & LOG_LINE_COMPLETE) {
    std::string line = std::string("        ") + (label ? label : "Result") + ": " + text;
    return log_message(line.c_str(), 0);
  }
  return log_message(text, 0);
}

int log_wrap_up_entry(int code, const char* label) {
  char text[RESULT_TEXT_SIZE] = {};
  if (code == 0) std::snprintf(text, sizeof text, "OK");
  else if (code == ERROR_CANCEL) std::snprintf(text, sizeof text, "Cancel");
  else if (static_cast<uint32_t>(code) < 0x01000000u) std::snprintf(text, sizeof text, "Code: %08X", code);
  else support::translate_formatted_error_code(code, text, 0);
  return log_wrap_up_entry(text, label);
}

int log_new_line(const char* text) {
  int result = 0;
  if (log_is_partial_line()) result = log_message(nullptr, 0);
  if (result >= 0 && text && *text) result = log_message(text, 0);
  return result;
}

int log_dump_buffer(const char* title, const char* data, int length, int options) {
  if (!title) title = "";
  int result = log_new_line(nullptr);
  if (result >= 0) result = log_message(title, 0);
  if (result < 0) return result;
  return xString::hex_dump_under_title(title, data, length, options,
                                       [](const std::string& line) { return log_message(line.c_str(), 0); });
}

int log_is_partial_line() { return (support::app()->log_flags & LOG_LINE_COMPLETE) ? 0 : 1; }

int log_append_log(class log* source, const char* prefix) {
  return for_each_log_line(source, prefix, [](const std::string& line, int) { return log_message(line.c_str(), 0); });
}

int log_append_log_to_console(class log* source, const char* prefix) {
  return for_each_log_line(source, prefix, [](const std::string& line, int index) {
    if (index > 0) std::fputs("\r\n", stdout);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
    return 0;
  });
}

}  // namespace support
