// The script engine's typed variable store: one flat table of entries per
// pool, string values in the pool's own string pool, arrays with fixed and
// growing axes and keyed positions. A pool takes no lock of its own.
#pragma once
#include <array>
#include <bit>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"

class script;
class mem_object;
struct vp_cluster_s;
struct vp_group_s;

// Native type codes: the low byte of the type keyword's code.
constexpr int VP_TYPE_ERROR = 0;
constexpr int VP_TYPE_PROTOTYPE = 1;
constexpr int VP_TYPE_STRUCT = 2;
constexpr int VP_TYPE_CLASS = 3;
constexpr int VP_TYPE_BOOL = 4;
constexpr int VP_TYPE_CHAR = 5;
constexpr int VP_TYPE_STRING = 6;
constexpr int VP_TYPE_WCHAR = 7;
constexpr int VP_TYPE_WSTRING = 8;
constexpr int VP_TYPE_BYTE = 9;
constexpr int VP_TYPE_SHORT = 10;
constexpr int VP_TYPE_WORD = 11;
constexpr int VP_TYPE_INT = 12;
constexpr int VP_TYPE_DWORD = 13;
constexpr int VP_TYPE_LONG = 14;
constexpr int VP_TYPE_QWORD = 15;
constexpr int VP_TYPE_FLOAT = 16;
constexpr int VP_TYPE_DECIMAL = 17;
constexpr int VP_TYPE_DATE = 18;
constexpr int VP_TYPE_HANDLE = 19;
constexpr int VP_TYPE_VOID = 20;
constexpr int VP_TYPE_LAST = 20;

// Base types: the value kinds shared with the call interface.
constexpr int VP_BASE_INTEGER = 0x10000;
constexpr int VP_BASE_DATE = 0x20000;
constexpr int VP_BASE_FLOAT = 0x30000;
constexpr int VP_BASE_DECIMAL = 0x40000;
constexpr int VP_BASE_ASTRING = 0x50000;
constexpr int VP_BASE_WSTRING = 0x60000;
constexpr int VP_BASE_HANDLE = 0x70000;
constexpr int VP_BASE_CLUSTER = 0x80000;
constexpr int VP_BASE_VOID = 0x90000;

// Storage class: the top four bits of an entry's class word.
constexpr uint32_t VP_CLASS_MASK = 0xF0000000u;
constexpr uint32_t VP_CLASS_SYMBOL = 0x00000000u;
constexpr uint32_t VP_CLASS_INTEGER = 0x10000000u;
constexpr uint32_t VP_CLASS_FLOAT = 0x20000000u;
constexpr uint32_t VP_CLASS_STRING = 0x30000000u;
constexpr uint32_t VP_CLASS_HANDLE = 0x40000000u;
constexpr uint32_t VP_CLASS_ARRAY = 0x50000000u;
constexpr uint32_t VP_CLASS_OBJECT = 0x60000000u;
constexpr uint32_t VP_CLASS_FUNCTION = 0x70000000u;  // and every class above
// Low bits, set while loading.
constexpr uint32_t VP_DEFINITION_MASK = 0x7;
constexpr uint32_t VP_DEFINED_BY_DECLARATION = 2;
constexpr uint32_t VP_REFERENCED = 0x100;
constexpr uint32_t VP_REPORTED_UNDEFINED = 0x200;
// On a handle entry: the pool does not release the object.
constexpr uint32_t VP_HANDLE_NOT_OWNED = 0x8000000u;

constexpr int VP_NAME_SIZE = 64;  // 63 characters and the NUL
constexpr int VP_KEY_SIZE = 80;   // 79 characters and the NUL
constexpr int VP_MAX_AXES = 3;

// Script errors of the pool (message id + 3000 in the low bits).
constexpr int VP_ERROR_NAME_CHARACTER = result_code(0x80001019u);     // 4121
constexpr int VP_ERROR_NAME_TOO_LONG = result_code(0x8000101Au);      // 4122
constexpr int VP_ERROR_MUST_BE_INTEGER = result_code(0x8000104Bu);    // 4171
constexpr int VP_ERROR_MUST_BE_UNSIGNED = result_code(0x8000104Cu);   // 4172
constexpr int VP_ERROR_MUST_BE_FLOAT = result_code(0x8000104Du);      // 4173
constexpr int VP_ERROR_MUST_BE_STRING = result_code(0x8000104Eu);     // 4174
constexpr int VP_ERROR_MUST_BE_HANDLE = result_code(0x8000104Fu);     // 4175
constexpr int VP_ERROR_MUST_BE_CLUSTER = result_code(0x80001050u);    // 4176
constexpr int VP_ERROR_NEEDS_SUBSCRIPT = result_code(0x80001052u);    // 4178
constexpr int VP_ERROR_NOT_DIMENSIONAL = result_code(0x80001053u);    // 4179
constexpr int VP_ERROR_OUTSIDE_SPACE = result_code(0x80001054u);      // 4180
constexpr int VP_ERROR_UNDEFINED_AXIS = result_code(0x8000106Eu);     // 4206
constexpr int VP_ERROR_FIXED_ARRAY = result_code(0x8000106Fu);        // 4207
constexpr int VP_ERROR_SUBSCRIPT_RANGE = result_code(0x80001071u);    // 4209
constexpr int VP_ERROR_STRING_MEMORY = result_code(0x800016ABu);      // 5803
// The longest text a variable's storage holds (its 32-bit sizes with room
// for the terminator and the growth reserve's smallest step).
constexpr int VP_TEXT_MAX_LENGTH = INT32_MAX / 4 - 6;
constexpr int VP_ERROR_ARRAY_MEMORY = result_code(0x800016ACu);       // 5804
// Syntax-class forms raised while typing and declaring.
constexpr int VP_SYNTAX_NOT_DIMENSIONAL = result_code(0x84001053u);   // 4179
constexpr int VP_SYNTAX_OUTSIDE_SPACE = result_code(0x84001054u);     // 4180
constexpr int VP_SYNTAX_NOT_ARRAY_TYPE = result_code(0x84001078u);    // 4216
constexpr int VP_SYNTAX_ARRAY_MEMORY = result_code(0x84001079u);      // 4217
constexpr int VP_ARRAY_MEMORY = result_code(0x80001079u);             // 4217, re-layout
constexpr int VP_MESSAGE_UNREFERENCED = 4220;
// Value reads and writes.
constexpr int VP_ERROR_FUNCTION_AS_VARIABLE = result_code(0x8000105Au);  // 4186
constexpr int VP_SYNTAX_NO_ACCESS = result_code(0x84001087u);            // 4231
constexpr int VP_ERROR_NOT_SUPPORTED = result_code(0x8000170Eu);         // 5902
constexpr int VP_STORE_FITTED = 16;    // an integer store fitted the value to its type
constexpr int VP_STORE_CUT = 1;        // a character-array store cut the text
constexpr uint8_t VP_AXIS_NO_STORAGE = 0x30;  // axis-byte bits 4 and 5

