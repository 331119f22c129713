// Upload and test: an untitled document refused, stored settings that
// repeat without the dialog (Shift asks again), the copy into a folder, the
// delay's count-down and the test actions (the views through the host's
// open_file, the default browser through xdg-open).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Print/print/print.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/tests/ftp_test_server.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/script_tools/script_tools.h"
#include "FrameWork/Tools/script_tools/upload_control.h"
#include "FrameWork/Tools/script_tools/upload_pages.h"
#include "Platform/user_interface.h"
#include "Platform/user_protection.h"
#include "Platform/ftp_transport.h"
#include "Platform/win/controls.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/property_sheet.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

namespace {

// Kept in a function-local static, so the list outlives each test and has to be cleared by SetUp
// before new boxes are counted.
std::vector<std::string>& upload_boxes() {
  static std::vector<std::string> shown;
  return shown;
}
// Installed with mb::set_dialog_runner in SetUp. It answers IDOK at once, so no box waits for a
// user, and it keeps the text, so a test can check both the wording and the number of boxes.
int upload_record_box(mb::mb_control_s* box) {
  upload_boxes().push_back(box->text);
  return mb::IDOK;
}
// Requests that reached the host's open_file, under the same rule as the boxes: one list for the
// whole process, emptied by SetUp.
std::vector<std::string>& upload_opened() {
  static std::vector<std::string> opened;
  return opened;
}
int upload_fake_open(void* argument) {
  const auto* request = static_cast<const print_open_file_s*>(argument);
  upload_opened().push_back(std::to_string(request->file_type) + " " + request->name);
  return 0;
}

// A local port that was free a moment ago.
int upload_free_port() {
  // The address is bound with port 0, which lets the system pick a free port, and getsockname
  // reads the choice back. Closing the socket gives the port up again, so a later connection to it
  // finds no listener. A failure of any call gives -1.
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  int port = -1;
  if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) == 0)
    port = ntohs(address.sin_port);
  ::close(s);
  return port;
}

// Read as binary so that CR LF stays visible to the comparisons. A file that does not exist gives
// an empty string, which the wait for the browser's arguments relies on.
std::string upload_read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Gives each test a folder of its own, a mapped document in it and hooks that record instead of
// waiting or asking. Global state (the settings folder, the key file, the app record, the Shift
// key, the hooks) is replaced in SetUp and put back in TearDown.
class UploadAndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    // The last argument 0 keeps a platform that the caller has already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    upload_boxes().clear();
    upload_opened().clear();
    mb::set_dialog_runner(upload_record_box);
    // The process id keeps test runs that go on at the same time out of each other's folders. What
    // an earlier process with the same id left behind is removed first.
    folder = std::filesystem::path(::testing::TempDir()) / ("upload_and_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "site");
    // The path is an array inside the shared application record, so its bytes are copied out whole
    // and copied back in TearDown. Until then the stored settings go below the test's folder.
    std::memcpy(saved_uad, support::app()->uad_path, sizeof saved_uad);
    std::snprintf(support::app()->uad_path, sizeof support::app()->uad_path, "%s/", folder.c_str());
    saved_key = platform::protection_key_file();
    platform::set_protection_key_file((folder / "test.key").string());
    // html_tools holds a plain pointer to the app record. The old pointer is kept so that TearDown
    // can hand it back before the fixture frees its own record.
    saved_record = html_tools::app();
    record = std::make_unique<dll_control_s>();
    record->cs_size = APP_RECORD_SIZE;
    record->open_file = upload_fake_open;
    html_tools::keep_app_record(record.get());
    // The key state is shared by the whole process, and a Shift key left down would make every run
    // ask for its settings.
    win::set_key_state(win::VK_SHIFT, false);
    source = (folder / "publish.ls").string();
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before map_file reads it. The lines end in LF here, while the uploaded copies are expected
    // with CR LF.
    std::ofstream(source, std::ios::binary) << "int main() {\n  return 0;\n}\n";
    ASSERT_EQ(document.map_file(source.c_str(), MD_MAP_SILENT), 0);
    exchange.document = &document;
    // Assigning an empty value first drops any hook not set below. The lambdas hold the fixture's
    // address, so TearDown has to clear them before the fixture goes away.
    script_tools::upload_hooks() = {};
    script_tools::upload_hooks().show = [this](const char* text) { shown.push_back(text); };
    // Adds up the requested milliseconds without waiting, so delays can be checked exactly and
    // cost no time.
    script_tools::upload_hooks().sleep = [this](int ms) { slept += ms; };
    // Plays the user who fills in the dialog: it hands over the test's `settings` as they are at
    // that moment. A change to `settings` therefore reaches the command only in a run that asks,
    // and `queries` tells how many did.
    script_tools::upload_hooks().query = [this](const char*, upload_control_s* r) {
      ++queries;
      *r = settings;
      return 0;
    };
  }
  // Whatever points into the fixture is let go first: the hooks, the mapped file and the app
  // record. The folder is removed last, once the document in it is closed and the paths and key
  // file no longer lead there.
  void TearDown() override {
    win::set_key_state(win::VK_SHIFT, false);
    script_tools::upload_hooks() = {};
    document.map_close();
    html_tools::keep_app_record(saved_record);
    std::memcpy(support::app()->uad_path, saved_uad, sizeof saved_uad);
    platform::set_protection_key_file(saved_key);
    mb::set_dialog_runner(nullptr);
    std::filesystem::remove_all(folder);
  }
  // Settings that copy the document into site/ and repeat.
  void copy_settings(uint32_t action, uint32_t delay = 0) {
    // Starts from a cleared record, so nothing from an earlier row or call remains, and the server
    // fields and the history are empty. Method 1 copies into a folder and method 0 uploads by FTP.
    // The test address holds ? and & to show that it is passed on unchanged.
    settings = upload_control_s{};
    settings.method = 1;
    std::snprintf(settings.target_path, sizeof settings.target_path, "%s", (folder / "site").c_str());
    std::snprintf(settings.target_name, sizeof settings.target_name, "%s", "live.ls");
    settings.test_action = action;
    std::snprintf(settings.test_url, sizeof settings.test_url, "%s", "http://127.0.0.1:8080/live.ls?a=1&b=2");
    settings.load_delay = delay;
    settings.repeat_settings = 1;
  }
  // A new script_tools object for each run, so settings that repeat cannot come from a member of
  // the object that ran before.
  int run() {
    script_tools tools;
    return tools.upload_and_test(&exchange);
  }
  std::filesystem::path folder;
  std::string source;
  // Sized from the field itself, so the memcpy calls in SetUp and TearDown stay right if the
  // field's length changes.
  char saved_uad[sizeof(dll_control_s::uad_path)];
  std::string saved_key;
  std::unique_ptr<dll_control_s> record;
  dll_control_s* saved_record = nullptr;
  mapped_data document;
  edit_data_exchange exchange{};
  upload_control_s settings{};
  std::vector<std::string> shown;
  int slept = 0;
  int queries = 0;
};

