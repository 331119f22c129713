// Every DTD starts from copies of the built-in tables, which share the
// table's name hash instead of copying it: a DTD whose names change makes a
// hash of its own, and the others (and DTDs made later) still find their
// names as the table has them.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
