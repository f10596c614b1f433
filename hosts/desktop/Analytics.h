// Desktop analytics: every event the core sends is appended as one JSON
// line to analytics.jsonl in the player's data folder, so runs can be
// inspected with ordinary tools ("jq", "grep").
#pragma once

#include <optional>
#include <string>

class Analytics {
public:
    explicit Analytics(std::string filePath) : m_path(std::move(filePath)) {}

    // Appends {"time":..., "event":name} or {"time":..., "event":name, "value":v}.
    // Returns false when the file cannot be written (the event is then only logged).
    bool record(const std::string& name, std::optional<int> value, double unixTime);
    const std::string& path() const { return m_path; }

    // A JSON string literal for text (quotes, backslashes and control characters escaped).
    static std::string quote(const std::string& text);

private:
    std::string m_path;  // analytics.jsonl
};
