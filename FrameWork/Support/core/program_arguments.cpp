// Joining a program's arguments into the one command line that the
// command-line parser reads, quoting the arguments that hold blanks; the
// console and windowed programs start from it alike.
#include "FrameWork/Support/core/program_arguments.h"

#include <cstring>
#include <string>

namespace support {

namespace {

constexpr size_t SCRATCH_SIZE = 4096;
constexpr size_t LONGEST_ARGUMENT = 4093;

// As the parser sees it: '-', or '/' with no further '/' in the name, so a
// path such as "/home/u/my file.cx" is quoted whole.
bool is_option(const std::string& word) {
  if (word.empty()) return false;
  if (word[0] == '-') return true;
  if (word[0] != '/') return false;
  for (size_t i = 1; i < word.size() && word[i] != ':' && word[i] != ' '; ++i)
    if (word[i] == '/') return false;
  return true;
}

std::string quoted(std::string word) {
  if (word.size() >= SCRATCH_SIZE - 2) word.resize(LONGEST_ARGUMENT);
  size_t colon = word.find(':');
  size_t opening = is_option(word) && colon != std::string::npos ? colon + 1 : 0;
  word.insert(opening, 1, '"');
  return word + '"';
}

}  // namespace

std::string join_program_arguments(int count, const char* const* arguments) {
  std::string line;
  for (int i = 1; i < count; ++i) {
    if (arguments[i] == nullptr) continue;
    std::string word = arguments[i];
    if (word.find(' ') != std::string::npos) word = quoted(word);
    if (word.size() + line.size() + 2 >= static_cast<size_t>(PROGRAM_COMMAND_LINE_SIZE)) continue;
    if (!line.empty()) line += ' ';
    line += word;
  }
  return line;
}

}  // namespace support
