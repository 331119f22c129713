// file_template: new documents from templates. A template list (a CSV file
// in the template folders) names the templates; one is chosen by the menu
// function's "Template" parameter or in a dialog, and its file, or the text
// a template script returns, fills the new document.
#pragma once
#include <string>
#include <vector>

#include "Platform/win_types.h"

class mapped_data;

namespace file_template_messages {
constexpr int TEMPLATE_UNREADABLE = 6001;
constexpr int TEMPLATE_MISSING = 6002;
constexpr int SELECT_TEMPLATE = 6003;
constexpr int SCRIPT_MISSING = 6011;
constexpr int SCRIPT_ERRORS = 6012;
constexpr int SCRIPT_RESULT = 6013;
}  // namespace file_template_messages

// One template of a list (fields as their record holds them).
struct file_template_s {
  char name[64];
  char title[128];
  char description[512];  // each '|' of the list made a line break
  char file[4096];
  char extra[128];
};

class file_template {
 public:
  static HINSTANCE instance();

  // The templates of a list's text: lines with an empty first field or one
  // beginning with '-' are skipped, and lines holding "beta" unless beta
  // functions or the developer flag are on. The count read.
  static int read_list(const char* text, std::vector<file_template_s>* out);
  // A template's file: a field beginning with a letter is taken in the
  // list's folder; the file found through the template folders, or
  // ERROR_EOD when it does not exist.
  static int resolve_file(const char* list_name, const char* field, std::string* path);

  // 1 when a template of the list resolves to an existing file, else 0.
  static int has_templates(const char* list_name);
  // The chosen template: the record named by the "Template" parameter
  // (ERROR_EOD when the list has none), its file, extra value and name.
  static int select_template(const char* list_name, std::string* path, std::string* extra, std::string* name);
  // A template file's text over the whole of a new document, one
  // transaction; a document already edited gives ERROR_CONDITION.
  static int load_template(mapped_data* document, const char* file);
  // The text a template script's create_content (name, options) returns
  // over the whole of a new document: "ERROR_CANCEL" gives ERROR_CANCEL,
  // "ERROR_NONE" leaves the document alone with 0.
  static int load_from_script(mapped_data* document, const char* script_name, const char* name,
                              const char* options);
};
