// Opening documents: a new empty document, a file (8-bit text read whole into
// a memory image or indexed block by block in place, UTF-16 text, the
// system's line-record stream) or a text in memory, and the line splitting
// rules all indexers share.
#include <algorithm>
#include <cstring>
#include <new>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/work_buffers.h"
#include "FrameWork/Support/core/xobject.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/mapped_data_detail.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_lock_status.h"
#include "FrameWork/Support/core/progress_seam.h"
#include "FrameWork/Support/strings/xstring_byte_units.h"
#include "Platform/large_pages.h"

namespace {

constexpr uint64_t MAP_FLAGS_KEPT = 0x0FFFF000ull;  // request bits the document keeps
constexpr uint64_t NEW_FLAGS_KEPT = 0x20 | 0x40 | 0x1000 | 0x2000 | 0x4000;
constexpr uint64_t LARGEST_FILE = 0xFFFFFFFFFFull;
constexpr uint64_t MEMORY_IMAGE_LIMIT = 0x4000000;
constexpr size_t ANSI_BLOCK = 65536;
constexpr size_t WIDE_BLOCK = 131072;

// Splits a stream of units into line entries: CR, LF, CR LF and LF CR end a
// line; a form feed is a line of its own; long lines are cut near the
// maximum length, after a space in their second half when there is one.
struct line_indexer {
  md_line_table* lines;
  uint32_t place;
  uint32_t unit;     // bytes per unit
  uint64_t base;     // byte location of unit 0
  uint16_t base_flags;
  int32_t max_length;
  bool count_tabs;  // tabs add 8 to the allowance (8-bit text)
  bool keep_tabs;
  uint64_t* request_flags;
  uint64_t* state;
  int32_t* longest;

  uint64_t start = 0;  // unit index of the open line
  uint32_t allowance = 0;
  int64_t carried_space = -1;  // unit index of the last space seen in earlier blocks
  uint16_t flags = 0;
  uint32_t pending = 0;  // 10 or 13 when the next unit may pair with it

  void open_line(uint64_t at) {
    start = at;
    flags = base_flags;
    carried_space = -1;
  }
  void finish(uint64_t length, uint16_t extra = 0) {
    md_data_entry_s entry{};
    entry.text_location = base + start * unit;
    entry.length = static_cast<uint32_t>(length) | place;
    entry.line_flags = flags | extra;
    lines->push_back(entry);
    if (static_cast<int32_t>(length) > *longest) *longest = static_cast<int32_t>(length);
  }
  uint32_t split_point() const { return static_cast<uint32_t>(max_length - 10); }

  // One unit at index i of a block whose unit 0 has index first.
  template <typename Unit>
  void feed(uint32_t c, uint64_t i, const Unit* block, uint64_t first) {
    if (pending != 0) {
      const uint32_t p = pending;
      pending = 0;
      if (c == (p == 13 ? 10u : 13u)) {
        start = i + 1;
        return;
      }
    }
    switch (c) {
      case 13:
      case 10:
        finish(i - start);
        allowance = 0;
        open_line(i + 1);
        pending = c;
        return;
      case 12:
        // At the start of a line that is not the first, an empty line
        // comes first; after text, the text ends as a line.
        if (i > start || !lines->empty()) finish(i - start);
        start = i;
        flags = base_flags;
        finish(1);
        allowance = 0;
        open_line(i + 1);
        return;
      case 9:
        if (request_flags) *request_flags |= MD_MAP_HAS_TABS;
        if (!keep_tabs) {
          flags |= MD_LINE_HAS_TABS;
          if (count_tabs) allowance += 8;
        }
        break;
      case 0:
        *state |= MD_STATE_BINARY;
        break;
      default:
        if (c > 255) *state |= MD_STATE_WIDE_CHARACTERS;
        break;
    }
    const uint64_t count = i - start + 1;
    const bool cut = count_tabs ? allowance + count >= split_point() : count == split_point();
    if (cut) split(i, block, first);
  }

