// The error report: the generated files, the archive, the upload and its
// answer, and the background report.
#include "FrameWork/Tools/report/error_report.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/process.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/sysman.h"
#include "FrameWork/Support/files/cloud.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/files/http.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/pk_zip.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/report/error_report_detail.h"

// Declared at global scope on purpose: inside the unnamed namespace below, the same line would
// declare a different function, private to this file.
int register_error_report_resources(HINSTANCE module);

namespace {

// Only the address matters. It is unique in the process and serves as the module handle for this
// library's messages; the value is not read.
const char error_report_module_mark = 0;
constexpr const char* REPORT_SECTION = "Application Control";
// Used twice: as a transfer limit for the session and as the point where the reading of the answer
// stops.
constexpr int REPORT_ANSWER_LIMIT = 65536;

// The field is read up to its size at most, so it need not end in a zero. Backslashes become
// slashes and one is added at the end: "C:\Tmp" gives "C:/Tmp/". An empty path stays empty.
// delete_generated_files relies on this form when it compares folders.
std::string report_folder(const char* path) {
  std::string folder(path, strnlen(path, APP_PATH_SIZE));
  for (char& c : folder)
    if (c == '\\') c = '/';
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

std::string report_temporary_folder() { return report_folder(html_tools::app()->tmp_path); }

// The generated files and the archive all take this as the start of their path, so a later report
// of the same application uses the same names again.
std::string report_base_name() {
  const dll_control_s* record = html_tools::app();
  return report_temporary_folder() + std::string(record->app_name, strnlen(record->app_name, sizeof record->app_name));
}

// Through the save routine: a kill or a full disk never leaves a cut file.
bool report_write(const std::string& path, const std::string& text) {
  return file_cloud::save_whole_file(path.c_str(), text.data(), text.size()) >= 0;
}

void report_status(const char* text) {
  // The callback may be unset, in which case the text is dropped. It takes a non-const pointer,
  // hence the cast.
  if (app_callback status = html_tools::app()->sb_set_status) status(const_cast<char*>(text));
}

// True from the start of a background report until its work has ended. It lets one such report run
// at a time.
std::atomic<bool>& report_running() {
  static std::atomic<bool> running{false};
  return running;
}
// Kept here so that a later call can join it. A std::thread that is destroyed while still joinable
// ends the program, so background_wait has to be called before exit.
std::thread& report_thread() {
  static std::thread thread;
  return thread;
}

// Lines of the computer's data that name a secret are left out.
std::string report_without_secrets(const std::string& text) {
  std::istringstream in(text);
  std::string out, line;
  while (std::getline(in, line)) {
    // The capitals are for the test only; a kept line goes out as it was written.
    std::string upper = line;
    for (char& c : upper)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // Only the part before the first "=" or ":" is searched. "db_password=x" is left out, while
    // "PATH=/opt/token" stays because the word is in the value. A line with neither sign stays as
    // well.
    const size_t cut = upper.find_first_of("=:");
    const std::string name = upper.substr(0, cut);
    if (cut != std::string::npos &&
        (name.find("PASSWORD") != std::string::npos || name.find("SECRET") != std::string::npos ||
         name.find("TOKEN") != std::string::npos || name.find("PASSWD") != std::string::npos ||
         name.find("API_KEY") != std::string::npos))
      continue;
    out += line + "\n";
  }
  return out;
}

}  // namespace

HINSTANCE error_report::instance() {
  // A static initializer runs once, even when several threads arrive together, so the resources
  // are registered a single time and before the handle is first used.
  static const HINSTANCE module = [] {
    HINSTANCE mark = reinterpret_cast<HINSTANCE>(const_cast<char*>(&error_report_module_mark));
    register_error_report_resources(mark);
    return mark;
  }();
  return module;
}

// Looks for the phrase anywhere in the answer, with A to Z taken as small letters. It works by
// length, so the answer need not end in a zero and may contain zeros.
int error_report::answer_accepted(const char* answer, size_t length) {
  static const char wanted[] = "file submitted";
  constexpr size_t size = sizeof wanted - 1;
  // Besides refusing null, this makes sure that at least one starting point exists. The phrase has
  // 14 characters, so an answer of 20 is tried from 0 to 6.
  if (answer == nullptr || length < size) return 0;
  for (size_t at = 0; at + size <= length; ++at) {
    size_t i = 0;
    for (; i < size; ++i) {
      char c = answer[at + i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != wanted[i]) break;
    }
    if (i == size) return 1;
  }
  return 0;
}

// ---- Settings ----

int error_report::read_options(error_report_options_s* options) {
  ini settings;
  settings.set_section(REPORT_SECTION);
  int value = 0;
  *options = error_report_options_s{};
  // The structure was just reset, so a setting that is missing or unreadable keeps its default.
  // The result is 0 in any case.
  if (settings.read("Log Mode", &value) >= 0) options->log_mode = value;
  if (settings.read("Auto Report on Exception", &value) >= 0) options->auto_exception = value;
  if (settings.read("Auto Report on Internal Error", &value) >= 0) options->auto_internal = value;
  if (settings.read("Automatically Submit Report", &value) >= 0) options->auto_submit = value;
  return 0;
}

int error_report::write_options(const error_report_options_s& options) {
  ini settings;
  settings.set_section(REPORT_SECTION);
  // The first failure stops the rest and is returned; the settings written before it remain.
  int rc = settings.write("Log Mode", options.log_mode);
  if (rc >= 0) rc = settings.write("Auto Report on Exception", options.auto_exception);
  if (rc >= 0) rc = settings.write("Auto Report on Internal Error", options.auto_internal);
  if (rc >= 0) rc = settings.write("Automatically Submit Report", options.auto_submit);
  return rc < 0 ? rc : 0;
}

std::string error_report::application_log_name() {
  const dll_control_s* record = html_tools::app();
  // The log named in the application's record wins. Without one the name is built from the data
  // folder and the application's name, whether or not such a file exists.
  if (record->fnLog[0] != 0) return std::string(record->fnLog, strnlen(record->fnLog, sizeof record->fnLog));
  return report_folder(record->uad_path) + std::string(record->app_name, strnlen(record->app_name, sizeof record->app_name)) +
         ".log";
}

int error_report::clear_log() {
  const std::string name = application_log_name();
  // Opened only to learn whether the log is there and can be read before the user is asked. It is
  // closed again before the removal.
  std::FILE* log = std::fopen(name.c_str(), "rb");
  if (log == nullptr) {
    // Kept at once, because the calls that follow may change errno.
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) {
      mb::ok(instance(), error_report_messages::NO_LOG);
      return error_report_messages::NO_LOG;
    }
    mb::ok(instance(), error_report_messages::LOG_ACCESS, static_cast<unsigned>(ERROR_FILE | ERROR_CT_WINDOWS | 5));
    return error_report_messages::LOG_ACCESS;
  }
  std::fclose(log);
  // A user who declines gets 0, the same result as a log that was cleared. The failures return the
  // number of the message that was shown.
  if (mb::ok_cancel(instance(), error_report_messages::CLEAR_LOG) != mb::IDOK) return 0;
  if (std::remove(name.c_str()) != 0) {
    mb::ok(instance(), error_report_messages::LOG_ACCESS, static_cast<unsigned>(ERROR_FILE | ERROR_CT_WINDOWS | 5));
    return error_report_messages::LOG_ACCESS;
  }
  return 0;
}

