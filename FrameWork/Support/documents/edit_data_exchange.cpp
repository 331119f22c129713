// The edit exchange between a view and an editing tool: selection, caret,
// segment and transaction, kept right across the exchange's own writes, and
// the window notices 2450 and 2482.
#include "FrameWork/Support/documents/edit_data_exchange.h"

#include <algorithm>
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/message_bus.h"

// Keeps an editing tool's state for one document and carries it through changes. A setup call
// attaches the document, a transaction is opened by hand or by the first write, and writes made
// here pass through follow_write(), which moves the selection entries and the caret along with the
// text. Changes only set bits in `flags`; update_window_as_required() turns them into one notice
// and clears them. close() ends the exchange's own transaction and lets the document go, deleting
// it only if the exchange opened it. The last function belongs to the document and records the
// selection or caret for undo.
edit_data_exchange::edit_data_exchange() {
  working_block.clear();
  initialize();
}

// close() runs while the object still has its stamp; only then are the size and name cleared,
// after which is_valid_class() answers 0.
edit_data_exchange::~edit_data_exchange() {
  close();
  object_size = 0;
  class_name[0] = 0;
}

int edit_data_exchange::is_valid_class(const edit_data_exchange* exchange) {
  if (exchange == nullptr) return 0;
  return exchange->object_size == EDX_SIZE_STAMP &&
                 std::strcmp(exchange->class_name, "edit_data_exchange") == 0
             ? 1
             : 0;
}

// Forgets the document without closing or deleting it, so an exchange already in use must go
// through close() first, as setup_from_mapped_data() does.
int edit_data_exchange::initialize() {
  object_size = EDX_SIZE_STAMP;
  std::memset(class_name, 0, sizeof class_name);
  std::strcpy(class_name, "edit_data_exchange");
  file_name = nullptr;
  document_state = 0;
  window = nullptr;
  caller_word_1 = 0;
  caller_word_2 = 0;
  view_word_1 = view_word_2 = 0;
  document = nullptr;
  caller_word_3 = 0;
  change = md_change_s{};
  segment.region = {};
  segment.end_column_after = segment.end_line_after = 0;
  // Points at a literal, so the text must not be written through this pointer. An empty text makes
  // a write delete its region.
  segment.text = const_cast<char*>("");
  segment.attributes = nullptr;
  segment.flags = 0;
  segment.size = 0;
  segment.progress_object = nullptr;
  caret_column = caret_line = 0;
  edit_column = edit_line = 0;
  select_mode = select_sub_mode = select_count = 0;
  inline_entry = edx_select_s{};
  selection = &inline_entry;
  working_block.clear();
  local_block.clear();
  // A start of -1 means that no region was recorded; transaction_open_with_edx() then takes the
  // selection.
  recorded_region = {-1, -1, -1, -1};
  // Negative until adjusted_position_set() is called; adjusted_position_get() refuses until then.
  for (int32_t& a : adjusted) a = -1;
  flags = 0;
  return 0;
}

// Returns the given code in either case, so that callers can report and return in one statement; a
// silent exchange skips only the report.
int edit_data_exchange::misuse(const char* operation, int step, int code) {
  if (!silent()) {
    const std::string name = std::string("edit_data_exchange::") + operation;
    mb::internal(name.c_str(), step, -1);
  }
  return code;
}

int edit_data_exchange::close() {
  // The document may have another change open, so its transaction is closed only when it is this
  // exchange's own.
  if ((flags & EDX_TRANSACTION_OPEN) && document && document->get_open_transaction() == &change) {
    document->transaction_close();
    if (flags & EDX_WRITTEN) update_window_as_required(0);
  }
  flags &= ~(EDX_WRITTEN | EDX_TRANSACTION_OPEN);
  if ((flags & EDX_OWNS_DOCUMENT) && document) {
    document->close();
    delete document;
    flags &= ~EDX_OWNS_DOCUMENT;
  }
  if (flags & (EDX_SELECT_CHANGED | EDX_CARET_CHANGED)) update_window_as_required(0);
  document = nullptr;
  flags &= ~(EDX_SELECT_CHANGED | EDX_CARET_CHANGED);
  return 0;
}

int edit_data_exchange::setup_from_file(const char* name, uint64_t map_flags) {
  if (document) return misuse("setup_from_file", 1, ERROR_CONDITION);
  auto* made = new mapped_data;
  // Mapped before it is attached, so a file that fails to map leaves the exchange as it was.
  const int r = made->map_file(name, map_flags);
  if (r < 0) {
    delete made;
    return r;
  }
  setup_from_mapped_data(made);
  // Set after the attaching call, because that call runs initialize(), which clears all flags.
  flags |= EDX_OWNS_DOCUMENT;
  return 0;
}

