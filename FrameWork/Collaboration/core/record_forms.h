// What the task and notification records share: the fill rule of their text
// areas, their CSV text form, and the filling of an HTML template's
// placeholders.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "FrameWork/Collaboration/core/collab_records.h"
#include "FrameWork/Support/core/string_pool.h"

namespace record_forms {

// A record's text area filled through a pool laid over its 4,096 bytes. A
// restarted area is cleared and holds the empty text at position 0, so the
// first text lands at 3; a resumed one keeps its texts and appends behind
// them (up to the area's first pair of NULs).
class area_pool {
 public:
  enum start { RESTART, RESUME };
  area_pool(char* area, start how);
  area_pool(const area_pool&) = delete;
  area_pool& operator=(const area_pool&) = delete;
  // The new text's offset, 0 for an empty text (never put), ERROR_OVERFLOW
  // when it does not fit (nothing put).
  int put(const char* text, int length = -1);

 private:
  xStringPool pool_;
};

// A record's fixed-width text field, which need not end inside its width.
inline std::string fixed_text(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }
template <size_t N>
std::string fixed_text(const char (&field)[N]) {
  return fixed_text(field, N);
}

// The text of one field of an area, "" for offset 0 or one outside the area.
const char* field_text(const char* area, int32_t offset);

// Parses a text form into an area: the version field is read and ignored,
// then one field per entry of `order` (the index of the offset it fills).
// 0, ERROR_OVERFLOW when a text does not fit, or the pool's error.
int parse(const char* text, char* area, int32_t* offsets, const int* order, int count);

// Appends the text form ("v1.0" and the fields of `order`) at out's end.
void write(const char* area, const int32_t* offsets, const int* order, int count, char* out);

// One placeholder of a template and its value; `raw` values are inserted
// as they are, the others as character data ("&nbsp;" when empty).
struct placeholder {
  const char* name;
  std::string value;
  bool raw = false;
};

// Replaces every placeholder, in list order, wherever it occurs and without
// regard to case; replaced text is not scanned again.
std::string fill(std::string text, const std::vector<placeholder>& values);

// A value as the HTML forms insert it: "&nbsp;" when empty, else character
// data with line breaks and backslash codes (cut at 4,088 bytes).
std::string as_html(const char* value, int options);

// The current local time in ISO form, and the "02/28/24 at 14:05" form.
std::string iso_now();
std::string date_at_time_now();

// The request's template text, or the built-in row template when it has
// none.
std::string template_source(const cm_template_s* request);

// The HTML forms as texts of their own (the public forms append them to a
// caller's buffer).
std::string task_html(const cm_c_task_s* task, const cm_template_s* request);
std::string alert_html(const cm_c_alert_s* alert, const cm_template_s* request);

}  // namespace record_forms
