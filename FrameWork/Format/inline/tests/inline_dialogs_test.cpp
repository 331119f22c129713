// The inline style tool's font dialogs, popup and revision marks: the popup
// of nested blocks choosing the outer one, the remembered values applied
// through parameters, the dialog's caption and the caret on a grown line
// offscreen, inline elements found or not, and the empty revision mark.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Format/inline/html_inline.h"
#include "FrameWork/Format/inline/inline_state.h"
#include "FrameWork/Format/inline/tests/inline_test_support.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/win/menu.h"
#include "Platform/win/tests/posted_messages.h"

using block_testing::lowered;
using inline_testing::column_of;
using page_driver::boxes;

namespace {

// The tests drive the dialog and popup commands of html_inline with no user present. Values
// planted in inline_state::last_used are applied directly under "NoQuery: 1", while
// page_driver::run answers the dialogs that do open, finding them by caption. The popup is steered
// by key messages posted before it opens, since the call does not return until the menu closes,
// and this timer callback ends the menu if the keys fail to. Message boxes are collected in
// boxes(), which is emptied before a command whose messages are checked.
void end_inline_menu(HWND, UINT, win::UINT_PTR, DWORD) { win::EndMenu(); }

class InlineDialogs : public inline_testing::tool_test {
 protected:
  // The remembered values are shared by all tools, so they are saved and then blanked: a test
  // starts with nothing remembered, and TearDown puts the old values back.
  void SetUp() override {
    tool_test::SetUp();
    saved_last = inline_state::last_used();
    inline_state::last_used() = inline_state::last_used_s{};
  }
  void TearDown() override {
    inline_state::last_used() = saved_last;
    tool_test::TearDown();
  }
  // The remembered base font: red.
  void remember_red(inline_state::font_values_s* values) {
    *values = inline_state::font_values_s{};
    values->kept = true;
    // Red is the only real value given here. The family and decoration colour are "(default)", for
    // which the tests expect no CSS, so a block gains just style="color: red".
    std::snprintf(values->color, sizeof values->color, "red");
    std::snprintf(values->font_family, sizeof values->font_family, "(default)");
    std::snprintf(values->decoration_color, sizeof values->decoration_color, "(default)");
  }
  inline_state::last_used_s saved_last;
};

TEST_F(InlineDialogs, ThePopupOfNestedBlocksEditsTheOuterOne) {
  // A window class name can be registered only once in a process, so the static initializer keeps
  // a repeated run of this test from registering it again.
  static bool registered = [] {
    win::WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = win::DefWindowProcA;
    wc.lpszClassName = "inline_popup_frame";
    win::RegisterClassExA(&wc);
    return true;
  }();
  (void)registered;
  menu_support menus;
  // A message-only window is never shown but still has a message queue behind it, which is all the
  // menu needs to receive the posted keys.
  HWND frame = win::CreateWindowExA(0, "inline_popup_frame", "", 0, 0, 0, 300, 200, win::HWND_MESSAGE, nullptr,
                                    nullptr, nullptr);
  support::app()->hwFrame = frame;
  support::app()->menu = &menus;
  // A timer without a window is delivered through the thread's message loop, which the open menu
  // keeps running. It fires every three seconds until KillTimer, so it guards all the popups
  // below.
  const win::UINT_PTR watchdog = win::SetTimer(nullptr, 0, 3000, end_inline_menu);
  const std::string html =
      "<body>\n<div id=\"outer\">\n<div id=\"inner\">\n<p>text</p>\n</div>\n</div>\n</body>\n";
  remember_red(&inline_state::last_used().base_font);
  parameters("NoQuery: 1");
  // The second and third entries are the two DIVs: either edits the outer.
  for (int downs : {2, 3}) {
    doc.load(html.c_str());
    doc.caret(column_of(html, 3, "text"), 3);
    // Nothing is highlighted when the menu opens, so the first Down lands on the first entry: two
    // presses reach the second and three reach the third.
    for (int i = 0; i < downs; ++i) win::PostMessageA(frame, win::WM_KEYDOWN, win::VK_DOWN, 0);
    win::PostMessageA(frame, win::WM_KEYDOWN, win::VK_RETURN, 0);
    html_inline tool;
    win::POINT at{10, 10};
    EXPECT_EQ(tool.base_properties_popup(&doc.exchange, &at), 0) << downs;
    const std::string written = lowered(doc.text());
    EXPECT_NE(written.find("<div id=\"outer\" style=\"color: red\">"), std::string::npos) << written;
    // The inner DIV must stay without a style even when its own entry was chosen.
    EXPECT_NE(written.find("<div id=\"inner\">"), std::string::npos) << written;
  }
  // Dismissed: nothing runs.
  doc.load(html.c_str());
  doc.caret(column_of(html, 3, "text"), 3);
  win::PostMessageA(frame, win::WM_KEYDOWN, win::VK_ESCAPE, 0);
  {
    html_inline tool;
    win::POINT at{10, 10};
    EXPECT_EQ(tool.base_properties_popup(&doc.exchange, &at), ERROR_CANCEL);
  }
  // Compared without lowering, so even a change of letter case in the tags would show.
  EXPECT_EQ(doc.text(), html);
  win::KillTimer(nullptr, watchdog);
  win::DestroyWindow(frame);
  // Keys the menu did not consume would otherwise stay in the thread's queue and reach a later
  // test.
  win_testing::drop_posted_messages();
  // The application record points at menus, a local of this test, and at a window now destroyed,
  // so both pointers are cleared before the test returns.
  support::app()->menu = nullptr;
  support::app()->hwFrame = nullptr;
}

TEST_F(InlineDialogs, InlineElementsFoundOrNot) {
  remember_red(&inline_state::last_used().element_font);
  parameters("NoQuery: 1");
  struct row {
    const char* html;
    const char* at;
    int result;
    const char* written;
  } rows[] = {
      {"<p>plain <b>bold</b> after</p>", "bold", 0, "<p>plain <b style=\"color: red\">bold</b> after</p>"},
      {"<p>plain text only</p>", "text", ERROR_CANCEL, "<p>plain text only</p>"},
      // A block boundary stops the search.
      {"<p><b>x</b></p><p>next</p>", "next", ERROR_CANCEL, "<p><b>x</b></p><p>next</p>"},
      // A tag the parser could not close (its quote never closes) is no
      // element to change: what follows it may be the rest of the tag.
      {"<p>a <b class=\"x bold</p>", "bold", ERROR_CANCEL, "<p>a <b class=\"x bold</p>"},
  };
  // The rows share one remembered colour but each gets a fresh document and tool. A row with a
  // nonzero result must leave the text as it was and show exactly one message.
  for (const row& r : rows) {
    doc.load(r.html);
    doc.caret(column_of(r.html, 0, r.at), 0);
    boxes().clear();
    html_inline tool;
    EXPECT_EQ(tool.inline_properties(&doc.exchange, -1, -1), r.result) << r.html;
    EXPECT_EQ(lowered(doc.text()), r.written);
    if (r.result != 0) {
      // ASSERT rather than EXPECT, because the next line reads the first box and needs it to
      // exist.
      ASSERT_EQ(boxes().size(), 1u);
      EXPECT_NE(boxes()[0].find("Unable to locate inline element to change properties."), std::string::npos);
    }
  }
  // So for the block of a start tag whose quote never closes.
  const char* broken = "<div class=\"x text</div>";
  doc.load(broken);
  doc.caret(column_of(broken, 0, "text"), 0);
  boxes().clear();
  html_inline tool;
  EXPECT_EQ(tool.base_properties(&doc.exchange, -1, -1), ERROR_CANCEL);
  EXPECT_EQ(doc.text(), broken);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].find("Unable to locate block to change properties."), std::string::npos);
}

