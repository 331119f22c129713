// Compiled DTD files: a dtd's token lists, maps and token user data written
// as records and read back, with names rebased onto the pools read.
#include "FrameWork/SGML/core/dtd_compiled.h"

#include <cstring>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/dtd_detail.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"

namespace {

constexpr const char* file_record_name = "Quorvane Composite DTD";
constexpr int error_header_read = static_cast<int>(0x84001000u);
constexpr int error_magic = static_cast<int>(0x84001001u);
constexpr int error_size = static_cast<int>(0x84001002u);
constexpr int error_name = static_cast<int>(0x84001003u);
constexpr int error_version = static_cast<int>(0x84001004u);
constexpr int error_tag = static_cast<int>(0x84001005u);
constexpr int error_block = static_cast<int>(0x84001006u);
constexpr int error_record_magic = static_cast<int>(0x84002001u);
constexpr int error_record_size = static_cast<int>(0x84002002u);
constexpr int error_list_type = static_cast<int>(0x84003001u);
constexpr int error_list_entries = static_cast<int>(0x84003002u);
constexpr int error_list_pool = static_cast<int>(0x84003003u);
constexpr int error_eam_type = static_cast<int>(0x84004001u);
constexpr int error_eam_rows = static_cast<int>(0x84004002u);
constexpr int error_ecm_type = static_cast<int>(0x84005001u);
constexpr int error_ecm_rows = static_cast<int>(0x84005002u);
constexpr int error_tud_type = static_cast<int>(0x84006001u);
constexpr int error_tud_rows = static_cast<int>(0x84006002u);
constexpr int error_tud_pool = static_cast<int>(0x84006003u);
constexpr int error_unknown_record = static_cast<int>(0x8400F000u);

bool is_fatal(int rc) { return (static_cast<uint32_t>(rc) & 0xC0000000u) == 0xC0000000u; }

dtd_record_header_s make_header(const char* name, uint32_t type) {
  dtd_record_header_s header{};
  header.magic = DTD_FILE_MAGIC;
  header.size = sizeof header;
  std::strncpy(header.name, name, sizeof header.name - 1);
  header.type = type;
  return header;
}

int write_bytes(HANDLE file, const void* data, size_t count) {
  if (!count) return 0;
  return file::write(file, data, static_cast<int>(count));
}

// One array as an object record of the memory layer.
int write_array(HANDLE file, const void* data, int element_size, int count) {
  mem_acd_s acd{};
  int rc = mem::alloc(&acd, element_size, "dtd_file", "dtd", count > 0 ? count : 1, 0);
  if (rc < 0) return rc;
  if (count > 0) {
    mem::lock(&acd);
    std::memcpy(acd.pointer, data, static_cast<size_t>(count) * element_size);
    mem::unlock(&acd);
  }
  acd.used = count;
  rc = mem::write_object_to_file(&acd, file);
  mem::release(&acd);
  return rc;
}

// Reads an object record into bytes; the memory layer checks the counts
// against the bytes left in the file before it allocates.
int read_array(HANDLE file, int element_size, std::vector<unsigned char>* bytes) {
  mem_acd_s acd{};
  acd.acd_size = MEM_ACD_SIZE;
  acd.acd_tag = MEM_ACD_TAG;
  acd.flags = MEM_SILENT;
  int rc = mem::read_object_from_file(&acd, file);
  if (rc < 0) {
    mem::release(&acd);
    return rc;
  }
  if (acd.element_size != element_size || acd.used < 0) {
    mem::release(&acd);
    return ERROR_SYNTAX;
  }
  const size_t size = static_cast<size_t>(acd.used) * static_cast<size_t>(element_size);
  bytes->assign(size, 0);
  if (size) {
    mem::lock(&acd);
    if (acd.pointer) std::memcpy(bytes->data(), acd.pointer, size);
    mem::unlock(&acd);
  }
  mem::release(&acd);
  return 0;
}

// A failure of an object record: fatal errors pass, others take the code.
int record_error(int rc, int code) { return is_fatal(rc) ? rc : code; }

// A pointer of the writer rebased onto a pool read now; false when it does
// not name a zero-terminated text inside the pool.
bool rebase(uint64_t written, uint64_t old_pool, const std::vector<char>& pool, const char** out) {
  if (written < old_pool || written - old_pool >= pool.size()) return false;
  const size_t offset = static_cast<size_t>(written - old_pool);
  if (!std::memchr(pool.data() + offset, 0, pool.size() - offset)) return false;
  *out = pool.data() + offset;
  return true;
}

// The rows as written: 32-byte token entries and 40-byte user rows hold
// 64-bit addresses of the writer.
#pragma pack(push, 1)
struct entry_row {
  uint64_t name;
  uint32_t token;
  uint32_t name_space;
  uint64_t reserved;
  uint32_t flags;
  uint32_t padding;
};
struct user_row {
  int32_t token;
  int32_t kind;
  uint64_t data_1;
  uint64_t text_1;
  uint64_t text_2;
  uint64_t data_2;
};
#pragma pack(pop)
static_assert(sizeof(entry_row) == 32 && sizeof(user_row) == 40);

uint64_t address_of(const void* p) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)); }

}  // namespace

