// Line access: reading and writing single lines, their attributes, flags
// and data words, inserting and deleting entries, and the working file with
// its table of free places that are reused only for data of the same size.
#include <algorithm>
#include <cstring>
#include <new>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/work_buffers.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/mapped_data_detail.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/strings/unicode.h"

namespace {

// Upper bound for the end of the working store, in bytes. get_open_tf_slot answers ERROR_OVERFLOW
// when a new place would end past it, and store_place lets the last place grow only up to it. A
// place that ends exactly on the bound is accepted.
constexpr uint64_t LARGEST_WORKING = 0xFFFFFFFFull;
// Size in bytes of the window load_source_window reads. read_place and read_lines_in_place send
// requests through it only up to half this size, so a window loaded for one line usually serves
// the lines after it too.
constexpr size_t SOURCE_CACHE = 1 << 20;

size_t unit_length(const char* text) { return std::strlen(text); }
size_t unit_length(const char16_t* text) {
  // Counts units, not characters: a UTF-16 surrogate pair counts as two, which is also how stored
  // line lengths count it.
  size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

// Attributes worth storing: up to `limit` values (or the first 0 when
// zero_ended), less the trailing plain ones.
uint32_t stored_attribute_count(const uint32_t* attributes, uint32_t limit, bool zero_ended) {
  // Dropping the trailing plain values loses nothing, because read_stored_attributes fills up with
  // MD_DEFAULT_ATTRIBUTE again. With D for that default, {5, D, 7, D, D} and a limit of 5 gives 3:
  // the D in the middle stays, the last two go. A list of nothing but D gives 0, and the line then
  // needs no attribute place.
  if (attributes == nullptr) return 0;
  uint32_t n = 0;
  if (zero_ended) {
    while (n < limit && attributes[n] != 0) ++n;
  } else {
    // Without a zero end the caller vouches for `limit` readable values, and a 0 among them is
    // kept as a value like the others.
    n = limit;
  }
  while (n > 0 && attributes[n - 1] == MD_DEFAULT_ATTRIBUTE) --n;
  return n;
}

// Units up to 255 have a one-byte form; the first unit above that makes the callers set
// MD_STATE_WIDE_CHARACTERS.
bool has_wide_unit(const char16_t* text, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (text[i] > 255) return true;
  return false;
}

}  // namespace

// The step is both reported and put into the result, so a caller can tell which check of a method
// refused. quiet() suppresses the report but not the error.
int mapped_data::refuse_line(const char* name, int step) {
  if (!quiet()) mb::internal(name, step, -1);
  return ERROR_PARAMETER | step;
}

// 0 for a line of the document, else the refusal (reported unless quiet).
int mapped_data::check_line(int line, const char* name) {
  // A document in the error state is refused before the line number is looked at, and without a
  // report. line_count itself is refused here, while entry_to_read accepts it as an empty line.
  if (state & MD_STATE_ERROR) return ERROR_SOFT | 1;
  if (line < 0 || line >= line_count) return refuse_line(name, 1);
  return 0;
}

// The value is only ever raised here. After a long line is shortened or deleted through the
// methods below, longest_line remains an upper bound rather than the exact longest length.
void mapped_data::raise_longest(uint32_t length) {
  if (static_cast<int32_t>(length) > longest_line) longest_line = static_cast<int32_t>(length);
}

// ---------------------------------------------------------------------------
// Stored bytes.

// Reads `bytes` from a place; `step` is the report step for a soft failure.
int mapped_data::load_source_window(uint64_t location, uint64_t bytes, int step) {
  try {
    source_cache.resize(SOURCE_CACHE);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  int done = 0;
  const int r = file.read(source_cache.data(), static_cast<int>(SOURCE_CACHE), &done, location);
  // ERROR_EOD is normal for a window that begins within the last megabyte of the source; `done`
  // then tells how much of it is real. For a line of 100 bytes that starts 600 bytes before the
  // end, done is 600 and the request is met.
  if (r < 0 && r != ERROR_EOD) {
    // The buffer may already be partly overwritten, so the window is marked empty and the next
    // request has to load again instead of taking mixed bytes.
    source_cache_size = 0;
    return r;
  }
  source_cache_start = location;
  source_cache_size = static_cast<uint64_t>(done);
  // The window stays recorded even when it is too short for this request, since the bytes it holds
  // are good for shorter ones.
  if (bytes > source_cache_size) return ERROR_CONDITION | step;
  return 0;
}

// Picks the store by the place bits and copies the bytes out. Error steps are offset by store:
// `step` for the source, step + 1 for the working store, step + 2 for the memory image. Text reads
// pass 3 and so report 3, 4 or 5; attribute reads pass 6 and report 6, 7 or 8. The caller holds
// the lock, as the source window is shared.
int mapped_data::read_place(uint32_t place, uint64_t location, void* out, uint64_t bytes, int step) {
  if (bytes == 0) return 0;
  if (place == MD_PLACE_MEMORY) {
    // Compared in two halves so that location + bytes is never formed and cannot wrap. With an
    // image of 100 bytes, location 90 and 20 bytes, 20 is more than the 10 left and the read is
    // refused.
    if (location > memory_image.size() || bytes > memory_image.size() - location) {
      if (!quiet()) mb::internal("mapped_data::read_line", step + 2, -1);
      return ERROR_CONDITION | (step + 2);
    }
    std::memcpy(out, memory_image.data() + location, bytes);
    return 0;
  }
  // A placeholder has no bytes: this succeeds and leaves `out` untouched, so callers must test for
  // the holder themselves. The text readers return before getting here, and read_stored_attributes
  // sets its count to 0 afterwards.
  if (place == MD_PLACE_HOLDER) return 0;
  if (place == MD_PLACE_WORKING && working_in_memory) {
    if (location > working_memory.size() || bytes > working_memory.size() - location) {
      if (!quiet()) mb::internal("mapped_data::read_line", step + 1, -1);
      return ERROR_CONDITION | (step + 1);
    }
    std::memcpy(out, working_memory.data() + location, bytes);
    return 0;
  }
  file_object* from = place == MD_PLACE_SOURCE ? &file : &working_file;
  if (place == MD_PLACE_SOURCE && file.is_in_error_state()) return ERROR_CONDITION;
  if (!from->is_file_open()) {
    if (!quiet()) mb::internal("mapped_data::read_line", place == MD_PLACE_SOURCE ? step : step + 1, -1);
    return ERROR_CONDITION | (place == MD_PLACE_SOURCE ? step : step + 1);
  }
  // A file image holds the whole source; a file cut shorter since fails as
  // a short read of its window does.
  if (place == MD_PLACE_SOURCE && source_image.mapped()) {
    if (location > source_image.size() || bytes > source_image.size() - location || source_image.cut())
      return ERROR_CONDITION | step;
    std::memcpy(out, source_image.data() + location, bytes);
    // Asked again after the copy, because the file may be cut while the bytes are being taken;
    // they must not be used then.
    return source_image.cut() ? (ERROR_CONDITION | step) : 0;
  }
  // Line reads of the source go through a window of it, so a pass over the
  // lines costs one read per megabyte rather than one per line.
  if (place == MD_PLACE_SOURCE && bytes <= SOURCE_CACHE / 2) {
    // The whole range has to lie in the window, else a new window is loaded that begins at this
    // location. With a window over bytes 0 to 1048575, a 100-byte line at 1048500 would end at
    // 1048600, so the window moves to start at 1048500. Reading forwards therefore hits often,
    // while stepping back before the start reloads.
    if (location < source_cache_start || location + bytes > source_cache_start + source_cache_size) {
      if (const int r = load_source_window(location, bytes, step); r < 0) return r;
    }
    std::memcpy(out, source_cache.data() + (location - source_cache_start), bytes);
    return 0;
  }
  // Reached by places in a working file on disk and by source ranges of more than half a window,
  // both read straight into the caller's buffer.
  int done = 0;
  const int r = from->read(out, static_cast<int>(bytes), &done, location);
  // The end of the file and codes from ERROR_FATAL up to -1 become a reported ERROR_CONDITION with
  // the step. Lower codes go back to the caller unchanged.
  if (r == ERROR_EOD || (r < 0 && r >= ERROR_FATAL)) {
    const int s = place == MD_PLACE_SOURCE ? step : step + 1;
    if (!quiet()) mb::internal("mapped_data::read_line", s, r);
    return ERROR_CONDITION | s;
  }
  return r;
}

// ---------------------------------------------------------------------------
// The working store: places of edited and inserted text and attributes, in
// memory until they outgrow memory_working_limit, then in a working file.

uint64_t mapped_data::memory_working_limit = uint64_t{64} << 20;

// Moves the in-memory store into a working file. Each byte keeps its offset, so the locations held
// by line entries and free lists stay valid and no entry needs changing. Calling it when the store
// is not in memory does nothing.
int mapped_data::spill_working_memory(const char* description) {
  if (!working_in_memory) return 0;
  platform::growing_memory held;
  // The bytes are taken out of working_memory before the file is made, so they are out of reach of
  // whatever make_working_file resets, and can be swapped back on failure.
  held.swap(working_memory);
  const uint64_t end = working_end;
  const uint64_t indexed = mapped_end;
  auto small = std::move(free_small);
  auto large = std::move(free_large);
  working_in_memory = false;
  int r = make_working_file(description);
  // One write a gigabyte at most: the file layer counts bytes in an int.
  for (uint64_t at = 0; r >= 0 && at < held.size(); at += uint64_t{1} << 30)
    r = working_file.write(held.data() + at, static_cast<int>(std::min<uint64_t>(held.size() - at, uint64_t{1} << 30)),
                           at);
  if (r < 0) {
    // The data stays where it was: no line loses its text.
    working_file.destroy();
    working_file.file_name[0] = 0;
    working_memory.swap(held);
    working_in_memory = true;
  }
  // The end, the indexed end and the free lists are put back on success and on failure alike. They
  // describe offsets, which are the same in memory and in the file; losing them would let new text
  // overwrite text in use.
  working_end = end;
  mapped_end = indexed;
  free_small = std::move(small);
  free_large = std::move(large);
  return r < 0 ? r : 0;
}

// Success does not mean that all bytes came: a read across the end of the memory store returns 0
// with a smaller `done`. With 100 bytes stored, 12 bytes asked at 96 give done = 4. Only a start
// at or past the end gives ERROR_EOD, so callers must compare `done` with what they asked for.
int mapped_data::working_read(void* out, uint64_t bytes, uint64_t location, int* done) {
  *done = 0;
  if (!working_in_memory) return working_file.read(out, static_cast<int>(bytes), done, location);
  if (location >= working_memory.size()) return ERROR_EOD;
  const uint64_t n = std::min<uint64_t>(bytes, working_memory.size() - location);
  std::memcpy(out, working_memory.data() + location, n);
  *done = static_cast<int>(n);
  return 0;
}

int mapped_data::working_write(const void* data, uint64_t bytes, uint64_t location) {
  // The test uses the end of this write, so one write far out is enough to move the store to disk.
  // The move has to come first, since the write below then goes to the file at the same offset.
  if (working_in_memory && location + bytes > memory_working_limit) {
    if (const int r = spill_working_memory("mapped_data.tf.2"); r < 0) return r;
  }
  if (!working_in_memory) return working_file.write(data, static_cast<int>(bytes), location);
  // The store grows in place (doubling, in large pages where the system
  // has them): a store written line by line is neither copied nor cleared
  // as it grows.
  if (working_memory.size() < location + bytes && !working_memory.resize(static_cast<size_t>(location + bytes))) {
    // When memory cannot grow, the store moves to disk and the write is done there. If that fails
    // too, the caller gets ERROR_MEMORY, the first cause, and the earlier data is still in memory.
    if (const int r = spill_working_memory("mapped_data.tf.2"); r < 0) return ERROR_MEMORY;
    return working_file.write(data, static_cast<int>(bytes), location);
  }
  std::memcpy(working_memory.data() + location, data, bytes);
  return 0;
}

// Begins an empty store and forgets all places, free ones included. An entry still pointing into
// the old store would then point at foreign bytes, so both callers here first make sure that
// neither a file nor a memory store is in use. A memory_working_limit of 0 selects a file from the
// start.
int mapped_data::start_working_store(const char* description) {
  if (memory_working_limit == 0) return make_working_file(description);
  working_file.destroy();
  working_file.file_name[0] = 0;
  working_memory.clear();
  working_in_memory = true;
  working_end = mapped_end = 0;
  free_small.clear();
  free_large.clear();
  return 0;
}

// Reserves a place without writing to it: a free one of exactly this size if there is one, the
// most recently freed first, else new space at working_end. The store is created on first use.
int mapped_data::get_open_tf_slot(int size, uint64_t* place) {
  if (!working_file.is_file_open() && !working_in_memory) {
    if (const int r = start_working_store("mapped_data.tf.2"); r < 0) return r;
  }
  const uint32_t want = static_cast<uint32_t>(size);
  // Sizes below 1024 index free_small directly; larger ones are looked up among (size, places)
  // pairs in free_large. add_tf_slot must use the same split, or freed places would not be found
  // again.
  if (want < 1024) {
    if (want < free_small.size() && !free_small[want].empty()) {
      *place = free_small[want].back();
      free_small[want].pop_back();
      return 0;
    }
  } else {
    for (auto it = free_large.begin(); it != free_large.end(); ++it) {
      if (it->first != want || it->second.empty()) continue;
      *place = it->second.back();
      it->second.pop_back();
      // Erasing the emptied bucket invalidates the iterator, which is harmless only because the
      // method returns at once.
      if (it->second.empty()) free_large.erase(it);
      return 0;
    }
  }
  if (working_end + want > LARGEST_WORKING) return ERROR_OVERFLOW;
  *place = working_end;
  working_end += want;
  return 0;
}

// Files a place under its exact size. Neighbouring places are not joined: freeing 100 bytes and
// the 50 right after them never serves a request for 150. The caller must be done with the place,
// as the next request of that size may overwrite it. If the list cannot grow, the place merely
// stays unused.
int mapped_data::add_tf_slot(int size, uint64_t place) {
  const uint32_t bytes = static_cast<uint32_t>(size);
  if (bytes == 0) return 0;
  try {
    if (bytes < 1024) {
      if (free_small.size() < 1024) free_small.resize(1024);
      free_small[bytes].push_back(place);
      return 0;
    }
    for (auto& bucket : free_large) {
      if (bucket.first != bytes) continue;
      bucket.second.push_back(place);
      return 0;
    }
    free_large.push_back({bytes, {place}});
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

// Bytes in the source or the memory image are not ours to reuse, so words with other place bits
// are ignored. Callers can therefore pass an entry's old word without looking at it first. The
// result of add_tf_slot is dropped on purpose: a place that could not be listed costs space, not
// data.
void mapped_data::give_back(uint32_t word, uint64_t location, uint64_t bytes) {
  if ((word & MD_PLACE_MASK) == MD_PLACE_WORKING && bytes > 0) add_tf_slot(static_cast<int>(bytes), location);
}

// Stores data in the working file, over the old place when it has the same
// size, else in a new place (the old one given back).
int mapped_data::store_place(uint32_t old_word, uint64_t old_location, uint64_t old_bytes, const void* data,
                             uint64_t bytes, uint64_t* location) {
  // A countdown that makes a chosen store fail; negative means off. Set to 2, it lets two stores
  // pass and fails the third, after which it stands at -1 and is off again.
  if (store_failures_after >= 0 && store_failures_after-- == 0) return ERROR_FILE | ERROR_CT_WINDOWS | 112;
  uint64_t at = 0;
  const bool old_working = (old_word & MD_PLACE_MASK) == MD_PLACE_WORKING;
  if (old_working && old_bytes > 0 && old_bytes != bytes && old_location + old_bytes == working_end &&
      old_location + bytes <= LARGEST_WORKING) {
    // The last place grows or shrinks where it is: a long line written a
    // few bytes longer each time took a new place each write, until the
    // working file filled the disk. What lies past the old end goes first,
    // so that a failure leaves the old text whole.
    const auto* bytes_of = static_cast<const unsigned char*>(data);
    // Say the old text is 20 bytes at 100 and working_end is 120. New text of 26 bytes first
    // writes its last 6 at 120, then its first 20 at 100, and working_end becomes 126. With 15
    // bytes only the second write happens and working_end drops to 115.
    if (bytes > old_bytes) {
      if (const int r = working_write(bytes_of + old_bytes, bytes - old_bytes, old_location + old_bytes); r < 0) return r;
    }
    if (const int r = working_write(data, std::min(bytes, old_bytes), old_location); r < 0) return r;
    working_end = old_location + bytes;
    *location = old_location;
    return 0;
  }
  if (old_working && old_bytes == bytes) {
    at = old_location;
  } else {
    // The size differs and the old place is not the last one, or there is no old working place, so
    // the data goes elsewhere and the old place stays intact until the write has succeeded.
    if (const int r = get_open_tf_slot(static_cast<int>(bytes), &at); r < 0) return r;
  }
  if (const int r = working_write(data, bytes, at); r < 0) {
    if (at + bytes == working_end) working_end = at;
    return r;
  }
  // The old place is listed as free only now that the data is stored elsewhere; listed earlier, it
  // could be handed out while the entry still needs it. When the data went over its own old place,
  // that place is in use and must not be listed.
  if (at != old_location || (old_word & MD_PLACE_MASK) != MD_PLACE_WORKING) give_back(old_word, old_location, old_bytes);
  *location = at;
  return 0;
}

// ---------------------------------------------------------------------------
// Entries, flags and data words.

int mapped_data::get_entry(int line, md_data_entry_s* entry) {
  if (const int r = check_line(line, "mapped_data::get_entry"); r < 0) return r;
  *entry = lines[static_cast<size_t>(line)];
  return 0;
}

// Answers 0 for a line outside the document, without a report, so it can be asked about the line
// before the first or after the last.
int mapped_data::is_overflow_flag_set(int line) {
  if (line < 0 || line >= line_count) return 0;
  return (lines[static_cast<size_t>(line)].line_flags & MD_LINE_OVERFLOW) ? 1 : 0;
}

int mapped_data::get_line_flags(int line, uint16_t* flags) {
  if (flags == nullptr) return ERROR_PARAMETER;
  *flags = 0;
  if (const int r = check_line(line, "mapped_data::get_line_flags"); r < 0) return r;
  *flags = lines[static_cast<size_t>(line)].line_flags;
  return 0;
}

int mapped_data::clear_overflow_flags() {
  for (size_t i = 0; i < lines.size(); ++i) {
    const uint16_t flags = lines.flags(i);
    // Lines without the flag are not written, so a pass over a long document touches only the
    // entries that change.
    if (flags & MD_LINE_OVERFLOW) lines.set_flags(i, static_cast<uint16_t>(flags & ~MD_LINE_OVERFLOW));
  }
  return 0;
}

// get_line_flags has already set *flags to 0 when it fails, so a caller that ignores the error
// sees no flags. A null pointer is refused there, before the mask is applied here.
int mapped_data::get_line_user_flags(int line, uint16_t* flags) {
  if (const int r = get_line_flags(line, flags); r < 0) return r;
  *flags &= MD_LINE_USER_MASK;
  return 0;
}

// Replaces the user bits as a whole; bits of `value` outside MD_LINE_USER_MASK are dropped, so a
// caller cannot alter the flags this class keeps for itself, such as MD_LINE_WIDE. Reading and
// writing happen under one lock, so a concurrent change to the same word is not lost.
int mapped_data::set_line_user_flags(int line, uint16_t value) {
  auto_mutex hold(&lock);
  if (const int r = check_line(line, "mapped_data::set_entry_flags"); r < 0) return r;
  const uint16_t flags = lines.flags(static_cast<size_t>(line));
  lines.set_flags(static_cast<size_t>(line),
                  static_cast<uint16_t>((flags & ~MD_LINE_USER_MASK) | (value & MD_LINE_USER_MASK)));
  return 0;
}

int mapped_data::and_line_user_flags(int line, uint16_t mask) {
  auto_mutex hold(&lock);
  if (const int r = check_line(line, "mapped_data::and_entry_flags"); r < 0) return r;
  // The 0xFF00 keeps the high byte whatever mask is passed. Without it, an AND with a mask of user
  // bits would clear flags such as the line's text form.
  lines.set_flags(static_cast<size_t>(line), static_cast<uint16_t>(lines.flags(static_cast<size_t>(line)) &
                                                                     ((mask & MD_LINE_USER_MASK) | 0xFF00)));
  return 0;
}

int mapped_data::or_line_user_flags(int line, uint16_t mask) {
  auto_mutex hold(&lock);
  if (const int r = check_line(line, "mapped_data::or_entry_flags"); r < 0) return r;
  lines.set_flags(static_cast<size_t>(line),
                  static_cast<uint16_t>(lines.flags(static_cast<size_t>(line)) | (mask & MD_LINE_USER_MASK)));
  return 0;
}

int mapped_data::get_line_data_word(int line, uint16_t* word) {
  auto_mutex hold(&lock);
  if (const int r = check_line(line, "mapped_data::get_line_data_word"); r < 0) return r;
  *word = lines[static_cast<size_t>(line)].data_word;
  return 0;
}

int mapped_data::set_line_data_word(int line, uint16_t word) {
  auto_mutex hold(&lock);
  if (const int r = check_line(line, "mapped_data::set_line_data_word"); r < 0) return r;
  // edit gives access to the entry in the table itself, so the other fields stay as they are
  // without a copy being read and set back.
  lines.edit(static_cast<size_t>(line)).data_word = word;
  return 0;
}

// ---------------------------------------------------------------------------
// Reading lines.

int mapped_data::read_text_ansi(const md_data_entry_s* line, char* text) {
  if (line == nullptr || text == nullptr) return ERROR_PARAMETER;
  // The buffer needs room for the stored count plus the ending zero. It is emptied first and again
  // on failure, so it is a valid string whatever the result.
  text[0] = 0;
  // The length word holds two things: the number of units and, in the place bits, the store the
  // text lies in. Either part must be masked out before use.
  const uint32_t count = line->length & MD_COUNT_MASK;
  const uint32_t place = line->length & MD_PLACE_MASK;
  if (count == 0 || place == MD_PLACE_HOLDER) return 0;
  if (const int r = read_place(place, line->text_location, text, count, 3); r < 0) {
    text[0] = 0;
    return r;
  }
  text[count] = 0;
  // In a binary document zero bytes from the source or the memory image are shown as '~', since a
  // zero would end the string early for callers that look for one. Text in the working store is
  // left as it was written. The loop stops before the ending zero.
  if ((state & MD_STATE_BINARY) && place != MD_PLACE_WORKING) {
    for (uint32_t i = 0; i < count; ++i)
      if (text[i] == 0) text[i] = '~';
  }
  return static_cast<int>(count);
}

int mapped_data::read_text_unicode(const md_data_entry_s* line, char16_t* text) {
  if (line == nullptr || text == nullptr) return ERROR_PARAMETER;
  text[0] = 0;
  const uint32_t count = line->length & MD_COUNT_MASK;
  const uint32_t place = line->length & MD_PLACE_MASK;
  if (count == 0 || place == MD_PLACE_HOLDER) return 0;
  // The count is in UTF-16 units, so twice as many bytes are read. The entry must be a wide one,
  // which the callers check by MD_LINE_WIDE; an 8-bit entry would be read past its end.
  if (const int r = read_place(place, line->text_location, text, uint64_t{count} * 2, 3); r < 0) {
    text[0] = 0;
    return r;
  }
  text[count] = 0;
  // Big-endian text stays in its own byte order in the store and is turned round on each read: a
  // unit loaded as 0x4100 becomes 0x0041. Text written by write_units has both flags dealt with,
  // so it is not swapped.
  const bool swap = (line->line_flags & MD_LINE_WIDE) && (line->line_flags & MD_LINE_BIG_ENDIAN);
  const bool binary = (state & MD_STATE_BINARY) && place != MD_PLACE_WORKING;
  for (uint32_t i = 0; i < count; ++i) {
    char16_t unit = text[i];
    if (swap) unit = static_cast<char16_t>((unit >> 8) | (unit << 8));
    if (unit == 0 && binary) unit = u'~';
    text[i] = unit;
  }
  return static_cast<int>(count);
}

// Fills exactly `length` values and then a 0, so `attributes` needs room for length + 1. With 3
// stored values and a length of 5, the result is those 3, two defaults and the 0. Stored values
// beyond `length` are not read.
int mapped_data::read_stored_attributes(const md_data_entry_s& entry, uint32_t* attributes, int length) {
  const uint32_t count = entry.attribute_count & MD_COUNT_MASK;
  uint32_t n = std::min<uint32_t>(count, static_cast<uint32_t>(length));
  if (n > 0) {
    const uint32_t place = entry.attribute_count & MD_PLACE_MASK;
    if (const int r = read_place(place, entry.attribute_location, attributes, uint64_t{n} * 4, 6); r < 0) return r;
    // read_place left the buffer untouched for a placeholder, so the count goes back to 0 and the
    // loop below fills the whole line with defaults.
    if (place == MD_PLACE_HOLDER) n = 0;
  }
  for (; n < static_cast<uint32_t>(length); ++n) attributes[n] = MD_DEFAULT_ATTRIBUTE;
  attributes[n] = 0;
  return 0;
}

// The entry of a line both read_line forms read, the lock held: 1 with the
// entry, 0 for the line after the last (read as empty), or the error.
int mapped_data::entry_to_read(int line, md_data_entry_s* entry) const {
  if (state & MD_STATE_ERROR) return ERROR_SOFT | 1;
  if (line < 0 || line > line_count) return ERROR_PARAMETER | 1;
  if (line == line_count) return 0;
  *entry = lines[static_cast<size_t>(line)];
  return 1;
}

int mapped_data::read_line(int line, char* text, uint32_t* attributes, int* length) {
  // The outputs are cleared before the first check that can fail, so after an error the caller
  // holds an empty line and not the one read before.
  if (length) *length = 0;
  if (attributes) attributes[0] = 0;
  if (text == nullptr) return ERROR_PARAMETER;
  text[0] = 0;
  auto_mutex hold(&lock);
  md_data_entry_s entry;
  if (const int found = entry_to_read(line, &entry); found <= 0) return found;
  const int count = static_cast<int>(entry.length & MD_COUNT_MASK);
  int r = 0;
  if (entry.line_flags & MD_LINE_WIDE) {
    try {
      // Wide text is read into a buffer of its own, with one unit for the ending zero, and then
      // converted to UTF-8 or to ANSI as the document's output state says.
      std::u16string wide(static_cast<size_t>(count) + 1, u'\0');
      r = read_text_unicode(&entry, wide.data());
      if (r >= 0 && (state & MD_MAP_UTF_8_OUTPUT))
        // One byte short of a line buffer, so that a reader may place the
        // line after a leading CR.
        unicode::unicode_to_utf_8(wide.data(), text, MD_MAX_LINE_LENGTH - 1);
      else if (r >= 0)
        unicode::unicode_map_to_ansi(wide.data(), text, 0);
    } catch (const std::bad_alloc&) {
      mb::memory("mapped_data::read_line", ERROR_MEMORY);
      r = ERROR_MEMORY;
    }
  } else {
    r = read_text_ansi(&entry, text);
  }
  if (r < 0) return r;
  if (attributes) {
    if (const int a = read_stored_attributes(entry, attributes, count); a < 0) return a;
  }
  // The length is in stored units, which need not be the bytes now in `text`: a wide line holding
  // a single é has length 1, but its UTF-8 form takes two bytes. The attributes count stored units
  // in the same way.
  if (length) *length = count;
  return 0;
}

// Gives a pointer into the store instead of a copy. The result is 1 when text and length are set,
// 0 when the line has to be read with read_line, negative on error. The text has no ending zero of
// its own, so `length` must be used. The lock is released on return, so the pointer holds only
// until the store grows, moves or is rewritten.
int mapped_data::read_line_in_place(int line, const char** text, int* length) {
  if (text == nullptr || length == nullptr) return ERROR_PARAMETER;
  *text = "";
  *length = 0;
  auto_mutex hold(&lock);
  md_data_entry_s entry;
  // entry_to_read gives 0 for the line after the last, which is an empty text already in place; it
  // is turned into 1, as 0 would mean "read it the other way" here.
  if (const int found = entry_to_read(line, &entry); found <= 0) return found < 0 ? found : 1;
  return entry_text_in_place(entry, text, length);
}

int mapped_data::entry_text_in_place(const md_data_entry_s& entry, const char** text, int* length) {
  *text = "";
  *length = 0;
  // Wide lines need a conversion, so no stored bytes can be handed out for them.
  if (entry.line_flags & MD_LINE_WIDE) return 0;
  const uint32_t count = entry.length & MD_COUNT_MASK;
  const uint32_t place = entry.length & MD_PLACE_MASK;
  if (count == 0 || place == MD_PLACE_HOLDER) return 1;
  const char* store = nullptr;
  size_t store_size = 0;
  // Binary documents are excluded for the memory image and the source, because their zero bytes
  // have to be replaced by '~' in a copy. Working text is not altered on reading and may be given
  // as it is.
  if (place == MD_PLACE_MEMORY && !(state & MD_STATE_BINARY)) {
    store = memory_image.data();
    store_size = memory_image.size();
  } else if (place == MD_PLACE_WORKING && working_in_memory) {
    store = working_memory.data();
    store_size = working_memory.size();
  } else if (place == MD_PLACE_SOURCE && source_image.mapped() && !(state & MD_STATE_BINARY)) {
    if (source_image.cut()) return ERROR_CONDITION | 3;
    store = source_image.data();
    store_size = source_image.size();
  } else {
    return 0;
  }
  if (entry.text_location > store_size || count > store_size - entry.text_location) {
    if (!quiet()) mb::internal("mapped_data::read_line", place == MD_PLACE_MEMORY ? 5 : 4, -1);
    return ERROR_CONDITION | (place == MD_PLACE_MEMORY ? 5 : 4);
  }
  *text = store + entry.text_location;
  *length = static_cast<int>(count);
  return 1;
}

// Gives up to `count` consecutive lines as pointers and returns how many it filled. The run ends
// early at a line that cannot be given in place; 0 means that already the first line has to be
// read with read_line. The pointers last only until the stores change or the source window moves,
// which any later read may cause.
int mapped_data::read_lines_in_place(int first, int count, const char** texts, int* lengths) {
  if (texts == nullptr || lengths == nullptr || count < 0) return ERROR_PARAMETER;
  auto_mutex hold(&lock);
  if (state & MD_STATE_ERROR) return ERROR_SOFT | 1;
  if (first < 0 || first > line_count) return ERROR_PARAMETER | 1;
  const bool binary = (state & MD_STATE_BINARY) != 0;
  int n = 0;
  int result = 0;
  bool stopped = false;
  // Added as size_t, so a large `count` cannot overflow an int before it is cut down to the end of
  // the document.
  const size_t end = std::min<size_t>(static_cast<size_t>(first) + static_cast<size_t>(count),
                                      static_cast<size_t>(line_count));
  lines.walk(static_cast<size_t>(first), end, [&](const md_data_entry_s& entry) {
    texts[n] = "";
    lengths[n] = 0;
    if (entry.line_flags & MD_LINE_WIDE) {
      stopped = true;
      return false;
    }
    const uint32_t length = entry.length & MD_COUNT_MASK;
    const uint32_t place = entry.length & MD_PLACE_MASK;
    // Empty lines and placeholders need no store: they keep the "" set above, count as filled and
    // do not end the run.
    if (length == 0 || place == MD_PLACE_HOLDER) {
      ++n;
      return true;
    }
    const uint64_t at = entry.text_location;
    const char* store = nullptr;
    uint64_t store_start = 0, store_size = 0;
    if (place == MD_PLACE_MEMORY && !binary) {
      store = memory_image.data();
      store_size = memory_image.size();
    } else if (place == MD_PLACE_WORKING && working_in_memory) {
      store = working_memory.data();
      store_size = working_memory.size();
    } else if (place == MD_PLACE_SOURCE && !binary && source_image.mapped()) {
      if (source_image.cut()) {
        result = ERROR_CONDITION | 3;
        return false;
      }
      store = source_image.data();
      store_size = source_image.size();
    } else if (place == MD_PLACE_SOURCE && !binary && length <= SOURCE_CACHE / 2 && file.is_file_open() &&
               !file.is_in_error_state()) {
      // Lines of an unmapped source are given as pointers into the window, so the whole line must
      // lie within it.
      const bool held = at >= source_cache_start && at + length <= source_cache_start + source_cache_size;
      // Only the run's first line moves the window: that would undo the
      // texts already given.
      if (!held && n > 0) {
        stopped = true;
        return false;
      }
      // Only reached with n == 0. Empty lines count in n as well: if a run starts with an empty
      // line and the next line lies outside the window, the run returns 1, and the following call,
      // starting at that line, loads it.
      if (!held) {
        if (const int r = load_source_window(at, length, 3); r < 0) {
          result = r;
          return false;
        }
      }
      store = source_cache.data();
      store_start = source_cache_start;
      store_size = source_cache_size;
    } else {
      stopped = true;
      return false;
    }
    // All locations are taken relative to store_start, which is 0 except for the window. The
    // differences are tested step by step, so that a damaged location is refused before a pointer
    // is formed from it.
    if (at < store_start || at - store_start > store_size || length > store_size - (at - store_start)) {
      if (!quiet()) mb::internal("mapped_data::read_line", place == MD_PLACE_WORKING ? 4 : 5, -1);
      result = ERROR_CONDITION | (place == MD_PLACE_WORKING ? 4 : 5);
      return false;
    }
    texts[n] = store + (at - store_start);
    lengths[n] = static_cast<int>(length);
    ++n;
    return true;
  });
  // An error gives up the whole run, including the lines already filled in.
  if (result < 0) return result;
  // The line count reads as an empty line, which ends the run.
  if (!stopped && n < count && first + n == line_count) {
    texts[n] = "";
    lengths[n] = 0;
    // With 10 lines, first = 8 and count = 5, the walk fills 2 lines, the empty line after the
    // last is added and 3 is returned.
    return n + 1;
  }
  return n;
}

int mapped_data::read_line(int line, char16_t* text, uint32_t* attributes, int* length) {
  if (length) *length = 0;
  if (attributes) attributes[0] = 0;
  if (text == nullptr) return ERROR_PARAMETER;
  text[0] = 0;
  auto_mutex hold(&lock);
  md_data_entry_s entry;
  if (const int found = entry_to_read(line, &entry); found <= 0) return found;
  const int count = static_cast<int>(entry.length & MD_COUNT_MASK);
  int r = 0;
  if (entry.line_flags & MD_LINE_WIDE) {
    r = read_text_unicode(&entry, text);
  } else {
    // 8-bit lines widen byte by byte: each byte is the unit of its value.
    auto* bytes = reinterpret_cast<char*>(text);
    r = read_text_ansi(&entry, bytes);
    // The bytes sit at the front of the same buffer, so widening runs from the back: for "AB",
    // text[2], text[1] and then text[0] are written. From the front, writing text[0] would
    // overwrite 'B' before it is read. It starts at r to widen the ending zero as well, and does
    // nothing for a negative r. The unsigned step keeps byte 0xE9 from becoming 0xFFE9.
    for (int i = r; i >= 0; --i) text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]));
  }
  if (r < 0) return r;
  if (attributes) {
    if (const int a = read_stored_attributes(entry, attributes, count); a < 0) return a;
  }
  if (length) *length = count;
  return 0;
}

// Reads the first `limit` units without paying for the rest of a long line. A line of 5000 units
// with a limit of 80 gives length 80 and count 5000, so the caller can tell that the text was cut.
// The cut is made by units and may fall inside a surrogate pair. A limit of 0 is allowed and reads
// just the size.
int mapped_data::read_line_prefix(int line, int limit, char16_t* text, uint32_t* attributes, int* length,
                                  int* count) {
  if (length) *length = 0;
  if (count) *count = 0;
  if (attributes) attributes[0] = 0;
  if (text == nullptr || limit < 0) return ERROR_PARAMETER;
  text[0] = 0;
  auto_mutex hold(&lock);
  md_data_entry_s entry;
  if (const int found = entry_to_read(line, &entry); found <= 0) return found;
  const int whole = static_cast<int>(entry.length & MD_COUNT_MASK);
  const int n = std::min(whole, limit);
  // The same entry, shortened to the prefix.
  md_data_entry_s part = entry;
  // Only the count changes; the place bits stay, since the text still has to be found in its
  // store.
  part.length = (entry.length & ~MD_COUNT_MASK) | static_cast<uint32_t>(n);
  int r = 0;
  if (entry.line_flags & MD_LINE_WIDE) {
    r = read_text_unicode(&part, text);
  } else {
    auto* bytes = reinterpret_cast<char*>(text);
    r = read_text_ansi(&part, bytes);
    for (int i = r; i >= 0; --i) text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]));
  }
  if (r < 0) return r;
  if (attributes) {
    // The full entry is used here, as n already limits how many values are read and the attribute
    // count is separate from the text length.
    if (const int a = read_stored_attributes(entry, attributes, n); a < 0) return a;
  }
  if (length) *length = n;
  if (count) *count = whole;
  return 0;
}

