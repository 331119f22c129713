// The compiled form of a script: the flat tables that the loader fills and the
// executor reads (file table, statement map, terms, operation rules and data,
// call stack), their record layouts and codes, and the loader's working arrays.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"

class variable_pool;
class xStringPool;
struct next_word_s;
struct sl_function_s;

// ---- Limits ----
constexpr int SL_MAX_TERMS = 256;        // terms, group descriptors, rules, data per statement
constexpr int SL_MAX_WORDS = 255;        // words of one statement before 4064
constexpr int SL_MAX_BRACES = 31;        // open blocks
constexpr int SL_MAX_SEGMENTS = 256;     // comma segments of one group
constexpr int SL_LINE_SIZE = 4096;       // line and word buffers
constexpr int SL_FILE_PATH_SIZE = 4096;
constexpr int SL_JOIN_LIMIT = 0xFFFFD;   // a joined statement must stay below this
constexpr int SL_LOCAL_NAMES_LIMIT = 0xFFFFF;

// Initial capacities of the tables (entries). The source-file table starts
// large enough that the main file's entry goes in without a growth (which
// would copy the block and clear its new part) and that its block is one the
// system hands out zeroed: the pages of entries no run uses cost nothing.
constexpr int SL_EFM_CAPACITY = 8;
constexpr int SL_EPM_CAPACITY = 5000;
constexpr int SL_ESM_CAPACITY = 5000;
constexpr int SL_ORM_CAPACITY = 0;
constexpr int SL_ODM_CAPACITY = 0;
constexpr int SL_PSM_CAPACITY = 0;

// ---- Term types (sl_term_s::type) ----
constexpr uint32_t SL_TERM_END = 0;
constexpr uint32_t SL_TERM_CONTROL = 1;
constexpr uint32_t SL_TERM_CONTROL_GROUP = 2;
constexpr uint32_t SL_TERM_TYPE = 3;
constexpr uint32_t SL_TERM_KEYWORD = 4;
constexpr uint32_t SL_TERM_FUNCTION = 5;
constexpr uint32_t SL_TERM_OPERATOR = 6;
constexpr uint32_t SL_TERM_UNARY = 7;
constexpr uint32_t SL_TERM_ASSIGNMENT = 8;
constexpr uint32_t SL_TERM_VARIABLE = 9;
constexpr uint32_t SL_TERM_UNDEFINED_SYMBOL = 10;
constexpr uint32_t SL_TERM_SUBSCRIPT = 11;
constexpr uint32_t SL_TERM_LITERAL = 12;
constexpr uint32_t SL_TERM_GROUP = 13;
constexpr uint32_t SL_TERM_NEXT = 14;
constexpr uint32_t SL_TERM_EOS = 15;

// End subtypes: the value of an SL_TERM_EOS term.
constexpr uint32_t SL_EOS_LABEL = 1;        // ":"
constexpr uint32_t SL_EOS_BLOCK_OPEN = 2;   // "{"
constexpr uint32_t SL_EOS_BLOCK_CLOSE = 3;  // "}"
constexpr uint32_t SL_EOS_END = 4;          // ";"
constexpr uint32_t SL_EOS_GROUP = 5;        // end of a group's inside
constexpr uint32_t SL_EOS_IMPLIED = 6;      // conditional without "{"

// Values of SL_TERM_NEXT.
constexpr uint32_t SL_NEXT_COMMA = 0;
constexpr uint32_t SL_NEXT_SEMICOLON = 1;

// Group kinds (byte 0 of a group, subscript or descriptor term's kind word).
constexpr uint8_t SL_GROUP_SUBSCRIPT = 1;  // "[..]"
constexpr uint8_t SL_GROUP_PAREN = 2;      // "(..)"

