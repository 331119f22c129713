// Putting text into an xStringPool: appending (one continuous string) and
// storing (NUL-separated entries whose offsets the caller keeps), in 8-bit
// and 16-bit forms, plus the in-place writers, reservations and trimming.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/short_copy.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

// Grows one block of text at its end and keeps memory->used, the write position and the wide flag
// in step with it. The usual path measures the text, calls prepare, describes the need in a
// room_request, lets make_room find the space, and only then writes at size() and moves
// memory->used. The terminator normally lies at memory->used and is not counted, so an append
// overwrites it while a store steps over it and starts a new entry. POOL_WIDE carries over from
// one call to the next and decides how many zero bytes the next store puts between entries.
// Offsets and sizes are in bytes throughout, while the 16-bit functions take their counts in
// units.
constexpr int PAD_LIMIT = 510;

// Counts 16-bit units, not characters, so a surrogate pair counts as two. The text must be
// terminated, as there is no other bound.
int units_of(const char16_t* text) {
  int count = 0;
  while (text[count]) ++count;
  return count;
}

// A pad count is taken unsigned, so a negative count asks for the most.
int pad_count(int count) {
  // The cast turns -1 into 4294967295, which the minimum cuts to 510. A count of 600 also gives
  // 510, and 0 gives an empty pad.
  return static_cast<int>(std::min<uint32_t>(static_cast<uint32_t>(count), PAD_LIMIT));
}

// Reads through memcpy because the unit may lie at an odd address, where a direct char16_t read is
// not allowed.
char16_t unit_at(const char* bytes) {
  char16_t unit;
  std::memcpy(&unit, bytes, sizeof unit);
  return unit;
}

// length bytes from text to to, where the two may overlap (a text put from
// the pool itself): a short text, the usual result, by loads that all come
// before the stores; a longer one by the library.
inline void move_text(char* to, const char* text, size_t length) {
  if (length <= 16) {
    support::copy_short(to, text, length);
    return;
  }
  std::memmove(to, text, length);
}

// NUL is not in the set, so trim stops at a zero byte and never runs back over the end of an
// earlier entry.
bool is_trailing_space(unsigned char c) {
  return c == 0x08 || c == 0x09 || c == 0x0A || c == 0x0C || c == 0x0D || c == 0x20;
}

bool is_trailing_w_space(char16_t c) {
  return c == 0x08 || c == 0x09 || c == 0x0A || c == 0x0D || c == 0x20;
}

}  // namespace

// ---- Position tracking ----

void xStringPool::track_position(const char* text, int length) {
  // Without POOL_TRACK_POSITION only the column moves, by the whole length, and write_line stays
  // put. With it, a carriage return alone starts a new line and a line feed counts as a character:
  // "ab\r\nc" from column 0 adds one line and leaves the column at 2.
  if (!(pool_flags & POOL_TRACK_POSITION)) {
    write_column += length;
    return;
  }
  for (int i = 0; i < length; ++i) {
    if (text[i] == '\r') {
      ++write_line;
      write_column = 0;
    } else {
      ++write_column;
    }
  }
}

// ---- 8-bit appending ----

int xStringPool::append_bytes(const char* text, int length, int* offset) {
  return append_bytes_named(text, length, offset, "xStringPool::append_string");
}

// Continues the text that is already there. With "ab" in the pool, used is 2 and the terminator
// sits at 2; appending "cd" writes over that terminator, reports offset 2 and leaves "abcd" with
// used at 4. A negative length means the text is measured up to its NUL. The name is only handed
// on in the room request, so that each public caller goes under its own.
int xStringPool::append_bytes_named(const char* text, int length, int* offset, const char* name) {
  auto_mutex hold(&pool_lock);
  if (!text) text = "";
  if (length < 0) length = static_cast<int>(std::strlen(text));
  int result = prepare(0);
  if (result < 0) return result;
  room_request room{name};
  room.n = length;
  room.grow = static_cast<int64_t>(length) + 256;
  // The request gets the address of the local pointer, not its value, so make_room can redirect
  // text when it lies in a block that moves. For this reason the copy must read text after
  // make_room, never a pointer saved before it.
  room.source = reinterpret_cast<const void**>(&text);
  result = make_room(room);
  if (result < 0) return result;
  int start = size();
  std::memmove(data + start, text, length);
  memory->used = start + length;
  data[memory->used] = 0;
  track_position(data + start, length);
  if (offset) *offset = start;
  return 0;
}

