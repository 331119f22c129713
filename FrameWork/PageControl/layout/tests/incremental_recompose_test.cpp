// The incremental recompose: which edits compose everything and which
// section the others compose again, the notices out of order, and, for real
// documents edited through a page view, display objects equal to those of a
// fresh full compose after every edit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/PageControl/layout/tests/compose_fixture.h"
#include "FrameWork/PageControl/layout/tests/whole_document.h"
#include "FrameWork/PageControl/view/pc_edit.h"
#include "FrameWork/PageControl/view/pc_messages.h"
#include "FrameWork/PageControl/view/tests/pc_window_fixture.h"
#include "FrameWork/Support/core/mb.h"

namespace {

namespace fs = std::filesystem;
using compose_test::LayoutFixture;

// Binary mode keeps the CR LF pairs as they stand in the file. A file that cannot be opened gives
// an empty string, which the tests turn into a failure before they open a document with it.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each paragraph takes exactly one line, so the argument is also the number of lines added.
// Numbering starts at 0 in each call: with two fillers in a document the same sentence occurs
// twice, and find() returns the first.
std::string filler(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) text += "<P>Filler paragraph number " + std::to_string(i) + ".</P>\r\n";
  return text;
}

// ---- Which section an edit composes ----

// A compose object driven by the notices a page view passes on.
class SectionChoice : public LayoutFixture {
 protected:
  void compose(const std::string& html) {
    ASSERT_EQ(open(html), 0);
    ASSERT_EQ(compose_test::compose_whole_document(object, &document), 0);
  }
  // Writes `text` over the area as one transaction; true when the close
  // asks for a full compose.
  bool edit(int x0, int y0, int x1, int y1, const char* text) {
    // The order is fixed: open, notice 1 with the area as it was, the write, notice 2 with the
    // area as it has become, close. NoticesOutOfOrderAreReportedAndChangeNothing shows what the
    // object answers when a step is missing.
    EXPECT_EQ(object->im_open_edit_transaction(), 0);
    int size = 0, attributes = 0;
    document.get_native_data_size(y1, &size, &attributes);
    // What stands behind the area on its last line is untouched by the write, so its length
    // locates the new end. With a line of 30, x1 = 12 and one letter inserted, the tail is 18, the
    // new size 31 and the new end 13.
    const int tail = size - x1;
    EXPECT_EQ(object->im_add_change(1, x0, y0, x1, y1), 0);
    const int lines = document.get_total_lines();
    md_segment_s segment{};
    segment.region.start_x = x0, segment.region.start_y = y0;
    segment.region.end_x = x1, segment.region.end_y = y1;
    segment.text = const_cast<char*>(text);
    EXPECT_GE(document.write_segment(&segment), 0);
    const int end_y = y1 + document.get_total_lines() - lines;
    document.get_native_data_size(end_y, &size, &attributes);
    EXPECT_EQ(object->im_add_change(2, x0, y0, size - tail, end_y), 0);
    object->im_close_edit_transaction();
    // The answer is read between the close and the end of the transaction, the same point at which
    // the test of misplaced notices reads it.
    const bool all = object->im_needs_full_compose();
    object->im_end_transaction();
    // The shift task has to be over before the caller looks at the object or starts another edit
    // on it.
    object->dop_shift_task_wait();
    return all;
  }
  // The position of the first `text` from a line on.
  std::pair<int, int> find(const std::string& text, int from_line = 0) {
    for (int line = from_line; line < document.get_total_lines(); ++line) {
      int size = 0, attributes = 0;
      document.get_native_data_size(line, &size, &attributes);
      // The text is cut to the length read_line returns, not at a terminator, so the buffer may be
      // larger than the line.
      std::vector<char> buffer(static_cast<size_t>(size) + 16);
      int length = 0;
      document.read_line(line, buffer.data(), &length);
      const auto at = std::string(buffer.data(), static_cast<size_t>(length)).find(text);
      if (at != std::string::npos) return {static_cast<int>(at), line};
    }
    // ASSERT macros cannot be used in a function that returns a value, so a miss is recorded as a
    // failure and the test goes on with the position 0, 0.
    ADD_FAILURE() << text << " is not in the document";
    return {0, 0};
  }
};

