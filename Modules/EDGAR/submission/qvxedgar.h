// qvxedgar: one EDGAR submission project in memory. Its header data (form
// type, filer, contact, fees, series and classes, module references and the
// form-specific answers) by field, its entry lists, and the operations that
// clear it, test it for emptiness and change its form.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Project/filelist/pfl_class.h"
#include "Modules/EDGAR/submission/edgar_fields.h"
#include "Platform/win_types.h"

class elo_dtd;
class mapped_data;
class mem_object;
class progress;
class xStringPool;
struct qvxedgar_save_data_s;
struct qvxedgar_validate_s;
class pdb_class;
class info_view_log;
struct qvxedgar_load_data_s;
struct qvxedgar_attach_s;
struct qvxedgar_meta_info_s;
struct qvxedgar_submit_s;
struct qvxedgar_summary_data_s;
class proof;

// The primary filer, and each co-registrant (CoReg) and ABS-EE
// co-registrant (ABSCo).
struct qvxedgar_filer_s {
  char sCIK[11];
  char sCCC[9];
  char sNum[18];
  char siaNum[18];
  int32_t fFormType;
  int32_t fFormType2;
  int32_t bDuty;
  char sName[151];
  char sSIC[13];
  int32_t bEmerging;
  int32_t bExTransition;
};

// One module or segment reference (Mods).
struct qvxedgar_mod_ref_s {
  int32_t bModule;  // 1 for "M"
  char sName[16];   // nickname
  char sCIK[11];
  char sCCC[9];
  char sType[21];
  char sLongName[151];  // comment field Name
};

// One offering of the fee table (Offers).
struct qvxedgar_offer_s {
  char sSecName[113];
  char sOffering[13];
  char sAmntPerShare[21];
  char sPrice[23];
  int32_t fTypePayment;  // code of list 6830
};

// One fee offset (Offsets).
struct qvxedgar_fee_off_s {
  char sCIK[11];
  int32_t fFormType;  // code of list 6720
  char sFileNum[18];
  char dDate[21];
  char sAmount[23];
};

// One line of sales of shares (Shares).
struct qvxedgar_shares_s {
  char sSeries[11];
  char sSalesProceeds[23];
  char sRedeemedVal[23];
  char sRedeemedValCur[23];
  char sRedeemedValPri[23];
  char sRedeemedValCrd[23];
  char sNetValue[23];
  char sFeeAmount[23];
};

// One series/class pair; NewSer, ExSer and MerSer use the fields their
// list needs (the target fields only in MerSer).
// One new, existing or merger series/class record (NewSer, ExSer, MerSer).
// In a merger record the series and class IDs and names are the acquiring
// side's; the target side has its own fields.
struct qvxedgar_series_s {
  char sSeriesName[151];
  char sClassName[151];
  char sSeriesID[11];
  char sClassID[11];
  char sGroupID[11];
  int32_t bUseSeriesForClass;
  int32_t bUseCompanyForClass;
  int32_t bUseCompanyForSeries;
  int32_t bAllSeries;
  int32_t bAllClass;
  int32_t fAcqInvComp;  // code of list 6855
  char sAcqCIK[11];
  int32_t fTarInvComp;
  char sTarCIK[11];
  char sTarSeriesID[11];
  char sTarClassID[11];
  char sTarSeriesName[151];
  char sTarClassName[151];
};

// A text entry of the lists 429, Groups, SN, Emails and Access.
struct qvxedgar_text_s {
  char text[256];
};

// The scalar fields, by their field keys.
struct qvxedgar_data_s {
#define TEXT(key, n, e, g) char key[(n) + 1];
#define FLAG(key, e, g) int32_t key;
#define ANSWER(key, e, g) int32_t key;
#define CODE(key, list, e, g) int32_t key;
#define CODE_SET(key, list, n, e, g) int32_t key[n];
#define FORM(key, e, g) int32_t key;
#include "Modules/EDGAR/submission/edgar_model_fields.inc"
#undef FORM
#undef CODE_SET
#undef CODE
#undef ANSWER
#undef FLAG
#undef TEXT
};

