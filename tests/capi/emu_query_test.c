/* The catalogue queries of the emulation library, called from C in a temporary home folder. */
#define _POSIX_C_SOURCE 200809L
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "emu/capi/zentaris.h"
#include "tests/capi/capi_test_support.h"

/* Checks the JSON queries on the catalogue, boot plans, file inspection, core probing, folder
   scans and archive detection, plus the error text of opening a file. Each test builds what it
   needs under one temporary home folder, calls the library and compares the returned text, as a
   whole or by a prefix or fragment. Returned strings belong to the caller and go back through
   zentaris_free_string. The catalogue test must start while no xemu engine is installed, because
   it follows the entry from missing to installed. main makes the home folder first and removes the
   engine folders last. */
static const char xemu_missing[] =
    "\"id\":\"standalone:xemu\",\"name\":\"xemu (Original Xbox)\",\"version\":\"native\","
    "\"tier\":\"Standalone Native Bridge\",\"systems\":[\"xbox\"],\"extensions\":[\"iso\",\"xiso\",\"xbe\"],"
    "\"available_now\":false,\"path\":null";

static void test_catalogue_and_refresh(const char* home) {
    char* catalogue = zentaris_catalog_json();
    CHECK(catalogue != NULL, "catalogue is null");
    if (catalogue == NULL) return;
    /* The 63 characters compared run up to and including the comma after 33, so a total such as
       330 would fail. What follows the comma is left open here. */
    CHECK(strncmp(catalogue, "{\"engine\":\"Zentaris Core\",\"version\":\"1.0.0\",\"total_systems\":33,", 63) == 0,
          "catalogue starts %.80s", catalogue);
    CHECK(strstr(catalogue, "{\"id\":\"gb\",\"name\":") != NULL, "no gb system");
    CHECK(strstr(catalogue, "\"unknown\"") == NULL, "unknown listed");
    CHECK(strstr(catalogue, xemu_missing) != NULL, "xemu entry: %s", catalogue);
    zentaris_free_string(catalogue);

    /* An engine installed after the first query is seen only after a refresh. */
    char data[1024];
    snprintf(data, sizeof data, "%s/data", home);
    char program[1100];
    if (!install_engine(data, "xemu", "#!/bin/sh\n", program, sizeof program)) return;

    catalogue = zentaris_catalog_json();
    /* The engine is on disk by now, yet the entry must still read as missing: a plain query
       answers from the catalogue built by the first one. */
    CHECK(catalogue != NULL && strstr(catalogue, xemu_missing) != NULL, "cache changed before a refresh");
    zentaris_free_string(catalogue);

    char* refreshed = zentaris_refresh_catalog_json();
    char found[1300];
    /* The fragment joins the availability, the exact program path and the start of the next field,
       so an entry with the right flag but another path does not match. */
    snprintf(found, sizeof found, "\"available_now\":true,\"path\":\"%s\",\"source_repo\"", program);
    CHECK(refreshed != NULL && strstr(refreshed, found) != NULL, "refresh misses %s", found);
    zentaris_free_string(refreshed);
    /* A plain query after the refresh must show the engine too, which proves that the refresh
       replaced the cached catalogue and did not just return a fresh copy. */
    catalogue = zentaris_catalog_json();
    CHECK(catalogue != NULL && strstr(catalogue, found) != NULL, "catalogue after refresh misses %s", found);
    zentaris_free_string(catalogue);
}

