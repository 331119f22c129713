// Piece extraction and one-line alignment. The aligned part is first built
// in a scratch copy with its position entries, then checked against the
// buffer size and written back, so a refused alignment changes nothing.
#include "FrameWork/Support/strings/xstring_align.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"

namespace xString {

namespace {

template <typename C>
int extract(const C* text, C* out, int start, int end, int size) {
  if (text == nullptr || out == nullptr || size < 1) return ERROR_PARAMETER;
  out[0] = 0;
  if (start < 0) return ERROR_RANGE;
  // The text is read no further than its NUL, and only as far as needed.
  const size_t reach = static_cast<size_t>(end > start ? end : start);
  size_t known = 0;
  while (known < reach && text[known] != 0) ++known;
  if (static_cast<size_t>(start) > known) return ERROR_RANGE;
  if (end <= start) return 0;
  size_t count = known - static_cast<size_t>(start);
  const bool cut = count > static_cast<size_t>(size) - 1;
  if (cut) count = static_cast<size_t>(size) - 1;
  std::char_traits<C>::copy(out, text + start, count);
  out[count] = 0;
  return cut ? ERROR_OVERFLOW : static_cast<int>(count);
}

bool white(char c) { return c == 8 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }

bool numeric(char c) {
  const unsigned char b = static_cast<unsigned char>(c);
  return (c >= '0' && c <= '9') || c == ',' || c == '.' || c == '$' || b == 0x80 || b == 0xA2 || b == 0xA3 ||
         b == 0xA5;
}
bool currency(char c) { return c != ',' && c != '.' && !(c >= '0' && c <= '9') && numeric(c); }
bool ruler(char c) {
  const unsigned char b = static_cast<unsigned char>(c);
  return c == '*' || c == '-' || c == '=' || c == '_' || c == '|' || b == 0x96 || b == 0x97;
}

// The aligned characters with their entries, written from `start` on. A
// line of ordinary width is built in the run's own room, without a heap
// block; a longer one moves to the heap as it grows.
class aligned_run {
 public:
  aligned_run() = default;
  aligned_run(const aligned_run&) = delete;
  aligned_run& operator=(const aligned_run&) = delete;

  void add(char c, uint32_t entry) {
    if (count == room) grow(count + 1);
    text_at[count] = c;
    entries_at[count] = entry;
    ++count;
  }
  void spaces(size_t n) {
    if (count + n > room) grow(count + n);
    std::memset(text_at + count, ' ', n);
    std::fill(entries_at + count, entries_at + count + n, ALIGN_INSERTED);
    count += n;
  }
  // n characters with their entries (0 without entries).
  void append(const char* text, const uint32_t* entries, size_t n) {
    if (count + n > room) grow(count + n);
    std::memcpy(text_at + count, text, n);
    if (entries != nullptr) std::copy(entries, entries + n, entries_at + count);
    else std::fill(entries_at + count, entries_at + count + n, 0u);
    count += n;
  }
  void pop_back() { --count; }
  size_t size() const { return count; }
  bool empty() const { return count == 0; }
  char back() const { return text_at[count - 1]; }
  char text(size_t k) const { return text_at[k]; }
  uint32_t entry(size_t k) const { return entries_at[k]; }
  const char* text_data() const { return text_at; }
  const uint32_t* entry_data() const { return entries_at; }

 private:
  static constexpr size_t INLINE_ROOM = 320;
  char inline_text[INLINE_ROOM];
  uint32_t inline_entries[INLINE_ROOM];
  std::vector<char> heap_text;
  std::vector<uint32_t> heap_entries;
  char* text_at = inline_text;
  uint32_t* entries_at = inline_entries;
  size_t count = 0, room = INLINE_ROOM;

