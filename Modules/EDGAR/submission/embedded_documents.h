// Internal: one document or attachment carried in a submission while it is
// read, and the Conflicting Files dialog that asks which copy to keep when
// a file of that name already stands beside the loaded file.
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/Support/ui/dialog_page.h"
#include "Platform/win_types.h"

struct qvxedgar_attach_s {
  char name[33];
  char description[256];
  char document_type[21];
  char confidentiality[11];  // "Yes"/"No", or the master segment CIK
  char related_form[16];     // or the nickname
  char full_path[4096];
  char relative_path[4096];
  FILETIME file_time;
  uint32_t file_size;
  uint32_t name_choice;  // 0 the name, 2 the relative path, else the full path
};

// The choices of a conflict, as the object's conflict word keeps them.
constexpr uint32_t CONFLICT_ASK = 0, CONFLICT_NEWER = 1, CONFLICT_SUBMISSION = 2, CONFLICT_DISK = 3;

class qvxedgar_cf_dlg : public dialog_page {
 public:
  // Control ids of "ConflictingFileDlg".
  enum : int {
    ID_NAME = 201, ID_SUBMISSION_FOLDER = 202, ID_DISK_FOLDER = 203, ID_SUBMISSION_INFO = 204,
    ID_DISK_INFO = 205, ID_USE_SUBMISSION = 301, ID_USE_DISK = 302, ID_USE_NEWER = 303, ID_FOR_ALL = 304
  };
  qvxedgar_cf_dlg();
  int load() override;
  int ok() override;

  std::string file_name;
  std::string submission_folder, disk_folder;
  std::string submission_info, disk_info;  // "Unknown" when no time is stored
  bool time_known = true;
  uint32_t choice = CONFLICT_ASK;
  bool for_all = false;
};

namespace embedded_documents {

// Runs the dialog: 0 after OK (choice and for_all set), ERROR_CANCEL after
// Cancel, or the dialog layer's error when it cannot be shown.
using conflict_runner = int (*)(qvxedgar_cf_dlg* page);
// Replaces the runner (null: the dialog itself); for tests.
void set_conflict_runner(conflict_runner runner);
int run_conflict_dialog(qvxedgar_cf_dlg* page);

// Whether a name from a submission is a plain file name that may be
// written beside the loaded file: no folder delimiter, "..", drive or
// device name, or control character.
bool is_plain_file_name(const char* name);

}  // namespace embedded_documents
