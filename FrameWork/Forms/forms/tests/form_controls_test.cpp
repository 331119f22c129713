// Form controls on small documents, their sheets offscreen and worked by
// posted steps under a watchdog: inserting at the caret (and the starting
// values of the next insert), collecting the controls at the caret or in a
// selection, the refusals, the button and input sheets' rules, and every
// written tag read again by the tokenizer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "FrameWork/Forms/core/tests/forms_sheet_steps.h"
#include "FrameWork/Forms/core/tests/forms_test_support.h"
#include "FrameWork/Forms/forms/control_pages.h"
#include "FrameWork/Forms/forms/html_forms.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "Platform/user_interface.h"
#include "Platform/win/dialog.h"
#include "Platform/win/property_sheet.h"
#include "Platform/win/window.h"

using namespace win;
using forms_test::dialog_script;
using forms_test::tag_s;

namespace {

using attributes = std::map<std::string, std::string>;
using namespace forms_test::sheet;

// Runs the insert and properties commands of html_forms on documents mapped from strings and
// compares what they leave behind. A test loads its markup, puts a caret or selection into the
// exchange, and calls a command while a dialog_script works the sheet with the expected caption.
// The steps run inside that call, so the strings and flags they fill are compared after it
// returns. Results are read from the document's text, either directly or as start tags parsed
// again. The helpers share one document, exchange and source string, so load comes before the
// caret or selection is set.
class FormControls : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a platform already set in the environment, so a developer can
    // watch the sheets on a real display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    // Tests that expect exactly one message count from this zero.
    platform::ui_reset_box_count();
  }
  void TearDown() override { platform::ui_set_quiet(false); }
  void load(const std::string& html) {
    // caret_at looks its marker up in this copy, so the caret refers to the text as loaded and not
    // as later edited.
    source = html;
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(document.map_string(html.c_str(), &flags, nullptr), 0);
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
    // A row that follows a selected one in the same test must start with a bare caret again.
    exchange.select_mode = 0;
  }
  // The caret before the first character of `marker` (its last line).
  void caret_at(const std::string& marker, int offset = 0) {
    const size_t at = source.find(marker) + static_cast<size_t>(offset);
    int line = 0;
    size_t line_start = 0;
    for (size_t i = 0; i < at; ++i)
      if (source[i] == '\n') ++line, line_start = i + 1;
    exchange.caret_column = exchange.edit_column = static_cast<int>(at - line_start);
    exchange.caret_line = exchange.edit_line = line;
  }
  // The end is column 0 of the line numbered by the line total. Lines count from 0, so this lies
  // past the last one and takes it in whole.
  void select_all() { exchange.set_select(0, 0, 0, document.get_total_lines(), 1, 0); }
  int properties(const std::string& caption, std::vector<step> steps, bool* seen = nullptr) {
    // The script has to exist before the command is called, because the command does not return
    // until its sheet is closed.
    dialog_script script(caption, std::move(steps));
    html_forms tool;
    const int result = tool.control_properties(&exchange);
    // A watchdog that had to step in fails the test here and names the sheet that was waited for.
    EXPECT_FALSE(script.fired) << caption;
    // Lets a caller tell a sheet that was cancelled from a command that refused without one, since
    // both can return ERROR_CANCEL.
    if (seen) *seen = script.seen;
    return result;
  }
  int insert(int function_id, const std::string& caption, std::vector<step> steps) {
    dialog_script script(caption, std::move(steps));
    html_forms tool;
    const int result = tool.control_insert(&exchange, function_id);
    EXPECT_FALSE(script.fired) << caption;
    return result;
  }
  // Parses the current text at each call, so a result taken before a command does not show what
  // the command wrote.
  std::vector<tag_s> tags() { return forms_test::start_tags(document_text(document)); }
  // The attributes of the n-th start tag named `name`.
  attributes of(const char* name, int n = 0) {
    // The count goes down only on a matching name, because && skips the decrement otherwise. With
    // n = 1 the first match lowers it to 0 and the second is returned.
    for (const tag_s& tag : tags())
      if (tag.name == name && n-- == 0) return tag.attributes;
    // ADD_FAILURE does not end the function, so an empty map is returned and the caller's
    // comparison still runs.
    ADD_FAILURE() << "no " << name << " in " << document_text(document);
    return {};
  }

  std::string source;
  mapped_data document;
  edit_data_exchange exchange;
};

