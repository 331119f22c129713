// Right clicks and the context-menu key over a real view: which menu each
// place and document shows, the spelling menu's word, and the chosen item
// reaching the frame as its command. Keys for the menu loop are posted
// before it starts; a watchdog ends a loop left open.
#include "FrameWork/TextEdit/menus/tv_context_menus.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "FrameWork/Frame/frame/frame_menu.h"
#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/view/tests/text_view_test_support.h"
#include "FrameWork/TextEdit/view/tv_attributes.h"
#include "FrameWork/TextEdit/view/tv_messages.h"
#include "Platform/win/capture.h"
#include "Platform/win/dialog.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/menu.h"
#include "Platform/win/tests/modal_steps.h"

namespace {

// One menu as the recorder reported it, in the order of opening; the tests compare the name and,
// for the menu key, the place.
struct shown_menu {
  std::string name;
  int x, y;
};
// The recorder is a plain function pointer without a context argument, so the list lives in a
// function static rather than in the fixture. It outlives each test, which is why SetUp empties
// it.
std::vector<shown_menu>& shown_menus() {
  static std::vector<shown_menu> menus;
  return menus;
}
// The name is copied into a std::string here, so an entry does not depend on how long the caller
// keeps its text.
void record_shown_menu(const char* name, int x, int y) { shown_menus().push_back({name, x, y}); }

// The command ids that reached the frame's window procedure, oldest first; process-wide for the
// same reason as the menu list.
std::vector<int>& frame_commands() {
  static std::vector<int> ids;
  return ids;
}
LRESULT context_frame_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // The low word of wparam carries the command id, the high word a notification or accelerator
  // code, so the upper bits are masked off before the id is kept.
  if (message == win::WM_COMMAND) frame_commands().push_back(static_cast<int>(wparam & 0xFFFF));
  return win::DefWindowProcA(window, message, wparam, lparam);
}

