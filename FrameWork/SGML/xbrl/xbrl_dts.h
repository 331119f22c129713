// A taxonomy (Discoverable Taxonomy Set) as a DTD whose element tokens are
// its concepts, and the process-wide table of well-known XML namespaces
// (W3C, XBRL, Inline XBRL and the taxonomies filings use): tokens, default
// prefixes, URIs, schema locations and descriptions, kept as static members.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/mem.h"

class mapped_data;
struct xsd_load_s;
struct xli_object_s;
struct xli_definition_s;

class xStringPool;

// The namespace class of the library's token words: a well-known namespace's
// token is its list ID OR this.
constexpr uint32_t WK_NAMESPACE_CLASS = 0x60000000u;
// Where the 2003 linkbase namespace stands in the built-in list; the XBRL
// 2.1 XLink namespace answers as this token.
constexpr uint32_t WK_NAMESPACE_XBRLL = 0x60000009u;
inline constexpr const char* XBRL_XLINK_URI = "http://www.xbrl.org/2003/XLink";
// Tokens of the XBRL namespaces in the built-in list.
constexpr uint32_t NS_XBRLDT = 0x60000006u, NS_XBRLDI = 0x60000007u, NS_XBRLI = 0x60000008u, NS_LINK = 0x60000009u,
                   NS_REF_2004 = 0x6000000Au, NS_REF_2006 = 0x6000000Bu, NS_ENUM = 0x6000010Cu, NS_ENUM_2 = 0x6000010Du;

struct xsns_wkent_s {
  uint32_t token;   // list ID OR WK_NAMESPACE_CLASS
  char prefix[64];  // default prefix, at most 62 characters; may be empty
  int32_t schema;   // pool offsets of the schema location, the URI and the name
  int32_t uri;
  int32_t name;
};

// One typed dimension: its element token, its domain (while a load runs the
// offset of the typedDomainRef text in the definition pool, afterwards the
// domain element's token) and the domain's namespace token (0xF0000000 when
// the element was found without one). Stored as three little-endian words.
struct xbrl_typed_def_s {
  uint32_t dimension;
  uint32_t domain;
  uint32_t domain_namespace;
};
static_assert(sizeof(xbrl_typed_def_s) == 12);

// One extensible-enumeration entry: pool offsets of the concept's name as
// the data file writes it, its domain's name and the third column, and the
// fourth column's number.
struct xbrl_ee_entry_s {
  int32_t element;
  int32_t domain;
  int32_t column3;
  int32_t column4;
};

// Bits of a concept's user-data flags word.
constexpr uint32_t XBRL_FLAG_TYPE_MASK = 0xFFFu;
constexpr uint32_t XBRL_FLAG_GROUP_MASK = 0xF000u;
constexpr uint32_t XBRL_FLAG_ABSTRACT = 0x10000u;
constexpr uint32_t XBRL_FLAG_NILLABLE = 0x20000u;
constexpr uint32_t XBRL_FLAG_INSTANT = 0x100000u;
constexpr uint32_t XBRL_FLAG_DURATION = 0x200000u;
constexpr uint32_t XBRL_FLAG_DEBIT = 0x1000000u;
constexpr uint32_t XBRL_FLAG_CREDIT = 0x2000000u;
constexpr uint32_t XBRL_FLAG_EXTENSION = 0x10000000u;
constexpr uint32_t XBRL_FLAG_TYPED_DIMENSION = 0x40000000u;
// The pseudo item type "URIDate", never kept in a flags word.
constexpr uint32_t XBRL_TYPE_URIDATE = 254;
// The taxonomy year code in bits 16-23 of dtd_flags.
constexpr int XBRL_YEAR_SHIFT = 16;
constexpr uint32_t XBRL_YEAR_MASK = 0xFF0000u;
// The words of the EXT record header the typed definitions are written with.
constexpr uint32_t XBRL_EXT_VERSION = 256;
constexpr uint32_t XBRL_EXT_STAMP = 0x4B10D750u;
// The stale check's answer for a compiled DTD behind its taxonomy year.
constexpr int XBRL_DTD_OUT_OF_DATE = static_cast<int>(0x81000001u);

class xbrl_dts : public dtd {
 public:
  xbrl_dts();
  ~xbrl_dts() override;

