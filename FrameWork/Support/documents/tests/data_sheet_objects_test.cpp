// List-box objects: items read from bar-separated text, selection, copies
// that own their items, back references repaired after a row moves, and the
// grid's list memory read from and written back to attribute text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/tests/data_sheet_test_support.h"

namespace {

// Items lie one after another, each ended by a null, so the step is the length plus one and an
// empty item still takes one byte. item_count ends the walk, not a final marker. A failed lookup
// gives an empty vector, which differs from a box with one empty item.
std::vector<std::string> items_of(data_sheet& sheet, int index) {
  ds_object_s* record = nullptr;
  char* items = nullptr;
  std::vector<std::string> out;
  if (sheet.object_get_list_box(index, &record, &items) < 0) return out;
  for (uint32_t i = 0; i < record->item_count; ++i) {
    out.emplace_back(items);
    items += out.back().size() + 1;
  }
  return out;
}

// The pointer leads into the sheet's own store, so a test that writes through it changes what
// later calls see. The lookup result is dropped here: pass only an index that names a list box,
// since callers use the record at once.
ds_object_s* record_of(data_sheet& sheet, int index) {
  ds_object_s* record = nullptr;
  sheet.object_get_list_box(index, &record, nullptr);
  return record;
}

TEST(DataSheetObjects, ListBoxItemsAndSelection) {
  const std::string sixteen = "0|1|2|3|4|5|6|7|8|9|a|b|c|d|e|f";
  // An escaped bar stays inside its item, and empty text still makes one empty item. Sixteen items
  // show only 15 lines. The selection counts from 0 and must be a whole number below the item
  // count: "2" selects z in "x|y|z", while "3", "1a" and a number too large all leave -1.
  const struct {
    const char* items;
    const char* selection;
    std::vector<std::string> expected;
    uint32_t visible;
    int selected;
  } cases[] = {
      {"a|b\\|c|d", nullptr, {"a", "b|c", "d"}, 3, -1},
      {"a\\b|c", "", {"a\\b", "c"}, 2, -1},  // a lone backslash is kept
      {"", nullptr, {""}, 1, -1},
      {sixteen.c_str(), nullptr, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "a", "b", "c", "d", "e", "f"}, 15, -1},
      {"x|y|z", "2", {"x", "y", "z"}, 3, 2},
      {"x|y|z", "3", {"x", "y", "z"}, 3, -1},
      {"x|y|z", "1a", {"x", "y", "z"}, 3, -1},
      {"x|y|z", "99999999999999", {"x", "y", "z"}, 3, -1},
  };
  for (const auto& c : cases) {
    data_sheet sheet;
    sheet.initialize_sheet();
    // Each case has a new sheet, so its object gets index 0. The 4 and 7 are stored as the row and
    // column of the owning cell, though no such cell exists here.
    int index = sheet.object_create_list_box(c.items, c.selection, 4, 7);
    ASSERT_EQ(index, 0) << c.items;
    EXPECT_EQ(items_of(sheet, index), c.expected) << c.items;
    ds_object_s* record = record_of(sheet, index);
    EXPECT_EQ(record->marker, 0xAAAAAAAAu);
    EXPECT_EQ(record->type, 0x08000001u);
    EXPECT_EQ(record->visible_lines, c.visible) << c.items;
    EXPECT_EQ(record->selected, c.selected) << c.items << " " << (c.selection ? c.selection : "");
    EXPECT_EQ(record->row, 4);
    EXPECT_EQ(record->column, 7);
    EXPECT_EQ(record->hot_item, -1);
    // The room is measured on the text as given, before escapes are removed: "a|b\|c|d" has 8
    // characters and gets 521.
    EXPECT_EQ(record->reserved_room, std::strlen(c.items) + 513);
    // The record's size counts the 80 bytes ahead of the items, the items themselves and one byte
    // more.
    EXPECT_EQ(record->size, 80 + record->item_bytes + 1);
  }
}

