// One row of the language screen: the row picture with the language's own
// name (in that language's font) and a check mark on the current language.
// A tap switches the game to the row's language; a drag of more than 5
// points scrolls the list instead. The row follows "notify_language" for its
// whole life. Relies on the language manager and the song manager's click.
#pragma once

#include <string>

#include "engine/2d/Sprite.h"

namespace engine {
class Label;
class Touch;
}  // namespace engine

class LanguageListItem : public engine::Sprite {
public:
    // A row for one language, or null without the row picture.
    static LanguageListItem* create(int type, const std::string& displayName);
    ~LanguageListItem() override;

    virtual int getLanguageType() const { return m_languageType; }
    virtual void setLanguageType(int type) { m_languageType = type; }
    virtual std::string getLanguageDisplayName() const { return m_languageDisplayName; }
    virtual void setLanguageDisplayName(std::string name) {
        m_languageDisplayName = std::move(name);
    }
    virtual bool getIsSelected() const { return m_isSelected; }
    virtual void setIsSelected(bool selected) { m_isSelected = selected; }

    bool init() override;
    // Shows another language in this row (a recycled cell).
    void updateView(int type, const std::string& displayName);

protected:
    LanguageListItem();

private:
    bool isInside(engine::Touch* touch) const;
    void refreshCheckMark();

    int m_languageType = 0;
    std::string m_languageDisplayName;
    bool m_isSelected = false;              // stored only; the check mark follows the language
    engine::Label* m_nameLabel = nullptr;   // child
    engine::Sprite* m_checkMark = nullptr;  // child
    bool m_isTouchCancelled = false;        // the touch dragged or left the row
    engine::Vec2 m_touchStart;              // own coordinates
};
