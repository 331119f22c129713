// String storage of the variable pool: descriptors into the pool's string
// text, a free-slot list that recycles moved and cleared storage, and the
// growth reserves that let strings which keep growing stay in place.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/short_copy.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/script/variable_pool_types.h"

namespace {

constexpr int GRANULE = 8;
static_assert((GRANULE & (GRANULE - 1)) == 0, "pad_to_granule masks");

// The pad that brings a text size (never negative) to the next granule.
// (A mask, not a remainder: where the pool's flags were just tested
// against a value equal to GRANULE, the remainder was made a division by
// that register.)
inline int pad_to_granule(int size) { return -size & (GRANULE - 1); }
constexpr int SORT_AFTER_APPENDS = 1000;
constexpr int SORT_AFTER_TAKES = 500;
constexpr int TRACE_PREVIEW = 40;

bool memory_debug() { return support::app()->memory_debug_flag != 0; }
bool verbose_trace() { return support::app()->memory_debug_flag != 0 && support::app()->verbose_flag != 0; }

bool all_zero(const char* bytes, int count) {
  for (int n = 0; n < count; ++n)
    if (bytes[n]) return false;
  return true;
}

// Growth-count reserve: bigger for strings that keep growing.
[[gnu::noinline]] int reserve_for_grown(int growth, int length, int minimal) {
  if (growth == 0) {
    if (minimal) return 1;
    if (length >= 4096) return 2048;
    if (length >= 2048) return 1024;
    if (length >= 1024) return 512;
    return 128;
  }
  if (growth <= 24) {
    if (length < 2048) return 1024;
    if (length < 4096) return 2048;
    return 4096;
  }
  if (length < 4096) return 1024;
  if (length <= 32767) return 4096;
  if (length <= 65535) return 16384;
  if (growth < 3000) return 32768;
  if (growth < 6000) return 65536;
  return 262144;
}

// (A first store of a short text, every call's store of a fresh local, asks
// no more than this.)
inline int reserve_for(int growth, int length, int minimal) {
  if ((growth | minimal) == 0 && length < 1024) return 128;
  return reserve_for_grown(growth, length, minimal);
}

int granulate(int size) {
  if (size <= GRANULE) return GRANULE;
  return static_cast<int>((static_cast<int64_t>(size) + GRANULE - 1) / GRANULE * GRANULE);
}

int units_of(const char16_t* text) {
  int count = 0;
  while (text[count]) ++count;
  return count;
}

// The first slot at or after `from` that is not taken, or `end`. A taken
// slot's offset holds an index past it from which to search on; the walk
// points every slot it crossed at its answer, so a run of taken slots is
// crossed once rather than on every search.
int next_untaken_slot(vp_slot_s* slots, int from, int end) {
  auto skip = [slots](int n) { return std::max(slots[n].offset, n + 1); };
  int found = from;
  while (found < end && (slots[found].flags & VP_SLOT_TAKEN)) found = skip(found);
  for (int n = from; n < found && n < end && (slots[n].flags & VP_SLOT_TAKEN);) {
    int next = skip(n);
    slots[n].offset = found;
    n = next;
  }
  return found;
}

}  // namespace

// ---- Addresses ----

char16_t* variable_pool::get_w_string_pointer(int offset) {
  if (!strings.is_pool_allocated()) return nullptr;
  return strings.get_w_string_pointer(offset);
}

vp_slot_s* variable_pool::slot_records(int* count) {
  *count = get_string_slot_count();
  if (*count == 0) return nullptr;
  return static_cast<vp_slot_s*>(strings.index_get_pointer());
}

// ---- Slots ----

int variable_pool::get_string_slot_granulated_size(int* size) {
  if (size == nullptr) return ERROR_PARAMETER;
  *size = granulate(*size);
  return 0;
}

int variable_pool::string_slot_sort(const void* first, const void* second) {
  const auto* a = static_cast<const vp_slot_s*>(first);
  const auto* b = static_cast<const vp_slot_s*>(second);
  uint32_t taken_a = a->flags & VP_SLOT_TAKEN, taken_b = b->flags & VP_SLOT_TAKEN;
  if (taken_a != taken_b) return taken_a < taken_b ? -1 : 1;
  if (a->size != b->size) return a->size < b->size ? -1 : 1;
  return 0;
}

