// The script engine's object: one script run with its source, logs and error
// state, and the run entry points through which every program runs scripts.
// The run records live in script_run.h.
#pragma once
#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FrameWork/Support/script/script_model.h"
#include "FrameWork/Support/core/script_run.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "Platform/win_types.h"

class clipboard;
class log;
class xStringPool;
class variable_pool;
struct sp_call_s;
struct sl_hook_s;
struct sp_parameter_s;
struct sl_statement_plan_s;
struct sl_local_array_s;
struct string_search_s;
struct string_test_text_s;
struct sl_word_parse_s;
class text_buffer;
struct sp_detail_s;
struct vp_subscript_s;
class script_name_table;
struct next_word_s;
struct sl_define_atom_s;
struct sl_dll_extension_s;
struct sl_dll_group_s;
struct sl_dll_session_s;
struct sl_name_sessions_s;
struct sl_op_control_s;
struct sl_op_term_s;
class sl_basic_page;
struct sl_modeless_dialogs_s;
#include "FrameWork/Support/script/script_frames.h"
#include "FrameWork/Support/script/script_execute.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/script/script_preprocess.h"
class data_sheet;
class data_workbook;
class edit_data_exchange;
class csvString;
struct sl_csv_s;
struct sl_array_ref_s;
struct sl_find_item_s;
class mapped_data;
class file_object;
class pk_zip;
struct md5_context_s;
struct sl_object_bytes_s;
class folder;
class ftp;
class http;
struct sl_folder_enum_s;
struct file_info_s;
struct buffer_variable_s;
class xml_mini_parse;
class json;
struct sl_session_s;
struct mem_acd_s;
struct sl_byte_area_s;
struct file_data_s;
struct sl_map_var_s;
struct sm_info_s;
#include "FrameWork/Support/script/script_dialog.h"
#include "FrameWork/Support/script/script_crunch.h"
#include "FrameWork/Support/script/script_function_state.h"

class script {
 public:
  static constexpr uint32_t OBJECT_SIZE = 56000;  // the class stamp
  static constexpr int NAME_SIZE = 48;
  static constexpr int DESCRIPTION_SIZE = 512;
  static constexpr int PATH_SIZE = 4096;
  static constexpr int ERROR_TEXT_SIZE = 256;  // 255 characters and the NUL
  static constexpr uint32_t HANDLE_BASE = 0x7EE00000;

  // Run flags.
  static constexpr uint32_t RF_LOADED = 0x1;
  static constexpr uint32_t RF_ALLOW_BREAK = 0x2;
  static constexpr uint32_t RF_DEBUGGING = 0x10;
  static constexpr uint32_t RF_END_APPLICATION = 0x40;
  static constexpr uint32_t RF_OWNS_SOURCE = 0x100;
  static constexpr uint32_t RF_CRUNCHED = 0x200;
  static constexpr uint32_t RF_APPLICATION_PROGRESS = 0x400;
  static constexpr uint32_t RF_CALLER_OUTPUT_LOG = 0x800;
  static constexpr uint32_t RF_RESOURCE = 0x1000;
  static constexpr uint32_t RF_START_WARNING = 0x10000;
  static constexpr uint32_t RF_UNGUARDED_CALLS = 0x20000;

  script();
  ~script();
  script(const script&) = delete;
  script& operator=(const script&) = delete;

  static int is_valid_class(const script* object);

  // ---- Running ----
  int run(sl_run_s* request);
  // Packed arguments (NUL-separated texts ended by an empty one; a text of
  // the single byte 0x01 is an empty argument) into explicit parameters:
  // 0, or ERROR_OVERFLOW for a 16th argument.
  static int run_translate_parameters(const char* packed, sl_run_param_s* parameters);

  // Static runs, each with its own pool and object. The file runs read the
  // file by name; the packed arguments may be null.
  static int run_file(const char* file, const char* arguments, sl_run_return_s* result);
  static int run_file_function(const char* file, const char* function, const char* arguments, char* output,
                               int output_size);
  static int run_file_function(const char* file, const char* function, sl_run_param_s* parameters,
                               char* output, int output_size);
  static int run_string(const char* text, const char* arguments, sl_run_return_s* result);
  // One function of a script kept as an HTML resource of a module (a
  // library's embedded script); ERROR_EOD when the module has no such
  // resource. Results as for run_file_function.
  static int run_resource(HINSTANCE module, const char* resource, const char* function, const char* arguments,
                          char* output, int output_size);
  // Appends to lines, one line each, the rest of every script line whose
  // first two words are "#pragma" and "c" (either case), cut at "//" or
  // "/*" and trimmed. 0, or the read error of the file.
  static int pragma_get_comments(const char* file, xStringPool* lines);

  // ---- Errors and the last error ----
  int set_last_error(int code);
  int set_last_error(const char* format, ...) __attribute__((format(printf, 2, 3)));
  int clear_last_error();
  int set_extended_error_data(int code, const char* text);
  int set_extended_error_data(const char* format, ...) __attribute__((format(printf, 2, 3)));
  int set_extended_error_data(const wchar16* format, ...);
  int set_parameter_error(int index, const char* detail, ...) __attribute__((format(printf, 3, 4)));
  int log_add_variable_name(const char* name);
  int log_error(int statement, int code);
  int log_error(int file_index, int line, int code);
  // A severe result (memory, file or internal) that stopped a load or a run,
  // logged with its system text so that the run's log says why it ended.
  int log_severe_result(int code);
  int log_error(int file_index, int line, int number, const char* text);
  int log_display(int code);
  int log_add_application_message(int indent);
  static int remove_error_code_resource_bias(int code);
  // The message of number + 3000 for numbers 1000 to 4000, severity prefix
  // included, into text (ERROR_TEXT_SIZE bytes); else ERROR_RANGE.
  static int get_script_error_message_text(int number, char* text);

