// The go-to commands of the text edit window: go to page, go to item of a
// kind, next and previous item, and the description of the last navigation.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Editing/navigate/go_to_maps.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

// Runs the go-to commands by building a map of page breaks or tagged items through go_to_maps,
// then showing it in a modal list whose selection moves the caret while the dialog is still open.
// Because of that live movement, the view is saved before the dialog opens and put back when it
// ends with a negative result. The next and previous commands open no dialog: they search the same
// item map from the caret and remember the index they reached. Maps, last kind and last index live
// in go_to_maps and are shared by all editing objects.
constexpr int GO_TO_LIST = 202;
constexpr int GO_TO_SELECTION_CHANGED = 1;

// Row kind - 1 belongs to a kind, so kind 2 reads the "ID" row. The order here has to agree with
// the kind numbers, and the checks for 1 to 6 below keep the index inside the table.
struct go_to_kind_s {
  const char* name;
  const char* dialog;
};
constexpr go_to_kind_s go_to_kinds[] = {
    {"Bookmark/Anchor", "GoToBookmark01Dlg"}, {"ID", "GoToID01Dlg"},         {"Hypertext Link", "GoToHyperlink01Dlg"},
    {"Image", "GoToImage01Dlg"},              {"Object", "GoToObject01Dlg"}, {"Script", "GoToScript01Dlg"},
};

// Severe means both top bits are set. 0xC0000005 passes, while 0x80000005 is negative too but
// counts as a milder result, such as a stopped command.
bool go_to_severe(int rc) { return (static_cast<uint32_t>(rc) & 0xC0000000u) == 0xC0000000u; }

// The caret to column 0 (or a column) of a line, made visible.
void go_to_move_caret(edit_data_exchange* exchange, int column, int line) {
  if (exchange->window == nullptr) return;
  // The block lives on this stack frame. That works because SendMessageA returns only after the
  // window has handled the message; a posted message would find the block gone.
  int block[2] = {column, line};
  win::SendMessageA(exchange->window, go_to_messages::SET_CARET, 2, reinterpret_cast<LPARAM>(block));
}

// The view's top line and left column, when the window answers with a view
// record of the known size.
struct go_to_view_s {
  // While this stays false, left and top carry no information and go_to_restore_view does not
  // scroll.
  bool saved = false;
  int left = 0, top = 0;
};

go_to_view_s go_to_save_view(edit_data_exchange* exchange) {
  go_to_view_s view;
  if (exchange->window == nullptr) return view;
  const auto* record = reinterpret_cast<const int32_t*>(
      win::SendMessageA(exchange->window, go_to_messages::GET_VIEW_RECORD, 0, 0));
  // The first integer is the record's own size, and the offsets below hold for that layout only.
  // The values are copied out, so the window's record is not needed once the dialog has run.
  if (record != nullptr && record[0] == go_to_messages::VIEW_RECORD_SIZE) {
    view.saved = true;
    view.top = record[2];
    view.left = record[4];
  }
  return view;
}

void go_to_restore_view(edit_data_exchange* exchange, const go_to_view_s& view) {
  if (exchange->window == nullptr) return;
  // Scrolling depends on a saved view, but the exchange is sent back in either case. The pages
  // move the caret by message and leave the exchange's caret fields alone, so these still hold the
  // position from before the dialog.
  if (view.saved) {
    int block[2] = {view.left, view.top};
    win::SendMessageA(exchange->window, go_to_messages::SCROLL_TO, 0, reinterpret_cast<LPARAM>(block));
  }
  win::SendMessageA(exchange->window, go_to_messages::APPLY_EXCHANGE, 12, reinterpret_cast<LPARAM>(exchange));
}

int go_to_run(dialog_page* page, const char* caption) {
  dialog box;
  box.hinstance = editing::instance();
  box.mode = dialog::MODAL;
  std::snprintf(box.caption, sizeof box.caption, "%s", caption);
  // The page stays the caller's object, usually a local one. It is lent to the box for the time of
  // open() and detached again before the box is destroyed.
  box.pages[0] = page;
  const int result = box.open();
  box.pages[0] = nullptr;
  return result;
}

}  // namespace

