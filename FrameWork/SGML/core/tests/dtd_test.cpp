// The dtd's token lists and maps: look-ups both ways over the compiled-in
// tables, the namespace-aware forms, the unsorted tail, names given out in
// each case, entities, and the map walk.
#include "FrameWork/SGML/core/dtd.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "FrameWork/Support/core/result_codes.h"

namespace {

// A DTD with the four compiled-in lists loaded (the entity list byte-exact).
class LoadedDtd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(d.load_fixed_token_list(&d.elements, predef_elements), 0);
    ASSERT_EQ(d.load_fixed_token_list(&d.attributes, predef_attributes), 0);
    ASSERT_EQ(d.load_fixed_token_list(&d.properties, predef_css_properties), 0);
    d.entities.list_flags = TOKEN_LIST_CASE_SENSITIVE;
    ASSERT_EQ(d.load_fixed_token_list(&d.entities, predef_char_entities), 0);
  }
  dtd d;
};

TEST(Dtd, SearchDepthIsTwoPlusTheHalvings) {
  for (auto [count, depth] : {std::pair{0, 2}, {1, 3}, {2, 4}, {300, 11}, {1513, 13}})
    EXPECT_EQ(dtd_search_depth(count), depth) << count;
}

TEST(Dtd, EmptyListFindsNothing) {
  dtd d;
  uint32_t token = 1;
  int index = 7;
  EXPECT_EQ(d.element_to_token("A", &token), ERROR_EOD);
  EXPECT_EQ(d.token_to_entry_index(&d.elements, 0x10000001, &index), ERROR_EOD);
  EXPECT_EQ(index, -1);
  char name[DTD_NAME_BUFFER] = "x";
  int length = 9;
  EXPECT_EQ(d.token_to_element(0x10000001, name, &length), ERROR_EOD);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(length, 0);
  EXPECT_EQ(d.sort_token_list(&d.elements), 0);
  EXPECT_EQ(d.elements.search_depth, 2);
}

// An empty name is a name like another: a list whose sorted part starts
// with one (so its key is the first and holds no bytes) is indexed and
// searched without touching a key (a fault the compiled-DTD fuzz target found).
TEST(Dtd, EmptyNamesAreIndexedWithoutKeyBytes) {
  dtd d;
  for (const auto& [name, token] : {std::pair<const char*, uint32_t>{"", 0x10000001u}, {"b", 0x10000002u},
                                    {"", 0x10000003u}, {"A", 0x10000004u}}) {
    token_entry_s entry{};
    entry.name = name;
    entry.token = token;
    ASSERT_GE(d.add_token_to_entry(&d.elements, &entry), 0);
  }
  ASSERT_EQ(d.sort_token_list(&d.elements), 0);
  uint32_t token = 0;
  EXPECT_GE(d.element_to_token("", &token), 0);
  EXPECT_EQ(token, 0x10000001u);
  EXPECT_GE(d.element_to_token("B", &token), 0);  // found, its case apart
  EXPECT_EQ(token, 0x10000002u);
  EXPECT_EQ(d.element_to_token("c", &token), ERROR_EOD);
}

// Every row of every table is found by its name and by its token, which
// exercises the fixed-depth search at every position of the list.
TEST_F(LoadedDtd, EveryCompiledInRowRoundTrips) {
  struct list_case { token_list_s* list; const predef_token_list_s* rows; };
  for (auto [list, rows] : {list_case{&d.elements, predef_elements}, {&d.attributes, predef_attributes},
                            {&d.properties, predef_css_properties}, {&d.entities, predef_char_entities}}) {
    for (const predef_token_list_s* row = rows; row->name[0]; ++row) {
      int by_name = -1, by_token = -1;
      ASSERT_EQ(d.string_to_entry_index(list, row->name, &by_name), 0) << row->name;
      EXPECT_EQ(list->entries[by_name].token, row->token) << row->name;
      ASSERT_EQ(d.token_to_entry_index(list, row->token, &by_token), 0) << row->name;
      EXPECT_STREQ(list->entries[by_token].name, row->name);
    }
    EXPECT_EQ(d.token_index_check(list), 0);
  }
}

TEST_F(LoadedDtd, NamesCompareByTheListsCaseRule) {
  uint32_t token = 0;
  EXPECT_GE(d.element_to_token("blockquote", &token), 0);
  EXPECT_EQ(token, 0x10000010u);
  EXPECT_EQ(d.property_to_token("border-top-width", &token), 0);
  EXPECT_EQ(token, 0x7000003Cu);
  uint32_t value = 0;
  EXPECT_GE(d.char_entity_to_value("&Scaron;", &value), 0);
  EXPECT_EQ(value, 0x160u);
  EXPECT_GE(d.char_entity_to_value("&scaron;", &value), 0);
  EXPECT_EQ(value, 0x161u);
  EXPECT_EQ(d.char_entity_to_value("&SCARON;", &value), ERROR_EOD);
  EXPECT_EQ(d.element_to_token("NOSUCH", &token), ERROR_EOD);
}