// Fixture with a plain frame window, a real text view and one document. The three module records
// are process-wide, so SetUp copies them, points them at the fixture's own menu object and frame,
// and TearDown writes the copies back.
class context_menus : public ::testing::Test {
 protected:
  void SetUp() override {
    quiet_offscreen_defaults();
    // Copies are taken before the first change. TearDown restores by index, so its list of records
    // has to keep this same order.
    for (dll_control_s* record : {support::app(), textview::app(), frame_module::app()}) saved.push_back(*record);
    win::WNDCLASSEXA frame_class{};
    frame_class.cbSize = sizeof frame_class;
    frame_class.lpfnWndProc = &context_frame_procedure;
    frame_class.lpszClassName = "tv_context_test_frame";
    // From the second test on the class name is already registered and this call fails; the first
    // registration stays in force with the same procedure, so the result is not looked at.
    win::RegisterClassExA(&frame_class);
    frame = win::CreateWindowExA(0, "tv_context_test_frame", "", 0, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    menus.load_functions(nullptr, 0, 0, 0);
    for (dll_control_s* record : {support::app(), textview::app(), frame_module::app()}) {
      record->menu = &menus;
      record->hwFrame = frame;
    }
    make_text_view(640, 320, &window, &view);
    // A fatal assertion inside make_text_view leaves only that helper. Without this check SetUp
    // would go on to use a window and a view that may not have been made.
    if (HasFatalFailure()) return;
    size_to_client(window);
    // A right click on a view without the focus only gives it the focus, so the menu tests need it
    // to have the focus from the start.
    win::SetFocus(window);
    shown_menus().clear();
    frame_commands().clear();
    tv_set_context_menu_recorder(&record_shown_menu);
    modal_steps::reset();
    // A timer without a window is delivered through its callback, and the menu's own message loop
    // dispatches it. That lets the watchdog act after 8 seconds even while the loop keeps the
    // test's thread inside SendMessage.
    dog = win::SetTimer(nullptr, 0, 8000, &modal_steps::watchdog);
  }
  // Runs after a failed SetUp too, so the view's window is tested before use. The document is
  // taken from the view first, then the window goes, then the document is closed.
  void TearDown() override {
    win::KillTimer(nullptr, dog);
    EXPECT_FALSE(modal_steps::driver().watchdog_fired) << "a menu was left open";
    tv_set_context_menu_recorder(nullptr);
    if (window != nullptr && win::IsWindow(window)) {
      win::SendMessageA(window, WM_SET_MAP_CLASS, 3, 0);
      win::DestroyWindow(window);
    }
    document.close();
    win::DestroyWindow(frame);
    dll_control_s* records[] = {support::app(), textview::app(), frame_module::app()};
    // The records still hold the address of this fixture's menu object and a destroyed frame;
    // writing the copies back keeps later tests from following them.
    for (size_t i = 0; i < saved.size(); ++i) *records[i] = saved[i];
    platform::ui_set_quiet(false);
  }
  // Replaces the document, and can be called repeatedly in one test. The old one is detached
  // before it is closed, and the new one is filled before the view receives it. An ASSERT in here
  // ends only this helper, not the calling test.
  void open_document(uint32_t file_type, std::initializer_list<const char*> lines) {
    win::SendMessageA(window, WM_SET_MAP_CLASS, 3, 0);
    document.close();
    ASSERT_GE(document.map_new(0, static_cast<int>(file_type), 0), 0);
    int line = 0;
    for (const char* text : lines) ASSERT_GE(document.insert_line(line++, text), 0);
    ASSERT_EQ(win::SendMessageA(window, WM_SET_MAP_CLASS, 3, reinterpret_cast<LPARAM>(&document)), 0);
    // Selection and caret belong to the view, not to the document, and would otherwise carry over
    // from the previous case.
    view->select_mode = EDO_NOT_SELECTED;
    view->caret_column = view->caret_line = 0;
  }
  // The keys the menu loop reads first.
  void post_keys(std::initializer_list<WPARAM> keys) {
    // Posting leaves the keys in the thread's queue until the menu loop fetches them. Sent keys
    // would go straight to the frame's procedure and the loop would never see them.
    for (WPARAM key : keys) win::PostMessageA(frame, win::WM_KEYDOWN, key, 0);
  }
  // The middle of a character cell, so that rounding cannot move the click to a neighbour. With a
  // sidebar of 20 and characters 8 wide, column 2 gives 20 + 16 + 4 = 40. It holds while the view
  // is not scrolled sideways.
  int cell_x(int column) const { return view->sidebar_width + column * view->char_width + view->char_width / 2; }
  int row_y(int row) const { return row * view->line_height + view->line_height / 2; }
  // SendMessage returns only when the menu has closed, so the Escape that closes it has to be in
  // the queue beforehand. Nothing is chosen this way.
  void right_click(int x, int y) {
    post_keys({win::VK_ESCAPE});
    win::SendMessageA(window, win::WM_RBUTTONDOWN, 0, win::MAKELPARAM(x, y));
  }
  // The commands the menu loop posted to the frame, delivered.
  void deliver_frame_commands() {
    win::MSG message{};
    // The filter takes nothing but WM_COMMAND for the frame; other messages stay queued.
    while (win::PeekMessageA(&message, frame, win::WM_COMMAND, win::WM_COMMAND, win::PM_REMOVE))
      win::DispatchMessageA(&message);
  }
  // Names in the order of opening. Comparing with a list of one name therefore also checks that
  // exactly one menu opened.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const shown_menu& m : shown_menus()) out.push_back(m.name);
    return out;
  }

  std::vector<dll_control_s> saved;
  HWND frame = nullptr, window = nullptr;
  text_view* view = nullptr;
  mapped_data document;
  menu_support menus;
  // The system picks the id of a timer that has no window, so it must be kept for KillTimer.
  win::UINT_PTR dog = 0;
};

