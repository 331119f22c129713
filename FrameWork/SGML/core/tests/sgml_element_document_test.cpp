// Elements read from and written back into documents through the
// tokenizer, tag text appended to pools, and presentational attributes
// turned into CSS properties.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

class ElementDocument : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(d.default_html(4, nullptr), 0);
    ASSERT_EQ(e.set_dtd(&d), 0);
  }
  void map(const char* text) {
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(doc.map_string(text, &flags, nullptr), 0);
  }
  std::string text_of() {
    std::string all;
    std::vector<char> line(1 << 20);
    for (int y = 0; y < doc.get_total_lines(); ++y) {
      int length = 0;
      doc.read_line(y, line.data(), &length);
      if (y) all += '\n';
      all.append(line.data(), static_cast<size_t>(length));
    }
    return all;
  }
  // The slots the writer writes, as name=value texts, in order.
  std::vector<std::string> slots(sgml_element& el) {
    std::vector<std::string> out;
    for (int i = 0; i < el.data.parameter_count; ++i) {
      const sgml_parameter_s s = el.data.parameters[i];
      if (s.flags & SGML_PARAM_ERROR_BITS) {
        // A value refused only because XML quoting must escape one of its
        // characters is written back escaped: it counts by its text.
        const char* text = sgml_element::is_pt_error(s.value) && pv_code_of(s.value) == PV_CODE_ENCODING
                               ? sgml_data::get_string_pointer(&el.data, s.value)
                               : nullptr;
        const char* quoted = text ? std::strstr(text, ": \"") : nullptr;
        if (quoted) {
          std::string value(quoted + 3);
          if (!value.empty() && value.back() == '"') value.pop_back();
          out.push_back(std::to_string(s.token) + "=" + value);
        }
        continue;
      }
      char value[1024] = "";
      el.pv_to_string(s.value, value, sizeof value, s.token);
      out.push_back(std::to_string(s.token) + "=" + value);
    }
    return out;
  }
  dtd d;
  sgml_element e;
  mapped_data doc;
};

TEST_F(ElementDocument, ReadTagFindsTheTagAroundAPosition) {
  map("<p>text</p>\n<td class=a\n  width=50>x</td>");
  struct find_case {
    int x, y, search;
    int rc;
    int start_x, start_y, end_x, end_y;
  };
  const find_case cases[] = {
      {0, 0, 0, 0, 0, 0, 3, 0},           // at the "<"
      {1, 0, 1, 0, 0, 0, 3, 0},           // inside, walking back
      {4, 0, 1, ERROR_EOD, 0, 0, 0, 0},   // in text: a ">" comes first
      {4, 0, 2, 0, 0, 0, 3, 0},           // search 2 walks past it
      {4, 0, 0, ERROR_SOFT, 0, 0, 0, 0},  // no search: the item there is text
      {3, 1, 1, 0, 0, 1, 11, 2},          // a tag over two lines, found from its second line
  };
  for (const find_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " search " + std::to_string(c.search));
    e.reset(0);
    const int rc = e.read_tag(&doc, c.x, c.y, c.search);
    EXPECT_EQ(rc, c.rc);
    if (rc != 0) continue;
    EXPECT_EQ(e.start_column, c.start_x);
    EXPECT_EQ(e.start_line, c.start_y);
    EXPECT_EQ(e.end_column, c.end_x);
    EXPECT_EQ(e.end_line, c.end_y);
  }
  ASSERT_EQ(e.read_tag(&doc, 3, 1, 1), 0);
  EXPECT_EQ(e.data.element, 0x1000006Fu);  // TD
  EXPECT_EQ(e.get_parameter_count(), 2);
}

TEST_F(ElementDocument, WriteTagReplacesTheTagAndReadsBackTheSame) {
  map("a<IMG SRC='x.gif' ALT=\"it's\" BORDER=0>b\n<BR>");
  ASSERT_EQ(e.read_tag(&doc, 1, 0, 0), 0);
  const std::vector<std::string> before = slots(e);
  d.dtd_flags |= 0x200;  // single quotes by default
  ASSERT_GE(e.write_tag(&doc, nullptr), 0);
  EXPECT_EQ(text_of(), "a<IMG SRC='x.gif' ALT=\"it's\" BORDER='0'>b\n<BR>");
  sgml_element again;
  again.set_dtd(&d);
  ASSERT_EQ(again.read_tag(&doc, 1, 0, 0), 0);
  EXPECT_EQ(slots(again), before);
  // A second write over the new end position keeps the document whole.
  ASSERT_GE(again.write_tag(&doc, nullptr), 0);
  EXPECT_EQ(text_of(), "a<IMG SRC='x.gif' ALT=\"it's\" BORDER='0'>b\n<BR>");
}

