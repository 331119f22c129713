// Undo of the image view without copies of the picture: every change is
// drawn into the picture and into a recording metafile, grouped into
// transactions by "#QVX BEG/END TRANS n" comments; undoing the last one
// replays the recording from its start without it, rebuilding the picture
// and the recording. The log keeps each transaction's kind, canvas size and
// selection. The redo replay is kept for the view's interface; nothing
// calls it.
#include <cstdio>
#include <cstring>

#include "FrameWork/Images/view/image_view.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/flood_fill.h"
#include "Platform/win/window.h"
#include "Platform/win_error.h"

using namespace win;

namespace {

// Record types as a record's iType field holds them. transaction_comment looks for the first;
// undo_rec_failed handles the other five when playing such a record into the picture fails.
constexpr DWORD EMR_GDICOMMENT_TYPE = 70;
constexpr DWORD EMR_SETVIEWPORTORGEX_TYPE = 12;
constexpr DWORD EMR_RESTOREDC_TYPE = 34;
constexpr DWORD EMR_SETWORLDTRANSFORM_TYPE = 35;
constexpr DWORD EMR_MODIFYWORLDTRANSFORM_TYPE = 36;
constexpr DWORD EMR_EXTFLOODFILL_TYPE = 53;
constexpr char BEGIN_PREFIX[] = "#QVX BEG TRANS ";
constexpr char END_PREFIX[] = "#QVX END TRANS ";
// Length of both prefixes, with the trailing blank and without the terminating zero. They must
// stay equally long, because one memcmp length and one number offset serve both.
constexpr size_t PREFIX_SIZE = 15;
constexpr size_t NUMBER_CHARACTERS = 31;
// The log grows in steps of this many blank entries beyond undo_count.
constexpr int UNDO_LOG_STEP = 50;
constexpr uint32_t REPLAY_PROGRESS_FLAGS = 0x101;
constexpr int REPLAY_PROGRESS_DELAY_MS = 2000;

// Without a recording nothing is written, so a transaction can still be logged. The longest text
// is 15 characters of prefix plus 11 of number, well inside the buffer. The terminating zero is
// not stored, so a reader has to go by the stored length.
void write_comment(HDC meta, const char* format, int number) {
  if (meta == nullptr) return;
  char text[64];
  const int length = std::snprintf(text, sizeof text, format, number);
  GdiComment(meta, static_cast<UINT>(length), reinterpret_cast<const BYTE*>(text));
}

// A transaction comment: 'B' or 'E' with its number; 0 for any other record.
char transaction_comment(const win::ENHMETARECORD* record, int* number) {
  // Type, record size and data length take four bytes each, so the text starts at offset 12. The
  // size test comes first because nSize - 12 below is unsigned and would wrap for a shorter
  // record.
  if (record->iType != EMR_GDICOMMENT_TYPE || record->nSize < 12) return 0;
  const auto* bytes = reinterpret_cast<const uint8_t*>(record);
  uint32_t length = 0;
  std::memcpy(&length, bytes + 8, 4);
  // The stored length is checked against the record before any text is read: "#QVX BEG TRANS 1"
  // has length 16 and needs a record of at least 28 bytes.
  if (length > record->nSize - 12 || length < PREFIX_SIZE) return 0;
  const char* data = reinterpret_cast<const char*>(bytes + 12);
  char kind = 0;
  if (std::memcmp(data, BEGIN_PREFIX, PREFIX_SIZE) == 0) kind = 'B';
  else if (std::memcmp(data, END_PREFIX, PREFIX_SIZE) == 0) kind = 'E';
  else return 0;
  // The number: a decimal integer of at most 31 characters.
  const size_t digits = std::min<size_t>(length - PREFIX_SIZE, NUMBER_CHARACTERS);
  // The whole number is read, so 1 and 10 stay apart: for "#QVX BEG TRANS 10" the length is 17,
  // two characters are left after the prefix, and value goes from 1 to 10. Reading stops at the
  // first other character; with no digit the number is 0.
  long long value = 0;
  bool negative = false;
  size_t at = PREFIX_SIZE, end = PREFIX_SIZE + digits;
  while (at < end && data[at] == ' ') ++at;
  if (at < end && (data[at] == '-' || data[at] == '+')) negative = data[at++] == '-';
  for (; at < end && data[at] >= '0' && data[at] <= '9'; ++at) {
    value = value * 10 + (data[at] - '0');
    // Clamped after each digit, so the next multiplication by ten stays far inside long long
    // however many digits follow.
    if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;
  }
  *number = static_cast<int>(negative ? -value : value);
  return kind;
}

// Makes a recording in memory, as no file name is given. A null reference borrows the screen DC
// just for the creation. The caller owns the result and has to end it with CloseEnhMetaFile.
HDC new_recording(HDC reference, const RECT* frame) {
  HDC screen = reference != nullptr ? nullptr : GetDC(nullptr);
  HDC made = CreateEnhMetaFileA(reference != nullptr ? reference : screen, nullptr, frame, nullptr);
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return made;
}

// A recording DC is ended by closing it, which hands back a metafile that needs its own delete.
// The caller's pointer is cleared so that the DC cannot be closed twice.
void close_recording(HDC* meta) {
  if (*meta == nullptr) return;
  if (HENHMETAFILE recorded = CloseEnhMetaFile(*meta)) DeleteEnhMetaFile(recorded);
  *meta = nullptr;
}

}  // namespace

