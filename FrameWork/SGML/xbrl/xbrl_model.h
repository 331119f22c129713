// xbrl_model: the in-memory store of one XBRL report and its taxonomy. Every
// text lives once in one string pool, records hold pool offsets, each kind
// of record lives in its own table of fixed-size records, and look-ups are
// binary searches over tables or index arrays sorted by a text key.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/xbrl/xbrl_model_records.h"
#include "FrameWork/SGML/xbrl/xm_table.h"
#include "FrameWork/Support/core/string_pool.h"

class log;
struct log_entry_s;
class mapped_data;
class progress;
class xml_mini_parse;
class ixbrl_support;
struct xm_xbrl_load_s;
struct xm_dts_load_s;
struct xm_qjk_entry_s;
struct xm_qjk_d_list_s;
struct xm_schema_read_s;
struct xm_link_form_s;
struct xm_link_read_s;
struct xm_id_index_s;
struct xm_export_s;
struct xm_json_load_s;
class json;
enum class xm_link_kind : int;
namespace xString {
struct sgml_writer_s;
}

class xbrl_model {
 public:
  xbrl_model();
  ~xbrl_model();
  xbrl_model(const xbrl_model&) = delete;
  xbrl_model& operator=(const xbrl_model&) = delete;

  static int is_valid_class(const xbrl_model* model);

  // ---- The QJK loader's state ----
  // The QJK loader owns the layout of its state; the model holds one and
  // frees it exactly once, through the function it was handed with: when
  // another state is set, on release_qjk_state, or when the model is
  // destroyed. Setting the state the model holds again changes only its
  // function; a null state releases the one held. ERROR_PARAMETER (nothing
  // changed) for a state without a function.
  int set_qjk_state(xm_qjk_state_s* state, void (*free_state)(xm_qjk_state_s*));
  void release_qjk_state();
  xm_qjk_state_s* get_qjk_state() const { return qjk_state; }

  // ---- Life and set-up ----
  int initialize_instance_data();
  int initialize_data_type_table();
  int initialize_taxonomy_data();
  int set_error_level(int level);
  int set_option(uint32_t bits, int on);
  uint32_t get_control_flags() const { return control; }
  int add_pad_to_data_pool();
  const char* get_string(int offset);
  int get_string(int offset, char* dst, int size);
  int get_error_level() const { return error_level; }
  int get_log_type(int severity) const { return log_types[severity < 0 ? 0 : severity > 2 ? 2 : severity]; }

  // ---- Ordinals ----
  static int balance_type_to_ordinal(const char* text);
  static int ordinal_to_balance_type(int ordinal, char* dst);
  static int period_type_to_ordinal(const char* text);
  static int ordinal_to_period_type(int ordinal, char* dst);
  static int sub_group_to_ordinal(const char* text);
  int ordinal_to_sub_group(int ordinal, char* dst);

  // ---- Record access: get (stored and pointer form), count, conversion ----
  int get_context(int index, xm_context_s* out);
  int get_context(int index, xm_context_p_s* out);
  int get_context_count() { return contexts.count(); }
  int context_structure_to_string_pointers(const xm_context_s* in, xm_context_p_s* out);

  int get_fact(int index, xm_fact_s* out);
  int get_fact(int index, xm_fact_p_s* out);
  int get_fact_count() { return facts.count(); }
  int fact_structure_to_string_pointers(const xm_fact_s* in, xm_fact_p_s* out);

  int get_unit(int index, xm_unit_s* out);
  int get_unit(int index, xm_unit_p_s* out);
  int get_unit_count() { return units.count(); }
  int unit_structure_to_string_pointers(const xm_unit_s* in, xm_unit_p_s* out);

  int get_footnote(int index, xm_footnote_s* out);
  int get_footnote(int index, xm_footnote_p_s* out);
  int get_footnote_count() { return footnotes.count(); }
  int footnote_structure_to_string_pointers(const xm_footnote_s* in, xm_footnote_p_s* out);

  int get_footnote_locator(int index, xm_locator_s* out);
  int get_footnote_locator(int index, xm_locator_p_s* out);
  int get_footnote_loc_count() { return footnote_locators.count(); }
  int locator_structure_to_string_pointers(const xm_locator_s* in, xm_locator_p_s* out);

  int get_footnote_arc(int index, xm_arc_s* out);
  int get_footnote_arc(int index, xm_arc_p_s* out);
  int get_footnote_arc_count() { return footnote_arcs.count(); }
  int arc_structure_to_string_pointers(const xm_arc_s* in, xm_arc_p_s* out);

  int get_concept(int index, xm_concept_s* out);
  int get_concept(int index, xm_concept_p_s* out);
  int get_concept_count() { return concepts.count(); }
  int concept_structure_to_string_pointers(const xm_concept_s* in, xm_concept_p_s* out);
  // By position in the id-ordered index array 0: the data index (the record
  // forms fill the record); the pointer form answers null out of range.
  int get_concept_by_id(int pos, xm_concept_s* out, int* data_index = nullptr);
  int get_concept_by_id(int pos, xm_concept_p_s* out, int* data_index = nullptr);
  xm_concept_s* get_concept_by_id(int pos);

