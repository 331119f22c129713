// The line-based text document: opening files into a memory image and
// splitting them into lines, and the line reads and writes that the string
// library, the string pool and the console build on.
#include "FrameWork/Support/documents/mapped_data.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/core/work_buffers.h"

namespace {

constexpr uint64_t MAP_FLAGS_KEPT = 0x0FFFF000ull;       // request bits the document keeps
constexpr uint64_t NEW_FLAGS_KEPT = 0x20 | 0x40 | 0x7000;  // map_new's kept bits
constexpr int READ_BLOCK = 65536;
constexpr uint64_t LARGEST_FILE = 0xFFFFFFFFFFull;
constexpr uint64_t LARGEST_STORE = 0xFFFFFFFFull;

size_t unit_length(const char* text) { return std::strlen(text); }
size_t unit_length(const char16_t* text) {
  size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

// Attributes worth storing: up to `limit` values (or the first 0 when
// zero_ended), less the trailing plain ones.
uint32_t stored_attribute_count(const uint32_t* attributes, uint32_t limit, bool zero_ended) {
  if (attributes == nullptr) return 0;
  uint32_t n = 0;
  if (zero_ended) {
    while (n < limit && attributes[n] != 0) ++n;
  } else {
    n = limit;
  }
  while (n > 0 && attributes[n - 1] == MD_DEFAULT_ATTRIBUTE) --n;
  return n;
}

}  // namespace

mapped_data::mapped_data() = default;

mapped_data::~mapped_data() { close(); }

int mapped_data::mutex_lock(int try_only) {
  if (try_only != 0) return lock.trylock() ? 0 : ERROR_SOFT;
  lock.lock();
  return 0;
}

int mapped_data::mutex_unlock() {
  lock.unlock();
  return 0;
}

int mapped_data::close() {
  auto_mutex hold(&lock);
  lines.clear();
  lines.shrink_to_fit();
  memory_image.clear();
  memory_image.shrink_to_fit();
  source_name.clear();
  document_path.clear();
  working.clear();
  working.shrink_to_fit();
  has_table = false;
  line_count = 0;
  longest_line = 0;
  state = 0;
  return 0;
}

int mapped_data::refuse_line(const char* name, int step) {
  if (!quiet()) mb::internal(name, step, -1);
  return ERROR_PARAMETER | step;
}

// An entry that points outside its place: the table is damaged.
int mapped_data::broken_place(int step) {
  if (!quiet()) mb::internal("mapped_data::read_line", step, -1);
  return ERROR_CONDITION | step;
}

// 0 for a line of the document, else the refusal (reported unless quiet).
int mapped_data::check_line(int line, const char* name) {
  if (line < 0 || line >= line_count) return refuse_line(name, 1);
  return 0;
}

void mapped_data::raise_longest(uint32_t length) {
  if (static_cast<int32_t>(length) > longest_line) longest_line = static_cast<int32_t>(length);
}

int mapped_data::map_new(uint64_t flags, int type, int owner) {
  close();
  auto_mutex hold(&lock);
  const uint64_t mode = flags & MD_STATE_MODE_MASK;
  if (mode > 2) {
    mb::internal("mapped_data::map_new", 1, static_cast<int>(mode));
    return ERROR_PARAMETER;
  }
  state = mode | (flags & NEW_FLAGS_KEPT);
  if (type != 0) file_type = static_cast<uint32_t>(type);
  if (owner != 0) owner_code = static_cast<uint32_t>(owner);
  has_table = true;
  return 0;
}

// ---------------------------------------------------------------------------
// Opening a file.

// Reads the whole source, from the given handle or the named file.
int mapped_data::read_source(md_map_control_s* request, std::string* bytes) {
  HANDLE handle = INVALID_HANDLE_VALUE;
  const bool given = (request->map_flags & MD_MAP_GIVEN_HANDLE) != 0;
  if (given) {
    handle = request->handle;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return ERROR_PARAMETER;
    file::set_position(handle, 0, 1);  // a pipe reads on from where it stands
  } else {
    if (std::memchr(request->file_name, 0, sizeof request->file_name) == nullptr || request->file_name[0] == 0)
      return ERROR_PARAMETER;
    int result = 0;
    handle = file::open(request->file_name, 0, &result);
    if (handle == INVALID_HANDLE_VALUE) return ERROR_FILE_EXTERNAL | (result & 0xFFFF);
    request->handle = handle;
  }
  int result = 0;
  try {
    std::string block(READ_BLOCK, '\0');
    for (;;) {
      int done = 0;
      const int r = file::read(handle, block.data(), READ_BLOCK, &done);
      if (r < 0 && r != ERROR_EOD) {
        result = r;
        break;
      }
      if (done <= 0) break;
      if (bytes->size() + static_cast<size_t>(done) > LARGEST_FILE) {
        result = ERROR_OVERFLOW;
        break;
      }
      bytes->append(block.data(), static_cast<size_t>(done));
    }
  } catch (const std::bad_alloc&) {
    mb::memory("mapped_data::map_file", ERROR_MEMORY);
    result = ERROR_MEMORY;
  }
  if (!given) {
    file::close(handle);
    request->handle = INVALID_HANDLE_VALUE;
  }
  return result;
}

int mapped_data::map_file(md_map_control_s* request) {
  close();
  if (request == nullptr) return ERROR_PARAMETER;
  auto_mutex hold(&lock);
  request->result = 0;
  if (request->file_type != 0) file_type = request->file_type;
  if (request->owner_code != 0) owner_code = request->owner_code;
  std::string bytes;
  if (!(request->map_flags & MD_MAP_GIVEN_HANDLE))
    source_name.assign(request->file_name, strnlen(request->file_name, sizeof request->file_name - 1));
  if (const int r = read_source(request, &bytes); r < 0) {
    request->result = r;
    // An open that failed answers the soft class with the cause in the request.
    return r == ERROR_PARAMETER || r == ERROR_MEMORY || r == ERROR_OVERFLOW ? r : ERROR_SOFT;
  }
  state = request->map_flags & MAP_FLAGS_KEPT;
  if (request->map_flags & MD_MAP_GIVEN_HANDLE) state |= MD_STATE_GIVEN_HANDLE;
  if (request->map_flags & MD_MAP_READ_ONLY) state |= MD_STATE_READ_ONLY;
  state |= MD_MAP_MEMORY_IMAGE;
  request->map_flags |= MD_MAP_MEMORY_IMAGE;
  max_line_length = request->max_line_length;
  if (max_line_length < 1000 || max_line_length > MD_MAX_LINE_LENGTH) max_line_length = MD_MAX_LINE_LENGTH;

  // The system's own line-record stream is read by the full document model.
  static const unsigned char record_stream[8] = {0xFF, 0x5E, 0x5F, 0x5E, 'Q', 'V', 'X', '^'};
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), record_stream, 8) == 0) {
    request->result = ERROR_FUNCTION_NOT_SUPPORTED;
    close();
    return ERROR_FUNCTION_NOT_SUPPORTED;
  }
  int result = 0;
  try {
    memory_image = std::move(bytes);
    const auto b0 = static_cast<unsigned char>(memory_image.size() > 0 ? memory_image[0] : 0);
    const auto b1 = static_cast<unsigned char>(memory_image.size() > 1 ? memory_image[1] : 0);
    if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF))
      result = index_wide_text(memory_image, b0 == 0xFE);
    else
      result = index_text(memory_image, request);
  } catch (const std::bad_alloc&) {
    mb::memory("mapped_data::map_file", ERROR_MEMORY);
    result = ERROR_MEMORY;
  }
  if (result < 0) {
    request->result = result;
    close();
    return result;
  }
  has_table = true;
  line_count = static_cast<int32_t>(lines.size());
  return 0;
}

