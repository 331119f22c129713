// The header and footer tools that stand without the dialog's window: the
// template list, the page-number field and the saved default style.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/SGML/html/html_page_break.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"

namespace {

namespace fs = std::filesystem;

// Exercises the template loader, the page-number field builder, the suffix rule and the saved
// default style without opening a dialog. The fixture points the application's template path at a
// temporary folder of its own, so a test decides whether a user template file exists there. The
// template tests load or parse a list and compare names and code; the last test writes a settings
// file into the same folder and reads it back. TearDown puts the path back before it deletes the
// folder.
class HeaderFooterTools : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    platform::ui_reset_box_count();
    // The path is copied into a string because the record's own buffer is overwritten a few lines
    // further down.
    saved_templates = support::app()->template_path;
    // The process id keeps test processes that run at the same time out of each other's folders.
    folder = fs::temp_directory_path() / ("editing_templates_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::snprintf(support::app()->template_path, sizeof support::app()->template_path, "%s/", folder.c_str());
  }
  void TearDown() override {
    std::snprintf(support::app()->template_path, sizeof support::app()->template_path, "%s", saved_templates.c_str());
    fs::remove_all(folder);
  }
  std::string saved_templates;
  fs::path folder;
  editing tool;
};

TEST_F(HeaderFooterTools, TheResourceListsTheEighteenTemplatesByTheirExactNames) {
  std::vector<hf_template_s> templates;
  // The count is asserted, not merely expected, because the loop below indexes the templates by
  // the 18 names.
  ASSERT_EQ(editing::load_header_footer_templates(&templates), 18);
  const std::vector<std::string> names = {
      "Blank -- Left Align",
      "Blank -- Right Align",
      "Blank -- Left and Right Cells",
      "Blank -- Left/Center/Right Cells",
      "Page Number -- Left Align",
      "Page Number -- Right Align",
      "Page Number -- Left and Right with # on Left",
      "Page Number -- Left and Right with # on Right",
      "Page Number -- Left/Center/Right with # on Left",
      "Page Number -- Left/Center/Right with # in Center",
      "Page Number -- Left/Center/Right with # on Right",
      "Page Number w/TOC -- Left/Right with # on Left",
      "Page Number  w/TOC -- Left/Right with # on Right",
      "Page Number  w/TOC -- Left/Center/Right with # on Left",
      "Page Number w/TOC -- Left/Center/Right with # on Right",
      "Reverse Page No -- Left/Center/Right with # on Left",
      "Reverse Page No -- Left/Center/Right with # on Center",
      "Reverse Page No -- Left/Center/Right with # on Right",
  };
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(templates[i].name, names[i]);
    EXPECT_EQ(templates[i].code.rfind("<TABLE", 0), 0u) << templates[i].code;
    // The closing tag is 8 characters long, so the last 8 characters of the code are compared with
    // it.
    EXPECT_EQ(templates[i].code.substr(templates[i].code.size() - 8), "</TABLE>");
    EXPECT_NE(templates[i].code.find("border-collapse: collapse; width: 100%; font-size: 10pt"), std::string::npos);
    // The name predicts the content: a name without \"Blank\" must come with the sequence field,
    // and one with \"Blank\" must lack it. The table of contents link is tied to \"TOC\" in the
    // same two-way manner.
    const bool numbered = names[i].find("Blank") == std::string::npos;
    EXPECT_EQ(templates[i].code.find("<!-- Field: Sequence; Type: Arabic; Name: PageNo -->1<!-- Field: /Sequence -->") !=
                  std::string::npos,
              numbered);
    EXPECT_EQ(templates[i].code.find("<A HREF=\"#toc\">Table of Contents</A>") != std::string::npos,
              names[i].find("TOC") != std::string::npos);
  }
}

TEST_F(HeaderFooterTools, AUserTemplateFileReplacesTheResource) {
  // The stream is a temporary, so it is closed and its text flushed at the end of this statement,
  // before the loader opens the file.
  std::ofstream(folder / "HeaderFooterList.htm")
      << "<html><body>\n<p>{Firm &amp; Partners}</p>\n<table><tr><td>Firm</td></tr></table>\n"
         "<p>{Second}</p><table><tr><td>2</td></tr></table>\n<p>{Orphan}</p>\n<p>{end}</p></body></html>";
  std::vector<hf_template_s> templates;
  // Four names in braces yield two templates: {Orphan} has no table before the next name, and
  // {end} adds no entry either. The first name also shows that &amp; is decoded.
  ASSERT_EQ(editing::load_header_footer_templates(&templates), 2);
  EXPECT_EQ(templates[0].name, "Firm & Partners");
  EXPECT_EQ(templates[0].code, "<table><tr><td>Firm</td></tr></table>");
  EXPECT_EQ(templates[1].name, "Second");
}

