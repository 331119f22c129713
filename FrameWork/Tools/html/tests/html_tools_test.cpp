// html_tools over small documents in a recording view window: a
// message-only window that answers the caret message as the text edit
// window does and moves the exchange's caret.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Print/print/print.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

// Shared by the window procedure and the tests through html_tools_view(). `exchange` is borrowed
// from the running fixture: load() sets it and TearDown clears it, because this log outlives every
// fixture.
struct html_tools_view_log {
  edit_data_exchange* exchange = nullptr;
  std::vector<std::vector<int>> carets;  // 2436: {column, line}
};
// A window procedure has no fixture to reach into, so the log sits in a function-local static,
// built on first use and reset by SetUp.
html_tools_view_log& html_tools_view() {
  static html_tools_view_log log;
  return log;
}

// Stands in for the text edit window. It records the caret message and answers 0; everything else,
// window creation included, goes to the default handler.
LRESULT html_tools_view_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  html_tools_view_log& log = html_tools_view();
  if (message == HTML_TOOLS_SET_CARET) {
    // lparam carries the address of an int block: the column first, then the line.
    const int* block = reinterpret_cast<const int*>(lparam);
    EXPECT_EQ(wparam, 2u);
    log.carets.push_back({block[0], block[1]});
    // With no exchange tied to the log the move is still recorded, but there is no caret to
    // update.
    if (log.exchange) {
      // Caret and edit position move together, just as load() and the tests set them in pairs; the
      // tests read the new line back from the exchange afterwards.
      log.exchange->caret_column = log.exchange->edit_column = block[0];
      log.exchange->caret_line = log.exchange->edit_line = block[1];
    }
    return 0;
  }
  return win::DefWindowProcA(window, message, wparam, lparam);
}

// The texts of the message boxes shown, in order. load() does not empty the list, so a test that
// loads repeatedly clears it itself before counting.
std::vector<std::string>& html_tools_boxes() {
  static std::vector<std::string> shown;
  return shown;
}
// Installed as the dialog runner, it answers OK at once so that no test waits for a person. The
// text is copied into a string and does not depend on the box after the return. Both remember
// fields are zeroed so the answer carries no remembered choice.
int html_tools_record_box(mb::mb_control_s* box) {
  html_tools_boxes().push_back(box->text);
  box->remember = 0;
  box->remember_choice = 0;
  return mb::IDOK;
}

// The file type every test document is mapped with. The link tests expect the same value for
// targets ending in .htm.
constexpr uint32_t HTML_TOOLS_HTML_FILE = 6401;

// Ties one window, one document and one exchange together for each test. SetUp makes the window
// and the application record; the document stays unmapped until the test calls load(), which may
// be done repeatedly.
class HtmlTools : public ::testing::Test {
 protected:
  // Runs for this suite and again for HtmlToolsShell, which inherits it; the result of the
  // registration is not examined.
  static void SetUpTestSuite() {
    // The last argument 0 leaves a platform already chosen in the environment as it is; otherwise
    // the run needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    win::WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = html_tools_view_procedure;
    wc.lpszClassName = "html_tools_recording_view";
    win::RegisterClassExA(&wc);
  }
  // The logs are static and would carry over from the test before, so they are emptied before the
  // window exists. The dialog runner is in place before a test can call a tool that shows a box.
  void SetUp() override {
    platform::ui_set_quiet(true);
    html_tools_view() = html_tools_view_log{};
    html_tools_boxes().clear();
    record = std::make_unique<dll_control_s>();
    record->cs_size = APP_RECORD_SIZE;
    // The record in use is remembered before it is replaced: html_tools is handed a bare pointer
    // to a record that this fixture owns and frees.
    tools_record_before = html_tools::app();
    html_tools::keep_app_record(record.get());
    mb::set_dialog_runner(html_tools_record_box);
    view = win::CreateWindowExA(0, "html_tools_recording_view", "", 0, 0, 0, 100, 100, win::HWND_MESSAGE, nullptr,
                                nullptr, nullptr);
  }
  // Undoes SetUp in an order that keeps pointers valid. The log lets go of the exchange first, the
  // document closes while its registered window still exists, and the earlier record goes back
  // before the fixture's own is destroyed.
  void TearDown() override {
    mb::set_dialog_runner(nullptr);
    html_tools_view().exchange = nullptr;
    document.map_close();
    if (view) win::DestroyWindow(view);
    html_tools::keep_app_record(tools_record_before);
  }
  // Replaces the document with `text` and puts the caret at 0, 0, so a test sets its caret and
  // path after this call. A failed ASSERT here leaves only load(), not the calling test. Recorded
  // carets and boxes are kept.
  void load(const std::string& text) {
    document.map_close();
    ASSERT_EQ(document.map_new(MD_MAP_SILENT | MD_MAP_UNDO, static_cast<int>(HTML_TOOLS_HTML_FILE), 0), 0);
    document.file_type = HTML_TOOLS_HTML_FILE;
    ASSERT_EQ(insert_text_lines(document, text), 0);
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
    // The same window is given to the document and the exchange, and the log gets the exchange. A
    // caret message sent to that window therefore comes back as a move in the exchange the tool
    // was given.
    document.register_window(view);
    exchange.window = view;
    html_tools_view().exchange = &exchange;
    exchange.caret_column = exchange.edit_column = 0;
    exchange.caret_line = exchange.edit_line = 0;
  }

  std::unique_ptr<dll_control_s> record;
  dll_control_s* tools_record_before = nullptr;  // put back for the fixtures that follow
  HWND view = nullptr;
  mapped_data document;
  // Declared after `document`, so it is destroyed first and never outlives the document it was set
  // up from.
  edit_data_exchange exchange;
};