// The button starting values change with every confirmed insert, so the
// first insert of the process comes first here.
TEST_F(FormControls, ButtonInsertsStartFromTheLastConfirmedOne) {
  // Googletest runs the tests of a suite in the order they are defined unless told to shuffle,
  // which is why this test must stay ahead of the others that insert a button.
  load("<P>Send: </P>");
  caret_at("</P>");
  std::string type_shown, text_shown;
  ASSERT_EQ(insert(HTML_FORM_INSERT_BUTTON, "Insert BUTTON Style Form Control",
                   {read_choice(ctrl_01a_page::TYPE, &type_shown), read(ctrl_01a_page::TEXT, &text_shown),
                    press(IDOK)}),
            0);
  EXPECT_EQ(type_shown, "Submit");
  EXPECT_EQ(text_shown, "Submit");
  std::string written = document_text(document);
  EXPECT_EQ(of("BUTTON"), (attributes{{"TYPE", "submit"}}));
  EXPECT_NE(written.find(">Submit</"), std::string::npos) << written;
  // rfind with position 0 can match only at the start, so a result of 0 means "begins with". The
  // text before the caret must be untouched.
  EXPECT_EQ(written.rfind("<P>Send: <", 0), 0u) << written;
  EXPECT_EQ(written.substr(written.size() - 4), "</P>") << written;

  load("<P>x</P>");
  caret_at("x");
  // Confirming with reset and "Clear" is what changes the starting values that the third insert
  // reads.
  ASSERT_EQ(insert(HTML_FORM_INSERT_BUTTON, "Insert BUTTON Style Form Control",
                   {choose(ctrl_01a_page::TYPE, 1), type(ctrl_01a_page::TEXT, "Clear"), press(IDOK)}),
            0);
  EXPECT_EQ(of("BUTTON"), (attributes{{"TYPE", "reset"}}));
  load("<P>y</P>");
  caret_at("y");
  // Shows the values of the second insert although a new html_forms object is used, so they
  // outlive the tool. Cancelling must leave the paragraph as it was.
  ASSERT_EQ(insert(HTML_FORM_INSERT_BUTTON, "Insert BUTTON Style Form Control",
                   {read_choice(ctrl_01a_page::TYPE, &type_shown), read(ctrl_01a_page::TEXT, &text_shown),
                    press(IDCANCEL)}),
            ERROR_CANCEL);
  EXPECT_EQ(type_shown, "Reset");
  EXPECT_EQ(text_shown, "Clear");
  EXPECT_EQ(document_text(document), "<P>y</P>");
}

TEST_F(FormControls, InputInsertedAtTheCaret) {
  struct row {
    int function_id;
    const char* type;
  } rows[] = {
      {HTML_FORM_INSERT_TEXT, "text"},       {HTML_FORM_INSERT_CHECK, "checkbox"}, {HTML_FORM_INSERT_RADIO, "radio"},
      {HTML_FORM_INSERT_HIDDEN, "hidden"},   {HTML_FORM_INSERT_FILE, "file"},
  };
  for (const row& r : rows) {
    load("<P>Name: here</P>");
    caret_at("here");
    ASSERT_EQ(insert(r.function_id, "Insert INPUT Style Form Control", {press(IDOK)}), 0) << r.type;
    const std::string written = document_text(document);
    // The whole attribute map is compared, so an extra attribute such as an empty NAME would fail
    // the row too.
    EXPECT_EQ(of("INPUT"), (attributes{{"TYPE", r.type}})) << written;
    EXPECT_EQ(written.rfind("<P>Name: <", 0), 0u) << written;
    EXPECT_NE(written.find(">here</P>"), std::string::npos) << written;
    // The caret ends after the new tag.
    EXPECT_EQ(written.substr(static_cast<size_t>(exchange.caret_column), 4), "here") << written;
  }
}

