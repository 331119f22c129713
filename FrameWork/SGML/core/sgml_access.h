// The access bundle `sgml_access`, through which the system reads a
// document: one tokenizer, one element bound to it, the element's DTD (the
// document's own unless the caller attaches another), an item buffer and,
// when the bundle opened the document itself, the document. Also the
// element stacks `sgml_stack` and `html_stack` that callers keep of the
// elements open at a point of a walk.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"

class log;
class mapped_data;
class xStringPool;

// Ownership flags of sgml_access.
constexpr uint32_t SA_OWN_DTD = 0x1;
constexpr uint32_t SA_OWN_ITEM_BUFFER = 0x2;
constexpr uint32_t SA_OWN_DOCUMENT = 0x4;

// Options of translate_to_buffer: a log for bad characters (null for none).
struct tb_options {
  class log* message_log;
};

class sgml_access {
 public:
  sgml_access();
  ~sgml_access();
  sgml_access(const sgml_access&) = delete;
  sgml_access& operator=(const sgml_access&) = delete;

  // 1 when the pointer is a bundle by its size and name stamps.
  static int is_valid_class(const sgml_access* access);

  int set_dtd(dtd* vocabulary);
  int set_dtd(int kind);
  dtd* get_dtd() const { return element.sgml_dtd; }
  int get_dtd_type(doc_type_s* record) const;
  int is_dtd_xml() const;
  int use_inline_span() const;
  int set_default_kind(int kind) {
    default_kind = kind;
    return 0;
  }

  int setup(mapped_data* document, int x1, int y1, int x2, int y2);
  int setup();
  int is_setup() const { return parse.get_mapped_data() ? 1 : 0; }
  int set_string(const char* text);
  int set_file(const char* path, uint32_t mode);
  int close(int release);
  int translate_to_buffer(xStringPool* pool, tb_options* options);

  char* get_item_buffer() const { return item_text; }
  int get_item_buffer_size() const { return item_buffer_size; }
  const char* get_nbsp() const { return nbsp; }

  sgml_parse parse;
  sgml_element element;
  uint32_t size_stamp = 0;
  char name_stamp[16] = {};
  uint32_t owner_flags = 0;
  mapped_data* own_document = nullptr;
  int default_kind = 0;

 private:
  void attach(dtd* vocabulary);
  void free_own_dtd();

  std::unique_ptr<char[]> item_buffer;
  char* item_text = nullptr;
  int item_buffer_size = 0;
  char nbsp[7] = "&nbsp;";
  // The DTD is the document's (not the caller's): a later setup on another
  // document takes that document's own.
  bool dtd_from_document = false;
};

// One stack entry: the token, the opening tag's position, flags (0x1: text
// was met inside) and four values of the caller's.
struct sgml_stack_s {
  uint32_t token;
  int32_t x, y;
  uint32_t flags;
  int32_t values[4];
};
static_assert(sizeof(sgml_stack_s) == 32);

constexpr uint32_t SSE_HAS_TEXT = 0x1;

class sgml_stack {
 public:
  sgml_stack() = default;
  virtual ~sgml_stack() = default;

  int set_sgml_access(sgml_access* access);
  int initialize_stack();
  int stack_element(sgml_stack_s* entry);
  virtual int add_element(uint32_t token);
  int push(uint32_t token);
  int push(const sgml_stack_s* entry);
  int check_and_pop(uint32_t token, sgml_stack_s* entry);
  int pop(sgml_stack_s* entry);
  int set_stack_position(int depth);
  int get_stack_position() const { return static_cast<int>(entries.size()); }
  int is_stack_empty() const { return entries.empty() ? 1 : 0; }
  uint32_t get_token_at_position(int index) const;
  int does_last_entry_have_pcdata() const;
  int set_caller_value(int index, int which, int value);
  int get_caller_value(int index, int which) const;
  int create_closing_code(xStringPool* pool);
  int create_opening_code(xStringPool* pool);
  const sgml_stack_s* get_entry(int index) const {
    return index >= 0 && index < get_stack_position() ? &entries[static_cast<size_t>(index)] : nullptr;
  }

 protected:
  int push_entry(const sgml_stack_s& entry);
  sgml_access* access = nullptr;
  std::vector<sgml_stack_s> entries;
  // The array exists once initialised or first pushed.
  bool allocated = false;
};

class html_stack : public sgml_stack {
 public:
  html_stack() = default;

  int add_element(uint32_t token) override;
  int add_text();
  int find_block_parent(uint32_t* token) const;
  int has_blocks() const;

  // Indexes of the counters: A, DIV, P, PRE, TABLE, TD, TH, TR.
  int open_count[8] = {};
  int seen_count[8] = {};
  // The entries that the last closing tag closed by implication.
  std::vector<sgml_stack_s> implied;
};
