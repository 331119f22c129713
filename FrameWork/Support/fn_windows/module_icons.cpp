// The icon group of a module rebuilt from an icon file. Every offset and
// size read from the file is checked in 64 bits before any image is taken,
// so a file that lies about its images is refused, never read past.
#include "FrameWork/Support/fn_windows/module_icons.h"

#include "FrameWork/Support/core/result_codes.h"

namespace module_icons {

namespace {

constexpr int NO_DATA = ERROR_PARAMETER | 4;
constexpr int TOO_MANY_ICONS = ERROR_OVERFLOW | 4;
constexpr size_t HEADER_SIZE = 6, FILE_ENTRY_SIZE = 16, GROUP_ENTRY_SIZE = 14;

uint16_t le16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
uint32_t le32(std::string_view b, size_t at) { return le16(b, at) | static_cast<uint32_t>(le16(b, at + 2)) << 16; }

pe_resource_key id_key(uint16_t id) {
  pe_resource_key key;
  key.id = id;
  return key;
}

size_t entry_at(uint32_t j) { return HEADER_SIZE + FILE_ENTRY_SIZE * j; }

bool has_icon(const pe_resource_update& update, uint32_t id) {
  for (const pe_resource& r : update.resources())
    if (r.type.is_id && r.type.id == RT_ICON && r.name.is_id && r.name.id == id) return true;
  return false;
}

}  // namespace

failure check_icon_file(std::string_view icons) {
  if (icons.size() < HEADER_SIZE || le16(icons, 0) != 0 || le16(icons, 2) != 1) return {NO_DATA, "Invalid icon data"};
  uint32_t count = le16(icons, 4);
  if (count > MAX_ICONS) return {TOO_MANY_ICONS, "Too many icons in source"};
  if (entry_at(count) > icons.size()) return {NO_DATA, "Invalid icon data"};
  for (uint32_t j = 0; j < count; ++j) {
    uint64_t size = le32(icons, entry_at(j) + 8), offset = le32(icons, entry_at(j) + 12);
    if (offset + size > icons.size()) return {NO_DATA, "Invalid icon data"};
  }
  return {};
}

std::string_view image_of(std::string_view icons, uint32_t j) {
  return icons.substr(le32(icons, entry_at(j) + 12), le32(icons, entry_at(j) + 8));
}

std::vector<uint16_t> group_ids(std::string_view group) {
  std::vector<uint16_t> ids;
  uint32_t count = group.size() >= HEADER_SIZE ? le16(group, 4) : 0;
  for (uint32_t i = 0; i < count && HEADER_SIZE + GROUP_ENTRY_SIZE * (i + 1) <= group.size(); ++i)
    ids.push_back(le16(group, HEADER_SIZE + GROUP_ENTRY_SIZE * i + 12));
  return ids;
}

// The file's header, then each entry's first 12 bytes (reserved byte 0)
// followed by the image's id in place of its file offset.
std::string build_group(std::string_view icons, const std::vector<uint16_t>& ids) {
  std::string group(icons.substr(0, HEADER_SIZE));
  for (uint32_t j = 0; j < ids.size(); ++j) {
    std::string entry(icons.substr(entry_at(j), 12));
    entry[3] = 0;
    entry += static_cast<char>(ids[j] & 0xFF);
    entry += static_cast<char>(ids[j] >> 8);
    group += entry;
  }
  return group;
}

failure put_icon_group(pe_resource_update& update, const pe_resource_key& group_name, std::string_view icons) {
  const uint32_t count = le16(icons, 4);
  // The old group's ids, then the first id the module has free.
  std::vector<uint16_t> old_ids;
  for (const pe_resource& r : update.resources()) {
    if (!pe_resources::key_matches(r.type, id_key(RT_GROUP_ICON)) || !pe_resources::key_matches(r.name, group_name))
      continue;
    if (r.data.size() >= HEADER_SIZE && le16(r.data, 4) > MAX_ICONS) return {TOO_MANY_ICONS, "Too many icons in destination"};
    old_ids = group_ids(r.data);
    break;
  }
  uint32_t first_free = static_cast<uint32_t>(old_ids.size()) + 1;
  while (first_free < 65535 && has_icon(update, first_free)) ++first_free;
  std::vector<uint16_t> ids;
  for (uint32_t j = 0; j < count; ++j)
    ids.push_back(j < old_ids.size() ? old_ids[j] : static_cast<uint16_t>(first_free + (j - old_ids.size())));
  // The group, its images, and the old images it no longer names.
  const std::string group = build_group(icons, ids);
  if (update.put(id_key(RT_GROUP_ICON), group_name, ICON_LANGUAGE, &group) < 0)
    return {ERROR_WINDOWS_API | 87, "Error updating icon header"};
  for (uint32_t j = 0; j < count; ++j) {
    const std::string image(image_of(icons, j));
    int result = update.put(id_key(RT_ICON), id_key(ids[j]), ICON_LANGUAGE, &image);
    if (result < 0) return {result, "Error updating icon"};
  }
  for (size_t j = count; j < old_ids.size(); ++j) {
    int result = update.put(id_key(RT_ICON), id_key(old_ids[j]), ICON_LANGUAGE, nullptr);
    if (result < 0) return {result, "Error deleting previous icons"};
  }
  return {};
}

}  // namespace module_icons
