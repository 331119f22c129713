// The face helpers of `font` and the table of symbol and compatibility faces.
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/ui/font.h"
#include "Platform/win/gdi.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Answers questions about font faces by name: which face a generic family stands for, which name
// comes first in a comma-separated list, and which property word or character set goes with a
// face. The lookups walk the constant tables below and ignore case, while the character set is
// read from a font made and deleted within the call. Nothing is kept between calls. A lookup that
// finds nothing returns ERROR_EOD and leaves its output untouched.
struct compatibility_face {
  const char* face;
  int property;
};

// get_compatibility_props returns the row number, so moving or inserting a row changes its
// results. Fewer rows than COMPATIBILITY_FACES would leave null faces for the lookup to compare.
constexpr compatibility_face compatibility_faces[font::COMPATIBILITY_FACES] = {
    {"Bookshelf Symbol 7", 0x110008}, {"Courier", 0x100030}, {"Free 3 of 9", 0x100007},
    {"Helsinki", 0x100021}, {"Helsinki Metronome", 0x100023}, {"Helsinki Special", 0x100024},
    {"Helsinki Text", 0x100025}, {"InkPen2", 0x100021}, {"InkPen2 Chords", 0x100022},
    {"InkPen2 Metronome", 0x100023}, {"InkPen2 Special", 0x100024}, {"InkPen2 Text", 0x100025},
    {"Marlett", 0x1F}, {"MS Outlook", 0x1F}, {"MS Reference 1", 0x1F}, {"MS Reference 2", 0x1F},
    {"MS Reference Speciality", 0x1F}, {"MT Extra", 0x1F}, {"MTBWidgets", 0x1F}, {"Opus", 0x100021},
    {"Opus Chords", 0x100022}, {"Opus Figured Bass", 0x10002F}, {"Opus Figured Bass Extras", 0x10002F},
    {"Opus Japanese Chords", 0x10002F}, {"Opus Metronome", 0x100023}, {"Opus Precussion", 0x10002F},
    {"Opus Plain Chords", 0x10002F}, {"Opus Roman Chords", 0x10002F}, {"Opus Special", 0x100024},
    {"Opus Text", 0x100025}, {"Symbol", 0x100001}, {"Terminal", 0x100030}, {"Webdings", 0x100002},
    {"Wingdings", 0x100003}, {"Wingdings 2", 0x100004}, {"Wingdings 3", 0x100005}, {"WST_Czec", 0x20},
    {"WST_Engl", 0x20}, {"WST_Fren", 0x20}, {"WST_Germ", 0x20}, {"WST_Ital", 0x20}, {"WST_Span", 0x20},
    {"WST_Swed", 0x20},
};

struct generic_family {
  const char* name;
  const char* face;
};
constexpr generic_family generic_families[] = {
    {"serif", "Times New Roman"}, {"sans-serif", "Arial"}, {"cursive", "Comic Sans MS"}, {"monospace", "Courier New"}};

bool is_trailing_space(char c) { return c == 0x08 || c == 0x09 || c == 0x0A || c == 0x0C || c == 0x0D || c == 0x20; }

}  // namespace

// With no `face` buffer the answer overwrites `name`, which then needs room for the longest face:
// "serif" turns into "Times New Roman", 16 bytes with its terminator.
int font::translate_generic(char* name, char* face) {
  if (!name) return ERROR_EOD;
  for (const auto& family : generic_families) {
    if (!xString::detail::equal_no_case(name, family.name)) continue;
    std::strcpy(face ? face : name, family.face);
    return 0;
  }
  return ERROR_EOD;
}

// Takes the first name off the list: "Arial, Verdana" leaves "Arial" in `first` and "Verdana" in
// `list`. The entire list is copied before it is cut, so `first` must be as large as `list`. A
// list without a comma ends up empty.
int font::extract_font_name(char* list, char* first) {
  if (!list || !first) return 0;
  std::memmove(first, list, std::strlen(list) + 1);
  char* comma = std::strchr(first, ',');
  if (!comma) {
    list[0] = 0;
    return 0;
  }
  *comma = 0;
  const char* rest = list + (comma - first) + 1;
  while (*rest == ' ' || *rest == '\t') ++rest;
  std::memmove(list, rest, std::strlen(rest) + 1);
  return 0;
}

// Copies up to the first comma, then trims the end: "Arial  ,Verdana" copies 7 characters and cuts
// them to 5. `single` may be the same buffer as `list`, since memmove allows overlap.
int font::adjust_to_single_name(const char* list, char* single) {
  if (!list || !single) return 0;
  size_t length = std::strcspn(list, ",");
  std::memmove(single, list, length);
  while (length > 0 && is_trailing_space(single[length - 1])) --length;
  single[length] = 0;
  return 0;
}

int font::get_compatibility_props(const char* face, int* property) {
  if (!face) return ERROR_EOD;
  for (int i = 0; i < COMPATIBILITY_FACES; ++i) {
    if (!xString::detail::equal_no_case(face, compatibility_faces[i].face)) continue;
    if (property) *property = compatibility_faces[i].property;
    return i;
  }
  return ERROR_EOD;
}

int font::get_character_set(const char* face, int* charset) {
  LOGFONTA description{};
  description.lfCharSet = 1;  // DEFAULT_CHARSET
  if (face) std::strncpy(description.lfFaceName, face, LF_FACESIZE - 1);
  HFONT made = CreateFontIndirectA(&description);
  if (!made) return static_cast<int>(GetLastError()) | ERROR_EOD;
  LOGFONTA read{};
  if (GetObjectA(made, 60, &read) == 0) {
    // The error is read before DeleteObject, which may change it.
    int error = static_cast<int>(GetLastError()) | ERROR_EOD;
    DeleteObject(made);
    return error;
  }
  if (charset) *charset = read.lfCharSet;
  DeleteObject(made);
  return 0;
}
