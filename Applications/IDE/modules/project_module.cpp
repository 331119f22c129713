// Projects: the record's validation callbacks over the projects library's
// registry of validators, until the project module starts the library
// itself.
#include "Applications/IDE/modules/stand_in.h"
#include "FrameWork/Project/validation/project_validation.h"

namespace project {

bool registered_validator(int file_type, validator* check, const char** text) {
  // The registry's slots stay put once filled: a slot's message outlives the call.
  static validator_entry_s slots[VALIDATOR_SLOTS];
  for (int i = 0; i < VALIDATOR_SLOTS; ++i) {
    if (get_validator(i, &slots[i]) < 0 || slots[i].file_type == 0) return false;
    if (slots[i].file_type != file_type) continue;
    if (check) *check = slots[i].function;
    if (text) *text = slots[i].message;
    return true;
  }
  return false;
}

int validate_file(void* file_name) { return validate_file_callback(file_name); }

int validate_mapped_data(void* document) { return validate_mapped_data_callback(document); }

}  // namespace project
