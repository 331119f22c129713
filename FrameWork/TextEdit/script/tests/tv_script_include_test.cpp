// The file an include line names, and the command that opens it only in
// the IDE.
#include "FrameWork/TextEdit/script/tv_script_include.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "FrameWork/TextEdit/script/tv_script_run.h"
#include "FrameWork/TextEdit/view/tests/text_view_test_support.h"
#include "Platform/user_interface.h"
#include "Platform/win/window.h"

namespace {

// Each row runs one source line through tv_include_target and checks the code along with either
// the path or the message. Angle-bracket names resolve under Scripts/Includes/ of the given root,
// quoted ones beside the script, so "lib/x.cx" in /work/s/main.cx gives /work/s/lib/x.cx.
TEST(ScriptInclude, TheLineNamesItsFile) {
  struct row {
    const char* line;
    const char* script;
    int code;
    // Holds the expected path when code is 0, and the expected message text for any other code.
    const char* path_or_message;
  };
  const row rows[] = {
      {"#include <x.cx>", "/work/s/main.cx", 0, "/opt/cadrel/Scripts/Includes/x.cx"},
      {"  #include < sub/y.cx >  // tools", "", 0, "/opt/cadrel/Scripts/Includes/sub/y.cx"},
      {"#include \"x.cx\"", "/work/s/main.cx", 0, "/work/s/x.cx"},
      {"#include \"lib/x.cx\"", "/work/s/main.cx", 0, "/work/s/lib/x.cx"},
      {"#include \"/abs/x.cx\"", "/work/s/main.cx", 0, "/abs/x.cx"},  // a full path as it is
      {"#include \"x.cx\"", "", 0, "x.cx"},                             // an unnamed script
      {"#include \"x.cx\"", "main.cx", ERROR_FILE, "Script does not have a valid source path."},
      {"#include x.cx", "/work/s/main.cx", TV_NO_INCLUDE, "No #include statement found."},
      {"#include \"\"", "/work/s/main.cx", TV_NO_INCLUDE, "No #include statement found."},
      {"int a = 1;", "/work/s/main.cx", TV_SCRIPT_NOT_RUNNING, "No #include statement found."},
      {"#include \"x.cx", "/work/s/main.cx", ERROR_SYNTAX, "Statement syntax error."},
      {"#include <x.cx", "/work/s/main.cx", ERROR_SYNTAX, "Statement syntax error."},
      // The includes folder is not left by an angle-bracket name.
      {"#include <../../etc/passwd>", "/work/s/main.cx", ERROR_SYNTAX, "Statement syntax error."},
      {"#include <a/../../b.cx>", "/work/s/main.cx", ERROR_SYNTAX, "Statement syntax error."},
      {"#include </etc/passwd>", "/work/s/main.cx", ERROR_SYNTAX, "Statement syntax error."},
      {"#include <C:\\x.cx>", "/work/s/main.cx", ERROR_SYNTAX, "Statement syntax error."},
  };
  for (const row& r : rows) {
    // Fresh strings for each row, so a result left by the row before cannot satisfy this one.
    std::string path, message;
    const int code = tv_include_target(r.line, r.script, "/opt/cadrel/", &path, &message);
    EXPECT_EQ(code, r.code) << r.line;
    EXPECT_EQ(code == 0 ? path : message, r.path_or_message) << r.line;
  }
  // A name too long for the line's limit has no closing quote; one that
  // fits but not with the folder is too long a path.
  std::string path, message;
  EXPECT_EQ(tv_include_target("#include \"" + std::string(5000, 'n') + "\"", "/work/s/main.cx", "/opt/cadrel/", &path,
                              &message),
            ERROR_SYNTAX);
  // The 4090-character name is accepted by itself, but the folder "/work/s/" adds 8 and the joined
  // 4098 characters are refused.
  EXPECT_EQ(tv_include_target("#include \"" + std::string(4090, 'n') + "\"", "/work/s/main.cx", "/opt/cadrel/", &path,
                              &message),
            ERROR_OVERFLOW);
  EXPECT_EQ(message, "Invalid Path Size.");
}

// A function-local list lets record_open, a plain function with no captured state, share its
// results with the test. It outlives a single test, so it has to be cleared before use.
std::vector<std::string>& opened() {
  static std::vector<std::string> names;
  return names;
}
int record_open(void* argument) {
  // The cast from void* is unchecked, so the order and types of these fields must match the record
  // that the open_file callback is handed.
  struct request_s {
    const char* name;
    int32_t file_type;
    uint32_t flags;
  };
  const auto* request = static_cast<const request_s*>(argument);
  // The name is copied into one string with the file type, giving entries such as "x.cx 26640".
  opened().push_back(std::string(request->name) + " " + std::to_string(request->file_type));
  return 0;
}

TEST(ScriptInclude, TheCommandOpensTheFileOnlyInTheIde) {
  quiet_offscreen_defaults();
  HWND window = nullptr;
  text_view* view = nullptr;
  make_text_view(300, 200, &window, &view);
  // A fatal failure inside the helper only returns from the helper, so it is checked here before
  // the view is used.
  if (HasFatalFailure()) return;
  dll_control_s* app = support::app();
  const uint64_t kept_flags = app->flags;
  const app_callback kept_open = app->open_file;
  app->open_file = record_open;
  opened().clear();
  ASSERT_EQ(insert_text_lines(*view->document, "int a;\n#include \"x.cx\"\nint b;"), 0);
  view->document->file_type = 26640;
  // Lines count from 0, so this is the #include line.
  view->caret_line = 1;

  app->flags = kept_flags & ~TV_IDE_HOST_FLAG;  // another host: nothing happens
  EXPECT_EQ(tv_script_open_include(view), 0);
  EXPECT_TRUE(opened().empty());

  app->flags = kept_flags | TV_IDE_HOST_FLAG;
  EXPECT_EQ(tv_script_open_include(view), 0);
  ASSERT_EQ(opened().size(), 1u);
  EXPECT_EQ(opened()[0], "x.cx 26640");  // an unnamed script: the name as it is

  // The caret is now on "int a;", which has no include: the code is returned and the message also
  // goes to a box.
  view->caret_line = 0;
  EXPECT_EQ(tv_script_open_include(view), TV_SCRIPT_NOT_RUNNING);
  EXPECT_NE(platform::ui_last_box_text().find("No #include statement found."), std::string::npos);
  view->caret_line = 1;
  // With select_mode set the command is refused even though the caret is back on the include line.
  view->select_mode = 1;
  EXPECT_EQ(tv_script_open_include(view), TV_SCRIPT_NOT_RUNNING);
  view->select_mode = 0;
  // For this file type the command returns 0 but opens nothing, so the count stays at the one
  // earlier open.
  view->document->file_type = 6145;
  EXPECT_EQ(tv_script_open_include(view), 0);
  EXPECT_EQ(opened().size(), 1u);

  app->flags = kept_flags;
  app->open_file = kept_open;
  win::DestroyWindow(window);
}

}  // namespace