// Where the model reads the settings and asks the questions that the module
// shell owns; the shell installs its own at start-up.
struct qvxedgar_host_s {
  // A whole-number setting of the module ("Clear Mode"), or the default.
  int (*get_int_setting)(const char* key, int default_value);
  // A yes/no question by string id: 6 yes, 7 no.
  int (*ask_yes_no)(int string_id);
  // An information message by string id.
  void (*inform)(int string_id);
  // Whether the Shift key is held down.
  int (*is_shift_down)();
};

class qvxedgar : public qvxedgar_data_s {
 public:
  // Section codes: the tab bits of the forms library.
  static constexpr int SECTION_GENERAL = 0;

  qvxedgar();
  ~qvxedgar();
  qvxedgar(const qvxedgar&) = delete;
  qvxedgar& operator=(const qvxedgar&) = delete;

  int clear_data();
  int clear_unused_data(int form_index);
  int is_empty() const;
  int is_section_empty(int section) const;
  static int change_form_quest(int quiet);
  int change_form(int form_index, int quiet);
  int fix_doctype(int previous_form);
  int fix_invtype();
  int data_need_ia_file_number() const;
  int data_need_ic_file_number() const;
  static int fix_phone_number(const char* source, char* destination);
  int load_fix_phone_number();

  // The project's form by name (0, or ERROR_EOD with an empty buffer when
  // it has none), and set by name (-1 when the name is unknown).
  int get_form_name(char* buffer, size_t size) const;
  int set_form_name(const char* name);
  // The code of a coded element's text, or ERROR_EOD for an element
  // without a text-to-code rule.
  static int string_to_flag(unsigned long token, const char* text);
  // The text of a code: 0, or ERROR_EOD for an element without a
  // code-to-text rule.
  static int flag_to_string(unsigned long token, int code, char* buffer, size_t size);
  // The project-window page of a field: 0, or ERROR_EOD (page -1) when it
  // has none.
  int field_to_page(int field, int* page) const;
  // The check before the confirming-copy option is turned on: 6 allows it.
  static int confirm_copy_warning();

  // The project whose entries are the submission's documents (not owned
  // unless `owns_project` is set).
  void set_project(pdb_class* project, int owned);
  pdb_class* get_project() const { return project; }

  // Field numbers and element tokens.
  static int field_to_token(int field, unsigned long* token, unsigned long* parent, int* index);
  static int token_to_field(unsigned long token, unsigned long parent, int index, int* field);

  // The host of the model's settings and questions (null: the defaults,
  // settings at their defaults and questions through message boxes).
  static void set_host(const qvxedgar_host_s* host);

  // The submission DTD, its vocabulary loaded on first use; the reader
  // takes the root element's namespace declarations into it.
  static elo_dtd& ldtd();

  // Compressed projects (".eis"): chunks of at most 60000 bytes of text,
  // each a zlib stream behind its compressed and plain lengths (32 bits,
  // big-endian). The readers answer 0 or an error code; a damaged file
  // shows message 6005. The file and handle forms write nothing on failure.
  static int decompress_eis(const char* source, const char* destination, progress* progress, int silent);
  static int decompress_eis(HANDLE source, HANDLE destination, progress* progress, int silent);
  static int decompress_eis(HANDLE source, xStringPool* pool, progress* progress, int silent);
  // The whole text of `pool` compressed into `block` ("Com File", "EIS",
  // element size 1; `used` holds the length).
  static int sf_compress_file(xStringPool* pool, mem_object* block, progress* progress);
  // The first `length` bytes of `file` compressed in place: the file then
  // holds exactly the chunks.
  static int sf_compress_file(HANDLE file, uint64_t length, progress* progress);
  // What a save has written so far to its file stream, compressed in place.
  static int sf_compress_file(qvxedgar_save_data_s* save);
  // XFDL form files: the Base64 lines after the first, over a run of
  // zlib blocks, decoded into the plain XFDL text.
  static int decompress_xfdl(const char* source, const char* destination, progress* progress);
  static int decompress_xfdl(HANDLE source, HANDLE destination, progress* progress);
  static int decompress_xfdl(HANDLE source, xStringPool* pool, progress* progress);

