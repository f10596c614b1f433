// Property-list reading with tinyxml2 and the brace syntax of sheet values.
#include "engine/2d/PropertyList.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// Turns property-list XML into a PlistValue tree and pulls floats out of brace strings.
// parsePropertyList has tinyxml2 build the document, finds the top value and hands it to
// readValue, which calls itself for array elements and goes through readDict for dicts, with the
// depth growing by one per level. parsePlistPair and parsePlistRect are separate entry points over
// readNumbers, meant for the text of a value already read. The tree copies its strings, so it
// outlives the XML document.
void readValue(const tinyxml2::XMLElement* el, PlistValue& out, int depth);

void readDict(const tinyxml2::XMLElement* el, PlistValue& out, int depth) {
    out.kind = PlistValue::Kind::Dict;
    for (const auto* child = el->FirstChildElement(); child; child = child->NextSiblingElement()) {
        // An element that is not a key where a key is due is passed over, so it cannot shift the
        // pairs after it.
        if (std::strcmp(child->Name(), "key") != 0) {
            continue;
        }
        const char* key = child->GetText();
        const auto* value = child->NextSiblingElement();
        // A last key without a value ends the dict and adds no entry.
        if (!value) {
            break;
        }
        readValue(value, out.dict[key ? key : ""], depth + 1);
        // Moves onto the value, so the loop's own step lands on the next key.
        child = value;
    }
}

void readValue(const tinyxml2::XMLElement* el, PlistValue& out, int depth) {
    // The caller has already made the entry, so a value cut off here stays in the tree with kind
    // Null. The top value has depth 0.
    if (depth > 64) {
        return;  // deeper than any real file: ignore the rest
    }
    const char* name = el->Name();
    if (std::strcmp(name, "dict") == 0) {
        readDict(el, out, depth);
    } else if (std::strcmp(name, "array") == 0) {
        out.kind = PlistValue::Kind::Array;
        for (const auto* child = el->FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            // Added before its tag is looked at, so an unknown tag leaves a Null element and later
            // elements keep their index.
            out.array.emplace_back();
            readValue(child, out.array.back(), depth + 1);
        }
    } else if (std::strcmp(name, "string") == 0 || std::strcmp(name, "data") == 0 ||
               std::strcmp(name, "date") == 0) {
        out.kind = PlistValue::Kind::String;
        out.text = el->GetText() ? el->GetText() : "";
    } else if (std::strcmp(name, "integer") == 0 || std::strcmp(name, "real") == 0) {
        out.kind = PlistValue::Kind::Number;
        out.text = el->GetText() ? el->GetText() : "";
        out.number = std::strtod(out.text.c_str(), nullptr);
    } else if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        out.kind = PlistValue::Kind::Bool;
        out.number = name[0] == 't' ? 1 : 0;
    }
}

// Reads up to `count` numbers from brace syntax, ignoring braces and spaces.
int readNumbers(const std::string& text, float* out, int count) {
    // Braces become spaces, so nesting plays no part: "{{1,2},{3,4}}" is scanned as "  1,2 , 3,4
    // " and gives 1, 2, 3, 4.
    std::string cleaned;
    cleaned.reserve(text.size());
    for (char c : text) {
        cleaned += (c == '{' || c == '}') ? ' ' : c;
    }
    int found = 0;
    const char* p = cleaned.c_str();
    while (found < count && *p) {
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') {
            ++p;
        }
        if (!*p) {
            break;
        }
        char* end = nullptr;
        float v = std::strtof(p, &end);
        if (end == p) {
            return found;  // not a number where one belongs
        }
        out[found++] = v;
        p = end;
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') {
            ++p;
        }
        // One comma is taken if present, so "1 2" also gives two numbers, while "1,,2" stops after
        // the first.
        if (*p == ',') {
            ++p;
        }
    }
    return found;
}

}  // namespace

const PlistValue* PlistValue::find(const std::string& key) const {
    if (kind != Kind::Dict) {
        return nullptr;
    }
    auto it = dict.find(key);
    return it == dict.end() ? nullptr : &it->second;
}

float PlistValue::asFloat(float fallback) const {
    switch (kind) {
        case Kind::Number:
        case Kind::Bool:
            return static_cast<float>(number);
        case Kind::String: {
            char* end = nullptr;
            float v = std::strtof(text.c_str(), &end);
            // A leading number is enough: "12px" gives 12, "px" gives the fallback.
            return end == text.c_str() ? fallback : v;
        }
        default:
            return fallback;
    }
}

bool PlistValue::asBool(bool fallback) const {
    if (kind == Kind::Bool || kind == Kind::Number) {
        return number != 0;
    }
    if (kind == Kind::String) {
        // Other text counts as false; the fallback is not used for strings.
        return text == "true" || text == "YES" || text == "1";
    }
    return fallback;
}

bool parsePropertyList(const std::string& xml, PlistValue& root, std::string& error) {
    root = PlistValue();
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        error = std::string("not well-formed XML: ") + doc.ErrorStr();
        return false;
    }
    const tinyxml2::XMLElement* top = doc.FirstChildElement("plist");
    // The value is the first element inside plist, or a bare dict at the top of the document.
    top = top ? top->FirstChildElement() : doc.FirstChildElement("dict");
    if (!top) {
        error = "no property list inside";
        return false;
    }
    readValue(top, root, 0);
    return true;
}

// Numbers beyond the second are ignored. On failure a and b keep their values, so callers can
// preset defaults.
bool parsePlistPair(const std::string& text, float& a, float& b) {
    float v[2];
    if (readNumbers(text, v, 2) < 2) {
        return false;
    }
    a = v[0];
    b = v[1];
    return true;
}

bool parsePlistRect(const std::string& text, float& x, float& y, float& w, float& h) {
    float v[4];
    if (readNumbers(text, v, 4) < 4) {
        return false;
    }
    x = v[0];
    y = v[1];
    w = v[2];
    h = v[3];
    return true;
}

}  // namespace engine
