// Writing palettes back: selector text forms, padded sheet text, the same
// rules after a reload, STYLE blocks kept inside their comment wrapping,
// and sources that cannot be written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/SGML/css/tests/css_palette_fixture.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"

using css_test::PaletteFixture;

namespace {

// Turns palettes back into text and checks that text, mostly by loading it again and comparing the
// rules. Single selectors are cracked and rebuilt, whole sheets go through sheet_to_string, and
// write_palette puts the rules back into the mapped document their source points to. Rules loaded
// from a string are written under source 0. Comparisons use the written form of each rule, because
// offsets and pointers differ between two palettes that hold the same rules.
std::string sheet_text(css& palette, int source = 0) {
  xStringPool pool("test");
  EXPECT_EQ(palette.sheet_to_string(source, &pool), 0);
  if (!pool.is_data_available()) return "";
  return pool.get_string_pointer(0);
}

// Every rule as "selector group {declaration}".
std::vector<std::string> rule_texts(css& palette) {
  std::vector<std::string> out;
  // Must come before dd is read below, since declaration_to_string is handed that pointer.
  palette.normalize_pointers();
  // The writers take no size, so the buffers must have these full sizes; vectors keep them off the
  // stack.
  std::vector<char> selector(CSS_SELECTOR_STRING_SIZE), declaration(CSS_DECLARATION_STRING_SIZE);
  for (int i = 0; i < palette.get_rule_count(); ++i) {
    const css_rule_s& rule = palette.get_rules()[i];
    palette.selector_to_string(rule.s_link, selector.data());
    palette.declaration_to_string(rule.dd, declaration.data());
    out.push_back(std::string(selector.data()) + " {" + declaration.data() + "}");
  }
  return out;
}

}  // namespace

class WriteTest : public PaletteFixture {
 protected:
  // Takes one selector without commas through the same parts array that a load fills, but adds no
  // rule, so the forms can be checked one by one on a single palette.
  std::string written_selector(const char* text) {
    css_sel_parts_s parts[CSS_SELECTOR_PARTS];
    palette.crack_selector_component(text, parts);
    std::vector<char> out(CSS_SELECTOR_STRING_SIZE);
    palette.selector_parts_to_string(parts, out.data());
    return out.data();
  }
  void SetUp() override {
    // This override replaces the base version, so it has to call it; otherwise folder would stay
    // empty and write_file would write into the working directory.
    PaletteFixture::SetUp();
    // Some tests crack selectors with no load before them, so the palette's access is set up here.
    palette.set_sgml_access_class(nullptr);
  }
  css palette;
};

TEST_F(WriteTest, SelectorTextForms) {
  struct form {
    const char* text;
    const char* written;
  };
  // The written form is the palette's own and not a copy of the input: a combinator keeps the
  // space before it and loses the one after it, so "div > p" becomes "div >p". A :lang without its
  // argument empties the whole selector, which is written as "".
  const form cases[] = {
      {"div > p", "div >p"},
      {"a + b", "a +b"},
      {"p.a.b", "p.a .b"},
      {"ul li", "ul li"},
      {"*", "*"},
      {".note", ".note"},
      {"#main", "#main"},
      {"input[type=text]", "input[type=text]"},
      {"a[rel~=x]", "a[rel~=x]"},
      {"p[lang|=en]", "p[lang|=en]"},
      {"a[href]", "a[href]"},
      {"a[href][title]", "a[href][title]"},
      {"div a[href][title=x] b", "div a[href][title=x] b"},
      {"p:lang(en)", "p:lang(en)"},
      {"a:hover", "a:hover"},
      {"p:lang", ""},
  };
  for (const form& c : cases) EXPECT_EQ(written_selector(c.text), c.written) << c.text;
}

TEST_F(WriteTest, GroupsJoinWithCommaAndSkipEmptiedComponents) {
  std::string text = "h1, h2 { color: red } p:lang, em { color: blue }";
  ASSERT_EQ(palette.load_string(text.data(), nullptr), 0);
  std::vector<char> out(CSS_SELECTOR_STRING_SIZE);
  ASSERT_EQ(palette.selector_to_string(palette.get_rules()[0].s_link, out.data()), 0);
  EXPECT_STREQ(out.data(), "h1, h2");
  ASSERT_EQ(palette.selector_to_string(palette.get_rules()[1].s_link, out.data()), 0);
  // The emptied p:lang leaves neither text nor a comma behind, so the group starts directly with
  // em.
  EXPECT_STREQ(out.data(), "em");
}

