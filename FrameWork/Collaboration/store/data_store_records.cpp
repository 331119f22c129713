// Adding, reading, replacing, deleting and counting the notifications and
// tasks of a store. Every change reloads its store with the file held,
// changes it, saves it and releases the file, so that users of a shared
// file see each other's changes; only the enterprise store, while it still
// holds its file, is changed without a reload. Both kinds of record go
// through the same steps; record_kind says where each kind keeps its parts.
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Collaboration/core/collab_id_letters.h"
#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/Collaboration/core/record_forms.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

using collab_id_letters::LOCATION_LETTERS;
using collab_id_letters::upper;

// Identifiers match without regard to letter case, so "ut00012" finds "UT00012". Reading stops at
// the first terminator both share, or after CM_ID_SIZE characters, so neither argument is read
// past an identifier field.
bool same_id(const char* a, const char* b) {
  for (int i = 0; i < CM_ID_SIZE; ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
    if (a[i] == 0) return true;
  }
  // Reached when all CM_ID_SIZE characters agree and none is a terminator: two completely filled
  // fields count as equal.
  return true;
}

// Declared without a body, so using the templates below with a record type that has no
// specialization fails to compile.
template <typename Record>
struct record_kind;

template <>
struct record_kind<cm_c_alert_s> {
  static constexpr char letter = 'A';
  static std::vector<cm_c_alert_s>& table(cm_data_store_s& store) { return store.alerts; }
  // A reference, so that counting up in add_record changes the store itself and is there when the
  // store is saved.
  static int32_t& counter(cm_data_store_s& store) { return store.last_serial_notification_id; }
  static char* id(cm_c_alert_s& record) { return record.alert_id; }
  static const char* id(const cm_c_alert_s& record) { return record.alert_id; }
  static char* stamp(cm_c_alert_s& record) { return record.time_stamp; }
  static constexpr size_t stamp_size = sizeof(cm_c_alert_s::time_stamp);
  // The second letter of an identifier the operations take.
  static bool takes(char type) { return type == 'A' || type == 'C' || type == 'N' || type == 'T'; }
};

template <>
struct record_kind<cm_c_task_s> {
  static constexpr char letter = 'T';
  static std::vector<cm_c_task_s>& table(cm_data_store_s& store) { return store.tasks; }
  static int32_t& counter(cm_data_store_s& store) { return store.last_serial_task_id; }
  static char* id(cm_c_task_s& record) { return record.task_id; }
  static const char* id(const cm_c_task_s& record) { return record.task_id; }
  static char* stamp(cm_c_task_s& record) { return record.time_stamp; }
  static constexpr size_t stamp_size = sizeof(cm_c_task_s::time_stamp);
  static bool takes(char type) { return type == 'T'; }
};

// Gives the index of the first match, or ERROR_EOD for a null, empty or unknown identifier.
// Entries blanked by delete_record stay in the table and are passed over, so an index is a
// position in the table and not a count of live records.
template <typename Record>
int find_record(const std::vector<Record>& table, const char* id) {
  if (id == nullptr || id[0] == 0) return ERROR_EOD;
  for (size_t i = 0; i < table.size(); ++i) {
    const char* stored = record_kind<Record>::id(table[i]);
    if (stored[0] != 0 && same_id(stored, id)) return static_cast<int>(i);
  }
  return ERROR_EOD;
}

// Clears the whole field first, then copies at most size - 1 bytes: the stamp stays terminated and
// no rest of a longer earlier one remains. The size must be at least 1.
void set_stamp(char* stamp, size_t size) {
  const std::string now = record_forms::iso_now();
  std::memset(stamp, 0, size);
  std::memcpy(stamp, now.data(), std::min(now.size(), size - 1));
}

// The copy is unbounded: the identifier with its terminator must fit in CM_ID_SIZE, and it must
// not lie in the field itself, which is cleared first.
void set_id(char* field, const char* id) {
  std::memset(field, 0, CM_ID_SIZE);
  std::strcpy(field, id);
}

// The location of an identifier the operations on `Record` take.
template <typename Record>
int check_id(const char* id, int* location) {
  *location = collaboration::get_location_from_id(id);
  // Location 0 is turned away before id[1] is read, and before add_record uses location - 1 as an
  // index.
  if (*location == 0) return CM_ERROR_NO_LOCATION;
  // The type letter is folded to upper case first. An identifier with T in second place passes for
  // both kinds, one with A there only for notifications.
  if (!record_kind<Record>::takes(upper(id[1]))) return CM_ERROR_WRONG_TYPE;
  return 0;
}

