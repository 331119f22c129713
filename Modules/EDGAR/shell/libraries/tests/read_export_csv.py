#!/usr/bin/env python3
"""Reads a CSV file with Python's csv module and prints, per record, the
number of columns and the fields joined by '|', for the library's tests."""
import csv
import sys

with open(sys.argv[1], newline="", encoding="latin-1") as f:
    for row in csv.reader(f):
        print(len(row), "|".join(row))
