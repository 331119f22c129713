// The project's environment variables: the ten properties, the file name,
// the base path and the entry variables ("Project-Entry-Name:3"), and the
// project-information values (names beginning with "ProjectInfo") that
// other modules and scripts read and write. They work on the open project
// (open_project.h).
#pragma once

namespace project {

// Copies the variable's value into out, cut to size. A Project-Entry name
// needs the entry after a colon (else ERROR_EOD); an entry that is not found
// gives an empty output and 0. Names that are not project variables need the
// "ProjectInfo" prefix unless any_name is set (else ERROR_EOD).
int get_environment_variable(const char* name, char* out, int size, int any_name);
// Sets a variable; a null value deletes a project-information value
// ("ProjectInfoAB*" deletes every value whose name begins with
// "ProjectInfoAB"). ERROR_OVERFLOW when the properties would not fit their
// 2048 bytes, ERROR_FUNCTION_NOT_SUPPORTED for "Project-Filename". A change
// adds 1 to the project's change count.
int set_environment_variable(const char* name, const char* value, int any_name);

}  // namespace project
