// Loading style sheets into a palette: rules, comments, brace blocks,
// comment-wrapped STYLE text, at-rules and imports (missing, cyclic, deep),
// scanner limits and the error reports that reporting on or off gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/SGML/css/tests/css_palette_fixture.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"

using css_test::PaletteFixture;

namespace {

// Feeds sheets to a palette as strings or mapped files and checks the rules, selector links,
// comments, declaration words and error entries that come out. Most malformed input still returns
// 0 from the load: what went wrong shows in the rule count, in the out-flags or, once
// enable_error_reporting has been called, in the error entries. The tests therefore turn reporting
// on before the load and read the entries after it. Tests that look into a string-loaded rule's
// declaration call normalize_pointers first.
constexpr uint32_t color_token = 0x70000051u;
constexpr uint32_t margin_top_token = 0x700000B0u;

}  // namespace

TEST_F(PaletteFixture, EmptyOrBlankTextLoadsNothing) {
  for (const char* text : {"", "   \r\n\t  ", "/* only a comment */"}) {
    css palette;
    palette.enable_error_reporting();
    EXPECT_EQ(load(palette, text), 0) << text;
    EXPECT_EQ(palette.get_rule_count(), 0) << text;
    // The count is read through access without a null check, so even a load of empty text has to
    // leave access set.
    EXPECT_EQ(palette.access->element.get_error_count(), 0) << text;
  }
}

TEST_F(PaletteFixture, OneRuleKeepsItsSelectorDeclarationAndPlace) {
  css palette;
  ASSERT_EQ(load(palette, "p { color: red }"), 0);
  ASSERT_EQ(palette.get_rule_count(), 1);
  const css_rule_s& rule = palette.get_rules()[0];
  EXPECT_EQ(rule.seq, 0);
  // -1 means that the rule has no comment; 0 would be a valid offset.
  EXPECT_EQ(rule.c_offset, -1);
  EXPECT_EQ(rule.media[0], 0);
  EXPECT_EQ(rule.et, element_token(palette, "p"));
  // s_link is an index into selectors, and s_next chains the members of a comma group until -1.
  ASSERT_EQ(rule.s_link, 0);
  EXPECT_EQ(palette.selectors[0].s_next, -1);
  EXPECT_STREQ(palette.get_text(rule.s_offset), "p");
  palette.normalize_pointers();
  ASSERT_NE(rule.dd, nullptr);
  uint32_t word = 0;
  EXPECT_EQ(sgml_element::get_parameter(rule.dd, color_token, &word), 0);
  // Only the top five bits are compared; the lower 27, which vary with the colour, are left open.
  EXPECT_EQ(word & 0xF8000000u, 0x28000000u);
}

// Three hundred declarations make the heap grow many times over, and every 37th is then read back.
// The pointers are normalized once, after the last rule is in.
TEST_F(PaletteFixture, DeclarationHeapCopiesSurviveGrowth) {
  css palette;
  std::string text;
  for (int i = 0; i < 300; ++i) text += "p.c" + std::to_string(i) + " { margin-top: " + std::to_string(i) + "pt }\n";
  ASSERT_EQ(load(palette, text), 0);
  ASSERT_EQ(palette.get_rule_count(), 300);
  palette.normalize_pointers();
  for (int i = 0; i < 300; i += 37) {
    uint32_t word = 0;
    ASSERT_EQ(sgml_element::get_parameter(palette.get_rules()[i].dd, margin_top_token, &word), 0);
    // A length in points is held as hundredths above 0x80000000: for i = 37 the word is 0x80000000
    // + 3700, or 0x80000E74.
    EXPECT_EQ(word, 0x80000000u + static_cast<uint32_t>(i) * 100) << i;
  }
}

TEST_F(PaletteFixture, RuleShapes) {
  struct shape {
    const char* text;
    int rules;
    std::vector<int> errors;
  };
  // The error list is compared whole, so an empty one also says that nothing else was reported. An
  // open comment gives 1521 alone, even where it hides the brace whose absence would otherwise
  // give 1511, and an import whose file is missing gives no entry.
  const shape cases[] = {
      {"p", 0, {1511}},                              // no brace before the end
      {"p { color: red", 1, {}},                     // a block left open at the end still loads
      {"p { color: red } h1", 1, {1511}},            // a trailing selector without a block
      {"p { color: red } /* open", 1, {1521}},       // an unterminated comment ends the sheet
      {"p /* open { color: red }", 0, {1521}},
      {"@page { margin: 1in } p { color: red }", 1, {}},
      {"@charset \"utf-8\"; p { color: red }", 1, {}},
      {"@import url(missing-file.css); p { color: red }", 1, {}},
      {"@import 'missing-file.css' screen; p { color: red }", 1, {}},
      {"h1, h2 { color: red } p { color: blue }", 2, {}},
  };
  for (const shape& c : cases) {
    css palette;
    palette.enable_error_reporting();
    EXPECT_EQ(load(palette, c.text), 0) << c.text;
    EXPECT_EQ(palette.get_rule_count(), c.rules) << c.text;
    EXPECT_EQ(error_ids(palette), c.errors) << c.text;
  }
}