  // Submission XML: tags, elements and their field filter, comment-coded
  // fields, embedded attachments and the common sections. Each answers 0
  // or the first negative result of its writes.
  static int sf_data_tag(qvxedgar_save_data_s* save, int flags);
  static int sf_data_tag(qvxedgar_save_data_s* save, const char* text, int flags);
  int sf_data_element(qvxedgar_save_data_s* save, uint32_t token, const char* text) const;
  int sf_data_element(qvxedgar_save_data_s* save, uint32_t token, int code) const;
  int sf_data_element_tf(qvxedgar_save_data_s* save, uint32_t token, int value) const;
  // An element the vocabulary has no token for (the Section 16 contact
  // names, the insurance product flag), spelled by the writer.
  static int sf_data_element_named(qvxedgar_save_data_s* save, const char* name, const char* text);
  // The comment-coded field "Pseudo-Tag" with its id and value, one line.
  static int sf_comment_field(qvxedgar_save_data_s* save, const char* id, const char* value, int limit = 4095);
  static int sf_encode_document(qvxedgar_save_data_s* save, uint32_t token, HANDLE file);
  static int sf_get_adjusted_name(const char* source, char* target, size_t size);
  int sf_flags_data(qvxedgar_save_data_s* save) const;
  int sf_contact_data(qvxedgar_save_data_s* save) const;
  // The documents of the file list: mode 0 ordinary, 1 modules and segments.
  int sf_documents_data(qvxedgar_save_data_s* save, int mode) const;
  int sf_documents_data_conf(qvxedgar_save_data_s* save) const;
  int sf_documents_data_16(qvxedgar_save_data_s* save) const;
  int sf_sros_data(qvxedgar_save_data_s* save) const;
  int sf_items_data(qvxedgar_save_data_s* save) const;
  int sf_items2_data(qvxedgar_save_data_s* save) const;
  int sf_notifications_data(qvxedgar_save_data_s* save) const;
  int sf_notifications_data_16(qvxedgar_save_data_s* save) const;
  // The investment company block in the shape a family uses.
  enum inv_company_form { INV_COMPANY_TEXT, INV_COMPANY_STRUCTURED, INV_COMPANY_FLAGGED, INV_COMPANY_SUBJECT };
  int sf_inv_company_data(qvxedgar_save_data_s* save, inv_company_form form) const;
  // An investment company type as the submission writes it: the short
  // text of the investment type list, code 9 only with `with_nine`.
  static void sf_inv_company_text(int code, int with_nine, char* buffer, size_t size);
  int sf_filer_data(qvxedgar_save_data_s* save, const qvxedgar_filer_s& filer, int relationship, int form_type,
                    int emerging) const;
  int sf_coreg_data(qvxedgar_save_data_s* save) const;
  int sf_depositor_data(qvxedgar_save_data_s* save) const;
  int sf_absasset_data(qvxedgar_save_data_s* save) const;
  int sf_abssubasset_data(qvxedgar_save_data_s* save) const;
  int sf_modsegref_data(qvxedgar_save_data_s* save) const;
  // The fee block: `force` writes it even when empty, `fee_namespace` puts
  // the block itself in the fee namespace.
  int sf_fee_data(qvxedgar_save_data_s* save, int force, int fee_namespace) const;
  int sf_fee_sales(qvxedgar_save_data_s* save) const;
  int sf_fee_sub_offer_data(qvxedgar_save_data_s* save, const qvxedgar_offer_s& offer) const;
  int sf_fee_sub_offset_data(qvxedgar_save_data_s* save, const qvxedgar_fee_off_s& offset) const;
  int sf_fee_sub_shares_data(qvxedgar_save_data_s* save, const qvxedgar_shares_s& shares) const;

