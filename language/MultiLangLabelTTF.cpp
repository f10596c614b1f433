// The localised label: registration with the notification centre from
// construction to destruction, so a destroyed label is never called.
#include "language/MultiLangLabelTTF.h"

#include "engine/engine.h"
#include "language/CStrinCfg.h"
#include "language/MultiLanguageManager.h"

// Keeps a label's text tied to a key instead of a fixed string. Construction subscribes to the
// language notification, initWithKey stores the key and shows its text, and each notification
// looks the same key up again with the current font. The label holds no language of its own, so
// the manager must have loaded the new texts before it posts.
MultiLangLabelTTF::MultiLangLabelTTF() {
    engine::NotificationCenter::getInstance()->addObserver(
        this, callfuncO_selector(MultiLangLabelTTF::onLanguageNotified),
        MultiLanguageManager::kNotifyLanguage, nullptr);
}

// Must name the same target and notification as the constructor, or the centre would keep a
// pointer to a dead label.
MultiLangLabelTTF::~MultiLangLabelTTF() {
    engine::NotificationCenter::getInstance()->removeObserver(
        this, MultiLanguageManager::kNotifyLanguage);
}

MultiLangLabelTTF* MultiLangLabelTTF::create(const std::string& key, float fontSize,
                                             const engine::Color3B& color) {
    auto* label = new MultiLangLabelTTF();
    if (!label->initWithKey(key, fontSize, engine::Size::ZERO, engine::TextHAlignment::LEFT,
                            engine::TextVAlignment::TOP)) {
        // Dropping the only reference runs the destructor, which also takes back the subscription
        // made in the constructor.
        label->release();
        return nullptr;
    }
    label->setColor(color);
    label->autorelease();
    return label;
}

MultiLangLabelTTF* MultiLangLabelTTF::create(const std::string& key, float fontSize,
                                             const engine::Size& dimensions,
                                             engine::TextHAlignment hAlignment,
                                             engine::TextVAlignment vAlignment) {
    auto* label = new MultiLangLabelTTF();
    if (!label->initWithKey(key, fontSize, dimensions, hAlignment, vAlignment)) {
        label->release();
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool MultiLangLabelTTF::initWithKey(const std::string& key, float fontSize,
                                    const engine::Size& dimensions,
                                    engine::TextHAlignment hAlignment,
                                    engine::TextVAlignment vAlignment) {
    // Stored before the text is looked up, since the lookup on the next line and all later
    // refreshes read the member.
    m_localStringKey = key;
    return initWithTTF(getLocalString(m_localStringKey),
                       MultiLanguageManager::getInstance()->getLanguageFont(), fontSize, dimensions,
                       hAlignment, vAlignment);
}

void MultiLangLabelTTF::updateView(const std::string& key) {
    m_localStringKey = key;
    onLanguageNotified(nullptr);
}

// Called by the notification centre and directly by updateView, which passes null; the sender is
// not used.
void MultiLangLabelTTF::onLanguageNotified(engine::Ref* /*sender*/) {
    setFontName(MultiLanguageManager::getInstance()->getLanguageFont());
    setString(getLocalString(m_localStringKey));
}
