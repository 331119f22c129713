// Content tests for the system's own data files: data sheets in the legacy
// sheet text form and workbooks in the XML form, the exported XML log of the
// information pane, and the VTQ transaction log; with their properties.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/filetypes/file_types_detect_detail.h"
#include "FrameWork/Support/filetypes/file_types_namespaces.h"
#include "FrameWork/Support/strings/xstring_ascii.h"

using namespace file_types_detect;

namespace {

// The property keys of the sheet forms, in search order, and the field each
// fills (the legacy form stores comments, the XML form does not).
enum class sheet_form { legacy, xml };

// Returns the address of the pointer to fill, so the caller can hand it to store_meta, or null
// when the text is not to be stored. Keys are found as substrings and the first in table order
// wins. The comments flag is set on every path, and is true only for the legacy comments field,
// whose text needs its line breaks expanded.
char** key_field(file_data_s* data, const char* text, sheet_form form, bool* comments) {
  *comments = false;
  static const char* const keys[] = {"_title",    "_subject",  "_author",   "_manager",
                                     "_company",  "_category", "_keywords", "_comments"};
  for (int i = 0; i < 8; i++) {
    if (!contains(text, keys[i])) continue;
    switch (i) {
      case 0: return &data->title;
      case 1: return &data->subject;
      case 2: return &data->author;
      case 5: return &data->description;
      case 6: return &data->keywords;
      case 7:
        if (form == sheet_form::xml) return nullptr;
        *comments = true;
        return &data->comments;
      // "_manager" and "_company" are known keys without a field, so they end the search with
      // nothing to store.
      default: return nullptr;
    }
  }
  return nullptr;
}

// Backslash and r (either case) become CR LF.
std::string expand_breaks(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); i++) {
    // The length test keeps a lone backslash at the end as it is. Other escapes, such as a
    // backslash and n, are copied unchanged too.
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'r' || text[i + 1] == 'R')) {
      out += "\r\n";
      i++;
    } else {
      out += text[i];
    }
  }
  return out;
}

using xString::detail::is_white;

// For text that is all white space the first loop stops at the end, and the result is empty.
std::string trim(const std::string& text) {
  size_t a = 0, b = text.size();
  while (a < b && is_white(text[a])) a++;
  while (b > a && is_white(text[b - 1])) b--;
  return text.substr(a, b - a);
}

}  // namespace

// Looks for one token that holds both identifying texts, then reads the entries of the INFO block.
// Once the type is set the answer stays 1, even if the block is absent or breaks off.
int file_types::is_xds(signature_control_s* control) {
  token_reader words(control->text, 1024);
  for (;;) {
    if (words.next() < 0) return 0;
    if (contains(words.word(), "XML-Database:") && contains(words.word(), "Vaxel Software Group")) break;
  }
  file_data_s* data = control->data;
  set_description(control, "XDS - XML Database Sheets");
  // Both kinds share this content, so only the type taken from the extension can tell them apart.
  data->f_type = data->ext_type == FT_XFR ? FT_XFR : FT_XDS;
  bool info = false;
  while (!info && words.next() >= 0) info = contains(words.word(), "<INFO");
  if (!info) return 1;
  int result = words.next();
  while (result >= 0 && !contains(words.word(), "</INFO")) {
    bool comments = false;
    char** field = contains(words.word(), "<ENTRY ") ? key_field(data, words.word(), sheet_form::legacy, &comments)
                                                      : nullptr;
    result = words.next();
    // Without a field the loop goes on with the token just read, so an entry tag directly after an
    // ignored one is still seen.
    if (!field || result < 0) continue;
    // The value: the source text from this token up to the next tag.
    int start = words.cursor.start_x;
    while (result >= 0 && words.word()[0] != '<') result = words.next();
    // If the tokens run out before another tag, the value reaches to the end of the text.
    int end = result >= 0 ? words.cursor.start_x : control->text_length;
    // A negative length would turn into a huge size_t in the next line.
    if (end < start) end = start;
    // Copying from the source, and not token by token, keeps the spacing between words as written.
    std::string value(control->text + start, size_t(end - start));
    if (comments) value = expand_breaks(value);
    store_meta(control, field, value.c_str());
  }
  return 1;
}

// Accepts only a text that opens with an XML declaration, then optional comments, then an xds root
// in the expected namespace. Plain text or another tag before the root refuses it.
int file_types::is_xdsx(signature_control_s* control) {
  token_reader words(control->text, 1024);
  bool declaration = false;
  char name[256], value[1024];
  for (;;) {
    if (words.next() < 0 || words.word()[0] != '<') return 0;
    local_name(words.word(), name);
    if (std::strcmp(name, "?xml") == 0) {
      declaration = true;
      continue;
    }
    if (std::strcmp(name, "!--") == 0) continue;
    if (std::strcmp(name, "xds") != 0 || !declaration) return 0;
    break;
  }
  tag_attribute(words.word(), "xmlns", value, 256);
  if (std::strcmp(value, xds_namespace()) != 0) return 0;
  file_data_s* data = control->data;
  set_description(control, "XDS - XML Database Sheets (v2)");
  data->f_type = FT_XDS_II;
  // The type is already settled here, so a missing information block just means no properties.
  if (words.next() < 0 || std::strcmp(words.word(), "<i>") != 0) return 1;
  restart_meta(control);
  while (words.next() >= 0 && std::strcmp(words.word(), "</i>") != 0) {
    local_name(words.word(), name);
    if (std::strcmp(name, "e") != 0) continue;
    tag_attribute(words.word(), "n", value, sizeof value);
    bool comments = false;
    char** field = key_field(data, value, sheet_form::xml, &comments);
    if (!field) continue;
    char text[256];
    collect_text(words, text, sizeof text);
    store_meta(control, field, text);
  }
  return 1;
}

