// The faces the layer draws for the common Windows face names: metric twins
// from fonts-liberation2, so text measures as wide as the templates and
// layouts written for those faces expect (Comic Sans MS and Lucida Console,
// which have no twins there, in DejaVu Sans and DejaVu Sans Mono). Names
// not in the table go to fontconfig as they are.
#pragma once

#include <strings.h>

namespace win::qt_faces {

struct face_substitute {
  const char* windows_face;
  const char* drawn_face;
};

inline constexpr face_substitute face_table[] = {
    {"MS Sans Serif", "Liberation Sans"},   {"MS Shell Dlg", "Liberation Sans"},
    {"MS Shell Dlg 2", "Liberation Sans"},  {"Microsoft Sans Serif", "Liberation Sans"},
    {"Helv", "Liberation Sans"},            {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"}, {"MS Serif", "Liberation Serif"},
    {"Tms Rmn", "Liberation Serif"},        {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},         {"Comic Sans MS", "DejaVu Sans"},
    {"Lucida Console", "DejaVu Sans Mono"},
};

// The face drawn for `face` (itself when the table names none).
inline const char* drawn_face(const char* face) {
  for (const face_substitute& entry : face_table)
    if (strcasecmp(entry.windows_face, face) == 0) return entry.drawn_face;
  return face;
}

}  // namespace win::qt_faces
