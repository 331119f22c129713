// The console host's application root: it owns the shared application
// record for the whole run and fills its identity, folders and settings
// names; root_functions gives this program's titles and settings names.
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "Platform/win_types.h"

class progress;

// The menu support object whose address the record's menu field holds.
struct app_menu_support {
  uint32_t flags = 0;
};

class app_root {
 public:
  static constexpr uint64_t FLAG_CONSOLE_MODE = 0x2;
  static constexpr uint64_t FLAG_CONSOLE_BOXES = 0x8;
  static constexpr uint64_t FLAG_SETTINGS_NAMED = 0x2000;
  static constexpr uint64_t FLAG_AEV_INI = 0x4000;
  static constexpr uint64_t FLAG_FILE_CLOUDS = 0x00800000;
  static constexpr int FAILED_DLL_INIT = static_cast<int>(0x80000103u);
  static constexpr int FAILED_INIT_03 = static_cast<int>(0x80000105u);

  // Constant: the root is laid out with the program. The record is held
  // apart, in zeroed memory, so that the pages of it that start-up writes
  // come zeroed from the system instead of as copies of the program file's.
  constexpr explicit app_root(dll_control_s& shared_record) : record(shared_record) {}
  virtual ~app_root();
  app_root(const app_root&) = delete;
  app_root& operator=(const app_root&) = delete;

  int initialize(HINSTANCE module, const char* command_line);

  // Initialisation hooks in their slot order; only slots 0 and 5 act here.
  virtual int set_titles_and_version();  // slot 0
  virtual int hook_paths() { return 0; }  // slot 1
  virtual int set_settings_names() { return 0; }  // slot 2
  virtual int hook_initialization_03() { return 0; }  // slot 3
  virtual int hook_progress() { return 0; }  // slot 4
  virtual int close_progress();  // slot 5
  virtual int hook_dll_init_2() { return 0; }  // slot 6
  virtual int hook_late() { return 0; }  // slot 7
  virtual int hook_8() { return 0; }
  virtual int hook_9() { return 0; }
  virtual int hook_10() { return 0; }

  dll_control_s& record;
  char tmp_prefix[4] = "cx_";
  char vendor[16] = "Quorvane";
  progress* progress_object = nullptr;
  int com_initialized = 0;
  int console = 0;
  app_menu_support menu_support;
  char command_line_copy[4096]{};

  // Reads section "Paths" of "aev.ini" in the folder (ending in '/') into
  // the record's folders, when the file exists.
  void read_aev_ini(const std::string& folder);
};

class root_functions : public app_root {
 public:
  using app_root::app_root;
  int set_titles_and_version() override;
  int set_settings_names() override;
};

// The program's one root object.
root_functions& console_root();
