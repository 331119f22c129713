# The filer-management sign-in of the stand-in EDGAR sites (imported by
# edgar_stand_in.py): the API host's authorisation, token, authenticate,
# user-token and sign-out requests, the sign-in service's authorisation,
# redirect and sign-out pages, and the filer-management site's own page on
# a port of its own ("filer-mgmt" in ports.json).
#
# Scenario words (scenario.json): "fm_nonce" replaces the nonce ("" leaves
# it out), "fm_auth_host" names another host in the authorisation address,
# "fm_still_signed_in" sends the authorisation straight back to the
# filer-management site, "fm_link" is "none" (no link on the redirect page)
# or "other-host", "fm_user_token" is "missing" or "expired" (until a
# regeneration), "fm_status"/"fm_response" answer the token request with
# that status and text; the bad-input words: "fm_auth_raw" (the
# authorisation reply's raw body), "fm_huge_authorize" (a 50 MB welcome
# page), "fm_endpoint_host" (the redirect back names this host in place of
# "localhost"), "fm_endpoint_loop" (the redirect never ends) and
# "fm_logout_form": "none" (the sign-out page has no form).
import datetime
import json
import secrets
import urllib.parse

PORTS = {}
FM_TITLE = "<title>Filer Management</title>"
REDIRECT_TITLE = "<title>Redirecting | Login.gov</title>"
STATE = {"pending": False, "nonce": "", "state": "", "code": "", "id_token": "", "fm_token": "",
         "regenerated": False, "form_token": ""}


def host(site):
    return "localhost:%d" % PORTS.get(site, 1)


def later():
    return (datetime.datetime.now(datetime.timezone.utc) + datetime.timedelta(days=200)).strftime(
        "%Y-%m-%dT%H:%M:%SZ")


def send(handler, status, payload, content_type="text/html", location=None):
    data = payload.encode()
    handler.send_response(status)
    if location:
        handler.send_header("Location", location)
    handler.send_header("Content-Type", content_type)
    handler.send_header("Content-Length", str(len(data)))
    handler.end_headers()
    handler.wfile.write(data)
    return True


def send_json(handler, status, document):
    return send(handler, status, json.dumps(document), "application/json")


def query_of(handler):
    query = handler.path.split("?", 1)[1] if "?" in handler.path else ""
    return {k: v[0] for k, v in urllib.parse.parse_qs(query, keep_blank_values=True).items()}


def redirect_page(link):
    anchor = '<a class="usa-button" href="' + link + '">Continue</a>' if link else "<p>No link</p>"
    return "<html><head>" + REDIRECT_TITLE + "</head><body>" + anchor + "</body></html>"


def pending():
    return STATE["pending"]


def after_code(handler, plan):
    """The sign-in service's page once the one-time code is right."""
    STATE["pending"] = False
    word = plan.get("fm_link", "")
    link = "https://" + host("sign-in") + "/endpoint?code=" + STATE["code"] + "&amp;state=" + STATE["state"]
    if word == "none":
        link = ""
    elif word == "other-host":
        link = "https://elsewhere.example/?" + host("sign-in") + "/endpoint?code=" + STATE["code"]
    return send(handler, 200, redirect_page(link))


def back_to_filer_mgmt(plan=None):
    name = host("filer-mgmt")
    if plan and plan.get("fm_endpoint_host"):
        name = plan["fm_endpoint_host"] + ":%d" % PORTS.get("filer-mgmt", 1)
    return "https://" + name + "/login?code=" + STATE["code"] + "&state=" + STATE["state"]


