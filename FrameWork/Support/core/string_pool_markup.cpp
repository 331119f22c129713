// Writing plain text into an xStringPool as markup: character data with
// entity and character references, line ends normalised or turned into
// line-break tags, visible leading spaces, and XML strings in UTF-8. Each
// member converts in one pass, testing for room before every character.
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/unicode.h"

namespace {

using pool = xStringPool;

constexpr int WRAP_COLUMN = 4096;
constexpr uint32_t QUESTION_MARK = 63;

// The replacement for one input character, built before the room test.
template <typename Unit>
struct piece {
  Unit units[pool::REFERENCE_SIZE + 8];
  int count = 0;
  void add(Unit unit) { units[count++] = unit; }
  void add(const char* text) {
    while (*text) add(static_cast<Unit>(static_cast<unsigned char>(*text++)));
  }
  int bytes() const { return count * static_cast<int>(sizeof(Unit)); }
};

// What a conversion carries from character to character.
struct markup_state {
  int options;
  const char* line_end;
  int column;
  bool leading;
  pool_reference_writer writer = nullptr;
  uint64_t writer_context = 0;
};

int clip_length(const char* text, int length) {
  if (!text) return 0;
  return static_cast<int>(length < 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(length)));
}

int clip_units(const char16_t* text, int count) {
  if (!text) return 0;
  int units = 0;
  while ((count < 0 || units < count) && text[units]) ++units;
  return units;
}

// The code of a UTF-8 sequence led by text[at] (top two bits set); a lead
// with a count of ones outside 2 to 6, or a broken follower, is "?" and
// uses the lead byte only.
uint32_t utf_8_code(const unsigned char* text, int at, int length, int* used) {
  unsigned char lead = text[at];
  int ones = 0;
  while (ones < 8 && (lead & (0x80 >> ones))) ++ones;
  *used = 1;
  if (ones < 2 || ones > 6) return QUESTION_MARK;
  uint32_t code = lead & (0x7Fu >> ones);
  for (int k = 1; k < ones; ++k) {
    if (at + k >= length || (text[at + k] & 0xC0) != 0x80) return QUESTION_MARK;
    code = (code << 6) | (text[at + k] & 0x3Fu);
  }
  *used = ones;
  return code;
}

uint32_t windows_1252_code(unsigned char byte, uint32_t unassigned) {
  char16_t code = 0;
  if (unicode::ansi_char_to_unicode(static_cast<char>(byte), &code) < 0) return unassigned;
  return code;
}

// Step 3d: the code of the byte (or UTF-8 sequence) at text[at].
uint32_t reference_code(const markup_state& state, const unsigned char* text, int at, int length, int* used) {
  unsigned char c = text[at];
  *used = 1;
  uint32_t code = c;
  if ((state.options & pool::PCDATA_UTF_8) && (c & 0xC0) == 0xC0)
    code = utf_8_code(text, at, length, used);
  else if ((state.options & pool::PCDATA_UNICODE_REFS) && c >= 0x80)
    code = windows_1252_code(c, QUESTION_MARK);
  code &= 0xFFFF;
  return code == unicode::unmapped_code ? QUESTION_MARK : code;
}

template <typename Unit>
void add_reference(piece<Unit>& out, uint32_t code, const markup_state* with_writer) {
  char text[pool::REFERENCE_SIZE] = {};
  if (with_writer && with_writer->writer) {
    with_writer->writer(with_writer->writer_context, static_cast<uint16_t>(code), text);
    text[pool::REFERENCE_SIZE - 1] = 0;  // a writer's output is taken up to the buffer's end
  } else {
    std::snprintf(text, sizeof text, "&#%u;", static_cast<unsigned>(code));
  }
  out.add(text);
}

// CR, LF or CR LF in the text as the pool's line end; the units used.
template <typename Unit>
int add_line_end(piece<Unit>& out, markup_state& state, const Unit* text, int at, int length) {
  out.add(state.line_end);
  state.column = 0;
  return (text[at] == '\r' && at + 1 < length && text[at + 1] == '\n') ? 2 : 1;
}

template <typename Unit>
void add_break_tag(piece<Unit>& out, markup_state& state) {
  const char* tag = (state.options & pool::PCDATA_CLOSED_TAG) ? "<br />" : "<BR>";
  out.add(tag);
  state.column += static_cast<int>(std::strlen(tag));
  state.leading = (state.options & pool::PCDATA_KEEP_LEADING) != 0;
}

// A markup character escaped (the leading state ends) or, raw, copied.
template <typename Unit>
bool add_markup(piece<Unit>& out, markup_state& state, Unit c) {
  const char* entity = c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : nullptr;
  if (!entity) return false;
  if (state.options & pool::PCDATA_RAW_MARKUP) {
    out.add(c);
    state.column += 1;
  } else {
    out.add(entity);
    state.column += static_cast<int>(std::strlen(entity));
    state.leading = false;
  }
  return true;
}