  int get_presentation(int index, xm_p_index_s* out);
  int get_presentation(int index, xm_p_index_p_s* out);
  int get_presentation_count() { return presentation_trees.count(); }
  int presentation_to_string_pointers(const xm_p_index_s* in, xm_p_index_p_s* out);
  int get_presentation_entry(int index, xm_p_entry_s* out);
  int get_presentation_entry(int index, xm_p_entry_p_s* out);
  int get_presentation_entry_count() { return presentation_entries.count(); }
  int presentation_to_string_pointers(const xm_p_entry_s* in, xm_p_entry_p_s* out);
  int get_presentation_link(int index, xm_link_s* out);
  int get_presentation_link(int index, xm_link_p_s* out);
  int get_presentation_link_count() { return presentation_links.count(); }
  int presentation_link_to_string_pointers(const xm_link_s* in, xm_link_p_s* out);
  int get_presentation_locator(int index, xm_locator_s* out);
  int get_presentation_locator(int index, xm_locator_p_s* out);
  int get_presentation_loc_count() { return presentation_locators.count(); }
  int get_presentation_arc(int index, xm_arc_s* out);
  int get_presentation_arc(int index, xm_arc_p_s* out);
  int get_presentation_arc_count() { return presentation_arcs.count(); }

  int get_calculation_item(int index, xm_calc_p_s* out);
  int get_calculation_count() { return calculation_items.count(); }
  int calculation_structure_to_string_pointers(const xm_calc_s* in, xm_calc_p_s* out);
  int get_calculation_link(int index, xm_link_p_s* out);
  int get_calculation_link_count() { return calculation_links.count(); }
  int get_calculation_locator(int index, xm_locator_s* out);
  int get_calculation_locator(int index, xm_locator_p_s* out);
  int get_calculation_locator_count() { return calculation_locators.count(); }
  int get_calculation_arc(int index, xm_arc_s* out);
  int get_calculation_arc(int index, xm_arc_p_s* out);
  int get_calculation_arc_count() { return calculation_arcs.count(); }
  int get_calculation_arc_by_from_index(int pos, xm_arc_p_s* out, int* data_index = nullptr);
  int get_calculation_arc_by_to_index(int pos, xm_arc_p_s* out, int* data_index = nullptr);
  int get_calculation_arc_from_ix_data_ix(int pos);
  int get_calculation_arc_to_ix_data_ix(int pos);

  int get_definition_link(int index, xm_link_p_s* out);
  int get_definition_count() { return definition_links.count(); }
  int get_definition_locator(int index, xm_locator_s* out);
  int get_definition_locator(int index, xm_locator_p_s* out);
  int get_definition_locator_count() { return definition_locators.count(); }
  int get_definition_arc(int index, xm_arc_s* out);
  int get_definition_arc(int index, xm_arc_p_s* out);
  int get_definition_arc_count() { return definition_arcs.count(); }

  int get_label(int index, xm_label_s* out);
  int get_label(int index, xm_label_p_s* out);
  int get_label_count() { return labels.count(); }
  int label_structure_to_string_pointers(const xm_label_s* in, xm_label_p_s* out);
  int get_label_by_index(int pos, xm_label_s* out, int* data_index = nullptr);
  int get_label_by_index(int pos, xm_label_p_s* out, int* data_index = nullptr);
  xm_label_s* get_label_by_index(int pos);
  int get_label_link(int index, xm_link_s* out);
  int get_label_link(int index, xm_link_p_s* out);
  int get_label_link_count() { return label_links.count(); }
  int get_label_locator(int index, xm_locator_s* out);
  int get_label_locator(int index, xm_locator_p_s* out);
  int get_label_locator_count() { return label_locators.count(); }
  int get_label_arc(int index, xm_arc_s* out);
  int get_label_arc(int index, xm_arc_p_s* out);
  int get_label_arc_count() { return label_arcs.count(); }
  int get_label_arc_by_index(int pos, xm_arc_p_s* out, int* data_index = nullptr);
  int get_label_arc_from_ix_data_ix(int pos);

  int get_reference_item(int index, xm_r_item_s* out);
  int get_reference_item(int index, xm_r_item_p_s* out);
  int get_reference_item_count() { return reference_items.count(); }
  int reference_structure_to_pointers(const xm_r_item_s* in, xm_r_item_p_s* out);
  int get_reference_item_by_label(int pos, xm_r_item_s* out, int* data_index = nullptr);
  int get_reference_item_by_label(int pos, xm_r_item_p_s* out, int* data_index = nullptr);
  int get_reference_data(int index, xm_r_data_s* out);
  int get_reference_data(int index, xm_r_data_p_s* out);
  int get_reference_data_count() { return reference_parts.count(); }
  int reference_structure_to_pointers(const xm_r_data_s* in, xm_r_data_p_s* out);
  int get_reference_link(int index, xm_r_link_s* out);
  int get_reference_link(int index, xm_r_link_p_s* out);
  int get_reference_link_count() { return reference_links.count(); }
  int reference_structure_to_pointers(const xm_r_link_s* in, xm_r_link_p_s* out);
  int get_reference_locator(int index, xm_locator_s* out);
  int get_reference_locator(int index, xm_locator_p_s* out);
  int get_reference_locator_count() { return reference_locators.count(); }
  int get_reference_arc(int index, xm_arc_s* out);
  int get_reference_arc(int index, xm_arc_p_s* out);
  int get_reference_arc_count() { return reference_arcs.count(); }
  int get_reference_arc_by_index(int pos, xm_arc_p_s* out, int* data_index = nullptr);
  int get_reference_arc_from_ix_data_ix(int pos);

