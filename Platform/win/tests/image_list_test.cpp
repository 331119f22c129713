// Image lists and "ComboBoxEx32": images added from bitmaps (one per slice
// of a wide bitmap) and drawn by index; the combo's items with their
// images, text and data, drawn by the control, its child's notifications
// under the control's id.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Platform/win/combo_ex.h"
#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"
#include "Platform/win/image_list.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/dib_layout.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// A bitmap of vertical stripes `stripe` pixels wide in the given colours
// (0x00RRGGBB as DIB pixels).
HBITMAP stripes(const std::vector<uint32_t>& colours, int stripe, int height) {
  const int width = stripe * static_cast<int>(colours.size());
  std::vector<uint32_t> pixels(static_cast<size_t>(width * height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y * width + x)] = colours[static_cast<size_t>(x / stripe)];
  HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
  BITMAPINFO info = win_testing::top_down_layout(width, height);
  HDC dc = CreateCompatibleDC(nullptr);
  SetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
  DeleteDC(dc);
  return bitmap;
}

// Draws image `index` into a fresh 20 by 20 bitmap at 2, 2 and reads a pixel.
uint32_t drawn_pixel(HIMAGELIST list, int index, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP target = CreateBitmap(20, 20, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, target);
  RECT all{0, 0, 20, 20};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_TRUE(ImageList_Draw(list, index, dc, 2, 2, ILD_NORMAL));
  COLORREF c = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(dc);
  return c;
}

TEST(ImageList, ImagesAreAddedBySliceAndDrawnByIndex) {
  HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR24, 2, 1);
  ASSERT_NE(list, nullptr);
  int w = 0, h = 0;
  ASSERT_TRUE(ImageList_GetIconSize(list, &w, &h));
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 4);
  // Red, green and blue slices of one bitmap are three images.
  HBITMAP three = stripes({0xFF0000, 0x00FF00, 0x0000FF}, 4, 4);
  EXPECT_EQ(ImageList_Add(list, three, nullptr), 0);
  HBITMAP one = stripes({0x123456}, 4, 4);
  EXPECT_EQ(ImageList_Add(list, one, nullptr), 3);
  EXPECT_EQ(ImageList_GetImageCount(list), 4);
  // The bitmaps stay the caller's and the list keeps its own pixels.
  EXPECT_TRUE(DeleteObject(three));
  EXPECT_TRUE(DeleteObject(one));
  EXPECT_EQ(drawn_pixel(list, 0, 3, 3), RGB(255, 0, 0));
  EXPECT_EQ(drawn_pixel(list, 2, 5, 5), RGB(0, 0, 255));
  EXPECT_EQ(drawn_pixel(list, 3, 2, 2), RGB(0x12, 0x34, 0x56));
  // Only the image's own square is drawn.
  EXPECT_EQ(drawn_pixel(list, 3, 6, 6), RGB(255, 255, 255));
  // A bitmap narrower and lower than an image is padded with black.
  HBITMAP small = stripes({0xFFFFFF}, 2, 2);
  EXPECT_EQ(ImageList_Add(list, small, nullptr), 4);
  DeleteObject(small);
  EXPECT_EQ(drawn_pixel(list, 4, 2, 2), RGB(255, 255, 255));
  EXPECT_EQ(drawn_pixel(list, 4, 5, 5), RGB(0, 0, 0));
  EXPECT_TRUE(ImageList_Remove(list, 0));
  EXPECT_EQ(ImageList_GetImageCount(list), 4);
  EXPECT_EQ(drawn_pixel(list, 0, 3, 3), RGB(0, 255, 0));
  EXPECT_TRUE(ImageList_Remove(list, -1));
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  EXPECT_TRUE(ImageList_Destroy(list));
}

TEST(ImageList, BadListsBitmapsAndIndexesAreRefused) {
  EXPECT_EQ(ImageList_Create(0, 16, ILC_COLOR24, 1, 1), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR24, 10, 5);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ImageList_Add(list, nullptr, nullptr), -1);
  EXPECT_EQ(ImageList_Add(list, reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(0x12345)), nullptr), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_FALSE(ImageList_Draw(list, 0, dc, 0, 0, ILD_NORMAL));
  EXPECT_FALSE(ImageList_Remove(list, 3));
  EXPECT_TRUE(ImageList_Destroy(list));
  // A destroyed list is refused everywhere.
  EXPECT_FALSE(ImageList_Destroy(list));
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  HBITMAP bitmap = stripes({0xFF0000}, 16, 16);
  EXPECT_EQ(ImageList_Add(list, bitmap, nullptr), -1);
  EXPECT_FALSE(ImageList_Draw(list, 0, dc, 0, 0, ILD_NORMAL));
  DeleteObject(bitmap);
  DeleteDC(dc);
}

std::vector<std::pair<int, UINT>> combo_commands;
LRESULT combo_parent_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND) combo_commands.emplace_back(LOWORD(wparam), HIWORD(wparam));
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

