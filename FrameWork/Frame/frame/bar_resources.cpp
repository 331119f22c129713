#include "FrameWork/Frame/frame/bar_resources.h"

#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/ui/wfc.h"

int register_ribbon_images(HINSTANCE module);
int register_upl_templates(HINSTANCE module);

HINSTANCE bar_resources() {
  static const HINSTANCE module = [] {
    HINSTANCE own = frame_module::instance();
    register_ribbon_images(own);
    register_upl_templates(own);
    return own;
  }();
  return module;
}

LRESULT keep_creation_pointer(HWND window, LPARAM lparam, const char* name) {
  auto* create = reinterpret_cast<win::CREATESTRUCTA*>(lparam);
  int result = wfc::set_window_user_pointer(window, create ? create->lpCreateParams : nullptr);
  if (result < 0) {
    mb::internal(name, 1, result);
    return -1;
  }
  return 0;
}
