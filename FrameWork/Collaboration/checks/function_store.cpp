// The menu-function checks: before a menu function runs, a lock on it or an
// open task that blocks it stops it and a pre-process pop-up may; after it
// ran, post-process pop-ups and e-mails follow. The store of entries behind
// them is rebuilt only when a data file's or the project's time changed.
#include "FrameWork/Collaboration/checks/function_store.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <memory>
#include <vector>

#include "FrameWork/Collaboration/core/collab_app.h"
#include "FrameWork/Collaboration/core/collab_strings.h"
#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/Collaboration/core/record_forms.h"
#include "FrameWork/Collaboration/editors/editor_support.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/trace_log.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/ui/menu_static.h"
#include "Platform/file_change_watch.h"

namespace {

constexpr char LOCK_ITEM[] = "Lock";
constexpr int WORD_SIZE = 256;
constexpr int SEVERE = static_cast<int>(0xC0000000u);

// The times of the sources, each with whether it could be read.
struct source_times {
  FILETIME enterprise{}, user{}, project{};
  bool enterprise_read = false, user_read = false, project_read = false;
};

struct checks_state {
  bool built = false;
  std::vector<cm_fxm_entry_s> store;
  int latch = 0;
  source_times remembered;
  std::string project_name;
  // The times the last up-to-date test read, which a build that follows it
  // in the same check remembers instead of reading them again.
  source_times seen;
  bool seen_valid = false;
  collab_checks::file_time_reader reader = nullptr;
  int next_build_failure = 0;
  // The data files' names, taken again only when what they are made of
  // changed, and the system's notices of changes to the sources: a source
  // whose notices tell of nothing keeps the time last read from it.
  collab_app::location_inputs_s name_inputs;
  bool names_taken = false;
  std::string enterprise_name, user_name;
  std::unique_ptr<platform::file_change_watch> watch;
  source_times last_read;
};

checks_state& state() {
  static checks_state s;
  return s;
}

// The file's time, or 0 when it cannot be read.
FILETIME file_time(const char* name, bool* read) {
  FILETIME time{};
  const collab_checks::file_time_reader reader =
      state().reader != nullptr ? state().reader : static_cast<collab_checks::file_time_reader>(file::get_modified_time);
  *read = name[0] != 0 && reader(name, &time) >= 0;
  if (!*read) time = FILETIME{};
  return time;
}

bool same_time(const FILETIME& a, const FILETIME& b) { return date::compare_file_times(a, b) == 0; }

bool is_severe(int code) { return static_cast<uint32_t>(code) >= static_cast<uint32_t>(SEVERE) && code < 0; }

using collab_editors::same_no_case;

// A notification's mode from its Mode text; 0 for none of the three.
uint32_t mode_of(const char* text) {
  for (uint32_t mode = CM_FXM_PRE_POPUP; mode <= CM_FXM_POST_EMAIL; ++mode)
    if (same_no_case(text, collab_strings::text(collab_strings::MODE_FIRST + static_cast<int>(mode) - 1)))
      return mode;
  return 0;
}

// Calls each word of the text (at most 255 characters each) until one
// answers false.
template <typename Each>
void for_each_word(const char* text, Each each) {
  const char* at = text;
  for (;;) {
    while (*at == ' ' || *at == '\t' || *at == '\r' || *at == '\n' || *at == '\f' || *at == '\v') ++at;
    if (*at == 0) return;
    std::string word;
    while (*at != 0 && !(*at == ' ' || *at == '\t' || *at == '\r' || *at == '\n' || *at == '\f' || *at == '\v')) {
      if (word.size() < WORD_SIZE - 1) word += *at;
      ++at;
    }
    if (!each(word.c_str())) return;
  }
}

std::string data_file_name(int location) {
  char name[4096] = {};
  if (collaboration::get_location_name(location, name) < 0) return {};
  return name;
}

// The sources' times: the enterprise data file (with a shared folder), the
// user data file and the open project. Only those the change notices do
// not vouch for are read, so at most three reads and, while nothing
// changes on a local disk, none.
source_times read_source_times() {
  checks_state& s = state();
  if (!collab_app::location_inputs_unchanged(&s.name_inputs) || !s.names_taken) {
    s.enterprise_name = collab_app::shared_folder().empty() ? std::string() : data_file_name(CM_LOCATION_GLOBAL);
    s.user_name = data_file_name(CM_LOCATION_USER);
    // Taking the names may fill the record's folders: keep what they are now.
    collab_app::location_inputs_unchanged(&s.name_inputs);
    s.names_taken = true;
  }
  const char* project = collaboration::app()->fnProject;
  if (s.watch == nullptr) s.watch = std::make_unique<platform::file_change_watch>();
  // The watch is set before any time is read: a change made after the
  // read shows in the next check's notices.
  const std::vector<std::string>& followed = s.watch->followed();
  if (followed.size() != 3 || followed[0] != s.enterprise_name || followed[1] != s.user_name || followed[2] != project)
    s.watch->follow({s.enterprise_name, s.user_name, project});
  const uint32_t changed = s.watch->changed_files();
  source_times& t = s.last_read;
  if (s.enterprise_name.empty()) {
    t.enterprise = FILETIME{};
    t.enterprise_read = false;
  } else if (changed & 1u) {
    t.enterprise = file_time(s.enterprise_name.c_str(), &t.enterprise_read);
  }
  if (changed & 2u) t.user = file_time(s.user_name.c_str(), &t.user_read);
  if (project[0] == 0) {
    t.project = FILETIME{};
    t.project_read = false;
  } else if (changed & 4u) {
    t.project = file_time(project, &t.project_read);
  }
  return t;
}

}  // namespace

