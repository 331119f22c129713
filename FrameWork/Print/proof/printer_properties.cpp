// "Printer Properties": what a CUPS queue lets a job choose (paper, source,
// orientation, copies, collation), edited in the printer's device mode that
// the print options keep. Copies and collation are offered only when the
// device mode says the printer supports them.
#include <cstdio>

#include "FrameWork/Print/print/print_strings.h"
#include "FrameWork/Print/proof/print_query.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/controls.h"
#include "Platform/win/printing.h"

using namespace win;

namespace {

// A required decimal number from 1 to 32767 (the device mode's count is short).
constexpr int DEVICE_MAX_COPIES = 32767;
// The limit 32767 (0x7FFF) fills only the low 15 bits, and the lowest flag is bit 24, so the limit
// and the flags share one word without overlapping.
constexpr int DEVICE_COPIES_FIELD =
    static_cast<int>(0x80000000u | 0x20000000u | 0x10000000u | 0x01000000u | DEVICE_MAX_COPIES);
using print_query::PAPER_SOURCE_LAST;

}  // namespace

// The device mode is edited in place through this pointer, so it must outlive the dialog. A null
// one is allowed: load() and ok() then return without touching the controls.
printer_properties::printer_properties(DEVMODEA* mode) : mode(mode) {
  std::snprintf(template_name, sizeof template_name, "PrinterPropertiesDlg");
  module = print_query::module();
}

int printer_properties::load() {
  if (!mode) return 1;
  paper_count = print_query::load_papers(papers, print_query::PAPER_LIMIT);
  // ok() uses the selected list position as an index into papers, so the entries must stay in
  // array order.
  for (int i = 0; i < paper_count; ++i) {
    cb_add_string(ID_PAPER, print_query::shown_paper_name(papers[i].name));
    if (papers[i].code == mode->dmPaperSize) cb_select_lb_item(ID_PAPER, i);
  }
  cb_load_list(print_query::module(), ID_SOURCE, print_strings::PAPER_SOURCE_BASE);
  const int source = mode->dmDefaultSource;
  // The list position is itself the stored source value. A value outside 0 to PAPER_SOURCE_LAST
  // selects the first entry instead.
  cb_select_lb_item(ID_SOURCE, source >= 0 && source <= PAPER_SOURCE_LAST ? source : 0);
  const bool landscape = mode->dmOrientation == DMORIENT_LANDSCAPE;
  bc_set(ID_PORTRAIT, landscape ? BST_UNCHECKED : BST_CHECKED);
  bc_set(ID_LANDSCAPE, landscape ? BST_CHECKED : BST_UNCHECKED);
  tc_set(ID_COPIES, mode->dmCopies > 0 ? mode->dmCopies : 1);
  udc_set_range(ID_COPIES_UPDOWN, DEVICE_MAX_COPIES, 1);
  bc_set(ID_COLLATE, mode->dmCollate ? BST_CHECKED : BST_UNCHECKED);
  // ok() tests the same two field bits, so a control disabled here is not read back and its value
  // in the device mode stays as it was.
  if (!(mode->dmFields & DM_COPIES)) {
    ctrl_disable(ID_COPIES);
    ctrl_disable(ID_COPIES_UPDOWN);
  }
  if (!(mode->dmFields & DM_COLLATE)) ctrl_disable(ID_COLLATE);
  return 1;
}

int printer_properties::ok() {
  if (!mode) return 0;
  int copies = mode->dmCopies;
  // Copies are checked before anything is stored. A rejected entry therefore leaves the whole
  // device mode unchanged.
  if (mode->dmFields & DM_COPIES) {
    char text[32] = {};
    uint64_t value = 0;
    if (tc_get_field(ID_COPIES, "Copies", text, sizeof text, DEVICE_COPIES_FIELD, &value) < 0)
      return print_query::fail_on(ID_COPIES);
    copies = static_cast<int>(value);
  }
  const int paper = cb_get_lb_current_selection(ID_PAPER);
  // With no valid selection the old paper size stays and its field bit is not added.
  if (paper >= 0 && paper < paper_count) {
    mode->dmPaperSize = static_cast<short>(papers[paper].code);
    mode->dmFields |= DM_PAPERSIZE;
  }
  const int source = cb_get_lb_current_selection(ID_SOURCE);
  if (source >= 0) {
    mode->dmDefaultSource = static_cast<short>(source);
    mode->dmFields |= DM_DEFAULTSOURCE;
  }
  mode->dmOrientation = bc_get(ID_LANDSCAPE) == BST_CHECKED ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  mode->dmFields |= DM_ORIENTATION;
  // The cast to short loses nothing, because the accepted range ends at 32767.
  if (mode->dmFields & DM_COPIES) mode->dmCopies = static_cast<short>(copies);
  if (mode->dmFields & DM_COLLATE) mode->dmCollate = bc_get(ID_COLLATE) == BST_CHECKED ? 1 : 0;
  return 0;
}
