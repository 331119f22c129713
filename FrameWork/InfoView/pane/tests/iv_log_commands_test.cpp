// The log view's keys, clicks and drags, its menu functions (find, mark,
// next and previous message, save as) and going to targets against fake
// target views that record what they are sent.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/file_dialog.h"
#include "FrameWork/Frame/frame/quick_keys.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/InfoView/pane/iv_find.h"
#include "FrameWork/InfoView/pane/iv_log_drags.h"
#include "FrameWork/InfoView/pane/iv_targets.h"
#include "FrameWork/InfoView/pane/tests/pane_jig.h"
#include "FrameWork/Print/print/print.h"
#include "FrameWork/Support/documents/mapped_data.h"

using namespace win;
using pane_jig::box_answers;
using pane_jig::box_texts;

namespace {

constexpr int VIEW_WIDTH = 640, VIEW_HEIGHT = 240;

class LogCommandsTest : public pane_jig::PaneTest {
 protected:
  // A tab of the given lines, each a message; sized and painted once so that
  // the x-position table is filled.
  iv_log_proc* make_view(const std::vector<std::string>& lines, const std::vector<iv_index_entry_s>& entries = {}) {
    info_view_log model;
    model.no_summary_box = 1;
    for (size_t i = 0; i < lines.size(); i++) model.add_string(i < entries.size() ? &entries[i] : nullptr, lines[i].c_str());
    HWND view = nullptr;
    EXPECT_EQ(model.display_tab("Commands", &view), 0);
    iv_log_proc* v = info_view::log_get_class_pointer(view);
    if (!v) return nullptr;
    v->size(VIEW_WIDTH, VIEW_HEIGHT);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, VIEW_WIDTH, VIEW_HEIGHT);
    HGDIOBJ old = SelectObject(dc, bitmap);
    v->paint_into(dc, true);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return v;
  }
  static void keys(bool shift, bool ctrl, bool alt) {
    set_key_state(VK_SHIFT, shift);
    set_key_state(VK_CONTROL, ctrl);
    set_key_state(VK_MENU, alt);
  }
  void TearDown() override {
    keys(false, false, false);
    iv_find_state() = iv_find_state_s{{}, 0, -1};
    pane_jig::PaneTest::TearDown();
  }
};

struct caret_s {
  int line, column;
};

TEST_F(LogCommandsTest, KeysMoveTheCaretAndGrowTheSelection) {
  iv_log_proc* v = make_view({"0123456789", "abcdefghij", "klmnopqrst", "uvwxyz0123", "short"});
  ASSERT_NE(v, nullptr);
  struct {
    const char* what;
    caret_s from;
    int key;
    bool shift, ctrl, alt;
    caret_s to;
    int mode;
  } cases[] = {
      {"Right at a line's end wraps", {0, 10}, VK_RIGHT, false, false, false, {1, 0}, IV_SELECT_NONE},
      {"Left at a line's start wraps back", {1, 0}, VK_LEFT, false, false, false, {0, 10}, IV_SELECT_NONE},
      {"Right at the document's end stays", {4, 5}, VK_RIGHT, false, false, false, {4, 5}, IV_SELECT_NONE},
      {"Left at the start stays", {0, 0}, VK_LEFT, false, false, false, {0, 0}, IV_SELECT_NONE},
      {"Down keeps the column within the line", {3, 8}, VK_DOWN, false, false, false, {4, 5}, IV_SELECT_NONE},
      {"Home", {2, 7}, VK_HOME, false, false, false, {2, 0}, IV_SELECT_NONE},
      {"End", {2, 3}, VK_END, false, false, false, {2, 10}, IV_SELECT_NONE},
      {"Ctrl+Home", {3, 3}, VK_HOME, false, true, false, {0, 0}, IV_SELECT_NONE},
      {"Ctrl+End", {1, 3}, VK_END, false, true, false, {4, 5}, IV_SELECT_NONE},
      {"Ctrl+Left moves nothing", {1, 3}, VK_LEFT, false, true, false, {1, 3}, IV_SELECT_NONE},
      {"Alt+Left moves nothing", {1, 3}, VK_LEFT, false, false, true, {1, 3}, IV_SELECT_NONE},
      {"Shift+Down selects a line down", {2, 5}, VK_DOWN, true, false, false, {3, 5}, IV_SELECT_TEXT},
      {"Alt+Shift+Right passes the line's end", {4, 5}, VK_RIGHT, true, false, true, {4, 6}, IV_SELECT_TEXT},
      {"Page Down stops at the last line", {0, 2}, VK_NEXT, false, false, false, {4, 2}, IV_SELECT_NONE},
  };
  for (const auto& c : cases) {
    v->select_mode = IV_SELECT_NONE;
    v->caret_line = c.from.line, v->caret_column = c.from.column, v->desired_column = c.from.column;
    keys(c.shift, c.ctrl, c.alt);
    EXPECT_EQ(v->key_down(c.key), 0) << c.what;
    EXPECT_EQ(v->caret_line, c.to.line) << c.what;
    EXPECT_EQ(v->caret_column, c.to.column) << c.what;
    EXPECT_EQ(v->select_mode, c.mode) << c.what;
  }
  // Shift+Down then Shift+Up returns to the anchor: the selection ends.
  v->select_mode = IV_SELECT_NONE;
  v->caret_line = 2, v->caret_column = 5, v->desired_column = 5;
  keys(true, false, false);
  v->key_down(VK_DOWN);
  EXPECT_EQ(v->select_start_line, 2);
  EXPECT_EQ(v->select_end_line, 3);
  EXPECT_EQ(v->select_end_column, 5);
  v->key_down(VK_UP);
  EXPECT_EQ(v->select_mode, IV_SELECT_NONE);
  // Escape clears a selection; keys the view does not handle are passed on.
  v->key_down(VK_DOWN);
  keys(false, false, false);
  EXPECT_EQ(v->key_down(VK_ESCAPE), 0);
  EXPECT_EQ(v->select_mode, IV_SELECT_NONE);
  EXPECT_EQ(v->key_down('A'), ERROR_SOFT);
  EXPECT_EQ(v->key_down(VK_INSERT), 0);
}