namespace collab_checks {

void set_file_time_reader(file_time_reader reader) { state().reader = reader; }

const cm_fxm_entry_s* entries(int* count) {
  *count = static_cast<int>(state().store.size());
  return state().store.data();
}

int load_error() { return state().latch; }

void fail_next_build(int code) { state().next_build_failure = code; }

void reset() {
  const file_time_reader reader = state().reader;
  state() = checks_state{};
  state().reader = reader;
}

}  // namespace collab_checks

int collaboration::is_function_store_up_to_date() {
  checks_state& s = state();
  s.seen = read_source_times();
  s.seen_valid = true;
  const source_times& now = s.seen;
  if (now.enterprise_read && !same_time(now.enterprise, s.remembered.enterprise)) return 0;
  if (now.user_read && !same_time(now.user, s.remembered.user)) return 0;
  const char* project = app()->fnProject;
  if (s.project_name != project) return 0;
  if (project[0] == 0) return 1;
  return now.project_read && same_time(now.project, s.remembered.project) ? 1 : 0;
}

int collaboration::function_add_item(const char* code, const char* item, uint32_t flags) {
  int id = 0;
  if (const int r = menu_static::find_function(code, &id, nullptr); r < 0) return r;
  cm_fxm_entry_s entry{};
  entry.function_id = static_cast<uint32_t>(id);
  std::snprintf(entry.item, sizeof entry.item, "%s", item);
  entry.flags = flags;
  state().store.push_back(entry);
  return 0;
}

int collaboration::function_load_tasks(cm_data_store_s* store) {
  for (const cm_c_task_s& task : store->tasks) {
    if (task.task_id[0] == 0) continue;
    const char* status = task_field(&task, CM_TASK_STATUS);
    if (same_no_case(status, "complete") || same_no_case(status, "completed")) continue;
    int result = 0;
    const std::string id = record_forms::fixed_text(task.task_id);
    for_each_word(task_field(&task, CM_TASK_BLOCK_ACTIONS), [&](const char* word) {
      result = function_add_item(word, id.c_str(), CM_FXM_TASK_BLOCK);
      return result >= 0;
    });
    if (result < 0) return result;  // the tasks after it add nothing
  }
  return 0;
}

int collaboration::function_load_alerts(cm_data_store_s* store) {
  for (const cm_c_alert_s& alert : store->alerts) {
    if (alert.alert_id[0] == 0) continue;
    const uint32_t mode = mode_of(alert_field(&alert, CM_ALERT_MODE));
    if (mode == 0) continue;
    int severe = 0;
    const std::string id = record_forms::fixed_text(alert.alert_id);
    for_each_word(alert_field(&alert, CM_ALERT_EVENTS), [&](const char* word) {
      const int r = function_add_item(word, id.c_str(), mode);
      if (is_severe(r)) severe = r;
      return severe == 0;
    });
    if (severe != 0) return severe;
  }
  return 0;
}

int collaboration::function_load_lock() {
  if (!is_project_open()) return 0;
  cm_lock_info_s lock{};
  data_store_lock_load(&lock);
  if (lock.Action[0] == 0 || lock_expired(&lock)) return 0;
  int severe = 0;
  for_each_word(lock.Action, [&](const char* word) {
    const int r = function_add_item(word, LOCK_ITEM, CM_FXM_LOCK);
    if (is_severe(r)) severe = r;
    return severe == 0;
  });
  return severe;
}