// ID on any element, NAME only on the twelve elements that carry one; the
// match is case-exact after trimming; the first match wins.
TEST_F(HtmlTools, GoToNamedPositionMatchesIdAnywhereAndNameOnTwelveElements) {
  const std::string page =
      "<HTML><BODY>\n"                      // 0
      "<P NAME=\"para\">text</P>\n"         // 1: NAME on P does not count
      "<DIV ID=\"block\">x</DIV>\n"         // 2
      "<A NAME=\"top\">a</A>\n"             // 3
      "<IMG NAME=\" pic \" SRC=\"p.gif\">\n"  // 4: trimmed
      "<TEXTAREA NAME=\"area\"></TEXTAREA>\n"  // 5
      "<SPAN ID=\"Mixed\">m</SPAN>\n"       // 6
      "  <P ID=\"para\">again</P>\n"        // 7
      "<B ID=\"twice\">1</B><I ID=\"twice\">2</I>\n"  // 8
      "</BODY></HTML>";
  struct row {
    const char* name;
    int result;
    int column, line;  // the caret when found
  };
  const row rows[] = {
      {"block", 0, 0, 2}, {"top", 0, 0, 3},   {"pic", 0, 0, 4},          {"area", 0, 0, 5},
      {"para", 0, 2, 7},  {"Mixed", 0, 0, 6}, {"mixed", ERROR_EOD, 0, 0}, {"MIXED", ERROR_EOD, 0, 0},
      {"twice", 0, 0, 8}, {"none", ERROR_EOD, 0, 0}, {"", ERROR_EOD, 0, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    load(page);
    html_tools_boxes().clear();
    html_tools tool;
    EXPECT_EQ(tool.go_to_named_position(&exchange, r.name), r.result);
    // Each outcome excludes the other: a hit sends exactly one caret message and shows no box, a
    // miss shows exactly one box and sends no message.
    if (r.result == 0) {
      ASSERT_EQ(html_tools_view().carets.size(), 1u);
      EXPECT_EQ(html_tools_view().carets[0], (std::vector<int>{r.column, r.line}));
      // The tool's exchange changes here because the window procedure wrote the position into it.
      EXPECT_EQ(exchange.caret_line, r.line);
      EXPECT_TRUE(html_tools_boxes().empty());
    } else {
      EXPECT_TRUE(html_tools_view().carets.empty());
      ASSERT_EQ(html_tools_boxes().size(), 1u);
      EXPECT_NE(html_tools_boxes()[0].find(std::string("Unable to locate \"") + r.name + "\" in the target file."),
                std::string::npos)
          << html_tools_boxes()[0];
    }
    // load() leaves the caret log alone, so it is emptied for the next row, which expects either
    // one entry or none.
    html_tools_view().carets.clear();
  }
}

// A missing name with "Silent: true" shows no box and still answers EOD; no
// exchange and no edit manager is an internal error.
TEST_F(HtmlTools, GoToNamedPositionSilentAndWithoutAWindow) {
  load("<HTML><BODY><A NAME=\"x\">x</A></BODY></HTML>");
  // The record is given the address of this array, which stays alive until the pointer is set back
  // to null below.
  char silent[] = "Silent: true";
  record->c_function_params = silent;
  {
    html_tools tool;
    EXPECT_EQ(tool.go_to_named_position(&exchange, "y"), ERROR_EOD);
    EXPECT_TRUE(html_tools_boxes().empty());
  }
  record->c_function_params = nullptr;
  record->edit_manager = nullptr;
  html_tools tool;
  EXPECT_EQ(tool.go_to_named_position(nullptr, "x"), ERROR_CONDITION);
  // The log was not cleared in between, so this covers the silent miss as well as the call without
  // an exchange.
  EXPECT_TRUE(html_tools_view().carets.empty());
}

}  // namespace