TEST_F(LogCommandsTest, ClicksSelectAMessageAndTheSecondClickEndsIt) {
  iv_log_proc* v = make_view({"first message", "second message", "third message"});
  ASSERT_NE(v, nullptr);
  const int row1 = 2 + v->line_height + v->line_height / 2;
  const int x = v->x_positions[static_cast<size_t>(v->x_row_length) + 3] + 1;
  v->left_button_down(x, row1);
  v->left_button_up();
  EXPECT_EQ(v->select_mode, IV_SELECT_MESSAGE);
  EXPECT_EQ(v->caret_line, 1);
  EXPECT_FALSE(v->caret_shown);
  // Later than a double click: a new single click on the same message.
  v->last_click_time -= 10000;
  v->left_button_down(x, row1);
  v->left_button_up();
  EXPECT_EQ(v->select_mode, IV_SELECT_NONE);
  EXPECT_TRUE(v->caret_shown || GetFocus() != v->view);
  // Shift extends a text selection from the caret to the click.
  v->last_click_time -= 10000;
  keys(true, false, false);
  const int row2 = 2 + 2 * v->line_height + v->line_height / 2;
  v->left_button_down(x, row2);
  v->left_button_up();
  EXPECT_EQ(v->select_mode, IV_SELECT_TEXT);
  EXPECT_EQ(v->select_end_line, 2);
  EXPECT_EQ(v->select_start_line, 1);
  // A click below the last line lands on the last line, at its end.
  keys(false, false, false);
  v->last_click_time -= 10000;
  v->left_button_down(VIEW_WIDTH - 5, VIEW_HEIGHT - 5);
  v->left_button_up();
  EXPECT_EQ(v->caret_line, 2);
  EXPECT_EQ(v->caret_column, static_cast<int>(std::strlen("third message")));
}

