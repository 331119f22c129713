// The cloud file browser's entry points, its page's life (load, the places
// thread and its 16-slot table, the timer that shows the places, closing),
// and the text that an OK press is read as.
#include "FrameWork/Dialog/controls/browse_cloud.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Dialog/controls/browse_detail.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Dialog/grid/dialog_templates.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/folder_list.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/strings/xstring_word.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace dialog_strings {
void register_table();
}

using namespace win;
using namespace browse_detail;

namespace {

constexpr UINT FRAME_STATUS_TEXT = 2572;
constexpr UINT_PTR PLACES_TIMER = 201;
// The page stores STATE_LOAD when it opens and its thread puts STATE_IDLE back once the listing
// returns. A state the loop has no branch for, such as STATE_CLOSING, is also turned back to
// STATE_IDLE by a thread that is still current.
constexpr int STATE_STOP = 0, STATE_LOAD = 1, STATE_IDLE = -1, STATE_CLOSING = 2;
constexpr uint32_t SELECT_MULTIPLE = 0x3000;
constexpr int TYPE_PLACE = 61452;

// The places threads' shared words: the browser page now open, the state
// the page asks its thread for, and the busy slots.
struct places_shared {
  // Doubles as the token that keeps a thread alive: a thread runs on while this equals the window
  // it was started with, so a newer page storing its own window ends the older loop.
  std::atomic<HWND> page{nullptr};
  std::atomic<int> state{STATE_IDLE};
  std::atomic<bool> slots[vfc_places_table::SLOTS] = {};
};
// The function-local static is built on first use, and the language makes that safe when several
// threads arrive together.
places_shared& shared() {
  static places_shared s;
  return s;
}

HICON* type_icons(int* count) {
  static HICON list[128] = {};
  static int known = 0;
  static std::once_flag loaded;
  // The icon list is filled once per process and shared by every page. A negative count from the
  // loader is reported as 0, so callers need just test for more than 0.
  std::call_once(loaded, [] { known = file_types::icon_index_get_list(list); });
  *count = known > 0 ? known : 0;
  return list;
}

// The frame's status bar, when there is a frame.
void frame_status(const char* text, WPARAM kind) {
  HWND frame = dialog_module::app()->hwFrame;
  if (frame) SendMessageA(frame, FRAME_STATUS_TEXT, kind, reinterpret_cast<LPARAM>(text));
}

// The thread of one browser: loads the places when asked, until its page is
// no longer the one open.
void places_loop(HWND page, folder* listing) {
  // Runs on the page's own thread and touches no control. The page's timer sees the results by
  // polling the listing and the shared state.
  places_shared& s = shared();
  while (s.page.load() == page) {
    const int state = s.state.load();
    if (state == STATE_IDLE) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } else if (state == STATE_LOAD) {
      listing->load_places(FOLDER_LOAD_PLACES_GROUP | FOLDER_LOAD_PLACES_SPACER, nullptr);
      int expected = STATE_LOAD;
      // The exchange succeeds just when the state is still STATE_LOAD. If the page closed during
      // the load, its STATE_CLOSING is not overwritten here.
      s.state.compare_exchange_strong(expected, STATE_IDLE);
    } else if (state == STATE_STOP) {
      break;
    } else {
      int expected = state;
      s.state.compare_exchange_strong(expected, STATE_IDLE);
    }
  }
}

}  // namespace

// ---- The slot table ----

int vfc_places_table::claim() {
  places_shared& s = shared();
  for (int i = 0; i < SLOTS; ++i) {
    // Must be reset for each slot, because a failed exchange writes the slot's current value,
    // true, back into it. The atomic exchange also keeps two callers from taking the same slot.
    bool free = false;
    if (s.slots[i].compare_exchange_strong(free, true)) return i;
  }
  return -1;
}

void vfc_places_table::release(int slot) {
  // A number outside the table is ignored, so the -1 of a failed claim can be passed in.
  if (slot >= 0 && slot < SLOTS) shared().slots[slot].store(false);
}

int vfc_places_table::busy_count() {
  int busy = 0;
  // Each slot is read on its own, so the sum is a momentary figure while other threads claim or
  // release.
  for (const auto& slot : shared().slots) busy += slot.load() ? 1 : 0;
  return busy;
}

