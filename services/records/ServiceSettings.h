// The service's settings: the [records] section of the settings file the
// game reads (config/corvelle.ini), the shared user-security constant from
// its [security] section, each overridable by its environment variable
// (CORVELLE_RECORDS_PORT, CORVELLE_USER_SECURITY_KEY, ...), then by the
// command line.
#pragma once

#include <string>
#include <vector>

#include "services/records/RecordService.h"

namespace records {

struct Options {
    ServiceConfig service;
    std::string database;  // sqlite:PATH, a path, or postgresql://...
    bool help = false;
};

// Reads settings and then the command line; on a bad option returns false
// with `error` naming it.
bool loadOptions(const std::vector<std::string>& args, Options& options, std::string& error);

// The --help text.
std::string usage();

// `database` with any password replaced by "***", for log lines.
std::string redactedDatabase(const std::string& database);

}  // namespace records