TEST_F(FormControls, InsertRefusals) {
  struct row {
    int function_id;
    bool selection;
    int result;
    const char* box;
  } rows[] = {
      {HTML_FORM_INSERT_TEXT, true, ERROR_CANCEL, "adjusting the properties for input control."},
      {HTML_FORM_INSERT_COMBO, false, ERROR_CANCEL, "Not complete"},
      {HTML_FORM_INSERT_LIST, false, ERROR_CANCEL, "Not complete"},
      {HTML_FORM_INSERT_TEXTAREA, false, ERROR_CANCEL, "Not complete"},
      {11840, false, static_cast<int>(0xC6000002u), "html_forms::control_insert"},
  };
  for (const row& r : rows) {
    load("<P>abc</P>");
    caret_at("b");
    if (r.selection) exchange.set_select(3, 0, 5, 0, 1, 0);
    // The caption "-" with no steps stands for "no sheet expected"; the refusal has to come back
    // from the command itself.
    EXPECT_EQ(insert(r.function_id, "-", {}), r.result) << r.function_id;
    EXPECT_NE(platform::ui_last_box_text().find(r.box), std::string::npos) << platform::ui_last_box_text();
    EXPECT_EQ(document_text(document), "<P>abc</P>");
  }
}

TEST_F(FormControls, WhatTheCaretOrSelectionCollects) {
  // Puts the text 101 lines below the control with no other tag in between, so the distance alone
  // keeps the control from being found. In the row before it, the control is near but in another
  // paragraph.
  std::string far(101, '\n');
  struct row {
    std::string html;
    const char* marker;  // caret before it; null: the whole document selected
    int result;
    const char* caption;  // the sheet expected, or the message
  } rows[] = {
      {"<P>a <INPUT TYPE=text NAME=t> b</P>", "NAME=t", ERROR_CANCEL, "Input Properties for One Element"},
      {"<P>a <INPUT TYPE=text NAME=t> b</P>", " b", ERROR_CANCEL, "Input Properties for One Element"},
      {"<P><INPUT NAME=t></P><P>later</P>", "later", ERROR_CANCEL, "Unable to locate block to change properties."},
      {"<INPUT NAME=t>" + far + "text", "text", ERROR_CANCEL, "Unable to locate block to change properties."},
      {"<P><INPUT NAME=a><INPUT NAME=b><INPUT TYPE=checkbox NAME=c></P>", nullptr, ERROR_SOFT,
       "Only one type of control can be selected for properties adjustment."},
      {"<P><SELECT NAME=s><OPTION>1</SELECT></P>", "<OPTION", ERROR_CANCEL, "Select not complete"},
      {"<P><TEXTAREA NAME=s>t</TEXTAREA></P>", ">t<", ERROR_CANCEL, "TextArea not complete"},
      {"<P><INPUT TYPE=text NAME=a> <INPUT TYPE=password NAME=b></P>", nullptr, ERROR_CANCEL,
       "Input Properties for 2 Elements"},
      {"<P>Go <B>now</B> <INPUT TYPE=text NAME=a></P>", "now", ERROR_CANCEL, "Unable to locate block"},
  };
  for (const row& r : rows) {
    load(r.html);
    if (r.marker)
      caret_at(r.marker);
    else
      select_all();
    bool seen = false;
    // One column holds either a sheet's caption or a message, and "Properties for" occurs in the
    // captions alone. The messages write "properties" in lower case.
    const bool sheet = std::string(r.caption).find("Properties for") != std::string::npos;
    // Where a sheet opens, ERROR_CANCEL comes from the posted Cancel. Where none opens, the step
    // finds nothing to press and the result is the command's own refusal.
    EXPECT_EQ(properties(sheet ? r.caption : "-", {press(IDCANCEL)}, &seen), r.result) << r.caption;
    EXPECT_EQ(seen, sheet) << r.caption;
    if (!sheet)
      EXPECT_NE(platform::ui_last_box_text().find(r.caption), std::string::npos) << platform::ui_last_box_text();
    // Holds for both kinds of row, as a cancelled sheet and a refusal must both leave the text
    // character for character.
    EXPECT_EQ(document_text(document), r.html);
  }
}

