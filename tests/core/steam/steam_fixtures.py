#!/usr/bin/python3
"""Writes Steam file fixtures with python3-vdf and reads files back with it.

  steam_fixtures.py text DIR       text VDF files of every kind and DIR/expected.json with what they hold
  steam_fixtures.py appinfo DIR    appinfo.vdf in the v27, v28 and v29 layouts and DIR/expected.json
  steam_fixtures.py achievements DIR   an achievement schema and statistics file and DIR/expected.json
  steam_fixtures.py read FILE      FILE read by python3-vdf, printed as JSON
  steam_fixtures.py accounts FILE  the accounts of a loginusers.vdf read by python3-vdf, printed as JSON
  steam_fixtures.py shortcuts FILE  a shortcuts.vdf shaped as Steam writes it
  steam_fixtures.py five-shortcuts FILE  the same with five shortcuts (the fuzz corpus's seed)
  steam_fixtures.py read-binary FILE  FILE read by python3-vdf as binary key-values, numbers as unsigned 32-bit, as JSON
  steam_fixtures.py bench-write FILE MEGABYTES VERSION   a synthetic appinfo.vdf of about that size
  steam_fixtures.py bench-read FILE  reads every record of a v27/v28 appinfo.vdf with python3-vdf; prints MB/s
"""
import json
import os
import struct
import sys
import time

import vdf

BOTTLE = "/home/u/.cxoffice/Steam"


def write_text(directory, name, document, crlf=False, bom=False):
    text = vdf.dumps(document, pretty=True)
    if crlf:
        text = text.replace("\n", "\r\n")
    data = text.encode("utf-8")
    if bom:
        data = b"\xef\xbb\xbf" + data
    with open(os.path.join(directory, name), "wb") as f:
        f.write(data)


def accounts_of(document):
    """The accounts of a loginusers.vdf document by the reading rules: blocks named by ten or more digits that
    have an account or persona name; key case does not matter."""
    accounts = []
    root = next(iter(document.values()), {})
    for sid, fields in root.items():
        if len(sid) < 10 or not sid.isdigit() or not isinstance(fields, dict):
            continue
        lower = {k.lower(): v for k, v in fields.items() if isinstance(v, str)}
        account = lower.get("accountname", "")
        persona = lower.get("personaname", account)
        if not account and not persona:
            continue
        accounts.append({"steamID64": sid, "accountName": account, "personaName": persona,
                         "mostRecent": lower.get("mostrecent") == "1",
                         "wantsOfflineMode": lower.get("wantsofflinemode") == "1",
                         "allowAutoLogin": lower.get("allowautologin") == "1"})
    return accounts


