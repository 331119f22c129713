// The pages of spelling: `sc_dialog`, the modeless Spelling dialog bound to
// the interactive run (the word, its suggestions and the buttons), and
// `sp_options_page`, the spelling options among the application's options.
#pragma once
#include <cstdint>

#include "FrameWork/Support/ui/dialog_page.h"

class spell_check;

class sc_dialog : public dialog_page {
 public:
  // Control ids of "Spelling01aDlg".
  enum : int {
    ID_WORD = 201,
    ID_SUGGESTIONS = 301,
    ID_IGNORE_ONCE = 101,
    ID_IGNORE_ALL = 102,
    ID_ADD = 103,
    ID_CHANGE = 104,
    ID_CHANGE_ALL = 105,
    ID_UNDO = 107,
  };
  static constexpr int REPLACEMENT_SIZE = 256;

  explicit sc_dialog(spell_check* run);
  ~sc_dialog() override;
  // Shows the run's word and suggestions, and has the edit window put its
  // caret on the word and select it.
  int load() override;
  // Posts WM_SPELL_CHECK_DONE to the run's window; the dialog stays until
  // the window ends the check.
  int cancel() override;
  int action() override;

  spell_check* run;
};

class sp_options_page : public dialog_page {
 public:
  // Check boxes of "Spelling02Dlg" and their bits.
  struct box_s {
    int id;
    uint32_t bit;
  };
  static const box_s boxes[5];

  // The page's copy of the bits and the callback that deletes the page
  // (null: the caller keeps it).
  sp_options_page(uint32_t bits, void (*release_page)(dialog_page*));
  ~sp_options_page() override;
  int load() override;
  int validate() override;
  // Stores the bits as the spell checker's options.
  int wrapup() override;

  uint32_t bits;
};
