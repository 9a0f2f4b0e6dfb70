/*
 * Maps a host probe snapshot to the application's facts, and can start the look at the renderer
 * early on a pool thread.
 */
#include "app/host/HostFacts.h"

#include <QThreadPool>

#include "core/host/HostProbe.h"
#include "core/text/Utf8.h"

namespace tolvane::app {

// "6.1.0" has its dots at 1 and 3, so the first 3 characters remain; for "6.1" the second search
// finds nothing and substr keeps the whole text.
std::string majorMinor(const std::string& version) {
    const std::size_t first = version.find('.');
    if (first == std::string::npos) return version;
    return version.substr(0, version.find('.', first + 1));
}

HostFacts HostFacts::fromSnapshot(const model::HostSnapshot& snapshot, std::string machine) {
    HostFacts facts;
    facts.model = snapshot.model;
    facts.architecture = text::toValidUtf8(machine);
    facts.memoryGB = snapshot.memoryGB;
    facts.macOS = majorMinor(snapshot.macOSVersion);
    facts.gpu = snapshot.gpuName.value_or("no GPU");
    facts.rosetta = snapshot.rosettaInstalled;
    facts.hypervisor = snapshot.hypervisorAvailable;
    return facts;
}

HostFacts HostFacts::read() {
    // One set of sources serves both the snapshot and the machine name.
    const host::HostProbeSources sources = host::HostProbeSources::system();
    return fromSnapshot(host::takeSnapshot(sources), sources.kernelMachine());
}

void startReadingRenderer() {
    // Every snapshot of the process asks the same renderer look, which keeps its first answer.
    QThreadPool::globalInstance()->start([] { host::HostProbeSources::system().hardwareGpuName(); });
}

}  // namespace tolvane::app
