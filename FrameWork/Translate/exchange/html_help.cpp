// The HTML Help project writer: the project file's options and file list,
// and the two sitemap files (contents as nested lists of the headings, the
// index in its sorted order), each line indented by its level.
#include "FrameWork/Translate/exchange/html_help.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/strings/character_entities.h"

namespace {

// Builds each output as text in a string and, in the overloads that take a file name, writes that
// string to disk in one go once it is complete. The create methods point output_pool at the string
// and reset indent_level; the line, object and parameter helpers then rely on both. Titles and
// keywords are first reduced to plain single-byte text. Contents and index share one header and
// need an entry pool that has been indexed. Creating them can fill in their file names, which the
// project file lists when they are set.
constexpr size_t HH_NAME_LIMIT = 4096;

// The shift binds tighter than the mask, so this takes bits 16 to 19: 0x00020003 is kind 2 at
// level 3.
uint32_t hh_kind(const hh_entry_s& entry) { return entry.kind_and_level >> 16 & 0xF; }
int hh_level(const hh_entry_s& entry) {
  const int level = static_cast<int>(entry.kind_and_level & 0xF);
  // Level 0 counts as 1, so each contents item lies inside at least one list.
  return level == 0 ? 1 : level;
}
bool hh_is_heading(const hh_entry_s& entry) {
  return hh_kind(entry) == HH_KIND_HEADING || hh_kind(entry) == HH_KIND_CONTENTS_HEADING;
}

// The title an entry is listed under: its text, else its alternative text
// (also when the text holds "~"), else "(Default Title)".
const std::string& hh_title_of(const hh_entry_s& entry) {
  // Static, because the function returns a reference that must outlive the call. The other results
  // refer into the entry and last as long as it does.
  static const std::string default_title = "(Default Title)";
  // Text with a "~" is passed over even when there is no alternative text; such an entry gets the
  // default title.
  if (!entry.text.empty() && entry.text.find('~') == std::string::npos) return entry.text;
  if (!entry.alternative_text.empty()) return entry.alternative_text;
  return default_title;
}

// The Windows-1252 byte of a named entity the sitemap keeps; 0 for none.
int hh_entity_byte(const std::string& entity) {
  // These two numeric references are the only ones accepted. Any other one gives 0 below, which
  // the caller turns into "?".
  if (entity == "&#150;") return 0x96;
  if (entity == "&#151;") return 0x97;
  if (entity.size() < 3 || entity[1] == '#') return 0;
  uint32_t code = 0;
  int length = 0;
  // The decoder has to use up the whole string; a match on just its beginning counts as unknown.
  if (character_entities::entity_to_dchar(entity.c_str(), &code, 0, &length) < 0 ||
      length != static_cast<int>(entity.size()))
    return 0;
  // A soft hyphen becomes a space. It must be tested before the range below, which would otherwise
  // keep it as byte 0xAD.
  if (code == 0xAD) return ' ';
  // From 0xA0 to 0xFF the Windows-1252 byte equals the Unicode value, so no table is needed.
  if (code >= 0xA0 && code <= 0xFF) return static_cast<int>(code);
  // Characters that Windows-1252 keeps between 0x80 and 0x9F, where byte and Unicode value differ:
  // the euro sign, 0x20AC, is byte 0x80.
  static const struct {
    uint32_t code;
    int byte;
  } specials[] = {{0x20AC, 0x80}, {0x2026, 0x85}, {0x2020, 0x86}, {0x2021, 0x87}, {0x2030, 0x89},
                  {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C}, {0x2018, 0x91}, {0x2019, 0x92},
                  {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97},
                  {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B}, {0x0153, 0x9C}, {0x0178, 0x9F}};
  for (const auto& special : specials)
    if (special.code == code) return special.byte;
  return 0;
}

bool hh_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\b'; }

}  // namespace

// Sets all five window and font fields together, replacing whatever they held. The sitemap header
// calls it when the background is empty.
int html_help::set_default_options(hh_project_s* project) {
  std::snprintf(project->sitemap_background, sizeof project->sitemap_background, "0xffffff");
  std::snprintf(project->sitemap_foreground, sizeof project->sitemap_foreground, "0xffffff");
  std::snprintf(project->ex_window_styles, sizeof project->ex_window_styles, "0x100");
  std::snprintf(project->window_styles, sizeof project->window_styles, "0x800001");
  std::snprintf(project->sitemap_font, sizeof project->sitemap_font, "Arial,8,0");
  return 0;
}

