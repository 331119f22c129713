// The text view as a drop target, driven through its drag callbacks with a
// drag record filled through the redirected clipboard: text from elsewhere
// lands at the point, a selection dropped before or after itself in its own
// file moves, onto itself or the sidebar is refused, and a drag of files
// goes to the base class.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/FrameAux/dragdrop/dd_window.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/TextEdit/commands/tv_clipboard.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/view/tests/text_view_test_support.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"

namespace {

// A dd_window record is filled by carry, put_data or add_item, given to a real text view as its
// drag_window, and then taken through the enter, over, leave and drop callbacks in the order a
// drag uses. drop_at keeps that order and stops at the first refusal. Expected results are read
// from the document's lines, the caret and the hooks, which have to be empty again after a
// callback. The frame's commands collect in this static list, because a window procedure has no
// access to the fixture, and SetUp empties it. DragRecordData tests the clipboard hooks without a
// view.
std::vector<WPARAM>& drop_frame_commands() {
  static std::vector<WPARAM> commands;
  return commands;
}

// Messages still go on to DefWindowProcA after recording, which creating and destroying the window
// rely on.
LRESULT drop_frame_recorder(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == win::WM_COMMAND) drop_frame_commands().push_back(wparam);
  return win::DefWindowProcA(window, message, wparam, lparam);
}

