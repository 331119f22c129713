// A command line in a running instance: the hand-over from a second instance
// (over the per-user instance socket, as WM_COPYDATA, 0xA02 and 0xA04 to the
// frame), the frame's processing of message 0xA04 with its result-file lines,
// and the command-line script.
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "FrameWork/Frame/frame/command_line.h"
#include "FrameWork/Frame/frame/command_requests.h"
#include "FrameWork/Frame/frame/frame.h"
#include "FrameWork/Frame/frame/frame_detail.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/script_run.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/trace_log.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/strings/date_format.h"
#include "Platform/instance_channel.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

using frame_detail::RESULT_DATE_FLAGS;

namespace {

constexpr uint32_t MODE_PASS = 0;
constexpr uint32_t MODE_VERB = 1;
constexpr int SCRIPT_PATH_SIZE = 4096;
// The second instance waits while the running one opens the files.
constexpr uint32_t HAND_OVER_WAIT_MS = 120000;

std::mutex listener_lock;
platform::instance_listener* listener = nullptr;

// The listener's thread: the same sends a second instance's would be.
int32_t serve_second_instance(void* context, uint32_t identifier, const char* text, size_t length) {
  auto* frame = static_cast<frame_window_s*>(context);
  HWND window = frame->frame_window;
  if (!IsWindow(window)) return ERROR_EOD;
  const uint32_t mode = identifier & 0xFFFF;
  COPYDATASTRUCT data{command_line::HAND_OVER_MARK, static_cast<DWORD>(length), const_cast<char*>(text)};
  SendMessageA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
  if (mode == MODE_PASS) {
    if (IsIconic(window)) SendMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    SendMessageA(window, FWM_FOREGROUND, 0, 0);
  }
  return static_cast<int32_t>(SendMessageA(window, FWM_COMMAND_LINE, mode == MODE_VERB ? 1 : 0, 0));
}

bool is_qualified(const char* name) {
  return name[0] == '/' || name[0] == '\\' || (name[0] && name[1] == ':');
}

void write_date(command_line* line) {
  char date_text[128] = {};
  date::date_to_string(date_text, RESULT_DATE_FLAGS);
  line->result_print("Date: %s", date_text);
}

// Step 1 of the processing: the object to work on.
command_line* line_for_message(fw_message_s* m, int* error) {
  *error = 0;
  if (m->lparam != 0) {
    auto* given = reinterpret_cast<command_line*>(m->lparam);
    if (!command_line::is_valid_class(given)) {
      support::adm_printf("command_line::is_valid_class");
      *error = static_cast<int>(0xC6000002u);
      return nullptr;
    }
    return given;
  }
  frame_window_s* frame = m->frame;
  auto* line = static_cast<command_line*>(support::app()->command_line);
  if (frame == nullptr || frame->handed_over_command_line == nullptr || !command_line::is_valid_class(line)) {
    mb::internal("fw_frame_command_line", 1, ERROR_PARAMETER);
    *error = ERROR_PARAMETER;
    return nullptr;
  }
  line->reset_class();
  line->parse_command_line(frame->handed_over_command_line);  // errors are not reported here
  delete[] frame->handed_over_command_line;
  frame->handed_over_command_line = nullptr;
  return line;
}

}  // namespace

int command_line::hand_over(const char* frame_class, const char* given, uint32_t mode) {
  // 1-4. Finding the frame is a connect; the running instance copies the
  // text and processes it before it answers.
  int32_t answer = 0;
  uint32_t error = platform::instance_send(frame_class, HAND_OVER_MARK | mode, given ? given : "", &answer,
                                           HAND_OVER_WAIT_MS);
  if (error == 2) return ERROR_EOD;
  if (error != 0) return ERROR_WINDOWS_API | static_cast<int>(error);
  // 5.
  return 0;
}

int command_line::pass_to_existing_instance(const char* frame_class, const char* given) {
  return hand_over(frame_class, given, MODE_PASS);
}

int command_line::verb_to_existing_instance(const char* frame_class, const char* given) {
  return hand_over(frame_class, given, MODE_VERB);
}