TEST_F(InlineDialogs, TheBaseFontDialogOverThreeBlocks) {
  const std::string html = "<p>one</p><p>two</p>\n<p>three</p> tail\n";
  doc.load(html.c_str());
  const int after_three = column_of(html, 1, "three", true);
  doc.select(0, 0, after_three, 1);
  remember_red(&inline_state::last_used().base_font);
  parameters("Query: 1");
  html_inline tool;
  const int result =
      page_driver::run("Base Font for 3 Blocks", {page_driver::ok()}, [&] { return tool.base_properties(&doc.exchange, -1, -1); });
  ASSERT_EQ(result, 0);
  const std::string written = lowered(doc.text());
  EXPECT_EQ(written,
            "<p style=\"color: red\">one</p><p style=\"color: red\">two</p>\n<p style=\"color: red\">three</p> tail\n");
  // The caret stays after "three" although its line grew.
  EXPECT_EQ(doc.exchange.caret_line, 1);
  // The style attribute with its leading blank adds 19 characters before the word, so the caret is
  // expected to move from column 8 to column 27.
  EXPECT_EQ(doc.exchange.caret_column, column_of(written, 1, "three", true));
  // A cancelled dialog writes nothing.
  doc.load(html.c_str());
  doc.select(0, 0, after_three, 1);
  html_inline again;
  EXPECT_EQ(page_driver::run("Base Font for 3 Blocks", {page_driver::cancel()},
                             [&] { return again.base_properties(&doc.exchange, -1, -1); }),
            ERROR_CANCEL);
  EXPECT_EQ(doc.text(), html);
}

