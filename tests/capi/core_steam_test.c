/* The Steam and offline-rule functions called from C, including absent and invalid texts. */
#include <stdio.h>
#include <string.h>

#include "core/capi/tolvane.h"

/* Runs the Steam file parsers, the Wine path translation and the offline rule on short texts
   written in place. Functions that return text are compared whole by expect_text, which frees the
   result, and the cloud setting goes through expect_int because it has three answers. Several
   cases come in pairs that separate input without data, which gives an empty or "unknown" answer,
   from absent or unreadable input. */
static int failures = 0;
static int checks = 0;

static void expect_text(const char* what, char* got, const char* want) {
    checks++;
    /* A null on one side only is a failure; contents are compared only when there is a result. */
    if ((got == NULL) != (want == NULL) || (got != NULL && strcmp(got, want) != 0)) {
        fprintf(stderr, "%s: got %s, want %s\n", what, got ? got : "(null)", want ? want : "(null)");
        failures++;
    }
    tolvane_string_free(got);
}

static void expect_int(const char* what, int got, int want) {
    checks++;
    if (got != want) {
        fprintf(stderr, "%s: got %d, want %d\n", what, got, want);
        failures++;
    }
}

int main(void) {
    /* The account has no persona name and just one of the flags. The account name then fills in
       for the persona, and the missing flags read as false. */
    const char* users =
        "\"users\"\n{\n\t\"76561198000000001\"\n\t{\n\t\t\"AccountName\"\t\t\"ana\"\n"
        "\t\t\"MostRecent\"\t\t\"1\"\n\t}\n}\n";
    expect_text("login users", tolvane_parse_login_users_json(users),
                "[{\"steamID64\":\"76561198000000001\",\"accountName\":\"ana\",\"personaName\":\"ana\","
                "\"mostRecent\":true,\"wantsOfflineMode\":false,\"allowAutoLogin\":false}]");
    /* A text without accounts gives an empty list, while NULL and invalid UTF-8 below give no
       document at all. */
    expect_text("login users of no accounts", tolvane_parse_login_users_json("x"), "[]");
    expect_text("login users of null", tolvane_parse_login_users_json(NULL), NULL);
    expect_text("login users of invalid UTF-8", tolvane_parse_login_users_json("\"\xff\""), NULL);

    /* 1026 is 1024 + 2 and is reported as a download in progress, not as installed. The missing
       folder and size become an empty text and 0. */
    expect_text("manifest",
                tolvane_parse_steam_manifest_json("\"AppState\"\n{\n\"appid\" \"292030\"\n\"name\" \"W3\"\n"
                                                  "\"StateFlags\" \"1026\"\n}\n"),
                "{\"appID\":292030,\"name\":\"W3\",\"installDir\":\"\",\"sizeOnDisk\":0,\"stateFlags\":1026,"
                "\"isInstalled\":false,\"installState\":\"downloading\"}");
    /* The name is required: an app ID alone gives no document. */
    expect_text("manifest without name", tolvane_parse_steam_manifest_json("\"appid\" \"1\""), NULL);
    expect_text("manifest of null", tolvane_parse_steam_manifest_json(NULL), NULL);

    /* The two apps use different keys, CloudEnabled set to 0 and AutoCloud set to 1, and either is
       enough for an answer. */
    const char* config = "\"apps\"\n{\n\"10\"\n{\n\"CloudEnabled\" \"0\"\n}\n\"20\"\n{\n\"AutoCloud\" \"1\"\n}\n}\n";
    expect_int("cloud off", tolvane_cloud_sync_enabled(config, 10), 0);
    expect_int("cloud on", tolvane_cloud_sync_enabled(config, 20), 1);
    /* App 30 is not in the text, so the answer is -1 for unknown, distinct from 0 for off. */
    expect_int("cloud unknown", tolvane_cloud_sync_enabled(config, 30), -1);
    expect_int("cloud of null", tolvane_cloud_sync_enabled(NULL, 10), -1);

    /* The first ".." cancels Games and the second stops at the drive root, so the path stays
       inside drive_c. The slash at the end of "/b/" is not doubled. */
    expect_text("wine path", tolvane_translate_wine_path("C:\\Games\\..\\..\\x", "/b/"), "/b/drive_c/x");
    expect_text("wine path relative", tolvane_translate_wine_path("x\\y", "/b"), NULL);
    /* A drive has to be a letter; a digit before the colon gives no path. */
    expect_text("wine path digit before the colon", tolvane_translate_wine_path("1:\\x", "/b"), NULL);
    /* Drives other than C are reached through the dosdevices folder, with the colon kept in the
       name. */
    expect_text("wine path letter drive", tolvane_translate_wine_path("d:\\x", "/b"), "/b/dosdevices/d:/x");
    expect_text("wine path null bottle", tolvane_translate_wine_path("C:\\x", NULL), NULL);

    /* The number and the null are skipped, and the two readable categories decide the verdict. */
    expect_text("offline classify", tolvane_offline_classify_json(1, "[\"Single-player\", 3, null, \"Steam Cloud\"]"),
                "{\"verdict\":\"worksOffline\",\"label\":\"Works offline\",\"note\":\"Single-player with no online "
                "categories. Install it once while online, then Steam Offline Mode runs it without a network.\"}");
    /* The category name sits inside an object instead of a list, so it is not read. The verdict is
       "unknown" rather than a promise of offline play. */
    expect_text("offline classify of an object", tolvane_offline_classify_json(1, "{\"a\":\"Single-player\"}"),
                "{\"verdict\":\"unknown\",\"label\":\"Offline: unknown\",\"note\":\"Steam did not list categories "
                "for this game, so Tolvane will not promise offline play.\"}");
    expect_text("offline classify of null", tolvane_offline_classify_json(2, NULL),
                "{\"verdict\":\"unknown\",\"label\":\"Offline: unknown\",\"note\":\"Steam did not list categories "
                "for this game, so Tolvane will not promise offline play.\"}");

    printf("core steam: %d passed, %d failed\n", checks - failures, failures);
    return failures == 0 ? 0 : 1;
}