TEST_F(WriteTest, SheetPadsSelectorsToOneWidth) {
  std::string text = "h1, h2 { color: red }\np.note { color: blue }\np { color: green }";
  ASSERT_EQ(palette.load_string(text.data(), nullptr), 0);
  const std::string sheet = sheet_text(palette);
  // The widest group is "p.note" (6 characters): every selector takes 8.
  std::vector<std::string> lines;
  size_t start = 0;
  // Splits at each \r and leaves start one past the last one, which the final check of this test
  // relies on.
  for (size_t end; (end = sheet.find('\r', start)) != std::string::npos; start = end + 1)
    lines.push_back(sheet.substr(start, end - start));
  ASSERT_EQ(lines.size(), 3u) << sheet;
  EXPECT_EQ(lines[0].substr(0, 9), "h1, h2  {");
  EXPECT_EQ(lines[1].substr(0, 9), "p.note  {");
  EXPECT_EQ(lines[2].substr(0, 9), "p       {");
  for (const std::string& l : lines) EXPECT_EQ(l.back(), '}');
  // Equal only if the text ends with a line end; a last line without one would be left over here.
  EXPECT_EQ(start, sheet.size());
}

TEST_F(WriteTest, LoadWriteLoadGivesTheSameRules) {
  const char* sheets[] = {
      "p { color: red }",
      "h1, h2 { color: red; margin-top: 2pt } p.note { font-weight: bold }",
      "div > p + span em { text-align: center }",
      "/* c */ a:hover { color: #102030 } input[type=text] { width: 10em }",
      "p { font: italic bold 12pt/1.5 serif }",
      "p { color: red } { margin-top: 1pt }",
      "a[href][title] { color: blue } * { margin-left: 0 }",
      "p.a.b { padding-top: 3px } ul li a { text-decoration: underline }",
      "@charset \"utf-8\"; @page { margin: 1in } body { background-color: white }",
  };
  for (const char* sheet : sheets) {
    css first;
    ASSERT_EQ(load(first, sheet), 0) << sheet;
    const std::string written = sheet_text(first);
    css second;
    ASSERT_EQ(load(second, written), 0) << written;
    // The rules are compared and not the sheet texts, since the first write may change spacing and
    // leaves out passed-over at-rules such as @charset and @page.
    EXPECT_EQ(rule_texts(first), rule_texts(second)) << sheet << "\n" << written;
    // And once more: the written form is stable.
    EXPECT_EQ(sheet_text(second), written) << sheet;
  }
}

// Lengths in units the measure reader has no class for are kept as their
// text, so that writing the sheet back does not drop them.
TEST_F(WriteTest, LengthsInUnitsWithoutAClassAreWrittenBack) {
  const char* values[] = {"2.5rem", "100vh", "50vw", "3ch", "10vmin", "-1.5rem"};
  for (const char* value : values) {
    const std::string sheet = std::string("ul { margin-left: ") + value + " }";
    css first;
    ASSERT_EQ(load(first, sheet), 0) << sheet;
    const std::vector<std::string> rules = rule_texts(first);
    ASSERT_EQ(rules.size(), 1u) << sheet;
    // The exact text is expected back, so the sign and the fraction of -1.5rem have to survive as
    // well.
    EXPECT_EQ(rules[0], std::string("ul {margin-left: ") + value + "}") << sheet;
    EXPECT_NE(sheet_text(first).find(value), std::string::npos) << sheet_text(first);
  }
}

// A short-hand made of several words is written with its !important once,
// at its end: after each word the declaration is no CSS.
TEST_F(WriteTest, ImportantShorthandsKeepOneImportantAtTheEnd) {
  const char* sheets[] = {
      "td { border: 1px solid #ddd !important }",
      "td { border-bottom: 2px dotted red !important }",
      "p { margin: 0 1px !important }",
      "p { padding: 1px 2px 3px 4px !important }",
      "p { font: italic 12pt serif !important }",
  };
  for (const char* sheet : sheets) {
    css first;
    ASSERT_EQ(load(first, sheet), 0) << sheet;
    const std::vector<std::string> rules = rule_texts(first);
    ASSERT_EQ(rules.size(), 1u) << sheet;
    const std::string& text = rules[0];
    const size_t at = text.find("!important");
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_EQ(text.find("!important", at + 1), std::string::npos) << text;
    // rule_texts puts the brace directly after the declaration, so the last 11 characters are the
    // 10 of "!important" and that brace.
    EXPECT_EQ(text.compare(text.size() - 11, 11, "!important}"), 0) << text;
    // Read again, the rule is the same.
    css second;
    ASSERT_EQ(load(second, sheet_text(first)), 0) << sheet_text(first);
    EXPECT_EQ(rule_texts(second), rules) << sheet;
  }
}

