// Parsing and checking of the record service's requests.
#include "services/records/SubmissionCheck.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "online/SHA1.h"

namespace records {
namespace {

// Finds the only value of `name`; false when it is missing or repeated.
bool onlyValue(const QueryParams& params, const char* name, std::string& value) {
    // Counts every match instead of stopping at the first, so "sn=a&sn=b" gives 2 and is refused
    // rather than one value being picked silently.
    int seen = 0;
    for (const auto& [k, v] : params) {
        if (k == name) {
            value = v;
            ++seen;
        }
    }
    return seen == 1;
}

// An empty list passes; a missing parameter is left for onlyValue to find.
bool onlyKnownNames(const QueryParams& params, std::initializer_list<const char*> names) {
    return std::all_of(params.begin(), params.end(), [&](const auto& p) {
        return std::any_of(names.begin(), names.end(), [&](const char* n) { return p.first == n; });
    });
}

// Compares without an early exit, so the answer's timing tells nothing of
// how much of a forged signature was right.
bool equalInConstantTime(const std::string& a, const std::string& b) {
    // The early return gives away only the length, and checkSubmission has already insisted on 40
    // characters.
    if (a.size() != b.size()) {
        return false;
    }
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        // Collects differing bits from every position: equal characters add 0, and a bit once set
        // stays set to the end.
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return diff == 0;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// "a%3Db" becomes "a=b": 3 * 16 + 13 is 61, the code of '='. A '+' stays a plus and isn't turned
// into a space.
bool percentDecode(const std::string& in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out += in[i];
            continue;
        }
        // Both digits must lie inside the text, so "%4" at the end is refused.
        if (i + 2 >= in.size()) {
            return false;
        }
        const int hi = hexValue(in[i + 1]);
        const int lo = hexValue(in[i + 2]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

// Starts from a fresh result, so a refusal carries none of the fields parsed so far.
CheckResult refuse(CheckStatus status, std::string reason) {
    CheckResult r;
    r.status = status;
    r.reason = std::move(reason);
    return r;
}

bool knownApp(const ServiceLimits& limits, const std::string& sn) {
    return std::find(limits.appIds.begin(), limits.appIds.end(), sn) != limits.appIds.end();
}

}  // namespace

// `value` is written only on success.
bool parseDecimal(const std::string& text, int64_t& value) {
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) {
        i = 1;
    }
    // Nineteen digits reach at most 9999999999999999999, which fits in uint64_t, so the sum below
    // can't wrap and the int64 limit can be tested afterwards. A lone "-" is refused here as well.
    if (i >= text.size() || text.size() - i > 19) {
        return false;
    }
    if (text[i] == '0' && (text.size() - i > 1 || negative)) {
        return false;  // "007", "-0"
    }
    uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        magnitude = magnitude * 10 + static_cast<uint64_t>(text[i] - '0');
    }
    // The negative side reaches one further: -9223372036854775808 is accepted, 9223372036854775808
    // is not.
    const uint64_t limit = negative ? uint64_t(std::numeric_limits<int64_t>::max()) + 1
                                    : uint64_t(std::numeric_limits<int64_t>::max());
    if (magnitude > limit) {
        return false;
    }
    // Negated while unsigned, because the magnitude of the lowest int64 has no positive int64
    // form.
    value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

std::string signSubmission(const std::string& sn, int type, int64_t record,
                           const std::string& key) {
    // The names, their order and the plain decimal numbers are all part of what is signed; any
    // change here makes existing clients' signatures fail. The `sn` goes in decoded. parseDecimal
    // takes one spelling per number, so the digits signed are the digits received.
    const std::string text = "sn=" + sn + "&type=" + std::to_string(type) +
                             "&record=" + std::to_string(record) + "&key=" + key;
    SHA1 sha;
    sha.addBytes(text.data(), static_cast<int>(text.size()));
    return sha.getFingerprint();
}

bool parseQuery(const std::string& query, QueryParams& params) {
    params.clear();
    size_t start = 0;
    // Ends because the last piece sets `end` to the size and `start` to one past it. An empty
    // query gives no pairs and still succeeds.
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos) {
            end = query.size();
        }
        // Cut before decoding, so an escaped "%26" or "%3D" ends up inside a name or value instead
        // of splitting it.
        const std::string piece = query.substr(start, end - start);
        // Skips the gap in "a=1&&b=2".
        if (!piece.empty()) {
            const size_t eq = piece.find('=');
            std::string name, value;
            if (!percentDecode(piece.substr(0, eq), name)) {
                return false;
            }
            // Only the first '=' separates, so "a=b=c" is "a" with "b=c"; a piece without one is a
            // name with an empty value.
            if (eq != std::string::npos && !percentDecode(piece.substr(eq + 1), value)) {
                return false;
            }
            params.emplace_back(std::move(name), std::move(value));
        }
        start = end + 1;
    }
    return true;
}