// Reduces marked-up text to a plain name: tags go, white space collapses and entities become
// single bytes. " A <B>big</B>  dog" gives "A big dog".
int html_help::adjust_name_parameter(const std::string& text, std::string* name) {
  name->clear();
  bool blank = false;
  for (size_t at = 0; at < text.size();) {
    if (hh_space(text[at])) {
      while (at < text.size() && hh_space(text[at])) ++at;
      // A blank is only noted here and written before the next piece, so leading and trailing
      // white space disappears and blanks on both sides of a tag merge into one.
      blank = !name->empty();
      continue;
    }
    std::string piece;
    if (text[at] == '<') {
      const size_t close = text.find('>', at);
      // A "<" without a closing ">" drops the rest of the text.
      at = close == std::string::npos ? text.size() : close + 1;
      continue;
    }
    if (text[at] == '&') {
      size_t end = at + 1;
      // Looks for the ";" within 40 characters and stops at a blank, "&" or "<". Without one the
      // "&" is ordinary text, so "AT&T" stays as it is.
      while (end < text.size() && end - at < 40 && text[end] != ';' && !hh_space(text[end]) && text[end] != '&' &&
             text[end] != '<')
        ++end;
      if (end < text.size() && text[end] == ';') {
        const int byte = hh_entity_byte(text.substr(at, end + 1 - at));
        // An entity without a byte leaves one "?", so the reader can see that a character was
        // there. A non-breaking space comes through as byte 0xA0 and isn't collapsed.
        piece.push_back(byte != 0 ? static_cast<char>(byte) : '?');
        at = end + 1;
      } else {
        piece = text.substr(at, end - at);
        at = end;
      }
    } else {
      size_t end = at;
      while (end < text.size() && !hh_space(text[end]) && text[end] != '<' && text[end] != '&') ++end;
      piece = text.substr(at, end - at);
      at = end;
    }
    if (blank) name->push_back(' ');
    blank = false;
    name->append(piece);
    // The name keeps its first 4096 bytes and the error is returned as well; exactly 4096 bytes
    // still pass.
    if (name->size() > HH_NAME_LIMIT) {
      name->resize(HH_NAME_LIMIT);
      return ERROR_OVERFLOW;
    }
  }
  return 0;
}

// ---- Lines.

int html_help::write_line(const char* text) {
  // The create methods set output_pool; without it there is nowhere to write, and this is the one
  // way a line can fail.
  if (output_pool == nullptr) return ERROR_CONDITION;
  // Five blanks per level, so level 2 starts at column 10; a negative level counts as 0.
  output_pool->append(static_cast<size_t>(indent_level > 0 ? indent_level * 5 : 0), ' ');
  output_pool->append(text);
  output_pool->append("\r\n");
  return 0;
}

// Writes only the opening tag. The caller adds the parameters and then the closing OBJECT line.
int html_help::write_object(const char* type, int list_item) {
  std::string line = list_item ? "<LI> <OBJECT TYPE=\"" : "<OBJECT TYPE=\"";
  line += type;
  line += "\">";
  return write_line(line.c_str());
}

int html_help::write_param(const char* name, const char* value) {
  std::string line = "<PARAM NAME=\"";
  line += name;
  line += "\" VALUE=\"";
  line += value;
  line += "\">";
  return write_line(line.c_str());
}

int html_help::write_title_param(const hh_entry_s& entry) {
  std::string name;
  const int result = adjust_name_parameter(hh_title_of(entry), &name);
  // Returns before anything is written, so a title that is too long leaves no half-made parameter.
  if (result < 0) return result;
  return write_param("Name", name.c_str());
}

int html_help::write_file(const std::string& text, const std::string& name) {
  int result = 0;
  HANDLE handle = file::create(name.c_str(), file::FO_WRITE | file::FO_NO_ERROR_REPORT, &result);
  if (handle == INVALID_HANDLE_VALUE) return result < 0 ? result : ERROR_FILE;
  // Empty text skips the write, but the file has still been created.
  int outcome = text.empty() ? 0 : file::write(handle, text.data(), static_cast<int>(text.size()));
  // A positive result is a success here and becomes 0; a negative one goes on to file::finish
  // along with the handle.
  if (outcome > 0) outcome = 0;
  return file::finish(handle, outcome);
}

// ---- The project file.

