/* The routing, profile, auto-tune and benchmark functions called from C with absent, malformed and extreme
 * arguments, as any user of the library would. */
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "core/capi/tolvane.h"

/* Feeds the routing, profile, auto-tune and benchmark functions with missing, malformed and
   extreme arguments and checks the JSON they return. Answers that are the same on every machine
   are compared whole by expect_text; long or measured ones are searched for fragments by
   expect_parts. Both take ownership of the result, count one check per call and add at most one
   failure. The four groups share nothing but these counters, so they can run in any order. */
static int failures = 0;
static int checks = 0;

/* Takes ownership of `result`: expects exactly `expected`, or null when `expected` is null. */
static void expect_text(const char* what, char* result, const char* expected) {
    checks++;
    /* The first half catches a null on one side only. The second compares contents when there is a
       result, so two nulls pass without reaching strcmp. */
    if ((result == NULL) != (expected == NULL) || (result != NULL && strcmp(result, expected) != 0)) {
        fprintf(stderr, "%s:\n  got      %s\n  expected %s\n", what, result ? result : "(null)",
                expected ? expected : "(null)");
        failures++;
    }
    tolvane_string_free(result);
}

/* Takes ownership of `result`: expects a text that holds every one of the NULL-terminated `parts`. */
static void expect_parts(const char* what, char* result, const char* const* parts) {
    checks++;
    /* With no text there is nothing to search or free, so the function leaves early. */
    if (result == NULL) {
        fprintf(stderr, "%s: got null\n", what);
        failures++;
        return;
    }
    /* The search ends at the first missing part. Counting several failures for one check would
       make the passed figure, checks minus failures, too low. */
    for (; *parts != NULL; ++parts) {
        if (strstr(result, *parts) == NULL) {
            fprintf(stderr, "%s: %s lacks %s\n", what, result, *parts);
            failures++;
            break;
        }
    }
    tolvane_string_free(result);
}

/* Shared by the calls that parse but describe no usable engine. */
static const char* const no_engine =
    "{\"engine\":null,\"reasonKey\":\"noEngine\",\"reason\":\"no engine can run this target on this Linux machine\","
    "\"graphics\":null}";

static void route_decisions(void) {
    expect_text("route: null input", tolvane_route_decide_json(NULL), NULL);
    /* 0xC3 needs a continuation byte after it, and 0x28, an opening bracket, is not one. */
    expect_text("route: invalid UTF-8", tolvane_route_decide_json("{\"a\":\"\xC3\x28\"}"), NULL);
    expect_text("route: lone brace", tolvane_route_decide_json("{"), NULL);
    /* Text that parses but lacks the expected fields is not an error: the missing fields take
       defaults and the decision is "noEngine". The array in the next call is treated the same way. */
    expect_text("route: empty object", tolvane_route_decide_json("{}"), no_engine);
    expect_text("route: array", tolvane_route_decide_json("[1,2]"), no_engine);
    /* No target kind and no vmReady are given, so Wine is chosen because the other engine is not
       ready. dxmt wins although dxvk is listed first. */
    expect_text("route: steam with wine ready and dxmt",
                tolvane_route_decide_json("{\"wineReady\":true,\"wineBackends\":[\"dxvk\",\"dxmt\"]}"),
                "{\"engine\":\"wine\",\"reasonKey\":\"vmNotReady\",\"reason\":\"the SteamOS disk is not ready, so "
                "the Wine engine is used\",\"graphics\":\"dxmt\"}");
    /* wineBackends has to be an array. The string "dxmt" is ignored, so the graphics choice stays
       at dxvk. */
    expect_text("route: backends given as a string keep dxvk",
                tolvane_route_decide_json(
                    "{\"targetKind\":\"windowsExecutable\",\"wineReady\":true,\"wineBackends\":\"dxmt\"}"),
                "{\"engine\":\"wine\",\"reasonKey\":\"wineOnly\",\"reason\":\"smallest and fastest path for a plain "
                "Windows program\",\"graphics\":\"dxvk\"}");
    /* The override decides the reason as well: it reads "userChoice" instead of naming a readiness
       rule. */
    expect_text("route: intel override vm",
                tolvane_route_decide_json("{\"architecture\":\"x64\",\"vmReady\":true,\"override\":\"vm\"}"),
                "{\"engine\":\"vm\",\"reasonKey\":\"userChoice\",\"reason\":\"you chose this engine\","
                "\"graphics\":\"venus\"}");
}

