// print::query_options and the general tab: the sheet of pages built from
// the request, the copies of print::po they edit, and the choices stored
// back once the user confirms; the first tab's printer (or PDF file), page
// range, copies and collation.
#include "FrameWork/Print/proof/print_query.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Print/print/i_print.h"
#include "FrameWork/Print/print/page_list.h"
#include "FrameWork/Print/print/print_printer.h"
#include "FrameWork/Print/print/print_strings.h"
#include "FrameWork/Print/proof/proof_options.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/parameter.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_lock_status.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/printers.h"
#include "Platform/win/controls.h"
#include "Platform/win/images.h"
#include "Platform/win/printing.h"
#include "Platform/win/window.h"

using namespace win;

// Compiled from print_dialogs.rc and the pictures in art/.
int register_print_dialog_templates(HINSTANCE module);
int register_print_dialog_images(HINSTANCE module);

namespace {

constexpr int FIELD_REQUIRED = static_cast<int>(0x80000000u);
// A required decimal number from 1 to 100000.
constexpr int COPIES_FIELD = static_cast<int>(0x80000000u | 0x20000000u | 0x10000000u | 0x01000000u | 100000u);
constexpr int MAX_COPIES = 100000;
// An up-down control's range is 16 bits wide: its arrows stop here, and
// larger counts up to MAX_COPIES are typed.
constexpr int MAX_SPIN_COPIES = 65535;

// A null text is stored as an empty string, and one that is too long is cut to size - 1
// characters, so the target always ends with a NUL. Source and target must not overlap.
void copy_text(char* target, size_t size, const char* text) { std::snprintf(target, size, "%s", text ? text : ""); }

using print_query::checked;

void set_enabled(dialog_page* page, int id, bool enabled) {
  if (enabled) page->ctrl_enable(id);
  else page->ctrl_disable(id);
}

// With both sizes 0 and no LR_SHARED the picture loads at its stored size and belongs to the
// caller, who must delete it; pqo_general does so in its destructor. The result is null when the
// picture cannot be loaded.
HBITMAP picture(const char* name) {
  return static_cast<HBITMAP>(LoadImageA(print_query::module(), name, IMAGE_BITMAP, 0, 0, 0));
}

// The application's current menu-function parameters say "NoQuery".
bool no_query_requested() {
  // Without parameters the dialog is shown: a null or an empty text both mean that nothing was
  // asked for.
  const char* text = support::app()->c_function_params;
  if (!text || !*text) return false;
  parameter parameters;
  parameters.set_parameter_string(text);
  return parameters.is_no_query() != 0;
}

}  // namespace

namespace print_query {

// Takes the fields that the first tab edits out of the options, so that a cancelled dialog leaves
// those in print::po as they were. store_general is the way back: a field added to one must be
// added to the other.
print_general_s general_of(const print_options_s& options) {
  print_general_s general{};
  general.range_mode = options.range_mode;
  copy_text(general.range_text, sizeof general.range_text, options.range_text);
  general.copies = options.copies;
  general.reverse_order = options.reverse_order;
  general.to_file_mode = options.to_file_mode;
  general.collate = options.collate;
  copy_text(general.destination, sizeof general.destination, options.destination);
  general.pdf_action = options.pdf_action;
  return general;
}

// Called once the dialog is confirmed, or when it was not shown at all; the printer name and the
// device mode are not among these fields.
void store_general(const print_general_s& general, print_options_s* options) {
  options->range_mode = general.range_mode;
  copy_text(options->range_text, sizeof options->range_text, general.range_text);
  options->copies = general.copies;
  options->reverse_order = general.reverse_order;
  options->to_file_mode = general.to_file_mode;
  options->collate = general.collate;
  copy_text(options->destination, sizeof options->destination, general.destination);
  options->pdf_action = general.pdf_action;
}

// The header's counterpart of general_of. Two pages hold such a copy, the first tab for its check
// box and the head/foot tab for the texts, and query_options merges them at the end.
print_header_block_s header_of(const print_options_s& options) {
  print_header_block_s block{};
  block.header_flag = options.header_flag;
  block.header_vertical = options.header_vertical;
  block.header_horizontal = options.header_horizontal;
  copy_text(block.header_data, sizeof block.header_data, options.header_data);
  copy_text(block.footer_data, sizeof block.footer_data, options.footer_data);
  return block;
}

void store_header(const print_header_block_s& block, print_options_s* options) {
  options->header_flag = block.header_flag;
  options->header_vertical = block.header_vertical;
  options->header_horizontal = block.header_horizontal;
  copy_text(options->header_data, sizeof options->header_data, block.header_data);
  copy_text(options->footer_data, sizeof options->footer_data, block.footer_data);
}

// The static's initializer runs on the first call, so the templates and pictures are registered
// before any page here can use the handle. Later calls just return the handle. The pictures are
// registered only when the templates returned 0.
HINSTANCE module() {
  static const bool registered = [] {
    HINSTANCE own = proof_dialogs::module();
    return register_print_dialog_templates(own) == 0 && register_print_dialog_images(own) == 0;
  }();
  (void)registered;
  return proof_dialogs::module();
}

// Only BST_CHECKED counts; the indeterminate state reads as not checked.
bool checked(dialog_page* page, int id) { return page->bc_get(id) == BST_CHECKED; }

}  // namespace print_query

