// The element data record `sgml_data_s` that every document library passes,
// copies and walks: a 64-byte header, 22-byte parameter slots and a heap
// addressed by positions, with a packed form in one block; and the class
// `sgml_data` that owns one with its first buffers.
#pragma once
#include <cstddef>
#include <cstdint>

class dtd;
class mem_object;

#pragma pack(push, 1)
// One parameter slot, 22 bytes without padding.
struct sgml_parameter_s {
  // Packing puts the 32-bit flags at offset 18, so a pointer or reference to a member may be
  // unaligned; copy members by value.
  uint32_t token;
  // A tagged word, not a plain number: its top five bits select the form. For example, 0x380000F8
  // is a keyword whose low 16 bits give ordinal 248, auto.
  uint32_t value;
  uint32_t name_space;
  uint16_t name_offset;
  uint16_t column;
  int16_t line_offset;
  uint32_t flags;
};
#pragma pack(pop)
// Size sums and packed blocks count 22 bytes for each slot, so a new or widened member breaks the
// layout they share.
static_assert(sizeof(sgml_parameter_s) == 22);

struct sgml_data_s {
  // The top four bits give the kind. `is_close_tag` looks for 2, while `is_tag_element` accepts 1
  // or 2 and also wants bits 16 to 19 clear.
  uint32_t element;
  uint32_t name_space;
  sgml_parameter_s* parameters;
  mem_object* parameter_memory;
  uint16_t parameter_count;
  uint16_t parameter_slots;
  uint32_t reserved_1;
  // Heap words carry offsets from this base instead of addresses, so they keep their meaning when
  // the bytes are copied elsewhere.
  unsigned char* heap;
  mem_object* heap_memory;
  int32_t heap_last_position;
  int32_t heap_size;
  uint16_t flags;
  uint16_t reserved_2[3];
};
// The total relies on 8-byte pointers: four of them take 32 bytes and the other members the
// remaining 32. A build with 4-byte pointers stops here.
static_assert(sizeof(sgml_data_s) == 64);
static_assert(offsetof(sgml_data_s, parameter_count) == 24 && offsetof(sgml_data_s, heap) == 32 &&
              offsetof(sgml_data_s, heap_last_position) == 48 && offsetof(sgml_data_s, flags) == 56);

// Record flags.
constexpr uint16_t SGML_DATA_PACKED = 0x0001;
constexpr uint16_t SGML_DATA_FONT_SHORTHAND = 0x0008;
constexpr uint16_t SGML_DATA_NAMESPACE_FROM_DTD = 0x0010;
constexpr uint16_t SGML_DATA_VALUE_FAILED = 0x1000;
constexpr uint16_t SGML_DATA_HEAP_OVERFLOW = 0x2000;
constexpr uint16_t SGML_DATA_EMPTY_TAG = 0x4000;

// Slot flags.
constexpr uint32_t SGML_PARAM_VALUE_FAILED = 0x00000001;
constexpr uint32_t SGML_PARAM_NOT_ALLOWED = 0x00000002;
constexpr uint32_t SGML_PARAM_UNKNOWN_NAME = 0x00000004;
constexpr uint32_t SGML_PARAM_DELETED = 0x00000010;
constexpr uint32_t SGML_PARAM_STYLE_PLACE = 0x00000020;
constexpr uint32_t SGML_PARAM_NEW_LINE = 0x00100000;
constexpr uint32_t SGML_PARAM_QUOTED = 0x00200000;
constexpr uint32_t SGML_PARAM_NO_SPACE_BEFORE_SLASH = 0x00400000;
// The value failed a check that keeps it: its error word holds the text as
// read, and the tag writer writes that text again.
constexpr uint32_t SGML_PARAM_VALUE_KEPT = 0x00800000;
// The mask covers bits 0 to 9, so SGML_PARAM_DELETED (0x10) and SGML_PARAM_STYLE_PLACE (0x20) fall
// inside it too. The layout bits from 0x00100000 up and SGML_PARAM_VALUE_KEPT lie outside, so a
// kept value is not seen through this mask unless a low bit is set as well.
constexpr uint32_t SGML_PARAM_ERROR_BITS = 0x000003FF;

