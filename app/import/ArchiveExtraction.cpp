/*
 * Unpacks an archive by trying a format's chain of tools until one succeeds or the guard calls a
 * halt. For each tool, runIn makes a hidden folder, runExtractor runs the tool there under the
 * guard, and the result is made safe, measured and moved into the destination. One ExtractionGuard
 * serves the whole chain. A set failure_ ends the chain at once, while lastError_ and triedTools_
 * only gather what the final error will tell.
 */
#include "app/import/ArchiveExtraction.h"

#include <algorithm>
#include <functional>
#include <system_error>

#include "app/platform/files/UnpackedTree.h"
#include "app/platform/files/VolumeUsage.h"
#include "app/platform/process/BoundedProcess.h"
#include "core/model/Uuid.h"
#include "core/text/AsciiCase.h"
#include "core/text/Utf8.h"
#include "core/text/WhiteSpace.h"

namespace tolvane::app::importer {

namespace fs = std::filesystem;

namespace {

std::string decimal(std::uint64_t value) { return std::to_string(value); }

// Stops a tool that unpacks far more than its archive could honestly hold, fills the disk or makes an
// absurd number of entries. Each check reads counters the system keeps (the group's I/O, the volume's free
// space and used entries); the unpacked tree itself is never walked while the tool runs.
class ExtractionGuard {
public:
    ExtractionGuard(const fs::path& archive, const fs::path& destination, const ExtractionLimits& limits)
        : destination_(destination), limits_(limits) {
        std::error_code error;
        const std::uint64_t archiveSize = fs::file_size(archive, error);
        // An unreadable size counts as 0, which leaves the minimum in force. With the default
        // limits a 1,000,000-byte archive would get 1,000,000,000 bytes, so the 4 GiB minimum
        // wins; a 10,000,000-byte one gets 10,000,000,000.
        byteLimit_ = std::max(limits.minimumByteLimit, (error ? 0 : archiveSize) * limits.sizeFactor);
        // Taken once, before the first tool runs, as the base for counting new entries. When the
        // volume gives no count this stays empty and check() leaves the entry bound out.
        if (const auto usage = platform::volumeUsage(destination)) startEntries_ = usage->usedEntries;
    }

    std::uint64_t byteLimit() const { return byteLimit_; }

    // Gives the reason to stop the running tool, or nothing to let it go on. The sample is kept in
    // io_ because progress() takes none of its own.
    std::optional<std::string> check(std::int32_t group) {
        io_ = activity_.sample(group);
        if (io_.bytesWritten > byteLimit_) return tooLarge();
        const auto usage = platform::volumeUsage(destination_);
        if (usage && usage->availableBytes < limits_.minimumFreeBytes) return diskFull();
        // The counts are unsigned, so the greater-than test must come before the subtraction: if
        // other files were deleted meanwhile and the count fell from 500 to 480, the difference
        // would wrap to a huge number and stop a harmless tool.
        if (usage && usage->usedEntries && startEntries_ && *usage->usedEntries > *startEntries_ &&
            *usage->usedEntries - *startEntries_ > limits_.maximumEntries) {
            return tooManyEntries();
        }
        return std::nullopt;
    }

    // Reads count as well as writes, so a tool that is still reading its way through an archive
    // without writing yet is not idle.
    std::uint64_t progress() const { return io_.bytesRead + io_.bytesWritten; }

    // The same bounds over what a finished tool left, counted once by the safety pass.
    std::optional<std::string> checkFinished(const platform::SafetyPassReport& report) const {
        if (report.bytes > byteLimit_) return tooLarge();
        // The report covers this one tree, so its entries are compared with the limit directly,
        // without the start count that the volume-wide check needs.
        if (report.entries > limits_.maximumEntries) return tooManyEntries();
        return std::nullopt;
    }

private:
    std::string tooLarge() const {
        return "Unpacking stopped: the contents grew past " + decimal(byteLimit_) +
               " bytes, far more than the archive holds (a possible archive bomb).";
    }
    std::string diskFull() const {
        return "Unpacking stopped: less than " + decimal(limits_.minimumFreeBytes) + " bytes of disk space are left.";
    }
    std::string tooManyEntries() const {
        return "Unpacking stopped: the archive makes more than " + decimal(limits_.maximumEntries) + " entries.";
    }

