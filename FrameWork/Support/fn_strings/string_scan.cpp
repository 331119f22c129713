// ScanString's list scan over the string library's list readers.
#include "FrameWork/Support/fn_strings/string_scan.h"

#include "FrameWork/Support/strings/xstring_list.h"

namespace sl_strings {

int scan_list(const char* list, const char* item, int with_case, int kind) {
  return with_case ? xString::scan_list(list, item, kind) : xString::scan_list_nc(list, item, kind);
}

}  // namespace sl_strings
