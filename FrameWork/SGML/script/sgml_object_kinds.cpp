// The object kinds of the group: their description texts and what the
// release callback frees for each.
#include <cstring>

#include "FrameWork/SGML/script/sgml_script.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_names.h"

namespace {

struct kind_row {
  uint32_t kind;
  const char* name;
};

constexpr kind_row kind_rows[] = {
    {sgml::SOT_SGML_OBJECT, "SGML Object"},
    {sgml::SOT_DTD_OBJECT, "DTD Object"},
    {sgml::SOT_MIME_OBJECT, "MIME Object"},
    {sgml::SOT_HTML_OBJECT, "HTML Writer Object"},
    {sgml::SOT_OUTLINE_OBJECT, "Outline Object"},
    {sgml::SOT_HEADER_OBJECT, "HTML Header File Object"},
    {sgml::SOT_TABLE_OBJECT, "HTML Table Object"},
    {sgml::SOT_FIELD_OBJECT, "Field Object"},
    {sgml::SOT_RSS_OBJECT, "RSS/Atom Object"},
    {sgml::SOT_IXBRL_OBJECT, "iXBRL Object"},
    {sgml::SOT_HTML_CONTEXT_OBJECT, "HTML Context Object"},
    {sgml::SOT_PAGE_BREAK_OBJECT, "HTML Page Break Object"},
    {sgml::SOT_HTML_STYLE_OBJECT, "HTML Style Object"},
    {sgml::SOT_VTQ_OBJECT, "VTQ Object"},
    {sgml::SOT_XBRL_OBJECT, "XBRL Object"},
};

}  // namespace

const char* sgml::object_kind_name(uint32_t kind) {
  for (const kind_row& row : kind_rows)
    if (row.kind == kind) return row.name;
  return nullptr;
}

int sgml::script_get_object_description(sl_dll_session_s*, int object_type, char* text) {
  if (text == nullptr) return 0;
  text[0] = 0;
  const char* name = object_kind_name(static_cast<uint32_t>(object_type));
  // The texts are far shorter than the engine's description buffer.
  if (name != nullptr) std::memcpy(text, name, std::strlen(name) + 1);
  return 0;
}

int sgml::script_object_release(sl_dll_session_s*, int) {
  // No kind of the group is made by a built function yet: nothing to free.
  return 0;
}
