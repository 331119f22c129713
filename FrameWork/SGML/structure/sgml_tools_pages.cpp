// The option pages of the tidy and the XHTML conversion, and the two
// queries that show them as modal dialogs.
#include "FrameWork/SGML/structure/sgml_tools_pages.h"

#include <cstdio>

#include "FrameWork/SGML/core/sgml_strings.h"
#include "FrameWork/SGML/structure/sgml_tools.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"

// The pages' templates, compiled from sgml_tools_pages.rc.
int register_sgml_tools_templates(HINSTANCE module);

namespace {

// Both validate methods show this message just before they return REFUSED_FOR_LOG.
constexpr int LOG_REQUIRED = 1116;
// The page stays open with the focus on "&Produce Log" (210).
constexpr int REFUSED_FOR_LOG = static_cast<int>(0x800000D2u);

struct box_bit {
  int control;
  uint32_t bit;
};
// Boxes 204 to 207 are left out because they depend on one another: load and validate handle the
// rewrite switch and its three case choices by hand.
constexpr box_bit TIDY_BOXES[] = {{201, HTC_TIDY_CODE_BREAKS},  {202, HTC_TIDY_CODE_LINE_ENDINGS},
                                  {203, HTC_TIDY_CODE_WRAP},    {208, HTC_REPORT_TAG_ERRORS},
                                  {209, HTC_REPORT_CSS_ERRORS}, {211, HTC_REWRITE_CHAR_ENTITIES},
                                  {210, HTC_PRESENT_LOG}};
// Boxes 207 and 208 are left out, since together they encode three states in two bits.
constexpr box_bit XHTML_BOXES[] = {{201, HTX_TIDY_CODE_BREAKS},      {202, HTX_TIDY_CODE_LINE_ENDINGS},
                                   {203, HTX_TIDY_CODE_WRAP},        {204, HTX_REPORT_TAG_ERRORS},
                                   {205, HTX_REPORT_CSS_ERRORS},     {206, HTX_REPORT_NESTING_ERRORS},
                                   {211, HTX_UPDATE_EDGAR_R_TAGS},   {209, HTX_REMOVE_EDGAR_TAGS},
                                   {210, HTX_PRESENT_LOG}};

// The static initialiser registers the templates on the first call only. run goes through here
// before it opens a dialog, because the page names its template by string.
HINSTANCE own_module() {
  static const bool registered = register_sgml_tools_templates(sgml_strings::module()) == 0;
  (void)registered;
  return sgml_strings::module();
}

int run(dialog_page* page, const char* template_name) {
  dialog d;
  std::snprintf(page->template_name, sizeof page->template_name, "%s", template_name);
  page->module = own_module();
  d.pages[0] = page;
  return d.open();
}

}  // namespace

// ---- The tidy's page ----

st_tidy_query_page::st_tidy_query_page(uint32_t* options) : options_(options) {}

// Sets only the enabled state, from the ticks of 202 and 204, so it has to run after every change
// to those two.
void st_tidy_query_page::apply_enable_rule() {
  if (bc_get(202))
    ctrl_enable(203);
  else
    ctrl_disable(203);
  for (int id : {205, 206, 207}) {
    if (bc_get(204))
      ctrl_enable(id);
    else
      ctrl_disable(id);
  }
}

int st_tidy_query_page::load() {
  const uint32_t word = *options_;
  for (const box_bit& box : TIDY_BOXES) bc_set(box.control, (word & box.bit) ? 1 : 0);
  bc_set(204, (word & HTC_REWRITE_CODE) ? 1 : 0);
  if (word & HTC_REWRITE_CODE) {
    // Lower case wins if both case bits are set, and 205 stands for neither. Without the rewrite
    // bit the three boxes are not touched.
    const int chosen = (word & HTC_REWRITE_CASE_LOWER) ? 207 : (word & HTC_REWRITE_CASE_UPPER) ? 206 : 205;
    for (int id : {205, 206, 207}) bc_set(id, id == chosen ? 1 : 0);
  }
  apply_enable_rule();
  return 1;
}

