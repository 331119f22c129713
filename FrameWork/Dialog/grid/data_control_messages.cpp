// The grid's message contract: the private messages (3172 to 3406, 3572,
// 3574), the base-range messages it answers and the list-box messages it
// stands in for, each checked and routed to the operation that serves it.
// Pointer parameters are tested for null and, where a record carries one,
// its size stamp; memory is never probed.
#include <algorithm>
#include <cstring>
#include <string>

#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/xstring_measure.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"
#include "Platform/win_error.h"

using namespace win;

namespace {

// Answers that report success have this bit set, so a caller can tell them from negative codes and
// can read a small value from the low 28 bits. Several messages answer with a bare count, handle
// or pointer instead, without the bit.
constexpr LRESULT DONE = 0x20000000;
// The largest reservations of messages 3173 and 3174.
constexpr int64_t PRE_ALLOCATE_CELLS = int64_t(1) << 22;
// 64 << 20 is 67,108,864 bytes and 1 << 22 above is 4,194,304 cells. Both serve as ceilings in a
// min(), so a larger request is cut down, not refused.
constexpr int32_t PRE_ALLOCATE_TEXT = 64 << 20;

// Accepts a message parameter that is a 32-bit number in either reading, signed or unsigned. Both
// 0xFFFFFFFF and a sign-extended -1 pass, and both read as -1 after the cast to int32_t;
// 0x100000000 fails. Without this test the 32-bit halves read afterwards would drop the upper bits
// unnoticed.
bool fits_32(uint64_t value) {
  auto v = static_cast<int64_t>(value);
  return v >= INT32_MIN && v <= static_cast<int64_t>(UINT32_MAX);
}

// 0x20000000 with a value, or a negative code unchanged.
LRESULT processed(int result, int value = 0) {
  // A positive result is dropped unless it is also handed in as the value: processed(5) gives
  // 0x20000000, processed(5, 5) gives 0x20000005. The mask keeps a value from reaching the status
  // bits, so -1 as a value arrives as 0x0FFFFFFF.
  if (result < 0) return result;
  return DONE | (static_cast<uint32_t>(value) & 0x0FFFFFFF);
}
// For operations whose result is itself the value to report: 7 becomes 0x20000007 and a negative
// code passes unchanged. It equals processed(n, n).
LRESULT processed_value(int result) { return result < 0 ? result : DONE | (static_cast<uint32_t>(result) & 0x0FFFFFFF); }

// Cell messages pass their position as a POINT whose y is the row and whose x is the column. The
// operations take the row first, hence the order cell->y, cell->x in the calls. The pointer may be
// null and each case tests it.
const POINT* point_of(WPARAM wparam) { return reinterpret_cast<const POINT*>(wparam); }

}  // namespace

// Offers the message to four tables in turn until one recognises it. A number added to two tables
// would be served by the earlier one. An unknown message is reported through the return value
// while *code stays 0, which differs from default_message, where *code carries the refusal.
LRESULT data_control::private_message(wm_packet_s* p, int* code) {
  *code = 0;
  bool found = true;
  LRESULT r = content_message(p, code, &found);
  // The tables set found to false in their default branch and never set it to true, so the comma
  // expression has to raise it again before each further call. Without that, a message recognised
  // by a later table would still count as unknown.
  if (!found) r = state_message(p, code, (found = true, &found));
  if (!found) r = layout_message(p, code, (found = true, &found));
  if (!found) r = behaviour_message(p, code, (found = true, &found));
  if (!found) return ERROR_FUNCTION_NOT_SUPPORTED;
  // Runs after any recognised message, since many of them can change the undo count. The pointer
  // from message 3210 is written through here, so the caller's counter must stay alive until
  // another 3210 replaces it or passes null.
  if (caller_counter) *caller_counter = static_cast<uint32_t>(undo_counter);
  return r;
}

