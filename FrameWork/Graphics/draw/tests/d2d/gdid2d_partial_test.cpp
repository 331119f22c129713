// The drawing object beside a back end that lacks an entry point: the load
// answers the system error and leaves GDI.
#include <gtest/gtest.h>

#include "FrameWork/Graphics/draw/gdid2d_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/gdi.h"
#include "Platform/win/tests/memory_canvas.h"

using namespace win;

namespace {

TEST(GdiD2dPartialBackEnd, AMissingEntryPointIsReportedAndGdiDraws) {
  EXPECT_EQ(gdid2d_object::set_up_d2d(), ERROR_WINDOWS_API | 127);
  EXPECT_FALSE(gdid2d_object::d2d_loaded());
  win::testing::memory_canvas c(20, 20);
  gdid2d_object gdi;
  ASSERT_EQ(gdi.set_up_dc(c.dc, 20, 20), 0);
  EXPECT_EQ(gdi.using_d2d(), 0);
  RECT box{0, 0, 10, 10};
  gdi.fill_rect(&box, RGB(0, 0, 255));
  EXPECT_EQ(c.at(5, 5), RGB(0, 0, 255));
  EXPECT_EQ(gdid2d_object::clean_up_d2d(), 0);
}

}  // namespace
