// One print job of a text document: the view's Print and Print to PDF
// commands, and the module's print map through which the engine indexes the
// document and draws its pages.
#include <cstdio>
#include <string>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Print/print/print.h"
#include "FrameWork/Print/print/print_records.h"
#include "FrameWork/Print/proof/print_query.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/TextEdit/module/text_view_control.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/print/tv_print.h"
#include "FrameWork/TextEdit/view/text_view.h"

namespace {

// Runs a print job from the view: print_view picks the print type, has the engine ask for the
// options, and calls print_pages with the document's type swapped. The module functions pass a
// tv_print around as an opaque pointer, which create_map builds and indexes, render_map_page draws
// from and print_destroy deletes. The document's file type picks text or code pages both at
// indexing and at drawing, so it must not change in between.
constexpr uint32_t TVP_QUERY_PRINT = 0x7, TVP_QUERY_PDF = 0x10000007;
constexpr uint32_t TVP_HTML_PRINT_TYPE = 6402;

// The type the engine prints a document as: HTML and types the module does
// not print go as HTML code.
uint32_t tvp_print_type(uint32_t type) {
  // Tested before the list, so an HTML type is replaced even if the list holds it.
  if (file_types::is_type_html(type)) return TVP_HTML_PRINT_TYPE;
  // The list ends with a zero entry.
  for (const uint32_t* known = text_view_module::print_types; *known != 0; ++known)
    if (*known == type) return type;
  return TVP_HTML_PRINT_TYPE;
}

// The document's name with its extension replaced by ".pdf".
std::string tvp_pdf_name(const char* name) {
  std::string target = name;
  const size_t slash = target.find_last_of("/\\");
  const size_t dot = target.rfind('.');
  // Only a dot after the last slash starts an extension: "a/v1.2/notes" keeps its name and becomes
  // "a/v1.2/notes.pdf", while "report.txt" becomes "report.pdf".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) target.erase(dot);
  return target + ".pdf";
}

// The document keeps the print type while the engine prints it.
class tvp_type_for_print {
 public:
  // The old type is saved in the initializer list, before the body overwrites it.
  tvp_type_for_print(mapped_data* document, uint32_t type) : document_(document), saved_(document->file_type) {
    document->file_type = type;
  }
  ~tvp_type_for_print() { document_->file_type = saved_; }

 private:
  mapped_data* document_;
  uint32_t saved_;
};

}  // namespace

int tv_print::print_view(text_view* view, int destination) {
  // 1.
  auto* printer = static_cast<print*>(textview::app()->print);
  if (printer == nullptr) {
    mb::internal("text_view::file_print", 1, -1);
    return ERROR_CONDITION;
  }
  if (view == nullptr || view->document == nullptr) return ERROR_CONDITION;
  mapped_data* document = view->document;
  const bool to_pdf = destination == TV_PRINT_TO_PDF;
  const char* name = document->get_filename() != nullptr ? document->get_filename() : "";
  // 2.
  if (to_pdf && name[0] != 0) printer->set_destination_file(tvp_pdf_name(name).c_str());
  // 3.
  const uint32_t type = tvp_print_type(document->file_type);
  query_options_s request{};
  request.flags = to_pdf ? TVP_QUERY_PDF : TVP_QUERY_PRINT;
  request.file_type = static_cast<int32_t>(type);
  // 4.
  const int asked = printer->query_options(&request, name);
  // A negative answer ends the job before the progress window is made or the type swapped.
  if (asked < 0) return asked;
  printer->caret_column = view->caret_column;
  printer->caret_line = view->caret_line;
  progress window;
  printer->progress_window = &window;
  printer->unicode_text = (document->state & MD_STATE_WIDE_CHARACTERS) ? 1 : 0;
  int printed;
  {
    tvp_type_for_print typed(document, type);
    printed = printer->print_pages(document);
  }
  // The window is a local object, so the engine's pointer to it must be cleared before this
  // function returns.
  printer->progress_window = nullptr;
  return printed < 0 ? printed : 0;
}

