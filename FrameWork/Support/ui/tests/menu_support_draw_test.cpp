// Owner-drawn menus: making items owner-drawn, measuring, drawing compared
// as pixels of a memory bitmap (text only by metric relations), and the
// icon cache with its grayed forms.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/user_interface.h"
#include "Platform/win/gdi.h"
#include "Platform/win/icons.h"
#include "Platform/win/images.h"
#include "Platform/win/input.h"
#include "Platform/win/menu.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

HINSTANCE const draw_module = reinterpret_cast<HINSTANCE>(0x5749E);
// Filled in SetUp before load_functions runs, because the reader below looks entries up here.
std::map<int, std::string> draw_entries;
const char* read_draw_entry(int id) {
  auto it = draw_entries.find(id);
  // The pointer refers to the string inside the map and is good only until that entry is changed
  // or removed.
  return it == draw_entries.end() ? nullptr : it->second.c_str();
}

// Each has a single strong channel, so a gradient towards it shows in the balance of red, green
// and blue.
constexpr COLORREF GUTTER = RGB(0, 0, 200), SELECTION = RGB(200, 0, 0);

// A 24-bit bitmap file of the given size, its pixels from a function.
std::vector<uint8_t> bitmap_file(int width, int height, const std::function<COLORREF(int, int)>& pixel) {
  // Bitmap rows are padded to a multiple of 4 bytes: a width of 4 gives 12 and stays 12, a width
  // of 5 gives 15 and becomes 16.
  int row = (width * 3 + 3) & ~3;
  // The pixels start after a 14-byte file header and a 40-byte info header, hence 54. A 4 x 4
  // picture has 48 bytes of pixels and a file size of 102.
  uint32_t data_size = static_cast<uint32_t>(row * height), file_size = 54 + data_size;
  std::vector<uint8_t> bytes(file_size, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put32(2, file_size);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  bytes[26] = 1;
  bytes[28] = 24;
  put32(34, data_size);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The first row in the file asks for the picture's last one, so the callback can count y
      // from the top.
      COLORREF c = pixel(x, height - 1 - y);  // rows bottom-up
      size_t at = 54 + static_cast<size_t>(y * row + x * 3);
      // The file stores blue, green, red, while a COLORREF holds red in its lowest byte, so the
      // channels are written in reverse.
      bytes[at] = static_cast<uint8_t>(c >> 16);
      bytes[at + 1] = static_cast<uint8_t>(c >> 8);
      bytes[at + 2] = static_cast<uint8_t>(c);
    }
  return bytes;
}

void add_bitmap(const char* name, COLORREF color) {
  // The top-left pixel gets magenta, a colour unlike the rest, because the drawing tests expect
  // that pixel's colour to be treated as transparent.
  auto bytes = bitmap_file(4, 4, [color](int x, int y) { return x == 0 && y == 0 ? RGB(255, 0, 255) : color; });
  add_bitmap_resource(draw_module, name, bytes.data(), bytes.size());
}

// A memory DC over a 32-bit bitmap to draw items into.
struct item_canvas {
  // The canvas owns the DC and the bitmap and frees them in its destructor. A copy would free them
  // twice, so pass it by reference.
  HDC hdc;
  HBITMAP bitmap;
  HGDIOBJ old;
  int width, height;
  item_canvas(int w, int h) : width(w), height(h) {
    hdc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    // A negative height makes the bitmap top-down, with its first row in memory at the top.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap = CreateDIBSection(hdc, &info, 0, &bits, nullptr, 0);
    old = SelectObject(hdc, bitmap);
    RECT all{0, 0, w, h};
    // A known ground for pixels the drawing leaves alone. This gray has a channel sum of 384, so
    // rightmost_ink does not take it for text.
    FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  }
  ~item_canvas() {
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(hdc, old);
    DeleteObject(bitmap);
    DeleteDC(hdc);
  }
  COLORREF at(int x, int y) const { return GetPixel(hdc, x, y); }
  // The rightmost column that holds a dark (text) pixel, -1 for none.
  int rightmost_ink(int top, int bottom) const {
    for (int x = width - 1; x >= 0; --x)
      for (int y = top; y < bottom; ++y) {
        COLORREF c = at(x, y);
        // The channel sum decides: black gives 0 and counts as ink. GUTTER and SELECTION give
        // exactly 200 and do not, so a gradient from white to either is not mistaken for text.
        if ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) < 200) return x;
      }
    return -1;
  }
  std::vector<COLORREF> pixels() const {
    std::vector<COLORREF> all;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) all.push_back(at(x, y));
    return all;
  }
};

