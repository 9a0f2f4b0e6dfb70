/* The session functions of the emulation library, called from C as the application's emulation host does. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "emu/capi/zentaris.h"
#include "tests/capi/capi_test_support.h"

/* Drives emulation sessions through the C interface: opening demos by key, stepping frames,
   copying pictures, draining audio, and saving and loading state. Each test opens its own sessions
   and closes them, so no session passes from one test to the next. Documents go through a helper
   that compares the whole text and then frees it, so callers hand them over and must not touch
   them again. Other checks cover null sessions, short buffers and refused states, and main turns
   the shared counters into the exit code. */
static void expect_document(char* document, const char* expected) {
    CHECK(document != NULL && strcmp(document, expected) == 0, "got %s\nwant %s", document ? document : "(null)",
          expected);
    zentaris_free_string(document);
}

static void test_version(void) {
    expect_document(zentaris_version_json(),
                    "{\"name\":\"Zentaris Core\",\"version\":\"1.3.0\",\"abi\":3,"
                    "\"built_in_cores\":[\"gb\",\"gbc\",\"nes\",\"atari2600\",\"chip8\"],"
                    "\"libretro_host\":true,\"universal_bootloader\":true,\"ps1_to_ps5_parser\":true,"
                    "\"download_catalog\":true,\"folder_scanner\":true,\"archive_sniffer\":true,"
                    "\"frame_dupe_skip\":true}");
    /* Freeing a null string must be harmless, because callers pass on whatever a query returned. */
    zentaris_free_string(NULL);
}

static void test_demo_keys(void) {
    char message[128];

    ZentarisSession* gb = zentaris_session_open_demo(NULL, message, sizeof message);
    CHECK(gb != NULL, "a missing key opens the Game Boy demo");
    /* No frame has been stepped yet, so the count in the document is 0. */
    expect_document(zentaris_session_info_json(gb),
                    "{\"core_id\":\"zentaris-builtin-gameboy\",\"system_id\":\"gb\","
                    "\"system_name\":\"Nintendo Game Boy (DMG)\",\"title\":\"Zentaris Game Boy Demo\","
                    "\"width\":160,\"height\":144,\"fps\":59.7275,\"frames\":0}");
    zentaris_session_close(gb);

    /* The key is not valid UTF-8, since 28 cannot follow C3. It falls back to the Game Boy demo,
       recognised here by its width of 160, and is not refused as an unknown key. */
    ZentarisSession* invalid = zentaris_session_open_demo("\xC3\x28", message, sizeof message);
    CHECK(invalid != NULL && zentaris_session_width(invalid) == 160, "invalid UTF-8 counts as missing");
    zentaris_session_close(invalid);

    ZentarisSession* nes = zentaris_session_open_demo("NES", message, sizeof message);
    CHECK(nes != NULL, "NES opens the NES demo");
    zentaris_session_step_frame(nes);
    /* Both step functions advance the session: one call of each gives the "frames":2 expected
       below. */
    CHECK(zentaris_session_step_frame_ex(nes), "built-in cores report every frame as changed");
    expect_document(zentaris_session_info_json(nes),
                    "{\"core_id\":\"zentaris-builtin-nes\",\"system_id\":\"nes\","
                    "\"system_name\":\"Nintendo Entertainment System (NES)\",\"title\":\"Zentaris NES 6502 Demo\","
                    "\"width\":256,\"height\":240,\"fps\":60.0988,\"frames\":2}");
    zentaris_session_close(nes);

    ZentarisSession* chip8 = zentaris_session_open_demo("ChIp8", message, sizeof message);
    CHECK(chip8 != NULL, "keys are compared without ASCII case");
    /* The document prints the rate with four decimals, so 60 appears as 60.0000, while the getter
       below returns the plain number. */
    expect_document(zentaris_session_info_json(chip8),
                    "{\"core_id\":\"zentaris-builtin-chip8\",\"system_id\":\"chip8\","
                    "\"system_name\":\"CHIP-8 / Super-CHIP\",\"title\":\"Zentaris CHIP-8 Demo\","
                    "\"width\":64,\"height\":32,\"fps\":60.0000,\"frames\":0}");
    CHECK(zentaris_session_fps(chip8) == 60.0, "fps");
    zentaris_session_close(chip8);

    const char* atari_keys[] = {"a26", "VCS", "atari2600"};
    for (int k = 0; k < 3; k++) {
        ZentarisSession* atari = zentaris_session_open_demo(atari_keys[k], message, sizeof message);
        CHECK(atari != NULL, "%s opens the Atari 2600 demo", atari_keys[k]);
        char* info = zentaris_session_info_json(atari);
        /* Three fragments are searched for instead of the whole document, so the fields not named
           here, such as the picture size, stay unchecked for this core. */
        CHECK(info != NULL && strstr(info, "\"system_id\":\"atari2600\"") != NULL &&
                  strstr(info, "\"title\":\"Zentaris Atari 2600 Demo\"") != NULL &&
                  strstr(info, "\"fps\":59.9400,") != NULL,
              "Atari 2600 session document: %s", info ? info : "(null)");
        zentaris_free_string(info);
        zentaris_session_close(atari);
    }
}

