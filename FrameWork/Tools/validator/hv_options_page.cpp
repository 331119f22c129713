// The validator's options page.
#include "FrameWork/Tools/validator/hv_options_page.h"

#include <cstdio>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/validator/hv_messages.h"
#include "Platform/win/controls.h"
#include "Platform/win/window.h"

namespace {

namespace hv_page_control {
// Edits a private copy of the validator options through a dialog page. load fills the lists and
// boxes from the copy, action follows the mode list and marks the mode Custom when a single switch
// is touched, validate reads the controls back into the copy, and wrapup puts the copy over the
// process-wide record. Box clicks reach the copy only in validate, so wrapup has to come after a
// validate that returned 0.
constexpr int MODE = 201, DTD = 202, XML = 203, ENTITIES = 204, NESTING = 205, UNIQUE = 206, W3C = 207,
              UNCOMMON_FONT = 208, LINKS = 209, OBSOLETE = 210, QUOTING = 211, CSS_CONFLICTS = 212, BEST = 213,
              XHTML_EMPTY = 214, IGNORE_EMPTY = 215, IGNORE_UNKNOWN = 216, FATAL_ONLY = 221, SYMBOL_FONT = 222;
}  // namespace hv_page_control

constexpr int HV_PAGE_MODE_LIST = 3600, HV_PAGE_DTD_LIST = 3610, HV_PAGE_QUOTING_LIST = 3620;
constexpr int HV_PAGE_SELECT_DTD = 3001;
constexpr int HV_PAGE_LOOSE = 0, HV_PAGE_CUSTOM = 3;
// The Windows notification codes of a button click and of a combo box selection change; which one
// applies depends on the kind of control that sent it.
constexpr int HV_PAGE_CLICKED = 0, HV_PAGE_SELECTION_CHANGE = 1;

// The check boxes and the fields they stand for.
struct hv_page_check {
  int id;
  int32_t hv_options_s::*field;
};
// Drives both show_switches and validate, so a box added here is shown and read back without
// further code; a preset value for it still has to go into apply_preset. Quoting is missing
// because it is a three-way list, fatal-only because it depends on the mode.
constexpr hv_page_check HV_PAGE_CHECKS[] = {
    {hv_page_control::XML, &hv_options_s::xml_conventions},
    {hv_page_control::ENTITIES, &hv_options_s::character_entities},
    {hv_page_control::NESTING, &hv_options_s::tag_nesting},
    {hv_page_control::UNIQUE, &hv_options_s::unique_names},
    {hv_page_control::W3C, &hv_options_s::w3c_names},
    {hv_page_control::UNCOMMON_FONT, &hv_options_s::uncommon_font_on_names},
    {hv_page_control::LINKS, &hv_options_s::external_links},
    {hv_page_control::OBSOLETE, &hv_options_s::obsolete_items},
    {hv_page_control::CSS_CONFLICTS, &hv_options_s::css_conflicts},
    {hv_page_control::BEST, &hv_options_s::best_practices},
    {hv_page_control::XHTML_EMPTY, &hv_options_s::xhtml_empty_syntax},
    {hv_page_control::IGNORE_EMPTY, &hv_options_s::ignore_empty_css},
    {hv_page_control::IGNORE_UNKNOWN, &hv_options_s::ignore_unknown_css},
    {hv_page_control::SYMBOL_FONT, &hv_options_s::symbol_font},
};

}  // namespace

hv_options_page::hv_options_page(const hv_options_s& copy, HINSTANCE instance, void (*release_page)(dialog_page*))
    : options(copy) {
  hv_messages::register_strings();
  std::snprintf(template_name, sizeof template_name, "%s", "HTMLValidateOptions01Dlg");
  module = instance != nullptr ? instance : html_tools::instance();
  release = release_page;
}

void hv_options_page::apply_preset(hv_options_s* o, int mode) {
  // Also keeps mode within the three-element arrays below. The check mode, DTD, fatal-only switch
  // and link limits are left alone in every case.
  if (mode < 0 || mode > 2) return;
  //                        Loose Moderate Strict
  const int32_t xml[] = {0, 0, 1}, entities[] = {0, 1, 1}, w3c[] = {0, 0, 1}, nesting[] = {0, 1, 1};
  const int32_t font[] = {0, 1, 1}, links[] = {0, 1, 1}, obsolete[] = {0, 0, 1}, quoting[] = {0, 1, 2};
  const int32_t css[] = {0, 0, 1}, empty_syntax[] = {0, 0, 1}, best[] = {0, 0, 1}, symbol[] = {0, 0, 1};
  // These two run against the others and go off as the mode gets stricter: Loose ignores both
  // kinds, Moderate only empty properties, Strict neither.
  const int32_t ignore_empty[] = {1, 1, 0}, ignore_unknown[] = {1, 0, 0};
  o->xml_conventions = xml[mode];
  o->unique_names = 1;
  o->character_entities = entities[mode];
  o->w3c_names = w3c[mode];
  o->tag_nesting = nesting[mode];
  o->uncommon_font_on_names = font[mode];
  o->external_links = links[mode];
  o->obsolete_items = obsolete[mode];
  o->value_quoting = quoting[mode];
  o->css_conflicts = css[mode];
  o->xhtml_empty_syntax = empty_syntax[mode];
  o->best_practices = best[mode];
  o->symbol_font = symbol[mode];
  o->ignore_empty_css = ignore_empty[mode];
  o->ignore_unknown_css = ignore_unknown[mode];
}

