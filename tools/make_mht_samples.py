#!/usr/bin/env python3
"""Builds the web archives of this folder from libxslt-extra.html and its
pictures with Python's email package: extra_qp.mht sends the page as
quoted-printable, extra_b64.mht as base64; the pictures are base64 in both.
Run it in tests/data/mht."""
import email.charset
from email.mime.multipart import MIMEMultipart
from email.mime.text import MIMEText
from email.mime.image import MIMEImage
from email import policy

PICTURES = ["home.png", "left.png", "right.png", "up.png"]


def archive(body_encoding):
    message = MIMEMultipart("related", type="text/html")
    charset = email.charset.Charset("utf-8")
    charset.body_encoding = body_encoding
    with open("libxslt-extra.html", encoding="utf-8") as f:
        page = MIMEText(f.read(), "html", charset)
    page["Content-Location"] = "file:///C:/manual/libxslt-extra.html"
    message.attach(page)
    for name in PICTURES:
        with open(name, "rb") as f:
            part = MIMEImage(f.read(), "png")
        part["Content-Location"] = "file:///C:/manual/" + name
        message.attach(part)
    return message.as_bytes(policy=policy.SMTP)


with open("extra_qp.mht", "wb") as f:
    f.write(archive(email.charset.QP))
with open("extra_b64.mht", "wb") as f:
    f.write(archive(email.charset.BASE64))