// ---- The report ----

int error_report::write_generated_files() {
  // Makes the three files in a fixed order and refers to them by position afterwards: 0 the log, 1
  // the processes, 2 the computer. All three are listed before the first is written, so after a
  // failure the caller can delete whatever already exists.
  const std::string base = report_base_name();
  files.clear();
  files.push_back({base + " Log.txt", 0});
  files.push_back({base + " Process List.txt", 0});
  files.push_back({base + " Info.txt", 0});
  // The log copy.
  const dll_control_s* record = html_tools::app();
  std::string log = "Application Log File Not Available";
  // No log configured is normal and leaves the substitute sentence in the file. A configured log
  // that cannot be opened ends the report with an error.
  if (record->fnLog[0] != 0) {
    std::ifstream in(record->fnLog, std::ios::binary);
    if (!in) {
      mb::internal("error_report::report_error_data", 1, -1);
      return ERROR_CONDITION;
    }
    std::stringstream text;
    text << in.rdbuf();
    log = text.str();
  }
  if (!report_write(files[0].path, log)) {
    mb::internal("error_report::report_error_data", 2, -1);
    return ERROR_CONDITION;
  }
  // The processes.
  std::string processes = "Process Data Not Available";
  {
    process list;
    xStringPool pool;
    // Both calls must succeed and leave something in the pool, or the substitute sentence stays.
    // Zeros at the end of the pool are cut off, and if nothing is left after that the sentence is
    // put back.
    if (list.load_process_list() >= 0 && list.write_process_list(&pool) >= 0 && pool.get_pool_size() > 0)
      processes.assign(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size()));
    while (!processes.empty() && processes.back() == 0) processes.pop_back();
    if (processes.empty()) processes = "Process Data Not Available";
  }
  if (!report_write(files[1].path, processes)) {
    mb::internal("error_report::report_error_data", 3, -1);
    return ERROR_CONDITION;
  }
  // The computer.
  std::string computer = "Computer Data Not Available";
  {
    xStringPool pool;
    if (sysman::get_system_data(&pool) >= 0 && pool.get_pool_size() > 0) {
      computer.assign(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size()));
      while (!computer.empty() && computer.back() == 0) computer.pop_back();
      // Filtered before anything is written, so the lines left out do not reach the temporary file
      // or the archive.
      computer = report_without_secrets(computer);
    }
  }
  if (!report_write(files[2].path, computer)) {
    mb::internal("error_report::report_error_data", 4, -1);
    return ERROR_CONDITION;
  }
  return 0;
}

