# The company pages of the stand-in EDGAR sites (imported by
# edgar_stand_in.py): the EDGAR Next filer-account answers of the CIK/CCC
# checks, the filing site's company area ("handler=cikccc" and
# "handler=companyquery"), the company database's detailed page
# ("servlet/CompanyDBSearch") and the public site's series page
# ("cgi-bin/browse-edgar?scd=series").
#
# CIKs that pick an answer:
#   0000000403  the API answers 403 "Forbidden"
#   0000000777  the API's CCC is "no-access"
#   0000000999  the API drops the connection without a reply
#   0000000404  company database: "The selected company was not found"
#   0000000002  company database: "No companies were found"
#   0000000001  company database: a page without either marker
#   0000020000  company database: a company without series
#   0000000500  company database: 500 Internal Server Error
#   0000000050  company database: a 50 MB page without markers
# Series page by CIK: 1 "The value you submitted is not valid", 2 "No
# matching series", 3 "ERROR 404: File Not Found", 4 a page without the
# table's heading, 5 a table of exactly five rows; any other: the trust.
import html

GOOD_CCC = "A1b2#c3d"
AREA = {"cik": ""}


def filer_account(cik):
    """(status, document) or None to drop the connection."""
    if cik == "0000000403":
        return 403, {"messages": [{"content": "Forbidden"}]}
    if cik == "0000000999":
        return None
    info = {"cik": cik, "ccc": "no-access" if cik == "0000000777" else GOOD_CCC,
            "entityName": "Stand-In Filer Inc", "entityType": "Operating",
            "mailStreet1": "100 F Street NE", "mailStreet2": "", "mailCity": "Washington",
            "mailStateCode": "DC", "mailZip": "20549", "businessPhone": "202-555-0100", "stateCode": "DE",
            "businessStreet1": "1 Main St", "businessStreet2": "Suite 2", "businessCity": "Dover",
            "businessStateCode": "DE", "businessZip": "19901", "sicCode": "6189", "repFileNum": "811-01234",
            "irsNumber": "123456789", "contEmail": "filer@example.com"}
    return 200, {"filerInfo": [info]}


def company_area_cikccc(fields):
    """The page answering the company area's CIK/CCC form."""
    AREA["cik"] = fields.get("CIK", [""])[0]
    ccc = fields.get("CCC", [""])[0]
    if AREA["cik"] == "0000000777":
        return "<html><body><FONT COLOR=RED>Invalid permissions</FONT></body></html>"
    if ccc != GOOD_CCC:
        return "<html><body><FONT>Invalid CIK/CCC</FONT></body></html>"
    return "<html><body>Company area</body></html>"


def company_area_query():
    cik = AREA["cik"]
    values = [("cik", cik), ("companyName", "ACME WIDGETS &amp; SONS"), ("irsNum", "123456789"),
              ("stateIncorp", "DE"), ("sic", "3580"), ("repNum", "001-12345"),
              ("street1", "1 MAIN STREET"), ("street2", ""), ("city", "DOVER"), ("state", "DE"),
              ("country", ""), ("zip", "19901"), ("phone", "302-555-0100"),
              ("mstreet1", "PO BOX 9"), ("mstreet2", "FLOOR 3"), ("mcity", "NEW YORK"), ("mstate", "NY"),
              ("mcountry", ""), ("mzip", "10001"), ("unknownName", "skipped"),
              ("regulatedEntityType", "N/A"), ("dba", "after the end")]
    lines = "".join('company.%s = "%s";\n' % (name, value) for name, value in values)
    return "<html><head><script>\nvar company = {};\n" + lines + "</script></head><body>Company</body></html>"


def _row(label, value, value_class="c2"):
    cls = ' CLASS="%s"' % value_class if value_class else ""
    return '<TR><TD CLASS="c0">%s</TD><TD%s>%s</TD></TR>\n' % (label, cls, value)


