// The generated map sets under the dtd's map operations: the fixed-depth
// search must reach every element of every set (first and last included),
// the walk must give exactly an element's rows, and the rows must carry the
// meanings the DTDs give them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/dtd_predef_tables.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Puts each generated map set through the dtd's load, first, find and next operations and compares
// the answers with the set's own rows. A map_set names one set, and MapOf sends each call to the
// element-context or the element-attribute version, so the same three tests cover both maps. Each
// of those tests loads the set into a new dtd and keeps its search position in a dtd_context_s.
// The last test leaves the dtd out and reads chosen rows straight from the arrays.
struct map_set {
  const char* label;
  const predef_map_row_s* rows;
  // Held by address, so the count is read when a test runs and not while kSets is being
  // initialized.
  const int* count;
  bool context;  // element-context set, else element-attribute set
};

// The labels also become the test name suffixes, so they must be unique and use only letters,
// digits and underscores.
const map_set kSets[] = {
    {"eal_html32_edgar", predef_eal_html32_edgar, &predef_eal_html32_edgar_count, false},
    {"eal_xhtml_edgar", predef_eal_xhtml_edgar, &predef_eal_xhtml_edgar_count, false},
    {"eal_ixbrl", predef_eal_ixbrl, &predef_eal_ixbrl_count, false},
    {"eal_html32", predef_eal_html32, &predef_eal_html32_count, false},
    {"eal_html401_strict", predef_eal_html401_strict, &predef_eal_html401_strict_count, false},
    {"eal_html401_loose", predef_eal_html401_loose, &predef_eal_html401_loose_count, false},
    {"eal_html5", predef_eal_html5, &predef_eal_html5_count, false},
    {"ecl_html32", predef_ecl_html32, &predef_ecl_html32_count, true},
    {"ecl_xhtml", predef_ecl_xhtml, &predef_ecl_xhtml_count, true},
};

// The map operations of either map, chosen by the set's kind.
class MapOf {
 public:
  explicit MapOf(const map_set& s) : context_(s.context) {}
  // A count of -1 makes the load count the rows itself, up to the zero row at the end.
  int load(dtd& d, const predef_map_row_s* rows, int count) const {
    return context_ ? d.load_element_context_list(rows, count) : d.load_element_atrribute_list(rows, count);
  }
  // Finds the element's head row and leaves the context there, ready for next. When the element is
  // absent it returns ERROR_EOD, sets the value to 0 and ctx->head to -1.
  int first(dtd& d, dtd_context_s* ctx, uint32_t element, uint32_t* value) const {
    return context_ ? d.ecl_find_first_entry(ctx, element, value) : d.eal_find_first_entry(ctx, element, value);
  }
  int find(dtd& d, dtd_context_s* ctx, uint32_t element, uint32_t second, uint32_t* value) const {
    return context_ ? d.ecl_find_entry(ctx, element, second, value) : d.eal_find_entry(ctx, element, second, value);
  }
  // The first call after first() gives the head row again, not the row after it. Later calls go on
  // through the same element's rows and end with ERROR_EOD.
  int next(dtd& d, dtd_context_s* ctx, uint32_t* second, uint32_t* value) const {
    return context_ ? d.ecl_get_next_entry(ctx, second, value) : d.eal_get_next_entry(ctx, second, value);
  }

 private:
  bool context_;
};

class GeneratedMaps : public ::testing::TestWithParam<map_set> {};

TEST_P(GeneratedMaps, CountingLoadStopsAtTheEndRow) {
  const map_set& s = GetParam();
  // The count leaves out the end row, so this index is the zero row itself. The load with -1 below
  // depends on it to stop.
  EXPECT_EQ(s.rows[*s.count].element, 0u) << "the set must end with a zero row";
  dtd d;
  MapOf map(s);
  ASSERT_EQ(map.load(d, s.rows, -1), 0);
  dtd_context_s ctx{};
  uint32_t value = 0;
  // The last element is found only if the counted load took every row.
  EXPECT_EQ(map.first(d, &ctx, s.rows[*s.count - 1].element, &value), 0);
}