// ---- Building and running the dialog ----

namespace {

// The pages of the modules: every registered module's (QO_ALL_MODULES), or
// the one page of the module that prints the file type.
void add_module_pages(::dialog* sheet, int* count, query_options_s* request) {
  // Takes over a page made by a module: it goes into the sheet, or is deleted when there is no
  // room. False tells the loop over a module's pages to stop. The limit MAX_PAGES - 1 leaves a
  // slot open, which query_options can fill with the proof tab without a check of its own.
  auto add = [&](void* page) {
    auto* made = static_cast<dialog_page*>(page);
    // What does not pass as a page is not deleted either, since its type is then unknown.
    if (!dialog_page::is_valid_class(made)) return false;
    if (*count >= ::dialog::MAX_PAGES - 1) {
      delete made;
      return false;
    }
    sheet->pages[(*count)++] = made;
    return true;
  };
  if (request->flags & QO_ALL_MODULES) {
    for (int slot = 0;; ++slot) {
      dll_control* module = app_control::get_dll_control_class(slot);
      if (!module) break;
      // A module's pages are asked for by rising index until one is refused, at most 16 of them.
      // The break leaves this inner loop alone, so the next module still gets its turn.
      for (int index = 0; index < 16; ++index)
        if (!add(module->print_get_options_page_by_index(index, request))) break;
    }
  } else if (dll_control* module = app_control::get_dll_control_class_for_print(request->file_type)) {
    add(module->print_get_options_page_by_type(request->file_type, request));
  }
}

}  // namespace