int edit_data_exchange::setup_from_mapped_data(mapped_data* attached) {
  close();
  initialize();
  document = attached;
  file_name = attached->get_filename();
  // Bit 0x1 marks a read-only document, bit 0x2 one with edits not yet saved.
  if (attached->state & MD_STATE_READ_ONLY) document_state |= 0x1;
  if (attached->edits_since_save != 0) document_state |= 0x2;
  return 0;
}

// ---------------------------------------------------------------------------
// Selection.

int edit_data_exchange::set_select(int start_column, int start_line, int end_column, int end_line, int mode,
                                   int sub_mode) {
  if (selection == nullptr) selection = &inline_entry;
  // The entry lists line before column, the reverse of the parameter order.
  selection[0] = edx_select_s{start_line, start_column, end_line, end_column, 0};
  // Mode 0 stands for no selection when a transaction is opened, so a selection set here gets at
  // least mode 1.
  select_mode = mode == 0 ? 1 : mode;
  select_sub_mode = sub_mode;
  // Mode 4 starts with no counted entry, though entry 0 is filled in; any other mode counts that
  // one entry.
  select_count = select_mode == 4 ? 0 : 1;
  flags |= EDX_SELECT_CHANGED;
  return 0;
}

int edit_data_exchange::set_select(const edit_area_s* area, int mode, int sub_mode) {
  return set_select(area->start_x, area->start_y, area->end_x, area->end_y, mode, sub_mode);
}

int edit_data_exchange::set_select(int mode, int sub_mode) {
  // A value of -1 keeps the present mode. The entries and the change flag are not touched, so this
  // alone causes no notice.
  if (mode != -1) select_mode = mode;
  if (sub_mode != -1) select_sub_mode = sub_mode;
  return 0;
}