// The mark goes in at a bare caret only. Inside INS or DEL text, or with a selection, the command
// returns an error, shows one message and writes nothing.
TEST_F(InlineDialogs, TheEmptyRevisionMark) {
  struct row {
    const char* html;
    const char* at;
    int result;
    const char* written;
    const char* message;
  } rows[] = {
      {"<p>one two</p>", "two", 0, "<p>one <R></R>two</p>", nullptr},
      {"<p>a <ins>revised</ins> b</p>", "vised", static_cast<int>(0x82100000u), "<p>a <ins>revised</ins> b</p>",
       "cannot be inserted inside of revised test."},
      {"<p>a <del>gone</del> b</p>", "one", static_cast<int>(0x82100000u), "<p>a <del>gone</del> b</p>",
       "cannot be inserted inside of revised test."},
  };
  for (const row& r : rows) {
    doc.load(r.html);
    const int column = column_of(r.html, 0, r.at);
    doc.caret(column, 0);
    boxes().clear();
    html_inline tool;
    // The error code 0x82100000 has its top bit set and so is negative as an int; the expected
    // values are cast to match the method's signed result.
    EXPECT_EQ(tool.insert_delete_mark(&doc.exchange, 0), r.result) << r.html;
    EXPECT_EQ(doc.text(), r.written);
    if (r.message) {
      ASSERT_EQ(boxes().size(), 1u) << (boxes().empty() ? "" : boxes()[0] + " / " + boxes().back());
      EXPECT_NE(boxes()[0].find(r.message), std::string::npos) << boxes()[0];
    } else {
      // "<R></R>" is seven characters long and the caret ends up behind it: "two" starts at column
      // 7, so the caret is expected at 14, still right before the word.
      EXPECT_EQ(doc.exchange.caret_column, column + 7);
    }
  }
  // With a selection: message 5011.
  doc.load("<p>one two</p>");
  // Columns 3 to 6 cover "one". The text lies outside any revision, so the selection alone causes
  // the refusal.
  doc.select(3, 0, 6, 0);
  boxes().clear();
  html_inline tool;
  EXPECT_EQ(tool.insert_delete_mark(&doc.exchange, 0), static_cast<int>(0x82100000u));
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].find("Deselect and place the caret"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(InlineDialogs, TheFontDialogsOfTheStyleCommands) {
  // Through parameters the font page's values are the last ones confirmed.
  remember_red(&inline_state::last_used().style_font);
  parameters("NoQuery: 1");
  const char* html = "<p>a word here</p>";
  doc.load(html);
  doc.select(column_of(html, 0, "word"), 0, column_of(html, 0, "word", true), 0);
  {
    html_inline tool;
    // The ASSERT stops the test here if the command fails, as the text compared next would then
    // say nothing about the font values.
    ASSERT_EQ(tool.set_style(&doc.exchange, inline_function::FONT_PROPERTIES, nullptr), 0);
  }
  EXPECT_EQ(lowered(doc.text()), "<p>a <font style=\"color: red\">word</font> here</p>");
  // Offscreen: the dialog opens with its caption; a cancel writes nothing.
  parameters(nullptr);
  // Loaded again because the first part left its FONT element in the text, which would shift the
  // columns of "word".
  doc.load(html);
  doc.select(column_of(html, 0, "word"), 0, column_of(html, 0, "word", true), 0);
  {
    html_inline tool;
    EXPECT_EQ(page_driver::run("Inline Font Properties", {page_driver::cancel()},
                               [&] { return tool.set_style(&doc.exchange, inline_function::FONT_PROPERTIES, nullptr); }),
              ERROR_CANCEL);
  }
  EXPECT_EQ(doc.text(), html);
  // The armed style's dialog keeps what it was armed with.
  font_arm_s arm;
  // The arm structure is plain storage until this call gives it a defined empty state, so it has
  // to come before the first arm_style.
  html_inline::arm_style_reset(&arm);
  doc.caret(4, 0);
  html_inline tool;
  // Arming works on the caret and records the style in arm. The same structure is then handed to
  // the dialog, which has to start from what is already there.
  ASSERT_EQ(tool.arm_style(&doc.exchange, inline_function::FONT_STYLE_BOLD, &arm, nullptr), 0);
  EXPECT_EQ(page_driver::run("New Inline Font Properties", {page_driver::ok()},
                             [&] { return tool.arm_style(&doc.exchange, inline_function::FONT_PROPERTIES, &arm, nullptr); }),
            0);
  // This is keyword(2), the weight that arming bold stored, and confirming the dialog unchanged
  // must preserve it. The style and colour are expected to stay unset although style_font still
  // remembers red, so the dialog's values must come from arm and not from the remembered ones.
  EXPECT_EQ(arm.font_weight, 0x38000002u);
  EXPECT_EQ(arm.font_style, 0u);
  EXPECT_EQ(arm.color[0], 0);
}

}  // namespace
