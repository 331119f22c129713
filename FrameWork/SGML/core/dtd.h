// The document type definition `dtd`: the token lists that turn SGML names
// into 32-bit token words and back, the element-attribute and element-context
// maps, the callback slots of the validators, and the document type record.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "FrameWork/SGML/core/dtd_predef_tables.h"
#include "Platform/win_types.h"

class sgml_element;
class mapped_data;
struct next_item_s;

// Token word kinds (bits 28-31).
constexpr uint32_t TOKEN_KIND_MASK = 0xF0000000u;
constexpr uint32_t TOKEN_KIND_ELEMENT = 0x10000000u;
constexpr uint32_t TOKEN_KIND_CLOSING = 0x20000000u;
constexpr uint32_t TOKEN_KIND_ATTRIBUTE = 0x30000000u;
constexpr uint32_t TOKEN_KIND_MARKUP = 0x40000000u;
constexpr uint32_t TOKEN_KIND_VALUE_TYPE = 0x50000000u;
constexpr uint32_t TOKEN_KIND_NAMESPACE = 0x60000000u;
constexpr uint32_t TOKEN_KIND_PROPERTY = 0x70000000u;
constexpr uint32_t TOKEN_USER_NAMESPACE = 0x8000u;
// "Any namespace" for the namespace-aware look-ups, and their "not found".
constexpr uint32_t TOKEN_ANY_NAMESPACE = 0xF0000000u;

// Markup tokens shared with the tokenizer.
constexpr uint32_t TOKEN_MARKUP_ERROR = 0x40000000u;
constexpr uint32_t TOKEN_MARKUP_COMMENT = 0x40000001u;
constexpr uint32_t TOKEN_MARKUP_DECLARATION = 0x40000002u;
constexpr uint32_t TOKEN_MARKUP_ATTLIST = 0x40000003u;
constexpr uint32_t TOKEN_MARKUP_DOCTYPE = 0x40000004u;
constexpr uint32_t TOKEN_MARKUP_ELEMENT = 0x40000005u;
constexpr uint32_t TOKEN_MARKUP_ENTITY = 0x40000006u;
constexpr uint32_t TOKEN_MARKUP_SERVER_SCRIPT = 0x4000000Au;
constexpr uint32_t TOKEN_MARKUP_XML = 0x40000065u;
constexpr uint32_t TOKEN_MARKUP_CDATA = 0x40000066u;
constexpr uint32_t TOKEN_MARKUP_PI = 0x40000067u;
constexpr uint32_t TOKEN_MARKUP_PHP = 0x400000C9u;

// The XML declaration's pseudo-attributes, outside the lists.
constexpr uint32_t TOKEN_XML_ENCODING = 0x3000C101u;
constexpr uint32_t TOKEN_XML_STANDALONE = 0x3000C102u;
constexpr uint32_t TOKEN_XML_VERSION = 0x3000C103u;
constexpr uint32_t TOKEN_XML_XMLNS = 0x3000C104u;

// dtd_flags bits.
constexpr uint32_t DTD_FLAG_TAG_CASE_MASK = 0x3;
constexpr uint32_t DTD_FLAG_PROPERTY_CASE_MASK = 0x30;
constexpr uint32_t DTD_FLAG_HTML5 = 0x1000;
constexpr uint32_t DTD_FLAG_XML_SYNTAX = 0x2000;
constexpr uint32_t DTD_FLAG_XML_CHAR_REFS = 0x4000;

// One row of a token list (32 bytes).
struct token_entry_s {
  const char* name;
  uint32_t token;
  uint32_t name_space;  // the vocabulary's namespace token, 0 for built-in HTML
  uint64_t reserved;
  uint32_t flags;
};

