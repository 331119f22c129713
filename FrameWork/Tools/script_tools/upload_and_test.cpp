// Upload and test: the document exported to the FTP server or copied to a
// folder, then, after the delay, its test address opened in a code view, a
// page view or the default browser.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Print/print/print.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_cache.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/ftp.h"
#include "FrameWork/Support/files/internet.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/script_tools/script_tools.h"
#include "FrameWork/Tools/script_tools/upload_control.h"
#include "Platform/desktop_shell.h"
#include "Platform/win/input.h"

namespace {

constexpr int UPLOAD_NOT_SAVED = 4119;
constexpr int UPLOAD_NO_URL = 4118;
constexpr int UPLOAD_UNTITLED_RESULT = static_cast<int>(0x82100000u);

bool upload_shift_down() { return (win::GetKeyState(win::VK_SHIFT) & 0x8000) != 0; }

// Wipes the record (it holds the password) when it goes.
struct upload_record_holder {
  std::unique_ptr<upload_control_s> record = std::make_unique<upload_control_s>();
  ~upload_record_holder() {
    volatile unsigned char* p = reinterpret_cast<volatile unsigned char*>(record.get());
    for (size_t i = 0; i < sizeof(upload_control_s); ++i) p[i] = 0;
  }
};

std::string upload_error_text(int code) {
  char text[support::WINDOWS_ERROR_TEXT_SIZE + support::RESULT_TEXT_SIZE] = "";
  support::translate_windows_error(code, text, 1);
  return text;
}

int upload_by_ftp(mapped_data* document, upload_control_s* record, progress* bar) {
  HINSTANCE module = script_tools::instance();
  // 1. A server.
  if (record->server_url[0] == 0) {
    mb::ok(module, UPLOAD_NO_URL);
    return ERROR_CANCEL;
  }
  // 2. The document exported into a temporary file.
  std::vector<char> temporary(4096, 0);
  int failure = 0;
  HANDLE handle = file::create(temporary.data(), 0, &failure, "Script Tools");
  if (handle == INVALID_HANDLE_VALUE) {
    mb::internal("script_tools::upload_and_test", 1, failure);
    return static_cast<int>(static_cast<uint32_t>(ERROR_WINDOWS_API) | static_cast<uint32_t>(failure));
  }
  const std::string local = temporary.data();
  if (const int rc = document->export_file(handle, 0); rc < 0) {
    file::close(handle);
    file::delete_file(local.c_str());
    return rc;
  }
  file::close(handle);
  // 3. The log-in.
  bar->update(10);
  bar->set_message("Log into server");
  ftp connection;
  if (const int rc = connection.connect(record->server_url, record->user_id, record->password,
                                        static_cast<int>(record->port), 0);
      rc < 0) {
    if (const int message = script_tools::connect_failure_message(rc); message == script_tools_messages::LOGIN_ERROR)
      mb::ok(module, message, rc & 0xFFFF, upload_error_text(rc).c_str());
    else if (message != 0)
      mb::ok(module, message);
    file::delete_file(local.c_str());
    return rc;
  }
  // 4. The upload.
  bar->update(20);
  bar->set_message("Uploading file");
  const std::string remote = std::string(record->target_path) + "/" + record->target_name;
  const int put = connection.put_file(local.c_str(), remote.c_str());
  file::delete_file(local.c_str());
  if (put < 0) {
    if (const int message = script_tools::upload_failure_message(put); message == script_tools_messages::FTP_ERROR) {
      char text[4096] = "";
      internet::translate_internet_error(put, text);
      mb::ok(module, message, text);
    } else if (message != 0) {
      mb::ok(module, message, put & 0xFFFF, upload_error_text(put).c_str());
    }
    connection.disconnect();
    return put;
  }
  // 5. Done.
  bar->update(80);
  bar->set_message("Closing connection");
  connection.disconnect();
  bar->update(90);
  return 0;
}

int upload_by_copy(mapped_data* document, const upload_control_s* record, progress* bar) {
  std::string destination = record->target_path;
  if (!destination.empty() && destination.back() != '/' && destination.back() != '\\') destination += '/';
  destination += record->target_name;
  if (const int rc = document->export_file(destination.c_str(), 0); rc < 0) {
    file::delete_file(destination.c_str());
    return rc;
  }
  bar->update(90);
  return 0;
}

int upload_open_in_view(const char* url, int file_type) {
  dll_control_s* app = html_tools::app();
  if (app == nullptr || app->open_file == nullptr) {
    mb::internal("script_tools::upload_and_test", 2, -1);
    return ERROR_CONDITION;
  }
  print_open_file_s request{url, file_type, 0};
  const int rc = app->open_file(&request);
  return rc < 0 ? rc : 0;
}

}  // namespace

