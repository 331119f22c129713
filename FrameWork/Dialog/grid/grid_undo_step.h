// One undo step of a grid operation: a sheet transaction when none is open
// (closed when the step ends), with the selection state recorded under the
// operation's kind, so that one undo reverts the whole operation.
#pragma once
#include "FrameWork/Support/documents/data_sheet.h"

class grid_undo_step {
 public:
  grid_undo_step(data_sheet* sheet, int kind, bool record_selection = true) : sheet_(sheet) {
    if (!sheet_->is_undo_enabled()) return;
    if (!sheet_->is_transaction_open()) {
      sheet_->transaction_open(0);
      opened_ = sheet_->is_transaction_open() != 0;
    }
    if (record_selection) sheet_->undo_add_select_state(kind);
  }
  ~grid_undo_step() {
    if (opened_) sheet_->transaction_close();
  }
  grid_undo_step(const grid_undo_step&) = delete;
  grid_undo_step& operator=(const grid_undo_step&) = delete;

 private:
  data_sheet* sheet_;
  bool opened_ = false;
};
