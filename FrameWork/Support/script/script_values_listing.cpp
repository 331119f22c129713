// The variable pool's text listing (one line per entry with its type, class
// and value) for ExportVariablePool, and the same lines as a diagnostic dump.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/script/variable_pool_types.h"
#include "Platform/file_save.h"

using namespace vp_detail;

namespace {

constexpr int STRING_PREVIEW = 255;  // characters of a string value shown
constexpr int DETAIL_SIZE = 1024;
constexpr int KIND_SIZE = 32;

// Writes an empty file in place of `file`.
int write_empty_file(const char* file) {
  platform::file_save save;
  int result = 0;
  HANDLE handle = file::begin_save(file, &save, &result);
  if (handle == INVALID_HANDLE_VALUE) return result < 0 ? result : ERROR_CONDITION;
  return file::commit_save(&save);
}

}  // namespace

// The kind and detail columns of one entry.
void variable_pool::describe_entry(int entry, char* kind, int kind_size, char* detail, int detail_size) {
  vp_entry_s* record = entry_at(entry);
  detail[0] = 0;
  uint32_t storage = record->class_word & VP_CLASS_MASK;
  const char* name = "Function";
  switch (storage) {
    case VP_CLASS_SYMBOL: name = "Symbol"; break;
    case VP_CLASS_INTEGER: {
      auto whole = static_cast<uint64_t>(record->value.integer);
      auto low = static_cast<uint32_t>(whole);
      std::snprintf(detail, size_t(detail_size), "%08X %08X    : %d", static_cast<uint32_t>(whole >> 32), low,
                    static_cast<int32_t>(low));
      name = "Local Integer";
      break;
    }
    case VP_CLASS_FLOAT: name = "Local Float"; break;
    case VP_CLASS_STRING: {
      const vp_string_s& string = record->value.string;
      char preview[STRING_PREVIEW + 1] = {};
      int shown = std::min(std::max(string.length, 0), STRING_PREVIEW);
      if (string.offset > 0 && record->native_type == VP_TYPE_WSTRING) {
        const char16_t* text = get_w_string_pointer(string.offset);
        for (int n = 0; text && n < shown && text[n]; ++n) preview[n] = text[n] < 0x80 ? char(text[n]) : '?';
      } else if (string.offset > 0) {
        const char* text = get_string_pointer(string.offset);
        if (text) std::memcpy(preview, text, strnlen(text, size_t(shown)));
      }
      std::snprintf(detail, size_t(detail_size), "%08X %5d %5d : %s", static_cast<uint32_t>(string.offset),
                    string.length, string.allocated, preview);
      name = "String Pool";
      break;
    }
    case VP_CLASS_HANDLE: {
      auto pointer = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(record->value.handle.object));
      std::snprintf(detail, size_t(detail_size), "%" PRIX64 "             : 0x%" PRIX64, pointer, pointer);
      name = "Local Handle";
      break;
    }
    case VP_CLASS_ARRAY: name = "Memory Object"; break;
    case VP_CLASS_OBJECT: name = "Object"; break;
    default: {
      const vp_function_value_s& function = record->value.function;
      const vp_term_s* terms = function.term_count > 0 ? get_term_list(function.term_offset) : nullptr;
      int used = 0;
      for (int n = 0; terms && n < function.term_count && used < detail_size - 1; ++n) {
        int wrote = std::snprintf(detail + used, size_t(detail_size - used), "%s(%d %08X)", n ? " " : "", n,
                                  terms[n].type);
        if (wrote < 0) break;
        used += wrote;
      }
      break;
    }
  }
  std::snprintf(kind, size_t(kind_size), "%s", name);
}

int variable_pool::export_pool_text(xStringPool* out) {
  if (out == nullptr) return ERROR_PARAMETER;
  int count = get_entry_count();
  for (int n = 0; n < count; ++n) {
    vp_entry_s* record = entry_at(n);
    char type_name[16];
    type_to_string(static_cast<int>(record->native_type), type_name);
    char kind[KIND_SIZE], detail[DETAIL_SIZE];
    describe_entry(n, kind, sizeof kind, detail, sizeof detail);
    int result = out->print("%3d : %-32s : %-12s : %08X %-16s :: %s", n + 1, record->name, type_name,
                            record->class_word, kind, detail);
    if (result < 0) return result;
    result = out->append_string_line_ending();
    if (result < 0) return result;
  }
  return 0;
}

int variable_pool::export_pool(const char* file, int mode) {
  if (file == nullptr || file[0] == 0) return ERROR_PARAMETER;
  if (mode != 0 && mode != 1) return ERROR_RANGE;
  xStringPool listing("vp:export");
  if (mode == 1) {
    listing.set_new_lines_flag(1);
    int result = export_pool_text(&listing);
    if (result < 0) return result;
  }
  if (listing.get_pool_size() == 0) return write_empty_file(file);
  return listing.write_to_file(file);
}

int variable_pool::dump(char* unused) {
  (void)unused;
  int count = get_entry_count();
  for (int n = 0; n < count; ++n) {
    vp_entry_s* record = entry_at(n);
    char kind[KIND_SIZE], detail[DETAIL_SIZE];
    describe_entry(n, kind, sizeof kind, detail, sizeof detail);
    support::adm_printf("%3d :%-32s: %08X %08X %-16s :: %s", n, record->name, record->native_type,
                        record->class_word, kind, detail);
  }
  return 0;
}
