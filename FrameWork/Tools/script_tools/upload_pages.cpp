// The settings dialog of upload and test: the target page and the FTP
// server page over the document's upload control record.
#include "FrameWork/Tools/script_tools/upload_pages.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/ftp.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Tools/script_tools/script_tools.h"
#include "FrameWork/Tools/script_tools/upload_control.h"

namespace {

namespace upload_a_control {
constexpr int METHOD = 201, PATH = 202, BROWSE = 203, NAME = 204, ACTION = 205, URL_LABEL = 206, URL = 207,
              DELAY_LABEL = 208, DELAY = 209, REPEAT = 210;
}  // namespace upload_a_control

namespace upload_b_control {
constexpr int SERVER = 202, USER = 204, PASSWORD = 206, TEST = 207, PORT = 209, STATUS = 210;
}  // namespace upload_b_control

constexpr int UPLOAD_METHOD_LIST = 4200;
constexpr int UPLOAD_ACTION_LIST = 4205;
constexpr int UPLOAD_REPEAT_HINT = 4111;
constexpr int UPLOAD_TEST_PAUSE_MS = 1500;
constexpr int UPLOAD_FIELD_REQUIRED = static_cast<int>(0x80000000u);
constexpr int UPLOAD_FIELD_KEEP_BLANKS = 0x40000000;
// A decimal field (type 1) no greater than `maximum`.
constexpr int upload_number_field(int maximum) { return 0x01000000 | 0x20000000 | maximum; }
// A refusal the field reader has shown: the sheet stays open on the field.
constexpr int upload_refused(int id) { return static_cast<int>(0x80000000u | static_cast<uint32_t>(id)); }

void upload_page_wipe(void* data, size_t size) {
  volatile unsigned char* p = static_cast<volatile unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) p[i] = 0;
}

void upload_page_show(progress* bar, const char* text) {
  bar->set_message("%s", text);
  if (script_tools::upload_hooks().show) script_tools::upload_hooks().show(text);
}

void upload_page_pause(int ms) {
  if (script_tools::upload_hooks().sleep) script_tools::upload_hooks().sleep(ms);
  else std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The status a failed log-in test leaves: by the code's low 16 bits, the
// Windows text for the rest; a severe code leaves it empty.
std::string upload_test_status(int code) {
  if ((static_cast<uint32_t>(code) & 0xC0000000u) == 0xC0000000u) return "";
  switch (code & 0xFFFF) {
    case 12002: return "Attempt Timed Out";
    case 12005:
    case 12007: return "Bad URL or Address";
    case 12013:
    case 12014:
    case 12015: return "Bad User ID or Password";
    default: {
      char text[support::WINDOWS_ERROR_TEXT_SIZE + support::RESULT_TEXT_SIZE] = "";
      support::translate_windows_error(code, text, 1);
      return text;
    }
  }
}

void upload_keep_page(dialog_page*) {}

}  // namespace

// ---- The target page ----

script_upload_a::script_upload_a(upload_control_s* owner) : record(owner) {
  std::snprintf(template_name, sizeof template_name, "%s", "ScriptUpload01aDlg");
  module = script_tools::instance();
}

script_upload_a::~script_upload_a() = default;

int script_upload_a::load() {
  using namespace upload_a_control;
  HINSTANCE own = script_tools::instance();
  cb_load_list(own, METHOD, UPLOAD_METHOD_LIST);
  cb_select_lb_item(METHOD, record->method <= 1 ? static_cast<int>(record->method) : 0);
  tc_set(PATH, record->target_path);
  // The file name defaults to the document's own name.
  const char* document = reinterpret_cast<const char*>(static_cast<uintptr_t>(record->file_name_slot));
  if (record->target_name[0] == 0 && document != nullptr && document[0] != 0) {
    std::vector<char> name(UPLOAD_TEXT_SIZE, 0);
    file::get_filename(document, name.data(), UPLOAD_TEXT_SIZE);
    tc_set(NAME, name.data());
  } else {
    tc_set(NAME, record->target_name);
  }
  cb_load_list(own, ACTION, UPLOAD_ACTION_LIST);
  cb_select_lb_item(ACTION, record->test_action <= 4 ? static_cast<int>(record->test_action) : 0);
  for (int i = 0; i < UPLOAD_HISTORY_COUNT && record->history[i][0] != 0; ++i) {
    record->history[i][UPLOAD_TEXT_SIZE - 1] = 0;
    cb_add_string(URL, record->history[i]);
  }
  cb_set_edit_text(URL, record->test_url);
  tc_set(DELAY, static_cast<int>(record->load_delay));
  bc_set(REPEAT, record->repeat_settings != 0 ? 1 : 0);
  enable_controls();
  return 1;
}