    fs::path destination_;
    ExtractionLimits limits_;
    std::uint64_t byteLimit_ = 0;
    std::optional<std::uint64_t> startEntries_;
    platform::GroupActivity activity_;
    platform::GroupIo io_;
};

// What one tool run came to. Only status 0 means success; -1 stands for a run that was stopped or
// timed out.
struct ToolOutcome {
    int status = -1;
    std::string message;   // the tool's trimmed error output, or the reason it did not start or was stopped
    bool stopped = false;  // the guard ended it: no other tool is tried
};

ToolOutcome runExtractor(const fs::path& executable, std::vector<std::string> arguments, ExtractionGuard& guard,
                         const ExtractionLimits& limits) {
    platform::BoundedRun run;
    run.executable = executable.string();
    run.arguments = std::move(arguments);
    run.timeoutSeconds = limits.idleTimeoutSeconds;
    run.captureStderr = true;
    // Both callbacks hold the guard by reference, which works because the run is over before this
    // function returns.
    run.guard = [&guard](std::int32_t group) { return guard.check(group); };
    run.progress = [&guard](std::int32_t) { return guard.progress(); };
    platform::BoundedProcessResult result = platform::runBoundedProcess(run);
    // A stop reason is looked at before the time-out, since it ends the whole chain, while a tool
    // that timed out still leaves the next one its turn.
    if (!result.stopReason.empty()) return {-1, result.stopReason, true};
    if (result.timedOut) return {-1, kExtractionTimedOut, false};
    return {result.exitCode, std::string(text::trimUnicodeWhiteSpace(text::toValidUtf8(result.stderrBytes))), false};
}

// Moves what the winning attempt unpacked into the destination, replacing items of the same name.
void moveInto(const fs::path& attempt, const fs::path& destination) {
    std::error_code error;
    // The children are listed in full before the first rename, so the folder is not changed while
    // it is being read.
    std::vector<fs::path> children;
    for (fs::directory_iterator it(attempt, error), end; !error && it != end; it.increment(error)) {
        children.push_back(it->path());
    }
    for (const fs::path& child : children) {
        const fs::path target = destination / child.filename();
        // symlink_status looks at a link itself, so even a link that leads nowhere is found and
        // replaced. The old item has to go first because a rename cannot replace a folder that
        // still has contents.
        if (fs::exists(fs::symlink_status(target, error))) platform::removeUnpackedTree(target);
        fs::rename(child, target, error);
    }
}

enum class Step { bsdtar, unzip, external };

// Gives the tools in the order they are tried. Only ZIP has unzip as a second step; every other
// format goes from bsdtar straight to the external extractors.
std::vector<Step> chainOf(DetectedArchiveFormat format) {
    switch (format) {
    case DetectedArchiveFormat::zip: return {Step::bsdtar, Step::unzip, Step::external};
    default: return {Step::bsdtar, Step::external};
    }
}

// The name an extractor goes by: 7-Zip's two programs are one tool to the user.
std::string toolName(const fs::path& tool) {
    const std::string name = tool.filename().string();
    return name == "7zz" || name == "7za" ? "7z" : name;
}

// True for everything but ZIP and 7-Zip, so unrar also gets a try at an archive whose format was
// not recognised.
bool prefersRar(DetectedArchiveFormat format) {
    return format != DetectedArchiveFormat::zip && format != DetectedArchiveFormat::sevenZip;
}

// One unpacking from start to end. It keeps references to the archive, the destination and the
// settings, so it must not outlive the caller's arguments.
class Extraction {
public:
    Extraction(const fs::path& archive, const fs::path& destination, DetectedArchiveFormat format,
               const ExtractionSettings& settings)
        : archive_(archive),
          destination_(destination),
          format_(format),
          settings_(settings),
          guard_(archive, destination, settings.limits) {}

    std::optional<GameImportError> run() {
        for (const Step step : chainOf(format_)) {
            // True with failure_ empty is success; true with it set means the finished tree broke
            // a bound. False with failure_ set, tested next, means the guard stopped the tool
            // midway. Only false without a failure leads on to the next step.
            if (attempt(step)) return failure_;
            if (failure_) return failure_;
        }
        return chainFailed();
    }

private:
    // True when the step's tool unpacked the archive (or the guard stopped it: `failure_` then says why).
    bool attempt(Step step) {
        switch (step) {
        case Step::bsdtar:
            return runIn(settings_.tools.bsdtar, [&](const std::string& into) {
                return std::vector<std::string>{
                    "--no-same-owner", "--no-same-permissions", "-xf", archive_.string(), "-C", into};
            });
        case Step::unzip:
            // The -o option overwrites without asking; a question would wait for an answer nobody
            // gives until the idle time-out.
            return runIn(settings_.tools.unzip, [&](const std::string& into) {
                return std::vector<std::string>{"-oq", archive_.string(), "-d", into};
            });
        case Step::external: return tryExternalExtractors();
        }
        return false;
    }

