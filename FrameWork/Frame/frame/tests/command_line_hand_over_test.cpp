// A command line in the running instance: a second process hands its
// command line to an offscreen frame over the instance socket (and one of
// another user is refused), the frame's processing of 0xA04 with its
// result-file lines and callbacks, and the command-line script.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Frame/frame/command_line.h"
#include "FrameWork/Frame/frame/command_requests.h"
#include "FrameWork/Frame/frame/tests/frame_jig.h"
#include "Platform/accounts.h"
#include "Platform/file_system.h"
#include "Platform/instance_channel.h"
#include "Platform/module_path.h"
#include "Platform/non_regular_files.h"
#include "Platform/process.h"

namespace {

using frame_jig::FrameTest;
using namespace win;

constexpr uint32_t OTHER_USER = 65534;

using frame_jig::read_file;

std::string test_name() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

// What the callbacks were asked, and what the open-file callback answers
// in turn (0 when the list is used up).
std::vector<std::string>& callback_calls() {
  static std::vector<std::string> list;
  return list;
}
std::vector<int>& open_answers() {
  static std::vector<int> list;
  return list;
}
int open_file(const char* name, int, int) {
  callback_calls().push_back(std::string("open ") + name);
  if (open_answers().empty()) return 0;
  int answer = open_answers().front();
  open_answers().erase(open_answers().begin());
  return answer;
}
int open_project(const char* name, int, int) {
  callback_calls().push_back(std::string("project ") + name);
  return 3;
}
int open_information(const char* name, int, int) {
  callback_calls().push_back(std::string("info ") + name);
  return 0;
}
int run_script(const char* name, int, int) {
  callback_calls().push_back(std::string("script ") + name);
  return 0;
}

// The second instance: started by the tests below with its command line in
// the environment; it hands the line over as the program does and ends
// with status 1, or (given a user) becomes that user and sends the line to
// the socket it is told, ending with the channel's error.
TEST(HandOverChild, SecondInstance) {
  const char* frame_class = std::getenv("CADREL_HAND_OVER_CLASS");
  const char* text = std::getenv("CADREL_HAND_OVER_TEXT");
  if (frame_class == nullptr || text == nullptr) GTEST_SKIP() << "started by the hand-over tests";
  if (const char* user = std::getenv("CADREL_HAND_OVER_USER")) {
    uint32_t uid = static_cast<uint32_t>(std::atoi(user));
    if (!platform::become_user(uid, uid)) std::_Exit(90);
    int32_t answer = 0;
    uint32_t error = platform::instance_send_to(std::getenv("CADREL_HAND_OVER_SOCKET"), command_line::HAND_OVER_MARK,
                                                text, &answer, 10000);
    std::_Exit(static_cast<int>(error & 0xFF));
  }
  command_line line;
  line.parse_command_line(text);
  if (line.new_instance || line.is_non_frame_command()) std::_Exit(5);
  int result = line.pass_to_existing_instance(frame_class, text);
  std::_Exit(result == 0 ? 1 : result == ERROR_EOD ? 3 : 4);
}

class HandOver : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    callback_calls().clear();
    open_answers().clear();
    stem = platform::temp_folder() + "ho_" + test_name();
    result_name = stem + "_result.txt";
    std::snprintf(support::app()->app_code, sizeof support::app()->app_code, "HO%u",
                  platform::current_process_id());
    support::app()->command_line = &line;
    description.open_file_callback = open_file;
  }
  void TearDown() override {
    for (const char* name : {"CADREL_HAND_OVER_CLASS", "CADREL_HAND_OVER_TEXT", "CADREL_HAND_OVER_USER",
                             "CADREL_HAND_OVER_SOCKET", "XDG_RUNTIME_DIR"})
      unsetenv(name);
    line.reset_class();
    FrameTest::TearDown();
    std::filesystem::remove(result_name);
  }
  // Starts the second instance and serves the frame until it ends.
  int run_second_instance(const std::string& text) {
    setenv("CADREL_HAND_OVER_CLASS", description.class_name, 1);
    setenv("CADREL_HAND_OVER_TEXT", text.c_str(), 1);
    std::string self = platform::module_file_name(reinterpret_cast<const void*>(&open_file));
    uint32_t id = 0;
    EXPECT_TRUE(platform::start_process(self.c_str(), {self, "--gtest_filter=HandOverChild.SecondInstance"},
                                        INVALID_HANDLE_VALUE, &id));
    int code = -1;
    for (int waited = 0; waited < 30000; waited += 20) {
      if (platform::wait_process(id, false, &code) == 1) return code;
      MsgWaitForMessages(20);
      frame_jig::pump();
    }
    ADD_FAILURE() << "the second instance did not end";
    platform::end_process(id);
    return -1;
  }
  std::string stem, result_name;
  command_line line;
};

