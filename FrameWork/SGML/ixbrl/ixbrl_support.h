// ixbrl_support: the Inline XBRL tools. The map of one XHTML document's
// Inline XBRL layer (entries with their positions, records and texts, built
// in one parser pass and read by the XBRL model and the script functions),
// and the proposal of a format (transformation) for a displayed value.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/ixbrl/ixbrl_map_records.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/ui/progress.h"

class mapped_data;
class sgml_access;
class edit_data_exchange;
class xStringPool;
class ixbrl_support;
struct ixbrl_walk;
struct ix_chain_sets;

// Kinds of data a caller expects, for get_transformation_for_data.
constexpr int IXS_KIND_FALSE = 1;
constexpr int IXS_KIND_TRUE = 2;
constexpr int IXS_KIND_BALLOT_BOX = 3;
constexpr int IXS_KIND_YES_NO_BOX = 4;
constexpr int IXS_KIND_DATE = 5;
constexpr int IXS_KIND_DAY_MONTH = 6;
constexpr int IXS_KIND_MONTH_YEAR = 7;
constexpr int IXS_KIND_NO_CONTENT = 8;
constexpr int IXS_KIND_NUMBER = 9;
constexpr int IXS_KIND_DASH = 10;
constexpr int IXS_KIND_DURATION_YEARS = 14;
constexpr int IXS_KIND_DURATION_MONTHS = 15;
constexpr int IXS_KIND_DURATION_WEEKS = 16;
constexpr int IXS_KIND_DURATION_DAYS = 17;
constexpr int IXS_KIND_DURATION_HOURS = 18;
constexpr int IXS_KIND_DURATION_WORDS = 19;
constexpr int IXS_KIND_EXCHANGE = 20;
constexpr int IXS_KIND_STATE = 21;
constexpr int IXS_KIND_COUNTRY = 22;
constexpr int IXS_KIND_EDGAR_STATE_COUNTRY = 23;
constexpr int IXS_KIND_FILER_CATEGORY = 24;

// Option and ownership bits of ixbrl_support::flags.
// Facts, footnotes, continuations and exclusions nested deeper than this
// inside each other refuse the document (ERROR_OVERFLOW): each keeps a copy
// of the text below it, so the depth bounds the copies a document makes.
constexpr int IX_MAX_CONTENT_DEPTH = 32;

constexpr uint32_t IXF_OWN_ACCESS = 0x1;
constexpr uint32_t IXF_SILENT = 0x10000;
constexpr uint32_t IXF_REFUSE_CONFORM = 0x20000;
constexpr uint32_t IXF_IDS_UNSORTED = 0x100000;

// A progress window bound to a map.
class ixbrl_progress : public progress {
 public:
  ~ixbrl_progress() override;
  int setup_progress(ixbrl_support* map);
  ixbrl_support* map = nullptr;
};

// A message log bound to a map.
class ixbrl_log : public log {
 public:
  ~ixbrl_log();
  int setup_log(ixbrl_support* map);
  ixbrl_support* map = nullptr;
};

class ixbrl_support {
 public:
  ixbrl_support();
  ~ixbrl_support();
  ixbrl_support(const ixbrl_support&) = delete;
  ixbrl_support& operator=(const ixbrl_support&) = delete;

  // ---- Life ----
  int set_map_class(mapped_data* document);
  int set_sgml_class(sgml_access* access);
  int release_ixbrl();
  int set_error_log(class log* target);
  int set_error_level(int level);
  int set_silent(int on);

  // ---- Mapping ----
  int map_ixbrl_data(mapped_data* document = nullptr);
  int map_ixbrl_data(const char* file_name, uint32_t map_flags);
  int map_ixbrl_data(sgml_access* access);
  // Maps the exchange's document, giving it an Inline XBRL DTD first when
  // it is not typed as Inline XBRL (refused with the refuse-to-conform flag).
  int map_ixbrl_data(edit_data_exchange* exchange);
  int has_ixbrl(int ask_only, int window, int force);
  // Gives the document (or the attached one) a DTD that knows Inline XBRL.
  int conform_dtd(mapped_data* document);

