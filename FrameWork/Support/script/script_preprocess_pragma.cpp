// Pragmas of the preprocessor: NoSDK, Disable, Debug, AllowBreak, the
// version checks, the debug trace log and the header comments ("C"), which
// callers outside a run read with pragma_get_comments.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_wide.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/xstring_ascii.h"

namespace {

constexpr int CODE_LATER_VERSION = static_cast<int>(0x80000FA2u);   // 4002
constexpr int CODE_PRAGMA_NAME = static_cast<int>(0x84000FBFu);     // 4031
constexpr int CODE_PRAGMA_VALUE = static_cast<int>(0x80000FBFu);    // 4031, a missing version
constexpr int CODE_UNKNOWN_PRAGMA = static_cast<int>(0x84000FC0u);  // 4032
constexpr int CODE_DEFINES_DELETED = static_cast<int>(0x80000FC1u);  // 4033
constexpr int CODE_TRACE_TWICE = static_cast<int>(0x80000FC2u);     // 4034
constexpr int CODE_TRACE_FAILED = static_cast<int>(0x80000FC3u);    // 4035
constexpr int CODE_TRACE_CREATED = static_cast<int>(0x80000FC4u);   // 4036
constexpr int CODE_PRAGMA_SYNTAX = static_cast<int>(0x84000FC5u);   // 4037
constexpr int MESSAGE_LATER_VERSION = 3002;
constexpr int LOCAL_DATE_TIME = 0x5010028;

// The next blank-delimited word from *text; *text moves past it.
std::string next_word(const char** text) {
  const char* at = *text;
  while (sl_pp_is_blank(*at)) at++;
  const char* start = at;
  while (*at && !sl_pp_is_blank(*at)) at++;
  *text = at;
  return std::string(start, static_cast<size_t>(at - start));
}

bool starts_nc(const std::string& text, const char* word) {
  size_t length = std::strlen(word);
  return text.size() >= length && xString::detail::compare_no_case(text.substr(0, length).c_str(), word) == 0;
}

bool ends_nc(const std::string& text, const char* word) {
  size_t length = std::strlen(word);
  return text.size() >= length && xString::detail::compare_no_case(text.substr(text.size() - length).c_str(), word) == 0;
}

std::string trim(const std::string& text) {
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return std::string();
  size_t end = text.find_last_not_of(" \t");
  return text.substr(start, end - start + 1);
}

}  // namespace

void script::set_debug_dump(int on) {
  debug_dump.store(on ? 1 : 0);
  if (on) watched_anywhere.fetch_or(WATCHED_DUMP);
  else watched_anywhere.fetch_and(~WATCHED_DUMP);
}

int script::load_pragma(const char* text, int file_index, int line) {
  if (text == nullptr) return CODE_PRAGMA_NAME;
  std::string name = next_word(&text);
  if (name.empty() || name.size() > static_cast<size_t>(SL_PP_PRAGMA_NAME_MAX)) return CODE_PRAGMA_NAME;
  int pragma = sl_find_pragma(name.c_str());
  if (pragma == SL_PRAGMA_DEBUGTRACE) return pragma_debug_trace(trim(text).c_str(), file_index, line);
  std::string value = next_word(&text);
  if (value.size() > static_cast<size_t>(SL_PP_PRAGMA_VALUE_MAX)) value.resize(SL_PP_PRAGMA_VALUE_MAX);
  switch (pragma) {
    case SL_PRAGMA_NOSDK:
      if (define_get_count() > define_get_sdk_count()) log_error(file_index, line, CODE_DEFINES_DELETED);
      return define_reset();
    case SL_PRAGMA_DISABLE:
      return SL_PP_CODE_DISABLE;
    case SL_PRAGMA_DEBUG:
      set_debug_dump(1);
      return 0;
    case SL_PRAGMA_ALLOWBREAK:
      run_flags |= RF_ALLOW_BREAK;
      return 0;
    case SL_PRAGMA_APPVERSION:
      return pragma_version(value.c_str(), "an application", support::app()->app_version);
    case SL_PRAGMA_SCRIPTVERSION:
      return pragma_version(value.c_str(), "a script", engine_version());
    case SL_PRAGMA_C:
      return 0;
    default:
      set_extended_error_data("['%s']", name.c_str());
      return CODE_UNKNOWN_PRAGMA;
  }
}