def company_db_page(cik):
    """(status, page) of the company database's detailed page."""
    if cik == "0000000500":
        return 500, "<html><body>Internal Server Error</body></html>"
    if cik == "0000000050":
        return 200, "<p>" + "x" * (50 << 20)
    if cik == "0000000404":
        return 200, "<html><body><p>The selected company was not found.</p></body></html>"
    if cik == "0000000002":
        return 200, "<html><body><p>No companies were found</p></body></html>"
    if cik == "0000000001":
        return 200, "<html><body><p>Maintenance</p></body></html>"
    name = "STAND-IN TRUST" if cik != "0000020000" else "PLAIN COMPANY INC"
    page = ("<html><body>\n<P>The following information was found for the selected company</P>\n"
            "<TABLE>\n" + _row("Company Name:", name) + _row("CIK:", cik) +
            _row("IRS Number:", "000000000" if cik == "0000020000" else "123456789") +
            _row("Reporting File Number:", "811-01234") + _row("Regulated Entity Type:", "N/A") +
            _row("SIC Code:", "6189") + _row("Address:", "1 MAIN ST<BR>DOVER, DE 19901") +
            _row("Phone Number:", "302-555-0100") + _row("State of Incorporation:", "DE") +
            _row("Fiscal Year End:", "1231") + _row("Date of Last Update:", "2026-12-01") + "</TABLE>\n")
    if cik != "0000020000":
        def classes(items):
            cells = "".join('<TR><TD CLASS="c0">%s</TD><TD CLASS="c0">%s</TD><TD CLASS="c0">%s</TD>'
                            '<TD CLASS="c0">%s</TD></TR>' % item for item in items)
            return "<TABLE>" + cells + "</TABLE>"
        page += ("<TABLE>\n" + _row("Series ID:", " S000001111 ", "c1") +
                 _row("Series Name:", "Growth &amp; Income Fund", "c1") + _row("Series Status:", "Active", "c1") +
                 _row("Classes (Contracts) Data:",
                      classes([("C000001001", "Class A", "GRWAX", "Active"),
                               ("C000001002", "Class I", "", "Inactive")]), None) +
                 _row("Series ID:", "S000002222", "c1") + _row("Series Name:", "Bond Fund", "c1") +
                 _row("Series Status:", "Inactive", "c1") +
                 _row("Classes (Contracts) Data:", classes([("C000002001", "Investor", "BNDX", "Active")]), None) +
                 "</TABLE>\n")
    return 200, page + "</body></html>"


def series_rows(rows):
    out = ""
    for row in rows:
        out += "<tr>" + "".join("<td>%s</td>" % html.escape(c) for c in row) + "</tr>\n"
    return out


TRUST_HEAD = [["", "", "", "", ""], ["", "", "", "", ""], ["", "", "", "", ""],
              ["CIK", "Series", "Class/Contract", "Name", "Ticker"],
              ["0000012345", "", "", "STAND-IN TRUST", ""]]


def series_page(cik):
    """(status, page) of the public site's series page."""
    if cik == "1":
        return 200, "<html><body><p>The value you submitted is not valid.</p></body></html>"
    if cik == "2":
        return 200, "<html><body><p>No matching series.</p><p>ERROR 404: File Not Found</p></body></html>"
    if cik == "3":
        return 200, "<html><body><h1>ERROR 404: File Not Found</h1></body></html>"
    if cik == "4":
        return 200, "<html><body><p>Nothing here</p></body></html>"
    rows = TRUST_HEAD if cik == "5" else TRUST_HEAD + [
        ["", "S000001111", "", "Growth Fund", ""],
        ["", "", "C000001001", "Class A", "GRWAX"],
        ["", "", "C000001002", "Class I", ""],
        ["", "S000002222", "", "Bond Fund", ""],
        ["", "", "C000002001", "Investor", "BNDX"]]
    return 200, ("<html><body>\n<h2>Series for CIK: %s STAND-IN TRUST</h2>\n<table>\n" % cik.zfill(10) +
                 series_rows(rows) + "</table></body></html>")
