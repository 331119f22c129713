// Keyed array positions: the pool's key table maps a key name on one axis
// of one array to an element position, taking the next position on first use.
#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/script/variable_pool_types.h"

using namespace vp_detail;

namespace {

bool is_live(const vp_key_s& record) { return record.name[0] != 0; }

bool matches(const vp_key_s& record, int entry, int axis, const char* key) {
  return is_live(record) && record.entry == entry && record.axis == axis && record.name[0] == key[0] &&
         std::strncmp(record.name, key, VP_KEY_SIZE) == 0;
}

// A key's hash (vp_keys::hash, variable_pool.h) of its bytes up to its NUL
// or the table's name size, as the names are compared.
size_t key_hash(int entry, int axis, const char* key) {
  return vp_keys::hash(entry, axis, key, strnlen(key, VP_KEY_SIZE));
}

int plain_index(int entry) { return static_cast<int>(static_cast<uint32_t>(entry) & 0x00FFFFFF); }

// A table by record grown to hold record n (past its end), its room by
// doubling: the records past n are not written, so that the room beyond
// the table's last record costs no pages (filled to the doubled size at
// once, key_hashes and key_next of a table of many keys each held up to
// twice the pages they needed).
template <typename T>
void sized_to_hold(std::vector<T>& table, size_t n) {
  if (n >= table.capacity()) table.reserve(std::max(n + 1, table.capacity() * 2));
  table.resize(n + 1);
}

}  // namespace

// (Shared by every pool of every thread: a pool's epoch is never one
// another pool has had, so a key kept from one pool is never taken as
// found in another.)
void variable_pool::renew_key_epoch() {
  static std::atomic<uint64_t> epochs{0};
  keys_epoch = epochs.fetch_add(1, std::memory_order_relaxed) + 1;
}

vp_key_s* variable_pool::key_records(int* count) {
  *count = keys.pointer ? keys.used : 0;
  key_table = static_cast<vp_key_s*>(keys.pointer);
  return key_table;
}

// A record at the end of the table, allocated or grown as needed.
int variable_pool::new_key_record(int* record) {
  if (!mem::is_allocated(&keys)) {
    std::memset(&keys, 0, sizeof keys);
    keys.flags = MEM_SILENT;
    int result = mem::alloc(&keys, sizeof(vp_key_s), "(default)", "(default)", 0, 1);
    if (result < 0) return result;
  }
  if (keys.used >= keys.allocated) {
    // By half the table at least: the layer's own step stops doubling, and a
    // table of many keys would then move to fresh pages every few records.
    int result = mem::realloc(&keys, keys.allocated / 2);
    if (result < 0) return result;
  }
  key_table = static_cast<vp_key_s*>(keys.pointer);
  std::memset(&key_table[keys.used], 0, sizeof(vp_key_s));
  *record = keys.used++;
  return 0;
}

// Every live record from first_key on into the hash, the free ones into
// the free list. The hash starts at the size the last one needed at its
// fullest: a table cleared and filled again each round would else grow it
// from its least size by doubling, every key placed again at each step.
void variable_pool::index_keys(const vp_key_s* records, int count) {
  forget_keys();
  size_t size = key_slots_again;
  while (size < size_t(count - first_key) * 2) size *= 2;
  key_slots.assign(size, vp_keys::NO_SLOT);
  for (int n = first_key; n < count; ++n) {
    if (is_live(records[n]))
      index_key(records, n);
    else
      free_keys.push_back(n);
  }
}

void variable_pool::forget_keys() {
  if (!key_slots.empty()) {
    size_t size = LEAST_KEY_SLOTS;
    while (size < size_t(indexed_most) * 2) size *= 2;
    key_slots_again = size;
  }
  key_slots.clear();
  free_keys.clear();
  next_free_key = 0;
  indexed_keys = 0;
  indexed_most = 0;
}

