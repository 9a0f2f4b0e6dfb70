/*
 * Writes a benchmark report as one of two JSON documents and reads the first of them back. Both
 * writers share reportObject() and differ in the date member and in how absent GPU values appear.
 * fromJson() asks for "timestamp", so it reads what toJson() wrote, given the same DateForm, and
 * not the library document.
 */
#include "core/model/BenchmarkReport.h"

#include <algorithm>

#include "core/model/JsonDecoding.h"

namespace tolvane::model {

using json::JsonValue;

namespace {

// What stands for an absent GPU value: nothing, or a null that keeps the library document at ten
// members.
enum class AbsentGpu { omit, writeNull };

JsonValue reportObject(const BenchmarkReport& report, AbsentGpu absent, std::string_view dateKey, JsonValue date) {
    JsonValue object = JsonValue::object();
    object.add("cpuIntegerScore", report.cpuIntegerScore);
    object.add("cpuFloatGFLOPs", report.cpuFloatGFLOPs);
    object.add("memoryGBps", report.memoryGBps);
    if (report.gpuGFLOPs) {
        object.add("gpuGFLOPs", *report.gpuGFLOPs);
    } else if (absent == AbsentGpu::writeNull) {
        object.add("gpuGFLOPs", nullptr);
    }
    // Checked apart from gpuGFLOPs, since either may be present alone. A present but empty list is
    // written as an empty array, which differs from absent.
    if (report.gpuSamples) {
        JsonValue samples = JsonValue::array();
        for (double sample : *report.gpuSamples) samples.push(sample);
        object.add("gpuSamples", std::move(samples));
    } else if (absent == AbsentGpu::writeNull) {
        object.add("gpuSamples", nullptr);
    }
    object.add("psi", report.psi);
    object.add(std::string(dateKey), std::move(date));
    object.add("machineModel", report.machineModel);
    object.add("coreCount", report.coreCount);
    object.add("memoryBytes", report.memoryBytes);
    return object;
}

}  // namespace

JsonValue BenchmarkReport::toJson(DateForm dates) const {
    return reportObject(*this, AbsentGpu::omit, "timestamp", dateToJson(timestamp, dates));
}

JsonValue BenchmarkReport::toLibraryJson() const {
    // A moment before 1970 is written as 0, so the library document never carries a negative time.
    return reportObject(*this, AbsentGpu::writeNull, "timestampUnix", JsonValue(std::max(0.0, unixSeconds(timestamp))));
}

BenchmarkReport BenchmarkReport::fromJson(const JsonValue& value, DateForm dates) {
    BenchmarkReport report;
    report.cpuIntegerScore = requireDouble(requireMember(value, "cpuIntegerScore"));
    report.cpuFloatGFLOPs = requireDouble(requireMember(value, "cpuFloatGFLOPs"));
    report.memoryGBps = requireDouble(requireMember(value, "memoryGBps"));
    // A missing or null member leaves the optional unset, but a value that is there must still be
    // a number.
    if (const JsonValue* gpu = optionalMember(value, "gpuGFLOPs")) report.gpuGFLOPs = requireDouble(*gpu);
    if (const JsonValue* samples = optionalMember(value, "gpuSamples"))
        report.gpuSamples = requireDoubleArray(*samples);
    report.psi = requireDouble(requireMember(value, "psi"));
    report.timestamp = dateFromJson(requireMember(value, "timestamp"), dates);
    report.machineModel = requireStringMember(value, "machineModel");
    report.coreCount = requireInt64(requireMember(value, "coreCount"));
    report.memoryBytes = requireUInt64(requireMember(value, "memoryBytes"));
    return report;
}

}  // namespace tolvane::model
