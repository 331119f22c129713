// The program's arguments joined into the command line the frame's parser
// reads. That parser takes every word after '/' for an option; an absolute
// file name ("/home/u/a.cx": a second '/' before any ':') is quoted so it
// stays a file name.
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

}  // namespace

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