int xStringPool::append_string(const char* text, int length, int* offset) {
  return append_bytes(text, length, offset);
}

// The address is looked up only after the append, because growing may move the block. A later
// growth may move it again, so a caller who keeps something for longer should keep the offset. On
// failure the address is null.
int xStringPool::append_string(const char* text, int length, char** address) {
  int offset = 0;
  int result = append_bytes(text, length, &offset);
  if (address) *address = result < 0 ? nullptr : get_string_pointer(offset);
  return result;
}

int xStringPool::append_pad(int count, int* offset) {
  std::string spaces(pad_count(count), ' ');
  return append_bytes_named(spaces.c_str(), static_cast<int>(spaces.size()), offset,
                            "xStringPool::append_pad");
}

int xStringPool::append_pad(int count, char** address) {
  int offset = 0;
  int result = append_pad(count, &offset);
  if (address) *address = result < 0 ? nullptr : get_string_pointer(offset);
  return result;
}

// Adds the delimiter only between things: an empty text gets none, and a text that already ends in
// it gets no second one. A text shorter than the delimiter is left alone too, which keeps the
// comparison from starting before the block. The nested append takes pool_lock again on the same
// thread, so that lock has to be re-enterable.
int xStringPool::append_delimiter(const char* delimiter) {
  auto_mutex hold(&pool_lock);
  if (!delimiter) delimiter = " ";
  int length = static_cast<int>(std::strlen(delimiter));
  if (!has_text() || size() == 0 || size() < length) return 0;
  refresh_memory();
  if (std::memcmp(data + size() - length, delimiter, length) == 0) return 0;
  return append_bytes_named(delimiter, length, nullptr, "xStringPool::append_delimiter");
}

// POOL_CRLF wins when both flags are set, and a lone carriage return is used when neither is.
// append_w_string_line_ending spells out the same choice for 16-bit text, so the two must change
// together.
const char* xStringPool::line_end() const {
  if (pool_flags & POOL_CRLF) return "\r\n";
  if (pool_flags & POOL_LF) return "\n";
  return "\r";
}

int xStringPool::append_string_line_ending() {
  auto_mutex hold(&pool_lock);
  write_column = 0;
  return append_bytes_named(line_end(), -1, nullptr, "xStringPool::append_string_line_ending");
}

// Formats into a local buffer before the pool is locked, so at most 4095 bytes reach the pool. The
// length is then measured again up to the NUL. A null format appends an empty text.
int xStringPool::print(const char* format, ...) {
  char buffer[4096];
  buffer[0] = 0;
  va_list arguments;
  va_start(arguments, format);
  // Longer formatted text is cut at the buffer's end.
  if (format) std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  return append_bytes_named(buffer, -1, nullptr, "xStringPool::print");
}

// Inserts exactly `length` bytes of text (cut at its terminator) and moves
// everything from the position up to the size behind them.
int xStringPool::insert_string(const char* text, int position, int length) {
  if (!text) return ERROR_PARAMETER;
  auto_mutex hold(&pool_lock);
  std::string copy;  // a text taken from the pool moves with the pool
  if (has_text() && text >= data && text <= data + capacity()) {
    copy = text;
    text = copy.c_str();
  }
  // A length below 1 means the whole text, so 0 does not insert nothing. A larger length is an
  // upper limit, as strnlen stops at the terminator.
  length = static_cast<int>(length < 1 ? std::strlen(text) : strnlen(text, length));
  if (test_pool_realloc(length + 5)) {
    int result = pool_realloc(length + 5);
    if (result < 0) return result;
  }
  // A fixed text may not have taken the room the growth member reported.
  if (test_pool_realloc(length)) return ERROR_OVERFLOW;
  refresh_memory();
  int end = size();
  // A position outside the text is pulled in, not refused: a negative one inserts at the front,
  // one past the end appends.
  position = std::clamp(position, 0, end);
  // The extra byte takes the terminator along. Inserting "XY" at 1 into "abcd" moves four bytes,
  // "bcd" and its NUL, from 1 to 3 and gives "aXYbcd" with used at 6. The tail has to move before
  // the new text is written over its old place.
  std::memmove(data + position + length, data + position, end - position + 1);
  std::memcpy(data + position, text, length);
  memory->used = end + length;
  return 0;
}

// ---- 16-bit appending ----

