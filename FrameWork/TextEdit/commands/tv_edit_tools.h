// What the editing tool commands share with the menus and the tests: the
// case-change rotation every text view of the process continues, and the
// reading of the view's spelling suggestions.
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/TextEdit/view/text_view.h"

// The last case change: its mode (0 before the first), the first area and
// select mode it worked on and the document's change count after it.
struct tv_case_rotation_s {
  int mode = 0;
  edx_select_s area{};
  int select_mode = 0;
  const mapped_data* document = nullptr;
  uint64_t marker = 0;
};
tv_case_rotation_s& tv_case_rotation();

// The case-change popup ("CaseChangePopup") at the point.
int tv_case_change_popup(text_view& view, win::POINT* point);

// The index-th suggestion (0 first), or false when there is none.
bool tv_spell_suggestion(const text_view& view, int index, std::string* out);
