// The image view's clipboard and selection commands, offscreen: what copy
// puts on the clipboard (read back through the layer and decoded by Pillow
// too), pastes of crafted DIBs, cut and undo of a floating paste from its
// clip file, select all, and the clip files going with the view.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Images/view/tests/image_view_jig.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/menu.h"

using namespace image_jig;
using namespace win;

namespace {

// A packed DIB: the header, a colour table and bottom-up rows.
std::vector<uint8_t> make_dib(int width, int height, int bpp, const std::vector<uint32_t>& table, uint32_t used,
                              const std::vector<uint8_t>& rows) {
  BITMAPINFOHEADER head{};
  head.biSize = sizeof head;
  head.biWidth = width;
  head.biHeight = height;
  head.biPlanes = 1;
  head.biBitCount = static_cast<WORD>(bpp);
  head.biCompression = BI_RGB;
  head.biClrUsed = used;
  std::vector<uint8_t> block(sizeof head);
  std::memcpy(block.data(), &head, sizeof head);
  for (uint32_t entry : table)
    for (int i = 0; i < 4; ++i) block.push_back(static_cast<uint8_t>(entry >> (8 * i)));
  block.insert(block.end(), rows.begin(), rows.end());
  return block;
}

void put_on_clipboard(const std::vector<uint8_t>& dib) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HANDLE block = GlobalAlloc(GMEM_MOVEABLE, dib.size());
  std::memcpy(GlobalLock(block), dib.data(), dib.size());
  GlobalUnlock(block);
  SetClipboardData(CF_DIB, block);
  CloseClipboard();
}

