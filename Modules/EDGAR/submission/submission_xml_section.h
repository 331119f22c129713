// Internal: how the submission XML's sections are framed. A container's
// tags are in the namespace current on entry, its children in their own,
// and the outer namespace comes back when the section ends.
#pragma once
#include <cstddef>
#include <cstdint>

#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/submission_xml.h"

namespace submission_xml {

// A namespace for the span of a scope.
class with_namespace {
 public:
  with_namespace(qvxedgar_save_data_s* save, uint32_t name_space) : save(save), outer(save->name_space) {
    save->name_space = name_space;
  }
  ~with_namespace() { save->name_space = outer; }
  with_namespace(const with_namespace&) = delete;
  with_namespace& operator=(const with_namespace&) = delete;

 private:
  qvxedgar_save_data_s* save;
  uint32_t outer;
};

// A container's start or end tag on a line of its own; the start raises
// the indentation for the children.
inline int open_section(qvxedgar_save_data_s* save, uint32_t token) {
  save->element.set_element(token, save->name_space);
  int result = qvxedgar::sf_data_tag(save, save->indent | SF_TAG_LINE_AFTER);
  if (result >= 0) save->indent += 2;
  return result;
}

inline int close_section(qvxedgar_save_data_s* save, uint32_t token) {
  save->indent -= 2;
  save->element.set_element(elo_tag::end_of(token), save->name_space);
  return qvxedgar::sf_data_tag(save, save->indent | SF_TAG_LINE_AFTER);
}

// The container, `write` for its children in `children` (0: the
// container's own namespace), then its end.
template <typename Write>
int section(qvxedgar_save_data_s* save, uint32_t token, uint32_t children, Write write) {
  int result = open_section(save, token);
  if (result < 0) return result;
  {
    with_namespace scope(save, children ? children : save->name_space);
    result = write();
  }
  if (result < 0) return result;
  return close_section(save, token);
}

// One element per code of a list, up to its first -1.
template <size_t N>
int code_list(const qvxedgar& model, qvxedgar_save_data_s* save, uint32_t token, const int32_t (&codes)[N]) {
  for (size_t i = 0; i < N && codes[i] != -1; ++i) {
    int result = model.sf_data_element(save, token, int(codes[i]));
    if (result < 0) return result;
  }
  return 0;
}

}  // namespace submission_xml
