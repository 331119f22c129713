// The go-to commands over small documents: the page map of text and HTML
// documents, the item map of each kind with its trailing words, next and
// previous item, the description of the last navigation, and the two list
// dialogs run offscreen with steps posted into their modal loops. The view
// is a message-only window that answers the view record and moves the
// exchange's caret as the text edit window would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Editing/navigate/go_to_maps.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

namespace {

// ---- The view ----
struct go_to_view_log {
  // Borrowed pointer: load() points it at the fixture's exchange and TearDown() clears it, because
  // this log is static and outlives each fixture.
  edit_data_exchange* exchange = nullptr;
  // The 7 and 3 are the top line and left column the dialogs get as the starting view. A cancelled
  // dialog must scroll back to them, which the tests see as {3, 7}, because message 2440 carries
  // left before top.
  int32_t record[6] = {24, 0, 7, 0, 3, 0};  // size, -, top line, -, left column, -
  std::vector<std::vector<int>> carets;     // 2436: {column, line}
  std::vector<std::vector<int>> scrolls;    // 2440: {left, top}
  std::vector<int> applies;                 // 2450: wParam
};
// The window procedure is a plain function with no link to the fixture, so both reach the recorded
// state through this one static. SetUp() assigns a fresh log, so nothing recorded by one test
// counts in the next.
go_to_view_log& go_to_view() {
  static go_to_view_log log;
  return log;
}

LRESULT go_to_view_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  go_to_view_log& log = go_to_view();
  switch (message) {
    // The reply is the address of the record itself, so the record has to outlive the call; it
    // does, being part of the static log.
    case 2330: return reinterpret_cast<LRESULT>(log.record);
    case 2436: {
      // The block is the sender's memory, so its two numbers are copied into the log while the
      // message is being handled.
      const int* block = reinterpret_cast<const int*>(lparam);
      EXPECT_EQ(wparam, 2u);
      log.carets.push_back({block[0], block[1]});
      // Without a loaded document the move is only logged. With one, the caret and edit positions
      // move together before the send returns, so a test can read exchange.caret_line right after
      // a command, and the next step starts from the new place.
      if (log.exchange) {
        log.exchange->caret_column = log.exchange->edit_column = block[0];
        log.exchange->caret_line = log.exchange->edit_line = block[1];
      }
      return 0;
    }
    case 2440: {
      const int* block = reinterpret_cast<const int*>(lparam);
      log.scrolls.push_back({block[0], block[1]});
      return 0;
    }
    case 2450: log.applies.push_back(static_cast<int>(wparam)); return 0;
    default: break;
  }
  return win::DefWindowProcA(window, message, wparam, lparam);
}