    bool tryExternalExtractors() {
        if (const auto unar = findExecutable(settings_.tools.unar)) {
            // With -no-directory the contents land right in the attempt's folder instead of in an
            // extra folder named after the archive.
            if (runIn(*unar, [&](const std::string& into) {
                    return std::vector<std::string>{"-force-overwrite", "-no-directory", "-output-directory", into,
                                                    archive_.string()};
                })) {
                return true;
            }
            // Only a guard stop ends the search here; an ordinary failure of unar falls through to
            // the next extractor.
            if (failure_) return false;
        }
        if (prefersRar(format_)) {
            if (const auto unrar = findExecutable(settings_.tools.unrar)) {
                if (runIn(*unrar, [&](const std::string& into) {
                        // The closing slash tells unrar that this argument is the target folder
                        // and not the name of a file to extract.
                        return std::vector<std::string>{"x", "-o+", "-y", archive_.string(), into + "/"};
                    })) {
                    return true;
                }
                if (failure_) return false;
            }
        }
        if (const auto sevenZip = findExecutable(settings_.tools.sevenZip)) {
            return runIn(*sevenZip, [&](const std::string& into) {
                // 7-Zip wants the folder joined to -o without a space, so both form one argument.
                return std::vector<std::string>{"x", "-y", "-o" + into, archive_.string()};
            });
        }
        return false;
    }

    // One tool over a fresh hidden folder of its own: a failed tool's leftovers (a planted link, say) never
    // meet the next tool, and only the winner's files, made safe, move into the destination.
    bool runIn(const fs::path& tool, const std::function<std::vector<std::string>(const std::string&)>& arguments) {
        std::error_code error;
        // Only tools that exist are recorded, so the error for a RAR archive never lists one that
        // is not installed. A missing tool is still run and fails like any other.
        if (fs::exists(tool, error)) triedTools_.push_back(toolName(tool));
        const fs::path attempt = destination_ / (".unpacking-" + model::Uuid::random().text());
        // create_directory also returns false when the folder is already there, so a tool never
        // starts in a folder with older contents.
        if (!fs::create_directory(attempt, error)) {
            lastError_ = error.message();
            return false;
        }
        const ToolOutcome outcome = runExtractor(tool, arguments(attempt.string()), guard_, settings_.limits);
        if (outcome.status == 0) {
            // The order matters: the tree is made safe and counted while still in its hidden
            // folder, and only then moved, so a tree over the bounds never reaches the
            // destination.
            const platform::SafetyPassReport report = platform::makeExtractedTreeSafe(attempt);
            if (const auto tooMuch = guard_.checkFinished(report)) {
                platform::removeUnpackedTree(attempt);
                failure_ = GameImportError::extractionFailed(*tooMuch);
                return true;
            }
            moveInto(attempt, destination_);
            platform::removeUnpackedTree(attempt);
            return true;
        }
        platform::removeUnpackedTree(attempt);
        if (outcome.stopped) {
            failure_ = GameImportError::extractionFailed(outcome.message);
            return false;
        }
        // A tool that fails without a word keeps the earlier tool's message, so the user still
        // gets a reason.
        if (!outcome.message.empty()) lastError_ = outcome.message;
        return false;
    }

    // Picks the error once no tool has succeeded. For RAR, a last message that speaks of a
    // passphrase or encryption points to the archive; any other failure is reported as a missing
    // extractor, with the tools tried. Other formats show the last message, or a general text when
    // there is none.
    GameImportError chainFailed() const {
        if (format_ == DetectedArchiveFormat::rar5 || format_ == DetectedArchiveFormat::rar) {
            const std::string lower = text::asciiLowercased(lastError_);
            if (lower.find("passphrase") != std::string::npos || lower.find("encrypted") != std::string::npos) {
                return GameImportError::extractionFailed("Archive is password-protected or encrypted (" + lastError_ +
                                                         ").");
            }
            return GameImportError::rarExtractorMissing(triedTools_);
        }
        if (!lastError_.empty()) return GameImportError::extractionFailed(lastError_);
        return GameImportError::extractionFailed("Could not unpack " + std::string(rawValue(format_)) + " archive.");
    }

    const fs::path& archive_;
    const fs::path& destination_;
    DetectedArchiveFormat format_;
    const ExtractionSettings& settings_;
    ExtractionGuard guard_;
    std::string lastError_;
    std::vector<std::string> triedTools_;  // the extractors that ran, by their names, in order
    std::optional<GameImportError> failure_;
};

}  // namespace

std::optional<fs::path> findExecutable(const std::vector<fs::path>& candidates) {
    for (const fs::path& candidate : candidates) {
        std::error_code error;
        // fs::status follows links, so a link to a program counts and a broken one does not. Any
        // of the three execute bits is enough.
        const fs::file_status status = fs::status(candidate, error);
        constexpr fs::perms anyExecute = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
        if (!error && fs::is_regular_file(status) && (status.permissions() & anyExecute) != fs::perms::none) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<GameImportError> extractArchiveContents(const fs::path& archive, const fs::path& destination,
                                                      DetectedArchiveFormat format,
                                                      const ExtractionSettings& settings) {
    return Extraction(archive, destination, format, settings).run();
}

}  // namespace tolvane::app::importer
