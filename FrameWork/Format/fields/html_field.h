// `html_field`: the field tool. Fields are generated regions of a document
// kept as "<!-- Field: ... -->" comments; this tool inserts them, edits and
// deletes them, and regenerates their content (values and variables,
// dates, sequence numbers, tables of contents). It is built for one command
// over an exchange, like every element tool, and destroyed after it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "FrameWork/Format/tools/element_tool.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/win_types.h"

class html_page_break;
class log;
class progress;
struct html_toc_build_s;

// The update request: what a global update runs.
struct fld_update_s {
  int32_t load_variables;
  int32_t include_text;
  int32_t force_update;
  int32_t page_numbers;
  int32_t sequence_numbers;
  int32_t inserts;
  int32_t cross_links;
  int32_t auto_toc;
  int32_t auto_index;
};

// Update conditions of the conditional update and the option words that
// name them.
constexpr int FIELD_ON_OPEN = 1, FIELD_ON_SAVE = 2, FIELD_ON_PROOF = 4, FIELD_ON_PRINT = 8, FIELD_ON_PAGINATE = 16;
// Answers of get_conditional_match_mode that keep a field as it is.
constexpr int FIELD_MATCH_NO_CONDITION = 0x100000, FIELD_MATCH_NO_OPTIONS = 0x200000,
              FIELD_MATCH_NONE = 0x300000, FIELD_MATCH_SKIP_MASK = 0xF00000;

// One counter group of a sequence. The name is the whole sequence name.
constexpr int FIELD_SEQUENCE_NAME_SIZE = 128;
struct fld_seq_group_s {
  int32_t style;  // -1 until a field gives one
  int32_t depth;  // Legal levels in use
  char name[FIELD_SEQUENCE_NAME_SIZE + 1];
  int32_t level[6];
};
constexpr int FIELD_SEQUENCE_GROUPS = 32;

// The Sequence insert record (remembered for the process).
struct fld_sequence_s {
  char style[64];
  char name[64];
  char value[12];
  char mode[8];
  int32_t hidden;
};

struct fld_insert_s {
  char name[128];
};

struct fld_named_s {
  char options[256];
  char name[128];
  int32_t ignore;
};

struct fld_auto_toc_s {
  char filter[64];
  char levels[64];
  char options[128];
  char style[128];
  char templ[4096];
};

// The parameters of an Include-Text field, with the file's full path and
// the option words as flags.
struct fld_include_s {
  char file[4096];
  char date[256];
  char options[256];
  char name[256];
  char range[256];
  char data[2048];
  uint32_t size;
  char path[8192];
  int32_t no_resources;
  int32_t allow_edit;
  int32_t empty_content;
  int32_t inhibit_update;
  int32_t xml_preprocess;
  int32_t has_size;  // a "Size:" was read
};

// One image an HTML include brings along: where it is, where it goes.
struct fld_image_pair_s {
  std::string source;
  std::string destination;
};

// One Include-Text field of the document, as the explorer and the removal
// of all fields list them.
struct fld_include_entry_s {
  edit_area_s open;
  edit_area_s close;
  fld_include_s record;
  std::string status_text;
  int32_t status_code;
  int32_t up_to_date;
};

// The clock of Date-Time fields: the current time, UTC or local. Tests fix it.
using field_clock_fn = void (*)(SYSTEMTIME* time, int utc);

class html_field : public element_tool {
 public:
  html_field();
  ~html_field() override;

  // ---- Attaching and the field at the caret ----
  int setup_sgml_stuff(edit_data_exchange* given) override;
  int get_field_type(edit_data_exchange* given, int report);
  static int field_tools_popup(const win::POINT* point);

  // ---- Variables ----
  int get_named_variable(const char* name, char* value, int size);
  int nvp_add_entry(const char* name, const char* value);
  int nvp_get_entry(const char* name, char* value, int size);
  int nvp_find_entry(const char* name);
  int variable_count() const { return static_cast<int>(variables.size()); }

  // ---- Paths, error marks and field errors ----
  int resolve_filename(const char* name, char* full, int size);
  int set_inline_error(const char* text, std::string* out);
  int set_inline_error(int code, std::string* out);
  int set_block_error(const char* text, std::string* out);
  int set_block_error(const char* text, xStringPool* pool);
  int inline_error_open(std::string* out);
  int inline_error_close(std::string* out);
  int block_error_open(std::string* out);
  int block_error_close(std::string* out);
  int reset_field_error();
  int append_field_error(const char* message);
  int log_add_field_error(const char* message);
  const char* field_error_text() const { return field_error; }