int mapped_data::get_native_end_of_file(edit_area_s* area) {
  *area = edit_area_s{};
  return get_native_end_of_file(&area->end_x, &area->end_y);
}

int mapped_data::get_native_end_of_file(int* column, int* line) {
  *column = *line = 0;
  if (line_count == 0) return 0;
  *line = line_count - 1;
  *column = static_cast<int>(lines[static_cast<size_t>(*line)].length & MD_COUNT_MASK);
  return 0;
}

int mapped_data::get_native_data_size(int line, int* size, int* attribute_count) {
  if (size) *size = 0;
  if (attribute_count) *attribute_count = 0;
  // The state is read under the lock too: a worker asks while the editor writes.
  auto_mutex hold(&lock);
  if (state & MD_STATE_ERROR) return ERROR_SOFT | 1;
  // The line after the last is empty, as it is for read_line; it is answered before check_line,
  // which would refuse and report it.
  if (line == line_count && line >= 0) return 0;
  if (const int r = check_line(line, "mapped_data::get_native_data_size"); r < 0) return r;
  const md_data_entry_s& entry = lines[static_cast<size_t>(line)];
  const int length = static_cast<int>(entry.length & MD_COUNT_MASK);
  if (size) *size = length;
  if (attribute_count) *attribute_count = static_cast<int>(entry.attribute_count & MD_COUNT_MASK);
  // The length comes back as the result only when both pointers are null. With either one given,
  // the result is 0 and the values are in the outputs.
  return size != nullptr || attribute_count != nullptr ? 0 : length;
}

