# The stand-in's filings: the filing site's "handler=uploadfile" (the
# multipart form of an upload, its anti-forgery token and the site's reply
# page) and the EDGAR Next API's submission route, with accession numbers
# from a counter of the stand-in. Every upload is also written as one JSON
# line to "uploads.log": the form fields, the file part's name, type, length
# and SHA-256. The scenario's "upload_mode" word picks the site's reply:
# invalid-login, unavailable, no-accession, 302, cut-after-upload (the body
# read, the connection closed without a reply), two-numbers, yours (the
# "Your accession number" label followed by "<BR>"); anything else one
# "Accession Number:". On the API, "api_bulk_count" sets how many responses
# a bulk reply carries and "api_upload_mode" "no-accession" leaves the
# numbers out, "no-json" answers a text body.
import hashlib
import json
import os
import threading
import urllib.parse

COUNTER_LOCK = threading.Lock()
COUNTER = {"next": 1}


def next_accession():
    with COUNTER_LOCK:
        number = COUNTER["next"]
        COUNTER["next"] += 1
    return "0000123456-27-%06d" % number


def parse_multipart(content_type, data):
    """The parts of a multipart/form-data body: a list of dicts with name,
    filename, type and the bytes; None when the body is not such a form."""
    if not content_type or "multipart/form-data" not in content_type or "boundary=" not in content_type:
        return None
    boundary = content_type.split("boundary=", 1)[1].split(";")[0].strip().strip('"').encode()
    parts = []
    delimiter = b"--" + boundary
    chunks = data.split(delimiter)
    if len(chunks) < 3 or not chunks[-1].startswith(b"--"):
        return None
    for chunk in chunks[1:-1]:
        if not chunk.startswith(b"\r\n") or not chunk.endswith(b"\r\n"):
            return None
        head, sep, body = chunk[2:-2].partition(b"\r\n\r\n")
        if not sep:
            return None
        part = {"name": None, "filename": None, "type": None, "data": body}
        for line in head.decode("latin-1").split("\r\n"):
            key, _, value = line.partition(":")
            if key.lower() == "content-disposition":
                for item in value.split(";"):
                    item = item.strip()
                    if item.startswith("name="):
                        part["name"] = item[5:].strip('"')
                    elif item.startswith("filename="):
                        part["filename"] = item[9:].strip('"')
            elif key.lower() == "content-type":
                part["type"] = value.strip()
        parts.append(part)
    return parts


def log_upload(folder, entry):
    with open(os.path.join(folder, "uploads.log"), "a") as f:
        f.write(json.dumps(entry) + "\n")


def upload(handler, data, query, plan, folder):
    """The filing site's upload: checks the session, the form and the token,
    then answers as the scenario's "upload_mode" says."""
    fields = urllib.parse.parse_qs(query, keep_blank_values=True)
    ftype = fields.get("ftype", [""])[0]
    parts = parse_multipart(handler.headers.get("Content-Type"), data)
    entry = {"ftype": ftype, "query_token": fields.get("TransmitXMLToken_Form", [None])[0], "parts": None}
    if parts is not None:
        entry["parts"] = [{"name": p["name"], "filename": p["filename"], "type": p["type"],
                           "length": len(p["data"]),
                           "value": p["data"].decode("latin-1") if p["filename"] is None else None,
                           "sha256": hashlib.sha256(p["data"]).hexdigest()} for p in parts]
    log_upload(folder, entry)
    mode = plan.get("upload_mode", "")
    if mode == "cut-after-upload":
        handler.close_connection = True
        handler.connection.shutdown(2)
        return
    if mode == "302":
        handler.send_response(302)
        handler.send_header("Location", "/Welcome/Moved.htm")
        handler.send_header("Content-Length", "0")
        handler.end_headers()
        return
    if "ID.filer01" not in (handler.headers.get("Cookie") or ""):
        return handler.page(200, "<html><body><FONT COLOR=RED>Invalid Login</FONT></body></html>")
    if parts is None:
        return handler.page(200, "<html><body>Invalid Request</body></html>")
    by_name = {p["name"]: p for p in parts}
    expected = "xmltok-EDGARTransmit" + ftype + ".htm"
    token = by_name.get("TransmitXMLToken_Form")
    if (token is None or token["data"].decode("latin-1") != expected or
            entry["query_token"] != expected):
        return handler.page(200, "<html><body>Invalid Request</body></html>")
    sent = by_name.get("file")
    if sent is None or sent["type"] != "text/xml" or not sent["data"]:
        return handler.page(200, "<html><body>File Transmission Problem</body></html>")
    if mode == "invalid-login":
        return handler.page(200, "<html><body><FONT COLOR=RED>Invalid Login</FONT></body></html>")
    if mode == "unavailable":
        return handler.page(200, "<html><body>EDGAR Unavailable</body></html>")
    if mode == "no-accession":
        return handler.page(200, "<html><body>Submission received.</body></html>")
    if mode == "yours":
        return handler.page(200, "<html><body>Your accession number for this submission is: " +
                            next_accession() + "<BR>Thank you.</body></html>")
    if mode == "two-numbers":
        return handler.page(200, "<html><body><P>Accession Number: " + next_accession() +
                            "</P><P>Accession Number: " + next_accession() + "</P></body></html>")
    return handler.page(200, "<html><body><P>Accession Number: " + next_accession() + "</P></body></html>")


def api_submission(match, data, plan):
    """The API's submission: numbers from the counter, a locator, a
    tracking number and each response's type and status."""
    kind, where = match.group(1), match.group(2)
    mode = plan.get("api_upload_mode", "")
    reply = {"locator": "LOC-" + kind + "-" + where, "tracking": "TRK-%06d" % COUNTER["next"]}
    kind_word = "LIVE" if where == "live" else "TEST"
    if mode == "no-json":
        return 200, None
    if kind == "bulk":
        count = int(plan.get("api_bulk_count", 1))
        reply["responses"] = [] if mode == "no-accession" else [
            {"accessionNumber": next_accession(), "type": kind_word, "status": "RECEIVED"} for _ in range(count)]
    elif mode != "no-accession":
        reply["accessionNumber"] = next_accession()
        reply["type"] = kind_word
        reply["status"] = "RECEIVED"
    return 200, reply