// A store that is both loaded and held is used as it stands. This also lets update_record call
// add_record in the middle of a change without losing the hold.
int reload_for_change(collaboration* object, int location) {
  if (object->data_store_is_loaded(location) == 1 && object->data_store_is_exclusive(location) == 1) return 0;
  return object->data_store_open(location, 1);
}

// The save comes before the release, so the file is still held while it is written.
int finish_change(collaboration* object, int location) {
  const int saved = object->data_store_save(location);
  if (saved < 0) return saved;
  object->data_store_release(location);
  return 0;
}

// Checks the identifier and reloads its store for a change: the store, or
// null with the failure in *result.
template <typename Record>
cm_data_store_s* store_for_change(collaboration* object, const char* id, int* location, int* result) {
  *result = check_id<Record>(id, location);
  // Only a negative result counts as a failure; a positive one from the opening still yields the
  // store.
  if (*result == 0) *result = reload_for_change(object, *location);
  return *result < 0 ? nullptr : object->data_store(*location);
}

// The given identifier only selects the store and is checked for its type; the number comes from
// the store's counter. The caller's buffer new_id must hold CM_ID_SIZE characters.
template <typename Record>
int add_record(collaboration* object, const char* id, const Record& record, char* new_id) {
  using kind = record_kind<Record>;
  int location = 0, result = 0;
  cm_data_store_s* store = store_for_change<Record>(object, id, &location, &result);
  if (store == nullptr) return result;
  int32_t& counter = kind::counter(*store);
  // The counter may lag behind the identifiers in the table, so it advances until one is free: at
  // 7, with number 8 taken, the record gets 9. The test for INT_MAX comes before the increment,
  // which would otherwise overflow.
  do {
    if (counter == INT_MAX) return ERROR_OVERFLOW;
    ++counter;
    // Five digits are the least width: 42 is written as 00042, while 123456 keeps its six digits.
    std::snprintf(new_id, CM_ID_SIZE, "%c%c%05d", LOCATION_LETTERS[location - 1], kind::letter, counter);
  } while (find_record(kind::table(*store), new_id) >= 0);
  // Appending may move the table's storage, so references to older records end here. Stamp and
  // identifier are set on the copy, whatever the caller's record held in them.
  Record& added = kind::table(*store).emplace_back(record);
  set_stamp(kind::stamp(added), kind::stamp_size);
  set_id(kind::id(added), new_id);
  return finish_change(object, location);
}

// The caller's record is zeroed first and stays so on every failure. A store already loaded is
// read without a reload, so it shows the state of its last load.
template <typename Record>
int get_record(collaboration* object, const char* id, Record* record) {
  std::memset(record, 0, sizeof *record);
  int location = 0;
  if (const int r = check_id<Record>(id, &location); r < 0) return r;
  if (object->data_store_is_loaded(location) != 1)
    if (const int r = object->data_store_open(location, 0); r < 0) return r;
  const auto& table = record_kind<Record>::table(*object->data_store(location));
  const int found = find_record(table, id);
  // A missing record is reported as ERROR_SOFT here, not as the ERROR_EOD of find_record.
  if (found < 0) return ERROR_SOFT;
  *record = table[found];
  return 0;
}

// `before_change` sees the stored record and the new one before the store
// takes the new one.
template <typename Record, typename Hook>
int update_record(collaboration* object, const char* id, const Record& record, Hook before_change) {
  using kind = record_kind<Record>;
  int location = 0, result = 0;
  cm_data_store_s* store = store_for_change<Record>(object, id, &location, &result);
  if (store == nullptr) return result;
  const int found = find_record(kind::table(*store), id);
  if (found < 0) {
    // Stored under a new identifier; the loaded store is dropped.
    char new_id[CM_ID_SIZE];
    const int added = add_record(object, id, record, new_id);
    if (added < 0) return added;
    object->data_store_close(location);
    // Returned although the record has been added and saved; the new identifier is not handed to
    // the caller.
    return ERROR_SOFT;
  }
  Record& stored = kind::table(*store)[found];
  // Must run before the assignment below, which overwrites the old contents the hook compares
  // with.
  before_change(stored, record);
  // The assignment replaces the identifier too, and the caller's record may carry another or none,
  // so the stored one is set aside and put back.
  char kept_id[CM_ID_SIZE];
  std::memcpy(kept_id, kind::id(stored), sizeof kept_id);
  stored = record;
  std::memcpy(kind::id(stored), kept_id, sizeof kept_id);
  set_stamp(kind::stamp(stored), kind::stamp_size);
  return finish_change(object, location);
}

