/* The settings-file and bottle configuration edits, called from C with absent and present arguments. */
#include <stdio.h>
#include <string.h>

#include "core/capi/tolvane.h"

/* Passes small settings texts through the patch functions and looks for one telling fragment in
   each result. Most calls leave arguments out, so what they pin down is the default that replaces
   a missing or unreadable one. The game settings functions return JSON that holds the patched
   text, and the checks look for escaped quotes and newlines there. The bottle patcher returns the
   plain file text instead. Each result is handed to expect_contains, which frees it. */
static int failures = 0;
static int checks = 0;

/* Takes ownership of `text`; checks that it holds `part` (or is null when `part` is null). */
static void expect_contains(const char* what, char* text, const char* part) {
    checks++;
    /* A null part reverses the test: the call then has to return null. Otherwise a fragment
       anywhere in the text is enough. */
    int ok = part == NULL ? text == NULL : (text != NULL && strstr(text, part) != NULL);
    if (!ok) {
        fprintf(stderr, "%s: expected %s in %s\n", what, part ? part : "(null)", text ? text : "(null)");
        failures++;
    }
    tolvane_string_free(text);
}

int main(void) {
    /* 0xC3 must be followed by a continuation byte and 0x28 is none, so the text is not UTF-8. The
       closing 0 is written out because a brace list of characters adds no terminator. */
    static const char invalid_utf8[] = {'[', (char)0xC3, (char)0x28, ']', 0};
    /* Holds just the elements that the checks below expect to see rewritten, with values that
       differ from the new ones. */
    static const char xml[] = "<screenWidth value=\"1\" /><fsr2Index value=\"0\" /><windowed value=\"0\" />";

    expect_contains("xml: absent text", tolvane_patch_rdr2_xml_json(NULL, "1x1", "", "", 0, 0), NULL);
    expect_contains("xml: invalid text", tolvane_patch_rdr2_xml_json(invalid_utf8, "1x1", "", "", 0, 0), NULL);
    /* The searched text contains \" because the XML sits inside a JSON string. The old width 1 has
       to become 1920. */
    expect_contains("xml: default resolution", tolvane_patch_rdr2_xml_json(xml, NULL, NULL, NULL, 0, 0),
                    "<screenWidth value=\\\"1920\\\" />");
    expect_contains("xml: default upscale mode", tolvane_patch_rdr2_xml_json(xml, NULL, NULL, NULL, 0, 0),
                    "<fsr2Index value=\\\"1\\\" />");
    expect_contains("xml: default tier lists the High elements",
                    tolvane_patch_rdr2_xml_json(xml, NULL, NULL, NULL, 0, 0), "\"terrainShadowQuality\"");
    /* An unreadable resolution acts like NULL, whereas an unreadable settings text, two calls
       earlier in kind, makes the whole call fail. */
    expect_contains("xml: invalid resolution text is the default",
                    tolvane_patch_rdr2_xml_json(xml, invalid_utf8, NULL, NULL, 0, 0), "value=\\\"1920\\\"");
    /* The screen size counts only when both sides are above zero. One bad side drops the pair, so
       the height 900 is not used either. */
    expect_contains("xml: zero width passes no size", tolvane_patch_rdr2_xml_json(xml, NULL, NULL, NULL, 0, 900),
                    "\"screenNote\":null");
    expect_contains("xml: negative height passes no size", tolvane_patch_rdr2_xml_json(xml, NULL, NULL, NULL, 1512, -1),
                    "\"screenNote\":null");
    /* The same call with two positive sides does produce a note, which proves that the nulls above
       come from the bad values. */
    expect_contains("xml: full-screen size", tolvane_patch_rdr2_xml_json(xml, NULL, NULL, NULL, 1512, 982),
                    "\"screenNote\":\"full screen 1512x982 points, FSR Balanced\"");

    expect_contains("unreal: absent text", tolvane_patch_unreal_ini_json(NULL, NULL, NULL, NULL, 60, 16), NULL);
    /* An empty text is valid input and gets the settings written into it; only NULL is refused.
       The default here is 2560x1440, not the 1920 width of the XML patcher. */
    expect_contains("unreal: defaults", tolvane_patch_unreal_ini_json("", NULL, NULL, NULL, 60, 16),
                    "ResolutionSizeX=2560\\nResolutionSizeY=1440");
    expect_contains("unreal: default upscale mode", tolvane_patch_unreal_ini_json("", NULL, NULL, NULL, 60, 16),
                    "sg.ResolutionQuality=67.000000\\nsg.TextureQuality=2");
    /* The fragment ends after the first key, so the rest of the list is left open. */
    expect_contains("unreal: changed keys", tolvane_patch_unreal_ini_json("", NULL, NULL, NULL, 60, 16),
                    "\"changedKeys\":[\"FullscreenMode\",");
    expect_contains("creation: absent text", tolvane_patch_creation_ini_json(invalid_utf8, "1x1"), NULL);
    expect_contains("creation: default resolution", tolvane_patch_creation_ini_json("", NULL),
                    "{\"patchedText\":\"[Display]\\nbFull Screen=0\\nbBorderless=1\\niSize W=2560\\niSize H=1440");
    expect_contains("re engine: absent text", tolvane_patch_re_engine_ini_json(NULL, NULL, 60), NULL);
    /* The rate 144 is written with two decimals and its unit. */
    expect_contains("re engine: default resolution", tolvane_patch_re_engine_ini_json("", NULL, 144),
                    "Resolution=2560x1440\\nRefreshRate=144.00Hz");

    /* Here NULL stands for an empty file rather than an error, so a new section is created. The
       newlines are real ones because this result is not JSON. */
    expect_contains("bottle: absent text is empty", tolvane_patch_bottle_config(NULL, true, false, true),
                    "[EnvironmentVariables]\n\"MTL_HUD_ENABLED\" = \"1\"\n\"MTL_HUD_LOG_ENABLED\" = \"1\"\n"
                    "\"MTL_HUD_HIDE_INTERNAL_METRICS\" = \"0\"");
    expect_contains("bottle: invalid text is empty", tolvane_patch_bottle_config(invalid_utf8, false, true, false),
                    "[EnvironmentVariables]\n\"MTL_HUD_ENABLED\" = \"0\"\n\"MTL_HUD_LOG_ENABLED\" = \"0\"");
    /* Only the second flag is true, so the 0.6 scale is due to that flag alone. */
    expect_contains("bottle: compact scale", tolvane_patch_bottle_config("", false, true, false),
                    "\"MTL_HUD_SCALE\" = \"0.6\"");
    /* Reading an absent file gives a full document with everything off, not NULL. Scale and
       alignment are null because no value was found. */
    expect_contains("hud: absent text", tolvane_read_bottle_hud_json(NULL),
                    "{\"overlayEnabled\":false,\"loggingEnabled\":false,\"compact\":false,\"scale\":null,"
                    "\"alignment\":null}");
    expect_contains("hud: state", tolvane_read_bottle_hud_json("[EnvironmentVariables]\n\"MTL_HUD_ENABLED\" = \"1\""),
                    "{\"overlayEnabled\":true,");

    printf("core patchers: %d passed, %d failed\n", checks - failures, failures);
    return failures == 0 ? 0 : 1;
}
