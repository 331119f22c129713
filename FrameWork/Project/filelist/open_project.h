// The open project of the process: the one pdb_class that the file list and
// project validation work on. The project interface keeps it; until that
// interface is built, its holder is this pair.
#pragma once

class pdb_class;

namespace project {

// The open project's database, or null when no project is held.
pdb_class* get_pdb_class();
// Makes `project` (not owned; null for none) the open project; answers the
// one it replaces.
pdb_class* set_pdb_class(pdb_class* project);

}  // namespace project