// A record just filled into the hash, which grows to stay at most half full.
void variable_pool::index_key(const vp_key_s* records, int record) {
  const vp_key_s& made = records[record];
  index_hashed_key(record, key_hash(made.entry, made.axis, made.name), NO_EMPTY_SLOT);
}

// (empty: the free slot a probe for the key just missed it at, which is
// where it goes while the hash has not grown since; NO_EMPTY_SLOT: none.)
void variable_pool::index_hashed_key(int record, size_t hashed, size_t empty) {
  if (size_t(indexed_keys + 1) * 2 > key_slots.size()) {
    grow_key_slots();
    empty = NO_EMPTY_SLOT;
  }
  if (size_t(record) >= key_hashes.size()) sized_to_hold(key_hashes, size_t(record));
  key_hashes[size_t(record)] = static_cast<uint32_t>(hashed);
  const size_t mask = key_slots.size() - 1;
  size_t slot = empty <= mask ? empty : hashed & mask;
  while (key_slots[slot] != vp_keys::NO_SLOT) slot = (slot + 1) & mask;
  key_slots[slot] = vp_keys::slot_of(hashed, record);
  if (++indexed_keys > indexed_most) indexed_most = indexed_keys;
}

// The hash twice as large, each slot placed again by its record's hash
// (its high half in the slot, its low half in key_hashes).
void variable_pool::grow_key_slots() {
  std::vector<uint64_t> grown(key_slots.size() * 2, vp_keys::NO_SLOT);
  const size_t mask = grown.size() - 1;
  for (uint64_t slot : key_slots) {
    if (slot == vp_keys::NO_SLOT) continue;
    const size_t hashed = size_t((slot & 0xFFFFFFFF00000000ULL) | key_hashes[size_t(vp_keys::record_of(slot))]);
    size_t at = hashed & mask;
    while (grown[at] != vp_keys::NO_SLOT) at = (at + 1) & mask;
    grown[at] = slot;
  }
  key_slots.swap(grown);
}

inline int variable_pool::hashed_key_index(const vp_key_s* records, int count, int entry, int axis, const char* key,
                                           size_t length, size_t* hashed, int* free_record, size_t* empty) {
  if (key_slots.empty()) index_keys(records, count);
  *hashed = vp_keys::hash(entry, axis, key, length);
  const int found = find_hashed_key(records, *hashed, entry, axis, key, empty);
  if (found < 0 && free_record && next_free_key < free_keys.size()) *free_record = free_keys[next_free_key];
  return found;
}

int variable_pool::find_hashed_key(const vp_key_s* records, size_t hashed, int entry, int axis, const char* key,
                                   size_t* empty) const {
  const size_t mask = key_slots.size() - 1;
  for (size_t slot = hashed & mask;; slot = (slot + 1) & mask) {
    const uint64_t held = key_slots[slot];
    if (held == vp_keys::NO_SLOT) {
      *empty = slot;
      return ERROR_EOD;
    }
    if (vp_keys::tag_matches(held, hashed) && matches(records[vp_keys::record_of(held)], entry, axis, key))
      return vp_keys::record_of(held);
  }
}

int variable_pool::array_key_find_index(int entry, int axis, const char* key, int* free_record) {
  entry = plain_index(entry);
  if (free_record) *free_record = -1;
  if (key == nullptr) return ERROR_EOD;
  int count = 0;
  vp_key_s* records = key_records(&count);
  if (count - first_key > KEY_INDEX_START) {
    // No two live records hold one key, and none lies before first_key:
    // the one the hash finds is the first the search in order finds.
    size_t hashed = 0, empty = NO_EMPTY_SLOT;
    return hashed_key_index(records, count, entry, axis, key, strnlen(key, VP_KEY_SIZE), &hashed, free_record,
                            &empty);
  }
  for (int n = first_key; n < count; ++n) {
    if (matches(records[n], entry, axis, key)) return n;
    if (free_record && *free_record < 0 && !is_live(records[n])) *free_record = n;
  }
  return ERROR_EOD;
}