TEST_F(LogCommandsTest, DragsMoveThePartitionPanAndScrollTheSelection) {
  std::vector<std::string> lines;
  for (int i = 0; i < 300; i++) lines.push_back("line " + std::to_string(i) + std::string(200, 'x'));
  iv_log_proc* v = make_view(lines);
  ASSERT_NE(v, nullptr);
  // The partition follows the pointer up to half the width.
  drag_partition partition(v);
  struct {
    int x, partition;
  } moves[] = {{100, 100}, {-5, 0}, {VIEW_WIDTH / 2 + 1, 0}, {VIEW_WIDTH / 2, VIEW_WIDTH / 2},
               {VIEW_WIDTH - 10, VIEW_WIDTH / 2}};
  for (const auto& m : moves) {
    partition.current_point = POINT{m.x, 10};
    partition.drag_move();
    EXPECT_EQ(v->partition, m.partition) << m.x;
  }
  // Over the partition's edge the pointer is the library's own
  // "CUR_DRAG_PARTITION", its hot spot in the middle; over the text an I-beam.
  v->partition = 40;
  v->recompute_layout();
  v->mouse_move(38, 10, false);
  const uint32_t* pixels = nullptr;
  int cursor_width = 0, cursor_height = 0;
  POINT hot{};
  ASSERT_TRUE(cursor_pixels(cursor_shape(GetCursor()), &pixels, &cursor_width, &cursor_height, &hot));
  EXPECT_EQ(cursor_width, 32);
  EXPECT_EQ(hot.x, 16);
  EXPECT_EQ(hot.y, 16);
  v->mouse_move(200, 10, false);
  EXPECT_EQ(cursor_shape(GetCursor()), static_cast<uintptr_t>(IDC_IBEAM));
  v->partition = 0;
  v->recompute_layout();
  // Ctrl+Alt panning moves the text and leaves the selection as it was.
  v->select_mode = IV_SELECT_TEXT;
  v->select_start_line = 1, v->select_end_line = 2, v->select_start_column = 0, v->select_end_column = 4;
  drag_port port(v);
  port.start_point = POINT{300, 100};
  port.drag_begin();
  port.current_point = POINT{300 - 10 * v->char_width, 100 - 3 * v->line_height};
  port.drag_move();
  EXPECT_EQ(v->left_column, 10);
  EXPECT_EQ(v->top_line, 3);
  EXPECT_EQ(v->select_mode, IV_SELECT_TEXT);
  EXPECT_EQ(v->select_end_column, 4);
  port.current_point = POINT{300 + 50 * v->char_width, 100 + 50 * v->line_height};
  port.drag_move();
  EXPECT_EQ(v->left_column, 0);
  EXPECT_EQ(v->top_line, 0);
  // Auto-scroll: interval by distance past the edge, step by how long fast
  // scrolling has lasted.
  struct {
    int distance, interval;
  } intervals[] = {{17, 16}, {16, 48}, {9, 48}, {8, 80}, {1, 80}};
  for (const auto& i : intervals) EXPECT_EQ(iv_autoscroll_interval(i.distance, 16), i.interval) << i.distance;
  struct {
    uint64_t elapsed;
    int step;
  } steps[] = {{0, 1}, {2000, 1}, {2001, 4}, {5000, 4}, {5001, 10}};
  for (const auto& s : steps) EXPECT_EQ(iv_autoscroll_step(s.elapsed), s.step) << s.elapsed;
  static uint64_t now = 1000;
  drag_select select(v, [] { return now; });
  select.zone = 16;
  v->select_mode = IV_SELECT_NONE;
  v->caret_line = 5, v->caret_column = 0;
  select.drag_begin();
  select.current_point = POINT{100, VIEW_HEIGHT + 40};  // far below: fast
  select.drag_move();
  EXPECT_EQ(select.interval, 16);
  EXPECT_EQ(select.direction, 8u);
  v->top_line = 0;
  EXPECT_EQ(select.scroll_tick(), 1);
  EXPECT_EQ(v->top_line, 1);
  now += 2500;
  EXPECT_EQ(select.scroll_tick(), 4);
  now += 3000;
  EXPECT_EQ(select.scroll_tick(), 10);
  EXPECT_EQ(v->top_line, 15);
  EXPECT_EQ(v->select_mode, IV_SELECT_TEXT);
  EXPECT_EQ(v->select_start_line, 5);
  EXPECT_GT(v->select_end_line, 15);
  select.current_point = POINT{100, VIEW_HEIGHT + 10};  // nearer: slower
  select.drag_move();
  EXPECT_EQ(select.interval, 48);
  select.drag_end();
  EXPECT_FALSE(select.timer_on);
}

