// qvxedgar_man: the EDGAR library's process-wide manager. It owns the forms
// library (one edgar_form_s per EDGAR form type, read from the forms data
// file at start-up) and answers every question about a form by its index:
// names and descriptions, the form families (is_form_...), and the closed
// code lists behind coded values (lookup_... / get_...).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One form type of the forms library. Texts are NUL-terminated; field lists
// hold field numbers ended by -1.
struct edgar_form_s {
  char name[64];
  char template_name[64];  // the file's `Template` key
  int16_t required_fields[64];
  int16_t optional_fields[64];
  int16_t hidden_fields[64];
  uint32_t tabs;
  int32_t ccfn;
  int32_t ccsfn;
  int32_t description;  // offset of the description text in the library's pool
  float fee_rate;
  uint8_t fee_type;  // 255: none
  char fee_validity[35];
  float interest_rate;
  char interest_validity[32];
  char act[5];
  uint8_t category;  // 255: none
  int32_t new_not_allowed;
  int32_t excluded;
};

// The editor tabs of a form (the `Tabs` letters).
namespace edgar_tabs {
constexpr uint32_t D = 0x0001, N = 0x0002, R = 0x0004, O = 0x0008;
constexpr uint32_t FA = 0x0010, FB = 0x0020, FC = 0x0040, FD = 0x0080, FE = 0x0100, FF = 0x0200;
constexpr uint32_t C = 0x0400, SA = 0x0800, SB = 0x1000, SC = 0x2000, AC = 0x4000;
constexpr uint32_t fees = 0x03F0;
}  // namespace edgar_tabs

// The form families; each is a predicate with a by-index and a by-name form.
#define QVXEDGAR_FORM_PREDICATES(X)                                                                        \
  X(is_form_amendment) X(is_form_feebearing) X(is_form_exfilingfees) X(is_form_feetableoptional)          \
  X(is_form_coreg_new_file) X(is_form_coreg_serial) X(is_form_future_period) X(is_form_double_formtype)   \
  X(is_form_acq_cik) X(is_form_tar_cik) X(is_form_cofiler_for_coreg) X(is_form_no_invest_with_series)     \
  X(is_form_no_amount_pay) X(is_form_single_invest_tag) X(is_form_choice_invest_tag)                      \
  X(is_form_primary_pdf) X(is_form_allowed_after_cob) X(is_form_40act_no_fees) X(is_form_no_dep_on_cc)    \
  X(is_form_ex_106) X(is_form_ex_36) X(is_form_related_form) X(is_form_sc_invest) X(is_form_ind_fees)     \
  X(is_corresp_needed) X(is_form_ia_act) X(is_form_8k) X(is_form_10k) X(is_form_10q) X(is_form_12b25)     \
  X(is_form_13f) X(is_form_13h) X(is_form_144) X(is_form_24f) X(is_form_abs) X(is_form_abs_ex)            \
  X(is_form_corresp) X(is_form_atsn) X(is_form_d) X(is_form_drs) X(is_form_drsltr) X(is_form_dosltr)      \
  X(is_form_irannot) X(is_form_ma) X(is_form_module) X(is_form_module_segment) X(is_form_segment)         \
  X(is_form_nrsro) X(is_form_nrsro_w) X(is_form_nrsro_e) X(is_form_nrsro_f) X(is_form_nsar)               \
  X(is_form_nmfp) X(is_form_ncen) X(is_form_nliquid) X(is_form_nrn) X(is_form_nport) X(is_form_npx)       \
  X(is_form_posami) X(is_form_rega) X(is_form_rega_dos) X(is_form_rega_elo) X(is_form_sdr)                \
  X(is_form_17ad) X(is_form_sbs) X(is_form_sch_13dg) X(is_form_sec_16) X(is_form_ta) X(is_form_sbsef)

class qvxedgar;
class mem_object;
struct dll_control_s;
namespace win {
struct POINT;
}

class qvxedgar_man {
 public:
  qvxedgar_man();
  ~qvxedgar_man();

  // The process-wide manager.
  static int get_pointer(qvxedgar_man** manager);
  // The library's start-up in its host (mode 0 full, 1 reduced); defined
  // by the module shell.
  static int set_app_data(dll_control_s* record, int mode);
  static qvxedgar_man& instance();

