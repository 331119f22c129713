// The item at the caret: the properties command of the element or field
// found in real HTML, the refusals on closing tags and fields, the CSS
// declaration action and help on the item (its word, its help index and
// its messages).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "FrameWork/Frame/frame/frame_services.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/TextEdit/commands/html/tests/tv_html_test_support.h"
#include "FrameWork/TextEdit/commands/html/tv_html_item.h"

namespace {

// The top bit is set, so as an int the code is negative: it passes any "below 0" check yet stays
// distinct from a plain ERROR_CANCEL, which the tests below compare separately.
constexpr int ITEM_CANCEL_DETAIL = static_cast<int>(0x82100000u);

// Function-local statics hold what the hooks record, because the status lambda captures nothing
// and record_item_help is a free function, so neither can reach the fixture. The values outlive a
// test; whoever compares them has to clear them first.
std::string& item_status_text() {
  static std::string text;
  return text;
}
COLORREF& item_status_colour() {
  static COLORREF colour = 0;
  return colour;
}
std::string& item_help_topic() {
  static std::string topic;
  return topic;
}
// Copies the topic into the static text, so the comparison does not depend on how long the
// caller's buffer lives. The 0 is the result the successful help cases expect back from
// help_on_item.
int record_item_help(void* topic) {
  item_help_topic() = static_cast<const char*>(topic);
  return 0;
}

// Fixture with one HTML document whose lines and columns, both counted from 0, are written as
// plain numbers in the case tables. Changing a line of it means recounting the columns of the
// cases on that line.
class item_at_caret : public html_command_jig {
 protected:
  void SetUp() override {
    html_command_jig::SetUp();
    // A fatal failure in the base SetUp only leaves that function, so it has to be asked for here
    // before the rest relies on the window and document.
    if (HasFatalFailure()) return;
    saved_services = frame::installed_services();
    // The hook goes into a copy of the installed services, so the other services keep working and
    // TearDown can put the untouched set back.
    frame_services_s services = saved_services;
    services.set_status_message = [](const char* text, COLORREF colour, COLORREF, COLORREF) {
      item_status_text() = text;
      item_status_colour() = colour;
    };
    frame::set_services(services);
    item_status_text().clear();
    open_document(FILE_TYPE_HTML, {
                                      "<html><body>",
                                      "<table><tr><td>Cell</td></tr></table>",
                                      "<a href=\"x.htm\">link</a> <a name=\"here\">mark</a>",
                                      "<!-- a remark -->",
                                      "<!-- Field: Page; Sequence: 1 -->",
                                      "<!-- Field: /Page -->",
                                      "<p>Text <b>bold</b> <span>s</span><img src=\"a.png\"></p>",
                                      "<unknowntag>",
                                  });
  }
  void TearDown() override {
    frame::set_services(saved_services);
    html_command_jig::TearDown();
  }
  // Runs the properties command with the caret at the given place. The reset and the cleared
  // status come first, so that calls and status text afterwards belong to this dispatch alone; the
  // caret is set before it because the command takes no position.
  int props_at(int column, int line) {
    reset();
    item_status_text().clear();
    view->caret_column = column;
    view->caret_line = line;
    view->select_mode = 0;
    return dispatch(11871);
  }
  frame_services_s saved_services{};
};

TEST_F(item_at_caret, PropertiesOfTheElementAtTheCaret) {
  struct item_case {
    const char* where;
    int column, line;
    const char* call;  // null: no tool call
    int result;
  };
  const item_case cases[] = {
      {"on <td>", 12, 1, "table::table_properties_cell", 0},
      {"just behind <td>'s >", 15, 1, "table::table_properties_cell", 0},
      {"on <tr>", 8, 1, "table::table_properties_row", 0},
      {"on <table>", 2, 1, "table::table_properties", 0},
      {"on <body>", 8, 0, "header::body_properties", 0},
      {"on <html>", 1, 0, "header::document_namespace_properties", 0},
      {"A with HREF", 2, 2, "linking::link_properties", 0},
      {"A without HREF", 27, 2, "linking::anchor_properties", 0},
      {"a plain comment", 3, 3, "html_comments::comment_edit", 0},
      {"a page-break field", 3, 4, "editing::html_page_break_properties", 0},
      {"on <p>", 1, 6, "block::block_properties", 0},
      {"on <b>", 9, 6, "html_inline::inline_properties", 0},
      {"on <span>", 21, 6, "css_palette::element_properties", 0},
      {"on <img>", 37, 6, "html_image::image_reference", 0},
      {"an element without a command", 2, 7, nullptr, ERROR_FUNCTION_NOT_SUPPORTED},
  };
  for (const item_case& c : cases) {
    answers["html_comments::comment_edit"] = {0};
    EXPECT_EQ(c.result, props_at(c.column, c.line)) << c.where;
    if (c.call) {
      // Has to be fatal, as the next line reads calls[0], which does not exist when no tool was
      // called.
      ASSERT_EQ(1u, calls.size()) << c.where;
      EXPECT_EQ(c.call, calls[0].name) << c.where;
    } else {
      EXPECT_TRUE(calls.empty()) << c.where;
    }
  }
  // SPAN opens every CSS page.
  props_at(21, 6);
  ASSERT_EQ(1u, calls.size());
  // The whole argument list is compared, so an extra argument fails as well as a value other than
  // 0.
  EXPECT_EQ(std::vector<int64_t>{0}, calls[0].arguments);
}

TEST_F(item_at_caret, ClosingTagsAndFieldsHaveNoProperties) {
  struct closing_case {
    const char* where;
    int column, line;
    const char* status;
  };
  const closing_case cases[] = {
      {"</table>", 32, 1, "No Properties for Close Element"},
      {"</td>", 22, 1, "No Properties for Close Element"},
      {"the page field's end", 3, 5, "No Properties for Close Field"},
  };
  for (const closing_case& c : cases) {
    EXPECT_EQ(ERROR_CANCEL, props_at(c.column, c.line)) << c.where;
    EXPECT_TRUE(calls.empty()) << c.where;
    EXPECT_EQ(c.status, item_status_text()) << c.where;
    // A COLORREF keeps red in its lowest byte, so 192 is a dark red without green or blue.
    EXPECT_EQ(192u, item_status_colour()) << c.where;
  }
  // F12 is the same command.
  reset();
  // The caret is placed by hand because props_at dispatches 11871; the selection mode is still the
  // 0 left by the last case.
  view->caret_column = 32;
  view->caret_line = 1;
  EXPECT_EQ(ERROR_CANCEL, dispatch(11872));
}

TEST_F(item_at_caret, CssDeclarationAtTheCaret) {
  // A negative answer from the first tool is handed back as it is and ends the action:
  // declaration_properties must not appear among the calls.
  answers["css_palette::get_declaration"] = {static_cast<int>(0x81000000u)};
  EXPECT_EQ(static_cast<int>(0x81000000u), view->css_declaration_at_caret());
  EXPECT_EQ(std::vector<std::string>{"css_palette::get_declaration"}, call_names());
  reset();
  // With 0 from the first tool the second one runs, and its answer, 6, becomes the result.
  // Comparing the full list of names checks the order too.
  answers["css_palette::get_declaration"] = {0};
  answers["css_palette::declaration_properties"] = {6};
  EXPECT_EQ(6, view->css_declaration_at_caret());
  EXPECT_EQ((std::vector<std::string>{"css_palette::get_declaration", "css_palette::declaration_properties"}),
            call_names());
}

TEST_F(item_at_caret, HelpOnAnHtmlElementEndsInTheHelpTool) {
  view->caret_column = 12;
  view->caret_line = 1;
  EXPECT_EQ(0, view->help_on_item());
  ASSERT_EQ(1u, calls.size());
  EXPECT_EQ("help_tools::get_heml_help_topic", calls[0].name);
  // Compared without case, so the test does not fix whether the element name is passed as "td" or
  // "TD".
  EXPECT_TRUE(strcasecmp(calls[0].text.c_str(), "td") == 0) << calls[0].text;
  // With a selection the caret must be placed first.
  reset();
  view->select_mode = 1;
  EXPECT_EQ(ITEM_CANCEL_DETAIL, view->help_on_item());
  ASSERT_EQ(1u, test_boxes::box_texts().size());
  EXPECT_EQ("Deselect and place the caret on the item to retrieve help.", test_boxes::box_texts()[0]);
  // A file type without element help.
  reset();
  view->select_mode = 0;
  open_document(6145, {"text"});
  // This refusal gives the plain ERROR_CANCEL although it shows a box, unlike the selection case
  // above with its ITEM_CANCEL_DETAIL.
  EXPECT_EQ(ERROR_CANCEL, view->help_on_item());
  ASSERT_EQ(1u, test_boxes::box_texts().size());
  EXPECT_EQ("No SGML/HTML/XML element help avialable for this specific type of file.", test_boxes::box_texts()[0]);
}

TEST_F(item_at_caret, HelpOnAScriptFunctionUsesTheCadrelIndex) {
  // The process id in the name keeps test programs running at the same time out of each other's
  // folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tv_html_help_" + std::to_string(getpid()));
  test_files::write_file_with_folders(folder / "Help" / "cadrel.hxi",
                                      "Base: https://help.example/cadrel/\nIndex:\nMessageBox: fn/messagebox.htm\n");
  std::snprintf(textview::app()->app_path, sizeof textview::app()->app_path, "%s/", folder.string().c_str());
  textview::app()->help_other = record_item_help;
  const std::string long_name(255, 'x');
  // The text made from long_name is a temporary, valid only until this call ends.
  open_document(26640, {"  MessageBox(\"hi\");", "  Unknown();", ("  " + long_name).c_str(), "  (  );"});
  struct help_case {
    const char* where;
    int column, line;
    int result;
    const char* message;  // null: none
    const char* topic;
  };
  const help_case cases[] = {
      {"inside the name", 5, 0, 0, nullptr, "https://help.example/cadrel/fn/messagebox.htm"},
      {"on its \"(\"", 12, 0, 0, nullptr, "https://help.example/cadrel/fn/messagebox.htm"},
      {"a name not in the index", 4, 1, ITEM_CANCEL_DETAIL, "Help not available for this item.", ""},
      {"a name of 255 characters", 10, 2, ITEM_CANCEL_DETAIL, "Place the caret on the item to retrieve help.", ""},
      {"no word", 4, 3, ITEM_CANCEL_DETAIL, "Place the caret on the item to retrieve help.", ""},
  };
  for (const help_case& c : cases) {
    reset();
    // Cleared for each case, so an expected "" shows that the help hook was not called.
    item_help_topic().clear();
    view->caret_column = c.column;
    view->caret_line = c.line;
    EXPECT_EQ(c.result, view->help_on_item()) << c.where;
    if (c.message) {
      ASSERT_EQ(1u, test_boxes::box_texts().size()) << c.where;
      EXPECT_EQ(c.message, test_boxes::box_texts()[0]) << c.where;
    } else {
      EXPECT_TRUE(test_boxes::box_texts().empty()) << c.where;
    }
    EXPECT_EQ(c.topic, item_help_topic()) << c.where;
  }
  // Without the application's other help.
  reset();
  textview::app()->help_other = nullptr;
  // The same caret position succeeded in the first case, so the refusal can only come from the
  // missing hook.
  view->caret_column = 5;
  view->caret_line = 0;
  EXPECT_EQ(ITEM_CANCEL_DETAIL, view->help_on_item());
  ASSERT_EQ(1u, test_boxes::box_texts().size());
  EXPECT_EQ("Non-application help not enabled.", test_boxes::box_texts()[0]);
  // A code file's index is not set up.
  reset();
  open_document(26633, {"echo();"});
  view->caret_column = 1;
  view->caret_line = 0;
  EXPECT_EQ(ITEM_CANCEL_DETAIL, view->help_on_item());
  ASSERT_EQ(1u, test_boxes::box_texts().size());
  EXPECT_EQ("Help not setup for this file type.", test_boxes::box_texts()[0]);
  std::filesystem::remove_all(folder);
}

TEST(help_index, TopicsInsideACompiledHelpFile) {
  std::string topic;
  // A base naming a .chm file is joined to the entry's path with "::/", where the web base of the
  // test above is simply followed by the path.
  EXPECT_EQ(0, tv_help_index_topic("Base: cadrel.chm\nIndex:\nfor: kw/for.htm\n", "for", &topic));
  EXPECT_EQ("cadrel.chm::/kw/for.htm", topic);
  // Names are matched with their case; lines before "Index" are no topics.
  EXPECT_LT(tv_help_index_topic("Base: cadrel.chm\nIndex:\nfor: kw/for.htm\n", "For", &topic), 0);
  EXPECT_LT(tv_help_index_topic("for: kw/for.htm\nBase: x\n", "for", &topic), 0);
}

}  // namespace