TEST_F(PaletteFixture, PageRuleIsSkippedAndFollowingRuleKept) {
  css palette;
  ASSERT_EQ(load(palette, "@page :first { margin: 1in }\np { color: red }"), 0);
  ASSERT_EQ(palette.get_rule_count(), 1);
  EXPECT_STREQ(palette.get_text(palette.get_rules()[0].s_offset), "p");
}

// Unlike @page, @font-face keeps its block as a rule. That rule has empty selector text and an
// s_link of -1, so code that follows s_link must accept a rule without any selector.
TEST_F(PaletteFixture, FontFaceBecomesRuleWithEmptySelector) {
  css palette;
  ASSERT_EQ(load(palette, "@font-face { font-family: x } p { color: red }"), 0);
  ASSERT_EQ(palette.get_rule_count(), 2);
  EXPECT_STREQ(palette.get_text(palette.get_rules()[0].s_offset), "");
  EXPECT_EQ(palette.get_rules()[0].s_link, -1);
}

// At-rules that hold rules of their own or end at a ';' are passed over
// whole: their prelude must not become a selector nor their nested rules a
// declaration.
TEST_F(PaletteFixture, GroupingAndStatementAtRulesArePassedOverWhole) {
  struct at_case {
    const char* text;
    std::vector<std::string> selectors;
  };
  // Nested braces are matched by depth, and those in quotes or comments do not count. In the
  // a::after case the depth is 2 at the quoted brace; counting it would end the @media one brace
  // early, and the leftovers would spoil the selector p. A block left open runs to the end of the
  // text without an error.
  const at_case cases[] = {
      {"@media only screen and (max-width: 600px) { div.a { color: red } div.b { color: blue } } p { color: red }",
       {"p"}},
      {"@media print { @page { margin: 1in } a { color: red } } p { color: red }", {"p"}},
      {"@supports (display: grid) { a { color: red } }\np { color: red }", {"p"}},
      {"@namespace svg url(http://www.w3.org/2000/svg);\np { color: red }", {"p"}},
      {"@keyframes spin { from { color: red } to { color: blue } } p { color: red }", {"p"}},
      {"@media screen { a::after { content: \"}\" } /* } */ } p { color: red }", {"p"}},
      {"p { color: red } @media screen { a { color: red }", {"p"}},  // left open at the end
      {"/* heading */\n\n@media screen { a { color: red } } p { color: red }", {"p"}},
  };
  for (const at_case& c : cases) {
    css palette;
    palette.enable_error_reporting();
    EXPECT_EQ(load(palette, c.text), 0) << c.text;
    std::vector<std::string> got;
    for (int i = 0; i < palette.get_rule_count(); ++i) got.emplace_back(palette.get_text(palette.get_rules()[i].s_offset));
    EXPECT_EQ(got, c.selectors) << c.text;
    EXPECT_EQ(error_ids(palette), std::vector<int>{}) << c.text;
  }
}

TEST_F(PaletteFixture, CommentsOfSelectorAndBlockJoinIntoOneRuleComment) {
  css palette;
  ASSERT_EQ(load(palette, "/*one*/ h1 /*two*/ { /*three*/ color: red }"), 0);
  ASSERT_EQ(palette.get_rule_count(), 1);
  // Comments around the selector are joined with nothing between them, giving "onetwo"; the
  // block's comment is added after a space.
  EXPECT_STREQ(palette.get_text(palette.get_rules()[0].c_offset), "onetwo three");
  EXPECT_STREQ(palette.get_text(palette.get_rules()[0].s_offset), "h1");

  // Comment text gathered by one scan stops at 127 characters.
  css capped;
  const std::string long_comment(300, 'c');
  ASSERT_EQ(load(capped, "/*" + long_comment + "*/ p { color: red }"), 0);
  EXPECT_EQ(std::string(capped.get_text(capped.get_rules()[0].c_offset)), std::string(127, 'c'));
}

