// The token table: filling from lists, sorting, and bisection by name and by
// token. While entries are being added their names are pool positions,
// because the pool moves as it grows; the sort turns them into pointers.
#include "FrameWork/Support/strings/token_table.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Entries that fill one page of the entry array.
constexpr int ENTRIES_PER_PAGE = MEM_PAGE / static_cast<int>(sizeof(gtm_entry_s));

// While entries are being added, the name field carries an integer pool position cast to a
// pointer. It must not be dereferenced until positions_to_names has run; name_as_position undoes
// the cast.
char* position_as_name(int position) { return reinterpret_cast<char*>(static_cast<uintptr_t>(position)); }
int name_as_position(const char* name) { return static_cast<int>(reinterpret_cast<uintptr_t>(name)); }

// Folds only A to Z. Bytes above 127 come back unchanged, so accented letters in different case
// stay different.
int lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

int compare_with_case(const char* first, const char* second) {
  // strcmp promises only a sign, so the result is brought down to -1, 0 or 1.
  const int result = std::strcmp(first, second);
  return result < 0 ? -1 : result > 0 ? 1 : 0;
}

int compare_no_case(const char* first, const char* second) {
  const auto* a = reinterpret_cast<const unsigned char*>(first);
  const auto* b = reinterpret_cast<const unsigned char*>(second);
  // Testing only *a for the end is enough: if b ends first, its 0 differs from the byte in a and
  // the loop stops there.
  while (*a != 0 && lower(*a) == lower(*b)) {
    ++a;
    ++b;
  }
  // Letters are compared in lower case, so 'Z' counts as 122 and sorts after '_' (95), whereas
  // strcmp puts 'Z' (90) before it. The two orders differ, which is why a look-up has to compare
  // the way the last sort did.
  const int difference = lower(*a) - lower(*b);
  return difference < 0 ? -1 : difference > 0 ? 1 : 0;
}

// 2 + the number of significant bits of the count.
int search_steps(int count) {
  // For 5 entries (binary 101) this gives 3 bits and 5 steps; for 1000 it gives 10 bits and 12
  // steps. An empty table still gets 2, so a step count of 0 means that no sort or load has
  // happened since the last reset.
  int bits = 0;
  for (uint32_t rest = static_cast<uint32_t>(count); rest != 0; rest >>= 1) ++bits;
  return 2 + bits;
}

// Bisection shared by both look-ups: compare(mid) gives the sought key's
// order against probe mid. The probe found, or -1.
template <typename compare_t>
int bisect(int count, int steps, compare_t compare) {
  // The key, if present, lies in [lo, hi). With 5 entries and the key at position 4, the probes
  // are 2, 3 and 4. The caller must rule out an empty table, because position 0 is probed even
  // when count is 0.
  int lo = 0;
  int hi = count;
  int mid = count / 2;
  // The step limit is what ends a failed search: lo is set to mid and not mid + 1, so once hi is
  // lo + 1 the same probe would repeat for ever.
  for (int step = 0; step < steps; ++step) {
    const int order = compare(mid);
    if (order == 0) return mid;
    if (order > 0)
      lo = mid;
    else
      hi = mid;
    mid = (lo + hi) / 2;
  }
  return -1;
}

}  // namespace

gtm::gtm() : pool(nullptr) {}

gtm::~gtm() {
  // Only the entry array is released here. An image, or names left outside by load_rows, belong to
  // the caller.
  if (array.handle != nullptr) mem::release(&array);
}

gtm_entry_s* gtm::entries() const { return static_cast<gtm_entry_s*>(array.pointer); }

bool gtm::has_entries() const { return state & GTM_IMAGE ? image.count > 0 : array.handle != nullptr && array.used > 0; }

gtm_entry_s gtm::entry_at(int position) const {
  // Image rows hold name offsets, so an entry is put together on each call, with zero data words.
  // It is returned by value because no gtm_entry_s exists in memory for it. The position is not
  // checked; callers keep it in range.
  if (!(state & GTM_IMAGE)) return entries()[position];
  const gtm_sorted_entry_s& row = image.sorted[position];
  return gtm_entry_s{const_cast<char*>(image.names + row.name), row.token, 0, 0, 0};
}

