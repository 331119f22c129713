// Fuzzes ReplaceModuleIcon's icon checks and group building: any icon file
// bytes are checked; a file that passes has its images and group put into a
// small module (which may hold an old group and other icons already), the
// module is rebuilt and read back, and the group names the images where
// they were put. The first byte chooses what the module holds before.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "FrameWork/Support/fn_windows/module_icons.h"
#include "fuzz/fuzz_require.h"

namespace {

void put16(std::string& b, size_t at, uint32_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& b, size_t at, uint32_t v) { put16(b, at, v & 0xFFFF), put16(b, at + 2, v >> 16); }

// A 64-bit library of headers only: no sections, no resources.
std::string bare_module() {
  std::string image(0x200, '\0');
  image[0] = 'M', image[1] = 'Z';
  put32(image, 0x3C, 0x40);
  std::memcpy(image.data() + 0x40, "PE\0\0", 4);
  put16(image, 0x44, 0x8664);
  put16(image, 0x54, 240);  // optional header size
  put16(image, 0x56, 0x2022);
  const size_t optional = 0x58;
  put16(image, optional, 0x20B);
  put32(image, optional + 32, 0x1000);  // section alignment
  put32(image, optional + 36, 0x200);   // file alignment
  put32(image, optional + 56, 0x1000);  // image size
  put32(image, optional + 60, 0x200);   // headers size
  put32(image, optional + 108, 16);     // data directories
  return image;
}

pe_resource_key id_key(uint16_t id) {
  pe_resource_key key;
  key.id = id;
  return key;
}

const pe_resource* find(const std::vector<pe_resource>& all, uint16_t type, const pe_resource_key& name) {
  for (const pe_resource& r : all)
    if (r.type.is_id && r.type.id == type && pe_resources::key_matches(r.name, name) &&
        r.language == module_icons::ICON_LANGUAGE)
      return &r;
  return nullptr;
}

// Before the change: an old group "APP" of `old_count` images (ids 1 up),
// and `others` icons of no group at the ids after them.
void fill_module(pe_resource_update& update, uint32_t old_count, uint32_t others) {
  std::string old_file(6 + 16 * old_count, '\0');
  put16(old_file, 2, 1);
  put16(old_file, 4, old_count);
  std::vector<uint16_t> old_ids;
  for (uint32_t i = 0; i < old_count; ++i) old_ids.push_back(static_cast<uint16_t>(i + 1));
  if (old_count) {
    const std::string group = module_icons::build_group(old_file, old_ids);
    require(update.put(id_key(module_icons::RT_GROUP_ICON), pe_resources::key_of("APP"), module_icons::ICON_LANGUAGE,
                       &group) == 0);
  }
  const std::string image = "old image";
  for (uint32_t id = 1; id <= old_count + others; ++id)
    require(update.put(id_key(module_icons::RT_ICON), id_key(static_cast<uint16_t>(id)), module_icons::ICON_LANGUAGE,
                       &image) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const std::string path = [] {
    std::string name = "/tmp/fuzz_module_icons_" + std::to_string(getpid()) + ".dll";
    const std::string image = bare_module();
    FILE* out = std::fopen(name.c_str(), "wb");
    if (out) std::fwrite(image.data(), 1, image.size(), out), std::fclose(out);
    return name;
  }();
  const uint32_t old_count = data[0] & 7, others = (data[0] >> 3) & 7;
  const std::string icons(reinterpret_cast<const char*>(data + 1), size - 1);

  module_icons::failure refused = module_icons::check_icon_file(icons);
  if (refused.code < 0) {
    require(std::strcmp(refused.message, "Invalid icon data") == 0 ||
            std::strcmp(refused.message, "Too many icons in source") == 0);
    return 0;
  }
  pe_resource_update update;
  require(update.begin(path.c_str()) == 0);
  fill_module(update, old_count, others);
  const pe_resource_key name = pe_resources::key_of("app");
  // The old group is well formed and small: nothing may be refused.
  require(module_icons::put_icon_group(update, name, icons).code == 0);
  std::string rebuilt;
  require(update.build(&rebuilt) == 0);
  std::vector<pe_resource> after;
  require(pe_resources::read(rebuilt, &after) == 0);

  // The group: the file's header and entries, with ids in place of offsets.
  const pe_resource* group = find(after, module_icons::RT_GROUP_ICON, name);
  require(group != nullptr);
  const uint32_t count = static_cast<uint8_t>(icons[4]) | static_cast<uint8_t>(icons[5]) << 8;
  require(group->data.size() == 6 + 14 * count);
  require(group->data.substr(0, 6) == std::string_view(icons).substr(0, 6));
  const std::vector<uint16_t> ids = module_icons::group_ids(group->data);
  require(ids.size() == count);
  for (uint32_t j = 0; j < count; ++j) {
    std::string entry = icons.substr(6 + 16 * j, 12);
    entry[3] = 0;
    require(group->data.substr(6 + 14 * j, 12) == entry);
    // Reused ids first, then new ones past every icon the module held.
    if (j < old_count) require(ids[j] == j + 1);
    else require(ids[j] == old_count + others + 1 + (j - old_count));
    const pe_resource* image = find(after, module_icons::RT_ICON, id_key(ids[j]));
    require(image != nullptr && image->data == module_icons::image_of(icons, j));
  }
  // The old group's surplus images are gone; the other icons stay.
  for (uint32_t id = count + 1; id <= old_count; ++id) require(find(after, module_icons::RT_ICON, id_key(id)) == nullptr);
  for (uint32_t id = old_count + 1; id <= old_count + others; ++id)
    require(find(after, module_icons::RT_ICON, id_key(id)) != nullptr);
  return 0;
}
