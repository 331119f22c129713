// The link and bookmark dialogs offscreen, driven by posted steps under a
// watchdog: the location page listing the anchors of a chosen HTML file and
// of the document itself (the one anchor the selected text begins chosen at
// once), and the bookmark dialog pointing the edit window at each bookmark,
// asking before a new show mode drops a rename. Pictures of both pages are
// saved for the snapshot check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "FrameWork/Format/inline/tests/inline_test_support.h"
#include "FrameWork/Format/links/linking.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using block_testing::lowered;
using inline_testing::column_of;
using page_driver::box_answer;
using page_driver::boxes;
using page_driver::step;

namespace {

// The window of control `id` below `root`, and its page.
HWND find_control(HWND root, int id) {
  // Searches depth first: a child is compared by id before its own children are searched, and only
  // then does the next sibling follow. The first match wins, and nullptr means that no window
  // below the root has the id.
  for (HWND child = win::GetWindow(root, win::GW_CHILD); child; child = win::GetWindow(child, win::GW_HWNDNEXT)) {
    if (win::GetDlgCtrlID(child) == id) return child;
    if (HWND inner = find_control(child, id)) return inner;
  }
  return nullptr;
}
// The control sits on a page inside the captioned dialog, and the calls that take an id need its
// direct parent. Going from the control up to its parent gives that page without knowing how deep
// it is nested.
HWND page_of(const std::string& caption, int id) {
  HWND control = find_control(win::FindWindowA(nullptr, caption.c_str()), id);
  return control ? win::GetParent(control) : nullptr;
}
// The lookup happens inside the lambda because the step list is built before the dialog exists.
// Caption, id and code are captured by value, so they are still valid when the step runs. The
// message has the form a control's own notification has: id in the low word, code in the high
// word, control handle in the other parameter.
step notify(const std::string& caption, int id, int code) {
  return [caption, id, code] {
    HWND page = page_of(caption, id);
    win::SendMessageA(page, win::WM_COMMAND, win::MAKEWPARAM(id, code),
                      reinterpret_cast<LPARAM>(win::GetDlgItem(page, id)));
  };
}
step choose(const std::string& caption, int id, int index, bool list_box = false) {
  return [caption, id, index, list_box] {
    HWND page = page_of(caption, id);
    if (list_box)
      lb::select(page, id, index);
    else
      cb::select_lb_item(page, id, index);
    // In Win32, a selection set by code is not reported to the parent. The matching notification
    // is sent by hand, or the page would not react to the new choice.
    win::SendMessageA(page, win::WM_COMMAND, win::MAKEWPARAM(id, list_box ? win::LBN_SELCHANGE : win::CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(win::GetDlgItem(page, id)));
  };
}
// The text is captured as a bare pointer, so it must live until the step has run. String literals,
// as used below, do.
step type_into(const std::string& caption, int id, const char* text, int code) {
  return [caption, id, text, code] {
    HWND page = page_of(caption, id);
    cb::set_edit_text(page, id, text);
    win::SendMessageA(page, win::WM_COMMAND, win::MAKEWPARAM(id, code),
                      reinterpret_cast<LPARAM>(win::GetDlgItem(page, id)));
  };
}
// Writes through the pointer when the step runs, so the vector must outlive the dialog run. It is
// cleared first, so the result holds only what the list shows at that moment.
step read_list(const std::string& caption, int id, std::vector<std::string>* out) {
  return [caption, id, out] {
    HWND page = page_of(caption, id);
    out->clear();
    const int count = lb::get_item_count(page, id);
    for (int i = 0; i < count; ++i) {
      char text[1024] = "";
      lb::get_item_text(page, id, i, text);
      out->push_back(text);
    }
  };
}
step read_text(const std::string& caption, int id, std::string* out) {
  return [caption, id, out] {
    char text[1024] = "";
    cb::get_edit_text(page_of(caption, id), id, text, sizeof text);
    *out = text;
  };
}

// Measures control 206, the anchor list, at the point in the step order where it is placed.
// Several of these in one run can therefore compare the height before and after a click.
step list_height(const std::string& caption, int* out) {
  return [caption, out] {
    win::RECT r{};
    win::GetWindowRect(win::GetDlgItem(page_of(caption, 206), 206), &r);
    *out = r.bottom - r.top;
  };
}

// The edit window's caret and select requests.
struct edit_window {
  // The window procedure is a static function without an object, so the record is a static as
  // well. It is shared by every window of this class and must be cleared before a test reads it.
  static std::vector<std::pair<UINT, WPARAM>>& seen() {
    static std::vector<std::pair<UINT, WPARAM>> list;
    return list;
  }
  static LRESULT procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Just these two messages are recorded, in order of arrival. They too go on to the default
    // procedure.
    if (message == 2436 || message == 2482) seen().push_back({message, wparam});
    return win::DefWindowProcA(window, message, wparam, lparam);
  }
  HWND make() {
    // A class name can be registered only once per process, so the registration is the initialiser
    // of a static and runs on the first call alone.
    static bool registered = [] {
      win::WNDCLASSEXA wc{};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = &edit_window::procedure;
      wc.lpszClassName = "links_test_edit_window";
      win::RegisterClassExA(&wc);
      return true;
    }();
    (void)registered;
    // A message-only window receives messages but is never displayed. The caller owns it and has
    // to destroy it.
    return win::CreateWindowExA(0, "links_test_edit_window", "", 0, 0, 0, 100, 100, win::HWND_MESSAGE, nullptr,
                                nullptr, nullptr);
  }
};

class LinkDialogs : public inline_testing::tool_test {
 protected:
  void SetUp() override {
    tool_test::SetUp();
    links_state::last_link() = links_state::last_link_s{};
    // The bookmark test leaves another show mode behind, so each test sets it back to 0 before
    // opening a dialog.
    links_state::show_mode() = 0;
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. The process id in the name keeps test processes running at
    // the same time out of each other's folder.
    folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/link_dialogs_" + std::to_string(::getpid());
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    std::ofstream(folder + "/other.htm") << "<h1 id=\"top\">Other</h1>\n<p><a name=\"end\">The end</a></p>\n";
    // No file is written under this name. It only tells the tool where the document lives, so that
    // "other.htm" can be found beside it.
    path = folder + "/doc.htm";
  }
  void TearDown() override {
    std::system(("rm -rf '" + folder + "'").c_str());
    tool_test::TearDown();
  }
  std::string folder, path;
};

TEST_F(LinkDialogs, TheLocationPageListsTheAnchorsOfAFile) {
  const char* html = "<p>some text</p>";
  doc.load(html);
  doc.exchange.file_name = path.c_str();
  // "some text" is nine characters long and starts after the three of "<p>", hence columns 3 to
  // 12.
  doc.select(3, 0, 12, 0);
  const std::string caption = "Insert Hypertext Link";
  std::vector<std::string> anchors;
  page_driver::dialog_picture_s picture;
  int heights[3] = {};
  linking tool;
  // The steps work in order while link_insert keeps the dialog open. Type and file must come
  // first, since they fill the anchor list that is then read. Index 2 picks "end", because index 0
  // is the entry for the top of the file, and that gives other.htm#end.
  const int result = page_driver::run(
      caption,
      {choose(caption, 201, 1), type_into(caption, 211, "other.htm", win::CBN_EDITCHANGE),
       read_list(caption, 206, &anchors), choose(caption, 206, 2, true),
       page_driver::save_dialog_picture(caption, "link_location_page", &picture), list_height(caption, &heights[0]),
       notify(caption, 221, win::BN_CLICKED), list_height(caption, &heights[1]), notify(caption, 221, win::BN_CLICKED),
       list_height(caption, &heights[2]), page_driver::ok()},
      [&] { return tool.link_insert(&doc.exchange); });
  ASSERT_EQ(result, 0) << (boxes().empty() ? "" : boxes().back());
  // The list size button enlarges the anchor list and gives it its height back.
  EXPECT_GT(heights[1], heights[0]);
  EXPECT_EQ(heights[2], heights[0]);
  ASSERT_EQ(anchors.size(), 3u);
  EXPECT_EQ(anchors[0], " (no anchor, top of file)");
  // An entry is the anchor's name, a tab and then its description. Comparing up to the tab checks
  // the whole name and not just how it begins.
  EXPECT_EQ(anchors[1].substr(0, 4), "top\t");
  EXPECT_EQ(anchors[2].substr(0, 4), "end\t");
  EXPECT_EQ(lowered(doc.text()), "<p><a href=\"other.htm#end\">some text</a></p>");
  EXPECT_TRUE(picture.saved);
  // More than two colours shows that the page was really drawn and is not a blank picture.
  EXPECT_GT(picture.colours, 2);
  // The type chosen and accepted is offered next time.
  EXPECT_EQ(links_state::last_link().type, 1);
}

TEST_F(LinkDialogs, TheAnchorTheSelectedTextBeginsIsChosen) {
  const char* html = "<h2 id=\"results\">Results of the year</h2>\n<p>See Results of the year</p>";
  doc.load(html);
  doc.exchange.file_name = path.c_str();
  doc.select(column_of(html, 1, "Results"), 1, column_of(html, 1, "year", true), 1);
  const std::string caption = "Insert Hypertext Link";
  std::string name;
  linking tool;
  // No step chooses an anchor, so the name that is read was filled in by the dialog when it
  // opened.
  const int result = page_driver::run(caption, {read_text(caption, 205, &name), page_driver::ok()},
                                      [&] { return tool.link_insert(&doc.exchange); });
  ASSERT_EQ(result, 0) << (boxes().empty() ? "" : boxes().back());
  EXPECT_EQ(name, "results");
  EXPECT_EQ(lowered(doc.text()), "<h2 id=\"results\">results of the year</h2>\n<p>see <a href=\"#results\">results of the year</a></p>");
}

TEST_F(LinkDialogs, TheBookmarkDialogAsksBeforeDroppingARename) {
  const char* html = "<p id=\"first\">a</p>\n<p><a name=\"second\">b</a></p>\n";
  doc.load(html);
  // The arguments are column and line, so this is the start of the second line, where the named
  // anchor is.
  doc.caret(0, 1);
  edit_window window;
  doc.exchange.window = window.make();
  // The window has to be known to the document before the dialog opens.
  doc.document.register_window(doc.exchange.window);
  edit_window::seen().clear();
  const std::string caption = "Bookmark/Anchor Properties";
  page_driver::dialog_picture_s picture;
  std::string position;
  box_answer() = 2;  // No: keep the rename and the mode
  linking tool;
  // The rename is typed before the mode is changed, because an unsaved rename is what makes the
  // dialog ask. The answer No drops the mode change, and OK then writes "renamed".
  const int result = page_driver::run(
      caption,
      {read_text(caption, 202, &position), type_into(caption, 201, "renamed", win::CBN_EDITCHANGE),
       choose(caption, 211, 1), page_driver::save_dialog_picture(caption, "bookmark_props_page", &picture),
       page_driver::ok()},
      [&] { return tool.anchor_properties(&doc.exchange); });
  ASSERT_EQ(result, 0) << (boxes().empty() ? "" : boxes().back());
  // The show mode starts at named anchors: one entry, the one on the caret's line.
  EXPECT_EQ(position, "1 of 1");
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].find("Changes have been made"), std::string::npos) << boxes()[0];
  EXPECT_EQ(lowered(doc.text()), "<p id=\"first\">a</p>\n<p><a name=\"renamed\">b</a></p>\n");
  // Still the mode of named anchors, so the choice made in the list was not stored.
  EXPECT_EQ(links_state::show_mode(), 2);
  // Stops the test here if fewer than two requests came, as the next lines index the record.
  ASSERT_GE(edit_window::seen().size(), 2u);
  EXPECT_EQ(edit_window::seen()[0], std::make_pair(2436u, static_cast<WPARAM>(2)));
  EXPECT_EQ(edit_window::seen()[1], std::make_pair(2482u, static_cast<WPARAM>(0x20000000)));
  EXPECT_TRUE(picture.saved);
  // Taken off the document before it is destroyed, so the document does not keep a handle to a
  // window that is gone.
  doc.document.remove_window(doc.exchange.window);
  win::DestroyWindow(doc.exchange.window);
  doc.exchange.window = nullptr;
}

}  // namespace