// One row: the document, the place where a single "x" is inserted, and the answer expected from
// edit().
struct choice_case {
  const char* name;
  std::string html;
  const char* where;  // the edit goes just after the first occurrence
  bool compose_all;
};

TEST_F(SectionChoice, EditsThatComposeEverything) {
  const std::string head = "<HTML><HEAD><TITLE>T</TITLE></HEAD>\r\n<BODY>\r\n";
  const std::string tail = "</BODY></HTML>\r\n";
  // The first document has 4 lines; the fillers keep the others above 50, so that each row meets
  // its own condition. In the DIV row the element spans 42 of 75 lines, more than a third, while
  // the last row touches one line of 83.
  const choice_case cases[] = {
      {"fewer than 50 lines", head + "<P>short</P>\r\n" + tail, "sho", true},
      {"inside the head", head + filler(80) + tail, "<TIT", true},
      {"in the BODY start tag", head + filler(80) + tail, "<BOD", true},
      {"text directly in BODY", head + filler(40) + "loose text\r\n" + filler(40) + tail, "loose", true},
      {"over a third of the lines", head + "<DIV>\r\n" + filler(40) + "</DIV>\r\n" + filler(30) + tail,
       "<DIV", true},
      // A rule turned to text: the anonymous block it leaves ends where the
      // heading after the section begins.
      {"a block the section's end closes", head + filler(40) + "<HR>\r\n<H1>Title</H1>\r\n" + filler(40) + tail,
       "<HR", true},
      {"one paragraph", head + filler(80) + tail, "number 40", false},
  };
  for (const choice_case& c : cases) {
    SCOPED_TRACE(c.name);
    compose(c.html);
    const auto [x, y] = find(c.where);
    // The area is empty, so this is a pure insertion. Each search text stops inside a word or a
    // tag name, which the letter then changes: "<HR" becomes "<HRx" and is no longer a rule.
    EXPECT_EQ(edit(x + static_cast<int>(std::strlen(c.where)), y, x + static_cast<int>(std::strlen(c.where)), y,
                   "x"),
              c.compose_all);
  }
}

TEST_F(SectionChoice, ACellEditComposesTheOutermostTableAndAnItemEditItsList) {
  // The fillers keep both sections small against the whole: the tables take 3 lines and the list 4
  // of 89, well below the third at which everything is composed.
  const std::string html = "<HTML><BODY>\r\n" + filler(40) +
                           "<TABLE><TR><TD>outer\r\n"
                           "<TABLE><TR><TD>inner cell</TD></TR></TABLE>\r\n"
                           "</TD></TR></TABLE>\r\n" +
                           filler(10) + "<UL>\r\n<LI>first item\r\n<LI>second item\r\n</UL>\r\n" + filler(30) +
                           "</BODY></HTML>\r\n";
  compose(html);
  const auto table = find("<TABLE>");
  // The filler above the table has paragraphs too, so the search must start at the table's line to
  // find the one that follows it.
  const auto after_table = find("<P>", table.second);
  const auto cell = find("inner cell");
  // "inner cell" becomes "innermost cell". The edit adds no line and lies on neither the first
  // line of the outer table nor that of the paragraph after it, so the positions found beforehand
  // can be compared with the section's bounds afterwards.
  EXPECT_FALSE(edit(cell.first + 5, cell.second, cell.first + 5, cell.second, "most"));
  EXPECT_EQ(object->section_start_x, table.first);
  EXPECT_EQ(object->section_start_y, table.second);
  EXPECT_EQ(object->section_end_x, after_table.first);
  EXPECT_EQ(object->section_end_y, after_table.second);

  const auto list = find("<UL>");
  const auto after_list = find("<P>", list.second);
  const auto item = find("second item");
  // Six characters are replaced, turning "second item" into "last item". The section must still
  // begin at the list's start tag, not at the item's.
  EXPECT_FALSE(edit(item.first, item.second, item.first + 6, item.second, "last"));
  EXPECT_EQ(object->section_start_x, list.first);
  EXPECT_EQ(object->section_start_y, list.second);
  EXPECT_EQ(object->section_end_y, after_list.second);
}