namespace {

// One page and caret serve both tools: `caret` is the answer of find_closing_tag, `select` that of
// select_tag_group. On failure both vectors stay empty and `box` holds part of the message.
struct html_tools_closing_row {
  const char* name;
  const char* page;
  int column, line;  // the caret
  int result;
  std::vector<int> caret;   // where the caret goes on success
  std::vector<int> select;  // select_tag_group's area: open start to close end
  const char* box;          // the message on failure
};

// The open element at the caret is the innermost of the scanner's stack; a
// caret in text stands for the element holding the text.
TEST_F(HtmlTools, FindClosingTagAndSelectTagGroup) {
  // In the first page the DIV tag starts at column 12 and its closing tag fills columns 37 to 42.
  // Finding lands on 37, while selecting covers 12 to 43, the end being one past the last
  // character. In the nested page the caret at 12 sits before the inner DIV, so the inner closing
  // tag at 25 is passed over for the one at 32.
  const html_tools_closing_row rows[] = {
      {"caret after the text of an open tag", "<HTML><BODY><DIV>abc <B>bold</B> tail</DIV></BODY></HTML>", 20, 0, 0,
       {37, 0}, {12, 0, 43, 0}, nullptr},
      {"caret in text inside B", "<HTML><BODY><DIV>abc <B>bold</B> tail</DIV></BODY></HTML>", 26, 0, 0, {28, 0},
       {21, 0, 32, 0}, nullptr},
      {"the same element nested, blocks between", "<BODY><DIV>a<DIV><P>b</P></DIV>c</DIV></BODY>", 12, 0, 0, {32, 0},
       {6, 0, 38, 0}, nullptr},
      {"over lines", "<HTML><BODY>\n<TABLE>\n<TR><TD>x</TD></TR>\n</TABLE>\n</BODY></HTML>", 0, 2, 0, {0, 3},
       {0, 1, 8, 3}, nullptr},
      {"nothing open", "", 0, 0, ERROR_CANCEL, {}, {}, "Unable to locate open or close tag."},
      {"no closing tag", "<HTML><BODY><DIV>abc", 20, 0, ERROR_CANCEL, {}, {},
       "Unable to locate a matching closing tag."},
  };
  for (const html_tools_closing_row& r : rows) {
    // Both tools run on every row, each on a freshly loaded page, so a selection made by one
    // cannot affect the other.
    for (const bool select : {false, true}) {
      SCOPED_TRACE(std::string(r.name) + (select ? " (select)" : " (find)"));
      load(r.page);
      // Must follow load(), which puts the caret back to 0, 0.
      exchange.caret_column = exchange.edit_column = r.column;
      exchange.caret_line = exchange.edit_line = r.line;
      html_tools_boxes().clear();
      html_tools_view().carets.clear();
      html_tools tool;
      EXPECT_EQ(select ? tool.select_tag_group(&exchange) : tool.find_closing_tag(&exchange), r.result);
      if (r.result == 0) {
        ASSERT_EQ(html_tools_view().carets.size(), 1u);
        if (select) {
          // Selecting also moves the caret, to the end of the area and not to its start.
          EXPECT_EQ(html_tools_view().carets[0], (std::vector<int>{r.select[2], r.select[3]}));
          EXPECT_EQ(exchange.select_mode, 1);
          ASSERT_EQ(exchange.select_count, 1);
          const edx_select_s& area = exchange.select_array()[0];
          EXPECT_EQ((std::vector<int>{area.start_column, area.start_line, area.end_column, area.end_line}), r.select);
        } else {
          EXPECT_EQ(html_tools_view().carets[0], r.caret);
        }
        EXPECT_TRUE(html_tools_boxes().empty());
      } else {
        EXPECT_TRUE(html_tools_view().carets.empty());
        ASSERT_EQ(html_tools_boxes().size(), 1u);
        EXPECT_NE(html_tools_boxes()[0].find(r.box), std::string::npos) << html_tools_boxes()[0];
      }
    }
  }
}

}  // namespace