TEST(DataSheetObjects, StoreLookupsAndErrors) {
  data_sheet sheet;
  sheet.initialize_sheet();
  EXPECT_EQ(sheet.has_objects(), 0);
  // Index -2 answers with the list box type even while the store is empty, whereas index 0 is
  // looked up and not found.
  EXPECT_EQ(sheet.object_get_type(-2), 0x08000001);
  EXPECT_EQ(sheet.object_get_type(0), ERROR_EOD);
  // Enough objects to grow the store several times; each keeps its items.
  for (int i = 0; i < 300; ++i) {
    // The second item grows by 7 characters per object, from none at index 0 to 2093 at index 299,
    // so records differ in size and no fixed step could find them.
    std::string items = "item" + std::to_string(i) + "|" + std::string(i * 7, 'x');
    ASSERT_EQ(sheet.object_create_list_box(items.c_str(), "1", i, 0), i);
  }
  EXPECT_EQ(sheet.has_objects(), 1);
  EXPECT_EQ(items_of(sheet, 0), (std::vector<std::string>{"item0", ""}));
  EXPECT_EQ(items_of(sheet, 299)[0], "item299");
  EXPECT_EQ(items_of(sheet, 299)[1].size(), 299u * 7);
  EXPECT_EQ(sheet.object_get_type(299), 0x08000001);
  EXPECT_EQ(sheet.object_get_type(300), ERROR_EOD);

  box_counter boxes;
  // A non-null start value shows that the failed lookup itself clears the pointer.
  ds_object_s* record = reinterpret_cast<ds_object_s*>(1);
  EXPECT_EQ(sheet.object_get_list_box(300, &record, nullptr), static_cast<int>(0xC6000001u));
  EXPECT_EQ(record, nullptr);
  record_of(sheet, 3)->type = 0x08000002;  // some other kind of object
  // Unlike an index past the end, an object of the wrong type still has its record handed back
  // along with the error.
  EXPECT_EQ(sheet.object_get_list_box(3, &record, nullptr), ERROR_CONDITION);
  EXPECT_NE(record, nullptr);
  // The two failed lookups add one box each; the successful one between them adds none.
  EXPECT_EQ(boxes.count(), 2u);

  EXPECT_EQ(data_sheet::object_is_type_object(DS_CF_DISPLAY_LISTBOX), 1);
  // Other flag bits, such as the dirty bit, do not affect the answer; only the display type
  // counts.
  EXPECT_EQ(data_sheet::object_is_type_object(DS_CF_DISPLAY_IMAGE | DS_CF_DIRTY), 1);
  EXPECT_EQ(data_sheet::object_is_type_object(DS_CF_DISPLAY_HTML), 1);
  EXPECT_EQ(data_sheet::object_is_type_object(DS_CF_DISPLAY_COMBOBOX), 0);

  ASSERT_EQ(sheet.reset_content(1), 0);
  EXPECT_EQ(sheet.has_objects(), 0);
  EXPECT_EQ(sheet.object_count(), 0);
}