def text_fixtures(directory):
    expected = {}

    users = {"users": {
        "76561198000000001": {"AccountName": "ana_w", "PersonaName": "Ana", "RememberPassword": "1",
                              "MostRecent": "0", "AllowAutoLogin": "1", "Timestamp": "1700000000"},
        "76561198000000002": {"AccountName": "bo", "MostRecent": "1", "WantsOfflineMode": "1"},
        "123456789": {"AccountName": "too_short"},
        "76561198000000003": {"PersonaName": "Only Persona"},
        "76561198000000004": {"Timestamp": "5"},
    }}
    write_text(directory, "loginusers.vdf", users, crlf=True, bom=True)
    accounts = accounts_of(users)
    expected["loginusers.vdf"] = accounts

    folders = {"libraryfolders": {
        "0": {"path": "C:\\Program Files (x86)\\Steam", "label": "",
              "apps": {"228980": "1234567", "1174180": "120000000000"}},
        "1": {"path": "D:\\SteamLibrary\\steamapps", "apps": {}},
        "2": {"path": "Z:\\home\\u\\Games\\..\\Games\\SteamLib"},
        "3": {"path": "relative\\nowhere"},
        "4": {"path": "c:/program files (x86)/steam/"},
    }}
    write_text(directory, "libraryfolders.vdf", folders)
    old_layout = {"LibraryFolders": {"TimeNextStatsReport": "1700000000", "ContentStatsID": "-4000",
                                     "1": "E:\\Games", "2": "12345"}}
    write_text(directory, "libraryfolders_old.vdf", old_layout, crlf=True)
    expected["libraryfolders.vdf"] = [
        BOTTLE + "/drive_c/Program Files (x86)/Steam/steamapps",
        BOTTLE + "/dosdevices/d:/SteamLibrary/steamapps",
        "/home/u/Games/SteamLib/steamapps",
        BOTTLE + "/drive_c/program files (x86)/steam/steamapps",
    ]
    expected["libraryfolders_old.vdf"] = [BOTTLE + "/dosdevices/e:/Games/steamapps"]

    manifests = [
        ("appmanifest_1174180.acf", {"appid": "1174180", "name": "Red Dead Redemption 2",
                                     "installdir": "Red Dead Redemption 2", "SizeOnDisk": "123456789012",
                                     "StateFlags": "4", "UserConfig": {"language": "english"}}),
        ("appmanifest_292030.acf", {"appid": "292030", "name": "The Witcher 3: Wild Hunt",
                                    "installdir": "The Witcher 3", "SizeOnDisk": "0", "StateFlags": "1026"}),
        ("appmanifest_10.acf", {"appid": "10", "name": "Counter-Strike", "StateFlags": "6"}),
        ("appmanifest_20.acf", {"appid": "20", "name": "No State"}),
        ("appmanifest_bad.acf", {"appid": "-5", "name": "Negative"}),
        ("appmanifest_noname.acf", {"appid": "30", "name": ""}),
    ]
    for name, fields in manifests:
        write_text(directory, name, {"AppState": fields})
        try:
            app_id = int(fields["appid"])
        except ValueError:
            app_id = -1
        if app_id < 0 or not fields["name"]:
            expected[name] = None
            continue
        flags = int(fields.get("StateFlags", "4"))
        if flags == 4:
            state = "installed"
        elif flags & 0xF00:
            state = "downloading"
        elif flags & 2:
            state = "updateRequired"
        elif flags & 4:
            state = "installed"
        else:
            state = "unknown"
        expected[name] = {"appID": app_id, "name": fields["name"], "installDir": fields.get("installdir", ""),
                          "sizeOnDisk": int(fields.get("SizeOnDisk", "0")), "stateFlags": flags,
                          "isInstalled": flags == 4, "installState": state}

    local = {"UserLocalConfigStore": {
        "Software": {"Valve": {"Steam": {
            "PlayerLevel": "27",
            "apps": {
                "1174180": {"LastPlayed": "1700000000", "Playtime": "3125", "Playtime2wks": "60",
                            "cloud": {"last_sync_state": "synchronized", "Playtime": "99999"}},
                "292030": {"Playtime": "0", "LastPlayed": "0"},
                "440": {"LastPlayed": "1600000000"},
            },
        }}},
        "apps": {"1174180": {"CloudEnabled": "0"}, "292030": {"cloud": {"autocloud": "1"}}, "440": {"x": "y"}},
    }}
    write_text(directory, "localconfig.vdf", local, crlf=True, bom=True)
    expected["localconfig.vdf"] = {
        "cloud": {"1174180": 0, "292030": 1, "440": -1, "570": -1},
        "playtime": {"1174180": [3125, 60, 1700000000], "440": [0, 0, 1600000000]},
        "playerLevel": 27,
    }

    with open(os.path.join(directory, "expected.json"), "w") as f:
        json.dump(expected, f)


def encode_v29_keys(data, table, index):
    """Rewrites python3-vdf binary key-values so that every key is an index into the string table."""
    out = bytearray()
    i = 0
    while i < len(data):
        kind = data[i]
        out.append(kind)
        i += 1
        if kind in (0x08, 0x0B):
            continue
        end = data.index(b"\x00", i)
        key = data[i:end]
        if key not in index:
            index[key] = len(table)
            table.append(key)
        out += struct.pack("<I", index[key])
        i = end + 1
        if kind == 0x01:
            end = data.index(b"\x00", i)
            out += data[i:end + 1]
            i = end + 1
        elif kind == 0x05:
            j = i
            while data[j:j + 2] != b"\x00\x00":
                j += 2
            out += data[i:j + 2]
            i = j + 2
        elif kind in (0x02, 0x03, 0x04, 0x06):
            out += data[i:i + 4]
            i += 4
        elif kind in (0x07, 0x0A):
            out += data[i:i + 8]
            i += 8
    return bytes(out)


MAGICS = {27: 0x07564427, 28: 0x07564428, 29: 0x07564429}