// The second block has no selector before it, so its properties go into the declaration of the
// rule just read and do not start a new rule.
TEST_F(PaletteFixture, TwoBlocksAfterOneSelectorGiveOneDeclaration) {
  css palette;
  ASSERT_EQ(load(palette, "p { color: red } { margin-top: 2pt }"), 0);
  ASSERT_EQ(palette.get_rule_count(), 1);
  palette.normalize_pointers();
  uint32_t word = 0;
  EXPECT_EQ(sgml_element::get_parameter(palette.get_rules()[0].dd, color_token, &word), 0);
  EXPECT_EQ(sgml_element::get_parameter(palette.get_rules()[0].dd, margin_top_token, &word), 0);
  // 2pt is 200 hundredths, or 0xC8, above 0x80000000.
  EXPECT_EQ(word, 0x800000C8u);
}

TEST_F(PaletteFixture, StyleTextWrappedInSgmlCommentLoadsAndSaysSo) {
  css palette;
  std::string text = "\r  <!--\r p { color: red }\r h1 { color: blue }\r -->\r";
  // The flags word works both ways: this bit asks the load to look for a comment opener, and the
  // load adds CSS_LOAD_IN_COMMENT when it finds one. Blanks and line ends before the opener are
  // allowed, and neither marker becomes part of a selector.
  uint32_t flags = CSS_LOAD_STYLE_CONTENT;
  ASSERT_EQ(palette.load_string(text.data(), &flags), 0);
  EXPECT_TRUE(flags & CSS_LOAD_IN_COMMENT);
  EXPECT_EQ(palette.get_rule_count(), 2);

  // Without the in-flag the opener is not looked for.
  css plain;
  std::string other = "p { color: red }";
  uint32_t none = 0;
  ASSERT_EQ(plain.load_string(other.data(), &none), 0);
  EXPECT_EQ(none & CSS_LOAD_IN_COMMENT, 0u);
}

// A bad value does not fail the load, which still returns 0 here with reporting off. A caller that
// cares has to pass a flags word and look at this bit.
TEST_F(PaletteFixture, DeclarationErrorsShowAsOutFlag) {
  css palette;
  std::string text = "p { color: nosuchcolour }";
  uint32_t flags = 0;
  ASSERT_EQ(palette.load_string(text.data(), &flags), 0);
  EXPECT_TRUE(flags & CSS_LOAD_DECLARATION_ERRORS);
  css clean;
  std::string good = "p { color: red }";
  uint32_t none = 0;
  ASSERT_EQ(clean.load_string(good.data(), &none), 0);
  EXPECT_EQ(none & CSS_LOAD_DECLARATION_ERRORS, 0u);
}

TEST_F(PaletteFixture, OverlongSelectorKeeps511AndReportsEachDroppedCharacter) {
  css palette;
  palette.enable_error_reporting();
  const std::string selector = "p" + std::string(599, 'x');
  ASSERT_EQ(load(palette, selector + " { color: red }"), 0);
  ASSERT_EQ(palette.get_rule_count(), 1);
  EXPECT_EQ(std::string(palette.get_text(palette.get_rules()[0].s_offset)).size(), 511u);
  const std::vector<int> ids = error_ids(palette);
  // The selector has 600 characters, of which 511 are kept; each of the other 89 adds one 1525
  // entry.
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 1525), 89);
  EXPECT_NE(palette.access->element.get_error_text(0), nullptr);
  EXPECT_STREQ(palette.access->element.get_error_text(0),
               "The selector or declaration is too large for application (max 511 characters).");
}

TEST_F(PaletteFixture, MegabyteSelectorAndDeclarationAreCappedNotHung) {
  css palette;
  palette.enable_error_reporting();
  const std::string huge(1 << 20, 'a');
  ASSERT_EQ(load(palette, huge + " { color: " + huge + " }"), 0);
  EXPECT_EQ(palette.get_rule_count(), 1);
  const std::vector<int> ids = error_ids(palette);
  // Overflow entries are capped for each scan, and both the selector scan and the declaration scan
  // run over, hence twice the limit. Without the cap a megabyte of text would add about a million
  // entries for each.
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 1525), 2 * CSS_OVERFLOW_REPORTS_MAX);
}

// Reporting is off until enable_error_reporting is called, and it is not called here. The inputs
// cover a missing brace, an open comment, unknown selector parts, a missing import and an unknown
// property.
TEST_F(PaletteFixture, ReportingOffAddsNoEntryWhateverTheInput) {
  const char* bad[] = {"p", "p /* open", "a:unknown, p:lang, [x { }", "@import url(nowhere.css); q { x: y }"};
  for (const char* text : bad) {
    css palette;
    EXPECT_EQ(load(palette, text), 0) << text;
    EXPECT_EQ(palette.access->element.get_error_count(), 0) << text;
  }
}

