# The stand-in pages of the CIK library's "Retrieve SEC Data" (imported by
# edgar_stand_in.py): a company database page with a three-line address, a
# company area whose addresses agree, an API filer whose addresses agree
# with foreign states, and the public site's latest filings of a CIK
# ("action=getcurrent") with the filing text that names the ticker.
#
# CIKs that pick an answer:
#   0000133133  company database: a three-line address, IRS "000000000"
#   0000123457  company area: mailing and filer address alike
#   0000000134  API: mailing and business address alike, foreign states only
#   0000000404  public site: "No matching CIK."
#   0000000405  public site: "No matching Ticker Symbol."
#   0000000406  public site: a listing without a filing link
import urllib.parse


def _cell_row(label, value):
    return '<TR><TD CLASS="c0">%s</TD><TD CLASS="c2">%s</TD></TR>\n' % (label, value)


def company_db_page(cik):
    """(status, page) for the CIKs of this module, else None."""
    if cik != "0000133133":
        return None
    rows = [("Company Name:", "THREE LINE HOLDINGS"), ("CIK:", cik), ("IRS Number:", "000000000"),
            ("Reporting File Number:", "333-13313"), ("Regulated Entity Type:", "N/A"), ("SIC Code:", "6189"),
            ("Address:", "100 PARK AVE<BR>SUITE 500<BR>NEW YORK, NY 10017"), ("Phone Number:", "212-555-0133")]
    return 200, ("<html><body>\n<P>The following information was found for the selected company</P>\n<TABLE>\n" +
                 "".join(_cell_row(label, value) for label, value in rows) + "</TABLE></body></html>")


def company_area_query(cik):
    """The company query page for the CIKs of this module, else None."""
    if cik != "0000123457":
        return None
    values = [("cik", cik), ("companyName", "SAME PLACE LLC"), ("irsNum", "987654321"), ("repNum", "001-54321"),
              ("filerType", "FILING AGENT"), ("street1", "5 ELM ST"), ("city", "SPRINGFIELD"), ("state", ""),
              ("country", "CANADA"), ("zip", "12345"), ("mstreet1", "5 Elm St"), ("mcity", "Springfield"),
              ("mstate", ""), ("mcountry", "CANADA"), ("mzip", "12345"), ("cname", "JANE DOE"),
              ("cphone", "555-0100"), ("companyIndividual", "Company"), ("regulatedEntityType", "N/A")]
    lines = "".join('company.%s = "%s";\n' % (name, value) for name, value in values)
    return "<html><head><script>\nvar company = {};\n" + lines + "</script></head><body>Company</body></html>"


def filer_account(cik, fallback):
    """The API's filer account for the CIKs of this module, else the fallback's."""
    if cik != "0000000134":
        return fallback(cik)
    info = {"cik": cik, "ccc": "A1b2#c3d", "entityName": "Maple Leaf Corp", "entityType": "Operating",
            "individualOrCompany": "Individual", "irsNumber": "111222333", "repFileNum": "333-00134",
            "contName": "JOHN SMITH", "contPhone": "416-555-0134",
            "businessStreet1": "1 BAY STREET", "businessCity": "TORONTO", "businessForeignState": "A6",
            "businessZip": "M5J 2N8", "mailStreet1": "1 Bay Street", "mailCity": "Toronto",
            "mailForeignState": "A6", "mailZip": "M5J 2N8"}
    return 200, {"filerInfo": [info]}


def public_page(path, query_text):
    """(status, page) of the public site's latest filings and filing texts, else None."""
    query = urllib.parse.parse_qs(query_text)
    if path == "/cgi-bin/browse-edgar" and query.get("action", [""])[0] == "getcurrent":
        cik = query.get("CIK", [""])[0]
        if cik == "0000000404":
            return 200, "<html><body><p>No matching CIK.</p></body></html>"
        if cik == "0000000405":
            return 200, "<html><body><p>No matching Ticker Symbol.</p></body></html>"
        if cik == "0000000406":
            return 200, "<html><body><table><tr><td>Nothing filed</td></tr></table></body></html>"
        number = str(int(cik)) if cik.isdigit() else "0"
        return 200, ('<html><body><table><tr><td>4</td><td><a href="/Archives/edgar/data/%s/%s26000001-index.htm">'
                     '[html]</a></td></tr><tr><td>4</td><td><a href="/Archives/edgar/data/%s/%s25000009-index.htm">'
                     '[html]</a></td></tr></table></body></html>' % (number, cik, number, cik))
    if path.startswith("/Archives/edgar/data/") and path.endswith("26000001.txt"):
        return 200, ("<SEC-DOCUMENT>\n<XML>\n<ownershipDocument>\n<issuer><issuerCik>%s</issuerCik>"
                     "<issuerTradingSymbol>STND</issuerTradingSymbol></issuer>\n</ownershipDocument>\n</XML>\n"
                     "</SEC-DOCUMENT>\n" % path.split("/")[4])
    return None