// ---------------------------------------------------------------------------
// Splitting text into lines: CR, LF, CR LF and LF CR end a line; a form
// feed is a line of its own; long lines are cut near the maximum length.

namespace {

struct line_splitter {
  std::vector<md_data_entry_s>* lines;
  uint64_t unit_size;
  uint16_t base_flags;
  int32_t max_length;
  bool count_tabs;  // tabs add to the allowance (8-bit text)
  bool keep_tabs;
  int32_t* longest;
  uint64_t* request_flags;  // may be null
  uint64_t* state;

  uint64_t start = 0;  // unit index where the open line begins
  uint32_t count = 0;
  uint32_t allowance = 0;
  int64_t last_space = -1;
  uint16_t flags = 0;

  void open_line(uint64_t at) {
    start = at;
    count = 0;
    last_space = -1;
    flags = base_flags;
  }
  void finish(uint32_t length, uint16_t extra = 0) {
    md_data_entry_s entry{};
    entry.text_location = start * unit_size + (unit_size == 2 ? 2 : 0);
    entry.length = length | MD_PLACE_MEMORY;
    entry.line_flags = flags | extra;
    lines->push_back(entry);
    if (static_cast<int32_t>(length) > *longest) *longest = static_cast<int32_t>(length);
  }
  void line_end(uint64_t next) {
    finish(count);
    allowance = 0;
    open_line(next);
  }
  void form_feed(uint64_t at) {
    if (count > 0 || !lines->empty()) finish(count);
    start = at;
    finish(1);
    allowance = 0;
    open_line(at + 1);
  }
  void character(uint32_t unit, uint64_t at) {
    if (unit == 9) {
      if (request_flags) *request_flags |= MD_MAP_HAS_TABS;
      if (!keep_tabs) {
        flags |= MD_LINE_HAS_TABS;
        if (count_tabs) allowance += 8;
      }
    } else if (unit == 0) {
      *state |= MD_STATE_BINARY;
    } else if (unit == 32) {
      last_space = count;
    }
    ++count;
    const bool cut = count_tabs ? allowance + count >= static_cast<uint32_t>(max_length - 10)
                                : count == static_cast<uint32_t>(max_length - 10);
    if (cut) split(at);
  }
  void split(uint64_t at) {
    if (request_flags) *request_flags |= MD_MAP_LINES_SPLIT;
    *state |= MD_STATE_LINES_SPLIT;
    if (last_space > max_length / 2) {
      const uint32_t kept = static_cast<uint32_t>(last_space + 1);
      const uint32_t rest = count - kept;
      finish(kept, MD_LINE_OVERFLOW);
      open_line(start + kept);
      count = rest;
    } else {
      finish(count, MD_LINE_OVERFLOW);
      open_line(at + 1);
    }
  }
};

// Runs the splitter over `n` units read through `unit_at`.
template <typename F>
void split_units(line_splitter* s, uint64_t first, uint64_t n, F unit_at) {
  s->open_line(first);
  uint64_t i = first;
  while (i < n) {
    const uint32_t c = unit_at(i);
    if (c == 13 || c == 10) {
      ++i;
      if (i < n && unit_at(i) == (c == 13 ? 10u : 13u)) ++i;
      s->line_end(i);
    } else if (c == 12) {
      s->form_feed(i);
      ++i;
    } else {
      s->character(c, i);
      ++i;
    }
  }
  s->finish(s->count);
}

}  // namespace

