// Reads the resource directory of a PE module: the headers locate the
// resource section, and its three-level tree (type, name, language) is
// walked with every offset checked against the section and every directory
// visited once, so damaged or hostile files end in an error, never a loop.
#include "FrameWork/Support/fn_windows/pe_resources.h"

#include <cstring>
#include <memory>
#include <set>
#include <string_view>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/strings/unicode.h"

namespace pe_resources {

namespace {

constexpr int BAD_MODULE = ERROR_WINDOWS_API | static_cast<int>(BAD_MODULE_ERROR);
constexpr uint32_t RESOURCE_DIRECTORY_INDEX = 2;
constexpr int TREE_LEVELS = 3;

uint16_t u16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
uint32_t u32(std::string_view b, size_t at) { return u16(b, at) | static_cast<uint32_t>(u16(b, at + 2)) << 16; }

// The resource section as the tree sees it: its bytes from the directory's
// start and the RVA those bytes begin at.
struct section_view {
  std::string_view bytes;
  uint32_t rva = 0;
};

bool in_range(size_t size, uint64_t at, uint64_t count) { return at <= size && count <= size - at; }

// Steps 1 to 3: the headers, the resource data directory and the section
// that holds it.
int locate_resources(std::string_view image, section_view* view, bool* none) {
  *none = false;
  if (image.size() < 0x40 || image[0] != 'M' || image[1] != 'Z') return BAD_MODULE;
  uint32_t pe = u32(image, 0x3C);
  if (!in_range(image.size(), pe, 24) || std::memcmp(image.data() + pe, "PE\0\0", 4) != 0) return BAD_MODULE;
  uint16_t sections = u16(image, pe + 6);
  uint16_t optional_size = u16(image, pe + 20);
  size_t optional = pe + 24;
  if (!in_range(image.size(), optional, optional_size) || optional_size < 2) return BAD_MODULE;
  uint16_t magic = u16(image, optional);
  size_t count_at = magic == 0x20B ? 108 : magic == 0x10B ? 92 : 0;
  if (count_at == 0 || optional_size < count_at + 4) return BAD_MODULE;
  uint32_t directories = u32(image, optional + count_at);
  size_t directory = optional + count_at + 4 + 8 * RESOURCE_DIRECTORY_INDEX;
  if (directories <= RESOURCE_DIRECTORY_INDEX || directory + 8 > optional + optional_size) {
    *none = true;
    return 0;
  }
  uint32_t rva = u32(image, directory), size = u32(image, directory + 4);
  if (rva == 0 || size == 0) {
    *none = true;
    return 0;
  }
  size_t table = optional + optional_size;
  if (!in_range(image.size(), table, 40ull * sections)) return BAD_MODULE;
  for (uint16_t i = 0; i < sections; ++i) {
    size_t s = table + 40ull * i;
    uint32_t virtual_size = u32(image, s + 8), virtual_address = u32(image, s + 12);
    uint32_t raw_size = u32(image, s + 16), raw_at = u32(image, s + 20);
    uint32_t span = virtual_size > raw_size ? virtual_size : raw_size;
    if (rva < virtual_address || rva - virtual_address >= span) continue;
    uint64_t skip = rva - virtual_address;
    if (skip >= raw_size || !in_range(image.size(), raw_at, raw_size)) return BAD_MODULE;
    view->bytes = image.substr(raw_at + skip, raw_size - skip);
    view->rva = rva;
    return 0;
  }
  return BAD_MODULE;
}

struct tree_walk {
  const section_view& view;
  std::vector<pe_resource>* out;
  std::set<uint32_t> visited;
};

int read_key(const section_view& view, uint32_t word, pe_resource_key* key) {
  if (!(word & 0x80000000u)) {
    key->is_id = true;
    key->id = static_cast<uint16_t>(word);
    return 0;
  }
  uint32_t at = word & 0x7FFFFFFFu;
  if (!in_range(view.bytes.size(), at, 2)) return BAD_MODULE;
  uint16_t length = u16(view.bytes, at);
  if (!in_range(view.bytes.size(), at + 2ull, 2ull * length)) return BAD_MODULE;
  key->is_id = false;
  key->text.resize(length);
  for (uint16_t i = 0; i < length; ++i) key->text[i] = static_cast<char16_t>(u16(view.bytes, at + 2 + 2u * i));
  return 0;
}

// A leaf: its data is addressed by RVA, which must fall inside the section.
int read_leaf(const section_view& view, uint32_t at, pe_resource* resource) {
  if (!in_range(view.bytes.size(), at, 16)) return BAD_MODULE;
  uint32_t rva = u32(view.bytes, at), size = u32(view.bytes, at + 4);
  resource->code_page = u32(view.bytes, at + 8);
  if (rva < view.rva || !in_range(view.bytes.size(), static_cast<uint64_t>(rva) - view.rva, size)) return BAD_MODULE;
  resource->data = view.bytes.substr(rva - view.rva, size);
  return 0;
}

int walk(tree_walk& w, uint32_t at, int level, pe_resource* path) {
  if (level >= TREE_LEVELS || !w.visited.insert(at).second) return BAD_MODULE;
  if (!in_range(w.view.bytes.size(), at, 16)) return BAD_MODULE;
  uint32_t entries = static_cast<uint32_t>(u16(w.view.bytes, at + 12)) + u16(w.view.bytes, at + 14);
  if (!in_range(w.view.bytes.size(), at + 16ull, 8ull * entries)) return BAD_MODULE;
  for (uint32_t i = 0; i < entries; ++i) {
    size_t entry = at + 16 + 8 * i;
    uint32_t name = u32(w.view.bytes, entry), target = u32(w.view.bytes, entry + 4);
    pe_resource_key key;
    int result = read_key(w.view, name, &key);
    if (result < 0) return result;
    if (level == 0) path->type = key;
    if (level == 1) path->name = key;
    if (level == 2) path->language = key.is_id ? key.id : 0;
    bool directory = (target & 0x80000000u) != 0;
    if (directory != (level < TREE_LEVELS - 1)) return BAD_MODULE;
    if (directory) {
      result = walk(w, target & 0x7FFFFFFFu, level + 1, path);
    } else {
      pe_resource leaf = *path;
      result = read_leaf(w.view, target, &leaf);
      if (result >= 0) w.out->push_back(std::move(leaf));
    }
    if (result < 0) return result;
  }
  return 0;
}

}  // namespace

int read(std::string_view image, std::vector<pe_resource>* resources) {
  resources->clear();
  section_view view;
  bool none = false;
  int result = locate_resources(image, &view, &none);
  if (result < 0 || none) return result;
  tree_walk w{view, resources, {}};
  pe_resource path;
  result = walk(w, 0, 0, &path);
  if (result < 0) resources->clear();
  return result;
}

int read_file(const char* path, pe_module* module) {
  module->resources.clear();
  module->image.reset();
  module->size = 0;
  int result = 0;
  HANDLE file = file::open(path, file::FO_READ | file::FO_SHARE_READ, &result);
  if (file == reinterpret_cast<HANDLE>(-1)) return ERROR_WINDOWS_API | (result & 0xFFFF);
  uint32_t size = 0;
  result = file::get_size(file, &size);
  if (result >= 0 && size > 0x7FFFFFF0u) result = ERROR_WINDOWS_API | static_cast<int>(BAD_MODULE_ERROR);
  if (result >= 0) {
    // Filled by the read below: no need to clear it first.
    module->image.reset(new char[size ? size : 1]);
    int done = 0;
    result = size ? file::read(file, module->image.get(), static_cast<int>(size), &done) : 0;
    if (result >= 0 && static_cast<uint32_t>(done) != size) result = ERROR_WINDOWS_API | static_cast<int>(BAD_MODULE_ERROR);
  }
  file::close(file);
  if (result < 0) {
    module->image.reset();
    return (static_cast<uint32_t>(result) & 0xFF000000u) == static_cast<uint32_t>(ERROR_WINDOWS_API) ? result
                                                                                          : ERROR_WINDOWS_API | (result & 0xFFFF);
  }
  module->size = size;
  return read(module->bytes(), &module->resources);
}

pe_resource_key key_of(const char* name) {
  pe_resource_key key;
  if (name[0] == '#' && name[1] != 0) {
    uint32_t id = 0;
    const char* p = name + 1;
    while (*p >= '0' && *p <= '9' && id <= 0xFFFF) id = id * 10 + static_cast<uint32_t>(*p++ - '0');
    if (*p == 0 && id <= 0xFFFF) {
      key.id = static_cast<uint16_t>(id);
      return key;
    }
  }
  key.is_id = false;
  for (const char* p = name; *p; ++p) key.text.push_back(static_cast<char16_t>(static_cast<uint8_t>(*p)));
  return key;
}

bool key_matches(const pe_resource_key& key, const pe_resource_key& wanted) {
  if (key.is_id || wanted.is_id) return key.is_id == wanted.is_id && key.id == wanted.id;
  if (key.text.size() != wanted.text.size()) return false;
  for (size_t i = 0; i < key.text.size(); ++i) {
    char16_t a = key.text[i], b = wanted.text[i];
    if (a >= u'a' && a <= u'z') a = static_cast<char16_t>(a - 32);
    if (b >= u'a' && b <= u'z') b = static_cast<char16_t>(b - 32);
    if (a != b) return false;
  }
  return true;
}

std::string key_text(const pe_resource_key& key) {
  if (key.is_id) return "#" + std::to_string(key.id);
  std::string text(key.text.size() * 3 + 1, '\0');
  unicode::unicode_to_utf_8(key.text.c_str(), text.data(), static_cast<int>(text.size()));
  return text.c_str();
}

}  // namespace pe_resources