// 307, 2310 to 2520 and 3172 to 3214.
LRESULT data_control::content_message(wm_packet_s* p, int*, bool* found) {
  switch (p->message) {
    case WM_CTLCOLOREDIT:
      // Returning a brush tells Windows what to paint the edit control's background with, while
      // SetBkColor sets the colour behind the characters. Both are needed for an even background.
      if (!edit_window || !edit_back_brush) return 0;
      SetBkColor(reinterpret_cast<HDC>(p->wparam), edit_back_color);
      return reinterpret_cast<LRESULT>(edit_back_brush);
    case 2310: {
      auto* bound = reinterpret_cast<data_sheet*>(p->lparam);
      // The sheet is checked before anything is changed, so a refused pointer leaves the old
      // binding, selection and caret as they were.
      if (!data_sheet::is_valid_class(bound)) return static_cast<int>(ERROR_PARAMETER | 2);
      sheet = bound;
      // Selection, caret and anchor hold positions in the previous sheet and may lie outside the
      // new one, so they are reset before the setup and the repaint use them. The previous sheet
      // is not released here.
      selection.clear();
      caret_row = caret_column = anchor_row = anchor_column = 0;
      setup_data_sheet_class();
      update_window(0, 1);
      return DONE;
    }
    case 2312:
    case 3245: return reinterpret_cast<LRESULT>(sheet);
    case 2518: {
      const char* text = reinterpret_cast<const char*>(p->lparam);
      if (!text) {
        html_base_path[0] = 0;
        return DONE;
      }
      // The scan stops at the buffer size, so a length equal to that size means no terminator was
      // found in time. The longest accepted text is one byte shorter, which leaves room for the
      // terminator copied by length + 1. A refused path leaves the old one in place.
      size_t length = strnlen(text, sizeof html_base_path);
      if (length >= sizeof html_base_path) return ERROR_OVERFLOW;
      std::memcpy(html_base_path, text, length + 1);
      return DONE;
    }
    case 2520: html_dtd_type = p->lparam32; return DONE;
    case 3172: {
      const char* text = reinterpret_cast<const char*>(p->lparam);
      if (!text) return ERROR_PARAMETER | 2;
      // The text is imported for wparam 0; other values skip the import but still run the clean-up
      // below and answer with a value of 0.
      int result = p->wparam == 0 ? sheet->import_from_csv(text) : 0;
      selection.clear();
      // The import may leave fewer rows than before. With the caret on row 40 and 10 rows left it
      // moves to row 9; the inner max keeps it at 0 when the sheet is empty, where row_count - 1
      // would be -1.
      caret_row = std::min(caret_row, std::max(sheet->row_count - 1, 0));
      caret_column = std::min(caret_column, std::max(sheet->column_count - 1, 0));
      radio_groups_dirty = 1;
      update_window(0, 1);
      return processed_value(result);
    }
    case 3173: {
      if (!fits_32(p->wparam) || p->wparam32 == 0) return static_cast<int>(ERROR_RANGE | 1);
      if (!fits_32(static_cast<uint64_t>(p->lparam)) || static_cast<int32_t>(p->lparam32) <= 0)
        return static_cast<int>(ERROR_RANGE | 2);
      // The product is taken in 64 bits because two int factors can overflow: 100,000 by 100,000
      // is 10,000,000,000. A negative wparam gets past the zero test above but makes the product
      // negative and is refused here. A request for 3000 by 2000, 6,000,000 cells, is cut to
      // 4,194,304.
      int64_t cells = int64_t(static_cast<int32_t>(p->wparam32)) * static_cast<int32_t>(p->lparam32);
      if (cells <= 0) return static_cast<int>(ERROR_RANGE | 1);
      // A reservation is a hint: a larger one is cut to what a sheet may hold at once.
      return processed(sheet->array_alloc(static_cast<int>(std::min<int64_t>(cells, PRE_ALLOCATE_CELLS))));
    }
    case 3174: {
      if (!fits_32(static_cast<uint64_t>(p->lparam)) || static_cast<int32_t>(p->lparam32) < 1)
        return static_cast<int>(ERROR_RANGE | 2);
      // The lower bound was checked above, so only the upper end needs cutting. A positive result
      // of the pool call is not passed on; the caller sees plain success or a negative code.
      int bytes = std::min(static_cast<int32_t>(p->lparam32), PRE_ALLOCATE_TEXT);
      return processed(sheet->add_string_to_pool(nullptr, bytes, nullptr));
    }
    case 3176: return processed(get_aggregate_attributes(p));
    case 3178: return processed(set_aggregate_attributes(p));
    case 3180: {
      if (!fits_32(p->wparam) || !fits_32(static_cast<uint64_t>(p->lparam))) return ERROR_PARAMETER;
      int result = update_position(static_cast<int32_t>(p->wparam32), static_cast<int32_t>(p->lparam32), 0);
      return result < 0 ? result : DONE;
    }
    case 3182: return processed(clear_cells(static_cast<int>(p->wparam32)));
    case 3184: {
      auto* point = reinterpret_cast<POINT*>(p->lparam);
      if (!point) return ERROR_PARAMETER | 2;
      return processed(translate_position(point));
    }
    case 3186: {
      auto* request = reinterpret_cast<const dc_clone_s*>(p->lparam);
      if (!request) return ERROR_PARAMETER | 2;
      return processed(clone_cells(request));
    }
    case 3188:
      // Needs a real selection kind and at least one selected entry. Kinds other than rows and
      // columns pass this test, delete nothing and still answer DONE.
      if (select_kind == DS_SELECT_NONE || select_kind > DS_SELECT_ALL || selection.empty()) return ERROR_CONDITION;
      if (select_kind == DS_SELECT_ROWS) delete_rows();
      else if (select_kind == DS_SELECT_COLUMNS) delete_columns();
      return DONE;
    case 3189:
    case 3190: {
      if (!fits_32(p->wparam) || !fits_32(static_cast<uint64_t>(p->lparam))) return static_cast<int>(ERROR_RANGE | 1);
      // For both messages wparam is the first index and lparam the count; the message number
      // decides between columns (3189) and rows (3190).
      auto first = static_cast<int32_t>(p->wparam32), count = static_cast<int32_t>(p->lparam32);
      int limit = p->message == 3189 ? sheet->column_count : sheet->row_count;
      if (first < 0 || first >= limit) return static_cast<int>(ERROR_RANGE | 3);
      // The sum is formed in 64 bits so a huge count cannot wrap round and look valid. With 10
      // columns, first 8 and count 2 reach exactly 10 and pass; count 3 is refused. In an empty
      // sheet the test above already refuses index 0.
      if (count < 1 || int64_t(first) + count > limit) return static_cast<int>(ERROR_RANGE | 4);
      int result = p->message == 3189 ? delete_columns(first, first + count) : delete_rows(first, first + count);
      // The delete calls take a half-open range, from first up to but not including first + count.
      // The caret is moved with the same range, and only when the deletion succeeded, because a
      // failed one must not shift it. The repaint happens in either case.
      if (result >= 0 && p->message == 3189) caret_follows_deleted_columns(first, first + count);
      if (result >= 0 && p->message == 3190) caret_follows_deleted_rows(first, first + count);
      update_window(0);
      return processed(result);
    }
    case 3191:
      // The flag is an off switch, so a non-zero wparam sets it and zero clears it.
      if (p->wparam) grid_flags |= DC_TEMPLATE_BUTTONS_OFF;
      else grid_flags &= ~DC_TEMPLATE_BUTTONS_OFF;
      return DONE;
    case 3194:
      if (!edit_window) return ERROR_CANCEL;
      // Clipboard and undo messages are handed to the edit control and its own answer is returned,
      // without the success bit. With no edit control open they answer ERROR_CANCEL.
      return SendMessageA(edit_window, p->wparam ? WM_CUT : WM_COPY, 0, 0);
    case 3192: return processed(edit_control_activate());
    case 3196:
      if (!edit_window) return ERROR_CANCEL;
      // A non-zero lparam closes the editor without calling the cell update from here. Otherwise
      // the update has to come before the destroy, since the edit control that holds the typed
      // text is gone afterwards.
      if (p->lparam) edit_no_update = 1;
      else edit_control_update_cell();
      edit_control_destroy();
      return DONE;
    case 3198: return reinterpret_cast<LRESULT>(edit_window);
    case 3200:
      if (!edit_window) return ERROR_CANCEL;
      return SendMessageA(edit_window, WM_PASTE, 0, 0);
    case 3202:
      if (!edit_window) return ERROR_CANCEL;
      // The range 0 to -1 is the Windows convention for selecting all the text.
      return SendMessageA(edit_window, EM_SETSEL, 0, -1);
    case 3204: {
      const char* text = reinterpret_cast<const char*>(p->lparam);
      if (!text) {
        edit_status_text[0] = 0;
        return DONE;
      }
      // Unlike the base path of message 2518, a text that is too long is cut here, not refused.
      // Reading one byte less than the buffer size leaves room for the terminator.
      size_t length = strnlen(text, sizeof edit_status_text - 1);
      std::string format(text, length);
      // The check runs on the cut copy, so what is tested is exactly what gets stored; a cut in
      // the middle of a format item is noticed as well. A text that fails leaves the previous one
      // in force.
      if (edit_control_check_status_string(format.c_str()) < 0) return ERROR_SYNTAX;
      std::memcpy(edit_status_text, text, length);
      edit_status_text[length] = 0;
      return DONE;
    }
    case 3206:
      if (!edit_window) return ERROR_CANCEL;
      return SendMessageA(edit_window, WM_UNDO, 0, 0);
    case 3208:
      legend_highlight = p->lparam != 0 ? 1 : 0;
      update_window(0);
      return DONE;
    case 3210:
      // The sheet counts in a word of its own; the caller's 32-bit counter
      // follows it after every message.
      caller_counter = reinterpret_cast<uint32_t*>(p->lparam);
      // Counting continues from the number the caller already holds, and the sheet is given the
      // address of the grid's own word. With a null pointer counting restarts at 0 and nothing is
      // reported back.
      undo_counter = caller_counter ? *caller_counter : 0;
      sheet->undo_enable(&undo_counter, nullptr);
      return DONE;
    case 3212: return processed(find_cell(p));
    case 3214: {
      if (!fits_32(p->wparam) || !fits_32(static_cast<uint64_t>(p->lparam))) return ERROR_PARAMETER;
      auto first = static_cast<int32_t>(p->wparam32);
      // A start past the last row answers ERROR_EOD, so a loop that resumes one row after its last
      // match ends by itself: with 10 rows and a match in row 9, the next start is 10.
      if (first < 0 || first >= sheet->row_count) return ERROR_EOD;
      return sheet->row_find_caller_data(p->lparam32, first);
    }
    // The zero has no meaning here; private_message looks at found and moves on to the next table.
    default: *found = false; return 0;
  }
}

