// What a text view answers the frame for its functions over document kinds,
// selections and states, with function definitions made for every name the
// rules and the view's lists know; and the ribbon tabs each document type
// asks the frame for.
#include "FrameWork/TextEdit/menus/tv_availability.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "FrameWork/Frame/frame/frame.h"
#include "FrameWork/Frame/frame/ribbon_manager.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/TextEdit/module/text_view_control.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/view/tests/text_view_test_support.h"
#include "FrameWork/TextEdit/view/tv_messages.h"
#include "Platform/win/window.h"

namespace {

// Every code name of the rules.
std::vector<std::string> rule_names() {
  std::vector<std::string> names;
  // Each row of the included list expands to its third argument alone, so the array gets one
  // string per rule, holding that rule's names with blanks between them.
  const char* const rows[] = {
#define TV_AVAILABLE(rule, value, list) list,
#include "FrameWork/TextEdit/menus/tv_availability.inc"
#undef TV_AVAILABLE
  };
  for (const char* row : rows) {
    std::string text = row;
    // Cuts the row at single blanks: "A B" gives "A" from 0 to 1, then "B" from 2 to the end, and
    // at = 4 ends the loop. A trailing blank adds nothing, but two blanks in a row would add an
    // empty name. Repeated names stay in; SetUp drops them.
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find(' ', at);
      if (end == std::string::npos) end = text.size();
      names.push_back(text.substr(at, end - at));
      at = end + 1;
    }
  }
  return names;
}

// Looks at the first character only, so an empty entry or one with a leading minus counts as a
// name. SetUp makes no definition for the entries this accepts.
bool is_number_entry(const char* entry) { return entry[0] >= '0' && entry[0] <= '9'; }

// The tests work on process-wide records: SetUp points the text view's and the support library's
// records at this fixture's own menus, and TearDown must put both back before the fixture and its
// menus go away.
class availability : public ::testing::Test {
 protected:
  void SetUp() override {
    quiet_offscreen_defaults();
    // Copied by value before the menu is replaced below, so the one assignment in TearDown brings
    // back the old menu pointer as well.
    saved_view_record = *textview::app();
    make_text_view(600, 300, &window, &view);
    // A fatal failure inside a helper ends only that helper, so it has to be asked for here before
    // the window and the view are used.
    if (HasFatalFailure()) return;
    // A definition for every name, numbered from 30000 in the order met.
    menus.load_functions(textview::instance(), 0, 0, 0);
    // The first new name gets 30000, the next 30001. The test of every listed id asks for 29999,
    // just below this range, as an id without a definition.
    int next = 30000;
    // The first definition of a name wins; a name met again, in a rule or in a second list,
    // returns at once and uses up no number. The lambda returns nothing because ASSERT_GE needs a
    // void function, and on failure it leaves the name out of ids.
    auto define = [&](const std::string& name) {
      if (ids.count(name)) return;
      menu_function_s record{};
      record.FunctionID = next++;
      std::snprintf(record.FunctionCode, sizeof record.FunctionCode, "%s", name.c_str());
      ASSERT_GE(menus.add_function_record(&record), 0);
      ids[name] = record.FunctionID;
    };
    for (const std::string& name : rule_names()) define(name);
    for (const auto& list : text_view_module::view_function_lists)
      for (const char* const* entry = list.functions; *entry; ++entry)
        if (!is_number_entry(*entry)) define(*entry);
    textview::app()->menu = &menus;
    // The view's lists resolve through the program's record.
    saved_support_menu = support::app()->menu;
    support::app()->menu = &menus;
    // 6145 is the type named PLAIN below. Tests that open nothing themselves run on this document
    // of two lines.
    open_document(6145, {"plain text", "second line"});
  }
  void TearDown() override {
    if (window != nullptr && win::IsWindow(window)) {
      // The message that handed the document over, now with a null pointer. It goes first so that
      // the view has let go of the document before the window is destroyed and the document
      // closed.
      win::SendMessageA(window, WM_SET_MAP_CLASS, 3, 0);
      win::DestroyWindow(window);
    }
    document.close();
    *textview::app() = saved_view_record;
    support::app()->menu = saved_support_menu;
    platform::ui_set_quiet(false);
  }
  // Can be called again and again: the one document member is taken from the view, closed and
  // mapped anew with the given type. The lines go in at 0, 1, 2 and so on, and the selection is
  // reset. The view's edit_flags are left as they were, and a failed assertion here returns only
  // to the caller.
  void open_document(uint32_t file_type, std::initializer_list<const char*> lines) {
    if (window) win::SendMessageA(window, WM_SET_MAP_CLASS, 3, 0);
    document.close();
    ASSERT_GE(document.map_new(0, static_cast<int>(file_type), 0), 0);
    int line = 0;
    for (const char* text : lines) ASSERT_GE(document.insert_line(line++, text), 0);
    ASSERT_EQ(win::SendMessageA(window, WM_SET_MAP_CLASS, 3, reinterpret_cast<LPARAM>(&document)), 0);
    view->select_mode = EDO_NOT_SELECTED;
  }
  // Sets the view's selection state directly, without mouse or keyboard. Every selecting mode gets
  // the same single area; for EDO_NOT_SELECTED the old areas and their count stay, and only the
  // mode says that nothing is selected.
  void select(int mode) {
    view->select_mode = mode;
    if (mode == EDO_NOT_SELECTED) return;
    edx_select_s area{0, 0, 0, 4};
    view->areas()[0] = area;
    view->select_area_count = 1;
  }
  int ask(const char* name) {
    // Run before each question, so a test may change the flags, the selection or the document
    // between two calls and get an answer for the new state.
    view->is_function_available_setup();
    // A name that SetUp did not define makes at() throw, which fails the test instead of asking
    // about a wrong id.
    return view->is_function_available(ids.at(name));
  }

