#!/usr/bin/env python3
"""Stand-in for the outside submission service (QSS) and mail service (QMS).

It writes their status files little-endian with struct, in the layouts the
workstation reads:
  master.bin    version, pending/finished/third counters, status 0-5, value,
                one flag byte per active slot
  active.bin    1048-byte slots
  pending.bin   536-byte records
  finished.bin  1048-byte records (with accession numbers)
  qvmailsrv.bin version, counter, status, value, 52-byte records

  qss_stand_in.py write OUTPUT SCENARIO [--user TAG] [--other TAG] [--counter N] [--finished N]
  qss_stand_in.py qms MAILBOX RECORDS [--version V] [--counter N]
  qss_stand_in.py serve INPUT OUTPUT [--user TAG] [--steps N] [--interval S]

Scenarios of write: running, not-running, paused, unavailable, off-hours,
weekend, version2, truncated. serve takes ".pqs" jobs from INPUT (renaming
them "....pqs.inprog"), moves each pending -> active -> finished one step
per interval, honours ".cancel" files and writes "....log" in OUTPUT; it
ends after STEPS intervals or when "stand-in.stop" appears in OUTPUT.
"""
import argparse
import os
import struct
import sys
import time

PENDING_SIZE = 536
RECORD_SIZE = 1048
STATUS = {"not-running": 0, "running": 1, "paused": 2, "unavailable": 3, "off-hours": 4, "weekend": 5}


def text(value, width):
    data = value.encode("latin-1")[: width - 1]
    return data + b"\0" * (width - len(data))


def pending_record(job, source=""):
    return text(job, 260) + b"\xee" * 16 + text(source, 260)


def record(job, source="", live=0, display="", form="10-K", accession="", percent=0, status=""):
    data = bytearray(b"\xcc" * RECORD_SIZE)
    data[0:260] = text(job, 260)
    data[276:536] = text(source, 260)
    data[580:584] = struct.pack("<i", live)
    data[639:899] = text(display, 260)
    data[899:948] = text(form, 49)
    data[948:980] = text(accession, 32)
    data[980:984] = struct.pack("<i", percent)
    data[984:RECORD_SIZE] = text(status, RECORD_SIZE - 984)
    return bytes(data)


def master(version, pending_counter, finished_counter, third, status, value, flags):
    return struct.pack("<BiiiBi", version, pending_counter, finished_counter, third, status, value) + bytes(flags)


def write_atomic(path, data):
    """Rewrites the file in place, as the service does: readers keep it open."""
    with open(path, "r+b" if os.path.exists(path) else "wb") as out:
        out.write(data)
        out.truncate()


def job_path(stem):
    return "C:\\QSS\\Input\\" + stem + ".pqs"


def write_lists(output, pending, active, finished, master_bytes):
    write_atomic(os.path.join(output, "pending.bin"), b"".join(pending))
    write_atomic(os.path.join(output, "active.bin"), b"".join(active))
    write_atomic(os.path.join(output, "finished.bin"), b"".join(finished))
    write_atomic(os.path.join(output, "master.bin"), master_bytes)


def scenario(args):
    user, other = args.user, args.other
    pending = [
        pending_record(job_path("20270101T120000 " + user + " alpha"), "C:\\Work\\alpha.xml"),
        pending_record(job_path("20270101T120001 " + other + " beta"), ""),
        pending_record(job_path("20270101T120002 " + user + " gamma"), ""),
    ]
    active = [
        record(job_path("20270101T110000 " + user + " delta") + ".inprog", "C:\\Work\\delta.xml", 1,
               "Delta Filing.xml", "8-K", "", 40, "Transmitting"),
        record("", ""),  # an empty slot whose flag is still set
        record(job_path("20270101T110001 " + other + " omega"), "", 0, "", "10-Q", "", 10, "Queued"),
    ]
    finished = [
        record(job_path("20270101T1%05d " % i + (user if i % 2 == 0 else other) + " f%d" % i), "", i % 2,
               "", "10-K", "0001234567-27-%06d" % i, 100, "Accepted")
        for i in range(args.finished)
    ]
    version = 2 if args.scenario == "version2" else 1
    status = STATUS.get(args.scenario, 1)
    flags = [1, 1, 1, 0]
    data = master(version, args.counter, args.counter + 7, 3, status, 0x1234, flags)
    write_lists(args.output, pending, active, finished, data)
    if args.scenario == "truncated":
        for name, keep in (("master.bin", 11), ("pending.bin", PENDING_SIZE + 100), ("finished.bin", 500)):
            path = os.path.join(args.output, name)
            with open(path, "rb") as f:
                data = f.read()[:keep]
            write_atomic(path, data)