// Returns 0 with the choices in print::po, or the dialog's negative result, in which case the
// pages' copies are dropped. The request is also the way to the results: settings, page_setup and
// the proof values are set in it before a successful return.
int print::query_options(query_options_s* request, const char* name) {
  query_options_s bare{};
  // A null request behaves like one without flags and gets the small form. The pages keep a
  // pointer to this object, so it is declared before the sheet and outlives it.
  query_options_s* q = request ? request : &bare;
  const uint32_t flags = q->flags;
  // 1.
  po.to_pdf = (flags & QO_PDF) ? 1 : 0;
  // Only the pointer is kept, and the head/foot preview reads it through the owner, so the name
  // must stay valid while the dialog is open.
  document_name = name;
  // 2.
  ::dialog sheet;
  sheet.hinstance = print_query::module();
  pqo_general* general = nullptr;
  pqo_page* page_setup = nullptr;
  pqo_header* head_foot = nullptr;
  prfp_options* proof_tab = nullptr;
  // Without a range and without a PDF there is a single page, and the flags that add tabs add
  // none. Either of the two flags leads to the property sheet.
  if (!(flags & (QO_RANGE | QO_PDF))) {
    sheet.mode = ::dialog::MODAL;
    general = new pqo_general(pqo_general::SMALL, this, q);
    sheet.pages[0] = general;
    q->page_setup = &po.setup;
  } else {
    sheet.mode = ::dialog::PROPERTY_SHEET;
    int count = 0;
    general = new pqo_general((flags & QO_PDF) ? pqo_general::PDF_TAB : pqo_general::PRINTER_TAB, this, q);
    sheet.pages[count++] = general;
    if (flags & QO_PAGE_SETUP) {
      i_print engine;
      // The setup is brought up to date before its page is made.
      engine.get_page_setup(&po.setup);
      page_setup = new pqo_page(this, q);
      sheet.pages[count++] = page_setup;
      // While the sheet is open the request points at the page's copy, so whoever reads the setup
      // through the request sees the edits made so far. Both ways out of this function must point
      // it back to print::po, because the page does not outlive the sheet.
      q->page_setup = &page_setup->setup;
    } else {
      q->page_setup = &po.setup;
    }
    if (flags & QO_HEAD_FOOT) {
      head_foot = new pqo_header(this, print_query::header_of(po));
      sheet.pages[count++] = head_foot;
    }
    // The module pages come after the fixed tabs and before the proof tab, and count carries the
    // next free slot through all of them.
    add_module_pages(&sheet, &count, q);
    if (flags & QO_PROOF) {
      proof_tab = new prfp_options();
      proof_tab->release = nullptr;
      proof_tab->template_name_ = static_cast<const char*>(q->page_data);
      proof_tab->template_instance = q->proof_instance;
      proof_tab->options = q->proof_options;
      proof_tab->column_limit = q->proof_column_limit;
      proof_tab->option_value = q->proof_option_value;
      sheet.pages[count++] = proof_tab;
    }
    std::snprintf(sheet.caption, sizeof sheet.caption, "%s", (flags & QO_PDF) ? "Generate PDF" : "Print");
  }
  // 3.
  if (no_query_requested()) {
    // No page is loaded or validated on this path. The pages still hold the copies made from
    // print::po in their constructors, so the storing below writes the former choices back, with
    // the PDF action as the one change.
    general->general.pdf_action = PDF_ACTION_NONE;
  } else {
    const int result = sheet.open();
    if (result < 0) {
      // The pages go with the sheet, so the request must not keep pointing into one of them.
      q->page_setup = &po.setup;
      return result;
    }
  }
  // 4.
  print_query::store_general(general->general, &po);
  // This is the shared print::po itself and not a snapshot: a later change to it shows through the
  // request.
  q->settings = &po;
  if (page_setup) po.setup = page_setup->setup;
  // The page's copy goes with the dialog; what it held is in print::po now.
  q->page_setup = &po.setup;
  if (head_foot) {
    // The order matters: store_header writes the flag of the head/foot tab's copy, and the next
    // line replaces it with the check box of the first tab. If the copy holds 1 and the user
    // cleared the box, 0 is what remains.
    print_query::store_header(head_foot->header, &po);
    po.header_flag = general->header.header_flag;
  }
  if (proof_tab) {
    q->proof_options = proof_tab->options;
    q->proof_column_limit = proof_tab->column_limit;
    q->proof_option_value = proof_tab->option_value;
  }
  return 0;
}

// ---- The first tab ----

pqo_general::pqo_general(kind form, print* owner, query_options_s* request)
    : owner(owner), request(request), form(form) {
  const char* name = form == SMALL ? "QueryOptions02Dlg" : form == PDF_TAB ? "QueryOptions01apDlg" : "QueryOptions01aDlg";
  std::snprintf(template_name, sizeof template_name, "%s", name);
  module = print_query::module();
  // The copies are made here and not in load(), because query_options reads them even when the
  // dialog is not opened.
  general = print_query::general_of(print::po);
  header = print_query::header_of(print::po);
}

// The picture control only displays the bitmaps; the page loaded them and has to delete them.
pqo_general::~pqo_general() {
  if (collated) DeleteObject(collated);
  if (uncollated) DeleteObject(uncollated);
}

