// The open and save requests: flags, title and filter list chosen, the
// remembered folder and filter applied, the dialog run, the choice tested
// against the scopes and the file about to be written, then remembered and
// logged; and the short entry points that build a request from a path.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Dialog/controls/browse_cloud.h"
#include "FrameWork/Dialog/controls/browse_detail.h"
#include "FrameWork/Dialog/controls/file_dialog.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Dialog/grid/grid_text.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/files/cloud.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/script/script_hooks.h"
#include "Platform/win/input.h"
#include "Platform/win/window.h"

namespace dialog_strings {
// Both request functions call this before they load a title or a filter list by id.
void register_table();
}

using namespace browse_detail;

namespace {

// Tested in the application's browse_flags, whereas APP_EDGAR_CHECKING below is tested in the
// record's own flags.
constexpr uint32_t APP_FORCE_CLOUD = 0x2;
constexpr uint64_t APP_EDGAR_CHECKING = 0x1000000;
constexpr int OPEN_FILE_HOOK = 0x100001;
constexpr int HOOK_TEXT_LIMIT = 0xFFFFF;
constexpr char DEFAULT_OPEN_TITLE[] = "Open Select File...";

// The request's flags after the application's browse options.
void prepare_flags(file_browse_s* request, bool save) {
  const uint32_t options = dialog_module::app()->browse_flags;
  // Without FB_OWN_FLAGS the low 16 bits come from the application and the high ones stay the
  // caller's: flags 0x120005 with options 0x8001 become 0x120001, since bit 15 of the options is
  // masked off.
  if (!(request->flags & FB_OWN_FLAGS)) request->flags = (request->flags & ~0xFFFFu) | (options & 0x7FFF);
  // This follows the replacement above so that the mask cannot clear the bit again, and it applies
  // to requests with FB_OWN_FLAGS too.
  if (options & APP_FORCE_CLOUD) request->flags |= FB_CLOUD;
  // Runs last, so FB_NO_EDGAR_NAME wins over FB_EDGAR_NAME wherever that flag came from.
  if (save && (request->flags & FB_NO_EDGAR_NAME)) request->flags &= ~FB_EDGAR_NAME;
}

// The title: the caller's, else its string (a missing string fails), else none.
int request_title(const file_browse_s* request, std::string* title) {
  title->clear();
  if (request->title) {
    *title = request->title;
  } else if (request->title_id) {
    const char* text = support::load_module_string(request->instance, static_cast<int>(request->title_id));
    // The error carries the low 16 bits of the id that had no string: id 5000 gives ERROR_RESOURCE
    // | 0x1388.
    if (!text) return ERROR_RESOURCE | static_cast<int>(request->title_id & 0xFFFF);
    *title = text;
  }
  return 0;
}

// The filter list a request uses; null when a list loaded by id is empty.
const char* request_filters(file_browse_s* request, std::vector<char>* loaded) {
  // An id takes precedence over a list. The result may point into *loaded, so the caller must keep
  // that vector alive and unchanged for as long as the dialog uses the filters.
  if (request->filter_id) {
    loaded->assign(FB_FILTER_LIST_SIZE, '\0');
    browse::get_filter_list(request->instance, static_cast<int>(request->filter_id), loaded->data());
    if (request->filters) {
      // With both an id and a buffer, the loaded list replaces the buffer's content, so the caller
      // sees the list that was used. The buffer must hold FB_FILTER_LIST_SIZE bytes.
      std::memcpy(request->filters, loaded->data(), FB_FILTER_LIST_SIZE);
      return (*loaded)[0] ? request->filters : nullptr;
    }
    return (*loaded)[0] ? loaded->data() : nullptr;
  }
  return request->filters ? request->filters : ALL_FILES;
}

// Runs the open-file hook before the dialog; its answer is not looked at.
void run_open_hook() {
  sl_hook_control* hooks = dialog_module::hook_table;
  if (!hooks || hooks->find_id(OPEN_FILE_HOOK) < 0) return;
  // The same buffer is the hook's input and output; the extra byte leaves room for a closing NUL.
  // At 1 MiB it belongs on the heap, not on the stack.
  std::vector<char> text(HOOK_TEXT_LIMIT + 1, '\0');
  hooks->run(OPEN_FILE_HOOK, "preprocess", text.data(), nullptr, text.data(), HOOK_TEXT_LIMIT);
}

bool using_cloud(const file_browse_s* request) {
  // The request's own flag is enough; the general setting is asked only without it.
  return (request->flags & FB_CLOUD) || file_cloud::using_vfc_browser() > 0;
}

// The cloud browser's request for an open or save request.
vfc_browse_s cloud_request(file_browse_s* request, const char* filters, const std::string& title) {
  // The result borrows the title, the filters and the request's path without copying them, so
  // these must outlive it. The callers add the result buffer and its size, which differ between
  // open and save.
  vfc_browse_s cloud{};
  cloud.instance = request->instance;
  cloud.title = title.empty() ? nullptr : const_cast<char*>(title.c_str());
  cloud.filter_index = request->filter_index;
  cloud.filters = const_cast<char*>(filters);
  cloud.filter_id = request->filter_id;
  cloud.start_path = request->path;
  return cloud;
}

bool same_name_ignoring_case(const char* a, const char* b) {
  return std::strlen(a) == std::strlen(b) && grid_text::compare_no_case(a, b) == 0;
}

// A multiple choice of one file comes back as its full path: the list form
// puts a NUL between its folder and its name.
void single_choice_to_list(char* list, uint32_t size) {
  const size_t length = strnlen(list, size);
  // The list form needs a second closing NUL at length + 1, so a text without room for it is left
  // alone.
  if (length + 2 > size) return;
  const char* last = nullptr;
  for (const char* at = list; *at; ++at)
    if (*at == '/' || *at == '\\') last = at;
  // A character after the first NUL means the text is already a folder followed by names. With
  // "/docs\0a.txt", length is 5 and list[6] is 'a', so nothing changes.
  if (!last || !last[1] || list[length + 1] != '\0') return;
  // "/docs/a.txt" (length 11) becomes "/docs\0a.txt" by overwriting the last delimiter; index 12
  // then holds the NUL that ends the list.
  list[last - list] = '\0';
  list[length + 1] = '\0';
}

// Declared ahead because open_file ends here from both its cloud branch and its dialog branch.
int finish_open(file_browse_s* request, const std::string& title);

}  // namespace

