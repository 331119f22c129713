// The process-wide table of five browser locations behind the "Proof to"
// and "Send to" commands: their entry texts, detection in the usual
// folders, the application settings file, and the proof popup's texts.
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Print/print/print.h"
#include "FrameWork/Print/proof/proof.h"
#include "FrameWork/Print/proof/proof_detail.h"
#include "FrameWork/Print/proof/proof_options.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/win/menu.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/field_text.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_lock_status.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/strings/csv_string.h"

namespace {

// An entry counts as present when its path is not empty. The path of entry 0 also serves as the
// mark that the table has been loaded.
proof_browser_s table[PROOF_BROWSER_COUNT];
// Menu texts and deletions are applied once, when the popup is loaded. A later change to the table
// shows only after release_popup has dropped this handle.
win::HMENU popup = nullptr;  // the loaded proof popup, until release_popup
std::string programs_folder, system_folder, local_folder;  // empty: the defaults

const char* const entry_keys[PROOF_BROWSER_COUNT] = {"Entry A", "Entry B", "Entry C", "Entry D", "Entry E"};

// "/opt" becomes "/opt/", while an empty text stays empty, because empty means "use the default"
// to load_browser_locations and "do not look" to detect.
std::string with_delimiter(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// Without HOME the result is empty, and detect then skips the user's own folder.
std::string default_local_folder() {
  const char* home = std::getenv("HOME");
  return home && *home ? with_delimiter(home) + ".local/bin/" : std::string();
}

bool program_exists(const std::string& path) {
  return !path.empty() && file::get_file_open_status(path.c_str(), file::FO_READ) >= 0;
}

// The first candidate that exists becomes the entry, with that name.
bool detect(proof_browser_s* entry, const std::string& folder, const char* const* names, const char* label) {
  if (folder.empty()) return false;
  // The list ends with a null pointer and its order is the order of preference: "firefox-esr" is
  // taken before "firefox".
  for (const char* const* name = names; *name; ++name) {
    const std::string path = folder + *name;
    // The path field holds 259 characters and the ending null. A longer candidate is passed over
    // rather than cut to a path that names something else.
    if (path.size() >= sizeof entry->path || !program_exists(path)) continue;
    *entry = proof_browser_s{};
    support::copy_to_field(entry->name, sizeof entry->name, label);
    support::copy_to_field(entry->path, sizeof entry->path, path);
    return true;
  }
  return false;
}

// False means that the entry is untouched, since load_browser_location writes it only on success.
// The caller can then go on to detection.
bool from_text(const char* text, proof_browser_s* entry) {
  return text && *text && proof::load_browser_location(text, entry) == 0;
}

const char* setting(int index) { return print_dll_options::browser_entry(index); }

}  // namespace

// Both command ranges lead to the same five entries: 11245 and 11354 each give 2. A function
// outside them, such as FILE_SEND_UPLOAD, gives -1.
int proof::browser_index(int function) {
  if (function >= FILE_LAUNCH_A && function <= FILE_LAUNCH_E) return function - FILE_LAUNCH_A;
  if (function >= FILE_SEND_A && function <= FILE_SEND_E) return function - FILE_SEND_A;
  return -1;
}

proof_browser_s* proof::browser_table() { return table; }

void proof::reset_browser_table() {
  for (proof_browser_s& entry : table) entry = proof_browser_s{};
}

// New folders count only when detection runs next. If the table is already filled,
// reset_browser_table has to be called as well.
void proof::set_browser_folders(const char* programs, const char* system, const char* local) {
  programs_folder = with_delimiter(programs ? programs : "");
  system_folder = with_delimiter(system ? system : "");
  local_folder = with_delimiter(local ? local : "");
}

// The record is read into a scratch entry in the fixed order name, path, flags, menu text. Any
// failure returns before the caller's entry is written, so a half-read location cannot reach the
// table.
int proof::load_browser_location(const char* text, proof_browser_s* entry) {
  if (!text || !entry) return ERROR_PARAMETER;
  proof_browser_s scratch{};
  csvString reader;
  int result = reader.set_record(text);
  if (result < 0) return result;
  if ((result = reader.get_field(scratch.name, sizeof scratch.name)) < 0) return result;
  if ((result = reader.get_field(scratch.path, sizeof scratch.path)) < 0) return result;
  if ((result = reader.get_field(&scratch.flags)) < 0) return result;
  if ((result = reader.get_field(scratch.menu_text, sizeof scratch.menu_text)) < 0) return result;
  // Decoding comes after the record is split, so an encoded separator cannot end the field early.
  // An encoded tab (%09) arrives here as the tab that popup_texts looks for.
  if ((result = file::decode_url(scratch.menu_text, nullptr)) < 0) return result;
  if (!scratch.path[0]) return ERROR_EOD;
  if ((result = file::get_file_open_status(scratch.path, file::FO_READ)) < 0) return result;
  *entry = scratch;
  return 0;
}

int proof::load_browser_locations() {
  // Later calls stop here, which lets every query function call this one first.
  // reset_browser_table empties this path to make detection run again.
  if (table[0].path[0]) return 0;
  char folder[file::PATH_BUFFER_SIZE] = {};
  std::string programs = programs_folder;
  // The platform is asked only when no folder was set. If it fails, the function returns before
  // the table is cleared.
  if (programs.empty()) {
    const int result = file::get_program_files_path(folder, 1);
    if (result < 0) return result;
    programs = with_delimiter(folder);
  }
  const std::string system = system_folder.empty() ? std::string("/usr/bin/") : system_folder;
  const std::string local = local_folder.empty() ? default_local_folder() : local_folder;

  static const char* const edge[] = {"microsoft/msedge/msedge", nullptr};
  static const char* const firefox[] = {"firefox-esr", "firefox", nullptr};
  static const char* const opera[] = {"opera", nullptr};
  static const char* const chrome_opt[] = {"google/chrome/chrome", nullptr};
  static const char* const chrome_bin[] = {"chromium", nullptr};
  static const char* const chrome_local[] = {"google-chrome", "chromium", nullptr};
  static const char* const brave[] = {"brave.com/brave/brave", nullptr};
  static const char* const brave_local[] = {"brave", nullptr};

  // The table is cleared first because detect leaves an entry alone when it finds nothing, and an
  // old location would otherwise survive.
  for (proof_browser_s& entry : table) entry = proof_browser_s{};
  // For each entry the option setting comes first. Detection runs only when that setting is
  // missing, cannot be read or names a file that cannot be opened.
  if (!from_text(setting(0), &table[0])) detect(&table[0], programs, edge, "Edge");
  if (!from_text(setting(1), &table[1])) detect(&table[1], system, firefox, "Mozilla Firefox");
  if (!from_text(setting(2), &table[2]))
    detect(&table[2], system, opera, "Opera") || detect(&table[2], local, opera, "Opera (local)");
  // The chain stops at the first folder that has a match, so a program in the programs folder
  // hides one in the user's folder. The label tells the local copy apart.
  if (!from_text(setting(3), &table[3]))
    detect(&table[3], programs, chrome_opt, "Chrome") || detect(&table[3], system, chrome_bin, "Chrome") ||
        detect(&table[3], local, chrome_local, "Chrome (local)");
  if (!from_text(setting(4), &table[4]))
    detect(&table[4], programs, brave, "Brave") || detect(&table[4], local, brave_local, "Brave (local)");

  // The application's settings file has the last word.
  for (int i = 0; i < PROOF_BROWSER_COUNT; ++i) {
    char value[1025] = {};
    if (ini::get_single_entry(nullptr, "Browser Locations", entry_keys[i], value, sizeof value) < 0 || !value[0])
      continue;
    proof_browser_s found{};
    // A settings entry replaces the detected one only if it loads completely. One that names a
    // file which no longer opens leaves the detected browser in place.
    if (load_browser_location(value, &found) == 0) table[i] = found;
  }
  return 0;
}

int proof::is_browser_available(int function) {
  load_browser_locations();
  const int index = browser_index(function);
  return index >= 0 && table[index].path[0] ? 1 : 0;
}

// The path buffer needs room for 260 characters, the size of the table's field, because the copy
// is not given a length. On failure the path is emptied but flags keeps its old value.
int proof::get_browser_path(int function, char* path, int* flags) {
  load_browser_locations();
  if (path) path[0] = 0;
  const int index = browser_index(function);
  if (index < 0 || !table[index].path[0]) return ERROR_EOD;
  if (path) std::strcpy(path, table[index].path);
  if (flags) *flags = table[index].flags;
  return 0;
}

// The name buffer needs 128 characters, the size of the table's name field.
int proof::get_browser_name(int function, char* name) {
  load_browser_locations();
  if (name) name[0] = 0;
  const int index = browser_index(function);
  if (index < 0 || !table[index].path[0]) return ERROR_EOD;
  if (name) std::strcpy(name, table[index].name);
  return 0;
}

void proof::popup_texts(int index, std::string* proof_text, std::string* send_text) {
  proof_text->clear();
  send_text->clear();
  // Detected entries have no menu text. Both results then stay empty, and launch_popup keeps the
  // names from the menu resource.
  if (index < 0 || index >= PROOF_BROWSER_COUNT || !table[index].menu_text[0]) return;
  proof_browser_s& entry = table[index];
  // The key text is added to the table entry itself, and the tab shows on the next call that it is
  // already there. For index 0, "Proof to Edge" becomes "Proof to Edge\tShCtrl+2", and its copy
  // becomes "Send to Edge\tShAlt+2".
  if (!std::strchr(entry.menu_text, '\t')) {
    std::string text = std::string(entry.menu_text) + "\tShCtrl+" + std::to_string(2 + index);
    support::copy_to_field(entry.menu_text, sizeof entry.menu_text, text);
  }
  *proof_text = entry.menu_text;
  std::string send = proof_detail::replace_exact(entry.menu_text, "ShCtrl", "ShAlt");
  *send_text = proof_detail::replace_exact(send, "Proof to", "Send to");
}

int proof::launch_popup(const win::POINT* point) {
  auto* menus = static_cast<menu_support*>(support::app()->menu);
  if (!menu_support::is_valid_class(menus)) {
    mb::internal("proof::launch_popup", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  // The popup is built on the first launch and kept. Both of its commands are removed for a
  // browser that has no path, so the user sees only those that were found.
  if (!popup) {
    const bool without_upload = (support::app()->flags & 0x1000000) != 0;
    popup = menus->load_menu_object(proof_dialogs::module(), without_upload ? "LaunchProofPopup" : "LaunchProofPPPopup");
    if (!popup) {
      mb::internal("proof::launch_popup", 2, ERROR_CONDITION);
      return ERROR_CONDITION;
    }
    load_browser_locations();
    for (int i = 0; i < PROOF_BROWSER_COUNT; ++i) {
      std::string proof_text, send_text;
      popup_texts(i, &proof_text, &send_text);
      if (!proof_text.empty()) {
        menus->change_function_menu_name(FILE_LAUNCH_A + i, proof_text.c_str());
        menus->change_function_menu_name(FILE_SEND_A + i, send_text.c_str());
      }
      if (!table[i].path[0]) {
        menu_support::delete_item(popup, FILE_LAUNCH_A + i);
        menu_support::delete_item(popup, FILE_SEND_A + i);
      }
    }
  }
  // Tracking needs a popup menu, while the loaded object is the bar that holds it, hence submenu
  // 0.
  return menus->track_popup(win::GetSubMenu(popup, 0), point, nullptr, 0);
}

// Clearing the handle makes the next launch build the menu again from the current table. With no
// popup loaded the call has no effect.
int proof::release_popup() {
  if (popup) win::DestroyMenu(popup);
  popup = nullptr;
  return 0;
}