int variable_pool::string_slot_search(const void* key, const void* slot) {
  int size = *static_cast<const int*>(key);
  int slot_size = static_cast<const vp_slot_s*>(slot)->size;
  return size < slot_size ? -1 : size > slot_size ? 1 : 0;
}

// Drops the taken slots and orders the rest by size, ties in the order they
// were listed. The list up to `sorted_slots` is still in that order but for
// the slots taken since, so only the slots appended after it are sorted and
// then merged in: a clear frees its texts at the end of the list, and sorting
// the whole list again at each clear cost more than the clear itself.
void variable_pool::sort_slots() {
  int count = 0;
  vp_slot_s* slots = slot_records(&count);
  if (slots == nullptr) return;
  auto by_size = [](const vp_slot_s& a, const vp_slot_s& b) { return a.size < b.size; };
  auto taken = [](const vp_slot_s& slot) { return (slot.flags & VP_SLOT_TAKEN) != 0; };
  int listed = std::clamp(sorted_slots, 0, count);
  vp_slot_s* kept = std::remove_if(slots, slots + listed, taken);
  vp_slot_s* end = std::remove_if(slots + listed, slots + count, taken);
  end = std::move(slots + listed, end, kept);
  if (std::is_sorted(slots, kept, by_size)) {
    std::stable_sort(kept, end, by_size);
    std::inplace_merge(slots, kept, end, by_size);
  } else {
    std::stable_sort(slots, end, by_size);
  }
  int free_count = static_cast<int>(end - slots);
  strings.index_set_last_position(free_count);
  sorted_slots = free_count;
  taken_slots = 0;
  taken_last = 0;
}

int variable_pool::add_string_slot(int offset, int bytes) {
  if (offset <= 0 || bytes <= 0) return ERROR_PARAMETER;
  if (!strings.is_pool_allocated() || int64_t(offset) + bytes > strings.get_pool_size()) return ERROR_RANGE;
  std::memset(strings.get_string_pointer(offset), 0, size_t(bytes));
  if (!strings.index_is_initialized()) {
    int result = strings.index_initialize(sizeof(vp_slot_s), 0);
    if (result < 0) return result;
  }
  // By half the list at least when full: a script freeing many texts
  // would otherwise have it moved every few slots once the memory layer's
  // step stops doubling.
  int used = 0, allocated = 0;
  strings.index_get_params(&used, &allocated);
  int result = strings.index_test_and_realloc(int64_t(used) + 3 < allocated ? 1 : std::max(1, allocated / 2));
  if (result < 0) return result;
  int count = 0;
  vp_slot_s* slots = static_cast<vp_slot_s*>(strings.index_get_pointer(&count));
  slots[count] = vp_slot_s{offset, bytes, 0};
  strings.index_set_last_position(count + 1);
  free_string_bytes += bytes;
  // The thresholds grow with the sorted list, so that freeing or taking many
  // slots in a row (a large array cleared or refilled) sorts a number of
  // times that grows with the logarithm of the count, not with the count.
  if (count + 1 > sorted_slots + std::max(SORT_AFTER_APPENDS, sorted_slots) ||
      taken_slots > std::max(SORT_AFTER_TAKES, sorted_slots / 2))
    sort_slots();
  return 0;
}

