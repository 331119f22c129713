// Content tests that tell the EDGAR XML documents apart once a head is known
// to be XML: the form submissions by their submission type, the documents
// that travel with them (information tables, ABS asset data, SDR exhibits,
// ownership documents), other EDGARLink Online submissions, RSD and RSS.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/filetypes/file_types_detect_detail.h"
#include "FrameWork/Support/filetypes/file_types_namespaces.h"
#include "FrameWork/Support/strings/xstring_ascii.h"

using namespace file_types_detect;

namespace {

// Recognises EDGAR and feed documents by walking the head's markup tokens in search of a
// submission type, a root element or a namespace. Each test starts its own token_reader at the
// beginning of control->text, so the tests share no scan state. A test that returns 1 has set the
// file type and left a description in the record; one that returns 0 has not touched the record.
// Most form tests only hand a list of types to submission_form, which relies on
// find_submission_type. is_xml_edgarlink_online accepts nearly any type, so a specific form test
// has to run before it to win.
constexpr int TEXT_TOKEN_LIMIT = 50;

using xString::detail::equal_no_case;

std::string cut(const char* text, size_t most) {
  std::string s(text);
  if (s.size() > most) s.resize(most);
  return s;
}

// The submission-type pattern: the first word of the submissionType
// element's text, or "" when a <contact> element comes first (when asked to
// stop there) or the scan found none in time. False: not this form.
bool find_submission_type(signature_control_s* control, bool stop_at_contact, bool two_words, std::string& type) {
  type.clear();
  token_reader words(control->text, 1024);
  // The first token is read ahead of the loop, so it is tested for the element but not counted as
  // text.
  if (words.next() < 0) return false;
  int text_tokens = 0;
  for (;;) {
    // Matching the tail of the tag accepts a prefixed element as well as "<submissionType>", but
    // not a start tag that carries attributes.
    if (contains(words.word(), "submissionType>")) {
      // Text that ends right after the tag gives true with an empty type, which both callers treat
      // as no match.
      if (words.next() < 0) return true;
      if (!two_words) {
        type = cut(words.word(), 127);
        return true;
      }
      if (!words.is_tag()) {
        type = cut(words.word(), 127);
        // "SCHEDULE" followed by "13D/A" becomes "SCHEDULE 13D/A". If a tag follows the first
        // word, that word alone is the type. The cut is repeated because joining can exceed 127
        // characters.
        if (words.next() >= 0 && !words.is_tag()) type = cut((type + " " + words.word()).c_str(), 127);
      }
      return true;
    }
    if (words.next() < 0) return false;
    if (words.is_text()) text_tokens++;
    if (stop_at_contact && std::strcmp(words.word(), "<contact>") == 0) return true;
    // Fifty text tokens before the element are tolerated; the 51st gives up, so a long document
    // without a submission type is not scanned to its end.
    if (text_tokens > TEXT_TOKEN_LIMIT) return false;
  }
}

// Ties a list of submission types to the verdict it leads to. submission_form tries the rows in
// order and stops at the first match, so a type listed in two rows would take the first row's
// code.
struct form_row_s {
  const char* const* types;  // ended by null
  uint32_t code;
  const char* description;
};

// Steps 2 to 4 of the pattern for one test's rows.
int submission_form(signature_control_s* control, std::initializer_list<form_row_s> rows, bool two_words = false) {
  std::string type;
  // Stopping at <contact> leaves the type empty, so a form whose contact precedes its submission
  // type ends here with 0.
  if (!find_submission_type(control, true, two_words, type) || type.empty()) return 0;
  // The whole type must match, ignoring case: "13f-hr/a" matches "13F-HR/A", while "13F-HR/B"
  // matches nothing. Amendments and withdrawals therefore need entries of their own.
  for (const form_row_s& row : rows)
    for (const char* const* t = row.types; *t; t++)
      if (equal_no_case(type.c_str(), *t)) {
        control->data->f_type = row.code;
        set_description(control, row.description);
        // Called after the file type and description are set. The null second argument is where
        // is_xml_form_ta passes a schema version.
        file_types::get_edgar_stats(control, nullptr);
        return 1;
      }
  return 0;
}

// The closing null in this and the following lists is what ends the loop in submission_form; a
// list without it would be read past its end.
const char* const types_13f[] = {"13F-HR", "13F-HR/A", "13F-NT", "13F-NT/A", "13F-CTR", "13F-CTR/A", nullptr};
const char* const types_13h[] = {"13H", "13H-A", "13H-I", "13H-Q", "13H-R", "13H-T", nullptr};
const char* const types_144[] = {"144", "144/A", nullptr};
const char* const types_17a[] = {"X-17A-5", "X-17A-5/A", nullptr};
const char* const types_17h[] = {"17HACON", "17HACON/A", "17HQCON", "17HQCON/A", nullptr};
const char* const types_24f2[] = {"24F-2NT", "24F-2NT/A", nullptr};
const char* const types_ats[] = {"ATS-N", "ATS-N/MA", "ATS-N/UA", "ATS-N/CA", "ATS-N/OFA", "ATS-N-C", "ATS-N-W", nullptr};
const char* const types_cfp[] = {"CFPORTAL", "CFPORTAL/A", "CFPORTAL-W", nullptr};
const char* const types_c[] = {"C",      "C-W",      "C-U",    "C-U-W",    "C/A",  "C/A-W", "C-AR",
                               "C-AR-W", "C-AR/A",   "C-AR/A-W", "C-TR",   "C-TR-W", nullptr};
const char* const types_ma[] = {"MA", "MA-A", "MA/A", "MA-I", "MA-I/A", "MA-W", nullptr};
const char* const types_ncen[] = {"N-CEN", "N-CEN/A", nullptr};
const char* const types_ncr[] = {"N-CR", "N-CR/A", nullptr};
const char* const types_nmfp[] = {"N-MFP", "N-MFP/A", nullptr};
const char* const types_nmfp1[] = {"N-MFP1", "N-MFP1/A", "N-MFP2", "N-MFP2/A", "N-MFP3", "N-MFP3/A", nullptr};
const char* const types_nport[] = {"NPORT-P", "NPORT-P/A", "NPORT-NP", "NPORT-NP/A", nullptr};
const char* const types_npx[] = {"N-PX", "N-PX/A", "N-PX CTR", "N-PX CTR/A", nullptr};
const char* const types_sdr[] = {"SDR", "SDR-A", "SDR/A", "SDR-W", nullptr};
const char* const types_sho[] = {"SHO", "SHO/A", nullptr};
const char* const types_13dg[] = {"SCHEDULE 13D", "SCHEDULE 13D/A", "SCHEDULE 13G", "SCHEDULE 13G/A", nullptr};
const char* const types_rega[] = {"1-A", "1-A/A", "DOS", "DOS/A", "1-A POS", "1-K", "1-K/A", "1-Z", "1-Z/A", nullptr};

// Information tables: the root element and its namespace in one token.
int information_table(signature_control_s* control, const char* root, ns_id ns, uint32_t code,
                      const char* description) {
  // Unlike submission_form, this needs no submission type and does not call get_edgar_stats.
  token_reader words(control->text, 1024);
  int text_tokens = 0;
  while (words.next() >= 0) {
    const char* word = words.word();
    // Root name and namespace must stand in the same token, whatever the prefix. A namespace
    // declared on another element does not count.
    if (contains(word, root) && contains(word, namespace_uri(ns))) {
      control->data->f_type = code;
      set_description(control, description);
      return 1;
    }
    if (words.is_text() && ++text_tokens > TEXT_TOKEN_LIMIT) return 0;
  }
  return 0;
}

}  // namespace

