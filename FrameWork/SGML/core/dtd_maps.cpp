// The element-attribute and element-context maps: loading a row set, and the
// find-first / find / get-next walk over one element's rows.
#include <algorithm>
#include <deque>
#include <mutex>
#include <new>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/dtd_detail.h"
#include "FrameWork/Support/core/result_codes.h"

// Turns row sets into vectors sorted by element and second token, then searches them by halving
// and walks one element's rows through a dtd_context_s cursor. map_find_first seeks the head row,
// whose second token is 0, and sets the cursor; map_find scans from that head and map_get_next
// steps onward. The eal and ecl functions run the same code over eam and ecm. A cursor holds row
// numbers, so it belongs to the map that set it and is stale once that map is reloaded.
int dtd::map_load(dtd_map_s* map, const predef_map_row_s* rows, int count) {
  if (!rows) return ERROR_PARAMETER;
  if (count < 0) {
    // A negative count means the table ends with a row whose element is 0.
    count = 0;
    while (rows[count].element) ++count;
  }
  std::vector<dtd_eal_s> loaded;
  try {
    // The only allocation for the rows, so the push_back calls below cannot throw for lack of
    // memory and a failure leaves the map untouched.
    loaded.reserve(count + 10);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  for (int i = 0; i < count; ++i) loaded.push_back({rows[i].element, rows[i].second, rows[i].value});
  // Second token 0 sorts first, which puts the head row before the element's other rows; both find
  // functions rely on that.
  std::sort(loaded.begin(), loaded.end(), [](const dtd_eal_s& a, const dtd_eal_s& b) {
    return a.element != b.element ? a.element < b.element : a.second < b.second;
  });
  map->set_rows(std::move(loaded));
  map->search_depth = dtd_search_depth(count);
  map->loaded = true;
  return 0;
}

int dtd::load_element_atrribute_list(const predef_map_row_s* rows, int count) {
  note_change();
  return map_load(&eam, rows, count);
}
int dtd::load_element_context_list(const predef_map_row_s* rows, int count) {
  note_change();
  return map_load(&ecm, rows, count);
}

namespace {

// A compiled-in row set sorts the same each time: sorted once per process,
// then shared by each DTD that loads it.
struct builtin_map_s {
  const predef_map_row_s* rows;
  int count;
  dtd_map_s map;
};

}  // namespace

int dtd::map_load_builtin(dtd_map_s* map, const predef_map_row_s* rows, int count) {
  if (!map || !rows) return ERROR_PARAMETER;
  static std::mutex lock;
  static std::deque<builtin_map_s> made;
  // Held through the sort as well, so two threads cannot build the same set twice.
  std::lock_guard<std::mutex> hold(lock);
  const builtin_map_s* found = nullptr;
  for (const builtin_map_s& m : made)
    if (m.rows == rows && m.count == count) found = &m;
  try {
    if (!found) {
      builtin_map_s sorted{rows, count, {}};
      if (const int rc = map_load(&sorted.map, rows, count); rc < 0) return rc;
      // Worked out once on the kept copy, so each dtd receives it with the assignment.
      sorted.map.rows_digest = dtd_rows_digest(sorted.map.rows());
      sorted.map.digest_of = sorted.map.shared_rows.get();
      made.push_back(std::move(sorted));
      found = &made.back();
    }
    *map = found->map;
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

int dtd::map_find_first(const dtd_map_s* map, dtd_context_s* ctx, uint32_t element, uint32_t* value) {
  if (value) *value = 0;
  if (ctx) *ctx = {0, -1, -1};
  const std::vector<dtd_eal_s>& rows_of_map = map->rows();
  const int count = static_cast<int>(rows_of_map.size());
  if (count > 0) {
    int lo = 0, hi = count, mid = hi / 2;
    // The step limit ends a failed search, since lo and hi take mid itself and may stop moving.
    for (int step = 0; step < map->search_depth && mid < count; ++step) {
      const dtd_eal_s& row = rows_of_map[mid];
      if (row.element == element && row.second == 0) {
        if (ctx) *ctx = {element, mid, mid};
        if (value) *value = row.value;
        return 0;
      }
      if (element > row.element) {
        lo = mid;
      } else {
        // Also taken on a non-head row of the wanted element, as its head lies to the left.
        // Seeking 5 in (5,0), (5,3), (5,7), (9,0) visits rows 2, 1 and 0.
        hi = mid;
      }
      mid = (lo + hi) / 2;
    }
  }
  return ERROR_EOD;
}

int dtd::map_find(const dtd_map_s* map, dtd_context_s* ctx, uint32_t element, uint32_t second, uint32_t* value) {
  if (value) *value = 0;
  if (!ctx) return ERROR_PARAMETER;
  // A cursor already on this element skips the search, and its current row is not moved.
  if (ctx->element != element || ctx->head < 0) {
    int rc = map_find_first(map, ctx, element, nullptr);
    if (rc < 0) return rc;
  }
  const std::vector<dtd_eal_s>& rows_of_map = map->rows();
  const int count = static_cast<int>(rows_of_map.size());
  for (int i = ctx->head; i >= 0 && i < count && rows_of_map[i].element == element; ++i) {
    if (rows_of_map[i].second == second) {
      if (value) *value = rows_of_map[i].value;
      return 0;
    }
  }
  return ERROR_EOD;
}

int dtd::map_get_next(const dtd_map_s* map, dtd_context_s* ctx, uint32_t* second, uint32_t* value) {
  const std::vector<dtd_eal_s>& rows_of_map = map->rows();
  if (!ctx || !ctx->element || ctx->current < 0 || ctx->current >= static_cast<int>(rows_of_map.size()))
    return ERROR_EOD;
  const dtd_eal_s& row = rows_of_map[ctx->current];
  if (row.element != ctx->element) return ERROR_EOD;
  if (second) *second = row.second;
  if (value) *value = row.value;
  // Moves only after a row is returned, so the first call after map_find_first gives the head row,
  // and calls past the end keep giving ERROR_EOD.
  ++ctx->current;
  return 0;
}

int dtd::eal_find_first_entry(dtd_context_s* ctx, uint32_t element, uint32_t* value) {
  return map_find_first(&eam, ctx, element, value);
}
int dtd::ecl_find_first_entry(dtd_context_s* ctx, uint32_t element, uint32_t* value) {
  return map_find_first(&ecm, ctx, element, value);
}
int dtd::eal_find_entry(dtd_context_s* ctx, uint32_t element, uint32_t attribute, uint32_t* value) {
  return map_find(&eam, ctx, element, attribute, value);
}
int dtd::ecl_find_entry(dtd_context_s* ctx, uint32_t element, uint32_t parent, uint32_t* value) {
  return map_find(&ecm, ctx, element, parent, value);
}
int dtd::eal_get_next_entry(dtd_context_s* ctx, uint32_t* second, uint32_t* value) {
  return map_get_next(&eam, ctx, second, value);
}
int dtd::ecl_get_next_entry(dtd_context_s* ctx, uint32_t* second, uint32_t* value) {
  return map_get_next(&ecm, ctx, second, value);
}