  // Series and classes. The orderings of the new, existing and merger
  // lists (-1, 0 or 1; the context is not used); the reader sorts the
  // lists with them after a load, and the writers rely on that order.
  static int compare_new_sc(void* context, const void* left, const void* right);
  static int compare_ex_sc(void* context, const void* left, const void* right);
  static int compare_mer_sc(void* context, const void* left, const void* right);
  void sort_series_lists();
  int sf_mgrsc_data(qvxedgar_save_data_s* save) const;
  int sf_exsc_data(qvxedgar_save_data_s* save) const;
  int sf_exser_data(qvxedgar_save_data_s* save) const;
  int sf_newsc_data(qvxedgar_save_data_s* save) const;
  int sf_multiaccession_data(qvxedgar_save_data_s* save) const;

  // The form-family writers: the whole submission element of one writer
  // kind (the form's template). sf_submission picks the writer of the
  // selected form; a kind without one ("NMFP_Submission") writes nothing.
  int sf_submission(qvxedgar_save_data_s* save) const;
  int sf_abs15g(qvxedgar_save_data_s* save) const;
  int sf_coreg(qvxedgar_save_data_s* save) const;
  int sf_coreg_fee(qvxedgar_save_data_s* save) const;
  int sf_coreg_sc(qvxedgar_save_data_s* save) const;
  int sf_coreg_sc_fee(qvxedgar_save_data_s* save) const;
  int sf_coreg_serial(qvxedgar_save_data_s* save) const;
  int sf_corresp(qvxedgar_save_data_s* save) const;
  int sf_modulesegments(qvxedgar_save_data_s* save) const;
  int sf_ownership(qvxedgar_save_data_s* save) const;
  int sf_sd(qvxedgar_save_data_s* save) const;
  int sf_section16(qvxedgar_save_data_s* save) const;
  int sf_singlefiler(qvxedgar_save_data_s* save) const;
  int sf_singlefiler_sc(qvxedgar_save_data_s* save) const;
  int sf_singlefiler_sc_fee(qvxedgar_save_data_s* save) const;
  int sf_subject(qvxedgar_save_data_s* save) const;
  int sf_subject_fee(qvxedgar_save_data_s* save) const;
  int sf_subject_sc(qvxedgar_save_data_s* save) const;
  int sf_subject_coreg(qvxedgar_save_data_s* save) const;
  int sf_subject_group(qvxedgar_save_data_s* save) const;
  int sf_subject_group_fee(qvxedgar_save_data_s* save) const;
  int sf_subject_group_sc(qvxedgar_save_data_s* save) const;

  // The project file's header: notice, generator, file (when a target is
  // given), user and signature lines, a blank line and the doctype line
  // (with `suffix` inside it when given).
  static int save_file_add_header(xStringPool* pool, const char* target, const char* suffix);
  // The save's file type by the target's extension (".eis", ".xml", else
  // the project file).
  static int save_file_type(const char* target);
  // Saves the project as a project file, submission XML or compressed
  // project; the target is replaced only by a complete file.
  int save_file(const char* target, int save_flags);
  int save_file_internal(qvxedgar_save_data_s* save);
  // The project file's text held in memory, and its publication in the
  // project's open-status file.
  int save_file_get_image(xStringPool* pool);
  int save_update_project_cookie();
  int close_file();

  // Reading a submission (project_reader.cpp): a project file, submission
  // XML or a decompressed project by the document's file type, into this
  // model cleared first. 0 after a complete walk (problems of the document
  // go to the log); 0x82100000 for a hard-locked project; a severe code or
  // a cancellation of a reader.
  int load_eis_file(mapped_data* document, info_view_log* log, progress* progress_window);
  static int load_lock_check();
  static int load_get_and_set_field(qvxedgar_load_data_s* ld, char* destination, int size);
  static int load_get_string(qvxedgar_load_data_s* ld, char* output);
  static int load_log_error(qvxedgar_load_data_s* ld, const char* message, const char* text1 = nullptr,
                            const char* text2 = nullptr);
  static int load_log_error(qvxedgar_load_data_s* ld, uint32_t token, const char* message);
  static int load_log_advisory(qvxedgar_load_data_s* ld, const char* message, const char* text1 = nullptr,
                               const char* text2 = nullptr);