// Each tag written takes exactly its own text: a short tag written after a
// long one (same element, or a fresh one) carries nothing of the one before.
TEST_F(ElementDocument, ShortTagAfterALongOneKeepsOnlyItsOwnText) {
  const std::string long_title(9000, 'w');
  const std::string long_tag = "<TD TITLE=\"" + long_title + "\" CLASS=\"" + std::string(300, 'c') +
                               "\" ALIGN=left WIDTH=\"40%\" NOWRAP>";
  const std::string original[] = {long_tag + "a", "<TD CLASS=x>b", "<BR>", "<P>c"};
  map((original[0] + "\n" + original[1] + "\n" + original[2] + "\n" + original[3]).c_str());
  // Each line as written: its tag as the writer gives it, then its text.
  std::vector<std::string> lines(4);
  const char* const after_tag[] = {"a", "b", "", "c"};
  std::vector<char> out(1 << 16);
  for (int y = 0; y < 4; ++y) {
    e.reset(0);
    ASSERT_EQ(e.read_tag(&doc, 0, y, 0), 0);
    ASSERT_GE(e.element_to_string(out.data(), static_cast<int>(out.size())), 0);
    lines[static_cast<size_t>(y)] = std::string(out.data()) + after_tag[y];
  }
  ASSERT_GT(lines[0].size(), 9000u);
  struct write_case {
    int line;
    bool fresh_element;
  };
  const write_case cases[] = {{0, false}, {1, false}, {2, false}, {3, false}, {0, true}, {3, true}, {1, true}};
  std::vector<bool> written(4, false);
  for (const write_case& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line) + (c.fresh_element ? " fresh" : " reused"));
    sgml_element fresh;
    fresh.set_dtd(&d);
    sgml_element& el = c.fresh_element ? fresh : e;
    el.reset(0);
    ASSERT_EQ(el.read_tag(&doc, 0, c.line, 0), 0);
    ASSERT_GE(el.write_tag(&doc, nullptr), 0);
    written[static_cast<size_t>(c.line)] = true;
    std::string expected;
    for (int y = 0; y < 4; ++y) {
      if (y) expected += '\n';
      expected += written[static_cast<size_t>(y)] ? lines[static_cast<size_t>(y)] : original[y];
    }
    EXPECT_EQ(text_of(), expected);
  }
}

// Tags written by element_to_string and read back by the tokenizer give the same slots.
TEST_F(ElementDocument, TagRoundTripsThroughTheTokenizer) {
  const char* tags[] = {"<TD ALIGN=char WIDTH=\"12%\" NOWRAP TITLE=\"a 'b' &quot;c&quot;\">",
                        "<A HREF='it\"s' NAME=\"x y\">", "<P CLASS=\"\">", "<x:TD class=a>",
                        "<blinky data-x=1>", "<BR/>"};
  for (uint32_t flags : {0u, 0x100u, 0x200u, 0x1000u | 1u}) {
    d.dtd_flags = (d.dtd_flags & ~0x1303u) | flags;
    for (const char* tag : tags) {
      SCOPED_TRACE(std::string(tag) + " flags " + std::to_string(flags));
      sgml_parse p;
      p.set_sgml_element_class(&e);
      e.set_parse_flags(0x20000);
      ASSERT_EQ(p.set_string(tag), 0);
      char buffer[4096];
      ASSERT_EQ(p.next_item(buffer, sizeof buffer), 0);
      const std::vector<std::string> first = slots(e);
      const uint32_t element = e.data.element;
      char out[4096];
      ASSERT_GE(e.element_to_string(out, sizeof out), 0);
      ASSERT_EQ(p.set_string(out), 0);
      ASSERT_EQ(p.next_item(buffer, sizeof buffer), 0) << out;
      EXPECT_EQ(e.data.element == element || sgml_is_heap_string(element), true) << out;
      // The empty-element mark is a slot of the reading, not of the writing.
      std::vector<std::string> second = slots(e), expected = first;
      auto drop_mark = [](std::vector<std::string>& v) {
        std::erase_if(v, [](const std::string& s) { return s.rfind(std::to_string(SGML_EMPTY_TAG_MARKER) + "=", 0) == 0; });
      };
      drop_mark(second);
      drop_mark(expected);
      EXPECT_EQ(second, expected) << out;
    }
  }
}

