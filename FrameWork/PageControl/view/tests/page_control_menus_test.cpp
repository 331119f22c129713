// Context menus on a composed page: the choice among registered menus, the
// notices without one, the table's limits, the read-only dialog view's own
// menus and commands, copy through the clipboard, select all and undo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/PageControl/view/pc_edit.h"
#include "FrameWork/PageControl/view/tests/caret_page_fixture.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "Platform/win/menu.h"
#include "Platform/win/tests/posted_messages.h"

namespace {

using namespace caret_page_testing;

// Line 2 is a paragraph inside a DIV inside BODY.
const char* const MENU_PAGE_TEXT =
    "<HTML><BODY>\r\n"
    "<DIV>\r\n"
    "<P>Some words here</P>\r\n"
    "</DIV>\r\n"
    "</BODY></HTML>\r\n";

constexpr uint32_t P_CODE = 0x10000055u, DIV_CODE = 0x10000023u, BODY_CODE = 0x10000011u;
constexpr const char* NO_SELECT_MENU = "PC_DialogReadOnlyNoSelectPopupMenu";  // 11092 first
constexpr const char* SELECT_MENU = "PC_DialogReadOnlySelectPopupMenu";      // 11009 first

// A tracked menu runs its own message loop, and the call that opened it does not return until the
// menu ends. If the posted keys fail to close it, this timer does, so a broken case fails instead
// of hanging.
void end_menu_watchdog(HWND, UINT, UINT_PTR, DWORD) { EndMenu(); }

menu_entry_s menu_entry(const char* name, uint32_t flags) {
  // Zeroing the entry leaves its element, mask and value unset, for each test to fill in as its
  // rule needs. It also supplies the terminator, since strncpy copies at most one byte less than
  // the field.
  menu_entry_s e{};
  e.module = pc_control::instance();
  std::strncpy(e.menu_name, name, sizeof e.menu_name - 1);
  e.kind = 7;
  e.file_type = 6401;
  e.flags = flags;
  return e;
}

// It tells only whether a notice came, not when or how often, so the tests clear the list before
// the action they look at.
bool heard(int code) {
  const std::vector<int>& n = heard_notices();
  return std::find(n.begin(), n.end(), code) != n.end();
}

class ContextMenus : public CaretPage {
 protected:
  void SetUp() override {
    CaretPage::SetUp();
    page_blocks() = {{0}, {0}, {0}};
    open_page(MENU_PAGE_TEXT, {{RO_TEXT_RUN, 3, 2, 18, 2, 0, 300, 4000, 240, 0, 0, 0, 0, 0, 0}}, 3000);
    // P inside DIV inside BODY.
    const struct { uint32_t element; int parent; int32_t s_x, s_y; } blocks[] = {
        {P_CODE, 1, 0, 2}, {DIV_CODE, 2, 0, 1}, {BODY_CODE, -1, 6, 0}};
    // Each box is read, changed and written back, so the fields that are not named here keep what
    // open_page gave them. The parent links are what make the chain P, DIV, BODY that the menu
    // rules look at.
    for (size_t i = 0; i < 3; ++i) {
      box_state_s box{};
      box.size = BOX_STATE_SIZE;
      ASSERT_GE(view->compose_object->get_object(page_blocks()[i].ox, &box), 0);
      box.element = blocks[i].element;
      // The parent is an index into the same list, turned into that block's object number. BODY
      // has -1 and hangs on object 1, the root box.
      box.p_ox = blocks[i].parent >= 0 ? page_blocks()[static_cast<size_t>(blocks[i].parent)].ox : 1;
      box.s_x = blocks[i].s_x, box.s_y = blocks[i].s_y;
      ASSERT_GE(view->compose_object->put_object(&box), 0);
    }
    page_control::click_series_reset();
    SetFocus(window);
    watchdog = SetTimer(nullptr, 0, 3000, end_menu_watchdog);
  }
  // The timer is stopped first. Dropping the posted messages keeps keys that no menu took from
  // reaching the next test.
  void TearDown() override {
    KillTimer(nullptr, watchdog);
    win_testing::drop_posted_messages();
    CaretPage::TearDown();
  }
  // A right click on the run; keys posted first choose from the menu.
  void right_click(std::initializer_list<WPARAM> keys = {}) {
    // The keys must be queued before the click, because the send of the button's release does not
    // return while a menu is open. The menu's own loop then finds them waiting.
    for (WPARAM key : keys) PostMessageA(window, WM_KEYDOWN, key, 0);
    // The click aims at the middle of the run: top 300 plus half of the height 240 gives 420 page
    // units. Unscrolled and at 15 units a pixel, that is pixel 28.
    const LPARAM at = MAKELPARAM(20, (300 + 120 - view->scroll_y) / view->pixel_lu);
    SendMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, at);
    SendMessageA(window, WM_RBUTTONUP, 0, at);
  }
  UINT_PTR watchdog = 0;
};