  // ---- The DTS object ----
  // A bare DTS the caller owns.
  static dtd* create_dtd();
  // Attaches a new DTS as the document's DTD, freed with the document; 0
  // and nothing changed when the document has a DTD already.
  static int set_edit_file_dtd(mapped_data* document);
  // The dimension-instance namespace ("xbrldi") and its vocabulary in any DTD.
  static int add_xbrl_dimns_to_dtd(dtd* target);

  // Item types (bits 0-11) and substitution groups (bits 12-15).
  static int get_xbrlitem_type(uint32_t flags, char* out);
  static int xbrlitem_type_to_flags(const char* type, uint32_t* flags);
  static int get_xbrlitem_sub(uint32_t flags, char* out);

  // Typed dimensions. The name and token forms answer 1 or 0; the element
  // forms fill each output given (domain name buffer of 256 bytes).
  int is_typed_dimension(const char* name);
  int is_typed_dimension(uint32_t token);
  int get_typed_dimension_element(uint32_t dimension, uint32_t* domain, uint32_t* domain_namespace, char* name);
  int get_typed_dimension_element(const char* dimension, uint32_t* domain, uint32_t* domain_namespace, char* name);
  int add_typed_def(uint32_t dimension, const char* reference);

  // Name and token conversions (the DTD engine reaches these virtually).
  int element_to_token(const char* name, uint32_t* token, uint32_t name_space) override;
  int element_to_token(const char* name, uint32_t* token) override;
  int token_to_element(uint32_t token, char* buffer, int* length = nullptr, int* index = nullptr) override;
  // The element of an XLink locator label ("us-gaap_Assets"); the namespace
  // output (may be null) gets the token of the prefix that resolved it.
  int xlink_element_to_token(const char* name, uint32_t* token, uint32_t* name_space);

  // Compiled-DTD hooks: the typed definitions as the EXT record, and the
  // check of a compiled taxonomy against its year.
  int write_extended_data(void* file, dtd_record_header_s* header) override;
  int load_extended_data(void* file, dtd_record_header_s* header) override;
  int load_check_compilied_dtd() override;

  // ---- Loading schemas and linkbases ----
  // Reads the request's document and everything it refers to; the call
  // that supplies no XLink table also resolves typed dimensions and builds
  // the relationships. 0 or a negative error.
  int load_xsd(xsd_load_s* request);
  // Opens one taxonomy file (a name in the program's XBRL/Taxonomies
  // folder, a path, or a URI through the taxonomy cache) and reads it as a
  // schema; `error` (256 bytes, may be null) gets a text on failure.
  int load_taxonomy(xsd_load_s* request, const char* file, char* error);
  int process_reference(xsd_load_s* request, const char* href, int schema_ref);
  int process_namespace_ref(xsd_load_s* request, const char* prefix, const char* uri);
  // With a null request: resets nothing but answers 0 (the counter is the
  // request's own).
  int process_namespace_imp(xsd_load_s* request);
  int process_namespace_err(xsd_load_s* request, uint32_t name_space);
  int process_element(xsd_load_s* request, uint32_t target_namespace);
  int process_typed_def(xsd_load_s* request);
  int write_log(xsd_load_s* request, int type, const char* format, ...) __attribute__((format(printf, 4, 5)));

  // ---- XLink objects (one record per construct of a linkbase) ----
  int process_locator(xsd_load_s* request, int32_t link_role, uint32_t type);
  int process_label(xsd_load_s* request, int* text_object);
  int process_labelarc(xsd_load_s* request);
  int process_roletype(xsd_load_s* request, int* text_object);
  int process_roleref(xsd_load_s* request, uint32_t type);
  int process_arcroleref(xsd_load_s* request);
  int process_presentationlink(xsd_load_s* request, int32_t* link_role);
  int process_definitionlink(xsd_load_s* request, int32_t* link_role);
  int process_calculationlink(xsd_load_s* request, int32_t* link_role);
  int process_referencelink(xsd_load_s* request, int32_t* link_role);
  int process_presentationarc(xsd_load_s* request, int32_t link_role);
  int process_definitionarc(xsd_load_s* request, int32_t link_role);
  int process_calculationarc(xsd_load_s* request, int32_t link_role);
  int process_referencearc(xsd_load_s* request, int32_t link_role);
  int process_referenceref(xsd_load_s* request);
  int process_footnote(xsd_load_s* request, int* text_object);
  int process_footnotearc(xsd_load_s* request);