// ---- Writing ----

int dtd::write_token_list(HANDLE file, token_list_s* list, const char* name) {
  if (!list || !name) return ERROR_PARAMETER;
  dtd_record_header_s header = make_header(name, DTD_RECORD_TOKEN_LIST);
  header.word_1 = static_cast<uint32_t>(list->search_depth);
  header.word_2 = static_cast<uint32_t>(list->sorted_count);
  header.word_3 = static_cast<uint32_t>(list->list_flags);
  header.pool_address = address_of(list->pool.data());
  std::vector<entry_row> rows;
  rows.reserve(list->entries.size());
  for (const token_entry_s& entry : list->entries)
    rows.push_back({address_of(entry.name), entry.token, entry.name_space, entry.reserved, entry.flags, 0});
  int rc = write_bytes(file, &header, sizeof header);
  if (rc >= 0) rc = write_array(file, rows.data(), sizeof(entry_row), static_cast<int>(rows.size()));
  if (rc >= 0) rc = write_array(file, list->pool.data(), 1, static_cast<int>(list->pool.size()));
  return rc < 0 ? rc : 0;
}

int dtd::write_compiled_to_file(HANDLE file, const char* tag) {
  dtd_record_header_s header = make_header(file_record_name, DTD_RECORD_FILE);
  std::memcpy(header.version, "1.1", 4);
  if (tag) std::strncpy(header.tag, tag, 7);
  header.word_1 = dtd_type;
  header.word_2 = dtd_flags;
  header.content_kind = content_kind;
  int rc = write_bytes(file, &header, sizeof header);
  if (rc < 0) return rc;
  // The raw block: the length word and the four texts; the descriptor
  // images that follow them are written as zeros.
  block_length = DTD_RAW_BLOCK_SIZE;
  std::vector<unsigned char> block(DTD_RAW_BLOCK_SIZE, 0);
  std::memcpy(block.data(), &block_length, 4);
  std::memcpy(block.data() + 4, class_name, 32);
  std::memcpy(block.data() + 36, reserved_text_1, 512);
  std::memcpy(block.data() + 548, description, 512);
  std::memcpy(block.data() + 1060, reserved_text_2, 516);
  if ((rc = write_bytes(file, block.data(), block.size())) < 0) return rc;
  const struct { token_list_s* list; const char* name; } lists[] = {
      {&elements, "TL_EA"}, {&attributes, "TL_AA"}, {&namespaces, "TL_NA"}, {&properties, "TL_PA"},
      {&entities, "TL_CA"}};
  for (const auto& item : lists) {
    if (item.list->entries.empty() && !item.list->built) continue;
    if ((rc = write_token_list(file, item.list, item.name)) < 0) return rc;
  }
  const struct { dtd_map_s* map; const char* name; uint32_t type; } maps[] = {
      {&eam, "EAM", DTD_RECORD_EAM}, {&ecm, "ECM", DTD_RECORD_ECM}};
  for (const auto& item : maps) {
    if (item.map->rows().empty() && !item.map->loaded) continue;
    dtd_record_header_s map_header = make_header(item.name, item.type);
    map_header.word_1 = static_cast<uint32_t>(item.map->search_depth);
    if ((rc = write_bytes(file, &map_header, sizeof map_header)) < 0) return rc;
    if ((rc = write_array(file, item.map->rows().data(), sizeof(dtd_eal_s), static_cast<int>(item.map->rows().size()))) < 0)
      return rc;
  }
  if (!user_data.rows.empty()) {
    dtd_record_header_s user_header = make_header("TUD", DTD_RECORD_TUD);
    user_header.word_1 = static_cast<uint32_t>(user_data.search_depth);
    user_header.word_2 = static_cast<uint32_t>(user_data.sorted_count);
    user_header.pool_address = address_of(user_data.pool.data());
    std::vector<user_row> rows;
    for (const token_user_s& row : user_data.rows)
      rows.push_back({row.token, row.kind, row.data_1, row.text_1 ? address_of(row.text_1) : 0,
                      row.text_2 ? address_of(row.text_2) : 0, row.data_2});
    if ((rc = write_bytes(file, &user_header, sizeof user_header)) < 0) return rc;
    if ((rc = write_array(file, rows.data(), sizeof(user_row), static_cast<int>(rows.size()))) < 0) return rc;
    if ((rc = write_array(file, user_data.pool.data(), 1, static_cast<int>(user_data.pool.size()))) < 0) return rc;
  }
  dtd_record_header_s extension = make_header("EXT", DTD_RECORD_EXTENSION);
  rc = write_extended_data(file, &extension);
  return rc < 0 ? rc : 0;
}