// The document has no file behind it, so the command ends with its error code and one box before
// it asks for settings, which is why `queries` stays 0.
TEST_F(UploadAndTest, UntitledDocumentIsRefused) {
  mapped_data untitled;
  ASSERT_EQ(untitled.map_new(MD_MAP_SILENT, 26640, 0), 0);
  exchange.document = &untitled;
  EXPECT_EQ(run(), static_cast<int>(0x82100000u));
  ASSERT_EQ(upload_boxes().size(), 1u);
  EXPECT_EQ(upload_boxes().back(), "File must be saved to use this feature.");
  EXPECT_EQ(queries, 0);
  // TearDown closes the fixture's own document, not this local one.
  untitled.map_close();
}

// Follows the query count through four runs: 1 for the first, still 1 when the stored record
// repeats, 2 with Shift held, and 3 once repeating has been turned off. A fifth run is cancelled.
TEST_F(UploadAndTest, SettingsAskedOnceThenRepeatUnlessShift) {
  copy_settings(0);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(queries, 1);
  // The two LF line ends of the source arrive as CR LF, so a copy has one more byte per line than
  // the file on disk.
  EXPECT_EQ(upload_read(folder / "site" / "live.ls"), "int main() {\r\n  return 0;\r\n}\r\n");
  // Stored: the next run does not ask.
  std::filesystem::remove(folder / "site" / "live.ls");
  // The earlier copy was removed just before, so the file found below can only come from this run.
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(queries, 1);
  EXPECT_TRUE(std::filesystem::exists(folder / "site" / "live.ls"));
  // Shift asks again; the answer turns repeating off, so the next run asks.
  win::set_key_state(win::VK_SHIFT, true);
  // Must be set before the run, because the query hook copies `settings` when it is called. The
  // answer then replaces the stored record that still said to repeat.
  settings.repeat_settings = 0;
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(queries, 2);
  win::set_key_state(win::VK_SHIFT, false);
  // Shift is up again, yet the run asks, because the record stored by the run before no longer
  // repeats.
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(queries, 3);
  // A cancelled dialog ends the command without copying.
  std::filesystem::remove(folder / "site" / "live.ls");
  // Replaces the counting hook with one that fills in nothing and returns the cancel code, which
  // the command passes on as its own result. The stored record does not repeat here, so the hook
  // is sure to be reached.
  script_tools::upload_hooks().query = [](const char*, upload_control_s*) { return ERROR_CANCEL; };
  EXPECT_EQ(run(), ERROR_CANCEL);
  EXPECT_FALSE(std::filesystem::exists(folder / "site" / "live.ls"));
  EXPECT_TRUE(upload_opened().empty());
}