int file_types::is_xml_form_13f(signature_control_s* c) {
  return submission_form(c, {{types_13f, FT_XML_FORM_13F, "EDGAR Form 13F"}});
}
int file_types::is_xml_form_13h(signature_control_s* c) {
  return submission_form(c, {{types_13h, FT_XML_FORM_13H, "EDGAR Form 13H"}});
}
int file_types::is_xml_form_144(signature_control_s* c) {
  return submission_form(c, {{types_144, FT_XML_FORM_144, "EDGAR Form 144"}});
}
int file_types::is_xml_form_17(signature_control_s* c) {
  return submission_form(c, {{types_17a, FT_XML_FORM_17A, "EDGAR Form X-17A-5"}});
}
int file_types::is_xml_form_17h(signature_control_s* c) {
  return submission_form(c, {{types_17h, FT_XML_FORM_17H, "EDGAR Form 17-H"}});
}
int file_types::is_xml_form_24f_2(signature_control_s* c) {
  return submission_form(c, {{types_24f2, FT_XML_FORM_24F_2, "EDGAR Form 24F-2NT"}});
}
int file_types::is_xml_form_ats(signature_control_s* c) {
  return submission_form(c, {{types_ats, FT_XML_FORM_ATS, "EDGAR Form ATS-N"}});
}
int file_types::is_xml_form_cfp(signature_control_s* c) {
  return submission_form(c, {{types_cfp, FT_XML_FORM_CFP, "EDGAR Form CFPORTAL"}});
}
int file_types::is_xml_form_c(signature_control_s* c) {
  return submission_form(c, {{types_c, FT_XML_FORM_C, "EDGAR Form C"}});
}
int file_types::is_xml_form_ma(signature_control_s* c) {
  return submission_form(c, {{types_ma, FT_XML_FORM_MA, "EDGAR Form MA"}});
}
int file_types::is_xml_form_n_cen(signature_control_s* c) {
  return submission_form(c, {{types_ncen, FT_XML_FORM_N_CEN, "EDGAR Form N-CEN"}});
}
int file_types::is_xml_form_n_cr(signature_control_s* c) {
  return submission_form(c, {{types_ncr, FT_XML_FORM_N_CR, "EDGAR Form N-CR"}});
}
int file_types::is_xml_form_n_mfp(signature_control_s* c) {
  // "N-MFP/A" takes the first code and "N-MFP2/A" the second, though both show the same
  // description.
  return submission_form(c, {{types_nmfp, FT_XML_FORM_N_MFP, "EDGAR Form N-MFP"},
                             {types_nmfp1, FT_XML_FORM_N_MFP1, "EDGAR Form N-MFP"}});
}
int file_types::is_xml_form_n_port(signature_control_s* c) {
  return submission_form(c, {{types_nport, FT_XML_FORM_N_PORT, "EDGAR Form N-PORT"}});
}
int file_types::is_xml_form_n_px(signature_control_s* c) {
  return submission_form(c, {{types_npx, FT_XML_FORM_N_PX, "EDGAR Form N-PX"}});
}
int file_types::is_xml_form_sdr(signature_control_s* c) {
  return submission_form(c, {{types_sdr, FT_XML_FORM_SDR, "EDGAR Form SDR"}});
}
int file_types::is_xml_form_sho(signature_control_s* c) {
  return submission_form(c, {{types_sho, FT_XML_FORM_SHO, "EDGAR Form SHO"}});
}
int file_types::is_xml_schedule_13dg(signature_control_s* c) {
  // The types of this list have two words, so both are read; the first alone would be "SCHEDULE"
  // and match no entry.
  return submission_form(c, {{types_13dg, FT_XML_SCH_13DG, "EDGAR Schedule 13D/G"}}, true);
}
int file_types::is_xml_regulation_a(signature_control_s* c) {
  // Only the first word is read here, so a "1-A POS" submission is recognised through the entry
  // "1-A".
  return submission_form(c, {{types_rega, FT_XML_REG_A, "EDGAR Regulation A"}});
}