// Returns the character's byte, or 13 for a position outside the text, so the end of a line looks
// like a carriage return. The buffer keeps the line last read, which makes a scan along one line
// cost a single read. It is keyed by line number alone: whoever keeps a buffer across an edit has
// to reset cached_line. Without a buffer the line is read anew on each call.
int mapped_data::get_char(int position, int line, text_buffer* buffer) {
  if (buffer == nullptr) {
    text_buffer own;
    return get_char(position, line, &own);
  }
  if (buffer->text == nullptr) return ERROR_MEMORY;
  // An unused buffer has cached_line -1, which a request for line -1 would match; the second test
  // sends negative lines to read_line, which refuses them.
  if (buffer->cached_line != line || line < 0) {
    // The mark is removed before the read, so a failed read cannot leave half-read text labelled
    // as the old line.
    buffer->cached_line = -1;
    if (const int r = read_line(line, buffer->text, nullptr, nullptr); r < 0) return r;
    buffer->cached_line = line;
    // Measured on the converted text, since the length from read_line counts stored units and may
    // differ for wide lines.
    buffer->cached_length = static_cast<int32_t>(std::strlen(buffer->text));
  }
  if (position < 0 || position >= buffer->cached_length) return 13;
  return static_cast<unsigned char>(buffer->text[position]);
}