  int role_type_get_record(int index, xm_role_type_p_s* out);
  xm_role_type_s* role_type_get_array(int* count);
  int role_ref_get_record(int index, xm_role_ref_p_s* out);
  xm_role_ref_s* role_ref_get_array(int* count);
  int role_structure_to_string_pointers(const xm_role_type_s* in, xm_role_type_p_s* out);
  int role_structure_to_string_pointers(const xm_role_ref_s* in, xm_role_ref_p_s* out);
  xm_dts_entry_s* schema_get_array(int* count);
  xm_linkbase_s* get_linkbase_array(int* count);
  nsd_entry_s* get_name_space_array(int* count);

  // Plain appends of prepared records; the new index or a growth error.
  int add_context(const xm_context_s* record);
  int add_fact(const xm_fact_s* record);
  int add_unit(const xm_unit_s* record);
  int add_footnote(const xm_footnote_s* record);
  int add_concept(const xm_concept_s* record);
  int add_label(const xm_label_s* record);
  int add_presentation(const xm_p_index_s* record);
  int add_presentation_entry(const xm_p_entry_s* record);
  int add_reference_link(const xm_r_link_s* record);

  // ---- Instance records: checking adds, content comparison, look-ups ----
  // Checking adds: msg (null or 1024 bytes) gets the first fault; option
  // bit 1 skips the checks, bit 2 marks the record made outside a document.
  int add_context(xm_context_p_s* record, char* msg, uint32_t options);
  int match_record(xm_context_p_s* record);
  int compare_record(const xm_context_p_s* a, const xm_context_p_s* b);
  int contexts_compare_all(const xm_context_p_s* a, const xm_context_p_s* b);
  int find_context(const char* id);
  int sort_contexts();
  int add_unit(xm_unit_p_s* record, char* msg, uint32_t options);
  int match_record(xm_unit_p_s* record);
  static int compare_record(const xm_unit_p_s* a, const xm_unit_p_s* b);
  static int is_record_empty(const xm_unit_p_s* record);
  int find_unit(const char* id);
  int sort_units();
  int add_fact(xm_fact_p_s* record, char* msg, uint32_t options);
  int find_footnote(const char* label);
  int find_footnote_loc(const char* href);
  int find_footnote_arc(const char* from);
  int sort_footnotes();

  // ---- Taxonomy records ----
  int add_concept(xm_concept_p_s* record, char* msg);
  int find_concept_element(const char* qname);
  int find_concept(const char* name);
  int find_concept(const char* name, const char* prefix_or_namespace);
  int find_concept_by_id(const char* id, int* data_index);
  int sort_concepts();
  int add_label(xm_label_p_s* record, char* msg, uint32_t options);
  int find_label(const char* concept_name);
  int find_label(const char* concept_name, const char* role);
  int find_label_by_label(const char* label);
  int sort_labels();
  int find_reference(const char* concept_name);
  int find_reference_by_label(const char* label);
  int sort_references();
  int check_reference_arcs();
  int find_calculation_item_concept(const char* concept_name, int* pos);
  int find_calculation_group_concept(const char* concept_name, int* pos);
  int find_calculation_role(const char* role, int* pos);
  int sort_calculations();
  int sort_locators_by_label(xm_table<xm_locator_s>* table);
  int find_locator_by_label(xm_table<xm_locator_s>* table, const char* label, int* pos);
  int get_locator_by_label(xm_table<xm_locator_s>* table, int pos, xm_locator_p_s* out);
  int sort_arcs_by_from(xm_table<xm_arc_s>* table);
  int find_arc_by_from(xm_table<xm_arc_s>* table, const char* from, int* pos);
  int sort_arcs_by_to(xm_table<xm_arc_s>* table);
  int find_arc_by_to(xm_table<xm_arc_s>* table, const char* to, int* pos);
  int get_arc_by_to(xm_table<xm_arc_s>* table, int pos, xm_arc_p_s* out);
  static int arc_set_use_mode(int use, char* dst);
  static int loc_set_xml_attributes(const xm_locator_p_s* locator, xString::sgml_writer_s* writer, const char* prefix);
  static int arc_set_xml_attributes(const xm_arc_p_s* arc, xString::sgml_writer_s* writer, const char* prefix);
  int add_namespace_entry(const nsd_entry_s* entry);
  int add_namespace_entry(const xm_dtt_entry_s* entry);
  int find_namespace_by_url(const char* url);
  static int find_namespace_by_url(xm_table<nsd_entry_s>* table, const char* url);
  int find_namespace_by_prefix(const char* prefix);
  static int find_namespace_by_prefix(xm_table<nsd_entry_s>* table, const char* prefix);
  static int get_namespace_prefix(xm_table<nsd_entry_s>* table, int index, char* dst);
  static int get_namespace_url(xm_table<nsd_entry_s>* table, int index, char* dst);
  // One entry per "xmlns:" attribute of the parser's current element.
  static int load_namespace_with_xmlns(xm_table<nsd_entry_s>* table, xml_mini_parse* parser);
  int schema_add(char* location, const char* prefix);
  int schema_find(const char* location);
  static int schema_compare_urls(const char* a, const char* b);
  int role_type_find(const char* role_uri);
  int role_ref_find(const char* role_uri);
  int sort_role_references();

