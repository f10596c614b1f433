// The gift after the first song: a gift falls onto the dimmed results,
// bounces under turning light rays and opens (on a tap, or by itself after
// 3 s) to show the reward songs the player can start at once, with a receive
// button that leads home. Everything below it is out of reach while it is up.
// Relies on the record store's reward songs, song rows, the table view,
// MySprite, the dialogs' mask and the first-song sheet.
#pragma once

#include <functional>
#include <vector>

#include "engine/2d/Layer.h"

namespace engine {
class ParticleSystem;
class Sprite;
}  // namespace engine
class MySprite;
class SongRecordModel;
class qelUITableView;

class FirstSongRewardLayer : public engine::Layer {
public:
    using StartCallback = std::function<void(FirstSongRewardLayer* layer, SongRecordModel* record)>;
    using DismissCallback = std::function<void(FirstSongRewardLayer* layer)>;

    // A complete, auto-released layer, or null.
    static FirstSongRewardLayer* create();

    // A reward song's row was chosen (the record is the layer's own reward song).
    void setStartCallback(const StartCallback& callback) { m_startCallback = callback; }
    // The receive button was taken.
    void setOnDismissCallback(const DismissCallback& callback) { m_dismissCallback = callback; }

    // Opens the gift and, 0.3 s later, shows the song list; only once.
    void open(engine::Ref* sender);
    // The receive button: the dismiss callback.
    void receive(engine::Ref* sender);

    const std::vector<SongRecordModel*>& getRewardSongs() const { return m_rewardSongs; }

    ~FirstSongRewardLayer() override;

private:
    FirstSongRewardLayer() = default;
    bool initLayer();
    void buildGift();
    void buildUnlockBox();
    // Gift and medal fall, the rays turn, the gift bounces.
    void runFall();
    // 0.3 s after opening: the box with the songs and the receive button.
    void showSongs();
    // The table's cell callback for the cell at m_table->m_curIndex.
    void processCell();

    std::vector<SongRecordModel*> m_rewardSongs;  // borrowed from the record store
    StartCallback m_startCallback;                // may be empty
    DismissCallback m_dismissCallback;            // may be empty
    bool m_isOpened = false;

    // Retained: the flowers remove themselves once their last petal falls,
    // which may be before the songs show and stop them.
    engine::ParticleSystem* m_flowers = nullptr;
    // Children from here on; may be null.
    engine::Sprite* m_lightRays = nullptr;
    engine::Sprite* m_star = nullptr;
    MySprite* m_closedGift = nullptr;  // null without its frame
    engine::Sprite* m_openGift = nullptr;
    engine::Sprite* m_lid = nullptr;  // child of the open gift
    engine::Sprite* m_medal = nullptr;
    engine::Sprite* m_unlockBox = nullptr;
    qelUITableView* m_table = nullptr;  // child of the unlock box
};
