// Every DTD starts from copies of the built-in tables, which share the
// table's name hash instead of copying it: a DTD whose names change makes a
// hash of its own, and the others (and DTDs made later) still find their
// names as the table has them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/vocabularies.h"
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

// ---- Every built-in kind as if its tables were made afresh ----

using row_key = std::tuple<std::string, uint32_t, uint32_t, uint32_t>;

std::vector<row_key> rows_of(const token_list_s& list) {
  std::vector<row_key> rows;
  for (const token_entry_s& e : list.entries) rows.emplace_back(e.name, e.token, e.name_space, e.flags);
  std::sort(rows.begin(), rows.end());
  return rows;
}

// The rows of a compiled-in table as a DTD of that case holds them.
std::vector<row_key> rows_of(const predef_token_list_s* table, bool lower) {
  std::vector<row_key> rows;
  for (const predef_token_list_s* row = table; row->name[0]; ++row) {
    std::string name = row->name;
    if (lower) std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    rows.emplace_back(name, row->token, 0u, row->flags);
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

// The same rows in a list of its own: no name hash, token index or digest
// taken from a built-in table, so every answer is worked out from the rows.
token_list_s remade_list(dtd& d, const token_list_s& from) {
  token_list_s made;
  made.list_flags = from.list_flags;
  for (const token_entry_s& entry : from.entries) EXPECT_GE(d.add_token_to_entry(&made, &entry), 0);
  made.sorted_count = from.sorted_count;
  made.search_depth = from.search_depth;
  return made;
}

struct builtin_kind_case {
  uint32_t kind;
  bool lower_names;  // the XHTML kinds turn the HTML names to lower case
};

class BuiltinKinds : public ::testing::TestWithParam<builtin_kind_case> {};

// A DTD of each kind, made from the tables shared by the process, holds
// the compiled-in rows in the kind's case, answers every look-up as lists
// made afresh from those rows would, and has the vocabulary identity of
// such lists.
TEST_P(BuiltinKinds, SharedTablesAnswerAsTablesMadeAfresh) {
  const builtin_kind_case c = GetParam();
  dtd shared, fresh;
  for (dtd* d : {&shared, &fresh}) {
    ASSERT_EQ(d->class_init(), 0);
    ASSERT_EQ(d->default_html(c.kind, nullptr), 0);
  }
  // The iXBRL kind appends its names to the HTML ones.
  if ((c.kind & 0xFF) != 7) {
    EXPECT_EQ(rows_of(shared.elements), rows_of(predef_elements, c.lower_names));
    EXPECT_EQ(rows_of(shared.attributes), rows_of(predef_attributes, c.lower_names));
  }
  EXPECT_EQ(rows_of(shared.properties), rows_of(predef_css_properties, false));
  EXPECT_EQ(rows_of(shared.entities), rows_of(predef_char_entities, false));

  const uint64_t identity = shared.vocabulary_identity();
  token_list_s* lists[] = {&fresh.elements, &fresh.attributes, &fresh.namespaces, &fresh.properties,
                           &fresh.entities};
  for (token_list_s* list : lists) *list = remade_list(fresh, *list);
  for (dtd_map_s* map : {&fresh.eam, &fresh.ecm}) {
    std::vector<predef_map_row_s> rows;
    for (const dtd_eal_s& row : map->rows()) rows.push_back({row.element, row.second, row.value});
    rows.push_back({0, 0, 0});
    if (map == &fresh.eam) {
      ASSERT_EQ(fresh.load_element_atrribute_list(rows.data(), static_cast<int>(rows.size()) - 1), 0);
    } else if (rows.size() > 1) {
      ASSERT_EQ(fresh.load_element_context_list(rows.data(), static_cast<int>(rows.size()) - 1), 0);
    }
  }
  EXPECT_NE(shared.eam.shared_rows, fresh.eam.shared_rows);
  EXPECT_EQ(fresh.eam.rows().size(), shared.eam.rows().size());
  EXPECT_EQ(fresh.vocabulary_identity(), identity);

  token_list_s* shared_lists[] = {&shared.elements, &shared.attributes, &shared.namespaces, &shared.properties,
                                  &shared.entities};
  for (size_t l = 0; l < 5; ++l) {
    token_list_s& kept = *shared_lists[l];
    token_list_s& made = *lists[l];
    for (const token_entry_s& entry : kept.entries) {
      std::string upper = entry.name;
      for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      for (const std::string& name : {std::string(entry.name), upper, std::string(entry.name) + "x"}) {
        int a = -2, b = -2;
        EXPECT_EQ(shared.string_to_entry_index(&kept, name.c_str(), &a),
                  fresh.string_to_entry_index(&made, name.c_str(), &b)) << name;
        EXPECT_EQ(a, b) << name;
        // The first entry of the name, as the element and attribute look-ups give it.
        uint32_t kept_token = 1, made_token = 2;
        if (l == 0) {
          EXPECT_EQ(shared.element_to_token(name.c_str(), &kept_token), fresh.element_to_token(name.c_str(), &made_token));
          EXPECT_EQ(kept_token, made_token) << name;
        } else if (l == 1) {
          EXPECT_EQ(shared.attribute_to_token(name.c_str(), &kept_token),
                    fresh.attribute_to_token(name.c_str(), &made_token));
          EXPECT_EQ(kept_token, made_token) << name;
        }
      }
      for (uint32_t token : {entry.token, entry.token ^ 0x4000u}) {
        int a = -2, b = -2;
        EXPECT_EQ(shared.token_to_entry_index(&kept, token, &a), fresh.token_to_entry_index(&made, token, &b));
        EXPECT_EQ(a, b) << std::hex << token;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, BuiltinKinds,
                         ::testing::Values(builtin_kind_case{16, false}, builtin_kind_case{3, false},
                                           builtin_kind_case{4, false}, builtin_kind_case{5, false},
                                           builtin_kind_case{32, false}, builtin_kind_case{48, false},
                                           builtin_kind_case{1, false}, builtin_kind_case{2, true},
                                           builtin_kind_case{7, true}, builtin_kind_case{6, true},
                                           builtin_kind_case{6 | 0x10000000u, true}, builtin_kind_case{80, true},
                                           builtin_kind_case{96, true}, builtin_kind_case{128, true},
                                           builtin_kind_case{144, true}));

// Whatever one DTD does to its copies of the built-in tables, its identity
// follows the change, and DTDs made before and after it keep the tables and
// the identity as built.
TEST(SharedBuiltinTables, ChangesInOneLeaveTheNextAsBuilt) {
  auto made = [](dtd& d) {
    ASSERT_EQ(d.class_init(), 0);
    ASSERT_EQ(d.default_html(6, nullptr), 0);
  };
  dtd before;
  made(before);
  const uint64_t identity = before.vocabulary_identity();
  const std::vector<row_key> elements = rows_of(before.elements), attributes = rows_of(before.attributes),
                             properties = rows_of(before.properties), entities = rows_of(before.entities);
  const uint32_t p = shared_element_token(before, "p");
  ASSERT_NE(p, 0u);

  const std::vector<std::pair<const char*, void (*)(dtd&)>> changes = {
      {"an element renamed",
       [](dtd& d) {
         int index = -1;
         ASSERT_EQ(d.string_to_entry_index(&d.elements, "p", &index), 0);
         ASSERT_EQ(d.rename_token_entry(&d.elements, index, "zpara"), 0);
       }},
      {"attribute names in upper case", [](dtd& d) { ASSERT_EQ(d.set_token_case(&d.attributes, 0), 0); }},
      {"a property added",
       [](dtd& d) {
         const token_entry_s row{"x-made-up", 0x70000F00u, 0, 0, 0};
         ASSERT_GE(d.add_token_to_entry(&d.properties, &row), 0);
       }},
      {"an entity taken off",
       [](dtd& d) {
         d.entities.entries.pop_back();
         d.note_change();
       }},
      {"names compared without case", [](dtd& d) { d.compare_names_without_case(); }},
      {"a map loaded",
       [](dtd& d) {
         const predef_map_row_s own[] = {{0x10000001u, 0, 1}};
         ASSERT_EQ(d.load_element_atrribute_list(own, 1), 0);
       }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    dtd changed;
    made(changed);
    ASSERT_EQ(changed.vocabulary_identity(), identity);
    change(changed);
    EXPECT_NE(changed.vocabulary_identity(), identity);
    dtd after;
    made(after);
    EXPECT_EQ(after.vocabulary_identity(), identity);
    EXPECT_EQ(before.vocabulary_identity(), identity);
    for (dtd* d : {&before, &after}) {
      EXPECT_EQ(rows_of(d->elements), elements);
      EXPECT_EQ(rows_of(d->attributes), attributes);
      EXPECT_EQ(rows_of(d->properties), properties);
      EXPECT_EQ(rows_of(d->entities), entities);
      EXPECT_EQ(shared_element_token(*d, "p"), p);
      EXPECT_EQ(shared_element_token(*d, "zpara"), 0u);
    }
  }
}

// Threads reading through one vocabulary ask for its identity at once; each
// gets the one the tables have, before and after a change between rounds.
TEST(SharedBuiltinTables, IdentityAskedByManyThreadsAtOnce) {
  dtd d;
  ASSERT_EQ(d.class_init(), 0);
  ASSERT_EQ(d.default_html(4, nullptr), 0);
  for (int round = 0; round < 2; ++round) {
    std::vector<uint64_t> seen(4, 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < seen.size(); ++t)
      threads.emplace_back([&d, &seen, t] {
        uint64_t last = d.vocabulary_identity();
        for (int i = 0; i < 20000 && last != 0; ++i)
          if (d.vocabulary_identity() != last) last = 0;
        seen[t] = last;
      });
    for (std::thread& thread : threads) thread.join();
    const uint64_t identity = d.vocabulary_identity();
    for (uint64_t value : seen) EXPECT_EQ(value, identity);
    const token_entry_s row{"x-made-up", 0x70000F00u, 0, 0, 0};
    ASSERT_GE(d.add_token_to_entry(&d.properties, &row), 0);
    EXPECT_NE(d.vocabulary_identity(), identity);
  }
}

// Runs of one name, wherever the search lands in them: the name look-ups
// give the run's first entry and its token, the hash as the search would.
TEST(SharedNameHash, RunsOfOneNameAnswerWithTheirFirstEntry) {
  for (int run = 1; run <= 9; ++run) {
    for (int before = 0; before <= 12; before += 3) {
      SCOPED_TRACE(testing::Message() << "run " << run << ", names before " << before);
      dtd d;
      ASSERT_EQ(d.class_init(), 0);
      std::vector<std::string> names;
      for (int i = 0; i < before; ++i) names.push_back("a" + std::to_string(10 + i));
      for (int i = 0; i < run; ++i) names.push_back("m");
      for (int i = 0; i < 7; ++i) names.push_back("z" + std::to_string(10 + i));
      std::vector<predef_token_list_s> rows;
      for (size_t i = 0; i < names.size(); ++i) {
        predef_token_list_s row{};
        std::snprintf(row.name, sizeof row.name, "%s", names[i].c_str());
        row.token = 0x30000100u + static_cast<uint32_t>(i);
        rows.push_back(row);
      }
      rows.push_back(predef_token_list_s{});
      ASSERT_EQ(d.load_fixed_token_list(&d.attributes, rows.data()), 0);
      // Names as long as the look-up's key buffer (256) and longer.
      const std::string at_limit(256, 'k'), past_limit(300, 'q');
      for (const std::string& name : {at_limit, past_limit}) {
        const token_entry_s row{name.c_str(), 0x30000200u + static_cast<uint32_t>(name.size()), 0, 0, 0};
        ASSERT_GE(d.add_token_to_entry(&d.attributes, &row), 0);
      }
      ASSERT_EQ(d.sort_token_list(&d.attributes), 0);
      ASSERT_NE(d.attributes.name_index, nullptr);
      token_list_s plain = remade_list(d, d.attributes);
      const std::string upper_at_limit(256, 'K'), upper_past_limit(300, 'Q'), past_limit_more(301, 'q');
      for (const char* name : {"m", "M", "a10", "z16", "n", upper_at_limit.c_str(), upper_past_limit.c_str(),
                               past_limit_more.c_str()}) {
        uint32_t token = 0;
        const int index = d.attribute_to_token(name, &token);
        // The same list without its hash, searched and backed up entry by entry.
        std::swap(plain, d.attributes);
        uint32_t searched_token = 0;
        const int searched = d.attribute_to_token(name, &searched_token);
        std::swap(plain, d.attributes);
        EXPECT_EQ(index, searched) << name;
        EXPECT_EQ(token, searched_token) << name;
        if (name[0] == 'K' || name == upper_past_limit) {
          EXPECT_GE(index, 0);
          EXPECT_EQ(token, 0x30000200u + std::strlen(name));
        }
        if (name[0] == 'm' || name[0] == 'M') {
          // After the "a" names and the long "k" one.
          ASSERT_EQ(index, before + 1);
          EXPECT_EQ(token, d.attributes.entries[before + 1].token);
        }
      }
    }
  }
}

// Vocabularies appended to sorted lists are merged into them: the lists
// come out as sorting them whole gives (rows alike in name, namespace and
// token among them, left to the sort), and the name hash made in name
// order answers each name as the search does.
TEST(SortedAppends, MergedListsAreThoseSortedWhole) {
  // Names in the lists' order: bytes unsigned, A-Z as a-z unless exact.
  const auto compare_names = [](const char* a, const char* b, bool exact) {
    for (;; ++a, ++b) {
      int x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
      if (!exact) {
        x = x >= 'A' && x <= 'Z' ? x + 32 : x;
        y = y >= 'A' && y <= 'Z' ? y + 32 : y;
      }
      if (x != y || !x) return x - y;
    }
  };
  const auto before = [compare_names](bool exact) {
    return [exact, compare_names](const token_entry_s& a, const token_entry_s& b) {
      const int order = compare_names(a.name, b.name, exact);
      if (order) return order < 0;
      if (a.name_space != b.name_space) return a.name_space < b.name_space;
      return a.token < b.token;
    };
  };
  static const predef_token_list_s own[] = {{"Title", 0x10000F01u, 0}, {"zz-last", 0x10000F02u, 0},
                                     {"aa-first", 0x10000F03u, 0}, {"title", 0x10000F04u, 0}, {}};
  const std::vector<std::pair<const char*, void (*)(dtd&)>> appends = {
      {"Inline XBRL", [](dtd&) {}},
      {"XLink and XML", [](dtd& d) {
         ASSERT_GE(xlink_dtd::append_known_schema(&d, nullptr), 0);
         ASSERT_GE(xml_dtd::append_known_schema(&d, nullptr), 0);
       }},
      {"names of their own, some alike in case only", [](dtd& d) {
         ASSERT_EQ(d.append_fixed_token_list(&d.elements, own, 0x60000F00u), 0);
       }},
      {"the same rows twice (rows alike)", [](dtd& d) {
         ASSERT_EQ(d.append_fixed_token_list(&d.elements, own, 0x60000F01u), 0);
         ASSERT_EQ(d.append_fixed_token_list(&d.elements, own, 0x60000F01u), 0);
       }},
  };
  for (const auto& [what, append] : appends) {
    SCOPED_TRACE(what);
    dtd d;
    ASSERT_EQ(d.default_html(7, nullptr), 0);
    append(d);
    for (token_list_s* list : {&d.elements, &d.attributes, &d.namespaces}) {
      const bool exact = list->list_flags & TOKEN_LIST_CASE_SENSITIVE;
      std::vector<token_entry_s> whole = list->entries;
      std::sort(whole.begin(), whole.end(), before(exact));
      ASSERT_EQ(whole.size(), list->entries.size());
      for (size_t i = 0; i < whole.size(); ++i) {
        const token_entry_s& a = whole[i];
        const token_entry_s& b = list->entries[i];
        // (rows alike stand in the order the sort gave them)
        ASSERT_TRUE(std::strcmp(a.name, b.name) == 0 && a.token == b.token && a.name_space == b.name_space)
            << i << ": " << a.name << " / " << b.name;
      }
      ASSERT_NE(list->name_index, nullptr);
      token_list_s plain = remade_list(d, *list);
      std::vector<std::string> names;
      for (const token_entry_s& entry : list->entries) names.push_back(entry.name);
      names.push_back("TITLE");
      names.push_back("no-such-name");
      for (const std::string& name : names) {
        int indexed = -1, searched = -1;
        const int rc = d.string_to_entry_index(list, name.c_str(), &indexed);
        EXPECT_EQ(d.string_to_entry_index(&plain, name.c_str(), &searched), rc) << name;
        EXPECT_EQ(indexed, searched) << name;
      }
    }
  }
}

// A vocabulary appended to a DTD's copy of a made table takes the table
// made once from the same rows: the DTD holds the rows, order, look-ups and
// identity of one whose lists were appended to in place.
TEST(SortedAppends, AppendsToCopiesAreThoseMadeInPlace) {
  static const predef_token_list_s own[] = {{"Title", 0x10000F01u, 0}, {"zz-last", 0x10000F02u, 0}, {}};
  const auto appended = [](dtd& d) {
    ASSERT_GE(xlink_dtd::append_known_schema(&d, nullptr), 0);
    ASSERT_GE(xml_dtd::append_known_schema(&d, nullptr), 0);
    ASSERT_EQ(d.append_fixed_token_list(&d.elements, own, 0x60000F00u), 0);
    ASSERT_EQ(d.append_fixed_token_list(&d.elements, own, 0x60000F00u), 0);  // rows alike
  };
  for (const uint32_t kind : {4u, 6u, 7u}) {
    SCOPED_TRACE(kind);
    // Twice through the made tables (the second copies what the first made).
    dtd first, copied, in_place;
    for (dtd* d : {&first, &copied, &in_place}) ASSERT_EQ(d->default_html(kind, nullptr), 0);
    for (token_list_s* list : {&in_place.elements, &in_place.attributes, &in_place.namespaces})
      *list = remade_list(in_place, *list);
    for (dtd* d : {&first, &copied, &in_place}) appended(*d);
    // Both copies of one table made for the last rows appended.
    ASSERT_NE(copied.elements.copied_from, nullptr);
    EXPECT_EQ(copied.elements.copied_from, first.elements.copied_from);
    EXPECT_EQ(copied.elements.copied_generation, copied.elements.generation);
    EXPECT_EQ(in_place.elements.copied_from, nullptr);
    EXPECT_EQ(copied.vocabulary_identity(), in_place.vocabulary_identity());
    EXPECT_EQ(first.vocabulary_identity(), in_place.vocabulary_identity());
    const token_list_s* lists[][2] = {{&copied.elements, &in_place.elements},
                                      {&copied.attributes, &in_place.attributes},
                                      {&copied.namespaces, &in_place.namespaces}};
    for (const auto& pair : lists) {
      const token_list_s& a = *pair[0];
      const token_list_s& b = *pair[1];
      ASSERT_EQ(a.entries.size(), b.entries.size());
      EXPECT_EQ(a.sorted_count, b.sorted_count);
      EXPECT_EQ(a.search_depth, b.search_depth);
      for (size_t i = 0; i < a.entries.size(); ++i) {
        const token_entry_s& x = a.entries[i];
        const token_entry_s& y = b.entries[i];
        ASSERT_TRUE(std::strcmp(x.name, y.name) == 0 && x.token == y.token && x.name_space == y.name_space &&
                    x.flags == y.flags)
            << i << ": " << x.name << " / " << y.name;
      }
    }
    for (const token_entry_s& entry : in_place.elements.entries) {
      uint32_t a = 1, b = 2;
      EXPECT_EQ(copied.element_to_token(entry.name, &a), in_place.element_to_token(entry.name, &b)) << entry.name;
      EXPECT_EQ(a, b) << entry.name;
    }
    // A copy changed since is appended to in place.
    const token_entry_s row{"x-own", 0x10000F09u, 0, 0, 0};
    for (dtd* d : {&copied, &in_place}) {
      ASSERT_GE(d->add_token_to_entry(&d->elements, &row), 0);
      ASSERT_EQ(d->sort_token_list(&d->elements), 0);
      ASSERT_EQ(d->append_fixed_token_list(&d->elements, own, 0x60000F07u), 0);
    }
    ASSERT_EQ(copied.elements.entries.size(), in_place.elements.entries.size());
    for (size_t i = 0; i < copied.elements.entries.size(); ++i)
      ASSERT_STREQ(copied.elements.entries[i].name, in_place.elements.entries[i].name) << i;
    EXPECT_EQ(copied.vocabulary_identity(), in_place.vocabulary_identity());
  }
}

}  // namespace
