// Notification records: their one-line text form (a CSV record of "v1.0"
// and the 8 fields in the form's own order), their HTML form, and the two
// writers of one field as HTML.
#include <cstring>
#include <string>

#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/Collaboration/core/record_forms.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/strings/xstring_pcdata.h"

namespace {

// Events, Mode, Subject, Notify Text, Email, Owner, Date Created, User Data.
constexpr int ALERT_ORDER[CM_ALERT_FIELD_COUNT] = {
    CM_ALERT_EVENTS, CM_ALERT_MODE,  CM_ALERT_SUBJECT,      CM_ALERT_NOTIFY_TEXT,
    CM_ALERT_EMAIL,  CM_ALERT_OWNER, CM_ALERT_DATE_CREATED, CM_ALERT_USER_DATA};

constexpr int FIELD_OPTIONS =
    xString::PCDATA_CR_TO_BR | xString::PCDATA_LEADING_SPACES | xString::PCDATA_BACKSLASH_ESCAPES;


}  // namespace

const char* collaboration::alert_field(const cm_c_alert_s* alert, int field) {
  if (alert == nullptr || field < 0 || field >= CM_ALERT_FIELD_COUNT) return "";
  return record_forms::field_text(alert->text_area, alert->field_offset[field]);
}

int collaboration::notify_data_to_string(const cm_c_alert_s* alert, char* text) {
  text[0] = 0;
  record_forms::write(alert->text_area, alert->field_offset, ALERT_ORDER, CM_ALERT_FIELD_COUNT, text);
  return 0;
}

int collaboration::notify_string_to_data(const char* text, cm_c_alert_s* alert) {
  return record_forms::parse(text, alert->text_area, alert->field_offset, ALERT_ORDER, CM_ALERT_FIELD_COUNT);
}

std::string record_forms::alert_html(const cm_c_alert_s* alert, const cm_template_s* request) {
  static const cm_template_s none{};
  if (request == nullptr) request = &none;
  const std::string source = template_source(request);
  const std::string id = record_forms::fixed_text(alert->alert_id);
  char location[32] = {};
  collaboration::get_location_description_from_id(id.c_str(), location);
  const bool has_project = request->project_file != nullptr && request->project_file[0] != 0;
  const std::vector<record_forms::placeholder> values = {
      {"{{notify_id}}", id},
      {"{{location}}", location, true},
      {"{{stamp}}", record_forms::fixed_text(alert->time_stamp)},
      {"{{change}}", request->change != nullptr ? request->change : ""},
      {"{{date}}", record_forms::date_at_time_now()},
      {"{{app_name}}", collaboration::app()->app_name},
      {"{{project_title}}", has_project ? "Project:" : "&nbsp;", true},
      {"{{project_file}}", request->project_file != nullptr ? request->project_file : ""},
      {"{{project_name}}", request->project_name != nullptr ? request->project_name : ""},
      {"{{project_description}}", request->project_description != nullptr ? request->project_description : ""},
      {"{{function_message}}", record_forms::fixed_text(collaboration::app()->cf_message)},
      {"{{events}}", collaboration::alert_field(alert, CM_ALERT_EVENTS)},
      {"{{notify_mode}}", collaboration::alert_field(alert, CM_ALERT_MODE)},
      {"{{subject}}", collaboration::alert_field(alert, CM_ALERT_SUBJECT)},
      {"{{notify_text}}", collaboration::alert_field(alert, CM_ALERT_NOTIFY_TEXT)},
      {"{{email}}", collaboration::alert_field(alert, CM_ALERT_EMAIL)},
      {"{{owner}}", collaboration::alert_field(alert, CM_ALERT_OWNER)},
      {"{{date_created}}", collaboration::alert_field(alert, CM_ALERT_DATE_CREATED)},
      {"{{user_data}}", collaboration::alert_field(alert, CM_ALERT_USER_DATA)},
  };
  return fill(source, values);
}

int collaboration::notify_data_to_html(const cm_c_alert_s* alert, char* text, const cm_template_s* request) {
  std::strcat(text, record_forms::alert_html(alert, request).c_str());
  return 0;
}

int collaboration::html_get_field(const char* text, char* out) {
  out[0] = 0;
  std::strcpy(out, record_forms::as_html(text, FIELD_OPTIONS).c_str());
  return 0;
}

int collaboration::html_get_field_date(const char* text, char* out) {
  out[0] = 0;
  std::strcpy(out, record_forms::as_html(text, 0).c_str());
  return 0;
}