TEST_F(LogCommandsTest, FindAsksToContinueOnlyWhenNotAtTheStart) {
  iv_log_proc* v = make_view({"alpha beta", "Gamma delta", "epsilon"});
  ASSERT_NE(v, nullptr);
  struct {
    const char* what;
    const char* text;
    int case_flag;
    caret_s caret;
    std::vector<int> answers;
    int result;
    size_t boxes;
    caret_s found_start;
  } cases[] = {
      {"found ahead", "delta", 0, {0, 0}, {}, 0, 0, {1, 6}},
      {"case ignored: lower finds capitals", "gamma", 0, {0, 0}, {}, 0, 0, {1, 0}},
      {"not found from the start: 1012 only", "zeta", 0, {0, 0}, {}, ERROR_EOD, 1, {0, 0}},
      {"behind the caret, continued", "alpha", 0, {2, 2}, {mb::IDYES}, 0, 1, {0, 0}},
      {"behind the caret, not continued", "alpha", 0, {2, 2}, {mb::IDNO}, ERROR_EOD, 1, {0, 0}},
      {"continued and still not found", "zeta", 0, {1, 1}, {mb::IDYES}, ERROR_EOD, 2, {0, 0}},
      {"case flag set", "gamma", 1, {0, 0}, {}, ERROR_EOD, 1, {0, 0}},
      {"a match across the line end", "beta\rGam", 0, {0, 0}, {}, 0, 0, {0, 6}},
  };
  for (const auto& c : cases) {
    box_texts().clear();
    box_answers() = c.answers;
    iv_find_enter(c.text, c.case_flag);
    v->select_mode = IV_SELECT_NONE;
    v->caret_line = c.caret.line, v->caret_column = c.caret.column;
    EXPECT_EQ(v->edit_find_again(), c.result) << c.what;
    EXPECT_EQ(box_texts().size(), c.boxes) << c.what;
    if (c.result == 0) {
      EXPECT_EQ(v->select_mode, IV_SELECT_TEXT) << c.what;
      EXPECT_EQ(v->select_start_line, c.found_start.line) << c.what;
      EXPECT_EQ(v->select_start_column, c.found_start.column) << c.what;
      EXPECT_EQ(v->caret_line, v->select_end_line) << c.what;
    }
  }
  box_texts().clear();
  iv_find_enter("zeta", 0);
  v->caret_line = 1, v->caret_column = 0;
  box_answers() = {mb::IDNO};
  v->edit_find_again();
  ASSERT_EQ(box_texts().size(), 1u);
  EXPECT_EQ(box_texts()[0], "Search string \"zeta\" not found. Continue from document start?");
}

TEST_F(LogCommandsTest, TheFindHistoryKeepsSixteenTexts) {
  for (int i = 0; i < 20; i++) iv_find_enter(("text " + std::to_string(i)).c_str(), 0);
  EXPECT_STREQ(iv_find_state().history[0], "text 19");
  EXPECT_STREQ(iv_find_state().history[15], "text 4");
  iv_find_state().table_last_row = 7;
  iv_find_enter("text 19", 1);  // the current text again: no change
  EXPECT_STREQ(iv_find_state().history[1], "text 18");
  EXPECT_EQ(iv_find_state().table_last_row, 7);
  EXPECT_EQ(iv_find_state().case_sensitive, 1);
  iv_find_enter("new", 0);
  EXPECT_EQ(iv_find_state().table_last_row, -1);
  EXPECT_STREQ(iv_find_state().history[1], "text 19");
  EXPECT_STREQ(iv_find_state().history[15], "text 5");
}

TEST_F(LogCommandsTest, MarkingTogglesTheSelectedLines) {
  iv_log_proc* v = make_view({"a", "b", "c", "d"});
  ASSERT_NE(v, nullptr);
  v->select_mode = IV_SELECT_TEXT;
  v->select_start_line = 1, v->select_start_column = 0, v->select_end_line = 3, v->select_end_column = 1;
  auto marks = [&] {
    std::string out;
    for (int line = 0; line < 4; line++) {
      uint16_t flags = 0;
      v->document->get_line_user_flags(line, &flags);
      out += (flags & 1) ? 'M' : '-';
    }
    return out;
  };
  EXPECT_EQ(v->is_function_available(12401), 1);
  EXPECT_EQ(v->infoview_message_mark(), 0);
  EXPECT_EQ(marks(), "-MMM");
  EXPECT_EQ(v->is_function_available(12401), 17);
  EXPECT_EQ(v->infoview_message_mark(), 0);
  EXPECT_EQ(marks(), "----");
  // A first line already marked unmarks the rest too.
  v->document->or_line_user_flags(1, 1);
  EXPECT_EQ(v->infoview_message_mark(), 0);
  EXPECT_EQ(marks(), "----");
}

