// The form properties command on small documents, its sheet offscreen and
// worked by posted steps under a watchdog: finding the FORM (in its tag,
// by the scan, not at all), the refusals, the action and method rules, the
// options and dimensions, and the written tag read again by the tokenizer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "FrameWork/Forms/core/tests/forms_sheet_steps.h"
#include "FrameWork/Forms/core/tests/forms_test_support.h"
#include "FrameWork/Forms/forms/form_page.h"
#include "FrameWork/Forms/forms/html_forms.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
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

namespace {

// Runs the form_properties command of html_forms on small documents and checks the FORM tag it
// writes, the messages it shows and the text around the tag. A test loads markup, sets the caret,
// and calls run, which puts a script in place for the sheet with this caption before the command
// starts. The steps work while the command is waiting on its sheet, and the FORM tag is then
// parsed again from the document's text. The box count and the silent cancel flag outlive a single
// run, so tests reset them where they matter.
constexpr char CAPTION[] = "FORM Container Properties";
using attributes = std::map<std::string, std::string>;
using namespace forms_test::sheet;

class FormProperties : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
  }
  void TearDown() override {
    // The flag sits in the application record and not in the fixture. Clearing it here keeps a
    // test that stopped halfway from changing how questions are answered in the next one.
    support::app()->flags &= ~mb::FLAG_SILENT_CANCEL;
    platform::ui_set_quiet(false);
  }
  void load(const std::string& html) {
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(document.map_string(html.c_str(), &flags, nullptr), 0);
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
    exchange.select_mode = 0;
  }
  // The caret before the first character of `marker` (on its line).
  void caret_at(const std::string& html, const std::string& marker) {
    const size_t at = html.find(marker);
    // A failed ASSERT leaves this helper but not the test that called it, so the test goes on with
    // the old caret.
    ASSERT_NE(at, std::string::npos) << marker;
    const size_t line_start = html.rfind('\n', at);
    int line = 0;
    for (size_t i = 0; i < at; ++i) line += html[i] == '\n';
    exchange.caret_column = exchange.edit_column =
        static_cast<int>(line_start == std::string::npos ? at : at - line_start - 1);
    exchange.caret_line = exchange.edit_line = line;
  }
  int run(std::vector<dialog_script::step> steps, bool* seen = nullptr) {
    dialog_script script(CAPTION, std::move(steps));
    html_forms tool;
    const int result = tool.form_properties(&exchange);
    EXPECT_FALSE(script.fired);
    // Separates a sheet that opened from a refusal before it, which the return value alone may not
    // show.
    if (seen) *seen = script.seen;
    return result;
  }
  // The FORM start tag of the document as read back.
  attributes form_attributes() {
    // Takes the first FORM, so the test documents hold just one.
    for (const auto& tag : forms_test::start_tags(document_text(document)))
      if (tag.name == "FORM") return tag.attributes;
    ADD_FAILURE() << "no FORM in " << document_text(document);
    return {};
  }

  mapped_data document;
  edit_data_exchange exchange;
};

TEST_F(FormProperties, FindsTheFormAroundTheCaret) {
  const std::string html =
      "<BODY>\n<FORM ACTION=\"/go\" METHOD=post ENCTYPE=\"multipart/form-data\" ACCEPT-CHARSET=\"utf-8\">\n"
      "<P><LABEL>Name <INPUT TYPE=text NAME=n></LABEL></P>\n</FORM>\n<P>after</P>\n</BODY>";
  // Pressing OK without a change must give back these four attributes, whether or not a page field
  // shows them.
  const attributes kept = {{"ACTION", "/go"},
                           {"METHOD", "post"},
                           {"ENCTYPE", "multipart/form-data"},
                           {"ACCEPT-CHARSET", "utf-8"}};
  struct row {
    const char* marker;
    int result;
    bool dialog;
  } rows[] = {
      {"ACTION=", 0, true},     // in the FORM start tag: no scan
      {"Name <", 0, true},      // deep inside: found by the scan
      {"after", ERROR_EOD, false},  // after the form's end: 1003
  };
  for (const row& r : rows) {
    load(html);
    caret_at(html, r.marker);
    // Makes the count checked below belong to this row alone.
    platform::ui_reset_box_count();
    bool seen = false;
    EXPECT_EQ(run({press(IDOK)}, &seen), r.result) << r.marker;
    EXPECT_EQ(seen, r.dialog) << r.marker;
    if (r.dialog) {
      EXPECT_EQ(form_attributes(), kept) << r.marker;
      // With ACTION and METHOD both present there is nothing to ask, so a single message would
      // mean a field was not read from the tag.
      EXPECT_EQ(platform::ui_box_count(), 0u) << platform::ui_last_box_text();
    } else {
      EXPECT_NE(platform::ui_last_box_text().find("Unable to locate FORM start."), std::string::npos)
          << platform::ui_last_box_text();
      EXPECT_EQ(document_text(document), html);
    }
  }
}