// "GoToPage01Dlg": the breaks of the document; the caret follows the list.
class go_to_page_page : public dialog_page {
 public:
  go_to_page_page(edit_data_exchange* given, const std::vector<gtp_entry_s>* pages) : exchange(given), map(pages) {
    std::snprintf(template_name, sizeof template_name, "%s", "GoToPage01Dlg");
    module = editing::instance();
  }
  int load() override {
    for (const std::string& line : go_to_maps::page_list_lines()) cb_add_string(GO_TO_LIST, line.c_str());
    // The rows must be in the list before one can be selected, and page_preselect counts rows in
    // the order page_list_lines wrote them.
    cb_select_lb_item(GO_TO_LIST, go_to_maps::page_preselect(exchange->caret_line));
    return 1;
  }
  void follow() {
    const int chosen = cb_get_lb_current_selection(GO_TO_LIST);
    if (chosen < 0) return;
    // The map ends with a closing entry that is no break, hence the minus one. With 3 breaks the
    // map has 4 entries and the list 5 rows: row 0 is the top, rows 1 to 3 are entries 0 to 2, and
    // row 4 is greater than 3 and goes to the bottom.
    const int breaks = static_cast<int>(map->size()) - 1;
    int line = 0;
    if (chosen > breaks)
      line = exchange->document->get_total_lines();
    else if (chosen > 0)
      line = (*map)[static_cast<size_t>(chosen - 1)].line;
    go_to_move_caret(exchange, 0, line);
  }
  int action() override {
    if (c_id == GO_TO_LIST && c_ac == GO_TO_SELECTION_CHANGED) follow();
    return 0;
  }
  int validate() override {
    // Following once more on confirmation moves the caret even if the user accepted the
    // preselected row and no selection change was ever reported.
    follow();
    return 0;
  }

  edit_data_exchange* exchange;
  const std::vector<gtp_entry_s>* map;
};

// The item list of one kind; the caret follows the list.
class go_to_item_page : public dialog_page {
 public:
  // The kind must already be checked to lie in 1 to 6, since it indexes the table directly. The
  // items are held by pointer, so the map must not be rebuilt while the page is open.
  go_to_item_page(edit_data_exchange* given, const std::vector<gti_entry_s>* items, int kind)
      : exchange(given), map(items) {
    std::snprintf(template_name, sizeof template_name, "%s", go_to_kinds[kind - 1].dialog);
    module = editing::instance();
  }
  int load() override {
    if (const int width = cb_get_lb_width(GO_TO_LIST); width > 0) cb_set_lb_width(GO_TO_LIST, width * 3 / 2);
    for (int i = 0; i < go_to_maps::item_count(); ++i)
      cb_add_string(GO_TO_LIST, go_to_maps::item_list_line(i).c_str());
    cb_select_lb_item(GO_TO_LIST, go_to_maps::item_preselect(exchange->caret_column, exchange->caret_line));
    return 1;
  }
  void follow() {
    const int chosen = cb_get_lb_current_selection(GO_TO_LIST);
    // item_count leaves out the closing entry, so its line and column of -1 can never be sent as a
    // caret position.
    if (chosen < 0 || chosen >= go_to_maps::item_count()) return;
    chosen_index = chosen;
    // Stored on each selection, also when the dialog is cancelled afterwards. The next and
    // previous commands compare their result with it.
    go_to_maps::last_index() = chosen;
    const gti_entry_s& item = (*map)[static_cast<size_t>(chosen)];
    go_to_move_caret(exchange, item.column, item.line);
  }
  int action() override {
    if (c_id == GO_TO_LIST && c_ac == GO_TO_SELECTION_CHANGED) follow();
    return 0;
  }
  int validate() override {
    follow();
    return 0;
  }

  edit_data_exchange* exchange;
  const std::vector<gti_entry_s>* map;
  // Stays -1 until a row has been followed; go_to_item then leaves the remembered index as it was.
  int chosen_index = -1;
};

// Works on plain lines, so unlike go_to_item it sets up no parser and fills in exchange and
// document itself. The map must exist before the page is built, because load() and follow() read
// it without checking that it fits the document.
int editing::go_to_page(edit_data_exchange* given) {
  if (given == nullptr || given->document == nullptr) return ERROR_PARAMETER;
  exchange = given;
  document = given->document;
  // 1.
  if (const int rc = go_to_maps::map_pages(document); rc < 0) return rc;
  // 2.
  const go_to_view_s view = go_to_save_view(exchange);
  // 3. to 5.
  go_to_page_page page(exchange, &go_to_maps::page_map());
  const int result = go_to_run(&page, "Go To Page");
  // 6.
  if (result < 0) {
    go_to_restore_view(exchange, view);
    return result;
  }
  return 0;
}

// The setup call comes first because map_items uses the parser and document of this object, and
// the later steps use its exchange.
int editing::go_to_item(edit_data_exchange* given, int kind) {
  if (kind < 1 || kind > 6) return ERROR_PARAMETER;
  // 1.
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  if (const int rc = go_to_maps::map_items(*this, kind); rc < 0) {
    if (!go_to_severe(rc)) go_to_maps::forget_item_document();
    return rc;
  }
  // 2.
  if (go_to_maps::item_count() == 0) {
    say(editing_messages::NO_ITEMS_FOUND, go_to_kinds[kind - 1].name);
    return ERROR_CANCEL;
  }
  // 3. to 6.
  const go_to_view_s view = go_to_save_view(exchange);
  go_to_item_page page(exchange, &go_to_maps::item_map(), kind);
  const std::string caption = std::string("Go To ") + go_to_kinds[kind - 1].name;
  const int result = go_to_run(&page, caption.c_str());
  // 7.
  if (result < 0) {
    go_to_restore_view(exchange, view);
    return result;
  }
  go_to_maps::last_kind() = kind;
  if (page.chosen_index >= 0) go_to_maps::last_index() = page.chosen_index;
  return 0;
}