// The descriptor of one string value; offset 0 means no storage.
// nul_free says that no NUL lies within the length's characters of an ANSI
// text, so that its readers, who read a text up to its first NUL, take the
// length as it is. 0 is "not known" (the text is measured): a descriptor
// made or zeroed without it is right, and every write of a text's bytes or
// length leaves it 0 unless the writer knows the text it wrote (see
// vp_nul_free). Wide texts keep it 0.
struct vp_string_s {
  int32_t offset;
  int32_t length;            // characters
  int32_t allocated;         // bytes (ANSI) or characters (wide)
  int32_t growth_count : 29; // stores that made it longer in place
  // With nul_free: what the text's number reading (the value a store of it
  // leaves) is known to be whatever is appended to it, one of the
  // VP_NUMBER_ marks; 0 "not known". Set by the appends that read it, left 0
  // by every other write (each that sets nul_free clears it).
  uint32_t number_read : 2;
  uint32_t nul_free : 1;
};
static_assert(sizeof(vp_string_s) == 16, "a string descriptor is 16 bytes");
// Counts a store that made the text longer in place (grew 1, else 0, so
// that a writer that tests no lengths counts without a branch). The count
// stops at 2^28 - 1, below its sign bit: a count that turned negative
// would give the text the small reserve of one that seldom grew.
// (Worked on the descriptor's last word, whose low 29 bits are the count:
// a count at the stop carries into bit 28 alone, which the subtraction
// takes back; every writer counts here, so no count is ever past it.)
[[gnu::always_inline]] inline void vp_count_growth(vp_string_s* string, uint32_t grew) {
  char* const last = reinterpret_cast<char*>(string) + 3 * sizeof(int32_t);
  uint32_t word;
  std::memcpy(&word, last, sizeof word);
  word += grew;
  word -= (word >> 28) & 1;
  std::memcpy(last, &word, sizeof word);
}
static_assert(std::bit_cast<std::array<uint32_t, 4>>(vp_string_s{0, 0, 0, 5, 0, 0})[3] == 5 &&
                  std::bit_cast<std::array<uint32_t, 4>>(vp_string_s{0, 0, 0, 0, 3, 1})[3] == 0xE0000000u,
              "the count is the low 29 bits of the descriptor's last word");
// Only white space: the number a text appended to it reads is the whole's.
constexpr uint32_t VP_NUMBER_BLANK = 1;
// No number, whatever follows: past its white space a character that starts
// none (or a sign and such a character), so that it reads as 0.
constexpr uint32_t VP_NUMBER_NONE = 2;

// Whether length bytes of a text hold no NUL: two word reads for up to 16
// bytes, memchr past that.
[[gnu::always_inline]] inline bool vp_nul_free(const char* text, size_t length) {
  auto zeros = [](uint64_t word) { return ((word - 0x0101010101010101ULL) & ~word & 0x8080808080808080ULL) != 0; };
  auto word_at = [](const char* at) {
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
  };
  auto half_at = [](const char* at) {
    uint32_t half;
    std::memcpy(&half, at, sizeof half);
    return uint64_t(half);
  };
  if (length >= 8 && length <= 16) return !zeros(word_at(text)) && !zeros(word_at(text + length - 8));
  if (length >= 4 && length < 8) return !zeros(half_at(text) << 32 | half_at(text + length - 4));
  if (length < 4) {
    for (size_t n = 0; n < length; ++n)
      if (text[n] == 0) return false;
    return true;
  }
  return std::memchr(text, 0, length) == nullptr;
}

// One free-slot record of the string storage (the string pool's index array).
struct vp_slot_s {
  int32_t offset;
  int32_t size;  // bytes
  uint32_t flags;
};
constexpr uint32_t VP_SLOT_TAKEN = 0x1;
static_assert(sizeof(vp_slot_s) == 12, "a free-slot record is 12 bytes");

// The subscript of one reference, also the shape of a declaration.
struct vp_subscript_s {
  int32_t count;
  uint8_t axis_flags[VP_MAX_AXES];  // declaration: 1 numeric size, 2 empty brackets
  uint8_t reserved;
  int32_t index[VP_MAX_AXES];
};
constexpr uint8_t VP_AXIS_SIZED = 1;
constexpr uint8_t VP_AXIS_GROWING = 2;

// How a caller walks one axis of a parameter array: the walked axis is 2
// when outer is set, 1 when only inner is set, else 0.
struct vp_axes_s {
  int32_t position;
  int32_t inner;
  int32_t outer;
};

// One axis of an array: allocated positions and the highest one used.
struct vp_axis_s {
  int32_t size;
  int32_t depth;  // -1 when none
};

// The array descriptor in an entry's value area.
struct vp_array_s {
  uint8_t axis_byte;  // bits 0-1 the axis count; bits 4, 5, 7 flags
  uint8_t reserved[3];
  int32_t storage_offset;
  int32_t storage_bytes;
  vp_axis_s axis[VP_MAX_AXES];
  mem_object* block;  // private storage, or null for the shared block
};
constexpr uint8_t VP_AXIS_COUNT_MASK = 0x03;
constexpr uint8_t VP_AXIS_NO_POINTER = 0x80;

struct vp_handle_value_s {
  void* object;
  int32_t not_owned;
};

struct vp_function_value_s {
  int32_t first_statement;  // -1 while the function has no body
  int32_t term_offset;
  int32_t term_count;
};

struct vp_entry_s {
  char name[VP_NAME_SIZE];
  uint32_t native_type;
  int32_t definition;  // statement index, -1 when unknown
  uint32_t class_word;
  uint32_t reserved;
  union {
    int64_t integer;
    double real;
    vp_handle_value_s handle;
    vp_string_s string;
    vp_function_value_s function;
    vp_array_s array;
    uint8_t bytes[48];
  } value;
};
static_assert(sizeof(vp_entry_s) == 128, "an entry is 128 bytes");

// A parameter prototype entry; a list ends with an all-zero entry.
struct vp_term_s {
  uint32_t type;
  uint32_t dimensions;
};
static_assert(sizeof(vp_term_s) == 8, "a prototype term is 8 bytes");

// One record of the key table; an empty name marks a free record.
struct vp_key_s {
  char name[VP_KEY_SIZE];
  int32_t entry;
  int32_t axis;
  int32_t element;
};

// One record of array_get_key_list.
struct vp_key_list_s {
  int32_t element;
  int32_t reserved;
  const char* name;
};
static_assert(sizeof(vp_key_list_s) == 16, "a key list record is 16 bytes");

// A table of 8-bit texts on its way into a string array: the values end to
// end, row by row, each followed by a NUL, and where each begins.
struct vp_text_table_s {
  int rows = 0;
  int columns = 0;
  std::vector<std::string> keys;  // the column keys; empty: numbered columns
  std::string values;
  std::vector<size_t> starts;  // rows * columns of them
};

