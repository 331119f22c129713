// The command-line parser: the leading file name, the option table, free
// parameters and command files, recorded in place in the object's own copy.
#include "FrameWork/Frame/frame/command_line.h"

#include <cstring>
#include <new>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/strings/xstring_char_class.h"

namespace {

constexpr char COMMAND_LINE_TAG[] = "command_line";

enum option_index {
  OPT_INFILE, OPT_NEWINSTANCE, OPT_NOFRAME, OPT_NOLOGO, OPT_NOMENU, OPT_OPENFILE, OPT_OPENINFOFILE,
  OPT_OPENPROJECTFILE, OPT_OPENMENU, OPT_OUTFILE, OPT_PROGRESS, OPT_PROJECT, OPT_RESULT, OPT_RUNSCRIPT,
  OPT_SCRIPTPARAMS, OPT_COMMANDFILE, OPT_CLIENT, OPT_HELP, OPT_DECODE, OPT_PREFERENCES, OPT_PARAMETERS,
  OPT_PARAMETERFILE, OPT_NOGUI,
};

enum value_kind { SWITCH, REQUIRED, OPTIONAL };

struct option_s {
  const char* name;
  value_kind kind;
  bool once;
};

// Indexed by option_index.
constexpr option_s options[] = {
    {"infile", REQUIRED, false},      {"newinstance", SWITCH, false},    {"noframe", SWITCH, false},
    {"nologo", SWITCH, false},        {"nomenu", SWITCH, false},         {"openfile", REQUIRED, false},
    {"openinfofile", REQUIRED, true}, {"openprojectfile", REQUIRED, true}, {"openmenu", SWITCH, false},
    {"outfile", REQUIRED, true},      {"progress", SWITCH, false},       {"project", REQUIRED, true},
    {"result", REQUIRED, true},       {"runscript", REQUIRED, true},     {"scriptparams", OPTIONAL, true},
    {"commandfile", REQUIRED, false}, {"client", SWITCH, false},         {"?", SWITCH, false},
    {"decode", OPTIONAL, true},       {"preferences", REQUIRED, true},   {"parameters", REQUIRED, true},
    {"parameterfile", REQUIRED, true}, {"nogui", SWITCH, false},
};

int find_option(const char* name) {
  for (int i = 0; i < static_cast<int>(sizeof options / sizeof options[0]); ++i)
    if (xString::detail::equal_no_case(name, options[i].name)) return i;
  return -1;
}

bool is_space(char c) { return xString::is_word_space(static_cast<unsigned char>(c)) != 0; }
bool is_option_mark(char c) { return c == '/' || c == '-'; }
bool is_quote(char c) { return c == '"' || c == '\''; }

// The end of a quoted run that starts after `open` at `at`: the matching
// quote or the end of the text.
char* quoted_end(char* at, char open) {
  while (*at && *at != open) ++at;
  return at;
}

}  // namespace

// Where the scan is: the text positions count in, and the count of free
// parameters recorded so far.
struct command_line::scan_state {
  const char* base;
  int free_count;
};

command_line::command_line() : error_text(nullptr) {
  size = OBJECT_SIZE;
  std::memset(tag, 0, sizeof tag);
  std::memcpy(tag, COMMAND_LINE_TAG, sizeof COMMAND_LINE_TAG);
  text = nullptr;
  clear_values();
}

command_line::~command_line() {
  result_close();
  delete[] text;
  text = nullptr;
  size = 0;
  std::memset(tag, 0, sizeof tag);
}

int command_line::is_valid_class(const command_line* object) {
  if (object == nullptr || object->size != OBJECT_SIZE) return 0;
  return std::strncmp(object->tag, COMMAND_LINE_TAG, sizeof object->tag) == 0 ? 1 : 0;
}

void command_line::clear_values() {
  error_position = 0;
  error_text = nullptr;
  std::memset(parameters, 0, sizeof parameters);
  help = no_frame = open_menus = no_menu = no_logo = new_instance = client = progress = no_gui = 0;
  preferences = information_file = project = script = result_file_name = nullptr;
  output_file = parameters_text = parameter_file = decode = script_parameters = nullptr;
  open_file_list.clear();
  input_file_list.clear();
  command_files.clear();
  files_being_read.clear();
  publish_lists();
  result_file = INVALID_HANDLE_VALUE;
}

