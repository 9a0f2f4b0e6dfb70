#!/usr/bin/env python3
"""Writes the sample home of the studio screenshot run into data/shots/.

The run copies this tree into a private folder and points HOME and the XDG folders at the copy, so the pages show
these games, never the user's: a CrossOver installation (its Wine launcher only, which the library looks for before
it shows a bottle's games), a CrossOver bottle with Steam's files (three games, one of them downloading, play time
and achievements), two imported games with their program files, and the settings of the run (library sharing off,
offline mode forced). Every picture is drawn here; none comes from a store. The token @SHOT_HOME@ in the
text files stands for the copy's folder and is replaced when the run makes its copy.

Steam names its library pictures .jpg; the application reads a picture by its content, so PNG-encoded pictures
stand in for them.

Usage: scripts/make-shot-sample.py [output folder]   (default: data/shots beside this script's folder)
"""

import math
import os
import shutil
import struct
import sys
import zlib

HOME_TOKEN = "@SHOT_HOME@"
# The run points the CrossOver root setting at CROSSOVER inside the copy, and its bottles at ".cxoffice".
CROSSOVER = "cxoffice"
BOTTLE = ".cxoffice/Steam"
STEAM = BOTTLE + "/drive_c/Program Files (x86)/Steam"
ACCOUNT_ID = "84512377"
STEAM_ID = "76561198044778105"

# (app id, name, install folder, executable, size on disk, state flags, minutes played, colours)
STEAM_GAMES = [
    (1174180, "Red Dead Redemption 2", "Red Dead Redemption 2", "RDR2.exe", 121_433_112_576, 4, 5372,
     ((150, 40, 30), (240, 150, 60))),
    (1782210, "Crab Game", "Crab Game", "Crab Game.exe", 412_876_800, 4, 844, ((30, 110, 170), (250, 210, 90))),
    (1808500, "ARC Raiders", "ARC Raiders", "PioneerGame.exe", 38_210_441_216, 1026, 316,
     ((40, 50, 70), (120, 220, 200))),
]
# Played on this account but not installed in the bottle.
PLAYED_ONLY = [(271590, 2214), (1091500, 1290)]

IMPORTED_GAMES = [
    {
        "id": "5B0D8E1A-3C47-4F29-9A61-7E2B4C8D0F13",
        "title": "Starfall Courier",
        "kind": "windowsGame",
        "sourceExtension": "exe",
        "folder": "Games/Starfall Courier",
        "program": "StarfallCourier.exe",
        "colours": ((60, 30, 110), (255, 120, 180)),
    },
    {
        "id": "C3E7A942-61D8-4B05-8F3E-2A9D5B71E604",
        "title": "Lumen Drift",
        "kind": "macApp",
        "sourceExtension": "",
        "folder": "Games/Lumen Drift",
        "program": "lumen-drift",
        "colours": ((10, 70, 60), (170, 250, 140)),
    },
]


def write(root, relative, data, mode=None):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as file:
        file.write(data.encode("utf-8") if isinstance(data, str) else data)
    if mode is not None:
        os.chmod(path, mode)


def png(width, height, top, bottom, seed):
    """A vertical gradient from `top` to `bottom` with soft rings and a diagonal band, as an RGB PNG."""
    rows = []
    cx, cy = width * (0.3 + 0.4 * ((seed * 37) % 10) / 10), height * 0.4
    for y in range(height):
        t = y / max(1, height - 1)
        row = bytearray(b"\x00")
        for x in range(width):
            ring = 0.5 + 0.5 * math.cos(math.hypot(x - cx, y - cy) / (9 + seed % 5))
            band = 1.0 if abs((x - y * 0.6) % (width * 0.5) - width * 0.25) < width * 0.03 else 0.0
            for channel in range(3):
                value = top[channel] * (1 - t) + bottom[channel] * t
                value = value * (0.85 + 0.15 * ring) + 40 * band
                row.append(max(0, min(255, int(value))))
        rows.append(bytes(row))
    raw = zlib.compress(b"".join(rows), 9)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", raw) + chunk(b"IEND", b"")


def binary_vdf(tree):
    """Steam's binary key-values: maps, texts and 32-bit integers."""
    out = bytearray()
    for key, value in tree.items():
        name = key.encode("utf-8") + b"\x00"
        if isinstance(value, dict):
            out += b"\x00" + name + binary_vdf(value)
        elif isinstance(value, int):
            out += b"\x02" + name + struct.pack("<i", value)
        else:
            out += b"\x01" + name + str(value).encode("utf-8") + b"\x00"
    return bytes(out + b"\x08")


def achievements(root, app_id, name, titles, unlocked):
    bits = {}
    for index, title in enumerate(titles):
        bits[str(index)] = {
            "name": "ACH_%d" % index,
            "display": {"name": {"english": title}, "desc": {"english": "Earned in " + name + "."}},
        }
    schema = {str(app_id): {"gamename": name, "stats": {"1": {"bits": bits}}}}
    mask = sum(1 << index for index in range(unlocked))
    times = {str(index): 1765000000 + index * 86400 for index in range(unlocked)}
    stats = {"cache": {"1": {"data": mask, "AchievementTimes": times}}}
    write(root, STEAM + "/appcache/stats/UserGameStatsSchema_%d.bin" % app_id, binary_vdf(schema))
    write(root, STEAM + "/appcache/stats/UserGameStats_%s_%d.bin" % (ACCOUNT_ID, app_id), binary_vdf(stats))


def crossover(root):
    """CrossOver's Wine launcher, present and executable as an installation's is. The run starts no game, so it
    refuses to run anything."""
    write(root, CROSSOVER + "/bin/wine",
          "#!/bin/sh\necho 'The screenshot sample runs no Windows programs.' >&2\nexit 1\n", 0o755)


