#!/usr/bin/python3
"""Writes a fake CrossOver bottle tree with Steam's own files (python3-vdf from Debian).

  bottle_fixtures.py DIR            the tree under DIR and DIR/expected.json with what the readers must find
  bottle_fixtures.py library DIR    a library as a player has it: DIR/home/.cxoffice/Steam with eight games in
                                    every install state, app info, play time and achievements, and a CrossOver
                                    install at DIR/cxoffice

Two Steam roots: the chosen bottle DIR/home/.cxoffice/Steam and one Whisky bottle DIR/whisky/W1. Three accounts
sign in to the bottle's Steam; two of them played there, the third played in the Whisky bottle. Libraries: the
bottle's default one, one outside the bottle that libraryfolders.vdf lists through drive Z:, the shared library
in the home folder and the Whisky bottle's default one.
"""
import json
import os
import sys

import vdf

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "core", "steam"))
from steam_fixtures import appinfo_bytes  # noqa: E402

MARCH_1 = 1740787200  # 2025-03-01 00:00 UTC
MARCH_5 = 1741132800  # 2025-03-05 00:00 UTC
RDR2 = 1174180


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def write_vdf(path, document, mtime=None, escaped=True):
    write(path, vdf.dumps(document, pretty=True, escaped=escaped).encode("utf-8"))
    if mtime is not None:
        os.utime(path, (mtime, mtime))


def steam_root(bottle):
    return os.path.join(bottle, "drive_c", "Program Files (x86)", "Steam")


def manifest(library, app_id, name, flags, folder=None, extra=None, file_name=None, exe="Game.exe"):
    fields = {"appid": str(app_id), "name": name, "StateFlags": str(flags), "installdir": folder or name,
              "SizeOnDisk": str(app_id * 1000)}
    fields.update(extra or {})
    write_vdf(os.path.join(library, file_name or "appmanifest_%d.acf" % app_id), {"AppState": fields})
    if folder is not None:
        write(os.path.join(library, "common", folder, exe), b"MZ" + bytes(4096))


def local_config(level, apps, cloud):
    steam = {"apps": {str(k): v for k, v in apps.items()}}
    if level is not None:
        steam["PlayerLevel"] = str(level)
    return {"UserLocalConfigStore": {"Software": {"Valve": {"Steam": steam}},
                                     "apps": {str(k): {"CloudEnabled": "1" if v else "0"} for k, v in cloud.items()}}}


def schema_and_stats(count):
    """An achievement schema of six achievements (one statistic, bits 0-5) and statistics with `count` bits set."""
    bits = {str(i): {"name": "ACH_%d" % i, "display": {"name": {"english": "Title %d" % i}}} for i in range(6)}
    schema = {str(RDR2): {"gamename": "Red Dead Redemption 2", "stats": {"1": {"type": 4, "bits": bits}}}}
    stats = {"cache": {"1": {"data": (1 << count) - 1}}}
    return vdf.binary_dumps(schema), vdf.binary_dumps(stats)


def app_record(app_id, name):
    return (app_id, vdf.binary_dumps({"appinfo": {"appid": app_id, "common": {"name": name, "type": "Game"}}}))