// 3215 to 3268: cells, rows and state.
LRESULT data_control::state_message(wm_packet_s* p, int*, bool* found) {
  switch (p->message) {
    case 3215: {
      auto result = freeze_cells(static_cast<int32_t>(p->wparam32), 0);
      return result < 0 ? result : DONE;
    }
    case 3216: {
      // Either pointer may be null, so a caller can ask for the column alone or the row alone.
      if (auto* column = reinterpret_cast<int32_t*>(p->wparam)) *column = caret_column;
      if (auto* row = reinterpret_cast<int32_t*>(p->lparam)) *row = caret_row;
      return DONE;
    }
    case 3218: {
      auto* request = reinterpret_cast<dc_cell_by_name_s*>(p->lparam);
      if (!request) return ERROR_PARAMETER | 2;
      return processed(get_cell_by_name(request));
    }
    case 3220: {
      const POINT* cell = point_of(p->wparam);
      auto* out = reinterpret_cast<char*>(p->lparam);
      if (!cell || !out) return ERROR_PARAMETER | 2;
      // The caller's buffer must hold 32 characters; the message has no field for its size.
      int length = sheet->get_cell_name(cell->y, cell->x, out, 32);
      return processed(length, length);
    }
    case 3222: {
      const POINT* cell = point_of(p->wparam);
      if (!cell) return ERROR_PARAMETER | 1;
      ds_cell_s scratch{};
      // The output record is optional. The scratch record lets a caller test a cell without
      // receiving its contents.
      auto* out = p->lparam ? reinterpret_cast<ds_cell_s*>(p->lparam) : &scratch;
      int result = sheet->get_cell_record(cell->y, cell->x, out);
      // Negative codes from 0xC0000000 upwards are passed back. Any other result, including
      // negative codes below that value, gets the answer 0x20000024.
      if (result < 0 && static_cast<uint32_t>(result) >= 0xC0000000u) return result;
      return DONE | 0x24;
    }
    case 3224: {
      const POINT* cell = point_of(p->wparam);
      auto* out = reinterpret_cast<RECT*>(p->lparam);
      if (!cell) return ERROR_PARAMETER | 1;
      if (!out) return ERROR_PARAMETER | 2;
      RECT rect{};
      // The rectangle is built in a local variable, so the caller's stays untouched when the call
      // fails.
      int result = get_cell_edit_rect(cell->y, cell->x, &rect, 0);
      if (result < 0) return result;
      *out = rect;
      // ERROR_EOD still comes with a filled rectangle; it says that the cell reaches or passes the
      // right or bottom edge of the client area. The comparison is strict: a bottom equal to
      // client_height counts as outside.
      return rect.bottom < client_height && rect.right < client_width ? DONE : ERROR_EOD;
    }
    case 3226:
    case 3228: {
      const POINT* cell = point_of(p->wparam);
      if (!cell) return ERROR_PARAMETER | 1;
      // A position outside the sheet reads as empty text and not as an error.
      const char* text = sheet->is_in_sheet_scope(cell->y, cell->x) ? sheet->get_cell_text(cell->y, cell->x) : nullptr;
      size_t length = text ? std::strlen(text) : 0;
      if (p->message == 3228) return static_cast<LRESULT>(length);
      // No buffer size is passed, so the caller must provide length + 1 bytes; message 3228 gives
      // the length beforehand. A null lparam skips the copy. The status below carries the low 20
      // bits of the length, whereas 3228 returns the whole number.
      if (auto* out = reinterpret_cast<char*>(p->lparam)) std::memcpy(out, text ? text : "", length + 1);
      return DONE | (length & 0xFFFFF);
    }
    case 3230: {
      auto* request = reinterpret_cast<dc_pointer_request_s*>(p->lparam);
      // The size stamp shows that the caller was built with the same record layout; a different
      // size is refused before the record is written.
      if (!request || request->size != sizeof(dc_pointer_request_s)) return ERROR_PARAMETER | 1;
      request->pointer = changing_text;
      return DONE;
    }
    // Hands out the address of a member, so it is valid as long as the control exists and the
    // caller must not free it.
    case 3232: return reinterpret_cast<LRESULT>(&click_data);
    case 3234:
    case 3236: {
      // The array is created on demand, so the caller gets a usable store even on a sheet that has
      // none yet. Message 3234 returns the container and 3236 its first element; fetch the element
      // pointer again after columns were added or removed.
      if (!sheet->has_column_array()) sheet->column_array_alloc(0);
      if (p->message == 3234) return reinterpret_cast<LRESULT>(&sheet->column_store());
      return reinterpret_cast<LRESULT>(sheet->column_store().data());
    }
    case 3238: return sheet->column_count;
    case 3240: return 8;
    case 3244: {
      auto* request = reinterpret_cast<dc_pointer_request_s*>(p->lparam);
      if (!request || request->size != sizeof(dc_pointer_request_s)) return ERROR_PARAMETER | 2;
      request->pointer = &selection;
      return DONE;
    }
    // Reads back the two mode bits that message 3336 stores.
    case 3246: return grid_mode & 3;
    case 3248: {
      auto* pool = reinterpret_cast<xStringPool*>(p->lparam);
      if (!pool) return ERROR_PARAMETER | 2;
      int count = get_named_cell_list(pool, static_cast<unsigned long>(p->wparam32));
      return processed(count, count);
    }
    case 3250: return sheet->undo_get_redo_count();
    case 3252: {
      // Rows may exist as a count without records. They are created here for the whole sheet
      // before the container is handed out.
      if (!sheet->has_row_array()) row_initialize(0, sheet->row_count);
      return reinterpret_cast<LRESULT>(&sheet->row_store());
    }
    case 3255: return sheet->row_count;
    case 3257: return sheet->default_row_height;
    case 3258: {
      int state = get_row_state(static_cast<int>(p->wparam32));
      return processed(state, state);
    }
    case 3259: {
      auto row = static_cast<int64_t>(p->wparam);
      if (row < 0 || row >= sheet->row_count) return ERROR_PARAMETER | 1;
      // Reading caller data does not create the row array, so a sheet without one answers
      // ERROR_CONDITION. Messages 3358 to 3362 do create it.
      if (!sheet->has_row_array()) return ERROR_CONDITION;
      uint32_t data = sheet->row_store()[static_cast<size_t>(row)].caller_data;
      // With an output pointer the value goes there and the answer is a status. Without one the
      // value itself is the answer, with no success bit.
      if (auto* out = reinterpret_cast<uint32_t*>(p->lparam)) {
        *out = data;
        return DONE;
      }
      return static_cast<LRESULT>(data);
    }
    case 3260: {
      auto* out = reinterpret_cast<ds_select_s*>(p->lparam);
      if (!out) return ERROR_PARAMETER | 2;
      // wparam is the room in the caller's array; a negative number counts as 0. The answer is the
      // full selection size, so a caller can tell that some were left out: with 10 selected and
      // room for 4, four are copied and 10 is returned.
      size_t n = std::min<size_t>(selection.size(), static_cast<size_t>(std::max<int64_t>(0, static_cast<int32_t>(p->wparam32))));
      std::copy_n(selection.begin(), n, out);
      return static_cast<LRESULT>(selection.size());
    }
    case 3256: {
      auto* buffer = reinterpret_cast<char*>(p->lparam);
      if (!buffer) return ERROR_PARAMETER | 2;
      // wparam packs two things: the low 28 bits are the row and the top four bits are options.
      // 0x10000005 means row 5 with option 0x10000000.
      return processed_value(get_row_text(static_cast<int>(p->wparam32 & 0x0FFFFFFFu), buffer,
                                          static_cast<int>(p->wparam32 & 0xF0000000u)));
    }
    case 3261: return static_cast<LRESULT>(selection.size());
    case 3274: return processed_value(list_box_command(reinterpret_cast<dc_list_box_s*>(p->lparam)));
    case 3368: return processed(select_message(p->wparam, p->lparam));
    case 3262: {
      auto* state = reinterpret_cast<dc_state_data_s*>(p->lparam);
      if (!state || state->size != sizeof(dc_state_data_s)) return ERROR_PARAMETER | 2;
      // This query also corrects the grid's own caret. The min comes first and the max last, so an
      // empty sheet gives 0 and not -1.
      caret_row = std::max(0, std::min(caret_row, sheet->row_count - 1));
      caret_column = std::max(0, std::min(caret_column, sheet->column_count - 1));
      state->columns = sheet->column_count;
      state->rows = sheet->row_count;
      state->caret_row = caret_row;
      state->caret_column = caret_column;
      // On an empty sheet even the corrected caret lies outside, so the index is -1 and the
      // position map is not consulted.
      state->caret_index = sheet->is_in_sheet_scope(caret_row, caret_column)
                               ? sheet->get_map_position(caret_row, caret_column)
                               : -1;
      state->v_position = viewport.v_position;
      state->h_position = viewport.h_position;
      state->edit_window = edit_window;
      state->edit_aux = edit_aux;
      state->dtd_type = html_dtd_type;
      state->edit_kind = edit_kind;
      state->select_kind = select_kind;
      state->select_count = static_cast<int32_t>(selection.size());
      // The list, cell, index, column and style pointers refer to live storage of the grid and the
      // sheet, not to copies. Use them before the next message that changes either, and ask again
      // afterwards.
      state->select_list = selection.data();
      state->undo_count = sheet->undo_get_undo_count();
      state->redo_count = sheet->undo_get_redo_count();
      state->undo_enabled = sheet->is_undo_enabled() ? 1 : 0;
      state->cells = sheet->cell_array();
      state->index = sheet->position_map().data();
      state->columns_array = sheet->column_store().data();
      state->styles = sheet->styles.data();
      return sizeof(dc_state_data_s);
    }
    case 3264: return sheet->undo_get_undo_count();
    case 3266: {
      auto* out = reinterpret_cast<dc_viewport_s*>(p->lparam);
      if (!out) return ERROR_PARAMETER | 2;
      *out = viewport;
      return DONE;
    }
    case 3268:
      go_to_position(static_cast<int32_t>(p->wparam32), static_cast<int32_t>(p->lparam32));
      return DONE;
    default: *found = false; return 0;
  }
}

