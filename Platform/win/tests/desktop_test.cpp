// Once the back end is loaded, system colours come from the toolkit's
// palette and the work area from its screen's available geometry.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include "Platform/win/gdi.h"
#include "Platform/win/input.h"

using namespace win;

namespace {

COLORREF colorref(const QColor& c) { return static_cast<COLORREF>(c.red() | (c.green() << 8) | (c.blue() << 16)); }

TEST(DesktopTest, SystemColoursAndWorkAreaFollowTheToolkit) {
  HDC dc = GetDC(nullptr);
  SIZE size{};
  ASSERT_TRUE(GetTextExtentPoint32A(dc, "x", 1, &size));  // loads the back end
  ReleaseDC(nullptr, dc);
  ASSERT_NE(QGuiApplication::instance(), nullptr);
  QPalette p = QGuiApplication::palette();
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), colorref(p.color(QPalette::Active, QPalette::Button)));
  EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), colorref(p.color(QPalette::Active, QPalette::Text)));
  EXPECT_EQ(GetSysColor(COLOR_GRAYTEXT), colorref(p.color(QPalette::Disabled, QPalette::Text)));
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(work.right - work.left, available.width());
  EXPECT_EQ(work.bottom - work.top, available.height());
  MONITORINFO info{sizeof(MONITORINFO), {}, {}, 0};
  ASSERT_TRUE(GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info));
  EXPECT_EQ(info.rcWork.right, work.right);
}

}  // namespace
