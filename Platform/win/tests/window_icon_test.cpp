// Window icons: WM_SETICON and WM_GETICON keep a window's own icons, the
// class's stand in until one is set, and the toolkit window mirroring a
// shown top-level window wears them (checked offscreen by its pixels).
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Platform/win/gdi.h"
#include "Platform/win/icons.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr UINT ICON_TEST_WM_GETICON = 0x007F;
constexpr UINT ICON_TEST_WM_SETICON = 0x0080;
constexpr WPARAM ICON_TEST_SMALL = 0, ICON_TEST_BIG = 1, ICON_TEST_SMALL2 = 2;

// A square icon of one colour; `alpha` makes it a 32-bit icon whose alpha
// channel counts, else a masked one whose left column shows the screen.
HICON solid_icon(int side, uint32_t argb, bool alpha = false) {
  std::vector<uint32_t> color(static_cast<size_t>(side) * side, argb);
  std::vector<uint32_t> mask(color.size(), 0xFF000000u);
  if (alpha) {
    color[0] = 0x00000000u;  // one transparent pixel makes the alpha count
  } else {
    for (int y = 0; y < side; ++y) mask[static_cast<size_t>(y) * side] = 0xFFFFFFFFu;
  }
  HBITMAP colour_bitmap = CreateBitmap(side, side, 1, 32, color.data());
  HBITMAP mask_bitmap = CreateBitmap(side, side, 1, 32, mask.data());
  ICONINFO info{TRUE, 0, 0, mask_bitmap, colour_bitmap};
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(colour_bitmap);
  DeleteObject(mask_bitmap);
  return icon;
}

HWND icon_test_window(const char* class_name, HICON big, HICON small, DWORD style) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = class_name;
  wc.hIcon = big;
  wc.hIconSm = small;
  RegisterClassExA(&wc);
  return CreateWindowExA(0, class_name, "Icons", style, 40, 40, 160, 120, nullptr, nullptr, nullptr, nullptr);
}

QWidget* icon_test_mirror(HWND hwnd) {
  if (!QApplication::instance()) return nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->property("qvxwin_hwnd").toULongLong() == reinterpret_cast<uintptr_t>(hwnd) && widget->isVisible())
      return widget;
  return nullptr;
}

// The colour of the middle pixel of the icon's picture at `side` pixels.
uint32_t middle_of(const QIcon& icon, int side) {
  QImage picture = icon.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32);
  if (picture.isNull()) return 0;
  return picture.pixel(picture.width() / 2, picture.height() / 2);
}

}  // namespace

TEST(WindowIcon, SetIconKeepsEachKindAndAnswersTheOldOne) {
  HICON red = solid_icon(32, 0xFFFF0000u), green = solid_icon(16, 0xFF00FF00u), blue = solid_icon(32, 0xFF0000FFu);
  HICON class_small = solid_icon(16, 0xFF808080u);
  HWND hwnd = icon_test_window("icon_test_kinds", nullptr, class_small, WS_OVERLAPPEDWINDOW);
  ASSERT_NE(hwnd, nullptr);
  auto get = [&](WPARAM kind) { return reinterpret_cast<HICON>(SendMessageA(hwnd, ICON_TEST_WM_GETICON, kind, 0)); };
  auto set = [&](WPARAM kind, HICON icon) {
    return reinterpret_cast<HICON>(SendMessageA(hwnd, ICON_TEST_WM_SETICON, kind, reinterpret_cast<LPARAM>(icon)));
  };
  // Before any is set: none of the window's own; ICON_SMALL2 falls back to
  // the class's small icon.
  EXPECT_EQ(get(ICON_TEST_SMALL), nullptr);
  EXPECT_EQ(get(ICON_TEST_BIG), nullptr);
  EXPECT_EQ(get(ICON_TEST_SMALL2), class_small);

  EXPECT_EQ(set(ICON_TEST_BIG, red), nullptr);
  EXPECT_EQ(get(ICON_TEST_SMALL2), red);  // the big icon before the class's
  EXPECT_EQ(set(ICON_TEST_SMALL, green), nullptr);
  EXPECT_EQ(set(ICON_TEST_BIG, blue), red);
  EXPECT_EQ(get(ICON_TEST_BIG), blue);
  EXPECT_EQ(get(ICON_TEST_SMALL), green);
  EXPECT_EQ(get(ICON_TEST_SMALL2), green);
  // A kind that is none sets nothing.
  EXPECT_EQ(set(7, red), nullptr);
  EXPECT_EQ(get(ICON_TEST_BIG), blue);
  EXPECT_EQ(get(ICON_TEST_SMALL), green);
  // Clearing the small icon gives the big one back to ICON_SMALL2.
  EXPECT_EQ(set(ICON_TEST_SMALL, nullptr), green);
  EXPECT_EQ(get(ICON_TEST_SMALL2), blue);

  DestroyWindow(hwnd);
  for (HICON icon : {red, green, blue, class_small}) DestroyIcon(icon);
}

