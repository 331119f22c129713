// `opt_list_dlg` shows a set of option pages in one window: section names
// in list 201 on the left, the selected section's page on the right, each
// page a modeless child dialog that may refuse to be left by its validate.
// `opt_page_dlg` is the base of such pages; it paints with its owner's
// background so that pages blend into the list dialog.
#pragma once
#include <cstdint>

#include "FrameWork/Support/ui/dialog_page.h"

class dialog;
class opt_page_dlg;

class opt_list_dlg : public dialog_page {
 public:
  static constexpr int MAX_PAGES = 128;
  // Frame message announcing that a modeless page dialog closes.
  static constexpr UINT FRAME_PAGE_CLOSED = 2568;

  opt_list_dlg();
  explicit opt_list_dlg(const char* caption);
  ~opt_list_dlg() override;

  int load() override;
  int destroy() override;
  int ok() override;
  int cancel() override;
  int action() override;
  int validate() override;
  int64_t ctlcolordlg() override;
  // Nonzero when the page is to be listed.
  virtual int is_page_enabled(int page);

  int open_option_page();
  int close_option_page(int skip);

  opt_page_dlg* pages[MAX_PAGES] = {};
  int32_t page_count = 0;
  char caption[256] = {};
  int32_t initial_page = -1;
  int32_t list_id = 201;
  int32_t shown_position = -1;
  ::dialog* page_dialogs[MAX_PAGES] = {};
  int32_t list_positions[MAX_PAGES];
  int32_t open_page = -1;

 private:
  int pages_in_use() const;
  void hide_open_page();
};

class opt_page_dlg : public dialog_page {
 public:
  opt_page_dlg();
  int64_t ctlcolordlg() override;
  int64_t pre_message() override;

  opt_list_dlg* owner = nullptr;
};