TEST_F(SectionChoice, NoticesOutOfOrderAreReportedAndChangeNothing) {
  compose("<HTML><BODY>\r\n" + filler(60) + "</BODY></HTML>\r\n");
  // Taken before the first wrong notice, to show at the end that none of them added or released an
  // object.
  const int32_t objects = object->object_count();
  // Counts the recorded box texts that mention a method. The test compares the count before and
  // after, so boxes recorded earlier do not matter.
  auto reports = [](const char* name) {
    return std::count_if(test_boxes::box_texts().begin(), test_boxes::box_texts().end(),
                         [name](const std::string& t) { return t.find(name) != std::string::npos; });
  };
  // A close without an open is reported once.
  const auto closes = reports("im_close_edit_transaction");
  EXPECT_LT(object->im_close_edit_transaction(), 0);
  EXPECT_EQ(reports("im_close_edit_transaction"), closes + 1);
  // A change without an open, an open while one is open, a notice of
  // another kind and a close while the second notice is missing.
  EXPECT_EQ(static_cast<uint32_t>(object->im_add_change(1, 0, 3, 0, 3)), 0xC0000000u);
  EXPECT_EQ(object->im_open_edit_transaction(), 0);
  EXPECT_LT(object->im_open_edit_transaction(), 0);
  EXPECT_EQ(static_cast<uint32_t>(object->im_add_change(7, 0, 3, 0, 3)), 0xC0000000u);
  // The refused second open and the refused notice of kind 7 leave the first open in force: this
  // notice is still accepted. With no notice 2 after it, the close below must fail.
  EXPECT_EQ(object->im_add_change(1, 3, 3, 3, 3), 0);
  EXPECT_LT(object->im_close_edit_transaction(), 0);
  // That one falls back to a full compose; nothing was released.
  EXPECT_TRUE(object->im_needs_full_compose());
  // Ends the transaction opened above, whose close failed, before the objects are counted and
  // checked.
  object->im_end_transaction();
  EXPECT_EQ(object->object_count(), objects);
  EXPECT_EQ(object->check_object_thread(), 0);
  // Neither search direction.
  int32_t x = 0, y = 0;
  EXPECT_EQ(static_cast<uint32_t>(object->im_get_nearest_object(0, 5, 10, &x, &y, 0)), 0xC8000000u);
}

// ---- Equality with a full compose, through a page view ----

// One display object as the page shows it: its place and its source range.
struct display_fact {
  // Object indexes are left out on purpose of the comparison: an edited object and a fresh one may
  // number their objects differently and still show the same page. The initializers in
  // display_objects follow the member order, in which y comes before x and the position before the
  // line.
  uint32_t kind;
  uint32_t element;
  int32_t y, x, width, height;
  int32_t s_pos, s_line, e_pos, e_line;
  bool operator==(const display_fact&) const = default;
};

// Prints x before y and the line before the position, the reverse of the member order. Two 8-digit
// values and eight integers of at most 11 characters fit the buffer with the words between them.
std::string describe(const display_fact& f) {
  char text[200];
  std::snprintf(text, sizeof text, "kind %08X element %08X at (%d, %d) %d x %d, source %d:%d to %d:%d", f.kind,
                f.element, f.x, f.y, f.width, f.height, f.s_line, f.s_pos, f.e_line, f.e_pos);
  return text;
}

