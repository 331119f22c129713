// html_tools: the HTML source commands of the text edit window. The view
// builds one on its stack for each command, calls one member with the
// exchange of the active window and destroys it.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <memory>
#include <string>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/parameter.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "Platform/win_types.h"

class mapped_data;
class info_view_log;
class progress;
struct dll_control_s;
struct hv_run_s;
struct hv_reference_s;
struct hv_object_s;
struct hv_name_space_s;
struct sgml_error_s;

namespace html_tools_messages {
constexpr int NAME_NOT_FOUND = 3031;
constexpr int NO_SELECTION = 3101;
constexpr int NO_REFERENCE_ELEMENT = 3102;
constexpr int CONFLICTING_REFERENCES = 3103;
constexpr int NO_REFERENCE = 3104;
constexpr int URI_TOO_LARGE = 3105;
constexpr int ONLY_HTTP = 3106;
constexpr int FRAGMENT_NOT_FOUND = 3107;
constexpr int NO_BASIS = 3108;
constexpr int CANNOT_QUALIFY = 3109;
constexpr int NO_OPEN_OR_CLOSE = 3131;
constexpr int NO_CLOSING_TAG = 3132;
}  // namespace html_tools_messages

// First-use option words of the two rewrites (the SGML library's dialog
// bits): code breaks, line endings, wrap, tag and CSS errors, log; the
// XHTML word also removes EDGAR tags and converts EDGAR revision tags.
constexpr uint32_t HTML_TOOLS_TIDY_FIRST_USE = 131127;
constexpr uint32_t HTML_TOOLS_XHTML_FIRST_USE = 143415;

// The view's private message that moves the caret (mode 2: a block of
// column and line).
constexpr uint32_t HTML_TOOLS_SET_CARET = 2436;
// The view's private message that marks an area (0x20000000 and first line,
// first character, last line, last character) or removes the mark (0).
constexpr uint32_t HTML_TOOLS_MARK_AREA = 2482;
constexpr uint32_t HTML_TOOLS_MARK_ON = 0x20000000u;

// The options of the quote and character entity utilities, kept for the
// process. Quote: convert_to 0 typographer's, 1 straight; create 0 names,
// 1 ANSI codes, 2 UNICODE codes; query asks about ambiguous quotes.
struct html_quote_options_s {
  int convert_to = 0;
  int create = 0;
  int query = 1;
};
struct html_entity_options_s {
  int names = 1;
  int translate = 1;
  int fix = 1;
};

class html_tools {
 public:
  html_tools();
  ~html_tools();
  html_tools(const html_tools&) = delete;
  html_tools& operator=(const html_tools&) = delete;

  // The application record the library reads (its own default until the
  // tools module keeps one), and the module handle of its string table.
  static dll_control_s* app();
  static void keep_app_record(dll_control_s* record);
  static HINSTANCE instance();

  // ---- The HTML validator (its state is made and released with the object) ----
  // Types: 0 a file name, 1 a mapped_data*, 2 the start of a run over
  // several documents, 3 its end.
  static int html_validator(int type, void* document, void* caller_log, progress* report, unsigned long run_flags);
  int html_validate(int run_flags);
  // The XSD reference check (a validator_fn): the linkbase references of a
  // taxonomy schema into the run-wide table, for the end of the run.
  static int validate_schema_xref(int mode, void* target, void* caller_log, progress* report, unsigned long run_flags);
  static int hv_resource_cleanup();
  int hv_se_add_error(int severity, int string_id, ...);
  int hv_se_add_error(sgml_error_s* entry, const char* text);
  int hv_se_errors_to_log();
  int hv_add_error_to_log(int severity, int string_id, ...);
  int hv_is_ixbrl() const;
  int hv_token_to_element(uint32_t token, char* buffer);
  int hv_peek_behind(int* kind, unsigned long* token);
  // The validator's document, log, progress and run-wide table, for the
  // callers that run html_validate themselves.
  int hv_setup(mapped_data* given, info_view_log* target, progress* report, bool callers_log);
  hv_run_s* hv_state() { return hv.get(); }

