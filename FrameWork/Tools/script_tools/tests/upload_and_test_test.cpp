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
#include "Platform/user_interface.h"
#include "Platform/user_protection.h"
#include "Platform/win/input.h"

namespace {

std::vector<std::string>& upload_boxes() {
  static std::vector<std::string> shown;
  return shown;
}
int upload_record_box(mb::mb_control_s* box) {
  upload_boxes().push_back(box->text);
  return mb::IDOK;
}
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

std::string upload_read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class UploadAndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    upload_boxes().clear();
    upload_opened().clear();
    mb::set_dialog_runner(upload_record_box);
    folder = std::filesystem::path(::testing::TempDir()) / ("upload_and_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "site");
    std::memcpy(saved_uad, support::app()->uad_path, sizeof saved_uad);
    std::snprintf(support::app()->uad_path, sizeof support::app()->uad_path, "%s/", folder.c_str());
    saved_key = platform::protection_key_file();
    platform::set_protection_key_file((folder / "test.key").string());
    saved_record = html_tools::app();
    record = std::make_unique<dll_control_s>();
    record->cs_size = APP_RECORD_SIZE;
    record->open_file = upload_fake_open;
    html_tools::keep_app_record(record.get());
    win::set_key_state(win::VK_SHIFT, false);
    source = (folder / "publish.ls").string();
    std::ofstream(source, std::ios::binary) << "int main() {\n  return 0;\n}\n";
    ASSERT_EQ(document.map_file(source.c_str(), MD_MAP_SILENT), 0);
    exchange.document = &document;
    script_tools::upload_hooks() = {};
    script_tools::upload_hooks().show = [this](const char* text) { shown.push_back(text); };
    script_tools::upload_hooks().sleep = [this](int ms) { slept += ms; };
    script_tools::upload_hooks().query = [this](const char*, upload_control_s* r) {
      ++queries;
      *r = settings;
      return 0;
    };
  }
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
    settings = upload_control_s{};
    settings.method = 1;
    std::snprintf(settings.target_path, sizeof settings.target_path, "%s", (folder / "site").c_str());
    std::snprintf(settings.target_name, sizeof settings.target_name, "%s", "live.ls");
    settings.test_action = action;
    std::snprintf(settings.test_url, sizeof settings.test_url, "%s", "http://127.0.0.1:8080/live.ls?a=1&b=2");
    settings.load_delay = delay;
    settings.repeat_settings = 1;
  }
  int run() {
    script_tools tools;
    return tools.upload_and_test(&exchange);
  }
  std::filesystem::path folder;
  std::string source;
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

TEST_F(UploadAndTest, UntitledDocumentIsRefused) {
  mapped_data untitled;
  ASSERT_EQ(untitled.map_new(MD_MAP_SILENT, 26640, 0), 0);
  exchange.document = &untitled;
  EXPECT_EQ(run(), static_cast<int>(0x82100000u));
  ASSERT_EQ(upload_boxes().size(), 1u);
  EXPECT_EQ(upload_boxes().back(), "File must be saved to use this feature.");
  EXPECT_EQ(queries, 0);
  untitled.map_close();
}

TEST_F(UploadAndTest, SettingsAskedOnceThenRepeatUnlessShift) {
  copy_settings(0);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(queries, 1);
  EXPECT_EQ(upload_read(folder / "site" / "live.ls"), "int main() {\r\n  return 0;\r\n}\r\n");
  // Stored: the next run does not ask.
  std::filesystem::remove(folder / "site" / "live.ls");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(queries, 1);
  EXPECT_TRUE(std::filesystem::exists(folder / "site" / "live.ls"));
  // Shift asks again; the answer turns repeating off, so the next run asks.
  win::set_key_state(win::VK_SHIFT, true);
  settings.repeat_settings = 0;
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(queries, 2);
  win::set_key_state(win::VK_SHIFT, false);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(queries, 3);
  // A cancelled dialog ends the command without copying.
  std::filesystem::remove(folder / "site" / "live.ls");
  script_tools::upload_hooks().query = [](const char*, upload_control_s*) { return ERROR_CANCEL; };
  EXPECT_EQ(run(), ERROR_CANCEL);
  EXPECT_FALSE(std::filesystem::exists(folder / "site" / "live.ls"));
  EXPECT_TRUE(upload_opened().empty());
}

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
    upload_opened().clear();
    upload_boxes().clear();
    shown.clear();
    copy_settings(r.action);
    settings.repeat_settings = 0;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(upload_opened(), r.opened);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), r.message);
    if (r.box) {
      ASSERT_EQ(upload_boxes().size(), 1u);
      EXPECT_EQ(upload_boxes().back(), r.box);
    } else {
      EXPECT_TRUE(upload_boxes().empty()) << upload_boxes().back();
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "site" / "live.ls"));
  }
}