  dll_control_s saved_view_record{};
  void* saved_support_menu = nullptr;
  HWND window = nullptr;
  text_view* view = nullptr;
  // A single object reused for all documents of a test; the view is given its address, so it must
  // be detached before each close.
  mapped_data document;
  menu_support menus;
  std::map<std::string, int> ids;
};

constexpr uint32_t PLAIN = 6145, HTML = 6401, CSS = 6405, SCRIPT = 26640;

// Many rows differ from a neighbour in one input only, which shows what the answer hangs on:
// EDIT_COPY goes from 0 to 1 with a selection, TABLE_PROPS from 0 to 1 with the HTML type.
// DOCUMENT_FIELD_DELETE depends on both: in PLAIN a linear selection turns it off, in HTML it does
// not.
TEST_F(availability, AnswersFollowTheDocumentTheSelectionAndTheState) {
  struct availability_case {
    uint32_t type;
    int select_mode;
    const char* name;
    int answer;
  } cases[] = {
      {PLAIN, EDO_NOT_SELECTED, "EDIT_COPY", 0},
      {PLAIN, EDO_LINEAR_SELECT, "EDIT_COPY", 1},
      {PLAIN, EDO_NOT_SELECTED, "TABLE_PROPS", 0},
      {HTML, EDO_NOT_SELECTED, "TABLE_PROPS", 1},
      {HTML, EDO_BLOCK_SELECT, "FONT_STYLE_BOLD", 0},
      {HTML, EDO_LINEAR_SELECT, "FONT_STYLE_BOLD", 1},
      {HTML, EDO_ARRAY_SELECT, "FONT_STYLE_BOLD", 1},
      {PLAIN, EDO_LINEAR_SELECT, "FONT_STYLE_BOLD", 0},
      {PLAIN, EDO_BLOCK_SELECT, "TEXT_ALIGN", 1},
      {PLAIN, EDO_LINEAR_SELECT, "TEXT_ALIGN", 0},
      {PLAIN, EDO_LINEAR_SELECT, "TEXT_REMOVE_LINES", 1},
      {PLAIN, EDO_NOT_SELECTED, "INSERT_DATE_AND_TIME", 1},
      {PLAIN, EDO_LINEAR_SELECT, "INSERT_DATE_AND_TIME", 0},
      {CSS, EDO_NOT_SELECTED, "DOCUMENT_CSS_STYLE_MANAGER", 1},
      {PLAIN, EDO_NOT_SELECTED, "DOCUMENT_CSS_STYLE_MANAGER", 0},
      {CSS, EDO_NOT_SELECTED, "HTML_CLASS", 0},
      {PLAIN, EDO_NOT_SELECTED, "HTML_CLASS", 0},
      {SCRIPT, EDO_NOT_SELECTED, "HTML_CLASS", 1},
      {HTML, EDO_LINEAR_SELECT, "DOCUMENT_FIELD_DELETE", 1},
      {PLAIN, EDO_LINEAR_SELECT, "DOCUMENT_FIELD_DELETE", 0},
      {PLAIN, EDO_NOT_SELECTED, "DOCUMENT_FIELD_DELETE", 1},
      {HTML, EDO_NOT_SELECTED, "PARAGRAPH_ALIGN_LEFT", 1},
      {PLAIN, EDO_NOT_SELECTED, "PARAGRAPH_ALIGN_LEFT", 0},
      {SCRIPT, EDO_NOT_SELECTED, "SCRIPT_RUN", 1},
      {PLAIN, EDO_NOT_SELECTED, "SCRIPT_RUN", 0},
      {SCRIPT, EDO_LINEAR_SELECT, "SCRIPT_CRUNCH", 0},
      {SCRIPT, EDO_NOT_SELECTED, "SCRIPT_BREAK_TOGGLE", 1},
      {PLAIN, EDO_NOT_SELECTED, "EDGAR_VALIDATE", 1},
      {CSS, EDO_NOT_SELECTED, "EDGAR_VALIDATE", 0},
      {PLAIN, EDO_NOT_SELECTED, "EDIT_TOOLS_SPLIT_FILE", 0},  // no name yet
      {PLAIN, EDO_NOT_SELECTED, "EDIT_UNDO", 0},
      {PLAIN, EDO_NOT_SELECTED, "EDIT_REDO", 0},
      {PLAIN, EDO_NOT_SELECTED, "EDIT_FIND_NEXT", 0},
      {PLAIN, EDO_NOT_SELECTED, "VIEW_TOGGLE_CODE_VIEW", 0},
  };
  for (const availability_case& c : cases) {
    open_document(c.type, {"some text"});
    // Has to follow open_document, which sets the mode back to EDO_NOT_SELECTED.
    select(c.select_mode);
    EXPECT_EQ(ask(c.name), c.answer) << c.name << " in " << c.type << " with select mode " << c.select_mode;
  }
}