TEST_F(HandOver, ASecondProcessHandsItsFileToTheRunningFrame) {
  ASSERT_NE(make_frame(1), nullptr);
  EXPECT_EQ(run_second_instance("a.txt /result:" + result_name), 1);
  EXPECT_EQ(callback_calls(), std::vector<std::string>{"open a.txt"});
  const std::string written = read_file(result_name);
  EXPECT_TRUE(std::regex_match(written, std::regex("Date: [^\r\n]+\r\n"
                                                   "Processing Mode: Active Application\r\n"
                                                   "Request: OpenFile\r\n"
                                                   "OpenFile: a\\.txt\r\n"
                                                   "Result: 0x00000000\r\n")))
      << written;
  EXPECT_EQ(support::app()->hResult, INVALID_HANDLE_VALUE);
  // A text past the hand-over's limit is not sent.
  std::string huge = "c.txt /x:" + std::string(platform::INSTANCE_TEXT_LIMIT, 'x');
  EXPECT_EQ(line.pass_to_existing_instance(description.class_name, huge.c_str()), ERROR_WINDOWS_API | 87);
  EXPECT_EQ(callback_calls().size(), 1u);
}

TEST_F(HandOver, APeerOfAnotherUserIsRefused) {
  if (platform::effective_user_id() != 0) GTEST_SKIP() << "only root can start a process of another user";
  // A runtime folder of the test's own, opened up once the socket exists, so
  // that only the listener's own check stands between the peer and the frame.
  // (Outside the private temporary folder, which the peer cannot enter.)
  const std::string runtime = ::testing::TempDir() + "ho_runtime_" + std::to_string(platform::current_process_id());
  std::filesystem::remove_all(runtime);
  std::filesystem::create_directory(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  ASSERT_NE(make_frame(1), nullptr);
  const std::string socket = platform::instance_socket_path(description.class_name);
  ASSERT_EQ(socket.rfind(runtime + "/", 0), 0u) << socket;
  ASSERT_TRUE(std::filesystem::exists(socket));
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all | std::filesystem::perms::others_exec |
                                            std::filesystem::perms::group_exec);
  std::filesystem::permissions(socket, std::filesystem::perms::all & ~std::filesystem::perms::owner_exec &
                                           ~std::filesystem::perms::group_exec & ~std::filesystem::perms::others_exec);
  setenv("CADREL_HAND_OVER_USER", std::to_string(OTHER_USER).c_str(), 1);
  setenv("CADREL_HAND_OVER_SOCKET", socket.c_str(), 1);
  // Each side refuses the other: the peer will not send to a listener of
  // another user (access denied), and the listener never reads from it.
  EXPECT_EQ(run_second_instance("a.txt /result:" + result_name), 5);
  for (int waited = 0; waited < 5000 && frame::refused_second_instances() == 0; waited += 20) MsgWaitForMessages(20);
  EXPECT_EQ(frame::refused_second_instances(), 1);
  EXPECT_TRUE(callback_calls().empty());
  EXPECT_FALSE(std::filesystem::exists(result_name));
  DestroyWindow(description.frame_window);
  EXPECT_FALSE(std::filesystem::exists(socket));
  std::filesystem::remove_all(runtime);
}