std::vector<uint8_t> clipboard_dib() {
  std::vector<uint8_t> dib;
  if (!OpenClipboard(nullptr)) return dib;
  if (HANDLE block = GetClipboardData(CF_DIB)) {
    const auto* data = static_cast<const uint8_t*>(GlobalLock(block));
    dib.assign(data, data + GlobalSize(block));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return dib;
}

// A pixel of a 24-bit bottom-up packed DIB.
COLORREF dib_pixel(const std::vector<uint8_t>& dib, int x, int y) {
  BITMAPINFOHEADER head;
  std::memcpy(&head, dib.data(), sizeof head);
  const int stride = (head.biWidth * 24 + 31) / 32 * 4;
  const uint8_t* p = dib.data() + head.biSize + static_cast<size_t>(head.biHeight - 1 - y) * stride + x * 3;
  return RGB(p[2], p[1], p[0]);
}

class ImageClipboard : public ImageViewTest {
 protected:
  void fill(image_view* view, RECT area, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(view->image_dc, &area, brush);
    DeleteObject(brush);
  }
};

// Move Pixels lifts a 4 by 2 area and the grip stretches it to 8 by 4: the
// copy is the source pixels stretched to the selection's size.
TEST_F(ImageClipboard, CopyOfAMovedSelectionIsTheSourceStretchedToIt) {
  image_view* view = make_picture_view(300, 200, 40, 30);
  ASSERT_NE(view, nullptr);
  fill(view, RECT{10, 10, 12, 12}, RED);   // the left half of the source
  fill(view, RECT{12, 10, 14, 12}, BLUE);  // the right half
  view->selection = ie_select_s{SEL_AREA, 10, 10, 14, 12};
  view->source = view->selection;
  ASSERT_EQ(view->lift_pixels(), 0);
  view->selection = ie_select_s{SEL_AREA, 20, 20, 28, 24};  // moved and stretched twice
  ASSERT_EQ(view->edit_clipboard_copy(0), 0);
  const std::vector<uint8_t> dib = clipboard_dib();
  ASSERT_GE(dib.size(), sizeof(BITMAPINFOHEADER));
  BITMAPINFOHEADER head;
  std::memcpy(&head, dib.data(), sizeof head);
  EXPECT_EQ(head.biSize, 40u);
  EXPECT_EQ(head.biWidth, 8);
  EXPECT_EQ(head.biHeight, 4);
  EXPECT_EQ(head.biBitCount, 24);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(dib_pixel(dib, x, y), x < 4 ? RED : BLUE) << x << ", " << y;
  EXPECT_NE(view->float_dc, nullptr) << "a copy leaves the pixels floating";
  // Pillow reads the same block as a bitmap file.
  if (std::system("/usr/bin/python3 -c 'import PIL' > /dev/null 2>&1") == 0) {
    const std::string path = testing::TempDir() + "/image_clipboard_copy.bmp";
    std::ofstream out(path, std::ios::binary);
    const uint32_t total = static_cast<uint32_t>(14 + dib.size()), offset = 14 + 40;
    const uint8_t file_head[14] = {'B', 'M', uint8_t(total), uint8_t(total >> 8), uint8_t(total >> 16),
                                   uint8_t(total >> 24), 0, 0, 0, 0, uint8_t(offset), 0, 0, 0};
    out.write(reinterpret_cast<const char*>(file_head), sizeof file_head);
    out.write(reinterpret_cast<const char*>(dib.data()), static_cast<std::streamsize>(dib.size()));
    out.close();
    const std::string command = "/usr/bin/python3 -c \"from PIL import Image; i = Image.open('" + path +
                                "').convert('RGB'); print(i.size, i.getpixel((3, 0)), i.getpixel((4, 3)))\"";
    FILE* pipe = popen(command.c_str(), "r");
    char line[128] = "";
    if (pipe != nullptr && std::fgets(line, sizeof line, pipe) != nullptr) {
      EXPECT_STREQ(line, "(8, 4) (255, 0, 0) (0, 0, 255)\n");
    }
    if (pipe != nullptr) pclose(pipe);
  }
}

// An 8-bit DIB without a colour count has a full table of 256 entries.
TEST_F(ImageClipboard, APastedPaletteDibShowsItsTrueColours) {
  image_view* view = make_picture_view(300, 200, 40, 30);
  ASSERT_NE(view, nullptr);
  std::vector<uint32_t> table(256, 0);
  table[1] = 0x00FF0000;  // red (0x00RRGGBB as the table's bytes B, G, R)
  table[200] = 0x000000FF;
  // Two rows of 4 pixels, bottom-up: the bottom row index 200, the top 1.
  const std::vector<uint8_t> rows = {200, 200, 200, 200, 1, 1, 1, 1};
  put_on_clipboard(make_dib(4, 2, 8, table, 0, rows));
  ASSERT_EQ(view->edit_clipboard_paste(nullptr), 0);
  ASSERT_NE(view->float_dc, nullptr);
  EXPECT_EQ(GetPixel(view->float_dc, 0, 0), RED);
  EXPECT_EQ(GetPixel(view->float_dc, 3, 1), BLUE);
  EXPECT_EQ(view->selection.kind, SEL_AREA);
  EXPECT_EQ(view->selection.right, 4);
  EXPECT_EQ(view->selection.bottom, 2);
  EXPECT_EQ(view->source.kind, SEL_PASTED);
  EXPECT_EQ(view->clip_file_index, 0);
  EXPECT_EQ(view->current_tool, TOOL_SELECT);
}

// Blocks that lie about their size are refused before any of them is read.
TEST_F(ImageClipboard, ADibShorterThanItsHeaderSaysIsRefused) {
  image_view* view = make_picture_view(300, 200, 40, 30);
  ASSERT_NE(view, nullptr);
  const std::vector<uint32_t> full(256, 0x00808080);
  struct bad_case {
    const char* name;
    std::vector<uint8_t> dib;
  };
  std::vector<bad_case> cases;
  cases.push_back({"rows cut short", make_dib(4, 2, 8, full, 0, {1, 1, 1, 1})});
  cases.push_back({"colour table cut short", make_dib(4, 2, 8, std::vector<uint32_t>(16, 0), 0, {})});
  cases.push_back({"header alone", make_dib(4, 2, 24, {}, 0, {})});
  cases.push_back({"zero width", make_dib(0, 2, 24, {}, 0, std::vector<uint8_t>(64, 0))});
  cases.push_back({"a huge picture", make_dib(100000, 100000, 24, {}, 0, std::vector<uint8_t>(64, 0))});
  cases.push_back({"a depth of 7", make_dib(4, 2, 7, {}, 0, std::vector<uint8_t>(64, 0))});
  std::vector<uint8_t> big_size = make_dib(4, 2, 24, {}, 0, std::vector<uint8_t>(24, 0));
  big_size[0] = 0xFF, big_size[1] = 0xFF;  // biSize past the block
  cases.push_back({"header size past the block", big_size});
  cases.push_back({"too short for a header", std::vector<uint8_t>(12, 0)});
  for (const bad_case& c : cases) {
    SCOPED_TRACE(c.name);
    put_on_clipboard(c.dib);
    const int steps = view->undo_count;
    EXPECT_EQ(view->edit_clipboard_paste(nullptr), ERROR_CANCEL);
    EXPECT_EQ(view->float_dc, nullptr);
    EXPECT_EQ(view->undo_count, steps);
    EXPECT_TRUE(view->clip_files.empty());
  }
  OpenClipboard(nullptr);
  EmptyClipboard();
  CloseClipboard();
  EXPECT_EQ(view->edit_clipboard_paste(nullptr), ERROR_CANCEL) << "an empty clipboard";
}

// Cut of a floating paste leaves the picture alone; undo brings the pasted
// pixels back from the clip file, and the clip file goes with the view.
TEST_F(ImageClipboard, CutOfAFloatingPasteIsUndoneFromItsClipFile) {
  image_view* view = make_picture_view(300, 200, 40, 30);
  ASSERT_NE(view, nullptr);
  std::vector<uint8_t> rows;
  for (int i = 0; i < 3 * 2; ++i) rows.insert(rows.end(), {0, 0, 255});  // red, 24-bit BGR
  rows.resize(2 * 12, 0);
  // 3 by 2, each row padded to 12 bytes.
  std::vector<uint8_t> padded;
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) padded.insert(padded.end(), {0, 0, 255});
    padded.insert(padded.end(), {0, 0, 0});
  }
  put_on_clipboard(make_dib(3, 2, 24, {}, 0, padded));
  ASSERT_EQ(view->edit_clipboard_paste(nullptr), 0);
  ASSERT_EQ(view->clip_files.size(), 1u);
  const std::filesystem::path clip = std::filesystem::path(support::app()->tmp_path) / view->clip_files[0].name;
  EXPECT_TRUE(std::filesystem::exists(clip)) << clip;
  const int transactions = view->transaction_id;
  ASSERT_EQ(view->edit_clipboard_copy(1), 0);
  EXPECT_EQ(view->selection.kind, SEL_NONE);
  EXPECT_EQ(view->float_dc, nullptr);
  EXPECT_EQ(GetPixel(view->image_dc, 1, 1), WHITE) << "the picture is untouched";
  EXPECT_EQ(view->transaction_id, transactions + 1) << "one selection step";
  EXPECT_EQ(clipboard_dib().size(), std::filesystem::file_size(clip)) << "the clip file's own DIB";
  ASSERT_EQ(view->edit_undo(), 0);
  EXPECT_EQ(view->source.kind, SEL_PASTED);
  EXPECT_EQ(view->clip_file_index, 0);
  ASSERT_NE(view->float_dc, nullptr);
  EXPECT_EQ(GetPixel(view->float_dc, 2, 1), RED);
  EXPECT_EQ(GetPixel(view->image_dc, 1, 1), WHITE);
  DestroyWindow(view->window);
  EXPECT_FALSE(std::filesystem::exists(clip)) << "the clip file goes with the view";
}