int variable_pool::key_text_searched(int entry, int axis, const char* key, size_t length) {
  int count = 0;
  vp_key_s* const records = key_records(&count);
  if (count - first_key > KEY_INDEX_START) {
    index_keys(records, count);
    return array_key_text_position(entry, axis, key, length);
  }
  for (int n = first_key; n < count; ++n)
    if (vp_keys::holds(records[n], entry, axis, key, length)) {
      last_key = n;
      return records[n].element;
    }
  return ERROR_EOD;
}

int variable_pool::array_key_get_position(int entry, int axis, const char* key) {
  int record = array_key_find_index(entry, axis, key, nullptr);
  return record < 0 ? record : key_table[record].element;
}

int variable_pool::array_key_get_index(int entry, int axis, const char* key) {
  entry = plain_index(entry);
  int free_record = -1;
  // (The key's length and hash, worked out once for the look-up and the
  // record made, with the free slot the look-up stopped at; a short
  // table's search in order needs none of them.)
  size_t length = 0;
  bool measured = key == nullptr;
  size_t hashed = 0, empty = NO_EMPTY_SLOT;
  bool hashed_yet = false;
  if (key) {
    int count = 0;
    vp_key_s* records = key_records(&count);
    int found = ERROR_EOD;
    if (count - first_key > KEY_INDEX_START) {
      length = strnlen(key, VP_KEY_SIZE);
      measured = true;
      found = hashed_key_index(records, count, entry, axis, key, length, &hashed, &free_record, &empty);
      hashed_yet = true;
    } else {
      found = array_key_find_index(entry, axis, key, &free_record);
    }
    if (found >= 0) return key_table[found].element;
  }
  int error = 0;
  vp_entry_s* record = array_entry(entry, &error);
  if (record == nullptr) return error;
  if (axis < 0 || axis >= axis_count(record)) return name_error(record, VP_ERROR_UNDEFINED_AXIS);
  // Keys of 80 or more characters are refused before anything is taken.
  if (!measured) length = strnlen(key, VP_KEY_SIZE);
  if (length >= size_t(VP_KEY_SIZE)) return ERROR_OVERFLOW;
  // The next position on the axis, growing it when it is full.
  int element = record->value.array.axis[axis].depth + 1;
  if (element >= record->value.array.axis[axis].size) {
    int result = array_expand(entry, axis, element);
    if (result < 0) return result;
    record = entry_at(entry);
  }
  record->value.array.axis[axis].depth = element;
  if (length == 0) return element;  // reserved; no record is kept
  int slot = free_record;
  if (slot < 0) {
    int result = new_key_record(&slot);
    if (result < 0) return result;
  } else if (!key_slots.empty()) {
    ++next_free_key;
  }
  // (A record free or new is all zeros, so the name needs its bytes and
  // terminator alone.)
  vp_key_s& target = key_table[slot];
  ++keys_written;
  std::memcpy(target.name, key, length);
  target.name[length] = 0;
  target.entry = entry;
  target.axis = axis;
  target.element = element;
  if (size_t(slot) >= key_next.size()) sized_to_hold(key_next, size_t(slot));
  key_next[size_t(slot)] = key_chain(entry);
  if (size_t(entry) >= key_chains.size()) key_chains.resize(size_t(entry) + 1, -1);
  key_chains[size_t(entry)] = slot;
  if (!key_slots.empty())
    index_hashed_key(slot, hashed_yet ? hashed : vp_keys::hash(entry, axis, target.name, length),
                     hashed_yet ? empty : NO_EMPTY_SLOT);
  position_key(entry, axis, element, slot);
  last_key = slot;
  return element;
}