// A space: visible while leading, else copied, and with wrapping a line
// end once the column has passed 4,096.
template <typename Unit>
void add_space(piece<Unit>& out, markup_state& state, bool crlf) {
  if (state.leading) {
    out.add((state.options & pool::PCDATA_UNICODE_REFS) ? "&#160;" : "&nbsp;");
    state.column += 6;
    return;
  }
  state.column += 1;
  if ((state.options & pool::PCDATA_WRAP) && state.column > WRAP_COLUMN) {
    out.add(Unit('\r'));
    if (crlf) out.add(Unit('\n'));
    state.column = 0;
    return;
  }
  out.add(Unit(' '));
}

// Step 3 of the 8-bit append for the character at text[at]; the bytes used.
int append_pcdata_piece(piece<char>& out, markup_state& state, const unsigned char* text, int at, int length,
                        bool crlf) {
  const int options = state.options;
  const unsigned char c = text[at];
  if (add_markup(out, state, static_cast<char>(c))) return 1;
  if (c == ' ') {
    add_space(out, state, crlf);
    return 1;
  }
  if (c == '"') {
    if (!(options & pool::PCDATA_RAW_MARKUP) && (options & pool::PCDATA_ESCAPE_QUOTES)) {
      out.add("&quot;");
      state.leading = false;
    } else {
      out.add('"');
      state.column += 1;
    }
    return 1;
  }
  if ((c == '\r' || c == '\n') && (options & pool::PCDATA_NORMALISE_ENDS))
    return add_line_end(out, state, reinterpret_cast<const char*>(text), at, length);
  if (c == '\r' && (options & pool::PCDATA_BREAK_TAGS)) {
    add_break_tag(out, state);
    return 1;
  }
  if ((options & pool::PCDATA_KEEP_8_BIT) && c >= 0x20) {
    out.add(static_cast<char>(c));
    state.column += 1;
    return 1;
  }
  if (c >= 0x20 && c <= 0x7F) {
    out.add(static_cast<char>(c));
    state.column += 1;
    state.leading = false;
    return 1;
  }
  if ((options & pool::PCDATA_DROP_CONTROLS) && c < 0x20 && c != '\t') return 1;
  int used = 1;
  uint32_t code = reference_code(state, text, at, length, &used);
  int before = out.count;
  add_reference(out, code, &state);
  state.column += out.count - before;
  state.leading = false;
  return used;
}

// The stored 8-bit entry: markup always escaped, quotes and spaces copied,
// everything outside printable ASCII dropped or referenced.
int put_pcdata_piece(piece<char>& out, markup_state& state, const unsigned char* text, int at, int length) {
  const int options = state.options & ~(pool::PCDATA_RAW_MARKUP | pool::PCDATA_KEEP_LEADING);
  state.options = options;
  const unsigned char c = text[at];
  if (add_markup(out, state, static_cast<char>(c))) return 1;
  if ((c == '\r' || c == '\n') && (options & pool::PCDATA_NORMALISE_ENDS))
    return add_line_end(out, state, reinterpret_cast<const char*>(text), at, length);
  if (c == '\r' && (options & pool::PCDATA_BREAK_TAGS)) {
    add_break_tag(out, state);
    return 1;
  }
  if (c >= 0x20 && c <= 0x7F) {
    out.add(static_cast<char>(c));
    return 1;
  }
  if (options & pool::PCDATA_DROP_CONTROLS) return 1;
  int used = 1;
  add_reference(out, reference_code(state, text, at, length, &used), nullptr);
  return used;
}

int append_w_pcdata_piece(piece<char16_t>& out, markup_state& state, const char16_t* text, int at, int length,
                          bool crlf) {
  const char16_t c = text[at];
  if (add_markup(out, state, c)) return 1;
  if (c == ' ') {
    add_space(out, state, crlf);
    return 1;
  }
  if ((c == '\r' || c == '\n') && (state.options & pool::PCDATA_NORMALISE_ENDS))
    return add_line_end(out, state, text, at, length);
  if (c == '\r' && (state.options & pool::PCDATA_BREAK_TAGS)) {
    add_break_tag(out, state);
    return 1;
  }
  out.add(c);
  state.column += 1;
  state.leading = false;
  return 1;
}

int put_w_pcdata_piece(piece<char16_t>& out, markup_state& state, const char16_t* text, int at) {
  state.options &= ~pool::PCDATA_RAW_MARKUP;
  const char16_t c = text[at];
  if (add_markup(out, state, c)) return 1;
  if (c == '\r' && (state.options & pool::PCDATA_BREAK_TAGS)) {
    add_break_tag(out, state);
    return 1;
  }
  if (c >= 0x20) {
    out.add(c);
  } else if (!(state.options & pool::PCDATA_DROP_CONTROLS)) {
    add_reference(out, c, nullptr);
  }
  return 1;
}

