// oStream: targets, the buffer and its room, text with line-end
// translation, characters, padding, records and positions. The header
// record and the word count live in output_stream_header.cpp.
#include "FrameWork/Support/files/output_stream.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// First size of the own block when a character, a 16-bit text, a record or a position change
// creates it; 8-bit text starts with OS_FILE_BUFFER_SIZE.
constexpr int OWN_PAGE = 4096;

// Bytes a text takes once its carriage returns are written as CR LF.
template <typename C>
int64_t translated_length(const C* text, int length, uint32_t flags) {
  // Only the CR LF mode lengthens a text: "a\rb" counts 4 there, and 3 in binary or with
  // single-character line ends. The total is 64-bit because a text of carriage returns doubles.
  int64_t total = length;
  if ((flags & OS_BINARY) || (flags & OS_LINE_END_MASK) != 0) return total;
  for (int n = 0; n < length; ++n)
    if (text[n] == C('\r')) ++total;
  return total;
}

}  // namespace

oStream::oStream() = default;

// A final write that fails still leaves nothing open or allocated.
oStream::~oStream() {
  if (close() >= 0) return;
  // close() returned before closing the file, so that is done here. A handle without target_name
  // belongs to the caller and stays open.
  if (target_name) file::close(handle);
  if (own_buffer.handle) mem::release(&own_buffer);
}

// Forgets the target without releasing or closing anything, so callers must have dealt with the
// block and the handle. All flags go as well, silent and Unicode mode included.
int oStream::clear() {
  target_name = nullptr;
  handle = INVALID_HANDLE_VALUE;
  memset(&own_buffer, 0, sizeof(own_buffer));
  active = nullptr;
  column = line_count = put_count = word_count = 0;
  flags = 0;
  return 0;
}

int oStream::close() {
  if (kind() == OS_KIND_FILE) {
    // Must come first: if the write fails, close() returns with the handle and the buffered bytes
    // still in place, so it can be called again.
    if (const int result = write_buffered(); result < 0) return result;
    if (target_name) file::close(handle);
  }
  if (kind() == OS_KIND_MEMORY) {
    // Only a block given by handle was locked here. A descriptor given by the caller is left as it
    // is, and neither kind of memory is released.
    if (active == &own_buffer && own_buffer.lock_count > 0) mem::unlock(&own_buffer);
  } else if (own_buffer.handle) {
    // Reached for a file's buffer and for an own block that take_memory did not collect. A fixed
    // buffer has no handle in the descriptor, so nothing is released for it.
    mem::release(&own_buffer);
  }
  return clear();
}

int oStream::set_silent() {
  flags |= OS_SILENT;
  return 0;
}

// The result is true even when silent, so that refuse_second_target can chain it after its test;
// silence drops only the report.
bool oStream::refuse(const char* label, int step, int result) {
  if (!silent()) mb::internal(label, step, result);
  return true;
}

bool oStream::refuse_second_target(const char* label) {
  return kind() != OS_KIND_NONE && refuse(label, 1, ERROR_CONDITION);
}

// A caller's fixed buffer or system block, written through the own descriptor.
void oStream::wrap(void* data, int capacity, uint32_t kind_flag) {
  own_buffer.acd_size = MEM_ACD_SIZE;
  own_buffer.acd_tag = MEM_ACD_TAG;
  own_buffer.element_size = 1;
  own_buffer.pointer = data;
  own_buffer.allocated = capacity;
  // Writing starts at the beginning of the caller's memory, over what it holds. The handle and
  // lock count stay untouched, as close() needs them for a locked block.
  own_buffer.used = 0;
  active = &own_buffer;
  flags = (flags & ~OS_KIND_MASK) | kind_flag;
}

int oStream::give_pointer(void* buffer, int capacity) {
  if (refuse_second_target("oStream::give_pointer")) return ERROR_CONDITION;
  if (!buffer || capacity <= 0) return ERROR_PARAMETER;
  wrap(buffer, capacity, OS_KIND_POINTER);
  return 0;
}

