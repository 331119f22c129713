// The editing tool commands over a real view: case rotation shared by the
// views of the process, undo and redo with the view state they bring back,
// the line tools against the system's sort and awk, and, with a recording
// stand-in for the tools, every other command's tool call and result.
#include "FrameWork/TextEdit/commands/tv_edit_tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Frame/frame/frame_services.h"
#include "FrameWork/Frame/frame/quick_keys.h"
#include "FrameWork/TextEdit/commands/html/tests/tv_html_test_support.h"
#include "FrameWork/TextEdit/input/tests/tv_input_test_support.h"
#include "FrameWork/TextEdit/module/text_view_control.h"

namespace {

// Commands are dispatched by id and judged in two ways. edit_tools_view runs the real tools and
// compares the document's text, caret, selection and undo steps. edit_tool_routes has the tools
// replaced by a recorder: a test presets a tool's result in answers, dispatches, and reads the
// tool's name, arguments and text from calls. Case rotation, frame services and the box runner are
// shared by the process, so the first fixture resets or replaces them before a test. This string
// keeps the last status bar text, which the replaced service writes.
std::string& edit_tools_status() {
  static std::string text;
  return text;
}

// A real view, its own document kept for undo, with the boxes answered and
// the status bar recorded.
class edit_tools_view : public tv_input_test::InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so it has to be checked
    // before going on.
    if (HasFatalFailure()) return;
    test_boxes::box_texts().clear();
    mb::set_dialog_runner(test_boxes::answer_box<mb::IDOK>);
    saved_services = frame::installed_services();
    // The installed services are copied and one callback is exchanged, so the others go on working
    // as before.
    frame_services_s services = saved_services;
    services.set_status_message = [](const char* text, COLORREF, COLORREF, COLORREF) { edit_tools_status() = text; };
    frame::set_services(services);
    edit_tools_status().clear();
    // The rotation outlives a view. Without this reset the first case change would depend on the
    // test that ran before.
    tv_case_rotation() = tv_case_rotation_s{};
  }
  void TearDown() override {
    frame::set_services(saved_services);
    mb::set_dialog_runner(nullptr);
    InputFixture::TearDown();
  }
  int dispatch(int id) { return view->menu_function_dispatch(id, nullptr, 0, 0); }
  // Columns come before lines in these parameters, but edx_select_s takes the line first, so the
  // order is swapped below.
  void select_linear(int start_column, int start_line, int end_column, int end_line) {
    edx_select_s area{start_line, start_column, end_line, end_column};
    ASSERT_GE(view->select_linear_area(&area, 0), 0);
    view->select_area_count = 1;
  }
  frame_services_s saved_services{};
};

// The newline goes between lines and not after the last one, which is how text() returns a
// document: {"a", "b"} becomes "a\nb".
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
  return out;
}

constexpr int EDIT_CASE_ROTATE = 11005, EDIT_UNDO = 11121, EDIT_REDO = 11087;

TEST_F(edit_tools_view, CaseRotationRunsLowerUpperSentenceThenRepeatsOnANewSelection) {
  load({"hELLO wORLD. more", "second Line here"});
  // Columns 0 to 11 cover "hELLO wORLD", so ". more" must come through each step unchanged.
  select_linear(0, 0, 11, 0);
  const char* expected[] = {"hello world. more", "HELLO WORLD. more", "Hello world. more"};
  // The selection stays the same over the three calls, and that is what moves the rotation on from
  // one mode to the next.
  for (const char* after : expected) {
    ASSERT_EQ(dispatch(EDIT_CASE_ROTATE), 0);
    EXPECT_EQ(text().substr(0, text().find('\n')), after);
  }
  // A moved selection gets the last mode again, not the next one.
  select_linear(0, 1, 11, 1);
  ASSERT_EQ(dispatch(EDIT_CASE_ROTATE), 0);
  EXPECT_EQ(text().substr(text().find('\n') + 1), "Second line here");
  // Mode 4 is the sentence case of the last step. The tests below use 3 for upper case.
  EXPECT_EQ(tv_case_rotation().mode, 4);
}

TEST_F(edit_tools_view, CaseChangeWithoutSelectionAsksForOne) {
  load({"text"});
  // The refusal shows a message and also returns an error, so the command does not count as done.
  EXPECT_EQ(dispatch(EDIT_CASE_ROTATE), ERROR_SOFT);
  ASSERT_EQ(test_boxes::box_texts().size(), 1u);
  EXPECT_NE(test_boxes::box_texts()[0].find("Select text prior running this funcion."), std::string::npos);
  EXPECT_EQ(text(), "text");
}