TEST_F(FormControls, TwoButtonsWithDifferentContents) {
  const std::string html = "<FORM><BUTTON TYPE=submit NAME=y>Yes</BUTTON> <BUTTON TYPE=submit NAME=n>No</BUTTON></FORM>";
  // A null typed text means OK is pressed with "(mixed)" still in the field. That placeholder must
  // not be written as content, so Yes and No both stay; typed text goes into both buttons.
  struct row {
    const char* typed;
    const char* expected;
  } rows[] = {
      {nullptr, html.c_str()},
      {"Send", "<FORM><BUTTON TYPE=submit NAME=y>Send</BUTTON> <BUTTON TYPE=submit NAME=n>Send</BUTTON></FORM>"},
  };
  for (const row& r : rows) {
    load(html);
    select_all();
    std::string shown;
    std::vector<step> steps = {read(ctrl_01a_page::TEXT, &shown)};
    if (r.typed) steps.push_back(type(ctrl_01a_page::TEXT, r.typed));
    steps.push_back(press(IDOK));
    ASSERT_EQ(properties("Button Properties for 2 Elements", steps), 0);
    EXPECT_EQ(shown, "(mixed)");
    // Comparing parsed tags checks names and attributes without tying the test to how a rewritten
    // tag is spelled. The contents lie outside the tags and are checked next.
    EXPECT_EQ(forms_test::start_tags(document_text(document)), forms_test::start_tags(r.expected));
    std::string written = document_text(document);
    // Checks presence and absence together: after typing "Send" the written text must have
    // ">Send<" and have lost both ">Yes<" and ">No<".
    for (const char* content : {">Yes<", ">No<", ">Send<"})
      EXPECT_EQ(written.find(content) != std::string::npos, std::string(r.expected).find(content) != std::string::npos)
          << written;
  }
}

// A script over two lines in one of two buttons is kept when their text is
// changed: merged with the other, it reads "(mixed)", not none.
TEST_F(FormControls, AScriptOverTwoLinesSurvivesEditingTwoButtons) {
  load("<P><BUTTON TYPE=submit ONCLICK=\"go(\n1)\">Yes</BUTTON> <BUTTON TYPE=submit>No</BUTTON></P>");
  select_all();
  ASSERT_EQ(properties("Button Properties for 2 Elements", {type(ctrl_01a_page::TEXT, "Send"), press(IDOK)}), 0);
  // The newline inside the quoted value is read back as a carriage return, so the expected string
  // differs from the loaded one.
  EXPECT_EQ(of("BUTTON", 0), (attributes{{"TYPE", "submit"}, {"ONCLICK", "go(\r1)"}})) << document_text(document);
  // The second button had no script, and the merged value must not be copied into it.
  EXPECT_EQ(of("BUTTON", 1), (attributes{{"TYPE", "submit"}}));
}

