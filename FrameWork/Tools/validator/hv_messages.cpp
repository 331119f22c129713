// The validator's texts.
#include "FrameWork/Tools/validator/hv_messages.h"

#include <mutex>

#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Tools/html/html_tools.h"

// The options page's dialog (hv_options_dialogs.rc).
int register_hv_options_dialogs(HINSTANCE module);

namespace {

const support::string_table_entry hv_messages_table[] = {
    {3001, "|X||Select a default DTD before continuing."},
    {3417, "Unable to locate corresponding open tag for \"%s\""},
    {3418, "Tag nesting error \"%s\", the following were not closed prior to this tag:"},
    {3419, "     \"%s\" not closed"},
    {3420, "Failure to close tag \"%s\"%s"},
    {3421, "Failure to close previous tag \"%s\" at %d:%d (tag type cannot be nested)"},
    {3422, "Tag \"%s\" is out of context and cannot be nested under \"%s\""},
    {3423, "Blocks cannot be nested under inline elements (\"%s\" is within \"%s\")"},
    {3424, "Text (PCDATA) \"%s\" cannot be located in this context at this position"},
    {3425, "XHTML does not allow a table to be contained in a paragraph (<p><table>....</table></p>)"},
    {3428, "Expected \"/HTML\" at end of document, no further content will be examined"},
    {3429, "Additional content \"%s\" after \"/HTML\" is not allowed, no further content will be examined"},
    {3430, "Tag \"%s\" is out of context, must be nested in HTML header tags"},
    {3443,
     "Non-W3C compliant name syntax for \"%s\" on attribute \"%s\" (must lead with a letter and may contain alpha, "
     "digit, '-' and '_')"},
    {3444, "Duplicate definition for name \"%s\" (originally defined at line %d position %d)"},
    {3447, "A DTD or XML schema should be declared at the start of the file"},
    {3454, "Failure to close element data group for \"%s\" (remainder of document not checked)"},
    {3457, "Element \"%s\" in wrong context and cannot be included in the parent tag"},
    {3461, "Element \"%s\" cannot be directly nested under the same element"},
    {3462, "Element \"%s\" must be nested under \"%s\""},
    {3480,
     "The document should be contained in an HTML tag group with heading and body (<HTML><HEAD> ...header... "
     "</HEAD><BODY> ...body... </BODY></HTML>)"},
    {3481, "File should contain a properly formatted HTML heading (<HEAD> ... </HEAD>)"},
    {3482, "File should contain a title within the HTML heading group (<TITLE> ... </TITLE>)"},
    {3483, "File should contain an HTML BODY group (<BODY> ...document... </BODY>)"},
    {3497, "Table requires at least one row (TR)"},
    {3498, "Table row requires at least one cell (TH/TD)"},
    {3573, "|F|Failure to close revision tag"},
    {3576,
     "Both character entity revisions and revision tags have been used. Use the Revision Tools to convert revisions"},
    {3589,
     "File encoding can only be ASCII, current is UNICODE, open the file and 'save as' to overwrite and change the "
     "encoding"},
    {3596, "|W|This document is effectively empty, is that the intent?"},
    {3597,
     "|W|This document contains images but no text, this may be a violation paragraph 232.304(a) of Regulation S-T"},
    {3598, "|W|The SEC recommends an HTML title tag and title content for iXBRL documents"},
    // The options page's lists.
    {3600, "Loose"},
    {3601, "Moderate"},
    {3602, "Strict"},
    {3603, "Custom"},
    {3610, "Default EDGAR Hybrid (3.2/CSS)"},
    {3611, "Default XHTML/XBRL EDGAR 1.0/3.2"},
    {3612, "Default HTML 3.2"},
    {3613, "Default HTML 4.01 Transitional (loose)"},
    {3614, "Default HTML 4.01 Strict"},
    {3615, "Default XHTML 1.0"},
    {3620, "Loose"},
    {3621, "W3C HTML Compliant"},
    {3622, "W3C XHTML/XML Compliant"},
};

const char* hv_messages_read(int id) { return support::find_table_string(hv_messages_table, id); }

}  // namespace

namespace hv_messages {

void register_strings() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    support::register_string_table(html_tools::instance(), hv_messages_read);
    register_hv_options_dialogs(html_tools::instance());
  });
}

}  // namespace hv_messages