TEST_F(HeaderFooterTools, TheTemplateListStopsAtItsLimit) {
  std::string text;
  // Five templates more than the limit are offered, so the parser has to stop by itself and report
  // the limit as its count.
  for (int i = 0; i < HF_TEMPLATE_LIMIT + 5; ++i) text += "<p>{T" + std::to_string(i) + "}</p><table></table>\n";
  std::vector<hf_template_s> templates;
  EXPECT_EQ(editing::parse_header_footer_templates(text, &templates), HF_TEMPLATE_LIMIT);
}

TEST_F(HeaderFooterTools, ThePageNumberFieldFollowsTheNumberType) {
  struct row {
    const char* prefix;
    const char* type;
    const char* suffix;
    const char* field;    // null: refused
    const char* message;  // of the refusal
  } rows[] = {
      {"(", "i (Roman)", ")",
       "(<!-- Field: Sequence; Type: LowerRoman; Name: PageNo -->i<!-- Field: /Sequence -->)", nullptr},
      {"", "1 (Arabic)", "", "<!-- Field: Sequence; Type: Arabic; Name: PageNo -->1<!-- Field: /Sequence -->", nullptr},
      {"A-", "A", "", "A-<!-- Field: Sequence; Type: UpperLetter; Name: PageNo -->A<!-- Field: /Sequence -->", nullptr},
      {"-", "I (Roman)", "-", "-<!-- Field: Sequence; Type: UpperRoman; Name: PageNo -->I<!-- Field: /Sequence -->-",
       nullptr},
      {"", "a (Letter)", "", "<!-- Field: Sequence; Type: LowerLetter; Name: PageNo -->a<!-- Field: /Sequence -->",
       nullptr},
      // Any other character stands for Arabic numbers.
      {"", "x", "", "<!-- Field: Sequence; Type: Arabic; Name: PageNo -->1<!-- Field: /Sequence -->", nullptr},
      {"(", "ii", ")", nullptr, "Syntax error in number type required."},
      {"(", "", ")", nullptr, "Page number type required."},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.type);
    std::string field;
    platform::ui_reset_box_count();
    const int result = tool.page_number_field(r.prefix, r.type, r.suffix, &field);
    // A null field marks a row that must be refused. Accepted rows must also show no box, which is
    // why the box count is reset for each row.
    if (r.field != nullptr) {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(field, r.field);
      EXPECT_EQ(platform::ui_box_count(), 0u);
    } else {
      EXPECT_EQ(result, ERROR_SOFT);
      EXPECT_NE(platform::ui_last_box_text().find(r.message), std::string::npos) << platform::ui_last_box_text();
    }
  }
}

TEST_F(HeaderFooterTools, TheSuffixFollowsThePrefix) {
  struct row {
    const char *prefix, *suffix, *expected;
  } rows[] = {
      {"(", "", ")"}, {"-", ")", "-"}, {"[", "", "]"}, {"F-", ")", ""}, {"II-", "-", ""}, {"", ")", ""}, {"B-", "-", "-"},
  };
  // The suffix already present can matter as well as the prefix. \"-\" replaces \")\" by \"-\",
  // \"F-\" drops \")\" altogether, and \"B-\" leaves \"-\" as it was.
  for (const row& r : rows) EXPECT_EQ(editing::suffix_for_prefix(r.prefix, r.suffix), r.expected) << r.prefix;
}

TEST_F(HeaderFooterTools, TheSavedDefaultReadsBackEqual) {
  hpb_entry_s record{};
  html_page_break::html_pba_group_default(&record.footer);
  html_page_break::html_pba_group_default(&record.header);
  record.footer.format = record.header.format = HPB_FORMAT_FREE;
  // The record's text pointers are not const, hence the casts. The literals must not be written
  // through, so saving may only read them.
  record.footer.text_free = const_cast<char*>("<p>Saved foot</p>");
  record.header.text_free = const_cast<char*>("<p>Saved head</p>");
  record.footer.style_default.padding_top = 0x18000BB8u;
  const std::string file = (folder / "settings.ini").string();
  ASSERT_EQ(editing::save_page_break_default(&record, file.c_str()), 0);
  std::ifstream written(file);
  const std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("[Page Break Default]"), std::string::npos) << text;
  hpb_entry_s read{};
  // The pool is handed to the loader together with the record and stays in scope until the loaded
  // strings have been compared.
  xStringPool pool;
  html_page_break reader;
  ASSERT_EQ(reader.html_pba_load_default(&read, 0, &pool, HPB_DEFAULT_SECTION, file.c_str()), 0);
  EXPECT_STREQ(read.footer.text_free, "<p>Saved foot</p>");
  EXPECT_STREQ(read.header.text_free, "<p>Saved head</p>");
  EXPECT_EQ(read.footer.style_default.padding_top, record.footer.style_default.padding_top);
}

}  // namespace