// A multi_list makes this a multiple choice, whose result goes there; otherwise the result goes to
// file_name. The path and filter index are first overlaid with the remembered ones, and both
// branches hand their choice to finish_open, which tests the folder and remembers it.
int browse::open_file(file_browse_s* request) {
  if (!request) return ERROR_PARAMETER;
  dialog_strings::register_table();
  const bool multiple = request->multi_list != nullptr;
  // 1, 2.
  prepare_flags(request, false);
  run_open_hook();
  // 3.
  std::vector<char> loaded;
  // loaded may own the memory that filters points to, so it is declared here, where it lives until
  // the dialog has returned.
  const char* filters = request_filters(request, &loaded);
  std::string title;
  int result = request_title(request, &title);
  if (result < 0) return result;
  // The default title is only shown. The remembered values and the log use the caller's title,
  // even when it is empty.
  const std::string shown_title = title.empty() ? DEFAULT_OPEN_TITLE : title;
  // 4, 5.
  application_log_open("open_file()", title.c_str());
  result = read_remembered(title.c_str(), BROWSE_LAST_OPEN_PATH, request->path, FB_PATH_SIZE,
                           BROWSE_LAST_OPEN_FILTER, &request->filter_index);
  if (result < 0) return result;
  // 7.
  if (using_cloud(request)) {
    vfc_browse_s cloud = cloud_request(request, filters, title);
    if (multiple) {
      // The cloud browser writes straight into the caller's buffer, while the local dialog below
      // works on a copy.
      cloud.result = request->multi_list;
      cloud.result_size = request->multi_list_size;
      cloud.vfc_flags |= VFC_MULTIPLE;
    } else {
      cloud.result = request->file_name;
      cloud.result_size = FB_PATH_SIZE;
    }
    vfc_tools tools;
    result = tools.browse_open_file(&cloud);
    if (result < 0) {
      application_log_close(result, nullptr);
      return result;
    }
    request->filter_index = cloud.filter_index;
    return finish_open(request, title);
  }
  // 6, 8.
  std::vector<char> chosen(multiple ? request->multi_list_size : FB_PATH_SIZE, '\0');
  // A multiple request that states a list size of 0 has no room for any answer.
  if (chosen.empty()) return ERROR_PARAMETER;
  // A multiple request offers the first string in its list as the initial name; what follows the
  // first NUL is not passed on.
  const char* initial = multiple ? request->multi_list : request->file_name;
  std::snprintf(chosen.data(), chosen.size(), "%s", initial ? initial : "");
  file_dialog_s dialog{};
  dialog.owner = request->owner ? request->owner : win::GetActiveWindow();
  dialog.filters = filters;
  dialog.filter_index = request->filter_index;
  dialog.initial_folder = request->path;
  dialog.title = shown_title.c_str();
  dialog.default_extension = request->default_extension;
  // The dialog works on this copy, so a cancelled or failed dialog leaves the caller's file_name
  // or multi_list untouched.
  dialog.file = chosen.data();
  dialog.file_size = static_cast<uint32_t>(chosen.size());
  dialog.multiple = multiple;
  // Noted before the dialog takes the focus, to be given back after a choice, a cancel or an
  // error.
  HWND focus = win::GetFocus();
  const int picked = file_dialog::current_runner()(&dialog);
  // 9. (The library's dialog never changes the current folder, so there
  // is none to put back.)
  if (!picked) {
    if (focus) win::SetFocus(focus);
    if (dialog.error) {
      // A dialog that failed, unlike one that was cancelled, has a nonzero error. The log gets the
      // code with ERROR_SOFT, the caller gets it with ERROR_WINDOWS_API, and the user sees an
      // internal error message.
      const int code = static_cast<int>(dialog.error);
      application_log_close(code | ERROR_SOFT, nullptr);
      mb::internal("open_file", 1, code);
      return ERROR_WINDOWS_API | code;
    }
    application_log_close(ERROR_CANCEL, nullptr);
    return ERROR_CANCEL;
  }
  if (multiple) {
    // Walks string by string to the empty one that ends the list: "/docs\0a\0b\0\0" moves used
    // through 6, 8 and 10, and then 11 bytes are copied, the closing NUL included.
    size_t used = 0;
    while (used < chosen.size() && chosen[used]) used += std::strlen(chosen.data() + used) + 1;
    if (used + 1 > request->multi_list_size) {
      mb::ok(dialog_module::instance(), 5029);
      return ERROR_OVERFLOW;
    }
    std::memcpy(request->multi_list, chosen.data(), used + 1);
  } else {
    if (std::strlen(chosen.data()) >= FB_PATH_SIZE) {
      mb::ok(dialog_module::instance(), 5029);
      return ERROR_OVERFLOW;
    }
    std::snprintf(request->file_name, FB_PATH_SIZE, "%s", chosen.data());
  }
  if (focus) win::SetFocus(focus);
  request->filter_index = dialog.filter_index;
  return finish_open(request, title);
}

