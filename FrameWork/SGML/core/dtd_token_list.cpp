// The dtd's token lists: building them from compiled-in tables, appending,
// sorting, and the two searches (name by fixed-depth binary search plus a
// tail scan, token through a lazily rebuilt index).
#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/dtd_detail.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/ansi_case_table.h"
#include "FrameWork/Support/strings/xstring_case.h"

int dtd_search_depth(int count) {
  int depth = 2;
  for (int n = count; n > 0; n /= 2) ++depth;
  return depth;
}

namespace {

bool is_exact(const token_list_s* list) { return list->list_flags & TOKEN_LIST_CASE_SENSITIVE; }

// Makes room for `bytes` more in the name pool. The entries' name pointers
// are made relative before the pool moves and absolute again after.
int reserve_pool(token_list_s* list, size_t bytes) {
  std::vector<char>& pool = list->pool;
  if (pool.size() + bytes <= pool.capacity()) return 0;
  std::vector<size_t> offsets(list->entries.size());
  for (size_t i = 0; i < offsets.size(); ++i) offsets[i] = list->entries[i].name - pool.data();
  try {
    pool.reserve(std::max(pool.size() + bytes, pool.capacity() * 2 + 4096));
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  for (size_t i = 0; i < offsets.size(); ++i) list->entries[i].name = pool.data() + offsets[i];
  return 0;
}

// Copies a name into the pool (room already made); gives its address.
const char* store_name(token_list_s* list, const char* name) {
  size_t length = std::strlen(name) + 1;
  size_t at = list->pool.size();
  list->pool.insert(list->pool.end(), name, name + length);
  return list->pool.data() + at;
}

// The fixed-depth binary search over the first `sorted` entries: the entry
// found, or -1. Once `mid` stops moving every further step would repeat the
// same comparison, so the search ends there (a depth read from a file may
// be far larger than the list needs).
int sorted_search(const token_list_s* list, const char* name, bool exact, int sorted) {
  int lo = 0, hi = sorted, mid = hi / 2;
  for (int step = 0; step < list->search_depth && mid >= 0 && mid < sorted; ++step) {
    const int order = dtd_compare_names(name, list->entries[mid].name, exact);
    if (order == 0) return mid;
    if (order < 0) {
      hi = mid;
    } else {
      lo = mid;
    }
    const int next = (lo + hi) / 2;
    if (next == mid) break;
    mid = next;
  }
  return -1;
}

// A name as the list compares it: A-Z as a-z unless the list is exact.
// Folds eight bytes at a time (bytes from 0x80 are left alone).
inline uint64_t fold_word(uint64_t w) {
  constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
  const uint64_t low7 = w & ~highs;
  const uint64_t from_a = low7 + (0x80 - 'A') * ones;      // high bit: byte >= 'A'
  const uint64_t past_z = low7 + (0x80 - 'Z' - 1) * ones;  // high bit: byte > 'Z'
  const uint64_t upper = from_a & ~past_z & ~w & highs;
  return w | (upper >> 2);
}

// The hash of a folded key, eight bytes at a time.
uint32_t key_hash(const unsigned char* key, size_t length) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ length;
  size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    uint64_t w;
    std::memcpy(&w, key + i, 8);
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  if (i < length) {
    // The last bytes one by one: a copy of a length not known here would be
    // a call, and most names are shorter than a word.
    uint64_t w = 0;
    for (size_t k = 0; i + k < length; ++k) w |= static_cast<uint64_t>(key[i + k]) << (8 * k);
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
  }
  h ^= h >> 29;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 32;
  return static_cast<uint32_t>(h);
}

// Copies `length` bytes of a name into `out` folded as the list compares it.
void fold_key(const char* name, size_t length, bool exact, unsigned char* out) {
  if (length == 0) return;  // an empty name has no key bytes (and out may be null)
  if (exact) {
    std::memcpy(out, name, length);
    return;
  }
  size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    uint64_t w;
    std::memcpy(&w, name + i, 8);
    w = fold_word(w);
    std::memcpy(out + i, &w, 8);
  }
  for (; i < length; ++i) {
    unsigned char x = static_cast<unsigned char>(name[i]);
    out[i] = x >= 'A' && x <= 'Z' ? static_cast<unsigned char>(x + 32) : x;
  }
}

