// The document property pages offscreen: the Meta Data grid (order,
// removal, the editor each keyword opens, the " :: " cells), the Resources
// views and the Links page's answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Format/head/doc_props_pages.h"
#include "FrameWork/Format/head/tests/head_test_support.h"
#include "FrameWork/SGML/html/html_header.h"
#include "FrameWork/Support/ui/dialog.h"

namespace {

using namespace page_driver;
using namespace head_testing;

// Runs three property pages (doc_props_page_a, _b and _c) in a property sheet of their own, with
// no user at the controls. A test loads HTML into the fixture's document, creates a page over it,
// and hands run_sheet a list of steps that select rows, press buttons and read controls while the
// sheet is open. The release hook is replaced by an empty one, so the page outlives the sheet:
// results are checked after it has closed, and delete_page comes last. Control numbers belong to a
// window, so 207 is one thing on the sheet and another in an editor.
constexpr char SHEET[] = "Document Meta Properties";

class DocPropsPages : public pages_test {
 protected:
  // The page alone in a sheet; `read` runs while it lives.
  int run_sheet(dialog_page* page, std::vector<step> steps, const std::function<void()>& read = nullptr) {
    // The sheet is a local of this call and holds a bare pointer to the page, so the page must
    // still exist when open() returns and `read` runs.
    dialog sheet;
    sheet.hinstance = format::instance();
    sheet.mode = dialog::PROPERTY_SHEET;
    std::snprintf(sheet.caption, sizeof sheet.caption, "%s", SHEET);
    sheet.pages[0] = page;
    // The steps find the sheet by its caption, so the caption set above and the one given to run
    // must be the same text.
    const int result = run(SHEET, std::move(steps), [&] { return sheet.open(); });
    if (read) read();
    return result;
  }
  // Pages keep working on this document after the sheet closes (write_meta_table changes its
  // text), so it lives in the fixture and outlasts them.
  head_document doc;
};

// Rows 0, 1 and 2 of the grid in the tests below. The entries differ on purpose: a NAME, an
// HTTP-EQUIV, and an upper-case NAME with a SCHEME.
constexpr char THREE_METAS[] =
    "<html>\n<head>\n<title>T</title>\n"
    "<meta name=\"author\" content=\"Ann\">\n"
    "<meta http-equiv=\"Refresh\" content=\"5\">\n"
    "<meta name=\"KEYWORDS\" content=\"a, b\" scheme=\"list\">\n"
    "</head>\n<body>\n<p>x</p>\n</body>\n</html>\n";

TEST_F(DocPropsPages, MetaGridRowsShowKeywordsAndValues) {
  doc.load(THREE_METAS);
  auto* page = doc_props_page_b::create_page(nullptr, &doc.document);
  page->release = [](dialog_page*) {};
  std::vector<std::string> rows;
  std::string first, second;
  // Row 2 is selected before 208 and 209 are read, because they show the keyword and value of the
  // selected row. The grid itself is read inside a step, while its window exists.
  run_sheet(page,
            {[&] { rows = grid_rows(page->hw_page, 201); }, select_row(SHEET, 201, 2), read_text(SHEET, 208, &first),
             read_text(SHEET, 209, &second), cancel()});
  // HTTP-EQUIV is read as a keyword value: the head map gives it in lower case.
  const std::vector<std::string> expected = {"author|Ann", "refresh|5", "KEYWORDS|a, b :: list"};
  // The second column joins CONTENT and SCHEME: "a, b" and "list" give "a, b :: list". An entry
  // without a SCHEME shows its content alone, as in "author|Ann".
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(first, "KEYWORDS");
  EXPECT_EQ(second, "a, b :: list");
  doc_props_page_b::delete_page(page);
}

TEST_F(DocPropsPages, ReorderedAndRemovedRowsAreWrittenInGridOrder) {
  doc.load(THREE_METAS);
  auto* page = doc_props_page_b::create_page(nullptr, &doc.document);
  page->release = [](dialog_page*) {};
  // Row 2 up twice (to the top), then the (new) last row removed.
  const int result = run_sheet(page, {select_row(SHEET, 201, 2), notify(SHEET, 202, 0), notify(SHEET, 202, 0),
                                      select_row(SHEET, 201, 2), notify(SHEET, 207, 0), ok()});
  // Traced by rows: author, refresh, KEYWORDS becomes author, KEYWORDS, refresh, then KEYWORDS,
  // author, refresh. The second move works without a new selection, so the selection follows the
  // moved row. Row 2 is then refresh, and 207 removes it.
  EXPECT_EQ(result, 0);
  ASSERT_TRUE(page->header);
  ASSERT_EQ(page->header->meta_table.size(), 2u);
  EXPECT_STREQ(page->header->meta_table[0].name, "KEYWORDS");
  EXPECT_STREQ(page->header->meta_table[1].name, "author");
  // OK has put the grid's order into the header's table; this call carries the table into the
  // document text, which the searches below examine.
  ASSERT_EQ(page->header->write_meta_table(), 0);
  const std::string text = doc.text();
  const size_t keywords = text.find("KEYWORDS"), author = text.find("author");
  ASSERT_NE(keywords, std::string::npos);
  ASSERT_NE(author, std::string::npos);
  EXPECT_LT(keywords, author);
  EXPECT_EQ(text.find("Refresh"), std::string::npos);
  doc_props_page_b::delete_page(page);
}

TEST_F(DocPropsPages, EachKeywordOpensItsEditor) {
  struct case_s {
    int row;
    const char* editor;
  };
  // The keyword of the row chooses the editor. Row 2 holds "KEYWORDS" in capitals and still opens
  // the keyword dialog, so the choice does not depend on letter case.
  const case_s cases[] = {{2, "Search/Indexing Keywords"}, {1, "Refresh Page"}, {0, "Document Author"}};
  for (const case_s& c : cases) {
    doc.load(THREE_METAS);
    auto* page = doc_props_page_b::create_page(nullptr, &doc.document);
    page->release = [](dialog_page*) {};
    bool opened = false;
    // The order matters: the editor is looked for while it is open, then cancelled by its own
    // caption, and only then is the sheet cancelled.
    run_sheet(page, {select_row(SHEET, 201, c.row), press(SHEET, 206), seen(c.editor, &opened),
                     press_cancel(c.editor), cancel()});
    EXPECT_TRUE(opened) << c.editor;
    doc_props_page_b::delete_page(page);
  }
}

TEST_F(DocPropsPages, EditedEntryReplacesItsRow) {
  doc.load(THREE_METAS);
  auto* page = doc_props_page_b::create_page(nullptr, &doc.document);
  page->release = [](dialog_page*) {};
  std::vector<std::string> rows;
  // Here 207 is an edit of the Document Author dialog, not the sheet's remove button. The rows are
  // read after the editor's OK and before the sheet's, while the grid still exists.
  run_sheet(page, {select_row(SHEET, 201, 0), press(SHEET, 206), set_text("Document Author", 207, "Bob"),
                   press_ok("Document Author"), [&] { rows = grid_rows(page->hw_page, 201); }, ok()});
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], "author|Bob");
  EXPECT_STREQ(page->header->meta_table[0].content, "Bob");
  doc_props_page_b::delete_page(page);
}