void hv_options_page::show_switches() {
  for (const hv_page_check& c : HV_PAGE_CHECKS) bc_set(c.id, options.*c.field ? 1 : 0);
  // The stored quoting value is itself the list position, 0 to 2, so the list's order must match
  // the field's meaning.
  cb_select_lb_item(hv_page_control::QUOTING, options.value_quoting);
}

// The fatal-only box is for Loose alone; otherwise cleared and disabled.
void hv_options_page::enable_fatal_only() {
  const bool loose = options.check_mode == HV_PAGE_LOOSE;
  // Clears only the box; the field in the copy follows in validate.
  if (!loose) bc_set(hv_page_control::FATAL_ONLY, 0);
  win::EnableWindow(win::GetDlgItem(hw_page, hv_page_control::FATAL_ONLY), loose ? 1 : 0);
}

int hv_options_page::load() {
  cb_load_list(module, hv_page_control::MODE, HV_PAGE_MODE_LIST);
  cb_select_lb_item(hv_page_control::MODE, options.check_mode);
  cb_load_list(module, hv_page_control::QUOTING, HV_PAGE_QUOTING_LIST);
  bc_set(hv_page_control::FATAL_ONLY, options.fatal_errors_only ? 1 : 0);
  cb_load_list(module, hv_page_control::DTD, HV_PAGE_DTD_LIST);
  // List positions start at 0 and DTD modes at 1, so mode 3 selects item 2; validate adds the 1
  // back.
  cb_select_lb_item(hv_page_control::DTD, options.dtd_mode - 1);
  show_switches();
  // Has to follow the setting of the fatal-only box above, which it clears again for modes other
  // than Loose.
  enable_fatal_only();
  return 1;
}

int hv_options_page::action() {
  const int id = c_id, code = c_ac;
  if (id == hv_page_control::MODE) {
    if (code != HV_PAGE_SELECTION_CHANGE) return 0;
    const int mode = cb_get_lb_current_selection(hv_page_control::MODE);
    if (mode < 0) return 0;
    options.check_mode = mode;
    // Does nothing for Custom, so the switches are then redrawn from what the copy already holds.
    apply_preset(&options, mode);
    show_switches();
    enable_fatal_only();
    return 0;
  }
  // A switch of its own makes the mode Custom; the CSS and fatal-only and
  // symbol boxes leave it.
  if (id >= hv_page_control::XML && id <= hv_page_control::XHTML_EMPTY) {
    // The id range 203 to 214 decides what makes the mode Custom: CSS_CONFLICTS (212) is inside
    // it, while 215, 216, 221 and 222 are outside. A new control's number therefore matters.
    const bool changed = id == hv_page_control::QUOTING ? code == HV_PAGE_SELECTION_CHANGE : code == HV_PAGE_CLICKED;
    if (!changed) return 0;
    // Set before enable_fatal_only, which reads the mode from the copy.
    options.check_mode = HV_PAGE_CUSTOM;
    cb_select_lb_item(hv_page_control::MODE, HV_PAGE_CUSTOM);
    enable_fatal_only();
  }
  return 0;
}

int hv_options_page::validate() {
  const int mode = cb_get_lb_current_selection(hv_page_control::MODE);
  options.check_mode = mode < 0 ? options.check_mode : mode;
  // Uses the mode settled just above, so any mode but Loose stores 0 whatever the box shows.
  options.fatal_errors_only = options.check_mode == HV_PAGE_LOOSE ? (bc_get(hv_page_control::FATAL_ONLY) ? 1 : 0) : 0;
  const int dtd = cb_get_lb_current_selection(hv_page_control::DTD);
  if (dtd < 0) {
    mb::ok(module, HV_PAGE_SELECT_DTD);
    // Returns before the boxes are read, with the control's id in the low bits of the code: the
    // copy then has the new mode but its old switches.
    return ERROR_SOFT | hv_page_control::DTD;
  }
  options.dtd_mode = dtd + 1;
  for (const hv_page_check& c : HV_PAGE_CHECKS) options.*c.field = bc_get(c.id) ? 1 : 0;
  const int quoting = cb_get_lb_current_selection(hv_page_control::QUOTING);
  if (quoting >= 0) options.value_quoting = quoting;
  return 0;
}

int hv_options_page::wrapup() {
  // Replaces the whole record. Fields the page does not show, such as dtd_name and the link
  // limits, go back as they were when the page was made, over any change set in the meantime.
  hv_options::set(options);
  return 0;
}