class TextViewDropTarget : public ::testing::Test {
 protected:
  void SetUp() override {
    quiet_offscreen_defaults();
    ASSERT_EQ(clipboard::register_formats(), 0);
    // The static makes the registration run once per process. Registering the same class name
    // again for a later test would fail.
    static const bool registered = [] {
      win::WNDCLASSEXA c{};
      c.cbSize = sizeof c;
      c.lpfnWndProc = &drop_frame_recorder;
      c.lpszClassName = "tv_drop_target_frame";
      win::RegisterClassExA(&c);
      return true;
    }();
    (void)registered;
    drop_frame_commands().clear();
    frame = win::CreateWindowExA(0, "tv_drop_target_frame", "frame", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // The two records may be one: both are saved before either is set.
    saved_frame = textview::app()->hwFrame;
    saved_module_frame = frame_module::app()->hwFrame;
    textview::app()->hwFrame = frame;
    frame_module::app()->hwFrame = frame;
    make_text_view(800, 400, &window, &view);
    // An ASSERT inside make_text_view leaves only that helper. Without this check the lines below
    // would use a null view.
    if (HasFatalFailure()) return;
    // The process id keeps test runs at the same time out of each other's folder, which TearDown
    // deletes whole.
    folder = std::filesystem::temp_directory_path() / ("tv_drop_target_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    path = (folder / "doc.txt").string();
    for (const char* line : {"abc def ghi", "second line"}) {
      ASSERT_GE(view->document->insert_line(view->document->get_total_lines(), line), 0);
    }
    view->document->file_type = FT_TEXT;
    if (view->document->get_window(0) == nullptr) view->document->register_window(view->edit_window ? view->edit_window : window);
    view->document->set_path(nullptr);
    // This name is what makes a drag count as coming from the same file: carry passes the same
    // path as its control source for such a drag.
    view->document->current_name = view->document->caller_local_alloc_data_a(path.c_str(), 0);
    view->drag_window = &drag;
    // point_at multiplies by these sizes. With a zero, different cells would share one point and
    // the tests would prove nothing.
    ASSERT_GT(view->char_width, 0);
    ASSERT_GT(view->line_height, 0);
  }
  void TearDown() override {
    // The key state belongs to the process, so a Ctrl left down would turn a later test's move
    // into a copy.
    win::set_key_state(win::VK_CONTROL, false);
    if (window && win::IsWindow(window)) win::DestroyWindow(window);
    frame_module::app()->hwFrame = saved_module_frame;
    textview::app()->hwFrame = saved_frame;
    if (frame) win::DestroyWindow(frame);
    std::filesystem::remove_all(folder);
    platform::ui_set_quiet(false);
  }
  // The drag's data, written as a copy writes the clipboard.
  void carry(const char* text, const char* control_source = nullptr) {
    clipboard::hk_fake_open = 1;
    clipboard::hk_param = &drag;
    clipboard::hk_set_data = &clipboard_hook_set_data;
    clipboard writer;
    ASSERT_EQ(writer.create_new(nullptr), 0);
    if (text) writer.post_ansi(text);
    if (control_source) {
      cb_control_s record{};
      clipboard::setup_control(&record, 1, control_source);
      writer.post_control(&record);
    }
    // The writer closes while the hooks are still set, so closing cannot touch the system's
    // clipboard. The hooks are reset right after, or later clipboard use would still write into
    // this drag.
    writer.close();
    clipboard::hk_fake_open = 0;
    clipboard::hk_param = nullptr;
    clipboard::hk_set_data = nullptr;
  }
  // The extra 2 and 1 pixels put the point inside the cell rather than on its edge. With a sidebar
  // of 20 and characters 8 wide, column 4 gives 20 + 32 + 2 = 54. Lines count from top_line, as
  // the view may be scrolled.
  void point_at(int line, int column) {
    drag.cursor = {view->sidebar_width + column * view->char_width + 2,
                   (line - view->view_area.top_line) * view->line_height + 1};
  }
  // The end column is not part of the selection: 8 to 11 in "abc def ghi" selects "ghi".
  void select(int line, int start_column, int end_column) {
    edx_select_s area{line, start_column, line, end_column, 0};
    view->edit_select(static_cast<WPARAM>(0x2u << 28 | 1u), reinterpret_cast<LPARAM>(&area));
    // The paint marks the selected cells in the screen map.
    win::InvalidateRect(window, nullptr, 1);
    // The message is sent and not left to the queue, so the map is up to date before the drag
    // starts.
    win::SendMessageA(window, win::WM_PAINT, 0, 0);
  }
  // The buffer is sized by the document's longest line with room to spare, then cut to the length
  // that read_line reports.
  std::string line(int n) {
    std::string text(static_cast<size_t>(view->document->longest_line) + 16, '\0');
    int length = 0;
    view->document->read_line(n, text.data(), &length);
    return text.substr(0, static_cast<size_t>(length));
  }
  // enter, over and, when over accepts, drop: the last answer.
  int drop_at(int line, int column) {
    point_at(line, column);
    if (view->ddw_drag_target_enter() <= 0) return 0;
    if (view->ddw_drag_target_over() <= 0) {
      view->ddw_drag_target_leave();
      return 0;
    }
    return view->ddw_drag_target_drop();
  }
  HWND frame = nullptr, saved_frame = nullptr, saved_module_frame = nullptr, window = nullptr;
  text_view* view = nullptr;
  dd_window drag;
  std::filesystem::path folder;
  std::string path;
};

TEST_F(TextViewDropTarget, DropsLandWhereTheSelectionAndThePointSay) {
  // The answer is 1 where the text is copied and 2 where the own selection moves. Dropping "ghi"
  // at column 0 inserts it and removes the old one, giving "ghiabc def ". Dropping "abc" at column
  // 8 leaves the old text in place and keeps its area, 0 to 3, which is still right because the
  // insertion came behind it.
  const struct {
    const char* what;
    bool same_file;
    bool control_key;
    int select_from, select_to;  // on line 0; -1: no selection
    int drop_column;
    int answer;
    const char* line_0;
    bool area_kept;
  } rows[] = {
      {"text from elsewhere at the point", false, false, -1, -1, 4, 1, "abc XYZdef ghi", false},
      {"elsewhere, over a selection left alone", false, false, 0, 3, 8, 1, "abc def XYZghi", false},
      {"own selection dropped before itself", true, false, 8, 11, 0, 2, "ghiabc def ", false},
      {"own selection dropped after itself", true, false, 0, 3, 8, 2, "abc def abcghi", true},
      {"own selection copied with Ctrl", true, true, 8, 11, 0, 1, "ghiabc def ghi", false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    view->document->delete_line(0);
    view->document->insert_line(0, "abc def ghi");
    // Formats of the previous row would otherwise stay in the record, such as a control source
    // naming another file.
    drag.source_data.clear();
    view->clear_selection(0);
    if (r.select_from >= 0) select(0, r.select_from, r.select_to);
    // The text is cut from the line before the drop changes it, so that the drag carries exactly
    // what is selected.
    const std::string moved = r.select_from >= 0 ? line(0).substr(r.select_from, r.select_to - r.select_from) : "";
    carry(r.same_file ? moved.c_str() : "XYZ", r.same_file ? path.c_str() : "other.htm");
    // Ctrl has to be down while the callbacks run. It is the sole difference between the moving
    // row and the copying one.
    win::set_key_state(win::VK_CONTROL, r.control_key);
    EXPECT_EQ(drop_at(0, r.drop_column), r.answer);
    win::set_key_state(win::VK_CONTROL, false);
    EXPECT_EQ(line(0), r.line_0);
    EXPECT_EQ(line(1), "second line");
    EXPECT_EQ(view->drop_saved_area != nullptr, r.area_kept);
    if (r.area_kept && view->drop_saved_area) {
      EXPECT_EQ(view->drop_saved_area->start_column, r.select_from);
      EXPECT_EQ(view->drop_saved_area->end_column, r.select_to);
      EXPECT_EQ(view->drop_same_file, 3);
    }
    // The clipboard is the system's again after every callback.
    EXPECT_EQ(clipboard::hk_avail, nullptr);
    EXPECT_EQ(clipboard::hk_get_data, nullptr);
    EXPECT_EQ(clipboard::hk_fake_open, 0);
    EXPECT_TRUE(drag.converted_objects.empty());
  }
}

TEST_F(TextViewDropTarget, TheSelectionItselfAndTheSidebarRefuseTheDrop) {
  select(0, 4, 7);
  carry("def", path.c_str());
  // The caret is placed after the selection and before entering, since this is the position that
  // leaving must bring back.
  view->caret_line = 1;
  view->caret_column = 3;
  point_at(0, 5);
  // Entering accepts the drag as a move although the point lies inside the selection. The refusal
  // comes from the over callback, which judges each point anew.
  ASSERT_EQ(view->ddw_drag_target_enter(), 2);
  EXPECT_EQ(view->ddw_drag_target_over(), 0) << "onto itself";
  // An x equal to the sidebar's width still counts as the sidebar. The 2 pixels added by point_at
  // keep other points clear of this edge.
  drag.cursor = {view->sidebar_width > 0 ? view->sidebar_width : 0, 1};
  EXPECT_EQ(view->ddw_drag_target_over(), 0) << "over the sidebar";
  point_at(1, 2);
  EXPECT_EQ(view->ddw_drag_target_over(), 2);
  EXPECT_EQ(view->caret_line, 1);
  EXPECT_EQ(view->caret_column, 2);
  // Past the line's end the caret stops at the end.
  point_at(1, 40);
  view->ddw_drag_target_over();
  // "second line" has 11 characters, so column 40 is held at 11.
  EXPECT_EQ(view->caret_column, 11);
  // Leaving puts the caret back where the drag found it.
  EXPECT_EQ(view->ddw_drag_target_leave(), 0);
  EXPECT_EQ(view->caret_line, 1);
  EXPECT_EQ(view->caret_column, 3);
  EXPECT_EQ(line(0), "abc def ghi");
}

TEST_F(TextViewDropTarget, FilesGoToTheBaseClassAndFoldersAloneAreRefused) {
  const std::string file = (folder / "dropped.txt").string();
  ASSERT_EQ(drag.add_item(file.c_str(), 0), 0);
  drag.item_count = 1;
  EXPECT_EQ(drop_at(0, 2), 1);
  // A posted request reaches the recorder only when it is dispatched, so the queue is emptied
  // before the commands are counted.
  win::MSG msg;
  while (win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE)) win::DispatchMessageA(&msg);
  ASSERT_EQ(drop_frame_commands().size(), 1u) << "the frame is asked to open the files";
  EXPECT_EQ(line(0), "abc def ghi");
  dd_window folders;
  ASSERT_EQ(folders.add_item(folder.c_str(), DD_ITEM_FOLDER), 0);
  folders.item_count = 1;
  view->drag_window = &folders;
  EXPECT_EQ(drop_at(0, 2), 0);
  // folders ends with this function while the view lives until TearDown, so the view must not keep
  // pointing at it.
  view->drag_window = &drag;
  EXPECT_EQ(line(0), "abc def ghi");
}

TEST(DragRecordData, HandlesAreTheRecordsUntilCleared) {
  dd_window drag;
  // Without a drag record the hooks answer that nothing is there, and so does a record that holds
  // no data yet.
  EXPECT_EQ(clipboard_hook_available(win::CF_TEXT, nullptr), 0);
  EXPECT_EQ(clipboard_hook_get_data(win::CF_TEXT, nullptr), nullptr);
  EXPECT_EQ(clipboard_hook_get_data(win::CF_TEXT, &drag), nullptr);
  // Four bytes hold "abc" and its terminating zero, which the string comparison below needs.
  void* block = win::GlobalAlloc(win::GMEM_MOVEABLE, 4);
  std::memcpy(win::GlobalLock(block), "abc", 4);
  win::GlobalUnlock(block);
  EXPECT_EQ(clipboard_hook_set_data(win::CF_TEXT, block, &drag), block);
  // Setting a null handle returns null and does not remove the text stored just before, as the
  // next check shows.
  EXPECT_EQ(clipboard_hook_set_data(win::CF_TEXT, nullptr, &drag), nullptr);
  EXPECT_EQ(clipboard_hook_available(win::CF_TEXT, &drag), 1);
  void* read = clipboard_hook_get_data(win::CF_TEXT, &drag);
  ASSERT_NE(read, nullptr);
  EXPECT_STREQ(static_cast<const char*>(win::GlobalLock(read)), "abc");
  win::GlobalUnlock(read);
  // The handle that was read is listed in the record, which releases it on clearing. The test
  // therefore does not free it.
  EXPECT_EQ(drag.converted_objects.size(), 1u);
  EXPECT_EQ(drag.clear_converted_objects(), 0);
  EXPECT_TRUE(drag.converted_objects.empty());
}

}  // namespace

namespace {

TEST_F(TextViewDropTarget, RtfFromElsewhereIsConvertedAtTheDropPoint) {
  const std::string rtf = "{\\rtf1\\ansi {\\fonttbl{\\f0 Arial;}}\\f0 Quarterly report\\par}";
  // The size includes the terminating zero. The data goes straight into the record, with no writer
  // and no control source, so it counts as coming from elsewhere.
  ASSERT_EQ(drag.put_data(clipboard::registered_id(CBF_RTF), rtf.c_str(), rtf.size() + 1), 0);
  EXPECT_EQ(drop_at(1, 0), 1) << platform::ui_last_box_text();
  EXPECT_EQ(line(0), "abc def ghi");
  std::string all;
  // How many lines the conversion makes is left open, so the lines from the drop point on are
  // joined and searched for both texts.
  for (int n = 1; n < view->document->get_total_lines(); ++n) all += line(n) + "|";
  EXPECT_NE(all.find("Quarterly report"), std::string::npos) << all;
  EXPECT_NE(all.find("second line"), std::string::npos) << all;
  EXPECT_EQ(clipboard::hk_get_data, nullptr);
}

}  // namespace
