// The "Export HTML Options" dialog offscreen, driven by posted steps under
// a watchdog: what it shows, the presets of the target applications, the
// enabling of the file and VTQ controls, the checks of OK (file name, its
// extension, an existing file, the DTD), and the choice kept for the next
// export object of the process.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/posted_steps.h"
#include "tests/support/scratch_folder.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "FrameWork/Translate/exchange/export_html.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace export_html_dialog_testing {

using namespace win;

constexpr char CAPTION[] = "Export HTML Options";
constexpr int DESTINATION = 201, FILE_NAME = 202, BROWSE = 203, DTD = 204, COMMENTS = 207, CSS = 208,
              OPTIMIZE = 210, REVISIONS = 211, PAGE_BREAKS = 212, STRIPING = 213, COLLAPSE = 214, REMOVE_IDS = 215,
              IDS_TO_NAMES = 216;

HWND options_window() { return FindWindowA(nullptr, CAPTION); }

std::function<void()> choose(int id, int item) {
  return [id, item] {
    HWND d = options_window();
    SendDlgItemMessageA(d, id, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    SendMessageA(d, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(d, id)));
  };
}
std::function<void()> click(int id) {
  return [id] { SendMessageA(GetDlgItem(options_window(), id), BM_CLICK, 0, 0); };
}
std::function<void()> type(int id, std::string text) {
  return [id, text] { SetDlgItemTextA(options_window(), id, text.c_str()); };
}
std::function<void()> press(int id) {
  return [id] { PostMessageA(options_window(), WM_COMMAND, static_cast<WPARAM>(id), 0); };
}

// What the dialog shows, one line: the lists' lines, then each check box
// as 0/1 with "-" when disabled.
std::function<void()> look(std::string* into) {
  return [into] {
    HWND d = options_window();
    char text[256];
    std::string line;
    for (int id : {DESTINATION, OPTIMIZE, DTD, REVISIONS, PAGE_BREAKS}) {
      std::snprintf(text, sizeof text, "%d:%d ", id, static_cast<int>(SendDlgItemMessageA(d, id, CB_GETCURSEL, 0, 0)));
      line += text;
    }
    for (int id : {STRIPING, COLLAPSE, REMOVE_IDS, IDS_TO_NAMES, COMMENTS, CSS, FILE_NAME, BROWSE}) {
      const int checked = static_cast<int>(SendDlgItemMessageA(d, id, BM_GETCHECK, 0, 0));
      std::snprintf(text, sizeof text, "%d:%d%s ", id, checked, IsWindowEnabled(GetDlgItem(d, id)) ? "" : "-");
      line += text;
    }
    line.pop_back();
    *into = line;
  };
}

struct export_html_dialog : ::testing::Test {
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    kept = export_html::process_defaults();
    export_html_s defaults;
    export_html().default_options(&defaults);
    export_html::set_process_defaults(defaults);
    test_boxes::box_texts().clear();
    test_boxes::box_answers().clear();
    mb::set_dialog_runner(test_boxes::answer_box<mb::IDYES>);
    folder = test_support::scratch_folder("export_html_dialog_");
  }
  void TearDown() override {
    export_html::set_process_defaults(kept);
    std::filesystem::remove_all(folder);
  }
  int run(export_html* exporter, export_html_s* options, std::vector<std::function<void()>> steps) {
    bool fired = false;
    const int result = posted_steps::run(CAPTION, {CAPTION}, std::move(steps),
                                         [exporter, options] { return exporter->query_options(options); }, &fired);
    EXPECT_FALSE(fired) << "the watchdog ended the dialog";
    return result;
  }
  export_html_s kept{};
  std::filesystem::path folder;
};

// The defaults as shown; a confirmed change reaches the next object.
TEST_F(export_html_dialog, ConfirmedChoicesBecomeTheNextObjectsDefaults) {
  export_html exporter;
  std::string shown, after;
  ASSERT_EQ(run(&exporter, nullptr, {look(&shown), choose(DTD, 2), click(REMOVE_IDS), look(&after), press(IDOK)}), 0);
  // Clipboard, word processor, HTML 5, HTML revisions, optimised breaks;
  // the file controls disabled on the clipboard; CSS always disabled.
  EXPECT_EQ(shown, "201:1 210:2 204:3 211:2 212:2 213:1 214:1 215:0 216:1 207:1 208:0- 202:0- 203:0-");
  // Removing IDs disables the VTQ directives.
  EXPECT_EQ(after, "201:1 210:2 204:2 211:2 212:2 213:1 214:1 215:1 216:1- 207:1 208:0- 202:0- 203:0-");
  EXPECT_EQ(exporter.options.dtd_version, 4);
  EXPECT_EQ(exporter.options.remove_ids, 1);
  export_html next;
  EXPECT_EQ(next.options.dtd_version, 4);
  EXPECT_EQ(next.options.remove_ids, 1);
}

