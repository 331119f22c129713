// A partial JBIG2 decoder for the embedded form found in PDF files (segments
// without a file header): it reads the segment headers, the page
// information, symbol dictionary headers with their height-class and width
// values, and code tables, with the standard's arithmetic and Huffman
// decoders. It decodes no region or symbol bitmaps: the page it delivers
// holds the page's default pixel value everywhere.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class mem_object;

// One segment header, kept for every processed segment.
struct jbig_segment_s {
  uint32_t number;
  uint8_t deferred_non_retain;
  uint8_t page_association_size;  // 1: the page association has 4 bytes
  uint8_t type;                   // 0 to 63
  uint32_t referred_count;
  uint32_t referred_at;  // where its entries start in the referred-segment store
  uint32_t page_association;
  uint32_t data_length;
  uint32_t data_start;  // input offset of the segment's data
  uint32_t table;       // the Huffman table a code-table segment defined
};

struct jbig_huff_table_s {
  uint8_t oob;  // 1 when the last line is the out-of-band line
  int32_t low;
  int32_t high;
  int32_t first_line;
  int32_t line_count;
};

struct jbig_huff_line_s {
  uint8_t prefix_length;
  uint8_t range_length;  // 32 for the lower and upper range lines
  int32_t range_low;
  int32_t prefix_code;  // right-aligned
};

// The parameters of one symbol dictionary.
struct jbig_dec_sym_s {
  uint8_t huffman;    // SDHUFF
  uint8_t refine;     // SDREFAGG
  uint32_t input_symbols;  // always 0: referred dictionaries are not taken in
  uint32_t new_symbols;
  uint32_t exported_symbols;
  int32_t table_height;  // -1 when not available
  int32_t table_width;
  int32_t table_bitmap_size;
  int32_t table_aggregate;
  uint8_t generic_template;
  uint8_t adaptive[8];
  uint8_t refine_template;
  uint8_t refine_adaptive[4];
};

// A region segment's information field.
struct jbig_region_s {
  uint32_t width, height, x, y;
  uint8_t flags;
};

class jbig2 {
 public:
  // Largest page bitmap delivered, and most symbols counted in one
  // dictionary: hostile headers are refused before anything is allocated.
  static constexpr uint64_t MAX_PAGE_BYTES = 64ull << 20;
  // The cap in force (MAX_PAGE_BYTES); fuzzing lowers it to stay fast.
  static uint64_t page_byte_cap;
  static constexpr uint32_t MAX_SYMBOLS = 1u << 16;
  static constexpr size_t MAX_TABLE_LINES = 1u << 16;
  // The out-of-band result of read_value_huff.
  static constexpr int HUFF_OOB = static_cast<int>(0x81000001u);

  jbig2();
  ~jbig2();
  jbig2(const jbig2&) = delete;
  jbig2& operator=(const jbig2&) = delete;

  // 0 with the page bitmap (one bit per pixel, rows without padding) in the
  // output block; ERROR_SYNTAX for a stream that is no page, ERROR_EOD for a
  // segment whose data ends early, ERROR_OVERFLOW for a page past the cap.
  int decompress(const unsigned char* data, int length, mem_object* output);
  // Global segments are not taken in: 0.
  int add_globals(const unsigned char* data, int length);

  // Page information of the last decompress.
  uint32_t page_width = 0, page_height = 0, x_resolution = 0, y_resolution = 0;
  uint8_t page_flags = 0;  // bit 2 default pixel, bits 3-4 operator, bit 6 override
  uint8_t page_striped = 0;
  uint16_t max_stripe_size = 0;

  const std::vector<jbig_segment_s>& segments() const { return segment_table; }
  const std::vector<jbig_huff_table_s>& tables() const { return huff_tables; }
  const std::vector<jbig_huff_line_s>& lines() const { return huff_lines; }

  // ---- Decoding primitives over the current input (open for tests) ----
  // Positions the input at data (length bytes) and the bit reader at its start.
  void open_input(const unsigned char* data, int length);
  // The index of a standard table 'A' to 'O', built on first use; -1 else.
  int get_standard_huff_table(char letter);
  // One value through a table: 0, HUFF_OOB for the out-of-band line,
  // ERROR_SYNTAX when no code of 32 bits or fewer matches, ERROR_EOD at the end.
  int read_value_huff(int table, int* value);
  // The arithmetic decoder at an input position.
  int rv_arith_init(uint32_t position);
  // One bit through a context byte (bit 7 MPS, bits 0-6 state): 0 or 1, or
  // ERROR_SYNTAX for a state above 46.
  int rv_arith_decode(uint8_t* context);
  // One integer through 512 context bytes: 0 with the value, 1 for the
  // out-of-band value, ERROR_CONDITION for a value out of range.
  int read_value_arith_all(uint8_t* contexts, int* value);

 private:
  int read_segment(uint64_t position);
  int store_segment();
  int process_segment_page();
  int process_segment_symbol();
  int process_segment_table();
  int decode_symbols(const jbig_dec_sym_s* symbols);
  int get_referred_object(uint32_t* cursor);
  int choose_table(int selector, char first, char second, bool second_custom, uint32_t* cursor, int* table);
  int next_custom_table(uint32_t* cursor);
  int prepare_page(mem_object* output);

  int rv_arith_bytein();
  int rv_arith_ex_mps(uint8_t* context, int state);
  int rv_arith_ex_lps(uint8_t* context, int state);
  int rv_arith_renorm();
  uint8_t byte_at(uint64_t position) const;

  int read_bit(int* bit);
  int read_bits(int count, uint8_t* value);
  int read_bits(int count, int* value);
  int read_uint(uint32_t* value);
  int read_int(int32_t* value);
  int read_byte(uint8_t* value);
  int read_region(jbig_region_s* region);
  // Byte reads at the input position (no bit position).
  int read_bytes(int count, uint32_t* value);

  const std::vector<std::pair<uint64_t, int>>& code_index(int table);
  int add_table(uint8_t oob, int32_t low, int32_t high, const std::vector<jbig_huff_line_s>& lines);
  static void assign_prefix_codes(std::vector<jbig_huff_line_s>* lines);

  // Members that do nothing: contexts are not saved between segments.
  int read_value_arith_iaid() { return 0; }
  int load_coding_stats_gen() { return 0; }
  int reset_coding_stats_gen() { return 0; }
  int reset_coding_stats_int() { return 0; }
  int save_coding_stats_gen() { return 0; }

  // The input and the bit reader over it.
  const unsigned char* input = nullptr;
  uint64_t input_length = 0;
  uint64_t position = 0;  // next byte
  uint64_t limit = 0;     // the current segment's data end (within the input)
  uint8_t current_byte = 0;
  int bit_position = 8;  // 8: a new byte is read next

  jbig_segment_s segment{};
  std::vector<jbig_segment_s> segment_table;
  // The referred-segment store: retention bytes, and the referred segment
  // numbers in the index array beside them.
  std::vector<uint8_t> retention;
  std::vector<uint32_t> referred;
  std::vector<jbig_huff_table_s> huff_tables;
  std::vector<jbig_huff_line_s> huff_lines;
  int standard_tables[15];
  std::vector<std::vector<std::pair<uint64_t, int>>> code_indexes;  // per table, built on first use

  // The arithmetic decoder's registers.
  uint32_t c = 0;
  uint32_t a = 0;
  int ct = 0;
  uint8_t b = 0;
  uint64_t bp = 0;
};
