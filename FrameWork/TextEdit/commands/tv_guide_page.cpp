// The guide property dialog ("Guide Properties", and "Set New Guide Default
// Properties" for the properties new guides get): tab action, colour and
// column of one guide.
#include <cstdio>

#include "FrameWork/Dialog/controls/color_combo.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/TextEdit/commands/tv_go_to.h"
#include "FrameWork/TextEdit/commands/tv_view_strings.h"
#include "FrameWork/TextEdit/commands/tv_view_toggles.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/view/text_view.h"

namespace {

// Runs a modal one-page dialog that edits a guide_s through the caller's pointer.
// tv_run_guide_dialog() keeps the page and the box on its own stack. load() fills the controls
// from the guide and validate() writes them back into the same structure, so the caller's guide
// holds the result. The GUIDE_DEFAULT bit selects the variant without a column.
constexpr int GUIDE_AT_MOUSE = 1, GUIDE_DEFAULT = 2;
constexpr uint16_t GUIDE_TAB_ACTION_MASK = 0x000F;

class guide_props_page : public dialog_page {
 public:
  static constexpr int TAB_ACTION = 201, COLOUR = 202, POSITION_LABEL = 203, POSITION = 204;

  guide_props_page(guide_s* g, int f) : guide(g), page_flags(f) {
    std::snprintf(template_name, sizeof template_name, "%s", "Guide01Dlg");
    module = textview::instance();
  }

  int load() override {
    if (page_flags & GUIDE_AT_MOUSE) position_at_mouse();
    for (int i = 0; i < tv_strings::GUIDE_TAB_ACTIONS; ++i)
      cb_add_string(TAB_ACTION, textview_string(tv_strings::GUIDE_TAB_ACTION_FIRST + i));
    // The list index doubles as the stored action value, because the strings are added in id order
    // from 0. Flags of 0x0012 select item 2.
    cb_select_lb_item(TAB_ACTION, guide->flags & GUIDE_TAB_ACTION_MASK);
    cc_ctrl::set_select_color(hw_page, COLOUR, guide->colour);
    if (page_flags & GUIDE_DEFAULT) {
      ctrl_disable(POSITION_LABEL);
      ctrl_disable(POSITION);
    } else {
      tc_set(POSITION, static_cast<int>(guide->column));
    }
    return 1;
  }

  int validate() override {
    // 2.
    const int action = cb_get_lb_current_selection(TAB_ACTION);
    if (action < 0 || action > 4) {
      mb::internal("guide_props_page::validate", 1, -1);
      return static_cast<int>(ERROR_SOFT);
    }
    // Replaces the low four bits alone: flags 0x8013 with action 2 become 0x8012. The other flag
    // bits must survive the edit.
    guide->flags = static_cast<uint16_t>((guide->flags & ~GUIDE_TAB_ACTION_MASK) | action);
    // Starts from the present colour, so it stays if the control writes nothing.
    unsigned long colour = guide->colour;
    cc_ctrl::get_select_color(hw_page, COLOUR, &colour);
    guide->colour = static_cast<COLORREF>(colour);
    if (page_flags & GUIDE_DEFAULT) return 0;
    char text[64] = "";
    tc_get(POSITION, text, sizeof text);
    int column = 0;
    // The limit of 0xFFFF lets the cast to uint16_t keep the value whole. Flags and colour are
    // already stored when this check fails, so a caller that must be able to back out passes a
    // copy.
    if (const int r = tc_range_check(POSITION, "Guide Position", text, 0, 0xFFFF, &column); r < 0) return r;
    guide->column = static_cast<uint16_t>(column);
    cc_ctrl::add_color_to_history(hw_page, COLOUR, colour, nullptr);
    return 0;
  }

 private:
  static const char* textview_string(int id) {
    const char* text = support::load_module_string(tv_strings::view_strings_module(), id);
    return text != nullptr ? text : "";
  }

  guide_s* guide;
  int page_flags;
};

}  // namespace

int tv_run_guide_dialog(text_view*, guide_s* guide, int page_flags) {
  tv_register_find_resources();
  guide_props_page page(guide, page_flags);
  dialog box;
  box.hinstance = textview::instance();
  box.mode = dialog::MODAL;
  std::snprintf(box.caption, sizeof box.caption, "%s",
                (page_flags & GUIDE_DEFAULT) ? "Set New Guide Default Properties" : "Guide Properties");
  box.pages[0] = &page;
  const int result = box.open();
  // The page belongs to this function, so the box lets go of it before both go out of scope.
  box.pages[0] = nullptr;
  return result < 0 ? result : 0;
}