TEST_P(GeneratedMaps, EveryElementIsFoundAndWalkedRowByRow) {
  const map_set& s = GetParam();
  dtd d;
  MapOf map(s);
  ASSERT_EQ(map.load(d, s.rows, *s.count), 0);
  int elements = 0;
  // Each pass takes one run of rows with the same element, from head up to but not including end.
  // With elements 1, 1, 2 the runs are 0 to 2 and then 2 to 3. This relies on the rows being
  // sorted by element.
  for (int head = 0; head < *s.count;) {
    const uint32_t element = s.rows[head].element;
    int end = head + 1;
    while (end < *s.count && s.rows[end].element == element) ++end;
    dtd_context_s ctx{};
    // Preset to a non-zero number, so that a call which writes nothing does not pass for a row
    // holding 0.
    uint32_t value = 99, second = 99;
    ASSERT_EQ(map.first(d, &ctx, element, &value), 0) << std::hex << element;
    // The index is compared with the place in the source array, so the load must keep both the
    // order and the number of rows.
    EXPECT_EQ(ctx.head, head);
    EXPECT_EQ(value, s.rows[head].value);
    for (int i = head; i < end; ++i) {
      ASSERT_EQ(map.next(d, &ctx, &second, &value), 0) << std::hex << element;
      EXPECT_EQ(second, s.rows[i].second);
      EXPECT_EQ(value, s.rows[i].value);
    }
    // The array goes on with the next element here, so the walk has to stop on the change of
    // element and not only at the end of the map.
    EXPECT_EQ(map.next(d, &ctx, &second, &value), ERROR_EOD) << "walked into the next element";
    // A fresh context finds each row directly.
    dtd_context_s other{};
    // The head row was already checked through first(), so this starts one later. The context is
    // reused from row to row, so find must also work from where the last search left it.
    for (int i = head + 1; i < end; ++i) {
      ASSERT_EQ(map.find(d, &other, element, s.rows[i].second, &value), 0);
      EXPECT_EQ(value, s.rows[i].value);
    }
    ++elements;
    head = end;
  }
  // An empty set would skip the whole loop and pass without checking anything.
  EXPECT_GT(elements, 0);
}

TEST_P(GeneratedMaps, TokensBetweenAndAroundTheElementsAreNotFound) {
  const map_set& s = GetParam();
  dtd d;
  MapOf map(s);
  ASSERT_EQ(map.load(d, s.rows, *s.count), 0);
  // These lie below, far above and just under the elements of the set, where a search of fixed
  // depth runs off either end.
  std::vector<uint32_t> absent = {0x10000000u, 0xFFFFFFFFu, s.rows[0].element - 1};
  for (int i = 1; i < *s.count; ++i) {
    // A token is added only where there is a gap: after 0x10000001, a next element of 0x10000004
    // adds 0x10000002, while 0x10000002 or a repeated element adds nothing.
    if (s.rows[i].element > s.rows[i - 1].element + 1) absent.push_back(s.rows[i - 1].element + 1);
  }
  for (uint32_t element : absent) {
    dtd_context_s ctx{};
    uint32_t value = 7;
    EXPECT_EQ(map.first(d, &ctx, element, &value), ERROR_EOD) << std::hex << element;
    EXPECT_EQ(value, 0u);
    // The context started with head at 0, which is a valid row, so the failed search itself must
    // have written -1.
    EXPECT_EQ(ctx.head, -1);
  }
}

INSTANTIATE_TEST_SUITE_P(All, GeneratedMaps, ::testing::ValuesIn(kSets),
                         [](const auto& info) { return std::string(info.param.label); });

// What the rows say, for a few elements whose DTD rules are well known.
struct row_case {
  const char* what;
  const predef_map_row_s* rows;
  const int* count;
  uint32_t element, second;
  int expected;  // the value, or -1 for "no such row"
};

// Scans the rows one by one without a dtd, so a failure here points to the data and not to the
// search. A second of 0 asks for the head row.
int value_of(const predef_map_row_s* rows, int count, uint32_t element, uint32_t second) {
  for (int i = 0; i < count; ++i) {
    if (rows[i].element == element && rows[i].second == second) return static_cast<int>(rows[i].value);
  }
  return -1;
}

