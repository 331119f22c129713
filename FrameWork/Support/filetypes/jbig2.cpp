// The JBIG2 segment reader: segment headers and the page, symbol dictionary
// and code-table segments, the standard Huffman tables, and the arithmetic
// and integer decoding procedures of ITU-T T.88.
#include "FrameWork/Support/filetypes/jbig2.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Segment types.
constexpr uint8_t SYMBOL_DICTIONARY = 0;
constexpr uint8_t PAGE_INFORMATION = 48;
constexpr uint8_t CODE_TABLE = 53;

// Only the type number is looked at here: decompress() records such a segment's header and jumps
// over its data. Type 48 is absent, so a second page information segment ends the decoding with
// ERROR_SYNTAX.
bool accepted_without_decoding(uint8_t type) {
  switch (type) {
    case 4: case 6: case 7:     // text regions
    case 16:                    // pattern dictionary
    case 20: case 22: case 23:  // halftone regions
    case 36: case 38: case 39:  // generic regions
    case 40: case 42: case 43:  // generic refinement regions
    case 50:                    // end of stripe
    case 52:                    // profiles
    case 62:                    // extension
      return true;
    default:
      return false;
  }
}

// A standard table line: prefix length, range length, range low; the lower
// and upper range lines carry range length 32, the out-of-band line -1.
struct standard_line_s {
  uint8_t prefix_length;
  // Signed so that the out-of-band marker -1 fits; get_standard_huff_table() stores that line with
  // range length 0.
  int8_t range_length;
  int32_t range_low;
};
constexpr int8_t RANGE_LINE = 32;
constexpr int8_t OOB_LINE = -1;

// Tables B.1 to B.15 in the standard's line order: the ordinary lines, then
// the lower range line (when there is one), the upper range line and the
// out-of-band line (when HTOOB is 1).
struct standard_table_s {
  bool has_lower;  // the line before the upper one is the lower range line
  std::initializer_list<standard_line_s> lines;
};