int variable_pool::add_get_slot(int* size, int* offset) {
  if (size == nullptr || offset == nullptr) return ERROR_PARAMETER;
  get_string_slot_granulated_size(size);
  int count = get_string_slot_count();
  if (count < SLOT_REUSE_START) return ERROR_EOD;
  // Reuse begins here: the first search needs a sorted list to start from.
  if (sorted_slots == 0) sort_slots();
  vp_slot_s* slots = slot_records(&count);
  if (slots == nullptr || sorted_slots == 0) return ERROR_EOD;
  // Reuse needs a slot of the wanted size; the first free one from the
  // first of that size on is taken, a larger one when all of them are.
  // Every slot from the first of the last taken one's size up to it is
  // taken (the list is only taken from between sorts), so a take of that
  // size, a refill's every take, goes on from there without the search.
  int wanted = *size, from = 0;
  if (taken_last > 0 && taken_last <= sorted_slots && slots[taken_last - 1].size == wanted) {
    from = taken_last;
  } else {
    vp_slot_s* end = slots + sorted_slots;
    vp_slot_s* first =
        std::lower_bound(slots, end, wanted, [](const vp_slot_s& slot, int want) { return slot.size < want; });
    if (first == end || first->size != wanted) return ERROR_EOD;
    from = static_cast<int>(first - slots);
  }
  int chosen = next_untaken_slot(slots, from, sorted_slots);
  if (chosen >= sorted_slots) return ERROR_EOD;
  taken_last = chosen + 1;

  vp_slot_s& slot = slots[chosen];
  slot.flags |= VP_SLOT_TAKEN;
  *offset = slot.offset;
  *size = slot.size;
  // A taken slot's offset is not read again (the next sort drops the slot);
  // it now names where the search for a free slot goes on.
  slot.offset = chosen + 1;
  free_string_bytes -= slot.size;
  ++taken_slots;
  const char* text = strings.get_string_pointer(slot.offset);
  if (verbose_trace())
    support::adm_printf("add_get_slot     %08X   ix=%2d  vs.last=%5d offset=%5d  bytes=%4d : '%.*s'",
                        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this)), chosen,
                        strings.get_pool_size(), slot.offset, slot.size, TRACE_PREVIEW, text);
  if (memory_debug() && !all_zero(text, slot.size)) {
    support::adm_printf("add_get_slot     %08X   offset=%5d  bytes=%4d =====NOT EMPTY==== %.*s",
                        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this)), slot.offset, slot.size,
                        TRACE_PREVIEW, text);
    mb::internal("variable_pool::add_get_slot", 1, -1);
    return ERROR_CONDITION;
  }
  return 0;
}

int variable_pool::string_slot_dump() {
  int count = 0;
  vp_slot_s* slots = slot_records(&count);
  support::adm_printf("VP String Slot Array Dump:");
  for (int n = 0; n < count; ++n)
    support::adm_printf(" %4d  %08X   %4d   %6d", n, slots[n].flags, slots[n].size, slots[n].offset);
  return 0;
}

// ---- Storage at the end of the text ----

void variable_pool::trace_string(const char* line, const void* text, int length, bool wide) {
  if (!verbose_trace()) return;
  char preview[TRACE_PREVIEW + 4];
  int shown = 0;
  for (; shown < length && shown < TRACE_PREVIEW; ++shown) {
    uint32_t c = wide ? static_cast<const char16_t*>(text)[shown] : static_cast<const unsigned char*>(text)[shown];
    preview[shown] = c < 32 || c > 126 ? '.' : static_cast<char>(c);
  }
  preview[shown] = 0;
  support::adm_printf("%s : '%s%s'", line, preview, length > TRACE_PREVIEW ? "..." : "");
}

int variable_pool::add_empty_string(int bytes, int* offset, int type) {
  (void)type;  // ANSI and wide storage alike start on an 8-byte boundary
  if (offset == nullptr || bytes < 0) return ERROR_PARAMETER;
  int result = prepare_entries();
  if (result < 0) return result;
  int size = strings.get_pool_size();
  int pad = pad_to_granule(size);
  int start = 0;
  result = strings.alloc_n_get_offset(pad + bytes, &start);
  if (result < 0) return result;
  std::memset(strings.get_string_pointer(start), 0, size_t(pad) + size_t(bytes));
  *offset = start + pad;
  if (verbose_trace())
    support::adm_printf("add_empty_string %08X          offset=%5d  bytes=%4d",
                        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this)), *offset, bytes);
  return 0;
}

