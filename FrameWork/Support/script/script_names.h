// The script language's name table (keywords and every callable function,
// each with its 32-bit code), the registry of extension libraries that add
// function groups, and the per-script session slots of those extensions.
#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/strings/token_table.h"

class script;
struct sp_call_s;

// Function code layout: built-in groups in bits 20 to 31 (top byte 0),
// extensions in the top byte (0x40000000 to 0x7FFFFFFF).
constexpr uint32_t SL_CODE_GROUP_MASK = 0xFFF00000u;
constexpr uint32_t SL_CODE_EXTENSION_MASK = 0xC0000000u;
constexpr uint32_t SL_CODE_EXTENSION = 0x40000000u;
constexpr uint32_t SL_CODE_KEEP_LAST_ERROR = 0x8000u;
constexpr uint32_t SL_GROUP_GENERAL = 0x100000u;
constexpr uint32_t SL_GROUP_WINDOWS = 0x200000u;
constexpr uint32_t SL_GROUP_FILES = 0x300000u;
constexpr uint32_t SL_GROUP_STRINGS = 0x400000u;
constexpr uint32_t SL_GROUP_DATA = 0x700000u;
constexpr uint32_t SL_GROUP_DIALOGS = 0x800000u;
constexpr uint32_t SL_GROUP_INTERNET = 0xF00000u;

// Language words below the built-in functions.
constexpr uint32_t SL_WORD_GET_LIBRARY_FUNCTION = 0xFF;
constexpr uint32_t SL_WORD_TYPE_FIRST = 0x10002;
constexpr uint32_t SL_WORD_TYPE_LAST = 0x10014;
constexpr uint32_t SL_WORD_STATEMENT_FIRST = 0x20001;
constexpr uint32_t SL_WORD_STATEMENT_LAST = 0x20011;

// Registration results.
constexpr int SL_DLL_TABLE_BUILT = static_cast<int>(0x80000001u);
constexpr int SL_DLL_REGISTRY_FULL = static_cast<int>(0x80000002u);

// One extension's slot inside a script: the owning script, then room for
// the extension's own use.
struct sl_dll_session_s {
  script* owner;
  uint8_t data[40];
};

typedef int (*sl_dll_session_function)(sl_dll_session_s* session);
typedef int (*sl_dll_release_function)(sl_dll_session_s* session, int handle_index);
typedef int (*sl_dll_describe_function)(sl_dll_session_s* session, int object_type, char* text);
typedef int (*sl_dll_dispatch_function)(sl_dll_session_s* session, uint32_t code, sp_call_s* call);

// What an extension library hands to script::dll_register.
struct sl_dll_extension_s {
  uint32_t group_code;          // the group byte on top, the rest 0
  const gtm_s_entry_s* names;   // ended by an empty name
  char display_name[32];
  sl_dll_session_function session_start;  // may be null
  sl_dll_session_function session_end;    // may be null
  sl_dll_release_function object_release;
  sl_dll_describe_function object_description;
  sl_dll_dispatch_function dispatch;
  // The names as an image made when the program is compiled (gtm_make_image),
  // in place of a list: no pointers for the loader to write at each start.
  // Read when names is null.
  const gtm::sorted_image_s* image;
};

// What a library names of its script group for script::dll_register_group;
// the display name is cut to 31 characters.
struct sl_dll_group_s {
  uint32_t group_code;
  const gtm_s_entry_s* names;  // null when the image holds them
  const char* display_name;
  sl_dll_session_function session_start;  // may be null
  sl_dll_session_function session_end;    // may be null
  sl_dll_release_function object_release;
  sl_dll_describe_function object_description;
  sl_dll_dispatch_function dispatch;
  const gtm::sorted_image_s* image = nullptr;
};