// Document type numbers; the availability rules of the text view compare with the same values.
constexpr uint32_t MENU_PLAIN = 6145, MENU_HTML = 6401, MENU_SCRIPT = 26640;

TEST_F(context_menus, ARightClickWithoutFocusOnlyFocuses) {
  open_document(MENU_PLAIN, {"text"});
  win::SetFocus(frame);
  // No Escape is posted, because no menu loop should start. If one did, the watchdog would end it
  // and TearDown would report the failure.
  win::SendMessageA(window, win::WM_RBUTTONDOWN, 0, win::MAKELPARAM(cell_x(1), row_y(0)));
  EXPECT_TRUE(shown_menus().empty());
  EXPECT_EQ(win::GetFocus(), window);
}

TEST_F(context_menus, ThePlaceAndTheDocumentChooseTheMenu) {
  // Columns count from 0. In the table line "<table>" fills 0 to 6, "<tr>" 7 to 10 and "<td>" 11
  // to 14, so column 12 lies in the TD tag and 17 in "Cell". In the link line the first tag ends
  // at 15, "link" is 16 to 19 and the second tag starts at 25, so 18 is text and 27 lies in the
  // anchor.
  struct click_case {
    const char* what;
    uint32_t type;
    int column;  // -1: on the sidebar
    int row;
    bool selected;
    const char* menu;
  } cases[] = {
      {"plain text", MENU_PLAIN, 2, 0, false, "EditPopupMenu"},
      {"plain text's sidebar", MENU_PLAIN, -1, 0, false, "SidebarPopupMenu"},
      {"a script's text", MENU_SCRIPT, 2, 0, false, "CV_ScriptPopup02"},
      {"a script's sidebar", MENU_SCRIPT, -1, 0, false, "CV_ScriptPopup01"},
      {"a TD tag", MENU_HTML, 12, 1, false, "CV_PopupTable04"},
      {"text between tags", MENU_HTML, 17, 1, false, "EditPopupMenu"},
      {"a link", MENU_HTML, 1, 2, false, "CV_PopupHyperText01"},
      {"an anchor", MENU_HTML, 27, 2, false, "CV_PopupHyperText02"},
      {"a link's text", MENU_HTML, 18, 2, false, "EditPopupMenu"},
      {"a comment", MENU_HTML, 3, 3, false, "CV_PopupMisc01"},
      {"an unknown element", MENU_HTML, 2, 4, false, "CV_PopupMisc06"},
      {"an HTML sidebar", MENU_HTML, -1, 1, false, "SidebarPopupMenu"},
  };
  for (const click_case& c : cases) {
    if (c.type == MENU_HTML)
      open_document(MENU_HTML, {"<html><body>", "<table><tr><td>Cell</td></tr></table>",
                                "<a href=\"x.htm\">link</a> <a name=\"here\">mark</a>", "<!-- a remark -->",
                                "<unknowntag>", "</body></html>"});
    else
      open_document(c.type, {"some text here", "more text"});
    // All cases share one test, so the list is emptied before each click.
    shown_menus().clear();
    right_click(c.column < 0 ? view->sidebar_width / 2 : cell_x(c.column), row_y(c.row));
    EXPECT_EQ(names(), std::vector<std::string>{c.menu}) << c.what;
  }
}

