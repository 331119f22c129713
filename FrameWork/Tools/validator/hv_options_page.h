// The validator's options page ("HTMLValidateOptions01Dlg", caption "HTML
// Errors"): a copy of the options, the check-mode presets, and the copy put
// back over the process-wide options when the page is accepted.
#pragma once
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/Tools/validator/hv_options.h"

class hv_options_page : public dialog_page {
 public:
  // The page's copy of the options and the callback that deletes the page
  // (null: the caller keeps it).
  hv_options_page(const hv_options_s& options, HINSTANCE instance, void (*release_page)(dialog_page*));

  int load() override;
  int action() override;
  int validate() override;
  int wrapup() override;

  // The switches of a check mode's preset (Loose 0, Moderate 1, Strict 2);
  // Custom (3) and other modes change nothing.
  static void apply_preset(hv_options_s* options, int mode);

  hv_options_s options;

 private:
  void show_switches();
  void enable_fatal_only();
};
