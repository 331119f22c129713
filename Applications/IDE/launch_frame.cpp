// The windowed part of the run: the frame created where it was last (or at
// its default place, or cascaded from the last frame), shown, given the
// start-up messages, and its message loop.
#include <cstdio>

#include "Applications/IDE/app_root.h"
#include "Applications/IDE/exit_table.h"
#include "FrameWork/Frame/frame/frame.h"
#include "FrameWork/Support/core/exception_report.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/trace_log.h"
#include "FrameWork/Support/strings/date_format.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

constexpr int LOOP_EXIT_DATE_FORMAT = 0x03000021;
// When this bit is set in ais_flags, launch_frame skips after_frame_shown.
constexpr uint32_t AIS_NO_AFTER_FRAME_SHOWN = 0x00800000;
// Commands posted to the frame at start.
constexpr int HELP_NEWS_BG = 11662;
constexpr int HELP_UPLOAD_ERROR_REPORT = 11643;
constexpr int PERMISSION_EDITOR = 10107;
constexpr int FILE_RECOVERY = 10106;
constexpr int FILE_OPEN_DASHBOARD = 11304;

}  // namespace

void app_root::place_frame() {
  // A size that is already set keeps the frame's place as it is. Otherwise the stored position is
  // used, and if it can't be read or has no positive size, all four values are replaced by the
  // defaults together.
  if (frame.width == 0 || frame.height == 0) {
    if (frame::get_last_frame_position(&frame) < 0 || frame.width <= 0 || frame.height <= 0) {
      frame.x = FRAME_X;
      frame.y = FRAME_Y;
      frame.width = FRAME_WIDTH;
      frame.height = FRAME_HEIGHT;
    }
  }
  if (second_instance) {
    int x = 0, y = 0, width = 0, height = 0;
    if (frame::get_last_cascade_position(&x, &y, &width, &height) == 0) {
      x += CASCADE_STEP;
      y += CASCADE_STEP;
      // The moved corner is written back so that the next instance lands one more step away; only
      // the corner is taken over, not the size.
      frame::set_last_cascade_position(x, y, width, height);
      frame.x = x;
      frame.y = y;
    }
  } else {
    // The first instance records its place as the starting point for later cascades.
    frame::set_last_cascade_position(frame.x, frame.y, frame.width, frame.height);
  }
}

int app_root::launch_frame(int show_command, uint32_t style) {
  // 1.
  int result = frame::init_frame(&frame);
  if (result < 0) {
    support::log_print(ide::exit_text::INIT_05, static_cast<uint32_t>(result));
    return result;
  }
  // 2, 3.
  place_frame();
  // A nonzero style replaces the frame's flags completely; ide::run passes 0 and so keeps the
  // flags it set beforehand. This must come before the window is created from them.
  if (style != 0) frame.flags = style;
  // 4.
  result = frame::create_frame_window(&frame);
  if (result < 0) {
    support::log_print(ide::exit_text::INIT_06, static_cast<uint32_t>(result));
    return result;
  }
  // 5.
  if (show_command == SHOW_DEFAULT) show_command = win::SW_SHOWNORMAL;
  // The default is resolved first so that it can also become maximized; any other explicit command
  // overrules the remembered state.
  if (show_command == win::SW_SHOWNORMAL && frame.maximized) show_command = win::SW_SHOWMAXIMIZED;
  win::ShowWindow(frame.frame_window, show_command);
  win::UpdateWindow(frame.frame_window);
  // 6.
  destroy_progress();
  // These messages are posted, not sent, so they wait in the queue until messages are dispatched.
  post_startup_messages();
  if (!(record.ais_flags & AIS_NO_AFTER_FRAME_SHOWN)) after_frame_shown();
  // 7.
  record.flags |= FLAG_MESSAGE_LOOP;
  // The flag covers just the time inside the loop, while loop_entered stays set afterwards.
  loop_entered = 1;
  result = run_message_loop();
  record.flags &= ~FLAG_MESSAGE_LOOP;
  return result < 0 ? result : 0;
}

int app_root::post_startup_messages() {
  HWND window = frame.frame_window;
  win::PostMessageA(window, FWM_RUN_INITIALIZE, 0, 0);
  // The message carries the address of line, not a copy, so the object must still exist when the
  // frame handles it.
  if (command_text && *command_text)
    win::PostMessageA(window, FWM_COMMAND_LINE, 0, reinterpret_cast<LPARAM>(&line));
  win::PostMessageA(window, win::WM_COMMAND, HELP_NEWS_BG, 0);
  if (!recovery_list.empty()) win::PostMessageA(window, win::WM_COMMAND, FILE_RECOVERY, 0);
  if (record.ods_flag) win::PostMessageA(window, win::WM_COMMAND, FILE_OPEN_DASHBOARD, 0);
  if (support::log_is_exception_outstanding())
    win::PostMessageA(window, win::WM_COMMAND, HELP_UPLOAD_ERROR_REPORT, static_cast<LPARAM>(0xFFFFFFFFu));
  if (editupl == 1) win::PostMessageA(window, win::WM_COMMAND, PERMISSION_EDITOR, 0);
  return 0;
}

int app_root::run_message_loop() {
  const bool debug = record.dev_flag != 0;
  support::log_print("%s", debug ? "Enter main message loop (debug)" : "Enter main message loop (normal)");
  // Outside debug mode a processor exception in the loop is written up
  // before the program stops.
  if (!debug) support::exception_catch(1);
  int result = frame::windows_message_dispatch_loop(&frame);
  // run_shutdown_script clears this flag while its script runs and then sets it again.
  record.flags |= FLAG_LOOP_ENDED;
  char date_text[128] = "";
  date::date_to_string(date_text, LOOP_EXIT_DATE_FORMAT);
  support::log_print("%s", "");
  support::log_print(ide::exit_text::MESSAGE_LOOP, date_text);
  if (!debug) support::exception_catch(0);
  // Outside debug mode the loop's own result is dropped, so ide::run goes on to the shut-down
  // script. In debug mode a negative result reaches it through launch_frame and ends the run with
  // status 1 before that script.
  return debug ? result : 0;
}
