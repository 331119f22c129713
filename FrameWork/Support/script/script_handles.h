// The script's handle table: the objects that functions create for a script,
// registered under a type code so that functions can check the handles they
// are given and the script can free what it still owns when it ends.
#pragma once
#include <cstdint>

#include "FrameWork/Support/script/script_model.h"
#include "FrameWork/Support/script/script_preprocess.h"
#include "Platform/win_types.h"

class script;

// Built-in object types.
enum : int32_t {
  SL_HANDLE_FILE = 0,
  SL_HANDLE_MAPPED_TEXT = 1,
  SL_HANDLE_EDIT = 2,
  SL_HANDLE_POOL = 3,
  SL_HANDLE_LOG = 4,
  SL_HANDLE_WORD_PARSE = 5,
  SL_HANDLE_CSV = 6,
  SL_HANDLE_MD5 = 7,
  SL_HANDLE_FOLDER_ENUM = 8,
  SL_HANDLE_FTP = 9,
  SL_HANDLE_HTTP = 10,
  SL_HANDLE_ZIP = 11,
  SL_HANDLE_DATA_SHEET = 12,
  SL_HANDLE_CLIPBOARD = 13,
  SL_HANDLE_CONSOLE = 14,
  SL_HANDLE_DATA = 15,
  SL_HANDLE_IMAGE = 16,
  SL_HANDLE_APPLICATION_LOG = 17,
  SL_HANDLE_JSON = 18,
  SL_HANDLE_PROCESS = 19,
  SL_HANDLE_XML_PARSE = 20,
  SL_HANDLE_WORKBOOK = 21,
  SL_HANDLE_BUILT_IN_COUNT = 22,
};

// The first extension type: extension types carry their group byte on top.
constexpr int32_t SL_HANDLE_EXTENSION_FIRST = 0x01000000;
constexpr uint32_t SL_HANDLE_EXTENSION_GROUP_MASK = 0xFF000000u;
// APP_LOG_HANDLE: the application log, type 17 without a table entry.
constexpr uintptr_t SL_APP_LOG_HANDLE = 0x1001;
// Flags of an entry.
constexpr int32_t SL_HANDLE_NOT_OWNED = 0x1;
// Description and status texts take this many bytes.
constexpr int SL_HANDLE_TEXT_SIZE = 64;

// Size stamps and class names of the records checked by is_valid_structure.
constexpr uint32_t SL_WORD_PARSE_SIZE = 4544;
constexpr uint32_t SL_CSV_SIZE = 64;
// Class stamps of the data sheet and workbook classes.
constexpr uint32_t SL_DATA_SHEET_STAMP = 5296;
constexpr uint32_t SL_DATA_WORKBOOK_STAMP = 78880;

// One handle-table entry; a null object marks a free entry.
struct sl_handle_s {
  void* object;
  int32_t type;
  int32_t flags;
  int64_t age;        // milliseconds from the run's start to the registration
  int64_t use_count;  // 1 at registration, +1 for every successful typed look-up
  int32_t value;      // the creator's number
};

// How the table frees and checks a built-in kind whose class lives with
// the functions that create it; those fill their row once per process. A
// kind without a release is only forgotten.
struct sl_handle_kind_s {
  void (*release)(script* owner, void* object) = nullptr;
  int (*is_valid)(const void* object) = nullptr;
};

// What the table asks of the rest of the system about foreign handles.
struct sl_handle_probes_s {
  // Background-script manager: 1 running, 2 finished, 0 not a task.
  int (*task_state)(const void* handle) = nullptr;
  // Windows: 1 a console window, 2 another window, 0 none.
  int (*window_kind)(const void* handle) = nullptr;
};

struct sl_handles_s {
  sl_table<sl_handle_s> table;

  static sl_handle_kind_s kinds[SL_HANDLE_BUILT_IN_COUNT];
  static sl_handle_probes_s probes;
};

// The display name of a built-in type, or null (type 17 and unknown types).
const char* sl_handle_type_name(int32_t type);

// The system side of image objects: loading bitmaps and icons from files and
// freeing them. The image layer fills it once per process; until then a
// load fails as a call the system does not implement.
struct sl_image_system_s {
  HANDLE (*load_bitmap_file)(const char* path, int* error) = nullptr;
  HANDLE (*load_icon_file)(const char* path, int width, int height, int* error) = nullptr;
  void (*delete_bitmap)(HANDLE bitmap) = nullptr;
  void (*destroy_icon)(HANDLE icon) = nullptr;
};

// An image object (handle type 16): a bitmap or an icon loaded from a file
// or from one of the script's image resources, which goes through a
// temporary file kept until the object is released.
class sl_resource_object {
 public:
  explicit sl_resource_object(script* owner_script);
  ~sl_resource_object();
  sl_resource_object(const sl_resource_object&) = delete;
  sl_resource_object& operator=(const sl_resource_object&) = delete;

  int release();
  int load_image(const char* name);
  int load_bitmap_resource(const char* name);
  int load_icon_resource(const char* name, int width, int height);

  HANDLE bitmap = nullptr;
  HANDLE icon = nullptr;
  script* owner = nullptr;
  char temp_path[4096] = {};

  static sl_image_system_s system;

 private:
  int load_file(const char* path, bool as_icon, int width, int height);
  int write_temporary(const sl_resource_s& resource, const char* diagnostic_name);
};
