// Settings file, environment and command line of corvelle-records.
#include "services/records/ServiceSettings.h"

#include <cstdlib>
#include <sstream>

#include "app/GameSettings.h"

#ifndef CORVELLE_SOURCE_CONFIG
// Builds the service's options in layers, each overriding the one before: built-in defaults, the
// settings file, then the command line. loadOptions() settles the file name first, then feeds the
// file's values and the flags through apply(), which converts, range-checks and stores them.
// Checks that need the combined result come last. The first problem ends the work with a message
// in error and may leave the options partly filled, so they are usable only after a true return.
#define CORVELLE_SOURCE_CONFIG "config/corvelle.ini"
#endif

namespace records {
namespace {

bool toInt(const std::string& text, int lo, int hi, int& out) {
    int64_t v = 0;
    // The range is tested on the 64-bit value, before narrowing, so a number too large for int is
    // refused and out keeps its old value.
    if (!parseDecimal(text, v) || v < lo || v > hi) {
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

bool toDouble(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so "20x" leaves end on the x and is
    // refused. Empty text leaves end on the terminator and needs its own test.
    return !text.empty() && end && *end == '\0' && out >= 0;
}

std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        const size_t a = item.find_first_not_of(' ');
        const size_t b = item.find_last_not_of(' ');
        // Items that are empty or only spaces are dropped: "a, ,b" gives a and b.
        if (a != std::string::npos) {
            items.push_back(item.substr(a, b - a + 1));
        }
    }
    return items;
}

// Applies one "name = value" setting; false when the value is unusable.
bool apply(Options& o, const std::string& name, const std::string& value, std::string& error) {
    ServiceConfig& c = o.service;
    // A name that matches no branch leaves this true and is ignored without an error, so a name
    // added to kNames or flags needs a branch here as well.
    bool ok = true;
    if (name == "host") {
        c.host = value;
    } else if (name == "port") {
        ok = toInt(value, 0, 65535, c.port);
    } else if (name == "threads") {
        ok = toInt(value, 1, 1024, c.threads);
    } else if (name == "rate_limit") {
        ok = toDouble(value, c.rateLimit);
    } else if (name == "rate_burst") {
        // RateLimiter::allow() takes a whole token per request, so with a burst below 1 it would
        // refuse every request while pacing is on.
        ok = toDouble(value, c.rateBurst) && c.rateBurst >= 1;
    } else if (name == "database") {
        o.database = value;
    } else if (name == "app_ids") {
        c.limits.appIds = splitList(value);
        ok = !c.limits.appIds.empty();
    } else if (name == "type_min") {
        ok = toInt(value, 0, 1 << 30, c.limits.typeMin);
    } else if (name == "type_max") {
        ok = toInt(value, 0, 1 << 30, c.limits.typeMax);
    } else if (name == "record_max") {
        ok = parseDecimal(value, c.limits.recordMax) && c.limits.recordMax >= 0;
    }
    if (!ok) {
        error = "records." + name + ": unusable value \"" + value + "\"";
    }
    return ok;
}

const char* const kNames[] = {"host",     "port",    "threads",  "rate_limit", "rate_burst",
                              "database", "app_ids", "type_min", "type_max",   "record_max"};

}  // namespace

// The defaults are written out by hand, so a change to those in ServiceConfig, such as port 8787
// or 64 threads, must be repeated here.
std::string usage() {
    return "usage: corvelle-records [options]\n"
           "  --config FILE      settings file (default: config/corvelle.ini of the source tree,\n"
           "                     or $CORVELLE_CONFIG); its [records] and [security] sections\n"
           "  --host ADDR        address to listen on (default 127.0.0.1)\n"
           "  --port N           port (default 8787; 0 picks a free one)\n"
           "  --database URL     sqlite:PATH (default sqlite:records.sqlite in --data-dir)\n"
           "                     or postgresql://user@host:port/dbname\n"
           "  --data-dir DIR     folder of the SQLite file (default: the working folder)\n"
           "  --threads N        request threads (default 64)\n"
           "  --rate-limit N     requests per second per client address, 0 = off (default 20)\n"
           "  --help             this text\n"
           "The user-security constant comes from [security] user_security_key or\n"
           "$CORVELLE_USER_SECURITY_KEY; it is never printed.\n";
}

bool loadOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
    std::string config;
    if (const char* env = std::getenv("CORVELLE_CONFIG")) {
        config = env;
    }
    std::string dataDir = ".";
    // A pass of its own, because the file must be read before the other flags are applied over it.
    // --config replaces CORVELLE_CONFIG, and the last one given counts.
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "--config") {
            config = args[i + 1];
        }
    }
    GameSettings settings;
    // A file named by the user must load; the default one may be missing, and the built-in
    // defaults then stand.
    if (!config.empty() ? !settings.load(config) : !settings.load(CORVELLE_SOURCE_CONFIG)) {
        if (!config.empty()) {
            error = "cannot read the settings file " + config;
            return false;
        }
    }
    for (const char* name : kNames) {
        const std::string value = settings.getString(std::string("records.") + name);
        // An absent or blank setting is skipped and keeps its default.
        if (!value.empty() && !apply(o, name, value, error)) {
            return false;
        }
    }
    o.service.key = settings.getUserSecurityKey();

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            // Returns before the checks at the end, so help needs no key. The caller must look at
            // o.help before using the other options.
            o.help = true;
            return true;
        }
        static const std::pair<const char*, const char*> flags[] = {{"--host", "host"},
                                                                    {"--port", "port"},
                                                                    {"--database", "database"},
                                                                    {"--threads", "threads"},
                                                                    {"--rate-limit", "rate_limit"}};
        bool known = false;
        if (a == "--config" || a == "--data-dir") {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            if (a == "--data-dir") {
                dataDir = args[i + 1];
            }
            ++i;
            continue;
        }
        for (const auto& [flag, name] : flags) {
            if (a != flag) {
                continue;
            }
            known = true;
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            // apply() reports "records.port: unusable value ..."; cutting through the first colon
            // and space turns that into "--port: unusable value ...".
            if (!apply(o, name, args[++i], error)) {
                // The message is built once, on leaving the loop.
                // NOLINTNEXTLINE(performance-inefficient-string-concatenation)
                error = a + ": " + error.substr(error.find(':') + 2);
                return false;
            }
        }
        if (!known) {
            error = "unknown option " + a + " (see --help)";
            return false;
        }
    }
    // --data-dir matters only when neither the file nor --database named a database: "data" then
    // gives sqlite:data/records.sqlite.
    if (o.database.empty()) {
        o.database = "sqlite:" + dataDir + "/records.sqlite";
    }
    if (o.service.key.size() != 20) {
        error =
            "the user-security constant must be 20 characters (security.user_security_key or "
            "CORVELLE_USER_SECURITY_KEY)";
        return false;
    }
    // Tested this late because the file may set just one of the bounds, leaving the other at its
    // default.
    if (o.service.limits.typeMin > o.service.limits.typeMax) {
        error = "records.type_min is above records.type_max";
        return false;
    }
    return true;
}

std::string redactedDatabase(const std::string& database) {
    const size_t scheme = database.find("://");
    const size_t at = database.find('@');
    if (scheme == std::string::npos || at == std::string::npos || at < scheme) {
        return database;
    }
    const size_t colon = database.find(':', scheme + 3);
    if (colon == std::string::npos || colon > at) {
        return database;
    }
    return database.substr(0, colon + 1) + "***" + database.substr(at);
}

}  // namespace records