// Every box along the thread, its border and its render objects.
std::vector<display_fact> display_objects(compose* object) {
  std::vector<display_fact> facts;
  // An index below 1 ends the thread. The step limit makes the walk end even if an edit has left
  // the links in a loop, so that the test fails instead of hanging.
  for (int32_t ox = object->first_box_ox, steps = 0; ox >= 1 && steps < 1000000; ++steps) {
    box_state_s box{};
    box.size = BOX_STATE_SIZE;
    // An object that cannot be read ends the list early; the comparison of the two sizes then
    // shows it.
    if (object->get_object(ox, &box) < 0) break;
    // Only the kind bits of the type are compared, and the place is that of the margin rectangle.
    // Borders and runs have no element and get 0 in that member.
    facts.push_back({box.type & RO_KIND_MASK, box.element, box.margin.y, box.margin.x, box.margin.width,
                     box.margin.height, box.s_x, box.s_y, box.e_x, box.e_y});
    if (box.b_ox >= 1) {
      ro_border_s border{};
      border.size = RO_BORDER_SIZE;
      if (object->get_object(box.b_ox, &border) == 0)
        facts.push_back({RO_BORDER, 0, border.y, border.x, border.width, border.height, border.s_pos, border.s_line,
                         border.e_pos, border.e_line});
    }
    // The runs of a box form a chain of their own, followed through n_ox, with the same two ways
    // to end as the outer walk.
    for (int32_t r = box.r_ox, n = 0; r >= 1 && n < 1000000; ++n) {
      ro_box_s run{};
      run.size = RO_BOX_SIZE;
      if (object->get_object(r, &run) < 0) break;
      facts.push_back({run.type & RO_KIND_MASK, 0, run.a_y, run.a_x, run.width, run.height, run.s_pos, run.s_line,
                       run.e_pos, run.e_line});
      r = run.n_ox;
    }
    ox = box.n_ox;
  }
  return facts;
}

