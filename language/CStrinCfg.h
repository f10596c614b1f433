// The interface texts of the loaded language: key -> text, read from a
// language's "config/strMap.xml". Loading a table adds to the map (keys the
// new table lacks keep their earlier text), so a screen never loses a text
// it already showed. One instance through CSingleton<CStrinCfg>.
#pragma once

#include <map>
#include <string>

#include "gui/CSingleton.h"

class CStrinCfg {
public:
    // Creating the table loads the then current m_strFile (nothing while it is empty).
    CStrinCfg();

    // Sets the table file that the next loadString() reads.
    static void setStringFile(const std::string& path) { m_strFile = path; }
    // Merges m_strFile into the map; a missing or malformed file changes nothing.
    void loadString();
    // Text of key, or key itself when no loaded table defines it.
    const char* operator[](const char* key) const;

    // Number of keys loaded so far.
    size_t size() const { return m_strings.size(); }

    static std::string m_strFile;  // path of the table to load, empty at first

private:
    std::map<std::string, std::string, std::less<>> m_strings;  // key -> text, never cleared
};

// Text of key in the loaded language, or key itself when no table has it.
// The pointer stays valid until the next table load (or, for a missing key,
// as long as the caller's key).
const char* getLocalString(const char* key);
const char* getLocalString(const std::string& key);