LRESULT fw_frame_command_line(fw_message_s* m) {
  int error = 0;
  command_line* line = line_for_message(m, &error);
  if (line == nullptr) return error;
  frame_window_s* frame = m->frame;
  // 2, 3.
  if (!line->is_result_file_open()) line->result_create_file();
  write_date(line);
  line->result_print("Processing Mode: Active Application");
  bool failed = false;
  // 4. The project.
  if (frame && frame->project_callback && line->project && *line->project) {
    line->result_print("Request: OpenFile (project)");
    line->result_print("OpenFile: %s", line->project);
    int answer = frame->project_callback(line->project, 0, 0);
    line->result_print("Response: 0x%08X", static_cast<unsigned>(answer));
    line->project = nullptr;
    if (answer < 0) failed = true;
  }
  // 5. The files; a severe answer ends the processing.
  if (frame && frame->open_file_callback && line->open_file_count > 0) {
    line->result_print("Request: OpenFile");
    for (int i = 0; i < line->open_file_count; ++i) {
      line->result_print("OpenFile: %s", line->open_files[i]);
      int answer = frame->open_file_callback(line->open_files[i], 0, 0);
      if (answer >= 0) continue;
      line->result_print("Response: 0x%08X", static_cast<unsigned>(answer));
      if (static_cast<uint32_t>(answer) >= 0xC0000000u) {
        line->result_close();
        return answer;
      }
      failed = true;
    }
  }
  // 6. The information file.
  if (frame && frame->information_file_callback && line->information_file && *line->information_file) {
    frame->information_file_callback(line->information_file, 0, 0);
    line->information_file = nullptr;
  }
  // 7. The script: the program's callback, else the command-line script.
  if (frame && frame->run_script_callback && line->script && *line->script) {
    frame->run_script_callback(line->script, 0, 0);
    line->script = nullptr;
  }
  if (line->script && *line->script) {
    run_command_line_gui_script(line);
    line->script = nullptr;
  }
  // 8.
  line->result_set_result(failed ? ERROR_SOFT : 0);
  line->result_close();
  return 0;
}

int run_command_line_gui_script(command_line* line) {
  if (!command_line::is_valid_class(line) || line->script == nullptr) return ERROR_PARAMETER;
  // 1. The file: qualified as given, else in the program's "Scripts" folder.
  std::string name = is_qualified(line->script) ? std::string(line->script)
                                                : support::program_folder() + "Scripts/" + line->script;
  if (name.size() >= SCRIPT_PATH_SIZE) return ERROR_OVERFLOW;
  // 2.
  xStringPool source("cl_gui_script");
  int result = source.append_from_file(name.c_str(), -1, -1);
  if (result < 0) return result;
  // 3.
  script engine;
  sl_run_s run{};
  std::snprintf(run.run_name, sizeof run.run_name, "%s", "CommandLineGUI");
  run.file_name = name.c_str();
  run.source = &source;
  result = engine.run(&run);
  // 4. Errors go indented into the application log.
  log* errors = engine.error_log();
  if (errors != nullptr && errors->get_message_count(LOG_ERROR) > 0) {
    support::log_print("    GUI Command Line Script Errors:");
    support::log_append_log(errors, "      ");
    return ERROR_SYNTAX;
  }
  return result;
}

namespace frame {

int listen_for_second_instances(frame_window_s* frame) {
  if (frame == nullptr || frame->class_name[0] == 0) return ERROR_PARAMETER;
  std::lock_guard guard(listener_lock);
  if (listener != nullptr) return 0;
  auto* made = new platform::instance_listener;
  uint32_t error = made->start(frame->class_name, serve_second_instance, frame);
  if (error != 0) {
    delete made;
    return ERROR_WINDOWS_API | static_cast<int>(error);
  }
  listener = made;
  return 0;
}

void stop_listening_for_second_instances() {
  std::lock_guard guard(listener_lock);
  if (listener == nullptr) return;
  // The thread may be sending to the frame: serve it until it ends.
  listener->request_stop();
  while (!listener->has_ended()) MsgWaitForMessages(20);
  listener->stop();
  delete listener;
  listener = nullptr;
}

int refused_second_instances() {
  std::lock_guard guard(listener_lock);
  return listener ? listener->foreign_peer_count() : 0;
}

}  // namespace frame
