// Find in Files' dialog "FindInFiles01Dlg" ("Find Text in Files"): the
// search history, the options, where to look, the types and the folder
// list of the settings file, checked and remembered on "Find All".
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/Tools/files/file_tools.h"
#include "FrameWork/Tools/files/find_in_files.h"

namespace {

// Puts a find request into the controls of a modal page and takes it back when the user confirms.
// fif_run_dialog builds the page and the box on its stack. load fills the controls from the
// request, the search history and the settings file. validate gathers them into a copy and writes
// that copy over the caller's request only after fif_validate_request accepts it, so a refused or
// canceled dialog leaves the request as it was. The histories are updated on that same accepted
// path.
constexpr int FIF_ID_TEXT = 201;
constexpr int FIF_ID_CASE = 202;
constexpr int FIF_ID_SPACES = 203;
constexpr int FIF_ID_WHOLE = 204;
constexpr int FIF_ID_CODE = 205;
constexpr int FIF_ID_WHERE = 206;
constexpr int FIF_ID_TYPES = 207;
// enable walks the ids from here to FIF_ID_SYSTEM, so these four must stay consecutive, with no
// control between them that should remain usable in a project search.
constexpr int FIF_ID_FOLDER = 208;
constexpr int FIF_ID_BROWSE = 209;
constexpr int FIF_ID_HIDDEN = 210;
constexpr int FIF_ID_SYSTEM = 211;

// The confirmed text of the process-wide request lives here, so that the
// request's pointer stays good while the history moves.
std::string& fif_dialog_text() {
  // Each confirmation overwrites this one string, so a pointer taken from an earlier c_str() must
  // not be used afterwards.
  static std::string text;
  return text;
}

class fif_dialog_page : public dialog_page {
 public:
  explicit fif_dialog_page(fif_control_s* edited) : request(edited) {
    std::snprintf(template_name, sizeof template_name, "%s", "FindInFiles01Dlg");
    module = file_tools::instance();
  }

  int load() override {
    const char* profile = support::app()->ini_name;
    // 1. The history and the text.
    const std::vector<std::string>& history = fif_search_history();
    for (const std::string& text : history) cb_add_string(FIF_ID_TEXT, text.c_str());
    // The newest history entry wins over the request's own text, which shows only while the
    // history is empty.
    cb_set_edit_text(FIF_ID_TEXT, !history.empty() ? history.front().c_str() : (request->text ? request->text : ""));
    bc_set(FIF_ID_CASE, request->match_case ? 1 : 0);
    bc_set(FIF_ID_SPACES, request->word_spaces ? 1 : 0);
    bc_set(FIF_ID_WHOLE, request->whole_words ? 1 : 0);
    bc_set(FIF_ID_CODE, request->code_as_text ? 1 : 0);
    cb_load_list(file_tools::instance(), FIF_ID_WHERE, find_in_files_messages::LOOK_WHERE_FIRST);
    // where doubles as the list index, so the three list texts must keep the order of FIF_PROJECT,
    // FIF_FOLDER and FIF_FOLDERS.
    cb_select_lb_item(FIF_ID_WHERE, request->where);
    // The types: the request's, else the last filter.
    cb_load_list(file_tools::instance(), FIF_ID_TYPES, find_in_files_messages::TYPES_FIRST);
    const std::string types = request->types[0] ? std::string(request->types) : fif_read_last_filter(profile);
    cb_set_edit_text(FIF_ID_TYPES, types.c_str());
    // The folders of the settings file.
    folders = fif_read_folder_history(profile);
    for (const std::string& folder : folders) cb_add_string(FIF_ID_FOLDER, folder.c_str());
    cb_set_edit_text(FIF_ID_FOLDER, request->folder[0] ? request->folder : (folders.empty() ? "" : folders[0].c_str()));
    bc_set(FIF_ID_HIDDEN, request->include_hidden ? 1 : 0);
    bc_set(FIF_ID_SYSTEM, request->include_system ? 1 : 0);
    // Must follow the selection of where above, because enable reads it back from the control.
    enable();
    return 1;
  }

  int action() override {
    if (c_id == FIF_ID_WHERE) enable();
    if (c_id == FIF_ID_BROWSE) browse_folder();
    return 0;
  }