// clang-format off
const standard_table_s STANDARD_TABLES[15] = {
    // B.1 (A)
    {false, {{1, 4, 0}, {2, 8, 16}, {3, 16, 272}, {3, RANGE_LINE, 65808}}},
    // B.2 (B)
    {false, {{1, 0, 0}, {2, 0, 1}, {3, 0, 2}, {4, 3, 3}, {5, 6, 11}, {6, RANGE_LINE, 75}, {6, OOB_LINE, 0}}},
    // B.3 (C)
    {true, {{8, 8, -256}, {1, 0, 0}, {2, 0, 1}, {3, 0, 2}, {4, 3, 3}, {5, 6, 11}, {8, RANGE_LINE, -257},
            {7, RANGE_LINE, 75}, {6, OOB_LINE, 0}}},
    // B.4 (D)
    {false, {{1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {4, 3, 4}, {5, 6, 12}, {5, RANGE_LINE, 76}}},
    // B.5 (E)
    {true, {{7, 8, -255}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {4, 3, 4}, {5, 6, 12}, {7, RANGE_LINE, -256},
            {6, RANGE_LINE, 76}}},
    // B.6 (F)
    {true, {{5, 10, -2048}, {4, 9, -1024}, {4, 8, -512}, {4, 7, -256}, {5, 6, -128}, {5, 5, -64}, {4, 5, -32},
            {2, 7, 0}, {3, 7, 128}, {3, 8, 256}, {4, 9, 512}, {4, 10, 1024}, {6, RANGE_LINE, -2049},
            {6, RANGE_LINE, 2048}}},
    // B.7 (G)
    {true, {{4, 9, -1024}, {3, 8, -512}, {4, 7, -256}, {5, 6, -128}, {5, 5, -64}, {4, 5, -32}, {4, 5, 0},
            {5, 5, 32}, {5, 6, 64}, {4, 7, 128}, {3, 8, 256}, {3, 9, 512}, {3, 10, 1024}, {5, RANGE_LINE, -1025},
            {5, RANGE_LINE, 2048}}},
    // B.8 (H)
    {true, {{8, 3, -15}, {9, 1, -7}, {8, 1, -5}, {9, 0, -3}, {7, 0, -2}, {4, 0, -1}, {2, 1, 0}, {5, 0, 2},
            {6, 0, 3}, {3, 4, 4}, {6, 1, 20}, {4, 4, 22}, {4, 5, 38}, {5, 6, 70}, {5, 7, 134}, {6, 7, 262},
            {7, 8, 390}, {6, 10, 646}, {9, RANGE_LINE, -16}, {9, RANGE_LINE, 1670}, {2, OOB_LINE, 0}}},
    // B.9 (I)
    {true, {{8, 4, -31}, {9, 2, -15}, {8, 2, -11}, {9, 1, -7}, {7, 1, -5}, {4, 1, -3}, {3, 1, -1}, {3, 1, 1},
            {5, 1, 3}, {6, 1, 5}, {3, 5, 7}, {6, 2, 39}, {4, 5, 43}, {4, 6, 75}, {5, 7, 139}, {5, 8, 267},
            {6, 8, 523}, {7, 9, 779}, {6, 11, 1291}, {9, RANGE_LINE, -32}, {9, RANGE_LINE, 3339},
            {2, OOB_LINE, 0}}},
    // B.10 (J)
    {true, {{7, 4, -21}, {8, 0, -5}, {7, 0, -4}, {5, 0, -3}, {2, 2, -2}, {5, 0, 2}, {6, 0, 3}, {7, 0, 4},
            {8, 0, 5}, {2, 6, 6}, {5, 5, 70}, {6, 5, 102}, {6, 6, 134}, {6, 7, 198}, {6, 8, 326}, {6, 9, 582},
            {6, 10, 1094}, {7, 11, 2118}, {8, RANGE_LINE, -22}, {8, RANGE_LINE, 4166}, {2, OOB_LINE, 0}}},
    // B.11 (K)
    {false, {{1, 0, 1}, {2, 1, 2}, {4, 0, 4}, {4, 1, 5}, {5, 1, 7}, {5, 2, 9}, {6, 2, 13}, {7, 2, 17},
             {7, 3, 21}, {7, 4, 29}, {7, 5, 45}, {7, 6, 77}, {7, RANGE_LINE, 141}}},
    // B.12 (L)
    {false, {{1, 0, 1}, {2, 0, 2}, {3, 1, 3}, {5, 0, 5}, {5, 1, 6}, {6, 1, 8}, {7, 0, 10}, {7, 1, 11},
             {7, 2, 13}, {7, 3, 17}, {7, 4, 25}, {8, 5, 41}, {8, RANGE_LINE, 73}}},
    // B.13 (M)
    {false, {{1, 0, 1}, {3, 0, 2}, {4, 0, 3}, {5, 0, 4}, {4, 1, 5}, {3, 3, 7}, {6, 1, 15}, {6, 2, 17},
             {6, 3, 21}, {6, 4, 29}, {6, 5, 45}, {7, 6, 77}, {7, RANGE_LINE, 141}}},
    // B.14 (N): no range lines
    {false, {{3, 0, -2}, {3, 0, -1}, {1, 0, 0}, {3, 0, 1}, {3, 0, 2}}},
    // B.15 (O)
    {true, {{7, 4, -24}, {6, 2, -8}, {5, 1, -4}, {4, 0, -2}, {3, 0, -1}, {1, 0, 0}, {3, 0, 1}, {4, 0, 2},
            {5, 1, 3}, {6, 2, 5}, {7, 4, 9}, {7, RANGE_LINE, -25}, {7, RANGE_LINE, 25}}},
};

// The probability estimation table: Qe, NMPS, NLPS, SWITCH.
struct qe_row_s {
  // qe is the width given to the less probable symbol. nmps and nlps are the rows to move to after
  // a more or less probable symbol, and switch_mps flips which bit value counts as the more
  // probable one.
  uint16_t qe;
  uint8_t nmps, nlps, switch_mps;
};
// Every next-row entry is between 0 and 46, so a context that starts at 0 can never leave the
// table. Row 46 leads back to itself, which makes it a fixed estimate.
const qe_row_s QE_TABLE[47] = {
    {0x5601, 1, 1, 1},   {0x3401, 2, 6, 0},   {0x1801, 3, 9, 0},   {0x0AC1, 4, 12, 0},  {0x0521, 5, 29, 0},
    {0x0221, 38, 33, 0}, {0x5601, 7, 6, 1},   {0x5401, 8, 14, 0},  {0x4801, 9, 14, 0},  {0x3801, 10, 14, 0},
    {0x3001, 11, 17, 0}, {0x2401, 12, 18, 0}, {0x1C01, 13, 20, 0}, {0x1601, 29, 21, 0}, {0x5601, 15, 14, 1},
    {0x5401, 16, 14, 0}, {0x5101, 17, 15, 0}, {0x4801, 18, 16, 0}, {0x3801, 19, 17, 0}, {0x3401, 20, 18, 0},
    {0x3001, 21, 19, 0}, {0x2801, 22, 19, 0}, {0x2401, 23, 20, 0}, {0x2201, 24, 21, 0}, {0x1C01, 25, 22, 0},
    {0x1801, 26, 23, 0}, {0x1601, 27, 24, 0}, {0x1401, 28, 25, 0}, {0x1201, 29, 26, 0}, {0x1101, 30, 27, 0},
    {0x0AC1, 31, 28, 0}, {0x09C1, 32, 29, 0}, {0x08A1, 33, 30, 0}, {0x0521, 34, 31, 0}, {0x0441, 35, 32, 0},
    {0x02A1, 36, 33, 0}, {0x0221, 37, 34, 0}, {0x0141, 38, 35, 0}, {0x0111, 39, 36, 0}, {0x0085, 40, 37, 0},
    {0x0049, 41, 38, 0}, {0x0025, 42, 39, 0}, {0x0015, 43, 40, 0}, {0x0009, 44, 41, 0}, {0x0005, 45, 42, 0},
    {0x0001, 45, 43, 0}, {0x5601, 46, 46, 0},
};
// clang-format on

constexpr int MAX_STATE = 46;
// read_value_arith_all() indexes its contexts with a number from 1 to 511, so each kind of integer
// needs 512 bytes of its own.
constexpr int CONTEXT_COUNT = 512;

// The integer decoder's prefixes: value bits and offset.
struct integer_range_s {
  int bits;
  int64_t offset;
};
// The ranges join without gaps: each offset is the one before plus the number of values that one's
// bits can hold, as in 4 + 16 = 20, 20 + 64 = 84 and 340 + 4096 = 4436.
constexpr integer_range_s INTEGER_RANGES[6] = {{2, 0}, {4, 4}, {6, 20}, {8, 84}, {12, 340}, {32, 4436}};

}  // namespace

// One variable for all decoders: a change affects each later prepare_page() in the process,
// whichever instance runs it.
uint64_t jbig2::page_byte_cap = jbig2::MAX_PAGE_BYTES;

jbig2::jbig2() {
  // -1 marks a table not built yet; 0 could not serve, as it is a valid index into huff_tables.
  for (int& index : standard_tables) index = -1;
}

jbig2::~jbig2() = default;

