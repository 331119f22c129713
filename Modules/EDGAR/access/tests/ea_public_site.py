#!/usr/bin/env python3
# A stand-in for the SEC's public EDGAR site, for the look-ups' tests: the
# company browse pages by CIK and by file number (dateb, owner
# include/exclude, start/count paging, the results table with its
# ">Acc-no: " rows, the FILER DIV block) on HTTPS, and the archive folders
# "/Archives/edgar/data/{cik}/" on plain HTTP, both on 127.0.0.1. The pages
# are made from a JSON fixture of companies and filings; every request is
# logged as one JSON line in requests.log.
#
# Companies may carry "generate" (count, newest date, days between, form,
# every how many a reporting-owner filing) for long histories, "endless"
# (every page lists 100 more rows) and "fail_from" (pages from that start
# answer with "fail": a status number, or "invalid" for ">Invalid
# parameter<").
import argparse
import datetime
import html
import json
import os
import sys
import threading
import time
import http.server
import ssl
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "FrameWork", "Support", "files", "tests"))
sys.path.insert(0, HERE)
import test_server_life  # noqa: E402
from edgar_stand_in import make_certificates  # noqa: E402

LOG_LOCK = threading.Lock()
FOLDER = "."
COMPANIES = []


def accession_of(cik, serial, year):
    return "%010d-%02d-%06d" % (cik, year % 100, serial)


def expand(company):
    """The company's filings, newest first, as dicts with every column."""
    filings = [dict(f) for f in company.get("filings", [])]
    plan = company.get("generate")
    if plan:
        day = datetime.date.fromisoformat(plan["newest"])
        for i in range(plan["count"]):
            owner = plan.get("owner_every") and (i % plan["owner_every"]) == plan["owner_every"] - 1
            filings.append({"form": "4" if owner else plan.get("form", "8-K"), "date": day.isoformat(),
                            "accession": accession_of(company["cik"], 500000 + i, day.year),
                            "film": "%08d" % (24000000 + i), "owner": bool(owner)})
            day -= datetime.timedelta(days=plan.get("step_days", 1))
    for f in filings:
        f.setdefault("file_number", company.get("file_number", ""))
        f.setdefault("film", "")
        f.setdefault("description", "Current report")
        f.setdefault("owner", False)
    filings.sort(key=lambda f: (f["date"], f["accession"]), reverse=True)
    return filings


def row_html(company, f):
    accession = f["accession"]
    folder = accession.replace("-", "")
    numbers = ('<a href="/cgi-bin/browse-edgar?action=getcompany&amp;filenum=%s&amp;owner=include&amp;count=40">%s</a>'
               % (f["file_number"], f["file_number"]))
    if f["film"]:
        numbers += "<br>" + f["film"]
    return ('<tr>\n<td nowrap="nowrap">%s</td>\n'
            '<td nowrap="nowrap"><a href="/Archives/edgar/data/%d/%s/%s-index.htm" id="documentsbutton">'
            '&nbsp;Documents</a></td>\n'
            '<td class="small" >%s<br />Acc-no: %s%s&nbsp;(34 Act)&nbsp;&nbsp;Size: 2 MB</td>\n'
            '<td>%s</td>\n<td nowrap="nowrap">%s</td>\n</tr>\n'
            % (html.escape(f["form"]), company["cik"], folder, accession, html.escape(f["description"]), accession,
               f.get("after_accession", ""), f["date"], numbers))


def filer_div(company):
    def lines(kind, texts):
        spans = "".join('<span class="mailerAddress">%s</span>\n' % html.escape(t) for t in texts)
        return '<div class="mailer">%s Address\n%s</div>\n' % (kind, spans)
    return ('<!-- START FILER DIV -->\n<div style="margin: 15px 0 10px 0; padding: 3px;">\n'
            + lines("Mailing", company.get("mailing", [])) + lines("Business", company.get("business", []))
            + '<div class="companyInfo">\n<span class="companyName">%s <acronym title="Central Index Key">CIK'
              '</acronym>#: <a href="/cgi-bin/browse-edgar?action=getcompany&amp;CIK=%010d">%010d (see all company '
              'filings)</a></span>\n<p class="identInfo"><acronym title="Standard Industrial Code">SIC</acronym>: '
              '<a href="x">%s</a> - %s<br />State location: <a href="y">%s</a> | State of Inc.: <strong>%s</strong>'
              ' | Fiscal Year End: %s<br />File Number: %s</p>\n</div>\n</div>\n<!-- END FILER DIV -->\n'
            % (html.escape(company["name"]), company["cik"], company["cik"], company.get("sic", ""),
               html.escape(company.get("sic_text", "")), company.get("state", ""), company.get("state_of_inc", ""),
               company.get("fye", ""), company.get("file_number", "")))


