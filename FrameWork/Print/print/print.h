// The print library's public face: the module start-up, its settings object
// and the `print` class through which every document, file list and PDF job
// is printed. One `print` object serves the application's whole run; every
// job starts from the options record `print::po`.
#pragma once
#include <cstdint>

#include "FrameWork/Print/print/print_records.h"
#include "FrameWork/Support/core/dll_settings.h"
#include "FrameWork/Support/core/app_record.h"

class mapped_data;
class xStringPool;
struct query_options_s;

// The proof's browser location table: five entries of at most 511
// characters, kept with the print settings ("Browser Locations").
constexpr int BROWSER_ENTRY_COUNT = 5;
constexpr int BROWSER_ENTRY_SIZE = 512;

class print_dll_options : public dll_settings {
 public:
  int set_defaults() override;
  int set_parameters(const char* text) override;
  int get_parameters(xStringPool* pool) override;

  // The text of browser entry 0 ("Entry A") to 4 ("Entry E").
  static char* browser_entry(int index);
};

namespace print_dll {

// The family's start-up: checks the record, registers the settings object
// and the module object "Print". 0 or ERROR_PARAMETER.
int set_app_data(dll_control_s* record);
// The record kept by set_app_data, else the process's own.
dll_control_s* app();
// The library's settings object.
print_dll_options* settings();

}  // namespace print_dll

// The request the application's open_file callback receives for a PDF
// shown in its own viewer.
struct print_open_file_s {
  const char* name;
  int32_t file_type;
  uint32_t flags;
};

class print {
 public:
  print();
  ~print();
  print(const print&) = delete;
  print& operator=(const print&) = delete;

  static int set_app_data(dll_control_s* record) { return print_dll::set_app_data(record); }

  int set_destination_file(const char* name);
  int set_printer(const char* name);
  int get_printer(char* name);
  int get_default_printer(char* name);
  int get_printer_list(xStringPool* pool);
  int set_range(int mode, const char* text);
  // The print options dialog for the request (null: the small printer-only
  // dialog); 0 with the choices stored, or the dialog's negative result.
  // Built with the proof options (FrameWork/Print/proof/print_query.h).
  int query_options(query_options_s* request, const char* name);

  int print_pages(mapped_data* document);
  int print_file_list(print_list_s* list, const char* name);
  int cleanup_file_list(print_list_s* list);
  int load_job_info(job_info_s* info);
  int send_pdf_result();

  // The options every job starts from; lives for the process.
  static print_options_s po;

  progress* progress_window = nullptr;
  const char* document_name = nullptr;
  int32_t unicode_text = 0;
  job_info_s job{};
  print_render_s request{};
  int32_t caret_column = -1, caret_line = -1;
};