TEST_F(context_menus, AGuideMenuOnlyWithoutASelection) {
  // The temporary string lives until the whole call has ended, long enough for the line to be
  // inserted from its characters.
  open_document(MENU_PLAIN, {std::string(100, 'a').c_str()});
  view->edit_flags |= TVE_SHOW_GUIDES;
  // The place of the first guide, counted from the leftmost visible column. With a sidebar of 20,
  // characters 8 wide, no scrolling and a guide at column 72 it is 20 + 4 + 576 = 600.
  const int guide_x =
      view->sidebar_width + 4 + (view->guides[0].column - view->view_area.left_column) * view->char_width;
  right_click(guide_x, row_y(0));
  EXPECT_EQ(names(), std::vector<std::string>{"GuidePopupMenu"});
  EXPECT_EQ(view->selected_guide, 0);

  shown_menus().clear();
  // The selection is written straight into the view, so mode, first area and area count have to be
  // set together. The same click now gives the text menu.
  view->select_mode = EDO_LINEAR_SELECT;
  view->areas()[0] = edx_select_s{0, 0, 0, 10};
  view->select_area_count = 1;
  right_click(guide_x, row_y(0));
  EXPECT_EQ(names(), std::vector<std::string>{"EditPopupMenu"});
}

TEST_F(context_menus, ALongMisspeltWordIsCutAndOffersNoSuggestion) {
  open_document(MENU_PLAIN, {});
  const std::string word(300, 'q');
  // One attribute for each character and a closing 0: 2 for "a ", 300 for the word, 2 for " b" and
  // the end, 305 in all.
  std::vector<uint32_t> line_attributes = {TA_NULL, TA_NULL};
  line_attributes.insert(line_attributes.end(), word.size(), TA_DC_SPELL_ERROR);
  line_attributes.insert(line_attributes.end(), {TA_NULL, TA_NULL, 0});
  ASSERT_GE(document.insert_line(0, ("a " + word + " b").c_str(), line_attributes.data()), 0);
  // The menu key works from the caret; column 150 is inside the word, which fills columns 2 to
  // 301.
  view->caret_column = 150;
  view->caret_line = 0;
  // The first item, "(no suggestion)", is chosen.
  post_keys({win::VK_DOWN, win::VK_RETURN});
  // An lparam of -1 tells WM_CONTEXTMENU that the keyboard asked, so there is no mouse position.
  win::SendMessageA(window, win::WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), -1);
  EXPECT_EQ(names(), std::vector<std::string>{"SpellPopupMenu"});
  // Only the copied word is cut, to 254 of its 300 letters. The columns still span the whole word,
  // with the end one past the last letter: 2 + 300 = 302.
  EXPECT_EQ(std::string(view->spell_word), std::string(254, 'q'));
  EXPECT_EQ(view->spell_start_column, 2);
  EXPECT_EQ(view->spell_end_column, 302);
  deliver_frame_commands();
  EXPECT_EQ(frame_commands(), std::vector<int>{13450});
}

TEST_F(context_menus, TheMenuKeyWithTheCaretOutOfViewOpensInTheMiddle) {
  std::vector<std::string> lines(400, "line of text");
  open_document(MENU_PLAIN, {});
  for (size_t i = 0; i < lines.size(); ++i) ASSERT_GE(document.insert_line(static_cast<int>(i), lines[i].c_str()), 0);
  view->caret_line = 350;
  view->caret_column = 3;
  post_keys({win::VK_ESCAPE});
  win::SendMessageA(window, win::WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), -1);
  ASSERT_EQ(shown_menus().size(), 1u);
  EXPECT_EQ(shown_menus()[0].name, "EditPopupMenu");
  EXPECT_EQ(shown_menus()[0].x, view->client_width / 2 + 5);
  EXPECT_EQ(shown_menus()[0].y, view->client_height / 2);
  // The menu opens in the middle of the view, but the line it acts on is still the caret's.
  EXPECT_EQ(view->click_line, 350);
}

TEST_F(context_menus, TheChosenItemGoesToTheFrame) {
  open_document(MENU_PLAIN, {"some text"});
  // Down marks the first item and Return chooses it. The click is sent directly because
  // right_click would also post an Escape.
  post_keys({win::VK_DOWN, win::VK_RETURN});
  win::SendMessageA(window, win::WM_RBUTTONDOWN, 0, win::MAKELPARAM(cell_x(2), row_y(0)));
  deliver_frame_commands();
  EXPECT_EQ(frame_commands(), std::vector<int>{11121}) << "EDIT_UNDO is the text menu's first item";
}