  // ---- Post-processing ----
  // Ties the loaded records together and checks them once after a load:
  // facts bound to contexts, units and concepts, duplicates and missing or
  // unreferenced parts reported, values checked against their data types,
  // every id entered into one index and the linkbases resolved. Findings go
  // to the log (may be null) and into the records' flags and counters; only
  // a negative result of a step ends the run, which then returns it.
  int post_process(class log* messages, progress* indicator);
  int post_process_data_types(class log* messages, progress* indicator);
  int post_process_facts(xm_id_index_s* ids, class log* messages, progress* indicator);
  int post_process_context_auto_members(class log* messages);
  int post_process_contexts(xm_id_index_s* ids, class log* messages, progress* indicator);
  static int post_process_contexts_compare(void* model, const void* a, const void* b);
  int post_process_units(xm_id_index_s* ids, class log* messages, progress* indicator);
  int post_process_footnotes(xm_id_index_s* ids, class log* messages, progress* indicator);
  int post_process_ids(xm_id_index_s* ids, class log* messages, progress* indicator);
  int post_process_sort_ids(xm_id_index_s* ids);
  static int unit_compare(void* model, const void* a, const void* b);
  int post_process_add_id(xm_id_index_s* ids, uint32_t id, int kind, int index, int s_dx, int s_lx, int column,
                          int line);
  static int post_process_get_id_type(int kind, char* dst);
  int post_process_find_id(xm_id_index_s* ids, const char* id);
  // The taxonomy side: concepts, label ids, labels, calculations,
  // presentations and references.
  int post_process_concepts(xm_id_index_s* ids, class log* messages, progress* indicator);
  int post_process_label_ids(xm_id_index_s* ids, class log* messages, progress* indicator);
  int post_process_labels(xm_id_index_s* ids, class log* messages, progress* indicator);
  int post_process_calculations(xm_id_index_s* ids, class log* messages, progress* indicator);
  int post_process_presentations(xm_id_index_s* ids, class log* messages, progress* indicator);
  int post_process_references(xm_id_index_s* ids, class log* messages, progress* indicator);
  // The concept index of the locator with the label in the run of
  // presentation locators from first; its "prefix:name" into dst (4096
  // bytes, may be null). ERROR_EOD: no such locator; ERROR_SOFT: its id
  // names no concept.
  int post_process_presentations_find_locator(int first, uint32_t label, char* dst);

  // ---- Instance export ----
  // Parts of the model as XML text appended to the request's pool; every
  // start tag at the request's indentation. 0 or a count, or the first
  // negative result of the tag writer or the pool (the text so far stays).
  int xml_export_contexts(xm_export_s* request);
  int xml_export_units(xm_export_s* request);
  int xml_export_facts(xm_export_s* request);
  int xml_export_schema_references(xm_export_s* request, unsigned long flags);
  int xml_export_concepts(xm_export_s* request);
  int xml_export_labels(xm_export_s* request, int link);
  int xml_export_roles(xm_export_s* request, int mode);
  int ixbrl_export_hidden_facts(xm_export_s* request);
  int ixbrl_export_hidden_code(xm_export_s* request);

  // ---- Findings and their files ----
  int is_reportable(int s_dx, int s_lx);
  int log_set_target(class log* messages, log_entry_s* entry, int s_dx, int s_lx);
  int log_get_target(int s_dx, int s_lx, char* out, int size);
  int get_second_target(int s_dx_a, int s_lx_a, int s_dx_b, int s_lx_b, char* out);
  static int log_make_line_number(int line, char* out);


  // ---- Data types and value validation ----
  int load_standard_data_types(class log* messages, int standard_only);
  // Conforms the raw text of every fact free of errors that has a data
  // type to that type (the transaction-log reports' post-processing step):
  // the value, nil flag and transformation code go into the fact; a text
  // that cannot be read marks the fact as a failed translation. Messages go
  // to the log under a copy of the entry placed at each fact's content. 0 or
  // the pool's error.
  int post_process_conform_facts(class log* messages, const log_entry_s* entry);
  int data_type_find(const char* name, int count);
  int data_type_sort();
  static int footnote_arc_compare(xbrl_model* model, const void* a, const void* b);
  int data_type_get_record(int index, xm_data_type_s* out);
  int data_type_get_record(int index, xm_data_type_p_s* out);
  int data_type_get_record_count();
  int data_type_structure_to_pointers(const xm_data_type_s* in, xm_data_type_p_s* out);
  static int data_type_get_class_string(uint32_t value, char* dst);
  static int data_type_get_base_string(uint32_t value, char* dst);
  static int data_type_well_known_string(uint32_t value, char* dst);
  // msg and pending hold 256 bytes at least.
  int validate_against_data_type(const char* value, const char* type, char* msg);
  int validate_against_validation_base(const char* value, const xm_data_type_s* type, char* msg, char* pending);
  static int validate_against_predefined(const char* value, unsigned short well_known, char* msg, char* pending);
  static int validate_against_class(const char* value, uint32_t class_number, char* msg);
  int validate_string_facets(const char* value, const xm_data_type_s* type, char* msg, char* pending);
  int is_data_type_numeric(const char* type);
  static int is_data_type_text_block(const char* type);

