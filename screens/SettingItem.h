// One row of the settings page: the row picture as a touchable sprite that
// does not swallow (the page still scrolls), an icon at its left, a picture
// or localised text title, an optional coloured arrow at its right and
// optional description sprites after the title. Relies on MySprite and
// MultiLangLabelTTF.
#pragma once

#include <string>

#include "dialogs/MySprite.h"

class MultiLangLabelTTF;
namespace engine {
class SpriteFrame;
}  // namespace engine

class SettingItem : public MySprite {
public:
    // A row with a localised text title; null without the row picture.
    static SettingItem* create(engine::Sprite* icon, const ClickCallback& action,
                               MultiLangLabelTTF* title, bool hasArraw,
                               const engine::Color3B& arrawColor);
    // A row with a picture title.
    static SettingItem* create(engine::Sprite* icon, const ClickCallback& action,
                               engine::Sprite* title, bool hasArraw,
                               const engine::Color3B& arrawColor);

    virtual engine::Sprite* getIcon() const { return m_icon; }
    virtual void setIcon(engine::Sprite* icon) { m_icon = icon; }
    virtual engine::Sprite* getTitle() const { return m_title; }
    virtual void setTitle(engine::Sprite* title) { m_title = title; }
    virtual MultiLangLabelTTF* getTitleTTF() const { return m_titleTTF; }
    virtual void setTitleTTF(MultiLangLabelTTF* title) { m_titleTTF = title; }
    virtual bool getHasArraw() const { return m_hasArraw; }
    virtual void setHasArraw(bool hasArraw) { m_hasArraw = hasArraw; }
    virtual engine::Color3B getArrawColor() const { return m_arrawColor; }
    virtual void setArrawColor(const engine::Color3B& color) { m_arrawColor = color; }

    // Adds sprite (middle-left) 15 points after the title, at the row's middle height.
    void addDescription(engine::Sprite* sprite);
    // Replace the icon's or the picture title's frame; null changes nothing.
    void updateIcon(engine::SpriteFrame* frame);
    void updateTitle(engine::SpriteFrame* frame);
    // Gives the text title a new key (and shows it); nothing without a text title.
    void updateTitleStringKey(const std::string& key);

protected:
    SettingItem() = default;

private:
    bool initRow(engine::Sprite* icon, const ClickCallback& action, engine::Node* title,
                 bool hasArraw, const engine::Color3B& arrawColor);

    engine::Sprite* m_icon = nullptr;         // child; may be null
    engine::Sprite* m_title = nullptr;        // child; null with a text title
    MultiLangLabelTTF* m_titleTTF = nullptr;  // child; null with a picture title
    bool m_hasArraw = false;
    engine::Color3B m_arrawColor{255, 255, 255};
};