int mapped_data::index_text(const std::string& bytes, md_map_control_s* request) {
  uint64_t first = 0;
  if (bytes.size() >= 3 && std::memcmp(bytes.data(), "\xEF\xBB\xBF", 3) == 0) {
    state |= MD_STATE_ENCODING_UTF_8 | MD_STATE_ENCODING_UNICODE;
    first = 3;
  }
  line_splitter s{&lines, 1, 0, max_line_length, true, (request->map_flags & MD_MAP_KEEP_TABS) != 0,
                  &longest_line, &request->map_flags, &state};
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  split_units(&s, first, bytes.size(), [data](uint64_t i) { return uint32_t{data[i]}; });
  if (request->map_flags & MD_MAP_LINES_SPLIT) state |= MD_STATE_LINES_SPLIT;
  return 0;
}

// UTF-16 text after its byte-order mark; locations are byte offsets.
int mapped_data::index_wide_text(const std::string& bytes, bool big_endian) {
  state |= MD_STATE_ENCODING_UNICODE | (big_endian ? MD_STATE_ENCODING_BIG_ENDIAN : 0);
  const uint16_t flags = MD_LINE_WIDE | (big_endian ? MD_LINE_BIG_ENDIAN : 0);
  line_splitter s{&lines, 2, flags, max_line_length, false, (state & MD_MAP_KEEP_TABS) != 0,
                  &longest_line, nullptr, &state};
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data()) + 2;
  const uint64_t units = bytes.size() < 3 ? 0 : (bytes.size() - 2) / 2;
  uint64_t* state_word = &state;
  split_units(&s, 0, units, [data, big_endian, state_word](uint64_t i) {
    const uint32_t lo = data[2 * i], hi = data[2 * i + 1];
    const uint32_t unit = big_endian ? (lo << 8 | hi) : (hi << 8 | lo);
    if (unit > 255) *state_word |= MD_STATE_WIDE_CHARACTERS;
    return unit;
  });
  return 0;
}

