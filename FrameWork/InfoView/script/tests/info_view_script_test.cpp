// The "Info View" script functions run by scripts against tabs of a real pane
// (offscreen): closing log and table tabs by their view, unknown handles, no
// pane, a second parameter refused, and the log object of a tab.
#include <cstdio>
#include <string>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/InfoView/pane/tests/pane_jig.h"
#include "FrameWork/Support/script/tests/script_host.h"

using namespace win;

namespace {

// Runs real script source against a real pane and compares what it prints. A window made in C++
// reaches the script as a number written into its text, and the wrapper supplies main with the
// variables r, e and h that the bodies use. Tab count and window state are then checked from the
// C++ side, so a script's report is not taken on its word.
class InfoViewScripts : public pane_jig::PaneTest {
 protected:
  // A window at 0x1F40 becomes MakeHandle(0x1F40); 16 hex digits need 31 bytes with the ending
  // zero, so the buffer is ample.
  static std::string handle(HWND window) {
    char text[48];
    std::snprintf(text, sizeof text, "MakeHandle(0x%llX)",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)));
    return text;
  }
  static std::string run(const std::string& body) {
    return script_testing::run_script("void main() {\n  int r, e;\n  handle h;\n" + body + "}\n");
  }
};

TEST_F(InfoViewScripts, CloseTabByViewWindow) {
  // No pane yet: no tab rack.
  EXPECT_EQ(run("  r = InfoViewCloseTab(MakeHandle(0x1234));\n  printf(\"%08X %08X\\n\", r, GetLastError());\n"),
            "8A000000 8A000000\n");
  HWND log_view = nullptr, table_view = nullptr;
  ASSERT_EQ(info_view::tab_new(0, "Log", nullptr, &log_view, 0), 0);
  // The last argument 1 makes this the kept tab, where the log tab above passes 0.
  ASSERT_EQ(info_view::tab_new(1, "Table", nullptr, &table_view, 1), 0);
  struct {
    std::string argument;
    const char* printed;
  } cases[] = {
      {"MakeHandle(0x1234)", "81000000 81000000\n"},  // names no tab
      {handle(table_view), "20000000 20000000\n"},    // a kept table tab closes too
      {handle(log_view), "20000000 20000000\n"},
  };
  // The order matters: the unknown handle is tried while both tabs are open, and the last case
  // empties the rack. Each result is printed twice, as return value and as last error, and the two
  // must agree.
  for (const auto& c : cases)
    EXPECT_EQ(run("  r = InfoViewCloseTab(" + c.argument + ");\n  printf(\"%08X %08X\\n\", r, GetLastError());\n"),
              c.printed)
        << c.argument;
  EXPECT_EQ(tab_count(), 0);
  EXPECT_FALSE(IsWindow(table_view));
}

TEST_F(InfoViewScripts, TwoParametersAreRefusedAndCloseNothing) {
  HWND view = nullptr;
  ASSERT_EQ(info_view::tab_new(0, "Log", nullptr, &view, 0), 0);
  // The printf after the call is the probe: its missing text shows that the script stopped at the
  // call instead of receiving an error code.
  const std::string printed = run("  r = InfoViewCloseTab(" + handle(view) + ", 1);\n  printf(\"ran\\n\");\n");
  EXPECT_EQ(printed.find("ran"), std::string::npos);
  // A living view shows that the parameter check came before the close.
  EXPECT_TRUE(IsWindow(view));
  EXPECT_EQ(tab_count(), 1);
}

TEST_F(InfoViewScripts, TheLogObjectOfALogTab) {
  info_view_log model;
  model.no_summary_box = 1;
  std::snprintf(model.base_path, info_view_log::BASE_PATH_SIZE, "%s", "/work/base/");
  iv_index_entry_s entry{};
  entry.type = IV_TYPE_ERROR;
  entry.start_line = entry.end_line = 4;
  entry.target = "/work/base/doc.txt";
  // One message is added with an index entry and one with only a type; both must come out as plain
  // text, in the order added.
  model.add_string(&entry, "first message");
  model.add_printf(IV_TYPE_WARNING, "second message");
  HWND log_view = nullptr, table_view = nullptr;
  ASSERT_EQ(model.display_tab("Checks", &log_view), 0);
  ASSERT_EQ(info_view::tab_new(1, "Table", nullptr, &table_view, 0), 0);
  // The last error is saved in e at once, so that the IsValidHandle call cannot disturb it.
  EXPECT_EQ(run("  h = InfoViewGetLogObject(" + handle(table_view) +
                ");\n  e = GetLastError();\n  printf(\"%d %08X\\n\", IsValidHandle(h), e);\n"),
            "0 80000006\n");
  EXPECT_EQ(run("  h = InfoViewGetLogObject(" + handle(log_view) +
                ");\n  printf(\"%d [%s] [%s]\\n\", LogGetMessageCount(h), LogGetMessage(h, 0), LogGetMessage(h, 1));\n"),
            "2 [first message] [second message]\n");
  // The extra parameter is refused here too, although the handle names a valid log tab.
  EXPECT_EQ(run("  h = InfoViewGetLogObject(" + handle(log_view) + ", 2);\n  printf(\"ran\\n\");\n").find("ran"),
            std::string::npos);
}

}  // namespace
