// The shared font table behind font_obj, the standard fonts and the lists of
// windows and dialog pages that get new fonts when the system's fonts change.
#include "FrameWork/Support/ui/font_obj.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Shares GDI fonts across the process. Each font_obj keeps only an index; the table entry behind
// it owns the handle and counts the holders, and equal descriptions lead to the same entry. Every
// create_font form builds or receives a LOGFONTA and ends in hold, which takes a reference through
// get_font_index before giving up the old one through free_font. When the system fonts change,
// reinitialize remakes the handles in place, so indexes stay good while handles do not, and then
// tells the registered pages and windows.
struct font_entry {
  LOGFONTA description{};
  HFONT handle = nullptr;
  int32_t references = 0;
  HFONT previous = nullptr;
};

// The table and the change lists; the table starts at 200 entries and grows
// by 100.
struct font_table {
  std::vector<font_entry> entries;
  // High-water mark: freed entries below it stay where they are, because font_obj objects hold
  // indexes, and are filled again later.
  int used = 0;
  bool set_up = false;
  std::vector<dialog_page*> pages = std::vector<dialog_page*>(font_obj::PAGE_SLOTS, nullptr);
  std::vector<HWND> windows = std::vector<HWND>(font_obj::WINDOW_SLOTS, nullptr);
};

// Made when a font is first held, so that a run that never draws text does
// not build it (64 KB of window slots) only to shut it down.
std::atomic<font_table*> made_table{nullptr};

// made_table is set together with the static, so shutdown can see whether a table exists without
// creating one.
font_table& table() {
  static font_table* t = made_table = new font_table;
  return *t;
}

