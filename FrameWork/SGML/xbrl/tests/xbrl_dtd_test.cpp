// The XBRL vocabularies in a DTD and the item-type and substitution-group
// codes: prefixes chosen from the document's declarations, every code back
// and forth, the prefix deciding between equal names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/ixbrl_dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/xbrl_dtd.h"
#include "FrameWork/SGML/xbrl/xbrl_dts.h"
#include "FrameWork/SGML/xbrl/xbrl_item_types.h"

namespace {

uint32_t code_of(const char* type, dtd* target = nullptr) {
  uint32_t flags = 0xABCDE000u;
  EXPECT_EQ(xbrl_dtd::xbrli_type_to_flag(type, &flags, target), 0);
  EXPECT_EQ(flags & 0xFFFFF000u, 0xABCDE000u) << type;  // only the low 12 bits change
  return flags & 0xFFFu;
}

std::string type_of(uint32_t flags) {
  char out[128];
  EXPECT_EQ(xbrl_dtd::flag_to_xbrli_type(flags, out), 0);
  return out;
}

TEST(XbrlDtd, ItemTypeCodes) {
  const struct {
    const char* type;
    uint32_t code;
  } cases[] = {
      {"xs:string", 21},
      {"xs:nonNegativeInteger", 208},
      {"xs:token", 278},
      {"XS:Decimal", 1},
      {"monetaryItemType", 4},
      {"xbrli:monetaryItemType", 4},
      {"URIDate", 254},
      {"uridate", 254},  // not the special case, but the whole table is searched without case
      {"dtr-types:textBlockItemType", 197},
      {"us-types:textBlockItemType", 53},
      {"nonnum:textBlockItemType", 98},
      {"other:textBlockItemType", 53},
      {"uas-code:yesNoItemType", 244},
      {"uas-codes:yesNoItemType", 65},
      {"us-types:nineDigitItemType", 69},
      {"", 0},
      {"nothing:atAll", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(code_of(c.type), c.code) << c.type;
}

TEST(XbrlDtd, EveryCodeRoundTrips) {
  // 114 and 134 meet an earlier name of their own prefix, 243 and 244 are
  // written "uas-codes:" while "uas-code" is the prefix that is read.
  const uint32_t elsewhere[] = {114, 134, 243, 244};
  for (uint32_t code = 1; code <= XBRL_ITEM_TYPE_COUNT; ++code) {
    const std::string written = type_of(code);
    const uint32_t read = code_of(written.c_str());
    if (std::find(std::begin(elsewhere), std::end(elsewhere), code) != std::end(elsewhere))
      EXPECT_NE(read, code) << written;
    else
      EXPECT_EQ(read, code) << written;
  }
  EXPECT_EQ(type_of(254), "ref:URIDate");
  EXPECT_EQ(type_of(1), "xbrli:decimalItemType");
  EXPECT_EQ(type_of(283), "dtr-types:ghgEmissionsPerMonetaryItemType");
  EXPECT_EQ(type_of(284), "dtr-types:volumePerMonetaryItemType");
  EXPECT_EQ(type_of(0), "Unknown");
  EXPECT_EQ(type_of(285), "Unknown");
  EXPECT_EQ(type_of(0x1000 | 4), "xbrli:monetaryItemType");
}

TEST(XbrlDtd, SubstitutionGroups) {
  const struct {
    const char* group;
    uint32_t bits;
  } cases[] = {
      {"xbrli:item", 0x1000},    {"xbrldt:dimensionItem", 0x2000}, {"xbrldt:hypercubeItem", 0x3000},
      {"XBRLI:TUPLE", 0x4000},   {"my:tuple", 0x4000},             {"abc:item", 0x1000},
      {"item", 0},               {"xbrli:other", 0},               {"", 0},
  };
  for (const auto& c : cases) {
    uint32_t flags = 0x0000F123u;
    EXPECT_EQ(xbrl_dts::xbrlitem_sub_to_flags(c.group, &flags), 0);
    EXPECT_EQ(flags, 0x123u | c.bits) << c.group;
  }
}

TEST(XbrlDtd, SchemasAndTokens) {
  // The appender is installed at start-up, so an Inline XBRL DTD has the
  // XBRL vocabularies; appending them again keeps one copy.
  dtd inline_dtd;
  ASSERT_EQ(ixbrl_dtd::create_standard_dtd(&inline_dtd, nullptr), 0);
  ASSERT_EQ(xbrl_dtd::append_standard_schemas(&inline_dtd), 0);
  int contexts = 0;
  for (const token_entry_s& entry : inline_dtd.elements.entries) contexts += std::strcmp(entry.name, "context") == 0;
  EXPECT_EQ(contexts, 1);
  uint32_t token = 0;
  ASSERT_GE(inline_dtd.element_to_token("context", &token, TOKEN_ANY_NAMESPACE), 0);
  EXPECT_EQ(token, 0x10000244u);
  ASSERT_GE(inline_dtd.element_to_token("/explicitMember", &token, TOKEN_ANY_NAMESPACE), 0);
  EXPECT_EQ(token, 0x2000023Cu);
  ASSERT_GE(inline_dtd.attribute_to_token("periodType", &token, TOKEN_ANY_NAMESPACE), 0);
  EXPECT_EQ(token, 0x30000819u);

  // A schema operation with an empty prefix takes its default.
  dtd plain;
  ASSERT_EQ(xbrl_dtd::append_xbrli_schema(&plain, ""), 0);
  int index = -1;
  ASSERT_GE(plain.string_to_entry_index(&plain.namespaces, "xbrli", &index), 0);
  EXPECT_EQ(plain.namespaces.entries[static_cast<size_t>(index)].token, 0x60000008u);
  EXPECT_EQ(plain.dtd_flags & 0x3003u, 0x3003u);
  ASSERT_GE(plain.element_to_token("unitNumerator", &token, TOKEN_ANY_NAMESPACE), 0);
  EXPECT_EQ(token, 0x10000256u);

  // The linkbase vocabulary under the prefix the document declares (the
  // namespace's URL comes from the well-known list).
  dtd::set_known_namespace_hook(&xbrl_dts::known_namespace_uri);
  dtd declared;
  ASSERT_GE(declared.xmlns_add_entry("xl", "http://www.xbrl.org/2003/linkbase"), 0);
  ASSERT_EQ(xbrl_dtd::append_standard_schemas(&declared), 0);
  ASSERT_GE(declared.string_to_entry_index(&declared.namespaces, "xl", &index), 0);
  EXPECT_EQ(declared.namespaces.entries[static_cast<size_t>(index)].token, 0x60000009u);
  EXPECT_EQ(declared.xmlns_table()[0].flags & 0x3000u, 0x3000u);
  ASSERT_GE(declared.element_to_token("hyperCubeItem", &token, TOKEN_ANY_NAMESPACE), 0);
  EXPECT_EQ(token, 0x1000023Bu);
  dtd::set_known_namespace_hook(nullptr);

  // A prefix the DTD maps to a namespace is read as that namespace's own.
  dtd typed;
  ASSERT_EQ(xbrl_dtd::append_xbrli_schema(&typed, "x"), 0);
  EXPECT_EQ(code_of("x:stringItemType", &typed), 21u);

  // The callbacks add tokens only.
  dtd tokens;
  ASSERT_EQ(xbrl_dtd::append_enumeration_2_tokens(&tokens), 0);
  ASSERT_GE(tokens.attribute_to_token("linkrole", &token, TOKEN_ANY_NAMESPACE), 0);
  EXPECT_EQ(token, 0x30000821u);
  EXPECT_TRUE(tokens.namespaces.entries.empty());
}

}  // namespace

TEST(XbrlDtd, TagsReadAttributesInTheirElementsVocabularyFirst) {
  // "decimals" and "contextRef" are both Inline XBRL and instance attributes.
  dtd d;
  ASSERT_EQ(ixbrl_dtd::create_standard_dtd(&d, nullptr), 0);
  uint32_t ix = 0, xbrli = 0;
  ASSERT_GE(d.namespace_to_token("ix", &ix), 0);
  ASSERT_GE(d.namespace_to_token("xbrli", &xbrli), 0);
  uint32_t ix_decimals = 0, xbrli_decimals = 0;
  ASSERT_GE(d.attribute_to_token("decimals", &ix_decimals, ix), 0);
  ASSERT_GE(d.attribute_to_token("decimals", &xbrli_decimals, xbrli), 0);
  ASSERT_NE(ix_decimals, xbrli_decimals);
  const struct {
    const char* tag;
    uint32_t expected;
  } cases[] = {
      {"<ix:nonFraction name=\"a\" decimals=\"2\">", ix_decimals},
      {"<xbrli:unit ix:decimals=\"2\">", ix_decimals},  // a prefix names its vocabulary
      {"<xbrli:context decimals=\"2\">", xbrli_decimals},
  };
  for (const auto& c : cases) {
    sgml_element e(&d);
    ASSERT_EQ(e.string_to_element(c.tag), 0) << c.tag;
    char value[64];
    EXPECT_GE(e.get_parameter(c.expected, value, sizeof value), 0) << c.tag;
  }
  // A name that HTML shares with the XLink vocabulary stays HTML's.
  uint32_t link = 0, by_name = 0, link_title = 0;
  ASSERT_GE(d.namespace_to_token("xlink", &link), 0);
  ASSERT_GE(d.element_to_token("title", &link_title, link), 0);
  const int index = d.element_to_token("title", &by_name);
  ASSERT_GE(index, 0);
  EXPECT_NE(by_name, link_title);
  EXPECT_NE(d.elements.entries[static_cast<size_t>(index)].name_space, link);
}