  // ---- Logs ----
  int log_startup_message(const char* name);
  int log_message(const char* format, ...) __attribute__((format(printf, 2, 3)));
  int trace_message(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // ---- State read by the run's callers and the built-in functions ----
  uint32_t object_size;
  char class_name[16];
  char script_name[NAME_SIZE];
  char description[DESCRIPTION_SIZE];
  char start_time_text[32];
  uint32_t script_handle;
  HANDLE thread_handle;
  uint32_t run_flags;
  int32_t compile_only;
  char file_path[PATH_SIZE];
  char run_name[SL_RUN_NAME_SIZE];
  xStringPool* source;
  int32_t exit_value;
  char unwind_function[64];

  int32_t last_error_code;
  char last_error_text[ERROR_TEXT_SIZE];
  int32_t extended_error_code;
  char extended_error_text[ERROR_TEXT_SIZE];
  char last_logged_message[ERROR_TEXT_SIZE];

  uint64_t tick_created, tick_run_start, tick_execute_start, tick_end;
  int32_t trace_ring_position;
  HANDLE trace_file;  // INVALID_HANDLE_VALUE when not tracing

  class log* error_log() { return errors.get(); }
  class log* default_output_log() { return output_log; }
  xStringPool* working_pool() { return working.get(); }
  xStringPool* output_pool() { return output.get(); }
  // Takes the caller's default output log (kept by the caller, run flag 0x800).
  void use_default_output_log(class log* caller_log);

  // ---- Call record: parameters, return values and cluster text ----
  // Type tests (slot by value; a slot past the list reads as type 0).
  static int is_base_type_string(uint32_t type);
  static int is_base_type_astring(uint32_t type);
  static int is_base_type_wstring(uint32_t type);
  static int is_base_type_integer(uint32_t type);
  static int is_base_type_float(uint32_t type);
  static int is_base_type_handle(uint32_t type);
  int is_base_type_string(sp_call_s* call, int n);
  int is_base_type_astring(sp_call_s* call, int n);
  int is_base_type_wstring(sp_call_s* call, int n);
  int is_base_type_integer(sp_call_s* call, int n);
  int is_base_type_float(sp_call_s* call, int n);
  int is_base_type_handle(sp_call_s* call, int n);
  int is_base_type_astring_array(sp_call_s* call, int axes, int n);
  int is_base_type_integer_array(sp_call_s* call, int axes, int n);
  int is_base_type_float_array(sp_call_s* call, int axes, int n);
  int is_parameter_array(sp_call_s* call, int n, int* axes);
  int is_parameter_unscripted_array(sp_call_s* call, int n, const char* detail);
  int get_parameter_count(sp_call_s* call);
  uint32_t get_parameter_base_type(sp_call_s* call, int n);
  int get_parameter_native_type(sp_call_s* call, int n);
  int get_parameter_type_size(sp_call_s* call, int n);
  int is_last_parameter(sp_call_s* call, int n);
  int check_last_parameter(sp_call_s* call, int n);
  // Typed readers: 0 and the cursor advanced, or a parameter error with the
  // cursor left on the failing slot. Buffer sizes count the terminator.
  int get_parameter(sp_call_s* call, int* n, char* buffer, int size);
  int get_parameter(sp_call_s* call, int* n, wchar16* buffer, int size);
  int get_parameter(sp_call_s* call, int* n, unsigned char* out);
  int get_parameter(sp_call_s* call, int* n, uint16_t* out);
  int get_parameter(sp_call_s* call, int* n, uint32_t* out);
  int get_parameter(sp_call_s* call, int* n, int* out);
  int get_parameter(sp_call_s* call, int* n, int64_t* out);
  int get_parameter(sp_call_s* call, int* n, uint64_t* out);
  int get_parameter(sp_call_s* call, int* n, double* out);
  int get_parameter(sp_call_s* call, int* n, void** out);
  int get_parameter(sp_call_s* call, int* n, HWND* out);
  int get_parameter(sp_call_s* call, int* n, FILETIME* out);
  int get_parameter_string(sp_call_s* call, int* n, char** a, wchar16** w);
  char* get_parameter_as_astring(sp_call_s* call, int* n, int* error);
  wchar16* get_parameter_as_wstring(sp_call_s* call, int* n, int* error);
  variable_pool* get_parameter(sp_call_s* call, int* n, int* index, vp_subscript_s* subscript, int* error);
  // The full ways of the readers whose usual cases run in line (below the
  // class): every case they do not take, with the errors.
  int get_parameter_full(sp_call_s* call, int* n, int* out);
  int get_parameter_full(sp_call_s* call, int* n, int64_t* out);
  int get_optional_parameter_full(sp_call_s* call, int* n, int* out);
  int get_parameter_string_full(sp_call_s* call, int* n, char** a, wchar16** w);
  char* get_parameter_as_astring_full(sp_call_s* call, int* n, int* error);
  // The text of a slot known to hold an ANSI string: where it was given, or
  // in the working pool ("" when the pool holds none there).
  const char* ansi_slot_text(const sp_parameter_s& slot);
  // 1 and nothing touched when the slot ends the list; else as get_parameter.
  int get_optional_parameter(sp_call_s* call, int* n, char* buffer, int size);
  int get_optional_parameter(sp_call_s* call, int* n, uint32_t* out);
  int get_optional_parameter(sp_call_s* call, int* n, int* out);
  int get_optional_parameter(sp_call_s* call, int* n, double* out);
  int get_optional_parameter(sp_call_s* call, int* n, void** out);
  int get_optional_parameter(sp_call_s* call, int* n, uint64_t* out);
  // Any type, converted; the string forms write into the buffer *out names.
  int get_parameter_force(sp_call_s* call, int* n, uint64_t* out);
  int get_parameter_force(sp_call_s* call, int* n, uint32_t* out);
  int get_parameter_force(sp_call_s* call, int* n, double* out);
  int get_parameter_force(sp_call_s* call, int* n, char** out);
  int get_parameter_force(sp_call_s* call, int* n, wchar16** out);
  // Text to a 64-bit integer; the wide form narrows at most 63 units first.
  static int process_string_to_int(const char* text, uint64_t* value);
  static int process_string_to_int(const wchar16* text, uint64_t* value);

  // Return values.
  int set_return_value(sp_call_s* call, int value);
  int set_return_value(sp_call_s* call, uint32_t value);
  int set_return_code_value(sp_call_s* call, int value);
  int set_return_value(sp_call_s* call, uint64_t value);
  int set_return_value(sp_call_s* call, int64_t value);
  int set_return_value(sp_call_s* call, double value);
  int set_return_value(sp_call_s* call, void* value);
  int set_return_value(sp_call_s* call, FILETIME value);
  int set_return_value(sp_call_s* call, const char* text);
  int set_return_value(sp_call_s* call, const char* text, int length);
  int set_return_value(sp_call_s* call, const wchar16* text);
  // An ANSI text the caller has measured: length bytes, none of them its
  // terminator, so they are not measured again.
  int set_return_measured(sp_call_s* call, const char* text, size_t length);
  // Such a text with each byte changed by a 256-byte table (a case change),
  // where the result is put, without a copy of its own first.
  int set_return_mapped(sp_call_s* call, const char* text, size_t length, const unsigned char* map);

  // Cluster text: lists of pairs, tables and cubes.
  int set_cluster_data(sp_call_s* call, const char* name, const char* data, int length);
  int set_return_cluster_pair(sp_call_s* call, const char* name, int value);
  int set_return_cluster_pair(sp_call_s* call, const char* name, uint32_t value);
  int set_return_cluster_pair(sp_call_s* call, const char* name, uint64_t value);
  int set_return_cluster_pair(sp_call_s* call, const char* name, int64_t value);
  int set_return_cluster_pair(sp_call_s* call, const char* name, double value);
  int set_return_cluster_pair(sp_call_s* call, const char* name, void* value);
  int set_return_cluster_pair(sp_call_s* call, const char* name, const char* text, int raw);
  int set_return_cluster_pair(sp_call_s* call, const char* name, const wchar16* text, int unused);
  // A hook record as the structure "RelatedCode", "RelatedID", "Flags",
  // "ScriptName", "HookFunction" and "ScriptFileTime" (script_hooks.cpp).
  int set_hook_data_to_cluster(sp_call_s* call, const sl_hook_s* hook);
  int set_return_cluster_csv(sp_call_s* call, const char* text);
  int set_return_cluster_csv(sp_call_s* call, int rows, int columns, const char* text, const char* keys,
                             uint32_t reserve, uint32_t unused);
  int set_return_cluster_table_start(sp_call_s* call, int rows, int columns);
  int set_return_cluster_table_row_start(sp_call_s* call, int row);
  int set_return_cluster_table_row_start(sp_call_s* call, const char* key);
  int set_return_cluster_table_row_end(sp_call_s* call);
  int set_return_cluster_table_end(sp_call_s* call);
  // A table of 8-bit texts as the call's result: `rows` rows of `columns`
  // values each (values[row * columns + column]; null is empty) under the
  // column keys (null: the columns are numbered). Assigned to a whole string
  // array, the values go into it directly; anywhere else the table becomes
  // the cluster text the table writers above write for it.
  int set_return_text_table(sp_call_s* call, int rows, int columns, const char* const* keys,
                            const char* const* values);
  // The text table a call left for the assignment at this rule, if any
  // (null: the call's value is cluster text).
  std::unique_ptr<vp_text_table_s> take_direct_table(sl_op_control_s* control, int rule);
  int set_return_cluster_cube_start(sp_call_s* call, int layers, int rows, int columns);
  int set_return_cluster_cube_layer_start(sp_call_s* call, int layer);
  int set_return_cluster_cube_layer_start(sp_call_s* call, const char* key);
  int set_return_cluster_cube_layer_end(sp_call_s* call);
  int set_return_cluster_cube_row_start(sp_call_s* call, int row);
  int set_return_cluster_cube_row_start(sp_call_s* call, const char* key);
  int set_return_cluster_cube_row_end(sp_call_s* call);
  int set_return_cluster_cube_end(sp_call_s* call);
  // A key as cluster text writes it (bare or quoted); size 0 means 1,048,575.
  static int cluster_key_name_encode(const char* name, char* out, int size);

  // ---- Compiled program and loader ----
  sl_program_s program;
  // Records closing as the "}" of the block that opener opened.
  int load_close_brace(int closing, int opener);
  // Compiles the source into the program's tables: 0 or an error code.
  int load();
  // Opens a statement map entry at index holding a copy of the one there.
  int insert_map_line(int index);
  int parse_expression(next_word_s* scanner, int* statement, int flags);
  int parse_segment(next_word_s* scanner, int* statement, int flags, int level);
  int parse_segment_next_word(next_word_s* scanner, int* statement, int level);
  static int parse_segment_next_word_append(next_word_s* scanner);
  // Tests on the working terms of the statement just parsed.
  int is_statement();
  int is_conditional();
  int is_lvalue_statement(char* message);
  int is_assignment();
  int is_non_lvalue_statement();
  int is_declaration();
  int is_function_declaration();
  int is_prototype_declaration();
  int is_statement_empty();
  int is_expression_brace_level_in();
  int is_expression_brace_level_out();
  static int is_unary_operator(uint32_t code);
  static int does_keyword_require_group(uint32_t code);
  static int process_group_is_value(uint32_t type);
  int test_valid_statement_a();
  int test_valid_statement_b(int statement);
  int declaration_syntax_check();
  int group_syntax_check(int term);
  int test_undefined_symbols();
  // Debug output of a line's words.
  int load_dump_line(int line, next_word_s* scanner);
  // Checks that parameter n is an ANSI string of at most 4096 characters.
  int print_formatted_string(int n, sp_call_s* call, char* buffer);

  // ---- Literals ----
  // A numeric word: 15 with the integer stored, 16 with the real stored.
  int parse_translate_literal(const char* word, uint64_t* integer, double* real);
  // Quoted words with their quotes (and L or R prefix): the literal-pool
  // position of the translated text, keyed by statement and column.
  int parse_translate_literal(const char* word, int length, int statement, int column);
  int parse_translate_literal_w(const char* word, int length, int statement, int column);
  int parse_translate_literal_r(const char* word, int length, int statement, int column);
  // A character literal (the word with its apostrophes): its code 0 to 255.
  int parse_translate_literal(const char* word);
  int literal_atom_add(const char* text, int length, int statement, int column);
  int literal_atom_add(const char16_t* text, int length, int statement, int column);

  // ---- Operation lists ----
  // Build the current statement's rules and data in the working arrays.
  // Rule numbers are the next free rule; 0 or an error code.
  int create_operation_list();
  int process_group(int first, int count);
  int process_group_load_args(int group_term, int rule);
  int process_unary_single_prefix(int term, int rule);  // 1 made, 0 not a prefix
  int process_unary_pair_pre_postfix(int term, int rule);
  int process_pair_left_to_right(int term, int rule);
  int process_pair_right_to_left(int term, int rule);
  int process_single(int term, int rule);
  // One operand into datum; low and high (may be null) widen to its terms.
  int process_get_term(int term, sl_op_data_s* datum, int* low, int* high);
  int process_get_variable(int term, sl_op_data_s* datum, int* low, int* high);
  int process_report_undefined_symbol(int term);
  int setup_for_segments();
  int setup_for_segment_group(int descriptor, int* low, int* high);
  int operation_symbol_name(int term, char* name, int size);

  // ---- Names, extensions and function dispatch ----
  // Copies an extension's record into the process-wide registry: 0, or
  // 0x80000001 once the name table is built, 0x80000002 when it is full.
  static int dll_register(const sl_dll_extension_s* extension);
  // A library's script group, registered once per process however often the
  // library starts: 0 when it is (or already was) registered, else the
  // registry's error.
  static int dll_register_group(const sl_dll_group_s& group);
  // Builds the name table once per process (keywords, built-in functions and
  // the registered extensions' names): 0 or the table's error.
  int keyword_load();
  // 0 and the word's code, or ERROR_EOD for a word not in the table.
  int keyword_to_token(const char* word, uint32_t* code);
  static int is_sctipt_api_function(const char* word);
  int dll_session_initialize();
  int dll_session_destroy();
  sl_dll_session_s* dll_session(int extension_index);
  int function_dispatch(uint32_t code, sp_call_s* call);
  // The group dispatchers of the built-in functions.
  int general_group_dispatch(uint32_t code, sp_call_s* call);
  int windows_group_dispatch(uint32_t code, sp_call_s* call);
  int file_group_dispatch(uint32_t code, sp_call_s* call);
  int string_group_dispatch(uint32_t code, sp_call_s* call);
  int data_group_dispatch(uint32_t code, sp_call_s* call);
  int dialog_group_dispatch(uint32_t code, sp_call_s* call);
  int internet_group_dispatch(uint32_t code, sp_call_s* call);
  // A built-in function's handler as its group's table gives it, for a
  // caller that makes the same call many times and finds it once: null when
  // the dispatch does more than call it (an extension's function, a code
  // its dispatcher answers itself or does not know).
  using builtin_handler = int (script::*)(sp_call_s* call);
  builtin_handler find_builtin_handler(uint32_t code);
  builtin_handler general_group_handler(uint32_t code);
  builtin_handler windows_group_handler(uint32_t code);
  builtin_handler file_group_handler(uint32_t code);
  builtin_handler string_group_handler(uint32_t code);
  builtin_handler data_group_handler(uint32_t code);
  builtin_handler dialog_group_handler(uint32_t code);
  builtin_handler internet_group_handler(uint32_t code);
  // function_dispatch of a code through the handler find_builtin_handler
  // gave for it: the same steps before the handler.
  int dispatch_to(uint32_t code, builtin_handler handler, sp_call_s* call);
  // The table and registry this script uses (the process-wide one unless a
  // host hands it another before the first run).
  void use_name_table(script_name_table* table);
  script_name_table* name_table() { return names; }

  // ---- Defines and atoms ----
  int define_add(const char* name, const char* text, int file_index, int line);
  // The entry index, or ERROR_EOD.
  int define_find(const char* name);
  // Replaces the scanned word in its line (line_size bytes) by the define's
  // text: 0, ERROR_OVERFLOW when the line cannot take it, ERROR_PARAMETER.
  int define_replace(next_word_s* word, int index, int line_size);
  int define_sort_list();
  int define_reset();
  int define_export(const char* path);
  int define_import_sdk();
  // The table's start entries (the SDK defines and "x64"), put in at its
  // first use after the loader asked for them.
  int define_start();
  int define_get_count();
  int define_get_sdk_count();
  const char* define_get_name(int index);
  const char* define_get_text(int index);
  // file_name, when not null, takes PATH_SIZE bytes.
  int get_define_source_info(int index, int* line, char* file_name, int* file_index);
  // The literal's pool position (stored once per place), or an error.
  int atom_add(const char* text, int length, int key1, int key2);
  int atom_add(const char16_t* text, int length, int key1, int key2);
  int atom_find(int key1, int key2);
  char* atom_get_string_pointer(int position);
  char16_t* atom_get_wstring_pointer(int position);
  xStringPool* literal_pool();

  // ---- variable pool ----
  variable_pool* global_pool() { return globals.get(); }
  static std::unique_ptr<variable_pool> new_variable_pool(script* owner);

  // ---- Source map, call stack, local frames and declarations ----
  // The statement's text (at most size - 1 characters; size 0: all of it).
  int get_source_line(int statement, char* buffer, int size);
  // file_name, when not null, takes SL_FILE_PATH_SIZE bytes.
  int get_map_source_info(int statement, int* line, char* file_name, int* file_index);
  // The loaded script and its includes as one compact source text.
  int write_aggregate_code(xStringPool* target, int unused);
  // 1 when the line declares a bitmap or icon resource; first_word, when
  // not null, takes its first word (SL_LINE_SIZE bytes).
  static int write_aggregate_code_is_binary(const char* line, char* first_word);
  void dump_source_lines();
  // The executor owns the call record and hands its name with it.
  // The common case of each, a table with room, inline: every call of a
  // user function takes both.
  int stack_push(sl_function_s* call, const char* name) {
    const int depth = program.stack_depth;
    if (!program.psm.is_allocated() || int64_t(depth) + 3 >= program.psm.capacity()) return stack_push_growing(call, name);
    program.psm.data()[depth] = sl_stack_s{name, 0, call};
    program.stack_depth = depth + 1;
    program.psm.set_count(depth + 1);
    return depth;
  }
  int stack_pop() {
    if (program.stack_depth <= 0) return ERROR_CONTEXT;
    const int depth = --program.stack_depth;
    // (The entry itself is left as it is: nothing reads past the count, and
    // the next push writes it whole.)
    if (program.psm.is_allocated() && depth < program.psm.capacity()) program.psm.set_count(depth);
    return 0;
  }
  // An entry counted, its slot not written (a held call's callee run straight
  // on its caller's record, whose entry nothing reads unless the executor
  // takes the call over, which writes it: stack_write_top); its return pops
  // it as any.
  int stack_count() {
    const int depth = program.stack_depth;
    if (!program.psm.is_allocated() || int64_t(depth) + 3 >= program.psm.capacity())
      return stack_push_growing(nullptr, "");
    program.stack_depth = depth + 1;
    program.psm.set_count(depth + 1);
    return depth;
  }
  void stack_write_top(sl_function_s* call, const char* name) {
    if (program.stack_depth > 0 && program.psm.is_allocated() && program.stack_depth <= program.psm.capacity())
      program.psm.data()[program.stack_depth - 1] = sl_stack_s{name, 0, call};
  }
  int stack_push_growing(sl_function_s* call, const char* name);
  int stack_level() const { return program.stack_depth; }
  mem_object* frame_list() { return &frames.list; }
  // The list's own note that every record below it is in use.
  int32_t* frame_first_free() { return &frames.first_free; }
  int process_declaration(int statement, variable_pool* pool);
  static int process_declaration_subscript(const sl_term_s* terms, int* position, vp_subscript_s* shape);
  static int process_declaration_next(const sl_term_s* terms, int* position, int skip);
  int process_declaration_define_function(const sl_term_s* terms, int statement);
  // list takes capacity entries, the closing zero entry included.
  static int process_declaration_get_prototype_terms(const sl_term_s* terms, int group, vp_term_s* list,
                                                     int capacity);
  static int process_declaration_is_function_prototype(const sl_term_s* terms);
  // Whether a declaration statement only names variables of scalar types
  // (no subscript, initialiser or function), so that declaring it changes
  // nothing but the named entries' types.
  int process_declaration_is_plain(int statement);
  // The same, names with brackets of literal sizes or none allowed too:
  // their shapes appended to arrays.
  int process_declaration_shapes(int statement, std::vector<sl_local_array_s>* arrays);
  // Makes the body image's local arrays in a frame made from that image:
  // 0, or the declaration's error (reported).
  int make_local_arrays(variable_pool* pool, const std::vector<sl_local_array_s>& arrays);
  static int process_declaration_is_function_declaration(const sl_term_s* terms);
  static int process_declaration_is_object_declaration(const sl_term_s* terms);

  // ---- Expression evaluation ----
  // The executor's request: one statement (or for part) evaluated into value.
  int evaluate_statement(const sl_evaluate_s& request, sl_statement_value_s* value);
  // Runs a bound control block over the request's rules and hands back the
  // statement's value (shared by the plain and the private-copy forms).
  int evaluate_bound(sl_op_control_s* control, const sl_evaluate_s& request, sl_statement_value_s* value);
  // Points the control block at the statement's rules, data and terms.
  int process_operations_bind(sl_op_control_s* control, int statement, variable_pool* local_pool);
  // Runs the rules from first up to end (0: the list's zero rule).
  int process_operations(sl_op_control_s* control, int first, int end);
  int process_operation_get_type(sl_op_control_s* control, int rule);
  int process_operation_get_data_type(sl_op_control_s* control, int data);
  int process_operation_integer(sl_op_control_s* control, int rule);
  int process_operation_float(sl_op_control_s* control, int rule);
  int process_operation_string(sl_op_control_s* control, int rule);
  int process_operation_wstring(sl_op_control_s* control, int rule);
  int process_operation_handle(sl_op_control_s* control, int rule);
  int process_operation_cluster(sl_op_control_s* control, int rule);
  int process_operation_single(sl_op_control_s* control, int rule);
  int process_operation_result_to_terms(sl_op_control_s* control, int rule);
  static int is_assignment_operator(uint32_t code);
  // Operands: the target flag is given for the left side of an assignment.
  int process_operation_get_term(sl_op_control_s* control, int rule, int data, sl_op_term_s* operand, int target);
  int process_operation_get_integer(sl_op_control_s* control, int rule, int data, sl_op_term_s* operand, int target);
  int process_operation_get_float(sl_op_control_s* control, int rule, int data, sl_op_term_s* operand, int target);
  int process_operation_get_astring(sl_op_control_s* control, int rule, int data, sl_op_term_s* operand, int target);
  int process_operation_get_wstring(sl_op_control_s* control, int rule, int data, sl_op_term_s* operand, int target);
  int process_operation_get_handle(sl_op_control_s* control, int rule, int data, sl_op_term_s* operand, int target);
  int process_operation_get_cluster(sl_op_control_s* control, int rule, int data, sl_op_term_s* operand, int target);
  int process_operation_get_subscript(sl_op_control_s* control, int rule, int data, vp_subscript_s* subscript);
  int process_get_term(sl_op_control_s* control, int term, sl_op_term_s* operand);
  int process_operation_function(sl_op_control_s* control, int rule);
  // A built-in's dispatch before an assignment: a text table an earlier
  // call left is dropped, and when the call goes to a whole two-axis string
  // array (direct) the call may leave one for the assignment's control and
  // rule; the assignment of a call under way is put back after it.
  int dispatch_for_table(uint32_t code, sp_call_s* call, sl_op_control_s* control, int rule, bool direct);
  int process_operation_translate_cluster(sl_op_term_s* operand, int decimal);

  // ---- Statement executor and entry run ----
  sl_execute_s execute;
  // Runs one script function: 0, the exit code 0x80000FA0 or an error.
  // A call rule gives the function's global entry it found (else it is
  // found by the call's name).
  int function(sl_function_s* call, int entry = -1);
  // As function, traced as a call from outside the run by caller.
  int run_function(sl_function_s* call, const char* caller);
  int run_debug_get_key();
  int run_create_switch_thread(int statement);
  // The first executable statement at or after statement, or ERROR_EOD.
  int run_skip_else(int statement);
  static int run_find_break_parent(const sl_brace_s* blocks, int level);
  static int run_find_continue_parent(const sl_brace_s* blocks, int level);
  // The declaration pass of the first run alone.
  int run_initialize();
  // Explicit run arguments into the call record's slots.
  int run_translate_parameters(const sl_run_param_s* parameters, sp_call_s* call);
  // Steps of function, shared by the executor's files.
  int execute_enter(sl_call_state_s& state, variable_local& frame, int entry);
  const sl_statement_plan_s* execute_enter_imaged(sl_call_state_s& state, variable_local& frame, int entry,
                                                  int* result);
  int execute_bind_arguments(sl_call_state_s& state, bool type_parameters);
  bool execute_bind_integers(sl_call_state_s& state, const sl_statement_plan_s& plan, int* result);
  void execute_keep_frame_image(sl_call_state_s& state);
  void execute_keep_body_image(sl_call_state_s& state, sl_statement_plan_s& plan);
  int execute_store_argument(sl_call_state_s& state, int index, const sp_parameter_s& slot);
  int execute_poll(sl_call_state_s& state);
  int execute_run_statement(sl_call_state_s& state, uint32_t word, bool* finished);
  void execute_after_evaluation(sl_call_state_s& state, int before);
  void execute_warn_truncated(int statement);
  sl_term_s* execute_top_end(int statement);
  int execute_closing_of(int statement);
  int execute_leave_block(sl_call_state_s& state, int next, bool* finished);
  int execute_evaluate_for(sl_call_state_s& state, int statement, int part);
  int execute_false_condition(sl_call_state_s& state, bool* finished);
  void execute_clear_for(sl_call_state_s& state, const sl_brace_s& block);
  sl_term_s* execute_keyword_term(int statement);
  int execute_case_matches(sl_call_state_s& state, uint32_t type, int64_t integer, const std::string& text,
                           const std::u16string& wide, int statement, int* equal);
  void execute_trace_return(const sl_function_s* call);
  int execute_check_return(sl_call_state_s& state);
  int execute_declare_locals(sl_call_state_s& state);
  int execute_loop(sl_call_state_s& state);
  int execute_statement(sl_call_state_s& state, bool* finished);
  int execute_close_brace(sl_call_state_s& state, bool* finished);
  int execute_keyword(sl_call_state_s& state, uint32_t keyword, bool* finished);
  int execute_switch(sl_call_state_s& state);
  int execute_return(sl_call_state_s& state);
  int execute_end(sl_call_state_s& state);
  int execute_evaluate(sl_call_state_s& state, int statement, int first_rule, int end_rule);
  int execute_evaluate_part(sl_call_state_s& state, int part);
  int execute_evaluate_operations(const sl_evaluate_s& request, sl_statement_value_s* value);
  int execute_evaluate_copy(const sl_evaluate_s& request, sl_statement_value_s* value);
  int execute_fail(sl_call_state_s& state, int statement, int code);
  int execute_debug_stop(sl_call_state_s& state);
  bool execute_debug_stops_here(sl_call_state_s& state);
  void execute_trace_statement(sl_call_state_s& state, const char* marker);
  uint32_t execute_keyword_of(int statement);
  int entry_declare_pass();
  int entry_select(const char* entry, sl_function_s* call);
  int entry_fill_return(int result, sl_function_s* call, sl_run_return_s* result_block);
  // ---- Preprocessor ----
  // Reads a source file (the main script when the file table is empty) into
  // the statement map, carrying out its directives: 0 or an error code.
  int load_include(const char* path);
  // Resolves the text after "#include" into name (PATH_SIZE bytes).
  int load_include_get_filename(const char* text, char* name);
  // Removes comments from the NUL-terminated line from *position on.
  static int remove_comments(char* line, int* position, int state);
  int load_set_define(const char* text, int file_index, int line);
  static int load_get_if_term(const char* text, char* buffer, int size);
  int load_pragma(const char* text, int file_index, int line);
  int process_resources(int* statement);
  int process_resources_init();
  int process_resources_next_term(sl_resource_scan_s* scan);
  int find_resource(const char* name, sl_resource_s* resource);
  // For the resource parsers: a new entry (its index), and bytes appended
  // at the data area's write position (*offset gets where they start).
  int process_resources_add_entry(const sl_resource_s* entry);
  int process_resources_put_data(const void* data, uint32_t length, uint32_t* offset);
  static int pragma_get_comments(xStringPool* source_pool, xStringPool* lines);
  // The process-wide debug-dump flag set by the pragma Debug.
  // (Inline: the register machine asks it at each call and loop it enters.)
  static int get_debug_dump() { return debug_dump.load(); }
  static void set_debug_dump(int on);
  static inline std::atomic<int> debug_dump{0};
  // The process-wide switches that keep register code's held calls off,
  // a bit each, kept by their setters (set_debug_dump, the bound forms'
  // test budget): another script's load can switch the dump on while this
  // one runs.
  static constexpr int WATCHED_DUMP = 1, WATCHED_BUDGET = 2;
  static inline std::atomic<int> watched_anywhere{0};
  static const char* engine_version();
  sl_preprocess_s preprocess;

  // ---- Object handles ----
  // 0, or the memory error of growing the table.
  int register_object(void* object, int type, int value, int not_owned);
  // The table index, or ERROR_EOD.
  int find_object_index(const void* object);
  // The type, or ERROR_EOD.
  int get_object_type(const void* object);
  int release_object(const void* object);
  int release_object(int index);
  int destroy_objects();
  // The registered object when it has the type (and passes its kind's
  // check), counting the use; else null.
  void* find_object(const void* object, int type);
  xStringPool* find_pool_object(const void* object);
  class log* find_log_object(const void* object);
  mapped_data* find_mapped_text_object(const void* object);
  mem_acd_s* find_mem_object(const void* object);
  xml_mini_parse* find_xml_parse_object(const void* object);
  data_sheet* find_data_sheet_object(const void* object);
  data_workbook* find_data_workbook_object(const void* object);
  sl_resource_object* find_resource_object(const void* object);
  // Texts of SL_HANDLE_TEXT_SIZE bytes: 0, or ERROR_EOD with no name.
  int get_object_description(int type, char* text);
  int get_object_description(const void* object, char* text);
  int get_object_status(const void* object, char* text);
  static int delete_log_class(class log* target);
  int set_caller_default_log_class(class log* target);
  // A record that starts with its size stamp and its class-name text.
  static int is_valid_structure(const void* record, uint32_t size, const char* name);
  sl_handles_s handles;

  // ---- General functions (group 1): the dispatcher's own answers ----
  // The codes general_group_dispatch answers without a handler.
  int general_answer(uint32_t code, sp_call_s* call);
  // The shared bodies of functions that are named but do nothing: result 0.
  int general_placeholder_int(sp_call_s* call);
  int general_placeholder_unsigned(sp_call_s* call);
  // Every function whose handler is not built yet: an unknown code's answer.
  int general_not_built(sp_call_s* call);

  // ---- General functions: settings, data objects, meta data, hashes and ciphers ----
  int get_setting(sp_call_s* call);
  int put_setting(sp_call_s* call);
  int get_encrypted_setting(sp_call_s* call);
  int put_encrypted_setting(sp_call_s* call);
  int settings_file_parameter(sp_call_s* call, int full_count, int* n, std::string* path);
  static int settings_file_resolve(std::string* path);
  int settings_names(sp_call_s* call, int* n, char* section, char* key);
  int settings_value(sp_call_s* call, int* n, std::string* value);
  int settings_password(sp_call_s* call, int* n, unsigned char key[32]);
  int data_object_create(sp_call_s* call);
  int data_object_delete_section(sp_call_s* call);
  int data_object_get_allocation(sp_call_s* call);
  int data_object_get_descriptor(sp_call_s* call);
  int data_object_get_size(sp_call_s* call);
  int data_object_insert_section(sp_call_s* call);
  int data_object_load_file(sp_call_s* call);
  int data_object_set_descriptor(sp_call_s* call);
  int data_object_set_size(sp_call_s* call);
  int data_object_write_file(sp_call_s* call);
  int data_object_parameter(sp_call_s* call, int* n, mem_acd_s** block);
  int data_object_section(sp_call_s* call, bool insert);
  int get_application_meta_data(sp_call_s* call);
  int set_application_meta_data(sp_call_s* call);
  int get_object_meta_data(sp_call_s* call);
  int set_object_meta_data(sp_call_s* call);
  int object_meta_data(sp_call_s* call, bool set);
  mapped_data* find_edit_document(const void* object);
  xStringPool* object_meta_pool(void* handle, bool set, const char* function, int* code);
  int hash_string(sp_call_s* call);
  int md5_create_digest(sp_call_s* call);
  int md5_new_digest_object(sp_call_s* call);
  int md5_add_to_digest(sp_call_s* call);
  int md5_finish_digest(sp_call_s* call);
  md5_context_s* find_md5_object(const void* object);
  int md5_digest_result(sp_call_s* call, const unsigned char digest[16]);
  int decrypt_as_aes(sp_call_s* call);
  int encrypt_as_aes(sp_call_s* call);
  int aes_buffers(sp_call_s* call, bool encrypt);
  int encrypt_as_rc4(sp_call_s* call);
  int encrypt_settings_string(sp_call_s* call);
  int decode_password(sp_call_s* call);
  int encode_password(sp_call_s* call);
  int password_encoding(sp_call_s* call, bool wipe);
  int generate_totp(sp_call_s* call);

  // ---- String functions (group 4): the dispatcher's own answers and readers ----
  int string_not_built(sp_call_s* call);
  int string_silent(sp_call_s* call);
  int string_pair(sp_call_s* call, const char** a, const char** b);
  int string_of_kind(sp_call_s* call, int* n, bool wide, char** a, wchar16** w);
  int string_search_arguments(sp_call_s* call, string_search_s* search);
  // Copies under a character limit ("maximum of %d characters" past it);
  // string_read gives the text where it lies, for a reader done with it
  // before anything can move the call's strings.
  int string_read(sp_call_s* call, int* n, int limit, std::string_view* out);
  int string_copied(sp_call_s* call, int* n, int limit, std::string* out);
  int wstring_copied(sp_call_s* call, int* n, int limit, std::u16string* out);
  int either_copied(sp_call_s* call, int* n, int limit, int wide_limit, std::string* out, std::u16string* wide_out,
                    bool* wide);
  int set_return_text(sp_call_s* call, const std::string& text);
  int set_return_text(sp_call_s* call, const std::u16string& text);
  int set_return_text(sp_call_s* call, bool wide, const std::string& text, const std::u16string& wtext);
  int replace_without_find(sp_call_s* call, bool wide);
  int skip_arguments(sp_call_s* call, bool optional, const char** text, int* start);
  int skip_out_of_range(sp_call_s* call);
  // Comparison and pattern matching.
  int compare_strings(sp_call_s* call);
  int compare_strings_no_case(sp_call_s* call);
  int is_in_string(sp_call_s* call);
  int is_wild_match(sp_call_s* call);
  int is_wild_list_match(sp_call_s* call);
  int is_wild_string(sp_call_s* call);
  int is_regex_match(sp_call_s* call);
  // Segments, search, replace and skips.
  int delete_string_segment(sp_call_s* call);
  int get_string_segment(sp_call_s* call);
  int insert_string_segment(sp_call_s* call);
  int layer_string_segment(sp_call_s* call);
  int replace_string_segment(sp_call_s* call);
  int find_in_string(sp_call_s* call);
  int in_string(sp_call_s* call);
  int replace_in_string(sp_call_s* call);
  int replace_in_string_regex(sp_call_s* call);
  int scan_string(sp_call_s* call);
  int skip_back_word_spaces(sp_call_s* call);
  int skip_to_line_ending(sp_call_s* call);
  int skip_to_non_text(sp_call_s* call);
  int skip_to_word_space(sp_call_s* call);
  int skip_word_spaces(sp_call_s* call);
  // Case and character conversions.
  int convert_with(sp_call_s* call, int (*convert)(const std::string& text, std::string* out));
  int make_case(sp_call_s* call, bool upper);
  int append_with_delimiter(sp_call_s* call);
  int change_case(sp_call_s* call);
  int character_to_lower_case(sp_call_s* call);
  int character_to_upper_case(sp_call_s* call);
  int convert_add_newlines(sp_call_s* call);
  int convert_delete_newlines(sp_call_s* call);
  int convert_from_escape_characters(sp_call_s* call);
  int convert_from_underbars(sp_call_s* call);
  int convert_from_underlines(sp_call_s* call);
  int convert_no_codes(sp_call_s* call);
  int convert_no_punctuation(sp_call_s* call);
  int convert_no_spaces(sp_call_s* call);
  int convert_soft_breaks_to_spaces(sp_call_s* call);
  int convert_to_escape_characters(sp_call_s* call);
  int convert_to_single_spaces(sp_call_s* call);
  int convert_to_underbars(sp_call_s* call);
  int convert_to_underlines(sp_call_s* call);
  int convert_word_spaces(sp_call_s* call);
  int create_sort_image(sp_call_s* call);
  int make_lower_case(sp_call_s* call);
  int make_upper_case(sp_call_s* call);
  int reverse_string(sp_call_s* call);
  int strip_ordinal_suffix(sp_call_s* call);
  // Tabs, padding, trimming and lengths.
  int text_buffer_argument(sp_call_s* call, int* n, text_buffer* buffer);
  int trail_arguments(sp_call_s* call, std::string* text, int* size);
  int collapse_tabs(sp_call_s* call);
  int expand_tabs(sp_call_s* call);
  int tabify(sp_call_s* call);
  int pad_string(sp_call_s* call);
  int trail_string_after(sp_call_s* call);
  int trail_string_after_always(sp_call_s* call);
  int trail_string_before(sp_call_s* call);
  int trim_string(sp_call_s* call);
  int trim_padding(sp_call_s* call);
  int trim_padding_entities(sp_call_s* call);
  int trim_non_breaking_spaces(sp_call_s* call);
  int trim_non_breaking_space_entities(sp_call_s* call);
  int get_string_length(sp_call_s* call);
  int get_trimmed_string_length(sp_call_s* call);
  // Parameter strings, tags, entities and quoted strings.
  int set_empty_cluster(sp_call_s* call);
  int first_parameter_item(sp_call_s* call, bool value);
  int get_parameter(sp_call_s* call);
  int get_parameter_name(sp_call_s* call);
  int get_parameter_value(sp_call_s* call);
  int get_parameter_equal_name(sp_call_s* call);
  int get_parameter_equal_value(sp_call_s* call);
  int get_qname_parts(sp_call_s* call);
  int get_tag_attributes(sp_call_s* call);
  int get_tag_element(sp_call_s* call);
  int get_string_from_quotes(sp_call_s* call);
  int quoted_string_to_string(sp_call_s* call);
  int string_to_quoted_string(sp_call_s* call);
  int character_entity_to_value(sp_call_s* call);
  int value_to_character_entity(sp_call_s* call);
  // Words, list items, names and addresses.
  int parse_mode_options(sp_call_s* call, int n, uint32_t mode, uint32_t* options);
  int one_text(sp_call_s* call, std::string* text);
  bool split_name(const std::string& name, std::string* first, std::string* last);
  int get_nth_word(sp_call_s* call);
  int get_word_count(sp_call_s* call);
  int get_word_type(sp_call_s* call);
  int get_numeric_type(sp_call_s* call);
  int get_list_item_type(sp_call_s* call);
  int get_list_item_number(sp_call_s* call);
  int split_proper_name(sp_call_s* call);
  int order_proper_name(sp_call_s* call);
  int crack_mailing_address(sp_call_s* call);
  int conform_string(sp_call_s* call);
  // The other group-4 handlers: tests, parse objects, durations, zones,
  // pools, encodings and formatting.
  int has_numeric(sp_call_s* call);
  int has_text(sp_call_s* call);
  int is_ansi(sp_call_s* call);
  int is_ansi_characters(sp_call_s* call);
  int is_ansi_space(sp_call_s* call);
  int is_ascii(sp_call_s* call);
  int is_ascii_characters(sp_call_s* call);
  int is_accounting(sp_call_s* call);
  int is_alpha_8859(sp_call_s* call);
  int has_ordinal_suffix(sp_call_s* call);
  int is_alpha_numeric(sp_call_s* call);
  int is_alpha_numeric_8859(sp_call_s* call);
  int is_alpha(sp_call_s* call);
  int is_currency(sp_call_s* call);
  int is_currency_formatted(sp_call_s* call);
  int is_currency_prefix(sp_call_s* call);
  int is_currency_proper(sp_call_s* call);
  int is_digit(sp_call_s* call);
  int is_drawing(sp_call_s* call);
  int is_expression_boolean(sp_call_s* call);
  int is_expression_logic(sp_call_s* call);
  int is_expression_math(sp_call_s* call);
  int is_empty_string(sp_call_s* call);
  int is_expression_character(sp_call_s* call);
  int is_expression_group(sp_call_s* call);
  int is_extended_alpha(sp_call_s* call);
  int is_financial(sp_call_s* call);
  int is_footnote_reference(sp_call_s* call);
  int is_html(sp_call_s* call);
  int is_hex(sp_call_s* call);
  int is_iso_8859(sp_call_s* call);
  int is_iso_8859_characters(sp_call_s* call);
  int is_leader_back_fill(sp_call_s* call);
  int is_false(sp_call_s* call);
  int is_leader_fill(sp_call_s* call);
  int is_lower(sp_call_s* call);
  int is_nil(sp_call_s* call);
  int is_non_breaking_space(sp_call_s* call);
  int is_non_breaking_space_entity(sp_call_s* call);
  int is_non_breaking_space_pcdata(sp_call_s* call);
  int is_numeric(sp_call_s* call);
  int is_pcdata_required(sp_call_s* call);
  int is_percentage(sp_call_s* call);
  int is_program_operator_1(sp_call_s* call);
  int is_program_operator_2(sp_call_s* call);
  int is_program_operator_3(sp_call_s* call);
  int is_real(sp_call_s* call);
  int is_real_strict(sp_call_s* call);
  int is_roman(sp_call_s* call);
  int is_section_number(sp_call_s* call);
  int is_sentence_delimiter(sp_call_s* call);
  int is_string_padded(sp_call_s* call);
  int is_tabbed_string(sp_call_s* call);
  int is_text(sp_call_s* call);
  int is_sgml_character_entity(sp_call_s* call);
  int is_sgml_tag(sp_call_s* call);
  int is_sgml_empty_element(sp_call_s* call);
  int is_true(sp_call_s* call);
  int is_upper(sp_call_s* call);
  int is_valid_sgml_attribute(sp_call_s* call);
  int is_valid_sgml_character(sp_call_s* call);
  int is_valid_sgml_element(sp_call_s* call);
  int is_valid_sgml_start_character(sp_call_s* call);
  int is_valid_variable_character(sp_call_s* call);
  int is_vowel(sp_call_s* call);
  int is_unicode(sp_call_s* call);
  int is_word_delimiter(sp_call_s* call);
  int is_word_space(sp_call_s* call);
  int is_all_lower(sp_call_s* call);
  int is_all_upper(sp_call_s* call);
  int get_tag_text_content(sp_call_s* call);
  int word_parse_create(sp_call_s* call);
  int word_parse_get_end_x(sp_call_s* call);
  int word_parse_get_position(sp_call_s* call);
  int word_parse_get_result(sp_call_s* call);
  int word_parse_get_space(sp_call_s* call);
  int word_parse_get_space_size(sp_call_s* call);
  int word_parse_get_start_x(sp_call_s* call);
  int word_parse_get_word(sp_call_s* call);
  int word_parse_has_space(sp_call_s* call);
  int word_parse_set_data(sp_call_s* call);
  int word_parse_set_position(sp_call_s* call);
  int add_duration(sp_call_s* call);
  int duration_to_components(sp_call_s* call);
  int duration_to_time_components(sp_call_s* call);
  int enumerate_time_zones(sp_call_s* call);
  int duration_to_days(sp_call_s* call);
  int duration_to_string(sp_call_s* call);
  int get_local_time_for_zone(sp_call_s* call);
  int get_time_zone_bias(sp_call_s* call);
  int get_time_zone_information(sp_call_s* call);
  int get_time_zone_override(sp_call_s* call);
  int is_daylight_savings_time(sp_call_s* call);
  int local_to_utc(sp_call_s* call);
  int seconds_to_time(sp_call_s* call);
  int string_to_time_zone(sp_call_s* call);
  int string_to_time_zone_bias(sp_call_s* call);
  int subtract_duration(sp_call_s* call);
  int string_to_duration(sp_call_s* call);
  int utc_to_local(sp_call_s* call);
  int is_business_day(sp_call_s* call);
  int is_us_federal_holiday(sp_call_s* call);
  int is_us_trading_holiday(sp_call_s* call);
  int pool_append(sp_call_s* call);
  int pool_append_as_pcdata(sp_call_s* call);
  int pool_append_as_xstring(sp_call_s* call);
  int pool_append_file(sp_call_s* call);
  int pool_append_formatted_string(sp_call_s* call);
  int pool_append_new_line(sp_call_s* call);
  int pool_create(sp_call_s* call);
  int pool_get_pool(sp_call_s* call);
  int pool_get_position(sp_call_s* call);
  int pool_get_read_position(sp_call_s* call);
  int pool_get_string(sp_call_s* call);
  int pool_overlay(sp_call_s* call);
  int pool_put(sp_call_s* call);
  int pool_reset(sp_call_s* call);
  int pool_set_new_line_mode(sp_call_s* call);
  int pool_set_position(sp_call_s* call);
  int pool_write_file(sp_call_s* call);
  int ansi_to_unicode(sp_call_s* call);
  int ansi_to_utf(sp_call_s* call);
  int check_utf_compliance(sp_call_s* call);
  int entities_to_utf(sp_call_s* call);
  int unicode_to_ansi(sp_call_s* call);
  int unicode_to_utf(sp_call_s* call);
  int utf_to_ansi(sp_call_s* call);
  int utf_to_entities(sp_call_s* call);
  int utf_to_unicode(sp_call_s* call);
  int format_string(sp_call_s* call);
  int get_leader_fill_position(sp_call_s* call);
  int word_to_plural(sp_call_s* call);
  int word_to_singular(sp_call_s* call);
  int xml_parse_create(sp_call_s* call);
  int xml_parse_get_item(sp_call_s* call);
  // Word-parse objects (handle type 5) and the handle argument of the parse
  // functions: the object, or null with the last error and value already set.
  sl_word_parse_s* find_word_parse_object(const void* object);
  int parse_handle_argument(sp_call_s* call, int* n, void** handle);
  int word_parse_answer(sp_call_s* call, int kind);
  // String pools (handle type 3).
  int pool_answer(sp_call_s* call, int kind);
  // Durations, zones, encodings and formatting.
  int duration_answer(sp_call_s* call, int kind);
  int zone_answer(sp_call_s* call, int kind);
  // The string tests: the text in the kinds a test takes, and a library
  // test's answer on it.
  using string_test_8 = int (*)(const char* text);
  using string_test_16 = int (*)(const wchar16* text);
  int string_test_text(sp_call_s* call, int kinds, string_test_text_s* text, uint32_t* flags);
  int string_test_answer(sp_call_s* call, int kinds, string_test_8 test, string_test_16 wide_test = nullptr);
  int test_answer(sp_call_s* call, int kind);
  // Numbers and their written forms.
  int hex_char_to_integer(sp_call_s* call);
  int cell_address_argument(sp_call_s* call, int* row, int* column, int* failure);
  int integer_text(sp_call_s* call, int base, uint64_t* value);
  int numeric_portion(sp_call_s* call, bool decimals);
  int binary_units_arguments(sp_call_s* call, uint64_t* value, int* options);
  int hex_data_argument(sp_call_s* call, bool handles, const uint8_t** data, int64_t* length, bool* known);
  int alpha_to_integer(sp_call_s* call);
  int cardinal_to_integer(sp_call_s* call);
  int cell_address_get_column(sp_call_s* call);
  int cell_address_get_row(sp_call_s* call);
  int cell_address_to_index(sp_call_s* call);
  int cell_index_to_address(sp_call_s* call);
  int decimal_to_float(sp_call_s* call);
  int decimal_to_integer(sp_call_s* call);
  int float_to_string(sp_call_s* call);
  int formatted_money_to_number(sp_call_s* call);
  int format_number(sp_call_s* call);
  int format_number_with_comma(sp_call_s* call);
  int get_numeric_decimal_portion(sp_call_s* call);
  int get_numeric_whole_portion(sp_call_s* call);
  int hex_buffer_to_block(sp_call_s* call);
  int hex_buffer_to_byte_string(sp_call_s* call);
  int hex_buffer_to_string(sp_call_s* call);
  int hex_to_buffer(sp_call_s* call);
  int hex_to_integer(sp_call_s* call);
  int integer_to_alpha(sp_call_s* call);
  int integer_to_binary_combo(sp_call_s* call);
  int integer_to_binary_units(sp_call_s* call);
  int integer_to_cardinal(sp_call_s* call);
  int integer_to_ordinal(sp_call_s* call);
  int integer_to_roman(sp_call_s* call);
  int octal_to_integer(sp_call_s* call);
  int remove_trailing_zeros(sp_call_s* call);
  int roman_to_integer(sp_call_s* call);
  int text_to_integer(sp_call_s* call);
  // Dates.
  int date_argument(sp_call_s* call, int* n, int text_limit, uint64_t* ticks, std::string* text);
  int date_fields_argument(sp_call_s* call, SYSTEMTIME* st, int* failure);
  int move_days(sp_call_s* call, int sign);
  int serial_date(sp_call_s* call, bool system_1904, std::string* text, uint64_t* ticks);
  int serial_to_date(sp_call_s* call, bool system_1904);
  int serial_to_string(sp_call_s* call, bool system_1904);
  int add_days(sp_call_s* call);
  int date_to_unix(sp_call_s* call);
  int format_date(sp_call_s* call);
  int get_date_time_components(sp_call_s* call);
  int get_day_of_week(sp_call_s* call);
  int ms_1900_to_date(sp_call_s* call);
  int ms_1900_to_string(sp_call_s* call);
  int ms_1904_to_date(sp_call_s* call);
  int ms_1904_to_string(sp_call_s* call);
  int string_to_date(sp_call_s* call);
  int subtract_dates(sp_call_s* call);
  int subtract_days(sp_call_s* call);
  int unix_to_date(sp_call_s* call);
  // GetLocalTime and GetUTCTime by code.
  int get_local_time(sp_call_s* call, uint32_t code);
  // ---- File functions: encoding, copying and compression ----
  int ansi_text_to_xml(sp_call_s* call);
  int xml_text_to_ansi(sp_call_s* call);
  int xml_text_to_utf(sp_call_s* call);
  int encode_string(sp_call_s* call);
  int decode_string(sp_call_s* call);
  int encode_file(sp_call_s* call);
  int decode_file(sp_call_s* call);
  int copy_file(sp_call_s* call);
  int compress_file(sp_call_s* call);
  int decompress_file(sp_call_s* call);
  int run_length_encode(sp_call_s* call);
  int run_length_decode(sp_call_s* call);
  int run_length_code(sp_call_s* call, bool encode);
  int encoding_object(void* handle, const char* function, sl_object_bytes_s* data, bool* refused);
  int xml_text_conversion(sp_call_s* call, int (*convert)(const char*, char*, int*, int), int flags);
  int file_pair_parameters(sp_call_s* call, int* n, char* source, char* destination, bool trim);
  // ---- File functions: ZIP archives ----
  int zip_add_file(sp_call_s* call);
  int zip_create(sp_call_s* call);
  int zip_enumerate_entries(sp_call_s* call);
  int zip_enumerate_files(sp_call_s* call);
  int zip_enumerate_folders(sp_call_s* call);
  int zip_extract_file(sp_call_s* call);
  int zip_find_entry(sp_call_s* call);
  int zip_get_entry_props(sp_call_s* call);
  int zip_get_entry_compression_type(sp_call_s* call);
  int zip_get_entry_count(sp_call_s* call);
  int zip_extract_to_string(sp_call_s* call);
  int zip_extract_to_folder(sp_call_s* call);
  int zip_get_entry_name(sp_call_s* call);
  int zip_get_entry_size(sp_call_s* call);
  int zip_get_folder_count(sp_call_s* call);
  int zip_open(sp_call_s* call);
  int zip_write(sp_call_s* call);
  pk_zip* find_zip_object(const void* object, uint32_t maker, int unknown, int* code);
  int zip_reading_object(sp_call_s* call, int* n, pk_zip** zip, int unknown);
  int zip_entry_parameter(sp_call_s* call, int* n, pk_zip* zip, bool ansi_detail, int* index, int* code);
  int zip_dword_result(sp_call_s* call, int code);
  int zip_list(sp_call_s* call, int kind);
  int zip_entry_number(sp_call_s* call, bool size);
  // ---- Internet functions (group 15) ----
  // The registered FTP or HTTP object of a handle, else null; the HTTP form
  // sets the last error text and the thread's error value when it fails.
  ftp* find_ftp_object(const void* object);
  http* find_http_object(const void* object);
  // IPv4 addresses and host names.
  int array_to_ipv4(sp_call_s* call);
  int ipv4_to_array(sp_call_s* call);
  int ipv4_to_string(sp_call_s* call);
  int string_to_ipv4(sp_call_s* call);
  int resolve_host_name(sp_call_s* call);
  // FTP.
  int ftp_open_connection(sp_call_s* call);
  int ftp_create_folder(sp_call_s* call);
  int ftp_delete_folder(sp_call_s* call);
  int ftp_delete_file(sp_call_s* call);
  int ftp_get_file(sp_call_s* call);
  int ftp_put_file(sp_call_s* call);
  int ftp_rename_file(sp_call_s* call);
  int ftp_get_file_size(sp_call_s* call);
  int ftp_get_first_filename(sp_call_s* call);
  int ftp_get_next_filename(sp_call_s* call);
  // HTTP.
  int http_open_connection(sp_call_s* call);
  int http_get_file(sp_call_s* call);
  int http_get_string(sp_call_s* call);
  int http_post(sp_call_s* call);
  int http_raw_request(sp_call_s* call);
  // Cookies and the user agent.
  int http_get_cookie_value(sp_call_s* call);
  int http_get_cookies(sp_call_s* call);
  int http_set_user_agent(sp_call_s* call);
  int http_get_user_agent(sp_call_s* call);
  // ---- Data functions (group 7) ----
  // Every group 7 code without a handler: an internal error.
  int data_not_built(sp_call_s* call);
  // CSV objects, records and tables.
  int csv_append_field(sp_call_s* call);
  int csv_array_to_string(sp_call_s* call);
  int csv_create(sp_call_s* call);
  int csv_get_field_count(sp_call_s* call);
  int csv_get_fields(sp_call_s* call);
  int csv_get_numeric_field(sp_call_s* call);
  int csv_get_string_field(sp_call_s* call);
  int csv_is_last_field(sp_call_s* call);
  int csv_is_last_record(sp_call_s* call);
  int csv_read_table(sp_call_s* call);
  int csv_reset(sp_call_s* call);
  int csv_set_export_flags(sp_call_s* call);
  int csv_set_record(sp_call_s* call);
  int csv_table_to_string(sp_call_s* call);
  int csv_write_record(sp_call_s* call);
  int csv_write_table(sp_call_s* call);
  sl_csv_s* find_csv_object(const void* object);
  // CSVGetFieldCount and CSVGetFields share their parameter forms.
  int csv_field_source(sp_call_s* call, sl_csv_s** object, csvString* own, int* failure);
  int csv_table_text(sp_call_s* call, int flags, xStringPool* pool);
  // Texts cut into lists, lists and tables searched, items and rows deleted.
  int text_to_array(sp_call_s* call);
  int array_to_parameters(sp_call_s* call);
  int explode_string(sp_call_s* call);
  int binary_search_list(sp_call_s* call);
  int binary_search_table(sp_call_s* call);
  int find_in_list(sp_call_s* call);
  int find_in_table(sp_call_s* call);
  int delete_list_item(sp_call_s* call);
  int delete_table_row(sp_call_s* call);
  int delete_empty_table_rows(sp_call_s* call);
  // List and table parameters: 0 or the parameter error.
  int data_array_parameter(sp_call_s* call, int n, int axes, sl_array_ref_s* ref);
  int data_whole_array_parameter(sp_call_s* call, int n, int axes, sl_array_ref_s* ref);
  int data_column_parameter(sp_call_s* call, int* n, const sl_array_ref_s& table, int* column);
  int data_find_item(sp_call_s* call, int* n, const char* wrong_type, sl_find_item_s* item);
  // List set operations and emptiness tests.
  int has_data(sp_call_s* call);
  int has_table_data(sp_call_s* call);
  int has_column_data(sp_call_s* call);
  int has_row_data(sp_call_s* call);
  int is_empty(sp_call_s* call);
  int is_list_empty(sp_call_s* call);
  int is_table_empty(sp_call_s* call);
  int is_column_empty(sp_call_s* call);
  int is_row_empty(sp_call_s* call);
  int list_difference(sp_call_s* call);
  int list_intersection(sp_call_s* call);
  int list_is_subset(sp_call_s* call);
  int list_union(sp_call_s* call);
  // The data test over a whole array (axes -1 list or table, 1 lists, 2
  // tables) and over one row or column: 1 or 0, or a parameter error.
  int array_management_has_data(sp_call_s* call, int axes);
  int array_management_has_row_data(sp_call_s* call);
  int array_management_has_column_data(sp_call_s* call);
  int data_test(const sp_parameter_s* slot, int axes, int row, int column);
  int data_line_test(sp_call_s* call, bool row);
  int data_answer(sp_call_s* call, int answer, bool negate);
  int list_set_operation(sp_call_s* call, char operation);
  // Conversions, insertions and sorts.
  int parameters_to_array(sp_call_s* call);
  int parameters_to_table(sp_call_s* call);
  int table_to_parameters(sp_call_s* call);
  int implode_array(sp_call_s* call);
  int words_to_array(sp_call_s* call);
  int table_to_text(sp_call_s* call);
  int insert_list_item(sp_call_s* call);
  int insert_table_row(sp_call_s* call);
  int sort_list(sp_call_s* call);
  int sort_table(sp_call_s* call);
  int table_delete_duplicates(sp_call_s* call);
  int table_union(sp_call_s* call);
  int data_parameter_text(sp_call_s* call, std::string* text, std::string* delimiters);
  int data_insert(sp_call_s* call, int axes);
  int data_key_parameter(sp_call_s* call, int* n, const sl_array_ref_s& table, int size, int* column, int* failure);
  // Data sheets and workbooks as handles: creation, files, names, tables.
  int data_sheet_create(sp_call_s* call);
  int data_sheet_export(sp_call_s* call);
  int data_sheet_export_region(sp_call_s* call);
  int data_sheet_get_object(sp_call_s* call);
  int data_sheet_get_sheet_name(sp_call_s* call);
  int data_sheet_import(sp_call_s* call);
  int data_sheet_open(sp_call_s* call);
  int data_sheet_set_sheet_name(sp_call_s* call);
  int data_sheet_to_table(sp_call_s* call);
  int workbook_sheet_add(sp_call_s* call);
  int workbook_create(sp_call_s* call);
  int workbook_export(sp_call_s* call);
  int workbook_get_sheet(sp_call_s* call);
  int workbook_open(sp_call_s* call);
  int workbook_get_info_table(sp_call_s* call);
  int workbook_get_sheet_count(sp_call_s* call);
  // Reads a cell position (two ints, two digit texts or one address such as
  // B12) from slot *n on: 0, or the parameter error.
  int data_sheet_get_cell_address(sp_call_s* call, int* n, int* row, int* column);
  // Sheet geometry, rows, columns and transactions.
  int data_sheet_get_def_col_width(sp_call_s* call);
  int data_sheet_get_def_row_height(sp_call_s* call);
  int data_sheet_get_column_width(sp_call_s* call);
  int data_sheet_get_row_height(sp_call_s* call);
  int data_sheet_get_sheet_depth(sp_call_s* call);
  int data_sheet_get_sheet_width(sp_call_s* call);
  int data_sheet_measure_sheet(sp_call_s* call);
  int data_sheet_set_def_col_width(sp_call_s* call);
  int data_sheet_set_def_row_height(sp_call_s* call);
  int data_sheet_set_sheet_size(sp_call_s* call);
  int data_sheet_set_row_height(sp_call_s* call);
  int data_sheet_action_close(sp_call_s* call);
  int data_sheet_action_open(sp_call_s* call);
  int data_sheet_enable_transactions(sp_call_s* call);
  int data_sheet_is_action_open(sp_call_s* call);
  int data_sheet_clone_row(sp_call_s* call);
  int data_sheet_get_row_count(sp_call_s* call);
  int data_sheet_get_row_data_word(sp_call_s* call);
  int data_sheet_get_row_props(sp_call_s* call);
  int data_sheet_has_row_array(sp_call_s* call);
  int data_sheet_is_row_disabled(sp_call_s* call);
  int data_sheet_is_row_empty(sp_call_s* call);
  int data_sheet_is_row_hidden(sp_call_s* call);
  int data_sheet_row_delete(sp_call_s* call);
  int data_sheet_row_insert(sp_call_s* call);
  int data_sheet_set_row_data_word(sp_call_s* call);
  int data_sheet_set_row_props(sp_call_s* call);
  int data_sheet_column_delete(sp_call_s* call);
  int data_sheet_column_insert(sp_call_s* call);
  int data_sheet_get_column_count(sp_call_s* call);
  int data_sheet_get_column_props(sp_call_s* call);
  int data_sheet_has_column_array(sp_call_s* call);
  int data_sheet_is_column_disabled(sp_call_s* call);
  int data_sheet_is_column_empty(sp_call_s* call);
  int data_sheet_is_column_hidden(sp_call_s* call);
  int data_sheet_set_column_props(sp_call_s* call);
  int data_sheet_set_column_width(sp_call_s* call);
  int data_sheet_set_default_font(sp_call_s* call);
  int data_sheet_set_style_props(sp_call_s* call);
  int data_sheet_replace_cell(sp_call_s* call);
  // Cells, styles, names and sheet listings.
  int data_sheet_get_default_font(sp_call_s* call);
  int data_sheet_get_style(sp_call_s* call);
  int data_sheet_get_style_count(sp_call_s* call);
  int data_sheet_get_style_props(sp_call_s* call);
  int data_sheet_set_style(sp_call_s* call);
  int data_sheet_enum_named_cells(sp_call_s* call);
  // Writes the named-cell table of a sheet: the count of named cells, or a
  // negative code.
  int data_sheet_enum_named_cells(sp_call_s* call, data_sheet* sheet);
  int data_sheet_enum_sheets(sp_call_s* call);
  int data_sheet_find_cell(sp_call_s* call);
  int data_sheet_find_cell_by_name(sp_call_s* call);
  int data_sheet_get_cell(sp_call_s* call);
  int data_sheet_get_cell_attributes(sp_call_s* call);
  int data_sheet_get_cell_attribute_string(sp_call_s* call);
  int data_sheet_get_cell_name(sp_call_s* call);
  int data_sheet_get_cell_style(sp_call_s* call);
  int data_sheet_get_cell_text(sp_call_s* call);
  int data_sheet_get_cell_type(sp_call_s* call);
  int data_sheet_get_column_span(sp_call_s* call);
  int data_sheet_is_cell_disabled(sp_call_s* call);
  int data_sheet_is_cell_hidden(sp_call_s* call);
  int data_sheet_is_cell_merged(sp_call_s* call);
  int data_sheet_is_cell_null(sp_call_s* call);
  int data_sheet_is_cell_protected(sp_call_s* call);
  int data_sheet_is_cell_read_only(sp_call_s* call);
  int data_sheet_make_cell_null(sp_call_s* call);
  int data_sheet_merge_cells(sp_call_s* call);
  int data_sheet_set_cell_attributes(sp_call_s* call);
  int data_sheet_set_cell_attribute_string(sp_call_s* call);
  int data_sheet_set_cell_disabled(sp_call_s* call);
  int data_sheet_set_cell_hidden(sp_call_s* call);
  int data_sheet_set_cell_protected(sp_call_s* call);
  int data_sheet_set_cell_read_only(sp_call_s* call);
  int data_sheet_set_cell_style(sp_call_s* call);
  int data_sheet_set_cell_text(sp_call_s* call);
  int data_sheet_set_cell_text_wrap(sp_call_s* call);
  int data_sheet_set_cell_type(sp_call_s* call);
  int data_sheet_split_cells(sp_call_s* call);
  int data_keys(sp_call_s* call, int n, const sl_array_ref_s& table, int size, bool required, int* keys,
                int* failure);
  // ---- File functions (group 3) ----
  // A parameter that names an object by handle or by name (name takes
  // PATH_SIZE bytes); n may be null for slot 0. 0, 0x84000FE8 for another
  // type, 0x80000FEA for a further parameter when no_more is set.
  int get_handle_or_name(sp_call_s* call, void** handle, char* name, int* n, int no_more);
  // Every group 3 function whose handler is not built yet.
  int file_not_built(sp_call_s* call);
  // Path algebra.
  int add_path_delimiter(sp_call_s* call);
  int add_paths(sp_call_s* call);
  int apply_default_path(sp_call_s* call);
  int cat_paths(sp_call_s* call);
  int clip_file_extension(sp_call_s* call);
  int collapse_path(sp_call_s* call);
  int create_relative_path(sp_call_s* call);
  int get_drive(sp_call_s* call);
  int get_extension(sp_call_s* call);
  int get_filename(sp_call_s* call);
  int get_file_path(sp_call_s* call);
  int get_path_connector(sp_call_s* call);
  int get_unc(sp_call_s* call);
  int is_filename_valid(sp_call_s* call);
  int is_path(sp_call_s* call);
  int is_path_drive(sp_call_s* call);
  int is_path_root(sp_call_s* call);
  int is_path_unc(sp_call_s* call);
  int is_path_windows_root(sp_call_s* call);
  int is_path_windows_root_top(sp_call_s* call);
  int is_same_path(sp_call_s* call);
  int make_path_relative(sp_call_s* call);
  int path_level_up(sp_call_s* call);
  int path_to_ms_delimiters(sp_call_s* call);
  int path_to_uri_delimiters(sp_call_s* call);
  // File clouds and what a volume supports.
  int attach_file_cloud(sp_call_s* call);
  int does_volume_support_hidden(sp_call_s* call);
  int does_volume_support_recycling(sp_call_s* call);
  int does_volume_support_writing(sp_call_s* call);
  int enumerate_file_clouds(sp_call_s* call);
  int get_file_cloud_count(sp_call_s* call);
  int get_file_cloud_properties(sp_call_s* call);
  int get_file_cloud_root(sp_call_s* call);
  int get_max_file_clouds(sp_call_s* call);
  int is_file_cloud_enabled(sp_call_s* call);
  int release_file_cloud(sp_call_s* call);
  int set_file_cloud_properties(sp_call_s* call);
  // Basic File Objects.
  file_object* find_file_object(const void* object);
  int close_file(sp_call_s* call);
  int create_file(sp_call_s* call);
  int get_file_position(sp_call_s* call);
  int get_file_size(sp_call_s* call);
  int open_file(sp_call_s* call);
  int read_block(sp_call_s* call);
  int read_line(sp_call_s* call);
  int set_file_position(sp_call_s* call);
  int set_file_position_at_end(sp_call_s* call);
  int truncate_file_position(sp_call_s* call);
  int write_block(sp_call_s* call);
  int write_line(sp_call_s* call);
  // File and folder operations.
  int can_access_file(sp_call_s* call);
  int create_folder(sp_call_s* call);
  int create_folders(sp_call_s* call);
  int delete_file(sp_call_s* call);
  int delete_folder(sp_call_s* call);
  int does_file_exist(sp_call_s* call);
  int does_path_exist(sp_call_s* call);
  int is_file(sp_call_s* call);
  int is_folder(sp_call_s* call);
  int recycle_file(sp_call_s* call);
  int rename_file(sp_call_s* call);
  // Whole-file transfers.
  int buffer_to_file(sp_call_s* call);
  int file_to_buffer(sp_call_s* call);
  int file_to_string(sp_call_s* call);
  int string_to_file(sp_call_s* call);
  int variable_to_file(sp_call_s* call);
  // Questions, reports and name forms.
  int get_corrected_filename(sp_call_s* call);
  int get_long_filename(sp_call_s* call);
  int get_long_path_name(sp_call_s* call);
  int get_short_filename(sp_call_s* call);
  int get_short_path_name(sp_call_s* call);
  int get_temp_file(sp_call_s* call);
  int path_to_unc(sp_call_s* call);
  int query_overwrite(sp_call_s* call);
  int query_read_only_overwrite(sp_call_s* call);
  int report_file_error(sp_call_s* call);
  // URIs and query strings.
  int clip_id_reference(sp_call_s* call);
  int clip_query_or_id(sp_call_s* call);
  int clip_uri_authority(sp_call_s* call);
  int clip_uri_filename(sp_call_s* call);
  int clip_uri_path(sp_call_s* call);
  int decode_uri(sp_call_s* call);
  int encode_uri_component(sp_call_s* call);
  int get_adjust_url_filename(sp_call_s* call);
  int get_id_reference(sp_call_s* call);
  int get_query_parameter(sp_call_s* call);
  int get_uri_authority(sp_call_s* call);
  int get_uri_components(sp_call_s* call);
  int get_uri_host(sp_call_s* call);
  int get_uri_name(sp_call_s* call);
  int get_uri_path(sp_call_s* call);
  int get_uri_query(sp_call_s* call);
  int get_uri_scheme_string(sp_call_s* call);
  int get_uri_scheme_type(sp_call_s* call);
  int has_uri_scheme(sp_call_s* call);
  int is_path_qualified_web(sp_call_s* call);
  int qualify_url(sp_call_s* call);
  int uri_array_to_query(sp_call_s* call);
  int uri_query_to_array(sp_call_s* call);
  // File processing hooks.
  int file_processing_get_hook(sp_call_s* call);
  int file_processing_set_hook(sp_call_s* call);
  // Listings and the Folder Enum Object walk.
  int enumerate_files(sp_call_s* call);
  int enumerate_folder_details(sp_call_s* call);
  int enumerate_folders(sp_call_s* call);
  int enumerate_open_files(sp_call_s* call);
  int enumerate_places(sp_call_s* call);
  int enumerate_shares(sp_call_s* call);
  int get_first_file(sp_call_s* call);
  int get_next_file(sp_call_s* call);
  sl_folder_enum_s* find_folder_enum(const void* object);
  // The eight attribute letters of an attribute word ("r-s-a---"); out holds
  // at least 9 bytes.
  static int get_file_attribute_string(uint32_t attributes, char* out);
  // Attributes, times and lock status.
  int get_file_attribute_bits(sp_call_s* call);
  int get_file_attribute_string(sp_call_s* call);
  int get_file_create_time(sp_call_s* call);
  int get_file_create_time_string(sp_call_s* call);
  int get_file_lock_meta_data(sp_call_s* call);
  int get_file_modified_time(sp_call_s* call);
  int get_file_modified_time_string(sp_call_s* call);
  int get_file_open_status(sp_call_s* call);
  int report_file_open_status(sp_call_s* call);
  int set_file_time(sp_call_s* call);
  // File-type codes, names and content types.
  int file_type_of_name(sp_call_s* call, int* n, uint32_t* code, int* failure);
  int file_type_of_handle(sp_call_s* call, void* handle);
  int file_type_pair(sp_call_s* call, const char* name, const char* value);
  int file_type_hex_pair(sp_call_s* call, const char* name, uint32_t value);
  int file_type_data_pairs(sp_call_s* call, const char* file_name, file_data_s* data);
  int content_type_to_file_type(sp_call_s* call);
  int get_file_type_code(sp_call_s* call);
  int get_file_type_string(sp_call_s* call);
  int get_file_type_data(sp_call_s* call);
  int file_type_code_to_string(sp_call_s* call);
  int file_type_string_to_code(sp_call_s* call);
  int file_type_to_content_type(sp_call_s* call);
  // Application and system folders, volumes, shares, the working folder.
  int expand_environmental_strings(sp_call_s* call);
  int get_application_data_common_folder(sp_call_s* call);
  int get_application_data_folder(sp_call_s* call);
  int get_application_data_local_folder(sp_call_s* call);
  int get_application_execute_folder(sp_call_s* call);
  int get_application_filename(sp_call_s* call);
  int get_application_settings_name(sp_call_s* call);
  int get_desktop_folder(sp_call_s* call);
  int get_operating_system_folder(sp_call_s* call);
  int get_program_files_folder(sp_call_s* call);
  int get_system_folder(sp_call_s* call);
  int get_temp_file_folder(sp_call_s* call);
  int get_unc_label(sp_call_s* call);
  int get_unc_label_only(sp_call_s* call);
  int get_unc_share_name(sp_call_s* call);
  int get_volume_free_space(sp_call_s* call);
  int get_volume_label(sp_call_s* call);
  int get_volume_serial_number(sp_call_s* call);
  int get_volume_size(sp_call_s* call);
  int get_volume_type(sp_call_s* call);
  int get_working_directory(sp_call_s* call);
  int is_in_temp_folder(sp_call_s* call);
  int set_working_directory(sp_call_s* call);
  // Mapped Text Objects (kind 1) and Edit Objects (kind 2).
  edit_data_exchange* find_edx_object(const void* object);
  // A new, initialised exchange for a script's Edit Object (null when memory
  // runs out); registering it is the caller's. delete_edx_object closes and
  // frees one: 0, or ERROR_PARAMETER for anything but a live exchange.
  static edit_data_exchange* create_edx_object();
  static int delete_edx_object(edit_data_exchange* exchange);
  int create_mapped_text_file(sp_call_s* call);
  int create_mapped_text_string(sp_call_s* call);
  int get_mapped_text_encoding(sp_call_s* call);
  int get_mapped_text_encoding_string(sp_call_s* call);
  int get_mapped_text_filename(sp_call_s* call);
  int get_mapped_text_file_type(sp_call_s* call);
  int mapped_text_export(sp_call_s* call);
  int mapped_text_get_edit_window(sp_call_s* call);
  int mapped_text_save(sp_call_s* call);
  int mapped_text_to_string(sp_call_s* call);
  int open_mapped_text_file(sp_call_s* call);
  // Lines, segments and positions of text documents.
  int delete_line(sp_call_s* call);
  int get_absolute_file_position(sp_call_s* call);
  int get_line_count(sp_call_s* call);
  int get_line_size(sp_call_s* call);
  int insert_line(sp_call_s* call);
  int is_blank_line(sp_call_s* call);
  int move_to_non_blank_line(sp_call_s* call);
  int native_to_realized(sp_call_s* call);
  int read_segment(sp_call_s* call);
  int realized_to_native(sp_call_s* call);
  int replace_line(sp_call_s* call);
  int write_segment(sp_call_s* call);
  // Edit objects: an edit window's document, caret and selection.
  int get_caret_x_position(sp_call_s* call);
  int get_caret_y_position(sp_call_s* call);
  int get_edit_object_change_count(sp_call_s* call);
  int get_edit_object_elapsed_time(sp_call_s* call);
  int get_edit_object_filename(sp_call_s* call);
  int get_edit_object_file_type(sp_call_s* call);
  int get_edit_object_name(sp_call_s* call);
  int get_edit_object_type(sp_call_s* call);
  int get_edit_object_window(sp_call_s* call);
  int get_last_x_position(sp_call_s* call);
  int get_last_y_position(sp_call_s* call);
  int get_select_clue(sp_call_s* call);
  int get_select_count(sp_call_s* call);
  int get_select_end_x_position(sp_call_s* call);
  int get_select_end_y_position(sp_call_s* call);
  int get_select_mode(sp_call_s* call);
  int get_select_start_x_position(sp_call_s* call);
  int get_select_start_y_position(sp_call_s* call);
  int set_caret_position(sp_call_s* call);
  int set_select_area(sp_call_s* call);
  int set_select_clue(sp_call_s* call);
  int set_select_mode(sp_call_s* call);
  int update_edit_window(sp_call_s* call);

  // ---- General functions: logs, application, handles, script information ----
  // The format engine: format filled with the values from slot *n on (the
  // cursor ends on the first value left). The output length, or one of
  // these errors (or a parameter error).
  static constexpr int FORMAT_BAD_SEQUENCE = static_cast<int>(0x84001091u);
  static constexpr int FORMAT_TYPE_MISMATCH = static_cast<int>(0x84001092u);
  static constexpr int FORMAT_TRUNCATED = static_cast<int>(0x84001093u);
  static constexpr int FORMAT_EXTRA_PARAMETER = static_cast<int>(0x84001094u);
  static constexpr int FORMAT_NO_TYPE = static_cast<int>(0x84001095u);
  int format_parameters_to_string(const char* format, sp_call_s* call, int* n, char* out, int size);
  int format_parameters_to_string(const wchar16* format, sp_call_s* call, int* n, wchar16* out, int size);
  // For status FORMAT_TRUNCATED: logged, kept as the last error, and 0 so the
  // caller goes on with the partial text. Any other status unchanged.
  int format_parameters_report_error(sp_call_s* call, int status);
  // Log functions.
  int add_message(sp_call_s* call);
  int clear_global_log(sp_call_s* call);
  int get_default_log(sp_call_s* call);
  int get_global_log(sp_call_s* call);
  int log_add_error_summary(sp_call_s* call);
  int log_append_log(sp_call_s* call);
  int log_append_string(sp_call_s* call);
  int log_clear_properties(sp_call_s* call);
  int log_create(sp_call_s* call);
  int log_display(sp_call_s* call);
  int log_export(sp_call_s* call);
  int log_get_message(sp_call_s* call);
  int log_get_message_properties(sp_call_s* call);
  int log_get_message_type(sp_call_s* call);
  int log_get_message_count(sp_call_s* call);
  int log_import(sp_call_s* call);
  int log_indent(sp_call_s* call);
  int log_outdent(sp_call_s* call);
  int log_reset(sp_call_s* call);
  int log_set_file_type(sp_call_s* call);
  int log_set_message_type(sp_call_s* call);
  int log_set_position(sp_call_s* call);
  int log_set_property(sp_call_s* call);
  int log_set_target(sp_call_s* call);
  int log_set_window(sp_call_s* call);
  int log_to_html(sp_call_s* call);
  int log_to_table(sp_call_s* call);
  int log_to_text(sp_call_s* call);
  // Application functions.
  int get_application_code(sp_call_s* call);
  int get_application_name(sp_call_s* call);
  int get_application_version(sp_call_s* call);
  int get_application_parameter(sp_call_s* call);
  int set_application_parameter(sp_call_s* call);
  int set_application_name(sp_call_s* call);
  int set_application_vendor_uri(sp_call_s* call);
  int exit_application(sp_call_s* call);
  int is_desktop_running(sp_call_s* call);
  int get_command_line(sp_call_s* call);
  int command_line_to_table(sp_call_s* call);
  int get_scripts_folder(sp_call_s* call);
  int get_scripts_ext_folder(sp_call_s* call);
  int get_scripts_user_folder(sp_call_s* call);
  // Handle functions.
  int close_handle(sp_call_s* call);
  int enumerate_handles(sp_call_s* call);
  int get_handle_count(sp_call_s* call);
  int get_handle_type(sp_call_s* call);
  int get_name(sp_call_s* call);
  int is_valid_handle(sp_call_s* call);
  int make_handle(sp_call_s* call);
  // Script information.
  int get_script_description(sp_call_s* call);
  int get_script_function(sp_call_s* call);
  int get_script_map_line(sp_call_s* call);
  int get_script_name(sp_call_s* call);
  int get_script_stack_level(sp_call_s* call);
  int get_unwind_function(sp_call_s* call);
  int set_script_name(sp_call_s* call);
  int set_script_description(sp_call_s* call);
  int get_script_engine_version(sp_call_s* call);
  int get_script_filename(sp_call_s* call);
  int get_script_folder(sp_call_s* call);
  int get_script_parent(sp_call_s* call);
  int get_script_line(sp_call_s* call);
  int get_script_map_filename(sp_call_s* call);
  int set_unwind_function(sp_call_s* call);
  // Last error.
  int get_last_error(sp_call_s* call);
  int set_last_error(sp_call_s* call);
  int get_last_error_message(sp_call_s* call);
  int get_last_error_log(sp_call_s* call);
  int get_last_default_log(sp_call_s* call);
  int force_script_error(sp_call_s* call);
  int is_error_(sp_call_s* call);
  int is_not_error_(sp_call_s* call);
  int is_cancel(sp_call_s* call);
  int translate_formatted_error_code(sp_call_s* call);
  int translate_script_error_code(sp_call_s* call);
  sl_functions_s functions;

  // ---- Binary block, word and field functions ----
  int binary_compare(sp_call_s* call);
  int binary_compare_no_case(sp_call_s* call);
  int binary_scan(sp_call_s* call);
  int binary_copy_segment(sp_call_s* call);
  int binary_put_segment(sp_call_s* call);
  int binary_read_record(sp_call_s* call);
  int binary_write_record(sp_call_s* call);
  // The record size, or a parameter error; *n ends after the last field.
  int map_binary_variables(sp_call_s* call, int* n, sl_map_var_s* map);
  int get_8_word(sp_call_s* call);
  int get_16_word(sp_call_s* call);
  int get_32_word(sp_call_s* call);
  int get_64_word(sp_call_s* call);
  int get_32_float(sp_call_s* call);
  int get_64_float(sp_call_s* call);
  int get_8_string(sp_call_s* call);
  int get_16_string(sp_call_s* call);
  int put_8_word(sp_call_s* call);
  int put_16_word(sp_call_s* call);
  int put_32_word(sp_call_s* call);
  int put_64_word(sp_call_s* call);
  int put_32_float(sp_call_s* call);
  int put_64_float(sp_call_s* call);
  int put_string(sp_call_s* call);
  int get_high_byte(sp_call_s* call);
  int get_low_byte(sp_call_s* call);
  int get_high_word(sp_call_s* call);
  int get_low_word(sp_call_s* call);
  int make_32_word(sp_call_s* call);
  int make_64_word(sp_call_s* call);
  int swap_16_word(sp_call_s* call);
  int swap_32_word(sp_call_s* call);
  int swap_64_word(sp_call_s* call);
  // Parameter views: 0, or a parameter error.
  int binary_read_view(sp_call_s* call, int n, sl_byte_area_s* area);
  int binary_write_view(sp_call_s* call, int n, sl_byte_area_s* area);
  // A handle parameter names a Data Object, anything else gives the view.
  int binary_object_or_read_view(sp_call_s* call, int n, sl_byte_area_s* area);
  int binary_object_or_write_view(sp_call_s* call, int n, sl_byte_area_s* area);
  // The failure into the last error (and text); the code as the result.
  int binary_fail(sp_call_s* call, int code, const char* text, int signed_result);
  int binary_get_value(sp_call_s* call, int width, int is_float);
  int binary_put_value(sp_call_s* call, int width, int growth, int kind);

  // ---- Colour functions ----
  int apply_tint_to_color(sp_call_s* call);
  int apply_tint_to_rgb(sp_call_s* call);
  int color_to_rgb(sp_call_s* call);
  int get_red_value(sp_call_s* call);
  int get_green_value(sp_call_s* call);
  int get_blue_value(sp_call_s* call);
  int is_default_color(sp_call_s* call);
  int make_rgb_color(sp_call_s* call);
  int rgb_to_color(sp_call_s* call);
  int colour_channel(sp_call_s* call, int shift);

  // ---- Array arguments, raw pointers and tables ----
  // Whole one-axis arrays into the caller's list: the count, or an error.
  int get_parameter(sp_call_s* call, int* n, char** list, int capacity);
  int get_parameter(sp_call_s* call, int* n, int* values, int capacity);
  int get_parameter(sp_call_s* call, int* n, uint32_t* values, int capacity);
  int get_array_elements(sp_call_s* call, int n, int axis);
  int get_array_elements(sp_call_s* call, int n, vp_axes_s* axes);
  int get_array_dimensions(sp_call_s* call, int n, int* axes);
  int get_array_key_name(sp_call_s* call, int n, vp_axes_s* axes, char* out);
  // Elements by position (p1 or p2 of -1 ends the subscript) or by key on axis 0.
  int get_array_parameter(sp_call_s* call, int n, uint64_t* out, int p0, int p1, int p2);
  int get_array_parameter(sp_call_s* call, int n, int64_t* out, int p0, int p1, int p2);
  int get_array_parameter(sp_call_s* call, int n, int* out, int p0, int p1, int p2);
  int get_array_parameter(sp_call_s* call, int n, double* out, int p0, int p1, int p2);
  int get_array_parameter(sp_call_s* call, int n, uint64_t* out, const char* key, const char*, const char*);
  int get_array_parameter(sp_call_s* call, int n, double* out, const char* key, const char*, const char*);
  int get_array_parameter(sp_call_s* call, int n, char* buffer, int size, int p0, int p1, int p2);
  int get_array_parameter(sp_call_s* call, int n, char* buffer, int size, const char* key, const char*,
                          const char*);
  char* get_array_parameter_as_astring(sp_call_s* call, int n, int p0, int p1, int p2);
  char* get_array_parameter_as_astring(sp_call_s* call, int n, vp_axes_s* axes);
  char* get_array_parameter_as_astring(sp_call_s* call, int n, const char* key, const char*, const char*);
  wchar16* get_array_parameter_as_wstring(sp_call_s* call, int n, int p0, int p1, int p2);
  wchar16* get_array_parameter_as_wstring(sp_call_s* call, int n, vp_axes_s* axes);
  wchar16* get_array_parameter_as_wstring(sp_call_s* call, int n, const char* key, const char*, const char*);
  // Raw bytes of an argument; on failure null with the code in *size.
  void* get_parameter_read_pointer(sp_call_s* call, int* n, int* size);
  void* get_parameter_write_pointer(sp_call_s* call, int* n, int* size);
  // The same with a whole string array's descriptors given too: its
  // storage's address and size, not bytes to write.
  void* get_parameter_storage_pointer(sp_call_s* call, int* n, int* size);
  // Two-axis ANSI string arrays as CSV, tab-separated text or cell pointers.
  int get_parameter_as_csv_table(sp_call_s* call, int n, xStringPool* out, int* rows, int* columns,
                                 uint32_t flags);
  int get_parameter_as_text_table(sp_call_s* call, int n, xStringPool* out, int* rows, int* columns,
                                  uint32_t flags);
  int get_parameter_as_pointer_table(sp_call_s* call, int n, mem_object* out, int* rows, int* columns,
                                     int leading);

  // ---- Background scripts and processes ----
  // The script gives up its logs (the caller owns them after): null when it
  // holds none of its own.
  class log* take_error_log();
  class log* take_default_output_log();
  // Group-1 handlers: programs, processes and scripts of this process.
  int create_process(sp_call_s* call);
  int create_process_as_elevated(sp_call_s* call);
  int get_process_exit_code(sp_call_s* call);
  int get_script_default_log(sp_call_s* call);
  int get_script_error_log(sp_call_s* call);
  int get_script_handle(sp_call_s* call);
  int get_script_properties(sp_call_s* call);
  int get_thread_handle(sp_call_s* call);
  int is_script_in_background(sp_call_s* call);
  int is_thread_running(sp_call_s* call);
  int run_background_script(sp_call_s* call);
  int run_program(sp_call_s* call);
  int run_program_elevated(sp_call_s* call);
  int wait_for_object(sp_call_s* call);
  // The property cluster of one script's record.
  int support_add_script_props(sp_call_s* call, const sm_info_s* info);

  // ---- Console functions and enumerations ----
  int console_close(sp_call_s* call);
  int console_create(sp_call_s* call);
  int console_get_character(sp_call_s* call);
  int console_get_handle(sp_call_s* call);
  int console_get_line(sp_call_s* call);
  int console_open(sp_call_s* call);
  int console_print(sp_call_s* call);
  int console_to_file(sp_call_s* call);
  int console_to_string(sp_call_s* call);
  int is_console_application(sp_call_s* call);
  int is_console_open(sp_call_s* call);
  int sk_printf(sp_call_s* call);
  int enumerate_api_functions(sp_call_s* call);
  int enumerate_extensions(sp_call_s* call);
  int enumerate_scripts(sp_call_s* call);
  // The text printf and ConsolePrint write: the format, or the format
  // filled from the values from slot n on.
  int console_format_text(sp_call_s* call, int n, const char* format, char* text, int size);
  // The optional caption and parameters of a console window; an optional
  // console handle alone.
  int console_window_texts(sp_call_s* call, int n, char* caption, char* parameters);
  int console_handle_only(sp_call_s* call, void** handle);
  int console_handle_parameter(sp_call_s* call, int* n, void** handle);
  bool console_leads(sp_call_s* call);

  // ---- Array and variable functions, RunScript ----
  int array_add_key_name(sp_call_s* call);
  int array_add_key_names(sp_call_s* call);
  int array_clear(sp_call_s* call);
  int array_find_key_name(sp_call_s* call);
  int array_has_key_name(sp_call_s* call);
  int array_get_axis_size(sp_call_s* call);
  int array_get_axis_depth(sp_call_s* call);
  int array_is_key_name(sp_call_s* call);
  int array_is_valid_key_name(sp_call_s* call);
  int array_get_key_name(sp_call_s* call);
  int array_get_keys(sp_call_s* call);
  int array_get_allocated_size(sp_call_s* call);
  int array_to_cluster(sp_call_s* call);
  int cluster_to_array(sp_call_s* call);
  int export_variable_pool(sp_call_s* call);
  int is_null_string(sp_call_s* call);
  int get_variable_pointer(sp_call_s* call);
  int get_variable_size(sp_call_s* call);
  int get_working_pool_size(sp_call_s* call);
  int release_working_pool_space(sp_call_s* call);
  int secure_clear(sp_call_s* call);
  int run_script(sp_call_s* call);

  // ---- Time, message box and progress window functions ----
  sl_time_state_s time_state;
  sl_box_state_s box_state;
  sl_progress_state_s progress_state;
  int get_tick_count(sp_call_s* call);
  int get_application_start_tick(sp_call_s* call);
  int get_application_start_time(sp_call_s* call);
  int get_script_start_time(sp_call_s* call);
  int get_elapsed_time(sp_call_s* call);
  int reset_elapsed_time(sp_call_s* call);
  int get_last_activity_tick(sp_call_s* call);
  int sleep(sp_call_s* call);
  int yield(sp_call_s* call);
  uint64_t elapsed_time_base() const;
  int admin_yes_no_box(sp_call_s* call);
  int message_beep(sp_call_s* call);
  int message_box(sp_call_s* call);
  int ok_cancel_box(sp_call_s* call);
  int set_message_box_detail(sp_call_s* call);
  int use_message_boxes(sp_call_s* call);
  int yes_no_box(sp_call_s* call);
  int yes_no_cancel_box(sp_call_s* call);
  int yes_no_remember_box(sp_call_s* call);
  int yes_no_cancel_remember_box(sp_call_s* call);
  // The shared steps of the box functions: kind selects the service call.
  int message_box_show(sp_call_s* call, int kind);
  int message_box_text(sp_call_s* call, int* n, char* text, int size);
  int attach_application_progress(sp_call_s* call);
  int is_application_progress_open(sp_call_s* call);
  int is_progress_open(sp_call_s* call);
  int progress_close(sp_call_s* call);
  int progress_disable_cancel(sp_call_s* call);
  int progress_get_handle(sp_call_s* call);
  int progress_open(sp_call_s* call);
  int progress_set_caption(sp_call_s* call);
  int progress_set_phase(sp_call_s* call);
  int progress_set_phase_count(sp_call_s* call);
  int progress_set_status(sp_call_s* call);
  int progress_update(sp_call_s* call);
  // The script's progress when valid, else null with the not-open failure.
  progress* progress_in_use(sp_call_s* call, int* result);
  // Lets go of the script's progress: destroyed when its own, else released.
  void progress_release();

  // ---- JSON objects ----
  int json_load(sp_call_s* call);
  int json_load_token(sp_call_s* call);
  int json_get_array_count(sp_call_s* call);
  int json_get_float(sp_call_s* call);
  int json_get_integer(sp_call_s* call);
  int json_get_object_count(sp_call_s* call);
  int json_get_object_index(sp_call_s* call);
  int json_get_object_key_name(sp_call_s* call);
  int json_get_string(sp_call_s* call);
  int json_get_type(sp_call_s* call);
  int json_get_value(sp_call_s* call);
  // How json_address reads the element: a path formatted with the values
  // after it, parameters allowed after the element, one parameter message.
  static constexpr int JSON_ADDRESS_FORMAT = 0x1;
  static constexpr int JSON_ADDRESS_MORE = 0x2;
  static constexpr int JSON_ADDRESS_ONE_MESSAGE = 0x4;
  int json_load_common(sp_call_s* call, bool token);
  int json_address(sp_call_s* call, int* n, int how, json** object, int* element);
  int json_value_null(sp_call_s* call);
  int json_object_keys(sp_call_s* call, json* object, int element);
  int json_array_value(sp_call_s* call, json* object, int element, bool typed);

  // ---- Registry ----
  int registry_create_key(sp_call_s* call);
  int registry_delete_key(sp_call_s* call);
  int registry_delete_value(sp_call_s* call);
  int registry_enumerate_keys(sp_call_s* call);
  int registry_enumerate_names(sp_call_s* call);
  int registry_get_32_word(sp_call_s* call);
  int registry_get_64_word(sp_call_s* call);
  int registry_get_block(sp_call_s* call);
  int registry_get_float(sp_call_s* call);
  int registry_get_string(sp_call_s* call);
  int registry_get_type(sp_call_s* call);
  int registry_set_value(sp_call_s* call);
  // The key path and, when name is not null, the value name (1024 bytes
  // each) of a registry call.
  int registry_parameters(sp_call_s* call, int* n, char* path, char* name);
  int registry_list(sp_call_s* call, bool keys);

  // ---- Math and trigonometry ----
  // The angle mode: two bits of the run flags (0 radians, 1 degrees, 2 gradians).
  static constexpr uint32_t RF_ANGLE_MODE_SHIFT = 20;
  static constexpr uint32_t RF_ANGLE_MODE_MASK = 0x3u << RF_ANGLE_MODE_SHIFT;
  int absolute(sp_call_s* call);
  int ceiling(sp_call_s* call);
  int exponential(sp_call_s* call);
  int floor(sp_call_s* call);
  int is_finite(sp_call_s* call);
  int is_nan(sp_call_s* call);
  int sk_log(sp_call_s* call);
  int sk_max(sp_call_s* call);
  int sk_min(sp_call_s* call);
  int nan(sp_call_s* call);
  int pi(sp_call_s* call);
  int power(sp_call_s* call);
  int random(sp_call_s* call);
  int seed_random(sp_call_s* call);
  int sign(sp_call_s* call);
  int square_root(sp_call_s* call);
  int sk_round(sp_call_s* call);
  int hypotenuse(sp_call_s* call);
  int arc_cosine(sp_call_s* call);
  int arc_sine(sp_call_s* call);
  int arc_tangent(sp_call_s* call);
  int cosine(sp_call_s* call);
  int sine(sp_call_s* call);
  int tangent(sp_call_s* call);
  int degrees_to_radians(sp_call_s* call);
  int radians_to_degrees(sp_call_s* call);
  int hyperbolic_cosine(sp_call_s* call);
  int hyperbolic_sine(sp_call_s* call);
  int hyperbolic_tangent(sp_call_s* call);
  int inverse_hyperbolic_cosine(sp_call_s* call);
  int inverse_hyperbolic_sine(sp_call_s* call);
  int inverse_hyperbolic_tangent(sp_call_s* call);
  int set_angle_mode(sp_call_s* call);
  static void nan(double* value);
  static int is_float_error(double value);
  static int is_float_ind(double value);
  static int is_float_inf(double value);
  int angle_mode_to_radians(double* value);
  int radians_to_angle_mode(double* value);
  // The steps the math handlers share: one float parameter and nothing
  // after it; a float result with its error report.
  int math_float_parameter(sp_call_s* call, int* n, double* value);
  int math_one_float(sp_call_s* call, double* value);
  int math_float_result(sp_call_s* call, double value, bool report);
  int math_min_max(sp_call_s* call, bool larger);
  int math_errno_result(sp_call_s* call, int error);
  // A built-in of numbers that takes one float (or an int, converted
  // exactly) or nothing, and gives a float: its value worked out as its
  // handler works it out, the last error it sets set, without a call's
  // record. The register machine's calls of it read their argument where
  // it lies and call this (number_builtin: none for any other code).
  using number_value_f = double (*)(script& object, double x);
  struct number_builtin_s {
    number_value_f value = nullptr;
    int arguments = 0;
  };
  static number_builtin_s number_builtin(uint32_t code);
  static number_builtin_s trigonometry_number_builtin(builtin_handler handler);

  // ---- Session data ----
  int decrement_session_value(sp_call_s* call);
  int delete_session_value(sp_call_s* call);
  int enumerate_session_data(sp_call_s* call);
  int get_session_pool_size(sp_call_s* call);
  int get_session_integer(sp_call_s* call);
  int get_session_string(sp_call_s* call);
  int get_session_word(sp_call_s* call);
  int increment_session_value(sp_call_s* call);
  int reset_session_data(sp_call_s* call);
  int set_session_value(sp_call_s* call);
  int test_and_set_session_value(sp_call_s* call);
  int session_get_params(sp_call_s* call, int* n, int count, sl_session_s* names);
  int session_counter(sp_call_s* call, int step);
  int session_value_text(sp_call_s* call, int* n, int limit, std::string* text);
  int session_read(sp_call_s* call, sl_session_s* names, std::string* data, bool* found);

  // ---- Dialog and image resources ----
  // Each parser takes the header's statement and answers the statement after
  // the definition, or a logged error code (ERROR_REPORTED set).
  int load_dialog_resource(int line);
  int load_image_resource(int line, uint32_t type);
  // Appends the named resource's compact text form to the pool.
  int resource_item_hex_dump(const char* name, xStringPool* pool);
  // Logs message id at the statement ("[text]" as extended text when none is
  // pending); the logged code.
  int resource_log_error(int line, int message, const char* text);
  // The value readers: 0, or the negated message id of the failure.
  int load_dialog_get_param(sl_resource_reader_s* reader, int16_t* value, uint32_t flags);
  int load_dialog_get_param(sl_resource_reader_s* reader, int32_t* value, uint32_t flags);
  int load_dialog_get_param(sl_resource_reader_s* reader, uint16_t* value, uint32_t flags);
  int load_dialog_get_param(sl_resource_reader_s* reader, uint32_t* value, uint32_t flags, uint32_t contexts,
                            uint32_t conflict);
  int load_dialog_get_param(sl_resource_reader_s* reader, char16_t* text, int size, uint32_t flags);
  int load_dialog_get_c_id(sl_resource_reader_s* reader, uint16_t* id, uint32_t flags);
  int load_dialog_get_position(sl_resource_reader_s* reader, sl_dlg_control_s* control, uint32_t conflict);
  int load_dialog_translate_string(const char* text, int length, char16_t* out);
  int load_dialog_translate_term(const char* word, uint32_t contexts, uint32_t* value);
  static int load_dialog_is_eol(sl_resource_reader_s* reader);
  int load_dialog_check_eol(sl_resource_reader_s* reader);
  // Loads a statement's text into the reader; the next non-empty line of the
  // header's file (0), or a logged error.
  int resource_read_line(sl_resource_reader_s* reader, int statement);
  int resource_next_line(sl_resource_reader_s* reader);

  // ---- Crunched scripts, debug options, diagnostic dumps, script files and internal functions ----
  static int crunch_code(sl_crunch_s* request);
  static int crunch_code(const char* source_path, const char* destination_path);
  // 1 when the pool held a crunched script (now its text), 0 when it did not.
  static int uncrunch_code(xStringPool* pool);
  static int crunch_code_query_options(sl_cc_options_s* options);
  static int debug_get_options(sl_options_s* options);
  static int debug_put_options(sl_options_s* options);
  static int debug_query_options(sl_options_s* options);
  // Code signatures kept as comment lines at the end of a script's text.
  static int script_sign(xStringPool* pool, const char* certificate);
  static int script_verify_signature(const char* file, const unsigned char* serial = nullptr,
                                     int serial_length = 0);
  int script_crunch(sp_call_s* call);
  int script_get_comments(sp_call_s* call);
  int script_get_permissions(sp_call_s* call);
  int script_sign(sp_call_s* call);
  int script_verify_signature(sp_call_s* call);
  int _crash_app(sp_call_s* call);
  int _export_defines(sp_call_s* call);
  int _get_app_control(sp_call_s* call);
  int _get_dll_control(sp_call_s* call);
  int _get_icm_stats(sp_call_s* call);
  int _get_tfm_stats(sp_call_s* call);
  int _heap_check(sp_call_s* call);
  int _is_beta_mode(sp_call_s* call);
  int _is_code_cruched(sp_call_s* call);
  int _set_exception_process_mode(sp_call_s* call);
  int _test_jig(sp_call_s* call);
  int _test_jig_a(sp_call_s* call);
  int _test_jig_b(sp_call_s* call);
  int dump_expression_list(const char* text);
  static int parse_t_type_to_string(int type, char* buffer);
  int dump_working_terms(int statement, int rule, const sl_term_s* terms);
  int dump_operation_list(const sl_op_rule_s* rules, const sl_op_data_s* data, const sl_term_s* terms);
  int dump_operation_list_term(const sl_term_s* term, char* buffer);
  int dump_operation(const sl_op_control_s* control, int rule);
  int dump_epm();
  static int dump_get_sep_description(uint32_t word, char* buffer);
  sl_script_tools_s tools;

  // ---- Window functions (group 2): system and users ----
  int windows_mode_parameter(sp_call_s* call, int* mode);
  int windows_system_report(sp_call_s* call, bool first_line);
  int windows_account_text(sp_call_s* call, int (*look_up)(const char*, char*));
  int get_computer_name(sp_call_s* call);
  int get_operating_system_name(sp_call_s* call);
  int get_operating_system_version(sp_call_s* call);
  int get_system_information(sp_call_s* call);
  int get_user_name(sp_call_s* call);
  int get_system_metrics(sp_call_s* call);
  int get_environment_strings(sp_call_s* call);
  int get_platform_type(sp_call_s* call);
  int is_process_administrator(sp_call_s* call);
  int is_process_elevated(sp_call_s* call);
  int is_windows_64_bit(sp_call_s* call);
  int translate_windows_error(sp_call_s* call);
  int is_user_in_group(sp_call_s* call);
  int get_sid_for_name(sp_call_s* call);
  int get_name_for_sid(sp_call_s* call);
  // The do-nothing body shared with the dialog group: integer 0.
  int tool_control_set_state(sp_call_s* call);

  // ---- Window functions (group 2): windows and the keyboard ----
  int window_only_parameter(sp_call_s* call, HWND* window);
  int window_invalid_code(sp_call_s* call, int code);
  int find_window_class(sp_call_s* call, int* n, std::string* text, const char** name);
  int find_window_handle(sp_call_s* call, int* n, HWND* window);
  int window_state_test(sp_call_s* call, int (*test)(HWND));
  int window_message_parameters(sp_call_s* call, HWND* window, uint32_t* message, uint32_t* wparam,
                                uint32_t* lparam);
  int window_message_refused(sp_call_s* call, HWND window, uint32_t message, uint32_t wparam, uint32_t lparam);
  int client_to_screen(sp_call_s* call);
  int close_window(sp_call_s* call);
  int find_window(sp_call_s* call);
  int get_cursor_position(sp_call_s* call);
  int get_desktop_window(sp_call_s* call);
  int get_focus(sp_call_s* call);
  int get_parent_window(sp_call_s* call);
  int get_window_text(sp_call_s* call);
  int is_window_handle_valid(sp_call_s* call);
  int is_window_visible(sp_call_s* call);
  int is_window_icon(sp_call_s* call);
  int is_window_maximized(sp_call_s* call);
  int minimize_window(sp_call_s* call);
  int post_message(sp_call_s* call);
  int send_message(sp_call_s* call);
  int set_cursor(sp_call_s* call);
  int set_cursor_position(sp_call_s* call);
  int set_focus(sp_call_s* call);
  int set_window_text(sp_call_s* call);
  int is_key_pressed(sp_call_s* call);
  int keyboard_action(sp_call_s* call);

  // ---- Window functions (group 2): menus and the application's windows ----
  int menu_add_function(sp_call_s* call);
  int menu_enumerate_functions(sp_call_s* call);
  int menu_find_function_id(sp_call_s* call);
  int menu_find_function_index(sp_call_s* call);
  int menu_get_bitmap(sp_call_s* call);
  int menu_get_bitmaps(sp_call_s* call);
  int menu_get_bitmap_name(sp_call_s* call);
  int menu_get_description(sp_call_s* call);
  int menu_get_function_code(sp_call_s* call);
  int menu_get_function_id(sp_call_s* call);
  int menu_get_function_properties(sp_call_s* call);
  int menu_get_menu_name(sp_call_s* call);
  int menu_get_ribbon_name(sp_call_s* call);
  int menu_replace_popup(sp_call_s* call);
  int menu_track_ad_hoc_popup(sp_call_s* call);
  int menu_track_popup(sp_call_s* call);
  int dialog_set_ad_hoc_menu(sp_call_s* call);
  int dialog_set_menu(sp_call_s* call);
  int application_window(sp_call_s* call, HWND window);
  int get_application_frame_window(sp_call_s* call);
  int get_application_mdi_window(sp_call_s* call);
  int get_dashboard_window(sp_call_s* call);
  int get_infoview_window(sp_call_s* call);
  int get_progress_window(sp_call_s* call);
  int get_project_mdi_window(sp_call_s* call);
  int get_project_tab_window(sp_call_s* call);
  int get_management_view_window(sp_call_s* call);
  int help_display_topic(sp_call_s* call);
  int edit_window_set_caret(sp_call_s* call);

  // ---- Window functions (group 2): clipboard ----
  // The script clipboard of ClipboardCreate and ClipboardOpen, a type 13
  // handle of this script; null when there is none.
  clipboard* script_clipboard = nullptr;
  int clipboard_for_reading(sp_call_s* call, int* n, clipboard** object, std::unique_ptr<clipboard>* temporary);
  int clipboard_reader_call(sp_call_s* call, clipboard** object, std::unique_ptr<clipboard>* temporary, int* option);
  int clipboard_for_writing(sp_call_s* call, int* n, clipboard** object, std::unique_ptr<clipboard>* temporary);
  int clipboard_shared_or_temporary(clipboard** object, std::unique_ptr<clipboard>* temporary);
  int clipboard_make_script_object(sp_call_s* call, bool empty);
  int clipboard_availability(sp_call_s* call, int (*test)());
  int clipboard_read_block(clipboard* object, unsigned format, std::string* bytes);
  int clipboard_text_reader(sp_call_s* call, unsigned (*format_of)(clipboard*));
  int clipboard_text_parameter(sp_call_s* call, int* n, std::string* text, bool* from_pool, int* refused);
  int clipboard_post_result(sp_call_s* call, int code);
  int clipboard_text_writer(sp_call_s* call, unsigned (*format_of)(clipboard*), bool with_terminator);
  int clipboard_format_parameter(sp_call_s* call, int* n, clipboard* object, unsigned* format, bool* unknown);
  int clipboard_format_text(sp_call_s* call, bool description);
  int clipboard_create(sp_call_s* call);
  int clipboard_open(sp_call_s* call);
  int clipboard_get_application(sp_call_s* call);
  int clipboard_get_csv_text(sp_call_s* call);
  int clipboard_get_format_code(sp_call_s* call);
  int clipboard_get_format_desc(sp_call_s* call);
  int clipboard_get_format_name(sp_call_s* call);
  int clipboard_get_format_size(sp_call_s* call);
  int clipboard_get_formats(sp_call_s* call);
  int clipboard_get_html(sp_call_s* call);
  int clipboard_get_html_components(sp_call_s* call);
  int clipboard_get_rtf(sp_call_s* call);
  int clipboard_get_text(sp_call_s* call);
  int clipboard_get_unicode(sp_call_s* call);
  int clipboard_get_utf(sp_call_s* call);
  int clipboard_is_csv_available(sp_call_s* call);
  int clipboard_is_dib_available(sp_call_s* call);
  int clipboard_is_gif_available(sp_call_s* call);
  int clipboard_is_html_available(sp_call_s* call);
  int clipboard_is_img_available(sp_call_s* call);
  int clipboard_is_jpg_available(sp_call_s* call);
  int clipboard_is_png_available(sp_call_s* call);
  int clipboard_is_format_available(sp_call_s* call);
  int clipboard_is_rtf_available(sp_call_s* call);
  int clipboard_is_text_available(sp_call_s* call);
  int clipboard_is_unicode_available(sp_call_s* call);
  int clipboard_register_format(sp_call_s* call);
  int clipboard_set_data(sp_call_s* call);
  int clipboard_set_html(sp_call_s* call);
  int clipboard_set_rtf(sp_call_s* call);
  int clipboard_set_text(sp_call_s* call);
  int clipboard_set_unicode(sp_call_s* call);
  int clipboard_set_utf(sp_call_s* call);
  int clipboard_data_reader(sp_call_s* call, unsigned format, const char* label, bool format_parameter);
  int clipboard_bytes_writer(sp_call_s* call, unsigned (*format_of)(clipboard*));
  int clipboard_get_csv_data(sp_call_s* call);
  int clipboard_get_data(sp_call_s* call);
  int clipboard_get_dib(sp_call_s* call);
  int clipboard_get_gif(sp_call_s* call);
  int clipboard_get_jpg(sp_call_s* call);
  int clipboard_get_png(sp_call_s* call);
  int clipboard_set_csv(sp_call_s* call);
  int clipboard_set_dib(sp_call_s* call);
  int clipboard_set_gif(sp_call_s* call);
  int clipboard_set_jpg(sp_call_s* call);
  int clipboard_set_png(sp_call_s* call);
  int clipboard_attach_dialog(sp_call_s* call);

  // ---- Dialog functions (group 8) ----
  // The running script dialog: set while one of its event functions runs,
  // null at all other times; dialog_depth counts the open DialogBox calls.
  int dialog_depth = 0;
  HWND current_sheet_window = nullptr;
  HWND current_dialog_window = nullptr;
  sl_basic_page* current_page = nullptr;
  // The dialogs of DialogWindow and their link records, made by the dialog
  // functions with the deleter that closes them.
  std::unique_ptr<sl_modeless_dialogs_s, void (*)(sl_modeless_dialogs_s*)> modeless_dialogs{nullptr, nullptr};
  int check_dialog_control(int id, const char* class_name);
  int dialog_is_resource_pool_full();
  int dialog_add_resource_object(sl_resource_object* object);
  int dialog_box_set_function_links(const char* prefix, sl_dialog_s* record);
  int dialog_box_set_fx(const char* prefix, const char* event, int32_t* link);
  int dialog_box(sp_call_s* call);
  int dialog_window(sp_call_s* call);
  int dialog_box_pages(sp_call_s* call, int* n, std::vector<std::string>* names);
  int dialog_box_prefixes(sp_call_s* call, int* n, int pages, std::vector<std::string>* prefixes);
  int dialog_resource_name(sp_call_s* call, int* n, char* name);
  int dialog_find_template(const char* name, const void** data);
  // The handlers, one per script name (the check box text and image
  // functions use the button ones, ProgressControlSetColor the delta update).
  int dialog_enumerate_controls(sp_call_s* call);
  int dialog_get_caption(sp_call_s* call);
  int dialog_get_frame_height(sp_call_s* call);
  int dialog_get_frame_width(sp_call_s* call);
  int dialog_get_frame_x_position(sp_call_s* call);
  int dialog_get_frame_y_position(sp_call_s* call);
  int dialog_get_page_handle(sp_call_s* call);
  int dialog_get_page_height(sp_call_s* call);
  int dialog_get_page_width(sp_call_s* call);
  int dialog_get_page_x_position(sp_call_s* call);
  int dialog_get_page_y_position(sp_call_s* call);
  int dialog_get_resource_name(sp_call_s* call);
  int dialog_kill_timer(sp_call_s* call);
  int dialog_position_center(sp_call_s* call);
  int dialog_position_left(sp_call_s* call);
  int dialog_position_at_mouse(sp_call_s* call);
  int dialog_position_right(sp_call_s* call);
  int dialog_post_cancel(sp_call_s* call);
  int dialog_post_ok(sp_call_s* call);
  int dialog_set_caption(sp_call_s* call);
  int dialog_set_help(sp_call_s* call);
  int dialog_set_icon(sp_call_s* call);
  int dialog_set_maximum_size(sp_call_s* call);
  int dialog_set_minimum_size(sp_call_s* call);
  int dialog_set_page_color(sp_call_s* call);
  int dialog_set_position(sp_call_s* call);
  int dialog_set_return_value(sp_call_s* call);
  int dialog_set_timer(sp_call_s* call);
  int is_dialog_open(sp_call_s* call);
  int is_dialog_property_sheet(sp_call_s* call);
  int control_change_color(sp_call_s* call);
  int control_change_font(sp_call_s* call);
  int control_disable(sp_call_s* call);
  int control_enable(sp_call_s* call);
  int control_get_handle(sp_call_s* call);
  int control_get_id(sp_call_s* call);
  int control_get_position(sp_call_s* call);
  int control_get_window_style(sp_call_s* call);
  int control_hide(sp_call_s* call);
  int control_hide_group(sp_call_s* call);
  int control_is_enabled(sp_call_s* call);
  int control_is_hidden(sp_call_s* call);
  int control_send_message(sp_call_s* call);
  int control_set_focus(sp_call_s* call);
  int control_set_position(sp_call_s* call);
  int control_show(sp_call_s* call);
  int control_show_group(sp_call_s* call);
  int control_update(sp_call_s* call);
  int get_message_parameter(sp_call_s* call);
  int button_get_text(sp_call_s* call);
  int button_set_image(sp_call_s* call);
  int button_set_text(sp_call_s* call);
  int checkbox_get_state(sp_call_s* call);
  int checkbox_highlight(sp_call_s* call);
  int checkbox_set_state(sp_call_s* call);
  int combo_box_add_array(sp_call_s* call);
  int combo_box_add_item(sp_call_s* call);
  int combo_box_delete_item(sp_call_s* call);
  int combo_box_find_item(sp_call_s* call);
  int combo_box_find_item_exact(sp_call_s* call);
  int combo_box_get_array(sp_call_s* call);
  int combo_box_get_drop_width(sp_call_s* call);
  int combo_box_get_edit_text(sp_call_s* call);
  int combo_box_get_item_count(sp_call_s* call);
  int combo_box_get_item_text(sp_call_s* call);
  int combo_box_get_select_index(sp_call_s* call);
  int combo_box_get_select_string(sp_call_s* call);
  int combo_box_insert_item(sp_call_s* call);
  int combo_box_limit_edit_size(sp_call_s* call);
  int combo_box_load_list(sp_call_s* call);
  int combo_box_load_folder(sp_call_s* call);
  int combo_box_reset(sp_call_s* call);
  int combo_box_select_item(sp_call_s* call);
  int combo_box_set_drop_width(sp_call_s* call);
  int combo_box_set_edit_text(sp_call_s* call);
  int combo_box_show_drop_down(sp_call_s* call);
  int date_control_get(sp_call_s* call);
  int date_control_set(sp_call_s* call);
  int date_control_set_range(sp_call_s* call);
  int time_control_get(sp_call_s* call);
  int time_control_set(sp_call_s* call);
  int hypertext_control_get_state(sp_call_s* call);
  int hypertext_control_get_text(sp_call_s* call);
  int hypertext_control_set_text(sp_call_s* call);
  int ip_address_control_clear(sp_call_s* call);
  int ip_address_control_get_address(sp_call_s* call);
  int ip_address_control_get_state(sp_call_s* call);
  int ip_address_control_is_empty(sp_call_s* call);
  int ip_address_control_set_address(sp_call_s* call);
  int ip_address_control_set_focus(sp_call_s* call);
  int ip_address_control_set_range(sp_call_s* call);
  int list_box_add_array(sp_call_s* call);
  int list_box_add_item(sp_call_s* call);
  int list_box_delete_item(sp_call_s* call);
  int list_box_find_item(sp_call_s* call);
  int list_box_get_array(sp_call_s* call);
  int list_box_get_item_count(sp_call_s* call);
  int list_box_get_item_text(sp_call_s* call);
  int list_box_get_select_array(sp_call_s* call);
  int list_box_get_select_count(sp_call_s* call);
  int list_box_get_select_index(sp_call_s* call);
  int list_box_get_select_list(sp_call_s* call);
  int list_box_insert_item(sp_call_s* call);
  int list_box_load_list(sp_call_s* call);
  int list_box_load_folder(sp_call_s* call);
  int list_box_replace_item(sp_call_s* call);
  int list_box_reset(sp_call_s* call);
  int list_box_set_caret(sp_call_s* call);
  int list_box_select_item(sp_call_s* call);
  int list_box_set_select_index(sp_call_s* call);
  int list_box_set_tab_positions(sp_call_s* call);
  int list_box_test_item_select(sp_call_s* call);
  int progress_control_delta_update(sp_call_s* call);
  int progress_control_set_range(sp_call_s* call);
  int progress_control_update(sp_call_s* call);
  int rich_edit_get_rtf(sp_call_s* call);
  int rich_edit_get_text(sp_call_s* call);
  int rich_edit_set_rtf(sp_call_s* call);
  int rich_edit_set_text(sp_call_s* call);
  int scrollbar_get_position(sp_call_s* call);
  int scrollbar_get_track(sp_call_s* call);
  int scrollbar_set_page_size(sp_call_s* call);
  int scrollbar_set_position(sp_call_s* call);
  int scrollbar_set_range(sp_call_s* call);
  int static_control_get_text(sp_call_s* call);
  int static_control_set_image(sp_call_s* call);
  int static_control_set_text(sp_call_s* call);
  int tab_control_add(sp_call_s* call);
  int tab_control_delete(sp_call_s* call);
  int tab_control_delete_all(sp_call_s* call);
  int tab_control_get_count(sp_call_s* call);
  int tab_control_get_selection(sp_call_s* call);
  int tab_control_insert(sp_call_s* call);
  int tab_control_select(sp_call_s* call);
  int trackbar_clear_select(sp_call_s* call);
  int trackbar_clear_ticks(sp_call_s* call);
  int trackbar_get_buddy(sp_call_s* call);
  int trackbar_get_channel_rect(sp_call_s* call);
  int trackbar_get_line_size(sp_call_s* call);
  int trackbar_get_tick_count(sp_call_s* call);
  int trackbar_get_page_size(sp_call_s* call);
  int trackbar_get_slider_position(sp_call_s* call);
  int trackbar_get_tick_marks(sp_call_s* call);
  int trackbar_get_range(sp_call_s* call);
  int trackbar_get_select_range(sp_call_s* call);
  int trackbar_get_slider_size(sp_call_s* call);
  int trackbar_get_slider_rect(sp_call_s* call);
  int trackbar_get_tick_position(sp_call_s* call);
  int trackbar_get_tooltip_window(sp_call_s* call);
  int trackbar_set_buddy(sp_call_s* call);
  int trackbar_set_line_size(sp_call_s* call);
  int trackbar_set_page_size(sp_call_s* call);
  int trackbar_set_slider_position(sp_call_s* call);
  int trackbar_set_range(sp_call_s* call);
  int trackbar_set_select_range(sp_call_s* call);
  int trackbar_set_slider_size(sp_call_s* call);
  int trackbar_set_tick_mark(sp_call_s* call);
  int trackbar_set_tick_frequency(sp_call_s* call);
  int trackbar_set_tooltip_position(sp_call_s* call);
  int trackbar_set_tooltip(sp_call_s* call);
  int edit_get_text(sp_call_s* call);
  int edit_get_unicode(sp_call_s* call);
  int edit_get_utf(sp_call_s* call);
  int edit_set_text(sp_call_s* call);
  int tool_control_add_button(sp_call_s* call);
  int tool_control_add_spacer(sp_call_s* call);
  int tool_control_set_padding(sp_call_s* call);

  // ---- Window functions (group 2): module resources ----
  int enumerate_module_resources(sp_call_s* call);
  int get_module_resource(sp_call_s* call);
  int replace_module_resource(sp_call_s* call);
  int replace_module_icon(sp_call_s* call);
  int module_resource_parameters(sp_call_s* call, int* n, std::string* file, int* type, std::string* name);
  int module_source_parameter(sp_call_s* call, int* n, const char* empty_message, const char* read_message,
                              std::string* bytes, const char** message, bool* parameter_error);

  // ---- Window functions (group 2): images and fonts ----
  int load_bitmap(sp_call_s* call);
  int load_icon(sp_call_s* call);
  int enumerate_system_fonts(sp_call_s* call);
  int image_result(sp_call_s* call, std::unique_ptr<sl_resource_object> image, int loaded);

 private:
  int run_script(xStringPool* source_pool, const char* entry, sl_run_param_s* parameters,
                 sl_run_return_s* result);
  int run_start(xStringPool* source_pool);
  int check_source_text(xStringPool* source_pool);
  int run_finish(sl_run_s* request, int result);
  void export_error_log_file();
  // The loader and the executor: load_script reads the source into the
  // compiled program, run_entry declares, selects and runs the entry.
  int load_script(xStringPool* source_pool);
  int uncrunch_source(xStringPool* source_pool);
  int run_entry(const char* entry, sl_run_param_s* parameters, sl_run_return_s* result);
  static int run_static(xStringPool* pool, const char* file, const char* run_name, const char* shown_name,
                        const char* entry, const char* packed, sl_run_param_s* parameters,
                        sl_run_return_s* result);
  static int copy_run_result(int code, const sl_run_return_s& result, char* output, int output_size);
  const char* included_file_part(int file_index, char* out, int size);

  // ---- Loader steps and its links to the name, define, literal, operation
  // and variable services ----
  int load_start();
  int load_statement(next_word_s* scanner, int* statement, bool* new_line);
  int load_next_line(next_word_s* scanner, int* statement, bool* new_line);
  int load_close_block(int statement, sl_term_s* end);
  int load_classify(int statement);
  void load_mark_declared(int statement);
  int load_open_block(int statement);
  int load_compile(int statement);
  int load_append(int statement);
  int load_fail(int statement, int code);
  int parse_word(next_word_s* scanner, int* statement, int flags, int level, bool* declaring, bool* ended);
  int parse_name(next_word_s* scanner, int statement, int flags, bool declaring, sl_term_s* term);
  int parse_literal(next_word_s* scanner, int statement, sl_term_s* term);
  int parse_separator(uint32_t code, int level, sl_term_s* term, bool* ended);
  int parse_group_word(next_word_s* scanner, int level, bool paren, sl_term_s* term);
  int parse_implied_block(next_word_s* scanner, int* statement, bool* ended);
  int parse_expand_define(next_word_s* scanner);
  int parse_check_calls(int statement);
  int load_link_start_defines();
  int load_link_preprocess();
  int load_link_sort_defines();
  int load_link_find_define(const char* name);
  int load_link_replace_define(next_word_s* scanner, int index, int* delta);
  int load_link_find_name(const char* word, uint32_t* code);
  int load_link_find_variable(int pool, const char* name);
  int load_link_add_variable(int pool, const char* name, int statement);
  int load_link_check_variable_name(const char* name);
  int load_link_mark_referenced(int pool, int index);
  int load_link_variable_name(int pool, int index, char* out, int size);
  int load_link_mark_reported(int index);
  int load_link_mark_declared(int pool, int index, int statement);
  int load_link_store_atom(const char* text, int length, int statement, int column, int* position);
  const char* load_link_atom_text(int position);
  int load_link_literal_number(const char* word, int64_t* integer, double* real);
  int load_link_literal_string(const char* word, int length, int statement, int column, uint32_t prefix);
  int load_link_literal_character(const char* word);
  int load_link_operation_list();
  int load_link_for_parts();
  int load_link_local_names(int* position);
  int load_link_report_unreferenced(int pool);
  int load_link_clear_local_pool();
  int load_link_resources(int* statement);

  std::unique_ptr<class log> errors;
  class log* output_log;
  std::unique_ptr<class log> owned_output_log;
  std::unique_ptr<xStringPool> working;
  std::unique_ptr<xStringPool> output;
  std::unique_ptr<xStringPool> owned_source;
  sl_run_s* kept_request;

  // ---- Call record: parameters, return values and cluster text ----
  int parameter_missing_or_type(sp_call_s* call, int n, const sp_detail_s& detail);
  int read_integer(sp_call_s* call, int n, const sp_detail_s& detail, int width, int64_t* value);
  int call_pool_error(sp_call_s* call, int result);
  int put_string_result(sp_call_s* call, int result, int offset, int length);
  int refuse_fixed_result(sp_call_s* call, const char* detail);
  int cluster_new_text(sp_call_s* call, const char* text, int length);
  int cluster_append(sp_call_s* call, const char* text, int length = -1);
  int cluster_write_header(sp_call_s* call, const char* header);
  int cluster_row_opening(sp_call_s* call, const char* key, int number, const char* layer_part);
  int cube_row_prepare(sp_call_s* call);
  int cube_layer_open(sp_call_s* call, int layer, const char* key);
  // A text table kept for the assignment that takes it, with the rule list
  // and rule of that assignment.
  std::unique_ptr<vp_text_table_s> direct_table;
  sl_op_control_s* direct_table_control = nullptr;
  int direct_table_rule = -1;
  // The assignment of the built-in call running now, when it may take one.
  sl_op_control_s* direct_call_control = nullptr;
  int direct_call_rule = -1;

  // ---- variable pool ----
  std::unique_ptr<variable_pool> globals{new_variable_pool(this)};
  // ---- Names, extensions, defines and atoms ----
  script_name_table* names;
  std::unique_ptr<sl_name_sessions_s> sessions;
  std::unique_ptr<sl_define_atom_s> defines_atoms;

  // ---- Source map, call stack, local frames and declarations ----
  // Last, so the frames' pools go before anything they may release into.
  sl_frame_list_s frames;
  int declare_variables(int statement, const sl_term_s* terms, variable_pool* pool);
  int declare_symbol(int statement, const sl_term_s* terms, int* position, variable_pool* pool);
  int declare_report_existing(int statement, const sl_term_s* term, variable_pool* pool);
  int declare_function_body(int statement, const sl_term_s* terms);
  int aggregate_resource_entry(xStringPool* target, int statement, int* section_file);
  int aggregate_text_entry(xStringPool* target, int statement, char* line);

  // ---- Preprocessor ----
  int load_read_lines(sl_include_reader_s* reader);
  int load_read_physical_line(sl_include_reader_s* reader, std::string* text);
  int load_clean_line(sl_include_reader_s* reader, std::string* text, int entry);
  int load_add_entry(const sl_include_reader_s& reader, int line, int position, int length, int* entry);
  int load_directive(sl_include_reader_s* reader, int entry, const char* text);
  int load_conditional(sl_include_reader_s* reader, int entry, int directive, const char* rest);
  int load_skip_to_end_if(sl_include_reader_s* reader);
  int load_include_directive(sl_include_reader_s* reader, int entry, const char* rest);
  int load_open_include(const char* path, xStringPool** pool, int* file_index);
  int pragma_version(const char* value, const char* kind, const char* current);
  int pragma_debug_trace(const char* value, int file_index, int line);

  // ---- General functions: logs, application, handles, script information ----
  template <typename Ch>
  int format_parameters_engine(const Ch* format, sp_call_s* call, int* n, Ch* out, int size);
  class log* log_parameter(sp_call_s* call, int* n, bool* refused);
  int log_refused(sp_call_s* call, int code, int kind);
  class log* log_and_index(sp_call_s* call, int kind, int* index, int* outcome);
  int log_add_lines(class log* target, const char* text);
  int log_change_indent(sp_call_s* call, int sign);
  int log_message_write(sp_call_s* call, void* target, int type, const char* text);
  int log_entry_cluster(sp_call_s* call, class log* source, int index, bool table);
  int log_export_text(sp_call_s* call, bool html);
  int no_parameters(sp_call_s* call);
  int set_trimmed_application_text(sp_call_s* call, int size, char* target, int target_size, bool title);
  int set_script_text_field(sp_call_s* call, char* field, int field_size);
  int get_scripts_subfolder(sp_call_s* call, const char* tail);
  int take_kept_log(sp_call_s* call, std::unique_ptr<class log>* kept);
  int is_error_common(sp_call_s* call, bool negative);

  // ---- File functions: shared steps ----
  int file_path_parameters(sp_call_s* call, char* first, char* second);
  int file_path_result(sp_call_s* call, int result, const char* text);
  int file_path_test(sp_call_s* call, int (*test)(const char*));
  int file_object_start(sp_call_s* call, bool create);
  int file_object_parameters(sp_call_s* call, file_object** file, uint64_t* position, bool* given);
  int file_code_result(sp_call_s* call, int code);
  int read_file_line(sp_call_s* call, void* handle, int n);
  // The document of a Mapped Text Object or of an Edit Object (exchange,
  // when given, gets the latter's exchange); null when the handle names
  // neither.
  mapped_data* find_text_document(const void* handle, edit_data_exchange** exchange);
  int read_document_line(sp_call_s* call, void* handle, int n, int kind);
  int read_pool_line(sp_call_s* call, void* handle, int n);
  int line_text_parameters(sp_call_s* call, mapped_data** document, int* line, char** text);
  int bad_line_result(sp_call_s* call, const char* message);
  int document_column(sp_call_s* call, bool to_realized);
  int file_folder_operation(sp_call_s* call, int (*operation)(const char*), bool always_last_error);
  int file_kind_test(sp_call_s* call, bool folder);
  int file_uri_part(sp_call_s* call, int part);
  int file_uri_clip(sp_call_s* call, int (*clip)(char*), bool eod_when_unchanged);
  int file_listing(sp_call_s* call, folder* listing, int attribute_mask, uint32_t default_flags,
                   uint32_t added_flags, int* outcome);
  int file_name_list(sp_call_s* call, int attribute_mask, uint32_t default_flags, uint32_t added_flags,
                     bool folders);
  int file_info_source(sp_call_s* call, int* n, file_info_s* info);
  int file_info_attributes(file_info_s* info, uint32_t* attributes);
  int file_info_time(file_info_s* info, bool created, FILETIME* time);
  int file_attribute_query(sp_call_s* call, bool as_text);
  int file_time_query(sp_call_s* call, bool created, bool as_text);
  int file_time_parameter(sp_call_s* call, int* n, uint64_t* time, int bad_text, int* outcome);
  int file_integer_buffer(sp_call_s* call, int n, buffer_variable_s* buffer);
  int file_write_whole(sp_call_s* call, const char* name, const void* data, int count);
  int file_answer_result(sp_call_s* call, int answer);
  int file_name_form(sp_call_s* call, int (*form)(const char*, char*), bool always_last_error);
  int file_folder_result(sp_call_s* call, int (*look_up)(char*));
  int file_application_data_folder(sp_call_s* call, int (*look_up)(char*, int));
  int file_volume_space(sp_call_s* call, int (*look_up)(const char*, uint64_t*));
  int file_volume_text(sp_call_s* call, int (*look_up)(const char*, char*));

  // The bound form of statements reads the pools and the program directly.
  friend struct sl_bound;
};

// The parameter readers' usual cases, in line in every built-in: a slot of
// the call in range holding the type asked for (an int that fits, an ANSI
// text given where it lies), the end mark. Every other case, and every
// error, is the full reader's (script_call.cpp).
#include "FrameWork/Support/script/script_call.h"

inline uint32_t script::get_parameter_base_type(sp_call_s* call, int n) {
  return call != nullptr && static_cast<unsigned>(n) < SP_PARAMETER_SLOTS ? call->parameter[n].type : SP_TYPE_END;
}

inline int script::is_last_parameter(sp_call_s* call, int n) {
  return get_parameter_base_type(call, n) == SP_TYPE_END ? 1 : 0;
}

inline int script::check_last_parameter(sp_call_s* call, int n) {
  return get_parameter_base_type(call, n) == SP_TYPE_END ? 0 : SP_ERROR_EXTRA;
}

inline int script::get_parameter(sp_call_s* call, int* n, int* out) {
  if (call != nullptr && n != nullptr && out != nullptr && static_cast<unsigned>(*n) < SP_PARAMETER_SLOTS) [[likely]] {
    const sp_parameter_s& slot = call->parameter[*n];
    // (An int that fits 32 bits: its upper bits all zero or all one.)
    if (slot.type == VP_BASE_INTEGER && static_cast<uint64_t>((slot.integer_value >> 32) + 1) <= 1) [[likely]] {
      *out = static_cast<int>(static_cast<uint32_t>(slot.integer_value));
      ++*n;
      return 0;
    }
  }
  return get_parameter_full(call, n, out);
}

inline int script::get_parameter(sp_call_s* call, int* n, int64_t* out) {
  if (call != nullptr && n != nullptr && out != nullptr && static_cast<unsigned>(*n) < SP_PARAMETER_SLOTS) [[likely]] {
    const sp_parameter_s& slot = call->parameter[*n];
    if (slot.type == VP_BASE_INTEGER) [[likely]] {
      *out = slot.integer_value;
      ++*n;
      return 0;
    }
  }
  return get_parameter_full(call, n, out);
}

inline int script::get_optional_parameter(sp_call_s* call, int* n, int* out) {
  if (call != nullptr && n != nullptr && out != nullptr && static_cast<unsigned>(*n) < SP_PARAMETER_SLOTS) [[likely]] {
    const sp_parameter_s& slot = call->parameter[*n];
    if (slot.type == SP_TYPE_END) return 1;
    if (slot.type == VP_BASE_INTEGER && static_cast<uint64_t>((slot.integer_value >> 32) + 1) <= 1) [[likely]] {
      *out = static_cast<int>(static_cast<uint32_t>(slot.integer_value));
      ++*n;
      return 0;
    }
  }
  return get_optional_parameter_full(call, n, out);
}

inline int script::get_parameter_string(sp_call_s* call, int* n, char** a, wchar16** w) {
  if (call != nullptr && n != nullptr && static_cast<unsigned>(*n) < SP_PARAMETER_SLOTS) [[likely]] {
    const sp_parameter_s& slot = call->parameter[*n];
    if (slot.type == VP_BASE_ASTRING && slot.direct_text != nullptr) [[likely]] {
      ++*n;
      if (a) *a = const_cast<char*>(slot.direct_text);
      if (w) *w = nullptr;
      return 0;
    }
  }
  return get_parameter_string_full(call, n, a, w);
}

inline char* script::get_parameter_as_astring(sp_call_s* call, int* n, int* error) {
  if (call != nullptr && n != nullptr && static_cast<unsigned>(*n) < SP_PARAMETER_SLOTS) [[likely]] {
    const sp_parameter_s& slot = call->parameter[*n];
    if (slot.type == VP_BASE_ASTRING && slot.direct_text != nullptr) [[likely]] {
      ++*n;
      if (error) *error = 0;
      return const_cast<char*>(slot.direct_text);
    }
  }
  return get_parameter_as_astring_full(call, n, error);
}
