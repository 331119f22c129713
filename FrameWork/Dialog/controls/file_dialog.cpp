// The library's open and save file dialog. It lists the current folder
// ("[..]" and the sub-folders first, then the files the selected filter
// admits), takes a name typed or picked (several in quotes when allowed),
// goes into a folder that is typed or double-clicked, and answers like the
// system's file dialog: the full path, or the folder and the names.
#include "FrameWork/Dialog/controls/file_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "FrameWork/Dialog/grid/dialog_templates.h"
#include "FrameWork/Dialog/grid/grid_text.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/strings/xstring_word.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
namespace fs = std::filesystem;

namespace {

enum : int { ID_FOLDER = 102, ID_LIST = 103, ID_NAME = 105, ID_TYPES = 107, ID_UP = 108, ID_PLACES = 109,
             ID_PLACES_LABEL = 110 };
constexpr char UP_ENTRY[] = "[..]";

// The name is kept bare; the brackets of folders exist only in the list's text.
struct entry {
  std::string name;
  bool folder;
};

// Lives on the stack of `run` for as long as the modal dialog does. A list row's index is used
// directly as an index into `entries`, so the two must be filled together and in the same order.
struct dialog_state {
  file_dialog_s* request;
  std::string folder;  // without a closing "/" (but "/" itself)
  std::vector<std::string> types;  // the pattern of each filter pair
  std::vector<entry> entries;      // the list's rows, in order
};

file_dialog::runner installed = nullptr;

std::string join(const std::string& folder, const std::string& name) {
  // The root already ends in "/", so "/" and "a" give "/a", not "//a".
  return folder == "/" ? "/" + name : folder + "/" + name;
}

// A typed name with "\" read as "/", relative names under the folder.
std::string full_name(const std::string& folder, std::string name) {
  // In the folder "/d", "sub\a.txt" becomes "/d/sub/a.txt"; a name that starts with a slash
  // ignores the folder.
  std::replace(name.begin(), name.end(), '\\', '/');
  if (!name.empty() && name[0] == '/') return name;
  return join(folder, name);
}

std::string normal_folder(const std::string& path) {
  std::error_code error;
  // Resolves ".." and links, so "/a/b/.." becomes "/a" when b is a plain folder; moving up depends
  // on this. If the file system reports an error, the path is tidied as text only.
  fs::path normal = fs::weakly_canonical(fs::path(path), error);
  std::string text = (error ? fs::path(path).lexically_normal() : normal).string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

bool is_folder(const std::string& path) {
  // With an error code the test does not throw for a path that cannot be examined; it is just not
  // a folder.
  std::error_code error;
  return fs::is_directory(path, error);
}

// Tries the patterns between semicolons one by one. For "*.cpp; *.h" and "x.h" the first fails,
// the second loses its leading space and matches. Empty pieces are skipped, so an empty list
// admits nothing.
bool admits(const std::string& patterns, const std::string& name) {
  size_t at = 0;
  while (at <= patterns.size()) {
    size_t end = patterns.find(';', at);
    if (end == std::string::npos) end = patterns.size();
    std::string one = patterns.substr(at, end - at);
    one.erase(0, one.find_first_not_of(' '));
    while (!one.empty() && one.back() == ' ') one.pop_back();
    if (one == "*.*" || one == "*") return true;
    // The matcher answers 0 for a match.
    if (!one.empty() && xString::is_wild_match_nc(name.c_str(), one.c_str()) == 0) return true;
    at = end + 1;
  }
  return false;
}

// filter_index counts from 1. An index out of range falls back to the first pattern, or to "*.*"
// without types. The reference is good only until `types` changes.
const std::string& current_patterns(const dialog_state& state) {
  static const std::string every = "*.*";
  const int index = state.request->filter_index;
  if (index >= 1 && index <= static_cast<int>(state.types.size())) return state.types[index - 1];
  return state.types.empty() ? every : state.types[0];
}

// The list of the current folder, folders first, each part by name.
void fill_list(HWND dialog, dialog_state* state) {
  state->entries.clear();
  std::vector<entry> folders, files;
  std::error_code error;
  // Errors end the scan instead of throwing, and what was read so far is kept. A folder that
  // cannot be opened shows just the way up.
  for (fs::directory_iterator it(state->folder, fs::directory_options::skip_permission_denied, error), end;
       !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::error_code kind;
    if (it->is_directory(kind)) folders.push_back({name, true});
    else if (admits(current_patterns(*state), name)) files.push_back({name, false});
  }
  auto by_name = [](const entry& a, const entry& b) { return a.name < b.name; };
  std::sort(folders.begin(), folders.end(), by_name);
  std::sort(files.begin(), files.end(), by_name);
  // The iterator does not report "..", so it is added by hand, except at the root, which has no
  // parent.
  if (state->folder != "/") state->entries.push_back({"..", true});
  state->entries.insert(state->entries.end(), folders.begin(), folders.end());
  state->entries.insert(state->entries.end(), files.begin(), files.end());
  SendDlgItemMessageA(dialog, ID_LIST, LB_RESETCONTENT, 0, 0);
  for (const entry& e : state->entries) {
    const std::string shown = e.name == ".." ? UP_ENTRY : e.folder ? "[" + e.name + "]" : e.name;
    SendDlgItemMessageA(dialog, ID_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
  }
  SetDlgItemTextA(dialog, ID_FOLDER, state->folder.c_str());
}

void enter_folder(HWND dialog, dialog_state* state, const std::string& folder) {
  state->folder = normal_folder(folder);
  fill_list(dialog, state);
}

std::string trimmed(std::string text) {
  // For a text of blanks only, the search finds nothing and the erase removes everything.
  text.erase(0, text.find_first_not_of(' '));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The names of the name field: several in double quotes, else one.
std::vector<std::string> typed_names(const std::string& text) {
  std::vector<std::string> names;
  // Without quotes the whole text is one name, inner spaces included: my file.txt is a single
  // file.
  if (text.find('"') == std::string::npos) {
    if (!trimmed(text).empty()) names.push_back(trimmed(text));
    return names;
  }
  size_t at = 0;
  // Takes the text between each pair of quotes, so "a.txt" "b c.txt" gives two names. Whatever
  // stands outside the pairs is ignored, empty pairs are skipped, and a quote without a partner
  // ends the search.
  while ((at = text.find('"', at)) != std::string::npos) {
    const size_t end = text.find('"', at + 1);
    if (end == std::string::npos) break;
    if (end > at + 1) names.push_back(text.substr(at + 1, end - at - 1));
    at = end + 1;
  }
  return names;
}

// The selected files shown in the name field.
void selection_to_name(HWND dialog, dialog_state* state) {
  std::vector<std::string> picked;
  const int count = static_cast<int>(state->entries.size());
  for (int i = 0; i < count; ++i) {
    // A list with multiple selection has to be asked row by row; in the single case the one
    // selected index is compared.
    const bool selected = state->request->multiple
                              ? SendDlgItemMessageA(dialog, ID_LIST, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0
                              : SendDlgItemMessageA(dialog, ID_LIST, LB_GETCURSEL, 0, 0) == i;
    if (selected && !state->entries[static_cast<size_t>(i)].folder) picked.push_back(state->entries[i].name);
  }
  // With only folders selected, the name field keeps what it held.
  if (picked.empty()) return;
  std::string text;
  if (picked.size() == 1) {
    text = picked[0];
  } else {
    // Builds the quoted form that `typed_names` takes apart again.
    for (const auto& name : picked) text += (text.empty() ? "\"" : " \"") + name + "\"";
  }
  SetDlgItemTextA(dialog, ID_NAME, text.c_str());
}

bool has_extension(const std::string& name) {
  const size_t slash = name.find_last_of('/');
  const size_t dot = name.find_last_of('.');
  // The dot has to come after the last slash and not directly behind it: "/a/x.txt" has an
  // extension, "/a.b/c" and "/a/.profile" have none.
  return dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
}

// Writes the answer into the caller's buffer: the full path of one file,
// or the folder, NUL, each name, NUL and a second NUL.
bool write_answer(dialog_state* state, const std::vector<std::string>& paths) {
  file_dialog_s* request = state->request;
  std::string answer;
  if (paths.size() == 1) {
    answer = paths[0];
    answer += '\0';
  } else {
    answer = state->folder;
    answer += '\0';
    for (const auto& path : paths) {
      answer += path.substr(path.find_last_of('/') + 1);
      answer += '\0';
    }
  }
  // The answer closes with two NULs in both forms: the path "/d/a" takes 6 bytes, the folder "/d"
  // with a and b takes 8. Both NULs are counted in the size check that follows.
  answer += '\0';
  if (answer.size() > request->file_size) {
    // The caller's buffer stays untouched, and `run` keeps this error because it is already set.
    request->error = FNERR_BUFFERTOOSMALL;
    return false;
  }
  std::memcpy(request->file, answer.data(), answer.size());
  return true;
}

// OK: a folder is entered, a pattern becomes the list's filter, names are
// checked and answered. True when the dialog ends.
bool accept(HWND dialog, dialog_state* state) {
  char typed[4096] = {};
  GetDlgItemTextA(dialog, ID_NAME, typed, sizeof typed);
  std::vector<std::string> names = typed_names(typed);
  // With no name typed, OK acts on the list's caret row: a folder is entered, anything else is
  // ignored, and the dialog stays open.
  if (names.empty()) {
    const LRESULT row = SendDlgItemMessageA(dialog, ID_LIST, LB_GETCARETINDEX, 0, 0);
    if (row >= 0 && row < static_cast<LRESULT>(state->entries.size()) && state->entries[row].folder)
      enter_folder(dialog, state, join(state->folder, state->entries[row].name));
    return false;
  }
  // When only one file is allowed, further quoted names are dropped.
  if (names.size() > 1 && !state->request->multiple) names.resize(1);
  if (names.size() == 1) {
    const std::string path = full_name(state->folder, names[0]);
    if (is_folder(path)) {
      enter_folder(dialog, state, path);
      // Emptied so that the next OK does not look for the same name inside the new folder.
      SetDlgItemTextA(dialog, ID_NAME, "");
      return false;
    }
    if (names[0].find_first_of("*?") != std::string::npos) {
      // A typed pattern such as *.log replaces all the request's patterns; index 1 makes
      // `current_patterns` pick it.
      state->types.assign(1, names[0]);
      state->request->filter_index = 1;
      fill_list(dialog, state);
      return false;
    }
  }
  std::vector<std::string> paths;
  for (std::string name : names) {
    std::string path = full_name(state->folder, name);
    const bool named_extension = has_extension(path);
    // Only saving adds the default extension, and only to a name without one: with "txt",
    // "/d/report" becomes "/d/report.txt".
    if (state->request->save && !named_extension && state->request->default_extension &&
        *state->request->default_extension)
      path += std::string(".") + state->request->default_extension;
    // Keeps at least the first character, so the folder of "/a.txt" is "/" and not an empty text;
    // "/d/a.txt" gives "/d".
    const std::string folder = path.substr(0, std::max<size_t>(path.find_last_of('/'), 1));
    if (!is_folder(folder)) {
      mb::ok(("The folder of \"" + path + "\" does not exist.").c_str(), "X");
      return false;
    }
    std::error_code error;
    // Only opening demands that the file exists. One failing name refuses the whole list, and the
    // dialog stays open.
    if (!state->request->save && !fs::exists(path, error)) {
      mb::ok(("The file \"" + path + "\" does not exist.").c_str(), "X");
      return false;
    }
    paths.push_back(path);
  }
  // Several names may have been typed with a path, so the folder is taken from the first one; this
  // must precede `write_answer`, which writes it out.
  if (paths.size() > 1) state->folder = normal_folder(paths[0].substr(0, paths[0].find_last_of('/')));
  // Ending with -1 makes `run` answer 0, with the error that `write_answer` set.
  if (!write_answer(state, paths)) EndDialog(dialog, -1);
  else EndDialog(dialog, IDOK);
  return true;
}

void init(HWND dialog, dialog_state* state) {
  file_dialog_s* request = state->request;
  // Stored before anything else, because filling the controls can already send WM_COMMAND, and the
  // procedure ignores commands until it finds the state.
  SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
  if (request->title && *request->title) SetWindowTextA(dialog, request->title);
  if (request->save) SetDlgItemTextA(dialog, IDOK, "&Save");
  const char* list = request->filters;
  // The filters are pairs of texts, each closed by a NUL: description, then pattern. An empty
  // description ends the list, and so does a description without a pattern.
  for (const char* at = list; at && *at;) {
    const char* description = at;
    const char* pattern = description + std::strlen(description) + 1;
    if (!*pattern) break;
    SendDlgItemMessageA(dialog, ID_TYPES, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(description));
    state->types.emplace_back(pattern);
    at = pattern + std::strlen(pattern) + 1;
  }
  // An index outside the list becomes the first pair, or 0 without filters; the box is then given
  // -1, which selects nothing.
  if (request->filter_index < 1 || request->filter_index > static_cast<int>(state->types.size()))
    request->filter_index = state->types.empty() ? 0 : 1;
  SendDlgItemMessageA(dialog, ID_TYPES, CB_SETCURSEL, static_cast<WPARAM>(request->filter_index - 1), 0);
  std::string start(request->initial_folder && *request->initial_folder ? request->initial_folder : ".");
  std::replace(start.begin(), start.end(), '\\', '/');
  // A start folder that does not exist falls back to the current one; `enter_folder` turns "."
  // into a full path.
  if (!is_folder(start)) start.assign(1, '.');
  std::string name = request->file && request->file[0] ? request->file : "";
  // A full path already in the buffer overrides the initial folder: "/d/a.txt" starts in "/d" with
  // "a.txt" in the name field.
  if (!name.empty() && name.find('/') != std::string::npos && name[0] == '/') {
    start = name.substr(0, std::max<size_t>(name.find_last_of('/'), 1));
    name = name.substr(name.find_last_of('/') + 1);
  }
  enter_folder(dialog, state, start);
  SetDlgItemTextA(dialog, ID_NAME, name.c_str());
  // The places the request offers; without any the box is not shown.
  int places = 0;
  for (const char* place : request->places) {
    // The first null or empty place ends the list.
    if (!place || !*place) break;
    SendDlgItemMessageA(dialog, ID_PLACES, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(place));
    ++places;
  }
  if (places == 0) {
    ShowWindow(GetDlgItem(dialog, ID_PLACES), SW_HIDE);
    ShowWindow(GetDlgItem(dialog, ID_PLACES_LABEL), SW_HIDE);
  }
}

void command(HWND dialog, dialog_state* state, int id, int code) {
  switch (id) {
    // `accept` ends the dialog itself, so its result is not needed here.
    case IDOK: accept(dialog, state); break;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); break;
    // Entering "/a/b/.." is normalised to "/a"; at the root it leads back to the root.
    case ID_UP: enter_folder(dialog, state, join(state->folder, "..")); break;
    case ID_TYPES:
      if (code == CBN_SELCHANGE) {
        // The box counts from 0, filter_index from 1.
        state->request->filter_index = static_cast<int>(SendDlgItemMessageA(dialog, ID_TYPES, CB_GETCURSEL, 0, 0)) + 1;
        fill_list(dialog, state);
      }
      break;
    case ID_PLACES:
      if (code == CBN_SELCHANGE) {
        const LRESULT chosen = SendDlgItemMessageA(dialog, ID_PLACES, CB_GETCURSEL, 0, 0);
        char folder[4096] = {};
        // A place is entered only if its text can be read and it is an existing folder; otherwise
        // the list stays as it is.
        if (chosen >= 0 &&
            SendDlgItemMessageA(dialog, ID_PLACES, CB_GETLBTEXT, static_cast<WPARAM>(chosen),
                                reinterpret_cast<LPARAM>(folder)) > 0 &&
            is_folder(folder))
          enter_folder(dialog, state, folder);
      }
      break;
    case ID_LIST:
      // Keeps the name field in step with the selection; a double-click on a file depends on it,
      // because `accept` reads the field and not the list.
      if (code == LBN_SELCHANGE) selection_to_name(dialog, state);
      if (code == LBN_DBLCLK) {
        const LRESULT row = SendDlgItemMessageA(dialog, ID_LIST, LB_GETCARETINDEX, 0, 0);
        if (row < 0 || row >= static_cast<LRESULT>(state->entries.size())) break;
        // `join` makes a new string, so it survives `fill_list` clearing the entry it was built
        // from.
        if (state->entries[row].folder) enter_folder(dialog, state, join(state->folder, state->entries[row].name));
        else accept(dialog, state);
      }
      break;
    default: break;
  }
}

INT_PTR file_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  // Null until WM_INITDIALOG has stored the pointer; commands arriving earlier are swallowed.
  auto* state = reinterpret_cast<dialog_state*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: init(dialog, reinterpret_cast<dialog_state*>(lparam)); return TRUE;
    case WM_COMMAND:
      if (state) command(dialog, state, LOWORD(wparam), HIWORD(wparam));
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

namespace file_dialog {

// Answers 1 when the user's choice is in the buffer, else 0. After a 0, request->error separates a
// failure from a cancel, which leaves it 0. A request without a buffer is refused before its error
// field is touched.
int run(file_dialog_s* request) {
  if (!request || !request->file || !request->file_size) return 0;
  request->error = 0;
  dialog_state state{request, {}, {}, {}};
  const char* name = request->multiple ? "BrowseOpenFilesDlg" : "BrowseOpenFileDlg";
  // Cleared so that an error code read after a failure is not left over from earlier work.
  SetLastError(0);
  const INT_PTR answer =
      DialogBoxParamA(dialog_templates::module(), name, request->owner, file_dialog_proc, reinterpret_cast<LPARAM>(&state));
  if (answer == IDOK) return 1;
  // -1 means either that the dialog could not be shown or that the answer did not fit. In the
  // second case the error is already set and stays; a failure without a system code is reported as
  // 0xFFFF.
  if (answer == -1 && !request->error) request->error = GetLastError() ? GetLastError() : 0xFFFF;
  return 0;
}

void set_runner(runner replacement) { installed = replacement; }
// Without a replacement, or after null was set, callers get the built-in dialog.
runner current_runner() { return installed ? installed : run; }

}  // namespace file_dialog
