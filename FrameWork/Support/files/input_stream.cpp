// iStream: sources, the moving file window, positions and byte-order marks.
// Line reading lives in input_stream_lines.cpp.
#include "FrameWork/Support/files/input_stream.h"

#include <climits>
#include <cstring>

#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/core/mb.h"
#include "Platform/global_memory.h"

iStream::iStream() = default;

iStream::~iStream() { close(); }

int iStream::set_silent() {
  flags |= IS_SILENT;
  return 0;
}

int iStream::close() {
  if (kind() == IS_KIND_FILE && source_name && !(flags & IS_CALLER_HANDLE) && handle != INVALID_HANDLE_VALUE)
    file::close(handle);
  if (kind() == IS_KIND_MEMORY) {
    // A wrapped system block was locked by give_memory; the caller keeps it.
    if (active == &own_buffer && own_buffer.lock_count > 0) mem::unlock(&own_buffer);
  } else if (own_buffer.handle) {
    mem::release(&own_buffer);
  }
  source_name = nullptr;
  flags = 0;
  handle = INVALID_HANDLE_VALUE;
  memset(&own_buffer, 0, sizeof(own_buffer));
  active = nullptr;
  window_start = position = size = 0;
  window = nullptr;
  window_length = 0;
  return 0;
}

bool iStream::refuse_second_source(const char* label) {
  if (kind() == IS_KIND_NONE) return false;
  if (!silent()) mb::internal(label, 1, ERROR_CONDITION);
  return true;
}

// A caller's bytes read in place through the own descriptor.
void iStream::use_block(const char* data, int length, int kind_flag) {
  own_buffer.acd_size = MEM_ACD_SIZE;
  own_buffer.acd_tag = MEM_ACD_TAG;
  own_buffer.element_size = 1;
  own_buffer.pointer = const_cast<char*>(data);
  own_buffer.used = own_buffer.allocated = length;
  active = &own_buffer;
  window = data;
  window_length = size = length;
  window_start = position = 0;
  flags = (flags & ~IS_KIND_MASK) | kind_flag;
}

int iStream::give_pointer(const char* text, int length) {
  if (refuse_second_source("iStream::give_pointer")) return ERROR_CONDITION;
  if (!text || length < 0) return ERROR_PARAMETER;
  if (length == 0) {
    size_t n = strlen(text);
    if (n > size_t(INT_MAX)) return ERROR_RANGE;
    length = int(n);
  }
  use_block(text, length, IS_KIND_POINTER);
  return 0;
}

int iStream::give_memory(HANDLE memory, int block_size) {
  if (refuse_second_source("iStream::give_memory")) return ERROR_CONDITION;
  if (!memory || block_size < 0) return ERROR_PARAMETER;
  const int whole = mem::global_size(memory);
  if (block_size == 0 || block_size > whole) block_size = whole;
  memset(&own_buffer, 0, sizeof(own_buffer));
  own_buffer.acd_size = MEM_ACD_SIZE;
  own_buffer.acd_tag = MEM_ACD_TAG;
  own_buffer.element_size = 1;
  own_buffer.handle = memory;
  if (const int result = mem::lock(&own_buffer); result < 0) {
    memset(&own_buffer, 0, sizeof(own_buffer));
    return result;
  }
  const char* data = static_cast<const char*>(own_buffer.pointer);
  use_block(data, block_size, IS_KIND_MEMORY);
  return 0;
}

int iStream::give_memory(mem_acd_s* acd) {
  if (refuse_second_source("iStream::give_memory")) return ERROR_CONDITION;
  if (!acd || acd->used < 0 || (acd->used > 0 && !acd->pointer)) return ERROR_PARAMETER;
  use_block(static_cast<const char*>(acd->pointer), acd->used, IS_KIND_MEMORY);
  active = acd;
  return 0;
}

int iStream::give_file(HANDLE file, int caller_keeps) {
  if (refuse_second_source("iStream::give_file")) return ERROR_CONDITION;
  if (file == INVALID_HANDLE_VALUE || !file) return ERROR_PARAMETER;
  uint32_t file_size = 0;
  if (const int result = file::get_size(file, &file_size); result < 0) return result;
  // Offsets are 32-bit signed: a larger file cannot be read by position.
  if (file_size > uint32_t(INT_MAX)) return ERROR_RANGE;
  int result = mem::alloc(&own_buffer, 1, "iStream", "Buffer", IS_WINDOW_SIZE, 0);
  if (result < 0) return result;
  handle = file;
  size = int(file_size);
  active = &own_buffer;
  window = static_cast<const char*>(own_buffer.pointer);
  window_length = IS_WINDOW_SIZE;
  flags = (flags & ~IS_KIND_MASK) | IS_KIND_FILE | (caller_keeps == 1 ? IS_CALLER_HANDLE : 0);
  result = read_window(0, true);
  if (result < 0) {
    mem::release(&own_buffer);
    memset(&own_buffer, 0, sizeof(own_buffer));
    flags &= IS_SILENT;
    handle = INVALID_HANDLE_VALUE;
    active = nullptr;
    window = nullptr;
    window_length = size = 0;
    return result;
  }
  return 0;
}