int html_help::create_project(hh_project_s* project, std::string* pool) {
  if (project->project_folder[0] == 0) {
    mb::internal("html_help::create_project", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  // The project name is what missing file names are made from, so without it all four must be
  // given.
  if (project->project_name[0] == 0 && (project->compiled_file[0] == 0 || project->contents_file[0] == 0 ||
                                        project->index_file[0] == 0 || project->project_file[0] == 0)) {
    mb::internal("html_help::create_project", 2, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  output_pool = pool;
  indent_level = 0;
  auto option = [&](const char* format, const char* value) {
    // Lines are cut at 255 characters by snprintf, however long the value is.
    char line[256];
    std::snprintf(line, sizeof line, format, value);
    return write_line(line);
  };
  // A project named "guide" without a compiled file name gives "guide.chm".
  const std::string compiled =
      project->compiled_file[0] != 0 ? project->compiled_file : std::string(project->project_name) + ".chm";
  write_line("[OPTIONS]");
  option("Compatibility=%s", "1.1 or later");
  option("Compiled file=%s", compiled.c_str());
  // Listed only when the name is already set. If the name is to come from create_table_of_contents
  // or create_index, those must run before the project file is made.
  if (project->contents_file[0] != 0) option("Contents file=%s", project->contents_file);
  if (project->default_topic[0] != 0) option("Default topic=%s", project->default_topic);
  option("Display compile progress=%s", "Yes");
  option("Full-text search=%s", "Yes");
  if (project->index_file[0] != 0) option("Index file=%s", project->index_file);
  option("Language=%s", "0x409 English (United States)");
  write_line("");
  write_line("[FILES]");
  // The list ends at a null pointer and may itself be null, which leaves the section empty.
  for (const char* const* name = project->file_list; name != nullptr && *name != nullptr; ++name) write_line(*name);
  write_line("");
  write_line("[INFOTYPES]");
  // The earlier results can be ignored: a line fails only when output_pool is null, and then this
  // last one fails too.
  return write_line("");
}

int html_help::create_project(hh_project_s* project, const char* file) {
  if (file == nullptr && project->project_file[0] == 0)
    std::snprintf(project->project_file, sizeof project->project_file, "%s.hhp", project->project_name);
  std::string text;
  const int result = create_project(project, &text);
  if (result < 0) return result;
  // Folder and file name are joined as they stand, so project_folder has to end with its own
  // separator.
  return write_file(text, file != nullptr ? std::string(file) : std::string(project->project_folder) + project->project_file);
}

// ---- The sitemap files.

int html_help::write_sitemap_header(hh_project_s* project) {
  if (project->sitemap_background[0] == 0) set_default_options(project);
  // Reset here because an earlier run that stopped on an error may have left the level raised.
  indent_level = 0;
  write_line("<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">");
  write_line("<HTML>");
  write_line("<HEAD>");
  std::string meta = "<META NAME=\"GENERATOR\" CONTENT=\"";
  meta += support::app()->app_name;
  meta += "\">";
  write_line(meta.c_str());
  write_line("</HEAD>");
  write_line("<BODY>");
  write_object("text/site properties", 0);
  indent_level = 1;
  write_param("Background", project->sitemap_background);
  write_param("Foreground", project->sitemap_foreground);
  write_param("ExWindow Styles", project->ex_window_styles);
  write_param("Window Styles", project->window_styles);
  write_param("Font", project->sitemap_font);
  const int result = write_line("</OBJECT>");
  indent_level = 0;
  return result;
}

int html_help::create_table_of_contents(hh_project_s* project, const hh_entry_pool* entries, std::string* pool) {
  if (entries == nullptr || !entries->indexed) {
    mb::internal("int html_help::create_table_of_contents", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  output_pool = pool;
  int result = write_sitemap_header(project);
  if (result < 0) return result;
  // The number of lists open at this point; after the two loops below it equals the level of the
  // current heading.
  int depth = 0;
  for (const hh_entry_s& entry : entries->records) {
    if (hh_kind(entry) != HH_KIND_CONTENTS_HEADING) continue;
    const int level = hh_level(entry);
    // Opens a list for each level skipped: levels 1, 3, 2 open one list, then two more, then close
    // one.
    for (; depth < level; ++depth) {
      write_line("<UL>");
      ++indent_level;
    }
    for (; depth > level; --depth) {
      // Lowered before the line is written, so the closing tag lines up with its opening tag.
      --indent_level;
      write_line("</UL>");
    }
    write_object("text/sitemap", 1);
    ++indent_level;
    // Leaves the lists open and the text partial; the file overload then returns the error without
    // writing a file.
    if ((result = write_title_param(entry)) < 0) return result;
    write_param("Local", entry.file.c_str());
    write_param("ImageNumber", depth == 1 ? "1" : "39");
    write_line("</OBJECT>");
    --indent_level;
  }
  // Closes whatever the last heading left open, and does nothing when there were no headings.
  for (; depth > 0; --depth) {
    --indent_level;
    write_line("</UL>");
  }
  indent_level = 0;
  write_line("</BODY>");
  return write_line("</HTML>");
}

int html_help::create_index(hh_project_s* project, const hh_entry_pool* entries, std::string* pool) {
  if (entries == nullptr || !entries->indexed) {
    mb::internal("int html_help::create_index", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  // An index without entries is an error, whereas contents without headings still give a valid
  // empty sitemap.
  if (entries->sorted_index.empty()) {
    mb::internal("int html_help::create_index", 2, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  output_pool = pool;
  int result = write_sitemap_header(project);
  if (result < 0) return result;
  write_line("<UL>");
  const int count = static_cast<int>(entries->records.size());
  for (int number : entries->sorted_index) {
    // The sorted index holds positions in records, so each one is checked before it is used.
    if (number < 0 || number >= count) {
      mb::internal("int html_help::create_index", 3, ERROR_CONDITION);
      return ERROR_CONDITION;
    }
    const hh_entry_s& entry = entries->records[static_cast<size_t>(number)];
    indent_level = 0;
    write_object("text/sitemap", 1);
    indent_level = 1;
    std::string keyword;
    // The keyword is the part before the first "|": "print|setup" gives "print". Without a "|"
    // find returns npos and the whole text is taken.
    if ((result = adjust_name_parameter(entry.text.substr(0, entry.text.find('|')), &keyword)) < 0) return result;
    write_param("Name", keyword.c_str());
    // The topic: the nearest heading of the entry's own file.
    const hh_entry_s* topic = nullptr;
    // Searches backwards first, so the heading above the entry wins, and forwards only if there is
    // none. Both loops stop at the first record of another group, so the records of a group must
    // stand together.
    for (int i = number - 1; i >= 0 && entries->records[static_cast<size_t>(i)].group == entry.group && !topic; --i)
      if (hh_is_heading(entries->records[static_cast<size_t>(i)])) topic = &entries->records[static_cast<size_t>(i)];
    for (int i = number + 1; i < count && entries->records[static_cast<size_t>(i)].group == entry.group && !topic; ++i)
      if (hh_is_heading(entries->records[static_cast<size_t>(i)])) topic = &entries->records[static_cast<size_t>(i)];
    // With no heading in the group the entry serves as its own topic.
    if ((result = write_title_param(topic != nullptr ? *topic : entry)) < 0) return result;
    // The link leads to the entry's own place, not to the topic's heading: file "a.htm" with
    // anchor "x" gives "a.htm#x".
    const std::string local = entry.anchor.empty() ? entry.file : entry.file + "#" + entry.anchor;
    write_param("Local", local.c_str());
    write_line("</OBJECT>");
  }
  indent_level = 0;
  write_line("</UL>");
  write_line("</BODY>");
  return write_line("</HTML>");
}

int html_help::create_table_of_contents(hh_project_s* project, const hh_entry_pool* entries, const char* file) {
  // The name made here, such as "guide.hhc", stays in the project, where create_project later
  // finds it.
  if (file == nullptr && project->contents_file[0] == 0)
    std::snprintf(project->contents_file, sizeof project->contents_file, "%s.hhc", project->project_name);
  std::string text;
  const int result = create_table_of_contents(project, entries, &text);
  if (result < 0) return result;
  return write_file(text, file != nullptr ? std::string(file) : std::string(project->project_folder) + project->contents_file);
}

int html_help::create_index(hh_project_s* project, const hh_entry_pool* entries, const char* file) {
  if (file == nullptr && project->index_file[0] == 0)
    std::snprintf(project->index_file, sizeof project->index_file, "%s.hhk", project->project_name);
  std::string text;
  const int result = create_index(project, entries, &text);
  // The file is opened only after the whole text has been built, so an error here leaves an
  // existing file untouched.
  if (result < 0) return result;
  return write_file(text, file != nullptr ? std::string(file) : std::string(project->project_folder) + project->index_file);
}
