// data_sheet transactions and undo. While undo is on the cell store is
// append-only (replaced records and texts are kept), so a cell edit saves
// only its map entries; memory therefore grows with every edit until the
// history is flushed or undo is switched off.
#include <algorithm>
#include <cstring>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/data_sheet.h"

namespace {

// Bytes reserved up front to spare early reallocations; it isn't a limit, and undo_data grows past
// it.
constexpr int UNDO_DATA_CAPACITY = 32768;

// Declared ahead of its body at the end of the file. It gates just the reports in transaction_open
// and transaction_close, not the error code that a nested open returns.
bool debug_switch_on();

void count_up(unsigned long* counter, long step) {
  if (counter != nullptr) *counter = static_cast<unsigned long>(static_cast<long>(*counter) + step);
}

}  // namespace

// Bit 1 of transaction_state means transactions are enabled, and bit 2 that one is open.
int data_sheet::transaction_enable(int flag) {
  if (flag)
    transaction_state |= 1;
  else
    transaction_state &= ~1u;
  return 0;
}

int data_sheet::transaction_open(int operation) {
  if ((transaction_state & 1) == 0) {
    // With transactions off, each call still moves u_id on, so the edits after it form an undo
    // step of their own.
    ++u_id;
    count_up(changes_counter, 1);
    count_up(total_counter, 1);
    return 0;
  }
  // A nested open is refused before u_id moves, so records of the running transaction keep sharing
  // one id.
  if (transaction_state & 2) {
    if (debug_switch_on()) mb::internal("data_sheet::transaction_open", 1, -1);
    return ERROR_CONTEXT;
  }
  // Must come before the selection is saved: undo_add_record stamps the current u_id, and the
  // selection has to belong to the new step.
  ++u_id;
  count_up(changes_counter, 1);
  count_up(total_counter, 1);
  // Operation 0 saves no selection. If saving fails, the call returns before the open bit is set.
  if (operation != 0) {
    int result = undo_add_select_state(operation);
    if (result < 0) return result;
  }
  transaction_state |= 2;
  return 0;
}

int data_sheet::transaction_close() {
  if ((transaction_state & 1) == 0) return 0;
  if ((transaction_state & 2) == 0 && debug_switch_on()) mb::internal("data_sheet::transaction_close", 1, -1);
  // No end mark is written to the history; a step ends where the next open changes u_id.
  transaction_state &= ~2u;
  return 0;
}

int data_sheet::transaction_flush_undo() {
  u_id = 0;
  ux = 0;
  undo_records.clear();
  undo_data.clear();
  // The total counter keeps its value, since flushing forgets the history but doesn't take back
  // the edits.
  if (changes_counter != nullptr) *changes_counter = 0;
  return 0;
}

int data_sheet::undo_enable(unsigned long* changes, unsigned long* total) {
  undo_on = true;
  undo_records.clear();
  undo_data.clear();
  undo_data.reserve(UNDO_DATA_CAPACITY);
  ux = 0;
  // The counters stay the caller's. They are written through on later opens and undos, even after
  // undo_disable, so they must outlive the sheet's use of them.
  changes_counter = changes;
  total_counter = total;
  // Slots freed before undo came on may be reused no more: the store is
  // append-only from here.
  return 0;
}

int data_sheet::undo_disable() {
  undo_on = false;
  // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
  std::vector<ds_undo_s>().swap(undo_records);
  std::vector<uint8_t>().swap(undo_data);
  ux = 0;
  return 0;
}

int data_sheet::redo_last() {
  count_up(changes_counter, 1);
  count_up(total_counter, 1);
  return 0;
}

