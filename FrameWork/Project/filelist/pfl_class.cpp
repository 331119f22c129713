// The file list's life, filters, entry table and string pool. The pool is one
// block that entries point into; growing it turns every entry pointer into
// an offset first and back into a pointer after.
#include "FrameWork/Project/filelist/pfl_class.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/files/file_io.h"

namespace {

// Keeps the entry table and the string pool in step while a list is filled. Entries own no text of
// their own: insert_entry copies each text into the pool through add_string_to_pool, which may
// move the pool and then rewrites the pointers of the entries already in the table. The table
// block can move as well, so entries is refreshed after each growth. The setters only record the
// modes and filters that a later fill reads, so they are called before it.
constexpr int PFL_POOL_START_SIZE = 0xFFFF;
constexpr int PFL_TABLE_GROWTH_STEP = 64;
constexpr char PFL_FIRST_STRING[] = "--";

// Passes each pointer by reference, so a visitor can rewrite it in place. insert_entry counts
// slots over two passes and relies on the order being fixed and on there being seven texts.
template <typename Visit>
void pfl_visit_entry_texts(pfl_entry_s& entry, Visit visit) {
  for (char** text : {&entry.name, &entry.path, &entry.document_type, &entry.description, &entry.comment,
                      &entry.edit_status, &entry.switches})
    visit(*text);
}

char pfl_ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Null equals nothing, not even another null. Only A to Z are folded; other bytes must match
// exactly.
bool pfl_equal_ignoring_case(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return false;
  for (; *a && *b; ++a, ++b)
    if (pfl_ascii_lower(*a) != pfl_ascii_lower(*b)) return false;
  // True only when both texts end together: "abc" against "abcd" compares the terminator with 'd'
  // and fails.
  return *a == *b;
}

}  // namespace

pfl_class::pfl_class()
    : object_size(sizeof(pfl_class)), class_name("pfl_class"), error_state(0), entry_block{}, entries(nullptr),
      status(0), total_size(0), strings("pfl_class"), member_filter(0), date_filter{}, filter_flags(0),
      type_filter{}, auto_close_to_open(0), progress_display(nullptr) {
  int result = mem::alloc(&entry_block, sizeof(pfl_entry_s), "FLM", "PFL", PFL_TABLE_GROWTH_STEP, 0);
  if (result >= 0) {
    entry_block.growth_step = PFL_TABLE_GROWTH_STEP;
    entry_block.used = 0;
    entries = static_cast<pfl_entry_s*>(entry_block.pointer);
    result = start_strings();
  }
  // A constructor has no result to return, so callers have to look at error_state before using the
  // list.
  if (result < 0) error_state = result;
}

pfl_class::~pfl_class() {
  // Must come before the release, because it walks the entries inside that block.
  close_all_handles();
  if (mem::is_allocated(&entry_block)) mem::release(&entry_block);
  entries = nullptr;
}

int pfl_class::start_strings() {
  const int result = strings.init_pool(PFL_POOL_START_SIZE);
  if (result < 0) return result;
  // This text becomes string 0, whose address add_string_to_pool takes as the base of the pool.
  return strings.put_string(PFL_FIRST_STRING, -1, static_cast<int*>(nullptr));
}

// ---- Filters and modes ----

int pfl_class::set_member_filter(int bits) {
  member_filter = static_cast<uint32_t>(bits);
  filter_flags |= PFL_FILTER_MEMBER;
  return 0;
}

int pfl_class::set_date_filter(SYSTEMTIME date) {
  date_filter = date;
  filter_flags |= PFL_FILTER_DATE;
  return 0;
}

int pfl_class::set_type_filter(uint32_t type) {
  // A type that is already present answers its old slot. Zero marks a free slot, so asking for
  // type 0 stores nothing.
  for (int slot = 0; slot < PFL_TYPE_FILTER_SLOTS; ++slot)
    if (type_filter[slot] == type) return slot;
  for (int slot = 0; slot < PFL_TYPE_FILTER_SLOTS; ++slot) {
    if (type_filter[slot] == 0) {
      type_filter[slot] = type;
      return slot;
    }
  }
  return ERROR_OVERFLOW;
}

int pfl_class::set_upload_filter() {
  filter_flags |= PFL_FILTER_UPLOAD;
  return 0;
}

int pfl_class::set_no_open_test_flag() {
  filter_flags |= PFL_NO_OPEN_TEST;
  return 0;
}

int pfl_class::set_open_file_mode(int write) {
  filter_flags |= PFL_KEEP_OPEN;
  if (write) filter_flags |= PFL_OPEN_WRITE;
  return 0;
}

int pfl_class::set_auto_close_to_open(int value) {
  auto_close_to_open = value;
  return 0;
}

int pfl_class::set_progress_display(progress* display) {
  progress_display = display;
  return 0;
}

// ---- Handles ----

int pfl_class::close_all_handles() {
  for (int i = 0; i < entry_block.used; ++i) {
    pfl_entry_s& entry = entries[i];
    // Both null and INVALID_HANDLE_VALUE count as no handle, so a zeroed entry is accepted too.
    if (entry.handle != INVALID_HANDLE_VALUE && entry.handle != nullptr) file::close(entry.handle);
    entry.handle = INVALID_HANDLE_VALUE;
    delete entry.exchange;
    entry.exchange = nullptr;
    delete entry.access;  // releases a privately mapped document
    entry.access = nullptr;
    entry.document = nullptr;
  }
  // The display is dropped with the handles; a caller that still needs it must save it first, as
  // create_list does.
  progress_display = nullptr;
  return 0;
}