  // ---- Forms library ----

  // Reads the forms data file of the program folder ("Templates/EDGAR/
  // EDGARLink Forms.dat", else "forms.dat"). 0, ERROR_CONDITION (message
  // 6001 shown) when the file cannot be read, or a severe read code.
  int load_forms_library();
  // The same from a named file (tools, tests and benchmarks), and from a
  // text already in memory (the fuzz targets).
  int load_forms_library(const char* path);
  int load_forms_text(const char* text, int length);
  // Empties the library.
  void clear_forms_library();

  int get_form_count() const { return static_cast<int>(forms.size()); }
  // The record of an index, or null for -1 and indexes out of range.
  const edgar_form_s* get_form(int index) const;
  edgar_form_s* get_form(int index);
  const char* get_forms_version() const { return forms_version; }
  int get_allow_legacy_section16() const { return allow_legacy_section16; }
  // Problems the last load logged (field lists full, overlong lines).
  int get_load_message_count() const { return load_messages; }

  // Form-name order: blanks equal '/', digit runs compare by value, other
  // bytes by value (case matters).
  static int compare_form_name(const char* first, const char* second);
  static int compare_forms_by_name(const edgar_form_s* first, const edgar_form_s* second);
  // Sort modes: 0 name, 1 template, 2 act ("3340" last), 3 category.
  int compare_forms_by_sort(int mode, int first_index, int second_index) const;
  // The index of the record with that name (binary search over a list in
  // form-name order; null records: the library), or -1.
  int lookup_form_type(const char* name, const edgar_form_s* records = nullptr, int count = 0) const;
  int get_form_type(int index, char* buffer, size_t size) const;
  // The description with "\r\n\r\n\r\n" shown as "\r".
  int get_form_type_desc(int index, char* buffer, size_t size) const;
  // The raw stored description text (empty for -1 and out of range).
  std::string get_form_description(int index) const;
  // The library's description pool (NUL-separated texts; a record's
  // `description` is an offset into it).
  const std::string& get_description_pool() const { return descriptions; }

  // ---- Form selection and the reference libraries (form_select_dialog.cpp,
  // library_menus.cpp) ----
  // Runs the form selection dialog over the records (null: the library)
  // and description pool (null: the library's): 0 after OK with the chosen
  // index in *chosen; the dialog's result (ERROR_CANCEL) after Cancel.
  int run_form_select(int current, int* chosen, const edgar_form_s* records = nullptr, int count = 0,
                      const std::string* descriptions = nullptr, int respect_exclusions = 0,
                      const char* caption = nullptr) const;
  static int lib_edit_cik();
  static int lib_edit_ro();
  static int lib_edit_sc();
  static int lib_get_sub();
  static int lib_get_cik() { return lib_get_sub(); }
  static int lib_get_ro(char* issuer_cik, char* ticker);
  static int lib_get_sc(const char* first, const char* second, mem_object* block);
  static int lib_edit_popup(const win::POINT* point);
  static int lib_get_popup(const win::POINT* point);
  static int get_field_name(int field, char* buffer, size_t size);

  // ---- Form predicates: 1 or 0 ----
#define QVXEDGAR_DECLARE_PREDICATE(name) \
  int name(int index) const;             \
  int name(const char* form_name) const;
  QVXEDGAR_FORM_PREDICATES(QVXEDGAR_DECLARE_PREDICATE)
#undef QVXEDGAR_DECLARE_PREDICATE

  static int is_series_class_available(int investment_type);
  static int is_just_class_available(int investment_type);
  // 1: an EX-96 exhibit of a form that takes one; 2: an EX-99 exhibit of an
  // annual report or 6-K; else 0.
  int is_pdf_exhibit(int index, const char* document_type) const;
  static int is_pdf_exhibit(const char* form_name, const char* document_type);

