// A text label that shows the localised text of a key and follows language
// changes by itself: it observes "notify_language" for its whole life and
// then re-reads its key in the new language's font. Screens use it for every
// fixed interface text (titles, captions, tab and setting names).
#pragma once

#include <string>

#include "engine/2d/Label.h"

class MultiLangLabelTTF : public engine::Label {
public:
    // Label of key in the language font, coloured color, left/top aligned, unbounded.
    static MultiLangLabelTTF* create(const std::string& key, float fontSize,
                                     const engine::Color3B& color);
    // Label of key in the language font, bounded by dimensions (0 = unlimited).
    static MultiLangLabelTTF* create(const std::string& key, float fontSize,
                                     const engine::Size& dimensions,
                                     engine::TextHAlignment hAlignment,
                                     engine::TextVAlignment vAlignment);

    ~MultiLangLabelTTF() override;

    virtual std::string getLocalStringKey() const { return m_localStringKey; }
    // Stores the key only; the text changes on the next refresh.
    virtual void setLocalStringKey(std::string key) { m_localStringKey = std::move(key); }

    // Stores key and refreshes at once.
    void updateView(const std::string& key);
    // Refresh: the current language's font and the key's text; size, colour,
    // dimensions and alignment stay.
    void onLanguageNotified(engine::Ref* sender);

private:
    MultiLangLabelTTF();
    bool initWithKey(const std::string& key, float fontSize, const engine::Size& dimensions,
                     engine::TextHAlignment hAlignment, engine::TextVAlignment vAlignment);

    std::string m_localStringKey;  // key into the language's text table
};