// ---- Steps in the dialogs' modal loops ----
using go_to_step = modal_steps::step_s;
int go_to_with_steps(std::vector<go_to_step> steps, const std::function<int()>& open) {
  return modal_steps::run(std::move(steps), open);
}
// Setting a combo box's selection from code sends its parent no notification, so the WM_COMMAND a
// user's choice would cause is posted by hand: the notification code 1 (selection changed) in the
// high word, the control's id 202 in the low word. Since it is posted, the dialog handles it after
// the step has returned.
void go_to_choose(HWND window, int index) {
  win::SendDlgItemMessageA(window, 202, win::CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  win::PostMessageA(window, win::WM_COMMAND, static_cast<WPARAM>((1 << 16) | 202),
                    reinterpret_cast<LPARAM>(win::GetDlgItem(window, 202)));
}
// Gives the zero-based index of the selected line, or -1 when nothing is selected.
int go_to_current(HWND window) {
  return static_cast<int>(win::SendDlgItemMessageA(window, 202, win::CB_GETCURSEL, 0, 0));
}
// Texts of the message boxes a test has raised, oldest first. The list is static because the
// runner that fills it is a plain function; SetUp() empties it.
std::vector<std::string>& go_to_boxes() {
  static std::vector<std::string> shown;
  return shown;
}
// Takes the place of the modal message box: it keeps the text and answers OK at once, so a command
// that reports something does not wait for a user.
int go_to_record_box(mb::mb_control_s* box) {
  go_to_boxes().push_back(box->text);
  // Boxes the user may turn off ("ID") are shown again in every test.
  box->remember = 0;
  box->remember_choice = 0;
  return mb::IDOK;
}

// 6401 is the value of GO_TO_FILE_TYPE_HTML. 0 is neither of the two types mapped as HTML, so
// markup such as <p> in those documents is just text.
constexpr uint32_t GO_TO_TEXT_FILE = 0, GO_TO_HTML_FILE = 6401;

// Fixture that joins one document, its exchange and the recording view. A test calls load() first,
// then either maps directly with map_pages() or map_kind(), or runs a command of `tool` and reads
// the outcome from the exchange and the view's log. The maps, last kind and last index belong to
// the process, so both SetUp() and TearDown() deal with them.
class GoTo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The last argument 0 keeps a platform already chosen in the environment. Qt reads the
    // variable when its application object is created, so it has to be set before the first
    // window.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    win::WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = go_to_view_procedure;
    wc.lpszClassName = "go_to_recording_view";
    win::RegisterClassExA(&wc);
  }
  void SetUp() override {
    platform::ui_set_quiet(true);
    go_to_view() = go_to_view_log{};
    go_to_boxes().clear();
    record = std::make_unique<dll_control_s>();
    record->cs_size = APP_RECORD_SIZE;
    // The fixture keeps ownership of the record while the editing code holds a pointer to it.
    // TearDown() therefore takes the pointer back before the unique_ptr frees the record.
    ASSERT_EQ(editing::set_app_data(record.get()), 0);
    mb::set_dialog_runner(go_to_record_box);
    // A child of HWND_MESSAGE receives messages but is never displayed, which is enough for a view
    // that only answers and records.
    view = win::CreateWindowExA(0, "go_to_recording_view", "", 0, 0, 0, 100, 100, win::HWND_MESSAGE, nullptr,
                                nullptr, nullptr);
    // The map cache is keyed by document and change count. The next fixture's document may lie at
    // the same address with the same count, so a map left from an earlier test could pass for
    // current.
    editing::go_to_delete_map();
    go_to_maps::last_kind() = 0;
    go_to_maps::last_index() = -1;
  }
  void TearDown() override {
    mb::set_dialog_runner(nullptr);
    go_to_view().exchange = nullptr;
    // The document is closed while the window registered with it still exists; the window goes
    // afterwards.
    document.map_close();
    if (view) win::DestroyWindow(view);
    editing::go_to_delete_map();
    editing::keep_app_record(nullptr);
  }
  // Replaces the current document, so a test may call it more than once. The order matters: the
  // document is mapped, typed and filled before the exchange is set up from it, and the caret is
  // placed last because it writes into that exchange.
  void load(const std::string& text, uint32_t file_type) {
    document.map_close();
    ASSERT_EQ(document.map_new(MD_MAP_SILENT | MD_MAP_UNDO, static_cast<int>(file_type), 0), 0);
    // The mapping functions are handed only the document, so this field is where they can learn
    // whether to look for text or HTML breaks.
    document.file_type = file_type;
    ASSERT_EQ(insert_text_lines(document, text), 0);
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
    document.register_window(view);
    exchange.window = view;
    go_to_view().exchange = &exchange;
    caret(0, 0);
  }
  // Places the caret as if the user had clicked there: caret and edit positions agree and no
  // selection is left. It writes to the exchange directly, so the view's log gains no entry.
  void caret(int column, int line) {
    exchange.caret_column = exchange.edit_column = column;
    exchange.caret_line = exchange.edit_line = line;
    exchange.select_mode = 0;
    exchange.select_count = 0;
  }
  // item_count() leaves out the terminating entry, so the loop never reaches the -1, -1 element at
  // the end of the map.
  std::vector<std::string> item_texts() {
    std::vector<std::string> out;
    for (int i = 0; i < go_to_maps::item_count(); ++i) out.push_back(go_to_maps::item_map()[i].text);
    return out;
  }
  std::vector<std::vector<int>> item_places() {
    std::vector<std::vector<int>> out;
    for (int i = 0; i < go_to_maps::item_count(); ++i)
      out.push_back({go_to_maps::item_map()[i].column, go_to_maps::item_map()[i].line});
    return out;
  }
  // setup_sgml_stuff() has to come first, because map_items() reads the document through the
  // tool's parser. The check is an EXPECT because gtest's ASSERT macros cannot be used in a
  // function that returns a value.
  int map_kind(int kind) {
    EXPECT_EQ(tool.setup_sgml_stuff(&exchange), 0);
    return go_to_maps::map_items(tool, kind);
  }

  std::unique_ptr<dll_control_s> record;
  HWND view = nullptr;
  mapped_data document;
  edit_data_exchange exchange;
  editing tool;
};

