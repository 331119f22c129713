// Image objects: bitmaps and icons that scripts load from files or from the
// image resources of their resource sections, and their release.
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"

sl_image_system_s sl_resource_object::system;

namespace {

constexpr uint32_t FILE_TYPE_BITMAP = 12289;
constexpr uint32_t FILE_TYPE_ICON = 12304;
constexpr int CODE_NO_RESOURCE = static_cast<int>(0x85000002u);
constexpr int CODE_WRONG_RESOURCE = static_cast<int>(0x84001396u);  // 5014
constexpr int NOT_IMPLEMENTED = 120;  // the system does not do the call

// The image file types by extension (without case).
uint32_t image_file_type(const char* name) {
  char extension[32] = "";
  if (file::get_extension(name, extension, sizeof extension) <= 0) return 0;
  for (char* at = extension; *at; at++)
    if (*at >= 'A' && *at <= 'Z') *at = static_cast<char>(*at + 0x20);
  if (std::strcmp(extension, ".bmp") == 0 || std::strcmp(extension, ".dib") == 0) return FILE_TYPE_BITMAP;
  if (std::strcmp(extension, ".ico") == 0) return FILE_TYPE_ICON;
  return 0;
}

}  // namespace

sl_resource_object::sl_resource_object(script* owner_script) : owner(owner_script) {}

sl_resource_object::~sl_resource_object() { release(); }

int sl_resource_object::release() {
  if (bitmap != nullptr && system.delete_bitmap != nullptr) system.delete_bitmap(bitmap);
  if (icon != nullptr && system.destroy_icon != nullptr) system.destroy_icon(icon);
  bitmap = icon = nullptr;
  if (temp_path[0]) {
    int result = file::delete_file(temp_path, file::FO_NO_ERROR_REPORT);
    if (result < 0) mb::internal("file::delete_file", 2, result & 0xFFFF);
    temp_path[0] = 0;
  }
  return 0;
}

int sl_resource_object::load_file(const char* path, bool as_icon, int width, int height) {
  int error = NOT_IMPLEMENTED;
  HANDLE loaded = nullptr;
  if (as_icon && system.load_icon_file) loaded = system.load_icon_file(path, width, height, &error);
  if (!as_icon && system.load_bitmap_file) loaded = system.load_bitmap_file(path, &error);
  if (loaded == nullptr) return ERROR_WINDOWS_API | (error & 0xFFFF);
  (as_icon ? icon : bitmap) = loaded;
  return 0;
}

// The resource's bytes into a new temporary file, whose path the object keeps.
int sl_resource_object::write_temporary(const sl_resource_s& resource, const char* diagnostic_name) {
  uint32_t end = resource.offset + resource.length;
  mem_acd_s* area = owner->preprocess.resource_data;
  const char* data = static_cast<const char*>(owner->preprocess.resource_data.get_pointer());
  // The bytes must lie in what the resource pass wrote.
  if (data == nullptr || end < resource.offset || end > owner->preprocess.resource_write ||
      end > static_cast<uint32_t>(area->allocated))
    return ERROR_CONDITION;
  char name[4096] = "";
  int result = 0;
  HANDLE handle = file::create(name, file::FO_WRITE | file::FO_NO_ERROR_REPORT, &result, diagnostic_name);
  if (handle == INVALID_HANDLE_VALUE) return result < 0 ? result : ERROR_FILE;
  result = file::write(handle, data + resource.offset, static_cast<int>(resource.length));
  file::close(handle);
  std::snprintf(temp_path, sizeof temp_path, "%s", name);
  return result < 0 ? result : 0;
}

int sl_resource_object::load_bitmap_resource(const char* name) {
  if (name == nullptr || owner == nullptr) return ERROR_PARAMETER;
  sl_resource_s resource{};
  if (owner->find_resource(name, &resource) < 0) {
    if (std::strchr(name, '.')) return load_file(name, false, 0, 0);
    owner->set_last_error("'%s' - expected bitmap resource", name);
    return CODE_NO_RESOURCE;
  }
  if (resource.type != SL_RESOURCE_BITMAP) {
    owner->set_last_error("'%s' - expected bitmap", name);
    return ERROR_CONTEXT;
  }
  int result = write_temporary(resource, "Cadrel Temp Bitmap");
  return result < 0 ? result : load_file(temp_path, false, 0, 0);
}

int sl_resource_object::load_icon_resource(const char* name, int width, int height) {
  if (name == nullptr || owner == nullptr) return ERROR_PARAMETER;
  sl_resource_s resource{};
  if (owner->find_resource(name, &resource) < 0) {
    // A file is loaded at the system's icon size, whatever sizes were asked.
    if (std::strchr(name, '.')) return load_file(name, true, -1, -1);
    owner->set_last_error("'%s' - expected icon resource", name);
    return CODE_NO_RESOURCE;
  }
  if (resource.type != SL_RESOURCE_ICON) {
    owner->set_extended_error_data("['%s' - expected icon]", name);
    return CODE_WRONG_RESOURCE;
  }
  int result = write_temporary(resource, "Cadrel Temp Icon");
  return result < 0 ? result : load_file(temp_path, true, width, height);
}

int sl_resource_object::load_image(const char* name) {
  if (name == nullptr || owner == nullptr) return ERROR_PARAMETER;
  uint32_t type = image_file_type(name);
  if (type == FILE_TYPE_BITMAP) return load_file(name, false, 0, 0);
  if (type == FILE_TYPE_ICON) return load_file(name, true, 0, 0);
  sl_resource_s resource{};
  if (owner->find_resource(name, &resource) < 0) {
    owner->set_last_error("'%s' - expected image type resource", name);
    return CODE_NO_RESOURCE;
  }
  if (resource.type == SL_RESOURCE_BITMAP) return load_bitmap_resource(name);
  if (resource.type == SL_RESOURCE_ICON) return load_icon_resource(name, 0, 0);
  owner->set_last_error("'%s' - expected image type resource", name);
  return ERROR_CONTEXT;
}
