// The item lists of combo-box and list-box cells changed by their owners
// (message 3274): items inserted one by one or as a list, deleted, found,
// read, counted, reset and selected. A combo-box cell keeps its list in its
// edit-attribute string, which a change writes back; a list-box cell keeps
// its list in a list object of the sheet, which a change replaces.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Dialog/grid/grid_text.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_pointer.h"

namespace {

// Runs one command on the item list of a combo-box or list-box cell. list_box_command checks the
// request, resolves a cell name to a row and column, and passes the cell's record to combo_command
// or list_object_command by display type. Both unpack the stored list into a vector of strings,
// and one switch either answers at once or edits that vector, after which shared code writes the
// edited list back. Answers travel through the request, but the two paths differ: a combo find
// returns the index, while a list-box find sets it and returns 0.
constexpr uint32_t FIND_PARTIAL = 0x10000000u, FIND_NO_CASE = 0x20000000u, FIND_INDEX_MASK = 0xFFFF;
constexpr int LIST_VISIBLE_LIMIT = 10;

using grid_text::lower_1252;

// The strings of a block of zero-ended strings ended by an empty one.
std::vector<std::string> block_items(const char* block) {
  std::vector<std::string> items;
  if (!block) return items;
  // The first empty string ends the block, so an item taken from it is never empty, and a block
  // that starts with its zero gives no items.
  while (*block) {
    items.emplace_back(block);
    block += std::strlen(block) + 1;
  }
  return items;
}

// The items written as the list text of an attribute or a list object
// ("|" between items, a "|" inside an item escaped when asked).
std::string joined(const std::vector<std::string>& items, bool escape) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += '|';
    for (char c : items[i]) {
      if (escape && c == '|') out += '\\';
      out += c;
    }
  }
  return out;
}

// The first item from `start` that matches the search text; -1 for none.
int find_item(const std::vector<std::string>& items, int start, const char* text, uint32_t flags, bool item_in_text) {
  const bool no_case = (flags & FIND_NO_CASE) != 0, partial = (flags & FIND_PARTIAL) != 0;
  std::string wanted = text ? text : "";
  // Without case, only the first 1024 characters of the search text take part, while the items are
  // lowered whole.
  if (no_case) wanted = lower_1252(wanted.substr(0, 1024));
  for (int i = std::max(start, 0); i < static_cast<int>(items.size()); ++i) {
    const std::string item = no_case ? lower_1252(items[static_cast<size_t>(i)]) : items[static_cast<size_t>(i)];
    if (item == wanted) return i;
    // Partial matching runs in one of two directions: with item_in_text the item must occur inside
    // the search text, otherwise the search text inside the item. For the text "red apple", an
    // item "apple" matches only the first way.
    if (partial && (item_in_text ? wanted.find(item) : item.find(wanted)) != std::string::npos) return i;
  }
  return -1;
}

// Copies an item into the caller's buffer, cut to `length` when it is set.
void copy_item(dc_list_box_s* r, const std::string& item) {
  if (!r->string) return;
  size_t n = item.size();
  // The length includes the closing zero, so a length of 4 cuts "apple" to "app". With 0 or less
  // the whole item is copied, and the buffer must have room for it and its zero.
  if (r->length > 0) n = std::min(n, static_cast<size_t>(r->length - 1));
  std::memcpy(r->string, item.data(), n);
  r->string[n] = 0;
}

}  // namespace

int data_control::list_box_command(dc_list_box_s* r) {
  // The pointer is tested before size is read through it, and size before the other fields are
  // used.
  if (xString::is_bad_pointer(r, static_cast<int>(sizeof(dc_list_box_s))) < 0) return ERROR_PARAMETER | 0x101;
  if (r->size != sizeof(dc_list_box_s)) return ERROR_PARAMETER | 0x102;
  if (r->cell_name) {
    dc_cell_by_name_s find{sizeof(dc_cell_by_name_s), 0, r->cell_name, nullptr, 0, -1, -1};
    int result = get_cell_by_name(&find);
    if (result < 0) return result;
    // A cell name wins over the row and column of the request. They are overwritten with the
    // position found, because both command methods take the cell's place from there.
    r->column = find.column;
    r->row = find.row;
  } else {
    if (r->column < 0 || r->column >= sheet->column_count) return ERROR_RANGE | 0x201;
    if (r->row < 0 || r->row >= sheet->row_count) return ERROR_RANGE | 0x202;
  }
  ds_cell_s cell{};
  if (sheet->get_cell_record(r->row, r->column, &cell) < 0) return ERROR_CONTEXT;
  const uint32_t type = cell.flags & DS_CF_DISPLAY_TYPE_MASK;
  if (type == DS_CF_DISPLAY_COMBOBOX || type == DS_CF_DISPLAY_COMBOBOX_EDIT) return combo_command(r, cell);
  if (type == DS_CF_DISPLAY_LISTBOX) return list_object_command(r, cell);
  return ERROR_CONTEXT;
}

