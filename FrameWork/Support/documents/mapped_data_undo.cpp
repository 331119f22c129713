// Undo and redo: the list of entries (text writes, selections, callbacks)
// grouped into steps by change number; the texts and line flags lie in the
// side file and only their positions are kept here.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/mapped_data_detail.h"
#include "FrameWork/Support/strings/unicode.h"
#include "Platform/clock.h"
#include "Platform/menu_items.h"

namespace {

// Keeps one list in which undo_position divides entries that can be undone, below it, from those
// that can be redone, at it and above. Undo walks down from there and redo walks up, each inside
// its own transaction, and neighbours with the same change number form one step. Text entries go
// through apply_undo_entry, which writes with a flag that keeps the write from being recorded
// again. Adding an entry first cuts the list at undo_position, so a new edit ends the chance to
// redo. Only a callback result with both top bits set counts as fatal and stops the walk.
bool is_fatal(int code) { return (static_cast<uint32_t>(code) & 0xC0000000u) == 0xC0000000u; }

void stamp_activity() { support::app()->activity_ticks[0] = platform::tick_count_ms(); }

}  // namespace

// Reads `bytes` of the side file at `position` into `out` (NUL-terminated).
template <class side_reader>
static int read_side(const side_reader& read, uint32_t position, int32_t bytes, std::string* out, bool silent,
                     const char* name, int soft_code) {
  try {
    out->assign(static_cast<size_t>(std::max(bytes, 0)), '\0');
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  // No bytes is a normal case, not an error: an insertion has no old text and a deletion no new
  // text.
  if (bytes <= 0) return 0;
  int done = 0;
  const int r = read(out->data(), bytes, &done, position);
  // Codes below ERROR_FATAL go back unchanged; another failure or a short read is reported, unless
  // silent, and becomes soft_code.
  if (r < 0 && r < ERROR_FATAL) return r;
  if (r < 0 || done < bytes) {
    if (!silent) mb::internal(name, 1, r);
    return soft_code;
  }
  return 0;
}

// Writes one text entry back (undo: the old text over the new region; redo:
// the new text over the old region) and restores the saved line flags.
int mapped_data::apply_undo_entry(const md_undo_entry_s& entry, bool redo) {
  std::string text;
  const auto from_side = [this](void* out, int bytes, int* done, uint64_t position) {
    return side_read(out, bytes, done, position);
  };
  const char* name = redo ? "mapped_data::redo" : "mapped_data::undo";
  // The added low bit lets a caller tell a failed redo read from a failed undo read.
  const int soft = redo ? (ERROR_CONDITION | 1) : ERROR_CONDITION;
  if (const int r = redo ? read_side(from_side, entry.new_text_position, entry.new_text_size, &text, quiet(), name, soft)
                         : read_side(from_side, entry.old_text_position, entry.old_text_size, &text, quiet(), name, soft);
      r < 0)
    return r;
  md_segment_s segment{};
  segment.region.start_x = entry.start_column;
  segment.region.start_y = entry.start_line;
  // Undo covers what the write left, redo what it replaced. For "abc" inserted at column 4, undo
  // writes nothing over columns 4 to 7, and redo writes "abc" at 4 to 4.
  segment.region.end_x = redo ? entry.end_column : entry.new_end_column;
  segment.region.end_y = redo ? entry.end_line : entry.new_end_line;
  segment.text = text.data();
  // These flags are what stops the write from adding an undo entry of its own.
  segment.flags = redo ? MD_SEGMENT_REDO_WRITE : MD_SEGMENT_UNDO_WRITE;
  // ERROR_OVERFLOW says a tail went on in a line of its own, as it did in the
  // write being redone: the text is in place and the entry counts as done
  // (stopping here would apply it a second time on the next call).
  // Old text taken from lines held in 16-bit units goes back in them.
  std::u16string wide;
  // Only the old text is stored as UTF-8; the new text was stored as the segment's 8-bit bytes, so
  // redo passes it on as it is.
  const bool wide_old_text = !redo && (entry.kind & MD_UNDO_WIDE_OLD_TEXT);
  if (wide_old_text) {
    try {
      // UTF-8 does not decode to more 16-bit units than it has bytes, so the byte count plus 2 is
      // enough with the terminator.
      wide.assign(text.size() + 2, u'\0');
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
    unicode::utf_8_to_unicode(text.c_str(), static_cast<int>(text.size()), wide.data(), static_cast<int>(wide.size()));
    wide.resize(std::char_traits<char16_t>::length(wide.c_str()));
  }
  if (const int r = write_segment(&segment, wide_old_text ? &wide : nullptr); r < 0 && r != ERROR_OVERFLOW) return r;
  if (redo)
    edits_since_save += 2;
  else
    edits_since_save -= 2;
  stamp_activity();
  if (entry.flags_size >= 2) {
    std::vector<uint16_t> flags(static_cast<size_t>(entry.flags_size / 2));
    int done = 0;
    const int r = side_read(flags.data(), entry.flags_size, &done, entry.flags_position);
    if (r < 0 && r < ERROR_FATAL) return r;
    // Fewer than 2 bytes hold no complete flag word.
    if (done < 2) return ERROR_EOD;
    // Undo restores the lines of the old region, redo those of the new one
    // (their flags are the old ones as far as they reach).
    const int last = redo ? entry.new_end_line : entry.end_line;
    // Stops at whichever comes first: the end of the region, the last flag read or the end of the
    // document.
    for (int k = 0; entry.start_line + k <= last && k < done / 2; ++k) {
      const int line = entry.start_line + k;
      if (line >= line_count) break;
      if (redo) {
        // Redo only marks the line as changed; the saved flag words merely limit how many lines
        // are marked.
        lines.set_flags(static_cast<size_t>(line), lines.flags(static_cast<size_t>(line)) | MD_LINE_CHANGED);
        continue;
      }
      // The bits that say how the text is stored belong to the text now
      // in place; the others come back as they were.
      constexpr uint16_t storage = MD_LINE_WIDE | MD_LINE_BIG_ENDIAN | MD_LINE_RECORD | MD_LINE_MAPPED_WORKING_FILE;
      const uint16_t now = lines.flags(static_cast<size_t>(line));
      lines.set_flags(static_cast<size_t>(line),
                      static_cast<uint16_t>((now & storage) | (flags[static_cast<size_t>(k)] & ~storage)));
    }
  }
  return 0;
}

// Takes back the given number of steps, or as many as there are, which is no error. A negative
// count does not reach 0 and so runs to the start of the list. Refused with ERROR_SOFT while
// another transaction is open.
int mapped_data::undo(int steps, md_undo_entry_s* selection) {
  if (undo_position == 0) return ERROR_EOD;
  if (steps == 0) return 0;
  // Without callbacks in the record, transaction_open adds no entry, which would cut off the part
  // of the list that redo needs.
  md_change_s change{};
  if (const int r = transaction_open(nullptr, &change); r < 0) return r;
  int result = 0;
  int index = static_cast<int>(undo_position) - 1;
  uint32_t step = undo_list[static_cast<size_t>(index)].change_number;
  for (; index >= 0; --index) {
    // A copy, because a callback gets the whole object and a reference would dangle if the list
    // moved.
    const md_undo_entry_s entry = undo_list[static_cast<size_t>(index)];
    if (entry.change_number != step) {
      // Steps are counted when the number changes. With entries numbered 7, 7 and 8, one step
      // undoes the 8, meets a 7, stops and leaves undo_position at 2.
      if (--steps == 0) break;
      step = entry.change_number;
    }
    const uint16_t kind = entry.kind & MD_UNDO_KIND_MASK;
    if (kind == MD_UNDO_CALLBACK) {
      // Callback entries reuse the text fields: the function address lies in the two flags fields,
      // the third argument in the two old-text fields, each as a low and a high half.
      auto function = reinterpret_cast<int (*)(mapped_data*, uint32_t, int32_t, uint64_t)>(
          (uint64_t{entry.flags_position} | (uint64_t(uint32_t(entry.flags_size)) << 32)));
      if (function) {
        const uint64_t a3 = uint64_t{entry.old_text_position} | (uint64_t(uint32_t(entry.old_text_size)) << 32);
        const int r = function(this, entry.new_text_position, entry.new_text_size, a3);
        if (is_fatal(r)) {
          result = r;
          break;
        }
      }
    } else if (kind == MD_UNDO_SELECT) {
      // Later passes overwrite this, so the caller ends up with the earliest selection of the
      // steps undone.
      if (selection) *selection = entry;
    } else if (const int r = apply_undo_entry(entry, false); r < 0) {
      result = r;
      break;
    }
  }
  // The entry at index was not undone, because it starts the next step or failed, so it stays
  // below the position. Set before the close, so that a view asking during the closing notice sees
  // the new state.
  undo_position = static_cast<uint32_t>(index + 1);
  if (result == 0 && index < 0) undo_position = 0;
  transaction_close();
  if (undo_position == 0) {
    edits_since_save = 0;
    if (change_notice_hook) change_notice_hook(this, 0);
  }
  return result;
}

int mapped_data::redo(int steps, int* caret_column, int* caret_line) {
  // Stays -1 when no redone entry supplies a caret position.
  if (caret_column) *caret_column = -1;
  if (caret_line) *caret_line = -1;
  if (undo_position >= undo_list.size()) return ERROR_EOD;
  if (steps == 0) return 0;
  md_change_s change{};
  if (const int r = transaction_open(nullptr, &change); r < 0) return r;
  int result = 0;
  size_t index = undo_position;
  uint32_t step = undo_list[index].change_number;
  for (; index < undo_list.size(); ++index) {
    const md_undo_entry_s entry = undo_list[index];
    if (entry.change_number != step) {
      if (--steps == 0) break;
      step = entry.change_number;
    }
    const uint16_t kind = entry.kind & MD_UNDO_KIND_MASK;
    if (kind == MD_UNDO_CALLBACK) {
      auto function = reinterpret_cast<int (*)(mapped_data*, uint32_t, int32_t, uint64_t)>(entry.redo_function);
      if (function) {
        const uint64_t a3 = uint64_t{entry.old_text_position} | (uint64_t(uint32_t(entry.old_text_size)) << 32);
        const int r = function(this, entry.new_text_position, entry.new_text_size, a3);
        if (is_fatal(r)) {
          result = r;
          break;
        }
      }
      // Callbacks skip the caret fields below; selections do set the caret but write no text.
      continue;
    }
    // The last entry that has a position decides; 65535 leaves the earlier answer in place.
    if (entry.caret_column_after != 65535 && caret_column && caret_line) {
      *caret_column = entry.caret_column_after;
      *caret_line = entry.caret_line_after;
    }
    if (kind == MD_UNDO_SELECT) continue;
    if (const int r = apply_undo_entry(entry, true); r < 0) {
      result = r;
      break;
    }
  }
  // The first entry not redone, so one that failed is tried again by the next call.
  undo_position = static_cast<uint32_t>(index);
  transaction_close();
  return result;
}

int mapped_data::undo_add_select(md_undo_entry_s* entry) {
  if (!(state & MD_MAP_UNDO) || open_change == nullptr) return ERROR_SOFT;
  md_undo_entry_s added = *entry;
  added.change_number = open_change->change_number;
  // Keeps the low 12 bits of the caller's kind and puts the selection kind in place of the upper
  // four.
  added.kind = static_cast<uint16_t>((added.kind & 0x0FFF) | MD_UNDO_SELECT);
  try {
    // Drops the undone entries, which no longer fit the document once something new is recorded.
    undo_list.resize(undo_position);
    undo_list.push_back(added);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  undo_position = static_cast<uint32_t>(undo_list.size());
  return 0;
}

int mapped_data::undo_add_callback() {
  if (!(state & MD_MAP_UNDO) || open_change == nullptr) return ERROR_SOFT;
  const md_change_s* change = open_change;
  if (change->undo_callback == nullptr && change->redo_callback == nullptr) return 0;
  md_undo_entry_s added{};
  added.change_number = change->change_number;
  added.kind = MD_UNDO_CALLBACK;
  added.new_text_position = change->callback_argument_1;
  added.new_text_size = change->callback_argument_2;
  // A 64-bit value is split over two 32-bit fields: 0x1122334455667788 goes in as 0x55667788 here
  // and 0x11223344 in the size field. The undo function is split the same way, while the redo
  // function has a field of its own.
  added.old_text_position = static_cast<uint32_t>(change->callback_argument_3);
  added.old_text_size = static_cast<int32_t>(change->callback_argument_3 >> 32);
  const uint64_t undo_function = reinterpret_cast<uint64_t>(change->undo_callback);
  added.flags_position = static_cast<uint32_t>(undo_function);
  added.flags_size = static_cast<int32_t>(undo_function >> 32);
  added.redo_function = reinterpret_cast<uint64_t>(change->redo_callback);
  try {
    undo_list.resize(undo_position);
    undo_list.push_back(added);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  undo_position = static_cast<uint32_t>(undo_list.size());
  return 0;
}

int mapped_data::undo_add_new_caret_pos(int column, int line) {
  // The entry just below the position is the latest one in effect; with nothing to undo the call
  // does nothing.
  if (undo_position > 0) {
    undo_list[undo_position - 1].caret_column_after = column;
    undo_list[undo_position - 1].caret_line_after = line;
  }
  return 0;
}

// The shown form of an undo text: control bytes as the menu shows them.
static std::string display_text(const std::string& raw) {
  std::string out;
  for (char c : raw) {
    // Where char is signed, bytes from 128 up would be negative and pass for control bytes.
    const auto b = static_cast<unsigned char>(c);
    if (b == 0) break;
    if (b == 13)
      out += "^p";
    else if (b == 8 || b == 9)
      out += ' ';
    else if (b < 32)
      out += '.';
    else
      out += c;
  }
  // A text of 40 characters is cut to 31 plus the dots, 34 in all.
  if (out.size() > 34) out = out.substr(0, 31) + "...";
  return out;
}

// Returns 1 if anything can be undone and 0 if not; a null buffer asks only that. The buffer is
// filled with strings one after another, newest first, each with its terminator, and an empty
// string ends the list.
int mapped_data::is_undo_available(char* descriptions, int size) {
  if (undo_position == 0) {
    if (descriptions && size >= 2) descriptions[0] = descriptions[1] = 0;
    return 0;
  }
  if (descriptions == nullptr) return 1;
  int used = 0;
  for (int index = static_cast<int>(undo_position) - 1; index >= 0; --index) {
    const md_undo_entry_s& entry = undo_list[static_cast<size_t>(index)];
    if ((entry.kind & MD_UNDO_KIND_MASK) != 0) continue;
    if (entry.new_text_size <= 0 && entry.old_text_size <= 0) continue;
    const bool shows_new = entry.new_text_size > 0;
    // At most 34 characters are shown, so the first 256 bytes are enough.
    const int32_t bytes = std::min<int32_t>(shows_new ? entry.new_text_size : entry.old_text_size, 256);
    std::string raw(static_cast<size_t>(bytes), '\0');
    int done = 0;
    const int r = side_read(raw.data(), bytes, &done, shows_new ? entry.new_text_position : entry.old_text_position);
    if (r < 0 && is_fatal(r)) return r;
    // After a read error that is not fatal, only the bytes that did arrive are shown.
    raw.resize(static_cast<size_t>(std::max(done, 0)));
    const char* prefix = shows_new ? (entry.old_text_size > 0 ? "Replace: " : "Insert: ") : "Delete: ";
    const std::string line = prefix + display_text(raw);
    // Leaves room for the terminator of this string and for the empty string that closes the list.
    // The first description that does not fit ends the list.
    if (used + static_cast<int>(line.size()) > size - 2 - 1) break;
    std::memcpy(descriptions + used, line.c_str(), line.size() + 1);
    used += static_cast<int>(line.size()) + 1;
  }
  descriptions[used] = 0;
  return 1;
}

int mapped_data::is_redo_available(char* descriptions, int size) {
  if (descriptions != nullptr) {
    if (size > 0) descriptions[0] = 0;
    return 0;
  }
  // Counts entries, not steps: a step of two writes counts as 2.
  return static_cast<int>(undo_list.size() - undo_position);
}

// Returns 0 when there is something to redo; otherwise it tells the user and returns ERROR_CANCEL.
int mapped_data::is_redo_available_notice() {
  if (undo_position < undo_list.size()) return 0;
  md_detail::show_message(false, 7019);
  return ERROR_CANCEL;
}

int mapped_data::append_undo_menu(HANDLE menu, int item_id) {
  // The 99 ids after item_id hold the further descriptions. They are filled without gaps, so the
  // first missing id ends the clearing.
  for (int id = item_id + 1; id <= item_id + 99; ++id) {
    if (!platform::menu_has_item(menu, static_cast<UINT>(id))) break;
    platform::menu_delete_item(menu, static_cast<UINT>(id));
  }
  // A description takes at most 9 + 34 characters and a terminator, 44 bytes, so at least 23 of
  // them fit.
  char buffer[1024];
  // Covers both nothing to undo and a fatal read error.
  if (is_undo_available(buffer, sizeof buffer) <= 0) {
    platform::menu_set_item_text(menu, static_cast<UINT>(item_id), "(none)");
    platform::menu_enable_item(menu, static_cast<UINT>(item_id), false);
    return 0;
  }
  platform::menu_set_item_text(menu, static_cast<UINT>(item_id), buffer);
  platform::menu_enable_item(menu, static_cast<UINT>(item_id), true);
  // The newest description went to the main item, so the list below it starts with the second.
  const char* next = buffer + std::strlen(buffer) + 1;
  for (int id = item_id + 1; *next != 0 && id <= item_id + 99; ++id) {
    platform::menu_insert_item(menu, static_cast<UINT>(id), next);
    next += std::strlen(next) + 1;
  }
  return 0;
}
