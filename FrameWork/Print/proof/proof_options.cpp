// The proof options page: loading the options word into the controls the
// caller offers, keeping the bits of those it does not, the few controls
// that depend on others, and the options word rebuilt on OK.
#include "FrameWork/Print/proof/proof_options.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/Print/print/print_strings.h"
#include "FrameWork/Print/proof/proof.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

// Compiled from proof_dialogs.rc.
int register_proof_dialog_templates(HINSTANCE module);

namespace {

// The one is 64 bits wide before the shift because the page uses bits up to 62; shifting a plain
// int that far would be undefined.
constexpr uint64_t bit(int n) { return uint64_t{1} << n; }

// The dialog is done with the page: destroy it.
void delete_page(dialog_page* page) { delete page; }

}  // namespace

namespace proof_dialogs {

// Release hook for pages whose owner still needs them after the dialog closes; that owner must
// free them.
void keep_page(dialog_page*) {}

// The static initializer runs once, on the first call, and registers the string tables before the
// dialog templates. Its result is discarded, so a failed registration is not reported here.
HINSTANCE module() {
  static const bool registered = [] {
    print_strings::register_tables();
    return register_proof_dialog_templates(print_strings::module()) == 0;
  }();
  (void)registered;
  return print_strings::module();
}

// Runs one page as a modal dialog and hands back what open() returns. A null or empty caption
// leaves the dialog's own caption alone; a longer one is cut to the buffer.
int open_modal(dialog_page* page, const char* caption) {
  ::dialog d;
  d.mode = ::dialog::MODAL;
  d.hinstance = page->module;
  d.pages[0] = page;
  if (caption && *caption) std::snprintf(d.caption, sizeof d.caption, "%s", caption);
  return d.open();
}

}  // namespace proof_dialogs

prf_options::prf_options(const char* template_name, HINSTANCE template_module) {
  // A caller's template is used only if it is named and theme_3x_flag is zero. Otherwise both name
  // and module fall back together, so "ProofOptDlg" is never looked up in the caller's module.
  const bool own = template_name && *template_name && support::app()->theme_3x_flag == 0;
  std::snprintf(this->template_name, sizeof this->template_name, "%s", own ? template_name : "ProofOptDlg");
  module = own && template_module ? template_module : proof_dialogs::module();
  // By default the page must come from new; a caller that reads it after the dialog closes has to
  // replace this hook first.
  release = &delete_page;
}

// Shows an option the caller offers, or disables its control and saves the current bit in
// kept_bits. Since offered is a bool, a masked high bit such as bit(52) arrives as true rather
// than being truncated.
void prf_options::offer(int id, uint64_t option, bool offered) {
  if (offered) {
    bc_set(id, (options & option) ? BST_CHECKED : BST_UNCHECKED);
  } else {
    kept_bits |= options & option;
    ctrl_disable(id);
  }
}