bool variable_pool::store_in_room(const void* text, int text_bytes, int bytes, int* offset) {
  if (strings.memory == nullptr || !mem::is_allocated(&entries) || bytes < 0 || text_bytes < 0 || text_bytes > bytes)
    return false;
  const int size = strings.get_pool_size();
  const int pad = pad_to_granule(size);
  int start = 0;
  char* room = strings.reserve_in_room(pad + bytes, &start);
  if (room == nullptr) return false;
  const auto* source = static_cast<const char*>(text);
  const char* end = room + pad + bytes;
  // A text inside the reserved bytes (never a stored value) is left to the general copy.
  if (!(source == nullptr || text_bytes == 0 || source + text_bytes <= room || source >= end)) {
    strings.memory->used = start;  // given back: the general way reserves it again
    return false;
  }
  char* target = room + pad;
  if (end_wiped) {
    if (text_bytes <= 16) {
      support::copy_short(target, source, size_t(text_bytes));
    } else {
      std::memcpy(target, source, size_t(text_bytes));
    }
    *offset = start + pad;
    return true;
  }
  // (A short text, the commonest first store, is copied without a call;
  // the pad is cleared by one word, which the text and its zeroed rest
  // then write over: the room holds at least a granule past it.)
  if (pad > 0) {
    if (bytes >= GRANULE) {
      const uint64_t zero = 0;
      std::memcpy(room, &zero, sizeof zero);
    } else {
      std::memset(room, 0, size_t(pad));
    }
  }
  if (text_bytes <= 16) {
    support::copy_short(target, source, size_t(text_bytes));
  } else {
    std::memcpy(target, source, size_t(text_bytes));
  }
  std::memset(target + text_bytes, 0, size_t(bytes - text_bytes));
  *offset = start + pad;
  return true;
}

// store_in_room's store of a short text into room wiped by the frame's
// restart, whose pad and reserve are zero already: a first store of one of
// a call's locals, most often, made in one step.
[[gnu::always_inline]] inline bool variable_pool::store_wiped_short(vp_string_s* string, const char* text, int length,
                                                                    bool nul_free) {
  // (A first store's reserve of a short text, granulated.)
  const int bytes = granulate(length + reserve_for(0, length, 0));
  if (!mem::is_allocated(&entries)) return false;
  const int size = strings.get_pool_size();
  const int pad = pad_to_granule(size);
  int start = 0;
  char* const room = strings.reserve_in_room(pad + bytes, &start);
  if (room == nullptr) return false;
  // (A text inside the room taken is left to the general copy, as there.)
  if (length != 0 && text + length > room && text < room + pad + bytes) {
    strings.memory->used = start;
    return false;
  }
  support::copy_short(room + pad, text, size_t(length));
  *string = vp_string_s{start + pad, length, bytes, 0, 0, nul_free};
  return true;
}

bool variable_pool::store_first_text(vp_string_s* string, const void* text, int length, int minimal, bool nul_free) {
  if (get_string_slot_count() >= SLOT_REUSE_START || !strings.is_pool_allocated() || verbose_trace()) return false;
  if (end_wiped && (minimal | string->growth_count) == 0 && static_cast<uint32_t>(length) <= 16 && text != nullptr &&
      strings.memory != nullptr) [[likely]]
    return store_wiped_short(string, static_cast<const char*>(text), length, nul_free);
  const int64_t wanted = int64_t(length) + reserve_for(string->growth_count, length, minimal);
  if (length < 0 || wanted > INT32_MAX / 2) return false;
  const int bytes = granulate(static_cast<int>(wanted));
  int offset = 0;
  if (!store_in_room(text, length, bytes, &offset)) return false;
  *string = vp_string_s{offset, length, bytes, string->growth_count, 0, nul_free};
  return true;
}

// New zeroed storage of `bytes` at the end with text_bytes of text copied
// in; the text may lie in this pool's own text, which can move.
int variable_pool::store_at_end(const void* text, int text_bytes, int bytes, int type, int* offset) {
  // The common store: the text block has room, so nothing moves. The text
  // is copied and the rest zeroed, what add_empty_string and the copy leave.
  if (store_in_room(text, text_bytes, bytes, offset)) {
    if (verbose_trace())
      support::adm_printf("add_empty_string %08X          offset=%5d  bytes=%4d",
                          static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this)), *offset, bytes);
    return 0;
  }
  return store_at_end_growing(text, text_bytes, bytes, type, offset);
}