int oStream::give_memory(HANDLE memory) {
  if (refuse_second_target("oStream::give_memory")) return ERROR_CONDITION;
  if (!memory) return ERROR_PARAMETER;
  memset(&own_buffer, 0, sizeof(own_buffer));
  own_buffer.acd_size = MEM_ACD_SIZE;
  own_buffer.acd_tag = MEM_ACD_TAG;
  own_buffer.element_size = 1;
  own_buffer.handle = memory;
  if (const int result = mem::lock(&own_buffer); result < 0) {
    // The handle must not stay in the descriptor: with no target set, close() would take it for an
    // own block and release the caller's memory.
    memset(&own_buffer, 0, sizeof(own_buffer));
    return result;
  }
  // The capacity is the full size of the system block, and such a block is not grown later (see
  // make_room).
  wrap(own_buffer.pointer, mem::global_size(memory), OS_KIND_MEMORY);
  return 0;
}

int oStream::give_memory(mem_acd_s* acd) {
  if (refuse_second_target("oStream::give_memory")) return ERROR_CONDITION;
  // The buffer counts bytes: only blocks of byte elements can be written.
  if (!acd || !acd->handle || !acd->pointer || acd->element_size != 1 || acd->used < 0 ||
      acd->used > acd->allocated)
    return ERROR_PARAMETER;
  // The caller's descriptor is used directly, so text is appended after its used bytes, and growth
  // shows there at once. It must outlive its use as the target.
  active = acd;
  flags = (flags & ~OS_KIND_MASK) | OS_KIND_MEMORY;
  return 0;
}

