// A parser that has read an element name answers for it again from what
// the DTD gave the first time: the same element token, namespace and flags
// as a parser reading it for the first time, in HTML and XML documents, and
// again from the DTD once its element list or the DTD itself changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

struct named_tag_s {
  std::string text;
  uint32_t element, name_space, from_dtd, result;
  bool operator==(const named_tag_s&) const = default;
};

// The tags of `text` as `parse` reads them. An element name the DTD does
// not hold is a string of the element's own: compared by its text.
std::vector<named_tag_s> named_tags(sgml_parse& parse, sgml_element& e, const std::string& text) {
  std::vector<named_tag_s> out;
  EXPECT_EQ(parse.set_string(text.c_str()), 0);
  char buffer[1024];
  for (int guard = 0; guard < 10000; ++guard) {
    const int rc = parse.next_item(buffer, sizeof buffer);
    if (rc != 0) break;
    if (parse.item_type != SPI_TYPE_TAG) continue;
    const bool own = sgml_is_heap_string(e.data.element);
    out.push_back({std::string(buffer, static_cast<size_t>(parse.item_length)), own ? 1u : e.data.element,
                   sgml_is_heap_string(e.data.name_space) ? 1u : e.data.name_space,
                   e.data.flags & SGML_DATA_NAMESPACE_FROM_DTD, parse.item_result});
  }
  return out;
}

// Each tag of `text` read by a parser of its own, which has read no name before.
std::vector<named_tag_s> first_reads(dtd* d, const std::string& text) {
  std::vector<named_tag_s> out;
  sgml_element whole_e;
  sgml_parse whole;
  EXPECT_EQ(whole_e.set_dtd(d), 0);
  whole.set_sgml_element_class(&whole_e);
  for (const named_tag_s& tag : named_tags(whole, whole_e, text)) {
    sgml_element e;
    sgml_parse parse;
    EXPECT_EQ(e.set_dtd(d), 0);
    parse.set_sgml_element_class(&e);
    const std::vector<named_tag_s> alone = named_tags(parse, e, tag.text);
    EXPECT_EQ(alone.size(), 1u) << tag.text;
    if (!alone.empty()) out.push_back(alone[0]);
  }
  return out;
}

const char* const element_names_page =
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:x=\"urn:x\"><body><p>a</p><P>b</P><p class=c>c</p>"
    "<div><x:td>d</x:td><ix:nonFraction>1</ix:nonFraction><unknown>e</unknown><UNKNOWN/></div>"
    "<br/><img src=a.png><p>f</p></body></html>";

class ElementNames : public ::testing::TestWithParam<uint32_t> {};

// HTML 4.01 (4), XHTML (6) and inline XBRL (7) documents.
TEST_P(ElementNames, RepeatedNamesReadAsTheFirstTime) {
  dtd d;
  ASSERT_EQ(d.class_init(), 0);
  ASSERT_EQ(d.default_html(GetParam(), nullptr), 0);
  const std::string text = element_names_page;
  const std::vector<named_tag_s> expected = first_reads(&d, text);
  ASSERT_GT(expected.size(), 20u);
  sgml_element e;
  sgml_parse parse;
  ASSERT_EQ(e.set_dtd(&d), 0);
  parse.set_sgml_element_class(&e);
  for (int round = 0; round < 2; ++round) {
    const std::vector<named_tag_s> got = named_tags(parse, e, text);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "round " << round << ": " << got[i].text;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ElementNames, ::testing::Values(4u, 6u, 7u));

// Between two reads of the same names: an element added to the list, the
// tables made again for another kind, the element bound to another DTD.
TEST(ElementNamesChanges, AChangedDtdIsReadAgain) {
  dtd d;
  ASSERT_EQ(d.class_init(), 0);
  ASSERT_EQ(d.default_html(4, nullptr), 0);
  sgml_element e;
  sgml_parse parse;
  ASSERT_EQ(e.set_dtd(&d), 0);
  parse.set_sgml_element_class(&e);
  const std::string text = "<row>a</row><p>b</p><row>c</row>";
  std::vector<named_tag_s> got = named_tags(parse, e, text);
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(got[0].element, 1u);  // not in the DTD
  token_entry_s entry{};
  entry.name = "row";
  entry.token = 0x10000501;
  ASSERT_GE(d.add_token_to_entry(&d.elements, &entry), 0);
  got = named_tags(parse, e, text);
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(got[0].element, 0x10000501u);
  EXPECT_EQ(got[4].element, 0x10000501u);
  EXPECT_EQ(got, first_reads(&d, text));

  // The same object's tables made again: the added element is gone.
  ASSERT_EQ(d.release_tables(), 0);
  ASSERT_EQ(d.default_html(4, nullptr), 0);
  got = named_tags(parse, e, text);
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(got[0].element, 1u);
  EXPECT_EQ(got, first_reads(&d, text));

  // Another DTD, which holds the name under another token.
  dtd other;
  ASSERT_EQ(other.class_init(), 0);
  ASSERT_EQ(other.default_html(4, nullptr), 0);
  entry.token = 0x10000777;
  ASSERT_GE(other.add_token_to_entry(&other.elements, &entry), 0);
  ASSERT_EQ(e.set_dtd(&other), 0);
  got = named_tags(parse, e, text);
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(got[0].element, 0x10000777u);
  EXPECT_EQ(got, first_reads(&other, text));
}

}  // namespace