TEST_F(availability, SaveWaitsForTheFirstChange) {
  // The two lines SetUp inserted must not count as a change, so the answer starts at 0. The
  // counter is then raised by hand, without a real edit.
  EXPECT_EQ(ask("FILE_SAVE"), 0);
  document.edits_since_save = 1;
  EXPECT_EQ(ask("FILE_SAVE"), 1);
}

TEST_F(availability, ViewTogglesCarryTheirCheckMarkExactlyWhileOn) {
  const std::pair<const char*, uint32_t> toggles[] = {
      {"VIEW_LINE_NUMBERS", 0x10},
      {"VIEW_GUIDES", 0x2},
      {"VIEW_COLOR_CODES", 0x200},
      {"VIEW_LINE_ENDINGS", 0x1},
      {"VIEW_TABS_SPACES", 0x100},
      {"VIEW_LINE_MARKERS", 0x20},
      {"VIEW_TOGGLE_CARET_HIGHLIGHT", 0x800},
  };
  // An answer of 17 is 1 for available plus 16 for the check mark. Each bit is cleared again
  // before the next toggle, so a toggle that looked at another one's bit would not find it set by
  // an earlier round.
  for (const auto& [name, bit] : toggles) {
    view->edit_flags |= bit;
    EXPECT_EQ(ask(name), 17) << name;
    view->edit_flags &= ~bit;
    EXPECT_EQ(ask(name), 1) << name;
  }
  // The spelling toggle only while the background check runs.
  view->edit_flags &= ~(TVE_SPELL_STARTED | TVE_SPELL_CHECK);
  EXPECT_EQ(ask("VIEW_TOGGLE_SPELL"), 0);
  view->edit_flags |= TVE_SPELL_STARTED;
  EXPECT_EQ(ask("VIEW_TOGGLE_SPELL"), 1);
  // Both bits are set now: TVE_SPELL_STARTED alone gave 1, and TVE_SPELL_CHECK adds the mark, 1 +
  // 16 = 17.
  view->edit_flags |= TVE_SPELL_CHECK;
  EXPECT_EQ(ask("VIEW_TOGGLE_SPELL"), 17);
}

