// Clipboard data to and from the family's other containers: open file
// handles, memory descriptors and document regions; copying an edit
// selection with its control block; the temporary file pair of a transfer
// and the raw "QVS Data" block.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/window.h"

namespace {

const HANDLE NO_FILE = reinterpret_cast<HANDLE>(-1);
constexpr int METAFILE_NOT_SUPPORTED = 50;  // ERROR_NOT_SUPPORTED

// A descriptor's bytes: its element count times the element size.
uint64_t descriptor_bytes(const mem_acd_s* acd) {
  int64_t size = static_cast<int64_t>(acd->used) * std::max(acd->element_size, 1);
  return size > 0 ? static_cast<uint64_t>(size) : 0;
}

// Copies bytes into a descriptor: a descriptor without a block gets one of
// the data's size, an existing one grows when it holds fewer than the
// size plus 3 bytes. The length becomes the data's size.
int fill_descriptor(mem_acd_s* acd, const std::string& bytes) {
  if (!mem::is_allocated(acd)) {
    int result = mem::alloc(acd, 1, "Clipboard", "Data", static_cast<int>(std::max<size_t>(bytes.size(), 1)), 0);
    if (result < 0) return result;
  }
  int element = std::max(acd->element_size, 1);
  int64_t capacity = static_cast<int64_t>(acd->allocated) * element;
  int64_t wanted = static_cast<int64_t>(bytes.size()) + 3;
  if (capacity < wanted) {
    int more = static_cast<int>((wanted - capacity + element - 1) / element);
    int result = mem::realloc(acd, more);
    if (result < 0) return result;
  }
  char* data = static_cast<char*>(acd->pointer);
  if (!data) return ERROR_CONDITION;
  std::memcpy(data, bytes.data(), bytes.size());
  // A NUL after the data, as text readers of the block expect.
  if (static_cast<int64_t>(bytes.size()) < static_cast<int64_t>(acd->allocated) * element) data[bytes.size()] = 0;
  acd->used = static_cast<int32_t>((bytes.size() + static_cast<size_t>(element) - 1) / static_cast<size_t>(element));
  return 0;
}

// A descriptor's text without reading past its block (its NUL is added).
bool descriptor_text(const mem_acd_s* acd, std::string* text) {
  if (!acd || !mem::is_allocated(acd) || !acd->pointer) return false;
  const char* data = static_cast<const char*>(acd->pointer);
  text->assign(data, descriptor_bytes(acd));
  return true;
}

}  // namespace

// ---- raw reads into handles and descriptors ----

int clipboard::get_data(void* file_handle, unsigned format) {
  // Metafile contents cannot be had here: there is no metafile recorder.
  if (format == win::CF_ENHMETAFILE) {
    mb::internal("clipboard::get_data", 1, METAFILE_NOT_SUPPORTED);
    return ERROR_WINDOWS_API | METAFILE_NOT_SUPPORTED;
  }
  std::string bytes;
  int read = read_data(format, 2, &bytes);
  if (read < 0) return read;
  return file::write(static_cast<HANDLE>(file_handle), bytes.data(), static_cast<int>(bytes.size()));
}

int clipboard::get_data(mem_acd_s* acd, unsigned format) {
  if (!acd) return ERROR_PARAMETER;
  std::string bytes;
  int read = read_data(format, 4, &bytes);
  if (read < 0) return read;
  int filled = fill_descriptor(acd, bytes);
  return filled < 0 ? filled : 0;
}

// The families: each tests for its format, then reads into its target.
#define CLIPBOARD_TARGET_READERS(function, format_expression, name)                          \
  int clipboard::function(const char* file_name) {                                          \
    unsigned format = format_expression;                                                    \
    int ready = read_family(format, "clipboard::" name, 1);                                 \
    return ready < 0 ? ready : get_data(file_name, format);                                 \
  }                                                                                         \
  int clipboard::function(void* file_handle) {                                              \
    unsigned format = format_expression;                                                    \
    int ready = read_family(format, "clipboard::" name, 2);                                 \
    return ready < 0 ? ready : get_data(file_handle, format);                               \
  }                                                                                         \
  int clipboard::function(mem_acd_s* acd) {                                                 \
    unsigned format = format_expression;                                                    \
    int ready = read_family(format, "clipboard::" name, 3);                                 \
    return ready < 0 ? ready : get_data(acd, format);                                       \
  }
CLIPBOARD_TARGET_READERS(get_unicode, win::CF_UNICODETEXT, "get_unicode")
CLIPBOARD_TARGET_READERS(get_utf, format_ids_[CBF_UTF], "get_utf")
CLIPBOARD_TARGET_READERS(get_csv, format_ids_[CBF_CSV], "get_csv")
CLIPBOARD_TARGET_READERS(get_html, format_ids_[CBF_HTML], "get_html")
CLIPBOARD_TARGET_READERS(get_rtf, format_ids_[CBF_RTF], "get_rtf")
#undef CLIPBOARD_TARGET_READERS