TEST_F(ElementDocument, Refusals) {
  map("<p>");
  e.reset(0x10000055u);
  EXPECT_EQ(e.write_tag(&doc, nullptr), ERROR_CONDITION);  // never read from a document
  EXPECT_EQ(e.read_tag(&doc, 0, 5, 1), ERROR_EOD);         // past the last line
}

// An element without a DTD reads with the document's own, made on demand.
TEST_F(ElementDocument, ReadTagTakesTheDocumentsDtd) {
  map("<p class=x>");
  sgml_element bare;
  ASSERT_EQ(bare.read_tag(&doc, 0, 0, 0), 0);
  ASSERT_NE(doc.document_dtd, nullptr);
  EXPECT_EQ(bare.sgml_dtd, doc.document_dtd);
  EXPECT_EQ(bare.data.element, 0x10000055u);  // P
}

// Tags longer than the first guess of the item buffer, over short and long
// lines, are read whole.
TEST_F(ElementDocument, ReadTagReadsLongTagsWhole) {
  const std::string value(20000, 'v');
  const std::string text = "x\n<img alt='" + value + "'\n title='" + std::string(9000, 't') + "'>";
  map(text.c_str());
  ASSERT_EQ(e.read_tag(&doc, 0, 1, 0), 0);
  EXPECT_EQ(e.end_line, 2);
  EXPECT_EQ(e.get_parameter_count(), 2);
  std::vector<char> alt(30000);
  ASSERT_GE(e.get_parameter(0x3000006Fu, alt.data(), static_cast<int>(alt.size())), 0);  // ALT
  EXPECT_EQ(std::string(alt.data()), value);
}

// Long attribute values (a megabyte of text, a 100 KB data: URI, a value
// whose escapes make it longer when written) are read, written back over
// their tag and into a pool, and read again byte for byte. A tag is read
// from one document line, so the megabyte is the decimal one.
TEST_F(ElementDocument, LongValuesSurviveWritingWhole) {
  std::string text_value;
  // No "&": written as "&amp;", a megabyte of them would pass the line a tag
  // is read from.
  for (int i = 0; text_value.size() < 1000000; ++i) text_value += "it's line " + std::to_string(i) + "; a, b + c: d-e_f. ";
  text_value.resize(1000000);
  // Both quote kinds: written escaped, so the text grows past the value.
  std::string quoted_source, quoted_value;
  while (quoted_value.size() < 300000) {
    quoted_source += "say &quot;hi&quot; and 'bye'. ";
    quoted_value += "say \"hi\" and 'bye'. ";
  }
  std::string uri = "data:image/png;base64,";
  const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (int i = 0; uri.size() < 100 * 1024; ++i) uri += digits[(i * 37 + i / 64) % 64];
  struct long_case {
    const char* before;
    const char* attribute;
    const std::string& value;
    const char* after;
    const std::string* source = nullptr;  // the value as the tag's text has it, when escaped
  };
  const long_case cases[] = {
      {"x<P TITLE=\"", "TITLE", text_value, "\">y"},
      {"<IMG ALT=a SRC=\"", "SRC", uri, "\" BORDER=0>"},
      {"<P TITLE=\"", "TITLE", quoted_value, "\">", &quoted_source},
  };
  auto value_of = [this](sgml_element& el, const char* name) {
    uint32_t attribute = 0;
    EXPECT_GE(d.attribute_to_token(name, &attribute), 0);
    std::vector<char> buffer(2 * 1024 * 1024);
    EXPECT_GE(el.get_parameter(attribute, buffer.data(), static_cast<int>(buffer.size())), 0);
    return std::string(buffer.data());
  };
  for (const long_case& c : cases) {
    SCOPED_TRACE(c.before);
    const std::string tag = c.before + (c.source ? *c.source : c.value) + c.after;
    map(tag.c_str());
    const int x = tag[0] == '<' ? 0 : 1;
    e.reset(0);
    ASSERT_EQ(e.read_tag(&doc, x, 0, 0), 0);
    EXPECT_TRUE(value_of(e, c.attribute) == c.value);

    // Written over its own tag and read again.
    ASSERT_GE(e.write_tag(&doc, nullptr), 0);
    sgml_element again;
    again.set_dtd(&d);
    ASSERT_EQ(again.read_tag(&doc, x, 0, 0), 0);
    EXPECT_TRUE(value_of(again, c.attribute) == c.value);

    // Appended to a pool, then read from that text.
    xStringPool pool;
    ASSERT_GE(again.element_to_string(&pool, 0), 0);
    const std::string written = pool.get_string_pointer(0);
    if (!c.source) {
      EXPECT_NE(written.find(c.value), std::string::npos);
    }
    map(written.c_str());
    sgml_element third;
    third.set_dtd(&d);
    ASSERT_EQ(third.read_tag(&doc, 0, 0, 0), 0);
    EXPECT_TRUE(value_of(third, c.attribute) == c.value);
  }

}

