// Resource strings: string-table entries and whole HTML and XML resources of
// the application's or a given module.
#include "FrameWork/Support/strings/xstring_resource.h"

#include <cstring>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/resource_table.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/string_table.h"
#include "Platform/win_error.h"

namespace xString {

namespace {

// The system's error numbers for a missing resource.
constexpr uint32_t RESOURCE_DATA_NOT_FOUND = 1812;
constexpr uint32_t RESOURCE_NAME_NOT_FOUND = 1814;

HINSTANCE application_module() {
  const dll_control_s* record = support::app();
  return record != nullptr ? record->hAppInst : nullptr;
}

int load_entry(HINSTANCE module, int id, char* out, int quiet, int buffer_size, const char* operation) {
  if (out == nullptr) return ERROR_PARAMETER;
  out[0] = 0;
  const char* text = support::load_module_string(module, id);
  if (text == nullptr || text[0] == 0) {
    if (quiet) return 0;
    win_error::set_last(RESOURCE_NAME_NOT_FOUND);
    mb::internal(operation, 1, static_cast<int>(win_error::get_last()));
    return ERROR_RESOURCE;
  }
  const size_t length = strnlen(text, static_cast<size_t>(buffer_size - 1));
  std::memcpy(out, text, length);
  out[length] = 0;
  return static_cast<int>(length);
}

// Step 1 of both resource loads: the resource, or null after the report.
const support::resource_entry_s* find(HINSTANCE module, const char* type, const char* name, int quiet,
                                      const char* operation) {
  const support::resource_entry_s* resource = support::find_resource(module, type, name);
  if (resource != nullptr && (resource->data != nullptr || resource->size == 0) && resource->size >= 0)
    return resource;
  win_error::set_last(resource == nullptr ? RESOURCE_NAME_NOT_FOUND : RESOURCE_DATA_NOT_FOUND);
  if (!quiet) mb::internal(operation, resource == nullptr ? 1 : 2, static_cast<int>(win_error::get_last()));
  return nullptr;
}

int load_into_buffer(HINSTANCE module, const char* type, const char* name, char* out, int quiet,
                     const char* operation) {
  if (out == nullptr) return ERROR_PARAMETER;
  out[0] = 0;
  const support::resource_entry_s* resource = find(module, type, name, quiet, operation);
  if (resource == nullptr) return ERROR_RESOURCE;
  if (resource->size > 0) std::memcpy(out, resource->data, static_cast<size_t>(resource->size));
  out[resource->size] = 0;
  return 0;
}

int load_into_pool(HINSTANCE module, const char* type, const char* name, xStringPool* pool, int quiet,
                   const char* operation) {
  if (pool == nullptr) return ERROR_PARAMETER;
  const support::resource_entry_s* resource = find(module, type, name, quiet, operation);
  if (resource == nullptr) return ERROR_RESOURCE;
  if (pool->is_pool_allocated()) {
    const int result = pool->reset();
    if (result < 0) return result;
  }
  const int result = pool->put_string(resource->data != nullptr ? resource->data : "", resource->size);
  return result < 0 ? result : 0;
}

constexpr const char* HTML_OPERATION = "xString::get_html_string";
constexpr const char* XML_OPERATION = "xString::get_xml_string";

}  // namespace

int get_string(int id, char* out, int quiet) { return get_string(application_module(), id, out, quiet); }

int get_string(HINSTANCE module, int id, char* out, int quiet) {
  return load_entry(module, id, out, quiet, 256, "xString::get_string");
}

int get_string_4k(HINSTANCE module, int id, char* out, int quiet) {
  return load_entry(module, id, out, quiet, 4096, "xString::get_string_4k");
}

int get_html_string(const char* name, char* out, int quiet) {
  return get_html_string(application_module(), name, out, quiet);
}

int get_html_string(HINSTANCE module, const char* name, char* out, int quiet) {
  return load_into_buffer(module, support::RESOURCE_TYPE_HTML, name, out, quiet, HTML_OPERATION);
}

int get_html_string(const char* name, xStringPool* pool, int quiet) {
  return get_html_string(application_module(), name, pool, quiet);
}

int get_html_string(HINSTANCE module, const char* name, xStringPool* pool, int quiet) {
  return load_into_pool(module, support::RESOURCE_TYPE_HTML, name, pool, quiet, HTML_OPERATION);
}

int get_xml_string(const char* name, char* out, int quiet) {
  return get_xml_string(application_module(), name, out, quiet);
}

int get_xml_string(HINSTANCE module, const char* name, char* out, int quiet) {
  return load_into_buffer(module, support::RESOURCE_TYPE_XML, name, out, quiet, XML_OPERATION);
}

int get_xml_string(const char* name, xStringPool* pool, int quiet) {
  return get_xml_string(application_module(), name, pool, quiet);
}

int get_xml_string(HINSTANCE module, const char* name, xStringPool* pool, int quiet) {
  return load_into_pool(module, support::RESOURCE_TYPE_XML, name, pool, quiet, XML_OPERATION);
}

}  // namespace xString