namespace {

// Broken markup, the document's ends and empty documents: a clear code,
// never a crash, and the document left as it was.
TEST_F(item_at_caret, BrokenMarkupAndTheDocumentsEnds) {
  struct broken_case {
    const char* where;
    std::vector<const char*> lines;
    int column, line;
  };
  const broken_case cases[] = {
      {"an empty document", {}, 0, 0},
      {"an unclosed tag", {"<p class=\"a"}, 5, 0},
      {"an unclosed comment", {"<!-- never closed"}, 6, 0},
      {"CDATA", {"<![CDATA[ <td> ]]>"}, 11, 0},
      {"a server script", {"<?php echo '<td>'; ?>"}, 14, 0},
      {"past the last line", {"<p>a</p>"}, 40, 9},
  };
  for (const broken_case& c : cases) {
    if (c.lines.empty()) {
      open_document(FILE_TYPE_HTML, {});
    } else {
      // Sending 0 detaches the document from the view before it is closed and rebuilt; the same
      // message with its address attaches it again once the lines are in.
      win::SendMessageA(window, WM_SET_MAP_CLASS, 3, 0);
      document.close();
      ASSERT_GE(document.map_new(0, static_cast<int>(FILE_TYPE_HTML), 0), 0);
      for (size_t i = 0; i < c.lines.size(); i++) ASSERT_GE(document.insert_line(static_cast<int>(i), c.lines[i]), 0);
      ASSERT_EQ(win::SendMessageA(window, WM_SET_MAP_CLASS, 3, reinterpret_cast<LPARAM>(&document)), 0);
    }
    // Taken after the lines are inserted, so building the document cannot count as an edit by the
    // commands.
    const uint32_t edits = document.total_edits;
    const int result = props_at(c.column, c.line);
    // Either a negative code or a tool call is accepted; a success that called nothing fails.
    EXPECT_TRUE(result < 0 || !calls.empty()) << c.where << " " << std::hex << result;
    // The caret is set again so that help starts from the case's position even if the properties
    // command moved it.
    view->caret_column = c.column;
    view->caret_line = c.line;
    const int help = view->help_on_item();
    EXPECT_TRUE(help == 0 || help == ERROR_CANCEL || help < 0) << c.where;
    EXPECT_EQ(edits, document.total_edits) << c.where;
  }
}

}  // namespace