// The face is compared over all LF_FACESIZE bytes, so leftovers after the terminator make equal
// names differ. Descriptions should be zero-filled behind the name.
bool same_description(const LOGFONTA& a, const LOGFONTA& b) {
  return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
         a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
         a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
         a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
         a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
         std::memcmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

// Looks for a live entry with the same description, then for a freed entry to fill, and last
// appends one. The result is an index or an error, which hold tells apart by sign.
int get_font_index(const LOGFONTA& description) {
  font_table& t = table();
  if (!t.set_up) {
    t.entries.assign(200, font_entry{});
    t.used = 0;
    t.set_up = true;
  }
  for (int i = 0; i < t.used; ++i)
    if (t.entries[i].references > 0 && same_description(t.entries[i].description, description)) {
      t.entries[i].references++;
      return i;
    }
  int index = -1;
  for (int i = t.used - 1; i >= 0; --i)
    if (t.entries[i].references == 0 && !t.entries[i].handle) {
      index = i;
      break;
    }
  if (index < 0) {
    // Grows one entry early: at 199 used, 200 reaches the size of 200 and the table becomes 300.
    // Growing moves the entries, so keep indexes across this call, not references.
    if (t.used + 1 >= static_cast<int>(t.entries.size())) t.entries.resize(t.entries.size() + 100);
    index = t.used;
  }
  HFONT handle = CreateFontIndirectA(&description);
  if (!handle) return ERROR_WINDOWS_API | static_cast<int>(GetLastError());
  if (index == t.used) t.used++;
  t.entries[index] = font_entry{description, handle, 1, nullptr};
  return index;
}

// The last release deletes the handle and clears it, which marks the entry as reusable for
// get_font_index. Indexes out of range or already free are ignored.
void free_font(int index) {
  if (index < 0) return;  // a font object that never held a font: no table to make
  font_table& t = table();
  if (index >= t.used || t.entries[index].references <= 0) return;
  if (--t.entries[index].references == 0) {
    DeleteObject(t.entries[index].handle);
    t.entries[index].handle = nullptr;
    t.entries[index].previous = nullptr;
  }
}

int win_major() { return support::app() ? support::app()->win_major : 10; }

BYTE standard_quality() {
  auto* shared = support::app() ? static_cast<theme*>(support::app()->theme) : nullptr;
  // 5 is CLEARTYPE_QUALITY and 4 ANTIALIASED_QUALITY; without an app record or a theme the answer
  // is 4.
  return shared && shared->iscleartype() == 1 ? 5 : 4;
}

LOGFONTA dialog_description() {
  LOGFONTA lf{};
  lf.lfHeight = -11;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = 0;
  lf.lfQuality = standard_quality();
  int major = win_major();
  const char* face = major >= 9 ? "Segoe UI" : (major == 8 || major == 6) ? "MS Shell Dlg 2" : "MS Shell Dlg";
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

// Moves the height one unit towards zero whatever its sign: -12 becomes -11 and 12 becomes 11.
void make_smaller(LOGFONTA& lf) {
  if (win_major() < 9) return;
  if (lf.lfHeight > 0) lf.lfHeight--;
  else if (lf.lfHeight < 0) lf.lfHeight++;
}

}  // namespace

font_obj::~font_obj() { cleanup(); }

int font_obj::cleanup() {
  free_font(index_);
  index_ = -1;
  return 0;
}

// The new font is taken before the old one is released. Asking again for the same description
// moves the count from 1 to 2 and back to 1, so the handle survives, and a failure leaves the held
// font in place.
int font_obj::hold(const LOGFONTA& description) {
  int index = get_font_index(description);
  if (index < 0) return index;
  free_font(index_);
  index_ = index;
  return 0;
}

// Numbers 0 to 7 are the dialog font with the looks below, 8 is the caption font, and 9 to 16 vary
// the menu font, 9 to 12 of them one unit smaller where make_smaller applies.
int font_obj::standard_description(int number, LOGFONTA* out) {
  if (number < 0 || number >= STANDARD_FONTS || !out) return ERROR_PARAMETER;
  LOGFONTA lf;
  if (number <= 7) {
    lf = dialog_description();
    static const struct { LONG weight; BYTE italic, underline; } looks[8] = {
        {400, 0, 0}, {700, 0, 0}, {400, 1, 0}, {400, 0, 1}, {700, 1, 0}, {700, 0, 1}, {400, 1, 1}, {700, 1, 1}};
    lf.lfWeight = looks[number].weight;
    lf.lfItalic = looks[number].italic;
    lf.lfUnderline = looks[number].underline;
  } else {
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    if (number == 8) {
      lf = metrics.lfCaptionFont;
    } else {
      lf = metrics.lfMenuFont;
      // A menu font that is already 700 goes to 800, so that the bold variants still stand out
      // from number 13.
      LONG bolder = lf.lfWeight == 700 ? 800 : 700;
      switch (number) {
        case 9: lf.lfWeight = 400; make_smaller(lf); break;
        case 10: lf.lfWeight = 700; make_smaller(lf); break;
        case 11: lf.lfUnderline = 1; make_smaller(lf); break;
        case 12: lf.lfWeight = 700; lf.lfUnderline = 1; make_smaller(lf); break;
        case 13: break;
        case 14: lf.lfWeight = bolder; break;
        case 15: lf.lfUnderline = 1; break;
        case 16: lf.lfWeight = bolder; lf.lfUnderline = 1; break;
      }
    }
  }
  *out = lf;
  return 0;
}

int font_obj::create_font(int number) {
  LOGFONTA lf;
  int result = standard_description(number, &lf);
  return result < 0 ? result : hold(lf);
}

int font_obj::create_font(const char* face, int size, int bold, int italic, int underline) {
  LOGFONTA lf = dialog_description();
  lf.lfHeight = -size;
  lf.lfWeight = bold == 1 ? 700 : 400;
  lf.lfItalic = static_cast<BYTE>(italic);
  lf.lfUnderline = static_cast<BYTE>(underline);
  std::memset(lf.lfFaceName, 0, LF_FACESIZE);
  if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);  // longer names are cut at 31
  return hold(lf);
}

int font_obj::create_font(HWND window, const char* face, int mode, int height, int weight, int italic, int underline,
                          int width, int charset) {
  HFONT current = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
  if (!current) return ERROR_PARAMETER;
  LOGFONTA lf{};
  if (!GetObjectA(current, sizeof lf, &lf)) return ERROR_WINDOWS_API | static_cast<int>(GetLastError());
  if (face) {
    std::memset(lf.lfFaceName, 0, LF_FACESIZE);
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  }
  if (weight != 0) lf.lfWeight = weight;
  if (italic != -1) lf.lfItalic = static_cast<BYTE>(italic);
  if (underline != -1) lf.lfUnderline = static_cast<BYTE>(underline);
  if (width != -1) lf.lfWidth = width;
  if (charset != -1) lf.lfCharSet = static_cast<BYTE>(charset);
  // A negative height grows away from zero: adding -2 to -11 gives -13, a larger font, and adding
  // 2 gives -9, a smaller one.
  if (mode == 1) lf.lfHeight = height;
  else if (height != 0) lf.lfHeight += height;
  return hold(lf);
}

