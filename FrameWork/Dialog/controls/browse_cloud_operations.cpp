// The cloud browser's file operations; until they are built each reports
// itself as not supported.
#include "FrameWork/Dialog/controls/browse_cloud.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {
int not_yet(const char* name) {
  mb::internal(name, 1, ERROR_FUNCTION_NOT_SUPPORTED);
  return ERROR_FUNCTION_NOT_SUPPORTED;
}
}  // namespace

int vfc_browse_page::copy_path() { return not_yet("vfc_browse_page::copy_path"); }
int vfc_browse_page::delete_files() { return not_yet("vfc_browse_page::delete_files"); }
int vfc_browse_page::file_properties() { return not_yet("vfc_browse_page::file_properties"); }
int vfc_browse_page::rename_file() { return not_yet("vfc_browse_page::rename_file"); }
int vfc_browse_page::new_folder() { return not_yet("vfc_browse_page::new_folder"); }
int vfc_browse_page::paste_files() { return not_yet("vfc_browse_page::paste_files"); }