// What a picture of the open menu shows for each item: its row's text in
// the menu text colour or the grey one (the glyphs themselves not compared).
struct menu_row_look {
  // GetMenuItemID gives -1 for a row that opens a submenu, and that value is kept here.
  int id = 0;
  bool greyed = false;
  int text_pixels = 0, grey_pixels = 0;
};
std::vector<menu_row_look>& captured_menu_rows() {
  static std::vector<menu_row_look> rows;
  return rows;
}
// Tells a menu that was never pictured from one that was pictured and had no rows.
bool& menu_captured() {
  static bool taken = false;
  return taken;
}

// Timer callback that runs inside the open menu's message loop. While no popup is visible it
// returns with the timer still running, so the next tick tries again; once one is visible it stops
// the timer, takes the picture and closes the menu.
void capture_open_menu(HWND, UINT, win::UINT_PTR timer, DWORD) {
  HWND popup = win::FindWindowA(win::POPUP_MENU_CLASS, nullptr);
  if (popup == nullptr || !win::IsWindowVisible(popup)) return;
  win::KillTimer(nullptr, timer);
  auto* menu = reinterpret_cast<win::HMENU>(win::SendMessageA(popup, win::MN_GETHMENU, 0, 0));
  win::window_picture picture;
  menu_captured() = menu != nullptr && win::capture_window(popup, &picture);
  win::RECT outer{};
  win::GetWindowRect(popup, &outer);
  // A COLORREF keeps red in its low byte, the picture's pixels keep it in the high one: COLORREF
  // 0x102030 becomes 0x302010.
  auto rgb = [](COLORREF c) {
    return (static_cast<uint32_t>(win::GetRValue(c)) << 16) | (win::GetGValue(c) << 8) | win::GetBValue(c);
  };
  const uint32_t text = rgb(win::GetSysColor(win::COLOR_MENUTEXT)), grey = rgb(win::GetSysColor(win::COLOR_GRAYTEXT));
  const int count = menu_captured() ? win::GetMenuItemCount(menu) : 0;
  for (int i = 0; i < count; ++i) {
    const UINT state = win::GetMenuState(menu, static_cast<UINT>(i), win::MF_BYPOSITION);
    win::RECT place{};
    if ((state & win::MF_SEPARATOR) || !win::GetMenuItemRect(nullptr, menu, static_cast<UINT>(i), &place)) continue;
    // Item rectangles are in screen coordinates, while the picture starts at the popup's outer
    // corner. For a popup at 100, 50 an item at 103, 53 starts at 3, 3 in the picture.
    const win::RECT row{place.left - outer.left, place.top - outer.top, place.right - outer.left,
                        place.bottom - outer.top};
    captured_menu_rows().push_back({static_cast<int>(win::GetMenuItemID(menu, i)),
                                    (state & (win::MF_GRAYED | win::MF_DISABLED)) != 0, picture.count(row, text),
                                    picture.count(row, grey)});
  }
  // Reached even when the picture failed, so that the SendMessage which opened the menu can
  // return.
  win::EndMenu();
}