// A hash of the sorted part's names beside the sorted list: for each name
// (folded as the list compares) the entry the fixed-depth search gives, so
// that a look-up costs one hash and one comparison. It is made when the list
// is sorted and trusted only while the list is as it was then.
struct token_name_index_s {
  // One place of the open-addressed table; a look-up reads one place a probe.
  struct slot_s {
    uint32_t hash;
    int32_t name;                    // an entry of the name, -1 for an empty place
    int32_t found;                   // what the search gives for it, -1 for nothing
    int32_t first;                   // that entry backed up over the same name before it
    uint32_t key_at;                 // where its name, folded as compared, starts in `keys`
    uint32_t key_length;
  };
  std::vector<slot_s> slots;
  std::vector<char> keys;
  int32_t sorted = -1;
  int32_t search_depth = 0;
  int32_t list_flags = 0;
};

// A token list: entries, their name pool and the search state.
struct token_list_s {
  std::vector<token_entry_s> entries;
  std::vector<char> pool;            // the names back to back
  std::vector<int32_t> index;        // entry numbers sorted by token
  // Beside the index: for the largest groups of tokens sharing a high half
  // (the built-in rows: opening and closing tags, attributes), the entry
  // the index search gives, by low half (-1: no entry has that token).
  // Made and dropped with the index.
  struct direct_group_s {
    uint32_t high;
    uint32_t places;
    std::vector<int32_t> entries;
  };
  std::vector<direct_group_s> direct;
  bool index_stale = true;
  bool built = false;                // has a name pool
  int32_t search_depth = 0;
  int32_t sorted_count = 0;
  int32_t list_flags = 0;            // bit 0: names compare byte by byte
  uint32_t generation = 1;           // changes whenever names of the sorted part change
  // The name hash, never changed once made: copies of a list (every DTD's
  // copy of a built-in table) share it until their names change, when
  // their own is made.
  std::shared_ptr<const token_name_index_s> name_index;
  uint32_t name_index_generation = 0;  // the list's generation it was made for
  // The digest of the rows of a built-in table (see dtd::vocabulary_identity),
  // worked out once for the table and copied with it. Trusted only while the
  // copy's generation, size and flags are those it was copied with: every
  // change of its names or order moves the generation, an added row the size.
  uint64_t builtin_digest = 0;
  uint32_t builtin_digest_generation = 0;
  uint32_t builtin_digest_size = 0;
  int32_t builtin_digest_flags = 0;
  // The process's made table this list is a copy of (a built-in table, or
  // one with vocabularies appended to it), trusted while the generation,
  // size and sorted part are those it was copied with: a vocabulary
  // appended to such a copy takes the table made from the same table, rows
  // and flags.
  std::shared_ptr<const token_list_s> copied_from;
  uint32_t copied_generation = 0;
};
constexpr int32_t TOKEN_LIST_CASE_SENSITIVE = 0x1;

// One map row, element-attribute or element-context (12 bytes).
struct dtd_eal_s {
  uint32_t element;
  uint32_t second;
  uint32_t value;
};
using dtd_ecl_s = dtd_eal_s;

// Rows sorted by element, then by second. The rows are read-only and
// shared: the DTDs loaded from one compiled-in set hold the same rows, and a
// load always puts in new rows (set_rows) instead of changing them in place.
struct dtd_map_s {
  std::shared_ptr<const std::vector<dtd_eal_s>> shared_rows;
  int32_t search_depth = 0;
  bool loaded = false;
  // The digest of the rows (see dtd::vocabulary_identity) while they are
  // the rows at `digest_of`: rows never change, so it holds for every copy.
  uint64_t rows_digest = 0;
  const void* digest_of = nullptr;

  const std::vector<dtd_eal_s>& rows() const {
    static const std::vector<dtd_eal_s> no_rows;
    return shared_rows ? *shared_rows : no_rows;
  }
  void set_rows(std::vector<dtd_eal_s> made) {
    shared_rows = std::make_shared<const std::vector<dtd_eal_s>>(std::move(made));
    rows_digest = 0;
    digest_of = nullptr;
  }
};

// A map search: the element, its head row and the current row.
struct dtd_context_s {
  uint32_t element;
  int32_t head;
  int32_t current;
};

