// The file-backed registry: each hive is a small text file of key lines and
// value lines, read whole for every call and replaced atomically on change,
// so that no handle holds state beyond its key's path.
#include "Platform/registry_store.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Platform/settings_storage.h"
#include "Platform/win_error.h"

struct HKEY__ {
  int root;
  std::vector<std::string> path;
  uint32_t access;
};

namespace platform {

namespace {

constexpr size_t MAX_HIVE_SIZE = 64u << 20;
constexpr size_t MAX_KEY_NAME = 255;
constexpr size_t MAX_VALUE_NAME = 16383;
constexpr const char* HIVE_STAMP = "QVXREG1";

struct root_entry {
  uintptr_t value;
  const char* name;
  bool writable;
};

const root_entry roots[] = {
    {0x80000000u, "HKEY_CLASSES_ROOT", false},
    {0x80000001u, "HKEY_CURRENT_USER", true},
    {0x80000002u, "HKEY_LOCAL_MACHINE", false},
    {0x80000003u, "HKEY_USERS", false},
    {0x80000004u, "HKEY_PERFORMANCE_DATA", false},
    {0x80000005u, "HKEY_CURRENT_CONFIG", false},
    {0x80000006u, "HKEY_DYN_DATA", false},
    {0x80000007u, "HKEY_CURRENT_USER_LOCAL_SETTINGS", true},
    {0x80000050u, "HKEY_PERFORMANCE_TEXT", false},
    {0x80000060u, "HKEY_PERFORMANCE_NLSTEXT", false},
};

std::mutex state_lock;
std::string user_folder_override, machine_folder_override;
std::set<const HKEY__*> open_keys;

struct reg_value {
  std::string name;
  uint32_t type = REG_NONE;
  std::string data;
};

struct reg_node {
  std::string name;
  std::string key;  // the name folded, the children's order
  std::vector<reg_value> values;
  std::vector<std::unique_ptr<reg_node>> children;  // in folded-name order
};

char fold_letter(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

std::string folded(const std::string& text) {
  std::string result = text;
  for (char& c : result) c = fold_letter(c);
  return result;
}

bool same_value_name(const std::string& a, const std::string& b) { return folded(a) == folded(b); }

// ---- Hive files ----

std::string hive_file(int root) {
  std::lock_guard<std::mutex> hold(state_lock);
  std::string folder;
  if (roots[root].writable)
    folder = user_folder_override.empty() ? user_config_folder() + "Quorvane/registry/" : user_folder_override;
  else
    folder = machine_folder_override.empty() ? "/etc/xdg/Quorvane/registry/" : machine_folder_override;
  return folder + roots[root].name + ".hive";
}

std::string escape(const std::string& text) {
  static const char digits[] = "0123456789ABCDEF";
  std::string result;
  for (unsigned char c : text) {
    if (c <= 0x20 || c >= 0x7F || c == '%' || c == '\\') {
      result += '%';
      result += digits[c >> 4];
      result += digits[c & 15];
    } else {
      result += static_cast<char>(c);
    }
  }
  return result;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool unescape(const std::string& text, std::string* result) {
  result->clear();
  for (size_t i = 0; i < text.size(); i++) {
    if (text[i] != '%') {
      *result += text[i];
      continue;
    }
    int high = i + 1 < text.size() ? hex_value(text[i + 1]) : -1;
    int low = i + 2 < text.size() ? hex_value(text[i + 2]) : -1;
    if (high < 0 || low < 0) return false;
    *result += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

// Children stay sorted by folded name, so look-ups are binary searches
// (enumerating a key reloads its hive once per name).
std::vector<std::unique_ptr<reg_node>>::iterator child_position(reg_node* node, const std::string& key) {
  return std::lower_bound(node->children.begin(), node->children.end(), key,
                          [](const std::unique_ptr<reg_node>& c, const std::string& k) { return c->key < k; });
}

reg_node* find_child(reg_node* node, const std::string& name) {
  std::string key = folded(name);
  auto at = child_position(node, key);
  return at != node->children.end() && (*at)->key == key ? at->get() : nullptr;
}

reg_node* add_child(reg_node* node, const std::string& name) {
  auto child = std::make_unique<reg_node>();
  child->name = name;
  child->key = folded(name);
  auto at = child_position(node, child->key);
  return node->children.insert(at, std::move(child))->get();
}

reg_node* find_path(reg_node* node, const std::vector<std::string>& path) {
  for (const std::string& part : path) {
    node = find_child(node, part);
    if (!node) return nullptr;
  }
  return node;
}

reg_node* make_path(reg_node* node, const std::vector<std::string>& path, bool* created) {
  for (const std::string& part : path) {
    reg_node* child = find_child(node, part);
    if (!child) {
      child = add_child(node, part);
      *created = true;
    }
    node = child;
  }
  return node;
}

reg_value* find_value(reg_node* node, const std::string& name) {
  for (reg_value& value : node->values)
    if (same_value_name(value.name, name)) return &value;
  return nullptr;
}

// Splits a subkey path at its backslashes; a trailing one is allowed,
// empty parts and over-long names are not.
uint32_t split_path(const char* subkey, std::vector<std::string>* path) {
  path->clear();
  if (!subkey) return 0;
  std::string text = subkey;
  if (!text.empty() && text.back() == '\\') text.pop_back();
  if (text.empty()) return 0;
  size_t start = 0;
  for (;;) {
    size_t slash = text.find('\\', start);
    std::string part = text.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.empty() || part.size() > MAX_KEY_NAME) return win_error::invalid_parameter;
    path->push_back(part);
    if (slash == std::string::npos) return 0;
    start = slash + 1;
  }
}

// One line of a hive: "K path" opens a key, "V name type data" adds a
// value to it. Lines that do not parse are passed over.
void parse_hive_line(const std::string& line, reg_node* tree, reg_node** current) {
  if (line.size() < 2 || line[1] != ' ') return;
  if (line[0] == 'K') {
    std::vector<std::string> path;
    std::string raw = line.substr(2), text;
    size_t start = 0;
    for (;;) {
      size_t slash = raw.find('\\', start);
      if (!unescape(raw.substr(start, slash == std::string::npos ? std::string::npos : slash - start), &text) ||
          (text.empty() && !raw.empty()) || text.size() > MAX_KEY_NAME) {
        *current = nullptr;
        return;
      }
      if (!text.empty()) path.push_back(text);
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    bool created = false;
    *current = make_path(tree, path, &created);
    return;
  }
  if (line[0] != 'V' || !*current) return;
  size_t first = line.find(' ', 2), second = first == std::string::npos ? first : line.find(' ', first + 1);
  if (second == std::string::npos) return;
  reg_value value;
  std::string type = line.substr(first + 1, second - first - 1), hex = line.substr(second + 1);
  if (!unescape(line.substr(2, first - 2), &value.name) || type.empty() || type.size() > 9 ||
      type.find_first_not_of("0123456789") != std::string::npos || hex.size() % 2)
    return;
  value.type = static_cast<uint32_t>(std::stoul(type));
  for (size_t i = 0; i < hex.size(); i += 2) {
    int high = hex_value(hex[i]), low = hex_value(hex[i + 1]);
    if (high < 0 || low < 0) return;
    value.data += static_cast<char>(high * 16 + low);
  }
  if (value.name.size() > MAX_VALUE_NAME || find_value(*current, value.name)) return;
  (*current)->values.push_back(std::move(value));
}

// A missing hive is an empty one.
uint32_t load_hive(int root, reg_node* tree) {
  std::string text;
  if (!read_whole_file(hive_file(root).c_str(), &text, MAX_HIVE_SIZE)) {
    uint32_t error = win_error::get_last();
    return error == win_error::file_not_found || error == win_error::path_not_found ? 0 : error;
  }
  reg_node* current = nullptr;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    parse_hive_line(text.substr(start, end - start), tree, &current);
    start = end + 1;
  }
  return 0;
}

void write_node(const reg_node& node, const std::string& path, std::string* text) {
  static const char digits[] = "0123456789ABCDEF";
  *text += "K " + path + "\n";
  for (const reg_value& value : node.values) {
    *text += "V " + escape(value.name) + " " + std::to_string(value.type) + " ";
    for (unsigned char c : value.data) {
      *text += digits[c >> 4];
      *text += digits[c & 15];
    }
    *text += "\n";
  }
  for (const auto& child : node.children)
    write_node(*child, path.empty() ? escape(child->name) : path + "\\" + escape(child->name), text);
}

uint32_t save_hive(int root, const reg_node& tree) {
  std::string file = hive_file(root);
  std::string text = std::string(HIVE_STAMP) + "\n";
  write_node(tree, "", &text);
  if (!write_file_atomic(file.c_str(), text.data(), text.size())) return win_error::get_last();
  return 0;
}

// ---- Handles ----

int root_of(HKEY key) {
  for (size_t i = 0; i < sizeof roots / sizeof roots[0]; i++)
    if (reinterpret_cast<uintptr_t>(key) == roots[i].value) return static_cast<int>(i);
  return -1;
}

// The root, path and access of a handle; false for no handle of ours.
bool describe(HKEY key, int* root, std::vector<std::string>* path, uint32_t* access) {
  int predefined = root_of(key);
  if (predefined >= 0) {
    *root = predefined;
    path->clear();
    *access = 0xFFFFFFFFu;
    return true;
  }
  std::lock_guard<std::mutex> hold(state_lock);
  if (!key || !open_keys.count(key)) return false;
  *root = key->root;
  *path = key->path;
  *access = key->access;
  return true;
}

// The state of one call: the key's hive loaded and the key found in it.
struct key_call {
  int root = -1;
  std::vector<std::string> path;
  uint32_t access = 0;
  reg_node tree;
  reg_node* node = nullptr;
};

uint32_t begin_call(HKEY key, uint32_t needed, key_call* call) {
  if (!describe(key, &call->root, &call->path, &call->access)) return win_error::invalid_handle;
  if ((call->access & needed) != needed) return win_error::access_denied;
  uint32_t error = load_hive(call->root, &call->tree);
  if (error) return error;
  call->node = find_path(&call->tree, call->path);
  return call->node ? 0 : REG_ERROR_KEY_DELETED;
}

bool writable(int root) { return roots[root].writable; }

uint32_t prepare_write(int root) {
  if (!writable(root)) return win_error::access_denied;
  std::string file = hive_file(root);
  if (!create_folders(file.substr(0, file.rfind('/')))) return win_error::get_last();
  return 0;
}

HKEY new_handle(int root, std::vector<std::string> path, uint32_t access) {
  HKEY key = new HKEY__{root, std::move(path), access};
  std::lock_guard<std::mutex> hold(state_lock);
  open_keys.insert(key);
  return key;
}

std::vector<std::string> joined(const std::vector<std::string>& base, const std::vector<std::string>& more) {
  std::vector<std::string> path = base;
  path.insert(path.end(), more.begin(), more.end());
  return path;
}

uint32_t copy_name(const std::string& name, char* buffer, uint32_t* size) {
  if (!buffer || !size) return win_error::invalid_parameter;
  if (name.size() + 1 > *size) return REG_ERROR_MORE_DATA;
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  *size = static_cast<uint32_t>(name.size());
  return 0;
}

}  // namespace

void reg_set_folders(const char* user_folder, const char* machine_folder) {
  auto folder = [](const char* text) {
    std::string result = text && text[0] ? text : "";
    if (!result.empty() && result.back() != '/') result += '/';
    return result;
  };
  std::lock_guard<std::mutex> hold(state_lock);
  user_folder_override = folder(user_folder);
  machine_folder_override = folder(machine_folder);
}

uint32_t reg_open_key(HKEY parent, const char* subkey, uint32_t access, HKEY* result) {
  if (!result) return win_error::invalid_parameter;
  *result = nullptr;
  key_call call;
  uint32_t error = begin_call(parent, 0, &call);
  if (error) return error;
  std::vector<std::string> more;
  if ((error = split_path(subkey, &more)) != 0) return error;
  if (!find_path(call.node, more)) return win_error::file_not_found;
  if ((access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_DELETE)) && !writable(call.root))
    return win_error::access_denied;
  *result = new_handle(call.root, joined(call.path, more), access);
  return 0;
}

uint32_t reg_create_key(HKEY parent, const char* subkey, uint32_t access, HKEY* result, bool* created) {
  if (!result) return win_error::invalid_parameter;
  *result = nullptr;
  if (created) *created = false;
  int root = -1;
  std::vector<std::string> base, more;
  uint32_t parent_access = 0;
  if (!describe(parent, &root, &base, &parent_access)) return win_error::invalid_handle;
  uint32_t error = split_path(subkey, &more);
  if (error) return error;
  if (more.empty()) return reg_open_key(parent, nullptr, access, result);
  if ((error = prepare_write(root)) != 0) return error;
  if (!(parent_access & KEY_CREATE_SUB_KEY)) return win_error::access_denied;
  std::string file = hive_file(root);
  settings_write_lock hold(file.c_str());
  key_call call;
  if ((error = begin_call(parent, 0, &call)) != 0) return error;
  bool made = false;
  make_path(call.node, more, &made);
  if (made && (error = save_hive(root, call.tree)) != 0) return error;
  if (created) *created = made;
  *result = new_handle(root, joined(base, more), access);
  return 0;
}

uint32_t reg_close_key(HKEY key) {
  if (root_of(key) >= 0) return 0;
  std::lock_guard<std::mutex> hold(state_lock);
  if (!key || !open_keys.erase(key)) return win_error::invalid_handle;
  delete key;
  return 0;
}

uint32_t reg_enum_key(HKEY key, uint32_t index, char* name, uint32_t* name_size) {
  key_call call;
  uint32_t error = begin_call(key, KEY_ENUMERATE_SUB_KEYS, &call);
  if (error) return error;
  if (index >= call.node->children.size()) return REG_ERROR_NO_MORE_ITEMS;
  return copy_name(call.node->children[index]->name, name, name_size);
}

uint32_t reg_enum_value(HKEY key, uint32_t index, char* name, uint32_t* name_size) {
  key_call call;
  uint32_t error = begin_call(key, KEY_QUERY_VALUE, &call);
  if (error) return error;
  if (index >= call.node->values.size()) return REG_ERROR_NO_MORE_ITEMS;
  return copy_name(call.node->values[index].name, name, name_size);
}

uint32_t reg_query_value(HKEY key, const char* name, uint32_t* type, void* data, uint32_t* data_size) {
  if (data && !data_size) return win_error::invalid_parameter;
  key_call call;
  uint32_t error = begin_call(key, KEY_QUERY_VALUE, &call);
  if (error) return error;
  const reg_value* value = find_value(call.node, name ? name : "");
  if (!value) return win_error::file_not_found;
  if (type) *type = value->type;
  if (!data_size) return 0;
  uint32_t capacity = *data_size;
  *data_size = static_cast<uint32_t>(value->data.size());
  if (!data) return 0;
  if (value->data.size() > capacity) return REG_ERROR_MORE_DATA;
  std::memcpy(data, value->data.data(), value->data.size());
  return 0;
}

uint32_t reg_set_value(HKEY key, const char* name, uint32_t type, const void* data, uint32_t data_size) {
  if (!data && data_size) return win_error::invalid_parameter;
  std::string value_name = name ? name : "";
  if (value_name.size() > MAX_VALUE_NAME) return win_error::invalid_parameter;
  key_call probe;
  if (!describe(key, &probe.root, &probe.path, &probe.access)) return win_error::invalid_handle;
  if (!(probe.access & KEY_SET_VALUE)) return win_error::access_denied;
  uint32_t error = prepare_write(probe.root);
  if (error) return error;
  std::string file = hive_file(probe.root);
  settings_write_lock hold(file.c_str());
  key_call call;
  if ((error = begin_call(key, KEY_SET_VALUE, &call)) != 0) return error;
  reg_value* value = find_value(call.node, value_name);
  if (!value) {
    call.node->values.push_back(reg_value{value_name, type, std::string()});
    value = &call.node->values.back();
  }
  value->type = type;
  value->data.assign(static_cast<const char*>(data ? data : ""), data_size);
  return save_hive(call.root, call.tree);
}

uint32_t reg_delete_key(HKEY key, const char* subkey) {
  std::vector<std::string> more;
  uint32_t error = split_path(subkey, &more);
  if (error) return error;
  key_call probe;
  if (!describe(key, &probe.root, &probe.path, &probe.access)) return win_error::invalid_handle;
  // An empty subkey names the key itself; a root cannot go.
  std::vector<std::string> full = joined(probe.path, more);
  if (full.empty()) return win_error::access_denied;
  if ((error = prepare_write(probe.root)) != 0) return error;
  std::string file = hive_file(probe.root);
  settings_write_lock hold(file.c_str());
  key_call call;
  if ((error = begin_call(key, 0, &call)) != 0) return error;
  std::vector<std::string> parent_path(full.begin(), full.end() - 1);
  reg_node* parent = find_path(&call.tree, parent_path);
  reg_node* target = parent ? find_child(parent, full.back()) : nullptr;
  if (!target) return win_error::file_not_found;
  if (!target->children.empty()) return win_error::access_denied;
  parent->children.erase(std::find_if(parent->children.begin(), parent->children.end(),
                                      [&](const std::unique_ptr<reg_node>& c) { return c.get() == target; }));
  return save_hive(call.root, call.tree);
}

uint32_t reg_delete_value(HKEY key, const char* name) {
  key_call probe;
  if (!describe(key, &probe.root, &probe.path, &probe.access)) return win_error::invalid_handle;
  if (!(probe.access & KEY_SET_VALUE)) return win_error::access_denied;
  uint32_t error = prepare_write(probe.root);
  if (error) return error;
  std::string file = hive_file(probe.root);
  settings_write_lock hold(file.c_str());
  key_call call;
  if ((error = begin_call(key, 0, &call)) != 0) return error;
  reg_value* value = find_value(call.node, name ? name : "");
  if (!value) return win_error::file_not_found;
  call.node->values.erase(call.node->values.begin() + (value - call.node->values.data()));
  return save_hive(call.root, call.tree);
}

}  // namespace platform
