// What stands for a file-type code in the user interface: its short and long
// descriptions, format text, default extension and 16x16 icon, the icon
// index for image lists, and the descriptions the platform's MIME database
// gives extensions.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/filetypes/file_types_descriptions.h"
#include "Platform/mime_database.h"

using namespace ft_descriptions;

namespace {

// Maps a file-type code to its texts and icon through constant tables, comparing the low 16 bits
// except for default extensions, which use the whole code. Descriptions take two steps, from code
// to text id and from id to text. Icons are numbers dressed up as handles, which get_icon_names
// turns back into table rows. Two pieces of state are built on first use and then kept for the
// process: the icon index, behind a once flag, and the sorted extension descriptions, behind a
// mutex.
constexpr char UNKNOWN_TYPE[] = "Unknown Type";
constexpr size_t DESCRIPTION_SIZE = 256;

// ---- Texts ----

const char* text_of_id(uint32_t id) {
  for (const ft_text_row_s* row = text_table; row->text; row++)
    if (row->id == id) return row->text;
  // A missing id gives an empty text, so a description can succeed and still be blank.
  return "";
}

int description(int code, uint32_t offset, char* output) {
  if (!output) return ERROR_PARAMETER;
  // The fallback goes in first, so output is readable even when the search ends with ERROR_EOD.
  std::strcpy(output, UNKNOWN_TYPE);
  uint32_t type = uint32_t(code) & FT_TYPE_MASK;
  for (const ft_description_row_s* row = description_table; row->code; row++)
    if (row->code == type) {
      output[0] = 0;
      // Appending to an emptied buffer copies at most 255 characters and always terminates, which
      // strncpy would not guarantee.
      std::strncat(output, text_of_id(row->id + offset), DESCRIPTION_SIZE - 1);
      return 0;
    }
  return ERROR_EOD;
}

int copy_row_text(const ft_text_code_row_s* table, uint32_t mask, unsigned long code, char* output) {
  if (!output) return ERROR_PARAMETER;
  for (const ft_text_code_row_s* row = table; row->text; row++)
    if ((row->code & mask) == (uint32_t(code) & mask)) {
      std::strcpy(output, row->text);
      return 0;
    }
  output[0] = 0;
  return ERROR_EOD;
}

// ---- Icons ----
// An icon handle is a tagged index into the icon resources; the window layer
// asks file_types::get_icon_names what to draw for it.
constexpr uintptr_t ICON_TAG = 0x1C0F0000u;

// The result is no pointer and must not be dereferenced: resource 5 becomes 0x1C0F0005.
HICON icon_handle(int resource) { return reinterpret_cast<HICON>(ICON_TAG + uintptr_t(resource)); }

int icon_resource_of(unsigned long code) {
  uint32_t type = uint32_t(code) & FT_TYPE_MASK;
  // Resource 0 ends the table and is also the fallback icon, so no row can name it explicitly.
  for (const ft_icon_use_s* use = icon_uses; use->resource; use++)
    if (use->code == type) return use->resource;
  return 0;
}

struct icon_index_s {
  HICON icon;
  uint32_t code;
};

// Filled once; first use from several threads is serialised.
std::once_flag icon_index_once;
icon_index_s icon_index[ICON_INDEX_SIZE];

void fill_icon_index() {
  // Slot 0 has no table code behind it, which is why slot i takes icon_index_codes[i - 1] and that
  // array is one shorter than the index.
  icon_index[0] = icon_index_s{reinterpret_cast<HICON>(intptr_t(-1)), 0xFFFFFFFFu};
  for (int i = 1; i < ICON_INDEX_SIZE; i++)
    icon_index[i] = icon_index_s{file_types::get_type_icon_16x16(icon_index_codes[i - 1]), icon_index_codes[i - 1]};
}

// ---- Extension descriptions ----

struct extension_row_s {
  char key[12];
  char description[48];
};
static_assert(sizeof(extension_row_s) == 60);

std::mutex extension_lock;
std::vector<extension_row_s>* extension_rows = nullptr;  // kept for the process

// Byte-wise over unsigned characters, so the order is the same everywhere.
int compare_rows(const extension_row_s& a, const extension_row_s& b) {
  const unsigned char* x = reinterpret_cast<const unsigned char*>(a.key);
  const unsigned char* y = reinterpret_cast<const unsigned char*>(b.key);
  for (; *x && *x == *y; x++, y++) {
  }
  return *x < *y ? -1 : *x > *y ? 1 : 0;
}

}  // namespace

