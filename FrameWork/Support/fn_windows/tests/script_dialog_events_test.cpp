// Events of a running script dialog that a script cannot cause itself: the
// window's close box and maximising. The test's own timer works the dialog
// from inside its modal loop, as a user would.
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/support_module.h"
#include "FrameWork/Support/script/script.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

using namespace win;

constexpr char CAPTION[] = "Close box test";
int ticks = 0;

// Tick 1: the Cancel button; tick 2: maximised, then the close box; later
// ticks are the watchdog, ending a dialog that stayed open.
void drive(HWND, UINT, UINT_PTR, DWORD) {
  HWND dialog = FindWindowA(nullptr, CAPTION);
  if (dialog == nullptr) return;
  ++ticks;
  if (ticks == 1) {
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  } else if (ticks == 2) {
    // What the layer sends when the window manager maximises the window.
    SendMessageA(dialog, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(640, 480));
    PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
  } else if (ticks > 100) {
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  }
}

const char* const SOURCE = R"(#beginresource
IDD_T DIALOGEX 0, 0, 160, 40
CAPTION "Close box test"
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME
BEGIN
  DEFPUSHBUTTON "OK", IDOK, 10, 20, 50, 14
END
#endresource
int t_cancel(int id) {
  printf("cancel %d;", id);
  return 1;
}
int t_size_changed(int width, int height, int kind) {
  if (kind == SIZE_MAXIMIZED) {
    printf("maximized %dx%d;", width, height);
  }
  return 0;
}
int main() {
  printf("result %08X", DialogBox("IDD_T", "t_"));
  return 0;
}
)";

TEST(ScriptDialogEvents, CloseBoxEndsTheDialogAfterOneCancelCall) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  dll_control_s saved = *support::app();
  support::app()->flags &= ~uint64_t{0x3};
  support::app()->hResult = INVALID_HANDLE_VALUE;
  ticks = 0;
  UINT_PTR timer = SetTimer(nullptr, 0, 50, drive);
  ::testing::internal::CaptureStdout();
  {
    script object;
    xStringPool pool{"test source"};
    pool.append_string(SOURCE, static_cast<int>(std::strlen(SOURCE)));
    sl_run_s request{};
    std::strcpy(request.run_name, "CommandLine");
    request.file_name = "/tmp/close_box_test.cx";
    request.source = &pool;
    object.run(&request);
  }
  std::string out = ::testing::internal::GetCapturedStdout();
  KillTimer(nullptr, timer);
  *support::app() = saved;
  // The Cancel button with a cancel function answering 1 keeps the dialog
  // open; the close box calls it once more and the dialog ends anyway.
  EXPECT_EQ(out, "cancel 2;maximized 640x480;cancel 61536;result 82000000");
  EXPECT_LT(ticks, 100) << "the watchdog had to end the dialog";
}

}  // namespace
