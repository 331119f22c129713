#!/usr/bin/env python3
# The stand-in EDGAR sites for the tests: the filing site, the online-forms
# site, the government sign-in service and the EDGAR Next API, each on an
# HTTPS port of its own on 127.0.0.1 (all "localhost") with a throw-away CA.
# The API checks the bearer tokens and the login-CIK header and mints tokens
# whose header carries "expiresAt"; the sites play the legacy login, the
# status pages, the sign-in with its one-time code, the account choice, the
# transmit pages and the fee table. Every request is logged as one JSON line
# naming its site. The test steers the replies through "scenario.json" in
# its folder, read again for every request; its "site_mode" word picks a
# scenario: disabled, account-disabled, unavailable, invalid-login,
# discontinued, expired-grace, no-session, two-accounts, account-frame,
# wrong-cik, long-token, public-home, expired-session, no-transmit-token,
# huge (a 50 MB page), redirect-loop, slow (no reply) and 500. Uploads and
# API submissions are edgar_upload_stand_in.py's ("upload_mode" and its words).
import argparse
import base64
import hashlib
import hmac
import datetime
import json
import os
import re
import struct
import subprocess
import sys
import threading
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mail_stand_in  # noqa: E402  Get Mail's pages
import http.server
import ssl

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "..", "..", "..", "FrameWork", "Support", "files", "tests"))
import test_server_life  # noqa: E402
import edgar_upload_stand_in  # noqa: E402  (the filings: the site's upload, the API's submission)
import browser_pages  # noqa: E402
import filer_mgr_stand_in  # noqa: E402
import cik_pages  # noqa: E402  the company pages and their sites
import sec_data_pages  # noqa: E402  the pages of the library's SEC data retrieval

try:
    import jwt  # python3-jwt: the token headers as the JWT library reads them
except ImportError:  # pragma: no cover - the log then says so
    jwt = None

LOG_LOCK = threading.Lock()
FOLDER = "."


def make_certificates(folder):
    """A throw-away CA and a server certificate for "localhost" and 127.0.0.1."""
    def run(*args):
        subprocess.run(["openssl", *args], check=True, capture_output=True)
    ca_key, ca_pem = os.path.join(folder, "ca.key"), os.path.join(folder, "ca.pem")
    key, csr, pem = (os.path.join(folder, n) for n in ("server.key", "server.csr", "server.pem"))
    ext = os.path.join(folder, "server.ext")
    run("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", ca_key, "-out", ca_pem,
        "-days", "2", "-subj", "/CN=Cadrel EDGAR Test CA")
    run("req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", csr, "-subj", "/CN=localhost")
    with open(ext, "w") as f:
        f.write("subjectAltName=DNS:localhost,IP:127.0.0.1\n")
    run("x509", "-req", "-in", csr, "-CA", ca_pem, "-CAkey", ca_key, "-CAcreateserial",
        "-out", pem, "-days", "2", "-extfile", ext)
    return pem, key


def b64url(data):
    return base64.urlsafe_b64encode(data).rstrip(b"=").decode()


def mint(kind, expires_at):
    """A token: header with "expiresAt" (when given), a claims part, a dummy signature."""
    header = {"alg": "HS256", "typ": "JWT"}
    if expires_at is not None:
        header["expiresAt"] = expires_at
    claims = {"kind": kind, "sub": "stand-in"}
    return ".".join([b64url(json.dumps(header).encode()), b64url(json.dumps(claims).encode()), b64url(b"sig")])


def write_tokens(folder):
    now = datetime.datetime.now(datetime.timezone.utc)
    later = (now + datetime.timedelta(days=200)).strftime("%Y-%m-%dT%H:%M:%SZ")
    past = (now - datetime.timedelta(days=2)).strftime("%Y-%m-%dT%H:%M:%SZ")
    tokens = {"filer": mint("filer", later), "user": mint("user", later),
              "expired": mint("filer", past), "plain": mint("filer", None)}
    for name, token in tokens.items():
        with open(os.path.join(folder, name + ".jwt"), "w") as f:
            f.write(token)