// A BUTTON without its end tag is left as it is, with one message for all.
TEST_F(FormControls, ButtonsWithoutEndTagsAreLeftAlone) {
  const std::string html = "<P><BUTTON TYPE=submit>One <BUTTON TYPE=submit>Two</P><P><BUTTON TYPE=submit>Three";
  load(html);
  select_all();
  bool seen = false;
  // None of the three buttons can be edited, so no sheet opens and the posted OK is never used.
  EXPECT_EQ(properties("-", {press(IDOK)}, &seen), ERROR_CANCEL);
  EXPECT_EQ(platform::ui_box_count(), 1u);
  EXPECT_NE(platform::ui_last_box_text().find("Unable to locate all block endings"), std::string::npos)
      << platform::ui_last_box_text();
  EXPECT_EQ(document_text(document), html);

  // Beside a closed one: that one is edited, the open one kept.
  const std::string mixed = "<P><BUTTON TYPE=submit>Open</P><P><BUTTON TYPE=submit>Shut</BUTTON></P>";
  load(mixed);
  select_all();
  // Starts the count again, so that the final check sees just the message for the open button in
  // this second document.
  platform::ui_reset_box_count();
  ASSERT_EQ(properties("Button Properties for One Element", {type(ctrl_01a_page::TEXT, "Done"), press(IDOK)}), 0);
  const std::string written = document_text(document);
  // Thirty characters cover the open button's tag, its text and all but the last character of
  // "</P>", so a change to that button would show.
  EXPECT_EQ(written.substr(0, 30), mixed.substr(0, 30)) << written;
  EXPECT_NE(written.find(">Done</"), std::string::npos) << written;
  EXPECT_EQ(written.find("Shut"), std::string::npos) << written;
  EXPECT_EQ(platform::ui_box_count(), 1u);
}

TEST_F(FormControls, ButtonTypesMixedNeedAChoice) {
  const std::string html = "<P><BUTTON TYPE=submit>A</BUTTON><BUTTON TYPE=reset>B</BUTTON></P>";
  load(html);
  select_all();
  std::string shown, box;
  // OK is refused while the type is mixed and the sheet stays open, which is why the message can
  // be read next and a Cancel is still needed to end the sheet.
  EXPECT_EQ(properties("Button Properties for 2 Elements",
                       {read_choice(ctrl_01a_page::TYPE, &shown), press(IDOK), last_box(&box), press(IDCANCEL)}),
            ERROR_CANCEL);
  EXPECT_EQ(shown, "(mixed)");
  EXPECT_NE(box.find("Select a control type."), std::string::npos) << box;
  EXPECT_EQ(document_text(document), html);
}