int xStringPool::append_units(const char16_t* text, int count, int* offset, bool align,
                              const char* name) {
  // Works like the 8-bit append, with count in units and everything stored in bytes. The
  // terminator is two zero bytes at used, again not counted. Beyond the text itself up to three
  // bytes are written, the alignment byte and the terminator, which is what the margin of 4 leaves
  // room for.
  auto_mutex hold(&pool_lock);
  static const char16_t empty[1] = {0};
  if (!text) text = empty;
  if (count < 0) count = units_of(text);
  int result = prepare(0);
  if (result < 0) return result;
  room_request room{name};
  room.n = 2 * static_cast<int64_t>(count);
  room.margin = 4;
  room.grow = room.n + 256;
  room.source = reinterpret_cast<const void**>(&text);
  result = make_room(room);
  if (result < 0) return result;
  // An odd size gets one zero byte so that the text starts at an even offset. With used at 3 the
  // filler goes to 3 and the text to 4; two units then leave used at 8, with zeros at 8 and 9. The
  // filler is counted in used, so start must be read after it.
  if (align && (size() & 1)) data[memory->used++] = 0;
  int start = size();
  std::memmove(data + start, text, 2 * static_cast<size_t>(count));
  memory->used = start + 2 * count;
  data[memory->used] = data[memory->used + 1] = 0;
  // Wide text does not pass through track_position: its carriage returns leave write_line
  // unchanged and count as columns.
  write_column += count;
  if (align) pool_flags |= POOL_WIDE;
  if (offset) *offset = start;
  return 0;
}

int xStringPool::append_string(const char16_t* text, int count, int* offset) {
  return append_units(text, count, offset, false, "xStringPool::append_string");
}

int xStringPool::append_w_string(const char16_t* text, int count, int* offset) {
  return append_units(text, count, offset, true, "xStringPool::append_w_string");
}

int xStringPool::append_w_string(const char16_t* text, int count, char16_t** address) {
  int offset = 0;
  int result = append_units(text, count, &offset, false, "xStringPool::append_w_string");
  if (address) *address = result < 0 ? nullptr : get_w_string_pointer(offset);
  return result;
}

int xStringPool::append_w_pad(int count, int* offset) {
  std::u16string spaces(pad_count(count), u' ');
  return append_units(spaces.c_str(), static_cast<int>(spaces.size()), offset, false,
                      "xStringPool::append_w_pad");
}

int xStringPool::append_w_pad(int count, char16_t** address) {
  int offset = 0;
  int result = append_w_pad(count, &offset);
  if (address) *address = result < 0 ? nullptr : get_w_string_pointer(offset);
  return result;
}

int xStringPool::append_w_delimiter(const char16_t* delimiter) {
  auto_mutex hold(&pool_lock);
  if (!delimiter) delimiter = u" ";
  int count = units_of(delimiter);
  if (!has_text() || size() == 0 || size() < 2 * count) return 0;
  refresh_memory();
  // The delimiter's length is counted in units and the pool's in bytes, hence the doubling here
  // and in the size test above. The append below asks for no alignment, so no filler byte comes
  // between the text and its delimiter.
  if (std::memcmp(data + size() - 2 * count, delimiter, 2 * static_cast<size_t>(count)) == 0) return 0;
  return append_units(delimiter, count, nullptr, false, "xStringPool::append_w_delimiter");
}

int xStringPool::append_w_string_line_ending() {
  auto_mutex hold(&pool_lock);
  write_column = 0;
  const char16_t* end = (pool_flags & POOL_CRLF) ? u"\r\n" : (pool_flags & POOL_LF) ? u"\n" : u"\r";
  return append_units(end, -1, nullptr, true, "xStringPool::append_w_string_line_ending");
}

// ---- 8-bit storing ----