  // ---- Inline XBRL transformation rules ----
  // Each rule takes the fact's text, a result buffer (512 bytes at least)
  // and a message buffer (1024 bytes at least): 0 with the value, ERROR_SOFT
  // (0x80000000 or 0x80000001) with a value and a warning, 0x84000001 for a
  // text that does not fit the rule, 0x84000000 for "not supported".
  //
  // The entry point: the format code's low 16 bits (0xFFFF none), numeric
  // for a fact without a format, the text, the result and the message (null:
  // lost). The result buffer holds result_size bytes; 0 means the larger of
  // the text's length + 1 and 4096, which a result never outgrows.
  int load_ixbrl_apply_transformation(uint32_t format, int numeric, const char* text, char* result, char* message,
                                      int result_size = 0);
  static int load_ixbrl_xfrm_datedaymonthyear(const char* text, char* result, char* message);
  static int load_ixbrl_xfrm_datedaymonthyearen(const char* text, char* result, char* message);
  static int load_ixbrl_xfrm_datemonthday(const char* text, char* result, char* message);
  static int load_ixbrl_xfrm_datemonthdayen(const char* text, char* result, char* message);
  static int load_ixbrl_xfrm_datemonthdayyear(const char* text, char* result, char* message);
  static int load_ixbrl_xfrm_datemonthdayyearen(const char* text, char* result, char* message);
  static int load_ixbrl_xfrm_datemonthyear(const char* text, char* result, char* message);
  static int load_ixbrl_xfrm_datemonthyearen(const char* text, char* result, char* message);
  static int load_ixbrl_xfrm_dateyearmonthday(const char* text, char* result, char* message);
  static int load_ixbrl_xfrm_numcommadecimal(const char* text, char* result, char* message);
  static int load_ixbrl_xfrm_numdotdecimal(const char* text, char* result, char* message);
  static int load_ixbrl_xfrm_numdotdecimalin(const char* text, char* result, char* message);
  static int load_ixbrl_xfrm_numunitdecimalin(const char* text, char* result, char* message);
  static int load_ixbrl_xfrm_booleanfalse(const char* text, char* result, char* message);
  static int load_ixbrl_xfrm_booleantrue(const char* text, char* result, char* message);
  static int load_ixbrl_xfrm_zerodash(const char* text, char* result, char* message);
  static int load_ixbrl_xfrm_implied_text(const char* text, char* result, char* message);
  static int load_ixbrl_xfrm_sec_duryear(const char* text, char* result, char* message);
  static int load_ixbrl_xfrm_sec_durmonth(const char* text, char* result, char* message);
  static int load_ixbrl_xfrm_sec_durweek(const char* text, char* result, char* message);
  static int load_ixbrl_xfrm_sec_durday(const char* text, char* result, char* message);
  static int load_ixbrl_xfrm_sec_durhour(const char* text, char* result, char* message);
  static int load_ixbrl_xfrm_sec_durwordsen(const char* text, char* result, char* message);
  static int load_ixbrl_xfrm_sec_numwordsen(const char* text, char* result, char* message);
  static int load_ixbrl_xfrm_sec_datequarterend(const char* text, char* result, char* message);
  static int load_ixbrl_xfrm_sec_boolballotbox(const char* text, char* result, char* message);
  static int load_ixbrl_xfrm_sec_yesnoballotbox(const char* text, char* result, char* message);
  static int load_ixbrl_xfrm_sec_exchnameen(const char* text, char* result, char* message);
  static int load_ixbrl_xfrm_sec_stateprovnameen(const char* text, char* result, char* message);
  static int load_ixbrl_xfrm_sec_countrynameen(const char* text, char* result, char* message);
  static int load_ixbrl_xfrm_sec_edgarprovcountryen(const char* text, char* result, char* message);
  static int load_ixbrl_xfrm_sec_entityfilercategoryen(const char* text, char* result, char* message);
  // The formats this library does not convert: the text is copied, the
  // message is "Transform not supported", the answer 0x84000000.
  int load_ixbrl_xfrm_calindaymonthyear(const char* text, char* result, char* message);
  int load_ixbrl_xfrm_datedaymonth(const char* text, char* result, char* message);
  int load_ixbrl_xfrm_datedaymonthdk(const char* text, char* result, char* message);
  int load_ixbrl_xfrm_datedaymonthen(const char* text, char* result, char* message);
  int load_ixbrl_xfrm_datedaymonthyeardk(const char* text, char* result, char* message);
  int load_ixbrl_xfrm_datedaymonthyearin(const char* text, char* result, char* message);
  int load_ixbrl_xfrm_dateerayearmonthdayjp(const char* text, char* result, char* message);
  int load_ixbrl_xfrm_dateerayearmonthjp(const char* text, char* result, char* message);
  int load_ixbrl_xfrm_datemonthyeardk(const char* text, char* result, char* message);
  int load_ixbrl_xfrm_datemonthyearin(const char* text, char* result, char* message);
  int load_ixbrl_xfrm_dateyearmonthcjk(const char* text, char* result, char* message);
  int load_ixbrl_xfrm_dateyearmonthdaycjk(const char* text, char* result, char* message);
  int load_ixbrl_xfrm_dateyearmonthen(const char* text, char* result, char* message);
  int load_ixbrl_xfrm_numunitdecimal(const char* text, char* result, char* message);
  static int load_ixbrl_xfrm_error(const char* text, char* result, char* message);
  static int load_ixbrl_xfrm_sec_numinf(const char* text, char* result, char* message);
  static int load_ixbrl_xfrm_sec_numneginf(const char* text, char* result, char* message);
  static int load_ixbrl_xfrm_sec_numnan(const char* text, char* result, char* message);

