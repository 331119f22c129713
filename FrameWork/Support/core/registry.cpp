// Registry access over the registry store: key paths cracked into a root
// and a subkey, one opened key per call, values exchanged as text, numbers
// or bytes, and the store's Windows errors carried in result codes.
#include "FrameWork/Support/core/registry.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/registry_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/work_buffers.h"

namespace registry {

namespace {

constexpr int DEFAULT_CRACK_SIZE = 1048575;
constexpr int DEFAULT_TEXT_SIZE = 1024;
constexpr int NAME_BUFFER_SIZE = 1024;

int api_error(uint32_t code) { return ERROR_WINDOWS_API | static_cast<int>(code & 0xFFFF); }

// A key that cannot be opened reads as a missing path (3), not a file.
int open_error(uint32_t code) { return api_error(code == 2 ? 3 : code); }

// The key a path names, opened with the access asked; closed on leaving.
class opened_key {
 public:
  opened_key() = default;
  ~opened_key() {
    if (key) platform::reg_close_key(key);
  }
  opened_key(const opened_key&) = delete;
  opened_key& operator=(const opened_key&) = delete;

  int open(const char* path, uint32_t access) {
    char subkey[SUBKEY_SIZE];
    HKEY root = nullptr;
    int result = crack_key(path, subkey, &root, SUBKEY_SIZE);
    if (result < 0) return result;
    uint32_t error = platform::reg_open_key(root, subkey, access, &key);
    return error ? open_error(error) : 0;
  }
  int create(const char* path, uint32_t access, bool* created = nullptr) {
    char subkey[SUBKEY_SIZE];
    HKEY root = nullptr;
    int result = crack_key(path, subkey, &root, SUBKEY_SIZE);
    if (result < 0) return result;
    uint32_t error = platform::reg_create_key(root, subkey, access, &key, created);
    return error ? open_error(error) : 0;
  }

