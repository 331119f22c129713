// The print engine's life: built empty for one job, and at its end closing
// what is still open (the spooler document, the device context, the page
// list, a device mode it obtained).
#include "FrameWork/Print/print/i_print.h"

#include "FrameWork/Print/print/page_list.h"
#include "FrameWork/Print/print/print_printer.h"
#include "FrameWork/SGML/html/html_render.h"
#include "Platform/win/printing.h"

i_print::i_print() = default;

i_print::~i_print() {
  if (document_started && dc) win::AbortDoc(dc);
  if (printer_dc) win::DeleteDC(printer_dc);
  page_list::release(&options.pages);
  if ((options.flags & PO_DEVMODE_OWNED) && options.dev_mode) print_printer::free_device_mode(options.dev_mode);
}