TEST_F(ContextMenus, WithoutAFittingMenuOnlyTheParentHears) {
  menu_entry_s only_tables = menu_entry(SELECT_MENU, PC_MENU_VIEW_TRACKS);
  only_tables.context_mask = 0x100;
  only_tables.context_value = 0x100;  // the caret is in no table
  ASSERT_EQ(view->add_popup_menu(&only_tables), 0);
  heard_notices().clear();
  right_click();
  EXPECT_TRUE(heard(PCN_NO_CONTEXT_MENU));
  EXPECT_FALSE(heard(PCN_CONTEXT_MENU_SHOWN));
  // Asked for by the keyboard, the notice is the other one.
  heard_notices().clear();
  // A position of -1 in lParam is how Windows marks a menu asked for from the keyboard.
  SendMessageA(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), -1);
  EXPECT_TRUE(heard(PCN_NO_CONTEXT_MENU_2));
  EXPECT_FALSE(heard(PCN_NO_CONTEXT_MENU));
}

TEST_F(ContextMenus, TheFirstFittingRuleChoosesTheMenu) {
  // Each choice is seen from the first item: select all (11092) or copy (11009).
  menu_entry_s mask = menu_entry(SELECT_MENU, PC_MENU_VIEW_TRACKS);
  // An entry with a mask fits when the context's bits under the mask equal context_value.
  mask.context_mask = 0x40;  // the DIV around the caret sets it
  mask.context_value = 0x40;
  menu_entry_s by_element = menu_entry(NO_SELECT_MENU, PC_MENU_VIEW_TRACKS);
  by_element.element = static_cast<int32_t>(P_CODE);
  menu_entry_s other_element = by_element;
  other_element.element = static_cast<int32_t>(DIV_CODE);  // not the innermost
  menu_entry_s mask_at_once = menu_entry(SELECT_MENU, PC_MENU_VIEW_TRACKS | PC_MENU_MASK_AT_ONCE);
  mask_at_once.context_mask = 0x40;
  mask_at_once.context_value = 0x40;
  menu_entry_s plain_default = menu_entry(NO_SELECT_MENU, PC_MENU_VIEW_TRACKS | PC_MENU_DEFAULT_NO_SELECT);
  // The outcome shows which menu opened: choosing the first item of one selects everything and
  // leaves sel_mode at 1, while the first item of the other copies and leaves it at 0. In the
  // second case the caret is in P, so the entry for DIV does not fit and the mask entry wins,
  // although it has no element.
  struct {
    const char* what;
    std::vector<menu_entry_s> entries;
    bool selected_all;
  } cases[] = {
      {"an element entry beats an earlier mask match", {mask, by_element}, true},
      {"a mask match beats an element that is not the innermost", {mask, other_element}, false},
      {"a mask match taken at once ends the scan", {mask_at_once, by_element}, false},
      {"the default serves when nothing else fits", {other_element, plain_default}, true},
  };
  for (const auto& c : cases) {
    // Null empties the table and the selection is dropped, so neither an earlier case's menus nor
    // its select all can decide this one.
    view->add_popup_menu(nullptr);
    view->select_reset(1);
    for (const menu_entry_s& e : c.entries) ASSERT_EQ(view->add_popup_menu(&e), 0) << c.what;
    heard_notices().clear();
    // Down highlights the first item and Return chooses it.
    right_click({VK_DOWN, VK_RETURN});
    EXPECT_TRUE(heard(PCN_CONTEXT_MENU_SHOWN)) << c.what;
    EXPECT_TRUE(heard(PCN_CONTEXT_MENU_CLOSED)) << c.what;
    EXPECT_EQ(view->status.sel_mode == 1, c.selected_all) << c.what;
    win_testing::drop_posted_messages();
  }
  // The chain was recorded for the properties items, outermost first.
  ASSERT_EQ(view->status.menu_entry_count, 3);
  EXPECT_EQ(view->status.menu_entries[0].element, BODY_CODE);
  EXPECT_EQ(view->status.menu_entries[2].element, P_CODE);
  EXPECT_EQ(view->status.menu_entries[1].kind, 2u);
}

