// The validator's texts.
#include "FrameWork/Tools/validator/hv_messages.h"

#include <mutex>

#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Tools/html/html_tools.h"

// The options page's dialog (hv_options_dialogs.rc).
int register_hv_options_dialogs(HINSTANCE module);

namespace {

// Each row pairs an id with its text, in strictly ascending order with gaps, such as 3403 and
// 3404. Ids may share a text: 3600 and 3620 are both "Loose", so look up by id. The conversions
// fix a caller's arguments in number, order and type: 3433 takes a character and two strings, 3435
// an integer and two strings, 3512 two strings for its two spots. A literal percent sign in a
// formatted text is doubled, as in 3507. Some texts begin with a letter between bars, which is
// stored as part of the text, so keep it when rewording.
const support::string_table_entry hv_messages_table[] = {
    {3001, "|X||Select a default DTD before continuing."},
    {3402, "Failure to quote value for \"%s\""},
    {3405, "Duplicate attribute \"%s\""},
    {3406, "Unprocessed conversion clues within document (will not affect filing, clues aid editing functions)"},
    {3407, "Annotation \"%s\" present within document, check annotations prior to filing"},
    {3409, "Syntax error in comment: %s (proper structure <!-- content --> with no '--' inside)"},
    {3410, "Error in field syntax for \"%s\", %s"},
    {3411, "|F|Element \"%s\" not defined in %s"},
    {3412, "Attribute \"%s\" not defined for element in selected HTML set (DTD)"},
    {3413, "Required attribute \"%s\" not found"},
    {3414, "|W|Tag should contain one of \"%s\""},
    {3415, "Attribute \"%s\" has been deprecated and is considered obsolete (consider using a CSS property)"},
    {3416, "Element \"%s\" does not allow for close (self contained element)"},
    {3417, "Unable to locate corresponding open tag for \"%s\""},
    {3418, "Tag nesting error \"%s\", the following were not closed prior to this tag:"},
    {3419, "     \"%s\" not closed"},
    {3420, "Failure to close tag \"%s\"%s"},
    {3421, "Failure to close previous tag \"%s\" at %d:%d (tag type cannot be nested)"},
    {3422, "Tag \"%s\" is out of context and cannot be nested under \"%s\""},
    {3423, "Blocks cannot be nested under inline elements (\"%s\" is within \"%s\")"},
    {3424, "Text (PCDATA) \"%s\" cannot be located in this context at this position"},
    {3425, "XHTML does not allow a table to be contained in a paragraph (<p><table>....</table></p>)"},
    {3426, "|F|Element \"%s\" not allowed for %s"},
    {3427, "Attributes not allowed on close elements"},
    {3428, "Expected \"/HTML\" at end of document, no further content will be examined"},
    {3429, "Additional content \"%s\" after \"/HTML\" is not allowed, no further content will be examined"},
    {3430, "Tag \"%s\" is out of context, must be nested in HTML header tags"},
    {3431, "Unknown or ill formed character entity '%s'"},
    {3432, "Control character \"%s\" may not display properly across various browsers"},
    {3433,
     "HTML escape character '%c' in word '%s' must be represented by a character entity '%s' (use Edit|Code|Adjust "
     "Character Entities utility to aid in correction)"},
    {3434, "|F|Control character %d in word '%s' (may represent a conversion problem)"},
    {3435,
     "|F|Non-ASCII character '%d' in word '%s' must be represented by a character entity '%s' (use Edit|Code|Adjust "
     "Character Entities utility to aid in correction)"},
    {3436,
     "Document contains tab characters which are not supported by browsers, use edit tools to reformat as "
     "appropriate"},
    {3437,
     "\"%s\" is a private use UNICODE character which will not display consistently on across browsers and hardware"},
    {3438, "|F|ASCII character %d in word '%s' is an invalid character"},
    {3439, "|A|Stopped scanning comment for errors"},
    {3440, "|F|Control character %d in space sequence"},
    {3441,
     "\"%s\" is out of range for UNICODE character and will not display consistently on across browsers and "
     "hardware"},
    {3443,
     "Non-W3C compliant name syntax for \"%s\" on attribute \"%s\" (must lead with a letter and may contain alpha, "
     "digit, '-' and '_')"},
    {3444, "Duplicate definition for name \"%s\" (originally defined at line %d position %d)"},
    {3445, "The DTD declaration should be the first item in the document"},
    {3446, "Validation Options Override: %s"},
    {3447, "A DTD or XML schema should be declared at the start of the file"},
    {3448, "XHTML style coding encountered (ie. <br /> style), assuming XHTML for the remainder of the document"},
    {3449, "Both an XML header (<?xml ...>) and an HTML document type (<!doctype ...>) have been specified"},
    {3450, "Duplicate an XML header (<?xml ...>) or HTML document type (<!doctype ...>)"},
    {3451, "Syntax error in DOCTYPE declaration %s"},
    {3454, "Failure to close element data group for \"%s\" (remainder of document not checked)"},
    {3455, "SGML/XML entity element \"%s\" not allowed"},
    {3456, "Element \"%s\" should only be declared once"},
    {3457, "Element \"%s\" in wrong context and cannot be included in the parent tag"},
    {3458,
     "Element \"%s\" contains empty element XML designator without spacing (<br/> vs <br /> is not accepted by many "
     "readers)"},
    {3461, "Element \"%s\" cannot be directly nested under the same element"},
    {3462, "Element \"%s\" must be nested under \"%s\""},
    {3463, "Element \"%s\" requires content %s"},
    {3464, "Element \"%s\" requires self close/empty element type (<br /> style) for XHTML/XML"},
    {3465, "Element \"%s\" cannot contain content"},
    {3466,
     "A comment contains Microsoft Office or SharePoint information that may interfere with later EDGAR document "
     "viewing, delete the comment before filing."},
    {3467,
     "A comment contains information that may interfere with later EDGAR document viewing, delete the comment before "
     "filing."},
    {3471, "CSS properties \"%s\" and \"%s\" are in conflict"},
    {3474, "Unable to locate external reference \"%s\" (%s)"},
    {3475, "Named position \"%s\" not found in \"%s\""},
    {3476, "Exact named position \"%s\" not found in \"%s\", text case did not match"},
    {3477, "|E|Anchor tags (bookmarks, links) cannot be nested (original defined at %d:%d)"},
    {3478, "|W|Link does not contain text (and will not be displayed unless altered by active content)"},
    {3480,
     "The document should be contained in an HTML tag group with heading and body (<HTML><HEAD> ...header... "
     "</HEAD><BODY> ...body... </BODY></HTML>)"},
    {3481, "File should contain a properly formatted HTML heading (<HEAD> ... </HEAD>)"},
    {3482, "File should contain a title within the HTML heading group (<TITLE> ... </TITLE>)"},
    {3483, "File should contain an HTML BODY group (<BODY> ...document... </BODY>)"},
    {3484, "In this context, the document should not contain any heading elements: \"%s\""},
    {3485, "Text appeared prior to a heading tag (\"<%s>\"), all text should be within <BODY>...</BODY> nest"},
    {3487, "|W|Meta tag must have one of 'charset', 'name' or 'http-equiv' attribute defined."},
    {3488, "|W|Meta tag must have 'charset' or 'name' attribute defined."},
    {3489, "|W|Meta 'content' attribute is required for the meta tag when using a 'name' or 'http-equiv'"},
    {3490, "|W|Meta 'scheme' should only be used with 'http-equiv' (scheme is also deprecated)"},
    {3491, "|W|Meta 'scheme' and 'content' attributes should not be used together"},
    {3492, "|W|Meta 'charset' should not have any other attributes"},
    {3493, "|W|Meta 'content' declared more than once"},
    {3497, "Table requires at least one row (TR)"},
    {3498, "Table row requires at least one cell (TH/TD)"},
    {3501, "|A|Attribute/Property \"%s\" in element <%s> is not generally accepted across common browsers"},
    {3502, "|W|Attribute/Property \"%s\" does not function for element <%s>"},
    {3503, "|W|Attribute/Property \"%s\" for element <%s> does not display consistently across browsers"},
    {3504,
     "|W|Symbol font \"%s\" may not universally display some browsers such as Firefox, mobile platforms and other "
     "browsers"},
    {3505, "|A|Font \"%s\" does not contain a generic fallback for serif or sans-serif (should be 'name, name, generic')"},
    {3506, "|W|Generic Font \"%s\" will not display consistently across common browsers."},
    {3507,
     "|W|A table width of 100%% and LEFT/RIGHT (wrap around) can have display problems (crashing or float issues) in "
     "Internet Explorer"},
    {3508,
     "|E|Tables with LEFT/RIGHT wrap around can have display problems (block and page ordering) in Chrome (as public "
     "EDGAR documents)"},
    {3509,
     "|A|Use a blank column to indent a table rather than right align as some browsers have block ordering issues on "
     "display"},
    {3511, "|W|Property \"%s\" in element <%s> is not supported in most browsers"},
    {3512, "|A|Some browsers and readers will not parse empty elements (<%s/> needs a space <%s />)"},
    {3513, "|W|Parameter \"%s\" conflicts with attribute \"%s\""},
    {3515, "|W|Microsoft Office Property \"%s\" in element <%s> is not supported in most browsers"},
    {3517, "|A|Font size of 0 does not display consistently across browsers"},
    {3518,
     "|W|Fractional attribute value \"%s\" for \"%s\" will not display consistently across browsers (in most cases "
     "they are truncated to whole values)"},
    {3519, "|A|Property \"%s\" in element <%s> is not supported in most browsers (not likely to impact display)"},
    {3521,
     "|W|Property \"%s\" does not have a unit specification, scalar or unitless values should be avoided and will "
     "cause problems if a DTD or XHTML is later specified"},
    {3571, "Use of full HTML entity types (&lt;R&gt;) is incorrect -- See EDGAR Filer Manual"},
    {3572, "|F|Failure to close revision tag (new open tag at line %d)"},
    {3573, "|F|Failure to close revision tag"},
    {3574, "|F|No corresponding open revision tag"},
    {3576,
     "Both character entity revisions and revision tags have been used. Use the Revision Tools to convert revisions"},
    {3577, "|W|Placement of tag 'in text' may result in spaces being placed in the final public document"},
    {3581, "|F|Prohibited attribute \"%s\" not allowed for %s"},
    {3582, "|F|XML empty element convention (ie., <HR />) not allowed for <%s>"},
    {3583, "|F|The EDGAR System requires a space prior to slash for empty element convention (ie., <%s />)"},
    {3584,
     "|F|The EDGAR System considers the words 'dynsrc, loop, loopdelay, start, src, and controls' in an image name or "
     "alt text as active/bad content (rename the file or remove the string \"%s\" and all references)"},
    {3585, "|F|Invalid character \"%c\" (%d) in Attribute/Property \"%s\", element <%s>"},
    {3586,
     "|F|The EDGAR System considers the words 'ftp, mailto, and target' in an anchor name as active content (rename "
     "the anchor or file \"%s\" and all references)"},
    {3587,
     "|F|The EDGAR System considers the words 'ftp, mailto, and target' in a reference name as active content "
     "(rename the anchor or file \"%s\" and all references)"},
    {3588, "|F|The EDGAR System does not accept XML or XHTML documents as HTML unless specified as iXBRL"},
    {3589,
     "File encoding can only be ASCII, current is UNICODE, open the file and 'save as' to overwrite and change the "
     "encoding"},
    {3590, "|F|Tags or anything like tags inside an HTML tag will result in suspension: %s"},
    {3591,
     "|W|Tag characters < and > can result in a suspension depending on how the EDGAR System interprets the field: "
     "%s"},
    {3592, "|F|Parameters not allowed for tag: %s"},
    {3593,
     "|E|EFM 5.2.5.3 requires '<meta http-equiv=\"Content-Type\" content=\"text/html\" />' to be located in the header "
     "for iXBRL files."},
    {3594, "|F|EFM 5.2.5.8 requires an <a> tag as a bookmark be nested under <HTML><BODY><DIV> for iXBRL files."},
    {3595, "|F|Prohibited text \"%s\" not allowed in this type of tag for %s"},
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

// Adapts the table to the form that register_string_table takes: a plain function from an id to a
// text. The array goes to the lookup as it is, without a separate count, so a new row needs no
// edit here. An id outside the table, such as 3408, gets whatever find_table_string gives for a
// miss; nothing is substituted at this point. The text comes back as a raw pattern, with its bar
// prefix and conversions still in place, so filling in the arguments is left to the code that
// reports the message.
const char* hv_messages_read(int id) { return support::find_table_string(hv_messages_table, id); }

}  // namespace

namespace hv_messages {

// The one function of this file that other code can call; the table and its reader have internal
// linkage, so their texts are reached through the registration made here. Call it before asking
// the string table for one of these ids or opening the options dialogs. Repeated calls from
// several entry points are fine: the first does the work and later ones return without registering
// again. It reports no status, so a caller can't learn from it whether it was the first.
void register_strings() {
  // The flag must outlive the call, hence static: a plain local would be new on each call, and the
  // registration would run every time. Its constructor is constexpr, so it is ready before any
  // code runs and does not depend on the order in which other static objects are set up. That lets
  // register_strings be called even from the start-up code of another source file as far as this
  // flag is concerned.
  static std::once_flag registered;
  // If two threads arrive together, one runs the lambda and the other waits until it has finished,
  // so both return with the registration done. A simple bool test would let both through, or let
  // the second go on too early. An exception leaving the lambda keeps the flag unset and the next
  // call tries again; a normal return, whatever the calls inside returned, closes it for good.
  // Nothing inside may call register_strings again, since that call would wait for itself.
  std::call_once(registered, [] {
    // Hands over the reader function, not the table, so texts are fetched by id when asked for.
    // The function lives as long as its module, which suits a registration that outlasts this
    // call. The texts go in ahead of the dialogs because ids 3600 to 3622 are list entries of the
    // options page; in this order they are available by the time the dialogs are known.
    support::register_string_table(html_tools::instance(), hv_messages_read);
    // Uses the same instance as the texts, so dialogs and strings belong to one module. It shares
    // the once-guard with the texts: the two are registered as a pair, and a further resource of
    // the validator that needs a single registration belongs in this lambda too.
    register_hv_options_dialogs(html_tools::instance());
  });
}

}  // namespace hv_messages