  void grow(size_t need) {
    const size_t next = std::max(need, room * 2);
    heap_text.resize(next);
    heap_entries.resize(next);
    if (text_at == inline_text) {
      std::memcpy(heap_text.data(), inline_text, count);
      std::copy(inline_entries, inline_entries + count, heap_entries.begin());
    }
    text_at = heap_text.data();
    entries_at = heap_entries.data();
    room = next;
  }
};

uint32_t entry_at(const uint32_t* positions, int i) { return positions != nullptr ? positions[i] : 0; }

// Step 1 of the plain types: the copy with white-space runs collapsed to
// their first character, taken a run of words at a time.
void collapse(const char* line, const uint32_t* positions, int start, int end, int limit, int* gaps,
              aligned_run& copy) {
  const int stop_at = std::min(end, limit);
  int i = start;
  while (i < stop_at && white(line[i])) ++i;
  while (i < stop_at && line[i] != 0) {
    int j = i;
    while (j < stop_at && line[j] != 0 && !white(line[j])) ++j;
    copy.append(line + i, positions != nullptr ? positions + i : nullptr, static_cast<size_t>(j - i));
    if (j >= stop_at || line[j] == 0) break;
    ++*gaps;
    copy.add(line[j], entry_at(positions, j));
    i = j + 1;
    while (i < stop_at && white(line[i])) ++i;
  }
  if (!copy.empty() && white(copy.back())) {
    copy.pop_back();
    --*gaps;
  }
}

// Steps 2 and 3 of the plain types. A justified line whose gaps are not all
// spaces comes out short; it is padded to end so no old character is left
// behind the moved words.
bool align_plain(const char* line, const uint32_t* positions, int start, int end, int type, int limit,
                 aligned_run* out) {
  int gaps = 0;
  aligned_run copy;
  collapse(line, positions, start, end, limit, &gaps, copy);
  const int extra = end - start - static_cast<int>(copy.size());
  if (extra < 1) return false;
  if (type == QUAD_RIGHT || type == QUAD_CENTER) {
    const int before = type == QUAD_RIGHT ? extra : extra / 2;
    out->spaces(static_cast<size_t>(before));
    for (size_t k = 0; k < copy.size(); ++k) out->add(copy.text(k), copy.entry(k));
    out->spaces(static_cast<size_t>(extra - before));
    return true;
  }
  const bool justify = type == QUAD_JUSTIFY && gaps > 0;
  const int q = justify ? extra / gaps : 0;
  int r = justify ? extra % gaps : 0;
  // The copy a word and its blank at a time, each blank widened.
  const size_t length = copy.size();
  size_t k = 0;
  while (k < length) {
    const void* blank = justify ? std::memchr(copy.text_data() + k, ' ', length - k) : nullptr;
    const size_t next = blank ? static_cast<size_t>(static_cast<const char*>(blank) - copy.text_data()) + 1 : length;
    out->append(copy.text_data() + k, copy.entry_data() + k, next - k);
    k = next;
    if (blank) {
      out->spaces(static_cast<size_t>(q + (r > 0 ? 1 : 0)));
      if (r > 0) --r;
    }
  }
  const int written = static_cast<int>(out->size());
  if (written < end - start) out->spaces(static_cast<size_t>(end - start - written));
  return true;
}

// What the scan of a number alignment found.
struct number_scan {
  aligned_run copy;
  int stop = 0;
  int note_anchor = -1, text_anchor = -1, dashes = 0;
  char ruler_char = 0;
  bool is_ruler = true;
};

// Step 1 of the number alignment.
void scan_number(const char* line, const uint32_t* positions, int start, int end, int limit, number_scan& s) {
  bool seen_numeric = false;
  int i = start;
  for (; i < limit && line[i] != 0; ++i) {
    const char c = line[i];
    if (white(c)) {
      if (i >= end) break;
      continue;
    }
    const int index = static_cast<int>(s.copy.size());
    s.copy.add(c, entry_at(positions, i));
    if (numeric(c)) {
      seen_numeric = true;
    } else if (c == '(') {
      if (seen_numeric) s.note_anchor = index;
    } else if (s.text_anchor < 0) {
      s.text_anchor = index;
    }
    if (c == '-') ++s.dashes;
    if (!ruler(c) || (s.ruler_char != 0 && c != s.ruler_char)) s.is_ruler = false;
    if (s.ruler_char == 0) s.ruler_char = c;
  }
  s.stop = i;
  if (s.copy.empty()) s.is_ruler = false;
  // Step 2: a negative number has no text anchor.
  const aligned_run& t = s.copy;
  if (t.size() > 1 && t.text(0) == '-' && t.text(1) >= '0' && t.text(1) <= '9' && s.dashes == 1)
    s.text_anchor = -1;
}

// Steps 3 to 5 of the number alignment.
bool align_number(const char* line, const uint32_t* positions, int start, int end, int limit, aligned_run* out) {
  number_scan s;
  scan_number(line, positions, start, end, limit, s);
  const int length = static_cast<int>(s.copy.size());
  if (s.is_ruler && (s.ruler_char != '-' || s.dashes >= 3)) {
    for (int k = 0; k < end - start; ++k)
      out->add(s.ruler_char, k < length ? s.copy.entry(static_cast<size_t>(k)) : ALIGN_INSERTED);
    if (s.stop > end) out->spaces(static_cast<size_t>(s.stop - end));
    return true;
  }
  int anchor = length;
  if (s.note_anchor >= 0 && length - s.note_anchor <= 4) anchor = s.note_anchor;
  else if (s.text_anchor >= 0) anchor = s.text_anchor;
  int lead = (anchor == 0 && s.dashes > 0) ? end - s.dashes - start : end - anchor - start;
  if (lead < 0) lead = 0;
  size_t k = 0;
  if (length > 0 && currency(s.copy.text(0))) {
    out->add(s.copy.text(0), s.copy.entry(0));
    k = 1;
  }
  out->spaces(static_cast<size_t>(lead));
  for (; k < s.copy.size(); ++k) out->add(s.copy.text(k), s.copy.entry(k));
  const int written = static_cast<int>(out->size());
  if (start + written < s.stop) out->spaces(static_cast<size_t>(s.stop - start - written));
  return true;
}

}  // namespace

int extract_string(const char* text, char* out, int start, int end, int size) {
  return extract(text, out, start, end, size);
}
int extract_string(const char16_t* text, char16_t* out, int start, int end, int size) {
  return extract(text, out, start, end, size);
}

int align_string(int start, int end, int type, char* line, uint32_t* positions, int size) {
  if (line == nullptr || size < 1) return ERROR_PARAMETER;
  if (start < 0) return ERROR_RANGE;
  // The last byte of the buffer is kept for the terminator of a full line.
  const int limit = size - 1;
  if (end <= start) return 0;
  // Every alignment writes up to end at least.
  if (end > limit) return ERROR_OVERFLOW;
  aligned_run out;
  const bool changed = type == QUAD_ALIGN ? align_number(line, positions, start, end, limit, &out)
                                          : align_plain(line, positions, start, end, type, limit, &out);
  if (!changed || out.empty()) return 0;
  if (out.size() > static_cast<size_t>(limit - start)) return ERROR_OVERFLOW;  // start < end <= limit
  std::memcpy(line + start, out.text_data(), out.size());
  if (positions != nullptr) std::copy(out.entry_data(), out.entry_data() + out.size(), positions + start);
  return 0;
}


// Block alignment: each line is aligned in a zero-filled scratch line and
// appended to the output, which then goes to the caller's blocks or back
// over the caller's text.
namespace {

struct aligned_text {
  std::string text;
  std::vector<uint32_t> positions;
};

void align_one_line(const char* line, const uint32_t* positions, int length, int indent, int width, int type,
                    aligned_text* out) {
  // Room for the whole line even when it is wider than the column range,
  // plus what number alignment may carry beyond the end column.
  const int room = std::max(width, indent + length) + 64;
  std::vector<char> scratch(static_cast<size_t>(room) + 1, 0);
  std::vector<uint32_t> entries(static_cast<size_t>(room) + 1, 0);
  std::fill(scratch.begin(), scratch.begin() + indent, ' ');
  std::fill(entries.begin(), entries.begin() + indent, xString::ALIGN_INSERTED);
  std::memcpy(scratch.data() + indent, line, static_cast<size_t>(length));
  if (positions != nullptr) std::copy(positions, positions + length, entries.begin() + indent);
  xString::align_string(0, width - indent, type, scratch.data() + indent, entries.data() + indent, room - indent);
  // Trailing blanks of this line go; earlier lines keep their ends, so an
  // empty line still leaves its own line end.
  int used = room;
  while (used > 0 && (scratch[used - 1] == 0 || white(scratch[used - 1]))) --used;
  for (int i = 0; i < used; ++i) {
    out->text += scratch[i] == 0 ? ' ' : scratch[i];
    out->positions.push_back(entries[i]);
  }
}

int store_block(mem_acd_s* block, int element_size, const void* data, int count, const char* tag) {
  if (!mem::is_allocated(block)) {
    int result = mem::alloc(block, element_size, tag, "align_buffer", std::max(count, 1), 0);
    if (result < 0) return result;
  }
  if (block->allocated < count) {
    int result = mem::realloc(block, count);
    if (result < 0) return result;
  }
  std::memcpy(block->pointer, data, static_cast<size_t>(count) * element_size);
  block->used = count;
  return 0;
}

}  // namespace

int align_buffer(int indent, int width, int type, char* text, uint32_t* positions, mem_acd_s* text_block,
                 mem_acd_s* position_block) {
  // A line is at most the string library's default size wide; a larger
  // width is a caller's mistake, not a reason to allocate gigabytes.
  constexpr int MAX_WIDTH = 1048575;
  if (text == nullptr || indent < 0 || width < indent || width > MAX_WIDTH) return ERROR_PARAMETER;
  aligned_text out;
  const int length = static_cast<int>(std::strlen(text));
  int start = 0;
  while (true) {
    int end = start;
    while (end < length && text[end] != '\r') ++end;
    align_one_line(text + start, positions != nullptr ? positions + start : nullptr, end - start, indent, width, type,
                   &out);
    if (end >= length) break;
    out.text += '\r';
    out.positions.push_back(positions != nullptr ? positions[end] : 0);
    start = end + 1;
  }
  out.positions.push_back(0);
  const int count = static_cast<int>(out.text.size()) + 1;
  if (text_block == nullptr) {
    std::memcpy(text, out.text.c_str(), static_cast<size_t>(count));
    if (positions != nullptr) std::copy(out.positions.begin(), out.positions.end(), positions);
    return 0;
  }
  int result = store_block(text_block, 1, out.text.c_str(), count, "C_TM");
  if (result == 0 && position_block != nullptr) {
    result = store_block(position_block, 4, out.positions.data(), count, "C_AM");
  }
  return result;
}

}  // namespace xString
