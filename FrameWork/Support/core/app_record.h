// The shared application record: one per program, handed to every library
// by its set_app_data. Its first field is its own size, which doubles as the
// layout stamp that every library checks.
#pragma once
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <string>

#include "Platform/win_types.h"

constexpr uint32_t APP_RECORD_SIZE = 84624;
constexpr int APP_PATH_SIZE = 4096;

// Host callbacks; null when the host offers none.
typedef int (*app_callback)(void* argument);

struct dll_control_s {
  uint32_t cs_size;
  uint64_t flags;
  uint8_t win_major, win_minor;
  uint32_t win_flags;
  HANDLE hResult;
  uint32_t isd_mode, sec_mode;
  HWND hwClipboardNext;
  int32_t cb_change_count;
  HWND hwClipboardOwner;
  uint64_t clipboard_change_0, clipboard_change_1, clipboard_change_2, clipboard_change_3;
  HINSTANCE hAppInst;
  uint32_t dwMainThreadID;
  uint32_t menu_flags;
  char start_time[24];
  uint64_t start_tick;
  uint64_t activity_ticks[4];
  char* asd_a;
  char* asd_b;
  char* asd_c;
  char* asd_d;
  uint32_t l_m_id, rmc_flag, c_m_id;
  char* c_function_params;
  char cf_message[4096];
  int32_t cf_def_popup[2];
  char user_name[64];
  char app_version[16];
  uint8_t app_major, app_minor, app_letter;
  char sup_version_info[256];
  HWND hwFrame, hwMDIClient, hwInfoView, hwMgmtView, hwProgress;
  void* a_pd;
  char vendor_name[64];
  char vendor_uri[128];
  uint32_t app_bits;
  char app_code[16];
  char app_oem[256];
  char app_name[256];
  char app_title[256];
  char app_caption_suffix[64];
  char app_path[APP_PATH_SIZE];
  char gad_path[APP_PATH_SIZE], lad_path[APP_PATH_SIZE], uad_path[APP_PATH_SIZE];
  char wff_path[APP_PATH_SIZE], wdf_path[APP_PATH_SIZE], wmd_path[APP_PATH_SIZE], wpf_path[APP_PATH_SIZE];
  char tmp_path[APP_PATH_SIZE];
  char tmp_base[4];
  char ini_name[APP_PATH_SIZE];
  char template_path[APP_PATH_SIZE];
  char style_path[APP_PATH_SIZE];
  char qvxedgar_path[APP_PATH_SIZE];
  char app_registry_key[256];
  char ais_alternate[64], ais_splash_bmp[64], ais_about_bmp[64], ais_app_icon_16[64], ais_app_icon_32[64];
  uint32_t ais_flags;
  void* amc;
  void* color_table;
  void* command_line;
  char* command_line_text;
  void* edit_manager;
  void* font_table;
  void* frame;
  void* menu;
  void* status_bar;
  void* theme;
  void* print;
  void* ddw;
  void* upl;
  void* cloud;
  app_callback open_file, open_file_browse, validate_file, validate_mapped_data, sb_set_status,
      function_dispatch, exception_dump, info_view_new_tab, spell_view_change;
  uint32_t open_flags, save_flags, browse_flags, ods_flag;
  char fnLog[APP_PATH_SIZE];
  uint32_t log_flags;
  char uriErrorReport[4096];
  uint32_t adm_flag;
  uint32_t dev_flag;
  uint32_t ebf_flag;
  char fnADM[APP_PATH_SIZE];
  HANDLE hfADM;
  uint32_t yield_lock, theme_3x_flag;
  char fnMyProjects[APP_PATH_SIZE], fnProject[APP_PATH_SIZE], fnBasePath[APP_PATH_SIZE];
  uint32_t ppr_flag;
  HWND hwProjectMDI, hwProjectTab, hwDashboard, hwXBRLTreeTab;
  char odb_name[80];
  app_callback help, help_other;
  // Memory-debug and verbose switches: string-slot traces and the slot
  // consistency check of the script variable pool.
  uint32_t memory_debug_flag, verbose_flag;
  // The dialog or sheet most recently initialised (the owner of nested
  // dialogs) and the tick of the last dialog command or notification.
  HWND hw_active_dialog;
  uint64_t last_dialog_action_tick;
  // Bit 0: a new view starts in ribbon mode 1.
  uint32_t ribbon_disable;
  // While not 0 no file enters the file history; libraries that hold a
  // count change it atomically (std::atomic_ref), as scripts on several
  // threads may.
  int32_t file_history_disable;
  // Words no operation reads yet; they keep the record at its stamped size.
  uint8_t reserved[40];
};

static_assert(sizeof(dll_control_s) == APP_RECORD_SIZE, "the record's size is its layout stamp");

namespace support {

// The record every operation of the base library reads: the default record
// until support::set_app_data hands over the program's own.
dll_control_s* app();
// Points the base library at the program's record (checked by the caller).
void set_app_record(dll_control_s* record);
// The base library's own default record, set up on first use.
dll_control_s* default_app_record();
// The start-up contract's first step, shared by every library's set_app_data:
// a record whose size stamp is wrong is refused with a box captioned with the
// library's file name and ERROR_PARAMETER; 0 when the record may be kept.
int check_app_record(const dll_control_s* record, const char* library_file_name);
// The record's program folder (app_path) with '/' delimiters and a closing
// '/'; empty when the record names none.
std::string program_folder();
// The folders that "aev.ini" in `folder` (ending in '/') gives the record,
// from its section "Paths": a key the file lacks leaves its folder empty.
// False, the record untouched, when there is no such file to read.
bool read_aev_paths(dll_control_s* record, const std::string& folder);

// A text put into a fixed field of the record (or of a record like it), cut
// to fit and ended.
template <size_t N>
void set_record_text(char (&field)[N], const std::string& text) {
  std::snprintf(field, N, "%s", text.c_str());
}

}  // namespace support