int mapped_data::is_blank_line(int line) {
  text_buffer buffer;
  int length = 0;
  if (const int r = read_line(line, buffer.text, nullptr, &length); r < 0) return r;
  // An empty line passes the loop untouched and counts as blank, and so does the line after the
  // last, which reads as empty.
  for (int i = 0; i < length; ++i)
    if (buffer.text[i] != ' ' && buffer.text[i] != '\t') return 0;
  return 1;
}

// Starts at *line itself and leaves the found line there. Direction 0 searches down, any other
// value up. When nothing is found the result is ERROR_EOD; a downward search has then left *line
// at the line count, an upward one sets it to 0.
int mapped_data::move_to_non_blank_line(int* line, int direction) {
  if (direction == 0) {
    for (; *line < line_count; ++*line) {
      const int r = is_blank_line(*line);
      if (r < 0) return r;
      if (r == 0) return 0;
    }
    return ERROR_EOD;
  }
  for (; *line >= 0; --*line) {
    const int r = is_blank_line(*line);
    if (r < 0) return r;
    if (r == 0) return 0;
  }
  *line = 0;
  return ERROR_EOD;
}

// ---------------------------------------------------------------------------
// Changing lines.

// Lines go in as 8-bit or UTF-16 units; a wide line is flagged as such and
// marks the document as holding wide characters when it needs them.
template <typename Unit>
int mapped_data::insert_units(int line, const Unit* text, const uint32_t* attributes) {
  constexpr bool wide = sizeof(Unit) == 2;
  if (line < 0) return refuse_line("mapped_data::insert_line", 1);
  if (text == nullptr) return ERROR_PARAMETER;
  auto_mutex hold(&lock);
  if (line > line_count) return refuse_line("mapped_data::insert_line", 2);
  const size_t n = unit_length(text);
  if (n > static_cast<size_t>(MD_MAX_LINE_LENGTH)) return ERROR_OVERFLOW;
  // A document that has no line table yet gets an empty one first, so the first insert needs no
  // preparation by the caller.
  if (!has_table) {
    if (const int r = map_new(0, 0, 0); r < 0) return r;
  }
  // An insert onto a placeholder fills it instead of pushing lines down. After insert_lines(5, 3),
  // inserts at 5, 6 and 7 fill the three reserved entries and the line count does not change
  // again.
  const bool placeholder =
      line < line_count && (lines[static_cast<size_t>(line)].length & MD_PLACE_MASK) == MD_PLACE_HOLDER;
  md_data_entry_s entry{};
  const uint32_t count = static_cast<uint32_t>(n);
  if (is_mode_0()) {
    if (count > 0) {
      uint64_t at = 0;
      // Zeros for the old place mean that nothing is being replaced, so store_place takes a free
      // or new place.
      if (const int r = store_place(0, 0, 0, text, uint64_t{count} * sizeof(Unit), &at); r < 0) return r;
      entry.text_location = at;
      entry.length = count | MD_PLACE_WORKING;
    }
    // Inserted attributes end at the first 0 and are limited to the text's length, unlike those of
    // write_units, which must supply one value for each unit.
    const uint32_t attribute_count = stored_attribute_count(attributes, count, true);
    if (attribute_count > 0) {
      uint64_t at = 0;
      if (const int r = store_place(0, 0, 0, attributes, uint64_t{attribute_count} * 4, &at); r < 0) return r;
      entry.attribute_location = at;
      entry.attribute_count = attribute_count | MD_PLACE_WORKING;
    }
  } else {
    // Outside mode 0 no text is stored: the entry records just the length, without a place.
    entry.length = count;
  }
  entry.line_flags = wide ? (MD_LINE_CHANGED | MD_LINE_WIDE) : MD_LINE_CHANGED;
  try {
    if (placeholder)
      lines.set(static_cast<size_t>(line), entry);
    else
      lines.insert(static_cast<size_t>(line), entry);
  } catch (const std::bad_alloc&) {
    mb::memory("mapped_data::insert_line", ERROR_MEMORY);
    return ERROR_MEMORY;
  }
  if constexpr (wide) {
    // The mark is needed only for documents not already in a Unicode encoding. Wide text whose
    // units all fit into 8 bits leaves it unset.
    if (!(state & MD_STATE_ENCODING_UNICODE) && has_wide_unit(text, n)) state |= MD_STATE_WIDE_CHARACTERS;
  }
  raise_longest(count);
  line_count = static_cast<int32_t>(lines.size());
  ++change_counter;
  change_log.note(line, 0);
  return 0;
}

