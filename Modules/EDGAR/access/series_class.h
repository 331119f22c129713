// series_class: the series and classes (contracts) of one investment trust:
// loaded from the public EDGAR site's series page (or that page saved as a
// file or held as text), picked in the selection page, sorted by series
// name, and exported as CSV.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mem_object.h"

class xStringPool;

// One row of the table (392 bytes). A series record has an empty class ID;
// a class record carries the ID of the series it belongs to.
struct sc_record_s {
  uint32_t flags;  // bit 0: selected
  char series_id[11];
  char series_name[151];
  char class_id[11];
  char class_name[151];
  char ticker[32];
  char status[32];
};
static_assert(sizeof(sc_record_s) == 392, "a series/class record is 392 bytes");

constexpr uint32_t SC_SELECTED = 0x1;

// The loaders' codes (their texts are translate_error's).
constexpr int SC_ERROR_NO_CIK = static_cast<int>(0x80000001u);
constexpr int SC_ERROR_NO_DATA = static_cast<int>(0x80000002u);
constexpr int SC_ERROR_BAD_QUERY = static_cast<int>(0x80000003u);
constexpr int SC_ERROR_UNEXPECTED = static_cast<int>(0x80000004u);
constexpr int SC_ERROR_NO_TABLE = static_cast<int>(0x80000005u);
constexpr int SC_ERROR_ID_FORMAT = static_cast<int>(0x80000006u);
constexpr int SC_ERROR_LOADING = static_cast<int>(0x80000007u);

class series_class {
 public:
  series_class();
  ~series_class();
  series_class(const series_class&) = delete;
  series_class& operator=(const series_class&) = delete;

  // The selection dialog: the trust of `cik` loaded first when given; 0
  // after OK (the choice in bit 0 of the records), else the dialog's code.
  int select_series_class(const char* cik, const char* caption, uint32_t options);

  int reset();
  int load_from_sec(const char* cik);
  int load_raw_sec_data(const char* cik, xStringPool* pool);
  int load_from_file(const char* path);
  int load_from_string(const char* text);
  int sort_classes();
  static int class_sort(void* context, const void* a, const void* b);
  int export_to_csv(const char* path, uint32_t mask);
  int export_to_csv(xStringPool* pool, uint32_t mask);
  int translate_error(int code, char* out);
  int dump_list();

  // The table.
  int count() { return static_cast<mem_acd_s*>(table)->used; }
  sc_record_s* record(int n) { return static_cast<sc_record_s*>(table.get_pointer()) + n; }
  // The records in the order the sort left them (record numbers).
  const std::vector<int>& order() const { return index; }
  // Appends a record (the table grows); 0 or the memory layer's code.
  int add_record(const sc_record_s& record);

  int sort_mode = -1;
  char trust_cik[11] = {};
  char trust_name[151] = {};
  int load_detail = 0;

 private:
  int load(const std::string& text);

  mem_object table;
  std::vector<int> index;
};