int jbig2::add_globals(const unsigned char*, int) { return 0; }

// ---- Input ----

void jbig2::open_input(const unsigned char* data, int length) {
  // The buffer is borrowed, not copied, so it must outlive every read made through this object.
  input = data;
  // A null pointer or a length of zero or less becomes an empty input, where the first read
  // returns ERROR_EOD and the pointer is never followed.
  input_length = data != nullptr && length > 0 ? uint64_t(length) : 0;
  position = 0;
  limit = input_length;
  bit_position = 8;
}

int jbig2::read_byte(uint8_t* value) {
  // The test is against limit, not input_length, so a segment handler that has narrowed limit
  // cannot read on into the next segment. limit must never exceed input_length.
  if (position >= limit) return ERROR_EOD;
  *value = input[position++];
  return 0;
}

// Big-endian: the bytes 01 02 give 0x0102 = 258. On failure the target keeps its old value, but
// the bytes already read stay consumed.
int jbig2::read_bytes(int count, uint32_t* value) {
  uint32_t result = 0;
  for (int i = 0; i < count; i++) {
    uint8_t byte = 0;
    if (read_byte(&byte) < 0) return ERROR_EOD;
    result = result << 8 | byte;
  }
  *value = result;
  return 0;
}

int jbig2::read_uint(uint32_t* value) { return read_bytes(4, value); }

int jbig2::read_int(int32_t* value) {
  uint32_t raw = 0;
  if (read_bytes(4, &raw) < 0) return ERROR_EOD;
  *value = int32_t(raw);
  return 0;
}

// Bits come from the highest down. Loading a byte advances position, so a byte read that follows
// bit reads starts after the current byte and drops its unread bits; setting bit_position to 8
// drops them for the bit reader too.
int jbig2::read_bit(int* bit) {
  if (bit_position >= 8) {
    if (read_byte(&current_byte) < 0) return ERROR_EOD;
    bit_position = 0;
  }
  *bit = (current_byte >> (7 - bit_position)) & 1;
  bit_position++;
  return 0;
}

int jbig2::read_bits(int count, int* value) {
  uint32_t result = 0;
  for (int i = 0; i < count; i++) {
    int bit = 0;
    if (read_bit(&bit) < 0) return ERROR_EOD;
    result = result << 1 | uint32_t(bit);
  }
  *value = int(result);
  return 0;
}

// Meant for counts up to 8, as more bits would be cut off. The table reader's field widths are 1
// to 8, so they fit.
int jbig2::read_bits(int count, uint8_t* value) {
  int wide = 0;
  int result = read_bits(count, &wide);
  if (result == 0) *value = uint8_t(wide);
  return result;
}

int jbig2::read_region(jbig_region_s* region) {
  if (read_uint(&region->width) < 0 || read_uint(&region->height) < 0 || read_uint(&region->x) < 0 ||
      read_uint(&region->y) < 0 || read_byte(&region->flags) < 0)
    return ERROR_EOD;
  return 0;
}

// ---- Segments ----

int jbig2::read_segment(uint64_t at) {
  position = at;
  // The handler of the previous segment narrowed limit to its own data, so it has to be widened
  // again before the next header can be read.
  limit = input_length;
  bit_position = 8;
  // This is the one place that returns ERROR_EOD. A header that breaks off part way gives
  // ERROR_SYNTAX instead, and decompress() relies on the difference to tell the end of the stream
  // from a damaged one.
  if (at >= input_length) return ERROR_EOD;
  jbig_segment_s s{};
  uint8_t flags = 0, count_byte = 0;
  if (read_uint(&s.number) < 0 || read_byte(&flags) < 0 || read_byte(&count_byte) < 0) return ERROR_SYNTAX;
  s.type = flags & 0x3F;
  s.page_association_size = (flags >> 6) & 1;
  s.deferred_non_retain = (flags >> 7) & 1;

  uint32_t count = count_byte >> 5;
  uint64_t retention_bytes = 0;
  size_t retention_at = retention.size();
  // The top three bits hold the count directly for 0 to 4, 7 announces the long form, and 5 and 6
  // are refused.
  if (count == 7) {
    // The long form: a 29-bit count, then ceil((count + 1) / 8) flag bytes.
    position--;
    // Stepping back one byte makes the count byte the top byte of this 32-bit field; the mask then
    // removes its three marker bits.
    uint32_t field = 0;
    if (read_uint(&field) < 0) return ERROR_SYNTAX;
    count = field & 0x1FFFFFFF;
    // Integer form of the rounding up: a count of 7 needs 8 flags and gives 15 / 8 = 1 byte, a
    // count of 8 needs 9 flags and gives 16 / 8 = 2.
    retention_bytes = (uint64_t(count) + 8) / 8;
    // Each referred number takes at least a byte: a count the input cannot
    // hold is refused before the store grows.
    if (retention_bytes + count > input_length - position) return ERROR_SYNTAX;
    for (uint64_t i = 0; i < retention_bytes; i++) {
      uint8_t byte = 0;
      if (read_byte(&byte) < 0) return ERROR_SYNTAX;
      // Stops after count + 1 flags, so the padding bits of the last byte are not stored.
      for (int bit = 0; bit < 8 && retention.size() - retention_at <= count; bit++)
        retention.push_back((byte >> bit) & 1);
    }
  } else if (count > 4) {
    return ERROR_SYNTAX;
  } else {
    for (uint32_t bit = 0; bit <= count; bit++) retention.push_back((count_byte >> bit) & 1);
  }

  // The width of the referred numbers follows from this segment's own number: 256 still means one
  // byte, 257 two bytes and 65537 four.
  int number_size = s.number <= 256 ? 1 : s.number <= 65536 ? 2 : 4;
  s.referred_count = count;
  // An index rather than a pointer, because referred grows with later segments and may move its
  // storage.
  s.referred_at = uint32_t(referred.size());
  for (uint32_t i = 0; i < count; i++) {
    uint32_t number = 0;
    if (read_bytes(number_size, &number) < 0) return ERROR_SYNTAX;
    referred.push_back(number);
  }
  if (read_bytes(s.page_association_size ? 4 : 1, &s.page_association) < 0 || read_uint(&s.data_length) < 0)
    return ERROR_SYNTAX;
  // The cast loses nothing, as the input length came from an int.
  s.data_start = uint32_t(position);
  s.table = 0xFFFFFFFFu;
  // The member is replaced only once the whole header has been read, so after a failed read it
  // still describes the previous segment.
  segment = s;
  return 0;
}

