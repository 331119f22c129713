// File-type functions for scripts: a file's type code by content or by
// extension, what detection learnt about a file, and the translation between
// codes, their SDK names ("FT_HTML") and MIME content types.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/strings/date_format.h"

namespace {

constexpr int NOT_A_DOCUMENT = static_cast<int>(0x85000006u);
constexpr int CONTENT_TYPE_SIZE = 4096;  // with the terminator
constexpr int TYPE_NAME_SIZE = 256;      // with the terminator
constexpr int NAME_OUT_SIZE = 128;       // the longest FT name fits easily

// Detection by name: the code, or the failure's code. A code with its top
// flag bit set reads as negative, so success is told by the record.
int detect(const char* name, file_data_s* data, uint32_t* code) {
  int result = file_types::get_file_type(name, data);
  *code = data->f_type;
  if (result < 0 && uint32_t(result) != data->f_type) return result;
  return 0;
}

// The name of a code (bits 16 to 23 ignored), or an empty text.
void code_name(uint32_t code, char* out) {
  if (code == 0 || file_types::file_type_to_file_code(code, out) < 0) out[0] = 0;
}

}  // namespace

// A file name and its optional by-extension flag: the code by extension, or
// by content. `code` 0 and `*failure` set when the file cannot be examined.
int script::file_type_of_name(sp_call_s* call, int* n, uint32_t* code, int* failure) {
  *code = 0;
  *failure = 0;
  int result = 0;
  const char* name = get_parameter_as_astring(call, n, &result);
  if (result < 0) return result;
  int by_extension = 0;
  if ((result = get_optional_parameter(call, n, &by_extension)) < 0) return result;
  if ((result = check_last_parameter(call, *n)) < 0) return result;
  if (by_extension != 0) {
    *code = uint32_t(file_types::get_file_type_by_extension(name));
    return 0;
  }
  auto data = std::make_unique<file_data_s>();
  *failure = detect(name, data.get(), code);
  if (*failure < 0) *code = 0;
  return 0;
}

// The file-type code of a registered document: Mapped Text Objects and Edit
// Objects. 0 with 0x85000006 for any other handle.
int script::file_type_of_handle(sp_call_s* call, void* handle) {
  int kind = get_object_type(handle);
  if (kind == SL_HANDLE_MAPPED_TEXT) {
    mapped_data* document = find_mapped_text_object(handle);
    if (document == nullptr) {
      mb::internal("script::get_file_type_code", 1, -1);
      return ERROR_CONDITION;
    }
    return set_return_value(call, document->file_type);
  }
  if (kind == SL_HANDLE_EDIT) {
    auto* exchange = static_cast<edit_data_exchange*>(find_object(handle, SL_HANDLE_EDIT));
    if (exchange == nullptr || !edit_data_exchange::is_valid_class(exchange) || exchange->document == nullptr) {
      mb::internal("script::get_file_type_code", 2, -1);
      return ERROR_CONDITION;
    }
    return set_return_value(call, exchange->document->file_type);
  }
  set_last_error(NOT_A_DOCUMENT);
  return set_return_value(call, 0u);
}

int script::get_file_type_code(sp_call_s* call) {
  int n = 0;
  if (is_base_type_handle(call, 0)) {
    void* handle = nullptr;
    int result = get_parameter(call, &n, &handle);
    if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;
    return file_type_of_handle(call, handle);
  }
  uint32_t code = 0;
  int failure = 0;
  int result = file_type_of_name(call, &n, &code, &failure);
  if (result < 0) return result;
  if (failure < 0) {
    set_last_error(failure);
    return set_return_value(call, 0);
  }
  return set_return_value(call, code);
}

int script::get_file_type_string(sp_call_s* call) {
  int n = 0;
  uint32_t code = 0;
  int failure = 0;
  int result = file_type_of_name(call, &n, &code, &failure);
  if (result < 0) return result;
  if (failure < 0) {
    set_last_error(failure);
    return set_return_value(call, "");
  }
  char name[NAME_OUT_SIZE];
  code_name(code, name);
  return set_return_value(call, name);
}

// ---- GetFileTypeData ----

// A pair whose value is quoted text.
int script::file_type_pair(sp_call_s* call, const char* name, const char* value) {
  return set_return_cluster_pair(call, name, value, 0);
}

int script::file_type_hex_pair(sp_call_s* call, const char* name, uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return file_type_pair(call, name, text);
}

