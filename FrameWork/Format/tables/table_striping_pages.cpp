// The "Table Background Striping" dialog of Row Striping, with its style
// list (choose, add, delete, save), and the "Name Striping Style" dialog
// that names a style added to the list.
#include <cstdio>
#include <cstring>
#include <vector>

#include "FrameWork/Dialog/controls/color_combo.h"
#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_messages.h"
#include "FrameWork/Format/tables/table_pages.h"
#include "FrameWork/Format/tables/table_striping.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/win/message.h"

namespace {

// Shows the striping dialog and edits the style and the list it is given, which are the command's
// copies. show_striping_page opens row_striping_page; picking a list item runs choose(), which
// loads a style into the controls or adds, deletes or saves styles. The controls hold the colours
// and options until validate() stores them in the style. The pages share two conventions: names
// fill the list from slot 0 without gaps, and a position is 0 for none or k for list[k - 1].
// Saving is the one step that writes the module-wide state directly.
constexpr int STRIPE_FILE_SETTINGS_SAVE = 11367;
constexpr int STRIPE_ODD = 201, STRIPE_EVEN = 202, STRIPE_LIST = 203, STRIPE_SWAP = 208;
// In the order of the option fields in striping_style_s, from skip_tagged_header (204) to
// consolidate_rows (207). The loops below pair boxes and fields by index, so a field moved or put
// between them would tie a box to the wrong option.
constexpr int stripe_boxes[4] = {204, 205, 206, 207};
// Field reader flags: required.
constexpr int STRIPE_NAME_REQUIRED = static_cast<int>(0x80000000u);

// These texts are both shown in the list and compared with the picked item in choose().
const char* const STRIPE_SELECT = "(select style)";
const char* const STRIPE_DOTS = ".............................";
const char* const STRIPE_ADD = "(add style)";
const char* const STRIPE_DELETE = "(delete style)";
const char* const STRIPE_SAVE = "(save styles)";

// Counts up to the first empty name, which is right only while the list has no gaps: add_style
// takes the first free slot and delete_style closes up the hole.
int stripe_used(const striping_style_s* list) {
  int n = 0;
  while (n < STRIPE_SLOTS && list[n].name[0] != 0) ++n;
  return n;
}

int open_striping_dialog(dialog_page* page) {
  ::dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = ::dialog::MODAL;
  sheet.pages[0] = page;
  const int result = sheet.open();
  // The page belongs to the caller and lives on its stack, so it is taken out before sheet goes
  // out of scope.
  sheet.pages[0] = nullptr;
  return result;
}

}  // namespace

// The name of a new style: required, at most 63 characters, not a name the
// list has; the first free slot is chosen.
class striping_add_page : public table_page {
 public:
  explicit striping_add_page(const striping_style_s* styles) : table_page("TableRowStriping02Dlg"), list(styles) {}
  int validate() override {
    if (hw_page == nullptr) return 0;
    char text[STRIPE_NAME_LENGTH + 1] = "";
    if (const int r = tc_get_field(201, "Name", text, sizeof text, STRIPE_NAME_REQUIRED, nullptr); r != 0) return r;
    // The comparison is exact, so "Gray" and "gray" can stand side by side.
    for (int i = 0; i < STRIPE_SLOTS; ++i)
      if (list[i].name[0] != 0 && std::strcmp(list[i].name, text) == 0) {
        mb::ok(format::instance(), table_messages::STRIPE_NAME_EXISTS);
        ctrl_focus(201);
        // The soft error carries the number of the control at fault, the same one that gets the
        // focus.
        return static_cast<int>(ERROR_SOFT | 201u);
      }
    int free_slot = -1;
    for (int i = 0; i < STRIPE_SLOTS && free_slot < 0; ++i)
      if (list[i].name[0] == 0) free_slot = i;
    if (free_slot < 0) {
      mb::ok(format::instance(), table_messages::STRIPE_NO_SLOTS);
      ctrl_focus(201);
      return static_cast<int>(ERROR_SOFT | 201u);
    }
    // Stored only after every check has passed; slot stays -1 otherwise, which add_style reads as
    // no new style.
    std::snprintf(name, sizeof name, "%s", text);
    slot = free_slot;
    return 0;
  }

  char name[STRIPE_NAME_LENGTH + 1] = "";
  int slot = -1;

 private:
  const striping_style_s* list;
};

