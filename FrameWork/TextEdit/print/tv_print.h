// Printed pages of text documents: `tv_print` lays a document out as text
// pages (plain ANSI text with the tags of EDGAR ASCII filings) or as code
// pages (fixed pitch, optionally wrapped) for the print engine and draws them
// one at a time into the engine's device context. One object serves one print
// job. `tv_print::print_view` is the view's Print and Print to PDF.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/mem.h"
#include "Platform/win/win_defs.h"

class dialog_page;
class edit_access;
class mapped_data;
class text_view;
class xStringPool;
struct print_page_s;
struct print_render_s;

// print_view destinations.
constexpr int TV_PRINT_TO_PRINTER = 0, TV_PRINT_TO_PDF = 1;

// The page table entry's fields inside the engine's page record.
struct tv_page_entry {
  static int first_line(const print_page_s& page);
  static int last_line(const print_page_s& page);
  static int first_column(const print_page_s& page);
  static int end_column(const print_page_s& page);
  static const uint8_t* digest(const print_page_s& page);  // 16 bytes
  static uint32_t state(const print_page_s& page);          // TVP_IN_TABLE, TVP_IN_REVISION
  static void set(print_page_s* page, int first_line, int last_line, int first_column, int end_column);
  static void set_digest(print_page_s* page, const uint8_t* digest);
  static void set_state(print_page_s* page, uint32_t state);
};
constexpr uint32_t TVP_IN_TABLE = 0x1, TVP_IN_REVISION = 0x2;

class tv_print {
 public:
  static constexpr uint32_t SIZE_STAMP = 536;

  tv_print();
  ~tv_print();
  tv_print(const tv_print&) = delete;
  tv_print& operator=(const tv_print&) = delete;

  // The view's Print (TV_PRINT_TO_PRINTER) and Print to PDF
  // (TV_PRINT_TO_PDF): the print options dialog (or the function
  // parameters), then the document through the print engine. A PDF of a
  // named document is proposed beside it with the extension ".pdf".
  // 0, the dialog's negative answer, or the engine's error.
  static int print_view(text_view* view, int destination);

  // The page map of one job: the request's device fields taken, the
  // document (or the file, opened for the job) indexed by its type.
  // Null with *result the error; else the map and *result the page count.
  static tv_print* create_map(mapped_data* document, const char* file, int* result, print_render_s* request);
  // The map's page drawn (text or code by the document's type).
  static int render_map_page(void* map, print_page_s* page);

  // Takes the device and page fields of the engine's request.
  int take_request(const print_render_s* request);

  int text_index_pages();
  int code_index_pages();
  int text_render_page(print_page_s* page);
  int code_render_page(print_page_s* page);
  int text_create_fonts();
  int code_create_fonts();

  // Blanks out the EDGAR tags of a line in place; always 0x81000000.
  static int text_remove_tags(char16_t* line, int length);
  // 0 when the line holds the tag `name` (case-insensitive, at most 16
  // characters between '<' and '>'), else 0x81000000; the positions of
  // '<' and '>' when asked.
  static int text_tag_test(const char16_t* line, int length, const char* name, int* open = nullptr,
                           int* close = nullptr);
  int append_to_ucm(const char16_t* text, int length);

  // The class-wide options (section "Text Print").
  static int set_option_defaults();
  static int set_option_parameters(const char* text);
  static int get_option_parameters(xStringPool* pool);
  // 0 the "Text" page, 1 the "Code" page, else null.
  static dialog_page* get_options_page_by_index(int index);
  // FT_ANSI the "Text" page, any other type the "Code" page.
  static dialog_page* get_options_page_by_type(int file_type);

  // The pages built so far.
  print_page_s* page_table(int* count);

  uint32_t size = SIZE_STAMP;
  edit_access* access = nullptr;  // owned when the job named a file
  mapped_data* document = nullptr;
  win::HDC* dc = nullptr;
  mem_acd_s pages{};
  int32_t left = 0, top = 0, width = 0, height = 0;  // twips
  int32_t caret_line = -1;
  win::HFONT text_font = nullptr;
  int32_t text_height = 0, text_width = 0;
  win::HFONT table_font = nullptr;
  int32_t table_height = 0, table_width = 0;
  uint8_t* ucm = nullptr;  // 65,536 bytes, the engine's

 private:
  int add_page_entry(print_page_s* entry);
  int print_height = 0;  // code pages: the printable height less one line
};
