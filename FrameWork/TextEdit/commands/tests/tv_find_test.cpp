// Find and replace on an offscreen text view over the shared find state:
// the escapes, the scan's options, the wrap-around questions, Replace All
// and Escape, Mark All, F3 after a caret move, the status progress, and
// the lines found in Debian's git documentation against grep.
#include "FrameWork/TextEdit/commands/tv_find.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data_detail.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "FrameWork/TextEdit/commands/tv_view_strings.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/view/tests/text_view_test_support.h"
#include "FrameWork/TextEdit/view/tv_messages.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/tests/modal_steps.h"

using namespace win;

namespace {

// What the message boxes of a test showed, in order, and the answer to give to those that ask.
// Tests compare the whole id list, so an extra box fails them as much as a missing one.
struct find_box_log {
  std::vector<int> ids;
  std::vector<std::string> texts;
  int answer = mb::IDYES;
};
// The dialog runner is a plain function without a context argument, so its log has to be reachable
// from outside the fixture.
find_box_log& find_boxes() {
  static find_box_log log;
  return log;
}
int answer_find_box(mb::mb_control_s* box) {
  find_boxes().ids.push_back(box->string_id);
  find_boxes().texts.push_back(box->text);
  // Boxes of button kind 2 get the scripted answer, yes unless a test changes it; the others are
  // simply acknowledged. No box waits for a user.
  return box->button_kind == 2 ? find_boxes().answer : mb::IDOK;
}

std::vector<std::string>& find_status_texts() {
  static std::vector<std::string> texts;
  return texts;
}

// Gives each test its own window and view over the find state that the whole program shares. Tests
// fill in the state and the document, call a find command, then look at its result, the selection
// and the logged boxes.
class TextViewFind : public ::testing::Test {
 protected:
  void SetUp() override {
    quiet_offscreen_defaults();
    // Emptied before the runner is installed, as the log outlives the fixture and would otherwise
    // begin with the boxes of the previous test.
    find_boxes() = find_box_log{};
    mb::set_dialog_runner(answer_find_box);
    make_text_view(600, 300, &window, &view);
    if (HasFatalFailure()) return;
    // The find state is shared, so options, scope and position from an earlier test would steer
    // this one's searches.
    state() = find_state{};
  }
  void TearDown() override {
    // TearDown also runs when SetUp failed, so there may be no window yet.
    if (window != nullptr && IsWindow(window)) DestroyWindow(window);
    mb::set_dialog_runner(nullptr);
    // The runner, the probe and the quiet flag outlive the fixture. A probe left in place would
    // stop a later test's Replace All as if Escape had been pressed.
    tv_set_escape_probe(nullptr);
    platform::ui_set_quiet(false);
  }
  static find_state& state() { return tv_shared_find_state(); }
  // Exchanges the text of the view's own document line by line and puts the caret back to the
  // start. The asserts leave just this helper, so a caller that must not go on after a failure
  // checks HasFatalFailure.
  void load(const std::vector<std::string>& lines) {
    mapped_data* d = view->document;
    d->state |= MD_MAP_UNDO;  // as the documents the IDE opens are
    while (d->line_count > 0) ASSERT_GE(d->delete_line(0), 0);
    for (size_t i = 0; i < lines.size(); ++i) ASSERT_GE(d->insert_line(static_cast<int>(i), lines[i].c_str()), 0);
    // The selection and the caret still refer to the former text and would decide where a search
    // from the caret begins.
    view->select_mode = EDO_NOT_SELECTED;
    view->caret_line = view->caret_column = 0;
  }
  edx_select_s selection() const { return view->areas()[0]; }
  HWND window = nullptr;
  text_view* view = nullptr;
};

TEST(FindEscapes, DecodeAndRefuse) {
  struct row {
    const char* typed;
    int result;
    const char* decoded;
  } rows[] = {
      {"a\\tb", 0, "a\tb"},
      {"x\\ry", 0, "x\ry"},
      {"^^", 0, "^"},
      {"\\\\n", 0, "\\n"},
      {"^t^r", 0, "\t\r"},
      {"a\\d", static_cast<int>(ERROR_SOFT | 1), nullptr},
      {"abc\\", static_cast<int>(ERROR_SOFT | 3), nullptr},
      {"^", static_cast<int>(ERROR_SOFT), nullptr},
  };
  for (const row& r : rows) {
    std::string out;
    EXPECT_EQ(decode_search_escapes(r.typed, &out), r.result) << r.typed;
    if (r.decoded != nullptr) EXPECT_EQ(out, r.decoded) << r.typed;
  }
}

// The text, the pattern and three options go in; a result code and the hit's place come out. In
// "weekend end" the hit at column 4 is passed over because it lies inside a word, and the one at
// columns 8 to 11 is returned.
TEST_F(TextViewFind, ScanOptions) {
  struct row {
    const char* what;
    std::vector<std::string> text;
    const char* search;
    int match_case, whole_word, folding;
    int result;
    int found[4];
  } rows[] = {
      {"a line end as \\r", {"ax", "yb"}, "x\\ry", 0, 0, 0, 0, {0, 1, 1, 1}},
      {"two carets find one", {"a^b"}, "^^", 0, 0, 0, 0, {0, 1, 0, 2}},
      {"case folded", {"say FOO"}, "foo", 0, 0, 0, 0, {0, 4, 0, 7}},
      {"case kept", {"say FOO"}, "foo", 1, 0, 0, static_cast<int>(ERROR_EOD), {}},
      {"two spaces folded", {"foo  bar"}, "foo bar", 0, 0, 1, 0, {0, 0, 0, 8}},
      {"a line break folded", {"foo", "bar"}, "foo bar", 0, 0, 1, 0, {0, 0, 1, 3}},
      {"two spaces not folded", {"foo  bar"}, "foo bar", 0, 0, 0, static_cast<int>(ERROR_EOD), {}},
      {"whole word before a full stop", {"the end."}, "end", 0, 1, 0, 0, {0, 4, 0, 7}},
      {"whole word not inside a word", {"endless weekend"}, "end", 0, 1, 0, static_cast<int>(ERROR_EOD), {}},
      {"whole word after the inner hits", {"weekend end"}, "end", 0, 1, 0, 0, {0, 8, 0, 11}},
      {"a 64 KB pattern is not found", {"short"}, nullptr, 0, 0, 0, static_cast<int>(ERROR_EOD), {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    load(r.text);
    if (HasFatalFailure()) return;
    // A null pattern in the table asks for one of 65536 characters, far longer than the text: the
    // scan must answer with ERROR_EOD and not read past the line.
    state().search = r.search != nullptr ? r.search : std::string(65536, 'q');
    state().match_case = r.match_case;
    state().whole_word = r.whole_word;
    state().space_folding = r.folding;
    // The area ends before column 0 of the line after the last one, which takes in the whole
    // document.
    const int area[4] = {0, 0, view->line_total(), 0};
    int found[4] = {-1, -1, -1, -1};
    EXPECT_EQ(find_text_in_area(view, area, found, &state()), r.result);
    // The place is compared after a hit only; the rows that expect a miss leave their four numbers
    // at zero.
    if (r.result == 0) EXPECT_EQ(std::vector<int>(found, found + 4), std::vector<int>(r.found, r.found + 4));
  }
}

// A tab widens to several columns in the view, and hits are given in those columns. The expected
// end is therefore the realized length of the line, not its count of characters. In the second
// search one space of the pattern matches the tab because folding is on.
TEST_F(TextViewFind, TabInThePatternAndFoldedTab) {
  load({"xa\tb", "foo\tbar"});
  state().search = "a\\tb";
  const int area[4] = {0, 0, 2, 0};
  int found[4];
  ASSERT_EQ(find_text_in_area(view, area, found, &state()), 0);
  EXPECT_EQ(found[0], 0);
  EXPECT_EQ(found[1], 1);
  EXPECT_EQ(found[3], view->realized_length(0));
  state().search = "foo bar";
  state().space_folding = 1;
  ASSERT_EQ(find_text_in_area(view, area, found, &state()), 0);
  EXPECT_EQ(found[0], 1);
  EXPECT_EQ(found[3], view->realized_length(1));
}

TEST_F(TextViewFind, FromCaretWrapsAfterAskingThenReportsTheMiss) {
  load({"needle here", "x", "last line"});
  view->caret_line = 2;
  state().search = "needle";
  find_state_initialize(view, &state());
  ASSERT_EQ(find_next(view), 0);
  EXPECT_EQ(find_boxes().ids, std::vector<int>{tv_strings::FIND_CONTINUE});
  EXPECT_EQ(selection().start_line, 0);
  EXPECT_EQ(selection().end_column, 6);
  EXPECT_EQ(view->caret_column, 6);

  find_boxes().ids.clear();
  state().search = "absent";
  state().position_line = 2;
  state().position_column = 0;
  EXPECT_EQ(find_next(view), static_cast<int>(ERROR_SOFT));
  EXPECT_EQ(find_boxes().ids, (std::vector<int>{tv_strings::FIND_CONTINUE, tv_strings::FIND_NOT_FOUND}));
  EXPECT_NE(find_boxes().texts.back().find("Search string \"absent\" not found."), std::string::npos) << find_boxes().texts.back();

  // Assigning a fresh log also resets the answer to yes, so the no has to be set after it. With
  // no, the search ends softly and the not-found box stays away.
  find_boxes() = find_box_log{};
  find_boxes().answer = mb::IDNO;
  state().position_line = 2;
  EXPECT_EQ(find_next(view), static_cast<int>(ERROR_SOFT));
  EXPECT_EQ(find_boxes().ids, std::vector<int>{tv_strings::FIND_CONTINUE});
}

TEST_F(TextViewFind, FromTheStartAMissIsReportedAtOnce) {
  load({"one", "two"});
  state().search = "three";
  find_state_initialize(view, &state());
  EXPECT_EQ(find_next(view), static_cast<int>(ERROR_SOFT));
  EXPECT_EQ(find_boxes().ids, std::vector<int>{tv_strings::FIND_NOT_FOUND});
}

// The replacement holds the search text, so a scan that read its own output would not end. Three
// hits, two in "a-a" and one in "ba", give exactly three replacements.
TEST_F(TextViewFind, ReplaceAllDoublingEndsAfterOnePass) {
  load({"a-a", "ba"});
  state().search = "a";
  state().replace = "aa";
  state().has_replace = true;
  state().scope = FIND_FROM_TOP;
  EXPECT_EQ(replace_all(view, &state(), false, true), 3);
  EXPECT_EQ(document_text(*view->document), "aa-aa\nbaa");
  EXPECT_EQ(find_boxes().ids, std::vector<int>{tv_strings::FIND_REPLACED_MANY});
  EXPECT_NE(find_boxes().texts.back().find("3 items replaced."), std::string::npos);
  // The replacements undo as one step.
  md_undo_entry_s undone{};
  ASSERT_GE(view->document->undo(1, &undone), 0);
  EXPECT_EQ(document_text(*view->document), "a-a\nba");
}

// A hit may join lines and a replacement may split them. With folding, "a b a" and "b" hold two
// hits of "a b": the first three characters, then the last a with the line break and the b. Both
// become X, which leaves the one line "X X".
TEST_F(TextViewFind, ReplaceAllOverLinesAndLineEnds) {
  struct row {
    const char* what;
    std::vector<std::string> text;
    const char* search;
    const char* replace;
    int folding;
    bool tabs_kept;
    int count;
    const char* after;
  } rows[] = {
      {"several hits a line", {"a1a1", "a1"}, "a1", "xyz", 0, false, 3, "xyzxyz\nxyz"},
      {"a match over a line end", {"ba", "ab a"}, "a\\ra", "-", 0, false, 1, "b-b a"},
      {"a line's hits, then one over its end", {"a b a", "b"}, "a b", "X", 1, false, 2, "X X"},
      {"a replacement with a line end", {"a-a"}, "-", "\\r", 0, false, 1, "a\na"},
      {"a document with its tabs kept", {"a\ta", "xa"}, "a", "bb", 0, true, 3, "bb\tbb\nxbb"},
      {"the replacement holds the search text", {"aaa"}, "a", "aa", 0, false, 3, "aaaaaa"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    load(r.text);
    if (HasFatalFailure()) return;
    // Set after the load and taken off at the end of the row, because all rows share the view's
    // document and the next one expects its tabs handled the usual way.
    if (r.tabs_kept) view->document->state |= MD_MAP_KEEP_TABS;
    state() = find_state{};
    state().search = r.search;
    state().replace = r.replace;
    state().has_replace = true;
    state().space_folding = r.folding;
    find_boxes().ids.clear();
    EXPECT_EQ(replace_all(view, &state(), false, true), r.count);
    EXPECT_EQ(document_text(*view->document), r.after);
    view->document->state &= ~MD_MAP_KEEP_TABS;
  }
}

// The probe is asked once before each replacement. The first two polls say no and the third says
// stop, so two of the four hits are replaced, and the closing box still reports the work done.
TEST_F(TextViewFind, ReplaceAllStopsAtEscape) {
  load({"a a a a"});
  state().search = "a";
  state().replace = "b";
  state().has_replace = true;
  // The probe is passed as a plain function and cannot capture a local, hence the static. It is
  // set to zero apart from its declaration, since a static is initialized once even if the test
  // runs again.
  static int polls;
  polls = 0;
  tv_set_escape_probe([] { return ++polls > 2; });
  EXPECT_EQ(replace_all(view, &state(), false, true), 2);
  EXPECT_EQ(document_text(*view->document), "b b a a");
  EXPECT_EQ(find_boxes().ids, std::vector<int>{tv_strings::FIND_REPLACED_MANY});
}

TEST_F(TextViewFind, ReplaceAllFromCaretWrapsOnceAndStopsAtTheOrigin) {
  load({"a", "a", "a"});
  view->caret_line = 1;
  state().search = "a";
  state().replace = "aa";
  state().has_replace = true;
  EXPECT_EQ(replace_all(view, &state(), false, false), 3);
  EXPECT_EQ(document_text(*view->document), "aa\naa\naa");
  EXPECT_EQ(find_boxes().ids, (std::vector<int>{tv_strings::FIND_END_CONTINUE, tv_strings::FIND_REPLACED_MANY}));
}

TEST_F(TextViewFind, ReplaceAllWithoutAHitAndWithOne) {
  load({"abc"});
  state().search = "z";
  // Without a replacement the hit is removed, so "abc" becomes "ac" below. The closing box differs
  // for no hit, one hit and several.
  state().has_replace = false;
  EXPECT_EQ(replace_all(view, &state(), false, true), 0);
  EXPECT_EQ(find_boxes().ids, std::vector<int>{tv_strings::FIND_NOT_FOUND});
  find_boxes().ids.clear();
  state().search = "b";
  EXPECT_EQ(replace_all(view, &state(), false, true), 1);
  EXPECT_EQ(document_text(*view->document), "ac");
  EXPECT_EQ(find_boxes().ids, std::vector<int>{tv_strings::FIND_REPLACED_ONE});
}

// A miss must leave the view's flags as they were; the first hit search switches the marker
// display on. The returned number counts hits, and here it equals the number of marked lines
// because no line has two.
TEST_F(TextViewFind, MarkAll) {
  load({"alpha", "beta", "alpha", "gamma"});
  state().search = "delta";
  const uint32_t flags = view->edit_flags;
  EXPECT_EQ(mark_all(view, &state(), false), 0);
  EXPECT_EQ(find_boxes().ids, std::vector<int>{tv_strings::FIND_NOT_FOUND});
  EXPECT_EQ(view->edit_flags, flags);
  std::vector<uint16_t> marks;
  auto read_marks = [&] {
    marks.clear();
    for (int line = 0; line < view->line_total(); ++line) {
      uint16_t f = 0;
      view->document->get_line_user_flags(line, &f);
      // The user flags may carry other bits, so just the marker bit is kept for the comparison.
      marks.push_back(f & LINE_MARKER_FLAG);
    }
  };
  read_marks();
  EXPECT_EQ(marks, (std::vector<uint16_t>{0, 0, 0, 0}));

  find_boxes().ids.clear();
  state().search = "alpha";
  EXPECT_EQ(mark_all(view, &state(), false), 2);
  read_marks();
  EXPECT_EQ(marks, (std::vector<uint16_t>{16, 0, 16, 0}));
  // Marks on lines are of no use while hidden, so Mark All also turns their display on, and the
  // sidebar gets a width to draw them in.
  EXPECT_TRUE(view->edit_flags & TVE_SHOW_LINE_MARKERS);
  EXPECT_GT(view->sidebar_width, 0);
  EXPECT_EQ(find_boxes().ids, std::vector<int>{tv_strings::FIND_MARKED});
  EXPECT_NE(find_boxes().texts.back().find("2 items marked."), std::string::npos);

  view->view_line_markers_clear();
  read_marks();
  EXPECT_EQ(marks, (std::vector<uint16_t>{0, 0, 0, 0}));
}

TEST_F(TextViewFind, FindNextAfterACaretMoveSearchesFromTheCaret) {
  load({"cat one", "cat two", "cat three"});
  state().search = "cat";
  state().scope = FIND_FROM_TOP;
  find_state_initialize(view, &state());
  ASSERT_EQ(find_next(view), 0);
  EXPECT_EQ(selection().start_line, 0);
  ASSERT_EQ(view->edit_find_again(), 0);
  EXPECT_EQ(selection().start_line, 1);
  view->move_caret(0, 2, 0);
  ASSERT_EQ(view->edit_find_again(), 0);
  EXPECT_EQ(selection().start_line, 2);
  EXPECT_EQ(state().scope, FIND_FROM_CARET);
}

TEST_F(TextViewFind, SelectedAreaRepeatOutsideTheArea) {
  load({"cat one", "cat two", "cat three"});
  state().search = "cat";
  state().scope = FIND_SELECTED_AREA;
  state().area[0] = 1;
  state().area[1] = 0;
  state().area[2] = 1;
  state().area[3] = 7;
  view->move_caret(0, 1, 0);
  ASSERT_EQ(view->edit_find_again(), 0);
  EXPECT_EQ(selection().start_line, 1);
  find_boxes().ids.clear();
  EXPECT_EQ(view->edit_find_again(), static_cast<int>(ERROR_SOFT));
  EXPECT_EQ(find_boxes().ids, std::vector<int>{tv_strings::FIND_NOT_IN_AREA});
  // The caret leaves the area, so a repeat can no longer tell where to go on.
  view->move_caret(0, 0, 0);
  find_boxes().ids.clear();
  // Outside the area: the message, then the find dialog with nothing
  // proposed (its box shows the most recent search instead).
  bool dialog_opened = false;
  modal_steps::reset();
  modal_steps::run("Find Text",
                   {[&](HWND d) {
                      dialog_opened = true;
                      PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
                    }},
                   [&] { return view->edit_find_again(); });
  EXPECT_TRUE(dialog_opened);
  EXPECT_EQ(find_boxes().ids, std::vector<int>{tv_strings::FIND_CARET_OUTSIDE});
}

// A proposal goes into the search box, where it is read as escapes. The test does not fix how the
// characters are escaped, just that decoding gives the selected text back, with its backslash,
// caret and tab.
TEST_F(TextViewFind, ProposalsEscapeWhatTheyCopy) {
  load({"say a\\b^c\there", "word_at caret"});
  edx_select_s area{0, 4, 0, 10, 0};
  view->select_linear_area(&area, 0);
  const std::string proposed = get_selected_search_text(view);
  std::string decoded;
  ASSERT_EQ(decode_search_escapes(proposed.c_str(), &decoded), 0) << proposed;
  EXPECT_EQ(decoded, "a\\b^c\t");
  view->select_mode = EDO_NOT_SELECTED;
  view->caret_line = 1;
  view->caret_column = 2;
  // The word at the caret includes the underscore, unlike the whole-word option of the search,
  // which treats it as punctuation.
  EXPECT_EQ(get_word_at_caret(view), "word_at");
}

// The percentage is the position over the total, 256 of 1024 being 25. A replaced count of 0 is
// left out of the text, and larger ones get thousands separators.
TEST(FindProgress, Texts) {
  EXPECT_EQ(find_progress_text(256, 1024, 0), "Searching (25%) ... ");
  EXPECT_EQ(find_progress_text(4096, 4096, 1234567), "Searching (100%) ... 1,234,567 items replaced");
}

// Three lines of equal length make the first report come after a third of the text: 100 / 3 is cut
// to 33. The lines are this wide so that the search is long enough to report at all.
TEST_F(TextViewFind, ProgressOnWideLines) {
  std::vector<std::string> lines(3, std::string(40000, 'w'));
  load(lines);
  dll_control_s* record = textview::app();
  ASSERT_NE(record, nullptr);
  // The record is shared by the program, so the former callback is kept and put back straight
  // after the search, before an ASSERT can leave the test.
  const app_callback old = record->sb_set_status;
  find_status_texts().clear();
  record->sb_set_status = [](void* text) {
    find_status_texts().push_back(static_cast<const char*>(text));
    return 0;
  };
  state().search = "absent";
  find_state_initialize(view, &state());
  EXPECT_EQ(find_next(view), static_cast<int>(ERROR_SOFT));
  record->sb_set_status = old;
  ASSERT_FALSE(find_status_texts().empty());
  EXPECT_EQ(find_status_texts()[0], "Searching (33%) ... ");
}

// The line reads abab...ab with 200000 pairs. "ba" begins at each b that has an a after it, which
// is all but the last, hence 199999. Scanning from the line's start again for each hit would make
// the time grow with the square of the length.
TEST_F(TextViewFind, AllHitsOfOneLongLine) {
  std::string line;
  for (int i = 0; i < 200000; ++i) line += "ab";
  load({line});
  state().search = "ba";
  state().match_case = 1;
  EXPECT_EQ(mark_all(view, &state(), false), 199999);
}

// The lines holding a text in Debian's git documentation, as grep reports
// them; skipped where the documentation is not installed.
std::set<int> grep_lines(const std::string& options, const std::string& text, const std::string& file) {
  std::set<int> lines;
  // -F takes the text literally and -e lets it begin with a dash, as "--onto" does. Text and path
  // are put between single quotes, so neither may hold one.
  const std::string command = "grep " + options + " -n -F -e '" + text + "' '" + file + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return lines;
  // With -n a line of output begins with its number and a colon, where atoi stops: "12:text" gives
  // 12. If grep finds nothing the set stays empty.
  char buffer[65536];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) lines.insert(std::atoi(buffer));
  pclose(pipe);
  return lines;
}

TEST_F(TextViewFind, LinesEqualGrepOverGitDocumentation) {
  const std::filesystem::path folder = "/usr/share/doc/git-doc";
  const std::vector<std::string> files = {"git-commit.txt", "git-rebase.txt", "gitglossary.txt"};
  if (!std::filesystem::exists(folder / files[0])) GTEST_SKIP() << "git-doc is not installed";
  struct row {
    const char* text;
    bool whole_word;
  } rows[] = {{"commit", false}, {"the", true}, {"--onto", false}, {"HEAD", true}, {"rebase -i", false}};
  // Adds up the lines grep reported over all files and patterns. The check at the end makes sure
  // the test compared a real number of lines and did not pass on empty sets.
  size_t compared = 0;
  for (const std::string& name : files) {
    const std::string path = (folder / name).string();
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    if (!text.empty() && text.back() == '\n') text.pop_back();
    load({});
    ASSERT_EQ(insert_text_lines(*view->document, text), 0);
    for (const row& r : rows) {
      SCOPED_TRACE(name + " " + r.text);
      state() = find_state{};
      state().search = r.text;
      state().match_case = 1;
      state().whole_word = r.whole_word ? 1 : 0;
      std::set<int> ours;
      // Walks through the hits by moving the area's start to the end of the last one. The end of
      // the area stays fixed, and ERROR_EOD is the one result that may end the walk.
      int area[4] = {0, 0, view->line_total(), 0};
      for (;;) {
        int found[4];
        const int rc = find_text_in_area(view, area, found, &state());
        if (rc != 0) {
          EXPECT_EQ(rc, static_cast<int>(ERROR_EOD));
          break;
        }
        // grep counts lines from 1 and the view from 0. The set folds several hits of a line into
        // one entry, as grep lists a matching line once.
        ours.insert(found[0] + 1);
        area[0] = found[2];
        area[1] = found[3];
      }
      // grep -w counts an underscore as part of a word; the view counts it
      // as punctuation, so whole words are compared on lines without one.
      std::set<int> expected = grep_lines(r.whole_word ? "-w" : "", r.text, path);
      if (r.whole_word) {
        const std::vector<std::string> lines = text_lines(text);
        auto underscored = [&](int n) { return lines[static_cast<size_t>(n - 1)].find('_') != std::string::npos; };
        // Taken from both sets, since the two programs may rightly disagree on these lines.
        std::erase_if(expected, underscored);
        std::erase_if(ours, underscored);
      }
      compared += expected.size();
      EXPECT_EQ(ours, expected);
    }
  }
  EXPECT_GT(compared, 100u) << "lines found by grep";
}

}  // namespace

namespace {

// The find dialogs driven through their controls.
class TextViewFindDialog : public TextViewFind {
 protected:
  // The histories belong to the program, not to the dialog. Strings from an earlier test would
  // show up in the search box and spoil the checks on their contents.
  void SetUp() override {
    TextViewFind::SetUp();
    tv_search_history().clear();
    tv_replace_history().clear();
  }
  // A combo box keeps its text in a child edit window, so the text goes there if there is one and
  // into the control itself if not. The dialog is then told with the notification a combo box
  // sends when a user types.
  static void type(HWND dialog, int id, const char* text) {
    SetWindowTextA(GetWindow(GetDlgItem(dialog, id), GW_CHILD) ? GetWindow(GetDlgItem(dialog, id), GW_CHILD)
                                                                : GetDlgItem(dialog, id),
                   text);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
  }
  // Sent, not posted, so the command has run when this returns and the next statement of the step
  // can look at its outcome.
  static void press(HWND dialog, int id) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
  }
};

// Both refusals leave the dialog open, so one step can try them in turn. The log keeps growing,
// which is why the second snapshot holds both ids.
TEST_F(TextViewFindDialog, EmptyAndBadEscapesAreRefusedOnTheSearchBox) {
  load({"one a\\d two"});
  std::vector<int> after_empty, after_escape;
  modal_steps::reset();
  const int result = modal_steps::run("Find Text",
                                      {[&](HWND d) {
                                         type(d, 201, "");
                                         press(d, 209);
                                         after_empty = find_boxes().ids;
                                         type(d, 201, "a\\d");
                                         press(d, 209);
                                         after_escape = find_boxes().ids;
                                         PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
                                       }},
                                      [&] { return view->edit_find(nullptr, nullptr); });
  EXPECT_LT(result, 0);
  EXPECT_EQ(after_empty, std::vector<int>{tv_strings::FIND_EMPTY});
  EXPECT_EQ(after_escape, (std::vector<int>{tv_strings::FIND_EMPTY, tv_strings::FIND_BAD_ESCAPE}));
  ASSERT_FALSE(find_boxes().texts.empty());
  // The decoder's offset 1 for a\d is shown to the user counted from 1, as position 2, with the
  // text from the bad escape on quoted behind it.
  EXPECT_NE(find_boxes().texts.back().find("at position 2"), std::string::npos) << find_boxes().texts.back();
  EXPECT_NE(find_boxes().texts.back().find("\"...\\d\""), std::string::npos) << find_boxes().texts.back();
}

TEST_F(TextViewFindDialog, FindNextAndMarkAllActWhileTheDialogStaysOpen) {
  load({"cat one", "dog", "cat two"});
  std::vector<int> lines;
  modal_steps::reset();
  modal_steps::run("Find Text",
                   {[&](HWND d) {
                      type(d, 201, "cat");
                      press(d, 206);
                      press(d, 209);
                      lines.push_back(view->areas()[0].start_line);
                      press(d, 209);
                      lines.push_back(view->areas()[0].start_line);
                      press(d, 210);
                      PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
                    }},
                   [&] { return view->edit_find(nullptr, nullptr); });
  EXPECT_EQ(lines, (std::vector<int>{0, 2}));
  EXPECT_EQ(find_boxes().ids, std::vector<int>{tv_strings::FIND_MARKED});
  const std::vector<std::string> history = tv_search_history().most_recent_first();
  ASSERT_EQ(history.size(), 1u) << "a string used again is not added twice";
  EXPECT_EQ(history[0], "cat");
}

// The replacement is typed as an escape. The document receives a real tab, while the history keeps
// the typed form, so that choosing it again gives the same replacement.
TEST_F(TextViewFindDialog, ReplaceAllFromTheReplaceForm) {
  load({"a b a"});
  modal_steps::reset();
  modal_steps::run("Find and Replace Text",
                   {[&](HWND d) {
                      type(d, 201, "a");
                      type(d, 221, "x\\ty");
                      press(d, 206);
                      press(d, 224);
                      PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
                    }},
                   [&] { return view->edit_find_and_replace(nullptr, nullptr); });
  EXPECT_EQ(document_text(*view->document), "x\ty b x\ty");
  EXPECT_EQ(find_boxes().ids, std::vector<int>{tv_strings::FIND_REPLACED_MANY});
  EXPECT_EQ(tv_replace_history().most_recent_first(), std::vector<std::string>{"x\\ty"});
}

// The fourth use names a string already held: it comes first and is not entered twice. The places
// behind it are checked too, with two before three although three was used later.
TEST_F(TextViewFindDialog, TheHistoryPutsTheLatestFirst) {
  find_history history;
  for (const char* text : {"one", "two", "three", "one"}) history.use(text);
  EXPECT_EQ(history.most_recent_first(), (std::vector<std::string>{"one", "two", "three"}));
}

}  // namespace

namespace {

TEST_F(TextViewFind, AFileOfOneSixteenMegabyteLine) {
  // The document takes the line in pieces of its widest line; the text is
  // found where it lies and a Replace All without a hit ends.
  std::string line(16 * 1024 * 1024, 'x');
  // The word takes the last six bytes, so the search has to go through all the pieces of the line
  // before it finds anything.
  line.replace(line.size() - 6, 6, "needle");
  // mkdtemp writes the folder's final name over the X characters, so this has to be a writable
  // array and not a pointer to a literal.
  char folder[] = "/tmp/tv_find_test.XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::filesystem::path path = std::filesystem::path(folder) / "one_line.txt";
  test_files::write_file(path, line);
  mapped_data document;
  ASSERT_GE(document.map_file(path.string().c_str(), 0), 0);
  // Hands the view a document that is a local of the test. The message with a null pointer at the
  // end takes it back before the document is destroyed.
  ASSERT_GE(SendMessageA(window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(&document)), 0);
  state().search = "needle";
  state().scope = FIND_FROM_TOP;
  find_state_initialize(view, &state());
  state().position_line = state().position_column = 0;
  ASSERT_EQ(find_next(view), 0);
  // The file has one line, but the document holds it as several, so the hit must be on the last of
  // them.
  EXPECT_EQ(selection().end_line, view->line_total() - 1);
  state().search = "absent";
  EXPECT_EQ(replace_all(view, &state(), false, true), 0);
  EXPECT_EQ(find_boxes().ids.back(), tv_strings::FIND_NOT_FOUND);
  SendMessageA(window, WM_SET_MAP_CLASS, 0, 0);
  std::filesystem::remove_all(folder);
}

// The selection, columns 5 to 9, is proposed as "this". OK then searches from the selection's
// start, so the same word is found again; a search beginning behind it would have had to wrap.
TEST_F(TextViewFindDialog, FindProposesTheSelectionAndClearsIt) {
  load({"pick this word"});
  edx_select_s area{0, 5, 0, 9, 0};
  view->select_linear_area(&area, 0);
  std::string shown;
  modal_steps::reset();
  const int result = modal_steps::run("Find Text",
                                      {[&](HWND d) {
                                         char text[256] = "";
                                         GetWindowTextA(GetDlgItem(d, 201), text, sizeof text);
                                         shown = text;
                                         SendMessageA(d, WM_COMMAND, IDOK, 0);
                                       }},
                                      [&] { return view->edit_find(nullptr, nullptr); });
  EXPECT_EQ(shown, "this");
  EXPECT_EQ(result, 0) << "OK searches from the caret, where the selection was";
  EXPECT_EQ(selection().start_column, 5);
}

// With both strings given the call shows one box and returns 0. No modal step is prepared, so a
// dialog would have nobody to close it.
TEST_F(TextViewFindDialog, ReplaceWithBothStringsFromAScriptIsNotServed) {
  char search[] = "a", replacement[] = "b";
  EXPECT_EQ(view->edit_find_and_replace(search, replacement), 0);
  EXPECT_EQ(find_boxes().texts, std::vector<std::string>{"Function not complete"});
}

}  // namespace

namespace {

TEST_F(TextViewFind, StoredFillCharactersDoNotStallTheSearch) {
  // Lines that hold the tab fill character (8) themselves, with and
  // without tabs: every search moves on, so Mark All and Replace All end.
  for (const char* line : {"\t\x08" "a\t\x08" "a", "\x08" "a \x08" "a-a"}) {
    // The literals above are broken after \x08 because a hex escape takes all the hex digits that
    // follow: \x08a would be read as one character.
    SCOPED_TRACE(line);
    load({line, "a"});
    if (HasFatalFailure()) return;
    // Set after the load and for both commands, so the tabs stay in the text beside the fill
    // characters.
    view->document->state |= MD_MAP_KEEP_TABS;
    state() = find_state{};
    state().search = "a";
    const int marked = mark_all(view, &state(), false);
    // At least one hit and no more than the four letters the longer case holds. The range leaves
    // open which hits count beside a fill character; what matters is that the search ends and
    // counts none twice.
    EXPECT_GE(marked, 1);
    EXPECT_LE(marked, 4);
    // Marking left the text alone, so the same state can go on to replace, with the same bounds.
    state().replace = "b";
    state().has_replace = true;
    const int replaced = replace_all(view, &state(), false, true);
    EXPECT_GE(replaced, 1);
    EXPECT_LE(replaced, 4);
    view->document->state &= ~MD_MAP_KEEP_TABS;
  }
}

}  // namespace

namespace {

TEST_F(TextViewFind, ReplaceAllOverManyLinesAndWideCharacters) {
  // Runs of lines are written together; a line with characters past 255
  // is not among them.
  std::vector<std::string> lines;
  std::string expected;
  for (int i = 0; i < 10000; ++i) {
    lines.push_back("foo " + std::to_string(i) + " foo");
    // The line end goes before each line but the first, because the document's text has none
    // behind its last line.
    expected += (i ? "\n" : "") + ("qux " + std::to_string(i) + " qux");
  }
  load(lines);
  if (HasFatalFailure()) return;
  const char16_t wide[] = u"foo \u4e2d foo";
  // Put in the middle, the line breaks a run in two, so lines before and after it must both still
  // be replaced.
  ASSERT_GE(view->document->insert_line(5000, wide), 0);
  state().search = "foo";
  state().replace = "qux";
  state().has_replace = true;
  state().match_case = 1;
  // Two hits in each of the 10000 lines and two in the inserted one.
  EXPECT_EQ(replace_all(view, &state(), false, true), 20002);
  // The wide line is replaced hit by hit, never rewritten from a copy.
  std::u16string shown;
  ASSERT_GE(view->read_native_line(5000, &shown, nullptr), 0);
  EXPECT_EQ(shown.substr(0, 4), u"qux ");
  EXPECT_EQ(shown.substr(shown.size() - 4), u" qux");
  // The expected text was built without the wide line, so it is taken out again before the
  // comparison.
  ASSERT_GE(view->document->delete_line(5000), 0);
  EXPECT_EQ(document_text(*view->document), expected);
}

}  // namespace

namespace {

TEST_F(TextViewFind, HitsOfAMappedFileEqualACountOverItsLines) {
  // Four megabytes read through the document's window of its source, with
  // edited lines among them: every hit is found once, also those next to a
  // line's ends and at the window's edges.
  std::vector<std::string> lines;
  std::string bytes;
  // Lines of 0 to 22 words from a fixed pattern, so runs repeat exactly. Some lines are empty, and
  // some begin or end with a hit. "Needle" tests the case option and "needles" the whole-word one.
  for (int i = 0; bytes.size() < 4u << 20; ++i) {
    std::string line;
    for (int w = 0; w < i % 23; ++w) line += (w + i) % 7 == 0 ? "Needle " : (w + i) % 5 == 0 ? "needles " : "hay ";
    if (i % 11 == 0) line += "needle";
    lines.push_back(line);
    bytes += line + "\n";
  }
  char folder[] = "/tmp/tv_find_test.XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::filesystem::path path = std::filesystem::path(folder) / "mapped.txt";
  test_files::write_file(path, bytes);
  for (const int block_path : {0, 1}) {
    SCOPED_TRACE(block_path ? "lines read from the file" : "a memory image");
    // Makes map_file take the wanted way of reading, 1 for the file itself and 0 for an image in
    // memory. It is set back to -1 right after the mapping, before the assert, so a failure does
    // not force the choice on later tests.
    md_detail::force_no_memory_image(block_path);
    mapped_data document;
    const int mapped = document.map_file(path.string().c_str(), 0);
    md_detail::force_no_memory_image(-1);
    ASSERT_GE(mapped, 0);
    // The file ends with a line end, and the document counts the empty line behind it.
    ASSERT_EQ(document.line_count, static_cast<int>(lines.size()) + 1);
    for (const int line : {7, 20000, 20001}) {
      // The list is changed along with the document, so the count below sees the same text. The
      // file keeps its old lines, and the second round makes the same edits again.
      lines[static_cast<size_t>(line)] = "edited needle " + std::to_string(line);
      ASSERT_GE(document.write_line(line, lines[static_cast<size_t>(line)].c_str(), nullptr), 0);
    }
    ASSERT_GE(SendMessageA(window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(&document)), 0);
    // Counts the hits a second way, with plain string searches that do not overlap. For whole
    // words it looks just at the character behind the hit: in this text "needle" stands at a
    // line's start or after a space, so what comes before cannot spoil it.
    const auto count_in_lines = [&](const std::string& search, bool match_case, bool whole_word) {
      int count = 0;
      for (const std::string& line : lines) {
        std::string text = line, wanted = search;
        if (!match_case)
          for (std::string* s : {&text, &wanted})
            for (char& c : *s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (size_t at = text.find(wanted); at != std::string::npos; at = text.find(wanted, at + wanted.size())) {
          const size_t end = at + wanted.size();
          if (!whole_word || end == text.size() || text[end] == ' ') ++count;
        }
      }
      return count;
    };
    // "e" hits three times in a needle, and "ay h" lies across the space between two words.
    struct row {
      const char* search;
      int match_case, whole_word;
    } rows[] = {{"needle", 1, 0}, {"needle", 0, 0}, {"Needle", 1, 0}, {"needle", 0, 1}, {"e", 1, 0}, {"ay h", 1, 0}};
    for (const row& r : rows) {
      SCOPED_TRACE(std::string(r.search) + (r.match_case ? " case kept" : "") + (r.whole_word ? " whole word" : ""));
      state() = find_state{};
      state().search = r.search;
      state().match_case = r.match_case;
      state().whole_word = r.whole_word;
      int count = 0;
      int area[4] = {0, 0, document.line_count, 0};
      // The next search starts where the last hit ended. Starting at the hit's beginning would
      // find it for ever, and starting further on could miss a neighbour.
      for (int found[4]; find_text_in_area(view, area, found, &state()) == 0; ++count) {
        area[0] = found[2];
        area[1] = found[3];
      }
      EXPECT_EQ(count, count_in_lines(r.search, r.match_case, r.whole_word));
    }
    // The document ends with this round of the loop, so the view gives it up first.
    SendMessageA(window, WM_SET_MAP_CLASS, 0, 0);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

// sed's s/search/replace/g over each line: every hit of the text as it was
// replaced once, left to right.
std::string replaced_in_lines(const std::string& text, const std::string& search, const std::string& replace) {
  // The search goes on in the source text behind the hit, so what a replacement makes is not
  // looked at: "aabb" with "ab" replaced by "a" gives "aab", and the new "ab" stays. The search
  // text must not be empty, or the position would not move.
  std::string out;
  size_t at = 0;
  for (size_t hit = text.find(search); hit != std::string::npos; hit = text.find(search, at)) {
    out.append(text, at, hit - at);
    out += replace;
    at = hit + search.size();
  }
  return out + text.substr(at);
}

// Where two long texts first differ: the line and both forms of it, or ""
// (a failure shows this, not a diff of megabytes).
std::string first_different_line(const std::string& got, const std::string& wanted) {
  const std::vector<std::string> a = text_lines(got), b = text_lines(wanted);
  // Runs to the longer of the two, so missing or extra lines at the end also count as a
  // difference.
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const std::string x = i < a.size() ? a[i] : "(none)", y = i < b.size() ? b[i] : "(none)";
    if (x != y) return "line " + std::to_string(i) + ": \"" + x + "\" wanted \"" + y + "\"";
  }
  return "";
}

TEST_F(TextViewFind, ReplaceAllRunsReplaceEachHitOnce) {
  // Hits written together in runs: far apart and on every line, next to
  // the runs' borders, around the origin of a search from the caret, and
  // hits that the replacement makes with the text beside it.
  std::vector<std::string> sparse(9000, "plain line");
  // Lines on both sides of multiples of 256 and 4096, with the first and last line of the text,
  // each holding two hits.
  for (const int line : {0, 255, 256, 4095, 4096, 4097, 8191, 8999}) sparse[static_cast<size_t>(line)] = "x foo y foo";
  std::vector<std::string> dense;
  // The dashes shift the hits by 0 to 6 columns from line to line, and "foofoo" puts two side by
  // side.
  for (int i = 0; i < 5000; ++i) dense.push_back(std::string(static_cast<size_t>(i % 7), '-') + "foofoo foo");
  struct row {
    const char* what;
    std::vector<std::string> text;
    bool from_top;
    // Where a pass from the caret begins and, after the wrap, has to stop. With "aaaa" and column
    // 2, the two hits before the caret become "ba" each, so the place to stop moves from column 2
    // to column 4.
    int caret_line, caret_column;
    const char* search;
    const char* replace;
  } rows[] = {
      {"hits far apart", sparse, true, 0, 0, "foo", "quux"},
      {"hits on every line", dense, true, 0, 0, "foo", "f"},
      {"the replacement holds the search text", dense, true, 0, 0, "foo", "foofoo"},
      {"the replacement is the search text", {"foo foo", "foo"}, true, 0, 0, "foo", "foo"},
      {"a hit made by the replacement and the text after it", {"aabb", "aab"}, true, 0, 0, "ab", "a"},
      {"from the caret inside a line, doubling", {"a a a", "a a a", "a a a"}, false, 1, 2, "a", "aa"},
      {"from the caret on a run's line", sparse, false, 4096, 6, "foo", "foofoo"},
      {"from the caret, hits before it on its line", {"b", "aaaa", "b"}, false, 1, 2, "a", "ba"},
      {"from the caret over line ends", {"a", "a", "a", "a", "b"}, false, 2, 0, "a\\r", "-"},
      // The pass from the top reaches the end: there is nothing to wrap to.
      {"from the top with the caret further on", dense, true, 3000, 4, "foo", "foofoo"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    load(r.text);
    if (HasFatalFailure()) return;
    // Read back from the document, so that expected text and hit count rest on what it really
    // holds.
    const std::string before = document_text(*view->document);
    state() = find_state{};
    state().search = r.search;
    state().replace = r.replace;
    state().has_replace = true;
    state().match_case = 1;
    view->caret_line = r.caret_line;
    view->caret_column = r.caret_column;
    std::string search, replace;
    ASSERT_EQ(decode_search_escapes(r.search, &search), 0);
    ASSERT_EQ(decode_search_escapes(r.replace, &replace), 0);
    // A decoded line end is \r, while the document's text has \n between lines. Both strings are
    // changed to match it, so that a pattern over a line end can be searched in the flat text.
    for (std::string* text : {&search, &replace})
      for (char& c : *text) c = c == '\r' ? '\n' : c;
    const std::string expected = replaced_in_lines(before, search, replace);
    size_t hits = 0;
    for (size_t at = before.find(search); at != std::string::npos; at = before.find(search, at + search.size())) ++hits;
    // A pass from the caret also covers the whole text, as the question at the end is answered
    // with yes. The count is the same for either start.
    EXPECT_EQ(replace_all(view, &state(), false, r.from_top), static_cast<int>(hits));
    EXPECT_EQ(first_different_line(document_text(*view->document), expected), "");
    md_undo_entry_s undone{};
    ASSERT_GE(view->document->undo(1, &undone), 0);
    EXPECT_EQ(first_different_line(document_text(*view->document), before), "");
  }
}

TEST_F(TextViewFind, EscapeStopsReplaceAllInsideARunOfLines) {
  // Escape between two hits of a run: what was gathered is written, nothing
  // after it, and the replacements undo as one step.
  std::vector<std::string> lines(6000, "a foo");
  load(lines);
  if (HasFatalFailure()) return;
  const std::string before = document_text(*view->document);
  state().search = "foo";
  state().replace = "bar";
  state().has_replace = true;
  state().scope = FIND_FROM_TOP;
  static int polls;
  polls = 0;
  tv_set_escape_probe([] { return ++polls > 4500; });
  EXPECT_EQ(replace_all(view, &state(), false, true), 4500);
  const std::vector<std::string> after = text_lines(document_text(*view->document));
  ASSERT_EQ(after.size(), lines.size());
  EXPECT_EQ(after[4499], "a bar");
  EXPECT_EQ(after[4500], "a foo");
  // Together with the two lines above, this shows that no line further down was written.
  EXPECT_EQ(std::count(after.begin(), after.end(), "a bar"), 4500);
  md_undo_entry_s undone{};
  ASSERT_GE(view->document->undo(1, &undone), 0);
  EXPECT_EQ(first_different_line(document_text(*view->document), before), "");
}

TEST_F(TextViewFind, ReplaceAllOverAMappedFileOnBothPaths) {
  // Three megabytes read in runs from a memory image and from the window
  // of the source file, whose edges fall among hits; lines edited before
  // the replacement are in the working store.
  std::string bytes;
  for (int i = 0; bytes.size() < 3u << 20; ++i) {
    for (int w = 0; w < i % 17; ++w) bytes += (w + i) % 3 == 0 ? "needle " : "hay ";
    bytes += i % 5 == 0 ? "needle\n" : "\n";
  }
  char folder[] = "/tmp/tv_find_test.XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::filesystem::path path = std::filesystem::path(folder) / "mapped.txt";
  test_files::write_file(path, bytes);
  for (const int block_path : {0, 1}) {
    SCOPED_TRACE(block_path ? "lines read from the file" : "a memory image");
    md_detail::force_no_memory_image(block_path);
    mapped_data document;
    const int mapped = document.map_file(path.string().c_str(), 0);
    md_detail::force_no_memory_image(-1);
    ASSERT_GE(mapped, 0);
    // The file was mapped without the undo flag, and the test takes the replacement back later. It
    // has to be set before the edits and the replacement.
    document.state |= MD_MAP_UNDO;
    for (const int line : {3, 30000, 30001}) ASSERT_GE(document.write_line(line, "needle edited needle", nullptr), 0);
    ASSERT_GE(SendMessageA(window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(&document)), 0);
    // Taken after the three edits, so the single undo must bring back the text with them still in
    // it.
    const std::string before = document_text(document);
    state() = find_state{};
    state().search = "needle";
    // The new text ends with the search text, right where the scan goes on, so reading it again
    // would replace without end.
    state().replace = "pin needle";
    state().has_replace = true;
    state().match_case = 1;
    // A lower bound, to be sure that the pass went over many runs; the exact text is compared
    // next.
    EXPECT_GT(replace_all(view, &state(), false, true), 100000);
    EXPECT_EQ(first_different_line(document_text(document), replaced_in_lines(before, "needle", "pin needle")), "");
    md_undo_entry_s undone{};
    ASSERT_GE(document.undo(1, &undone), 0);
    EXPECT_EQ(first_different_line(document_text(document), before), "");
    SendMessageA(window, WM_SET_MAP_CLASS, 0, 0);
  }
  std::filesystem::remove_all(folder);
}

TEST_F(TextViewFind, ReplaceAllKeepsTheLinesAfterALineHoldingAZero) {
  // A line stored with a 0 in it is never copied into a run: the write
  // takes its text up to the first 0, and the lines after it would go.
  load({"foo 1", "foo 2", "x", "foo 3", "foo 4"});
  if (HasFatalFailure()) return;
  // The length is given because a C string would end at the 0. The seven characters are x, the 0,
  // y, a space and foo.
  ASSERT_GE(view->document->write_line(2, "x\0y foo", nullptr, 7), 0);
  state().search = "foo";
  state().replace = "qux";
  state().has_replace = true;
  state().scope = FIND_FROM_TOP;
  // The hit after the 0 lies past the line as a write sees it: the write is
  // refused and Replace All ends with its code.
  EXPECT_LT(replace_all(view, &state(), false, true), 0);
  // No line may be lost by the refused write, and the line with the 0 keeps its full seven
  // characters.
  ASSERT_EQ(view->document->line_count, 5);
  const std::vector<std::string> lines = text_lines(document_text(*view->document));
  // The hits before the refusal are already written and stay.
  EXPECT_EQ(lines[0], "qux 1");
  EXPECT_EQ(lines[1], "qux 2");
  EXPECT_EQ(lines[2].size(), 7u);
  // Compared behind the first three characters only: the pass ended early, and the test leaves
  // open whether these lines were reached. What it asks is that they are still there.
  EXPECT_EQ(lines[3].substr(3), " 3");
  EXPECT_EQ(lines[4].substr(3), " 4");
}

}  // namespace