  int validate() override {
    char text[FIF_TEXT_SIZE + 1] = "";
    cb_get_edit_text(FIF_ID_TEXT, text, sizeof text);
    // Works on a copy that also carries over the fields without a control, such as progress.
    fif_control_s checked = *request;
    checked.text = text;
    checked.match_case = bc_get(FIF_ID_CASE) ? 1 : 0;
    checked.word_spaces = bc_get(FIF_ID_SPACES) ? 1 : 0;
    checked.whole_words = bc_get(FIF_ID_WHOLE) ? 1 : 0;
    checked.code_as_text = bc_get(FIF_ID_CODE) ? 1 : 0;
    const int where = cb_get_lb_current_selection(FIF_ID_WHERE);
    // A selection outside 0 to 2 is taken as a plain folder search.
    checked.where = where >= FIF_PROJECT && where <= FIF_FOLDERS ? where : FIF_FOLDER;
    cb_get_edit_text(FIF_ID_TYPES, checked.types, sizeof checked.types);
    // The size is one short to keep a byte free for the delimiter that strcat may add below.
    cb_get_edit_text(FIF_ID_FOLDER, checked.folder, sizeof checked.folder - 1);
    int message = 0, control = 0;
    if (const int refused = fif_validate_request(checked, &message, &control); refused < 0) {
      if (message != 0) mb::ok(file_tools::instance(), message);
      ctrl_focus(control);
      return refused;
    }
    // The folder with its closing delimiter.
    const size_t length = std::strlen(checked.folder);
    // The length test keeps an empty folder from being read at index -1. "C:/src" becomes
    // "C:/src/", while "C:/src/" stays as it is.
    if (checked.where != FIF_PROJECT && length > 0 && checked.folder[length - 1] != '/' &&
        checked.folder[length - 1] != '\\')
      std::strcat(checked.folder, "/");
    // 5 and 6: the histories.
    fif_add_search_text(text);
    fif_dialog_text() = text;
    // Until here text points at the local array, which ends with this call, so it must be
    // redirected before the copy goes into *request.
    checked.text = fif_dialog_text().c_str();
    checked.include_hidden = bc_get(FIF_ID_HIDDEN) ? 1 : 0;
    checked.include_system = bc_get(FIF_ID_SYSTEM) ? 1 : 0;
    *request = checked;
    const char* profile = support::app()->ini_name;
    if (profile[0] != 0) {
      // A project search hands over an empty folder instead of the one left in the disabled
      // control; the types are passed in either case.
      std::string typed_folder = checked.where != FIF_PROJECT ? checked.folder : "";
      fif_write_folder_history(profile, folders, typed_folder, checked.types);
    }
    return 0;
  }

 private:
  void enable() {
    const bool project = cb_get_lb_current_selection(FIF_ID_WHERE) == FIF_PROJECT;
    for (int id = FIF_ID_FOLDER; id <= FIF_ID_SYSTEM; ++id) {
      if (project) ctrl_disable(id);
      else ctrl_enable(id);
    }
  }
  void browse_folder() {
    file_browse_s browse{};
    browse.owner = hw_page;
    browse.title = const_cast<char*>("Search in Folder");
    cb_get_edit_text(FIF_ID_FOLDER, browse.path, sizeof browse.path);
    // Any result but 0 leaves the typed folder in place.
    if (browse::open_folder(&browse) == 0) cb_set_edit_text(FIF_ID_FOLDER, browse.path);
  }

  fif_control_s* request;
  std::vector<std::string> folders;
};

// The page is a local variable of fif_run_dialog, so its release hook must not delete it.
void fif_keep(dialog_page*) {}

// The dialog on a request: 0 when confirmed, or the dialog's result.
int fif_run_dialog(fif_control_s* request) {
  file_tools::instance();
  fif_dialog_page page(request);
  page.release = fif_keep;
  ::dialog box;
  box.mode = ::dialog::MODAL;
  box.hinstance = file_tools::instance();
  std::snprintf(box.caption, sizeof box.caption, "%s", "Find Text in Files");
  box.pages[0] = &page;
  const int result = box.open();
  // Takes the page out before box is destroyed, which happens ahead of page because locals go in
  // reverse order.
  box.pages[0] = nullptr;
  return result < 0 ? result : 0;
}

}  // namespace

fif_dialog_runner fif_default_dialog_runner() { return fif_run_dialog; }
