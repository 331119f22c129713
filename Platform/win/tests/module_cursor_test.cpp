// A module's own cursors: put into its table, loaded by name without case,
// worn with SetCursor, their pictures read back by shape; bad pictures are
// refused and other modules do not see them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Platform/win/cursor_shapes.h"
#include "Platform/win/input.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// These are made-up handles that serve as keys and are never dereferenced here. What a test adds
// to module_a is not taken out again, so the tests use different names: BadPicturesAreRefused
// needs "Grip" to stay unknown, and the others add "Grip_Cur" or "A_" names.
const HINSTANCE module_a = reinterpret_cast<HINSTANCE>(0x7A10);
const HINSTANCE module_b = reinterpret_cast<HINSTANCE>(0x7A20);

std::vector<uint32_t> picture(int width, int height, uint32_t colour) {
  return std::vector<uint32_t>(static_cast<size_t>(width) * static_cast<size_t>(height), colour);
}

}  // namespace

TEST(ModuleCursor, BadPicturesAreRefused) {
  // The 1024 pixels are enough for the 1 by 257 case too, so that one is refused for its height
  // and not for a short buffer.
  const auto pixels = picture(32, 32, 0xFF000000u);
  struct {
    const char* what;
    const char* name;
    int width, height, hot_x, hot_y;
    const uint32_t* argb;
  } cases[] = {
      {"no name", nullptr, 32, 32, 0, 0, pixels.data()},
      {"a number for a name", reinterpret_cast<const char*>(7), 32, 32, 0, 0, pixels.data()},
      {"an empty name", "", 32, 32, 0, 0, pixels.data()},
      {"no pixels", "Grip", 32, 32, 0, 0, nullptr},
      {"no width", "Grip", 0, 32, 0, 0, pixels.data()},
      {"too tall", "Grip", 1, 257, 0, 0, pixels.data()},
      {"hot spot right of it", "Grip", 32, 32, 32, 0, pixels.data()},
      {"hot spot above it", "Grip", 32, 32, 0, -1, pixels.data()},
  };
  // Hot spots count from 0, so in a picture 32 wide the last valid column is 31; the cases try 32
  // and -1, the first values outside on either side.
  for (const auto& k : cases) {
    // Cleared for each case, or the error left by the case before would satisfy the check below.
    SetLastError(0);
    EXPECT_FALSE(add_cursor_resource(module_a, k.name, k.width, k.height, k.hot_x, k.hot_y, k.argb)) << k.what;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << k.what;
  }
  SetLastError(0);
  // A refused call must leave nothing behind: had one of the "Grip" cases stored its entry before
  // failing, the name would load here.
  EXPECT_EQ(LoadCursorA(module_a, "Grip"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST(ModuleCursor, AModulesCursorIsServedByNameAndWornWithItsPicture) {
  auto pixels = picture(24, 20, 0x80FF0000u);
  // One odd pixel at row 0, column 5 lets the checks of argb[5] and argb[6] below catch shifted
  // pixels. The half-transparent red must also come back as given, not multiplied by its alpha.
  pixels[5] = 0xFF00FF00u;
  ASSERT_TRUE(add_cursor_resource(module_a, "Grip_Cur", 24, 20, 3, 7, pixels.data()));
  HCURSOR grip = LoadCursorA(module_a, "GRIP_CUR");
  ASSERT_NE(grip, nullptr);
  EXPECT_EQ(LoadCursorA(module_a, "grip_cur"), grip);
  EXPECT_NE(grip, LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_SIZEWE)));
  SetLastError(0);
  EXPECT_EQ(LoadCursorA(module_b, "Grip_Cur"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));

  // The cursor worn before is kept and put back at the end, so that later tests do not inherit
  // this one.
  HCURSOR before = SetCursor(grip);
  EXPECT_EQ(GetCursor(), grip);
  // The shape value is held past the replacement below, where it must still lead to the first
  // picture.
  const uintptr_t shape = cursor_shape(grip);
  const uint32_t* argb = nullptr;
  int width = 0, height = 0;
  POINT hot{};
  ASSERT_TRUE(cursor_pixels(shape, &argb, &width, &height, &hot));
  EXPECT_EQ(width, 24);
  EXPECT_EQ(height, 20);
  EXPECT_EQ(hot.x, 3);
  EXPECT_EQ(hot.y, 7);
  EXPECT_EQ(argb[5], 0xFF00FF00u);
  EXPECT_EQ(argb[6], 0x80FF0000u);
  // The stock shapes have no picture of their own.
  EXPECT_FALSE(cursor_pixels(cursor_shape(LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_ARROW))), nullptr,
                             nullptr, nullptr, nullptr));

  // A name given again gets the new picture; the handle worn keeps its own.
  auto other = picture(8, 8, 0xFF0000FFu);
  // The name differs from "Grip_Cur" in case alone, so this hits the same entry instead of adding
  // a second one.
  ASSERT_TRUE(add_cursor_resource(module_a, "grip_cur", 8, 8, 0, 0, other.data()));
  HCURSOR replaced = LoadCursorA(module_a, "Grip_Cur");
  ASSERT_NE(replaced, nullptr);
  EXPECT_NE(replaced, grip);
  // The old shape value still answers 24, not the 8 of the new picture, so replacing a name must
  // not free or overwrite a picture that a handle refers to.
  ASSERT_TRUE(cursor_pixels(shape, &argb, &width, &height, &hot));
  EXPECT_EQ(width, 24);
  SetCursor(before);
}

TEST(ModuleCursor, ANamedStockShapeIsTheStockCursor) {
  ASSERT_TRUE(add_cursor_shape_resource(module_a, "A_Help", IDC_HELP));
  ASSERT_TRUE(add_cursor_shape_resource(module_a, "A_SE_RESIZE", IDC_SIZENWSE));
  // Equal handles are expected, not just equal looks: the name leads to the stock cursor itself,
  // whose shape value is its IDC_ number, as the next line checks.
  EXPECT_EQ(LoadCursorA(module_a, "a_help"), LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_HELP)));
  EXPECT_EQ(cursor_shape(LoadCursorA(module_a, "A_SE_RESIZE")), static_cast<uintptr_t>(IDC_SIZENWSE));
  EXPECT_EQ(LoadCursorA(module_b, "A_Help"), nullptr);
  // A picture given to the name afterwards replaces the shape.
  auto pixels = picture(4, 4, 0xFF000000u);
  ASSERT_TRUE(add_cursor_resource(module_a, "A_HELP", 4, 4, 0, 0, pixels.data()));
  // With null for all the outputs the call is a plain question whether the shape has a picture; a
  // stock shape would answer no.
  EXPECT_TRUE(cursor_pixels(cursor_shape(LoadCursorA(module_a, "A_HELP")), nullptr, nullptr, nullptr, nullptr));
  // Unknown shapes and bad names are refused.
  for (uintptr_t shape : {uintptr_t{0}, uintptr_t{IDC_ARROW - 1}, uintptr_t{IDC_HELP + 1}})
    EXPECT_FALSE(add_cursor_shape_resource(module_a, "A_ODD", shape)) << shape;
  EXPECT_FALSE(add_cursor_shape_resource(module_a, "", IDC_ARROW));
  EXPECT_FALSE(add_cursor_shape_resource(module_a, nullptr, IDC_ARROW));
}
