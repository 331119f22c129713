// A parser that has read an attribute name answers for it again from what
// the DTD gave the first time: the same slots (token, value word, namespace,
// flags, column), item bits and errors as a parser reading the tag for the
// first time, for names of every namespace and case, known and unknown, and
// again from the DTD once its attribute list or the DTD itself changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/SGML/core/sgml_parse_names.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

struct read_slot_s {
  uint32_t token, value, name_space, flags;
  int column;
  bool operator==(const read_slot_s&) const = default;
};

struct slotted_tag_s {
  std::string text;
  uint32_t result;
  int errors;
  std::vector<read_slot_s> slots;
  bool operator==(const slotted_tag_s&) const = default;
};

void PrintTo(const slotted_tag_s& tag, std::ostream* out) { *out << tag.text; }

// The tags of `text` as `parse` reads them. Every item starts with an empty
// element, so heap words of the same tag stand at the same places.
std::vector<slotted_tag_s> tags_with_slots(sgml_parse& parse, sgml_element& e, const std::string& text) {
  std::vector<slotted_tag_s> out;
  EXPECT_EQ(parse.set_string(text.c_str()), 0);
  char buffer[1024];
  for (int guard = 0; guard < 10000; ++guard) {
    const int rc = parse.next_item(buffer, sizeof buffer);
    if (rc != 0) break;
    if (parse.item_type != SPI_TYPE_TAG) continue;
    slotted_tag_s tag{std::string(buffer, static_cast<size_t>(parse.item_length)), parse.item_result,
                   e.get_error_count(), {}};
    for (int i = 0; i < e.data.parameter_count; ++i) {
      const sgml_parameter_s& s = e.data.parameters[i];
      tag.slots.push_back({s.token, s.value, s.name_space, s.flags, s.column});
    }
    out.push_back(tag);
  }
  return out;
}

sgml_element* reporting_element(sgml_element& e, dtd* d) {
  EXPECT_EQ(e.set_dtd(d), 0);
  e.enable_error_reporting();
  return &e;
}

// Each tag of `text` read by a parser of its own, which has read no name
// before, at the column it stands at in `text`.
std::vector<slotted_tag_s> first_attribute_reads(dtd* d, const std::string& text) {
  std::vector<slotted_tag_s> out;
  sgml_element whole_e;
  sgml_parse whole;
  whole.set_sgml_element_class(reporting_element(whole_e, d));
  size_t from = 0;
  for (const slotted_tag_s& tag : tags_with_slots(whole, whole_e, text)) {
    const size_t at = text.find(tag.text, from);
    EXPECT_NE(at, std::string::npos) << tag.text;
    from = at + tag.text.size();
    sgml_element e;
    sgml_parse parse;
    parse.set_sgml_element_class(reporting_element(e, d));
    const std::vector<slotted_tag_s> alone = tags_with_slots(parse, e, std::string(at, ' ') + tag.text);
    EXPECT_EQ(alone.size(), 1u) << tag.text;
    if (!alone.empty()) out.push_back(alone[0]);
  }
  return out;
}

const char* const attribute_names_text =
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:x=\"urn:x\" xml:lang=en><body class=a id=b>"
    "<p class=c style=\"width: 50%\">a</p><P CLASS=d Style='width: 50%'>b</P>"
    "<td style=\"width: 50%\" width=40 colspan=2>c</td><td style=\"width: 50%\" width=40 colspan=x>d</td>"
    "<a href=u xlink:href=v x:href=w q:href=z>e</a><img src=a.png alt=\"\" ismap/>"
    "<ix:nonFraction name=\"us-gaap:Assets\" contextRef=c1 unitRef=usd decimals=-3 format=ixt:num-dot-decimal>1"
    "</ix:nonFraction><ix:nonNumeric name=n contextRef=c1 escape=true>t</ix:nonNumeric>"
    "<div unknown=1 UNKNOWN=2 data-x=3 onclick=\"f()\" ONCLICK=\"g()\">f</div>"
    "<span title=\"a very long title\" a-rather-long-attribute-name-past-the-kept-length=1>g</span>"
    "<td style=\"width: 50%\" width=40 colspan=2>h</td></body></html>";

class AttributeNames : public ::testing::TestWithParam<uint32_t> {};

