// The project's environment variables over the open project's database.
#include "FrameWork/Project/interface/project_variables.h"

#include <cstring>
#include <string>

#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/filelist/open_project.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/xstring_copy.h"

namespace project {
namespace {

// The ten property variables, in the order of pdb_class::properties.
constexpr const char* PROPERTY_VARIABLES[PDB_PROPERTY_COUNT] = {
    "Project-Name",        "Project-Description", "Project-Application", "Project-Matter",
    "Project-Client-Name", "Project-Client-ID",   "Project-Agent-Name",  "Project-Manager",
    "Project-Revision",    "Project-Comments"};
// Compared with the whole name after split_name has cut off the parameter, so a colon and text
// after "Project-Filename" are ignored when reading.
constexpr char FILENAME_VARIABLE[] = "Project-Filename";
constexpr char BASE_PATH_VARIABLE[] = "Project-Base-Path";

// The order must match ENTRY_VARIABLES: entry_field_index returns a position in that table, and
// entry_text switches on it as one of these values.
enum entry_field { ENTRY_NAME, ENTRY_TYPE, ENTRY_DESCRIPTION, ENTRY_COMMENT, ENTRY_EDIT_STATUS, ENTRY_FIELDS };
constexpr const char* ENTRY_VARIABLES[ENTRY_FIELDS] = {"Project-Entry-Name", "Project-Entry-Type",
                                                       "Project-Entry-Description", "Project-Entry-Comment",
                                                       "Project-Entry-Edit-Status"};

constexpr char INFO_PREFIX[] = "ProjectInfo";
// sizeof counts the closing zero, so one is taken off, which leaves 11.
constexpr size_t INFO_PREFIX_LENGTH = sizeof INFO_PREFIX - 1;
constexpr char PROPERTIES_MARKER[] = "--";

// A name shorter than the prefix compares unequal, and case counts.
bool is_info_name(const std::string& name) { return name.compare(0, INFO_PREFIX_LENGTH, INFO_PREFIX) == 0; }

// The position found also indexes pdb_class::properties, so the name table and that array must
// keep the same order.
int property_index(const std::string& name) {
  for (int i = 0; i < PDB_PROPERTY_COUNT; ++i)
    if (name == PROPERTY_VARIABLES[i]) return i;
  return -1;
}

int entry_field_index(const std::string& name) {
  for (int i = 0; i < ENTRY_FIELDS; ++i)
    if (name == ENTRY_VARIABLES[i]) return i;
  return -1;
}

// The variable name and the parameter after the first colon (leading
// blanks dropped); the parameter is empty without a colon.
void split_name(const char* text, std::string* name, std::string* parameter) {
  // Only the first colon splits, so a parameter may hold colons of its own: "Project-Entry-Name:
  // a:b" gives "Project-Entry-Name" and "a:b".
  const char* colon = std::strchr(text, ':');
  if (colon == nullptr) {
    *name = text;
    parameter->clear();
    return;
  }
  name->assign(text, colon - text);
  const char* start = colon + 1;
  while (*start == ' ' || *start == '\t') ++start;
  *parameter = start;
}

bool is_decimal(const std::string& text) {
  // Nine digits at most keep std::stoi in find_named_entry within a 32-bit int (999999999 is below
  // 2147483647), so it does not throw. A sign is not a digit, so "-1" is refused.
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The entry a parameter names: as a full name, as a stored name, then as a
// decimal index; -1 when none fits.
int find_named_entry(pdb_class* database, const std::string& parameter) {
  int index = database->find_entry_absolute(parameter.c_str());
  if (index >= 0) return index;
  index = database->find_entry(parameter.c_str());
  if (index >= 0) return index;
  // Tried last, so an entry stored under the name "3" hides the entry at index 3.
  if (is_decimal(parameter)) {
    index = std::stoi(parameter);
    if (index < database->entry_count()) return index;
  }
  return -1;
}

const char* entry_text(pdb_entry_s* entry, int field) {
  switch (field) {
    case ENTRY_NAME: return entry->name;
    case ENTRY_TYPE: return entry->document_type;
    case ENTRY_DESCRIPTION: return entry->description;
    case ENTRY_COMMENT: return entry->comment;
    // Stands for ENTRY_EDIT_STATUS. A field of -1 would land here too, so callers must rule it out
    // first.
    default: return entry->edit_status;
  }
}

// The text cut to size: ERROR_OVERFLOW when it was cut.
int copy_out(const char* text, char* out, int size) {
  return xString::copy_and_truncate(text, out, size) < 0 ? ERROR_OVERFLOW : 0;
}

// Rebuilds properties_text from its marker with `value` as property
// `index`; ERROR_OVERFLOW leaves everything as it was.
int rebuild_properties(pdb_class* database, int index, const char* value) {
  // The texts are copied first because the current property pointers lead into properties_text,
  // which is overwritten below.
  std::string texts[PDB_PROPERTY_COUNT];
  bool present[PDB_PROPERTY_COUNT] = {};
  size_t needed = sizeof PROPERTIES_MARKER;
  for (int i = 0; i < PDB_PROPERTY_COUNT; ++i) {
    const char* text = i == index ? value : database->properties[i];
    // A null and an empty value are treated alike: the property ends up as a null pointer and
    // takes no room in the area.
    if (text != nullptr && *text != 0) {
      texts[i] = text;
      present[i] = true;
    }
    // Each property is charged one byte for its end, even when unset. The marker's 3 bytes and ten
    // ends make 13, which leaves 2035 of the 2048 bytes for text. The space really used is never
    // more than this sum, so the copies below stay inside the buffer.
    needed += texts[i].size() + 1;
  }
  if (needed > sizeof database->properties_text) return ERROR_OVERFLOW;
  char rebuilt[sizeof database->properties_text] = {};
  std::memcpy(rebuilt, PROPERTIES_MARKER, sizeof PROPERTIES_MARKER);
  size_t used = sizeof PROPERTIES_MARKER;
  size_t offsets[PDB_PROPERTY_COUNT] = {};
  for (int i = 0; i < PDB_PROPERTY_COUNT; ++i) {
    if (!present[i]) continue;
    // Kept as an offset because the text is still in the local buffer; the pointer can be formed
    // only once the area has been copied back.
    offsets[i] = used;
    std::memcpy(rebuilt + used, texts[i].c_str(), texts[i].size() + 1);
    used += texts[i].size() + 1;
  }
  // The whole buffer is copied, zeros included, so nothing of a longer earlier text stays behind
  // the new ones.
  std::memcpy(database->properties_text, rebuilt, sizeof rebuilt);
  for (int i = 0; i < PDB_PROPERTY_COUNT; ++i)
    database->properties[i] = present[i] ? database->properties_text + offsets[i] : nullptr;
  return 0;
}

// Deletes the project-information values whose names begin with prefix;
// the count deleted.
int delete_info_values(xStringPool* pool, const std::string& prefix) {
  int deleted = 0;
  pool_item_s view;
  for (int record = 0; pool->item_get_data(record, &view) >= 0; ++record) {
    if (view.name == nullptr || *view.name == 0) continue;
    // Only the prefix's length is compared, so a value named exactly like the prefix is deleted as
    // well.
    if (std::strncmp(view.name, prefix.c_str(), prefix.size()) != 0) continue;
    if (pool->item_delete_entry(record) >= 0) ++deleted;
  }
  return deleted;
}

}  // namespace

// The output is emptied before any lookup, so an error after the parameter check leaves an empty
// string. Fixed names are tried first, and only what is left reaches the pool of other properties.
int get_environment_variable(const char* name, char* out, int size, int any_name) {
  if (name == nullptr || out == nullptr || size < 0) return ERROR_PARAMETER;
  *out = 0;
  pdb_class* database = get_pdb_class();
  if (database == nullptr) return ERROR_EOD;
  std::string variable, parameter;
  split_name(name, &variable, &parameter);

  const int property = property_index(variable);
  if (property >= 0) return copy_out(database->properties[property], out, size);
  // The qualified call picks the mapped_data base's function directly, whatever pdb_class may
  // declare under the same name.
  if (variable == FILENAME_VARIABLE) return copy_out(database->mapped_data::get_filename(), out, size);
  if (variable == BASE_PATH_VARIABLE) return copy_out(database->base_path, out, size);
  const int field = entry_field_index(variable);
  if (field >= 0) {
    if (parameter.empty()) return ERROR_EOD;
    const int index = find_named_entry(database, parameter);
    if (index < 0) return 0;
    return copy_out(entry_text(database->entry(index), field), out, size);
  }

  if (!is_info_name(variable) && !any_name) return ERROR_EOD;
  if (variable == "ProjectInfoLastModified") {
    char stamp[256];
    const int result = database->get_last_modified_time(stamp);
    if (result < 0) return result;
    return copy_out(stamp, out, size);
  }
  // The selected entries are the project view's; without its tab the
  // selection is empty.
  if (variable == "ProjectInfoSelectList") return 0;
  // The pool is asked for the name as given, colon and parameter included. Results above zero
  // become 0, so callers see just success or an error.
  const int result = database->other_properties.item_get_data(name, out, size);
  return result < 0 ? result : 0;
}

// Each branch either returns early or falls through to the change count at the end, so a failed
// set is not counted.
int set_environment_variable(const char* name, const char* value, int any_name) {
  if (name == nullptr) return ERROR_PARAMETER;
  pdb_class* database = get_pdb_class();
  if (database == nullptr) return ERROR_EOD;
  const std::string variable = name;
  const int property = property_index(variable);
  if (property >= 0) {
    const int result = rebuild_properties(database, property, value);
    if (result < 0) return result;
  } else if (variable == FILENAME_VARIABLE) {
    return ERROR_FUNCTION_NOT_SUPPORTED;
  } else if (variable == BASE_PATH_VARIABLE || entry_field_index(variable) >= 0) {
    // These change nothing but still count as a change.
  } else {
    if (!is_info_name(variable) && !any_name) return ERROR_EOD;
    xStringPool& pool = database->other_properties;
    // The pool is set up on first use, and that goes for a delete as well as a set.
    if (!pool.item_is_initialized()) {
      const int result = pool.item_initialize_pool(16);
      if (result < 0) return result;
    }
    if (value != nullptr) {
      const int result = pool.item_set_entry(name, value);
      if (result < 0) return result;
    } else {
      // What follows the star is ignored: "ProjectInfoAB*" has it at 13, so the first 13
      // characters are the prefix. A star in first place is taken as part of an ordinary name,
      // which keeps an empty prefix from matching every value.
      const size_t star = variable.find('*');
      if (star != std::string::npos && star >= 1) {
        // No match is a success without a change, so it must return before the count is raised.
        if (delete_info_values(&pool, variable.substr(0, star)) == 0) return 0;
      } else {
        const int result = pool.item_delete_entry(name);
        if (result < 0) return result;
      }
    }
  }
  database->add_to_change_count(1);
  return 0;
}

}  // namespace project
