/* The download catalogue of the emulation library, called from C in a temporary home folder. */
#define _POSIX_C_SOURCE 200809L
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "emu/capi/zentaris.h"
#include "tests/capi/capi_test_support.h"

/* A strict JSON reader that only says whether the whole text is one well-formed document in valid UTF-8. */
static const char* json_value(const char* p, int depth);

/* The terminator is not a space, so the scan cannot run past the end of the text. */
static const char* skip_space(const char* p) {
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') p++;
    return p;
}

/* Expects the opening quote at p and returns the position after the closing one, or NULL. The
   other readers follow the same pattern, which lets them be chained. */
static const char* json_string(const char* p) {
    if (*p++ != '"') return NULL;
    for (;;) {
        unsigned char c = (unsigned char)*p;
        if (c == '"') return p + 1;
        /* Raw control characters are not allowed in a JSON string. The terminator is below 0x20 as
           well, so an unclosed string ends here. */
        if (c < 0x20) return NULL;
        if (c == '\\') {
            p++;
            if (*p == 'u') {
                for (int i = 1; i <= 4; i++) {
                    /* strchr also finds the terminator of its own list, so a zero character needs
                       the separate test. Leaving at the first bad digit keeps the loop from
                       reading past the end. */
                    if (!strchr("0123456789abcdefABCDEF", p[i]) || p[i] == '\0') return NULL;
                }
                p += 5;
            } else if (*p != '\0' && strchr("\"\\/bfnrt", *p)) {
                p++;
            } else {
                return NULL;
            }
            continue;
        }
        /* The lead byte tells how many continuation bytes follow: 0xE2 & 0xf0 is 0xe0, so two. A
           stray continuation byte such as 0x93 fits no pattern and gives -1. */
        int extra = c < 0x80 ? 0 : (c & 0xe0) == 0xc0 ? 1 : (c & 0xf0) == 0xe0 ? 2 : (c & 0xf8) == 0xf0 ? 3 : -1;
        /* 0xC0 and 0xC1 could only encode ASCII characters in two bytes, which UTF-8 forbids. */
        if (extra < 0 || (extra == 1 && c < 0xc2)) return NULL;
        p++;
        for (int i = 0; i < extra; i++, p++) {
            /* A terminator is not a continuation byte either, so a character cut off at the end
               fails here. */
            if (((unsigned char)*p & 0xc0) != 0x80) return NULL;
        }
    }
}

static const char* json_number(const char* p) {
    if (*p == '-') p++;
    /* A leading zero stands alone. For 012 the reader stops after the 0, and the caller then
       rejects the 1 because it expects a comma, a bracket or the end. */
    if (*p == '0') {
        p++;
    } else if (*p >= '1' && *p <= '9') {
        while (*p >= '0' && *p <= '9') p++;
    } else {
        /* Also the exit for text that starts no JSON value at all, since json_value sends
           everything it does not recognise here. */
        return NULL;
    }
    if (*p == '.') {
        p++;
        /* A point needs at least one digit after it, so "1." is refused; the exponent below
           follows the same rule. */
        if (!(*p >= '0' && *p <= '9')) return NULL;
        while (*p >= '0' && *p <= '9') p++;
    }
    if (*p == 'e' || *p == 'E') {
        p++;
        if (*p == '+' || *p == '-') p++;
        if (!(*p >= '0' && *p <= '9')) return NULL;
        while (*p >= '0' && *p <= '9') p++;
    }
    return p;
}

/* Reads the contents of an object or an array, with p on the opening bracket. The two differ only
   in the closing character and in named, which asks for a key and a colon before each value. */
static const char* json_members(const char* p, char close, int depth, int named) {
    p = skip_space(p + 1);
    /* Empty brackets are accepted only here, before the loop. */
    if (*p == close) return p + 1;
    for (;;) {
        if (named) {
            p = json_string(skip_space(p));
            if (p == NULL) return NULL;
            p = skip_space(p);
            if (*p++ != ':') return NULL;
        }
        p = json_value(p, depth + 1);
        if (p == NULL) return NULL;
        p = skip_space(p);
        if (*p == close) return p + 1;
        /* After a comma the loop insists on another member. In "[1,]" the value reader meets the
           bracket and fails, so a trailing comma is refused. */
        if (*p++ != ',') return NULL;
    }
}

