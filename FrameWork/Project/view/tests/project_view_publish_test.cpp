// The view's publishing commands over a project without HTML files: Update
// Fields says so and answers 0; the sitemap's dialog can be cancelled, and
// its OK lists the project's files of every type.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Project/view/project_view.h"
#include "FrameWork/Project/view/tests/project_view_fixture.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

namespace {

using test_boxes::box_texts;

// The file lists of publishing need the desktop's edit manager.
class ProjectViewPublish : public project_view_jig::project_view_fixture {
 protected:
  void SetUp() override {
    project_view_fixture::SetUp();
    ASSERT_EQ(manager.init(), 0);
    saved_manager = support::app()->edit_manager;
    support::app()->edit_manager = &manager;
  }
  void TearDown() override {
    support::app()->edit_manager = saved_manager;
    project_view_fixture::TearDown();
  }
  edit_manager manager;
  void* saved_manager = nullptr;
};

TEST_F(ProjectViewPublish, CommandsOverAProjectWithoutHtml) {
  add("notes.txt", 6145);
  box_texts().clear();
  EXPECT_EQ(view->document_field_update(), 0);
  ASSERT_FALSE(box_texts().empty());
  EXPECT_EQ(box_texts().back(), "There are no matching files for publishing.");
  struct case_s {
    int button;
    int answer;
  };
  const case_s cases[] = {{win::IDCANCEL, ERROR_CANCEL}, {win::IDOK, 0}};
  for (const case_s& c : cases) {
    box_texts().clear();
    const int button = c.button;
    const int rc = modal_steps::run("Create Site Map",
                                    {[button](HWND w) { win::PostMessageA(w, win::WM_COMMAND, button, 0); }},
                                    [&] { return view->project_publish_sitemap(); });
    EXPECT_EQ(rc, c.answer) << c.button;
    EXPECT_TRUE(box_texts().empty()) << c.button;
  }
}

}  // namespace