TEST_F(LogCommandsTest, NextAndPreviousMessageStopAtTheEnds) {
  iv_log_proc* v = make_view({"one", "two", "three"});
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->infoview_message_previous(), ERROR_CANCEL);
  ASSERT_EQ(box_texts().size(), 1u);
  EXPECT_EQ(box_texts()[0], "At start of messages.");
  EXPECT_EQ(v->infoview_message_next(), 0);
  EXPECT_EQ(v->caret_line, 1);
  EXPECT_EQ(v->select_mode, IV_SELECT_MESSAGE);
  EXPECT_EQ(v->infoview_message_next(), 0);
  EXPECT_EQ(v->is_function_available(12402), 0);
  EXPECT_EQ(v->infoview_message_next(), ERROR_CANCEL);
  EXPECT_EQ(box_texts().back(), "At end of messages.");
  EXPECT_EQ(v->caret_line, 2);
}

TEST_F(LogCommandsTest, SaveAsWithAFilenameWritesWithoutADialog) {
  iv_index_entry_s entry{};
  entry.type = IV_TYPE_ERROR;
  entry.start_line = entry.end_line = 3;
  entry.target = "/data/doc.txt";
  iv_log_proc* v = make_view({"broken, badly", "fine"}, {entry});
  ASSERT_NE(v, nullptr);
  const std::string csv = file("saved.csv");
  char parameters[4200];
  std::snprintf(parameters, sizeof parameters, "Filename: %s", csv.c_str());
  support::app()->c_function_params = parameters;
  EXPECT_EQ(v->file_save_as(0, nullptr), 0);
  support::app()->c_function_params = nullptr;
  std::ifstream in(csv);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str().rfind("Type,ID,File,Location,Indent,Message", 0), 0u) << text.str();
  EXPECT_NE(text.str().find("\"broken, badly\""), std::string::npos) << text.str();
  EXPECT_NE(response().find("Filename: " + csv), std::string::npos);
}

// Without a file name the save dialog asks for one, titled and filtered
// by the pane's own strings, its filters in the dialog's list form.
TEST_F(LogCommandsTest, SaveAsWithoutAFilenameAsksWithThePanesTitleAndFilters) {
  iv_log_proc* v = make_view({"asked for"});
  ASSERT_NE(v, nullptr);
  static std::string shown_title, shown_filters, chosen;
  chosen = file("asked.csv");
  file_dialog::set_runner([](file_dialog_s* dialog) {
    shown_title = dialog->title ? dialog->title : "";
    shown_filters.clear();
    for (const char* p = dialog->filters; p && *p; p += std::strlen(p) + 1) shown_filters += std::string(p) + "|";
    std::snprintf(dialog->file, dialog->file_size, "%s", chosen.c_str());
    return 1;
  });
  const int result = v->file_save_as(0, nullptr);
  file_dialog::set_runner(nullptr);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(shown_title, "Export Log As...");
  EXPECT_EQ(shown_filters, "XML Data (*.xml)|*.xml|Comma Delimited (*.csv)|*.csv|HTML Files (*.htm, *.html)|"
                           "*.htm;*.html|Text (*.txt)|*.txt|");
  std::ifstream in(chosen);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("asked for"), std::string::npos) << text.str();
}

TEST_F(LogCommandsTest, AvailabilityFollowsTheSelectionAndTheTarget) {
  iv_index_entry_s with_target{}, without{};
  with_target.target = "/data/doc.txt";
  iv_log_proc* v = make_view({"has a target", "has none"}, {with_target, without});
  ASSERT_NE(v, nullptr);
  struct {
    int mode, line, id, answer;
  } cases[] = {{IV_SELECT_NONE, 0, 11009, 0},    {IV_SELECT_MESSAGE, 0, 11009, 1}, {IV_SELECT_MESSAGE, 0, 12409, 1},
               {IV_SELECT_MESSAGE, 1, 12410, 0}, {IV_SELECT_NONE, 0, 12410, 0},    {IV_SELECT_NONE, 0, 11018, 1},
               {IV_SELECT_NONE, 0, 12406, 1},    {IV_SELECT_NONE, 0, 12407, 0},    {IV_SELECT_NONE, 0, 99999, 0},
               {IV_SELECT_MESSAGE, 0, 11207, 1}};
  for (const auto& c : cases) {
    v->select_mode = c.mode;
    v->caret_line = c.line;
    EXPECT_EQ(v->is_function_available(c.id), c.answer) << c.id << " mode " << c.mode;
  }
  v->select_mode = IV_SELECT_MESSAGE;
  v->caret_line = 1;
  EXPECT_EQ(v->infoview_target_copy_path(), ERROR_SOFT);
  ASSERT_EQ(box_texts().size(), 1u);
  EXPECT_EQ(box_texts()[0].rfind("A target file is not specified for this entry.", 0), 0u);
}