bool near(COLORREF a, COLORREF b, int tolerance = 12) {
  for (int shift : {0, 8, 16}) {
    // The channels are converted to int before subtracting, so a darker first colour gives a
    // negative difference instead of wrapping round. A difference equal to the tolerance still
    // passes.
    int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}

// Each test gets a freshly loaded menu_support, a theme with two known colours and a hidden owner
// window. The application record is shared by the process, so whatever a test changes in it has to
// be undone in TearDown.
class OwnerDrawn : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The owner is a top-level window, which needs a screen: the toolkit's
    // offscreen one will do.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // These names decide what IconsByName finds: "one" comes in both sizes, "two_l" has no small
    // partner and "three" has no large one.
    add_bitmap("one", RGB(10, 20, 30));
    add_bitmap("one_l", RGB(40, 50, 60));
    add_bitmap("two_l", RGB(70, 80, 90));
    add_bitmap("three", RGB(30, 60, 90));
  }
  void SetUp() override {
    saved = *support::app();
    platform::ui_set_quiet(true);
    support::register_string_table(draw_module, read_draw_entry);
    // The entries cover the icon cases: a name ending in an underscore, no name, a small bitmap
    // alone, and "absent", for which no resource is added, so that its lookup fails.
    draw_entries = {
        {11201, "FILE_SAVE|B|one_|File||&Save|||<B>Save</B>"},
        {11202, "VIEW_RULER|||View||Show Ruler|||"},
        {11203, "TWO|||View||Two|||"},
        {11204, "THREE||three|View||Three|||"},
        {11205, "MISSING||absent|View||Missing|||"},
    };
    support::app()->hAppInst = draw_module;
    // Icons are off by default; tests that need them add MENU_ICONS themselves.
    support::app()->menu_flags = MENU_OWNER_DRAW;
    menu = std::make_unique<menu_support>();
    menu->load_functions(draw_module, 10000, 20000, 1);
    // The quick key is not part of the table entry. Setup later joins it to the text after a tab,
    // and it widens the measured item.
    menu->set_quick_key_text(menu->find_function(11201, nullptr, nullptr), "Ctrl+S");
    // A theme that already exists is used as it is; made_theme makes TearDown destroy only one
    // created here.
    if (!support::app()->theme) {
      theme_create_for_process();
      made_theme = true;
    }
    auto* t = static_cast<theme*>(support::app()->theme);
    // The theme may outlive the test, so the two colours are kept and put back.
    saved_colors[0] = t->custom_colors[0];
    saved_colors[1] = t->custom_colors[5];
    t->custom_colors[0] = SELECTION;  // 101
    t->custom_colors[5] = GUTTER;     // 106
    owner = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    // DestroyWindow also destroys a menu still attached to the window, so the menu is detached
    // first.
    SetMenu(owner, nullptr);
    DestroyWindow(owner);
    auto* t = static_cast<theme*>(support::app()->theme);
    // The colours must be restored while the theme still exists, before it may be destroyed below.
    t->custom_colors[0] = saved_colors[0];
    t->custom_colors[5] = saved_colors[1];
    // The cache is released through the object, so this has to come before the reset.
    menu->release_icon_cache();
    menu.reset();
    if (made_theme) theme_destroy_for_process();
    support::register_string_table(draw_module, nullptr);
    platform::ui_set_quiet(false);
    // Copying the saved record back would also bring back its old theme pointer. The present one
    // is kept, so the record matches what the steps above left.
    void* theme_now = support::app()->theme;
    *support::app() = saved;
    support::app()->theme = theme_now;
  }
  static uintptr_t data_of(HMENU m, int position) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA;
    // TRUE makes the second argument a position, not a command id. This matters for separators,
    // which have no id of their own here.
    GetMenuItemInfoA(m, static_cast<UINT>(position), TRUE, &info);
    return info.dwItemData;
  }
  static std::string text_of(HMENU m, int position) {
    char text[256] = {};
    GetMenuStringA(m, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
  }
  // Draws one item of the popup into a fresh canvas.
  void draw(item_canvas& c, HMENU popup, UINT id, uintptr_t data, UINT state) {
    // For a menu item the window field carries the menu handle, hence the cast of popup. The
    // item's rectangle is the whole canvas.
    DRAWITEMSTRUCT item{ODT_MENU, 0, id, ODA_DRAWENTIRE, state, reinterpret_cast<HWND>(popup), c.hdc,
                        RECT{0, 0, c.width, c.height}, data};
    // Item texts come from the menu of the window that gets the message.
    SetMenu(owner, popup);
    menu->draw_item_message(owner, 0, reinterpret_cast<LPARAM>(&item));
    // Detached at once, so that the popup stays the test's own to destroy.
    SetMenu(owner, nullptr);
  }

  dll_control_s saved;
  std::unique_ptr<menu_support> menu;
  bool made_theme = false;
  HWND owner = nullptr;
  COLORREF saved_colors[2] = {};
};