// What a document's DOCTYPE and XML declaration say (664 bytes).
struct doc_type_s {
  char root_name[32];
  char keyword[32];
  char public_id[128];
  char system_id[256];
  uint32_t detected_kind;
  uint32_t version;
  uint32_t syntax;      // 1 HTML, 2 XML
  uint32_t level;       // 1 final, 2 loose, 3 transitional, 4 strict, 5 basic, 6 frameset
  uint32_t convention;  // 1 HTML, 2 XML
  uint32_t reserved;
  char xml_declaration[64];
  char root_namespace[128];
};
static_assert(sizeof(doc_type_s) == 664);

// A namespace declaration read from a document (1,092 bytes).
struct nsd_entry_s {
  char prefix[64];
  char uri[512];
  char text[512];
  uint32_t flags;
};

// Token user data (40 bytes): caller words and two texts kept in the user pool.
struct token_user_s {
  int32_t token;
  int32_t kind;  // 0 element, 1 attribute, 2 namespace, 3 CSS property, 4 entity
  uint64_t data_1;
  const char* text_1;
  const char* text_2;
  uint64_t data_2;
};

struct tud_list_s {
  std::vector<token_user_s> rows;
  std::vector<char> pool;
  int32_t search_depth = 0;
  int32_t sorted_count = 0;
};

struct dtd_record_header_s;

// Callback forms of the validator slots.
using dtd_attribute_validator = int (*)(sgml_element* element, uint32_t attribute, const char* text, uint32_t* value,
                                        uint32_t value_type, char* message);
using dtd_keyword_to_string = int (*)(sgml_element* element, uint32_t attribute, uint32_t value, char* text);
using dtd_css_validator = int (*)(sgml_element* element, uint32_t token, char* value, int* slot, int position);
// Tells the CSS validator the declaration position an element's style last
// gave it, as a run of the validator over that style would have left it.
using dtd_css_position_note = void (*)(sgml_element* element, int position);
// What the CSS validator holds of those notes: the position last noted for
// `element` (-1 when the last was another element's), and in `notes` how
// many notes this thread has made, so that a caller can tell whether a run
// noted anything.
using dtd_css_position_seen = int (*)(const sgml_element* element, uint64_t* notes);
class sgml_parse;
// The EDGAR checks of an element (tag) and of a character-data item: a
// message and its severity, or an empty message and severity 0.
using dtd_edgar_element_callback = int (*)(sgml_element* element, char* message, int* severity);
using dtd_edgar_text_callback = int (*)(sgml_parse* parser, char* message, int* severity);

// The next change number of the process: each write to a DTD's tables
// gives the DTD a new one, so that no two states of any DTDs (one freed
// and another made at its address among them) share a number.
uint64_t dtd_next_change();

// A field of the tables whose every write that changes it gives its DTD a
// new change number (dtd::changes); it reads as its value.
template <typename T>
class dtd_counted {
 public:
  explicit dtd_counted(uint64_t* changes) : changes_(changes) {}
  dtd_counted(const dtd_counted&) = delete;
  dtd_counted& operator=(const dtd_counted& other) { return *this = other.value_; }
  dtd_counted& operator=(T value) {
    if (!(value_ == value)) {
      value_ = value;
      *changes_ = dtd_next_change();
    }
    return *this;
  }
  dtd_counted& operator|=(T bits) { return *this = static_cast<T>(value_ | bits); }
  dtd_counted& operator&=(T bits) { return *this = static_cast<T>(value_ & bits); }
  dtd_counted& operator^=(T bits) { return *this = static_cast<T>(value_ ^ bits); }
  operator T() const { return value_; }
  T get() const { return value_; }

 private:
  T value_{};
  uint64_t* changes_;
};

constexpr int DTD_VALIDATOR_SLOTS = 8;
constexpr uint32_t DTD_CLASS_STAMP = 8360;
// Names given out are at most this long (a caller's name buffer is 256 bytes).
constexpr int DTD_NAME_BUFFER = 256;

class dtd {
 public:
  dtd();
  virtual ~dtd();
  dtd(const dtd&) = delete;
  dtd& operator=(const dtd&) = delete;