// Fake target views: what each is sent, and its window type.
std::map<HWND, std::vector<UINT>>& sent() {
  static std::map<HWND, std::vector<UINT>> table;
  return table;
}
std::map<HWND, uint32_t>& types() {
  static std::map<HWND, uint32_t> table;
  return table;
}
// What a fake embedding window does when asked to bring up its document.
void (*&on_embed())() {
  static void (*hook)() = nullptr;
  return hook;
}
LRESULT target_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  const UINT recorded[] = {2456, 2482, 2436, 2642, 2444, 2446, 2448};
  for (UINT r : recorded)
    if (message == r) {
      sent()[hwnd].push_back(message);
      if (message == 2446 && on_embed()) on_embed()();
      return message == 2446 ? 0x20000000 : 0;
    }
  if (message == 2328) return types()[hwnd];
  return DefWindowProcA(hwnd, message, wparam, lparam);
}
HWND target_window(uint32_t type) {
  static bool registered = false;
  if (!registered) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = target_proc;
    wc.lpszClassName = "iv_fake_target";
    RegisterClassExA(&wc);
    registered = true;
  }
  HWND w = CreateWindowExA(0, "iv_fake_target", "", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
  types()[w] = type;
  return w;
}
std::vector<std::string>& opened() {
  static std::vector<std::string> names;
  return names;
}

