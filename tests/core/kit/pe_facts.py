#!/usr/bin/python3
"""Prints what python3-pefile reads from a Windows executable, as JSON: the machine, the link time's year in UTC
and the texts of its version resource's string tables (values trimmed)."""
import datetime
import json
import sys

import pefile

pe = pefile.PE(sys.argv[1])
facts = {
    "machine": pe.FILE_HEADER.Machine,
    "year": datetime.datetime.fromtimestamp(pe.FILE_HEADER.TimeDateStamp, datetime.timezone.utc).year,
    "texts": {},
}
for info in getattr(pe, "FileInfo", []):
    for entry in info:
        for table in getattr(entry, "StringTable", []):
            for key, value in table.entries.items():
                facts["texts"][key.decode("utf-8")] = value.decode("utf-8").strip()
print(json.dumps(facts))