tv_print* tv_print::create_map(mapped_data* document, const char* file, int* result, print_render_s* request) {
  int ignored = 0;
  if (result == nullptr) result = &ignored;
  *result = 0;
  if (request == nullptr || request->size != PRINT_RENDER_SIZE) {
    mb::internal("tv_dll_control::print_create_map", 1, -1);
    return nullptr;
  }
  auto* map = new tv_print;
  map->take_request(request);
  if (document == nullptr) {
    // Stored in the map at once, so the map owns the opened file and the error paths need to
    // delete only the map.
    map->access = new edit_access;
    int status = 0;
    document = map->access->access_file(file, &status, 0);
    // A null document is an error even when the status is not negative; the caller then gets
    // ERROR_PARAMETER.
    if (document == nullptr) {
      *result = status < 0 ? status : ERROR_PARAMETER;
      delete map;
      return nullptr;
    }
  }
  map->document = document;
  // render_map_page makes the same test on the type, so pages are drawn in the form they were
  // indexed in.
  const int indexed = document->file_type == FT_ANSI ? map->text_index_pages() : map->code_index_pages();
  if (indexed < 0) {
    *result = indexed;
    delete map;
    return nullptr;
  }
  // Both forms hand the table back: the engine's file lists read it too.
  request->pages = &map->pages;
  int count = 0;
  map->page_table(&count);
  *result = count;
  // The caller now holds the map and gives it back through print_destroy. request->pages points
  // into the map and is valid only as long as it exists.
  return map;
}

int tv_print::render_map_page(void* raw, print_page_s* page) {
  auto* map = static_cast<tv_print*>(raw);
  // The constructor's member initializer sets size to SIZE_STAMP, so another value means the
  // pointer is not a tv_print.
  if (map == nullptr || map->size != SIZE_STAMP) {
    mb::internal("tv_dll_control::print_render_page", 1, -1);
    return static_cast<int>(0xC6000001u);
  }
  return map->document->file_type == FT_ANSI ? map->text_render_page(page) : map->code_render_page(page);
}

// The module's print operations, made with the printing code.
void* tv_dll_control::print_get_options_page_by_index(int index, void*) {
  return tv_print::get_options_page_by_index(index);
}

void* tv_dll_control::print_get_options_page_by_type(int file_type, void*) {
  return tv_print::get_options_page_by_type(file_type);
}

void* tv_dll_control::print_create_map(mapped_data* document, int* result, void* request) {
  // Stopped here because create_map takes a null document to mean that a file is to be opened.
  if (document == nullptr) {
    if (result != nullptr) *result = ERROR_PARAMETER;
    return nullptr;
  }
  return tv_print::create_map(document, nullptr, result, static_cast<print_render_s*>(request));
}

void* tv_dll_control::print_create_map(const char* file, int* result, void* request) {
  if (file == nullptr) {
    if (result != nullptr) *result = ERROR_PARAMETER;
    return nullptr;
  }
  return tv_print::create_map(nullptr, file, result, static_cast<print_render_s*>(request));
}

// Answers ERROR_EOD for any page and leaves the output values untouched.
int tv_dll_control::print_get_page_props(void*, int, int*, int*, int*) { return ERROR_EOD; }

int tv_dll_control::print_render_page(void* map, void* page) {
  return tv_print::render_map_page(map, static_cast<print_page_s*>(page));
}

int tv_dll_control::print_destroy(void* map) {
  auto* job = static_cast<tv_print*>(map);
  if (job == nullptr) return 0;
  // An object without the stamp is refused, not deleted. The cast to tv_print is what lets delete
  // run its destructor.
  if (job->size != tv_print::SIZE_STAMP) return ERROR_PARAMETER;
  delete job;
  return 0;
}