  // ---- Relationships (built once every file is read) ----
  int process_xlinks(xsd_load_s* request);
  // The definition locator a CommonDomainMembers arc stands for, or ERROR_EOD.
  int process_xlinks_find_def_common(xsd_load_s* request, int arc_index);

  // ---- Sorts and look-ups of the load's tables (0, or ERROR_EOD) ----
  int xlinks_sort(xsd_load_s* request);
  // An object of the type whose first (second) text is `text`; `position`
  // (may be null) gets its place in the sorted order, the first of equals.
  int xlinks_lookup_dat1(xsd_load_s* request, uint32_t type, const char* text, int* index, int* position);
  int xlinks_lookup_dat2(xsd_load_s* request, uint32_t type, const char* text, int* index, int* position);
  int presentation_sort(xsd_load_s* request);
  int presentation_lookup(xsd_load_s* request, int table, uint32_t element, int* index);
  // The first child of a node in child order; `position` its place there.
  int presentation_lookup_child(xsd_load_s* request, int node, int* child, int* position);
  int present_add_children(xsd_load_s* request, int node);
  int calculation_sort(xsd_load_s* request);
  int calculation_insert(xsd_load_s* request, int32_t record);
  int calculation_lookup(xsd_load_s* request, int* index, int table, uint32_t from, uint32_t to);
  int definition_sort(xsd_load_s* request);
  int definition_insert(xsd_load_s* request, int32_t record);
  int definition_lookup(xsd_load_s* request, int* index, int table, uint32_t first, uint32_t second);
  // The definition's second and third orders, made when a caller needs them.
  int definition_prepare(xsd_load_s* request);
  int definition_lookup_by_src(xsd_load_s* request, int* index, int table, uint32_t token);
  int definition_lookup_by_dst(xsd_load_s* request, int* index, int table, uint32_t token);

  // ---- Extensible-enumeration data ----
  // All data files of the DTS's year in the program's XBRL folder, once.
  int load_enumerated_data();
  // The same from another folder (the program's in use).
  int load_enumerated_data_folder(const char* folder);
  // One data file's entries; ERROR_FILE_EXTERNAL when it cannot be opened.
  int load_enumerated_data(const char* file);
  int is_enumerated_list(const char* name);
  int is_enumerated_list(uint32_t token);
  // Each output may be null; the texts stay in the DTS.
  int get_enumerated_list_domain(const char* name, uint32_t* domain, const char** column3, const char** domain_name);
  int get_enumerated_list_domain(uint32_t token, uint32_t* domain, const char** column3, const char** domain_name);
  int build_ee_xbrl_template();
  const char* ee_text(int32_t offset) const {
    return offset > 0 && static_cast<size_t>(offset) < ee_pool.size() ? ee_pool.data() + offset : "";
  }

  // ---- Diagnostic dumps of a finished load (written only in diagnostic
  // mode; each gives 0 but the tree dump, which can fail for memory) ----
  int debug_dump_xlink(xsd_load_s* request);
  int debug_dump_xlink(xsd_load_s* request, const xli_object_s* object);
  int debug_dump_pre(xsd_load_s* request);
  int debug_dump_pre(xsd_load_s* request, int node);
  int debug_dump_pre(xsd_load_s* request, int node, int depth);
  int debug_dump_cal(xsd_load_s* request);
  int debug_dump_cal(xsd_load_s* request, int record);
  int debug_dump_def(xsd_load_s* request);
  int debug_dump_def(xsd_load_s* request, int record);
  int debug_dump_tree(xsd_load_s* request, int node);
  int debug_dump_tree(xsd_load_s* request, const xli_definition_s* record);
  int debug_dump_roles(xsd_load_s* request);
  int definition_dump_children(xsd_load_s* request, int table);
  int definition_dump_children(xsd_load_s* request, int table, uint32_t from);
  // A weight word as the dumps write it (1, -0.5, 12.5).
  static std::string weight_text(uint32_t word);

  uint32_t year_code() const { return (dtd_flags & XBRL_YEAR_MASK) >> XBRL_YEAR_SHIFT; }
  void set_year_code(uint32_t code) {
    dtd_flags = (dtd_flags & ~XBRL_YEAR_MASK) | ((code << XBRL_YEAR_SHIFT) & XBRL_YEAR_MASK);
  }