def token_header(token):
    """The header part of a token as the JWT library reads it, or the reason it cannot."""
    if jwt is None:
        return {"error": "no jwt module"}
    try:
        return jwt.get_unverified_header(token)
    except Exception as error:  # a hostile or broken token
        return {"error": type(error).__name__}


def scenario():
    try:
        with open(os.path.join(FOLDER, "scenario.json")) as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


def filer_info(cik):
    return {"filerInfo": [{"cik": cik, "ccc": "A1b2#c3d", "entityName": "Stand-In Filer Inc",
                           "entityType": "Operating", "businessCity": "Washington",
                           "businessStateCode": "DC", "contEmail": "filer@example.com"}]}


# The status pages of the filing site, by the scenario's "site_mode" word.
STATUS_PAGES = {
    "disabled": "<html><body><FONT COLOR=RED>Login Disabled</FONT></body></html>",
    "account-disabled": "<html><body><FONT COLOR=RED>Account Disabled</FONT></body></html>",
    "unavailable": "<html><head><title>EDGAR Unavailable</title></head><body>EDGAR Unavailable</body></html>",
    "invalid-login": "<html><body><FONT COLOR=RED>Invalid Login</FONT></body></html>",
    "discontinued": "<html><body>Login Session Discontinued</body></html>",
}

FEE_RATE_TABLE = """<html><head><title>Fee Rate Table</title></head><body>
<table border="1">
<tr><th>Form Type</th><th>Fee Rate</th><th>Validity Date</th><th>Fee / Interest</th><th>Fee Type</th></tr>
<tr><td>S-1</td><td>0.0001531</td><td>10/01/2026</td><td>Fee</td><td>Offering</td></tr>
<tr><td>SC TO-T</td><td>0.0001531</td><td>10/01/2026</td><td>Fee</td><td>Transactional</td></tr>
<tr><td>S-1</td><td>0.0875</td><td>10/01/2026</td><td>Interest</td><td>Offering</td></tr>
</table></body></html>
"""


# The sign-in service's test secret (Base32) and its pages' markers.
TOTP_SECRET = "JBSWY3DPEHPK3PXP"
WRONG_PASSWORD = '<p class="usa-alert__text">The email or password you\u2019ve entered is wrong.'
SESSION_EXPIRED = '<p class="usa-alert__text">Your session has expired. Please sign in again to continue.'
SIGN_IN = {"token": "", "active": ""}