namespace {

// The name is held as a string of its own, so the entry does not rely on the request after the
// callback has returned.
struct html_tools_opened {
  std::string name;
  int type;
};
std::vector<html_tools_opened>& html_tools_opens() {
  static std::vector<html_tools_opened> opened;
  return opened;
}
// Takes the place of the frame's open-file entry. It notes the requested name and type, opens
// nothing, and returns 0 so that the tool sees success.
int html_tools_fake_open(void* argument) {
  const auto* request = static_cast<const print_open_file_s*>(argument);
  html_tools_opens().push_back({request->name, request->file_type});
  return 0;
}

// A null `opened` demands that the open-file entry was not called. An empty `caret` means the
// caret log is not compared for that row. `boxes` must match in number and order, also on success.
struct html_tools_link_row {
  const char* name;
  std::string page;
  int column, line;
  int result;
  const char* opened;  // the tail of the opened address; null: nothing opened
  int type;
  std::vector<int> caret;          // a move in this document
  std::vector<const char*> boxes;  // texts within the boxes shown, in order
};

// The link at the caret: the tag under it or the nearest A start tag at most
// 100 lines back; its first HREF or SRC; "#name" moves here, an address goes
// to the frame's open-file entry, other schemes are refused.
TEST_F(HtmlTools, OpenLinkedFile) {
  std::string far_page = "<HTML><BODY><A HREF=\"a.htm\">x</A>\n";
  for (int i = 0; i < 100; ++i) far_page += "line\n";
  far_page += "caret here</BODY></HTML>";
  std::string near_page = "<HTML><BODY><A HREF=\"a.htm\">x\n";
  for (int i = 0; i < 99; ++i) near_page += "line\n";
  near_page += "caret here</A></BODY></HTML>";
  // Columns count from 0: in the first page the A tag fills 6 to 25, so column 28 is inside the
  // link text. A LINK with REL "stylesheet" gets type 6405 although "site" has no extension. The
  // image row carries three references: the first is opened with result 0, and a single box
  // reports the conflict.
  const html_tools_link_row rows[] = {
      {"caret in the link text", "<BODY><A HREF=\"other.htm\">link text</A></BODY>", 28, 0, 0, "/work/other.htm",
       6401, {}, {}},
      {"caret on the tag, the CSS of LINK", "<HEAD><LINK REL=\"stylesheet\" HREF=\"site\"></HEAD>", 8, 0, 0,
       "/work/site", 6405, {}, {}},
      {"caret in the closing tag looks back", "<BODY><A HREF=\"b.htm\">t</A></BODY>", 24, 0, 0, "/work/b.htm", 6401,
       {}, {}},
      {"an A 99 lines back", near_page, 2, 100, 0, "/work/a.htm", 6401, {}, {}},
      {"no A in 100 lines", far_page, 2, 101, ERROR_EOD, nullptr, 0, {}, {"Cannot locate an element containing"}},
      {"HREF and SRC: the first, 3103 once", "<BODY><IMG SRC=\"p.gif\" HREF=\"q.htm\" SRC=\"r.gif\"></BODY>", 8, 0,
       0, "/work/p.gif", 12293 /* registered for .gif */, {}, {"conflicting external references"}},
      {"a tag without a reference", "<BODY><A NAME=\"n\">t</A></BODY>", 20, 0, ERROR_EOD, nullptr, 0, {},
       {"Could not locate an external reference."}},
      {"a tag without parameters", "<BODY><A>t</A></BODY>", 10, 0, ERROR_EOD, nullptr, 0, {},
       {"Could not locate an external reference."}},
      {"#name moves here", "<BODY><A HREF=\"#down\">go</A>\n<P>x</P>\n<A NAME=\"down\">d</A></BODY>", 24, 0, 0,
       nullptr, 0, {0, 2}, {}},
      {"#name missing", "<BODY><A HREF=\"#gone\">go</A></BODY>", 24, 0, ERROR_EOD, nullptr, 0, {},
       {"Unable to locate \"gone\" in the target file."}},
      {"ftp scheme", "<BODY><A HREF=\"ftp://host/f.txt\">go</A></BODY>", 35, 0, ERROR_CANCEL, nullptr, 0, {},
       {"Only an HTTP or HTTPS type"}},
      {"mail address", "<BODY><A HREF=\"mailto:a@b.c\">go</A></BODY>", 30, 0, ERROR_CANCEL, nullptr, 0, {},
       {"Only an HTTP or HTTPS type"}},
      {"https opens", "<BODY><A HREF=\"https://example.com/p.htm\">go</A></BODY>", 44, 0, 0,
       "https://example.com/p.htm", 6401, {}, {}},
      {"empty HREF is an internal error", "<BODY><A HREF=\"\">go</A></BODY>", 19, 0, ERROR_CONDITION, nullptr, 0, {},
       {"html_tools::open_linked_file"}},
  };
  for (const html_tools_link_row& r : rows) {
    SCOPED_TRACE(r.name);
    load(r.page);
    // Relative targets are completed from this path: "other.htm" becomes "/work/other.htm". It is
    // set after load(), which maps a new document without a path.
    document.set_path("/work/");
    exchange.caret_column = exchange.edit_column = r.column;
    exchange.caret_line = exchange.edit_line = r.line;
    html_tools_boxes().clear();
    html_tools_view().carets.clear();
    html_tools_opens().clear();
    // A plain int is enough as the frame object here, since the tool needs a non-null address;
    // OpenLinkedFileRefusals covers the null case.
    int frame_object = 0;
    record->frame = &frame_object;
    record->open_file = html_tools_fake_open;
    html_tools tool;
    EXPECT_EQ(tool.open_linked_file(&exchange), r.result);
    if (r.opened != nullptr) {
      ASSERT_EQ(html_tools_opens().size(), 1u);
      const std::string& name = html_tools_opens()[0].name;
      const std::string tail = r.opened;
      // Only the end of the name is compared. The size test has to come first, because the
      // subtraction would wrap round for a name shorter than the tail.
      EXPECT_TRUE(name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0)
          << name;
      EXPECT_EQ(html_tools_opens()[0].type, r.type);
    } else {
      EXPECT_TRUE(html_tools_opens().empty());
    }
    if (!r.caret.empty()) {
      ASSERT_EQ(html_tools_view().carets.size(), 1u);
      EXPECT_EQ(html_tools_view().carets[0], r.caret);
    }
    // An ASSERT rather than an EXPECT, so that the loop below cannot index past the boxes actually
    // shown.
    ASSERT_EQ(html_tools_boxes().size(), r.boxes.size());
    for (size_t i = 0; i < r.boxes.size(); ++i)
      EXPECT_NE(html_tools_boxes()[i].find(r.boxes[i]), std::string::npos) << html_tools_boxes()[i];
  }
}

// A selection refuses the link tools; a missing frame object or open-file
// entry is an internal error.
TEST_F(HtmlTools, OpenLinkedFileRefusals) {
  load("<BODY><A HREF=\"other.htm\">link text</A></BODY>");
  exchange.caret_column = exchange.edit_column = 28;
  ASSERT_EQ(exchange.set_select(26, 0, 30, 0, 1, 0), 0);
  {
    html_tools tool;
    EXPECT_EQ(tool.open_linked_file(&exchange), ERROR_CANCEL);
    ASSERT_EQ(html_tools_boxes().size(), 1u);
    EXPECT_NE(html_tools_boxes()[0].find("Text cannot be selected"), std::string::npos);
  }
  // The same document is used again, so the selection has to go; otherwise the tool would refuse
  // with ERROR_CANCEL before it came to the frame and the open-file entry.
  exchange.select_mode = 0;
  exchange.select_count = 0;
  int frame_object = 0;
  // Each row leaves out just one of the two, showing that either alone is enough for
  // ERROR_CONDITION.
  const struct {
    void* frame;
    app_callback open;
  } rows[] = {{nullptr, html_tools_fake_open}, {&frame_object, nullptr}};
  for (const auto& r : rows) {
    html_tools_opens().clear();
    record->frame = r.frame;
    record->open_file = r.open;
    html_tools tool;
    EXPECT_EQ(tool.open_linked_file(&exchange), ERROR_CONDITION);
    EXPECT_TRUE(html_tools_opens().empty());
  }
}

// The whole-document text, lines joined by newlines.
std::string html_tools_document_text(mapped_data& document) {
  std::string all;
  std::vector<char> line(MD_MAX_LINE_LENGTH + 1);
  for (int i = 0; i < document.line_count; ++i) {
    int length = 0;
    if (document.read_line(i, line.data(), &length) < 0) break;
    // The length reported by read_line decides how much is taken, not a terminating zero.
    all.append(line.data(), static_cast<size_t>(length));
    if (i + 1 < document.line_count) all += '\n';
  }
  return all;
}

// Tidy and the XHTML conversion refuse any selection, even a linear one.
TEST_F(HtmlTools, RewritesRefuseAnySelection) {
  const struct {
    const char* name;
    int mode;
  } selections[] = {{"linear", 1}, {"box", 2}};
  for (const auto& sel : selections)
    for (const bool xhtml : {false, true}) {
      SCOPED_TRACE(std::string(sel.name) + (xhtml ? " xhtml" : " tidy"));
      load("<P>one<P>two\n<P>three");
      html_tools_boxes().clear();
      // Three characters on one line are enough for a refusal, in either mode; the text is
      // compared afterwards to show that nothing was rewritten.
      ASSERT_EQ(exchange.set_select(0, 0, 3, 0, sel.mode, 0), 0);
      html_tools tool;
      EXPECT_EQ(xhtml ? tool.html_to_xhtml(&exchange) : tool.tidy_code(&exchange), ERROR_CANCEL);
      ASSERT_EQ(html_tools_boxes().size(), 1u);
      EXPECT_NE(html_tools_boxes()[0].find("Deselect to clean up the complete file."), std::string::npos);
      EXPECT_EQ(html_tools_document_text(document), "<P>one<P>two\n<P>three");
    }
}

// Without the dialog (NoQuery) the remembered words run: the tidy rewrites
// the document; the conversion switches the DTD to Inline XBRL with the
// header bit, whether or not its rewrite gave text.
TEST_F(HtmlTools, RewritesWithoutTheDialog) {
  // The record points into this string's buffer, so the string has to live until the pointer is
  // cleared at the end of the test.
  std::string params = "NoQuery: true";
  record->c_function_params = params.data();
  // The option words belong to the process and not to a tool object. They are read before any
  // change, checked against their first-use values, and put back at the end; a test that changed
  // them without restoring them would break these two checks.
  const uint32_t tidy_before = html_tools::tidy_options(), xhtml_before = html_tools::xhtml_options();
  EXPECT_EQ(tidy_before, HTML_TOOLS_TIDY_FIRST_USE);
  EXPECT_EQ(xhtml_before, HTML_TOOLS_XHTML_FIRST_USE);
  // The first argument is the word for the tidy, the second the one for the XHTML conversion.
  html_tools::set_rewrite_options(0x7, 0x10007);
  load("<HTML><BODY><P>one<P>two</BODY></HTML>");
  {
    html_tools tool;
    EXPECT_EQ(tool.tidy_code(&exchange), 0);
  }
  const std::string tidied = html_tools_document_text(document);
  EXPECT_NE(tidied, "<HTML><BODY><P>one<P>two</BODY></HTML>");
  EXPECT_NE(tidied.find("two"), std::string::npos);
  EXPECT_TRUE(html_tools_boxes().empty());
  // With the log bit the run still answers 0 (its tab is the pane's affair).
  html_tools::set_rewrite_options(0x20007, 0x10007);
  // The first run rewrote its document, so the second gets a new one.
  load("<P>one<P>two");
  {
    html_tools tool;
    EXPECT_EQ(tool.tidy_code(&exchange), 0);
  }
  // The run leaves the remembered word as it was set, log bit included.
  EXPECT_EQ(html_tools::tidy_options(), 0x20007u);
  html_tools_boxes().clear();
  // Without the basic header (0x100) an empty document gives no text.
  const struct {
    const char* text;
    uint32_t word;
    bool rewritten;
  } conversions[] = {{"<html><body><p>one</p></body></html>", 0x10007, true}, {"", 0x10107, false}};
  for (const auto& c : conversions) {
    SCOPED_TRACE(c.text);
    html_tools::set_rewrite_options(0x7, c.word);
    load(c.text);
    html_tools tool;
    EXPECT_EQ(tool.html_to_xhtml(&exchange), 0);
    // document_dtd is an untyped pointer, hence the cast. The low byte of dtd_type has to be 7 in
    // both rows, also where the text stays empty.
    auto* own = static_cast<dtd*>(document.document_dtd);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->dtd_type & 0xFF, 7u);
    // Compares the fact of a change with the expected flag: the first page must differ from its
    // source, the empty one must still be empty.
    EXPECT_EQ(html_tools_document_text(document) != c.text, c.rewritten);
  }
  html_tools::set_rewrite_options(tidy_before, xhtml_before);
  record->c_function_params = nullptr;
}