  // The number reader of the numeric rules; limit 0 means 0x3FFFFF.
  static int load_ixbrl_xfrm_implied_number(const char* text, char* result, char* message, int limit);
  static int transform_on_data_type(const char* data_type, const char* value, char* result, char* message,
                                    int* rule = nullptr);
  static int load_ixbrl_string_to_float(const char* text, double* value, char* sign, char* message);
  static int load_ixbrl_xfrm_string_to_year(const char* text, int* year, char* message);
  static int load_ixbrl_xfrm_test_nbsp_wrap(const char* text);
  static int load_ixbrl_xfrm_clean_dashes(const char* text, char* buffer, int size);
  static int load_ixbrl_xfrm_clean_code(const char* text, char* buffer, char* message, int size);
  static int load_ixbrl_xfrm_clean_ixbrl(const char* text, char* buffer, char* message, int size);
  // Loads the pattern store once per process; always 0.
  static int load_ixbrl_xfrm_regex_patterns();

  // ---- XBRL 2.1 instance loading ----
  // A load replaces the instance data; document faults go to the log, only
  // severe results end it.
  // A web address is fetched within the taxonomy downloads' bounds (the
  // same settings), its failure or refusal the result.
  int load_xbrl(const char* file, class log* messages, progress* indicator, uint32_t map_flags);
  int load_xbrl(mapped_data* document, class log* messages, progress* indicator);
  // Inline XBRL: the document is mapped by an ixbrl_support and the map's
  // contexts, units and facts are read into the model (append adds them).
  int load_ixbrl(const char* file, uint32_t map_flags, class log* messages, progress* indicator, int append,
                 uint32_t* flags_out);
  int load_ixbrl(mapped_data* document, class log* messages, progress* indicator, int append, uint32_t* flags_out);
  int load_ixbrl_map(ixbrl_support* map, class log* messages, progress* indicator, int append);

  // ---- xBRL-JSON ----
  // A document of version 1.0 (2021) replaces the instance data: its
  // namespaces, taxonomy reference and facts, with contexts and units made
  // per distinct combination. Faults inside a fact are logged and counted;
  // a structure fault of the document head ends the load with its code.
  int load_json_xbrl(const char* file, class log* messages, progress* indicator);
  int load_json_xbrl(mapped_data* document, class log* messages, progress* indicator);
  int load_json_xbrl(json* parser, class log* messages, progress* indicator);

  // ---- Taxonomy reading ----
  // One linkbase from the reader of the load record: mode 0 a whole file,
  // mode 1 one embedded in a schema whose "linkbase" tag was just read.
  int load_taxonomy_linkbase(xm_dts_load_s* load, int mode);
  // One schema file from its first item: concepts, role types, imports and
  // linkbase references listed; a type schema's types.
  int load_taxonomy_schema(xm_dts_load_s* load);
  // 1 for an address that is never fetched (the XBRL, W3C and other base
  // schemas), else 0.
  static int load_taxonomy_is_skip_uri(const char* address);
  static int load_taxonomy_is_data_type_schema(const char* target_namespace);

  // ---- Taxonomy discovery and the cache ----
  // A taxonomy set from a location (null or empty: the schema reference,
  // which may name a nickname of the default table); import mode nonzero
  // adds to the set already loaded. The number of problems, or an error.
  int load_taxonomy(const char* location, class log* messages, progress* indicator, int import_mode);
  // The number of files that could not be fetched; 1 for an import refused
  // by the skip list, 0 when the schema is in the set already.
  int load_taxonomy_tree(const char* location, class log* messages, progress* indicator, int import_mode);
  // The cache copy of a web address (fetched when missing) into out (4096
  // bytes); ERROR_EOD for an address that is not http or https.
  static int load_taxonomy_get_cache_file(const char* address, char* out);
  static int load_taxonomy_is_skip_namespace(const char* uri);
  static int load_taxonomy_namespace_to_schema_uri(const char* uri, char* out);
  int scan_schemas(const char* pattern);
  int find_taxonomy_nickname(const char* nickname);
  int find_taxonomy_dtt_prefix(int row, const char* prefix);
  int load_default_taxonomy_table();
  // Base taxonomy type codes: kind in bits 24-30, year, quarter and date.
  uint32_t get_base_taxonomy_type();
  static uint32_t get_base_taxonomy_type(const char* address);
  static uint32_t get_base_type_version(const char* address);
  static int base_type_to_string(unsigned long code, char* out);

  // ---- QJK transaction logs ----
  // Replays a log into the model: the number of commands that failed, a
  // severe error, or the reader's failure.
  int load_transaction_log(const char* file, class log* messages, progress* indicator, unsigned long map_flags);
  int load_transaction_log(mapped_data* document, class log* messages, progress* indicator);
  int load_qjk_context_set(xm_qjk_entry_s* entry, xm_qjk_state_s* state);
  int load_qjk_element_set(xm_qjk_entry_s* entry, xm_qjk_state_s* state);
  int load_qjk_fact_set(xm_qjk_entry_s* entry, xm_qjk_state_s* state);
  int load_qjk_label_set(xm_qjk_entry_s* entry, xm_qjk_state_s* state);
  int load_qjk_presentation_set(xm_qjk_entry_s* entry, xm_qjk_state_s* state);
  int load_qjk_presentation_add(xm_qjk_entry_s* entry, xm_qjk_state_s* state);
  int load_qjk_unit_add(xm_qjk_entry_s* entry, xm_qjk_state_s* state);
  int load_qjk_unit_override(xm_qjk_entry_s* entry, xm_qjk_state_s* state);
  int load_qjk_activate_context(xm_qjk_state_s* state);
  static int load_qjk_dates_to_iso(const char* period, char* date_a, char* date_b);
  static int load_qjk_date_to_iso(const char* date, char* out);
  static int load_qjk_crack_dim_list(const char* text, xm_qjk_d_list_s* list);
  static int load_qjk_dim_match_lists(const char* a, const char* b);
  static int load_qjk_dim_match(const char* a, const char* b);
  static int load_qjk_dim_compare(const char* const* a, const char* const* b);
  int load_qjk_add_prefix(const char* prefix);
  int load_qjk_look_for_prefix(const char* prefix);
  int load_qjk_cleanup_entity(xm_qjk_state_s* state);
  int load_qjk_queue_custom_concepts(xm_qjk_state_s* state);
  int load_qjk_load_custom_concepts(xm_qjk_state_s* state, const char* text);
  // Post-processing turns the queued custom concepts into concepts.
  int load_qjk_process_concept_queue(xm_qjk_state_s* state);
  // The document an instance loader reads: its name and the folder its
  // relative references resolve against (the current folder for a name
  // without one).
  void set_source_document(const char* file);
  static int load_qjk_is_entity_concept(const char* name, char* scheme);
  static int load_qjk_is_abstract_concept(const char* name);