// The two colours, the four options and the style list; works on copies the
// command takes back after OK.
class row_striping_page : public table_page {
 public:
  // The pointers lead to the caller's variables and have to outlive the page.
  row_striping_page(striping_style_s* style_copy, striping_style_s* list_copy, int* position)
      : table_page("TableRowStriping01Dlg"), style(style_copy), list(list_copy), selected(position) {}

  int load() override {
    for (int id : {STRIPE_ODD, STRIPE_EVEN}) cc_ctrl::set_auto_state(hw_page, id, 1, STRIPE_NO_COLOR);
    show_colors(style->odd_color, style->even_color);
    ctrl_webding_font(STRIPE_SWAP);
    // Read as four consecutive int32_t fields starting at skip_tagged_header.
    const int32_t* options = &style->skip_tagged_header;
    for (int i = 0; i < 4; ++i) bc_set(stripe_boxes[i], options[i] ? 1 : 0);
    arm_caret_box();
    fill_list(*selected);
    return 1;
  }

  int action() override {
    if (c_id == STRIPE_SWAP) {
      // Both colours are read before either is shown, since showing one first would lose the
      // other.
      const uint32_t odd = read_color(STRIPE_ODD), even = read_color(STRIPE_EVEN);
      show_colors(even, odd);
    } else if (c_id == 204) {
      arm_caret_box();
    } else if (c_id == STRIPE_LIST && c_ac == win::CBN_SELCHANGE) {
      choose();
    }
    return 0;
  }

  int validate() override {
    if (hw_page == nullptr) return 0;
    // Only colours and options are stored: the style's name stays as it was, and the list entry
    // picked earlier does not take over later changes made in the controls.
    style->odd_color = read_color(STRIPE_ODD);
    style->even_color = read_color(STRIPE_EVEN);
    int32_t* options = &style->skip_tagged_header;
    for (int i = 0; i < 4; ++i) options[i] = bc_get(stripe_boxes[i]) ? 1 : 0;
    *selected = position_of(cb_get_lb_current_selection(STRIPE_LIST));
    return 0;
  }

  // The position the list starts from (the command's Last Entry).
  void start_at(int position) { last = position; }

 private:
  void show_colors(uint32_t odd, uint32_t even) {
    cc_ctrl::set_select_color(hw_page, STRIPE_ODD, odd);
    cc_ctrl::set_select_color(hw_page, STRIPE_EVEN, even);
  }
  // A failed read, or any value with a non-zero top byte, becomes STRIPE_NO_COLOR: 0xFE000000
  // turns into 0xFF000000, while 0x00C0C0C0 passes unchanged.
  uint32_t read_color(int id) {
    unsigned long color = STRIPE_NO_COLOR;
    if (cc_ctrl::get_select_color(hw_page, id, &color) < 0) return STRIPE_NO_COLOR;
    // The automatic state stands for no colour.
    return (color & 0xFF000000u) ? STRIPE_NO_COLOR : static_cast<uint32_t>(color);
  }
  // The command ignores start_at_caret while skip_tagged_header is set, so box 205 is disabled
  // then. It is not cleared, and has to be updated whenever box 204 changes.
  void arm_caret_box() {
    if (bc_get(204))
      ctrl_disable(205);
    else
      ctrl_enable(205);
  }
  // The list: "(select style)", the names, the dots and the three commands;
  // `position` (0 none, k the k-th style) selected.
  void fill_list(int position) {
    // "(select style)" is item 0, so the item number of a name equals its position. With 4 styles
    // the names are items 1 to 4, the dots 5 and the commands 6 to 8. position_of depends on this
    // order.
    cb_reset(STRIPE_LIST);
    cb_add_string(STRIPE_LIST, STRIPE_SELECT);
    const int used = stripe_used(list);
    for (int i = 0; i < used; ++i) cb_add_string(STRIPE_LIST, list[i].name);
    for (const char* text : {STRIPE_DOTS, STRIPE_ADD, STRIPE_DELETE, STRIPE_SAVE}) cb_add_string(STRIPE_LIST, text);
    cb_select_lb_item(STRIPE_LIST, position >= 1 && position <= used ? position : 0);
  }
  // The list position (0 none) of a list item.
  int position_of(int item) const { return item >= 1 && item <= stripe_used(list) ? item : 0; }

