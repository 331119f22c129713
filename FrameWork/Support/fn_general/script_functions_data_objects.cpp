// Data objects for scripts: named blocks of bytes made empty or from a
// file, grown, shrunk, opened and closed at an offset and written back; and
// meta data: named values of the loaded libraries and values kept with a
// text document, an edit object or a string pool.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/fn_general/script_functions.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_handles.h"

namespace {

constexpr int DESCRIPTOR_SIZE = 16;
constexpr int SET_DESCRIPTOR_SIZE = 1024;
constexpr int PATH_BYTES = 4096;
constexpr int META_NAME_SIZE = 512;
constexpr int META_VALUE_SIZE = 0xFFFFF;
constexpr char CREATED_CLASS[] = "CadrelMemObject";
static_assert(sizeof CREATED_CLASS <= sizeof mem_acd_s::class_name);
constexpr char LOADED_CLASS[] = "(default)";
constexpr int NO_DEFAULT_DESCRIPTOR = ERROR_RANGE | 2;
constexpr int BAD_COUNT = ERROR_PARAMETER | 3;
constexpr int BAD_OFFSET = ERROR_PARAMETER | 2;

struct default_descriptor_s {
  uint32_t type;
  const char* descriptor;
};
constexpr default_descriptor_s default_descriptors[] = {{FT_DIB, "DIBDataObject"},
                                                        {FT_GIF, "GIFDataObject"},
                                                        {FT_JPEG, "JPGDataObject"},
                                                        {FT_PNG, "PNGDataObject"},
                                                        {FT_ICON, "ICODataObject"}};

int round_to_page(int64_t bytes) {
  int64_t pages = (std::max<int64_t>(bytes, 1) + MEM_PAGE - 1) / MEM_PAGE;
  return static_cast<int>(std::min<int64_t>(pages * MEM_PAGE, INT32_MAX - MEM_PAGE + 1));
}

void set_descriptor(mem_acd_s* block, const char* text) {
  std::memset(block->id_name, 0, sizeof block->id_name);
  std::memcpy(block->id_name, text, strnlen(text, sizeof block->id_name - 1));
}

// Reserves the memory of an object made without it (its first growth) or
// resizes it to `bytes` rounded to pages: 0 or the memory error.
int resize_block(mem_acd_s* block, int64_t bytes) {
  if (bytes > INT32_MAX - MEM_PAGE) return ERROR_OVERFLOW;
  if (!mem::is_allocated(block)) {
    char descriptor[DESCRIPTOR_SIZE], tag[DESCRIPTOR_SIZE];
    std::memcpy(descriptor, block->id_name, sizeof descriptor);
    std::memcpy(tag, block->class_name, sizeof tag);
    descriptor[DESCRIPTOR_SIZE - 1] = tag[DESCRIPTOR_SIZE - 1] = 0;
    block->flags |= MEM_SILENT;
    int result = mem::alloc(block, 1, descriptor, tag, round_to_page(bytes), 1);
    if (result >= 0) block->used = 0;
    return result;
  }
  return mem::realloc(block, -round_to_page(bytes));
}

}  // namespace

// ---- Data objects ----

// The data object of a handle parameter: 0 with *block set or null (last
// error 0x85000006), or the parameter error.
int script::data_object_parameter(sp_call_s* call, int* n, mem_acd_s** block) {
  void* handle = nullptr;
  int result = get_parameter(call, n, &handle);
  if (result < 0) return result;
  *block = find_mem_object(handle);
  if (*block == nullptr) set_last_error(SL_ERROR_BAD_HANDLE);
  return 0;
}