// Kind word of variables and undefined symbols.
constexpr uint32_t SL_POOL_GLOBAL = 1;
constexpr uint32_t SL_POOL_LOCAL = 2;
constexpr uint32_t SL_SYMBOL_ATOM = 16;
constexpr uint32_t SL_SYMBOL_GLOBAL = 17;
constexpr uint32_t SL_SYMBOL_LOCAL = 18;

// Literal types (byte 0 of a literal's kind word); the data-type code less 0x10000.
constexpr uint8_t SL_LITERAL_STRING = 6;
constexpr uint8_t SL_LITERAL_WIDE = 8;
constexpr uint8_t SL_LITERAL_INTEGER = 15;
constexpr uint8_t SL_LITERAL_REAL = 16;

// w_flags of a term.
constexpr uint8_t SL_TERM_FOLDED = 0x02;  // w_orx names the rule that stands for it
constexpr uint8_t SL_TERM_CALLED = 0x03;  // a call's function term

// Data-type and keyword code ranges of the name table.
constexpr uint32_t SL_CODE_TYPE_FIRST = 0x10000;
constexpr uint32_t SL_CODE_TYPE_LAST = 0x1FFFF;
constexpr uint32_t SL_CODE_KEYWORD_FIRST = 0x20000;
constexpr uint32_t SL_CODE_KEYWORD_LAST = 0x2FFFF;

// Statement keyword codes of the name table.
constexpr uint32_t SL_KEYWORD_BREAK = 0x20001;
constexpr uint32_t SL_KEYWORD_CASE = 0x20002;
constexpr uint32_t SL_KEYWORD_CONTINUE = 0x20003;
constexpr uint32_t SL_KEYWORD_DEFAULT = 0x20004;
constexpr uint32_t SL_KEYWORD_DO = 0x20005;
constexpr uint32_t SL_KEYWORD_ELSE = 0x20006;
constexpr uint32_t SL_KEYWORD_ELSEIF = 0x20007;
constexpr uint32_t SL_KEYWORD_EXIT = 0x20008;
constexpr uint32_t SL_KEYWORD_FOR = 0x20009;
constexpr uint32_t SL_KEYWORD_IF = 0x2000A;
constexpr uint32_t SL_KEYWORD_RETURN = 0x2000B;
constexpr uint32_t SL_KEYWORD_SWITCH = 0x2000F;
constexpr uint32_t SL_KEYWORD_WHILE = 0x20011;

// ---- Statement word (sl_statement_s::word) ----
constexpr uint32_t SEP_KIND_MASK = 0xF0000000;
constexpr uint32_t SEP_SUBKIND_MASK = 0x0F000000;
constexpr uint32_t SEP_DECLARATION = 0x10000000;
constexpr uint32_t SEP_DECLARATION_FUNCTION = 0x11000000;
constexpr uint32_t SEP_DECLARATION_PROTOTYPE = 0x12000000;
constexpr uint32_t SEP_DECLARATION_GLOBAL = 0x13000000;
constexpr uint32_t SEP_DECLARATION_LOCAL = 0x14000000;
constexpr uint32_t SEP_EXPRESSION = 0x20000000;
constexpr uint32_t SEP_EXPRESSION_LVALUE = 0x30000000;
constexpr uint32_t SEP_CONDITION = 0x40000000;
constexpr uint32_t SEP_CONDITION_REQUIRED = 0x41000000;
constexpr uint32_t SEP_CONDITION_NONE = 0x42000000;
constexpr uint32_t SEP_CONDITION_FLOW = 0x43000000;
constexpr uint32_t SEP_CONDITION_RETURN = 0x44000000;
constexpr uint32_t SEP_CONDITION_CASE = 0x45000000;
constexpr uint32_t SEP_CONDITION_DEFAULT = 0x46000000;
constexpr uint32_t SEP_JUMP = 0x50000000;
constexpr uint32_t SEP_BRACE = 0x60000000;
constexpr uint32_t SEP_RUN_SOURCE = 0x00080000;
constexpr uint32_t SEP_RC_INCLUDE = 0x00040000;
constexpr uint32_t SEP_INCLUDE_LINE = 0x00020000;
constexpr uint32_t SEP_CLOSE_BLOCK = 0x00002000;
constexpr uint32_t SEP_OPEN_BLOCK = 0x00001000;
constexpr uint32_t SEP_SKIP_MASK = 0x00000F00;
constexpr uint32_t SEP_CONSUMED = 0x00000100;
constexpr uint32_t SEP_ERROR_MARKED = 0x00000200;
constexpr uint32_t SEP_RESOURCE_LINE = 0x00000400;
constexpr uint32_t SEP_CONDITIONAL_DIRECTIVE = 0x00000800;
constexpr uint32_t SEP_DEPTH_MASK = 0x000000FF;

