// Fuzz target "record_request": a query string as it reaches the record
// service, split and checked as a submission and as both lookups. A request
// the checks accept must hold values inside the limits, and a decimal the
// parser accepts must print back as the same text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "services/records/SubmissionCheck.h"

namespace {

// The key the seed corpus signs its submissions with.
const char kFuzzKey[] = "fuzz-key-0123456789a";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string query(reinterpret_cast<const char*>(data), size);
    int64_t value = 0;
    if (records::parseDecimal(query, value) && std::to_string(value) != query) __builtin_trap();
    records::QueryParams params;
    if (!records::parseQuery(query, params)) return 0;
    const records::ServiceLimits limits;
    const records::CheckResult set = records::checkSubmission(params, limits, kFuzzKey);
    if (set.status == records::CheckStatus::Ok) {
        const records::Submission& s = set.submission;
        if (s.type < limits.typeMin || s.type > limits.typeMax || s.record < 0 ||
            s.record > limits.recordMax) {
            __builtin_trap();
        }
    }
    records::checkLookup(params, limits, true);
    records::checkLookup(params, limits, false);
    return 0;
}