static void test_unknown_key_messages(void) {
    const char* expected = "No built-in demo for `psx` (choose gb, nes, atari2600, or chip8)";
    char message[128];
    /* Filling the buffer with x means that strcmp succeeds only if the library writes the
       terminator itself. */
    memset(message, 'x', sizeof message);
    CHECK(zentaris_session_open_demo("PSX", message, sizeof message) == NULL, "psx has no demo");
    /* The key was passed as PSX but the message quotes psx: it shows the key after the change to
       lower case. */
    CHECK(strcmp(message, expected) == 0, "message: %s", message);

    char one[4] = {'x', 'x', 'x', 'x'};
    CHECK(zentaris_session_open_demo("psx", one, 1) == NULL, "psx has no demo");
    CHECK(one[0] == '\0' && one[1] == 'x', "err_len 1 writes only the NUL");

    char five[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
    CHECK(zentaris_session_open_demo("psx", five, 5) == NULL, "psx has no demo");
    /* A length of 5 leaves four characters and the terminator, and the last three bytes must keep
       their x. memcmp is used because strcmp would stop at the terminator and miss a write beyond
       it. */
    CHECK(memcmp(five, "No b\0xxx", 8) == 0, "err_len 5 cuts to four bytes: %.5s", five);

    char untouched[2] = {'x', 'x'};
    CHECK(zentaris_session_open_demo("psx", untouched, 0) == NULL && untouched[0] == 'x', "err_len 0 writes nothing");
    /* The length is 64 here, so the library has to test the pointer itself and cannot rely on the
       length being 0. */
    CHECK(zentaris_session_open_demo("psx", NULL, 64) == NULL, "a null buffer is allowed");

    CHECK(zentaris_session_open_demo("", message, sizeof message) == NULL, "the empty key has no demo");
    CHECK(strcmp(message, "No built-in demo for `` (choose gb, nes, atari2600, or chip8)") == 0, "message: %s",
          message);
}

/* Every session function called here must accept a null session: the setters, step, reset and
   close return quietly, while the others give a fixed fallback. */
static void test_null_session(void) {
    uint8_t pixels[16];
    int16_t samples[16];
    /* 77 is a marker: a failed save must leave the caller's length as it was, not set it to 0. */
    size_t length = 77;
    zentaris_session_set_buttons(NULL, 0, 0xFFFF);
    zentaris_session_set_pad(NULL, 0, 1, 2, 3, 4, 5);
    zentaris_session_step_frame(NULL);
    zentaris_session_reset(NULL);
    zentaris_session_close(NULL);
    CHECK(!zentaris_session_step_frame_ex(NULL), "step_frame_ex");
    CHECK(zentaris_session_width(NULL) == 0 && zentaris_session_height(NULL) == 0, "size");
    CHECK(zentaris_session_copy_rgba(NULL, pixels, sizeof pixels) == 0, "copy_rgba");
    CHECK(zentaris_session_drain_audio(NULL, samples, 16) == 0, "drain_audio");
    /* The rates fall back to 60 and 44100 and not to 0, so a caller that divides by them still
       gets a finite result. */
    CHECK(zentaris_session_fps(NULL) == 60.0, "fps");
    CHECK(zentaris_session_sample_rate(NULL) == 44100.0, "sample_rate");
    CHECK(zentaris_session_frame_count(NULL) == 0, "frame_count");
    expect_document(zentaris_session_info_json(NULL), "{}");
    CHECK(zentaris_session_save_state(NULL, &length) == NULL && length == 77, "save_state");
    CHECK(!zentaris_session_load_state(NULL, pixels, sizeof pixels), "load_state");
}

static void test_frames_and_copies(void) {
    ZentarisSession* session = zentaris_session_open_demo("chip8", NULL, 0);
    CHECK(session != NULL, "chip8 demo");
    for (int frame = 0; frame < 30; frame++) zentaris_session_step_frame(session);
    CHECK(zentaris_session_frame_count(session) == 30, "frame count");
    CHECK(zentaris_session_sample_rate(session) == 44100.0, "sample rate");

    /* Four bytes a pixel: 64 * 32 * 4 = 8192. The cast comes first so that the whole product is
       computed as size_t. */
    const size_t bytes = (size_t)zentaris_session_width(session) * zentaris_session_height(session) * 4;
    uint8_t* picture = malloc(bytes + 64);
    /* The 64 extra bytes and the AA fill reveal a copy that goes too far, because an untouched
       byte still reads AA. */
    memset(picture, 0xAA, bytes + 64);
    /* The limit counts bytes and not pixels: 10 bytes are two and a half pixels, and they are
       copied all the same. */
    CHECK(zentaris_session_copy_rgba(session, picture, 10) == 10 && picture[10] == 0xAA, "a small destination");
    /* With more room than needed, the result is the picture's size and not the buffer's: 8192
       comes back, and byte 8192, the first one after the picture, is unchanged. */
    CHECK(zentaris_session_copy_rgba(session, picture, bytes + 64) == bytes && picture[bytes] == 0xAA,
          "a large destination gets the picture");
    CHECK(picture[0] == 12 && picture[3] == 255, "dark corner pixel");
    CHECK(zentaris_session_copy_rgba(session, NULL, bytes) == 0, "null destination");
    free(picture);

    int16_t samples[8];
    CHECK(zentaris_session_drain_audio(session, samples, 8) == 0, "the CHIP-8 core makes no sound");

    zentaris_session_set_buttons(session, 0, 1u << 3);
    /* The values -32768 and 32767 are the two ends of a signed 16-bit range. */
    zentaris_session_set_pad(session, 0, 0, -32768, 32767, 0, 0);
    zentaris_session_reset(session);
    CHECK(zentaris_session_frame_count(session) == 0, "reset restarts the count");
    zentaris_session_close(session);
}

static void test_state_round_trip(void) {
    ZentarisSession* session = zentaris_session_open_demo("nes", NULL, 0);
    for (int frame = 0; frame < 10; frame++) zentaris_session_step_frame(session);
    size_t length = 0;
    uint8_t* state = zentaris_session_save_state(session, &length);
    CHECK(state != NULL && length > 4400 && memcmp(state, "ZTNE", 4) == 0, "NES state, %zu bytes", length);
    uint8_t* unmeasured = zentaris_session_save_state(session, NULL);
    CHECK(unmeasured != NULL, "the length pointer may be null");
    /* The second save gave no length, so the first one's is used. No frame was stepped in between,
       and both states come from the same session. */
    zentaris_free_bytes(unmeasured, length);

    uint8_t before[256 * 240 * 4];
    uint8_t after[256 * 240 * 4];
    /* The frame right after the save is kept as the reference. The 20 further steps then move the
       session well past it, so that loading has something to undo. */
    zentaris_session_step_frame(session);
    zentaris_session_copy_rgba(session, before, sizeof before);
    for (int frame = 0; frame < 20; frame++) zentaris_session_step_frame(session);

    CHECK(!zentaris_session_load_state(session, state, 0), "length 0");
    CHECK(!zentaris_session_load_state(session, NULL, length), "null bytes");
    /* The first save is checked to be longer than 4400 bytes, so 4399 always cuts it short. */
    CHECK(!zentaris_session_load_state(session, state, 4399), "a cut state");
    /* The good load comes after three refused ones on the same session, so a refusal must leave
       the session able to load. */
    CHECK(zentaris_session_load_state(session, state, length), "the saved state loads");
    /* The state was taken after frame 10 and the reference picture after frame 11, so one step is
       needed before the two can match. */
    zentaris_session_step_frame(session);
    zentaris_session_copy_rgba(session, after, sizeof after);
    CHECK(memcmp(before, after, sizeof before) == 0, "the frame after loading repeats the frame after saving");

    ZentarisSession* chip8 = zentaris_session_open_demo("chip8", NULL, 0);
    /* The state is complete and loaded well in its own session, so the refusal is due to the other
       core. This is also why it is freed only after this check. */
    CHECK(!zentaris_session_load_state(chip8, state, length), "a NES state is refused by the CHIP-8 core");
    zentaris_session_close(chip8);

    zentaris_free_bytes(state, length);
    /* A null pointer must be accepted even with a length other than 0. */
    zentaris_free_bytes(NULL, 10);
    zentaris_session_close(session);
}

int main(void) {
    test_version();
    test_demo_keys();
    test_unknown_key_messages();
    test_null_session();
    test_frames_and_copies();
    test_state_round_trip();
    /* The shared header counts all checks and the failed ones; the passed ones are the difference. */
    printf("emu session: %d passed, %d failed\n", checks - failures, failures);
    return failures == 0 ? 0 : 1;
}