// ---- Operation rules and data ----
constexpr uint32_t SL_RULE_CLASS_MASK = 0xF0000;
constexpr uint32_t SL_RULE_END = 0;
constexpr uint32_t SL_RULE_RESULT = 0x10000;  // a dump name only; never built
constexpr uint32_t SL_RULE_CALL = 0x20000;
constexpr uint32_t SL_RULE_BINARY = 0x30000;
constexpr uint32_t SL_RULE_UNARY = 0x40000;
constexpr uint32_t SL_RULE_SINGLE = 0x50000;
constexpr uint32_t SL_RULE_CALL_VARIABLE = 0x80000000;  // e: a call through a variable
constexpr uint32_t SL_RULE_PREFIX = 0x80000000;         // e: "++"/"--" before the variable

constexpr uint32_t SL_DATA_SOURCE_MASK = 0xF00;
constexpr uint32_t SL_DATA_LITERAL = 0x100;
constexpr uint32_t SL_DATA_VARIABLE = 0x200;
constexpr uint32_t SL_DATA_GROUP = 0x300;
constexpr uint32_t SL_DATA_FUNCTION = 0x400;
constexpr uint32_t SL_DATA_RESULT = 0x500;

// The value type (0x10000 integer ... 0x90000 void) of a literal type.
uint32_t sl_literal_value_type(int literal_type);

// ---- Records ----

// One term of a compiled statement ("ESM"). 40 bytes.
struct sl_term_s {
  uint32_t type;
  uint8_t group;
  uint8_t order;
  uint8_t level;
  uint8_t segment;
  uint32_t value;
  uint32_t reserved;
  union {
    uint32_t kind;
    uint8_t kind_bytes[4];
  };
  union {
    uint32_t index;
    uint16_t index_words[2];  // start and end column of a group's inside
    int32_t statement;        // "{": the matching "}"
  };
  union {
    int64_t integer;
    double real;
    int32_t position;  // literal-pool position, or "}": the opener statement
    uint8_t datum_bytes[8];
  };
  uint8_t w_flags;
  uint8_t w_reserved[3];
  int32_t w_orx;
};
static_assert(sizeof(sl_term_s) == 40, "a term is 40 bytes");

// A term folded into the rule that w_orx names.
inline bool sl_term_folded(const sl_term_s& term) { return (term.w_flags & SL_TERM_FOLDED) != 0; }

// Bytes of a control term's kind word.
constexpr int SL_CONTROL_FIRST_DESCRIPTOR = 0;
constexpr int SL_CONTROL_DESCRIPTOR_COUNT = 1;
constexpr int SL_CONTROL_END_OF_TOP = 3;
// Bytes of a group or subscript term's kind word.
constexpr int SL_GROUP_KIND = 0;
constexpr int SL_GROUP_FIRST_TERM = 1;
constexpr int SL_GROUP_TERM_COUNT = 2;
// Byte 1 of a descriptor's kind word: the term that opened the group.
constexpr int SL_DESCRIPTOR_OWNER = 1;