TEST_F(DocPropsPages, NewEntriesGoBeforeTheSelectedRowOrOnTop) {
  doc.load(THREE_METAS);
  auto* page = doc_props_page_b::create_page(nullptr, &doc.document);
  page->release = [](dialog_page*) {};
  std::vector<std::string> rows;
  constexpr char NEW_ITEM[] = "New Meta Item";
  // Builds the five steps that add one entry: open the dialog, fill both fields, accept.
  // CBN_EDITCHANGE is sent by hand after the name is set, to tell the dialog of the change as
  // typing would.
  auto add = [&](const char* name, const char* content) -> std::vector<step> {
    return {press(SHEET, 205), set_text(NEW_ITEM, 201, name), notify(NEW_ITEM, 201, win::CBN_EDITCHANGE),
            set_text(NEW_ITEM, 204, content), press_ok(NEW_ITEM)};
  };
  std::vector<step> steps = add("copyright", "2026");
  for (step& s : std::vector<step>{select_row(SHEET, 201, 2)}) steps.push_back(s);
  for (step& s : add("robots", "NoIndex")) steps.push_back(s);
  steps.push_back([&] { rows = grid_rows(page->hw_page, 201); });
  steps.push_back(ok());
  EXPECT_EQ(run_sheet(page, steps), 0);
  const std::vector<std::string> expected = {"copyright|2026", "author|Ann", "robots|NoIndex", "refresh|5",
                                             "KEYWORDS|a, b :: list"};
  EXPECT_EQ(rows, expected);
  ASSERT_EQ(page->header->write_meta_table(), 0);
  const std::string text = doc.text();
  EXPECT_LT(text.find("copyright"), text.find("author"));
  // The first letter is left out of "efresh" so that the search holds whether the writer puts
  // "Refresh" or "refresh".
  EXPECT_LT(text.find("robots"), text.find("efresh"));
  doc_props_page_b::delete_page(page);
}

TEST_F(DocPropsPages, ResourcesViewsCountReferences) {
  doc.load(
      "<html><body>\n<p><a href=\"one.htm\">1</a> <a href=\"sub/two.htm\">2</a> <a href=\"three.htm\">3</a></p>\n"
      "<p><img src=\"a.png\"> <img src=\"pics/b.gif\"></p>\n</body></html>\n");
  auto* page = doc_props_page_a::create_page(nullptr, &doc.document);
  page->release = [](dialog_page*) {};
  std::vector<size_t> counts;
  // Selects a view and sends the CBN_SELCHANGE that a user's choice would cause, with the code in
  // the high word and control 201 in the low word. The send returns after the page has handled it,
  // so the row count belongs to the new view.
  auto view = [&](int item) {
    return [&, item] {
      cb::select_lb_item(page->hw_page, 201, item);
      win::SendMessageA(page->hw_page, win::WM_COMMAND, static_cast<WPARAM>((win::CBN_SELCHANGE << 16) | 201), 0);
      counts.push_back(static_cast<size_t>(dc_ctrl::get_row_count(page->hw_page, 202)));
    };
  };
  run_sheet(page, {view(0), view(1), view(2), view(3), cancel()});
  // The document has three A references and two IMG references: view 0 lists 3 + 2 = 5, view 1 the
  // links, view 2 the images, and view 3 finds nothing.
  const std::vector<size_t> expected = {5, 3, 2, 0};
  EXPECT_EQ(counts, expected);
  doc_props_page_a::delete_page(page);
}

