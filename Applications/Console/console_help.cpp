// The console host's help text, printed for the option "/?".
#include <cstdio>
#include <string>

#include "Applications/Console/console_host.h"
#include "FrameWork/Support/core/packed_texts.h"

namespace console_host {

namespace {

// Rows carry no line ends, since help_text adds them; an empty row becomes a blank line. Tabs
// inside a row are printed as they stand.
constexpr const char* help_rows[] = {
    "Cadrel Script Engine Command Line Help",
    "--------------------------------------",
    "",
    "Form:",
    "",
    "   Cadrel script [/log:name] [/output:name] [/trace:name] ",
    "                 [/preprocess] [/showlog]",
    "",
    "Where:",
    "",
    "   script\t Name of script file with path.",
    "   /log\t\t Program log filename for errors and run time information.",
    "   /output\t Filename for default output log.",
    "   /preprocess\t Runs preprocessor and exits (check for certain errors).",
    "   /showlog\t Forces runtime log to out even if there are no errors.",
    "   /trace\t Filename for trace (text).",
    "",
    "If each /log or /output is not specified, the information is driven to the",
    "console. Log format is text (.txt), HTML (.htm) or default as XML.",
    "",
    "The program runs one script and ends with exit code 0 when the script ran",
    "without errors or its log was written to the /log file, and 1 otherwise.",
};
constexpr auto help_lines = CADREL_PACKED_TEXTS(help_rows);

}  // namespace

// Both arguments go to a "%s", so neither may be null. The runner passes its own title and the
// record's app_version, which set_titles_and_version must have filled by then.
std::string help_text(const char* title, const char* version) {
  std::string text;
  for (size_t n = 0; n < help_lines.size(); ++n) text += std::string(help_lines[n]) + "\r\n";
  char identification[128];
  // A longer identification is cut to 127 characters, closing bracket included. "Basic Console
  // x64" with "1.6b" gives 31 characters, far below that.
  std::snprintf(identification, sizeof identification, "(Cadrel %s %s)", title, version);
  return text + identification + "\r\n";
}

}  // namespace console_host
