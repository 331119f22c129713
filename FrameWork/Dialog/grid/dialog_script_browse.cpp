// The Browse functions of the script group "Dialog": the open, save and
// folder dialogs with the script filter syntax, the path scopes, and the
// open-file and save-file hooks kept in the library's one hook table.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Dialog/grid/dialog_script.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_hooks.h"

using namespace dialog_script;

namespace {

// Answers the script calls that open a file, save or folder dialog, keep path scopes and set
// hooks. Each call reads its whole parameter list through one reader before it acts, and a
// parameter error goes back unchanged. The file dialogs then fill a request that borrows buffers
// of the calling function, hand it to browse, and turn a negative answer into the failure value of
// their result kind. The hook calls share dialog_module::hook_table, which the first set creates
// and a getter may still find null.
constexpr int CAPTION_SIZE = 256, FILTER_SIZE = 1024, PATH_SIZE = 4096, EXTENSION_SIZE = 64, FUNCTION_SIZE = 256;
constexpr uint32_t MULTI_LIST_SIZE = 0xFFFFF;
constexpr int OPEN_FILE_HOOK = 0x100001, SAVE_FILE_HOOK = 0x100002;
constexpr uint32_t BSF_EDGAR_NAME = 1, BSF_NO_OVERWRITE_CHECK = 2;

// The filter parameter in its zero-filled buffer, translated in place. The
// parameter takes up to 1,023 characters; the byte beyond keeps the list's
// second closing NUL even then, so the dialog never reads past the buffer.
struct filter_buffer {
  char text[FILTER_SIZE + 1] = {};
  // Taken from the text as read, so it does not depend on the buffer once the translation has cut
  // that with NULs.
  bool given = false;
};

// Reads the caption, the filter and the default file; 0, or the engine's
// parameter error.
int read_open(reader& in, std::string* caption, filter_buffer* filter, std::string* file) {
  std::string filter_text;
  in.text(caption, CAPTION_SIZE) && in.optional_text(&filter_text, FILTER_SIZE) && in.optional_text(file, PATH_SIZE);
  in.end();
  if (in.error) return in.error;
  std::snprintf(filter->text, FILTER_SIZE, "%s", filter_text.c_str());
  filter->given = !filter_text.empty();
  return 0;
}

// The folder part of a name, as the file library cuts it.
std::string folder_part(const std::string& name) {
  char folder[PATH_SIZE] = {};
  if (file::get_path(name.c_str(), folder, sizeof folder) < 0) return std::string();
  return folder;
}

std::unique_ptr<file_browse_s> new_request() {
  // make_unique value-initializes the record, so a caller sets just the fields its dialog needs.
  auto request = std::make_unique<file_browse_s>();
  request->instance = dialog_module::app()->hAppInst;
  return request;
}

// The open request of BrowseOpenFile and BrowseOpenFiles; null after a
// malformed filter (last error ERROR_SYNTAX).
std::unique_ptr<file_browse_s> open_request(script* owner, std::string& caption, filter_buffer& filter,
                                            const std::string& file) {
  // The request keeps pointers into `caption` and `filter`, which is why both come by reference:
  // the caller's variables must outlive the browse call. `file` is copied from and may go earlier.
  auto request = new_request();
  if (filter.given) {
    if (dialog_module::sk_translate_filters(filter.text) < 0) {
      owner->set_last_error(ERROR_SYNTAX);
      return nullptr;
    }
    request->filters = filter.text;
  }
  // An open dialog takes just the folder of the default file; its name is not preset, unlike in
  // sk_browse_save_file.
  if (!file.empty()) std::snprintf(request->path, FB_PATH_SIZE, "%s", folder_part(file).c_str());
  request->title = caption.data();
  return request;
}

// The delimiter a folder of a list joins its names with: its own, else "\".
char connector_of(const std::string& folder) {
  // The first delimiter decides: "C:/data" gives '/', "C:\data/x" gives '\', and "data", which has
  // none, gives '\'.
  const size_t at = folder.find_first_of("/\\");
  return at == std::string::npos ? '\\' : folder[at];
}

int set_hook(script* owner, sp_call_s* call, int event) {
  reader in{owner, call};
  std::string script_file, function;
  in.text(&script_file, PATH_SIZE) && in.text(&function, FUNCTION_SIZE);
  in.end();
  if (in.error) return in.error;
  // Created on the first set and kept in dialog_module after the call, since both events and the
  // getters use the same table.
  if (!dialog_module::hook_table) dialog_module::hook_table = new sl_hook_control;
  sl_hook_control* hooks = dialog_module::hook_table;
  // The old hook goes before the new one is added, and also when no script file is given: an empty
  // name is how a script clears the hook.
  hooks->delete_hook(event);
  if (script_file.empty()) return owner->set_return_code_value(call, 0);
  const int result = hooks->add_hook(event, script_file.c_str(), function.c_str());
  // A non-negative answer of add_hook is folded to 0, so the script sees 0 for success and a
  // negative code otherwise.
  return code_result(owner, call, result < 0 ? result : 0);
}

int get_hook(script* owner, sp_call_s* call, int event) {
  reader in{owner, call};
  in.end();
  if (in.error) return in.error;
  // Zero-filled, so without a hook table the script gets an empty text and no error.
  char name[SL_HOOK_SCRIPT_NAME_SIZE] = {};
  if (dialog_module::hook_table) dialog_module::hook_table->get_script_name(event, name);
  return text_result(owner, call, name);
}

int add_scope(script* owner, sp_call_s* call, int (*add)(const char*)) {
  reader in{owner, call};
  std::string path;
  in.text(&path, PATH_SIZE);
  in.end();
  if (in.error) return in.error;
  // The open and the save scope differ just in the function passed as `add`; its answer becomes
  // the script's code.
  return code_result(owner, call, add(path.c_str()));
}

int test_scope(script* owner, sp_call_s* call, int (*test)(const char*)) {
  reader in{owner, call};
  std::string path;
  in.text(&path, 0);
  in.end();
  if (in.error) return in.error;
  // The test's answer is returned as it stands, not by way of code_result.
  return owner->set_return_code_value(call, test(path.c_str()));
}

}  // namespace