// An XML string: markup escaped, CR and LF kept, other controls below 0x1F
// as spaces, 8-bit bytes through Windows-1252 to UTF-8 unless already UTF-8.
void xstring_piece(piece<char>& out, int options, unsigned char c) {
  if (c == '&' || c == '<' || c == '>') {
    out.add(c == '&' ? "&amp;" : c == '<' ? "&lt;" : "&gt;");
  } else if ((options & pool::PCDATA_KEEP_8_BIT) && c >= 0x20) {
    out.add(static_cast<char>(c));
  } else if (c == '\r' || c == '\n') {
    out.add(static_cast<char>(c));
  } else if (c < 0x1F) {
    out.add(' ');
  } else if (c < 0x80 || (options & pool::PCDATA_UTF_8)) {
    out.add(static_cast<char>(c));
  } else {
    char bytes[4] = {};
    uint32_t code = windows_1252_code(c, unicode::unmapped_code);
    int count = unicode::unicode_to_utf_8(static_cast<char16_t>(code), bytes);
    for (int i = 0; i < count && i < 3; ++i) out.add(bytes[i]);
  }
}

void w_xstring_piece(piece<char16_t>& out, char16_t c) {
  if (c == '&' || c == '<' || c == '>')
    out.add(c == '&' ? "&amp;" : c == '<' ? "&lt;" : "&gt;");
  else if (c < 0x1F && c != '\r' && c != '\n')
    out.add(u' ');
  else
    out.add(c);
}

}  // namespace

// ---- The shared frame: first room test, per-character room, commit ----

// Sets up memory, runs the first room test and gives where output begins
// (after `separators` zero bytes, which are written but not yet counted).
int xStringPool::begin_markup(room_request& room, int separators, int* start) {
  int result = prepare(0);
  if (result < 0) return result;
  room.reach = separators + room.n + room.margin;
  if ((result = make_room(room)) < 0) return result;
  std::memset(data + size(), 0, static_cast<size_t>(separators));
  *start = size() + separators;
  return 0;
}

// One character's output after its room test; on failure the pool's own
// terminator is put back, so the partial output stays outside the text.
int xStringPool::emit(room_request room, int start, int* written, const void* piece_bytes, int bytes) {
  room.base = start;
  room.n = static_cast<int64_t>(*written) + bytes;
  room.grow = 0;
  int result = make_room(room);
  if (result < 0) {
    if (data && size() < capacity()) data[size()] = 0;
    return result;
  }
  std::memcpy(data + start + *written, piece_bytes, static_cast<size_t>(bytes));
  *written += bytes;
  return 0;
}

int xStringPool::append_string_as_pcdata(const char* text, int length, int* offset, int options) {
  auto_mutex hold(&pool_lock);
  length = clip_length(text, length);
  room_request room{"xStringPool::append_string_as_pcdata"};
  room.n = length;
  room.grow = static_cast<int64_t>(length) + 256;
  room.source = reinterpret_cast<const void**>(&text);
  int start = 0, written = 0;
  int result = begin_markup(room, 0, &start);
  if (result < 0) return result;
  room.margin = 8;
  room.step = 2;
  markup_state state{options, line_end(), write_column, (options & PCDATA_KEEP_LEADING) != 0};
  state.writer = reference_writer;
  state.writer_context = reference_context;
  const bool crlf = (pool_flags & POOL_CRLF) != 0;
  for (int at = 0; at < length;) {
    piece<char> out;
    at += append_pcdata_piece(out, state, reinterpret_cast<const unsigned char*>(text), at, length, crlf);
    if ((result = emit(room, start, &written, out.units, out.bytes())) < 0) return result;
  }
  data[start + written] = 0;
  memory->used = start + written;
  write_column = state.column;
  if (offset) *offset = start;
  return 0;
}

int xStringPool::put_string_as_pcdata(const char* text, int length, int* offset, int options) {
  auto_mutex hold(&pool_lock);
  length = clip_length(text, length);
  room_request room{"xStringPool::put_string_as_pcdata"};
  room.n = length;
  room.grow = static_cast<int64_t>(length) + 256;
  room.source = reinterpret_cast<const void**>(&text);
  int separators = !has_text() || size() == 0 ? 0 : (pool_flags & POOL_WIDE) ? 2 : 1;
  int start = 0, written = 0;
  int result = begin_markup(room, separators, &start);
  if (result < 0) return result;
  room.margin = 8;
  markup_state state{options, line_end(), 0, false};
  for (int at = 0; at < length;) {
    piece<char> out;
    at += put_pcdata_piece(out, state, reinterpret_cast<const unsigned char*>(text), at, length);
    if ((result = emit(room, start, &written, out.units, out.bytes())) < 0) return result;
  }
  data[start + written] = 0;
  memory->used = start + written;
  write_column = written;
  pool_flags &= ~POOL_WIDE;
  if (offset) *offset = start;
  return 0;
}

