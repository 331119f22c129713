// Resource sections: the pass that hands each definition in a section to its
// parser, the resource tables it fills, the word scanner the parsers read
// with, and finding a resource by name.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/xstring_ascii.h"

namespace {
int parse_dialog(script* owner, int line) { return owner->load_dialog_resource(line); }
int parse_image(script* owner, int line, uint32_t kind) { return owner->load_image_resource(line, kind); }
}  // namespace

sl_resource_parsers_s sl_preprocess_s::parsers = {parse_dialog, parse_image};

namespace {

constexpr int CODE_UNKNOWN_FIELD = static_cast<int>(0x8400138Cu);   // 5004
constexpr int CODE_NOT_SUPPORTED = static_cast<int>(0x8000170Eu);   // 5902
constexpr int DEFINE_EXPANSION_LIMIT = 32;
constexpr int RESOURCE_DATA_STEP = 4096;

bool is_resource_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }


// The word at position: a quoted string (double or single quotes) whole, "," and "|" alone, else a run
// up to a blank or one of those. Its length (0 at the end of the line).
size_t word_length(const std::string& line, size_t position) {
  if (position >= line.size()) return 0;
  char c = line[position];
  if (c == ',' || c == '|') return 1;
  size_t end = position;
  if (c == '"' || c == '\'') {
    for (end = position + 1; end < line.size(); end++) {
      if (line[end] == '\\' && c == '"' && end + 1 < line.size()) {
        end++;
        continue;
      }
      if (line[end] == c) return end + 1 - position;
    }
    return line.size() - position;
  }
  while (end < line.size() && !is_resource_blank(line[end]) && line[end] != ',' && line[end] != '|' && line[end] != '"' &&
         line[end] != '\'')
    end++;
  return end - position;
}

}  // namespace

int script::process_resources_init() {
  if (preprocess.resources.is_allocated()) return 0;
  int result = preprocess.resources.alloc(static_cast<int>(sizeof(sl_resource_s)), "rim", "script", 0);
  if (result >= 0) result = preprocess.resource_data.alloc(1, "rdm", "script", SL_PP_RESOURCE_DATA_SIZE);
  preprocess.resource_write = 0;
  return result < 0 ? result : 0;
}

int script::process_resources_next_term(sl_resource_scan_s* scan) {
  if (scan == nullptr) return ERROR_PARAMETER;
  scan->word[0] = 0;
  for (int expansions = 0;; expansions++) {
    while (scan->position < scan->line.size() && is_resource_blank(scan->line[scan->position])) scan->position++;
    size_t length = word_length(scan->line, scan->position);
    if (length == 0) return ERROR_EOD;
    if (length >= sizeof scan->word) return ERROR_OVERFLOW;
    std::memcpy(scan->word, scan->line.data() + scan->position, length);
    scan->word[length] = 0;
    // A define's name gives way to its text, which is read again; a define
    // that expands into itself stops after a bounded number of rounds.
    bool quoted = scan->word[0] == '"' || scan->word[0] == '\'';
    int index = (!quoted && expansions < DEFINE_EXPANSION_LIMIT) ? define_find(scan->word) : -1;
    if (index < 0) {
      scan->position += length;
      return static_cast<int>(length);
    }
    const char* text = define_get_text(index);
    scan->line.replace(scan->position, length, text ? text : "");
  }
}

