// Reading and writing the collaboration data file format: sections in
// brackets, "key: value" lines, record keys "identifier@stamp", values in
// the records' one-line text forms, lines ended by CR.
#include "FrameWork/Collaboration/store/data_store_file.h"

#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/Collaboration/core/record_forms.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/sysman.h"
#include "FrameWork/Support/core/trace_log.h"

namespace data_store_file {

namespace {

enum class section { none, control, events, notes, notifications, tasks, other };

constexpr size_t KEY_LIMIT = 32;  // only the first 32 characters of a key count

section section_of(std::string_view line) {
  if (line == "[Control]") return section::control;
  if (line == "[Events]") return section::events;
  if (line == "[Notes]") return section::notes;
  if (line == "[Notifications]") return section::notifications;
  if (line == "[Tasks]") return section::tasks;
  return section::other;
}

bool equal_nocase(std::string_view a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The decimal value after the colon (leading blanks skipped); 0 when it is
// not a number.
int32_t counter_value(std::string_view value) {
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  int32_t number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  (void)end;
  return error == std::errc() ? number : 0;
}

void read_control(cm_data_store_s* store, std::string_view key, std::string_view value) {
  if (equal_nocase(key, "Last Serial Event ID")) store->last_serial_event_id = counter_value(value);
  else if (equal_nocase(key, "Last Serial Note ID")) store->last_serial_note_id = counter_value(value);
  else if (equal_nocase(key, "Last Serial Notification ID")) store->last_serial_notification_id = counter_value(value);
  else if (equal_nocase(key, "Last Serial Task ID")) store->last_serial_task_id = counter_value(value);
}

// Splits a record key into identifier and stamp; false (after a log line)
// when either does not fit its field.
bool split_key(std::string_view key, char* id, char* stamp, size_t stamp_size) {
  if (key.size() > KEY_LIMIT) key = key.substr(0, KEY_LIMIT);
  const size_t at = key.find('@');
  const std::string_view identifier = key.substr(0, at);
  const std::string_view time = at == std::string_view::npos ? std::string_view() : key.substr(at + 1);
  if (identifier.size() >= CM_ID_SIZE || time.size() >= stamp_size) {
    support::log_print("Collaboration: record key \"%.*s\" does not fit its record and is skipped",
                       static_cast<int>(key.size()), key.data());
    return false;
  }
  identifier.copy(id, identifier.size());
  id[identifier.size()] = 0;
  time.copy(stamp, time.size());
  stamp[time.size()] = 0;
  return true;
}

// A record line read into the table: parsed where it is kept, since a
// record is too large to copy about; dropped when its key does not fit.
template <typename Record>
void read_record(std::vector<Record>* table, char (Record::*id_field)[CM_ID_SIZE], std::string_view key,
                 const std::string& value, int (*parse)(const char*, Record*), const char* kind) {
  Record& record = table->emplace_back();
  char* id = record.*id_field;
  if (!split_key(key, id, record.time_stamp, sizeof record.time_stamp)) {
    table->pop_back();
    return;
  }
  if (parse(value.c_str(), &record) < 0) support::log_print("Collaboration: %s %s does not fit its record", kind, id);
}

// The lines of a text: CR, LF, CR LF and LF CR each end one line.
std::vector<std::string_view> split_lines(const std::string& text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  const size_t size = text.size();
  for (size_t at = 0; at < size;) {
    const char c = text[at];
    if (c != '\r' && c != '\n') {
      ++at;
      continue;
    }
    lines.emplace_back(text.data() + start, at - start);
    const char next = at + 1 < size ? text[at + 1] : 0;
    at += ((c == '\r' && next == '\n') || (c == '\n' && next == '\r')) ? 2 : 1;
    start = at;
  }
  if (start < size) lines.emplace_back(text.data() + start, size - start);
  return lines;
}

std::string key_of(const char* id, size_t id_size, const char* stamp, size_t stamp_size) {
  std::string key(id, strnlen(id, id_size));
  const size_t stamp_length = strnlen(stamp, stamp_size);
  if (stamp_length > 0) key += "@" + std::string(stamp, stamp_length);
  return key;
}

}  // namespace

// Room for the records of the lines, counted first, so that the tables of a
// large store are not moved as they grow.
void reserve_tables(cm_data_store_s* store, const std::vector<std::string_view>& lines) {
  size_t alerts = 0, tasks = 0;
  section current = section::none;
  for (std::string_view line : lines) {
    if (!line.empty() && line.front() == '[') current = section_of(line);
    else if (current == section::notifications) ++alerts;
    else if (current == section::tasks) ++tasks;
  }
  store->alerts.reserve(store->alerts.size() + alerts);
  store->tasks.reserve(store->tasks.size() + tasks);
}

int read(cm_data_store_s* store, const std::string& text) {
  const std::vector<std::string_view> lines = split_lines(text);
  reserve_tables(store, lines);
  section current = section::none;
  for (std::string_view line : lines) {
    if (!line.empty() && line.front() == '[') {
      current = section_of(line);
      continue;
    }
    if (current == section::none || current == section::other) continue;
    const size_t colon = line.find(": ");
    if (colon == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, colon);
    // The value as a text of its own (a NUL inside ends it).
    const std::string value(line.substr(colon + 2));
    switch (current) {
      case section::control: read_control(store, key, value); break;
      case section::events:
      case section::notes: {
        cm_c_key_s record{};
        if (!split_key(key, record.id, record.time_stamp, sizeof record.time_stamp)) break;
        auto& table = current == section::events ? store->events : store->notes;
        table.push_back(record);
        auto& lines = current == section::events ? store->event_lines : store->note_lines;
        lines.append(line.data(), line.size());
        lines += '\r';
        break;
      }
      case section::notifications:
        read_record(&store->alerts, &cm_c_alert_s::alert_id, key, value, &collaboration::notify_string_to_data, "notification");
        break;
      case section::tasks:
        read_record(&store->tasks, &cm_c_task_s::task_id, key, value, &collaboration::task_string_to_data, "task");
        break;
      default: break;
    }
  }
  return 0;
}

// The buffer a record's text form is written into: twice the text area and
// the quotes of twenty fields hold any record.
char* line_buffer() {
  thread_local std::vector<char> buffer(4 * CM_TEXT_AREA_SIZE);
  buffer[0] = 0;
  return buffer.data();
}

std::string alert_line(const cm_c_alert_s& alert) {
  char* text = line_buffer();
  collaboration::notify_data_to_string(&alert, text);
  return key_of(alert.alert_id, sizeof alert.alert_id, alert.time_stamp, sizeof alert.time_stamp) + ": " +
         text;
}

std::string task_line(const cm_c_task_s& task) {
  char* text = line_buffer();
  collaboration::task_data_to_string(&task, text);
  return key_of(task.task_id, sizeof task.task_id, task.time_stamp, sizeof task.time_stamp) + ": " + text;
}

std::string compose(const cm_data_store_s& store) {
  char user[256] = {};
  sysman::get_user_name_basic(user);
  std::string text = "[Control]\r";
  text += "Name: " + std::string(store.name) + "\r";
  text += "Updated By: " + std::string(user) + "\r";
  text += "Updated On: " + record_forms::iso_now() + "\r";
  text += "Last Serial Event ID: " + std::to_string(store.last_serial_event_id) + "\r";
  text += "Last Serial Note ID: " + std::to_string(store.last_serial_note_id) + "\r";
  text += "Last Serial Notification ID: " + std::to_string(store.last_serial_notification_id) + "\r";
  text += "Last Serial Task ID: " + std::to_string(store.last_serial_task_id) + "\r";
  text += "\r[Notifications]\r";
  for (const cm_c_alert_s& alert : store.alerts)
    if (alert.alert_id[0] != 0) text += alert_line(alert) + "\r";
  text += "\r[Tasks]\r";
  for (const cm_c_task_s& task : store.tasks)
    if (task.task_id[0] != 0) text += task_line(task) + "\r";
  text += "\r";
  if (!store.event_lines.empty()) text += "[Events]\r" + store.event_lines + "\r";
  if (!store.note_lines.empty()) text += "[Notes]\r" + store.note_lines + "\r";
  return text;
}

}  // namespace data_store_file