namespace dialog_script {

// Builds the flags from nothing, so script bits other than the two tested here are dropped. Script
// flags 3 with an extension give all five request flags; 0 without one gives FB_OWN_FLAGS and
// FB_KEEP_PATH.
uint32_t save_request_flags(uint32_t script_flags, bool with_extension) {
  uint32_t flags = FB_OWN_FLAGS | FB_KEEP_PATH;
  if (with_extension) flags |= FB_ADD_EXTENSION;
  if (script_flags & BSF_EDGAR_NAME) flags |= FB_EDGAR_NAME;
  if (script_flags & BSF_NO_OVERWRITE_CHECK) flags |= FB_NO_OVERWRITE_CHECK;
  return flags;
}

}  // namespace dialog_script

// Cuts "Text|*.txt&All|*.*" in place into "Text", "*.txt", "All" and "*.*", each ended by a NUL.
// The list's closing second NUL is not written here: the caller's buffer must have a zero byte
// after the text's own end. After an error the text is already cut up to the faulty character.
int dialog_module::sk_translate_filters(char* text) {
  if (!text) return ERROR_PARAMETER;
  bool in_pattern = false;
  for (char* at = text; *at; ++at) {
    if (*at == '|') {
      // A second '|' before an '&', as in "a|b|c", would give one description two patterns.
      if (in_pattern) return ERROR_SYNTAX;
      *at = '\0';
      in_pattern = true;
    } else if (*at == '&') {
      // An '&' may only close a pattern, so "a&b" is refused.
      if (!in_pattern) return ERROR_SYNTAX;
      *at = '\0';
      in_pattern = false;
    }
  }
  return 0;
}

int dialog_module::sk_browse_open_file(script* owner, sp_call_s* call) {
  reader in{owner, call};
  std::string caption, file;
  filter_buffer filter;
  if (int error = read_open(in, &caption, &filter, &file)) return error;
  auto request = open_request(owner, caption, filter, file);
  // open_request has already set the last error, so just the empty text is left to return.
  if (!request) return text_result(owner, call, "");
  const int result = browse::open_file(request.get());
  if (result < 0) return fail(owner, call, TEXT, result, 0);
  return text_result(owner, call, request->file_name);
}

int dialog_module::sk_browse_open_files(script* owner, sp_call_s* call) {
  reader in{owner, call};
  std::string caption, file;
  filter_buffer filter;
  if (int error = read_open(in, &caption, &filter, &file)) return error;
  auto request = open_request(owner, caption, filter, file);
  if (!request) return empty_array(owner, call);
  // One byte more than the dialog is told of, so a zero stays behind even a completely filled list
  // and the walk below ends. At 1,048,576 bytes it belongs on the heap.
  std::vector<char> list(MULTI_LIST_SIZE + 1, '\0');
  request->multi_list = list.data();
  request->multi_list_size = MULTI_LIST_SIZE;
  const int result = browse::open_file(request.get());
  if (result < 0) return fail(owner, call, ARRAY, result, 0);
  std::string folder = list.data();
  if (folder.empty()) return empty_array(owner, call);
  // A folder such as "C:\" already ends in a delimiter and must not get a second one.
  if (folder.back() != '/' && folder.back() != '\\') folder += connector_of(folder);
  int stored = 0;
  // The list is the folder, then the names, each ended by a NUL, with an empty string last.
  // "C:\a", "x.txt", "y.txt" become "C:\a\x.txt" and "C:\a\y.txt". A negative store ends the walk
  // and is returned.
  for (const char* name = list.data() + std::strlen(list.data()) + 1; *name && stored >= 0;
       name += std::strlen(name) + 1)
    stored = owner->set_return_cluster_pair(call, nullptr, (folder + name).c_str(), 0);
  return stored;
}

