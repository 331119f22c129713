// data_sheet: the table of cells behind the data grid and the data-sheet
// script functions: cell records placed by a position map, a text store,
// row and column records, styles, undo and change notices.
#pragma once
#include <cstdint>
#include <vector>

#include <string>

#include "FrameWork/Support/documents/data_sheet_text_pool.h"
#include "FrameWork/Support/documents/data_sheet_types.h"
#include "Platform/win_types.h"

struct ds_export_s;
struct ds_import_s;
struct ds_sheet_information_s;
struct ds_progress_s;
struct ds_measure_cell_s;
class xStringPool;
class mem_object;
class mapped_data;
class csvString;
namespace xString {
struct sgml_writer_s;
}

class data_sheet {
 public:
  data_sheet();
  ~data_sheet();
  data_sheet(const data_sheet&) = delete;
  data_sheet& operator=(const data_sheet&) = delete;

  // ---- The string library's routines, under the sheet's names.
  // The CSV reader's continuation over a document (csv_supplement.h).
  static int import_from_csv_supplement(csvString* reader, int end);
  // The style-sheet error list builder (xString::css_property_error).
  static int string_to_style_error(char* list, const char* name, const char* text = nullptr);

  // ---- Object and stores.
  static int is_valid_class(const data_sheet* sheet);
  // 1 when a sheet lives at the address; the address is never read.
  static int is_live(const void* address);
  int initialize_sheet(int capacity = 0, int pool_size = 0);
  int clone_from(const data_sheet* source, int content_only);
  int check_sheet_integrity();
  int array_alloc(int count);
  int array_get_slot(int* slot);
  int array_get_slot_and_map(int position);
  int reset_string_pool();
  int add_string_to_pool(const char* text, int length, char** out, ds_cell_s* cells = nullptr, int count = 0);
  ds_cell_s* cell_array() { return cell_store.empty() ? nullptr : cell_store.data(); }
  int cell_store_count() const { return static_cast<int>(cell_store.size()); }
  const ds_text_pool& text_pool() const { return pool; }

  // ---- Positions and the map.
  int is_valid_point(ds_point_s point) const { return point.y < row_count && point.x < column_count; }
  int is_valid_point(int row, int column) const { return row < row_count && column < column_count; }
  int is_in_sheet_scope(int row, int column) const {
    return row >= 0 && row < row_count && column >= 0 && column < column_count;
  }
  int is_in_sheet_scope_edge(int row, int column) const {
    return row >= 0 && row <= row_count && column >= 0 && column <= column_count;
  }
  int get_index_position(int row, int column) const { return row * column_count + column; }
  int32_t get_map_position(int position) const;
  int32_t get_map_position(int row, int column) const { return get_map_position(get_index_position(row, column)); }
  int is_null_position(int position) const { return get_map_position(position) == -1; }
  int is_null_position(int row, int column) const { return is_null_position(get_index_position(row, column)); }
  unsigned long get_cell_record_type(int position) const;
  unsigned long get_cell_record_type(int row, int column) const {
    return get_cell_record_type(get_index_position(row, column));
  }
  int cell_has_record(int position) const;
  int cell_has_record(int row, int column) const { return cell_has_record(get_index_position(row, column)); }
  int cell_has_data(int position) const;
  int cell_has_data(int row, int column) const { return cell_has_data(get_index_position(row, column)); }
  int null_position(int position);
  int null_position(int row, int column) { return null_position(get_index_position(row, column)); }
  int index_setup_working_map(int count);
  int index_copy_row(int source_row, int destination_row, std::vector<int32_t>& source,
                     std::vector<int32_t>& destination);
  int index_swap_maps(int flag);
  std::vector<int32_t>& position_map() { return map; }
  std::vector<int32_t>& working_position_map() { return working_map; }
  int map_used() const { return map_used_count; }

  // ---- Rows.
  int has_row_array() const { return row_array_on; }
  int row_array_alloc(int extra);
  int row_array_initialize(int first, int end);
  int row_array_reset_rows(int first, int end);
  int row_update_positions();
  int get_row_record(int row, ds_row_s* out) const;
  ds_row_s* row_record(int row);
  int is_row_disabled(int row) const { return row_flag(row, DS_RC_DISABLED); }
  int is_row_hidden(int row) const { return row_flag(row, DS_RC_HIDDEN); }
  int is_row_hidden_or_disabled(int row) const { return row_flag(row, DS_RC_HIDDEN | DS_RC_DISABLED); }
  int row_find_caller_data(unsigned long value, int first) const;
  int dump_row_array(const char* label) const;
  std::vector<ds_row_s>& row_store() { return rows; }