int script::process_resources(int* statement) {
  if (statement == nullptr) return ERROR_PARAMETER;
  int result = process_resources_init();
  if (result < 0) return result;
  while (*statement < program.epm.count()) {
    sl_statement_s* entry = program.epm.at(*statement);
    if (!(entry->word & SEP_RESOURCE_LINE)) break;
    sl_file_s* source_file = program.efm.at(entry->file);
    const char* text = source_file && source_file->pool ? source_file->pool->get_string_pointer(entry->position) : nullptr;
    sl_resource_scan_s scan;
    scan.line.assign(text ? text : "", text ? entry->length : 0);
    std::string first, second;
    if (process_resources_next_term(&scan) > 0) first = scan.word;
    if (!first.empty() && process_resources_next_term(&scan) > 0) second = scan.word;
    int kind = 0;
    if (xString::detail::equal_no_case(second.c_str(), "bitmap")) kind = SL_RESOURCE_BITMAP;
    if (xString::detail::equal_no_case(second.c_str(), "icon")) kind = SL_RESOURCE_ICON;
    if (xString::detail::equal_no_case(second.c_str(), "dialog") || xString::detail::equal_no_case(second.c_str(), "dialogex")) kind = SL_RESOURCE_DIALOG;
    if (first.empty() || first == "#define" || first == "#endresource" || first == "#include") {
      (*statement)++;
      continue;
    }
    if (kind == 0) {
      if (second.empty())
        set_extended_error_data("'%s'", first.c_str());
      else
        set_extended_error_data("'%s %s'", first.c_str(), second.c_str());
      log_error(entry->file, entry->line, CODE_UNKNOWN_FIELD);
      (*statement)++;
      continue;
    }
    const sl_resource_parsers_s& parsers = sl_preprocess_s::parsers;
    if (kind == SL_RESOURCE_DIALOG ? parsers.dialog == nullptr : parsers.image == nullptr) {
      set_extended_error_data("[%s resources not built yet]", kind == SL_RESOURCE_DIALOG ? "Dialog" : "Image");
      log_error(entry->file, entry->line, CODE_NOT_SUPPORTED);
      return CODE_NOT_SUPPORTED | ERROR_REPORTED;
    }
    int next = kind == SL_RESOURCE_DIALOG ? parsers.dialog(this, *statement)
                                          : parsers.image(this, *statement, static_cast<uint32_t>(kind));
    if (next < 0) return next;
    // A parser that consumed nothing would hold the pass on one line.
    *statement = next > *statement ? next : *statement + 1;
  }
  return 0;
}

int script::process_resources_add_entry(const sl_resource_s* entry) {
  if (entry == nullptr) return ERROR_PARAMETER;
  int result = process_resources_init();
  if (result < 0) return result;
  mem_acd_s* table = preprocess.resources;
  if (table->used + 2 >= table->allocated) {
    result = preprocess.resources.realloc(2);
    if (result < 0) return result;
  }
  auto* entries = static_cast<sl_resource_s*>(preprocess.resources.get_pointer());
  entries[table->used] = *entry;
  entries[table->used].name[sizeof entry->name - 1] = 0;
  return table->used++;
}

int script::process_resources_put_data(const void* data, uint32_t length, uint32_t* offset) {
  if (data == nullptr && length > 0) return ERROR_PARAMETER;
  int result = process_resources_init();
  if (result < 0) return result;
  uint64_t end = uint64_t(preprocess.resource_write) + length;
  if (end > 0x7FFFFFFF) return ERROR_OVERFLOW;
  mem_acd_s* area = preprocess.resource_data;
  if (end > static_cast<uint64_t>(area->allocated)) {
    result = preprocess.resource_data.realloc(static_cast<int>(end - area->allocated) + RESOURCE_DATA_STEP);
    if (result < 0) return result;
  }
  char* area_bytes = static_cast<char*>(preprocess.resource_data.get_pointer());
  if (length > 0) std::memcpy(area_bytes + preprocess.resource_write, data, length);
  if (offset != nullptr) *offset = preprocess.resource_write;
  preprocess.resource_write = static_cast<uint32_t>(end);
  return 0;
}

int script::find_resource(const char* name, sl_resource_s* resource) {
  if (name == nullptr || !preprocess.resources.is_allocated()) return ERROR_EOD;
  mem_acd_s* table = preprocess.resources;
  auto* entries = static_cast<sl_resource_s*>(preprocess.resources.get_pointer());
  for (int n = 0; n < table->used; n++) {
    if (std::strncmp(entries[n].name, name, sizeof entries[n].name) != 0) continue;
    if (resource != nullptr) *resource = entries[n];
    return n;
  }
  return ERROR_EOD;
}
