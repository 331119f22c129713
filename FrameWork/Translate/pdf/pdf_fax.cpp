// CCITTFaxDecode: Group 3 one-dimensional, Group 3 mixed and Group 4 coded
// rows decoded into packed pixel rows. Decoding is tolerant: a row that
// cannot be decoded ends the image with the rows decoded before it. Runs
// are cut at the row's width, so nothing is written outside a row.
#include <algorithm>
#include <cstring>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/pdf/pdf_fax_tables.h"
#include "FrameWork/Translate/pdf/pdf_filter_output.h"
#include "FrameWork/Translate/pdf/pdf_to_objects.h"

using namespace pdf_fax;

// The widest row decoded, in pixels.
constexpr int PDF_MAX_FAX_COLUMNS = 1 << 20;

struct pdf_ccf_f_s {
  uint8_t end_of_line, encoded_byte_align, end_of_block, black_is_1;
  int32_t k, columns, rows, damaged_rows;
  const unsigned char* input;
  int64_t in_bit, in_bits;
  mem_object* out;
  int64_t out_bit;
  int32_t row_count;
  int32_t colour;  // 1 white, 0 black
  int32_t two_dimensional;
  int64_t reference;  // bit position of the reference row, -1 before the first
  int64_t row_start;
  int32_t position;  // pixels of the current row decoded
  // The changing elements of the reference row: where its colour changes,
  // first to black, then to white, and so on.
  std::vector<int32_t> changes;
  // The first changing element after the last a0 looked up: a0 mostly
  // moves right, so the search starts there.
  size_t cursor;
};

namespace {

// The longest code of the tables is 13 bits long: a code is found by
// looking up the next 13 input bits in a table of every bit pattern.
constexpr int LOOKUP_BITS = 13;

struct code_entry {
  uint8_t length;  // 0: no code begins these bits
  uint8_t kind;
  int16_t value;
};

class code_table {
 public:
  void add(const fax_code* codes) {
    for (; codes->bits; codes++) add(*codes);
  }
  void add(const fax_code& code) {
    const int length = int(std::strlen(code.bits));
    int pattern = 0;
    for (const char* b = code.bits; *b; b++) pattern = pattern * 2 + (*b - '0');
    const int spare = LOOKUP_BITS - length;
    for (int tail = 0; tail < (1 << spare); tail++) {
      code_entry& e = entries[(pattern << spare) | tail];
      if (e.length) continue;  // an earlier code of the table wins
      e = code_entry{uint8_t(length), uint8_t(code.kind), int16_t(code.value)};
    }
  }
  code_entry entries[1 << LOOKUP_BITS] = {};
};

struct code_tables {
  code_table white, black, white_mixed, black_mixed, modes;
  code_tables() {
    for (code_table* t : {&white, &white_mixed}) {
      t->add(white_codes);
      t->add(extended_codes);
    }
    for (code_table* t : {&black, &black_mixed}) {
      t->add(black_codes);
      t->add(extended_codes);
    }
    white_mixed.add(extension_code);
    black_mixed.add(extension_code);
    modes.add(mode_codes);
  }
};

// Built at the first fax image: 160 KiB that a program decoding none never touches.
const code_tables& fax_tables() {
  static const code_tables tables;
  return tables;
}

inline int input_bit(const pdf_ccf_f_s* s, int64_t at) {
  if (at >= s->in_bits) return 0;
  return (s->input[at >> 3] >> (7 - (at & 7))) & 1;
}

// The next 13 input bits; bits past the end of the input read as 0.
inline unsigned peek_bits(const pdf_ccf_f_s* s) {
  const int64_t byte = s->in_bit >> 3;
  const int64_t bytes = s->in_bits >> 3;
  uint32_t window = 0;
  if (byte + 3 <= bytes) {
    window = uint32_t(s->input[byte]) << 16 | uint32_t(s->input[byte + 1]) << 8 | s->input[byte + 2];
  } else {
    for (int k = 0; k < 3; k++) window = (window << 8) | (byte + k < bytes ? s->input[byte + k] : 0u);
  }
  return (window >> (24 - LOOKUP_BITS - (s->in_bit & 7))) & ((1u << LOOKUP_BITS) - 1);
}

// Matches the next bits against a table; the kind, or 0 with the input
// position unchanged.
int match_code(pdf_ccf_f_s* s, const code_table& table, int* value) {
  const code_entry& e = table.entries[peek_bits(s)];
  if (!e.length) return 0;
  s->in_bit += e.length;
  *value = e.value;
  return e.kind;
}

inline int pixel_value(const pdf_ccf_f_s* s, int colour) { return (colour == 1) != (s->black_is_1 != 0) ? 1 : 0; }

// Sets the bits of the current row from pixel `from` up to `to` (cut at the
// row's width) when the colour's pixel value is 1.
void write_pixels(pdf_ccf_f_s* s, int64_t from, int64_t to, int colour) {
  from = std::max<int64_t>(from, 0);
  to = std::min<int64_t>(to, s->columns);
  if (to <= from || !pixel_value(s, colour)) return;
  auto* bytes = static_cast<unsigned char*>(s->out->acd.pointer);
  const int64_t first = s->row_start + from, last = s->row_start + to;  // bits [first, last)
  const int64_t first_byte = first >> 3, last_byte = (last - 1) >> 3;
  const unsigned head = 0xFFu >> (first & 7);
  const unsigned tail = 0xFFu << (7 - ((last - 1) & 7));
  if (first_byte == last_byte) {
    bytes[first_byte] |= uint8_t(head & tail);
    return;
  }
  bytes[first_byte] |= uint8_t(head);
  if (last_byte > first_byte + 1) std::memset(bytes + first_byte + 1, 0xFF, size_t(last_byte - first_byte - 1));
  bytes[last_byte] |= uint8_t(tail);
}

inline int reference_pixel(const pdf_ccf_f_s* s, int64_t x) {
  if (s->reference < 0) return pixel_value(s, 1);
  const int64_t bit = s->reference + x;
  const auto* bytes = static_cast<const unsigned char*>(s->out->acd.pointer);
  return (bytes[bit >> 3] >> (7 - (bit & 7))) & 1;
}

// The first pixel of the reference row at x or after whose value is not v,
// or the width: whole bytes are passed over at once.
int find_other(const pdf_ccf_f_s* s, int x, int v) {
  const int columns = s->columns;
  if (x >= columns) return columns;
  if (s->reference < 0) return pixel_value(s, 1) == v ? columns : x;
  if (s->reference & 7) {
    while (x < columns && reference_pixel(s, x) == v) x++;
    return x;
  }
  // Eight bytes at a time: the rows behind the reference row and the block's
  // spare bytes lie within the block.
  const auto* row = static_cast<const unsigned char*>(s->out->acd.pointer) + (s->reference >> 3);
  const uint64_t same = v ? ~uint64_t(0) : 0;
  while (x < columns) {
    uint64_t word;
    std::memcpy(&word, row + (x >> 3), 8);
    word = __builtin_bswap64(word) ^ same;
    word &= ~uint64_t(0) >> (x & 7);
    if (word) return std::min(columns, (x & ~7) + __builtin_clzll(word));
    x = (x & ~7) + 64;
  }
  return columns;
}

}  // namespace

