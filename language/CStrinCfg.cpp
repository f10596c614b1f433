// Reads a text table with tinyxml2: root "string", then from its first
// "item" child on, every element gives one entry from its "key" and "value"
// attributes. Entities are decoded ("&amp;", "&#10;") and whitespace inside
// texts is kept as written.
#include "language/CStrinCfg.h"

#include <tinyxml2.h>

#include <string_view>

#include "engine/engine.h"

std::string CStrinCfg::m_strFile;

CStrinCfg::CStrinCfg() {
    loadString();
}

void CStrinCfg::loadString() {
    if (m_strFile.empty()) {
        return;
    }
    auto* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(m_strFile)) {
        return;
    }
    std::string text = files->getStringFromFile(m_strFile);
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        return;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (root == nullptr || std::string(root->Name()) != "string") {
        return;
    }
    for (const tinyxml2::XMLElement* item = root->FirstChildElement("item"); item != nullptr;
         item = item->NextSiblingElement()) {
        const char* key = item->Attribute("key");
        if (key == nullptr) {
            continue;
        }
        const char* value = item->Attribute("value");
        m_strings[key] = value != nullptr ? value : "";
    }
}

const char* CStrinCfg::operator[](const char* key) const {
    if (key == nullptr) {
        return "";
    }
    auto it = m_strings.find(std::string_view(key));
    return it != m_strings.end() ? it->second.c_str() : key;
}

const char* getLocalString(const char* key) {
    return (*CSingleton<CStrinCfg>::getInstance())[key];
}

const char* getLocalString(const std::string& key) {
    return getLocalString(key.c_str());
}