TEST_F(LogCommandsTest, GoingToTargetsByFileType) {
  edit_manager manager;
  ASSERT_EQ(manager.init(), 0);
  support::app()->edit_manager = &manager;
  HWND text_view = target_window(0x40000010), page_view = target_window(0x40000090),
       code_view = target_window(0x40000010), other_view = target_window(0x40000030),
       embedder = target_window(0x40000010), html_container = target_window(0),
       inner_view = target_window(0x40000030);
  struct opened_s {
    const char* name;
    std::vector<HWND> views;
    HWND container;
    const char* title;
  } docs[] = {{"/docs/a.txt", {text_view}, target_window(0), ""},
              {"/docs/b.htm", {code_view, page_view}, html_container, ""},
              {"/docs/c.xbrl", {other_view}, target_window(0), ""},
              {"/docs/outer.htm", {embedder}, target_window(0), ""},
              {"/docs/inner.htm", {inner_view}, target_window(0), ""}};
  for (const auto& d : docs) {
    int index = -1;
    ASSERT_EQ(manager.new_entry(&index), 0);
    em_entry_s* e = manager.get_entry(index, 0);
    e->data->current_name = d.name;
    std::snprintf(e->data->title, sizeof e->data->title, "%s", d.title);
    e->container = d.container;
    for (size_t i = 0; i < d.views.size(); i++) e->views[i] = d.views[i];
  }
  // Bringing up the embedded document makes its alias known.
  static em_entry_s* inner = nullptr;
  inner = manager.get_entry(4, 0);
  on_embed() = [] { std::snprintf(inner->data->title, sizeof inner->data->title, "%s", "Inner Alias"); };
  support::app()->open_file = [](void* request) {
    opened().push_back(static_cast<print_open_file_s*>(request)->name);
    return 0;
  };
  auto entry_for = [](const char* target, int file_type, int line, uint32_t type = 0) {
    iv_index_entry_s e{};
    e.target = target;
    e.file_type = file_type;
    e.start_line = line, e.end_line = -1;
    e.start_column = 2, e.end_column = 2;
    e.type = type;
    return e;
  };
  char alias[128];
  std::snprintf(alias, sizeof alias, "/docs/outer.htm::%llX:4:7::inner alias",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(embedder)));
  iv_index_entry_s find_entry = entry_for("/docs/c.xbrl", 0, 3);
  find_entry.find_flag = 1;
  std::snprintf(find_entry.find_text, sizeof find_entry.find_text, "%s", "needle");
  std::vector<iv_index_entry_s> entries = {entry_for("/docs/a.txt", 6145, 4),
                                           entry_for("/docs/b.htm", 6401, 5),
                                           entry_for("/docs/b.htm", 6401, 5, 0x80000),
                                           entry_for("/docs/c.xbrl", 0, 3),
                                           find_entry,
                                           entry_for("/docs/missing.txt", 6145, 1),
                                           entry_for(alias, 0, 1),
                                           entry_for("", 6145, 1)};
  std::vector<std::string> lines(entries.size(), "message");
  iv_log_proc* v = make_view(lines, entries);
  ASSERT_NE(v, nullptr);
  struct {
    const char* what;
    int line;
    bool open;
    HWND window;
    std::vector<UINT> messages;
    int result;
  } cases[] = {
      {"text, shown: the line selected", 0, false, text_view, {2456}, 0},
      {"text, opened: selection cleared, caret set", 0, true, text_view, {2482, 2436}, 0},
      {"HTML, shown: the page view selects the line", 1, false, page_view, {2456}, 0},
      {"HTML: the container shows its partition", 1, false, html_container, {2642}, 0},
      {"HTML with the container bit: the container", 2, true, html_container, {2482, 2436}, 0},
      {"other, shown: caret and position", 3, false, other_view, {2482, 2436, 2444}, 0},
      {"other, opened: caret", 3, true, other_view, {2482, 2436}, 0},
      {"other with a find text, shown", 4, false, other_view, {2482, 2448}, 0},
      {"other with a find text, opened", 4, true, other_view, {2482, 2448}, 0},
      {"a file not open, shown: nothing", 5, false, nullptr, {}, 0},
      {"an embedded document, opened: the embedder is asked", 6, true, embedder, {2446}, 0},
      {"and the embedded document takes the caret", 6, false, inner_view, {2482, 2436, 2444}, 0},
      {"no target", 7, true, nullptr, {}, ERROR_SOFT},
  };
  for (const auto& c : cases) {
    sent().clear();
    EXPECT_EQ(go_to_target(v, c.line, c.open), c.result) << c.what;
    if (c.window) {
      // Only the messages this case looks for, in their order.
      std::vector<UINT> got;
      for (UINT m : sent()[c.window])
        if (std::find(c.messages.begin(), c.messages.end(), m) != c.messages.end()) got.push_back(m);
      EXPECT_EQ(got, c.messages) << c.what;
    }
  }
  // A file that is not open is opened through the program's callback.
  opened().clear();
  EXPECT_EQ(go_to_target(v, 5, true), ERROR_SOFT);  // the callback opens nothing here
  ASSERT_EQ(opened().size(), 1u);
  EXPECT_EQ(opened()[0], "/docs/missing.txt");
  EXPECT_EQ(go_to_target(v, 99, true), ERROR_SOFT);
  on_embed() = nullptr;
  support::app()->edit_manager = nullptr;
  EXPECT_EQ(go_to_target(v, 0, true), ERROR_SOFT);
}

TEST_F(LogCommandsTest, QuickKeysTranslateThroughTheLibrarysTable) {
  iv_log_proc* v = make_view({"one"});
  ASSERT_NE(v, nullptr);
  quick_keys* table = info_view::quick_key_table();
  ASSERT_NE(table, nullptr);
  EXPECT_STREQ(table->view_name, "Info View");
  EXPECT_EQ(table->view_class, IV_LOG_WINDOW_TYPE);
  EXPECT_EQ(table->first_id, 1250);
  constexpr int KEY = 0x141;  // a key id no entry has yet
  EXPECT_EQ(v->quick_key(KEY), ERROR_FUNCTION_NOT_SUPPORTED);
  quick_key_s entry{};
  entry.KeyID = KEY;
  entry.FunctionID = 11092;
  table->add_entry(&entry);
  EXPECT_EQ(v->quick_key(KEY), 11092);
  EXPECT_EQ(v->quick_key(KEY + 1), ERROR_FUNCTION_NOT_SUPPORTED);
  table->delete_entry(table->find_entry(KEY, 0));
}

}  // namespace
