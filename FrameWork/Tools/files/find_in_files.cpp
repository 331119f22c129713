// Find in Files: the command (its request from parameters or the dialog,
// the file list of a folder, a tree or the project, the log with its header
// and summary, the response for scripts), the search history and the
// remembered folders.
#include "FrameWork/Tools/files/find_in_files.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/InfoView/pane/info_view.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/function_response.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/files/folder_list.h"
#include "FrameWork/Support/strings/xstring_word.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Tools/files/file_tools.h"
#include "Platform/file_system.h"
#include "Platform/profile_file.h"

namespace {

// This one section name is shared by the folder history and the last filter, so reading and
// writing must both use it or remembered values are not found again.
constexpr const char* FIF_SECTION = "Find in Files";
constexpr int FIF_SHOWN_TEXT = 64;
constexpr int FIF_SHOWN_PLACE = 256;

// Stays null until fif_set_dialog_runner is called. While it is null, find_in_files takes the
// default runner instead.
fif_dialog_runner fif_runner = nullptr;

// Looks only at the top byte, so the low 24 bits may carry any detail: 0x82000005 masks to
// 0x82000000 and counts as a cancel, 0x87000001 does not. The cast to unsigned keeps the
// comparison free of the sign bit.
bool fif_is_cancel(int code) { return (static_cast<uint32_t>(code) & 0xFF000000u) == 0x82000000u; }

// Cuts by bytes, without an ellipsis. A null text gives an empty string.
std::string fif_shortened(const char* text, size_t limit) {
  std::string out = text ? text : "";
  if (out.size() > limit) out.resize(limit);
  return out;
}

bool fif_equal_nocase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  // The loop stops at the end of the shorter string, so this compares a terminator with whatever
  // the other string has there. "Folder" against "Folders" ends as 0 against 's' and is unequal.
  return *a == *b;
}