// Take this number, let edits happen, then pass it to get_earliest_change_since to learn where the
// first of them lies.
uint64_t mapped_data::get_text_change_count() {
  auto_mutex hold(&lock);
  return change_log.count();
}

int mapped_data::get_earliest_change_since(uint64_t count, int* column, int* line) {
  auto_mutex hold(&lock);
  // The log takes line before column, the reverse of this method's own order.
  return change_log.earliest_since(count, line, column);
}

int mapped_data::insert_line(int line, const char* text, const uint32_t* attributes) {
  return insert_units(line, text, attributes);
}

int mapped_data::insert_line(int line, const char16_t* text, const uint32_t* attributes) {
  return insert_units(line, text, attributes);
}

int mapped_data::insert_lines(int line, int count) {
  if (line < 0) return refuse_line("mapped_data::insert_line", 1);
  auto_mutex hold(&lock);
  if (line > line_count) return refuse_line("mapped_data::insert_line", 2);
  // A reserved run has to be filled by insert_line before more lines can be reserved at its
  // position; pushing it down would send later fills to the wrong entries.
  if (line < line_count && (lines[static_cast<size_t>(line)].length & MD_PLACE_MASK) == MD_PLACE_HOLDER)
    return refuse_line("mapped_data::insert_line", 3);
  if (count <= 0) return 0;
  // The entries carry only the placeholder mark. Until they are filled they read as empty lines,
  // and since they own no bytes, deleting them gives no text place back.
  md_data_entry_s holder{};
  holder.length = MD_PLACE_HOLDER;
  try {
    lines.insert(static_cast<size_t>(line), static_cast<size_t>(count), holder);
  } catch (const std::bad_alloc&) {
    mb::memory("mapped_data::insert_lines", ERROR_MEMORY);
    return ERROR_MEMORY;
  }
  has_table = true;
  line_count = static_cast<int32_t>(lines.size());
  ++change_counter;
  change_log.note(line, 0);
  return 0;
}

