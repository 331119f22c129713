// The HTML commands with logic of their own: the field commands, the style
// commands' two ways, the revision mark, symbols, reflow, pictures, table
// backgrounds, the cell copy, the send menu and the insertion popups.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/TextEdit/commands/html/tests/tv_html_test_support.h"

namespace {

// Read as int, the three codes with the top bit set are negative, so they count as failures. The
// two top bits tell a soft failure (binary 10) from a severe one (binary 11), a difference the
// cell copy test turns on.
constexpr int LOGIC_CANCEL_DETAIL = static_cast<int>(0x82100000u);
constexpr int SOFT_FAILURE = static_cast<int>(0x80001000u);
constexpr int SEVERE_FAILURE = static_cast<int>(0xC0000005u);
// A positive flag OR-ed onto a function id: with 10556 (0x293C) it gives 0x2000293C. Because the
// sum stays positive, a rule that looks just for negative results does not see it as a failure.
constexpr int DISPATCH_AGAIN = 0x20000000;

using html_logic = html_command_jig;

// Command 10562 makes two calls. It asks for the field type first, and the answer picks the
// second: a negative answer updates all fields, 0x30071 renumbers page breaks, and 0x30014 updates
// the one field. The 4 coming back belongs to the second call, so the type itself must not leak
// out as the result.
TEST_F(html_logic, FieldUpdateByTheFieldAtTheCaret) {
  struct update_case {
    const char* where;
    int kind;
    const char* call;
    std::vector<int64_t> arguments;
  };
  const update_case cases[] = {
      {"outside any field", static_cast<int>(0x81000000u), "html_field::update_fields", {}},
      {"on a page break", 0x30071, "editing::html_page_break_renumber", {0}},
      {"on an insert field", 0x30014, "html_field::update_field", {-1, -1}},
  };
  for (const update_case& c : cases) {
    reset();
    answers["html_field::get_field_type"] = {c.kind};
    answers[c.call] = {4};
    EXPECT_EQ(4, dispatch(10562)) << c.where;
    // Fatal on purpose, since the lines below index calls[0] and calls[1].
    ASSERT_EQ(2u, calls.size()) << c.where;
    EXPECT_EQ(std::vector<int64_t>{0}, calls[0].arguments) << "asked silently, " << c.where;
    EXPECT_EQ(c.call, calls[1].name) << c.where;
    EXPECT_EQ(c.arguments, calls[1].arguments) << c.where;
  }
}

// Command 10558 runs the properties tool and treats a plain function id in its answer as the next
// command to run here. Zero and ERROR_CANCEL end the command, and an id carrying DISPATCH_AGAIN
// goes back to the caller untouched with no second call.
TEST_F(html_logic, FieldPropertiesFollowTheToolsChoice) {
  struct follow_case {
    const char* name;
    int answer;
    std::vector<std::string> calls;
    int result;
  };
  const follow_case cases[] = {
      // A page break: its own properties, whose result is always 0.
      {"page break", 10556, {"html_field::field_properties", "editing::html_page_break_properties"}, 0},
      {"table rule", 12865, {"html_field::field_properties", "rule::rule_properties"}, 0},
      {"done", 0, {"html_field::field_properties"}, 0},
      {"cancelled", ERROR_CANCEL, {"html_field::field_properties"}, ERROR_CANCEL},
      {"for the IDE", DISPATCH_AGAIN | 10556, {"html_field::field_properties"}, DISPATCH_AGAIN | 10556},
  };
  for (const follow_case& c : cases) {
    reset();
    answers["html_field::field_properties"] = {c.answer};
    // Queued so that ignoring it is visible: if the page break's answer were passed on, the first
    // case would return ERROR_CANCEL and not 0.
    answers["editing::html_page_break_properties"] = {ERROR_CANCEL};
    EXPECT_EQ(c.result, dispatch(10558)) << c.name;
    EXPECT_EQ(c.calls, call_names()) << c.name;
  }
}

// Command 10559 also follows a function id in the answer, but 10622 is special here: the
// renumbering gets 1 where the menu's own command gives 0, and its 9 comes back as the result. A
// small answer such as 2 names no command and is returned as it is.
TEST_F(html_logic, SequenceNamedPageNoRenumbersWithTheFlag) {
  struct sequence_case {
    const char* name;
    int answer;
    std::vector<std::string> calls;
    int result;
  };
  const sequence_case cases[] = {
      {"PageNo", 10622, {"html_field::sequence_properties", "editing::html_page_break_renumber"}, 9},
      {"unchanged", 2, {"html_field::sequence_properties"}, 2},
      {"done", 0, {"html_field::sequence_properties"}, 0},
      {"failed", SOFT_FAILURE, {"html_field::sequence_properties"}, SOFT_FAILURE},
      {"another command", 12865, {"html_field::sequence_properties", "rule::rule_properties"}, 0},
  };
  for (const sequence_case& c : cases) {
    reset();
    answers["html_field::sequence_properties"] = {c.answer};
    answers["editing::html_page_break_renumber"] = {9};
    EXPECT_EQ(c.result, dispatch(10559)) << c.name;
    EXPECT_EQ(c.calls, call_names()) << c.name;
    EXPECT_EQ((std::vector<int64_t>{-1, -1}), calls[0].arguments) << c.name;
    // The second call exists just in the cases that follow an id, so its argument is checked for
    // the PageNo case alone.
    if (c.answer == 10622) EXPECT_EQ(std::vector<int64_t>{1}, calls[1].arguments);
  }
  // The menu's own renumbering leaves the flag clear.
  reset();
  dispatch(10622);
  ASSERT_EQ(1u, calls.size());
  EXPECT_EQ(std::vector<int64_t>{0}, calls[0].arguments);
}

// The menu route passes a null text and the direct call passes its path. The check uses has_text
// because the recorder stores a null as an empty string, which text alone could not tell apart.
TEST_F(html_logic, SaveTargetFromTheMenuHasNoName) {
  dispatch(10672);
  ASSERT_EQ(1u, calls.size());
  EXPECT_FALSE(calls[0].has_text);
  reset();
  char name[] = "/tmp/target.htm";
  view->document_target_save_as(name);
  ASSERT_EQ(1u, calls.size());
  EXPECT_EQ("/tmp/target.htm", calls[0].text);
}

// The value of select_mode decides the route: nonzero styles the selection, zero arms the caret.
// The command id goes along as the argument both ways, so one tool operation serves several
// styles.
TEST_F(html_logic, StyleCommandsStyleTheSelectionOrArmTheCaret) {
  for (int id : {11463, 11464}) {
    reset();
    view->select_mode = 1;
    dispatch(id);
    ASSERT_EQ(1u, calls.size()) << id;
    EXPECT_EQ("html_inline::set_style", calls[0].name) << id;
    EXPECT_EQ(std::vector<int64_t>{id}, calls[0].arguments);
    EXPECT_FALSE(calls[0].has_text) << "no style text";
    reset();
    // The jig's reset clears the recordings but not the view, so the mode has to be set again for
    // each half.
    view->select_mode = 0;
    dispatch(id);
    ASSERT_EQ(1u, calls.size()) << id;
    EXPECT_EQ("html_inline::arm_style", calls[0].name) << id;
    EXPECT_EQ(std::vector<int64_t>{id}, calls[0].arguments);
  }
}

TEST_F(html_logic, BoldWithOnlyACaretArmsTheViewsRecord) {
  // The real inline tool: no text changes, the view's record is armed at the
  // caret.
  tv_set_tool_stand_in(nullptr);
  view->select_mode = 0;
  view->caret_column = 3;
  view->caret_line = 1;
  // Taken before the command, so an equal count afterwards shows that arming made no edit.
  const int edits = document.total_edits;
  EXPECT_EQ(0, dispatch(11463));
  EXPECT_EQ(1, view->armed_font.line);
  EXPECT_NE(0u, view->armed_font.font_weight);
  EXPECT_EQ(edits, static_cast<int>(document.total_edits));
}

// Three outcomes: HTML without a selection shows a box and returns the cancel code, HTML with a
// selection styles it under id 10863, and a text file is turned down without a box. No tool is
// called in the two refusals.
TEST_F(html_logic, RevisedMarkNeedsHtmlAndASelection) {
  view->select_mode = 0;
  EXPECT_EQ(LOGIC_CANCEL_DETAIL, view->edgar_tag_revised());
  EXPECT_TRUE(calls.empty());
  ASSERT_EQ(1u, test_boxes::box_texts().size());
  EXPECT_EQ("Select text prior running this funcion.", test_boxes::box_texts()[0]);
  reset();
  view->select_mode = 1;
  answers["html_inline::set_style"] = {0};
  EXPECT_EQ(0, view->edgar_tag_revised());
  ASSERT_EQ(1u, calls.size());
  EXPECT_EQ(std::vector<int64_t>{10863}, calls[0].arguments);
  // A text file: not this view's to do, and nothing shown.
  reset();
  open_document(6145, {"plain text"});
  EXPECT_EQ(ERROR_FUNCTION_NOT_SUPPORTED, view->edgar_tag_revised());
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(test_boxes::box_texts().empty());
}

// The same command, 12680, reaches the symbol tool in an HTML document. Here it returns the cancel
// code before a tool is called and, unlike the revision mark without a selection, shows no box.
TEST_F(html_logic, SymbolsInPlainTextAreRefused) {
  open_document(6145, {"plain text"});
  EXPECT_EQ(LOGIC_CANCEL_DETAIL, dispatch(12680));
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(test_boxes::box_texts().empty());
}

// A symbol map entry replaces both the code and the style of a checkbox symbol. The map's 0x2612
// is 9746, which is also the built-in code of 12692, so for that id the style alone proves the
// entry was read. For 12690 the code changes too, from 9745 to 9746.
TEST_F(html_logic, CheckboxSymbolsTakeTheSymbolMapsEntry) {
  const std::string settings =
      (std::filesystem::temp_directory_path() / ("tv_html_symbol_map_" + std::to_string(getpid()) + ".ini")).string();
  // A reference to the setting itself: assigning to it redirects what the commands read, which is
  // why the old value is kept and put back at the end.
  std::string& saved = editing::symbol_settings_file();
  const std::string previous = saved;
  struct checkbox_case {
    const char* map;  // the settings file's text, null for no file
    int id;
    int code;
    const char* style;
  };
  const checkbox_case cases[] = {
      {nullptr, 12692, 9746, ""},
      {nullptr, 12690, 9745, ""},
      {nullptr, 12691, 9744, ""},
      {"[Symbol Map]\nCheckbox Checked=0x2612, font-family: Segoe UI Symbol\n", 12692, 0x2612,
       "font-family: Segoe UI Symbol"},
      {"[Symbol Map]\nCheckbox Checked=0x2612, font-family: Segoe UI Symbol\n", 12690, 0x2612,
       "font-family: Segoe UI Symbol"},
      // Only the entry the command names counts.
      {"[Symbol Map]\nCheckbox Checked=0x2612, font-family: Segoe UI Symbol\n", 12691, 9744, ""},
  };
  for (const checkbox_case& c : cases) {
    reset();
    // Deletes the file left by the case before, so a case without a map cannot pick up old
    // entries.
    std::remove(settings.c_str());
    saved = c.map ? settings : std::string();
    if (c.map) test_files::write_file(settings, c.map);
    dispatch(c.id);
    ASSERT_EQ(1u, calls.size()) << c.id;
    EXPECT_EQ(std::vector<int64_t>{c.code}, calls[0].arguments) << c.id;
    EXPECT_EQ(c.style, calls[0].text) << c.id;
  }
  saved = previous;
  std::remove(settings.c_str());
}

// An unknown mode is reported in a box that names the operation, with no tool call. The popup's
// choice is different from the field tools' answers: although it carries DISPATCH_AGAIN, the view
// runs the custom reflow itself and hands it the whole value, flag included.
TEST_F(html_logic, ReflowModesAndTheCustomPopup) {
  // PARAGRAPH_REFLOW_TABLE reaches the operation with a mode it has not.
  EXPECT_EQ(static_cast<int>(0xC6000001u), view->paragraph_reflow(14));
  EXPECT_TRUE(calls.empty());
  ASSERT_EQ(1u, test_boxes::box_texts().size());
  EXPECT_NE(std::string::npos, test_boxes::box_texts()[0].find("text_view::paragraph_reflow"));
  struct popup_case {
    int chosen;
    std::vector<std::string> calls;
    int result;
  };
  const popup_case cases[] = {
      {DISPATCH_AGAIN | 3, {"block::reflow_popup", "block::reflow_custom"}, 0},
      {ERROR_CANCEL, {"block::reflow_popup"}, ERROR_CANCEL},
  };
  for (const popup_case& c : cases) {
    reset();
    answers["block::reflow_popup"] = {c.chosen};
    // The positive 1 must come back as 0, since the custom reflow follows the zero rule.
    answers["block::reflow_custom"] = {1};
    EXPECT_EQ(c.result, dispatch(12855, &at)) << std::hex << c.chosen;
    EXPECT_EQ(c.calls, call_names());
    if (c.calls.size() == 2) {
      EXPECT_EQ(std::vector<int64_t>{DISPATCH_AGAIN | 3}, calls[1].arguments);
      EXPECT_TRUE(calls[1].exchange);
    }
  }
}

// The first byte set to 0 makes the project name an empty string, and the tool then gets a null
// text. A positive 2 turns into 0 while ERROR_CANCEL is passed on, so the command tells a cancel
// from other answers. TearDown restores the changed record.
TEST_F(html_logic, PictureRenameWithoutAProjectPassesNoDocuments) {
  textview::app()->fnProject[0] = 0;
  answers["html_image::rename"] = {2};
  EXPECT_EQ(0, dispatch(13051));
  ASSERT_EQ(1u, calls.size());
  EXPECT_EQ("html_image::rename", calls[0].name);
  EXPECT_FALSE(calls[0].has_text);
  reset();
  answers["html_image::rename"] = {ERROR_CANCEL};
  EXPECT_EQ(ERROR_CANCEL, dispatch(13051));
}

// Commands 14023 and 14024 succeed with 0 and reach no tool. A part the operation does not know,
// 14027, gives the failure code and a box naming the operation.
TEST_F(html_logic, TableBackgroundsByPart) {
  for (int id : {14023, 14024}) {
    reset();
    EXPECT_EQ(0, dispatch(id)) << id;
    EXPECT_TRUE(calls.empty()) << id;
  }
  reset();
  EXPECT_EQ(static_cast<int>(0xC6000001u), view->table_background(14027));
  EXPECT_TRUE(calls.empty());
  ASSERT_EQ(1u, test_boxes::box_texts().size());
  EXPECT_NE(std::string::npos, test_boxes::box_texts()[0].find("text_view::table_background"));
}

// Both a positive answer and the soft failure 0x80001000 become 0; 0xC0000005 gets through. The
// arguments are the caret's column first, then its line.
TEST_F(html_logic, CellCopyPassesOnlySevereFailures) {
  view->caret_column = 4;
  view->caret_line = 1;
  struct copy_case {
    int answer;
    int result;
  };
  const copy_case cases[] = {{0, 0}, {1, 0}, {SOFT_FAILURE, 0}, {ERROR_CANCEL, 0}, {SEVERE_FAILURE, SEVERE_FAILURE}};
  for (const copy_case& c : cases) {
    reset();
    answers["html_post::copy_table_cell"] = {c.answer};
    EXPECT_EQ(c.result, dispatch(14121)) << std::hex << c.answer;
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ((std::vector<int64_t>{4, 1}), calls[0].arguments);
    // The reset sets this pointer to null before each case, so a match shows that this very call
    // was given an exchange on the open document.
    EXPECT_EQ(&document, exchange_document);
  }
}

// The choice comes back with its flag still on, for the caller to run. The 77 is an arbitrary
// marker: if the popup were remembered as the last function, the dispatcher would overwrite it.
TEST_F(html_logic, InsertionPopupsAskTheIdeToRunTheChoice) {
  uint32_t& last_function = frame_module::app()->l_m_id;
  for (int id : {14158, 12722}) {
    reset();
    last_function = 77;
    answers["table::insert_popup"] = {DISPATCH_AGAIN | 14159};
    EXPECT_EQ(DISPATCH_AGAIN | 14159, dispatch(id, &at)) << id;
    EXPECT_EQ(77u, last_function) << "a popup is not repeated";
  }
}

// The status check gates the sending: a soft failure there is returned and the send is not made.
// After a good check, a positive send answer becomes 0 and a negative one is passed on.
TEST_F(html_logic, SendToABrowserChecksTheDocumentFirst) {
  struct send_case {
    int check;
    int send;
    std::vector<std::string> calls;
    int result;
  };
  const send_case cases[] = {
      {0, 1, {"proof::send_file_check_status", "proof::send_file"}, 0},
      {SOFT_FAILURE, 0, {"proof::send_file_check_status"}, SOFT_FAILURE},
      {0, static_cast<int>(0x81000000u), {"proof::send_file_check_status", "proof::send_file"},
       static_cast<int>(0x81000000u)},
  };
  for (const send_case& c : cases) {
    reset();
    answers["proof::send_file_check_status"] = {c.check};
    answers["proof::send_file"] = {c.send};
    EXPECT_EQ(c.result, dispatch(11354));
    EXPECT_EQ(c.calls, call_names());
    EXPECT_EQ(std::vector<int64_t>{11354}, calls[0].arguments) << "FILE_SEND_C's browser";
  }
}

// An id the method does not accept is answered with ERROR_CANCEL before a tool is asked.
TEST_F(html_logic, CoreAttributesOfAnotherIdAreCancelled) {
  EXPECT_EQ(ERROR_CANCEL, view->html_core_attributes(11809));
  EXPECT_TRUE(calls.empty());
}

// The answer 0x200036B1 is positive, so the zero rule turns it into 0 and the flag is lost with
// it. The single recorded call shows that 14001 was not run here either.
TEST_F(html_logic, ZeroRuleDropsTheIdesRequest) {
  // A tool asking the IDE to run a function through a zero-rule command
  // gets nothing run.
  answers["table::table_width"] = {DISPATCH_AGAIN | 14001};
  EXPECT_EQ(0, dispatch(14244));
  EXPECT_EQ(std::vector<std::string>{"table::table_width"}, call_names());
}

}  // namespace