  // ---- The store (members in the order the loaders think of them) ----
  uint32_t class_size;
  char class_name[16];
  xStringPool pool;
  const char* search_key = nullptr;
  char source_file[4096];
  char source_folder[4096];
  xm_table<nsd_entry_s> namespaces;
  xm_table<nsd_entry_s> prefixes;
  char qjk_text[16];
  // The QJK loader's state and the function that frees it: given to the
  // model through set_qjk_state, which keeps the two together.
  xm_qjk_state_s* qjk_state = nullptr;
  void (*free_qjk_state)(xm_qjk_state_s*) = nullptr;
  xm_table<xm_dtt_entry_s> default_taxonomies;
  char schema_reference[4096];
  int32_t schema_reference_column = -1;
  int32_t schema_reference_line = -1;
  // The instance's other references to its taxonomy, as written: further
  // schemaRef locations ('s') and linkbaseRef locations ('l'). The taxonomy
  // load reads them with the set of the first schema reference.
  std::vector<std::pair<char, std::string>> instance_references;
  char entry_point_file[512];
  char entry_point_namespace[4096];
  char entry_point_prefix[64];

  xm_table<xm_context_s> contexts;
  xm_table<xm_fact_s> facts;
  xm_table<xm_unit_s> units;
  xm_table<xm_locator_s> footnote_locators;
  xm_table<xm_arc_s> footnote_arcs;
  xm_table<xm_footnote_s> footnotes;
  xm_table<xm_concept_s> concepts;
  xm_table<xm_data_type_s> data_types;
  int32_t data_type_depth = 0;
  // The record count data_type_sort left in name order: while the table
  // still holds that many, look-ups by name search it by halves.
  int32_t data_types_sorted = -1;

  xm_table<xm_locator_s> label_locators;
  xm_table<xm_arc_s> label_arcs;
  xm_table<xm_link_s> label_links;
  xm_table<xm_label_s> labels;
  xm_table<xm_locator_s> calculation_locators;
  xm_table<xm_arc_s> calculation_arcs;
  xm_table<xm_link_s> calculation_links;
  xm_table<xm_calc_s> calculation_items;
  xm_table<xm_locator_s> definition_locators;
  xm_table<xm_arc_s> definition_arcs;
  xm_table<xm_link_s> definition_links;
  xm_table<xm_link_s> presentation_links;
  xm_table<xm_locator_s> presentation_locators;
  xm_table<xm_arc_s> presentation_arcs;
  xm_table<xm_p_index_s> presentation_trees;
  xm_table<xm_p_entry_s> presentation_entries;
  xm_table<xm_locator_s> reference_locators;
  xm_table<xm_arc_s> reference_arcs;
  xm_table<xm_r_link_s> reference_links;
  xm_table<xm_r_item_s> reference_items;
  xm_table<xm_r_data_s> reference_parts;
  xm_table<xm_dts_entry_s> schemas;
  xm_table<xm_linkbase_s> linkbases;
  xm_table<xm_role_type_s> role_types;
  xm_table<xm_role_ref_s> role_references;

  uint32_t script_options = 0;
  uint32_t control = 0;
  int32_t error_level = 0;
  int32_t log_types[3] = {2, 3, 4};

  // The pooled text at an offset: "" for 0 and for an offset the pool does
  // not hold; the text in search_key for XM_SEARCH_KEY.
  const char* text(uint32_t offset);

 private:
  int store_empty_text();
  // The file of a record's schema or linkbase (linkbase first), or null.
  int file_of(int s_dx, int s_lx, const char** file);

  // The instance loader's element readers; `source` names the document
  // (its file, or the address it was fetched from).
  int load_xbrl_document(mapped_data* document, class log* messages, const char* source);
  void load_xbrl_schema_ref(xm_xbrl_load_s* load);
  int load_xbrl_unit(xm_xbrl_load_s* load);
  int load_xbrl_unit_divide(xm_xbrl_load_s* load, xm_unit_s* unit);
  int load_xbrl_context(xm_xbrl_load_s* load);
  int load_xbrl_context_entity(xm_xbrl_load_s* load, xm_context_s* context);
  int load_xbrl_context_segment(xm_xbrl_load_s* load, xm_context_s* context, int* members);
  int load_xbrl_context_period(xm_xbrl_load_s* load, xm_context_s* context);
  int load_xbrl_footnote(xm_xbrl_load_s* load);
  int load_xbrl_footnote_arc(xm_xbrl_load_s* load, std::string* last_arcrole, uint32_t* last_offset);
  int load_xbrl_footnote_resource(xm_xbrl_load_s* load);
  int load_xbrl_fact(xm_xbrl_load_s* load);