static void test_boot_plan(const char* home) {
    char* plan = zentaris_resolve_bootloader_json(NULL, 16, true);
    CHECK(plan != NULL && strcmp(plan, "{\"error\":\"null path\"}") == 0, "null path gave %s", plan ? plan : "(null)");
    zentaris_free_string(plan);
    /* The bytes FF and FE never occur in UTF-8. A path that cannot be decoded gets the same answer
       as a null one, so callers cannot tell the two apart. */
    plan = zentaris_resolve_bootloader_json("\xff\xfe", 16, true);
    CHECK(plan != NULL && strcmp(plan, "{\"error\":\"null path\"}") == 0, "invalid text gave %s",
          plan ? plan : "(null)");
    zentaris_free_string(plan);

    char missing[512];
    snprintf(missing, sizeof missing, "%s/absent.nes", home);
    plan = zentaris_resolve_bootloader_json(missing, 16, true);
    /* Only the 34 characters up to the reason are compared; the reason itself may vary. */
    CHECK(plan != NULL && strncmp(plan, "{\"error\":\"Could not inspect path: ", 34) == 0, "missing file gave %s",
          plan ? plan : "(null)");
    zentaris_free_string(plan);

    char game[512];
    snprintf(game, sizeof game, "%s/game.nes", home);
    FILE* file = fopen(game, "wb");
    CHECK(file != NULL, "cannot write %s", game);
    if (file == NULL) return;
    /* An iNES header: the four magic bytes, then one 16 KiB program bank and one 8 KiB character
       bank. The remaining ten bytes are zero by C's initialisation rules. */
    static const unsigned char header[16] = {'N', 'E', 'S', 0x1a, 1, 1};
    fwrite(header, 1, sizeof header, file);
    /* The zeros fill exactly the banks the header declares, 16384 + 8192 = 24576 bytes, so the
       file is 24592 bytes long with its header. */
    for (int i = 0; i < 16384 + 8192; i++) fputc(0, file);
    fclose(file);
    plan = zentaris_resolve_bootloader_json(game, 16, true);
    CHECK(plan != NULL && strncmp(plan, "{\"system_id\":\"nes\",", 19) == 0, "plan starts %s", plan ? plan : "(null)");
    /* The three fields are matched as one run, so their order and adjacency are part of what is
       checked. */
    CHECK(plan != NULL && strstr(plan,
                                 "\"launch_route\":\"tier1_builtin\",\"can_boot_now\":true,"
                                 "\"engine_id\":\"zentaris-builtin-nes\",") != NULL,
          "plan %s", plan ? plan : "(null)");
    zentaris_free_string(plan);

    /* Asked together, the record and the plan come in one document that names the file to open. */
    char* both = zentaris_inspect_and_plan_json(game, 16, true);
    CHECK(both != NULL && strncmp(both, "{\"inspection\":{\"system_id\":\"nes\",", 33) == 0, "both start %s",
          both ? both : "(null)");
    CHECK(both != NULL && strstr(both, ",\"plan\":{\"system_id\":\"nes\",") != NULL, "both %s", both ? both : "(null)");
    char route[96];
    /* The number comes from the header's constant, which ties the code in the document to the
       value C callers compare with. */
    snprintf(route, sizeof route, "\"launch_route_code\":%d,\"launch_route\":\"tier1_builtin\",",
             (int)ZENTARIS_LAUNCH_ROUTE_BUILT_IN);
    CHECK(both != NULL && strstr(both, route) != NULL, "both lack %s: %s", route, both ? both : "(null)");
    char entry[600];
    snprintf(entry, sizeof entry, "},\"entry\":\"%s\"}", game);
    const size_t length = both != NULL ? strlen(both) : 0;
    /* The entry must be the very end of the document, so the tail is compared and not searched
       for. The length test comes first: with a null or short document, the subtraction would point
       before the text. */
    CHECK(length > strlen(entry) && strcmp(both + length - strlen(entry), entry) == 0, "both end %s",
          both ? both : "(null)");
    zentaris_free_string(both);
    remove(game);

    /* A game folder opens through the file inside it that boots. */
    char folder[512], sce_sys[540], param[560], eboot[560];
    snprintf(folder, sizeof folder, "%s/Five", home);
    snprintf(sce_sys, sizeof sce_sys, "%s/sce_sys", folder);
    snprintf(param, sizeof param, "%s/param.json", sce_sys);
    snprintf(eboot, sizeof eboot, "%s/eboot.bin", folder);
    mkdir(folder, 0700);
    mkdir(sce_sys, 0700);
    file = fopen(param, "w");
    CHECK(file != NULL, "cannot write %s", param);
    if (file == NULL) return;
    fputs("{\"titleId\":\"PPSA01234\",\"titleName\":\"Five\",\"contentVersion\":\"01.000\"}", file);
    fclose(file);
    file = fopen(eboot, "wb");
    CHECK(file != NULL, "cannot write %s", eboot);
    if (file == NULL) return;
    /* The literal is split because a hex escape takes every hex digit after it: written in one
       piece, the E of ELF would join the 7f. */
    fputs(
        "\x7f"
        "ELF",
        file);
    fclose(file);
    /* The call gets the folder, but the entry must name eboot.bin inside it, so a caller opens the
       entry and not the path it passed in. */
    both = zentaris_inspect_and_plan_json(folder, 16, true);
    snprintf(entry, sizeof entry, ",\"entry\":\"%s\"}", eboot);
    CHECK(both != NULL && strstr(both, entry) != NULL, "folder gave %s, want the entry %s", both ? both : "(null)",
          eboot);
    zentaris_free_string(both);
    /* The files go before the folders that hold them, since remove deletes a directory only when
       it is empty. */
    remove(eboot);
    remove(param);
    remove(sce_sys);
    remove(folder);

    /* A path that cannot be planned is still the file to try, with both parts saying why. */
    char absent[512];
    snprintf(absent, sizeof absent, "%s/absent.nes", home);
    both = zentaris_inspect_and_plan_json(absent, 16, true);
    CHECK(both != NULL && strncmp(both, "{\"inspection\":{\"error\":\"", 24) == 0, "absent gave %s",
          both ? both : "(null)");
    CHECK(both != NULL && strstr(both, "},\"plan\":{\"error\":\"Could not inspect path: ") != NULL, "absent gave %s",
          both ? both : "(null)");
    /* The leading quote closes the plan's error text, so the entry must follow directly after that
       error. */
    snprintf(entry, sizeof entry, "\"},\"entry\":\"%s\"}", absent);
    CHECK(both != NULL && strstr(both, entry) != NULL, "absent gave %s", both ? both : "(null)");
    zentaris_free_string(both);
}

