// The head tool over an exchange: Document Properties (DOCTYPE, title,
// clean head, tag case), Body Properties, the meta copies and the linked
// file opener, with the dialogs run offscreen and their boxes recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/color_combo.h"
#include "FrameWork/Format/head/header.h"
#include "FrameWork/Format/head/tests/head_test_support.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "Platform/win/property_sheet.h"

namespace {

using namespace page_driver;
using namespace head_testing;

// Calls the commands of the `header` tool on an exchange as a program would and checks the return
// value, the document text, the clipboard or the boxes shown. Commands with a dialog go through
// `run`, which plays steps against the window of the given caption; the others are called
// directly. The fixture holds the document, and a test that covers several cases loads it afresh
// for each. Tests that change the process-wide application record put it back, because the tests
// after them share it.
constexpr char PROPERTIES[] = "Document Properties";
constexpr char BODY[] = "Body Properties (<BODY>)";

class HeaderTool : public pages_test {
 protected:
  // A new tool serves each call, so no state of one run reaches the next. It lives until `run`
  // returns, which is after the dialog has closed.
  int document_properties(std::vector<step> steps) {
    header tool;
    return run(PROPERTIES, std::move(steps), [&] { return tool.document_properties(&doc.exchange); });
  }
  head_document doc;
};

// The text lowered, for comparing tags whatever case the writer uses.
std::string lowered(std::string text) {
  // Shifts only A to Z, by 32, and leaves other bytes alone. Values are lowered along with tags,
  // so expected texts compared with the result must be lower case throughout.
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return text;
}

// Choosing a document type.
step choose_type(const char* item) { return set_text(PROPERTIES, 202, item); }

TEST_F(HeaderTool, DoctypeWrittenAndRemoved) {
  struct case_s {
    const char* source;
    const char* type;
    const char* starts;  // the document's start afterwards
  };
  // The list item is a label, padding and a public identifier; only the identifier goes into the
  // DOCTYPE. "(default)" stands for no DOCTYPE: the declaration goes together with its line break,
  // so the text then starts at "<html>".
  const case_s cases[] = {
      {"<html><head><title>A</title></head><body><p>x</p></body></html>",
       "HTML 4.x:              -//W3C//DTD HTML 4.01 Transitional//EN",
       "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html>"},
      {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html><head><title>A</title></head>"
       "<body><p>x</p></body></html>",
       "(default)", "<html>"},
  };
  for (const case_s& c : cases) {
    doc.load(c.source);
    EXPECT_EQ(document_properties({choose_type(c.type), ok()}), 0) << c.type;
    const std::string text = doc.text();
    // Compares just the first characters, as many as `starts` has, so the rest of the document may
    // be written in any way.
    EXPECT_EQ(text.substr(0, std::strlen(c.starts)), c.starts) << text;
  }
}

TEST_F(HeaderTool, TitleWrittenAsCharacterData) {
  doc.load("<html><head><title>Old</title></head><body><p>x</p></body></html>");
  // The field takes plain text and the writer escapes it: "&" becomes "&amp;", "<" becomes "&lt;"
  // and ">" becomes "&gt;", so the title cannot open a tag.
  EXPECT_EQ(document_properties({set_text(PROPERTIES, 201, "Fish & <Chips>"), ok()}), 0);
  EXPECT_NE(doc.text().find("<title>Fish &amp; &lt;Chips&gt;</title>"), std::string::npos) << doc.text();
}

TEST_F(HeaderTool, ConformTagCaseRewritesEveryTag) {
  doc.load(
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<HTML><HEAD><TITLE>T</TITLE></HEAD>\n"
      "<!-- Keep <B>this</B> -->\n<BODY><P STYLE=\"color: red\">One <B>two</B></P></BODY></HTML>");
  // Besides setting the check mark, this sends the page the control's command, because setting a
  // mark with BM_SETCHECK does not notify the parent.
  auto click = [](int control) {
    return [control] {
      HWND page = page_of(PROPERTIES);
      cb::set_edit_text(page, control, "");
      win::SendMessageA(page, win::BM_SETCHECK, 1, 0);
      win::SendMessageA(win::GetDlgItem(page, control), win::BM_SETCHECK, 1, 0);
      win::SendMessageA(page, win::WM_COMMAND, static_cast<WPARAM>(control), 0);
    };
  };
  auto choose = [](int control, int item) {
    return [control, item] { cb::select_lb_item(page_of(PROPERTIES), control, item); };
  };
  // Item 1 of list 206 gives lower-case tags, and item 0 of list 207 gives upper-case CSS property
  // names. So STYLE="color: red" becomes style="COLOR: red": the property changes and its value
  // does not.
  EXPECT_EQ(document_properties({click(205), choose(206, 1), choose(207, 0), ok()}), 0);
  const std::string text = doc.text();
  EXPECT_NE(text.find("<!DOCTYPE HTML PUBLIC"), std::string::npos) << text;
  // The tags inside a comment are not markup, so <B> stays in capitals here while the one in the
  // paragraph is lowered.
  EXPECT_NE(text.find("<!-- Keep <B>this</B> -->"), std::string::npos) << text;
  EXPECT_NE(text.find("<html><head><title>T</title></head>"), std::string::npos) << text;
  EXPECT_NE(text.find("<p style=\"COLOR: red\">One <b>two</b></p>"), std::string::npos) << text;
  // "Accent" for CSS (code 3) keeps the names as the document wrote them.
  doc.load("<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY><P STYLE=\"Color: Red; MARGIN-Left: 2em\">x</P></BODY></HTML>");
  EXPECT_EQ(document_properties({click(205), choose(206, 1), choose(207, 3), ok()}), 0);
  EXPECT_EQ(doc.text(),
            "<html><head><title>T</title></head><body><p style=\"Color: Red; MARGIN-Left: 2em\">x</p></body></html>");
  // The list position is not the case code: the first two are swapped (item 0 is code 1, item 1 is
  // code 0), while item 3 keeps its number.
  EXPECT_EQ(header_css_case_code(0), 1u);
  EXPECT_EQ(header_css_case_code(1), 0u);
  EXPECT_EQ(header_css_case_code(3), 3u);
}

TEST_F(HeaderTool, CleanHeaderReportsMovedTagsOnce) {
  doc.load(
      "<html><head><title>T</title></head><body><p>x</p>\n<meta name=\"a\" content=\"1\">\n"
      "<meta name=\"b\" content=\"2\"></body></html>");
  auto check = [](int control) {
    return [control] { win::SendMessageA(win::GetDlgItem(page_of(PROPERTIES), control), win::BM_SETCHECK, 1, 0); };
  };
  EXPECT_EQ(document_properties({check(204), ok()}), 0);
  int moved = 0;
  // Adds 1 for a box that holds the sentence and 0 for any other. Two META tags lie in the body,
  // yet the message must come once and not once per tag.
  for (const std::string& box : boxes()) moved += box.find("Header tags were interspersed") != std::string::npos;
  EXPECT_EQ(moved, 1);
}

TEST_F(HeaderTool, OddHeadsKeepTheirBody) {
  // In turn: no HEAD tags, two titles, two DOCTYPEs, and a TITLE that is never closed. The last
  // could swallow the body if the title were taken to run on to the next end tag of its kind.
  const char* const sources[] = {
      "<html><title>T</title><body><p>keep me</p></body></html>",
      "<html><head><title>A</title><title>B</title></head><body><p>keep me</p></body></html>",
      "<!DOCTYPE html>\n<!DOCTYPE html>\n<html><head><title>T</title></head><body><p>keep me</p></body></html>",
      "<html><head><title>T</head><body><p>keep me</p></body></html>",
  };
  for (const char* source : sources) {
    doc.load(source);
    EXPECT_EQ(document_properties({set_text(PROPERTIES, 201, "New"), ok()}), 0) << source;
    const std::string text = lowered(doc.text());
    EXPECT_NE(text.find("keep me"), std::string::npos) << source << "\n" << text;
    // None of the sources contains "new", so finding it proves that the title was written and not
    // just that the document survived.
    EXPECT_NE(text.find("new"), std::string::npos) << source << "\n" << text;
  }
}

// ---- Body Properties ----

HWND sheet_page(int index) {
  HWND sheet = win::FindWindowA(nullptr, BODY);
  // The page is made current first, because the next message can only return the window of the
  // current page.
  win::SendMessageA(sheet, win::PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
  return reinterpret_cast<HWND>(win::SendMessageA(sheet, win::PSM_GETCURRENTPAGEHWND, 0, 0));
}

TEST_F(HeaderTool, BodyInsertedWhenMissing) {
  doc.load("<html><head><title>T</title></head>\n<p>text</p>\n</html>");
  header tool;
  // Control 207 on the first page takes the left margin. The document has no BODY tag, so the tool
  // has to create one to carry the style.
  const int result = run(BODY, {[] { cb::set_edit_text(sheet_page(0), 207, "2em"); }, ok()},
                         [&] { return tool.body_properties(&doc.exchange); });
  EXPECT_EQ(result, 0);
  const std::string text = lowered(doc.text());
  EXPECT_NE(text.find("<body style=\"margin-left: 2em\">"), std::string::npos) << doc.text();
}

TEST_F(HeaderTool, EdgarBackgroundBecomesBgcolor) {
  struct case_s {
    const char* colour;
    const char* attribute;
  };
  const case_s cases[] = {{"red", "bgcolor=\"red\""}, {"#123456", "bgcolor=\"#123456\""}};
  for (const case_s& c : cases) {
    doc.load("<html><head><title>T</title></head><body>\n<p>text</p>\n</body></html>");
    // The mode is a flag of the process-wide record. It is set before the tool runs and cleared
    // straight after, ahead of the checks, so that later tests run without it.
    support::app()->flags |= format::APP_EDGAR_MODE;
    header tool;
    const char* colour = c.colour;
    const int result = run(BODY,
                           {[colour] {
                              HWND page = sheet_page(3);
                              char text[64];
                              std::snprintf(text, sizeof text, "%s", colour);
                              cc_ctrl::set_select_color(page, 201, text);
                              // Tells the page that the colour control has changed, as a user's
                              // choice would, after the colour has been set by program.
                              win::SendMessageA(page, win::WM_COMMAND, 201, reinterpret_cast<LPARAM>(win::GetDlgItem(page, 201)));
                            },
                            ok()},
                           [&] { return tool.body_properties(&doc.exchange); });
    support::app()->flags &= ~format::APP_EDGAR_MODE;
    EXPECT_EQ(result, 0) << c.colour;
    const std::string text = lowered(doc.text());
    // In this mode the colour is an attribute of BODY and no style is written. A name and a
    // "#123456" value both arrive as they were given.
    EXPECT_NE(text.find(c.attribute), std::string::npos) << doc.text();
    EXPECT_EQ(text.find("background-color"), std::string::npos) << doc.text();
  }
}

// ---- Meta copies ----

std::string clipboard_text() {
  clipboard board;
  // The text for a failed open differs from an empty string, so a test that expects an empty
  // clipboard cannot pass because the clipboard did not open.
  if (board.open_existing(nullptr) < 0) return "(not open)";
  xStringPool pool("test");
  board.get_ansi(&pool);
  // An empty pool has no string 0 to point at, so its size is tested first. The text is copied
  // into a std::string before the pool goes out of scope.
  const std::string text = pool.get_pool_size() > 0 ? pool.get_string_pointer(0) : "";
  board.close();
  return text;
}

std::string clipboard_csv() {
  clipboard board;
  if (board.open_existing(nullptr) < 0) return "(not open)";
  xStringPool pool("test");
  // Reads the same clipboard contents in their CSV form; a copy command puts both forms there at
  // once.
  board.get_csv(&pool);
  const std::string text = pool.get_pool_size() > 0 ? pool.get_string_pointer(0) : "";
  board.close();
  return text;
}

TEST_F(HeaderTool, MetaCopies) {
  doc.load(
      "<html><head><title>T</title>\n<meta name=\"author\" content=\"Ann\">\n"
      "<meta name=\"keywords\" content=\"a, b\">\n</head><body><p>x</p></body></html>");
  header tool;
  doc.caret(3, 2);
  EXPECT_EQ(tool.meta_copy_to_clipboard(&doc.exchange, 0), 0);
  EXPECT_EQ(lowered(clipboard_text()), "<meta name=\"keywords\" content=\"a, b\" />\r\n");
  // The fields are HTTP-EQUIV, NAME, CONTENT and SCHEME. An empty HTTP-EQUIV is written as a pair
  // of quotes, "a, b" is quoted for its comma, and an empty SCHEME leaves nothing after the last
  // comma.
  EXPECT_EQ(clipboard_csv(), "\"\",keywords,\"a, b\",\r\n");
  header all;
  // With 1 as the second argument the caret plays no part: both entries are copied in document
  // order, one line for each.
  EXPECT_EQ(all.meta_copy_to_clipboard(&doc.exchange, 1), 0);
  EXPECT_EQ(lowered(clipboard_text()),
            "<meta name=\"author\" content=\"ann\" />\r\n<meta name=\"keywords\" content=\"a, b\" />\r\n");
  EXPECT_EQ(clipboard_csv(), "\"\",author,Ann,\r\n\"\",keywords,\"a, b\",\r\n");
}

TEST_F(HeaderTool, MetaCopyKeepsALongContentWhole) {
  const std::string large(10000, 'y');
  doc.load(("<html><head><title>T</title>\n<meta name=\"description\" content=\"" + large +
            "\">\n</head><body></body></html>").c_str());
  header tool;
  EXPECT_EQ(tool.meta_copy_to_clipboard(&doc.exchange, 1), 0);
  const std::string text = clipboard_text();
  // The closing quote is part of the search, so the 10000 characters must be followed at once by
  // the end of the attribute.
  EXPECT_NE(text.find(large + "\""), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  EXPECT_NE(clipboard_csv().find(large), std::string::npos);
}

TEST_F(HeaderTool, MetaCopyOutsideMetaAndEmptyHead) {
  doc.load("<html><head><title>T</title>\n<meta name=\"author\" content=\"Ann\">\n</head><body><p>x</p></body></html>");
  header tool;
  doc.caret(0, 3);
  EXPECT_EQ(tool.meta_copy_to_clipboard(&doc.exchange, 0), static_cast<int>(0x82000000u));
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].find("No meta tag at the caret position."), std::string::npos);
  doc.load("<html><head><title>T</title></head><body><p>x</p></body></html>");
  header all;
  // Copying all entries of a head that has none counts as success: no error comes back, and the
  // clipboard opens with empty text in both forms.
  EXPECT_EQ(all.meta_copy_to_clipboard(&doc.exchange, 1), 0);
  EXPECT_EQ(clipboard_text(), "");
  EXPECT_EQ(clipboard_csv(), "");
}

TEST_F(HeaderTool, MetaPropertiesWritesTheGridBack) {
  doc.load(
      "<html><head><title>T</title>\n<meta name=\"author\" content=\"Ann\">\n"
      "<meta name=\"robots\" content=\"None\">\n</head><body><p>x</p></body></html>");
  header tool;
  constexpr char SHEET[] = "Document Meta Properties";
  // Row 0, the author, is selected and removed with 207. Unlike the tests of the page alone,
  // nothing here calls write_meta_table: the command itself writes the table back after OK.
  const int result = run(SHEET, {select_row(SHEET, 201, 0), notify(SHEET, 207, 0), ok()},
                         [&] { return tool.meta_properties(&doc.exchange); });
  EXPECT_EQ(result, 0);
  const std::string text = lowered(doc.text());
  EXPECT_EQ(text.find("author"), std::string::npos) << text;
  // The search stops after the content, so it holds whether the writer closes the tag with ">" or
  // " />".
  EXPECT_NE(text.find("<meta name=\"robots\" content=\"none\""), std::string::npos) << text;
  EXPECT_NE(text.find("<p>x</p>"), std::string::npos) << text;
}

TEST_F(HeaderTool, DocumentWithoutTitleGetsADefaultHead) {
  doc.load("<p>Body only</p>");
  // The source has neither HTML, HEAD nor TITLE, so the tool must build a head to hold the title
  // and leave the paragraph as it was.
  EXPECT_EQ(document_properties({set_text(PROPERTIES, 201, "New"), ok()}), 0);
  const std::string text = lowered(doc.text());
  EXPECT_NE(text.find("<title>new</title>"), std::string::npos) << text;
  EXPECT_NE(text.find("<p>body only</p>"), std::string::npos) << text;
}

// ---- Linked files ----

int opened_count = 0;
std::string opened_name;
// Takes the place of the application's open_file callback, so nothing is really opened. It
// receives only the request, not the test, and so notes its results in variables at file scope.
int record_open(void* argument) {
  ++opened_count;
  opened_name = static_cast<header_open_file_s*>(argument)->name;
  return 0;
}

TEST_F(HeaderTool, LinkOpenerChecksTheReference) {
  struct case_s {
    const char* line;
    int column;
    int result;
    const char* message;  // null: opened
  };
  // A relative name fails because the document comes from a string and has no location to resolve
  // it against. Of the absolute references, ftp is refused and http is passed on to the callback.
  const case_s cases[] = {
      {"<link rel=\"stylesheet\" href=\"style.css\">", 3, static_cast<int>(0x82000000u), "There is no basis"},
      {"<link rel=\"stylesheet\" href=\"ftp://example.com/a.css\">", 3, static_cast<int>(0x82000000u),
       "Only open an HTTP"},
      {"<link rel=\"stylesheet\" href=\"http://example.com/a.css\">", 3, 0, nullptr},
      {"<link rel=\"stylesheet\">", 3, static_cast<int>(0x82000000u), "Could not locate an external reference."},
      {"<p>text</p>", 1, static_cast<int>(0x82000000u), "Cannot locate an element"},
      // A tab before the tag: the native column 1 is on the LINK tag.
      {"\t<link href=\"http://example.com/b.css\">", 1, 0, nullptr},
  };
  int fake_frame = 0;
  dll_control_s* record = support::app();
  // The frame and the callback belong to the record shared by the whole process, so both are saved
  // here and put back after the loop.
  void* const saved_frame = record->frame;
  const app_callback saved_open = record->open_file;
  record->frame = &fake_frame;
  record->open_file = record_open;
  for (const case_s& c : cases) {
    const std::string html = std::string("<html><head><title>T</title>\n") + c.line + "\n</head><body></body></html>";
    doc.load(html.c_str());
    // This sets caret_column and edit_column alike, so the shifted value has to be assigned after
    // it. The opener must then find the tag by edit_column.
    doc.caret(c.column, 1);
    doc.exchange.caret_column = c.column + 7;  // the realized column differs on tabbed lines
    boxes().clear();
    opened_count = 0;
    header tool;
    EXPECT_EQ(tool.open_link_reference(&doc.exchange), c.result) << c.line;
    // A refused reference shows exactly one box; an accepted one reaches the callback exactly
    // once.
    if (c.message) {
      ASSERT_EQ(boxes().size(), 1u) << c.line;
      EXPECT_NE(boxes()[0].find(c.message), std::string::npos) << boxes()[0];
    } else {
      EXPECT_EQ(opened_count, 1) << c.line;
    }
  }
  record->frame = saved_frame;
  record->open_file = saved_open;
}

TEST_F(HeaderTool, LinkOpenerRefusesASelection) {
  doc.load("<html><head><link href=\"a.css\"></head></html>");
  // Set after load, because load places the caret and thereby resets select_mode to 0.
  doc.exchange.select_mode = 1;
  header tool;
  EXPECT_EQ(tool.open_link_reference(&doc.exchange), static_cast<int>(0x82000000u));
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].find("Text cannot be selected"), std::string::npos);
}

}  // namespace

// The head tool's namespace command runs the namespace editor over its own
// exchange: a selection is refused, and a cancelled editor leaves the root.
TEST_F(HeaderTool, NamespaceCommandRunsTheEditor) {
  const char* xhtml =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\">\n"
      "<head><title>T</title></head>\n<body><p>x</p></body>\n</html>";
  doc.load(xhtml);
  const std::string before = doc.text();
  doc.exchange.set_select(0, 1, 5, 1, 1, 0);
  header tool;
  // Called without `run`, so no step could close a dialog: the selection must make the command
  // return by itself.
  EXPECT_EQ(tool.document_namespace_properties(&doc.exchange), ERROR_CANCEL);
  EXPECT_EQ(doc.text(), before);
  // Placing the caret also drops the selection, so the next call gets as far as the editor. Both
  // calls return ERROR_CANCEL, and in both cases the text must be unchanged.
  doc.caret(0, 0);
  EXPECT_EQ(run("Document Namespace Properties", {cancel()},
                [&] { return tool.document_namespace_properties(&doc.exchange); }),
            ERROR_CANCEL);
  EXPECT_EQ(doc.text(), before);
}