// ---- Entry points ----

int vfc_tools::browse_server(const char* location) { return run(BROWSE_EXPLORE, nullptr, location); }

int vfc_tools::browse_open_file(vfc_browse_s* request) { return run(BROWSE_OPEN, request, nullptr); }

int vfc_tools::browse_save_file(vfc_browse_s* request) {
  // A save names one file, so the multiple flag is dropped. This changes the caller's own request,
  // which stays changed after the call.
  if (request) request->vfc_flags &= ~VFC_MULTIPLE;
  return run(BROWSE_SAVE, request, nullptr);
}

// Shared body of the three entry points: it fills a page from the request, waits for a places slot
// and runs the page as a modal dialog. The result is that of the dialog.
int vfc_tools::run(int mode, vfc_browse_s* request, const char* location) {
  dialog_strings::register_table();
  dialog_module::register_window_classes();
  vfc_browse_s empty{};
  static char open_title[] = "Open File (from Cloud)", save_title[] = "Save File (to Cloud)";
  if (!request && mode != BROWSE_EXPLORE) {
    // The stand-by request lives on this stack frame, which lasts until the modal dialog below has
    // returned.
    request = &empty;
    request->title = mode == BROWSE_OPEN ? open_title : save_title;
  }
  auto* page = new vfc_browse_page;
  page->mode = mode;
  // The page's request is null in explore mode and non-null in the open and save modes. load()
  // relies on this when it reads the request after testing just the mode.
  page->request = mode == BROWSE_EXPLORE ? nullptr : request;
  page->module = dialog_templates::module();
  std::snprintf(page->template_name, sizeof page->template_name, "%s",
                mode == BROWSE_EXPLORE ? "VFCBrowseOpen01Dlg" : "VFCBrowseOpen02Dlg");
  const char* start = mode == BROWSE_EXPLORE ? location : request->start_path;
  std::snprintf(page->folder_path, sizeof page->folder_path, "%s", start ? start : "");
  // The filter list: the caller's, else its string list (none when that is
  // empty), else "All Files".
  if (request) {
    if (request->filters) {
      // Each turn steps over one description and one pattern, and the walk stops at the list's
      // closing NUL. For "Text", NUL, "*.txt", NUL, NUL it moves 5 and then 6 bytes, and the copy
      // takes 12 bytes, closing NUL included.
      const char* at = request->filters;
      while (*at) at += std::strlen(at) + 1, at += std::strlen(at) + 1;
      page->filter_list.assign(static_cast<const char*>(request->filters), at + 1);
    } else if (request->filter_id) {
      page->filter_list.assign(FB_FILTER_LIST_SIZE, '\0');
      browse::get_filter_list(request->instance, static_cast<int>(request->filter_id), page->filter_list.data());
      // An empty string list becomes an empty vector, which load() tests for to leave the filter
      // box without entries.
      if (!page->filter_list[0]) page->filter_list.clear();
    } else {
      // sizeof takes in the NULs inside the list and at its end, where a string length would stop
      // at the first description.
      page->filter_list.assign(ALL_FILES, ALL_FILES + sizeof ALL_FILES);
    }
  }
  // Building the page: wait for a free places slot.
  bool waited = false;
  // The slot is claimed before the dialog exists and given back by the page's destructor, so a
  // browser beyond the table's size waits here, trying again about every 100 ms.
  while ((page->places_slot = vfc_places_table::claim()) < 0) {
    if (!waited) frame_status("Waiting on backgound threads...", 255);
    waited = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    page->yield_for_messages();
    // The dialog's owner and its timers go on meanwhile.
    MSG message;
    // The null window takes messages for every window of this thread, not just one dialog's.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  if (waited) frame_status("Ready", 0);
  ::dialog d;
  d.mode = ::dialog::MODAL;
  d.pages[0] = page;
  if (request && request->title && request->title[0])
    std::snprintf(d.caption, sizeof d.caption, "%s", request->title);
  return d.open();
}

// ---- The page ----

vfc_browse_page::vfc_browse_page() : listing(std::make_unique<folder>()) {}

vfc_browse_page::~vfc_browse_page() {
  places_shared& s = shared();
  // A copy is needed because a failed exchange overwrites its expected value, and hw_page itself
  // must not change.
  HWND mine = hw_page;
  // The state is shared by all browsers, so it is set just when this page is still the current
  // one. A newer page's load request is left alone.
  if (s.page.compare_exchange_strong(mine, nullptr)) s.state.store(STATE_CLOSING);
  if (listing) listing->stop_state = 2;
  // The thread holds a bare pointer to the listing, which is freed after this body ends, so the
  // join has to come first. It waits for a load in progress to return.
  if (places_thread.joinable()) places_thread.join();
  // Released after the join, so that a busy slot covers the whole life of its thread.
  vfc_places_table::release(places_slot);
  // Destroying the root menu also destroys its submenus, so popup needs no call of its own.
  if (popup_root) DestroyMenu(popup_root);
  // A button does not take over a bitmap set with BM_SETIMAGE, so the page frees them.
  for (HBITMAP& bitmap : bitmaps)
    if (bitmap) DeleteObject(bitmap);
}

int vfc_browse_page::load() {
  // 1.
  places_shared& s = shared();
  // The window and the state are both stored before the thread starts below. A thread that found
  // another window here would leave its loop at once.
  s.page.store(hw_page);
  s.state.store(STATE_LOAD);
  // 2.
  static const struct {
    const char* name;
    int id;
  } buttons[] = {{"VFC_BACK", ID_BACK}, {"VFC_FOLDER_UP", ID_UP}, {"VFC_FOLDER_NEW", ID_NEW_FOLDER},
                 {"VFC_FORWARD", ID_FORWARD}, {"VFC_OPTIONS", ID_OPTIONS}};
  for (int i = 0; i < 5; ++i) {
    bitmaps[i] = static_cast<HBITMAP>(LoadImageA(dialog_templates::module(), buttons[i].name, IMAGE_BITMAP, 0, 0, 0));
    if (bitmaps[i] && GetDlgItem(hw_page, buttons[i].id))
      SendDlgItemMessageA(hw_page, buttons[i].id, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmaps[i]));
  }
  // 3.
  if (request && (request->vfc_flags & VFC_MULTIPLE)) dc_ctrl::set_select_mode(hw_page, ID_FILES, SELECT_MULTIPLE);
  static const int positions[] = {150, 190, 270, 380, 450, 0};
  static const char* const headings[] = {"File", "Size", "Type", "Modified", " ", nullptr};
  static const uint32_t column_flags[] = {0x30410, 0x40C10, 0x20410, 0x50410, 0};
  dc_ctrl::set_column_positions(hw_page, ID_FILES, positions, 0);
  dc_ctrl::set_column_headings(hw_page, ID_FILES, headings);
  dc_ctrl::set_column_flags(hw_page, ID_FILES, column_flags);
  int icon_count = 0;
  HICON* icons = type_icons(&icon_count);
  for (int grid : {ID_PLACES, ID_FILES}) {
    if (!GetDlgItem(hw_page, grid)) continue;
    if (icon_count > 0)
      SendDlgItemMessageA(hw_page, grid, 3342, static_cast<WPARAM>(icon_count), reinterpret_cast<LPARAM>(icons));
    dc_ctrl::set_select_default_theme(hw_page, grid);
    const int height = dc_ctrl::get_row_height(hw_page, grid);
    // Rows are made a third taller than the control's own height: 18 becomes 24.
    if (height > 0) dc_ctrl::set_row_default_height(hw_page, grid, height + height / 3);
  }
  // 4.
  popup_root = LoadMenuA(dialog_templates::module(), mode == BROWSE_EXPLORE ? "VFCBrowse02Popup" : "VFCBrowse01Popup");
  popup = popup_root ? GetSubMenu(popup_root, 0) : nullptr;
  if (popup) dc_ctrl::set_popup_menu(hw_page, ID_FILES, 0x10000, popup);
  // 5.
  if (GetDlgItem(hw_page, ID_NAME)) completion.setup_control(hw_page, ID_NAME);
  // Filling the lists stays on the dialog's thread: this thread loads the listing, and the timer
  // set next looks every 250 ms for what has arrived.
  places_thread = std::thread(places_loop, hw_page, listing.get());
  SetTimer(hw_page, PLACES_TIMER, 250, nullptr);
  // 6.
  if (mode != BROWSE_EXPLORE) {
    for (int n = 0;; ++n) {
      const char* description = browse::get_filter_list_description(filter_list.data(), n);
      if (!description || filter_list.empty()) break;
      cb_add_string(ID_FILTER, description);
    }
    const int width = cb_get_lb_width(ID_FILTER);
    if (width > 0) cb_set_lb_width(ID_FILTER, width + width / 2);
    // filter_index counts from 1 and the list box from 0, so 3 selects row 2. Zero or a negative
    // number means the first filter, and so does a number the box refuses.
    const int wanted = request->filter_index > 0 ? request->filter_index : 1;
    if (cb_select_lb_item(ID_FILTER, wanted - 1) < 0) cb_select_lb_item(ID_FILTER, 0);
  }
  // 8 (before the first listing, so that its pattern comes from the filter).
  if (mode == BROWSE_SAVE) {
    if (request->result && request->result[0]) {
      char name[PATH_SIZE] = {};
      // Just the name part of the caller's result is offered for editing; the folder shown comes
      // from folder_path.
      file::get_filename(request->result, name, sizeof name);
      std::snprintf(file_name, sizeof file_name, "%s", name);
      cb_set_edit_text(ID_NAME, file_name);
    }
    SetDlgItemTextA(hw_page, IDOK, "&Save");
  }
  // 7.
  const std::string start = folder_path;
  // Three locations are tried in turn: the requested folder, the documents folder and the root. A
  // negative load result moves on to the next.
  set_location(start.c_str());
  if (load_location(nullptr, true) < 0) {
    char documents[PATH_SIZE] = {};
    file::get_mydocs_path(documents);
    set_location(documents);
    if (load_location(nullptr, true) < 0) {
      set_location("/");
      load_location(nullptr, true);
    }
  }
  // The thread may not have delivered any places yet, in which case this finds nothing;
  // fill_places() repeats the call after each filling.
  select_place_of_location();
  if (mode != BROWSE_EXPLORE) {
    const int width = cb_get_lb_width(ID_NAME);
    if (width > 0) cb_set_lb_width(ID_NAME, width * 2);
    fill_name_history();
  }
  // 9.
  update_buttons();
  return 1;
}

