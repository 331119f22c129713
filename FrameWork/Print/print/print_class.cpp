// The `print` object's own fields and the small setters around a job: the
// destination file, the printer, the range (kept by the options instead).
#include <cstring>

#include "FrameWork/Print/print/print.h"
#include "FrameWork/Print/print/print_detail.h"
#include "FrameWork/Print/print/print_printer.h"
#include "FrameWork/Support/core/result_codes.h"

print::print() {
  po.copies = 1;
  po.reverse_order = 0;
  po.to_file_mode = 0;
  po.collate = 1;
  po.setup.paper_size = 1;
  po.setup.paper_source = 0;
  po.setup.orientation = 1;
}

print::~print() {
  print_printer::free_device_mode(po.dev_mode);
  po.dev_mode = nullptr;
}

int print::set_destination_file(const char* name) {
  print_detail::copy_text(po.destination, PO_DESTINATION_SIZE, name);
  return 0;
}

int print::set_printer(const char* name) {
  print_detail::copy_text(po.printer_name, PO_PRINTER_NAME_SIZE, name);
  return 0;
}

int print::get_printer(char* name) {
  if (!name) return ERROR_PARAMETER;
  print_detail::copy_text(name, PO_PRINTER_NAME_SIZE, po.printer_name);
  return 0;
}

int print::set_range(int, const char*) { return 0; }