// 3270 to 3346: layout, appearance and editing setup.
LRESULT data_control::layout_message(wm_packet_s* p, int*, bool* found) {
  switch (p->message) {
    case 3270: {
      int at = static_cast<int32_t>(p->lparam32), count = static_cast<int32_t>(p->wparam32);
      // An index equal to the column count is allowed and appends at the right edge.
      if (at < 0 || at > sheet->column_count) return ERROR_PARAMETER | 2;
      // The new column count and the new cell total are both checked in 64 bits before anything is
      // inserted, so the products cannot overflow.
      if (count < 1 || int64_t(sheet->column_count) + count > DC_MAX_COLUMNS ||
          (int64_t(sheet->column_count) + count) * sheet->row_count > DC_MAX_CELLS)
        return ERROR_PARAMETER | 1;
      int result = insert_columns(at, count);
      update_window(0, 2);
      return processed(result);
    }
    case 3272: {
      int count = static_cast<int32_t>(p->wparam32), at = static_cast<int32_t>(p->lparam32);
      if (!fits_32(p->wparam) || !fits_32(static_cast<uint64_t>(p->lparam))) return ERROR_PARAMETER;
      // Columns count as at least one, so a sheet without columns is still limited in rows;
      // multiplying by 0 would let any count through.
      if (count > 0 && (int64_t(sheet->row_count) + count) * std::max(sheet->column_count, 1) > DC_MAX_CELLS)
        return ERROR_PARAMETER | 1;
      int result = insert_empty_rows(at, count);
      update_scrollbar();
      update_window(0, 4);
      return processed(result);
    }
    case 3276:
      // wparam picks what is marked dirty: 0 the whole sheet, 1 the row and 2 the column given in
      // lparam. Value 15 shares the message but switches the fixed cell size flag instead.
      switch (p->wparam) {
        case 0: return processed(sheet->mark_dirty_all());
        case 1: return processed(sheet->mark_dirty_row(static_cast<int32_t>(p->lparam32)));
        case 2: return processed(sheet->mark_dirty_column(static_cast<int32_t>(p->lparam32)));
        case 3: return DONE;
        case 15:
          if (p->lparam) grid_flags |= DC_FIXED_SIZE_CELLS;
          else grid_flags &= ~DC_FIXED_SIZE_CELLS;
          return DONE;
        default: return ERROR_PARAMETER | 1;
      }
    case 3278: return processed(measure_columns(p));
    case 3280: {
      int width = measure_width(p);
      return processed(width, width);
    }
    case 3282: return processed(merge_region(p));
    case 3284:
      switch (p->wparam) {
        case 0: {
          int result = sheet->transaction_open(static_cast<int32_t>(p->lparam32));
          // Open, close and flush all answer with the transaction state after the call, so the
          // caller learns whether one is still open. A failed open returns its code instead.
          return result < 0 ? result : sheet->is_transaction_open();
        }
        case 1: sheet->transaction_close(); return sheet->is_transaction_open();
        case 2: sheet->transaction_flush_undo(); return sheet->is_transaction_open();
        default: return ERROR_RANGE;
      }
    case 3288:
      // A null rectangle marks the whole client area for painting and TRUE has the background
      // erased too.
      if (p->lparam) InvalidateRect(hwnd, nullptr, TRUE);
      update_window(0);
      return DONE;
    case 3290: sheet->redo_last(); return DONE;
    case 3292:
    case 3294:
    case 3383:
    // These four messages are accepted without effect; the caller gets success instead of
    // ERROR_FUNCTION_NOT_SUPPORTED.
    case 3392: return DONE;
    case 3298: return processed(refresh_headings(p->lparam32 & 3));
    case 3300:
      return processed(lb_replace_string(static_cast<int>(p->wparam & 0xFFFFFF), static_cast<int>(p->wparam32),
                                         reinterpret_cast<const char*>(p->lparam)));
    case 3304: return processed(set_attribute(p));
    case 3306: {
      auto* request = reinterpret_cast<dc_cell_by_name_s*>(p->lparam);
      if (!request) return ERROR_PARAMETER | 2;
      return processed(set_cell_by_name(request));
    }
    case 3310:
    case 3312:
    case 3314:
    case 3316:
    case 3322: {
      const POINT* cell = point_of(p->wparam);
      if (!cell) return ERROR_PARAMETER | 1;
      switch (p->message) {
        case 3310: return processed(set_cell_dog_ear_tip(cell->y, cell->x, p->lparam32));
        case 3312: {
          unsigned long tip = 0;
          int result = get_cell_dog_ear_tip(cell->y, cell->x, &tip);
          // Returns the top six bits of the 32-bit tip value: 0x0C000000 shifted right by 26 gives
          // 3, so the answer is 0x20000003.
          return result < 0 ? result : DONE | (tip >> 26);
        }
        case 3314: return processed(set_cell_highlight(cell->y, cell->x, static_cast<int32_t>(p->lparam32)));
        case 3316: {
          int index = 0;
          int result = get_cell_highlight(cell->y, cell->x, &index);
          return processed(result, index);
        }
        default: return processed(set_cell_state(cell->y, cell->x, static_cast<int32_t>(p->lparam32)));
      }
    }
    case 3318: {
      auto* colors = reinterpret_cast<const COLORREF*>(p->lparam);
      if (!colors) return ERROR_PARAMETER | 1;
      // The caller's array must be as large as highlight_colors, because the copy takes that full
      // size and no count is passed.
      std::memcpy(highlight_colors, colors, sizeof highlight_colors);
      return DONE;
    }
    case 3320: {
      const POINT* cell = point_of(p->wparam);
      auto* name = reinterpret_cast<const char*>(p->lparam);
      if (!cell || !name) return ERROR_PARAMETER | 2;
      return processed(set_cell_name(cell->y, cell->x, name));
    }
    case 3324:
    case 3326: {
      const POINT* cell = point_of(p->wparam);
      if (!cell) return ERROR_PARAMETER | 1;
      if (!sheet->is_in_sheet_scope(cell->y, cell->x)) return ERROR_EOD;
      int result = p->message == 3324
                       ? set_cell_text(cell->y, cell->x, reinterpret_cast<const char*>(p->lparam))
                       : set_cell_type(cell->y, cell->x, static_cast<int32_t>(p->lparam32));
      return processed_value(result);
    }
    case 3328:
      // The value is kept on the bound sheet and not in the grid.
      sheet->notify_value = static_cast<uint64_t>(p->wparam);
      return DONE;
    case 3329:
      if (!fits_32(p->wparam)) return ERROR_PARAMETER;
      if (!column_header_window) return ERROR_CONTEXT;
      return SendMessageA(column_header_window, 3081, p->wparam, p->lparam);
    case 3330:
      // The low 16 bits and the high 16 bits of wparam go in as separate arguments, the high part
      // left in place: 0x00010003 is passed as 3 and 0x00010000.
      return processed(set_column_defaults(static_cast<int>(p->wparam & 0xFFFF),
                                           reinterpret_cast<const ds_col_style_s*>(p->lparam),
                                           static_cast<int>(p->wparam32 & 0xFFFF0000u)));
    case 3332:
      // The message has two forms. A non-zero wparam sets the flat rulers by its lowest bit and
      // ignores lparam, so 1 turns them on and 2 turns them off. Zero means that lparam points to
      // the column flags.
      if (p->wparam != 0) {
        if (p->wparam & 1) grid_flags |= DC_RULERS_DISPLAY_FLAT;
        else grid_flags &= ~DC_RULERS_DISPLAY_FLAT;
        update_window(0);
        return DONE;
      }
      if (!p->lparam) return ERROR_PARAMETER | 2;
      return processed(set_column_flags(reinterpret_cast<const uint32_t*>(p->lparam)));
    case 3334:
      return processed(set_column_heading_text(p->wparam32, reinterpret_cast<const char* const*>(p->lparam)));
    case 3336:
      grid_mode = static_cast<uint32_t>(p->lparam & 3);
      update_window(0);
      return DONE;
    case 3338:
    case 3340: {
      uint32_t bit = p->message == 3338 ? DC_BACKGROUND_HIGHLIGHT_ENABLED : DC_HIGHLIGHTING_RECT;
      if (p->lparam) grid_flags |= bit;
      else grid_flags &= ~bit;
      update_window(0);
      return DONE;
    }
    case 3342: {
      if (!fits_32(p->wparam)) return ERROR_PARAMETER;
      if (p->wparam32 == 0) return ERROR_PARAMETER | 1;
      if (!p->lparam) return ERROR_PARAMETER | 2;
      // The pointer is kept, not the icons, so the caller's array must outlive its use by the grid
      // or be replaced by another 3342.
      icons = reinterpret_cast<HICON*>(p->lparam);
      icon_count = static_cast<int32_t>(p->wparam32);
      return DONE;
    }
    case 3343:
      // The same parameters go to each header window that exists, but under a different message
      // number: 3083 for columns, 3084 for rows and 3082 for the corner.
      if (column_header_window) SendMessageA(column_header_window, 3083, p->wparam, p->lparam);
      if (row_header_window) SendMessageA(row_header_window, 3084, p->wparam, p->lparam);
      if (corner_window) SendMessageA(corner_window, 3082, p->wparam, p->lparam);
      return DONE;
    case 3344: {
      if (!fits_32(p->wparam) || !fits_32(static_cast<uint64_t>(p->lparam))) return ERROR_PARAMETER;
      auto width = static_cast<int32_t>(p->wparam32), height = static_cast<int32_t>(p->lparam32);
      if (width < 0 || width > 200) return ERROR_PARAMETER | 1;
      if (height < 0 || height > 200) return ERROR_PARAMETER | 2;
      row_legend_width = width;
      column_legend_height = height;
      // A header of width or height 0 or 1 is disabled, so it takes no mouse or keyboard input.
      if (row_header_window) EnableWindow(row_header_window, width > 1);
      if (column_header_window) EnableWindow(column_header_window, height > 1);
      return DONE;
    }
    case 3346: {
      // -1 must be tested first because it is also non-zero. Any other non-zero value is reduced
      // to 1, so set_paint_lock receives -1, 0 or 1.
      int count = set_paint_lock(p->lparam == -1 ? -1 : p->lparam != 0 ? 1 : 0);
      return DONE | static_cast<uint32_t>(count);
    }
    default: *found = false; return 0;
  }
}