// Stores one entry; `tail` extra zero bytes after the terminator are
// guaranteed room (segment lists) but left for the caller to write.
int xStringPool::store_bytes(const char* text, int length, int* offset, const char* name, int tail) {
  // A pool only its owner reaches, one call at a time, needs no lock to
  // store either (a script's working pool takes every text result so).
  auto_mutex hold((pool_flags & POOL_OWNER_ONLY) != 0 ? nullptr : &pool_lock);
  if (!text) length = 0;
  if (length < 0) length = static_cast<int>(std::strlen(text));
  int result = prepare(0);
  if (result < 0) return result;
  // The separator is the previous entry's terminator, now counted: one byte after 8-bit text, two
  // after wide text, none in an empty pool. With "ab" stored, used is 2; storing "cde" counts the
  // zero at 2, starts at 3 and leaves used at 6 with a new terminator there.
  int separators = size() == 0 ? 0 : (pool_flags & POOL_WIDE) ? 2 : 1;
  // This sum outgrows the plain one only with a wide separator and a tail together. For "cde"
  // after 8-bit text it is 1+3+1 = 5, below the 6 of length plus 3; after wide text and with a
  // tail of 1 it is 2+3+1+1 = 7.
  const int64_t reach = separators + static_cast<int64_t>(length) + 1 + tail;
  // Most stores fit: the room test's own sum (its default margin of two
  // included) without building its request.
  const int64_t need = size() + std::max<int64_t>(static_cast<int64_t>(length) + 3, reach);
  if (data == nullptr || need > capacity()) {
    room_request room{name};
    room.n = length;
    room.reach = reach;
    room.grow = static_cast<int64_t>(length) + 256;
    room.source = reinterpret_cast<const void**>(&text);
    result = make_room(room);
    if (result < 0) return result;
  }
  // Written only once the room is there, so a failed request returns before this function has
  // touched the text or used.
  for (int i = 0; i < separators; ++i) data[memory->used++] = 0;
  int start = size();
  if (length) std::memmove(data + start, text, length);
  memory->used = start + length;
  data[memory->used] = 0;
  if (offset) *offset = start;
  // A stored entry starts a fresh column, where an append adds to the running one. Clearing the
  // wide bit below makes the next 8-bit store use a single separator byte.
  write_column = length;
  pool_flags &= ~POOL_WIDE;
  return 0;
}

// Has a shortcut in front of store_bytes that must give the same bytes, offset, column and used.
// Any change to the entry layout or the room test in store_bytes has to be made here as well.
// Whatever fails the shortcut's conditions, such as a negative length or a null text, goes the
// full way.
int xStringPool::put_string(const char* text, int length, int* offset) {
  // The common store (every built-in's text result is one): a text of a
  // known length into a pool only its owner reaches, whose block has room
  // for it, after an 8-bit entry or none, written as store_bytes writes it
  // without its set-up, lock or room request.
  if ((pool_flags & (POOL_OWNER_ONLY | POOL_FIXED_TEXT | POOL_WIDE)) == POOL_OWNER_ONLY && text != nullptr &&
      length >= 0 && mem::is_allocated(memory) && memory->pointer != nullptr) {
    const int64_t start = memory->used;
    // (store_bytes' room test: the separator, the bytes and a margin of
    // two with the terminator.)
    if (start + int64_t{length} + 3 <= memory->allocated) {
      // No prepare runs on this path, so data is taken afresh from the block. The wide bit was
      // tested clear, so one separator byte is enough and the flag needs no update afterwards.
      data = static_cast<char*>(memory->pointer);
      const int separators = start == 0 ? 0 : 1;
      if (separators) data[start] = 0;
      const int at = static_cast<int>(start) + separators;
      move_text(data + at, text, static_cast<size_t>(length));
      memory->used = at + length;
      data[at + length] = 0;
      if (offset) *offset = at;
      write_column = length;
      return 0;
    }
  }
  return store_bytes(text, length, offset, "xStringPool::put_string", 0);
}

int xStringPool::put_string(const char* text, int length, char** address) {
  int offset = 0;
  int result = store_bytes(text, length, &offset, "xStringPool::put_string", 0);
  if (address) *address = result < 0 ? nullptr : get_string_pointer(offset);
  return result;
}

// The offset is written only on success; after a failure the caller's variable keeps its old
// value.
int xStringPool::put_string(const char* text, int length, uint64_t* offset) {
  int narrow = 0;
  int result = store_bytes(text, length, &narrow, "xStringPool::put_string", 0);
  if (offset && result >= 0) *offset = static_cast<uint64_t>(narrow);
  return result;
}

// The list's closing zero lies behind the terminator and is not counted in used. Storing "ab" in
// an empty pool leaves used at 2 with zeros at 2 and 3; the next entry "cd" goes to 3, over the
// old end, and writes a new one at 5 and 6. The tail of 1 passed to store_bytes is what guarantees
// the room for it.
int xStringPool::put_string_for_segment(const char* text, int length, int* offset) {
  auto_mutex hold(&pool_lock);
  int result = store_bytes(text, length, offset, "xStringPool::put_string_for_segment", 1);
  if (result < 0) return result;
  data[size() + 1] = 0;  // with the terminator: the empty entry that ends the list
  return 0;
}

