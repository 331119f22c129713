// Splitting a command line in the object's own copy: names and values point
// into the copy, ended by NUL bytes written over the separators.
#include "FrameWork/Support/core/cl_parameters.h"

#include <cstring>
#include <new>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/strings/xstring_pointer.h"

static_assert(sizeof(cl_parameters) == cl_parameters::OBJECT_SIZE, "cl_parameters keeps its self-check size");

namespace {

using xString::detail::is_white;

bool is_quote(char c) { return c == '"' || c == '\''; }

// On Linux a word beginning with '/' is a switch only when its name (up to
// ':' or white space) holds no further '/': "/log:x.txt", "/?" are switches,
// "/usr/bin/x" and "/a/b:c" are paths.
bool is_switch_at(const char* text) {
  if (*text == '-') return true;
  if (*text != '/') return false;
  for (const char* p = text + 1; *p && *p != ':' && !is_white(*p); ++p)
    if (*p == '/') return false;
  return true;
}

}  // namespace

cl_parameters::~cl_parameters() {
  delete[] line;
  line = nullptr;
  // A dead object must fail is_valid_class; volatile keeps the compiler from
  // dropping stores to an object whose life is ending.
  *static_cast<volatile uint32_t*>(&object_size) = 0;
  volatile char* name = object_class;
  for (int i = 0; i < 4; ++i) name[i] = 0;
}

int cl_parameters::is_valid_class(const cl_parameters* object) {
  if (xString::is_bad_write_pointer(object, static_cast<int>(OBJECT_SIZE))) return 0;
  if (object->object_size != OBJECT_SIZE) return 0;
  return std::strncmp(object->object_class, "cl_parameters", sizeof object->object_class) == 0 ? 1 : 0;
}

void cl_parameters::clear_entries() {
  // Entries are filled from the first on, and those past the last filled
  // are clear already: clearing only the filled ones leaves the untouched
  // pages of the table untouched.
  for (int i = 0; i < MAX_ENTRIES && entries[i].name; ++i) entries[i] = entry{};
  first = nullptr;
}

int cl_parameters::reset_class() {
  delete[] line;
  line = nullptr;
  error_position = -1;
  // Entries point into the released copy; none may outlive it.
  clear_entries();
  return 0;
}

void cl_parameters::note_error(int offset) {
  if (error_position == -1) error_position = offset;
}

// Step 3: the leading item, quoted or up to white space. Returns the offset
// after it.
int cl_parameters::read_leading_item(int at) {
  if (is_quote(line[at])) {
    char quote = line[at++];
    first = line + at;
    while (line[at] && line[at] != quote) ++at;
    if (line[at]) line[at++] = 0;
    return at;
  }
  first = line + at;
  while (line[at] && !is_white(line[at])) ++at;
  if (line[at]) line[at++] = 0;
  return at;
}

// Step 4b: a piece that is not a switch. Parsing resumes at the next '-'
// (even inside a word) or at the next word that is a switch; '/' inside a
// word is a path separator here, never a switch.
int cl_parameters::skip_malformed(int at) {
  note_error(at);
  ++at;
  for (; line[at]; ++at) {
    if (line[at] == '-') return at;
    if (line[at] == '/' && is_white(line[at - 1]) && is_switch_at(line + at)) return at;
  }
  return at;
}

// Steps 4c to 4e: one switch at the dash or slash. *stored counts entries.
int cl_parameters::read_switch(int at, int* stored) {
  int name_at = at + 1;
  int end = name_at;
  while (line[end] && line[end] != ':' && !is_white(line[end])) ++end;
  char* value = nullptr;
  int next = end;
  if (line[end] == ':') {
    line[end] = 0;
    int v = end + 1;
    if (is_quote(line[v])) {
      char quote = line[v++];
      value = line + v;
      while (line[v] && line[v] != quote) ++v;
    } else {
      value = line + v;
      while (line[v] && !is_white(line[v])) ++v;
    }
    if (line[v]) line[v++] = 0;
    next = v;
  } else if (line[end]) {
    line[end] = 0;
    next = end + 1;
  }
  if (end == name_at || *stored >= MAX_ENTRIES) {
    note_error(name_at);
    return next;
  }
  entries[*stored] = entry{line + name_at, value, name_at};
  ++*stored;
  return next;
}

int cl_parameters::load_parameters(const char* command_line) {
  // A new line replaces the earlier one whole: its copy and its entries.
  reset_class();
  if (!command_line || !*command_line) return 0;
  size_t length = std::strlen(command_line);
  line = new (std::nothrow) char[length + 1]();
  if (!line) {
    mb::memory("comamnd_line::parse_command_line", 1);
    return ERROR_MEMORY;
  }
  std::memcpy(line, command_line, length);

  int at = 0;
  while (is_white(line[at])) ++at;
  if (line[at] && !is_switch_at(line + at)) at = read_leading_item(at);

  int stored = 0;
  for (;;) {
    while (is_white(line[at])) ++at;
    if (!line[at]) break;
    if (is_switch_at(line + at))
      at = read_switch(at, &stored);
    else
      at = skip_malformed(at);
  }
  return error_position == -1 ? 0 : ERROR_SOFT;
}

char* cl_parameters::get_parameter_value(const char* name) {
  int index = find_parameter(name, 0);
  return index < 0 ? nullptr : entries[index].value;
}

int cl_parameters::find_parameter(const char* name, int start) {
  if (!name || start < 0) return ERROR_EOD;
  for (int i = start; i < MAX_ENTRIES && entries[i].name; ++i)
    if (xString::detail::equal_no_case(entries[i].name, name)) return i;
  return ERROR_EOD;
}