// Searches the first 20 tokens for the declaration and a logFile root in the log namespace, then
// fills the properties from the meta block.
int file_types::is_xml_log(signature_control_s* control) {
  token_reader words(control->text, 4096);
  bool declaration = false, root = false;
  int text_tokens = 0;
  char name[256], value[256];
  for (int n = 0; n < 20 && !root; n++) {
    if (words.next() < 0) return 0;
    const char* word = words.word();
    if (word[0] != '<') {
      // Two text tokens before the root are tolerated; the third refuses the file.
      if (++text_tokens >= 3) return 0;
      continue;
    }
    if (contains(word, "?xml")) declaration = true;
    local_name(word, name);
    if (std::strcmp(name, "logFile") == 0 && tag_attribute(word, "xmlns", value, sizeof value) &&
        std::strcmp(value, log_namespace()) == 0)
      root = true;
  }
  if (!root || !declaration) return 0;
  file_data_s* data = control->data;
  data->f_type = FT_XML_LOG_DATA;
  set_description(control, "XML Log File (Information View)");
  // Properties: the entries of the meta block.
  bool meta = false;
  while (!meta) {
    if (words.next() < 0) return 1;
    local_name(words.word(), name);
    // An entry met before any meta tag is a log record, so there are no properties to read.
    if (std::strcmp(name, "entry") == 0) return 1;
    meta = std::strcmp(name, "meta") == 0;
  }
  restart_meta(control);
  // Each offset must name a char* member of file_data_s, because the loop below turns it into a
  // char** for store_meta.
  static const struct {
    const char* id;
    size_t offset;
  } fields[] = {{"Application", offsetof(file_data_s, description)},
                {"User", offsetof(file_data_s, author)},
                {"DateGenerated", offsetof(file_data_s, comments)},
                {"LogName", offsetof(file_data_s, title)},
                {"DefaultTarget", offsetof(file_data_s, subject)}};
  while (words.next() >= 0) {
    local_name(words.word(), name);
    if (std::strcmp(name, "entry") != 0) break;
    // The id is read first, while the reader still stands on the entry tag.
    tag_attribute(words.word(), "id", value, sizeof value);
    char text[256];
    collect_text(words, text, sizeof text);
    for (const auto& f : fields)
      if (std::strcmp(value, f.id) == 0)
        store_meta(control, reinterpret_cast<char**>(reinterpret_cast<char*>(data) + f.offset), text);
  }
  return 1;
}

// Refuses at once when the extension points to some other type. Otherwise it looks for the three
// named headers among the "#" lines of the first 20 lines, and one with a value is enough.
int file_types::is_qjk(signature_control_s* control) {
  file_data_s* data = control->data;
  if (data->ext_type != FT_UNKNOWN && data->ext_type != FT_TEXT && data->ext_type != FT_QJK) return 0;
  line_reader lines(control->text, control->text_length, 4096);
  static const char* const headers[][2] = {
      {"Namespace", "Namespace: "}, {"Period", "Period: "}, {"Taxonomy", "Taxonomy: "}};
  std::string values[3], summary;
  for (int n = 0; n < 20 && lines.next() == 1; n++) {
    const char* line = lines.line();
    if (line[0] != '#') continue;
    const char* p = line + 1;
    while (is_white(*p)) p++;
    const char* colon = std::strchr(p, ':');
    std::string name = trim(std::string(p, colon ? size_t(colon - p) : std::strlen(p)).substr(0, 127));
    if (!colon) continue;
    const char* v = colon + 1;
    while (*v == ' ' || *v == '\t') v++;
    std::string value = trim(std::string(v).substr(0, 4095));
    for (int i = 0; i < 3; i++) {
      if (name != headers[i][0]) continue;
      // A repeated header replaces its earlier value here, while the summary below keeps both.
      values[i] = value.substr(0, 127);
      // Builds text such as "Namespace: abc; Period: 2021". Each piece is tested by itself, so one
      // that would pass 2048 characters is left out and a shorter one after it may still be added.
      for (const std::string& piece : {std::string(summary.empty() ? "" : "; "), std::string(headers[i][1]), values[i]})
        if (summary.size() + piece.size() <= 2048) summary += piece;
    }
  }
  // Headers that are present but have empty values do not count.
  if (values[0].empty() && values[1].empty() && values[2].empty()) return 0;
  data->f_type = FT_QJK;
  set_description(control, "VTQ Transaction Log");
  store_meta(control, &data->options, summary.c_str());
  return 1;
}