  // ---- Entries and strings ----
  int map_get_count() const { return static_cast<int>(map.size()); }
  const ix_map_s* map_get_entry(int index) const {
    return index >= 0 && index < map_get_count() ? &map[static_cast<size_t>(index)] : nullptr;
  }
  int map_get_item_type(int index, uint32_t* token) const;
  int find_map_item_by_type(int kind, int* from) const;
  int find_map_position(int column, int line, int* from) const;
  const char* get_map_string_pointer(int index) const;
  int get_map_string(int index, char* buffer, int size) const;
  int set_map_string(const char* text, int* index);
  int set_map_string(const char* text, int length, int* index);
  int map_get_schema_reference(char* buffer, int size = 4096) const;

  // ---- Records ----
  template <class Record>
  int put_data(const Record& record, int* offset) {
    return put_item_data(&record, static_cast<int>(sizeof record), offset);
  }
  template <class Record>
  int get_data(int offset, Record* record) {
    return get_item_data(offset, record, static_cast<int>(sizeof *record));
  }
  int get_map_entry(int entry, ix_non_fraction_s* record);
  int get_map_entry(int entry, ix_non_numeric_s* record);
  int get_map_entry(int entry, ix_context_s* record);
  int get_map_entry(int entry, ix_unit_s* record);
  int get_map_entry(int entry, ix_continuation_s* record);
  int get_map_entry(int entry, ix_footnote_s* record);
  int get_map_entry(int entry, ix_exclude_s* record);
  int get_map_entry(int entry, ix_header_s* record);
  int get_map_entry(int entry, ix_relationship_s* record);
  int get_map_entry(int entry, ix_sec_hidden_s* record);
  // Rewrites a stored header record; only offsets of header entries.
  int replace_data(const ix_header_s& record, int offset);
  static void clear_fact_structure(ix_non_fraction_s* record);
  static void clear_fact_structure(ix_non_numeric_s* record);
  static void clear_structure(ix_relationship_s* record);

  // Attributes of the element the access is on.
  int non_fraction_to_structure(ix_non_fraction_s* record);
  int non_numeric_to_structure(ix_non_numeric_s* record);
  int continuation_to_structure(ix_continuation_s* record);
  int footnote_to_structure(ix_footnote_s* record);
  int relationship_to_structure(ix_relationship_s* record);
  int continuation_validate(const ix_continuation_s& record, int entry, const char* name);
  int footnote_validate(const ix_footnote_s& record, int entry, const char* name);

  // ---- Fact content (over the map's access) ----
  int get_adjusted_numeric_content(ix_position_s* position, ix_gnc_pos_s* numeric);
  static int get_adjusted_numeric_content(sgml_access* access, ix_position_s* position, ix_gnc_pos_s* numeric);
  int get_adjusted_entity_content(ix_position_s* position);
  int adjust_numeric_data_position(ix_position_s* position);
  int adjust_numeric_text_data_position(ix_position_s* position);
  int adjust_noncontent_data_position(ix_position_s* position);
  int adjust_zerodash_data_position(ix_position_s* position);
  int is_zerodash_data_position(ix_position_s* position);
  int get_adjusted_textblock_content(ix_position_s* position);
  // Mode 1: a selection that leaves an element while none was open at its
  // first text is worked out again from the element before it.
  int get_adjusted_textual_content(ix_position_s* position, int mode);
  // The pieces of a text continued over page breaks, within the range's
  // content: the first after the range's start, then each after the
  // segment's content end. 2 with the segment's content set, ERROR_EOD when
  // no segment is left, or an error of the parser.
  int get_continuation_start(const ix_position_s* range, ix_position_s* segment);
  int get_continuation_segment(const ix_position_s* range, ix_position_s* segment);
  int get_continuation_segment(int entry, char* buffer, int size);
  int remove_bad_exclusions();
  int get_html_head_location(ix_map_s* entry);

