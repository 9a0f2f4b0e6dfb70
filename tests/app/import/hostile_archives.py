#!/usr/bin/env python3
"""Writes the hostile archives the extraction tests unpack: each tries to reach outside the folder it is
unpacked into, or to leave something unsafe behind. Usage: hostile_archives.py OUT_FOLDER OUTSIDE_PATH"""
import io
import os
import sys
import tarfile


def add_file(archive, name, data=b"payload\n", mode=0o644):
    info = tarfile.TarInfo(name)
    info.size = len(data)
    info.mode = mode
    archive.addfile(info, io.BytesIO(data))


def add_special(archive, name, kind, **fields):
    info = tarfile.TarInfo(name)
    info.type = kind
    for key, value in fields.items():
        setattr(info, key, value)
    archive.addfile(info)


def main():
    out, outside = sys.argv[1], sys.argv[2]
    with tarfile.open(os.path.join(out, "climb.tar"), "w", format=tarfile.GNU_FORMAT) as archive:
        add_file(archive, "game.exe")
        add_file(archive, "../../climbed.txt")
        add_file(archive, os.path.join(outside, "absolute.txt"))
    with tarfile.open(os.path.join(out, "link-then-write.tar"), "w", format=tarfile.GNU_FORMAT) as archive:
        add_file(archive, "game.exe")
        add_special(archive, "escape", tarfile.SYMTYPE, linkname=outside)
        add_file(archive, "escape/written-through-link.txt")
        add_special(archive, "inner", tarfile.SYMTYPE, linkname="game.exe")
    with tarfile.open(os.path.join(out, "nodes.tar"), "w", format=tarfile.GNU_FORMAT) as archive:
        add_file(archive, "game.exe")
        add_file(archive, "setuid-tool", mode=0o4755)
        add_special(archive, "null-device", tarfile.CHRTYPE, devmajor=1, devminor=3, mode=0o666)
        add_special(archive, "disk-device", tarfile.BLKTYPE, devmajor=7, devminor=0, mode=0o666)
        add_special(archive, "pipe", tarfile.FIFOTYPE, mode=0o666)
        add_special(archive, "passwd-link", tarfile.LNKTYPE, linkname="/etc/passwd")
        add_special(archive, "climbing-hard-link", tarfile.LNKTYPE, linkname="../../../../etc/passwd")


if __name__ == "__main__":
    main()
