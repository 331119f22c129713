// Collaboration locations and identifiers: identifiers "%c%c%05d" (location
// letter, type letter, number), the file and variable names that hold each
// location, template file names, and the open project's variables.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Collaboration/core/collab_app.h"
#include "FrameWork/Collaboration/core/collab_id_letters.h"
#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/ui/menu_static.h"

namespace {

constexpr const char* DATA_FILE_SUFFIX = " Collaboration.dat";
constexpr const char* SETTINGS_FILE = "Task Settings.ini";
constexpr const char* PROJECT_KINDS[] = {"Alert", "Event", "Note", "Task"};
constexpr const char* CTD_SUFFIXES[] = {" Event.ctd", " Note.ctd", " Notification.ctd", " Task.ctd"};

// Letters of new identifiers by location, and descriptions.
using collab_id_letters::LOCATION_LETTERS;
constexpr const char* DESCRIPTIONS[] = {"Enterprise", "User", "Project", "Project Entry", "Template"};
constexpr char TYPE_LETTERS[] = {'C', 'N', 'A', 'T'};

using collab_id_letters::upper;

std::string app_name() { return collaboration::app()->app_name; }

}  // namespace

int collaboration::get_location_from_id(const char* id) {
  if (id == nullptr) return 0;
  switch (upper(id[0])) {
    case 'E': return CM_LOCATION_GLOBAL;
    case 'U': return CM_LOCATION_USER;
    case 'P': return CM_LOCATION_PROJECT;
    case 'F': return CM_LOCATION_PROJECT_ENTRY;
    case 'T':
    case 'C': return CM_LOCATION_TEMPLATE;
    default: return 0;
  }
}

int collaboration::get_location_description_from_id(const char* id, char* text) {
  const int location = get_location_from_id(id);
  if (location == 0) {
    if (text != nullptr) text[0] = 0;
    return ERROR_EOD;
  }
  if (text != nullptr) std::strcpy(text, DESCRIPTIONS[location - 1]);
  return 0;
}

int collaboration::get_type_from_id(const char* id) {
  if (id == nullptr || id[0] == 0) return ERROR_SOFT;
  const char letter = upper(id[1]);
  for (int type = 0; type < 4; ++type)
    if (TYPE_LETTERS[type] == letter) return type;
  return ERROR_SOFT;
}

int collaboration::create_id(int location, int type, int number, char* text) {
  if (text != nullptr) text[0] = 0;
  if (location < 1 || location > CM_LOCATION_COUNT) {
    mb::internal("collaboration::create_id", 1, location);
    return ERROR_CONDITION;
  }
  if (type < 0 || type > 3) {
    mb::internal("collaboration::create_id", 2, type);
    return ERROR_CONDITION;
  }
  if (text != nullptr)
    std::snprintf(text, CM_ID_SIZE, "%c%c%05d", LOCATION_LETTERS[location - 1], TYPE_LETTERS[type], number);
  return 0;
}

int collaboration::is_location_project(const char* id) {
  return id != nullptr && (id[0] == 'P' || id[0] == 'F') ? 1 : 0;
}

int collaboration::is_location_project(int location) {
  return location == CM_LOCATION_PROJECT || location == CM_LOCATION_PROJECT_ENTRY ? 1 : 0;
}

int collaboration::is_bad_location(int location, const char* operation) {
  if (location >= 1 && location <= CM_LOCATION_COUNT) return 0;
  if (operation != nullptr) mb::internal((std::string("collaboration::") + operation).c_str(), 100, location);
  return 1;
}

int collaboration::get_location_name(int location, char* text) {
  text[0] = 0;
  std::string name;
  switch (location) {
    case CM_LOCATION_GLOBAL: {
      const std::string folder = collab_app::shared_folder();
      if (folder.empty()) return ERROR_SOFT;
      name = collab_app::join(folder, (app_name() + DATA_FILE_SUFFIX).c_str());
      break;
    }
    case CM_LOCATION_USER: {
      char folder[4096] = {};
      if (const int r = file::get_application_data_path(folder, 0); r < 0) return r;
      name = collab_app::join(folder, (app_name() + DATA_FILE_SUFFIX).c_str());
      break;
    }
    case CM_LOCATION_PROJECT:
      if (!is_project_open()) return ERROR_SOFT;
      name = "ProjectInfo";
      break;
    case CM_LOCATION_PROJECT_ENTRY: {
      const char* entry = collab_app::current_project_entry();
      if (!is_project_open() || entry == nullptr || entry[0] == 0) return ERROR_SOFT;
      name = "ProjectEntryInfo";
      break;
    }
    case CM_LOCATION_TEMPLATE: return 0;
    default: mb::internal("collaboration::get_location_name", 1, location); return ERROR_CONDITION;
  }
  if (name.size() >= 4096) return ERROR_OVERFLOW;
  std::strcpy(text, name.c_str());
  return 0;
}

namespace {

// Compares a fixed record field with a kept text and keeps the field's.
bool collab_same_field(const char* field, size_t size, std::string* kept) {
  const size_t length = strnlen(field, size);
  if (kept->size() == length && kept->compare(0, length, field, length) == 0) return true;
  kept->assign(field, length);
  return false;
}

}  // namespace

