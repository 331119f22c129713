// C streams and folder searches of the file library, and the boxes that
// explain a failed create or open to the user.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Support/files/file_cloud_seam.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_path_detail.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/files/file_wide.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_text_data.h"
#include "FrameWork/Support/strings/xstring_shorten.h"
#include "Platform/win_error.h"

namespace file {

namespace {

// Routes C streams and folder searches either to the cloud connector or to the C runtime and the
// platform. Opening calls choose by the name; the calls that follow choose by asking whether the
// stream or search handle is a cloud one, so no state is kept here. The reports split a name into
// file and folder, pick a message box from the low half of the result code and return 0.
constexpr size_t FOLDER_TEXT_MAX = 511;

using detail::MAX_PATH_TEXT;
constexpr int SHORT_NAME_SIZE = 48;

// Step 1 of a report: the file-name part and the folder part of a name; a
// URL without its file name serves as the folder.
void split_name(const char* name, std::string* file_name, std::string* folder) {
  std::string text(name ? name : "");
  // Cutting to MAX_PATH_TEXT - 1 characters keeps the later copies of text.size() + 1 bytes inside
  // buffers of MAX_PATH_TEXT.
  text.resize(strnlen(text.c_str(), MAX_PATH_TEXT - 1));
  auto part = std::make_unique<char[]>(MAX_PATH_TEXT);
  part[0] = 0;
  get_filename(text.c_str(), part.get(), MAX_PATH_TEXT);
  *file_name = part.get();
  part[0] = 0;
  if (get_uri_scheme(text.c_str(), nullptr) != URI_SCHEME_NONE) {
    std::memcpy(part.get(), text.c_str(), text.size() + 1);
    clip_uri_filename(part.get());
  } else {
    get_path(text.c_str(), part.get(), MAX_PATH_TEXT);
  }
  *folder = part.get();
  // With a folder, the parts stand as they are. Without one, a found file name is still kept; only
  // when both are empty does the shortened raw text stand in as the file name.
  if (!folder->empty()) return;
  *folder = "(no path specified)";
  if (!file_name->empty()) return;
  char shortened[MAX_PATH_TEXT];
  std::memcpy(shortened, text.c_str(), text.size() + 1);
  xString::trail_off(shortened, SHORT_NAME_SIZE);
  shortened[SHORT_NAME_SIZE - 1] = 0;
  *file_name = shortened;
}

// Returns a string rather than a pointer, because the fallback text is built in a local buffer:
// 1234 without a system text gives "System error 1234."
std::string error_text(int code) {
  const char* text = support::result_text::system_error_text(code);
  if (text) return text;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "System error %d.", code);
  return buffer;
}

}  // namespace

FILE* fopen(const char* name, const char* mode) {
  if (!name || !mode) return nullptr;
  if (is_file_cloud(name)) return file_cloud::fopen(name, mode);
  return std::fopen(name, mode);
}

int fclose(FILE* stream) {
  if (!stream) return EOF;
  if (file_cloud::is_cloud_handle(stream)) return file_cloud::fclose(stream, 0);
  return std::fclose(stream);
}

int fread(void* buffer, int size, int count, FILE* stream) {
  // The sizes are signed here and size_t below, so a negative count let through would turn into a
  // huge one.
  if (!buffer || !stream || size <= 0 || count <= 0) return 0;
  return int(std::fread(buffer, size_t(size), size_t(count), stream));
}

int fwrite(const void* buffer, int size, int count, FILE* stream) {
  if (!buffer || !stream || size <= 0 || count <= 0) return 0;
  // The stream is marked before the bytes go out, so a short or failed write leaves it marked too.
  if (file_cloud::is_cloud_handle(stream)) file_cloud::fwrite_dirty(stream);
  return int(std::fwrite(buffer, size_t(size), size_t(count), stream));
}

int fflush(FILE* stream) { return std::fflush(stream); }
int ferror(FILE* stream) { return stream ? std::ferror(stream) : 1; }

HANDLE find_first_file(const char* pattern, WIN32_FIND_DATAA* data) {
  if (pattern && is_file_cloud(pattern)) return file_cloud::find_first_file(pattern, data);
  return wapi_find_first_file(pattern, data);
}

int find_next_file(HANDLE find, WIN32_FIND_DATAA* data) {
  if (file_cloud::is_cloud_handle(find)) return file_cloud::find_next_file(find, data);
  return wapi_find_next_file(find, data);
}

int find_close(HANDLE find) {
  if (file_cloud::is_cloud_handle(find)) return file_cloud::find_close(find);
  return wapi_find_close(find);
}

int report_open_file_error(const char* name, int code) {
  if (code == 0) return 0;
  std::string file_name, folder;
  split_name(name, &file_name, &folder);
  // 508 characters and three dots make exactly FOLDER_TEXT_MAX, 511.
  if (folder.size() > FOLDER_TEXT_MAX) folder = folder.substr(0, 508) + "...";
  // The low 16 bits carry the Windows error and the upper bits the result class. A sharing
  // violation, 32, thus selects box 7014, and a code with a class but no Windows error lands in
  // case 0.
  int error = code & 0xFFFF;
  switch (error) {
    case 0: mb::ok(nullptr, 7010, file_name.c_str(), folder.c_str()); break;
    case 2: mb::ok(nullptr, 7011, file_name.c_str(), folder.c_str()); break;
    case 3: mb::ok(nullptr, 7012, folder.c_str()); break;
    case 5: mb::ok(nullptr, 7013, file_name.c_str()); break;
    case 32: mb::ok(nullptr, 7014, file_name.c_str()); break;
    case 377: mb::ok(nullptr, 7016, file_name.c_str()); break;
    default: mb::ok(nullptr, 7020, error_text(error).c_str(), file_name.c_str(), folder.c_str()); break;
  }
  return 0;
}

// The parameter hides the helper of the same name, so the caller's text is shown unchanged.
int report_open_file_error(const char* name, const char* error_text) {
  std::string file_name, folder;
  split_name(name, &file_name, &folder);
  mb::ok(nullptr, 7020, error_text ? error_text : "", file_name.c_str(), folder.c_str());
  return 0;
}

}  // namespace file
