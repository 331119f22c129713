// The fixed-size plain records the collaboration library exchanges: a task,
// a notification, the HTML-form request, and the location and type numbers
// their identifiers encode. Records own no memory and are copied byte-wise.
#pragma once
#include <cstdint>

// Locations of a record (the SDK's CM_LOCATION_ values).
constexpr int CM_LOCATION_ALL = 0;
constexpr int CM_LOCATION_UNKNOWN = 0;
constexpr int CM_LOCATION_GLOBAL = 1;
constexpr int CM_LOCATION_USER = 2;
constexpr int CM_LOCATION_PROJECT = 3;
constexpr int CM_LOCATION_PROJECT_ENTRY = 4;
constexpr int CM_LOCATION_TEMPLATE = 5;
constexpr int CM_LOCATION_COUNT = 5;

// Record kinds, by the second letter of an identifier.
constexpr int CM_TYPE_EVENT = 0;         // "C"
constexpr int CM_TYPE_NOTE = 1;          // "N"
constexpr int CM_TYPE_NOTIFICATION = 2;  // "A"
constexpr int CM_TYPE_TASK = 3;          // "T"

constexpr int CM_ID_SIZE = 16;
constexpr int CM_TEXT_AREA_SIZE = 4096;

// Task fields, in the order of cm_c_task_s::field_offset.
enum cm_task_field : int {
  CM_TASK_SUBJECT, CM_TASK_STATUS, CM_TASK_PERCENT, CM_TASK_PRIORITY, CM_TASK_CATEGORY, CM_TASK_CATEGORY_COLOR,
  CM_TASK_OWNER, CM_TASK_ASSIGNED_TO, CM_TASK_BLOCK_ACTIONS, CM_TASK_DESCRIPTION, CM_TASK_DATE_CREATED,
  CM_TASK_DATE_STARTED, CM_TASK_DATE_DUE, CM_TASK_DATE_COMPLETED, CM_TASK_COMPLETED_BY, CM_TASK_NOTES,
  CM_TASK_EMAIL_EVENTS, CM_TASK_EMAIL, CM_TASK_USER_DATA,
  CM_TASK_FIELD_COUNT
};

// Notification fields, in the order of cm_c_alert_s::field_offset.
enum cm_alert_field : int {
  CM_ALERT_EVENTS, CM_ALERT_SUBJECT, CM_ALERT_NOTIFY_TEXT, CM_ALERT_MODE, CM_ALERT_EMAIL, CM_ALERT_OWNER,
  CM_ALERT_DATE_CREATED, CM_ALERT_USER_DATA,
  CM_ALERT_FIELD_COUNT
};

struct cm_c_task_s {
  int32_t field_offset[CM_TASK_FIELD_COUNT];
  char task_id[CM_ID_SIZE];
  char time_stamp[24];
  int32_t location;
  char text_area[CM_TEXT_AREA_SIZE];
};

struct cm_c_alert_s {
  int32_t field_offset[CM_ALERT_FIELD_COUNT];
  char alert_id[CM_ID_SIZE];
  char time_stamp[28];
  char text_area[CM_TEXT_AREA_SIZE];
};

struct cm_c_note_s {
  int32_t field_offset[4];
  char note_id[CM_ID_SIZE];
  char time_stamp[28];
  char text_area[CM_TEXT_AREA_SIZE];
};

// A project lock, kept as the project variable "ProjectInfoLock". Until and
// LockedOn are ISO times in UTC ending in "Z" (a time without a zone is
// local time, as other writers store it); Authority holds the access code's
// digest.
struct cm_lock_info_s {
  int32_t hard;
  char Action[128];
  char Until[30];
  char Authority[64];
  char LockedBy[64];
  char LockedOn[30];
  char Notes[256];
  char Color[32];
  char Icon[128];
};

// An event or note as the store keeps it: its key only.
struct cm_c_key_s {
  char id[CM_ID_SIZE];
  char time_stamp[28];
};

// The request of the HTML forms; every member may be null.
struct cm_template_s {
  const char* template_text;  // null or empty: the built-in row template
  const char* change;
  const char* unused;
  const char* project_file;
  const char* project_name;
  const char* project_description;
};
