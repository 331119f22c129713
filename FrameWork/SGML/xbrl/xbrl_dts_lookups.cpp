// Sorted orders of a taxonomy load's tables and the binary searches over
// them: XLink objects by type and text, presentation nodes by concept and
// in child order, calculation and definition relationships by their
// tokens (kept ordered as records are added), and the presentation tree
// walk that gives the display order.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <unordered_set>
#include <vector>

#include "FrameWork/SGML/xbrl/xbrl_dts.h"
#include "FrameWork/SGML/xbrl/xbrl_xsd_load.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// How many nodes may be added after the last presentation_sort before presentation_lookup sorts
// again. Up to that count the new nodes are scanned one by one, which spares a full sort for each
// node added while the trees are built.
constexpr size_t UNSORTED_NODE_LIMIT = 250;

// Fills the index with 0, 1, 2 and so on, the starting point for each sort below. The sorts
// permute these record numbers and leave the records in place, so numbers stored elsewhere, such
// as a node's parent, stay valid.
void identity(xli_index* index, size_t count) {
  index->resize(count);
  std::iota(index->begin(), index->end(), 0);
}

// An order text as a number; an absent order counts as 1.
double order_value(const xli_text_pool& pool, int32_t offset) {
  // Offset 0 stands for no text. A text that is not a number gives 0 from strtod and so sorts
  // ahead of an absent order.
  if (offset == 0) return 1.0;
  return std::strtod(pool.get(offset), nullptr);
}

// Orders two pool offsets by their text. Equal offsets need no read, and an absent text, offset 0,
// comes before any other.
int text_compare(const xli_text_pool& pool, int32_t a, int32_t b) {
  if (a == b) return 0;
  if (a == 0) return -1;
  if (b == 0) return 1;
  return std::strcmp(pool.get(a), pool.get(b));
}

// What lookup searches for. It carries the text itself, so a caller's string need not be in the
// pool.
struct link_key {
  uint32_t type;
  const char* text;
};

// Binary search shared by the dat1 and dat2 lookups; the member pointer picks the text field and
// must match the field the given order was sorted by. Among equal entries it finds the first,
// which is the object with the lowest number because the sort is stable. The index is the object's
// number and the position its place in the order, from which a caller can walk the rest of the
// equal run.
template <int32_t xli_object_s::*field>
int lookup(xsd_load_s* r, const xli_index& order, uint32_t type, const char* text, int* index, int* position) {
  if (index) *index = -1;
  if (position) *position = -1;
  // An order whose size differs from the object count was built for another set of objects, so it
  // is not searched. Objects added after xlinks_sort make every lookup fail until the next sort.
  if (!r->links || !r->link_pool || !text || order.size() != r->links->size()) return ERROR_EOD;
  const std::vector<xli_object_s>& links = *r->links;
  const xli_text_pool& pool = *r->link_pool;
  auto before = [&](int32_t entry, const link_key& key) {
    const xli_object_s& object = links[static_cast<size_t>(entry)];
    if (object.type != key.type) return object.type < key.type;
    // The sort places offset 0 first without reading it, while this compares texts alone. The two
    // agree as long as offset 0 reads as an empty text.
    return std::strcmp(pool.get(object.*field), key.text) < 0;
  };
  auto found = std::lower_bound(order.begin(), order.end(), link_key{type, text}, before);
  if (found == order.end()) return ERROR_EOD;
  const xli_object_s& object = links[static_cast<size_t>(*found)];
  // lower_bound gives the first entry that is not before the key, which may be a later type or
  // text, so both are checked for equality.
  if (object.type != type || std::strcmp(pool.get(object.*field), text) != 0) return ERROR_EOD;
  // An absent text only matches an absent one.
  if (!text[0] && object.*field != 0) return ERROR_EOD;
  if (index) *index = *found;
  if (position) *position = static_cast<int>(found - order.begin());
  return 0;
}

// The one ordering for calculation records by table, from and to. The sort, the insert and the
// lookup must all use it, or the binary searches miss records.
bool calc_token_before(const xli_calculation_s& a, const xli_calculation_s& b) {
  if (a.table != b.table) return a.table < b.table;
  if (a.from != b.from) return a.from < b.from;
  return a.to < b.to;
}

