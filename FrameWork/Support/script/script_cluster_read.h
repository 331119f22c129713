// sl_cluster: one cluster text parsed into a grid of cell texts with its key
// tables, for code that receives cluster text outside a script's arrays.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"

// Codes of loading besides those of the shared readers.
constexpr int SL_CLUSTER_NAME_TOO_LONG = result_code(0x83002001u);
constexpr int SL_CLUSTER_BAD_NAME = result_code(0x84002001u);
constexpr int SL_CLUSTER_NO_COLON = result_code(0x84002003u);
constexpr int SL_CLUSTER_GROUP_IN_LIST = result_code(0x84001001u);
constexpr int SL_CLUSTER_BAD_CELL = result_code(0x87002000u);
constexpr int SL_CLUSTER_ROW_RANGE = result_code(0x87000001u);
constexpr int SL_CLUSTER_COLUMN_RANGE = result_code(0x87000002u);
// More cells than this are refused rather than allocated.
constexpr int SL_CLUSTER_MAX_CELLS = 1 << 24;

class sl_cluster {
 public:
  sl_cluster();
  ~sl_cluster();
  sl_cluster(const sl_cluster&) = delete;
  sl_cluster& operator=(const sl_cluster&) = delete;

  // 0 or a negative code; the cells read before a failure stay.
  int set_cluster(const char* text);
  int set_cluster(xStringPool* pool, int offset);  // does nothing
  // The index of a key in table 1 (columns), 2 (rows) or 3 (layers).
  int find_key_name(const char* name, int table);

  const char* get_list_item(int index);
  const char* get_list_item(const char* key);
  int get_list_item(int index, char* buffer, int size);
  int get_list_item(const char* key, char* buffer, int size);
  int get_list_item(int index, int* value);
  int get_list_item(const char* key, int* value);
  int get_list_item(int index, long long* value);
  int get_list_item(const char* key, long long* value);
  int get_list_item(int index, double* value);
  int get_list_item(const char* key, double* value);

  const char* get_table_cell(int row, int column);
  const char* get_table_cell(int row, const char* key);
  int get_table_cell(int row, int column, char* buffer, int size);
  int get_table_cell(int row, const char* key, char* buffer, int size);
  int get_table_cell(int row, int column, int* value);
  int get_table_cell(int row, const char* key, int* value);
  int get_table_cell(int row, int column, long long* value);
  int get_table_cell(int row, const char* key, long long* value);
  int get_table_cell(int row, int column, double* value);
  int get_table_cell(int row, const char* key, double* value);

  int get_axes() const { return axes; }
  int get_rows() const { return rows; }
  int get_columns() const { return columns; }
  int get_layers() const { return layers; }

  // Fields in the system's order.
  xStringPool cells_text;
  mem_acd_s cell_index;  // int32 pool positions, row by row
  int32_t axes = 0;
  int32_t rows = -1;  // the item count of a list
  int32_t columns = -1;
  int32_t layers = -1;
  mem_acd_s key_tables[3];  // 80-byte names: columns, rows, layers

 private:
  int prepare_cells(int64_t count);
  int add_key(int table, const char* name);
  int axis_index(int table, int number, const char* key, int* out);
  int read_group(const char* text, int* at, int* row, int* layer);
  int read_item(const char* text, int* at, int row, int layer, int items);
  int store_cell(int64_t cell, const char* value, int length);
  int list_position(int index);
  int list_key_position(const char* key);
  int table_position(int row, int column);
  int table_key_position(int row, const char* key);
  const char* text_at(int position);
  int copy_at(int position, char* buffer, int size);
  int int_at(int position, int* value);
  int long_at(int position, long long* value);
  int double_at(int position, double* value);
};