static const char* json_value(const char* p, int depth) {
    /* Limits the recursion between json_value and json_members. A value inside 64 brackets still
       passes; one more level makes the document invalid. */
    if (depth > 64) return NULL;
    p = skip_space(p);
    switch (*p) {
    case '{': return json_members(p, '}', depth, 1);
    case '[': return json_members(p, ']', depth, 0);
    case '"': return json_string(p);
    /* strncmp stops at a terminator, so a text ending in "tr" is not read past its end. Letters
       after the word are left for the caller to refuse. */
    case 't': return strncmp(p, "true", 4) == 0 ? p + 4 : NULL;
    case 'f': return strncmp(p, "false", 5) == 0 ? p + 5 : NULL;
    case 'n': return strncmp(p, "null", 4) == 0 ? p + 4 : NULL;
    default: return json_number(p);
    }
}

static int is_json(const char* text) {
    const char* end = json_value(text, 0);
    /* Only spaces may follow the outermost value, so two documents in a row do not pass. */
    return end != NULL && *skip_space(end) == '\0';
}

/* Takes the first place where the key occurs, so it suits keys that stand once in the document. -1
   means the key is missing, and strtol stops by itself at the comma after the number. */
static long member_number(const char* document, const char* key) {
    char pattern[64];
    snprintf(pattern, sizeof pattern, "\"%s\":", key);
    const char* found = strstr(document, pattern);
    return found == NULL ? -1 : strtol(found + strlen(pattern), NULL, 10);
}

static int occurrences(const char* text, const char* pattern) {
    int count = 0;
    for (const char* p = strstr(text, pattern); p != NULL; p = strstr(p + 1, pattern)) count++;
    return count;
}

/* The part of a document from `start` up to the next object that begins with an id, or to the end. */
static size_t object_length(const char* start) {
    /* The search starts one character on; otherwise it would find the object's own beginning and
       give a length of 0. */
    const char* next = strstr(start + 1, "{\"id\":");
    return next == NULL ? strlen(start) : (size_t)(next - start);
}

/* The number 33 also sizes the flags and loops in ready_systems_of and is expected as
   total_systems, so all of them have to change together. */
static const char* const catalogue_systems[33] = {
    "gb",  "gbc",     "gba",     "nes",    "snes",   "n64",       "gamecube", "wii",       "wiiu", "switch",  "nds",
    "3ds", "ps1",     "ps2",     "ps3",    "ps4",    "ps5",       "psp",      "psvita",    "xbox", "xbox360", "sms",
    "gg",  "genesis", "sega32x", "segacd", "saturn", "dreamcast", "chip8",    "atari2600", "pce",  "neogeo",  "arcade"};

/* The systems served by an available core of the registry catalogue, counted once each. */
static int ready_systems_of(const char* catalogue) {
    /* One flag per system, not a running count, because several cores can serve the same system. */
    int ready[33] = {0};
    /* Starting at the cores list keeps objects before it from being taken for cores. */
    const char* cores = strstr(catalogue, "\"cores\":[");
    if (cores == NULL) return -1;
    for (const char* core = strstr(cores, "{\"id\":"); core != NULL; core = strstr(core + 1, "{\"id\":")) {
        size_t length = object_length(core);
        const char* available = strstr(core, "\"available_now\":true");
        /* strstr searches on to the end of the document, so a hit may belong to a later core. It
           counts only when it lies within this core's length. */
        if (available == NULL || (size_t)(available - core) >= length) continue;
        const char* systems = strstr(core, "\"systems\":[");
        const char* end = systems == NULL ? NULL : strchr(systems, ']');
        if (end == NULL) continue;
        for (int i = 0; i < 33; i++) {
            char quoted[32];
            /* The quotes are part of the search text, so "gb" is not found inside "gbc". */
            snprintf(quoted, sizeof quoted, "\"%s\"", catalogue_systems[i]);
            const char* at = strstr(systems, quoted);
            /* A match past the closing bracket belongs to something other than this core's list. */
            if (at != NULL && at < end) ready[i] = 1;
        }
    }
    int count = 0;
    for (int i = 0; i < 33; i++) count += ready[i];
    return count;
}