// A FORM whose end tag is missing is still found from inside it.
TEST_F(FormProperties, AnUnclosedFormIsFoundFromInside) {
  const std::string html = "<BODY><FORM ACTION=a METHOD=get>\n<P>Name <INPUT NAME=n>\n</BODY>";
  load(html);
  caret_at(html, "Name");
  ASSERT_EQ(run({type(form_page::NAME, "f"), press(IDOK)}), 0);
  EXPECT_EQ(form_attributes(), (attributes{{"ACTION", "a"}, {"METHOD", "get"}, {"NAME", "f"}}));
  // Writing the start tag must leave the text behind it alone, and must not supply the missing end
  // tag.
  EXPECT_NE(document_text(document).find("\n<P>Name <INPUT NAME=n>\n</BODY>"), std::string::npos);
}

TEST_F(FormProperties, AnySelectionIsRefused) {
  const std::string html = "<FORM ACTION=a METHOD=get>\n<INPUT NAME=x>\n</FORM>";
  load(html);
  caret_at(html, "ACTION");
  // Columns 0 to 5 cover just "<FORM". The caret is inside the start tag, where the command would
  // otherwise succeed, so the refusal is due to the selection.
  exchange.set_select(0, 0, 5, 0, 1, 0);
  bool seen = false;
  EXPECT_EQ(run({press(IDOK)}, &seen), ERROR_CANCEL);
  EXPECT_FALSE(seen);
  EXPECT_NE(platform::ui_last_box_text().find("adjusting the properties for input control."), std::string::npos)
      << platform::ui_last_box_text();
  EXPECT_EQ(document_text(document), html);
}