int variable_pool::bind_text(int entry, const char* text, int length) {
  // What set_value does for such a variable, when no step of it is traced:
  // the entry a string, its text stored at the end of the string storage
  // (no slot is reused before enough storage was freed) with the growth
  // reserve of a first store, granulated.
  vp_entry_s* record = entry_at(entry);
  if (record != nullptr && text != nullptr && length >= 0 && length <= INT32_MAX / 8 && record->class_word == 0 &&
      record->native_type == static_cast<uint32_t>(VP_TYPE_STRING) && record->value.string.offset == 0 &&
      get_string_slot_count() < SLOT_REUSE_START && strings.is_pool_allocated() && !verbose_trace()) {
    vp_string_s& string = record->value.string;
    if (end_wiped && string.growth_count == 0 && length <= 16 && strings.memory != nullptr &&
        store_wiped_short(&string, text, length, vp_nul_free(text, size_t(length)))) {
      record->class_word = VP_CLASS_STRING;
      return 0;
    }
    const int bytes = granulate(length + reserve_for(string.growth_count, length, 0));
    int offset = 0;
    if (store_in_room(text, length, bytes, &offset)) {
      record->class_word = VP_CLASS_STRING;
      string = vp_string_s{offset, length, bytes, string.growth_count, 0, vp_nul_free(text, size_t(length))};
      return 0;
    }
  }
  return set_value(entry, nullptr, text, length);
}

// store_at_end when the text block may have to grow or move.
int variable_pool::store_at_end_growing(const void* text, int text_bytes, int bytes, int type, int* offset) {
  std::ptrdiff_t inside = -1;
  if (text && strings.is_pool_allocated()) {
    auto base = reinterpret_cast<uintptr_t>(strings.get_string_pointer(0));
    auto address = reinterpret_cast<uintptr_t>(text);
    if (address >= base && address < base + uintptr_t(strings.get_pool_allocated_size()))
      inside = static_cast<std::ptrdiff_t>(address - base);
  }
  int result = add_empty_string(bytes, offset, type);
  if (result < 0) return result;
  if (inside >= 0) text = strings.get_string_pointer(static_cast<int>(inside));
  if (text && text_bytes > 0) std::memmove(strings.get_string_pointer(*offset), text, size_t(text_bytes));
  return 0;
}

// A free slot of *bytes, else new storage at the end; *bytes becomes the size granted.
int variable_pool::take_or_append(int* bytes, int* offset) {
  int size = *bytes;
  int result = add_get_slot(&size, offset);
  if (result >= 0) {
    *bytes = size;
    return 0;
  }
  if (IsSevere(result)) return result;
  return add_empty_string(*bytes, offset, VP_TYPE_STRING);
}

int variable_pool::expand_string_slot(int entry, int length, vp_string_s* string, int extra) {
  vp_entry_s* record = get_record(entry);
  if (record == nullptr) return ERROR_RANGE;
  int type = static_cast<int>(record->native_type);
  if (type != VP_TYPE_STRING && type != VP_TYPE_WSTRING) {
    mb::internal("variable_pool::expand_string_slot", 2, -1);
    return ERROR_CONDITION;
  }
  if (length < 0 || extra < 0) return ERROR_PARAMETER;
  vp_string_s* value = string ? string : &record->value.string;
  int width = type == VP_TYPE_WSTRING ? 2 : 1;
  int64_t wanted = (int64_t(extra) + length + 5) * width;
  if (wanted > INT32_MAX / 2) return vp_detail::VP_TEXT_PAST_SIZES;
  if (value->offset != 0 && length < value->allocated) return 0;

  int bytes = static_cast<int>(wanted);
  int offset = 0;
  int result = take_or_append(&bytes, &offset);
  if (result < 0) return result;
  if (value->offset != 0) {
    // The record may lie in a block that moved; only the pool's text moves here.
    int old_offset = value->offset;
    int old_bytes = value->allocated * width;
    int copied = std::min(value->length, value->allocated) * width;
    std::memmove(strings.get_string_pointer(offset), strings.get_string_pointer(old_offset), size_t(copied));
    result = add_string_slot(old_offset, old_bytes);
    if (IsSevere(result)) return result;
  }
  value->offset = offset;
  value->allocated = bytes / width;
  value->length = length;
  value->nul_free = 0;  // the bytes past the old length are the caller's
  return 0;
}

// ---- Storing texts ----