int32_t gtm::token_order_at(int at) const { return state & GTM_IMAGE ? image.token_order[at] : array.index_arrays[0][at]; }

// A table that reads an image takes its own copy before it changes.
int gtm::copy_image_in() {
  if (!(state & GTM_IMAGE)) return 0;
  // The description of the image is saved before the members are cleared, because load_sorted
  // refuses a table whose state is not 0. Afterwards the entries are in the array, the names in
  // the pool, and the token index is in place.
  const sorted_image_s from = image;
  image = sorted_image_s{};
  state = 0;
  steps = 0;
  return load_sorted(from.names, from.size, from.sorted, from.count, from.token_order);
}

// Names read where load_rows found them move into the pool before the
// first addition: while it fills, the table holds its names as positions.
int gtm::copy_names_in() {
  if (!(state & GTM_NAMES_OUTSIDE)) return 0;
  // Works on the array that load_rows filled; names go into the pool in table order.
  gtm_entry_s* table = entries();
  for (int i = 0; i < array.used; ++i) {
    int position = 0;
    const int result = pool.put_string(table[i].name, -1, &position);
    if (result < 0) return result;
    table[i].name = position_as_name(position);
  }
  // Setting GTM_FILLING tells start_filling that the names are positions already. Otherwise it
  // would run names_to_positions, which subtracts the pool's base from them.
  state = (state | GTM_FILLING) & ~(GTM_NAMES_OUTSIDE | GTM_TOKEN_INDEX);
  return 0;
}

int gtm::alloc(int capacity, int pool_size) {
  // A second call is refused because it would overwrite the handle of the array already held.
  if (array.handle != nullptr) {
    mb::internal("mem::alloc", 1, -1);
    return ERROR_CONDITION;
  }
  if (capacity < 0 || pool_size < 0) return ERROR_PARAMETER;
  const int result = mem::alloc(&array, sizeof(gtm_entry_s), "Array", "GTM",
                                capacity == 0 ? ENTRIES_PER_PAGE : capacity, 0);
  if (result < 0) return result;
  return pool_size != 0 ? pool.init_pool(pool_size) : 0;
}

int gtm::get_item_count() const { return state & GTM_IMAGE ? image.count : array.used; }

int gtm::reset() {
  if (array.handle != nullptr) mem::reset(&array, 0);
  // Forgetting the image and clearing the state makes the table acceptable to the load functions
  // again, since they demand a state of 0.
  image = sorted_image_s{};
  steps = 0;
  state = 0;
  if (pool.is_pool_allocated()) pool.reset();
  return 0;
}

int gtm::make_room(int next_count) {
  // Keeps spare entries beyond the next one: with 100 allocated, the array grows once next_count
  // reaches 98. Growing may move the array, so pointers from entries() must be fetched again
  // afterwards.
  if (next_count + 2 < array.allocated) return 0;
  return mem::realloc(&array, 0);
}

void gtm::names_to_positions() {
  // Has to run before the pool takes another string, while the old base still matches the
  // pointers. A name 12 bytes past the base becomes position 12. Each name must lie in the pool,
  // so names from load_rows go through copy_names_in instead.
  const char* base = pool.get_string_pointer(0);
  gtm_entry_s* table = entries();
  for (int i = 0; i < array.used; ++i) table[i].name = position_as_name(static_cast<int>(table[i].name - base));
}

void gtm::positions_to_names() {
  // The pointers made here hold only until the pool next grows, so every later addition turns them
  // back into positions first.
  gtm_entry_s* table = entries();
  for (int i = 0; i < array.used; ++i) table[i].name = pool.get_string_pointer(name_as_position(table[i].name));
}

