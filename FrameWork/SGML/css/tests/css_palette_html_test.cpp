// Palettes of HTML documents: STYLE blocks and linked sheets in document
// order, which links are sheets, missing sheets, comment-wrapped blocks
// written back wrapped, and the do-not-save mark.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/SGML/css/tests/css_palette_fixture.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"

using css_test::PaletteFixture;

namespace {

// Writes small HTML pages and their sheets to the scratch folder, maps a page and loads it as a
// palette, then compares the selectors in rule order and the source entries in document order. A
// source is a STYLE block or a linked sheet, and its flags tell its kind, whether it failed to
// open and whether its text was comment-wrapped. Files that a page links to must exist before the
// load, since that is when they are opened.
std::vector<std::string> selectors_of(css& palette) {
  std::vector<std::string> out;
  for (int i = 0; i < palette.get_rule_count(); ++i) out.emplace_back(palette.get_text(palette.get_rules()[i].s_offset));
  return out;
}

}  // namespace

class HtmlPaletteTest : public PaletteFixture {
 protected:
  // The ASSERT leaves only this helper when mapping fails; the calling test goes on. The file type
  // is set to 0 so that tests name the HTML loader themselves, and a test of the dispatch sets its
  // own type afterwards.
  void page(const std::string& head) {
    write_file("page.htm", "<html><head>\n" + head + "</head>\n<body><p>text</p></body></html>\n");
    ASSERT_EQ(document.map_file(path("page.htm").c_str(), 0), 0);
    document.file_type = 0;
  }
  // Destroyed with the fixture object, after the test body, so it outlives the local palettes
  // whose sources point to it.
  mapped_data document;
};

TEST_F(HtmlPaletteTest, StyleBlocksAndLinkedSheetsInDocumentOrder) {
  write_file("one.css", "l1 { color: red }");
  write_file("two.txt", "l2 { color: red }");
  write_file("three.css", "l3 { color: red }");
  page("<link rel=\"stylesheet\" href=\"one.css\"><style>s1 { color: blue }</style>\n"
       "<link rel=\"StyleSheet\" href=\"two.txt\">\n"
       "<link rel=\"icon\" href=\"three.css\"><link rel=\"icon\" href=\"icon.png\">\n"
       "<style><!--\ns2 { color: green }\n--></style>\n");
  css palette;
  palette.set_mapped_data(&document);
  ASSERT_EQ(palette.load_palette_html(&document, 0), 0);
  // l3 is here although its link says rel="icon": an href ending in .css is enough, just as
  // rel="stylesheet" in any letter case is enough for two.txt. Only icon.png meets neither test,
  // so six elements give five sources.
  EXPECT_EQ(selectors_of(palette), (std::vector<std::string>{"l1", "s1", "l2", "l3", "s2"}));
  ASSERT_EQ(palette.get_source_count(), 5);
  const uint32_t kinds[] = {CSS_SOURCE_LINKED, CSS_SOURCE_STYLE_BLOCK, CSS_SOURCE_LINKED, CSS_SOURCE_LINKED,
                            CSS_SOURCE_STYLE_BLOCK};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(palette.get_source(i)->flags & CSS_SOURCE_KIND_MASK, kinds[i]) << i;
  EXPECT_TRUE(palette.get_source(4)->flags & CSS_SOURCE_IN_COMMENT);
  EXPECT_EQ(palette.get_rules()[1].lx, 1);
  // A STYLE block's source points to the page itself, while a linked sheet has a mapped document
  // of its own.
  EXPECT_EQ(palette.get_source(1)->document, &document);
  EXPECT_NE(palette.get_source(0)->document, nullptr);
}