int st_tidy_query_page::action() {
  switch (c_id) {
    case 202:
      // Box 203 follows 202 both ways. Clearing it matters: validate reads ticks whether or not a
      // box is enabled, so a disabled but ticked 203 would still set its bit.
      bc_set(203, bc_get(202));
      apply_enable_rule();
      break;
    case 204:
      if (bc_get(204)) {
        bc_set(205, 1);
        bc_set(206, 0);
        bc_set(207, 0);
      } else {
        for (int id : {205, 206, 207}) bc_set(id, 0);
      }
      apply_enable_rule();
      break;
    case 205:
    case 206:
    case 207:
      // Makes the three boxes act as radio buttons: a click on the one already ticked leaves it
      // ticked.
      for (int id : {205, 206, 207}) bc_set(id, id == c_id ? 1 : 0);
      break;
    default:
      break;
  }
  return 0;
}

int st_tidy_query_page::validate() {
  // The refusal comes before the word is rebuilt, so the caller's options are still unchanged
  // while the page stays open.
  if ((bc_get(208) || bc_get(209)) && !bc_get(210)) {
    mb::ok(own_module(), LOG_REQUIRED);
    return REFUSED_FOR_LOG;
  }
  // The word starts from zero, so a bit that no box stands for is lost on OK.
  uint32_t word = 0;
  for (const box_bit& box : TIDY_BOXES)
    if (bc_get(box.control)) word |= box.bit;
  if (bc_get(204)) {
    word |= HTC_REWRITE_CODE;
    if (bc_get(206))
      word |= HTC_REWRITE_CASE_UPPER;
    else if (bc_get(207))
      word |= HTC_REWRITE_CASE_LOWER;
  }
  *options_ = word;
  return 0;
}

// ---- The XHTML conversion's page ----

st_xhtml_query_page::st_xhtml_query_page(uint32_t* options) : options_(options) {}

int st_xhtml_query_page::load() {
  const uint32_t word = *options_;
  for (const box_bit& box : XHTML_BOXES) bc_set(box.control, (word & box.bit) ? 1 : 0);
  bc_set(207, (word & HTX_IXBRL_NAMESPACE) ? 1 : 0);
  // Box 208 means a header without the Inline XBRL namespace: a word with neither bit ticks 208,
  // and one with only HTX_NO_HEADER leaves 207 and 208 both clear.
  bc_set(208, !(word & HTX_IXBRL_NAMESPACE) && !(word & HTX_NO_HEADER) ? 1 : 0);
  return 1;
}

int st_xhtml_query_page::action() {
  // Ticking one clears the other, but unlike radio buttons both may be cleared, which validate
  // stores as HTX_NO_HEADER.
  if ((c_id == 207 || c_id == 208) && bc_get(c_id)) bc_set(c_id == 207 ? 208 : 207, 0);
  return 0;
}

int st_xhtml_query_page::validate() {
  if ((bc_get(204) || bc_get(205) || bc_get(206)) && !bc_get(210)) {
    mb::ok(own_module(), LOG_REQUIRED);
    return REFUSED_FOR_LOG;
  }
  uint32_t word = 0;
  for (const box_bit& box : XHTML_BOXES)
    if (bc_get(box.control)) word |= box.bit;
  if (bc_get(207)) word |= HTX_IXBRL_NAMESPACE;
  if (!bc_get(207) && !bc_get(208)) word |= HTX_NO_HEADER;
  *options_ = word;
  return 0;
}

// ---- The queries ----

int sgml_tools::code_tidy_html_query_options(uint32_t* options) {
  // Checked here because the page keeps the pointer and load reads through it without a test.
  if (!options) return ERROR_PARAMETER;
  return run(new st_tidy_query_page(options), "HTMLTidy01Dlg");
}

int sgml_tools::make_xhtml_query_options(uint32_t* options) {
  if (!options) return ERROR_PARAMETER;
  return run(new st_xhtml_query_page(options), "HTMLtoXHTML01Dlg");
}