int clipboard::get_ansi(void* file_handle) {
  int ready = read_family(win::CF_TEXT, "clipboard::get_ansi", 2);
  return ready < 0 ? ready : get_data(file_handle, win::CF_TEXT);
}

int clipboard::get_ansi(mem_acd_s* acd) {
  int ready = read_family(win::CF_TEXT, "clipboard::get_ansi", 3);
  return ready < 0 ? ready : get_data(acd, win::CF_TEXT);
}

int clipboard::get_html(cb_html_header* header, void* file_handle) {
  std::string bytes;
  int read = read_data(format_ids_[CBF_HTML], 1, &bytes);
  if (read < 0) return read;
  html_load_header(header, bytes.data(), static_cast<int>(bytes.size()));
  if (header->start_html < 0 || static_cast<size_t>(header->start_html) > bytes.size()) return 0;
  return file::write(static_cast<HANDLE>(file_handle), bytes.data() + header->start_html,
                     static_cast<int>(bytes.size() - static_cast<size_t>(header->start_html)));
}

// ---- posts from descriptors, pools and documents ----

int clipboard::post_ansi(const mem_acd_s* acd) {
  std::string text;
  if (!descriptor_text(acd, &text)) return ERROR_PARAMETER;
  return post_block(text.c_str(), text.size() + 1, win::CF_TEXT, "clipboard::post_ansi", 1, 2);
}

int clipboard::post_csv(const mem_acd_s* acd) {
  std::string text;
  if (!descriptor_text(acd, &text)) return ERROR_PARAMETER;
  return post_block(text.c_str(), text.size() + 1, format_ids_[CBF_CSV], "clipboard::post_csv", 1, 2);
}

int clipboard::post_utf(xStringPool* pool) {
  if (!pool) return ERROR_PARAMETER;
  int size = std::max(pool->get_pool_size(), 0);
  std::string text(size > 0 ? pool->get_string_pointer(0) : "", static_cast<size_t>(size));
  return post_block(text.c_str(), text.size() + 1, format_ids_[CBF_UTF], "clipboard::post_utf", 0, 1);
}

int clipboard::post_utf(const mem_acd_s* acd) {
  std::string text;
  if (!descriptor_text(acd, &text)) return ERROR_PARAMETER;
  return post_block(text.c_str(), text.size() + 1, format_ids_[CBF_UTF], "clipboard::post_utf", 1, 2);
}

int clipboard::post_unicode(xStringPool* pool) {
  if (!pool) return ERROR_PARAMETER;
  int size = std::max(pool->get_pool_size(), 0);
  std::string bytes(size > 0 ? pool->get_string_pointer(0) : "", static_cast<size_t>(size));
  bytes.append(2, '\0');
  return post_block(bytes.data(), bytes.size(), win::CF_UNICODETEXT, "clipboard::post_unicode", 0, 1);
}

int clipboard::post_unicode(const mem_acd_s* acd) {
  std::string bytes;
  if (!descriptor_text(acd, &bytes)) return ERROR_PARAMETER;
  bytes.append(2, '\0');
  return post_block(bytes.data(), bytes.size(), win::CF_UNICODETEXT, "clipboard::post_unicode", 1, 2);
}

int clipboard::post(const mem_acd_s* acd, unsigned format) {
  // A descriptor without a block has nothing to post: refused.
  if (!acd || !mem::is_allocated(acd) || !acd->pointer) return ERROR_PARAMETER;
  uint64_t size = descriptor_bytes(acd);
  if (size == 0) {
    // Length 0: a NUL-terminated text, never read past the block.
    uint64_t room = static_cast<uint64_t>(std::max(acd->allocated, 0)) * std::max(acd->element_size, 1);
    const char* data = static_cast<const char*>(acd->pointer);
    size_t text = strnlen(data, static_cast<size_t>(room));
    if (text == room) return ERROR_PARAMETER;
    return post_block(data, text + 1, format, "clipboard::post", 1, 2);
  }
  if (size > 0x7FFFFFFF) return ERROR_OVERFLOW;
  return post_block(acd->pointer, size, format, "clipboard::post", 1, 2);
}

int clipboard::post(xStringPool* pool, unsigned format) {
  if (!pool) return ERROR_PARAMETER;
  mem_acd_s memory;
  int result = pool->get_memory(&memory);
  if (result < 0) return result;
  int size = std::max(pool->get_pool_size(), 0);
  if (size == 0) return post_block("", 1, format, "clipboard::post", 1, 2);
  return post_block(memory.pointer, static_cast<uint64_t>(size), format, "clipboard::post", 1, 2);
}