// Heap words the record makes.
constexpr uint32_t SGML_HEAP_POSITION_MASK = 0x003FFFFF;
// One below the all-ones position, which SGML_HEAP_OVERFLOW_MARK uses, so no valid position can be
// mistaken for that mark's.
constexpr int32_t SGML_HEAP_LAST_POSITION = 0x3FFFFE;
// Even with the highest position this gives 0xF83FFFFE, well below the special words such as
// PV_EMPTY and PV_DEFAULT that share the same top five bits.
constexpr uint32_t SGML_HEAP_STRING = 0xF8000000u;
constexpr uint32_t SGML_HEAP_COLOR_TEXT = 0x2A000000u;
constexpr uint32_t SGML_HEAP_ERROR = 0xD8000000u;
// An error word like any other: the top five bits are those of SGML_HEAP_ERROR, bits 22 to 26 hold
// 17 (PV_CODE_HEAP_OVERFLOW), and the position field is all ones.
constexpr uint32_t SGML_HEAP_OVERFLOW_MARK = 0xDC7FFFFFu;
constexpr uint32_t SGML_HEAP_ARRAY = 0xE8000000u;
// Bit 25, directly above the three count bits that `get_array_size` reads, so setting it leaves
// the count unchanged.
constexpr uint32_t SGML_ARRAY_COMMAS = 0x02000000u;
constexpr uint32_t SGML_EMPTY_TAG_MARKER = 0x30000002u;

// The heap string word test shared by the record's readers.
constexpr bool sgml_is_heap_string(uint32_t word) { return (word & 0xF8000000u) == SGML_HEAP_STRING && word < 0xFFFFFFF0u; }

// Message and detail buffers given to the value checks hold this much.
constexpr int SGML_MESSAGE_SIZE = 1024;

constexpr int SGML_DATA_FIRST_SLOTS = 48;
constexpr int SGML_DATA_FIRST_HEAP = 4096;

// The work is done by static methods on a bare record, so they also serve records that no object
// holds; the instance forms pass `data` on to them.
class sgml_data {
 public:
  sgml_data();
  // Virtual because `sgml_element` derives from this class and overrides it.
  virtual ~sgml_data();
  // A memberwise copy would duplicate the raw pointers in `data`, leaving two objects on the same
  // slots and heap. Contents are moved across with the copy methods below.
  sgml_data(const sgml_data&) = delete;
  sgml_data& operator=(const sgml_data&) = delete;

  sgml_data_s data{};
  // Used by the instance `find_parameter` that takes a name. It stays null until set, and it is a
  // separate member from the `sgml_dtd` of `sgml_element`.
  dtd* lookup_dtd = nullptr;

  // Construction and clearing.
  static int init_pointers(sgml_data_s* record);
  static int clear_data(sgml_data_s* record);
  static int data_release(sgml_data_s* record);
  int clear_data() { return clear_data(&data); }

  // Heap.
  static int get_next_heap_position(sgml_data_s* record, int bytes);
  static int put_string(sgml_data_s* record, const char* text, uint32_t* word, int length = -1);
  static int put_data(sgml_data_s* record, const unsigned char* bytes, int count, uint32_t* word);
  static int put_pvalue(sgml_data_s* record, uint32_t value, uint32_t* word);
  static int get_pvalue(sgml_data_s* record, uint32_t word, uint32_t* value);
  static int put_array(sgml_data_s* record, const uint32_t* values, uint32_t* word, int count = -1);
  // Three bits hold the count, so it ranges from 0 to 7. For 0xEAC00010, a comma array at position
  // 16, the shift gives 0x3AB and the mask leaves 3.
  static int get_array_size(uint32_t word) { return static_cast<int>((word >> 22) & 7); }
  static void* get_heap_pointer(sgml_data_s* record, uint32_t word);
  // Signedness alone picks the overload: an int is taken as a position, a uint32_t as a whole heap
  // word. Check the argument's type before changing it, since the compiler accepts either.
  static void* get_heap_pointer(sgml_data_s* record, int position);
  static int put_color(sgml_data_s* record, uint32_t rgb, const char* text, uint32_t* word);
  static int get_rgb_color(sgml_data_s* record, uint32_t word, uint32_t* rgb, char* text);
  static const char* get_string_pointer(sgml_data_s* record, uint32_t word);
  static int get_string(sgml_data_s* record, uint32_t word, char* buffer, int size);
  static int get_string_length(sgml_data_s* record, uint32_t word);
  static int get_heap_size(const sgml_data_s* record) { return record->heap_last_position; }
  // Measures the present buffer only; what `expand_heap_size` could add is not included.
  static int get_heap_free_size(const sgml_data_s* record) { return record->heap_size - record->heap_last_position; }
  static int has_heap_data(const sgml_data_s* record) { return record->heap_last_position > 0; }
  static int get_required_size(const sgml_data_s* record) {
    // With 3 parameters and 100 heap bytes this is 64 + 66 + 100 = 230. It counts used slots and
    // heap bytes, not the capacity of either, and does not look at slot flags.
    return 64 + 22 * record->parameter_count + record->heap_last_position;
  }
  static int set_heap_last_position(sgml_data_s* record, int position);
  static int expand_heap_size(sgml_data_s* record, int bytes);
  int can_expand_heap_size(int bytes);

