// The tools' dialogs offscreen, driven by steps posted into their modal
// loops under a watchdog: the text properties and their checks, the fill
// settings, the rule type and the remove options with the Shift key.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Format/css/tests/css_page_driver.h"
#include "FrameWork/Format/preformat/preformat.h"
#include "FrameWork/Format/preformat/preformat_pages.h"
#include "FrameWork/Format/preformat/tests/preformat_fixture.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/key_state.h"

namespace preformat_test {
namespace {

using page_driver::step;

// The open dialog's page: the dialog itself or its first child.
HWND open_page() {
  // Control 201 tells the two layouts apart: if the window found by its caption has it, that
  // window is the page, otherwise the controls are looked for in its first child. With no such
  // window open the result is null.
  HWND top = win::FindWindowA(nullptr, page_driver::state().caption.c_str());
  if (top == nullptr || win::GetDlgItem(top, 201) != nullptr) return top;
  return win::GetWindow(top, win::GW_CHILD);
}
step type(int control, const char* text) {
  // The page is looked up when the step runs, not when it is built, because the list of steps is
  // made before the dialog exists. Only the pointer to the text is kept, so the text must outlive
  // the run; the callers pass string literals.
  return [control, text] { cb::set_edit_text(open_page(), control, text); };
}
step check(int control) {
  // Sets the button's state. Where the page must also hear of the choice, a test adds click for
  // the same control, as it does for the rule type.
  return [control] { bc::set(open_page(), control, 1); };
}
step click(int control) {
  return [control] {
    HWND page = open_page();
    // A high word of 0 in the first parameter is the button-clicked notification, so the page gets
    // the message a real click would send it.
    win::SendMessageA(page, win::WM_COMMAND, static_cast<WPARAM>(control),
                      reinterpret_cast<LPARAM>(win::GetDlgItem(page, control)));
  };
}
// The list's selection moved, as a click on it tells the page.
step select_style(int index) {
  return [index] {
    HWND page = open_page();
    // Moving a list box's selection from code sends no notification to its parent, so
    // LBN_SELCHANGE is sent by hand afterwards, with the control id in the low word and the
    // notification in the high word.
    lb::select(page, 206, index);
    win::SendMessageA(page, win::WM_COMMAND, static_cast<WPARAM>(206 | (win::LBN_SELCHANGE << 16)),
                      reinterpret_cast<LPARAM>(win::GetDlgItem(page, 206)));
  };
}
step read_text(int control, std::string* out) {
  // The text is stored when the step runs inside the modal loop, so the caller's string must live
  // until the run returns and holds the answer only after that.
  return [control, out] {
    char text[512] = "";
    tc::get(open_page(), control, text, sizeof text);
    *out = text;
  };
}
step read_enabled(int control, bool* out) {
  return [control, out] { *out = win::IsWindowEnabled(win::GetDlgItem(open_page(), control)) != 0; };
}

// Restores what outlives a single tool object: the remembered rule type, the remembered remove
// options and the simulated key state. Without this, a rule type chosen or a Shift key held in one
// test would change which dialog the next one sees.
class PreformatDialogs : public page_driver::pages_test {
 protected:
  void SetUp() override {
    pages_test::SetUp();
    saved_type = preformat::remembered_rule_type();
    saved_remove = preformat::remembered_remove_options();
    platform::release_all_keys();
  }
  void TearDown() override {
    preformat::remembered_rule_type() = saved_type;
    preformat::remembered_remove_options() = saved_remove;
    platform::release_all_keys();
    pages_test::TearDown();
  }
  static bool box_said(const char* text) {
    // Searches every box recorded so far, not just the last, so a test that runs several cases has
    // to clear the list between them.
    for (const std::string& box : page_driver::boxes())
      if (box.find(text) != std::string::npos) return true;
    return false;
  }
  int saved_type = 0;
  pf_remove_options_s saved_remove{};
};

TEST_F(PreformatDialogs, PropertiesEditTheGivenRecord) {
  preformat tool;
  p_format_prop_s record = tool.props;
  std::string key, description;
  // The order of the steps matters: selecting style 12 shows its key and description in 207 and
  // 208, so both are read before 208 is typed over. OK must store the edits to the selected style
  // without another style being selected first.
  const int result = page_driver::run(
      "Format Text",
      {type(201, "4"), type(202, "72"), type(204, "8"), select_style(12), read_text(207, &key),
       read_text(208, &description), type(208, "Wide para"), type(211, "auto"), page_driver::ok()},
      [&] { return tool.preformatted_props_dialog(&record); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(key, "Alt+3");
  EXPECT_EQ(description, "Para-3");
  EXPECT_EQ(record.auto_indent, 4);
  EXPECT_EQ(record.reflow_width, 72);
  EXPECT_EQ(record.first_indent, 8);
  EXPECT_STREQ(record.reflow[12].description, "Wide para");
  EXPECT_EQ(record.reflow[12].right_margin, P_FORMAT_AUTO);
  // The object's own copy is untouched; Cancel changes nothing.
  EXPECT_EQ(tool.props.auto_indent, 6);
  // The copy is taken after the first run, so the comparison covers the whole record, including
  // fields this test never names.
  const p_format_prop_s before = record;
  EXPECT_EQ(page_driver::run("Format Text", {type(201, "5"), page_driver::cancel()},
                             [&] { return tool.preformatted_props_dialog(&record); }),
            ERROR_CANCEL);
  EXPECT_EQ(std::memcmp(&before, &record, sizeof record), 0);
}

TEST_F(PreformatDialogs, PropertyChecksKeepTheDialogOpen) {
  struct row {
    const char* name;
    std::vector<std::pair<int, const char*>> typed;  // control, text
    int expected;
    const char* box;
  };
  // The row with a style margin of 132 shows that the limit itself is allowed: three quarters of
  // 132 is 99, and a left indent of 99 passes.
  const row cases[] = {
      {"an indent unit too large for the margin", {{201, "13"}}, static_cast<int>(0x800000C9u),
       "The Auto Indent value is too large"},
      {"a margin under 10", {{202, "9"}}, static_cast<int>(0x800000CAu), nullptr},
      {"a left indent past three quarters", {{210, "61"}}, static_cast<int>(0x800000D2u), "Left Indent"},
      {"a first indent past three quarters", {{209, "61"}}, static_cast<int>(0x800000D1u), "First Indent"},
      {"a style margin under 40", {{211, "39"}}, static_cast<int>(0x800000D3u), nullptr},
      {"a style margin of its own", {{211, "132"}, {210, "99"}}, 0, nullptr},
      {"a margin that is no number", {{201, "six"}}, static_cast<int>(0x80000000u), nullptr},
  };
  for (const row& c : cases) {
    SCOPED_TRACE(c.name);
    page_driver::boxes().clear();
    preformat tool;
    text_props_page page(tool.props);
    // A start value that matches no expected code makes the test fail if the validating step never
    // runs.
    int checked = 12345;
    std::vector<step> steps;
    for (const auto& [control, text] : c.typed) steps.push_back(type(control, text));
    // Calling validate directly yields its exact code while the page is still open. It must come
    // after the typing steps and before Cancel, which closes the dialog.
    steps.push_back([&] { checked = page.validate(); });
    steps.push_back(page_driver::cancel());
    dialog sheet;
    sheet.hinstance = format::instance();
    sheet.mode = dialog::MODAL;
    std::snprintf(sheet.caption, sizeof sheet.caption, "Checks");
    sheet.pages[0] = &page;
    page_driver::run("Checks", steps, [&] { return sheet.open(); });
    // The page is a local object of this test, so the sheet's pointer to it is cleared before the
    // sheet is destroyed.
    sheet.pages[0] = nullptr;
    // Here 0x80000000 serves as a pattern: only the top byte is compared, and the lower 24 bits
    // may hold anything.
    if (c.expected == static_cast<int>(0x80000000u)) {
      EXPECT_EQ(static_cast<uint32_t>(checked) & 0xFF000000u, 0x80000000u);
    } else {
      EXPECT_EQ(checked, c.expected);
    }
    if (c.box) {
      EXPECT_TRUE(box_said(c.box));
    }
  }
}

TEST_F(PreformatDialogs, DefaultsRebuildTheStylesFromTheIndentUnit) {
  preformat tool;
  p_format_prop_s record = tool.props;
  // An odd value is planted so that the rebuild is visible. With a unit of 4, style 1 must come
  // back with a first indent of 4 and a left indent of 8. The unit is typed before 213 is clicked,
  // since the rebuild uses the value in the field, not the 6 the record started with.
  record.reflow[1].first_indent = 33;
  EXPECT_EQ(page_driver::run("Format Text", {type(201, "4"), click(213), page_driver::ok()},
                             [&] { return tool.preformatted_props_dialog(&record); }),
            0);
  EXPECT_EQ(record.auto_indent, 4);
  EXPECT_EQ(record.reflow[1].first_indent, 4);
  EXPECT_EQ(record.reflow[1].left_indent, 8);
}

TEST_F(PreformatDialogs, FillSettingsKeepTheirBlanks) {
  preformat tool;
  // Passing null edits the tool's own props, which the checks below read. The leading blank of "
  // .-" is part of the pattern and must not be trimmed.
  EXPECT_EQ(page_driver::run("Fill Properties", {type(201, " .-"), check(202), check(203), page_driver::ok()},
                             [&] { return tool.fill_props_dialog(nullptr); }),
            0);
  EXPECT_STREQ(tool.props.fill_string, " .-");
  EXPECT_EQ(tool.props.fill_blank_lines, 1);
  EXPECT_EQ(tool.props.fill_tight_in, 1);
  // Longer than 24 characters: cut.
  EXPECT_EQ(page_driver::run("Fill Properties", {type(201, "abcdefghijklmnopqrstuvwxyz"), page_driver::ok()},
                             [&] { return tool.fill_props_dialog(nullptr); }),
            0);
  EXPECT_STREQ(tool.props.fill_string, "abcdefghijklmnopqrstuvwx");
}

TEST_F(PreformatDialogs, TheRuleTypeIsAskedAndRemembered) {
  preformat::remembered_rule_type() = 0;
  const text_lines text = {"Heading", "", "body"};
  document_fixture doc(text);
  preformat tool;
  std::string sample;
  // OK with no type: refused with 10051; then single full width.
  EXPECT_EQ(page_driver::run("Text Lines",
                             {read_text(210, &sample), page_driver::ok(), check(203), click(203), page_driver::ok()},
                             [&] { return tool.insert_line(&doc.exchange, PF_RULE_ASK); }),
            0);
  EXPECT_EQ(sample, "[Make a selection for a line type]");
  EXPECT_TRUE(box_said("Select a line type before continuing."));
  EXPECT_EQ(doc.all(), (text_lines{"Heading", std::string(80, '-'), "", "body"}));
  EXPECT_EQ(preformat::remembered_rule_type(), 3);
  // Next time the type is chosen already; a blank caret line turns off the
  // underline types.
  doc.caret(0, 2);
  // Starts as true, so the check below fails if the step never reads the control.
  bool underline_enabled = true;
  EXPECT_EQ(page_driver::run("Text Lines", {read_enabled(205, &underline_enabled), page_driver::ok()},
                             [&] { return tool.insert_line(&doc.exchange, PF_RULE_ASK); }),
            0);
  EXPECT_FALSE(underline_enabled);
  // On a blank caret line the rule ends up at that line's own index, 2, whereas under the heading
  // it went in on the line after the caret.
  EXPECT_EQ(doc.all()[2], std::string(80, '-'));
  // Cancel inserts nothing.
  const text_lines now = doc.all();
  EXPECT_EQ(page_driver::run("Text Lines", {page_driver::cancel()},
                             [&] { return tool.insert_line(&doc.exchange, PF_RULE_ASK); }),
            ERROR_CANCEL);
  EXPECT_EQ(doc.all(), now);
}

TEST_F(PreformatDialogs, MakeDefaultHidesTheRemoveDialogUnlessShiftIsHeld) {
  // With the options zeroed the dialog shows on the first call; what it stores is then used by the
  // two blocks that follow, so their order matters.
  preformat::remembered_remove_options() = {};
  const text_lines text = {"--- ---", "text"};
  preformat tool;
  {
    document_fixture doc(text);
    doc.select(0, 0, 2, 1);
    EXPECT_EQ(page_driver::run("Remove Lines/Rules", {check(201), check(203), page_driver::ok()},
                               [&] { return tool.remove_lines(&doc.exchange); }),
              0);
    EXPECT_EQ(doc.all(), (text_lines{"", "text"}));
    EXPECT_TRUE(box_said("Hold the Shift Key to bring this dialog back into view the next time the functions is used."));
  }
  // No dialog now: the remembered options are used at once.
  {
    document_fixture doc(text);
    doc.select(0, 0, 2, 1);
    // Called without the page driver, since no dialog is expected and no steps are prepared to
    // close one.
    EXPECT_EQ(tool.remove_lines(&doc.exchange), 0);
    EXPECT_EQ(doc.all(), (text_lines{"", "text"}));
  }
  // With Shift held it shows again.
  platform::set_key_down(0x10, true);
  {
    document_fixture doc(text);
    doc.select(0, 0, 2, 1);
    bool shown = false;
    EXPECT_EQ(page_driver::run("Remove Lines/Rules", {[&] { shown = true; }, page_driver::cancel()},
                               [&] { return tool.remove_lines(&doc.exchange); }),
              ERROR_CANCEL);
    EXPECT_TRUE(shown);
    // The remembered options would have emptied the first line, so unchanged text shows that
    // Cancel wins over them.
    EXPECT_EQ(doc.all(), text);
  }
}

}  // namespace
}  // namespace preformat_test
