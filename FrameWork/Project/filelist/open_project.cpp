// The holder of the open project's database.
#include "FrameWork/Project/filelist/open_project.h"

#include <atomic>

namespace {
std::atomic<pdb_class*> open_project{nullptr};
}  // namespace

namespace project {

pdb_class* get_pdb_class() { return open_project.load(); }

pdb_class* set_pdb_class(pdb_class* project) { return open_project.exchange(project); }

}  // namespace project
