// Task and notification e-mail: the record's HTML form filled into the
// user's template or the built-in one, handed to the postmaster's queue
// under a key with a 10-second hold. A second message with the same key
// within the hold withdraws the first and is not queued itself.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Collaboration/core/collab_strings.h"
#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/Collaboration/core/record_forms.h"
#include "FrameWork/Comm/mail/mail.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/template_data.h"
#include "FrameWork/Support/core/trace_log.h"
#include "FrameWork/Support/strings/xstring_resource.h"

namespace {

constexpr int HOLD_MS = 10000;
constexpr int PROJECT_TEXT_SIZE = 128;

// What differs between the two kinds of message.
struct email_kind {
  const char* user_template;  // in the user's template folders
  const char* resource;       // the built-in template
  const char* subject_format; // change text, identifier
  const char* log_line;
  const char* operation;      // for the internal-error report
};

const email_kind TASK_EMAIL = {"CollaborationTaskEmail.htm", "TASK_EMAIL_01", "Task Status Change: %s (%s)",
                               "            Email Task Change", "collaboration::send_task_email"};
const email_kind NOTIFY_EMAIL = {"CollaborationNotifyEmail.htm", "NOTIFY_EMAIL_01", "Event Notification: %s (%s)",
                                 "            Email Notification", "collaboration::send_notify_email"};

// The template text: the user's file when there is one, else the resource.
bool read_template(const email_kind& kind, std::string* text) {
  char file_name[template_data::PATH_SIZE];
  xStringPool pool;
  if (template_data::get_filename(kind.user_template, file_name, nullptr, 0) == 0 &&
      pool.append_from_file(file_name) >= 0 && pool.get_pool_size() > 0) {
    *text = std::string(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size()));
    return true;
  }
  collab_strings::register_tables();
  xStringPool resource;
  if (xString::get_html_string(collab_strings::module(), kind.resource, &resource, 1) < 0) return false;
  *text = resource.get_string_pointer(0);
  return true;
}

// The project's texts of a project or project-entry record.
struct project_texts {
  char file[sizeof(dll_control_s::fnProject)] = {};
  char name[PROJECT_TEXT_SIZE] = {};
  char description[PROJECT_TEXT_SIZE] = {};
};

void fill_request(const char* id, const std::string& source, const char* change, project_texts* project,
                  cm_template_s* request) {
  *request = {};
  request->template_text = source.c_str();
  request->change = change;
  if (!collaboration::is_location_project(id)) return;
  std::strcpy(project->file, collaboration::app()->fnProject);
  app_settings::get_environment_variable("Project-Name", project->name, PROJECT_TEXT_SIZE);
  app_settings::get_environment_variable("Project-Description", project->description, PROJECT_TEXT_SIZE);
  request->project_file = project->file;
  request->project_name = project->name;
  request->project_description = project->description;
}

// Builds and queues one message; the body is made by `fill`.
template <typename Fill>
int send_email(const email_kind& kind, const char* id, const char* email, const char* change, Fill fill) {
  if (email == nullptr || email[0] == 0) return ERROR_SOFT;
  std::string source;
  if (!read_template(kind, &source)) {
    mb::internal(kind.operation, 1, -1);
    return ERROR_CONDITION;
  }
  if (change == nullptr) change = "";
  mail message;
  message.new_message();
  message.add_email_to_list(email);  // stops at the first bad address
  char subject[512];
  std::snprintf(subject, sizeof subject, kind.subject_format, change, id);
  message.add_subject(subject);
  project_texts project;
  cm_template_s request;
  fill_request(id, source, change, &project, &request);
  const std::string body = fill(&request);
  if (const int r = message.add_body(body.c_str(), 0); r < 0) return r;
  char key[CM_ID_SIZE + 2];
  std::snprintf(key, sizeof key, "%s%c", id, change[0]);
  if (mail::remove_queued_message(key) == 1) return 0;
  message.queue_message_smtp(key, HOLD_MS);
  support::log_print("%s", kind.log_line);
  return 0;
}

// The member forms: the record read from the object's stores, then sent.
// A severe read failure is passed on; any other is 0x80000002.
template <typename Record>
int send_stored(collaboration* object, const char* id, const char* change,
                int (collaboration::*get)(const char*, Record*), int (*send)(const Record*, const char*)) {
  if (id == nullptr || id[0] == 0) return CM_ERROR_NO_LOCATION;
  Record record{};
  const int read = (object->*get)(id, &record);
  if (read < 0) return static_cast<uint32_t>(read) >= 0xC0000000u ? read : CM_ERROR_WRONG_TYPE;
  return send(&record, change);
}


}  // namespace

int collaboration::send_task_email(const cm_c_task_s* task, const char* change) {
  const std::string id = record_forms::fixed_text(task->task_id);
  return send_email(TASK_EMAIL, id.c_str(), task_field(task, CM_TASK_EMAIL), change,
                    [task](const cm_template_s* request) { return record_forms::task_html(task, request); });
}

int collaboration::send_notify_email(const cm_c_alert_s* alert, const char* change) {
  const std::string id = record_forms::fixed_text(alert->alert_id);
  return send_email(NOTIFY_EMAIL, id.c_str(), alert_field(alert, CM_ALERT_EMAIL), change,
                    [alert](const cm_template_s* request) { return record_forms::alert_html(alert, request); });
}

int collaboration::send_task_email(const char* id, const char* change) {
  return send_stored(this, id, change, &collaboration::data_store_task_get, &collaboration::send_task_email);
}

int collaboration::send_notify_email(const char* id, const char* change) {
  return send_stored(this, id, change, &collaboration::data_store_alert_get, &collaboration::send_notify_email);
}