TEST_F(availability, EveryListedIdAnswersZeroOneOrSeventeen) {
  int listed = 0;
  for (uint32_t type : {PLAIN, HTML, CSS, SCRIPT, 0u}) {
    open_document(type, {"text"});
    for (const auto& list : text_view_module::view_function_lists) {
      int resolved[2048];
      const int count = text_view_module::resolve_view_functions(list.functions, resolved, 2048, nullptr);
      // Once per list is enough, since nothing about the view changes while the list's ids are
      // asked.
      view->is_function_available_setup();
      for (int i = 0; i < count; ++i) {
        const int answer = view->is_function_available(resolved[i]);
        EXPECT_TRUE(answer == 0 || answer == 1 || answer == 17) << list.name << " " << resolved[i] << " " << answer;
        ++listed;
      }
    }
  }
  // Guards against passing on nothing: if the lists resolved to no ids, the loops above would
  // check no answer at all. An id counts once for each list and type it turns up in.
  EXPECT_GT(listed, 500);
  // Ids no row names, and a view without a document.
  for (int id : {0, -1, 1, 29999, 0x7FFFFFFF}) EXPECT_EQ(view->is_function_available(id), 0) << id;
  win::SendMessageA(window, WM_SET_MAP_CLASS, 3, 0);
  // Cleared by hand as well, so the view has no document whatever the message left behind. Setup
  // and both questions must cope with that: saving is then off, while EDIT_FIND stays on.
  view->document = nullptr;
  view->is_function_available_setup();
  EXPECT_EQ(view->is_function_available(ids.at("FILE_SAVE")), 0);
  EXPECT_EQ(view->is_function_available(ids.at("EDIT_FIND")), 1);
}

TEST_F(availability, DefinitionsLoadedLaterAreFound) {
  menu_function_s record{};
  // Clear of the numbers SetUp hands out from 30000, as long as it defines no more than 10001
  // names.
  record.FunctionID = 40001;
  std::snprintf(record.FunctionCode, sizeof record.FunctionCode, "%s", "NOT_A_TEXT_VIEW_FUNCTION");
  // Taken before the record is added: a definition whose name no rule uses must leave the count of
  // resolved names as it was.
  const int before = tv_availability::resolved_count();
  ASSERT_GE(menus.add_function_record(&record), 0);
  EXPECT_EQ(tv_availability::resolved_count(), before);
  // Without a menu no name resolves, so even EDIT_FIND, which is available without a document,
  // answers 0. TearDown restores the pointer with the rest of the record.
  textview::app()->menu = nullptr;
  EXPECT_EQ(tv_availability::resolved_count(), 0);
  EXPECT_EQ(view->is_function_available(ids.at("EDIT_FIND")), 0);
}

// ---- Ribbon tabs ----

std::vector<std::pair<WPARAM, LPARAM>>& ribbon_messages() {
  // A window procedure cannot capture anything, so what it hears is kept in a static. That
  // outlives a single case, which is why the test clears it before each setup it measures.
  static std::vector<std::pair<WPARAM, LPARAM>> told;
  return told;
}

LRESULT ribbon_frame_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_RIBBON_GROUP) ribbon_messages().push_back({wparam, lparam});
  // Stored with 0x2340 in place of its own wparam, so that the reader of the list can tell it from
  // the group messages, whose wparam is kept as sent.
  if (message == WM_PRESENT_RIBBON) ribbon_messages().push_back({0x2340, lparam});
  return win::DefWindowProcA(window, message, wparam, lparam);
}

