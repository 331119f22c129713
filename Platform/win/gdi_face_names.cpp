// Whether a Windows face name is served by the face table: its twin must be
// among the families the back end has installed.
#include <strings.h>

#include <cstdio>
#include <vector>

#include "Platform/win/backend.h"
#include "Platform/win/gdi_face_names.h"
#include "Platform/win/qt/qt_face_table.h"

namespace win {

BOOL face_table_twin(const char* face, char* drawn, int size) {
  if (!face || !*face) return FALSE;
  const char* twin = qt_faces::drawn_face(face);
  if (twin == face) return FALSE;
  text_backend* backend = load_text_backend();
  std::vector<font_family> families;
  if (!backend || !backend->families(&families)) return FALSE;
  for (const font_family& family : families) {
    if (strcasecmp(family.face.c_str(), twin) != 0) continue;
    if (drawn && size > 0) std::snprintf(drawn, static_cast<size_t>(size), "%s", twin);
    return TRUE;
  }
  return FALSE;
}

}  // namespace win
