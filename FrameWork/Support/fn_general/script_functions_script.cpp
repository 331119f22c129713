// Script-file functions: crunching a script into its distributable form,
// signing a script's text and checking its signature, reading its comment
// pragmas, and the run's permission words.
#include "FrameWork/Support/fn_general/script_functions_script.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "FrameWork/Support/strings/encoding.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_general/script_functions.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_crunch.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/clock.h"
#include "Platform/signing.h"

namespace {

constexpr int SCRIPT_PATH_LIMIT = 4096;
constexpr size_t LINE_LIMIT = 1048575;
constexpr uint64_t FILE_TIME_UNIX_EPOCH = 116444736000000000ull;  // 1970 in 100 ns ticks since 1601

std::string_view pool_text(xStringPool* pool) {
  int size = pool->get_pool_size();
  const char* text = size > 0 ? pool->get_string_pointer(0) : nullptr;
  return text ? std::string_view(text, size_t(size)) : std::string_view();
}

// ---- Signing ----

int append_parameter_block(xStringPool* pool, uint64_t file_time) {
  char block[160];
  std::snprintf(block, sizeof block, "\r\n%s\r\n%s%llu\r\n%s", SL_SIGN_PARAMS_BEGIN, SL_SIGN_TIMESTAMP,
                static_cast<unsigned long long>(file_time), SL_SIGN_PARAMS_END);
  int result = pool->append_string(block);
  return result < 0 ? result : 0;
}

int append_signature_block(xStringPool* pool, const std::vector<unsigned char>& signature) {
  std::string block = std::string("\r\n") + SL_SIGN_BEGIN + "\r\n";
  char line[SL_SIGN_BYTES_PER_LINE / 3 * 4 + 4];
  for (size_t at = 0; at < signature.size(); at += SL_SIGN_BYTES_PER_LINE) {
    int count = static_cast<int>(std::min<size_t>(SL_SIGN_BYTES_PER_LINE, signature.size() - at));
    encoding::base64_encode_line(signature.data() + at, line, count, 0);
    block += "// ";
    block += line;
    block += "\r\n";
  }
  block += SL_SIGN_END;
  int result = pool->append_string(block.c_str(), static_cast<int>(block.size()));
  return result < 0 ? result : 0;
}

// ---- Checking ----

// Lines of a text, each without its line end (CR LF, LF or CR).
class line_reader {
 public:
  explicit line_reader(std::string_view text) : text(text) {}
  bool next(std::string_view* line, size_t* start) {
    if (at >= text.size()) return false;
    *start = at;
    size_t end = at;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    *line = text.substr(at, std::min(end - at, LINE_LIMIT));
    at = end;
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n') ++at;
    return true;
  }

 private:
  std::string_view text;
  size_t at = 0;
};

std::string_view trim_right(std::string_view line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  return line;
}

bool is_blank(std::string_view line) {
  for (char c : line)
    if (c != ' ' && c != '\t' && c != '\f' && c != '\v') return false;
  return true;
}

// One Base64 piece of the signature block: its bytes appended; false when
// the line does not decode.
bool append_signature_line(std::string_view line, std::vector<unsigned char>* signature) {
  if (line.substr(0, 2) == "//") line.remove_prefix(2);
  while (!line.empty() && std::strchr(" \t\r\n\f\b", line.front())) line.remove_prefix(1);
  line = trim_right(line);
  if (line.empty()) return true;
  std::string text(line);
  std::vector<uint8_t> bytes(text.size() / 4 * 3 + 3);
  int count = 0;
  if (encoding::base64_decode_line(text.c_str(), bytes.data(), &count) != 0) return false;
  signature->insert(signature->end(), bytes.begin(), bytes.begin() + count);
  return true;
}

struct signed_parts {
  size_t content_end = 0;
  int64_t signing_time = 0;  // seconds since 1970
  std::vector<unsigned char> signature;
};

// Steps 3 to 5 of checking: the signing time, the content's end and the
// signature; 0 or SL_SIGN_BAD_BLOCK.
int read_signed_parts(std::string_view text, signed_parts* parts) {
  line_reader lines(text);
  std::string_view line;
  size_t start = 0;
  bool in_params = false, have_time = false, found = false;
  while (lines.next(&line, &start)) {
    std::string_view bare = trim_right(line);
    if (bare == SL_SIGN_BEGIN) {
      found = true;
      break;
    }
    if (bare == SL_SIGN_PARAMS_BEGIN) in_params = true;
    else if (bare == SL_SIGN_PARAMS_END) in_params = false;
    else if (in_params && line.substr(0, std::strlen(SL_SIGN_TIMESTAMP)) == SL_SIGN_TIMESTAMP) {
      std::string_view digits = trim_right(line.substr(std::strlen(SL_SIGN_TIMESTAMP)));
      uint64_t ticks = 0;
      auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), ticks);
      if (error == std::errc() && end == digits.data() + digits.size() && ticks >= FILE_TIME_UNIX_EPOCH) {
        parts->signing_time = static_cast<int64_t>((ticks - FILE_TIME_UNIX_EPOCH) / 10000000);
        have_time = true;
      }
    }
  }
  if (!found) return SL_SIGN_BAD_BLOCK;
  parts->content_end = start;
  if (start >= 2 && text.substr(start - 2, 2) == "\r\n") parts->content_end -= 2;
  if (!have_time) parts->signing_time = static_cast<int64_t>(std::time(nullptr));
  bool ended = false;
  while (lines.next(&line, &start)) {
    if (trim_right(line) == SL_SIGN_END) {
      ended = true;
      break;
    }
    if (!append_signature_line(line, &parts->signature)) return SL_SIGN_BAD_BLOCK;
  }
  if (!ended) return SL_SIGN_BAD_BLOCK;
  while (lines.next(&line, &start))
    if (!is_blank(line)) return SL_SIGN_BAD_BLOCK;
  return 0;
}

}  // namespace

