// The "SGML" script group: the library's start-up, the group's name table,
// its dispatcher and the object kinds it hands to scripts as handles.
#pragma once
#include <cstdint>

#include "FrameWork/Support/strings/token_table.h"

struct dll_control_s;
struct sl_dll_session_s;
struct sp_call_s;
class dtd;
class edit_data_exchange;
class script;
class sgml_access;
class xStringPool;
class xbrl_model;
struct xm_context_p_s;
struct xm_unit_p_s;
struct xm_fact_p_s;
struct xm_data_type_p_s;
struct xm_concept_p_s;
struct xm_role_type_p_s;
struct xm_footnote_p_s;
struct xm_p_index_p_s;
struct xm_p_entry_p_s;
struct xm_link_p_s;
struct xm_arc_p_s;
struct xm_calc_p_s;
struct xm_label_p_s;
struct xm_r_item_p_s;
struct xm_r_link_p_s;
struct xm_locator_p_s;
struct sgml_field_object;
struct html_writer_object;
class html_style;
class html_header;
struct html_context_object;
class vtq_support;
class rss_data;
class html_outline;
struct html_page_break_object;
struct html_table_object;
struct hpb_map_entry_s;
class mime_data;
class ixbrl_support;
struct ix_non_fraction_s;
struct ix_non_numeric_s;

// The record behind an "SGML Object" handle: an owned access bundle, an
// owned copy of the text it parses (or null), and a lent edit object (or,
// when the object made it for an edit window itself, an owned one).
struct sgml_object {
  static constexpr uint32_t SIZE_STAMP = 0x53474D4Fu;
  uint32_t size_stamp = SIZE_STAMP;
  sgml_access* access = nullptr;
  xStringPool* source_pool = nullptr;
  edit_data_exchange* edit = nullptr;
  bool owns_edit = false;
};

class sgml {
 public:
  // ---- Start-up ----
  // Checks and keeps the host's record, registers the module and the
  // script group, seeds the unique ids and loads the well-known namespaces.
  // 0, or ERROR_PARAMETER for a record that is not the expected one.
  static int set_app_data(dll_control_s* record);
  // Hands the group to the script engine (once per process); always 0.
  static int script_register();
  // The host's record after start-up, else the library's default record.
  static dll_control_s* app_record();
  // The load step and the unload step (the well-known namespace table
  // released, when loaded). The default record (the library's own path, the
  // system's temporary folder, "Quorvane Default DLL" as its names) is set
  // on its first use.
  static void process_attach();
  static void process_detach();