  // Stubs of kinds without a generator.
  int named_area_new() { return 0; }
  int process_bookmarks() { return 0; }
  int sequence_load() { return 0; }
  int set_field_load_file() { return 0; }
  int update_field_auto_index() { return 0; }
  int update_field_variable() { return 0; }
  int set_new() { return ERROR_EOD; }

  // ---- The update engine ----
  int update_fields(edit_data_exchange* given, const fld_update_s* request);
  int update_fields_conditional(edit_data_exchange* given, int conditions, const char* file);
  int update_field(edit_data_exchange* given, int column, int line);
  int update_field_process(edit_area_s* area);
  int update_fields_include_text(const fld_update_s* request);
  int update_fields_inserts(const fld_update_s* request, int unused);
  int update_field_inserts_set_data();
  int load_set_fields(int all);
  int set_field();
  int get_conditional_match_mode(int conditions);
  static fld_update_s& remembered_request();

  // ---- Include-Text ----
  int include_text_load(fld_include_s* record);
  int include_text_set(fld_include_s* record, int stamp);
  int include_text_check_file(fld_include_s* record);
  int update_field_include_text(edit_area_s* area);
  int include_text_load_file(fld_include_s* record);
  int include_text_load_html(fld_include_s* record);
  int include_text_load_text(fld_include_s* record);
  int include_text_load_word(fld_include_s* record);
  int include_text_load_excel(fld_include_s* record);
  int include_text_script(fld_include_s* record);
  int include_text_environment_varible(fld_include_s* record);
  int include_text_copy_images();
  // The loader of a file type: 1 document, 2 text, 3 HTML, 4 workbook,
  // 5 script, 0 none.
  static int include_text_loader(uint32_t file_type);
  const std::vector<fld_image_pair_s>& include_images() const { return image_list; }

  // ---- Include-Text commands ----
  int include_text_new(std::string* text, int* update);
  int include_text_properties(edit_data_exchange* given, int column, int line);
  int include_text_open(edit_data_exchange* given, int column, int line);
  int include_text_remove(edit_data_exchange* given, int column, int line);
  int include_text_remove_all(edit_data_exchange* given);
  int include_text_explore(edit_data_exchange* given);
  int include_text_explore_map(std::vector<fld_include_entry_s>* list);
  // The removal of one listed field (its content too with delete_content).
  int include_text_remove_entry(const fld_include_entry_s& entry, int delete_content);
  // Whether a file type is offered by the properties page.
  static int include_text_is_accepted_type(uint32_t file_type);

  // ---- Insert and Date-Time ----
  int update_field_insert(edit_area_s* area, int unused);
  int update_field_date(edit_area_s* area);
  int insert_get_std_value(const char* name, std::string* value);
  int insert_get_named_value(const char* name, std::string* value, int unused);
  int insert_get_project_defaults_value(int number, std::string* value);
  int insert_create_page_map();
  int insert_find_section(int column, int line, int* section, int* entry);
  int insert_get_section_pages(int section);
  int insert_get_total_pages(int* count);
  int insert_load(fld_insert_s* record);
  int insert_set(const fld_insert_s* record);
  static field_clock_fn& clock();

  // ---- Insertion, properties and deletion ----
  int field_insert(edit_data_exchange* given, const win::POINT* point);
  int field_insert(edit_data_exchange* given, int function);
  int field_insert_block(edit_data_exchange* given, int function);
  int field_insert_inline(edit_data_exchange* given, int function);
  int field_insert_insert(std::string* text);
  int field_properties(edit_data_exchange* given, sgml_field_stk_entry_s* request);
  int insert_properties(edit_data_exchange* given, int column, int line);
  int named_area_properties(edit_data_exchange* given, int column, int line);
  int set_properties(edit_data_exchange* given, int column, int line);
  int field_delete(edit_data_exchange* given);
  int field_delete(edit_data_exchange* given, int column, int line);
  int named_area_load(fld_named_s* record);
  int named_area_set(const fld_named_s* record);

  // ---- Sequence ----
  int sequence_processor(int in_transaction);
  int plain_sequence_number_end(int column, int line, std::string* number);
  int sequence_update(edit_data_exchange* given);
  int sequence_properties(edit_data_exchange* given, int column, int line);
  int field_insert_sequence(std::string* text, const char* selected);
  int sequence_set(const fld_sequence_s* record);
  static int sequence_get_type(const char* name);
  static const char* sequence_get_default_name(int code);
  int sequence_find_record(const char* name);
  static int sequence_next(fld_seq_group_s* group, int level, const char* start);
  static int sequence_create_string(int code, int value, std::string* out);
  static int sequence_create_string(const fld_seq_group_s* group, const char* templ, std::string* out);
  static int sequence_get_template(const char* text, int code, int* values, char* templ);
  const fld_seq_group_s* sequence_group(int index) const;