TEST_F(PaletteFixture, ImportsLoadInPlaceAndCyclesAreSkipped) {
  write_file("imported.css", "h2 { color: blue }");
  write_file("cycle-a.css", "@import url(cycle-b.css);\na { color: red }");
  write_file("cycle-b.css", "@import \"cycle-a.css\";\nb { color: red }");
  write_file("self.css", "@import url(self.css); s { color: red }");
  write_file("main.css", "h1 { color: red }\n@import url(imported.css);\nh3 { color: green }");

  struct import_case {
    const char* file;
    std::vector<std::string> selectors;
  };
  // An import is read where it stands, so h2 lands between h1 and h3 even though a rule comes
  // before the @import. In the cycle, a opens b, b's import of a is skipped because a is still
  // being read, b's rule is added and then a's follows: b, a.
  const import_case cases[] = {
      {"main.css", {"h1", "h2", "h3"}},
      {"self.css", {"s"}},
      {"cycle-a.css", {"b", "a"}},
  };
  for (const import_case& c : cases) {
    mapped_data document;
    ASSERT_EQ(document.map_file(path(c.file).c_str(), 0), 0) << c.file;
    css palette;
    palette.enable_error_reporting();
    palette.set_mapped_data(&document);
    EXPECT_EQ(palette.load_palette_css(&document, 0), 0) << c.file;
    std::vector<std::string> got;
    for (int i = 0; i < palette.get_rule_count(); ++i) got.emplace_back(palette.get_text(palette.get_rules()[i].s_offset));
    EXPECT_EQ(got, c.selectors) << c.file;
    // Reporting is on, so this shows that a skipped cycle leaves no error entry.
    EXPECT_EQ(palette.access->element.get_error_count(), 0) << c.file;
    // The files pulled in by @import get no source entries; only the mapped document is listed.
    EXPECT_EQ(palette.get_source_count(), 1);
    EXPECT_EQ(palette.get_source(0)->flags & CSS_SOURCE_KIND_MASK, CSS_SOURCE_DOCUMENT);
  }
}

// An imported sheet's own imports are relative to its folder, may follow
// its heading comment and may carry a query.
TEST_F(PaletteFixture, ImportsOfImportedSheetsJoinTheirFolder) {
  std::filesystem::create_directories(folder / "theme");
  write_file("theme/first.css", "/* first\n * heading */\n\n@import url(\"second.css?v=2\");\nf { color: red }");
  write_file("theme/second.css", "/* second */ @import 'third.css#top'; s { color: red }");
  write_file("theme/third.css", "t { color: red }");
  // A decoy: if the import in theme/first.css were resolved against main.css's folder, this sheet
  // would be read and "wrong" would show among the selectors.
  write_file("second.css", "wrong { color: red }");
  write_file("main.css", "@import url(theme/first.css?2022.1);\nm { color: red }");
  mapped_data document;
  ASSERT_EQ(document.map_file(path("main.css").c_str(), 0), 0);
  css palette;
  palette.set_mapped_data(&document);
  ASSERT_EQ(palette.load_palette_css(&document, 0), 0);
  std::vector<std::string> got;
  for (int i = 0; i < palette.get_rule_count(); ++i) got.emplace_back(palette.get_text(palette.get_rules()[i].s_offset));
  // Each sheet imports before its own rule, so the deepest sheet comes first.
  EXPECT_EQ(got, (std::vector<std::string>{"t", "s", "f", "m"}));
}

// Files level17 to level19 do exist, so the chain is cut by the depth limit and not by a missing
// file. Loading stops after level16, and the cut leaves the result at 0.
TEST_F(PaletteFixture, ImportChainsStopAtSixteenLevels) {
  // level0 imports level1 ... each level also holds a rule of its own.
  for (int i = 0; i < 20; ++i)
    write_file("level" + std::to_string(i) + ".css",
               "@import url(level" + std::to_string(i + 1) + ".css); l" + std::to_string(i) + " { color: red }");
  mapped_data document;
  ASSERT_EQ(document.map_file(path("level0.css").c_str(), 0), 0);
  css palette;
  palette.set_mapped_data(&document);
  ASSERT_EQ(palette.load_palette_css(&document, 0), 0);
  EXPECT_EQ(palette.get_rule_count(), 17);  // the sheet and 16 nested imports
}

TEST_F(PaletteFixture, BasePathQualifiesImports) {
  write_file("based.css", "b { color: red }");
  css palette;
  // The empty name makes path end in a separator, which lets a file name be appended directly.
  // base_path is a plain pointer into this string, so the string must stay alive and unchanged
  // through the load. A palette loaded from a string has no document whose folder could serve
  // instead.
  const std::string folder = path("");
  palette.base_path = folder.c_str();
  ASSERT_EQ(load(palette, "@import url(based.css); p { color: red }"), 0);
  EXPECT_EQ(palette.get_rule_count(), 2);
}