int file_types::is_xml_form_13f_table(signature_control_s* c) {
  return information_table(c, "informationTable", NS_EDGAR_13F_TABLE, FT_XML_FORM_13F_TAB, "EDGAR Form 13F Table");
}

int file_types::is_xml_form_n_px_pvr(signature_control_s* c) {
  return information_table(c, "proxyVoteTable", NS_EDGAR_N_PX_VOTE, FT_XML_FORM_N_PX_PVR, "EDGAR Form N-PX ");
}

// Scores the elements seen up to the end of the first issuer address instead of trusting the type
// alone. A head that stops before "</issuerAddress>" gives 0, whatever the score.
int file_types::is_xml_form_d(signature_control_s* control) {
  token_reader words(control->text, 1024);
  int score = 0, text_tokens = 0;
  std::string type;
  if (words.next() < 0) return 0;
  for (;;) {
    const char* word = words.word();
    if (std::strcmp(word, "</issuerAddress>") == 0) break;
    if (std::strcmp(word, "<primaryIssuer>") == 0 || std::strcmp(word, "<cik>") == 0 ||
        std::strcmp(word, "<issuerAddress>") == 0)
      score++;
    if (contains(word, "submissionType>")) {
      score++;
      if (words.next() < 0) return 0;
      type = cut(words.word(), 127);
      // The end tag also contains "submissionType>". Without this extra read it would come up in
      // the next round, add a second point and replace the type.
      if (words.next() < 0) return 0;  // the end tag
    }
    if (words.next() < 0) return 0;
    if (words.is_text() && ++text_tokens > TEXT_TOKEN_LIMIT) return 0;
  }
  // Submission type, primary issuer, CIK and issuer address give 4 points, so one of them may be
  // absent. If that is the submission type, the type is empty and its first character is 0, which
  // fails the letter test. "D" and "D/A" both pass.
  if (score < 3 || (type[0] != 'D' && type[0] != 'd')) return 0;
  control->data->f_type = FT_XML_FORM_D;
  set_description(control, "EDGAR Form D");
  get_edgar_stats(control, nullptr);
  return 1;
}