// Cut of lifted pixels fills their place with the background, undoably.
TEST_F(ImageClipboard, CutOfPixelsLeavesTheBackground) {
  image_view* view = make_picture_view(300, 200, 40, 30);
  ASSERT_NE(view, nullptr);
  fill(view, RECT{5, 5, 15, 15}, BLUE);
  view->undo_select_transaction();
  view->selection = ie_select_s{SEL_AREA, 5, 5, 15, 15};
  view->source = view->selection;
  ASSERT_EQ(view->edit_clipboard_copy(1), 0);
  EXPECT_EQ(GetPixel(view->image_dc, 10, 10), WHITE);
  EXPECT_EQ(dib_pixel(clipboard_dib(), 3, 3), BLUE);
  EXPECT_EQ(view->selection.kind, SEL_NONE);
  view->selection = ie_select_s{};
  EXPECT_EQ(view->edit_clipboard_copy(0), ERROR_CANCEL) << "no selection, no copy";
}

// A floating box stretched far past the picture is not copied at any size.
TEST_F(ImageClipboard, AHugeStretchedBoxIsRefusedWithTheMemoryMessage) {
  image_view* view = make_picture_view(300, 200, 40, 30);
  ASSERT_NE(view, nullptr);
  view->selection = ie_select_s{SEL_AREA, 0, 0, 10, 10};
  view->source = view->selection;
  ASSERT_EQ(view->lift_pixels(), 0);
  view->selection = ie_select_s{SEL_AREA, 0, 0, 60000, 60000};
  test_boxes::box_texts().clear();
  EXPECT_EQ(view->edit_clipboard_copy(0), ERROR_MEMORY);
  EXPECT_FALSE(test_boxes::box_texts().empty());
  EXPECT_NE(view->float_dc, nullptr) << "the floating pixels stay";
}

