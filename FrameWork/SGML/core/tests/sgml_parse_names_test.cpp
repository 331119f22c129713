// Tags read for their names only: every item begins and ends where the full
// reading puts it, with the same text, kind, break bits and element, over
// real manual pages and the awkward rows (values holding "<", ">" or line
// ends, unclosed quotes and tags, comments, CDATA, XML declarations, tiny
// buffers), under HTML 4.01, HTML 5 and XHTML.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_files.h"

namespace {

// What one call of next_item left behind, gathered from the parser's item fields and from the
// element. The defaulted comparison covers every field, the return code included, so two walks
// must also fail at the same item and in the same way.
struct names_item_s {
  int rc;
  int type;
  std::string text;
  uint32_t bits;
  int sx, sy, ex, ey;
  uint32_t element, name_space;
  bool empty_tag;

  bool operator==(const names_item_s&) const = default;
};

// Places are printed as line:column, so the y of each pair comes before its x. The item's text is
// appended outside the fixed buffer, since a text can be far longer than 160 characters.
std::string names_item_text(const names_item_s& i) {
  char head[160];
  std::snprintf(head, sizeof head, "rc %d type %d bits %X %d:%d-%d:%d element %X ns %X empty %d: ", i.rc, i.type,
                i.bits, i.sy, i.sx, i.ey, i.ex, i.element, i.name_space, i.empty_tag ? 1 : 0);
  return head + i.text;
}

class NamesOnly : public ::testing::Test {
 protected:
  // Called again for each kind on the same dtd, so the tables of the kind before are released
  // first and the element is bound anew once the new ones are made. A failed ASSERT here leaves
  // only this method; the calling test goes on.
  void load(uint32_t kind) {
    d.release_tables();
    ASSERT_EQ(d.class_init(), 0);
    ASSERT_EQ(d.default_html(kind, nullptr), 0);
    ASSERT_EQ(e.set_dtd(&d), 0);
    p.set_sgml_element_class(&e);
  }
  // Every item of the text in one mode; the element's parameters must stay
  // empty while names only are read.
  std::vector<names_item_s> walk(const std::string& text, bool names_only, int comment_mode, int size) {
    std::vector<names_item_s> items;
    EXPECT_EQ(p.set_string(text.c_str()), 0);
    p.set_tag_names_only(names_only ? 1 : 0);
    p.set_comment_mode(comment_mode);
    std::vector<char> buffer(static_cast<size_t>(size));
    // The guard bounds a parser that never reaches the end of its data. The end itself adds no
    // item, while another non-zero code is recorded as the last item before the walk stops.
    for (int guard = 0; guard < 2000000; ++guard) {
      const int rc = p.next_item(buffer.data(), size);
      if (rc == ERROR_EOD) break;
      // A negative length would turn into a huge size_t, so it counts as an empty text. Of the
      // result bits only those both modes must share are kept; the attribute and value error bits
      // are masked out, because a names only reading does not set them.
      items.push_back({rc, p.item_type, std::string(buffer.data(), static_cast<size_t>(std::max(p.item_length, 0))),
                       p.item_result & (SPI_RC_BREAK_MASK | SPI_RC_NO_CLOSE_ERROR | SPI_RC_OVERFLOW),
                       p.item_start_x, p.item_start_y, p.item_end_x, p.item_end_y, e.data.element,
                       e.data.name_space, (e.data.flags & SGML_DATA_EMPTY_TAG) != 0});
      const std::string& read = items.back().text;
      // Only start and end tags are held to the rule of no parameters: "<p" and "</p" pass, while
      // "<!--", "<?xml" and "<%" do not. Or-ing 0x20 folds capitals, so 'T' (0x54) becomes 't'
      // (0x74). The size test comes first because read[1] is looked at.
      const bool tag = p.item_type == SPI_TYPE_TAG && read.size() > 1 &&
                       (read[1] == '/' || ((read[1] | 0x20) >= 'a' && (read[1] | 0x20) <= 'z'));
      if (names_only && tag) {
        EXPECT_EQ(e.data.parameter_count, 0) << names_item_text(items.back());
      }
      if (rc != 0) break;
    }
    // The parser is shared by all walks of a test, so it is left in the full mode.
    p.set_tag_names_only(0);
    return items;
  }
  // Both walks agree item by item; the first difference is reported.
  void expect_same_walks(const std::string& text, const std::string& label, int comment_mode, int size) {
    const std::vector<names_item_s> full = walk(text, false, comment_mode, size);
    const std::vector<names_item_s> names = walk(text, true, comment_mode, size);
    ASSERT_FALSE(full.empty()) << label;
    // Only the items both walks have are compared here. With 10 items against 8, eight are
    // compared, and the size check after the loop reports the two left over.
    const size_t common = std::min(full.size(), names.size());
    for (size_t i = 0; i < common; ++i) {
      ASSERT_EQ(full[i], names[i]) << label << " (comment mode " << comment_mode << ", buffer " << size
                                   << "), item " << i << "\n full:  " << names_item_text(full[i])
                                   << "\n names: " << names_item_text(names[i]);
    }
    EXPECT_EQ(full.size(), names.size()) << label;
  }
  // Declared in the order they depend on each other: the parser is given the element and the
  // element the dtd, so destruction, which runs in reverse, ends the user before what it uses.
  dtd d;
  sgml_element e;
  sgml_parse p;
};

// Neighbouring literals without a comma between them form one row, as with the script and style
// pair. The accented row mixes UTF-8 sequences with lone 0xE9 bytes, which are not valid UTF-8.
const char* const names_rows[] = {
    "<p class=\"a b\" id=x title='it''s'>One <b class=x>bo</b>ld &amp; &eacute;t&#233; &#x41;</p>",
    "<a href=\"x.html\" title=\"a > b and c < d\">link</a> after",
    "<a title=\"runs over\ntwo lines\" href=x>t</a>",
    "<img src='x.gif' alt=\"it's\"/><br/><br /><hr noshade><input checked disabled=disabled>",
    "<a href=\"never closed>text and more\n<b>bold</b> next line",
    "<a href=open>x</a><a href= spaced >y</a><a = x>z</a><a href=>w</a>",
    "<p <b>broken<a href=\"open\n<i>&#169;&x y&",
    "<!-- a comment <b>with tags</b> -->after<!--x--><!---->end <!-- unclosed <b>x\nmore",
    "<![CDATA[ raw <stuff> & more ]]>text<?xml version=\"1.0\" encoding='utf-8' standalone=yes?>x",
    "<?xml version=\"1.0\" encoding=\"unclosed?>rest<?xml bad=\"a<b\"?>",
    "<script type=\"text/javascript\">if (a < b && c > d) { x = \"<p>\"; }</script>"
    "<style media=screen>p > b { color: red }</style>",
    "<svg:rect xmlns:svg=\"http://www.w3.org/2000/svg\" svg:width=\"1\" x:y=z/><html xmlns=\"x\" lang=en>",
    "<TABLE\n  border=1\n  width=\"100%\"\n>\n<tr><td nowrap valign=top>a</td></tr></TABLE>",
    "caf\xC3\xA9 na\xC3\xAFve <span title=\"\xE2\x80\x9Cquoted\xE2\x80\x9D\">\xE2\x80\x94</span> r\xE9sum\xE9",
    "<a href='x' / title=y>/</a><a/ href=x><a href=x//>",
    "<a onclick=\"f('<', '>')\" style='a:\"b\"'>q</a><a style=\"x\" '>'>r</a>",
    "<%= code %><% unclosed <b>x</b>",
    "<table:cell office:value-type=\"a long value\nover two lines\" data-long-name=bare-value-that-runs>"
    "longer words here</table:cell>",
};

TEST_F(NamesOnly, ItemsMatchTheFullReadingOnTheAwkwardRows) {
  // Each row is compared 36 times: three kinds, four comment modes and three buffer sizes. Seven
  // bytes cannot hold even "<a title=", so long items meet the end of the buffer.
  for (uint32_t kind : {4u, 48u, 80u}) {
    load(kind);
    for (const char* row : names_rows)
      for (int mode = 0; mode <= 3; ++mode)
        for (int size : {4096, 24, 7}) expect_same_walks(row, "kind " + std::to_string(kind) + ": " + row, mode, size);
  }
}

TEST_F(NamesOnly, ItemsMatchTheFullReadingOnManualPages) {
  const std::filesystem::path data(CADREL_TEST_DATA);
  std::vector<std::filesystem::path> pages;
  for (const char* folder : {"manuals", "spell/peers"})
    for (const auto& entry : std::filesystem::directory_iterator(data / folder))
      if (entry.path().extension() == ".html") pages.push_back(entry.path());
  // Without this a folder with no pages would pass, having compared nothing.
  ASSERT_GE(pages.size(), 5u);
  for (uint32_t kind : {4u, 48u}) {
    load(kind);
    for (const auto& page : pages) {
      const std::string text = test_files::read_file(page);
      ASSERT_FALSE(text.empty()) << page;
      expect_same_walks(text, page.filename().string(), 2, 0x10000);
      expect_same_walks(text, page.filename().string(), 0, 64);
    }
  }
}

// The mode reads no attribute: the element holds none and reports none.
TEST_F(NamesOnly, NoParametersAndNoAttributeErrors) {
  load(4);
  // Reporting is switched on so that the error count of zero below says something about the
  // reading.
  e.enable_error_reporting();
  char buffer[512];
  p.set_tag_names_only(1);
  ASSERT_EQ(p.set_string("<td width=\"2.5.5\" bogus=1 nowrap/>"), 0);
  ASSERT_EQ(p.next_item(buffer, sizeof buffer), 0);
  uint32_t td = 0;
  d.element_to_token("TD", &td);
  EXPECT_EQ(e.data.element, td);
  EXPECT_EQ(e.data.parameter_count, 0);
  EXPECT_EQ(p.item_result & (SPI_RC_ATTRIBUTE_ERROR | SPI_RC_VALUE_ERROR), 0u);
  EXPECT_EQ(e.get_error_count(), 0);
  // The slash stands after the attributes, so the tag is still read to its end although none of
  // them is kept.
  EXPECT_TRUE(e.data.flags & SGML_DATA_EMPTY_TAG);
  EXPECT_TRUE(p.get_parser_flags() & SPF_TAG_NAMES_ONLY);
  // Off again: the attributes are read as ever.
  p.set_tag_names_only(0);
  // The counter-check: the same bad width and unknown attribute do give parameters and an
  // attribute error in the full mode, so the zeros above come from the mode and not from the
  // input.
  ASSERT_EQ(p.set_string("<td width=\"2.5.5\" bogus=1>"), 0);
  ASSERT_EQ(p.next_item(buffer, sizeof buffer), 0);
  EXPECT_GT(e.data.parameter_count, 0);
  EXPECT_TRUE(p.item_result & SPI_RC_ATTRIBUTE_ERROR);
}

}  // namespace