// The axis's list of key records by position, made from the table when
// the axis has none (the axis is one of the array's).
std::vector<int32_t>* variable_pool::key_positions_of(int entry, int axis) {
  const uint64_t of = positions_key(entry, axis);
  if (last_positions != nullptr && last_positions_of == of) return last_positions;
  key_positions_s& list = key_positions[of];
  std::vector<int32_t>& positions = list.positions;
  if (!list.made) {
    list.made = true;
    ++key_positions_made;
    positions.clear();
    int count = 0;
    const vp_key_s* records = key_records(&count);
    for (int n = key_chain(entry); n >= 0; n = key_next[size_t(n)]) {
      const vp_key_s& key = records[n];
      if (key.axis != axis || key.element < 0) continue;
      if (size_t(key.element) >= positions.size()) positions.resize(size_t(key.element) + 1, -1);
      int32_t& held = positions[size_t(key.element)];
      if (held < 0 || n < held) held = n;
    }
#ifndef NDEBUG
    // drop_keys and the listings trust that every live record of an array
    // is on its chain; a writer of records that skipped it is caught here.
    std::vector<int32_t> scanned;
    for (int n = 0; n < count; ++n) {
      const vp_key_s& key = records[n];
      if (!is_live(key) || key.entry != entry || key.axis != axis || key.element < 0) continue;
      if (size_t(key.element) >= scanned.size()) scanned.resize(size_t(key.element) + 1, -1);
      if (scanned[size_t(key.element)] < 0) scanned[size_t(key.element)] = n;
    }
    assert(scanned == positions);
#endif
  }
  last_positions = &positions;
  last_positions_of = of;
  return last_positions;
}

// An axis's list forgotten, its room kept.
void variable_pool::forget_key_position(uint64_t of) {
  auto at = key_positions.find(of);
  if (at == key_positions.end() || !at->second.made) return;
  at->second.made = false;
  at->second.positions.clear();
  --key_positions_made;
}

void variable_pool::forget_key_positions() {
  last_positions = nullptr;
  if (key_positions_made == 0) return;
  // (Past a few axes' lists, the room is given back too.)
  constexpr size_t MOST_KEPT = 8;
  if (key_positions.size() > MOST_KEPT) {
    key_positions.clear();
  } else {
    for (auto& [of, list] : key_positions) {
      list.made = false;
      list.positions.clear();
    }
  }
  key_positions_made = 0;
}

// A record just filled into its axis's list, when the axis has one. A
// record may take a free one before a live record holding the same
// position (the axis's depth set back), and so come first.
void variable_pool::position_key(int entry, int axis, int element, int record) {
  if (key_positions_made == 0 || element < 0) return;
  const uint64_t of = positions_key(entry, axis);
  std::vector<int32_t>* positions = nullptr;
  if (last_positions != nullptr && last_positions_of == of) {
    positions = last_positions;
  } else {
    auto at = key_positions.find(of);
    if (at == key_positions.end() || !at->second.made) return;
    positions = &at->second.positions;
  }
  if (size_t(element) >= positions->size()) positions->resize(size_t(element) + 1, -1);
  int32_t& held = (*positions)[size_t(element)];
  if (held < 0 || record < held) held = record;
}

int variable_pool::array_key_get_name(int entry, int axis, int element, char* out) {
  entry = plain_index(entry);
  if (out) out[0] = 0;
  vp_entry_s* record = entry_at(entry);
  if (record == nullptr) return ERROR_RANGE;
  if (!is_array_entry(record)) return name_error(record, VP_ERROR_NOT_DIMENSIONAL);
  if (axis < 0 || axis >= axis_count(record)) return ERROR_RANGE;
  int count = 0;
  const vp_key_s* records = key_records(&count);
  if (element < 0 || count <= first_key) return ERROR_EOD;
  const std::vector<int32_t>& positions = *key_positions_of(entry, axis);
  if (size_t(element) >= positions.size() || positions[size_t(element)] < 0) return ERROR_EOD;
  const int n = positions[size_t(element)];
  if (out) std::memcpy(out, records[n].name, VP_KEY_SIZE);
  return n;
}

int variable_pool::array_is_var_keyed(int entry) { return key_chain(plain_index(entry)) >= 0 ? 1 : 0; }