// ---- Pages ----

TEST_F(GoTo, ThePageListOfTextAndHtmlDocuments) {
  // The neighbours of the break become 66 and 65 bytes long. The line before keeps its end, "..."
  // and the last 28 bytes (25 x and "end"); the line after keeps its start, the first 25 bytes
  // ("start" and 20 x) and "...".
  const std::string long_line(60, 'x');
  // `lines` holds the expected break lines without the terminating -1; `list` holds the combo-box
  // lines, which always have the two file ends around the breaks.
  struct row {
    const char* name;
    uint32_t type;
    std::string text;
    std::vector<int> lines;
    std::vector<std::string> list;
  } rows[] = {
      {"text without breaks", GO_TO_TEXT_FILE, "one\ntwo\n<p>page</p>", {}, {"(top of file)", "(bottom of file)"}},
      {"form feed and <page> in any case",
       GO_TO_TEXT_FILE,
       "  one  \n\f\ntwo\nthree\n<Page>\n\nfour",
       {1, 4},
       {"(top of file)", "[1]    one    |    two", "[2]    three    |    four", "(bottom of file)"}},
      {"a break on the first line shows the text after only",
       GO_TO_TEXT_FILE,
       "\f\n   first text",
       {0},
       {"(top of file)", "[1]    first text", "(bottom of file)"}},
      {"long texts are cut to 32 bytes",
       GO_TO_TEXT_FILE,
       "abc" + long_line + "end\n\f\nstart" + long_line,
       {1},
       {"(top of file)", "[1]    ..." + std::string(25, 'x') + "end    |    start" + std::string(20, 'x') + "...",
        "(bottom of file)"}},
      {"HTML without breaks", GO_TO_HTML_FILE, "<p>one</p>\n<p>two</p>", {}, {"(top of file)", "(bottom of file)"}},
      {"CSS breaks alone: kind 2",
       GO_TO_HTML_FILE,
       "<p>one</p>\n<hr style=\"Page-Break-After: Always\">\n<p>two</p>",
       {1},
       {"(top of file)", "[1]    <p>one</p>    |    <p>two</p>", "(bottom of file)"}},
      {"one page field makes only page fields count",
       GO_TO_HTML_FILE,
       "<p>a</p>\n<hr style=\"page-break-after: always\">\n<p>b</p>\n<!-- Field: Page; Sequence: 1 -->\n<p>c</p>",
       {3},
       {"(top of file)", "[1]    <p>b</p>    |    <p>c</p>", "(bottom of file)"}},
      {"<PAGE> decides at once",
       GO_TO_HTML_FILE,
       "<p>a</p>\n<PAGE>\n<!-- Field: Page -->\n<page>",
       {1, 3},
       {"(top of file)", "[1]    <p>a</p>    |    <!-- Field: Page -->", "[2]    <!-- Field: Page -->",
        "(bottom of file)"}},
      {"PAGEBREAK and SEQ comments: kind 3, case-sensitive",
       GO_TO_HTML_FILE,
       "<p>a</p>\n<!-- PAGEBREAK -->\n<!-- seq -->\n<!-- SEQ 2 -->\n<p>b</p>",
       {1, 3},
       {"(top of file)", "[1]    <p>a</p>    |    <!-- seq -->", "[2]    <!-- seq -->    |    <p>b</p>",
        "(bottom of file)"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    load(r.text, r.type);
    editing::go_to_delete_map();
    ASSERT_EQ(go_to_maps::map_pages(&document), 0);
    std::vector<int> lines;
    for (const gtp_entry_s& entry : go_to_maps::page_map()) lines.push_back(entry.line);
    // back() and pop_back() on an empty vector are undefined, so the test has to stop here if even
    // the terminating entry is absent.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), -1) << "the terminating entry";
    lines.pop_back();
    EXPECT_EQ(lines, r.lines);
    EXPECT_EQ(go_to_maps::page_list_lines(), r.list);
  }
}

TEST_F(GoTo, ThePageMapIsKeptUntilTheDocumentChanges) {
  load("a\n\fb\nc", GO_TO_TEXT_FILE);
  ASSERT_EQ(go_to_maps::map_pages(&document), 0);
  ASSERT_EQ(go_to_maps::page_map().size(), 2u);
  // An edit: mapped again.
  ASSERT_EQ(document.insert_line(3, "\fd"), 0);
  ASSERT_EQ(go_to_maps::map_pages(&document), 0);
  EXPECT_EQ(go_to_maps::page_map().size(), 3u);
  // Released: empty until mapped again.
  editing::go_to_delete_map();
  EXPECT_TRUE(go_to_maps::page_map().empty());
}

TEST_F(GoTo, ThePreselectedPageIsTheFirstBreakBelowTheCaret) {
  load("a\n\f\nb\n\f\nc", GO_TO_TEXT_FILE);  // breaks on lines 1 and 3
  ASSERT_EQ(go_to_maps::map_pages(&document), 0);
  struct row {
    int caret_line, index;
  } rows[] = {{0, 1}, {1, 2}, {2, 2}, {3, 3}, {4, 3}};
  for (const row& r : rows) EXPECT_EQ(go_to_maps::page_preselect(r.caret_line), r.index) << r.caret_line;
}

TEST_F(GoTo, GoToPageFollowsTheListAndCancelPutsTheViewBack) {
  load("a\n\f\nb\n\f\nc", GO_TO_TEXT_FILE);
  caret(0, 2);
  int preselected = -1;
  const int cancelled = go_to_with_steps({{"Go To Page",
                                           [&](HWND w) {
                                             preselected = go_to_current(w);
                                             go_to_choose(w, 0);
                                           }},
                                          {"Go To Page", [&](HWND w) { go_to_choose(w, 3); }},
                                          {"Go To Page",
                                           [&](HWND w) { win::PostMessageA(w, win::WM_COMMAND, win::IDCANCEL, 0); }}},
                                         [&] { return tool.go_to_page(&exchange); });
  EXPECT_LT(cancelled, 0);
  EXPECT_EQ(preselected, 2);
  const std::vector<std::vector<int>> carets{{0, 0}, {0, 5}};  // top of file, bottom: the line count
  EXPECT_EQ(go_to_view().carets, carets);
  const std::vector<std::vector<int>> scrolls{{3, 7}};
  EXPECT_EQ(go_to_view().scrolls, scrolls);
  EXPECT_EQ(go_to_view().applies, std::vector<int>{12});

  // The second run is judged by its own messages, above all by the absence of any scroll after OK.
  go_to_view().carets.clear();
  go_to_view().scrolls.clear();
  const int chosen = go_to_with_steps({{"Go To Page",
                                        [&](HWND w) {
                                          go_to_choose(w, 1);
                                        }},
                                       {"Go To Page", [&](HWND w) { win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0); }}},
                                      [&] { return tool.go_to_page(&exchange); });
  EXPECT_EQ(chosen, 0);
  ASSERT_FALSE(go_to_view().carets.empty());
  EXPECT_EQ(go_to_view().carets.back(), (std::vector<int>{0, 1}));
  EXPECT_TRUE(go_to_view().scrolls.empty()) << "OK leaves the view where the list put it";
}

// ---- Items ----

const char GO_TO_ITEMS_HTML[] =
    "<html><body>\n"
    "<p><a name=\"top\">Top of   the\n page</a> &amp; more&#8364;&#10;end</p>\n"  // lines 1 and 2
    "<p id=\"para\">Para</p><a href=\"x.htm\">Link</a><a name=\"\">no name</a>\n"  // line 4
    "<img src=\"pic.png\"><img alt=\"none\"><object></object>\n"                   // line 4
    "<object data=\"d\" classid=\"clsid:1\"></object><embed src=\"e.swf\">\n"      // line 5
    "<script src=\"s.js\"></script><script>var a;</script>\n"                      // line 6
    "</body></html>";

TEST_F(GoTo, EachKindListsItsTagsWithTheirTexts) {
  const std::string sep = GO_TO_SEPARATOR;
  // A text is the attribute's value, the separator and the words that follow, which run on past
  // the closing tag and even take in script code. Blanks collapse to one, &#8364; shows as a
  // point, and tags add no blank, hence "ParaLink". Anchors with an empty name, images without src
  // and scripts without src are not listed, but an object without attributes is, with an empty
  // text. Where an object has both data and classid, classid is shown.
  struct row {
    int kind;
    std::vector<std::string> texts;
    std::vector<std::vector<int>> places;
  } rows[] = {
      {GO_TO_BOOKMARK,
       {"top" + sep + "Top of the page & more. end ParaLinkno name var a; "},
       {{3, 1}}},
      {GO_TO_ID, {"para" + sep + "ParaLinkno name var a; "}, {{0, 3}}},
      {GO_TO_HYPERLINK, {"x.htm" + sep + "Linkno name var a; "}, {{21, 3}}},
      {GO_TO_IMAGE, {"pic.png"}, {{0, 4}}},
      {GO_TO_OBJECT, {"", "clsid:1", "e.swf"}, {{35, 4}, {0, 5}, {44, 5}}},
      {GO_TO_SCRIPT, {"s.js"}, {{0, 6}}},
  };
  load(GO_TO_ITEMS_HTML, GO_TO_HTML_FILE);
  for (const row& r : rows) {
    SCOPED_TRACE(r.kind);
    ASSERT_EQ(map_kind(r.kind), 0);
    EXPECT_EQ(item_texts(), r.texts);
    EXPECT_EQ(item_places(), r.places);
    EXPECT_EQ(go_to_maps::last_kind(), r.kind);
    const std::vector<gti_entry_s>& map = go_to_maps::item_map();
    // The extra element is the terminating entry, checked in the next two lines.
    ASSERT_EQ(map.size(), r.texts.size() + 1);
    EXPECT_EQ(map.back().line, -1);
    EXPECT_EQ(map.back().column, -1);
  }
  EXPECT_EQ(go_to_maps::item_list_line(0), "[1]  s.js");
  // The script map has one item, so index 1 is the terminating entry and yields an empty line.
  EXPECT_EQ(go_to_maps::item_list_line(1), "");
}

TEST_F(GoTo, AnXhtmlDocumentsLowerCaseNamesAreFound) {
  load("<?xml version='1.0' encoding='utf-8'?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\"><body>\n"
       "<div id=\"d1\">x</div>\n<a href=\"h.htm\">link</a><img src=\"i.png\" alt=\"\"/>\n</body></html>",
       GO_TO_HTML_FILE);
  // Places are {column, line}. The image starts at column 24 because the link before it takes 16
  // bytes for its start tag, 4 for "link" and 4 for its end tag.
  struct row {
    int kind;
    std::vector<std::vector<int>> places;
  } rows[] = {{GO_TO_ID, {{0, 2}}}, {GO_TO_HYPERLINK, {{0, 3}}}, {GO_TO_IMAGE, {{24, 3}}}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.kind);
    ASSERT_EQ(map_kind(r.kind), 0);
    EXPECT_EQ(item_places(), r.places);
  }
}

