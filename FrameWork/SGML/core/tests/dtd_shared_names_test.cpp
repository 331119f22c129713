// Every DTD starts from copies of the built-in tables, which share the
// table's name hash instead of copying it: a DTD whose names change makes a
// hash of its own, and the others (and DTDs made later) still find their
// names as the table has them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

uint32_t shared_element_token(dtd& d, const char* name) {
  uint32_t token = 0;
  return d.element_to_token(name, &token) >= 0 ? token : 0;
}

class SharedNameHash : public ::testing::TestWithParam<uint32_t> {};

// HTML 4.01 (4) and XHTML (6), whose names are turned to lower case.
TEST_P(SharedNameHash, ACopyWhoseNamesChangeMakesItsOwn) {
  dtd a, b;
  for (dtd* d : {&a, &b}) {
    ASSERT_EQ(d->class_init(), 0);
    ASSERT_EQ(d->default_html(GetParam(), nullptr), 0);
  }
  ASSERT_NE(a.elements.name_index, nullptr);
  EXPECT_EQ(a.elements.name_index.get(), b.elements.name_index.get());
  EXPECT_EQ(a.attributes.name_index.get(), b.attributes.name_index.get());
  const uint32_t p = shared_element_token(a, "p"), table = shared_element_token(a, "table"), img = shared_element_token(a, "img");
  ASSERT_NE(p, 0u);
  ASSERT_NE(table, 0u);
  EXPECT_EQ(shared_element_token(b, "p"), p);

  // In a: "p" renamed and the list sorted again, which makes a new hash.
  int index = -1;
  ASSERT_EQ(a.string_to_entry_index(&a.elements, "p", &index), 0);
  ASSERT_EQ(a.rename_token_entry(&a.elements, index, "zpara"), 0);
  ASSERT_EQ(a.sort_token_list(&a.elements), 0);
  EXPECT_NE(a.elements.name_index.get(), b.elements.name_index.get());
  EXPECT_EQ(shared_element_token(a, "zpara"), p);
  EXPECT_EQ(shared_element_token(a, "p"), 0u);
  EXPECT_EQ(shared_element_token(a, "table"), table);

  // b and a DTD made now read the table's names.
  dtd c;
  ASSERT_EQ(c.class_init(), 0);
  ASSERT_EQ(c.default_html(GetParam(), nullptr), 0);
  for (dtd* d : {&b, &c}) {
    EXPECT_EQ(shared_element_token(*d, "p"), p);
    EXPECT_EQ(shared_element_token(*d, "zpara"), 0u);
    EXPECT_EQ(shared_element_token(*d, "table"), table);
    EXPECT_EQ(shared_element_token(*d, "img"), img);
  }
  EXPECT_EQ(b.elements.name_index.get(), c.elements.name_index.get());

  // A copy of a changed list shares nothing stale: it finds the new name.
  dtd d;
  d.elements = a.elements;
  for (size_t i = 0; i < d.elements.entries.size(); ++i)
    d.elements.entries[i].name = d.elements.pool.data() + (a.elements.entries[i].name - a.elements.pool.data());
  EXPECT_EQ(shared_element_token(d, "zpara"), p);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SharedNameHash, ::testing::Values(4u, 6u));

// The copies start with the table's token index, made once, which answers
// as an index made for the copy itself.
TEST(SharedTokenIndex, ACopyStartsWithTheTableIndex) {
  dtd d;
  ASSERT_EQ(d.class_init(), 0);
  ASSERT_EQ(d.default_html(4, nullptr), 0);
  for (token_list_s* list : {&d.elements, &d.attributes}) {
    EXPECT_FALSE(list->index_stale);
    EXPECT_EQ(list->index.size(), list->entries.size());
    token_list_s remade = *list;
    remade.index.clear();
    remade.direct.clear();
    remade.index_stale = true;
    for (const token_entry_s& entry : list->entries) {
      for (uint32_t token : {entry.token, entry.token + 0x7777u}) {
        int kept = -2, made = -2;
        const int kept_rc = d.token_to_entry_index(list, token, &kept);
        const int made_rc = d.token_to_entry_index(&remade, token, &made);
        EXPECT_EQ(kept_rc, made_rc) << std::hex << token;
        EXPECT_EQ(kept, made) << std::hex << token;
      }
    }
  }
}

// The element maps of DTDs loaded from one built-in set are one set of
// rows. Loading a map into one DTD, or clearing its tables, gives it rows of
// its own; the other still answers as before.
TEST(SharedElementMaps, ALoadIntoOneLeavesTheOthersRows) {
  dtd a, b;
  for (dtd* d : {&a, &b}) {
    ASSERT_EQ(d->class_init(), 0);
    ASSERT_EQ(d->default_html(4, nullptr), 0);
  }
  ASSERT_FALSE(a.eam.rows().empty());
  EXPECT_EQ(&a.eam.rows(), &b.eam.rows());
  EXPECT_EQ(&a.ecm.rows(), &b.ecm.rows());
  const std::vector<dtd_eal_s> attributes = b.eam.rows(), contexts = b.ecm.rows();
  // Every row found with its value, through the attribute or context map.
  auto answers_as = [](dtd& d, const std::vector<dtd_eal_s>& rows, const dtd_map_s& map) {
    for (const dtd_eal_s& row : rows) {
      dtd_context_s ctx{};
      uint32_t value = 0;
      const int rc = &map == &d.eam ? d.eal_find_entry(&ctx, row.element, row.second, &value)
                                    : d.ecl_find_entry(&ctx, row.element, row.second, &value);
      if (rc != 0 || value != row.value) return false;
    }
    return true;
  };

  const predef_map_row_s own[] = {{0x10000001u, 0, 1}, {0x10000001u, 0x30000001u, 2}, {0x10000002u, 0, 3}};
  ASSERT_EQ(a.load_element_atrribute_list(own, 3), 0);
  ASSERT_EQ(a.load_element_context_list(own, 3), 0);
  EXPECT_EQ(a.eam.rows().size(), 3u);
  EXPECT_EQ(a.ecm.rows().size(), 3u);
  EXPECT_EQ(b.eam.rows().size(), attributes.size());
  EXPECT_EQ(b.ecm.rows().size(), contexts.size());
  EXPECT_TRUE(answers_as(b, attributes, b.eam));
  EXPECT_TRUE(answers_as(b, contexts, b.ecm));
  uint32_t value = 0;
  dtd_context_s ctx{};
  EXPECT_EQ(a.eal_find_entry(&ctx, 0x10000001u, 0x30000001u, &value), 0);
  EXPECT_EQ(value, 2u);

  // Tables cleared in b leave a DTD made now with the built-in rows.
  ASSERT_EQ(b.release_tables(), 0);
  EXPECT_TRUE(b.eam.rows().empty());
  dtd c;
  ASSERT_EQ(c.class_init(), 0);
  ASSERT_EQ(c.default_html(4, nullptr), 0);
  EXPECT_TRUE(answers_as(c, attributes, c.eam));
  EXPECT_TRUE(answers_as(c, contexts, c.ecm));
  EXPECT_EQ(c.eam.rows().size(), attributes.size());
}

}  // namespace