  // ---- Columns.
  int has_column_array() const { return column_array_on; }
  int column_array_alloc(int extra);
  int get_column_record(int column, ds_column_s* out) const;
  ds_column_s* column_record(int column);
  int set_column_width(int column, int width, unsigned long measure);
  int is_column_disabled(int column) const { return column_flag(column, DS_CC_DISABLED); }
  int is_column_hidden(int column) const { return column_flag(column, DS_CC_HIDDEN); }
  int is_column_hidden_or_disabled(int column) const { return column_flag(column, DS_CC_HIDDEN | DS_CC_DISABLED); }
  int column_find_caller_data(unsigned long value, int first) const;
  int dump_column_array(const char* label) const;
  std::vector<ds_column_s>& column_store() { return columns; }

  // ---- Cell access.
  int is_cell_merged(int row, int column) const { return cell_flag(row, column, DS_CF_NON_CELL); }
  int is_cell_disabled(int row, int column) const { return cell_flag(row, column, DS_CF_DISABLED); }
  int is_cell_hidden(int row, int column) const { return cell_flag(row, column, DS_CF_HIDDEN); }
  int is_cell_protected(int row, int column) const { return cell_flag(row, column, DS_CF_PROTECTED); }
  int is_cell_read_only(int row, int column) const { return cell_flag(row, column, DS_CF_READ_ONLY); }
  int is_cell_dirty(int row, int column) const { return cell_flag(row, column, DS_CF_DIRTY); }
  int reset_dirty_cell_flag(int row, int column);
  int set_cell_dimensions(int row, int column, int text_height, int text_width, uint32_t control_data,
                          uint32_t flags);
  int get_cell_type(int row, int column, int* type) const;
  int set_cell_type(int row, int column, int type);
  int get_cell_text(ds_point_s point, char* buffer) const;
  int get_cell_text(int row, int column, char* buffer, int size) const;
  const char* get_cell_text(ds_point_s point) const;
  const char* get_cell_text(int row, int column) const;
  int set_cell_text(int row, int column, const char* text);
  int set_cell_text(ds_point_s point, const char* text);
  int set_cell_text_wrap(int row, int column, uint32_t mode);
  int replace_cell_text(int row, int column, const char* text, int capacity, int undo);
  int replace_cell_text(ds_point_s point, const char* text, int capacity, int undo);
  int get_cell_flags(int row, int column, uint32_t* control_data, uint32_t* flags) const;
  int set_cell_flags(int row, int column, const uint32_t* control_data, const uint32_t* flags);
  int get_cell_style_index(int row, int column) const;
  int set_cell_style_index(int row, int column, int index);
  int get_cell_attributes(ds_point_s point, char* buffer) const;
  int get_cell_attributes(int row, int column, char* buffer) const;
  const char* get_cell_attributes(ds_point_s point) const;
  const char* get_cell_attributes(int row, int column) const;
  int set_cell_attributes(int row, int column, const char* text);
  int set_cell_attributes(ds_point_s point, const char* text);
  static int is_attribute_empty(const char* text);
  int set_attribute(const ds_set_attribute_s* request, const char* text);
  int get_cell_name(int row, int column, char* buffer, int size);
  int set_cell_name(int row, int column, const char* name);
  int get_cell_merge(int row, int column, int* columns, int* rows) const;
  int get_cell_merge(ds_point_s point, int* columns, int* rows) const;
  int set_cell_merge(int row, int column, int columns, int rows);
  int set_cell_merge(ds_point_s point, int columns, int rows);
  int split_cell(int row, int column);
  int set_basis_cell_record(const ds_cell_s* record);
  int is_basis_cell_match(const ds_cell_s* record) const;
  int get_cell_record(int position, ds_cell_s* out) const;
  int get_cell_record(int row, int column, ds_cell_s* out) const;
  int get_cell_record(ds_point_s point, ds_cell_s* out) const;
  int set_cell_record(int position, const ds_cell_s* record, int* slot);
  int set_cell_record(int row, int column, const ds_cell_s* record, int flag);
  uint32_t get_edit_status_for_cell(int row, int column) const;
  uint32_t get_edit_status_for_cells(const ds_select_s* cells, int count) const;
  uint32_t get_edit_status_for_rows(int first, int end) const;
  uint32_t get_edit_status_for_columns(int first, int end) const;
  int replace_cells(int row, int column, const ds_cell_s* records, int count, uint32_t flags);
  // The thread's last error of a pointer-form read.
  static int last_error();