// Called after the segment's handler, so that the copy includes the table index set by
// process_segment_table(). It also means that a segment being processed cannot find itself in
// segment_table.
int jbig2::store_segment() {
  segment_table.push_back(segment);
  return 0;
}

// The data of the current segment: from its start to its length, or to the
// input's end when the length runs past it.
namespace {
uint64_t data_end(const jbig_segment_s& s, uint64_t input_length) {
  // The sum is made in 64 bits: a length of 0xFFFFFFFF would wrap in 32 bits and put the end
  // before the start.
  uint64_t end = uint64_t(s.data_start) + s.data_length;
  return end < input_length ? end : input_length;
}
}  // namespace

int jbig2::get_referred_object(uint32_t* cursor) {
  // The cursor belongs to the caller, which lets several lookups in one segment carry on where the
  // last one stopped.
  if (*cursor >= segment.referred_count) return -1;
  return int(referred[segment.referred_at + (*cursor)++]);
}

int jbig2::process_segment_page() {
  position = segment.data_start;
  limit = data_end(segment, input_length);
  uint8_t flags = 0;
  uint32_t striping = 0;
  if (read_uint(&page_width) < 0 || read_uint(&page_height) < 0 || read_uint(&x_resolution) < 0 ||
      read_uint(&y_resolution) < 0 || read_byte(&flags) < 0 || read_bytes(2, &striping) < 0)
    return ERROR_SYNTAX;
  page_flags = flags;
  // The top bit is the striping flag and the other 15 bits are the largest stripe height: 0x8040
  // means striped, with stripes of up to 64 rows.
  page_striped = (striping >> 15) & 1;
  max_stripe_size = uint16_t(striping & 0x7FFF);
  return 0;
}

int jbig2::prepare_page(mem_object* output) {
  if (output == nullptr) return ERROR_PARAMETER;
  // A page whose height is not given in advance (striped pages) is as tall
  // as its first stripe.
  uint64_t rows = page_height == 0xFFFFFFFFu ? (page_striped ? max_stripe_size : 0) : page_height;
  // Rows follow each other without padding, so only the total is rounded up: 10 by 3 pixels are 30
  // bits, or 4 bytes. Even the largest width and height keep this product within 64 bits.
  uint64_t bytes = (uint64_t(page_width) * rows + 7) / 8;
  // Has to come before the narrowing to int below; under the default cap of 64 MiB the count fits.
  if (bytes > page_byte_cap) return ERROR_OVERFLOW;
  mem_acd_s* block = *output;
  int count = int(bytes);
  int result = 0;
  // A block that already holds one-byte elements is kept and grown if needed; one with another
  // element size is released and allocated anew. A page of zero bytes still asks for one element.
  if (!output->is_allocated() || block->element_size != 1) {
    if (output->is_allocated()) output->release();
    result = output->alloc(1, "JBIG", "jbig2", count > 0 ? count : 1);
  } else if (block->allocated < count) {
    result = output->realloc(count);
  }
  if (result < 0) return result;
  // Bit 2 of the page flags is the default pixel, and the fill is the whole content of the page,
  // since no region is drawn on it later. Unused bits in the last byte get the same value.
  std::memset(block->pointer, (page_flags & 0x04) ? 0xFF : 0x00, size_t(bytes));
  return 0;
}

int jbig2::decompress(const unsigned char* data, int length, mem_object* output) {
  open_input(data, length);
  // The Huffman tables are deliberately absent from this reset: standard_tables and code_indexes
  // hold indexes into them, which stay valid over repeated calls because nothing is removed.
  segment_table.clear();
  segment_table.reserve(20);
  retention.clear();
  referred.clear();
  page_width = page_height = x_resolution = y_resolution = 0;
  page_flags = page_striped = 0;
  max_stripe_size = 0;

  // An empty input ends here as well, as ERROR_SYNTAX rather than ERROR_EOD.
  if (read_segment(0) < 0 || segment.type != PAGE_INFORMATION) return ERROR_SYNTAX;
  int result = process_segment_page();
  if (result < 0) return result;
  // The output is filled before the other segments are read, so an error further on still leaves a
  // default page in the block.
  if ((result = prepare_page(output)) < 0) return result;
  store_segment();

  for (;;) {
    // The next header is located from the declared length, not from where the handler stopped, so
    // handlers may leave data unread. A header takes at least 11 bytes, so the loop advances even
    // when the data length is 0.
    uint64_t next = uint64_t(segment.data_start) + segment.data_length;
    result = read_segment(next);
    if (result == ERROR_EOD) return 0;
    if (result < 0) return ERROR_SYNTAX;
    if (segment.type == SYMBOL_DICTIONARY)
      result = process_segment_symbol();
    else if (segment.type == CODE_TABLE)
      result = process_segment_table();
    else if (!accepted_without_decoding(segment.type))
      return ERROR_SYNTAX;
    if (result < 0) return result;
    store_segment();
  }
}

