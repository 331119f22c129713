// The default header and footer templates: each one HTML table in bold 9pt
// Arial with a black border, three cells of 33%, 34% and 33% aligned left,
// centre and right.
#include "FrameWork/Print/print/print_resources.h"

#include <iterator>

namespace {

// Builds the header and footer templates at compile time and finds them by type and name. The
// macros are string literals that join into one constant array for each template, and each array
// is listed in resources with its length. find passes that table to the general search. The
// bracketed codes are plain text here and get their values only when a header is translated.
#define HEAD_TABLE "<table style=\"Font-Family: Arial; Font-Size: 9pt; Font-Weight: Bold; Border: 1pt solid black\">\r\n"
#define CELL_L "<td style=\"Width: 33%; Text-Align: Left\">"
#define CELL_C "<td style=\"Width: 34%; Text-Align: Center\">"
#define CELL_R "<td style=\"Width: 33%; Text-Align: Right\">"

// The empty middle cell of the second row keeps the right cell in its column. Project codes write
// nothing when no project is open, but the text between them stays, so the left cell then reads "
// --  ()".
#define HEADER_TWO_ROWS                                                                                     \
  HEAD_TABLE "<tr>" CELL_L "[project-agent-name]</td>" CELL_C "[date-time mm/dd/yy hh:mm]</td>" CELL_R    \
             "[filename], [page-no] ([seq-no])</td></tr>\r\n"                                             \
             "<tr>" CELL_L "[project-client-name] -- [project-name] ([project-matter])</td>" CELL_C "</td>" \
             CELL_R "Last Modified [file-modified mm/dd/yy hh:mm] (Rev [project-revision])</td></tr>\r\n"  \
             "</table>\r\n"

const char header_01[] = HEADER_TWO_ROWS;
const char header_02[] = HEADER_TWO_ROWS;
// The right cell is written out instead of using CELL_R because the red colour has to go inside
// the style attribute, which CELL_R already closes.
const char footer_01[] = HEAD_TABLE "<tr>" CELL_L "[file-type]</td>" CELL_C "</td>"
    "<td style=\"Width: 33%; Text-Align: Right; Color: Red\">Confidential</td></tr>\r\n</table>\r\n";
const char footer_02[] = HEAD_TABLE "<tr>" CELL_L "[file-type]</td>" CELL_C "</td>" CELL_R
    "Internal Information</td></tr>\r\n</table>\r\n";
const char header_03[] = HEAD_TABLE "<tr>" CELL_L "[filename]</td>" CELL_C "[date-time mm/dd/yy hh:mm]</td>" CELL_R
    "[page-no] ([seq-no])</td></tr>\r\n</table>\r\n";
const char footer_03[] = HEAD_TABLE "<tr>" CELL_L "</td>" CELL_C "</td>" CELL_R "</td></tr>\r\n</table>\r\n";

// The length leaves out the closing zero: "abc" takes 4 bytes and is listed as 3. This works
// because the templates are arrays; with a pointer, sizeof would give the size of the pointer.
const support::resource_entry_s resources[] = {
    {support::RESOURCE_TYPE_HTML, "PRINT_HEADER_01", header_01, sizeof header_01 - 1},
    {support::RESOURCE_TYPE_HTML, "PRINT_FOOTER_01", footer_01, sizeof footer_01 - 1},
    {support::RESOURCE_TYPE_HTML, "PRINT_HEADER_02", header_02, sizeof header_02 - 1},
    {support::RESOURCE_TYPE_HTML, "PRINT_FOOTER_02", footer_02, sizeof footer_02 - 1},
    {support::RESOURCE_TYPE_HTML, "PRINT_HEADER_03", header_03, sizeof header_03 - 1},
    {support::RESOURCE_TYPE_HTML, "PRINT_FOOTER_03", footer_03, sizeof footer_03 - 1},
};

}  // namespace

namespace print_resources {

const support::resource_entry_s* find(const char* type, const char* name) {
  // The row count comes from the array itself, so a new row is searched without any other change.
  return support::find_resource_in(resources, static_cast<int>(std::size(resources)), type, name);
}

}  // namespace print_resources
