// The "Page Setup" and "Head/Foot" tabs of the print options: paper source
// and size, margins and orientation; the header and footer margins and
// HTML, checked for substitution codes and HTML errors before they are
// accepted, with the code dialog, the preview and the default texts.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Dialog/controls/result_list.h"
#include "FrameWork/Print/print/i_print.h"
#include "FrameWork/Print/print/print_strings.h"
#include "FrameWork/Print/proof/print_query.h"
#include "FrameWork/Print/proof/proof_options.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/SGML/html/html_render.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/win_error.h"
#include "FrameWork/Support/strings/xstring_resource.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/win/controls.h"
#include "Platform/win/images.h"
#include "Platform/win/menu.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Margins: a measurement in absolute units, required.
constexpr int MEASURE_FIELD = static_cast<int>(SD_REQUIRED | SD_ABSOLUTE_UNITS);
using print_query::PAPER_SOURCE_LAST;
// head_translate writes at most 4095 characters and the NUL.
constexpr int HEAD_OUTPUT_SIZE = 4096;

using print_query::checked;

// Compares two ASCII names without regard to case (no locale).
bool name_before(const pqo_page::paper_s& a, const pqo_page::paper_s& b) {
  // The loop ends at the first difference or at a shared NUL. Equal names return false, as
  // std::stable_sort requires. "A4" against "a5" ties on the letter, then '4' < '5' gives true.
  // The unsigned casts keep bytes above 127 from comparing as negative.
  for (int i = 0;; ++i) {
    const int x = static_cast<unsigned char>(a.name[i]), y = static_cast<unsigned char>(b.name[i]);
    const int lx = (x >= 'A' && x <= 'Z') ? x + 32 : x, ly = (y >= 'A' && y <= 'Z') ? y + 32 : y;
    if (lx != ly || !x) return lx < ly;
  }
}

}  // namespace

int print_query::load_papers(paper_s* papers, int limit) {
  int count = 0;
  for (int code = 1; code <= 99 && count < limit; ++code) {
    const char* name = print_strings::text(print_strings::PAPER_NAME_BASE + code);
    // A missing name ends the whole list, while "--" below drops just its own code and the later
    // codes keep their numbers.
    if (!name) break;
    if (std::strcmp(name, "--") == 0) continue;
    std::snprintf(papers[count].name, PAPER_NAME_SIZE, "%s", name);
    // The code is stored beside the name because position stops matching it after a skip: if code
    // 2 is "--", code 3 lands at index 1.
    papers[count++].code = static_cast<uint8_t>(code);
  }
  return count;
}

// ---- Page Setup ----

pqo_page::pqo_page(print* owner, query_options_s* request) : owner(owner), request(request) {
  std::snprintf(template_name, sizeof template_name, "QueryOptions01bDlg");
  module = print_query::module();
  // exitpage compares the controls with this copy to find out what the user changed.
  setup = print::po.setup;
}

pqo_page::~pqo_page() {
  // LoadImageA without LR_SHARED leaves these bitmaps to the page, so they are deleted here.
  if (portrait) DeleteObject(portrait);
  if (landscape) DeleteObject(landscape);
}

int pqo_page::load() {
  // 1.
  if (!portrait) portrait = static_cast<HBITMAP>(LoadImageA(module, "PRINT_PORTRAIT", IMAGE_BITMAP, 0, 0, 0));
  // The null test lets load run again without leaking the earlier bitmap.
  if (!landscape) landscape = static_cast<HBITMAP>(LoadImageA(module, "PRINT_LANDSCAPE", IMAGE_BITMAP, 0, 0, 0));
  sgml_dialog measures;
  measures.set_defaults(module, hw_page);
  // 2.
  cb_load_list(print_query::module(), ID_SOURCE, print_strings::PAPER_SOURCE_BASE);
  // The list index is the stored source number itself, so a value past the last entry is pulled
  // back: 20 becomes 15.
  if (setup.paper_source > PAPER_SOURCE_LAST) setup.paper_source = PAPER_SOURCE_LAST;
  cb_select_lb_item(ID_SOURCE, setup.paper_source);
  // 3.
  paper_count = print_query::load_papers(papers, PAPER_LIMIT);
  // Sorting comes before filling, so that a list index is also an index into papers. exitpage
  // relies on this, so the combo box must keep the order of insertion. Papers with equal names
  // stay in code order.
  std::stable_sort(papers, papers + paper_count, name_before);
  for (int i = 0; i < paper_count; ++i) {
    cb_add_string(ID_SIZE, print_query::shown_paper_name(papers[i].name));
    // If no paper has the stored code, nothing is selected here, and exitpage refuses to go on
    // without a size.
    if (papers[i].code == setup.paper_size) cb_select_lb_item(ID_SIZE, i);
  }
  // 4.
  measures.tc_set(hw_page, ID_TOP, setup.top_margin, 0);
  measures.tc_set(hw_page, ID_BOTTOM, setup.bottom_margin, 0);
  measures.tc_set(hw_page, ID_LEFT, setup.left_margin, 0);
  measures.tc_set(hw_page, ID_RIGHT, setup.right_margin, 0);
  // 5.
  bc_set(ID_PORTRAIT, setup.orientation == 1 ? BST_CHECKED : BST_UNCHECKED);
  // Any orientation other than 1 shows as landscape, and exitpage then saves it as 2.
  bc_set(ID_LANDSCAPE, setup.orientation == 1 ? BST_UNCHECKED : BST_CHECKED);
  if (print::po.to_pdf) ctrl_disable(ID_SOURCE);
  update_picture();
  return 1;
}