// The caller fills in type, size and ranges; u_id and offset are set here. With undo off, or flag
// 0x20000 set, it returns 0 and saves nothing, so success doesn't prove that a record exists.
int data_sheet::undo_add_record(ds_undo_s* record, const void* bytes) {
  if (!undo_on || (change_flags & 0x20000) != 0) return 0;
  record->u_id = static_cast<uint32_t>(u_id);
  // ux counts the records not yet undone. With 5 records and 2 undone, ux is 3, and a new record
  // becomes the fourth. Bytes of the dropped records stay in undo_data, so offsets of earlier
  // records still hold.
  undo_records.resize(ux);  // drops the redo tail
  // Offsets and sizes are 32 bits wide, so the data may not grow beyond what they can address.
  if (undo_data.size() + record->size > 0xFFFFFFFFull) return ERROR_MEMORY;
  record->offset = static_cast<uint32_t>(undo_data.size());
  undo_records.push_back(*record);
  ++ux;
  if (record->size > 0) {
    const uint8_t* from = static_cast<const uint8_t*>(bytes);
    undo_data.insert(undo_data.end(), from, from + record->size);
  }
  return 0;
}

int data_sheet::undo_add_select_state(int operation) {
  if (!undo_on || selection_list == nullptr || (change_flags & 0x20000) != 0) return 0;
  // Words 0 to 2 are mode, type and list length, and 3 to 8 the six selection values; the last two
  // stay zero. undo_select reads the same positions, so both must change together.
  uint32_t words[11] = {};
  words[0] = selection_mode != nullptr ? *selection_mode : 0;
  words[1] = selection_type != nullptr ? static_cast<uint32_t>(*selection_type) : 0;
  words[2] = static_cast<uint32_t>(selection_list->size());
  for (int i = 0; i < 6; ++i) words[3 + i] = selection_values[i] != nullptr ? *selection_values[i] : 0;
  ds_undo_s record{};
  // Keeps bits 16 to 23 of the operation and replaces the rest: 0x30005 becomes 0x30001. Bits 8 to
  // 15 must come out clear or undo_dispatch would pass the record over.
  record.type = (static_cast<uint32_t>(operation) & 0xFF0000u) | 1;
  record.size = sizeof(words);
  int result = undo_add_record(&record, words);
  if (result < 0 || selection_list->empty()) return result;
  ds_undo_s list{};
  list.type = (static_cast<uint32_t>(operation) & 0xFF0000u) | 2;
  list.size = static_cast<uint32_t>(selection_list->size() * sizeof(ds_select_s));
  return undo_add_record(&list, selection_list->data());
}

int data_sheet::undo_add_cells(int type, int count, const ds_select_s* list) {
  if (!undo_on) return 0;
  type &= 0xFF;
  if (type > 5) {
    mb::internal("data_sheet::undo_add_cells", 1, -1);
    return ERROR_PARAMETER | 1;
  }
  // Saves one row's map entries for an inclusive range of columns: 2 to 4 gives three entries and
  // 12 bytes. The entries are enough because replaced cell records stay in the store.
  auto save_run = [this](int row, int first_column, int last_column) {
    ds_undo_s record{};
    record.type = 0x20003;
    record.first_row = record.last_row = row;
    record.first_column = first_column;
    record.last_column = last_column;
    int n = last_column - first_column + 1;
    std::vector<int32_t> entries(n);
    for (int i = 0; i < n; ++i) entries[i] = get_map_position(get_index_position(row, first_column + i));
    record.size = static_cast<uint32_t>(n) * 4;
    return undo_add_record(&record, entries.data());
  };
  int result = 0;
  if (type == DS_SELECT_ALL) {
    ds_undo_s record{};
    record.type = 0x20003;
    record.last_row = row_count - 1;
    record.last_column = column_count;
    // Counted in 64 bits. At the limit of DS_MAX_POSITIONS the entries take 2^30 bytes, which
    // still fits the 32-bit size.
    int64_t n = int64_t(row_count) * column_count;
    std::vector<int32_t> entries(n);
    for (int64_t i = 0; i < n; ++i) entries[i] = get_map_position(static_cast<int>(i));
    record.size = static_cast<uint32_t>(n * 4);
    return undo_add_record(&record, entries.data());
  }
  if (list == nullptr) return 0;
  if (type == DS_SELECT_ROWS || type == DS_SELECT_REGION) {
    // Joins neighbours of one row into a single record: (1,2), (1,3), (1,5) gives columns 2 to 3
    // and then 5. An unsorted list still works but makes more records.
    for (int i = 0; i < count && result >= 0;) {
      int j = i + 1;
      while (j < count && list[j].row == list[i].row && list[j].column == list[j - 1].column + 1) ++j;
      if (is_in_sheet_scope(list[i].row, list[i].column) && is_in_sheet_scope(list[i].row, list[j - 1].column))
        result = save_run(list[i].row, list[i].column, list[j - 1].column);
      i = j;
    }
    return result;
  }
  for (int i = 0; i < count && result >= 0; ++i) {
    // Cells outside the sheet have no map entry to save, so they are passed over without an error.
    if (!is_in_sheet_scope(list[i].row, list[i].column)) continue;
    ds_undo_s record{};
    record.type = 0x20003;
    record.first_row = list[i].row;
    record.first_column = list[i].column;
    int32_t entry = get_map_position(list[i].row, list[i].column);
    record.size = 4;
    result = undo_add_record(&record, &entry);
  }
  return result;
}

