// The project as plain lists of its files, into a folder listing or as
// lines of text, and the project window's view settings as text.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Support/files/folder_list.h"
#include "FrameWork/Support/strings/xstring_word.h"
#include "Platform/file_system.h"

namespace {

constexpr int DEFAULT_WIDTHS[] = {150, 70, 150, 90, 90, 90, 60, 60, 0, 0, 0, 0, 0};
constexpr uint32_t LEFT_OUT_OF_EXPORTS = PDB_FLAG_PLACEHOLDER_MASK | PDB_FLAG_VIRTUAL;
constexpr size_t VIEW_WORD_LIMIT = 255;

// True when there are no patterns or the text matches one of them (";" or
// "," between them).
bool matches_patterns(const char* text, const char* patterns) {
  if (patterns == nullptr || patterns[0] == 0) return true;
  std::string list = patterns;
  for (char& c : list)
    if (c == ',') c = ';';
  return xString::is_wild_list_match(text, list.c_str()) == 1;
}

// The words of a view settings text, one after the other.
struct word_reader {
  const char* at;
  int next(std::string* word) {
    while (*at == ' ' || *at == '\t' || *at == '\r' || *at == '\n') ++at;
    if (*at == 0) return ERROR_EOD;
    const char* start = at;
    while (*at && *at != ' ' && *at != '\t' && *at != '\r' && *at != '\n') ++at;
    word->assign(start, std::min(static_cast<size_t>(at - start), VIEW_WORD_LIMIT));
    return 0;
  }
};

template <typename Number>
int convert(const std::string& word, int base, Number* out) {
  const char* first = word.c_str();
  const char* last = first + word.size();
  if (base == 16 && word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) first += 2;
  const auto [end, error] = std::from_chars(first, last, *out, base);
  return error == std::errc() && end == last && first != last ? 0 : ERROR_SYNTAX;
}

}  // namespace

// Calls visit with each exported stored name: the entries that are neither
// virtual nor placeholders, then (when asked) the dependency records.
template <typename Visit>
int pdb_class::for_each_exported_name(int with_dependencies, Visit visit) {
  for (int i = 0; i < entries.used; ++i) {
    if (entry(i)->flags & LEFT_OUT_OF_EXPORTS) continue;
    const int result = visit(entry(i)->name ? entry(i)->name : "");
    if (result < 0) return result;
  }
  if (!with_dependencies) return 0;
  for (int i = 0; i < dependency_records.used; ++i) {
    if (record(i)->name == nullptr) continue;  // a free slot
    const int result = visit(record(i)->name);
    if (result < 0) return result;
  }
  return 0;
}

int pdb_class::export_to_folder_class(folder* listing, int with_dependencies, const char* patterns) {
  if (listing == nullptr) return ERROR_PARAMETER;
  int result = listing->allocate_list();
  if (result < 0) return result;
  char base[PDB_PATH_SIZE] = "";
  get_base_path(base);
  std::snprintf(listing->base_path, sizeof listing->base_path, "%s", base);
  char path[PDB_PATH_SIZE];
  return for_each_exported_name(with_dependencies, [&](const char* name) {
    get_qualified_filename(name, path);
    if (!matches_patterns(path, patterns)) return 0;
    // The exact path: a name with '*' or '?' never stands for other files.
    platform::file_status status;
    const bool found = platform::fs_status(path, &status);
    int added = listing->add_entry(name);
    if (added < 0) return added;
    if (!found) return 0;
    folder_file_s* item = listing->entry(listing->count() - 1);
    const auto as_filetime = [](uint64_t ticks) {
      return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
    };
    item->attributes = status.attributes;
    item->create_time = as_filetime(status.created);
    item->access_time = as_filetime(status.accessed);
    item->modified_time = as_filetime(status.modified);
    item->size_high = static_cast<uint32_t>(status.size >> 32);
    item->size_low = static_cast<uint32_t>(status.size & 0xFFFFFFFFu);
    return 0;
  });
}

int pdb_class::export_to_text(xStringPool* output, int with_dependencies, const char* patterns) {
  if (output == nullptr) return ERROR_PARAMETER;
  return for_each_exported_name(with_dependencies, [&](const char* name) {
    if (!matches_patterns(name, patterns)) return 0;
    int result = output->append_string(name, -1, static_cast<int*>(nullptr));
    if (result >= 0) result = output->append_string_line_ending();
    return result < 0 ? result : 0;
  });
}

int pdb_class::export_to_csv(xStringPool* output, int with_dependencies, const char* patterns) {
  return export_to_text(output, with_dependencies, patterns);
}

int pdb_class::export_csv(void*) { return 0; }

int pdb_class::duplicate_project(char*, char*) { return 0; }

// ---- View settings ----

int pdb_class::reset_view_settings(int keep_flags) {
  if (!keep_flags) view_flags = PDB_VIEW_DEFAULT;
  for (size_t i = 0; i < std::size(DEFAULT_WIDTHS); ++i) column_widths[i] = DEFAULT_WIDTHS[i];
  return 0;
}

int pdb_class::get_view_settings(char* out) {
  if (out == nullptr) return ERROR_PARAMETER;
  int length = std::snprintf(out, 253, "A 0x%08X", view_flags);
  for (int width : column_widths) length += std::snprintf(out + length, 253 - length, " %d", width);
  return 0;
}

int pdb_class::set_view_settings(const char* text) {
  if (text == nullptr) return ERROR_PARAMETER;
  word_reader words{text};
  std::string word;
  int result = words.next(&word);
  if (result < 0) return result;
  if (word != "A") return ERROR_SYNTAX;
  uint32_t flags = 0;
  if ((result = words.next(&word)) < 0 || (result = convert(word, 16, &flags)) < 0) return result;
  view_flags = flags;
  bool any = false;
  for (int& width : column_widths) {
    int value = 0;
    if ((result = words.next(&word)) < 0 || (result = convert(word, 10, &value)) < 0) return result;
    width = value;
    any = any || value > 0;
  }
  return any ? 0 : ERROR_EOD;
}