  // Tag nesting (the element stack).
  int hv_context_nest_check(uint32_t token);
  int hv_context_soft_check(uint32_t token);
  int hv_context_pop_soft_blocks();
  int hv_context_inline_parent_error();
  int hv_context_soft_block_parent_error();
  int hv_process_empty_element();
  int hv_delete_stack_entry(int index);
  int hv_skip_data_to_tag(uint32_t token, int start_column, int start_line, int strict);
  int hv_check_element_context();
  int hv_context_nesting();
  int hv_check_declaration();
  int hv_doctype_accepted();
  int hv_check_attributes(bool has_attributes);
  int hv_check_meta();
  int hv_check_page_breaks();
  int hv_heading_tag_error(int string_id);
  int hv_multiple_tag_error(int strict);
  bool hv_display_none();
  const char* hv_mode_text() const;
  int hv_slot_name(int slot, char* buffer, int size);
  int hv_slot_error(int slot, int severity, int string_id, ...);
  void hv_refresh_tokens();
  // EDGAR rules and revision markers.
  int hv_check_element_edgar();
  int hv_is_edgar_element(uint32_t token);
  int hv_is_edgar_prohibited_attribute(const char* name);
  int hv_is_edgar_prohibited_value(const char* value);
  int hv_edgar_attribute_by_name(int slot, const char* name);
  int hv_edgar_anchor_value(int slot);
  int hv_edgar_attribute_not_allowed(int slot, const char* name);
  int hv_edgar_attribute_allowed(int slot, const char* name);
  int hv_edgar_revision_as_tag();
  int hv_edgar_revision_as_text();
  int hv_check_element_data();
  int hv_check_text();
  int hv_text_at(int column, int line, int severity, int string_id, ...);
  int hv_process_space();
  int hv_process_text(int entity);
  int hv_check_entity();
  int hv_check_comment();
  // Best practices and symbol fonts.
  int hv_check_element_best();
  // The reference cross-check and link tests.
  int hv_cross_check_references(hv_reference_s* own);
  int hv_test_ext_link(const char* target, int file_type);
  int hv_check_http_file_content(HANDLE handle);
  int hv_check_element_symbol_font();
  int hv_parameter_name(uint32_t token, char* buffer, int size);
  std::string hv_font_list();

  // Name and object tables (a null table: the run-wide one).
  static int hv_xr_initialize(hv_reference_s* table);
  static int hv_xr_destroy(hv_reference_s* table);
  int hv_name_add(hv_reference_s* table, const char* name, uint32_t attribute);
  int hv_name_space_add(hv_reference_s* table, const char* name, uint32_t attribute, const char* file);
  int hv_name_space_add(hv_reference_s* table, const hv_name_space_s* record);
  int hv_object_add(hv_reference_s* table, const char* target, uint32_t token);
  int hv_name_validate(const char* name, uint32_t attribute);
  static int hv_name_space_find(hv_reference_s* table, const char* name, int* start);
  static int hv_name_space_composite_find(hv_reference_s* table, const char* file, const char* name);
  static int hv_name_space_composite_equivalent(hv_reference_s* table, const char* file, const char* name);
  int hv_name_space_sort(hv_reference_s* table);
  int hv_name_space_dump(hv_reference_s* table);
  static int hv_object_find(hv_reference_s* table, const char* target, int* start);
  static int hv_object_find_by_name_only(const char* target, hv_reference_s* table, int ignore_case, int start);
  static int hv_get_next_unique_object(char* buffer, hv_reference_s* table, int size);
  static int hv_check_only_source_for_object(const char* base, hv_reference_s* table, int ignore_case, int start,
                                             char* out, int type_class);
  static int hv_get_object_record(int index, hv_object_s* out, hv_reference_s* table);
  int hv_object_sort(hv_reference_s* table);
  int hv_object_dump(hv_reference_s* table);
  int hv_add_string_to_pool(hv_reference_s* table, const char* text, int size, char** out);
  // The IDs and position names of a linked document into the run-wide table.
  int hv_load_name_space(mapped_data* linked);