// HTML 4.01 (4), XHTML (6) and inline XBRL (7) documents.
TEST_P(AttributeNames, RepeatedNamesReadAsTheFirstTime) {
  dtd d;
  ASSERT_EQ(d.class_init(), 0);
  ASSERT_EQ(d.default_html(GetParam(), nullptr), 0);
  const std::string text = attribute_names_text;
  const std::vector<slotted_tag_s> expected = first_attribute_reads(&d, text);
  ASSERT_GT(expected.size(), 20u);
  sgml_element e;
  sgml_parse parse;
  parse.set_sgml_element_class(reporting_element(e, &d));
  for (int round = 0; round < 2; ++round) {
    const std::vector<slotted_tag_s> got = tags_with_slots(parse, e, text);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "round " << round << ": " << got[i].text;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, AttributeNames, ::testing::Values(4u, 6u, 7u));

// The plain values of elements outside the few listed stay text; the listed
// ones are checked, whichever was read last.
TEST(AttributeNamesPlainValues, OnlyTheListedElementsAreChecked) {
  dtd d;
  ASSERT_EQ(d.class_init(), 0);
  ASSERT_EQ(d.default_html(4, nullptr), 0);
  uint32_t td = 0, table = 0;
  ASSERT_GE(d.element_to_token("td", &td), 0);
  ASSERT_GE(d.element_to_token("table", &table), 0);
  sgml_element e;
  sgml_parse parse;
  parse.set_sgml_element_class(reporting_element(e, &d));
  const std::string text =
      "<p width=\"2.5.5\"><td width=\"2.5.5\"><table width=\"2.5.5\"><div width=\"2.5.5\"><td width=\"2.5.5\">";
  // Every value checked, and every value kept as text.
  const std::vector<slotted_tag_s> checked_all = tags_with_slots(parse, e, text);
  ASSERT_EQ(parse.set_plain_values_as_text(1), 0);
  const std::vector<slotted_tag_s> text_all = tags_with_slots(parse, e, text);
  ASSERT_EQ(checked_all.size(), 5u);
  ASSERT_EQ(text_all.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_TRUE(checked_all[i].result & SPI_RC_VALUE_ERROR) << i;
    EXPECT_FALSE(text_all[i].result & SPI_RC_VALUE_ERROR) << i;
  }
  const uint32_t checked[2] = {table, td};
  ASSERT_EQ(parse.set_plain_values_as_text(1, checked, 2), 0);
  const std::vector<slotted_tag_s> got = tags_with_slots(parse, e, text);
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0], text_all[0]);
  EXPECT_EQ(got[1], checked_all[1]);
  EXPECT_EQ(got[2], checked_all[2]);
  EXPECT_EQ(got[3], text_all[3]);
  EXPECT_EQ(got[4], checked_all[4]);
  // Off again: every value is checked.
  ASSERT_EQ(parse.set_plain_values_as_text(0), 0);
  EXPECT_EQ(tags_with_slots(parse, e, text), checked_all);
}

// Between two reads of the same names: an attribute added to the list, the
// tables made again, the element bound to another DTD.
TEST(AttributeNamesChanges, AChangedDtdIsReadAgain) {
  dtd d;
  ASSERT_EQ(d.class_init(), 0);
  ASSERT_EQ(d.default_html(4, nullptr), 0);
  sgml_element e;
  sgml_parse parse;
  parse.set_sgml_element_class(reporting_element(e, &d));
  const std::string text = "<p rowkey=a class=b>a</p><p rowkey=c>b</p>";
  std::vector<slotted_tag_s> got = tags_with_slots(parse, e, text);
  ASSERT_EQ(got.size(), 4u);
  ASSERT_EQ(got[0].slots.size(), 2u);
  EXPECT_TRUE(got[0].slots[0].flags & SGML_PARAM_UNKNOWN_NAME);
  EXPECT_TRUE(got[0].result & SPI_RC_ATTRIBUTE_ERROR);
  token_entry_s entry{};
  entry.name = "rowkey";
  entry.token = 0x30000F01;
  ASSERT_GE(d.add_token_to_entry(&d.attributes, &entry), 0);
  got = tags_with_slots(parse, e, text);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].slots.at(0).token, 0x30000F01u);
  EXPECT_EQ(got[2].slots.at(0).token, 0x30000F01u);
  EXPECT_FALSE(got[0].result & SPI_RC_ATTRIBUTE_ERROR);
  EXPECT_EQ(got, first_attribute_reads(&d, text));

  // The same object's tables made again: the added attribute is gone.
  ASSERT_EQ(d.release_tables(), 0);
  ASSERT_EQ(d.default_html(4, nullptr), 0);
  got = tags_with_slots(parse, e, text);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_TRUE(got[0].slots.at(0).flags & SGML_PARAM_UNKNOWN_NAME);
  EXPECT_EQ(got, first_attribute_reads(&d, text));

  // Another DTD, which holds the name under another token.
  dtd other;
  ASSERT_EQ(other.class_init(), 0);
  ASSERT_EQ(other.default_html(4, nullptr), 0);
  entry.token = 0x30000F02;
  ASSERT_GE(other.add_token_to_entry(&other.attributes, &entry), 0);
  parse.set_sgml_element_class(reporting_element(e, &other));
  got = tags_with_slots(parse, e, text);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].slots.at(0).token, 0x30000F02u);
  EXPECT_EQ(got, first_attribute_reads(&other, text));
}

// The kept names are compared a few words at a time: a name of every length
// a parser keeps differs from another of the same length at any one byte.
TEST(ShortNames, EveryByteOfEveryLengthCounts) {
  for (size_t n = 0; n <= 31; ++n) {
    std::string a(n, 'a'), b(n, 'a');
    for (size_t i = 0; i < n; ++i) a[i] = static_cast<char>('a' + i % 26);
    b = a;
    EXPECT_TRUE(sgml_short_names::same(a.data(), b.data(), n)) << n;
    EXPECT_EQ(sgml_short_names::hash(a.data(), n, 7), sgml_short_names::hash(b.data(), n, 7)) << n;
    for (size_t i = 0; i < n; ++i) {
      std::string c = a;
      c[i] = 'Z';
      EXPECT_FALSE(sgml_short_names::same(a.data(), c.data(), n)) << n << " at " << i;
    }
  }
}

}  // namespace