TEST_F(edit_tools_view, CaseRotationOverManyAreasIsOneUndoStep) {
  std::vector<std::string> lines(2000, "abc def");
  load(lines);
  view->select_mode = EDO_BLOCK_SELECT;
  edx_select_s box{0, 0, 1999, 3};
  ASSERT_GE(view->select_linear_area(&box, 0), 0);
  // In block mode the box means columns 0 to 3 on each of 2000 lines. Taken as running text it
  // would cover whole lines, and the first would become "ABC DEF" instead of "ABC def".
  view->select_mode = EDO_BLOCK_SELECT;
  ASSERT_EQ(view->edit_case_change(3, nullptr), 0);
  EXPECT_EQ(text().substr(0, 8), "ABC def\n");
  ASSERT_EQ(dispatch(EDIT_UNDO), 0);
  EXPECT_EQ(text().substr(0, 8), "abc def\n");
  // The first and the last line are both checked after a single undo, so a step that covered only
  // some of the areas would show.
  EXPECT_EQ(text().substr(text().size() - 7), "abc def");
}

TEST_F(edit_tools_view, CaseChangeOverTenThousandAreasIsOneStep) {
  std::vector<std::string> lines(10000, "word here");
  load(lines);
  std::vector<edx_select_s> entries;
  // Each entry covers columns 0 to 4 of one line, the word "word".
  for (int line = 0; line < 10000; ++line) entries.push_back(edx_select_s{line, 0, line, 4});
  // The selection holds a pointer into entries, so it is built after the last push_back, which
  // could still move the storage.
  tv_linked_selection_s selection{entries.data(), 10000, EDO_ARRAY_SELECT, 0, 1, 0};
  ASSERT_GE(view->set_linked_selection(&selection), 0);
  ASSERT_EQ(view->edit_case_change(3, nullptr), 0);
  const std::string changed = text();
  EXPECT_EQ(changed.substr(0, 10), "WORD here\n");
  // "WORD here" is 9 characters long, so this is the last line, which shows that the change
  // reached area 10000.
  EXPECT_EQ(changed.substr(changed.size() - 9), "WORD here");
  ASSERT_EQ(dispatch(EDIT_UNDO), 0);
  EXPECT_EQ(text(), joined(lines)) << "one undo step takes back every area";
}

TEST_F(edit_tools_view, UndoOfTypingPutsTheCaretBack) {
  load({"abcdef"});
  caret_at(3, 0);
  type("x");
  ASSERT_EQ(text(), "abcxdef");
  // The pair is column first, then line: typing one letter at column 3 moves the caret to 4, and
  // the undo must return it to 3.
  ASSERT_EQ(caret(), std::make_pair(4, 0));
  ASSERT_EQ(dispatch(EDIT_UNDO), 0);
  EXPECT_EQ(text(), "abcdef");
  EXPECT_EQ(caret(), std::make_pair(3, 0));
  EXPECT_EQ(view->select_mode, EDO_NOT_SELECTED);
}

