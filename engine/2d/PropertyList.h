// A small reader for Apple XML property lists (tinyxml2 underneath): the
// sprite-sheet and particle files are plists. Values are a tree of dicts,
// arrays, strings, numbers and booleans; plus the "{a,b}" / "{{x,y},{w,h}}"
// string syntax the sheets use for points, sizes and rects.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct PlistValue {
    enum class Kind { Null, Dict, Array, String, Number, Bool };
    Kind kind = Kind::Null;
    std::string text;   // String (and the source text of Number)
    double number = 0;  // Number; Bool as 0/1
    std::map<std::string, PlistValue> dict;
    std::vector<PlistValue> array;

    bool isDict() const { return kind == Kind::Dict; }
    // Member of a dict, or null when absent (or this is no dict).
    const PlistValue* find(const std::string& key) const;
    // A number, bool or numeric string as a float; `fallback` otherwise.
    float asFloat(float fallback = 0) const;
    bool asBool(bool fallback = false) const;
    const std::string& asString() const { return text; }
};

// Parses a whole plist document; false with `error` set when it is not
// well-formed XML or has no top-level value.
bool parsePropertyList(const std::string& xml, PlistValue& root, std::string& error);

// "{a,b}" -> two floats; false when the text holds fewer than two numbers.
bool parsePlistPair(const std::string& text, float& a, float& b);
// "{{x,y},{w,h}}" -> four floats; false when fewer than four numbers.
bool parsePlistRect(const std::string& text, float& x, float& y, float& w, float& h);

}  // namespace engine