int script::file_type_data_pairs(sp_call_s* call, const char* file_name, file_data_s* data) {
  char text[NAME_OUT_SIZE];
  int result;
  // 1-2: the detected code and the extension's own code.
  if ((result = file_type_hex_pair(call, "FileTypeCode", data->f_type)) < 0) return result;
  code_name(data->f_type, text);
  if ((result = file_type_pair(call, "FileTypeString", text)) < 0) return result;
  if (data->ext_type != 0) {
    if ((result = file_type_hex_pair(call, "ExtensionTypeCode", data->ext_type)) < 0) return result;
    code_name(data->ext_type, text);
    if ((result = file_type_pair(call, "ExtensionTypeString", text)) < 0) return result;
  }
  // 3-4: description and version bytes.
  if (data->type_desc[0] && (result = file_type_pair(call, "TypeDescription", data->type_desc)) < 0) return result;
  const std::pair<const char*, uint8_t> versions[] = {
      {"VersionGroup", data->v_group}, {"VersionMajor", data->v_major}, {"VersionMinor", data->v_minor}};
  for (const auto& version : versions)
    if (version.second != 0 && (result = file_type_hex_pair(call, version.first, version.second)) < 0) return result;
  // 5-7: where the file is, its size and its times.
  std::string part(std::strlen(file_name) + 1, '\0');
  file::get_path(file_name, part.data(), int(part.size()));
  if ((result = file_type_pair(call, "FilePath", part.c_str())) < 0) return result;
  file::get_filename(file_name, part.data(), int(part.size()));
  if ((result = file_type_pair(call, "FileName", part.c_str())) < 0) return result;
  if ((result = set_return_cluster_pair(call, "FileSize", uint64_t(data->f_size))) < 0) return result;
  const std::pair<const char*, FILETIME> times[] = {{"FileCreateTime", data->f_create},
                                                    {"FileModifiedTime", data->f_modify}};
  for (const auto& time : times) {
    char stamp[64] = "";
    if (date::file_time_to_string(time.second, stamp, date::DS_ISO_8601) < 0) stamp[0] = 0;
    if ((result = file_type_pair(call, time.first, stamp)) < 0) return result;
  }
  // 8: document properties.
  const std::pair<const char*, const char*> meta[] = {
      {"MetaAuthor", data->author},   {"MetaComments", data->comments}, {"MetaDescription", data->description},
      {"MetaKeywords", data->keywords}, {"MetaOptions", data->options},   {"MetaSubject", data->subject},
      {"MetaTitle", data->title}};
  for (const auto& item : meta)
    if (item.second != nullptr && item.second[0] && (result = file_type_pair(call, item.first, item.second)) < 0)
      return result;
  // 9: the text encoding.
  const char* encoding = data->encoding == 1   ? "Unicode"
                         : data->encoding == 2 ? "Unicode BE"
                         : data->encoding == 4 ? "UTF-8"
                                               : "Unknown";
  if ((result = file_type_pair(call, "Encoding", encoding)) < 0) return result;
  // 10: image fields.
  const std::pair<const char*, uint32_t> image[] = {
      {"ImageColors", data->colors}, {"ImageWidth", data->width}, {"ImageHeight", data->height}};
  for (const auto& item : image) {
    if (item.second == 0) continue;
    std::snprintf(text, sizeof text, "%d", int(item.second));
    if ((result = file_type_pair(call, item.first, text)) < 0) return result;
  }
  if (data->transparent != 0 && (result = file_type_hex_pair(call, "TransparentColor", data->transparent)) < 0)
    return result;
  return 0;
}

int script::get_file_type_data(sp_call_s* call) {
  int n = 0;
  int result = 0;
  const char* name = get_parameter_as_astring(call, &n, &result);
  if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;
  auto data = std::make_unique<file_data_s>();
  uint32_t code = 0;
  int failure = detect(name, data.get(), &code);
  if (failure < 0) {
    set_last_error(failure);
    return set_cluster_data(call, nullptr, nullptr, 0);
  }
  return file_type_data_pairs(call, name, data.get());
}

// ---- Codes, names and content types ----

int script::file_type_code_to_string(sp_call_s* call) {
  int n = 0;
  uint32_t code = 0;
  int result = get_parameter(call, &n, &code);
  if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;
  char name[NAME_OUT_SIZE];
  if (file_types::file_type_to_file_code(code, name) < 0) {
    set_last_error(ERROR_EOD);
    return set_return_value(call, "");
  }
  return set_return_value(call, name);
}

int script::file_type_string_to_code(sp_call_s* call) {
  int n = 0;
  int result = 0;
  const char* name = get_parameter_as_astring(call, &n, &result);
  if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;
  return set_return_value(call, uint32_t(file_types::file_code_to_file_type(name)));
}

int script::content_type_to_file_type(sp_call_s* call) {
  int n = 0;
  char content_type[CONTENT_TYPE_SIZE];
  int result = get_parameter(call, &n, content_type, sizeof content_type);
  if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;
  uint32_t code = uint32_t(file_types::get_file_type_by_mime_type(content_type));
  if (code == 0) set_last_error(ERROR_EOD);
  return set_return_value(call, code);
}

int script::file_type_to_content_type(sp_call_s* call) {
  int n = 0;
  uint32_t code = 0;
  int result;
  if (is_base_type_astring(call, 0)) {
    char name[TYPE_NAME_SIZE];
    result = get_parameter(call, &n, name, sizeof name);
    if (result < 0) return result;
    code = uint32_t(file_types::file_code_to_file_type(name));
  } else {
    result = get_parameter(call, &n, &code);
    if (result < 0) return result;
  }
  if ((result = check_last_parameter(call, n)) < 0) return result;
  // A name the table does not know is a failed look-up like the others.
  char mime[TYPE_NAME_SIZE];
  if (code == 0 || file_types::get_mime_type_by_file_type(code, mime) < 0) {
    set_last_error(ERROR_EOD);
    return set_return_value(call, "");
  }
  return set_return_value(call, mime);
}