void script_upload_a::enable_controls() {
  using namespace upload_a_control;
  if (cb_get_lb_current_selection(METHOD) == 1) ctrl_enable(BROWSE);
  else ctrl_disable(BROWSE);
  const bool testing = cb_get_lb_current_selection(ACTION) > 0;
  for (int id = URL_LABEL; id <= DELAY; ++id) {
    if (testing) ctrl_enable(id);
    else ctrl_disable(id);
  }
}

void script_upload_a::browse_target() {
  file_browse_s request{};
  request.owner = hw_page;
  request.title = const_cast<char*>("Target Path");
  tc_get(upload_a_control::PATH, request.path, static_cast<int>(sizeof request.path));
  if (browse::open_folder(&request) == 0) tc_set(upload_a_control::PATH, request.path);
}

int script_upload_a::action() {
  using namespace upload_a_control;
  if ((c_id == METHOD || c_id == ACTION) && c_ac == static_cast<int>(win::CBN_SELCHANGE)) enable_controls();
  else if (c_id == BROWSE && c_ac == static_cast<int>(win::BN_CLICKED)) browse_target();
  return 0;
}

int script_upload_a::validate() {
  using namespace upload_a_control;
  const int method = cb_get_lb_current_selection(METHOD) == 1 ? 1 : 0;
  std::vector<char> path(UPLOAD_TEXT_SIZE, 0), name(UPLOAD_TEXT_SIZE, 0), url(UPLOAD_TEXT_SIZE, 0);
  if (tc_get_field(PATH, "Upload Path", path.data(), UPLOAD_TEXT_SIZE, UPLOAD_FIELD_REQUIRED, nullptr) != 0)
    return upload_refused(PATH);
  if (tc_get_field(NAME, "Filename", name.data(), UPLOAD_TEXT_SIZE, UPLOAD_FIELD_REQUIRED, nullptr) != 0)
    return upload_refused(NAME);
  if (!script_tools::is_plain_target_name(name.data())) {
    mb::ok(nullptr, script_tools_messages::FIELD_SYNTAX, "Filename", script_tools_messages::PLAIN_NAME_RULE);
    ctrl_focus(NAME);
    return upload_refused(NAME);
  }
  const int chosen = cb_get_lb_current_selection(ACTION);
  const int test_action = chosen >= 0 && chosen <= 4 ? chosen : 0;
  uint64_t delay = record->load_delay;
  if (test_action > 0) {
    if (cb_get_field(URL, "Test URL", url.data(), UPLOAD_TEXT_SIZE, UPLOAD_FIELD_REQUIRED, nullptr) != 0)
      return upload_refused(URL);
    char digits[32] = "";
    if (tc_get_field(DELAY, "Delay", digits, static_cast<int>(sizeof digits), upload_number_field(20000), &delay) != 0)
      return upload_refused(DELAY);
  }
  const bool repeat = bc_get(REPEAT) != 0;
  if (repeat && record->repeat_settings == 0) mb::ok(script_tools::instance(), UPLOAD_REPEAT_HINT);
  // Every field read: the record takes them.
  record->method = static_cast<uint32_t>(method);
  std::memcpy(record->target_path, path.data(), UPLOAD_TEXT_SIZE);
  std::memcpy(record->target_name, name.data(), UPLOAD_TEXT_SIZE);
  record->test_action = static_cast<uint32_t>(test_action);
  if (test_action > 0) {
    std::memcpy(record->test_url, url.data(), UPLOAD_TEXT_SIZE);
    record->load_delay = static_cast<uint32_t>(delay);
    script_tools::add_to_history(record, url.data());
  }
  record->repeat_settings = repeat ? 1 : 0;
  return 0;
}

// ---- The FTP server page ----

script_upload_b::script_upload_b(upload_control_s* owner) : record(owner) {
  std::snprintf(template_name, sizeof template_name, "%s", "ScriptUpload01bDlg");
  module = script_tools::instance();
}

script_upload_b::~script_upload_b() = default;

int script_upload_b::load() {
  using namespace upload_b_control;
  record->server_url[sizeof record->server_url - 1] = 0;
  record->user_id[sizeof record->user_id - 1] = 0;
  record->password[sizeof record->password - 1] = 0;
  tc_set(SERVER, record->server_url);
  tc_set(USER, record->user_id);
  tc_set_password_character(PASSWORD, '*');
  tc_set(PASSWORD, record->password);
  tc_set(PORT, record->port != 0 ? static_cast<int>(record->port) : 21);
  enable_test();
  tc_set(STATUS, "");
  return 1;
}

