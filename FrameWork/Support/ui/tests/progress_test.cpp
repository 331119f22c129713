// The progress object: validity, percentages and phases, the built-in
// templates, the window made at once or after its delay, the status lines
// of a console run, and the ways to cancel (the button, Escape held down).
#include "FrameWork/Support/ui/progress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "Platform/key_state.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

class Progress : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
  void SetUp() override {
    saved = *support::app();
    support::app()->a_pd = nullptr;
    support::app()->hwProgress = nullptr;
    support::app()->hwFrame = nullptr;
  }
  void TearDown() override {
    platform::release_all_keys();
    *support::app() = saved;
  }
  std::string window_text(HWND window) {
    char text[300] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
  }
  dll_control_s saved;
};

// Holds Escape down from another thread for a while, as a person would.
class escape_held_for {
 public:
  explicit escape_held_for(int ms)
      : holder_([ms] {
          platform::set_key_down(VK_ESCAPE, true);
          std::this_thread::sleep_for(std::chrono::milliseconds(ms));
          platform::set_key_down(VK_ESCAPE, false);
        }) {
    while (!platform::key_is_down(VK_ESCAPE)) std::this_thread::yield();
  }
  ~escape_held_for() { holder_.join(); }

 private:
  std::thread holder_;
};

TEST_F(Progress, ValidOnlyForLiveObjects) {
  EXPECT_EQ(progress::is_valid_class(nullptr), 0);
  progress object;
  EXPECT_EQ(progress::is_valid_class(&object), 1);
  alignas(progress) char other[sizeof(progress)] = {};
  EXPECT_EQ(progress::is_valid_class(reinterpret_cast<const progress*>(other)), 0);
}

TEST_F(Progress, PercentagesStepsAndPhases) {
  progress bar;
  struct row {
    int sent, percent;
  } rows[] = {{40, 40}, {0, 40}, {-1, 41}, {-5, 46}, {150, 100}, {95, 95}, {-10, 100}, {7, 7}};
  for (const row& r : rows) {
    EXPECT_EQ(bar.update(r.sent), 0);
    EXPECT_EQ(bar.percent(), r.percent) << r.sent;
  }
  // Right after create the percentage is -1: a step of ten gives 9.
  progress later;
  ASSERT_EQ(later.create("Later", 60000, nullptr, nullptr), 0);
  later.update(-10);
  EXPECT_EQ(later.percent(), 9);

  progress phased;
  phased.set_number_of_phases(4);
  phased.set_phase(2);
  phased.update(50);
  EXPECT_EQ(phased.percent(), 62);  // 2 x 100 / 4 + 50 / 4

  progress sub;
  sub.set_number_of_phases(2);
  sub.set_number_of_subphases(3);
  sub.set_phase(-1);  // the sub-phase moves, not the phase
  int phase = -5, phases = -5;
  sub.get_phase_data(&phase, &phases);
  EXPECT_EQ(phase, 0);
  EXPECT_EQ(phases, 2);
  sub.update(30);
  EXPECT_EQ(sub.percent(), (1 * 100 / 3 + 30 / 3) / 2);
}

TEST_F(Progress, UpdatesByCountsAndTheCancelResult) {
  progress bar;
  EXPECT_EQ(bar.update(0, 0), 0);
  EXPECT_EQ(bar.update(uint64_t{1}, uint64_t{0}), 0);
  EXPECT_EQ(bar.update(5, 4), 0);  // at most the whole
  EXPECT_EQ(bar.percent(), 100);
  bar.cancel();
  EXPECT_EQ(bar.update(1, 2), ERROR_CANCEL);  // reported at once, the bar left as it was
  EXPECT_EQ(bar.percent(), 100);
  EXPECT_EQ(bar.update(1, 2), ERROR_CANCEL);  // changed: the cancel result at its end
  EXPECT_EQ(bar.percent(), 50);
  // Unchanged: the int form answers 0, the 64-bit form the cancel result.
  EXPECT_EQ(bar.update(1, 2), 0);
  EXPECT_EQ(bar.update(uint64_t{1}, uint64_t{2}), ERROR_CANCEL);
  EXPECT_EQ(bar.update(70), ERROR_CANCEL);

  progress dropped;
  dropped.cancel();
  dropped.disable_cancel();  // not yet reported: dropped with the button
  EXPECT_EQ(dropped.update(10), 0);
  dropped.cancel();
  EXPECT_EQ(dropped.update(20), 0);
}

