// Font faces: the Windows face of a generic CSS family, the names of a CSS
// family list one by one, the family's table of symbol and compatibility
// fonts, and a face's character set.
#pragma once
#include <cstdint>
#include <vector>

#include "Platform/win_types.h"

// One installed face as the list keeps it.
struct font_face_entry {
  char face[42];         // zero-ended, at most 31 characters
  uint8_t charset;       // 0 ANSI, 1 default, 2 symbol: of the face's first report
  uint8_t type;          // 0 TrueType, 1 device vector face, 2 any other (raster)
  uint8_t fixed_pitch;   // 1 for a fixed-pitch face
};
static_assert(sizeof(font_face_entry) == 45, "a face entry is 45 bytes");

class font {
 public:
  static constexpr int COMPATIBILITY_FACES = 43;

  font() = default;
  ~font() = default;

  // (Re)fills the list of installed faces: 0, or ERROR_WINDOWS_API ORed
  // with the last error when no device context can be had.
  int get_system_font_list();
  // The index of a face (case ignored); ERROR_EOD when it is not listed.
  int find_item(const char* face) const;
  // One line per face to the diagnostic file; 0.
  int dump_font_list() const;
  // Fills a combo or list box with the face names, sorted without case;
  // raster faces are left out when `skip_raster` is not 0. 0, or the error
  // of a first listing that failed.
  int cb_load_font_list(HWND dialog, int id, int skip_raster);
  int lb_load_font_list(HWND dialog, int id, int skip_raster);
  // Fills a picker from the base library's size strings: with "(mixed)" and
  // "(default)" for type 1, with "(default)" for type 2, sizes alone else. 0.
  static int cb_load_size_list(HWND dialog, int id, int type);
  static int lb_load_size_list(HWND dialog, int id, int type);

  const std::vector<font_face_entry>& faces() const { return faces_; }

  // When `name` is a generic family (serif, sans-serif, cursive, monospace;
  // case ignored), copies its Windows face into `face` (into `name` when
  // `face` is null) and answers 0; else ERROR_EOD.
  static int translate_generic(char* name, char* face);
  // `first` gets the list up to its first comma; `list` keeps what follows
  // (leading blanks skipped), or becomes empty.
  static int extract_font_name(char* list, char* first);
  // `single` gets the list up to its first comma, trailing white space removed.
  static int adjust_to_single_name(const char* list, char* single);
  // The table index of a face (case ignored), its property word stored when
  // asked; ERROR_EOD when absent.
  static int get_compatibility_props(const char* face, int* property);
  // The character set of a font made for the face with DEFAULT_CHARSET.
  static int get_character_set(const char* face, int* charset);

 private:
  int load_font_list(HWND dialog, int id, int skip_raster, bool combo);

  std::vector<font_face_entry> faces_;
  bool listed_ = false;  // the first listing has been made
};