// Hands the own block to the caller, who must release it. Before the first write there is no such
// block, and the call is refused with ERROR_CONDITION.
int oStream::take_memory(mem_acd_s* out) {
  if (kind() != OS_KIND_OWN) {
    refuse("oStream::take_memory", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  if (!out) return ERROR_PARAMETER;
  *out = own_buffer;
  // clear() instead of close(), which would release the block just handed over.
  return clear();
}

int oStream::give_file(HANDLE file, int) {
  if (refuse_second_target("oStream::give_file")) return ERROR_CONDITION;
  if (!file || file == INVALID_HANDLE_VALUE) return ERROR_PARAMETER;
  // The buffer is allocated before the handle is stored, so after a failure the stream has no
  // target and the file is still the caller's.
  const int result = mem::alloc(&own_buffer, 1, "oStream", "Buffer", OS_FILE_BUFFER_SIZE, 0);
  if (result < 0) return result;
  handle = file;
  active = &own_buffer;
  flags = (flags & ~OS_KIND_MASK) | OS_KIND_FILE;
  return 0;
}

int oStream::give_file(const char* name, int create) {
  if (refuse_second_target("oStream::give_file")) return ERROR_CONDITION;
  if (!name) return ERROR_PARAMETER;
  int result = 0;
  const int quiet = silent() ? file::FO_NO_ERROR_REPORT : 0;
  file::stream_creates as_it_goes;  // a stream's file grows while it is written
  HANDLE file = create ? file::create(name, file::FO_WRITE | quiet, &result)
                       : file::open(name, file::FO_WRITE | quiet, &result);
  if (file == INVALID_HANDLE_VALUE) {
    // Makes sure that an invalid handle is not returned as success when no error code was set.
    if (result >= 0) result = ERROR_FILE;
    refuse("oStream::give_file", create ? 3 : 2, result & 0xFFFF);
    return result;
  }
  result = give_file(file, 0);
  if (result < 0) {
    // give_file did not take the handle, so close() would not know about it.
    file::close(file);
    return result;
  }
  // The name also marks the handle as opened here, which makes close() close it. It is set last,
  // once the stream really holds the file.
  target_name = name;
  return 0;
}

// The own block, made by the first write to a stream without a target.
int oStream::own_block_on_demand(int bytes, int element_size) {
  (void)element_size;  // the own block counts bytes whatever the text width
  // Does nothing once there is a target. Write methods call this before they use `active`, which
  // is null until then.
  if (kind() != OS_KIND_NONE) return 0;
  const int result = mem::alloc(&own_buffer, 1, "oStream", "Buffer", bytes, 0);
  if (result < 0) return result;
  active = &own_buffer;
  flags = (flags & ~OS_KIND_MASK) | OS_KIND_OWN;
  return 0;
}

int oStream::write_buffered() {
  // A call for any other kind of target, or with an empty buffer, succeeds without doing anything,
  // so flush() can be used on every stream.
  if (kind() != OS_KIND_FILE || !active || active->used == 0) return 0;
  const int result = file::write(handle, active->pointer, active->used);
  if (result < 0) return result;
  // Reset only after a successful write; on failure the bytes stay in the buffer.
  active->used = 0;
  return 0;
}

// Room for a write: a fixed buffer refuses, a file writes out its buffer,
// a memory block grows by at least `grow_by` bytes (0: its growth step).
int oStream::make_room(int needed_bytes, int grow_by) {
  switch (kind()) {
    case OS_KIND_POINTER: return ERROR_OVERFLOW;
    // This empties the buffer but does not enlarge it, so a caller needing more than its full size
    // must split the data or grow it.
    case OS_KIND_FILE: return write_buffered();
    case OS_KIND_MEMORY:
      // Growing a system block would move it away from the caller's handle.
      if (active == &own_buffer) return ERROR_OVERFLOW;
      [[fallthrough]];
    default: {
      // One growth step may be too small, so it is repeated until the needed bytes fit or the
      // allocation fails.
      int result = mem::realloc(active, grow_by);
      while (result >= 0 && active->used + needed_bytes > active->allocated) result = mem::realloc(active, grow_by);
      return result;
    }
  }
}

int oStream::store_byte(char c) {
  if (active->used >= active->allocated) {
    if (const int result = make_room(1, 0); result < 0) return result;
  }
  buffer_data()[active->used++] = c;
  return 0;
}

// Appends bytes that the caller has made room for.
int oStream::store_bytes(const void* data, int count) {
  if (count <= 0) return 0;
  // Checks but never makes room: the bytes are stored whole or not at all.
  if (active->used + count > active->allocated) return ERROR_OVERFLOW;
  memcpy(buffer_data() + active->used, data, size_t(count));
  active->used += count;
  return 0;
}

// Stores the byte as it is: no line-end translation, and column and line count stay unchanged.
int oStream::put_char(char c) {
  ++put_count;
  if (const int result = own_block_on_demand(OWN_PAGE, 1); result < 0) return result;
  return store_byte(c);
}

int oStream::put_char(char16_t c) {
  ++put_count;
  if (const int result = own_block_on_demand(OWN_PAGE, 2); result < 0) return result;
  // Room is made while one byte is still spare: with 4096 allocated and 4094 used, the next pair
  // already asks for more. A fixed buffer answers that with ERROR_OVERFLOW.
  if (active->used + 2 >= active->allocated) {
    if (const int result = make_room(2, 0); result < 0) return result;
  }
  const char bytes[2] = {char(c & 0xFF), char(c >> 8)};
  return store_bytes(bytes, 2);
}

// Appends bytes, making room as it goes: a file writes out its buffer, a
// memory block grows; only a fixed buffer can run out.
int oStream::store_run(const char* data, int count) {
  while (count > 0) {
    if (active->used >= active->allocated) {
      if (const int result = make_room(count, 0); result < 0) return result;
    }
    // Takes what fits and loops for the rest. With 90 of 100 bytes used in a file buffer, a run of
    // 25 stores 10, writes out 100 and stores the last 15.
    const int n = std::min(count, active->allocated - active->used);
    memcpy(buffer_data() + active->used, data, size_t(n));
    active->used += n;
    data += n;
    count -= n;
  }
  return 0;
}

// One line end of the stream's kind for a carriage return in the text.
template <typename C>
int oStream::put_line_end() {
  const uint32_t mode = flags & OS_LINE_END_MASK;
  column = 0;
  // The character type selects the path: 8-bit line ends go through store_run, 16-bit ones as
  // whole units through put_char.
  if (sizeof(C) == 1) {
    ++line_count;
    if (mode == 0) return store_run("\r\n", 2);
    return store_run(mode == OS_LINE_END_LF ? "\n" : "\r", 1);
  }
  if (mode == 0) {
    const int result = put_char(char16_t('\r'));
    return result < 0 ? result : put_char(char16_t('\n'));
  }
  return put_char(char16_t(mode == OS_LINE_END_LF ? '\n' : '\r'));
}

// Step 6 of put_string: the text with its carriage returns translated. 8-bit
// text is copied a run at a time between line ends.
template <typename C>
int oStream::put_text(const C* text, int length) {
  int n = 0;
  while (n < length) {
    // Only a carriage return ends a line. A line feed in the text is copied like any other
    // character and counts as a column.
    if (text[n] == C('\r')) {
      if (const int result = put_line_end<C>(); result < 0) return result;
      ++n;
      continue;
    }
    if constexpr (sizeof(C) == 1) {
      const void* end = memchr(text + n, '\r', size_t(length - n));
      const int run = end ? int(static_cast<const char*>(end) - (text + n)) : length - n;
      if (const int result = store_run(text + n, run); result < 0) return result;
      column += run;
      n += run;
    } else {
      ++column;
      if (const int result = put_char(char16_t(text[n])); result < 0) return result;
      ++n;
    }
  }
  return 0;
}

// Length 0 means a NUL-terminated text, except in binary mode, where it writes nothing. In a fixed
// buffer, used bytes plus text plus 2 must stay below the capacity, so an empty one of 10 bytes
// takes at most 7 plain characters.
int oStream::put_string(const char* text, int length) {
  if (flags & OS_UNICODE) {
    refuse("oStream::put_string", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  if (!text || length < 0) return ERROR_PARAMETER;
  if (flags & OS_WORD_COUNT) count_text(text, length);
  ++put_count;
  if (length == 0) {
    if (flags & OS_BINARY) return 0;
    const size_t n = strlen(text);
    if (n == 0) return 0;
    // The margin keeps the sums with length below, such as length + 10, inside an int.
    if (n > size_t(INT_MAX - 16)) return ERROR_PARAMETER;
    length = int(n);
  }
  if (const int result = own_block_on_demand(OS_FILE_BUFFER_SIZE, 1); result < 0) return result;
  const bool binary = flags & OS_BINARY;
  // A fixed buffer takes a text whole or not at all, its line ends included.
  if (kind() == OS_KIND_POINTER && active->used + translated_length(text, length, flags) + 2 >= active->allocated)
    return ERROR_OVERFLOW;
  if (int64_t(active->used) + length + 2 >= active->allocated) {
    if (binary && kind() == OS_KIND_FILE && length > active->allocated) {
      // Data larger than the whole buffer bypasses it. What is already buffered has to go out
      // first, or the file would get the bytes in the wrong order.
      if (const int result = write_buffered(); result < 0) return result;
      return file::write(handle, text, length);
    }
    if (const int result = make_room(length + 2, length + 10); result < 0) return result;
    // make_room only emptied the file buffer. A text that still does not fit, such as binary data
    // of exactly the buffer's size, needs a larger one, because store_bytes does not split.
    if (kind() == OS_KIND_FILE && active->allocated < length + 2) {
      if (const int result = mem::realloc(active, -(length + 10)); result < 0) return result;
    }
  }
  if (binary) return store_bytes(text, length);
  // The room made above counts the text before translation. Each added line-end byte is covered by
  // store_run, which makes room again when needed.
  return put_text(text, length);
}

int oStream::put_string(const char16_t* text, int length) {
  if (!(flags & OS_UNICODE)) {
    refuse("oStream::put_string", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  if (!text || length < 0) return ERROR_PARAMETER;
  if (length == 0) {
    if (flags & OS_BINARY) return 0;
    while (text[length]) {
      // Stops the search for the NUL while twice the length, plus the margin, still fits an int.
      if (length >= INT_MAX / 2 - 16) return ERROR_PARAMETER;
      ++length;
    }
    if (length == 0) return 0;
  }
  ++put_count;
  if (const int result = own_block_on_demand(OWN_PAGE, 2); result < 0) return result;
  const int bytes = length * 2;
  // Twice the translated length plus 4 spare bytes must fit, so an empty buffer of 10 bytes takes
  // 3 plain units.
  if (kind() == OS_KIND_POINTER && active->used + 2 * translated_length(text, length, flags) + 4 > active->allocated)
    return ERROR_OVERFLOW;
  if (active->used + bytes + 4 > active->allocated) {
    if ((flags & OS_BINARY) && kind() == OS_KIND_FILE && bytes > active->allocated) {
      // Earlier buffered bytes go out before the direct write to keep the file in order.
      if (const int result = write_buffered(); result < 0) return result;
      return write_wide_straight(text, length);
    }
    if (const int result = make_room(bytes + 4, bytes); result < 0) return result;
  }
  if (!(flags & OS_BINARY)) return put_text(text, length);
  if (kind() == OS_KIND_FILE && active->used + bytes > active->allocated) return write_wide_straight(text, length);
  for (int n = 0; n < length; ++n) {
    // Split by hand, low byte first, so the output does not depend on the machine's byte order.
    const char pair[2] = {char(text[n] & 0xFF), char(text[n] >> 8)};
    if (const int result = store_bytes(pair, 2); result < 0) return result;
  }
  return 0;
}

// 16-bit units go to a file as little-endian pairs.
int oStream::write_wide_straight(const char16_t* text, int length) {
  std::string bytes(size_t(length) * 2, '\0');
  for (int n = 0; n < length; ++n) {
    bytes[size_t(n) * 2] = char(text[n] & 0xFF);
    bytes[size_t(n) * 2 + 1] = char(text[n] >> 8);
  }
  return file::write(handle, bytes.data(), int(bytes.size()));
}

int oStream::put_padding(int count, char fill) {
  // Also keeps a zero count away from put_string, which would take it as "NUL-terminated" and read
  // past the fill bytes.
  if (count <= 0) return 0;
  char scratch[512];
  if (count <= int(sizeof scratch)) {
    memset(scratch, fill, size_t(count));
    // Padding goes through the 8-bit text path, so a Unicode stream refuses it and a fill of '\r'
    // is translated like any line end.
    return put_string(scratch, count);
  }
  const std::string block(size_t(count), fill);
  return put_string(block.data(), count);
}

int oStream::put_record(const char* text, int text_length, const uint32_t* words, int word_total, const void* data,
                        int data_length) {
  if (flags & OS_UNICODE) {
    refuse("oStream::put_record", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  if (text_length < 0 || text_length > INT_MAX / 4) return ERROR_PARAMETER;
  return put_record_bytes(text, text_length, text_length, words, word_total, data, data_length);
}

int oStream::put_record(const char16_t* text, int text_length, const uint32_t* words, int word_total,
                        const void* data, int data_length) {
  if (!(flags & OS_UNICODE)) {
    refuse("oStream::put_record", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  // The limit keeps the doubled byte count inside an int.
  if (text_length < 0 || text_length > INT_MAX / 4) return ERROR_PARAMETER;
  std::string bytes(size_t(text_length) * 2, '\0');
  for (int n = 0; text && n < text_length; ++n) {
    bytes[size_t(n) * 2] = char(text[n] & 0xFF);
    bytes[size_t(n) * 2 + 1] = char(text[n] >> 8);
  }
  // The head stores the length in 16-bit units, while the copy needs bytes, so both are passed: 3
  // units are 6 bytes.
  return put_record_bytes(bytes.data(), text_length, text_length * 2, words, word_total, data, data_length);
}

// Steps 2 to 6 of put_record: the head (text length, word count, data
// length), then text, words and data.
int oStream::put_record_bytes(const void* text, int text_count, int text_bytes, const uint32_t* words, int word_total,
                              const void* data, int data_length) {
  if (word_total < 0 || data_length < 0 || word_total > INT_MAX / 8 || (text_bytes && !text) ||
      (word_total && !words) || (data_length && !data))
    return ERROR_PARAMETER;
  // Three 8-bit characters, 2 words and 5 data bytes make 12 + 3 + 8 + 5 = 28 bytes. The sum is
  // 64-bit so that large parts cannot wrap before the limit test.
  const int64_t record = 12 + int64_t(text_bytes) + 4 * int64_t(word_total) + data_length;
  if (record > INT_MAX / 2) return ERROR_PARAMETER;
  // Tested against the full record before anything is stored, so a fixed buffer does not end up
  // with half a record.
  if (kind() == OS_KIND_POINTER && active->used + record > active->allocated) return ERROR_OVERFLOW;
  ++put_count;
  if (const int result = own_block_on_demand(OWN_PAGE, 1); result < 0) return result;
  uint8_t head[12];
  const uint32_t values[3] = {uint32_t(text_count), uint32_t(word_total), uint32_t(data_length)};
  // The three numbers are written byte by byte, lowest first, whatever the machine's byte order;
  // the words below get the same treatment.
  for (int n = 0; n < 3; ++n)
    for (int b = 0; b < 4; ++b) head[n * 4 + b] = uint8_t(values[n] >> (8 * b));
  std::string word_bytes(size_t(word_total) * 4, '\0');
  for (int n = 0; n < word_total; ++n)
    for (int b = 0; b < 4; ++b) word_bytes[size_t(n) * 4 + b] = char(words[n] >> (8 * b));
  const void* parts[4] = {head, text, word_bytes.data(), data};
  const int lengths[4] = {12, text_bytes, word_total * 4, data_length};
  if (kind() == OS_KIND_FILE) {
    for (int n = 0; n < 4; ++n) {
      if (lengths[n] == 0) continue;
      if (const int result = file::write(handle, parts[n], lengths[n]); result < 0) return result;
    }
    return 0;
  }
  if (kind() != OS_KIND_POINTER && active->used + record >= active->allocated) {
    // Room for all parts is made at once, so a block that cannot grow fails here, before the head
    // is stored.
    if (const int result = make_room(int(record) + 1, int(record)); result < 0) return result;
  }
  for (int n = 0; n < 4; ++n) {
    if (const int result = store_bytes(parts[n], lengths[n]); result < 0) return result;
  }
  return 0;
}

int oStream::flush() { return write_buffered(); }

int oStream::get_position(int* out) {
  if (!out) return ERROR_PARAMETER;
  *out = 0;
  // Before the first write there is no block yet, and the position is 0.
  if (!active) return 0;
  if (kind() != OS_KIND_FILE) {
    *out = active->used;
    return 0;
  }
  int at = 0;
  if (const int result = file::get_position(handle, &at, silent() ? 1 : 0); result < 0) return result;
  *out = at + active->used;
  return 0;
}

int oStream::set_position(int new_position) {
  if (new_position < 0) {
    refuse("oStream::set_position", 1, ERROR_PARAMETER);
    return ERROR_PARAMETER;
  }
  if (const int result = own_block_on_demand(OWN_PAGE, 1); result < 0) return result;
  if (kind() == OS_KIND_FILE) {
    // The buffered bytes belong before the new end; written later, they would land after it.
    if (const int result = write_buffered(); result < 0) return result;
    // For a file, the position becomes its new end, so moving back cuts off what follows.
    return file::set_end_of_file(handle, new_position);
  }
  if (kind() == OS_KIND_POINTER && new_position > active->allocated) {
    refuse("oStream::set_position", 1, ERROR_PARAMETER);
    return ERROR_PARAMETER;
  }
  // A block is grown to the position, so that later writes stay inside it.
  if (new_position > active->allocated) {
    // With 100 bytes used, 4096 allocated and position 5000, this asks for 4900 bytes of room and
    // growth by 904. A system block given by handle cannot grow and returns ERROR_OVERFLOW.
    if (const int result = make_room(new_position - active->used, new_position - active->allocated); result < 0)
      return result;
  }
  // Only the count moves. Going back lets later writes replace the tail, and going forward leaves
  // the skipped bytes as they are in the block.
  active->used = new_position;
  return 0;
}