  template <typename Unit>
  void split(uint64_t i, const Unit* block, uint64_t first) {
    if (request_flags) *request_flags |= MD_MAP_LINES_SPLIT;
    *state |= MD_STATE_LINES_SPLIT;
    int64_t space = -1;
    for (uint64_t k = i + 1; k > std::max(start, first); --k)
      if (block[k - 1 - first] == 32) {
        space = static_cast<int64_t>(k - 1);
        break;
      }
    if (space < 0) space = carried_space;
    const uint16_t carried_flags = flags;
    if (space >= 0 && static_cast<uint64_t>(space) - start > static_cast<uint64_t>(max_length / 2)) {
      const uint64_t kept = static_cast<uint64_t>(space) - start + 1;
      finish(kept, MD_LINE_OVERFLOW);
      open_line(start + kept);
    } else {
      finish(i - start + 1, MD_LINE_OVERFLOW);
      open_line(i + 1);
    }
    flags = static_cast<uint16_t>(flags | (carried_flags & MD_LINE_HAS_TABS));
  }

  // The end of a block: remember its last space for a later cut.
  template <typename Unit>
  void block_end(const Unit* block, uint64_t first, uint64_t n) {
    for (uint64_t k = first + n; k > std::max(start, first); --k)
      if (block[k - 1 - first] == 32) {
        carried_space = static_cast<int64_t>(k - 1);
        return;
      }
  }

  void end(uint64_t total) { finish(total - start); }
};

// 8-bit units that need a look: NUL, tab, line feed, form feed, CR.
// Made when the program is compiled: read where it lies, never written at start.
struct special_table {
  bool is[256] = {};
  constexpr special_table() { is[0] = is[9] = is[10] = is[12] = is[13] = true; }
};
constexpr special_table specials;

// True when one of the 8 bytes at p is below 14, where every special one is.
bool has_low_byte(const unsigned char* p) {
  uint64_t x;
  std::memcpy(&x, p, 8);
  return ((x - 0x0E0E0E0E0E0E0E0Eull) & ~x & 0x8080808080808080ull) != 0;
}

// The first special unit in [p, q), or q: eight bytes at a time while none
// of them can be special, then byte by byte through the word that may be.
const unsigned char* skip_ordinary(const unsigned char* p, const unsigned char* q) {
  for (;;) {
    while (q - p >= 8 && !has_low_byte(p)) p += 8;
    const unsigned char* word_end = q - p >= 8 ? p + 8 : q;
    while (p < word_end && !specials.is[*p]) ++p;
    if (p < word_end || p == q) return p;
  }
}

// Feeds a block of 8-bit text: ordinary characters are skipped in a tight
// loop up to the next special one or the point where the line is cut.
void feed_bytes(line_indexer* ix, const unsigned char* block, uint64_t first, uint64_t n) {
  uint64_t i = first;
  const uint64_t end = first + n;
  while (i < end) {
    if (ix->pending == 0) {
      const uint64_t used = ix->allowance + (i - ix->start);
      const uint64_t limit = ix->split_point() > used + 1 ? ix->split_point() - used - 1 : 0;
      const uint64_t stop = std::min(end, i + limit);
      const unsigned char* p = block + (i - first);
      const unsigned char* q = block + (stop - first);
      p = skip_ordinary(p, q);
      i = static_cast<uint64_t>(p - block) + first;
      if (i >= end) break;
    }
    ix->feed(block[i - first], i, block, first);
    ++i;
  }
  ix->block_end(block, first, n);
}

void feed_wide(line_indexer* ix, const char16_t* block, uint64_t first, uint64_t n) {
  for (uint64_t i = first; i < first + n; ++i) ix->feed(block[i - first], i, block, first);
  ix->block_end(block, first, n);
}

int bad_size(uint64_t size) { return size > LARGEST_FILE ? ERROR_OVERFLOW : 0; }

// A caller's progress format must take exactly what the document passes:
// the conversions given, in order ("%%" aside); anything else would read
// arguments that are not there.
bool format_takes(const char* format, const char* conversions) {
  for (const char* p = format; *p != 0; ++p) {
    if (*p != '%') continue;
    if (p[1] == '%') {
      ++p;
      continue;
    }
    if (*conversions == 0 || p[1] != *conversions) return false;
    ++conversions;
    ++p;
  }
  return *conversions == 0;
}

// The status function's text while a file is read: the caller's format or
// "Opening file %d%% (%s of %s)" with the bytes read and the file size.
void report_open_status(const md_map_control_s* request, int percent, uint64_t done, uint64_t size) {
  if (request->status == nullptr) return;
  const char* format = request->progress_text;
  if (format == nullptr || !format_takes(format, "dss")) format = "Opening file %d%% (%s of %s)";
  char read_text[64] = {}, size_text[64] = {}, line[512] = {};
  xString::int_to_binary_units(done, read_text, 0);
  xString::int_to_binary_units(size, size_text, 0);
  std::snprintf(line, sizeof line, format, percent, read_text, size_text);
  request->status(line);
}

}  // namespace

