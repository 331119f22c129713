// The print engine: one print job from the printer's device settings to the
// last page. It measures the page in twips, asks the module that owns the
// file type for its page map, selects the pages of the range, and renders
// each page with its header and footer onto the printer or into a PDF.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "FrameWork/Print/print/print_records.h"
#include "Platform/win/win_defs.h"

class dll_control;
class html_render;
class print;
class xStringPool;

// i_print::flags
constexpr uint32_t IP_SEQUENCE_MODE = 0x1;        // a file list: sequence numbers run on across files
constexpr uint32_t IP_HEAD_ERROR_SHOWN = 0x20000;  // a header or footer HTML error was reported in this job

constexpr int UNICODE_USE_SIZE = 65536;

struct docinfo_s {
  int32_t size;  // 40
  const char* doc_name;
  const char* output;
  const char* data_type;
  uint32_t flags;
};

class i_print {
 public:
  i_print();
  ~i_print();
  i_print(const i_print&) = delete;
  i_print& operator=(const i_print&) = delete;

  int get_device_settings(print* owner);
  static int find_default_printer(char* name);
  static int get_printer_list(xStringPool* pool);
  int prepare_job(const char* file_name);
  int set_printer_pdc();
  int get_page_size();
  int get_page_setup(page_setup_s* setup);
  int fill_render_request(print_render_s* request);
  int start_document();
  int parse_page_range(const char* text, mem_acd_s* pages, char* error);
  int build_page_index(mem_acd_s* module_pages);
  int render_pages(dll_control* module, void* map);
  int render_page(dll_control* module, void* map, print_page_s* page, int position, int count);
  int render_pages_to_pdf(dll_control* module, void* map);
  static int get_printer_status(print_options_s* printer, printer_status_s* status);
  // Ends the job: the spooler document, the device context, the progress
  // window; shows "No pages printed." when nothing was rendered.
  int end_job();

  // Headers and footers.
  int head_translate(const char* source, char* output, char* error, int* position);
  int head_write(print_options_s* metrics);
  int foot_write(print_options_s* metrics);

  // The pages to print, in order (the engine's list or the module's).
  print_page_s* selected_pages(int* count);
  // Gives the engine a page list to print as it stands (file lists).
  void use_pages(mem_acd_s* pages);

  uint32_t flags = 0;
  int32_t caret_column = -1, caret_line = -1;
  std::vector<uint8_t> unicode_use;  // UNICODE_USE_SIZE bytes once filled
  win::HDC dc = nullptr;
  print_options_s options{};
  docinfo_s doc_info{};
  int32_t job_id = 0;
  int32_t pixels_per_inch = 0;
  uint32_t last_page = 0;
  job_info_s* job = nullptr;
  std::unique_ptr<html_render> renderer;
  char doc_name[1024] = {};
  progress* progress_window = nullptr;

  // Bookkeeping of this port: the printer DC (the metafile of a PDF page
  // replaces `dc` while the page is drawn), the pages rendered, and the
  // list chosen by build_page_index (the module's, or the engine's own).
  win::HDC printer_dc = nullptr;
  int pages_rendered = 0;
  mem_acd_s* print_list = nullptr;
  bool document_started = false;
};

// Twips of a paper-table number given in tenths of a millimetre.
constexpr int paper_tenths_to_twips(int tenths) { return tenths * 566 / 100; }