int xStringPool::put_string_alloc_slot(const char* text, int slot_size, int length, int* offset) {
  auto_mutex hold(&pool_lock);
  if (!text) length = 0;
  if (length < 0) length = static_cast<int>(std::strlen(text));
  int result = prepare(0);
  if (result < 0) return result;
  // The slot counts its terminator, and a longer text widens it: a slot of 4 for "abcdef" becomes
  // 7. A slot of 8 for "abc" holds five zero bytes after the text. The whole slot goes into used,
  // so a following 8-bit entry starts one separator byte after it and later writes can fill the
  // slot in place.
  int slot = std::max(slot_size, length + 1);
  int separators = size() == 0 ? 0 : (pool_flags & POOL_WIDE) ? 2 : 1;
  room_request room{"xStringPool::put_string_alloc_slot"};
  room.n = slot;
  room.reach = separators + static_cast<int64_t>(slot);
  room.grow = static_cast<int64_t>(slot) + 256;
  room.source = reinterpret_cast<const void**>(&text);
  result = make_room(room);
  if (result < 0) return result;
  for (int i = 0; i < separators; ++i) data[memory->used++] = 0;
  int start = size();
  if (length) std::memmove(data + start, text, length);
  std::memset(data + start + length, 0, slot - length);
  memory->used = start + slot;
  if (offset) *offset = start;
  write_column = length;
  pool_flags &= ~POOL_WIDE;
  return 0;
}

// Puts a slot at offset and makes it the end of the pool, dropping whatever lay behind. With used
// at 20, a slot of 4 at offset 10 that holds "abc" leaves used at 14. An offset equal to the size
// is accepted and extends the text; no separator is added in either case.
int xStringPool::put_string_expand_end(const char* text, int slot_size, int length, int offset) {
  auto_mutex hold(&pool_lock);
  if (!text) length = 0;
  if (length < 0) length = static_cast<int>(std::strlen(text));
  int result = prepare(0);
  if (result < 0) return result;
  if (offset < 0 || offset > size()) return ERROR_RANGE;
  int slot = std::max(slot_size, length + 1);
  room_request room{"xStringPool::put_string_expand_end"};
  room.n = slot;
  // The slot begins at offset and not at the size, so the request is told where to start.
  room.base = offset;
  room.grow = static_cast<int64_t>(slot) + 256;
  room.source = reinterpret_cast<const void**>(&text);
  result = make_room(room);
  if (result < 0) return result;
  if (length) std::memmove(data + offset, text, length);
  std::memset(data + offset + length, 0, slot - length);
  memory->used = offset + slot;
  write_column = length;
  pool_flags &= ~POOL_WIDE;
  return 0;
}

// ---- 16-bit storing ----

// The plain wide entry: no alignment, one 16-bit separator (two after wide
// text), the wide bit cleared.
int xStringPool::store_units(const char16_t* text, int count, int* offset, const char* name) {
  auto_mutex hold(&pool_lock);
  if (!text) count = 0;
  if (count < 0) count = units_of(text);
  int result = prepare(0);
  if (result < 0) return result;
  // The separators are whole units but nothing evens out the offset: after an 8-bit "abc" with
  // used at 3, the entry starts at 5. Readers must therefore be ready for an odd offset.
  int separator_bytes = size() == 0 ? 0 : (pool_flags & POOL_WIDE) ? 4 : 2;
  room_request room{name};
  room.n = 2 * static_cast<int64_t>(count);
  room.margin = 4;
  room.reach = separator_bytes + room.n + 2;
  room.grow = room.n + 256;
  room.source = reinterpret_cast<const void**>(&text);
  result = make_room(room);
  if (result < 0) return result;
  std::memset(data + size(), 0, separator_bytes);
  int start = size() + separator_bytes;
  if (count) std::memmove(data + start, text, 2 * static_cast<size_t>(count));
  memory->used = start + 2 * count;
  data[memory->used] = data[memory->used + 1] = 0;
  if (offset) *offset = start;
  write_column += count;
  pool_flags &= ~POOL_WIDE;
  return 0;
}

int xStringPool::put_string(const char16_t* text, int count, int* offset) {
  return store_units(text, count, offset, "xStringPool::put_string");
}

int xStringPool::put_string(const char16_t* text, int count, char16_t** address) {
  int offset = 0;
  int result = store_units(text, count, &offset, "xStringPool::put_string");
  if (address) *address = result < 0 ? nullptr : get_w_string_pointer(offset);
  return result;
}