  // The section readers (section_readers.cpp, series_readers.cpp): each
  // walks its section's children up to its end tag; 0, or a severe code.
  int load_absasset_data(qvxedgar_load_data_s* ld);
  int load_abssubasset_data(qvxedgar_load_data_s* ld);
  int load_absee_data(qvxedgar_load_data_s* ld);
  int load_absee_coregs_data(qvxedgar_load_data_s* ld);
  int load_combo_data(qvxedgar_load_data_s* ld);
  int load_contact_data(qvxedgar_load_data_s* ld, uint32_t section);
  int load_coregs_data(qvxedgar_load_data_s* ld);
  int load_depositor_data(qvxedgar_load_data_s* ld);
  int load_fee_data(qvxedgar_load_data_s* ld);
  int load_fee_sub_data(qvxedgar_load_data_s* ld);
  int load_fee_sub_offer_data(qvxedgar_load_data_s* ld, qvxedgar_offer_s* offer);
  int load_fee_sub_offset_data(qvxedgar_load_data_s* ld, qvxedgar_fee_off_s* offset);
  int load_fee_sub_sales_data(qvxedgar_load_data_s* ld);
  int load_fee_sub_sales_data(qvxedgar_load_data_s* ld, qvxedgar_shares_s* shares);
  int load_fee_payor_data(qvxedgar_load_data_s* ld);
  int load_filer_data(qvxedgar_load_data_s* ld, qvxedgar_filer_s* filer);
  int load_fiscal_data(qvxedgar_load_data_s* ld);
  int load_flags_data(qvxedgar_load_data_s* ld, uint32_t section);
  int load_items_data(qvxedgar_load_data_s* ld);
  int load_items2_data(qvxedgar_load_data_s* ld);
  int load_sros_data(qvxedgar_load_data_s* ld);
  int load_invcompany_data(qvxedgar_load_data_s* ld);
  int load_investmentcompany_data(qvxedgar_load_data_s* ld, uint32_t section);
  int load_issuer_data(qvxedgar_load_data_s* ld);
  int load_modseg_data(qvxedgar_load_data_s* ld);
  int load_modseg_data(qvxedgar_load_data_s* ld, qvxedgar_mod_ref_s* entry);
  int load_multiaccessions_data(qvxedgar_load_data_s* ld);
  int load_notifications_data(qvxedgar_load_data_s* ld, uint32_t section);
  int load_references_data(qvxedgar_load_data_s* ld);
  int load_rule13_data(qvxedgar_load_data_s* ld);
  int load_rule13p1_data(qvxedgar_load_data_s* ld);
  int load_rule13p1itemperiod_data(qvxedgar_load_data_s* ld);
  int load_rule13q1_data(qvxedgar_load_data_s* ld);
  int load_rule15ga_data(qvxedgar_load_data_s* ld);
  int load_rule15ga1_data(qvxedgar_load_data_s* ld);
  int load_rule15ga2_data(qvxedgar_load_data_s* ld);
  int load_securitizer_data(qvxedgar_load_data_s* ld);
  int load_serials_data(qvxedgar_load_data_s* ld);
  int load_subcompany_data(qvxedgar_load_data_s* ld);
  int load_successor_data(qvxedgar_load_data_s* ld);
  int load_seriesclass_data(qvxedgar_load_data_s* ld);
  int load_rp_merge_data(qvxedgar_load_data_s* ld);
  int load_rp_merge_data(qvxedgar_load_data_s* ld, int entry);
  int load_rp_mrg_acq_data(qvxedgar_load_data_s* ld, int entry);
  int load_rp_mrg_tar_data(qvxedgar_load_data_s* ld, int entry);
  int load_rp_mgr_tcls_data(qvxedgar_load_data_s* ld, int entry);
  int load_rp_mgr_tser_data(qvxedgar_load_data_s* ld, int entry);
  int load_rp_new_series_data(qvxedgar_load_data_s* ld, uint32_t section);
  int load_rp_class_data(qvxedgar_load_data_s* ld);
  int load_rp_series_data(qvxedgar_load_data_s* ld);
  int load_rp_seriesclass_data(qvxedgar_load_data_s* ld);
  int load_rp_seriesclass_data(qvxedgar_load_data_s* ld, int* state);

