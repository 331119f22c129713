// The division dialogs offscreen with posted steps and a watchdog: the
// choice among nested divisions (its lines, the refusal without a line,
// the tag shown), its removal form, and the division property sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Format/block/tests/block_test_support.h"
#include "FrameWork/Format/division/division.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/controls.h"
#include "Platform/win/property_sheet.h"

using block_testing::lowered;
using page_driver::boxes;

namespace {

// Drives the division dialogs through lists of steps that page_driver::run performs while the
// command under test is open. The steps find the dialog by the caption kept in the driver's state,
// so a command that opens a second dialog needs that caption changed between steps. Steps store
// what they read in local variables, and the checks follow once the command has returned. The app
// record's parameter text is replaced for the test and put back afterwards.
class DivisionDialogs : public page_driver::pages_test {
 protected:
  void SetUp() override {
    pages_test::SetUp();
    saved_parameters = support::app()->c_function_params;
    support::app()->c_function_params = const_cast<char*>("");
  }
  void TearDown() override {
    support::app()->c_function_params = saved_parameters;
    pages_test::TearDown();
  }
  // The page the dialog of the current caption shows.
  static HWND page() {
    HWND sheet = win::FindWindowA(nullptr, page_driver::state().caption.c_str());
    // A property sheet answers with its current page; a plain dialog gives null, and then the
    // window itself is used. This lets the same helpers reach controls in both kinds.
    HWND shown = reinterpret_cast<HWND>(win::SendMessageA(sheet, win::PSM_GETCURRENTPAGEHWND, 0, 0));
    return shown != nullptr ? shown : sheet;
  }
  static std::string control_text(int control) {
    // Starts as an empty string so that a missing control yields no text; a text longer than 1023
    // characters is cut.
    char text[1024] = "";
    win::GetDlgItemTextA(page(), control, text, sizeof text);
    return text;
  }
  // OK on the current dialog; the steps after it look for `next`.
  static page_driver::step ok_then(const char* next) {
    return [next] {
      // The first call makes the OK step and the second runs it. The caption changes only
      // afterwards, so OK is sent while the state still names the dialog being closed.
      page_driver::ok()();
      page_driver::state().caption = next;
    };
  }
  static void choose_line(int line) {
    HWND list = win::GetDlgItem(page(), 201);
    // LB_SETCURSEL does not notify the parent, so the selection change is sent by hand below;
    // without it the dialog would not react as it does to a user's click. Lines count from 0.
    win::SendMessageA(list, win::LB_SETCURSEL, static_cast<WPARAM>(line), 0);
    win::SendMessageA(page(), win::WM_COMMAND, win::MAKEWPARAM(201, win::LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  }
  block_testing::document_fixture doc;
  char* saved_parameters = nullptr;
};

const char* const nested_html =
    "<body>\n<div id=\"outer\" style=\"background-color: yellow\">\n<div id=\"inner\">\n<p>text</p>\n</div>\n</div>\n"
    "</body>";

// Follows one command through two dialogs: OK without a chosen line is refused and leaves the
// choice open, then the second line is picked and the property sheet opens for that division
// alone.
TEST_F(DivisionDialogs, TheChoiceAmongNestedDivisionsThenTheSheet) {
  doc.load(nested_html);
  doc.caret(4, 3);
  division tool;
  std::vector<std::string> lines;
  size_t refused = 0;
  std::string tag;
  const int result = page_driver::run(
      "Select Division",
      {[&] {
         const int n = static_cast<int>(win::SendDlgItemMessageA(page(), 201, win::LB_GETCOUNT, 0, 0));
         for (int i = 0; i < n; ++i) {
           char line[256] = "";
           // LB_GETTEXT takes no buffer size, so the array must be large enough for the longest
           // line in the list.
           win::SendDlgItemMessageA(page(), 201, win::LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line));
           lines.push_back(line);
         }
       },
       page_driver::ok(),
       [&] {
         // Counted here, before the second OK, so the one box is known to come from confirming
         // without a line.
         refused = boxes().size();
         choose_line(1);
         tag = control_text(202);
       },
       ok_then("Division Properties"),
       [&] { win::SetDlgItemTextA(page(), 202, "A title"); },
       page_driver::ok()},
      [&] { return tool.properties(&doc.exchange); });
  ASSERT_EQ(result, 0);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "1\tDIV\t2\t1\touter\tyellow");
  EXPECT_EQ(lines[1], "2\tDIV\t3\t1\tinner\t");
  ASSERT_EQ(refused, 1u);
  EXPECT_NE(boxes()[0].find("Select a division to continue."), std::string::npos) << boxes()[0];
  EXPECT_EQ(lowered(tag), "<div id=\"inner\">");
  const std::string text = lowered(doc.text());
  EXPECT_NE(text.find("<div id=\"inner\" title=\"a title\">"), std::string::npos) << text;
  EXPECT_NE(text.find("<div id=\"outer\" style=\"background-color: yellow\">"), std::string::npos) << text;
}

// Even a single division brings up the form, since it also carries the choice between removing the
// tags and removing the content.
TEST_F(DivisionDialogs, TheRemovalFormAsksEvenForOneDivision) {
  struct row {
    const char* name;
    bool delete_content;
    const char* expected;
  } rows[] = {
      {"the tags only", false, "<body>\n\n<p>one</p>\n\n</body>"},
      {"with the content", true, "<body>\n\n</body>"},
  };
  for (const row& r : rows) {
    const char* html = "<body>\n<div>\n<p>one</p>\n</div>\n</body>";
    doc.load(html);
    doc.caret(4, 2);
    division tool;
    bool has_box = false;
    const int result = page_driver::run(
        "Remove Division",
        {[&] {
           has_box = win::GetDlgItem(page(), 203) != nullptr;
           choose_line(0);
           // Checked before OK is pressed; the row without it covers the box's initial state,
           // which keeps the content.
           if (r.delete_content) win::SendDlgItemMessageA(page(), 203, win::BM_SETCHECK, win::BST_CHECKED, 0);
         },
         page_driver::ok()},
        [&] { return tool.remove(&doc.exchange); });
    EXPECT_EQ(result, 0) << r.name;
    EXPECT_TRUE(has_box) << r.name;
    EXPECT_EQ(lowered(doc.text()), r.expected) << r.name;
  }
}

// Values that differ between the two selected divisions appear as (mixed). Leaving that text
// untouched must keep each division's own value rather than write the word into the tags; only the
// title, which was typed in, reaches both.
TEST_F(DivisionDialogs, TheSheetShowsMixedValuesAndKeepsThem) {
  const char* html =
      "<body>\n<div id=\"a\" style=\"width: 10px\">\n<p>one</p>\n</div>\n"
      "<div id=\"b\" style=\"width: 20px\">\n<p>two</p>\n</div>\n</body>";
  doc.load(html);
  doc.select(0, 1, 3, 5);
  division tool;
  std::string width, id;
  int pages = 0;
  const int result = page_driver::run(
      "Properties for 2 Divisions",
      {[&] {
         HWND sheet = win::FindWindowA(nullptr, page_driver::state().caption.c_str());
         HWND tabs = reinterpret_cast<HWND>(win::SendMessageA(sheet, win::PSM_GETTABCONTROL, 0, 0));
         // The value -1 tells a missing tab control apart from one without pages.
         pages = tabs != nullptr ? static_cast<int>(win::SendMessageA(tabs, win::TCM_GETITEMCOUNT, 0, 0)) : -1;
         // Control numbers belong to their dialog: on this page 201 is the id, 202 the title and
         // 205 the width, whereas in the choice dialog 201 is the list and 202 the tag text.
         width = control_text(205);
         id = control_text(201);
         win::SetDlgItemTextA(page(), 202, "Both");
       },
       page_driver::ok()},
      [&] { return tool.properties(&doc.exchange); });
  ASSERT_EQ(result, 0);
  EXPECT_EQ(width, "(mixed)");
  EXPECT_EQ(id, "(mixed)");
  EXPECT_EQ(pages, 6);
  const std::string text = lowered(doc.text());
  EXPECT_NE(text.find("<div id=\"a\" title=\"both\" style=\"width: 10px\">"), std::string::npos) << text;
  EXPECT_NE(text.find("<div id=\"b\" title=\"both\" style=\"width: 20px\">"), std::string::npos) << text;
}

// A width that is not a valid value keeps the sheet open with a message, and the corrected one is
// then accepted. The id typed before the refusal is still there and gets written.
TEST_F(DivisionDialogs, InsertTakesTheDivisionPage) {
  const char* html = "<body>\n<p>one</p>\n</body>";
  doc.load(html);
  doc.select(3, 1, 5, 1);
  division tool;
  size_t refused = 0;
  const int result = page_driver::run(
      "Insert Division",
      {[&] {
         win::SetDlgItemTextA(page(), 201, "box");
         win::SetDlgItemTextA(page(), 205, "wide");
       },
       page_driver::ok(),
       [&] {
         refused = boxes().size();
         win::SetDlgItemTextA(page(), 205, "80%");
       },
       page_driver::ok()},
      [&] { return tool.insert(&doc.exchange); });
  ASSERT_EQ(result, 0);
  EXPECT_EQ(refused, 1u);
  EXPECT_EQ(lowered(doc.text()), "<body>\n<div id=\"box\" style=\"width: 80%\">\n\n<p>one</p>\n\n</div>\n</body>");
  // Cancel writes nothing.
  doc.load(html);
  doc.select(3, 1, 5, 1);
  division again;
  const int cancelled =
      page_driver::run("Insert Division", {page_driver::cancel()}, [&] { return again.insert(&doc.exchange); });
  // Cancelling returns a negative result, and the exact comparison below shows that the document
  // was not touched.
  EXPECT_LT(cancelled, 0);
  EXPECT_EQ(doc.text(), html);
}

// In EDGAR mode a division without a class offers none, and one without
// events gets no event page.
TEST_F(DivisionDialogs, EdgarModeLeavesOutClassAndEvents) {
  struct row {
    const char* name;
    unsigned long long flags;
    bool class_shown;
    int pages;
  } rows[] = {
      {"plain", 0, true, 6},
      {"EDGAR", format::APP_EDGAR_MODE, false, 5},
  };
  for (const row& r : rows) {
    // The mode is added to the flags saved earlier, so other flags stay as they were and the EDGAR
    // bit does not pass from one row to the next.
    support::app()->flags = saved_flags | r.flags;
    doc.load("<body>\n<p>one</p>\n</body>");
    doc.select(3, 1, 5, 1);
    division tool;
    bool shown = false;
    int pages = 0;
    const int result = page_driver::run(
        "Insert Division",
        {[&] {
           // Read while the dialog is still open. Visibility is tested, so a class field that
           // exists but is hidden counts as not shown.
           shown = win::IsWindowVisible(win::GetDlgItem(page(), 204)) != 0;
           HWND sheet = win::FindWindowA(nullptr, page_driver::state().caption.c_str());
           HWND tabs = reinterpret_cast<HWND>(win::SendMessageA(sheet, win::PSM_GETTABCONTROL, 0, 0));
           pages = tabs != nullptr ? static_cast<int>(win::SendMessageA(tabs, win::TCM_GETITEMCOUNT, 0, 0)) : -1;
         },
         page_driver::cancel()},
        [&] { return tool.insert(&doc.exchange); });
    EXPECT_LT(result, 0) << r.name;
    EXPECT_EQ(shown, r.class_shown) << r.name;
    EXPECT_EQ(pages, r.pages) << r.name;
  }
  // Reached whatever the rows give, as the loop uses only expectations that do not leave the test.
  support::app()->flags = saved_flags;
}

// A document with a file name: the background page lists the images beside
// it, and the one picked is written relative to its folder.
TEST_F(DivisionDialogs, TheBackgroundPageListsTheImagesBesideTheDocument) {
  // Declared first, so the folder object outlives the tool and the command that reads its images.
  page_driver::image_folder folder;
  doc.load("<body>\n<div id=\"box\">\n<p>one</p>\n</div>\n</body>");
  // Set after loading and allocated through the document's own allocator; this name is what gives
  // the page a folder to list.
  doc.document.current_name = doc.document.caller_local_alloc_data_a(folder.document().c_str(), 0);
  doc.caret(4, 2);
  division tool;
  std::vector<std::string> listed;
  const int result = page_driver::run(
      "Division Properties",
      {[&] {
         // The background is the fifth page.
         HWND sheet = win::FindWindowA(nullptr, page_driver::state().caption.c_str());
         // Pages count from 0, so 4 is the fifth. The switch is a step of its own, and page() in
         // the next step returns the background page with its lists.
         win::SendMessageA(sheet, win::PSM_SETCURSEL, 4, 0);
       },
       [&] {
         listed = page_driver::combo_items(page(), css_controls::BACK_IMAGE);
         page_driver::pick_combo_item(page(), css_controls::BACK_IMAGE, "a.png");
         page_driver::pick_combo_item(page(), css_controls::BACK_REPEAT, "No-Repeat (single)");
       },
       page_driver::ok()},
      [&] { return tool.properties(&doc.exchange); });
  ASSERT_EQ(result, 0) << (boxes().empty() ? "" : boxes().back());
  // The default entry comes first, then the folders in brackets, then the image file.
  EXPECT_EQ(listed, (std::vector<std::string>{"(default)", "[..]", "[sub]", "a.png"}));
  // The picked name is written without a folder because the image lies beside the document. The
  // quotes inside url() become &apos; in the attribute, and the list entry "No-Repeat (single)"
  // becomes the CSS word no-repeat.
  EXPECT_EQ(lowered(doc.text()),
            "<body>\n<div id=\"box\" style=\"background: url(&apos;a.png&apos;) no-repeat\">\n<p>one</p>\n</div>\n"
            "</body>");
}

}  // namespace