// Throws away the former recording and starts an empty one. The log, undo_count and transaction_id
// are not touched here. After a failure undo_meta is null.
int image_view::undo_make_meta(HDC reference) {
  close_recording(&undo_meta);
  undo_meta = new_recording(reference, nullptr);
  if (undo_meta == nullptr) {
    mb::memory_user("image_view::undo_make_meta", static_cast<int>(GetLastError()));
    return ERROR_WINDOWS_API;
  }
  return 0;
}

// Returns the slot at undo_count without counting it, so repeated calls give the same entry until
// undo_count is raised. An empty log grows to 50 entries, and at undo_count 50 to 100. Growing may
// move the entries, so don't keep the pointer across a later call that can grow the log.
ie_undo_entry_s* image_view::new_undo_entry() {
  if (static_cast<int>(undo_log.size()) <= undo_count) undo_log.resize(undo_count + UNDO_LOG_STEP, ie_undo_entry_s{});
  return &undo_log[undo_count];
}

// Clears the pending log entry and writes the BEG comment. Fields such as height_before or
// selection must therefore be set after this call and before undo_finish_transaction, which counts
// the entry. The number is advanced there, not here.
int image_view::undo_start_transaction() {
  // 1.
  *new_undo_entry() = ie_undo_entry_s{};
  // 2.
  transaction_open = 1;
  // undo_finish_transaction copies the dirty rectangle only if dirty_valid has become 1 since this
  // reset.
  dirty_valid = 0;
  dirty_rect = RECT{-1, -1, -1, -1};
  // 3.
  write_comment(undo_meta, "#QVX BEG TRANS %d", transaction_id);
  return 0;
}

// Closes what undo_start_transaction opened. The dirty pixels are copied before the END comment,
// so a replay treats them as part of this transaction. With log_selection 1 the current selection
// and source are logged; otherwise the entry keeps what the caller stored in it.
int image_view::undo_finish_transaction(int log_selection) {
  // 1. Pixel work without drawing calls: its resulting pixels.
  if (dirty_valid == 1 && undo_meta != nullptr && image_dc != nullptr)
    BitBlt(undo_meta, dirty_rect.left, dirty_rect.top, dirty_rect.right - dirty_rect.left,
           dirty_rect.bottom - dirty_rect.top, image_dc, dirty_rect.left, dirty_rect.top, SRCCOPY);
  // 2.
  ie_undo_entry_s* entry = new_undo_entry();
  // This is still the slot cleared at the start, so sizes or a clip index set in between are kept.
  entry->kind = UNDO_DRAWING;
  entry->id = transaction_id;
  if (log_selection == 1) {
    entry->selection = selection;
    entry->source = source;
  }
  ++undo_count;
  // 3. The starting picture is no change.
  if (transaction_id != 0) {
    // Transaction 0 gets no END here, so its recording stays open. edit_undo appends "#QVX END
    // TRANS 0" just before a replay, and the replay leaves it out of the new recording.
    write_comment(undo_meta, "#QVX END TRANS %d", transaction_id);
    if (document != nullptr) document->add_to_change_count(1);
  }
  // 4.
  ++transaction_id;
  transaction_open = 0;
  // 5.
  if (stroke_dc != nullptr) {
    // A bitmap cannot be deleted while it is selected into a DC, so another one is selected and
    // the DC deleted before stroke_bitmap goes.
    SelectObject(stroke_dc, theme::getstockbmp());
    DeleteDC(stroke_dc);
  }
  if (stroke_bitmap != nullptr) DeleteObject(stroke_bitmap);
  stroke_dc = nullptr;
  stroke_bitmap = nullptr;
  // 6.
  if (document != nullptr && document->change_notice_hook != nullptr)
    document->change_notice_hook(document, static_cast<int>(document->edits_since_save));
  return 0;
}