int pdf_to_objects::process_filter_ccf_get_word(pdf_ccf_f_s* state, int* run, int* terminating) {
  const code_tables& tables = fax_tables();
  const code_table& table = state->k > 0 ? (state->colour == 1 ? tables.white_mixed : tables.black_mixed)
                                          : (state->colour == 1 ? tables.white : tables.black);
  int value = 0;
  const int kind = match_code(state, table, &value);
  if (!kind) return ERROR_EOD;
  if (kind == FAX_EXTENSION) mb::internal("pdf_to_objects::process_filter_ccf_get_word", 1, -1);
  *run = value;
  *terminating = kind == FAX_MAKE_UP ? 0 : 1;
  return 0;
}

int pdf_to_objects::process_filter_ccf_get_word_2d(pdf_ccf_f_s* state) {
  int value = 0;
  if (!match_code(state, fax_tables().modes, &value)) return ERROR_EOD;
  return value;
}

int pdf_to_objects::process_filter_ccf_get_refs(pdf_ccf_f_s* state, int a0, int* b1, int* b2) {
  // b1: the first changing element after a0 to the colour opposite the
  // current one; b2: the next changing element after b1.
  const std::vector<int32_t>& changes = state->changes;
  size_t i = std::min(state->cursor, changes.size());
  while (i > 0 && changes[i - 1] > a0) i--;
  while (i < changes.size() && changes[i] <= a0) i++;
  state->cursor = i;
  // Even elements change to black, odd ones to white.
  const size_t wanted_parity = state->colour == 1 ? 0 : 1;
  if (i < changes.size() && (i & 1) != wanted_parity) i++;
  *b1 = i < changes.size() ? std::min(changes[i], state->columns) : state->columns;
  *b2 = i + 1 < changes.size() ? std::min(changes[i + 1], state->columns) : state->columns;
  return 0;
}

