// The EDGAR module's command verbs over random command lines: the input
// picks a verb and a run of named items whose values it fills (paths are
// kept as names inside a scratch folder), and the first part of the input
// is SetEntryProperties' parameter text. Whatever they hold, the verb answers
// with a result line and writes nothing outside the scratch folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FrameWork/Frame/frame/command_line.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Support/core/app_record.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/shell/module_control.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Platform/process.h"
#include "Platform/user_interface.h"

namespace {

namespace fs = std::filesystem;

const char* const verb_names[] = {
    "ConvertProject",      "CreateProject",         "DecompressEIS",   "DeleteDocument",  "ExtractEDGARArchive",
    "GetAcceptanceMessage", "GetDocument",          "GetDocumentList", "GetDocumentTypeList", "GetEntryProperties",
    "GetFormData",         "GetFormTemplate",       "GetFormTypeList", "GetProjectProperties", "GetSeriesClassList",
    "InsertDocument",      "PutDocument",           "PutFormData",     "PutProjectProperties", "QueueSubmit",
    "RenameDocument",      "SetEntryProperties",    "Submit",          "UpdateDocuments", "Validate"};

// Item names; the first ones take a path, which is kept inside the folder.
const char* const item_names[] = {"project",    "infile",        "outfile",     "parameterfile", "ExistingName",
                                  "NewName",    "SubmittedFile", "DocumentNumber", "Type",       "Description",
                                  "CreateFile", "Form",          "FormType",    "Accession",     "CIK",
                                  "Password",   "NoFileRename",  "UpdateDocuments", "Verbose",   "HTML",
                                  "NoID",       "DoNotGetMail",  "CreateEnhancedMessage", "Live", "parameters"};
constexpr int PATH_ITEMS = 7;

std::string fuzz_verbs_take(const uint8_t*& data, size_t& size) {
  if (size == 0) return {};
  size_t length = data[0];
  ++data;
  --size;
  if (length > size) length = size;
  std::string piece(reinterpret_cast<const char*>(data), length);
  data += length;
  size -= length;
  return piece;
}

// A value that stays one item of the command line: no quotes, no line ends.
std::string fuzz_verbs_value(std::string text) {
  for (char& c : text)
    if (c == '"' || c == 0 || c == '\r' || c == '\n') c = '_';
  return text;
}

// A file name inside the folder: no delimiters, no drive, no parent step.
// The value's first byte picks the extension (or one of the project's
// own files).
std::string fuzz_verbs_path(const std::string& folder, std::string text) {
  static const char* const extensions[] = {".pqp", ".eis", ".xml", ".htm", ".jpg", ".gif", ".txt", ".png", ""};
  const unsigned pick = text.empty() ? 0 : static_cast<unsigned char>(text[0]);
  if (pick % 16 == 15) return folder + "/a.htm";
  if (pick % 16 == 14) return folder + "/p.pqp";
  for (char& c : text)
    if (c == '/' || c == '\\' || c == ':' || c == '"' || c == 0 || c == '\r' || c == '\n' || c == '.') c = '_';
  if (text.empty()) text = "p";
  return folder + "/" + text.substr(0, 60) + extensions[pick % std::size(extensions)];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = [] {
    platform::ui_set_quiet(true);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qvxedgar_man::set_app_data(support::app(), 1);
    qvxedgar_man::instance().load_forms_library(EDGAR_FORMS_FILE);
    static edit_manager manager;
    manager.init();
    support::app()->edit_manager = &manager;
    const std::string made =
        (fs::temp_directory_path() / ("fuzz_qvxedgar_verbs_" + std::to_string(platform::current_process_id()))).string();
    fs::create_directories(made + "/mail");
    std::snprintf(edgar_prefs::preferences().mailbox_path, sizeof edgar_prefs::preferences().mailbox_path, "%s/mail",
                  made.c_str());
    return made;
  }();
  // A fresh project of two documents each run.
  std::ofstream(folder + "/a.htm") << "<html><body>a</body></html>\n";
  std::ofstream(folder + "/b.htm") << "<html><body>b</body></html>\n";
  {
    command_line make;
    const std::string text = "/CreateProject /project:\"" + folder + "/p.pqp\" /FormType:10-K /infile:\"" + folder +
                             "/a.htm\" /infile:\"" + folder + "/b.htm\" /result:\"" + folder + "/made.txt\"";
    make.parse_command_line(text.c_str());
    make.dispatch_verbs(nullptr);
    make.result_close();
  }
  // The parameter text first, as a parameter file.
  const std::string properties = fuzz_verbs_take(data, size);
  std::ofstream(folder + "/props.txt", std::ios::binary) << properties;

  const int verb = size ? data[0] % 25 : 21;
  if (size) {
    ++data;
    --size;
  }
  std::string text = std::string("/") + verb_names[verb] + " /project:\"" + folder + "/p.pqp\"";
  if (verb == 21) text += " /DocumentNumber:1 /parameterfile:\"" + folder + "/props.txt\"";
  while (size >= 2) {
    const int item = data[0] % int(std::size(item_names));
    ++data;
    --size;
    const std::string value = fuzz_verbs_take(data, size);
    text += std::string(" /") + item_names[item];
    if (item < PATH_ITEMS)
      text += ":\"" + fuzz_verbs_path(folder, value) + "\"";
    else if (!value.empty())
      text += ":\"" + fuzz_verbs_value(value) + "\"";
  }
  const std::string result = folder + "/result.txt";
  text += " /result:\"" + result + "\"";
  command_line line;
  if (line.parse_command_line(text.c_str()) < 0) return 0;
  line.dispatch_verbs(text.c_str());
  line.result_close();
  // Every call that ran ends with its result line.
  std::ifstream in(result, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  if (all.str().find("Request: ") != std::string::npos && all.str().find("Result: 0x") == std::string::npos) std::abort();
  fs::remove(result);
  return 0;
}