bool name_index_usable(const token_list_s* list, int sorted) {
  const token_name_index_s* ix = list->name_index.get();
  return ix != nullptr && ix->sorted == sorted && list->name_index_generation == list->generation &&
         ix->search_depth == list->search_depth && ix->list_flags == list->list_flags && !ix->slots.empty();
}

// The place of `name` in the hash, or null: a name no entry of the sorted
// part matches cannot be found by the search either. The name is folded,
// hashed and compared with the folded keys of the index.
const token_name_index_s::slot_s* indexed_slot(const token_list_s* list, const char* name, bool exact) {
  const token_name_index_s& ix = *list->name_index;
  const uint32_t mask = static_cast<uint32_t>(ix.slots.size()) - 1;
  const size_t length = std::strlen(name);
  unsigned char small[DTD_NAME_BUFFER];
  std::string large;
  const unsigned char* key;
  if (exact) {
    key = reinterpret_cast<const unsigned char*>(name);
  } else if (length <= sizeof small) {
    fold_key(name, length, false, small);
    key = small;
  } else {
    large.resize(length);
    fold_key(name, length, false, reinterpret_cast<unsigned char*>(large.data()));
    key = reinterpret_cast<const unsigned char*>(large.data());
  }
  const uint32_t h = key_hash(key, length);
  for (uint32_t at = h & mask;; at = (at + 1) & mask) {
    const token_name_index_s::slot_s& slot = ix.slots[at];
    if (slot.name < 0) return nullptr;
    if (slot.hash == h && slot.key_length == length &&
        (length == 0 || std::memcmp(key, ix.keys.data() + slot.key_at, length) == 0))
      return &slot;
  }
}

// What the sorted search gives for `name`, through the hash.
int indexed_search(const token_list_s* list, const char* name, bool exact) {
  const token_name_index_s::slot_s* slot = indexed_slot(list, name, exact);
  return slot ? slot->found : -1;
}

// The direct tables beside a fresh token index: the longest runs of one high
// half in token order (the built-in rows of a list), when their low halves
// are dense enough to index by. Each place holds the entry the index search
// would find first, so both give the same answers.
void make_direct_tables(token_list_s* list) {
  constexpr size_t most_groups = 4;
  const std::vector<int32_t>& index = list->index;
  const std::vector<token_entry_s>& entries = list->entries;
  struct run_s {
    size_t start, length;
  };
  std::vector<run_s> runs;
  for (size_t start = 0; start < index.size();) {
    const uint32_t high = entries[index[start]].token >> 16;
    size_t end = start + 1;
    while (end < index.size() && (entries[index[end]].token >> 16) == high) ++end;
    const size_t places = (entries[index[end - 1]].token & 0xFFFFu) + 1;
    if (end - start >= 16 && places <= (end - start) * 4 + 64) runs.push_back({start, end - start});
    start = end;
  }
  std::stable_sort(runs.begin(), runs.end(), [](const run_s& a, const run_s& b) { return a.length > b.length; });
  if (runs.size() > most_groups) runs.resize(most_groups);
  try {
    for (const run_s& run : runs) {
      token_list_s::direct_group_s group;
      group.high = entries[index[run.start]].token >> 16;
      group.places = (entries[index[run.start + run.length - 1]].token & 0xFFFFu) + 1;
      group.entries.assign(group.places, -1);
      for (size_t i = run.start; i < run.start + run.length; ++i) {
        int32_t& place = group.entries[entries[index[i]].token & 0xFFFFu];
        if (place < 0) place = index[i];
      }
      list->direct.push_back(std::move(group));
    }
  } catch (const std::bad_alloc&) {
    list->direct.clear();
  }
}