  // ---- Code lists ----
  // A code is the position of its text in a run of the library's string
  // table; look-ups ignore letter case, gets empty the buffer first.
  static int lookup_absasset_class(const char* text);
  static int get_absasset_class(int index, char* buffer, size_t size);
  static int lookup_abssubasset_class(const char* text);
  static int get_abssubasset_class(int index, char* buffer, size_t size);
  static int lookup_asset_class(const char* text);
  static int get_asset_class(int index, char* buffer, size_t size);
  static int lookup_accelerated_status(const char* text);
  static int get_accelerated_status(int index, char* buffer, size_t size);
  static int lookup_act(const char* text);
  static int get_act(int index, char* buffer, size_t size);
  static int lookup_filer_relation(const char* text);
  static int get_filer_relation(int index, char* buffer, size_t size);
  static int lookup_investment_type(const char* text);
  static int get_investment_type(int index, char* buffer, size_t size, int show_none);
  static int lookup_investment_type_lbl(const char* text);
  static int get_investment_type_lbl(int index, char* buffer, size_t size, int show_none);
  static int lookup_item(const char* text);
  static int get_item(int index, char* buffer, size_t size, int title);
  static int lookup_item2(const char* text);
  static int get_item2(int index, char* buffer, size_t size);
  static int lookup_item_sub_type(const char* text);
  static int get_item_sub_type(int index, char* buffer, size_t size);
  static int lookup_offering_name(const char* text);
  static int get_offering_name(int index, char* buffer, size_t size);
  static int lookup_offering_payment(const char* text);
  static int get_offering_payment(int index, char* buffer, size_t size);
  static int lookup_offset_form(const char* text);
  static int get_offset_form(int index, char* buffer, size_t size);
  static int lookup_payment_type(const char* text);
  static int get_payment_type(int index, char* buffer, size_t size);
  static int lookup_related_form(const char* text);
  static int lookup_rule_13p1_item(const char* text);
  static int lookup_rule_13q1_item(const char* text);
  static int lookup_rule_15ga1_item(const char* text);
  static int get_rule_15ga1_item(int index, char* buffer, size_t size);
  static int lookup_rule_15ga2_item(const char* text);
  static int get_rule_15ga2_item(int index, char* buffer, size_t size);
  static int lookup_sro(const char* text);
  static int get_sro(int index, char* buffer, size_t size);

  // Document types: the general list; a text equal to the form's own name
  // (case matters) stands for PRIMARY.
  int lookup_document_type(const char* text, int form_index) const;
  static int lookup_document_type(const char* text, const char* form_name);
  int lookup_document_type_s16(const char* text, int form_index) const;
  static int lookup_document_type_s16(const char* text, const char* form_name);
  static int lookup_document_type_mod(const char* text);
  static int lookup_document_type_corresp(const char* text);
  static int lookup_document_type_drsltr(const char* text);
  static int lookup_document_type_irannot(const char* text);
  static int lookup_document_type_rega(const char* text);
  static int lookup_document_type_sbsef(const char* text);
  static int lookup_document_type_sdr(const char* text);
  static int lookup_document_type_sdra(const char* text);

  // Flags and yes/no questions (6 yes, 7 no, -1 open).
  static int parse_flag(const char* text, int unused = 0);
  static int parse_quest(const char* text);
  static int parse_quest_tf(const char* text);
  static int get_flag(int value, char* buffer, size_t size);
  static int get_flag_sum(int value, char* buffer, size_t size);
  static int get_question(int value, char* buffer, size_t size);
  static int get_question_tf(int value, char* buffer, size_t size);

  // ---- Field rules: 1 or 0 ----
  int is_field_required(int form_index, int field) const;
  int is_field_optional(int form_index, int field) const;
  int is_field_on_form(int form_index, int field) const;
  int is_field_on_form_inc_hidden(int form_index, int field) const;
  // Whether a field must be filled in for the project's current values;
  // entry is the list entry of a field of a repeating list, or -1.
  int is_field_required(int form_index, int field, const qvxedgar* project, int entry) const;
  static int is_field_single(int field);
  static int is_field_multi_nogroup(int field);
  static int is_field_in_group(int field);  // the group, or -1
  static int is_field_main_area(int field);
  static int is_field_private(int field);
  static int is_field_for_attachment(int field);
  static int is_field_for_coregistrant(int field);
  static int is_field_for_existing_series(int field);
  static int is_field_for_merged_series(int field);
  static int is_field_for_module_data(int field);
  static int is_field_for_module_ref(int field);
  static int is_field_for_new_series(int field);
  static int is_field_for_offering(int field);
  static int is_field_for_offset(int field);
  static int is_field_for_shares(int field);

