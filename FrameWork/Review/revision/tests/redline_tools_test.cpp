// The iXBRL redline switch: the list of elements enclosing the caret, the
// check box and double-click, the tags written back (and read again by the
// CSS parser), no element, a selection and cancelling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Review/revision/html_revision.h"
#include "FrameWork/Review/revision/tests/revision_tools_fixture.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/menu.h"

namespace {

using revision_testing::command;
using revision_testing::dialog_step;
using revision_testing::with_steps;

constexpr const char* kRedlineCaption = "iXBRL Redline Blocks and Tags";

// A picture of the dialog taken while it is open. `enabled` starts as true, so the test without
// elements sees false only if the list was really read.
struct shown_list_s {
  std::vector<std::string> lines;
  int selected = -1;
  int checked = -1;
  bool enabled = true;
};

// Has to be called from a step, while the window exists. Each line is the element name, a tab, and
// "Redlined" or nothing. The check box state belongs to the selected entry, not to the whole list.
shown_list_s read_list(HWND window) {
  shown_list_s shown;
  const int count = static_cast<int>(win::SendDlgItemMessageA(window, 201, win::LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char line[256] = {};
    win::SendDlgItemMessageA(window, 201, win::LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line));
    shown.lines.emplace_back(line);
  }
  shown.selected = static_cast<int>(win::SendDlgItemMessageA(window, 201, win::LB_GETCURSEL, 0, 0));
  shown.checked = static_cast<int>(win::SendDlgItemMessageA(window, 202, win::BM_GETCHECK, 0, 0));
  shown.enabled = win::IsWindowEnabled(win::GetDlgItem(window, 201)) != 0;
  return shown;
}

// Setting the selection by message raises no notification, so LBN_SELCHANGE is posted as a user's
// click would cause it. The dialog reacts after the step has ended, so whatever depends on the new
// selection belongs in a later step.
void select_entry(HWND window, int index) {
  win::SendDlgItemMessageA(window, 201, win::LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  command(window, 201, win::LBN_SELCHANGE);
}

// The state is set first, so that the BN_CLICKED handler finds the box as it would be after a real
// click.
void click_redline(HWND window, int state) {
  win::SendDlgItemMessageA(window, 202, win::BM_SETCHECK, static_cast<WPARAM>(state), 0);
  command(window, 202, win::BN_CLICKED);
}

// A cell of a table inside a division; the caret after "x".
constexpr const char* kCellDocument =
    "<HTML><BODY>\n"
    "<DIV><TABLE><TR><TD><P><SPAN STYLE=\"-sec-ix-redline: true\">x</SPAN></P></TD></TR></TABLE></DIV>\n"
    "</BODY></HTML>";
// The tags from <DIV> to <P> take 23 characters and the SPAN tag 36, so x stands in column 59 and
// the caret behind it in 60. Any edit to that line of the document moves this number.
constexpr int kCaretColumn = 60;  // just after the x

class Redline : public revision_testing::RevisionTools {
 protected:
  int run(std::vector<dialog_step> steps) {
    html_revision tool;
    return with_steps(std::move(steps), [&] { return tool.edgar_tag_redline(&exchange); });
  }
  // Whether the opening tag at (x, y) carries -sec-ix-redline: true, read
  // again by the tokenizer and its CSS parser.
  bool tag_redlined(const std::string& text, int x, int y) {
    sgml_access reader;
    EXPECT_EQ(reader.set_string(text.c_str()), 0);
    // With no tag at the position the answer is false, the same as for a tag without the property.
    if (reader.parse.get_tag_at_position(x, y) < 0) return false;
    uint32_t value = 0;
    return reader.element.get_parameter(0x700002D2, &value) >= 0 && value == 0x38000001;
  }
};

// The list runs from the outermost element to the innermost, so the SPAN around the caret is entry
// 5 and is selected at the start. BODY and HTML enclose the caret too but aren't listed. The box
// is checked because that SPAN already has the property.
TEST_F(Redline, TheEnclosingElementsInnermostSelected) {
  load(kCellDocument);
  caret(kCaretColumn, 1);
  shown_list_s shown;
  ASSERT_EQ(run({{kRedlineCaption,
                  [&](HWND window) {
                    shown = read_list(window);
                    command(window, win::IDCANCEL);
                  }}}),
            ERROR_CANCEL);
  // The names as the document's DTD writes them.
  const std::vector<std::string> expected = {"div\t", "table\t", "tr\t", "td\t", "p\t", "span\tRedlined"};
  EXPECT_EQ(shown.lines, expected);
  EXPECT_EQ(shown.selected, 5);
  EXPECT_EQ(shown.checked, 1);
  EXPECT_EQ(text(), kCellDocument);
}

TEST_F(Redline, ChangedEntriesAreWrittenBack) {
  load(kCellDocument);
  caret(kCaretColumn, 1);
  shown_list_s after_click;
  // Each selection and each click has a step of its own, so the dialog has handled one posted
  // command before the next is made. Both changes are gathered in the dialog and written together
  // on OK.
  ASSERT_EQ(run({{kRedlineCaption, [&](HWND window) { select_entry(window, 0); }},  // DIV on
                 {kRedlineCaption, [&](HWND window) { click_redline(window, 1); }},
                 {kRedlineCaption, [&](HWND window) { select_entry(window, 5); }},  // SPAN off
                 {kRedlineCaption, [&](HWND window) { click_redline(window, 0); }},
                 {kRedlineCaption,
                  [&](HWND window) {
                    after_click = read_list(window);
                    command(window, win::IDOK);
                  }}}),
            0);
  ASSERT_EQ(after_click.lines.size(), 6u);
  EXPECT_EQ(after_click.lines[0], "div\tRedlined");
  EXPECT_EQ(after_click.lines[5], "span\t");
  EXPECT_EQ(after_click.selected, 5);
  const std::string written = text();
  EXPECT_TRUE(tag_redlined(written, 0, 1)) << written;
  // The search is for lower case: the changed tag is written back with its name as the DTD has it,
  // not as the source had it.
  const size_t span = written.find("<span");
  ASSERT_NE(span, std::string::npos);
  // The DIV tag earlier on the line has grown, so the column of the SPAN is worked out from the
  // written text and not taken from the original.
  const size_t line_start = written.rfind('\n', span) + 1;
  EXPECT_FALSE(tag_redlined(written, static_cast<int>(span - line_start), 1)) << written;
  // First and last occurrence being the same means there is just one, and the DIV check above
  // proves there is one. The property was thus removed from the SPAN, not set to another value.
  EXPECT_EQ(written.find("-sec-ix-redline"), written.rfind("-sec-ix-redline")) << written;
}

TEST_F(Redline, DoubleClickFlipsAndCloses) {
  load(kCellDocument);
  caret(kCaretColumn, 1);
  ASSERT_EQ(run({{kRedlineCaption,
                  [&](HWND window) {
                    // Entry 3 is the TD, counting from the DIV at 0. No OK is posted: the
                    // double-click alone must flip the entry, write it and end the dialog with 0.
                    win::SendDlgItemMessageA(window, 201, win::LB_SETCURSEL, 3,
                                             0);  // TD
                    command(window, 201, win::LBN_DBLCLK);
                  }}}),
            0);
  const std::string written = text();
  const size_t cell = written.find("<td");
  ASSERT_NE(cell, std::string::npos);
  EXPECT_TRUE(tag_redlined(written, static_cast<int>(cell - (written.find('\n') + 1)), 1)) << written;
}

// The tools' popup holds its one command.
TEST(RevisionToolsPopup, HoldsTheRevisionMarkCommand) {
  win::HMENU menu = win::LoadMenuA(html_revision::instance(), "HTMLRevisionToolsPopup");
  ASSERT_NE(menu, nullptr);
  win::HMENU items = win::GetSubMenu(menu, 0);
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(win::GetMenuItemCount(items), 1);
  EXPECT_EQ(win::GetMenuItemID(items, 0), 10882u);
  // Destroying the menu takes its submenu with it, so `items` needs no call of its own.
  win::DestroyMenu(menu);
}

TEST_F(Redline, NoEnclosingElement) {
  load("<HTML><BODY>text</BODY></HTML>");
  // The two opening tags take 12 characters, so column 14 lies inside the word, between "te" and
  // "xt".
  caret(14, 0);
  shown_list_s shown;
  ASSERT_EQ(run({{kRedlineCaption,
                  [&](HWND window) {
                    shown = read_list(window);
                    // OK is pressed here, not Cancel, to show that an empty list returns 0 and
                    // writes nothing.
                    command(window, win::IDOK);
                  }}}),
            0);
  EXPECT_TRUE(shown.lines.empty());
  EXPECT_FALSE(shown.enabled);
  EXPECT_EQ(text(), "<HTML><BODY>text</BODY></HTML>");
}

// The refusal comes before the dialog, so no steps are queued and the one box is all the user
// sees.
TEST_F(Redline, ASelectionIsRefused) {
  load(kCellDocument);
  exchange.set_select(0, 1, 5, 1, 1, 0);
  EXPECT_EQ(run({}), ERROR_CANCEL);
  EXPECT_EQ(boxes(), std::vector<std::string>{"Deselect prior to using this function."});
  EXPECT_EQ(text(), kCellDocument);
}

}  // namespace
