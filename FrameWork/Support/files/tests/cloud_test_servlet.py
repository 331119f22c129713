#!/usr/bin/env python3
# A small file servlet for the cloud connector's tests, speaking the servlet
# protocol over plain HTTP at /vfc_servlet.php. Its own choices:
# - Storage: files and folders live under <folder>/files; a server path
#   "/a/b.txt" is <folder>/files/a/b.txt. Paths with ".." are refused (5).
# - Login: user id "alice", password "secret", key "K1" (as sent); any other
#   gives 20206. Sessions are "S<n>", counted up from 1.
# - Error numbers: Windows numbers 2 (no such file), 3 (no such folder),
#   5 (refused), 145 (folder not empty), 183 (already exists); the servlet's
#   own 20201 (unknown request), 20204 (session timed out), 20205 (unknown
#   session), 20206 (bad login).
# - Each request is logged as one JSON line to <folder>/requests.log:
#   method, request number, session and every field (file parts by size and
#   content).
# - /control?expire=1 ends every session (the next request gets 20204);
#   /control?mode=M shapes the next servlet reply: "noresult" (no Result
#   line), "late" (the Result line after 20000 bytes of HTML), "truncate"
#   (announces 100 body bytes, sends 10), "html" (HTML lines before the
#   Result line), "zero" (result field "0"), "fail" (error 32, locked),
#   "long" (announces 10 body bytes, sends 20).
import argparse
import json
import os
import sys
import threading
import time
import urllib.parse
import http.server

import test_server_life

ROOT = ""
LOCK = threading.Lock()
STATE = {"sessions": set(), "next": 1, "mode": "", "open": set()}


def parse_multipart(body, content_type):
    boundary = content_type.split("boundary=", 1)[1].strip().encode()
    fields = {}
    for part in body.split(b"--" + boundary):
        if part in (b"", b"--", b"--\r\n", b"\r\n"):
            continue
        part = part[2:] if part.startswith(b"\r\n") else part
        head, _, content = part.partition(b"\r\n\r\n")
        if content.endswith(b"\r\n"):
            content = content[:-2]
        name = head.split(b'name="', 1)[1].split(b'"', 1)[0].decode("utf-8")
        if b"filename=" in head:
            fields[name] = content
        else:
            fields[name] = content.decode("utf-8")
    return fields


def local(path):
    if not path or ".." in path.split("/"):
        return None
    return os.path.join(ROOT, "files", path.lstrip("/"))