// ---------------------------------------------------------------------------
// Reading lines.

namespace {

// The stored bytes of a place, or null when the entry points outside it.
const char* place_bytes(const std::string& store, uint64_t location, uint64_t size) {
  if (location > store.size() || size > store.size() - location) return nullptr;
  return store.data() + location;
}

}  // namespace

int mapped_data::read_text_ansi(const md_data_entry_s* line, char* text) {
  if (line == nullptr || text == nullptr) return ERROR_PARAMETER;
  text[0] = 0;
  if (line->line_flags & MD_LINE_WIDE) return ERROR_PARAMETER;
  const uint32_t count = line->length & MD_COUNT_MASK;
  const uint32_t place = line->length & MD_PLACE_MASK;
  if (count == 0 || place == MD_PLACE_SOURCE || place == MD_PLACE_HOLDER) return 0;
  const std::string& store = place == MD_PLACE_MEMORY ? memory_image : working;
  const char* from = place_bytes(store, line->text_location, count);
  if (from == nullptr) return broken_place(place == MD_PLACE_MEMORY ? 5 : 4);
  std::memcpy(text, from, count);
  text[count] = 0;
  if (place == MD_PLACE_MEMORY && (state & MD_STATE_BINARY)) {
    for (uint32_t i = 0; i < count; ++i)
      if (text[i] == 0) text[i] = '~';
  }
  return static_cast<int>(count);
}

int mapped_data::read_text_unicode(const md_data_entry_s* line, char16_t* text) {
  if (line == nullptr || text == nullptr) return ERROR_PARAMETER;
  text[0] = 0;
  if (!(line->line_flags & MD_LINE_WIDE)) return ERROR_PARAMETER;
  const uint32_t count = line->length & MD_COUNT_MASK;
  const uint32_t place = line->length & MD_PLACE_MASK;
  if (count == 0 || place == MD_PLACE_SOURCE || place == MD_PLACE_HOLDER) return 0;
  const std::string& store = place == MD_PLACE_MEMORY ? memory_image : working;
  const char* from = place_bytes(store, line->text_location, uint64_t{count} * 2);
  if (from == nullptr) return broken_place(place == MD_PLACE_MEMORY ? 5 : 4);
  const bool swap = (line->line_flags & MD_LINE_BIG_ENDIAN) != 0;
  const bool binary = place == MD_PLACE_MEMORY && (state & MD_STATE_BINARY);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t lo = static_cast<unsigned char>(from[2 * i]), hi = static_cast<unsigned char>(from[2 * i + 1]);
    char16_t unit = static_cast<char16_t>(swap ? (lo << 8 | hi) : (hi << 8 | lo));
    if (unit == 0 && binary) unit = u'~';
    text[i] = unit;
  }
  text[count] = 0;
  return static_cast<int>(count);
}

