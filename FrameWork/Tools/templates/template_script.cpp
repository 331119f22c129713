// Filling a new document from a template script: the script is found in
// the extension and script folders, run at its "create_content" function,
// and the text it returns becomes the document.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text_data.h"
#include "FrameWork/Support/core/script_run.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Tools/templates/file_template.h"

namespace {

// 1,048,576 bytes; template_script_fill cuts longer text to this length.
constexpr size_t TEMPLATE_SCRIPT_MAX_TEXT = 0x100000;
// Compared with the low 20 bits of a result code, after the severity bits are masked off.
constexpr int TEMPLATE_SHARING_VIOLATION = 32;

// A leading slash of either kind or a drive letter with a colon counts, so "C:form.ls" is
// qualified too. An empty name is not: name[1] is read only after a letter.
bool template_script_qualified(const char* name) {
  return name[0] == '/' || name[0] == '\\' ||
         (((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')) && name[1] == ':');
}

// Ignores case for ASCII letters. The loop stops at the shorter string's end, and the last
// comparison then tells a full match from a prefix: "ERROR_NONE" against "ERROR_NONE2" compares 0
// with '2' and fails.
bool template_script_same(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return *a == *b;
}

// The script's text from the first place that reads: its own path when
// qualified, then the user's extensions, the user templates, the program's
// extensions and scripts. A sharing violation stops the search.
int template_script_find(const char* name, xStringPool* pool, std::string* found) {
  // This code comes back unchanged if no place at all is tried.
  int rc = ERROR_FILE | 2;
  if (template_script_qualified(name)) {
    rc = pool->append_from_file(name);
    if (rc >= 0) {
      *found = name;
      return 0;
    }
    // Other failures of a qualified name fall through to the folders below.
    if ((rc & 0xFFFFF) == TEMPLATE_SHARING_VIOLATION) return rc;
  }
  char app_data[APP_PATH_SIZE] = "";
  file::get_application_data_path(app_data, 0);
  const std::string program = support::program_folder();
  const std::string folders[] = {std::string(app_data) + "Extensions/", program + "Templates/User/",
                                 program + "Scripts/Extensions/", program + "Scripts/"};
  for (const std::string& folder : folders) {
    // An empty base would leave a relative path such as "Extensions/", which would be looked up in
    // the current directory.
    if (folder.empty() || folder[0] != '/') continue;
    const std::string path = folder + name;
    // Anything an earlier failed read left in the pool must not precede this script's text.
    pool->reset();
    rc = pool->append_from_file(path.c_str());
    if (rc >= 0) {
      *found = path;
      return 0;
    }
    // A copy in use ends the search, so a copy from a later folder is not run in its place.
    if ((rc & 0xFFFFF) == TEMPLATE_SHARING_VIOLATION) return rc;
  }
  return rc;
}

int template_script_fill(mapped_data* document, const std::string& text) {
  md_change_s change{};
  if (const int rc = document->transaction_open(nullptr, &change); rc < 0) return rc;
  edit_area_s end{};
  document->get_native_end_of_file(&end);
  // The region runs from the start to the end of the file, so the write replaces the whole
  // content.
  md_segment_s segment{};
  segment.region = {0, 0, end.end_x, end.end_y};
  // The segment takes a writable pointer, so the text is copied into a local string that outlives
  // the write.
  std::string copy = text.substr(0, TEMPLATE_SCRIPT_MAX_TEXT);
  segment.text = copy.data();
  const int rc = document->write_segment(&segment);
  // Closed before the result is looked at, so a failed write does not leave the transaction open.
  document->transaction_close();
  return rc < 0 ? rc : 0;
}

}  // namespace

int file_template::load_from_script(mapped_data* document, const char* script_name, const char* name,
                                    const char* options) {
  if (document == nullptr || script_name == nullptr || script_name[0] == 0) return ERROR_PARAMETER;
  // 1. Only a new document.
  if (document->total_edits != 0) {
    mb::internal("file_template::load_from_script", 1, -1);
    return ERROR_CONDITION;
  }
  // 2. The script.
  xStringPool source{"File Template"};
  std::string found;
  if (const int rc = template_script_find(script_name, &source, &found); rc < 0) {
    const char* text = support::result_text::system_error_text(rc & 0xFFFFF);
    mb::ok(instance(), file_template_messages::SCRIPT_MISSING, script_name, text ? text : "");
    return rc;
  }
  // 3. Its create_content (name, options).
  script object;
  sl_run_param_s parameters{};
  parameters.entry[0].kind = SL_RUN_PARAM_STRING;
  // A null name or options reaches the script as an empty string, so create_content gets two
  // strings in either case.
  parameters.entry[0].string = name ? name : "";
  parameters.entry[1].kind = SL_RUN_PARAM_STRING;
  parameters.entry[1].string = options ? options : "";
  sl_run_s request{};
  std::snprintf(request.run_name, sizeof request.run_name, "%s", "FileNewTemplate");
  // The request holds plain pointers to found, source and parameters, which must all live until
  // run returns.
  request.file_name = found.c_str();
  request.source = &source;
  request.entry = "create_content";
  request.parameters = &parameters;
  const int run = object.run(&request);
  // 4. A failed run.
  const int result = run < 0 ? run : request.result;
  // A failure to run at all takes precedence over the script's own result.
  if (result < 0) {
    mb::ok(instance(), file_template_messages::SCRIPT_ERRORS, script_name, static_cast<uint32_t>(result));
    return result;
  }
  // 5. What it returned.
  const char* returned = request.return_block.type == SL_TYPE_STRING ? request.return_block.string : nullptr;
  // A value of another type and an empty string are treated alike: a message is shown and the
  // document is not touched.
  if (returned == nullptr || returned[0] == 0) {
    mb::ok(instance(), file_template_messages::SCRIPT_RESULT, script_name);
    return result;
  }
  // The whole returned text must match, in either case of letters; a longer text that merely
  // begins with one of these words is inserted as content.
  if (template_script_same(returned, "ERROR_CANCEL")) return ERROR_CANCEL;
  if (template_script_same(returned, "ERROR_NONE")) return 0;
  return template_script_fill(document, returned);
}