TEST_F(ContextMenus, TheTableHoldsSeventyAndNullFreesAll) {
  const menu_entry_s e = menu_entry(SELECT_MENU, 0);
  // The same entry is added again and again: duplicates each take a slot of their own, and only
  // the size of the table limits them.
  for (int i = 0; i < PC_POPUP_MENU_COUNT; ++i) ASSERT_EQ(view->add_popup_menu(&e), 0) << i;
  EXPECT_EQ(view->add_popup_menu(&e), static_cast<int>(ERROR_OVERFLOW));
  // The message gives the same overflow answer as the direct call.
  EXPECT_EQ(SendMessageA(window, PCM_ADD_POPUP_MENU, 0, reinterpret_cast<LPARAM>(&e)),
            static_cast<LRESULT>(ERROR_OVERFLOW));
  EXPECT_EQ(view->add_popup_menu(nullptr), 0);
  // A freed slot shows by its empty name, and the next add succeeds again.
  EXPECT_EQ(view->popup_menus[0].menu_name[0], 0);
  EXPECT_EQ(view->add_popup_menu(&e), 0);
}

// Lines are joined with a newline of the helper's own, so two results can be compared as whole
// texts. The length starts at 0 for each line, so a line's length is not carried over to the next
// one.
std::string whole_text(mapped_data* document) {
  std::string all;
  for (int line = 0; line < document->get_total_lines(); ++line) {
    std::vector<char> text(MD_MAX_LINE_LENGTH + 1, 0);
    int length = 0;
    document->read_line(line, text.data(), &length);
    all.append(text.data(), static_cast<size_t>(length)).append("\n");
  }
  return all;
}

TEST_F(ContextMenus, UndoRestoresOnlyTheViewsOwnSelection) {
  // Undo recording is switched on before the first write; both steps below depend on it.
  document.state |= MD_MAP_UNDO;
  const std::string before = whole_text(&document);
  // A step of another view (the code view) writes without a selection record.
  ASSERT_EQ(view->select_linear_area(3, 2, 7, 2, 1), 0);
  md_change_s change{};
  ASSERT_GE(document.transaction_open(nullptr, &change), 0);
  md_segment_s segment{};
  // Start and end are the same place, so the write inserts "code " at column 3 and replaces
  // nothing.
  segment.region = {3, 2, 3, 2};
  segment.text = const_cast<char*>("code ");
  ASSERT_GE(document.write_segment(&segment), 0);
  document.transaction_close();
  ASSERT_NE(whole_text(&document), before);
  EXPECT_EQ(view->edit_undo(), 0);
  EXPECT_EQ(whole_text(&document), before);
  // The step carried no selection, so undoing it takes the text back and leaves the current
  // selection, 3 to 7, as it is.
  EXPECT_EQ(view->status.sel_mode, 1);
  EXPECT_EQ(view->sm[0].start_column, 3);
  EXPECT_EQ(view->sm[0].end_column, 7);
  // A step of the view itself brings back the selection it had: none.
  view->select_reset(1);
  {
    // Writing through pc_edit makes the step the view's own, which stores the selection at that
    // moment: none, after the reset above.
    pc_edit edit(view, &document);
    edit.segment.region = {3, 2, 3, 2};
    edit.segment.text = const_cast<char*>("x");
    ASSERT_EQ(edit.write_segment(1), 0);
  }
  ASSERT_NE(whole_text(&document), before);
  // This selection is made after the step, so the undo must replace it with the stored empty one.
  // If it stayed, sel_mode would still be 1.
  ASSERT_EQ(view->select_linear_area(3, 2, 7, 2, 1), 0);
  EXPECT_EQ(view->edit_undo(), 0);
  EXPECT_EQ(whole_text(&document), before);
  EXPECT_EQ(view->status.sel_mode, 0);
  EXPECT_EQ(view->edit_undo(), static_cast<int>(ERROR_EOD));  // nothing left
}