// Accepts a leading slash of either kind, or a letter followed by a colon. "C:/docs" and "/docs"
// pass, "docs/a" and an empty path do not.
bool fif_is_rooted(const std::string& path) {
  if (path.empty()) return false;
  if (path[0] == '/' || path[0] == '\\') return true;
  return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

// A folder with its closing delimiter.
std::string fif_folder_with_delimiter(const char* text) {
  std::string out = text ? text : "";
  for (char& c : out)
    if (c == '\\') c = '/';
  // An empty folder stays empty. Adding the delimiter there would turn "no folder" into the root.
  if (!out.empty() && out.back() != '/') out += '/';
  return out;
}

// The parameters of a scripted search. 0, or 0x87000001 / 0x87000003.
struct fif_parameters {
  bool silent = false;
  bool no_query = false;
  bool no_info_view = false;
  bool given = false;  // "SearchText" was given: the request is fresh
  std::string text;
};

// Copies a parameter of up to size characters, the buffer having one more for the terminator. On
// false, the value is left as it was.
bool fif_parameter(const char* name, std::string* value, int size) {
  std::vector<char> buffer(static_cast<size_t>(size) + 1);
  if (support::get_function_parameter_string(name, buffer.data(), size + 1) < 0) return false;
  *value = buffer.data();
  return true;
}

bool fif_flag(const char* name) { return support::is_function_parameter_true(name) != 0; }

// The three run flags are read first because they count even without "SearchText". When that
// parameter is absent the request is left untouched and 0 is returned, so the caller goes on with
// the remembered dialog request.
int fif_read_parameters(fif_parameters* given, fif_control_s* request) {
  given->no_query = fif_flag("NoQuery");
  // "NoQuery" implies silent: a run that skips the dialog shows no message boxes either.
  given->silent = given->no_query || fif_flag("Silent");
  given->no_info_view = fif_flag("NoInfoView");
  if (!fif_parameter("SearchText", &given->text, FIF_TEXT_SIZE)) return 0;
  given->given = true;
  *request = fif_control_s{};
  request->whole_words = fif_flag("WholeWordsOnly");
  request->match_case = fif_flag("MatchTextCase");
  request->word_spaces = fif_flag("WordSpacesAsSpaces");
  request->code_as_text = fif_flag("SearchHTMLAsCode");
  request->include_hidden = fif_flag("IncludeHiddenFiles");
  request->include_system = fif_flag("IncludeSystemFiles");
  request->where = FIF_FOLDER;
  std::string value;
  // A missing "LookWhere" keeps the single folder set above, while a value that is present but
  // matches none of the three words ends the command.
  if (fif_parameter("LookWhere", &value, 64)) {
    if (fif_equal_nocase(value.c_str(), "Project")) request->where = FIF_PROJECT;
    else if (fif_equal_nocase(value.c_str(), "Folder")) request->where = FIF_FOLDER;
    else if (fif_equal_nocase(value.c_str(), "Folders")) request->where = FIF_FOLDERS;
    else return FIF_BAD_LOOK_WHERE;
  }
  std::string folder_text;
  const bool has_folder = fif_parameter("Folder", &folder_text, FIF_FOLDER_SIZE - 1) && !folder_text.empty();
  // The folder is demanded only when no dialog will follow. With a dialog the user can still fill
  // it in, and a project search takes its files from the project.
  if (request->where != FIF_PROJECT && given->no_query && !has_folder) return FIF_NO_FOLDER;
  std::snprintf(request->folder, sizeof request->folder, "%s", folder_text.c_str());
  std::string types;
  if (!fif_parameter("Types", &types, FIF_TYPES_SIZE - 1) || types.empty()) types = "*.htm";
  std::snprintf(request->types, sizeof request->types, "%s", types.c_str());
  return 0;
}

void fif_say(bool silent, int id, const std::string& a = {}, const std::string& b = {}, const std::string& c = {}) {
  if (silent) return;
  mb::ok(file_tools::instance(), id, a.c_str(), b.c_str(), c.c_str());
}

// Step 5: the file list.
int fif_build_list(const fif_control_s& request, folder* list, std::string* place) {
  if (request.where == FIF_PROJECT) {
    *place = "[Project]";
    return load_project_files(list, request.types);
  }
  const std::string base = fif_folder_with_delimiter(request.folder);
  *place = fif_shortened(request.folder, FIF_SHOWN_PLACE);
  uint32_t options = FOLDER_LOAD_NO_FOLDER_NAV;
  // The request says what to include but the loader's flags say what to leave out, hence the
  // negations.
  if (!request.include_hidden) options |= FOLDER_LOAD_NO_HIDDEN;
  if (!request.include_system) options |= FOLDER_LOAD_NO_SYSTEM;
  if (request.where == FIF_FOLDERS) options |= FOLDER_LOAD_RECURSE;
  list->progress = request.progress;
  const int listed = list->append_to_list((base + request.types).c_str(), -1, options, 0);
  // Only severe errors and a cancel are passed on. Any other negative result becomes 0, and the
  // caller then judges by whether the list holds files.
  if (listed < 0 && (IsSevere(listed) || fif_is_cancel(listed))) return listed;
  return 0;
}

struct fif_listed {
  std::string path;
  uint64_t size;
};

// Takes paths and sizes out of the folder list, in list order, so that the search works on plain
// values. Folders and entries whose full name cannot be built are dropped, and the summary's item
// count is therefore the count after this filter.
std::vector<fif_listed> fif_files_of(folder* list) {
  std::vector<fif_listed> files;
  for (int i = 0; i < list->count(); ++i) {
    if (list->is_folder(i)) continue;
    char name[4096];
    if (list->get_qualified_filename(i, name) < 0) continue;
    const folder_file_s* item = list->entry(i);
    // The size is kept in two 32-bit halves. The high half is widened before the shift, so high 1
    // and low 16 give 4294967312.
    files.push_back({name, (uint64_t(item->size_high) << 32) | item->size_low});
  }
  return files;
}

bool fif_is_html(const char* path) {
  const int type = file_types::get_file_type_by_extension(path);
  // Zero and negative results are refused before the cast, which would turn a negative code into a
  // large type number.
  return type > 0 && file_types::is_type_html(static_cast<unsigned long>(type)) != 0;
}

// Step 7: the header entry.
void fif_write_header(class log* target, const fif_control_s& request, const std::string& place) {
  target->add_message(LOG_NONE, "<b>Find in Files \"%s\", %s\"%s\", \"%s\"</b>",
                      fif_shortened(request.text, FIF_SHOWN_TEXT).c_str(), fif_options_text(request).c_str(),
                      place.c_str(), fif_shortened(request.types, FIF_SHOWN_TEXT).c_str());
  // Entries added during the search are indented under the header. fif_write_summary takes the
  // same 5 off again, so the two values must stay equal.
  target->indent += 5;
}

struct fif_totals {
  int matches = 0;
  int searched = 0;
  bool canceled = false;
};

// Steps 8 and 9: every listed file in order.
int fif_search_files(fif_control_s* request, const std::vector<fif_listed>& files, class log* target,
                     fif_totals* totals) {
  std::vector<uint64_t> starts;
  uint64_t total = 0;
  for (const fif_listed& file : files) {
    // Each start is the sum of the sizes before it: files of 100, 50 and 200 bytes start at 0, 100
    // and 150, with a total of 350.
    starts.push_back(total);
    total += file.size;
  }
  request->total = total;
  request->done = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    ++totals->searched;
    // Sets progress to this file's exact start, whatever value the previous file left in done.
    request->done = starts[i];
    if (request->progress != nullptr) {
      request->progress->set_message("Searching %d of %d", totals->searched, static_cast<int>(files.size()));
      request->progress->set_submessage("%s", files[i].path.c_str());
      if (fif_is_cancel(request->progress->update(request->done, request->total))) {
        totals->canceled = true;
        break;
      }
    }
    const char* path = files[i].path.c_str();
    // The HTML search is used only for HTML types, and "code as text" forces the plain text search
    // for these too.
    const int found = (!request->code_as_text && fif_is_html(path)) ? find_in_file_html(path, request, target)
                                                                     : find_in_file_text(path, request, target);
    if (IsSevere(found)) return found;
    // A negative result that is neither severe nor a cancel adds no matches and the loop goes on,
    // but the file still counts as searched.
    if (found >= 0) {
      const int added = found & FIF_MATCH_LIMIT;
      // The room left is tested before adding, so the sum stops at INT32_MAX instead of
      // overflowing.
      totals->matches = totals->matches > INT32_MAX - added ? INT32_MAX : totals->matches + added;
    } else if (fif_is_cancel(found)) {
      totals->canceled = true;
      break;
    }
  }
  return 0;
}

