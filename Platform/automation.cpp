// The automation layer's class registry and reference counting.
#include "Platform/automation.h"

#include <cctype>
#include <mutex>
#include <vector>

namespace automation {

namespace {

// Keeps one process-wide list of creatable classes, each registered with either a factory or a
// server starter, the other pointer being null. Registering appends an entry, revoking erases by
// ProgID, and lookups compare class ids when the name has that form, else ProgIDs. The list is
// touched only under registry_lock. Objects start with one reference and delete themselves when
// release drops the last.
struct registered_class {
  std::string prog_id, class_id;
  factory make;
  starter start;
};

std::mutex registry_lock;
// Built on the first call, so a class registered from another file's static initializer finds the
// list ready; callers hold registry_lock.
std::vector<registered_class>& registry() {
  static std::vector<registered_class> classes;
  return classes;
}

bool same_without_case(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// "{8-4-4-4-12}" of hexadecimal digits.
bool is_class_id(const std::string& name) {
  // 38 is two braces, 32 digits and four dashes; eight digits at 1 to 8 put the first dash at 9.
  if (name.size() != 38 || name.front() != '{' || name.back() != '}') return false;
  for (size_t i = 1; i < 37; ++i) {
    const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
    if (dash ? name[i] != '-' : !std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
  }
  return true;
}

}  // namespace

void variant_clear(variant* value) {
  if (value == nullptr) return;
  if (value->object != nullptr) value->object->release();
  *value = variant{};
}

uint32_t dispatch::release() {
  // The count is copied because the object may be gone before the return.
  const uint32_t left = --references;
  if (left == 0) delete this;
  return left;
}

void register_class(const char* prog_id, const char* class_id, factory make) {
  std::lock_guard<std::mutex> hold(registry_lock);
  registry().push_back({prog_id != nullptr ? prog_id : "", class_id != nullptr ? class_id : "", make, nullptr});
}

void register_server(const char* prog_id, const char* class_id, starter start) {
  std::lock_guard<std::mutex> hold(registry_lock);
  registry().push_back({prog_id != nullptr ? prog_id : "", class_id != nullptr ? class_id : "", nullptr, start});
}

void revoke_class(const char* prog_id) {
  const std::string named = prog_id != nullptr ? prog_id : "";
  std::lock_guard<std::mutex> hold(registry_lock);
  std::erase_if(registry(), [&](const registered_class& entry) { return same_without_case(entry.prog_id, named); });
}

bool class_registered(const char* name) {
  const std::string wanted = name != nullptr ? name : "";
  const bool by_class_id = is_class_id(wanted);
  std::lock_guard<std::mutex> hold(registry_lock);
  for (const registered_class& entry : registry())
    if (!wanted.empty() && same_without_case(by_class_id ? entry.class_id : entry.prog_id, wanted)) return true;
  return false;
}

hresult create_object(const char* name, dispatch** out) {
  if (out == nullptr) return E_INVALIDARG;
  *out = nullptr;
  const std::string wanted = name != nullptr ? name : "";
  const bool by_class_id = is_class_id(wanted);
  factory make = nullptr;
  starter start = nullptr;
  {
    std::lock_guard<std::mutex> hold(registry_lock);
    for (const registered_class& entry : registry())
      if (same_without_case(by_class_id ? entry.class_id : entry.prog_id, wanted) && !wanted.empty()) {
        make = entry.make;
        start = entry.start;
      }
  }
  // Runs after the lock is dropped: std::mutex is not recursive, and a starter or factory may
  // itself use the registry.
  if (start != nullptr) {
    const hresult started = start(out);
    if (started < 0 && *out != nullptr) (*out)->release(), *out = nullptr;
    // Success without an object is reported as a class not registered.
    return started < 0 ? started : *out != nullptr ? S_OK : REGDB_E_CLASSNOTREG;
  }
  if (make == nullptr) return by_class_id ? REGDB_E_CLASSNOTREG : CO_E_CLASSSTRING;
  *out = make();
  return *out != nullptr ? S_OK : REGDB_E_CLASSNOTREG;
}

}  // namespace automation
