// The callbacks the host installs in the project library, and the one
// project database of the process.
#include <memory>

#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/filelist/open_project.h"
#include "FrameWork/Project/interface/project_interface.h"
#include "FrameWork/SGML/core/vocabularies.h"

namespace {

// Keeps a static table of host callbacks and gives out the project database. The setters write the
// table, and other code reads it through hooks(), where a null entry means that no function is
// installed. database() prefers the database that get_pdb_class() reports; failing that, it makes
// its own and registers it with set_pdb_class(). The dependency checker is stored twice, in the
// table and in the database.
project::project_hooks_s hooks_installed{};

}  // namespace

namespace project {

const project_hooks_s& hooks() { return hooks_installed; }

int hook_set_file_close(file_close_hook function) {
  hooks_installed.file_close = function;
  return 0;
}
int hook_set_file_launch(file_launch_hook function) {
  hooks_installed.file_launch = function;
  return 0;
}
int hook_set_is_valid_filename(is_valid_filename_hook function) {
  hooks_installed.is_valid_filename = function;
  return 0;
}
int hook_set_open_file(open_file_hook function) {
  hooks_installed.open_file = function;
  return 0;
}
int hook_set_save_file(save_file_hook function) {
  hooks_installed.save_file = function;
  return 0;
}
int hook_set_save_as_file(save_file_hook function) {
  hooks_installed.save_as_file = function;
  return 0;
}
// The database's own field too: the dependency scans consult it there.
int hook_set_dependency_checker(dependency_checker_hook function) {
  // Because of the database() call below, setting this hook creates the database when none is held
  // yet.
  hooks_installed.dependency_checker = function;
  database()->hooks.dependency_checker = function;
  return 0;
}
int hook_set_project_open(project_open_hook function) {
  hooks_installed.project_open = function;
  return 0;
}

pdb_class* database() {
  // A database already held is returned untouched; its dependency checker is not refreshed from
  // the table here.
  if (pdb_class* held = get_pdb_class()) return held;
  // Built once, with the schema added once. If the held pointer is cleared later, the next call
  // registers this same object again, with whatever it contains by then.
  static std::unique_ptr<pdb_class> own = [] {
    auto made = std::make_unique<pdb_class>();
    project_dtd::append_known_schema(&made->project_dtd);
    return made;
  }();
  own->hooks.dependency_checker = hooks_installed.dependency_checker;
  set_pdb_class(own.get());
  return own.get();
}

mapped_data* get_pdb_mapped_data() { return database(); }

int change_count(const pdb_class* project) {
  // With change_counter 2 and edits_since_save 3 the answer is 5. Clearing has to zero both parts,
  // or the project would still count as modified.
  return project->change_counter + static_cast<int>(project->edits_since_save);
}

void clear_change_count(pdb_class* project) {
  project->change_counter = 0;
  project->edits_since_save = 0;
}

}  // namespace project