namespace md_detail {

int share_setting() { return static_cast<int>(support::app()->open_flags & 0xF); }

}  // namespace md_detail

int mapped_data::make_working_file(const char* description) {
  working_file.destroy();
  working_file.file_name[0] = 0;
  working_memory.release();
  working_in_memory = false;
  if (const int r = working_file.create(file::FO_TEMP_FILE | file::FO_SHARE_READ, description); r < 0) return r;
  working_end = mapped_end = 0;
  free_small.clear();
  free_large.clear();
  return 0;
}

int mapped_data::make_side_file(const char* description) {
  side_file.destroy();
  side_file.file_name[0] = 0;
  side_pending.clear();
  side_end = side_pending_at = 0;
  if (const int r = side_file.create(file::FO_TEMP_FILE | file::FO_SHARE_READ, description); r < 0) return r;
  return 0;
}

int mapped_data::map_new(uint64_t flags, int type, int owner) {
  close();
  auto_mutex hold(&lock);
  init_control();
  const uint64_t mode = flags & MD_STATE_MODE_MASK;
  if (mode > 2) {
    if (!(flags & MD_MAP_SILENT)) mb::internal("mapped_data::map_new", 1, static_cast<int>(mode));
    return ERROR_PARAMETER;
  }
  state = mode | (flags & NEW_FLAGS_KEPT) | (flags & MD_MAP_SILENT);
  if (type != 0) file_type = static_cast<uint32_t>(type);
  if (owner != 0) owner_code = static_cast<uint32_t>(owner);
  if (mode == 0) {
    if (const int r = start_working_store("mapped_data.tf.0"); r < 0) {
      if (!quiet()) mb::internal("file::map_new", 1, r);
      close();
      return r | ERROR_WINDOWS_API;
    }
    if (const int r = make_side_file("mapped_data.ttp.0"); r < 0) {
      if (!quiet()) mb::internal("file::map_new", 2, r);
      close();
      return r | ERROR_WINDOWS_API;
    }
    if (state & MD_MAP_JOURNAL) {
      if (const int r = frj_create_journal(); r < 0) {
        close();
        return r;
      }
    }
  }
  return init_mac(0);
}

int mapped_data::map_new_add_share_flags(uint64_t* flags) {
  const int setting = md_detail::share_setting();
  if (setting == 0) *flags |= MD_STATE_SHARE_OPEN;
  if (setting == 2) *flags |= MD_STATE_SOURCE_RELEASED;
  return 0;
}

int mapped_data::map_file(const char* name, uint64_t map_flags) {
  md_map_control request;
  if (name != nullptr) std::snprintf(request->file_name, sizeof request->file_name, "%s", name);
  request->handle = INVALID_HANDLE_VALUE;
  request->map_flags = map_flags;
  const int r = map_file(request.get());
  if (r < 0 && request->result < 0) return request->result;
  return r;
}

// Step 3 of opening: the source file with the read-only and sharing rules.
// An open without an index shares with readers under every share setting
// but "no sharing", and retries read-only with mode 0.
int mapped_data::open_source(md_map_control_s* request, bool open_only) {
  const uint64_t flags = request->map_flags;
  int mode = 0;
  if (flags & MD_MAP_SHARE_SETTING) {
    const int setting = md_detail::share_setting();
    mode = (setting == 0 || setting == 2 || (open_only && setting != 1)) ? 0x10 : 0;
    if (open_only) {
      if (setting != 1) state |= MD_STATE_SHARE_OPEN;
    } else {
      if (setting == 0) state |= MD_STATE_SHARE_OPEN;
      if (setting == 2) state |= MD_STATE_SOURCE_RELEASED;
    }
  } else {
    mode = 0x10 | ((flags & MD_MAP_SHARE_WRITE) ? 0x20 : 0);
  }
  if (!(flags & MD_MAP_READ_ONLY)) mode |= 1;
  if (flags & MD_MAP_OPEN_MODE_HIGH) mode |= 0x40000000;
  if (flags & MD_MAP_READ_ONLY) state |= MD_STATE_READ_ONLY;
  int result = 0;
  const char* owner = open_only ? "mapped_data.src.1" : request->owner_id;
  if (file.open(request->file_name, mode, &result, owner) == 0) {
    request->handle = file.handle;
    return 0;
  }
  if ((result & 0xFFFF) != 5 || !(flags & (MD_MAP_RETRY_READ_ONLY | MD_MAP_ASK_READ_ONLY))) {
    request->result = result < 0 ? result : ERROR_FILE | (result & 0xFFFF);
    return ERROR_SOFT;
  }
  if (flags & MD_MAP_ASK_READ_ONLY) {
    if (mb::query_yes_no(nullptr, 7024, request->file_name) != mb::IDYES) {
      request->result = ERROR_CANCEL;
      return ERROR_CANCEL;
    }
  }
  result = 0;
  const int retry_mode = (!open_only && (flags & MD_MAP_OPEN_MODE_HIGH)) ? 0x40000000 : 0;
  if (file.open(request->file_name, retry_mode, &result, owner) != 0) {
    request->result = result < 0 ? result : ERROR_FILE | (result & 0xFFFF);
    return ERROR_SOFT;
  }
  state |= MD_STATE_READ_ONLY;
  request->handle = file.handle;
  return 0;
}

