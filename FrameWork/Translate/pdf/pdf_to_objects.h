// The PDF object store: a PDF file read into one flat table of object
// entries with a data heap for their bytes, its cross-reference data and
// trailers, the accessors by object index, the stream filters and the
// Standard security handler. The page interpreter, the converters and the
// EDGAR PDF validator build on it; the entry layout crosses libraries.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/mem_object.h"
#include "Platform/win/win_defs.h"
#include "Platform/win_types.h"

class iStream;
class progress;
class log;

// Object kinds of pdf_obj_s::kind.
constexpr uint8_t PDF_NULL = 0;
constexpr uint8_t PDF_BOOLEAN = 1;
constexpr uint8_t PDF_INTEGER = 2;
constexpr uint8_t PDF_REAL = 3;
constexpr uint8_t PDF_STRING = 4;
constexpr uint8_t PDF_NAME = 5;
constexpr uint8_t PDF_ARRAY = 6;
constexpr uint8_t PDF_DICTIONARY = 7;
constexpr uint8_t PDF_STREAM = 8;
constexpr uint8_t PDF_REFERENCE = 9;
constexpr uint8_t PDF_OPERATOR = 10;
constexpr uint8_t PDF_SEARCH_KEY = 255;

// Flag bits of string and stream entries.
constexpr uint8_t PDF_OF_FILTER_FAILED = 0x02;
constexpr uint8_t PDF_OF_HEX = 0x04;
constexpr uint8_t PDF_OF_JPX = 0x08;
constexpr uint8_t PDF_OF_DECRYPTED = 0x10;
constexpr uint8_t PDF_OF_DCT = 0x20;

// Bits of pdf_to_objects::flags.
constexpr uint32_t PDF_HEADER_SEEN = 0x1;
constexpr uint32_t PDF_TRAILER_READ = 0x2;
constexpr uint32_t PDF_ENCRYPTED = 0x10;
constexpr uint32_t PDF_DECRYPTABLE = 0x80;
constexpr uint32_t PDF_IN_OBJECT = 0x10000;

// What load_object returns for a closing bracket and a closing >>.
constexpr int PDF_CLOSE_ARRAY = 93;
constexpr int PDF_CLOSE_DICTIONARY = 62;

// Operator codes of content streams (the index of the word in the
// operator table), the CMap keywords, and the code of a word in neither.
enum pdf_operator_code : uint8_t {
  PDF_OP_K, PDF_OP_k, PDF_OP_SC, PDF_OP_sc, PDF_OP_G, PDF_OP_g, PDF_OP_SCN, PDF_OP_scn, PDF_OP_RG, PDF_OP_rg,
  PDF_OP_CS, PDF_OP_cs, PDF_OP_BX, PDF_OP_EX, PDF_OP_cm, PDF_OP_gs, PDF_OP_q, PDF_OP_Q, PDF_OP_Do, PDF_OP_BI,
  PDF_OP_EI, PDF_OP_ID, PDF_OP_d, PDF_OP_J, PDF_OP_j, PDF_OP_w, PDF_OP_DP, PDF_OP_MP, PDF_OP_BMC, PDF_OP_EMC,
  PDF_OP_BDC, PDF_OP_T_star, PDF_OP_Td, PDF_OP_TD, PDF_OP_sh, PDF_OP_re, PDF_OP_W, PDF_OP_W_star, PDF_OP_h,
  PDF_OP_s, PDF_OP_b, PDF_OP_b_star, PDF_OP_c, PDF_OP_y, PDF_OP_v, PDF_OP_n, PDF_OP_f, PDF_OP_F, PDF_OP_f_star,
  PDF_OP_l, PDF_OP_m, PDF_OP_S, PDF_OP_B, PDF_OP_B_star, PDF_OP_Tj, PDF_OP_Tc, PDF_OP_BT, PDF_OP_ET, PDF_OP_TJ,
  PDF_OP_Tz, PDF_OP_TL, PDF_OP_Tm, PDF_OP_quote, PDF_OP_Tr, PDF_OP_Ts, PDF_OP_Tw, PDF_OP_double_quote, PDF_OP_d0,
  PDF_OP_d1, PDF_OP_i, PDF_OP_Tf, PDF_OP_M, PDF_OP_ri,
  PDF_OPERATOR_COUNT
};
enum pdf_cmap_code : uint8_t {
  PDF_CMAP_BEGIN_CODESPACE_RANGE, PDF_CMAP_END_CODESPACE_RANGE, PDF_CMAP_BEGIN_BF_RANGE, PDF_CMAP_END_BF_RANGE,
  PDF_CMAP_BEGIN_BF_CHAR, PDF_CMAP_END_BF_CHAR
};
constexpr uint8_t PDF_OP_UNKNOWN = 250;