// Uses up a number and a log entry but writes nothing into the recording and leaves the change
// count alone. Numbers in the recording can thus have gaps: stroke 1, selection 2, stroke 3 leaves
// comments for 1 and 3. edit_undo takes such a step back without a replay.
int image_view::undo_select_transaction() {
  ie_undo_entry_s* entry = new_undo_entry();
  *entry = ie_undo_entry_s{};
  entry->kind = UNDO_SELECTION;
  entry->id = transaction_id;
  entry->selection = selection;
  entry->source = source;
  if (source.kind == SEL_PASTED) entry->clip_index = clip_file_index;
  ++undo_count;
  ++transaction_id;
  return 0;
}

// Plays the closed recording into a fresh one, leaving out the transaction numbered
// transaction_id; edit_undo lowers that number first. With REPLAY_IMAGE set, the same records also
// go into image_dc.
int image_view::undo_play() {
  // 1. The new recording first: without one the old history stays open.
  HDC fresh = new_recording(nullptr, nullptr);
  if (fresh == nullptr) {
    mb::memory_user("image_view::undo_make_meta", static_cast<int>(GetLastError()));
    return ERROR_WINDOWS_API;
  }
  // undo_enum_records reads these flags to decide where a record goes and whether comments are
  // interpreted, so they are set before the enumeration and cleared on each way out.
  replay_flags |= REPLAY_RECORD | REPLAY_COMMENTS;
  HENHMETAFILE old = CloseEnhMetaFile(undo_meta);
  undo_meta = fresh;
  if (old == nullptr) {
    replay_flags &= ~(REPLAY_RECORD | REPLAY_COMMENTS);
    mb::memory_user("image_view::undo_play", static_cast<int>(GetLastError()));
    return ERROR_WINDOWS_API;
  }
  // 2. The picture's own object table for playing into it.
  ENHMETAHEADER header{};
  GetEnhMetaFileHeader(old, sizeof header, &header);
  if ((replay_flags & REPLAY_IMAGE) && image_dc != nullptr) {
    // The table passed to the callback serves playback into the new recording. The picture gets
    // one of its own, so objects created and selected by the records are kept apart for the two
    // targets.
    if (handle_table != nullptr) delete_handle_table(handle_table);
    handle_table = create_handle_table(image_dc, old, nullptr);
    if (handle_table == nullptr) {
      replay_flags &= ~(REPLAY_RECORD | REPLAY_COMMENTS);
      DeleteEnhMetaFile(old);
      mb::memory_user("image_view::undo_play", static_cast<int>(GetLastError()));
      return ERROR_WINDOWS_API;
    }
  }
  // 3. and 4.
  records_done = 0;
  // Records ahead of "#QVX BEG TRANS 0" are left out; that comment turns playing on.
  skipping = 1;
  record_total = static_cast<int>(header.nRecords);
  replay_progress = new progress;
  replay_progress->set_flags(REPLAY_PROGRESS_FLAGS);
  replay_progress->create("Undo", REPLAY_PROGRESS_DELAY_MS, nullptr, nullptr);
  replay_progress->set_message("%s", "Processing Records...");
  // 5. Played at the records' own units, pixel for pixel.
  EnumEnhMetaFile(undo_meta, old, &image_view::undo_enum_records, reinterpret_cast<LPARAM>(this), nullptr);
  // 6.
  replay_flags &= ~(REPLAY_RECORD | REPLAY_COMMENTS);
  if (handle_table != nullptr) delete_handle_table(handle_table);
  handle_table = nullptr;
  // The old recording is the source of the enumeration and can be freed only once that has ended.
  DeleteEnhMetaFile(old);
  replay_progress->destroy();
  delete replay_progress;
  replay_progress = nullptr;
  return 0;
}