TEST_F(OwnerDrawn, SetupMarksItemsByKind) {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, 11201, "whatever");
  AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
  // 12999 has no entry in the table, so setup has no function text for it and the item must keep
  // its own.
  AppendMenuA(file, MF_STRING, 12999, "Own text");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
  AppendMenuA(bar, MF_STRING, 11202, "Direct");

  support::app()->menu_flags = 0;  // bit clear: nothing changes
  ASSERT_EQ(menu->setup_owner_draw(bar, 1, 0), 0);
  EXPECT_EQ(GetMenuState(bar, 1, MF_BYPOSITION) & MF_OWNERDRAW, 0u);
  EXPECT_EQ(text_of(file, 0), "whatever");

  support::app()->menu_flags = MENU_OWNER_DRAW;
  // With 1 as second argument the entries of the bar itself are marked MI_MENU_BAR, whether they
  // open a popup or are commands. Setup also goes down into the popup, whose entries are marked by
  // their own kind.
  ASSERT_EQ(menu->setup_owner_draw(bar, 1, 0), 0);
  EXPECT_EQ(data_of(bar, 0), MI_MENU_BAR);
  EXPECT_EQ(data_of(bar, 1), MI_MENU_BAR);
  EXPECT_EQ(data_of(file, 1), MI_SEPARATOR);
  EXPECT_EQ(text_of(file, 0), "&Save\tCtrl+S");  // the function's text and quick key
  EXPECT_EQ(text_of(file, 2), "Own text");
  EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION) & MF_OWNERDRAW, static_cast<UINT>(MF_OWNERDRAW));
  // This destroys the attached popup too, so file needs no call of its own.
  DestroyMenu(bar);

  HMENU windows = CreatePopupMenu();
  AppendMenuA(windows, MF_STRING, 1, "1 Document");
  // With 0 and a kind given, the entry carries that kind as its data.
  menu->setup_owner_draw(windows, 0, MI_WINDOW_LIST);
  EXPECT_EQ(data_of(windows, 0), MI_WINDOW_LIST);
  DestroyMenu(windows);
}

TEST_F(OwnerDrawn, MeasuringByKind) {
  HMENU popup = CreatePopupMenu();
  AppendMenuA(popup, MF_STRING, 11201, "&Save\tCtrl+S");
  AppendMenuA(popup, MF_STRING, 12999, "Save");
  SetMenu(owner, popup);
  auto measure = [&](UINT id, uintptr_t data) {
    // Width and height start at 0, so the values checked below come from the message handler.
    MEASUREITEMSTRUCT item{ODT_MENU, 0, id, 0, 0, data};
    menu->measure_item_message(owner, 0, reinterpret_cast<LPARAM>(&item));
    return item;
  };
  MEASUREITEMSTRUCT separator = measure(0, MI_SEPARATOR);
  EXPECT_EQ(separator.itemWidth, 0xFFFFFFFFu);
  EXPECT_EQ(separator.itemHeight, 8u);
  MEASUREITEMSTRUCT plain = measure(12999, 0);  // "Save", its own text
  MEASUREITEMSTRUCT keyed = measure(11201, 0);  // "Save" and a quick key
  EXPECT_GE(plain.itemHeight, 24u);
  // The quick key must add more than the width of a check mark, so extra room for the mark alone
  // would not pass.
  EXPECT_GT(keyed.itemWidth, plain.itemWidth + static_cast<UINT>(GetSystemMetrics(SM_CXMENUCHECK)));
  MEASUREITEMSTRUCT root = measure(12999, MI_MENU_BAR);  // the bare label
  // The same text is measured as a bar entry: it lacks the 28 pixels that a popup item has beside
  // its label, and the minimum height of 24 does not apply.
  EXPECT_EQ(root.itemWidth + 28, plain.itemWidth);
  EXPECT_LT(root.itemHeight, 24u);
  SetMenu(owner, nullptr);
  DestroyMenu(popup);
}