// The word buffer: a word holds at most PDF_WORD_SIZE - 1 characters; the
// rest of a longer word is read and dropped.
constexpr int PDF_WORD_SIZE = 256;

// Limits that keep hostile files within bounded memory and time.
// Arrays and dictionaries nested deeper than this end the parse.
constexpr int PDF_MAX_NESTING = 256;
// The bytes one filter step may produce (Flate, LZW, run-length and fax
// output; predictor and crypt output never exceed their input).
constexpr int PDF_MAX_DECODED_BYTES = 256 * 1024 * 1024;
// The data heap and the object table may hold this much per byte of the
// file, beyond a fixed allowance, however often the file's offsets make the
// parser read the same bytes.
constexpr int64_t PDF_HEAP_BYTES_PER_FILE_BYTE = 8;
constexpr int64_t PDF_HEAP_ALLOWANCE = 64 * 1024 * 1024;
constexpr int64_t PDF_OBJECTS_PER_FILE_BYTE = 2;
constexpr int64_t PDF_OBJECT_ALLOWANCE = 4 * 1024 * 1024;
// Positions are 32-bit: larger files are refused.
constexpr int64_t PDF_MAX_FILE_SIZE = INT32_MAX;
// Object streams whose decoded bytes are kept while objects are parsed on
// request, and the bytes they may hold together.
constexpr int PDF_KEPT_STREAMS = 16;
constexpr int64_t PDF_KEPT_STREAM_BYTES = 16 * 1024 * 1024;
// A crypt filter table holds this many filters.
constexpr int PDF_MAX_CRYPT_FILTERS = 16;

// One entry of the object table. The layout is read by other libraries:
// the fields follow one another without padding.
#pragma pack(push, 1)
struct pdf_obj_data_s {
  int32_t data_offset;
  int32_t data_length;
};
union pdf_obj_value_u {
  int32_t integer;  // integers, booleans and the resolved target of a reference
  double real;
  pdf_obj_data_s data;  // strings, names, unknown operators and streams
};
struct pdf_obj_s {
  uint8_t kind;
  uint8_t flags;
  pdf_obj_value_u value;
  int32_t* children;  // arrays: element indexes; dictionaries and streams: key/value pairs
  int32_t child_count;
  int32_t number;
  int32_t generation;
  int32_t container;
  int32_t position;
};
#pragma pack(pop)
static_assert(sizeof(pdf_obj_s) == 38, "an object entry is 38 bytes");
static_assert(offsetof(pdf_obj_s, value) == 2, "the value follows the two one-byte fields");
static_assert(offsetof(pdf_obj_s, children) == 10, "the child list follows the value");
static_assert(offsetof(pdf_obj_s, position) == 34, "the position is the last field");

// One cross-reference entry.
struct pdf_iobj_s {
  int32_t section_position;
  int32_t offset;
  int32_t number;
  int32_t generation;
  uint8_t free;
  int32_t stream_number;
  int32_t stream_index;
  uint8_t superseded;
};

