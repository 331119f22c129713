// The anti-forgery value of EDGAR's transmit pages, which an upload
// through the held session must carry (see sec_man.h).
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/http.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/access/sec_man_detail.h"

namespace sec_man {

namespace {

constexpr uint32_t TRANSMIT_ATTR_NAME = 0x300000D0u, TRANSMIT_ATTR_VALUE = 0x30000157u;
constexpr uint32_t TRANSMIT_TAG_CLASS = 0xF0000000u, TRANSMIT_START_TAG = 0x10000000u;
constexpr size_t TRANSMIT_TOKEN_LIMIT = 511;

// A parameter of the current element as text; empty when it has none.
std::string transmit_parameter(sgml_access& access, uint32_t token) {
  xStringPool pool;
  int index = 0;
  if (access.element.get_parameter(token, &pool, &index) < 0) return "";
  const char* text = pool.get_string_pointer(index);
  return text ? text : "";
}

bool same_name(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    const char x = (*a >= 'a' && *a <= 'z') ? static_cast<char>(*a - 32) : *a;
    const char y = (*b >= 'a' && *b <= 'z') ? static_cast<char>(*b - 32) : *b;
    if (x != y) return false;
  }
  return *a == *b;
}

}  // namespace

int transmit_token_of_page(const char* page, char* token) {
  token[0] = 0;
  sgml_access access;
  int result = access.set_string(page ? page : "");
  if (result < 0) return result;
  dtd* vocabulary = access.get_dtd();
  access.parse.set_data_range(0, 0, -1, -1);
  for (;;) {
    result = access.parse.next_element();
    if (result < 0) return static_cast<uint32_t>(result) == 0x81000000u ? 0 : result;
    if (access.parse.item_type != SPI_TYPE_TAG) continue;
    const uint32_t element = access.element.data.element;
    if ((element & TRANSMIT_TAG_CLASS) != TRANSMIT_START_TAG || !vocabulary) continue;
    char name[256] = {};
    if (vocabulary->token_to_element(element, name) < 0 || !same_name(name, "INPUT")) continue;
    if (transmit_parameter(access, TRANSMIT_ATTR_NAME) != "TransmitXMLToken_Form") continue;
    const std::string value = transmit_parameter(access, TRANSMIT_ATTR_VALUE);
    std::snprintf(token, TRANSMIT_TOKEN_LIMIT + 1, "%.*s", static_cast<int>(TRANSMIT_TOKEN_LIMIT), value.c_str());
    return 0;
  }
}

int generate_antiforgery(secman_con_s* r, const char* form_type, const char* form_name, char* token) {
  if (!token) return ERROR_PARAMETER;
  token[0] = 0;
  manager_s* m = cs.load();
  if (!m || !r || !r->conn || !r->SessionID) return ERROR_CONDITION;
  const bool forms = r->SessionID == m->forms.number;
  const char* host = forms ? (r->kind == 3 ? en_sec_site_of : sec_site_of) : (r->kind == 2 ? en_sec_site : sec_site);
  std::string first, second;
  if (forms) {
    first = "handler=writepage&pageName=/Transmit/ZUREVAravidFormsTransmit.htm";
    second = std::string("handler=writepage&pageName=/Transmit/EDGARTransmitOnlineForms") + (form_name ? form_name : "") +
             ".htm";
  } else {
    first = "handler=writepage&pageName=/Transmit/EDGARTransmit.htm";
    second = std::string("handler=writepage&pageName=/Transmit/EDGARTransmit") + (form_type ? form_type : "") +
             (form_name ? form_name : "") + ".htm";
  }
  http& conn = *r->conn;
  const site_page_bounds bounded(conn);
  // The first page is asked for as the site's own pages do; only the
  // second is read.
  int result = conn.get("servlet/MultiHandlerServlet", first.c_str());
  if (result == ERROR_CANCEL) return result;
  if (result < 0) return fail_site_connect(r, host, result);
  if (conn.status < 200 || conn.status > 300) {
    char reason[256] = {};
    http::translate_status_code(conn.status, reason);
    const int code = conn.status_to_windows_error();
    fail_site_access(r, host, reason, code);
    record_en_error_page(r);
    return code;
  }
  xStringPool page;
  result = read_site_reply(r, host, conn.get("servlet/MultiHandlerServlet", second.c_str()), &page);
  if (result < 0) return result;
  const char* text = page.get_string_pointer(0);
  result = check_status_result_nosess(text ? text : "", r, r->progress ? 0 : 1);
  if (result < 0) return result;
  return transmit_token_of_page(text ? text : "", token);
}

}  // namespace sec_man