// The twelve bytes of a for statement's term 1 (kind word, index word, datum).
enum sl_for_byte {
  SL_FOR_FIRST_TERM = 0,  // + part (0 initialiser, 1 condition, 2 increment)
  SL_FOR_FIRST_RULE = 3,
  SL_FOR_END_RULE = 6,
  SL_FOR_PRESENT = 9,
};
inline uint8_t sl_for_get(const sl_term_s* term, int byte) {
  return reinterpret_cast<const uint8_t*>(&term->kind)[byte];
}
inline void sl_for_set(sl_term_s* term, int byte, uint8_t value) {
  reinterpret_cast<uint8_t*>(&term->kind)[byte] = value;
}

// A group or subscript term's first-term and count bytes name the inside's
// terms without the end term of subtype 5 that closes it (count 0: empty).

// One operation rule ("ORM"). 40 bytes.
struct sl_op_rule_s {
  uint32_t o_type;
  uint32_t d_type;
  uint32_t e;
  int16_t dx;
  int16_t size;
  uint8_t executor[24];
};
static_assert(sizeof(sl_op_rule_s) == 40, "a rule is 40 bytes");

// One operation datum ("ODM"). 12 bytes.
struct sl_op_data_s {
  uint32_t od_type;
  int32_t term;
  int32_t rule;
};
static_assert(sizeof(sl_op_data_s) == 12, "a datum is 12 bytes");

// One statement map entry ("EPM"): one source line or one statement of it.
struct sl_statement_s {
  uint16_t file;
  uint16_t length;
  int32_t line;
  int32_t position;
  int32_t first_term;
  int32_t first_rule;
  int32_t first_datum;
  uint32_t word;
  int32_t local_names;
};

// One source file ("EFM"); entry 0 is the main script.
struct sl_file_s {
  char path[SL_FILE_PATH_SIZE];
  xStringPool* pool;  // entry 0: the run's source pool (not owned); others own theirs
};

// One entry of the user-function call stack ("PSM").
struct sl_stack_s {
  const char* name;
  uint64_t zero;
  sl_function_s* call;
};

// One open block while loading.
struct sl_brace_s {
  uint32_t keyword;  // statement keyword of the opener, 0 for a function body
  uint32_t reserved;
  int32_t opener;    // statement number of the opener
  uint32_t spare[2];
};

// One comma segment of the group being turned into operations.
struct sl_comma_segment_s {
  int32_t first;
  int32_t count;
};

// ---- Tables ----

// A growable table of fixed-size entries over one memory descriptor, tagged
// "Script" and its three-letter name for out-of-memory reports.
template <typename T>
class sl_table {
 public:
  // Allocates the block unless this table already has one.
  int allocate(const char* name, int capacity) {
    if (memory.is_allocated()) return 0;
    return memory.alloc(static_cast<int>(sizeof(T)), name, "Script", capacity);
  }
  bool is_allocated() { return memory.is_allocated() != 0; }
  int count() const { return acd().used; }
  int capacity() const { return acd().allocated; }
  T* data() { return static_cast<T*>(memory.get_pointer()); }
  T* at(int index) { return index >= 0 && index < count() ? data() + index : nullptr; }
  // Grows when the count plus the entries to add plus 2 reaches the capacity,
  // by at least half the capacity, so that a long load copies each entry a
  // bounded number of times.
  int reserve(int more) {
    if (!memory.is_allocated()) return ERROR_CONDITION;
    if (int64_t(count()) + more + 2 < capacity()) return 0;
    int64_t step = std::max<int64_t>(int64_t(more) + 2, capacity() / 2);
    if (int64_t(capacity()) + step > INT32_MAX / int64_t(sizeof(T))) step = int64_t(more) + 2;
    int result = memory.realloc(static_cast<int>(step));
    return result < 0 ? result : 0;
  }
  // Appends n entries; *first gets the index of the first.
  int append(const T* entries, int n, int* first) {
    int result = reserve(n);
    if (result < 0) return result;
    if (first) *first = count();
    std::memcpy(data() + count(), entries, sizeof(T) * size_t(n));
    mutable_acd().used += n;
    return 0;
  }
  // Opens a place at index by moving the entries from it one up; the entry
  // there keeps a copy of the one that was there.
  int insert(int index) {
    if (index < 0 || index > count()) return ERROR_CONDITION;
    int result = reserve(1);
    if (result < 0) return result;
    std::memmove(data() + index + 1, data() + index, sizeof(T) * size_t(count() - index));
    mutable_acd().used++;
    return 0;
  }
  void clear() { mutable_acd().used = 0; }
  void set_count(int n) { mutable_acd().used = n; }