  // The seven virtual operations; in dtd the file and namespace hooks do nothing.
  virtual int write_extended_data(void* file, dtd_record_header_s* header);
  virtual int load_extended_data(void* file, dtd_record_header_s* header);
  virtual int load_check_compilied_dtd();
  virtual int element_to_token(const char* name, uint32_t* token, uint32_t name_space);
  virtual int element_to_token(const char* name, uint32_t* token);
  virtual int token_to_element(uint32_t token, char* buffer, int* length = nullptr, int* index = nullptr);
  virtual int load_namespaces_from_element(sgml_element* element);

  // ---- Compiled DTD files ----
  // The tag is at most 7 characters (longer tags are cut); null is empty.
  int write_compiled_to_file(const char* file_name, const char* tag);
  int write_compiled_to_file(HANDLE file, const char* tag);
  int write_token_list(HANDLE file, token_list_s* list, const char* name);
  // 0, or 0x84001000-0x8400F000 with the failing step (0x100-0x500 added
  // for the token list), or a fatal error of the file layer.
  int load_compiled_from_file(const char* file_name, const char* tag);
  int load_compiled_from_file(HANDLE file, const char* tag);
  int load_token_list(HANDLE file, dtd_record_header_s* header, token_list_s* list);
  int load_token_user_data(HANDLE file, dtd_record_header_s* header, tud_list_s* list);

  int class_init();
  int release_tables();
  bool is_valid_class() const { return size_stamp == DTD_CLASS_STAMP; }

  static dtd* create_dtd();
  static int release_dtd(dtd* object);

  // Callback slots.
  int add_attribute_validator(dtd_attribute_validator fn);
  int add_keyword_to_string(dtd_keyword_to_string fn);

  // Token lists.
  int load_fixed_token_list(token_list_s* list, const predef_token_list_s* rows);
  // What load_fixed_token_list makes of a compiled-in table (one of the
  // predef_ tables, whose address stays the same) into an empty list with
  // the list's flags, in one of three forms: as loaded; then its names put
  // in lower case and sorted again; the same, compared byte by byte from
  // then on. Each is built once per process and copied.
  enum { BUILTIN_AS_COMPILED = 0, BUILTIN_LOWER = 1, BUILTIN_LOWER_EXACT = 2 };
  int load_builtin_token_list(token_list_s* list, const predef_token_list_s* rows, int form);
  int append_fixed_token_list(token_list_s* list, const predef_token_list_s* rows, uint32_t name_space,
                              int leave_unsorted = 0);
  int add_token_to_entry(token_list_s* list, const token_entry_s* entry);
  int rename_token_entry(token_list_s* list, int index, const char* name);
  int set_token_case(token_list_s* list, int lower);
  // The element and attribute names compared without case from now on (an
  // HTML reader's upper-case tags recognised), their name hash made again
  // for that comparison so that look-ups keep to it.
  void compare_names_without_case();
  int sort_token_list(token_list_s* list);
  int string_to_entry_index(token_list_s* list, const char* name, int* index);
  int token_to_entry_index(token_list_s* list, uint32_t token, int* index);
  int token_index_check(token_list_s* list);
  static int scan_token_list(const uint32_t* tokens, uint32_t token);

  // Per-list conversions.
  int element_get_flags(uint32_t token, uint32_t* flags);
  int element_get_entry(uint32_t token, token_entry_s* entry);
  int element_get_entry(int index, token_entry_s* entry);
  int attribute_to_token(const char* name, uint32_t* token);
  int attribute_to_token(const char* name, uint32_t* token, uint32_t name_space);
  // An attribute as an element's tag names it: in the namespace given (the
  // attribute's prefix, or for an unprefixed attribute its element's) first,
  // then by name alone; 0 or a heap text as the namespace means none.
  int attribute_to_token_scoped(const char* name, uint32_t* token, uint32_t name_space);
  int token_to_attribute(uint32_t token, char* buffer, int* length = nullptr, int* index = nullptr);
  int attribute_get_entry(uint32_t token, token_entry_s* entry);
  int attribute_get_entry(int index, token_entry_s* entry);
  int namespace_to_token(const char* prefix, uint32_t* token);
  int token_to_namespace(uint32_t token, char* buffer, int* length = nullptr, int* index = nullptr);
  int namespace_get_entry(int index, token_entry_s* entry);
  int property_to_token(const char* name, uint32_t* token);
  int token_to_property(uint32_t token, char* buffer, int* length = nullptr, int* index = nullptr);
  int char_entity_to_value(const char* name, uint32_t* value);
  int value_to_char_entity(uint32_t value, char* buffer);
  int char_entity_get_entry(int index, token_entry_s* entry);