int mapped_data::read_stored_attributes(const md_data_entry_s& entry, uint32_t* attributes, int length) {
  const uint32_t count = entry.attribute_count & MD_COUNT_MASK;
  uint32_t n = 0;
  if (count > 0 && (entry.attribute_count & MD_PLACE_MASK) == MD_PLACE_WORKING) {
    const char* from = place_bytes(working, entry.attribute_location, uint64_t{count} * 4);
    if (from == nullptr) return broken_place(7);
    n = count < static_cast<uint32_t>(length) ? count : static_cast<uint32_t>(length);
    std::memcpy(attributes, from, size_t{n} * 4);
  }
  for (; n < static_cast<uint32_t>(length); ++n) attributes[n] = MD_DEFAULT_ATTRIBUTE;
  attributes[n] = 0;
  return 0;
}

int mapped_data::read_line(int line, char* text, uint32_t* attributes, int* length) {
  if (length) *length = 0;
  if (attributes) attributes[0] = 0;
  if (text == nullptr) return ERROR_PARAMETER;
  text[0] = 0;
  if (state & MD_STATE_ERROR) return ERROR_SOFT | 1;
  auto_mutex hold(&lock);
  if (line == line_count && line >= 0) return 0;
  if (const int r = check_line(line, "mapped_data::read_line"); r < 0) return r;
  const md_data_entry_s entry = lines[static_cast<size_t>(line)];
  const int count = static_cast<int>(entry.length & MD_COUNT_MASK);
  int r = 0;
  if (entry.line_flags & MD_LINE_WIDE) {
    try {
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
  if (length) *length = count;
  return 0;
}

int mapped_data::read_line(int line, char16_t* text, uint32_t* attributes, int* length) {
  if (length) *length = 0;
  if (attributes) attributes[0] = 0;
  if (text == nullptr) return ERROR_PARAMETER;
  text[0] = 0;
  if (state & MD_STATE_ERROR) return ERROR_SOFT | 1;
  auto_mutex hold(&lock);
  if (line == line_count && line >= 0) return 0;
  if (const int r = check_line(line, "mapped_data::read_line"); r < 0) return r;
  const md_data_entry_s entry = lines[static_cast<size_t>(line)];
  const int count = static_cast<int>(entry.length & MD_COUNT_MASK);
  int r = 0;
  if (entry.line_flags & MD_LINE_WIDE) {
    r = read_text_unicode(&entry, text);
  } else {
    // 8-bit lines widen byte by byte: each byte is the unit of its value.
    auto* bytes = reinterpret_cast<char*>(text);
    r = read_text_ansi(&entry, bytes);
    for (int i = r; i >= 0; --i) text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]));
  }
  if (r < 0) return r;
  if (attributes) {
    if (const int a = read_stored_attributes(entry, attributes, count); a < 0) return a;
  }
  if (length) *length = count;
  return 0;
}

int mapped_data::get_native_data_size(int line, int* size, int* attribute_count) {
  if (size) *size = 0;
  if (attribute_count) *attribute_count = 0;
  if (state & MD_STATE_ERROR) return ERROR_SOFT | 1;
  auto_mutex hold(&lock);
  if (line == line_count && line >= 0) return 0;
  if (const int r = check_line(line, "mapped_data::get_native_data_size"); r < 0) return r;
  const md_data_entry_s& entry = lines[static_cast<size_t>(line)];
  const int length = static_cast<int>(entry.length & MD_COUNT_MASK);
  if (size) *size = length;
  if (attribute_count) *attribute_count = static_cast<int>(entry.attribute_count & MD_COUNT_MASK);
  return size != nullptr || attribute_count != nullptr ? 0 : length;
}