TEST(GeneratedMapRows, CarryTheDtdsMeaning) {
  const uint32_t A = 0x10000001, HTML = 0x10000039, IMG = 0x1000003C, LI = 0x10000044, P = 0x10000055,
                 UL = 0x1000007B, BR = 0x10000012, ARTICLE = 0x10000007, PAGE = 0x10000131, XMLDECL = 0x40000065,
                 SPAN = 0x10000066;
  const uint32_t SRC = 0x30000145, TARGET = 0x3000014F, HREF = 0x300000AC, NAME = 0x300000D0,
                 VERSION = 0x3000C103, STANDALONE = 0x3000C102, STYLE = 0x3000014C, CLASS = 0x30000081,
                 ONCLICK = 0x300000E1;
  // In the attribute sets 0 marks an ordinary attribute, 1 a required one, 2 a member of a one-of
  // group and 4 one outside the strict DTD. In the context sets the head row carries bits about
  // the element itself, and a row with a parent as second allows that parent. Cases expecting -1
  // check that a row is absent.
  const row_case cases[] = {
      {"3.2: IMG needs SRC", predef_eal_html32, &predef_eal_html32_count, IMG, SRC, 1},
      {"4.01 loose: TARGET on A is not strict", predef_eal_html401_loose, &predef_eal_html401_loose_count, A, TARGET, 4},
      {"4.01 strict set: TARGET on A deprecated", predef_eal_html401_strict, &predef_eal_html401_strict_count, A,
       TARGET, 4},
      {"4.01 strict set: NAME in A's one-of group", predef_eal_html401_strict, &predef_eal_html401_strict_count, A,
       NAME, 2},
      {"hybrid: HREF in A's one-of group", predef_eal_html32_edgar, &predef_eal_html32_edgar_count, A, HREF, 2},
      {"hybrid: PAGE has a head row", predef_eal_html32_edgar, &predef_eal_html32_edgar_count, PAGE, 0, 0},
      {"iXBRL: the XML declaration needs version", predef_eal_ixbrl, &predef_eal_ixbrl_count, XMLDECL, VERSION, 1},
      {"iXBRL: standalone is optional", predef_eal_ixbrl, &predef_eal_ixbrl_count, XMLDECL, STANDALONE, 0},
      {"iXBRL: SPAN is defined", predef_eal_ixbrl, &predef_eal_ixbrl_count, SPAN, 0, 0},
      {"iXBRL: SPAN takes STYLE", predef_eal_ixbrl, &predef_eal_ixbrl_count, SPAN, STYLE, 0},
      {"iXBRL: SPAN takes CLASS", predef_eal_ixbrl, &predef_eal_ixbrl_count, SPAN, CLASS, 0},
      {"iXBRL: SPAN has no HREF", predef_eal_ixbrl, &predef_eal_ixbrl_count, SPAN, HREF, -1},
      {"iXBRL: no events on SPAN", predef_eal_ixbrl, &predef_eal_ixbrl_count, SPAN, ONCLICK, -1},
      {"HTML 5 knows ARTICLE", predef_eal_html5, &predef_eal_html5_count, ARTICLE, 0, 0},
      {"4.01 has no ARTICLE", predef_eal_html401_loose, &predef_eal_html401_loose_count, ARTICLE, 0, -1},
      {"3.2 contexts: LI under UL", predef_ecl_html32, &predef_ecl_html32_count, LI, UL, 0},
      {"3.2 contexts: LI not under P", predef_ecl_html32, &predef_ecl_html32_count, LI, P, -1},
      {"3.2 contexts: P's end tag may be left out", predef_ecl_html32, &predef_ecl_html32_count, P, 0, 0x10},
      {"3.2 contexts: BR is empty", predef_ecl_html32, &predef_ecl_html32_count, BR, 0, 0x30},
      {"3.2 contexts: HTML only at the top", predef_ecl_html32, &predef_ecl_html32_count, HTML, 0, 0x01},
      {"XHTML contexts: no head bits", predef_ecl_xhtml, &predef_ecl_xhtml_count, BR, 0, 0},
      {"XHTML contexts: LI under UL", predef_ecl_xhtml, &predef_ecl_xhtml_count, LI, UL, 0},
  };
  for (const row_case& c : cases) {
    EXPECT_EQ(value_of(c.rows, *c.count, c.element, c.second), c.expected) << c.what;
  }
}

}  // namespace