  // Moves the caret to the element whose ID (or, on the twelve elements
  // that carry one, NAME) equals the name; null exchange: the active window
  // of the edit manager.
  int go_to_named_position(edit_data_exchange* edx, const char* name);

  // Opens the file or page the link at the caret refers to, or moves to a
  // named position of this document ("#name").
  int open_linked_file(edit_data_exchange* edx);

  // Hands the link at the caret to the desktop's program ("open"), or shows
  // its target selected in the file manager's folder window.
  int send_link_to_shell(edit_data_exchange* edx);
  int open_target_folder(edit_data_exchange* edx);
  // Copies the target of the link at the caret to the destination (asked
  // for in a save dialog when null); 0 once the copy has started.
  int save_target_as(edit_data_exchange* edx, const char* destination);
  // Not built in the system either: a message box, and 0.
  int tag_properties(edit_data_exchange* edx);

  // From the open element at the caret: the caret to its closing tag, or
  // the caret after the closing tag and the open tag to there selected.
  int find_closing_tag(edit_data_exchange* edx);
  int select_tag_group(edit_data_exchange* edx);
  // The open elements at the caret in a list ("Tag Nest at Position"):
  // choosing one moves the caret there; without OK it goes back.
  int display_tag_nesting(edit_data_exchange* edx);

  // The whole document tidied, or made XHTML (its DTD switched after), as
  // one edit; the option words are remembered for the process.
  int tidy_code(edit_data_exchange* edx);
  int html_to_xhtml(edit_data_exchange* edx);
  static uint32_t tidy_options();
  static uint32_t xhtml_options();
  static void set_rewrite_options(uint32_t tidy, uint32_t xhtml);

  // Rewrites of the text in place (the selection or the whole document) as
  // one edit: quotes to typographer's or straight quotes, UTF-8 sequences to
  // entities, entities normalised and special characters to entities. With
  // "NoQuery: true" the remembered options serve without the dialog.
  int quote_utility(edit_data_exchange* edx);
  int utf_utility(edit_data_exchange* edx);
  int char_entity_utility(edit_data_exchange* edx);
  int encode_html_utility(edit_data_exchange* edx);
  static html_quote_options_s quote_options();
  static void set_quote_options(const html_quote_options_s& options);
  static html_entity_options_s entity_options();
  static void set_entity_options(const html_entity_options_s& options);

 private:
  int setup_sgml_stuff(edit_data_exchange* given);
  int setup_sgml_stuff(mapped_data* given);
  uint32_t element_token(const char* name) const;
  uint32_t attribute_token(const char* name) const;
  std::string trimmed_value(uint32_t attribute);
  int closing_tag(edit_data_exchange* edx, bool select);
  int rewrite_document(edit_data_exchange* edx, bool xhtml);
  int find_link_reference(edit_data_exchange* edx, const char* member, bool back_in_close_tag,
                          bool empty_href_is_error, std::string* value);
  void move_caret(int column, int line);
  // The walk shared by the three utilities (html_char_utilities.cpp).
  int char_utility_walk(int kind, const char* caption, const html_quote_options_s& quotes,
                        const html_entity_options_s& entities, int* count);
  int quote_utility_query(const char* line, int number, int start, int end, char quote);

  template <typename... Args>
  int say(int string_id, Args... args) {
    return silent ? mb::IDOK : mb::ok(instance(), string_id, args...);
  }

  edit_data_exchange* exchange = nullptr;
  mapped_data* document = nullptr;
  sgml_access parser;
  char* item_text = nullptr;
  void* validator = nullptr;
  std::unique_ptr<hv_run_s> hv;
  // The exchange of the active window when a member is called without one.
  edit_data_exchange active_exchange;
  parameter parameters;
  int silent = 0;
};
