// The settings object: one per library with user settings, registered with
// app_settings so that the application resets, hands out and collects every
// library's settings as parameter text. The base answers "nothing of mine".
#pragma once
#include <cstdint>

class xStringPool;

// One page a library gives the first-run wizard (get_first_run_page): the
// page (a first-run wizard page of the frame library, owned by the wizard
// from then on), its name, its index within the library, and the wizard
// mode it belongs to (0 simple, 1 advanced, -1 both).
struct frw_ent_s {
  void* page;
  char name[256];
  int32_t index;
  int32_t mode;
};

class dll_settings {
 public:
  dll_settings() : name{} {}
  dll_settings(const dll_settings&) = default;
  dll_settings& operator=(const dll_settings&) = default;
  virtual ~dll_settings() = default;

  virtual int set_defaults();
  virtual int set_parameters(const char* text);
  virtual int set_project_parameters(xStringPool* pool);
  virtual int get_parameters(xStringPool* pool);
  virtual void* get_query_page(int index, uint32_t type, int option);
  virtual int restore_project_settings();
  // Environment variables: a library answers with zero or more (for a read,
  // normally the value's length); ERROR_EOD means the name is not its own.
  virtual int set_environment_variable(const char* variable, const char* group, const char* value);
  virtual int set_environment_variable(const char* variable, const char* value);
  virtual int get_environment_variable(const char* variable, const char* group, char* out, int size);
  virtual int get_environment_variable(const char* variable, char* out, int size);
  virtual int get_first_run_page(int index, frw_ent_s* entry);

  char name[32];  // the owner's name ("Frame", "Text View" ...)
};