// Called for each record of the old recording; 1 keeps the enumeration going. With transaction_id
// 2, BEG 0 turns playing on, transactions 0 and 1 are played, BEG 2 turns it off, END 2 turns it
// on again, and the closing END 0 turns it off.
int image_view::undo_enum_records(HDC dc, HANDLETABLE* table, const win::ENHMETARECORD* record, int handles,
                                  LPARAM parameter) {
  auto* view = reinterpret_cast<image_view*>(parameter);
  if (view == nullptr || record == nullptr) return 1;
  // 1.
  if (view->replay_progress != nullptr && view->record_total > 0)
    view->replay_progress->update(static_cast<int>(int64_t{view->records_done} * 100 / view->record_total));
  // 2.
  int number = 0;
  const char kind = (view->replay_flags & REPLAY_COMMENTS) ? transaction_comment(record, &number) : 0;
  if (kind == 'B') {
    // Skipping starts before the play step below, so the BEG comment of the undone transaction is
    // left out too. edit_undo leaves transaction_id at 1 or more, so the two cases do not collide.
    if (number == view->transaction_id) view->skipping = 1;
    else if (number == 0) view->skipping = 0;  // the picture's table starts with the history
  } else if (kind == 'E') {
    // Returns before the play step, otherwise this END would reach the new recording without its
    // BEG.
    if (number == view->transaction_id) {
      view->skipping = 0;
      ++view->records_done;
      return 1;
    }
    if (number == 0) view->skipping = 1;
  }
  // 3.
  if (!view->skipping) {
    // Here dc is the new recording, so playing a record into it records it again, comments
    // included.
    if (view->replay_flags & REPLAY_RECORD) PlayEnhMetaFileRecord(dc, table, record, static_cast<UINT>(handles));
    if ((view->replay_flags & REPLAY_IMAGE) && view->image_dc != nullptr &&
        !PlayEnhMetaFileRecord(view->image_dc, view->handle_table, record, static_cast<UINT>(handles)))
      view->undo_rec_failed(view->image_dc, record);
  }
  // 4.
  ++view->records_done;
  return 1;
}

// Second try for a record that failed to play into the picture: its parameters are read from the
// raw bytes and the matching GDI call is made directly. They start at offset 8, after type and
// size, and each case checks the record size before reading. Returns 0 if the call succeeded, else
// ERROR_EOD.
int image_view::undo_rec_failed(HDC dc, const win::ENHMETARECORD* record) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(record);
  auto i32 = [bytes](size_t at) {
    int32_t v = 0;
    std::memcpy(&v, bytes + at, 4);
    return v;
  };
  auto xform = [bytes](size_t at) {
    XFORM x{};
    std::memcpy(&x, bytes + at, sizeof x);
    return x;
  };
  BOOL ok = FALSE;
  switch (record->iType) {
    case EMR_SETVIEWPORTORGEX_TYPE:
      if (record->nSize >= 16) ok = SetViewportOrgEx(dc, i32(8), i32(12), nullptr);
      break;
    case EMR_RESTOREDC_TYPE:
      if (record->nSize >= 12) ok = RestoreDC(dc, i32(8));
      break;
    case EMR_SETWORLDTRANSFORM_TYPE:
      if (record->nSize >= 8 + sizeof(XFORM)) {
        // World transforms are accepted only in advanced graphics mode, so the mode is switched
        // before the call.
        SetGraphicsMode(dc, GM_ADVANCED);
        const XFORM x = xform(8);
        ok = SetWorldTransform(dc, &x);
        SetGraphicsMode(dc, GM_COMPATIBLE);
      }
      break;
    case EMR_MODIFYWORLDTRANSFORM_TYPE:
      if (record->nSize >= 12 + sizeof(XFORM)) {
        SetGraphicsMode(dc, GM_ADVANCED);
        const XFORM x = xform(8);
        // The mode follows the matrix: six floats from offset 8 take 24 bytes, so it lies at 32
        // and the record needs 36.
        ok = ModifyWorldTransform(dc, &x, static_cast<DWORD>(i32(8 + sizeof(XFORM))));
        SetGraphicsMode(dc, GM_COMPATIBLE);
      }
      break;
    case EMR_EXTFLOODFILL_TYPE:
      if (record->nSize >= 24) {
        uint32_t colour = 0, mode = 0;
        std::memcpy(&colour, bytes + 16, 4);
        std::memcpy(&mode, bytes + 20, 4);
        // The point is at 8 and 12, colour at 16, mode at 20. The mask keeps red, green and blue
        // and drops the top byte.
        ok = ExtFloodFill(dc, i32(8), i32(12), colour & 0xFFFFFF, mode);
      }
      break;
    default: break;  // brushes are made by the table as it plays
  }
  return ok ? 0 : ERROR_EOD;
}

