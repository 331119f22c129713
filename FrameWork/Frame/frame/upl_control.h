// User permission levels: up to five user types ("levels", least secure
// first), each with a display name and a password (mode 1) or a user or
// group of the machine (mode 2), and rules naming the lowest level that may
// run a protected menu function. A proven level ("elevation") lasts while
// protected functions keep being used and lapses two minutes after the last.
// The settings live in "uplsettings.dat" in the program folder, in 4096-byte
// encoded blocks.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// Modes.
constexpr int UPL_NONE = 0, UPL_PASSWORD = 1, UPL_SYSTEM = 2, UPL_NOT_ALLOWED = 3;
constexpr int UPL_MAX_LEVELS = 5;
constexpr char UPL_SETTINGS_FILE[] = "uplsettings.dat";
// The block sizes of the settings file: text pieces and their encoded form.
constexpr int UPL_PIECE_SIZE = 4092;
constexpr int UPL_BLOCK_SIZE = 4096;
// The status-bar tickler that shows an elevation.
constexpr int UPL_TICKLER = 3;
// Messages of the frame's string table.
constexpr int UPL_MESSAGE_INVALID = 1130;
constexpr int UPL_MESSAGE_CANNOT_EDIT = 1132;
constexpr int UPL_LOCK_ANIMATION = 1150;

struct upl_level_s {
  char name[256];
  // The user ("S-1-22-1-<uid>") or group ("S-1-22-2-<gid>") of the level;
  // empty when none.
  std::string sid;
  unsigned char digest[16];
};

struct upl_rule_s {
  int32_t function_id;
  int32_t level;
};

class upl_control {
 public:
  upl_control();
  ~upl_control();
  upl_control(const upl_control&) = delete;
  upl_control& operator=(const upl_control&) = delete;

  int is_function_locked(int function_id);
  int prompt_elevation(int function_id);
  int unelevate();
  int get_elevated_level() const { return elevated; }
  int run_permission_editor();
  int set_na_mode();
  int na_block_function_group(const char* group);
  int na_allow_function_group(const char* group);
  int na_block_function_list(int* ids);
  int na_allow_function_list(const int* ids);

  // The settings file's name (the program folder's "uplsettings.dat").
  static std::string settings_file();
  // A monotonic clock in milliseconds (tests put their own in; null
  // restores the system's).
  static void set_clock(uint64_t (*now)());
  static uint64_t now();
  // What asks the user for a level's credentials (tests put their own in;
  // null restores the dialog): 0 and the accepted level, or a negative code.
  using prompt_f = int (*)(upl_control* control, int required, int* level);
  static void set_prompt(prompt_f prompt);

  // The settings as text, and read from text (the file's decoded form).
  std::string settings_text() const;
  void read_settings_text(const std::string& text);
  // The settings file's bytes for the settings, and the settings of bytes.
  static std::string encode_blocks(const std::string& text);
  static std::string decode_blocks(const std::string& bytes);

  int load_data();
  int save_data();
  int get_entry_level(int function_id);
  int get_entry_index(int function_id);
  int get_level_for_user(const char* user, const char* password);
  int prompt_for_level(int required, int* level);
  static int compare_ents(const upl_rule_s& a, const upl_rule_s& b);
  static int sid_to_string(const std::string& sid, char* out, int size);
  static int string_to_sid(const char* text, std::string* sid);
  void sort_rules();
  // Whether the logged-on user holds a level's user or group.
  static bool user_holds(const std::string& sid);

  int mode = UPL_NONE;
  int elevated = -1;
  int system_level = -2;
  uint64_t last_use = 0;
  int loaded = 0;
  std::recursive_mutex data_lock;
  std::recursive_mutex prompt_lock;
  uint64_t time_out = 120000;
  upl_level_s levels[UPL_MAX_LEVELS]{};
  int level_count = 0;
  std::vector<upl_rule_s> rules;

 private:
  void expire();
  void reset();
};

// The process's permission object (the record's upl), or null.
upl_control* upl();