namespace {

// Steps 10 to 12 of an open: the scope test, the list form, remembering.
int finish_open(file_browse_s* request, const std::string& title) {
  const bool multiple = request->multi_list != nullptr;
  // 10.
  std::string folder;
  if (multiple) {
    // The folder is found before the list form is made, so both shapes occur here: "/docs\0a\0b"
    // has a character after the first NUL and gives "/docs/", while the single "/docs/a.txt" has
    // none and is cut to "/docs/" by folder_of.
    const size_t first = std::strlen(request->multi_list);
    const bool listed = request->multi_list[first + 1] != '\0';
    folder = listed ? std::string(request->multi_list) + "/" : folder_of(request->multi_list);
  } else {
    folder = folder_of(request->file_name);
  }
  // A folder outside the scope ends the request before anything is remembered, though the chosen
  // name is already in the request's buffer.
  if (!browse::is_open_in_scope(folder.c_str())) {
    mb::ok(dialog_module::instance(), 5031);
    return OUTSIDE_SCOPE;
  }
  // 11.
  if (multiple) single_choice_to_list(request->multi_list, request->multi_list_size);
  // 12.
  const std::string remembered = multiple ? std::string(request->multi_list) + "/" : folder;
  // The list form drops the folder's closing delimiter, so a multiple choice gets it back above
  // and both kinds are stored alike, as "/docs/". If storing fails, the request fails too,
  // although a file was chosen.
  const int result = browse::write_remembered(title.c_str(), BROWSE_LAST_OPEN_PATH, remembered.c_str(),
                                              BROWSE_LAST_OPEN_FILTER, request->filter_index);
  if (result < 0) return result;
  browse::application_log_close(0, multiple ? request->multi_list : request->file_name);
  return 0;
}

}  // namespace