def huge_page(handler):
    handler.send_response(200)
    handler.send_header("Content-Type", "text/html")
    handler.send_header("Content-Length", str(50 << 20))
    handler.end_headers()
    chunk = b"<p>" + b"x" * 65533
    try:
        for _ in range((50 << 20) // len(chunk)):
            handler.wfile.write(chunk)
    except OSError:
        pass  # the client gave up, as it should
    return True


def api(handler, path, data, plan, mint):
    if path == "/login/getAuthRequest" and handler.command == "GET":
        if "fm_auth_raw" in plan:
            return send(handler, 200, plan["fm_auth_raw"], "application/json")
        STATE["nonce"] = plan.get("fm_nonce", "n" + secrets.token_hex(8))
        STATE["state"] = "s" + secrets.token_hex(8)
        STATE["code"] = "c" + secrets.token_hex(12)
        STATE["regenerated"] = False
        redirect = urllib.parse.quote(query_of(handler).get("redirectURI", ""), safe="")
        address = ("https://" + plan.get("fm_auth_host", host("sign-in")) +
                   "/openid_connect/authorize?acr_values=ial1&client_id=urn:gov:sec:edgar" +
                   ("&nonce=" + STATE["nonce"] if STATE["nonce"] else "") +
                   "&prompt=select_account&redirect_uri=" + redirect + "&response_type=code&state=" + STATE["state"])
        return send_json(handler, 200, {"authURI": address})
    if path == "/login/getToken":
        q = query_of(handler)
        good = (q.get("code") == STATE["code"] and q.get("state") == STATE["state"] and
                q.get("nonce") == STATE["nonce"] and q.get("redirectURI") == "https://" + host("filer-mgmt") + "/login")
        if not good:
            return send_json(handler, 400, {"response": "Invalid authorization code"})
        STATE["id_token"] = mint("sign-in", later())
        return send_json(handler, 200, {"id_token": STATE["id_token"]})
    if path == "/filermanagement/api/authenticate" and handler.command == "POST":
        expected = json.dumps({"id_token": STATE["id_token"], "nonce": STATE["nonce"]}, separators=(",", ":"))
        if data.decode("latin-1") != expected or handler.headers.get("Content-Type") != "application/json":
            return send_json(handler, 400, {"response": "Bad authenticate body"})
        STATE["fm_token"] = mint("filer-mgmt", later())
        return send_json(handler, 200, {"id_token": STATE["fm_token"]})
    if path == "/filermanagement/api/userApiToken":
        bearer = handler.headers.get("Authorization") or ""
        if bearer != "Bearer " + STATE["fm_token"]:
            return send_json(handler, 403, {"response": "Forbidden", "success": False})
        if plan.get("fm_status"):
            return send_json(handler, int(plan["fm_status"]), {"response": plan.get("fm_response", ""),
                                                               "success": False})
        regenerate = query_of(handler).get("regenerate") == "true"
        if regenerate:
            STATE["regenerated"] = True
        word = "" if STATE["regenerated"] else plan.get("fm_user_token", "")
        if word == "missing":
            return send_json(handler, 404, {"response": "User API token not found", "success": False})
        token = mint("user-new" if regenerate else "user", later())
        return send_json(handler, 200, {"response": "OK", "success": True,
                                        "responseObject": {"jwt": token, "expired": word == "expired",
                                                           "expiresAt": "2027-07-20T12:00:00Z"}})
    if path == "/login/getLogoutRequest":
        q = query_of(handler)
        if q.get("id_token_hint") != STATE["id_token"]:
            return send(handler, 400, "bad hint", "text/plain")
        return send(handler, 200, "https://" + host("sign-in") + "/openid_connect/logout?client_id=urn:gov:sec:edgar"
                    "&post_logout_redirect_uri=" + urllib.parse.quote(q.get("post_logout_redirect_uri", ""), safe="") +
                    "&state=" + STATE["state"], "text/plain")
    return False


def sign_in(handler, path, data, plan, new_token):
    if path == "/openid_connect/authorize":
        if plan.get("fm_still_signed_in"):
            return send(handler, 302, "", location=back_to_filer_mgmt(plan))
        if plan.get("fm_huge_authorize"):
            return huge_page(handler)
        STATE["pending"] = True
        return send(handler, 200, "<html><head><title>Welcome | Login.gov</title></head><body>"
                    '<form method="post"><input type="hidden" name="authenticity_token" value="' + new_token() +
                    '" /></form></body></html>')
    if path == "/endpoint":
        if plan.get("fm_endpoint_loop"):
            return send(handler, 302, "", location=handler.path)
        if "code" in query_of(handler):
            return send(handler, 302, "", location=back_to_filer_mgmt(plan))
        return send(handler, 200, "<html><body>Signed out</body></html>")
    if path == "/openid_connect/logout" and handler.command == "GET":
        STATE["form_token"] = "f" + secrets.token_hex(8)
        if plan.get("fm_logout_form") == "none":
            return send(handler, 200, "<html><body><p>Sign out?</p></body></html>")
        return send(handler, 200, '<html><body><form class="x" action="/openid_connect/logout" method="post">'
                    '<input type="hidden" name="_method" value="delete">'
                    '<input type="hidden" name="authenticity_token" value="' + STATE["form_token"] + '">'
                    '<input type="hidden" name="client_id" value="urn:gov:sec:edgar">'
                    '<input type="hidden" name="post_logout_redirect_uri" value="https://' + host("filer-mgmt") +
                    '"><input type="hidden" name="state" value="' + STATE["state"] + '">'
                    '<button type="submit">Yes, sign out</button></form></body></html>')
    if path == "/openid_connect/logout" and handler.command == "POST":
        fields = urllib.parse.parse_qs(data.decode("latin-1"), keep_blank_values=True)
        good = (fields.get("_method", [""])[0] == "delete" and
                fields.get("authenticity_token", [""])[0] == STATE["form_token"] and
                fields.get("state", [""])[0] == STATE["state"])
        if not good:
            return send(handler, 403, "<html><body>Bad sign-out form</body></html>")
        return send(handler, 200, redirect_page("https://" + host("sign-in") + "/endpoint?logout=done"))
    return False


def handle(handler, site, path, data, plan, mint, new_token):
    """True when the request was one of the filer-management sign-in's."""
    if site == "filer-mgmt":
        return send(handler, 200, "<html><head>" + FM_TITLE + "</head><body>Filer Management</body></html>")
    if site == "api" and (path.startswith("/login/") or path.startswith("/filermanagement/")):
        return api(handler, path, data, plan, mint)
    if site == "sign-in" and (path.startswith("/openid_connect/") or path == "/endpoint"):
        return sign_in(handler, path, data, plan, new_token)
    return False