// The options word carries both the choices and the bits saying which choices are offered. ok()
// rewrites the former and leaves the latter as they were.
int prf_options::load() {
  // Start empty, since the code below only ever adds bits.
  kept_bits = 0;
  // 1-2: cover page, embedded images, headers, archive mimic.
  offer(ID_COVER, bit(8), options & bit(20));
  offer(ID_EMBED, bit(43), options & bit(20));
  offer(ID_FILE_HEADERS, bit(9), options & bit(21));
  offer(ID_PAGE_HEADERS, bit(10), options & bit(22));
  offer(ID_MIMIC, bit(48), options & bit(52));
  // 3: text revisions.
  cb_load_list(print_strings::module(), ID_TEXT, LIST_TEXT);
  cb_select_lb_item(ID_TEXT, 0);
  if (!(options & bit(59))) {
    kept_bits |= options & bit(41);
    ctrl_disable(ID_TEXT);
  } else if (options & bit(41)) {
    cb_select_lb_item(ID_TEXT, 1);
  }
  // 4-5: HTML revisions and deletions.
  cb_load_list(print_strings::module(), ID_HTML, LIST_HTML);
  cb_select_lb_item(ID_HTML, 0);
  if (!(options & bit(23))) {
    kept_bits |= options & (bit(11) | bit(18) | bit(19));
    ctrl_disable(ID_HTML);
    ctrl_disable(ID_DELETIONS);
  } else {
    // Bit 18 is tested first because ok() stores entry 2 as bits 11 and 18 together; testing bit
    // 11 first would load it as entry 1.
    cb_select_lb_item(ID_HTML, (options & bit(18)) ? 2 : (options & bit(11)) ? 1 : 0);
    bc_set(ID_DELETIONS, (options & bit(19)) ? BST_CHECKED : BST_UNCHECKED);
    // Deletions can be chosen only with HTML entry 1; action() applies the same rule when the
    // selection changes.
    if (cb_get_lb_current_selection(ID_HTML) == 1) ctrl_enable(ID_DELETIONS);
    else ctrl_disable(ID_DELETIONS);
  }
  // 6-7: summary, protected data, identifiers, EDGAR tags, page breaks.
  if (!(options & bit(24))) {
    ctrl_disable(ID_SUMMARY);
    kept_bits |= options & bit(12);
    if (options & bit(28)) ctrl_disable(ID_HIDE_CCCS);
  } else {
    bc_set(ID_SUMMARY, (options & bit(12)) ? BST_CHECKED : BST_UNCHECKED);
  }
  // Bit 28 ties this box to the summary. With bits 24 and 28 set and bit 12 clear, the box is
  // blocked until the summary is checked; without bit 24 the summary cannot be checked, so bit 28
  // alone blocks it.
  const bool ccc_blocked = !(options & bit(24)) ? (options & bit(28)) != 0
                                                 : ((options & bit(28)) && !(options & bit(12)));
  offer(ID_HIDE_CCCS, bit(13), options & bit(25));
  if (ccc_blocked) ctrl_disable(ID_HIDE_CCCS);
  offer(ID_HIDE_CIKS, bit(14), options & bit(26));
  offer(ID_HIDE_EDGAR, bit(15), options & bit(27));
  offer(ID_PAGE_BREAKS, bit(17), options & bit(29));
  // 8-9: the XBRL group.
  udc_set_range(ID_COLUMNS_UPDOWN, 10000, 1);
  if (options & bit(30)) {
    offer(ID_DOCUMENTATION, bit(32), true);
    offer(ID_CALCULATIONS, bit(33), true);
    offer(ID_ACTUAL_FACTS, bit(34), true);
    offer(ID_PRESENTATIONS, bit(35), options & bit(31));
    // A column_limit of zero means no splitting; the field then shows 10 as a starting value but
    // stays disabled.
    bc_set(ID_SPLIT_TABLES, column_limit ? BST_CHECKED : BST_UNCHECKED);
    tc_set(ID_COLUMNS, column_limit ? column_limit : 10);
    if (!column_limit) ctrl_disable(ID_COLUMNS);
  } else {
    kept_bits |= options & (bit(32) | bit(33) | bit(34) | bit(35));
    for (int id : {ID_DOCUMENTATION, ID_CALCULATIONS, ID_ACTUAL_FACTS, ID_PRESENTATIONS, ID_SPLIT_TABLES, ID_COLUMNS})
      ctrl_disable(id);
    tc_set(ID_COLUMNS, 10);
  }
  // 10: the NPORT format.
  if (options & bit(61)) {
    cb_load_list(print_strings::module(), ID_NPORT, LIST_NPORT);
    cb_select_lb_item(ID_NPORT, (options & bit(45)) ? 1 : (options & bit(46)) ? 2 : 0);
  } else {
    kept_bits |= options & (bit(45) | bit(46));
    ctrl_disable(ID_NPORT);
  }
  // 11: Form 13F.
  offer(ID_ZEROES, bit(39), options & bit(58));
  offer(ID_FULL_TEXT, bit(40), options & bit(58));
  // 12: Inline XBRL facts.
  if (options & bit(62)) {
    bc_set(ID_XBRL_FACTS, (options & bit(42)) ? BST_CHECKED : BST_UNCHECKED);
  } else {
    kept_bits |= options & bit(42);
    ctrl_hide(ID_XBRL_GROUP);
    ctrl_hide(ID_XBRL_HEADING);
    ctrl_hide(ID_XBRL_FACTS);
    ctrl_disable(ID_XBRL_FACTS);
  }
  // Comes last because it reads the mimic box filled in above and overrides the states of the
  // header and HTML controls.
  update_mimic_controls();
  return 1;
}

int prf_options::update_mimic_controls() {
  const bool mimic = bc_get(ID_MIMIC) == BST_CHECKED;
  const bool revisions = (options & bit(23)) != 0;
  if (mimic) {
    // Unchecking as well as disabling matters: ok() reads the check state, so bits 9 and 10 come
    // out clear while mimic is on.
    bc_set(ID_FILE_HEADERS, BST_UNCHECKED);
    bc_set(ID_PAGE_HEADERS, BST_UNCHECKED);
    ctrl_disable(ID_FILE_HEADERS);
    ctrl_disable(ID_PAGE_HEADERS);
    if (revisions) {
      ctrl_disable(ID_HTML);
      ctrl_disable(ID_DELETIONS);
    }
  } else if (GetDlgItem(hw_page, ID_MIMIC)) {
    // Reached only when the template has a mimic box; without one, the states set by load() stand.
    ctrl_enable(ID_FILE_HEADERS);
    ctrl_enable(ID_PAGE_HEADERS);
    if (revisions) {
      ctrl_enable(ID_HTML);
      ctrl_enable(ID_DELETIONS);
    }
  }
  return 0;
}