// The members are public because the steps of the manual page test are lambdas taking an
// EditedDocuments&. They are written inside a class derived from this one, and protected members
// cannot be reached there through a reference to the base.
class EditedDocuments : public pc_window_testing::PageWindowTest {
 public:
  void SetUp() override {
    PageWindowTest::SetUp();
    test_boxes::box_texts().clear();
    // Installed after the base set-up and removed in TearDown, so that the runner does not stay in
    // force for tests of other fixtures.
    mb::set_dialog_runner(test_boxes::answer_box<1>);
  }
  void TearDown() override {
    PageWindowTest::TearDown();
    mb::set_dialog_runner(nullptr);
  }
  void open_document(const std::string& text) {
    // expect_as_full_compose maps its copy with the same flag; with different flags the two maps
    // could differ before anything is composed.
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(document.map_string(text.c_str(), &flags, nullptr), 0);
    window = open_view(640, 480);
    ASSERT_NE(window, nullptr);
    // Only the two top bits of the answer are tested; the other bits may hold anything.
    ASSERT_EQ(win::SendMessageA(window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(&document)) & 0xC0000000, 0);
    view = object_of(window);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->compose_object, nullptr);
  }
  std::string line_text(mapped_data& from, int line) {
    int size = 0, attributes = 0;
    from.get_native_data_size(line, &size, &attributes);
    std::vector<char> buffer(static_cast<size_t>(size) + 16);
    int length = 0;
    from.read_line(line, buffer.data(), &length);
    return std::string(buffer.data(), static_cast<size_t>(length));
  }
  std::pair<int, int> find(const std::string& text, int from_line = 0) {
    for (int line = from_line; line < document.get_total_lines(); ++line) {
      const auto at = line_text(document, line).find(text);
      if (at != std::string::npos) return {static_cast<int>(at), line};
    }
    ADD_FAILURE() << text << " is not in the document";
    return {0, 0};
  }
  // One edit through the view: `text` over the area; the shift that follows
  // is waited for unless the next edit is to come while it runs.
  void edit(int x0, int y0, int x1, int y1, const char* text, bool wait = true) {
    // Kept from before the edit: a changed count is how a full compose is told from an incremental
    // one.
    const int32_t recomposed = view->recompose_count;
    {
      // The inner block ends the life of the pc_edit before the counters are compared and the
      // shift is waited for.
      pc_edit change(view, &document);
      change.segment.region.start_x = x0, change.segment.region.start_y = y0;
      change.segment.region.end_x = x1, change.segment.region.end_y = y1;
      change.segment.text = const_cast<char*>(text);
      ASSERT_EQ(change.write_segment(1), 0);
    }
    // An edit is counted in one of the two at most. One that is composed incrementally and leaves
    // im_bias at 0, having moved nothing below it, is counted in neither.
    if (view->recompose_count != recomposed) ++full_composes;
    else if (view->compose_object->im_bias != 0) ++moved_by_bias;
    // A caller that passes false has to wait by itself before it reads the display objects.
    if (wait) view->compose_object->dop_shift_task_wait();
  }
  void insert_after(const std::string& where, const char* text, int from_line = 0) {
    const auto [x, y] = find(where, from_line);
    const int at = x + static_cast<int>(where.size());
    edit(at, y, at, y, text);
  }
  void erase(const std::string& what, int from_line = 0) {
    const auto [x, y] = find(what, from_line);
    edit(x, y, x + static_cast<int>(what.size()), y, "");
  }
  // The display objects must be those a second view composes from the same text.
  void expect_as_full_compose() {
    std::string text;
    // The break goes between lines, not after the last one. A document that ends in a break has an
    // empty last line, so "a", "b" and "" give back "a", break, "b", break, and the line counts
    // agree.
    for (int line = 0; line < document.get_total_lines(); ++line)
      text += (line > 0 ? "\r\n" : "") + line_text(document, line);
    mapped_data fresh;
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(fresh.map_string(text.c_str(), &flags, nullptr), 0);
    ASSERT_EQ(fresh.get_total_lines(), document.get_total_lines());
    // The size must equal that of the edited view, since the width decides where lines wrap.
    HWND other = open_view(640, 480);
    ASSERT_EQ(win::SendMessageA(other, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(&fresh)) & 0xC0000000, 0);
    const std::vector<display_fact> edited = display_objects(view->compose_object);
    const std::vector<display_fact> composed = display_objects(object_of(other)->compose_object);
    const std::vector<std::string> fresh_report = thread_report(object_of(other)->compose_object);
    // Everything needed from the second view has been copied by now. Its window has to go before
    // the map it was given, which is a local of this function.
    win::DestroyWindow(other);
    EXPECT_EQ(edited.size(), composed.size());
    // Only the first difference is described, because one wrong height displaces all that follows.
    // The shorter length bounds the loop when the sizes already differ.
    for (size_t i = 0; i < std::min(edited.size(), composed.size()); ++i)
      if (!(edited[i] == composed[i])) {
        ADD_FAILURE() << "object " << i << " of " << composed.size() << ": edited " << describe(edited[i])
                      << ", composed " << describe(composed[i]);
        break;
      }
    // The object thread holds together as a fresh one does (deep nesting
    // is reported by both).
    EXPECT_EQ(thread_report(view->compose_object).back(), fresh_report.back());
  }
  static std::vector<std::string> thread_report(compose* object) {
    std::vector<std::string> report;
    // The lambda refers to the local report, so it must be taken off again before the return. The
    // last line collected holds the number of errors, which is what the caller compares.
    object->debug_output = [&report](const std::string& line) { report.push_back(line); };
    object->check_object_thread();
    object->debug_output = nullptr;
    return report;
  }

  mapped_data document;
  HWND window = nullptr;
  page_control* view = nullptr;
  // Raised by edit() only: a full compose asked for directly, as with invalidate_all, is not
  // counted.
  int full_composes = 0;
  // Incremental edits after which what follows moved up or down.
  int moved_by_bias = 0;
};