int error_report::pack() {
  // send() replaces the last four characters of this name, so the archive must keep an extension
  // of that length.
  archive = report_base_name() + " RED.zip";
  pk_zip zip;
  int rc = 0;
  // Packs whatever is in the list, the user's own files included. The first failure skips the
  // remaining steps and is returned.
  for (const error_report_file_s& f : files)
    if ((rc = zip.add_file(f.path.c_str(), nullptr, 1, 0)) < 0) break;
  if (rc >= 0) rc = zip.add_file_wrapup();
  if (rc >= 0) rc = zip.write_zip(archive.c_str());
  return rc < 0 ? rc : 0;
}

int error_report::delete_generated_files() {
  const std::string folder = report_temporary_folder();
  for (const error_report_file_s& f : files) {
    // Files marked as the user's are never removed, even when they lie in the temporary folder.
    if (f.user) continue;
    const size_t slash = f.path.find_last_of('/');
    // The folder must match exactly, so a file in a subfolder or elsewhere stays.
    if (slash == std::string::npos || f.path.substr(0, slash + 1) != folder) continue;
    std::remove(f.path.c_str());
  }
  return 0;
}

// Returns 0 when the report was accepted or left for mail, and an error code otherwise. The
// archive stays on disk in every case.
int error_report::send(bool background) {
  const dll_control_s* record = html_tools::app();
  const std::string address(record->uriErrorReport, strnlen(record->uriErrorReport, sizeof record->uriErrorReport));
  const size_t slash = archive.find_last_of('/');
  const std::string file_name = slash == std::string::npos ? archive : archive.substr(slash + 1);
  // 6. No address: the archive is left for mail, its path on the clipboard.
  if (address.empty()) {
    mb::ok(instance(), error_report_messages::EMAIL_ARCHIVE, file_name.c_str());
    clipboard board;
    if (board.create_new(record->hwFrame) >= 0) {
      board.post_ansi(archive.c_str());
      board.close();
    }
    return 0;
  }
  // 7.
  auto parts = std::make_unique<uri_components_s>();
  // An address that can be split but names no host is refused too, since there would be nothing to
  // connect to.
  if (file::get_uri_components(address.c_str(), parts.get()) < 0 || parts->host[0] == 0) {
    mb::internal("error_report::report_error_data", 5, -1);
    return ERROR_CONDITION;
  }
  http session;
  if (session.connect(parts.get(), nullptr) < 0) {
    mb::internal("error_report::report_error_data", 6, -1);
    return ERROR_CONDITION;
  }
  session.set_transfer_limits(REPORT_ANSWER_LIMIT, 120000, 1, 30);
  std::string form;
  for (const auto& [name, value] : {std::pair<const char*, const std::string*>{"reason", &reason},
                                    {"comment", &comment}, {"contact", &contact}, {"file", &file_name}}) {
    // Encoding may turn one byte into three, as a space into "%20", and the end needs one more: a
    // value of 3 bytes gets room for 10.
    std::vector<char> encoded(value->size() * 3 + 1);
    file::encode_uri_component(value->c_str(), encoded.data(), static_cast<int>(encoded.size()));
    if (!form.empty()) form += "&";
    form += std::string(name) + "=" + encoded.data();
  }
  std::FILE* stream = std::fopen(archive.c_str(), "rb");
  if (stream == nullptr) {
    mb::internal("error_report::report_error_data", 7, -1);
    return ERROR_CONDITION;
  }
  // The path is put behind a slash and the query added if there is one: "upload" and "a=1" give
  // "/upload?a=1".
  std::string path = std::string("/") + parts->path;
  if (parts->query[0] != 0) path += std::string("?") + parts->query;
  const int posted = session.post_file(path.c_str(), form.c_str(), archive.c_str(), stream, static_cast<int>(FT_ZIP));
  // Closed before the result is tested, so a failed upload does not leave the file open.
  std::fclose(stream);
  if (posted < 0) {
    mb::ok(instance(), error_report_messages::UPLOAD_FAILED, static_cast<unsigned>(posted));
    return posted;
  }
  // 8. The answer.
  std::string answer;
  std::vector<char> block(4096);
  // The limit is tested before each read, so the answer can pass it by less than one block of 4096
  // bytes.
  while (answer.size() < static_cast<size_t>(REPORT_ANSWER_LIMIT)) {
    // The count goes in as the room in the block and comes back as the bytes read, so it is set
    // again for each round.
    int count = static_cast<int>(block.size());
    const int read = session.read(block.data(), &count);
    if (read == ERROR_EOD) break;
    if (read < 0) {
      mb::ok(instance(), error_report_messages::NO_RESPONSE, static_cast<unsigned>(read));
      return read;
    }
    answer.append(block.data(), static_cast<size_t>(count));
  }
  if (answer_accepted(answer.data(), answer.size())) {
    // In the background the outcome appears in the status bar; otherwise the user gets a message
    // box.
    if (background) {
      report_status("Error Report Sent");
    } else {
      mb::ok(instance(), error_report_messages::SENT);
    }
    return 0;
  }
  if (background) {
    report_status("Could Not Send Error Report");
  } else {
    mb::ok(instance(), error_report_messages::NOT_ACCEPTED);
  }
  // The four characters of ".zip" are cut off, so "App RED.zip" gives "App RED [ERROR].txt", which
  // keeps the server's answer beside the archive.
  const std::string error_file = archive.substr(0, archive.size() - 4) + " [ERROR].txt";
  report_write(error_file, answer);
  return ERROR_EOD;
}