int xStringPool::put_string(const char16_t* text, int count, uint64_t* offset) {
  int narrow = 0;
  int result = store_units(text, count, &narrow, "xStringPool::put_string");
  if (offset && result >= 0) *offset = static_cast<uint64_t>(narrow);
  return result;
}

// The aligned wide entry: an even offset, one 16-bit separator, the wide bit set.
int xStringPool::store_w_units(const char16_t* text, int count, int* offset, const char* name,
                               int tail) {
  auto_mutex hold(&pool_lock);
  if (!text) count = 0;
  if (count < 0) count = units_of(text);
  int result = prepare(0);
  if (result < 0) return result;
  // An odd size is evened out first, then one zero unit follows. With used at 3, one filler byte
  // and two separator bytes put the entry at 6; with used at 4 it also starts at 6. The filler is
  // part of reach, so it is paid for before it is written.
  int padding = size() & 1;
  int separator_bytes = size() == 0 ? 0 : 2;
  room_request room{name};
  room.n = 2 * static_cast<int64_t>(count);
  room.margin = 4;
  room.reach = padding + separator_bytes + room.n + 2 + tail;
  room.grow = room.n + 256;
  room.source = reinterpret_cast<const void**>(&text);
  result = make_room(room);
  if (result < 0) return result;
  std::memset(data + size(), 0, padding + separator_bytes);
  int start = size() + padding + separator_bytes;
  if (count) std::memmove(data + start, text, 2 * static_cast<size_t>(count));
  memory->used = start + 2 * count;
  data[memory->used] = data[memory->used + 1] = 0;
  if (offset) *offset = start;
  write_column = count;
  pool_flags |= POOL_WIDE;
  return 0;
}

int xStringPool::put_w_string(const char16_t* text, int count, int* offset) {
  return store_w_units(text, count, offset, "xStringPool::put_w_string", 0);
}

int xStringPool::put_w_string(const char16_t* text, int count, char16_t** address) {
  int offset = 0;
  int result = store_w_units(text, count, &offset, "xStringPool::put_w_string", 0);
  if (address) *address = result < 0 ? nullptr : get_w_string_pointer(offset);
  return result;
}

int xStringPool::put_w_string_for_segment(const char16_t* text, int count, int* offset) {
  auto_mutex hold(&pool_lock);
  int result = store_w_units(text, count, offset, "xStringPool::put_w_string_for_segment", 2);
  if (result < 0) return result;
  // The first two zero bytes, at size(), are the entry's own terminator; these two form the empty
  // entry that ends the list. They are not counted, so the next wide entry starts right on them
  // and the list grows.
  data[size() + 2] = data[size() + 3] = 0;
  return 0;
}

int xStringPool::put_w_string_alloc_slot(const char16_t* text, int slot_units, int count, int* offset) {
  auto_mutex hold(&pool_lock);
  if (!text) count = 0;
  if (count < 0) count = units_of(text);
  int result = prepare(0);
  if (result < 0) return result;
  // slot_units includes the terminator, and the slot is in bytes from here on. Four units for "hi"
  // give 8 bytes, half text and half zeros. The 64-bit type keeps the doubling from overflowing.
  int64_t slot = 2 * static_cast<int64_t>(std::max(slot_units, count + 1));
  int padding = size() & 1;
  int separator_bytes = size() == 0 ? 0 : 2;
  room_request room{"xStringPool::put_w_string_alloc_slot"};
  room.n = slot;
  room.margin = 4;
  room.reach = padding + separator_bytes + slot;
  room.grow = slot + 256;
  room.source = reinterpret_cast<const void**>(&text);
  result = make_room(room);
  if (result < 0) return result;
  std::memset(data + size(), 0, padding + separator_bytes);
  int start = size() + padding + separator_bytes;
  if (count) std::memmove(data + start, text, 2 * static_cast<size_t>(count));
  std::memset(data + start + 2 * count, 0, slot - 2 * count);
  memory->used = start + static_cast<int>(slot);
  if (offset) *offset = start;
  write_column = count;
  pool_flags |= POOL_WIDE;
  return 0;
}