// Step 10: the summary entry.
void fif_write_summary(class log* target, const fif_totals& totals, size_t listed) {
  const std::string matches = std::to_string(totals.matches);
  const std::string searched = std::to_string(totals.searched);
  target->indent = std::max(0, target->indent - 5);
  if (totals.canceled)
    target->add_message(LOG_NONE,
                        "<b><font color=red>Operation canceled with %s matches in %s files (of %s possible items)",
                        matches.c_str(), searched.c_str(), std::to_string(listed).c_str());
  else if (totals.matches > 0)
    target->add_message(LOG_NONE, "<b>%s matches in %s files", matches.c_str(), searched.c_str());
  else
    target->add_message(LOG_NONE, "<b>No matches in %s files", searched.c_str());
}

// Ties a progress meter to the request for one run. The request may be the static dialog request,
// which outlives the meter, so the destructor clears the pointer and both counters on every way
// out of fif_run.
class fif_progress_holder {
 public:
  fif_progress_holder(fif_control_s* request, bool silent) : request_(request) {
    meter_.set_flags(512);
    // A silent run creates no meter window, yet the pointer is still set, so the search code takes
    // the same path in both cases.
    if (!silent) meter_.create("Find in Files", 500, nullptr, nullptr);
    request_->progress = &meter_;
  }
  ~fif_progress_holder() {
    meter_.destroy();
    request_->progress = nullptr;
    request_->done = 0;
    request_->total = 0;
  }
  progress* get() { return &meter_; }

 private:
  progress meter_;
  fif_control_s* request_;
};

// Steps 4 to 13 on a confirmed request.
int fif_run(fif_control_s* request, const fif_parameters& given) {
  // Declared before the folder list, which is given a pointer to this meter. Locals are destroyed
  // in reverse order, so the list goes first.
  fif_progress_holder meter(request, given.silent);
  meter.get()->set_message("Building File List");
  folder list;
  std::string place;
  const int built = fif_build_list(*request, &list, &place);
  if (fif_is_cancel(built) || IsSevere(built)) {
    // A cancel while the list is being built returns its code and writes no log. A cancel during
    // the search is different: it gets a summary and the command returns 0.
    if (fif_is_cancel(built)) fif_say(given.silent, find_in_files_messages::CANCELED);
    return built;
  }
  const std::vector<fif_listed> files = fif_files_of(&list);
  if (files.empty()) {
    fif_say(given.silent, find_in_files_messages::NO_FILES_OF_TYPE, request->types);
    return FIF_NO_FILES;
  }
  meter.get()->set_message("Performing Search");
  class log* target = log::create_global_log_object();
  if (target == nullptr) return ERROR_MEMORY;
  target->log_flags |= LOG_FLAG_HTML;
  fif_write_header(target, *request, place);
  support::set_function_response("RequestedOptions", "%s", fif_requested_options(*request).c_str());
  fif_totals totals;
  const int searched = fif_search_files(request, files, target, &totals);
  if (searched < 0) return searched;
  support::set_function_response("MatchCount", totals.matches);
  fif_write_summary(target, totals, files.size());
  // With "NoInfoView" the log object stays alive, because the script receives its address.
  // Otherwise the tab is made from it first and the object is deleted afterwards.
  if (given.no_info_view) {
    support::set_function_response("GlobalLogHandle", static_cast<const void*>(target));
  } else {
    meter.get()->set_message("Preparing log");
    meter.get()->set_submessage("%d matches", totals.matches);
    info_view::tab_create_from_log_class(target, nullptr, support::app()->hwFrame, "Find in Files", nullptr);
    log::delete_global_log_object();
  }
  const std::string matches = std::to_string(totals.matches);
  const std::string files_searched = std::to_string(totals.searched);
  const int message = totals.canceled        ? find_in_files_messages::CANCELED_WITH_MATCHES
                      : totals.matches > 0 ? find_in_files_messages::MATCHES
                                           : find_in_files_messages::NO_MATCHES;
  // This message takes two values, files and text. The other two take the match count first, so
  // the arguments cannot share one call.
  if (message == find_in_files_messages::NO_MATCHES) fif_say(given.silent, message, files_searched, request->text);
  else fif_say(given.silent, message, matches, files_searched, request->text);
  return 0;
}

}  // namespace