// Steps 1 to 4 of every addition.
int gtm::start_filling() {
  // The image comes first, since copying it in gives the table its array and pooled names. Names
  // outside the pool follow, then the array is created if there is still none.
  if (int result = copy_image_in(); result < 0) return result;
  if (int result = copy_names_in(); result < 0) return result;
  if (array.handle == nullptr) {
    const int result = alloc(0, 0);
    if (result < 0) return result;
  }
  const int result = make_room(array.used);
  if (result < 0) return result;
  // Done only on the change from a finished table to a filling one; a second run would subtract
  // the base from values that are positions already.
  if (!(state & GTM_FILLING) && array.used > 0) names_to_positions();
  // The token index does not cover the entry about to be added, so it is dropped and made again
  // when next needed.
  state = (state | GTM_FILLING) & ~GTM_TOKEN_INDEX;
  return 0;
}

int gtm::add_entry(const char* name, uint32_t token, uint32_t data1, uint32_t data2, uint32_t data3) {
  if (name == nullptr) return ERROR_PARAMETER;
  int result = start_filling();
  if (result < 0) return result;
  int position = 0;
  result = pool.put_string(name, -1, &position);
  if (result < 0) return result;
  // The entry is written only after its name is stored, and array.used goes up last, so a failed
  // store leaves the count unchanged.
  entries()[array.used] = gtm_entry_s{position_as_name(position), token, data1, data2, data3};
  ++array.used;
  return 0;
}

int gtm::add_list(const gtm_s_entry_s* list) {
  if (list == nullptr) return ERROR_PARAMETER;
  int result = start_filling();
  if (result < 0) return result;
  int count = array.used;
  // Either a null name or an empty one ends the list, so an empty name can enter the table through
  // add_entry but not from here.
  for (const gtm_s_entry_s* row = list; row->name != nullptr && row->name[0] != 0; ++row) {
    result = make_room(count);
    if (result < 0) return result;
    int position = 0;
    result = pool.put_string(row->name, -1, &position);
    // On failure array.used still has its old value, so none of this list's rows count as entries;
    // the table does stay in the filling state.
    if (result < 0) return result;
    entries()[count++] = gtm_entry_s{position_as_name(position), row->token, 0, 0, 0};
  }
  // The count changes only once the whole list is in.
  array.used = count;
  return 0;
}

int gtm::sort(int mode) {
  if (int result = copy_image_in(); result < 0) return result;
  if (array.handle == nullptr) {
    mb::internal("gtm::sort", 1, -1);
    return ERROR_CONDITION;
  }
  // The comparisons read names as text, so positions must become pointers first. A table that is
  // not filling has pointers already and can be sorted again directly, for example in the other
  // mode.
  if (state & GTM_FILLING) positions_to_names();
  const bool with_case = mode & GTM_SORT_CASE;
  gtm_entry_s* table = entries();
  // Stable: of equal names, the one registered first stays first and is the one found.
  std::stable_sort(table, table + array.used, [with_case](const gtm_entry_s& a, const gtm_entry_s& b) {
    return (with_case ? sort_with_case(&a, &b) : sort_no_case(&a, &b)) < 0;
  });
  // Sorting moves entries, and the token index holds positions in name order, so an earlier index
  // no longer fits. GTM_NAMES_OUTSIDE stays set, because sorting does not bring outside names into
  // the pool.
  state &= ~(GTM_FILLING | GTM_SORTED_WITH_CASE | GTM_TOKEN_INDEX);
  if (with_case) state |= GTM_SORTED_WITH_CASE;
  steps = search_steps(array.used);
  return 0;
}

int gtm::create_token_index() {
  // sort_tokens reads the entry array and not an image, so an image must be copied in before
  // sorting the index.
  if (int result = copy_image_in(); result < 0) return result;
  if (array.handle == nullptr) return ERROR_CONDITION;
  const int result = mem::fill_index_array(&array, 0);
  if (result < 0) return result;
  int32_t* index = array.index_arrays[0];
  // Only the index is rearranged; the entries keep their name order. std::sort is not stable, so
  // entries with equal tokens come in no promised order.
  std::sort(index, index + array.index_used[0],
            [this](const int32_t& a, const int32_t& b) { return sort_tokens(this, &a, &b) < 0; });
  state |= GTM_TOKEN_INDEX;
  return 0;
}