// Looks for an asset data root within the first 20 tokens and lets its default namespace choose
// the asset class. All classes share one description; the class and the schema go to the meta
// fields.
int file_types::is_xml_form_abs(signature_control_s* control) {
  static const struct {
    ns_id ns;
    uint32_t code;
    const char* asset_class;
    const char* schema;
  } rows[] = {{NS_ABS_AUTO_LEASE, FT_XML_ABS_AUTOLEASE, "Auto Leases", "EDGAR Schema"},
              {NS_ABS_AUTO_LOAN, FT_XML_ABS_AUTOLOAN, "Auto Loans", "EDGAR Schema"},
              {NS_ABS_CMBS, FT_XML_ABS_CMBS, "Commercial Mortgages", "EDGAR Schema"},
              {NS_ABS_DEBT_SECURITIES, FT_XML_ABS_DS, "Debt Securities", "EDGAR Schema"},
              {NS_ABS_RMBS, FT_XML_ABS_RMBS, "Residential Mortgages", "EDGAR Schema"},
              {NS_ABS_NOTES, FT_XML_ABS_NOTES, "Disclusore Notes", "Quorvane Schema"}};
  token_reader words(control->text, 4096);
  bool declaration = false;
  int text_tokens = 0;
  char name[256], xmlns[256];
  for (int n = 0; n < 20; n++) {
    if (words.next() < 0) return 0;
    const char* word = words.word();
    if (word[0] != '<') {
      // Two text tokens ahead of the root are tolerated; the third ends the test.
      if (++text_tokens >= 3) return 0;
      continue;
    }
    if (contains(word, "?xml")) declaration = true;
    local_name(word, name);
    if (std::strcmp(name, "assetData") != 0 && std::strcmp(name, "assetDataNotes") != 0) continue;
    // The result can be ignored because a missing attribute leaves xmlns empty rather than unset.
    tag_attribute(word, "xmlns", xmlns, sizeof xmlns);
    for (const auto& row : rows) {
      if (std::strcmp(xmlns, namespace_uri(row.ns)) != 0) continue;
      // A known namespace is not enough: the XML declaration must have come before the root.
      if (!declaration) return 0;
      file_data_s* data = control->data;
      data->f_type = row.code;
      set_description(control, "Form ABS XML Data");
      // Must come before the store_meta calls. It drops what earlier tests stored and points the
      // fields not set below, such as author, at the empty string.
      restart_meta(control);
      store_meta(control, &data->title, "Document ABS");
      store_meta(control, &data->description, row.asset_class);
      store_meta(control, &data->comments, row.schema);
      return 1;
    }
    // The first asset data element decides; with an unlisted namespace no later token is tried.
    return 0;
  }
  return 0;
}

