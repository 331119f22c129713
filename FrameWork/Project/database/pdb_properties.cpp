// The project's version page: a modal dialog of one page on the template
// "FileVersions01Dlg", bound to the database, with the framework's own
// behaviour for every event.
#include <cstdio>

#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/database/pdb_project_file.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"

namespace {

class pdb_version_page : public dialog_page {
 public:
  explicit pdb_version_page(pdb_class* database) : database(database) {
    std::snprintf(template_name, sizeof template_name, "%s", "FileVersions01Dlg");
    module = pdb_file::module();
  }
  pdb_class* database;
};

// The page lives on the caller's stack: the dialog must not free it.
void keep_version_page(dialog_page*) {}

}  // namespace

int pdb_class::project_properties(char*) {
  dialog_module::register_window_classes();
  pdb_version_page page(this);
  page.release = keep_version_page;
  ::dialog box;
  box.mode = ::dialog::MODAL;
  box.hinstance = pdb_file::module();
  box.pages[0] = &page;
  const int result = box.open();
  box.pages[0] = nullptr;
  return result;
}
