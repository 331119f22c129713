// The well-known namespace table: loading the namespace lists (files beside
// the program and in the user's folder, or the built-in list), and the
// look-ups from URI, schema location, prefix or taxonomy year to token.
#include <cstring>
#include <string>
#include <string_view>

#include "FrameWork/SGML/xbrl/xbrl_dts.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/strings/csv_string.h"

// Holds the entries as one growing block. Whether it is allocated is also the sign that the list
// has been loaded.
mem_acd_s xbrl_dts::wk_mem{};
// The same block as wk_mem.pointer, typed. It must be set again whenever the block may have moved.
xsns_wkent_s* xbrl_dts::wk_list = nullptr;
// Holds the texts of the entries, which keep offsets into it rather than pointers.
xStringPool* xbrl_dts::wk_pool = nullptr;

// The lock is recursive because the look-ups hold it while they call load_wk_namespaces, which
// takes it again. As a local static it is made on first use, so it is ready even for a call made
// during static initialization.
std::recursive_mutex& xbrl_dts::wk_lock() {
  static std::recursive_mutex lock;
  return lock;
}

namespace {

constexpr int max_list_line = 0xFFFFF;
constexpr const char* xbrl_xlink_uri = "http://www.xbrl.org/2003/XLink";

using hold = std::lock_guard<std::recursive_mutex>;

// The whole text of one list file, ended by a line break so that the next
// file's first line never runs on from its last one.
void append_list_file(std::string& joined, const std::string& path) {
  xStringPool file;
  // A file that can't be read adds nothing and is no error.
  if (file.append_from_file(path.c_str(), -1, -1) < 0) return;
  const int size = file.get_pool_size();
  const char* text = file.get_string_pointer(0);
  if (size <= 0 || !text) return;
  joined.append(text, static_cast<size_t>(size));
  if (joined.back() != '\n' && joined.back() != '\r') joined += "\r\n";
}

// A null or empty folder stays empty, so that the caller can tell that there is none. A delimiter
// added to it would point at the root of the file system.
std::string folder_with_delimiter(const char* folder) {
  std::string path = folder ? folder : "";
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  return path;
}

// The order of the files matters: look-ups answer the first entry that fits, so the program's main
// list goes before its extension, and the user's extension comes last.
std::string joined_list_files() {
  std::string joined;
  const std::string program = folder_with_delimiter(support::app()->app_path);
  if (!program.empty()) {
    append_list_file(joined, program + "XBRL/namespaces.csv");
    append_list_file(joined, program + "XBRL/namespaces_ext.csv");
  }
  char user[file::PATH_BUFFER_SIZE] = {};
  if (file::get_application_data_path(user, 0) >= 0 && user[0])
    append_list_file(joined, folder_with_delimiter(user) + "XBRL/namespaces_ext.csv");
  return joined;
}

// Splits the joined text into lines ended by CR, LF, CR LF or LF CR (a form
// feed after the end is passed over too). An unterminated last line is
// taken; a line past the reader's maximum ends the list.
class list_lines {
 public:
  // Keeps only a view, so the text must outlive the reader and the lines it gives out.
  explicit list_lines(std::string_view text) : text(text) {}
  // False at the end of the text or at an overlong line.
  bool next(std::string_view* line) {
    // A text that ends in a line break gives no further empty line after it.
    if (position >= text.size()) return false;
    size_t end = position;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n' && text[end] != 0) ++end;
    // The position is left where it was, so every later call fails in the same way.
    if (end - position > static_cast<size_t>(max_list_line)) return false;
    *line = text.substr(position, end - position);
    // A NUL ends the whole text: the line before it is still given out and anything after it is
    // passed over.
    if (end < text.size() && text[end] == 0) {
      position = text.size();
      return true;
    }
    position = end;
    if (position < text.size()) {
      // A second break character belongs to the same line end only if it differs from the first.
      // CR LF is therefore one break, while LF LF is two with an empty line between them.
      const char first = text[position++];
      if (position < text.size() && (text[position] == '\r' || text[position] == '\n') && text[position] != first)
        ++position;
      if (position < text.size() && text[position] == '\f') ++position;
    }
    return true;
  }