TEST_F(GoTo, TrailingWordsStopBeforeTheTextFieldIsFull) {
  std::string words;
  // Ten words of 6 bytes with their blank and thirty of 7 make 270 bytes, more than twice what an
  // item's text can hold.
  for (int i = 0; i < 40; ++i) words += "word" + std::to_string(i) + " ";
  load("<p><a name=\"b\">" + words + "</a></p>", GO_TO_HTML_FILE);
  ASSERT_EQ(map_kind(GO_TO_BOOKMARK), 0);
  ASSERT_EQ(go_to_maps::item_count(), 1);
  // The field has 128 bytes including the closing zero, which is why 127 is the longest text
  // allowed below.
  const std::string text = go_to_maps::item_map()[0].text;
  EXPECT_LE(text.size(), 127u);
  const std::string expected_start = std::string("b") + GO_TO_SEPARATOR + "word0 word1 word2";
  EXPECT_EQ(text.compare(0, expected_start.size(), expected_start), 0) << text;
  // The words themselves came to less than 126 bytes.
  std::string collected;
  ASSERT_EQ(tool.setup_sgml_stuff(&exchange), 0);
  // trailing_words() collects from wherever the parser stands. From the document's start it passes
  // the <p> and <a> tags, which contribute nothing, and begins with word0.
  tool.parser.parse.set_parse_position(0, 0);
  ASSERT_EQ(go_to_maps::trailing_words(tool, &collected), 0);
  EXPECT_LT(collected.size() + 2, 128u);
  // The lower bound shows that collecting stopped because the space ran out and not after a few
  // words. Ten words of 6 bytes and nine of 7 come to 123, within both bounds; one more would make
  // 130.
  EXPECT_GT(collected.size(), 100u);
  EXPECT_EQ(collected.compare(0, 11, "word0 word1"), 0) << collected;
}