// ---- Code tables ----

void jbig2::assign_prefix_codes(std::vector<jbig_huff_line_s>* lines) {
  int max_length = 0;
  int counts[256] = {};
  for (const jbig_huff_line_s& line : *lines) {
    // prefix_length is a byte, so it cannot index past the 256 counters.
    counts[line.prefix_length]++;
    if (line.prefix_length > max_length) max_length = line.prefix_length;
  }
  counts[0] = 0;  // lines of length 0 have no code
  // A file may give prefixes up to 255 bits long; only those of 32 bits or
  // fewer are ever matched, so the codes of longer ones may wrap.
  uint64_t first_code = 0;
  for (int length = 1; length <= max_length; length++) {
    // Codes of one length are consecutive and start at twice the value that follows the last code
    // of the length before. For lengths 1, 2, 3, 3 the starts are 0, (0 + 1) * 2 = 2 and (2 + 1) *
    // 2 = 6, which gives the codes 0, 10, 110 and 111.
    first_code = (first_code + uint64_t(counts[length - 1])) * 2;
    uint64_t code = first_code;
    for (jbig_huff_line_s& line : *lines)
      if (line.prefix_length == length) line.prefix_code = int32_t(code++);
  }
}

int jbig2::add_table(uint8_t oob, int32_t low, int32_t high, const std::vector<jbig_huff_line_s>& lines) {
  // Tables refer to their lines by offset, and both vectors only grow, so an index once handed out
  // keeps its meaning.
  jbig_huff_table_s table{oob, low, high, int32_t(huff_lines.size()), int32_t(lines.size())};
  huff_lines.insert(huff_lines.end(), lines.begin(), lines.end());
  huff_tables.push_back(table);
  return int(huff_tables.size() - 1);
}

int jbig2::process_segment_table() {
  position = segment.data_start;
  limit = data_end(segment, input_length);
  bit_position = 8;
  uint8_t flags = 0;
  int32_t low = 0, high = 0;
  if (read_byte(&flags) < 0 || read_int(&low) < 0 || read_int(&high) < 0) return ERROR_EOD;
  uint8_t has_oob = flags & 1;
  // Flags of 0x42, for example, mean no out-of-band line, prefix fields of 1 + 1 = 2 bits and
  // range fields of 4 + 1 = 5 bits.
  int prefix_bits = ((flags >> 1) & 7) + 1;
  int range_bits = ((flags >> 4) & 7) + 1;

  std::vector<jbig_huff_line_s> lines;
  // Every line takes bits from the segment, so the data's end bounds them.
  for (int64_t current = low; current < high;) {
    // Lines carry no start value; each begins where the one before ended. With low 0, high 20 and
    // range lengths 4 and 2, they start at 0 and 16 and the loop ends at 20. If low is not below
    // high there are no ordinary lines.
    jbig_huff_line_s line{};
    if (read_bits(prefix_bits, &line.prefix_length) < 0 || read_bits(range_bits, &line.range_length) < 0)
      return ERROR_EOD;
    line.range_low = int32_t(current);
    // A range wider than the 32-bit values it codes cannot be meant.
    if (line.range_length > 32) return ERROR_SYNTAX;
    if (lines.size() >= MAX_TABLE_LINES) return ERROR_SYNTAX;
    lines.push_back(line);
    // Needs 64 bits: a range length of 32 is allowed, and one such step exceeds what current could
    // hold as a 32-bit value.
    current += int64_t(1) << line.range_length;
  }
  // The order lower, upper, out-of-band is a rule of the stored table: read_value_huff()
  // recognises these lines by their position, and equal prefix lengths receive their codes in this
  // order.
  jbig_huff_line_s lower{}, upper{};
  if (read_bits(prefix_bits, &lower.prefix_length) < 0) return ERROR_EOD;
  lower.range_length = 32;
  // Widened first because low may be the smallest 32-bit value, where subtracting 1 would
  // overflow.
  lower.range_low = int32_t(int64_t(low) - 1);
  if (read_bits(prefix_bits, &upper.prefix_length) < 0) return ERROR_EOD;
  upper.range_length = 32;
  upper.range_low = high;
  lines.push_back(lower);
  lines.push_back(upper);
  if (has_oob) {
    jbig_huff_line_s oob{};
    if (read_bits(prefix_bits, &oob.prefix_length) < 0) return ERROR_EOD;
    lines.push_back(oob);
  }
  // Has to wait until the last line is in, since a code depends on the lengths of all lines.
  assign_prefix_codes(&lines);
  segment.table = uint32_t(add_table(has_oob, low, high, lines));
  return 0;
}

