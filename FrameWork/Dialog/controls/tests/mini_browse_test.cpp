// The mini browse page offscreen: a page of its kind is loaded under a
// base, then driven through its own commands (typed patterns and the
// button, folders chosen, "(default)"), and a web base that cannot be
// browsed.
#include "FrameWork/Dialog/controls/mini_browse.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/file_dialog.h"
#include "FrameWork/Dialog/controls/tests/browse_box_recorder.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Dialog/grid/dialog_templates.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
namespace fs = std::filesystem;

namespace {

enum : int { COMBO = 301, FOLDER = 302, BUTTON = 303, FILTER = 304 };

// A page of the mini browse kind that runs its checks once loaded.
class probe_page : public mini_browse_dp {
 public:
  std::function<void(probe_page*)> after_load;
  int previews = 0;
  probe_page() {
    std::snprintf(template_name, sizeof template_name, "%s", "MiniBrowse01Dlg");
    module = dialog_templates::module();
    folder_text_id = FOLDER;
    file_combo_id = COMBO;
    button_id = BUTTON;
    filter_text_id = FILTER;
  }
  int load() override {
    const int result = mini_browse_dp::load();
    if (after_load) after_load(this);
    PostMessageA(hw_page, WM_COMMAND, IDCANCEL, 0);
    return result;
  }
  int preview(int) override { return ++previews; }
  // What the user sees.
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    const LRESULT count = SendDlgItemMessageA(hw_page, COMBO, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      char text[512] = {};
      SendDlgItemMessageA(hw_page, COMBO, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      out.push_back(text);
    }
    return out;
  }
  std::string text_of(int id) {
    char text[4096] = {};
    GetDlgItemTextA(hw_page, id, text, sizeof text);
    return text;
  }
  // Typing into the combo box, then the button.
  void type_and_press(const char* text) {
    SetDlgItemTextA(hw_page, COMBO, text);
    SendMessageA(hw_page, WM_COMMAND, MAKEWPARAM(COMBO, CBN_EDITCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(hw_page, COMBO)));
    SendMessageA(hw_page, WM_COMMAND, BUTTON, reinterpret_cast<LPARAM>(GetDlgItem(hw_page, BUTTON)));
  }
  void choose(const char* row) {
    const LRESULT at = SendDlgItemMessageA(hw_page, COMBO, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(row));
    SendDlgItemMessageA(hw_page, COMBO, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    SendMessageA(hw_page, WM_COMMAND, MAKEWPARAM(COMBO, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(hw_page, COMBO)));
  }
};

class MiniBrowse : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    dialog_module::register_window_classes();
    char pattern[] = "/tmp/mini_browse_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    fs::create_directories(root + "/sub/deeper");
    for (const char* name : {"sub/pic.png", "sub/a.txt", "sub/b.htm", "top.png"}) std::ofstream(root + "/" + name) << "x";
    document = root + "/doc.htm";
  }
  void TearDown() override {
    platform::ui_set_quiet(false);
    fs::remove_all(root);
  }
  void show(probe_page* page) {
    ::dialog d;
    d.mode = ::dialog::MODAL;
    d.pages[0] = page;
    EXPECT_EQ(d.open(), ERROR_CANCEL);
  }
  std::string root, document;
};

TEST_F(MiniBrowse, TheFolderBelowTheBaseWithItsEntries) {
  auto* page = new probe_page;
  page->base_path = document.c_str();
  page->file_path = "sub/pic.png";
  std::vector<std::string> rows, up;
  std::string folder, selected, up_folder;
  int previews = 0;
  page->after_load = [&](probe_page* p) {
    rows = p->rows();
    folder = p->text_of(FOLDER);
    selected = p->text_of(COMBO);
    previews = p->previews;
    // "[..]" in a sub-folder goes up one level.
    p->choose("[..]");
    up = p->rows();
    up_folder = p->text_of(FOLDER);
  };
  show(page);
  EXPECT_EQ(rows, (std::vector<std::string>{"[..]", "[deeper]", "a.txt", "b.htm", "pic.png"}));
  EXPECT_EQ(folder, "sub/");
  EXPECT_EQ(selected, "pic.png");
  EXPECT_EQ(previews, 1);
  EXPECT_EQ(up_folder, "(local)");
  EXPECT_NE(std::find(up.begin(), up.end(), "[sub]"), up.end());
  EXPECT_NE(std::find(up.begin(), up.end(), "top.png"), up.end());
}

TEST_F(MiniBrowse, TypedPatternsFilterTheFiles) {
  auto* page = new probe_page;
  page->base_path = document.c_str();
  page->file_path = "sub/a.txt";
  std::vector<std::string> both, one;
  std::string filter_both, button_after;
  page->after_load = [&](probe_page* p) {
    p->type_and_press("*.png,*.txt");
    both = p->rows();
    filter_both = p->text_of(FILTER);
    button_after = p->text_of(BUTTON);
    p->type_and_press("*.htm (web pages)");
    one = p->rows();
  };
  show(page);
  EXPECT_EQ(both, (std::vector<std::string>{"[..]", "[deeper]", "a.txt", "pic.png"}));
  EXPECT_EQ(filter_both, "Filter: *.png,*.txt");
  EXPECT_EQ(button_after, "&Browse");
  EXPECT_EQ(one, (std::vector<std::string>{"[..]", "[deeper]", "b.htm"}));
}