TEST_F(GoTo, NoItemsShows1071AndLeavesNoLastNavigation) {
  load(GO_TO_ITEMS_HTML, GO_TO_HTML_FILE);
  // A successful navigation first, then a search that finds nothing.
  ASSERT_EQ(map_kind(GO_TO_IMAGE), 0);
  // Mapping alone moves no caret, so the index is set by hand to make the one image the last item
  // visited.
  go_to_maps::last_index() = 0;
  char text[200] = "x";
  ASSERT_EQ(editing::get_last_navigation(text), 0);
  // The description gives the line before the column, both counted from 0, the reverse of the
  // {column, line} order used for places.
  EXPECT_STREQ(text, "4:0 \xBB pic.png");
  load("<p>plain</p>", GO_TO_HTML_FILE);
  EXPECT_EQ(tool.go_to_item(&exchange, GO_TO_SCRIPT), ERROR_CANCEL);
  ASSERT_EQ(go_to_boxes().size(), 1u);
  EXPECT_NE(go_to_boxes()[0].find("No Script items found."), std::string::npos) << go_to_boxes()[0];
  ASSERT_EQ(editing::get_last_navigation(text), 0);
  // The failed search also wipes the earlier description, so "4:0" of the previous document does
  // not linger.
  EXPECT_STREQ(text, "");
  EXPECT_TRUE(go_to_view().carets.empty());
}

