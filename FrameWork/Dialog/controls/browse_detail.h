// What the browse sources (the open, save and folder requests and the cloud
// browser) share among themselves: the answer of a request outside its path
// scope, the filter list of all files, the file attribute bits and the
// sharing violation they test, the module of their messages, the folder
// test, a name's folder and a count with thousands commas.
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/strings/xstring_number_format.h"

namespace browse_detail {

// A request whose path lies outside the scope ends with this.
constexpr int OUTSIDE_SCOPE = ERROR_CANCEL | 0x100001;
constexpr char ALL_FILES[] = "All Files (*.*)\0*.*\0";  // the literal adds the closing NUL
constexpr uint32_t ATTRIBUTE_READ_ONLY = 0x1, ATTRIBUTE_HIDDEN = 0x2, ATTRIBUTE_DIRECTORY = 0x10;
// The Windows error of a file that another open holds.
constexpr int SHARING_VIOLATION = 32;

// The module whose string table holds the messages.
inline HINSTANCE strings() { return dialog_module::instance(); }

inline bool is_existing_folder(const std::string& path) {
  uint32_t attributes = 0;
  return file::get_file_attributes(path.c_str(), &attributes) >= 0 && (attributes & ATTRIBUTE_DIRECTORY);
}

// The folder part of a full name, with its closing delimiter.
inline std::string folder_of(const std::string& name) {
  const size_t cut = name.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : name.substr(0, cut + 1);
}

inline std::string with_commas(int64_t value) {
  char text[64] = {};
  xString::number_with_comma(value, text);
  return text;
}

}  // namespace browse_detail
