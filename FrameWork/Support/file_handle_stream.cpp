// C streams and folder searches of the file library, and the boxes that
// explain a failed create or open to the user.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/file_io.h"
#include "FrameWork/Support/file_wide.h"
#include "FrameWork/Support/mb.h"
#include "FrameWork/Support/result_text_data.h"
#include "Platform/win_error.h"

namespace file {

namespace {

// A longer folder is cut to 508 characters plus "...", which makes 511 again.
constexpr size_t FOLDER_TEXT_MAX = 511;

// File-name part and folder part of a name; a URL keeps everything up to
// its last '/' as the folder.
void split_name(const char* name, std::string* file_name, std::string* folder) {
  std::string text(name ? name : "");
  // Either slash separates: "/home/a.txt" gives the folder "/home/" with its slash and the name
  // "a.txt". Without a separator the whole text is the file name.
  size_t cut = text.find_last_of("/\\");
  *file_name = cut == std::string::npos ? text : text.substr(cut + 1);
  *folder = cut == std::string::npos ? std::string() : text.substr(0, cut + 1);
  if (folder->empty()) {
    *folder = "(no path specified)";
    // A name that is all folder still shows something of itself.
    if (file_name->empty()) *file_name = text.substr(0, 45) + (text.size() > 45 ? "..." : "");
  }
}

// Looks the code up at 8000 plus its value, so 5 is sought at 8005. A code without a text, say
// 1234, gives "System error 1234."; the result is a string because the buffer ends with the call.
std::string error_text(int code) {
  const char* text = support::result_text::windows_error_text(8000 + code);
  if (text) return text;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "System error %d.", code);
  return buffer;
}

}  // namespace

FILE* fopen(const char* name, const char* mode) {
  if (!name || !mode) return nullptr;
  return std::fopen(name, mode);
}

// A null stream answers EOF, the same as a failed close.
int fclose(FILE* stream) { return stream ? std::fclose(stream) : EOF; }

// Returns whole items and not bytes: with size 4 and count 10, a stream holding 22 bytes gives 5.
// Null or non-positive arguments also give 0, so 0 alone does not mean the end of the file.
int fread(void* buffer, int size, int count, FILE* stream) {
  if (!buffer || !stream || size <= 0 || count <= 0) return 0;
  return int(std::fread(buffer, size_t(size), size_t(count), stream));
}

int fwrite(const void* buffer, int size, int count, FILE* stream) {
  if (!buffer || !stream || size <= 0 || count <= 0) return 0;
  return int(std::fwrite(buffer, size_t(size), size_t(count), stream));
}

// A null stream is passed on, and the C library then flushes all open output streams.
int fflush(FILE* stream) { return std::fflush(stream); }
// A null stream counts as being in error, so a check after a failed fopen does not pass.
int ferror(FILE* stream) { return stream ? std::ferror(stream) : 1; }

// A search that was started has to be ended with find_close, and not with the close used for file
// handles.
HANDLE find_first_file(const char* pattern, WIN32_FIND_DATAA* data) { return wapi_find_first_file(pattern, data); }
int find_next_file(HANDLE find, WIN32_FIND_DATAA* data) { return wapi_find_next_file(find, data); }
int find_close(HANDLE find) { return wapi_find_close(find); }

int report_open_file_error(const char* name, int code) {
  if (code == 0) return 0;
  std::string file_name, folder;
  split_name(name, &file_name, &folder);
  if (folder.size() > FOLDER_TEXT_MAX) folder = folder.substr(0, 508) + "...";
  // Drops the class bits and keeps the system's error. A failure code with nothing in its low 16
  // bits is not 0 as a whole, so it gets past the first test and shows the general box 7010.
  int error = code & 0xFFFF;
  switch (error) {
    case 0: mb::ok(nullptr, 7010, file_name.c_str(), folder.c_str()); break;
    case 2: mb::ok(nullptr, 7011, file_name.c_str(), folder.c_str()); break;
    case 3: mb::ok(nullptr, 7012, folder.c_str()); break;
    case 5: mb::ok(nullptr, 7013, file_name.c_str()); break;
    case 32: mb::ok(nullptr, 7014, file_name.c_str()); break;
    case 377: mb::ok(nullptr, 7016, file_name.c_str()); break;
    // Only here is the error itself spelled out; the boxes above each belong to one known error.
    default: mb::ok(nullptr, 7020, error_text(error).c_str(), file_name.c_str(), folder.c_str()); break;
  }
  return 0;
}

// For callers that have their own explanation: it goes into the same general box, 7020, and null
// shows as empty text. The result is 0 whether or not the caller expected an error.
int report_open_file_error(const char* name, const char* error_text) {
  std::string file_name, folder;
  split_name(name, &file_name, &folder);
  mb::ok(nullptr, 7020, error_text ? error_text : "", file_name.c_str(), folder.c_str());
  return 0;
}

}  // namespace file
