// CadrelIDE's application root: it owns the shared application record for
// the whole run, fills its identity, folders and settings names and starts
// the family's libraries; root_functions gives this program's identity.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Frame/frame/app_manager.h"
#include "FrameWork/Frame/frame/command_line.h"
#include "FrameWork/Frame/frame/frame_menu.h"
#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/win_types.h"

class progress;

class app_root {
 public:
  // Bits of the record's flags word the program sets.
  static constexpr uint64_t FLAG_NO_FRAME = 0x1;
  static constexpr uint64_t FLAG_MESSAGE_LOOP = 0x10;
  static constexpr uint64_t FLAG_LOOP_ENDED = 0x200;
  static constexpr uint64_t FLAG_SKIP_VERSION_CHECK = 0x2000;
  static constexpr uint64_t FLAG_AEV_INI = 0x4000;
  static constexpr uint64_t FLAG_STARTED = 0x00800000;
  static constexpr uint64_t FLAG_OPEN_MENU = 0x100000000000;
  static constexpr uint64_t FLAG_IDE_HOST = 0x200000000000;
  static constexpr uint32_t SAVE_FLAGS = 0x00080300;
  static constexpr uint32_t MENU_STYLE_START = 0x3;
  static constexpr uint32_t MENU_STYLE_FRAME = 0x10;
  // The frame description's style word: MDI with tabs, status bar, ribbon
  // and drag-and-drop.
  static constexpr uint32_t FRAME_STYLE = 0x201A;
  // Where a frame without a kept position opens, and the cascade step.
  static constexpr int FRAME_X = 10, FRAME_Y = 10, FRAME_WIDTH = 1010, FRAME_HEIGHT = 750;
  static constexpr int CASCADE_STEP = 25;
  static constexpr int PASSED_TO_INSTANCE = 257;
  // The entry's show command, the system's default (the window layer has
  // no name for it): a normal window.
  static constexpr int SHOW_DEFAULT = 10;

  explicit app_root(dll_control_s& shared_record);
  virtual ~app_root();
  app_root(const app_root&) = delete;
  app_root& operator=(const app_root&) = delete;

  // 0, or a negative code (the results of the exit table).
  int initialize(HINSTANCE instance, const char* command, int client_mode);

  // The settings file, then defaults where it fails: always 0.
  virtual int load_application_settings();
  virtual int set_identity();
  virtual int set_hooks() { return 0; }
  virtual int set_product_information() { return 0; }
  // The frame's large and small icons: 0, or 0x80000501 / 0x80000502.
  int set_icons();
  virtual int create_progress() { return 0; }
  virtual int destroy_progress();
  virtual int initialize_program_modules() { return 0; }
  virtual int register_validators() { return 0; }
  virtual int check_start_mode() { return 0; }
  virtual int post_startup_messages();
  virtual int after_frame_shown() { return 0; }
  virtual int run_message_loop();

  // Creates and shows the frame, then runs its loop: 0, or the negative
  // result of the step that failed (logged).
  int launch_frame(int show_command, uint32_t style);
  // Where the frame opens: its kept position, else the default place; a
  // second instance 25 right and down from the last cascade position,
  // which it moves on; a first one leaves its own place there.
  void place_frame();

  // Steps of initialize: the command line (parse, start mode, SHIFT, the
  // hand-over), then the toolbar and ribbon file names.
  int read_command_line(int client_mode);
  void set_bar_files();

  // Reads section "Paths" of "aev.ini" in the folder (ending in '/').
  void read_aev_ini(const std::string& folder);
  // The start-up window's message and sub-message, when it exists.
  void progress_message(const char* text);
  void progress_submessage(const char* text);
  // Step 28 to 31: the function definitions, the accelerators, the bar
  // files, the quick keys and the edit manager.
  int load_functions_and_managers(HINSTANCE instance);

  dll_control_s& record;
  char tmp_prefix[4] = "qz_";
  char vendor[64] = "Quorvane";
  char vendor_text[64] = "";
  // Destroyed in the reverse order: the recovery list, the menu object,
  // the command line, the edit manager, the application manager.
  app_manager applications;
  edit_manager edits;
  command_line line;
  char* command_text = nullptr;
  int silent = 0;
  int editupl = 0;
  ::menu functions;
  frame_window_s frame{};
  int second_instance = 0;
  // Documents a journal can bring back, found at a start without a command line.
  std::vector<md_recovery_record_s> recovery_list;
  progress* start_progress = nullptr;
  int com_initialized = 0;
  int loop_entered = 0;
  std::string command_copy;
  char asd_areas[65536 + 3 * 256]{};
};

class root_functions : public app_root {
 public:
  using app_root::app_root;
  int set_identity() override;
  int set_hooks() override;
  int set_product_information() override;
  int create_progress() override;
  int initialize_program_modules() override;
  int register_validators() override;
};

// The program's one root object.
root_functions& ide_root();
