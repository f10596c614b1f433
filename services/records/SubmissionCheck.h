// Checks one world-best submission as it arrives: every parameter present
// once and well formed, the application known, the record identifier and
// the score in range, and the signature the SHA-1 fingerprint of the signing
// text the game builds ("sn=..&type=..&record=..&key=.."). Pure functions of
// their input, so the parser can be fuzzed on its own.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace records {

struct ServiceLimits {
    std::vector<std::string> appIds{"Android_CorvelleLite"};  // accepted `sn` values
    int typeMin = 1;                                          // record identifiers accepted
    int typeMax = 99999;
    int64_t recordMax = 100000000;  // highest score accepted; the lowest is 0
};

struct Submission {
    std::string sn;
    int type = 0;
    int64_t record = 0;
};

enum class CheckStatus { Ok, Malformed, BadSignature };

struct CheckResult {
    CheckStatus status = CheckStatus::Malformed;
    std::string reason;  // why it was refused, for the answer's body (never holds the key)
    Submission submission;
};

using QueryParams = std::vector<std::pair<std::string, std::string>>;  // decoded, in order

// Parses a decimal integer with an optional leading minus: no plus sign, no
// leading zeros, no spaces, within int64. False when it is not one.
bool parseDecimal(const std::string& text, int64_t& value);

// The signature the game sends for a submission: 40 lower-case hex characters.
std::string signSubmission(const std::string& sn, int type, int64_t record, const std::string& key);

// Checks the parameters of a Set request (sn, type, record, sign).
CheckResult checkSubmission(const QueryParams& params, const ServiceLimits& limits,
                            const std::string& key);

// Checks the parameters of a Get (sn, type) or Top (sn, optional limit) request.
CheckResult checkLookup(const QueryParams& params, const ServiceLimits& limits, bool withType);

// Splits a raw query string ("a=1&b=2") into decoded pairs; false when a
// percent escape is broken.
bool parseQuery(const std::string& query, QueryParams& params);

}  // namespace records