// Fills the controls from the copies and from print::po, and returns 1, or the negative result of
// the printer list. The dependent controls are updated last, since their state is read from the
// boxes set before.
int pqo_general::load() {
  const uint32_t flags = request_flags();
  print_options_s& po = print::po;
  // 1.
  if (!collated) collated = picture("PRINT_COLLATED");
  if (!uncollated) uncollated = picture("PRINT_UNCOLLATED");
  // 2.
  if (form == PDF_TAB) {
    tc_set_utf(ID_PDF_FILE, general.destination);
    cb_load_list(print_query::module(), ID_PDF_RESULT, print_strings::PDF_ACTION_BASE);
    cb_select_lb_item(ID_PDF_RESULT, general.pdf_action);
  } else {
    xStringPool printers("Printers");
    const int listed = owner->get_printer_list(&printers);
    if (listed < 0) return listed;
    const char* names = printers.get_string_pointer(0);
    const int size = printers.get_pool_size();
    // The pool is one run of names, each ended by a NUL, so a step is the name's length plus one.
    // With "Lab" and "Hall" the positions are 0 and 4, and 9 equals the size and ends the loop.
    // Empty names are passed over.
    for (int at = 0; names && at < size; at += static_cast<int>(std::strlen(names + at)) + 1)
      if (names[at]) cb_add_string(ID_PRINTER, names + at);
    // The default printer is used only when none was chosen before. If the name is then not
    // selected in the list, show_printer_status finds no selection and empties it again.
    if (!po.printer_name[0]) owner->get_default_printer(po.printer_name);
    cb_select_lb_string_exact(ID_PRINTER, -1, po.printer_name);
    show_printer_status();
  }
  // 3.
  if (!(flags & QO_HEAD_FOOT)) ctrl_hide(ID_PROOF_HEAD);
  else bc_set(ID_PROOF_HEAD, header.header_flag ? BST_CHECKED : BST_UNCHECKED);
  // 4.
  if (flags & QO_RANGE) {
    int mode = general.range_mode;
    // A choice that the request hides or disables must not stay selected, because the user could
    // not see or change it. A stored PO_RANGE_LIST with QO_HIDE_LIST, for example, comes up as
    // PO_RANGE_ALL. The copy itself changes only in validate().
    if ((flags & (QO_DISABLE_CURRENT | QO_HIDE_CURRENT)) && mode == PO_RANGE_CURRENT) mode = PO_RANGE_ALL;
    if ((flags & (QO_DISABLE_LIST | QO_HIDE_LIST)) && mode == PO_RANGE_LIST) mode = PO_RANGE_ALL;
    // The four range buttons have consecutive ids in the order of the modes, so mode 2 is
    // ID_RANGE_ALL + 2. validate() counts the same way, and a new id in between would break both.
    if (mode >= 0 && mode <= 3) bc_set(ID_RANGE_ALL + mode, BST_CHECKED);
    tc_set(ID_RANGE_TEXT, general.range_text);
  } else {
    // This relies on the range controls' ids being one unbroken run that ends with ID_RANGE_TEXT.
    for (int id = ID_RANGE_ALL; id <= ID_RANGE_TEXT; ++id) ctrl_hide(id);
  }
  // 5.
  if (form == PRINTER_TAB) {
    bc_set(ID_REVERSE, general.reverse_order ? BST_CHECKED : BST_UNCHECKED);
    bc_set(ID_TO_FILE, general.to_file_mode ? BST_CHECKED : BST_UNCHECKED);
    tc_set(ID_COPIES, general.copies);
    udc_set_range(ID_COPIES_UPDOWN, MAX_SPIN_COPIES, 1);
    bc_set(ID_COLLATE, general.collate ? BST_CHECKED : BST_UNCHECKED);
  }
  // 6.
  if (request && request->range_caption) tc_set(ID_RANGE_GROUP, request->range_caption);
  if (request && request->all_caption) tc_set(ID_RANGE_ALL, request->all_caption);
  if (request && request->current_caption) tc_set(ID_RANGE_CURRENT, request->current_caption);
  if (flags & QO_DISABLE_CURRENT) ctrl_disable(ID_RANGE_CURRENT);
  if (flags & QO_HIDE_CURRENT) ctrl_hide(ID_RANGE_CURRENT);
  if (flags & QO_DISABLE_LIST) {
    ctrl_disable(ID_RANGE_LIST);
    ctrl_disable(ID_RANGE_TEXT);
  }
  if (flags & QO_HIDE_LIST) {
    ctrl_hide(ID_RANGE_LIST);
    ctrl_hide(ID_RANGE_TEXT);
  }
  // 7.
  update_dependent_controls();
  return 1;
}