int sl_signing_store_folder(char* folder, int size) {
  if (!folder || size <= 1) return ERROR_PARAMETER;
  if (ini::get_single_entry(SL_SETTINGS_FILE, "Code Signing", "Certificate Folder", folder, size) == 0 && folder[0])
    return 0;
  std::snprintf(folder, size_t(size), "%sCertificates/", ini::get_settings_folder().c_str());
  return 0;
}

// Where trusted signers come from besides the system's CAs: the signing
// folder's certificates and the files or folders that the setting
// "Trusted Certificates" of "Code Signing" lists, separated by ';'.
static std::vector<std::string> sl_signing_trust_locations() {
  std::vector<std::string> locations;
  char folder[SCRIPT_PATH_LIMIT];
  sl_signing_store_folder(folder, sizeof folder);
  locations.emplace_back(folder);
  char more[SCRIPT_PATH_LIMIT] = "";
  if (ini::get_single_entry(SL_SETTINGS_FILE, "Code Signing", "Trusted Certificates", more, sizeof more) != 0)
    return locations;
  std::string_view rest(more);
  while (!rest.empty()) {
    const size_t split = rest.find(';');
    std::string_view item = rest.substr(0, split);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    if (!item.empty()) locations.emplace_back(item);
    rest = split == std::string_view::npos ? std::string_view() : rest.substr(split + 1);
  }
  return locations;
}

// ---- The signing and checking services ----

int script::script_sign(xStringPool* pool, const char* certificate) {
  (void)certificate;  // the first usable certificate of the store signs
  if (!pool) return ERROR_PARAMETER;
  // 1. A signed script is not signed again.
  std::string_view text = pool_text(pool);
  if (text.size() > 1 && text.substr(1).find(SL_SIGN_BEGIN) != std::string_view::npos) return SL_SIGN_ALREADY_SIGNED;
  // 2. The parameter block stays even when signing fails.
  int result = append_parameter_block(pool, platform::system_time_ticks());
  if (result < 0) return result;
  // 3 to 5.
  char store[SCRIPT_PATH_LIMIT];
  sl_signing_store_folder(store, sizeof store);
  std::vector<unsigned char> signature;
  text = pool_text(pool);
  result = platform::code_sign(store, text.data(), text.size(), &signature);
  if (result != 0) return result;
  // 6.
  return append_signature_block(pool, signature);
}

int script::script_verify_signature(const char* file, const unsigned char* serial, int serial_length) {
  // 1.
  if (!file || !file[0]) return SL_SIGN_NO_FILE;
  xStringPool pool("ScriptVerify");
  int result = pool.append_from_file(file, file::FO_READ | file::FO_SHARE_READ | file::FO_NO_ERROR_REPORT);
  if (result < 0) return result;
  // 2. A crunched file is checked on its text.
  std::string_view text = pool_text(&pool);
  xStringPool plain("ScriptVerify");
  if (sl_is_crunched(text.data(), text.size())) {
    if (sl_crunch_unpack(text.data(), static_cast<int>(text.size()), &plain) < 0) return ERROR_SYNTAX;
    text = pool_text(&plain);
  }
  // 3 to 5.
  signed_parts parts;
  result = read_signed_parts(text, &parts);
  if (result < 0) return result;
  if (parts.signature.empty()) return SL_SIGN_BAD_BLOCK;
  // 6 to 8, and the signer's chain must end at a trusted certificate.
  const std::vector<std::string> trusted = sl_signing_trust_locations();
  return platform::code_verify(text.data(), parts.content_end, parts.signature.data(), parts.signature.size(),
                               parts.signing_time, serial, serial && serial_length > 0 ? size_t(serial_length) : 0,
                               &trusted);
}

// ---- Handlers ----