TEST_F(Progress, BuiltInTemplatesByLayoutAndBar) {
  struct row {
    uint32_t flags;
    const char* name;
  } rows[] = {{0x000, "Progress01Dlg"}, {0x100, "Progress02Dlg"}, {0x020, "Progress03Dlg"}, {0x120, "Progress04Dlg"},
              {0x200, "Progress05Dlg"}, {0x220, "Progress06Dlg"}, {0x300, "Progress01Dlg"}, {0x510, "Progress01Dlg"}};
  for (const row& r : rows) {
    progress bar;
    bar.set_flags(r.flags);
    EXPECT_EQ(bar.template_name(), r.name) << std::hex << r.flags;
  }
}

TEST_F(Progress, OneWindowAtATimeShownForAtLeastASecond) {
  dll_control_s* app = support::app();
  for (uint32_t flags : {0x000u, 0x100u, 0x020u, 0x120u, 0x200u, 0x220u}) {
    progress first;
    first.set_flags(flags);
    auto created = std::chrono::steady_clock::now();
    ASSERT_EQ(first.create("Saving %s", 0, nullptr, nullptr), 0) << flags;
    ASSERT_TRUE(IsWindow(first.window())) << flags;
    EXPECT_EQ(app->hwProgress, first.window());
    EXPECT_EQ(app->a_pd, &first);
    EXPECT_EQ(window_text(first.window()), "Saving --%");
    EXPECT_NE(GetDlgItem(first.window(), progress::ID_BAR), nullptr);
    progress second;
    EXPECT_EQ(second.create("Two", 0, nullptr, nullptr), ERROR_EOD);
    first.set_message("Reading %d", 3);
    char line[64] = "";
    GetDlgItemTextA(first.window(), progress::ID_MESSAGE, line, sizeof line);
    EXPECT_STREQ(line, "Reading 3");
    first.destroy();  // the window stays up for a second after create
    EXPECT_GE(std::chrono::steady_clock::now() - created, std::chrono::milliseconds(1000));
    EXPECT_EQ(app->hwProgress, nullptr);
    EXPECT_EQ(app->a_pd, nullptr);
  }
}

TEST_F(Progress, TheCaptionShowsThePercentageOnceTheBarIsFilled) {
  progress bar;
  bar.set_flags(0);  // standard layout, drawn bar with its percentage
  ASSERT_EQ(bar.create("Saving %s", 0, nullptr, nullptr), 0);
  bar.update(50);
  EXPECT_EQ(window_text(bar.window()), "Saving 50%");
  bar.destroy();
}

TEST_F(Progress, TheCancelButtonAndDisablingIt) {
  progress bar;
  bar.set_flags(0x100);
  ASSERT_EQ(bar.create("Work", 0, nullptr, nullptr), 0);
  HWND cancel = GetDlgItem(bar.window(), IDCANCEL);
  SendMessageA(bar.window(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
  EXPECT_FALSE(IsWindowEnabled(cancel));
  EXPECT_EQ(bar.get_state() & progress::PS_CANCEL, progress::PS_CANCEL);
  EXPECT_EQ(bar.update(10), ERROR_CANCEL);
  EXPECT_EQ(bar.update(0), ERROR_CANCEL);  // at the end of every later update
  bar.destroy();

  progress quiet;
  quiet.set_flags(progress::PF_CANCEL_DISABLED);
  ASSERT_EQ(quiet.create("Quiet", 0, nullptr, nullptr), 0);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(quiet.window(), IDCANCEL)));
  quiet.destroy();
}

