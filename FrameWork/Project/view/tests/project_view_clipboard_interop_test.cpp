// The project view's copied rows read by another program on a real
// display: xclip gets the text, and the CSV form among the targets when the
// rows hold every column. Runs under xvfb-run (CTest test
// qvxproject.view_clipboard_xclip); skipped without a display or xclip.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Project/view/project_view.h"
#include "FrameWork/Project/view/tests/project_view_fixture.h"
#include "Platform/file_handle.h"
#include "Platform/process.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/tests/xclip_run.h"

namespace project_view_clipboard_interop_test {

bool interop_display_and_xclip() {
  const char* display = std::getenv("DISPLAY");
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  return display && *display && !(platform && std::string(platform) == "offscreen") &&
         std::system("command -v xclip > /dev/null 2>&1") == 0;
}

// Runs xclip while this process answers its requests; its output.
std::string interop_xclip(const std::vector<std::string>& arguments) {
  const char* folder = std::getenv("TMPDIR");
  return xclip_run::output(arguments, std::string(folder && *folder ? folder : "/tmp") + "/project_view_xclip_out");
}

std::string interop_read(const std::vector<std::string>& arguments, const std::string& expected) {
  std::string out;
  for (int tries = 0; tries < 5 && out.find(expected) == std::string::npos; ++tries) out = interop_xclip(arguments);
  return out;
}

class ProjectViewClipboardInterop : public project_view_jig::project_view_fixture {
 protected:
  void SetUp() override {
    if (!interop_display_and_xclip()) GTEST_SKIP() << "needs a display and xclip";
    set_up = true;
    project_view_fixture::SetUp();
  }
  // A skipped test made no frame to take down.
  void TearDown() override {
    if (set_up) project_view_fixture::TearDown();
  }
  bool set_up = false;
};

TEST_F(ProjectViewClipboardInterop, CopiedRowsAreReadByXclip) {
  add("a.htm");
  add("b.htm");
  refresh();
  select({0, 1});
  ASSERT_EQ(view->edit_clipboard_copy(0), 0);
  EXPECT_EQ(interop_read({"-o"}, "a.htm"), "a.htm\r\nb.htm\r\n");
  // Every column: the headings first, and CSV beside the text.
  ASSERT_EQ(view->project_view_all_columns(), 0);
  select({0, 1});
  ASSERT_EQ(view->edit_clipboard_copy(0), 0);
  const std::string text = interop_read({"-o"}, "a.htm");
  EXPECT_EQ(text.rfind("Name\t", 0), 0u) << text;
  EXPECT_NE(text.find("a.htm\t"), std::string::npos) << text;
  // The CSV form goes to other programs as text/csv.
  const std::string targets = interop_read({"-o", "-t", "TARGETS"}, "text/csv");
  EXPECT_NE(targets.find("text/csv"), std::string::npos) << targets;
  EXPECT_NE(interop_read({"-o", "-t", "text/csv"}, "a.htm").find("a.htm"), std::string::npos);
}

}  // namespace project_view_clipboard_interop_test