namespace {

// Takes the row just decoded as the reference row and lists its changing
// elements.
void set_reference_row(pdf_ccf_f_s* s, int64_t row_start) {
  s->reference = row_start;
  s->changes.clear();
  int value = pixel_value(s, 1);
  for (int x = 0;;) {
    x = find_other(s, x, value);
    if (x >= s->columns) break;
    s->changes.push_back(x);
    value ^= 1;
  }
}

}  // namespace

namespace {

// Reads one run of the current colour: make-up codes and the code that
// ends them. A failed first read answers negative; *eol tells a run ended
// by the end-of-line code.
int read_run(pdf_to_objects* store, pdf_ccf_f_s* s, int* length, bool* eol) {
  int run = 0, terminating = 0;
  *eol = false;
  if (const int result = store->process_filter_ccf_get_word(s, &run, &terminating); result < 0) return result;
  if (run == FAX_EOL_VALUE) {
    *eol = true;
    *length = 0;
    return 0;
  }
  int total = run;
  while (!terminating) {
    int64_t before = s->in_bit;
    if (store->process_filter_ccf_get_word(s, &run, &terminating) < 0) break;
    if (run == FAX_EOL_VALUE) {
      s->in_bit = before;
      break;
    }
    total += run;
    if (total > PDF_MAX_FAX_COLUMNS) total = PDF_MAX_FAX_COLUMNS;
  }
  *length = total;
  return 0;
}

// The end of a row whose pixels reached the width: an end-of-line code
// right behind it is consumed (1), else the input stays (0).
int end_row_at_width(pdf_to_objects* store, pdf_ccf_f_s* s) {
  s->row_count++;
  s->colour = 1;
  const int64_t remembered = s->in_bit;
  int run = 0, terminating = 0;
  if (store->process_filter_ccf_get_word(s, &run, &terminating) >= 0 && run == FAX_EOL_VALUE) return 1;
  s->in_bit = remembered;
  return 0;
}

}  // namespace

int pdf_to_objects::process_filter_ccf_1d_line(pdf_ccf_f_s* state) {
  state->position = 0;
  int length = 0;
  bool eol = false;
  if (const int result = read_run(this, state, &length, &eol); result < 0) return result;
  for (;;) {
    if (eol) {
      write_pixels(state, state->position, state->columns, 1);
      state->position = std::max(state->position, state->columns);
      state->row_count++;
      return 1;
    }
    write_pixels(state, state->position, int64_t(state->position) + length, state->colour);
    state->position = int(std::min<int64_t>(int64_t(state->position) + length, PDF_MAX_FAX_COLUMNS));
    if (!state->end_of_line && state->position >= state->columns) return end_row_at_width(this, state);
    state->colour ^= 1;
    if (read_run(this, state, &length, &eol) < 0) return 0;
  }
}

int pdf_to_objects::process_filter_ccf_2d_line(pdf_ccf_f_s* state) {
  int a0 = -1;
  state->position = 0;
  int b1 = 0, b2 = 0;
  process_filter_ccf_get_refs(state, a0, &b1, &b2);
  int mode = process_filter_ccf_get_word_2d(state);
  if (mode < 0) return mode;
  for (;;) {
    const int start = std::max(a0, 0);
    switch (mode) {
      case 0:  // pass
        write_pixels(state, start, b2, state->colour);
        a0 = b2;
        break;
      case 1: {  // horizontal
        int first = 0, second = 0;
        bool eol = false;
        if (const int result = read_run(this, state, &first, &eol); result < 0) return result;
        write_pixels(state, start, int64_t(start) + first, state->colour);
        state->colour ^= 1;
        if (const int result = read_run(this, state, &second, &eol); result < 0) return result;
        write_pixels(state, int64_t(start) + first, int64_t(start) + first + second, state->colour);
        state->colour ^= 1;
        a0 = int(std::min<int64_t>(int64_t(start) + first + second, PDF_MAX_FAX_COLUMNS));
        break;
      }
      case 2:
      case 3:
      case 4:
      case 5:
      case 6:
      case 7:
      case 8: {  // vertical
        static const int offsets[] = {0, 1, 2, 3, -1, -2, -3};
        const int a1 = b1 + offsets[mode - 2];
        if (a1 > a0) write_pixels(state, start, a1, state->colour);
        state->colour ^= 1;
        a0 = a1;
        break;
      }
      case 9:
      case 10: mb::internal("pdf_to_objects::process_filter_ccf_2d_line", mode == 9 ? 1 : 2, -1); break;
      case FAX_EOL_VALUE: return 1;
      default: break;
    }
    state->position = std::max(a0, 0);
    process_filter_ccf_get_refs(state, a0, &b1, &b2);
    if (!state->end_of_line && state->position == state->columns) return end_row_at_width(this, state);
    if (state->position >= state->columns) return 0;
    mode = process_filter_ccf_get_word_2d(state);
    if (mode < 0) return 0;
  }
}

