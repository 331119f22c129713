// The context scanner's life: construction, binding a document, a file, an
// access bundle or an edit exchange, the scan range, progress display,
// closing and resetting.
#include "FrameWork/SGML/html/html_file_scan.h"

#include <cstring>
#include <new>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {
// Ties a scanner to one document through an access bundle and records the range that a later scan
// walks. The binding calls share one pattern: refuse if something is bound, obtain the bundle,
// then set the document and a range over all of it, so a narrower range must be set after binding.
// Ownership lives in the control flags, which close reads to decide what to delete. Closing drops
// the binding, while reset empties the results of a scan.
constexpr char scan_class_name[] = "html_file_scan";
}

html_file_scan::html_file_scan() {
  size_stamp = sizeof(html_file_scan);
  std::memcpy(class_name, scan_class_name, sizeof scan_class_name);
}

html_file_scan::~html_file_scan() {
  close(0);
  size_stamp = 0;
  class_name[0] = 0;
}

int html_file_scan::is_valid_class(const html_file_scan* scan) {
  // The stamp is tested first, then the name with its NUL: 15 bytes, which fit the 16-byte field.
  if (!scan || scan->size_stamp != sizeof(html_file_scan)) return 0;
  return std::memcmp(scan->class_name, scan_class_name, sizeof scan_class_name) == 0 ? 1 : 0;
}

// The internal-error box unless silent; gives the code back.
int html_file_scan::refuse(const char* method, int step, int code) {
  if (!(control_flags & HFS_SILENT)) mb::internal(method, step, -1);
  return code;
}

// Binding twice without close is refused.
int html_file_scan::bind_check(const char* method) {
  if (document) return refuse(method, 1, ERROR_CONTEXT);
  if (access) return refuse(method, 2, ERROR_CONTEXT);
  return 0;
}

void html_file_scan::whole_document_range() {
  range_start_x = range_start_y = 0;
  range_end_x = 0;
  // The end is column 0 of the line numbered by the total, so 10 lines give an end of (0, 10).
  range_end_y = document ? document->get_total_lines() : 0;
}

// A new owned bundle over the whole of a document.
int html_file_scan::create_access(mapped_data* target) {
  auto* bundle = new (std::nothrow) sgml_access();
  if (!bundle) return ERROR_MEMORY;
  // The member is assigned only after setup succeeds, so a failure leaves the scanner unbound and
  // free to try again.
  if (const int rc = bundle->setup(target, -1, -1, -1, -1); rc < 0) {
    delete bundle;
    return rc;
  }
  access = bundle;
  control_flags |= HFS_OWN_ACCESS;
  return 0;
}

int html_file_scan::set_file(const char* path) {
  if (const int rc = bind_check("html_file_scan::set_file"); rc < 0) return rc;
  if (!path) return ERROR_PARAMETER;
  auto* bundle = new (std::nothrow) sgml_access();
  if (!bundle) return ERROR_MEMORY;
  // The scanner only reads: a read-only map leaves the file open to other
  // readers and writers, a second scanner of the same file included.
  if (const int rc = bundle->set_file(path, static_cast<uint32_t>(MD_MAP_READ_ONLY)); rc < 0) {
    delete bundle;
    return rc;
  }
  access = bundle;
  control_flags |= HFS_OWN_ACCESS;
  // The document is taken from the bundle without HFS_OWN_DOCUMENT, so close deletes the bundle
  // alone.
  document = bundle->parse.get_mapped_data();
  whole_document_range();
  return 0;
}

int html_file_scan::set_mapped_data(mapped_data* target) {
  if (const int rc = bind_check("html_file_scan::set_mapped_data"); rc < 0) return rc;
  if (!target) return ERROR_PARAMETER;
  if (const int rc = create_access(target); rc < 0) return rc;
  document = target;
  whole_document_range();
  return 0;
}

int html_file_scan::set_sgml_access(sgml_access* bundle) {
  if (const int rc = bind_check("html_file_scan::set_sgml_access"); rc < 0) return rc;
  if (!bundle) return ERROR_PARAMETER;
  // No ownership flag is set here: the caller keeps the bundle and must let it outlive the
  // binding.
  access = bundle;
  document = bundle->parse.get_mapped_data();
  whole_document_range();
  return 0;
}

