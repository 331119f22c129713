// Menus, dialogs, strings and images compiled from a .rc text at build
// time, read back through the window layer's menus, dialogs and images and
// the module string tables.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/core/string_table.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/gdi.h"
#include "Platform/win/icons.h"
#include "Platform/win/images.h"
#include "Platform/win/menu.h"
#include "Platform/win/window.h"

// Each test calls this first, so a test can run alone or after the others. It therefore runs
// several times on one module in a full run and has to answer 0 each time; the lookups by name,
// number or string id that follow depend on it.
int register_ui_test_resources(HINSTANCE module);

using namespace win;

namespace {

// The address of a static char stands in for a module handle. It is unique in the process and the
// same on each call, so what was registered under it is found again; a local variable would give
// neither guarantee.
HINSTANCE compiled_resources_module() {
  static const char mark = 0;
  return const_cast<char*>(&mark);
}

// Reads by position, because popups and separators have no command id to ask for. The buffer
// starts empty, so a read that writes nothing gives "", and text beyond 127 characters would be
// cut.
std::string item_text(HMENU menu, int position) {
  char text[128] = "";
  GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
  return text;
}

TEST(CompiledResourcesTest, MenusKeepTheirTreeIdsAndOptions) {
  ASSERT_EQ(register_ui_test_resources(compiled_resources_module()), 0);
  HMENU bar = LoadMenuA(compiled_resources_module(), "main_menu");  // names ignore case
  ASSERT_NE(bar, nullptr);
  // Asserted before the positions are used: 0 is the File popup, 1 a plain command with id 103.
  ASSERT_EQ(GetMenuItemCount(bar), 2);
  HMENU file = GetSubMenu(bar, 0);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(item_text(bar, 0), "&File");
  ASSERT_EQ(GetMenuItemCount(file), 4);
  EXPECT_EQ(item_text(file, 0), "&Open...\tCtrl+O");
  EXPECT_EQ(GetMenuItemID(file, 0), 101u);
  EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
  HMENU recent = GetSubMenu(file, 2);
  ASSERT_NE(recent, nullptr);
  EXPECT_EQ(GetMenuItemID(recent, 0), 200u);
  // With MF_BYCOMMAND the 200 and 201 are ids, not positions. The mask is needed because the state
  // can carry other bits too.
  EXPECT_TRUE(GetMenuState(recent, 200, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_TRUE(GetMenuState(recent, 201, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_EQ(GetMenuItemID(file, 3), 102u);
  EXPECT_EQ(GetMenuItemID(bar, 1), 103u);
  // Destroying the bar destroys its submenus with it, so file and recent are not destroyed
  // separately and must not be used afterwards.
  DestroyMenu(bar);
  EXPECT_EQ(LoadMenuA(compiled_resources_module(), "OTHER_MENU"), nullptr);
}

TEST(CompiledResourcesTest, StringsKeepTheirEscapes) {
  ASSERT_EQ(register_ui_test_resources(compiled_resources_module()), 0);
  // A null text means the id must have no string. 7402 lies between ids that exist, so a lookup
  // that slid to a neighbour would show. \xE9 is one byte, so the text is expected in a
  // single-byte code page, not UTF-8.
  struct { int id; const char* text; } cases[] = {
      {7400, "Hello, \"world\""}, {7401, "caf\xE9\nline two"}, {7403, "ABC"}, {7402, nullptr}};
  for (auto& c : cases) {
    const char* text = support::load_module_string(compiled_resources_module(), c.id);
    if (!c.text) {
      EXPECT_EQ(text, nullptr) << c.id;
      continue;
    }
    ASSERT_NE(text, nullptr) << c.id;
    EXPECT_STREQ(text, c.text);
  }
}

TEST(CompiledResourcesTest, DialogsBecomeTemplatesOfTheirLayout) {
  ASSERT_EQ(register_ui_test_resources(compiled_resources_module()), 0);
  std::vector<uint8_t> bytes;
  // The test works in two steps: the lookup yields the raw template bytes, then the reader parses
  // them, so a mismatch below may come from either the compiled bytes or the parser.
  ASSERT_TRUE(find_dialog_resource(compiled_resources_module(), "form_dlg", &bytes));
  dialog_template_info form;
  ASSERT_TRUE(read_dialog_template(bytes.data(), bytes.size(), &form));
  EXPECT_TRUE(form.extended);
  // Only the extended template format has a help id.
  EXPECT_EQ(form.help_id, 77u);
  EXPECT_EQ(form.style, WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT);  // NOT clears a bit never set
  EXPECT_EQ(form.title, u"Form \"one\"");
  EXPECT_EQ(form.x, 10);
  EXPECT_EQ(form.cy, 90);
  // A template carries point size and face only when its style has DS_SETFONT.
  EXPECT_EQ(form.point_size, 8);
  EXPECT_EQ(form.face, "DejaVu Sans");
  ASSERT_EQ(form.items.size(), 5u);
  struct expected_item {
    const char* class_name;
    DWORD id;
    DWORD style;
    DWORD ex_style;
    std::u16string text;
  };
  // Rows stand in template order, since the loop compares by index. The styles are complete
  // values, so a default bit added or lost fails the row. 0xFFFF is -1 in 16 bits, the customary
  // id of a label nobody looks up.
  const expected_item items[] = {
      {"Static", 0xFFFF, WS_CHILD | WS_VISIBLE | WS_GROUP, 0, u"&Name:"},
      {"Edit", 1001, WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, u""},
      {"data_control", 1002, WS_CHILD | WS_VISIBLE | WS_BORDER, 0, u""},
      {"Button", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, u"OK"},
      {"Button", IDCANCEL, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_DISABLED, 0, u"Cancel"},
  };
  for (size_t i = 0; i < std::size(items); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(form.items[i].class_name, items[i].class_name);
    EXPECT_EQ(form.items[i].id, items[i].id);
    EXPECT_EQ(form.items[i].style, items[i].style);
    EXPECT_EQ(form.items[i].ex_style, items[i].ex_style);
    EXPECT_EQ(form.items[i].text, items[i].text);
  }

  // A numbered plain dialog opens by its number.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // MAKEINTRESOURCEA packs 200 into the pointer itself, so it is a number and not the address of a
  // name. The dialog is modeless: the call returns at once and the test must destroy the window.
  HWND dialog = CreateDialogParamA(compiled_resources_module(), MAKEINTRESOURCEA(200), nullptr, nullptr, 0);
  ASSERT_NE(dialog, nullptr);
  char title[32];
  GetWindowTextA(dialog, title, sizeof title);
  EXPECT_STREQ(title, "Plain");
  HWND check = GetDlgItem(dialog, 5);
  ASSERT_NE(check, nullptr);
  // The button kind is a number in the low bits, not a set of flags. BS_AUTOCHECKBOX is 3, which
  // also contains the bits of 1 and 2, so the whole field has to be compared.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(check, GWL_STYLE)) & BS_TYPEMASK, static_cast<DWORD>(BS_AUTOCHECKBOX));
  DestroyWindow(dialog);
}

TEST(CompiledResourcesTest, ComboBoxesKeepTheTypeTheirStyleNames) {
  ASSERT_EQ(register_ui_test_resources(compiled_resources_module()), 0);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(find_dialog_resource(compiled_resources_module(), "combo_dlg", &bytes));
  dialog_template_info combos;
  ASSERT_TRUE(read_dialog_template(bytes.data(), bytes.size(), &combos));
  const DWORD base = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  // The combo type is a number as well: simple 1, dropdown 2, dropdown list 3. A default type
  // or-ed onto a named one would change it, 1 | 2 giving 3, so whole styles are compared.
  const DWORD styles[] = {base | CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL, base | CBS_DROPDOWNLIST | WS_VSCROLL,
                          base | CBS_SIMPLE | CBS_SORT | WS_VSCROLL, base | CBS_SIMPLE};
  ASSERT_EQ(combos.items.size(), std::size(styles));
  for (size_t i = 0; i < std::size(styles); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(combos.items[i].class_name, "ComboBox");
    EXPECT_EQ(combos.items[i].style, styles[i]);
  }
}

TEST(CompiledResourcesTest, BitmapsAndIconsLoadByNameOrNumber) {
  ASSERT_EQ(register_ui_test_resources(compiled_resources_module()), 0);
  auto bitmap = static_cast<HBITMAP>(LoadImageA(compiled_resources_module(), "logo_bmp", IMAGE_BITMAP, 0, 0, 0));
  ASSERT_NE(bitmap, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  // Pixels can be read only while the bitmap is selected. The old object goes back before
  // DeleteObject, because a selected bitmap must not be deleted.
  HGDIOBJ old = SelectObject(dc, bitmap);
  // Red, green to its right and blue below it fix the orientation: flipped rows or swapped red and
  // blue channels would fail here.
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 255));
  SelectObject(dc, old);
  DeleteObject(bitmap);

  // One icon by name, by packed number and by number written as text; the width of 4 must come out
  // each time.
  for (const char* name : {"APP_ICON", MAKEINTRESOURCEA(1), "#1"}) {
    auto icon = static_cast<HICON>(LoadImageA(compiled_resources_module(), name, IMAGE_ICON, 0, 0, 0));
    ASSERT_NE(icon, nullptr);
    int width = 0;
    icon_size(icon, &width, nullptr);
    EXPECT_EQ(width, 4);
    DestroyIcon(icon);
  }
  // The icon's left column is transparent.
  HBITMAP canvas = CreateBitmap(8, 8, 1, 32, nullptr);
  old = SelectObject(dc, canvas);
  RECT all{0, 0, 8, 8};
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  // The white ground makes transparency visible: pixel 0,0 must keep it while 1,0 takes the icon's
  // yellow.
  FillRect(dc, &all, white);
  auto icon = static_cast<HICON>(LoadImageA(compiled_resources_module(), "app_icon", IMAGE_ICON, 0, 0, 0));
  // Zero width and height without DI_DEFAULTSIZE draw the icon at its own size, so canvas column 1
  // is icon column 1.
  DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 255, 0));
  DestroyIcon(icon);
  SelectObject(dc, old);
  DeleteObject(canvas);
  DeleteObject(white);
  DeleteDC(dc);
  // The name exists, but as a bitmap; a lookup has to match the type as well as the name.
  EXPECT_EQ(LoadImageA(compiled_resources_module(), "logo_bmp", IMAGE_ICON, 0, 0, 0), nullptr);
}

}  // namespace