int collaboration::function_load_store() {
  checks_state& s = state();
  if (s.next_build_failure != 0) {
    const int code = s.next_build_failure;
    s.next_build_failure = 0;
    s.store.clear();
    s.store.shrink_to_fit();
    return code;
  }
  s.built = true;
  s.store.clear();
  // The times are taken before the sources are read, so that a change made
  // meanwhile makes the next check build again.
  s.remembered = s.seen_valid ? s.seen : read_source_times();
  s.seen_valid = false;
  s.project_name = app()->fnProject;
  {
    collaboration sources;
    sources.data_store_open(CM_LOCATION_GLOBAL, 0);
    sources.data_store_open(CM_LOCATION_USER, 0);
    if (is_project_open()) sources.data_store_open(CM_LOCATION_PROJECT, 0);
    function_load_tasks(sources.data_store(CM_LOCATION_PROJECT));
    for (int location : {CM_LOCATION_GLOBAL, CM_LOCATION_USER, CM_LOCATION_PROJECT})
      function_load_alerts(sources.data_store(location));
    function_load_lock();
  }
  std::sort(s.store.begin(), s.store.end(),
            [](const cm_fxm_entry_s& a, const cm_fxm_entry_s& b) { return a.function_id < b.function_id; });
  return 0;
}

int collaboration::function_release_store() {
  state().store.clear();
  state().store.shrink_to_fit();
  state().built = false;
  return 0;
}

int collaboration::function_get_description(int id, char* text) {
  text[0] = 0;
  return menu_static::get_function_description(1, id, text);
}

int collaboration::function_lock(int) {
  cm_lock_info_s lock{};
  data_store_lock_load(&lock);
  project_authorize_unlock(&lock, 0);
  return 0;
}

int collaboration::function_task_block(int id, const char* task) {
  char description[1024] = {};
  function_get_description(id, description);
  const std::string title = std::string(description) + " Blocked";
  collaboration object;
  object.task_block_notify(task, title.c_str());
  return 0;
}

int collaboration::function_notify_popup(int id, const char* alert, int pre) {
  char description[1024] = {};
  function_get_description(id, description);
  const std::string title = std::string(description) + (pre ? "" : " Completed");
  collaboration object;
  return object.notify_popup(alert, title.c_str(), pre);
}

int collaboration::function_notify_email(int id, const char* alert_id) {
  char description[1024] = {};
  function_get_description(id, description);
  if (alert_id == nullptr || alert_id[0] == 0) return static_cast<int>(0x80000001u);
  collaboration object;
  cm_c_alert_s alert{};
  if (const int r = object.data_store_alert_get(alert_id, &alert); r < 0)
    return is_severe(r) ? r : static_cast<int>(0x80000002u);
  return send_notify_email(&alert, description);
}

int collaboration::process_menu_function(int id, int phase) {
  checks_state& s = state();
  // 1, 2.
  if (s.latch != 0) return 0;
  s.seen_valid = false;
  if (is_function_store_up_to_date() == 0) {
    if (const int r = function_load_store(); r < 0) {
      support::log_print("    Collaboration Load Error %08X", static_cast<unsigned>(r));
      s.latch = r;
      return 0;
    }
  }
  // 3, 4.
  auto first = std::lower_bound(s.store.begin(), s.store.end(), static_cast<uint32_t>(id),
                                [](const cm_fxm_entry_s& e, uint32_t f) { return e.function_id < f; });
  if (first == s.store.end() || first->function_id != static_cast<uint32_t>(id)) return 0;
  // The entries are copied: a dialog below may rebuild the store.
  std::vector<cm_fxm_entry_s> matching;
  for (auto it = first; it != s.store.end() && it->function_id == static_cast<uint32_t>(id); ++it) matching.push_back(*it);
  // 5.
  if (phase == 0) {
    bool blocked = false;
    for (const cm_fxm_entry_s& entry : matching) {
      if (entry.flags & CM_FXM_LOCK) {
        function_lock(id);
        return ERROR_CANCEL;
      }
      if (entry.flags & CM_FXM_TASK_BLOCK) {
        function_task_block(id, entry.item);
        blocked = true;
      } else if ((entry.flags & CM_FXM_MODE_MASK) == CM_FXM_PRE_POPUP) {
        const int r = function_notify_popup(id, entry.item, 1);
        if ((static_cast<uint32_t>(r) & 0xFF000000u) == 0x82000000u || r == 2) blocked = true;
      }
    }
    return blocked ? ERROR_CANCEL : 0;
  }
  // 6.
  for (const cm_fxm_entry_s& entry : matching) {
    const uint32_t mode = entry.flags & CM_FXM_MODE_MASK;
    if (entry.flags & (CM_FXM_LOCK | CM_FXM_TASK_BLOCK)) continue;
    if (mode == CM_FXM_POST_POPUP) function_notify_popup(id, entry.item, 0);
    if (mode == CM_FXM_POST_EMAIL) function_notify_email(id, entry.item);
  }
  return 0;
}