TEST_F(availability, RibbonTabsFollowTheDocumentType) {
  win::WNDCLASSEXA frame_class{};
  frame_class.cbSize = sizeof frame_class;
  frame_class.lpfnWndProc = &ribbon_frame_procedure;
  frame_class.lpszClassName = "tv_ribbon_test_frame";
  win::RegisterClassExA(&frame_class);
  HWND frame = win::CreateWindowExA(0, "tv_ribbon_test_frame", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(frame, nullptr);
  dll_control_s saved_frame = *frame_module::app();
  frame_module::app()->hwFrame = frame;
  // The 1 must be 64 bits wide before the shift, as bit 45 lies outside an int.
  constexpr uint64_t IDE_HOST = uint64_t{1} << 45;
  struct ribbon_case {
    uint32_t type;
    uint64_t flags;
    std::vector<int> tabs;  // enabled after the defaults
  } cases[] = {
      {PLAIN, 0, {5, 10, 100, 101, 102, 103}},
      {HTML, 0, {5, 10, 6, 8, 7, 9, 17, 22, 100, 101, 102, 103}},
      {HTML, 0x1000000, {5, 10, 6, 8, 7, 9, 17, 100, 101, 102, 103}},
      {26633, 0, {5, 10, 6, 8, 7, 9, 17, 22, 13, 100, 101, 102, 103}},
      {CSS, 0, {5, 10, 100, 101, 102, 103}},
      {6407, 0, {5, 10, 100, 101, 102, 103}},
      {SCRIPT, 0, {100, 101, 102, 103}},
      {SCRIPT, IDE_HOST, {13, 100, 101, 102, 103}},
  };
  for (const ribbon_case& c : cases) {
    open_document(c.type, {"text"});
    frame_module::app()->flags = c.flags;
    // Cleared after the document is opened, so that only messages sent by ribbon_setup are judged.
    ribbon_messages().clear();
    ASSERT_EQ(view->ribbon_setup(1), 0);
    std::vector<int> enabled;
    bool presented = false;
    for (const auto& [wparam, lparam] : ribbon_messages()) {
      if (wparam == 0x2340) {
        // Counts only if the mode sent is the view's own ribbon_mode; with several such messages
        // the last one decides.
        presented = lparam == view->ribbon_mode;
        continue;
      }
      if (wparam == 1) enabled.push_back(static_cast<int>(lparam));
    }
    // The defaults' own tabs come first; the type's follow them.
    ASSERT_GE(enabled.size(), c.tabs.size()) << c.type;
    // Takes as many entries from the end as the case expects: with 9 enabled and 6 expected it
    // starts at index 3. The assertion above keeps the start from falling before begin(). Order
    // matters here, so HTML's 6, 8, 7, 9 is the order of sending.
    std::vector<int> own(enabled.end() - static_cast<long>(c.tabs.size()), enabled.end());
    EXPECT_EQ(own, c.tabs) << c.type << " flags " << std::hex << c.flags;
    EXPECT_TRUE(presented) << c.type;
  }
  ribbon_messages().clear();
  // The same setup with 0 must send its tabs without the presenting message that the calls with 1
  // had to produce.
  view->ribbon_setup(0);
  for (const auto& message : ribbon_messages()) EXPECT_NE(message.first, 0x2340u) << "presented without being asked";
  *frame_module::app() = saved_frame;
  win::DestroyWindow(frame);
}

// A frame whose private requests (the ribbon's among them) go to the
// frame's own procedure; the frame record itself is not needed for them.
LRESULT forwarding_frame_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Depends on the numeric order of the message constants: everything from FWM_ACTIVATE_VIEW to
  // FWM_OMNIBUS, both included, is passed on.
  if (message >= FWM_ACTIVATE_VIEW && message <= FWM_OMNIBUS)
    return frame::frame_window_procedure(window, message, wparam, lparam);
  return win::DefWindowProcA(window, message, wparam, lparam);
}

