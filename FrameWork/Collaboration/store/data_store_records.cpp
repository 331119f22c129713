// Adding, reading, replacing, deleting and counting the notifications and
// tasks of a store. Every change reloads its store with the file held,
// changes it, saves it and releases the file, so that users of a shared
// file see each other's changes; only the enterprise store, while it still
// holds its file, is changed without a reload.
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/Collaboration/core/record_forms.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

constexpr char LOCATION_LETTERS[] = {'E', 'U', 'P', 'F', 'T'};

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool same_id(const char* a, const char* b) {
  for (int i = 0; i < CM_ID_SIZE; ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
    if (a[i] == 0) return true;
  }
  return true;
}

int find_alert(const std::vector<cm_c_alert_s>& table, const char* id) {
  if (id == nullptr || id[0] == 0) return ERROR_EOD;
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].alert_id[0] != 0 && same_id(table[i].alert_id, id)) return static_cast<int>(i);
  return ERROR_EOD;
}

int find_task(const std::vector<cm_c_task_s>& table, const char* id) {
  if (id == nullptr || id[0] == 0) return ERROR_EOD;
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].task_id[0] != 0 && same_id(table[i].task_id, id)) return static_cast<int>(i);
  return ERROR_EOD;
}

// Room for one more record: the tables grow by 40 at a time.
template <typename Record>
void make_room(std::vector<Record>* table) {
  if (table->capacity() < table->size() + 2) table->reserve(table->size() + 40);
}

void set_stamp(char* stamp, size_t size) {
  const std::string now = record_forms::iso_now();
  std::memset(stamp, 0, size);
  std::memcpy(stamp, now.data(), std::min(now.size(), size - 1));
}

bool is_notification_letter(char c) {
  c = upper(c);
  return c == 'A' || c == 'C' || c == 'N' || c == 'T';
}

}  // namespace

int collaboration::check_change_id(const char* id, bool task, int* location) {
  *location = get_location_from_id(id);
  if (*location == 0) return CM_ERROR_NO_LOCATION;
  const char type = id[0] != 0 ? upper(id[1]) : 0;
  if (task ? type != 'T' : !is_notification_letter(type)) return CM_ERROR_WRONG_TYPE;
  return 0;
}

int collaboration::reload_for_change(int location) {
  if (data_store_is_loaded(location) == 1 && data_store_is_exclusive(location) == 1) return 0;
  return data_store_open(location, 1);
}

// A change that found nothing to change lets the file go at once, so that
// others need not wait for this object's end.
int collaboration::release_unchanged(int location, int result) {
  data_store_release(location);
  return result;
}

int collaboration::finish_change(int location) {
  const int saved = data_store_save(location);
  if (saved < 0) return saved;
  data_store_release(location);
  return 0;
}

int collaboration::data_store_alert_add(const char* id, const cm_c_alert_s* alert) {
  int location = 0;
  if (const int r = check_change_id(id, false, &location); r < 0) return r;
  if (const int r = reload_for_change(location); r < 0) return r;
  cm_data_store_s& store = stores[location - 1];
  char new_id[CM_ID_SIZE];
  do {
    if (store.last_serial_notification_id == INT_MAX) return ERROR_OVERFLOW;
    ++store.last_serial_notification_id;
    std::snprintf(new_id, sizeof new_id, "%c%c%05d", LOCATION_LETTERS[location - 1], 'A',
                  store.last_serial_notification_id);
  } while (find_alert(store.alerts, new_id) >= 0);
  make_room(&store.alerts);
  store.alerts.push_back(*alert);
  cm_c_alert_s& added = store.alerts.back();
  set_stamp(added.time_stamp, sizeof added.time_stamp);
  std::memset(added.alert_id, 0, sizeof added.alert_id);
  std::strcpy(added.alert_id, new_id);
  return finish_change(location);
}

int collaboration::data_store_task_add(const char* id, cm_c_task_s* task) {
  int location = 0;
  if (const int r = check_change_id(id, true, &location); r < 0) return r;
  if (const int r = reload_for_change(location); r < 0) return r;
  cm_data_store_s& store = stores[location - 1];
  char new_id[CM_ID_SIZE];
  do {
    if (store.last_serial_task_id == INT_MAX) return ERROR_OVERFLOW;
    ++store.last_serial_task_id;
    std::snprintf(new_id, sizeof new_id, "%c%c%05d", LOCATION_LETTERS[location - 1], 'T', store.last_serial_task_id);
  } while (find_task(store.tasks, new_id) >= 0);
  make_room(&store.tasks);
  store.tasks.push_back(*task);
  cm_c_task_s& added = store.tasks.back();
  set_stamp(added.time_stamp, sizeof added.time_stamp);
  std::memset(added.task_id, 0, sizeof added.task_id);
  std::strcpy(added.task_id, new_id);
  std::memset(task->task_id, 0, sizeof task->task_id);
  std::strcpy(task->task_id, new_id);
  return finish_change(location);
}