TEST_F(EditedDocuments, ASocatManualPageAfterTypingDeletingAndEnter) {
  const std::string text = read_file(fs::path(CADREL_TEST_DATA) / "page_layout/socat_manual_500.html");
  ASSERT_FALSE(text.empty());
  open_document(text);
  // A plain function pointer: the lambdas capture nothing and get the fixture as their argument.
  struct step {
    const char* name;
    void (*apply)(EditedDocuments&);
  };
  // The steps build on each other, each editing the text the earlier ones left. A new step must
  // search for text that is still there and must not add an earlier match for a later one.
  const step steps[] = {
      {"nothing", [](EditedDocuments&) {}},
      // A second full compose of the same object composes as the first.
      {"composed again", [](EditedDocuments& t) { t.view->invalidate_all(1); }},
      {"a letter typed in a paragraph", [](EditedDocuments& t) { t.insert_after("command line based", "x"); }},
      {"a paragraph that grows a line",
       [](EditedDocuments& t) {
         t.insert_after("four phases.", " And a sentence long enough to need one more line of its own on the page.");
       }},
      {"Enter in a paragraph", [](EditedDocuments& t) { t.insert_after("In the <em>init</em> phase,", "\r\n"); }},
      {"a word deleted", [](EditedDocuments& t) { t.erase("especially "); }},
      {"a letter typed in a definition", [](EditedDocuments& t) { t.insert_after("Prints fatal, error", "s"); }},
      {"a definition that grows a line",
       [](EditedDocuments& t) {
         t.insert_after("and notice messages.", " Written here at such length that the text takes a line more.");
       }},
      {"a definition's line deleted",
       [](EditedDocuments& t) {
         // The area runs from the start of this line to the start of the next, so the line goes
         // together with its break. Only the line number of the match is used.
         const auto [x, y] = t.find("<dt><strong><strong><code>-hh | -??");
         t.edit(0, y, 0, y + 1, "");
       }},
      {"a heading changed", [](EditedDocuments& t) { t.insert_after("<h2>DESCRIP", "T"); }},
      {"lines joined", [](EditedDocuments& t) {
         const auto [x, y] = t.find("initialized.");
         const int end = static_cast<int>(t.line_text(t.document, y).size());
         // The area holds nothing but the break between the two lines, and a space takes its place
         // so that the words stay apart.
         t.edit(end, y, 0, y + 1, " ");
       }},
  };
  for (const step& s : steps) {
    SCOPED_TRACE(s.name);
    s.apply(*this);
    expect_as_full_compose();
  }
  RecordProperty("full_composes", full_composes);
  EXPECT_LT(full_composes, static_cast<int>(std::size(steps)));
  // The count rises only on edits that were not composed in full, so this proves that at least one
  // incremental edit moved what follows it.
  EXPECT_GT(moved_by_bias, 0);
}

// Three tables of the Clorox 10-K, each on one long line between paragraphs.
std::string clorox_tables() {
  const std::string report =
      read_file(fs::path(CADREL_TEST_DATA) / "ixbrl/clorox-2022-10-K/clx-20220630_d2.htm");
  std::vector<size_t> starts;
  for (size_t at = report.find("<table"); at != std::string::npos; at = report.find("<table", at + 1))
    starts.push_back(at);
  // The highest index used below is 50, which needs 51 tables. A report that could not be read has
  // none and ends here as well, with an empty string for the test to refuse.
  if (starts.size() < 51) return {};
  auto table = [&](size_t k) {
    // The text runs to the first end tag after the start, 8 characters included, so the tables
    // picked must not contain a table themselves.
    const size_t end = report.find("</table>", starts[k]);
    std::string text = report.substr(starts[k], end + 8 - starts[k]);
    // Each break becomes one space, which puts the whole table on a single line of the document.
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return "<div>" + text + "</div>";
  };
  // The last two share a line, as the report's tables do: an edit in the
  // second moves the third along the line.
  return "<html><body>\r\n" + filler(20) + table(10) + "\r\n" + filler(20) + table(30) + table(50) + "\r\n" +
         filler(20) + "</body></html>\r\n";
}