  // ---- Records on the element the access is on, and back ----
  int non_fraction_to_element(const ix_non_fraction_s& record);
  int non_numeric_to_element(const ix_non_numeric_s& record);
  int continuation_to_element(const ix_continuation_s& record);
  int footnote_to_element(const ix_footnote_s& record);
  int relationship_to_element(const ix_relationship_s& record);
  int sec_hidden_to_element(const ix_sec_hidden_s& record);
  // Records with texts of their own (a denominator has the numerator's form).
  int fraction_to_structure(ix_fraction_s* record);
  int fraction_to_element(const ix_fraction_s& record);
  int tuple_to_structure(ix_tuple_s* record);
  int tuple_to_element(const ix_tuple_s& record);
  int numerator_to_structure(ix_numerator_s* record);
  int numerator_to_element(const ix_numerator_s& record);
  int references_to_structure(ix_references_s* record);
  int references_to_element(const ix_references_s& record);
  // The tag at a map entry's start, or at an area's start (the area gets
  // the tag's own), read into a record.
  int load_non_fraction_tag(int entry, ix_non_fraction_s* record);
  int load_non_fraction_tag(edit_area_s* area, ix_non_fraction_s* record);
  int load_non_numeric_tag(int entry, ix_non_numeric_s* record);
  int load_non_numeric_tag(edit_area_s* area, ix_non_numeric_s* record);
  int load_continuation_tag(int entry, ix_continuation_s* record);
  int load_continuation_tag(edit_area_s* area, ix_continuation_s* record);
  int load_footnote_tag(int entry, ix_footnote_s* record);
  int load_footnote_tag(edit_area_s* area, ix_footnote_s* record);
  int load_relationship_tag(int entry, ix_relationship_s* record);
  int load_relationship_tag(edit_area_s* area, ix_relationship_s* record);

  // ---- Edits: entries that exist only in the map until a commit ----
  int add_fact_to_map(const ix_non_fraction_s& record, int adjust);
  int add_fact_to_map(const ix_non_numeric_s& record);
  int add_footnote(const ix_footnote_s& record);
  int add_continuation(const ix_continuation_s& record);
  int add_exclude(const ix_exclude_s& record);
  int add_relationship(const ix_relationship_s& record);
  int add_sec_hidden(const ix_sec_hidden_s& record, int mode);
  int add_contexts(const char* text);
  int add_units(const char* text);
  int add_schema_reference(const char* text);
  int add_html_header();
  int add_namespaces(const nsd_entry_s* entry);
  int xmlns_add_entry(const nsd_entry_s& entry);
  int xmlns_add_entry(const char* prefix, const char* uri);
  int xmlns_find_prefix(const char* prefix) const;
  int xmlns_find_url(const char* uri) const;
  // The eleven declarations an Inline XBRL root carries by default; the
  // table ends with an entry whose URI is empty.
  static const nsd_entry_s* default_namespaces();

  // ---- Commit and removal ----
  // Writes every pending entry and the header block into the document as
  // one transaction; the number of entries written (plus 1 for a schema
  // reference), or the first error.
  int commit_changes(edit_data_exchange* exchange, progress* window, class log* messages);
  // Strips the Inline XBRL layer, leaving plain EDGAR HTML.
  int remove_ixbrl(edit_data_exchange* exchange, progress* window);
  static int has_xhtml(mapped_data* document);
  static int make_xhtml(mapped_data* document, xStringPool* pool, class log* messages, uint32_t options);