int font_obj::create_font(const LOGFONTA* description) {
  if (!description) return ERROR_PARAMETER;
  return hold(*description);
}

// The handle is looked up on every call and stays the table's property. Fetch it again after
// reinitialize instead of keeping a copy, and do not delete it.
HFONT font_obj::get_hfont() const {
  font_table& t = table();
  if (index_ < 0 || !t.set_up || index_ >= t.used) return nullptr;
  return t.entries[index_].handle;
}

// Takes the first free slot. With all slots taken the page is not recorded and the result is still
// 0.
int font_obj::notify_font_change(dialog_page* page) {
  auto& pages = table().pages;
  auto slot = std::find(pages.begin(), pages.end(), nullptr);
  if (slot != pages.end()) *slot = page;
  return 0;
}

int font_obj::notify_font_change(HWND window) {
  auto& windows = table().windows;
  auto slot = std::find(windows.begin(), windows.end(), nullptr);
  if (slot != windows.end()) *slot = window;
  return 0;
}

int font_obj::remove_notify(dialog_page* page) {
  auto& pages = table().pages;
  auto slot = std::find(pages.begin(), pages.end(), page);
  if (slot != pages.end() && page) *slot = nullptr;
  return 0;
}

int font_obj::remove_notify(HWND window) {
  auto& windows = table().windows;
  auto slot = std::find(windows.begin(), windows.end(), window);
  if (slot != windows.end() && window) *slot = nullptr;
  return 0;
}

namespace {
// Dialog pages learn of new fonts through this; the dialog framework fills it.
void (*page_theme_changed)(dialog_page*) = nullptr;
}  // namespace

void font_obj_set_page_notifier(void (*notify)(dialog_page*)) { page_theme_changed = notify; }

// All fonts are remade before anyone is told, so a page or window that asks for a font gets the
// new one.
int font_obj::reinitialize() {
  font_table& t = table();
  for (int i = 0; i < t.used; ++i) {
    font_entry& e = t.entries[i];
    if (e.references <= 0) continue;
    // After the delete the old value serves only as a key, for matching the windows below and for
    // get_new_handle.
    e.previous = e.handle;
    DeleteObject(e.handle);
    e.handle = CreateFontIndirectA(&e.description);
  }
  for (dialog_page* page : t.pages)
    if (page && page_theme_changed) page_theme_changed(page);
  for (HWND window : t.windows) {
    if (!window) continue;
    HFONT current = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    if (!current) continue;
    for (int i = 0; i < t.used; ++i) {
      font_entry& e = t.entries[i];
      if (e.references > 0 && e.previous == current && e.handle) {
        SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(e.handle), 0);
        break;
      }
    }
  }
  return 0;
}

HFONT font_obj::get_new_handle(HFONT old) {
  font_table& t = table();
  for (int i = 0; i < t.used; ++i)
    if (t.entries[i].references > 0 && t.entries[i].previous == old) return t.entries[i].handle;
  return nullptr;
}

// A font_obj that still holds an index can be destroyed afterwards: with `used` at 0, free_font
// ignores it. The page and window lists are left as they are.
int font_obj::shutdown() {
  if (made_table.load() == nullptr) return 0;  // nothing was ever held
  font_table& t = table();
  for (int i = 0; i < t.used; ++i) {
    if (t.entries[i].handle) DeleteObject(t.entries[i].handle);
    t.entries[i] = font_entry{};
  }
  t.entries.clear();
  t.used = 0;
  t.set_up = false;
  return 0;
}

// Freed entries below the high-water mark count too.
int font_obj::table_count() { return table().used; }

int font_obj::references(int index) {
  font_table& t = table();
  return index >= 0 && index < t.used ? t.entries[index].references : 0;
}