int edit_data_exchange::set_working_select_array(int capacity) {
  if (!working_block.empty()) return misuse("set_working_select_array", 1, ERROR_CONDITION);
  // Room for the entries already counted takes precedence over a smaller request: capacity 0 with
  // three entries gives 3, and ten more are reserved on top.
  const int first = std::max({capacity, select_count, 1});
  try {
    working_block.reserve(static_cast<size_t>(first) + 10);
    working_block.assign(selection, selection + select_count);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  if (working_block.empty()) working_block.reserve(static_cast<size_t>(first));
  // From here on the entries live in the block, and code that makes it grow must set this pointer
  // again.
  selection = working_block.data();
  local_block.clear();
  local_block.shrink_to_fit();
  return 0;
}

int edit_data_exchange::release_working_select_array() {
  working_block.clear();
  working_block.shrink_to_fit();
  selection = &inline_entry;
  return 0;
}

int edit_data_exchange::find_select_entry(int column, int line) {
  for (int i = 0; i < select_count; ++i)
    if (selection[i].start_column == column && selection[i].start_line == line) return i;
  return ERROR_EOD;
}

int edit_data_exchange::add_select_entry(int start_column, int start_line, int end_column, int end_line) {
  // The inline entry holds a single selection, so more need the working block.
  if (!has_working_block()) return misuse("add_select_entry", 1, ERROR_CONDITION);
  try {
    // Brings the block to the counted length first: after a deletion it is still one longer than
    // `select_count`, and the new entry would land behind the stale one.
    working_block.resize(static_cast<size_t>(select_count));
    working_block.push_back(edx_select_s{start_line, start_column, end_line, end_column, 0});
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  // push_back() may have moved the storage, which would leave the old pointer dangling.
  selection = working_block.data();
  ++select_count;
  flags |= EDX_SELECT_CHANGED;
  return 0;
}

int edit_data_exchange::delete_select_entry(int index) {
  if (index < 0 || index >= select_count) return misuse("delete_select_entry", 1, ERROR_PARAMETER | 1);
  // Later entries move down one place, so the indexes after the deleted one change; a loop
  // deleting several should run from the end. Deleting the last remaining entry also clears both
  // modes.
  for (int i = index; i + 1 < select_count; ++i) selection[i] = selection[i + 1];
  selection[select_count - 1] = edx_select_s{};
  if (--select_count == 0) select_mode = select_sub_mode = 0;
  flags |= EDX_SELECT_CHANGED;
  return 0;
}

int edit_data_exchange::sort_select_array() {
  std::sort(selection, selection + select_count, [](const edx_select_s& a, const edx_select_s& b) {
    return a.start_line != b.start_line ? a.start_line < b.start_line : a.start_column < b.start_column;
  });
  return 0;
}

int edit_data_exchange::reset_select(int send_reset) {
  // Only the modes and the count are reset; the old entries stay in place uncounted.
  select_mode = select_sub_mode = select_count = 0;
  if (send_reset) platform::send_message(window, WM_EDX_SELECT_RESET, 0, 0);
  flags |= EDX_SELECT_CHANGED;
  return 0;
}

// The start belongs to the region and the end does not: from column 3 to 7 on one line, column 3
// is inside and column 7 outside. An empty region contains nothing.
int edit_data_exchange::is_x_y_in_region(const edx_select_s* region, int column, int line) {
  const bool after_start = !is_point_before(column, line, region->start_column, region->start_line);
  const bool before_end = is_point_before(column, line, region->end_column, region->end_line);
  return after_start && before_end ? 1 : 0;
}

int edit_data_exchange::is_point_before(int column_1, int line_1, int column_2, int line_2) {
  return line_1 < line_2 || (line_1 == line_2 && column_1 < column_2) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Caret and positions.

int edit_data_exchange::set_caret_position(int column, int line) {
  if (!document) return misuse("set_caret_position", 1, ERROR_CONDITION);
  // A value of -1 stands for the end of the last write made through the exchange's own segment.
  if (column == -1) column = segment.end_column_after;
  if (line == -1) line = segment.end_line_after;
  caret_line = line;
  // The caret keeps the realized column, while the undo record below gets the native one.
  int realized = column;
  document->native_to_realized_position(line, column, &realized);
  caret_column = realized;
  flags |= EDX_CARET_CHANGED;
  document->undo_add_new_caret_pos(column, line);
  return 0;
}

int edit_data_exchange::force_caret_position() {
  flags |= EDX_CARET_CHANGED;
  return 0;
}

// Remembers the line's length and the line count beside the position, so that
// adjusted_position_get() can work out from the differences how far later edits moved it.
int edit_data_exchange::adjusted_position_set(int column, int line) {
  int length = 0;
  if (document) document->get_native_data_size(line, &length, nullptr);
  adjusted[0] = length;
  adjusted[1] = document ? document->line_count : 0;
  adjusted[2] = column;
  adjusted[3] = line;
  return 0;
}

int edit_data_exchange::adjusted_position_get(int* column, int* line) {
  if (adjusted[3] < 0 || !document) return ERROR_SOFT;
  *line = adjusted[3] + (document->line_count - adjusted[1]);
  int length = 0;
  document->get_native_data_size(*line, &length, nullptr);
  *column = adjusted[2] + (length - adjusted[0]);
  return 0;
}

int edit_data_exchange::get_blank_segment(int line, int* first, int* second) {
  *first = *second = line;
  if (!document) return misuse("get_blank_segment", 1, ERROR_CONDITION);
  int r = document->is_blank_line(line);
  if (r < 0) return r;
  // A line with text is no segment: the caller gets ERROR_EOD, with both results set to the line
  // itself.
  if (r == 0) return ERROR_EOD;
  int down = line;
  while (down + 1 < document->line_count) {
    r = document->is_blank_line(down + 1);
    if (r < 0) return r;
    if (r == 0) {
      *second = down + 1;
      break;
    }
    ++down;
  }
  if (down + 1 >= document->line_count) *second = document->line_count - 1;
  int up = line;
  while (up > 0) {
    r = document->is_blank_line(up - 1);
    if (r < 0) return r;
    if (r == 0) break;
    --up;
  }
  *first = up;
  return 0;
}

// ---------------------------------------------------------------------------
// Transaction, segment and writing.

int edit_data_exchange::transaction_open(int keep_segment) {
  if (flags & EDX_TRANSACTION_OPEN) return 0;
  if (!document) return misuse("transaction_open", 1, ERROR_CONDITION);
  md_change_s* open = document->get_open_transaction();
  if (open == &change) return 0;
  // A transaction opened by someone else is not joined, since its change record is not this
  // exchange's.
  if (open != nullptr) return misuse("transaction_open", 2, ERROR_CONDITION);
  // Without a segment to keep, the region becomes an empty one at the edit position. The write
  // methods pass 1 so that a prepared region survives.
  if (keep_segment == 0) segment.region = {edit_column, edit_line, edit_column, edit_line};
  const int r = document->transaction_open_with_edx(this, &change);
  if (r < 0) return r;
  flags |= EDX_TRANSACTION_OPEN;
  return 0;
}

int edit_data_exchange::transaction_close() {
  // The flag is dropped in any case, but the document's transaction is closed only if it is still
  // this exchange's own.
  if ((flags & EDX_TRANSACTION_OPEN) && document && document->get_open_transaction() == &change)
    document->transaction_close();
  flags &= ~EDX_TRANSACTION_OPEN;
  return 0;
}

int edit_data_exchange::set_segment(int start_line, int end_line, int start_column, int end_column) {
  if (end_line == -1) end_line = start_line;
  if (start_column == -1) start_column = 0;
  if (end_column == -1) end_column = 0;
  segment.region = {start_column, start_line, end_column, end_line};
  return 0;
}

int edit_data_exchange::set_segment(const edit_area_s* area) {
  segment.region = *area;
  return 0;
}

int edit_data_exchange::set_segment_to_select(int index) {
  // Index 0 is accepted even when no entry is counted, as after set_select() with mode 4.
  if (index < 0 || index >= std::max(select_count, 1)) return ERROR_PARAMETER;
  const edx_select_s& s = selection[index];
  segment.region = {s.start_column, s.start_line, s.end_column, s.end_line};
  return 0;
}

int edit_data_exchange::write_segment(md_segment_s* given) {
  if (!document) return misuse("write_segment", 1, ERROR_CONDITION);
  // A transaction opened here stays open after the write, so that further writes join it;
  // transaction_close() or close() ends it.
  if (!(flags & EDX_TRANSACTION_OPEN)) {
    if (const int r = transaction_open(1); r < 0) return r;
  }
  md_segment_s* s = given ? given : &segment;
  // The old end is kept from before the write, as follow_write() needs both ends to find the
  // shift.
  const int old_end_column = s->region.end_x;
  const int old_end_line = s->region.end_y;
  if (const int r = document->write_segment(s); r < 0) return r;
  follow_write(old_end_column, old_end_line, s->end_column_after, s->end_line_after);
  return 0;
}

int edit_data_exchange::write_line_run(md_line_write_s* writes, size_t count) {
  if (!document) return misuse("write_line_run", 1, ERROR_CONDITION);
  if (!(flags & EDX_TRANSACTION_OPEN)) {
    if (const int r = transaction_open(1); r < 0) return r;
  }
  size_t at = 0;
  // A write that had to cut a line still wrote its text (ERROR_OVERFLOW):
  // the writes after it go on, and the run answers as that write did.
  int overflowed = 0;
  while (at < count) {
    // The document takes as many writes as it can in one run and reports them in `done`. The first
    // one it leaves goes alone through write_segment(), then the run is tried again behind it, so
    // each round moves forward.
    size_t done = 0;
    const int r = document->write_line_run(writes + at, count - at, &done);
    // Done before the result is looked at, because these writes are already in the document even
    // if a later one failed.
    for (size_t k = at; k < at + done; ++k)
      follow_write(writes[k].region.end_x, writes[k].region.end_y, writes[k].end_column_after, writes[k].end_line_after);
    at += done;
    if (r < 0) return r;
    if (at == count) break;
    // A write the run does not take goes on its own.
    md_segment_s alone{};
    alone.region = writes[at].region;
    alone.text = const_cast<char*>(writes[at].text);
    if (const int w = write_segment(&alone); w == ERROR_OVERFLOW) {
      overflowed = w;
    } else if (w < 0) {
      return w;
    }
    // Copied back so that the caller finds the new ends in its own array, whichever way a write
    // went.
    writes[at].end_column_after = alone.end_column_after;
    writes[at].end_line_after = alone.end_line_after;
    ++at;
  }
  return overflowed;
}

// The caret and the selection after a write that ended at the old end and
// now ends at the new one.
void edit_data_exchange::follow_write(int old_end_column, int old_end_line, int new_end_column, int new_end_line) {
  const int line_shift = new_end_line - old_end_line;
  const int column_shift = new_end_column - old_end_column;
  for (int i = 0; i < select_count; ++i) {
    edx_select_s& e = selection[i];
    const edx_select_s before = e;
    if (line_shift != 0 && e.start_line > old_end_line && e.end_line >= old_end_line) {
      e.start_line += line_shift;
      e.end_line += line_shift;
    }
    // Only positions on the end's line and at or behind the old end column move: with the end
    // going from column 5 to 8 on one line, column 6 becomes 9 and column 4 stays.
    if (column_shift != 0) {
      if (e.start_line == new_end_line && e.start_column >= old_end_column) e.start_column += column_shift;
      if (e.end_line == new_end_line && e.end_column >= old_end_column) e.end_column += column_shift;
    }
    // Flagged only when an entry really moved, so writes behind the selection cause no selection
    // notice.
    if (std::memcmp(&before, &e, sizeof e) != 0) flags |= EDX_SELECT_CHANGED;
  }
  if (line_shift != 0 && caret_line >= old_end_line) {
    caret_line += line_shift;
    flags |= EDX_CARET_CHANGED;
  }
  if (column_shift != 0 && caret_line == new_end_line && caret_column >= old_end_column) {
    caret_column += column_shift;
    flags |= EDX_CARET_CHANGED;
  }
  flags |= EDX_WRITTEN;
}

// Answers 1 when the line was deleted, 0 when it holds text and a negative code on failure. The
// exchange's own segment is overwritten on deletion, and -1 means the line where its last write
// ended.
int edit_data_exchange::delete_if_blank_line(int line) {
  if (!document) return misuse("delete_if_blank_line", 1, ERROR_CONDITION);
  if (line == -1) line = segment.end_line_after;
  const int r = document->is_blank_line(line);
  if (r <= 0) return r;
  // Reaches to the start of the next line, so that the line break goes too.
  segment.region = {0, line, 0, line + 1};
  segment.text = const_cast<char*>("");
  const int w = write_segment();
  return w < 0 ? w : 1;
}

int edit_data_exchange::update_window(WPARAM wparam) {
  // The window receives a pointer to this exchange and can read the selection and caret from it.
  platform::send_message(window, WM_EDX_UPDATE, wparam, reinterpret_cast<LPARAM>(this));
  return 0;
}

int edit_data_exchange::update_window_as_required(int request) {
  // 8 reports the selection and 4 the caret, so both together give 12. A nonzero request adds the
  // 4 even if the caret did not move; with nothing pending no notice is sent. The flags are
  // cleared after sending, so the receiver still sees them set.
  WPARAM wparam = (flags & EDX_SELECT_CHANGED) ? 8 : 0;
  if (request != 0 || (flags & EDX_CARET_CHANGED)) wparam |= 4;
  if (wparam != 0) update_window(wparam);
  flags &= ~(EDX_SELECT_CHANGED | EDX_CARET_CHANGED);
  return 0;
}

// ---------------------------------------------------------------------------
// The document's side: a transaction opened for an exchange records the
// exchange's selection and caret as a selection undo entry.

int mapped_data::transaction_open_with_edx(void* exchange, md_change_s* change) {
  auto* edx = static_cast<edit_data_exchange*>(exchange);
  // The transaction must be open before the undo entry is added, as the entry is to belong to it.
  if (const int r = transaction_open(edx->window, change); r < 0) return r;
  md_undo_entry_s entry{};
  if (edx->select_mode != 0) {
    // A recorded region takes precedence over the current selection. Of several selected entries
    // only the first is recorded.
    if (edx->recorded_region.start_x != -1) {
      entry.start_column = edx->recorded_region.start_x;
      entry.start_line = edx->recorded_region.start_y;
      entry.end_column = edx->recorded_region.end_x;
      entry.end_line = edx->recorded_region.end_y;
    } else {
      entry.start_column = edx->selection[0].start_column;
      entry.start_line = edx->selection[0].start_line;
      entry.end_column = edx->selection[0].end_column;
      entry.end_line = edx->selection[0].end_line;
    }
  } else {
    entry.start_column = entry.end_column = edx->caret_column;
    entry.start_line = entry.end_line = edx->caret_line;
  }
  // In a selection entry the new-end fields carry the two view words, and the caret goes into the
  // general words even when a selection is recorded.
  entry.new_end_column = static_cast<int32_t>(edx->view_word_2);
  entry.new_end_line = static_cast<int32_t>(edx->view_word_1);
  entry.word_1 = static_cast<uint32_t>(edx->caret_column);
  entry.word_2 = static_cast<uint32_t>(edx->caret_line);
  // The mode takes the low four bits and the sub mode those above: sub mode 2 with mode 1 gives
  // 0x21.
  entry.kind = static_cast<uint16_t>(((edx->select_sub_mode << 4) | edx->select_mode) & 0x0FFF);
  const int r = undo_add_select(&entry);
  // Only codes with both top bits set undo the opening; any other negative code is passed over,
  // and the transaction stays open without this entry.
  if (r < 0 && (static_cast<uint32_t>(r) & 0xC0000000u) == 0xC0000000u) {
    transaction_close();
    return r;
  }
  return 0;
}