  // ---- Online-form field identifiers (SIDs) ----
  static constexpr int sid_count = 108;
  static constexpr int fake_sid_count = 19;
  static constexpr int fake_sid_base = 256;
  // The SID of an identifier (its prefix, any row number after it), or
  // ERROR_EOD.
  static int lookup_sid(const char* identifier);
  // 256 plus the pseudo-SID's position, by label or identifier, or ERROR_EOD.
  static int lookup_fake_sid(const char* text);
  // The row number after the SID's prefix, or -1 when nothing follows.
  static int get_sid_ix(int sid, const char* identifier);
  // Display names; an empty text outside 0-107 and 0-18.
  static int get_sid_name(int sid, char* buffer, size_t size);
  static int get_fake_sid_name(int position, char* buffer, size_t size);
  static int is_sid_for_attachment(int sid);
  static int is_sid_for_coregistrant(int sid);
  static int is_sid_for_existing_series(int sid);
  static int is_sid_for_merged_series(int sid);
  static int is_sid_for_module_data(int sid);
  static int is_sid_for_module_ref(int sid);
  static int is_sid_for_new_series(int sid);
  static int is_sid_for_offering(int sid);
  static int is_sid_for_offset(int sid);
  static int is_sid_for_shares(int sid);

  // ---- States and countries ----
  // EDGAR state and country codes (the SEC's two-character codes).
  static int state_to_code(const char* name, char* buffer);
  static int code_to_state(const char* code, char* buffer);
  static int statecode_to_index(const char* code);
  static int index_to_statecode(int index, char* buffer);
  static int is_us_state(const char* text);
  static int is_us_state_or_ter(const char* text);
  static int is_ca_state(const char* text);
  // ISO 3166-2 subdivisions and countries ("ISO States.dat"); a path of
  // null loads the program folder's file. Buffers hold 128 bytes or more.
  static int load_iso_states(const char* path = nullptr);
  static int state_to_iso_code(const char* name, char* buffer);
  static int country_to_iso_code(const char* name, char* buffer);
  static int state_country_to_iso_code(const char* name, char* buffer);
  static int state_country_to_iso_code_strict(const char* name, char* buffer);
  static int iso_code_to_country(const char* code, char* buffer);
  static int is_iso_us(const char* text);
  static int is_iso_ca(const char* text);
  static int is_iso_us_state(const char* text);
  static int is_iso_us_state_or_ter(const char* text);
  static int is_iso_ca_state(const char* text);
  static int is_iso_ca_state_or_ter(const char* text);
  static int is_iso_us_or_ca(const char* text);
  static int is_iso_foreign(const char* text);
  static int is_iso_non_us(const char* text);
  static int is_iso_code_us_state(const char* code);
  static int is_iso_code_us_state_or_ter(const char* code);
  static int is_iso_code_ca_state(const char* code);
  static int is_iso_code_ca_state_or_ter(const char* code);
  static int is_iso_code_us_or_ca(const char* code);
  static int is_iso_code_foreign(const char* code);
  static int is_iso_code_non_us(const char* code);
  // ISO 3166-1 countries ("ISO 3166-1.dat").
  static int iso3166_1_load(const char* path = nullptr);
  static int iso3166_1_country_to_code2(const char* name, char* buffer);
  static int iso3166_1_code2_to_country(const char* code, char* buffer);
  static int iso3166_1_code2_reserved(int index);
  static int iso3166_1_code2_reserved(const char* code);
  // The record of an alpha-3 or numeric code (case ignored): its name and
  // index, or ERROR_EOD; and a record's three codes by index.
  static int iso3166_1_code3_to_country(const char* code, char* buffer);
  static int iso3166_1_number_to_country(const char* number, char* buffer);
  static int iso3166_1_get_codes(int index, char* code2, char* code3, char* number);
  // Back to the state before the first load (for tests).
  static void unload_iso_lists();

 private:
  friend class edgar_forms_reader;
  // The by-name predicates that look the form up first.
  int by_lookup(const char* form_name, int (qvxedgar_man::*by_index)(int) const) const;

  uint32_t size_stamp;
  std::vector<edgar_form_s> forms;
  std::string descriptions;  // NUL-separated texts; offset 0 is the empty text
  char forms_version[64];
  int allow_legacy_section16;
  int load_messages;
};