// Names near the edges of the hashed look-up: case, prefixes and
// extensions of known names, the characters next to A-Z (never folded),
// and names around the longest the look-up folds on the stack.
TEST_F(LoadedDtd, NameLookUpEdges) {
  const std::string n255(255, 'q'), n256(256, 'r'), n257(257, 's');
  const std::string added[] = {"x@", "x[", n255, n256, n257};
  for (size_t i = 0; i < std::size(added); ++i) {
    token_entry_s entry{added[i].c_str(), 0x3000F000u + static_cast<uint32_t>(i), 0, 0, 0};
    ASSERT_GE(d.add_token_to_entry(&d.attributes, &entry), 0);
  }
  ASSERT_EQ(d.sort_token_list(&d.attributes), 0);
  std::string upper257 = n257;
  for (char& c : upper257) c = 'S';
  struct lookup_case { std::string name; uint32_t token; };  // 0: not found
  const lookup_case cases[] = {
      {"HREF", 0x300000ACu}, {"href", 0x300000ACu}, {"hReF", 0x300000ACu},
      {"HRE", 0}, {"HREFS", 0}, {"", 0},
      {"x@", 0x3000F000u}, {"X@", 0x3000F000u}, {"x`", 0},
      {"x[", 0x3000F001u}, {"x{", 0},
      {n255, 0x3000F002u}, {std::string(255, 'Q'), 0x3000F002u}, {std::string(254, 'q'), 0},
      {n256, 0x3000F003u}, {std::string(256, 'R'), 0x3000F003u},
      {n257, 0x3000F004u}, {upper257, 0x3000F004u}, {std::string(258, 's'), 0},
  };
  for (const lookup_case& c : cases) {
    uint32_t token = 0;
    const int rc = d.attribute_to_token(c.name.c_str(), &token);
    if (c.token) {
      EXPECT_GE(rc, 0) << c.name;
      EXPECT_EQ(token, c.token) << c.name;
    } else {
      EXPECT_EQ(rc, ERROR_EOD) << c.name;
    }
  }
}

TEST_F(LoadedDtd, DuplicateRowsAnswerTheFirstAndAmbiguousUnderAnyNamespace) {
  uint32_t token = 0;
  int index = d.attribute_to_token("ALLOW", &token);
  ASSERT_GE(index, 0);
  EXPECT_EQ(token, 0x3000006Cu);
  EXPECT_STRNE(d.attributes.entries[index - 1].name, "ALLOW") << "not the first of its name";
  EXPECT_EQ(d.attribute_to_token("allow", &token, TOKEN_ANY_NAMESPACE), ERROR_OVERFLOW);
  EXPECT_EQ(token, 0x3000006Cu);
  EXPECT_GE(d.attribute_to_token("HREF", &token, TOKEN_ANY_NAMESPACE), 0);
  EXPECT_EQ(token, 0x300000ACu);
}

TEST_F(LoadedDtd, NameInTwoNamespaces) {
  const predef_token_list_s extra[] = {{"A", 0x10000401, 1}, {"ROW", 0x10000402, 1}, {"", 0, 0}};
  ASSERT_EQ(d.append_fixed_token_list(&d.elements, extra, 0x600000A3), 0);
  uint32_t token = 0;
  int index = d.element_to_token("A", &token, 0x600000A3);
  ASSERT_GE(index, 0);
  EXPECT_EQ(token, 0x10000401u);
  EXPECT_EQ(d.element_to_token("A", &token, TOKEN_ANY_NAMESPACE), ERROR_OVERFLOW);
  EXPECT_EQ(token, 0x10000001u);
  EXPECT_EQ(d.element_to_token("ROW", &token, 0x600000A2), ERROR_EOD);
  EXPECT_EQ(token, TOKEN_ANY_NAMESPACE);
  EXPECT_GE(d.element_to_token("ROW", &token, TOKEN_ANY_NAMESPACE), 0);
  EXPECT_EQ(token, 0x10000402u);
}

