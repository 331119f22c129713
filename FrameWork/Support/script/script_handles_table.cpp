// Display names of the built-in handle types, as descriptions and the
// debugger views show them.
#include "FrameWork/Support/script/script_handles.h"

namespace {

constexpr const char* TYPE_NAMES[SL_HANDLE_BUILT_IN_COUNT] = {
    "Basic File Object",  "Mapped Text Object", "Edit Object",         "Pool Object",
    "Log Object",         "Word Parse Object",  "CSV Object",          "MD5 Digest Object",
    "Folder Enum Object", "FTP Object",         "HTTP Object",         "Zip Object",
    "Data Sheet Object",  "Clipboard Object",   "Console Object",      "Data Object",
    "Image Object",       nullptr,              "JSON Object",         "Process Object (handle)",
    "Word Parse Object",  "Data Workbook Object",
};

}  // namespace

const char* sl_handle_type_name(int32_t type) {
  if (type < 0 || type >= SL_HANDLE_BUILT_IN_COUNT) return nullptr;
  return TYPE_NAMES[type];
}