int vfc_browse_page::dialog_moving() { return completion.parent_dialog_moved(); }

int vfc_browse_page::dialog_moved() {
  completion.parent_dialog_moved();
  return 1;
}

// ---- Places ----

int vfc_browse_page::timer() {
  if (static_cast<UINT_PTR>(wparam) != PLACES_TIMER) return 0;
  // A changed count is the sign that the thread has added places. The list is refilled while
  // loading is still going on, so early places show before slow ones arrive.
  if (listing->place_count() != places_shown) fill_places();
  // The explore form has no places list: its status line is left alone.
  const bool shows_places = GetDlgItem(hw_page, ID_PLACES) != nullptr;
  if (shared().state.load() == STATE_LOAD) {
    if (shows_places) SetDlgItemTextA(hw_page, ID_STATUS, "(retrieving network data...)");
    return 0;
  }
  // Reached once the state is no longer STATE_LOAD; until then the timer keeps running.
  KillTimer(hw_page, PLACES_TIMER);
  if (shows_places) write_status(true);
  return 0;
}

int vfc_browse_page::fill_places() {
  if (!GetDlgItem(hw_page, ID_PLACES)) {
    // The count is recorded even with no list to fill, or the timer would call again on each tick.
    places_shown = listing->place_count();
    return 0;
  }
  const int former = dc_ctrl::get_row_selection(hw_page, ID_PLACES);
  dc_ctrl::reset_content(hw_page, ID_PLACES, 0);
  SetDlgItemTextA(hw_page, ID_STATUS, "(retrieving data...)");
  std::vector<folder_place_s> places;
  {
    // Count and entries are copied under one hold of the lock so that they agree. The scope tests
    // and the filling of the grid then work on the copy without holding up the loading thread.
    auto_mutex hold(&listing->lock);
    const int count = listing->place_count();
    places.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) listing->get_place(i, &places[static_cast<size_t>(i)]);
  }
  // Places outside the mode's scope are hidden, and so is a heading whose
  // places are all hidden.
  std::vector<bool> hidden(places.size(), false);
  for (size_t i = 0; i < places.size(); ++i) {
    const folder_place_s& place = places[i];
    // Headings are judged in the next loop, and a place without a path has nothing to test, so it
    // stays visible. Explore mode hides no place.
    if ((place.kind & FOLDER_PLACE_HEADER) || !place.path[0]) continue;
    if (mode == BROWSE_OPEN) hidden[i] = !browse::is_scope_node_allowed(place.path, BROWSE_OPEN);
    if (mode == BROWSE_SAVE) hidden[i] = !browse::is_scope_node_allowed(place.path, BROWSE_SAVE);
  }
  for (size_t i = 0; i < places.size(); ++i) {
    if (!(places[i].kind & FOLDER_PLACE_HEADER) || !places[i].place_name[0]) continue;
    bool all_hidden = true;
    // Looks as far as the next heading. With a heading at 0, hidden places at 1 and 2 and a
    // heading at 3, heading 0 is hidden; a named heading with no places after it is hidden too.
    for (size_t j = i + 1; j < places.size() && !(places[j].kind & FOLDER_PLACE_HEADER); ++j)
      all_hidden = all_hidden && hidden[j];
    hidden[i] = all_hidden;
  }
  int icon_place = file_types::icon_index_find(TYPE_PLACE);
  for (size_t i = 0; i < places.size(); ++i) {
    if (hidden[i]) continue;
    const folder_place_s& place = places[i];
    if (!place.place_name[0]) {
      if (place.kind & FOLDER_PLACE_HEADER) {
        const int row = dc_ctrl::add_string(hw_page, ID_PLACES, "");
        // An unnamed heading becomes an empty row. Its data of -1 matches no place number, so a
        // search for a place cannot land on it.
        if (row >= 0) dc_ctrl::set_row_data(hw_page, ID_PLACES, row, static_cast<unsigned long>(-1));
      }
      continue;
    }
    char text[600];
    const int type_icon = file_types::icon_index_find(place.file_type);
    if (place.kind & FOLDER_PLACE_HEADER)
      std::snprintf(text, sizeof text, "\x01I%d\x01%s", type_icon > 0 ? type_icon : 0, place.place_name);
    else
      std::snprintf(text, sizeof text, "\x01I%dI%d\x01%s", icon_place > 0 ? icon_place : 0,
                    type_icon > 0 ? type_icon : 0, place.place_name);
    const int row = dc_ctrl::add_string(hw_page, ID_PLACES, text);
    // The row carries the place's number in the listing, since hidden places make the two differ:
    // with place 1 of 0 to 2 hidden, place 2 sits in row 1.
    if (row >= 0) dc_ctrl::set_row_data(hw_page, ID_PLACES, row, static_cast<unsigned long>(i));
  }
  // Counts hidden places as well, because timer() compares it with the listing's full count.
  places_shown = static_cast<int>(places.size());
  // The old row is restored first; the place of the current location, if it has a row, then
  // replaces it.
  if (former >= 0) dc_ctrl::set_row_selection(hw_page, ID_PLACES, former);
  select_place_of_location();
  return 0;
}