  // Documents and attachments carried in a submission (embedded_documents.cpp):
  // written beside the loaded file, documents entered into the project.
  int load_documents_data(qvxedgar_load_data_s* ld, uint32_t section);
  int load_document_data(qvxedgar_load_data_s* ld, uint32_t section);
  int load_attachments_data(qvxedgar_load_data_s* ld);
  int load_attachment_data(qvxedgar_load_data_s* ld);
  static int load_document_data_skip(qvxedgar_load_data_s* ld, uint32_t section);
  static int load_documents_data_skip(qvxedgar_load_data_s* ld);
  int load_check_file(qvxedgar_load_data_s* ld, const char* name, qvxedgar_attach_s* attach);
  int load_unencode_file(qvxedgar_load_data_s* ld, qvxedgar_attach_s* attach);
  int load_add_file(qvxedgar_load_data_s* ld, qvxedgar_attach_s* attach, int index, int position);

  // The project information block (project_info.cpp): values named
  // "ProjectInfo" and a key, kept by the project library.
  static int get_meta_info(qvxedgar_meta_info_s* info);
  static int set_project_info(const char* key, const char* value);
  static int get_project_info(const char* key, char* buffer, int size);
  static int append_filing_info(qvxedgar_submit_s* request);

  // The project summary (project_summary.cpp): the project as readable HTML
  // through the template "Templates/XFDLSummary.htm" and the proof's
  // variables, written to an open file. 0, a file or template error, or
  // ERROR_CONDITION without a proof object.
  int create_summary(HANDLE output, proof* proof_object);
  // One data item (the kept block's lines) for the record's field and
  // entry: 1 when a value reported that its list has no such entry.
  int summary_write(qvxedgar_summary_data_s* record, const std::vector<std::string>& item);
  // One template line with its first placeholder replaced, written.
  int summary_process_line(qvxedgar_summary_data_s* record, const std::string& line);
  // The record's value text for its field and entry: 0, or ERROR_EOD past
  // the end of the field's list.
  int summary_get_data_by_field(qvxedgar_summary_data_s* record) const;

  // Handing the project to EDGARLink Online (local_copy.cpp): the name of
  // the time-stamped ".eis" copy beside the open project, earlier copies
  // hidden first when "Rename and Hide EIS on Send to ELO" is 1 (0, or
  // 0x82100000 after message 6218 for an unsaved project); and the run of
  // the "send_to_elo" script with the credentials of the session mode.
  static int create_local_ies_name(char* buffer, size_t size);
  static int run_send_to_elo_script(HWND view, const char* file);

  // ---- Validation ----
  // Validates the project into a log shown as an information pane tab
  // (output -1) or exported to an open file, as HTML or plain text.
  int validate(HWND owner, HANDLE output, int as_html);
  int validate_set_named_data(qvxedgar_validate_s* record);
  // The contextual rules of the record's field; until they are registered
  // (set_context_validator), the field's own value check on its value.
  int validate_with_context(qvxedgar_validate_s* record);
  using context_validator = int (*)(qvxedgar* project, qvxedgar_validate_s* record);
  static void set_context_validator(context_validator validator);
  // The built-in contextual rules of the record's field; `handled` is 0
  // for a field none of them covers.
  int validate_context_rules(qvxedgar_validate_s* record, int* handled);
  // The test that tells a CIK look-up's failure text from a company name;
  // the module installs it (without one, no name counts as a failure).
  using cik_name_test = int (*)(const char* name, const void* unused);
  static void set_cik_name_test(cik_name_test test);
  // The message writer: a log line, or without a log the record's message
  // and, for an error, the continue question.
  static int validate_write_header(qvxedgar_validate_s* record);
  static int validate_write_comment(qvxedgar_validate_s* record);
  static int validate_write(int string_id, qvxedgar_validate_s* record);
  static int validate_write(const char* text, qvxedgar_validate_s* record);
  static int validate_by_field(qvxedgar_validate_s* record);
  // Document types: the value's type against the submission type's lists
  // and exhibit rules (the submission type in the record's form name).
  static int validate_document_type(qvxedgar_validate_s* record);
  // 0 when the submission type may carry the exhibit, else ERROR_EOD
  // (submission types compare byte for byte, exhibits without case).
  static int check_exhibit_for_form(const char* form_type, const char* document_type);
  // 0 when the value is one of the project's CIKs (filer, subject company,
  // co-registrants), else message 6050 naming the form's CIK fields.
  int cross_check_cik_used(qvxedgar_validate_s* record);
  // 0 when the value is no co-registrant's CIK, else message 6069.
  int cross_check_cik_not_used(qvxedgar_validate_s* record);
  static int validate_by_token(qvxedgar_validate_s* record);
  // The "Validate Filing %d" counter of this process (the next number).
  static int next_validation_number();
  // A copy of the named data texts, taken under their lock.
  static int get_named_data(const char* name, char* buffer, size_t size);

