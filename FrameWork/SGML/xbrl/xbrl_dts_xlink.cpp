// The XLink object table of a taxonomy load: every locator, resource, arc,
// extended link, role and arcrole reference and role type of the linkbases
// becomes one eight-word record whose texts live in the load's link pool.
// Nothing is resolved here; the relationships are built from the table once
// every file is read.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_dts.h"
#include "FrameWork/SGML/xbrl/xbrl_dts_file.h"
#include "FrameWork/SGML/xbrl/xbrl_text.h"
#include "FrameWork/SGML/xbrl/xbrl_xsd_load.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Numbers as the tokenizer's value word: hundredths in 26 bits of two's
// complement (bit 25 the sign), unit bits 0.
uint32_t value_word(const char* text) {
  // "1.0" gives 100 and "-1" gives 0x3FFFF9C, which is -100 in 26 bits. Only values from
  // -335544.32 to 335544.31 fit; the mask drops the higher bits of larger ones.
  if (!text) return 0;
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  // Text with no leading number, and infinities or NaN, which llround cannot convert, count as 0.
  // Text after a number is ignored.
  if (end == text || !std::isfinite(value)) return 0;
  const long long hundredths = std::llround(value * 100.0);
  return static_cast<uint32_t>(hundredths) & 0x3FFFFFFu;
}

// The element part of an href: after the first "#", and inside
// "element(...)" when written so; empty without a "#".
std::string element_part(const char* href) {
  if (!href) return std::string();
  const char* hash = std::strchr(href, '#');
  if (!hash) return std::string();
  std::string part = hash + 1;
  if (part.rfind("element(", 0) == 0) {
    // Cuts at the first closing parenthesis, or takes the rest when there is none:
    // "a.xsd#element(x)" gives "x".
    const size_t close = part.find(')', 8);
    part = part.substr(8, close == std::string::npos ? std::string::npos : close - 8);
  }
  return part;
}

// Builds one record: the constructor sets the type, the caller fills the words it needs, and keep
// appends the result. Text words are offsets into the link pool with 0 for an absent text, which
// is what the callers' keep tests look at. Texts enter the pool before that test, so a dropped
// record still leaves its texts there.
struct object_builder {
  xsd_load_s* request;
  xsd_file_s* file;
  xli_object_s object{};

  object_builder(xsd_load_s* r, uint32_t type) : request(r), file(r->file) { object.type = type; }

  int32_t text(const char* value) { return value && value[0] ? request->link_pool->add(value) : 0; }
  int32_t text(const std::string& value) { return value.empty() ? 0 : request->link_pool->add(value); }
  // A label, from or to text with the link's number behind it.
  int32_t label(const char* value) {
    if (!value || !value[0]) return 0;
    // XLink labels are unique only within their extended link. With link_id "12" the label "Cash"
    // is stored as "Cash12", and since locators, resources and arcs of a link all add the same
    // number, they still match each other but not those of other links.
    return request->link_pool->add(std::string(value) + request->link_id);
  }
  const char* attribute(const char* local) { return xsd_file::attribute(file, local); }
  void prohibited() {
    if (const char* use = attribute("use"))
      if (xm_text::equal_nc(use, "prohibited")) object.flags |= XLI_FLAG_PROHIBITED;
  }
  // Appends the record when the test holds; the record's index, or -1.
  int keep(bool kept) {
    // A record that fails the test gives -1, which callers treat as nothing to store, while
    // running out of memory gives ERROR_MEMORY. Both are negative, so an index of 0 or more means
    // the record exists.
    if (!kept) return -1;
    try {
      request->links->push_back(object);
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
    return static_cast<int>(request->links->size()) - 1;
  }
};

// Folds a stored index and a dropped record into 0, so an incomplete construct does not stop the
// load and only lack of memory does.
int keep_result(int index) { return index == ERROR_MEMORY ? ERROR_MEMORY : 0; }

}  // namespace

// link_role is the pool offset handed out by extended_link, so a locator shares the role text of
// its link instead of adding it again.
int xbrl_dts::process_locator(xsd_load_s* request, int32_t link_role, uint32_t type) {
  object_builder b(request, type);
  b.object.dat1 = b.text(element_part(b.attribute("href")));
  b.object.dat2 = b.label(b.attribute("label"));
  b.object.role = link_role;
  return keep_result(b.keep(b.object.dat1 || b.object.dat2));
}

