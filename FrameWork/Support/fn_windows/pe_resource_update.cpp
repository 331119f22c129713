// Rebuilding a PE module's resource section. The new section is laid out as
// linkers lay it out (directories breadth first, then the data entries, the
// names and the data, each on 8 bytes) and goes where the old one was when
// that was the image's last section, else into a new last section; bytes
// after the sections (symbol tables, certificates) follow it, with their
// offsets moved.
#include "FrameWork/Support/fn_windows/pe_resource_update.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"

namespace {

constexpr int BAD_MODULE = ERROR_WINDOWS_API | static_cast<int>(pe_resources::BAD_MODULE_ERROR);
constexpr int NOT_FOUND = ERROR_WINDOWS_API | 1814;
constexpr uint32_t RESOURCE_INDEX = 2, CERTIFICATE_INDEX = 4;
constexpr uint32_t SECTION_FLAGS = 0x40000040u;  // initialised data, readable

uint16_t u16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
uint32_t u32(std::string_view b, size_t at) { return u16(b, at) | static_cast<uint32_t>(u16(b, at + 2)) << 16; }
void put16(std::string& b, size_t at, uint32_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& b, size_t at, uint32_t v) {
  put16(b, at, v & 0xFFFF);
  put16(b, at + 2, v >> 16);
}
uint64_t align_up(uint64_t value, uint32_t alignment) {
  return alignment ? (value + alignment - 1) / alignment * alignment : value;
}

// Order of entries in a directory: names first (by their upper-case
// text), then ids upward.
bool key_before(const pe_resource_key& a, const pe_resource_key& b) {
  if (a.is_id != b.is_id) return !a.is_id;
  if (a.is_id) return a.id < b.id;
  auto upper = [](std::u16string t) {
    for (char16_t& c : t)
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    return t;
  };
  return upper(a.text) < upper(b.text);
}

bool same_key(const pe_resource_key& a, const pe_resource_key& b) {
  return !key_before(a, b) && !key_before(b, a);
}

// The resource section's bytes for a section at `rva`.
std::string layout_section(std::vector<pe_resource> resources, uint32_t rva) {
  std::stable_sort(resources.begin(), resources.end(), [](const pe_resource& a, const pe_resource& b) {
    if (!same_key(a.type, b.type)) return key_before(a.type, b.type);
    if (!same_key(a.name, b.name)) return key_before(a.name, b.name);
    return a.language < b.language;
  });
  // The tree: types, their names, their languages (indexes into resources).
  struct name_node {
    pe_resource_key key;
    std::vector<size_t> leaves;
  };
  struct type_node {
    pe_resource_key key;
    std::vector<name_node> names;
  };
  std::vector<type_node> types;
  for (size_t i = 0; i < resources.size(); ++i) {
    const pe_resource& r = resources[i];
    if (types.empty() || !same_key(types.back().key, r.type)) types.push_back({r.type, {}});
    auto& names = types.back().names;
    if (names.empty() || !same_key(names.back().key, r.name)) names.push_back({r.name, {}});
    names.back().leaves.push_back(i);
  }
  auto directory_size = [](size_t entries) { return 16 + 8 * entries; };
  // First pass: where each part goes.
  size_t at = directory_size(types.size());
  std::vector<size_t> type_at, name_at;
  for (const auto& t : types) type_at.push_back(at), at += directory_size(t.names.size());
  for (const auto& t : types)
    for (const auto& n : t.names) name_at.push_back(at), at += directory_size(n.leaves.size());
  size_t entries_at = at;
  at += 16 * resources.size();
  std::map<std::u16string, size_t> strings;
  auto add_string = [&](const pe_resource_key& key) {
    if (key.is_id || strings.count(key.text)) return;
    strings[key.text] = at;
    at += 2 + 2 * key.text.size();
  };
  for (const auto& t : types) {
    add_string(t.key);
    for (const auto& n : t.names) add_string(n.key);
  }
  std::vector<size_t> data_at(resources.size());
  for (size_t i = 0; i < resources.size(); ++i) {
    at = align_up(at, 8);
    data_at[i] = at;
    at += resources[i].data.size();
  }
  // Second pass: the bytes.
  std::string section(align_up(at, 8), '\0');
  auto write_directory = [&](size_t where, const auto& keys, auto target_of) {
    size_t named = 0;
    for (const auto& k : keys) named += !k.is_id;
    put16(section, where + 12, static_cast<uint32_t>(named));
    put16(section, where + 14, static_cast<uint32_t>(keys.size() - named));
    for (size_t i = 0; i < keys.size(); ++i) {
      const pe_resource_key& key = keys[i];
      put32(section, where + 16 + 8 * i, key.is_id ? key.id : 0x80000000u | static_cast<uint32_t>(strings[key.text]));
      put32(section, where + 20 + 8 * i, target_of(i));
    }
  };
  std::vector<pe_resource_key> keys;
  for (const auto& t : types) keys.push_back(t.key);
  write_directory(0, keys, [&](size_t i) { return 0x80000000u | static_cast<uint32_t>(type_at[i]); });
  size_t name_index = 0;
  for (size_t ti = 0; ti < types.size(); ++ti) {
    keys.clear();
    for (const auto& n : types[ti].names) keys.push_back(n.key);
    size_t first = name_index;
    write_directory(type_at[ti], keys, [&](size_t i) { return 0x80000000u | static_cast<uint32_t>(name_at[first + i]); });
    for (const auto& n : types[ti].names) {
      keys.clear();
      for (size_t leaf : n.leaves) {
        pe_resource_key language;
        language.id = resources[leaf].language;
        keys.push_back(language);
      }
      write_directory(name_at[name_index++], keys,
                      [&](size_t i) { return static_cast<uint32_t>(entries_at + 16 * n.leaves[i]); });
    }
  }
  for (const auto& [text, where] : strings) {
    put16(section, where, static_cast<uint32_t>(text.size()));
    for (size_t i = 0; i < text.size(); ++i) put16(section, where + 2 + 2 * i, text[i]);
  }
  for (size_t i = 0; i < resources.size(); ++i) {
    size_t entry = entries_at + 16 * i;
    put32(section, entry, rva + static_cast<uint32_t>(data_at[i]));
    put32(section, entry + 4, static_cast<uint32_t>(resources[i].data.size()));
    put32(section, entry + 8, resources[i].code_page);
    std::memcpy(section.data() + data_at[i], resources[i].data.data(), resources[i].data.size());
  }
  return section;
}

// The PE checksum: 16-bit words added with carry, the checksum field left
// out, plus the file's length.
uint32_t pe_checksum(std::string_view image, size_t checksum_at) {
  uint64_t sum = 0;
  for (size_t i = 0; i + 1 < image.size() + 1; i += 2) {
    if (i == checksum_at || i == checksum_at + 2) continue;
    uint32_t word = static_cast<uint8_t>(image[i]) | (i + 1 < image.size() ? static_cast<uint8_t>(image[i + 1]) << 8 : 0);
    sum += word;
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<uint32_t>(sum + image.size());
}

}  // namespace

int pe_resource_update::begin(const char* path) {
  path_ = path ? path : "";
  put_.clear();
  resources_.clear();
  int result = pe_resources::read_file(path_.c_str(), &module_);
  if (result < 0) return result;
  resources_ = module_.resources;
  return 0;
}

int pe_resource_update::put(const pe_resource_key& type, const pe_resource_key& name, uint16_t language,
                            const std::string* data) {
  auto same = [&](const pe_resource& r) {
    return pe_resources::key_matches(r.type, type) && pe_resources::key_matches(r.name, name) && r.language == language;
  };
  auto found = std::find_if(resources_.begin(), resources_.end(), same);
  if (data == nullptr) {
    if (found == resources_.end()) return NOT_FOUND;
    resources_.erase(found);
    return 0;
  }
  const std::string& kept = put_.emplace_back(*data);
  if (found != resources_.end()) {
    found->data = kept;
    return 0;
  }
  pe_resource added;
  added.type = type;
  added.name = name;
  added.language = language;
  added.data = kept;
  resources_.push_back(std::move(added));
  return 0;
}

int pe_resource_update::build(std::string* out) const {
  const std::string_view image = module_.bytes();
  // The headers were checked by the reader in begin; the sizes used here
  // are checked again against the image.
  if (image.size() < 0x40) return BAD_MODULE;
  uint32_t pe = u32(image, 0x3C);
  if (uint64_t{pe} + 24 > image.size()) return BAD_MODULE;
  size_t optional = pe + 24;
  uint32_t sections = u16(image, pe + 6), optional_size = u16(image, pe + 20);
  uint16_t magic = u16(image, optional);
  size_t count_at = magic == 0x20B ? 108 : 92;
  size_t table = optional + optional_size;
  if (optional_size < count_at + 4 || table + 40ull * sections > image.size()) return BAD_MODULE;
  uint32_t directories = u32(image, optional + count_at);
  if (directories <= RESOURCE_INDEX || count_at + 4 + 8 * (RESOURCE_INDEX + 1) > optional_size) return BAD_MODULE;
  size_t resource_dir = optional + count_at + 4 + 8 * RESOURCE_INDEX;
  uint32_t section_alignment = u32(image, optional + 32), file_alignment = u32(image, optional + 36);
  uint32_t headers_size = u32(image, optional + 60);
  // Alignments are powers of two, the file's at most 64 KiB, and the headers
  // lie within the file: a module that says otherwise would have the new
  // image padded out to gigabytes.
  auto power_of_two = [](uint32_t v) { return v != 0 && (v & (v - 1)) == 0; };
  if (!power_of_two(file_alignment) || file_alignment > 0x10000 || !power_of_two(section_alignment) ||
      headers_size > image.size())
    return BAD_MODULE;

  // The sections' extents, the resource section and the last one.
  uint32_t old_rva = u32(image, resource_dir);
  int resource_section = -1, last_virtual = -1;
  // The headers take the image's start in memory too: a module without
  // sections gets its first one after them, never at RVA 0 (which reads
  // as "no resources").
  uint64_t raw_end = headers_size, virtual_end = std::max<uint32_t>(headers_size, 1), first_raw = image.size();
  for (uint32_t i = 0; i < sections; ++i) {
    size_t s = table + 40 * i;
    uint32_t vsize = u32(image, s + 8), va = u32(image, s + 12), raw = u32(image, s + 16), raw_at = u32(image, s + 20);
    if (raw && uint64_t{raw_at} + raw > image.size()) return BAD_MODULE;
    if (raw) raw_end = std::max<uint64_t>(raw_end, uint64_t{raw_at} + raw), first_raw = std::min<uint64_t>(first_raw, raw_at);
    uint64_t end = uint64_t{va} + std::max(vsize, raw);
    if (end >= virtual_end) virtual_end = end, last_virtual = static_cast<int>(i);
    if (old_rva && old_rva >= va && old_rva - va < std::max(vsize, raw)) resource_section = static_cast<int>(i);
  }
  // In place when the resources hold the last section, in memory and on disk.
  bool in_place = false;
  if (resource_section >= 0 && resource_section == last_virtual && u32(image, table + 40 * resource_section + 12) == old_rva) {
    size_t s = table + 40 * static_cast<size_t>(resource_section);
    in_place = uint64_t{u32(image, s + 20)} + u32(image, s + 16) == raw_end;
  }
  size_t header_at;
  uint32_t rva, raw_at, old_raw = 0;
  if (in_place) {
    header_at = table + 40 * static_cast<size_t>(resource_section);
    rva = old_rva;
    raw_at = u32(image, header_at + 20);
    old_raw = u32(image, header_at + 16);
  } else {
    header_at = table + 40ull * sections;
    if (header_at + 40 > headers_size || header_at + 40 > first_raw) return BAD_MODULE;  // no room for a header
    const uint64_t next_rva = align_up(virtual_end, section_alignment);
    if (next_rva > 0xFFFFFFFFu) return BAD_MODULE;  // past the 32-bit address space
    rva = static_cast<uint32_t>(next_rva);
    raw_at = static_cast<uint32_t>(align_up(raw_end, file_alignment));
  }
  std::string section = layout_section(resources_, rva);
  uint32_t raw_size = static_cast<uint32_t>(align_up(section.size(), file_alignment));
  if (uint64_t{raw_at} + raw_size > 0x7FFFFFF0u || uint64_t{rva} + section.size() > 0xFFFFFFFFu) return BAD_MODULE;

  // The new image: everything before the section, the section, then what
  // followed the sections before.
  std::string overlay(image.substr(std::min<uint64_t>(raw_end, image.size())));
  std::string built(image.substr(0, in_place ? raw_at : raw_end));
  built.resize(raw_at, '\0');
  built += section;
  built.resize(uint64_t{raw_at} + raw_size, '\0');
  int64_t moved = static_cast<int64_t>(built.size()) - static_cast<int64_t>(raw_end);
  built += overlay;

  if (!in_place) {
    std::memcpy(built.data() + header_at, ".rsrc\0\0\0", 8);
    put32(built, header_at + 36, SECTION_FLAGS);
    put16(built, pe + 6, sections + 1);
  }
  put32(built, header_at + 8, static_cast<uint32_t>(section.size()));
  put32(built, header_at + 12, rva);
  put32(built, header_at + 16, raw_size);
  put32(built, header_at + 20, raw_at);
  put32(built, resource_dir, rva);
  put32(built, resource_dir + 4, static_cast<uint32_t>(section.size()));
  uint64_t image_size = std::max<uint64_t>(align_up(uint64_t{rva} + section.size(), section_alignment),
                                           in_place ? 0 : u32(image, optional + 56));
  put32(built, optional + 56, static_cast<uint32_t>(image_size));
  put32(built, optional + 8, u32(image, optional + 8) + raw_size - old_raw);  // size of initialised data
  // Offsets into what followed the sections move with it.
  uint32_t symbols = u32(image, pe + 12);
  if (symbols && symbols >= raw_end) put32(built, pe + 12, static_cast<uint32_t>(symbols + moved));
  if (directories > CERTIFICATE_INDEX && count_at + 4 + 8 * (CERTIFICATE_INDEX + 1) <= optional_size) {
    size_t certificates = optional + count_at + 4 + 8 * CERTIFICATE_INDEX;
    uint32_t offset = u32(image, certificates);
    if (offset && offset >= raw_end) put32(built, certificates, static_cast<uint32_t>(offset + moved));
  }
  if (u32(image, optional + 64) != 0) put32(built, optional + 64, pe_checksum(built, optional + 64));
  *out = std::move(built);
  return 0;
}

int pe_resource_update::commit() {
  std::string built;
  int result = build(&built);
  if (result < 0) return result;
  // Saved through the files layer, which names the file as the read in
  // begin did (either delimiter, a cloud name): the module read is the one
  // replaced, and only by a whole new file.
  int code = 0;
  HANDLE file = file::create(path_.c_str(), file::FO_NO_ERROR_REPORT, &code);
  if (file == reinterpret_cast<HANDLE>(-1)) return ERROR_WINDOWS_API | (code & 0xFFFF);
  result = file::finish(file, file::write(file, built.data(), static_cast<int>(built.size())));
  if (result < 0) return ERROR_WINDOWS_API | (result & 0xFFFF);
  // The update is spent: a further change begins again.
  resources_.clear();
  put_.clear();
  module_ = pe_module();
  return 0;
}