// The same for definition records, but with to ahead of from. definition_lookup takes its two
// tokens in this order too.
bool def_token_before(const xli_definition_s& a, const xli_definition_s& b) {
  if (a.table != b.table) return a.table < b.table;
  if (a.to != b.to) return a.to < b.to;
  return a.from < b.from;
}

}  // namespace

// ---- XLink objects ----

int xbrl_dts::xlinks_sort(xsd_load_s* r) {
  // Builds both XLink orders from scratch. It has to run after the last object is added and before
  // any xlinks lookup; objects changed in place later are not noticed, since only the count is
  // compared.
  if (!r || !r->links || !r->link_pool) return ERROR_PARAMETER;
  const std::vector<xli_object_s>& links = *r->links;
  const xli_text_pool& pool = *r->link_pool;
  identity(&r->links_by_dat1, links.size());
  identity(&r->links_by_dat2, links.size());
  // Stable, so objects of one type with the same text keep their object order, which decides which
  // one a lookup returns.
  std::stable_sort(r->links_by_dat1.begin(), r->links_by_dat1.end(), [&](int32_t a, int32_t b) {
    const xli_object_s& x = links[static_cast<size_t>(a)];
    const xli_object_s& y = links[static_cast<size_t>(b)];
    if (x.type != y.type) return x.type < y.type;
    return text_compare(pool, x.dat1, y.dat1) < 0;
  });
  std::stable_sort(r->links_by_dat2.begin(), r->links_by_dat2.end(), [&](int32_t a, int32_t b) {
    const xli_object_s& x = links[static_cast<size_t>(a)];
    const xli_object_s& y = links[static_cast<size_t>(b)];
    if (x.type != y.type) return x.type < y.type;
    return text_compare(pool, x.dat2, y.dat2) < 0;
  });
  return 0;
}

// Finds the first object of a type whose dat1 equals the text. Both outputs may be null and are
// otherwise set to -1 on failure, except that a null request leaves them untouched.
int xbrl_dts::xlinks_lookup_dat1(xsd_load_s* r, uint32_t type, const char* text, int* index, int* position) {
  return r ? lookup<&xli_object_s::dat1>(r, r->links_by_dat1, type, text, index, position) : ERROR_EOD;
}

// As above for dat2, the field that relations search when they resolve an arc end to its locator.
int xbrl_dts::xlinks_lookup_dat2(xsd_load_s* r, uint32_t type, const char* text, int* index, int* position) {
  return r ? lookup<&xli_object_s::dat2>(r, r->links_by_dat2, type, text, index, position) : ERROR_EOD;
}

// ---- Presentation ----

int xbrl_dts::presentation_sort(xsd_load_s* r) {
  // Rebuilds both node orders: by table and element for presentation_lookup, and by table, key
  // text, parent and order for the child search. Nodes without a parent hold -1 and so lead their
  // table and key group.
  const std::vector<xli_present_s>& nodes = r->present;
  identity(&r->present_by_element, nodes.size());
  identity(&r->present_by_order, nodes.size());
  std::stable_sort(r->present_by_element.begin(), r->present_by_element.end(), [&](int32_t a, int32_t b) {
    const xli_present_s& x = nodes[static_cast<size_t>(a)];
    const xli_present_s& y = nodes[static_cast<size_t>(b)];
    if (x.table != y.table) return x.table < y.table;
    return x.element < y.element;
  });
  // Order texts are converted once here, not in each comparison. Comparing numbers puts "9" before
  // "10", which a text comparison would reverse.
  std::vector<double> orders(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i) orders[i] = order_value(r->rel_pool, nodes[i].order);
  std::stable_sort(r->present_by_order.begin(), r->present_by_order.end(), [&](int32_t a, int32_t b) {
    const xli_present_s& x = nodes[static_cast<size_t>(a)];
    const xli_present_s& y = nodes[static_cast<size_t>(b)];
    if (x.table != y.table) return x.table < y.table;
    if (const int keys = text_compare(r->rel_pool, x.key, y.key)) return keys < 0;
    if (x.parent != y.parent) return x.parent < y.parent;
    return orders[static_cast<size_t>(a)] < orders[static_cast<size_t>(b)];
  });
  // Marks how many leading nodes the orders cover; nodes added later lie beyond this count until
  // the next sort.
  r->present_sorted = static_cast<int32_t>(nodes.size());
  return 0;
}