// Kind 0 means no item map has been made yet, so there is nothing to repeat and the command
// cancels.
int editing::go_to_page_down(edit_data_exchange* given) {
  // 1.
  const int kind = go_to_maps::last_kind();
  if (kind < 1 || kind > 6) return ERROR_CANCEL;
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  // Has to be asked before map_items, which renews the key and would make the answer true every
  // time.
  const bool unchanged = go_to_maps::item_map_is_current(document);
  if (const int rc = go_to_maps::map_items(*this, kind); rc < 0) return rc;
  // 2. The first item at or after the caret's native column on the line below.
  const int column = exchange->get_native_position(nullptr, -1);
  const int line = exchange->caret_line + 1;
  const std::vector<gti_entry_s>& items = go_to_maps::item_map();
  const int count = go_to_maps::item_count();
  int found = -1;
  for (int i = 0; i < count; ++i) {
    const gti_entry_s& item = items[static_cast<size_t>(i)];
    if (item.line > line || (item.line == line && item.column >= column)) {
      found = i;
      break;
    }
  }
  // Reaching here without a hit leaves the caret and the remembered index untouched. The next test
  // steps on when the search returns the item visited last: with last index 4 and found 4 it takes
  // 5, or reports no more items if the count is 5. After a rebuild the old index belongs to
  // another list, so it is not compared.
  if (found < 0) return GO_TO_NO_MORE_ITEMS;
  // 3.
  if (found == go_to_maps::last_index() && unchanged && ++found >= count) return GO_TO_NO_MORE_ITEMS;
  // 4.
  go_to_maps::last_index() = found;
  const gti_entry_s& item = items[static_cast<size_t>(found)];
  go_to_move_caret(exchange, item.column, item.line);
  return 0;
}

int editing::go_to_page_up(edit_data_exchange* given) {
  // 1.
  const int kind = go_to_maps::last_kind();
  if (kind < 1 || kind > 6) return ERROR_CANCEL;
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  if (const int rc = go_to_maps::map_items(*this, kind); rc < 0) return rc;
  if (exchange->caret_line <= 0) return GO_TO_NO_MORE_ITEMS;
  // 2. The first item at or after the caret's native column on the line above.
  const int column = exchange->get_native_position(nullptr, -1);
  const int line = exchange->caret_line - 1;
  const std::vector<gti_entry_s>& items = go_to_maps::item_map();
  const int count = go_to_maps::item_count();
  int found = -1;
  for (int i = 0; i < count; ++i) {
    const gti_entry_s& item = items[static_cast<size_t>(i)];
    if (item.line > line || (item.line == line && item.column >= column)) {
      found = i;
      break;
    }
  }
  if (found < 0) return GO_TO_NO_MORE_ITEMS;
  // 3.
  if (found == go_to_maps::last_index() && --found < 0) return GO_TO_NO_MORE_ITEMS;
  // 4.
  go_to_maps::last_index() = found;
  const gti_entry_s& item = items[static_cast<size_t>(found)];
  go_to_move_caret(exchange, item.column, item.line);
  return 0;
}

int editing::get_last_navigation(char* out) {
  if (out == nullptr) return ERROR_PARAMETER;
  // Cleared first, so the caller gets an empty string and result 0 when there is nothing to
  // describe.
  out[0] = 0;
  const int index = go_to_maps::last_index();
  // The remembered index survives a rebuild of the map and may lie beyond a shorter one, so it is
  // checked against the present count.
  if (go_to_maps::item_count() == 0 || index < 0 || index >= go_to_maps::item_count()) return 0;
  const gti_entry_s& item = go_to_maps::item_map()[static_cast<size_t>(index)];
  std::snprintf(out, 160, "%d:%d \xBB %s", item.line, item.column, item.text);
  return 0;
}

// A kind of -1 asks for the last one used. Either buffer may be null; one that is given must hold
// 32 bytes and receives an empty string for an unknown kind, with the result still 0.
int editing::get_last_type(char* name, int kind, char* dialog_name) {
  if (kind == -1) kind = go_to_maps::last_kind();
  const bool known = kind >= 1 && kind <= 6;
  if (name != nullptr) std::snprintf(name, 32, "%s", known ? go_to_kinds[kind - 1].name : "");
  if (dialog_name != nullptr) std::snprintf(dialog_name, 32, "%s", known ? go_to_kinds[kind - 1].dialog : "");
  return 0;
}

// Drops the page map only. The item map stays, so next and previous item keep working.
int editing::go_to_delete_map() {
  go_to_maps::delete_page_map();
  return 0;
}