// Runs the local save dialog for save_file. The dialog edits request->file_name in place, and the
// tests of the choice are left to the caller.
int browse::save_file_common(file_browse_s* request, const char* filters, const char* title) {
  file_dialog_s dialog{};
  dialog.owner = request->owner;
  dialog.filters = filters;
  dialog.filter_index = request->filter_index;
  dialog.initial_folder = request->path;
  dialog.title = title;
  dialog.default_extension = request->default_extension;
  dialog.file = request->file_name;
  dialog.file_size = FB_PATH_SIZE;
  dialog.save = true;
  // The places: the projects folder, the project's own folder and the base
  // folder, each when set and a folder.
  const dll_control_s* record = dialog_module::app();
  // This array owns the texts that dialog.places points to, so it must live until the runner has
  // returned.
  const std::string places[] = {record->fnMyProjects, folder_of(record->fnProject), record->fnBasePath};
  int offered = 0;
  // Accepted places are packed without gaps: if only the base folder exists, it takes slot 0.
  for (const std::string& place : places)
    if (!place.empty() && is_existing_folder(place)) dialog.places[offered++] = place.c_str();
  const int picked = file_dialog::current_runner()(&dialog);
  if (!picked) {
    // The error goes to stderr only; the caller gets ERROR_CANCEL for a failed dialog as for a
    // cancelled one.
    if (dialog.error) std::fprintf(stderr, "browse::save_file: the save dialog failed (error %u)\n", dialog.error);
    return ERROR_CANCEL;
  }
  request->filter_index = dialog.filter_index;
  return 0;
}

// Works out the start folder and filter, runs the cloud browser or the local dialog, and then puts
// either choice through the same steps: scope test, remembering, EDGAR name question and log.
// ERROR_CANCEL can therefore come back after a name was chosen, with that name still in the
// request.
int browse::save_file(file_browse_s* request) {
  if (!request) return ERROR_PARAMETER;
  dialog_strings::register_table();
  dll_control_s* record = dialog_module::app();
  // 1.
  if (request->multi_list) {
    // A save has one target, so a request with a multiple list is refused before any of its fields
    // change.
    mb::internal("browse::save_file", 1, -1);
    return ERROR_CONDITION;
  }
  // 2.
  prepare_flags(request, true);
  if (!request->owner) request->owner = record->hwFrame;
  // 3.
  if (!file::is_filename_valid(request->file_name)) request->file_name[0] = '\0';
  // 4.
  std::vector<char> loaded;
  const char* filters = request_filters(request, &loaded);
  std::string title;
  int result = request_title(request, &title);
  if (result < 0) return result;
  application_log_open("save_file()", title.c_str());
  // 5.
  if (record->ppr_flag && record->fnProject[0] && !request->path[0]) {
    // The flag works once: the first save without a path of its own starts in the project's
    // folder, and later ones use the remembered folder.
    record->ppr_flag = 0;
    std::snprintf(request->path, FB_PATH_SIZE, "%s", folder_of(record->fnProject).c_str());
  } else {
    // A folder set by the caller reaches read_remembered only with FB_KEEP_PATH. It must be
    // cleared after the test above, which asks whether the caller gave one.
    if (!(request->flags & FB_KEEP_PATH)) request->path[0] = '\0';
    result = read_remembered(title.c_str(), BROWSE_LAST_SAVE_PATH, request->path, FB_PATH_SIZE, nullptr, nullptr);
    if (result < 0) return result;
  }
  // Read apart from the folder so that the filter is also restored when the start folder came from
  // the project.
  result = read_remembered(title.c_str(), nullptr, nullptr, 0, BROWSE_LAST_SAVE_FILTER, &request->filter_index);
  if (result < 0) return result;
  // 6.
  if (request->filter_index == -1)
    request->filter_index = filter_index_of_extension(filters, request->default_extension, request->file_name);
  if (using_cloud(request)) {
    // 8.
    vfc_browse_s cloud = cloud_request(request, filters, title);
    // The cloud browser gets the existing name, the default extension and the two flags below, as
    // it handles overwriting and extensions itself; the local branch does both after its dialog.
    cloud.existing_name = request->existing_name;
    cloud.default_extension = request->default_extension;
    cloud.result = request->file_name;
    cloud.result_size = FB_PATH_SIZE;
    if (request->flags & FB_NO_OVERWRITE_CHECK) cloud.vfc_flags |= VFC_NO_OVERWRITE_QUESTION;
    if (request->flags & FB_ADD_EXTENSION) cloud.vfc_flags |= VFC_ADD_EXTENSION;
    vfc_tools tools;
    result = tools.browse_save_file(&cloud);
    if (result < 0) return result;
    request->filter_index = cloud.filter_index;
  } else {
    // 9.
    result = save_file_common(request, filters, title.empty() ? nullptr : title.c_str());
    if (result < 0) return ERROR_CANCEL;
    // 10.
    if (request->flags & FB_ADD_EXTENSION) add_default_extension(request);
    // The extension was added first, so the question concerns the name that will really be
    // written. Saving a document under its existing name, in whatever case, asks nothing.
    if (!(request->flags & FB_NO_OVERWRITE_CHECK) &&
        (!request->existing_name || !same_name_ignoring_case(request->existing_name, request->file_name))) {
      result = save_file_exist(request->file_name, 0);
      if (result < 0) return result;
    }
  }
  // 11.
  const std::string folder = folder_of(request->file_name);
  // Tested on the final name for both branches, as the user may have left the start folder in the
  // dialog.
  if (!is_save_in_scope(folder.c_str())) {
    mb::ok(dialog_module::instance(), 5031);
    return OUTSIDE_SCOPE;
  }
  // 12.
  result = write_remembered(title.c_str(), BROWSE_LAST_SAVE_PATH, folder.c_str(), BROWSE_LAST_SAVE_FILTER,
                            request->filter_index);
  if (result < 0) return result;
  // 13.
  if ((request->flags & FB_EDGAR_NAME) && (record->flags & APP_EDGAR_CHECKING)) {
    // The check needs both the request's flag and the application's. A refused name is only a
    // warning that OK overrides; on cancel the folder and filter above stay remembered.
    char reason[256] = {};
    char name[FB_PATH_SIZE] = {};
    // Only the name without its folder is tested and shown in the question.
    file::get_filename(request->file_name, name, sizeof name);
    if (!is_valid_edgar_name(name, reason) &&
        mb::ok_cancel(dialog_module::instance(), 5028, name, reason) != mb::IDOK)
      return ERROR_CANCEL;
  }
  // 14.
  application_log_close(0, request->file_name);
  return 0;
}