class ComboBoxEx : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    register_standard_controls();
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = combo_parent_proc;
    wc.lpszClassName = "combo_ex_parent";
    RegisterClassExA(&wc);
    parent = CreateWindowExA(0, "combo_ex_parent", "", WS_POPUP | WS_VISIBLE, 50, 50, 300, 200, nullptr, nullptr,
                             nullptr, nullptr);
    combo = CreateWindowExA(0, WC_COMBOBOXEX, "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 150, 120, parent,
                            reinterpret_cast<HMENU>(static_cast<intptr_t>(201)), nullptr, nullptr);
    ASSERT_NE(combo, nullptr);
    images = ImageList_Create(16, 16, ILC_COLOR24, 10, 5);
    HBITMAP two = stripes({0xFF0000, 0x0000FF}, 16, 16);
    ImageList_Add(images, two, nullptr);
    DeleteObject(two);
    EXPECT_EQ(SendMessageA(combo, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images)), 0);
    combo_commands.clear();
  }
  void TearDown() override {
    DestroyWindow(parent);
    ImageList_Destroy(images);
  }
  LRESULT insert(const char* text, int image, LPARAM data, intptr_t at = -1) {
    COMBOBOXEXITEMA item{};
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_LPARAM;
    item.iItem = at;
    item.pszText = const_cast<char*>(text);
    item.iImage = item.iSelectedImage = image;
    item.lParam = data;
    return SendMessageA(combo, CBEM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
  COMBOBOXEXITEMA get(intptr_t index, char* text, int size) {
    COMBOBOXEXITEMA item{};
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_LPARAM;
    item.iItem = index;
    item.pszText = text;
    item.cchTextMax = size;
    item.iImage = -7;
    EXPECT_TRUE(SendMessageA(combo, CBEM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    return item;
  }
  HWND parent = nullptr, combo = nullptr;
  HIMAGELIST images = nullptr;
};

TEST_F(ComboBoxEx, ItemsKeepTheirImageTextAndData) {
  EXPECT_EQ(insert("Red", 0, 100), 0);
  EXPECT_EQ(insert("Blue", 1, 200), 1);
  EXPECT_EQ(insert("First", 1, 300, 0), 0);
  EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 3);
  char text[32];
  COMBOBOXEXITEMA item = get(2, text, sizeof text);
  EXPECT_STREQ(text, "Blue");
  EXPECT_EQ(item.iImage, 1);
  EXPECT_EQ(item.lParam, 200);
  EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 1, 0), 100);
  // A short buffer gets the start of the text, ended.
  char two[3];
  get(1, two, sizeof two);
  EXPECT_STREQ(two, "Re");
  // -1 is the selection; without one there is no item.
  COMBOBOXEXITEMA none{};
  none.mask = CBEIF_LPARAM;
  none.iItem = -1;
  EXPECT_FALSE(SendMessageA(combo, CBEM_GETITEMA, 0, reinterpret_cast<LPARAM>(&none)));
  EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 1, 0), 1);
  item = get(-1, text, sizeof text);
  EXPECT_STREQ(text, "Red");
  // Deleting keeps the others' fields in step.
  EXPECT_EQ(SendMessageA(combo, CBEM_DELETEITEM, 0, 0), 2);
  item = get(0, text, sizeof text);
  EXPECT_STREQ(text, "Red");
  EXPECT_EQ(item.lParam, 100);
  EXPECT_EQ(SendMessageA(combo, CB_RESETCONTENT, 0, 0), CB_OKAY);
  EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 0, 0), CB_ERR);
}

TEST_F(ComboBoxEx, TheSelectionFieldShowsTheImageAndTheChildReportsUnderTheControlsId) {
  insert("Red", 0, 1);
  insert("Blue", 1, 2);
  SendMessageA(combo, CB_SETCURSEL, 1, 0);
  HWND child = reinterpret_cast<HWND>(SendMessageA(combo, CBEM_GETCOMBOCONTROL, 0, 0));
  ASSERT_NE(child, nullptr);
  RECT field{};
  GetWindowRect(child, &field);
  // The field is a box's height, not the list's.
  EXPECT_LT(field.bottom - field.top, 40);
  InvalidateRect(child, nullptr, TRUE);
  UpdateWindow(child);
  HDC dc = GetDC(child);
  // The image starts 2 pixels into the field (itself 2 pixels in).
  EXPECT_EQ(GetPixel(dc, 2 + 2 + 8, (field.bottom - field.top) / 2), RGB(0, 0, 255));
  ReleaseDC(child, dc);
  // A pick in the open list reaches the parent as CBN_SELCHANGE of id 201.
  SendMessageA(child, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(field.right - field.left - 4, 5));
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(child, &info));
  ASSERT_NE(info.hwndList, nullptr);
  SendMessageA(info.hwndList, WM_MOUSEMOVE, 0, MAKELPARAM(5, 1 + 8));
  SendMessageA(info.hwndList, WM_LBUTTONUP, 0, MAKELPARAM(5, 1 + 8));
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0);
  bool heard = false;
  for (auto [id, code] : combo_commands) heard = heard || (id == 201 && code == CBN_SELCHANGE);
  EXPECT_TRUE(heard);
  // The list is as wide as asked.
  EXPECT_EQ(SendMessageA(combo, CB_SETDROPPEDWIDTH, 220, 0), 220);
  EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDWIDTH, 0, 0), 220);
}

}  // namespace
