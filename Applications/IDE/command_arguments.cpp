// The program's arguments joined into the command line the frame's parser
// reads. That parser takes every word after '/' for an option; an absolute
// file name ("/home/u/a.cx": a second '/' before any ':') is quoted so it
// stays a file name. A command line handed to a running instance names its
// files from this instance's folder.
#include <cstring>
#include <string>
#include <vector>

#include "Applications/IDE/ide_host.h"
#include "FrameWork/Support/core/program_arguments.h"

namespace ide {

namespace {

bool is_absolute_file_name(const std::string& word) {
  if (word.size() < 2 || word[0] != '/') return false;
  for (size_t i = 1; i < word.size() && word[i] != ':'; ++i)
    if (word[i] == '/') return true;
  return false;
}

// Options whose value names a file.
bool names_a_file(const std::string& option) {
  static const char* const file_options[] = {"openfile", "openinfofile", "openprojectfile", "project",
                                             "runscript", "infile", "outfile", "preferences",
                                             "parameterfile", "commandfile", "result"};
  for (const char* name : file_options) {
    if (option.size() != std::strlen(name)) continue;
    bool same = true;
    for (size_t i = 0; i < option.size() && same; ++i) {
      char c = option[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      same = c == name[i];
    }
    if (same) return true;
  }
  return false;
}

bool is_relative_name(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // a drive letter, kept as text
  return name.find("://") == std::string::npos;            // an address
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool is_mark(char c) { return c == '/' || c == '-'; }
bool is_quote_mark(char c) { return c == '"' || c == '\''; }

// One word of the text from `at`: a quoted run (without its quotes) or up to
// the next blank; `at` moves past it.
std::string take_word(const std::string& text, size_t* at) {
  if (*at < text.size() && is_quote_mark(text[*at])) {
    const char open = text[(*at)++];
    size_t end = text.find(open, *at);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(*at, end - *at);
    *at = end < text.size() ? end + 1 : end;
    return word;
  }
  size_t end = *at;
  while (end < text.size() && !is_blank(text[end])) ++end;
  std::string word = text.substr(*at, end - *at);
  *at = end;
  return word;
}

// A file name as this instance means it, quoted when it holds a blank or,
// as the leading word, begins with the option mark.
std::string placed_name(const std::string& name, const std::string& folder, bool leading) {
  std::string placed = is_relative_name(name) && !folder.empty()
                           ? (folder.back() == '/' ? folder : folder + "/") + name
                           : name;
  if (placed.find_first_of(" \t") != std::string::npos || (leading && !placed.empty() && is_mark(placed[0])))
    placed = '"' + placed + '"';
  return placed;
}

}  // namespace

std::string hand_over_text(const std::string& text, const std::string& folder) {
  std::string out;
  size_t at = 0;
  while (at < text.size() && is_blank(text[at])) out += text[at++];
  // The leading file name.
  if (at < text.size() && !is_mark(text[at])) out += placed_name(take_word(text, &at), folder, true);
  while (at < text.size()) {
    if (is_blank(text[at])) {
      out += text[at++];
      continue;
    }
    // An option: its name up to ':' or a blank, then its value.
    size_t name_end = at + 1;
    while (name_end < text.size() && text[name_end] != ':' && !is_blank(text[name_end])) ++name_end;
    const std::string name = text.substr(at + 1, name_end - at - 1);
    out += text.substr(at, name_end - at);
    at = name_end;
    if (at >= text.size() || text[at] != ':') continue;
    out += text[at++];
    const size_t value_start = at;
    std::string value = take_word(text, &at);
    if (names_a_file(name) && !value.empty())
      out += placed_name(value, folder, false);
    else
      out += text.substr(value_start, at - value_start);
  }
  return out;
}

std::string join_arguments(int count, const char* const* arguments) {
  std::vector<std::string> words;
  for (int i = 0; i < count; ++i) {
    std::string word = arguments[i] ? arguments[i] : "";
    // A name with a blank is quoted whole by the join itself.
    if (i > 0 && is_absolute_file_name(word) && word.find(' ') == std::string::npos) word = '"' + word + '"';
    words.push_back(word);
  }
  std::vector<const char*> pointers;
  for (int i = 0; i < count; ++i) pointers.push_back(arguments[i] ? words[i].c_str() : nullptr);
  return support::join_program_arguments(count, pointers.data());
}

}  // namespace ide