// ---- Short entry points ----

namespace {

// The request of a short entry point: this library's strings, the active
// window, the "All Files" list, and the folder and name parts of `path`.
void short_request(file_browse_s* request, const char* path, const char* title) {
  request->instance = dialog_module::instance();
  request->owner = win::GetActiveWindow();
  // The filter strings are loaded from this id upwards until an id has no string.
  request->filter_id = 5200;
  request->title = const_cast<char*>(title);
  if (path && *path) {
    std::snprintf(request->path, FB_PATH_SIZE, "%s", folder_of(path).c_str());
    // The folder is a prefix of the path, so its length is where the name starts: "/docs/a.txt"
    // has the folder "/docs/" of 6 characters, which leaves "a.txt". A path without a delimiter is
    // all name.
    const char* name = path + std::strlen(request->path);
    std::snprintf(request->file_name, FB_PATH_SIZE, "%s", name);
  }
}

}  // namespace

// path is both input and output: its parts give the start folder and name, and the chosen name
// replaces it only on success. The buffer must hold FB_PATH_SIZE bytes.
int browse::open_file(char* path, const char* title) {
  if (!path) return ERROR_PARAMETER;
  auto request = std::make_unique<file_browse_s>();
  short_request(request.get(), path, title);
  const int result = open_file(request.get());
  if (result < 0) return result;
  std::snprintf(path, FB_PATH_SIZE, "%s", request->file_name);
  return 0;
}

int browse::open_multuple_files(char* list, const char* title) {
  if (!list) return ERROR_PARAMETER;
  auto request = std::make_unique<file_browse_s>();
  short_request(request.get(), list, title);
  // The list is read for its folder and name first and then serves as the result buffer, so the
  // caller must provide 65535 bytes. On success it holds the folder, then each name, each ended by
  // NUL, with an empty string last.
  request->multi_list = list;
  request->multi_list_size = 0xFFFF;
  return open_file(request.get());
}

int browse::save_file(char* path, const char* title, uint32_t flags) {
  if (!path) return ERROR_PARAMETER;
  auto request = std::make_unique<file_browse_s>();
  short_request(request.get(), path, title);
  // Nonzero flags are taken as they are, shielded by FB_OWN_FLAGS from the application's options;
  // with 0 those options fill the low bits.
  if (flags) request->flags = flags | FB_OWN_FLAGS;
  const int result = save_file(request.get());
  // On any failure, a scope refusal or a declined question included, path keeps the caller's text.
  if (result < 0) return result;
  std::snprintf(path, FB_PATH_SIZE, "%s", request->file_name);
  return 0;
}