  // ---- The name table and dispatch ----
  static constexpr uint32_t GROUP_CODE = 0x5A000000;
  // 480 rows, then one with an empty name.
  static const gtm_s_entry_s* function_table();
  // The same rows in name order, as the group registers them.
  static const gtm_s_entry_s* function_table_by_name();
  // The same names as the image the group registers (read where it lies).
  static const gtm::sorted_image_s* function_names_image();
  static int function_table_rows();
  static int script_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call);
  // The handler of a code, as the dispatcher calls it.
  static int dispatch_by_code(script* owner, uint32_t code, sp_call_s* call);

  // ---- Object kinds ----
  static constexpr uint32_t SOT_SGML_OBJECT = 0x5A000001;
  static constexpr uint32_t SOT_DTD_OBJECT = 0x5A000002;
  static constexpr uint32_t SOT_MIME_OBJECT = 0x5A000003;
  static constexpr uint32_t SOT_HTML_OBJECT = 0x5A000010;
  static constexpr uint32_t SOT_OUTLINE_OBJECT = 0x5A000011;
  static constexpr uint32_t SOT_HEADER_OBJECT = 0x5A000012;
  static constexpr uint32_t SOT_TABLE_OBJECT = 0x5A000013;
  static constexpr uint32_t SOT_FIELD_OBJECT = 0x5A000014;
  static constexpr uint32_t SOT_RSS_OBJECT = 0x5A000015;
  static constexpr uint32_t SOT_IXBRL_OBJECT = 0x5A000016;
  static constexpr uint32_t SOT_HTML_CONTEXT_OBJECT = 0x5A000017;
  static constexpr uint32_t SOT_PAGE_BREAK_OBJECT = 0x5A000018;
  static constexpr uint32_t SOT_HTML_STYLE_OBJECT = 0x5A000019;
  static constexpr uint32_t SOT_VTQ_OBJECT = 0x5A00001A;
  static constexpr uint32_t SOT_XBRL_OBJECT = 0x5A00001B;

  // The release callback: frees what an owned entry of the group's kinds
  // holds; lent entries and other kinds free nothing. Always 0.
  static int script_object_release(sl_dll_session_s* session, int handle_index);
  // The description callback: the kind's text, or an empty one. Always 0.
  static int script_get_object_description(sl_dll_session_s* session, int object_type, char* text);
  // The kind's description text, or null for a kind that is not the group's.
  static const char* object_kind_name(uint32_t kind);

  // Look-ups by handle. The strict one records its text and reports its
  // failure code through the thread's last error; the plain one is silent.
  static sgml_object* script_find_sgml_object(script* owner, void* handle, int* failure);
  static dtd* script_find_dtd_object(script* owner, void* handle);
  static xbrl_model* script_find_xbrl_object(script* owner, void* handle, int* failure);
  // Frees an SGML Object and what it owns (never a lent edit object).
  static void free_sgml_object(sgml_object* object);

  // ---- XBRL Objects: creation, loading, export and settings ----
  static int sk_xbrl_create_object(script* owner, sp_call_s* call);
  // XBRLLoad and XBRLLoadInstance.
  static int sk_xbrl_load(script* owner, sp_call_s* call);
  static int sk_xbrl_add_instance(script* owner, sp_call_s* call);
  static int sk_xbrl_load_taxonomy(script* owner, sp_call_s* call);
  static int sk_xbrl_import_taxonomy(script* owner, sp_call_s* call);
  static int sk_xbrl_load_transaction_log(script* owner, sp_call_s* call);
  static int sk_xbrl_post_process(script* owner, sp_call_s* call);
  static int sk_xbrl_export_xml_segment(script* owner, sp_call_s* call);
  static int sk_xbrl_set_options(script* owner, sp_call_s* call);
  static int sk_xbrl_get_instance_format(script* owner, sp_call_s* call);
  // The schema reference and the entry point's location, namespace, prefix.
  static int sk_xbrl_get_model_text(script* owner, uint32_t code, sp_call_s* call);
  static int sk_xbrl_set_schema_ref(script* owner, sp_call_s* call);
  // XBRLSetTargetNamespace and XBRLGetTaxonomies: the handle test alone.
  static int sk_xbrl_check_handle_only(script* owner, sp_call_s* call);

  // ---- XBRL Objects: contexts and units ----
  // Record writers: 0 or the first failed write.
  static int sk_xbrl_get_context_set_fields(script* owner, sp_call_s* call, xbrl_model* model, int index,
                                            const xm_context_p_s* context);
  static int sk_xbrl_get_unit_set_fields(script* owner, sp_call_s* call, xbrl_model* model, int index,
                                         const xm_unit_p_s* unit);
  static int sk_xbrl_add_context(script* owner, sp_call_s* call);
  static int sk_xbrl_get_context_count(script* owner, sp_call_s* call);
  static int sk_xbrl_get_context(script* owner, sp_call_s* call);
  static int sk_xbrl_get_contexts(script* owner, sp_call_s* call);
  static int sk_xbrl_get_context_member(script* owner, sp_call_s* call);
  static int sk_xbrl_find_context_axis(script* owner, sp_call_s* call);
  static int sk_xbrl_add_unit(script* owner, sp_call_s* call);
  static int sk_xbrl_get_unit(script* owner, sp_call_s* call);
  static int sk_xbrl_get_unit_count(script* owner, sp_call_s* call);
  static int sk_xbrl_get_units(script* owner, sp_call_s* call);
  // ---- XBRL Objects: data types, validation and transformations ----
  static int sk_xbrl_get_data_type_set_fields(script* owner, sp_call_s* call, xbrl_model* model, int index,
                                              const xm_data_type_p_s* type);
  static int sk_xbrl_get_data_type(script* owner, sp_call_s* call);
  static int sk_xbrl_get_data_type_count(script* owner, sp_call_s* call);
  static int sk_xbrl_get_data_types(script* owner, sp_call_s* call);
  static int sk_xbrl_validate_by_data_type(script* owner, sp_call_s* call);
  static int sk_xbrl_transform_data(script* owner, sp_call_s* call);
  // ---- XBRL Objects: facts ----
  static int sk_xbrl_get_fact_set_fields(script* owner, sp_call_s* call, xbrl_model* model, int index,
                                         const xm_fact_p_s* fact);
  static int sk_xbrl_add_fact(script* owner, sp_call_s* call);
  static int sk_xbrl_get_fact_count(script* owner, sp_call_s* call);
  static int sk_xbrl_get_fact(script* owner, sp_call_s* call);
  static int sk_xbrl_get_facts(script* owner, sp_call_s* call);
  // XBRLGetFactsByConcept, ByContext, ByElement and ByPrefix.
  static int sk_xbrl_get_facts_by_field(script* owner, uint32_t code, sp_call_s* call);

  // ---- XBRL Objects: taxonomy lists, roles and the base taxonomy ----
  static int sk_xbrl_get_role_set_fields(script* owner, sp_call_s* call, xbrl_model* model, int index,
                                         const xm_role_type_p_s* role);
  static int sk_xbrl_get_schema_list(script* owner, sp_call_s* call);
  static int sk_xbrl_get_linkbase_list(script* owner, sp_call_s* call);
  static int sk_xbrl_get_namespace_map(script* owner, sp_call_s* call);
  static int sk_xbrl_get_role(script* owner, sp_call_s* call);
  static int sk_xbrl_get_role_count(script* owner, sp_call_s* call);
  static int sk_xbrl_get_role_list(script* owner, sp_call_s* call);
  static int sk_xbrl_get_base_taxonomy_type(script* owner, sp_call_s* call);
  static int sk_xbrl_taxonomy_type_to_string(script* owner, sp_call_s* call);
  // ---- XBRL Objects: footnotes ----
  static int sk_xbrl_get_footnote_set_fields(script* owner, sp_call_s* call, xbrl_model* model, int index,
                                             const xm_footnote_p_s* note);
  static int sk_xbrl_get_footnote(script* owner, sp_call_s* call);
  static int sk_xbrl_get_footnote_arcs(script* owner, sp_call_s* call);
  static int sk_xbrl_get_footnote_count(script* owner, sp_call_s* call);
  static int sk_xbrl_get_footnote_locators(script* owner, sp_call_s* call);
  static int sk_xbrl_get_footnotes(script* owner, sp_call_s* call);
  static int sk_xbrl_get_footnotes_for_fact(script* owner, sp_call_s* call);
  // ---- XBRL Objects: the presentation linkbase and index ----
  static int sk_xbrl_presentation_index_set_fields(script* owner, sp_call_s* call, int index,
                                                   const xm_p_index_p_s* item);
  static int sk_xbrl_presentation_entry_set_fields(script* owner, sp_call_s* call, int index,
                                                   const xm_p_entry_p_s* entry);
  static int sk_xbrl_presentation_link_set_fields(script* owner, sp_call_s* call, xbrl_model* model, int index,
                                                  const xm_link_p_s* link);
  static int sk_xbrl_get_presentation(script* owner, sp_call_s* call);
  static int sk_xbrl_get_presentation_arcs(script* owner, sp_call_s* call);
  static int sk_xbrl_get_presentation_count(script* owner, sp_call_s* call);
  static int sk_xbrl_get_presentation_entry(script* owner, sp_call_s* call);
  static int sk_xbrl_get_presentation_link(script* owner, sp_call_s* call);
  static int sk_xbrl_get_presentation_linkc(script* owner, sp_call_s* call);
  static int sk_xbrl_get_presentation_links(script* owner, sp_call_s* call);
  static int sk_xbrl_get_presentation_entry_count(script* owner, sp_call_s* call);
  static int sk_xbrl_get_presentation_lctrs(script* owner, sp_call_s* call);
  static int sk_xbrl_get_presentations(script* owner, sp_call_s* call);
  // ---- XBRL Objects: the definition linkbase ----
  static int sk_xbrl_definition_set_arc(script* owner, sp_call_s* call, xbrl_model* model, int index,
                                        const xm_arc_p_s* arc);
  static int sk_xbrl_definition_set_link(script* owner, sp_call_s* call, xbrl_model* model, int index,
                                         const xm_link_p_s* link);
  static int sk_xbrl_definition_set_loc(script* owner, sp_call_s* call, xbrl_model* model, int index,
                                        const xm_locator_p_s* locator);
  static int sk_xbrl_get_definition_arc(script* owner, sp_call_s* call);
  static int sk_xbrl_get_definition_arcs(script* owner, sp_call_s* call);
  static int sk_xbrl_get_definition_link(script* owner, sp_call_s* call);
  static int sk_xbrl_get_definition_link_ct(script* owner, sp_call_s* call);
  static int sk_xbrl_get_definition_links(script* owner, sp_call_s* call);
  static int sk_xbrl_get_definition_lctr(script* owner, sp_call_s* call);
  static int sk_xbrl_get_definition_lctrs(script* owner, sp_call_s* call);
  // ---- XBRL Objects: the calculation linkbase and items ----
  static int sk_xbrl_calculation_set_item(script* owner, sp_call_s* call, int index, const xm_calc_p_s* item);
  static int sk_xbrl_calculation_set_link(script* owner, sp_call_s* call, int index, const xm_link_p_s* link);
  static int sk_xbrl_calculation_set_arc(script* owner, sp_call_s* call, int index, const xm_arc_p_s* arc);
  static int sk_xbrl_calculation_set_loc(script* owner, sp_call_s* call, int index, const xm_locator_p_s* locator);
  static int sk_xbrl_get_calculation_arc(script* owner, sp_call_s* call);
  static int sk_xbrl_get_calculation_arcs(script* owner, sp_call_s* call);
  static int sk_xbrl_find_calculation_group(script* owner, sp_call_s* call);
  static int sk_xbrl_find_calculation_item(script* owner, sp_call_s* call);
  static int sk_xbrl_find_calculation_role(script* owner, sp_call_s* call);
  static int sk_xbrl_get_calculation_item(script* owner, sp_call_s* call);
  static int sk_xbrl_get_calculation_item_count(script* owner, sp_call_s* call);
  static int sk_xbrl_get_calculation_items(script* owner, sp_call_s* call);
  static int sk_xbrl_get_calculation_link(script* owner, sp_call_s* call);
  static int sk_xbrl_get_calculation_link_c(script* owner, sp_call_s* call);
  static int sk_xbrl_get_calculation_links(script* owner, sp_call_s* call);
  static int sk_xbrl_get_calculation_loc(script* owner, sp_call_s* call);
  static int sk_xbrl_get_calculation_locs(script* owner, sp_call_s* call);
  static int sk_xbrl_get_calculation_roles(script* owner, sp_call_s* call);
  // ---- XBRL Objects: labels and the label linkbase ----
  static int sk_xbrl_get_label_set_fields(script* owner, sp_call_s* call, xbrl_model* model, int index,
                                          const xm_label_p_s* label);
  static int sk_xbrl_add_label(script* owner, sp_call_s* call);
  static int sk_xbrl_get_label(script* owner, sp_call_s* call);
  static int sk_xbrl_get_label_arcs(script* owner, sp_call_s* call);
  static int sk_xbrl_get_label_count(script* owner, sp_call_s* call);
  static int sk_xbrl_get_label_links(script* owner, sp_call_s* call);
  static int sk_xbrl_get_label_locators(script* owner, sp_call_s* call);
  static int sk_xbrl_get_labels(script* owner, sp_call_s* call);
  // ---- XBRL Objects: references and role references ----
  static int sk_xbrl_r_item_set_fields(script* owner, sp_call_s* call, xbrl_model* model, int index,
                                       const xm_r_item_p_s* item);
  static int sk_xbrl_r_link_set_fields(script* owner, sp_call_s* call, xbrl_model* model, int index,
                                       const xm_r_link_p_s* link);
  static int sk_xbrl_get_reference(script* owner, sp_call_s* call);
  static int sk_xbrl_get_reference_arcs(script* owner, sp_call_s* call);
  static int sk_xbrl_get_reference_count(script* owner, sp_call_s* call);
  static int sk_xbrl_get_reference_data(script* owner, sp_call_s* call);
  static int sk_xbrl_get_reference_link(script* owner, sp_call_s* call);
  static int sk_xbrl_get_reference_link_c(script* owner, sp_call_s* call);
  static int sk_xbrl_get_reference_links(script* owner, sp_call_s* call);
  static int sk_xbrl_get_reference_lctrs(script* owner, sp_call_s* call);
  static int sk_xbrl_get_references(script* owner, sp_call_s* call);
  static int sk_xbrl_get_role_reference_count(script* owner, sp_call_s* call);
  static int sk_xbrl_get_role_references(script* owner, sp_call_s* call);
  // ---- XBRL Objects: concepts ----
  static int sk_xbrl_get_concept_set_fields(script* owner, sp_call_s* call, xbrl_model* model, int index,
                                            const xm_concept_p_s* record);
  static int sk_xbrl_add_concept(script* owner, sp_call_s* call);
  static int sk_xbrl_get_concept(script* owner, sp_call_s* call);
  static int sk_xbrl_get_concept_by_id(script* owner, sp_call_s* call);
  static int sk_xbrl_get_concept_count(script* owner, sp_call_s* call);
  static int sk_xbrl_get_concepts(script* owner, sp_call_s* call);

  // ---- SGML Object: creation, sources and settings ----
  static int sgml_create(script* owner, sp_call_s* call);
  static int sgml_get_dtd_type(script* owner, sp_call_s* call);
  static int sgml_set_handle(script* owner, sgml_object* object, void* source);
  static int sk_sgml_set_file(script* owner, sp_call_s* call);
  static int sk_sgml_set_string(script* owner, sp_call_s* call);
  static int sk_sgml_set_handle(script* owner, sp_call_s* call);
  static int sk_sgml_set_html_dtd(script* owner, sp_call_s* call);
  static int sk_sgml_get_edit_object(script* owner, sp_call_s* call);
  static int sk_sgml_get_mapped_text_object(script* owner, sp_call_s* call);
  static int sk_sgml_set_comment_mode(script* owner, sp_call_s* call);
  static int sk_sgml_set_utf_encoding(script* owner, sp_call_s* call);
  // The strict look-up with its failure code recorded as the last error.
  static sgml_object* find_sgml_object_recorded(script* owner, void* handle, int* failure);
  // The object's copy of a source text (its pool made or emptied): the
  // copy's offset, or the pool's error.
  static int copy_source_text(sgml_object* object, const char* text);
  static int sk_sgml_get_code_width(script* owner, sp_call_s* call);
  static int sk_sgml_get_code_indent(script* owner, sp_call_s* call);
  static int sk_sgml_set_code_width(script* owner, sp_call_s* call);
  static int sk_sgml_set_code_indent(script* owner, sp_call_s* call);

  // ---- SGML Object: walking the document ----
  static int sk_sgml_next_item(script* owner, sp_call_s* call);
  static int sk_sgml_next_non_space_item(script* owner, sp_call_s* call);
  static int sk_sgml_next_element(script* owner, sp_call_s* call);
  static int sk_sgml_previous_element(script* owner, sp_call_s* call);
  static int sk_sgml_find_element(script* owner, sp_call_s* call);
  static int sk_sgml_find_closing_element(script* owner, sp_call_s* call);
  static int sk_sgml_set_position(script* owner, sp_call_s* call);
  static int sk_sgml_set_data_range(script* owner, sp_call_s* call);
  static int sk_sgml_get_item_position(script* owner, sp_call_s* call);
  // The item's positions, type, size and result: one handler for the seven.
  static int sk_sgml_get_item_field(script* owner, uint32_t code, sp_call_s* call);
  static int sk_sgml_get_character_value(script* owner, sp_call_s* call);
  static int sk_sgml_get_segment(script* owner, sp_call_s* call);
  static int sk_sgml_write_segment(script* owner, sp_call_s* call);
  // A character reference decoded by the object's DTD kind: the value
  // result, or 0 with the decoder's failure recorded.
  static int char_entity_value(script* owner, sp_call_s* call, sgml_object* object, const char* text);

  // ---- SGML Object: the current element and its errors ----
  static int sk_sgml_get_element_string(script* owner, sp_call_s* call);
  static int sk_sgml_get_namespace_string(script* owner, sp_call_s* call);
  // The element and namespace tokens and the empty and error tests.
  static int sk_sgml_get_element_word(script* owner, uint32_t code, sp_call_s* call);
  static int sk_sgml_enumerate_errors(script* owner, sp_call_s* call);
  // SGMLErrorsToLog and SGMLElementToLog.
  static int sk_sgml_to_log(script* owner, uint32_t code, sp_call_s* call);
  static int sk_sgml_normalize_element(script* owner, uint32_t code, sp_call_s* call);
  // SGMLResetElement and SGMLSetElement.
  static int sk_sgml_reset_element(script* owner, uint32_t code, sp_call_s* call);
  static int sk_sgml_to_string(script* owner, sp_call_s* call);
  static int sk_sgml_write_tag(script* owner, sp_call_s* call);

  // ---- SGML Object: element parameters ----
  // SGMLClearAttributes and SGMLClearParameters.
  static int sk_sgml_clear_parameters(script* owner, uint32_t code, sp_call_s* call);
  static int sk_sgml_delete_parameter(script* owner, sp_call_s* call);
  static int sk_sgml_get_entry_count(script* owner, sp_call_s* call);
  // SGMLGetEntryFlags and SGMLGetEntryProperties.
  static int sk_sgml_get_entry(script* owner, uint32_t code, sp_call_s* call);
  // SGMLGetParameter, SGMLGetParameterFlags, SGMLPullParameter and the
  // packed value of SGMLGetParameterValue and SGMLPullParameterValue.
  static int sk_sgml_get_parameter(script* owner, uint32_t code, sp_call_s* call);
  static int sk_sgml_get_parameters(script* owner, sp_call_s* call);
  // SGMLSetParameter and SGMLPutParameter.
  static int sk_sgml_set_parameter(script* owner, uint32_t code, sp_call_s* call);
  static int sk_sgml_scrub_parameters(script* owner, sp_call_s* call);

  // ---- Values and units ----
  // SGMLAddValues, SGMLSubtractValues, SGMLMultiplyValue, SGMLDivideValue
  // and SGMLNormalizeUnits.
  static int sk_sgml_value_arithmetic(script* owner, uint32_t code, sp_call_s* call);
  // SGMLFloatToValue, SGMLIntegerToValue, SGMLPixelsToValue, SGMLTWIPSToValue.
  static int sk_sgml_number_to_value(script* owner, uint32_t code, sp_call_s* call);
  static int sk_sgml_string_to_value(script* owner, sp_call_s* call);
  // SGMLValueToData, SGMLValueToInteger, SGMLValueToPixels, SGMLValueToTWIPS.
  static int sk_sgml_value_to_number(script* owner, uint32_t code, sp_call_s* call);
  static int sk_sgml_value_to_string(script* owner, sp_call_s* call);
  // SGMLIsDataAvailable, SGMLIsImplied, SGMLIsMixed, SGMLIsMeasurement and
  // SGMLIsWholeUnits.
  static int sk_sgml_value_test(script* owner, uint32_t code, sp_call_s* call);
  static int sk_sgml_char_entity_to_value(script* owner, sp_call_s* call);

  // ---- CSS properties and name conversions ----
  static int sk_css_clear_properties(script* owner, sp_call_s* call);
  static int sk_css_get_declaration(script* owner, sp_call_s* call);
  static int sk_css_get_properties(script* owner, sp_call_s* call);
  // CSSSetDeclaration and CSSLayerDeclaration.
  static int sk_css_set_declaration(script* owner, uint32_t code, sp_call_s* call);
  // CSSSetProperties and CSSLayerProperties.
  static int sk_css_set_properties(script* owner, uint32_t code, sp_call_s* call);
  // The six conversions between names and the DTD's tokens.
  static int sk_sgml_name_conversion(script* owner, uint32_t code, sp_call_s* call);

  // ---- DTD Objects ----
  // The DTD a Mapped Text, Edit, SGML or DTD Object names, or null.
  static dtd* dtd_translate_object_handle(script* owner, void* handle);
  static int sk_dtd_create_object(script* owner, sp_call_s* call);
  static int sk_dtd_get_object(script* owner, sp_call_s* call);
  // The four token list enumerations.
  static int sk_dtd_enumerate(script* owner, uint32_t code, sp_call_s* call);
  static int sk_dtd_get_namespaces(script* owner, sp_call_s* call);
  static int sk_dtd_get_properties(script* owner, sp_call_s* call);
  // DTDGetTagCase and DTDGetCSSPropertyCase.
  static int sk_dtd_get_case(script* owner, uint32_t code, sp_call_s* call);
  static int sk_dtd_parse_doc_type(script* owner, sp_call_s* call);
  static int sk_dtd_parse_tag_case(script* owner, sp_call_s* call);

  // ---- HTML element classes: one handler serves the eighteen tests ----
  static bool is_element_class_code(uint32_t code);
  static int sk_html_is_element_class(script* owner, uint32_t code, sp_call_s* call);

  // ---- Field Objects ----
  // Frees a Field Object, then the access bundle it was made with.
  static void free_field_object(sgml_field_object* object);
  static int sk_field_create_object(script* owner, sp_call_s* call);
  static int sk_field_load_string(script* owner, sp_call_s* call);
  static int sk_field_find_field(script* owner, sp_call_s* call);
  static int sk_field_next_field(script* owner, sp_call_s* call);
  static int sk_field_find_closing_field(script* owner, sp_call_s* call);
  static int sk_field_get_field_content(script* owner, sp_call_s* call);
  // The four positions of the current field.
  static int sk_field_get_position(script* owner, uint32_t code, sp_call_s* call);
  static int sk_field_get_field_result(script* owner, sp_call_s* call);
  static int sk_field_get_field_token(script* owner, sp_call_s* call);
  static int sk_field_get_parse_string(script* owner, sp_call_s* call);
  static int sk_field_get_parameter(script* owner, sp_call_s* call);
  static int sk_field_get_parameters(script* owner, sp_call_s* call);
  static int sk_field_get_field_properties(script* owner, sp_call_s* call);
  static int sk_field_to_string(script* owner, sp_call_s* call);
  static int sk_field_token_to_string(script* owner, sp_call_s* call);
  static int sk_field_reset(script* owner, sp_call_s* call);
  static int sk_field_set_parameter(script* owner, sp_call_s* call);
  static int sk_field_delete_parameter(script* owner, sp_call_s* call);
  static int sk_field_write(script* owner, sp_call_s* call);
  static int sk_field_from_parameters(script* owner, sp_call_s* call);
  static int sk_field_to_parameters(script* owner, sp_call_s* call);
  static int sk_enumerate_set_fields(script* owner, sp_call_s* call);

  // ---- HTML Writer Objects: document, text, paragraphs and output ----
  static void free_html_writer_object(html_writer_object* object);
  static int sk_html_create_writer_object(script* owner, sp_call_s* call);
  static int sk_html_set_new_line_mode(script* owner, sp_call_s* call);
  static int sk_html_writer_to_file(script* owner, sp_call_s* call);
  static int sk_html_writer_to_string(script* owner, sp_call_s* call);
  static int sk_html_add_segment(script* owner, sp_call_s* call);
  static int sk_html_set_dtd(script* owner, sp_call_s* call);
  static int sk_html_set_encoding(script* owner, sp_call_s* call);
  static int sk_html_add_head(script* owner, sp_call_s* call);
  static int sk_html_add_foot(script* owner, sp_call_s* call);
  static int sk_html_add_break(script* owner, sp_call_s* call);
  static int sk_html_add_image(script* owner, sp_call_s* call);
  static int sk_html_add_text(script* owner, sp_call_s* call);
  static int sk_html_get_text_mode(script* owner, sp_call_s* call);
  static int sk_html_set_text_mode(script* owner, sp_call_s* call);
  static int sk_html_add_para(script* owner, sp_call_s* call);
  static int sk_html_begin_para(script* owner, sp_call_s* call);
  static int sk_html_complete_para(script* owner, sp_call_s* call);
  static int sk_html_para_open(script* owner, sp_call_s* call);
  static int sk_html_para_close(script* owner, sp_call_s* call);
  static int sk_html_add_page_break(script* owner, sp_call_s* call);
  static int sk_html_add_linked_text(script* owner, sp_call_s* call);

  // ---- HTML Writer Objects: classes, styles and tables ----
  // The five class setters.
  static int sk_html_set_class(script* owner, uint32_t code, sp_call_s* call);
  // The four style setters.
  static int sk_html_set_style(script* owner, uint32_t code, sp_call_s* call);
  static int sk_html_set_table_spacing(script* owner, sp_call_s* call);
  static int sk_html_table_open(script* owner, sp_call_s* call);
  // HTMLTableClose, HTMLRowOpen, HTMLRowClose and HTMLCellClose.
  static int sk_html_table_step(script* owner, uint32_t code, sp_call_s* call);
  static int sk_html_cell_open(script* owner, sp_call_s* call);
  static int sk_html_add_cell(script* owner, sp_call_s* call);
  static int sk_html_begin_table(script* owner, sp_call_s* call);
  // HTMLBeginRow, HTMLCompleteRow, HTMLCompleteCell and HTMLCompleteTable.
  static int sk_html_managed_step(script* owner, uint32_t code, sp_call_s* call);
  static int sk_html_begin_cell(script* owner, sp_call_s* call);
  static int sk_html_apply_cell_style(script* owner, sp_call_s* call);
  static int sk_html_column_set_width(script* owner, sp_call_s* call);
  static int sk_html_column_set_widths(script* owner, sp_call_s* call);
  static int sk_html_add_data_sheet(script* owner, sp_call_s* call);

  // ---- HTML Style Objects ----
  // Frees the style's own access bundle and pool, then the style.
  static void free_html_style_object(html_style* object);
  static int sk_html_style_create(script* owner, sp_call_s* call);
  static int sk_html_style_add_attribute(script* owner, sp_call_s* call);
  static int sk_html_style_add_block(script* owner, sp_call_s* call);
  static int sk_html_style_add_item(script* owner, sp_call_s* call);
  static int sk_html_style_get_properties(script* owner, sp_call_s* call);
  static int sk_html_style_set_properties(script* owner, sp_call_s* call);
  static int sk_html_style_render_code(script* owner, sp_call_s* call);
  static int sk_html_style_render_text(script* owner, sp_call_s* call);
  static int sk_html_style_reset(script* owner, sp_call_s* call);
  static int sk_html_style_normalize(script* owner, sp_call_s* call);

  // ---- HTML Header File Objects ----
  static void free_html_header_object(html_header* object);
  static int sk_html_header_open(script* owner, sp_call_s* call);
  static int sk_html_header_get_components(script* owner, sp_call_s* call);
  // The seven component tests.
  static int sk_html_header_has(script* owner, uint32_t code, sp_call_s* call);
  static int sk_html_header_get_dtd_components(script* owner, sp_call_s* call);
  static int sk_html_header_get_dtd_string(script* owner, sp_call_s* call);
  static int sk_html_meta_get_item_count(script* owner, sp_call_s* call);
  static int sk_html_meta_get_item(script* owner, sp_call_s* call);
  static int sk_html_header_get_title(script* owner, sp_call_s* call);
  // The 22 rows that check their handle and answer 0.
  static int sk_html_header_get_base(script* owner, sp_call_s* call);

  // ---- HTML Context Objects ----
  static void free_html_context_object(html_context_object* object);
  static int sk_html_context_create(script* owner, sp_call_s* call);
  static int sk_html_context_scan(script* owner, sp_call_s* call);
  static int sk_html_get_context(script* owner, sp_call_s* call);
  // HTMLGetNames and HTMLGetObjects.
  static int sk_html_get_scan_list(script* owner, uint32_t code, sp_call_s* call);

  static int sk_html_conform_code(script* owner, sp_call_s* call);
  static int sk_html_tidy_code(script* owner, uint32_t code, sp_call_s* call);
  static int sk_sgml_find_text(script* owner, sp_call_s* call);
  static int sk_sgml_validate(script* owner, sp_call_s* call);

  static void free_rss_object(rss_data* object);
  static void free_mime_object(mime_data* object);
  static int sk_rss_load_feed(script* owner, sp_call_s* call);
  static int sk_rss_get_item_count(script* owner, sp_call_s* call);
  static int sk_rss_get_item_properties(script* owner, sp_call_s* call);
  static int sk_mime_open(script* owner, sp_call_s* call);
  static int sk_mime_enumerate_items(script* owner, sp_call_s* call);
  static int sk_mime_get_item_properties(script* owner, sp_call_s* call);
  static int sk_mime_item_to_file(script* owner, sp_call_s* call);
  static int sk_mime_item_to_string(script* owner, sp_call_s* call);
  static int sk_mime_get_properties(script* owner, sp_call_s* call);

  static void free_outline_object(html_outline* object);
  static int sk_outline_create_object(script* owner, sp_call_s* call);
  static int sk_outline_set_file(script* owner, sp_call_s* call);
  static int sk_outline_set_object(script* owner, sp_call_s* call);
  static int sk_outline_get_item_count(script* owner, sp_call_s* call);
  static int sk_outline_get_item_field(script* owner, uint32_t code, sp_call_s* call);
  static int sk_outline_get_string(script* owner, sp_call_s* call);
  static int sk_outline_get_item_content(script* owner, uint32_t code, sp_call_s* call);
  static int sk_outline_get_item_properties(script* owner, sp_call_s* call);

  static void free_page_break_object(html_page_break_object* object);
  static int write_page_break_properties(script* owner, sp_call_s* call, const hpb_map_entry_s* entry);
  static int sk_html_page_break_create(script* owner, sp_call_s* call);
  static int sk_html_page_break_map(script* owner, sp_call_s* call);
  static int sk_html_page_break_create_code(script* owner, sp_call_s* call);
  static int sk_html_page_break_get_count(script* owner, sp_call_s* call);
  static int sk_html_page_break_get_pos(script* owner, sp_call_s* call);
  static int sk_html_page_break_get_props(script* owner, sp_call_s* call);
  static int sk_html_page_break_enumerate(script* owner, sp_call_s* call);

  static void free_table_object(html_table_object* object);
  static int sk_html_table_map(script* owner, sp_call_s* call);
  static int sk_html_table_find_cell(script* owner, sp_call_s* call);
  static int sk_html_table_get_cell_content(script* owner, uint32_t code, sp_call_s* call);
  static int sk_html_table_get_cell_class(script* owner, sp_call_s* call);
  static int sk_html_table_get_cell_properties(script* owner, sp_call_s* call);
  static int sk_html_table_get_row_class(script* owner, sp_call_s* call);
  static int sk_html_table_get_row_properties(script* owner, sp_call_s* call);
  static int sk_html_table_get_row_pos(script* owner, sp_call_s* call);
  static int sk_html_table_get_table_position(script* owner, sp_call_s* call);
  static int sk_html_table_get_count(script* owner, uint32_t code, sp_call_s* call);
  static int sk_html_table_get_column_props(script* owner, sp_call_s* call);
  static int sk_html_table_get_widths(script* owner, uint32_t code, sp_call_s* call);
  static int sk_html_table_to_string(script* owner, sp_call_s* call);
  static int sk_html_table_to_table(script* owner, sp_call_s* call);
  static int sk_html_table_to_text(script* owner, sp_call_s* call);
  static int sk_html_table_write(script* owner, sp_call_s* call);

  // ---- VTQ Objects: mapping documents, reading and building codes ----
  // The strict look-up: null with "Invalid VTQ Object Handle" recorded and
  // 0x85000006 in failure.
  static vtq_support* script_find_vtq_object(script* owner, void* handle, int* failure);
  // Frees the object with the access bundle and the pool it carries.
  static void free_vtq_object(vtq_support* object);
  // The VTQ and iXBRL families' handlers by code; false for other codes.
  static bool is_vtq_ixbrl_code(uint32_t code);
  static int sk_vtq_ixbrl_dispatch(script* owner, uint32_t code, sp_call_s* call);
  static int sk_vtq_map_file(script* owner, sp_call_s* call);
  static int sk_vtq_map_area(script* owner, sp_call_s* call);
  static int sk_vtq_get_engram_count(script* owner, sp_call_s* call);
  static int sk_vtq_get_engram(script* owner, sp_call_s* call);
  static int sk_vtq_get_engram_position(script* owner, sp_call_s* call);
  static int sk_vtq_get_engram_type(script* owner, sp_call_s* call);
  static int sk_vtq_engram_to_parameters(script* owner, sp_call_s* call);
  static int sk_vtq_engram_to_properties(script* owner, sp_call_s* call);
  static int sk_vtq_get_calculation_props(script* owner, sp_call_s* call);
  static int sk_vtq_get_context_props(script* owner, sp_call_s* call);
  static int sk_vtq_get_context_member(script* owner, sp_call_s* call);
  static int sk_vtq_get_display_flags(script* owner, sp_call_s* call);
  static int sk_vtq_get_display_props(script* owner, sp_call_s* call);
  static int sk_vtq_get_element(script* owner, sp_call_s* call);
  static int sk_vtq_get_grouping_props(script* owner, sp_call_s* call);
  static int sk_vtq_get_precision_props(script* owner, sp_call_s* call);
  static int sk_vtq_get_presentation_props(script* owner, sp_call_s* call);
  static int sk_vtq_get_unit_props(script* owner, sp_call_s* call);
  static int sk_vtq_create_calc_cmpt(script* owner, sp_call_s* call);
  static int sk_vtq_create_context_cmpt(script* owner, sp_call_s* call);
  static int sk_vtq_create_display_cmpt(script* owner, sp_call_s* call);
  static int sk_vtq_create_element_cmpt(script* owner, sp_call_s* call);
  static int sk_vtq_create_footnote_cmpt(script* owner, sp_call_s* call);
  static int sk_vtq_create_grouping_cmpt(script* owner, sp_call_s* call);
  static int sk_vtq_create_precision_cmpt(script* owner, sp_call_s* call);
  static int sk_vtq_create_present_value(script* owner, sp_call_s* call);
  static int sk_vtq_create_unit_cmpt(script* owner, sp_call_s* call);
  static int sk_vtq_properties_to_engram(script* owner, sp_call_s* call);

  // ---- iXBRL Objects ----
  // Frees the map; mapped text handles lent out of it are forgotten.
  static void free_ixbrl_object(script* owner, ixbrl_support* map);
  static int sk_ixbrl_create_object(script* owner, sp_call_s* call);
  static int sk_ixbrl_add_item(script* owner, sp_call_s* call);
  static int sk_ixbrl_commit(script* owner, sp_call_s* call);
  static int sk_ixbrl_find_by_position(script* owner, sp_call_s* call);
  static int sk_ixbrl_get_id_map(script* owner, sp_call_s* call);
  static int sk_ixbrl_get_item_count(script* owner, sp_call_s* call);
  static int sk_ixbrl_get_item_properties(script* owner, sp_call_s* call);
  static int sk_ixbrl_get_mapped_text_object(script* owner, sp_call_s* call);
  // Fill a fact record from the keyed array at slot n of an add: 0 (also
  // for an empty array), or a negative code.
  static int ixbrl_load_non_fraction(script* owner, sp_call_s* call, int n, ixbrl_support* map,
                                     ix_non_fraction_s* record);
  static int ixbrl_load_non_numeric(script* owner, sp_call_s* call, int n, ixbrl_support* map,
                                    ix_non_numeric_s* record);

 private:
  // The rows that do nothing but set their fixed result.
  static int sk_return_value_zero(script* owner, sp_call_s* call);
  static int sk_return_code_zero(script* owner, sp_call_s* call);
  static int sk_return_code_all_ones(script* owner, sp_call_s* call);
};