TEST_F(OwnerDrawn, GutterAndSelection) {
  HMENU popup = CreatePopupMenu();
  AppendMenuA(popup, MF_STRING, 12999, "Plain");
  item_canvas normal(200, 24), selected(200, 24);
  draw(normal, popup, 12999, 0, 0);
  draw(selected, popup, 12999, 0, ODS_SELECTED);
  // A white-to-gutter gradient over the first 24 pixels, then white.
  EXPECT_TRUE(near(normal.at(0, 12), RGB(255, 255, 255), 16)) << std::hex << normal.at(0, 12);
  // Pixel 23 is the last of the gutter, where the gradient has all but reached its end colour; the
  // tolerance covers the remaining step.
  EXPECT_TRUE(near(normal.at(23, 12), GUTTER, 16)) << std::hex << normal.at(23, 12);
  EXPECT_TRUE(near(normal.at(190, 12), RGB(255, 255, 255)));
  // Selected: a vertical gradient towards the selection colour.
  COLORREF low = selected.at(150, 20);
  // Comparing red with green avoids fixing the exact shade: (200, 0, 0) mixed with white always
  // has more red than green. The pixel lies near the bottom, where the selection colour is
  // strongest, and to the right of the text.
  EXPECT_GT(low & 0xFF, (low >> 8) & 0xFF) << std::hex << low;
  DestroyMenu(popup);
}

TEST_F(OwnerDrawn, CheckedShowReadsHide) {
  HMENU popup = CreatePopupMenu();
  AppendMenuA(popup, MF_STRING, 12001, "Show Ruler");
  AppendMenuA(popup, MF_STRING, 12002, "Hide Ruler");
  item_canvas checked_show(240, 24), plain_hide(240, 24), plain_show(240, 24);
  // The checked "Show Ruler" must come out as "Hide Ruler". Glyphs depend on the font, so the test
  // compares where the text ends with a real "Hide Ruler" item.
  draw(checked_show, popup, 12001, 0, ODS_CHECKED);
  draw(plain_hide, popup, 12002, 0, 0);
  draw(plain_show, popup, 12001, 0, 0);
  int hide_end = plain_hide.rightmost_ink(4, 20), show_end = plain_show.rightmost_ink(4, 20);
  // If both words ended at the same column, the comparison below would prove nothing.
  ASSERT_NE(hide_end, show_end);  // the two words differ in width
  EXPECT_EQ(checked_show.rightmost_ink(4, 20), hide_end);
  DestroyMenu(popup);
}

TEST_F(OwnerDrawn, MnemonicLettersUseTheirFont) {
  auto* t = static_cast<theme*>(support::app()->theme);
  HFONT normal = t->getfont(13), underlined = t->getfont(15);
  // Equal drawings with the two fonts and with one font alone mean that no
  // letter took the mnemonic font.
  struct {
    const char* text;
    bool has_mnemonic;
  } cases[] = {{"&Save", true}, {"Save && Close", false}, {"Sa&ve", true}, {"Plain\t&Key", false}};
  // A doubled '&' is a literal character, and one after the tab belongs to the quick key, so
  // neither may switch fonts.
  for (auto& c : cases) {
    item_canvas two(160, 24), one(160, 24);
    RECT place{2, 2, 158, 22};
    menu_support::draw_menu_text(two.hdc, &place, c.text, normal, underlined);
    menu_support::draw_menu_text(one.hdc, &place, c.text, normal, normal);
    EXPECT_EQ(two.pixels() != one.pixels(), c.has_mnemonic) << c.text;
  }
  // "Save && Close" shows one '&': as wide as the same text written plainly.
  item_canvas doubled(200, 24), single(200, 24);
  RECT place{2, 2, 198, 22};
  menu_support::draw_menu_text(doubled.hdc, &place, "Save && Close", normal, underlined);
  // The first two '&' give the visible one; the third stands before the blank and adds no width,
  // so both texts must end at the same column.
  menu_support::draw_menu_text(single.hdc, &place, "Save &&& Close", normal, normal);
  EXPECT_EQ(doubled.rightmost_ink(2, 22), single.rightmost_ink(2, 22));
}