def times(path):
    st = os.stat(path)
    return int(st.st_mtime), int(st.st_ctime)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def send_body(self, data):
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        self.handle_request()

    def do_POST(self):
        self.handle_request()

    def handle_request(self):
        url = urllib.parse.urlsplit(self.path)
        fields = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
        if self.command == "POST":
            length = int(self.headers.get("Content-Length") or 0)
            body = self.rfile.read(length)
            fields.update(parse_multipart(body, self.headers.get("Content-Type", "")))
        if url.path == "/control":
            with LOCK:
                if fields.get("expire"):
                    STATE["sessions"].clear()
                if "mode" in fields:
                    STATE["mode"] = fields["mode"]
            self.send_body(b"done")
            return
        logged = {k: (v.decode("latin-1") if isinstance(v, bytes) else v) for k, v in fields.items()}
        logged["method"] = self.command
        with LOCK:
            with open(os.path.join(ROOT, "requests.log"), "a") as log:
                log.write(json.dumps(logged) + "\n")
            mode, STATE["mode"] = STATE["mode"], ""
        head, body = self.answer(fields)
        if mode == "noresult":
            data = b"<html>no record here</html>\r\n"
        elif mode == "late":
            data = b"<p>" + b"x" * 20000 + b"</p>\r\nResult: " + head.encode() + b"\r\n" + body
        elif mode == "truncate":
            data = b"Result: OK,,1,100\r\n" + b"0123456789"
        elif mode == "html":
            data = b"<html>\r\n<body>\r\nResult: " + head.encode() + b"\r\n" + body
        elif mode == "long":
            data = b"Result: OK,,1,10\r\n" + b"0123456789abcdefghij"
        elif mode == "fail":
            data = b"Result: 32\r\n"
        elif mode == "zero":
            data = b"Result: 0\r\n"
        else:
            data = b"Result: " + head.encode() + b"\r\n" + body
        self.send_body(data)

    def answer(self, f):
        try:
            request = int(f.get("request", ""))
        except ValueError:
            return "20201", b""
        if request == 1:
            if (f.get("p1"), f.get("p2"), f.get("p3")) != ("alice", "secret", "K1"):
                return "20206", b""
            with LOCK:
                session = "S%d" % STATE["next"]
                STATE["next"] += 1
                STATE["sessions"].add(session)
            return "OK,,0,0," + session, b""
        if request == 9:
            # A portal: the reference session "REF" with access code "CDL"
            # hands out one connection to this servlet, already logged in.
            if (f.get("p1"), f.get("p2")) != ("REF", "CDL"):
                return "20206", b""
            with LOCK:
                STATE["sessions"].add("P1")
            line = "VFC-LD,Portal,,0,127.0.0.1,vfc_servlet.php,0,%d,K1,alice,secret" % self.server.server_address[1]
            return 'OK,,0,0,P1,"%s"' % line, b""
        with LOCK:
            if f.get("session") not in STATE["sessions"]:
                return ("20204" if f.get("session") else "20205"), b""
        p1 = f.get("p1", "")
        path = local(p1)
        if request == 3:
            return "OK", b""
        if path is None:
            return "5", b""
        if request == 11:
            if not os.path.isdir(path):
                return "3", b""
            lines = []
            for name in sorted(os.listdir(path)):
                full = os.path.join(path, name)
                attrs = "d" if os.path.isdir(full) else ""
                modified, created = times(full)
                size = 0 if attrs else os.path.getsize(full)
                lines.append('Data: "%s",%s,%d,%d,%d,%d' % (name.replace('"', '""'), attrs, size, created, modified,
                                                             modified))
            return "OK", ("\r\n".join(lines) + "\r\n").encode() if lines else b""
        if request == 12:
            status = "1" if p1 in STATE["open"] else "0"
            return "OK", ("Open Status: %s\r\nApplication Name: Cadrel\r\nUser Short Name: alice\r\n" % status).encode()
        if request == 13:
            if not os.path.exists(path):
                return "2", b""
            modified, created = times(path)
            attrs = "d" if os.path.isdir(path) else ""
            size = 0 if attrs else os.path.getsize(path)
            text = "File: %s\r\nSize: %d\r\nAttributes: %s\r\nModified: %d\r\nCreated: %d\r\n" % (
                os.path.basename(path), size, attrs, modified, created)
            return "OK", text.encode()
        if request == 14:
            if not os.path.exists(path):
                return "2", b""
            modified = int(f.get("p3") or times(path)[0])
            os.utime(path, (modified, modified))
            return "OK", b""
        if request == 23:
            if os.path.isdir(path):
                if os.listdir(path):
                    return "145", b""
                os.rmdir(path)
            elif os.path.exists(path):
                os.remove(path)
            else:
                return "2", b""
            return "OK", b""
        if request == 24:
            target = local(f.get("p2", ""))
            if target is None:
                return "5", b""
            if not os.path.exists(path):
                return "2", b""
            if os.path.exists(target):
                return "183", b""
            os.rename(path, target)
            return "OK", b""
        if request in (31, 33):
            if not os.path.isdir(os.path.dirname(path)):
                return "3", b""
            if request == 31:
                open(path, "wb").close()
            elif not os.path.isfile(path):
                return "2", b""
            with LOCK:
                STATE["open"].add(p1)
            modified, created = times(path)
            if request == 31:
                return "OK,,1,0,%d" % modified, b""
            with open(path, "rb") as src:
                content = src.read()
            return "OK,,1,%d,%d,%d" % (len(content), modified, created), content
        if request in (34, 35):
            if (request == 34 or f.get("p2") == "1") and isinstance(f.get("p4"), bytes):
                with open(path, "wb") as dst:
                    dst.write(f["p4"])
            if request == 35:
                with LOCK:
                    STATE["open"].discard(p1)
            return "OK", b""
        if request == 51:
            if os.path.exists(path):
                return "183", b""
            if not os.path.isdir(os.path.dirname(path.rstrip("/"))):
                return "3", b""
            os.mkdir(path)
            return "OK", b""
        return "20201", b""



def main():
    global ROOT
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--parent", type=int, required=True)
    parser.add_argument("--folder", required=True)
    args = parser.parse_args()
    ROOT = args.folder
    os.makedirs(os.path.join(ROOT, "files"), exist_ok=True)
    server = test_server_life.local_http_server(Handler)
    test_server_life.serve(server, args.parent, args.port_file)


if __name__ == "__main__":
    sys.exit(main())
