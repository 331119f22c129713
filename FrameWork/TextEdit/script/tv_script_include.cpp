#include "FrameWork/TextEdit/script/tv_script_include.h"

#include <cstring>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/TextEdit/script/tv_script_run.h"
#include "FrameWork/TextEdit/view/text_view.h"

namespace {

constexpr uint32_t INCLUDE_SCRIPT_TYPE = 26640;
constexpr int INCLUDE_PATH_SIZE = 4096;
constexpr const char* NO_INCLUDE = "No #include statement found.";

std::string include_trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// A name of the includes folder may not leave it: no root, drive or
// parent step.
bool include_stays_inside(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos) return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

bool tv_ide_host() {
  const dll_control_s* app = support::app();
  return app != nullptr && (app->flags & TV_IDE_HOST_FLAG) != 0;
}

int tv_include_target(const std::string& line, const std::string& script_file, const std::string& program_folder,
                      std::string* path, std::string* message) {
  // 2.
  if (line.find("#include") == std::string::npos) {
    *message = NO_INCLUDE;
    return TV_SCRIPT_NOT_RUNNING;
  }
  // 3. From the first quote or angle bracket to its partner.
  const size_t open = line.find_first_of("\"<");
  std::string name;
  bool angle = false;
  if (open != std::string::npos) {
    angle = line[open] == '<';
    const size_t close = line.find(angle ? '>' : '"', open + 1);
    const size_t end = close == std::string::npos ? line.size() : close + 1;
    name = include_trimmed(line.substr(open, end - open < INCLUDE_PATH_SIZE ? end - open : INCLUDE_PATH_SIZE - 1));
  }
  if (name.size() < 3) {
    *message = NO_INCLUDE;
    return TV_NO_INCLUDE;
  }
  // 4. and 5.
  if (name.back() != (angle ? '>' : '"')) {
    *message = "Statement syntax error.";
    return ERROR_SYNTAX;
  }
  name = include_trimmed(name.substr(1, name.size() - 2));
  char joined[INCLUDE_PATH_SIZE] = "";
  int result = 0;
  if (angle) {
    if (!include_stays_inside(name)) {
      *message = "Statement syntax error.";
      return ERROR_SYNTAX;
    }
    const std::string folder = program_folder + "Scripts/Includes/";
    result = file::add_paths(folder.c_str(), name.c_str(), joined, sizeof joined);
  } else if (script_file.empty() || file::is_qualified_filename(name.c_str())) {
    if (name.size() >= INCLUDE_PATH_SIZE) result = ERROR_OVERFLOW;
    else std::strcpy(joined, name.c_str());
  } else {
    const size_t slash = script_file.find_last_of("/\\");
    if (slash == std::string::npos) {
      *message = "Script does not have a valid source path.";
      return ERROR_FILE;
    }
    const std::string folder = script_file.substr(0, slash + 1);
    result = file::add_paths(folder.c_str(), name.c_str(), joined, sizeof joined);
  }
  // 6.
  // (add_paths answers 0x80080000 for a join longer than a path.)
  if (result == ERROR_OVERFLOW || result == result_code(0x80080000u)) {
    *message = "Invalid Path Size.";
    return ERROR_OVERFLOW;
  }
  if (result < 0) {
    *message = "";
    return result;
  }
  *path = joined;
  return 0;
}

int tv_script_open_include(text_view* view) {
  if (!tv_ide_host() || view == nullptr || view->document == nullptr ||
      view->document->file_type != INCLUDE_SCRIPT_TYPE)
    return 0;
  // 1.
  if (view->select_mode != 0) {
    mb::ok("Deselect prior to using this function.", "X", "5031");
    return TV_SCRIPT_NOT_RUNNING;
  }
  std::vector<char> text(static_cast<size_t>(view->document->max_line_length) + 16);
  int length = 0;
  if (view->document->read_line(view->caret_line, text.data(), &length) < 0) length = 0;
  const char* file_name = view->document->get_filename();
  std::string path, message;
  int result = tv_include_target(std::string(text.data(), static_cast<size_t>(length)), file_name ? file_name : "",
                                 support::program_folder(), &path, &message);
  if (result < 0) {
    if (result == ERROR_SYNTAX) mb::ok(message.c_str(), "X", nullptr, "Check that the statement syntax is valid.");
    else if (!message.empty()) mb::ok(message.c_str(), "X");
    else mb::internal("text_view::script_open_file", 1, result);
    return result;
  }
  // 7.
  dll_control_s* app = support::app();
  if (app == nullptr || app->open_file == nullptr) {
    mb::internal("text_view::script_open_file", 2, -1);
    return ERROR_CONTEXT;
  }
  include_open_request_s request{path.c_str(), static_cast<int32_t>(INCLUDE_SCRIPT_TYPE), 0};
  result = app->open_file(&request);
  return result < 0 ? result : 0;
}