/* Every entry is installed exactly when the registry has its core available. */
static void check_installed_against_registry(const char* downloads, const char* catalogue) {
    for (const char* entry = strstr(downloads, "{\"id\":"); entry != NULL; entry = strstr(entry + 1, "{\"id\":")) {
        /* 7 is the length of {"id":" with the opening quote, so entry + 7 is the first character
           of the id. */
        const char* id_end = strchr(entry + 7, '"');
        if (id_end == NULL) break;
        char core[128];
        /* Rebuilds the start of the object as the registry writes it. For an id of three letters
           id_end is 10 past entry, and 10 - 7 = 3 characters are copied. The closing quote and
           comma prevent a match with a longer id. */
        snprintf(core, sizeof core, "{\"id\":\"%.*s\",", (int)(id_end - entry - 7), entry + 7);
        const char* in_catalogue = strstr(strstr(catalogue, "\"cores\":["), core);
        CHECK(in_catalogue != NULL, "%s is not a registry core", core);
        if (in_catalogue == NULL) continue;
        size_t core_length = object_length(in_catalogue);
        const char* available = strstr(in_catalogue, "\"available_now\":true");
        int registry_has = available != NULL && (size_t)(available - in_catalogue) < core_length;
        const char* installed = strstr(entry, "\"installed\":");
        /* 16 is the length of "installed":true. The quote right after the word keeps the search
           from stopping at installed_path. */
        int listed_installed = installed != NULL && strncmp(installed, "\"installed\":true", 16) == 0;
        CHECK(registry_has == listed_installed, "%s installed %d, available %d", core, listed_installed, registry_has);
    }
}

/* Both documents are fetched without a refresh in between, so they describe the same state of the
   registry and their figures can be compared. */
static void test_document_agrees_with_the_registry(void) {
    char* downloads = zentaris_download_catalog_json();
    char* catalogue = zentaris_catalog_json();
    CHECK(downloads != NULL && catalogue != NULL, "a query returned null");
    if (downloads == NULL || catalogue == NULL) return;
    CHECK(is_json(downloads), "download catalogue is not JSON: %.200s", downloads);
    CHECK(strncmp(downloads, "{\"total_systems\":33,\"ready_systems\":", 36) == 0, "starts %.80s", downloads);
    CHECK(member_number(downloads, "total_entries") == 37, "total_entries %ld",
          member_number(downloads, "total_entries"));
    CHECK(occurrences(downloads, "{\"id\":") == 37, "%d entries", occurrences(downloads, "{\"id\":"));
    long installed = member_number(downloads, "installed_entries");
    /* The total has to agree with the entries themselves, counted by their flags. */
    CHECK(installed == occurrences(downloads, "\"installed\":true,"), "installed_entries %ld", installed);
    long ready = member_number(downloads, "ready_systems");
    CHECK(ready == ready_systems_of(catalogue), "ready_systems %ld, registry serves %d", ready,
          ready_systems_of(catalogue));
    /* The built-in five are always ready and the four built-in cores always installed. */
    CHECK(ready >= 5 && installed >= 4, "ready %ld installed %ld", ready, installed);
    check_installed_against_registry(downloads, catalogue);
    CHECK(strstr(downloads, "\"id\":\"libretro:ymir\"") == NULL, "ymir has an entry");
    CHECK(strstr(downloads, "\"id\":\"standalone:pcsx2\"") == NULL, "the PCSX2 engine has an entry");
    CHECK(strstr(downloads, "http://") == NULL, "a plain http address");
    printf("downloads: ready_systems %ld, installed_entries %ld\n", ready, installed);
    zentaris_free_string(downloads);
    zentaris_free_string(catalogue);
}

/* Shows that a new program on disk is not noticed by itself: the same expected text must be
   missing before the refresh and present after it. */
