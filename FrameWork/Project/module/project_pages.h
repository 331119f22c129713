// The project module's option pages: "Project Defaults" (the default
// properties and EDGAR values of new projects) and "Project Wizard" (where
// and how the project tools number and name new projects) among the
// application preferences, and "Project Defaults" of the first-run wizard.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>

#include "FrameWork/Frame/frame/app_manager.h"
#include "FrameWork/Project/module/project_module.h"
#include "FrameWork/Support/ui/dialog_page.h"

class pvd_options_page : public dialog_page {
 public:
  pvd_options_page();
  int load() override;
  int wrapup() override;

  bool loaded = false;
};

class pvt_options_page : public dialog_page {
 public:
  using clock = std::chrono::steady_clock;
  pvt_options_page(const project_dll_options::tools_fields_s& fields, void (*release_page)(dialog_page*));
  ~pvt_options_page() override;

  int load() override;
  int action() override;
  int validate() override;
  int cancel() override;
  int wrapup() override;

  // The Format test of validate: "<", digits, a later ">".
  static bool is_valid_number_format(const char* text);
  // The Date Format test: one of y, m, d in either case.
  static bool has_date_letter(const char* text);
  // The paths where the shared numbering mode is offered.
  static bool is_shared_root(const char* path);

  project_dll_options::tools_fields_s fields;
  bool value_set = false;

 private:
  void update_state();
  void refresh_next_value();
  std::string path_text();

  int last_mode = -1;
  std::string last_path;
  clock::time_point last_refresh;
};

class pvd_frw_p1 : public fr_wizard_p {
 public:
  static constexpr int TEMPLATE_ID = 12545;
  pvd_frw_p1();
  int enterpage() override;
  int action() override;
  int validate() override;

  bool entered = false;

 private:
  void show_choice(int button);
};