// ---- Entries and the pool ----

int pfl_class::add_string_to_pool(const char* text, int length, char** out) {
  // A negative length means "measure the text". A null text with a length only reserves room.
  if (length < 0) length = text ? static_cast<int>(std::strlen(text)) : 0;
  if (strings.get_remaining_pool_space() <= length + 3) {
    char* start = strings.get_string_pointer(0);
    if (start == nullptr) return ERROR_CONDITION;
    const intptr_t base = reinterpret_cast<intptr_t>(start);
    const intptr_t limit = base + strings.get_pool_allocated_size();
    // Offsets are kept one up, so that the first string's offset 0 is never
    // taken for a missing text.
    for (int i = 0; i < entry_block.used; ++i)
      pfl_visit_entry_texts(entries[i], [&](char*& t) {
        // Pointers outside the pool stay as they are. With the pool at 0x1000, a text at 0x1005
        // becomes 6, and after a move to 0x8000 it becomes 0x8005.
        const intptr_t at = reinterpret_cast<intptr_t>(t);
        if (t != nullptr && at >= base && at < limit) t = reinterpret_cast<char*>(at - base + 1);
      });
    // Growing by at least half keeps moves rare: with 65535 bytes allocated, a request for 100
    // adds 32767 and one for 40000 adds 40256.
    const int step = std::max(length + 256, strings.get_pool_allocated_size() / 2);
    const int grown = strings.pool_realloc(step);
    char* now = strings.get_string_pointer(0);
    // The way back runs even when growth failed, using the old base and size if need be; returning
    // earlier would leave offsets in the entries where pointers belong.
    const intptr_t new_base = reinterpret_cast<intptr_t>(now != nullptr ? now : start);
    const intptr_t span = 1 + (grown < 0 || now == nullptr ? limit - base : strings.get_pool_allocated_size());
    for (int i = 0; i < entry_block.used; ++i)
      pfl_visit_entry_texts(entries[i], [&](char*& t) {
        const intptr_t at = reinterpret_cast<intptr_t>(t);
        if (t != nullptr && at >= 1 && at < span) t = reinterpret_cast<char*>(new_base + at - 1);
      });
    if (now == nullptr) return ERROR_CONDITION;
    if (grown < 0) return grown;
  }
  if (text == nullptr) return 0;
  char* stored = nullptr;
  const int result = strings.put_string(text, length, &stored);
  if (result < 0) return result;
  if (out) *out = stored;
  return result;
}

// Handle and object pointers are copied as they stand, while the texts are duplicated, so the
// source and its strings may be temporary. Position -1 appends.
int pfl_class::insert_entry(const pfl_entry_s* source, int position) {
  if (source == nullptr) return ERROR_PARAMETER;
  // 1.
  if (position == -1) position = entry_block.used;
  if (position < 0 || position > entry_block.used) {
    mb::internal("pfl_class::insert_entry", 1, -1);
    return ERROR_PARAMETER | 1;
  }
  // 2.
  if (entry_block.used + 2 >= entry_block.allocated) {
    const int result = mem::realloc(&entry_block, 0);
    if (result < 0) return result;
    // The block may have moved, so the typed alias has to follow it.
    entries = static_cast<pfl_entry_s*>(entry_block.pointer);
  }
  // 4. The texts are copied aside: they may lie in this very pool, which
  // the reservation may move.
  pfl_entry_s copy = *source;
  std::string texts[7];
  int slot = 0, room = 0;
  pfl_visit_entry_texts(copy, [&](char*& t) {
    if (t != nullptr) {
      texts[slot].assign(t);
      room += static_cast<int>(texts[slot].size()) + 2;
    }
    ++slot;
  });
  // Room for all texts is reserved at once. The copy is not in the table yet, so a pool move
  // between two texts would leave its already stored pointers unadjusted.
  if (const int result = add_string_to_pool(nullptr, room, nullptr); result < 0) return result;
  // 5.
  slot = 0;
  int result = 0;
  pfl_visit_entry_texts(copy, [&](char*& t) {
    if (t != nullptr && result >= 0) {
      char* stored = nullptr;
      result = add_string_to_pool(texts[slot].c_str(), static_cast<int>(texts[slot].size()), &stored);
      t = stored;
    }
    ++slot;
  });
  // Leaving here keeps the table as it was, since no entry has been shifted or counted yet.
  if (result < 0) return result;
  // 3. Room at the position.
  std::memmove(entries + position + 1, entries + position, sizeof(pfl_entry_s) * (entry_block.used - position));
  entries[position] = copy;
  ++entry_block.used;
  return 0;
}

// The first match by name or by full path wins, so with duplicates the lowest index is answered.
int pfl_class::find_entry(const char* name) {
  if (name == nullptr) return ERROR_EOD;
  for (int i = 0; i < entry_block.used; ++i)
    if (pfl_equal_ignoring_case(entries[i].name, name) || pfl_equal_ignoring_case(entries[i].path, name)) return i;
  return ERROR_EOD;
}