TEST(WindowIcon, PicturesForTheDesktopAreStraightAlphaWithTheMaskTransparent) {
  HICON masked = solid_icon(8, 0xFF112233u), blended = solid_icon(8, 0x80FF0000u, true);
  std::vector<uint32_t> argb;
  int width = 0, height = 0;
  ASSERT_TRUE(detail::icon_pixels(masked, &argb, &width, &height));
  ASSERT_EQ(width, 8);
  ASSERT_EQ(height, 8);
  EXPECT_EQ(argb[0] >> 24, 0u);       // the mask lets the screen through
  EXPECT_EQ(argb[1], 0xFF112233u);    // opaque colour elsewhere
  ASSERT_TRUE(detail::icon_pixels(blended, &argb, &width, &height));
  EXPECT_EQ(argb[0], 0x00000000u);
  EXPECT_EQ(argb[9], 0x80FF0000u);    // not premultiplied
  DestroyIcon(masked);
  EXPECT_FALSE(detail::icon_pixels(masked, &argb, &width, &height));
  DestroyIcon(blended);
}

TEST(WindowIcon, TheToolkitWindowWearsTheClassIconsThenTheWindowsOwn) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  HICON class_big = solid_icon(32, 0xFFFF0000u), class_small = solid_icon(16, 0xFF00FF00u);
  HWND hwnd = icon_test_window("icon_test_shown", class_big, class_small, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  ASSERT_NE(hwnd, nullptr);
  QWidget* widget = icon_test_mirror(hwnd);
  ASSERT_NE(widget, nullptr);
  // Both class icons, each at its own size.
  QIcon worn = widget->windowIcon();
  ASSERT_FALSE(worn.isNull());
  EXPECT_EQ(middle_of(worn, 32), 0xFFFF0000u);
  EXPECT_EQ(middle_of(worn, 16), 0xFF00FF00u);

  // WM_SETICON replaces the class's big icon at once; the small stays.
  HICON own_big = solid_icon(48, 0xFF0000FFu);
  SendMessageA(hwnd, ICON_TEST_WM_SETICON, ICON_TEST_BIG, reinterpret_cast<LPARAM>(own_big));
  worn = widget->windowIcon();
  EXPECT_EQ(middle_of(worn, 48), 0xFF0000FFu);
  EXPECT_EQ(middle_of(worn, 16), 0xFF00FF00u);

  // A window of a class without icons, its icon destroyed before it is
  // shown: nothing is worn and nothing breaks.
  HICON gone = solid_icon(32, 0xFFFFFF00u);
  HWND bare = icon_test_window("icon_test_bare", nullptr, nullptr, WS_OVERLAPPEDWINDOW);
  ASSERT_NE(bare, nullptr);
  SendMessageA(bare, ICON_TEST_WM_SETICON, ICON_TEST_BIG, reinterpret_cast<LPARAM>(gone));
  DestroyIcon(gone);
  ShowWindow(bare, SW_SHOW);
  QWidget* bare_widget = icon_test_mirror(bare);
  ASSERT_NE(bare_widget, nullptr);
  EXPECT_NE(middle_of(bare_widget->windowIcon(), 32), 0xFFFFFF00u);

  DestroyWindow(bare);
  DestroyWindow(hwnd);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  for (HICON icon : {class_big, class_small, own_big}) DestroyIcon(icon);
}
