// Projects: the validator table CadrelIDE fills at start, until the
// projects library takes this file's place.
#include <map>
#include <string>

#include "Applications/IDE/modules/stand_in.h"
#include "FrameWork/Support/core/result_codes.h"

namespace project {

namespace {

struct validator_entry {
  validator check;
  std::string text;
};

std::map<int, validator_entry>& validator_table() {
  static std::map<int, validator_entry> table;
  return table;
}

}  // namespace

int register_validator(int file_type, validator check, const char* text, int flags) {
  (void)flags;
  validator_table()[file_type] = validator_entry{check, text ? text : ""};
  return 0;
}

bool registered_validator(int file_type, validator* check, const char** text) {
  auto found = validator_table().find(file_type);
  if (found == validator_table().end()) return false;
  if (check) *check = found->second.check;
  if (text) *text = found->second.text.c_str();
  return true;
}

int validate_file(void* file_name) {
  (void)file_name;
  return static_cast<int>(ERROR_FUNCTION_NOT_SUPPORTED);
}

int validate_mapped_data(void* document) {
  (void)document;
  return static_cast<int>(ERROR_FUNCTION_NOT_SUPPORTED);
}

}  // namespace project