// The whole course of a report: generate the files, take up the exception mode, ask the user
// unless in the background, pack, delete the generated files, send. Each early return deletes the
// generated files first.
int error_report::report_error_data(int background) {
  error_report report;
  // 1.
  if (const int rc = report.write_generated_files(); rc < 0) {
    report.delete_generated_files();
    return rc;
  }
  // 2.
  {
    ini settings;
    settings.set_section(REPORT_SECTION);
    int mode = 0;
    if (settings.read("Exception Mode", &mode) >= 0) {
      // The mode becomes the reason, 3 giving "[3]", and is then set to 0 so that the next report
      // does not repeat it. A stored 0 is still read and gives "[0]".
      report.reason = "[" + std::to_string(mode) + "]";
      settings.write("Exception Mode", 0);
    }
  }
  // 3.
  std::unique_ptr<progress> meter;
  if (!background) {
    // The dialog gets the report itself to work on. Any result other than 0 ends the report before
    // something is packed or sent.
    const int result = error_report_dialog(&report);
    if (result != 0) {
      report.delete_generated_files();
      return result;
    }
    meter = std::make_unique<progress>();
    meter->set_flags(257);
    meter->create("Submit Error Data", 500, nullptr, nullptr);
  }
  // 4 and 5.
  const int packed = report.pack();
  // By now the archive has been written or has failed, so the separate files are no longer needed.
  // Deleting them before the upload keeps a failed connection from leaving them behind.
  report.delete_generated_files();
  if (packed < 0) {
    if (meter) meter->destroy();
    mb::internal("error_report::report_error_data", 4, packed);
    return ERROR_CONDITION;
  }
  if (meter) meter->set_message("Connecting to server");
  const int rc = report.send(background != 0);
  // Reached whatever the upload returned, so the progress window does not stay open after an
  // error.
  if (meter) meter->destroy();
  return rc;
}

uint32_t error_report::background_task(void*) {
  report_error_data(1);
  // Cleared after the report has ended, since from this moment another one may start. The report's
  // result is dropped, as nobody waits for it.
  report_running() = false;
  return 0;
}

int error_report::report_error_data_in_background() {
  // Without an error-report address there is nothing to send: the
  // background report never starts (the mail path needs the user).
  const dll_control_s* record = html_tools::app();
  if (record == nullptr || record->uriErrorReport[0] == 0) return 0;
  bool expected = false;
  // Tests and sets the flag in one step, so of two callers at the same time one goes on and the
  // other gets ERROR_EOD.
  if (!report_running().compare_exchange_strong(expected, true)) return ERROR_EOD;
  std::thread& thread = report_thread();
  // An earlier report has ended by now, but its thread object is still joinable. Assigning a new
  // thread to it in that state would end the program.
  if (thread.joinable()) thread.join();
  try {
    thread = std::thread([] { background_task(nullptr); });
  } catch (...) {
    // Starting a thread can throw. No task will run then to clear the flag, and if it stayed set
    // every later report would be refused.
    report_running() = false;
    return ERROR_WINDOWS_API | 8;
  }
  report_status("Sending Error Report");
  return 0;
}

// Waits for a report that is still running and returns at once when none was started or it was
// already joined.
int error_report::background_wait() {
  std::thread& thread = report_thread();
  if (thread.joinable()) thread.join();
  return 0;
}