void pqo_page::update_picture() {
  // The picture follows the radio button, so callers set the buttons first.
  ss_set_image(ID_PICTURE, checked(this, ID_PORTRAIT) ? portrait : landscape);
  if (print::po.to_pdf) ctrl_disable(ID_SOURCE);
}

int pqo_page::action() {
  if (c_ac != BN_CLICKED) return 0;
  if (c_id == ID_PORTRAIT || c_id == ID_LANDSCAPE) {
    update_picture();
  } else if (c_id == ID_PICTURE) {
    // A click on the picture flips the orientation. The state is read once, before either button
    // changes, so the two always end up opposite.
    const bool upright = checked(this, ID_PORTRAIT);
    bc_set(ID_PORTRAIT, upright ? BST_UNCHECKED : BST_CHECKED);
    bc_set(ID_LANDSCAPE, upright ? BST_CHECKED : BST_UNCHECKED);
    update_picture();
  }
  return 0;
}

// Reads the controls from top to bottom into setup and stops at the first bad one, returning a
// nonzero code. A changed source, size or orientation also sets PO_OVERRIDE_DEVICE; margins do
// not.
int pqo_page::exitpage(int cancelling) {
  // Leaving by Cancel keeps nothing, so nothing is checked.
  if (cancelling) return 0;
  print_options_s& po = print::po;
  // 1.
  const int source = cb_get_lb_current_selection(ID_SOURCE);
  if (source < 0) {
    mb::ok(print_query::module(), print_strings::MSG_SELECT_VALUE, "Paper Source");
    return print_query::fail_on(ID_SOURCE);
  }
  // The comparison has to come before the assignment, or a change would never be noticed.
  if (source != setup.paper_source) po.flags |= PO_OVERRIDE_DEVICE;
  setup.paper_source = source;
  // 2.
  const int size = cb_get_lb_current_selection(ID_SIZE);
  // The selection is negative when nothing is chosen; the upper bound protects the access to
  // papers below.
  if (size < 0 || size >= paper_count) {
    mb::ok(print_query::module(), print_strings::MSG_SELECT_VALUE, "Paper Size");
    return print_query::fail_on(ID_SIZE);
  }
  if (papers[size].code != setup.paper_size) po.flags |= PO_OVERRIDE_DEVICE;
  setup.paper_size = papers[size].code;
  // 3.
  sgml_dialog measures;
  measures.set_defaults(module, hw_page);
  const struct {
    int id;
    const char* name;
    uint32_t* value;
  } margins[] = {{ID_TOP, "Top Margin", &setup.top_margin},
                 {ID_BOTTOM, "Bottom Margin", &setup.bottom_margin},
                 {ID_LEFT, "Left Margin", &setup.left_margin},
                 {ID_RIGHT, "Right Margin", &setup.right_margin}};
  for (const auto& margin : margins) {
    // The value is read into a local first, so a margin that fails to parse leaves its old value
    // in setup.
    uint32_t value = 0;
    const int result = measures.tc_get(hw_page, margin.id, margin.name, &value, MEASURE_FIELD, 0);
    if (result != 0) return result;
    *margin.value = value;
  }
  // 4.
  const int orientation = checked(this, ID_PORTRAIT) ? 1 : 2;
  if (orientation != setup.orientation) po.flags |= PO_OVERRIDE_DEVICE;
  setup.orientation = orientation;
  // 5.
  i_print engine;
  // This runs last because the engine receives the copy with paper, margins and orientation
  // already in place.
  engine.get_page_setup(&setup);
  return 0;
}