int iStream::give_file(const char* name, int quiet) {
  if (refuse_second_source("iStream::give_file")) return ERROR_CONDITION;
  if (!name) return ERROR_PARAMETER;
  int result = 0;
  HANDLE file = file::open(name, file::FO_SHARE_READ | (quiet || silent() ? file::FO_NO_ERROR_REPORT : 0), &result);
  if (file == INVALID_HANDLE_VALUE) {
    if (!quiet && !silent()) mb::internal("iStream::give_file", 2, result & 0xFFFF);
    return result < 0 ? result : ERROR_FILE;
  }
  result = give_file(file, 0);
  if (result < 0) {
    file::close(file);
    return result;
  }
  source_name = name;
  return 0;
}

// Reads the window that starts at `start`; the file pointer is moved there
// first when asked, and otherwise stands right after the loaded window.
int iStream::read_window(int start, bool seek) {
  if (seek) {
    if (const int result = file::set_position(handle, start, silent() ? 1 : 0); result < 0) return result;
  }
  window_start = start;
  const int result = file::read(handle, own_buffer.pointer, IS_WINDOW_SIZE, nullptr);
  return result < 0 && (result & ERROR_FATAL) == ERROR_FATAL ? result : 0;
}

// Makes the window hold `offset` (which lies inside the source).
int iStream::load_window_for(int offset) {
  if (kind() != IS_KIND_FILE) return offset >= 0 && offset < window_length ? 0 : ERROR_EOD;
  if (offset - window_start == window_length) return read_window(window_start + window_length, false);
  return read_window(offset - offset % IS_WINDOW_SIZE, true);
}

int iStream::set_position(int new_position) {
  if (new_position < 0 || new_position > size) {
    if (!silent()) mb::internal("iStream::set_position", 1, ERROR_PARAMETER);
    return ERROR_PARAMETER;
  }
  position = new_position;
  if (kind() != IS_KIND_FILE) return 0;
  const int start = new_position - new_position % IS_WINDOW_SIZE;
  if (start == window_start) return 0;
  return read_window(start, true);
}

int iStream::get_position(int* out) const {
  if (!out) return ERROR_PARAMETER;
  *out = position;
  return 0;
}

int iStream::get_size(int* out) const {
  if (!out) return ERROR_PARAMETER;
  *out = size;
  return 0;
}

int iStream::get_filename(char* out) const {
  if (!out) return ERROR_PARAMETER;
  const char* name = source_name ? source_name : "";
  size_t n = strnlen(name, 4095);
  memcpy(out, name, n);
  out[n] = 0;
  return int(n);
}

int iStream::get_next_char(char16_t* c, int* at) {
  if (!c) return ERROR_PARAMETER;
  if (position > size - 2) return ERROR_EOD;
  const int start = position;
  char low = 0, high = 0;
  int result = get_next_char(&low);
  if (result >= 0) result = get_next_char(&high);
  if (result < 0) {
    position = start;
    return result;
  }
  const uint8_t first = uint8_t(low), second = uint8_t(high);
  *c = (flags & IS_BIG_ENDIAN) ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
  if (at) *at = start;
  return 0;
}

// Backwards: the byte at the position, then one step back. At the end of
// the source there is no byte there; 0 stands in for it.
int iStream::get_previous_char(char* c, int* at) {
  if (!c) return ERROR_PARAMETER;
  if (position <= 0) return ERROR_EOD;
  if (position >= size) {
    *c = 0;
  } else {
    const int offset = position - window_start;
    if (offset < 0 || offset >= window_length) {
      if (const int result = load_window_for(position); result < 0) return result;
    }
    *c = window[position - window_start];
  }
  if (at) *at = position;
  --position;
  return 0;
}

int iStream::get_previous_char(char16_t* c, int* at) {
  if (!c) return ERROR_PARAMETER;
  if (position <= 1) return ERROR_EOD;
  const int start = position;
  char16_t unit = 0;
  if (position <= size - 2) {
    if (const int result = get_next_char(&unit); result < 0) return result;
  }
  *c = unit;
  if (at) *at = start;
  position = start - 2;
  return 0;
}

int iStream::detect_unicode() {
  if (set_position(0) < 0) return 0;
  char16_t unit = 0;
  const int keep = flags;
  flags &= ~IS_BIG_ENDIAN;
  const int result = get_next_char(&unit);
  flags = keep;
  if (result < 0) {
    set_position(0);
    return 0;
  }
  if (unit == 0xFEFF) {
    flags |= IS_UTF_16;
    return IS_UTF_16;
  }
  if (unit == 0xFFFE) {
    flags |= IS_UTF_16 | IS_BIG_ENDIAN;
    return IS_UTF_16 | IS_BIG_ENDIAN;
  }
  char third = 0;
  if (unit == 0xBBEF && get_next_char(&third) == 0 && uint8_t(third) == 0xBF) {
    flags |= IS_UTF_8_MARK;
    return IS_UTF_8_MARK;
  }
  set_position(0);
  return 0;
}