int dialog_module::sk_browse_save_file(script* owner, sp_call_s* call) {
  // caption, [filter], [default file], [flags], [default extension]
  reader in{owner, call};
  std::string caption, filter_text, file, extension;
  int flags = 0;
  in.text(&caption, CAPTION_SIZE) && in.optional_text(&filter_text, FILTER_SIZE) &&
      in.optional_text(&file, PATH_SIZE) && in.optional(&flags) && in.optional_text(&extension, EXTENSION_SIZE);
  in.end();
  if (in.error) return in.error;
  filter_buffer filter;
  std::snprintf(filter.text, FILTER_SIZE, "%s", filter_text.c_str());
  auto request = new_request();
  if (!filter_text.empty()) {
    if (sk_translate_filters(filter.text) < 0) {
      owner->set_last_error(ERROR_SYNTAX);
      return text_result(owner, call, "");
    }
    request->filters = filter.text;
  }
  if (!file.empty()) {
    // Points into `file`, which therefore has to live until save_file has returned.
    request->existing_name = file.data();
    std::snprintf(request->path, FB_PATH_SIZE, "%s", folder_part(file).c_str());
    // file_name works both ways: the default name goes in here, and the chosen one is read from it
    // after the dialog.
    file::get_filename(file.c_str(), request->file_name, FB_PATH_SIZE);
  }
  request->flags = save_request_flags(static_cast<uint32_t>(flags), !extension.empty());
  if (!extension.empty()) request->default_extension = extension.data();
  request->title = caption.data();
  const int result = browse::save_file(request.get());
  if (result < 0) return fail(owner, call, TEXT, result, 0);
  return text_result(owner, call, request->file_name);
}

int dialog_module::sk_browse_folder(script* owner, sp_call_s* call) {
  reader in{owner, call};
  std::string caption, folder;
  int mode = 0;
  in.text(&caption, CAPTION_SIZE) && in.optional_text(&folder, PATH_SIZE) && in.optional(&mode);
  in.end();
  if (in.error) return in.error;
  // An omitted mode is tested as 0. The 3 added to the code is the position of the mode in the
  // parameter list.
  if (mode < static_cast<int>(BROWSE_EXPLORE) || mode > static_cast<int>(BROWSE_ADMIN))
    return fail(owner, call, TEXT, ERROR_RANGE + 3, 0);
  // One buffer for both directions: the start folder goes in and the chosen folder comes out, so
  // it has the full path size whatever the length of the parameter.
  std::vector<char> buffer(FB_PATH_SIZE, '\0');
  std::snprintf(buffer.data(), buffer.size(), "%s", folder.c_str());
  const int result = browse::open_folder(buffer.data(), caption.c_str(), mode);
  if (result < 0) return fail(owner, call, TEXT, result, 0);
  return text_result(owner, call, buffer.data());
}

int dialog_module::sk_browse_add_open_scope(script* o, sp_call_s* c) { return add_scope(o, c, browse::add_open_path_scope); }
int dialog_module::sk_browse_add_save_scope(script* o, sp_call_s* c) { return add_scope(o, c, browse::add_save_path_scope); }
int dialog_module::sk_browse_is_in_open_scope(script* o, sp_call_s* c) { return test_scope(o, c, browse::is_open_in_scope); }
int dialog_module::sk_browse_is_in_save_scope(script* o, sp_call_s* c) { return test_scope(o, c, browse::is_save_in_scope); }
int dialog_module::sk_browse_set_open_file_hook(script* o, sp_call_s* c) { return set_hook(o, c, OPEN_FILE_HOOK); }
int dialog_module::sk_browse_set_save_file_hook(script* o, sp_call_s* c) { return set_hook(o, c, SAVE_FILE_HOOK); }
int dialog_module::sk_browse_get_open_file_hook(script* o, sp_call_s* c) { return get_hook(o, c, OPEN_FILE_HOOK); }
int dialog_module::sk_browse_get_save_file_hook(script* o, sp_call_s* c) { return get_hook(o, c, SAVE_FILE_HOOK); }
