// The published namespace URIs and W3C DTD addresses that the vocabularies
// name, in one place.
#pragma once

namespace published_uri {

// Gathers in one place the namespace names and DTD addresses that identify the XML, XHTML, XBRL
// and HTML vocabularies. They are plain C strings with no code behind them. XML matches namespace
// names character by character, so a changed letter, slash or year names a different vocabulary.
// Compare the text, for example with strcmp, since an equal string elsewhere has another pointer.
constexpr const char* xml = "http://www.w3.org/XML/1998/namespace";
// The final slash is part of this name, unlike the names around it.
constexpr const char* xmlns = "http://www.w3.org/2000/xmlns/";
constexpr const char* xml_schema = "http://www.w3.org/2001/XMLSchema";
constexpr const char* xml_schema_instance = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* xlink = "http://www.w3.org/1999/xlink";
constexpr const char* xhtml = "http://www.w3.org/1999/xhtml";
constexpr const char* inline_xbrl_10 = "http://www.xbrl.org/2008/inlineXBRL";
constexpr const char* inline_xbrl_11 = "http://www.xbrl.org/2013/inlineXBRL";
constexpr const char* xbrl_instance = "http://www.xbrl.org/2003/instance";
// The two dimension names use the host without "www", and the match depends on it.
constexpr const char* xbrl_dimensions_instance = "http://xbrl.org/2006/xbrldi";
constexpr const char* xbrl_dimensions_taxonomy = "http://xbrl.org/2005/xbrldt";
constexpr const char* iso4217 = "http://www.xbrl.org/2003/iso4217";
constexpr const char* ixt_2015 = "http://www.xbrl.org/inlineXBRL/transformation/2015-02-26";
constexpr const char* ixt_sec_2015 = "http://www.sec.gov/inlineXBRL/transformation/2015-08-31";
constexpr const char* xbrl_linkbase = "http://www.xbrl.org/2003/linkbase";
// The SEC's EDGAR schemas live under this stem ("common", "coreg", ...).
constexpr const char* edgar_stem = "http://www.sec.gov/edgar/";
// Equals edgar_stem followed by "coreg"; keep the two in step.
constexpr const char* edgar_coregistrant = "http://www.sec.gov/edgar/coreg";

constexpr const char* dtd_xhtml10_strict = "http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd";
constexpr const char* dtd_xhtml10_frameset = "http://www.w3.org/TR/xhtml1/DTD/xhtml1-frameset.dtd";
constexpr const char* dtd_xhtml10_transitional = "http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd";
constexpr const char* dtd_xhtml11 = "http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd";
constexpr const char* dtd_xhtml_basic11 = "http://www.w3.org/TR/xhtml-basic/xhtml-basic11.dtd";
constexpr const char* dtd_html401_strict = "http://www.w3.org/TR/html4/strict.dtd";
constexpr const char* dtd_html401_frameset = "http://www.w3.org/TR/html4/frameset.dtd";
// "Loose" is the file name W3C gave the Transitional DTD of HTML 4.01.
constexpr const char* dtd_html401_loose = "http://www.w3.org/TR/html4/loose.dtd";

}  // namespace published_uri