TEST_F(ElementDocument, PoolForm) {
  xStringPool pool;
  ASSERT_EQ(e.string_to_element("<P CLASS=a>"), 0);
  ASSERT_GE(e.element_to_string(&pool, 2), 0);
  ASSERT_GE(e.element_to_string(&pool, 0x10000 | 0x20000), 0);
  const std::string text = pool.get_string_pointer(0);
  EXPECT_EQ(text.substr(0, 15), "  <P CLASS=\"a\">");
  EXPECT_NE(text.find("<P CLASS=\"a\">", 15), std::string::npos);
  EXPECT_TRUE(text.back() == '\n' || text.back() == '\r');
}

TEST_F(ElementDocument, PresentationalAttributesBecomeCss) {
  struct css_case {
    const char* name;
    uint32_t element;
    uint32_t attribute;
    uint32_t value;
    uint32_t css;        // 0: unconverted
    uint32_t css_value;
  };
  const css_case cases[] = {
      {"FONT SIZE +2", 0x1000002Bu, 0x30000141u, 0x080000C8u, 0x70000076u, 0x38000008u},
      {"FONT SIZE -1", 0x1000002Bu, 0x30000141u, 0x0A000064u, 0x70000076u, 0x38000009u},
      {"FONT SIZE 3", 0x1000002Bu, 0x30000141u, 300u, 0x70000076u, 0x38000003u},
      {"FONT SIZE 9", 0x1000002Bu, 0x30000141u, 900u, 0, 0},
      {"SIZE off FONT", 0x10000038u, 0x30000141u, 300u, 0, 0},
      {"TD WIDTH 50", 0x1000006Fu, 0x3000015Cu, 5000u, 0x7000012Eu, 0x40000000u | 5000u},
      {"P WIDTH", 0x10000055u, 0x3000015Cu, 5000u, 0, 0},
      {"DIV ALIGN", 0x10000023u, 0x3000006Au, 0x38000001u, 0, 0},
      {"P ALIGN", 0x10000055u, 0x3000006Au, 0x38000001u, 0x700000F9u, 0x38000001u},
      {"TD NOWRAP", 0x1000006Fu, 0x300000D6u, 0x58000001u, 0x7000012Bu, 0x38000004u},
      {"OL TYPE a", 0x10000051u, 0x30000153u, 0x3800000Fu, 0x700000ABu, 0x38000009u},
      {"UL TYPE Square", 0x1000007Bu, 0x30000153u, 0x38000014u, 0x700000ABu, 0x38000004u},
      {"HR COLOR", 0x10000038u, 0x30000087u, 0x2A000000u, 0, 0},
  };
  for (const css_case& c : cases) {
    SCOPED_TRACE(c.name);
    e.reset(c.element);
    ASSERT_GE(e.add_parameter(c.attribute, c.value), 0);
    EXPECT_EQ(e.normalize_to_css(0), c.css ? 1 : 0);
    const sgml_parameter_s s = e.data.parameters[0];
    if (c.css) {
      EXPECT_EQ(s.token, c.css);
      EXPECT_EQ(s.value, c.css_value);
      EXPECT_TRUE(s.flags & 0x8000u);
    } else {
      EXPECT_EQ(s.token, c.attribute);
    }
  }
  // With the flag, a WIDTH beside a Width property is dropped instead.
  e.reset(0x1000006Du);
  e.add_parameter(0x3000015Cu, 5000u);
  e.add_parameter(0x7000012Eu, 0x40000000u | 100u);
  EXPECT_EQ(e.normalize_to_css(1), 0);
  EXPECT_EQ(uint32_t{e.data.parameters[0].flags} & 0x4010u, 0x4010u);
}

}  // namespace