def main():
    root_dir = os.path.abspath(sys.argv[1])
    home = os.path.join(root_dir, "home")
    bottle = os.path.join(home, ".cxoffice", "Steam")
    whisky_bottles = os.path.join(root_dir, "whisky")
    whisky = os.path.join(whisky_bottles, "W1")
    a, b = steam_root(bottle), steam_root(whisky)
    write(os.path.join(bottle, "cxbottle.conf"), b"[EnvironmentVariables]\n")
    write(os.path.join(a, "steam.exe"), b"MZ")

    accounts = {"users": {
        "76561198000000011": {"AccountName": "alpha", "PersonaName": "Alpha", "MostRecent": "0"},
        "76561198000000012": {"AccountName": "bravo", "PersonaName": "Bravo", "MostRecent": "1",
                              "WantsOfflineMode": "0"},
        "76561198000000013": {"AccountName": "charlie", "PersonaName": "Charlie", "MostRecent": "0"},
    }}
    write_vdf(os.path.join(a, "config", "loginusers.vdf"), accounts)

    # Play time: account 11 (older file) and 12 (newer file) in the bottle, 13 in the Whisky bottle.
    play = {
        "11": ({RDR2: {"Playtime": "120", "Playtime2wks": "0", "LastPlayed": str(MARCH_1)},
                292030: {"Playtime": "15"}}, 12, {RDR2: True, 292030: True}, 1_600_000_000),
        "12": ({RDR2: {"Playtime": "90", "Playtime2wks": "30", "LastPlayed": str(MARCH_5)}}, 30, {RDR2: False},
               1_700_000_000),
        "13": ({RDR2: {"Playtime": "100"}, 700: {"Playtime": "45", "LastPlayed": str(MARCH_1)}}, None, {}, 1_650_000_000),
    }
    for account, (apps, level, cloud, mtime) in play.items():
        root = b if account == "13" else a
        write_vdf(os.path.join(root, "userdata", account, "config", "localconfig.vdf"), local_config(level, apps, cloud),
                  mtime)
    # A hidden account folder is never read, however new its file.
    write_vdf(os.path.join(a, "userdata", ".old", "config", "localconfig.vdf"), local_config(99, {}, {RDR2: True}),
              1_800_000_000)

    # Libraries.
    default_lib = os.path.join(a, "steamapps")
    outside_lib = os.path.join(root_dir, "external", "SteamLibrary", "steamapps")
    shared_lib = os.path.join(home, "Games", "SteamLibrary", "steamapps")
    whisky_lib = os.path.join(b, "steamapps")
    write_vdf(os.path.join(default_lib, "libraryfolders.vdf"), {"libraryfolders": {
        "0": {"path": "C:\\Program Files (x86)\\Steam"},
        "1": {"path": "Z:" + os.path.join(root_dir, "external", "SteamLibrary").replace("/", "\\")},
    }})
    manifest(default_lib, RDR2, "Red Dead Redemption 2", 4, "Red Dead Redemption 2",
             {"LastPlayed": str(MARCH_5), "BytesDownloaded": "10", "BytesToDownload": "20"}, exe="RDR2.exe")
    manifest(default_lib, 228980, "Steamworks Common Redistributables", 4, "Steamworks Shared")
    manifest(default_lib, 500, "beta game", 1026, None)            # downloading, no folder yet: kept
    manifest(default_lib, 600, "Gone Game", 4, None)               # installed but no folder: dropped
    manifest(default_lib, 601, "Upper Ext", 4, "Upper Ext", file_name="appmanifest_601.ACF")
    manifest(default_lib, 602, "Upper Prefix", 4, "Upper Prefix", file_name="AppManifest_602.acf")
    manifest(outside_lib, 292030, "alpha Quest", 4, "alpha Quest")
    manifest(outside_lib, RDR2, "Red Dead Redemption 2", 1026, "RDR2 partial")  # the installed copy wins
    manifest(shared_lib, 800, "Charlie Shared", 6, "Charlie Shared")
    manifest(whisky_lib, 700, "Beta Whisky", 4, "Beta Whisky")

    # App info: both roots know RDR2; the bottle's summary is kept.
    write(os.path.join(a, "appcache", "appinfo.vdf"), appinfo_bytes([app_record(RDR2, "Red Dead Redemption 2")], 28))
    write(os.path.join(b, "appcache", "appinfo.vdf"),
          appinfo_bytes([app_record(RDR2, "Other Name"), app_record(700, "Beta Whisky")], 28))

    # Achievements: two accounts' statistics in the bottle (the newer has 3 unlocked), 5 in the Whisky bottle.
    schema, stats1 = schema_and_stats(1)
    _, stats3 = schema_and_stats(3)
    _, stats5 = schema_and_stats(5)
    _, stats6 = schema_and_stats(6)
    stats_a, stats_b = os.path.join(a, "appcache", "stats"), os.path.join(b, "appcache", "stats")
    write(os.path.join(stats_a, "UserGameStatsSchema_%d.bin" % RDR2), schema)
    write(os.path.join(stats_a, "UserGameStats_11_%d.bin" % RDR2), stats1)
    os.utime(os.path.join(stats_a, "UserGameStats_11_%d.bin" % RDR2), (1_600_000_000, 1_600_000_000))
    write(os.path.join(stats_a, "UserGameStats_12_%d.bin" % RDR2), stats3)
    os.utime(os.path.join(stats_a, "UserGameStats_12_%d.bin" % RDR2), (1_700_000_000, 1_700_000_000))
    write(os.path.join(stats_a, "usergamestats_13_%d.BIN" % RDR2), stats6)      # other letter case: ignored
    write(os.path.join(stats_a, "UserGameStats_13_x%d.bin" % RDR2), stats6)     # not a number: ignored
    write(os.path.join(stats_a, "UserGameStatsSchema_abc.bin"), schema)          # not a number: skipped
    write(os.path.join(stats_b, "UserGameStatsSchema_%d.bin" % RDR2), schema)
    write(os.path.join(stats_b, "UserGameStats_13_%d.bin" % RDR2), stats5)

    # What the readers must find, worked out from the data above.
    games = [  # playable first, then by name ignoring case
        {"appID": 292030, "name": "alpha Quest", "source": "Shared Steam", "state": "installed"},
        {"appID": 700, "name": "Beta Whisky", "source": "Wine", "state": "installed"},
        {"appID": 800, "name": "Charlie Shared", "source": "Shared Steam", "state": "updateRequired"},
        {"appID": RDR2, "name": "Red Dead Redemption 2", "source": "CrossOver", "state": "installed",
         "lastPlayed": MARCH_5, "bytesDownloaded": 10, "bytesToDownload": 20, "executable": "RDR2.exe"},
        {"appID": 500, "name": "beta game", "source": "CrossOver", "state": "downloading"},
    ]
    merged = {}
    for apps, _, _, _ in play.values():
        for app_id, fields in apps.items():
            total, recent = int(fields.get("Playtime", "0")), int(fields.get("Playtime2wks", "0"))
            last = int(fields["LastPlayed"]) if "LastPlayed" in fields else None
            held = merged.get(app_id)
            if held:
                dates = [d for d in (held[2], last) if d is not None]
                merged[app_id] = (max(held[0], total), max(held[1], recent), max(dates) if dates else None)
            else:
                merged[app_id] = (total, recent, last)
    newest_with_level = max((m, lvl) for _, lvl, _, m in play.values() if lvl is not None)[1]
    expected = {
        "bottle": bottle, "home": home, "whiskyBottles": whisky_bottles, "roots": [a, b],
        "games": games,
        "account": "bravo",
        "cloud": {str(RDR2): False, "292030": True},
        "playtime": {str(k): list(v) for k, v in merged.items()},
        "level": newest_with_level,
        "appInfoNames": {str(RDR2): "Red Dead Redemption 2", "700": "Beta Whisky"},
        "achievements": {str(RDR2): {"unlocked": 5, "total": 6}},
    }
    with open(os.path.join(root_dir, "expected.json"), "w") as f:
        json.dump(expected, f)