// An empty table with room for count entries: ERROR_CONDITION when the
// table holds entries or state.
int gtm::empty_room_for(int count) {
  if (array.handle == nullptr) {
    const int result = alloc(0, 0);
    if (result < 0) return result;
  }
  // A state other than 0 also catches a table that reads an image, whose array may be empty.
  if (array.used != 0 || state != 0) return ERROR_CONDITION;
  // One growth may not be enough for a large count, hence the loop. It stops at the same margin
  // that make_room keeps.
  while (count + 2 >= array.allocated) {
    const int result = mem::realloc(&array, 0);
    if (result < 0) return result;
  }
  return 0;
}

int gtm::load_sorted(const char* names, int size, const gtm_sorted_entry_s* sorted, int count,
                     const int32_t* token_order) {
  // The last byte must be NUL so that a name starting at any offset below size ends inside the
  // text.
  if (names == nullptr || sorted == nullptr || token_order == nullptr || size < 1 || count < 0 ||
      names[size - 1] != 0)
    return ERROR_PARAMETER;
  if (const int result = empty_room_for(count); result < 0) return result;
  // One store lays the names out as one store per name would.
  int origin = 0;
  int result = pool.put_string(names, size - 1, &origin);
  if (result < 0) return result;
  // The base is taken after the store, which may have moved the pool. For the names "ab" and "cd"
  // the offsets are 0 and 3, so the second entry points to base + 3.
  char* base = pool.get_string_pointer(origin);
  gtm_entry_s* table = entries();
  for (int i = 0; i < count; ++i) {
    // The names are in the pool by now, so a bad offset empties the table before the error is
    // returned.
    if (sorted[i].name < 0 || sorted[i].name >= size) return reset(), ERROR_PARAMETER;
    table[i] = gtm_entry_s{base + sorted[i].name, sorted[i].token, 0, 0, 0};
  }
  array.used = count;
  state = GTM_SORTED_WITH_CASE;
  steps = search_steps(count);
  result = mem::fill_index_array(&array, 0);
  if (result < 0) return reset(), result;
  int32_t* index = array.index_arrays[0];
  // The given order overwrites what fill_index_array put there, which saves the sort by token.
  // Each position is checked, as look-ups use it to index the entries unchecked.
  for (int i = 0; i < array.index_used[0]; ++i) {
    if (token_order[i] < 0 || token_order[i] >= count) return reset(), ERROR_PARAMETER;
    index[i] = token_order[i];
  }
  state |= GTM_TOKEN_INDEX;
  return 0;
}

int gtm::load_rows(const gtm_s_entry_s* rows, int count) {
  if (rows == nullptr || count < 0) return ERROR_PARAMETER;
  // The whole list is checked before the table is touched, so a refused list changes nothing.
  // Equal neighbours are allowed; only a falling pair is an error.
  for (int i = 0; i < count; ++i) {
    if (rows[i].name == nullptr) return ERROR_PARAMETER;
    if (i > 0 && std::strcmp(rows[i - 1].name, rows[i].name) > 0) return ERROR_PARAMETER;
  }
  if (const int result = empty_room_for(count); result < 0) return result;
  gtm_entry_s* table = entries();
  for (int i = 0; i < count; ++i) table[i] = gtm_entry_s{const_cast<char*>(rows[i].name), rows[i].token, 0, 0, 0};
  array.used = count;
  // The token index bit is left out, so the first look-up by token builds the index.
  // GTM_NAMES_OUTSIDE makes the first addition copy the names into the pool.
  state = GTM_SORTED_WITH_CASE | GTM_NAMES_OUTSIDE;
  steps = search_steps(count);
  return 0;
}

int gtm::load_image(const char* names, int size, const gtm_sorted_entry_s* sorted, int count,
                    const int32_t* token_order) {
  if (names == nullptr || sorted == nullptr || token_order == nullptr || size < 1 || count < 0 ||
      names[size - 1] != 0)
    return ERROR_PARAMETER;
  if ((array.handle != nullptr && array.used != 0) || state != 0) return ERROR_CONDITION;
  const sorted_image_s given{names, size, sorted, count, token_order};
  // This reads each entry of the image once; load_checked_image skips that cost and relies on the
  // caller having done the check.
  if (!gtm_image_in_range(given)) return ERROR_PARAMETER;
  return load_checked_image(given);
}