TEST_F(FormControls, InputSheetRules) {
  // The rows pair a change with the attributes that survive it. Turning text into a checkbox drops
  // SRC and ALT. Turning it into a button drops SIZE and MAXLENGTH if the second page was opened,
  // but keeps them if it was not, since an unopened page changes nothing.
  struct row {
    const char* name;
    const char* html;
    std::vector<step> steps;
    int result;
    attributes expected;  // of the first INPUT
    const char* box;      // part of the last message, or null
  } rows[] = {
      {"text and password edited together", "<P><INPUT TYPE=text NAME=a> <INPUT TYPE=password NAME=b></P>",
       {tick(ctrl_02a_page::DISABLED, 1), press(IDOK)}, 0, {{"TYPE", "text"}, {"NAME", "a"}, {"DISABLED", "disabled"}},
       nullptr},
      {"image needs a source", "<P><INPUT TYPE=checkbox CHECKED NAME=c></P>",
       {choose(ctrl_02a_page::TYPE, 4), press(IDOK), press(IDCANCEL)}, ERROR_CANCEL,
       {{"TYPE", "checkbox"}, {"CHECKED", "checked"}, {"NAME", "c"}}, "Image Source"},
      {"image with a source", "<P><INPUT TYPE=checkbox CHECKED NAME=c></P>",
       {choose(ctrl_02a_page::TYPE, 4), type(ctrl_02a_page::SOURCE, "go.gif"), press(IDOK)}, 0,
       {{"TYPE", "image"}, {"SRC", "go.gif"}, {"NAME", "c"}}, nullptr},
      {"text to checkbox", "<P><INPUT TYPE=text SRC=x.gif ALT=y NAME=t></P>",
       {choose(ctrl_02a_page::TYPE, 1), tick(ctrl_02a_page::CHECKED, 1), press(IDOK)}, 0,
       {{"TYPE", "checkbox"}, {"NAME", "t"}, {"CHECKED", "checked"}}, nullptr},
      {"width and size", "<P><INPUT TYPE=text SIZE=20 NAME=t></P>",
       {page(1), type(ctrl_02b_page::WIDTH, "100px"), press(IDOK), press(IDCANCEL)}, ERROR_CANCEL,
       {{"TYPE", "text"}, {"SIZE", "20"}, {"NAME", "t"}}, "Either 'Width' or 'Size' can be used, but not both."},
      {"size page not opened", "<P><INPUT TYPE=text SIZE=20 MAXLENGTH=5 NAME=t></P>",
       {choose(ctrl_02a_page::TYPE, 0), press(IDOK)}, 0,
       {{"TYPE", "button"}, {"SIZE", "20"}, {"MAXLENGTH", "5"}, {"NAME", "t"}}, nullptr},
      {"size page opened", "<P><INPUT TYPE=text SIZE=20 MAXLENGTH=5 NAME=t></P>",
       {choose(ctrl_02a_page::TYPE, 0), page(1), press(IDOK)}, 0, {{"TYPE", "button"}, {"NAME", "t"}}, nullptr},
      {"bad tab position", "<P><INPUT TYPE=text NAME=t></P>",
       {page(2), type(ctrl_10a_page::TAB_POSITION, "x"), press(IDOK), press(IDCANCEL)}, ERROR_CANCEL,
       {{"TYPE", "text"}, {"NAME", "t"}}, "Tab Position"},
  };
  for (row& r : rows) {
    load(r.html);
    select_all();
    std::string box;
    // The reading step goes in just before the last one. For a refused row the order becomes OK,
    // read, Cancel, so the message is read while the sheet is still open. This insertion is why
    // the rows are not const.
    r.steps.insert(r.steps.end() - 1, last_box(&box));
    // The one row with a password field is the one with two controls, and the caption has to match
    // for the script to find its sheet.
    const std::string caption = std::string(r.html).find("password") != std::string::npos
                                    ? "Input Properties for 2 Elements"
                                    : "Input Properties for One Element";
    EXPECT_EQ(properties(caption, r.steps), r.result) << r.name;
    EXPECT_EQ(of("INPUT"), r.expected) << r.name << ": " << document_text(document);
    if (r.box) EXPECT_NE(box.find(r.box), std::string::npos) << r.name << ": " << box;
  }
}

// The checked box is offered to check boxes and radios, the image group to
// images only, read-only to all but buttons and images.
TEST_F(FormControls, InputPageControlStates) {
  struct row {
    int type;  // list index
    bool read_only, checked, source;
  } rows[] = {
      {0, false, false, false},  // Button
      {1, true, true, false},    // Checkbox
      {4, false, false, true},   // Image
      {6, true, true, false},    // Radio
      {9, true, false, false},   // Text
  };
  for (const row& r : rows) {
    load("<P><INPUT TYPE=text NAME=t></P>");
    // A caret inside the tag is enough to select the control, so no selection is needed.
    caret_at("NAME");
    bool read_only = false, checked = false, source = false;
    // The states are read after the type is chosen, since that choice is what enables or disables
    // the other controls.
    properties("Input Properties for One Element",
               {choose(ctrl_02a_page::TYPE, r.type), enabled(ctrl_02a_page::READ_ONLY, &read_only),
                enabled(ctrl_02a_page::CHECKED, &checked), enabled(ctrl_02a_page::SOURCE, &source), press(IDCANCEL)});
    EXPECT_EQ(read_only, r.read_only) << r.type;
    EXPECT_EQ(checked, r.checked) << r.type;
    EXPECT_EQ(source, r.source) << r.type;
  }
}

}  // namespace