// A key's bytes hashed and compared a word at a time (keys are short): the
// words of a key past 8 bytes ending at its last byte, one of 4 to 7 as two
// halves that meet or overlap, one of 1 to 3 by its first, middle and last
// byte. Nothing past the key's bytes is read.
namespace vp_keys {
inline uint64_t load_word(const char* at) {
  uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}
inline uint64_t load_half(const char* at) {
  uint32_t half;
  std::memcpy(&half, at, sizeof half);
  return half;
}
constexpr uint64_t MIX = 0xFF51AFD7ED558CCDULL;
constexpr uint64_t MIX_AGAIN = 0xC4CEB9FE1A85EC53ULL;
// A key's hash with its array and axis, the key given by its bytes, none of
// them a NUL, fewer than the table's name size. (The length is mixed in
// before the bytes: laid on a short key's last byte, as it was, "r1" and
// "r10", "r2" and "r23" had one hash; kept to the top bits it reached no
// slot of a table under 2^25 slots, and "a", "aa", "aaa" shared one.)
// (The array's and axis's part alone, which a caller looking keys up on one
// axis again and again makes once: hash_seeded.)
constexpr uint64_t seed(int entry, int axis) {
  return (uint64_t(uint32_t(entry)) << 32 | uint32_t(axis)) * 0x9E3779B97F4A7C15ULL;
}
[[gnu::always_inline]] inline size_t hash_seeded(uint64_t seed, const char* key, size_t length) {
  uint64_t made = (seed ^ uint64_t(length)) * MIX;
  if (length >= 8) {
    for (size_t n = 0; n + 8 < length; n += 8) made = (made ^ load_word(key + n)) * MIX;
    made ^= load_word(key + length - 8);
  } else if (length >= 4) {
    made ^= load_half(key) << 32 | load_half(key + length - 4);
  } else if (length > 0) {
    made ^= uint64_t(static_cast<unsigned char>(key[0])) << 16 |
            uint64_t(static_cast<unsigned char>(key[length >> 1])) << 8 | static_cast<unsigned char>(key[length - 1]);
  }
  // (Two rounds: one multiply carries a byte's change only to the bits above
  // it, so that keys differing in their last bytes, the high ones of a word,
  // met in the low bits that pick the slot: "word7", "word14" and the like
  // probed 20 slots on average, "customer-000123" and its like 150.)
  made *= MIX;
  made ^= made >> 32;
  made *= MIX_AGAIN;
  return static_cast<size_t>(made ^ (made >> 32));
}
[[gnu::always_inline]] inline size_t hash(int entry, int axis, const char* key, size_t length) {
  return hash_seeded(seed(entry, axis), key, length);
}
// A slot of the key hash: the record's number in its low half and the high
// half of its key's hash in its high half, a tag that a probe compares
// before it reads the record, whose text it compares only on a match.
constexpr uint64_t NO_SLOT = ~uint64_t(0);
inline uint64_t slot_of(size_t hash, int32_t record) {
  return (uint64_t(hash) & 0xFFFFFFFF00000000ULL) | uint32_t(record);
}
inline bool tag_matches(uint64_t slot, size_t hash) { return ((slot ^ uint64_t(hash)) >> 32) == 0; }
inline int32_t record_of(uint64_t slot) { return static_cast<int32_t>(uint32_t(slot)); }
// Whether a name begins with a key's length bytes (1 or more).
[[gnu::always_inline]] inline bool same_bytes(const char* name, const char* key, size_t length) {
  if (length >= 8) {
    for (size_t n = 0; n + 8 < length; n += 8)
      if (load_word(name + n) != load_word(key + n)) return false;
    return load_word(name + length - 8) == load_word(key + length - 8);
  }
  if (length >= 4) return load_half(name) == load_half(key) && load_half(name + length - 4) == load_half(key + length - 4);
  return name[0] == key[0] && name[length >> 1] == key[length >> 1] && name[length - 1] == key[length - 1];
}
// Whether a record holds the key of 1 to 79 bytes, none a NUL, on that
// array's axis: its name is those bytes and its NUL (and so it is live).
[[gnu::always_inline]] inline bool holds(const vp_key_s& record, int entry, int axis, const char* key,
                                         size_t length) {
  return record.entry == entry && record.axis == axis && record.name[length] == 0 &&
         same_bytes(record.name, key, length);
}
}  // namespace vp_keys

class variable_pool {
 public:
  static constexpr uint32_t OBJECT_SIZE = 2424;  // the class stamp
  static constexpr int STRING_POOL_SIZE = 32768;
  static constexpr int TEXT_TAIL = 16;  // covers the terminators written past the used text
  // Bytes the shared block keeps past the arrays carved in it: a making that
  // would leave fewer grows the block first.
  static constexpr int ARRAY_SLACK = 2;
  static constexpr int SLOT_REUSE_START = 1000;  // slot records before reuse starts
  static constexpr int ARRAY_SPARE_BYTES = 32768;
  static constexpr int SMALL_IMAGE = 4;  // entries restart_with_small_image copies in place

  variable_pool();
  ~variable_pool();
  variable_pool(const variable_pool&) = delete;
  variable_pool& operator=(const variable_pool&) = delete;