int vfc_browse_page::select_place_of_location() {
  if (!GetDlgItem(hw_page, ID_PLACES)) return 0;
  const std::string path = full_path();
  int best = -1;
  size_t best_length = 0;
  if (is_uri()) {
    std::string rooted = root;
    if (rooted.empty() || rooted.back() != '/') rooted += '/';
    best = listing->find_place(rooted.c_str(), 0);
  } else {
    // The place of a local folder is the deepest place holding it.
    for (int i = 0; i < listing->place_count(); ++i) {
      folder_place_s place;
      if (!listing->get_place(i, &place) || (place.kind & FOLDER_PLACE_HEADER) || !place.path[0]) continue;
      std::string prefix = place.path;
      // The closing delimiter forces a match on a folder boundary. For "/data/pub/x", the places
      // "/" and "/data/pub" match with lengths 1 and 10 and the longer wins, while "/data/public"
      // does not match.
      if (prefix.back() != '/') prefix += '/';
      if (path.compare(0, prefix.size(), prefix) == 0 && prefix.size() > best_length) {
        best = i;
        best_length = prefix.size();
      }
    }
  }
  if (best < 0) return 0;
  const int row = dc_ctrl::find_row_data(hw_page, ID_PLACES, static_cast<unsigned long>(best), 0);
  if (row >= 0) dc_ctrl::set_row_selection(hw_page, ID_PLACES, row);
  return 0;
}

