// The conversion options dialog: the section list over the pages of the
// option sets, each page editing a working copy that reaches the stored sets
// (or the caller's set) only after OK.
#pragma once
#include <cstdint>

#include "FrameWork/Dialog/controls/opt_list_dlg.h"
#include "Platform/win_types.h"
#include "FrameWork/Translate/exchange/translate_options.h"

class xl_options_page : public opt_list_dlg {
 public:
  // Kinds of option sets, as options_query numbers them.
  enum kind_e { KIND_RPI = 0, KIND_HTH = 1, KIND_HTH_B = 2, KIND_MTH = 3, KIND_PPI = 4, KIND_PTH = 5, KIND_TTH = 6 };

  ~xl_options_page() override;
  int load() override;
  int wrapup() override;
  int is_page_enabled(int page) override;

  // The container and its seven pages over copies of the stored sets; the
  // framework's release deletes the pages and then the container.
  static xl_options_page* create();
  // Deletes the pages and the container.
  static void release_all(dialog_page* container);

  void* edited_set = nullptr;
  int32_t kind = -1;
  hth_options_s hth{};
  int32_t hth_disabled = 0, hth_page_a = -1, hth_page_b = -1;
  mth_options_s mth{};
  int32_t mth_disabled = 0, mth_page = -1;
  ppi_options_s ppi{};
  int32_t ppi_disabled = 0, ppi_page = -1;
  pth_options_s pth{};
  int32_t pth_disabled = 0, pth_page = -1;
  rpi_options_s rpi{};
  int32_t rpi_disabled = 0, rpi_page = -1;
  tth_options_s tth{};
  int32_t tth_disabled = 0, tth_page = -1;

  // The scaling pictures, loaded on first use: horizontal 1 to 5, then
  // vertical 0 to 4; deleted with the container.
  win::HBITMAP scaling_picture(bool horizontal, int position);
  win::HBITMAP scaling[10] = {};

  // The container being shown, for the pages' own dialogs and for tests.
  static xl_options_page* shown;
};