int script::data_object_create(sp_call_s* call) {
  char descriptor[DESCRIPTOR_SIZE];
  int n = 0, allocation = 0;
  int result = get_parameter(call, &n, descriptor, DESCRIPTOR_SIZE);
  if (result < 0 || (result = get_optional_parameter(call, &n, &allocation)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  auto block = std::make_unique<mem_acd_s>();
  if (allocation > 0) {
    block->flags = MEM_SILENT;
    if (mem::alloc(block.get(), 1, descriptor[0] ? descriptor : LOADED_CLASS, CREATED_CLASS,
                   round_to_page(allocation), 1) < 0) {
      set_last_error(ERROR_RANGE | 1);
      return set_return_value(call, static_cast<void*>(nullptr));
    }
    block->used = 0;
  } else {
    set_descriptor(block.get(), descriptor);
    std::memcpy(block->class_name, CREATED_CLASS, sizeof CREATED_CLASS);
  }
  if ((result = register_object(block.get(), SL_HANDLE_DATA, 0, 0)) < 0) {
    if (mem::is_allocated(block.get())) mem::release(block.get());
    return result;
  }
  return set_return_value(call, static_cast<void*>(block.release()));
}

int script::data_object_load_file(sp_call_s* call) {
  char name[PATH_BYTES], descriptor[DESCRIPTOR_SIZE] = "";
  int n = 0;
  int result = get_parameter(call, &n, name, PATH_BYTES);
  if (result < 0 || (result = get_optional_parameter(call, &n, descriptor, DESCRIPTOR_SIZE)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  auto block = std::make_unique<mem_acd_s>();
  auto fail = [&](int code) {
    if (mem::is_allocated(block.get())) mem::release(block.get());
    set_last_error(code);
    return set_return_value(call, static_cast<void*>(nullptr));
  };
  block->flags = MEM_SILENT;
  int outcome = mem::read_data_from_file(block.get(), name);
  if (outcome < 0) return fail(outcome);
  if (descriptor[0] == 0) {
    uint32_t type = static_cast<uint32_t>(file_types::get_file_type_by_extension(name));
    for (const default_descriptor_s& d : default_descriptors)
      if (d.type == type) std::strcpy(descriptor, d.descriptor);
    if (descriptor[0] == 0) {
      int code = fail(NO_DEFAULT_DESCRIPTOR);
      set_last_error("No default descriptor");
      return code;
    }
  }
  set_descriptor(block.get(), descriptor);
  std::memset(block->class_name, 0, sizeof block->class_name);
  std::strcpy(block->class_name, LOADED_CLASS);
  if ((result = register_object(block.get(), SL_HANDLE_DATA, 0, 0)) < 0) {
    mem::release(block.get());
    return result;
  }
  return set_return_value(call, static_cast<void*>(block.release()));
}

int script::data_object_get_allocation(sp_call_s* call) {
  int n = 0;
  mem_acd_s* block = nullptr;
  int result = data_object_parameter(call, &n, &block);
  if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;
  uint32_t bytes = block != nullptr && mem::is_allocated(block) ? static_cast<uint32_t>(block->allocated) : 0;
  return set_return_value(call, bytes);
}

int script::data_object_get_size(sp_call_s* call) {
  int n = 0;
  mem_acd_s* block = nullptr;
  int result = data_object_parameter(call, &n, &block);
  if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;
  return set_return_value(call, static_cast<uint32_t>(block != nullptr ? block->used : 0));
}

int script::data_object_get_descriptor(sp_call_s* call) {
  int n = 0;
  mem_acd_s* block = nullptr;
  int result = data_object_parameter(call, &n, &block);
  if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;
  if (block == nullptr) return set_return_value(call, "");
  char descriptor[DESCRIPTOR_SIZE] = {};
  std::memcpy(descriptor, block->id_name, DESCRIPTOR_SIZE - 1);
  return set_return_value(call, descriptor);
}

int script::data_object_set_descriptor(sp_call_s* call) {
  int n = 0;
  mem_acd_s* block = nullptr;
  char descriptor[SET_DESCRIPTOR_SIZE];
  int result = data_object_parameter(call, &n, &block);
  if (result < 0 || (result = get_parameter(call, &n, descriptor, SET_DESCRIPTOR_SIZE)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (block == nullptr) return set_return_value(call, 0u);
  if (std::strlen(descriptor) >= size_t(DESCRIPTOR_SIZE)) {
    set_last_error(BAD_OFFSET);
    return set_return_value(call, static_cast<uint32_t>(BAD_OFFSET));
  }
  set_descriptor(block, descriptor);
  return set_return_value(call, 0u);
}

int script::data_object_set_size(sp_call_s* call) {
  int n = 0, size = 0;
  mem_acd_s* block = nullptr;
  int result = data_object_parameter(call, &n, &block);
  if (result < 0 || (result = get_parameter(call, &n, &size)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (block == nullptr) return set_return_value(call, 0u);
  bool allocated = mem::is_allocated(block) != 0;
  if (allocated && size >= 0 && int64_t(size) + 1 < block->allocated) {
    block->used = size;
    return set_return_value(call, static_cast<uint32_t>(block->allocated));
  }
  // A negative size always reallocates, and so trims the allocation.
  int64_t wanted = size < 0 ? -int64_t(size) : int64_t(size);
  int outcome = resize_block(block, wanted);
  if (outcome < 0) {
    set_last_error(outcome);
    return set_return_value(call, 0u);
  }
  block->used = static_cast<int32_t>(wanted);
  return set_return_value(call, static_cast<uint32_t>(block->allocated));
}

int script::data_object_insert_section(sp_call_s* call) { return data_object_section(call, true); }

int script::data_object_delete_section(sp_call_s* call) { return data_object_section(call, false); }

// Opens a zero-filled gap, or closes a section, of count bytes at offset;
// neither reaches the end of the data (SetSize does that).
int script::data_object_section(sp_call_s* call, bool insert) {
  int n = 0, offset = 0, count = 0;
  mem_acd_s* block = nullptr;
  int result = data_object_parameter(call, &n, &block);
  if (result < 0 || (result = get_parameter(call, &n, &offset)) < 0) return result;
  if ((result = get_parameter(call, &n, &count)) < 0 || (result = check_last_parameter(call, n)) < 0) return result;
  if (block == nullptr) return set_return_value(call, 0u);
  auto refuse = [&](int code) {
    set_last_error(code);
    return set_return_value(call, 0u);
  };
  int size = block->used;
  if (count < 1 || (!insert && count > size)) return refuse(BAD_COUNT);
  if (offset < 0 || (insert ? offset >= size : int64_t(offset) + count >= size)) return refuse(BAD_OFFSET);
  auto* bytes = static_cast<unsigned char*>(block->pointer);
  if (!insert) {
    std::memmove(bytes + offset, bytes + offset + count, size_t(size - offset - count));
    std::memset(bytes + size - count, 0, size_t(count));
    block->used = size - count;
    return set_return_value(call, static_cast<uint32_t>(block->used));
  }
  if (int64_t(count) + size >= block->allocated) {
    int64_t grown = int64_t(block->allocated) + std::max(count, block->growth_step > 0 ? block->growth_step : MEM_PAGE);
    int outcome = resize_block(block, grown);
    if (outcome < 0) return refuse(outcome);
    bytes = static_cast<unsigned char*>(block->pointer);
  }
  std::memmove(bytes + offset + count, bytes + offset, size_t(size - offset));
  std::memset(bytes + offset, 0, size_t(count));
  block->used = size + count;
  return set_return_value(call, static_cast<uint32_t>(block->used));
}

int script::data_object_write_file(sp_call_s* call) {
  int n = 0;
  mem_acd_s* block = nullptr;
  char name[PATH_BYTES];
  int result = data_object_parameter(call, &n, &block);
  if (result < 0 || (result = get_parameter(call, &n, name, PATH_BYTES)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (block == nullptr) return set_return_value(call, 0u);
  int outcome = 0;
  if (mem::is_allocated(block)) {
    outcome = mem::write_data_to_file(block, name);
  } else {
    // An object without memory is an empty file.
    mem_acd_s empty{};
    empty.flags = MEM_SILENT;
    outcome = mem::alloc(&empty, 1, "empty", CREATED_CLASS, MEM_PAGE, 1);
    if (outcome >= 0) outcome = mem::write_data_to_file(&empty, name);
    if (mem::is_allocated(&empty)) mem::release(&empty);
  }
  if (outcome < 0) set_last_error(outcome);
  return set_return_value(call, static_cast<uint32_t>(outcome < 0 ? outcome : 0));
}

// ---- Application meta data ----

int script::get_application_meta_data(sp_call_s* call) {
  char name[META_NAME_SIZE], qualifier[META_NAME_SIZE] = "";
  int n = 0;
  int result = get_parameter(call, &n, name, META_NAME_SIZE);
  if (result < 0 || (result = get_optional_parameter(call, &n, qualifier, META_NAME_SIZE)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  std::vector<char> value(META_VALUE_SIZE + 1, 0);
  int answer = qualifier[0] != 0
                   ? app_settings::get_environment_variable(name, qualifier, value.data(), META_VALUE_SIZE)
                   : app_settings::get_environment_variable(name, value.data(), META_VALUE_SIZE);
  if (answer < 0) {
    set_last_error(ERROR_EOD);
    return set_return_value(call, "");
  }
  return set_return_value(call, value.data());
}

int script::set_application_meta_data(sp_call_s* call) {
  char name[META_NAME_SIZE], qualifier[META_NAME_SIZE] = "";
  int n = 0;
  int result = get_parameter(call, &n, name, META_NAME_SIZE);
  if (result < 0) return result;
  if (get_parameter_count(call) == 3 && (result = get_parameter(call, &n, qualifier, META_NAME_SIZE)) < 0) return result;
  std::vector<char> value(META_VALUE_SIZE, 0);
  if ((result = get_parameter(call, &n, value.data(), META_VALUE_SIZE)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  int answer = qualifier[0] != 0 ? app_settings::set_environment_variable(name, qualifier, value.data())
                                 : app_settings::set_environment_variable(name, value.data());
  if (answer < 0) {
    set_last_error(ERROR_EOD);
    return set_return_value(call, static_cast<uint32_t>(ERROR_EOD));
  }
  return set_return_value(call, static_cast<uint32_t>(answer));
}

// ---- Object meta data ----

// The document an edit object works on, or null.
mapped_data* script::find_edit_document(const void* object) {
  auto* exchange = static_cast<edit_data_exchange*>(find_object(object, SL_HANDLE_EDIT));
  return exchange != nullptr ? exchange->document : nullptr;
}

// The item pool of a document, an edit object or a pool object; the set
// function makes it when there is none. Null with *code set otherwise
// (ERROR_CONDITION after an internal report for an object not found).
xStringPool* script::object_meta_pool(void* handle, bool set, const char* function, int* code) {
  int kind = handle != nullptr ? get_object_type(handle) : ERROR_EOD;
  if (kind < 0) {
    *code = SL_ERROR_BAD_HANDLE;
    return nullptr;
  }
  if (kind != SL_HANDLE_MAPPED_TEXT && kind != SL_HANDLE_EDIT && kind != SL_HANDLE_POOL) {
    *code = ERROR_FUNCTION_NOT_SUPPORTED;
    return nullptr;
  }
  xStringPool* pool = nullptr;
  mapped_data* document = nullptr;
  if (kind == SL_HANDLE_POOL) pool = find_pool_object(handle);
  else if (kind == SL_HANDLE_MAPPED_TEXT) document = find_mapped_text_object(handle);
  else document = find_edit_document(handle);
  if (pool == nullptr && document == nullptr) {
    mb::internal(function, kind == SL_HANDLE_MAPPED_TEXT ? 1 : kind == SL_HANDLE_EDIT ? 2 : 3, -1);
    *code = ERROR_CONDITION;
    return nullptr;
  }
  if (document != nullptr) {
    if (set && document->make_named_item_pool() < 0) {
      *code = ERROR_MEMORY;
      return nullptr;
    }
    pool = document->get_named_item_pool();
    if (pool == nullptr) *code = ERROR_FUNCTION_NOT_SUPPORTED;
    return pool;
  }
  if (set && !pool->item_is_initialized()) {
    int result = pool->item_initialize_pool(0);
    if (result < 0) {
      *code = result;
      return nullptr;
    }
  }
  return pool;
}

int script::get_object_meta_data(sp_call_s* call) { return object_meta_data(call, false); }

int script::set_object_meta_data(sp_call_s* call) { return object_meta_data(call, true); }

int script::object_meta_data(sp_call_s* call, bool set) {
  void* handle = nullptr;
  char title[META_NAME_SIZE] = "", section[META_NAME_SIZE] = "", key[META_NAME_SIZE] = "";
  std::vector<char> value(set ? META_VALUE_SIZE : 1, 0);
  int n = 0;
  int result = get_parameter(call, &n, &handle);
  if (result < 0) return result;
  // The parameter count tells which of title and section are given.
  int names = get_parameter_count(call) - (set ? 2 : 1);
  if (names >= 3 && (result = get_parameter(call, &n, title, META_NAME_SIZE)) < 0) return result;
  if (names >= 2 && (result = get_parameter(call, &n, section, META_NAME_SIZE)) < 0) return result;
  if ((result = get_parameter(call, &n, key, META_NAME_SIZE)) < 0) return result;
  if (set && (result = get_parameter(call, &n, value.data(), META_VALUE_SIZE)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  auto fail = [&](int code, bool as_dword) {
    set_last_error(code);
    if (as_dword || set) return set_return_value(call, static_cast<uint32_t>(code));
    return set_return_value(call, "");
  };
  if (key[0] == 0) return fail(ERROR_RANGE, false);
  int code = 0;
  const char* function = set ? "script::set_object_meta_data" : "script::get_object_meta_data";
  xStringPool* pool = object_meta_pool(handle, set, function, &code);
  if (pool == nullptr) {
    if (code == ERROR_CONDITION) return ERROR_CONDITION;
    return fail(code, code == SL_ERROR_BAD_HANDLE);
  }
  // A pool that keeps no records has no values to read.
  if (!pool->item_is_initialized()) return fail(ERROR_EOD, false);
  if ((result = pool->item_set_title(title[0] ? title : nullptr)) < 0 ||
      (result = pool->item_set_section(section[0] ? section : nullptr)) < 0)
    return fail(result, false);
  if (set) {
    int outcome = pool->item_set_entry(key, value.data());
    if (outcome < 0) set_last_error(outcome);
    return set_return_value(call, static_cast<uint32_t>(outcome < 0 ? outcome : 0));
  }
  std::vector<char> out(META_VALUE_SIZE + 1, 0);
  if (pool->item_get_data(key, out.data(), META_VALUE_SIZE + 1) < 0) return fail(ERROR_EOD, false);
  if (std::strlen(out.data()) >= size_t(META_VALUE_SIZE)) {
    out[META_VALUE_SIZE - 1] = 0;
    set_last_error(ERROR_OVERFLOW);
  }
  return set_return_value(call, out.data());
}