// The page's own pattern list, as the first listing reads it: blanks around
// a pattern are dropped, so "*.png, *.txt" lists both kinds.
TEST_F(MiniBrowse, TheFirstListingReadsEachPatternWithoutItsBlanks) {
  struct pattern_case {
    const char* pattern;
    std::vector<std::string> files;
  };
  const pattern_case cases[] = {
      {"*.png,*.txt", {"a.txt", "pic.png"}},
      {"*.png, *.txt", {"a.txt", "pic.png"}},
      {" *.png ,\t*.txt ", {"a.txt", "pic.png"}},
      {"*.png,,*.txt", {"a.txt", "pic.png"}},
      {"*.htm, *.*", {"a.txt", "b.htm", "pic.png"}},
      {"", {"a.txt", "b.htm", "pic.png"}},
      {" , ", {}},
  };
  for (const pattern_case& c : cases) {
    SCOPED_TRACE(std::string("pattern '") + c.pattern + "'");
    auto* page = new probe_page;
    page->base_path = document.c_str();
    page->file_path = "sub/a.txt";
    std::snprintf(page->pattern, sizeof page->pattern, "%s", c.pattern);
    std::vector<std::string> rows;
    page->after_load = [&](probe_page* p) { rows = p->rows(); };
    show(page);
    std::vector<std::string> expected{"[..]", "[deeper]"};
    expected.insert(expected.end(), c.files.begin(), c.files.end());
    EXPECT_EQ(rows, expected);
  }
}

TEST_F(MiniBrowse, DefaultClearsTheNameAndTheFolder) {
  auto* page = new probe_page;
  page->base_path = document.c_str();
  page->file_path = "sub/a.txt";
  page->options = mini_browse_dp::OFFER_DEFAULT;
  std::string first, relative, name, folder;
  page->after_load = [&](probe_page* p) {
    first = p->rows().front();
    p->choose("(default)");
    relative = p->relative;
    name = p->file_name;
    folder = p->text_of(FOLDER);
  };
  show(page);
  EXPECT_EQ(first, "(default)");
  EXPECT_EQ(relative, "");
  EXPECT_EQ(name, "");
  EXPECT_EQ(folder, "(local)");
}

// At the top of the volume there is nothing to go up to.
TEST_F(MiniBrowse, NoWayUpAtTheTopOfTheVolume) {
  auto* page = new probe_page;
  page->base_path = "/doc.htm";
  page->file_path = "";
  page->options = mini_browse_dp::NO_FOLDERS;
  std::vector<std::string> rows;
  page->after_load = [&](probe_page* p) { rows = p->rows(); };
  show(page);
  EXPECT_EQ(std::find(rows.begin(), rows.end(), "[..]"), rows.end());
}

TEST_F(MiniBrowse, AWebBaseCannotBeBrowsed) {
  browse_test::box_recorder boxes;
  auto* page = new probe_page;
  page->base_path = "http://example.com/docs/page.htm";
  page->file_path = "img/logo.png";
  std::string folder, button;
  std::vector<std::string> rows;
  int browsed = 0;
  page->after_load = [&](probe_page* p) {
    folder = p->text_of(FOLDER);
    button = p->text_of(BUTTON);
    rows = p->rows();
    browsed = p->browse();
  };
  show(page);
  EXPECT_EQ(folder, "img/");
  EXPECT_EQ(button, "&Open");
  EXPECT_EQ(rows, (std::vector<std::string>{"|cannot browse|", "logo.png"}));
  EXPECT_EQ(browsed, ERROR_EOD);
  EXPECT_EQ(boxes.ids(), std::vector<int>{5131});
}

std::string next_choice;
int choose_next(file_dialog_s* request) {
  std::snprintf(request->file, request->file_size, "%s", next_choice.c_str());
  return 1;
}

// A file chosen through the open dialog below the base becomes the page's
// folder and name; one outside the base is refused with 5132.
TEST_F(MiniBrowse, BrowsingBelowTheBaseAndOutsideIt) {
  browse_test::box_recorder boxes;
  file_dialog::set_runner(choose_next);
  auto* page = new probe_page;
  page->base_path = document.c_str();
  page->file_path = "top.png";
  std::string relative_in, name_in, relative_out, folder_out;
  page->after_load = [&](probe_page* p) {
    next_choice = root + "/sub/pic.png";
    EXPECT_EQ(p->browse(), 0);
    relative_in = p->relative;
    name_in = p->file_name;
    next_choice = "/elsewhere/x.png";
    EXPECT_EQ(p->browse(), 0);
    relative_out = p->relative;
    folder_out = p->current;
  };
  show(page);
  file_dialog::set_runner(nullptr);
  EXPECT_EQ(relative_in, "sub/");
  EXPECT_EQ(name_in, "pic.png");
  EXPECT_EQ(relative_out, "");
  EXPECT_EQ(folder_out, root + "/");
  EXPECT_EQ(boxes.ids(), std::vector<int>{5132});
}

}  // namespace