TEST_F(GoTo, KindNamesAndTemplates) {
  // Kinds outside 1 to 6 succeed with two empty strings. The buffers start as "x" to show that
  // they are really written in that case.
  struct row {
    int kind;
    const char* name;
    const char* dialog;
  } rows[] = {{1, "Bookmark/Anchor", "GoToBookmark01Dlg"}, {3, "Hypertext Link", "GoToHyperlink01Dlg"},
              {6, "Script", "GoToScript01Dlg"},           {0, "", ""},
              {7, "", ""}};
  for (const row& r : rows) {
    char name[64] = "x", dialog[64] = "x";
    ASSERT_EQ(editing::get_last_type(name, r.kind, dialog), 0);
    EXPECT_STREQ(name, r.name) << r.kind;
    EXPECT_STREQ(dialog, r.dialog) << r.kind;
  }
  // Kind -1 asks for the last kind used, here 4, and the dialog name may be left out by passing
  // null.
  go_to_maps::last_kind() = 4;
  char name[64] = "";
  ASSERT_EQ(editing::get_last_type(name, -1, nullptr), 0);
  EXPECT_STREQ(name, "Image");
}

// ---- Next and previous ----

const char GO_TO_STEPS_HTML[] =
    "<p>start</p>\n"
    "<p><a name=\"one\">1</a></p>\n"
    "<p><a name=\"two\">2</a></p>\n"
    "<p>between</p>\n"
    "<p><a name=\"three\">3</a></p>\n"
    "<p>end</p>";

TEST_F(GoTo, NextItemVisitsInOrderThenAnswersNoMore) {
  load(GO_TO_STEPS_HTML, GO_TO_HTML_FILE);
  EXPECT_EQ(tool.go_to_page_down(&exchange), ERROR_CANCEL) << "no kind chosen yet";
  ASSERT_EQ(map_kind(GO_TO_BOOKMARK), 0);
  std::vector<int> lines;
  int rc = 0;
  // The guard ends the loop after ten steps should the end of the items never be reported. Each
  // successful step has already moved the exchange's caret through the view, so its line can be
  // noted at once.
  for (int guard = 0; guard < 10 && (rc = tool.go_to_page_down(&exchange)) == 0; ++guard)
    lines.push_back(exchange.caret_line);
  EXPECT_EQ(rc, GO_TO_NO_MORE_ITEMS);
  EXPECT_EQ(lines, (std::vector<int>{1, 2, 4}));
  // Running out of items leaves the last index on the final bookmark, so the description below
  // still names "three".
  EXPECT_EQ(go_to_maps::last_index(), 2);
  char text[200];
  editing::get_last_navigation(text);
  // rfind() with position 0 tests for a prefix only; the separator and the trailing words follow
  // it.
  EXPECT_EQ(std::string(text).rfind("4:3 \xBB three", 0), 0u) << text;
}