  // ---- Styles.
  int style_realloc(int count);
  int style_get_record_count() const { return static_cast<int>(styles.size()); }
  int is_style_array_inialized() const { return !styles.empty(); }
  int style_destroy_resources();
  platform::HFONT_M style_get_font(int index) const;
  int style_calculate_values(ds_style_s* style, int recreate);
  int style_create_font(ds_style_s* style);
  int style_get_font_metrics(ds_style_s* style, platform::HFONT_M font);
  int style_add_record(const ds_style_info_s* info);
  int style_add_record(const ds_style_s* style);
  int style_set_record(int index, ds_style_s* style);
  int style_find_record(const ds_style_s* style) const;
  int style_find_record(const char* name) const;
  int style_get_references(int index, std::vector<ds_select_s>* list) const;
  int style_get_references(const char* reference, std::vector<ds_select_s>* list) const;
  int style_create_use_table();
  int is_style_referenced(int index) const;
  int get_style(int index, ds_style_s* out) const;
  int get_style_name(int index, char* text) const;
  int style_to_string(int index, char* text, int form) const;
  static int style_to_string(const ds_style_info_s* info, char* text, int form);
  static int style_to_string_border(const ds_border_s* border, char* text);
  static int string_to_style(const char* text, ds_style_info_s* info, char* error_text, unsigned long* mask);
  static int string_to_border_style(const char* text, ds_border_s* border);
  static int style_to_style_set(const ds_style_s* style, ds_set_style_s* profile);
  int style_get_cell_profile(ds_set_style_s* profile);
  int style_set_cell_profile(ds_set_style_s* profile);
  // The style of a style text: an equal record, or a new one.
  int style_index_for_text(const char* text, char* error_text = nullptr);

  // ---- List-box objects.
  int has_objects() const { return object_used > 0 ? 1 : 0; }
  int object_alloc(int bytes);
  int object_create_list_box(const char* items, const char* selection, int row, int column);
  int object_get_type(int index) const;
  int object_get_list_box(int index, ds_object_s** record, char** items);
  int object_copy(uint32_t reference, uint32_t* new_reference);
  static int object_is_type_object(uint32_t flags);
  int object_clean_up_references();
  int object_count() const { return static_cast<int>(object_offsets.size()); }
  static int object_load_list_memory(const char* text, mem_object* list);
  static int object_find_item_in_list_box(const char* text, mem_object* list);
  // `output` must hold `size` bytes (0: the longest attribute field and its zero).
  static int object_list_memory_to_edit_attribute(mem_object* list, char* output, int size = 0);

  // ---- Measuring and geometry (pixels).
  int measure_control_intialize(ds_measure_cell_s* control);
  int measure_control_destory(ds_measure_cell_s* control);
  int measure_cell(ds_measure_cell_s* control, int row, int column);
  int measure_cell_box(ds_measure_cell_s* control);
  int measure_cell_text(ds_measure_cell_s* control);
  int create_list_object(ds_measure_cell_s* control, int row, int column);
  int measure_width(int row, int column);
  int measure_native_width(int row, int column);
  int mark_dirty_all();
  int mark_dirty_row(int row);
  int mark_dirty_column(int column);
  int mark_auto_cells_as_dirty(int column);
  int update_dirty_cells();
  int update_dirty_col_fields();
  int calculate_col_width(int column);
  int calculate_col_positions();
  int update_dirty_row_fields();
  int calculate_row_height(int row);
  int get_row_top_y_position(int row, int* y) const;
  int find_row_index_by_depth(int y) const;
  int find_column_index_by_pixels(int x) const;
  int measure_columns();