int jbig2::get_standard_huff_table(char letter) {
  if (letter < 'A' || letter > 'O') return -1;
  int n = letter - 'A';
  // Built once per decoder; a second request returns the same index instead of adding the lines
  // again.
  if (standard_tables[n] >= 0) return standard_tables[n];
  const standard_table_s& standard = STANDARD_TABLES[n];
  std::vector<jbig_huff_line_s> lines;
  uint8_t has_oob = 0;
  int32_t low = 0, high = 0;
  size_t range_lines = 0;
  for (const standard_line_s& s : standard.lines) {
    jbig_huff_line_s line{s.prefix_length, uint8_t(s.range_length < 0 ? 0 : s.range_length), s.range_low, 0};
    if (s.range_length == OOB_LINE) has_oob = 1;
    if (s.range_length == RANGE_LINE) range_lines++;
    lines.push_back(line);
  }
  // Low and high: the lowest value (or the lower range line's) and the upper
  // range line's start; a table without range lines ends after its last line.
  size_t ordinary = lines.size() - range_lines - has_oob;
  low = standard.has_lower ? lines[ordinary].range_low : lines[0].range_low;
  for (size_t i = 0; i < ordinary; i++)
    if (lines[i].range_low < low) low = lines[i].range_low;
  // Table N takes the second branch: its last line starts at 2 with range length 0, so high is 2 +
  // 1 = 3.
  if (range_lines > 0)
    high = lines[ordinary + range_lines - 1].range_low;
  else
    high = int32_t(int64_t(lines[ordinary - 1].range_low) + (int64_t(1) << lines[ordinary - 1].range_length));
  assign_prefix_codes(&lines);
  standard_tables[n] = add_table(has_oob, low, high, lines);
  return standard_tables[n];
}

// The lines of a table by prefix length and code, built on first use: each
// bit read is one search instead of a walk over every line.
const std::vector<std::pair<uint64_t, int>>& jbig2::code_index(int table) {
  // Growing the outer vector can move the inner ones, so a reference returned earlier must not be
  // used after a call that follows the adding of a table.
  if (code_indexes.size() < huff_tables.size()) code_indexes.resize(huff_tables.size());
  auto& index = code_indexes[size_t(table)];
  if (!index.empty()) return index;
  const jbig_huff_table_s& t = huff_tables[size_t(table)];
  for (int i = 0; i < t.line_count; i++) {
    const jbig_huff_line_s& line = huff_lines[size_t(t.first_line + i)];
    // The key has the length in its upper half and the code in its lower half, so 110 becomes 3 <<
    // 32 | 6 and cannot be confused with 0110. Lines without a code, or with one too long to
    // match, are left out.
    if (line.prefix_length > 0 && line.prefix_length <= 32)
      index.emplace_back(uint64_t(line.prefix_length) << 32 | uint32_t(line.prefix_code), i);
  }
  // Stable, so if two lines share a key the search finds the one that comes first in the table.
  std::stable_sort(index.begin(), index.end(),
                   [](const std::pair<uint64_t, int>& x, const std::pair<uint64_t, int>& y) { return x.first < y.first; });
  // The entry also keeps the index from being empty, which would mean "not built" and cause a
  // rebuild on each call.
  if (index.empty()) index.emplace_back(~uint64_t(0), -1);  // nothing matches
  return index;
}

int jbig2::read_value_huff(int table, int* value) {
  // A dictionary whose custom table was not found carries -1, and this is where that turns into an
  // error.
  if (table < 0 || table >= int(huff_tables.size())) return ERROR_SYNTAX;
  const jbig_huff_table_s& t = huff_tables[size_t(table)];
  const jbig_huff_line_s* lines = huff_lines.data() + t.first_line;
  const auto& index = code_index(table);
  // Of two range lines the first is the lower one, which counts downwards.
  int range_lines = 0, lower = -1;
  for (int i = 0; i < t.line_count; i++)
    if (lines[i].range_length == 32 && !(t.oob && i == t.line_count - 1) && range_lines++ == 0) lower = i;
  // A single range line, as in table A, is the upper one and counts upwards.
  if (range_lines < 2) lower = -1;

  uint32_t code = 0;
  for (int length = 1; length <= 32; length++) {
    int bit = 0;
    if (read_bit(&bit) < 0) return ERROR_EOD;
    code = code << 1 | uint32_t(bit);
    // Tried after each bit, from the shortest length up. In table A the bits 1, 0 match the line
    // with code 10, which starts at 16 and has 8 range bits; if those are 00000101 the value is 16
    // + 5 = 21.
    uint64_t key = uint64_t(length) << 32 | code;
    auto found = std::lower_bound(index.begin(), index.end(), key,
                                  [](const std::pair<uint64_t, int>& x, uint64_t k) { return x.first < k; });
    if (found == index.end() || found->first != key) continue;
    int i = found->second;
    // Returns before any range bits are read and leaves *value untouched.
    if (t.oob && i == t.line_count - 1) return HUFF_OOB;
    const jbig_huff_line_s& line = lines[i];
    uint32_t offset = 0;
    for (int k = 0; k < line.range_length; k++) {
      int b = 0;
      if (read_bit(&b) < 0) return ERROR_EOD;
      offset = offset << 1 | uint32_t(b);
    }
    int64_t result = i == lower ? int64_t(line.range_low) - offset : int64_t(line.range_low) + offset;
    *value = int(int32_t(result));
    return 0;
  }
  return ERROR_SYNTAX;
}

// ---- Symbol dictionaries ----

int jbig2::next_custom_table(uint32_t* cursor) {
  // Referred segments that are not code tables are passed over, and the cursor ends just behind
  // the table taken, so the next custom selector gets the following one.
  for (int number = get_referred_object(cursor); number >= 0; number = get_referred_object(cursor))
    for (const jbig_segment_s& s : segment_table)
      if (s.number == uint32_t(number) && s.type == CODE_TABLE) return int(s.table);
  // Not an error yet: choose_table() still succeeds, and the failure shows when a value is read
  // through the table.
  return -1;
}

// A two-bit (or one-bit) table selector: the first or second standard table,
// or the next custom table; 2 is not allowed for the two-bit selectors.
int jbig2::choose_table(int selector, char first, char second, bool second_custom, uint32_t* cursor, int* table) {
  switch (selector) {
    case 0:
      *table = get_standard_huff_table(first);
      return 0;
    case 1:
      *table = second_custom ? next_custom_table(cursor) : get_standard_huff_table(second);
      return 0;
    case 3:
      *table = next_custom_table(cursor);
      return 0;
    default:
      return ERROR_SYNTAX;
  }
}