int append_rows(token_list_s* list, const predef_token_list_s* rows, uint32_t name_space) {
  size_t count = 0, bytes = 0;
  for (const predef_token_list_s* row = rows; row->name[0]; ++row, ++count) bytes += std::strlen(row->name) + 1;
  try {
    list->entries.reserve(list->entries.size() + count + 1);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  int rc = reserve_pool(list, bytes);
  if (rc < 0) return rc;
  for (size_t i = 0; i < count; ++i) {
    token_entry_s entry{};
    entry.name = store_name(list, rows[i].name);
    entry.token = rows[i].token;
    entry.name_space = name_space;
    entry.flags = rows[i].flags;
    list->entries.push_back(entry);
  }
  list->built = true;
  list->index_stale = true;
  return 0;
}

}  // namespace

// Makes the name hash of the sorted part; each distinct name keeps what the
// fixed-depth search gives for it, so answers stay those of the search even
// for a list whose order the search cannot follow. Without memory the list
// is searched as before.
void dtd_index_token_names(token_list_s* list, bool in_name_order) {
  // A hash made before may be shared with other lists: a new one is made.
  list->name_index.reset();
  const bool exact = is_exact(list);
  const int sorted = std::min<int>(list->sorted_count, static_cast<int>(list->entries.size()));
  if (sorted <= 0) return;
  size_t places = 16;
  while (places < static_cast<size_t>(sorted) * 2) places *= 2;
  std::shared_ptr<token_name_index_s> made;
  try {
    made = std::make_shared<token_name_index_s>();
    token_name_index_s& ix = *made;
    ix.slots.assign(places, token_name_index_s::slot_s{0, -1, -1, -1, 0, 0});
    ix.keys.clear();
    const uint32_t mask = static_cast<uint32_t>(places) - 1;
    for (int i = 0; i < sorted; ++i) {
      const char* name = list->entries[i].name;
      const size_t length = std::strlen(name);
      const size_t key_at = ix.keys.size();
      ix.keys.resize(key_at + length);
      unsigned char* key = reinterpret_cast<unsigned char*>(ix.keys.data() + key_at);
      fold_key(name, length, exact, key);
      const uint32_t h = key_hash(key, length);
      for (uint32_t at = h & mask;; at = (at + 1) & mask) {
        token_name_index_s::slot_s& slot = ix.slots[at];
        if (slot.name < 0) {
          // In name order a name met for the first time begins its run of
          // equal names; one alone in its run is where the search (a full
          // binary search over names in order) finds it, and only a run of
          // several is searched for the one the search gives.
          int found = i;
          if (!in_name_order || (i + 1 < sorted && dtd_compare_names(list->entries[i + 1].name, name, exact) == 0))
            found = sorted_search(list, name, exact, sorted);
          int first = found;
          while (first > 0 && dtd_compare_names(list->entries[first - 1].name, name, exact) == 0) --first;
          slot = {h, i, found, first, static_cast<uint32_t>(key_at), static_cast<uint32_t>(length)};
          break;
        }
        if (slot.hash == h && slot.key_length == length &&
            (length == 0 || std::memcmp(key, ix.keys.data() + slot.key_at, length) == 0)) {
          ix.keys.resize(key_at);  // the name is there already
          break;
        }
      }
    }
  } catch (const std::bad_alloc&) {
    return;
  }
  made->search_depth = list->search_depth;
  made->list_flags = list->list_flags;
  made->sorted = sorted;
  list->name_index = std::move(made);
  list->name_index_generation = list->generation;
}

int dtd_first_entry_of_name(const token_list_s* list, const char* name, int* index) {
  if (!name) return 0;
  const int sorted = std::min<int>(list->sorted_count, static_cast<int>(list->entries.size()));
  if (sorted <= 0 || !name_index_usable(list, sorted)) return 0;
  const token_name_index_s::slot_s* slot = indexed_slot(list, name, is_exact(list));
  if (!slot || slot->found < 0) return 0;
  *index = slot->first;
  return 1;
}