// Brings the controls that depend on others into line. It has to run after a change to the range
// buttons, the collate box or the device mode.
void pqo_general::update_dependent_controls() {
  const uint32_t flags = request_flags();
  // With either list flag the text field is left alone; otherwise checking the list button would
  // enable a field that load() disabled.
  if (!(flags & QO_HIDE_LIST) && !(flags & QO_DISABLE_LIST)) set_enabled(this, ID_RANGE_TEXT, checked(this, ID_RANGE_LIST));
  if (form != PRINTER_TAB) return;
  const bool collate = checked(this, ID_COLLATE);
  ss_set_image(ID_COLLATE_PICTURE, collate ? collated : uncollated);
  // dmFields tells which members of the device mode are in use. Without a device mode both answers
  // are false, so collation and copies are disabled, and validate() then leaves the number of
  // copies as it was.
  const DEVMODEA* mode = print::po.dev_mode;
  const bool collates = mode && (mode->dmFields & DM_COLLATE);
  const bool copies = mode && (mode->dmFields & DM_COPIES);
  set_enabled(this, ID_COLLATE, collates);
  set_enabled(this, ID_COLLATE_PICTURE, collates);
  set_enabled(this, ID_COPIES, copies);
  set_enabled(this, ID_COPIES_UPDOWN, copies);
}

// Reads the selected printer into print::po and shows its state. It returns ERROR_EOD without a
// usable name and the negative result of a failed query; load() and action() go on in either case,
// with "(unknown)" shown.
int pqo_general::show_printer_status() {
  print_options_s& po = print::po;
  // The list's text is read only when it fits the options' name.
  char name[PO_PRINTER_NAME_SIZE] = {};
  const int index = cb_get_lb_current_selection(ID_PRINTER);
  const LRESULT length = index < 0 ? -1 : SendDlgItemMessageA(hw_page, ID_PRINTER, CB_GETLBTEXTLEN, index, 0);
  // The length excludes the NUL, so a name of PO_PRINTER_NAME_SIZE - 1 characters still fits. No
  // selection gives -1, and the name stays empty.
  if (length >= 0 && length < PO_PRINTER_NAME_SIZE) cb_get_lb_item(ID_PRINTER, index, name);
  // The name goes straight into the shared options, not into the page's copy, because the status
  // query and the properties dialog work from there.
  copy_text(po.printer_name, sizeof po.printer_name, name);
  const char* const unknown = "(unknown)";
  auto show = [&](int id, const char* text) { tc_set(id, text && *text ? text : unknown); };
  if (!name[0]) {
    for (int id : {ID_STATUS, ID_PAPER, ID_WHERE, ID_ORIENTATION}) show(id, nullptr);
    return ERROR_EOD;
  }
  // A device mode made for another printer does not describe this one.
  if (po.dev_mode && std::strncmp(po.dev_mode->dmDeviceName, name, sizeof po.dev_mode->dmDeviceName - 1) != 0) {
    // A device mode holds at most 31 characters of the name, so a longer one is compared by that
    // part. The pointer must be cleared after freeing, since other methods test it for null.
    print_printer::free_device_mode(po.dev_mode);
    po.dev_mode = nullptr;
  }
  printer_status_s status{};
  const int result = i_print::get_printer_status(&po, &status);
  show(ID_STATUS, result < 0 ? nullptr : status.status_text);
  show(ID_PAPER, result < 0 ? nullptr : status.paper_name);
  show(ID_WHERE, result < 0 ? nullptr : status.location);
  show(ID_ORIENTATION, result < 0 ? nullptr : status.orientation_text);
  // The device mode may have been dropped above, and with it the ground for enabling copies and
  // collation.
  update_dependent_controls();
  return result < 0 ? result : 0;
}

