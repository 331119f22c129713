// Group 2's image and font functions: bitmaps and icons loaded into image
// objects (handle type 16) from the script's image resources or from files
// through the window layer's image loader, and the installed font families.
#include <memory>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/ui/font.h"
#include "Platform/win/gdi.h"
#include "Platform/win/icons.h"
#include "Platform/win/images.h"
#include "Platform/win/window.h"

namespace {

constexpr int IMAGE_NAME_SIZE = 4096;

HANDLE load_bitmap_file(const char* path, int* error) {
  HANDLE bitmap = win::LoadImageA(nullptr, path, win::IMAGE_BITMAP, 0, 0, win::LR_LOADFROMFILE);
  if (!bitmap) *error = static_cast<int>(win::GetLastError());
  return bitmap;
}

// Both sizes given (neither -1): that size; else the system's icon size.
HANDLE load_icon_file(const char* path, int width, int height, int* error) {
  bool sized = width > 0 && height > 0;
  HANDLE icon = win::LoadImageA(nullptr, path, win::IMAGE_ICON, sized ? width : 0, sized ? height : 0,
                                win::LR_LOADFROMFILE | (sized ? 0u : UINT{win::LR_DEFAULTSIZE}));
  if (!icon) *error = static_cast<int>(win::GetLastError());
  return icon;
}

void delete_bitmap(HANDLE bitmap) { win::DeleteObject(static_cast<win::HGDIOBJ>(bitmap)); }
void destroy_icon(HANDLE icon) { win::DestroyIcon(static_cast<HICON>(icon)); }

// The image objects' system side is this layer's loader; put in place on
// the first image call.
void image_system_ready() {
  sl_image_system_s& system = sl_resource_object::system;
  if (system.load_bitmap_file) return;
  system.load_bitmap_file = load_bitmap_file;
  system.load_icon_file = load_icon_file;
  system.delete_bitmap = delete_bitmap;
  system.destroy_icon = destroy_icon;
}

}  // namespace

// Registers a loaded image object as the call's handle; a failed load
// frees it and gives a null handle with the failure as the last error.
int script::image_result(sp_call_s* call, std::unique_ptr<sl_resource_object> image, int loaded) {
  if (loaded < 0) {
    image->release();
    set_last_error(loaded);
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  int result = register_object(image.get(), SL_HANDLE_IMAGE, 0, 0);
  if (result < 0) {
    image->release();
    return result;
  }
  return set_return_value(call, static_cast<void*>(image.release()));
}

int script::load_bitmap(sp_call_s* call) {
  int n = 0;
  char name[IMAGE_NAME_SIZE];
  int result = get_parameter(call, &n, name, IMAGE_NAME_SIZE);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  image_system_ready();
  auto image = std::make_unique<sl_resource_object>(this);
  int loaded = image->load_bitmap_resource(name);
  return image_result(call, std::move(image), loaded);
}

int script::load_icon(sp_call_s* call) {
  int n = 0, height = -1, width = -1;
  char name[IMAGE_NAME_SIZE];
  int result = get_parameter(call, &n, name, IMAGE_NAME_SIZE);
  if (result < 0) return result;
  if (!is_last_parameter(call, n) && (result = get_parameter(call, &n, &height)) < 0) return result;
  if (!is_last_parameter(call, n) && (result = get_parameter(call, &n, &width)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  image_system_ready();
  auto image = std::make_unique<sl_resource_object>(this);
  int loaded = image->load_icon_resource(name, width, height);
  return image_result(call, std::move(image), loaded);
}

// The installed face names as a list, in the system's order, each once.
int script::enumerate_system_fonts(sp_call_s* call) {
  if (check_last_parameter(call, 0) < 0) return SP_ERROR_EXTRA;
  font list;
  int result = list.get_system_font_list();
  if (result < 0) {
    set_last_error(result);
    return set_empty_cluster(call);
  }
  if (list.faces().empty()) {
    set_last_error(ERROR_EOD);
    return set_empty_cluster(call);
  }
  for (const font_face_entry& face : list.faces()) {
    result = set_return_cluster_pair(call, nullptr, face.face, 0);
    if (result < 0) return result;
  }
  return 0;
}