 private:
  std::string_view text;
  size_t position = 0;
};

// One record line into a new entry; false when the line is not kept.
bool read_entry(const std::string& line, std::string& field, xsns_wkent_s* entry) {
  // The fields are read in order: number, prefix, URI, schema location, name. When the line is
  // refused the entry may be partly filled, which does no harm because the caller doesn't count it
  // and clears the slot before its next use.
  csvString reader;
  reader.set_record(line.c_str());
  int32_t id = 0;
  if (reader.get_field(&id) < 0 || id == 0) return false;
  // The class bits are added to the number from the list, so callers must compare and pass whole
  // tokens, not the listed numbers.
  entry->token = static_cast<uint32_t>(id) | WK_NAMESPACE_CLASS;
  // A prefix holds at most 62 characters.
  if (reader.get_field(field.data(), static_cast<int>(field.size())) < 0) field[0] = 0;
  const size_t prefix_length = std::strlen(field.c_str());
  // A longer prefix drops the whole line instead of being cut, as a cut prefix could pass for
  // another one.
  if (prefix_length > sizeof entry->prefix - 2) return false;
  std::memcpy(entry->prefix, field.c_str(), prefix_length + 1);
  int32_t* texts[] = {&entry->uri, &entry->schema, &entry->name};
  for (int32_t* text : texts) {
    if (reader.get_field(field.data(), static_cast<int>(field.size())) < 0) field[0] = 0;
    // A text that can't be stored gets offset 0, which reads as empty, and the entry is still
    // kept.
    if (xbrl_dts::wk_pool->put_string(field.c_str(), -1, text) < 0) *text = 0;
  }
  return true;
}

int read_list(std::string_view text) {
  list_lines lines(text);
  std::string_view line;
  // Only the first line of the joined text is passed over. The first line of each later file is
  // read as a record.
  if (!lines.next(&line)) return 0;  // the title line
  std::string record, field;
  while (lines.next(&line)) {
    if (line.empty() || line[0] == '#') continue;
    // No field is longer than its line.
    if (field.size() < line.size() + 2) field.resize(line.size() + 2);
    mem_acd_s& mem = xbrl_dts::wk_mem;
    // Room is made before the entry's address is taken, because growing may move the block.
    if (mem.used >= mem.allocated) {
      if (const int rc = mem::realloc(&mem, 0); rc < 0) return rc;
    }
    xbrl_dts::wk_list = static_cast<xsns_wkent_s*>(mem.pointer);
    xsns_wkent_s* entry = xbrl_dts::wk_list + mem.used;
    std::memset(entry, 0, sizeof *entry);
    record.assign(line);
    // Counting the entry only now lets the next line reuse the slot of a refused one.
    if (read_entry(record, field, entry)) ++mem.used;
  }
  return 0;
}

const xsns_wkent_s* entries_end() { return xbrl_dts::wk_list + xbrl_dts::wk_mem.used; }

// Never gives null, so the callers can hand the result straight to strcmp and strstr.
const char* pool_text(int32_t offset) {
  const char* text = xbrl_dts::wk_pool ? xbrl_dts::wk_pool->get_string_pointer(offset) : nullptr;
  return text ? text : "";
}

// The caller must hold the lock, since the list could otherwise be released during the walk.
const xsns_wkent_s* find_token(uint32_t token) {
  if (!xbrl_dts::wk_list) return nullptr;
  for (const xsns_wkent_s* e = xbrl_dts::wk_list; e != entries_end(); ++e)
    if (e->token == token) return e;
  return nullptr;
}

// Walks the list in file order under the lock and stops at the first entry that match accepts.
// With clear_on_failure the token is zeroed before loading, so a failed load leaves 0 as well;
// without it the caller's value stands on any failure.
template <typename Match>
int find_entry(uint32_t* token, bool clear_on_failure, Match match) {
  hold lock(xbrl_dts::wk_lock());
  if (token && clear_on_failure) *token = 0;
  if (const int rc = xbrl_dts::load_wk_namespaces(); rc < 0) return rc;
  if (!xbrl_dts::wk_list) return ERROR_EOD;
  for (const xsns_wkent_s* e = xbrl_dts::wk_list; e != entries_end(); ++e) {
    if (!match(*e)) continue;
    if (token) *token = e->token;
    return 0;
  }
  return ERROR_EOD;
}

// Cuts the text to fit and always ends it: with size 5, "us-gaap" becomes "us-g". Even a size of 0
// writes the end mark, so out needs at least one byte.
void copy_out(const char* text, char* out, int size) {
  const size_t limit = size > 0 ? static_cast<size_t>(size) - 1 : 0;
  const size_t length = std::min(std::strlen(text), limit);
  std::memcpy(out, text, length);
  out[length] = 0;
}

enum class entry_text { description, uri, file, prefix };

int token_to_text(uint32_t token, char* out, int size, entry_text which) {
  if (!out || size <= 0) return ERROR_PARAMETER;
  out[0] = 0;
  hold lock(xbrl_dts::wk_lock());
  if (const int rc = xbrl_dts::load_wk_namespaces(); rc < 0) return rc;
  const xsns_wkent_s* e = find_token(token);
  if (!e) return ERROR_EOD;
  // An empty description or URI still counts as an answer, but an empty file or prefix ends in
  // ERROR_EOD.
  switch (which) {
    case entry_text::description: copy_out(pool_text(e->name), out, size); return 0;
    case entry_text::uri: copy_out(pool_text(e->uri), out, size); return 0;
    case entry_text::file: copy_out(pool_text(e->schema), out, size); break;
    case entry_text::prefix: copy_out(e->prefix, out, size); break;
  }
  // With a size of 1 only the end mark fits, so a file or prefix then reads as empty too.
  return out[0] ? 0 : ERROR_EOD;
}

}  // namespace