def appinfo_bytes(apps, version):
    """apps: list of (app id, binary key-value bytes). The v29 string table follows the records."""
    table, index = [], {}
    records = bytearray()
    header_rest = 40 if version == 27 else 60
    for app_id, data in apps:
        if version == 29:
            data = encode_v29_keys(data, table, index)
        body = bytes(header_rest) + data
        records += struct.pack("<II", app_id, len(body)) + body
    records += struct.pack("<I", 0)
    if version != 29:
        return struct.pack("<II", MAGICS[version], 1) + bytes(records)
    table_offset = 16 + len(records)
    strings = struct.pack("<I", len(table)) + b"".join(key + b"\x00" for key in table)
    return struct.pack("<IIq", MAGICS[version], 1, table_offset) + bytes(records) + strings


def with_wide_string_and_colour(data):
    """Inserts a wide string (0x05) and a colour (0x06) at the front of the "common" map, as Steam writes them;
    every value after them must still be read."""
    marker = b"\x00common\x00"
    at = data.index(marker) + len(marker)
    wide = b"\x05tagline\x00" + "Wide \u00e9t\u00e9".encode("utf-16-le") + b"\x00\x00"
    colour = b"\x06accent\x00" + bytes([0x10, 0x20, 0x30, 0xFF])
    return data[:at] + wide + colour + data[at:]


def appinfo_fixtures(directory):
    rdr2 = {"appinfo": {"appid": 1174180, "common": {
        "name": "Red Dead Redemption 2", "type": "Game", "oslist": "windows, MacOS",
        "controller_support": "full", "steam_release_date": "1572566400", "review_score": 8,
        "review_percentage": "92", "metacritic_score": 97,
        "category": {"category_2": "1", "category_22": "0", "category_1": "1", "category_": "1"},
        "genres": {"0": "1", "1": "25", "2": "1", "3": "999"},
        "associations": {"0": {"type": "developer", "name": "Rockstar Studios"},
                         "1": {"type": "publisher", "name": "Rockstar Games"},
                         "2": {"type": "Developer", "name": "Second Dev"},
                         "3": {"type": "developer", "name": "Third Dev"},
                         "4": {"type": "franchise", "name": "Red Dead"},
                         "5": {"type": "franchise", "name": "Other"}},
        "supported_languages": {"english": {"supported": "true"}, "latam": {"supported": "true"},
                                "spanish": {"supported": "true"}, "ukrainian": {"supported": "true"}},
    }, "extended": {"name": "not read"}}}
    demo = {"appinfo": {"common": {"name": "Tiny Demo", "type": "Demo", "name2": "x"}}}
    notype = {"common": {"name": "No Type \u00e9"}}
    noname = {"common": {"type": "Game"}}
    apps = [
        (1174180, with_wide_string_and_colour(vdf.binary_dumps(rdr2))),
        (500, vdf.binary_dumps(demo)),
        (600, vdf.binary_dumps(notype)),
        (700, vdf.binary_dumps(noname)),
    ]
    for version in (27, 28, 29):
        with open(os.path.join(directory, "appinfo_v%d.vdf" % version), "wb") as f:
            f.write(appinfo_bytes(apps, version))
    expected = {
        "1174180": {"name": "Red Dead Redemption 2", "type": "Game", "developer": "Rockstar Studios, Second Dev",
                    "publisher": "Rockstar Games", "franchise": "Red Dead", "releaseTimestamp": 1572566400,
                    "reviewScore": 8, "reviewPercentage": 92, "metacriticScore": 97,
                    "controllerSupport": "full", "osList": ["windows", "macos"], "categories": [1, 2],
                    "steamGenres": ["Action", "Adventure"], "languages": ["English", "Spanish", "Ukrainian"]},
        "500": {"name": "Tiny Demo", "type": "Demo"},
        "600": {"name": "No Type \u00e9", "type": "Game"},
    }
    with open(os.path.join(directory, "expected.json"), "w") as f:
        json.dump(expected, f)