int variable_pool::add_string(vp_string_s* string, const char* text, int length, int minimal) {
  if (string == nullptr) return ERROR_PARAMETER;
  if (text == nullptr) text = "", length = 0;
  if (length < 0) length = static_cast<int>(std::strlen(text));
  int64_t wanted = int64_t(length) + reserve_for(string->growth_count, length, minimal);
  if (wanted > INT32_MAX / 2) return vp_detail::VP_TEXT_PAST_SIZES;
  int bytes = granulate(static_cast<int>(wanted));
  int result = prepare_entries();
  if (result < 0) return result;
  // The trace line is made only for the verbose trace: formatting it costs
  // more than the store.
  const bool tracing = verbose_trace();
  char line[160];
  line[0] = 0;
  uint32_t self = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this));

  if (string->offset > 0 && string->offset + string->allocated == strings.get_pool_size()) {
    // Grown in place at the end of the text.
    result = strings.put_string_expand_end(text, bytes, length, string->offset);
    if (result < 0) return result;
    if (tracing)
      std::snprintf(line, sizeof line, "add_string  1    %08X          vs.last=%5d  offset=%5d  bytes=%4d", self,
                    strings.get_pool_size(), string->offset, bytes);
  } else {
    int offset = 0;
    int granted = bytes;
    result = get_string_slot_count() < SLOT_REUSE_START ? ERROR_EOD : add_get_slot(&granted, &offset);
    if (result >= 0) {
      std::memmove(strings.get_string_pointer(offset), text, size_t(length));
      bytes = granted;
      if (tracing)
        std::snprintf(line, sizeof line, "add_string  3    %08X          offset=%5d  bytes=%4d", self, offset, bytes);
    } else {
      if (IsSevere(result)) return result;
      result = store_at_end(text, length, bytes, VP_TYPE_STRING, &offset);
      if (result < 0) return result;
      if (tracing)
        std::snprintf(line, sizeof line, "add_string  2    %08X          vs.last=%5d  offset=%5d  bytes=%4d", self,
                      strings.get_pool_size(), offset, bytes);
    }
    string->offset = offset;
  }
  string->allocated = bytes;
  string->length = length;
  string->nul_free = 0;  // the store that called knows whether it may be set
  if (tracing) trace_string(line, text, length, false);
  return 0;
}

int variable_pool::add_string(vp_string_s* string, const char16_t* text, int length, int minimal) {
  if (string == nullptr) return ERROR_PARAMETER;
  if (text == nullptr) text = u"", length = 0;
  if (length < 0) length = units_of(text);
  int64_t units = int64_t(length) + reserve_for(string->growth_count, length, minimal);
  if (units > INT32_MAX / 4) return vp_detail::VP_TEXT_PAST_SIZES;
  int result = prepare_entries();
  if (result < 0) return result;
  int allocated = static_cast<int>(units);
  if (string->offset > 0 && string->offset + string->allocated * 2 == strings.get_pool_size()) {
    result = strings.put_w_string_expand_end(text, allocated, length, string->offset);
    if (result < 0) return result;
  } else {
    // Wide strings always go to the end: slots are sized for ANSI text.
    int offset = 0;
    result = store_at_end(text, length * 2, allocated * 2, VP_TYPE_WSTRING, &offset);
    if (result < 0) return result;
    string->offset = offset;
  }
  string->allocated = allocated;
  string->length = length;
  string->nul_free = 0;
  return 0;
}

int variable_pool::add_string(const char* text, int bytes, int* offset) {
  if (offset == nullptr) return ERROR_PARAMETER;
  if (text == nullptr) text = "", bytes = 0;
  if (bytes < 0) bytes = static_cast<int>(std::strlen(text));
  if (bytes > INT32_MAX / 2) return vp_detail::VP_TEXT_PAST_SIZES;
  return store_at_end(text, bytes, bytes + 1, VP_TYPE_STRING, offset);
}

int variable_pool::add_string(const char16_t* text, int length, int* offset) {
  if (offset == nullptr) return ERROR_PARAMETER;
  if (text == nullptr) text = u"", length = 0;
  if (length < 0) length = units_of(text);
  if (length > INT32_MAX / 4) return vp_detail::VP_TEXT_PAST_SIZES;
  return store_at_end(text, length * 2, (length + 1) * 2, VP_TYPE_WSTRING, offset);
}

// ---- Appending ----

