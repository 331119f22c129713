// A program's arguments as the one command line its parser reads.
#pragma once
#include <string>

namespace support {

constexpr int PROGRAM_COMMAND_LINE_SIZE = 4096;

// The program arguments 1 to count-1 joined into one command line of at
// most PROGRAM_COMMAND_LINE_SIZE - 1 characters: arguments with a blank are
// quoted (an option's value after its first colon, any other word whole); an
// argument that would not fit is dropped.
std::string join_program_arguments(int count, const char* const* arguments);

}  // namespace support