int prf_options::action() {
  if (c_id == ID_HTML && c_ac == CBN_SELCHANGE && (options & bit(23))) {
    if (cb_get_lb_current_selection(ID_HTML) == 1) ctrl_enable(ID_DELETIONS);
    else ctrl_disable(ID_DELETIONS);
  } else if (c_id == ID_SUMMARY && c_ac == BN_CLICKED && (options & bit(28))) {
    if (bc_get(ID_SUMMARY) == BST_CHECKED) {
      ctrl_enable(ID_HIDE_CCCS);
    } else {
      // Clear the box too, or ok() would still read it as checked.
      bc_set(ID_HIDE_CCCS, BST_UNCHECKED);
      ctrl_disable(ID_HIDE_CCCS);
    }
  } else if (c_id == ID_SPLIT_TABLES && c_ac == BN_CLICKED) {
    if (bc_get(ID_SPLIT_TABLES) == BST_CHECKED) ctrl_enable(ID_COLUMNS);
    else ctrl_disable(ID_COLUMNS);
  } else if (c_id == ID_MIMIC && c_ac == BN_CLICKED) {
    update_mimic_controls();
  }
  return 0;
}

// Writes the bit both ways, so an unchecked box removes an option that was set on entry.
void prf_options::set_or_clear(uint64_t option, int id) {
  if (bc_get(id) == BST_CHECKED) options |= option;
  else options &= ~option;
}

int prf_options::ok() {
  // No control on this page shows bit 16 and kept_bits never holds it, so OK always drops it.
  options &= ~bit(16);
  set_or_clear(bit(8), ID_COVER);
  set_or_clear(bit(9), ID_FILE_HEADERS);
  set_or_clear(bit(43), ID_EMBED);
  set_or_clear(bit(10), ID_PAGE_HEADERS);
  set_or_clear(bit(48), ID_MIMIC);
  options &= ~bit(41);
  if (cb_get_lb_current_selection(ID_TEXT) == 1) options |= bit(41);
  // Clear both bits first so that going from entry 2 to entry 1 does not leave bit 18 behind.
  options &= ~(bit(11) | bit(18));
  const int html = cb_get_lb_current_selection(ID_HTML);
  if (html == 1) options |= bit(11);
  if (html == 2) options |= bit(11) | bit(18);
  const struct {
    int n, id;
  } boxes[] = {{19, ID_DELETIONS},      {12, ID_SUMMARY},      {13, ID_HIDE_CCCS},     {14, ID_HIDE_CIKS},
               {15, ID_HIDE_EDGAR},     {17, ID_PAGE_BREAKS},  {32, ID_DOCUMENTATION}, {33, ID_CALCULATIONS},
               {34, ID_ACTUAL_FACTS},   {35, ID_PRESENTATIONS}};
  for (const auto& box : boxes) set_or_clear(bit(box.n), box.id);
  if (bc_get(ID_SPLIT_TABLES) == BST_CHECKED) {
    // A required decimal number, not zero, at most 10000.
    constexpr int COLUMNS_FIELD = static_cast<int>(0x80000000u | 0x20000000u | 0x10000000u | 0x01000000u | 10000u);
    char text[64] = {};
    uint64_t value = 0;
    const int result = tc_get_field(ID_COLUMNS, "Columns", text, sizeof text, COLUMNS_FIELD, &value);
    // A rejected number ends OK with column_limit unchanged, though the bits above are already
    // written. A later OK recomputes them from the controls, and kept_bits is still intact.
    if (result < 0) return result;
    column_limit = static_cast<int32_t>(value);
  } else {
    column_limit = 0;
  }
  options &= ~(bit(44) | bit(45) | bit(46));
  const int nport = cb_get_lb_current_selection(ID_NPORT);
  // Exactly one of the three bits is set here; entry 0, or no selection, gives bit 44.
  options |= nport == 1 ? bit(45) : nport == 2 ? bit(46) : bit(44);
  // Where bit 28 applies, bit 13 cannot stand without the summary bit, whatever the box shows.
  if ((options & bit(28)) && !(options & bit(12))) options &= ~bit(13);
  set_or_clear(bit(39), ID_ZEROES);
  set_or_clear(bit(40), ID_FULL_TEXT);
  set_or_clear(bit(42), ID_XBRL_FACTS);
  // Restores choices whose controls were not offered, but only if the caller set bit 60. For
  // example, with bit 14 set and bit 26 clear, load() saves bit 14, the unchecked box clears it
  // above, and this puts it back.
  if (options & bit(60)) options |= kept_bits;
  return 0;
}

prfp_options::prfp_options() {
  std::snprintf(template_name, sizeof template_name, "QueryProofOptDlg");
  module = proof_dialogs::module();
  // The dialog does not destroy this page; whoever created it does.
  release = &proof_dialogs::keep_page;
}

// Opens the full options page on a copy of this page's values. They are copied back only when the
// dialog returns 0, so any other result leaves this page unchanged. The handler itself returns 0
// either way.
int prfp_options::action() {
  if (c_id != ID_OPTIONS || c_ac != BN_CLICKED) return 0;
  auto* page = new prf_options(template_name_, template_instance);
  page->options = options;
  page->column_limit = column_limit;
  page->option_value = option_value;
  // Keep the page until the values are read back.
  page->release = &proof_dialogs::keep_page;
  const int result = proof_dialogs::open_modal(page, nullptr);
  if (result == 0) {
    options = page->options;
    column_limit = page->column_limit;
    option_value = page->option_value;
  }
  // The release hook set above does nothing, so this is the only place the page is freed, whatever
  // the result.
  delete page;
  return 0;
}