  void choose() {
    const int item = cb_get_lb_current_selection(STRIPE_LIST);
    // With no selection the text stays empty, matches no command and goes to take_style, which
    // falls back to "(select style)".
    char text[256] = "";
    if (item >= 0) cb_get_lb_item(STRIPE_LIST, item, text);
    if (std::strcmp(text, STRIPE_SELECT) == 0 || std::strcmp(text, STRIPE_DOTS) == 0) {
      cb_select_lb_item(STRIPE_LIST, 0);
      last = 0;
    } else if (std::strcmp(text, STRIPE_ADD) == 0) {
      add_style();
    } else if (std::strcmp(text, STRIPE_DELETE) == 0) {
      delete_style();
    } else if (std::strcmp(text, STRIPE_SAVE) == 0) {
      save_styles();
    } else {
      take_style(item);
    }
  }

  void add_style() {
    striping_add_page page(list);
    // A dialog that failed, or one that ended without an accepted name, leaves the list unchanged.
    if (open_striping_dialog(&page) < 0 || page.slot < 0) {
      cb_select_lb_item(STRIPE_LIST, 0);
      last = 0;
      return;
    }
    striping_style_s& made = list[page.slot];
    made = striping_style_s{};
    std::snprintf(made.name, sizeof made.name, "%s", page.name);
    // Taken from the controls and not from *style, which validate() brings up to date only later.
    made.odd_color = read_color(STRIPE_ODD);
    made.even_color = read_color(STRIPE_EVEN);
    int32_t* options = &made.skip_tagged_header;
    for (int i = 0; i < 4; ++i) options[i] = bc_get(stripe_boxes[i]) ? 1 : 0;
    // Slots count from 0 and positions from 1: a style put in slot 4 becomes position 5.
    last = page.slot + 1;
    fill_list(last);
  }

  void delete_style() {
    // Works on last, because by now the list's own selection is the "(delete style)" item.
    if (last < 1 || last > stripe_used(list)) {
      mb::ok(format::instance(), table_messages::STRIPE_NOTHING_TO_DELETE);
    } else {
      // Later styles move down one slot: deleting position 2 of 4 puts list[2] into list[1] and
      // list[3] into list[2]. The final slot is then emptied, as a full list would otherwise hold
      // its last style twice.
      for (int i = last - 1; i + 1 < STRIPE_SLOTS; ++i) list[i] = list[i + 1];
      list[STRIPE_SLOTS - 1] = striping_style_s{};
      fill_list(0);
    }
    cb_select_lb_item(STRIPE_LIST, 0);
    last = 0;
  }

  void save_styles() {
    // Goes into the shared state at once, so cancelling the dialog later does not take it back. It
    // comes before the message because SendMessageA returns only after the frame has handled the
    // command.
    striping_state_s& state = striping_state();
    for (int i = 0; i < STRIPE_SLOTS; ++i) state.list[i] = list[i];
    state.last_entry = last;
    if (HWND frame = format::app() != nullptr ? format::app()->hwFrame : nullptr)
      win::SendMessageA(frame, win::WM_COMMAND, STRIPE_FILE_SETTINGS_SAVE, 0);
    mb::ok(format::instance(), table_messages::STRIPE_SAVED);
    // The selection stays on the style chosen before.
    cb_select_lb_item(STRIPE_LIST, last);
  }

  void take_style(int item) {
    const int position = position_of(item);
    if (position == 0) {
      cb_select_lb_item(STRIPE_LIST, 0);
      last = 0;
      return;
    }
    // Only the controls change here; *style follows in validate().
    const striping_style_s& chosen = list[position - 1];
    show_colors(chosen.odd_color, chosen.even_color);
    const int32_t* options = &chosen.skip_tagged_header;
    for (int i = 0; i < 4; ++i) bc_set(stripe_boxes[i], options[i] ? 1 : 0);
    arm_caret_box();
    last = position;
  }

  striping_style_s* style;
  striping_style_s* list;
  int* selected;
  // The position of the style chosen last (the list item a command replaced).
  int last = 0;
};

int table::show_striping_page(striping_style_s* style, striping_style_s* list, int* last_entry) {
  // Where no window can be shown, 1 tells the command to go on with the style as given.
  if (!window_possible()) return 1;
  row_striping_page page(style, list, last_entry);
  // Lets a delete right after opening act on the style selected at the start. A stale position,
  // such as 6 with 4 styles, becomes 0.
  page.start_at(*last_entry >= 1 && *last_entry <= stripe_used(list) ? *last_entry : 0);
  const int opened = open_striping_dialog(&page);
  return opened < 0 ? opened : 1;
}