int gtm::load_checked_image(const sorted_image_s& checked) {
  if (checked.names == nullptr || checked.sorted == nullptr || checked.token_order == nullptr || checked.size < 1 ||
      checked.count < 0)
    return ERROR_PARAMETER;
  if ((array.handle != nullptr && array.used != 0) || state != 0) return ERROR_CONDITION;
  // The name hashes are not taken over, so the pointer to them in the table's own copy stays null.
  // Nothing is allocated here.
  image = sorted_image_s{checked.names, checked.size, checked.sorted, checked.count, checked.token_order};
  // All three bits are set at once because an image brings its token order with it, so no index
  // has to be built.
  state = GTM_SORTED_WITH_CASE | GTM_TOKEN_INDEX | GTM_IMAGE;
  steps = search_steps(checked.count);
  return 0;
}

int gtm::get_entry_by_index(int position, gtm_entry_s* out) {
  if (out == nullptr) return ERROR_PARAMETER;
  // A position out of range clears the output, so the caller is not left with the entry from an
  // earlier call. This lets a loop count up until ERROR_EOD.
  if (position < 0 || position >= get_item_count()) {
    *out = gtm_entry_s{};
    return ERROR_EOD;
  }
  *out = entry_at(position);
  return 0;
}

int gtm::string_to_index(const char* name, int* position) {
  // An empty or never allocated table is simply a miss, while searching during filling is reported
  // as misuse, because the names are then positions and not text.
  if (!has_entries()) return ERROR_EOD;
  if (state & GTM_FILLING) {
    mb::internal("gtm::string_to_index", 2, -1);
    return ERROR_CONDITION;
  }
  if (steps == 0 || name == nullptr) return ERROR_EOD;
  // The search must follow the order the table was sorted in, or bisection would turn the wrong
  // way.
  const bool with_case = state & GTM_SORTED_WITH_CASE;
  const int found = bisect(get_item_count(), steps, [&](int mid) {
    const char* probe = entry_at(mid).name;
    return with_case ? compare_with_case(name, probe) : compare_no_case(name, probe);
  });
  if (found < 0) return ERROR_EOD;
  // A null position is allowed, for callers who only ask whether the name exists.
  if (position != nullptr) *position = found;
  return 0;
}

int gtm::string_to_token(const char* name, uint32_t* token) {
  int position = 0;
  const int result = string_to_index(name, &position);
  // On a miss *token is left as it was.
  if (result < 0) return result;
  if (token != nullptr) *token = entry_at(position).token;
  return 0;
}

int gtm::string_to_entry(const char* name, gtm_entry_s* out) {
  int position = 0;
  const int result = string_to_index(name, &position);
  if (result < 0) return result;
  if (out != nullptr) *out = entry_at(position);
  return 0;
}

int gtm::token_to_index(uint32_t token, int* position) {
  if (state & GTM_IMAGE) {
    if (image.count == 0 || steps == 0) return ERROR_EOD;
    // Bisects the token order, whose values are positions in name order. With tokens 30, 10, 20 in
    // name order, token_order is 1, 2, 0. Looking for 30 probes slot 1 (token 20), then slot 2
    // (token 30), and the answer is token_order[2], position 0.
    const int found = bisect(image.count, steps, [&](int mid) {
      const uint32_t probe = image.sorted[image.token_order[mid]].token;
      return token == probe ? 0 : token > probe ? 1 : -1;
    });
    if (found < 0) return ERROR_EOD;
    if (position != nullptr) *position = image.token_order[found];
    return 0;
  }
  // Here a table without an array is reported as misuse, where string_to_index treats it as a
  // miss.
  if (array.handle == nullptr || (state & GTM_FILLING)) {
    mb::internal("gtm::token_to_index", array.handle == nullptr ? 1 : 2, -1);
    return ERROR_CONDITION;
  }
  // The index is built on demand: additions and sorts clear its bit, so the first look-up by token
  // after them pays for a new one.
  if (array.index_handles[0] == nullptr || !(state & GTM_TOKEN_INDEX)) {
    const int result = create_token_index();
    if (result < 0) return result;
  }
  if (array.used == 0 || steps == 0) return ERROR_EOD;
  const gtm_entry_s* table = entries();
  const int32_t* index = array.index_arrays[0];
  const int found = bisect(array.index_used[0], steps, [&](int mid) {
    const uint32_t probe = table[index[mid]].token;
    // Tokens are compared and not subtracted, because an unsigned difference would wrap: 1 - 2
    // gives 0xFFFFFFFF.
    return token == probe ? 0 : token > probe ? 1 : -1;
  });
  if (found < 0) return ERROR_EOD;
  if (position != nullptr) *position = index[found];
  return 0;
}