// Edits a copy of the items, so a range error inside the switch leaves the cell as it was.
// Commands 0, 7, 6, 1 and 8 break out to the shared write-back at the end; the others return from
// inside the switch.
int data_control::combo_command(dc_list_box_s* r, const ds_cell_s& cell) {
  mem_object memory;
  int result = data_sheet::object_load_list_memory(cell.attributes, &memory);
  if (result < 0) return result;
  std::vector<std::string> items;
  if (memory.is_allocated()) {
    const char* base = static_cast<const char*>(memory.get_pointer());
    // The index array holds offsets from the start of the memory, not pointers.
    for (int i = 0; i < memory.acd.index_used[0]; ++i) items.emplace_back(base + memory.acd.index_arrays[0][i]);
  }
  const std::string cell_text = cell.text ? cell.text : "";
  const int count = static_cast<int>(items.size());
  bool clear_text = false;
  switch (r->command) {
    case 0:
    case 7: {
      if (r->command == 0) r->index = -1;
      // An index of -1 means after the last item, and an index equal to count is accepted as the
      // same place. Command 0 forces this by setting -1 first.
      const int at = r->index == -1 ? count : r->index;
      if (at < 0 || at > count) return ERROR_RANGE;
      items.insert(items.begin() + at, r->string ? r->string : "");
      r->index = count;
      break;
    }
    case 6: {
      const int at = r->index == -1 ? count : r->index;
      if (at < 0 || at > count) return ERROR_RANGE;
      std::vector<std::string> added = block_items(r->string);
      if (added.empty()) return ERROR_EOD;
      items.insert(items.begin() + at, added.begin(), added.end());
      break;
    }
    case 1:
      if (r->index < 0 || r->index >= count) return ERROR_RANGE;
      // Compared before the erase, while the index still names the item. If the deleted item is
      // the one the cell shows, the cell's text is cleared along with it.
      clear_text = items[static_cast<size_t>(r->index)] == cell_text;
      items.erase(items.begin() + r->index);
      break;
    case 2: {
      // The low 16 bits of the flags give the first index to try and the high bits the way of
      // matching. The return value is the index itself, so 0 is a hit on the first item.
      const int found = find_item(items, static_cast<int>(r->find_flags & FIND_INDEX_MASK), r->string, r->find_flags, true);
      r->index = found;
      return found < 0 ? ERROR_EOD : found;
    }
    case 3: {
      // The selection of a combo box is worked out here as the first item equal to the cell's
      // text, so among duplicates the first one is reported.
      const int found = find_item(items, 0, cell_text.c_str(), 0, false);
      r->index = found;
      return found < 0 ? ERROR_EOD : found;
    }
    case 4: return count;
    case 5:
      if (r->index < 0 || r->index >= count) {
        if (r->string) r->string[0] = 0;
        r->length = 0;
        return ERROR_RANGE;
      }
      copy_item(r, items[static_cast<size_t>(r->index)]);
      return 0;
    case 8:
      items.clear();
      clear_text = true;
      break;
    case 9: {
      if (r->string) {
        // A string selects by exact match, case included. Without one, the index of the request
        // must already be in range, so the access below is valid either way.
        const int found = find_item(items, 0, r->string, 0, false);
        r->index = found;
        if (found < 0) return ERROR_EOD;
      } else if (r->index < 0 || r->index >= count) {
        return ERROR_RANGE;
      }
      result = sheet->replace_cell_text(r->row, r->column, items[static_cast<size_t>(r->index)].c_str(), 0, 1);
      combo_box_drop_reset(1);
      update_window(0, 0);
      return result < 0 ? result : 0;
    }
    default: return ERROR_FUNCTION_NOT_SUPPORTED;
  }
  // The changed list goes back into the cell's edit attribute.
  const std::string list = joined(items, false);
  ds_set_attribute_s request{sizeof(ds_set_attribute_s), 0, list.c_str(), r->row, r->column};
  result = sheet->set_attribute(&request, clear_text ? "" : nullptr);
  combo_box_drop_reset(1);
  update_window(0, 0);
  return result < 0 ? result : 0;
}