TEST_F(UploadAndTest, DelayCountsDownBeforeTheDefaultBrowser) {
  // A stand-in xdg-open records its arguments, one a line.
  const std::filesystem::path bin = folder / "bin";
  std::filesystem::create_directories(bin);
  const std::filesystem::path argv = folder / "argv.txt";
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" << (folder / "argv.part").string()
                                  << "'\nmv '" << (folder / "argv.part").string() << "' '" << argv.string() << "'\n";
  std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
  copy_settings(4, 250);
  settings.repeat_settings = 0;
  const int rc = run();
  std::string args;
  for (int i = 0; i < 500 && args.empty(); ++i) {
    args = upload_read(argv);
    if (args.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(shown, (std::vector<std::string>{"Delaying 0.2", "Delaying 0.1", "Lunching to Default Browser"}));
  EXPECT_EQ(slept, 200);
  EXPECT_EQ(args, "http://127.0.0.1:8080/live.ls?a=1&b=2\n");
  EXPECT_TRUE(upload_opened().empty());
}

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
  const int port = upload_free_port();
  ASSERT_GT(port, 0);
  std::snprintf(settings.server_url, sizeof settings.server_url, "127.0.0.1");
  std::snprintf(settings.user_id, sizeof settings.user_id, "tester");
  std::snprintf(settings.password, sizeof settings.password, "secret");
  settings.port = static_cast<uint32_t>(port);
  EXPECT_LT(run(), 0);
  ASSERT_EQ(upload_boxes().size(), 1u);
  EXPECT_EQ(upload_boxes().back().rfind("An error occurred during log-in: Code ", 0), 0u) << upload_boxes().back();
  EXPECT_TRUE(upload_opened().empty());
}

// Against the local FTP server: the upload lands at path/name, and a
// wrong password or a folder the server refuses gives its message.
class UploadAndTestFtp : public UploadAndTest {
 protected:
  static void SetUpTestSuite() { server = std::make_unique<local_ftp_server>("unix"); }
  static void TearDownTestSuite() { server.reset(); }
  void SetUp() override {
    UploadAndTest::SetUp();
    ASSERT_TRUE(server->ready());
    std::filesystem::remove_all(server->root());
    std::filesystem::create_directories(std::filesystem::path(server->root()) / "www");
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
    std::memcpy(saved_tmp, support::app()->tmp_path, sizeof saved_tmp);
    std::snprintf(support::app()->tmp_path, sizeof support::app()->tmp_path, "%s/", (folder / "tmp").c_str());
  }
  void TearDown() override {
    std::memcpy(support::app()->tmp_path, saved_tmp, sizeof saved_tmp);
    UploadAndTest::TearDown();
  }
  bool no_temporary_left() { return std::filesystem::is_empty(folder / "tmp"); }
  char saved_tmp[sizeof(dll_control_s::tmp_path)];
  static std::unique_ptr<local_ftp_server> server;
};
std::unique_ptr<local_ftp_server> UploadAndTestFtp::server;

TEST_F(UploadAndTestFtp, UploadLandsAtPathAndName) {
  EXPECT_EQ(run(), 0) << (upload_boxes().empty() ? "" : upload_boxes().back());
  EXPECT_EQ(upload_read(std::filesystem::path(server->root()) / "www" / "live.ls"),
            "int main() {\r\n  return 0;\r\n}\r\n");
  EXPECT_EQ(upload_opened(), std::vector<std::string>{"6401 http://127.0.0.1/www/live.ls"});
  EXPECT_TRUE(upload_boxes().empty());
  EXPECT_TRUE(no_temporary_left());
}

TEST_F(UploadAndTestFtp, FailuresShowTheirMessage) {
  const struct {
    const char* name;
    const char* password;
    const char* path;
    const char* message;
  } rows[] = {
      {"wrong password", "wrong", "/www", "Invalid user name or password."},
      {"missing folder", "secret", "/nowhere", "Error returned from FTP error: "},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    upload_boxes().clear();
    std::snprintf(settings.password, sizeof settings.password, "%s", r.password);
    std::snprintf(settings.target_path, sizeof settings.target_path, "%s", r.path);
    EXPECT_LT(run(), 0);
    ASSERT_EQ(upload_boxes().size(), 1u);
    EXPECT_EQ(upload_boxes().back().rfind(r.message, 0), 0u) << upload_boxes().back();
    EXPECT_TRUE(upload_opened().empty());
    EXPECT_TRUE(no_temporary_left());
  }
}

}  // namespace