int mapped_data::delete_lines(int first, int count) {
  if (first < 0) return refuse_line("mapped_data::delete_lines", 1);
  auto_mutex hold(&lock);
  if (count < 0 || first + count > line_count) return refuse_line("mapped_data::delete_lines", 2);
  // The places go back before the entries are erased, as the entries hold the only record of where
  // they are. Text still in the source or the memory image is skipped by give_back.
  for (int i = first; i < first + count; ++i) {
    const md_data_entry_s& entry = lines[static_cast<size_t>(i)];
    if ((entry.length & MD_PLACE_MASK) != MD_PLACE_HOLDER) give_back(entry.length, entry.text_location, md_detail::text_bytes(entry));
    give_back(entry.attribute_count, entry.attribute_location, uint64_t{entry.attribute_count & MD_COUNT_MASK} * 4);
  }
  lines.erase(static_cast<size_t>(first), static_cast<size_t>(first) + static_cast<size_t>(count));
  line_count = static_cast<int32_t>(lines.size());
  ++change_counter;
  if (count > 0) change_log.note(first, 0);
  return 0;
}

// Replaces text and attributes of an existing line, for both unit sizes. It works on a copy of the
// entry, which goes back into the table at the end with lines.set; until then changes to `entry`
// are not visible in the document.
template <typename Unit>
int mapped_data::write_units(int line, const Unit* text, const uint32_t* attributes, uint32_t length) {
  constexpr bool wide = sizeof(Unit) == 2;
  auto_mutex hold(&lock);
  if (const int r = check_line(line, "mapped_data::write_line"); r < 0) return r;
  if (text == nullptr && length != 0) return ERROR_PARAMETER;
  // All ones means that the text ends with a zero and is measured here; a null text is then an
  // empty line. With any other length the text need not have an ending zero.
  if (length == 0xFFFFFFFFu) length = text ? static_cast<uint32_t>(std::min<size_t>(unit_length(text), 0xFFFFFFFFu)) : 0;
  if (length > static_cast<uint32_t>(MD_MAX_LINE_LENGTH)) return ERROR_OVERFLOW;
  raise_longest(length);
  // Outside mode 0 the text is not kept, so the longest length raised above is all that such a
  // write leaves behind.
  if (!is_mode_0()) return 0;
  md_data_entry_s entry = lines[static_cast<size_t>(line)];
  const bool old_holder = (entry.length & MD_PLACE_MASK) == MD_PLACE_HOLDER;
  // In place only over text of the same form: 8-bit over 8-bit, wide over wide.
  const bool same_form = ((entry.line_flags & MD_LINE_WIDE) != 0) == wide && !old_holder &&
                         !(entry.line_flags & MD_LINE_RECORD);
  const uint64_t old_bytes = old_holder ? 0 : md_detail::text_bytes(entry);
  const uint32_t old_word = old_holder ? 0 : entry.length;
  if (length == 0) {
    give_back(old_word, entry.text_location, old_bytes);
    entry.text_location = 0;
    entry.length = 0;
  } else {
    uint64_t at = 0;
    // For a different form the old place is hidden from store_place, so the text goes to another
    // place even when the byte counts match, as with 10 wide units over 20 bytes of 8-bit text.
    // The old place is given back afterwards, once the new text is stored.
    if (const int r = store_place(same_form ? old_word : 0, entry.text_location, same_form ? old_bytes : 0, text,
                                  uint64_t{length} * sizeof(Unit), &at);
        r < 0)
      return r;
    if (!same_form) give_back(old_word, entry.text_location, old_bytes);
    entry.text_location = at;
    entry.length = length | MD_PLACE_WORKING;
  }
  // These flags describe how the old text was laid out in its store. Left on, they would make the
  // new text be swapped, or be taken for a record with a header before it.
  entry.line_flags &= static_cast<uint16_t>(~(MD_LINE_WIDE | MD_LINE_BIG_ENDIAN | MD_LINE_RECORD |
                                              MD_LINE_MAPPED_WORKING_FILE));
  if (wide) entry.line_flags |= MD_LINE_WIDE;
  const uint32_t attribute_count = stored_attribute_count(attributes, length, false);
  const uint64_t old_attribute_bytes = uint64_t{entry.attribute_count & MD_COUNT_MASK} * 4;
  if (attribute_count == 0) {
    give_back(entry.attribute_count, entry.attribute_location, old_attribute_bytes);
    entry.attribute_location = 0;
    entry.attribute_count = 0;
  } else {
    uint64_t at = 0;
    // The attributes have a place of their own, reused under the same rules as the text:
    // overwritten when the size is equal, resized when last in the store, else moved.
    if (const int r = store_place(entry.attribute_count, entry.attribute_location, old_attribute_bytes, attributes,
                                  uint64_t{attribute_count} * 4, &at);
        r < 0)
      return r;
    entry.attribute_location = at;
    entry.attribute_count = attribute_count | MD_PLACE_WORKING;
  }
  entry.line_flags |= MD_LINE_CHANGED;
  if constexpr (wide) {
    if (!(state & MD_STATE_ENCODING_UNICODE) && text != nullptr && has_wide_unit(text, length))
      state |= MD_STATE_WIDE_CHARACTERS;
  }
  lines.set(static_cast<size_t>(line), entry);
  change_log.note(line, 0);
  return 0;
}