// Finds a node of an element in a table: first by binary search among the sorted nodes, then by a
// scan of those added since. If an element has several nodes in the table, the one added first is
// returned.
int xbrl_dts::presentation_lookup(xsd_load_s* r, int table, uint32_t element, int* index) {
  if (index) *index = -1;
  // With 1000 sorted nodes, 1250 in all are still scanned and the 1251st brings on a sort. The
  // subtraction is unsigned, so present_sorted must not exceed the node count; whoever clears the
  // nodes must reset it too.
  if (r->present.size() - static_cast<size_t>(r->present_sorted) > UNSORTED_NODE_LIMIT) presentation_sort(r);
  const std::vector<xli_present_s>& nodes = r->present;
  auto before = [&](int32_t entry, int) {
    const xli_present_s& node = nodes[static_cast<size_t>(entry)];
    if (node.table != table) return node.table < table;
    return node.element < element;
  };
  // The 0 is a placeholder; the comparison takes table and element from the enclosing call.
  auto found = std::lower_bound(r->present_by_element.begin(), r->present_by_element.end(), 0, before);
  if (found != r->present_by_element.end()) {
    const xli_present_s& node = nodes[static_cast<size_t>(*found)];
    if (node.table == table && node.element == element) {
      if (index) *index = *found;
      return 0;
    }
  }
  // Nodes past present_sorted are not in the order yet, and missing them here would create a
  // second node for the same element.
  for (size_t i = static_cast<size_t>(r->present_sorted); i < nodes.size(); ++i)
    if (nodes[i].table == table && nodes[i].element == element) {
      if (index) *index = static_cast<int>(i);
      return 0;
    }
  return ERROR_EOD;
}

// Finds the first child of a node in child order, and its position in present_by_order, where its
// siblings follow directly.
int xbrl_dts::presentation_lookup_child(xsd_load_s* r, int node, int* child, int* position) {
  if (child) *child = -1;
  if (position) *position = -1;
  if (node < 0 || static_cast<size_t>(node) >= r->present.size()) return ERROR_EOD;
  // Unlike presentation_lookup this allows no unsorted nodes, because the children have to be one
  // unbroken run. The sort may rebuild present_by_order, so a position or iterator held from
  // before it is no longer valid.
  if (static_cast<int32_t>(r->present.size()) != r->present_sorted) presentation_sort(r);
  const std::vector<xli_present_s>& nodes = r->present;
  const xli_present_s& parent = nodes[static_cast<size_t>(node)];
  auto before = [&](int32_t entry, int) {
    const xli_present_s& x = nodes[static_cast<size_t>(entry)];
    if (x.table != parent.table) return x.table < parent.table;
    if (const int keys = text_compare(r->rel_pool, x.key, parent.key)) return keys < 0;
    return x.parent < node;
  };
  auto found = std::lower_bound(r->present_by_order.begin(), r->present_by_order.end(), 0, before);
  // Comparing the parent is enough: children are given the table and key of their parent, so no
  // entry of another table names this node as its parent.
  if (found == r->present_by_order.end() || nodes[static_cast<size_t>(*found)].parent != node) return ERROR_EOD;
  if (child) *child = *found;
  if (position) *position = static_cast<int>(found - r->present_by_order.begin());
  return 0;
}

// Appends a node and all its descendants to present_display and sets each level, the starting node
// getting 0.
int xbrl_dts::present_add_children(xsd_load_s* r, int node) {
  // Depth first in child order, without recursion; a node met again (a
  // cycle of parents) ends its branch.
  std::unordered_set<int32_t> visited;
  std::vector<std::pair<int32_t, int32_t>> stack{{node, 0}};
  while (!stack.empty()) {
    // Copied, not bound by reference, because pop_back removes the entry.
    const auto [current, depth] = stack.back();
    stack.pop_back();
    if (current < 0 || static_cast<size_t>(current) >= r->present.size() || !visited.insert(current).second) continue;
    r->present_display.push_back(current);
    r->present[static_cast<size_t>(current)].level = depth;
    int child = -1, position = -1;
    if (presentation_lookup_child(r, current, &child, &position) < 0) continue;
    size_t end = static_cast<size_t>(position);
    // Finds the end of the run of siblings. With children at positions 5 to 7, position is 5 and
    // end becomes 8.
    while (end < r->present_by_order.size() && r->present[static_cast<size_t>(r->present_by_order[end])].parent == current)
      ++end;
    // Pushed last to first so that the first child is popped next, followed by its own subtree
    // before its siblings. The test precedes the decrement, so the loop also stops correctly when
    // position is 0.
    for (size_t at = end; at-- > static_cast<size_t>(position);) stack.push_back({r->present_by_order[at], depth + 1});
  }
  return 0;
}