int xStringPool::put_w_string_expand_end(const char16_t* text, int slot_units, int count, int offset) {
  auto_mutex hold(&pool_lock);
  if (!text) count = 0;
  if (count < 0) count = units_of(text);
  int result = prepare(0);
  if (result < 0) return result;
  // The offset is in bytes and used as given, with no filler for an odd one. As in the 8-bit form,
  // used ends up at offset plus the slot, so text behind the slot is dropped.
  if (offset < 0 || offset > size()) return ERROR_RANGE;
  int64_t slot = 2 * static_cast<int64_t>(std::max(slot_units, count + 1));
  room_request room{"xStringPool::put_w_string_expand_end"};
  room.n = slot;
  room.margin = 4;
  room.grow = slot + 256;
  room.source = reinterpret_cast<const void**>(&text);
  result = make_room(room);
  if (result < 0) return result;
  if (count) std::memmove(data + offset, text, 2 * static_cast<size_t>(count));
  std::memset(data + offset + 2 * count, 0, slot - 2 * count);
  memory->used = offset + static_cast<int>(slot);
  write_column = count;
  pool_flags |= POOL_WIDE;
  return 0;
}

// ---- Terminators ----

int xStringPool::terminate_with(int width, int* offset, const char* name) {
  // Closes a text built by appending, so that the next append begins a new entry. After "ab" with
  // used at 2, width 1 clears bytes 2 and 3, counts the first and reports offset 3. Clearing twice
  // the width keeps a terminator behind the new end. A put_string after this would add its own
  // separator and start at 4, leaving an empty entry between.
  auto_mutex hold(&pool_lock);
  int result = prepare(0);
  if (result < 0) return result;
  room_request room{name};
  room.margin = 2 * width;
  room.reach = 2 * width;
  result = make_room(room);  // grows by the growth step
  if (result < 0) return result;
  std::memset(data + size(), 0, 2 * width);
  memory->used += width;
  if (offset) *offset = size();
  write_column = 0;
  if (width == 2) {
    pool_flags |= POOL_WIDE;
  } else {
    pool_flags &= ~POOL_WIDE;
  }
  return 0;
}

int xStringPool::terminate(int* offset) { return terminate_with(1, offset, "xStringPool::terminate"); }

int xStringPool::w_terminate(int* offset) { return terminate_with(2, offset, "xStringPool::w_terminate"); }

// ---- In-place writers ----

int xStringPool::write_in_place(int offset, const void* text, int bytes, int terminator, const char* name) {
  // Overwrites existing text only: the new text must end within the size, and used does not
  // change. With a size of 5, three bytes at offset 2 fit exactly and four give ERROR_OVERFLOW.
  // The end is summed in 64 bits so that a large offset cannot wrap past the test.
  if (!has_text()) {
    mb::internal(name, 1, -1);
    return ERROR_CONDITION;
  }
  if (!text) return ERROR_PARAMETER;
  if (offset < 0) return ERROR_RANGE;
  int64_t end = static_cast<int64_t>(offset) + bytes;
  // The terminator must land inside the block as well.
  if (end > size() || end + terminator > capacity()) return ERROR_OVERFLOW;
  refresh_memory();
  std::memmove(data + offset, text, bytes);
  std::memset(data + end, 0, terminator);
  return 0;
}

// The terminator cuts the entry at the end of the new text: "XY" over the start of "abcdef" reads
// back as "XY", with "def" still behind the NUL. A null text with a negative length becomes length
// 0 and is then refused with ERROR_PARAMETER.
int xStringPool::write_string(int offset, const char* text, int length) {
  if (text && length < 0) length = static_cast<int>(std::strlen(text));
  return write_in_place(offset, text, std::max(length, 0), 1, "xStringPool::write_string");
}

// Writes no terminator, so the rest of the old text stays joined on: "XY" over the start of
// "abcdef" gives "XYcdef".
int xStringPool::layer_string(int offset, const char* text, int length) {
  if (text && length < 0) length = static_cast<int>(std::strlen(text));
  return write_in_place(offset, text, std::max(length, 0), 0, "xStringPool::layer_string");
}

int xStringPool::write_w_string(int offset, const char16_t* text, int count) {
  if (text && count < 0) count = units_of(text);
  return write_in_place(offset, text, 2 * std::max(count, 0), 2, "xStringPool::write_w_string");
}

int xStringPool::layer_w_string(int offset, const char16_t* text, int count) {
  if (text && count < 0) count = units_of(text);
  return write_in_place(offset, text, 2 * std::max(count, 0), 0, "xStringPool::layer_w_string");
}

// ---- Reserving ----