// A linked sheet's address may carry a query or a fragment, as versioned
// theme sheets do ("pydoctheme.css?2022.1"): the file is opened without it.
TEST_F(HtmlPaletteTest, LinkedSheetAddressWithQueryOpensTheFile) {
  std::filesystem::create_directories(folder / "_static");
  write_file("_static/theme.css", "@import url(\"base.css\");\nt { color: red }");
  write_file("_static/base.css", "b { color: red }");
  const char* hrefs[] = {"_static/theme.css?2022.1", "_static/theme.css#v", "./_static/theme.css?a=1&b=2"};
  for (const char* href : hrefs) {
    write_file("linked.htm", std::string("<html><head>\n<link rel=\"stylesheet\" href=\"") + href +
                                 "\">\n</head><body></body></html>\n");
    mapped_data linked;
    ASSERT_EQ(linked.map_file(path("linked.htm").c_str(), 0), 0);
    linked.file_type = 0;
    css palette;
    palette.set_mapped_data(&linked);
    EXPECT_EQ(palette.load_palette_html(&linked, 0), 0) << href;
    // The imported base.css adds rules but no source entry; only the link counts.
    ASSERT_EQ(palette.get_source_count(), 1) << href;
    EXPECT_FALSE(palette.get_source(0)->flags & CSS_SOURCE_OPEN_FAILED) << href;
    // b comes first because the @import stands before t's rule, and base.css is found beside
    // theme.css in _static, not beside the page.
    EXPECT_EQ(selectors_of(palette), (std::vector<std::string>{"b", "t"})) << href;
  }
}

TEST_F(HtmlPaletteTest, MissingLinkedSheetIsPassedOver) {
  page("<link rel=\"stylesheet\" href=\"missing.css\">\n<style>p { color: red }</style>\n");
  css palette;
  palette.enable_error_reporting();
  palette.set_mapped_data(&document);
  EXPECT_EQ(palette.load_palette_html(&document, 0), 0);
  ASSERT_EQ(palette.get_source_count(), 2);
  // The failed link keeps its place in the source list, with the flag set and a null document, so
  // code that walks the sources must check before using the document.
  EXPECT_TRUE(palette.get_source(0)->flags & CSS_SOURCE_OPEN_FAILED);
  EXPECT_EQ(palette.get_source(0)->document, nullptr);
  EXPECT_EQ(palette.get_rule_count(), 1);
  // One source that did not open is enough for this result, even with a STYLE block beside it.
  EXPECT_EQ(palette.write_palette(), static_cast<int>(0x80000001u));
}

TEST_F(HtmlPaletteTest, NoStyleSourcesGivesANegativeResult) {
  page("<title>x</title>\n");
  css palette;
  EXPECT_LT(palette.load_palette_html(&document, 0), 0);
  EXPECT_EQ(palette.get_rule_count(), 0);
}

TEST_F(HtmlPaletteTest, LoadPaletteSendsHtmlDocumentsHere) {
  page("<style>p { color: red }</style>\n");
  // The type decides the loader: with 6401 load_palette reads the document as HTML, while with 0
  // it would return 0 and load nothing.
  document.file_type = 6401;
  css palette;
  ASSERT_EQ(palette.load_palette(&document, 0), 0);
  EXPECT_EQ(palette.get_rule_count(), 1);
}

TEST_F(HtmlPaletteTest, WrappedBlockIsWrittenBackWrapped) {
  page("<style type=\"text/css\"><!--\np { color: red }\n--></style>\n<link rel=\"stylesheet\" href=\"w.css\">\n");
  write_file("w.css", "h1 { color: blue }");
  css palette;
  palette.set_mapped_data(&document);
  ASSERT_EQ(palette.load_palette_html(&document, 0), 0);
  ASSERT_EQ(palette.write_palette(), 0);
  const std::string text = document_text(document);
  // The written opener has a space after it and stands on a line of its own, unlike the "<!--" of
  // the input, so finding this form shows that the block was rewritten and not just left alone.
  const size_t open = text.find("\r<!-- \r");
  const size_t close = text.find("-->\r");
  ASSERT_NE(open, std::string::npos) << text;
  ASSERT_NE(close, std::string::npos) << text;
  EXPECT_LT(open, close);
  EXPECT_NE(text.find("<p>text</p>"), std::string::npos) << text;
  // And the reload finds the same rules (the first palette lets its sheet go).
  palette.release_linked_resources();
  mapped_data again;
  write_file("again.htm", text);
  // The new page lies in the same folder, so its link still leads to w.css and h1 is read again.
  ASSERT_EQ(again.map_file(path("again.htm").c_str(), 0), 0);
  css reloaded;
  reloaded.set_mapped_data(&again);
  ASSERT_EQ(reloaded.load_palette_html(&again, 0), 0);
  EXPECT_EQ(selectors_of(reloaded), (std::vector<std::string>{"p", "h1"})) << testing::PrintToString(text);
}