int xbrl_dts::process_label(xsd_load_s* request, int* text_object) {
  object_builder b(request, XLI_LABEL);
  b.object.dat1 = b.label(b.attribute("label"));
  b.object.role = b.text(b.attribute("role"));
  const int index = b.keep(b.object.dat1 != 0);
  // Tells the caller which record the element's text belongs to. A self-closed element has no text
  // to follow, so it reports -1 even though its record is kept.
  if (text_object) *text_object = index >= 0 && !xsd_file::is_self_closed(request->file) ? index : -1;
  return keep_result(index);
}

int xbrl_dts::process_labelarc(xsd_load_s* request) {
  object_builder b(request, XLI_LABEL_ARC);
  b.object.dat1 = b.label(b.attribute("from"));
  b.object.dat2 = b.label(b.attribute("to"));
  return keep_result(b.keep(b.object.dat1 || b.object.dat2));
}

// Only the id decides whether the record is kept; a role type without one is dropped even when it
// has a roleURI.
int xbrl_dts::process_roletype(xsd_load_s* request, int* text_object) {
  object_builder b(request, XLI_ROLE_TYPE);
  b.object.dat1 = b.text(b.attribute("id"));
  b.object.role = b.text(b.attribute("roleURI"));
  const int index = b.keep(b.object.dat1 != 0);
  if (text_object) *text_object = index >= 0 ? index : -1;
  return keep_result(index);
}

int xbrl_dts::process_roleref(xsd_load_s* request, uint32_t type) {
  object_builder b(request, type);
  b.object.dat1 = b.text(b.attribute("roleURI"));
  b.object.dat2 = b.text(element_part(b.attribute("href")));
  return keep_result(b.keep(b.object.dat1 || b.object.dat2));
}

int xbrl_dts::process_arcroleref(xsd_load_s* request) {
  object_builder b(request, XLI_ARCROLE_REF);
  b.object.dat1 = b.text(b.attribute("arcroleURI"));
  b.object.dat2 = b.text(element_part(b.attribute("href")));
  return keep_result(b.keep(b.object.dat1 || b.object.dat2));
}

namespace {

// Opens an extended link and must run before its locators and arcs, because it sets the number
// their labels carry. That number is the count of records so far, and storing the link's own
// record raises it, so the next link gets a different one.
int extended_link(xsd_load_s* request, uint32_t type, bool titled, int32_t* link_role) {
  std::snprintf(request->link_id, sizeof request->link_id, "%zu", request->links->size());
  object_builder b(request, type);
  b.object.dat1 = b.text(b.attribute("role"));
  if (titled) b.object.dat2 = b.text(b.attribute("title"));
  const int index = b.keep(b.object.dat1 != 0);
  // Without a role the link has no record and its children get role 0, but their labels still
  // carry the new number.
  if (link_role) *link_role = index >= 0 ? b.object.dat1 : 0;
  return keep_result(index);
}

}  // namespace

int xbrl_dts::process_presentationlink(xsd_load_s* request, int32_t* link_role) {
  return extended_link(request, XLI_PRESENTATION_LINK, true, link_role);
}
int xbrl_dts::process_definitionlink(xsd_load_s* request, int32_t* link_role) {
  return extended_link(request, XLI_DEFINITION_LINK, true, link_role);
}
int xbrl_dts::process_calculationlink(xsd_load_s* request, int32_t* link_role) {
  return extended_link(request, XLI_CALCULATION_LINK, true, link_role);
}
int xbrl_dts::process_referencelink(xsd_load_s* request, int32_t* link_role) {
  return extended_link(request, XLI_REFERENCE_LINK, false, link_role);
}

int xbrl_dts::process_presentationarc(xsd_load_s* request, int32_t link_role) {
  object_builder b(request, XLI_PRESENTATION_ARC);
  b.object.dat1 = b.label(b.attribute("from"));
  b.object.dat2 = b.label(b.attribute("to"));
  b.object.role = link_role;
  b.object.dat3 = b.text(b.attribute("order"));
  b.object.dat4 = b.text(b.attribute("preferredLabel"));
  // Hundredths are reduced to whole units here: "2" becomes 200 and is stored as 2. The
  // calculation arc keeps its priority in hundredths, so the two words are not directly
  // comparable.
  b.object.dat5 = static_cast<int32_t>(value_word(b.attribute("priority")) / 100u);
  b.prohibited();
  return keep_result(b.keep(b.object.dat1 || b.object.dat2));
}