int collaboration::data_store_alert_get(const char* id, cm_c_alert_s* alert) {
  std::memset(alert, 0, sizeof *alert);
  int location = 0;
  if (const int r = check_change_id(id, false, &location); r < 0) return r;
  if (data_store_is_loaded(location) != 1)
    if (const int r = data_store_open(location, 0); r < 0) return r;
  const int found = find_alert(stores[location - 1].alerts, id);
  if (found < 0) return ERROR_SOFT;
  *alert = stores[location - 1].alerts[found];
  return 0;
}

int collaboration::data_store_task_get(const char* id, cm_c_task_s* task) {
  std::memset(task, 0, sizeof *task);
  int location = 0;
  if (const int r = check_change_id(id, true, &location); r < 0) return r;
  if (data_store_is_loaded(location) != 1)
    if (const int r = data_store_open(location, 0); r < 0) return r;
  const int found = find_task(stores[location - 1].tasks, id);
  if (found < 0) return ERROR_SOFT;
  *task = stores[location - 1].tasks[found];
  return 0;
}

int collaboration::data_store_alert_update(const char* id, const cm_c_alert_s* alert, int) {
  int location = 0;
  if (const int r = check_change_id(id, false, &location); r < 0) return r;
  if (const int r = reload_for_change(location); r < 0) return r;
  cm_data_store_s& store = stores[location - 1];
  const int found = find_alert(store.alerts, id);
  if (found < 0) {
    const int added = data_store_alert_add(id, alert);
    if (added < 0) return added;
    data_store_close(location);
    return ERROR_SOFT;
  }
  cm_c_alert_s& stored = store.alerts[found];
  char kept_id[CM_ID_SIZE];
  std::memcpy(kept_id, stored.alert_id, sizeof kept_id);
  stored = *alert;
  std::memcpy(stored.alert_id, kept_id, sizeof kept_id);
  set_stamp(stored.time_stamp, sizeof stored.time_stamp);
  return finish_change(location);
}

int collaboration::data_store_task_update(const char* id, const cm_c_task_s* task, int) {
  int location = 0;
  if (const int r = check_change_id(id, true, &location); r < 0) return r;
  if (const int r = reload_for_change(location); r < 0) return r;
  cm_data_store_s& store = stores[location - 1];
  const int found = find_task(store.tasks, id);
  if (found < 0) {
    cm_c_task_s copy = *task;
    const int added = data_store_task_add(id, &copy);
    if (added < 0) return added;
    data_store_close(location);
    return ERROR_SOFT;
  }
  cm_c_task_s& stored = store.tasks[found];
  if (std::strcmp(task_field(&stored, CM_TASK_STATUS), task_field(task, CM_TASK_STATUS)) != 0) {
    // The new contents under the stored identifier, which the caller's
    // record need not carry.
    cm_c_task_s changed = *task;
    std::memcpy(changed.task_id, stored.task_id, sizeof changed.task_id);
    send_task_email(&changed, "Update");
  }
  char kept_id[CM_ID_SIZE];
  std::memcpy(kept_id, stored.task_id, sizeof kept_id);
  stored = *task;
  std::memcpy(stored.task_id, kept_id, sizeof kept_id);
  set_stamp(stored.time_stamp, sizeof stored.time_stamp);
  return finish_change(location);
}

int collaboration::data_store_alert_delete(const char* id) {
  int location = 0;
  if (const int r = check_change_id(id, false, &location); r < 0) return r;
  if (const int r = reload_for_change(location); r < 0) return r;
  cm_data_store_s& store = stores[location - 1];
  const int found = find_alert(store.alerts, id);
  if (found < 0) return release_unchanged(location, found);
  store.alerts[found].alert_id[0] = 0;
  return finish_change(location);
}

int collaboration::data_store_task_delete(const char* id) {
  int location = 0;
  if (const int r = check_change_id(id, true, &location); r < 0) return r;
  if (const int r = reload_for_change(location); r < 0) return r;
  cm_data_store_s& store = stores[location - 1];
  const int found = find_task(store.tasks, id);
  if (found < 0) return release_unchanged(location, found);
  send_task_email(&store.tasks[found], "Deleted");
  store.tasks[found].task_id[0] = 0;
  return finish_change(location);
}

int collaboration::data_store_task_get_task_count(int index) {
  if (index == -1) {
    int sum = 0;
    for (int i = 0; i < 4; ++i) sum += data_store_task_get_task_count(&stores[i]);
    return sum;
  }
  if (index < 0 || index > 4) return ERROR_EOD;
  return data_store_task_get_task_count(&stores[index]);
}

int collaboration::data_store_task_get_task_count(const cm_data_store_s* store) {
  if (store == nullptr) return 0;
  int count = 0;
  for (const cm_c_task_s& task : store->tasks)
    if (task.task_id[0] != 0) ++count;
  return count;
}

int collaboration::data_store_find_alerts(const cm_data_store_s* store, const char* id) {
  return store == nullptr ? ERROR_EOD : find_alert(store->alerts, id);
}

int collaboration::data_store_find_task(const cm_data_store_s* store, const char* id) {
  return store == nullptr ? ERROR_EOD : find_task(store->tasks, id);
}