int dtd::write_compiled_to_file(const char* file_name, const char* tag) {
  if (!file_name) return ERROR_PARAMETER;
  int result = 0;
  HANDLE file = file::create(file_name, file::FO_WRITE, &result);
  if (file == INVALID_HANDLE_VALUE) return result < 0 ? result : ERROR_FILE_IO;
  int rc = file::finish(file, write_compiled_to_file(file, tag));
  return rc < 0 ? rc : 0;
}

// ---- Reading ----

int dtd::load_token_list(HANDLE file, dtd_record_header_s* header, token_list_s* list) {
  note_change();
  if (!header || !list) return ERROR_PARAMETER;
  if (header->type != DTD_RECORD_TOKEN_LIST) return error_list_type;
  std::vector<unsigned char> rows, pool_bytes;
  int rc = read_array(file, sizeof(entry_row), &rows);
  if (rc < 0) return record_error(rc, error_list_entries);
  rc = read_array(file, 1, &pool_bytes);
  if (rc < 0) return record_error(rc, error_list_pool);
  token_list_s loaded;
  loaded.pool.assign(pool_bytes.begin(), pool_bytes.end());
  const size_t count = rows.size() / sizeof(entry_row);
  loaded.entries.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    entry_row row;
    std::memcpy(&row, rows.data() + i * sizeof row, sizeof row);
    token_entry_s entry{nullptr, row.token, row.name_space, row.reserved, row.flags};
    // A name outside the pool would point anywhere: the pool is unusable.
    if (!rebase(row.name, header->pool_address, loaded.pool, &entry.name)) return error_list_pool;
    loaded.entries.push_back(entry);
  }
  loaded.search_depth = static_cast<int32_t>(header->word_1);
  loaded.sorted_count = static_cast<int32_t>(header->word_2);
  if (loaded.sorted_count < 0 || static_cast<size_t>(loaded.sorted_count) > count)
    loaded.sorted_count = static_cast<int32_t>(count);
  loaded.list_flags = static_cast<int32_t>(header->word_3);
  loaded.built = true;
  loaded.index_stale = true;
  loaded.generation = list->generation + 1;
  dtd_index_token_names(&loaded);
  *list = std::move(loaded);
  return 0;
}

int dtd::load_token_user_data(HANDLE file, dtd_record_header_s* header, tud_list_s* list) {
  note_change();
  if (!header || !list) return ERROR_PARAMETER;
  if (header->type != DTD_RECORD_TUD) return error_tud_type;
  std::vector<unsigned char> rows, pool_bytes;
  int rc = read_array(file, sizeof(user_row), &rows);
  if (rc < 0) return record_error(rc, error_tud_rows);
  rc = read_array(file, 1, &pool_bytes);
  if (rc < 0) return record_error(rc, error_tud_pool);
  tud_list_s loaded;
  loaded.pool.assign(pool_bytes.begin(), pool_bytes.end());
  const size_t count = rows.size() / sizeof(user_row);
  for (size_t i = 0; i < count; ++i) {
    user_row row;
    std::memcpy(&row, rows.data() + i * sizeof row, sizeof row);
    token_user_s entry{row.token, row.kind, row.data_1, nullptr, nullptr, row.data_2};
    if (row.text_1 && !rebase(row.text_1, header->pool_address, loaded.pool, &entry.text_1)) return error_tud_pool;
    if (row.text_2 && !rebase(row.text_2, header->pool_address, loaded.pool, &entry.text_2)) return error_tud_pool;
    loaded.rows.push_back(entry);
  }
  loaded.search_depth = static_cast<int32_t>(header->word_1);
  loaded.sorted_count = static_cast<int32_t>(header->word_2);
  if (loaded.sorted_count < 0 || static_cast<size_t>(loaded.sorted_count) > count)
    loaded.sorted_count = static_cast<int32_t>(count);
  *list = std::move(loaded);
  return 0;
}

