// The localised label: registration with the notification centre from
// construction to destruction, so a destroyed label is never called.
#include "language/MultiLangLabelTTF.h"

#include "language/CStrinCfg.h"
#include "language/MultiLanguageManager.h"

MultiLangLabelTTF::MultiLangLabelTTF() {
    engine::NotificationCenter::getInstance()->addObserver(
        this, callfuncO_selector(MultiLangLabelTTF::onLanguageNotified),
        MultiLanguageManager::kNotifyLanguage, nullptr);
}

MultiLangLabelTTF::~MultiLangLabelTTF() {
    engine::NotificationCenter::getInstance()->removeObserver(
        this, MultiLanguageManager::kNotifyLanguage);
}

MultiLangLabelTTF* MultiLangLabelTTF::create(const std::string& key, float fontSize,
                                             const engine::Color3B& color) {
    auto* label = new MultiLangLabelTTF();
    if (!label->initWithKey(key, fontSize, engine::Size::ZERO, engine::TextHAlignment::LEFT,
                            engine::TextVAlignment::TOP)) {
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
    if (!init()) return false;
    m_localStringKey = key;
    // Layout first and the text last, so the text is rendered once.
    setDimensions(dimensions.width, dimensions.height);
    setAlignment(hAlignment, vAlignment);
    setTTFConfig(
        engine::TTFConfig(MultiLanguageManager::getInstance()->getLanguageFont(), fontSize));
    setString(getLocalString(m_localStringKey));
    return true;
}

void MultiLangLabelTTF::updateView(const std::string& key) {
    m_localStringKey = key;
    onLanguageNotified(nullptr);
}

void MultiLangLabelTTF::onLanguageNotified(engine::Ref* /*sender*/) {
    setFontName(MultiLanguageManager::getInstance()->getLanguageFont());
    setString(getLocalString(m_localStringKey));
}