// A read-only dialog view with its text selected.
class DialogMenus : public PageWindowTest {
 protected:
  void SetUp() override {
    PageWindowTest::SetUp();
    window = open_view(300, 200, DIALOG_STYLE | PC_STYLE_READ_ONLY, "<P>Hello <B>bold</B> world</P>");
    view = object_of(window);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->document->get_total_lines(), 2);  // the placeholder paragraph, then the text
    watchdog = SetTimer(nullptr, 0, 3000, end_menu_watchdog);
  }
  void TearDown() override {
    KillTimer(nullptr, watchdog);
    win_testing::drop_posted_messages();
    PageWindowTest::TearDown();
  }
  // The two bracketed answers tell a clipboard that could not be opened from one without text, so
  // a failed comparison shows which it was.
  std::string clipboard_text() {
    clipboard board;
    if (board.open_existing(window) < 0) return "(not open)";
    char buffer[512] = "";
    const int result = board.get_ansi(buffer, sizeof buffer);
    board.close();
    return result < 0 ? "(none)" : buffer;
  }
  // The tests put a known text here first, so that a copy that did nothing is not taken for a good
  // one because of what an earlier step left.
  void put_on_clipboard(const char* text) {
    clipboard board;
    ASSERT_GE(board.create_new(window), 0);
    ASSERT_GE(board.post_ansi(text), 0);
    board.close();
  }
  std::string document_text() {
    std::string all;
    for (int line = 0; line < view->document->get_total_lines(); ++line) {
      std::vector<char> text(MD_MAX_LINE_LENGTH + 1, 0);
      int length = 0;
      view->document->read_line(line, text.data(), &length);
      all.append(text.data(), static_cast<size_t>(length)).append("\n");
    }
    return all;
  }
  HWND window = nullptr;
  page_control* view = nullptr;
  UINT_PTR watchdog = 0;
};

// The two registered entries differ in their flags, one for a view without a selection and one for
// a view with one. The empty third slot shows that no more were added.
TEST_F(DialogMenus, TheViewRegistersItsTwoMenus) {
  EXPECT_STREQ(view->popup_menus[0].menu_name, "PC_DialogReadOnlyNoSelectPopupMenu");
  EXPECT_EQ(view->popup_menus[0].kind, 2);
  EXPECT_EQ(view->popup_menus[0].flags, 0x10000002u);
  EXPECT_STREQ(view->popup_menus[1].menu_name, "PC_DialogReadOnlySelectPopupMenu");
  EXPECT_EQ(view->popup_menus[1].kind, 3);
  EXPECT_EQ(view->popup_menus[1].flags, 0x20000002u);
  EXPECT_EQ(view->popup_menus[1].file_type, 6401);
  EXPECT_EQ(view->popup_menus[2].menu_name[0], 0);
}

TEST_F(DialogMenus, CommandsTheViewHandlesItself) {
  // The command goes straight to the handler without a message being sent, so the handler's own
  // answer is seen: 0 when it took the command, NOT_HANDLED when it did not.
  auto command = [&](int id) {
    wm_packet_s packet{window, WM_COMMAND, static_cast<WPARAM>(id), 0, nullptr, static_cast<uint32_t>(id), 0, 0};
    return view->command_message(&packet);
  };
  // 16111 selects all, 16113 and 16116 copy the selection.
  EXPECT_EQ(command(16111), 0);
  EXPECT_EQ(view->status.sel_mode, 1);
  // The range 0 to 30 is the whole source line with its tags, yet the copied text expected below
  // is "Hello bold world": the tags are left out.
  view->select_linear_area(0, 1, 30, 1, 1);  // the text's line
  for (int id : {16113, 16116}) {
    put_on_clipboard("old");
    EXPECT_EQ(command(id), 0);
    EXPECT_EQ(clipboard_text(), "Hello bold world") << id;
  }
  // 16136 and 16245 undo: with nothing to undo the document stays.
  const std::string before = document_text();
  for (int id : {16136, 16245}) {
    EXPECT_EQ(command(id), 0) << id;
    EXPECT_EQ(document_text(), before) << id;
  }
  // These are the ids of the menus' Copy and Cut items. As plain commands they are passed on,
  // while the same items chosen from a tracked menu are carried out, as the tests below show.
  EXPECT_EQ(command(11009), wfc::NOT_HANDLED);
  EXPECT_EQ(command(11016), wfc::NOT_HANDLED);
}