int jbig2::process_segment_symbol() {
  position = segment.data_start;
  limit = data_end(segment, input_length);
  bit_position = 8;
  uint32_t flags = 0;
  if (read_bytes(2, &flags) < 0) return ERROR_EOD;
  jbig_dec_sym_s symbols{};
  symbols.huffman = flags & 1;
  symbols.refine = (flags >> 1) & 1;
  int huff_dh = (flags >> 2) & 3, huff_dw = (flags >> 4) & 3;
  int huff_bm_size = (flags >> 6) & 1, huff_agg_inst = (flags >> 7) & 1;
  symbols.generic_template = uint8_t((flags >> 10) & 3);
  symbols.refine_template = uint8_t((flags >> 12) & 1);
  if (!symbols.huffman) {
    // Template 0 has four adaptive pixels of two coordinate bytes each, the other templates have
    // one. The bytes must be consumed even though no bitmap is decoded, because the symbol counts
    // come after them.
    int count = symbols.generic_template == 0 ? 8 : 2;
    for (int i = 0; i < count; i++)
      if (read_byte(&symbols.adaptive[i]) < 0) return ERROR_EOD;
  }
  if (symbols.refine && symbols.refine_template == 0)
    for (uint8_t& byte : symbols.refine_adaptive)
      if (read_byte(&byte) < 0) return ERROR_EOD;
  if (read_uint(&symbols.exported_symbols) < 0 || read_uint(&symbols.new_symbols) < 0) return ERROR_EOD;

  // One cursor serves all four selectors, so custom tables are handed out in the order height,
  // width, bitmap size, aggregate. Reordering the calls below would assign them wrongly.
  uint32_t cursor = 0;
  symbols.table_height = symbols.table_width = symbols.table_bitmap_size = symbols.table_aggregate = -1;
  if (symbols.huffman) {
    int result;
    if ((result = choose_table(huff_dh, 'D', 'E', false, &cursor, &symbols.table_height)) < 0 ||
        (result = choose_table(huff_dw, 'B', 'C', false, &cursor, &symbols.table_width)) < 0 ||
        (result = choose_table(huff_bm_size, 'A', 0, true, &cursor, &symbols.table_bitmap_size)) < 0 ||
        (result = choose_table(huff_agg_inst, 'A', 0, true, &cursor, &symbols.table_aggregate)) < 0)
      return result;
  }
  return decode_symbols(&symbols);
}

int jbig2::decode_symbols(const jbig_dec_sym_s* symbols) {
  // A larger count is cut to the cap rather than refused.
  uint32_t wanted = symbols->new_symbols < MAX_SYMBOLS ? symbols->new_symbols : MAX_SYMBOLS;
  std::vector<uint8_t> contexts;
  uint8_t *height_contexts = nullptr, *width_contexts = nullptr, *aggregate_contexts = nullptr;
  if (!symbols->huffman) {
    // One block split into three sets of 512, so that height, width and aggregate values adapt
    // separately. Zero means table row 0 with 0 as the more probable bit.
    contexts.assign(3 * CONTEXT_COUNT, 0);
    height_contexts = contexts.data();
    width_contexts = height_contexts + CONTEXT_COUNT;
    aggregate_contexts = width_contexts + CONTEXT_COUNT;
    if (position >= limit) return 0;
    rv_arith_init(uint32_t(position));
  }
  // One value: 0, 1 for out-of-band, or a negative code (the data's end
  // among them, which ends the reading).
  auto read_value = [&](int table, uint8_t* arith_contexts, int* value) {
    if (symbols->huffman) {
      int result = read_value_huff(table, value);
      // HUFF_OOB is negative as an int, so it has to be translated before the callers test for
      // results below 0.
      return result == HUFF_OOB ? 1 : result;
    }
    // The arithmetic decoder never reports the end itself, because byte_at() supplies 0xFF past
    // it; without this test values would be made up from nothing.
    if (bp >= limit) return ERROR_EOD;
    int result = read_value_arith_all(arith_contexts, value);
    return result == ERROR_CONDITION ? ERROR_SYNTAX : result;  // a value no encoder writes
  };

  uint32_t counted = 0;
  // Height classes that hold no symbol still cost a step: the steps are
  // bounded as the symbols are.
  for (uint32_t steps = 0; counted < wanted && steps < 2 * MAX_SYMBOLS; steps++) {
    int value = 0;
    int result = read_value(symbols->table_height, height_contexts, &value);
    // Running out of data and an out-of-band height both end the reading with success; other
    // errors are passed on.
    if (result != 0) return result < 0 && result != ERROR_EOD ? result : 0;
    for (;;) {
      result = read_value(symbols->table_width, width_contexts, &value);
      if (result == 1) break;  // the end of the height class
      if (result < 0) return result == ERROR_EOD ? 0 : result;
      if (symbols->refine) {
        result = read_value(symbols->table_aggregate, aggregate_contexts, &value);
        if (result < 0) return result == ERROR_EOD ? 0 : result;
      }
      // The values themselves are dropped; what the loop keeps is the number of symbols, and
      // reaching the wanted number ends it in the middle of a height class.
      if (++counted >= wanted) return 0;
    }
  }
  return 0;
}

// ---- The arithmetic decoder ----

uint8_t jbig2::byte_at(uint64_t at) const { return at < limit ? input[at] : 0xFF; }