// One trailer (or the trailer values of a cross-reference stream).
struct pdf_trailer_s {
  int32_t size;
  int32_t prev;
  int32_t root_number, root_generation;
  int32_t encrypt;
  int32_t info_number, info_generation;
  int32_t id;
  int32_t xref_stm, xref_stm_present;
  int32_t startxref;
  int32_t section_position;
};

// A page-tree node.
struct pdf_ptree_s {
  int32_t type, parent, kids, count;
};

// A page: the value indexes of the page dictionary's keys, then the words
// the page interpreter fills.
struct pdf_page_s {
  int32_t type, parent, last_modified, resources, media_box, crop_box, bleed_box, trim_box, art_box,
      box_color_info, contents, rotate, group, thumb, beads, duration, transition, annots, additional_actions,
      metadata, piece_info, struct_parents, id, preferred_zoom, separation_info, tabs, template_instantiated,
      pres_steps, user_unit, viewports;
  int32_t page_data[14];
};
static_assert(sizeof(pdf_page_s) == 44 * 4, "a page record is 44 words");

struct pdf_resources_s {
  int32_t ext_g_state, color_space, pattern, shading, x_object, font, proc_set, properties;
};

struct pdf_rectf_s {
  double left, bottom, right, top;
};

struct pdf_matrix_s {
  double a, b, c, d, e, f;
};

// One crypt filter of the security handler.
struct pdf_crypt_filter_s {
  char name[128];
  uint8_t method;      // 0 None, 1 RC4, 2 AES, 254 the file key's RC4, 255 Identity
  uint8_t auth_event;  // 0 DocOpen, 1 EFOpen
  int32_t key_bits;
};
constexpr uint8_t PDF_CFM_NONE = 0;
constexpr uint8_t PDF_CFM_RC4 = 1;
constexpr uint8_t PDF_CFM_AES = 2;
constexpr uint8_t PDF_CFM_STANDARD = 254;
constexpr uint8_t PDF_CFM_IDENTITY = 255;

struct pdf_ccf_f_s;

class pdf_to_objects {
 public:
  pdf_to_objects();
  virtual ~pdf_to_objects();
  pdf_to_objects(const pdf_to_objects&) = delete;
  pdf_to_objects& operator=(const pdf_to_objects&) = delete;

  // The load sequence: 0, or an error code; the tables hold what was read.
  virtual int load();
  // Reads one word and parses what it begins: 0, PDF_CLOSE_ARRAY,
  // PDF_CLOSE_DICTIONARY or an error code.
  virtual int load_object();
  // The next word into a PDF_WORD_SIZE buffer: 0, or the input's error
  // (ERROR_EOD at the end).
  virtual int get_next_word(char* word);
  virtual int find_and_load_trailers();

  static int is_pdf_white_space(int c);
  static int is_pdf_delimiter(int c);
  static int is_pdf_eol(int c);
  // The word's index in the token table, or ERROR_EOD.
  static int word_to_pdf_token(const char* word);
  // Operator entries (kind PDF_OPERATOR, the code in flags; a word of
  // neither table keeps its text in the heap under PDF_OP_UNKNOWN).
  int process_operater_object(const char* word);
  int process_cmap_object(const char* word);
  // The word's code in the operator or CMap keyword table, or ERROR_EOD.
  static int word_to_pdf_operator(const char* word);
  static int word_to_cmap_operator(const char* word);
  // The operator's word into an 8-byte buffer and 0; "unknown" and
  // ERROR_EOD for a code outside the table.
  static int pdf_operator_to_word(int code, char* buffer);
  // Adds a message of the library's string table to message_log.
  int log_error(int id, ...);

  // Table growth.
  int test_realloc_obj(int count);
  int test_realloc_ind(int count);
  int test_realloc_dat(int count);
  int add_to_dat(const char* bytes, int count);
  int start_next_object();