  static int is_valid_class(const variable_pool* pool);
  int reinitialize_pool();
  // reinitialize_pool followed by import_entries(image, count), as one step:
  // a pool that holds entries alone (no string, fixed array or key was
  // stored since its last reset) only has its entries overwritten.
  int reinitialize_with_entries(const vp_entry_s* image, int count);
  int destroy_objects(int wipe);
  // Whether a reset would change nothing but the entry table.
  bool holds_entries_alone() { return holds_entries_beside_shared() && block_as_reset(&shared); }
  // A local frame learns on its release that its pool holds entries alone
  // and starts the next call with one of these short forms of
  // reinitialize_with_entries (false: nothing was done). The first, inline,
  // takes a small image over a table no longer than it; the second any.
  bool restart_with_small_image(const vp_entry_s* image, int count) {
    if (static_cast<unsigned>(count) > unsigned(SMALL_IMAGE) || count + 2 >= entries.allocated || entries.used > count ||
        (count > 0 && image == nullptr))
      return false;
    forget_names();
    auto* table = static_cast<vp_entry_s*>(entries.pointer);
    for (int n = 0; n < count; ++n) copy_entry(table + n, image + n);
    entries.used = count;
    return true;
  }
  // One entry as eight 16-byte moves: a copy of the whole record may be
  // compiled as a string move where the caller's code counts as cold.
  static void copy_entry(vp_entry_s* to, const vp_entry_s* from) {
    typedef long long block __attribute__((vector_size(16), aligned(8), may_alias));
    static_assert(sizeof(vp_entry_s) == 8 * sizeof(block), "an entry is eight blocks");
    const block* source = reinterpret_cast<const block*>(from);
    block* target = reinterpret_cast<block*>(to);
    const block b0 = source[0], b1 = source[1], b2 = source[2], b3 = source[3];
    const block b4 = source[4], b5 = source[5], b6 = source[6], b7 = source[7];
    target[0] = b0, target[1] = b1, target[2] = b2, target[3] = b3;
    target[4] = b4, target[5] = b5, target[6] = b6, target[7] = b7;
  }
  bool restart_with_entries(const vp_entry_s* image, int count);
  // Either of the two: a small image in place, else the general copy.
  bool restart_entries(const vp_entry_s* image, int count) {
    return restart_with_small_image(image, count) || restart_with_entries(image, count);
  }
  // What a pool that held entries alone when its call started holds as
  // the call ends, each field read once: its entries alone still; the
  // texts the call stored besides (the next call starting with
  // restart_after_texts); the fixed arrays it made
  // (holds_fixed_arrays_alone, restart_after_fixed_arrays); both
  // (holds_texts_and_fixed_arrays); or more. Only a pool restarted plain
  // reaches here (VPR_PLAIN: its entries were the image and nothing else
  // was held), and a call on it changes only the text block unless it used
  // the shared block: so what holds_texts_alone asks of the entry table and
  // of an unused shared block is not asked again.
  enum class kept_shape { more, entries, texts, fixed_arrays, texts_and_fixed_arrays };
  kept_shape kept_since_entries_alone() {
    if ((first_key | static_cast<int32_t>(reserved_flags) | sorted_slots | taken_slots | free_string_bytes) != 0 ||
        mem::is_allocated(&keys))
      return kept_shape::more;
    const int size = strings.get_pool_size();
    if (size < 3) return kept_shape::more;
    if (shared.used != 0) {
      if (!shared_used()) return kept_shape::more;
      if (size == 3) return holds_fixed_arrays_alone() ? kept_shape::fixed_arrays : kept_shape::more;
      return holds_texts_and_fixed_arrays() ? kept_shape::texts_and_fixed_arrays : kept_shape::more;
    }
    if (size == 3) return kept_shape::entries;
    if (strings.pool_flags & xStringPool::POOL_FIXED_TEXT) return kept_shape::more;
    return text_block_from_reserved() ? kept_shape::texts : kept_shape::more;
  }
  // Whether the text block starts with the reserved first string a reset
  // writes and has room past it for the tail, so that wipe_texts may zero
  // what was stored after it.
  bool text_block_from_reserved() const {
    if (strings.memory == nullptr) return false;
    const char* text = static_cast<const char*>(strings.memory->pointer);
    return text != nullptr && text[0] == 0 && text[1] == 0 && text[2] == '-' &&
           strings.memory->allocated > 3 + TEXT_TAIL;
  }
  // Whether a reset would change nothing but the entry table and the text
  // stored after the reserved first string: texts were appended, and no slot
  // record, free text, key or fixed array was made. A frame's next call
  // then starts with restart_after_texts.
  bool holds_texts_alone();
  // restart_with_entries for a pool that holds texts alone: the image over
  // the entries, then the text past the reserved first string wiped and cut
  // off, what reinitialize_with_entries leaves (false: nothing was done).
  bool restart_after_texts(const vp_entry_s* image, int count);
  // Whether a reset would change nothing but the entry table and the shared
  // block's used part: the call made fixed numeric arrays and stored nothing
  // else. The next call then starts with restart_after_fixed_arrays, which
  // zeroes that part instead of the whole reset (false: nothing was done).
  bool holds_fixed_arrays_alone();
  // Whether fixed arrays were made in the shared block since its reset.
  bool shared_used() const { return mem::is_allocated(&shared) && shared.used != 0; }
  bool restart_after_fixed_arrays(const vp_entry_s* image, int count);
  // Both at once: a call that made fixed arrays and stored texts (a text
  // parameter beside an int v[26], say) leaves nothing else. The next call
  // starts with restart_after_texts_and_arrays, which wipes the one and
  // zeroes the other (false: nothing was done).
  bool holds_texts_and_fixed_arrays();
  bool restart_after_texts_and_arrays(const vp_entry_s* image, int count);
  // Whether an entry holds a handle or an array, which destroy_objects
  // may have to release.
  // An array in the shared block holds nothing of its own: only a private
  // block (a growing array's) has to go back.
  bool holds_objects() const {
    const auto* entry = static_cast<const vp_entry_s*>(entries.pointer);
    for (int n = 0; n < entries.used; ++n) {
      if ((entry[n].class_word & VP_CLASS_MASK) == VP_CLASS_HANDLE) return true;
      if (entry[n].class_word == VP_CLASS_ARRAY && entry[n].value.array.block != nullptr) return true;
    }
    return false;
  }

  // ---- Entries ----
  int add(const char* name, uint32_t type);
  int add_variable(const char* name, char value);
  int add_variable(const char* name, int value);
  int add_variable(const char* name, void* object);
  int add_variable(const char* name, const char* text, int reserve);
  int find(const char* name);
  int get_entry_count() const { return entries.pointer ? entries.used : 0; }
  int get_record(int entry, vp_entry_s* copy);
  vp_entry_s* get_record(int entry) { return entry_at(entry); }
  vp_entry_s* get_record(const char* name);
  int get_variable_name(int entry, char* out);  // out: VP_NAME_SIZE bytes
  int get_type(int entry);
  int get_type(const char* name);
  int get_variable_native_type(int entry);
  int set_type(int entry, int type, vp_subscript_s* shape);
  int set_line_defined(int entry, int statement, int state);
  int mark_as_referenced(int entry);

  // ---- Types ----
  static int get_base_type(int type);
  int get_variable_base_type(int entry, int subscripts);
  static int get_type_size(int type);
  static int is_complex_type(int type);
  static int is_signed_type(int type);
  static int is_unsigned_type(int type);
  static int type_to_string(int type, char* out);  // out: 16 bytes
  int is_reference_signed(int entry);
  int is_reference_integer(int entry);
  int is_reference_float(int entry);
  int is_reference_astring(int entry);
  static int is_base_int_overflow(int type, int64_t value);
  static int64_t truncate_value(int type, int64_t value);
  // A value as a store fits it into a variable of the type.
  static int64_t fit_to_type(int type, int64_t value);

  // ---- Names ----
  static int is_valid_name_segment(const char* name);
  static int is_valid_key_name(const char* key);
  static int is_key_name_alpha(const char* key);
  int export_names(char* out, int size);
  int import_names(const char* text);
  // Appends entries copied from an image of entries that import_names made
  // (a function's local names, taken once): the same entries, not parsed.
  int import_entries(const vp_entry_s* image, int count);
  int report_unreferenced_variables();

  // ---- Prototype term lists (n + 1 records, the last all zero) ----
  int add_term_list(const vp_term_s* terms, int count);
  vp_term_s* get_term_list(int offset);

