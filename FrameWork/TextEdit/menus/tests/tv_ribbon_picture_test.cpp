// The ribbon over a text view as the screen shows it: each tool's picture
// in colour while the view can run its function and in its grey copy while
// it cannot, for a text and an HTML document, without and with a selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FrameWork/Frame/frame/frame.h"
#include "FrameWork/Frame/frame/frame_menu.h"
#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/frame/ribbon_manager.h"
#include "FrameWork/Frame/frame/ribbon_tools.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/view/tests/text_view_test_support.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "FrameWork/TextEdit/view/tv_messages.h"
#include "Platform/process.h"
#include "Platform/win/capture.h"
#include "Platform/win/gdi.h"
#include "Platform/win/window.h"

namespace {

// The frame's private requests (the ribbon's among them) go to the frame's
// own procedure.
LRESULT ribbon_picture_frame_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Both ends of the range are included. Everything else takes the default handling, so this
  // window stands in for the frame only where the ribbon and the view ask it something.
  if (message >= FWM_ACTIVATE_VIEW && message <= FWM_OMNIBUS)
    return frame::frame_window_procedure(window, message, wparam, lparam);
  return win::DefWindowProcA(window, message, wparam, lparam);
}

// A colour far from grey: the pictures' own colours, never the grey copy's.
bool coloured(uint32_t rgb) {
  const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  // The spread between the strongest and the weakest channel: 200, 60, 60 gives 140 and counts,
  // any pure grey gives 0, and a spread of exactly 40 does not count.
  return std::max({r, g, b}) - std::min({r, g, b}) > 40;
}