int gtm::token_to_string(uint32_t token, char* out) {
  // Cleared first so that the caller has an empty string when the look-up fails.
  if (out != nullptr) out[0] = 0;
  int position = 0;
  const int result = token_to_index(token, &position);
  if (result < 0) return result;
  if (out != nullptr) std::strcpy(out, entry_at(position).name);
  // Position 0 is a valid success, so callers must test for a negative result. With a null out the
  // call gives just the position.
  return position;
}

int gtm::dump() {
  support::adm_printf("Element Array:");
  // While filling, the name field is a pool position, and printing it as a string would read from
  // a meaningless address.
  const bool names_ready = !(state & GTM_FILLING);
  const int count = get_item_count();
  for (int i = 0; i < count; ++i) {
    const gtm_entry_s e = entry_at(i);
    support::adm_printf("\t%4d :%-32s: %08X - %08X %08X", i, names_ready ? e.name : "", e.token, e.data1, e.data2);
  }
  // Every name must lead back to an entry with its own token.
  for (int i = 0; i < count && names_ready; ++i) {
    const gtm_entry_s e = entry_at(i);
    uint32_t token = 0;
    const int result = string_to_token(e.name, &token);
    if (result < 0 || token != e.token) {
      // An rc of 0 here means that the name was found but led to an entry with another token, as
      // happens when two entries share a name and differ in token.
      support::adm_printf("    Search Test FAILED on %d - rc = %d", i, result < 0 ? result : 0);
      return 0;
    }
  }
  support::adm_printf("    Search Test PASSED");
  return 0;
}

int gtm::dump_indexed() {
  support::adm_printf("Element Array:");
  // Lists only an index that already exists; unlike token_to_index it does not build one.
  if (!(state & GTM_TOKEN_INDEX) || (state & GTM_FILLING)) return 0;
  const int count = state & GTM_IMAGE ? image.count : array.index_used[0];
  for (int i = 0; i < count; ++i) {
    const int32_t at = token_order_at(i);
    const gtm_entry_s e = entry_at(at);
    // The first number is the place in token order, the second the entry's position in name order.
    support::adm_printf("\t%4d-%4d :%-32s: %08X - %08X %08X", i, at, e.name, e.token, e.data1, e.data2);
  }
  return 0;
}

int gtm::sort_with_case(const void* first, const void* second) {
  // Both names must be real pointers, which sort ensures by converting positions beforehand.
  return compare_with_case(static_cast<const gtm_entry_s*>(first)->name,
                           static_cast<const gtm_entry_s*>(second)->name);
}

int gtm::sort_no_case(const void* first, const void* second) {
  return compare_no_case(static_cast<const gtm_entry_s*>(first)->name,
                         static_cast<const gtm_entry_s*>(second)->name);
}

int gtm::sort_tokens(void* table, const void* first, const void* second) {
  // The two arguments point to index values, not to entries; the table is passed along so that
  // they can be looked up in its array.
  const gtm_entry_s* list = static_cast<gtm*>(table)->entries();
  const uint32_t a = list[*static_cast<const int32_t*>(first)].token;
  const uint32_t b = list[*static_cast<const int32_t*>(second)].token;
  return a < b ? -1 : a > b ? 1 : 0;
}