int xStringPool::append_w_string_as_pcdata(const char16_t* text, int count, int* offset, int options) {
  auto_mutex hold(&pool_lock);
  count = clip_units(text, count);
  room_request room{"xStringPool::append_w_string_as_pcdata"};
  room.n = 2 * static_cast<int64_t>(count);
  room.margin = 4;
  room.grow = room.n + 256;
  room.source = reinterpret_cast<const void**>(&text);
  int start = 0, written = 0;
  int result = prepare(0);
  int separators = result >= 0 && has_text() && (size() & 1) ? 1 : 0;  // to an even offset
  if (result < 0 || (result = begin_markup(room, separators, &start)) < 0) return result;
  room.margin = 16;
  room.step = 2;
  markup_state state{options, line_end(), write_column, (options & PCDATA_KEEP_LEADING) != 0};
  const bool crlf = (pool_flags & POOL_CRLF) != 0;
  for (int at = 0; at < count;) {
    piece<char16_t> out;
    at += append_w_pcdata_piece(out, state, text, at, count, crlf);
    if ((result = emit(room, start, &written, out.units, out.bytes())) < 0) return result;
  }
  data[start + written] = data[start + written + 1] = 0;
  memory->used = start + written;
  write_column = state.column;
  pool_flags |= POOL_WIDE;
  if (offset) *offset = start;
  return 0;
}

int xStringPool::put_w_string_as_pcdata(const char16_t* text, int count, int* offset, int options) {
  auto_mutex hold(&pool_lock);
  count = clip_units(text, count);
  room_request room{"xStringPool::put_w_string_as_pcdata"};
  room.n = 2 * static_cast<int64_t>(count);
  room.margin = 4;
  room.grow = room.n + 256;
  room.source = reinterpret_cast<const void**>(&text);
  int start = 0, written = 0;
  int result = prepare(0);
  int separators = result >= 0 && has_text() && size() != 0 ? 2 : 0;
  if (result < 0 || (result = begin_markup(room, separators, &start)) < 0) return result;
  room.margin = 16;
  markup_state state{options, line_end(), 0, false};
  for (int at = 0; at < count;) {
    piece<char16_t> out;
    at += put_w_pcdata_piece(out, state, text, at);
    if ((result = emit(room, start, &written, out.units, out.bytes())) < 0) return result;
  }
  data[start + written] = data[start + written + 1] = 0;
  memory->used = start + written;
  write_column = written / 2;
  pool_flags |= POOL_WIDE;
  if (offset) *offset = start;
  return 0;
}

int xStringPool::append_string_as_xstring(const char* text, int length, int* offset, int options) {
  auto_mutex hold(&pool_lock);
  length = clip_length(text, length);
  room_request room{"xStringPool::append_string_as_xstring"};
  room.n = length;
  room.grow = static_cast<int64_t>(length) + 256;
  room.source = reinterpret_cast<const void**>(&text);
  int start = 0, written = 0;
  int result = begin_markup(room, 0, &start);
  if (result < 0) return result;
  room.margin = 8;
  room.step = 2;
  for (int at = 0; at < length; ++at) {
    piece<char> out;
    xstring_piece(out, options, static_cast<unsigned char>(text[at]));
    if ((result = emit(room, start, &written, out.units, out.bytes())) < 0) return result;
  }
  data[start + written] = 0;
  memory->used = start + written;
  write_column += written;
  if (offset) *offset = start;
  return 0;
}

int xStringPool::append_w_string_as_xstring(const char16_t* text, int count, int* offset) {
  auto_mutex hold(&pool_lock);
  count = clip_units(text, count);
  room_request room{"xStringPool::append_w_string_as_xstring"};
  room.n = 2 * static_cast<int64_t>(count);
  room.margin = 4;
  room.grow = room.n + 256;
  room.source = reinterpret_cast<const void**>(&text);
  int start = 0, written = 0;
  int result = prepare(0);
  int separators = result >= 0 && has_text() && (size() & 1) ? 1 : 0;
  if (result < 0 || (result = begin_markup(room, separators, &start)) < 0) return result;
  room.margin = 16;
  room.step = 2;
  for (int at = 0; at < count; ++at) {
    piece<char16_t> out;
    w_xstring_piece(out, text[at]);
    if ((result = emit(room, start, &written, out.units, out.bytes())) < 0) return result;
  }
  data[start + written] = data[start + written + 1] = 0;
  memory->used = start + written;
  write_column += written / 2;
  pool_flags |= POOL_WIDE;
  if (offset) *offset = start;
  return 0;
}