TEST(DataSheetObjects, CopiesOwnTheirItems) {
  data_sheet sheet;
  sheet.initialize_sheet();
  ASSERT_EQ(sheet.object_create_list_box("a|b|c", "1", 0, 0), 0);
  uint32_t reference = 0;
  // The low bits of a reference hold the object index and the high bits its flags. Copying object
  // 0 returns the new index 1, and the new reference keeps both flags with 1 in place of 0.
  ASSERT_EQ(sheet.object_copy(0 | DS_CD_LIST_MULTI_SELECT | DS_CD_OBJECT_FLAG, &reference), 1);
  EXPECT_EQ(reference, 1u | DS_CD_LIST_MULTI_SELECT | DS_CD_OBJECT_FLAG);
  char* items = nullptr;
  ASSERT_EQ(sheet.object_get_list_box(1, nullptr, &items), 0);
  // Writing through the copy's item pointer must leave object 0 as it was, which shows the text is
  // not shared.
  items[0] = 'Z';
  EXPECT_EQ(items_of(sheet, 0), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(items_of(sheet, 1), (std::vector<std::string>{"Z", "b", "c"}));
  EXPECT_EQ(record_of(sheet, 1)->selected, 1);
  // The copy claims no room beyond its items, so writing there cannot reach
  // the next object.
  EXPECT_EQ(record_of(sheet, 1)->reserved_room, record_of(sheet, 1)->size - 80);
  // A sheet copy carries the store.
  data_sheet copy;
  copy.initialize_sheet();
  ASSERT_EQ(copy.clone_from(&sheet, 1), 0);
  EXPECT_EQ(items_of(copy, 1), (std::vector<std::string>{"Z", "b", "c"}));
}

// A sheet whose cell (row, 0) is a list box referring to object `row`.
void list_box_rows(data_sheet& sheet, int rows) {
  ds_test::fill(sheet, 2, rows);
  for (int r = 0; r < rows; ++r) {
    // Index and row agree only because the sheet has no objects when this starts. The record is
    // created with the same row, so the references are right until a row moves.
    int index = sheet.object_create_list_box(("r" + std::to_string(r) + "|x").c_str(), nullptr, r, 0);
    uint32_t control = DS_CD_OBJECT_FLAG | static_cast<uint32_t>(index);
    uint32_t flags = DS_CF_DISPLAY_LISTBOX;
    // A failed assertion leaves only this helper; the calling test would carry on.
    ASSERT_EQ(sheet.set_cell_flags(r, 0, &control, &flags), 0);
  }
}

TEST(DataSheetObjects, BackReferencesFollowMovedRows) {
  data_sheet sheet;
  list_box_rows(sheet, 3);
  // The cells of rows 1 and 2 move up and still name objects 1 and 2, but those records keep their
  // old rows until the clean-up pass writes 0 and 1 into them.
  ASSERT_EQ(sheet.row_delete_rows(0, 1), 0);
  ASSERT_EQ(sheet.object_clean_up_references(), 0);
  EXPECT_EQ(record_of(sheet, 1)->row, 0);
  EXPECT_EQ(record_of(sheet, 2)->row, 1);
  EXPECT_EQ(record_of(sheet, 0)->row, 0);  // no longer referred to: untouched

  // A cell naming an object that is not a list box ends the pass.
  uint32_t flags = DS_CF_DISPLAY_HTML, control = DS_CD_OBJECT_FLAG | 0;
  ASSERT_EQ(sheet.set_cell_flags(1, 1, &control, &flags), 0);
  // Object 0 changes type after the cell at (1, 1) was made to name it, so the pass meets a
  // displayed object that it cannot treat as a list box.
  record_of(sheet, 0)->type = 0x08000002;
  box_counter boxes;
  EXPECT_EQ(sheet.object_clean_up_references(), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 1u);
}

TEST(DataSheetObjects, ClonedCellsGetTheirOwnObjects) {
  data_sheet sheet;
  list_box_rows(sheet, 2);
  // The numbers ask for rows 0 up to, but not including, 1 to be inserted at row 2, the end of the
  // sheet, so two rows become three.
  ds_clone_s request{sizeof(ds_clone_s), DC_CLONE_ROWS, 0, 0, 1, 0, 2, 0};
  ASSERT_EQ(sheet.clone_cells(&request), 0);
  ASSERT_EQ(sheet.row_count, 3);
  ds_cell_s cell;
  ASSERT_EQ(sheet.get_cell_record(2, 0, &cell), 0);
  EXPECT_NE(cell.flags & DS_CF_DIRTY, 0u);
  ASSERT_NE(cell.control_data & DS_CD_OBJECT_FLAG, 0u);
  // The index has to be masked out because the same word carries the flags. Objects 0 and 1 exist
  // already, so the copy is 2.
  int index = static_cast<int>(cell.control_data & DS_CD_OBJECT_INDEX_MASK);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(items_of(sheet, index), (std::vector<std::string>{"r0", "x"}));
  ASSERT_EQ(sheet.object_clean_up_references(), 0);
  // The row of the copied record is checked only after the clean-up pass, which takes it from the
  // cell that refers to it.
  EXPECT_EQ(record_of(sheet, index)->row, 2);
  EXPECT_EQ(record_of(sheet, 0)->row, 0);

  // A reference that names no object (read from a file, say) is not copied.
  uint32_t control = DS_CD_OBJECT_FLAG | 77, flags = DS_CF_DISPLAY_LISTBOX;
  ASSERT_EQ(sheet.set_cell_flags(1, 1, &control, &flags), 0);
  // This copies the single cell (1, 1) over (0, 1). The object count stays at the three made so
  // far.
  ds_clone_s region{sizeof(ds_clone_s), DC_CLONE_REGION, 1, 1, 1, 1, 0, 1};
  ASSERT_EQ(sheet.clone_cells(&region), 0);
  EXPECT_EQ(sheet.object_count(), 3);
}

TEST(DataSheetObjects, ListMemory) {
  mem_object list;
  // Only the first field of the attribute text supplies items: the quoted "x|y" gives two, and the
  // fields after the comma are ignored.
  ASSERT_EQ(data_sheet::object_load_list_memory("\"x|y\",more,fields", &list), 0);
  EXPECT_EQ(list.acd.index_used[0], 2);
  EXPECT_EQ(data_sheet::object_find_item_in_list_box("y", &list), 1);
  // The match is exact in case, and an empty or null search text is never found.
  EXPECT_EQ(data_sheet::object_find_item_in_list_box("Y", &list), -1);
  EXPECT_EQ(data_sheet::object_find_item_in_list_box("", &list), -1);
  EXPECT_EQ(data_sheet::object_find_item_in_list_box(nullptr, &list), -1);

  // An empty first field gives no items at all, unlike the list box made from empty text, while a
  // lone bar separates two empty items.
  const struct {
    const char* text;
    int count;
    const char* written;
  } cases[] = {
      {"a|b\\|c|d", 3, "a|b|c|d"},  // an escaped bar comes back unescaped
      {"", 0, ""},
      {"\"\",x", 0, ""},
      {"one", 1, "one"},
      {"|", 2, "|"},
  };
  for (const auto& c : cases) {
    // The same list object is loaded again for every case, so a load must replace the earlier
    // items for the counts to hold.
    ASSERT_EQ(data_sheet::object_load_list_memory(c.text, &list), 0) << c.text;
    EXPECT_EQ(list.acd.index_used[0], c.count) << c.text;
    // Filling with '?' makes the string comparison fail unless the call writes its own terminator.
    std::vector<char> out(64, '?');
    ASSERT_EQ(data_sheet::object_list_memory_to_edit_attribute(&list, out.data(), 64), 0);
    EXPECT_STREQ(out.data(), c.written);
  }
  // Many items grow the index array; a short output buffer overflows.
  std::string many;
  for (int i = 0; i < 3000; ++i) many += (i ? "|" : "") + std::to_string(i);
  ASSERT_EQ(data_sheet::object_load_list_memory(many.c_str(), &list), 0);
  EXPECT_EQ(list.acd.index_used[0], 3000);
  EXPECT_EQ(data_sheet::object_find_item_in_list_box("2999", &list), 2999);
  // The buffer has room for exactly the text and its null, so the call must accept an exact fit;
  // the last check offers only 100 bytes of the same buffer.
  std::vector<char> out(many.size() + 1);
  ASSERT_EQ(data_sheet::object_list_memory_to_edit_attribute(&list, out.data(), static_cast<int>(out.size())), 0);
  EXPECT_EQ(std::string(out.data()), many);
  EXPECT_EQ(data_sheet::object_list_memory_to_edit_attribute(&list, out.data(), 100), ERROR_OVERFLOW);
}

}  // namespace