int xbrl_dts::load_wk_namespaces() {
  hold lock(wk_lock());
  // Makes every call after the first cheap, which is why each look-up can simply call this
  // function.
  if (mem::is_allocated(&wk_mem)) return 0;
  if (const int rc = mem::alloc(&wk_mem, sizeof(xsns_wkent_s), "Namespaces", "XBRL", 0, 0); rc < 0) return rc;
  wk_pool = new (std::nothrow) xStringPool(nullptr);
  if (!wk_pool) return ERROR_MEMORY;
  wk_list = static_cast<xsns_wkent_s*>(wk_mem.pointer);
  std::string joined = joined_list_files();
  std::string_view text = joined;
  // The built-in list is used only when no file gave any text; the two are never merged.
  if (text.empty()) text = built_in_namespace_list();
  wk_pool->init_pool(static_cast<int>(text.size()) + 16);
  // Offset 0 reads as the empty text.
  for (int i = 0; i < 3; ++i) wk_pool->terminate();
  return read_list(text);
}

// The next look-up loads the list again, picking up changed files. Texts handed out by
// known_namespace_uri must not be used after this, and a call with nothing loaded does no harm.
int xbrl_dts::release_wk_namespaces() {
  hold lock(wk_lock());
  if (mem::is_allocated(&wk_mem)) mem::release(&wk_mem);
  wk_list = nullptr;
  delete wk_pool;
  wk_pool = nullptr;
  return 0;
}

int xbrl_dts::uri_to_namespace(const char* uri, uint32_t* token) {
  if (!uri) return ERROR_PARAMETER;
  // Answered before the list is touched, so this URI has its token even if loading would fail.
  if (std::strcmp(uri, xbrl_xlink_uri) == 0) {
    if (token) *token = WK_NAMESPACE_XBRLL;
    return 0;
  }
  return find_entry(token, true, [uri](const xsns_wkent_s& e) { return std::strcmp(pool_text(e.uri), uri) == 0; });
}

int xbrl_dts::namespace_to_description(uint32_t token, char* out, int size) {
  return token_to_text(token, out, size, entry_text::description);
}
int xbrl_dts::namespace_to_uri(uint32_t token, char* out, int size) {
  return token_to_text(token, out, size, entry_text::uri);
}
int xbrl_dts::namespace_to_file(uint32_t token, char* out, int size) {
  return token_to_text(token, out, size, entry_text::file);
}
int xbrl_dts::namespace_to_def_token(uint32_t token, char* out, int size) {
  return token_to_text(token, out, size, entry_text::prefix);
}

// Answers 0 for a known prefix and ERROR_EOD for an unknown one, so the result must not be read as
// a truth value. Case counts.
int xbrl_dts::is_namespace_prefix_known(const char* prefix) {
  if (!prefix) return ERROR_PARAMETER;
  return find_entry(nullptr, false, [prefix](const xsns_wkent_s& e) { return std::strcmp(e.prefix, prefix) == 0; });
}

int xbrl_dts::partial_file_to_namespace(const char* part, uint32_t* token) {
  if (!part) return ERROR_PARAMETER;
  // Any entry whose schema location contains the part will do, and the first in list order wins.
  // An empty part therefore fits the very first entry.
  return find_entry(token, false,
                    [part](const xsns_wkent_s& e) { return std::strstr(pool_text(e.schema), part) != nullptr; });
}

int xbrl_dts::file_to_namespace(const char* location, uint32_t* token) {
  if (!location) return ERROR_PARAMETER;
  std::string alternate;
  const std::string text = location;
  if (size_t at = text.find("https://"); at != std::string::npos) {
    alternate = text.substr(0, at) + "http://" + text.substr(at + 8);
  } else if (at = text.find("http://"); at != std::string::npos) {
    alternate = text.substr(0, at) + "https://" + text.substr(at + 7);
  }
  return find_entry(token, false, [&](const xsns_wkent_s& e) {
    const char* schema = pool_text(e.schema);
    return text == schema || (!alternate.empty() && alternate == schema);
  });
}

int xbrl_dts::known_namespace_uri(uint32_t token, const char** uri) {
  if (uri) *uri = nullptr;
  hold lock(wk_lock());
  if (load_wk_namespaces() < 0) return ERROR_RANGE;
  const xsns_wkent_s* e = find_token(token);
  if (!e) return ERROR_RANGE;
  // Gives a pointer that comes from wk_pool, not a copy for the caller to free. The lock is let go
  // on return and doesn't protect the text afterwards.
  if (uri) *uri = pool_text(e->uri);
  return 0;
}

// The list's bytes, generated from namespaces.csv at build time.
extern const char wk_namespace_list_text[];

// The loader measures this text up to its first NUL, so the generated bytes must end in one.
const char* xbrl_dts::built_in_namespace_list() { return wk_namespace_list_text; }