static void profiles(void) {
    /* Ten cores are clamped to 8. 17179869184 bytes are 16 GiB, half of which is 8 GiB or 8192
       MiB. The figures 1.1, 95 and 180 clear 0.30, 20 and 120, which gives 120 Hz, and 180 also
       passes the 150 needed for High at 1440p. The "x" among the samples is skipped. */
    expect_text("profile: 16 GiB, 10 cores",
                tolvane_make_profile_json(true, "[180,\"x\",170]", 10, 17179869184ULL, 1.1, 95, 180),
                "{\"virtualCPUs\":8,\"guestMemoryMiB\":8192,\"refreshRateHz\":120,\"resolution\":\"2560x1440\","
                "\"upscaleMode\":\"FSR 2 Quality\",\"qualityTier\":\"High\",\"notes\":["
                "\"Assigned 8 virtual CPUs, clamped to 2\xE2\x80\x93"
                "8 from the 10 performance cores this Linux machine "
                "reports.\","
                "\"Assigned 8 GiB guest RAM: half of 16 GiB physical memory, rounded to an even GiB and clamped to "
                "4\xE2\x80\x93"
                "16 GiB.\","
                "\"Selected 120 Hz: the machine measured 1.10 GFLOP/s of float work, 95.0 GB/s of memory and 180 "
                "GFLOP/s of GPU work, which clears the 120 Hz thresholds (0.30 / 20 / 120).\","
                "\"Selected High quality at 2560x1440 with FSR 2 Quality: 150 GFLOP/s or more carries 1440p with "
                "FSR Quality.\"]}");
    {
        /* The GPU figure is ignored without its flag; unreadable samples are no samples. */
        static const char* const parts[] = {"\"refreshRateHz\":60", "\"qualityTier\":\"Low\"", "and 0 GFLOP/s of GPU",
                                            NULL};
        /* The flag is false, so the 500 passed as the GPU figure is reported as 0 and the profile
           drops to 60 Hz and Low. */
        expect_parts("profile: no GPU flag", tolvane_make_profile_json(false, "{", 8, 17179869184ULL, 1.1, 95, 500),
                     parts);
    }
    {
        /* The literal is split because a hex escape takes every hex digit that follows: joined up,
           \x93 would swallow the 50. */
        static const char* const parts[] = {
            "ranged 40\xE2\x80\x93"
            "50 GFLOP/s",
            NULL};
        expect_parts("profile: sample spread", tolvane_make_profile_json(true, "[40,50]", 8, 17179869184ULL, 1, 50, 45),
                     parts);
    }
    {
        /* A NaN input does not make the call fail; it shows up in the notes as "NaN". Zero cores
           and zero memory are accepted here too. */
        static const char* const parts[] = {"measured NaN GFLOP/s", NULL};
        expect_parts("profile: NaN figure", tolvane_make_profile_json(false, NULL, 0, 0, NAN, 1, 0), parts);
    }
}

static void auto_tune(void) {
    /* 45 is the first rate that gets no advice, and 44.9 below is just under it. */
    expect_text("auto-tune: 45 fps", tolvane_auto_tune_json(NULL, NULL, 45), NULL);
    /* Zero is below 45 as well, yet it gives no advice. */
    expect_text("auto-tune: 0 fps", tolvane_auto_tune_json(NULL, NULL, 0), NULL);
    /* The resolution is absent and the tier is invalid UTF-8, which counts as absent, so both take
       their defaults. */
    expect_text("auto-tune: defaults at 44.9 fps", tolvane_auto_tune_json(NULL, "\xFF", 44.9),
                "{\"direction\":\"lowerToOne080p\",\"reason\":\"The last run averaged 44.9 FPS \xE2\x80\x94 below 45 "
                "\xE2\x80\x94 so 1080p with FSR Performance is the honest setting for this machine.\"}");
    /* Resolution and tier are already at the bottom, so the advice turns to the upscaler instead
       of to 1080p. */
    expect_text("auto-tune: already low at 1080p", tolvane_auto_tune_json("1920x1080", "Low", 30),
                "{\"direction\":\"lowerToBalanced\",\"reason\":\"The last run averaged 30.0 FPS at 1080p \xE2\x80\x94 "
                "switch the upscaler to Performance to leave room for the frame rate.\"}");
    {
        /* Comparisons such as NaN < 45 are false, yet a document is expected here, unlike for 45
           fps. */
        static const char* const parts[] = {"averaged NaN FPS", NULL};
        expect_parts("auto-tune: NaN fps", tolvane_auto_tune_json(NULL, NULL, NAN), parts);
    }
}

static void benchmark(void) {
    {
        /* The scores depend on the machine, so only their key is looked for. The GPU fields are
           null although 99 is passed, because the flag is false, and a missing model name becomes
           "Linux Device". */
        static const char* const parts[] = {"\"cpuIntegerScore\":", "\"gpuGFLOPs\":null,\"gpuSamples\":null,",
                                            "\"machineModel\":\"Linux Device\",\"coreCount\":1,\"memoryBytes\":7}",
                                            NULL};
        expect_parts("benchmark: smallest run", tolvane_run_cpu_mem_benchmark_json(0, 0, false, NULL, NULL, 1, 7, 99),
                     parts);
    }
    {
        /* The caller's 200 is copied rather than derived from the samples, and the unreadable "x"
           drops out of the list. */
        static const char* const parts[] = {"\"gpuGFLOPs\":200,\"gpuSamples\":[210,190],", "\"machineModel\":\"Rig\"",
                                            NULL};
        expect_parts("benchmark: caller's GPU figures",
                     tolvane_run_cpu_mem_benchmark_json(1, 1, true, "[210,\"x\",190]", "Rig", 2, 0, 200), parts);
    }
    /* UINT32_MAX is about 4.29 billion; a thread count that cannot be served has to end in NULL. */
    expect_text("benchmark: four billion threads",
                tolvane_run_cpu_mem_benchmark_json(16, 1, false, NULL, NULL, UINT32_MAX, 0, 0), NULL);
    /* The first argument counts MiB: about 2^32 of them, each 2^20 bytes, make 2^52 bytes or 4
       PiB. */
    expect_text("benchmark: a buffer of 4 PiB",
                tolvane_run_cpu_mem_benchmark_json(UINT32_MAX, 1, false, NULL, NULL, 1, 0, 0), NULL);
}

int main(void) {
    route_decisions();
    profiles();
    auto_tune();
    benchmark();
    printf("core model: %d passed, %d failed\n", checks - failures, failures);
    return failures == 0 ? 0 : 1;
}
