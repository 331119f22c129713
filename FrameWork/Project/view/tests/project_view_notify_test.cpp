// The project's notices: information items named after an event shown one
// dialog each, in their order, driven offscreen.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/view/project_view.h"
#include "FrameWork/Project/view/tests/project_view_fixture.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

namespace project_view_notify_test {

using test_boxes::box_texts;

// What one shown notice held.
struct shown_notice_s {
  std::string caption, title, message;
  // Both stay false for a notice without the control, so a missing title can be told from an empty
  // one.
  bool has_title = false, has_page = false;
};

// The page view the HTML notice is shown in, standing in for the page
// library's (not linked here): it keeps the text it is given.
LRESULT notify_page_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // The default handling stores the window's text, which is how a step can read the HTML back with
  // GetDlgItemTextA.
  return win::DefWindowProcA(window, message, wparam, lparam);
}

class ProjectViewNotify : public project_view_jig::project_view_fixture {
 protected:
  // Window classes belong to the process, so one registration serves the whole suite. It has to
  // come before the first HTML notice, whose control 204 is created from this class.
  static void SetUpTestSuite() {
    win::WNDCLASSEXA page{};
    page.cbSize = sizeof page;
    page.lpfnWndProc = notify_page_procedure;
    page.lpszClassName = "page_view";
    win::RegisterClassExA(&page);
  }
  // Filled by the steps in the order the dialogs appear, so an index here is the position of the
  // notice.
  std::vector<shown_notice_s> shown;

  // The pool has to be set up before the first item is added. The order of the list is the order
  // in which the view meets the items.
  void items(std::initializer_list<std::pair<const char*, const char*>> list) {
    ASSERT_GE(project->other_properties.item_initialize_pool(16), 0);
    for (const auto& [name, data] : list) ASSERT_GE(project->other_properties.item_add_entry(name, data), 0);
  }
  // A step that reads the notice and closes it with `button`.
  modal_steps::step_s read_and_close(const char* caption, int button) {
    // The step runs after this function has returned, so `button` is captured by value; `this` is
    // the fixture and outlives the dialog.
    return {caption, [this, button](HWND dialog) {
              shown_notice_s notice;
              char text[512] = "";
              win::GetWindowTextA(dialog, text, sizeof text);
              notice.caption = text;
              notice.has_title = win::GetDlgItem(dialog, 202) != nullptr;
              if (notice.has_title) {
                win::GetDlgItemTextA(dialog, 202, text, sizeof text);
                notice.title = text;
              }
              HWND body = win::GetDlgItem(dialog, 204);
              char kind[64] = "";
              // Without a body control `kind` stays empty and the notice counts as plain text.
              // Otherwise the class name tells the HTML page from a static text under the same id
              // 204.
              if (body != nullptr) win::GetClassNameA(body, kind, sizeof kind);
              notice.has_page = std::string(kind) == "page_view";
              if (body != nullptr) {
                win::GetDlgItemTextA(dialog, 204, text, sizeof text);
                notice.message = text;
              }
              // Recorded before the closing command is posted, so the notice is complete by the
              // time the dialog ends.
              shown.push_back(notice);
              win::PostMessageA(dialog, win::WM_COMMAND, button, 0);
            }};
  }
};

// Six items give three dialogs. "Welcome,Read the brief first,ignored" splits at its commas into
// title and message, and the third part is dropped; ",No title here" has an empty title and so no
// title control. Empty data shows nothing. A name matches when the event is followed by "-" and a
// number or by nothing, so "OpenLater" is passed over. Data that is HTML goes to the page view.
TEST_F(ProjectViewNotify, MatchingItemsShowInTheirOrder) {
  items({{"NotifyUserProjectOpen-1", "Welcome,Read the brief first,ignored"},
         {"NotifyUserProjectOpen-2", ",No title here"},
         {"NotifyUserProjectOpen-3", ""},
         {"NotifyUserProjectOpenLater", "not this one"},
         {"NotifyUserProjectPrint", "Printing,not on open"},
         {"NotifyUserProjectOpen", "<p>Page</p>"}});
  const int result = modal_steps::run({read_and_close("Open Project Message", win::IDOK),
                                       read_and_close("Open Project Message", win::IDOK),
                                       read_and_close("Open Project Message", win::IDOK)},
                                      [&] { return static_cast<int>(win::SendMessageA(tab, 2582, 0, 0)); });
  EXPECT_EQ(result, 0);
  // An ASSERT, since the lines below index all three notices.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_TRUE(shown[0].has_title);
  EXPECT_EQ(shown[0].title, "Welcome");
  EXPECT_EQ(shown[0].message, "Read the brief first");
  EXPECT_FALSE(shown[1].has_title);
  EXPECT_EQ(shown[1].message, "No title here");
  EXPECT_TRUE(shown[2].has_page);
  EXPECT_EQ(shown[2].message, "<p>Page</p>");
  for (const shown_notice_s& notice : shown) EXPECT_EQ(notice.caption, "Open Project Message");
}

// Cancelling answers ERROR_CANCEL to the caller and ends the walk over the items: the second one
// matches the event as well, but is not shown.
TEST_F(ProjectViewNotify, CancelStopsTheEvent) {
  items({{"NotifyUserProjectPublish-1", "First,stop here"}, {"NotifyUserProjectPublish-2", "Second,never shown"}});
  const int result = modal_steps::run({read_and_close("Publish Project Message", win::IDCANCEL)},
                                      [&] { return view->notify_user(1, nullptr); });
  EXPECT_EQ(result, ERROR_CANCEL);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "First");
}

// Kind 0 is asked before any item pool exists. Kinds 3 and 4 then meet only an empty item and one
// that belongs to another event.
TEST_F(ProjectViewNotify, NothingToShow) {
  // No items, only empty or other events' items, or a kind without an event.
  EXPECT_EQ(view->notify_user(0, nullptr), 0);
  items({{"NotifyUserProjectProof-1", ""}, {"NotifyUserProjectFile", "For filing"}});
  EXPECT_EQ(view->notify_user(4, nullptr), 0);
  EXPECT_EQ(view->notify_user(3, nullptr), 0);
  box_texts().clear();
  // An unknown kind also answers 0, so the caller's operation goes on, but it reports an internal
  // error that names the function.
  EXPECT_EQ(view->notify_user(6, nullptr), 0);
  ASSERT_EQ(box_texts().size(), 1u);
  EXPECT_NE(box_texts().front().find("project_view::notify_user"), std::string::npos);
}

}  // namespace project_view_notify_test