def achievement_fixtures(directory):
    schema = {"1174180": {"gamename": "Red Dead Redemption 2", "version": 3, "stats": {
        "10": {"type": 4, "bits": {"0": {"name": "ACH_LATE", "display": {"name": {"english": "Late"}}}}},
        "2": {"type": 4, "bits": {
            "0": {"name": "ACH_FIRST", "display": {"name": {"english": "First Blood", "german": "Erstes"},
                                                   "desc": {"english": "Win once"}}},
            "1": {"name": "ACH_SECOND", "display": {"name": "Plain title", "desc": "Plain desc"}},
            "2": {"name": "ACH_THIRD", "display": {"name": {"french": "Troisi\u00e8me"}}},
            "7": {"display": {}},
        }},
        "abc": {"bits": {"0": {"name": "ACH_ZERO"}}},
        "5": {"type": 1},
    }}}
    stats = {"cache": {"crc": 1234, "2": {"data": 5, "AchievementTimes": {"0": 1700000000, "7": "86400"}},
                       "10": {"data": "1"}}}
    with open(os.path.join(directory, "schema.bin"), "wb") as f:
        f.write(vdf.binary_dumps(schema))
    with open(os.path.join(directory, "stats.bin"), "wb") as f:
        f.write(vdf.binary_dumps(stats))
    expected = {"appID": 1174180, "gameName": "Red Dead Redemption 2", "unlockedCount": 4, "totalCount": 6,
                "hasSyncedUserStats": True, "items": [
                    {"id": "ACH_ZERO", "title": "ACH_ZERO", "detail": "", "unlocked": False},
                    {"id": "ACH_FIRST", "title": "First Blood", "detail": "Win once", "unlocked": True,
                     "unlockedAt": 1700000000},
                    {"id": "ACH_SECOND", "title": "Plain title", "detail": "Plain desc", "unlocked": False},
                    {"id": "ACH_THIRD", "title": "Troisi\u00e8me", "detail": "", "unlocked": True},
                    {"id": "ach_2_7", "title": "ach_2_7", "detail": "", "unlocked": True, "unlockedAt": 86400},
                    {"id": "ACH_LATE", "title": "Late", "detail": "", "unlocked": True},
                ]}
    with open(os.path.join(directory, "expected.json"), "w") as f:
        json.dump(expected, f)


def synthetic_app(app_id):
    return {"appinfo": {"appid": app_id, "common": {
        "name": "Synthetic Game %d" % app_id, "type": "Game", "oslist": "windows,macos,linux",
        "controller_support": "partial", "steam_release_date": str(1500000000 + app_id),
        "review_score": 7, "review_percentage": 85, "metacritic_score": 80,
        "category": {"category_%d" % c: "1" for c in (1, 2, 9, 22, 23, 28, 36)},
        "genres": {"0": "1", "1": "23"},
        "associations": {"0": {"type": "developer", "name": "Studio %d" % (app_id % 97)},
                         "1": {"type": "publisher", "name": "Publisher %d" % (app_id % 13)}},
        "supported_languages": {lang: {"supported": "true", "full_audio": "true"}
                                for lang in ("english", "french", "german", "spanish", "japanese")},
        "small_capsule": {lang: "capsule_%s_%d.jpg" % (lang, app_id) for lang in ("english", "french")},
    }, "extended": {"developer": "Studio", "homepage": "https://example.invalid/%d" % app_id,
                    "listofdlc": ",".join(str(app_id * 10 + i) for i in range(20))},
        "config": {"installdir": "Synthetic %d" % app_id, "launch": {str(i): {
            "executable": "bin/game%d.exe" % i, "arguments": "-windowed -level %d" % i,
            "config": {"oslist": "windows", "osarch": "64"}} for i in range(4)}},
        "depots": {str(app_id + i): {"manifests": {"public": {"gid": str(10 ** 17 + i), "size": str(10 ** 9)}},
                                     "maxsize": str(10 ** 9)} for i in range(6)}}}


def bench_write(path, megabytes, version):
    """The same applications for every version: as many as make the v29 file about `megabytes` large."""
    target = megabytes * 1000 * 1000
    apps, size, app_id = [], 16, 10
    table, index = [], {}
    while size < target:
        data = vdf.binary_dumps(synthetic_app(app_id))
        apps.append((app_id, data))
        size += len(encode_v29_keys(data, table, index)) + 68
        app_id += 10
    with open(path, "wb") as f:
        f.write(appinfo_bytes(apps, version))


