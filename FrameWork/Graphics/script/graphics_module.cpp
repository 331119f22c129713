// The image library's start-up: the module object "Graphics", the preview
// window class, the script group and its object release and description.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Graphics/draw/gdid2d_object.h"
#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Graphics/preview/image_preview.h"
#include "FrameWork/Graphics/script/graphics.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_names.h"
#include "Platform/win/input.h"
#include "Platform/win/window.h"
#include "Platform/win_error.h"

namespace {

constexpr const char* LIBRARY_FILE_NAME = "qvximage.dll";
constexpr const char* MODULE_NAME = "Graphics";
constexpr const char* PREVIEW_CLASS = IMAGE_PREVIEW_CLASS;
constexpr uint32_t MODULE_VERSION = 0x00620006;

dll_control module_object;
dll_control_s* kept_record = nullptr;
win::ATOM preview_atom = 0;
char preview_name[32] = {};

void register_preview_class() {
  if (preview_atom) return;
  win::WNDCLASSEXA window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.style = win::CS_GLOBALCLASS | win::CS_DBLCLKS;
  window_class.lpfnWndProc = &img_preview_control_procedure;
  window_class.hCursor = win::LoadCursorA(nullptr, reinterpret_cast<const char*>(win::IDC_ARROW));
  window_class.lpszClassName = PREVIEW_CLASS;
  preview_atom = win::RegisterClassExA(&window_class);
  if (!preview_atom) {
    mb::internal("img_preview_control::register_class", 1, static_cast<int>(win_error::get_last()));
    return;
  }
  std::snprintf(preview_name, sizeof preview_name, "%s", PREVIEW_CLASS);
}

void unregister_preview_class() {
  if (!preview_atom) return;
  win::UnregisterClassA(preview_name, nullptr);
  preview_atom = 0;
  preview_name[0] = 0;
}

int session_end_nothing(sl_dll_session_s*) { return 0; }

void run_process_detach() { graphics::process_detach(); }

}  // namespace

dll_control_s* graphics::app() { return kept_record != nullptr ? kept_record : support::app(); }

bool graphics::preview_class_registered() { return preview_atom != 0; }

int graphics::set_app_data(dll_control_s* record) {
  // 1, 2. The record check with its box, and the module object (a full
  // module table leaves start-up successful).
  int result = module_object.start(record, LIBRARY_FILE_NAME, MODULE_NAME,
                                   reinterpret_cast<const void*>(&graphics::set_app_data), MODULE_VERSION);
  if (result < 0) return result;
  kept_record = record;
  // 3. The preview window class, once.
  register_preview_class();
  // 4. The script group.
  script_register();
  // 5. The optional drawing back end; without it drawing stays on GDI.
  gdid2d_object::set_up_d2d();
  // The process detach runs when the program ends or the library is
  // unloaded. It is registered here, after the window layer's class table
  // came into being, so that it runs before that table is torn down.
  static const bool detach_registered = std::atexit(&run_process_detach) == 0;
  (void)detach_registered;
  return 0;
}

void graphics::dll_destroy() {
  gdid2d_object::clean_up_d2d();
  unregister_preview_class();
}

void graphics::process_detach() { dll_destroy(); }

int graphics::script_register() {
  script::dll_register_group({GROUP_CODE, nullptr, MODULE_NAME, nullptr, &session_end_nothing, &script_object_release,
                              &script_get_object_description, &script_function_dispatch, function_image()});
  return 0;
}

int graphics::script_destroy(sl_dll_session_s*) { return 0; }

int graphics::script_object_release(sl_dll_session_s* session, int handle_index) {
  if (session == nullptr || session->owner == nullptr) return 0;
  sl_handle_s* entry = session->owner->handles.table.at(handle_index);
  if (entry == nullptr || entry->object == nullptr || entry->type != IMAGE_OBJECT) return 0;
  if (entry->flags & SL_HANDLE_NOT_OWNED) return 0;
  auto* picture = static_cast<image*>(entry->object);
  picture->release();
  delete picture;
  entry->object = nullptr;
  return 0;
}

int graphics::script_get_object_description(sl_dll_session_s*, int object_type, char* text) {
  if (text == nullptr) return 0;
  std::strcpy(text, object_type == IMAGE_OBJECT ? "Image Object" : "");
  return 0;
}

image* graphics::script_find_image_object(script* owner, void* handle) {
  if (owner == nullptr || handle == nullptr) return nullptr;
  return static_cast<image*>(owner->find_object(handle, IMAGE_OBJECT));
}