// Hands each of an extension's names to take, in its list's order (an
// image's in name order).
template <typename TAKE>
void sl_for_each_extension_name(const sl_dll_extension_s& extension, TAKE&& take) {
  if (extension.names != nullptr) {
    for (const gtm_s_entry_s* row = extension.names; row->name != nullptr && row->name[0] != 0; ++row) take(*row);
  } else if (extension.image != nullptr) {
    const gtm::sorted_image_s& image = *extension.image;
    for (int n = 0; n < image.count; ++n) take(gtm_s_entry_s{image.names + image.sorted[n].name, image.sorted[n].token});
  }
}

// The name table with its extension registry. The process has one; a host
// (or a test) may keep its own and hand it to a script before its first run.
class script_name_table {
 public:
  static constexpr int MAX_EXTENSIONS = 31;

  script_name_table() = default;
  script_name_table(const script_name_table&) = delete;
  script_name_table& operator=(const script_name_table&) = delete;

  static script_name_table* process();
  // The keywords and built-in functions in table order, ended by "".
  static const gtm_s_entry_s* base_table();
  // The base table sorted when the program is compiled, for gtm::load_sorted.
  using sorted_image_s = gtm::sorted_image_s;
  static const sorted_image_s& base_image();

  int register_extension(const sl_dll_extension_s* extension);
  // Freezes the registry and finds the extensions' names by a hash, once.
  // A look-up reads the base table where the program holds it and the
  // extensions' names through the hash; their list in name order, and the
  // one table of both merged by name, are made only when a name is held
  // more than once or a code is looked up.
  int build();
  bool is_built();
  int find(const char* word, uint32_t* code);
  // A name of the code (either name of two that share one), cut to fit
  // size bytes: 0, or ERROR_EOD.
  int code_to_name(uint32_t code, char* out, int size);
  int get_count();

  int extension_count() const { return count; }
  const sl_dll_extension_s* extension(int index) const;
  // The first extension whose group code is code ANDed with mask, or -1.
  int find_extension(uint32_t code, uint32_t mask) const;

 private:
  int merge();
  int sort_added();  // (with the lock held)

  // The row of the extensions' names numbered n (registration order, each
  // list's in its own, an image's in name order), read where it lies.
  gtm_s_entry_s row_at(size_t n) const {
    int at = 0;
    while (at + 1 < count && first_rows[at + 1] <= n) ++at;
    const sl_dll_extension_s& holder = extensions[at];
    const size_t k = n - first_rows[at];
    if (holder.names != nullptr) return holder.names[k];
    return gtm_s_entry_s{holder.image->names + holder.image->sorted[k].name, holder.image->sorted[k].token};
  }

  gtm table;
  // The extensions' names are numbered in registration order: extension k's
  // from first_rows[k] to first_rows[k + 1].
  uint32_t first_rows[MAX_EXTENSIONS + 1]{};
  size_t row_count = 0;
  // The hash of their names: each slot 0 (empty) or the number of the first
  // row of its name plus one (ROW_BITS), a mark that more rows hold that
  // name (HELD_AGAIN) and the name hash's top bits (the rest).
  static constexpr uint32_t ROW_BITS = 0x7FFFF, HELD_AGAIN = 0x80000;
  std::vector<uint32_t> slots;
  // The extensions' names merged with each other in name order, equal names
  // in registration order: made from their lists and images on first
  // need (sort_added).
  std::vector<gtm_s_entry_s> added;
  std::atomic<bool> added_sorted{false};
  // The base table and the extensions' names merged, made on first need.
  gtm merged;
  std::atomic<bool> merged_built{false};
  sl_dll_extension_s extensions[MAX_EXTENSIONS]{};
  int count = 0;
  std::atomic<bool> built{false};
  std::atomic<bool> indexed{false};
  mutex lock;
};

// The session slots of one script, in registry order.
struct sl_name_sessions_s {
  sl_dll_session_s slots[script_name_table::MAX_EXTENSIONS]{};
  int started_count = 0;
  bool started = false;
};