TEST_F(ImageClipboard, SelectAllTwiceRecordsOneStepAndResetAnother) {
  image_view* view = make_picture_view(300, 200, 40, 30);
  ASSERT_NE(view, nullptr);
  const int base = view->transaction_id;
  EXPECT_EQ(view->edit_undo(), 0) << "undo right after loading does nothing";
  EXPECT_EQ(view->transaction_id, base);
  view->edit_select_all(0);
  view->edit_select_all(0);
  EXPECT_EQ(view->transaction_id, base + 1);
  EXPECT_EQ(view->selection.right, 40);
  EXPECT_EQ(view->selection.bottom, 30);
  EXPECT_EQ(view->source.kind, SEL_AREA);
  view->edit_select_all(1);
  EXPECT_EQ(view->selection.kind, SEL_NONE);
  EXPECT_EQ(view->transaction_id, base + 2);
  view->edit_select_all(1);
  EXPECT_EQ(view->transaction_id, base + 2) << "nothing to reset";
  ASSERT_EQ(view->edit_undo(), 0);
  EXPECT_EQ(view->selection.kind, SEL_AREA) << "the whole picture again";
  EXPECT_EQ(view->selection.right, 40);
}

// The pop-up's menu is the module's "SelectPopup"; without the program's
// menu support the command answers an internal error.
TEST_F(ImageClipboard, TheSelectionPopupIsTheModulesMenu) {
  HMENU menu = LoadMenuA(images::instance(), "SelectPopup");
  ASSERT_NE(menu, nullptr);
  HMENU popup = GetSubMenu(menu, 0);
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(GetMenuItemCount(popup), 1);
  EXPECT_EQ(GetMenuItemID(popup, 0), 11092u);
  char text[64] = "";
  GetMenuStringA(popup, 0, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "Select All");
  DestroyMenu(menu);
  image_view* view = make_picture_view(300, 200, 40, 30);
  ASSERT_NE(view, nullptr);
  support::app()->menu = nullptr;
  POINT at{10, 10};
  EXPECT_EQ(view->edit_select_popup(&at), ERROR_CONDITION);
}

}  // namespace
