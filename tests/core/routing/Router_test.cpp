/*
 * Pins the routing rules by running decide over a table of hosts, targets and engine states and
 * comparing both JSON forms of the result text for text. The helpers hostOn, wine and vm build the
 * inputs, so a row spells out little beyond what its rule depends on. Each decision is also read
 * back from the application's form, which works because fromJson recovers the reason from its
 * sentence. Separate tests cover preferredGraphics on its own and the strictness of that sentence
 * lookup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/json/JsonReader.h"
#include "core/model/JsonDecoding.h"
#include "core/routing/Router.h"

namespace tolvane::routing {
namespace {

using model::CPUArchitecture;
using model::EngineCapabilities;
using model::EngineID;
using model::EngineReadiness;
using model::EngineTarget;
using model::GraphicsBackendID;
using B = GraphicsBackendID;

// Only the architecture differs between hosts; memory, version and flags stay fixed, so no
// difference between rows can come from them.
model::HostSnapshot hostOn(CPUArchitecture architecture) {
    return model::HostSnapshot{architecture, "Mac", "15.0.0", 16, true, true, std::nullopt, true};
}

// D3DMetal is passed as a flag apart from the backend list, so a row can offer it with an empty
// list. The text "off" appears in no expected document: the decision carries the router's own
// reason, not the engine's.
EngineCapabilities wine(bool ready, std::vector<B> backends = {B::dxvk}, bool d3dMetal = false) {
    return EngineCapabilities{EngineID::wine,
                              ready ? EngineReadiness::ready() : EngineReadiness::blocked("off"),
                              true,
                              false,
                              std::move(backends),
                              d3dMetal};
}

// When it is not ready, this engine reports a missing payload where Wine reports a block; the
// router is expected to treat both as unable to run.
EngineCapabilities vm(bool ready) {
    return EngineCapabilities{EngineID::vm, ready ? EngineReadiness::ready() : EngineReadiness::missingPayload(""),
                              false,        true,
                              {B::venus},   false};
}

// One routing case with the two documents it gives: the application's form (absent members left out, the
// sentence only) and the core library's form (all four members, the key beside the sentence).
struct RouteCase {
    std::string name;
    CPUArchitecture architecture;
    EngineTarget target;
    bool needsD3D12;
    EngineCapabilities wine;
    EngineCapabilities vm;
    // With nullopt the rules choose; a set engine is either used or refused, and the router does
    // not switch to the other one.
    std::optional<EngineID> override;
    // Rows whose sentence contains a closing bracket right before a quote use the delimiter j,
    // since that pair of characters would end a plain raw string early.
    std::string applicationJson;
    std::string libraryJson;
};

TEST(Router, RulesWithBothDocumentForms) {
    const auto arm = CPUArchitecture::arm64;
    const auto intel = CPUArchitecture::x86_64;
    // On arm64 these two targets try the engines in opposite order: the Steam game looks to the VM
    // first, the plain executable to Wine first.
    const EngineTarget steam = EngineTarget::steamApp(1091500);
    const EngineTarget exe = EngineTarget::windowsExecutable("C:\\a.exe", {});
    // On x86-64 a ready VM is used only when the override asks for it: with Wine down the answer
    // is no engine, and with Wine up the graphics are dxvk, even where the list holds only dxmt or
    // D3DMetal is offered. On arm64 a need for Direct3D 12 pulls a Steam game to Wine only if
    // D3DMetal is there; otherwise the usual Steam rule applies and the VM gets it. An empty
    // backend list still yields dxvk.
    const std::vector<RouteCase> cases = {
        {"intel without wine", intel, steam, false, wine(false), vm(true), std::nullopt,
         R"({"reason":"no Intel-compatible CrossOver or Wine runtime is installed on this x86-64 Linux machine"})",
         R"({"engine":null,"reasonKey":"intelUnsupported","reason":"no Intel-compatible CrossOver or Wine runtime is installed on this x86-64 Linux machine","graphics":null})"},
        {"intel direct3d 12", intel, steam, true, wine(true, {}, true), vm(true), std::nullopt,
         R"j({"engine":"wine","reason":"this game requests Direct3D 12; x86-64 Linux runs it through Wine's Direct3D 12 translation (vkd3d)","graphics":"dxvk"})j",
         R"j({"engine":"wine","reasonKey":"intelDx12Limited","reason":"this game requests Direct3D 12; x86-64 Linux runs it through Wine's Direct3D 12 translation (vkd3d)","graphics":"dxvk"})j"},
        {"intel plain", intel, exe, false, wine(true, {B::dxmt}, true), vm(true), std::nullopt,
         R"({"engine":"wine","reason":"x86-64 Linux runs x86_64 Windows games natively through Wine/CrossOver with DXVK","graphics":"dxvk"})",
         R"({"engine":"wine","reasonKey":"intelNativeWineDxvk","reason":"x86-64 Linux runs x86_64 Windows games natively through Wine/CrossOver with DXVK","graphics":"dxvk"})"},
        {"direct3d 12 steam game prefers d3dmetal over the ready vm", arm, steam, true, wine(true, {}, true), vm(true),
         std::nullopt,
         R"j({"engine":"wine","reason":"this game needs Direct3D 12, which D3DMetal handles best (CrossOver for macOS only)","graphics":"d3dMetal"})j",
         R"j({"engine":"wine","reasonKey":"dx12Preferred","reason":"this game needs Direct3D 12, which D3DMetal handles best (CrossOver for macOS only)","graphics":"d3dMetal"})j"},
        {"direct3d 12 without d3dmetal falls through to steam", arm, steam, true, wine(true), vm(true), std::nullopt,
         R"({"engine":"vm","reason":"Steam games are preferred in SteamOS","graphics":"venus"})",
         R"({"engine":"vm","reasonKey":"steamPreferred","reason":"Steam games are preferred in SteamOS","graphics":"venus"})"},
        {"steam with vm down", arm, steam, false, wine(true, {B::dxvk, B::dxmt}), vm(false), std::nullopt,
         R"({"engine":"wine","reason":"the SteamOS disk is not ready, so the Wine engine is used","graphics":"dxmt"})",
         R"({"engine":"wine","reasonKey":"vmNotReady","reason":"the SteamOS disk is not ready, so the Wine engine is used","graphics":"dxmt"})"},
        {"steam with nothing ready", arm, steam, false, wine(false), vm(false), std::nullopt,
         R"({"reason":"no engine can run this target on this Linux machine"})",
         R"({"engine":null,"reasonKey":"noEngine","reason":"no engine can run this target on this Linux machine","graphics":null})"},
        {"executable prefers dxmt in any order", arm, exe, false, wine(true, {B::dxmt, B::dxvk}), vm(true),
         std::nullopt,
         R"({"engine":"wine","reason":"smallest and fastest path for a plain Windows program","graphics":"dxmt"})",
         R"({"engine":"wine","reasonKey":"wineOnly","reason":"smallest and fastest path for a plain Windows program","graphics":"dxmt"})"},
        {"executable with empty backend list", arm, exe, false, wine(true, {}), vm(false), std::nullopt,
         R"({"engine":"wine","reason":"smallest and fastest path for a plain Windows program","graphics":"dxvk"})",
         R"({"engine":"wine","reasonKey":"wineOnly","reason":"smallest and fastest path for a plain Windows program","graphics":"dxvk"})"},
        {"executable on the vm", arm, exe, false, wine(false), vm(true), std::nullopt,
         R"({"engine":"vm","reason":"no Wine runtime is installed, so the SteamOS engine is used","graphics":"venus"})",
         R"({"engine":"vm","reasonKey":"noWineEngine","reason":"no Wine runtime is installed, so the SteamOS engine is used","graphics":"venus"})"},
        {"shell link with nothing ready", arm, EngineTarget::shellLink("a.lnk"), false, wine(false), vm(false),
         std::nullopt, R"({"reason":"no engine can run this target on this Linux machine"})",
         R"({"engine":null,"reasonKey":"noEngine","reason":"no engine can run this target on this Linux machine","graphics":null})"},
        {"override vm on intel", intel, exe, false, wine(false), vm(true), EngineID::vm,
         R"({"engine":"vm","reason":"you chose this engine","graphics":"venus"})",
         R"({"engine":"vm","reasonKey":"userChoice","reason":"you chose this engine","graphics":"venus"})"},
        {"override wine on intel still gets dxvk", intel, exe, false, wine(true, {}, true), vm(false), EngineID::wine,
         R"({"engine":"wine","reason":"you chose this engine","graphics":"dxvk"})",
         R"({"engine":"wine","reasonKey":"userChoice","reason":"you chose this engine","graphics":"dxvk"})"},
        {"override of a blocked engine", arm, steam, false, wine(false), vm(true), EngineID::wine,
         R"({"reason":"the engine you chose cannot run on this Linux machine right now"})",
         R"({"engine":null,"reasonKey":"engineUnavailable","reason":"the engine you chose cannot run on this Linux machine right now","graphics":null})"},
    };
    for (const RouteCase& c : cases) {
        // The second fact is true in each row, so only the need for Direct3D 12 varies.
        const Decision decision =
            decide(c.target, {c.needsD3D12, true}, hostOn(c.architecture), c.wine, c.vm, c.override);
        // Comparing text rather than values also fixes the order of the members and whether an
        // absent one is dropped or written as null.
        EXPECT_EQ(decision.toJson().to_json_string(), c.applicationJson) << c.name;
        EXPECT_EQ(decision.toLibraryJson().to_json_string(), c.libraryJson) << c.name;
        // This holds for decisions without an engine too: the members left out read back as
        // nullopt.
        EXPECT_EQ(Decision::fromJson(decision.toJson()), decision) << c.name;
    }
}

TEST(Router, PreferredGraphicsWithoutHostSkipsTheIntelTest) {
    // The list names only dxmt while the D3DMetal flag is set, so each result shows which input
    // decided. Without a host the flag wins; on x86-64 neither does and dxvk comes out.
    const EngineCapabilities withD3DMetal = wine(true, {B::dxmt}, true);
    EXPECT_EQ(preferredGraphics(EngineID::wine, nullptr, withD3DMetal), B::d3dMetal);
    const model::HostSnapshot intel = hostOn(CPUArchitecture::x86_64);
    EXPECT_EQ(preferredGraphics(EngineID::wine, &intel, withD3DMetal), B::dxvk);
    // Wine's capabilities are passed for the VM on purpose of contrast: the engine id alone leads
    // to venus.
    EXPECT_EQ(preferredGraphics(EngineID::vm, &intel, withD3DMetal), B::venus);
}

TEST(Decision, ReadsOnlyTheExactSentences) {
    // A document that fromJson refuses comes back as an empty result, so the rejected texts can be
    // checked with EXPECT_FALSE.
    const auto read = [](std::string_view text) {
        return model::decodeOrAbsent(*json::try_parse_json(text), Decision::fromJson);
    };
    // Explicit nulls read like absent members, and a userChoice without an engine is accepted: the
    // reader does not check that the members fit together.
    EXPECT_EQ(read(R"({"reason":"you chose this engine","engine":null,"graphics":null})"),
              (Decision{std::nullopt, RouteReason::userChoice, std::nullopt}));
    // This form knows a reason by its sentence, so the key userChoice is refused, as is a sentence
    // that differs in one capital. The reason is also required: an engine alone is not a decision.
    EXPECT_FALSE(read(R"({"reason":"userChoice"})"));
    EXPECT_FALSE(read(R"({"reason":"You chose this engine"})"));
    EXPECT_FALSE(read(R"({"engine":"wine"})"));
    // A bad graphics name refuses the whole decision instead of reading as no graphics.
    EXPECT_FALSE(read(R"({"reason":"you chose this engine","graphics":"DXVK"})"));
    EXPECT_EQ(routeReasonFromSentence("the SteamOS disk is not ready, so the Wine engine is used"),
              RouteReason::vmNotReady);
    // A decision written with the Mac's wording (by a peer or an older run) still reads.
    EXPECT_EQ(routeReasonFromSentence("no engine can run this target on this Mac"), RouteReason::noEngine);
    EXPECT_EQ(routeReasonFromSentence("no engine can run this target on this Linux machine"), RouteReason::noEngine);
}

}  // namespace
}  // namespace tolvane::routing