static void test_installed_engine_after_refresh(const char* data) {
    char program[600];
    /* The script is 10 + 7 = 17 bytes long, which is the installed_size_bytes expected below; a
       change to the script changes that number. */
    if (!install_engine(data, "Cemu", "#!/bin/sh\nexit 0\n", program, sizeof program)) return;
    char engines[600];
    snprintf(engines, sizeof engines, "%s/Zentaris/Engines", data);

    /* Written as one run of text, so the order of the fields is checked along with their values. */
    char expected[1400];
    snprintf(expected, sizeof expected,
             "\"download_kind\":\"github_release\",\"installed\":true,\"installed_path\":\"%s\","
             "\"installed_size_bytes\":17,\"install_target_dir\":\"%s\",\"dest_filename\":\"Cemu\",",
             program, engines);
    char* downloads = zentaris_download_catalog_json();
    CHECK(downloads != NULL && strstr(downloads, expected) == NULL, "installed before the registry was refreshed");
    zentaris_free_string(downloads);

    /* Only the effect of the refresh matters here, so its document is freed unread. */
    zentaris_free_string(zentaris_refresh_catalog_json());
    downloads = zentaris_download_catalog_json();
    CHECK(downloads != NULL && strstr(downloads, expected) != NULL, "after refresh misses %s in %s", expected,
          downloads ? downloads : "(null)");
    CHECK(downloads != NULL && is_json(downloads), "not JSON after refresh");
    zentaris_free_string(downloads);
    /* The program goes first, then the folders from the inside out, because rmdir removes only
       empty ones. */
    remove(program);
    rmdir(engines);
    snprintf(engines, sizeof engines, "%s/Zentaris", data);
    rmdir(engines);
}

/* A home folder whose name is not text leaves the install folders empty; the document stays valid JSON. */
static void test_home_that_is_not_text(void) {
    /* The values are copied into local buffers because setenv and unsetenv may invalidate the
       pointers that getenv returned. */
    const char* saved_home = getenv("HOME");
    char home[512];
    snprintf(home, sizeof home, "%s", saved_home != NULL ? saved_home : "");
    const char* saved_data = getenv("XDG_DATA_HOME");
    char data[512];
    snprintf(data, sizeof data, "%s", saved_data != NULL ? saved_data : "");

    /* Without XDG_DATA_HOME the data folder has to be derived from HOME, which is what this test
       makes unreadable. */
    unsetenv("XDG_DATA_HOME");
    /* The bytes 0xff and 0xfe do not occur in UTF-8, although Linux allows them in a file name. */
    setenv("HOME", "/tmp/pl\xff\xfe", 1);
    char* downloads = zentaris_download_catalog_json();
    CHECK(downloads != NULL && is_json(downloads), "not JSON with a home that is not text");
    CHECK(downloads != NULL &&
              strstr(downloads, "\"install_target_dir\":\"\",\"dest_filename\":\"snes9x_libretro.so\"") != NULL,
          "libretro folder named with a home that is not text");
    zentaris_free_string(downloads);

    /* The next test and the library calls after it rely on the temporary home again. */
    setenv("HOME", home, 1);
    setenv("XDG_DATA_HOME", data, 1);
}

/* Runs on its own thread and only counts, leaving the report to the main thread. The count travels
   back inside the pointer value, so nothing has to be allocated or freed. */
static void* read_catalogue(void* unused) {
    (void)unused;
    long valid = 0;
    for (int i = 0; i < 20; i++) {
        char* downloads = zentaris_download_catalog_json();
        valid += downloads != NULL && is_json(downloads);
        zentaris_free_string(downloads);
    }
    return (void*)valid;
}

/* Readers on several threads while the registry is rebuilt each get a whole document. */
static void test_readers_during_refresh(void) {
    pthread_t threads[4];
    for (int i = 0; i < 4; i++) pthread_create(&threads[i], NULL, read_catalogue, NULL);
    /* The main thread rebuilds the registry three times while four threads read 20 documents each.
       Each rebuild may fall in the middle of a read. */
    for (int i = 0; i < 3; i++) zentaris_free_string(zentaris_refresh_catalog_json());
    for (int i = 0; i < 4; i++) {
        void* valid = NULL;
        /* Joining both waits for the thread and hands over its count; all 20 documents must have
           been whole. */
        pthread_join(threads[i], &valid);
        CHECK((long)valid == 20, "thread %d got %ld whole documents of 20", i, (long)valid);
    }
}

int main(void) {
    char home[] = "/tmp/zentaris-downloads-XXXXXX";
    char data[256];
    /* Has to come before the first library call, so that the tests see the temporary home. If it
       fails, no test runs. */
    if (!use_temporary_home(home, data, sizeof data)) return 1;

    test_document_agrees_with_the_registry();
    test_installed_engine_after_refresh(data);
    test_home_that_is_not_text();
    test_readers_during_refresh();

    /* rmdir leaves a folder that still has contents, so this relies on the tests having removed
       what they created. */
    rmdir(data);
    rmdir(home);
    return CHECK_SUMMARY();
}
