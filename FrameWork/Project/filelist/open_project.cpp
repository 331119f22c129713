// The holder of the open project's database.
#include "FrameWork/Project/filelist/open_project.h"

#include <atomic>

namespace {
std::atomic<pdb_class*> project_open_project{nullptr};
}  // namespace

namespace project {

pdb_class* get_pdb_class() { return project_open_project.load(); }

pdb_class* set_pdb_class(pdb_class* project) { return project_open_project.exchange(project); }

}  // namespace project