def library(root_dir):
    """A dozen games of one account in every install state: Red Dead Redemption 2 installed and tunable, with full
    app info, play time and achievements; Cyberpunk 2077 downloading at 12.5 of 100 GB; The Witcher 3 waiting for
    an update; Sekiro in a state Steam leaves unnamed. Beside them an Epic game and a program of the bottle."""
    home = os.path.join(root_dir, "home")
    bottle = os.path.join(home, ".cxoffice", "Steam")
    a = steam_root(bottle)
    write(os.path.join(root_dir, "cxoffice", "bin", "wine"), b"#!/bin/sh\nexit 0\n")
    os.chmod(os.path.join(root_dir, "cxoffice", "bin", "wine"), 0o755)
    write(os.path.join(bottle, "cxbottle.conf"), b"[EnvironmentVariables]\n")
    write(os.path.join(a, "steam.exe"), b"MZ")
    write_vdf(os.path.join(a, "config", "loginusers.vdf"), {"users": {
        "76561198000000021": {"AccountName": "rider", "PersonaName": "Rider", "MostRecent": "1"}}})
    apps = {RDR2: {"Playtime": "2550", "Playtime2wks": "192"}, 570: {"Playtime": "59"},
            1145350: {"Playtime": "60"}, 1245620: {"Playtime": "870"}}
    write_vdf(os.path.join(a, "userdata", "21", "config", "localconfig.vdf"),
              local_config(41, apps, {RDR2: False}))

    library_dir = os.path.join(a, "steamapps")
    gigabyte = 1_000_000_000
    games = [
        (RDR2, "Red Dead Redemption 2", 4, "Red Dead Redemption 2", "RDR2.exe", 121_300_000_000, {}),
        (1091500, "Cyberpunk 2077", 1026, "Cyberpunk 2077", "Cyberpunk2077.exe", 100 * gigabyte,
         {"BytesDownloaded": str(12_500_000_000), "BytesToDownload": str(100 * gigabyte)}),
        (570, "Dota 2", 4, "dota 2 beta", "dota2.exe", 38_200_000_000, {}),
        (1245620, "ELDEN RING", 4, "ELDEN RING", "eldenring.exe", 49_600_000_000, {}),
        (413150, "Stardew Valley", 4, "Stardew Valley", "Stardew Valley.exe", 612_000_000, {}),
        (292030, "The Witcher 3: Wild Hunt", 6, "The Witcher 3", "witcher3.exe", 50_100_000_000, {}),
        (1086940, "Baldur's Gate 3", 4, "Baldurs Gate 3", "bg3.exe", 122 * gigabyte, {}),
        (1145350, "Hades II", 4, "Hades II", "Hades2.exe", 9_800_000_000, {}),
        (367520, "Hollow Knight", 4, "Hollow Knight", "hollow_knight.exe", 9_100_000_000, {}),
        (620, "Portal 2", 4, "Portal 2", "portal2.exe", 12_700_000_000, {}),
        (504230, "Celeste", 4, "Celeste", "Celeste.exe", 1_200_000_000, {}),
        (814380, "Sekiro: Shadows Die Twice", 0, "Sekiro", "sekiro.exe", 25_400_000_000, {}),
    ]
    for app_id, name, flags, folder, exe, size, extra in games:
        fields = {"appid": str(app_id), "name": name, "StateFlags": str(flags), "installdir": folder,
                  "SizeOnDisk": str(size)}
        fields.update(extra)
        # Steam writes an apostrophe as it is.
        write_vdf(os.path.join(library_dir, "appmanifest_%d.acf" % app_id), {"AppState": fields}, escaped=False)
        write(os.path.join(library_dir, "common", folder, exe), b"MZ" + bytes(4096))

    rdr2 = {"appinfo": {"appid": RDR2, "common": {
        "name": "Red Dead Redemption 2", "type": "Game", "oslist": "windows", "controller_support": "full",
        "steam_release_date": "1575504000", "review_score": 8, "review_percentage": "91", "metacritic_score": 93,
        "category": {"category_2": "1", "category_49": "1", "category_28": "1", "category_23": "1",
                     "category_22": "1"},
        "genres": {"0": "1", "1": "25"},
        "associations": {"0": {"type": "developer", "name": "Rockstar Games"},
                         "1": {"type": "publisher", "name": "Rockstar Games"}},
        "supported_languages": {"english": {"supported": "true"}, "french": {"supported": "true"},
                                "german": {"supported": "true"}}}}}
    others = [app_record(app_id, name) for app_id, name, *_ in games if app_id != RDR2]
    write(os.path.join(a, "appcache", "appinfo.vdf"), appinfo_bytes([(RDR2, vdf.binary_dumps(rdr2))] + others, 28))

    drive_c = os.path.join(bottle, "drive_c")
    write(os.path.join(drive_c, "ProgramData", "Epic", "EpicGamesLauncher", "Data", "Manifests", "AlanWake2.item"),
          json.dumps({"DisplayName": "Alan Wake 2", "AppName": "Iris",
                      "InstallLocation": "C:\\Program Files\\Epic Games\\AlanWake2",
                      "LaunchExecutable": "AlanWake2.exe"}).encode())
    write(os.path.join(drive_c, "Program Files", "Epic Games", "AlanWake2", "AlanWake2.exe"), b"MZ" + bytes(4096))
    write(os.path.join(drive_c, "Program Files", "Ubisoft", "Ubisoft Game Launcher", "UbisoftConnect.exe"),
          b"MZ" + bytes(4096))

    titles = ["Friends in High Places", "Gunslinger", "Frontier Pursuits", "Zoologist", "Errand Boy", "Lend a Hand",
              "Skin Deep", "Best Dressed", "Gilded Cage", "Paid Off", "Help a Brother Out", "Exit Pursued"]
    bits = {str(i): {"name": "ACH_%d" % i, "display": {"name": {"english": title}}} for i, title in enumerate(titles)}
    schema = {str(RDR2): {"gamename": "Red Dead Redemption 2", "stats": {"1": {"type": 4, "bits": bits}}}}
    stats = {"cache": {"1": {"data": (1 << 7) - 1}}}
    stats_dir = os.path.join(a, "appcache", "stats")
    write(os.path.join(stats_dir, "UserGameStatsSchema_%d.bin" % RDR2), vdf.binary_dumps(schema))
    write(os.path.join(stats_dir, "UserGameStats_21_%d.bin" % RDR2), vdf.binary_dumps(stats))


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "library":
        library(os.path.abspath(sys.argv[2]))
    else:
        main()