int pqo_general::action() {
  switch (c_id) {
    case ID_PRINTER:
      if (c_ac == CBN_SELCHANGE) show_printer_status();
      return 0;
    case ID_PROPERTIES:
      if (c_ac == BN_CLICKED) printer_properties();
      return 0;
    case ID_RANGE_ALL:
    case ID_RANGE_CURRENT:
    case ID_RANGE_CHANGED:
    case ID_RANGE_LIST:
    case ID_COLLATE:
      if (c_ac == BN_CLICKED) update_dependent_controls();
      return 0;
    case ID_COLLATE_PICTURE:
      if (c_ac == BN_CLICKED) {
        // Setting a check from code sends no BN_CLICKED, so the update that a click on the box
        // itself would bring has to be called here.
        bc_set(ID_COLLATE, checked(this, ID_COLLATE) ? BST_UNCHECKED : BST_CHECKED);
        update_dependent_controls();
      }
      return 0;
    case ID_BROWSE:
      if (c_ac == BN_CLICKED) browse_pdf_file();
      return 0;
    default:
      return 0;
  }
}

// Edits the device mode in print::po for the selected printer. The printer is queried first, so
// that one that cannot be reached is reported before anything is opened.
int pqo_general::printer_properties() {
  print_options_s& po = print::po;
  print_printer::register_backend();
  platform::printer_info info;
  uint32_t error = 0;
  if (!platform::printer_describe(po.printer_name, &info, &error)) {
    const bool server_gone = error == 1722;  // RPC_S_SERVER_UNAVAILABLE
    mb::internal(server_gone ? "Remote Print Server not Available" : "i_print::query_printer_settings", 1,
                 static_cast<int>(error));
    // The Windows error goes into the low 16 bits of the result: 1722 is 0x06BA, which gives
    // ERROR_WINDOWS_API | 0x06BA.
    return ERROR_WINDOWS_API | static_cast<int>(error & 0xFFFF);
  }
  if (!po.dev_mode) {
    DEVMODEA* mode = nullptr;
    const uint32_t made = print_printer::open_device_mode(po.printer_name, &mode);
    if (made) {
      mb::internal("i_print::query_printer_settings", 2, static_cast<int>(made));
      return ERROR_WINDOWS_API | static_cast<int>(made & 0xFFFF);
    }
    // print::po owns the device mode from here on; show_printer_status frees it when a printer of
    // another name is selected.
    po.dev_mode = mode;
  }
  ::printer_properties page(po.dev_mode);
  // The page is a local object, so its release function must not delete it.
  page.release = &proof_dialogs::keep_page;
  if (proof_dialogs::open_modal(&page, nullptr) == 0) show_printer_status();
  return 0;
}

int pqo_general::browse_pdf_file() {
  file_browse_s request{};
  char title[] = "Destination PDF File";
  // In list form, each text ended by a NUL and the list by another (the
  // literal's own): the dialog reads the list to that second NUL, and read
  // the "|" form past the end of the array.
  char filters[] = "PDF Files (*.pdf)\0*.pdf\0All Files (*.*)\0*.*\0";
  request.instance = print_query::module();
  request.owner = hw_page;
  request.title = title;
  request.filters = filters;
  request.flags = 0x18000;
  tc_get_utf(ID_PDF_FILE, request.file_name, sizeof request.file_name);
  // The dialog starts in the folder of the file named so far.
  if (request.file_name[0] && file::get_path(request.file_name, request.path, sizeof request.path) >= 0 &&
      request.path[0])
    request.flags |= FB_KEEP_PATH;
  const int result = browse::save_file(&request);
  // The field changes only on a result of 0; otherwise the name typed so far stays.
  if (result == 0) tc_set_utf(ID_PDF_FILE, request.file_name);
  return result;
}