int command_line::reset_class() {
  result_close();
  delete[] text;
  text = nullptr;
  clear_values();
  return 0;
}

void command_line::publish_lists() {
  // Each list ends with a null entry, as callers walk it.
  open_file_count = static_cast<int32_t>(open_file_list.size());
  input_file_count = static_cast<int32_t>(input_file_list.size());
  open_file_list.push_back(nullptr);
  input_file_list.push_back(nullptr);
  open_files = open_file_list.data();
  input_files = input_file_list.data();
  open_file_list.pop_back();
  input_file_list.pop_back();
}

void command_line::note_error(const char* in_text, int position) {
  if (error_text) return;  // only the first error counts
  error_text = in_text;
  error_position = position;
}

int command_line::add_file(std::vector<char*>* list, char* name) {
  try {
    // Room for the closing null entry as well.
    list->reserve(list->size() + 2);
    list->push_back(name);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

int command_line::parse_command_line(const char* given) {
  // 1. Nothing to record.
  if (given == nullptr || *given == 0) return 0;
  // 2. The private copy every value points into.
  const size_t length = std::strlen(given);
  char* copy = new (std::nothrow) char[length + 1];
  if (copy == nullptr) {
    mb::memory("comamnd_line::parse_command_line", 1);
    return ERROR_MEMORY;
  }
  std::memcpy(copy, given, length + 1);
  delete[] text;
  text = copy;
  if ((support::app()->app_bits >> 16) == 0x1018) return 0;

  scan_state state{text, 0};
  // 3. The leading file name.
  char* at = text;
  while (is_space(*at)) ++at;
  if (*at && !is_option_mark(*at)) {
    char* name = at;
    char* end;
    if (is_quote(*at)) {
      name = at + 1;
      end = quoted_end(name, *at);
    } else {
      end = name;
      while (*end && !is_space(*end)) ++end;
    }
    at = *end ? end + 1 : end;
    *end = 0;
    int result = add_file(&open_file_list, name);
    if (result < 0) return result;
  }
  // 4, 5. The options; parse_text follows command files.
  int result = parse_text(at, &state);
  // 6. The final counts.
  publish_lists();
  if (result < 0) return result;
  // 7.
  return has_error() ? ERROR_SOFT : 0;
}

int command_line::parse_text(char* at, scan_state* state) {
  while (true) {
    while (is_space(*at)) ++at;
    if (*at == 0) return 0;
    if (!is_option_mark(*at)) {
      note_error(state->base, static_cast<int>(at - state->base));
      while (*at && !is_option_mark(*at)) ++at;
      continue;
    }
    char* next = nullptr;
    int result = parse_option(at, state, &next);
    if (result < 0) return result;
    at = next;
  }
}

int command_line::parse_option(char* at, scan_state* state, char** next) {
  // The name runs from after the mark to a ':', white space or the end.
  char* name = at + 1;
  char* end = name;
  while (*end && *end != ':' && !is_space(*end)) ++end;
  const bool colon = *end == ':';
  char* value = nullptr;
  char* after;
  if (colon) {
    *end = 0;
    value = end + 1;
    char* value_end;
    if (is_quote(*value)) {
      const char open = *value;
      ++value;
      value_end = quoted_end(value, open);
    } else {
      value_end = value;
      while (*value_end && !is_space(*value_end)) ++value_end;
    }
    after = *value_end ? value_end + 1 : value_end;
    *value_end = 0;
  } else {
    after = *end ? end + 1 : end;
    *end = 0;
  }
  *next = after;
  const int position = static_cast<int>(name - state->base);
  return apply_option(find_option(name), name, value, colon, position, state->base, state, next);
}

int command_line::apply_option(int index, char* name, char* value, bool colon, int position,
                               const char* in_text, scan_state* state, char** next) {
  const bool has_value = value != nullptr && *value != 0;
  if (index < 0) {
    // A free parameter; the table holds 256.
    if (state->free_count >= MAX_PARAMETERS) {
      note_error(in_text, position);
      return 0;
    }
    parameters[state->free_count++] = parameter_s{name, colon ? value : nullptr, position, 0};
    return 0;
  }
  const option_s& option = options[index];
  if (option.kind == SWITCH && has_value) note_error(in_text, position);
  if (option.kind == REQUIRED && !has_value) note_error(in_text, position);
  // An option without a value is still recorded: its field holds the empty
  // text where the value would have been.
  char* recorded = value != nullptr ? value : name + std::strlen(name);
  auto once = [&](char** field) {
    if (*field != nullptr) {
      note_error(in_text, position);
      return;
    }
    *field = recorded;
  };
  switch (index) {
    case OPT_INFILE:
      return has_value ? add_file(&input_file_list, value) : 0;
    case OPT_OPENFILE:
      return has_value ? add_file(&open_file_list, value) : 0;
    case OPT_NEWINSTANCE: new_instance = 1; break;
    case OPT_NOFRAME: no_frame = 1; break;
    case OPT_NOLOGO: no_logo = 1; break;
    case OPT_NOMENU: no_menu = 1; break;
    case OPT_OPENMENU: open_menus = 1; break;
    case OPT_PROGRESS: progress = 1; break;
    case OPT_HELP: help = 1; break;
    case OPT_CLIENT: client = new_instance = 1; break;
    case OPT_NOGUI: no_gui = new_instance = 1; break;
    case OPT_OPENINFOFILE: once(&information_file); break;
    case OPT_OPENPROJECTFILE:
    case OPT_PROJECT: once(&project); break;
    case OPT_OUTFILE: once(&output_file); break;
    case OPT_RESULT: once(&result_file_name); break;
    case OPT_RUNSCRIPT: once(&script); break;
    case OPT_SCRIPTPARAMS: once(&script_parameters); break;
    case OPT_DECODE: once(&decode); break;
    case OPT_PREFERENCES: once(&preferences); break;
    case OPT_PARAMETERS: once(&parameters_text); break;
    case OPT_PARAMETERFILE: once(&parameter_file); break;
    case OPT_COMMANDFILE: {
      if (!has_value) break;
      char* file_text = nullptr;
      int result = read_command_file(value, state, &file_text);
      if (result < 0) return result;
      if (file_text == nullptr) {
        note_error(in_text, position);
        break;
      }
      // The file's text takes the place of the rest of the command line;
      // its positions count in it.
      state->base = file_text;
      *next = file_text;
      break;
    }
    default: break;
  }
  return 0;
}

int command_line::read_command_file(const char* name, scan_state*, char** file_text) {
  *file_text = nullptr;
  int error = 0;
  HANDLE file = file::open(name, file::FO_READ | file::FO_NO_ERROR_REPORT, &error);
  if (file == INVALID_HANDLE_VALUE) return 0;
  platform::file_status status;
  bool known = platform::fs_status(file, &status);
  // A file that names itself, or one already being read, would be read for
  // ever: it is refused at its option.
  bool refused = !known || (status.attributes & platform::FILE_ATTRIBUTE_DIRECTORY) != 0 ||
                 status.size > static_cast<uint64_t>(MAX_COMMAND_FILE);
  for (const platform::file_identity& seen : files_being_read)
    if (known && seen == status.identity) refused = true;
  if (refused) {
    file::close(file);
    return 0;
  }
  const int length = static_cast<int>(status.size);
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[static_cast<size_t>(length) + 1]);
  if (!buffer) {
    file::close(file);
    return ERROR_MEMORY;
  }
  int done = 0;
  int result = length > 0 ? file::read(file, buffer.get(), length, &done) : 0;
  file::close(file);
  if (result < 0 || done < 0 || done > length) return 0;
  buffer[done] = 0;
  try {
    files_being_read.push_back(status.identity);
    command_files.push_back(std::move(buffer));
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  *file_text = command_files.back().get();
  return 0;
}

char* command_line::get_parameter_value(const char* name) {
  int index = find_parameter(name, 0);
  return index < 0 ? nullptr : parameters[index].value;
}

int command_line::find_parameter(const char* name, int start) {
  if (name == nullptr || start < 0) return ERROR_EOD;
  for (int i = start; i < MAX_PARAMETERS && parameters[i].name; ++i)
    if (xString::detail::equal_no_case(parameters[i].name, name)) return i;
  return ERROR_EOD;
}