TEST_F(FormProperties, FieldsWrittenBack) {
  // Declared ahead of the rows because one of their steps keeps its address and fills it while the
  // sheet is open.
  std::string shown_action;
  // An emptied action and a missing one differ: clearing the field writes ACTION="" without a
  // question, while a tag with no ACTION asks first and then leaves it out. Choosing the first
  // method item likewise drops METHOD after a message, and item 2 writes post.
  struct row {
    const char* name;
    const char* form;
    std::vector<dialog_script::step> steps;
    attributes expected;
    const char* box;  // a message expected, or null for none
  } rows[] = {
      {"no change", "<FORM ACTION=a METHOD=get TARGET=_top NAME=f ID=i>", {press(IDOK)},
       {{"ACTION", "a"}, {"METHOD", "get"}, {"TARGET", "_top"}, {"NAME", "f"}, {"ID", "i"}}, nullptr},
      {"empty action asks nothing", "<FORM ACTION=a METHOD=get>", {type(form_page::ACTION, ""), press(IDOK)},
       {{"ACTION", ""}, {"METHOD", "get"}}, nullptr},
      {"default action confirmed", "<FORM METHOD=post>", {press(IDOK)}, {{"METHOD", "post"}},
       "Field 'Action (URL)' is considered required, continue without the field?"},
      {"default method", "<FORM ACTION=a METHOD=post>", {select_item(form_page::METHOD, 0), press(IDOK)},
       {{"ACTION", "a"}}, "Field 'Method' is a required parameter."},
      {"method chosen", "<FORM ACTION=a>", {select_item(form_page::METHOD, 2), press(IDOK)},
       {{"ACTION", "a"}, {"METHOD", "post"}}, nullptr},
      {"no validate added", "<FORM ACTION=a METHOD=get>", {tick(form_page::NOVALIDATE, 1), press(IDOK)},
       {{"ACTION", "a"}, {"METHOD", "get"}, {"NOVALIDATE", "novalidate"}}, nullptr},
      {"no validate removed", "<FORM ACTION=a METHOD=get NOVALIDATE>", {tick(form_page::NOVALIDATE, 0), press(IDOK)},
       {{"ACTION", "a"}, {"METHOD", "get"}}, nullptr},
      {"name and id", "<FORM ACTION=a METHOD=get>",
       {type(form_page::NAME, "order"), type(form_page::ID, "o1"), press(IDOK)},
       {{"ACTION", "a"}, {"METHOD", "get"}, {"NAME", "order"}, {"ID", "o1"}}, nullptr},
      // A value the tokenizer refused for running over two lines stays as written.
      {"title over two lines", "<FORM ACTION=a METHOD=get TITLE=\"one\ntwo\">", {press(IDOK)},
       {{"ACTION", "a"}, {"METHOD", "get"}, {"TITLE", "one\rtwo"}}, nullptr},
      {"action over two lines", "<FORM ACTION=\"/a\nb\" METHOD=get>",
       {read(form_page::ACTION, &shown_action), press(IDOK)}, {{"ACTION", "/a\rb"}, {"METHOD", "get"}}, nullptr},
      {"width and height as CSS", "<FORM ACTION=a METHOD=get>",
       {type(form_page::WIDTH, "200px"), type(form_page::HEIGHT, "5em"), press(IDOK)},
       {{"ACTION", "a"}, {"METHOD", "get"}, {"STYLE", "width: 200px; height: 5em"}}, nullptr},
  };
  for (row& r : rows) {
    // The rows give a start tag alone; the shared tail adds a control to put the caret in, so the
    // form is found from inside and not from its own tag.
    const std::string html = std::string(r.form) + "\n<INPUT NAME=x>\n</FORM>";
    load(html);
    caret_at(html, "<INPUT");
    platform::ui_reset_box_count();
    EXPECT_EQ(run(r.steps), 0) << r.name;
    // Compares the full map, so an attribute that was lost or added by the page fails the row as
    // well as a wrong value.
    EXPECT_EQ(form_attributes(), r.expected) << r.name << ": " << document_text(document);
    if (r.box)
      EXPECT_NE(platform::ui_last_box_text().find(r.box), std::string::npos) << r.name << ": "
                                                                             << platform::ui_last_box_text();
    else
      EXPECT_EQ(platform::ui_box_count(), 0u) << r.name << ": " << platform::ui_last_box_text();
    // The line break has to reach the page's field as a carriage return, the same form in which it
    // is read back from the written tag.
    if (std::string(r.name) == "action over two lines") EXPECT_EQ(shown_action, "/a\rb");
    // The rest of the document is as it was.
    const std::string text = document_text(document);
    EXPECT_NE(text.find("\n<INPUT NAME=x>\n</FORM>"), std::string::npos) << text;
  }
}

// Cancel on message 1001 returns to the page; cancelling the sheet then
// leaves the document as it was.
TEST_F(FormProperties, CancellingTheDefaultActionQuestionKeepsThePageOpen) {
  const std::string html = "<FORM METHOD=post>\n<INPUT NAME=x>\n</FORM>";
  load(html);
  caret_at(html, "<INPUT");
  bool still_open = false;
  // The order of the steps matters: the flag is set before OK so that the question about the
  // missing action is answered with Cancel, and it is cleared again before the sheet itself is
  // cancelled.
  EXPECT_EQ(run({[](HWND) { support::app()->flags |= mb::FLAG_SILENT_CANCEL; }, press(IDOK),
                 [&](HWND sheet) {
                   // Starts out false, so the test also fails if this step is not reached.
                   still_open = IsWindow(sheet);
                   support::app()->flags &= ~mb::FLAG_SILENT_CANCEL;
                 },
                 press(IDCANCEL)}),
            ERROR_CANCEL);
  EXPECT_TRUE(still_open);
  EXPECT_EQ(document_text(document), html);
}

}  // namespace