// Fixture that puts a real ribbon, loaded from a small settings file, into a shown frame window,
// with a text view as the active view whose answers decide the state of the tools.
class ribbon_picture : public ::testing::Test {
 protected:
  void SetUp() override {
    quiet_offscreen_defaults();
    // Whole copies of the process-wide records, taken before the first change and written back by
    // TearDown in the same order.
    for (dll_control_s* record : records) saved.push_back(*record);
    // The frame's definitions with their pictures; the view's own functions
    // ship none yet, so four of them borrow pictures of the frame module.
    ASSERT_EQ(functions.load_frame_functions(-1, -1), 0);
    const struct {
      int id;
      const char* code;
      const char* picture;
    } view_functions[] = {{11016, "EDIT_CUT", "file_close"},
                          {11009, "EDIT_COPY", "edit_paste_to_new_file"},
                          {11121, "EDIT_UNDO", "collaborate_calendar"},
                          {11092, "EDIT_SELECT_ALL", "edit_find_in_files"}};
    for (const auto& f : view_functions) {
      menu_function_s record{};
      record.FunctionID = f.id;
      std::snprintf(record.FunctionCode, sizeof record.FunctionCode, "%s", f.code);
      std::snprintf(record.BitmapName, sizeof record.BitmapName, "%s", f.picture);
      ASSERT_EQ(functions.add_function_record(&record), 0);
    }
    win::WNDCLASSEXA frame_class{};
    frame_class.cbSize = sizeof frame_class;
    frame_class.lpfnWndProc = &ribbon_picture_frame_procedure;
    frame_class.lpszClassName = "tv_ribbon_picture_frame";
    win::RegisterClassExA(&frame_class);
    frame = win::CreateWindowExA(0, "tv_ribbon_picture_frame", "Frame", win::WS_OVERLAPPEDWINDOW, 0, 0, 700, 300,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    make_text_view(600, 200, &window, &view);
    // A fatal failure in the helper does not end SetUp by itself, and the lines below need the
    // view's window.
    if (HasFatalFailure()) return;
    // The description names the view and the records then publish the description, the functions
    // and the frame; all this is in place before the ribbon is built.
    description.active_view = window;
    for (dll_control_s* record : records) {
      record->menu = &functions;
      record->frame = &description;
      record->hwFrame = frame;
    }
    // Its own name: the picture test also runs on a virtual display beside this run.
    file = ::testing::TempDir() + "tv_ribbon_picture_" + std::to_string(platform::current_process_id()) + ".dat";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before load reads it. The entries lead from the ribbon Home to the toolset Edit and its six
    // tools.
    std::ofstream(file) << "[Ribbons]\nEntry_000=Home\n[Ribbon_Home]\nID=1\nName=Home\nData=Edit\n"
                           "[Toolset_Edit]\nName=Edit\nID=101\n"
                           "Data=EDIT_PASTE_L, EDIT_CUT, EDIT_COPY, EDIT_UNDO, EDIT_SELECT_ALL, FILE_CLOSE\n";
    manager = std::make_unique<ribbonmanager>();
    // The order is settings, init, load, create, and onsize once the frame is shown, so that the
    // tools have their places before a picture is taken.
    manager->on_settings_change();
    ASSERT_EQ(manager->init(), 0);
    ASSERT_EQ(manager->load(file.c_str()), 0);
    ASSERT_EQ(manager->create(frame), 0);
    win::ShowWindow(frame, win::SW_SHOW);
    manager->onsize();
  }
  void TearDown() override {
    // The ribbon goes first, while the frame window, the function definitions and their pictures
    // it was built on still exist.
    manager.reset();
    if (window != nullptr && win::IsWindow(window)) {
      win::SendMessageA(window, WM_SET_MAP_CLASS, 3, 0);
      win::DestroyWindow(window);
    }
    document.close();
    if (frame) win::DestroyWindow(frame);
    for (size_t i = 0; i < saved.size(); ++i) *records[i] = saved[i];
    functions.release_icon_cache();
    std::remove(file.c_str());
    platform::ui_set_quiet(false);
  }
  void open_document(uint32_t file_type) {
    win::SendMessageA(window, WM_SET_MAP_CLASS, 3, 0);
    document.close();
    ASSERT_GE(document.map_new(0, static_cast<int>(file_type), 0), 0);
    document.state |= MD_MAP_UNDO;  // as the documents the program opens are
    ASSERT_GE(document.insert_line(0, "some plain words"), 0);
    ASSERT_EQ(win::SendMessageA(window, WM_SET_MAP_CLASS, 3, reinterpret_cast<LPARAM>(&document)), 0);
    view->select_mode = EDO_NOT_SELECTED;
    // Columns 0 to 4 of the first line are prepared here, but the mode says nothing is selected. A
    // case with a selection only has to switch the mode and set the area count.
    view->areas()[0] = edx_select_s{0, 0, 0, 4, 0};
  }

  dll_control_s* const records[3] = {support::app(), textview::app(), frame_module::app()};
  std::vector<dll_control_s> saved;
  menu functions;
  frame_window_s description{};
  HWND frame = nullptr, window = nullptr;
  text_view* view = nullptr;
  mapped_data document;
  std::unique_ptr<ribbonmanager> manager;
  std::string file;
};

constexpr uint32_t RIBBON_PLAIN = 6145, RIBBON_HTML = 6401;

TEST_F(ribbon_picture, ToolsShowTheirPictureInColourOrGreyByTheViewsAnswer) {
  if (!win::capture_on_this_thread()) GTEST_SKIP() << "no pictures on this thread";
  struct picture_case {
    uint32_t type;
    // typed puts a letter into the document first, so that there is something to undo.
    bool selected, typed;
    std::vector<std::pair<int, bool>> greyed;  // id, greyed
  } cases[] = {
      {RIBBON_PLAIN, false, false, {{11042, false}, {11016, true}, {11009, true}, {11121, true}, {11092, false}}},
      {RIBBON_PLAIN, true, false, {{11042, false}, {11016, false}, {11009, false}, {11121, true}, {11092, false}}},
      {RIBBON_PLAIN, false, true, {{11016, true}, {11009, true}, {11121, false}}},
      {RIBBON_HTML, false, false, {{11042, false}, {11016, true}, {11009, true}, {11121, true}, {11092, false}}},
      {RIBBON_HTML, true, true, {{11042, false}, {11016, false}, {11009, false}, {11121, false}, {11092, false}}},
  };
  for (const picture_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + (c.selected ? " selected" : " not selected"));
    open_document(c.type);
    // A typed letter leaves a step to undo.
    if (c.typed) {
      // The focus flag is set by hand, because the real focus may be elsewhere while the test
      // runs.
      view->window_flags |= TVW_FOCUSED;
      win::SendMessageA(window, win::WM_CHAR, 'x', 0);
      ASSERT_GT(document.is_undo_available(nullptr, 0), 0);
    }
    if (c.selected) {
      view->select_mode = EDO_LINEAR_SELECT;
      view->select_area_count = 1;
    }
    // Makes the tools take up the new document and selection; without it the picture would show
    // the previous case.
    ASSERT_EQ(manager->update_ribbon(), 0);
    win::window_picture picture;
    ASSERT_TRUE(win::capture_window(manager->body, &picture));
    ribbon_group* group = manager->ribbon(0)->groups[0];
    ASSERT_EQ(group->tool_count, 6);
    // The ribbon's own look: the colours of the body outside every tool.
    std::set<uint32_t> look;
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x) {
        bool in_tool = false;
        for (int t = 0; t < group->tool_count && !in_tool; ++t) {
          const win::RECT r = group->tools[t]->rect();
          // Left and top belong to the tool, right and bottom do not, the same as in the counting
          // loops below.
          in_tool = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        }
        if (!in_tool) look.insert(picture.at(x, y));
      }
    std::map<int, bool> shown;
    for (int t = 0; t < group->tool_count; ++t) {
      const ts_tool* tool = group->tools[t];
      const int id = tool->function_id();
      SCOPED_TRACE(id);
      const win::RECT r = tool->rect();
      int picture_pixels = 0;
      // The rectangle is cut to the picture, since a tool may reach past its edge and at() must be
      // given a point inside.
      for (int y = std::max(0, static_cast<int>(r.top)); y < std::min(picture.height, static_cast<int>(r.bottom)); ++y)
        for (int x = std::max(0, static_cast<int>(r.left)); x < std::min(picture.width, static_cast<int>(r.right)); ++x)
          if (coloured(picture.at(x, y)) && !look.count(picture.at(x, y))) ++picture_pixels;
      // The grey copy has no coloured pixel at all, so a single one would make the tool count as
      // enabled; the check for more than 20 below then demands a real picture.
      const bool greyed = picture_pixels == 0;
      shown[id] = greyed;
      // Pixels, the answer for the function and the tool's own enabled field must all agree. This
      // runs for each of the six tools, also those the case does not list.
      EXPECT_EQ(greyed, functions.get_function_status(id, 0) <= 0) << picture_pixels << " coloured pixels";
      EXPECT_EQ(greyed, tool->enabled == 0);
      if (!greyed) {
        EXPECT_GT(picture_pixels, 20);
      }
    }
    for (const auto& [id, greyed] : c.greyed) {
      // Checked before the index operator, which would quietly add a missing id as not greyed.
      ASSERT_TRUE(shown.count(id)) << id;
      EXPECT_EQ(shown[id], greyed) << id;
    }
  }
}

}  // namespace