namespace {

// The application and, when asked, the record identifier, once each and in range.
CheckResult checkAppAndType(const QueryParams& params, const ServiceLimits& limits, bool withType) {
    CheckResult r;
    if (!onlyValue(params, "sn", r.submission.sn)) {
        return refuse(CheckStatus::Malformed, "sn must be given once");
    }
    if (!knownApp(limits, r.submission.sn)) {
        return refuse(CheckStatus::Malformed, "unknown sn");
    }
    if (withType) {
        std::string text;
        int64_t type = 0;
        if (!onlyValue(params, "type", text) || !parseDecimal(text, type)) {
            return refuse(CheckStatus::Malformed, "type must be a decimal integer, given once");
        }
        // Compared as int64 before narrowing: 4294967297 cast to int first could pass as 1.
        if (type < limits.typeMin || type > limits.typeMax) {
            return refuse(CheckStatus::Malformed, "type out of range");
        }
        r.submission.type = static_cast<int>(type);
    }
    r.status = CheckStatus::Ok;
    return r;
}

}  // namespace

// A `limit` is allowed by name only; its value isn't parsed here, nor is a repeated one refused.
CheckResult checkLookup(const QueryParams& params, const ServiceLimits& limits, bool withType) {
    const bool known =
        withType ? onlyKnownNames(params, {"sn", "type"}) : onlyKnownNames(params, {"sn", "limit"});
    if (!known) {
        return refuse(CheckStatus::Malformed, "unknown parameter");
    }
    return checkAppAndType(params, limits, withType);
}

// Shape and ranges come first and the signature last, so BadSignature means that everything else
// was well formed.
CheckResult checkSubmission(const QueryParams& params, const ServiceLimits& limits,
                            const std::string& key) {
    if (!onlyKnownNames(params, {"sn", "type", "record", "sign"})) {
        return refuse(CheckStatus::Malformed, "unknown parameter");
    }
    CheckResult r = checkAppAndType(params, limits, true);
    if (r.status != CheckStatus::Ok) {
        return r;
    }
    std::string recordText, sign;
    int64_t record = 0;
    if (!onlyValue(params, "record", recordText) || !parseDecimal(recordText, record)) {
        return refuse(CheckStatus::Malformed, "record must be a decimal integer, given once");
    }
    if (record < 0 || record > limits.recordMax) {
        return refuse(CheckStatus::Malformed, "record out of range");
    }
    if (!onlyValue(params, "sign", sign) || sign.size() != 40) {
        return refuse(CheckStatus::Malformed, "sign must be 40 hexadecimal characters, given once");
    }
    r.submission.record = record;
    // Signs the parsed values rather than the raw query, so parameter order and escaping don't
    // matter. The match is exact, so an upper-case signature is refused.
    if (!equalInConstantTime(sign,
                             signSubmission(r.submission.sn, r.submission.type, record, key))) {
        return refuse(CheckStatus::BadSignature, "signature does not match");
    }
    r.status = CheckStatus::Ok;
    return r;
}

}  // namespace records