  int force_dtd_case(uint32_t letter_case);

  // ---- DTD kinds and document types ----
  int default_html(uint32_t kind, const doc_type_s* record);
  int default_css();
  int default_char_set();
  static int get_default_html();
  static int set_default_html(int kind);
  static int dtd_type_to_name(uint32_t kind, char* buffer);
  static int doctype_parse(const char* text, doc_type_s* record);
  static int doctype_parse_item(const char* text, char* buffer, int* position, int size);
  static int doctype_create(doc_type_s* record, char* buffer);
  // The letter case of element names in a text's first 40 tags: 0 none,
  // 1 mixed, 2 upper, 3 lower.
  static int doctype_get_tag_case(const char* text);
  // Reads a document's head without loading a DTD: the detected kind ORed
  // with 0x100000 (XML declaration), 0x200000 (html) and 0x1000000
  // (DOCTYPE), also stored in *word. Every output may be null.
  static int parse_dtd_info(const char* text, doc_type_s* record, uint32_t* word, int* letter_case,
                            std::vector<nsd_entry_s>* xmlns);
  static int parse_dtd_info(mapped_data* document, doc_type_s* record, uint32_t* word, int* letter_case,
                            std::vector<nsd_entry_s>* xmlns);
  // From a scanner cursor bound to a document (read in markup mode); a
  // failed read is returned.
  static int parse_dtd_info(next_item_s* cursor, doc_type_s* record, uint32_t* word, int* letter_case,
                            std::vector<nsd_entry_s>* xmlns);
  // The XML Schema vocabulary: kind 160, dtd_flags 0x1003.
  int default_xsd();
  // A document's own DTD: created on first demand and stored with its
  // release callback in the document, which frees it when it goes.
  static int set_edit_file_dtd(mapped_data* document, int skip_reading, uint32_t kind);
  static int release_edit_file_dtd(mapped_data* document);
  static int release_edit_file_dtd_callback(mapped_data* document);
  // Chooses and loads this DTD from the document's head, namespace
  // declarations and file type; kind is the caller's wish (0 for none).
  int set_dtd_from_file(mapped_data* document, uint32_t kind);
  // Installs the two EDGAR validation callbacks.
  int append_edgar_validation();
  // Kind 7 rebuilds this DTD as Inline XBRL; the other kinds change nothing.
  int change_html_dtd(mapped_data* document, uint32_t kind);
  static bool is_dtd_xml(uint32_t type_word);
  bool is_dtd_xml() const;
  static bool is_dtd_tag_case_loose(uint32_t type_word);
  bool is_dtd_tag_case_loose() const { return is_dtd_tag_case_loose(dtd_type); }
  static bool is_dtd_basic_html(uint32_t type_word);
  bool is_dtd_basic_html() const;
  bool use_inline_span() const;
  // The fifteen selection names into a combo box, the row of kind selected
  // (ERROR_SOFT when it has none); and the kind of the selected row.
  static int cb_set_html_selection(HWND window, int control, uint32_t kind);
  static int cb_get_html_selection(HWND window, int control, int ignored = 0);
  // Diagnostic dumps (written only in diagnostic mode); each gives 0.
  int debug_dtd_dump();
  int debug_token_list_dump(token_list_s* list);
  int debug_token_user_dump();
  int debug_token_user_check();
  // The CSS property validator that default_html and default_css install;
  // the CSS model registers it at start-up (the core cannot call up to it).
  static void set_css_validator_hook(dtd_css_validator fn);
  static void set_css_position_hook(dtd_css_position_note fn);
  static dtd_css_position_note css_position_hook();
  static void set_css_position_seen_hook(dtd_css_position_seen fn);
  static dtd_css_position_seen css_position_seen_hook();