int file_types::is_xml_form_sdr_exhibit(signature_control_s* control) {
  static const struct {
    const char* root;
    const char* part;
    uint32_t code;
    const char* description;
  } rows[] = {{"controllingPersons", "sdr/exhibita", FT_XML_FORM_SDR_EX_A, "EDGAR Form SDR Exhibit A"},
              {"chiefComplianceOfficers", "sdr/exhibitb", FT_XML_FORM_SDR_EX_B, "EDGAR Form SDR Exhibit B"},
              {"directorGovernors", "sdr/exhibitc", FT_XML_FORM_SDR_EX_C, "EDGAR Form SDR Exhibit C"},
              {"affiliates", "sdr/exhibitg", FT_XML_FORM_SDR_EX_G, "EDGAR Form SDR Exhibit G"},
              {"serviceProviderContracts", "sdr/exhibiti", FT_XML_FORM_SDR_EX_I, "EDGAR Form SDR Exhibit I"},
              {"subscriberInformation", "sdr/exhibitt", FT_XML_FORM_SDR_EX_T, "EDGAR Form SDR Exhibit T"}};
  // The closing quote is left out on purpose of the match, so the attribute's value may continue
  // after this URI. The search over the plain text also turns most other documents away before any
  // token is read.
  std::string attribute = std::string("xmlns=\"") + namespace_uri(NS_EDGAR_SDR_EXHIBIT);
  if (!contains(control->text, attribute.c_str())) return 0;
  token_reader words(control->text, 1024);
  char name[256], value[256];
  if (words.next() < 0) return 0;
  local_name(words.word(), name);
  // The very first token must be an XML declaration with both a version and an encoding. The
  // values themselves are not checked, and value is reused for the namespace below.
  if (std::strcmp(name, "?xml") != 0 || !tag_attribute(words.word(), "version", value, sizeof value) ||
      !tag_attribute(words.word(), "encoding", value, sizeof value))
    return 0;
  // The root must be the second token; a comment between it and the declaration gives the name
  // "!--" and so no match.
  if (words.next() < 0) return 0;
  local_name(words.word(), name);
  tag_attribute(words.word(), "xmlns", value, sizeof value);
  // Root and namespace must agree on the exhibit: "affiliates" with "sdr/exhibitc" gives 0.
  for (const auto& row : rows)
    if (std::strcmp(name, row.root) == 0 && contains(value, row.part)) {
      control->data->f_type = row.code;
      set_description(control, row.description);
      return 1;
    }
  return 0;
}

