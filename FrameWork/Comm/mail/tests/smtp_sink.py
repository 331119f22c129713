#!/usr/bin/python3
"""An SMTP sink on 127.0.0.1 for the mail tests, on aiosmtpd.

Every message is written to the folder as msg-N.eml (the text as received)
with msg-N.json beside it (sender, recipients, the authenticated user).
AUTH offers PLAIN and LOGIN (aiosmtpd's own) and CRAM-MD5 (added here);
--mode starttls offers STARTTLS, --mode implicit speaks TLS from the first
byte. --make-certs writes a test CA, a server certificate it signs for
127.0.0.1 and localhost, and a second CA that signed nothing.

The port goes into --port-file once the server listens; the server ends
when the --parent process does.
"""
import argparse
import asyncio
import hmac
import json
import os
import secrets
import socket
import ssl
import subprocess
import sys
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword, MISSING


def make_certs(folder):
    os.makedirs(folder, exist_ok=True)

    def run(*args):
        subprocess.run(["openssl", *args], check=True, capture_output=True)

    for name in ("ca", "rogue-ca"):
        run("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
            "-subj", "/CN=Cadrel test " + name, "-keyout", f"{folder}/{name}.key",
            "-out", f"{folder}/{name}.pem")
    run("req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1",
        "-keyout", f"{folder}/server.key", "-out", f"{folder}/server.csr")
    with open(f"{folder}/server.ext", "w") as ext:
        ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n")
    run("x509", "-req", "-in", f"{folder}/server.csr", "-CA", f"{folder}/ca.pem",
        "-CAkey", f"{folder}/ca.key", "-CAcreateserial", "-days", "2",
        "-extfile", f"{folder}/server.ext", "-out", f"{folder}/server.pem")


class Sink:
    def __init__(self, folder, user, password, reject):
        self.reject = reject
        self.folder = folder
        self.user = user.encode()
        self.password = password.encode()
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address in self.reject:
            return "550 5.1.1 No such user here"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.folder, f"msg-{self.count}")
        with open(base + ".eml.part", "wb") as out:
            out.write(envelope.original_content or envelope.content)
        with open(base + ".json", "w") as out:
            json.dump({"from": envelope.mail_from, "to": envelope.rcpt_tos, "peer": session.peer[1],
                       "user": (session.auth_data.login.decode()
                                if isinstance(session.auth_data, LoginPassword) else
                                session.auth_data)}, out)
        os.rename(base + ".eml.part", base + ".eml")
        return "250 Message accepted for delivery"

    # aiosmtpd names the mechanism after the method: "__" becomes "-".
    async def auth_CRAM__MD5(self, server, args):
        challenge = f"<{secrets.randbelow(1 << 30)}.{int(time.time())}@sink>".encode()
        answer = await server.challenge_auth(challenge)
        if answer is MISSING or b" " not in answer:
            return AuthResult(success=False, handled=False)
        user, digest = answer.rsplit(b" ", 1)
        expected = hmac.new(self.password, challenge, "md5").hexdigest().encode()
        ok = user == self.user and hmac.compare_digest(digest, expected)
        return AuthResult(success=ok, handled=False, auth_data=user.decode())

    def check(self, server, session, envelope, mechanism, data):
        ok = isinstance(data, LoginPassword) and data.login == self.user and data.password == self.password
        return AuthResult(success=ok, handled=False, auth_data=data)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--parent", type=int, default=0)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--mode", choices=("plain", "starttls", "implicit"), default="plain")
    parser.add_argument("--certs", default="")
    parser.add_argument("--user", default="tim")
    parser.add_argument("--password", default="tanstaaftanstaaf")
    parser.add_argument("--reject", action="append", default=[], help="a recipient refused with 550")
    arguments = parser.parse_args()

    os.makedirs(arguments.folder, exist_ok=True)
    sink = Sink(arguments.folder, arguments.user, arguments.password, arguments.reject)
    context = None
    if arguments.mode != "plain":
        if not os.path.exists(os.path.join(arguments.certs, "server.pem")):
            make_certs(arguments.certs)
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(os.path.join(arguments.certs, "server.pem"),
                                os.path.join(arguments.certs, "server.key"))
    options = dict(authenticator=sink.check, auth_require_tls=False)
    if arguments.mode == "starttls":
        options["tls_context"] = context
    port = free_port()
    controller = Controller(sink, hostname="127.0.0.1", port=port,
                            ssl_context=context if arguments.mode == "implicit" else None,
                            server_hostname="127.0.0.1", **options)
    controller.start()
    with open(arguments.port_file + ".part", "w") as out:
        out.write(str(port))
    os.rename(arguments.port_file + ".part", arguments.port_file)
    try:
        while True:
            time.sleep(0.3)
            if arguments.parent:
                try:
                    os.kill(arguments.parent, 0)
                except OSError:
                    break
    except KeyboardInterrupt:
        pass
    controller.stop()


if __name__ == "__main__":
    sys.exit(main())