  // Identifier checks.
  static int validate_accession_number(qvxedgar_validate_s* record);
  static int validate_cik(qvxedgar_validate_s* record);
  static int validate_ccc(qvxedgar_validate_s* record);
  static int validate_password(qvxedgar_validate_s* record);
  static int validate_class_id(qvxedgar_validate_s* record);
  static int validate_series_id(qvxedgar_validate_s* record);
  static int validate_shares_id(qvxedgar_validate_s* record);
  static int validate_cusip(qvxedgar_validate_s* record);
  static int validate_isin(qvxedgar_validate_s* record);
  static int validate_irs_number(qvxedgar_validate_s* record, int hyphen_required, int allow_na);
  static int validate_ss_number(qvxedgar_validate_s* record);
  static int validate_tin_number(qvxedgar_validate_s* record);
  static int validate_phone(qvxedgar_validate_s* record, int mode);
  static int validate_email(qvxedgar_validate_s* record);
  static int validate_file_name(qvxedgar_validate_s* record);
  static int validate_file_number(qvxedgar_validate_s* record);
  static int validate_rega_file_number(qvxedgar_validate_s* record);
  static int validate_subfile_name(qvxedgar_validate_s* record);
  static int validate_module_name(qvxedgar_validate_s* record);
  static int validate_characters(qvxedgar_validate_s* record, int no_angle_brackets, int no_caret);
  static int validate_get_filenum_prefix(const char* file_number, char* prefix_out);

  // Names, texts, dates and choices.
  static int validate_company_name(qvxedgar_validate_s* record);
  static int validate_contact_name(qvxedgar_validate_s* record);
  static int validate_entity_name(qvxedgar_validate_s* record);
  static int validate_group_name(qvxedgar_validate_s* record);
  static int validate_class_name(qvxedgar_validate_s* record);
  static int validate_serial_name(qvxedgar_validate_s* record);
  static int validate_security_name(qvxedgar_validate_s* record);
  static int validate_depository(qvxedgar_validate_s* record);
  static int validate_description(qvxedgar_validate_s* record);
  static int validate_description_l(qvxedgar_validate_s* record);
  static int validate_description_b(qvxedgar_validate_s* record);
  static int validate_category(qvxedgar_validate_s* record);
  static int validate_rel_form(qvxedgar_validate_s* record);
  static int validate_date(qvxedgar_validate_s* record, char delimiter);
  static int validate_date_type(qvxedgar_validate_s* record);
  static int validate_date_mm_yyyy_type(qvxedgar_validate_s* record, char delimiter);
  static int validate_date_yyyy(qvxedgar_validate_s* record);
  static int validate_fiscal_year(qvxedgar_validate_s* record);
  static int validate_selection(qvxedgar_validate_s* record);
  static int validate_item_id(qvxedgar_validate_s* record);
  static int validate_item_id2(qvxedgar_validate_s* record);
  static int validate_sros(qvxedgar_validate_s* record);