int file_types::get_type_description(int code, char* output) { return description(code, 0, output); }

int file_types::get_type_long_description(int code, char* output) {
  return description(code, LONG_TEXT_OFFSET, output);
}

int file_types::get_format_description(unsigned long code, char* output) {
  return copy_row_text(format_table, FT_TYPE_MASK, code, output);
}

int file_types::get_format_file_extension(unsigned long code, char* output) {
  return copy_row_text(default_extension_table, 0xFFFFFFFFu, code, output);
}

HICON file_types::get_type_icon_16x16(unsigned long code) { return icon_handle(icon_resource_of(code)); }

int file_types::get_icon_names(HICON icon, const char** resource, const char** freedesktop) {
  uintptr_t value = reinterpret_cast<uintptr_t>(icon);
  // The upper bound also rejects the all-ones handle stored in slot 0 of the icon index.
  if (value < ICON_TAG || value >= ICON_TAG + uintptr_t(icon_resource_count)) return ERROR_PARAMETER;
  const ft_icon_resource_s& row = icon_resources[value - ICON_TAG];
  if (resource) *resource = row.resource;
  if (freedesktop) *freedesktop = row.freedesktop;
  return 0;
}

int file_types::icon_index_load() {
  std::call_once(icon_index_once, fill_icon_index);
  return 0;
}

int file_types::icon_index_find(unsigned long code) {
  icon_index_load();
  uint32_t type = uint32_t(code) & FT_TYPE_MASK;
  // Both sides are masked, so a code whose low 16 bits are 0xFFFF finds slot 0.
  for (int i = 0; i < ICON_INDEX_SIZE; i++)
    if ((icon_index[i].code & FT_TYPE_MASK) == type) return i;
  return ERROR_EOD;
}

int file_types::icon_index_get_list(HICON* list) {
  icon_index_load();
  if (list) {
    for (int i = 0; i < ICON_INDEX_SIZE; i++) list[i] = icon_index[i].icon;
    // The closing null means list needs 107 elements, one more than the returned count.
    list[ICON_INDEX_SIZE] = nullptr;
  }
  return ICON_INDEX_SIZE;
}

int file_types::load_extension_descriptions() {
  std::lock_guard<std::mutex> hold(extension_lock);
  if (extension_rows) return 0;
  std::vector<platform::mime_extension_s> found;
  // On failure extension_rows stays null, so the next call tries the database again.
  if (!platform::mime_extension_descriptions(platform::mime_database_folders(), &found)) return ERROR_SOFT;
  auto rows = new std::vector<extension_row_s>();
  rows->reserve(found.size());
  for (const auto& entry : found) {
    // The row starts zeroed and each copy stops one byte short, so both fields stay terminated;
    // keys are cut to 11 bytes and descriptions to 47.
    extension_row_s row{};
    std::strncpy(row.key, entry.extension.c_str(), sizeof row.key - 1);
    std::strncpy(row.description, entry.description.c_str(), sizeof row.description - 1);
    rows->push_back(row);
  }
  // Rows with equal keys keep the order the database gave them, and lower_bound finds the first of
  // them, so the earliest entry wins.
  std::stable_sort(rows->begin(), rows->end(),
                   [](const extension_row_s& a, const extension_row_s& b) { return compare_rows(a, b) < 0; });
  // The pointer is set once the rows are complete and sorted. They never change afterwards, which
  // lets lookups read them without holding the lock.
  extension_rows = rows;
  return 0;
}

int file_types::get_extension_description(const char* extension, char* output) {
  if (!output) return ERROR_PARAMETER;
  output[0] = 0;
  if (!extension) return ERROR_PARAMETER;
  int result = load_extension_descriptions();
  if (result < 0) return result;
  extension_row_s wanted{};
  std::strncpy(wanted.key, extension, sizeof wanted.key - 1);
  // Without this test a longer extension, cut to 11 bytes above, could match a key that shares
  // just its beginning.
  if (std::strlen(extension) >= sizeof wanted.key) return ERROR_EOD;  // no key is longer than 11
  auto at = std::lower_bound(extension_rows->begin(), extension_rows->end(), wanted,
                             [](const extension_row_s& a, const extension_row_s& b) { return compare_rows(a, b) < 0; });
  if (at == extension_rows->end() || compare_rows(*at, wanted) != 0) return ERROR_EOD;
  std::strcpy(output, at->description);
  return 0;
}