// ---- Head/Foot ----

pqo_header::pqo_header(print* owner, const print_header_block_s& block) : owner(owner), header(block) {
  std::snprintf(template_name, sizeof template_name, "QueryOptions01cDlg");
  module = print_query::module();
}

int pqo_header::load() {
  sgml_dialog measures;
  measures.set_defaults(module, hw_page);
  measures.tc_set(hw_page, ID_VERTICAL, header.header_vertical, 0);
  measures.tc_set(hw_page, ID_HORIZONTAL, header.header_horizontal, 0);
  tc_set(ID_HEAD, header.header_data);
  tc_set(ID_FOOT, header.footer_data);
  // last_focus is a member, so a repeated load restores the button to match the field used last.
  if (last_focus == ID_HEAD || last_focus == ID_FOOT) ctrl_enable(ID_CODE);
  else ctrl_disable(ID_CODE);
  return 1;
}

int pqo_header::action() {
  if (c_ac == EN_SETFOCUS) {
    // Pressing the code button takes the focus away from the text, so the field is remembered here
    // for insert_code. The margins take no codes and disable the button.
    if (c_id == ID_VERTICAL || c_id == ID_HORIZONTAL) {
      last_focus = c_id;
      ctrl_disable(ID_CODE);
    } else if (c_id == ID_HEAD || c_id == ID_FOOT) {
      last_focus = c_id;
      ctrl_enable(ID_CODE);
    }
    return 0;
  }
  if (c_ac != BN_CLICKED) return 0;
  switch (c_id) {
    case ID_PREVIEW: {
      // The preview copies header, which validate first refills from the controls; without this
      // call it would show old text.
      const int checked_result = validate();
      if (checked_result != 0) {
        // The low 16 bits of a fail_on result are the control's id: fail_on(203) is 0x800000CB,
        // and 0xCB is 203. A zero there names no control.
        if (checked_result & 0xFFFF) ctrl_focus(checked_result & 0xFFFF);
        return 0;
      }
      pqo_preview preview(owner, header);
      // The page is a local variable, so releasing it must not free it; this is set before the
      // dialog opens.
      preview.release = &proof_dialogs::keep_page;
      proof_dialogs::open_modal(&preview, nullptr);
      return 0;
    }
    case ID_CODE:
      return insert_code();
    case ID_DEFAULT:
      return default_texts();
    default:
      return 0;
  }
}

int pqo_header::insert_code() {
  if (last_focus != ID_HEAD && last_focus != ID_FOOT) return 0;
  pqo_code_select chooser;
  chooser.release = &proof_dialogs::keep_page;
  if (proof_dialogs::open_modal(&chooser, nullptr) != 0 || !chooser.code[0]) return 0;
  // The buffer is twice the stored limit, so text still too long for the header block is not cut
  // there merely by inserting a code.
  std::string text(PO_HEAD_DATA_SIZE * 2, '\0');
  tc_get(last_focus, text.data(), static_cast<int>(text.size()));
  // Trimming to the real length matters: the clamps and replace below work with text.size(), not
  // the buffer size.
  text.resize(std::strlen(text.c_str()));
  int start = 0, end = 0;
  tc_get_select(last_focus, &start, &end);
  // Start is clamped first because it is the lower bound for end; replace would throw on a start
  // beyond the text.
  start = std::clamp(start, 0, static_cast<int>(text.size()));
  end = std::clamp(end, start, static_cast<int>(text.size()));
  text.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), chooser.code);
  tc_set(last_focus, text.c_str());
  ctrl_focus(last_focus);
  // The caret goes just behind the inserted code. With the caret at 5 and a code of three
  // characters, it moves to 8. A selected range is replaced by the code.
  const int caret = start + static_cast<int>(std::strlen(chooser.code));
  tc_select_text(last_focus, caret, caret);
  return 0;
}