// Without a runtime folder the socket goes to the private temporary folder;
// when somebody else made that folder first (or opened it to others), the
// socket goes to a folder of our own under the data folder instead, and the
// refusal is told once.
TEST(HandOverFolder, ATemporaryFolderNotOursGivesWayToTheDataFolder) {
  const std::string scratch =
      ::testing::TempDir() + "ho_folder_" + std::to_string(platform::current_process_id());
  std::filesystem::remove_all(scratch);
  const std::string temporary = scratch + "/tmp", data = scratch + "/data";
  std::filesystem::create_directories(temporary);
  const std::string taken = temporary + "/cadrel-" + std::to_string(platform::effective_user_id());
  std::filesystem::create_directory(taken);
  std::filesystem::permissions(taken, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                          std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                          std::filesystem::perms::others_exec);
  const bool root = platform::effective_user_id() == 0;
  if (root) {
    ASSERT_TRUE(platform::fs_set_owner(taken.c_str(), OTHER_USER, OTHER_USER));
  }
  struct saved_variable {
    const char* name;
    std::string value;
    bool set;
  } saved[] = {{"TMPDIR", "", false}, {"XDG_DATA_HOME", "", false}, {"XDG_RUNTIME_DIR", "", false}};
  for (auto& v : saved)
    if (const char* value = std::getenv(v.name)) v.value = value, v.set = true;
  setenv("TMPDIR", temporary.c_str(), 1);
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  unsetenv("XDG_RUNTIME_DIR");

  const std::string name = "Folder" + std::to_string(platform::current_process_id()) + "_qvs_frame";
  auto answer_length = [](void*, uint32_t, const char*, size_t length) { return int32_t(length); };
  ::testing::internal::CaptureStderr();
  platform::instance_listener first, second;
  EXPECT_EQ(first.start(name.c_str(), answer_length, nullptr), 0u);
  EXPECT_EQ(second.start((name + "2").c_str(), answer_length, nullptr), 0u);
  const std::string path = platform::instance_socket_path(name.c_str());
  int32_t answer = 0;
  EXPECT_EQ(platform::instance_send(name.c_str(), platform::INSTANCE_MARK << 16, "hello", &answer, 5000), 0u);
  EXPECT_EQ(answer, 6);
  first.stop();
  second.stop();
  const std::string told = ::testing::internal::GetCapturedStderr();

  for (const auto& v : saved)
    if (v.set) setenv(v.name, v.value.c_str(), 1);
    else unsetenv(v.name);
  EXPECT_EQ(path.rfind(data + "/Quorvane/instances/", 0), 0u) << path;
  EXPECT_EQ(std::filesystem::status(data + "/Quorvane/instances").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  size_t lines = 0;
  for (size_t at = told.find("The folder " + taken); at != std::string::npos; at = told.find("The folder", at + 1))
    ++lines;
  EXPECT_EQ(lines, 1u) << told;
  EXPECT_NE(told.find(root ? "belongs to another user" : "is open to other users"), std::string::npos) << told;
  std::filesystem::remove_all(scratch);
}

TEST_F(HandOver, WithoutARunningInstanceNothingIsHandedOver) {
  std::string frame_class = "None" + std::to_string(platform::current_process_id()) + "_qvs_frame";
  EXPECT_EQ(line.pass_to_existing_instance(frame_class.c_str(), "a.txt"), ERROR_EOD);
  EXPECT_EQ(line.verb_to_existing_instance(frame_class.c_str(), "/GetAppData"), ERROR_EOD);
  // A socket left by an instance that ended is not a running instance, and
  // the next listener of that name replaces it; a live one keeps its name.
  const std::string path = platform::instance_socket_path(frame_class.c_str());
  ASSERT_TRUE(platform::make_socket_file(path.c_str()));
  EXPECT_EQ(line.pass_to_existing_instance(frame_class.c_str(), "a.txt"), ERROR_EOD);
  platform::instance_listener first;
  ASSERT_EQ(first.start(frame_class.c_str(), nullptr, nullptr), 0u);
  platform::instance_listener second;
  EXPECT_EQ(second.start(frame_class.c_str(), nullptr, nullptr), 183u);
  // A listener without a handler answers 0.
  EXPECT_EQ(line.verb_to_existing_instance(frame_class.c_str(), "/GetAppData"), 0);
  first.stop();
  EXPECT_FALSE(std::filesystem::exists(path));
}

// The first instance's own command line and a verb request, through 0xA04.
TEST_F(HandOver, TheFrameProcessesACommandLineObject) {
  description.project_callback = open_project;
  description.information_file_callback = open_information;
  description.run_script_callback = run_script;
  HWND window = make_frame(1);
  ASSERT_NE(window, nullptr);
  const struct {
    std::vector<int> answers;
    const char* lines;
    LRESULT answer;
    const char* calls;
  } cases[] = {
      {{}, "Request: OpenFile (project)\r\nOpenFile: p.prj\r\nResponse: 0x00000003\r\n"
           "Request: OpenFile\r\nOpenFile: a.txt\r\nOpenFile: b.txt\r\nResult: 0x00000000\r\n",
       0, "project p.prj|open a.txt|open b.txt|info i.xml|script s.cx"},
      {{static_cast<int>(0x80000000u), 0},
       "Request: OpenFile (project)\r\nOpenFile: p.prj\r\nResponse: 0x00000003\r\n"
       "Request: OpenFile\r\nOpenFile: a.txt\r\nResponse: 0x80000000\r\nOpenFile: b.txt\r\nResult: 0x80000000\r\n",
       0, "project p.prj|open a.txt|open b.txt|info i.xml|script s.cx"},
      // A severe answer ends the processing at once, without a result line.
      {{ERROR_MEMORY},
       "Request: OpenFile (project)\r\nOpenFile: p.prj\r\nResponse: 0x00000003\r\n"
       "Request: OpenFile\r\nOpenFile: a.txt\r\nResponse: 0xC1000000\r\n",
       ERROR_MEMORY, "project p.prj|open a.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    callback_calls().clear();
    open_answers() = c.answers;
    command_line own;
    std::string text = "a.txt /openfile:b.txt /project:p.prj /openinfofile:i.xml /runscript:s.cx /result:" +
                       result_name;
    ASSERT_EQ(own.parse_command_line(text.c_str()), 0);
    EXPECT_EQ(static_cast<int>(SendMessageA(window, FWM_COMMAND_LINE, 0, reinterpret_cast<LPARAM>(&own))),
              static_cast<int>(c.answer));
    std::string joined;
    for (const std::string& call : callback_calls()) joined += (joined.empty() ? "" : "|") + call;
    EXPECT_EQ(joined, c.calls);
    const std::string written = read_file(result_name);
    const std::string head = "Processing Mode: Active Application\r\n";
    ASSERT_NE(written.find(head), std::string::npos) << written;
    EXPECT_EQ(written.substr(written.find(head) + head.size()), c.lines);
    EXPECT_EQ(own.is_result_file_open(), 0);
    // What was acted on is not acted on again.
    if (c.answer == 0) {
      EXPECT_EQ(own.project, nullptr);
      EXPECT_EQ(own.information_file, nullptr);
      EXPECT_EQ(own.script, nullptr);
    }
  }
}

TEST_F(HandOver, BadRequestsOf0xA04) {
  HWND window = make_frame(1);
  command_line broken;
  broken.size = 12;
  EXPECT_EQ(static_cast<uint32_t>(SendMessageA(window, FWM_COMMAND_LINE, 0, reinterpret_cast<LPARAM>(&broken))),
            0xC6000002u);
  broken.size = command_line::OBJECT_SIZE;
  // Nothing handed over.
  EXPECT_EQ(static_cast<int>(SendMessageA(window, FWM_COMMAND_LINE, 0, 0)), ERROR_PARAMETER);
  // A handed-over text is parsed into the record's object, then freed.
  std::string text = "b.txt /result:" + result_name;
  COPYDATASTRUCT data{command_line::HAND_OVER_MARK, static_cast<DWORD>(text.size() + 1), text.data()};
  SendMessageA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
  EXPECT_EQ(SendMessageA(window, FWM_COMMAND_LINE, 0, 0), 0);
  EXPECT_EQ(description.handed_over_command_line, nullptr);
  EXPECT_EQ(callback_calls(), std::vector<std::string>{"open b.txt"});
  EXPECT_NE(read_file(result_name).find("OpenFile: b.txt\r\nResult: 0x00000000\r\n"), std::string::npos);
}

TEST_F(HandOver, TheCommandLineScriptRunsFromTheScriptsFolderAndLogsItsErrors) {
  const std::string folder = stem + "_program/";
  std::filesystem::create_directories(folder + "Scripts");
  std::ofstream(folder + "Scripts/Setup.cx") << "int main() {\n  int a;\n  a = 0;\n  a = 5 / a;\n  return a;\n}\n";
  std::snprintf(support::app()->app_path, sizeof support::app()->app_path, "%s", folder.c_str());
  const std::string trace = stem + "_trace.log";
  std::snprintf(support::app()->fnLog, sizeof support::app()->fnLog, "%s", trace.c_str());
  HWND window = make_frame(1);
  command_line own;
  ASSERT_EQ(own.parse_command_line("/runscript:Setup.cx"), 0);
  EXPECT_EQ(SendMessageA(window, FWM_COMMAND_LINE, 0, reinterpret_cast<LPARAM>(&own)), 0);
  const std::string logged = read_file(trace);
  const size_t head = logged.find("    GUI Command Line Script Errors:");
  ASSERT_NE(head, std::string::npos) << logged;
  EXPECT_NE(logged.find("      ", head), std::string::npos);
  EXPECT_NE(logged.find("divide by zero", head), std::string::npos) << logged;
  // Directly: the error is the answer; a missing file is the read's error.
  own.reset_class();
  ASSERT_EQ(own.parse_command_line(("/runscript:" + folder + "Scripts/Setup.cx").c_str()), 0);
  EXPECT_EQ(run_command_line_gui_script(&own), ERROR_SYNTAX);
  own.reset_class();
  ASSERT_EQ(own.parse_command_line("/runscript:Missing.cx"), 0);
  EXPECT_LT(run_command_line_gui_script(&own), 0);
  own.reset_class();
  ASSERT_EQ(own.parse_command_line(("/runscript:" + std::string(5000, 'x')).c_str()), 0);
  EXPECT_EQ(run_command_line_gui_script(&own), ERROR_OVERFLOW);
  std::filesystem::remove_all(folder);
  std::filesystem::remove(trace);
}

}  // namespace