int variable_pool::append_string(vp_entry_s* record, const char* text, int length, int nul_free) {
  if (record == nullptr) return ERROR_PARAMETER;
  if ((record->class_word & VP_CLASS_MASK) != VP_CLASS_STRING ||
      record->native_type != static_cast<uint32_t>(VP_TYPE_STRING))
    return ERROR_CONDITION;
  return append_text(&record->value.string, text, length, nul_free);
}

int variable_pool::append_text_growing(vp_string_s* descriptor, const char* text, int length, int nul_free) {
  if (descriptor == nullptr || length < 0 || (length > 0 && text == nullptr)) return ERROR_PARAMETER;
  vp_string_s& string = *descriptor;
  if (string.offset <= 0 || string.length < 0 || string.length >= string.allocated || !strings.is_pool_allocated())
    return ERROR_CONDITION;
  const int held = string.length;
  const int64_t whole = int64_t(held) + length;
  if (whole + 1 <= string.allocated) [[likely]] {
    char* const target = get_string_pointer(string.offset);
    if (length > 0) {
      std::memmove(target + held, text, size_t(length));
      vp_count_growth(&string, 1);
    }
    target[whole] = 0;
    string.length = static_cast<int>(whole);
    string.nul_free = string.nul_free && (nul_free > 0 || (nul_free < 0 && vp_nul_free(target + held, size_t(length))));
    string.number_read = 0;
    return 0;
  }
  // More room: the reserve a store of the whole would get, or half the
  // whole when that is more (a text built by appends then moves a number of
  // times that grows with the logarithm of its length).
  // (No longer than a store takes, nor given room to grow past it in place:
  // a text an append makes can be stored and passed on.)
  if (whole + 6 > INT32_MAX / 4) return vp_detail::VP_TEXT_PAST_SIZES;
  const int64_t reserve = std::min<int64_t>(
      std::max<int64_t>(reserve_for(string.growth_count, int(whole), 0), whole / 2), INT32_MAX / 4 - whole);
  const int bytes = granulate(static_cast<int>(whole + reserve));
  int result = prepare_entries();
  if (result < 0) return result;
  // (The appended bytes as an offset when they lie in this pool's text,
  // which may move.)
  std::ptrdiff_t inside = -1;
  {
    const auto base = reinterpret_cast<uintptr_t>(strings.get_string_pointer(0));
    const auto address = reinterpret_cast<uintptr_t>(text);
    if (text != nullptr && address >= base && address < base + uintptr_t(strings.get_pool_allocated_size()))
      inside = static_cast<std::ptrdiff_t>(address - base);
  }
  const auto appended = [&] { return inside >= 0 ? strings.get_string_pointer(static_cast<int>(inside)) : text; };
  const bool known_free = string.nul_free && (nul_free > 0 || (nul_free < 0 && vp_nul_free(text, size_t(length))));
  int offset = string.offset;
  if (string.offset + string.allocated == strings.get_pool_size()) {
    // The storage ends the text: widened where it lies.
    int start = 0;
    if ((result = strings.alloc_n_get_offset(bytes - string.allocated, &start)) < 0) return result;
    char* const target = get_string_pointer(offset);
    std::memset(target + string.allocated, 0, size_t(bytes - string.allocated));
    std::memmove(target + held, appended(), size_t(length));
  } else {
    int granted = bytes;
    if ((result = take_or_append(&granted, &offset)) < 0) return result;
    char* const target = get_string_pointer(offset);
    std::memmove(target, get_string_pointer(string.offset), size_t(held));
    std::memmove(target + held, appended(), size_t(length));
    std::memset(target + whole, 0, size_t(granted) - size_t(whole));
    // (The text moved first, then its old storage given back: a give-back
    // the pool's memory refuses, which may have cleared that storage, only
    // loses the slot for reuse.)
    const int old_offset = string.offset, old_allocated = string.allocated;
    string.offset = offset;
    string.allocated = granted;
    string.length = static_cast<int>(whole);
    string.nul_free = known_free;
    string.number_read = 0;
    (void)add_string_slot(old_offset, old_allocated);
    return 0;
  }
  string.allocated = bytes;
  string.length = static_cast<int>(whole);
  string.nul_free = known_free;
  string.number_read = 0;
  return 0;
}