int dtd::load_fixed_token_list(token_list_s* list, const predef_token_list_s* rows) {
  if (!list || !rows) return ERROR_PARAMETER;
  if (list->built || !list->entries.empty()) {
    mb::internal("dtd::load_fixed_token_list", 1, -1);
    return ERROR_CONDITION;
  }
  note_change();
  int rc = append_rows(list, rows, 0);
  if (rc < 0) return rc;
  return sort_token_list(list);
}

namespace {

// A compiled-in table comes out the same each time it is built: each form
// of it a document asks for is built once per process, then copied, its
// name pointers moved onto the copy's own pool. Every document's DTD starts
// from these tables, and sorting and indexing them anew cost more than
// reading a small page.
struct builtin_list_s {
  const predef_token_list_s* rows;
  int32_t flags;  // the list's flags when it was loaded
  int form;
  token_list_s list;
};

std::mutex& builtin_lists_lock() {
  static std::mutex lock;
  return lock;
}

std::deque<builtin_list_s>& builtin_lists() {
  static std::deque<builtin_list_s> made;
  return made;
}

// `kept`: what holds `from` for the copy (none for a table kept for the
// life of the process).
int copy_builtin_list(const token_list_s& from, token_list_s* to, std::shared_ptr<const void> kept = {}) {
  const uint32_t generation = to->generation + 1;
  try {
    *to = from;
  } catch (const std::bad_alloc&) {
    *to = token_list_s{};
    return ERROR_MEMORY;
  }
  to->copied_from = std::shared_ptr<const token_list_s>(std::move(kept), &from);
  to->copied_generation = generation;
  for (size_t i = 0; i < to->entries.size(); ++i)
    to->entries[i].name = to->pool.data() + (from.entries[i].name - from.pool.data());
  to->generation = generation;
  // The copy shares the table's name hash while its names are the table's.
  if (from.name_index_generation == from.generation)
    to->name_index_generation = generation;
  else
    to->name_index.reset();
  if (from.builtin_digest_generation == from.generation)
    to->builtin_digest_generation = generation;
  else
    to->builtin_digest = 0;
  return 0;
}

// A table built once for its copies: its token index is made and its
// digest taken here, so that every copy starts with both.
int finish_built_list(dtd* owner, token_list_s* built) {
  int first_by_token = -1;
  if (!built->entries.empty()) {
    if (const int indexed = owner->token_to_entry_index(built, built->entries[0].token, &first_by_token);
        indexed == ERROR_MEMORY)
      return indexed;
  }
  built->builtin_digest = dtd_list_digest(*built);
  built->builtin_digest_generation = built->generation;
  built->builtin_digest_size = static_cast<uint32_t>(built->entries.size());
  built->builtin_digest_flags = built->list_flags;
  return 0;
}

}  // namespace

