// folder: sorting a listing and writing its entries as text fields.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/files/folder_list_detail.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/folder_list.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring.h"

namespace {

using folder_detail::ATTRIBUTE_DIRECTORY;
constexpr int SORT_IMAGE_DIGITS = 18;
folder::extension_describer describer = nullptr;

using folder_detail::ticks_of;

std::string sort_key(const folder_file_s& item, uint32_t flags) {
  std::string key;
  if (flags & FOLDER_SORT_SIMPLE) {
    key = item.name;
  } else {
    std::vector<char> image(std::strlen(item.name) * 20 + 64, 0);
    xString::create_sort_image(item.name, image.data(), static_cast<int>(image.size()), SORT_IMAGE_DIGITS);
    key = image.data();
  }
  if (!(flags & FOLDER_SORT_CASE)) xString::make_upper_case(key.data(), 1);
  key = key.c_str();  // the case change may shorten a UTF-8 text
  if ((item.attributes & ATTRIBUTE_DIRECTORY) && !(flags & FOLDER_SORT_UNGROUP_DIRECTORIES)) key.insert(0, 1, '\t');
  return key;
}

int compare_keys(const std::string& a, const std::string& b) {
  int order = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
  if (order != 0) return order;
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

int compare_times(uint64_t a, uint64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

struct sort_item {
  folder_file_s entry;
  std::string key;
};

int compare_items(const sort_item& a, const sort_item& b, uint32_t flags) {
  int order = 0;
  switch (flags & FOLDER_SORT_TYPE_MASK) {
    case FOLDER_SORT_NAME: order = compare_keys(a.key, b.key); break;
    case FOLDER_SORT_LAST_ACCESS: order = compare_times(ticks_of(a.entry.access_time), ticks_of(b.entry.access_time)); break;
    case FOLDER_SORT_LAST_MODIFIED:
      order = compare_times(ticks_of(a.entry.modified_time), ticks_of(b.entry.modified_time));
      break;
    case FOLDER_SORT_CREATE: order = compare_times(ticks_of(a.entry.create_time), ticks_of(b.entry.create_time)); break;
    default: break;  // extension, size and the caller's keys order nothing here
  }
  return (flags & FOLDER_SORT_DESCENDING) ? -order : order;
}

std::string type_text(const folder_file_s& item) {
  if (item.attributes & FOLDER_ATTRIBUTE_SHARE) return "Network Share";
  if (item.attributes & ATTRIBUTE_DIRECTORY) return "File Folder";
  char extension[4096];
  if (file::get_extension(item.name, extension, sizeof(extension)) < 0 || extension[0] == 0) return "File";
  char description[256];
  if (describer != nullptr && describer(extension, description) >= 0) return description;
  std::string upper = extension[0] == '.' ? extension + 1 : extension;
  if (upper.empty()) return "File";
  xString::make_upper_case(upper.data(), 1);
  return std::string(upper.c_str()) + " File";
}

std::string field_text(const folder_file_s& item, char code) {
  const bool share = (item.attributes & FOLDER_ATTRIBUTE_SHARE) != 0;
  const bool no_size = share || (item.attributes & ATTRIBUTE_DIRECTORY);
  const uint64_t size = (uint64_t(item.size_high) << 32) | item.size_low;
  char text[4096];
  switch (code) {
    case FOLDER_FIELD_NAME:
    case FOLDER_FIELD_NAME_ICON: return item.name;
    case FOLDER_FIELD_NAME_COMPOSITE:
      if (share) return std::string("[[") + item.name + "]]";
      if (item.attributes & ATTRIBUTE_DIRECTORY) return std::string("[") + item.name + "]";
      return item.name;
    case FOLDER_FIELD_SIZE:
      if (no_size) return "--";
      std::snprintf(text, sizeof(text), "%" PRId64, static_cast<int64_t>(size));
      return text;
    case FOLDER_FIELD_SIZE_APX:
    case FOLDER_FIELD_SIZE_KB:
      if (no_size) return "--";
      xString::int_to_binary_units(size, text, code == FOLDER_FIELD_SIZE_APX ? 0x220 : 0x282);
      return text;
    case FOLDER_FIELD_TYPE: return type_text(item);
    case FOLDER_FIELD_MODIFIED_TIME:
    case FOLDER_FIELD_CREATE_TIME:
      if (share) return "--";
      date::file_time_to_string(code == FOLDER_FIELD_MODIFIED_TIME ? item.modified_time : item.create_time, text,
                                static_cast<int>(0x82000011u));
      return text;
    case FOLDER_FIELD_ATTRIBUTES:
      if (share) return "--";
      text[0] = 0;
      file::attribute_to_string(item.attributes, text, 1);
      return text;
    case FOLDER_FIELD_STATUS: return "[status]";
    default: return "-error-";
  }
}

}  // namespace

void folder::set_extension_describer(extension_describer function) { describer = function; }

int folder::sort_list(uint32_t flags) {
  const int total = count();
  if (total < 2) return 0;
  std::vector<sort_item> items;
  items.reserve(static_cast<size_t>(total));
  const bool name_is_key = (flags & (FOLDER_SORT_SIMPLE | FOLDER_SORT_CASE | FOLDER_SORT_UNGROUP_DIRECTORIES)) ==
                           (FOLDER_SORT_SIMPLE | FOLDER_SORT_CASE | FOLDER_SORT_UNGROUP_DIRECTORIES);
  for (int i = 0; i < total; ++i) {
    const folder_file_s& item = *entry(i);
    items.push_back({item, name_is_key ? std::string(item.name) : sort_key(item, flags)});
  }
  std::stable_sort(items.begin(), items.end(),
                   [flags](const sort_item& a, const sort_item& b) { return compare_items(a, b, flags) < 0; });
  for (int i = 0; i < total; ++i) *entry(i) = items[static_cast<size_t>(i)].entry;
  return 0;
}

int folder::translate_field(const folder_file_s* item, char code, char* out) {
  if (item == nullptr || out == nullptr) return ERROR_PARAMETER;
  std::string text = field_text(*item, code);
  std::memcpy(out, text.c_str(), text.size() + 1);
  return 0;
}

int folder::translate_entry(const folder_file_s* item, char* out, const char* codes, int size) {
  static const char default_codes[] = {FOLDER_FIELD_NAME, FOLDER_FIELD_MODIFIED_TIME, FOLDER_FIELD_TYPE,
                                       FOLDER_FIELD_SIZE, 0};
  if (item == nullptr || out == nullptr) return ERROR_PARAMETER;
  if (codes == nullptr) codes = default_codes;
  if (size <= 0) size = 1024;
  out[0] = 0;
  size_t used = 0;
  for (; *codes != 0; ++codes) {
    std::string field = field_text(*item, *codes);
    if (used + field.size() + 2 >= static_cast<size_t>(size)) return ERROR_OVERFLOW;
    if (used > 0) out[used++] = '\t';
    std::memcpy(out + used, field.c_str(), field.size() + 1);
    used += field.size();
  }
  return 0;
}