  // ---- Structure edits and search.
  int set_sheet_size(int columns, int rows, int create);
  int reset_content(int flag);
  int row_insert_empty_rows(int row, int count, int create);
  int row_insert_cells(int row, const int* slots, int count);
  int row_insert_cells(int row, const ds_cell_s* records, int count);
  int row_delete_rows(int first, int end);
  int row_swap_rows(int first, int second);
  int row_is_empty(int row) const;
  int column_is_empty(int column) const;
  int row_is_spanned(int row) const;
  int region_is_empty(int first_row, int first_column, int last_row, int last_column) const;
  int column_insert_empty_columns(int column, int count, int unused = 0);
  int column_delete_columns(int first, int end);
  int clone_cells(const ds_clone_s* request);
  int find_cell(ds_find_s* request);
  int find_cell_by_rows(ds_find_s* request);
  int find_cell_by_columns(ds_find_s* request);
  int find_cell_test_cell(ds_find_s* request, int row, int column);
  int find_cell_test_attribute(ds_find_s* request, const char* attributes);
  int find_cell_test_text(ds_find_s* request, const char* text, int full);
  int find_named_cell_in_column(const char* name, int column, int from_bottom);

  // ---- XML form.
  int export_as_xml(ds_export_s* request);
  int export_find_common_cells(int row, int column) const;
  static int export_sheet_tag(xString::sgml_writer_s* writer, xStringPool* pool, int flags);
  static int export_sheet_entry(xString::sgml_writer_s* writer, xStringPool* pool, const char* key,
                                const char* value, int indentation);
  static int export_sheet_flush(ds_export_s* request, xStringPool* work);
  int import_from_xml(ds_import_s* request);
  int import_from_xml(const char* file_name, int sheet);
  int import_from_xml(xStringPool* pool, int sheet);
  // Reads from a text of `length` bytes (-1: up to its zero).
  int import_from_xml_text(const char* text, int64_t length, int sheet);
  static int import_from_xml_sheet_index(ds_import_s* request, std::vector<ds_sheet_information_s>* list);
  static int import_log_error(ds_import_s* request, const char* format, ...) __attribute__((format(printf, 2, 3)));

  // ---- Text exchange.
  int import_from_csv(const char* text, ds_progress_s* progress_window = nullptr);
  int import_from_csv_text(const char* text, int64_t length, ds_progress_s* progress_window = nullptr);
  // From a document's lines: a quoted field may continue on following lines.
  int import_from_csv(mapped_data* document, ds_progress_s* progress_window = nullptr);
  int import_from_delimited(const char* text, char delimiter, ds_progress_s* progress_window = nullptr);
  int import_from_delimited(mapped_data* document, char delimiter, ds_progress_s* progress_window = nullptr);
  int import_from_delimited_text(const char* text, int64_t length, char delimiter,
                                 ds_progress_s* progress_window = nullptr);
  int export_as_csv(ds_export_s* request);
  int export_as_text(ds_export_s* request);
  int export_as_html(ds_export_s* request);
  int export_html_cell(ds_export_s* request, std::string& out, int row, int column, uint32_t width);
  std::vector<uint32_t> export_html_widths(const ds_export_s* request) const;

  // ---- Transactions and undo.
  int transaction_enable(int flag);
  int is_transaction_processing_enabled() const { return transaction_state & 1; }
  int transaction_open(int operation);
  int transaction_close();
  int is_transaction_open() const { return (transaction_state >> 1) & 1; }
  int transaction_flush_undo();
  int undo_enable(unsigned long* changes, unsigned long* total);
  int undo_disable();
  int is_undo_enabled() const { return undo_on; }
  int is_ok_to_add_undo_action() const { return undo_on && (change_flags & 0x30000) == 0; }
  int undo_get_undo_count() const { return ux; }
  int undo_get_redo_count() const { return static_cast<int>(undo_records.size()) - ux; }
  int undo_last();
  int redo_last();
  int undo_add_record(ds_undo_s* record, const void* bytes);
  int undo_add_select_state(int operation);
  int undo_add_cells(int type, int count, const ds_select_s* list);
  int undo_add_col_entries(int count, const int* list, int kind);
  int undo_add_row_entries(int count, const int* list, int kind);
  int undo_add_sheet(int kind);
  int undo_dump() const;
  const std::vector<ds_undo_s>& undo_record_list() const { return undo_records; }