int script::script_crunch(sp_call_s* call) {
  int n = 0, flags = SL_CRUNCH_ENCRYPT;
  char source_path[SCRIPT_PATH_LIMIT], destination[SCRIPT_PATH_LIMIT];
  int result = get_parameter(call, &n, source_path, sizeof source_path);
  if (result >= 0) result = get_parameter(call, &n, destination, sizeof destination);
  if (result >= 0) result = get_optional_parameter(call, &n, &flags);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  // 1.
  xStringPool source("cx:crunch");
  result = source.append_from_file(source_path, file::FO_READ | file::FO_SHARE_READ | file::FO_NO_ERROR_REPORT);
  if (result < 0) {
    set_last_error(result | SL_CRUNCH_SOURCE_FLAG);
    return set_return_value(call, static_cast<uint32_t>(result | SL_CRUNCH_SOURCE_FLAG));
  }
  // 2 and 3.
  xStringPool output("cx:crunch");
  sl_crunch_s request{&source, &output, source_path, nullptr, nullptr, uint32_t(flags) | SL_CRUNCH_WANT_LOG};
  result = crunch_code(&request);
  std::unique_ptr<class log> compile_log(request.error_log);
  if (result < 0) {
    functions.last_error_log = std::move(compile_log);
    set_last_error(result);
    return set_return_value(call, static_cast<uint32_t>(result));
  }
  // 4.
  result = output.write_to_file(destination[0] ? destination : source_path);
  if (result < 0) {
    set_last_error(result | SL_CRUNCH_DESTINATION_FLAG);
    return set_return_value(call, static_cast<uint32_t>(result | SL_CRUNCH_DESTINATION_FLAG));
  }
  return set_return_value(call, 0u);
}

int script::script_get_comments(sp_call_s* call) {
  int n = 0;
  char path[SCRIPT_PATH_LIMIT];
  int absent = get_optional_parameter(call, &n, path, sizeof path);
  int result = absent < 0 ? absent : check_last_parameter(call, n);
  if (result < 0) return result;
  // 1. Absent or empty: the running script's own file.
  if (absent == 1 || !path[0]) std::snprintf(path, sizeof path, "%s", file_path);
  // 2.
  xStringPool source("cx:comments");
  result = path[0] ? source.append_from_file(path, file::FO_READ | file::FO_SHARE_READ | file::FO_NO_ERROR_REPORT)
                   : ERROR_FILE | 2;
  if (result < 0) {
    set_last_error(result);
    return set_return_value(call, "");
  }
  if (source.get_pool_size() <= 0) return set_return_value(call, "");
  // 3.
  xStringPool lines("cx:comments");
  lines.set_new_lines_flag(1);  // one comment a line, ended by CR LF
  result = uncrunch_code(&source);
  if (result >= 0) result = pragma_get_comments(&source, &lines);
  if (result < 0) {
    set_last_error(result);
    return set_return_value(call, "");
  }
  // 4.
  std::string_view text = pool_text(&lines);
  return set_return_value(call, text.data() ? text.data() : "", static_cast<int>(text.size()));
}

int script::script_get_permissions(sp_call_s* call) {
  int n = 0, index = 0;
  int result = get_parameter(call, &n, &index);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  if (index == 0) return set_return_value(call, static_cast<int64_t>(static_cast<int32_t>(tools.permission_0)));
  if (index >= 1 && index <= 3) return set_return_value(call, static_cast<int64_t>(tools.permission[index - 1]));
  set_last_error(ERROR_RANGE);
  return set_return_value(call, 0);
}

int script::script_sign(sp_call_s* call) {
  int n = 0;
  char path[SCRIPT_PATH_LIMIT];
  int result = get_parameter(call, &n, path, sizeof path);
  if (result < 0) return result;
  const char* certificate = nullptr;
  if (!is_last_parameter(call, n)) {
    certificate = get_parameter_as_astring(call, &n, &result);
    if (result < 0) return result;
  }
  if ((result = check_last_parameter(call, n)) < 0) return result;
  // 1.
  HANDLE file = file::open(path, file::FO_WRITE | file::FO_SHARE_READ | file::FO_NO_ERROR_REPORT, &result);
  if (file == INVALID_HANDLE_VALUE) {
    if (result >= 0) result = ERROR_FILE;
    set_last_error(result);
    return set_return_value(call, static_cast<uint32_t>(result));
  }
  // 2.
  xStringPool pool("SignScript");
  result = pool.append_from_file(file, 0, -1);
  int end = pool.get_pool_size();
  if (result >= 0) result = script_sign(&pool, certificate);
  // 3. Only the appended lines are written.
  if (result >= 0) {
    std::string_view text = pool_text(&pool);
    result = file::write(file, text.data() + end, static_cast<int>(text.size()) - end, uint64_t(end));
    if (result < 0) result |= SL_SIGN_WRITE_FLAG;
  }
  file::close(file);
  if (result < 0) {
    set_last_error(result);
    return set_return_value(call, static_cast<uint32_t>(result));
  }
  return set_return_value(call, 0);
}

int script::script_verify_signature(sp_call_s* call) {
  int n = 0;
  char path[SCRIPT_PATH_LIMIT];
  int absent = get_optional_parameter(call, &n, path, sizeof path);
  int result = absent < 0 ? absent : check_last_parameter(call, n);
  if (result < 0) return result;
  const char* file = absent == 1 ? file_path : path;
  result = script_verify_signature(file, nullptr, 0);
  if (result < 0) set_last_error(result);
  return set_return_value(call, static_cast<uint32_t>(result));
}