  // The parsers of single objects.
  int process_comment();
  int process_null_object();
  int process_boolean_object(int value);
  int process_number_object(const char* word, int is_real);
  int process_possible_number(const char* word);
  int process_string_object(int hex);
  int process_name_object();
  int process_array_object();
  int process_dictionary_object();
  int process_stream_object();
  int process_indirect_object();
  int process_reference_object();

  // Cross-reference tables, trailers and revisions.
  int process_xref();
  int process_trailer();
  int process_xreftrailer();
  int process_file_edits();
  int find_reference(int number, int generation, int* index);
  int has_indirect(int number, int generation, int sorted_count);
  int was_encrypted() const { return (flags & PDF_ENCRYPTED) ? 1 : 0; }
  int is_decrypted() const { return !(flags & PDF_ENCRYPTED) || (flags & PDF_DECRYPTABLE) ? 1 : 0; }
  static int sort_objects(int first, int second, pdf_to_objects* store);
  static int sort_ind_objects(int first, int second, pdf_to_objects* store);
  static int sort_ind_obj_by_num(int first, int second, pdf_to_objects* store);

  // Cross-reference streams and object streams.
  int load_xref_from_offset();
  int process_object_xrefstream_object(int index);
  // Unpacks the objects of an object stream; with only_number, that
  // object's definition alone (the stream's decoded bytes kept for the next).
  int process_object_stream_object(int index, int only_number = -1);

  // Accessors by object index.
  int find_name_in_dictionary(int index, const char* key, int* out);
  int find_name_in_dictionary(int index, const char* key, int* out, int kind);
  int get_array_value(int index, int element, int* out);
  int get_array_value(int index, int element, int* out, int kind);
  int get_name_obj_name(int index, char* buffer, int size);
  int get_string_obj_value(int index, char* buffer, int size);
  int get_number_obj_value(int index, int* out);
  int get_number_obj_value(int index, double* out);
  int get_number_obj_value_auto(int index, double* out);
  int get_boolean_obj_value(int index, bool* out);
  int get_rect_obj(int index, win::RECT* out);
  int get_rect_obj(int index, pdf_rectf_s* out);
  int get_matrix_obj(int index, pdf_matrix_s* out);
  int get_stream_obj_data(int index, mem_object* out);
  int read_page_tree_obj(int index, pdf_ptree_s* out);
  int read_page_obj(int index, pdf_page_s* out);
  int read_resource_obj(int index, pdf_resources_s* out);

  // Stream filters.
  int process_filtered_data(const char* filter, int parameters, const char* data, int length, mem_object* out,
                            int stream);
  int process_filter_hex(const char* data, int length, mem_object* out);
  int process_filter_a85(const char* data, int length, mem_object* out);
  int process_filter_flate(const char* data, int length, mem_object* out);
  int process_filter_lzw(const char* data, int length, mem_object* out, int parameters);
  int process_filter_rle(const char* data, int length, mem_object* out);
  int process_filter_ccf(const char* data, int length, mem_object* out, int parameters);
  int process_filter_jbig2(const char* data, int length, mem_object* out, int parameters);
  int process_png_filter(mem_object* decoded, int parameters);
  static int process_png_filter_paeth(int left, int up, int upper_left);
  int process_crypt_filter_params(int parameters);

  // CCITT fax rows.
  int process_filter_ccf_1d_line(pdf_ccf_f_s* state);
  int process_filter_ccf_2d_line(pdf_ccf_f_s* state);
  int process_filter_ccf_mixed_line(pdf_ccf_f_s* state);
  int process_filter_ccf_get_word(pdf_ccf_f_s* state, int* run, int* terminating);
  int process_filter_ccf_get_word_2d(pdf_ccf_f_s* state);
  int process_filter_ccf_get_refs(pdf_ccf_f_s* state, int a0, int* b1, int* b2);