  HKEY key = nullptr;
};

uint32_t byte_swapped(uint32_t value) {
  return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

// The registry keeps numbers little-endian.
uint32_t dword_of(const unsigned char* data) {
  return static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8) |
         (static_cast<uint32_t>(data[2]) << 16) | (static_cast<uint32_t>(data[3]) << 24);
}

void put_little_endian(uint64_t value, unsigned char* data, int count) {
  for (int i = 0; i < count; i++, value >>= 8) data[i] = static_cast<unsigned char>(value);
}

typedef uint32_t (*enumerator)(HKEY, uint32_t, char*, uint32_t*);

// Names one by one into the pool, each offset an index entry.
int enumerate(const char* path, xStringPool* pool, uint32_t access, enumerator next) {
  if (!pool) return ERROR_PARAMETER;
  opened_key opened;
  int result = opened.open(path, access);
  if (result < 0) return result;
  if ((result = pool->index_initialize(4, 0)) < 0) return result;
  char name[NAME_BUFFER_SIZE];
  for (uint32_t i = 0;; i++) {
    uint32_t length = sizeof name;
    uint32_t error = next(opened.key, i, name, &length);
    if (error == REG_ERROR_NO_MORE_ITEMS) return static_cast<int>(i);
    if (error) return api_error(error);
    int offset = 0;
    if ((result = pool->put_string(name, static_cast<int>(length), &offset)) < 0) return result;
    if ((result = pool->index_test_and_realloc(1)) < 0) return result;
    int used = 0;
    int32_t* index = static_cast<int32_t*>(pool->index_get_pointer(&used));
    index[used] = offset;
    if ((result = pool->index_set_last_position(used + 1)) < 0) return result;
  }
}

// The value's type and length without its data.
int query_size(HKEY key, const char* name, uint32_t* type, uint32_t* length) {
  uint32_t error = platform::reg_query_value(key, name, type, nullptr, length);
  return error ? api_error(error) : 0;
}

int store(const char* path, const char* name, uint32_t type, const void* data, uint32_t size) {
  opened_key opened;
  int result = opened.create(path, KEY_WRITE);
  if (result < 0) return result;
  uint32_t error = platform::reg_set_value(opened.key, name, type, data, size);
  return error ? api_error(error) : 0;
}

// Numbers as text: "0x%08X", or "0x%08X%08X" for 64 bits.
void number_text(uint32_t type, const unsigned char* data, uint32_t length, char* text, int size) {
  unsigned char padded[8] = {};
  std::memcpy(padded, data, length < 8 ? length : 8);
  if (type == REG_QWORD) {
    std::snprintf(text, static_cast<size_t>(size), "0x%08X%08X", dword_of(padded + 4), dword_of(padded));
    return;
  }
  uint32_t value = dword_of(padded);
  std::snprintf(text, static_cast<size_t>(size), "0x%08X", type == REG_DWORD_BIG_ENDIAN ? byte_swapped(value) : value);
}

}  // namespace

int crack_key(const char* path, char* subkey, HKEY* root, int size) {
  if (subkey) subkey[0] = 0;
  if (root) *root = nullptr;
  if (!path || size < 0) return ERROR_PARAMETER;
  if (size == 0) size = DEFAULT_CRACK_SIZE;
  // 2. The root name runs to the first backslash, 63 characters at most.
  int length = 0;
  for (; path[length] != '\\'; length++) {
    if (!path[length]) return ERROR_SYNTAX;
    if (length == ROOT_NAME_LIMIT - 1) return ERROR_SYNTAX | 1;
  }
  // 3. Byte for byte against the table, in its order.
  HKEY found = nullptr;
  for (int i = 0; i < detail::root_name_count && !found; i++) {
    const char* name = detail::root_names[i].name;
    if (static_cast<int>(std::strlen(name)) == length && std::memcmp(name, path, static_cast<size_t>(length)) == 0)
      found = detail::root_names[i].key;
  }
  if (!found) return ERROR_SYNTAX | 1;
  if (root) *root = found;
  // 4. The subkey, cut to size characters with the terminator.
  const char* rest = path + length + 1;
  size_t rest_length = std::strlen(rest);
  if (rest_length >= static_cast<size_t>(size)) {
    if (subkey) {
      std::memcpy(subkey, rest, static_cast<size_t>(size - 1));
      subkey[size - 1] = 0;
    }
    return ERROR_OVERFLOW;
  }
  if (subkey) std::memcpy(subkey, rest, rest_length + 1);
  return static_cast<int>(rest_length);
}

int enumerate_keys(const char* path, xStringPool* pool) {
  return enumerate(path, pool, KEY_ENUMERATE_SUB_KEYS, platform::reg_enum_key);
}

int enumerate_names(const char* path, xStringPool* pool) {
  return enumerate(path, pool, KEY_QUERY_VALUE, platform::reg_enum_value);
}

int create_key(const char* path) {
  {
    opened_key existing;
    if (existing.open(path, KEY_QUERY_VALUE) == 0) return ERROR_CANCEL | 80;
  }
  opened_key opened;
  return opened.create(path, KEY_WRITE);
}

int delete_key(const char* path, const char* subkey) {
  opened_key opened;
  int result = opened.open(path, KEY_DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE);
  if (result < 0) return result;
  uint32_t error = platform::reg_delete_key(opened.key, subkey);
  return error ? api_error(error) : 0;
}

int delete_value(const char* path, const char* name) {
  opened_key opened;
  int result = opened.open(path, KEY_SET_VALUE);
  if (result < 0) return result;
  uint32_t error = platform::reg_delete_value(opened.key, name);
  return error ? api_error(error) : 0;
}

int get_value_type(const char* path, const char* name) {
  opened_key opened;
  int result = opened.open(path, KEY_QUERY_VALUE);
  if (result < 0) return result;
  uint32_t type = 0;
  uint32_t error = platform::reg_query_value(opened.key, name, &type, nullptr, nullptr);
  return error ? api_error(error) : static_cast<int>(type);
}

int get_value(const char* path, const char* name, char* text, int size) {
  if (size < 0) return ERROR_PARAMETER;
  if (size == 0) size = DEFAULT_TEXT_SIZE;
  small_buffer scratch;
  if (!text) {
    if (size > SMALL_BUFFER_SIZE - 1) return ERROR_PARAMETER;
    text = scratch;
  }
  text[0] = 0;
  opened_key opened;
  int result = opened.open(path, KEY_QUERY_VALUE);
  if (result < 0) return result;
  uint32_t type = 0, length = static_cast<uint32_t>(size);
  uint32_t error = platform::reg_query_value(opened.key, name, &type, text, &length);
  if (error) return api_error(error);
  // Data filling the whole buffer leave no room for the terminator (the
  // default size included, which would otherwise be written past).
  if (length >= static_cast<uint32_t>(size)) return ERROR_OVERFLOW;
  switch (type) {
    case REG_SZ:
      text[length] = 0;  // a value stored without its terminator still ends
      return 0;
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN:
    case REG_QWORD: {
      unsigned char data[8];
      std::memcpy(data, text, length < 8 ? length : 8);
      number_text(type, data, length, text, size);
      return 0;
    }
    default:
      return ERROR_CONTEXT;  // the buffer holds the raw data
  }
}

int get_value(const char* path, const char* name, unsigned char* data, uint32_t* size) {
  if (!data || !size) return ERROR_PARAMETER;
  opened_key opened;
  int result = opened.open(path, KEY_QUERY_VALUE);
  if (result < 0) return result;
  uint32_t type = 0, length = 0;
  if ((result = query_size(opened.key, name, &type, &length)) < 0) return result;
  if (type != REG_BINARY) return ERROR_CONTEXT;
  uint32_t capacity = *size;
  const uint32_t needed = length;
  length = capacity;
  uint32_t error = platform::reg_query_value(opened.key, name, &type, data, &length);
  if (error == REG_ERROR_MORE_DATA) *size = needed;  // what the caller would need
  if (error) return api_error(error);
  *size = length;
  std::memset(data + length, 0, capacity - length);
  return 0;
}

int get_value(const char* path, const char* name, uint32_t* value) {
  if (!value) return ERROR_PARAMETER;
  *value = 0;
  opened_key opened;
  int result = opened.open(path, KEY_QUERY_VALUE);
  if (result < 0) return result;
  uint32_t type = 0, length = 0;
  if ((result = query_size(opened.key, name, &type, &length)) < 0) return result;
  if (length != 4) return ERROR_OVERFLOW;
  if (type != REG_DWORD && type != REG_DWORD_BIG_ENDIAN) return ERROR_CONTEXT;
  unsigned char data[4];
  uint32_t error = platform::reg_query_value(opened.key, name, &type, data, &length);
  if (error) return api_error(error);
  *value = type == REG_DWORD_BIG_ENDIAN ? byte_swapped(dword_of(data)) : dword_of(data);
  return 0;
}

int get_value(const char* path, const char* name, uint64_t* value, int* type) {
  if (!value) return ERROR_PARAMETER;
  *value = 0;
  if (type) *type = 0;
  opened_key opened;
  int result = opened.open(path, KEY_QUERY_VALUE);
  if (result < 0) return result;
  uint32_t stored = 0, length = 0;
  if ((result = query_size(opened.key, name, &stored, &length)) < 0) return result;
  if (length != 4 && length != 8) return ERROR_OVERFLOW;
  if (type) *type = static_cast<int>(stored);
  if (stored != REG_DWORD && stored != REG_QWORD && stored != REG_DWORD_BIG_ENDIAN) return ERROR_CONTEXT;
  unsigned char data[8] = {};
  uint32_t error = platform::reg_query_value(opened.key, name, &stored, data, &length);
  if (error) return api_error(error);
  uint64_t low = dword_of(data), high = dword_of(data + 4);
  if (stored == REG_DWORD_BIG_ENDIAN)
    *value = length == 4 ? byte_swapped(static_cast<uint32_t>(low))
                         : (static_cast<uint64_t>(byte_swapped(static_cast<uint32_t>(low))) << 32) |
                               byte_swapped(static_cast<uint32_t>(high));
  else
    *value = (high << 32) | low;
  return 0;
}

int set_value(const char* path, const char* name, const char* text) {
  if (!text) return ERROR_PARAMETER;
  return store(path, name, REG_SZ, text, static_cast<uint32_t>(std::strlen(text) + 1));
}

int set_value(const char* path, const char* name, const unsigned char* data, int count) {
  if (count < 0 || (!data && count > 0)) return ERROR_PARAMETER;
  return store(path, name, REG_BINARY, data, static_cast<uint32_t>(count));
}

int set_value(const char* path, const char* name, uint32_t value) {
  unsigned char data[4];
  put_little_endian(value, data, 4);
  return store(path, name, REG_DWORD, data, 4);
}

int set_value(const char* path, const char* name, uint64_t value) {
  unsigned char data[8];
  put_little_endian(value, data, 8);
  return store(path, name, REG_QWORD, data, 8);
}

}  // namespace registry