// The frame's menu object as the program publishes it, with the text view as
// the frame's active view: the definitions of the text menu's own items,
// so that the view answers for them by name.
struct frame_menu_with_active_view {
  // Publishes its own menu and frame description over those of the fixture, and the destructor
  // puts the earlier pair back. As a local of the test it is gone before TearDown restores the
  // records.
  explicit frame_menu_with_active_view(HWND view_window) {
    const std::pair<const char*, int> definitions[] = {
        {"EDIT_UNDO", 11121},  {"EDIT_CUT", 11016},        {"EDIT_COPY", 11009}, {"EDIT_PASTE", 11042},
        {"EDIT_CLEAR", 11008}, {"EDIT_SELECT_ALL", 11092}, {"EDIT_FIND", 11018}, {"EDIT_FIND_NEXT", 11020},
    };
    functions.load_functions(nullptr, 0, 0, 0);
    for (const auto& [code, id] : definitions) {
      menu_function_s record{};
      record.FunctionID = id;
      std::snprintf(record.FunctionCode, sizeof record.FunctionCode, "%s", code);
      // A fatal assertion cannot be used in a constructor, since it returns from the function;
      // hence EXPECT.
      EXPECT_EQ(functions.add_function_record(&record), 0);
    }
    description.active_view = view_window;
    for (dll_control_s* record : records) {
      kept.push_back({record->menu, record->frame});
      record->menu = &functions;
      record->frame = &description;
    }
  }
  ~frame_menu_with_active_view() {
    for (size_t i = 0; i < kept.size(); ++i) {
      records[i]->menu = kept[i].first;
      records[i]->frame = kept[i].second;
    }
  }
  dll_control_s* const records[3] = {support::app(), textview::app(), frame_module::app()};
  std::vector<std::pair<void*, void*>> kept;
  menu functions;
  frame_window_s description{};
};

// The text menu as the screen shows it for a text and an HTML document,
// without and with a selection: every item's row carries its text in the
// colour of its state where the menu says the item lies, and the state is
// the one the view answers for the function (nothing to undo, nothing
// selected to copy, cut or clear; always something to select).
TEST_F(context_menus, PictureOfTheTextMenuShowsEnabledAndGreyedItems) {
  frame_menu_with_active_view application(window);
  struct picture_case {
    uint32_t type;
    bool selected;
    std::vector<std::pair<int, bool>> greyed;  // id, greyed
  } cases[] = {
      {MENU_PLAIN, false, {{11121, true}, {11016, true}, {11009, true}, {11008, true}, {11092, false}}},
      {MENU_PLAIN, true, {{11121, true}, {11016, false}, {11009, false}, {11008, false}, {11092, false}}},
      {MENU_HTML, false, {{11121, true}, {11016, true}, {11009, true}, {11008, true}, {11092, false}}},
      {MENU_HTML, true, {{11121, true}, {11016, false}, {11009, false}, {11008, false}, {11092, false}}},
  };
  for (const picture_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + (c.selected ? " selected" : " not selected"));
    open_document(c.type, {"some plain words"});
    if (c.selected) {
      view->select_mode = EDO_LINEAR_SELECT;
      view->areas()[0] = edx_select_s{0, 0, 0, 4, 0};
      view->select_area_count = 1;
    }
    captured_menu_rows().clear();
    menu_captured() = false;
    // The timer has to run before the click is sent, because that call does not return until the
    // menu is closed.
    const win::UINT_PTR timer = win::SetTimer(nullptr, 0, 20, &capture_open_menu);
    win::SendMessageA(window, win::WM_RBUTTONDOWN, 0, win::MAKELPARAM(cell_x(2), row_y(0)));
    // If no menu opened, the callback never stopped its timer, and it would fire into the next
    // case. Stopping it a second time merely fails.
    win::KillTimer(nullptr, timer);
    ASSERT_TRUE(menu_captured());
    std::map<int, bool> shown;
    for (const menu_row_look& row : captured_menu_rows()) {
      SCOPED_TRACE(row.id);
      shown[row.id] = row.greyed;
      // A submenu's row (no command id) is never greyed by its items.
      const bool disabled = row.id != -1 && (application.functions.get_function_status(row.id, 0) & MS_ENABLED) == 0;
      EXPECT_EQ(row.greyed, disabled);
      // Smoothed edges of dark text may meet the grey; grey text on the
      // light menu never reaches the text colour.
      if (row.greyed) {
        EXPECT_GT(row.grey_pixels, 0);
        EXPECT_EQ(row.text_pixels, 0);
      } else {
        // Allows some grey from smoothing: 40 text pixels pass with 9 grey ones but not with 10. A
        // row without any text pixels fails as well.
        EXPECT_GT(row.text_pixels, 4 * row.grey_pixels);
      }
    }
    for (const auto& [id, greyed] : c.greyed) {
      // Looked up first, because the map's index operator would add a missing id as not greyed.
      ASSERT_TRUE(shown.count(id)) << id;
      EXPECT_EQ(shown[id], greyed) << id;
    }
  }
}