int html_file_scan::set_edit_data_exchange(edit_data_exchange* given) {
  exchange = given;
  if (given && given->document) {
    const uint32_t silent = control_flags & HFS_SILENT;
    // A refusal because something is bound already is no failure here.
    control_flags |= HFS_SILENT;
    // The result is dropped on purpose. If nothing could be bound, document is still null and
    // set_end_point below reports it.
    set_mapped_data(given->document);
    // Only the silent bit is put back, since the binding may have added HFS_OWN_ACCESS, which must
    // survive.
    control_flags = (control_flags & ~HFS_SILENT) | silent;
  }
  if (!given) return refuse("html_file_scan::set_end_point", 1, ERROR_PARAMETER);
  return set_end_point(given->caret_column, given->caret_line);
}

int html_file_scan::set_data_range(int x1, int y1, int x2, int y2) {
  if (!document) return refuse("html_file_scan::set_data_range", 1, ERROR_PARAMETER);
  range_start_x = x1;
  range_start_y = y1;
  range_end_x = x2;
  range_end_y = y2;
  // A -1 in either end coordinate discards both: an end of (-1, 7) becomes column 0 of the total
  // line count. The start stays as given.
  if (x2 == -1 || y2 == -1) {
    range_end_x = 0;
    range_end_y = document->get_total_lines();
  }
  return 0;
}

int html_file_scan::set_end_point(int x, int y) {
  if (!document) return refuse("html_file_scan::set_end_point", 1, ERROR_PARAMETER);
  // A line equal to the total is accepted, because that is where a whole-document range ends.
  if (y > document->get_total_lines()) return refuse("html_file_scan::set_end_point", 2, ERROR_PARAMETER);
  range_end_x = x;
  range_end_y = y;
  return 0;
}

int html_file_scan::set_progress_display(progress* window, const char* text) {
  progress_window = window;
  progress_text = text;
  progress_mode = 0;
  // In mode 0 the tokenizer gets the window, and only if a bundle is already bound.
  if (access) access->parse.set_progress_mode(window, text, nullptr);
  return 0;
}

int html_file_scan::set_progress_display(progress* window, int base, int total) {
  progress_window = window;
  progress_count = base;
  progress_total = total;
  progress_mode = 1;
  // No percentage equals -1, so the first one counted is shown. With base 500 and total 2000, an
  // item of length 20 gives 520 / 20 = 26.
  progress_last = -1;
  return 0;
}

int html_file_scan::close(int reset_too) {
  if (access && (control_flags & HFS_OWN_ACCESS)) delete access;
  if (document && (control_flags & HFS_OWN_DOCUMENT)) delete document;
  access = nullptr;
  document = nullptr;
  // This also drops HFS_SILENT, so a caller who wants silence must ask again after closing.
  control_flags = 0;
  if (reset_too) reset();
  return 0;
}

int html_file_scan::reset() {
  stack.acd.used = 0;
  for (mem_object* pool : {&name_pool, &class_pool, &object_pool}) {
    if (pool->is_allocated()) {
      // The used records are cleared before the count drops to 0, as the count gives the size: 3
      // records are 96 bytes. The pools stay allocated for the next scan.
      std::memset(pool->get_pointer(), 0, static_cast<size_t>(pool->acd.used) * sizeof(cfs_name_s));
      pool->acd.used = 0;
    }
  }
  // Pool records point into this string storage, so both are emptied together.
  if (strings.is_pool_allocated()) strings.reset();
  std::memset(presence, 0, sizeof presence);
  std::memset(tag_positions, 0, sizeof tag_positions);
  table_count = table_level = 0;
  breaks_after.clear();
  // Here -1 means no open table, row or cell; 0 would be a valid stack index.
  current_table = current_row = current_cell = -1;
  row_start_x = row_start_y = cell_start_x = cell_start_y = 0;
  return 0;
}

dtd* html_file_scan::get_dtd() const {
  return document ? static_cast<dtd*>(document->document_dtd) : nullptr;
}