// Each row uploads by copy and then carries out one test action. The two views differ in the file
// type handed to open_file, 6402 for code and 6401 for page. The browse view opens nothing and
// shows a box, yet the command still returns 0 and the copy is in place.
TEST_F(UploadAndTest, TestActions) {
  const struct {
    const char* name;
    uint32_t action;
    std::vector<std::string> opened;
    const char* message;  // the last progress message
    const char* box;      // a message box, or null
  } rows[] = {
      {"code view", 1, {"6402 http://127.0.0.1:8080/live.ls?a=1&b=2"}, "Lunching to Code View", nullptr},
      {"page view", 2, {"6401 http://127.0.0.1:8080/live.ls?a=1&b=2"}, "Lunching to Page View", nullptr},
      {"browse view", 3, {}, "Lunching to Browse View", "Browse not complete"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // The lists and the progress messages go on growing through the test, so each row empties them
    // before its own checks.
    upload_opened().clear();
    upload_boxes().clear();
    shown.clear();
    copy_settings(r.action);
    // With repeating left on, the second row would find the first row's record and run its action
    // without asking.
    settings.repeat_settings = 0;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(upload_opened(), r.opened);
    ASSERT_FALSE(shown.empty());
    // Compares the last message alone, so the check does not depend on progress shown during the
    // copy.
    EXPECT_EQ(shown.back(), r.message);
    if (r.box) {
      ASSERT_EQ(upload_boxes().size(), 1u);
      EXPECT_EQ(upload_boxes().back(), r.box);
    } else {
      // The streamed text is evaluated only when the check fails, that is, when the list has an
      // element, so back() is not called on an empty list.
      EXPECT_TRUE(upload_boxes().empty()) << upload_boxes().back();
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "site" / "live.ls"));
  }
}