namespace {

// An entries block: a 17-word header, the record numbers, then the records.
template <typename Record>
std::vector<uint8_t> entries_block(const std::vector<Record>& store, int count, const int* list) {
  // Word 0 is the tag that undo_entries checks, words 1 and 2 are the byte lengths of numbers and
  // records, and 9 and 10 their offsets. Two rows of 20 bytes give 68 + 8 + 40 = 116 bytes, with
  // the records at 76.
  uint32_t header[17] = {};
  header[0] = 2;
  header[1] = static_cast<uint32_t>(count) * 4;
  header[2] = static_cast<uint32_t>(count) * sizeof(Record);
  header[9] = sizeof(header);
  header[10] = sizeof(header) + header[1];
  std::vector<uint8_t> block(sizeof(header) + header[1] + header[2]);
  std::memcpy(block.data(), header, sizeof(header));
  for (int i = 0; i < count; ++i) {
    uint32_t number = static_cast<uint32_t>(list[i]);
    std::memcpy(block.data() + header[9] + 4 * i, &number, 4);
    // A number outside the store saves a zeroed record, which keeps the two lists equally long, as
    // undo_entries demands.
    Record r{};
    if (list[i] >= 0 && list[i] < static_cast<int>(store.size())) r = store[list[i]];
    std::memcpy(block.data() + header[10] + sizeof(Record) * i, &r, sizeof(Record));
  }
  return block;
}

}  // namespace

int data_sheet::undo_add_col_entries(int count, const int* list, int kind) {
  if (!is_ok_to_add_undo_action() || count <= 0 || list == nullptr) return 0;
  std::vector<uint8_t> block = entries_block(columns, count, list);
  ds_undo_s record{};
  // Undo reads this block back as columns when kind is 8.
  record.type = 0x70000 | (static_cast<uint32_t>(kind) & 0xFF);
  record.size = static_cast<uint32_t>(block.size());
  return undo_add_record(&record, block.data());
}

int data_sheet::undo_add_row_entries(int count, const int* list, int kind) {
  if (!is_ok_to_add_undo_action() || count <= 0 || list == nullptr) return 0;
  std::vector<uint8_t> block = entries_block(rows, count, list);
  ds_undo_s record{};
  // Here kind has to be 11; with 8 the row records would be measured as columns and refused.
  record.type = 0x70000 | (static_cast<uint32_t>(kind) & 0xFF);
  record.size = static_cast<uint32_t>(block.size());
  return undo_add_record(&record, block.data());
}

