// The song unlock dialog: the song's title over a spinning disc, arrows to
// step to the previous or next song, a preview of the shown song while the
// dialog is open, and one button whose face fits the song: "play", the gold
// or diamond price, or a rewarded video. Confirming runs the owner's unlock
// action for the song shown (see LevelLayer); a price the player cannot pay
// opens the currency exchange instead. Shows the banner while it is open.
// Relies on BaseDialog, MySprite, the song records and the song manager.
#pragma once

#include "dialogs/BaseDialog.h"

class MySprite;
class SongRecordModel;
namespace engine {
class Label;
class LabelAtlas;
class Sprite;
}  // namespace engine

class UnlockSongDialog : public BaseDialog {
public:
    // The dialog for record (which may be null: then only the frame shows).
    static UnlockSongDialog* create(SongRecordModel* record);
    ~UnlockSongDialog() override;

    void onEnter() override;
    void onExit() override;
    void onConfirmClick(engine::Ref* sender) override;

    virtual SongRecordModel* getRecord() const { return m_record; }
    virtual void setRecord(SongRecordModel* record) { m_record = record; }

    // The arrows: the previous / next song that is not a trial song.
    void onLastCallback(engine::Ref* sender);
    void onNextCallback(engine::Ref* sender);
    // Shows the button face for the current record.
    void updateButtonView();
    // Re-targets the open dialog to the current record and previews it.
    void reset();

private:
    explicit UnlockSongDialog(SongRecordModel* record);
    void buildContent();
    void step(bool forward);
    // Opens a face of the exchange dialog above this one.
    void openExchange(bool diamondFace);

    SongRecordModel* m_record = nullptr;  // the record store's; may be null
    bool m_isContentBuilt = false;
    float m_titleRoom = 0;                  // widest the title may be, points
    engine::Label* m_titleLabel = nullptr;  // children of the panel from here on
    engine::Sprite* m_videoIcon = nullptr;  // (the icons and labels sit on the button)
    engine::Sprite* m_diamondIcon = nullptr;
    engine::Sprite* m_goldIcon = nullptr;
    engine::LabelAtlas* m_priceLabel = nullptr;
    engine::Label* m_playLabel = nullptr;
    engine::Sprite* m_disc = nullptr;
};
