#include "FrameWork/Frame/frame/bar_resources.h"

#include "FrameWork/Frame/views/frame_module.h"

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