  int put_string(const char* text, uint32_t* word, int length = -1) { return put_string(&data, text, word, length); }
  int put_pvalue(uint32_t value, uint32_t* word) { return put_pvalue(&data, value, word); }
  int get_pvalue(uint32_t word, uint32_t* value) { return get_pvalue(&data, word, value); }
  int put_array(const uint32_t* values, uint32_t* word, int count = -1) { return put_array(&data, values, word, count); }
  int put_color(uint32_t rgb, const char* text, uint32_t* word) { return put_color(&data, rgb, text, word); }
  int get_rgb_color(uint32_t word, uint32_t* rgb, char* text) { return get_rgb_color(&data, word, rgb, text); }
  const char* get_string_pointer(uint32_t word) { return get_string_pointer(&data, word); }
  int get_string(uint32_t word, char* buffer, int size) { return get_string(&data, word, buffer, size); }

  // Parameters.
  static int get_parameter_slot(sgml_data_s* record);
  static int get_parameter_last_slot(sgml_data_s* record);
  static int add_parameter(sgml_data_s* record, uint32_t token);
  static int add_parameter(sgml_data_s* record, uint32_t token, uint32_t value);
  static int add_parameter(sgml_data_s* record, uint32_t token, uint32_t name_space, uint32_t value);
  static int add_parameter(sgml_data_s* record, const char* name, const char* value);
  static int find_parameter(sgml_data_s* record, uint32_t token, uint32_t name_space);
  static int find_parameter(sgml_data_s* record, const char* name, dtd* lookup);
  static int delete_parameter(sgml_data_s* record, uint32_t token, uint32_t name_space);
  static int delete_parameters(sgml_data_s* record, uint32_t kind);
  static int is_parameter_deleted(sgml_data_s* record, int index);
  static int get_parameter_count(sgml_data_s* record, int flag);
  static int has_parameters(sgml_data_s* record);
  static int normalize_duplicates(sgml_data_s* record);
  static int expand_parameter_list(sgml_data_s* record, int slots);

  int add_parameter(uint32_t token) { return add_parameter(&data, token); }
  int add_parameter(uint32_t token, uint32_t value) { return add_parameter(&data, token, value); }
  // The namespace comes before the value here. With two arguments the second is the value, whereas
  // in `find_parameter` the second is the namespace.
  int add_parameter(uint32_t token, uint32_t name_space, uint32_t value) {
    return add_parameter(&data, token, name_space, value);
  }
  int add_parameter(const char* name, const char* value) { return add_parameter(&data, name, value); }
  int find_parameter(uint32_t token, uint32_t name_space = 0) { return find_parameter(&data, token, name_space); }
  int find_parameter(const char* name) { return find_parameter(&data, name, lookup_dtd); }
  int is_parameter_present(uint32_t token);
  int get_parameter_count(int flag = 0) { return get_parameter_count(&data, flag); }
  int normalize_duplicates() { return normalize_duplicates(&data); }

  // Copying: mode 0 packs into `target`, modes 1 and 2 copy into an unpacked target.
  int sgml_data_copy(sgml_data_s* source, sgml_data_s* target, int mode);
  int copy_in_element_data(sgml_data* source);

 private:
  // Both buffers lie inside the object, 1,056 bytes of slots and 4,096 of heap, so each instance
  // takes over 5 KB wherever it is placed, the stack included. Pointers into them last no longer
  // than the object.
  sgml_parameter_s own_slots[SGML_DATA_FIRST_SLOTS] = {};
  unsigned char own_heap[SGML_DATA_FIRST_HEAP] = {};
};