int dtd::load_compiled_from_file(HANDLE file, const char* tag) {
  note_change();
  if (elements.built || !elements.entries.empty()) release_tables();
  dtd_record_header_s header{};
  int done = 0;
  int rc = file::read(file, &header, sizeof header, &done);
  if (rc < 0 || done != static_cast<int>(sizeof header)) return is_fatal(rc) ? rc : error_header_read;
  if (header.magic != DTD_FILE_MAGIC) return error_magic;
  if (header.size != sizeof header) return error_size;
  if (std::memcmp(header.name, file_record_name, std::strlen(file_record_name) + 1) != 0) return error_name;
  if (std::memcmp(header.version, "1.1", 4) != 0) return error_version;
  char expected[8] = {};
  if (tag) std::strncpy(expected, tag, 7);
  if (std::strncmp(header.tag, expected, 8) != 0 || (tag && std::strlen(tag) > 7) || header.type != DTD_RECORD_FILE)
    return error_tag;
  dtd_type = header.word_1;
  dtd_flags = header.word_2;
  content_kind = header.content_kind;

  std::vector<unsigned char> block(DTD_RAW_BLOCK_SIZE, 0);
  rc = file::read(file, block.data(), DTD_RAW_BLOCK_SIZE, &done);
  uint32_t length = 0;
  std::memcpy(&length, block.data(), 4);
  std::memset(class_name, 0, sizeof class_name);
  std::memset(reserved_text_1, 0, sizeof reserved_text_1);
  std::memset(description, 0, sizeof description);
  std::memset(reserved_text_2, 0, sizeof reserved_text_2);
  if (rc < 0 || done != DTD_RAW_BLOCK_SIZE || length != DTD_RAW_BLOCK_SIZE) {
    block_length = 7512;
    return is_fatal(rc) ? rc : error_block;
  }
  block_length = length;
  std::memcpy(class_name, block.data() + 4, 32);
  std::memcpy(reserved_text_1, block.data() + 36, 512);
  std::memcpy(description, block.data() + 548, 512);
  std::memcpy(reserved_text_2, block.data() + 1060, 516);
  // Texts read are ended inside their fields whatever the file holds.
  class_name[sizeof class_name - 1] = 0;
  reserved_text_1[sizeof reserved_text_1 - 1] = 0;
  description[sizeof description - 1] = 0;
  reserved_text_2[sizeof reserved_text_2 - 1] = 0;

  for (;;) {
    dtd_record_header_s record{};
    rc = file::read(file, &record, sizeof record, &done);
    if (rc < 0 || done != static_cast<int>(sizeof record)) {
      if (is_fatal(rc)) return rc;
      break;
    }
    if (record.magic != DTD_FILE_MAGIC) return error_record_magic;
    if (record.size != sizeof record) return error_record_size;
    record.name[sizeof record.name - 1] = 0;
    const struct { const char* name; token_list_s* list; int offset; } lists[] = {
        {"TL_EA", &elements, 0x100}, {"TL_AA", &attributes, 0x200}, {"TL_NA", &namespaces, 0x300},
        {"TL_PA", &properties, 0x400}, {"TL_CA", &entities, 0x500}};
    bool handled = false;
    for (const auto& item : lists) {
      if (std::strcmp(record.name, item.name) != 0) continue;
      handled = true;
      rc = load_token_list(file, &record, item.list);
      if (rc < 0) return is_fatal(rc) ? rc : rc + item.offset;
    }
    if (handled) continue;
    if (std::strcmp(record.name, "EAM") == 0 || std::strcmp(record.name, "ECM") == 0) {
      const bool attributes_map = record.name[1] == 'A';
      if (record.type != (attributes_map ? DTD_RECORD_EAM : DTD_RECORD_ECM))
        return attributes_map ? error_eam_type : error_ecm_type;
      std::vector<unsigned char> bytes;
      rc = read_array(file, sizeof(dtd_eal_s), &bytes);
      if (rc < 0) return record_error(rc, attributes_map ? error_eam_rows : error_ecm_rows);
      dtd_map_s& map = attributes_map ? eam : ecm;
      std::vector<dtd_eal_s> read_rows(bytes.size() / sizeof(dtd_eal_s));
      if (!read_rows.empty()) std::memcpy(read_rows.data(), bytes.data(), read_rows.size() * sizeof(dtd_eal_s));
      map.set_rows(std::move(read_rows));
      map.search_depth = static_cast<int32_t>(record.word_1);
      map.loaded = true;
      continue;
    }
    if (std::strcmp(record.name, "TUD") == 0) {
      rc = load_token_user_data(file, &record, &user_data);
      if (rc < 0) return rc;
      continue;
    }
    if (std::strcmp(record.name, "EXT") == 0) {
      rc = load_extended_data(file, &record);
      if (rc < 0) return rc;
      continue;
    }
    return error_unknown_record;
  }
  rc = load_check_compilied_dtd();
  return rc < 0 ? rc : 0;
}

int dtd::load_compiled_from_file(const char* file_name, const char* tag) {
  if (!file_name) return ERROR_PARAMETER;
  int result = 0;
  HANDLE file = file::open(file_name, file::FO_READ, &result);
  if (file == INVALID_HANDLE_VALUE) return result < 0 ? result : ERROR_FILE_IO;
  int rc = load_compiled_from_file(file, tag);
  file::close(file);
  return rc;
}