// A palette without sources has nothing to pass over, so the result is 0 and not the value given
// for sources that cannot be written.
TEST_F(WriteTest, EmptyPaletteWritesNothing) {
  EXPECT_EQ(palette.write_palette(), 0);
  EXPECT_EQ(sheet_text(palette), "");
}

TEST_F(WriteTest, CssDocumentIsRewrittenFromItsRules) {
  write_file("w.css", "p{color:red}\r\n/* x */ h1 , h2 {margin-top:2pt}\r\n");
  mapped_data document;
  ASSERT_EQ(document.map_file(path("w.css").c_str(), 0), 0);
  css sheet;
  sheet.set_mapped_data(&document);
  ASSERT_EQ(sheet.load_palette_css(&document, 0), 0);
  const std::vector<std::string> before = rule_texts(sheet);
  ASSERT_EQ(sheet.write_palette(), 0);
  const std::string text = document_text(document);
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // starts-with test.
  EXPECT_EQ(text.rfind("\r", 0), 0u);  // the sheet starts with its line end
  css again;
  ASSERT_EQ(load(again, text), 0);
  EXPECT_EQ(rule_texts(again), before);
}

TEST_F(WriteTest, UnwritableSourcesArePassedOver) {
  write_file("remote.css", "p{color:red}");
  mapped_data document;
  ASSERT_EQ(document.map_file(path("remote.css").c_str(), 0), 0);
  css sheet;
  ASSERT_EQ(sheet.load_palette_css(&document, 0), 0);
  // A source that failed to open, and one on an internet address.
  sheet.get_source(0)->flags |= CSS_SOURCE_OPEN_FAILED;
  EXPECT_EQ(sheet.write_palette(), static_cast<int>(0x80000001u));
  sheet.get_source(0)->flags &= ~CSS_SOURCE_OPEN_FAILED;
  sheet.get_source(0)->document = nullptr;
  EXPECT_EQ(sheet.write_palette(), static_cast<int>(0x80000001u));
  // The \r comes from reading the document back, as the file has none. A rewrite would have put a
  // line end in front and spaced out the rule, so this shows that the text was left alone.
  EXPECT_EQ(document_text(document), "p{color:red}\r");
}

TEST_F(WriteTest, StyleBlockKeepsItsCommentWrapping) {
  // A document with a STYLE block whose text is wrapped in an SGML comment;
  // the block's source is made as the head map would give it.
  const std::string page = "<html><head>\r<style type=\"text/css\"><!--\rp { color: red }\r--></style>\r</head></html>\r";
  write_file("page.htm", page);
  mapped_data document;
  ASSERT_EQ(document.map_file(path("page.htm").c_str(), 0), 0);
  css sheet;
  sheet.set_mapped_data(&document);
  auto source = std::make_unique<css_source_s>();
  std::memset(source.get(), 0, sizeof(css_source_s));
  source->document = &document;
  source->start_line = 1;
  source->start_column = 0;
  source->end_line = 3;
  source->end_column = 11;
  std::strcpy(source->type, "text/css");
  std::string content = "<!--\rp { color: red }\r-->";
  // A plain pointer into content, which must therefore not be resized while the source is in use.
  source->style_text = content.c_str();
  sheet.sources.push_back(std::move(source));
  uint32_t flags = CSS_LOAD_STYLE_CONTENT;
  ASSERT_EQ(sheet.load_string(content.data(), &flags), 0);
  ASSERT_TRUE(flags & CSS_LOAD_IN_COMMENT);
  // load_string reports the wrapping only in its flags word; it has to be carried over to the
  // source, as the HTML loader does, for the write to put the markers back.
  sheet.get_source(0)->flags |= CSS_SOURCE_IN_COMMENT;
  ASSERT_EQ(sheet.write_palette(), 0);
  const std::string text = document_text(document);
  const size_t open = text.find("\r<!-- \r");
  const size_t close = text.find("-->\r");
  ASSERT_NE(open, std::string::npos) << text;
  ASSERT_NE(close, std::string::npos) << text;
  EXPECT_LT(open, close);
  EXPECT_NE(text.find("text/css"), std::string::npos) << text;
  EXPECT_EQ(text.find("<html><head>\r"), 0u) << text;
  EXPECT_NE(text.find("</head></html>"), std::string::npos) << text;
  // The opener itself holds no p, so a match here has to come from the rule written between the
  // markers.
  EXPECT_NE(text.substr(open, close - open).find("p"), std::string::npos) << text;
}

TEST_F(WriteTest, MediaNames) {
  char out[256];
  css::media_to_string("257:", out);
  EXPECT_STREQ(out, "Aural, Print, Screen");
  // The buffer still holds the names from the first call, so an empty list must clear it and not
  // just leave it untouched.
  css::media_to_string("", out);
  EXPECT_STREQ(out, "");
}