// Stores a line's bytes without touching the line table, so a failure leaves the document as it
// was. The result must go either to write_stored_lines, which hands the places to entries, or to
// release_stored_line. No lock is taken here.
int mapped_data::store_line_ahead(const char* text, const uint32_t* attributes, uint32_t length, stored_line_s* out) {
  *out = stored_line_s{};
  if (length > static_cast<uint32_t>(MD_MAX_LINE_LENGTH)) return ERROR_OVERFLOW;
  if (length > 0) {
    if (const int r = store_place(0, 0, 0, text, length, &out->text_at); r < 0) return r;
    out->length = length;
  }
  const uint32_t attribute_count = stored_attribute_count(attributes, length, false);
  if (attribute_count > 0) {
    if (const int r = store_place(0, 0, 0, attributes, uint64_t{attribute_count} * 4, &out->attributes_at); r < 0) {
      // The text went in but its attributes did not, so the text's place goes back and the caller
      // has nothing to release.
      release_stored_line(*out);
      return r;
    }
    out->attribute_count = attribute_count;
  }
  return 0;
}

// For stored lines that do not make it into the document. It must not be called once
// write_stored_lines has used them: the places would be listed as free while lines still point to
// them, and the next store would overwrite their text.
void mapped_data::release_stored_line(const stored_line_s& stored) {
  if (stored.length > 0) give_back(MD_PLACE_WORKING, stored.text_at, stored.length);
  if (stored.attribute_count > 0) give_back(MD_PLACE_WORKING, stored.attributes_at, uint64_t{stored.attribute_count} * 4);
}

// Stores a whole run or none of it: when one line fails, the earlier ones are released before the
// error is returned.
int mapped_data::store_lines_ahead(const line_to_store_s* texts, size_t count, stored_line_s* out) {
  // The run goes in at once when the working store is (or starts) in
  // memory and takes every byte of it at its end, the lines carry no
  // attributes, and no store is set to fail (that seam counts stores one by
  // one); else each line is stored alone.
  bool at_once = store_failures_after < 0 && !working_file.is_file_open() &&
                 (working_in_memory || memory_working_limit > 0);
  uint64_t bytes = 0;
  for (size_t k = 0; at_once && k < count; ++k) {
    const line_to_store_s& line = texts[k];
    if (line.length > static_cast<uint32_t>(MD_MAX_LINE_LENGTH) ||
        stored_attribute_count(line.attributes, line.length, false) > 0)
      at_once = false;
    bytes += line.length;
  }
  if (at_once && bytes > 0 && !working_in_memory) {
    // The store is started before the places are taken, so that the end and the free lists read
    // below belong to the store that gets the bytes.
    if (const int r = start_working_store("mapped_data.tf.2"); r < 0) return r;
    at_once = working_in_memory;
  }
  const uint64_t end_before = working_end;
  // A run that would pass the memory limit is stored line by line, where working_write moves the
  // store to disk when it gets there. The sum assumes that no free place is reused, so it may be
  // too high but never too low.
  if (at_once && (end_before + bytes > memory_working_limit || end_before + bytes > LARGEST_WORKING)) at_once = false;
  if (at_once) {
    // The places, in the order one store a line takes them.
    for (size_t k = 0; k < count; ++k) {
      out[k] = stored_line_s{};
      if (texts[k].length == 0) continue;
      // The result needs no check: the store exists, and the sum tested above keeps even a run
      // placed wholly at the end within LARGEST_WORKING.
      get_open_tf_slot(static_cast<int>(texts[k].length), &out[k].text_at);
      out[k].length = texts[k].length;
    }
    // Reused places make this less than end_before + bytes. With the end at 1000, lines of 10 and
    // 20 bytes and a free place of 10 at 300, the lines go to 300 and 1000, and 1020 bytes are
    // needed instead of 1030.
    const uint64_t need = working_end;
    if (working_memory.size() >= need ||
        working_memory.resize_to_write(static_cast<size_t>(need), static_cast<size_t>(end_before))) {
      char* base = working_memory.data();
      for (size_t k = 0; k < count; ++k)
        if (out[k].length > 0) std::memcpy(base + out[k].text_at, texts[k].text, out[k].length);
      return 0;
    }
    // No memory for the run: the free places taken go back as they were
    // (the last taken on top again), and the lines are stored one by one,
    // which moves the store into a working file.
    for (size_t k = count; k-- > 0;)
      if (out[k].length > 0 && out[k].text_at < end_before) add_tf_slot(static_cast<int>(out[k].length), out[k].text_at);
    // Places at or past end_before were new and vanish with this step, which is why the loop above
    // lists only those below it.
    working_end = end_before;
  }
  for (size_t k = 0; k < count; ++k) {
    if (const int r = store_line_ahead(texts[k].text, texts[k].attributes, texts[k].length, &out[k]); r < 0) {
      for (size_t j = 0; j < k; ++j) release_stored_line(out[j]);
      return r;
    }
  }
  return 0;
}

// The second half of a run of writes: points the entries at bytes stored before by
// store_lines_ahead. Nothing is stored here, so no write can fail halfway through the run.
// `stored` and `texts` must have `count` elements each, in line order.
int mapped_data::write_stored_lines(int first, const stored_line_s* stored, const line_to_store_s* texts,
                                    size_t count) {
  auto_mutex hold(&lock);
  if (count == 0) return 0;
  if (const int r = check_line(first, "mapped_data::write_line"); r < 0) return r;
  // First and last line lie in the document, so all lines between them do too, and the loop needs
  // no check of its own.
  if (const int r = check_line(first + static_cast<int>(count) - 1, "mapped_data::write_line"); r < 0) return r;
  // Stored-ahead text is 8-bit and has no record header, so the flags for other layouts go.
  // MD_LINE_OVERFLOW goes too and is set again below for each line whose text says it continues.
  constexpr uint16_t dropped = MD_LINE_WIDE | MD_LINE_BIG_ENDIAN | MD_LINE_RECORD | MD_LINE_MAPPED_WORKING_FILE |
                               MD_LINE_OVERFLOW;
  uint32_t longest = 0;
  for (size_t k = 0; k < count; ++k) {
    const size_t line = static_cast<size_t>(first) + k;
    const stored_line_s& s = stored[k];
    md_data_entry_s entry = lines[line];
    if ((entry.length & MD_PLACE_MASK) != MD_PLACE_HOLDER)
      give_back(entry.length, entry.text_location, md_detail::text_bytes(entry));
    give_back(entry.attribute_count, entry.attribute_location, uint64_t{entry.attribute_count & MD_COUNT_MASK} * 4);
    // From here on the entry owns the place. An empty line gets location 0 and no place bits, so a
    // later give_back ignores it.
    entry.text_location = s.length ? s.text_at : 0;
    entry.length = s.length ? (s.length | MD_PLACE_WORKING) : 0;
    entry.attribute_location = s.attribute_count ? s.attributes_at : 0;
    entry.attribute_count = s.attribute_count ? (s.attribute_count | MD_PLACE_WORKING) : 0;
    entry.line_flags = static_cast<uint16_t>((entry.line_flags & ~dropped) | MD_LINE_CHANGED |
                                             (texts[k].continues ? MD_LINE_OVERFLOW : 0));
    lines.set(line, entry);
    change_log.note(static_cast<int>(line), 0);
    longest = std::max(longest, s.length);
  }
  raise_longest(longest);
  return 0;
}