// ---- Calculation ----

int xbrl_dts::calculation_sort(xsd_load_s* r) {
  // Rebuilds both calculation orders. calculation_insert maintains calc_by_token alone, so this
  // must run after the last insert for calc_by_order to cover all records.
  const std::vector<xli_calculation_s>& records = r->calc;
  identity(&r->calc_by_token, records.size());
  identity(&r->calc_by_order, records.size());
  std::stable_sort(r->calc_by_token.begin(), r->calc_by_token.end(), [&](int32_t a, int32_t b) {
    return calc_token_before(records[static_cast<size_t>(a)], records[static_cast<size_t>(b)]);
  });
  std::stable_sort(r->calc_by_order.begin(), r->calc_by_order.end(), [&](int32_t a, int32_t b) {
    const xli_calculation_s& x = records[static_cast<size_t>(a)];
    const xli_calculation_s& y = records[static_cast<size_t>(b)];
    if (x.table != y.table) return x.table < y.table;
    if (x.order != y.order) return x.order < y.order;
    if (x.from != y.from) return x.from < y.from;
    return x.to < y.to;
  });
  return 0;
}

// Places a record already appended to calc into calc_by_token, after any equal ones, so
// calculation_lookup can find it without a new sort. The order must have been valid before the
// call.
int xbrl_dts::calculation_insert(xsd_load_s* r, int32_t record) {
  const std::vector<xli_calculation_s>& records = r->calc;
  const xli_calculation_s& added = records[static_cast<size_t>(record)];
  auto at = std::upper_bound(r->calc_by_token.begin(), r->calc_by_token.end(), added,
                             [&](const xli_calculation_s& key, int32_t entry) {
                               return calc_token_before(key, records[static_cast<size_t>(entry)]);
                             });
  r->calc_by_token.insert(at, record);
  return 0;
}

// Exact search by table, from and to; relations use it to refuse a second record for the same
// pair.
int xbrl_dts::calculation_lookup(xsd_load_s* r, int* index, int table, uint32_t from, uint32_t to) {
  if (index) *index = -1;
  const std::vector<xli_calculation_s>& records = r->calc;
  // The two trailing zeros are not compared by calc_token_before.
  const xli_calculation_s key{table, from, to, 0, 0};
  auto found = std::lower_bound(r->calc_by_token.begin(), r->calc_by_token.end(), key,
                                [&](int32_t entry, const xli_calculation_s& k) {
                                  return calc_token_before(records[static_cast<size_t>(entry)], k);
                                });
  if (found == r->calc_by_token.end()) return ERROR_EOD;
  const xli_calculation_s& hit = records[static_cast<size_t>(*found)];
  if (hit.table != table || hit.from != from || hit.to != to) return ERROR_EOD;
  if (index) *index = *found;
  return 0;
}

// ---- Definition ----

int xbrl_dts::definition_sort(xsd_load_s* r) {
  // Rebuilds def_by_token only; the orders by a single token come from definition_prepare.
  const std::vector<xli_definition_s>& records = r->def;
  identity(&r->def_by_token, records.size());
  std::stable_sort(r->def_by_token.begin(), r->def_by_token.end(), [&](int32_t a, int32_t b) {
    return def_token_before(records[static_cast<size_t>(a)], records[static_cast<size_t>(b)]);
  });
  return 0;
}

