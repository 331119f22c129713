// File-type codes: names, extensions and MIME types both ways, the fixed
// media types and the class predicates, from the cases that trip lookups
// (masked bits, first match, case).
#include "FrameWork/Support/filetypes/file_types.h"

#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/file_types_tables.h"

namespace {

// Every row of the packed name table, both ways: its whole name finds its
// code (or an earlier row's of the same name) and its code gives a name of
// that code, the first row of it.
TEST(FileTypesTest, EveryNameRowIsWholeAndFoundBothWays) {
  using namespace file_types_detail;
  // An assertion, not an expectation: the loop below compares rows with one another and would
  // prove little on an almost empty table.
  ASSERT_GT(name_count(), 200u);
  // The first and last names pin both ends of the packed table; a lost or extra separator in it
  // would shift the last one.
  EXPECT_STREQ(name_text(0), "FT_WORD");
  EXPECT_STREQ(name_text(name_count() - 1), "FT_DISPLAY_SPACE");
  // One past the end is a defined request: a null name and code 0, so callers may probe the index
  // without checking the count first.
  EXPECT_EQ(name_text(name_count()), nullptr);
  EXPECT_EQ(name_code(name_count()), 0u);
  for (size_t row = 0; row < name_count(); row++) {
    const std::string text = name_text(row);
    ASSERT_EQ(text.rfind("FT_", 0), 0u) << row;
    ASSERT_GT(text.size(), 3u) << row;
    // Both start at the row itself, which means "no earlier match". The comparison with row in the
    // loop stops further updates once an earlier one is found, so the first match is kept, as in a
    // lookup that searches from the top.
    size_t first_of_name = row, first_of_code = row;
    for (size_t earlier = 0; earlier < row; earlier++) {
      if (first_of_name == row && text == name_text(earlier)) first_of_name = earlier;
      if (first_of_code == row && name_code(earlier) == name_code(row)) first_of_code = earlier;
    }
    // When a name occurs twice, the lookup must give the first row's code, so the comparison uses
    // that row and not the current one.
    EXPECT_EQ(uint32_t(file_types::file_code_to_file_type(text.c_str())), name_code(first_of_name)) << text;
    char name[64];
    // The reverse lookup clears the version bits before it searches, so a row whose own code has
    // such bits could never be found by it. Those rows are checked by name only.
    if ((name_code(row) & ~uint32_t(FT_VERSION_MASK)) == name_code(row)) {
      ASSERT_EQ(file_types::file_type_to_file_code(name_code(row), name), 0) << text;
      EXPECT_STREQ(name, name_text(first_of_code)) << text;
    }
  }
}

TEST(FileTypesTest, NamesAndCodes) {
  // Names are matched without regard to case.
  EXPECT_EQ(file_types::file_code_to_file_type("ft_html"), 0x1901);
  EXPECT_EQ(file_types::file_code_to_file_type("FT_XDS_II"), 0x01002C01);
  EXPECT_EQ(file_types::file_code_to_file_type("FT_LOG"), 0);  // a define, not a row
  EXPECT_EQ(file_types::file_code_to_file_type("FT_XML_FORM_SHO"), 0x2B29);
  EXPECT_EQ(file_types::file_code_to_file_type(nullptr), 0);
  char name[64];
  // 0x000C1201 loses bits 18 and 19 and is found as 0x1201, whereas bit 24 of 0x01007905 is part
  // of the code and must survive. The last code has no row.
  struct {
    unsigned long code;
    const char* name;
    int result;
  } cases[] = {
      {0x000C1201, "FT_WORD", 0},
      {0x00402313, "FT_XML_EDGAR_COMPRESSED", 0},  // bits 16-23 cleared first
      {0x01007905, "FT_PQP_3X_ELO", 0},
      {0x2B22, "FT_XML_FORM_24F_2", 0},
      {0x1906, "", ERROR_EOD},
  };
  for (auto& c : cases) {
    EXPECT_EQ(file_types::file_type_to_file_code(c.code, name), c.result) << std::hex << c.code;
    // Checked on failure too: the buffer is shared by the cases, so the unknown code must empty it
    // and not leave the name from the case before.
    EXPECT_STREQ(name, c.name);
  }
}

TEST(FileTypesTest, ExtensionsAndMimeTypes) {
  // Both kinds of slash and upper case are accepted. In "page.html?x=1.pdf" the extension ends at
  // the question mark, so the later ".pdf" is ignored. The workbook gives plain 0x2201, without
  // the high bits that detection from ZIP content adds.
  struct {
    const char* path;
    int code;
  } paths[] = {{"REPORT.HTM", 0x1901}, {"noextension", 0}, {"x.unknown", 0}, {"a/b.indb", 0x1223},
               {"c:\\x\\Sheet.XLSM", 0x2201}, {"f.eis", 0x2313}, {"page.html?x=1.pdf", 0x1901}};
  for (auto& p : paths) EXPECT_EQ(file_types::get_file_type_by_extension(p.path), p.code) << p.path;
  // This has to be a writable array because the lookup lowercases the caller's text in place, as
  // the comparison after it shows.
  char mime[64] = "Text/HTML";
  EXPECT_EQ(file_types::get_file_type_by_mime_type(mime), 0x1901u);
  EXPECT_STREQ(mime, "text/html");
  char other[64] = "application/unknown";
  EXPECT_EQ(file_types::get_file_type_by_mime_type(other), 0u);

  char out[64];
  // The ul suffix picks the overload that takes a code; the one used for "a.GIF" takes a path. A
  // failed lookup still writes a usable fallback, so the buffer is filled even when the result is
  // ERROR_EOD.
  EXPECT_EQ(file_types::get_mime_type_by_file_type(0x2B08ul, out), ERROR_EOD);  // FT_XML_FORM_D
  EXPECT_STREQ(out, "application/x-binary");
  // For the same code this function reports success and gives a different fallback, so the two are
  // not interchangeable.
  EXPECT_EQ(file_types::file_type_to_mime(0x2B08, out), 0);
  EXPECT_STREQ(out, "application/octet-stream");
  EXPECT_EQ(file_types::get_mime_type_by_file_type("a.GIF", out), 0);
  EXPECT_STREQ(out, "image/gif");
  struct {
    int code;
    const char* mime;
  } fixed[] = {{0x1904, "text/rtf"},          {0x1812, "text/plain"},
               {0x1A12, "application/postscript"}, {0x1906, "text/plain"},  // text class default
               {0x5003, "application/x-compressed"}, {0x2806, "application/octet-stream"},
               {0x000C2201, "application/vnd.ms-excel"}, {0x3010, "image/x-icon"},
               {0x2002, "text/plain"}, {0x6807, "application/javascript"}};
  for (auto& f : fixed) {
    // The result is not looked at; only the text written matters. Since out is reused, a call that
    // wrote nothing would leave the type from the row before.
    file_types::file_type_to_mime(f.code, out);
    EXPECT_STREQ(out, f.mime) << std::hex << f.code;
  }
}

TEST(FileTypesTest, ClassPredicates) {
  EXPECT_EQ(file_types::is_type_html(0x1901 | 0x00100000), 0);  // FT_HTML_WORD sits in bits 16-23
  EXPECT_EQ(file_types::is_type_html(0x1901 | 0x01000000), 1);  // FT_HTML_FORMAVEX, a variation bit
  EXPECT_EQ(file_types::is_type_project(0x01007905), 1);
  // Bit 22 lies in the range 16 to 23 and makes the code something else, while bit 24 in the line
  // above is expected in a project code.
  EXPECT_EQ(file_types::is_type_project(0x00407905), 0);
  // Bits 18 and 19 do not prevent a match here, in contrast to the HTML predicate, which refuses a
  // code with bit 20 set.
  EXPECT_EQ(file_types::is_ms_office(0x000C2201ul), 1);
  EXPECT_EQ(file_types::is_ms_office("deck.PPTX"), 1);
  EXPECT_EQ(file_types::is_ms_office("notes.txt"), 0);
  EXPECT_EQ(file_types::is_type_multi_file(0x5006), 1);
  // This predicate compares the whole code, so even a variation bit that the HTML test tolerates
  // defeats it.
  EXPECT_EQ(file_types::is_type_multi_file(0x5006 | 0x01000000), 0);
  // The classes overlap but do not nest neatly: Inline XBRL counts as SGML and HTML but not XML,
  // and a DTD as SGML alone. Neighbouring codes in the 0x2B range differ as well, so a simple
  // range check would accept 0x2B11, which belongs to no form.
  struct {
    unsigned long code;
    int sgml, xml, html;
  } cases[] = {
      {0x2901, 1, 1, 0},  // FT_XML
      {0x2903, 0, 0, 0},  // FT_NETSCAPE_BOOKMARK
      {0x2B21, 1, 0, 1},  // FT_IXBRL
      {0x2B22, 1, 1, 0},  // FT_XML_FORM_24F_2
      {0x2B29, 1, 1, 0},  // FT_XML_FORM_SHO
      {0x2B1D, 1, 1, 0},  // FT_XML_FORM_17H
      {0x2B11, 0, 0, 0},  // no form has this code
      {0x2906, 1, 0, 0},  // FT_DTD
      {0x6809, 1, 0, 1},  // FT_PHP
      {0x2C01 | 0x20000000, 0, 0, 0},  // a flag bit matches nothing
  };
  for (auto& c : cases) {
    EXPECT_EQ(file_types::is_type_sgml(c.code), c.sgml) << std::hex << c.code;
    EXPECT_EQ(file_types::is_type_xml(c.code), c.xml) << std::hex << c.code;
    EXPECT_EQ(file_types::is_type_html(c.code), c.html) << std::hex << c.code;
  }
  EXPECT_EQ(file_types::is_type_css(0x1908), 1);
  EXPECT_EQ(file_types::is_type_xds(0x2B02), 1);
  EXPECT_EQ(file_types::is_type_code(0x6818), 1);
  EXPECT_EQ(file_types::is_type_code(0x6810 | 0x00010000), 0);
}

}  // namespace