int pqo_header::default_texts() {
  HMENU menu = LoadMenuA(print_query::module(), "PrintDefHeadMenu");
  if (!menu) {
    // The error is fetched before the message is shown, since later Windows calls may overwrite
    // it.
    const int error = static_cast<int>(win_error::get_last() & 0xFFFF);
    mb::internal("pqo_header::action", 1, error);
    return ERROR_WINDOWS_API | error;
  }
  // The submenu belongs to menu, so the single DestroyMenu after the popup closes frees both.
  HMENU choices = GetSubMenu(menu, 0);
  if (!choices) {
    const int error = static_cast<int>(win_error::get_last() & 0xFFFF);
    mb::internal("pqo_header::action", 2, error);
    DestroyMenu(menu);
    return ERROR_WINDOWS_API | error;
  }
  auto* menus = static_cast<menu_support*>(support::app()->menu);
  RECT button{};
  GetWindowRect(GetDlgItem(hw_page, ID_DEFAULT), &button);
  const POINT corner{button.left, button.bottom};
  const int choice = menu_support::is_valid_class(menus) ? menus->track_popup_return_code(choices, &corner)
                                                         : ERROR_CONDITION;
  DestroyMenu(menu);
  const char* const names[][2] = {{"PRINT_HEADER_01", "PRINT_FOOTER_01"},
                                  {"PRINT_HEADER_02", "PRINT_FOOTER_02"},
                                  {"PRINT_HEADER_03", "PRINT_FOOTER_03"}};
  // Anything but the three menu ids leaves both fields alone. The ids must stay consecutive and in
  // the order of names: 11324 - 11323 = 1 picks PRINT_HEADER_02 and PRINT_FOOTER_02.
  if (choice < MENU_AGENT || choice > MENU_SIMPLE) return 0;
  for (int which = 0; which < 2; ++which) {
    xStringPool text("Print Defaults");
    // Header and footer are loaded separately; if one string cannot be fetched, its field keeps
    // the present text.
    if (xString::get_html_string(print_strings::module(), names[choice - MENU_AGENT][which], &text, 1) >= 0)
      tc_set(which == 0 ? ID_HEAD : ID_FOOT, text.get_string_pointer(0));
  }
  return 0;
}

int pqo_header::check_field(int id, const char* code_name, const char* title, char* target) {
  char text[PO_HEAD_DATA_SIZE] = {};
  char name[16];
  std::snprintf(name, sizeof name, "%s", code_name);
  if (tc_get_field(id, name, text, sizeof text, 0, nullptr) < 0) return print_query::fail_on(id);
  std::snprintf(target, PO_HEAD_DATA_SIZE, "%s", text);
  // An empty header or footer is allowed and needs no checks.
  if (!text[0]) return 0;
  i_print engine;
  // The engine points at the owner's own job, so owner must not be null once there is text to
  // check.
  engine.job = &owner->job;
  // The expanded text is thrown away; this pass serves to find bad codes and their position.
  std::string expanded(HEAD_OUTPUT_SIZE, '\0');
  char error[256] = {};
  int position = 0;
  int result = engine.head_translate(text, expanded.data(), error, &position);
  if (result < 0) {
    // Severe errors go straight back to the caller, without a message here or a control id added.
    // Other failures are shown to the user and lead back to the field.
    if (IsSevere(result)) return result;
    mb::ok(print_query::module(), print_strings::MSG_BAD_HEAD_CODE, code_name, error);
    ctrl_focus(id);
    tc_select_text(id, position, position);
    return print_query::fail_on(id);
  }
  html_render checker;
  // The HTML check renders the text as typed, with its codes still in it, not the expanded form.
  result = checker.render(nullptr, nullptr, text);
  if (result < 0) {
    if (IsSevere(result)) return result;
    result_list::display_list(checker.get_log(), title, 0x70000, nullptr);
    return print_query::fail_on(id);
  }
  return 0;
}

// Refills header from the controls, margins first, and returns the first failure. Both text fields
// pass the code check before the HTML check.
int pqo_header::validate() {
  sgml_dialog measures;
  measures.set_defaults(module, hw_page);
  // 1.
  int result = measures.tc_get(hw_page, ID_VERTICAL, "Top/Bottom Margin", &header.header_vertical, MEASURE_FIELD, 0);
  if (result != 0) return result;
  result = measures.tc_get(hw_page, ID_HORIZONTAL, "Left/Right Margin", &header.header_horizontal, MEASURE_FIELD, 0);
  if (result != 0) return result;
  // 2, 3.
  result = check_field(ID_HEAD, "Head", "Header: HTML Errors", header.header_data);
  if (result != 0) return result;
  result = check_field(ID_FOOT, "Foot", "Footer: HTML Errors", header.footer_data);
  if (result != 0) return result;
  // 4.
  return 0;
}