  // ---- Auto-TOC ----
  int auto_toc_new(std::string* text, int* update);
  int auto_toc_properties(edit_data_exchange* given, int column, int line);
  int update_field_auto_toc(edit_data_exchange* given, int column, int line, xStringPool* pool, char* error);
  int update_field_auto_toc(edit_area_s* area);
  int auto_toc_load(fld_auto_toc_s* record);
  int auto_toc_set(const fld_auto_toc_s* record);
  int auto_toc_load_build_data(const fld_auto_toc_s* record, html_toc_build_s* request, char* error);

  // ---- State read by callers ----
  int fields_processed = 0;
  int processing_errors = 0;
  class log* error_log = nullptr;
  bool owns_log = false;
  progress* progress_window = nullptr;
  bool owns_progress = false;
  sgml_field field;
  xStringPool content;
  std::string document_file;
  std::string document_folder;
  std::string include_base;

  // The remembered Insert choice and Sequence record of the dialogs.
  struct insert_choice_s {
    char name[128];
    int32_t update;
  };
  static insert_choice_s& insert_choice();
  static fld_sequence_s& sequence_choice();
  static int& sequence_update_on_exit();

 protected:
  void fill_record(void*) override {}

 private:
  struct variable_s {
    std::string name;
    std::string value;
  };
  bool quiet();
  // A message of the module's string table, unless the run is silent.
  template <typename... Args>
  void say(int id, Args... args) {
    if (!quiet()) mb::ok(format_module(), id, args...);
  }
  static HINSTANCE format_module();
  int lower_case_tags();
  int next_field_at(int column, int line, const char* const* kinds = nullptr);
  int next_field(const char* const* kinds = nullptr);
  int write_area(const edit_area_s& area, const char* text, int* end_x, int* end_y);
  int write_pool_over(const edit_area_s& area, int* end_x, int* end_y);
  void report_progress(int line, int* shown);
  int find_close(edit_area_s* close, const char* kind);
  int insert_value(const char* name, std::string* value);
  int project_entry_value(int number, const char* name, std::string* value);
  int page_position_values(int number, std::string* value);
  int build_heading_bookmarks(xStringPool* pool);
  int build_toc_into_content(const fld_auto_toc_s* record, xStringPool* bookmarks, char* error);
  int attach_or_keep(edit_data_exchange* given);
  // The opening comment of a field of the kind at column, line (-1: the
  // caret): 0, or 1 with a selection and 2 where there is none, each
  // with its message shown.
  int field_open_at(int column, int line, uint32_t name_token, const char* kind, edit_area_s* open);
  // Writes the loaded field back over its opening comment in a transaction
  // of its own and lets the exchange place the caret.
  int write_open_tag(const edit_area_s& open);
  int stack_choose(sgml_field_stk_s* stack, int count, int* chosen);
  int remove_areas(const edit_area_s* first, const edit_area_s* second);

  edit_data_exchange* kept = nullptr;
  char field_error[256] = {};
  fld_seq_group_s groups[FIELD_SEQUENCE_GROUPS] = {};
  std::vector<variable_s> variables;
  std::unordered_map<std::string, int> variable_index;
  std::unique_ptr<html_page_break> page_map;
  mem_object page_entries;
  bool page_map_built = false;
  int page_map_result = 0;
  int total_pages = -1;
  int line_total = 1;
  std::string toc_template;
  std::vector<fld_image_pair_s> image_list;
  std::string image_source_folder;
  std::string image_document_folder;
  // The loader's failure: the message into the field error, the log and a
  // block mark as the content; answers 0.
  int include_failure(const char* message);
  int include_conversion(fld_include_s* record, int kind);
  int include_find_field(int column, int line, int limit, edit_area_s* open);
  // The commands' common start: attached to the exchange, no selection
  // (MSG_DESELECT), the caret when the position is -1, and the Include-Text
  // field there found (MSG_CANNOT_LOCATE); 0 or the refusal's code.
  int include_field_at(edit_data_exchange* given, int column, int line, int limit, edit_area_s* open);
  std::vector<char> line_buffer;
  sgml_field probe;
};

// The page values the inserts phase keeps while it walks.
struct fld_page_statics_s {
  char section[256];
  char page_number[192];
  char sequence[16];
  int32_t sequence_seen;
};
fld_page_statics_s& field_page_statics();