/* Takes over the document: it is compared as a whole, so field order and spacing count, and then
   freed. The caller must not use it afterwards. A null document fails the check before strcmp can
   read it. */
static void expect_document(char* document, const char* expected, const char* what) {
    CHECK(document != NULL && strcmp(document, expected) == 0, "%s gave %s, want %s", what,
          document ? document : "(null)", expected);
    zentaris_free_string(document);
}

static void test_open_file(const char* home) {
    /* Eight bytes hold seven characters and the terminator, so the message must arrive cut to "ROM
       pat". The initial "x" makes a call that writes nothing fail the comparison. */
    char message[8] = "x";
    CHECK(zentaris_session_open_file(NULL, message, sizeof message) == NULL, "null path opened");
    CHECK(strcmp(message, "ROM pat") == 0, "message %s", message);
    char missing[512];
    snprintf(missing, sizeof missing, "%s/absent.nes", home);
    char full[256];
    CHECK(zentaris_session_open_file(missing, full, sizeof full) == NULL, "missing file opened");
    CHECK(strncmp(full, "Failed to inspect game: ", 24) == 0, "message %s", full);
}

static void test_missing_and_malformed_arguments(const char* home) {
    /* C3 opens a two-byte UTF-8 sequence, but 28 is no continuation byte, so the text is invalid
       although it has a terminator and no null pointer. */
    const char* invalid = "\xc3\x28";
    expect_document(zentaris_inspect_file_json(NULL), "{\"error\":\"null path\"}", "inspect null");
    expect_document(zentaris_inspect_file_json(invalid), "{\"error\":\"null path\"}", "inspect invalid");
    /* Without a usable path the entry is null. An absent file differs: its path can be read, so it
       is still returned as the entry. */
    static const char no_plan[] =
        "{\"inspection\":{\"error\":\"null path\"},\"plan\":{\"error\":\"null path\"},\"entry\":null}";
    expect_document(zentaris_inspect_and_plan_json(NULL, 16, true), no_plan, "inspect and plan null");
    expect_document(zentaris_inspect_and_plan_json(invalid, 16, true), no_plan, "inspect and plan invalid");
    expect_document(zentaris_probe_libretro_json(NULL), "{\"error\":\"null dylib path\"}", "probe null");
    expect_document(zentaris_probe_libretro_json(invalid), "{\"error\":\"null dylib path\"}", "probe invalid");
    expect_document(zentaris_scan_folder_json(NULL, 4, 256), "{\"error\":\"null root path\",\"count\":0,\"items\":[]}",
                    "scan null");
    expect_document(zentaris_scan_folder_json(invalid, 4, 256),
                    "{\"error\":\"null root path\",\"count\":0,\"items\":[]}", "scan invalid");
    /* Archive detection has no error field; a bad path reads as an unknown format that is no
       archive. */
    expect_document(zentaris_detect_archive_json(NULL), "{\"format\":\"unknown\",\"is_archive\":false}",
                    "archive null");
    expect_document(zentaris_detect_archive_json(invalid), "{\"format\":\"unknown\",\"is_archive\":false}",
                    "archive invalid");

    /* A file of garbage is no core: the probe answers with an error and this process goes on. */
    char garbage[512];
    snprintf(garbage, sizeof garbage, "%s/garbage_libretro.so", home);
    FILE* file = fopen(garbage, "wb");
    CHECK(file != NULL, "cannot write %s", garbage);
    if (file == NULL) return;
    /* 7919 is odd, so the low byte runs through all 256 values before it repeats. The file starts
       00 EF DE, which is not the ELF magic. */
    for (int i = 0; i < 4096; i++) fputc((i * 7919) & 0xff, file);
    fclose(file);
    char* probe = zentaris_probe_libretro_json(garbage);
    CHECK(probe != NULL && strncmp(probe, "{\"error\":", 9) == 0, "garbage probe gave %s", probe ? probe : "(null)");
    zentaris_free_string(probe);
    remove(garbage);

    const char* mgba = "/usr/lib/x86_64-linux-gnu/libretro/mgba_libretro.so";
    /* Opening the file only tells whether this core is installed. Where it is not, the two checks
       are skipped and the total number of checks is lower. */
    FILE* installed = fopen(mgba, "rb");
    if (installed != NULL) {
        fclose(installed);
        probe = zentaris_probe_libretro_json(mgba);
        CHECK(probe != NULL && strncmp(probe, "{\"api_version\":1,\"name\":\"mGBA\",\"version\":", 41) == 0,
              "mgba probe gave %s", probe ? probe : "(null)");
        CHECK(probe != NULL && strstr(probe, "\"need_fullpath\":false,\"extensions\":[\"gba\",\"gb\",\"gbc\"") != NULL,
              "mgba probe gave %s", probe ? probe : "(null)");
        zentaris_free_string(probe);
    }

    char missing[512];
    snprintf(missing, sizeof missing, "%s/absent.gb", home);
    char* inspected = zentaris_inspect_file_json(missing);
    CHECK(inspected != NULL && strncmp(inspected, "{\"error\":\"", 10) == 0, "inspect missing gave %s",
          inspected ? inspected : "(null)");
    zentaris_free_string(inspected);
}

