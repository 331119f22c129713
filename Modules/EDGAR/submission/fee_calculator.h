// fee_calculator: the SEC's filing fee and interest rates per form type,
// read from the local fee rate table into the forms library's records, and
// the check of that table against a fresh copy from the EDGAR filing site.
#pragma once
#include <cstddef>
#include <string>

class info_view_log;
class log;
class mapped_data;
class xStringPool;
struct edgar_form_s;

class fee_calculator {
 public:
  fee_calculator();
  ~fee_calculator();

  // 1 once the local table has been read into the forms library.
  static int bLoaded;

  // Reads the local table into the forms library unless it is loaded. With
  // a buffer the failure text goes there, else into message 6155.
  static int load_table(char* error_buffer = nullptr, size_t size = 0);
  static int unload_table();
  // Checks the local table against a download and offers to replace it.
  static int check_table();

  // The table's location: the setting "FRT", else the default below.
  static std::string get_table_path();
  static std::string get_default_table_path();

  // The decision on a changed table (6 Yes, 7 No, 2 or ERROR_CANCEL
  // cancel); the default shows the result list "Update Fee Rate Table".
  using update_question = int (*)(class log* differences);
  static void set_update_question(update_question question);

  // Reads table text (either form) into `records`, cleared first, by the
  // comparison's rules; for the fuzz targets and the benchmarks.
  static int read_into(const char* text, size_t length, edgar_form_s* records, int count);

 private:
  // Fills the forms library from the text form (string pool) or the HTML
  // form (mapped document).
  static int load_table_int(xStringPool* pool);
  static int load_table_int(mapped_data* document, char* error_buffer, size_t size);
  // The same into a given array of records (the comparison's copy).
  static int ct_load(xStringPool* pool, edgar_form_s* records, int count);
  static int ct_load(mapped_data* document, edgar_form_s* records, int count);
  // 1 when the download at `path` differs from the library (lines in the
  // log), 0 when not, or a negative code.
  static int compare_table(const char* path, info_view_log* log);
};