// The same document types through the frame to a real ribbon manager: the
// tabs it holds enabled afterwards are the defaults' and the type's, and no
// other.
TEST_F(availability, RibbonTabsReachTheRibbonManagerThroughTheFrame) {
  win::WNDCLASSEXA frame_class{};
  frame_class.cbSize = sizeof frame_class;
  frame_class.lpfnWndProc = &forwarding_frame_procedure;
  frame_class.lpszClassName = "tv_ribbon_real_frame";
  win::RegisterClassExA(&frame_class);
  HWND frame = win::CreateWindowExA(0, "tv_ribbon_real_frame", "Frame", win::WS_OVERLAPPEDWINDOW, 0, 0, 800, 400,
                                    nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(frame, nullptr);
  // One tab for every number the view or the defaults may name, and one
  // (30) that none does.
  const int tab_ids[] = {0, 1, 2, 5, 6, 7, 8, 9, 10, 13, 16, 17, 20, 22, 26, 30, 100, 101, 102, 103};
  std::string text = "[Ribbons]\n";
  // The value of each entry names the section that describes the tab: Entry_000=T0 leads to
  // [Ribbon_T0], written by the next loop, with ID=0.
  for (size_t i = 0; i < std::size(tab_ids); ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "Entry_%03zu=T%d\n", i, tab_ids[i]);
    text += line;
  }
  for (int id : tab_ids) text += "[Ribbon_T" + std::to_string(id) + "]\nID=" + std::to_string(id) + "\nName=T" +
                                 std::to_string(id) + "\nData=G\n";
  // Every tab holds one group (the reader stops at a tab without one).
  text += "[Toolset_G]\nName=Edit\nData=EDIT_COPY\n";
  const std::string file = ::testing::TempDir() + "tv_ribbon_tabs.dat";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before load reads it.
  std::ofstream(file) << text;
  auto manager = std::make_unique<ribbonmanager>();
  manager->on_settings_change();
  ASSERT_EQ(manager->init(), 0);
  ASSERT_EQ(manager->load(file.c_str()), 0);
  // All 20 tabs must have loaded; otherwise a tab lost in reading would later look like one the
  // view failed to enable.
  ASSERT_EQ(manager->count(), static_cast<int>(std::size(tab_ids)));
  ASSERT_EQ(manager->create(frame), 0);
  dll_control_s saved_frame = *frame_module::app();
  frame_module::app()->hwFrame = frame;
  constexpr uint64_t IDE_HOST = uint64_t{1} << 45;
  // Named here, unlike in the test above, which skips over whatever precedes the type's tabs. Tabs
  // 16, 20, 26 and 30 are in neither list and must stay off in every case.
  const std::vector<int> defaults = {0, 1, 2};
  struct ribbon_case {
    uint32_t type;
    uint64_t flags;
    std::vector<int> tabs;
  } cases[] = {
      {PLAIN, 0, {5, 10, 100, 101, 102, 103}},
      {HTML, 0, {5, 6, 7, 8, 9, 10, 17, 22, 100, 101, 102, 103}},
      {HTML, 0x1000000, {5, 6, 7, 8, 9, 10, 17, 100, 101, 102, 103}},
      {26633, 0, {5, 6, 7, 8, 9, 10, 13, 17, 22, 100, 101, 102, 103}},
      {CSS, 0, {5, 10, 100, 101, 102, 103}},
      {SCRIPT, 0, {100, 101, 102, 103}},
      {SCRIPT, IDE_HOST, {13, 100, 101, 102, 103}},
  };
  for (const ribbon_case& c : cases) {
    open_document(c.type, {"text"});
    frame_module::app()->flags = c.flags;
    // What an earlier document enabled must not survive the defaults.
    manager->enable_ribbon(-1);
    ASSERT_EQ(view->ribbon_setup(0), 0);
    std::vector<int> enabled;
    for (int i = 0; i < manager->count(); ++i)
      if (manager->ribbon(i)->enabled) enabled.push_back(manager->ribbon(i)->id);
    std::vector<int> expected = defaults;
    expected.insert(expected.end(), c.tabs.begin(), c.tabs.end());
    // The manager is read by index, and its tabs were written with rising ids, so the expected ids
    // are sorted to match. The order of enabling plays no part here.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(enabled, expected) << c.type << " flags " << std::hex << c.flags;
  }
  *frame_module::app() = saved_frame;
  // Released while the frame window it was created on still exists.
  manager.reset();
  win::DestroyWindow(frame);
  std::remove(file.c_str());
}

}  // namespace
