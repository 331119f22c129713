// The validator's findings on undefined elements and attributes, end tags
// that close nothing and elements left unclosed, against OpenSP (onsgmls -s
// with the HTML 4.01 DTDs) and HTML Tidy (tidy -e) on the same documents.
// The peers' answers are kept beside the documents in tests/data/validator
// (make_peer_results.sh writes them); every difference is listed below with
// its reason.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "FrameWork/Tools/validator/tests/hv_test_jig.h"

namespace {

class HvPeer : public hv_test_jig {};

// One finding reduced to what the peers share: its kind, the element or
// attribute (lower case) and the line (from 1) it is reported at; for an
// unclosed element, the line of its start tag.
using hv_peer_item = std::tuple<std::string, std::string, int>;

// Changes A to Z only and leaves other bytes alone, so the result does not depend on the locale.
std::string hv_peer_lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// A file that cannot be opened gives an empty string, which the test catches with its checks for
// an empty page and empty findings.
std::string hv_peer_read(const std::string& name) {
  std::ifstream in(std::string(CADREL_TEST_DATA) + "/validator/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Reduces the onsgmls output to items. A line such as onsgmls:x.htm:5:3:E: element "FOO" undefined
// becomes {"undefined element", "foo", 5}. The E: part is optional in the pattern because the line
// that names the start tag is accepted without it.
std::set<hv_peer_item> hv_peer_onsgmls(const std::string& output) {
  std::set<hv_peer_item> out;
  const std::regex line_re(R"re(^onsgmls:[^:]+:(\d+):(\d+):(E: )?(.*)$)re");
  std::istringstream lines(output);
  std::string pending;  // an omitted end tag waits for its start tag's line
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (!std::regex_match(line, m, line_re)) continue;
    const int at = std::stoi(m[1]);
    const std::string text = m[4];
    std::smatch n;
    if (!pending.empty() && text.find("start tag was here") != std::string::npos) {
      out.insert({"unclosed", pending, at});
      pending.clear();
    } else if (std::regex_search(text, n, std::regex(R"re(element "([^"]+)" undefined)re"))) {
      out.insert({"undefined element", hv_peer_lower(n[1]), at});
    } else if (std::regex_search(text, n, std::regex(R"re(there is no attribute "([^"]+)")re"))) {
      out.insert({"undefined attribute", hv_peer_lower(n[1]), at});
    } else if (std::regex_search(text, n, std::regex(R"re(end tag for "([^"]+)" omitted)re"))) {
      // One name is held at a time and nothing is recorded yet; the item comes into being with the
      // start tag message.
      pending = hv_peer_lower(n[1]);
    } else if (std::regex_search(text, n, std::regex(R"re(end tag for element "([^"]+)" which is not open)re"))) {
      out.insert({"no open tag", hv_peer_lower(n[1]), at});
    }
  }
  return out;
}

// Reduces the tidy output to items. Names are taken as tidy prints them, without lowering. For a
// missing end tag the line of the message itself is used.
std::set<hv_peer_item> hv_peer_tidy(const std::string& output) {
  std::set<hv_peer_item> out, unknown;
  const std::regex line_re(R"re(^line (\d+) column (\d+) - (Warning|Error): (.*)$)re");
  std::istringstream lines(output);
  // Held back until the whole output is read, because whether a discarded end tag counts depends
  // on the complete set of unknown elements.
  std::vector<std::pair<int, std::string>> discarded;
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (!std::regex_match(line, m, line_re)) continue;
    const int at = std::stoi(m[1]);
    const std::string text = m[4];
    std::smatch n;
    if (std::regex_search(text, n, std::regex(R"re(^<([^>]+)> is not recognized!)re"))) {
      out.insert({"undefined element", n[1], at});
      unknown.insert({"", n[1], 0});
    } else if (std::regex_search(text, n, std::regex(R"re(proprietary attribute "([^"]+)")re"))) {
      out.insert({"undefined attribute", n[1], at});
    } else if (std::regex_search(text, n, std::regex(R"re(^missing </([^>]+)>)re"))) {
      out.insert({"unclosed", n[1], at});
    } else if (std::regex_search(text, n, std::regex(R"re(^discarding unexpected </([^>]+)>)re"))) {
      discarded.push_back({at, n[1]});
    }
  }
  // An unknown element's end tag is discarded too: that is the same finding.
  for (const auto& [at, element] : discarded)
    if (!unknown.count({"", element, 0})) out.insert({"no open tag", element, at});
  return out;
}

std::set<hv_peer_item> hv_peer_ours(const std::vector<hv_test_line>& lines) {
  std::set<hv_peer_item> out;
  for (const hv_test_line& l : lines) {
    // Log lines count from 0, the peers' from 1.
    const int at = l.line + 1;
    std::smatch n;
    // The pattern refuses a name that begins with a slash, so the end tag of an undefined element
    // does not count as a second finding.
    if (std::regex_search(l.text, n, std::regex(R"re(Element not in specified DTD: ([^/].*)$)re")))
      out.insert({"undefined element", hv_peer_lower(n[1]), at});
    else if (std::regex_search(l.text, n, std::regex(R"re(Unknown attribute: (.+)$)re")))
      out.insert({"undefined attribute", hv_peer_lower(n[1]), at});
    else if (std::regex_search(l.text, n, std::regex(R"re(Unable to locate corresponding open tag for "([^"]+)")re")))
      out.insert({"no open tag", hv_peer_lower(n[1]), at});
    else if (std::regex_search(l.text, n, std::regex(R"re(^ *Error: +"([^"]+)" not closed)re")))
      out.insert({"unclosed", hv_peer_lower(n[1]), at});
    else if (std::regex_search(l.text, n, std::regex(R"re(Failure to close tag "([^"]+)")re")))
      out.insert({"unclosed", hv_peer_lower(n[1]), at});
    else if (std::regex_search(l.text, n, std::regex(R"re(Failure to close previous tag "([^"]+)" at (\d+):)re")))
      out.insert({"unclosed", hv_peer_lower(n[1]), std::stoi(n[2])});
  }
  return out;
}

// A known difference: which side reports it, and why.
struct hv_peer_difference {
  // Name of the test document without its extension, as in the test's loop.
  const char* document;
  const char* peer;
  const char* side;  // "ours" (only we report it) or "peer"
  hv_peer_item item;
  // Explains the entry to the reader; matching goes by the four fields above.
  const char* reason;
};

constexpr const char* HV_PEER_OPTIONAL_END =
    "the end tag is optional in HTML 4.01; the validator's HTML 4 tables carry no element-context list, so no soft "
    "block closes it";
constexpr const char* HV_PEER_PROPRIETARY =
    "the validator's HTML 4.0 Transitional tables also hold the browsers' proprietary names (BLINK, WRAP)";
constexpr const char* HV_PEER_TIDY_REPAIR =
    "tidy repairs misnested inline elements by closing and reopening them (\"replacing unexpected\", \"inserting "
    "implicit\"); it reports the repair, not the unclosed element or the stray end tag";

// An entry excuses one finding for one peer on one side, with its exact line. A difference from
// both peers therefore needs two entries, and moving lines in a test document means changing the
// numbers here.
const hv_peer_difference HV_PEER_KNOWN[] = {
    {"peer_a", "onsgmls", "ours", {"unclosed", "p", 5}, HV_PEER_OPTIONAL_END},
    {"peer_a", "tidy", "ours", {"unclosed", "p", 5}, HV_PEER_OPTIONAL_END},
    {"peer_a", "onsgmls", "ours", {"unclosed", "p", 9}, HV_PEER_OPTIONAL_END},
    {"peer_a", "tidy", "ours", {"unclosed", "p", 9}, HV_PEER_OPTIONAL_END},
    {"peer_b", "onsgmls", "ours", {"unclosed", "li", 9}, HV_PEER_OPTIONAL_END},
    {"peer_b", "tidy", "ours", {"unclosed", "li", 9}, HV_PEER_OPTIONAL_END},
    {"peer_c", "onsgmls", "ours", {"unclosed", "p", 9}, HV_PEER_OPTIONAL_END},
    {"peer_c", "tidy", "ours", {"unclosed", "p", 9}, HV_PEER_OPTIONAL_END},
    {"peer_b", "onsgmls", "peer", {"undefined element", "blink", 7}, HV_PEER_PROPRIETARY},
    {"peer_b", "onsgmls", "peer", {"undefined attribute", "wrap", 10}, HV_PEER_PROPRIETARY},
    {"peer_b", "tidy", "peer", {"undefined attribute", "wrap", 10}, HV_PEER_PROPRIETARY},
    // "<B><I>misnested</B></I>": tidy replaces the B's end, infers an I.
    {"peer_a", "tidy", "ours", {"unclosed", "i", 7}, HV_PEER_TIDY_REPAIR},
    {"peer_a", "tidy", "ours", {"no open tag", "i", 7}, HV_PEER_TIDY_REPAIR},
    // "<P>stray end</SPAN> tag.": tidy infers an EM (still open from line 8) and a SPAN.
    {"peer_a", "tidy", "ours", {"no open tag", "span", 9}, HV_PEER_TIDY_REPAIR},
    // "<SPAN><A HREF>link</SPAN></A>": tidy closes the SPAN's inferred STRONG and SPAN.
    {"peer_b", "tidy", "ours", {"unclosed", "a", 11}, HV_PEER_TIDY_REPAIR},
    {"peer_b", "tidy", "ours", {"no open tag", "a", 11}, HV_PEER_TIDY_REPAIR},
    {"peer_b", "tidy", "peer", {"no open tag", "span", 11}, HV_PEER_TIDY_REPAIR},
    {"peer_b", "tidy", "peer", {"unclosed", "span", 11}, HV_PEER_TIDY_REPAIR},
    {"peer_b", "tidy", "peer", {"unclosed", "strong", 11}, HV_PEER_TIDY_REPAIR},
};

// Compares in both directions and collects what the table does not explain, so one run lists all
// differences instead of stopping at the first.
TEST_F(HvPeer, FindingsAgreeWithOpenSpAndTidy) {
  std::vector<std::string> unexplained;
  for (const char* name : {"peer_a", "peer_b", "peer_c"}) {
    const std::string page = hv_peer_read(std::string(name) + ".htm");
    ASSERT_FALSE(page.empty()) << name;
    const auto ours = hv_peer_ours(run(page));
    const struct {
      const char* peer;
      std::set<hv_peer_item> items;
    } peers[] = {{"onsgmls", hv_peer_onsgmls(hv_peer_read(std::string(name) + ".onsgmls"))},
                 {"tidy", hv_peer_tidy(hv_peer_read(std::string(name) + ".tidy"))}};
    for (const auto& p : peers) {
      // Without findings from a peer the comparison would say little; a missing or unreadable
      // answer file shows up here by name.
      EXPECT_FALSE(p.items.empty()) << name << " " << p.peer;
      // Looks for an entry that agrees in document, peer, side and the complete item; a finding
      // one line off is not excused.
      auto known = [&](const char* side, const hv_peer_item& item) {
        for (const auto& k : HV_PEER_KNOWN)
          if (std::string(k.document) == name && std::string(k.peer) == p.peer && std::string(k.side) == side &&
              k.item == item)
            return true;
        return false;
      };
      auto show = [&](const char* side, const hv_peer_item& item) {
        return std::string(name) + " " + p.peer + " " + side + ": " + std::get<0>(item) + " " + std::get<1>(item) +
               " line " + std::to_string(std::get<2>(item));
      };
      for (const auto& item : ours)
        if (!p.items.count(item) && !known("ours", item)) unexplained.push_back(show("ours", item));
      for (const auto& item : p.items)
        if (!ours.count(item) && !known("peer", item)) unexplained.push_back(show("peer", item));
    }
  }
  std::string all;
  for (const auto& u : unexplained) all += u + "\n";
  EXPECT_TRUE(unexplained.empty()) << all;
}

}  // namespace