int variable_pool::array_is_dimension_keyed(int entry, int axis) {
  entry = plain_index(entry);
  const vp_key_s* const records = static_cast<const vp_key_s*>(keys.pointer);
  for (int n = key_chain(entry); n >= 0; n = key_next[size_t(n)])
    if (records[n].axis == axis) return 1;
  return 0;
}

int variable_pool::array_get_key_list(int entry, int axis, mem_object* list) {
  entry = plain_index(entry);
  if (list == nullptr) return ERROR_PARAMETER;
  mem_acd_s* acd = *list;
  if (mem::is_allocated(acd)) {
    if (acd->element_size != static_cast<int>(sizeof(vp_key_list_s))) {
      mb::internal("variable_pool::array_get_key_list", 1, -1);
      return ERROR_CONDITION;
    }
    acd->used = 0;
  } else {
    int result = list->alloc(sizeof(vp_key_list_s), "(default)", "(default)", 0);
    if (result < 0) return result;
  }
  int count = 0;
  vp_key_s* records = key_records(&count);
  // In the table's order, as a search in order meets them.
  thread_local std::vector<int32_t> listed;
  listed.clear();
  for (int n = key_chain(entry); n >= 0; n = key_next[size_t(n)])
    if (records[n].axis == axis) listed.push_back(n);
  std::sort(listed.begin(), listed.end());
  for (const int32_t n : listed) {
    const vp_key_s& key = records[n];
    if (acd->used + 1 >= acd->allocated) {
      int result = list->realloc(acd->allocated / 2);
      if (result < 0) return result;
    }
    static_cast<vp_key_list_s*>(acd->pointer)[acd->used++] = vp_key_list_s{key.element, 0, key.name};
  }
  return acd->used;
}

// Frees every key of an array; the first live record is searched from then on.
void variable_pool::drop_keys(int entry) {
  entry = plain_index(entry);
  int count = 0;
  vp_key_s* records = key_records(&count);
  // The hash is kept when it will still be used and the array held few of
  // its keys (taking them out costs more than hashing a key again does):
  // the array's records taken out of it (each record's hash read again from
  // its slot and key_hashes), and added to the free list in order, so that keys
  // take the records they took when the hash was made again from the table
  // (the order key names are listed in). A clear of a small array beside a
  // large one would otherwise have the next look-up hash every key of the
  // pool again.
  // (dropped runs newest first, as the chain does; taking the records out
  // of the hash below does not depend on their order, and the free list's
  // merge at the end sorts them.)
  thread_local std::vector<int32_t> dropped;
  dropped.clear();
  const int head = key_chain(entry);
  for (int n = head; n >= 0; n = key_next[size_t(n)]) dropped.push_back(n);
  // The first live record of another array: no live record lies before
  // first_key, and those from there to it are free or the array's own.
  int first_live = -1;
  for (int n = first_key; n < count; ++n)
    if (is_live(records[n]) && records[n].entry != entry) {
      first_live = n;
      break;
    }
  // An array with no keys frees nothing: the table stays as it is unless
  // its start moves.
  if (dropped.empty() && (first_live == first_key || count == 0)) return;
  bool indexed = !key_slots.empty() && first_live >= 0 && count - first_live > KEY_INDEX_START &&
                 dropped.size() * 3 <= size_t(indexed_keys);
  if (indexed) {
    const size_t mask = key_slots.size() - 1;
    auto home = [&](int32_t record) { return size_t(key_hashes[size_t(record)]) & mask; };
    for (const int32_t n : dropped) {
      size_t hole = home(n);
      while (key_slots[hole] != vp_keys::NO_SLOT && vp_keys::record_of(key_slots[hole]) != n) hole = (hole + 1) & mask;
      if (key_slots[hole] == vp_keys::NO_SLOT) {
        indexed = false;
        break;
      }
      // (Each slot after the hole in its run moves into it unless its
      // record's home lies between the hole and the slot.)
      for (size_t next = (hole + 1) & mask; key_slots[next] != vp_keys::NO_SLOT; next = (next + 1) & mask) {
        if (((next - home(vp_keys::record_of(key_slots[next]))) & mask) >= ((next - hole) & mask)) {
          key_slots[hole] = key_slots[next];
          hole = next;
        }
      }
      key_slots[hole] = vp_keys::NO_SLOT;
      --indexed_keys;
    }
  }
  for (const int32_t n : dropped) std::memset(&records[n], 0, sizeof records[n]);
  if (head >= 0) key_chains[size_t(entry)] = -1;
  renew_key_epoch();
  if (key_positions_made != 0)
    for (int axis = 0; axis < 3; ++axis) forget_key_position(positions_key(entry, axis));
  last_positions = nullptr;
  // With no live key left the table starts over, so freed records are reused.
  if (first_live < 0) {
    forget_keys();
    keys.used = 0;
    first_key = 0;
    return;
  }
  first_key = first_live;
  if (!indexed) {
    forget_keys();
    close_key_gap();
    return;
  }
  // The free records past first_key in order: those still free merged with
  // those just freed, from the back. (Records taken again from the free list
  // may lie anywhere on the chain, so dropped may be out of order.)
  std::reverse(dropped.begin(), dropped.end());
  if (!std::is_sorted(dropped.begin(), dropped.end())) std::sort(dropped.begin(), dropped.end());
  free_keys.erase(free_keys.begin(), free_keys.begin() + std::ptrdiff_t(next_free_key));
  next_free_key = 0;
  size_t old = free_keys.size(), made = dropped.size();
  free_keys.resize(old + made);
  for (size_t at = free_keys.size(); made > 0;)
    free_keys[--at] = old > 0 && free_keys[old - 1] > dropped[made - 1] ? free_keys[--old] : dropped[--made];
  free_keys.erase(free_keys.begin(), std::lower_bound(free_keys.begin(), free_keys.end(), first_key));
  close_key_gap();
}