// Each option ends with a comma and a space so that the header can put the quoted place right
// behind it. With no option set the result is empty and the header still reads correctly.
std::string fif_options_text(const fif_control_s& request) {
  std::string text;
  if (request.whole_words) text += "Whole Words Only, ";
  if (request.match_case) text += "Match Text Case, ";
  if (request.word_spaces) text += "Word Spaces as Spaces, ";
  if (request.code_as_text) text += "HTML Code as Text, ";
  return text;
}

// Drops the closing separator for scripts: "Whole Words Only, Match Text Case, " becomes "Whole
// Words Only, Match Text Case".
std::string fif_requested_options(const fif_control_s& request) {
  std::string text = fif_options_text(request);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (!text.empty() && text.back() == ',') text.pop_back();
  return text;
}

// One request for the whole process, built on first use. Changes made through the reference last
// until the next search, which is how earlier choices come back.
fif_control_s& fif_dialog_request() {
  static fif_control_s request = [] {
    fif_control_s first{};
    first.where = FIF_FOLDER;
    return first;
  }();
  return request;
}

std::vector<std::string>& fif_search_history() {
  static std::vector<std::string> history;
  return history;
}

void fif_add_search_text(const std::string& text) {
  std::vector<std::string>& history = fif_search_history();
  const auto same = std::find(history.begin(), history.end(), text);
  if (same != history.end()) {
    // A known text trades places with the first one, so no duplicate arises. With a, b, c,
    // searching for c again gives c, b, a.
    std::iter_swap(history.begin(), same);
    return;
  }
  history.insert(history.begin(), text);
  if (history.size() > static_cast<size_t>(FIF_HISTORY_LIMIT)) history.resize(FIF_HISTORY_LIMIT);
}

std::vector<std::string> fif_read_folder_history(const char* profile) {
  std::vector<std::string> folders;
  for (int n = 1; n <= FIF_FOLDER_HISTORY_LIMIT; ++n) {
    char key[32];
    std::snprintf(key, sizeof key, "Folder History %02d", n);
    std::vector<char> value(FIF_FOLDER_SIZE);
    platform::profile_get_string(FIF_SECTION, key, "", value.data(), static_cast<uint32_t>(value.size()), profile);
    // The first empty or missing key ends the list, so entries stored behind a gap are not read.
    if (value[0] == 0) break;
    folders.emplace_back(value.data());
  }
  return folders;
}

std::string fif_read_last_filter(const char* profile) {
  char value[FIF_TYPES_SIZE];
  platform::profile_get_string(FIF_SECTION, "Last Filter", "", value, sizeof value, profile);
  return value;
}

// The list is taken by value, so the insertion does not change the caller's copy. A new folder
// goes to the front, a known one keeps its place, and entries beyond the limit are not written.
int fif_write_folder_history(const char* profile, std::vector<std::string> folders, const std::string& folder,
                             const std::string& types) {
  if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
    folders.insert(folders.begin(), folder);
  for (int n = 1; n <= FIF_FOLDER_HISTORY_LIMIT && n <= static_cast<int>(folders.size()); ++n) {
    const std::string& item = folders[static_cast<size_t>(n - 1)];
    if (item.empty()) break;
    char key[32];
    std::snprintf(key, sizeof key, "Folder History %02d", n);
    if (!platform::profile_write_string(FIF_SECTION, key, item.c_str(), profile)) return ERROR_FILE_IO;
  }
  if (!platform::profile_write_string(FIF_SECTION, "Last Filter", types.c_str(), profile)) return ERROR_FILE_IO;
  return 0;
}

