// Registration of the library's compiled dialog templates.
#include "FrameWork/Dialog/grid/dialog_templates.h"

#include "FrameWork/Dialog/grid/dialog_module.h"

int register_dialog_templates(HINSTANCE module);
int register_grid_cursors(HINSTANCE module);

namespace dialog_templates {

HINSTANCE module() {
  static const bool registered = register_dialog_templates(dialog_module::instance()) == 0 &&
                                 register_grid_cursors(dialog_module::instance()) == 0;
  (void)registered;
  return dialog_module::instance();
}

}  // namespace dialog_templates