TEST_F(edit_tools_view, UndoOfABlockDeletionBringsTheBlockBack) {
  load({"abcdef", "ghijkl", "mnopqr"});
  edx_select_s box{0, 1, 2, 3};
  ASSERT_GE(view->select_linear_area(&box, 0), 0);
  view->select_mode = EDO_BLOCK_SELECT;
  view->select_area_count = 1;
  key(win::VK_DELETE);
  ASSERT_EQ(text(), "adef\ngjkl\nmpqr");
  ASSERT_EQ(dispatch(EDIT_UNDO), 0);
  EXPECT_EQ(text(), "abcdef\nghijkl\nmnopqr");
  EXPECT_EQ(view->select_mode, EDO_BLOCK_SELECT);
  // The area is listed as start line, start column, end line and end column, the same order as in
  // the box above.
  EXPECT_EQ(area_of(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(edit_tools_view, RedoWithNothingToRedoBeepsAndCancels) {
  load({"abc"});
  // The beep count runs on for the whole process, so only the difference from here tells what this
  // command did.
  const uint64_t beeps = platform::message_beep_count();
  EXPECT_EQ(dispatch(EDIT_REDO), ERROR_CANCEL);
  EXPECT_EQ(beeps_since(beeps), 1u);
  EXPECT_EQ(edit_tools_status(), "Nothing to redo");

  // After an undo the redo is there, and takes the caret to its end.
  caret_at(3, 0);
  type("d");
  ASSERT_EQ(dispatch(EDIT_UNDO), 0);
  ASSERT_EQ(text(), "abc");
  EXPECT_EQ(dispatch(EDIT_REDO), 0);
  EXPECT_EQ(text(), "abcd");
  EXPECT_EQ(view->select_mode, EDO_NOT_SELECTED);
}

// A hundred thousand typed letters: each is one step back and one forward
// again, and both lists run out without harm.
TEST_F(edit_tools_view, ManyUndoStepsRunOutWithoutHarm) {
  constexpr int STEPS = 100000;
  load({""});
  for (int i = 0; i < STEPS; ++i) type("a");
  // Only successful undos are counted. The limit of 2 * STEPS ends the loop even if the list never
  // ran out, so such a fault shows as a wrong count and not as a hang.
  int undone = 0;
  while (dispatch(EDIT_UNDO) == 0 && undone < 2 * STEPS) ++undone;
  EXPECT_EQ(text(), "");
  EXPECT_EQ(undone, STEPS);
  // The loop has already met one failure. Asking again checks that an empty list keeps answering
  // with an error.
  EXPECT_LT(dispatch(EDIT_UNDO), 0) << "nothing left to undo";
  int redone = 0;
  while (dispatch(EDIT_REDO) == 0 && redone < 2 * STEPS) ++redone;
  EXPECT_EQ(redone, STEPS);
  EXPECT_EQ(text(), std::string(STEPS, 'a'));
  EXPECT_LT(dispatch(EDIT_REDO), 0) << "nothing left to redo";
}

TEST_F(edit_tools_view, UndoAfterTheDocumentWasLoadedAgainKeepsTheCaretInside) {
  load({"first", "second", "third line"});
  caret_at(5, 2);
  type("xyz");
  // The text is replaced under the undo list, as a reload from disk does.
  mapped_data* d = view->document;
  while (d->line_count > 0) ASSERT_GE(d->delete_line(0), 0);
  ASSERT_GE(d->insert_line(0, "one"), 0);
  // The results are not checked, since undoing against a replaced text may succeed or fail. What
  // counts is where the caret ends up.
  for (int i = 0; i < 5; ++i) dispatch(EDIT_UNDO);
  EXPECT_GE(view->caret_line, 0);
  EXPECT_LT(view->caret_line, std::max(d->line_count, 1));
  // Both 0 and an error are accepted here. A positive result would be taken for something else by
  // the caller.
  EXPECT_LE(dispatch(EDIT_REDO), 0);
}

// The fixture the line tools are checked against: the expected lines are
// what `LC_ALL=C sort` and then `LC_ALL=C awk '!seen[$0]++'` print for it.
const std::vector<std::string> LINE_TOOL_FIXTURE = {"pear",       "Apple",  "apple", "banana",       "",       "pear",
                                                    "  indented", "Zebra",  "apple", "banana split", "banana", "123",
                                                    "_under",     "~tilde", "",      "Apple"};

TEST_F(edit_tools_view, SortAndDuplicatesMatchTheSystemTools) {
  // The order is by byte value: space, digits, capitals, underscore, small letters, tilde. That
  // puts "Zebra" before "_under" and "apple", and "banana" before the longer "banana split".
  struct line_tool_case {
    int id;
    std::vector<std::string> expected;
  } cases[] = {
      {11110,
       {"", "", "  indented", "123", "Apple", "Apple", "Zebra", "_under", "apple", "apple", "banana", "banana",
        "banana split", "pear", "pear", "~tilde"}},
  };
  for (const line_tool_case& c : cases) {
    SCOPED_TRACE(c.id);
    load(LINE_TOOL_FIXTURE);
    EXPECT_GE(dispatch(c.id), 0);
    EXPECT_EQ(text(), joined(c.expected));
  }
  // Duplicates go from sorted lines as `sort | awk '!seen[$0]++'` drops
  // them, except that blank lines all stay.
  ASSERT_GE(dispatch(11109), 0);
  EXPECT_EQ(text(), joined({"", "", "  indented", "123", "Apple", "Zebra", "_under", "apple", "banana", "banana split",
                            "pear", "~tilde"}));
}

TEST_F(edit_tools_view, TrimLeadingSpacesIsNotDoneYet) {
  load({"   lead"});
  // The command returns 0 although it changes nothing, so the message box and the unchanged text
  // are what tell.
  EXPECT_EQ(dispatch(11118), 0);
  EXPECT_EQ(test_boxes::box_texts(), std::vector<std::string>{"Function not complete"});
  EXPECT_EQ(text(), "   lead");
}

// ---- Recorded tool calls ----

using edit_tool_routes = html_command_jig;

constexpr uint32_t FILE_TYPE_TEXT = 6145;

TEST_F(edit_tool_routes, EachCommandCallsItsTool) {
  open_document(FILE_TYPE_TEXT, {"plain text", "second line"});
  // The braces hold the numbers the tool must receive. The line commands follow no formula, 14321
  // gives 2 and 14324 gives 7, so each has its own row. 14352 to 14355 give 0 to 3, and the custom
  // reflow commands pass on their own id.
  const std::vector<tv_route_case> cases = {
      {11108, "file_tools::assemble_files", {}, 'p'},
      {11109, "data_tools::remove_duplicate_items", {}, 'p'},
      {11110, "data_tools::sort_text_lines", {}, 'p'},
      {11111, "file_tools::split_delete_files", {}, 'p'},
      {11112, "file_tools::split_file", {-1, 0, 0}, 'p'},
      {11113, "file_tools::split_marker_insert", {}, 'p'},
      {11114, "file_tools::split_marker_properties", {}, 'p'},
      {11117, "editing::trim_trailing_spaces", {}, 'i'},
      {12620, "editing::insert_date", {}, 'p'},
      {12643, "editing::pi_insert_page_props", {}, 'p'},
      {12645, "editing::insert_quick_parts", {}, 'i', true},
      {14312, "reformat::auto_format_table", {0}, 'p'},
      {14314, "reformat::auto_format", {0}, 'p'},
      {14341, "preformat::fill_area", {}, 'p'},
      {14343, "preformat::fill_props_dialog", {}, 'p', false, false},
      {14381, "preformat::preformatted_props_dialog", {}, 'p', false, false},
      {14361, "preformat::remove_lines", {}, 'p'},
      {14371, "reformat::auto_code_html", {0}, 'p'},
      {13444, "spell_check::run_check", {}, 'p'},
      {13804, "script_tools::comment_lines", {}, 'p'},
      {13877, "script_tools::uncomment_lines", {}, 'p'},
      {13831, "script_tools::insert_function", {}, 'p'},
      {13835, "script_tools::serially_number", {}, 'p'},
      {13901, "translate::clean_rtf_code_format", {}, 'p'},
      {14321, "preformat::insert_line", {2}, 'p'},
      {14322, "preformat::insert_line", {4}, 'p'},
      {14323, "preformat::insert_line", {1}, 'p'},
      {14324, "preformat::insert_line", {7}, 'p'},
      {14325, "preformat::insert_line", {3}, 'p'},
      {14326, "preformat::insert_line", {8}, 'p'},
      {14327, "preformat::insert_line", {5}, 'p'},
      {14328, "preformat::insert_line", {9}, 'p'},
      {14329, "preformat::insert_line", {6}, 'p'},
      {14330, "preformat::insert_line", {0}, 'p'},
      {14352, "preformat::reflow_roll", {0}, 'p'},
      {14353, "preformat::reflow_roll", {1}, 'p'},
      {14354, "preformat::reflow_roll", {2}, 'p'},
      {14355, "preformat::reflow_roll", {3}, 'p'},
      {14357, "preformat::reflow_custom", {14357}, 'z'},
      {16551, "preformat::reflow_custom", {16551}, 'z'},
      {16570, "preformat::reflow_custom", {16570}, 'z'},
  };
  check_routes(*this, view, calls, answers, &at, cases);

  // The recorder is emptied first, because the checks below expect exactly one call in the list.
  reset();
  EXPECT_EQ(0, view->tools_html_code_cleanup());
  EXPECT_EQ(call_names(), std::vector<std::string>{"html_tools::tidy_code"});
  reset();
  EXPECT_EQ(0, dispatch(12648, &at));
  ASSERT_EQ(call_names(), std::vector<std::string>{"editing::insert_big_parts"});
  // The name of the part is fixed by the command, as the dispatch passes no text.
  EXPECT_EQ(calls[0].text, "SignaturePages");
  // The addresses are compared, so the tool must get the caller's own point and not a copy.
  EXPECT_EQ(calls[0].point, &at);
}

TEST_F(edit_tool_routes, PageBreaksFollowTheDocumentType) {
  // The same id leads to a different tool for each document type, so each of the two ids appears
  // once per type.
  struct page_break_case {
    uint32_t type;
    int id;
    const char* call;
  } cases[] = {
      {FILE_TYPE_HTML, 12642, "editing::html_page_break_insert"},
      {FILE_TYPE_HTML, 12643, "editing::html_page_break_setup"},
      {FILE_TYPE_TEXT, 12642, "editing::pi_insert_page"},
      {FILE_TYPE_TEXT, 12643, "editing::pi_insert_page_props"},
  };
  for (const page_break_case& c : cases) {
    open_document(c.type, {"text"});
    // Emptying the recorder after the document is opened keeps calls made while opening out of the
    // list.
    reset();
    EXPECT_EQ(0, dispatch(c.id)) << c.call;
    EXPECT_EQ(call_names(), std::vector<std::string>{c.call});
  }
  // HTML documents reflow their paragraphs for the pseudo reflow keys.
  open_document(FILE_TYPE_HTML, {"<p>text</p>"});
  reset();
  EXPECT_EQ(0, dispatch(16551));
  // The same id 16551 reached preformat::reflow_custom for the plain text document above.
  EXPECT_EQ(call_names(), std::vector<std::string>{"block::reflow_custom"});
}

TEST_F(edit_tool_routes, AlignmentFailuresShowTheirMessageAndCountAsDone) {
  open_document(FILE_TYPE_TEXT, {"a line far too long for the margins"});
  // The ids do not run in the order of the modes: 14305 is mode 1, while 14302 is mode 5.
  struct align_case {
    int id;
    int mode;
    const char* message;  // for an ordinary failure
  } cases[] = {
      {14305, 1, "There is insufficient space available"}, {14306, 2, "There is insufficient space available"},
      {14303, 3, "There is insufficient space available"}, {14304, 4, "The selected justification mode"},
      {14302, 5, "The selected justification mode"},
  };
  for (const align_case& c : cases) {
    // The dispatch must return 0 for all four answers. ERROR_SOFT and 0xBFFFFFFF also bring up the
    // message, while success and ERROR_CONDITION stay silent.
    for (int answer : {0, ERROR_SOFT, static_cast<int>(0xBFFFFFFFu), ERROR_CONDITION}) {
      reset();
      answers["preformat::quad"] = {answer};
      EXPECT_EQ(0, dispatch(c.id)) << c.id;
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].arguments, std::vector<int64_t>{c.mode});
      const bool ordinary = answer < 0 && answer != ERROR_CONDITION;
      ASSERT_EQ(test_boxes::box_texts().size(), ordinary ? 1u : 0u) << c.id << " " << std::hex << answer;
      if (ordinary) EXPECT_NE(test_boxes::box_texts()[0].find(c.message), std::string::npos);
    }
  }
  // The commands above use modes 1 to 5. Mode 6 is refused with an error, which is returned and
  // not turned into 0.
  EXPECT_EQ(view->text_align(6), static_cast<int>(0xC6000001u));
}

TEST_F(edit_tool_routes, QuickKeysAnswerTheirEntryForTheType) {
  quick_keys* table = text_view_module::quick_key_table();
  constexpr int KEY = 16011;
  // The module may have no key table. The one thing left to check then is that a key is reported
  // as unsupported.
  if (table == nullptr) {
    EXPECT_EQ(view->quick_key(KEY), ERROR_FUNCTION_NOT_SUPPORTED);
    return;
  }
  // The entry starts zeroed, so HTML is the one file type code it carries.
  quick_key_s entry{};
  entry.KeyID = KEY;
  entry.FunctionID = 14305;
  entry.FileTypeCodes[0] = FILE_TYPE_HTML;
  ASSERT_GE(table->add_entry(&entry), 0);
  // 11041 counts as HTML; plain text has no entry for the key.
  open_document(11041, {"text"});
  // The result is the id of the function bound to the key. Running it is left to the caller.
  EXPECT_EQ(view->quick_key(KEY), 14305);
  open_document(FILE_TYPE_TEXT, {"text"});
  EXPECT_EQ(view->quick_key(KEY), ERROR_FUNCTION_NOT_SUPPORTED);
}

TEST_F(edit_tool_routes, SpellingSuggestionsReplaceTheWordOrChangeNothing) {
  open_document(FILE_TYPE_TEXT, {"a wrod here"});
  // Each word ends with a zero and the literal adds one more, which closes the list. The block is
  // copied with its full size, as a string copy would stop after "word".
  const char list[] = "word\0ward\0";
  std::memcpy(view->spell_suggestions, list, sizeof list);
  // In "a wrod here" the misspelt word fills columns 2 to 5, and the end column 6 is the one after
  // it.
  view->spell_start_column = 2;
  view->spell_end_column = 6;
  view->spell_line = view->spell_line_end = 0;
  // The two refused choices come first, while the text is still unchanged. 13452 then takes the
  // second word, "ward", so 13453 would need a third, which the list does not have.
  struct suggestion_case {
    int id;
    int result;
    const char* after;
  } cases[] = {
      {13450, ERROR_EOD, "a wrod here"},  // REVIEW_SPELL_SUGGEST_NONE
      {13453, ERROR_EOD, "a wrod here"},  // past the list
      {13452, 0, "a ward here"},
  };
  for (const suggestion_case& c : cases) {
    EXPECT_EQ(dispatch(c.id), c.result) << c.id;
    EXPECT_EQ(document_text(document), c.after) << c.id;
  }
  // A list that never ends inside the field is not read past it.
  std::memset(view->spell_suggestions, 'x', sizeof view->spell_suggestions);
  std::string out;
  EXPECT_FALSE(tv_spell_suggestion(*view, 0, &out));
}

TEST_F(edit_tool_routes, SpellActionsCallTheChecker) {
  open_document(FILE_TYPE_TEXT, {"a wrod here"});
  std::strcpy(view->spell_word, "wrod");
  struct spell_case {
    int id;
    const char* call;
    bool has_text;
  } cases[] = {
      {13445, "spell_check::mnu_add_to_dict", true},
      {13446, "spell_check::mnu_ignore_all_words", true},
      {13447, "spell_check::mnu_ignore_once", false},
  };
  for (const spell_case& c : cases) {
    reset();
    // The tool is made to fail, yet the command must return 0, so its result is not passed on to
    // the caller.
    answers[c.call] = {ERROR_SOFT};
    EXPECT_EQ(0, dispatch(c.id)) << c.id;
    ASSERT_EQ(call_names(), std::vector<std::string>{c.call});
    // These calls must not carry an exchange object. The word alone goes to the checker, and for
    // ignoring once its text is not checked.
    EXPECT_FALSE(calls[0].exchange);
    if (c.has_text) EXPECT_EQ(calls[0].text, "wrod");
  }
}

int validator_answer = 0;
uint32_t validator_saw_type = 0;
// The type is noted during the call, because it is put back before the command returns. The
// results sit in globals, as a plain function pointer carries no object with it.
int recording_validator(void* document) {
  validator_saw_type = static_cast<mapped_data*>(document)->file_type;
  return validator_answer;
}

TEST_F(edit_tool_routes, ValidationMapsTheValidatorsAnswer) {
  open_document(FILE_TYPE_TEXT, {"text"});
  // With no validator installed the command must answer ERROR_CONDITION instead of calling through
  // the null pointer.
  textview::app()->validate_mapped_data = nullptr;
  EXPECT_EQ(view->edgar_validate(), ERROR_CONDITION);
  textview::app()->validate_mapped_data = &recording_validator;
  struct validate_case {
    int answer;
    int result;
    const char* message;
  } cases[] = {
      {5, 0, nullptr},
      {ERROR_CONDITION, ERROR_CONDITION, nullptr},
      {ERROR_FUNCTION_NOT_SUPPORTED, ERROR_FUNCTION_NOT_SUPPORTED,
       "There is no Validator available for the file type."},
  };
  for (const validate_case& c : cases) {
    validator_answer = c.answer;
    // Displaying the errors presents the text document to the validator as HTML for the length of
    // the call, while plain validation leaves its type alone.
    for (bool display : {false, true}) {
      test_boxes::box_texts().clear();
      EXPECT_EQ(display ? view->review_display_errors() : view->edgar_validate(), c.result);
      EXPECT_EQ(validator_saw_type, display ? FILE_TYPE_HTML : FILE_TYPE_TEXT);
      EXPECT_EQ(document.file_type, FILE_TYPE_TEXT) << "the type comes back after the call";
      if (c.message) {
        ASSERT_EQ(test_boxes::box_texts().size(), 1u);
        EXPECT_NE(test_boxes::box_texts()[0].find(c.message), std::string::npos);
      }
    }
  }
}

}  // namespace