int xbrl_dts::process_definitionarc(xsd_load_s* request, int32_t link_role) {
  object_builder b(request, XLI_DEFINITION_ARC);
  b.object.dat1 = b.label(b.attribute("from"));
  b.object.dat2 = b.label(b.attribute("to"));
  b.object.role = link_role;
  b.object.dat3 = b.text(b.attribute("order"));
  b.object.dat4 = b.text(b.attribute("arcrole"));
  b.object.dat5 = b.text(b.attribute("targetRole"));
  // Without contextElement, or with some other value, neither flag is set.
  if (const char* context = b.attribute("contextElement")) {
    if (xm_text::equal_nc(context, "segment")) b.object.flags |= XLI_FLAG_SEGMENT;
    if (xm_text::equal_nc(context, "scenario")) b.object.flags |= XLI_FLAG_SCENARIO;
  }
  b.prohibited();
  return keep_result(b.keep(b.object.dat1 || b.object.dat2));
}

int xbrl_dts::process_calculationarc(xsd_load_s* request, int32_t link_role) {
  object_builder b(request, XLI_CALCULATION_ARC);
  b.object.dat1 = b.label(b.attribute("from"));
  b.object.dat2 = b.label(b.attribute("to"));
  b.object.role = link_role;
  b.object.dat3 = b.text(b.attribute("order"));
  // Weight is kept as a 26-bit value word, not as pool text like the order: a weight of "-1" is
  // stored as 0x3FFFF9C and has to be sign-extended from bit 25 when read.
  b.object.dat4 = static_cast<int32_t>(value_word(b.attribute("weight")));
  b.object.dat5 = static_cast<int32_t>(value_word(b.attribute("priority")));
  b.prohibited();
  return keep_result(b.keep(b.object.dat1 || b.object.dat2));
}

// Unlike the three arcs above, this one does not look at use, so XLI_FLAG_PROHIBITED is never set
// on it.
int xbrl_dts::process_referencearc(xsd_load_s* request, int32_t link_role) {
  object_builder b(request, XLI_REFERENCE_ARC);
  b.object.dat1 = b.label(b.attribute("from"));
  b.object.dat2 = b.label(b.attribute("to"));
  b.object.role = link_role;
  b.object.dat3 = b.text(b.attribute("order"));
  b.object.dat4 = b.text(b.attribute("arcrole"));
  return keep_result(b.keep(b.object.dat1 || b.object.dat2));
}

int xbrl_dts::process_referenceref(xsd_load_s* request) {
  // A reference consists of its child elements, so an empty one leaves no record at all.
  if (xsd_file::is_self_closed(request->file)) return 0;
  object_builder b(request, XLI_REFERENCE);
  b.object.dat1 = b.label(b.attribute("label"));
  b.object.role = b.text(b.attribute("role"));
  // Comes after label and role because collecting the parts moves the reader past the start tag.
  // The parts are collected even when the missing label then drops the record.
  b.object.dat2 = request->link_pool->add(xsd_file::collect_reference(request->file));
  return keep_result(b.keep(b.object.dat1 != 0));
}

int xbrl_dts::process_footnote(xsd_load_s* request, int* text_object) {
  object_builder b(request, XLI_FOOTNOTE);
  // Footnote labels are stored without the link number, and process_footnotearc stores its ends
  // the same way. The two have to stay alike, or arcs would no longer match their footnotes.
  b.object.dat1 = b.text(b.attribute("label"));
  const int index = b.keep(b.object.dat1 != 0);
  if (text_object) *text_object = index >= 0 && !xsd_file::is_self_closed(request->file) ? index : -1;
  return keep_result(index);
}

int xbrl_dts::process_footnotearc(xsd_load_s* request) {
  object_builder b(request, XLI_FOOTNOTE_ARC);
  b.object.dat1 = b.text(b.attribute("from"));
  b.object.dat2 = b.text(b.attribute("to"));
  b.object.dat3 = b.text(b.attribute("order"));
  return keep_result(b.keep(b.object.dat1 || b.object.dat2));
}