  // ---- Public members, as the grid and the script functions use them.
  uint32_t size;
  char class_name[12];
  uint32_t sheet_state;
  int32_t column_count;
  int32_t row_count;
  int32_t sheet_number;
  int32_t cell_grow_count, map_grow_count;
  ds_cell_s basis_cell;
  std::vector<ds_style_s> styles;
  std::vector<int32_t> free_styles;
  int32_t style_grow_count;
  platform::HFONT_M default_font;
  ds_style_info_s spare_style_info;
  HWND window;
  uint32_t cell_padding, cell_padding_v;
  uint32_t default_column_width;
  int32_t default_row_height;
  uint32_t sheet_width, sheet_height;
  int32_t row_grow_count, column_grow_count;
  uint32_t row_defaults_on;
  ds_row_s default_row;
  uint32_t column_defaults_on;
  ds_column_s default_column;
  char version_text[64];
  char sheet_name[128];
  void* sheet_information;
  uint32_t transaction_state;
  int32_t u_id;
  unsigned long* changes_counter;
  unsigned long* total_counter;
  uint32_t change_flags;
  HWND grid_window;
  uint64_t notify_value;
  ds_notify_function notify_function;
  // The grid's selection state; the sheet never owns it.
  std::vector<ds_select_s>* selection_list;
  uint32_t* selection_mode;
  int32_t* selection_type;
  int32_t* selection_values[6];
  uint32_t sheet_flags;
  // Set when sheet_information was made for this sheet, which then frees it.
  uint32_t owns_information;

 private:
  int import_from_xml_bounded(ds_import_s* request);
  friend struct data_sheet_access;
  std::vector<ds_cell_s> cell_store;
  std::vector<int32_t> free_slots;
  std::vector<int32_t> map;
  std::vector<int32_t> working_map;
  int32_t map_used_count = 0;
  std::vector<int32_t> style_use;
  ds_text_pool pool;
  bool basis_on = false;
  std::vector<ds_row_s> rows;
  bool row_array_on = false;
  std::vector<ds_column_s> columns;
  bool column_array_on = false;
  bool undo_on = false;
  std::vector<ds_undo_s> undo_records;
  std::vector<uint8_t> undo_data;
  int32_t ux = 0;
  // The object store: records at offsets that the object index maps to.
  std::vector<uint8_t> objects;
  std::vector<int32_t> object_offsets;
  int32_t object_used = 0;
  int32_t object_grow_count = 0;
  void object_release();
  // Border widths of a style in pixels: top, right, bottom, left.
  void style_border_pixels(int index, int pixels[4]) const;
  int measure_cell_with(ds_measure_cell_s* control, int row, int column, int available);

  int cell_flag(int row, int column, uint32_t bit) const;
  int row_flag(int row, uint32_t bits) const;
  int column_flag(int column, uint32_t bits) const;
  int store_cell_text(ds_cell_s* record, const char* text);
  int take_slot(int* slot);
  void release_slot(int slot);
  static int export_write_out(ds_export_s* request, std::string& work);
  // `lines`, when given, holds the document lines each field covers.
  int import_append_row(const std::vector<std::string>& fields, bool utf8, uint32_t* flags,
                        const std::vector<int>* lines = nullptr);
  void reserve_for_csv(const char* at, const char* end);
  int import_delimited_line(const char* at, const char* line_end, char delimiter, std::vector<std::string>& fields);
  static int export_as_csv_field(ds_export_s* request, std::string& out, const char* text);
  static int export_text_out(ds_export_s* request, std::string& work);
  static int export_spill(ds_export_s* request, std::string& work);
  int notify(uint32_t kind, int first, int end, int count);
  int notify_cell(uint32_t kind, int row, int column);
  int grow_row_array_to(int count);
  int empty_slot(int* slot);
  int reinsert_rows(const ds_undo_s& record, const uint8_t* bytes);
  int reinsert_columns(const ds_undo_s& record, const uint8_t* bytes);
  int undo_dispatch(int index);
  int undo_cell_indices(const ds_undo_s& record, const uint8_t* bytes);
  int undo_row_record(const ds_undo_s& record, const uint8_t* bytes);
  int undo_entries(const ds_undo_s& record, const uint8_t* bytes, bool columns_block);
  void undo_select(const ds_undo_s& record, const uint8_t* bytes);
  void undo_discard_history();
};