TEST_F(context_menus, ClicksFarOutsideTheWindowStayInTheText) {
  open_document(MENU_PLAIN, {"short"});
  // Both coordinates fit the signed 16-bit halves of lparam, so they arrive as large positive
  // values. The caret may end at most behind the 5 letters of "short".
  right_click(30000, 30000);
  EXPECT_EQ(names(), std::vector<std::string>{"EditPopupMenu"});
  EXPECT_EQ(view->caret_line, 0);
  EXPECT_LE(view->caret_column, 5);
}

TEST_F(context_menus, PopupCommandsTrackTheirMenus) {
  struct popup_case {
    uint32_t type;
    int id;
    int first_item;
  } cases[] = {
      {MENU_PLAIN, 11004, 11006}, {MENU_PLAIN, 11122, 11112}, {MENU_PLAIN, 11107, 11110},
      {MENU_HTML, 11107, 11110},  {MENU_PLAIN, 12641, 12642}, {MENU_PLAIN, 14313, 14312},
      {MENU_PLAIN, 14331, 14321}, {MENU_PLAIN, 14342, 14341}, {MENU_PLAIN, 14781, 14782},
  };
  win::POINT at{20, 20};
  for (const popup_case& c : cases) {
    open_document(c.type, {"text"});
    frame_commands().clear();
    post_keys({win::VK_DOWN, win::VK_RETURN});
    // The call runs the menu loop itself and returns after the posted Return has chosen the first
    // item, whose command then waits in the frame's queue.
    view->menu_function_dispatch(c.id, &at, 0, 0);
    deliver_frame_commands();
    EXPECT_EQ(frame_commands(), std::vector<int>{c.first_item}) << c.id;
  }
  // Without the application's menu support nothing is shown.
  textview::app()->menu = nullptr;
  EXPECT_EQ(view->edit_tools_text_popup(&at), ERROR_CONDITION);
  EXPECT_EQ(view->menu_function_dispatch(11122, &at, 0, 0), ERROR_CONDITION);
}

TEST(html_element_menus, ElementsMapToTheirMenus) {
  const std::pair<const char*, const char*> cases[] = {
      {"td", "CV_PopupTable04"},    {"TH", "CV_PopupTable04"},     {"tr", "CV_PopupTable05"},
      {"TBODY", "CV_PopupTable06"}, {"b", "CV_PopupInline01"},     {"H3", "CV_PopupBlock01"},
      {"img", "CV_PopupImage02"},   {"map", "CV_PopupImage01"},    {"meta", "CV_PopupHead07"},
      {"title", "CV_PopupHead10"},  {"li", "CV_PopupList02"},      {"ins", "CV_PopupRevision02"},
      {"R", "CV_PopupRevision01"},  {"iframe", "CV_PopupFrame02"}, {"blink", "CV_PopupInline01"},
      {"nosuch", "CV_PopupMisc06"}, {"T", "CV_PopupMisc06"},
  };
  // Names match in either case and as a whole: "T" does not pass for "td" or "title" and gets the
  // menu of unknown elements.
  for (const auto& [element, menu] : cases) EXPECT_STREQ(tv_html_element_menu(element, false), menu) << element;
  // The flag matters for the A element: true gives the link's menu, false the anchor's.
  EXPECT_STREQ(tv_html_element_menu("a", true), "CV_PopupHyperText01");
  EXPECT_STREQ(tv_html_element_menu("A", false), "CV_PopupHyperText02");
}

}  // namespace