TEST_F(PaletteFixture, CssDocumentIsTheOneSource) {
  write_file("doc.css", "p { color: red }\r\nh1 { color: blue }\r\n");
  mapped_data document;
  ASSERT_EQ(document.map_file(path("doc.css").c_str(), 0), 0);
  // The type that load_palette reads as a style sheet, as 6401 is for HTML.
  document.file_type = 6405;
  css palette;
  palette.set_mapped_data(&document);
  ASSERT_EQ(palette.load_palette(&document, 0), 0);
  ASSERT_EQ(palette.get_source_count(), 1);
  const css_source_s* source = palette.get_source(0);
  EXPECT_EQ(source->document, &document);
  EXPECT_EQ(source->start_line, 0);
  EXPECT_EQ(source->end_line, document.line_count);
  EXPECT_EQ(palette.get_rule_count(), 2);
  // The test makes no normalize_pointers call here, so the document load itself has to leave dd
  // set.
  ASSERT_NE(palette.get_rules()[1].dd, nullptr);

  // Another type loads nothing.
  document.file_type = 0;
  css other;
  // The result is 0 here too, so it cannot tell an unsupported type from an empty sheet.
  EXPECT_EQ(other.load_palette(&document, 0), 0);
  EXPECT_EQ(other.get_rule_count(), 0);
}

TEST_F(PaletteFixture, ResetEmptiesRulesButKeepsSources) {
  write_file("reset.css", "p { color: red }");
  mapped_data document;
  ASSERT_EQ(document.map_file(path("reset.css").c_str(), 0), 0);
  css palette;
  // No set_mapped_data call comes first: the source entry is made from the document passed in.
  ASSERT_EQ(palette.load_palette_css(&document, 0), 0);
  ASSERT_EQ(palette.reset_palette(), 0);
  EXPECT_EQ(palette.get_rule_count(), 0);
  EXPECT_EQ(palette.get_selector_count(), 0);
  EXPECT_EQ(palette.get_source_count(), 1);
}

TEST_F(PaletteFixture, UrlContainers) {
  struct url_case {
    const char* text;
    int rc;
    const char* address;
  };
  // On a syntax error the text read so far is still in the output: an unclosed url(a.css gives
  // "a.css" along with the error, and a lone "url" gives an empty string. Callers must go by the
  // result, not by whether an address came out.
  const url_case cases[] = {
      {"url(a.css)", 0, "a.css"},
      {"URL( 'a b.css' )", 0, "a b.css"},
      {"url(\"q.css\")", 0, "q.css"},
      {"'bare.css'", 0, "bare.css"},
      {"plain.css", 0, "plain.css"},
      {"url(\"open.css", ERROR_SYNTAX, "open.css"},
      {"url(a.css", ERROR_SYNTAX, "a.css"},
      {"url", ERROR_SYNTAX, ""},
  };
  for (const url_case& c : cases) {
    // The function is given no buffer size, so the caller must supply room up to its fixed limit;
    // these tests use 4096 characters.
    char out[4096];
    int position = 0;
    EXPECT_EQ(css::url_container_to_string(c.text, out, &position), c.rc) << c.text;
    EXPECT_STREQ(out, c.address) << c.text;
  }
  std::string long_address = "url(" + std::string(5000, 'x') + ")";
  std::vector<char> out(4096);
  // The 5000 characters do not fit, which is reported as an overflow and not as a syntax error.
  // The position argument may be null.
  EXPECT_EQ(css::url_container_to_string(long_address.c_str(), out.data(), nullptr), ERROR_OVERFLOW);
}

TEST_F(PaletteFixture, DialogHolderLoadsOnce) {
  write_file("dialog.css", "p { color: red }");
  mapped_data document;
  ASSERT_EQ(document.map_file(path("dialog.css").c_str(), 0), 0);
  document.file_type = 6405;
  css_dialog holder;
  holder.set_dialog_parameters(nullptr, nullptr, &document);
  ASSERT_EQ(holder.load_css_palette(), 0);
  ASSERT_NE(holder.palette, nullptr);
  css* first = holder.palette;
  EXPECT_EQ(holder.load_css_palette(), 0);
  EXPECT_EQ(holder.palette, first);
  // Counted after both calls: a second load into the same palette would have added the rule again
  // and given 2.
  EXPECT_EQ(first->get_rule_count(), 1);
}
