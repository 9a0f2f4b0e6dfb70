/*
 * Pins down the text and JSON forms of the engine model records: names, host snapshots, target
 * facts, readiness, capabilities and targets. Encoding is compared as exact text, so member order
 * and the choice between null and a left-out member are part of the contract. Faulty input goes
 * through decodeFailure, and the kind of error it hands back tells apart a wrong JSON type, a
 * missing member and an unacceptable value. Readiness and targets are written as an object whose
 * one key names the case, and decoding insists on exactly one known key.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/model/EngineCapabilities.h"
#include "core/model/EngineIdentity.h"
#include "core/model/EngineTarget.h"
#include "core/model/HostSnapshot.h"
#include "core/model/JsonDecoding.h"
#include "core/model/TargetFacts.h"
#include "tests/core/model/ParsedJson.h"

namespace tolvane::model {
namespace {

// Parses the text, runs the decoder on it and returns the DecodeError it throws, so a test can
// look at the kind and the message. Exceptions of other types pass through to the test.
template <typename Decode>
DecodeError decodeFailure(std::string_view text, Decode decode) {
    try {
        decode(parse(text));
    } catch (const DecodeError& error) {
        return error;
    }
    // A decode that succeeds has to be recorded as a failure here, because the error returned next
    // could match a caller that expects dataCorrupted.
    ADD_FAILURE() << "decoded " << text;
    return DecodeError(DecodeError::Kind::dataCorrupted, "");
}

TEST(EngineIdentity, TextFormsAreExactAndOrdered) {
    EXPECT_EQ(engineIDFromText("wine"), EngineID::wine);
    // Matching is case-sensitive, and capitals belong to some exact names: d3dMetal is one,
    // D3DMetal is not.
    EXPECT_EQ(engineIDFromText("Wine"), std::nullopt);
    EXPECT_EQ(engineIDFromText("VM"), std::nullopt);
    EXPECT_EQ(graphicsBackendFromText("D3DMetal"), std::nullopt);
    EXPECT_EQ(graphicsBackendFromText("tltr"), GraphicsBackendID::tltr);
    // The joined string fixes both the members and the order of kAllGraphicsBackends.
    std::string order;
    for (GraphicsBackendID backend : kAllGraphicsBackends) order += std::string(textForm(backend)) + " ";
    EXPECT_EQ(order, "recommended d3dMetal dxmt dxvk venus tltr ");
    EXPECT_EQ(kAllEngineIDs[0], EngineID::wine);
    EXPECT_EQ(kAllEngineIDs[1], EngineID::vm);
}

TEST(EngineIdentity, LenientSpellingsOnlyWhereAsked) {
    struct Case {
        std::string_view text;
        std::optional<CPUArchitecture> exact;
        std::optional<CPUArchitecture> lenient;
    };
    // Lenient reading adds the aliases aarch64 and x64 but does not ignore case, so ARM64 fails
    // both ways.
    for (const Case& c : std::vector<Case>{{"arm64", CPUArchitecture::arm64, CPUArchitecture::arm64},
                                           {"aarch64", std::nullopt, CPUArchitecture::arm64},
                                           {"x64", std::nullopt, CPUArchitecture::x86_64},
                                           {"x86_64", CPUArchitecture::x86_64, CPUArchitecture::x86_64},
                                           {"ARM64", std::nullopt, std::nullopt}}) {
        EXPECT_EQ(architectureFromText(c.text), c.exact) << c.text;
        EXPECT_EQ(architectureFromText(c.text, NameSpelling::lenient), c.lenient) << c.text;
    }
    // For backends too, d3dmetal is one extra accepted spelling and not the result of folding
    // case, as D3DMetal still fails.
    EXPECT_EQ(graphicsBackendFromText("d3dmetal"), std::nullopt);
    EXPECT_EQ(graphicsBackendFromText("d3dmetal", NameSpelling::lenient), GraphicsBackendID::d3dMetal);
    EXPECT_EQ(graphicsBackendFromText("D3DMetal", NameSpelling::lenient), std::nullopt);
}

TEST(EngineIdentity, UnknownTextFailsAsCorruptedData) {
    // A string that matches no name is dataCorrupted, whereas a number where a string belongs is
    // typeMismatch.
    EXPECT_EQ(decodeFailure("\"D3DMetal\"", graphicsBackendFromJson).kind(), DecodeError::Kind::dataCorrupted);
    EXPECT_EQ(decodeFailure("\"Wine\"", engineIDFromJson).kind(), DecodeError::Kind::dataCorrupted);
    EXPECT_EQ(decodeFailure("3", engineIDFromJson).kind(), DecodeError::Kind::typeMismatch);
}

TEST(HostSnapshot, AbsentGpuNameIsOmittedHereAndNullInTheLibraryDocument) {
    const HostSnapshot host{CPUArchitecture::arm64, "Mac14,6", "14.5.0", 32, true, true, std::nullopt, true};
    EXPECT_EQ(host.toJson().to_json_string(),
              R"({"architecture":"arm64","model":"Mac14,6","macOSVersion":"14.5.0","memoryGB":32,)"
              R"("rosettaInstalled":true,"hypervisorAvailable":true,"gpuHasUnifiedMemory":true})");
    EXPECT_EQ(host.toLibraryJson().to_json_string(),
              R"({"architecture":"arm64","model":"Mac14,6","macOSVersion":"14.5.0","memoryGB":32,)"
              R"("rosettaInstalled":true,"hypervisorAvailable":true,"gpuName":null,"gpuHasUnifiedMemory":true})");
    // Both forms read back to the same record, since fromJson takes a missing gpuName and a null
    // one alike as no name.
    EXPECT_EQ(HostSnapshot::fromJson(host.toJson()), host);
    EXPECT_EQ(HostSnapshot::fromJson(host.toLibraryJson()), host);

    HostSnapshot withGpu = host;
    withGpu.gpuName = "Radeon";
    withGpu.architecture = CPUArchitecture::x86_64;
    EXPECT_FALSE(withGpu.isAppleSilicon());
    EXPECT_EQ(HostSnapshot::fromJson(withGpu.toJson()), withGpu);
}

TEST(HostSnapshot, RejectsMissingMembersFractionsAndWrongTypes) {
    const std::string valid = R"({"architecture":"x86_64","model":"m","macOSVersion":"1.2.3","memoryGB":16,)"
                              R"("rosettaInstalled":false,"hypervisorAvailable":false,"gpuHasUnifiedMemory":false})";
    EXPECT_NO_THROW(HostSnapshot::fromJson(parse(valid)));
    // The one member given is valid, so the error comes from those left out.
    EXPECT_EQ(decodeFailure(R"({"architecture":"x86_64"})", HostSnapshot::fromJson).kind(),
              DecodeError::Kind::keyNotFound);
    std::string fractional = valid;
    // The first 16 in the text is the memoryGB value. The edit keeps it a JSON number but not a
    // whole one, hence dataCorrupted and not typeMismatch.
    fractional.replace(fractional.find("16"), 2, "16.5");
    EXPECT_EQ(decodeFailure(fractional, HostSnapshot::fromJson).kind(), DecodeError::Kind::dataCorrupted);
    std::string textFlag = valid;
    // Turns the first flag, rosettaInstalled, into a string; text is not converted to a boolean.
    textFlag.replace(textFlag.find("false"), 5, "\"no\"");
    EXPECT_EQ(decodeFailure(textFlag, HostSnapshot::fromJson).kind(), DecodeError::Kind::typeMismatch);
}

TEST(TargetFacts, UnknownIsTwoFalseFacts) {
    // Facts known to be false and unknown facts compare equal, so code that holds a TargetFacts
    // cannot tell them apart.
    EXPECT_EQ((TargetFacts{false, false}), TargetFacts::unknown);
    EXPECT_EQ(TargetFacts::fromJson(parse(R"({"needsDirect3D12":true,"usesKernelAntiCheat":false})")),
              (TargetFacts{true, false}));
}

TEST(EngineReadiness, CasesReasonsAndTheirJson) {
    EXPECT_EQ(EngineReadiness::ready().reason(), std::nullopt);
    // An empty reason is still a reason: blocked gives an empty string where ready gives no value.
    EXPECT_EQ(EngineReadiness::blocked("").reason(), std::string());
    EXPECT_EQ(EngineReadiness::ready().toJson().to_json_string(), R"({"ready":{}})");
    EXPECT_EQ(EngineReadiness::missingPayload("install X").toJson().to_json_string(),
              R"({"missingPayload":{"_0":"install X"}})");
    // A key that names no case is ignored, so note does not count as a second one.
    EXPECT_EQ(EngineReadiness::fromJson(parse(R"({"ready":{},"note":1})")), EngineReadiness::ready());
    EXPECT_EQ(EngineReadiness::fromJson(parse(R"({"blocked":{"_0":"SIP"}})")), EngineReadiness::blocked("SIP"));

    // Two cases, no case and an unknown case share one error, because known keys alone are
    // counted: 2, 0 and 0.
    for (std::string_view text : {R"({"ready":{},"blocked":{"_0":"x"}})", "{}", R"({"kill":{}})"}) {
        const DecodeError error = decodeFailure(text, EngineReadiness::fromJson);
        EXPECT_EQ(error.kind(), DecodeError::Kind::typeMismatch) << text;
        EXPECT_STREQ(error.what(), "Invalid number of keys found, expected one.") << text;
    }
    // Here the case itself is found, so the error is about the _0 missing inside it.
    EXPECT_EQ(decodeFailure(R"({"blocked":{}})", EngineReadiness::fromJson).kind(), DecodeError::Kind::keyNotFound);
}

TEST(EngineCapabilities, CanRunDependsOnReadinessAlone) {
    // This engine requires the hypervisor and lists no backends, yet it can run: canRun leaves
    // those members to other code.
    EngineCapabilities vm{EngineID::vm, EngineReadiness::ready(), false, true, {}, false};
    EXPECT_TRUE(vm.canRun());
    // An empty message does not turn a missing payload into readiness.
    vm.readiness = EngineReadiness::missingPayload("");
    EXPECT_FALSE(vm.canRun());

    // dxvk stands before dxmt here, the reverse of kAllGraphicsBackends, so the text shows that
    // the list keeps the order it was given.
    const EngineCapabilities wine{EngineID::wine,
                                  EngineReadiness::blocked("no"),
                                  true,
                                  false,
                                  {GraphicsBackendID::dxvk, GraphicsBackendID::dxmt},
                                  true};
    EXPECT_EQ(wine.toJson().to_json_string(),
              R"({"id":"wine","readiness":{"blocked":{"_0":"no"}},"requiresRosetta":true,"requiresHypervisor":false,)"
              R"("graphicsBackends":["dxvk","dxmt"],"hasD3DMetal":true})");
    EXPECT_EQ(EngineCapabilities::fromJson(wine.toJson()), wine);
    // One bad backend name fails the whole record: DXVK is neither skipped nor read as dxvk.
    EXPECT_EQ(decodeFailure(R"({"id":"wine","readiness":{"ready":{}},"requiresRosetta":true,)"
                            R"("requiresHypervisor":false,"graphicsBackends":["DXVK"],"hasD3DMetal":true})",
                            EngineCapabilities::fromJson)
                  .kind(),
              DecodeError::Kind::dataCorrupted);
}

TEST(EngineTarget, DescriptionsAndJsonOfEveryCase) {
    struct Case {
        EngineTarget target;
        std::string description;
        std::string json;
    };
    // App id 0 is written and read like the other id, and an empty argument list stays in the JSON
    // as [].
    const std::vector<Case> cases = {
        {EngineTarget::windowsExecutable("C:\\game.exe", {"-dx11"}), "executable C:\\game.exe",
         R"({"windowsExecutable":{"path":"C:\\game.exe","arguments":["-dx11"]}})"},
        {EngineTarget::batchScript("run.bat", {}), "batch run.bat",
         R"({"batchScript":{"path":"run.bat","arguments":[]}})"},
        {EngineTarget::steamApp(440), "steam app 440", R"({"steamApp":{"appID":440}})"},
        {EngineTarget::steamApp(0), "steam app 0", R"({"steamApp":{"appID":0}})"},
        {EngineTarget::shellLink("Game.lnk"), "shortcut Game.lnk", R"({"shellLink":{"path":"Game.lnk"}})"},
    };
    // Encoding is compared as text and decoding starts from the handwritten JSON, so a mistake
    // made the same way in both directions would still show.
    for (const Case& c : cases) {
        EXPECT_EQ(c.target.description(), c.description);
        EXPECT_EQ(c.target.toJson().to_json_string(), c.json);
        EXPECT_EQ(EngineTarget::fromJson(parse(c.json)), c.target) << c.json;
    }
}

TEST(EngineTarget, RejectsIdsOutsideThirtyTwoBitsAndAmbiguousCases) {
    // 4294967296 is 2^32, one more than a 32-bit unsigned id can hold; it must be refused and not
    // wrap to 0.
    EXPECT_EQ(decodeFailure(R"({"steamApp":{"appID":4294967296}})", EngineTarget::fromJson).kind(),
              DecodeError::Kind::dataCorrupted);
    EXPECT_EQ(decodeFailure(R"({"steamApp":{"appID":-1}})", EngineTarget::fromJson).kind(),
              DecodeError::Kind::dataCorrupted);
    // Either case would be valid alone; the decoder refuses to pick one.
    EXPECT_STREQ(decodeFailure(R"({"steamApp":{"appID":1},"shellLink":{"path":"x"}})", EngineTarget::fromJson).what(),
                 "Invalid number of keys found, expected one.");
    EXPECT_EQ(decodeFailure(R"({"shellLink":[]})", EngineTarget::fromJson).kind(), DecodeError::Kind::typeMismatch);
}

}  // namespace
}  // namespace tolvane::model