  // The Standard security handler.
  int process_file_encryption();
  int process_file_encryption_standard(int dictionary);
  int process_file_encryption_cf_dict(int dictionary);
  int process_file_encryption_cf_dict(const char* name, int dictionary);
  int process_file_encryption_cf_dict_find(const char* name);
  int decrpt_all_strings();
  int decrypt_data(int index, char* data, int length);
  int decrypt_data_using_cf(int filter, int index, char* data, int* length, char* output);
  static int calculate_encryption_key(const char* password, unsigned char* key, const unsigned char* o_value,
                                      const unsigned char* p_value, int encrypt_metadata, int revision,
                                      int key_bits, const unsigned char* id, int id_length);
  static int calculate_user_key(const unsigned char* key, int key_bits, int revision, unsigned char* out,
                                const unsigned char* id, int id_length);

  // The entry at an index of the object table (no range check).
  pdf_obj_s* obj(int index) { return static_cast<pdf_obj_s*>(object_table.acd.pointer) + index; }
  int object_count() const { return object_table.acd.used; }
  pdf_iobj_s* iobj(int index) { return static_cast<pdf_iobj_s*>(xref_table.acd.pointer) + index; }
  int xref_count() const { return xref_table.acd.used; }
  const char* heap() const { return static_cast<const char*>(data_heap.acd.pointer); }
  // The bytes of a string, name or stream entry.
  const char* data_of(int index) { return heap() + obj(index)->value.data.data_offset; }

  // Set by the user before load.
  iStream* input = nullptr;
  progress* progress_window = nullptr;
  // When set, load reads the header, the cross-reference data and the
  // trailers only; every other object is parsed the first time a reference
  // to it is resolved (find_reference). Encrypted files load whole. A parse
  // may move the object table and the data heap, so a reader that keeps
  // entry or byte pointers across lookups first calls load_reachable on
  // what it will read.
  bool load_on_demand = false;
  // Parses every object reachable from an entry through its children and
  // references, except through Parent keys (the page tree above a page),
  // so that reading them afterwards parses nothing and moves nothing.
  // Without load_on_demand everything is loaded already: 0 at once.
  int load_reachable(int index);
  // How many lookups have parsed objects (or read a stream's bytes) on
  // request so far.
  int parses_on_request() const { return requested_parse_count; }
  class log* message_log = nullptr;
  int32_t log_indent = 0;

  mem_object data_heap;
  mem_object object_table;
  mem_object xref_table;
  mem_object trailer_table;
  uint8_t version_major = 0, version_minor = 0;
  pdf_trailer_s trailer{};
  int32_t char_position = 0;
  int32_t pending_number = 0, pending_generation = 0;
  uint8_t pending_count = 0;
  uint32_t flags = 0;
  int32_t current_object = 0;
  int32_t container = 0;
  int32_t entry_position = 0;
  int32_t object_start = 0;
  int32_t xref_position = 0;
  int32_t progress_percent = 0, progress_reported = 0;
  int32_t file_size = 0;

  // Security handler state.
  unsigned char file_key[16] = {};
  int32_t file_key_bits = 0;
  int32_t key_ready = 0;
  int32_t stream_filter = 0, string_filter = 0, embedded_file_filter = 0;
  int32_t stream_filter_known = 1, string_filter_known = 1;
  pdf_crypt_filter_s crypt_filters[PDF_MAX_CRYPT_FILTERS] = {};
  int32_t crypt_filter_count = 0;
  // The strings the string pass leaves alone: the ID array's and the O
  // and U of the encryption dictionary.
  int32_t encrypt_dictionary = -1;
  // 0 when the metadata streams are left in clear.
  int32_t encrypt_metadata = 1;

  mutex lock;

 protected:
  // The dispatch every reader shares: comments, strings, names, arrays,
  // dictionaries, closing brackets and numbers. 1 when the word was one of
  // them, with what parsing it gave in *result; else 0.
  int load_value_word(const char* word, int* result);
  int add_operator_entry(const char* word, int code);

  // The nesting depth of arrays and dictionaries being read.
  int32_t nesting = 0;
  // Set by the readers of content streams and CMaps, which hold no object
  // definitions: two integers look ahead for R only.
  bool references_only = false;