  // Maps.
  int load_element_atrribute_list(const predef_map_row_s* rows, int count);
  int load_element_context_list(const predef_map_row_s* rows, int count);
  int eal_find_first_entry(dtd_context_s* ctx, uint32_t element, uint32_t* value);
  int ecl_find_first_entry(dtd_context_s* ctx, uint32_t element, uint32_t* value);
  int eal_find_entry(dtd_context_s* ctx, uint32_t element, uint32_t attribute, uint32_t* value);
  int ecl_find_entry(dtd_context_s* ctx, uint32_t element, uint32_t parent, uint32_t* value);
  int eal_get_next_entry(dtd_context_s* ctx, uint32_t* second, uint32_t* value);
  int ecl_get_next_entry(dtd_context_s* ctx, uint32_t* second, uint32_t* value);

  // ---- Namespace declarations of the document (the xmlns table) ----
  // The static forms work on any collection; the members on this DTD's.
  static int xmlns_add_tag(std::vector<nsd_entry_s>& table, const char* tag);
  int xmlns_add_tag(const char* tag) { return xmlns_add_tag(xmlns_to_change(), tag); }
  static int xmlns_add_entry(std::vector<nsd_entry_s>& table, const char* prefix, const char* uri);
  int xmlns_add_entry(const char* prefix, const char* uri) { return xmlns_add_entry(xmlns_to_change(), prefix, uri); }
  // The declarations as they stand, and to be changed (which counts as a
  // change of the tables: the table is written at once, not kept).
  const std::vector<nsd_entry_s>& xmlns_table() const { return xmlns; }
  std::vector<nsd_entry_s>& xmlns_to_change() {
    note_change();
    return xmlns;
  }
  static int xmlns_get_entry(const std::vector<nsd_entry_s>& table, int index, nsd_entry_s* entry);
  int xmlns_get_entry(int index, nsd_entry_s* entry) const { return xmlns_get_entry(xmlns, index, entry); }
  int xmlns_get_entry_count() const { return static_cast<int>(xmlns.size()); }
  static int xmlns_find_prefix(const std::vector<nsd_entry_s>& table, const char* prefix);
  int xmlns_find_prefix(const char* prefix) const { return xmlns_find_prefix(xmlns, prefix); }
  static int xmlns_find_url(const std::vector<nsd_entry_s>& table, const char* uri);
  int xmlns_find_url(const char* uri) const { return xmlns_find_url(xmlns, uri); }
  static int xmlns_find_url(const std::vector<nsd_entry_s>& table, uint32_t name_space);
  int xmlns_find_url(uint32_t name_space) const { return xmlns_find_url(xmlns, name_space); }
  // The table ends at a row whose URI is empty.
  static int xmlns_create_root_element(const nsd_entry_s* table, const char* element, char* buffer, int size);
  int xmlns_create_root_element(const char* element, char* buffer, int size);
  int xmlns_add_duplicate_url_prefix_tokens();

  // The URI of a well-known namespace token (xml, xmlns, XML Schema and its
  // instance, XLink, Inline XBRL); ERROR_RANGE when the list lacks it. The
  // XBRL model may install its own list.
  using known_namespace_lookup = int (*)(uint32_t name_space, const char** uri);
  static int known_namespace_uri(uint32_t name_space, const char** uri);
  static void set_known_namespace_hook(known_namespace_lookup fn);

  // ---- User namespaces ----
  int remove_user_namespaces();
  int remove_elements_for_namespace(uint32_t name_space);
  int remove_attributes_for_namespace(uint32_t name_space);

  // ---- Token user data (texts kept in the user pool) ----
  int add_token_user_data(const token_user_s* row);
  int get_token_user_data_index(int kind, uint32_t token, int* index);
  int remove_token_user_data(int index);
  int sort_token_user_data();
  int test_alloc_user_pool(int bytes);
  int add_data_user_pool(const char* text, const char** pointer);

  // Exported for derived vocabularies; they do nothing here.
  int delete_clean_up() { return 0; }
  int delete_token_entry() { return 0; }
  int delete_token_index() { return 0; }
  int delete_token_namespace() { return 0; }
  int get_pointer_array() { return 0; }