TEST_F(export_html_dialog, CancelChangesNothing) {
  export_html exporter;
  export_html_s before = exporter.options;
  EXPECT_NE(run(&exporter, nullptr, {choose(DTD, 0), click(STRIPING), press(IDCANCEL)}), 0);
  EXPECT_EQ(std::memcmp(&before, &exporter.options, sizeof before), 0);
  EXPECT_EQ(export_html().options.dtd_version, 48);
}

// The target application presets the options; "No Optimization" keeps them.
TEST_F(export_html_dialog, TargetApplicationsPresetTheOptions) {
  export_html exporter;
  export_html_s o = exporter.options;
  std::string xbrl, word, none;
  ASSERT_EQ(run(&exporter, &o,
                {choose(OPTIMIZE, 1), look(&xbrl), choose(OPTIMIZE, 2), look(&word), choose(OPTIMIZE, 0), look(&none),
                 press(IDOK)}),
            0);
  EXPECT_EQ(xbrl, "201:1 210:1 204:7 211:0 212:2 213:0 214:0 215:1 216:0- 207:1 208:0- 202:0- 203:0-");
  EXPECT_EQ(word, "201:1 210:2 204:2 211:2 212:1 213:1 214:1 215:0 216:1 207:1 208:0- 202:0- 203:0-");
  EXPECT_EQ(none, "201:1 210:0 204:2 211:2 212:1 213:1 214:1 215:0 216:1 207:1 208:0- 202:0- 203:0-");
  EXPECT_EQ(o.optimize_mode, 0);
  EXPECT_EQ(o.dtd_version, 4);
  EXPECT_EQ(o.page_break_mode, 1);
}

// To a file: a name is required, an odd extension is asked about (No stays),
// an existing file must be confirmed (No stays); then the name is kept.
TEST_F(export_html_dialog, FileDestinationIsChecked) {
  const std::string text_name = (folder / "out.txt").string();
  const std::string existing = (folder / "old.htm").string();
  std::ofstream(existing) << "x";
  export_html exporter;
  export_html_s o = exporter.options;
  std::string file_mode;
  test_boxes::box_answers() = {mb::IDOK, mb::IDNO, mb::IDYES};
  ASSERT_EQ(run(&exporter, &o,
                {choose(DESTINATION, 0), look(&file_mode), press(IDOK),  // no name: refused
                 type(FILE_NAME, text_name), press(IDOK),               // .txt, No: stays
                 press(IDOK),                                           // .txt, Yes: closes
                }),
            0);
  EXPECT_EQ(file_mode, "201:0 210:2 204:3 211:2 212:2 213:1 214:1 215:0 216:1 207:1 208:0- 202:0 203:0");
  ASSERT_EQ(test_boxes::box_texts().size(), 3u);
  EXPECT_NE(test_boxes::box_texts()[1].find("non-standard extension, should be '.htm' or 'html'"), std::string::npos)
      << test_boxes::box_texts()[1];
  EXPECT_EQ(test_boxes::box_texts()[2], test_boxes::box_texts()[1]);
  EXPECT_EQ(o.destination_mode, 0);
  EXPECT_EQ(std::string(o.destination), text_name);

  // An existing file: No keeps the dialog open, Yes closes it.
  test_boxes::box_texts().clear();
  export_html_s again = exporter.options;
  again.destination_mode = 0;
  test_boxes::box_answers() = {mb::IDNO, mb::IDYES};
  ASSERT_EQ(run(&exporter, &again, {type(FILE_NAME, existing), press(IDOK), press(IDOK)}), 0);
  EXPECT_EQ(test_boxes::box_texts().size(), 2u);
  EXPECT_EQ(std::string(again.destination), existing);
}

// With no DTD chosen, OK shows 8001 and the dialog stays.
TEST_F(export_html_dialog, ADtdIsRequired) {
  export_html exporter;
  export_html_s o = exporter.options;
  ASSERT_EQ(run(&exporter, &o, {choose(DTD, -1), press(IDOK), choose(DTD, 5), press(IDOK)}), 0);
  ASSERT_EQ(test_boxes::box_texts().size(), 1u);
  EXPECT_NE(test_boxes::box_texts()[0].find("Select a DTD for export."), std::string::npos);
  EXPECT_EQ(o.dtd_version, 128);
}

}  // namespace export_html_dialog_testing