  // ---- Extended error texts through the owner ----
  int log_add_type_mismatch(int entry);
  int log_add_variable_name(int entry);
  int log_add_variable_name(const char* name);
  int log_add_extended_data(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // ---- String storage ----
  static int get_string_slot_granulated_size(int* size);
  int add_string_slot(int offset, int bytes);
  int add_get_slot(int* size, int* offset);
  static int string_slot_sort(const void* first, const void* second);
  static int string_slot_search(const void* key, const void* slot);
  int string_slot_dump();
  int expand_string_slot(int entry, int length, vp_string_s* string, int extra);
  int add_string(vp_string_s* string, const char* text, int length, int minimal);
  int add_string(vp_string_s* string, const char16_t* text, int length, int minimal);
  int add_string(const char* text, int bytes, int* offset);
  int add_string(const char16_t* text, int length, int* offset);
  int add_empty_string(int bytes, int* offset, int type);
  // The text at an offset of the string storage (valid until it grows).
  char* get_string_pointer(int offset) {  // hot: inline
    return strings.is_pool_allocated() ? strings.get_string_pointer(offset) : nullptr;
  }
  // The same, inline at every caller: the register code's reads of a text
  // operand in place (an element given to a call, a variable compared).
  [[gnu::always_inline]] char* text_in_place(int offset) {
    return strings.is_pool_allocated() ? strings.text_in_place(offset) : nullptr;
  }
  // The same, null where it would report a fault (xStringPool's
  // text_in_place_unreported).
  [[gnu::always_inline]] char* text_in_place_unreported(int offset) {
    return strings.is_pool_allocated() ? strings.text_in_place_unreported(offset) : nullptr;
  }
  char16_t* get_w_string_pointer(int offset);
  int get_string_slot_count() {  // hot: inline
    return strings.index_is_initialized() ? strings.index_get_last_position() : 0;
  }
  int get_string_free_bytes() const { return free_string_bytes; }

  // ---- Arrays ----
  int create_array(vp_entry_s* entry, vp_subscript_s* shape);
  int get_array_offset(int entry, vp_subscript_s* subscript, uint32_t* item, int read);
  int get_array_offset(vp_entry_s* entry, vp_subscript_s* subscript, uint32_t* item);
  void* get_array_item_pointer(int entry, vp_subscript_s* subscript);
  void* get_array_item_pointer(vp_entry_s* entry, vp_subscript_s* subscript);
  int get_array_item_size(int entry, vp_subscript_s* subscript);
  int get_array_item_size(vp_entry_s* entry, vp_subscript_s* subscript);
  int get_array_item_elements(int entry, vp_subscript_s* subscript);
  int get_array_item_elements(vp_entry_s* entry, vp_subscript_s* subscript);
  int get_array_item_elements(int entry, int axis);
  int get_array_item_elements(vp_entry_s* entry, int axis);
  int get_array_used_elements(int entry, int axis);
  int get_array_used_elements(vp_entry_s* entry, int axis);
  int get_array_axes(int entry);
  int get_array_axes(vp_entry_s* entry);
  int array_get_dimension_count(int entry);
  int is_reference_array(int entry, vp_subscript_s* subscript, int* missing);
  int get_array_list_axis(int entry, vp_subscript_s* subscript, vp_axes_s* out);
  int get_array_item_key(vp_entry_s* entry, int axis, int element, char* out);
  int array_key_get_index(int entry, int axis, const char* key);
  int array_key_get_position(int entry, int axis, const char* key);
  int array_key_find_index(int entry, int axis, const char* key, int* free_record);
  // The position of the key held as these bytes (none of them a NUL), as
  // array_key_get_position finds the same text: ERROR_EOD when no record
  // holds it (a key is 1 to 79 characters). For the register machine, which
  // reads a key where its text lies: the key found last, and the hash once
  // the table has one, are tried here.
  [[gnu::always_inline]] int array_key_text_position(int entry, int axis, const char* key, size_t length) {
    if (length - 1 >= size_t(VP_KEY_SIZE - 1)) return ERROR_EOD;
    entry = static_cast<int>(static_cast<uint32_t>(entry) & ENTRY_INDEX_MASK);
    const int count = keys.pointer ? keys.used : 0;
    const vp_key_s* const records = key_table = static_cast<vp_key_s*>(keys.pointer);
    // A key is often looked up again just after it was found or made (a
    // query, then the element's read and its store): the last one is tried
    // first. No two live records hold one key, so a live one that holds it
    // is the record any search finds.
    if (static_cast<unsigned>(last_key) < static_cast<unsigned>(count) &&
        vp_keys::holds(records[last_key], entry, axis, key, length))
      return records[last_key].element;
    if (count - first_key <= KEY_INDEX_START || key_slots.empty()) return key_text_searched(entry, axis, key, length);
    return key_probed(records, vp_keys::hash(entry, axis, key, length), entry, axis, key, length);
  }
  // The same for a caller that keeps the key it found last itself (so the
  // pool's is not tried), given the hash's seed of the entry and axis as
  // key_seed makes it.
  static uint64_t key_seed(int entry, int axis) {
    return vp_keys::seed(static_cast<int>(static_cast<uint32_t>(entry) & ENTRY_INDEX_MASK), axis);
  }
  [[gnu::always_inline]] int array_key_seeded_position(int entry, int axis, uint64_t seed, const char* key,
                                                       size_t length) {
    if (length - 1 >= size_t(VP_KEY_SIZE - 1)) return ERROR_EOD;
    entry = static_cast<int>(static_cast<uint32_t>(entry) & ENTRY_INDEX_MASK);
    const int count = keys.pointer ? keys.used : 0;
    const vp_key_s* const records = key_table = static_cast<vp_key_s*>(keys.pointer);
    if (count - first_key <= KEY_INDEX_START || key_slots.empty()) return key_text_searched(entry, axis, key, length);
    return key_probed(records, vp_keys::hash_seeded(seed, key, length), entry, axis, key, length);
  }
  // The same for a caller that keeps the seed of the entry and axis (as
  // key_seed makes it), the key found last tried first as above unless it
  // is the record the caller tried already (tried; -1 none).
  [[gnu::always_inline]] int array_key_seeded_kept_position(int entry, int axis, uint64_t seed, const char* key,
                                                            size_t length, int tried) {
    if (length - 1 >= size_t(VP_KEY_SIZE - 1)) return ERROR_EOD;
    entry = static_cast<int>(static_cast<uint32_t>(entry) & ENTRY_INDEX_MASK);
    const int count = keys.pointer ? keys.used : 0;
    const vp_key_s* const records = key_table = static_cast<vp_key_s*>(keys.pointer);
    if (last_key != tried && static_cast<unsigned>(last_key) < static_cast<unsigned>(count) &&
        vp_keys::holds(records[last_key], entry, axis, key, length))
      return records[last_key].element;
    if (count - first_key <= KEY_INDEX_START || key_slots.empty()) return key_text_searched(entry, axis, key, length);
    return key_probed(records, vp_keys::hash_seeded(seed, key, length), entry, axis, key, length);
  }
  // A number that changes whenever a key record may be freed or written
  // again (an array's keys dropped, the table reset), never when a key is
  // made, and that no other pool has had: while it stays, a record once
  // found holding a key still holds it, at the same position. (For the
  // register machine, which keeps each keyed subscript's last key.)
  uint64_t key_epoch() const { return keys_epoch; }
  // How many key records have been written, counted from the pool's start:
  // while it and the key epoch stay, a key no record held is still not
  // there.
  uint64_t keys_made() const { return keys_written; }
  // The hash's probe of array_key_text_position.
  [[gnu::always_inline]] int key_probed(const vp_key_s* records, size_t hashed, int entry, int axis, const char* key,
                                        size_t length) {
    const uint64_t* const slots = key_slots.data();
    const size_t mask = key_slots.size() - 1;
    for (size_t slot = hashed & mask;; slot = (slot + 1) & mask) {
      const uint64_t held = slots[slot];
      if (vp_keys::tag_matches(held, hashed)) {
        // (An empty slot's tag may be the hash's too: its record is -1.)
        const int32_t record = vp_keys::record_of(held);
        if (record < 0) return ERROR_EOD;
        if (vp_keys::holds(records[record], entry, axis, key, length)) {
          last_key = record;
          return records[record].element;
        }
      } else if (held == vp_keys::NO_SLOT) {
        return ERROR_EOD;
      }
    }
  }
  // The record array_key_text_position found last, or a key made last.
  int last_key_record() const { return last_key; }
  // Whether record n, found holding a key of these many bytes while the
  // key epoch is as it is now, holds these bytes (so the same key).
  [[gnu::always_inline]] bool key_record_holds(int n, const char* key, size_t length) const {
    return vp_keys::same_bytes(static_cast<const vp_key_s*>(keys.pointer)[n].name, key, length);
  }
  int array_key_get_name(int entry, int axis, int element, char* out);  // out: VP_KEY_SIZE
  int array_is_var_keyed(int entry);
  int array_is_dimension_keyed(int entry, int axis);
  int array_get_key_list(int entry, int axis, mem_object* list);
  int array_is_expand_required(int entry, vp_subscript_s* subscript);
  int array_expand(int entry, vp_subscript_s* subscript);
  int array_expand(int entry, int axis, int index);
  int array_clear(int entry, int row, int column);
  vp_string_s* array_get_string_control(int entry, uint32_t item);
  int array_get_allocated_size(int entry);
  int array_is_fixed_size(int entry);
  int array_get_axis_depth(int entry, int axis);
  int array_get_axis_size(int entry, int axis);
  int array_set_axis_depth(int entry, int axis, int count);
  int array_expand_axis_depth(int entry, int axis, int count);
  int array_expand_axis_bytes(int entry, int axis, int bytes);

  // ---- Values: reading and writing with conversion, pool listings ----
  // The entry's low 24 bits are used; the subscript may be null or empty.
  int get_value(int entry, vp_subscript_s* subscript, int64_t* value);
  int get_value(int entry, vp_subscript_s* subscript, double* value);
  // A text handed out writable (its descriptor's nul_free cleared: the
  // caller may write through it), or read only.
  int get_value(int entry, vp_subscript_s* subscript, char** text, int* length);
  int get_value(int entry, vp_subscript_s* subscript, char16_t** text, int* length);
  int get_value(int entry, vp_subscript_s* subscript, const char** text, int* length);
  int get_value(int entry, vp_subscript_s* subscript, const char16_t** text, int* length);
  int get_value(int entry, vp_subscript_s* subscript, vp_string_s* string);
  int get_value(int entry, vp_subscript_s* subscript, void** handle);
  // 0, VP_STORE_FITTED (integers) or VP_STORE_CUT (character arrays), or an error.
  int set_value(int entry, vp_subscript_s* subscript, int64_t value);
  // set_value of an integer into a plain variable (no subscript): the steps
  // it takes for an int variable that holds an integer or nothing yet (a
  // parameter or a new local) and a value that fits, inline; any other case
  // goes through set_value.
  int store_integer(int entry, int64_t value) {
    vp_entry_s* record = entry_at(entry);
    if (record != nullptr && (record->class_word & VP_CLASS_MASK) <= VP_CLASS_INTEGER &&
        record->native_type == static_cast<uint32_t>(VP_TYPE_INT) && value >= INT32_MIN && value < 4294967296LL) {
      record->class_word = VP_CLASS_INTEGER;
      record->value.integer = value;
      return 0;
    }
    return set_value(entry, nullptr, value);
  }
  int set_value(int entry, vp_subscript_s* subscript, double value);
  int set_value(int entry, vp_subscript_s* subscript, const char* text, int length);
  int set_value(int entry, vp_subscript_s* subscript, const char16_t* text, int length);
  // set_value's store of an ANSI text into a string variable whose record
  // (a string or not yet stored) the caller has found.
  // (Inline, the common store: a text that fits the storage the variable
  // holds, written there as store_text writes it.)
  int store_string(int entry, vp_entry_s* record, const char* text, int length) {
    return store_string(entry, record, text, length, length > 0 && !vp_nul_free(text, size_t(length)) ? 0 : 1);
  }
  // The same for a text its caller knows (nul_free 1: no NUL lies within
  // its length; 0: one may; -1: measured by store_text when it moves, else
  // left not known).
  int store_string(int entry, vp_entry_s* record, const char* text, int length, int nul_free) {
    if (store_string_in_room(record, text, length, nul_free)) [[likely]]
      return 0;
    return store_string_anew(entry, record, text, length, nul_free);
  }
  // store_string's store of a text that fits the storage the variable
  // holds, the text possibly lying in that storage itself; the stored
  // bytes, or null, nothing done, when it does not fit there.
  char* store_string_in_room(vp_entry_s* record, const char* text, int length, int nul_free) {
    vp_string_s& string = record->value.string;
    if (string.offset > 0 && length >= 0 && length < string.allocated) [[likely]] {
      if (char* const target = get_string_pointer(string.offset); target != nullptr) [[likely]] {
        record->class_word = VP_CLASS_STRING;
        if (length > string.length) vp_count_growth(&string, 1);
        std::memmove(target, text, size_t(length));
        target[length] = 0;
        string.length = length;
        string.nul_free = nul_free > 0;
        string.number_read = 0;
        return target;
      }
    }
    return nullptr;
  }
  int store_string_anew(int entry, vp_entry_s* record, const char* text, int length, int nul_free);
  // Appends length bytes onto the ANSI text a string variable holds (its
  // record of class string, with storage and its whole length's text, no
  // NUL inside cutting it): written after it in place while its storage has
  // room, else the storage widened (in place when it ends the pool's text)
  // or moved with room for half as much again, so that a text built by
  // appends is copied a bounded number of times. The appended bytes may lie
  // in this pool. nul_free as store_string takes it, for the appended bytes.
  // A failure (the pool's memory) leaves the variable as it was.
  int append_string(vp_entry_s* record, const char* text, int length, int nul_free);
  // The same onto an ANSI string's descriptor (a string element's).
  // (Inline, the common append: bytes that fit the storage it holds.)
  int append_text(vp_string_s* string, const char* text, int length, int nul_free) {
    if (string != nullptr && length >= 0 && (text != nullptr || length == 0) && string->offset > 0 &&
        string->length >= 0 && int64_t(string->length) + length < string->allocated) [[likely]] {
      if (char* const target = get_string_pointer(string->offset); target != nullptr) [[likely]] {
        const int held = string->length;
        if (length > 0) {
          std::memmove(target + held, text, size_t(length));
          vp_count_growth(string, 1);
        }
        target[held + length] = 0;
        string->length = held + length;
        string->nul_free = string->nul_free &&
                           (nul_free > 0 || (nul_free < 0 && vp_nul_free(target + held, size_t(length))));
        string->number_read = 0;
        return 0;
      }
    }
    return append_text_growing(string, text, length, nul_free);
  }
  int append_text_growing(vp_string_s* string, const char* text, int length, int nul_free);
  // set_value's store of an ANSI text into a string variable of a frame
  // just started from its image (the variable never stored, no storage
  // freed yet), in the common case in fewer steps: the same entry and
  // storage as set_value leaves, and set_value's answer.
  int bind_text(int entry, const char* text, int length);
  int set_value(int entry, vp_subscript_s* subscript, void* handle, int not_owned);
  void* get_value_pointer(int entry, vp_subscript_s* subscript);
  int get_value_size(int entry, vp_subscript_s* subscript);
  int base_int_to_float(int entry, uint64_t value, double* out);
  // Element accessors behind the array paths (item: the element number).
  int get_value_in_array(int entry, uint32_t item, int64_t* value);
  int get_value_in_array(int entry, uint32_t item, double* value);
  int get_value_in_array(int entry, uint32_t item, void** value);
  int set_value_in_array(int entry, uint32_t item, int64_t value);
  int set_value_in_array(int entry, uint32_t item, double value);
  int set_value_in_array(int entry, uint32_t item, void* value);
  int set_value_in_array(int entry, uint32_t item, const char* text, int length);
  int set_value_in_array(int entry, uint32_t item, const char16_t* text, int length);
  // Mode 1: the listing with CR LF line ends; mode 0: an empty file.
  int export_pool(const char* file, int mode);
  int export_pool_text(xStringPool* out);
  int dump(char* unused);

  // ---- List and table operations ----
  // Sort flags: bits 0-3 the comparison (0 text, 1 natural, 2 integer,
  // 3 date), 0x1000 descending, 0x4000 without case.
  static constexpr uint32_t SORT_MODE_MASK = 0xF;
  static constexpr uint32_t SORT_DESCENDING = 0x1000;
  static constexpr uint32_t SORT_NO_CASE = 0x4000;
  int sort_list_as_string(int entry, uint32_t flags);
  // columns: up to three column numbers ended by -1.
  int sort_table_as_string(int entry, const int* columns, uint32_t flags);
  // The position found, or ERROR_EOD ORed with the insertion position.
  int search_list(int entry, const char* key, uint32_t flags);
  int search_table(int entry, int column, const char* key, uint32_t flags);
  int delete_list_item(int entry, int first, int count);
  int delete_table_row(int entry, int first, int count);
  int insert_list_item(int entry, int first, int count);
  int insert_table_row(int entry, int first, int count);

  // ---- Cluster text into arrays ----
  // The header's end (after its white space), or 0 for a text without one.
  static int cluster_read_header(const char* text, vp_cluster_s* out);
  // A group opening read from just after "{": 0 or an error code.
  static int cluster_read_group(const char* text, int* position, vp_group_s* out);
  // An item name up to its colon into out (VP_KEY_SIZE bytes): 1 quoted, 0 bare.
  static int cluster_decode_name(const char* text, int* position, char* out);
  // 0, a non-negative value with VP_STORE_FITTED when a store fitted a value, or an error.
  int cluster_to_array(const char* text, int variable, uint32_t value_kind, int first, int second);
  int cluster_to_integer_array(const char* text, int variable, uint32_t value_kind, int first, int second);
  int cluster_to_float_array(const char* text, int variable, uint32_t value_kind, int first, int second);
  int cluster_to_astring_array(const char* text, int variable, uint32_t value_kind, int first, int second);
  // A text table into a whole two-axis string array (cleared first), as the
  // table's cluster text would fill it: the same keys, positions, limits and
  // codes.
  int text_table_to_astring_array(const vp_text_table_s& table, int variable);

  // Fields in the system's order.
  uint32_t object_size;
  char class_name[16];
  uint32_t reserved_flags;
  mem_acd_s entries;     // vp_entry_s, addressed by index: the block moves
  xStringPool strings;   // "vp:vs": values; its index array is the slot list
  mem_acd_s shared;      // fixed-size arrays and prototype term lists
  mem_acd_s keys;        // vp_key_s
  vp_key_s* key_table;
  int32_t first_key;     // the first key record to search
  script* owner;         // may be null; all logging goes through it
  int32_t sorted_slots;
  int32_t taken_slots;
  int32_t free_string_bytes;
  int32_t taken_last;    // 1 + the slot taken last since the sort, or 0

 private:
  // holds_entries_alone but for the shared block.
  bool holds_entries_beside_shared();
  // A block that mem::reset (mode 2) would leave as it is: never allocated,
  // or nothing used and no slot, index or list companions.
  static bool block_as_reset(const mem_acd_s* acd) {
    if (!mem::is_allocated(acd)) return true;
    if (acd->used != 0 || acd->free_slot_count != 0 || acd->list_records != nullptr || acd->slots != nullptr)
      return false;
    for (int n = 0; n < MEM_INDEX_COUNT; ++n)
      if (acd->index_arrays[n] != nullptr || acd->index_used[n] != 0 || acd->index_reserved[n] != 0) return false;
    return true;
  }
  // A growing array's block given back by destroy_objects, zeroed, for the
  // next growing array this pool makes: a frame's pool is reused at every
  // call, and a local open array would else allocate and clear a new block
  // each time. Larger blocks are freed as before.
  // Set once restart_after_texts has wiped the text a frame's last call
  // stored: past its end the text is zero from then on (it only grows
  // between resets, zero-filled), so a first store there writes its text
  // alone rather than clearing its pad and reserve again at every call.
  bool end_wiped = false;
  // The text past the reserved first string wiped and cut off, end_wiped
  // set, as reset_beside_entries leaves it: the used text and the
  // terminators past it are zeroed, the rest of the block is zero already.
  // (The pool is cut back to those three bytes, which stay where they are,
  // as reset_with would: the caller has checked that the block is its own
  // and holds them, text_block_from_reserved.)
  void wipe_texts() {
    char* text = static_cast<char*>(strings.memory->pointer);
    const int tail = strings.get_pool_size() + TEXT_TAIL;
    const int written = (strings.memory->allocated < tail ? strings.memory->allocated : tail) - 3;
    if (written > 0) std::memset(text + 3, 0, size_t(written));
    strings.data = text;
    strings.memory->used = 3;
    strings.data[3] = 0;
    if (mem::is_allocated(&strings.index_memory)) mem::reset(&strings.index_memory, 0);
    strings.write_column = 3;
    strings.read_position = 0;
    strings.item_title = 0;
    strings.item_section = 0;
    strings.pool_flags &= ~xStringPool::POOL_WIDE;
    end_wiped = true;
  }
  static constexpr int SPARE_BLOCKS = 2;
  static constexpr int SPARE_BLOCK_BYTES = 8192;
  mem_object* spare_blocks[SPARE_BLOCKS] = {};
  int32_t spare_count = 0;
  bool keep_spare_block(mem_object* block);
  mem_object* take_spare_block();

  // Every variable access goes through these two: kept inline. The low 24
  // bits of an entry number are its index.
  static constexpr uint32_t ENTRY_INDEX_MASK = 0x00FFFFFF;
  bool valid_index(int entry) const {
    int index = static_cast<int>(static_cast<uint32_t>(entry) & ENTRY_INDEX_MASK);
    return entries.pointer && index < entries.used;
  }
  vp_entry_s* entry_at(int entry) {
    if (!valid_index(entry)) return nullptr;
    return static_cast<vp_entry_s*>(entries.pointer) + (static_cast<uint32_t>(entry) & ENTRY_INDEX_MASK);
  }
  int prepare_entries();
  int store_reserved_first_string();
  bool strings_as_reset(const char* text, const char* reserved, int length);
  int reset_beside_entries();
  // Names are found through an open-addressing hash of entry indexes, kept
  // beside the entry table and brought up to date by the next look-up: the
  // entries' order and indexes are those of the table alone.
  std::vector<int32_t> name_slots;  // -1 empty; size a power of two
  int32_t indexed_entries = 0;      // entries already in name_slots
  int find_by_hash(const char* name);
  void index_names(int count);
  void forget_names() { indexed_entries = 0; name_slots.clear(); }
  // Releases an object the pool owns through the owner's handle registry.
  int release_handle_object(void* object);
  // String storage helpers.
  int string_reserve(const vp_string_s* string, int length, int minimal) const;
  int take_or_append(int* bytes, int* offset);
  int store_at_end(const void* text, int text_bytes, int bytes, int type, int* offset);
  // store_at_end's common case, the text block having room: false, nothing
  // done, when it has not or the text lies in the bytes it would take.
  bool store_in_room(const void* text, int text_bytes, int bytes, int* offset);
  // A string's first store (no storage yet, and no freed slot to reuse):
  // the ANSI text at the end of the pool's text with a first store's
  // reserve, where add_string's store at the end puts it, without its
  // steps; false, nothing done, for anything that store is to take.
  bool store_first_text(vp_string_s* string, const void* text, int length, int minimal, bool nul_free);
  bool store_wiped_short(vp_string_s* string, const char* text, int length, bool nul_free);
  [[gnu::noinline]] int store_at_end_growing(const void* text, int text_bytes, int bytes, int type, int* offset);
  vp_slot_s* slot_records(int* count);
  void sort_slots();
  void trace_string(const char* line, const void* text, int length, bool wide);
  // Array helpers.
  uint8_t* array_storage(vp_entry_s* entry);
  // An array's whole storage handed out writable: a string array's
  // descriptors may be written through it, their texts through theirs, so
  // none keeps its "no NUL" mark.
  uint8_t* storage_handed_out(vp_entry_s* entry);
  int carve_array_storage(vp_entry_s* entry, int64_t bytes);
  int name_error(const vp_entry_s* entry, int code);
  int axis_error(const vp_entry_s* entry, int axis, int index, int size, int code);
  int item_of(const vp_entry_s* entry, const vp_subscript_s* subscript, uint32_t* item);
  int relayout_array(vp_entry_s* entry, const int* sizes, int64_t needed);
  int grow_first_axis(vp_entry_s* entry, const int* sizes, int64_t needed);
  vp_entry_s* array_entry(int entry, int* error);
  vp_key_s* key_records(int* count);
  int new_key_record(int* record);
  // Keys are found through an open-addressing hash of key record numbers
  // once the table holds more than KEY_INDEX_START records past first_key
  // (a shorter one is searched in order), made by the first look-up past
  // that and kept up to date as records are filled, with the free records
  // past first_key in order (the next key takes the first). Dropping an
  // array's keys (cleared or made again) takes its records out of it and
  // into the free list, or forgets it when the table left is short; a
  // reset forgets it.
  static constexpr int KEY_INDEX_START = 8;
  std::vector<uint64_t> key_slots;  // vp_keys::slot_of or NO_SLOT; size a power of two; empty while there is no index
  // The low half of each record's hash (its slot holds the high half), by
  // record, for the records the hash holds: a record's hash is read again
  // from the two, never from its name.
  std::vector<uint32_t> key_hashes;
  std::vector<int32_t> free_keys;
  size_t next_free_key = 0;
  int32_t indexed_keys = 0;
  // The record a look-up by bytes found or a key made last (-1: none), which
  // the next look-up by bytes tries first: a live record holding the key
  // is the one, whatever happened to the table since.
  int32_t last_key = -1;
  uint64_t keys_epoch = 0;
  uint64_t keys_written = 0;
  void renew_key_epoch();
  // array_key_text_position by a search in order, or by the hash it makes.
  int key_text_searched(int entry, int axis, const char* key, size_t length);
  void index_keys(const vp_key_s* records, int count);
  void index_key(const vp_key_s* records, int record);
  static constexpr size_t NO_EMPTY_SLOT = ~size_t(0);
  void index_hashed_key(int record, size_t hashed, size_t empty);
  void grow_key_slots();
  // A key looked up in the hash (made first if there is none), its hash
  // and the free slot its probe stopped at kept for a record made under it
  // and, when it is missing, the free list's head offered for it.
  int hashed_key_index(const vp_key_s* records, int count, int entry, int axis, const char* key, size_t length,
                       size_t* hashed, int* free_record, size_t* empty);
  int find_hashed_key(const vp_key_s* records, size_t hashed, int entry, int axis, const char* key,
                      size_t* empty) const;
  // The size a hash made again starts at: the least that held the last
  // one's most keys (indexed_most) at half full.
  static constexpr size_t LEAST_KEY_SLOTS = 16;
  size_t key_slots_again = LEAST_KEY_SLOTS;
  int32_t indexed_most = 0;
  void forget_keys();
  // The key records of an array axis by position, for the axes read by
  // position (array_key_get_name): made from the table by the first such
  // read and kept as keys are made, so that a walk over the positions does
  // not search the table at each one. A position names the first live
  // record that holds it, as a search in order finds. Dropping an array's
  // keys forgets its lists, a reset all of them; a list forgotten keeps its
  // room for the next one made for the same axis (a frame's pool restarted
  // for each call of a function that walks its local array by key name
  // makes one at every call).
  struct key_positions_s {
    bool made = false;
    std::vector<int32_t> positions;
  };
  std::unordered_map<uint64_t, key_positions_s> key_positions;
  int32_t key_positions_made = 0;  // the lists made, of those kept
  std::vector<int32_t>* last_positions = nullptr;  // the list read last, or null
  uint64_t last_positions_of = 0;
  static uint64_t positions_key(int entry, int axis) { return uint64_t(uint32_t(entry)) << 2 | uint32_t(axis); }
  std::vector<int32_t>* key_positions_of(int entry, int axis);
  void position_key(int entry, int axis, int element, int record);
  void forget_key_position(uint64_t of);
  void forget_key_positions();
  int clear_array_part(vp_entry_s* entry, uint32_t first, int64_t count);
  void drop_keys(int entry);
  void close_key_gap();
  // Each array's live key records are chained from the one made last
  // (key_next, by record: the array's record made before it, -1 at the
  // chain's end), its head here by the array's entry index (-1 or past the
  // end: none), so that a clear, a listing or a position list of an array
  // reads its own records, not the pool's whole table. (Beside the table,
  // not in it: a record of 92 bytes is found by one multiply, one of 96 by
  // two steps, which every key's look-up pays.)
  std::vector<int32_t> key_chains;
  std::vector<int32_t> key_next;
  int32_t key_chain(int entry) const {
    return size_t(entry) < key_chains.size() ? key_chains[size_t(entry)] : -1;
  }
  // Value helpers.
  uint8_t* element_address(vp_entry_s* entry, uint32_t item);
  int character_at(int entry, vp_subscript_s* subscript, int64_t* value);
  int store_character(int entry, vp_subscript_s* subscript, int64_t value);
  // (nul_free: -1 the text measured, 0 or 1 as its caller knows it.)
  int store_text(vp_string_s* string, const void* text, int length, int width, int minimal, int nul_free = -1);
  int store_character_array(vp_entry_s* entry, const void* text, int length, int width);
  int set_text(int entry, vp_subscript_s* subscript, const void* text, int length, int width);
  int get_text(int entry, vp_subscript_s* subscript, void** text, int* length, int width, bool writable);
  void describe_entry(int entry, char* kind, int kind_size, char* detail, int detail_size);
  // List and table operation helpers.
  vp_entry_s* list_op_entry(int entry, const char* name, int axes, bool strings, int* error);
  int sort_rows(int entry, const int* columns, int key_count, uint32_t flags);
  int search_rows(int entry, int column, const char* key, uint32_t flags);
  int delete_rows(int entry, const char* name, int axes, int first, int count);
  int insert_rows(int entry, const char* name, int axes, int first, int count);
};
