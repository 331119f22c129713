// Registration of the library's compiled dialog templates and pictures.
#include "FrameWork/Dialog/grid/dialog_templates.h"

#include "FrameWork/Dialog/grid/dialog_module.h"

// Hands out the library's module handle, running five registration routines against it the first
// time it is asked for.
int register_dialog_templates(HINSTANCE module);
int register_cloud_browser_templates(HINSTANCE module);
int register_grid_cursors(HINSTANCE module);
int register_control_cursors(HINSTANCE module);
int register_control_images(HINSTANCE module);

namespace dialog_templates {

HINSTANCE module() {
  // A function-local static is initialised once, so later calls skip the routines. They run in
  // this order, and && goes on to the next only while each returns 0.
  static const bool registered = register_dialog_templates(dialog_module::instance()) == 0 &&
                                 register_cloud_browser_templates(dialog_module::instance()) == 0 &&
                                 register_grid_cursors(dialog_module::instance()) == 0 &&
                                 register_control_cursors(dialog_module::instance()) == 0 &&
                                 register_control_images(dialog_module::instance()) == 0;
  (void)registered;
  return dialog_module::instance();
}

}  // namespace dialog_templates