int jbig2::rv_arith_init(uint32_t at) {
  bp = at;
  b = byte_at(bp);
  // The first byte goes to bits 16 to 23 and rv_arith_bytein() adds the next one below it. The
  // shift by 7 lines the code up with the 16-bit interval compared in c >> 16, and ct is reduced
  // by the same 7 bits.
  c = uint32_t(b) << 16;
  rv_arith_bytein();
  c <<= 7;
  ct -= 7;
  a = 0x8000;
  return 0;
}

int jbig2::rv_arith_bytein() {
  // After 0xFF, a byte above 0x8F is a marker: bp stays where it is and one bits are supplied from
  // then on. A smaller byte carries only 7 new bits, hence the shift by 9 and the count of 7. Past
  // the limit both bytes read as 0xFF, so bp stops there.
  if (b == 0xFF) {
    uint8_t next = byte_at(bp + 1);
    if (next > 0x8F) {
      c += 0xFF00;
      ct = 8;
    } else {
      bp++;
      b = next;
      c += uint32_t(b) << 9;
      ct = 7;
    }
  } else {
    bp++;
    b = byte_at(bp);
    c += uint32_t(b) << 8;
    ct = 8;
  }
  return 0;
}

int jbig2::rv_arith_renorm() {
  // Runs at least once, which is right for both callers: a is below 0x8000 on entry, as every qe
  // in the table is. It doubles a until bit 15 is set again, so 0x29FF becomes 0x53FE and then
  // 0xA7FC.
  do {
    if (ct == 0) rv_arith_bytein();
    a <<= 1;
    c <<= 1;
    ct--;
  } while ((a & 0x8000) == 0);
  return 0;
}

int jbig2::rv_arith_ex_mps(uint8_t* context, int state) {
  const qe_row_s& row = QE_TABLE[state];
  int mps = *context >> 7;
  int decision;
  // If what remains of the interval is smaller than qe, the two symbols trade places and this path
  // yields the less probable bit. From a zero context with a = 0x8000, a drops to 0x29FF, below
  // 0x5601: the decision is 1, the more probable bit flips to 1 and the state becomes 1, so the
  // context is 0x81.
  if (a < row.qe) {
    decision = 1 - mps;
    if (row.switch_mps) mps = 1 - mps;
    state = row.nlps;
  } else {
    decision = mps;
    state = row.nmps;
  }
  *context = uint8_t(mps << 7 | state);
  return decision;
}

int jbig2::rv_arith_ex_lps(uint8_t* context, int state) {
  const qe_row_s& row = QE_TABLE[state];
  int mps = *context >> 7;
  int decision;
  // The same exchange seen from the other side: a remainder smaller than qe makes this the more
  // probable bit.
  if (a < row.qe) {
    decision = mps;
    state = row.nmps;
  } else {
    decision = 1 - mps;
    if (row.switch_mps) mps = 1 - mps;
    state = row.nlps;
  }
  // Only now may a take the width of the chosen part, since the comparison above needs the old
  // remainder.
  a = row.qe;
  *context = uint8_t(mps << 7 | state);
  return decision;
}

int jbig2::rv_arith_decode(uint8_t* context) {
  int state = *context & 0x7F;
  // Seven bits can hold states up to 127, which would index past the 47 rows.
  if (state > MAX_STATE) return ERROR_SYNTAX;
  uint32_t qe = QE_TABLE[state].qe;
  a -= qe;
  int decision;
  // The register holds the code's offset from the interval's base: the
  // lower Qe of the interval is the less probable symbol's.
  if ((c >> 16) < qe) {
    decision = rv_arith_ex_lps(context, state);
  } else {
    c -= qe << 16;
    // The common case: the interval is still at least 0x8000 wide, so neither the context nor the
    // registers need adjusting.
    if (a & 0x8000) return *context >> 7;
    decision = rv_arith_ex_mps(context, state);
  }
  rv_arith_renorm();
  return decision;
}

int jbig2::read_value_arith_all(uint8_t* contexts, int* value) {
  uint32_t prev = 1;
  auto decode = [&]() {
    int bit = rv_arith_decode(contexts + prev);
    if (bit < 0) return bit;
    // prev is the history of decoded bits behind a leading 1, which keeps histories of different
    // length apart. From 256 on, only the last eight bits are kept with bit 8 set, so the index
    // stays within 256 to 511.
    prev = prev < 256 ? (prev << 1 | uint32_t(bit)) : (((prev << 1 | uint32_t(bit)) & 511) | 256);
    return bit;
  };
  int sign = decode();
  if (sign < 0) return ERROR_CONDITION;
  int prefix = 0;
  while (prefix < 5) {
    int bit = decode();
    if (bit < 0) return bit;
    if (bit == 0) break;
    prefix++;
  }
  // Sign 1, prefix bits 1 and 0, then 0011 select the second range with 4 value bits: 3 + 4 = 7,
  // so the result is -7. Five prefix ones need no closing zero.
  const integer_range_s& range = INTEGER_RANGES[prefix];
  uint64_t bits = 0;
  for (int i = 0; i < range.bits; i++) {
    int bit = decode();
    if (bit < 0) return bit;
    bits = bits << 1 | uint64_t(bit);
  }
  int64_t v = int64_t(bits) + range.offset;
  // The last range can reach 4436 above the 32-bit maximum, so the sum is kept in 64 bits and
  // checked before it is narrowed.
  if (v > INT32_MAX) return ERROR_CONDITION;
  // Minus zero is the out-of-band signal. It is returned as 1, which the width loop in
  // decode_symbols() takes as the end of a height class.
  if (sign == 1 && v == 0) {
    *value = 0;
    return 1;
  }
  *value = int(sign ? -v : v);
  return 0;
}