def steam(root):
    write(root, BOTTLE + "/cxbottle.conf",
          '[Bottle]\n"Description" = "Steam"\n"Template" = "win10_64"\n\n[EnvironmentVariables]\n')
    write(root, STEAM + "/steam.exe", b"MZ")
    write(root, STEAM + "/config/loginusers.vdf",
          '"users"\n{\n\t"%s"\n\t{\n\t\t"AccountName"\t\t"sample"\n\t\t"PersonaName"\t\t"Sample Player"\n'
          '\t\t"MostRecent"\t\t"1"\n\t\t"Timestamp"\t\t"1765000000"\n\t}\n}\n' % STEAM_ID)
    apps = ""
    for app_id, _, _, _, _, _, minutes, _ in STEAM_GAMES:
        apps += '\t\t\t\t\t"%d"\n\t\t\t\t\t{\n\t\t\t\t\t\t"LastPlayed"\t\t"1765500000"\n' \
                '\t\t\t\t\t\t"Playtime"\t\t"%d"\n\t\t\t\t\t\t"Playtime2wks"\t\t"%d"\n\t\t\t\t\t}\n' % (
                    app_id, minutes, minutes // 9)
    for app_id, minutes in PLAYED_ONLY:
        apps += '\t\t\t\t\t"%d"\n\t\t\t\t\t{\n\t\t\t\t\t\t"LastPlayed"\t\t"1764000000"\n' \
                '\t\t\t\t\t\t"Playtime"\t\t"%d"\n\t\t\t\t\t}\n' % (app_id, minutes)
    write(root, STEAM + "/userdata/%s/config/localconfig.vdf" % ACCOUNT_ID,
          '"UserLocalConfigStore"\n{\n\t"Software"\n\t{\n\t\t"Valve"\n\t\t{\n\t\t\t"Steam"\n\t\t\t{\n'
          '\t\t\t\t"apps"\n\t\t\t\t{\n' + apps + '\t\t\t\t}\n\t\t\t}\n\t\t}\n\t}\n}\n')
    for seed, (app_id, name, folder, program, size, flags, _, colours) in enumerate(STEAM_GAMES):
        downloading = flags != 4
        manifest = ('"AppState"\n{\n\t"appid"\t\t"%d"\n\t"Universe"\t\t"1"\n\t"name"\t\t"%s"\n'
                    '\t"StateFlags"\t\t"%d"\n\t"installdir"\t\t"%s"\n\t"SizeOnDisk"\t\t"%d"\n'
                    % (app_id, name, flags, folder, size // 3 if downloading else size))
        if downloading:
            manifest += '\t"BytesToDownload"\t\t"%d"\n\t"BytesDownloaded"\t\t"%d"\n' % (size, size // 3)
        write(root, STEAM + "/steamapps/appmanifest_%d.acf" % app_id, manifest + "}\n")
        if not downloading:
            write(root, STEAM + "/steamapps/common/%s/%s" % (folder, program), b"MZ")
        cache = STEAM + "/appcache/librarycache/%d/" % app_id
        write(root, cache + "library_600x900.jpg", png(300, 450, colours[0], colours[1], seed))
        write(root, cache + "header.jpg", png(460, 215, colours[1], colours[0], seed + 1))
        write(root, cache + "library_hero.jpg", png(960, 310, colours[0], colours[1], seed + 2))
    achievements(root, 1808500, "ARC Raiders",
                 ["First Extraction", "Scrap Collector", "Topside Veteran", "Raider Legend", "Long Haul"], 3)
    achievements(root, 1174180, "Red Dead Redemption 2",
                 ["Rollin' With Style", "Best Served Cold", "Skin Deep", "Gilded Cage", "Chapter Closed",
                  "Zoologist", "Frontier Pursuits", "Gunslinger"], 6)


def imported(root):
    games = []
    for seed, game in enumerate(IMPORTED_GAMES):
        folder = game["folder"]
        program = folder + "/" + game["program"]
        if game["kind"] == "macApp":
            write(root, program, "#!/bin/sh\nexit 0\n", 0o755)
        else:
            write(root, program, b"MZ")
        write(root, folder + "/cover.png", png(300, 400, game["colours"][0], game["colours"][1], seed + 5))
        games.append(
            '  {\n    "addedAt" : "2026-11-%02dT18:20:00Z",\n    "id" : "%s",\n    "kind" : "%s",\n'
            '    "notes" : "",\n    "sourceExtension" : "%s",\n    "targetPath" : "%s\\/%s",\n'
            '    "title" : "%s",\n    "workingDirectory" : "%s\\/%s"\n  }'
            % (seed + 3, game["id"], game["kind"], game["sourceExtension"], HOME_TOKEN,
               program.replace("/", "\\/"), game["title"], HOME_TOKEN, folder.replace("/", "\\/")))
    write(root, ".local/share/Tolvane/imported-games.json", "[\n" + ",\n".join(games) + "\n]\n")


def settings(root):
    write(root, ".config/Tolvane/Tolvane Studio.conf",
          "[General]\n"
          "tolvane.forceOfflineMode=true\n"
          "tolvane.selectedCrossOverBottle=Steam\n"
          "tolvane.shareLibrary=false\n"
          "tolvane.tutorial.completed=true\n")


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "data", "shots")
    if os.path.isdir(root):
        shutil.rmtree(root)
    os.makedirs(root)
    crossover(root)
    steam(root)
    imported(root)
    settings(root)


if __name__ == "__main__":
    main()