namespace {

TEST_F(LinkDialogs, TheUnfinishedCommandsOpenTheirDialogsAndInsertNothing) {
  const char* html = "<p>x</p>";
  struct row {
    const char* caption;
    // A pointer to member lets one table run different commands through the same loop.
    int (linking::*command)(edit_data_exchange*);
    bool accept;
    int result;
  } rows[] = {
      {"Insert Link List", &linking::link_insert_list, true, 0},
      {"Insert Link List", &linking::link_insert_list, false, ERROR_CANCEL},
      {"Insert Table of Contents", &linking::toc_insert, true, 0},
  };
  for (const row& r : rows) {
    doc.load(html);
    linking tool;
    EXPECT_EQ(page_driver::run(r.caption, {r.accept ? page_driver::ok() : page_driver::cancel()},
                               [&] { return (tool.*r.command)(&doc.exchange); }),
              r.result)
        << r.caption;
    // Holds for accepting and for cancelling alike.
    EXPECT_EQ(doc.text(), html);
  }
}

}  // namespace

namespace {

TEST_F(LinkDialogs, ANewFileLinkStartsFromTheLastChoice) {
  // Stands in for an earlier accepted file link. It must be set before the dialog opens, as no
  // step below chooses a type.
  links_state::last_link().type = 1;
  const char* html = "<p>some text</p>";
  doc.load(html);
  doc.exchange.file_name = path.c_str();
  doc.select(3, 0, 12, 0);
  const std::string caption = "Insert Hypertext Link";
  std::string type;
  linking tool;
  // The file list drops open by itself; the type and the typed file stand.
  const int result = page_driver::run(
      caption,
      {[] {}, [] {}, [] {}, [] {}, [] {}, [] {}, read_text(caption, 201, &type),
       type_into(caption, 211, "other.htm", win::CBN_EDITCHANGE), page_driver::ok()},
      [&] { return tool.link_insert(&doc.exchange); });
  ASSERT_EQ(result, 0) << (boxes().empty() ? "" : boxes().back());
  EXPECT_EQ(type, "Relative File Reference");
  // No anchor was chosen, so the address ends with the file name and has no "#".
  EXPECT_EQ(lowered(doc.text()), "<p><a href=\"other.htm\">some text</a></p>");
}

}  // namespace