int xStringPool::reserve(int count, int* offset, const char* name) {
  // Counts the bytes into used but writes nothing to them, neither separator nor terminator, so
  // filling them is up to the caller. A count of 0 just reports the current size. The offset is
  // written without a null test, so callers pass a local variable.
  auto_mutex hold(&pool_lock);
  if (count < 0) return ERROR_PARAMETER;
  int result = prepare(count);
  if (result < 0) return result;
  room_request room{name};
  room.n = count;
  room.grow = static_cast<int64_t>(count) + 2;
  result = make_room(room);
  if (result < 0) return result;
  *offset = size();
  memory->used += count;
  return 0;
}

int xStringPool::alloc_n_get_offset(int count, int* offset) {
  int start = 0;
  int result = reserve(count, &start, "xStringPool::alloc_n_get_offset");
  if (result >= 0 && offset) *offset = start;
  return result;
}

char* xStringPool::alloc_n_get_pointer(int count, int* offset) {
  // Held across both steps, so no other thread that takes the lock can grow and move the block
  // between the reservation and the address being formed. The pointer is good only until the block
  // next moves.
  auto_mutex hold(&pool_lock);
  int start = 0;
  if (reserve(count, &start, "xStringPool::alloc_n_get_pointer") < 0) return nullptr;
  if (offset) *offset = start;
  return data + start;
}

// ---- Trimming ----

int xStringPool::trim() {
  // Returns the length left, in bytes. For a tracked "ab\rcd" followed by two spaces, a carriage
  // return and a line feed, four bytes go, write_line drops by one and the column becomes 2, the
  // length of "cd".
  if (!has_text() || size() == 0) return 0;
  refresh_memory();
  int end = size();
  int returns = 0;
  while (end > 0 && is_trailing_space(static_cast<unsigned char>(data[end - 1]))) {
    if (data[end - 1] == '\r') ++returns;
    --end;
  }
  if (end < capacity()) data[end] = 0;
  memory->used = end;
  if (pool_flags & POOL_TRACK_POSITION) write_line -= returns;
  // The column counts the characters after the last carriage return.
  int line_start = end;
  while (line_start > 0 && data[line_start - 1] != '\r') --line_start;
  write_column = end - line_start;
  return end;
}

// Returns units where trim returns bytes, and leaves write_line and write_column alone. Halving
// the size drops an odd last byte.
int xStringPool::w_trim() {
  if (!has_text() || size() == 0) return 0;
  refresh_memory();
  int units = size() / 2;
  // A size of 1 holds no whole unit, so the length is found by scanning from the start for a zero
  // unit. The capacity test comes first in that loop and keeps each read inside the block.
  if (size() == 1) {
    units = 0;
    while (2 * (units + 1) <= capacity() && unit_at(data + 2 * units)) ++units;
  }
  while (units > 0 && is_trailing_w_space(unit_at(data + 2 * (units - 1)))) --units;
  memory->used = 2 * units;
  if (2 * units + 2 <= capacity()) data[2 * units] = data[2 * units + 1] = 0;
  return units;
}

// ---- Log records ----

int xStringPool::add_log_message(const char* message, int type, int a, int b, int c, int d, const char* s1,
                                 const char* s2, const char* s3, HWND window) {
  // Five numbers of at most 11 characters, each with a comma, take 60 bytes, so 64 is enough. The
  // type comes last in the record although it is an early parameter.
  char head[64];
  std::snprintf(head, sizeof head, "%d,%d,%d,%d,%d,", a, b, c, d, type);
  int result = put_string(head);
  // A null string is skipped but its comma stays, so the fields keep their places. With numbers 1
  // to 4, type 5, "x", null and "z" the entry reads "1,2,3,4,5,x,,z," and the handle follows. If
  // an append fails, the parts already written remain.
  const char* const parts[] = {s1, ",", s2, ",", s3, ","};
  for (const char* part : parts) {
    if (result >= 0 && part) result = append_string(part);
  }
  if (result < 0) return result;
  // The handle is printed as two 32-bit halves, high one first, giving 16 hex digits at all times;
  // a null window gives 16 zeros.
  uint64_t handle = reinterpret_cast<uint64_t>(window);
  char handle_text[24];
  std::snprintf(handle_text, sizeof handle_text, "%08X%08X", static_cast<uint32_t>(handle >> 32),
                static_cast<uint32_t>(handle));
  result = append_string(handle_text);
  if (result < 0) return result;
  // The message is an entry of its own, so a complete record is two entries, and commas in the
  // message cannot be taken for field separators.
  return put_string(message ? message : "");
}