int data_sheet::undo_add_sheet(int kind) {
  if (!is_ok_to_add_undo_action()) return 0;
  int64_t n = int64_t(row_count) * column_count;
  std::vector<int32_t> entries(n);
  for (int64_t i = 0; i < n; ++i) entries[i] = get_map_position(static_cast<int>(i));
  ds_undo_s record{};
  // The kind is ORed in, so it may carry just the bits above 15. A kind of 1 would turn 12 into
  // 13, which undo_dispatch ignores.
  record.type = static_cast<uint32_t>(kind) | 12;
  record.last_row = row_count;
  record.last_column = column_count;
  record.size = static_cast<uint32_t>(n * 4);
  return undo_add_record(&record, entries.data());
}

// Used when a step fails halfway: the remaining records no longer fit the sheet's state, so all
// are dropped. The counters are detached, and later opens leave them alone until undo_enable sets
// them again.
void data_sheet::undo_discard_history() {
  change_flags &= ~0x10000u;
  undo_records.clear();
  undo_data.clear();
  ux = 0;
  changes_counter = nullptr;
  total_counter = nullptr;
}

void data_sheet::undo_select(const ds_undo_s& record, const uint8_t* bytes) {
  if ((record.type & 0xFF) == 1) {
    uint32_t words[11];
    std::memcpy(words, bytes, std::min<size_t>(sizeof(words), record.size));
    if (selection_mode != nullptr) *selection_mode = words[0];
    if (selection_type != nullptr) *selection_type = static_cast<int32_t>(words[1]);
    for (int i = 0; i < 6; ++i)
      if (selection_values[i] != nullptr) *selection_values[i] = static_cast<int32_t>(words[3 + i]);
    return;
  }
  if (selection_list == nullptr) return;
  // The saved byte count decides the new length, so the list may grow or shrink here.
  size_t n = record.size / sizeof(ds_select_s);
  selection_list->resize(n);
  std::memcpy(selection_list->data(), bytes, n * sizeof(ds_select_s));
}

int data_sheet::undo_last() {
  if (ux == 0) return ERROR_EOD;
  uint32_t id = undo_records[ux - 1].u_id;
  change_flags |= 0x10000;
  int at = ux - 1;
  // Runs from newest to oldest, so where one step saved a cell twice, the older value is written
  // last and wins. With ids 4, 5, 5 and ux at 3, records 2 and 1 are undone and ux ends at 1.
  for (; at >= 0 && undo_records[at].u_id == id; --at) {
    ux = at;
    int result = undo_dispatch(at);
    if (result < 0) {
      undo_discard_history();
      return result;
    }
  }
  change_flags &= ~0x10000u;
  ux = at + 1;
  count_up(changes_counter, -1);
  count_up(total_counter, -1);
  return 0;
}