int mapped_data::get_line_flags(int line, uint16_t* flags) {
  if (flags == nullptr) return ERROR_PARAMETER;
  *flags = 0;
  if (!has_table || (state & MD_STATE_ERROR)) return ERROR_SOFT | 1;
  auto_mutex hold(&lock);
  if (const int r = check_line(line, "mapped_data::get_line_flags"); r < 0) return r;
  *flags = lines[static_cast<size_t>(line)].line_flags;
  return 0;
}

int mapped_data::get_char(int position, int line, text_buffer* buffer) {
  if (buffer == nullptr) {
    text_buffer own;
    return get_char(position, line, &own);
  }
  if (buffer->text == nullptr) return ERROR_MEMORY;
  if (buffer->cached_line != line || line < 0) {
    buffer->cached_line = -1;
    if (const int r = read_line(line, buffer->text, nullptr, nullptr); r < 0) return r;
    buffer->cached_line = line;
    buffer->cached_length = static_cast<int32_t>(std::strlen(buffer->text));
  }
  if (position < 0 || position >= buffer->cached_length) return 13;
  return static_cast<unsigned char>(buffer->text[position]);
}

// ---------------------------------------------------------------------------
// Changing lines.

// Appends to the working store; *location receives the new place. (Never a
// field of a packed entry: those may be misaligned.)
int mapped_data::store_bytes(const void* data, size_t size, uint64_t* location) {
  if (working.size() + size > LARGEST_STORE) return ERROR_OVERFLOW;
  *location = working.size();
  working.append(static_cast<const char*>(data), size);
  return 0;
}

// Stores text and attributes for an entry in mode 0, in place when the old
// working-store place has exactly the size needed.
int mapped_data::place_line(md_data_entry_s* entry, const void* text, uint32_t count, uint32_t unit,
                            const uint32_t* attributes, uint32_t attribute_count) {
  const uint64_t text_bytes = uint64_t{count} * unit;
  // In place only over text of the same form: 8-bit over 8-bit, wide over
  // little-endian wide.
  const bool old_wide = (entry->line_flags & MD_LINE_WIDE) != 0;
  const bool same_form = old_wide == (unit == 2) && !(entry->line_flags & MD_LINE_BIG_ENDIAN);
  const uint64_t old_bytes = uint64_t{entry->length & MD_COUNT_MASK} * (old_wide ? 2 : 1);
  md_data_entry_s next = *entry;
  if (count == 0) {
    next.text_location = 0;
    next.length = 0;
  } else if (same_form && (entry->length & MD_PLACE_MASK) == MD_PLACE_WORKING && old_bytes == text_bytes &&
             place_bytes(working, entry->text_location, text_bytes) != nullptr) {
    std::memcpy(working.data() + entry->text_location, text, text_bytes);
    next.length = count | MD_PLACE_WORKING;
  } else {
    uint64_t location = 0;
    if (const int r = store_bytes(text, text_bytes, &location); r < 0) return r;
    next.text_location = location;
    next.length = count | MD_PLACE_WORKING;
  }
  const uint64_t attribute_bytes = uint64_t{attribute_count} * 4;
  if (attribute_count == 0) {
    next.attribute_location = 0;
    next.attribute_count = 0;
  } else if ((entry->attribute_count & MD_PLACE_MASK) == MD_PLACE_WORKING &&
             (entry->attribute_count & MD_COUNT_MASK) == attribute_count &&
             place_bytes(working, entry->attribute_location, attribute_bytes) != nullptr) {
    std::memcpy(working.data() + entry->attribute_location, attributes, attribute_bytes);
  } else {
    uint64_t location = 0;
    if (const int r = store_bytes(attributes, attribute_bytes, &location); r < 0) return r;
    next.attribute_location = location;
    next.attribute_count = attribute_count | MD_PLACE_WORKING;
  }
  *entry = next;
  return 0;
}