  // The xBRL-JSON loader's readers.
  int load_json_load_fact(xm_json_load_s* load, int element, const char* fact_id);
  int load_json_load_dimension(xm_json_load_s* load, int element, const char* fact_id);

  // The linkbase reader's parts.
  int put_text(const char* text, uint32_t* out);
  int examine_linkbase_item(xm_dts_load_s* load, int* pending_roles);
  int load_taxonomy_role_ref(xm_dts_load_s* load, int* pending_roles);
  int load_taxonomy_linkbase_calculations(xm_dts_load_s* load);
  int load_taxonomy_linkbase_definitions(xm_dts_load_s* load);
  int load_taxonomy_linkbase_labels(xm_dts_load_s* load);
  int load_taxonomy_linkbase_presentation(xm_dts_load_s* load);
  int load_taxonomy_linkbase_references(xm_dts_load_s* load);
  int load_taxonomy_linkbase_link(xm_dts_load_s* load, const xm_link_form_s* form);
  int load_taxonomy_link_locator(xm_dts_load_s* load, xm_link_read_s* link, xm_table<xm_locator_s>* table,
                                 bool* advance);
  int load_taxonomy_link_arc(xm_dts_load_s* load, xm_link_read_s* link, xm_table<xm_arc_s>* table, bool* advance);
  int load_taxonomy_link_label(xm_dts_load_s* load, xm_link_read_s* link);
  int load_taxonomy_link_reference(xm_dts_load_s* load, xm_link_read_s* link, bool* advance);
  static int close_link_element(xml_mini_parse& p, const char* closing, const char* message, bool* advance);
  xm_table<xm_link_s>* link_records(xm_link_kind kind);
  xm_table<xm_locator_s>* link_locators(xm_link_kind kind);
  xm_table<xm_arc_s>* link_arcs(xm_link_kind kind);
  static const char* link_class(xm_link_kind kind, int table);

  // The taxonomy loader's parts.
  int load_taxonomy_seed_namespaces();
  bool linkbase_already_read(const std::string& href, int index);
  int load_taxonomy_add_instance_references(class log* messages);
  bool load_taxonomy_admit(xm_dts_load_s* load, const std::string& reference, std::string* out);
  int load_taxonomy_file(xm_dts_load_s* load, xml_mini_parse* parse, class log* messages, progress* indicator,
                         int* failed);
  const char* qjk_custom_prefix() const;

  // The QJK loader's parts.
  int load_qjk_start(mapped_data* document, class log* messages);
  void load_qjk_headers(class log* messages);
  int load_qjk_dispatch(xm_qjk_entry_s* entry);
  void load_qjk_report(const xm_qjk_entry_s* entry, int result, log_entry_s* position, const char* log_name);
  int load_qjk_context_members(xm_qjk_state_s* state, xm_context_s* context);
  int load_qjk_presentation_tree(xm_qjk_entry_s* entry, xm_qjk_state_s* state, bool through_store);
  std::string load_qjk_custom_name(const std::string& prefix, const std::string& name);

  // The schema reader's parts.
  static bool resolve_schema_location(const std::string& folder, const char* location, std::string* out);
  int load_taxonomy_schema_import(xm_dts_load_s* load, xm_schema_read_s* schema);
  int load_taxonomy_schema_concept(xm_dts_load_s* load, xm_schema_read_s* schema);
  int load_taxonomy_schema_element(xm_dts_load_s* load, xm_concept_s* record);
  int load_taxonomy_element_children(xm_dts_load_s* load, xm_concept_s* record, xm_schema_read_s* schema);
  int load_taxonomy_element_simple_type(xm_dts_load_s* load, xm_concept_s* record);
  int load_taxonomy_schema_annotation(xm_dts_load_s* load, xm_schema_read_s* schema);
  int load_taxonomy_schema_documentation(xm_dts_load_s* load);
  int load_taxonomy_schema_app_info(xm_dts_load_s* load, xm_schema_read_s* schema);
  int load_taxonomy_schema_linkbase_ref(xm_dts_load_s* load, xm_schema_read_s* schema);
  int load_taxonomy_type_contents(xm_dts_load_s* load, const char* closing, uint32_t* definition, uint32_t* used_on);
  int load_taxonomy_schema_role_type(xm_dts_load_s* load);
  int load_taxonomy_schema_arcrole_type(xm_dts_load_s* load);
  int load_taxonomy_schema_complex_type(xm_dts_load_s* load);
  int load_taxonomy_schema_simple_type(xm_dts_load_s* load);

  // The data-type reader's parts.
  int load_taxonomy_data_types(xm_dts_load_s* load);
  int load_taxonomy_dtr_annotation(xm_dts_load_s* load, xm_data_type_s* type);
  int start_data_type(xm_dts_load_s* load, xm_data_type_s* type, int location, int prefix, int name_space);
  int load_taxonomy_dtr_complex_entry(xm_dts_load_s* load, int location, int prefix, int name_space);
  int load_taxonomy_dtr_simple_entry(xm_dts_load_s* load, int location, int prefix, int name_space);
};