// Save target as: the link's target copied to the destination; a document
// without a basis for qualifying refuses; tag properties is a message only.
TEST_F(HtmlTools, SaveTargetAsAndTagProperties) {
  // The process id in the name keeps test programs running at the same time out of each other's
  // folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("html_tools_save_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  {
    // The inner block closes the stream, so the text is on disk before the tool copies the file.
    std::ofstream source(folder / "src.htm");
    source << "<P>the target</P>";
  }
  const std::string destination = (folder / "copy.htm").string();
  load("<BODY><A HREF=\"src.htm\">link text</A></BODY>");
  exchange.caret_column = exchange.edit_column = 28;
  // The trailing slash makes this a folder, so "src.htm" resolves to the file written above.
  document.set_path((folder.string() + "/").c_str());
  {
    html_tools tool;
    EXPECT_EQ(tool.save_target_as(&exchange, destination.c_str()), 0);
  }
  std::ifstream copied(destination);
  // The stream iterators take every byte, blanks included. The extra parentheses keep the line
  // from being read as a function declaration.
  std::string text((std::istreambuf_iterator<char>(copied)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "<P>the target</P>");
  EXPECT_TRUE(html_tools_boxes().empty());
  // An untitled document has nothing to qualify a relative name against.
  load("<BODY><A HREF=\"src.htm\">link text</A></BODY>");
  exchange.caret_column = exchange.edit_column = 28;
  {
    html_tools tool;
    EXPECT_EQ(tool.save_target_as(&exchange, destination.c_str()), ERROR_CANCEL);
  }
  ASSERT_EQ(html_tools_boxes().size(), 1u);
  EXPECT_NE(html_tools_boxes()[0].find("There is no basis to qualify the path"), std::string::npos);
  // The refusal left one box; without this the count after tag_properties would be 2.
  html_tools_boxes().clear();
  {
    html_tools tool;
    EXPECT_EQ(tool.tag_properties(&exchange), 0);
  }
  ASSERT_EQ(html_tools_boxes().size(), 1u);
  EXPECT_EQ(html_tools_boxes()[0], "tag properties not complete");
  std::filesystem::remove_all(folder);
}

