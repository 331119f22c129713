// Reads extension descriptions from the shared-mime-info database: globs2
// gives "weight:type:glob" lines, and <folder>/<type>.xml the type's comment.
#include "Platform/mime_database.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace platform {

namespace {

// The best type found so far for one extension. The weight starts at -1 so that a first entry of
// weight 0 still replaces the empty one.
struct glob_choice_s {
  int weight = -1;
  std::string type;
};

// A glob of the form "*.ext" whose extension holds no further wildcard.
bool simple_extension(const std::string& glob, std::string* extension) {
  if (glob.size() < 3 || glob[0] != '*' || glob[1] != '.') return false;
  // The search starts after the leading star: "*.tar.gz" gives ".tar.gz", dot included, while
  // "*.[ch]" is refused.
  if (glob.find_first_of("*?[", 1) != std::string::npos) return false;
  *extension = glob.substr(1);
  return true;
}

// Called once per folder with the same map, so choices from several databases compete by weight.
void read_globs(const std::string& folder, std::map<std::string, glob_choice_s>* choices, bool* found) {
  std::ifstream in(folder + "/globs2");
  if (!in) return;
  *found = true;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    size_t first = line.find(':');
    size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    // Further fields may follow the glob. In "50:text/x-c++src:*.C:cs" the third colon ends the
    // glob at "*.C"; without one, the glob runs to the end of the line.
    size_t third = line.find(':', second + 1);
    int weight = std::atoi(line.substr(0, first).c_str());
    std::string type = line.substr(first + 1, second - first - 1);
    std::string glob = line.substr(second + 1, third == std::string::npos ? std::string::npos : third - second - 1);
    std::string extension;
    if (!simple_extension(glob, &extension)) continue;
    glob_choice_s& choice = (*choices)[extension];
    // On equal weights the earlier entry stays, so the order of the folders decides.
    if (weight > choice.weight) choice = glob_choice_s{weight, type};
  }
}

void decode_entities(std::string* text) {
  static const std::pair<const char*, char> entities[] = {
      {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&amp;", '&'}};
  // "&amp;" must come last: "&amp;lt;" then becomes "&lt;", whereas decoding it first would go on
  // to make "<".
  for (const auto& entity : entities) {
    std::string name = entity.first;
    for (size_t at = text->find(name); at != std::string::npos; at = text->find(name, at + 1))
      text->replace(at, name.size(), 1, entity.second);
  }
}

// The first <comment> without an xml:lang attribute.
std::string type_comment(const std::vector<std::string>& folders, const std::string& type) {
  // The type becomes part of a file path, so one containing ".." is refused lest it lead out of
  // the database folder.
  if (type.find("..") != std::string::npos) return "";
  // A folder without the file, or whose file has no untranslated comment, passes the search on to
  // the next.
  for (const std::string& folder : folders) {
    std::ifstream in(folder + "/" + type + ".xml");
    if (!in) continue;
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string xml = whole.str();
    for (size_t at = xml.find("<comment"); at != std::string::npos; at = xml.find("<comment", at + 1)) {
      size_t close = xml.find('>', at);
      if (close == std::string::npos) break;
      if (xml.compare(at, close - at, "<comment") != 0) continue;  // attributes: a translation
      size_t end = xml.find("</comment>", close);
      if (end == std::string::npos) break;
      std::string text = xml.substr(close + 1, end - close - 1);
      decode_entities(&text);
      return text;
    }
  }
  return "";
}

}  // namespace

// The user's own folder comes first, ahead of the system's, which gives it precedence in ties and
// comments. Relative entries are dropped, as they would depend on the current folder.
std::vector<std::string> mime_database_folders() {
  std::vector<std::string> folders;
  const char* home = std::getenv("HOME");
  const char* data_home = std::getenv("XDG_DATA_HOME");
  if (data_home != nullptr && data_home[0] == '/')
    folders.push_back(std::string(data_home) + "/mime");
  else if (home != nullptr && home[0] == '/')
    folders.push_back(std::string(home) + "/.local/share/mime");
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  std::string list = dirs != nullptr && dirs[0] ? dirs : "/usr/local/share:/usr/share";
  std::stringstream parts(list);
  std::string part;
  while (std::getline(parts, part, ':'))
    if (!part.empty() && part[0] == '/') folders.push_back(part + "/mime");
  return folders;
}

// False means that no folder had a readable globs2; true may still come with an empty list. The
// map yields the extensions in sorted order.
bool mime_extension_descriptions(const std::vector<std::string>& folders, std::vector<mime_extension_s>* out) {
  out->clear();
  std::map<std::string, glob_choice_s> choices;
  bool found = false;
  for (const std::string& folder : folders) read_globs(folder, &choices, &found);
  if (!found) return false;
  std::map<std::string, std::string> comments;
  for (const auto& [extension, choice] : choices) {
    auto known = comments.find(choice.type);
    // Comments are kept by type, empty ones too, so types shared by several extensions are looked
    // up on disk just once.
    if (known == comments.end()) known = comments.emplace(choice.type, type_comment(folders, choice.type)).first;
    if (!known->second.empty()) out->push_back(mime_extension_s{extension, known->second});
  }
  return true;
}

}  // namespace platform
