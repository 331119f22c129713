// The application manager: the services that span every module — the
// settings file (the program's template or the user's own), the preferences
// dialog of every module's option pages, the first-run wizard of their
// first-run pages, every module's quick-key table, the shutdown questions
// and the sorted list of filing forms.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/ui/dialog_page.h"

class quick_keys;

// Orders two 632-byte form records, as qsort's comparisons do.
typedef int (*form_compare)(const void* a, const void* b);

// Wizard modes of first-run pages.
constexpr int32_t FR_MODE_SIMPLE = 0;
constexpr int32_t FR_MODE_ADVANCED = 1;
constexpr int32_t FR_MODE_BOTH = -1;

class fr_wizard_p;

// One page of the first-run wizard's table.
struct fr_page_s {
  fr_wizard_p* page;
  int32_t mode;
};

// Base of first-run wizard pages: after the page's own fields, the page
// table, the number of pages, the chosen mode and two values every page of
// one wizard run shares.
class fr_wizard_p : public dialog_page {
 public:
  int wiz_next_page() override;
  int wiz_previous_page() override;

  fr_page_s* page_table = nullptr;  // the introduction, the module pages, the finish page
  int32_t page_count = 0;
  int32_t* mode = nullptr;
  void* shared_a = nullptr;
  void* shared_b = nullptr;
};

class app_manager {
 public:
  static constexpr uint32_t OBJECT_SIZE = 1480;
  static constexpr int FORM_RECORD_SIZE = 632;
  static constexpr int FORM_START_COUNT = 200;
  static constexpr int MAX_QUERY_PAGES = 32;
  static constexpr int MAX_WIZARD_PAGES = 30;
  static constexpr int PAGES_PER_MODULE = 8;
  static constexpr int INTRODUCTION_PAGE = 4097;
  static constexpr int FINISH_PAGE = 4098;

  app_manager();
  ~app_manager();
  app_manager(const app_manager&) = delete;
  app_manager& operator=(const app_manager&) = delete;

  static int is_valid_class(const app_manager* object);

  // 1 when `out` names the template, 0 for the user's file, or the
  // application-data folder's error.
  int get_application_settings_file(char* out, int user_file_only);
  int application_settings_load(const char* file);
  int application_settings_load(xStringPool* pool);
  int application_settings_save(int quiet);
  int application_settings_reset();
  int application_settings_query(uint32_t page_mode, uint32_t options, const char* title);
  int project_settings_load(xStringPool* pool);
  int first_run_wizard();

  int quick_key_table_initialize();
  quick_keys* quick_key_find_class(const char* name);
  quick_keys* quick_key_find_class(uint32_t code);

  // 0 to go on, negative to stay.
  static int application_query_shutdown();
  int application_prep_shutdown();
  int application_shutdown();

  // 0 sorted, 1 loaded unsorted; the record's index or ERROR_EOD.
  int load_form_list(form_compare compare);
  int check_form_list(const char* name, form_compare compare);
  int form_count() const { return form_list.acd.used; }

  uint32_t size;
  char tag[16];
  int32_t from_template;
  int32_t project_settings;
  mem_object form_list;
  xStringPool form_strings;
  void* sorted_forms;
};
