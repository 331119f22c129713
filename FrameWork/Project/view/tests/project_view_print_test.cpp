// Printing from the project view: the print options confirmed offscreen,
// then the list of files the job would print, an empty list and a list
// long enough to be warned about.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Print/print/print.h"
#include "FrameWork/Print/print/print_records.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/view/project_view.h"
#include "FrameWork/Project/view/tests/project_view_fixture.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"
// Last: its process helpers bring in the C library's log().
#include "FrameWork/Print/print/tests/private_cups.h"

namespace project_view_print_test {

using test_boxes::box_texts;

constexpr const char* LARGE_LIST_TEXT =
    "Printing more than about 400 files can result in exceeding the maximum allowable memory for the module. "
    "Continue?";

// The user's answer to the warning about a long list; other boxes are
// confirmed.
int large_list_answer = mb::IDCANCEL;
int answer_print_boxes(mb::mb_control_s* box) {
  box_texts().push_back(box->text);
  box->remember = 0;
  return std::string(box->text).find(LARGE_LIST_TEXT) != std::string::npos ? large_list_answer : mb::IDOK;
}

class ProjectViewPrint : public project_view_jig::project_view_fixture {
 protected:
  // The file list looks for open files through an edit manager.
  edit_manager manager;
  void* saved_manager = nullptr;
  std::unique_ptr<print> printer;
  print_options_s saved_po{};
  void* saved_print = nullptr;
  void SetUp() override {
    // The options sheet takes OK only with a printer to print on.
    PRIVATE_CUPS_OR_SKIP();
    ASSERT_EQ(manager.init(), 0);
    saved_manager = support::app()->edit_manager;
    support::app()->edit_manager = &manager;
    project_view_fixture::SetUp();
    mb::set_dialog_runner(answer_print_boxes);
    saved_po = print::po;
    print::po.dev_mode = nullptr;
    printer = std::make_unique<print>();
    saved_print = support::app()->print;
    support::app()->print = printer.get();
  }
  void TearDown() override {
    if (!printer) return;
    support::app()->print = saved_print;
    printer.reset();
    print::po = saved_po;
    project_view_fixture::TearDown();
    support::app()->edit_manager = saved_manager;
  }
  void entries(int count) {
    for (int at = 0; at < count; ++at) {
      char name[32];
      std::snprintf(name, sizeof name, "file%03d.htm", at);
      add(name);
    }
    refresh();
  }
  // Print with the options confirmed as they are offered.
  int print_confirmed() {
    return modal_steps::run({{"Print", [](HWND sheet) { win::PostMessageA(sheet, win::WM_COMMAND, win::IDOK, 0); }}},
                            [&] { return view->file_print(); }, {}, 20000);
  }
  static bool shown(const char* wanted) {
    for (const std::string& text : box_texts())
      if (text.find(wanted) != std::string::npos) return true;
    return false;
  }
  static bool asked_large() { return shown(LARGE_LIST_TEXT); }
};

TEST_F(ProjectViewPrint, WithoutAPrintObjectItIsAnInternalError) {
  support::app()->print = nullptr;
  entries(1);
  EXPECT_EQ(view->file_print(), ERROR_CONDITION);
}

TEST_F(ProjectViewPrint, AnEmptyProjectHasNothingToPrint) {
  box_texts().clear();
  EXPECT_EQ(print_confirmed(), ERROR_CANCEL);
  EXPECT_TRUE(shown("No files within project available or selected to print."));
  EXPECT_FALSE(asked_large());
}

TEST_F(ProjectViewPrint, MoreThan400FilesAskFirst) {
  entries(401);
  const struct {
    int answer;
    int result;
  } cases[] = {{mb::IDCANCEL, ERROR_CANCEL}, {mb::IDOK, 0}};
  for (const auto& c : cases) {
    box_texts().clear();
    large_list_answer = c.answer;
    EXPECT_EQ(print_confirmed(), c.result) << c.answer;
    EXPECT_TRUE(asked_large()) << c.answer;
  }
}

TEST_F(ProjectViewPrint, FourHundredFilesGoStraightToTheJob) {
  entries(400);
  box_texts().clear();
  // No module of this program prints these files, so the job ends with
  // nothing printed; the warning was not asked.
  EXPECT_EQ(print_confirmed(), 0);
  EXPECT_FALSE(asked_large());
}

}  // namespace project_view_print_test