TEST_F(EditedDocuments, TablesOfTheCloroxReportAfterEditsInTheirCells) {
  const std::string html = clorox_tables();
  ASSERT_FALSE(html.empty());
  open_document(html);
  // The first figure of each table, found after its start.
  std::vector<std::pair<int, int>> tables;
  // Gives three entries: one for the table that has a line to itself and two with the same line
  // number for those that share one.
  for (int line = 0; line < document.get_total_lines(); ++line) {
    const std::string text = line_text(document, line);
    for (size_t at = text.find("<table"); at != std::string::npos; at = text.find("<table", at + 1))
      tables.emplace_back(static_cast<int>(at), line);
  }
  ASSERT_EQ(tables.size(), 3u);
  auto figure = [&](int table) {
    const auto [start, line] = tables[static_cast<size_t>(table)];
    const std::string text = line_text(document, line).substr(static_cast<size_t>(start));
    std::smatch match;
    // Matches text between two tags that starts with a digit, and captures it without the
    // brackets. With the table at 5 and the captured text 101 characters further on, the edit goes
    // to 106. A cell that now starts with a letter is passed over for the next figure.
    EXPECT_TRUE(std::regex_search(text, match, std::regex(">([0-9][0-9,.]*)<")));
    return std::pair<int, int>{start + static_cast<int>(match.position(1)), line};
  };
  struct step {
    const char* name;
    int table;
    const char* text;
    int erase;
  };
  const step steps[] = {
      {"a digit typed in the first table", 0, "7", 0},
      {"a digit deleted in the second", 1, "", 1},
      {"a long word in the second", 1, "widened-beyond-its-column-width-by-far", 0},
      {"Enter in a cell of the third", 2, "\r\n", 0},
      {"a long word in the first table", 0, "widened-beyond-its-column-width-by-far", 0},
  };
  for (const step& s : steps) {
    SCOPED_TRACE(s.name);
    // Searched before the starts are corrected. The edited table's own start stays valid, as the
    // figure lies behind it on the line.
    const auto [x, y] = figure(s.table);
    // The tables after the edited one follow it (Enter moves the rest of its line down).
    const int moved_lines = std::string(s.text) == "\r\n" ? 1 : 0;
    for (size_t t = static_cast<size_t>(s.table) + 1; t < tables.size(); ++t) {
      if (tables[t].second != y) {
        tables[t].second += moved_lines;
      } else if (moved_lines != 0) {
        // What stood at x comes to column 0 of the new line, so a start further along loses x.
        tables[t] = {tables[t].first - x, y + 1};
      } else {
        // Deleting the digit in the second table moves the third back by 1; the long word, 38
        // characters, moves it forward by 38.
        tables[t].first += static_cast<int>(std::strlen(s.text)) - s.erase;
      }
    }
    edit(x, y, x + s.erase, y, s.text);
    expect_as_full_compose();
  }
  // Two edits, the second while the first one's shift may still run.
  {
    SCOPED_TRACE("two edits in quick succession");
    const auto [x, y] = figure(0);
    edit(x, y, x, y, "wider-than-the-column-by-a-long-way", false);
    // The place found once still holds: the first text was inserted at x, so it lies behind this
    // point and the digit goes in front of it.
    edit(x, y, x, y, "1", false);
    view->compose_object->dop_shift_task_wait();
    expect_as_full_compose();
  }
  RecordProperty("full_composes", full_composes);
  // All edits here fall inside a table, in a document of more than 60 lines, so each one must be
  // composed incrementally, the two in quick succession included.
  EXPECT_EQ(full_composes, 0);
  EXPECT_GT(moved_by_bias, 0);
}

}  // namespace
