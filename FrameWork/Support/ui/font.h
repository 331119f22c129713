// Font faces: the Windows face of a generic CSS family, the names of a CSS
// family list one by one, the family's table of symbol and compatibility
// fonts, and a face's character set.
#pragma once

class font {
 public:
  static constexpr int COMPATIBILITY_FACES = 43;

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
};
