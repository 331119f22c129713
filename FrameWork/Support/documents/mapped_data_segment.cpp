// Segments: reading a stretch of the document as one text, and the segment
// write, the single way text enters the document while editing (journal
// entry, undo record, line rebuild, dirty area, notices); with the native and
// realized (tab-expanded) columns and absolute positions.
#include <algorithm>
#include <deque>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/thread_kept_room.h"
#include "FrameWork/Support/core/work_buffers.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/core/progress_seam.h"

namespace {

// A built line holds up to the longest line a document holds, as
// `write_line` does: undo writes back the old lines, and any of them must fit
// again whole.
constexpr uint32_t LONGEST_BUILT_LINE = MD_MAX_LINE_LENGTH;

// The block side appends gather in.
constexpr uint64_t SIDE_BLOCK = 64 * 1024;

// One line of a document read with its attributes.
struct line_copy {
  std::string text;
  std::vector<uint32_t> attributes;
  // The line was cut at the longest line and goes on in the next one.
  bool continues = false;
};

}  // namespace

// Appends bytes at the end of the side file; *position receives where.
// Small appends gather in a block of memory (reused from block to block)
// that goes out whole when the next one would not fit; an append as large
// as the block goes out at once. A block that fails to go out stays
// gathered and readable, and the append that found it fails.
int mapped_data::side_append(const void* data, uint64_t bytes, uint32_t* position) {
  if (!side_file.is_file_open()) {
    if (const int r = make_side_file("mapped_data.ttp.1"); r < 0) return r;
  }
  *position = static_cast<uint32_t>(side_end);
  if (bytes == 0) return 0;
  if (side_pending.size() + bytes > SIDE_BLOCK) {
    if (const int r = side_flush(); r < 0) return r;
  }
  if (bytes >= SIDE_BLOCK) {
    if (const int r = side_file.write(data, static_cast<int>(bytes), side_end); r < 0) return r;
    side_end += bytes;
    side_pending_at = side_end;
    return 0;
  }
  try {
    if (side_pending.capacity() < SIDE_BLOCK) side_pending.reserve(SIDE_BLOCK);
    if (side_pending.empty()) side_pending_at = side_end;
    side_pending.append(static_cast<const char*>(data), static_cast<size_t>(bytes));
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  side_end += bytes;
  return 0;
}

int mapped_data::side_flush() {
  if (side_pending.empty()) return 0;
  if (const int r = side_file.write(side_pending.data(), static_cast<int>(side_pending.size()), side_pending_at); r < 0)
    return r;
  side_pending.clear();
  side_pending_at = side_end;
  return 0;
}

int mapped_data::side_read(void* out, int bytes, int* done, uint64_t position) {
  *done = 0;
  if (bytes <= 0) return 0;
  const uint64_t end = position + static_cast<uint64_t>(bytes);
  if (!side_pending.empty() && position >= side_pending_at && end <= side_pending_at + side_pending.size()) {
    std::memcpy(out, side_pending.data() + (position - side_pending_at), static_cast<size_t>(bytes));
    *done = bytes;
    return 0;
  }
  // Bytes reaching into the gathered block are read once it is out.
  if (!side_pending.empty() && end > side_pending_at) {
    if (const int r = side_flush(); r < 0) return r;
  }
  return side_file.read(out, bytes, done, position);
}

namespace {

// With `with_attributes` false the attributes are left empty.
int read_copy(mapped_data* md, int line, line_copy* out, bool with_attributes = true) {
  // Without attributes, a line held in the store is copied once, up to its
  // first 0 as a line read into a buffer is (no clearing of a buffer the
  // size of the line, no second pass for its length).
  if (!with_attributes) {
    const char* stored = nullptr;
    int stored_length = 0;
    const int in_place = md->read_line_in_place(line, &stored, &stored_length);
    if (in_place < 0) return in_place;
    if (in_place > 0) {
      const void* zero = std::memchr(stored, 0, static_cast<size_t>(stored_length));
      const size_t size = zero ? static_cast<size_t>(static_cast<const char*>(zero) - stored)
                               : static_cast<size_t>(stored_length);
      try {
        out->text.assign(stored, size);
      } catch (const std::bad_alloc&) {
        return ERROR_MEMORY;
      }
      out->attributes.clear();
      return 0;
    }
  }
  int length = 0;
  md->get_native_data_size(line, &length, nullptr);
  // A wide line read as UTF-8 takes up to three bytes a unit.
  uint16_t flags = 0;
  const size_t per_unit = md->get_line_flags(line, &flags) >= 0 && !(flags & MD_LINE_WIDE) ? 1 : 3;
  try {
    out->text.assign(static_cast<size_t>(std::max(length, 0)) * per_unit + 8, '\0');
    if (with_attributes)
      out->attributes.assign(static_cast<size_t>(std::max(length, 0)) + 2, 0);
    else
      out->attributes.clear();
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  int got = 0;
  if (const int r = md->read_line(line, out->text.data(), with_attributes ? out->attributes.data() : nullptr, &got);
      r < 0)
    return r;
  out->text.resize(std::strlen(out->text.c_str()));
  if (!with_attributes) return 0;
  out->attributes.resize(static_cast<size_t>(got));
  // A wide line read as UTF-8 may be longer in bytes than in units.
  out->attributes.resize(out->text.size(), MD_DEFAULT_ATTRIBUTE);
  return 0;
}

// Appends a line's text read where it lies, up to its first 0 as read_copy
// takes it, to `out`.
[[gnu::always_inline]] inline int append_text_in_place(const char* stored, int stored_length, std::string* out) {
  const size_t length = static_cast<size_t>(std::max(stored_length, 0));
  const void* zero = length > 0 ? std::memchr(stored, 0, length) : nullptr;
  try {
    out->append(stored, zero ? static_cast<size_t>(static_cast<const char*>(zero) - stored) : length);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

// Appends a line's text (without attributes, up to its first 0 as
// read_copy takes it) to `out`: read where it lies when it can be.
int append_line_text(mapped_data* md, int line, std::string* out) {
  const char* stored = nullptr;
  int stored_length = 0;
  const int in_place = md->read_line_in_place(line, &stored, &stored_length);
  if (in_place < 0) return in_place;
  if (in_place > 0) return append_text_in_place(stored, stored_length, out);
  try {
    line_copy copy;
    if (const int r = read_copy(md, line, &copy, false); r < 0) return r;
    out->append(copy.text);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

// The lines a write builds. A line is its own copy (with attributes where
// the write keeps them), or a whole line of plain new text that nothing is
// added to, taken where it lies in that text: a write of many lines then
// copies each once, into the store, and its table of lines stays small.
// The lists of a write over up to this many lines are kept by the thread
// for its next write (a long write is then built in room it has already
// faulted in); longer ones are let go.
constexpr size_t KEPT_WRITE_LINES = size_t{1} << 16;

class built_lines {
 public:
  // Room for the lines of a text with `breaks` line breaks in it.
  explicit built_lines(size_t breaks) {
    lines.clear();
    lines.reserve(breaks + 2);
    add();
  }
  void add() { lines.push_back({}); }
  size_t count() const { return lines.size(); }
  size_t last() const { return lines.size() - 1; }
  // The line's own copy, made on first use (from the new text when the
  // line was taken where it lies).
  line_copy& copy(size_t k) {
    entry_s& e = lines[k];
    if (e.own == NO_COPY) {
      e.own = static_cast<uint32_t>(copies.size());
      copies.emplace_back();
    }
    if (e.outside != nullptr) {
      copies[e.own].text.assign(e.outside, e.outside_size);
      e.outside = nullptr;
    }
    return copies[e.own];
  }
  void take_in_place(size_t k, const char* at, size_t size) {
    lines[k].outside = at;
    lines[k].outside_size = static_cast<uint32_t>(size);
  }
  bool is_untouched(size_t k) const {
    const entry_s& e = lines[k];
    return e.outside == nullptr && (e.own == NO_COPY || copies[e.own].text.empty());
  }
  const char* data(size_t k) const {
    const entry_s& e = lines[k];
    return e.outside != nullptr ? e.outside : e.own != NO_COPY ? copies[e.own].text.c_str() : "";
  }
  size_t size(size_t k) const {
    const entry_s& e = lines[k];
    return e.outside != nullptr ? e.outside_size : e.own != NO_COPY ? copies[e.own].text.size() : 0;
  }
  const uint32_t* attributes(size_t k) const {
    const entry_s& e = lines[k];
    return e.own != NO_COPY ? copies[e.own].attributes.data() : nullptr;
  }
  void set_continues(size_t k) { lines[k].continues = true; }
  bool continues(size_t k) const { return lines[k].continues; }

 private:
  static constexpr uint32_t NO_COPY = 0xFFFFFFFFu;
  struct entry_s {
    const char* outside = nullptr;
    uint32_t outside_size = 0;
    uint32_t own = NO_COPY;
    bool continues = false;
  };
  thread_kept_room<std::vector<entry_s>, built_lines> kept{KEPT_WRITE_LINES};
  std::vector<entry_s>& lines = kept.room();
  std::deque<line_copy> copies;
};

// Where the runs of a text end: at the first line break, `room` bytes on,
// or the text's end, whichever comes first. The next '\n' and the next '\r'
// found are kept until the runs pass them, so that a text broken by one of
// the two only is searched for the other once, not again at every line.
class line_run_finder {
 public:
  line_run_finder(const char* text, size_t size) : text_(text), size_(size) {}

  size_t end(size_t from, size_t room) {
    const size_t limit = std::min(size_, from + room);
    if (limit <= from) return from;
    return std::min({next('\n', &feed_, from), next('\r', &back_, from), limit});
  }

 private:
  size_t next(char c, size_t* kept, size_t from) {
    if (*kept == NOT_FOUND_YET || *kept < from) {
      const void* at = std::memchr(text_ + from, c, size_ - from);
      *kept = at != nullptr ? static_cast<size_t>(static_cast<const char*>(at) - text_) : size_;
    }
    return *kept;
  }

  static constexpr size_t NOT_FOUND_YET = static_cast<size_t>(-1);
  const char* text_;
  size_t size_;
  size_t feed_ = NOT_FOUND_YET, back_ = NOT_FOUND_YET;
};

}  // namespace

// ---------------------------------------------------------------------------
// Reading.

int mapped_data::read_segment(md_segment_s* segment) {
  const bool owned = (segment->flags & MD_SEGMENT_OWN_BUFFERS) != 0;
  if (!owned && segment->size == 0) {
    if (!quiet()) mb::internal("mapped_data::read_segment", 1, -1);
    return ERROR_PARAMETER;
  }
  auto_mutex hold(&lock);
  edit_area_s area = segment->region;
  if (area.end_x == 0 && area.end_y == 0) {
    area.end_y = std::max(line_count - 1, 0);
    int length = 0;
    if (line_count > 0) get_native_data_size(area.end_y, &length, nullptr);
    area.end_x = length;
  }
  const bool with_attributes = (segment->flags & MD_SEGMENT_ATTRIBUTES) != 0;
  if (owned) {
    segment->text_block.clear();
    segment->attribute_block.clear();
  } else {
    if (segment->text == nullptr) {
      if (!quiet()) mb::internal("mapped_data::read_segment", 2, -1);
      return ERROR_CONDITION | 2;
    }
    if (with_attributes && segment->attributes == nullptr) {
      if (!quiet()) mb::internal("mapped_data::read_segment", 3, -1);
      return ERROR_CONDITION | 3;
    }
  }
  segment->flags &= ~MD_SEGMENT_CUT;
  const char* line_end = (segment->flags & MD_SEGMENT_CR) ? ((segment->flags & MD_SEGMENT_CRLF) ? "\r\n" : "\r") : " ";
  std::string text;
  std::vector<uint32_t> attributes;
  int last_percent = -1;
  for (int line = area.start_y; line <= area.end_y && line < line_count; ++line) {
    // Without attributes, the part wanted of a line held in memory is read
    // where it lies (the line taken up to its first 0, as a copy is).
    const char* stored = nullptr;
    int stored_length = 0;
    const int in_place = with_attributes ? 0 : read_line_in_place(line, &stored, &stored_length);
    if (in_place < 0) return in_place;
    line_copy copy;
    if (in_place == 0) {
      if (const int r = read_copy(this, line, &copy, with_attributes); r < 0) return r;
    }
    size_t size = in_place ? static_cast<size_t>(stored_length) : copy.text.size();
    const size_t wanted = line == area.end_y ? std::min<size_t>(static_cast<size_t>(std::max(area.end_x, 0)), size) : size;
    if (in_place && wanted > 0)
      if (const void* zero = std::memchr(stored, 0, wanted)) size = static_cast<size_t>(static_cast<const char*>(zero) - stored);
    const size_t from = line == area.start_y ? std::min<size_t>(static_cast<size_t>(std::max(area.start_x, 0)), size) : 0;
    const size_t to = std::min(wanted, size);
    if (to > from) {
      if (in_place)
        text.append(stored + from, to - from);
      else
        text.append(copy.text, from, to - from);
      if (with_attributes)
        attributes.insert(attributes.end(), copy.attributes.begin() + static_cast<long>(from),
                          copy.attributes.begin() + static_cast<long>(to));
    }
    if (line != area.end_y) {
      text += line_end;
      if (with_attributes) attributes.insert(attributes.end(), std::strlen(line_end), MD_DEFAULT_ATTRIBUTE);
    }
    if (segment->progress_object && area.end_y > area.start_y) {
      const int percent = static_cast<int>(int64_t{line - area.start_y} * 100 / (area.end_y - area.start_y));
      if (percent != last_percent) {
        last_percent = percent;
        if (const int r = progress_seam::update(segment->progress_object, percent); r < 0) return r;
      }
    }
  }
  if (owned) {
    try {
      segment->text_block.assign(text.begin(), text.end());
      segment->text_block.push_back(0);
      if (with_attributes) {
        segment->attribute_block = attributes;
        segment->attribute_block.push_back(MD_DEFAULT_ATTRIBUTE);
      }
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
    segment->text = segment->text_block.data();
    if (with_attributes) segment->attributes = segment->attribute_block.data();
    segment->size = static_cast<int32_t>(text.size());
    return 0;
  }
  // A caller's buffer keeps 3 places in hand; a longer text is cut.
  const size_t capacity = static_cast<size_t>(segment->size);
  size_t n = text.size();
  if (n + 3 > capacity) {
    n = capacity >= 3 ? capacity - 3 : 0;
    segment->flags |= MD_SEGMENT_CUT;
    std::memcpy(segment->text, text.data(), n);
    segment->text[n] = 0;
    if (with_attributes) {
      std::memcpy(segment->attributes, attributes.data(), n * 4);
      segment->attributes[n] = 0;
    }
    return 0;
  }
  std::memcpy(segment->text, text.data(), n);
  segment->text[n] = 0;
  if (with_attributes) {
    std::memcpy(segment->attributes, attributes.data(), n * 4);
    segment->attributes[n] = MD_DEFAULT_ATTRIBUTE;
  }
  segment->size = static_cast<int32_t>(n);
  return 0;
}

int mapped_data::read_segment(int start_column, int start_line, int end_column, int end_line, char* text, int* size,
                              uint32_t flags) {
  md_segment_s segment{};
  segment.region = {start_column, start_line, end_column, end_line};
  segment.text = text;
  segment.flags = flags;
  segment.size = size ? *size : 0;
  const int r = read_segment(&segment);
  if (size) *size = segment.size;
  if ((flags & MD_SEGMENT_OWN_BUFFERS) && text != nullptr && r == 0) std::strcpy(text, segment.text);
  return r;
}

int mapped_data::release_segment_memory(md_segment_s* segment) {
  segment->text_block.clear();
  segment->text_block.shrink_to_fit();
  segment->attribute_block.clear();
  segment->attribute_block.shrink_to_fit();
  return 0;
}

// ---------------------------------------------------------------------------
// Writing.

int mapped_data::write_segment(md_segment_s* segment) { return write_segment(segment, nullptr); }

int mapped_data::write_segment(md_segment_s* segment, const std::u16string* wide_text) {
  // Step 1: refusals.
  if (state & MD_STATE_ERROR) return ERROR_SOFT | 1;
  if ((state & MD_STATE_TRANSACTIONS_ONLY) && open_change == nullptr) {
    if (!quiet()) mb::internal("mapped_data::write_segment", 1, -1);
    return ERROR_CONDITION | 1;
  }
  auto_mutex hold(&lock);
  edit_area_s area = segment->region;
  if (area.start_y < 0 || area.start_y > line_count) {
    if (!quiet()) mb::internal("mapped_data::write_segment", 2, -1);
    return ERROR_PARAMETER | 2;
  }
  if (area.end_y < area.start_y || area.end_y > line_count) {
    if (!quiet()) mb::internal("mapped_data::write_segment", 3, -1);
    return ERROR_PARAMETER | 3;
  }
  // A document without lines gets its first, empty line.
  if (line_count == 0) {
    if (const int r = insert_line(0, ""); r < 0) return r;
    area.start_y = area.end_y = 0;
    area.start_x = area.end_x = 0;
  }
  // Step 2: the line count as end line means the end of the last line.
  if (area.end_y == line_count) {
    area.end_y = line_count - 1;
    area.end_x = static_cast<int>(lines[static_cast<size_t>(area.end_y)].length & MD_COUNT_MASK);
  }
  if (area.start_y == line_count) {
    area.start_y = line_count - 1;
    area.start_x = static_cast<int>(lines[static_cast<size_t>(area.start_y)].length & MD_COUNT_MASK);
  }
  const char* text = segment->text ? segment->text : "";
  const size_t text_size = std::strlen(text);
  const uint32_t* new_attributes = segment->attributes;
  md_change_s* change = open_change;

  // Step 3: notice 1.
  if (change != nullptr) {
    change->lines_now = static_cast<uint32_t>(line_count);
    change->longest_now = static_cast<uint32_t>(longest_line);
    change->text = text;
    change->attributes = new_attributes;
    change->region_start_column = area.start_x;
    change->region_start_line = area.start_y;
    change->region_end_column = area.end_x;
    change->region_end_line = area.end_y;
    send_notice(change, 1);
  }

  // Lines holding 16-bit units are rebuilt in them: read as 8-bit text
  // their characters without an 8-bit form would be lost. (A document read
  // and written as UTF-8 keeps its lines as its UTF-8 text.)
  if (wide_text != nullptr) return write_segment_wide(segment, area, wide_text, change);
  if (!(state & MD_MAP_UTF_8_OUTPUT)) {
    for (int y = area.start_y; y <= area.end_y; ++y)
      if (lines.flags(static_cast<size_t>(y)) & MD_LINE_WIDE) return write_segment_wide(segment, area, nullptr, change);
  }

  // A write inside one line held in memory stores that line once.
  if (const int r = write_segment_in_line(segment, area, text, text_size); r != 0) return r < 0 ? r : 0;

  // Step 5: the start and end lines.
  // Lines whose characters all have the default attribute, written over
  // with text that has no attributes of its own, are rebuilt without any:
  // the line stores none either way.
  auto plain_line = [&](int y) {
    const md_data_entry_s& e = lines[static_cast<size_t>(y)];
    return (e.attribute_count & MD_COUNT_MASK) == 0 || (e.attribute_count & MD_PLACE_MASK) == MD_PLACE_HOLDER;
  };
  const bool plain = new_attributes == nullptr && plain_line(area.start_y) && plain_line(area.end_y);
  // Plain lines held in memory are read where they lie (up to a 0, as a
  // copy is cut): nothing is stored until the new lines are built.
  line_copy head, end_line;
  std::string_view head_text, tail_text;
  auto read_start_or_end = [&](int y, line_copy* copy, std::string_view* view) -> int {
    if (plain) {
      const char* stored = nullptr;
      int stored_length = 0;
      const int in_place = read_line_in_place(y, &stored, &stored_length);
      if (in_place < 0) return in_place;
      if (in_place > 0) {
        const void* zero = std::memchr(stored, 0, static_cast<size_t>(stored_length));
        *view = std::string_view(stored, zero ? static_cast<size_t>(static_cast<const char*>(zero) - stored)
                                              : static_cast<size_t>(stored_length));
        return 0;
      }
    }
    if (const int r = read_copy(this, y, copy, !plain); r < 0) return r;
    *view = copy->text;
    return 0;
  };
  if (const int r = read_start_or_end(area.start_y, &head, &head_text); r < 0) return r;
  tail_text = head_text;
  if (area.end_y != area.start_y) {
    if (const int r = read_start_or_end(area.end_y, &end_line, &tail_text); r < 0) return r;
  }
  const line_copy& tail_line = area.end_y == area.start_y ? head : end_line;
  if (area.end_x < 0 || static_cast<size_t>(area.end_x) > tail_text.size()) {
    if (!quiet()) mb::internal("mapped_data::write_segment", 5, -1);
    return ERROR_PARAMETER | 5;
  }
  const size_t start_x = std::min<size_t>(static_cast<size_t>(std::max(area.start_x, 0)), head_text.size());

  // Step 6: the journal.
  if (const int r = journal_segment_write(area, text, text_size); r < 0) return r;

  // Step 7: the undo record (old text, new text, old line flags).
  const bool record_undo =
      (state & MD_MAP_UNDO) && !(segment->flags & (MD_SEGMENT_UNDO_WRITE | MD_SEGMENT_REDO_WRITE));
  md_undo_entry_s entry{};
  if (record_undo) {
    entry.change_number = change ? change->change_number : total_edits;
    entry.start_column = area.start_x;
    entry.start_line = area.start_y;
    entry.end_column = area.end_x;
    entry.end_line = area.end_y;
    entry.word_1 = segment->caller_word_1;
    entry.word_2 = segment->caller_word_2;
    entry.caret_column_after = entry.caret_line_after = -1;
    std::string old_text;
    if (area.start_y != area.end_y || area.start_x != area.end_x) {
      // The lines wholly inside the region go in whole, read where they lie
      // a run at a time (one look at the line table a line, not a read).
      constexpr int RUN = 256;
      const char* run_texts[RUN];
      int run_lengths[RUN];
      int run_first = 0, run_count = 0;
      for (int line = area.start_y; line <= area.end_y; ++line) {
        if (line != area.start_y && line != area.end_y) {
          if (line >= run_first + run_count) {
            run_first = line;
            run_count = std::max(read_lines_in_place(line, std::min(RUN, area.end_y - line), run_texts, run_lengths), 0);
          }
          if (line < run_first + run_count) {
            if (const int r = append_text_in_place(run_texts[line - run_first], run_lengths[line - run_first], &old_text);
                r < 0)
              return r;
          } else if (const int r = append_line_text(this, line, &old_text); r < 0) {
            return r;
          }
        } else {
          const std::string_view copy = line == area.start_y ? head_text : tail_text;
          const size_t from = line == area.start_y ? start_x : 0;
          const size_t to = line == area.end_y ? static_cast<size_t>(area.end_x) : copy.size();
          if (to > from) old_text.append(copy.data() + from, to - from);
        }
        old_text += '\r';
        if (segment->progress_object && area.end_y > area.start_y)
          progress_seam::update(segment->progress_object, (line - area.start_y) * 100 / (area.end_y - area.start_y) / 2);
      }
      old_text.pop_back();
      if (const int r = side_append(old_text.data(), old_text.size() + 1, &entry.old_text_position); r < 0) return r;
      entry.old_text_size = static_cast<int32_t>(old_text.size());
    }
    if (text_size > 0) {
      if (const int r = side_append(text, text_size + 1, &entry.new_text_position); r < 0) return r;
      entry.new_text_size = static_cast<int32_t>(text_size);
    }
    std::vector<uint16_t> flags;
    flags.reserve(static_cast<size_t>(area.end_y - area.start_y) + 1);
    lines.walk(static_cast<size_t>(area.start_y), static_cast<size_t>(area.end_y) + 1, [&](const md_data_entry_s& e) {
      flags.push_back(e.line_flags);
      return true;
    });
    if (const int r = side_append(flags.data(), flags.size() * 2, &entry.flags_position); r < 0) return r;
    entry.flags_size = static_cast<int32_t>(flags.size() * 2);
  }

  // Steps 4, 8 and 11: build the new lines: the head before the start
  // column, the new text split at its breaks, then the tail.
  // The lines are counted first: their table is made once (a hint: breaks
  // of a lone '\r' are not counted).
  size_t text_breaks = 0;
  for (const char* at = text; at < text + text_size; ++at) {
    at = static_cast<const char*>(std::memchr(at, '\n', text_size - static_cast<size_t>(at - text)));
    if (at == nullptr) break;
    ++text_breaks;
  }
  built_lines built(text_breaks);
  built.copy(0).text.assign(head_text.data(), start_x);
  if (!plain) built.copy(0).attributes.assign(head.attributes.begin(), head.attributes.begin() + static_cast<long>(start_x));
  // Lines of plain text stored ahead (below) are taken where they lie in
  // the new text, but for the last, which the tail joins.
  const bool lines_in_place = plain && new_attributes == nullptr && is_mode_0();
  uint16_t forced_lines = 0;
  // Runs of text up to a line break (or up to the longest line) at a time.
  line_run_finder runs(text, text_size);
  for (size_t i = 0; i < text_size;) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (i + 1 < text_size && text[i + 1] == (c == '\r' ? '\n' : '\r')) ++i;
      ++i;
      built.add();
      continue;
    }
    if (built.size(built.last()) >= LONGEST_BUILT_LINE) {
      built.set_continues(built.last());
      built.add();
      ++forced_lines;
    }
    const size_t into = built.last();
    const size_t room = LONGEST_BUILT_LINE - built.size(into);
    const size_t run = runs.end(i, room);
    // A run that starts its line and stops before the text's end is the
    // whole line: a break or the longest line follows it.
    if (lines_in_place && run < text_size && built.is_untouched(into)) {
      built.take_in_place(into, text + i, run - i);
      i = run;
      continue;
    }
    line_copy& line = built.copy(into);
    line.text.append(text + i, run - i);
    if (new_attributes)
      line.attributes.insert(line.attributes.end(), new_attributes + i, new_attributes + run);
    else if (!plain)
      line.attributes.insert(line.attributes.end(), run - i, MD_DEFAULT_ATTRIBUTE);
    i = run;
  }
  const int end_line_after = area.start_y + static_cast<int>(built.count()) - 1;
  const int end_column_after = static_cast<int>(built.size(built.last()));
  int result = 0;
  // Where the undo entry's region ends: after the inserted text, or after
  // the break before a tail that got a line of its own, so that undo takes
  // that break away too.
  int undo_end_line = end_line_after;
  int undo_end_column = end_column_after;
  const size_t tail_from = static_cast<size_t>(area.end_x);
  if (built.size(built.last()) + (tail_text.size() - tail_from) > LONGEST_BUILT_LINE) {
    // The tail does not fit: it starts a line of its own rather than be
    // lost, and the line before it goes on in it, as a line cut at the
    // longest line does, so that the text saved is the text written.
    built.set_continues(built.last());
    built.add();
    result = ERROR_OVERFLOW;
    undo_end_line = end_line_after + 1;
    undo_end_column = 0;
  }
  {
    line_copy& line = built.copy(built.last());
    line.text.append(tail_text.data() + tail_from, tail_text.size() - tail_from);
    if (!plain)
      line.attributes.insert(line.attributes.end(), tail_line.attributes.begin() + static_cast<long>(tail_from),
                             tail_line.attributes.end());
  }
  const uint16_t end_overflow = lines[static_cast<size_t>(area.end_y)].line_flags & MD_LINE_OVERFLOW;
  // A write over several lines stores their texts before the line table
  // changes, so that a store that fails leaves every line as it was.
  // They go in as one run: the store grows once and each is copied once.
  const bool ahead = is_mode_0() && (built.count() > 1 || area.end_y != area.start_y);
  thread_kept_room<std::vector<line_to_store_s>, line_to_store_s> kept_to_store{KEPT_WRITE_LINES};
  thread_kept_room<std::vector<stored_line_s>, stored_line_s> kept_stored{KEPT_WRITE_LINES};
  std::vector<line_to_store_s>& to_store = kept_to_store.room();
  std::vector<stored_line_s>& stored = kept_stored.room();
  to_store.clear();
  stored.clear();
  auto release_stored = [&] {
    for (const stored_line_s& line : stored) release_stored_line(line);
  };
  if (ahead) {
    try {
      to_store.resize(built.count());
      stored.resize(built.count());
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
    for (size_t k = 0; k < built.count(); ++k)
      to_store[k] = {built.data(k), plain ? nullptr : built.attributes(k), static_cast<uint32_t>(built.size(k)),
                     built.continues(k) || (k + 1 == built.count() && end_overflow != 0)};
    if (const int r = store_lines_ahead(to_store.data(), to_store.size(), stored.data()); r < 0) return r;
  }

  // Step 9: counts. The lines' own writes below count as this one change,
  // which leaves the text before the start column as it was.
  md_change_group change_group(&change_log, area.start_y, static_cast<int>(start_x));
  count_segment_write(area, change);

  // Step 10: as many lines as are built.
  const int lines_before = line_count;
  const int old_breaks = area.end_y - area.start_y;
  const int new_breaks = static_cast<int>(built.count()) - 1;
  if (new_breaks > old_breaks) {
    if (const int r = insert_lines(area.start_y + 1, new_breaks - old_breaks); r < 0) {
      release_stored();
      return r;
    }
  } else if (new_breaks < old_breaks) {
    if (const int r = delete_lines(area.start_y + 1, old_breaks - new_breaks); r < 0) return r;
  }

  // Steps 11 and 12: write the lines.
  if (ahead) {
    if (const int r = write_stored_lines(area.start_y, stored.data(), to_store.data(), stored.size()); r < 0) return r;
    if (segment->progress_object && new_breaks > 0)
      for (size_t k = 0; k < built.count(); ++k)
        progress_seam::update(segment->progress_object,
                              static_cast<int>((k + 1) * 100 / static_cast<size_t>(new_breaks) / 2 + 50));
  }
  for (size_t k = 0; !ahead && k < built.count(); ++k) {
    const int line = area.start_y + static_cast<int>(k);
    if (const int r = write_line(line, built.data(k), plain ? nullptr : built.attributes(k),
                                 static_cast<uint32_t>(built.size(k)));
        r < 0)
      return r;
    uint16_t flags = static_cast<uint16_t>(lines.flags(static_cast<size_t>(line)) & ~MD_LINE_OVERFLOW);
    if (built.continues(k)) flags |= MD_LINE_OVERFLOW;
    if (k + 1 == built.count()) flags |= end_overflow;
    lines.set_flags(static_cast<size_t>(line), flags);
    if (segment->progress_object && new_breaks > 0)
      progress_seam::update(segment->progress_object, static_cast<int>((k + 1) * 100 / static_cast<size_t>(new_breaks) / 2 + 50));
  }
  (void)forced_lines;

  // Step 13: the point after the inserted text.
  segment->end_column_after = end_column_after;
  segment->end_line_after = end_line_after;
  segment->size = static_cast<int32_t>(text_size);

  // Step 14: dirty areas.
  if (new_breaks > old_breaks) dirty_list_insert_lines(area.start_y + 1, new_breaks - old_breaks);
  const md_dirty_area_s dirty_area{2, total_edits, static_cast<uint32_t>(lines_before), static_cast<uint32_t>(line_count),
                                   area.start_y, end_line_after};
  dirty_list_add_region(&dirty_area);

  if (record_undo) {
    entry.new_end_column = undo_end_column;
    entry.new_end_line = undo_end_line;
  }
  if (const int r = finish_segment_write(record_undo ? &entry : nullptr, change, end_column_after, end_line_after,
                                         text, new_attributes);
      r < 0)
    return r;
  return result;
}

namespace {

// Room in the working memory up to `need` bytes, grown as working_write
// grows it; the caller writes every byte from `written_from` up to `need`.
bool grow_working_memory(platform::growing_memory* memory, uint64_t need, uint64_t written_from) {
  return memory->size() >= need ||
         memory->resize_to_write(static_cast<size_t>(need), static_cast<size_t>(written_from));
}

}  // namespace

// Steps 5 to 17 for a write that replaces a span of one 8-bit line without
// attributes by text without breaks, while the line and the working store
// are in memory: the head and the tail are read where they lie, and the
// new line is stored once. Where the line's place can take the new length
// (the same size or shorter, or the last place, which grows or shrinks where
// it is) only the tail moves; otherwise the line goes once into a new place.
// A line of the text read into memory that keeps its length or shrinks is
// rewritten where it lies too: those bytes are that line's alone (undo keeps
// the old text beside), so a command that rewrites many lines touches no
// fresh store.
// Every other write, and one that a line cut at a 0 would change, takes
// the general way.
int mapped_data::write_segment_in_line(md_segment_s* segment, const edit_area_s& area, const char* text,
                                       size_t text_size) {
  md_in_line_s write;
  if (const int r = in_line_check(area, segment->attributes, text, text_size, &write); r <= 0) return r;
  md_change_s* change = open_change;
  const bool record_undo =
      (state & MD_MAP_UNDO) && !(segment->flags & (MD_SEGMENT_UNDO_WRITE | MD_SEGMENT_REDO_WRITE));
  md_undo_entry_s undo;
  int end_column_after = 0;
  {
    md_change_group change_group(&change_log, area.start_y, static_cast<int>(write.start_x));
    end_column_after =
        in_line_store(&write, area, text, text_size, record_undo, segment->caller_word_1, segment->caller_word_2, &undo);
  }
  if (end_column_after < 0) return end_column_after;
  const int line = area.start_y;

  // Step 13: the point after the inserted text.
  segment->end_column_after = end_column_after;
  segment->end_line_after = line;
  segment->size = static_cast<int32_t>(text_size);

  // Step 14: the dirty area.
  const md_dirty_area_s dirty_area{2, total_edits, static_cast<uint32_t>(line_count), static_cast<uint32_t>(line_count),
                                   line, line};
  dirty_list_add_region(&dirty_area);

  if (const int r = finish_segment_write(record_undo ? &undo : nullptr, change, end_column_after, line, text, nullptr);
      r < 0)
    return r;
  return 1;
}

// Whether a write can take the in-line way (1, with what it found of the
// line), cannot (0, nothing done) or failed (an error).
int mapped_data::in_line_check(const edit_area_s& area, const uint32_t* attributes, const char* text, size_t text_size,
                               md_in_line_s* out) {
  if (!is_mode_0() || area.start_y != area.end_y || attributes != nullptr) return 0;
  if (area.start_y < 0 || area.start_y >= line_count) return 0;
  for (size_t k = 0; k < text_size; ++k)
    if (text[k] == '\r' || text[k] == '\n') return 0;
  const int line = area.start_y;
  md_data_entry_s entry = lines[static_cast<size_t>(line)];
  if ((entry.attribute_count & MD_COUNT_MASK) != 0 && (entry.attribute_count & MD_PLACE_MASK) != MD_PLACE_HOLDER)
    return 0;
  if (entry.line_flags & (MD_LINE_WIDE | MD_LINE_RECORD | MD_LINE_MAPPED_WORKING_FILE)) return 0;
  if (working_file.is_file_open() || (!working_in_memory && memory_working_limit == 0)) return 0;
  const char* stored = nullptr;
  int stored_length = 0;
  if (state & MD_STATE_ERROR) return 0;
  if (entry_text_in_place(entry, &stored, &stored_length) != 1) return 0;
  const size_t length = static_cast<size_t>(stored_length);
  // A line this way wrote holds no 0 (the text has none, its head and tail
  // came from a line without one): while nothing else changed the document
  // since, the next write to it need not look again. Nor does a line still
  // in the file's image in memory when reading the file found no 0 at all.
  const bool image_clean = (entry.length & MD_PLACE_MASK) == MD_PLACE_MEMORY && !(state & MD_STATE_BINARY);
  const bool known_clean =
      image_clean || (in_line_clean_line == line && in_line_clean_count == change_log.count());
  if (!known_clean && length > 0 && std::memchr(stored, 0, length)) return 0;
  if (area.end_x < 0 || static_cast<size_t>(area.end_x) > length) return 0;
  const size_t start_x = std::min<size_t>(static_cast<size_t>(std::max(area.start_x, 0)), length);
  const size_t end_x = static_cast<size_t>(area.end_x);
  const size_t new_length = start_x + text_size + (length - end_x);
  if (new_length > LONGEST_BUILT_LINE) return 0;
  // A new place may go at the store's end: it must stay in memory.
  if (working_end + new_length > memory_working_limit || working_end + new_length > 0xFFFFFFFFull) return 0;
  if (!working_in_memory) {
    if (const int r = start_working_store("mapped_data.tf.2"); r < 0) return r;
    if (!working_in_memory) return 0;
    // The line is read again: nothing of the store it lay in changed.
    if (read_line_in_place(line, &stored, &stored_length) != 1) return 0;
  }
  *out = md_in_line_s{entry, stored, length, start_x, end_x, new_length};
  return 1;
}

// Steps 6 to 12 of the in-line write, for a line in_line_check took: the
// journal, the undo record (into *undo when kept), the counts and the line
// stored once. The column after the new text, or an error. The caller holds
// the change group.
int mapped_data::in_line_store(md_in_line_s* write, const edit_area_s& area, const char* text, size_t text_size,
                               bool record_undo, uint32_t word_1, uint32_t word_2, md_undo_entry_s* undo) {
  md_data_entry_s& entry = write->entry;
  const char* stored = write->stored;
  const size_t length = write->length, start_x = write->start_x, end_x = write->end_x;
  const size_t new_length = write->new_length;
  const int line = area.start_y;
  const uint32_t old_place = entry.length & MD_PLACE_MASK;
  const uint64_t old_location = entry.text_location;
  const uint64_t old_bytes = old_place == MD_PLACE_HOLDER ? 0 : (entry.length & MD_COUNT_MASK);
  md_change_s* change = open_change;

  // Step 6: the journal.
  if (const int r = journal_segment_write(area, text, text_size); r < 0) return r;

  // Step 7: the undo record. Cleared only when kept: most writes of a
  // command without undo pass here.
  if (record_undo) {
    *undo = md_undo_entry_s{};
    undo->change_number = change ? change->change_number : total_edits;
    undo->start_column = area.start_x;
    undo->start_line = area.start_y;
    undo->end_column = area.end_x;
    undo->end_line = area.end_y;
    undo->word_1 = word_1;
    undo->word_2 = word_2;
    undo->caret_column_after = undo->caret_line_after = -1;
    if (area.start_x != area.end_x) {
      // The old text and its ending 0 go in as they lie: no copy of it.
      const size_t old_size = end_x > start_x ? end_x - start_x : 0;
      uint32_t ending = 0;
      if (const int r = side_append(stored + start_x, old_size, &undo->old_text_position); r < 0) return r;
      if (const int r = side_append("", 1, &ending); r < 0) return r;
      undo->old_text_size = static_cast<int32_t>(old_size);
    }
    if (text_size > 0) {
      if (const int r = side_append(text, text_size + 1, &undo->new_text_position); r < 0) return r;
      undo->new_text_size = static_cast<int32_t>(text_size);
    }
    const uint16_t flags = entry.line_flags;
    if (const int r = side_append(&flags, 2, &undo->flags_position); r < 0) return r;
    undo->flags_size = 2;
  }

  // Step 9: counts.
  count_segment_write(area, change);

  // Steps 11 and 12: the line, stored once.
  if (store_failures_after >= 0 && store_failures_after-- == 0) return ERROR_FILE | ERROR_CT_WINDOWS | 112;
  const size_t tail = length - end_x;
  const bool old_working = old_place == MD_PLACE_WORKING && old_bytes > 0;
  const bool at_end = old_working && old_location + old_bytes == working_end;
  const bool fits = old_working && (new_length <= old_bytes || at_end);
  const bool fits_image = old_place == MD_PLACE_MEMORY && new_length <= old_bytes &&
                          old_location + old_bytes <= memory_image.size();
  uint64_t at = 0;
  if (new_length == 0) {
    give_back(entry.length, old_location, old_bytes);
  } else if (fits_image) {
    char* base = memory_image.data() + old_location;
    if (text_size != end_x - start_x) std::memmove(base + start_x + text_size, base + end_x, tail);
    std::memcpy(base + start_x, text, text_size);
    at = old_location;
  } else if (fits) {
    // Only the tail moves; the head stays where it is.
    if (!grow_working_memory(&working_memory, old_location + new_length, old_location + start_x)) return ERROR_MEMORY;
    char* base = working_memory.data() + old_location;
    if (text_size != end_x - start_x) std::memmove(base + start_x + text_size, base + end_x, tail);
    std::memcpy(base + start_x, text, text_size);
    if (at_end) working_end = old_location + new_length;
    else if (new_length < old_bytes) give_back(entry.length, old_location + new_length, old_bytes - new_length);
    at = old_location;
  } else {
    if (const int r = get_open_tf_slot(static_cast<int>(new_length), &at); r < 0) return r;
    if (!grow_working_memory(&working_memory, at + new_length, at)) {
      if (at + new_length == working_end) working_end = at;
      return ERROR_MEMORY;
    }
    // The old text, where it lies now that the store may have moved.
    const char* from = old_place == MD_PLACE_MEMORY ? memory_image.data() + old_location
                                                    : working_memory.data() + old_location;
    char* into = working_memory.data() + at;
    std::memcpy(into, from, start_x);
    std::memcpy(into + start_x, text, text_size);
    std::memcpy(into + start_x + text_size, from + end_x, tail);
    give_back(entry.length, old_location, old_bytes);
  }
  raise_longest(static_cast<uint32_t>(new_length));
  entry.text_location = new_length ? at : 0;
  entry.length = new_length ? (static_cast<uint32_t>(new_length) | (fits_image ? MD_PLACE_MEMORY : MD_PLACE_WORKING)) : 0;
  give_back(entry.attribute_count, entry.attribute_location, uint64_t{entry.attribute_count & MD_COUNT_MASK} * 4);
  entry.attribute_location = 0;
  entry.attribute_count = 0;
  entry.line_flags &= static_cast<uint16_t>(~(MD_LINE_BIG_ENDIAN | MD_LINE_MAPPED_WORKING_FILE));
  entry.line_flags |= MD_LINE_CHANGED;
  lines.set(static_cast<size_t>(line), entry);
  in_line_clean_count = change_log.count();
  in_line_clean_line = line;
  const int end_column_after = static_cast<int>(start_x + text_size);
  if (record_undo) {
    undo->new_end_column = end_column_after;
    undo->new_end_line = line;
  }
  return end_column_after;
}

// The write's text goes into the recovery journal when the document keeps
// one: the text beside it, the entry naming the area it replaced.
int mapped_data::journal_segment_write(const edit_area_s& area, const char* text, size_t text_size) {
  if (!journal_file.is_file_open()) return 0;
  uint32_t position = 0;
  if (const int r = side_append(text, text_size, &position); r < 0) return r;
  // The journal names only text that is in the side file already: a
  // recovery after a crash reads it there.
  if (const int r = side_flush(); r < 0) return r;
  if (const int r = frj_add_entry(position, static_cast<int32_t>(text_size), area.start_x, area.start_y, area.end_x,
                                  area.end_y);
      r < 0)
    return r;
  return 0;
}

// One change more: the open transaction counts the write and learns the
// earliest point it touched; outside one the write is an edit of its own.
void mapped_data::count_segment_write(const edit_area_s& area, md_change_s* change) {
  add_to_change_count(1);
  if (change != nullptr) {
    ++change->write_count;
    if (area.start_y < change->changed_start_line ||
        (area.start_y == change->changed_start_line && area.start_x < change->changed_start_column)) {
      change->changed_start_line = area.start_y;
      change->changed_start_column = area.start_x;
    }
  } else {
    ++total_edits;
  }
  state &= ~MD_STATE_WRITE_MARK;
}

// The last steps of every segment write: the undo entry joins the list
// (redo entries beyond it are dropped), the open change learns where the
// write ended and sends notice 2, and the change hook hears the count.
int mapped_data::finish_segment_write(const md_undo_entry_s* undo, md_change_s* change, int end_column_after,
                                      int end_line_after, const char* text, const uint32_t* attributes) {
  if (undo != nullptr) {
    if (const int r = push_undo_entry(*undo); r < 0) return r;
  }
  if (change != nullptr) {
    if (end_line_after > change->changed_end_line ||
        (end_line_after == change->changed_end_line && end_column_after > change->changed_end_column)) {
      change->changed_end_line = end_line_after;
      change->changed_end_column = end_column_after;
    }
    change->lines_now = static_cast<uint32_t>(line_count);
    change->longest_now = static_cast<uint32_t>(longest_line);
    change->text = text;
    change->attributes = attributes;
    send_notice(change, 2);
  }
  if (change_notice_hook) change_notice_hook(this, static_cast<int>(edits_since_save));
  return 0;
}

// The undo entry joins the list; redo entries beyond it are dropped.
int mapped_data::push_undo_entry(const md_undo_entry_s& undo) {
  try {
    undo_list.resize(undo_position);
    undo_list.push_back(undo);
    undo_position = static_cast<uint32_t>(undo_list.size());
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

int mapped_data::append_segment_to_end(md_segment_s* segment) {
  int column = 0, line = 0;
  get_native_end_of_file(&column, &line);
  segment->region = {column, line, column, line};
  return write_segment(segment);
}

int mapped_data::add_to_change_count(int n) {
  total_edits += static_cast<uint32_t>(n);
  edits_since_save += static_cast<uint32_t>(n);
  return static_cast<int>(edits_since_save);
}

// ---------------------------------------------------------------------------
// Native and realized columns.

int mapped_data::realized_to_native_position(const char* expanded, int realized, int* native) {
  int fills = 0;
  for (int i = 1; i < realized && expanded[i - 1] != 0; ++i)
    if (expanded[i] == 8) ++fills;
  *native = realized - fills;
  return 0;
}

int mapped_data::native_to_realized_position(const char* expanded, int native, int* realized) {
  int i = 0, seen = 0;
  while (expanded[i] != 0 && seen < native) {
    if (expanded[i] != 8) ++seen;
    ++i;
  }
  while (expanded[i] == 8) ++i;
  *realized = i;
  return 0;
}

int mapped_data::realized_to_native_position(int line, int realized, int* native) {
  *native = realized;
  if ((state & MD_STATE_ERROR) || file.is_in_error_state()) return ERROR_SOFT | 1;
  if (!is_tabbed()) return 0;
  text_buffer buffer;
  if (const int r = read_line(line, buffer.text, nullptr, nullptr); r < 0) return r;
  if (buffer.expand_tabs(static_cast<int>(tab_size), 8) < 0) {
    if (!quiet()) mb::internal("realized_to_native_position() -- overflow", 1, -1);
    return ERROR_CONDITION | 1;
  }
  return realized_to_native_position(buffer.text, realized, native);
}

int mapped_data::native_to_realized_position(int line, int native, int* realized) {
  *realized = native;
  if ((state & MD_STATE_ERROR) || file.is_in_error_state()) return ERROR_SOFT | 1;
  if (!is_tabbed()) return 0;
  text_buffer buffer;
  if (const int r = read_line(line, buffer.text, nullptr, nullptr); r < 0) return r;
  if (buffer.expand_tabs(static_cast<int>(tab_size), 8) < 0) {
    if (!quiet()) mb::internal("native_to_realized_position() -- overflow", 1, -1);
    return ERROR_CONDITION | 1;
  }
  return native_to_realized_position(buffer.text, native, realized);
}

// ---------------------------------------------------------------------------
// Absolute positions and region sizes.

int mapped_data::get_abs_character_position(int column, int line, int64_t* result, int line_end_size) {
  if (line_end_size == 0) line_end_size = 2;
  if (line > line_count) return ERROR_EOD;
  int64_t total = column;
  for (int i = 0; i < line; ++i) total += (lines[static_cast<size_t>(i)].length & MD_COUNT_MASK) + line_end_size;
  *result = total;
  return 0;
}

int mapped_data::get_x_y_position_from_abs(int64_t offset, int* column, int* line, int line_end_size) {
  if (line_end_size == 0) line_end_size = 2;
  int64_t at = 0;
  for (int i = 0; i < line_count; ++i) {
    const int64_t span = (lines[static_cast<size_t>(i)].length & MD_COUNT_MASK) + line_end_size;
    if (offset < at + span) {
      *line = i;
      *column = static_cast<int>(offset - at);
      return 0;
    }
    at += span;
  }
  *column = *line = 0;
  return ERROR_EOD;
}

int mapped_data::get_region_size(const edit_area_s* area, int64_t* result) {
  int64_t total = 0;
  for (int i = area->start_y; i < area->end_y && i < line_count; ++i)
    total += (lines[static_cast<size_t>(i)].length & MD_COUNT_MASK) + 1;
  *result = total - area->start_x + area->end_x;
  return 0;
}
