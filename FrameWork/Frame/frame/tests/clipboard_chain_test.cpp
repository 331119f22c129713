// The frame in the clipboard-viewer chain on a real display: a change made
// by another program (xclip) is counted and announced to the four callbacks.
// Runs under xvfb-run (CTest test qvxframe.clipboard_chain); skipped without
// a display or xclip.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FrameWork/Frame/frame/tests/frame_jig.h"
#include "Platform/clock.h"
#include "Platform/process.h"
#include "Platform/win/clipboard.h"

namespace {

using frame_jig::FrameTest;
using namespace win;

// Registers one counting function in all four clipboard slots of the application record, then lets
// xclip take the selection and serves the clipboard until the frame's change count moves or ten
// seconds pass. The test needs the xcb platform, since an offscreen frame has no real selection to
// watch.
bool have_display_and_xclip() {
  const char* display = std::getenv("DISPLAY");
  const char* platform_name = std::getenv("QT_QPA_PLATFORM");
  return display && *display && platform_name && std::string(platform_name) == "xcb" &&
         std::system("command -v xclip > /dev/null 2>&1") == 0;
}

int change_calls = 0;
// The comma expression counts the call and still answers 0.
int counting(dll_control_s*) { return ++change_calls, 0; }

TEST_F(FrameTest, AnotherProgramsClipboardChangeReachesTheFrame) {
  if (!have_display_and_xclip()) GTEST_SKIP() << "needs a display and xclip";
  dll_control_s* r = support::app();
  for (uint64_t* slot : {&r->clipboard_change_0, &r->clipboard_change_1, &r->clipboard_change_2,
                         &r->clipboard_change_3})
    *slot = reinterpret_cast<uintptr_t>(&counting);
  HWND window = make_frame(1);
  ASSERT_NE(window, nullptr);
  frame_jig::pump();
  // Read after the pump, so changes announced while the frame was being set up are not counted.
  int before = r->cb_change_count;
  change_calls = 0;
  uint32_t id = 0;
  const char* folder = std::getenv("TMPDIR");
  std::string path = std::string(folder && *folder ? folder : "/tmp") + "/clipboard_chain_" + std::to_string(getpid());
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("from xclip", file);
  std::fclose(file);
  ASSERT_TRUE(platform::start_process("xclip", {"xclip", "-selection", "clipboard", "-i", path}, nullptr, &id));
  uint64_t deadline = platform::tick_count_ms() + 10000;
  while (r->cb_change_count == before && platform::tick_count_ms() < deadline) {
    clipboard_serve(20);
    frame_jig::pump();
  }
  int exit_code = 0;
  // xclip leaves a background copy holding the selection, so the started process ends; its input
  // file is removed only after that.
  platform::wait_process(id, true, &exit_code);
  std::remove(path.c_str());
  EXPECT_GT(r->cb_change_count, before);
  EXPECT_GE(change_calls, 4);
  // One change may be announced more than once, but every announcement must reach all four slots.
  EXPECT_EQ(change_calls % 4, 0);
}

}  // namespace