TEST_F(LoadedDtd, EntryAddedAfterSortIsFoundBothWays) {
  uint32_t token = 0;
  ASSERT_EQ(d.element_to_token("ROW", &token), ERROR_EOD);  // builds the token index
  token_entry_s entry{};
  entry.name = "ROW";
  entry.token = 0x10000501;
  ASSERT_GE(d.add_token_to_entry(&d.elements, &entry), 0);
  EXPECT_GE(d.element_to_token("ROW", &token), 0);
  EXPECT_EQ(token, 0x10000501u);
  char name[DTD_NAME_BUFFER];
  EXPECT_EQ(d.token_to_element(0x10000501, name), 0);
  EXPECT_STREQ(name, "ROW");
}

// The name hash beside the sorted list must follow every change of the
// names, their case rule or the search depth, answering as the search does.
TEST_F(LoadedDtd, LookUpsFollowChangedNames) {
  uint32_t tt = 0, token = 0;
  const int index = d.element_to_token("TT", &tt);
  ASSERT_GE(index, 0);
  // TU sorts where TT stood, so the search finds it in place.
  ASSERT_EQ(d.rename_token_entry(&d.elements, index, "TU"), 0);
  EXPECT_EQ(d.element_to_token("TT", &token), ERROR_EOD);
  EXPECT_EQ(d.element_to_token("tu", &token), index);
  EXPECT_EQ(token, tt);

  ASSERT_EQ(d.set_token_case(&d.elements, 1), 0);
  EXPECT_EQ(d.element_to_token("TU", &token), index);
  d.elements.list_flags |= TOKEN_LIST_CASE_SENSITIVE;
  EXPECT_EQ(d.element_to_token("TU", &token), ERROR_EOD);
  EXPECT_EQ(d.element_to_token("tu", &token), index);
  EXPECT_GE(d.element_to_token("textarea", &token), 0);
}

// A compiled DTD file gives the search depth; a depth far past the list's
// must not make every look-up of an unknown name run for seconds.
TEST_F(LoadedDtd, HugeSearchDepthStillEnds) {
  d.elements.search_depth = 0x7FFFFFFF;
  uint32_t token = 0;
  for (const char* name : {"NOSUCH", "AAAA", "ZZZZ", "H7"}) EXPECT_EQ(d.element_to_token(name, &token), ERROR_EOD) << name;
  for (const predef_token_list_s* row = predef_elements; row->name[0]; ++row) {
    ASSERT_GE(d.element_to_token(row->name, &token), 0) << row->name;
    EXPECT_EQ(token, row->token);
  }
}

// Of two entries with one token, the first in stored order answers, also
// when the later-named one sorts before it.
TEST_F(LoadedDtd, AttributeEntryByTokenIsTheFirstStored) {
  token_entry_s href{};
  ASSERT_EQ(d.attribute_get_entry(0x300000ACu, &href), d.attribute_to_token("HREF", nullptr));
  token_entry_s extra{"AAA-HREF", 0x300000ACu, 0, 0, 0x77};
  ASSERT_GE(d.add_token_to_entry(&d.attributes, &extra), 0);
  token_entry_s entry{};
  EXPECT_EQ(d.attribute_get_entry(0x300000ACu, &entry), d.attribute_to_token("HREF", nullptr));
  EXPECT_EQ(entry.flags, href.flags);
  ASSERT_EQ(d.sort_token_list(&d.attributes), 0);
  EXPECT_EQ(d.attribute_get_entry(0x300000ACu, &entry), d.attribute_to_token("AAA-HREF", nullptr));
  EXPECT_EQ(entry.flags, 0x77u);
  EXPECT_EQ(d.attribute_get_entry(0x3000FFFFu, &entry), ERROR_EOD);
}

