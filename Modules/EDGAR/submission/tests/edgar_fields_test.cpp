// Field numbers and element tokens both ways: every field of the table,
// the fields without an element, and the tokens whose field depends on
// the parent element or the repetition index.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>

#include "FrameWork/SGML/core/vocabularies.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/submission/qvxedgar.h"

namespace {

// Checks the two look-ups that turn a field number into an element token with a parent and an
// index, and turn those three back into a field number. The first test sends the whole table
// through both directions, the next two pin single rows and refusals, and the last two check the
// key and display-name tables and the DTD's names for the tokens. The tokens are written out as
// numbers, so a shift in the numbering used by the look-ups shows up as a failure. The look-up
// tests pre-fill their outputs with values the rows do not expect, which proves that a refusal
// writes its outputs too.
constexpr unsigned long tok_accessionNumber = 0x10000070;
constexpr unsigned long tok_ccc = 0x1000007C;
constexpr unsigned long tok_cik = 0x1000007D;
constexpr unsigned long tok_description = 0x10000092;
constexpr unsigned long tok_documentType = 0x10000099;
// A second way to reach field 68: this token gives 68 only under edgarFee, while tok_ccc gives 68
// with no parent. In the other direction field 68 yields tok_ccc.
constexpr unsigned long tok_filerCcc = 0x100000B3;
// Shared by fields 141 and 143, which only the repetition index tells apart: index 0 is 141 and
// index 1 is 143.
constexpr unsigned long tok_rule13P1Item = 0x10000109;
constexpr unsigned long tok_rule13P1ItemPeriod = 0x1000010A;
constexpr unsigned long tok_rule13Q1 = 0x1000010B;
constexpr unsigned long tok_rule13Q1Item = 0x1000010C;
constexpr unsigned long tok_period = 0x100000F4;
constexpr unsigned long tok_seriesId = 0x1000012C;
constexpr unsigned long tok_comboFormType = 0x10000080;

// Tokens passed as the parent argument; 0 stands for no parent. As a plain token with no parent,
// par_documents names no field and is refused.
constexpr unsigned long par_coregs = 0x1000008C;
constexpr unsigned long par_documents = 0x10000097;
constexpr unsigned long par_edgarFee = 0x1000009D;
constexpr unsigned long par_filer = 0x100000B2;
constexpr unsigned long par_moduleSegments = 0x100000E1;
constexpr unsigned long par_multiAccessionNumbers = 0x100000E2;
constexpr unsigned long par_newSeriesClass = 0x100000E6;
constexpr unsigned long par_abseeCoregs = 0x10000068;

// This holds for field_to_token only. In the other direction 0x100000DB still gives 111,
// 0x100000C3 gives 183 and 0x100000BF gives 184, as the rows further down show.
const std::set<int> fields_without_token = {46, 47, 95, 111, 183, 184};
// Module and segment items that come back as their document twin.
const std::map<int, int> fields_coming_back_as = {{2, 21}, {53, 23}, {54, 22}, {57, 21}};

TEST(EdgarFields, EveryFieldRoundTripsOrComesBackAsItsNamedTwin) {
  for (int field = 0; field < qvxedgar_fields::field_count; ++field) {
    SCOPED_TRACE(field);
    unsigned long token = 1, parent = 1;
    int index = 7;
    int rc = qvxedgar::field_to_token(field, &token, &parent, &index);
    // A refusal must overwrite all three outputs, here from 1, 1 and 7 to 0, 0 and -1, so a caller
    // never goes on with stale values.
    if (fields_without_token.count(field)) {
      EXPECT_EQ(rc, ERROR_EOD);
      EXPECT_EQ(token, 0u);
      EXPECT_EQ(parent, 0u);
      EXPECT_EQ(index, -1);
      continue;
    }
    ASSERT_EQ(rc, 0);
    // The upper half 0x1000 marks an element token; the same low half under 0x2000 is a closing
    // tag, which token_to_field refuses.
    EXPECT_EQ(token & 0xFFFF0000ul, 0x10000000ul);
    EXPECT_GE(token, 0x10000065ul);
    EXPECT_NE(token, 0x100000C3ul);  // no element carries it
    // Only fields 141 to 144 carry a repetition index. For the others the index is negative, so 0
    // keeps its meaning of the first repetition.
    EXPECT_EQ(index >= 0, field >= 141 && field <= 144);
    int back = -2;
    ASSERT_EQ(qvxedgar::token_to_field(token, parent, index, &back), 0);
    // A field with a twin cannot come back as itself, because token and parent lead to the twin.
    // Field 2, for example, returns as 21; a field absent from the map must return unchanged.
    auto twin = fields_coming_back_as.find(field);
    EXPECT_EQ(back, twin == fields_coming_back_as.end() ? field : twin->second);
  }
}

// The rows cover both ends of the range: -1, the smallest int and 185, one past field 184, are all
// refused. The smallest int is written as a difference because the literal 2147483648 does not fit
// an int.
TEST(EdgarFields, FieldToTokenEdges) {
  struct Case {
    int field;
    int rc;
    unsigned long token, parent;
    int index;
  } cases[] = {
      {-1, ERROR_EOD, 0, 0, -1},
      {-2147483647 - 1, ERROR_EOD, 0, 0, -1},
      {185, ERROR_EOD, 0, 0, -1},
      {0, 0, tok_ccc, par_moduleSegments, -1},
      {68, 0, tok_ccc, 0, -1},
      {141, 0, tok_rule13P1Item, 0, 0},
      {143, 0, tok_rule13P1Item, 0, 1},
      {144, 0, tok_rule13P1ItemPeriod, 0, 1},
      {174, 0, tok_accessionNumber, par_multiAccessionNumbers, -1},
      {182, 0, 0x10000127, 0, -1},  // the last field with a token
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    unsigned long token = 9, parent = 9;
    int index = 9;
    EXPECT_EQ(qvxedgar::field_to_token(c.field, &token, &parent, &index), c.rc);
    EXPECT_EQ(token, c.token);
    EXPECT_EQ(parent, c.parent);
    EXPECT_EQ(index, c.index);
  }
}

// The parent decides first, but what happens with an unlisted parent differs by token.
// accessionNumber under documents falls back to 117, its field without a parent, while ccc under
// edgarFee is refused. The rule13Q1 rows ignore the parent, and one of them ignores index 5 as
// well. The last row depends on the platform: 0x11000007C keeps its extra bit in a 64-bit unsigned
// long and is refused, but shrinks to tok_ccc in a 32-bit one and gives 68.
TEST(EdgarFields, TokenToFieldByParentIndexAndFurtherTokens) {
  struct Case {
    const char* what;
    unsigned long token, parent;
    int index;
    int field;  // -1: ERROR_EOD
  } cases[] = {
      {"ccc, no parent", tok_ccc, 0, -1, 68},
      {"ccc under moduleSegments", tok_ccc, par_moduleSegments, -1, 0},
      {"ccc under edgarFee", tok_ccc, par_edgarFee, -1, -1},
      {"filerCcc under edgarFee", tok_filerCcc, par_edgarFee, -1, 68},
      {"filerCcc, no parent", tok_filerCcc, 0, -1, -1},
      {"cik under documents", tok_cik, par_documents, -1, 55},
      {"cik under abseeCoregs", tok_cik, par_abseeCoregs, -1, 170},
      {"rule13P1Item index 0", tok_rule13P1Item, 0, 0, 141},
      {"rule13P1Item index 1", tok_rule13P1Item, 0, 1, 143},
      {"rule13P1Item index 2", tok_rule13P1Item, 0, 2, -1},
      {"rule13P1Item index -1", tok_rule13P1Item, 0, -1, -1},
      {"rule13P1ItemPeriod index 1", tok_rule13P1ItemPeriod, par_filer, 1, 144},
      {"rule13Q1 under any parent", tok_rule13Q1, par_coregs, 5, 145},
      {"rule13Q1Item under any parent", tok_rule13Q1Item, par_documents, -1, 146},
      {"period under any parent", tok_period, par_filer, -1, 147},
      {"accessionNumber under multiAccessionNumbers", tok_accessionNumber, par_multiAccessionNumbers, -1, 174},
      {"accessionNumber, no parent", tok_accessionNumber, 0, -1, 117},
      {"accessionNumber under documents", tok_accessionNumber, par_documents, -1, 117},
      {"documentType under moduleSegments", tok_documentType, par_moduleSegments, -1, 21},
      {"description under documents", tok_description, par_documents, -1, 23},
      {"description, no parent", tok_description, 0, -1, 158},
      {"seriesId under newSeriesClass", tok_seriesId, par_newSeriesClass, -1, 96},
      {"seriesId, no parent", tok_seriesId, 0, -1, -1},
      {"comboFormType under abseeCoregs", tok_comboFormType, par_abseeCoregs, -1, 171},
      {"comboFormType, no parent", tok_comboFormType, 0, -1, 36},
      {"absSubAssetClasses", 0x1000006E, 0, -1, 149},
      {"itemsType2", 0x100000D8, 0, -1, 156},
      {"liveTestFlag", 0x100000DB, 0, -1, 111},
      {"ftExhibitFlag", 0x100000BF, 0, -1, 184},
      {"the token no element carries", 0x100000C3, 0, -1, 183},
      {"token 0", 0, 0, -1, -1},
      {"a closing tag", 0x2000007C, 0, -1, -1},
      {"before the first element", 0x10000064, 0, -1, -1},
      {"a parent token, not a field", par_documents, 0, -1, -1},
      {"ccc with bits past 32 set", static_cast<unsigned long>(0x11000007Cull), 0, -1,
       sizeof(unsigned long) > 4 ? -1 : 68},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int field = 99;
    // One column serves both checks: a negative field expects ERROR_EOD as the code and -1 in the
    // output.
    EXPECT_EQ(qvxedgar::token_to_field(c.token, c.parent, c.index, &field), c.field < 0 ? ERROR_EOD : 0);
    EXPECT_EQ(field, c.field);
  }
}

TEST(EdgarFields, KeysAndDisplayNames) {
  EXPECT_STREQ(edgar_field_keys[0], "oModRefs_sCCC");
  EXPECT_STREQ(edgar_field_keys[46], "R1");
  EXPECT_STREQ(edgar_field_keys[47], "R2");
  EXPECT_STREQ(edgar_field_keys[184], "bFeeExhibitFlag");
  EXPECT_STREQ(edgar_field_names[46], "File Count");
  EXPECT_STREQ(edgar_field_names[184], "iXBRL Fee Exhibit Flag");
  // The forms data file matches keys without regard to case, so no two
  // keys may differ only in case; display names repeat only where meant.
  std::set<std::string> keys;
  std::map<std::string, std::set<int>> names;
  for (int field = 0; field < qvxedgar_fields::field_count; ++field) {
    std::string key = edgar_field_keys[field];
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char could hold.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_TRUE(keys.insert(key).second) << key;
    // Stops the test before a null name is used as a map key, since building a std::string from
    // null is undefined.
    ASSERT_NE(edgar_field_names[field], nullptr);
    names[edgar_field_names[field]].insert(field);
  }
  for (const auto& [name, fields] : names) {
    if (fields.size() > 1) {
      EXPECT_TRUE(name == "Items" || name == "Fiscal Year") << name;
    }
  }
  // The exact sets are pinned as well, so a third field named "Items" fails here although the loop
  // above would accept the name.
  EXPECT_EQ(names["Items"], (std::set<int>{52, 156}));
  EXPECT_EQ(names["Fiscal Year"], (std::set<int>{109, 179}));
}

// The submission DTD names the element of every field's token and parent.
TEST(EdgarFields, TheSubmissionDtdNamesEveryFieldsElement) {
  dtd& d = qvxedgar::ldtd();
  for (int field = 0; field < qvxedgar_fields::field_count; ++field) {
    unsigned long token = 0, parent = 0;
    int index = -1;
    if (qvxedgar::field_to_token(field, &token, &parent, &index) < 0) continue;
    for (unsigned long t : {token, parent}) {
      // A zero parent means the field has none, so there is no element to look up.
      if (!t) continue;
      token_entry_s entry{};
      ASSERT_GE(d.element_get_entry(static_cast<uint32_t>(t), &entry), 0) << field << " " << std::hex << t;
      std::string name = entry.name ? entry.name : "";
      uint32_t back = 0;
      EXPECT_GE(d.element_to_token(name.c_str(), &back, TOKEN_ANY_NAMESPACE), 0) << name;
      EXPECT_EQ(back, static_cast<uint32_t>(t)) << name;
    }
  }
  uint32_t token = 0;
  ASSERT_GE(d.element_to_token("filerId", &token, TOKEN_ANY_NAMESPACE), 0);
  // The loop would still pass if names and tokens were renumbered together. This fixed pair ties
  // one name to one number.
  EXPECT_EQ(token, 0x100000B5u);
}

}  // namespace