def qms(args):
    records = b"".join(bytes([i % 251]) * 52 for i in range(args.records))
    data = struct.pack("<BiBi", args.version, args.counter, 1, 77) + records
    write_atomic(os.path.join(args.mailbox, "qvmailsrv.bin"), data)


def serve(args):
    """A small service: each interval one step for every job, until STEPS
    intervals have passed or a file "stand-in.stop" appears in OUTPUT."""
    jobs = []  # [stem, state]
    finished = []
    counter = 1
    for _ in range(args.steps):
        if os.path.exists(os.path.join(args.output, "stand-in.stop")):
            break
        for name in sorted(os.listdir(args.input)):
            if name.endswith(".pqs"):
                os.rename(os.path.join(args.input, name), os.path.join(args.input, name + ".inprog"))
                jobs.append([name[:-4], 0])
        for job in list(jobs):
            stem = job[0]
            cancel = os.path.join(args.input, stem + ".pqs.cancel")
            taken = os.path.join(args.input, stem + ".pqs.inprog")
            if os.path.exists(cancel):
                os.remove(cancel)
                os.remove(taken)
                jobs.remove(job)
                continue
            job[1] += 1
            if job[1] >= 3:
                jobs.remove(job)
                os.remove(taken)
                finished.append(record(job_path(stem) + ".inprog", "", 0, "", "10-K",
                                       "0009999999-27-%06d" % len(finished), 100, "Accepted"))
                with open(os.path.join(args.output, stem + ".log"), "w") as log:
                    log.write("Filed " + stem + "\n")
        pending = [pending_record(job_path(j[0]) + ".inprog") for j in jobs if j[1] == 1]
        active = [record(job_path(j[0]) + ".inprog", "", 0, "", "10-K", "", 50, "Transmitting")
                  for j in jobs if j[1] == 2]
        # Every step may move a job between the lists: both counters change.
        counter += 1
        write_lists(args.output, pending, active, finished,
                    master(1, counter, counter + len(finished), 0, 1, 0, [1] * len(active)))
        time.sleep(args.interval)


def main():
    parser = argparse.ArgumentParser()
    sub = parser.add_subparsers(dest="command", required=True)
    w = sub.add_parser("write")
    w.add_argument("output")
    w.add_argument("scenario", choices=sorted(STATUS) + ["version2", "truncated"])
    w.add_argument("--user", default="alice WS1")
    w.add_argument("--other", default="bob WS2")
    w.add_argument("--counter", type=int, default=1)
    w.add_argument("--finished", type=int, default=4)
    q = sub.add_parser("qms")
    q.add_argument("mailbox")
    q.add_argument("records", type=int)
    q.add_argument("--version", type=int, default=1)
    q.add_argument("--counter", type=int, default=1)
    s = sub.add_parser("serve")
    s.add_argument("input")
    s.add_argument("output")
    s.add_argument("--steps", type=int, default=20)
    s.add_argument("--interval", type=float, default=0.2)
    args = parser.parse_args()
    {"write": scenario, "qms": qms, "serve": serve}[args.command](args)
    return 0


if __name__ == "__main__":
    sys.exit(main())
