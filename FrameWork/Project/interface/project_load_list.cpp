// Another project's file list and properties, read without opening it:
// from its file, or from its XML (or that XML in Base64) held as text.
#include <cstring>
#include <memory>

#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/interface/project_interface.h"
#include "FrameWork/SGML/core/vocabularies.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

// Reads a project into a temporary database and copies its file list and properties to the caller,
// leaving the open project alone. Both overloads build that database, load it from a mapped file
// or from text, set its file name and finish in list_hand_over(). The temporary database is freed
// on return, so the results live in the caller's folder and string pool.
constexpr uint32_t LIST_PROJECT_TYPE = 30721;

// The private database's files and properties into the caller's record.
int list_hand_over(pdb_class& source, project_flist_load_s* list) {
  // The folder and the pool are both optional; a null one skips its part.
  if (list->files != nullptr) {
    if (const int result = source.export_to_folder_class(list->files, 0, nullptr); result < 0) return result;
  }
  if (list->pool == nullptr) return 0;
  // Two limits apply: the properties the database has and the ten slots of the caller's record.
  for (int i = 0; i < PDB_PROPERTY_COUNT && i < 10; ++i) {
    const char* text = source.properties[i];
    if (text == nullptr || text[0] == 0) continue;
    int offset = 0;
    if (const int result = list->pool->append_string(text, -1, &offset); result < 0) return result;
    // Written after the append succeeded. When a later property fails, the indices already stored
    // stay in the record.
    list->property_index[i] = offset;
  }
  return 0;
}

// Answers 0 for the two project types that can be read and a negative code for others.
int list_type_check(int type) {
  const auto code = static_cast<uint32_t>(type);
  if (code == LIST_PROJECT_TYPE || code == FT_PENMARQ_PROJECT_3X) return 0;
  if (code == FT_MSVS_PROJECT || code == FT_MP3_PLAYLIST) return ERROR_EOD;
  mb::internal("project::project_load_list", 1, -1);
  return PROJECT_WRONG_TYPE;
}

std::unique_ptr<pdb_class> list_private_database() {
  auto made = std::make_unique<pdb_class>();
  project_dtd::append_known_schema(&made->project_dtd);
  return made;
}

}  // namespace

namespace project {

int project_load_list(const char* name, int type, project_flist_load_s* list) {
  if (name == nullptr || list == nullptr) return ERROR_PARAMETER;
  // Declared before the database so that it is destroyed after it; the mapping outlasts the object
  // loaded from it. A file that cannot be mapped is reported before a wrong type.
  mapped_data document;
  if (const int mapped = document.map_file(name, MD_MAP_READ_ONLY); mapped < 0) return mapped;
  if (const int checked = list_type_check(type); checked < 0) return checked;
  std::unique_ptr<pdb_class> source = list_private_database();
  class log messages;
  if (const int result = source->load(&document, 0, nullptr, nullptr, &messages); result < 0) return result;
  source->set_project_filename(name);
  return list_hand_over(*source, list);
}

int project_load_list(const char* text, project_flist_load_s* list) {
  if (text == nullptr || list == nullptr) return ERROR_PARAMETER;
  std::unique_ptr<pdb_class> source = list_private_database();
  class log messages;
  if (const int result = source->load(text, 0, nullptr, &messages); result < 0) return result;
  // Text has no file of its own, so the caller may supply a name; null leaves it unset.
  if (list->file_name != nullptr) source->set_project_filename(list->file_name);
  return list_hand_over(*source, list);
}

}  // namespace project
