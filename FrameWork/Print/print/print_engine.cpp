// The print engine's life: built empty for one job, and at its end closing
// what is still open (the spooler document, the device context, the page
// list, a device mode it obtained).
#include "FrameWork/Print/print/i_print.h"

#include "FrameWork/Print/print/page_list.h"
#include "FrameWork/SGML/html/html_render.h"

i_print::i_print() = default;

i_print::~i_print() {
  page_list::release(&options.pages);
}