int mapped_data::map_file(md_map_control_s* request) {
  if (request == nullptr) return ERROR_PARAMETER;
  const uint64_t flags = request->map_flags;
  auto_mutex hold(&lock);
  if (!(flags & MD_MAP_REMAP)) {
    close();
    init_control();
  }
  request->result = 0;
  try {
    saved_request = std::make_unique<md_map_control_s>(*request);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  set_owner_id(request->owner_id);
  file.c_c_acts = reinterpret_cast<int*>(&edits_since_save);
  if (request->file_type != 0) file_type = request->file_type;
  if (request->owner_code != 0) owner_code = request->owner_code;
  if (std::memchr(request->file_name, 0, sizeof request->file_name) == nullptr) return ERROR_PARAMETER;

  // Step 3: the source.
  if ((flags & MD_MAP_GIVEN_HANDLE) && !(flags & MD_MAP_WORKING_FILE)) {
    if (request->handle == nullptr || request->handle == INVALID_HANDLE_VALUE) return ERROR_PARAMETER;
    file.give_file(request->file_name, request->handle, 1);
    state |= MD_STATE_GIVEN_HANDLE;
  } else if (!(flags & MD_MAP_WORKING_FILE)) {
    if (request->file_name[0] == 0) {
      request->result = ERROR_PARAMETER;
      return ERROR_SOFT;
    }
    if (const int r = open_source(request, false); r < 0) {
      close();
      return r;
    }
  }
  source_name = request->file_name;
  current_name = file.file_name[0] ? file.file_name : source_name.c_str();
  if (file.file_name[0] == 0) {
    std::snprintf(file.file_name, file_object::NAME_SIZE, "%s", request->file_name);
    current_name = file.file_name;
  }

  // Steps 4 to 7: state, working and side files, line length, journal.
  state |= flags & MAP_FLAGS_KEPT;
  if (flags & MD_MAP_PROGRESS) state |= MD_STATE_EXPAND_TABS;
  if (flags & MD_MAP_WORKING_FILE) {
    int result = 0;
    working_file.destroy();
    if (const int r = working_file.open(request->file_name, 0x1010001, &result, "mapped_data.src.0"); r < 0) {
      if (!quiet()) mb::internal("file::map_file", 2, r & 0xFFFFF);
      request->result = r;
      close();
      return r;
    }
    uint64_t size = 0;
    working_file.get_size(&size);
    working_end = mapped_end = size;
  } else if (const int r = start_working_store("mapped_data.tf.1"); r < 0) {
    if (!quiet()) mb::internal("file::map_file", 1, r & 0xFFFFF);
    close();
    return r | ERROR_WINDOWS_API;
  }
  // The side file holds undo texts and the journal's texts: a document that
  // keeps a journal names it from the start, any other makes it at its
  // first undo record (side_append). A document read, changed and saved
  // without either makes no file in the temporary folder.
  if (flags & MD_MAP_JOURNAL) {
    if (const int r = make_side_file("mapped_data.ttp.1"); r < 0) {
      if (!quiet()) mb::internal("file::map_file", 3, r & 0xFFFFF);
      close();
      return r | ERROR_WINDOWS_API;
    }
  } else {
    // A remapped document starts its side texts afresh, as a new file would.
    side_file.destroy();
    side_file.file_name[0] = 0;
    side_end = 0;
  }
  max_line_length = request->max_line_length;
  if (max_line_length < 1000 || max_line_length > MD_MAX_LINE_LENGTH) max_line_length = MD_MAX_LINE_LENGTH;
  if (flags & MD_MAP_JOURNAL) {
    if (const int r = frj_create_journal(); r < 0) {
      close();
      return r;
    }
  }

  // Steps 8 to 11: size, title, status and log, line table.
  file_object* source = (flags & MD_MAP_WORKING_FILE) ? &working_file : &file;
  uint64_t size = 0;
  if (const int r = source->get_size(&size); r < 0) return r;
  if (bad_size(size)) {
    close();
    request->result = ERROR_OVERFLOW;
    return ERROR_OVERFLOW;
  }
  if (std::strlen(request->title) > 62 && !quiet()) mb::internal("file::map_file", 4, -1);
  std::snprintf(title, sizeof title, "%.63s", request->title);
  const dll_control_s* app = support::app();
  if (!(flags & MD_MAP_WORKING_FILE)) {
    if ((app->flags & md_detail::APP_OPEN_STATUS) && (flags & MD_MAP_OPEN_STATUS))
      file::set_file_open_status(current_name, title, nullptr, nullptr);
    if ((app->flags & md_detail::APP_EDIT_LOG) && (flags & MD_MAP_EDIT_LOG))
      file::edit_log_add_transaction(current_name, "open", title);
  }
  if (flags & MD_MAP_REMAP) {
    lines.clear();
    change_log.forget();
    line_count = 0;
    has_table = true;
  } else if (const int r = init_mac(static_cast<int>(std::clamp<uint64_t>(size / 60, 585, 65536))); r < 0) {
    close();
    return r;
  }

  // Step 12: choose the indexer by the head of the file.
  if (flags & MD_MAP_SET_UP_ONLY) return 0;
  int result = 0;
  if (!(flags & MD_MAP_NO_INDEX)) {
    unsigned char head[148] = {};
    int done = 0;
    source->read(head, 148, &done, 0);
    static const unsigned char record_stream[8] = {0xFF, 0x5E, 0x5F, 0x5E, 'Q', 'V', 'X', '^'};
    if (done >= 8 && std::memcmp(head, record_stream, 8) == 0)
      result = map_qvx_format_file(request, source);
    else if (done >= 2 && ((head[0] == 0xFF && head[1] == 0xFE) || (head[0] == 0xFE && head[1] == 0xFF)))
      result = index_file(request, source, true);
    else
      result = index_file(request, source, false);
  }
  if (result < 0) {
    if (request->result == 0) request->result = result;
    close();
    return result;
  }
  if (state & MD_STATE_SOURCE_RELEASED) file.close();
  return 0;
}

// Indexes bytes held in memory (the memory image or a caller's text).
int mapped_data::index_bytes(md_map_control_s* request, const unsigned char* data, uint64_t size, uint32_t place,
                             uint64_t base) {
  uint64_t first = 0;
  if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) {
    state |= MD_STATE_ENCODING_UTF_8 | MD_STATE_ENCODING_UNICODE;
    first = 3;
  }
  uint64_t* flags = request ? &request->map_flags : nullptr;
  const bool keep = ((flags ? *flags : 0) | state) & MD_MAP_KEEP_TABS;
  lines.set_file_flags(0);
  line_indexer ix{&lines, place, 1, base, 0, max_line_length, true, keep, flags, &state, &longest_line};
  ix.open_line(first);
  try {
    feed_bytes(&ix, data + first, first, size - first);
    ix.end(size);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  line_count = static_cast<int32_t>(lines.size());
  return 0;
}

// The 8-bit and UTF-16 file indexers.
int mapped_data::index_file(md_map_control_s* request, file_object* source, bool wide) {
  uint64_t size = 0;
  if (const int r = source->get_size(&size); r < 0) {
    if (!quiet()) mb::internal("file::get_size", 2, r);
    return r | ERROR_WINDOWS_API;
  }
  if (size >= 0x10000000000ull) {
    if (!quiet())
      mb::internal(wide ? "mapped_data::create_index_for_unicode_file - file is too large"
                        : "mapped_data::create_index_for_ansi_file - file is too large",
                   1, -1);
    return ERROR_OVERFLOW;
  }
  const bool in_working = (request->map_flags & MD_MAP_WORKING_FILE) != 0;
  const bool released = (state & MD_STATE_SOURCE_RELEASED) != 0 && !in_working;
  // Small 8-bit files are read whole into memory and indexed there.
  if (!wide && size < MEMORY_IMAGE_LIMIT && !md_detail::no_memory_image() && !in_working) {
    try {
      // Reserved first, so that a large image is faulted in large pages.
      memory_image.clear();
      memory_image.reserve(static_cast<size_t>(size));
      platform::prefer_large_pages(memory_image.data(), memory_image.capacity());
      memory_image.assign(size, '\0');
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
    int done = 0;
    const int r = source->read(memory_image.data(), static_cast<int>(size), &done, 0);
    if (r < 0 && r != ERROR_EOD) {
      md_detail::show_message(quiet(), 7021, request->file_name);
      return r | ERROR_FILE_IO;
    }
    memory_image.resize(static_cast<size_t>(done));
    request->map_flags |= MD_MAP_MEMORY_IMAGE;
    state |= MD_MAP_MEMORY_IMAGE;
    const int result = index_bytes(request, reinterpret_cast<const unsigned char*>(memory_image.data()),
                                   memory_image.size(), MD_PLACE_MEMORY, 0);
    if (result < 0) return result;
    return correct_tab_characters(request);
  }

  auto_mutex hold(&lock);
  const uint32_t place = (in_working || released) ? MD_PLACE_WORKING : MD_PLACE_SOURCE;
  uint16_t line_flags = in_working ? MD_LINE_MAPPED_WORKING_FILE : 0;
  uint64_t base = released ? working_end : 0;
  if (wide) {
    unsigned char mark[2] = {};
    int done = 0;
    source->read(mark, 2, &done, 0);
    if (done == 2 && mark[0] == 0xFF && mark[1] == 0xFE) {
      line_flags |= MD_LINE_WIDE;
      state |= MD_STATE_ENCODING_UNICODE;
    } else if (done == 2 && mark[0] == 0xFE && mark[1] == 0xFF) {
      line_flags |= MD_LINE_WIDE | MD_LINE_BIG_ENDIAN;
      state |= MD_STATE_ENCODING_UNICODE | MD_STATE_ENCODING_BIG_ENDIAN;
    } else {
      if (!quiet()) mb::internal("mapped_data::create_index_for_unicode_file", 2, -1);
      return ERROR_SOFT;
    }
    base = 2;
  }
  const bool keep = (request->map_flags & MD_MAP_KEEP_TABS) != 0;
  lines.set_file_flags(line_flags);
  line_indexer ix{&lines, place, wide ? 2u : 1u, base, line_flags, max_line_length, !wide, keep,
                  &request->map_flags, &state, &longest_line};
  const size_t block_size = wide ? WIDE_BLOCK : ANSI_BLOCK;
  // A large file opened only for reading is indexed, and its lines read,
  // where it lies in the file cache; a file that cannot be mapped is read
  // in blocks and windows as any other.
  source_image.unmap();
  if (!wide && !in_working && !released && source == &file && (state & MD_STATE_READ_ONLY) &&
      size >= md_detail::file_image_from())
    (void)source_image.map(file.handle, size);
  const auto* image = reinterpret_cast<const unsigned char*>(source_image.data());
  std::vector<unsigned char> block;
  std::vector<char16_t> units;
  try {
    block.resize(block_size);
    if (wide) units.resize(block_size / 2);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  uint64_t position = wide ? 2 : 0;
  uint64_t index = 0;  // units fed so far
  bool first_block = true;
  int last_percent = -1;
  if (const int r = source->set_position(position, 1); r < 0) return r | ERROR_FILE_IO;
  for (;;) {
    int done = 0;
    const unsigned char* bytes = block.data();
    if (image) {
      // The image's bytes in place of a read; a file cut shorter meanwhile
      // fails as a read does.
      done = static_cast<int>(std::min<uint64_t>(block_size, source_image.size() - position));
      bytes = image + position;
      if (source_image.cut()) {
        md_detail::show_message(quiet(), 7021, request->file_name);
        return ERROR_CONDITION | ERROR_FILE_IO;
      }
    } else {
      const int r = source->read(block.data(), static_cast<int>(block_size), &done);
      if (r < 0 && r != ERROR_EOD) {
        md_detail::show_message(quiet(), 7021, request->file_name);
        return r | ERROR_FILE_IO;
      }
    }
    if (done <= 0) break;
    uint64_t n = static_cast<uint64_t>(done);
    position += n;
    if (released) {
      if (const int w = working_write(block.data(), n, working_end); w < 0) return w;
      working_end += n;
    }
    try {
      if (wide) {
        const uint64_t count = n / 2;
        for (uint64_t k = 0; k < count; ++k) {
          const uint16_t lo = block[2 * k], hi = block[2 * k + 1];
          units[k] = static_cast<char16_t>((line_flags & MD_LINE_BIG_ENDIAN) ? (lo << 8 | hi) : (hi << 8 | lo));
        }
        if (first_block) ix.open_line(0);
        feed_wide(&ix, units.data(), index, count);
        index += count;
      } else {
        uint64_t skip = 0;
        if (first_block) {
          if (n >= 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0) {
            state |= MD_STATE_ENCODING_UTF_8 | MD_STATE_ENCODING_UNICODE;
            skip = 3;
          }
          ix.open_line(skip);
        }
        feed_bytes(&ix, bytes + skip, index + skip, n - skip);
        index += n;
      }
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
    if (first_block && size > n) {
      // The line table is sized once from the first block's density, so a
      // large file's index does not copy the table again and again as it
      // grows; a guess that cannot be had leaves the growth to the table.
      const uint64_t guess = (uint64_t{lines.size()} + 1) * (size / n + 1) * 11 / 10 + 64;
      const uint64_t most = size / (wide ? 2 : 1) + 2;
      if (guess > lines.capacity()) {
        try {
          lines.reserve(static_cast<size_t>(std::min(guess, most)));
          platform::prefer_large_pages(lines.data(), lines.bytes());
        } catch (const std::exception&) {
        }
      }
    }
    if ((request->map_flags & MD_MAP_PROGRESS) && !first_block) {
      const uint64_t hundredth = std::max<uint64_t>(size / 100, 1);
      const int percent = static_cast<int>(std::min<uint64_t>(position / hundredth, 100));
      if (percent != last_percent) {
        last_percent = percent;
        report_open_status(request, percent, position, size);
        if (request->progress_object) progress_seam::update(request->progress_object, percent);
      }
    }
    first_block = false;
  }
  if (first_block) ix.open_line(0);
  if (source_image.cut()) {
    md_detail::show_message(quiet(), 7021, request->file_name);
    return ERROR_CONDITION | ERROR_FILE_IO;
  }
  try {
    ix.end(index);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  line_count = static_cast<int32_t>(lines.size());
  return correct_tab_characters(request);
}

int mapped_data::map_qvx_format_file(md_map_control_s* request, file_object* source) {
  unsigned char head[148] = {};
  int done = 0;
  int r = source->read(head, 148, &done, 0);
  if (done < 148) return r < 0 && r != ERROR_EOD ? (r | ERROR_FILE_IO) : ERROR_EOD;
  uint32_t wide = 0, objects = 0;
  std::memcpy(&wide, head + 140, 4);
  std::memcpy(&objects, head + 144, 4);
  const uint32_t place = (request->map_flags & MD_MAP_WORKING_FILE) ? MD_PLACE_WORKING : MD_PLACE_SOURCE;
  uint64_t size = 0;
  source->get_size(&size);
  uint64_t position = 148;
  for (;;) {
    uint32_t record[3] = {};
    done = 0;
    r = source->read(record, 12, &done, position);
    if (done < 12) {
      if (r < 0 && r >= ERROR_FATAL && r != ERROR_EOD) return r;
      break;
    }
    const uint64_t after = position + 12;
    // The object section starts where the records end; no line is made of it.
    if (objects != 0 && after > objects) break;
    const uint64_t text = uint64_t{record[0]} * (wide ? 2 : 1);
    const uint64_t attributes = uint64_t{record[1]} * 4;
    if (record[0] > MD_COUNT_MASK || record[1] > MD_COUNT_MASK || after + text + attributes + record[2] > size)
      break;
    md_data_entry_s entry{};
    entry.text_location = after;
    entry.length = record[0] | place;
    if (record[1] != 0) {
      entry.attribute_location = after + text;
      entry.attribute_count = record[1] | place;
    }
    entry.line_flags = static_cast<uint16_t>((record[2] ? MD_LINE_RECORD : 0) | (wide ? MD_LINE_WIDE : 0));
    try {
      lines.push_back(entry);
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
    raise_longest(record[0]);
    position = after + text + attributes + record[2];
    if (objects != 0 && position >= objects) break;
  }
  line_count = static_cast<int32_t>(lines.size());
  if (objects == 0) return 0;

  // The reference objects: read from their section, then told where each
  // reference stands in the text.
  reference_objects.reset();
  if (objects >= size) return 0;
  try {
    reference_objects = std::make_unique<xObject>();
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  if (r = source->set_position(uint64_t{objects}, 1); r < 0) return r | ERROR_FILE_IO;
  r = reference_objects->read_from_file(source->handle);
  if (r < 0) {
    reference_objects.reset();
    return r >= ERROR_FATAL ? r : 0;
  }
  r = reference_objects->synchronize_reference_positions(this, 0, line_count);
  return r < 0 && r >= ERROR_FATAL ? r : 0;
}

int mapped_data::map_string(const char* text, uint64_t* flags, md_map_control_s* request) {
  auto_mutex hold(&lock);
  init_control();
  if (!has_table) init_mac(0);
  lines.clear();
  change_log.forget();
  line_count = 0;
  max_line_length = MD_MAX_LINE_LENGTH;
  if (request && request->max_line_length >= 1000 && request->max_line_length <= MD_MAX_LINE_LENGTH)
    max_line_length = request->max_line_length;
  uint64_t own_flags = request ? request->map_flags : 0;
  uint64_t* word = flags ? flags : &own_flags;
  const uint64_t asked = *word;
  if (flags) *flags = 0;
  // The text is indexed in a copy of its own: the image then lives as long
  // as the document.
  try {
    memory_image.assign(text ? text : "");
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  md_map_control_s local{};
  local.map_flags = (asked | state) & MD_MAP_KEEP_TABS;
  const int r = index_bytes(&local, reinterpret_cast<const unsigned char*>(memory_image.data()),
                            memory_image.size(), MD_PLACE_MEMORY, 0);
  *word |= local.map_flags & (MD_MAP_HAS_TABS | MD_MAP_LINES_SPLIT);
  if (r < 0) return r;
  state |= MD_MAP_MEMORY_IMAGE;
  // A request's file name is the name the text stands for (a document
  // fetched from its address).
  if (request && std::memchr(request->file_name, 0, sizeof request->file_name) && request->file_name[0]) {
    source_name = request->file_name;
    current_name = source_name.c_str();
  }
  return correct_tab_characters(request);
}

int mapped_data::correct_tab_characters(md_map_control_s* request) {
  if (!(state & MD_STATE_EXPAND_TABS) || (state & MD_MAP_KEEP_TABS)) return 0;
  text_buffer buffer;
  int last_percent = -1;
  for (int line = 0; line < line_count; ++line) {
    const uint16_t flags = lines.flags(static_cast<size_t>(line));
    if (!(flags & MD_LINE_HAS_TABS)) continue;
    lines.set_flags(static_cast<size_t>(line), static_cast<uint16_t>(flags & ~MD_LINE_HAS_TABS));
    if (const int r = read_line(line, buffer.text, nullptr, nullptr); r < 0) return r;
    const int length = buffer.expand_tabs(static_cast<int>(tab_size), ' ');
    if (length < 0) return length;
    if (const int r = write_line(line, buffer.text, nullptr, static_cast<uint32_t>(length)); r < 0) return r;
    if (request && (request->map_flags & MD_MAP_PROGRESS)) {
      const int percent = static_cast<int>(int64_t{line} * 100 / line_count);
      if (percent != last_percent) {
        last_percent = percent;
        if (request->status && request->progress_text) {
          char text[64] = {};
          std::snprintf(text, sizeof text, "Converting Tabs (%d%%)", percent);
          request->status(text);
        }
        if (request->progress_object) progress_seam::update(request->progress_object, percent);
      }
    }
  }
  return 0;
}

int mapped_data::map_clear_contents() {
  auto_mutex hold(&lock);
  lines.clear();
  change_log.forget();
  line_count = 0;
  if (working_file.is_file_open()) {
    if (const int r = working_file.set_end_of_file(uint64_t{0}); r < 0) return r;
  }
  working_memory.clear();
  working_end = mapped_end = 0;
  free_small.clear();
  free_large.clear();
  journal_file.destroy();
  if (side_file.is_file_open()) side_file.set_end_of_file(uint64_t{0});
  side_end = side_pending_at = 0;
  side_pending.clear();
  undo_list.clear();
  undo_position = 0;
  total_edits = 0;
  edits_since_save = 0;
  return 0;
}

int mapped_data::map_no_recovery_journal() {
  journal_file.destroy();
  return 0;
}

int mapped_data::map_file_report_error(md_map_control_s* request) {
  if (request->result == ERROR_OVERFLOW) {
    md_detail::show_message(quiet(), 7017);
    return ERROR_CANCEL;
  }
  return file::report_open_file_error(request->file_name, request->result);
}