  // bit 0: the mixed-years warning was written; bit 1: the not-recommended
  // advisory was written. Never cleared.
  uint32_t warn_flags = 0;
  // The extension prefix that the prefix "custom" stands for; empty for none.
  char custom_prefix[32] = {};
  // 1: token_to_element gives names with their namespace prefix.
  int32_t qualify_names = 1;
  std::vector<xbrl_typed_def_s> typed_defs;
  // The typedDomainRef texts while a load runs (offset 0 is no text); null
  // otherwise.
  std::unique_ptr<std::vector<char>> typed_def_pool;
  // Extensible-enumeration data: loaded once (ee_loaded), texts in ee_pool
  // (offset 0 the empty text); the template's offset, -1 until built.
  std::vector<xbrl_ee_entry_s> ee_table;
  std::vector<char> ee_pool;
  bool ee_loaded = false;
  int32_t ee_template = -1;

 private:
  std::string dump_name(uint32_t token);
  std::string table_title(xsd_load_s* request, int table);
  bool definition_root(xsd_load_s* request, int table, std::string* from, std::string* to);

 public:

  // ---- The well-known namespace table ----
  // The table: its entries (wk_mem.used of them from wk_list) and the pool
  // that owns their texts. Readers walking it hold the lock of
  // wk_lock() or run where no load or release can.
  static mem_acd_s wk_mem;
  static xsns_wkent_s* wk_list;
  static xStringPool* wk_pool;
  // Guards loading, release and the look-ups below.
  static std::recursive_mutex& wk_lock();

  // Fills the table from XBRL/namespaces.csv and XBRL/namespaces_ext.csv in
  // the program folder and XBRL/namespaces_ext.csv in the user's
  // application-data folder, or from the built-in list when they give no
  // text. 0 when it is loaded already.
  // The substitution-group code of a group name in bits 12-15 of a flag
  // word (1 item, 2 dimension item, 3 hypercube item, 4 tuple); always 0.
  static int xbrlitem_sub_to_flags(const char* group, uint32_t* flags);
  static int load_wk_namespaces();
  static int release_wk_namespaces();

  // Look-ups: 0, or ERROR_EOD when no entry answers. Each loads first.
  static int uri_to_namespace(const char* uri, uint32_t* token);
  static int nstkn_to_namespace_09(const char* prefix, uint32_t* token);
  static int nstkn_to_namespace_11(const char* prefix, uint32_t* token);
  static int nstkn_to_namespace_12(const char* prefix, uint32_t* token);
  static int nstkn_to_namespace_13(const char* prefix, uint32_t* token);
  static int nstkn_to_namespace_14(const char* prefix, uint32_t* token);
  static int nstkn_to_namespace_15(const char* prefix, uint32_t* token);
  static int nstkn_to_namespace_16(const char* prefix, uint32_t* token);
  static int nstkn_to_namespace_17(const char* prefix, uint32_t* token);
  static int nstkn_to_namespace_18(const char* prefix, uint32_t* token);
  static int nstkn_to_namespace_19(const char* prefix, uint32_t* token);
  static int nstkn_to_namespace_20(const char* prefix, uint32_t* token);
  static int nstkn_to_namespace_21(const char* prefix, uint32_t* token);
  static int nstkn_to_namespace_22(const char* prefix, uint32_t* token);
  static int nstkn_to_namespace_23(const char* prefix, uint32_t* token);
  static int nstkn_to_namespace_24(const char* prefix, uint32_t* token);
  static int nstkn_to_namespace_25(const char* prefix, uint32_t* token);
  static int nstkn_to_namespace_26(const char* prefix, uint32_t* token);

  // Texts of an entry by token. The output is emptied first; a text longer
  // than size - 1 is cut (callers give 256 bytes for URIs and locations
  // and 64 for prefixes, the defaults).
  static int namespace_to_description(uint32_t token, char* out, int size = 256);
  static int namespace_to_uri(uint32_t token, char* out, int size = 256);
  static int namespace_to_file(uint32_t token, char* out, int size = 256);
  static int namespace_to_def_token(uint32_t token, char* out, int size = 64);

  static int is_namespace_prefix_known(const char* prefix);
  static int partial_file_to_namespace(const char* part, uint32_t* token);
  static int file_to_namespace(const char* location, uint32_t* token);

  // The URI of a token for the DTD engine's well-known namespace hook
  // (dtd::set_known_namespace_hook); ERROR_RANGE when no entry has it. The
  // text lives in the table until it is released.
  static int known_namespace_uri(uint32_t token, const char** uri);

  // The built-in list as compiled into the library.
  static const char* built_in_namespace_list();
};