int data_control::list_object_command(dc_list_box_s* r, const ds_cell_s& cell) {
  if (!(cell.control_data & DS_CD_OBJECT_FLAG)) return ERROR_CONTEXT;
  ds_object_s* record = nullptr;
  char* text = nullptr;
  int result = sheet->object_get_list_box(static_cast<int>(cell.control_data & DS_CD_OBJECT_INDEX_MASK), &record, &text);
  if (result < 0) return result;
  std::vector<std::string> items;
  // The items lie one after another, each with its closing zero. The stored count ends the loop,
  // so empty items are kept here.
  for (uint32_t i = 0; i < record->item_count; ++i) {
    items.emplace_back(text);
    text += std::strlen(text) + 1;
  }
  const int count = static_cast<int>(items.size());
  int selected = record->selected, top = record->top_item, visible = static_cast<int>(record->visible_lines);
  switch (r->command) {
    case 0:
    case 7: {
      if (r->command == 0) r->index = -1;
      const int at = r->index == -1 ? count : r->index;
      if (at < 0 || at > count || !r->string) return ERROR_EOD;
      items.insert(items.begin() + at, r->string);
      // The selection stays with its item: with item 2 selected, an insert at 1 moves it to 3 and
      // an insert at 3 leaves it alone. A selection of -1 lies below every position and stays.
      if (selected >= at) ++selected;
      visible = std::clamp(static_cast<int>(items.size()), 1, LIST_VISIBLE_LIMIT);
      break;
    }
    case 6: {
      int at = r->index == -1 ? count : r->index;
      std::vector<std::string> added = block_items(r->string);
      if (at < 0 || at > count || added.empty()) return ERROR_EOD;
      // A list whose only item is empty takes the new items in its place.
      if (count == 1 && items[0].empty()) items.clear(), at = 0;
      items.insert(items.begin() + at, added.begin(), added.end());
      if (selected >= at) selected += static_cast<int>(added.size());
      visible = std::clamp(static_cast<int>(added.size()), 1, LIST_VISIBLE_LIMIT);
      break;
    }
    case 1:
      if (r->index < 0 || r->index >= count) return ERROR_EOD;
      items.erase(items.begin() + r->index);
      // Deleting the only item makes the upper bound -1, so nothing remains selected.
      selected = std::min(selected, static_cast<int>(items.size()) - 1);
      break;
    case 2: {
      if (r->index < 0 || r->index >= count) return ERROR_EOD;
      const int found = find_item(items, r->index, r->string, r->find_flags, false);
      if (found < 0) return ERROR_EOD;
      r->index = found;
      return 0;
    }
    case 3:
      r->index = selected;
      r->string = nullptr;
      r->find_flags = 0;
      return 0;
    case 4:
      r->length = count;
      r->string = nullptr;
      r->find_flags = 0;
      return 0;
    case 5:
      if (r->index < 0 || r->index >= count) {
        if (r->string) r->string[0] = 0;
        r->length = 0;
        return ERROR_EOD;
      }
      copy_item(r, items[static_cast<size_t>(r->index)]);
      return 0;
    case 8:
      items.clear();
      selected = -1;
      top = 0;
      break;
    case 9:
      if (r->index < -1 || r->index >= count) return ERROR_EOD;
      // Selecting writes into the existing list object and skips the rebuild below; -1 is accepted
      // and leaves no item selected.
      record->selected = r->index;
      update_window(0, 0);
      return 0;
    case 10:
      mb::internal("data_control::list_box_command", 99, -1);
      return 0;
    default: return ERROR_FUNCTION_NOT_SUPPORTED;
  }
  // The changed list becomes the cell's new list object.
  const int made = sheet->object_create_list_box(joined(items, true).c_str(), "", r->row, r->column);
  if (made < 0) return made;
  ds_object_s* fresh = nullptr;
  if ((result = sheet->object_get_list_box(made, &fresh, nullptr)) < 0) return result;
  // An empty list joins to an empty text, so its count is set to 0 here rather than left to what
  // was made from that text.
  if (items.empty()) fresh->item_count = 0;
  fresh->selected = selected;
  // The top line is held to an item that exists: a top of 7 with 5 items left becomes 4, and an
  // empty list gives 0.
  fresh->top_item = std::clamp(top, 0, std::max(static_cast<int>(fresh->item_count) - 1, 0));
  fresh->visible_lines = static_cast<uint32_t>(std::max(visible, 1));
  // The control bits of the old value stay and the object index is exchanged. The cell is switched
  // over last, so a failure in the steps above leaves it with its former list object.
  uint32_t data = (cell.control_data & DS_CD_OBJECT_CONTROL_MASK) | static_cast<uint32_t>(made) | DS_CD_OBJECT_FLAG;
  uint32_t flags = cell.flags;
  if ((result = sheet->set_cell_flags(r->row, r->column, &data, &flags)) < 0) return result;
  update_window(0, 0);
  return 0;
}
