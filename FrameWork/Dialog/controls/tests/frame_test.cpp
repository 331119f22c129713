// Control frames: the classic rings by pixels (sunken, raised, single, the
// rectangle's left and top unused), the themed path's answer, and the
// refusal without a theme.
#include <gtest/gtest.h>

#include "FrameWork/Dialog/controls/control_support.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/gdi_object.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/gdi.h"
#include "Platform/win/tests/memory_canvas.h"

using namespace win;

namespace {

constexpr COLORREF kPaper = RGB(250, 0, 250);

class Frame : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!support::app()->theme) {
      theme_create_for_process();
      made = true;
    }
    look = shared_theme();
  }
  void TearDown() override {
    look->themed = 0;
    if (made) theme_destroy_for_process();
  }
  theme* look = nullptr;
  bool made = false;
};

// Which system colour each probed pixel of a 10 by 8 frame holds.
struct probe {
  int x, y;
  int sunken, raised;  // COLOR_ index, or -1 for untouched
};
const probe probes[] = {
    {0, 3, 16, 14},  {4, 0, 16, 14},  {9, 0, 16, 14},  {9, 4, 14, 16},  {4, 7, 14, 16},  {1, 3, 18, 22},
    {4, 1, 18, 22},  {8, 4, 22, 18},  {4, 6, 22, 18},  {4, 4, -1, -1},  {2, 2, -1, -1},
};

void expect_rings(const win::testing::memory_canvas& c, theme* look, bool raised, bool single, const char* what) {
  for (const probe& p : probes) {
    int index = raised ? p.raised : p.sunken;
    bool inner = p.x >= 1 && p.x <= 8 && p.y >= 1 && p.y <= 6;
    COLORREF expected = index < 0 || (single && inner) ? kPaper : look->getsyscolor(index);
    EXPECT_EQ(c.at(p.x, p.y), expected) << what << " at " << p.x << "," << p.y;
  }
}

TEST_F(Frame, ClassicRingsDrawFromTheOrigin) {
  struct {
    const char* what;
    int flags;
    bool use_gdi;
  } cases[] = {
      {"sunken", 0, false},           {"raised", DF_RAISED, false},         {"single", DF_SINGLE, false},
      {"sunken through gdi", 0, true}, {"raised through gdi", DF_RAISED, true},
  };
  for (const auto& k : cases) {
    win::testing::memory_canvas c(12, 10, kPaper);
    RECT rect{5, 5, 10, 8};  // left and top are not used
    HGDIOBJ pen_before = GetCurrentObject(c.dc, OBJ_PEN);
    if (k.use_gdi) {
      gdi_object gdi;
      gdi.set_up_dc(c.dc, 12, 10);
      EXPECT_EQ(control_support::draw_frame(&gdi, &rect, k.flags), 0) << k.what;
    } else {
      EXPECT_EQ(control_support::draw_frame(c.dc, &rect, k.flags), 0) << k.what;
      EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), pen_before) << k.what;
    }
    expect_rings(c, look, k.flags & DF_RAISED, k.flags & DF_SINGLE, k.what);
    EXPECT_EQ(c.at(10, 3), kPaper) << k.what;
  }
}

TEST_F(Frame, ThemedLookAnswersWithTheThemesBackground) {
  win::testing::memory_canvas c(12, 10, kPaper);
  RECT rect{0, 0, 10, 8};
  look->themed = 1;
  // The platform's theme draws no visual styles: its background answer.
  EXPECT_EQ(control_support::draw_frame(c.dc, &rect, DF_BUTTON_LOOK | DF_HOT),
            look->drawcontrolbg(c.dc, 4, DF_BUTTON_LOOK | DF_HOT, &rect, nullptr));
  EXPECT_EQ(c.count(kPaper), 120);
}

TEST(FrameWithoutTheme, IsRefused) {
  void* saved = support::app()->theme;
  support::app()->theme = nullptr;
  win::testing::memory_canvas c(12, 10, kPaper);
  RECT rect{0, 0, 10, 8};
  EXPECT_EQ(control_support::draw_frame(c.dc, &rect, 0), static_cast<int>(ERROR_SOFT));
  EXPECT_EQ(c.count(kPaper), 120);
  support::app()->theme = saved;
}

}  // namespace