TEST_F(Progress, EscapeHeldLongEnoughCancels) {
  progress bar;
  {
    escape_held_for quarter(150);  // under the 300 ms that count
    EXPECT_EQ(bar.update(10), 0);
  }
  EXPECT_EQ(bar.submessage(), "");
  {
    escape_held_for half(500);
    EXPECT_EQ(bar.update(20), ERROR_CANCEL);
  }
  EXPECT_EQ(bar.submessage(), "Cancelling...");
  EXPECT_EQ(bar.update(30), ERROR_CANCEL);

  progress deaf;
  deaf.disable_cancel();  // no Escape check at all
  escape_held_for half(400);
  EXPECT_EQ(deaf.update(10), 0);
}

TEST_F(Progress, DelayedShowing) {
  progress never;
  ASSERT_EQ(never.create("Later", 60000, nullptr, nullptr), 0);
  never.set_message("status");
  never.update(10);
  EXPECT_FALSE(never.shown());
  EXPECT_EQ(support::app()->hwProgress, nullptr);
  never.destroy();

  support::app()->a_pd = nullptr;
  progress soon;
  ASSERT_EQ(soon.create("Soon", 30, nullptr, nullptr), 0);
  soon.update(10);
  EXPECT_FALSE(soon.shown());
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  soon.update(20);
  ASSERT_TRUE(soon.shown());
  EXPECT_EQ(support::app()->hwProgress, soon.window());
  soon.destroy();
}

TEST_F(Progress, AConsoleRunWritesStatusLines) {
  char name[4096] = "";
  HANDLE out = file::create(name, 0);
  ASSERT_NE(out, INVALID_HANDLE_VALUE);
  support::app()->hResult = out;
  {
    progress bar;
    ASSERT_EQ(bar.create("Saving", 0, nullptr, nullptr), 0);
    EXPECT_FALSE(bar.shown());
    bar.set_message("one");
    bar.set_message("%s", "");
    bar.set_message("%s", "");  // a second empty line is not written
    bar.set_submessage("two");
    bar.update(3);
    bar.update(4);  // within 250 ms and not a multiple of 5
    bar.update(5);
    bar.update(5);  // unchanged
    bar.set_caption("Done");
  }
  support::app()->hResult = INVALID_HANDLE_VALUE;
  file::close(out);
  FILE* f = std::fopen(name, "rb");
  ASSERT_NE(f, nullptr);
  char text[512] = "";
  size_t n = std::fread(text, 1, sizeof text - 1, f);
  std::fclose(f);
  std::remove(name);
  EXPECT_EQ(std::string(text, n),
            "Status Caption: Saving\r\nStatus Message: one\r\nStatus Message: \r\nStatus Submessage: two\r\n"
            "Status: 3\r\nStatus: 5\r\nStatus Caption: Done\r\n");
}

// An object made before the run's result file opened keeps no file: its
// texts write nothing there and fail no write on an invalid handle.
TEST_F(Progress, AnObjectMadeBeforeTheResultFileWritesNothing) {
  char name[4096] = "";
  HANDLE out = file::create(name, 0);
  ASSERT_NE(out, INVALID_HANDLE_VALUE);
  {
    progress early;
    support::app()->hResult = out;
    EXPECT_EQ(early.set_message("Loading"), 0);
    EXPECT_EQ(early.set_submessage("Fonts"), 0);
    EXPECT_EQ(early.set_caption("Standby"), 0);
    support::app()->hResult = INVALID_HANDLE_VALUE;
  }
  file::close(out);
  FILE* f = std::fopen(name, "rb");
  ASSERT_NE(f, nullptr);
  char text[64] = "";
  size_t n = std::fread(text, 1, sizeof text - 1, f);
  std::fclose(f);
  std::remove(name);
  EXPECT_EQ(std::string(text, n), "");
}

TEST_F(Progress, ASilentRunDoesNothing) {
  support::app()->flags |= 0x1;
  progress bar;
  EXPECT_EQ(bar.create("Silent", 0, nullptr, nullptr), 0);
  EXPECT_FALSE(bar.shown());
  bar.cancel();
  EXPECT_EQ(bar.update(50), 0);
  EXPECT_EQ(bar.percent(), 0);
}

}  // namespace
