// Converts one HTML file to XHTML for the peer check: the result on standard
// output (line ends as LF), one line per log message on standard error
// ("level<TAB>text"), under the options given in hexadecimal.
#include "FrameWork/SGML/structure/peer/peer_output.h"
#include "FrameWork/SGML/structure/sgml_tools.h"
#include "Platform/user_interface.h"

int main(int argc, char** argv) {
  platform::ui_set_quiet(true);
  return peer::run_code_tool(argc, argv, "sgml_xhtml_peer",
                             [](mapped_data* document, xStringPool* pool, class log* messages, uint32_t options) {
                               sgml_tools tools;
                               tools.set_log(messages);
                               return tools.make_xhtml(document, pool, nullptr, options);
                             });
}