  uint32_t size_stamp = 0;
  uint32_t content_kind = 0;
  uint32_t block_length = 0;
  char class_name[32] = {};
  char reserved_text_1[512] = {};
  char description[512] = {};
  char reserved_text_2[516] = {};

  token_list_s elements;
  token_list_s attributes;
  token_list_s namespaces;
  token_list_s properties;
  token_list_s entities;
  dtd_map_s eam;
  dtd_map_s ecm;
  tud_list_s user_data;

  doc_type_s doc_type = {};
  dtd_counted<uint32_t> dtd_type{&change_count};
  // The value checks in their slots (add_attribute_validator fills them).
  std::span<const dtd_attribute_validator, DTD_VALIDATOR_SLOTS> attribute_validator_slots() const {
    return std::span<const dtd_attribute_validator, DTD_VALIDATOR_SLOTS>(attribute_validators);
  }
  dtd_keyword_to_string keyword_to_strings[DTD_VALIDATOR_SLOTS] = {};
  dtd_counted<dtd_css_validator> css_validator{&change_count};
  dtd_edgar_element_callback edgar_element_callback = nullptr;
  dtd_edgar_text_callback edgar_text_callback = nullptr;
  dtd_counted<uint32_t> dtd_flags{&change_count};
  // A number of its own each time the tables start afresh (class_init, and
  // so every reload), so that what was read through one set of tables is
  // not taken for another's at the same address.
  dtd_counted<uint64_t> tables_generation{&change_count};

  // The tables' change number: a new one, never given before in the
  // process, after every change of what a read through them depends on
  // (the lists' names, tokens, flags and order, the maps, the token user
  // data, the namespace declarations, the kind, the flags and the checks).
  // A reader that keeps what it read through them compares this one word.
  // The dtd's own members and the counted fields give it; code that writes
  // a list's or the user data's fields directly calls note_change.
  uint64_t changes() const { return change_count; }
  void note_change() { change_count = dtd_next_change(); }
  // A digest of what the tables hold (every list's names and tokens, the
  // maps, the namespaces, the document type, the flags and the callbacks
  // set): two loads of the same vocabulary give the same number, so what
  // was read through one set of tables serves the next set made alike.
  // Worked out again when the change number moved.
  uint64_t vocabulary_identity();

 protected:
  int name_to_token_in(token_list_s* list, const char* name, uint32_t* token, uint32_t name_space);
  int token_to_name_in(token_list_s* list, uint32_t token, char* buffer, int* length, int* index, int letter_case);
  int debug_search_test(token_list_s* list);
  static int map_load(dtd_map_s* map, const predef_map_row_s* rows, int count);
  // map_load for a compiled-in row set (its address stays the same): sorted
  // once per process and copied.
  static int map_load_builtin(dtd_map_s* map, const predef_map_row_s* rows, int count);
  static int map_find_first(const dtd_map_s* map, dtd_context_s* ctx, uint32_t element, uint32_t* value);
  static int map_find(const dtd_map_s* map, dtd_context_s* ctx, uint32_t element, uint32_t second, uint32_t* value);
  static int map_get_next(const dtd_map_s* map, dtd_context_s* ctx, uint32_t* second, uint32_t* value);

 private:
  uint64_t change_count = 0;
  dtd_attribute_validator attribute_validators[DTD_VALIDATOR_SLOTS] = {};
  std::vector<nsd_entry_s> xmlns;
  // The change number the identity was worked out for, kept under a
  // sequence count, so that the many readers of an unchanged identity take
  // no lock: odd while the one writer, holding the identity lock, stores
  // them.
  std::atomic<uint64_t> identity_sequence{0};
  std::atomic<uint64_t> identity_value{0};
  std::atomic<uint64_t> identity_changes{0};
  uint64_t identity_if_kept(uint64_t changes) const;
  uint64_t identity_digest();
};

// The search depth of a sorted list of `count` entries: 2 plus the number of
// halvings until the count reaches 0.
int dtd_search_depth(int count);