TEST_F(DocPropsPages, ResourcesWithoutDocumentOrReadableFile) {
  struct case_s {
    const char* file;
    const char* row;
  };
  // Without a document the page depends on the file name. A null name and an unreadable path both
  // leave a message in the first cell of the grid instead of failing.
  const case_s cases[] = {{nullptr, "(no data)"}, {"/nonexistent/dir/none.htm", "(error reading file)"}};
  for (const case_s& c : cases) {
    auto* page = doc_props_page_a::create_page(c.file, nullptr);
    page->release = [](dialog_page*) {};
    std::string first;
    run_sheet(page, {[&] {
                       std::vector<char> cell(256, 0);
                       dc_ctrl::get_cell_text(page->hw_page, 202, 0, 0, cell.data());
                       first = cell.data();
                     },
                     cancel()});
    EXPECT_EQ(first, c.row);
    doc_props_page_a::delete_page(page);
  }
}

TEST_F(DocPropsPages, LinksPageAnswersNotComplete) {
  auto* page = doc_props_page_c::create_page(nullptr, nullptr);
  page->release = [](dialog_page*) {};
  run_sheet(page, {notify(SHEET, 205, 0), notify(SHEET, 201, DCN_DOUBLE_CLICK), cancel()});
  // One box comes from button 205 and one from the double click in grid 201. The page is created
  // with neither file nor document, and both commands still answer.
  ASSERT_EQ(boxes().size(), 2u);
  EXPECT_EQ(boxes()[0], "Not complete");
  doc_props_page_c::delete_page(page);
}

}  // namespace

namespace {

using namespace page_driver;
using namespace head_testing;

// Heads the page must cope with: no HEAD, two TITLEs, a META whose content
// is far larger than the editors hold.
class DocPropsBadHeads : public pages_test {
 protected:
  head_document doc;
};

TEST_F(DocPropsBadHeads, OddHeadsLoadAndLargeEntriesStayWhole) {
  const std::string large(10000, 'x');
  struct case_s {
    std::string html;
    size_t rows;
  };
  const case_s cases[] = {
      {"<html><title>T</title><meta name=\"a\" content=\"1\"><body><p>x</p></body></html>", 1},
      {"<html><head><title>A</title><title>B</title><meta name=\"a\" content=\"1\"></head><body></body></html>", 1},
      {"<html><head><title>T</title>\n<meta name=\"description\" content=\"" + large +
           "\">\n</head><body><p>x</p></body></html>",
       1},
  };
  // Hides the file's own SHEET inside this test, so the steps below look for "Bad Heads".
  constexpr char SHEET[] = "Bad Heads";
  for (const case_s& c : cases) {
    doc.load(c.html.c_str());
    auto* page = doc_props_page_b::create_page(nullptr, &doc.document);
    page->release = [](dialog_page*) {};
    size_t rows = 0;
    // Starts as true so that the check for false below passes only if the `seen` step really ran
    // and found no editor.
    bool editor_opened = true;
    dialog sheet;
    sheet.hinstance = format::instance();
    sheet.mode = dialog::PROPERTY_SHEET;
    std::snprintf(sheet.caption, sizeof sheet.caption, "%s", SHEET);
    sheet.pages[0] = page;
    // Boxes add up over the loop, so they are cleared to make the count below that of this case
    // alone.
    boxes().clear();
    const int result =
        run(SHEET,
            {[&] { rows = static_cast<size_t>(dc_ctrl::get_row_count(page->hw_page, 201)); }, select_row(SHEET, 201, 0),
             press(SHEET, 206), seen("Document Description", &editor_opened), press_cancel("General Meta Entry"),
             ok()},
            [&] { return sheet.open(); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(rows, c.rows) << c.html.substr(0, 60);
    // Only the third case, with its 10000 characters of content, is longer than 5000. The two
    // small heads need only load with one row and close with OK.
    if (c.html.size() > 5000) {
      // Not opened: one box said why, and the entry is whole.
      EXPECT_FALSE(editor_opened);
      EXPECT_EQ(boxes().size(), 1u);
      ASSERT_EQ(page->header->meta_table.size(), 1u);
      EXPECT_EQ(std::strlen(page->header->meta_table[0].content), large.size());
      ASSERT_EQ(page->header->write_meta_table(), 0);
      EXPECT_NE(doc.text().find(large), std::string::npos);
    }
    doc_props_page_b::delete_page(page);
  }
}

}  // namespace