int clipboard::post(mapped_data* document, unsigned format, const edit_area_s* area) {
  if (!document) return ERROR_PARAMETER;
  md_segment_s segment{};
  if (area) segment.region = *area;
  else segment.region = edit_area_s{0, 0, 0, document->get_total_lines()};  // to the start of the line after the last
  segment.flags = MD_SEGMENT_OWN_BUFFERS | MD_SEGMENT_CR | MD_SEGMENT_CRLF;
  segment.size = 65536;
  int result = document->read_segment(&segment);
  if (result < 0) {
    document->release_segment_memory(&segment);
    return result;
  }
  std::string bytes(segment.text ? segment.text : "", segment.size > 0 ? static_cast<size_t>(segment.size) : 0);
  document->release_segment_memory(&segment);
  if (bytes.empty()) return post_block("", 1, format, "clipboard::post", 1, 2);
  return post_block(bytes.data(), bytes.size(), format, "clipboard::post", 1, 2);
}

// ---- copying an edit selection ----

int clipboard::copy_ansi(edit_data_exchange* exchange, progress* progress_object) {
  if (!exchange || exchange->select_mode != 1 || !exchange->document) return ERROR_FUNCTION_NOT_SUPPORTED;
  cb_control_s control{};
  setup_control(&control, 0, exchange->file_name);
  control.flags = 1;
  // The selection is read before the clipboard is emptied: a read that is
  // cancelled or fails leaves what the clipboard held.
  const edx_select_s& area = *exchange->select_array();
  md_segment_s segment{};
  segment.region = edit_area_s{area.start_column, area.start_line, area.end_column, area.end_line};
  segment.flags = MD_SEGMENT_OWN_BUFFERS | MD_SEGMENT_CR | MD_SEGMENT_CRLF;
  segment.size = 65536;
  segment.progress_object = progress_object;
  int result = exchange->document->read_segment(&segment);
  if (result >= 0) result = create_new(nullptr);
  if (result >= 0) {
    std::string text(segment.text ? segment.text : "", segment.size > 0 ? static_cast<size_t>(segment.size) : 0);
    result = post_ansi(text.c_str());
    if (result >= 0) result = post_control(&control);
    close();
  }
  exchange->document->release_segment_memory(&segment);
  return result < 0 ? result : 0;
}

// ---- the temporary file pair ----

int clipboard::create_temp_file_set() {
  struct {
    HANDLE* handle;
    std::string* name;
    const char* description;
    int step;
  } files[] = {{&source_temp_, &source_temp_name_, "Clipboard SRC", 1},
               {&destination_temp_, &destination_temp_name_, "Clipboard DST", 2}};
  for (auto& f : files) {
    char name[4096] = "";
    int result = 0;
    HANDLE handle = file::create(name, file::FO_TEMP_FILE, &result, f.description);
    if (handle == NO_FILE) {
      mb::internal("clipboard::create_temp_file_set", f.step, result & 0xFFFF);
      return ERROR_FILE_INTERNAL | (result & 0xFFFF);
    }
    *f.handle = handle;
    *f.name = name;
  }
  return 0;
}

int clipboard::close_temp_file_set() {
  for (HANDLE* handle : {&source_temp_, &destination_temp_}) {
    if (*handle != NO_FILE) file::close(*handle);
    *handle = NO_FILE;
  }
  return 0;
}

// ---- the raw data block ----

int clipboard::post_control_data(const mem_acd_s* acd) {
  if (!acd || !mem::is_allocated(acd) || !acd->pointer) return ERROR_PARAMETER;
  uint64_t size = descriptor_bytes(acd);
  void* block = win::GlobalAlloc(win::GMEM_MOVEABLE, size);
  void* data = block ? win::GlobalLock(block) : nullptr;
  if (!data) {
    mb::memory("clipboard::post_control_data", 1);
    if (block) win::GlobalFree(block);
    return ERROR_MEMORY;
  }
  if (size) std::memcpy(data, acd->pointer, size);
  win::GlobalUnlock(block);
  if (!set_clipboard_data(format_ids_[CBF_DATA], block)) {
    int error = static_cast<int>(win::GetLastError());
    mb::internal("clipboard::post_control_data", 2, error);
    win::GlobalFree(block);
    return ERROR_WINDOWS_API | error;
  }
  return 0;
}

int clipboard::get_control_data(mem_acd_s* acd) {
  if (!acd) return ERROR_PARAMETER;
  void* block = get_clipboard_data(format_ids_[CBF_DATA]);
  if (!block) {
    int error = static_cast<int>(win::GetLastError());
    mb::internal("clipboard::get_control_data", 1, error);
    return ERROR_WINDOWS_API | error;
  }
  const char* data = static_cast<const char*>(win::GlobalLock(block));
  if (!data) {
    int error = static_cast<int>(win::GetLastError());
    mb::internal("clipboard::get_control_data", 2, error);
    return ERROR_WINDOWS_API | error;
  }
  std::string bytes(data, win::GlobalSize(block));
  win::GlobalUnlock(block);
  int filled = fill_descriptor(acd, bytes);
  return filled < 0 ? filled : 0;
}
