// The PHP validator: the validator entry with its log, heading and tab, the
// checks (the interpreter on a temporary copy, then the HTML validator), and
// the interpreter's output turned into entries.
#include "FrameWork/Support/ui/icon_file.h"
#include "FrameWork/Tools/php/php_tools.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/php/php_settings.h"
#include "FrameWork/Tools/validator/hv_reference.h"
#include "Platform/file_handle.h"
#include "Platform/module_path.h"
#include "Platform/piped_process.h"
#include "Platform/process.h"
#include "Platform/win/images.h"

namespace {

constexpr int PHP_POLLS = 30;
constexpr uint32_t PHP_POLL_INTERVAL_MS = 1000;
// 1048575 bytes. phpv_add_output splits a longer line into several entries instead of dropping the
// rest.
constexpr size_t PHP_LONGEST_LINE = 0xFFFFF;
std::atomic<uint32_t> php_poll_interval{PHP_POLL_INTERVAL_MS};

// Only the address matters: it stands in for a module handle, and the icon must be added and
// loaded under the same one.
const char php_php_icon_mark = 0;
// Guards both the tab counter and the cached icon handle below.
std::mutex php_tab_lock;
int php_tab_counter = 0;
HANDLE php_tab_icon = nullptr;

// Changes single ASCII letters only and ignores the locale, so a lowered text keeps its length and
// bytes above 0x7F stay as they are. phpv_add_output relies on this when it uses offsets found in
// the lowered text on the original.
char php_ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string php_lower(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = php_ascii_lower(c);
  return out;
}

std::string php_name_part(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// A path without a separator gives an empty folder, which php_create_copy takes as "no place
// beside the document".
std::string php_folder_part(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

// A snapshot of a log's counts. php_validator takes one before the checks and compares it
// afterwards, so entries that a caller's log already held do not count against this document.
struct php_counts_s {
  int32_t info, advisory, warning, error;
  explicit php_counts_s(const info_view_log* l)
      : info(l->info_count), advisory(l->advisory_count), warning(l->warning_count), error(l->error_count) {}
  bool operator==(const php_counts_s& o) const {
    return info == o.info && advisory == o.advisory && warning == o.warning && error == o.error;
  }
};

// A 16x16 icon file for the log tab (a blue square with a white bar).
std::vector<unsigned char> php_icon_file() {
  return icon_file(16, [](int x, int y) {
    // The bar covers rows 7 to 8 and columns 3 to 12, so it is 10 pixels wide and 2 high.
    const bool bar = y >= 7 && y <= 8 && x >= 3 && x <= 12;
    return bar ? icon_pixel_s{255, 255, 255} : icon_pixel_s{200, 80, 60};
  });
}

HANDLE php_load_icon() {
  std::lock_guard<std::mutex> hold(php_tab_lock);
  // Only a successful load is cached. After a failure the next call tries LoadImageA again, while
  // the once flag keeps the resource from being added twice.
  if (php_tab_icon == nullptr) {
    HINSTANCE module = reinterpret_cast<HINSTANCE>(const_cast<char*>(&php_php_icon_mark));
    static std::once_flag added;
    std::call_once(added, [module] {
      const std::vector<unsigned char> file = php_icon_file();
      win::add_icon_resource(module, "PH_DE_TAB_ICON", file.data(), file.size());
    });
    php_tab_icon = win::LoadImageA(module, "PH_DE_TAB_ICON", win::IMAGE_ICON, 16, 16, 0);
  }
  return php_tab_icon;
}

// The temporary copy: "vqvx_<name>.php" beside the document, made new (a
// file of that name there already is never touched); else the same name,
// or a fresh one, in the private temporary folder. The handle and its name.
HANDLE php_create_copy(const std::string& folder, const std::string& name, std::string* made) {
  platform::file_open_request request;
  request.read = true;
  request.write = true;
  request.create = true;
  request.exclusive = true;
  // The document's own extension stays in the name: "index.php" becomes "vqvx_index.php.php", and
  // a document without a name gives "vqvx_.php".
  const std::string file = "vqvx_" + name + ".php";
  std::vector<std::string> tries;
  // An empty folder has to be skipped, or the leading "/" would put the copy in the root folder.
  if (!folder.empty()) tries.push_back(folder + "/" + file);
  const std::string temporary = platform::temp_folder();
  if (!temporary.empty()) tries.push_back(temporary + (temporary.back() == '/' ? "" : "/") + file);
  for (const std::string& candidate : tries) {
    HANDLE handle = platform::file_open_shared(candidate.c_str(), request);
    if (handle != INVALID_HANDLE_VALUE) {
      *made = candidate;
      return handle;
    }
  }
  return platform::create_temporary_file("vqvx", "php", made);
}

// Expects text already lowered. "error:" is tested first, so a line holding both words is an
// error; "PHP Parse error: ..." matches, while "No syntax errors detected" has no colon after the
// word and is plain information.
int php_kind_of(const std::string& lowered) {
  if (lowered.find("error:") != std::string::npos) return IV_TYPE_ERROR;
  if (lowered.find("warning:") != std::string::npos) return IV_TYPE_WARNING;
  return IV_TYPE_INFO;
}

// The n of "php on line n", or -1.
int php_line_of(const std::string& lowered) {
  static const char marker[] = "php on line ";
  // A marker with no digit after it is passed over and the search goes on one character later, so
  // an earlier chance match does not hide a real line number.
  for (size_t at = lowered.find(marker); at != std::string::npos; at = lowered.find(marker, at + 1)) {
    // sizeof counts the closing NUL of the marker, hence the minus 1 to land on the first digit.
    size_t digit = at + sizeof marker - 1;
    if (digit >= lowered.size() || lowered[digit] < '0' || lowered[digit] > '9') continue;
    long long n = 0;
    // The bound on n stops the loop after nine digits at most, so the largest result is 999999999
    // and the cast to int cannot overflow.
    for (; digit < lowered.size() && lowered[digit] >= '0' && lowered[digit] <= '9' && n < 100000000; ++digit)
      n = n * 10 + (lowered[digit] - '0');
    return static_cast<int>(n);
  }
  return -1;
}

}  // namespace

void php_tools::set_poll_interval(uint32_t milliseconds) {
  php_poll_interval.store(milliseconds != 0 ? milliseconds : PHP_POLL_INTERVAL_MS);
}

int php_tools::phpv_add_output(info_view_log* target, const std::string& output, const char* temporary_name,
                               const char* document_name) {
  // 4. The copy's name becomes the document's.
  const std::string shown = document_name != nullptr && document_name[0] ? document_name : "Untitled PHP";
  std::string text;
  const std::string from = php_lower(temporary_name != nullptr ? temporary_name : "");
  if (from.empty()) {
    text = output;
  } else {
    // The name is looked for without regard to ASCII case, but the pieces are cut from the
    // original output, so the rest of the message keeps its capitals.
    const std::string lowered = php_lower(output);
    size_t at = 0;
    for (size_t hit; (hit = lowered.find(from, at)) != std::string::npos; at = hit + from.size())
      text.append(output, at, hit - at).append(shown);
    // The tail after the last hit, or the whole output when the name does not occur.
    text.append(output, at, std::string::npos);
  }
  // 5. One entry per non-empty line; NULs in the output are dropped, so a
  // line is never cut short by one.
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    // The remainder of an overlong line starts the next round and becomes an entry of its own.
    if (end - start > PHP_LONGEST_LINE) end = start + PHP_LONGEST_LINE;
    std::string line = text.substr(start, end - start);
    start = end;
    while (start < text.size() && (text[start] == '\r' || text[start] == '\n')) ++start;
    const size_t first = line.find_first_not_of(" \t\v\f");
    if (first == std::string::npos) continue;
    line = line.substr(first, line.find_last_not_of(" \t\v\f") - first + 1);
    const std::string lowered = php_lower(line);
    iv_index_entry_s entry{};
    entry.type = static_cast<uint32_t>(php_kind_of(lowered));
    const int number = php_line_of(lowered);
    entry.start_column = entry.end_column = number >= 0 ? 0 : -1;
    entry.start_line = entry.end_line = number >= 0 ? number - 1 : -1;
    entry.file_type = static_cast<int32_t>(PHP_FILE_TYPE);
    entry.target = shown.c_str();
    // The first failure ends the work; entries added before it stay in the log.
    if (const int rc = target->add_string(&entry, line.c_str()); rc < 0) return rc;
  }
  return 0;
}

int php_tools::phpv_parse_output(const char* temporary_name, const char* document_name,
                                 platform::piped_process* process) {
  // 1. Thirty looks, the pipe drained between them.
  std::string output;
  bool ended = false;
  for (int poll = 0; poll < PHP_POLLS && !ended; ++poll) {
    const uint32_t step = php_poll_interval.load();
    // Each look is cut into 10 ms slices, so at 1000 ms a finished interpreter is noticed within
    // about 10 ms and not after a full second. An interval below 10 still gives one slice.
    for (uint32_t waited = 0; waited < step; waited += 10) {
      // The pipe must be emptied while waiting, since an interpreter with much to say would block
      // on a full pipe and never end.
      if (!platform::read_piped_output(process, &output, PHP_OUTPUT_LIMIT)) break;
      const int state = platform::piped_process_state(process, nullptr);
      if (state != 0) {
        ended = true;  // a failing look counts as the last
        break;
      }
      platform::sleep_milliseconds(10);
    }
  }
  // 2.
  if (!ended) return log->add_printf(IV_TYPE_ERROR, "%s", "Timeout while validating PHP") < 0 ? ERROR_CONDITION : 0;
  // 3. What is left in the pipe after the end; a program the interpreter
  // left behind that keeps the pipe open is not waited for past a second.
  for (int tries = 0; !process->output_ended && tries < 100; ++tries) {
    // Unlike the time-out, a read failure here is a negative result, which ends php_validate
    // before the HTML check.
    if (!platform::read_piped_output(process, &output, PHP_OUTPUT_LIMIT)) return ERROR_FILE_IO;
    if (!process->output_ended) platform::sleep_milliseconds(10);
  }
  return phpv_add_output(log, output, temporary_name, document_name);
}

int php_tools::php_validate(unsigned long run_flags) {
  // One copy serves the whole run, so settings changed meanwhile take effect only with the next
  // run.
  const php_settings_s settings = php_settings::get();
  // 1. The interpreter on a copy of the document.
  if (settings.interpreter[0] != 0) {
    log->add_printf(IV_TYPE_NONE, "%s", "Validating PHP Code...");
    // Kept so that each way out of this block can put the caller's indent back; a new early return
    // must do the same.
    const int indent = log->indent;
    log->indent += 5;
    const std::string document_name = document->get_filename();
    std::string copy;
    HANDLE handle = php_create_copy(php_folder_part(document_name), php_name_part(document_name), &copy);
    if (handle == INVALID_HANDLE_VALUE) {
      log->indent = indent;
      return ERROR_FILE;
    }
    int result = document->export_file(handle, 0);
    // The copy is closed before the interpreter is started on it, and also before the deletion
    // when the export failed.
    platform::file_close(handle);
    if (result < 0) {
      file::delete_file(copy.c_str());
      log->indent = indent;
      return result;
    }
    const std::string interpreter = settings.interpreter;
    const std::vector<std::string> arguments = {interpreter, "-l", copy};
    platform::piped_process process;
    if (!platform::start_piped_process(interpreter.c_str(), arguments, php_folder_part(interpreter).c_str(), &process)) {
      log->add_printf(IV_TYPE_ERROR, "%s", "Could not start PHP");
      // An interpreter that does not start is reported in the log but is no failure of the run, so
      // the HTML check still follows.
      result = 0;
    } else {
      result = phpv_parse_output(copy.c_str(), document_name.c_str(), &process);
    }
    // Reached after a failed start, a time-out and a normal end alike, so the process is released
    // and the copy deleted before the result is looked at.
    platform::release_piped_process(&process);
    file::delete_file(copy.c_str());
    log->indent = indent;
    if (result < 0) return result;
  }
  // 2. The HTML validator over the same document.
  if (settings.check_html) {
    log->add_printf(IV_TYPE_NONE, "%s", "Validating HTML Code...");
    const int indent = log->indent;
    log->indent += 5;
    int result = 0;
    {
      html_tools tools;
      result = tools.hv_setup(document, log, report, true);
      // Runs only if the setup succeeded; otherwise the setup's error is the result.
      if (result >= 0) result = tools.html_validate(static_cast<int>(run_flags));
    }
    log->indent = indent;
    if (result < 0) return result;
  }
  return 0;
}

int php_tools::php_validator(int mode, void* target, void* caller_log, progress* given_report,
                             unsigned long run_flags) {
  if (mode == 2) return html_tools::hv_xr_initialize(nullptr);
  if (mode == 3) return 0;
  if ((mode != 0 && mode != 1) || target == nullptr) return ERROR_PARAMETER;
  // 1. and 2.
  info_view_log local;
  php_tools run;
  // Decides the shape of the run: a caller's log gets only the heading, the entries and a closing
  // remark, while the local log also gets a summary and a tab.
  run.callers_log = caller_log != nullptr;
  run.log = run.callers_log ? static_cast<info_view_log*>(caller_log) : &local;
  // The log arrives as an untyped pointer, so its class is checked before anything is read from it
  // or written to it.
  if (!info_view_log::is_valid_class(run.log)) return ERROR_PARAMETER;
  run.report = given_report;
  run.flags = run_flags;
  const php_counts_s before(run.log);
  // 3.
  const std::string name = mode == 0 ? php_name_part(static_cast<const char*>(target))
                                     : std::string(static_cast<mapped_data*>(target)->get_filename());
  if (run.callers_log) run.log->add_printf(IV_TYPE_NONE, "Validating PHP for: %s %s", name.c_str(), "");
  // 4.
  edit_access access;
  dll_control_s* record = html_tools::app();
  access.manager = record != nullptr ? static_cast<edit_manager*>(record->edit_manager) : nullptr;
  if (mode == 0) {
    if (run.report != nullptr) run.report->set_submessage("Opening file...");
    int status = 0;
    run.document = access.access_file(static_cast<const char*>(target), &status, 16);
    if (run.report != nullptr) run.report->set_submessage("%s", "");
    if (run.document == nullptr) {
      // The low 20 bits of the status are taken as a Windows error code. Zero means no code is
      // known and gives ERROR_FILE; any other is combined with ERROR_WINDOWS_API.
      const int code = status & 0xFFFFF;
      char text[1024] = "";
      support::translate_windows_error(code, text, 1);
      // A caller's log has its heading already; the local one would get it only after a successful
      // open.
      if (!run.callers_log) run.log->add_printf(IV_TYPE_NONE, "Validating PHP for: %s %s", name.c_str(), "");
      run.log->add_printf(IV_TYPE_ERROR, "    Unable to open file: %s)", text);
      return code == 0 ? ERROR_FILE : (ERROR_WINDOWS_API | code);
    }
  } else {
    run.document = static_cast<mapped_data*>(target);
  }
  // 5.
  progress own_progress;
  if (!run.callers_log) {
    const char* shown = run.document->get_filename();
    // A document without a file name is headed by its title.
    if (*shown == 0) shown = run.document->title;
    run.log->add_printf(IV_TYPE_NONE, "Validating PHP for: %s %s", shown, "");
    if (run.report == nullptr) {
      own_progress.create("Validating PHP ...", 500, nullptr, nullptr);
      own_progress.set_message("Checking Document");
      run.report = &own_progress;
    }
    if (const int rc = html_tools::hv_xr_initialize(nullptr); rc < 0) return rc;
  } else if (!hv_reference::run_wide()->initialized) {
    if (const int rc = html_tools::hv_xr_initialize(nullptr); rc < 0) return rc;
  }
  // 6.
  const int indent = run.log->indent;
  // The indents add up: php_validate's headings stand 5 deeper than the caller's entries, and the
  // findings under them 10 deeper.
  run.log->indent += 5;
  const int result = run.php_validate(run_flags);
  run.log->indent = indent;
  if (result < 0) return result;
  // 7.
  if (run.callers_log) {
    // The remark is added only if the info, advisory, warning and error counts are all unchanged;
    // a single new information entry is enough to leave it out.
    if (php_counts_s(run.log) == before) run.log->append_string(", completed with no errors");
    return 0;
  }
  // 8.
  own_progress.destroy();
  run.log->add_error_summary(nullptr, -1, -1, -1);
  HANDLE icon = php_load_icon();
  if (icon == nullptr) {
    mb::internal("php_tools::php_validator", 2, -1);
    return ERROR_CONDITION;
  }
  run.log->tab_icon = reinterpret_cast<intptr_t>(icon);
  char tab[48];
  {
    // The number is raised and read under the lock, so two runs at the same time get different tab
    // names; the first is "Validate PHP 1".
    std::lock_guard<std::mutex> hold(php_tab_lock);
    std::snprintf(tab, sizeof tab, "Validate PHP %d", ++php_tab_counter);
  }
  const int shown = run.log->display_tab(tab, nullptr);
  // Results of zero or more from display_tab are all reported as 0.
  return shown < 0 ? shown : 0;
}