  // ---- Id index, continuation table, element list ----
  int map_add_id(const char* text, uint32_t token, int entry, int column, int line);
  int map_sort_ids();
  int map_find_id(const char* text);
  const ix_id_s* map_get_id(int index) const {
    return index >= 0 && index < static_cast<int>(ids.size()) ? &ids[static_cast<size_t>(index)] : nullptr;
  }
  int map_cm_find(const char* text);
  int map_cm_get_count() const { return static_cast<int>(continuations.size()); }
  const ix_cm_s* map_cm_get(int index) const {
    return index >= 0 && index < map_cm_get_count() ? &continuations[static_cast<size_t>(index)] : nullptr;
  }
  int element_list_get_count() const { return static_cast<int>(elements.size()); }
  const ix_element_s* element_list_get(int index) const {
    return index >= 0 && index < element_list_get_count() ? &elements[static_cast<size_t>(index)] : nullptr;
  }
  int linkbase_get_count() const { return static_cast<int>(linkbases.size()); }
  const ix_linkbase_ref_s* linkbase_get(int index) const {
    return index >= 0 && index < linkbase_get_count() ? &linkbases[static_cast<size_t>(index)] : nullptr;
  }


  // The format for the text: 0 with *code 0x38000000 plus the format's
  // index in the Inline XBRL format list, or ERROR_EOD when no test of the
  // kind's chain fits. Option 1 lets a number be given in words. The UTF-8
  // form takes texts shorter than 512 characters.
  static int get_transformation_for_data(const char16_t* text, int kind, uint32_t* code, int option);
  static int get_transformation_for_data(const char* text, int kind, uint32_t* code, int option);

  // ---- State (read by the loaders) ----
  mapped_data* document = nullptr;
  sgml_access* access = nullptr;
  uint32_t flags = 0;
  uint32_t error_state = 0;
  uint32_t map_state = 0;
  int32_t edit_stamp = 0;
  edit_area_s header_area = {-1, -1, -1, -1};
  int32_t references_checked = 0;
  char schema_reference[4096] = {};
  int32_t schema_x = -1, schema_y = -1;
  std::vector<nsd_entry_s> namespaces;
  mapped_data* own_document = nullptr;
  class log* error_log = nullptr;
  ixbrl_progress* progress_window = nullptr;
  int32_t advisory_level = 2, warning_level = 3, error_level = 4;

 private:
  friend struct ixbrl_walk;
  int initialize_local_parse(mapped_data* target);
  int initialize_map();
  int internal_error(const char* name, int step, int code) const;
  int put_item_data(const void* record, int size, int* offset);
  int get_item_data(int offset, void* record, int size);
  template <class Record>
  int get_entry_record(int entry, int kind, Record* record);
  int map_add_element(const ix_element_s& item);
  int map_sort_element_list();
  int continuation_check();
  int follow_continuation_chain(int at, int chain, ix_chain_sets& sets, log_entry_s* entry);
  int map_ixbrl_eal_check();
  int setup_for_add();
  int add_entry(int32_t type, uint32_t token, const ix_position_s& position, bool header_when_unplaced,
                const void* record, int size);
  template <class Record>
  int load_tag(int entry, Record* record, int (ixbrl_support::*read)(Record*));
  template <class Record>
  int load_tag(edit_area_s* area, Record* record, int (ixbrl_support::*read)(Record*));
  int map_to_tag(int entry, std::string* text);
  int commit_build_header(xStringPool* pool);
  int read_area(const edit_area_s& area, std::string* text) const;

  // Messages: printf-style, at most 4096 characters.
  int log_error(const char* format, ...) __attribute__((format(printf, 2, 3)));
  int log_error(log_entry_s* entry, const char* format, ...) __attribute__((format(printf, 3, 4)));
  int log_error_id(log_entry_s* entry, int id, ...);
  int log_entry_vprintf(log_entry_s* entry, const char* format, va_list args);

  // Parsing operations over the map's access.
  int parse_next_non_space_item();
  int parse_collect_text_to_tag(char* buffer, int size);

  std::vector<ix_map_s> map;
  std::vector<ix_element_s> elements;
  std::vector<unsigned char> item_data;
  std::vector<ix_cm_s> continuations;
  std::string strings;
  const char* probe_text = nullptr;
  std::vector<ix_linkbase_ref_s> linkbases;
  std::vector<ix_id_s> ids;
  // Where each linkbase reference was written, so that a commit can keep it.
  std::vector<edit_area_s> linkbase_areas;
  bool stores_ready = false;
  bool scenario_reported = false;
};