TEST_F(OwnerDrawn, IconsByName) {
  struct {
    int id;
    uint32_t which;
    // Since 0 is also black, no case here can expect a black icon.
    COLORREF color;  // of pixel (1, 1); 0 for no bitmap
  } cases[] = {
      {11201, 0x1, RGB(10, 20, 30)},  // one_: small one
      {11201, 0x2, RGB(40, 50, 60)},  // large one_l
      {11204, 0x1, RGB(30, 60, 90)},  // three: small only
      {11204, 0x2, 0},
  };
  for (auto& c : cases) {
    HBITMAP bitmap = nullptr;
    ASSERT_EQ(menu->get_icon(c.id, c.which, &bitmap), 0) << c.id;
    // A size that does not exist is no error: the call returns 0 and leaves the bitmap null.
    if (!c.color) {
      EXPECT_EQ(bitmap, nullptr);
      continue;
    }
    ASSERT_NE(bitmap, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 1, 1), c.color) << c.id << " " << c.which;
    // A bitmap can be in only one DC at a time, so it is taken out again for later use. It is not
    // deleted, because the menu's cache keeps it.
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  // two_l serves both sizes.
  menu_function_s r{};
  // This id is not in the string table; the record is added directly, next to the loaded ones.
  r.FunctionID = 11300;
  std::strcpy(r.BitmapName, "two_l");
  menu->add_function_record(&r);
  HBITMAP small = nullptr, large = nullptr;
  EXPECT_EQ(menu->get_icon(11300, 0x1, &small), 0);
  EXPECT_EQ(menu->get_icon(11300, 0x2, &large), 0);
  EXPECT_NE(small, nullptr);
  EXPECT_NE(large, nullptr);

  // A missing bitmap is reported once; then the function has no icon.
  uint64_t boxes = platform::ui_box_count();
  HBITMAP none = nullptr;
  // The first call fails and shows a box. The second returns 0 with a null bitmap and adds no box,
  // so repeated drawing does not repeat the message.
  EXPECT_EQ(menu->get_icon(11205, 0x1, &none), ERROR_CONDITION);
  EXPECT_EQ(platform::ui_box_count(), boxes + 1);
  EXPECT_EQ(menu->get_icon(11205, 0x1, &none), 0);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(platform::ui_box_count(), boxes + 1);
  // An id without a function record gives ERROR_EOD, which sets it apart from a known function
  // whose bitmap is missing.
  EXPECT_EQ(menu->get_icon(12999, 0x1, &none), ERROR_EOD);
}

TEST_F(OwnerDrawn, GrayedIconsKeepTheTransparentColour) {
  HBITMAP gray = nullptr;
  // The high bit asks for the grayed form of the small icon.
  ASSERT_EQ(menu->get_icon(11204, 0x1 | 0x10000000, &gray), 0);
  ASSERT_NE(gray, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, gray);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 255));  // the top-left colour stays
  EXPECT_EQ(GetPixel(dc, 2, 2), RGB(60, 60, 60));   // (30 + 60 + 90) / 3
  SelectObject(dc, old);
  DeleteDC(dc);
  HBITMAP again = nullptr;
  menu->get_icon(11204, 0x1 | 0x10000000, &again);
  // The same handle shows that the grayed bitmap comes from the cache, so a caller must not delete
  // it.
  EXPECT_EQ(again, gray);  // computed once
}