def page(title, body):
    return ("<!DOCTYPE html>\n<html>\n<head><title>%s</title></head>\n<body>\n%s</body>\n</html>\n"
            % (html.escape(title), body)).encode()


NO_MATCH = page("EDGAR Search Results", '<div class="noCompanyMatch"><h1>No matching CIK.</h1></div>\n')
INVALID = page("EDGAR Search Results", "<h1>Invalid parameter</h1>\n")


def browse(query):
    def one(name, default=""):
        return query.get(name, [default])[0]
    cik, file_number = one("CIK"), one("filenum")
    dateb, owner = one("dateb"), one("owner", "include")
    try:
        start, count = int(one("start", "0")), int(one("count", "40"))
    except ValueError:
        return INVALID
    if (dateb and not (dateb.isdigit() and len(dateb) == 8)) or count > 100 or start < 0:
        return INVALID
    if cik:
        chosen = [c for c in COMPANIES if cik.isdigit() and c["cik"] == int(cik)]
    else:
        chosen = [c for c in COMPANIES if file_number and c.get("file_number") == file_number]
    if not chosen:
        return NO_MATCH
    company = chosen[0]
    fail_from = company.get("fail_from")
    if fail_from is not None and start >= fail_from:
        return INVALID if company.get("fail") == "invalid" else company.get("fail", 500)
    if company.get("endless"):
        rows = [{"form": "8-K", "date": "2020-01-01", "accession": accession_of(company["cik"], start + i, 2020),
                 "file_number": company.get("file_number", ""), "film": "", "description": "Current report"}
                for i in range(count)]
    else:
        rows = [f for f in expand(company) if not (owner == "exclude" and f["owner"])]
        if dateb:
            rows = [f for f in rows if f["date"].replace("-", "") <= dateb]
        rows = rows[start:start + count]
    body = filer_div(company)
    if rows or start == 0:
        body += ('<div id="seriesDiv">\n<table class="tableFile2" summary="Results">\n<tr>\n'
                 '<th width="7%" scope="col">Filings</th>\n<th width="10%" scope="col">Format</th>\n'
                 '<th scope="col">Description</th>\n<th width="10%" scope="col">Filing Date</th>\n'
                 '<th width="15%" scope="col">File/Film Number</th>\n</tr>\n')
        body += "".join(row_html(company, f) for f in rows)
        body += "</table>\n</div>\n"
    return page("EDGAR Search Results", body)


def archive_folder(cik):
    chosen = [c for c in COMPANIES if c["cik"] == cik]
    if not chosen:
        return 404
    links = "".join('<tr><td><a href="/Archives/edgar/data/%d/%s">%s</a></td></tr>\n'
                    % (cik, f["accession"].replace("-", ""), f["accession"].replace("-", ""))
                    for f in expand(chosen[0]))
    return page("Directory Listing /Archives/edgar/data/%d/" % cik, "<table>\n%s</table>\n" % links)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"
    scheme = "https"

    def log_message(self, *args):
        pass

    def do_GET(self):
        with LOG_LOCK:
            with open(os.path.join(FOLDER, "requests.log"), "a") as f:
                f.write(json.dumps({"scheme": self.scheme, "path": self.path, "time_ms": int(time.time() * 1000)})
                        + "\n")
        parts = urllib.parse.urlsplit(self.path)
        answer = 404
        if parts.path == "/cgi-bin/browse-edgar" and self.scheme == "https":
            answer = browse(urllib.parse.parse_qs(parts.query, keep_blank_values=True))
        elif parts.path.startswith("/Archives/edgar/data/") and self.scheme == "http":
            rest = parts.path[len("/Archives/edgar/data/"):].strip("/")
            if rest.isdigit():
                answer = archive_folder(int(rest))
        if isinstance(answer, int):
            self.send_response(answer)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(answer)))
        self.end_headers()
        self.wfile.write(answer)


class PlainHandler(Handler):
    scheme = "http"


def main():
    global FOLDER, COMPANIES
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--parent", type=int, required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--fixture", required=True)
    args = parser.parse_args()
    FOLDER = args.folder
    with open(args.fixture) as f:
        COMPANIES = json.load(f)["companies"]
    pem, key = make_certificates(FOLDER)
    plain = test_server_life.local_http_server(PlainHandler)
    threading.Thread(target=plain.serve_forever, daemon=True).start()
    # The plain port first: once the port file exists, both are known.
    test_server_life.write_port(os.path.join(FOLDER, "http_port"), plain.server_address[1])
    server = test_server_life.local_http_server(Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(pem, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    test_server_life.serve(server, args.parent, args.port_file)


if __name__ == "__main__":
    main()