def totp(secret, moment):
    """RFC 6238: HMAC-SHA-1 over the 30-second step counter, 6 digits."""
    key = base64.b32decode(secret + "=" * (-len(secret) % 8))
    counter = struct.pack(">Q", int(moment) // 30)
    digest = hmac.new(key, counter, hashlib.sha1).digest()
    offset = digest[-1] & 15
    value = struct.unpack(">I", digest[offset:offset + 4])[0] & 0x7FFFFFFF
    return "%06d" % (value % 1000000)


def sign_in_page(title, token):
    return ('<html><head><title>' + title + '</title></head><body><form method="post">'
            '<input type="hidden" name="authenticity_token" value="' + token + '" /></form></body></html>')


def transmit_page(name):
    # The transmit pages: the form's page carries the upload's token
    # (none with the scenario word "no-transmit-token").
    if name in ("/Transmit/EDGARTransmit.htm", "/Transmit/ZUREVAravidFormsTransmit.htm"):
        return "<html><body>Transmit</body></html>"
    if scenario().get("site_mode") == "no-transmit-token":
        return "<html><body><form><input type=hidden name=Other value=x></form></body></html>"
    return ('<html><body><form method="post"><input type="hidden" name="Other" value="no">'
            '<INPUT TYPE="hidden" NAME="TransmitXMLToken_Form" VALUE="xmltok-' + name.split("/")[-1] + '">'
            '</form></body></html>')


def account_line(cik):
    return ("<p>You are logged in to EDGAR for <B>Stand-In Filer Inc</B>. Your login CIK, CIK <B>" + cik +
            "</B>.</p>")


def account_choice_page():
    return ("<html><body><select name=\"loginCik\">\n<option  value='0'>Select EDGAR CIK account</option>\n"
            "\t<option value='0000123456'>Stand-In Filer Inc</option>\n"
            "\t<option  value='0000654321' >Second Filer LLC</option>\n</select></body></html>")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def body(self):
        length = int(self.headers.get("Content-Length") or 0)
        length = min(length, 8 * 1024 * 1024)
        data = b""
        while len(data) < length:
            chunk = self.rfile.read(length - len(data))
            if not chunk:
                break
            data += chunk
        return data

    def log_request_line(self, data, tokens):
        entry = {"site": getattr(self.server, "site", "api"), "method": self.command, "path": self.path,
                 "time_ms": int(time.time() * 1000),
                 "authorization": self.headers.get_all("Authorization") or [],
                 "login_cik": self.headers.get("X-EDGAR-LOGIN-CIK"),
                 "accept": self.headers.get("Accept"),
                 "extra": self.headers.get("X-Stand-In-Extra"),
                 "body_length": len(data), "body": data[:4096].decode("latin-1"),
                 "token_headers": [token_header(t) for t in tokens]}
        with LOG_LOCK:
            with open(os.path.join(FOLDER, "requests.log"), "a") as f:
                f.write(json.dumps(entry) + "\n")

    def reply(self, status, document=None, raw=None):
        plan = scenario()
        self.send_response(status)
        if plan.get("cache_control"):
            self.send_header("Cache-Control", plan["cache_control"])
        payload = b""
        if status != 204:
            payload = raw if raw is not None else json.dumps(document).encode()
            self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(payload)))
        self.end_headers()
        self.wfile.write(payload)

    def failure(self, status, text):
        self.reply(status, {"messages": [{"content": text}]})

    def handle_any(self):
        data = self.body() if self.command == "POST" else b""
        authorization = self.headers.get_all("Authorization") or []
        tokens = []
        if authorization and authorization[0].startswith("Bearer "):
            tokens = authorization[0][7:].split(",")
        self.log_request_line(data, tokens)
        plan = scenario()
        if plan.get("drop_after_body"):
            # The body was read; the connection ends without a reply.
            self.close_connection = True
            self.connection.shutdown(2)
            return
        path = self.path.split("?")[0]
        site = getattr(self.server, "site", "api")
        if filer_mgr_stand_in.handle(self, site, path, data, plan, mint, self.new_token):
            return
        if site != "api" and plan.get("site_mode") == "slow":
            # No reply for as long as the client waits (bounded).
            time.sleep(float(plan.get("slow_seconds", 120)))
            return
        if site in ("companydb", "public"):
            return self.company_site(site, path)
        if site in ("filing", "forms"):
            if path == "/servlet/MultiHandlerServlet":
                return self.filing_site(data)
            if path == "/feerate.html" and site == "filing":
                return self.fee_rate_page()
            if path == "/servlet/auth":
                return self.sign_in_button()
            if path.startswith("/browser/"):
                return browser_pages.serve(self, path)
            return self.page(404, "<html><body>Not Found</body></html>")
        if site == "sign-in":
            if path in ("/", "/account", "/logout", "/login/two_factor/authenticator"):
                return self.sign_in_service(path, data)
            return self.page(404, "<html><body>Not Found</body></html>")
        routes = [
            ("GET", r"/status", False, lambda m: (200, {"status": "OPERATIONAL", "message": "EDGAR is open"})),
            ("GET", r"/fm/(\d{10})", True, lambda m: self.filer_account(m.group(1))),
            ("GET", r"/fm/(\d{10})/verify", True, lambda m: (200, {"cik": m.group(1), "canFile": True})),
            ("POST", r"/fm/enrollment", False, lambda m: self.enrollment(data)),
            ("POST", r"/submission/(bulk|single)/(live|test)", True, lambda m: self.submission(m, data)),
            ("POST", r"/submission/status", False, lambda m: self.status_multiple(data)),
            ("GET", r"/submission/([0-9-]{20})/status", False,
             lambda m: (200, {"accessionNumber": m.group(1), "status": "ACCEPTED"})),
        ]
        for method, pattern, needs_user, answer in routes:
            match = re.fullmatch(pattern, path)
            if not match:
                continue
            if method != self.command:
                return self.failure(400, "Method not allowed for " + path)
            if not tokens or len(tokens) > 2 or any(t.count(".") != 2 for t in tokens):
                return self.failure(403, "Forbidden")
            if needs_user and len(tokens) != 2:
                return self.failure(403, "Forbidden")
            if plan.get("status"):
                if plan["status"] == 204:
                    return self.reply(204)
                return self.failure(plan["status"], plan.get("message", "Not Found"))
            if "raw" in plan:
                return self.reply(200, raw=plan["raw"].encode())
            if "big_mb" in plan:
                return self.reply(200, raw=b'{"filler":"' + b"x" * (plan["big_mb"] << 20) + b'"}')
            status, document = answer(match)
            if status is None:
                return  # the connection was dropped on purpose
            if document is None:
                return self.reply(status, raw=b"Submission received")
            return self.reply(status, document)
        return self.failure(404, "Not Found")

    def page(self, status, text, cookie=None):
        payload = text.encode()
        self.send_response(status)
        if cookie:
            self.send_header("Set-Cookie", cookie + "; Path=/; Secure")
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(payload)))
        self.end_headers()
        self.wfile.write(payload)

    def filing_site(self, data):
        # The legacy login form of the filing and online-forms sites. The
        # scenario's "site_mode" word picks a reply: "500", "expired-grace",
        # "no-session"; anything else checks CIK 0000123456 / "pw#1".
        query = self.path.split("?", 1)[1] if "?" in self.path else ""
        if "handler=uploadfile" in query:
            return edgar_upload_stand_in.upload(self, data, query, scenario(), FOLDER)
        fields = urllib.parse.parse_qs(data.decode("latin-1") or query, keep_blank_values=True)
        handler = fields.get("handler", [""])[0]
        mode = scenario().get("site_mode", "")
        if handler == "logout":
            return self.page(200, "<html><body>Logged off</body></html>")
        page_name = fields.get("pageName", [""])[0]
        if handler == "writepage" and page_name.startswith("/Transmit/"):
            return self.page(200, transmit_page(page_name))
        if handler == "writepage":
            status = scenario().get("password_status", "")
            text = "<html><body><p>Welcome</p>"
            if status:
                text += "<p>\n  >Login Password Status: \t" + status + "</p>"
            if SIGN_IN["active"]:
                text += account_line(SIGN_IN["active"])
            return self.page(200, text + "</body></html>")
        if handler == "cikccc":
            return self.page(200, cik_pages.company_area_cikccc(fields))
        if handler == "companyquery":
            return self.page(200, sec_data_pages.company_area_query(cik_pages.AREA["cik"]) or
                             cik_pages.company_area_query())
        if handler == "loginCIK":
            if fields.get("action", [""])[0] == "changeLoginCIKPage":
                return self.page(200, account_choice_page())
            SIGN_IN["active"] = fields.get("loginCik", [""])[0]
            return self.page(200, "<html><body>" + account_line(SIGN_IN["active"]) + "</body></html>")
        mail = mail_stand_in.mail_page(handler, fields, scenario())
        if mail:
            return self.page(*mail)
        if handler != "login":
            return self.page(404, "<html><body>Unknown handler</body></html>")
        if mode == "500":
            return self.page(500, "<html><body>Internal Server Error</body></html>")
        if mode in STATUS_PAGES:
            return self.page(200, STATUS_PAGES[mode])
        if mode == "huge":
            # 50 MB of page with no marker at all.
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(50 << 20))
            self.end_headers()
            chunk = b"<p>" + b"x" * 65533
            try:
                for _ in range((50 << 20) // len(chunk)):
                    self.wfile.write(chunk)
            except OSError:
                pass  # the client gave up, as it should
            return
        if mode == "redirect-loop":
            self.send_response(302)
            self.send_header("Location", "/servlet/MultiHandlerServlet")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if browser_pages.login_reply(mode):
            return self.page(*browser_pages.login_reply(mode))
        good = fields.get("CIK", [""])[0] == "0000123456" and fields.get("Password", [""])[0] == "pw#1"
        if not good or mode == "no-session":
            return self.page(200, "<html><body>Invalid CIK or password</body></html>")
        text = "<html><head><title>EDGAR Welcome</title></head><body>Welcome"
        if mode == "expired-grace":
            text += "<h2>EDGAR Expired Login/Grace Period</h2>"
        return self.page(200, text + "</body></html>", "edgar_cookie=x=ID.filer01")

    # The company database and the public site's series page (cik_pages).
    def company_site(self, site, path):
        query = urllib.parse.parse_qs(self.path.split("?", 1)[1] if "?" in self.path else "")
        cik = query.get("cik", query.get("CIK", [""]))[0]
        if site == "companydb" and path == "/servlet/CompanyDBSearch":
            return self.page(*(sec_data_pages.company_db_page(cik) or cik_pages.company_db_page(cik)))
        if site == "public" and sec_data_pages.public_page(path, self.path.partition("?")[2]):
            return self.page(*sec_data_pages.public_page(path, self.path.partition("?")[2]))
        if site == "public" and path == "/cgi-bin/browse-edgar":
            return self.page(*cik_pages.series_page(cik))
        return self.page(404, "<html><body>Not Found</body></html>")

    def filer_account(self, cik):
        answer = sec_data_pages.filer_account(cik, cik_pages.filer_account)
        if answer is None:
            self.close_connection = True
            self.connection.shutdown(2)
            return None, None
        return answer

    def sign_in_button(self):
        # The filing site's "Login with" button: the sign-in service's
        # welcome page (its form and token), or the public home page once
        # the site is closed to this login ("site_mode" "public-home").
        if scenario().get("site_mode") == "public-home":
            return self.page(200, "<html><head><title>SEC.gov | HOME</title></head><body></body></html>")
        return self.page(200, sign_in_page("Welcome | Login.gov", self.new_token()))

    def new_token(self):
        if scenario().get("site_mode") == "long-token":
            SIGN_IN["token"] = "t" * 512
        else:
            SIGN_IN["token"] = "tok" + str(int(time.time() * 1000000))
        return SIGN_IN["token"]

    def sign_in_service(self, path, data):
        # The sign-in service: its form checks the token, the e-mail
        # "filer@example.com" and the password "next#1", then asks for the
        # one-time code, checked by RFC 6238 on TOTP_SECRET at the
        # scenario's "totp_time" (Unix seconds) or now, a step either way.
        fields = urllib.parse.parse_qs(data.decode("latin-1"), keep_blank_values=True)
        mode = scenario().get("site_mode", "")
        signed_in = "sign_in_session=on" in (self.headers.get("Cookie") or "")
        if path == "/account":
            if not signed_in or mode == "expired-session":
                return self.page(200, "<html><body>" + SESSION_EXPIRED + "</body></html>")
            return self.page(200, sign_in_page("Your account | Login.gov", self.new_token()))
        if path == "/logout":
            return self.page(200, "<html><body>Signed out</body></html>", "sign_in_session=off")
        if path == "/" and self.command == "GET":
            return self.page(200, sign_in_page("Welcome | Login.gov", self.new_token()))
        if fields.get("authenticity_token", [""])[0] != SIGN_IN["token"]:
            return self.page(403, "<html><body>Bad token</body></html>")
        if path == "/":
            good = (fields.get("user[email]", [""])[0] == "filer@example.com" and
                    fields.get("user[password]", [""])[0] == "next#1")
            if not good:
                return self.page(200, "<html><body>" + WRONG_PASSWORD + "</p></body></html>")
            return self.page(200, sign_in_page("Enter the secure one-time code | Login.gov", self.new_token()))
        code = fields.get("code", [""])[0]
        moment = int(scenario().get("totp_time", time.time()))
        if code not in [totp(TOTP_SECRET, moment + 30 * d) for d in (-1, 0, 1)]:
            return self.page(200, sign_in_page("Enter the secure one-time code | Login.gov", self.new_token()))
        SIGN_IN["active"] = ""
        if filer_mgr_stand_in.pending():
            return filer_mgr_stand_in.after_code(self, scenario())
        if mode == "two-accounts":
            text = account_choice_page()
        elif mode == "account-frame":
            text = "<html><body><IFRAME ID=\"left_iframe\" SRC=\"x\"></IFRAME></body></html>"
        else:
            SIGN_IN["active"] = "0000999999" if mode == "wrong-cik" else "0000123456"
            text = "<html><body>" + account_line(SIGN_IN["active"]) + "</body></html>"
        self.send_response(200)
        self.send_header("Set-Cookie", "edgar_cookie=x=ID.filer01; Path=/; Secure")
        self.send_header("Set-Cookie", "sign_in_session=on; Path=/; Secure")
        payload = text.encode()
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(payload)))
        self.end_headers()
        self.wfile.write(payload)

    def fee_rate_page(self):
        # The filing site's fee table, for a logged-in session only. The
        # scenario's "frt_status" answers with that status instead, and
        # "frt_body" replaces the table.
        plan = scenario()
        if "ID.filer01" not in (self.headers.get("Cookie") or ""):
            return self.page(200, STATUS_PAGES["invalid-login"])
        if plan.get("frt_status"):
            return self.page(int(plan["frt_status"]), "<html><body>Fee table not available</body></html>")
        return self.page(200, plan.get("frt_body", FEE_RATE_TABLE))

    def enrollment(self, data):
        try:
            json.loads(data or b"x")
        except ValueError:
            return 400, {"messages": [{"content": "Body is not JSON"}]}
        return 200, {"message": "Enrollment received"}

    def submission(self, match, data):
        if not self.headers.get("X-EDGAR-LOGIN-CIK"):
            return 400, {"messages": [{"content": "X-EDGAR-LOGIN-CIK header required"}]}
        if not data:
            return 400, {"messages": [{"content": "Submission file required"}]}
        return edgar_upload_stand_in.api_submission(match, data, scenario())

    def status_multiple(self, data):
        try:
            numbers = json.loads(data).get("accessionNumbers", [])
        except (ValueError, AttributeError):
            return 400, {"messages": [{"content": "Body is not JSON"}]}
        return 200, {"responses": [{"accessionNumber": n, "status": "ACCEPTED"} for n in numbers]}

    do_GET = handle_any
    do_POST = handle_any
    do_PUT = handle_any
    do_DELETE = handle_any