// The free records before first_key are never searched again: once they
// are as many as the records from there on, the rest of the table moves
// down over them. Each record keeps its place among the others, so the
// search, the listings and the positions find what they found before; an
// array cleared and filled again beside another's live key would else
// grow the table by its whole size at every round. (Called after the key
// epoch is renewed: no record found before is trusted again.)
void variable_pool::close_key_gap() {
  constexpr int LEAST_GAP = 32;
  const int shift = first_key, count = keys.pointer ? keys.used : 0;
  if (shift < LEAST_GAP || shift > count || shift < count - shift) return;
  const int kept = count - shift;
  vp_key_s* const records = static_cast<vp_key_s*>(keys.pointer);
  std::memmove(records, records + shift, size_t(kept) * sizeof(vp_key_s));
  keys.used = kept;
  first_key = 0;
  auto moved = [shift](int32_t record) { return record >= shift ? record - shift : -1; };
  // (A free record's key_next is stale; only live records' are read.)
  const size_t chained = std::min(key_next.size(), size_t(count));
  for (size_t n = size_t(shift); n < chained; ++n) key_next[n - size_t(shift)] = moved(key_next[n]);
  for (int32_t& head : key_chains) head = moved(head);
  if (key_hashes.size() > size_t(shift))
    std::memmove(key_hashes.data(), key_hashes.data() + shift,
                 (std::min(key_hashes.size(), size_t(count)) - size_t(shift)) * sizeof(uint32_t));
  for (uint64_t& slot : key_slots)
    if (slot != vp_keys::NO_SLOT) slot = vp_keys::slot_of(size_t(slot), vp_keys::record_of(slot) - shift);
  for (int32_t& record : free_keys) record -= shift;
  last_key = moved(last_key);
  if (key_positions_made != 0)
    for (auto& [of, list] : key_positions)
      if (list.made)
        for (int32_t& record : list.positions) record = moved(record);
}