// Gathers the namespace, schema version and submission type in one pass and judges them
// afterwards. The namespace names the form; the version does so only when the namespace is missing
// or unknown.
int file_types::is_xml_form_ta(signature_control_s* control) {
  token_reader words(control->text, 1024);
  std::string ns, version, type;
  int text_tokens = 0, tags = 0;
  char name[256], value[128];
  while (words.next() >= 0) {
    const char* word = words.word();
    if (word[0] != '<') {
      // The second text token ends the test. The version and the type are read by the calls below
      // and do not count.
      if (++text_tokens >= 2) return 0;
      continue;
    }
    local_name(word, name);
    // Comments are skipped before the tag count, so they do not use up the 21 tags allowed.
    if (std::strcmp(name, "!--") == 0) continue;
    if (std::strcmp(name, "edgarSubmission") == 0 && tag_attribute(word, "xmlns", value, sizeof value)) ns = value;
    if (std::strcmp(name, "schemaVersion") == 0 && words.next() >= 0) version = cut(words.word(), 127);
    if (std::strcmp(name, "submissionType") == 0) {
      if (words.next() >= 0) type = cut(words.word(), 127);
      break;
    }
    // Leaving here keeps what was gathered, but the type is still empty and the check against the
    // accepted types then returns 0.
    if (++tags >= 21) break;
  }
  if (ns.empty() && version.empty()) return 0;
  std::string form;
  if (ns == namespace_uri(NS_EDGAR_TA_1)) form = "Form TA-1";
  else if (ns == namespace_uri(NS_EDGAR_TA_2)) form = "Form TA-2";
  else if (ns == namespace_uri(NS_EDGAR_TA_W)) form = "Form TA-W";
  if (form.empty()) {
    static const char* const versions[][2] = {
        {"X0304", "Form TA-1"}, {"X0505", "Form TA-2"}, {"X0106", "Form TA-2"}, {"X0104", "Form TA-W"}};
    for (const auto& row : versions)
      if (version == row[0]) form = row[1];
  }
  if (form.empty()) return 0;
  bool accepted = false;
  for (const char* t : {"TA-1", "TA-1/A", "TA-2", "TA-2/A", "TA-W"})
    if (equal_no_case(type.c_str(), t)) accepted = true;
  if (!accepted) return 0;
  control->data->f_type = FT_XML_FORM_TA;
  // Namespace of TA-1, type "TA-1/A" and no version give "Form TA-1 (TA-1/A)"; with a schema
  // version present " Archive" is added. The type keeps the document's own spelling.
  std::string description = form + " (" + type + ")" + (version.empty() ? "" : " Archive");
  set_description(control, description.c_str());
  get_edgar_stats(control, version.c_str());
  return 1;
}

int file_types::is_xml_edgarlink_online(signature_control_s* control) {
  std::string type;
  // The scan does not stop at <contact>, so a type that follows the contact, which the form tests
  // miss, is still found here.
  if (!find_submission_type(control, false, false, type) || type.empty()) return 0;
  // Only these two types are turned away. "N-MFP1" and later ones would take the general code if
  // is_xml_form_n_mfp had not been tried first.
  if (equal_no_case(type.c_str(), "N-MFP") || equal_no_case(type.c_str(), "N-MFP/A")) return 0;
  control->data->f_type = FT_XML_EDGAR;
  set_description(control, "EDGARLink Online");
  get_edgar_stats(control, nullptr);
  return 1;
}

int file_types::is_xml_section_16(signature_control_s* control) {
  token_reader words(control->text, 1024);
  int text_tokens = 0;
  for (;;) {
    if (words.next() < 0) return 0;
    // An exact match: a root with a prefix or attributes is not recognised. The fourth text token
    // before it ends the test.
    if (std::strcmp(words.word(), "<ownershipDocument>") == 0) break;
    if (words.is_text() && ++text_tokens > 3) return 0;
  }
  file_data_s* data = control->data;
  // From here on the result is 1, even when no document type follows.
  data->f_type = FT_XML_SECTION_16;
  while (words.next() >= 0) {
    if (std::strcmp(words.word(), "<documentType>") != 0) continue;
    if (words.next() < 0) break;
    std::string type = cut(words.word(), 100);
    // A document type of "4" gives "Form 4 (EDGAR Section 16 XML)" and the keyword "4". The scan
    // goes on, so a later <documentType> replaces both.
    set_description(control, ("Form " + type + " (EDGAR Section 16 XML)").c_str());
    store_meta(control, &data->keywords, type.c_str());
  }
  // Fills the description only when the record has none, so one already set is kept.
  if (!data->type_desc[0]) set_description(control, "Unknown Form (EDGAR Section 16 XML)");
  return 1;
}