int pdf_to_objects::process_filter_ccf_mixed_line(pdf_ccf_f_s* state) {
  const int result =
      state->two_dimensional ? process_filter_ccf_2d_line(state) : process_filter_ccf_1d_line(state);
  if (result == 1) state->two_dimensional = input_bit(state, state->in_bit++) == 0 ? 1 : 0;
  return result;
}

int pdf_to_objects::process_filter_ccf(const char* data, int length, mem_object* out, int parameters) {
  pdf_ccf_f_s state{};
  state.columns = 1728;
  if (parameters >= 0 && obj(parameters)->kind == PDF_DICTIONARY) {
    int value = -1;
    if (find_name_in_dictionary(parameters, "K", &value, PDF_INTEGER) >= 0) state.k = obj(value)->value.integer;
    if (find_name_in_dictionary(parameters, "Columns", &value, PDF_INTEGER) >= 0)
      state.columns = obj(value)->value.integer;
    if (find_name_in_dictionary(parameters, "Rows", &value, PDF_INTEGER) >= 0) state.rows = obj(value)->value.integer;
    if (find_name_in_dictionary(parameters, "EndOfLine", &value, PDF_BOOLEAN) >= 0)
      state.end_of_line = uint8_t(obj(value)->value.integer != 0);
    if (find_name_in_dictionary(parameters, "EncodedByteAlign", &value, PDF_BOOLEAN) >= 0)
      state.encoded_byte_align = uint8_t(obj(value)->value.integer != 0);
    if (find_name_in_dictionary(parameters, "BlackIs1", &value, PDF_BOOLEAN) >= 0)
      state.black_is_1 = uint8_t(obj(value)->value.integer != 0);
  }
  // The width and the row limit are checked before anything is allocated.
  if (state.columns < 1 || state.columns > PDF_MAX_FAX_COLUMNS || state.rows < 0)
    return ERROR_FUNCTION_NOT_SUPPORTED;
  if (const int result = pdf_output::start(out, "CCFDec", length); result < 0) return result;
  state.input = reinterpret_cast<const unsigned char*>(data);
  state.in_bits = int64_t(std::max(length, 0)) * 8;
  state.out = out;
  state.reference = -1;
  const int64_t row_bytes = (int64_t(state.columns) + 7) / 8;
  while (state.in_bit < state.in_bits) {
    // Step 2.1: room for one more row, cleared.
    const int used = int((state.out_bit + 7) >> 3);
    out->acd.used = used;
    // Eight spare bytes let the reference search read whole words.
    if (const int result = pdf_output::reserve(out, row_bytes + 9); result < 0) return result;
    std::memset(static_cast<char*>(out->acd.pointer) + used, 0, size_t(row_bytes + 9));
    state.colour = 1;
    state.row_start = state.out_bit;
    state.cursor = 0;
    const int64_t row_input = state.in_bit;
    int row;
    if (state.k == 0) row = process_filter_ccf_1d_line(&state);
    else if (state.k < 0) row = process_filter_ccf_2d_line(&state);
    else row = process_filter_ccf_mixed_line(&state);
    if (row < 0) break;
    const int written = std::clamp(state.position, 0, state.columns);
    state.out_bit = state.row_start + written;
    if (written > 0) set_reference_row(&state, state.row_start);
    if (state.encoded_byte_align && (state.in_bit & 7)) state.in_bit = (state.in_bit + 7) & ~int64_t(7);
    if (state.columns & 7) state.out_bit = (state.out_bit + 7) & ~int64_t(7);
    if (state.rows != 0 && state.row_count >= state.rows) break;
    if (state.in_bit == row_input) break;  // a row that read nothing ends the image
  }
  out->acd.used = int((state.out_bit + 7) >> 3);
  return 0;
}