def main():
    global FOLDER
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--parent", type=int, required=True)
    parser.add_argument("--folder", required=True)
    args = parser.parse_args()
    FOLDER = args.folder
    pem, key = make_certificates(FOLDER)
    write_tokens(FOLDER)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(pem, key)
    # Each site on an HTTPS port of its own: the API's is the one the port
    # file tells; "ports.json" names them all and is there before it.
    servers = {}
    for site in ("api", "filing", "forms", "sign-in", "filer-mgmt", "companydb", "public"):
        server = test_server_life.local_http_server(Handler)
        server.site = site
        server.socket = context.wrap_socket(server.socket, server_side=True)
        servers[site] = server
    ports = {site: server.server_address[1] for site, server in servers.items()}
    filer_mgr_stand_in.PORTS.update(ports)
    with open(os.path.join(FOLDER, "ports.json.part"), "w") as f:
        json.dump(ports, f)
    os.rename(os.path.join(FOLDER, "ports.json.part"), os.path.join(FOLDER, "ports.json"))
    for site in ("filing", "forms", "sign-in", "filer-mgmt", "companydb", "public"):
        threading.Thread(target=servers[site].serve_forever, daemon=True).start()
    test_server_life.serve(servers["api"], args.parent, args.port_file)


if __name__ == "__main__":
    main()
