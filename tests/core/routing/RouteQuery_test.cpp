/*
 * Checks how a JSON document becomes a routing question and, in two of the tests, what the router
 * answers. Each text goes through read, which parses it and hands the value to
 * RouteQuery::fromDocument; the resulting target, facts, host, engines and override are then
 * compared. Members that are absent or of the wrong type are expected to fall back without failing
 * the read, and some defaults follow the architecture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/json/JsonReader.h"
#include "core/routing/RouteQuery.h"

namespace tolvane::routing {
namespace {

using model::CPUArchitecture;
using model::GraphicsBackendID;

// The parse result is dereferenced unchecked, so the text must be valid JSON.
RouteQuery read(std::string_view text) { return RouteQuery::fromDocument(*json::try_parse_json(text)); }

TEST(RouteQuery, EmptyObjectAndNonObjectsTakeEveryDefault) {
    for (std::string_view text : {"{}", "[1,2]", "\"steamApp\"", "null"}) {
        const RouteQuery query = read(text);
        EXPECT_EQ(query.target, model::EngineTarget::steamApp(0)) << text;
        EXPECT_EQ(query.facts, model::TargetFacts::unknown);
        EXPECT_EQ(query.host,
                  (model::HostSnapshot{CPUArchitecture::arm64, "Mac", "15.0", 16, true, true, std::nullopt, true}));
        EXPECT_EQ(query.wine.graphicsBackends, std::vector<GraphicsBackendID>{GraphicsBackendID::dxvk});
        EXPECT_FALSE(query.wine.canRun());
        EXPECT_EQ(query.wine.readiness.reason(), "not ready");
        EXPECT_TRUE(query.wine.requiresRosetta);
        EXPECT_FALSE(query.vm.canRun());
        EXPECT_TRUE(query.vm.requiresHypervisor);
        EXPECT_EQ(query.override, std::nullopt);
        // A dxvk backend alone does not make Wine usable: both engines default to not ready, so
        // none is found.
        EXPECT_EQ(
            query.decide().toLibraryJson().to_json_string(),
            R"({"engine":null,"reasonKey":"noEngine","reason":"no engine can run this target on this Linux machine","graphics":null})");
    }
}

TEST(RouteQuery, WineBackendCases) {
    struct Case {
        std::string_view document;
        std::vector<GraphicsBackendID> backends;
    };
    // An array counts even when nothing in it is usable and gives an empty list, while a value
    // that is no array brings back the dxvk default. In the last case the number 3 and the
    // differently cased D3DMetal add no entry.
    const std::vector<Case> cases = {
        {R"({"wineBackends":[]})", {}},
        {R"({"wineBackends":["metal"]})", {}},
        {R"({"wineBackends":"dxmt"})", {GraphicsBackendID::dxvk}},
        {R"({"wineBackends":["d3dmetal",3,"dxmt","D3DMetal","tltr"]})",
         {GraphicsBackendID::d3dMetal, GraphicsBackendID::dxmt, GraphicsBackendID::tltr}},
    };
    for (const Case& c : cases) EXPECT_EQ(read(c.document).wine.graphicsBackends, c.backends) << c.document;
}

TEST(RouteQuery, MembersOfTheWrongTypeTakeTheirDefaults) {
    const RouteQuery query = read(R"({"hypervisorAvailable":"no","needsD3D12":"yes","memoryGB":-4,"model":7,)"
                                  R"("appID":4294967296,"override":"Wine","targetKind":"batch"})");
    EXPECT_TRUE(query.host.hypervisorAvailable);
    EXPECT_FALSE(query.facts.needsDirect3D12);
    EXPECT_EQ(query.host.memoryGB, 16);
    EXPECT_EQ(query.host.model, "Mac");
    EXPECT_EQ(query.target, model::EngineTarget::steamApp(0));
    EXPECT_EQ(query.override, std::nullopt);
}

TEST(RouteQuery, ArchitectureDecidesTheHostDefaults) {
    // One flag covers three defaults, because each is on for arm64 and off for x86-64. The unknown
    // name ppc reads as arm64 and so turns them on.
    struct Case {
        std::string_view name;
        CPUArchitecture architecture;
        bool defaultsOn;
    };
    for (const Case& c : std::vector<Case>{{"x64", CPUArchitecture::x86_64, false},
                                           {"x86_64", CPUArchitecture::x86_64, false},
                                           {"aarch64", CPUArchitecture::arm64, true},
                                           {"ppc", CPUArchitecture::arm64, true}}) {
        const RouteQuery query = read(R"({"architecture":")" + std::string(c.name) + R"("})");
        EXPECT_EQ(query.host.architecture, c.architecture) << c.name;
        EXPECT_EQ(query.host.rosettaInstalled, c.defaultsOn) << c.name;
        EXPECT_EQ(query.host.gpuHasUnifiedMemory, c.defaultsOn) << c.name;
        EXPECT_EQ(query.wine.requiresRosetta, c.defaultsOn) << c.name;
    }
}

TEST(RouteQuery, TargetsAndFlagsReachTheRouter) {
    // The shell link kind wins over the appID of 5, and 64.9 is cut to 64, not rounded to 65. No
    // architecture is given, so the host is arm64, and dxmt is picked although dxvk is listed
    // first.
    const RouteQuery query =
        read(R"({"targetKind":"shellLink","path":"G.lnk","appID":5,"wineReady":true,)"
             R"("wineBackends":["dxvk","dxmt"],"gpuName":"M2","memoryGB":64.9,"override":"wine"})");
    EXPECT_EQ(query.target, model::EngineTarget::shellLink("G.lnk"));
    EXPECT_EQ(query.host.gpuName, "M2");
    EXPECT_EQ(query.host.memoryGB, 64);
    EXPECT_EQ(query.decide().toLibraryJson().to_json_string(),
              R"({"engine":"wine","reasonKey":"userChoice","reason":"you chose this engine","graphics":"dxmt"})");
    EXPECT_EQ(read(R"({"appID":730})").target, model::EngineTarget::steamApp(730));
    EXPECT_EQ(read(R"({"targetKind":"batchScript","path":"r.bat"})").target,
              model::EngineTarget::batchScript("r.bat", {}));
}

}  // namespace
}  // namespace tolvane::routing