int mapped_data::write_line(int line, const char* text, const uint32_t* attributes, uint32_t length) {
  return write_units(line, text, attributes, length);
}

int mapped_data::write_line(int line, const char16_t* text, const uint32_t* attributes, uint32_t length) {
  return write_units(line, text, attributes, length);
}

int mapped_data::write_attribute(int line, const uint32_t* values, int count) {
  auto_mutex hold(&lock);
  if (line < 0 || line >= line_count) return ERROR_PARAMETER;
  // A count of 0 or less means a list that ends with 0. A positive count is taken as it is, zeros
  // included.
  if (count <= 0) {
    count = 0;
    while (values && values[count] != 0) ++count;
  }
  uint32_t n = stored_attribute_count(values, static_cast<uint32_t>(count), false);
  if (!is_mode_0()) return 0;
  md_data_entry_s& entry = lines.edit(static_cast<size_t>(line));
  const uint64_t old_bytes = uint64_t{entry.attribute_count & MD_COUNT_MASK} * 4;
  // Nothing but default values, or a null list, removes the stored attributes; the line then reads
  // as plain.
  if (n == 0) {
    give_back(entry.attribute_count, entry.attribute_location, old_bytes);
    entry.attribute_location = 0;
    entry.attribute_count = 0;
  } else {
    uint64_t at = 0;
    // `entry` is the table's own entry, so its fields change only after the store has succeeded.
    // After a failure it still names its old place and count.
    if (const int r = store_place(entry.attribute_count, entry.attribute_location, old_bytes, values,
                                  uint64_t{n} * 4, &at);
        r < 0)
      return r;
    entry.attribute_location = at;
    entry.attribute_count = n | MD_PLACE_WORKING;
  }
  ++change_counter;
  change_log.note(line, 0);
  return 0;
}

// ---------------------------------------------------------------------------
// Giving places back, binary text, realized sizes, blank lines.

int mapped_data::initialize_tf_slot_table() {
  try {
    // One list for each size from 0 to 1023, all emptied. Places of 1024 bytes and more are kept
    // in free_large, which is not touched here.
    free_small.assign(1024, {});
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

// Lists the attribute place as free but leaves the entry as it is. The caller has to replace or
// drop the entry next, or the place could be handed out while the line still refers to it.
// add_tf_slot_text asks the same of its caller.
int mapped_data::add_tf_slot_attribute(int line) {
  if (line < 0 || line >= line_count) return refuse_line("mapped_data::add_tf_slot_attribute", 1);
  const md_data_entry_s& entry = lines[static_cast<size_t>(line)];
  if ((entry.attribute_count & MD_PLACE_MASK) != MD_PLACE_WORKING) return 0;
  return add_tf_slot(static_cast<int>((entry.attribute_count & MD_COUNT_MASK) * 4), entry.attribute_location);
}

// Only the text itself goes back for a line indexed in a working file of
// its own: the entry does not say how long the line end after it is, and
// the next line may begin right after one byte of it.
int mapped_data::add_tf_slot_text(int line) {
  if (line < 0 || line >= line_count) return refuse_line("mapped_data::add_tf_slot_text", 1);
  if ((lines[static_cast<size_t>(line)].length & MD_PLACE_MASK) != MD_PLACE_WORKING) return 0;
  md_data_entry_s& entry = lines.edit(static_cast<size_t>(line));
  const uint64_t bytes = md_detail::text_bytes(entry);
  if (!(entry.line_flags & MD_LINE_RECORD)) return bytes ? add_tf_slot(static_cast<int>(bytes), entry.text_location) : 0;
  // A record line: its 12-byte record header goes back with the text, and
  // its data records after the attributes when the header names any.
  entry.line_flags = static_cast<uint16_t>(entry.line_flags & ~MD_LINE_RECORD);
  // The header lies in the 12 bytes before the text, so a smaller location leaves no room for one.
  if (entry.text_location < 12) return ERROR_CONDITION;
  uint32_t record[3] = {};
  int done = 0;
  // The header is read before its place is listed as free. Its result is looked at afterwards,
  // because text and header go back even when the header cannot be read.
  const int r = working_read(record, 12, entry.text_location - 12, &done);
  if (const int g = add_tf_slot(static_cast<int>(bytes + 12), entry.text_location - 12); g < 0) return g;
  if (r < 0 || done != 12 || record[2] == 0) return 0;
  // The layout is header, text, attributes, data records. With text of 30 bytes at 112 and 2
  // attributes, 42 bytes at 100 go back, and the data records begin at 112 + 30 + 8 = 150,
  // record[2] bytes long.
  const uint64_t extra = entry.text_location + bytes + uint64_t{entry.attribute_count & MD_COUNT_MASK} * 4;
  if (extra + record[2] > working_end) return 0;  // a header that does not fit is not trusted
  return add_tf_slot(static_cast<int>(record[2]), extra);
}

int mapped_data::clean_binary(char* text, int count) {
  if (text == nullptr) return ERROR_PARAMETER;
  // The top two bits are dropped here, so a count that carries marks in them still gives the
  // number of bytes. The UTF-16 form uses its count as it stands.
  const int n = count & 0x3FFFFFFF;
  for (int i = 0; i < n; ++i)
    if (text[i] == 0) text[i] = '~';
  return 0;
}

int mapped_data::clean_binary(char16_t* text, int count) {
  if (text == nullptr) return ERROR_PARAMETER;
  for (int i = 0; i < count; ++i)
    if (text[i] == 0) text[i] = u'~';
  return 0;
}

int mapped_data::get_realized_data_size(int line, int* length) {
  if (length) *length = 0;
  if (state & MD_STATE_ERROR) return ERROR_SOFT | 1;
  auto_mutex hold(&lock);
  if (const int r = check_line(line, "mapped_data::get_realized_data_size"); r < 0) return r;
  text_buffer buffer;
  if (buffer.text == nullptr) return ERROR_MEMORY;
  // read_line takes the same lock again, so it has to be one that its owner may take twice. The
  // line after the last does not get this far, since check_line has refused it.
  if (const int r = read_line(line, buffer.text, nullptr, nullptr); r < 0) return r;
  // Expands the tabs in the copy and returns the resulting length; the stored line does not
  // change. The size comes back both through `length` and as the result.
  const int expanded = buffer.expand_tabs(static_cast<int>(tab_size), 8);
  if (expanded < 0) return expanded;
  if (length) *length = expanded;
  return expanded;
}

// Returns 1 when the line was deleted, 0 when it stays, negative on error. The lock is held from
// the test to the write, so the line cannot get text in between.
int mapped_data::delete_blank_line(int line) {
  auto_mutex hold(&lock);
  // The last line stays even when blank, because the deletion runs up to the start of the line
  // after it.
  if (line < 0 || line + 1 >= line_count) return 0;
  const int blank = is_blank_line(line);
  if (blank <= 0) return blank;
  md_segment_s segment{};
  // From column 0 of this line to column 0 of the next: replacing that by empty text removes the
  // line's content and its line end together.
  segment.region = {0, line, 0, line + 1};
  segment.text = const_cast<char*>("");
  if (const int r = write_segment(&segment); r < 0) return r;
  return 1;
}