void script_upload_b::enable_test() {
  using namespace upload_b_control;
  const bool filled = tc_get_size(SERVER) > 0 && tc_get_size(USER) > 0 && tc_get_size(PASSWORD) > 0;
  if (filled) ctrl_enable(TEST);
  else ctrl_disable(TEST);
}

int script_upload_b::action() {
  using namespace upload_b_control;
  if (c_id == TEST && c_ac == static_cast<int>(win::BN_CLICKED)) {
    test_login();
  } else if ((c_id == SERVER || c_id == USER || c_id == PASSWORD || c_id == PORT) &&
             c_ac == static_cast<int>(win::EN_CHANGE)) {
    enable_test();
    tc_set(STATUS, "");
  }
  return 0;
}

void script_upload_b::test_login() {
  using namespace upload_b_control;
  char server[256] = "", user[64] = "", password[64] = "", digits[32] = "";
  tc_get(SERVER, server, static_cast<int>(sizeof server));
  tc_get(USER, user, static_cast<int>(sizeof user));
  tc_get(PASSWORD, password, static_cast<int>(sizeof password));
  tc_get(PORT, digits, static_cast<int>(sizeof digits));
  // The port typed on the page (21 when it is not a port), so that the
  // test reaches the server the upload will.
  int port = std::atoi(digits);
  if (port <= 0 || port > 65535) port = 21;
  progress bar;
  bar.create("Test FTP Login", 0, nullptr, nullptr);
  upload_page_show(&bar, "Attempting Login");
  ftp connection;
  const int rc = connection.connect(server, user, password, port, 0);
  upload_page_wipe(password, sizeof password);
  bar.update(100);
  std::string status;
  if (rc < 0) {
    upload_page_show(&bar, "Test Failed");
    upload_page_pause(UPLOAD_TEST_PAUSE_MS);
    status = upload_test_status(rc);
  } else {
    upload_page_show(&bar, "Success!");
    upload_page_pause(UPLOAD_TEST_PAUSE_MS);
    connection.disconnect();
    status = "Connected Sucessfully";
  }
  bar.destroy();
  tc_set(STATUS, status.c_str());
}

int script_upload_b::validate() {
  using namespace upload_b_control;
  char server[256] = "", user[64] = "", password[64] = "", digits[32] = "";
  uint64_t port = 0;
  int refused = 0;
  if (tc_get_field(SERVER, "URL", server, static_cast<int>(sizeof server), UPLOAD_FIELD_REQUIRED, nullptr) != 0)
    refused = upload_refused(SERVER);
  else if (tc_get_field(USER, "User ID", user, static_cast<int>(sizeof user), UPLOAD_FIELD_REQUIRED, nullptr) != 0)
    refused = upload_refused(USER);
  else if (tc_get_field(PASSWORD, "Password", password, static_cast<int>(sizeof password),
                        UPLOAD_FIELD_REQUIRED | UPLOAD_FIELD_KEEP_BLANKS, nullptr) != 0)
    refused = upload_refused(PASSWORD);
  else if (tc_get_field(PORT, "Port", digits, static_cast<int>(sizeof digits), upload_number_field(65535), &port) != 0)
    refused = upload_refused(PORT);
  if (refused == 0) {
    std::memcpy(record->server_url, server, sizeof server);
    std::memcpy(record->user_id, user, sizeof user);
    std::memcpy(record->password, password, sizeof password);
    record->port = static_cast<uint32_t>(port);
  }
  upload_page_wipe(password, sizeof password);
  return refused;
}

// ---- The dialog ----

int script_tools::upload_and_test_query(upload_control_s* record) {
  if (record == nullptr) return ERROR_PARAMETER;
  script_upload_a target(record);
  script_upload_b server(record);
  target.release = upload_keep_page;
  server.release = upload_keep_page;
  ::dialog box;
  box.mode = ::dialog::PROPERTY_SHEET;
  box.hinstance = instance();
  std::snprintf(box.caption, sizeof box.caption, "%s", "Upload and Test File");
  box.pages[0] = &target;
  box.pages[1] = &server;
  const int answer = box.open();
  box.pages[0] = nullptr;
  box.pages[1] = nullptr;
  if (answer == 0) return 0;
  return answer < 0 ? answer : ERROR_CANCEL;
}