template <typename Record, typename Hook>
int delete_record(collaboration* object, const char* id, Hook before_delete) {
  using kind = record_kind<Record>;
  int location = 0, result = 0;
  cm_data_store_s* store = store_for_change<Record>(object, id, &location, &result);
  if (store == nullptr) return result;
  const int found = find_record(kind::table(*store), id);
  if (found < 0) {
    // Nothing to change: the file goes at once, so that others need not
    // wait for this object's end.
    object->data_store_release(location);
    return found;
  }
  // The hook comes first because it still needs the identifier, which the next step blanks.
  before_delete(kind::table(*store)[found]);
  // Deleting only empties the identifier. The entry keeps its place, so the indexes of the other
  // records do not shift.
  kind::id(kind::table(*store)[found])[0] = 0;
  return finish_change(object, location);
}

}  // namespace

int collaboration::data_store_alert_add(const char* id, const cm_c_alert_s* alert) {
  char new_id[CM_ID_SIZE];
  return add_record(this, id, *alert, new_id);
}

int collaboration::data_store_task_add(const char* id, cm_c_task_s* task) {
  char new_id[CM_ID_SIZE];
  const int result = add_record(this, id, *task, new_id);
  // The caller's task learns its new identifier only after a successful save; its time stamp is
  // left as it was.
  if (result == 0) set_id(task->task_id, new_id);
  return result;
}

int collaboration::data_store_alert_get(const char* id, cm_c_alert_s* alert) { return get_record(this, id, alert); }

int collaboration::data_store_task_get(const char* id, cm_c_task_s* task) { return get_record(this, id, task); }

// The last argument is ignored, and the empty hook means that changing a notification sends no
// mail.
int collaboration::data_store_alert_update(const char* id, const cm_c_alert_s* alert, int) {
  return update_record(this, id, *alert, [](const cm_c_alert_s&, const cm_c_alert_s&) {});
}

int collaboration::data_store_task_update(const char* id, const cm_c_task_s* task, int) {
  return update_record(this, id, *task, [](const cm_c_task_s& stored, const cm_c_task_s& changed) {
    // Mail goes out only when the status text differs, and letter case counts as a difference.
    if (std::strcmp(task_field(&stored, CM_TASK_STATUS), task_field(&changed, CM_TASK_STATUS)) == 0) return;
    // The new contents under the stored identifier, which the caller's
    // record need not carry.
    cm_c_task_s mailed = changed;
    std::memcpy(mailed.task_id, stored.task_id, sizeof mailed.task_id);
    send_task_email(&mailed, "Update");
  });
}

int collaboration::data_store_alert_delete(const char* id) {
  // The record type is named because no argument carries it; the hook's type is deduced.
  return delete_record<cm_c_alert_s>(this, id, [](const cm_c_alert_s&) {});
}

int collaboration::data_store_task_delete(const char* id) {
  return delete_record<cm_c_task_s>(this, id, [](const cm_c_task_s& stored) { send_task_email(&stored, "Deleted"); });
}

// An index of -1 adds up stores 0 to 3. Other negative indexes give ERROR_EOD, which a caller must
// tell apart from a count.
int collaboration::data_store_task_get_task_count(int index) {
  if (index == -1) {
    int sum = 0;
    for (int i = 0; i < 4; ++i) sum += data_store_task_get_task_count(&stores[i]);
    return sum;
  }
  if (index < 0 || index > 4) return ERROR_EOD;
  return data_store_task_get_task_count(&stores[index]);
}

// Blanked entries are left out: a table of three with one deleted counts 2, where its size would
// say 3. A null store counts 0.
int collaboration::data_store_task_get_task_count(const cm_data_store_s* store) {
  if (store == nullptr) return 0;
  int count = 0;
  for (const cm_c_task_s& task : store->tasks)
    if (task.task_id[0] != 0) ++count;
  return count;
}

// The index points into the store's alerts, blanked entries included. A null store gives the same
// ERROR_EOD as an unknown identifier.
int collaboration::data_store_find_alerts(const cm_data_store_s* store, const char* id) {
  return store == nullptr ? ERROR_EOD : find_record(store->alerts, id);
}

int collaboration::data_store_find_task(const cm_data_store_s* store, const char* id) {
  return store == nullptr ? ERROR_EOD : find_record(store->tasks, id);
}
