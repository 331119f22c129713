// The list of installed faces kept by a `font` object, and the font-name and
// font-size pickers filled from it.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/font.h"
#include "Platform/win/gdi.h"
#include "Platform/win/window.h"

using namespace win;
using xString::detail::compare_no_case;

namespace {

// First string of each size list in the base library's table.
constexpr int SIZE_STRINGS_MIXED = 7300;
constexpr int SIZE_STRINGS_DEFAULT = 7301;
constexpr int SIZE_STRINGS_SIZES = 7302;

// Any type but 1 and 2 falls through to the last list, so no value is refused.
int first_size_string(int type) {
  return type == 1 ? SIZE_STRINGS_MIXED : type == 2 ? SIZE_STRINGS_DEFAULT : SIZE_STRINGS_SIZES;
}

// The enumeration callback: one face and character set at a time.
int add_reported_face(const LOGFONTA* description, const TEXTMETRICA* metrics, DWORD type, LPARAM parameter) {
  auto* faces = reinterpret_cast<std::vector<font_face_entry>*>(parameter);
  // Keeps character sets 0 to 2 (ANSI, default, symbol). Returning 1 skips this report but lets
  // the enumeration go on.
  if (description->lfCharSet > SYMBOL_CHARSET) return 1;
  const char* name = description->lfFaceName;
  if (static_cast<unsigned char>(name[0]) == 0x40) return 1;  // a vertical-writing face
  size_t length = strnlen(name, LF_FACESIZE - 1);
  // Both tests are needed for an exact match: "Arial" agrees with a stored "Arial Black" over 5
  // characters, but the stored name has a space at position 5, so it is no duplicate. The first
  // character set reported for a face is the one kept.
  for (const font_face_entry& entry : *faces)
    if (std::strncmp(entry.face, name, length) == 0 && entry.face[length] == 0) return 1;
  font_face_entry entry{};
  std::memcpy(entry.face, name, length);
  entry.charset = description->lfCharSet;
  // Type 0 is TrueType, 1 a device font with the vector bit, 2 the rest; load_font_list leaves out
  // type 2 when `skip_raster` is set.
  if (type & TRUETYPE_FONTTYPE) entry.type = 0;
  else if ((metrics->tmPitchAndFamily & (TMPF_DEVICE | TMPF_VECTOR)) == (TMPF_DEVICE | TMPF_VECTOR)) entry.type = 1;
  else entry.type = 2;
  // The Windows flag reads the wrong way round: a set TMPF_FIXED_PITCH bit means variable pitch,
  // hence 0 for a set bit.
  entry.fixed_pitch = (metrics->tmPitchAndFamily & TMPF_FIXED_PITCH) ? 0 : 1;
  // An exception must not travel through the Windows enumeration that calls this function, so it
  // is caught here.
  try {
    faces->push_back(entry);
  } catch (const std::bad_alloc&) {
    return 0;  // no room: the list ends here
  }
  return 1;
}

}  // namespace

int font::get_system_font_list() {
  // Emptied first, so that a second call builds the list anew instead of adding to the old one.
  faces_.clear();
  listed_ = true;
  HDC dc = GetDC(support::app()->hwFrame);
  if (!dc) {
    int error = static_cast<int>(GetLastError());
    mb::internal("font::get_system_font_list", 1, error);
    return ERROR_WINDOWS_API | error;
  }
  // DEFAULT_CHARSET asks for every character set, so one face can be reported several times; the
  // callback drops the repeats.
  LOGFONTA everything{};
  everything.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExA(dc, &everything, add_reported_face, reinterpret_cast<LPARAM>(&faces_), 0);
  ReleaseDC(support::app()->hwFrame, dc);
  return 0;
}

// The index holds only until the list changes: load_font_list sorts it in place and
// get_system_font_list rebuilds it.
int font::find_item(const char* face) const {
  if (!face) return ERROR_EOD;
  for (size_t i = 0; i < faces_.size(); ++i)
    if (compare_no_case(faces_[i].face, face) == 0) return static_cast<int>(i);
  return ERROR_EOD;
}

int font::dump_font_list() const {
  for (size_t i = 0; i < faces_.size(); ++i) {
    const font_face_entry& entry = faces_[i];
    support::adm_printf("%3d %-40s %02X %02X %02X", static_cast<int>(i), entry.face, entry.charset, entry.type,
                        entry.fixed_pitch);
  }
  return 0;
}

// The faces are enumerated on first use and kept, so fonts installed later appear only after
// get_system_font_list runs again. `combo` chooses between the combo box and list box wrappers.
int font::load_font_list(HWND dialog, int id, int skip_raster, bool combo) {
  if (!listed_)
    if (int result = get_system_font_list(); result != 0) return result;
  std::sort(faces_.begin(), faces_.end(), [](const font_face_entry& a, const font_face_entry& b) {
    return compare_no_case(a.face, b.face) < 0;
  });
  for (const font_face_entry& entry : faces_) {
    if (skip_raster && entry.type == 2) continue;
    // A refusal is reported by the wrapper; the other faces still go in.
    if (combo) cb::add_string(dialog, id, entry.face);
    else lb::add_string(dialog, id, entry.face);
  }
  return 0;
}

int font::cb_load_font_list(HWND dialog, int id, int skip_raster) { return load_font_list(dialog, id, skip_raster, true); }
int font::lb_load_font_list(HWND dialog, int id, int skip_raster) { return load_font_list(dialog, id, skip_raster, false); }

int font::cb_load_size_list(HWND dialog, int id, int type) {
  cb::load_list(support::base_module(), dialog, id, first_size_string(type));
  return 0;
}

int font::lb_load_size_list(HWND dialog, int id, int type) {
  lb::load_list(support::base_module(), dialog, id, first_size_string(type));
  return 0;
}
