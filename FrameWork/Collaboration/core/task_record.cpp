// Task records: their one-line text form (a CSV record of "v1.0" and the 19
// fields) and their HTML form (a template whose placeholders are filled).
#include <cstring>
#include <string>

#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/Collaboration/core/record_forms.h"
#include "FrameWork/Support/core/app_record.h"

namespace {

// The text form holds the fields in record order.
constexpr int TASK_ORDER[CM_TASK_FIELD_COUNT] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};

// Each name's index is the number of the field it shows, so "{{owner}}" at 6 takes field 6. A
// change to the field order must be made here as well. A missing name would leave a null pointer,
// which the fill step passes to strlen.
constexpr const char* TASK_PLACEHOLDERS[CM_TASK_FIELD_COUNT] = {
    "{{subject}}",      "{{status}}",       "{{percent}}",        "{{priority}}",     "{{category}}",
    "{{o_category_color}}", "{{owner}}",    "{{assigned}}",       "{{block}}",        "{{description}}",
    "{{date_created}}", "{{date_started}}", "{{date_due}}",       "{{date_completed}}", "{{completed_by}}",
    "{{notes}}",        "{{email_events}}", "{{email}}",          "{{user_data}}"};

// A record's own text copied out of its fixed field (which need not end).

}  // namespace

// Answers "" for a null task or a field outside 0 to 18, so callers can use the result unchecked.
// It points into the record and must be copied if the record may change.
const char* collaboration::task_field(const cm_c_task_s* task, int field) {
  if (task == nullptr || field < 0 || field >= CM_TASK_FIELD_COUNT) return "";
  return record_forms::field_text(task->text_area, task->field_offset[field]);
}

// Appends behind whatever text already holds, such as a key, so the buffer must be terminated
// beforehand.
int collaboration::task_data_to_string(const cm_c_task_s* task, char* text) {
  record_forms::write(task->text_area, task->field_offset, TASK_ORDER, CM_TASK_FIELD_COUNT, text);
  return 0;
}

// Fills the text area and the offsets but leaves task_id and time_stamp alone; the caller sets
// those. A negative result means the fields from the failing one on are empty.
int collaboration::task_string_to_data(const char* text, cm_c_task_s* task) {
  return record_forms::parse(text, task->text_area, task->field_offset, TASK_ORDER, CM_TASK_FIELD_COUNT);
}

std::string record_forms::task_html(const cm_c_task_s* task, const cm_template_s* request) {
  static const cm_template_s none{};
  if (request == nullptr) request = &none;
  const std::string source = template_source(request);
  // The id may fill its field without a closing NUL, so it is copied before c_str() is used.
  const std::string id = record_forms::fixed_text(task->task_id);
  char location[32] = {};
  collaboration::get_location_description_from_id(id.c_str(), location);
  const bool has_project = request->project_file != nullptr && request->project_file[0] != 0;
  std::vector<record_forms::placeholder> values = {
      {"{{task_id}}", id},
      {"{{location}}", location, true},
      {"{{stamp}}", record_forms::fixed_text(task->time_stamp)},
      {"{{change}}", request->change != nullptr ? request->change : ""},
      {"{{date}}", record_forms::iso_now()},
      {"{{app_name}}", collaboration::app()->app_name},
      {"{{project_title}}", has_project ? "Project:" : "&nbsp;", true},
      {"{{project_file}}", request->project_file != nullptr ? request->project_file : ""},
      {"{{project_name}}", request->project_name != nullptr ? request->project_name : ""},
      {"{{project_description}}", request->project_description != nullptr ? request->project_description : ""},
  };
  // These values are not raw, so markup typed into a subject or description appears as text, and
  // an empty field becomes "&nbsp;".
  for (int field = 0; field < CM_TASK_FIELD_COUNT; ++field)
    values.push_back({TASK_PLACEHOLDERS[field], collaboration::task_field(task, field)});
  return fill(source, values);
}

// Adds to the end of text, which lets a caller build a table row by row; the buffer needs room for
// the whole filled template.
int collaboration::task_data_to_html(const cm_c_task_s* task, char* text, const cm_template_s* request) {
  std::strcat(text, record_forms::task_html(task, request).c_str());
  return 0;
}