// Checks text, then place, then types, and reports the first failure only. The control number is
// both stored and combined into the returned code. A message of 0 means there is no text to show
// for that failure.
int fif_validate_request(const fif_control_s& request, int* message, int* control) {
  *message = 0;
  *control = 0;
  if (request.text == nullptr || *request.text == 0) {
    *control = 201;
    return ERROR_SOFT | 201;
  }
  if (request.where == FIF_PROJECT) {
    if (support::app()->fnProject[0] == 0) {
      *message = find_in_files_messages::PROJECT_NOT_OPEN;
      *control = 206;
      return ERROR_SOFT | 206;
    }
  } else {
    const std::string folder = request.folder;
    platform::file_status status;
    // The delimiter makes a bare "C:" be tested as "C:/", the root of the drive.
    const std::string with = fif_folder_with_delimiter(request.folder);
    if (folder.empty() || !fif_is_rooted(folder) || !platform::fs_status(with.c_str(), &status) ||
        !(status.attributes & platform::FILE_ATTRIBUTE_DIRECTORY)) {
      *message = find_in_files_messages::FOLDER_NOT_QUALIFIED;
      *control = 208;
      return ERROR_SOFT | 208;
    }
  }
  if (request.types[0] == 0) {
    *control = 207;
    return ERROR_SOFT | 207;
  }
  return 0;
}

void fif_set_dialog_runner(fif_dialog_runner runner) { fif_runner = runner; }

// Reads the project's entries from numbered variables, starting at 0, until one is missing or
// empty. Numbers must therefore run without gaps. Negative results from adding an entry are
// returned at once.
int load_project_files(folder* list, const char* types) {
  if (list == nullptr) return ERROR_PARAMETER;
  const char* project = support::app()->fnProject;
  if (project[0] == 0) return ERROR_EOD;
  std::string base = project;
  for (char& c : base)
    if (c == '\\') c = '/';
  // Keeps the folder with its slash: "C:/web/site.prj" becomes "C:/web/". A project name without
  // any slash leaves an empty base.
  base.erase(base.find_last_of('/') == std::string::npos ? 0 : base.find_last_of('/') + 1);
  std::snprintf(list->base_path, sizeof list->base_path, "%s", base.c_str());
  // "*.*" is handled as "everything" here and not by the wildcard match, so names without a dot
  // are included as well.
  const bool all = types == nullptr || *types == 0 || std::strcmp(types, "*.*") == 0;
  for (int n = 0;; ++n) {
    char variable[48];
    std::snprintf(variable, sizeof variable, "Project-Entry-Name:%d", n);
    std::vector<char> name(FIF_FOLDER_SIZE);
    if (app_settings::get_environment_variable(variable, name.data(), static_cast<int>(name.size())) < 0 ||
        name[0] == 0)
      break;
    if (name[0] == ':') continue;
    if (!all && !xString::is_wild_list_match(name.data(), types)) continue;
    if (const int added = list->add_entry(name.data()); added < 0) return added;
    platform::file_status status;
    // The new entry is looked up as the last one, so this must directly follow add_entry.
    const int index = list->count() - 1;
    // The sizes feed the progress total. An entry whose status cannot be read stays in the list
    // and is still searched.
    if (folder_file_s* item = list->entry(index); item != nullptr && platform::fs_status((base + name.data()).c_str(), &status)) {
      item->size_high = static_cast<uint32_t>(status.size >> 32);
      item->size_low = static_cast<uint32_t>(status.size);
    }
  }
  return list->normalize_pointers() < 0 ? ERROR_MEMORY : 0;
}

int find_in_files() {
  // 1 and 2: the request.
  fif_parameters given;
  fif_control_s fresh{};
  if (const int read = fif_read_parameters(&given, &fresh); read < 0) return read;
  // "SearchText" selects a fresh request that lives only for this call. Without it the remembered
  // one is used, even under "NoQuery", which then repeats the earlier search.
  fif_control_s* request = given.given ? &fresh : &fif_dialog_request();
  std::string text = given.given ? given.text : std::string(request->text ? request->text : "");
  // The request only points at the text, so the local string must live until fif_run has returned.
  if (given.given) fresh.text = text.c_str();
  // 3: the dialog, unless the parameters say all.
  if (!given.no_query) {
    const fif_dialog_runner runner = fif_runner != nullptr ? fif_runner : fif_default_dialog_runner();
    if (const int asked = runner(request); asked < 0) return asked;
  }
  // Checked after the dialog, since the runner works on the same request. An empty text ends as a
  // cancel before any meter or log is created.
  if (request->text == nullptr || *request->text == 0) return ERROR_CANCEL;
  return fif_run(request, given);
}