int data_sheet::undo_dispatch(int index) {
  // A copy, so the record stays valid whatever the handlers do to undo_records.
  const ds_undo_s record = undo_records[index];
  if ((record.type & 0xFF00) != 0) return 0;
  // Added in 64 bits, because a 32-bit sum could wrap and pass the check.
  if (uint64_t(record.offset) + record.size > undo_data.size()) {
    mb::internal("data_sheet::undo_last", 1, -1);
    return ERROR_CONDITION;
  }
  const uint8_t* bytes = undo_data.data() + record.offset;
  switch (record.type & 0xFF) {
    case 1:
    case 2:
      undo_select(record, bytes);
      return 0;
    case 3:
      return undo_cell_indices(record, bytes);
    case 4:
      change_flags |= 0x4;
      return 0;
    case 5:
      return undo_row_record(record, bytes);
    case 6: {
      int32_t words[3];
      if (record.size < sizeof(words)) return 0;
      std::memcpy(words, bytes, sizeof(words));
      // The column, its width before as a pvalue and in pixels.
      if (ds_column_s* c = column_record(words[0])) {
        c->width = words[2];
        c->width_spec = static_cast<uint32_t>(words[1]);
      }
      change_flags |= 0x4;
      return 0;
    }
    case 7: {
      size_t n = record.size / sizeof(ds_column_s);
      // Grows the array if needed but never shrinks it; columns past the saved ones keep their
      // present contents.
      columns.resize(std::max(columns.size(), n));
      std::memcpy(columns.data(), bytes, n * sizeof(ds_column_s));
      column_array_on = true;
      change_flags |= 0x14;
      return 0;
    }
    case 8:
      return undo_entries(record, bytes, true);
    case 9: {
      // A shorter layout than ds_row_s, restored member by member; the row's position and
      // caller_data aren't touched.
      struct {
        int32_t row;
        uint32_t height_spec;
        uint16_t height, spare;
        uint32_t flags;
      } saved;
      if (record.size < sizeof(saved)) return 0;
      std::memcpy(&saved, bytes, sizeof(saved));
      if (ds_row_s* r = row_record(saved.row)) {
        r->height_spec = saved.height_spec;
        r->height = saved.height;
        r->flags = saved.flags;
      }
      change_flags |= 0x8;
      return 0;
    }
    case 11:
      return undo_entries(record, bytes, false);
    case 12: {
      size_t n = record.size / 4;
      // Makes room before the copy; entries beyond the saved count are left as they are.
      if (map.size() < n) map.resize(n, -1);
      std::memcpy(map.data(), bytes, n * 4);
      change_flags |= 0x2;
      return 0;
    }
    case 13:
      return 0;
    // An unknown type is an error, which makes undo_last discard the whole history.
    default:
      mb::internal("data_sheet::undo_last", 1, -1);
      return ERROR_CONDITION;
  }
}

int data_sheet::undo_entries(const ds_undo_s& record, const uint8_t* bytes, bool columns_block) {
  // Zeroed first, so a record too short for a header fails the tag test below instead of being
  // read.
  uint32_t header[17] = {};
  if (record.size >= sizeof(header)) std::memcpy(header, bytes, sizeof(header));
  const char* name = columns_block ? "data_sheet::undo_column_entries" : "data_sheet::undo_row_entries";
  size_t record_size = columns_block ? sizeof(ds_column_s) : sizeof(ds_row_s);
  // Both parts must lie inside the record, and there must be one saved record per number: for two
  // rows, 40 / 20 * 4 equals the 8 bytes of numbers.
  if (header[0] != 2 || uint64_t(header[9]) + header[1] > record.size || uint64_t(header[10]) + header[2] > record.size ||
      header[2] / record_size * 4 != header[1]) {
    mb::internal(name, 1, -1);
    return ERROR_CONDITION;
  }
  int count = static_cast<int>(header[1] / 4);
  for (int i = 0; i < count; ++i) {
    uint32_t number;
    // Copied out because the bytes may not be aligned for a direct 32-bit read.
    std::memcpy(&number, bytes + header[9] + 4 * i, 4);
    const uint8_t* saved = bytes + header[10] + record_size * i;
    if (columns_block) {
      // A number past the present array is skipped; a negative one, saved as a large unsigned
      // value, is skipped too.
      if (number < columns.size()) std::memcpy(&columns[number], saved, record_size);
    } else if (number < rows.size()) {
      std::memcpy(&rows[number], saved, record_size);
    }
  }
  change_flags |= columns_block ? 0x4 : 0x8;
  return 0;
}

int data_sheet::undo_dump() const {
  if (!undo_on) return 0;
  // When last is greater than ux, the records from ux on have been undone and will go with the
  // next new record.
  support::adm_printf("Undo Data (ux = %d, last = %d, u_id = %d", ux, static_cast<int>(undo_records.size()), u_id);
  for (size_t i = 0; i < undo_records.size(); ++i) {
    const ds_undo_s& r = undo_records[i];
    support::adm_printf("\t%3d u_id %4d  type=%08X   %3d-%3d %3d-%3doffset=%08X  size=%4d", static_cast<int>(i),
                        r.u_id, r.type, r.first_row, r.last_row, r.first_column, r.last_column, r.offset, r.size);
  }
  return 0;
}

namespace {
bool debug_switch_on() { return false; }
}  // namespace