// Token look-ups answer as a scan of the entries in stored order would: the
// first entry of a token, ERROR_EOD for tokens between, before and past the
// rows, also for a vocabulary appended with gaps and a duplicate token.
TEST_F(LoadedDtd, TokenLookUpsAnswerAsAScanInStoredOrder) {
  for (uint32_t low : {0u, 1u, 3u, 7u, 40u, 41u, 300u}) {
    const std::string name = "V-ELEMENT-" + std::to_string(low);
    token_entry_s entry{name.c_str(), 0x10020000u + low, 0x60000001u, 0, 0};
    ASSERT_GE(d.add_token_to_entry(&d.elements, &entry), 0);
  }
  for (int i = 0; i < 40; ++i) {
    const std::string name = "W-ELEMENT-" + std::to_string(i);
    token_entry_s entry{name.c_str(), 0x10030000u + 2u * i, 0, 0, 0};
    ASSERT_GE(d.add_token_to_entry(&d.elements, &entry), 0);
  }
  token_entry_s duplicate{"AAA-DUPLICATE", 0x10000001u, 0, 0, 0};
  ASSERT_GE(d.add_token_to_entry(&d.elements, &duplicate), 0);
  ASSERT_EQ(d.sort_token_list(&d.elements), 0);
  auto scan = [](const token_list_s& list, uint32_t token) {
    for (size_t i = 0; i < list.entries.size(); ++i)
      if (list.entries[i].token == token) return static_cast<int>(i);
    return -1;
  };
  struct range_case { token_list_s* list; uint32_t first, last; };
  for (auto [list, first, last] : {range_case{&d.elements, 0x10000000u, 0x10000200u},
                                   {&d.elements, 0x20000000u, 0x20000200u},
                                   {&d.elements, 0x10020000u, 0x10020140u},
                                   {&d.elements, 0x10030000u, 0x10030060u},
                                   {&d.attributes, 0x30000000u, 0x30000400u},
                                   {&d.properties, 0x70000000u, 0x70000400u}}) {
    for (uint32_t token = first; token <= last; ++token) {
      int index = 99;
      const int expected = scan(*list, token);
      ASSERT_EQ(d.token_to_entry_index(list, token, &index), expected < 0 ? ERROR_EOD : 0) << std::hex << token;
      ASSERT_EQ(index, expected) << std::hex << token;
    }
  }
}

// Thousands of appended names make the pool move many times; every earlier
// name must survive the moves.
TEST_F(LoadedDtd, NamesSurviveThePoolGrowing) {
  for (int i = 0; i < 5000; ++i) {
    std::string name = "EXTRA-ELEMENT-NAME-" + std::to_string(i);
    token_entry_s entry{};
    entry.name = name.c_str();
    entry.token = 0x10010000u + i;
    ASSERT_GE(d.add_token_to_entry(&d.elements, &entry), 0);
  }
  ASSERT_EQ(d.sort_token_list(&d.elements), 0);
  uint32_t token = 0;
  EXPECT_GE(d.element_to_token("EXTRA-ELEMENT-NAME-4321", &token), 0);
  EXPECT_EQ(token, 0x10010000u + 4321);
  EXPECT_GE(d.element_to_token("TEXTAREA", &token), 0);
  char name[DTD_NAME_BUFFER];
  EXPECT_EQ(d.token_to_element(0x10010000u, name), 0);
  EXPECT_STREQ(name, "EXTRA-ELEMENT-NAME-0");
}

TEST_F(LoadedDtd, NamesGivenOutInTheDtdsCase) {
  struct name_case { uint32_t flags; uint32_t token; const char* expected; };
  const name_case cases[] = {
      {0, 0x10000001, "A"},           {1, 0x10000001, "a"},
      {2, 0x10000001, "A"},           {3, 0x10000001, "A"},
      {2, 0x10000010, "Blockquote"},  {1, 0x20000010, "/blockquote"},
      {0x00, 0x7000003C, "border-top-width"}, {0x10, 0x7000003C, "BORDER-TOP-WIDTH"},
      {0x20, 0x7000003C, "Border-Top-Width"}, {0x30, 0x700001C4, "-WebKit-Box-Sizing"},
      {0x20, 0x700001F5, "Mso-Ansi-Language"},
  };
  for (const name_case& c : cases) {
    d.dtd_flags = c.flags;
    char name[DTD_NAME_BUFFER];
    int length = 0;
    int rc = (c.token >> 28) == 7 ? d.token_to_property(c.token, name, &length) : d.token_to_element(c.token, name, &length);
    EXPECT_EQ(rc, 0);
    EXPECT_STREQ(name, c.expected);
    EXPECT_EQ(length, static_cast<int>(std::string(c.expected).size()));
  }
  char name[DTD_NAME_BUFFER] = "x";
  int length = 5;
  EXPECT_EQ(d.token_to_property(0x70000FFF, name, &length), 0);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(length, 0);
}

TEST_F(LoadedDtd, EntitiesForCharacters) {
  uint32_t value = 0;
  EXPECT_GE(d.char_entity_to_value("&euro;", &value), 0);
  EXPECT_EQ(value, 0x20ACu);
  struct entity_case { uint32_t flags; uint32_t value; const char* text; int rc; };
  const entity_case cases[] = {
      {0, 0x80, "&euro;", 0},       {0, 0x20AC, "&euro;", 0},   {0, 0xA9, "&copy;", 0},
      {0, '&', "&amp;", 0},         {0, 0x2603, "&#9731;", ERROR_EOD},
      {0x4000, 0x80, "&#8364;", 0}, {0x4000, 0xA9, "&#169;", 0}, {0x4000, '&', "&amp;", 0},
      {0x4000, '"', "&#34;", 0},    {0x4000, '>', "&gt;", 0},
  };
  for (const entity_case& c : cases) {
    d.dtd_flags = c.flags;
    char text[DTD_NAME_BUFFER];
    EXPECT_EQ(d.value_to_char_entity(c.value, text), c.rc) << c.value;
    EXPECT_STREQ(text, c.text);
  }
}