namespace {

bool has_wide_unit(const char16_t* text, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (text[i] > 255) return true;
  return false;
}

}  // namespace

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
  if (!has_table) map_new(0, 0, 0);
  md_data_entry_s entry{};
  try {
    if (is_mode_0()) {
      const uint32_t count = static_cast<uint32_t>(n);
      if (const int r = place_line(&entry, text, count, sizeof(Unit), attributes,
                                   stored_attribute_count(attributes, count, true));
          r < 0)
        return r;
    } else {
      entry.length = static_cast<uint32_t>(n);
    }
    entry.line_flags = wide ? (MD_LINE_CHANGED | MD_LINE_WIDE) : MD_LINE_CHANGED;
    lines.insert(lines.begin() + line, entry);
  } catch (const std::bad_alloc&) {
    mb::memory("mapped_data::insert_line", ERROR_MEMORY);
    return ERROR_MEMORY;
  }
  if constexpr (wide) {
    if (!(state & MD_STATE_ENCODING_UNICODE) && has_wide_unit(text, n)) state |= MD_STATE_WIDE_CHARACTERS;
  }
  raise_longest(static_cast<uint32_t>(n));
  line_count = static_cast<int32_t>(lines.size());
  return 0;
}

int mapped_data::insert_line(int line, const char* text, const uint32_t* attributes) {
  return insert_units(line, text, attributes);
}

int mapped_data::insert_line(int line, const char16_t* text, const uint32_t* attributes) {
  return insert_units(line, text, attributes);
}

template <typename Unit>
int mapped_data::write_units(int line, const Unit* text, const uint32_t* attributes, uint32_t length) {
  constexpr bool wide = sizeof(Unit) == 2;
  auto_mutex hold(&lock);
  if (const int r = check_line(line, "mapped_data::write_line"); r < 0) return r;
  if (text == nullptr && length != 0) return ERROR_PARAMETER;
  if (length == 0xFFFFFFFFu) length = static_cast<uint32_t>(std::min<size_t>(unit_length(text), 0xFFFFFFFFu));
  if (length > static_cast<uint32_t>(MD_MAX_LINE_LENGTH)) return ERROR_OVERFLOW;
  raise_longest(length);
  if (!is_mode_0()) return 0;
  md_data_entry_s& entry = lines[static_cast<size_t>(line)];
  try {
    if (const int r = place_line(&entry, text, length, sizeof(Unit), attributes,
                                 stored_attribute_count(attributes, length, false));
        r < 0)
      return r;
  } catch (const std::bad_alloc&) {
    mb::memory("mapped_data::write_line", ERROR_MEMORY);
    return ERROR_MEMORY;
  }
  const uint16_t kept = entry.line_flags & ~(wide ? MD_LINE_BIG_ENDIAN : (MD_LINE_WIDE | MD_LINE_BIG_ENDIAN));
  entry.line_flags = static_cast<uint16_t>(kept | (wide ? MD_LINE_WIDE : 0) | MD_LINE_CHANGED);
  if constexpr (wide) {
    if (!(state & MD_STATE_ENCODING_UNICODE) && text != nullptr && has_wide_unit(text, length))
      state |= MD_STATE_WIDE_CHARACTERS;
  }
  return 0;
}

int mapped_data::write_line(int line, const char* text, const uint32_t* attributes, uint32_t length) {
  return write_units(line, text, attributes, length);
}

int mapped_data::write_line(int line, const char16_t* text, const uint32_t* attributes, uint32_t length) {
  return write_units(line, text, attributes, length);
}