// 3350 to 3574: behaviour, selection and editing.
LRESULT data_control::behaviour_message(wm_packet_s* p, int*, bool* found) {
  switch (p->message) {
    case 3350: {
      auto mode = static_cast<int64_t>(p->wparam);
      // -1 asks for the mode without changing it. The test is on all 64 bits, so the caller must
      // pass a sign-extended -1; 0xFFFFFFFF reads as 4294967295 and is refused.
      if (mode == -1) return DONE | static_cast<uint32_t>(wheel_mode);
      if (mode < 0 || mode > 1) return ERROR_PARAMETER | 1;
      int previous = wheel_mode;
      wheel_mode = static_cast<int>(mode);
      return DONE | static_cast<uint32_t>(previous);
    }
    case 3352: dialog_code = static_cast<int32_t>(p->wparam32); return DONE;
    case 3354: {
      int previous = (grid_flags & DC_OVERRIDE_PROTECT) ? 1 : 0;
      // Values other than 0 and 1 change nothing, which makes them a way to read the current
      // setting.
      if (p->lparam == 0) grid_flags &= ~DC_OVERRIDE_PROTECT;
      else if (p->lparam == 1) grid_flags |= DC_OVERRIDE_PROTECT;
      return DONE | static_cast<uint32_t>(previous);
    }
    case 3356: {
      int kind = static_cast<int>(p->wparam & 0xF);
      if (kind > 3) return DONE;
      static constexpr uint32_t bits[] = {1, 2, 4, 8};
      // The order of the slots must match the kinds 0 to 3 and the bits above. For wparam 0x10002
      // the menu goes to column_popup, and bit 4 is set in popup_notify because 0x10000 is
      // present.
      HMENU* slots[] = {&cell_popup, &row_popup, &column_popup, &corner_popup};
      *slots[kind] = reinterpret_cast<HMENU>(p->lparam);
      if (p->wparam & 0x10000) popup_notify |= bits[kind];
      else popup_notify &= ~bits[kind];
      return DONE;
    }
    case 3357:
      if (!row_header_window) return ERROR_CONTEXT;
      return SendMessageA(row_header_window, 3082, p->wparam, p->lparam);
    case 3358:
    case 3360:
    case 3362: {
      if (!fits_32(p->wparam) || !fits_32(static_cast<uint64_t>(p->lparam))) return ERROR_PARAMETER;
      // The records are created before the range test and the access below, since row_store() is
      // indexed directly.
      if (!sheet->has_row_array()) row_initialize(0, sheet->row_count);
      auto row = static_cast<int32_t>(p->wparam32);
      if (row < 0 || row >= sheet->row_count) return ERROR_PARAMETER | 1;
      if (p->message == 3358) return processed(set_row_color(row, p->lparam32));
      ds_row_s& record = sheet->row_store()[static_cast<size_t>(row)];
      if (p->message == 3360) {
        uint32_t previous = record.caller_data;
        record.caller_data = p->lparam32;
        return static_cast<LRESULT>(previous);
      }
      uint32_t height = p->lparam32;
      // A height with unit bits is kept as given and converted to pixels. A plain number is taken
      // as pixels and a matching specification is derived from it, so both fields describe the
      // same height.
      if (height & PT_MASK) {
        int pixels = 0;
        xString::pv_to_pixels(height, &pixels);
        record.height_spec = height;
        record.height = static_cast<uint16_t>(std::clamp(pixels, 0, 65535));
      } else {
        // The pixel height is stored in 16 bits. Limiting it gives 65535 for 70000, where a plain
        // cast would wrap to 4464.
        record.height = static_cast<uint16_t>(std::min<uint32_t>(height, 65535));
        unsigned long spec = PT_PX;
        pixels_to_pvalue(record.height, &spec);
        record.height_spec = static_cast<uint32_t>(spec);
      }
      record.flags |= DS_RC_DIRTY;
      // The positions of the following rows depend on this height, so they are recalculated before
      // the repaint uses them.
      sheet->row_update_positions();
      update_window(0, 4);
      return DONE;
    }
    case 3361: {
      auto height = static_cast<int32_t>(p->lparam32);
      // Heights from 1 to 65535 are stored; anything else, such as -1 or 0, merely asks for the
      // current default. The limit matches the 16-bit height in default_row, and both fields are
      // set together so they agree.
      if (height != -1 && height > 0 && height < 65536) {
        sheet->default_row_height = height;
        sheet->default_row.height = static_cast<uint16_t>(height);
        update_window(0, 1);
      }
      return sheet->default_row_height;
    }
    case 3364: {
      auto row = static_cast<int32_t>(p->wparam32);
      // The top bit of wparam is the marker style and the other 31 bits are the row: 0x80000005
      // marks row 5 with style 1. -1 removes the marker and needs its own test, as masking would
      // turn it into row 2147483647.
      marked_row = row == -1 ? -1 : row & 0x7FFFFFFF;
      marker_style = (row != -1 && (p->wparam32 & 0x80000000u)) ? 1 : 0;
      // A colour whose top byte is not zero keeps the current marker colour, so the row can be
      // moved without restating it.
      if ((p->lparam32 & 0xFF000000u) == 0) marker_color = p->lparam32;
      update_window(0);
      return DONE;
    }
    case 3365:
      if (!fits_32(p->wparam) || !fits_32(static_cast<uint64_t>(p->lparam))) return ERROR_PARAMETER;
      return processed(set_column_state(static_cast<int32_t>(p->wparam32), static_cast<int32_t>(p->lparam32)));
    case 3366: return processed(set_row_state(static_cast<int32_t>(p->wparam32), static_cast<int32_t>(p->lparam32)));
    case 3370: {
      int part = static_cast<int>(p->wparam32);
      COLORREF color = p->lparam32;
      // 0xFF000000 cannot be a plain RGB COLORREF, whose top byte is 0, so it can stand for the
      // built-in colour.
      bool builtin = color == 0xFF000000u;
      switch (part) {
        case 0:
          select_back_color = 0xC04040;
          // Part 0 resets both background colours and ignores lparam. In a dialog the inactive
          // selection looks the same as the active one; elsewhere it turns grey. COLORREF stores
          // blue highest, so 0xC04040 is red 64, green 64, blue 192.
          select_back_color_inactive = in_dialog() ? 0xC04040 : 0x808080;
          break;
        case 1: select_back_color = builtin ? 0xC04040 : color; break;
        case 2: select_back_color_inactive = builtin ? 0x808080 : color; break;
        case 3: select_text_color = builtin ? 0xE0E0E0 : color; break;
        default: return ERROR_PARAMETER | 1;
      }
      update_window(0);
      return DONE;
    }
    case 3372: {
      uint32_t previous = select_mode;
      // Entries chosen under the old mode may not fit the new one, so the selection is emptied and
      // its kind set back to cells.
      selection.clear();
      select_kind = DS_SELECT_CELLS;
      select_mode = p->lparam32;
      return DONE | (previous & 0x0FFFFFFF);
    }
    case 3374: return processed(set_sheet_size(p));
    case 3375:
      if (!IsWindow(reinterpret_cast<HWND>(p->wparam))) return ERROR_SOFT;
      edit_status_window = reinterpret_cast<HWND>(p->wparam);
      return DONE;
    case 3376: {
      uint32_t mode = p->wparam32;
      // The whole group is cleared first, so each call describes the complete editing setup. With
      // mode 0 and lparam 0 all of these flags end up off.
      grid_flags &= ~(DC_TEMPLATE_LOCAL_EDIT | DC_TEMPLATE_LOCAL_EDIT_AUTO | DC_TEMPLATE_LOCAL_EDIT_OVERWRITE |
                      DC_TEMPLATE_LOCAL_EDIT_SELECT_ALL | DC_TEMPLATE_MODE);
      if (mode & 3) grid_flags |= DC_TEMPLATE_LOCAL_EDIT;
      if ((mode & 3) == DCC_EDIT_MODE_AUTO) grid_flags |= DC_TEMPLATE_LOCAL_EDIT_AUTO;
      if (mode & DCC_EDIT_OVERWRITE) grid_flags |= DC_TEMPLATE_LOCAL_EDIT_OVERWRITE;
      if (mode & DCC_EDIT_CONTROL_SELECT_ALL) grid_flags |= DC_TEMPLATE_LOCAL_EDIT_SELECT_ALL;
      if (p->lparam) grid_flags |= DC_TEMPLATE_MODE;
      return DONE;
    }
    case 3378: {
      auto* in = reinterpret_cast<const dc_viewport_s*>(p->lparam);
      if (!in) return ERROR_PARAMETER | 2;
      viewport = *in;
      // The viewport is replaced in any case; with wparam 0 the caller has to trigger the repaint,
      // for example with message 3406.
      if (p->wparam) update_window(0, 1);
      return DONE;
    }
    case 3380:
      // Sort mode in the high word and sort column in the low word: mode 1 on column 3 gives
      // 0x00010003. There is no success bit.
      return static_cast<LRESULT>((static_cast<uint32_t>(sort_mode & 0xFFFF) << 16) |
                                  static_cast<uint32_t>(sort_column & 0xFFFF));
    case 3381: sort_option = static_cast<int32_t>(p->lparam32); return DONE;
    case 3382: return processed(column_sort_message(static_cast<int32_t>(p->wparam32), static_cast<int32_t>(p->lparam32)));
    case 3384: return processed(split_region(p));
    case 3385: return processed(get_style_record(p));
    case 3386: return processed(set_style_record(p));
    case 3388: return processed(get_cell_style(p));
    case 3389: return processed(set_cell_style(p));
    case 3390: {
      int count = get_style_array(p);
      return processed(count, count);
    }
    case 3391: {
      int count = get_style_references(p);
      return processed(count, count);
    }
    case 3393: return processed(swap_rows(static_cast<int32_t>(p->wparam32), static_cast<int32_t>(p->lparam32)));
    case 3394: {
      sheet->undo_last();
      selection.resize(selection.size());
      radio_groups_dirty = 1;
      update_window(0, 1);
      return DONE;
    }
    case 3396:
    case 3398:
      if (!fits_32(p->wparam) || p->wparam32 == 0) return ERROR_PARAMETER | 1;
      if (!p->lparam) return ERROR_PARAMETER | 2;
      return DONE;
    case 3400: return processed(sheet->undo_add_sheet(0));
    case 3402: return processed(update_cells(p));
    case 3404: {
      // wparam is unsigned, so this one comparison refuses negative values as well.
      if (p->wparam > 3) return ERROR_PARAMETER | 1;
      return processed(update_dirty_parts(static_cast<int>(p->wparam), p->lparam != 0));
    }
    case 3406:
      update_window(static_cast<int32_t>(p->wparam32), static_cast<int32_t>(p->lparam32));
      return DONE;
    case 3572: return edit_key_message(p->wparam);
    case 3574:
      // Having nothing to commit counts as success here, unlike message 3196, which answers
      // ERROR_CANCEL. The cell is updated before the control that holds its text is destroyed.
      if (!edit_window) return DONE;
      edit_control_update_cell();
      edit_control_destroy();
      return DONE;
    default: *found = false; return 0;
  }
}

// Serves the list-box numbers from LB_ADDSTRING (384) to 425, except 419 and 420. A refusal sets
// *code and returns 0; otherwise *code is 0 and the list-box result is returned. Callers must
// therefore look at *code, since 0 is also a valid list-box answer.
LRESULT data_control::default_message(wm_packet_s* p, int* code) {
  if (p->message < LB_ADDSTRING || p->message > 425) {
    *code = ERROR_FUNCTION_NOT_SUPPORTED;
    return 0;
  }
  if (p->message == 419 || p->message == 420) {
    *code = ERROR_FUNCTION_NOT_SUPPORTED;
    return 0;
  }
  *code = 0;
  return list_box_message(p);
}

// The list-box messages the grid answers as a list box of rows.