/* A named pipe has no size and cannot be positioned: the detection judges what one read returns. The test
 * holds the pipe open for writing, so the library's open and read never wait. */
static void test_archive_in_a_pipe(const char* home) {
    char pipe_path[512];
    snprintf(pipe_path, sizeof pipe_path, "%s/stream.iso", home);
    CHECK(mkfifo(pipe_path, 0600) == 0, "cannot make %s", pipe_path);
    /* On Linux, opening a pipe for both reading and writing succeeds without a partner, whereas a
       non-blocking open for writing alone fails when nobody reads. */
    int writer = open(pipe_path, O_RDWR | O_NONBLOCK);
    CHECK(writer >= 0, "cannot open %s", pipe_path);
    if (writer < 0) return;
    /* The bytes must be in the pipe before the detection reads. Ten bytes fit its buffer, so the
       write completes with no reader waiting. */
    CHECK(write(writer, "PK\x03\x04zipped", 10) == 10, "cannot write the pipe");
    /* The content says zip and the name says iso, hence the misnamed flag. The size is 0 although
       ten bytes were waiting, because a pipe reports none. */
    expect_document(zentaris_detect_archive_json(pipe_path),
                    "{\"format\":\"zip\",\"label\":\"ZIP Archive\",\"is_archive\":true,\"misnamed_extension\":true,"
                    "\"extension\":\"iso\",\"file_size_bytes\":0}",
                    "zip header in a pipe");
    /* The descriptor stays open until the detection has returned: closing the last end of a pipe
       discards the bytes in it. */
    close(writer);
    remove(pipe_path);
}

int main(void) {
    char home[] = "/tmp/zentaris-query-XXXXXX";
    char data[256];
    if (!use_temporary_home(home, data, sizeof data)) return 1;

    test_catalogue_and_refresh(home);
    test_boot_plan(home);
    test_missing_and_malformed_arguments(home);
    test_archive_in_a_pipe(home);
    test_open_file(home);

    const char* made[] = {"data/Zentaris/Engines/xemu", "data/Zentaris/Engines", "data/Zentaris", "data", ""};
    /* The list runs from the deepest path up to the home folder, because a directory can be
       removed only once it is empty. */
    for (size_t i = 0; i < sizeof made / sizeof made[0]; i++) {
        char path[512];
        snprintf(path, sizeof path, "%s/%s", home, made[i]);
        remove(path);
    }

    return CHECK_SUMMARY();
}