TEST_F(GoTo, AfterAnEditNextItemStartsFromTheCaret) {
  load(GO_TO_STEPS_HTML, GO_TO_HTML_FILE);
  ASSERT_EQ(map_kind(GO_TO_BOOKMARK), 0);
  ASSERT_EQ(tool.go_to_page_down(&exchange), 0);
  ASSERT_EQ(tool.go_to_page_down(&exchange), 0);
  ASSERT_EQ(exchange.caret_line, 2);
  // The caret goes back to the top and a line is added there.
  ASSERT_EQ(document.insert_line(0, "<p>new</p>"), 0);
  caret(0, 0);
  ASSERT_EQ(tool.go_to_page_down(&exchange), 0);
  EXPECT_EQ(exchange.caret_line, 2) << "the first bookmark after the caret, now on line 2";
  EXPECT_EQ(go_to_maps::last_index(), 0);
}

TEST_F(GoTo, PreviousItemStepsBackToTheFirst) {
  load(GO_TO_STEPS_HTML, GO_TO_HTML_FILE);
  ASSERT_EQ(map_kind(GO_TO_BOOKMARK), 0);
  caret(0, 5);
  std::vector<int> lines;
  int rc = 0;
  for (int guard = 0; guard < 10 && (rc = tool.go_to_page_up(&exchange)) == 0; ++guard)
    lines.push_back(exchange.caret_line);
  EXPECT_EQ(rc, GO_TO_NO_MORE_ITEMS);
  EXPECT_EQ(lines, (std::vector<int>{4, 2, 1}));
  caret(0, 0);
  EXPECT_EQ(tool.go_to_page_up(&exchange), GO_TO_NO_MORE_ITEMS) << "the caret on line 0";
}

// ---- The item dialog ----

TEST_F(GoTo, TheItemDialogPreselectsFollowsAndRestoresOnCancel) {
  load(GO_TO_ITEMS_HTML, GO_TO_HTML_FILE);
  caret(10, 4);  // the first object on this line is right of the caret
  std::string first_line, caption;
  int preselected = -1;
  const int cancelled =
      go_to_with_steps({{"Go To Object",
                         [&](HWND w) {
                           preselected = go_to_current(w);
                           // CB_GETLBTEXT takes no buffer size, so the buffer must have room for
                           // the longest line: an item's text of up to 127 bytes and the bracketed
                           // number before it.
                           char text[256] = "";
                           win::SendDlgItemMessageA(w, 202, win::CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
                           first_line = text;
                           go_to_choose(w, 2);
                         }},
                        {"Go To Object", [&](HWND w) { win::PostMessageA(w, win::WM_COMMAND, win::IDCANCEL, 0); }}},
                       [&] { return tool.go_to_item(&exchange, GO_TO_OBJECT); });
  EXPECT_LT(cancelled, 0);
  // The first object has neither data nor classid, so nothing follows the number and its two
  // blanks.
  EXPECT_EQ(first_line, "[1]  ");
  // The objects start at {35, 4}, {0, 5} and {44, 5}. The first is on the caret's line, but column
  // 35 is not left of 10, so the choice falls on index 1.
  EXPECT_EQ(preselected, 1) << "the first item below the caret's line";
  ASSERT_FALSE(go_to_view().carets.empty());
  EXPECT_EQ(go_to_view().carets.back(), (std::vector<int>{44, 5}));
  EXPECT_EQ(go_to_view().scrolls, (std::vector<std::vector<int>>{{3, 7}}));
  EXPECT_EQ(go_to_view().applies, std::vector<int>{12});

  // Cleared so that the check for GO_TO_IMAGE below proves that go_to_image() sets the kind
  // itself.
  go_to_maps::last_kind() = 0;
  const int chosen = go_to_with_steps({{"Go To Image",
                                        [&](HWND w) {
                                          go_to_choose(w, 0);
                                        }},
                                       {"Go To Image", [&](HWND w) { win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0); }}},
                                      [&] { return tool.go_to_image(&exchange); });
  EXPECT_EQ(chosen, 0);
  EXPECT_EQ(go_to_maps::last_kind(), GO_TO_IMAGE);
  EXPECT_EQ(go_to_maps::last_index(), 0);
  EXPECT_EQ(go_to_view().carets.back(), (std::vector<int>{0, 4}));
}

}  // namespace