// ---- The typed text ----

namespace {

bool has_wildcards(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

bool is_drive_text(const std::string& text) {
  // Exactly a letter and a colon: "c:" passes, "c:\" does not.
  return text.size() == 2 && text[1] == ':' &&
         ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
}

}  // namespace

// The tests run from the most particular form to the plainest, and the first that fits decides.
// Text that fits none is a name, or rooted when it begins with a delimiter; empty text keeps the
// default kind.
vfc_text_s vfc_browse_page::classify_text(const char* typed, bool uri_location, bool csv_allowed) {
  vfc_text_s out;
  std::string text = typed ? typed : "";
  if (text.size() >= PATH_SIZE) text.resize(PATH_SIZE - 1);
  // Environment variables, then one pair of enclosing quotes.
  if (text.find('%') != std::string::npos) {
    std::vector<char> expanded(PATH_SIZE, '\0');
    // When the expansion fails, the text is used as typed.
    if (file::expand_environmental_strings(text.c_str(), expanded.data(), PATH_SIZE) >= 0) text = expanded.data();
  }
  // The quotes go just when the second one is the last character, so a list such as "a" "b" keeps
  // its quotes.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"' &&
      text.find('"', 1) == text.size() - 1)
    text = text.substr(1, text.size() - 2);
  out.text = text;
  if (text.empty()) return out;
  // Where quoted lists are allowed, text still beginning with a quote is not taken as a pattern,
  // whatever wildcards it holds.
  if (has_wildcards(text) && !(csv_allowed && text[0] == '"')) {
    out.kind = vfc_text_kind::wildcard;
    const size_t cut = text.find_last_of("/\\");
    if (cut != std::string::npos) {
      out.folder = text.substr(0, cut + 1);
      out.pattern = text.substr(cut + 1);
    } else {
      out.pattern = text;
    }
    return out;
  }
  const bool leading_delimiter = text[0] == '/' || text[0] == '\\';
  const bool unc = text.size() > 2 && text[0] == '\\' && text[1] == '\\';
  // A URI begins with its scheme's letter; "//x:/..." is a path, whatever
  // the scheme test makes of it.
  const bool scheme_start = (text[0] >= 'a' && text[0] <= 'z') || (text[0] >= 'A' && text[0] <= 'Z');
  const bool uri = scheme_start && file::is_uri_scheme(text.c_str()) > 0 && text.find("://") != std::string::npos;
  // A single leading delimiter depends on the location: "/docs" is a full path in a local folder,
  // but under a URI it falls through to the rooted kind.
  if (uri || unc || (leading_delimiter && !uri_location)) {
    out.kind = vfc_text_kind::qualified;
    return out;
  }
  if (is_drive_text(text)) {
    out.kind = vfc_text_kind::drive;
    // The letter is put in upper case, so "c:" and "C:" give the same text.
    out.text[0] = static_cast<char>(text[0] >= 'a' ? text[0] - 'a' + 'A' : text[0]);
    return out;
  }
  if (text.size() >= 2 && text[1] == ':' && is_drive_text(text.substr(0, 2))) {
    // A drive path: drive letters are kept as text and never reach the
    // file system, so it is a qualified name that names nothing here.
    out.kind = vfc_text_kind::qualified;
    return out;
  }
  // Just the bare ".." means one level up; "../x" goes on as a name.
  if (text == "..") {
    out.kind = vfc_text_kind::up;
    return out;
  }
  out.kind = leading_delimiter ? vfc_text_kind::rooted : vfc_text_kind::name;
  return out;
}