 private:
  const mem_acd_s& acd() const { return *const_cast<mem_object&>(memory).operator mem_acd_s*(); }
  mem_acd_s& mutable_acd() { return *memory.operator mem_acd_s*(); }
  mem_object memory;
};

// The compiled program of one script object, and the loader's state while it
// builds one.
struct sl_program_s {
  sl_program_s();
  ~sl_program_s();
  sl_program_s(const sl_program_s&) = delete;
  sl_program_s& operator=(const sl_program_s&) = delete;

  sl_table<sl_file_s> efm;
  sl_table<sl_statement_s> epm;
  sl_table<sl_term_s> esm;
  sl_table<sl_op_rule_s> orm;
  sl_table<sl_op_data_s> odm;
  sl_table<sl_stack_s> psm;
  int stack_depth = 0;
  // The literal pool (position 0 holds "--") belongs to the atom table.

  // Working arrays of the statement being compiled. They live in a block of
  // their own that comes zeroed from the system, so that pages no statement
  // reaches are never touched. A short statement's entries share few pages.
  struct working_s {
    sl_op_data_s data[SL_MAX_TERMS];
    sl_term_s terms[SL_MAX_TERMS];
    sl_term_s descriptors[SL_MAX_TERMS];
    sl_op_rule_s rules[SL_MAX_TERMS];
  };
  struct working_release {
    void operator()(working_s* block) const;
  };
  std::unique_ptr<working_s, working_release> working;
  sl_term_s (&terms)[SL_MAX_TERMS];
  int term_count = 0;
  sl_term_s (&descriptors)[SL_MAX_TERMS];  // group descriptors, built as terms
  int descriptor_count = 0;
  sl_op_rule_s (&rules)[SL_MAX_TERMS];
  int rule_count = 0;
  sl_op_data_s (&data)[SL_MAX_TERMS];
  int data_count = 0;
  sl_comma_segment_s segments[SL_MAX_SEGMENTS];
  int segment_count = 0;

  // Start and end column of each group's inside in the line buffer (the
  // descriptors keep them in 16 bits, too few for a long joined statement).
  int32_t bounds[SL_MAX_TERMS][2];

  // Loader state. The local pool collects the parameters and locals of the
  // function being read and is emptied after its body.
  std::unique_ptr<variable_pool> locals;
  sl_brace_s braces[SL_MAX_BRACES + 1];
  int depth = 0;
  int function_state = 0;        // 1 inside a function body
  int function_statement = -1;   // the declaration being read
  // The line buffer holds a statement's text, joined over several lines when
  // it runs on; it is allocated for a load and released after it.
  std::unique_ptr<char[]> line;
  int line_length = 0;
  int line_base = 0;             // where the current entry's text starts in it
  int* join_statement = nullptr; // the statement number the joining advances
  bool parsing_top = false;      // joining happens only at the top level
  int current_descriptor = -1;   // the group whose inside is being parsed
  next_word_s* top_scanner = nullptr;  // moves with define replacements
  char word[SL_LINE_SIZE];

  // Allocates the tables (kept when already allocated).
  int allocate();
  // Releases the included files' pools and empties every table.
  void clear();
  // Clears the working arrays for a new statement.
  void reset_working();
  // Empties the operation rules and data of the statement being compiled.
  void clear_operations();

 private:
  // Starts the working arrays of a statement on cleared entries.
  void start_working();
};