def bench_read(path):
    with open(path, "rb") as f:
        data = f.read()
    start = time.perf_counter()
    magic, = struct.unpack_from("<I", data, 0)
    header = 48 if magic == MAGICS[27] else 68
    offset, names = 8, 0
    while offset + 8 <= len(data):
        app_id, size = struct.unpack_from("<II", data, offset)
        if app_id == 0 or size == 0:
            break
        record = vdf.binary_loads(data[offset + header:offset + 8 + size])
        if "name" in record.get("appinfo", {}).get("common", {}):
            names += 1
        offset += 8 + size
    elapsed = time.perf_counter() - start
    print(json.dumps({"apps": names, "seconds": elapsed, "MBps": len(data) / 1e6 / elapsed}))


def steam_shortcut(app_id, name, exe, start_dir, tags):
    return {
        "appid": app_id - (1 << 32) if app_id >= (1 << 31) else app_id,
        "AppName": name,
        "Exe": exe,
        "StartDir": start_dir,
        "icon": "",
        "ShortcutPath": "",
        "LaunchOptions": "",
        "IsHidden": 0,
        "AllowDesktopConfig": 1,
        "AllowOverlay": 1,
        "OpenVR": 0,
        "Devkit": 0,
        "DevkitGameID": "",
        "DevkitOverrideAppID": 0,
        "LastPlayTime": 1700000000,
        "FlatpakAppID": "",
        "tags": {str(i): tag for i, tag in enumerate(tags)},
    }


def shortcuts_fixture(path):
    document = {"shortcuts": {
        "0": steam_shortcut(0x8F3A2B1C, "Café Racer", '"C:\\Games\\Café\\racer.exe"', '"C:\\Games\\Café\\"',
                            ["favorite", "Racing"]),
        "1": steam_shortcut(0x80000001, "Emulator", '"C:\\Emu\\emu.exe"', '"C:\\Emu\\"', []),
    }}
    with open(path, "wb") as f:
        f.write(vdf.binary_dumps(document))


def five_shortcuts_fixture(path):
    """The seed of the shortcuts fuzz target: five shortcuts, the way Steam writes them."""
    document = {"shortcuts": {
        "0": steam_shortcut(0x8F3A2B1C, "Café Racer", '"C:\\Games\\Café\\racer.exe"', '"C:\\Games\\Café\\"',
                            ["favorite", "Racing"]),
        "1": steam_shortcut(0x80000001, "Emulator", '"C:\\Emu\\emu.exe"', '"C:\\Emu\\"', []),
        "2": steam_shortcut(0xA1B2C3D4, "Battle.net", '"C:\\Program Files (x86)\\Battle.net\\Battle.net.exe"',
                            '"C:\\Program Files (x86)\\Battle.net\\"', ["Launchers"]),
        "3": steam_shortcut(0x9ABCDEF0, "Старая игра", '"Z:\\home\\user\\Games\\old\\game.exe"',
                            '"Z:\\home\\user\\Games\\old\\"', ["Retro", "RPG", "favorite"]),
        "4": steam_shortcut(0xC0FFEE00, "Ubisoft Connect", '"C:\\Ubisoft\\UbisoftConnect.exe"',
                            '"C:\\Ubisoft\\"', []),
    }}
    with open(path, "wb") as f:
        f.write(vdf.binary_dumps(document))


def unsigned_numbers(value):
    if isinstance(value, dict):
        return {key: unsigned_numbers(item) for key, item in value.items()}
    if isinstance(value, int):
        return value & 0xFFFFFFFF
    return value


def main():
    command, target = sys.argv[1], sys.argv[2]
    if command == "text":
        text_fixtures(target)
    elif command == "appinfo":
        appinfo_fixtures(target)
    elif command == "achievements":
        achievement_fixtures(target)
    elif command == "read":
        with open(target, encoding="utf-8-sig") as f:
            print(json.dumps(vdf.load(f)))
    elif command == "accounts":
        with open(target, encoding="utf-8-sig") as f:
            print(json.dumps(accounts_of(vdf.load(f))))
    elif command == "shortcuts":
        shortcuts_fixture(target)
    elif command == "five-shortcuts":
        five_shortcuts_fixture(target)
    elif command == "read-binary":
        with open(target, "rb") as f:
            print(json.dumps(unsigned_numbers(vdf.binary_loads(f.read()))))
    elif command == "bench-write":
        bench_write(target, int(sys.argv[3]), int(sys.argv[4]))
    elif command == "bench-read":
        bench_read(target)
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    main()