  // Numbers, money amounts and dates. Money texts are at most 127
  // characters; outputs hold at least 256.
  static int validate_number(qvxedgar_validate_s* record);
  static int validate_number(const char* text, unsigned whole, unsigned fraction, int flags, char* message_out);
  static int validate_decimal_type_14_2(qvxedgar_validate_s* record);
  static int validate_decimal_type_20_8(qvxedgar_validate_s* record);
  static int validate_money(qvxedgar_validate_s* record, int fee_rate);
  static int validate_precision_money(qvxedgar_validate_s* record);
  static int string_to_money(const char* text, char* out, int mode);
  static int string_to_money_negative(const char* text, char* out);
  static int string_to_money_13_2(const char* text, char* out);
  static int string_to_money_only_numbers(const char* text, char* out, int decimals);
  static int int_to_money(int64_t amount, char* out);
  static int64_t money_to_int(const char* text);
  static int string_to_date(const char* text, char* iso_out);

  // Cover and series named data of the module shell.
  static char EDPCover[8192];
  static char EDPSeries[8192];

  // The fee the fee calculator worked out for the fee table (empty until it
  // has run); validation compares Fee Paid with it.
  char sFeeCalculated[23] = {};
  uint32_t size_stamp;
  qvxedgar_filer_s oFiler;
  std::vector<qvxedgar_filer_s> CoReg;
  std::vector<qvxedgar_text_s> List429;
  std::vector<qvxedgar_text_s> Groups;
  std::vector<qvxedgar_text_s> SN;
  std::vector<qvxedgar_text_s> Emails;
  std::vector<qvxedgar_mod_ref_s> Mods;
  std::vector<qvxedgar_fee_off_s> Offsets;
  std::vector<qvxedgar_offer_s> Offers;
  std::vector<qvxedgar_shares_s> Shares;
  std::vector<qvxedgar_series_s> NewSer;
  std::vector<qvxedgar_series_s> ExSer;
  std::vector<qvxedgar_series_s> MerSer;
  std::vector<qvxedgar_filer_s> ABSCo;
  std::vector<qvxedgar_text_s> Access;

  mapped_data* document;  // the document being read (the reader's, not owned)
  uint32_t conflict_choice;      // embedded documents: 0 ask, 1 newer, 2 submission, 3 disk
  int64_t validated_change_count;  // -1 before the first validation
  int32_t validation_issues;
  int32_t document_count;  // a copy of file_list's entry count (update_document_count)
  // The embedded project file list: the submission's documents, with the
  // sizes, times and handles of its last build (the save builds it).
  pfl_class file_list;
  // Takes the file list's entry count as the document count; answers it.
  int update_document_count();
  // A document's EDGAR texts in its project (and file list) entry: the
  // related form type or, in module and segment submissions, the module
  // name is its comment; the confidentiality or the master segment CIK is
  // its edit status. Never null.
  static const char* document_related_text(const pfl_entry_s& entry);
  static const char* document_confidential_text(const pfl_entry_s& entry);

  // Entries for the lists: cleared records (form types and codes -1).
  static qvxedgar_filer_s new_filer();
  static qvxedgar_offer_s new_offer();
  static qvxedgar_fee_off_s new_fee_offset();
  static qvxedgar_series_s new_series();

 private:
  // The reader's own steps (project_reader.cpp).
  int load_top_level_element(qvxedgar_load_data_s* ld, uint32_t token);
  static bool load_top_level_section_known(uint32_t token);
  int load_top_level_section(qvxedgar_load_data_s* ld, uint32_t token);
  int load_project_section(qvxedgar_load_data_s* ld);
  int load_walk(qvxedgar_load_data_s* ld);
  int load_rp_series_info(qvxedgar_load_data_s* ld, size_t* count);
  int load_rp_mgr_block(qvxedgar_load_data_s* ld, int entry, uint32_t section);
  int sf_subject_group_head(qvxedgar_save_data_s* save) const;
  int sf_exsc_series(qvxedgar_save_data_s* save, uint32_t container) const;
  pdb_class* project;
  int32_t owns_project;
};