script_upload_hooks_s& script_tools::upload_hooks() {
  static script_upload_hooks_s hooks;
  return hooks;
}

int script_tools::upload_and_test(edit_data_exchange* exchange) {
  if (exchange == nullptr || exchange->document == nullptr) return ERROR_PARAMETER;
  mapped_data* document = exchange->document;
  // 1. Only a saved document.
  const char* name = document->get_filename();
  if (document->is_untitled() || name == nullptr || name[0] == 0) {
    mb::ok(instance(), UPLOAD_NOT_SAVED);
    return UPLOAD_UNTITLED_RESULT;
  }
  const std::string file_name = name;
  // 2. Its settings.
  upload_record_holder holder;
  upload_control_s* record = holder.record.get();
  load_settings(file_name.c_str(), record);
  // 3. The dialog unless the settings repeat.
  if (upload_shift_down() || record->repeat_settings == 0) {
    record->file_name_slot = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(file_name.c_str()));
    const int rc = upload_hooks().query ? upload_hooks().query(file_name.c_str(), record)
                                        : upload_and_test_query(record);
    record->file_name_slot = 0;
    if (rc != 0) return rc;
    if (const int saved = save_settings(file_name.c_str(), record); saved < 0) return saved;
  }
  // A stored name that would climb out of the target is not followed.
  if (!is_plain_target_name(record->target_name)) {
    mb::ok(nullptr, script_tools_messages::FIELD_SYNTAX, "Filename", script_tools_messages::PLAIN_NAME_RULE);
    return ERROR_SYNTAX;
  }
  // 4. - 6. The upload or copy.
  progress bar;
  bar.create("Upload Script", 0, nullptr, nullptr);
  bar.set_message("Exporting file");
  const int uploaded = record->method == 0 ? upload_by_ftp(document, record, &bar) : upload_by_copy(document, record, &bar);
  if (uploaded != 0) {
    bar.destroy();
    return uploaded;
  }
  // 7. The test.
  const auto show = [&](const char* text) {
    bar.set_message("%s", text);
    if (upload_hooks().show) upload_hooks().show(text);
  };
  const uint32_t action = record->test_action;
  if (action == 0 || action > 4) {
    bar.destroy();
    return 0;
  }
  run_delay(record->load_delay, show, [](int ms) {
    if (upload_hooks().sleep) upload_hooks().sleep(ms);
    else std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  });
  file::icm_flush_file(record->test_url);
  int rc = 0;
  switch (action) {
    case 1:
      show("Lunching to Code View");
      rc = upload_open_in_view(record->test_url, 6402);
      break;
    case 2:
      show("Lunching to Page View");
      rc = upload_open_in_view(record->test_url, 6401);
      break;
    case 3:
      show("Lunching to Browse View");
      bar.destroy();
      mb::ok("Browse not complete");
      return 0;
    default:
      show("Lunching to Default Browser");
      platform::desktop_open(record->test_url);
      break;
  }
  bar.destroy();
  // 8.
  return rc;
}