// AppVersion and ScriptVersion: a later version than the one running stops
// the load with a message box.
int script::pragma_version(const char* value, const char* kind, const char* current) {
  if (value == nullptr || value[0] == 0) return CODE_PRAGMA_VALUE;
  if (xString::detail::compare_no_case(value, current ? current : "") <= 0) return 0;
  const char* name = file_path[0] ? file_path : "untitled";
  mb::ok(nullptr, MESSAGE_LATER_VERSION, name, kind, value, current ? current : "");
  return CODE_LATER_VERSION;
}

// DebugTrace [Robust] [file]: opens the script's trace log.
int script::pragma_debug_trace(const char* value, int file_index, int line) {
  if (trace_file != INVALID_HANDLE_VALUE) {
    log_error(file_index, line, CODE_TRACE_TWICE);
    return 0;
  }
  std::string name = value ? value : "";
  bool robust = starts_nc(name, "Robust");
  if (robust) name = trim(name.substr(6));
  if (name.empty()) {
    char base[PATH_SIZE] = "";
    if (file_path[0]) file::get_filename_name(file_path, base);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, " [%08X].log", static_cast<uint32_t>(tick_run_start));
    name = std::string(base) + stamp;
  }
  if (name.find_first_of("\\/:") == std::string::npos) {
    char folder[PATH_SIZE] = "";
    file::get_application_data_path(folder, 0);
    std::string logs = std::string(folder);
    if (!logs.empty() && logs.back() != '/' && logs.back() != '\\') logs += '/';
    logs += "CadrelLogs/";
    // A missing folder is made here; a failure shows as the create's.
    file::wapi_create_directory(logs.c_str(), nullptr);
    name = logs + name;
  }
  if (name.size() > 6 && ends_nc(name, "Robust")) return CODE_PRAGMA_SYNTAX;
  int result = 0;
  HANDLE handle = INVALID_HANDLE_VALUE;
  {
    file::stream_creates as_it_goes;  // a trace is read while the script runs
    handle = file::create(name.c_str(), file::FO_WRITE | file::FO_NO_ERROR_REPORT, &result);
  }
  if (handle == INVALID_HANDLE_VALUE) {
    set_extended_error_data("[%08X '%s']", static_cast<uint32_t>(result), name.c_str());
    log_error(file_index, line, CODE_TRACE_FAILED);
    return 0;
  }
  trace_file = handle;
  preprocess.trace_robust = robust;
  set_extended_error_data("['%s']", name.c_str());
  log_error(file_index, line, CODE_TRACE_CREATED);
  char when[64] = "";
  date::date_to_string(when, LOCAL_DATE_TIME);
  char header[PATH_SIZE + 128];
  int length = std::snprintf(header, sizeof header, "Start Cadrel Trace Log at %s  File: %s\r\n", when, file_path);
  if (length > static_cast<int>(sizeof header) - 1) length = static_cast<int>(sizeof header) - 1;
  file::write(trace_file, header, length);
  return 0;
}

// ---- Header comments ----

int script::pragma_get_comments(xStringPool* source_pool, xStringPool* lines) {
  if (source_pool == nullptr || lines == nullptr) return ERROR_PARAMETER;
  int size = source_pool->get_pool_size();
  const char* data = size > 0 ? source_pool->get_string_pointer(0) : nullptr;
  std::string_view rest(data ? data : "", data ? strnlen(data, static_cast<size_t>(size)) : 0);
  while (!rest.empty()) {
    size_t end = rest.find_first_of("\r\n");
    std::string line(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    const char* at = line.c_str();
    if (xString::detail::compare_no_case(next_word(&at).c_str(), "#pragma") != 0 || xString::detail::compare_no_case(next_word(&at).c_str(), "c") != 0) continue;
    std::string text(at);
    size_t cut = std::min(text.find("/* "), text.find("// "));
    if (cut != std::string::npos) text.resize(cut);
    text = trim(text);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == '\f')) text.pop_back();
    int result = lines->append_string(text.c_str(), static_cast<int>(text.size()));
    if (result >= 0) result = lines->append_string_line_ending();
    if (result < 0) return result;
  }
  return 0;
}
