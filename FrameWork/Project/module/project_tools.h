// The job-number side of the project tools that the "Project Wizard" page
// uses: the page's override folder, the shared job-number file "Penmarq.sjn"
// read and written as one little-endian 32-bit value, and the next value
// set in the settings' numbering mode. A stand-in until the project tools
// themselves are built; it keeps their names and answers.
#pragma once
#include <cstdint>
#include <string>

namespace project_tools {

constexpr int OVER_PATH_SIZE = 4096;
constexpr const char* SHARED_FILE = "Penmarq.sjn";
// While not empty, the folder of the shared file in place of the settings'
// Default Project Path.
extern char overPath[OVER_PATH_SIZE];

// The shared file's full name.
std::string shared_file_name();
// The shared file's value: 0, or ERROR_WINDOWS_API ORed with the Windows
// error (2 for a missing file). `waiting` is the form the taking and
// writing operations use.
int sf_read_value(int32_t* value, int waiting);
// The next value from decimal text: ERROR_SYNTAX when the text is not a
// number. Method 15 or -1 is the settings' numbering mode: 0 writes the
// shared file (made when it is missing), 1 stores the settings' local value.
int set_serial_value(const char* text, int method);

}  // namespace project_tools