int file_types::is_xml_section_16_filing(signature_control_s* control) {
  token_reader words(control->text, 1024);
  int text_tokens = 0;
  for (;;) {
    if (words.next() < 0) return 0;
    if (contains(words.word(), "submissionType>")) break;
    if (words.is_text() && ++text_tokens > 3) return 0;
  }
  if (words.next() < 0) return 0;
  std::string type = cut(words.word(), 63);
  bool listed = false;
  // Compared as a whole, so "4/A" passes while "4/B" or "144" does not.
  for (const char* t : {"3", "3/A", "4", "4/A", "5", "5/A"})
    if (type == t) listed = true;
  if (!listed) return 0;
  file_data_s* data = control->data;
  // The legacy switch reports these filings under the general EDGARLink code instead of their own;
  // the description is the same either way.
  data->f_type = legacy_section_16() ? FT_XML_EDGAR : FT_XML_EDGAR_S16;
  set_description(control, ("Form " + type + " (EDGAR Section 16 Submission)").c_str());
  static const char* const labels[][2] = {{"<testOrLive>", "LiveTest: "},
                                          {"<contactName>", "ContactName: "},
                                          {"<contactPhoneNumber>", "ContactPhone: "},
                                          {"<contactEmailAddress>", "ContactEmail: "}};
  std::string options;
  // Reads the rest of the head in one pass for the contact details and for <projectdata>, which
  // replaces the file type chosen above but leaves the description.
  while (words.next() >= 0) {
    const char* word = words.word();
    if (std::strcmp(word, "<projectdata>") == 0) data->f_type = FT_PENMARQ_PROJECT_3X;
    for (const auto& label : labels) {
      if (std::strcmp(word, label[0]) != 0) continue;
      // Entries are joined by "; ": a <testOrLive> of LIVE and then a phone number give "LiveTest:
      // LIVE; ContactPhone: " and the number's first token.
      std::string head = (options.empty() ? "" : "; ") + std::string(label[1]);
      // A label that would bring the text to 1024 characters is skipped, and the outer loop goes
      // on, so a shorter one may still fit later.
      if (options.size() + head.size() >= 1024) break;
      options += head;
      if (words.next() < 0) break;
      // A value that does not fit is left out while its label stays, which keeps the whole below
      // 1024 characters.
      if (options.size() + std::strlen(words.word()) < 1024) options += words.word();
      break;
    }
  }
  // Without any entry the comments field keeps its value.
  if (!options.empty()) store_meta(control, &data->comments, options.c_str());
  return 1;
}

namespace {

// RSD and RSS: the first of ten lower-cased tokens that names either root.
int feed_root(signature_control_s* control, bool rss) {
  token_reader words(control->text, 256);
  for (int n = 0; n < 10 && words.next() >= 0; n++) {
    char* word = words.word();
    // Changes only the reader's own buffer, so the head text keeps its case for other tests.
    lower_case(word);
    // The blank is part of the match: "<rss version=" is recognised, a bare "<rss>" is not.
    bool is_rsd = contains(word, "<rsd "), is_rss = contains(word, "<rss ");
    if (!is_rsd && !is_rss) continue;
    // The first feed root settles it, so an RSD root ends the RSS test with 0 even if "<rss "
    // follows, and the other way round.
    if (rss ? !is_rss : !is_rsd) return 0;
    control->data->f_type = rss ? FT_RSS : FT_RSD;
    set_description(control, rss ? "RSS (Really Simple Syndication)" : "RSD (Really Simple Discovery)");
    return 1;
  }
  return 0;
}

}  // namespace

int file_types::is_xml_rsd(signature_control_s* c) { return feed_root(c, false); }
int file_types::is_xml_rss(signature_control_s* c) { return feed_root(c, true); }