TEST_F(OwnerDrawn, IconsAreDrawnInTheGutter) {
  HMENU popup = CreatePopupMenu();
  AppendMenuA(popup, MF_STRING, 11204, "Three");
  item_canvas without(200, 24), with(200, 24);
  draw(without, popup, 11204, 0, 0);
  // The picture without icons has to be drawn before this. TearDown's copy of the record clears
  // the bit again.
  support::app()->menu_flags |= MENU_ICONS;
  draw(with, popup, 11204, 0, 0);
  // The 4 x 4 icon sits at (3, 2); its top-left colour is transparent.
  EXPECT_FALSE(near(without.at(4, 3), RGB(30, 60, 90)));
  // Canvas pixel (4, 3) is icon pixel (1, 1), which has the icon's solid colour.
  EXPECT_TRUE(near(with.at(4, 3), RGB(30, 60, 90), 4)) << std::hex << with.at(4, 3);
  // This is icon pixel (0, 0), the magenta one, so the gutter must show through unchanged.
  EXPECT_EQ(with.at(3, 2), without.at(3, 2));
  DestroyMenu(popup);
}

// A frame whose first window has a green 16 x 16 icon.
struct icon_frame_menu : menu_support {
  HICON icon = nullptr;
  // The index counts from 0, while the menu ids below start at 1: item 1 gets this icon and item 2
  // gets none.
  HICON draw_window_item_get_icon(int index) override { return index == 0 ? icon : nullptr; }
};

TEST_F(OwnerDrawn, WindowListEntriesShowTheWindowIcon) {
  auto frame = std::make_unique<icon_frame_menu>();
  // Without initial bits the contents of both bitmaps are undefined, so each is filled completely
  // before use.
  HBITMAP mask = CreateBitmap(16, 16, 1, 32, nullptr), color = CreateBitmap(16, 16, 1, 32, nullptr);
  HDC paint = CreateCompatibleDC(nullptr);
  RECT all{0, 0, 16, 16};
  HBRUSH black = CreateSolidBrush(RGB(0, 0, 0)), green = CreateSolidBrush(RGB(0, 160, 0));
  SelectObject(paint, mask);
  // Black in the mask means opaque, so the icon covers its whole square.
  FillRect(paint, &all, black);
  SelectObject(paint, color);
  FillRect(paint, &all, green);
  // Deleting the DC releases the colour bitmap, which is still selected, before the icon is made
  // from it.
  DeleteDC(paint);
  ICONINFO info{TRUE, 0, 0, mask, color};
  frame->icon = CreateIconIndirect(&info);
  ASSERT_NE(frame->icon, nullptr);
  HMENU popup = CreatePopupMenu();
  AppendMenuA(popup, MF_STRING, 1, "&1 Report.txt");
  AppendMenuA(popup, MF_STRING, 2, "&2 Notes.txt");
  // The fixture's draw sends the message to its own menu; this one sends it to the frame, whose
  // override supplies the icon.
  auto draw_window = [&](item_canvas& c, UINT id) {
    DRAWITEMSTRUCT item{ODT_MENU, 0, id, ODA_DRAWENTIRE, 0, reinterpret_cast<HWND>(popup), c.hdc,
                        RECT{0, 0, c.width, c.height}, MI_WINDOW_LIST};
    SetMenu(owner, popup);
    frame->draw_item_message(owner, 0, reinterpret_cast<LPARAM>(&item));
    SetMenu(owner, nullptr);
  };
  item_canvas without(200, 24), with(200, 24), other(200, 24);
  draw_window(without, 1);
  support::app()->menu_flags |= MENU_ICONS;
  draw_window(with, 1);
  draw_window(other, 2);  // a window without an icon
  // The icon covers (5, 4) to (20, 19).
  for (auto [x, y] : {std::pair{5, 4}, std::pair{20, 19}, std::pair{12, 10}})
    EXPECT_EQ(with.at(x, y), RGB(0, 160, 0)) << x << "," << y;
  // The icon starts at column 5 and is 16 wide, so 20 is its last column and 21 the first one
  // outside.
  EXPECT_NE(with.at(21, 10), RGB(0, 160, 0));
  EXPECT_NE(without.at(12, 10), RGB(0, 160, 0));
  EXPECT_NE(other.at(12, 10), RGB(0, 160, 0));
  DestroyMenu(popup);
  DestroyIcon(frame->icon);
  // CreateIconIndirect copies both bitmaps, so they remain the test's to delete, apart from the
  // icon.
  DeleteObject(mask), DeleteObject(color), DeleteObject(black), DeleteObject(green);
}

}  // namespace