int dtd::load_builtin_token_list(token_list_s* list, const predef_token_list_s* rows, int form) {
  if (!list || !rows || form < BUILTIN_AS_COMPILED || form > BUILTIN_LOWER_EXACT) return ERROR_PARAMETER;
  if (list->built || !list->entries.empty()) {
    mb::internal("dtd::load_builtin_token_list", 1, -1);
    return ERROR_CONDITION;
  }
  const int32_t flags = list->list_flags;
  note_change();
  std::lock_guard<std::mutex> hold(builtin_lists_lock());
  for (const builtin_list_s& made : builtin_lists())
    if (made.rows == rows && made.flags == flags && made.form == form) return copy_builtin_list(made.list, list);
  token_list_s built;
  built.list_flags = flags;
  int rc = load_fixed_token_list(&built, rows);
  if (rc < 0) return rc;
  if (form != BUILTIN_AS_COMPILED) {
    // As a DTD of lower-case names makes them from the compiled table.
    set_token_case(&built, 1);
    if (form == BUILTIN_LOWER_EXACT) built.list_flags |= TOKEN_LIST_CASE_SENSITIVE;
    sort_token_list(&built);
  }
  if (const int rc = finish_built_list(this, &built); rc < 0) return rc;
  try {
    builtin_lists().push_back(builtin_list_s{rows, flags, form, std::move(built)});
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return copy_builtin_list(builtin_lists().back().list, list);
}

namespace {

// A made table with a vocabulary appended and sorted in: made once per
// process for each table, rows (by their content), namespace and flags a
// document's DTD appends, then copied. The rows are kept to be compared.
struct appended_list_s {
  std::shared_ptr<const token_list_s> from;  // held: no other table takes its address while kept
  int32_t flags;
  uint32_t name_space;
  std::vector<predef_token_list_s> rows;
  token_list_s list;
};
// The tables of the vocabularies last appended; the one least lately used
// goes to make room (the copies made from it still hold it).
constexpr size_t appended_lists_kept = 48;

std::vector<std::shared_ptr<appended_list_s>>& appended_lists() {
  static std::vector<std::shared_ptr<appended_list_s>> made;
  return made;
}

// The list still holds the rows of the made table it was copied from, in
// its order (its flags may have changed since: they are part of what a
// made table is looked up by).
bool copy_intact(const token_list_s* list) {
  const token_list_s* from = list->copied_from.get();
  return from && list->copied_generation == list->generation && list->entries.size() == from->entries.size() &&
         list->sorted_count == from->sorted_count && list->search_depth == from->search_depth;
}

bool same_rows(const std::vector<predef_token_list_s>& kept, const predef_token_list_s* rows) {
  size_t i = 0;
  for (; rows[i].name[0]; ++i) {
    if (i == kept.size()) return false;
    const predef_token_list_s& k = kept[i];
    if (k.token != rows[i].token || k.flags != rows[i].flags || std::strcmp(k.name, rows[i].name) != 0) return false;
  }
  return i == kept.size();
}

}  // namespace

int dtd::append_fixed_token_list(token_list_s* list, const predef_token_list_s* rows, uint32_t name_space,
                                 int leave_unsorted) {
  if (!list || !rows) return ERROR_PARAMETER;
  note_change();
  if (leave_unsorted != 1 && copy_intact(list)) {
    // A copy of a made table: the table made from it with these rows, as
    // appending and sorting them here would make it.
    std::lock_guard<std::mutex> hold(builtin_lists_lock());
    std::vector<std::shared_ptr<appended_list_s>>& kept = appended_lists();
    for (size_t i = 0; i < kept.size(); ++i) {
      const appended_list_s& made = *kept[i];
      if (made.from.get() == list->copied_from.get() && made.flags == list->list_flags &&
          made.name_space == name_space && same_rows(made.rows, rows)) {
        std::rotate(kept.begin() + static_cast<std::ptrdiff_t>(i), kept.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                    kept.end());
        return copy_builtin_list(kept.back()->list, list, kept.back());
      }
    }
    std::shared_ptr<appended_list_s> made;
    try {
      made = std::make_shared<appended_list_s>();
      made->from = list->copied_from;
      made->flags = list->list_flags;
      made->name_space = name_space;
      for (const predef_token_list_s* row = rows; row->name[0]; ++row) made->rows.push_back(*row);
      made->list = *list;
    } catch (const std::bad_alloc&) {
      made.reset();
    }
    if (made) {
      token_list_s& built = made->list;
      for (size_t i = 0; i < built.entries.size(); ++i)
        built.entries[i].name = built.pool.data() + (list->entries[i].name - list->pool.data());
      built.copied_from.reset();
      int rc = append_rows(&built, rows, name_space);
      if (rc >= 0) rc = sort_token_list(&built);
      if (rc >= 0) rc = finish_built_list(this, &built);
      if (rc < 0) return rc;
      try {
        if (kept.size() >= appended_lists_kept) kept.erase(kept.begin());
        kept.push_back(made);
      } catch (const std::bad_alloc&) {
      }
      return copy_builtin_list(made->list, list, made);
    }
  }
  int rc = append_rows(list, rows, name_space);
  if (rc < 0) return rc;
  return leave_unsorted == 1 ? 0 : sort_token_list(list);
}

int dtd::add_token_to_entry(token_list_s* list, const token_entry_s* entry) {
  if (!list || !entry || !entry->name) return ERROR_PARAMETER;
  // Grows geometrically: lists that gain one row per call (a taxonomy's
  // concepts) stay linear.
  try {
    if (list->entries.size() == list->entries.capacity())
      list->entries.reserve(std::max<size_t>(16, list->entries.capacity() * 2));
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  int rc = reserve_pool(list, std::strlen(entry->name) + 1);
  if (rc < 0) return rc;
  note_change();
  token_entry_s copy = *entry;
  copy.name = store_name(list, entry->name);
  list->entries.push_back(copy);
  list->built = true;
  list->index_stale = true;
  return static_cast<int>(list->entries.size()) - 1;
}

int dtd::rename_token_entry(token_list_s* list, int index, const char* name) {
  if (!list || !name) return ERROR_PARAMETER;
  if (index < 0 || index >= static_cast<int>(list->entries.size())) return ERROR_EOD;
  ++list->generation;
  note_change();
  token_entry_s& entry = list->entries[index];
  size_t length = std::strlen(name);
  if (length <= std::strlen(entry.name)) {
    std::memcpy(const_cast<char*>(entry.name), name, length + 1);
    return 0;
  }
  int rc = reserve_pool(list, length + 1);
  if (rc < 0) return rc;
  list->entries[index].name = store_name(list, name);
  return 0;
}

int dtd::set_token_case(token_list_s* list, int lower) {
  if (!list) return ERROR_PARAMETER;
  // Names live in the pool, which this list owns; convert them in place.
  for (token_entry_s& entry : list->entries) {
    for (char* c = const_cast<char*>(entry.name); *c; ++c) {
      unsigned char b = static_cast<unsigned char>(*c);
      *c = static_cast<char>(lower ? xString::ansi_lower(b) : xString::ansi_upper(b));
    }
  }
  ++list->generation;
  note_change();
  dtd_index_token_names(list);
  return 0;
}

void dtd::compare_names_without_case() {
  for (token_list_s* list : {&elements, &attributes}) {
    if (!(list->list_flags & TOKEN_LIST_CASE_SENSITIVE)) continue;
    list->list_flags &= ~TOKEN_LIST_CASE_SENSITIVE;
    // Names may now find other entries: what was read or worked out through
    // the list before (a parser's kept names, the vocabulary identity) is
    // not taken for it any more.
    ++list->generation;
    note_change();
    // The order stays the one the list was sorted in; the index keeps what
    // the search gives over it, as it does for every list.
    dtd_index_token_names(list);
  }
}

namespace {

// Rows appended to a list in order: its sorted part and the rows after it
// merged, where that gives what sorting them all gives. It does wherever
// no two rows are alike in name, namespace and token (the order is then
// the only one), which the merge checks; else false, the rows as they were.
template <typename before_fn>
bool merge_appended(std::vector<token_entry_s>& entries, size_t sorted, before_fn before) {
  if (sorted == 0 || sorted >= entries.size()) return false;
  for (size_t i = 1; i < sorted; ++i)
    if (!before(entries[i - 1], entries[i])) return false;
  std::vector<token_entry_s> tail(entries.begin() + static_cast<std::ptrdiff_t>(sorted), entries.end());
  std::sort(tail.begin(), tail.end(), before);
  for (size_t i = 1; i < tail.size(); ++i)
    if (!before(tail[i - 1], tail[i])) return false;
  std::vector<token_entry_s> merged;
  merged.reserve(entries.size());
  size_t a = 0, b = 0;
  while (a < sorted && b < tail.size()) {
    if (before(tail[b], entries[a])) {
      merged.push_back(tail[b++]);
    } else if (before(entries[a], tail[b])) {
      merged.push_back(entries[a++]);
    } else {
      return false;  // alike: their order is the sort's to give
    }
  }
  merged.insert(merged.end(), entries.begin() + static_cast<std::ptrdiff_t>(a),
                entries.begin() + static_cast<std::ptrdiff_t>(sorted));
  merged.insert(merged.end(), tail.begin() + static_cast<std::ptrdiff_t>(b), tail.end());
  entries.swap(merged);
  return true;
}

}  // namespace

int dtd::sort_token_list(token_list_s* list) {
  if (!list) return ERROR_PARAMETER;
  const bool exact = is_exact(list);
  const auto before = [exact](const token_entry_s& a, const token_entry_s& b) {
    int order = dtd_compare_names(a.name, b.name, exact);
    if (order) return order < 0;
    if (a.name_space != b.name_space) return a.name_space < b.name_space;
    return a.token < b.token;
  };
  // A list sorted already with no rows alike (whose order is then the only
  // one) stays as it is, and keeps its name hash: sorting gives the same.
  const size_t count = list->entries.size();
  if (list->sorted_count == static_cast<int32_t>(count)) {
    bool in_order = true;
    for (size_t i = 1; i < count && in_order; ++i) in_order = before(list->entries[i - 1], list->entries[i]);
    if (in_order) {
      const bool hash_held = list->name_index && list->name_index_generation == list->generation &&
                             list->name_index->search_depth == dtd_search_depth(static_cast<int32_t>(count)) &&
                             list->name_index->sorted == static_cast<int32_t>(count) &&
                             list->name_index->list_flags == list->list_flags;
      list->search_depth = dtd_search_depth(list->sorted_count);
      list->index_stale = true;
      // The rows are those they were: a copy of a made table stays one, and
      // a digest kept stays true.
      const uint32_t was = list->generation++;
      if (list->copied_generation == was) list->copied_generation = list->generation;
      if (list->builtin_digest_generation == was) list->builtin_digest_generation = list->generation;
      note_change();
      if (hash_held)
        list->name_index_generation = list->generation;
      else
        dtd_index_token_names(list, true);
      return 0;
    }
  }
  // A vocabulary appended to a sorted list (each namespace a document
  // declares) is merged in rather than the whole list sorted again.
  bool merged = false;
  try {
    merged = merge_appended(list->entries, static_cast<size_t>(std::max(list->sorted_count, 0)), before);
  } catch (const std::bad_alloc&) {
    merged = false;
  }
  if (!merged) std::sort(list->entries.begin(), list->entries.end(), before);
  list->sorted_count = static_cast<int32_t>(list->entries.size());
  list->search_depth = dtd_search_depth(list->sorted_count);
  list->index_stale = true;
  ++list->generation;
  note_change();
  dtd_index_token_names(list, true);
  return 0;
}

int dtd::string_to_entry_index(token_list_s* list, const char* name, int* index) {
  if (index) *index = -1;
  if (!list || !name || list->entries.empty()) return ERROR_EOD;
  const bool exact = is_exact(list);
  const int sorted = std::min<int>(list->sorted_count, static_cast<int>(list->entries.size()));
  int found = -1;
  if (sorted > 0) found = name_index_usable(list, sorted) ? indexed_search(list, name, exact) : sorted_search(list, name, exact, sorted);
  if (found >= 0) {
    if (index) *index = found;
    return 0;
  }
  // Entries appended since the last sort.
  for (int i = sorted; i < static_cast<int>(list->entries.size()); ++i) {
    if (dtd_compare_names(name, list->entries[i].name, exact) == 0) {
      if (index) *index = i;
      return 0;
    }
  }
  return ERROR_EOD;
}

namespace {

// Sorts the entry numbers by token (stable: entries of one token stay in
// stored order) and makes the direct tables beside them.
[[gnu::noinline]] int rebuild_token_index(token_list_s* list) {
  const int count = static_cast<int>(list->entries.size());
  list->direct.clear();
  try {
    list->index.resize(count);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  for (int i = 0; i < count; ++i) list->index[i] = i;
  const std::vector<token_entry_s>& entries = list->entries;
  std::stable_sort(list->index.begin(), list->index.end(),
                   [&entries](int32_t a, int32_t b) { return entries[a].token < entries[b].token; });
  list->index_stale = false;
  make_direct_tables(list);
  return 0;
}

}  // namespace

int dtd::token_to_entry_index(token_list_s* list, uint32_t token, int* index) {
  if (index) *index = -1;
  if (!list || list->entries.empty()) return ERROR_EOD;
  if (list->index_stale || list->index.size() != list->entries.size()) {
    if (const int rc = rebuild_token_index(list); rc < 0) return rc;
  }
  const std::vector<token_entry_s>& entries = list->entries;
  const uint32_t high = token >> 16, low = token & 0xFFFFu;
  for (const token_list_s::direct_group_s& group : list->direct) {
    if (group.high != high || low >= group.places) continue;
    const int32_t found = group.entries[low];
    if (found < 0) return ERROR_EOD;
    // An entry whose token was changed in place falls back to the search.
    if (entries[found].token == token) {
      if (index) *index = found;
      return 0;
    }
    break;
  }
  // The key is compared directly: nothing is written past the list.
  auto it = std::lower_bound(list->index.begin(), list->index.end(), token,
                             [&entries](int32_t entry, uint32_t key) { return entries[entry].token < key; });
  if (it == list->index.end() || entries[*it].token != token) return ERROR_EOD;
  if (index) *index = *it;
  return 0;
}

int dtd::token_index_check(token_list_s* list) {
  if (!list) return ERROR_PARAMETER;
  const int count = static_cast<int>(list->entries.size());
  for (size_t i = 0; i < list->index.size(); ++i) {
    if (list->index[i] < 0 || list->index[i] >= count) {
      mb::internal("dtd::token_index_check", static_cast<int>(i), list->index[i]);
      return ERROR_SOFT;
    }
  }
  return 0;
}

int dtd::scan_token_list(const uint32_t* tokens, uint32_t token) {
  if (!tokens) return ERROR_EOD;
  for (int i = 0; tokens[i]; ++i)
    if (tokens[i] == token) return i;
  return ERROR_EOD;
}

// The namespace-aware look-up: back up to the first entry of the name, then
// take it (any namespace) or walk forward to the one of the namespace asked.
int dtd::name_to_token_in(token_list_s* list, const char* name, uint32_t* token, uint32_t name_space) {
  if (list->sorted_count != static_cast<int>(list->entries.size())) sort_token_list(list);
  int index = -1;
  int rc = string_to_entry_index(list, name, &index);
  if (rc < 0) {
    if (token) *token = TOKEN_ANY_NAMESPACE;
    return rc;
  }
  const bool exact = is_exact(list);
  const int count = static_cast<int>(list->entries.size());
  auto same_name = [&](int i) { return dtd_compare_names(list->entries[i].name, name, exact) == 0; };
  while (index > 0 && same_name(index - 1)) --index;
  if (name_space == TOKEN_ANY_NAMESPACE) {
    if (token) *token = list->entries[index].token;
    if (index + 1 < count && same_name(index + 1)) return ERROR_OVERFLOW;
    return index;
  }
  for (int i = index; i < count && same_name(i); ++i) {
    if (list->entries[i].name_space == name_space) {
      if (token) *token = list->entries[i].token;
      return i;
    }
  }
  if (token) *token = TOKEN_ANY_NAMESPACE;
  return ERROR_EOD;
}

// Copies a name in one of the letter cases: 0 upper, 1 lower, 2 first
// letter upper and the rest lower, 3 as stored, 4 upper after each hyphen.
int dtd::token_to_name_in(token_list_s* list, uint32_t token, char* buffer, int* length, int* index,
                          int letter_case) {
  if (length) *length = 0;
  if (index) *index = -1;
  if (buffer) buffer[0] = 0;
  int found = -1;
  int rc = token_to_entry_index(list, token, &found);
  if (rc < 0) return rc;
  const char* name = list->entries[found].name;
  int n = 0;
  if (buffer) {
    n = dtd_name_in_case(name, buffer, letter_case, xString::ansi_case_table());
  } else {
    while (name[n] && n < DTD_NAME_BUFFER - 1) ++n;
  }
  if (length) *length = n;
  if (index) *index = found;
  return 0;
}