// Puts its own xdg-open first in PATH, runs action 4 with a delay of 250 and waits for the
// arguments the script wrote down.
TEST_F(UploadAndTest, DelayCountsDownBeforeTheDefaultBrowser) {
  // A stand-in xdg-open records its arguments, one a line.
  const std::filesystem::path bin = folder / "bin";
  std::filesystem::create_directories(bin);
  const std::filesystem::path argv = folder / "argv.txt";
  // The script writes to argv.part and then renames it. A rename within one folder happens in one
  // step, so the loop below sees either no argv.txt or a complete one, never half an address.
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" << (folder / "argv.part").string()
                                  << "'\nmv '" << (folder / "argv.part").string() << "' '" << argv.string() << "'\n";
  // A file made by ofstream has no execute permission, and without it the search through PATH
  // would pass this script over.
  std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
  // Copied into a string, because the pointer that getenv returns may no longer be good after the
  // setenv below.
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
  copy_settings(4, 250);
  settings.repeat_settings = 0;
  const int rc = run();
  std::string args;
  // The script runs in a process of its own and may finish after run() has returned. The loop
  // looks up to 500 times, 10 ms apart, so it gives up after about five seconds and the check on
  // `args` then fails.
  for (int i = 0; i < 500 && args.empty(); ++i) {
    args = upload_read(argv);
    if (args.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // PATH is put back before the checks, so a failing one cannot leave the changed value to later
  // tests.
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(rc, 0);
  // The delay counts in whole tenths of a second: 250 / 100 gives 2, so two messages appear and 2
  // * 100 = 200 ms are slept. The remaining 50 ms are dropped.
  EXPECT_EQ(shown, (std::vector<std::string>{"Delaying 0.2", "Delaying 0.1", "Lunching to Default Browser"}));
  EXPECT_EQ(slept, 200);
  // One line means one argument: the & in the address was not taken by a shell as the end of a
  // command.
  EXPECT_EQ(args, "http://127.0.0.1:8080/live.ls?a=1&b=2\n");
  EXPECT_TRUE(upload_opened().empty());
}

// Two failures before any transfer: first no server address at all, then an address where the
// connection is refused. Test action 1 is set in both to show that a failed upload opens no view.
TEST_F(UploadAndTest, FtpWithoutAServerOrWhenRefused) {
  settings = upload_control_s{};
  settings.method = 0;
  std::snprintf(settings.target_path, sizeof settings.target_path, "/www");
  std::snprintf(settings.target_name, sizeof settings.target_name, "live.ls");
  settings.test_action = 1;
  EXPECT_EQ(run(), ERROR_CANCEL);
  ASSERT_EQ(upload_boxes().size(), 1u);
  EXPECT_EQ(upload_boxes().back(), "No URL was provided for upload.");
  EXPECT_TRUE(upload_opened().empty());

  // A port nobody listens on: the log-in fails with its message and code.
  upload_boxes().clear();
  // With the address filled in, the command gets past the first refusal and tries to connect. The
  // port was closed again by the helper, so the attempt meets no listener.
  const int port = upload_free_port();
  ASSERT_GT(port, 0);
  std::snprintf(settings.server_url, sizeof settings.server_url, "127.0.0.1");
  std::snprintf(settings.user_id, sizeof settings.user_id, "tester");
  std::snprintf(settings.password, sizeof settings.password, "secret");
  settings.port = static_cast<uint32_t>(port);
  // Failure codes of this kind have the top bit set and are negative as an int, so the sign is
  // checked rather than one exact code.
  EXPECT_LT(run(), 0);
  ASSERT_EQ(upload_boxes().size(), 1u);
  // rfind with position 0 can match only at the start, which makes this a prefix check. The code
  // that follows the prefix is left open.
  EXPECT_EQ(upload_boxes().back().rfind("An error occurred during log-in: Code ", 0), 0u) << upload_boxes().back();
  EXPECT_TRUE(upload_opened().empty());
}

// A target name may hold neither a folder nor the parent entry, for the copy and for FTP alike.
// The rows expect a refusal with ERROR_SYNTAX and one box, and no file in the places the names
// point to.
TEST_F(UploadAndTest, StoredNameThatClimbsOutIsNotFollowed) {
  const struct {
    const char* name;
    uint32_t method;
    const char* target;
  } rows[] = {
      {"copy up a folder", 1, "../escape.ls"},
      {"copy into another folder", 1, "sub/escape.ls"},
      {"ftp up a folder", 0, "../escape.ls"},
      {"the folder itself", 1, ".."},
  };
  // The folder exists, so "sub/escape.ls" could really be written, and its refusal is not just the
  // result of a missing folder.
  std::filesystem::create_directories(folder / "site" / "sub");
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    upload_boxes().clear();
    // Resets all settings, so the method and the name of the row have to be set after this call.
    copy_settings(1);
    settings.method = r.method;
    // Given to all rows, so that the FTP row cannot end with the message about a missing URL
    // instead.
    std::snprintf(settings.server_url, sizeof settings.server_url, "127.0.0.1");
    std::snprintf(settings.target_name, sizeof settings.target_name, "%s", r.target);
    EXPECT_EQ(run(), ERROR_SYNTAX);
    ASSERT_EQ(upload_boxes().size(), 1u);
    EXPECT_NE(upload_boxes()[0].find("a file name without a folder"), std::string::npos) << upload_boxes()[0];
    // The target path is site/, so "../escape.ls" would end up here, one level above it.
    EXPECT_FALSE(std::filesystem::exists(folder / "escape.ls"));
    EXPECT_FALSE(std::filesystem::exists(folder / "site" / "sub" / "escape.ls"));
    EXPECT_TRUE(upload_opened().empty());
  }
}

// Against the local FTP server: the upload lands at path/name, and a
// wrong password or a folder the server refuses gives its message.
class UploadAndTestFtp : public UploadAndTest {
 protected:
  // One server serves the whole suite. It is started before the first test and stopped after the
  // last, so the tests have to clean its root themselves.
  static void SetUpTestSuite() { server = std::make_unique<local_ftp_server>("unix", "locked"); }
  static void TearDownTestSuite() { server.reset(); }
  void SetUp() override {
    UploadAndTest::SetUp();
    ASSERT_TRUE(server->ready());
    // Empties the server's root between tests; otherwise a live.ls uploaded by an earlier test
    // could pass for a new one.
    std::filesystem::remove_all(server->root());
    std::filesystem::create_directories(std::filesystem::path(server->root()) / "www");
    std::filesystem::create_directories(std::filesystem::path(server->root()) / "locked");
    settings = upload_control_s{};
    settings.method = 0;
    std::snprintf(settings.target_path, sizeof settings.target_path, "/www");
    std::snprintf(settings.target_name, sizeof settings.target_name, "live.ls");
    std::snprintf(settings.server_url, sizeof settings.server_url, "127.0.0.1");
    std::snprintf(settings.user_id, sizeof settings.user_id, "user");
    std::snprintf(settings.password, sizeof settings.password, "secret");
    settings.port = static_cast<uint32_t>(server->port);
    settings.test_action = 2;
    std::snprintf(settings.test_url, sizeof settings.test_url, "http://127.0.0.1/www/live.ls");
    // The temporary copies go to a folder of the test's own.
    std::filesystem::create_directories(folder / "tmp");
    // Kept and replaced in the same way as the settings path, so the check for leftover copies
    // sees this test's files and no others.
    std::memcpy(saved_tmp, support::app()->tmp_path, sizeof saved_tmp);
    std::snprintf(support::app()->tmp_path, sizeof support::app()->tmp_path, "%s/", (folder / "tmp").c_str());
  }
  void TearDown() override {
    // Restored before the base class removes the folder that the changed path points into.
    std::memcpy(support::app()->tmp_path, saved_tmp, sizeof saved_tmp);
    UploadAndTest::TearDown();
  }
  // The upload goes through a temporary copy, which has to be gone after a success and after a
  // failure. It needs the tmp folder to exist, so it has to be called before TearDown.
  bool no_temporary_left() { return std::filesystem::is_empty(folder / "tmp"); }
  char saved_tmp[sizeof(dll_control_s::tmp_path)];
  static std::unique_ptr<local_ftp_server> server;
};
// A static member needs one definition outside its class. It stays null until SetUpTestSuite fills
// it.
std::unique_ptr<local_ftp_server> UploadAndTestFtp::server;

// The target path counts from the server's root, so "/www" and "live.ls" become www/live.ls below
// it. The view opens the test address, not the upload path.
TEST_F(UploadAndTestFtp, UploadLandsAtPathAndName) {
  EXPECT_EQ(run(), 0) << (upload_boxes().empty() ? "" : upload_boxes().back());
  EXPECT_EQ(upload_read(std::filesystem::path(server->root()) / "www" / "live.ls"),
            "int main() {\r\n  return 0;\r\n}\r\n");
  EXPECT_EQ(upload_opened(), std::vector<std::string>{"6401 http://127.0.0.1/www/live.ls"});
  EXPECT_TRUE(upload_boxes().empty());
  EXPECT_TRUE(no_temporary_left());
}

// Each row spoils one setting and expects a negative result, one box, no file on the server, no
// view and no temporary copy left. Repeating is off, so every row is asked for its own settings.
TEST_F(UploadAndTestFtp, FailuresShowTheirMessage) {
  const struct {
    const char* name;
    const char* password;
    const char* path;
    const char* message;
  } rows[] = {
      {"wrong password", "wrong", "/www", "Invalid user name or password."},
      // The server's own reply follows the message.
      {"missing folder", "secret", "/nowhere", "Error returned from FTP error: 550 No such file or directory."},
      {"read-only folder", "secret", "/locked", "Error returned from FTP error: 550 Not enough privileges."},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    upload_boxes().clear();
    std::snprintf(settings.password, sizeof settings.password, "%s", r.password);
    std::snprintf(settings.target_path, sizeof settings.target_path, "%s", r.path);
    EXPECT_LT(run(), 0);
    ASSERT_EQ(upload_boxes().size(), 1u);
    // Checks the beginning of the text, since more may follow the server's reply.
    EXPECT_EQ(upload_boxes().back().rfind(r.message, 0), 0u) << upload_boxes().back();
    // The + 1 skips the leading slash. Joining an absolute path such as "/www" would replace the
    // server's root instead of adding to it.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(server->root()) / (r.path + 1) / "live.ls"));
    EXPECT_TRUE(upload_opened().empty());
    EXPECT_TRUE(no_temporary_left());
  }
}

TEST_F(UploadAndTestFtp, StoppedServerAndWrongHostShowTheirMessage) {
  // A server that takes the connection and never answers, as one that has
  // stopped does, runs into the log-in time-out.
  local_ftp_server stopped("silent");
  ASSERT_TRUE(stopped.ready());
  // Shortens the wait for the server that never answers. The value is not part of the settings, so
  // it holds for all rows until the call at the end of the test.
  platform::ftp_session_set_timeout(1000);
  // The last two rows use the port of the working server, so the host name alone is at fault.
  // Names under "invalid" are reserved and never resolve, while "bad host/name" is no host name at
  // all.
  const struct {
    const char* name;
    const char* host;
    int port;
    const char* message;
  } rows[] = {
      {"stopped server", "127.0.0.1", stopped.port, "Time out during log-in. Try again or check the status of the server."},
      {"unknown host", "nohost.invalid", server->port, "Invalid URL or server address."},
      {"not an address", "bad host/name", server->port, "Invalid URL or server address."},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    upload_boxes().clear();
    std::snprintf(settings.server_url, sizeof settings.server_url, "%s", r.host);
    settings.port = static_cast<uint32_t>(r.port);
    const int rc = run();
    EXPECT_LT(rc, 0);
    ASSERT_EQ(upload_boxes().size(), 1u);
    EXPECT_EQ(upload_boxes().back(), r.message);
    EXPECT_TRUE(upload_opened().empty());
    EXPECT_TRUE(no_temporary_left());
  }
  platform::ftp_session_set_timeout(0);
}

// ---- The settings dialog ----

constexpr char UPLOAD_SHEET[] = "Upload and Test File";

// A property sheet makes a page's window when the page is first selected, so the selection has to
// come before the page's handle is asked for.
HWND upload_sheet_page(HWND sheet, int index) {
  win::SendMessageA(sheet, win::PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
  return reinterpret_cast<HWND>(win::SendMessageA(sheet, win::PSM_INDEXTOHWND, static_cast<WPARAM>(index), 0));
}
// The buffer starts as zeros, so the result is an ended string even for an empty field. Longer
// text is cut at 8191 characters.
std::string upload_item_text(HWND page, int id) {
  std::vector<char> text(8192, 0);
  win::GetDlgItemTextA(page, id, text.data(), static_cast<int>(text.size()));
  return text.data();
}
bool upload_enabled(HWND page, int id) { return win::IsWindowEnabled(win::GetDlgItem(page, id)) != 0; }
// Builds the message a control sends its parent: the notification code in the high word, the id in
// the low word and the control's handle as the last parameter. It is sent, not posted, so the page
// has handled it when this returns.
void upload_command(HWND page, int id, UINT code) {
  win::SendMessageA(page, win::WM_COMMAND, static_cast<WPARAM>((code << 16) | static_cast<UINT>(id)),
                    reinterpret_cast<LPARAM>(win::GetDlgItem(page, id)));
}
// CB_SETCURSEL changes the choice without notifying the parent, so the notification is sent by
// hand. Without it the page would not enable or disable the fields that depend on the choice.
void upload_choose(HWND page, int id, int index) {
  win::SendDlgItemMessageA(page, id, win::CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  upload_command(page, id, win::CBN_SELCHANGE);
}
// Posted, so the step that calls it can finish before the sheet handles the button and perhaps
// closes.
void upload_press(HWND sheet, int button) { win::PostMessageA(sheet, win::PSM_PRESSBUTTON, static_cast<WPARAM>(button), 0); }

// Builds on the FTP fixture so that the page's test button has a server to log in to. The tests
// drive the real sheet by control ids: page 0 holds the target and the test action, page 1 the
// server and the log-in.
class UploadDialog : public UploadAndTestFtp {
 protected:
  void SetUp() override {
    UploadAndTestFtp::SetUp();
    modal_steps::reset();
    // Two earlier addresses. The second equals the test address, which lets the tests tell a known
    // address from a new one.
    std::snprintf(settings.history[0], sizeof settings.history[0], "http://a/");
    std::snprintf(settings.history[1], sizeof settings.history[1], "http://127.0.0.1/www/live.ls");
    settings.load_delay = 300;
  }
  // The dialog over `settings`, each step on the sheet.
  int query(const std::vector<std::function<void(HWND)>>& steps) {
    return modal_steps::run(UPLOAD_SHEET, steps, [&] { return script_tools::upload_and_test_query(&settings); });
  }
};

// Reads the controls while the sheet is open and checks the values after it has closed. The record
// is prepared with an empty name and port 0 to show the defaults that appear in their place.
TEST_F(UploadDialog, PagesShowTheRecordAndFollowTheChoices) {
  settings.method = 1;
  settings.target_name[0] = 0;
  settings.test_action = 0;
  settings.port = 0;
  // The record keeps the bare address of these characters, so the string has to live until the
  // dialog is closed.
  const std::string document = source;
  settings.file_name_slot = reinterpret_cast<uintptr_t>(document.c_str());
  const upload_control_s before = settings;
  std::string name, url, delay, port;
  int history = -1;
  // Each flag starts as the opposite of what is expected, so a step that never ran makes the
  // checks fail.
  bool browse_copy = false, browse_ftp = true, url_upload_only = true, url_tested = false, delay_tested = false;
  bool test_filled = false, test_no_password = true, status_cleared = false;
  const int rc = query({[&](HWND sheet) {
    HWND a = upload_sheet_page(sheet, 0);
    name = upload_item_text(a, 204);
    url = upload_item_text(a, 207);
    delay = upload_item_text(a, 209);
    history = static_cast<int>(win::SendDlgItemMessageA(a, 207, win::CB_GETCOUNT, 0, 0));
    browse_copy = upload_enabled(a, 203);
    // Joined with "or", so the later check fails if either field is enabled while no test is
    // chosen.
    url_upload_only = upload_enabled(a, 207) || upload_enabled(a, 209);
    // Index 0 is FTP, where browsing for a local folder makes no sense, so the browse button has
    // to go grey.
    upload_choose(a, 201, 0);
    browse_ftp = upload_enabled(a, 203);
    upload_choose(a, 205, 2);
    url_tested = upload_enabled(a, 207);
    delay_tested = upload_enabled(a, 209);
    HWND b = upload_sheet_page(sheet, 1);
    port = upload_item_text(b, 209);
    test_filled = upload_enabled(b, 207);
    // Puts a result in place by hand. Changing the password next has to wipe it, since it would no
    // longer describe what the fields hold, and the empty password disables the test button.
    win::SetDlgItemTextA(b, 210, "Connected Sucessfully");
    win::SetDlgItemTextA(b, 206, "");
    test_no_password = upload_enabled(b, 207);
    status_cleared = upload_item_text(b, 210).empty();
    upload_press(sheet, win::PSBTN_CANCEL);
  }});
  EXPECT_EQ(rc, ERROR_CANCEL);
  EXPECT_EQ(name, "publish.ls");  // the document's own name while the record has none
  EXPECT_EQ(url, "http://127.0.0.1/www/live.ls");
  EXPECT_EQ(history, 2);
  EXPECT_EQ(delay, "300");
  EXPECT_TRUE(browse_copy);
  EXPECT_FALSE(browse_ftp);
  EXPECT_FALSE(url_upload_only);
  EXPECT_TRUE(url_tested);
  EXPECT_TRUE(delay_tested);
  EXPECT_EQ(port, "21");  // a port of 0 shown as the FTP port
  EXPECT_TRUE(test_filled);
  EXPECT_FALSE(test_no_password);
  EXPECT_TRUE(status_cleared);
  // Compares the whole record byte by byte, so a change to any field shows, not just to those read
  // above.
  EXPECT_EQ(std::memcmp(&before, &settings, sizeof settings), 0) << "a cancelled dialog changed the record";
}

// Three steps run in order: browse from the sheet, accept the folder chooser, then read the sheet
// again. The path goes in with a slash at its end and comes back without it, which shows that the
// chooser's answer was stored in the field.
TEST_F(UploadDialog, BrowseFillsTheTargetPath) {
  settings.method = 1;
  std::filesystem::create_directories(folder / "site" / "inner");
  std::string path;
  bool chooser = false;
  modal_steps::driver().steps = {
      {UPLOAD_SHEET,
       [&](HWND sheet) {
         HWND a = upload_sheet_page(sheet, 0);
         win::SetDlgItemTextA(a, 202, ((folder / "site" / "inner").string() + "/").c_str());
         // The click opens a modal chooser. A sent message would not return before the chooser
         // closed, and this step could not end to let the next one run, so the click is posted.
         win::PostMessageA(a, win::WM_COMMAND, static_cast<WPARAM>((win::BN_CLICKED << 16) | 203),
                           reinterpret_cast<LPARAM>(win::GetDlgItem(a, 203)));
       }},
      {"Target Path",
       [&](HWND chosen) {
         chooser = true;
         win::PostMessageA(chosen, win::WM_COMMAND, win::IDOK, 0);
       }},
      {UPLOAD_SHEET,
       [&](HWND sheet) {
         path = upload_item_text(upload_sheet_page(sheet, 0), 202);
         upload_press(sheet, win::PSBTN_CANCEL);
       }},
  };
  modal_steps::run_queued([&] { return script_tools::upload_and_test_query(&settings); }, {"Target Path"});
  EXPECT_TRUE(chooser);
  EXPECT_EQ(path, (folder / "site" / "inner").string());
}

// The dialog writes its fields back into `settings` on OK. One row turns repeating on and sees the
// hint about the Shift key; the other finds it on already and sees no box.
TEST_F(UploadDialog, OkStoresTheFieldsAndTheHistory) {
  const struct {
    const char* name;
    const char* url;
    uint32_t repeat_before;
    std::vector<std::string> history;
    size_t boxes;  // the repeat hint shows only when the box is turned on
  } rows[] = {
      {"new address to the front", "http://new/", 0, {"http://new/", "http://a/", "http://127.0.0.1/www/live.ls"}, 1},
      {"known address keeps the order", "http://127.0.0.1/www/live.ls", 1,
       {"http://a/", "http://127.0.0.1/www/live.ls"}, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    upload_boxes().clear();
    // The row before has changed the history, so both rows start again from the same two
    // addresses.
    std::memset(settings.history, 0, sizeof settings.history);
    std::snprintf(settings.history[0], sizeof settings.history[0], "http://a/");
    std::snprintf(settings.history[1], sizeof settings.history[1], "http://127.0.0.1/www/live.ls");
    settings.repeat_settings = r.repeat_before;
    const int rc = query({[&](HWND sheet) {
      HWND a = upload_sheet_page(sheet, 0);
      upload_choose(a, 201, 1);
      // The blanks around the path are trimmed on OK, unlike those of the password entered on the
      // second page.
      win::SetDlgItemTextA(a, 202, "  /srv/site  ");
      win::SetDlgItemTextA(a, 204, "index.ls");
      upload_choose(a, 205, 4);
      win::SetDlgItemTextA(a, 207, r.url);
      win::SetDlgItemTextA(a, 209, "1200");
      win::SendDlgItemMessageA(a, 210, win::BM_SETCHECK, 1, 0);
      HWND b = upload_sheet_page(sheet, 1);
      win::SetDlgItemTextA(b, 202, "ftp.example.org");
      win::SetDlgItemTextA(b, 206, " pass word ");
      win::SetDlgItemTextA(b, 209, "2121");
      upload_press(sheet, win::PSBTN_OK);
    }});
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(settings.method, 1u);
    EXPECT_STREQ(settings.target_path, "/srv/site");
    EXPECT_STREQ(settings.target_name, "index.ls");
    EXPECT_EQ(settings.test_action, 4u);
    EXPECT_STREQ(settings.test_url, r.url);
    EXPECT_EQ(settings.load_delay, 1200u);
    EXPECT_EQ(settings.repeat_settings, 1u);
    std::vector<std::string> history;
    // Used entries come first, so the first empty one ends the list.
    for (int i = 0; i < UPLOAD_HISTORY_COUNT && settings.history[i][0]; ++i) history.push_back(settings.history[i]);
    EXPECT_EQ(history, r.history);
    EXPECT_STREQ(settings.server_url, "ftp.example.org");
    // The step leaves this field alone, so the value from the record has to survive the trip
    // through the dialog.
    EXPECT_STREQ(settings.user_id, "user");
    EXPECT_STREQ(settings.password, " pass word ");  // a password keeps its blanks
    EXPECT_EQ(settings.port, 2121u);
    ASSERT_EQ(upload_boxes().size(), r.boxes);
    if (r.boxes)
      EXPECT_EQ(upload_boxes()[0],
                "Hold the Shift key while selecting this option to make the options dialog reappear in the future.");
  }
}

// One field per row is given a value at or past a limit. The delay ends at 20000, so 20001 is
// refused, and 65536 is one more than the highest port. The test address is needed only when a
// test action is chosen.
TEST_F(UploadDialog, FieldsRefusedKeepTheDialogOpen) {
  const struct {
    const char* name;
    int page, id;
    const char* text;
    uint32_t action;
    const char* box;  // null: accepted
  } rows[] = {
      {"no path", 0, 202, "", 1, "The field \"Upload Path\" is required."},
      {"no file name", 0, 204, " ", 1, "The field \"Filename\" is required."},
      {"no test address", 0, 207, "", 1, "The field \"Test URL\" is required."},
      {"no address needed without a test", 0, 207, "", 0, nullptr},
      {"file name with a folder", 0, 204, "../up.ls", 1, "The value must be a file name without a folder."},
      {"delay too long", 0, 209, "20001", 1, "Delay"},
      {"longest delay", 0, 209, "20000", 1, nullptr},
      {"no server", 1, 202, "", 1, "The field \"URL\" is required."},
      {"no user", 1, 204, "", 1, "The field \"User ID\" is required."},
      {"no password", 1, 206, "", 1, "The field \"Password\" is required."},
      {"port too high", 1, 209, "65536", 1, "Port"},
      {"port not a number", 1, 209, "2x", 1, "Port"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    upload_boxes().clear();
    settings.test_action = r.action;
    std::vector<std::function<void(HWND)>> steps = {[&](HWND sheet) {
      upload_sheet_page(sheet, 1);  // both pages made
      HWND page = upload_sheet_page(sheet, r.page);
      win::SetDlgItemTextA(page, r.id, r.text);
      upload_press(sheet, win::PSBTN_OK);
    }};
    // A refused OK leaves the sheet open, so a second step has to cancel it and the dialog returns
    // ERROR_CANCEL. An accepted OK closes the sheet, and a further step would have nothing to act
    // on.
    if (r.box) steps.push_back([](HWND sheet) { upload_press(sheet, win::PSBTN_CANCEL); });
    const int rc = query(steps);
    if (r.box) {
      EXPECT_EQ(rc, ERROR_CANCEL);
      ASSERT_EQ(upload_boxes().size(), 1u);
      // Looks for a part of the text, since the rows for the delay and the port name just the
      // field.
      EXPECT_NE(upload_boxes()[0].find(r.box), std::string::npos) << upload_boxes()[0];
    } else {
      EXPECT_EQ(rc, 0);
      EXPECT_TRUE(upload_boxes().empty()) << upload_boxes()[0];
    }
  }
}

// The button uses what the fields hold now, without OK being pressed. Each row expects a first
// message, an outcome and a status text on the page.
TEST_F(UploadDialog, TestButtonLogsIn) {
  const struct {
    const char* name;
    const char* host;
    const char* password;
    const char* status;
    const char* outcome;
  } rows[] = {
      {"right password", "127.0.0.1", "secret", "Connected Sucessfully", "Success!"},
      {"wrong password", "127.0.0.1", "wrong", "Bad User ID or Password", "Test Failed"},
      {"not an address", "bad host/name", "secret", "Bad URL or Address", "Test Failed"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    shown.clear();
    // The sleep hook adds to this sum, so it starts again from 0 to let every row expect the same
    // 1500.
    slept = 0;
    std::string status;
    query({[&](HWND sheet) {
      HWND b = upload_sheet_page(sheet, 1);
      win::SetDlgItemTextA(b, 202, r.host);
      win::SetDlgItemTextA(b, 206, r.password);
      // The click is sent, so the log-in attempt is over and the status text is set when the next
      // line reads it.
      upload_command(b, 207, win::BN_CLICKED);
      status = upload_item_text(b, 210);
      upload_press(sheet, win::PSBTN_CANCEL);
    }});
    EXPECT_EQ(status, r.status);
    EXPECT_EQ(shown, (std::vector<std::string>{"Attempting Login", r.outcome}));
    EXPECT_EQ(slept, 1500);
  }
}

// Runs the command with the real dialog instead of the hook. The file name is left as shown, so
// the copy gets the document's own name, publish.ls.
TEST_F(UploadDialog, CommandAsksThroughTheDialogThenRepeats) {
  // An empty hook makes the command open the dialog itself.
  script_tools::upload_hooks().query = nullptr;
  modal_steps::driver().steps.push_back({UPLOAD_SHEET, [&](HWND sheet) {
    HWND a = upload_sheet_page(sheet, 0);
    upload_choose(a, 201, 1);
    win::SetDlgItemTextA(a, 202, (folder / "site").c_str());
    upload_choose(a, 205, 0);
    win::SendDlgItemMessageA(a, 210, win::BM_SETCHECK, 1, 0);
    upload_press(sheet, win::PSBTN_OK);
  }});
  EXPECT_EQ(modal_steps::run_queued([&] { return run(); }), 0);
  EXPECT_EQ(upload_read(folder / "site" / "publish.ls"), "int main() {\r\n  return 0;\r\n}\r\n");
  // Stored and repeating: the next run copies again without the dialog.
  std::filesystem::remove(folder / "site" / "publish.ls");
  // No steps are queued for the second run, so nothing would fill in the sheet; the copy found
  // below has to come from the stored settings.
  modal_steps::reset();
  EXPECT_EQ(modal_steps::run_queued([&] { return run(); }, {UPLOAD_SHEET}), 0);
  EXPECT_TRUE(std::filesystem::exists(folder / "site" / "publish.ls"));
}

}  // namespace