// ---- The tag nesting dialog, driven by posted steps with a watchdog ----

struct html_tools_nest_driver {
  // The dialog holds the test inside display_tag_nesting until it closes, so the actions are
  // queued here beforehand and run by a timer. `next` is the index of the step to run, and `lines`
  // keeps the list texts for checking after the dialog has gone.
  std::vector<std::function<void(HWND)>> steps;
  size_t next = 0;
  bool watchdog_fired = false;
  std::vector<std::string> lines;
};
// Static because a timer callback receives no pointer of the caller's.
html_tools_nest_driver& html_tools_nest() {
  static html_tools_nest_driver d;
  return d;
}
// Runs at most one step per tick. A tick before the dialog is up, or after the last step, does
// nothing, so the steps need no exact timing.
void html_tools_nest_step(HWND, UINT, win::UINT_PTR, DWORD) {
  html_tools_nest_driver& d = html_tools_nest();
  HWND window = win::FindWindowA(nullptr, "Tag Nest at Position");
  if (window == nullptr || d.next >= d.steps.size()) return;
  // The index moves on before the step is called, so a tick arriving while a step is still running
  // cannot start the same step again.
  d.steps[d.next++](window);
}
// Keeps a stuck dialog from hanging the run: it stops its own timer, sets the flag the test
// checks, and cancels the dialog so that display_tag_nesting can return.
void html_tools_nest_watchdog(HWND, UINT, win::UINT_PTR timer, DWORD) {
  win::KillTimer(nullptr, timer);
  html_tools_nest().watchdog_fired = true;
  if (HWND open = win::FindWindowA(nullptr, "Tag Nest at Position"))
    win::PostMessageA(open, win::WM_COMMAND, win::IDCANCEL, 0);
}
// Control 201 is the dialog's list. Its texts are copied out while the window exists, as the
// comparison comes after it has closed.
void html_tools_nest_read(HWND window) {
  const int count = static_cast<int>(win::SendDlgItemMessageA(window, 201, win::LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[512] = "";
    win::SendDlgItemMessageA(window, 201, win::LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    html_tools_nest().lines.push_back(text);
  }
}
void html_tools_nest_choose(HWND window, int index, int code) {
  // Setting the selection by message does not notify the dialog, so the notification is posted
  // separately. The code goes in the high word and the control id in the low word: code 1 gives
  // 65536 + 201 = 65737. Posting lets the step return before the dialog reacts.
  win::SendDlgItemMessageA(window, 201, win::LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  win::PostMessageA(window, win::WM_COMMAND, static_cast<WPARAM>((code << 16) | 201),
                    reinterpret_cast<LPARAM>(win::GetDlgItem(window, 201)));
}

// The list counts lines and columns from 1, the caret from 0: entry 2, "3 div 2 7", moves the
// caret to {6, 1}. Cancelling adds a second message with the starting caret {12, 2}. The double
// click case sends a choice and then a double click, yet only one move is expected.
TEST_F(HtmlTools, TagNestingDialog) {
  const struct {
    const char* name;
    bool double_click;
    std::vector<std::vector<int>> carets;  // the caret messages the view got
  } cases[] = {
      // A choice moves the caret; cancelling puts it back.
      {"choose then cancel", false, {{6, 1}, {12, 2}}},
      // A double click closes as OK: the caret stays at the choice.
      {"double click", true, {{6, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    load("<HTML>\n<BODY><DIV>\nsome <B>bold text");
    exchange.caret_column = exchange.edit_column = 12;
    exchange.caret_line = exchange.edit_line = 2;
    html_tools_view().carets.clear();
    html_tools_nest_driver& d = html_tools_nest();
    // A new driver drops the steps, lines and watchdog flag of the case before.
    d = html_tools_nest_driver{};
    // The list is read before the first choice, so `lines` shows the dialog as it opened.
    d.steps.push_back([&c](HWND w) {
      html_tools_nest_read(w);
      html_tools_nest_choose(w, 2, 1);
    });
    d.steps.push_back([&c](HWND w) {
      if (c.double_click) {
        html_tools_nest_choose(w, 2, 2);
      } else {
        win::PostMessageA(w, win::WM_COMMAND, win::IDCANCEL, 0);
      }
    });
    // Both timers start before the call, since it returns only when the dialog has closed. Having
    // no window, they reach their callbacks through the message loop: steps every 20 ms, the
    // watchdog after 8 seconds.
    const win::UINT_PTR stepper = win::SetTimer(nullptr, 0, 20, html_tools_nest_step);
    const win::UINT_PTR dog = win::SetTimer(nullptr, 0, 8000, html_tools_nest_watchdog);
    html_tools tool;
    EXPECT_EQ(tool.display_tag_nesting(&exchange), 0);
    win::KillTimer(nullptr, stepper);
    win::KillTimer(nullptr, dog);
    EXPECT_FALSE(d.watchdog_fired);
    // Both steps have to have run; a dialog that closed by itself after the first would leave
    // `next` at 1.
    EXPECT_EQ(d.next, d.steps.size());
    // The document's own DTD (HTML 5) names the elements in lower case.
    const std::vector<std::string> expected = {"1\thtml\t1\t1", "2\tbody\t2\t1", "3\tdiv\t2\t7",
                                               "4\ttext [#pcdata]\t3\t1", "5\tb\t3\t6",
                                               "6\ttext [#pcdata]\t3\t9"};
    EXPECT_EQ(d.lines, expected);
    EXPECT_EQ(html_tools_view().carets, c.carets);
  }
}

// ---- The desktop: stub gdbus and xdg-open programs on PATH ----

class HtmlToolsShell : public HtmlTools {
 protected:
  // The base SetUp runs first, as it makes the window and record that link_page() relies on. The
  // blank in "a b.htm" tests that a name with a space stays one argument and is escaped in a URI.
  void SetUp() override {
    HtmlTools::SetUp();
    folder = std::filesystem::temp_directory_path() / ("html_tools_shell_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "bin");
    std::filesystem::create_directories(folder / "site");
    std::ofstream(folder / "site" / "a b.htm") << "<P>target</P>";
    // getenv may return null, which a std::string cannot be built from. The value is taken before
    // a test narrows PATH.
    saved_path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  }
  // PATH belongs to the whole process, so it is restored first; the window and record of the base
  // go last.
  void TearDown() override {
    setenv("PATH", saved_path.c_str(), 1);
    std::filesystem::remove_all(folder);
    HtmlTools::TearDown();
  }
  // A stub that writes each argument on a line of <name>.log and exits with code.
  void stub(const char* name, int code) {
    const std::filesystem::path program = folder / "bin" / name;
    std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << (folder / name).string()
                           << ".log\"\nexit " << code << "\n";
    // A newly written file is not executable; without this the stub could not be started.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  }
  // Replaces PATH instead of adding to it, so no real desktop program can be found and started.
  void only_stubs_on_path() { setenv("PATH", (folder / "bin").string().c_str(), 1); }
  // A missing log reads as an empty list, which is how the tests see that a program was not
  // called.
  std::vector<std::string> arguments(const char* name) {
    std::ifstream in(folder / (std::string(name) + ".log"));
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  // The A tag fills columns 6 to 23, so column 28 is in the link text. The path makes the target
  // the file written in SetUp.
  void link_page() {
    load("<BODY><A HREF=\"a b.htm\">link text</A></BODY>");
    exchange.caret_column = exchange.edit_column = 28;
    document.set_path(((folder / "site").string() + "/").c_str());
  }
  std::filesystem::path folder;
  std::string saved_path;
};

TEST_F(HtmlToolsShell, ShowInFolderAsksTheFileManagerFirst) {
  const std::string target = (folder / "site" / "a b.htm").string();
  const struct {
    const char* name;
    int gdbus_code;
    bool xdg_open_called;
  } cases[] = {{"the file manager answers", 0, false}, {"no file manager: the folder opens", 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A log left from the first case would look like a call in the second, so both are removed
    // before each run.
    std::filesystem::remove(folder / "gdbus.log");
    std::filesystem::remove(folder / "xdg-open.log");
    stub("gdbus", c.gdbus_code);
    stub("xdg-open", 0);
    only_stubs_on_path();
    link_page();
    html_tools tool;
    EXPECT_EQ(tool.open_target_folder(&exchange), 0);
    const auto asked = arguments("gdbus");
    ASSERT_EQ(asked.size(), 10u);
    EXPECT_EQ(asked[7], "org.freedesktop.FileManager1.ShowItems");
    // The file manager gets a URI, so the blank becomes %20: "a b.htm" ends as "a%20b.htm", inside
    // a bracketed and quoted list. xdg-open, in contrast, is given the plain path of the folder,
    // not of the file.
    std::string uri = "file://" + target;
    uri.replace(uri.find(' '), 1, "%20");
    EXPECT_EQ(asked[8], "['" + uri + "']");
    if (c.xdg_open_called) {
      EXPECT_EQ(arguments("xdg-open"), (std::vector<std::string>{(folder / "site").string()}));
    } else {
      EXPECT_TRUE(arguments("xdg-open").empty());
    }
  }
}

TEST_F(HtmlToolsShell, SendLinkToShellOpensTheAddress) {
  // The stub exits with 3 and the tool is still expected to answer 0: the program's exit code does
  // not decide the result.
  stub("xdg-open", 3);  // whatever the desktop answers
  only_stubs_on_path();
  link_page();
  {
    html_tools tool;
    EXPECT_EQ(tool.send_link_to_shell(&exchange), 0);
  }
  // One single entry shows that the path with its blank arrived as one argument, without URI
  // escaping.
  EXPECT_EQ(arguments("xdg-open"), (std::vector<std::string>{(folder / "site" / "a b.htm").string()}));
  // A fragment or a query alone cannot be qualified.
  std::filesystem::remove(folder / "xdg-open.log");
  load("<BODY><A HREF=\"#there\">link text</A></BODY>");
  exchange.caret_column = exchange.edit_column = 26;
  {
    html_tools tool;
    EXPECT_EQ(tool.send_link_to_shell(&exchange), ERROR_EOD);
  }
  ASSERT_EQ(html_tools_boxes().size(), 1u);
  EXPECT_NE(html_tools_boxes()[0].find("Unable to qualify the address (0x81000000)"), std::string::npos);
  // The log of the first call was removed above, so an empty list means that nothing was started
  // for the fragment.
  EXPECT_TRUE(arguments("xdg-open").empty());
}

TEST_F(HtmlToolsShell, NoDesktopProgramIsAnInternalError) {
  // SetUp does not create a folder of this name, so neither gdbus nor xdg-open can be found.
  setenv("PATH", (folder / "empty").string().c_str(), 1);
  link_page();
  html_tools tool;
  EXPECT_EQ(tool.open_target_folder(&exchange), ERROR_WINDOWS_API);
}

// ---- A link into another file: opened, then the fragment in its window ----

struct html_tools_other_view {
  mapped_data* document = nullptr;
  std::vector<std::vector<int>> carets;
};
html_tools_other_view& html_tools_other() {
  static html_tools_other_view v;
  return v;
}
// The window just opened: it hands out an exchange over its document and
// records the caret moves.
LRESULT html_tools_other_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_PRIVATE_GET_EDIT_EXCHANGE) {
    auto* given = reinterpret_cast<edit_data_exchange*>(lparam);
    given->setup_from_mapped_data(html_tools_other().document);
    given->window = window;
    given->caller_word_1 = 0x400000;
    return static_cast<LRESULT>(MESSAGE_HANDLED | 0xA38);
  }
  if (message == HTML_TOOLS_SET_CARET) {
    const int* block = reinterpret_cast<const int*>(lparam);
    html_tools_other().carets.push_back({block[0], block[1]});
    return 0;
  }
  return win::DefWindowProcA(window, message, wparam, lparam);
}

frame_window_s& html_tools_frame() {
  static frame_window_s frame{};
  return frame;
}
HWND html_tools_other_window = nullptr;
// Behaves like an open that succeeded: it records the request, then makes the second window the
// active view. That happens inside the callback, so the tool can find the window only after it has
// asked for the file.
int html_tools_open_other(void* argument) {
  html_tools_fake_open(argument);
  html_tools_frame().active_view = html_tools_other_window;
  return 0;
}

TEST_F(HtmlTools, LinkToAnotherFileMovesInItsWindow) {
  win::WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = html_tools_other_procedure;
  wc.lpszClassName = "html_tools_other_view";
  win::RegisterClassExA(&wc);
  html_tools_other_window =
      win::CreateWindowExA(0, "html_tools_other_view", "", 0, 0, 0, 100, 100, win::HWND_MESSAGE, nullptr, nullptr, nullptr);
  mapped_data other;
  ASSERT_EQ(other.map_new(MD_MAP_SILENT, static_cast<int>(HTML_TOOLS_HTML_FILE), 0), 0);
  ASSERT_EQ(other.insert_line(0, "<HTML><BODY>"), 0);
  ASSERT_EQ(other.insert_line(1, "  <P>x</P><A NAME=\"there\">here</A></BODY></HTML>"), 0);
  html_tools_other().document = &other;
  edit_manager manager;
  ASSERT_EQ(manager.init(), 0);
  html_tools_frame() = frame_window_s{};
  manager.frame_record = &html_tools_frame();
  // The frame library reads the active view from the process's record.
  void* saved_frame = support::app()->frame;
  support::app()->frame = &html_tools_frame();
  record->edit_manager = &manager;
  int frame_object = 0;
  record->frame = &frame_object;
  record->open_file = html_tools_open_other;
  const struct {
    const char* name;
    const char* href;
    int result;
    std::vector<std::vector<int>> carets;
    std::vector<const char*> boxes;
  } cases[] = {
      {"the name is there", "other.htm#there", 0, {{10, 1}}, {}},
      {"the name is missing", "other.htm#gone", ERROR_CANCEL, {}, {"Unable to locate \"gone\"", "Cannot locate:"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so that an active view can only come from the open-file callback of
    // this case.
    html_tools_frame().active_view = nullptr;
    html_tools_other().carets.clear();
    html_tools_opens().clear();
    html_tools_boxes().clear();
    load(std::string("<BODY><A HREF=\"") + c.href + "\">link text</A></BODY>");
    // Column 30 lies within the A tag in both pages, so the link is taken from the tag under the
    // caret.
    exchange.caret_column = exchange.edit_column = 30;
    {
      html_tools tool;
      EXPECT_EQ(tool.open_linked_file(&exchange), c.result);
    }
    ASSERT_EQ(html_tools_opens().size(), 1u);
    // "other.htm" is 9 characters long; a name ending there shows that the fragment was cut off
    // before the file was opened.
    EXPECT_EQ(html_tools_opens()[0].name.substr(html_tools_opens()[0].name.size() - 9), "other.htm");
    EXPECT_EQ(html_tools_other().carets, c.carets);
    ASSERT_EQ(html_tools_boxes().size(), c.boxes.size());
    for (size_t i = 0; i < c.boxes.size(); ++i)
      EXPECT_NE(html_tools_boxes()[i].find(c.boxes[i]), std::string::npos) << html_tools_boxes()[i];
    // The caret of the linking document stays.
    EXPECT_TRUE(html_tools_view().carets.empty());
  }
  // The records let go of the manager and the frame while these still exist; the manager is a
  // local of this test.
  record->edit_manager = nullptr;
  manager.frame_record = nullptr;
  support::app()->frame = saved_frame;
  win::DestroyWindow(html_tools_other_window);
  other.map_close();
}

}  // namespace
