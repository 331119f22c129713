// The statement map read back: a statement's text and its file and line for
// error messages, traces and the debugger, and a diagnostic listing.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

constexpr int DUMP_LINE_LIMIT = 0xFFFFF;

}  // namespace

int script::get_source_line(int statement, char* buffer, int size) {
  const sl_statement_s* entry = program.epm.at(statement);
  if (entry == nullptr) {
    mb::internal("script::get_source_line", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  if (buffer == nullptr || size < 0) return ERROR_PARAMETER;
  xStringPool* pool = nullptr;
  if (entry->word & SEP_RUN_SOURCE) {
    pool = source;
  } else if (const sl_file_s* file = program.efm.at(entry->file)) {
    pool = file->pool;
  }
  const char* text = pool && entry->position >= 0 ? pool->get_string_pointer(entry->position) : nullptr;
  if (text == nullptr) return ERROR_CONDITION;
  // A map entry never reaches past its pool's text.
  int length = std::min<int>(entry->length, std::max(pool->get_pool_size() - entry->position, 0));
  if (size > 0) length = std::min(length, size - 1);
  std::memcpy(buffer, text, size_t(length));
  buffer[length] = 0;
  return 0;
}

int script::get_map_source_info(int statement, int* line, char* file_name, int* file_index) {
  const sl_statement_s* entry = program.epm.at(statement);
  if (entry == nullptr) {
    mb::internal("script::get_map_source_info", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  if (file_index) *file_index = entry->file;
  if (line) *line = entry->line;
  if (file_name) {
    const sl_file_s* file = program.efm.at(entry->file);
    std::snprintf(file_name, SL_FILE_PATH_SIZE, "%s", file ? file->path : "");
  }
  return 0;
}

void script::dump_source_lines() {
  std::unique_ptr<char[]> text(new (std::nothrow) char[DUMP_LINE_LIMIT + 1]);
  if (!text) return;
  for (int n = 0; n < program.epm.count(); ++n) {
    uint32_t word = program.epm.at(n)->word;
    int result = get_source_line(n, text.get(), DUMP_LINE_LIMIT + 1);
    if (result < 0)
      support::adm_printf("  %4d %08X - -- ERROR %08X READING LINE --", n, word, static_cast<uint32_t>(result));
    else
      support::adm_printf("  %4d %08X - |%s|", n, word, text.get());
  }
}