// Checks the fields and moves them into the copies, and returns 0 when all are accepted. Fields
// before a failing one are already in the copies by then, which does no harm to the general
// options, as query_options stores them only after the dialog succeeds.
int pqo_general::validate() {
  const uint32_t flags = request_flags();
  print_options_s& po = print::po;
  // 1.
  if (form == PDF_TAB) {
    char file[PO_DESTINATION_SIZE] = {};
    if (tc_get_field_utf(ID_PDF_FILE, "PDF File", file, sizeof file, FIELD_REQUIRED, nullptr) < 0)
      return print_query::fail_on(ID_PDF_FILE);
    if (!file::is_qualified_filename(file)) {
      mb::ok(print_query::module(), print_strings::MSG_PDF_NOT_QUALIFIED);
      return print_query::fail_on(ID_PDF_FILE);
    }
    // The file need not exist yet, but one that does must be open to writing. A code of 5, access
    // denied, shows the message with the system's text, while 2 passes.
    const int status = file::get_file_open_status(file, file::FO_WRITE);
    if (status < 0 && (status & 0xFFFF) != 2) {  // any failure but "file not found"
      char text[support::WINDOWS_ERROR_TEXT_SIZE] = {};
      support::translate_windows_error(status, text, 1);
      mb::ok(print_query::module(), print_strings::MSG_PDF_ACCESS, text);
      return print_query::fail_on(ID_PDF_FILE);
    }
    copy_text(general.destination, sizeof general.destination, file);
    const int action = cb_get_lb_current_selection(ID_PDF_RESULT);
    // Without a selection the former action stays.
    if (action >= 0) general.pdf_action = action;
  } else {
    // 2.
    char name[PO_PRINTER_NAME_SIZE] = {};
    if (cb_get_field(ID_PRINTER, "Printer Name", name, sizeof name, FIELD_REQUIRED, nullptr) < 0)
      return print_query::fail_on(ID_PRINTER);
    copy_text(po.printer_name, sizeof po.printer_name, name);
  }
  // 3.
  if (flags & QO_RANGE) {
    // The value -1 stands for no button checked, which is possible because load() checks none for
    // a stored mode outside 0 to 3.
    int mode = -1;
    for (int choice = 0; choice <= 3; ++choice)
      if (checked(this, ID_RANGE_ALL + choice)) mode = choice;
    if (mode < 0) {
      mb::ok(print_query::module(), print_strings::MSG_SELECT_RANGE);
      return print_query::fail_on(ID_RANGE_ALL);
    }
    if (mode == PO_RANGE_LIST) {
      char text[PO_RANGE_TEXT_SIZE] = {};
      if (tc_get_field(ID_RANGE_TEXT, "Page Range", text, sizeof text, FIELD_REQUIRED, nullptr) < 0)
        return print_query::fail_on(ID_RANGE_TEXT);
      i_print engine;
      mem_acd_s pages{};
      char error[256] = {};
      const int parsed = engine.parse_page_range(text, &pages, error);
      // The pages are parsed just to test the text, which is what gets stored. Releasing the list
      // before looking at the result covers the failing paths too.
      page_list::release(&pages);
      if (parsed < 0) {
        // A severe error is returned as it is, without a message here; for any other the user sees
        // the parser's text and can correct the field.
        if (IsSevere(parsed)) return parsed;
        mb::ok(print_query::module(), print_strings::MSG_BAD_RANGE, error);
        return print_query::fail_on(ID_RANGE_TEXT);
      }
      // The text is replaced only in list mode, so choosing all pages keeps the last list for
      // another time.
      copy_text(general.range_text, sizeof general.range_text, text);
    }
    general.range_mode = mode;
  }
  // 4.
  if (flags & QO_HEAD_FOOT) header.header_flag = checked(this, ID_PROOF_HEAD) ? 1 : 0;
  // 5.
  if (form == PRINTER_TAB) {
    general.reverse_order = checked(this, ID_REVERSE) ? 1 : 0;
    general.to_file_mode = checked(this, ID_TO_FILE) ? 1 : 0;
    if (IsWindowEnabled(GetDlgItem(hw_page, ID_COPIES))) {
      char text[32] = {};
      uint64_t copies = 0;
      if (tc_get_field(ID_COPIES, "Copies", text, sizeof text, COPIES_FIELD, &copies) < 0)
        return print_query::fail_on(ID_COPIES);
      // The comparison must come before the assignment below. Going from 1 copy to 3 sets the
      // flag, while confirming an unchanged 3 does not; nothing here clears it again.
      if (static_cast<int32_t>(copies) != general.copies) po.flags |= PO_OVERRIDE_DEVICE;
      general.copies = static_cast<int32_t>(copies);
    }
    general.collate = checked(this, ID_COLLATE) ? 1 : 0;
  }
  return 0;
}