 private:
  int place_value(uint8_t kind, int* index);
  int finish_entry(int index);
  int read_child_list(uint8_t kind, int closing);
  int look_ahead_fails(const char* word, int at);
  int read_stream_bytes(int* offset, int* length);
  int copy_stream_bytes(int start, int* offset, int* length);
  int stream_bytes_start();
  int read_hex_string(int start);
  int read_literal_string(int start);
  int read_trailer_value(const char* key);
  int read_eof_marker();
  int store_trailer();
  int resolved(int index);
  int discover_objects();
  int resolve_references(int base, int span);
  int rebuild_object_view();
  int rebuild_xref_view(int view);
  int update_progress(int percent);
  int search_xref_view(int number, int generation, int view_length);
  int read_xref_stream_entries(int stream, const char* data, int length, const int* widths, int index_array,
                               int size);
  int decode_stream_bytes(int stream, const char* data, int length, int filter, int parameters, mem_object* out);
  int predictor_after(int result, mem_object* out, int parameters);
  int lookup_value(int index, const char* key, int* out, bool follow);
  int follow(int* index);
  int copy_key_name(int index, char* buffer, int size);
  int decrypt_bytes_with(const pdf_crypt_filter_s& filter, int index, char* data, int* length, char* output);
  int heap_limit_reached(int64_t more) const;
  int object_limit_reached(int64_t more) const;
  void drop_child_lists();
  // Parsing on request: the object a cross-reference entry lists, parsed
  // at its offset or unpacked from its object stream, merged into the view.
  int parse_on_request(int xref_entry);
  int parse_definition_at(int offset);
  int index_requested_objects();
  int find_requested(int number, int generation, int wanted_container, int wanted_offset);
  bool parsing_on_request = false;
  int32_t requested_parse_count = 0;
  // Entries whose reachable objects load_reachable has loaded.
  std::vector<bool> reachable_loaded;
  // The entries parsed on request by number and generation, in table order
  // (the view sorted at load holds the rest).
  std::unordered_map<uint64_t, std::vector<int32_t>> requested_objects;
  int32_t requested_indexed = 0;
  // Object streams read for single objects: their decoded bytes and their
  // tables of numbers and offsets, kept for the next object asked for.
  struct unpacked_object_stream {
    int32_t stream = 0;
    uint32_t last_use = 0;
    std::vector<char> bytes;
    std::vector<std::pair<int32_t, int32_t>> members;
    bool members_read = false;
  };
  unpacked_object_stream* find_unpacked(int stream);
  unpacked_object_stream* keep_unpacked(int stream, const char* bytes, int length);
  std::vector<unpacked_object_stream> unpacked_streams;
  uint32_t unpacked_clock = 0;
  std::unordered_set<int32_t> requested_offsets;
  // A stream parsed on request keeps its bytes in the file until they are
  // read (a page count needs to know that Contents is a stream, not what
  // it says): the file offset of its first byte by entry, and the file.
  int load_stream_bytes(int index);
  std::unordered_map<int32_t, int32_t> stream_bytes_in_file;
  iStream* file_input = nullptr;
  std::vector<bool> requested_entries;  // cross-reference entries already read
  // A Prev chain of cross-reference streams is read in a loop: the next
  // older stream's offset.
  bool in_xref_chain = false;
  int32_t xref_chain_next = 0;
};

// The library's string table: the messages of the PDF reader by id.
namespace pdf_strings {
const char* text(int id);
// The message's text after its kind letter, formatted with the arguments
// behind `indent` spaces; its log entry type.
uint32_t format(int id, va_list args, char* buffer, int size, int indent);
// Adds the formatted message to a log (none: nothing): 0 or the log's
// negative result.
int add_to_log(class log* messages, int id, va_list args, int indent);
// The library's module handle, owner of the table.
HINSTANCE module();
// Registers the table under the module handle once.
void register_table();
}  // namespace pdf_strings