// ---- Redo ----

int image_view::redo_make_meta(HDC reference) {
  HDC screen = reference != nullptr ? nullptr : GetDC(nullptr);
  HDC dc = reference != nullptr ? reference : screen;
  const int mm_x = GetDeviceCaps(dc, HORZSIZE), mm_y = GetDeviceCaps(dc, VERTSIZE);
  const int px_x = std::max(1, GetDeviceCaps(dc, HORZRES)), px_y = std::max(1, GetDeviceCaps(dc, VERTRES));
  // The frame is in hundredths of a millimetre. On a device 320 mm and 1280 pixels wide, a picture
  // 640 pixels wide gives 320 * 640 * 100 / 1280 = 16000, or 160 mm. The product is formed in 64
  // bits, and the divisors are at least 1.
  const RECT frame{0, 0, static_cast<LONG>(int64_t{mm_x} * image_info.width * 100 / px_x),
                   static_cast<LONG>(int64_t{mm_y} * image_info.height * 100 / px_y)};
  close_recording(&redo_meta);
  redo_meta = CreateEnhMetaFileA(dc, nullptr, &frame, nullptr);
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  if (redo_meta == nullptr) {
    mb::memory_user("image_view::redo_make_meta", static_cast<int>(GetLastError()));
    return ERROR_WINDOWS_API;
  }
  return 0;
}

int image_view::redo_play() {
  if (redo_meta == nullptr) return 0;
  redo_flags |= REPLAY_RECORD | REPLAY_COMMENTS;
  HENHMETAFILE old = CloseEnhMetaFile(redo_meta);
  // Cleared because redo_make_meta closes whatever redo_meta still holds, and this DC is already
  // closed.
  redo_meta = nullptr;
  int result = redo_make_meta(nullptr);
  if (result < 0 || old == nullptr) {
    redo_flags &= ~(REPLAY_RECORD | REPLAY_COMMENTS);
    if (old != nullptr) DeleteEnhMetaFile(old);
    return result < 0 ? result : ERROR_WINDOWS_API;
  }
  records_done = 0;
  // Unlike undo_play, playing is on from the first record.
  skipping = 0;
  EnumEnhMetaFile(redo_meta, old, &image_view::redo_enum_records, reinterpret_cast<LPARAM>(this), nullptr);
  redo_flags &= ~(REPLAY_RECORD | REPLAY_COMMENTS);
  DeleteEnhMetaFile(old);
  return 0;
}

// Leaves out the transaction numbered transaction_id with both its comments and plays the rest.
// Transaction 0 has no special role here, and one object table serves both targets.
int image_view::redo_enum_records(HDC dc, HANDLETABLE* table, const win::ENHMETARECORD* record, int handles,
                                  LPARAM parameter) {
  auto* view = reinterpret_cast<image_view*>(parameter);
  if (view == nullptr || record == nullptr) return 1;
  int number = 0;
  const char kind = (view->redo_flags & REPLAY_COMMENTS) ? transaction_comment(record, &number) : 0;
  if (kind == 'B' && number == view->transaction_id) view->skipping = 1;
  if (kind == 'E' && number == view->transaction_id) {
    view->skipping = 0;
    ++view->records_done;
    return 1;
  }
  if (!view->skipping) {
    if (view->redo_flags & REPLAY_RECORD) PlayEnhMetaFileRecord(dc, table, record, static_cast<UINT>(handles));
    if ((view->redo_flags & REPLAY_IMAGE) && view->image_dc != nullptr)
      PlayEnhMetaFileRecord(view->image_dc, table, record, static_cast<UINT>(handles));
  }
  ++view->records_done;
  return 1;
}