// Without a selection the copy is given up before the clipboard is touched, so the text already
// there survives.
TEST_F(DialogMenus, CopyNeedsASelection) {
  put_on_clipboard("kept");
  EXPECT_EQ(view->edit_copy(0), static_cast<int>(ERROR_CANCEL));
  EXPECT_EQ(clipboard_text(), "kept");
}

TEST_F(DialogMenus, TheTrackedMenusCopyAndSelect) {
  // Nothing selected: the first menu's Select All.
  PostMessageA(window, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageA(window, WM_KEYDOWN, VK_RETURN, 0);
  heard_notices().clear();
  SendMessageA(window, WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(view->status.sel_mode, 1);
  EXPECT_TRUE(heard(PCN_CONTEXT_MENU_CLOSED));
  pc_menu_context_s cleared{};
  // The context kept for the menu must be all zero again once it has closed.
  EXPECT_EQ(std::memcmp(view->menu_context, &cleared, sizeof cleared), 0);
  // Something selected: the second menu's Copy.
  view->select_linear_area(0, 1, 30, 1, 1);
  put_on_clipboard("old");
  PostMessageA(window, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageA(window, WM_KEYDOWN, VK_RETURN, 0);
  SendMessageA(window, WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(clipboard_text(), "Hello bold world");
}

TEST_F(DialogMenus, CutOfAReadOnlyViewCopiesAndChangesNothing) {
  // A host's menu with Cut that the view tracks.
  std::vector<uint8_t> bytes{0, 0, 0, 0};
  // Words are stored low byte first, so the id 11016, which is 0x2B08, becomes 08 and then 2B.
  // Text takes one word for each character and a zero word at the end.
  auto word = [&](uint16_t w) {
    bytes.push_back(static_cast<uint8_t>(w & 0xFF));
    bytes.push_back(static_cast<uint8_t>(w >> 8));
  };
  auto text = [&](const char* t) {
    for (; *t; ++t) word(static_cast<uint8_t>(*t));
    word(0);
  };
  word(MF_POPUP | MF_END); text("(edit)");
  word(MF_END); word(11016); text("Cu&t");
  // Only the address matters: it serves as the module handle under which the resource is added and
  // later found. Being static, it stays distinct after the test returns.
  static char host_module = 0;
  ASSERT_TRUE(add_menu_resource(&host_module, "HostCutMenu", bytes.data(), bytes.size()));
  menu_entry_s cut{};
  cut.module = &host_module;
  std::strcpy(cut.menu_name, "HostCutMenu");
  // The entry is a default for a view with a selection, which is why the text is selected before
  // the click.
  cut.flags = PC_MENU_VIEW_TRACKS | PC_MENU_DEFAULT_SELECT;
  view->add_popup_menu(nullptr);
  ASSERT_EQ(view->add_popup_menu(&cut), 0);
  ASSERT_EQ(view->select_linear_area(0, 1, 30, 1, 1), 0);
  const std::string before = document_text();
  const int changes = view->document->change_counter;
  put_on_clipboard("old");
  PostMessageA(window, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageA(window, WM_KEYDOWN, VK_RETURN, 0);
  SendMessageA(window, WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(clipboard_text(), "Hello bold world");
  EXPECT_EQ(document_text(), before);
  // The counter would also show an edit that was made and taken back, which comparing the text
  // alone would miss.
  EXPECT_EQ(view->document->change_counter, changes);
  EXPECT_EQ(view->status.sel_mode, 1);
}

}  // namespace