TEST(Dtd, ForcedCaseRefusedOnXmlKinds) {
  dtd d;
  d.dtd_type = 80;
  d.dtd_flags = 0x1;
  EXPECT_EQ(d.force_dtd_case(0x20), ERROR_CONTEXT);
  EXPECT_EQ(d.dtd_flags, 0x1u);
  d.dtd_type = 4;
  EXPECT_EQ(d.force_dtd_case(0x22 | 0x1000), 0);
  EXPECT_EQ(d.dtd_flags, 0x22u);
}

int validator(sgml_element*, uint32_t, const char*, uint32_t*, uint32_t, char*) { return 0; }
int keyword(sgml_element*, uint32_t, uint32_t, char*) { return 0; }

TEST(Dtd, CallbackSlotsHoldEightEach) {
  dtd d;
  for (int i = 0; i < DTD_VALIDATOR_SLOTS; ++i) {
    EXPECT_EQ(d.add_attribute_validator(validator), 0);
    EXPECT_EQ(d.add_keyword_to_string(keyword), 0);
  }
  EXPECT_EQ(d.add_attribute_validator(validator), ERROR_OVERFLOW);
  EXPECT_EQ(d.add_keyword_to_string(keyword), ERROR_OVERFLOW);
  d.release_tables();
  EXPECT_EQ(d.add_attribute_validator(validator), 0);
}

TEST(DtdMaps, WalkOneElementsRows) {
  dtd d;
  dtd_context_s ctx{};
  uint32_t value = 9, second = 0;
  EXPECT_EQ(d.eal_find_first_entry(&ctx, 0x10000001, &value), ERROR_EOD) << "never loaded";
  ASSERT_EQ(d.load_element_atrribute_list(predef_eal_html401_strict, predef_eal_html401_strict_count), 0);
  ASSERT_EQ(d.eal_find_first_entry(&ctx, 0x10000001, &value), 0);
  uint32_t previous = 0;
  ASSERT_EQ(d.eal_get_next_entry(&ctx, &second, &value), 0);
  EXPECT_EQ(second, 0u) << "the head row comes first";
  int rows = 0;
  while (d.eal_get_next_entry(&ctx, &second, &value) == 0) {
    EXPECT_GT(second, previous);
    previous = second;
    ++rows;
  }
  EXPECT_GT(rows, 0);
  EXPECT_EQ(d.eal_get_next_entry(&ctx, &second, &value), ERROR_EOD);
  // NAME and HREF form A's "one of" group.
  EXPECT_EQ(d.eal_find_entry(&ctx, 0x10000001, 0x300000D0, &value), 0);
  EXPECT_EQ(value, 2u);
  EXPECT_EQ(d.eal_find_entry(&ctx, 0x10000001, 0x300000AC, &value), 0);
  EXPECT_EQ(value, 2u);
  EXPECT_EQ(d.eal_find_entry(&ctx, 0x10000001, 0x30000065, &value), ERROR_EOD);
  EXPECT_EQ(value, 0u);
  EXPECT_EQ(d.eal_find_first_entry(&ctx, 0x10000007, &value), ERROR_EOD);  // ARTICLE is not HTML 4.01
  EXPECT_EQ(ctx.element, 0u);
  EXPECT_EQ(ctx.head, -1);
  EXPECT_EQ(d.eal_get_next_entry(&ctx, &second, &value), ERROR_EOD);
}

TEST(DtdMaps, ContextRowsAndHeadBits) {
  dtd d;
  ASSERT_EQ(d.load_element_context_list(predef_ecl_html32, -1), 0);
  dtd_context_s ctx{};
  uint32_t value = 0;
  ASSERT_EQ(d.ecl_find_first_entry(&ctx, 0x10000012, &value), 0);  // BR
  EXPECT_EQ(value, 0x30u);
  for (uint32_t parent : {0x10000022u, 0x10000049u, 0x10000051u, 0x1000007Bu})  // DIR MENU OL UL
    EXPECT_EQ(d.ecl_find_entry(&ctx, 0x10000044, parent, &value), 0) << std::hex << parent;
  EXPECT_EQ(ctx.element, 0x10000044u) << "find moved to LI";
  EXPECT_EQ(d.ecl_find_entry(&ctx, 0x10000044, 0x10000011, &value), ERROR_EOD);
}

}  // namespace
