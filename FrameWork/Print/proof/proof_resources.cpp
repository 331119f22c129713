// The proof's HTML templates: the heads of project and single-document
// proofs (each starting with the DOCTYPE placeholder line), the cover page,
// the file and page header boxes and the archive-mimic wrapper.
#include <cstring>
#include <iterator>

#include "FrameWork/Print/proof/proof.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/resource_table.h"
#include "FrameWork/Support/core/result_codes.h"

#define DOCTYPE_LINE "<!-- PLACEHOLDER FOR DOCTYPE WITH PADDING                                                                -->"

const char PROOF_DOCTYPE_PLACEHOLDER[] = DOCTYPE_LINE;
static_assert(sizeof PROOF_DOCTYPE_PLACEHOLDER - 1 == PROOF_DOCTYPE_PLACEHOLDER_SIZE, "the placeholder is 108 bytes");

namespace {

#define HEAD(title) DOCTYPE_LINE "\r\n<HTML>\r\n<HEAD>\r\n<TITLE>" title "</TITLE>\r\n</HEAD>\r\n<BODY>\r\n"

const char nocover[] = HEAD("Submission Proof - {Name}");

#define LABEL_STYLE "Font-Family: Arial, Helvetica, Sans-Serif; Font-Size: 10pt"
#define VALUE_STYLE LABEL_STYLE "; Font-Variant: Small-Caps; Font-Weight: Bold"
#define BLANK_ROW "<TR><TD COLSPAN=\"4\">&nbsp;</TD></TR>\r\n"
#define RULE_ROW "<TR><TD></TD><TD COLSPAN=\"2\" STYLE=\"Border-Top: #C0C0C0 1px Solid\"></TD><TD></TD></TR>\r\n"
#define LABEL_ROW(label, value)                                                                          \
  "<TR><TD></TD><TD STYLE=\"" LABEL_STYLE "\">" label "</TD><TD STYLE=\"" VALUE_STYLE "\">" value "</TD>" \
  "<TD></TD></TR>\r\n"

const char cover[] = HEAD("Submission Proof - {Name}")
    "\r\n"
    "<TABLE WIDTH=\"100%\" CELLPADDING=\"0\" CELLSPACING=\"0\">\r\n"
    "<TR><TD WIDTH=\"2%\"></TD><TD WIDTH=\"20%\"></TD><TD WIDTH=\"76%\"></TD><TD WIDTH=\"2%\"></TD></TR>\r\n"
    "<TR><TD COLSPAN=\"4\" STYLE=\"Border-Top: #808080 3px Solid\"></TD></TR>\r\n"
    "<TR><TD COLSPAN=\"4\" HEIGHT=\"3\"></TD></TR>\r\n"
    "<TR><TD></TD><TD COLSPAN=\"2\" ALIGN=\"RIGHT\" STYLE=\"Font-Family: Arial, Helvetica, Sans-Serif; Font-Size: 12pt; "
    "Font-Variant: Small-Caps; Font-Weight: Bold\">{Agent}</TD><TD></TD></TR>\r\n"
    BLANK_ROW LABEL_ROW("Client:", "{Client}") BLANK_ROW RULE_ROW BLANK_ROW LABEL_ROW("Type:", "{Type}") BLANK_ROW
    RULE_ROW BLANK_ROW LABEL_ROW("Job:", "{Job}") BLANK_ROW RULE_ROW BLANK_ROW LABEL_ROW("Date:", "{Date}") BLANK_ROW
    "<TR><TD COLSPAN=\"4\" STYLE=\"Border-Top: #808080 3px Solid\"></TD></TR>\r\n"
    "</TABLE>\r\n"
    "\r\n"
    "<DIV STYLE=\"Page-Break-Before: Always\"></DIV>\r\n";

const char heading[] = "<!-- placeholder -->";

#define BOX_TABLE                                                                                      \
  "<TABLE WIDTH=\"100%\" CELLPADDING=\"0\" CELLSPACING=\"0\" STYLE=\"Border-Top: #000000 2px Solid; " \
  "Border-Bottom: #000000 2px Solid; Border-Left: #000000 1px Solid; Border-Right: #000000 1px Solid; "  \
  "Font-Family: Arial, Helvetica, Sans-Serif; Font-Size: 9pt\">\r\n"

const char file_header[] = BOX_TABLE
    "<TR><TD WIDTH=\"1%\"></TD><TD WIDTH=\"35%\" ALIGN=\"LEFT\">{Name}</TD><TD WIDTH=\"4%\"></TD>"
    "<TD WIDTH=\"35%\" ALIGN=\"LEFT\">{Type}</TD><TD WIDTH=\"4%\"></TD>"
    "<TD WIDTH=\"20%\" ALIGN=\"RIGHT\">1 of {TotalPages}</TD><TD WIDTH=\"1%\"></TD></TR>\r\n"
    "<TR><TD></TD><TD ALIGN=\"LEFT\">{Description}</TD><TD></TD><TD ALIGN=\"LEFT\">{Job}</TD><TD></TD>"
    "<TD ALIGN=\"RIGHT\">{Date}</TD><TD></TD></TR>\r\n"
    "</TABLE>\r\n"
    "&nbsp;\r\n";

const char page_header[] = BOX_TABLE
    "<TR><TD WIDTH=\"1%\"></TD><TD WIDTH=\"30%\" ALIGN=\"LEFT\">{Name}</TD><TD WIDTH=\"4%\"></TD>"
    "<TD WIDTH=\"14%\" ALIGN=\"LEFT\">{Job}</TD><TD WIDTH=\"2%\"></TD><TD WIDTH=\"24%\" ALIGN=\"CENTER\"></TD>"
    "<TD WIDTH=\"4%\" ALIGN=\"LEFT\">{Date}</TD><TD WIDTH=\"20%\" ALIGN=\"RIGHT\">{Page} of {TotalPages}</TD>"
    "<TD WIDTH=\"1%\"></TD></TR>\r\n"
    "</TABLE>\r\n";

const char sfcover[] = HEAD("Proof - {Name}");

const char mimic_01[] = "<DOCUMENT>\r\n<TYPE>{Document}\r\n<SEQUENCE>1\r\n<FILENAME>{name}\r\n"
                        "<DESCRIPTION>Mimic SEC Proof\r\n<TEXT>\r\n";
const char mimic_04[] = "\r\n</TEXT>\r\n</DOCUMENT>\r\n";

#define ENTRY(name, text) {support::RESOURCE_TYPE_HTML, name, text, sizeof text - 1}
const support::resource_entry_s resources[] = {
    ENTRY("PROOF_TEMPLATE_COVER", cover),     ENTRY("PROOF_TEMPLATE_NOCOVER", nocover),
    ENTRY("PROOF_TEMPLATE_HEADER", heading),  ENTRY("PROOF_TEMPLATE_FILE", file_header),
    ENTRY("PROOF_TEMPLATE_PAGE", page_header), ENTRY("PROOF_TEMPLATE_SFCOVER", sfcover),
    ENTRY("PRINT_SEC_MIMIC_01", mimic_01),    ENTRY("PRINT_SEC_MIMIC_04", mimic_04),
};

}  // namespace

namespace proof_resources {

const char* find(const char* name) {
  const support::resource_entry_s* entry =
      support::find_resource_in(resources, static_cast<int>(std::size(resources)), support::RESOURCE_TYPE_HTML, name);
  if (!entry) {
    mb::internal("xString::get_html_string", name, 1, ERROR_RESOURCE);
    return nullptr;
  }
  return static_cast<const char*>(entry->data);
}

}  // namespace proof_resources
