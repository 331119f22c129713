// The proof options dialog page `prf_options`, which edits a copy of a
// proof's options word (each control offered only with its availability
// bit), and `prfp_options`, the "Proof" tab of the print options sheet
// whose button opens it.
#pragma once
#include <cstdint>

#include "FrameWork/Support/ui/dialog_page.h"

class prf_options : public dialog_page {
 public:
  static constexpr int ID_COVER = 401, ID_FILE_HEADERS = 402, ID_PAGE_HEADERS = 403, ID_HTML = 404,
                       ID_SUMMARY = 405, ID_HIDE_CCCS = 406, ID_HIDE_CIKS = 407, ID_HIDE_EDGAR = 408,
                       ID_PAGE_BREAKS = 409, ID_DOCUMENTATION = 410, ID_CALCULATIONS = 411, ID_ACTUAL_FACTS = 412,
                       ID_PRESENTATIONS = 413, ID_SPLIT_TABLES = 414, ID_DELETIONS = 415, ID_ZEROES = 417,
                       ID_FULL_TEXT = 418, ID_TEXT = 419, ID_NPORT = 420, ID_MIMIC = 421, ID_XBRL_GROUP = 430,
                       ID_XBRL_HEADING = 431, ID_XBRL_FACTS = 435, ID_EMBED = 480, ID_COLUMNS = 217,
                       ID_COLUMNS_UPDOWN = 218;
  // The string lists of the drop-down lists.
  static constexpr int LIST_HTML = 7480, LIST_TEXT = 7485, LIST_NPORT = 7495;

  // A caller's template from its module, or the library's "ProofOptDlg"
  // (always so while the application's theme_3x_flag is set).
  prf_options(const char* template_name, HINSTANCE template_module);
  ~prf_options() override = default;

  int load() override;
  int ok() override;
  int action() override;
  virtual int update_mimic_controls();

  uint64_t kept_bits = 0;
  uint64_t options = 0;
  int32_t column_limit = 0;
  int32_t option_value = 0;

 private:
  // A check box from a bit when offered, else the bit kept and the box disabled.
  void offer(int id, uint64_t bit, bool offered);
  void set_or_clear(uint64_t bit, int id);
};

class prfp_options : public dialog_page {
 public:
  static constexpr int ID_OPTIONS = 101;
  prfp_options();
  ~prfp_options() override = default;
  int action() override;

  const char* template_name_ = nullptr;  // the proof options template, null for the library's own
  HINSTANCE template_instance = nullptr;
  uint64_t options = 0;
  int32_t column_limit = 0;
  int32_t option_value = 0;
};

namespace proof_dialogs {
// The print library's module with the proof dialogs and menus registered.
HINSTANCE module();
// A page deleter for a page that lives in its caller's frame.
void keep_page(dialog_page* page);
// Opens the page as the only page of a modal dialog (caption when not
// empty); the dialog's result.
int open_modal(dialog_page* page, const char* caption);
}  // namespace proof_dialogs