// Keeps def_by_token ordered as calculation_insert does for its table. def_by_src and def_by_dst
// are left alone, and their lookups notice the changed count.
int xbrl_dts::definition_insert(xsd_load_s* r, int32_t record) {
  const std::vector<xli_definition_s>& records = r->def;
  const xli_definition_s& added = records[static_cast<size_t>(record)];
  auto at = std::upper_bound(r->def_by_token.begin(), r->def_by_token.end(), added,
                             [&](const xli_definition_s& key, int32_t entry) {
                               return def_token_before(key, records[static_cast<size_t>(entry)]);
                             });
  r->def_by_token.insert(at, record);
  return 0;
}

// Here first is matched against to and second against from, so a caller passes the target of the
// arc before its source.
int xbrl_dts::definition_lookup(xsd_load_s* r, int* index, int table, uint32_t first, uint32_t second) {
  if (index) *index = -1;
  const std::vector<xli_definition_s>& records = r->def;
  const xli_definition_s key{table, first, second, 0, 0, 0};
  auto found = std::lower_bound(r->def_by_token.begin(), r->def_by_token.end(), key,
                                [&](int32_t entry, const xli_definition_s& k) {
                                  return def_token_before(records[static_cast<size_t>(entry)], k);
                                });
  if (found == r->def_by_token.end()) return ERROR_EOD;
  const xli_definition_s& hit = records[static_cast<size_t>(*found)];
  if (hit.table != table || hit.to != first || hit.from != second) return ERROR_EOD;
  if (index) *index = *found;
  return 0;
}

// Builds the two orders searched by one token: def_by_src runs by to, def_by_dst by from and then
// by order number. Equal entries keep their record order.
int xbrl_dts::definition_prepare(xsd_load_s* r) {
  const std::vector<xli_definition_s>& records = r->def;
  identity(&r->def_by_src, records.size());
  identity(&r->def_by_dst, records.size());
  std::stable_sort(r->def_by_src.begin(), r->def_by_src.end(), [&](int32_t a, int32_t b) {
    const xli_definition_s& x = records[static_cast<size_t>(a)];
    const xli_definition_s& y = records[static_cast<size_t>(b)];
    if (x.table != y.table) return x.table < y.table;
    return x.to < y.to;
  });
  std::stable_sort(r->def_by_dst.begin(), r->def_by_dst.end(), [&](int32_t a, int32_t b) {
    const xli_definition_s& x = records[static_cast<size_t>(a)];
    const xli_definition_s& y = records[static_cast<size_t>(b)];
    if (x.table != y.table) return x.table < y.table;
    if (x.from != y.from) return x.from < y.from;
    return order_value(*r->link_pool, x.order) < order_value(*r->link_pool, y.order);
  });
  return 0;
}

namespace {

// Search by table and one token for both orders. The field must be the one the order was sorted
// by: to for def_by_src, from for def_by_dst. It returns the first record of the run.
template <uint32_t xli_definition_s::*field>
int lookup_definition(xsd_load_s* r, const xli_index& order, int* index, int table, uint32_t token) {
  if (index) *index = -1;
  const std::vector<xli_definition_s>& records = r->def;
  auto before = [&](int32_t entry, int) {
    const xli_definition_s& x = records[static_cast<size_t>(entry)];
    if (x.table != table) return x.table < table;
    return x.*field < token;
  };
  auto found = std::lower_bound(order.begin(), order.end(), 0, before);
  if (found == order.end()) return ERROR_EOD;
  const xli_definition_s& hit = records[static_cast<size_t>(*found)];
  if (hit.table != table || hit.*field != token) return ERROR_EOD;
  if (index) *index = *found;
  return 0;
}

}  // namespace

int xbrl_dts::definition_lookup_by_src(xsd_load_s* r, int* index, int table, uint32_t token) {
  // Built on first use and again whenever the record count has changed. Code that alters records
  // in place must call definition_prepare itself, as the count stays the same.
  if (r->def_by_src.size() != r->def.size()) definition_prepare(r);
  return lookup_definition<&xli_definition_s::to>(r, r->def_by_src, index, table, token);
}

int xbrl_dts::definition_lookup_by_dst(xsd_load_s* r, int* index, int table, uint32_t token) {
  // One call prepares both orders, so after a search by src this test passes unless records were
  // added. The record found is the one with the lowest order number for the token.
  if (r->def_by_dst.size() != r->def.size()) definition_prepare(r);
  return lookup_definition<&xli_definition_s::from>(r, r->def_by_dst, index, table, token);
}
