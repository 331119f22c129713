// `ie_page`: the page an `ole_ie` session holds, read into the SGML
// library's items so that its controls can be found by id, name or index,
// filled, checked and clicked, and its forms submitted as a browser would.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class sgml_access;

class ie_page {
 public:
  ie_page();
  ~ie_page();
  ie_page(const ie_page&) = delete;
  ie_page& operator=(const ie_page&) = delete;

  // A request the page asks for: a submitted form or a followed link.
  struct request {
    std::string method;        // "GET" or "POST"
    std::string url;
    std::string content_type;  // a whole header line, empty for GET
    std::string body;
  };
  // One pair of a form's data set.
  struct field {
    std::string name, value;
    bool file = false;  // a file control: an empty file part in multipart bodies
  };

  // Reads the page; utf_8 says that the server sent UTF-8, which form data
  // is then encoded in again.
  int load(const std::string& url, const std::string& text, bool utf_8);
  void clear();
  bool loaded() const { return is_loaded; }
  // The page's text with every change made to it.
  std::string text() const;
  const std::string& url() const { return page_url; }

  // The element whose id or name is name (the first in document order),
  // else the element of that index when name is a decimal number; -1.
  int find_element(const char* name) const;
  // The same among the page's forms.
  int find_form(const char* name) const;

  bool is_input(int element) const;
  int set_value(int element, const char* text);
  int set_checked(int element, int state);
  // Clicks: a check box toggles, an option button is checked, a submit
  // button submits its form (*out filled, 1 returned), a link with an
  // address is followed (likewise); anything else returns 0.
  int click(int element, request* out);
  // The request of submitting a form, with submitter the button that did
  // it (-1: none); ERROR_PARAMETER when the form has no address to go to.
  int submit(int form, int submitter, request* out) const;
  // The form's data set, in document order.
  std::vector<field> form_data(int form, int submitter) const;

  // Form encodings, as browsers write them.
  static std::string url_encode(const std::string& text);

  std::string boundary_override;  // tests fix the multipart boundary here

 private:
  struct item_s {
    std::string text;
    bool tag = false;
  };
  struct element_s {
    size_t item;           // the start tag's item
    std::string tag;       // the name in upper case
    int form = -1;         // the form it belongs to
    int select = -1;       // for an OPTION: its SELECT
    size_t content_end;    // TEXTAREA, OPTION: the item after the content
  };

  std::string attribute(int element, const char* name, bool* present = nullptr) const;
  bool has_attribute(int element, const char* name) const;
  int rewrite(int element, const char* name, const char* value);  // null value: removed
  std::string content_text(int element) const;
  void scan();
  std::string encode_for_form(const std::string& text) const;
  std::string control_type(int element) const;

  std::unique_ptr<sgml_access> tags;  // reads and writes single tags
  std::vector<item_s> items;
  std::vector<element_s> elements;
  std::vector<int> forms;  // element indexes of the FORM elements
  std::string page_url;
  bool is_loaded = false;
  bool page_utf_8 = false;
};