bool collab_app::location_inputs_unchanged(location_inputs_s* kept) {
  const dll_control_s* record = collaboration::app();
  // The user data folder is the file library's, from its own record.
  const dll_control_s* files = support::app();
  // Every field is compared, so that all of them are kept when one changed.
  bool same = collab_same_field(record->app_name, sizeof record->app_name, &kept->app);
  same &= collab_same_field(files->vendor_name, sizeof files->vendor_name, &kept->vendor);
  same &= collab_same_field(files->uad_path, sizeof files->uad_path, &kept->user_folder);
  same &= collab_same_field(record->qvxedgar_path, sizeof record->qvxedgar_path, &kept->shared_folder);
  return same;
}

int collaboration::get_settings_file(char* text) {
  collab_app::copy_text(text, 4096, collab_app::template_file(SETTINGS_FILE).c_str());
  return 0;
}

int collaboration::get_ctd_file(int place, int kind, char* text) {
  text[0] = 0;
  std::string folder;
  if (place == 0) {
    folder = collab_app::shared_folder();
  } else if (place == 1) {
    char path[4096] = {};
    if (const int r = file::get_application_data_path(path, 0); r < 0) return r;
    folder = path;
  } else {
    mb::internal("collaboration::get_ctd_file", 1, place);
    return ERROR_CONDITION;
  }
  const std::string name = collab_app::join(folder, app_name().c_str());
  if (name.size() >= 4000) return ERROR_OVERFLOW;
  std::strcpy(text, name.c_str());
  return add_ctd_file_suffix(kind, text);
}

int collaboration::add_ctd_file_suffix(int kind, char* text) {
  if (kind < 0 || kind > 3) {
    mb::internal("collaboration::add_ctd_file_suffix", 1, kind);
    return ERROR_CONDITION;
  }
  std::strcat(text, CTD_SUFFIXES[kind]);
  return 0;
}

int collaboration::is_project_open() { return app()->fnProject[0] != 0 ? 1 : 0; }

int collaboration::is_project_ok() {
  if (!is_project_open()) return 0;
  return file_types::get_file_type_by_extension(app()->fnProject) == static_cast<int>(FT_PENMARQ_PROJECT_3X) ? 1 : 0;
}

int collaboration::get_project_data(const char* name, char* text, int size) {
  if (text != nullptr && size > 0) text[0] = 0;
  return app_settings::get_environment_variable(name, text, size);
}

int collaboration::set_project_data(const char* name, const char* value) {
  return app_settings::set_environment_variable(name, value);
}

int collaboration::get_project_entry(const char* entry, const char* kind, int index, char* text, int size) {
  if (text != nullptr && size > 0) text[0] = 0;
  char name[128];
  if (entry != nullptr) {
    std::snprintf(name, sizeof name, "EntryInfo%s%04d", kind, index);
    return app_settings::get_environment_variable(name, entry, text, size);
  }
  std::snprintf(name, sizeof name, "ProjectInfo%s%04d", kind, index);
  return app_settings::get_environment_variable(name, text, size);
}

int collaboration::set_project_entry(const char* entry, const char* kind, int index, const char* value) {
  char name[128];
  if (entry != nullptr) {
    std::snprintf(name, sizeof name, "EntryInfo%s%04d", kind, index);
    return app_settings::set_environment_variable(name, entry, value);
  }
  std::snprintf(name, sizeof name, "ProjectInfo%s%04d", kind, index);
  return app_settings::set_environment_variable(name, value);
}

int collaboration::delete_project_section(const char* kind, const char* entry) {
  if (kind == nullptr) {
    for (const char* each : PROJECT_KINDS) delete_project_section(each, entry);
    return 0;
  }
  char name[128];
  if (entry != nullptr) {
    std::snprintf(name, sizeof name, "EntryInfo%s*", kind);
    return app_settings::set_environment_variable(name, entry, nullptr);
  }
  std::snprintf(name, sizeof name, "ProjectInfo%s*", kind);
  return app_settings::set_environment_variable(name, nullptr);
}

int collaboration::get_project_select_list(char* text, int size) {
  return get_project_data("ProjectInfoSelectList", text, size);
}

int collaboration::validate_function_codes(const char* list, char* text) {
  if (text != nullptr) text[0] = 0;
  if (list == nullptr) return 0;
  const char* at = list;
  for (;;) {
    while (*at == ' ' || *at == '\t' || *at == '\r' || *at == '\n' || *at == '\f' || *at == '\v') ++at;
    if (*at == 0) return 0;
    char word[128];
    int n = 0;
    while (*at != 0 && !(*at == ' ' || *at == '\t' || *at == '\r' || *at == '\n' || *at == '\f' || *at == '\v')) {
      if (n < static_cast<int>(sizeof word) - 1) word[n++] = *at;
      ++at;
    }
    word[n] = 0;
    int id = 0;
    if (menu_static::find_function(word, &id, nullptr) < 0) {
      if (text != nullptr) std::strcpy(text, word);
      return ERROR_SOFT;
    }
  }
}

int collaboration::get_function_description(const char* code, char* text) {
  return menu_static::get_function_description(0, code, text);
}

int collaboration::share_setup(const char*) { return 0; }

int collaboration::share_get_control_path(const char*, char*) { return 0; }
