// The medal list ("data/medal_list.json", up to nine medals) and the stored
// enabled/received flags of each under "medal_<id>" ("%d;%d"). The song
// record store and the daily sign-in evaluate the rules that enable medals.
#pragma once

#include <array>

#include "engine/base/Ref.h"
#include "progression/MedalModel.h"

class MedalsManager : public engine::Ref {
public:
    static constexpr int kMaxMedals = 9;

    // The single manager; the first call loads the list.
    static MedalsManager* getInstance();
    // Drops the manager (tests reload the list and the store).
    static void destroyInstance();

    virtual int getMedalsCount() const { return m_medalsCount; }
    virtual void setMedalsCount(int count) { m_medalsCount = count; }

    // Loads the list and each medal's stored flags; a missing or malformed list gives no medals.
    bool init();
    // Sets the enabled flag of the first medal with that id and stores it; false when none has it.
    bool setEnable(int id, bool flag);
    // Writes a medal's two flags under its key; null is ignored.
    void saveRecord(MedalModel* medal);
    // The medal at a position 0..count - 1, or null.
    MedalModel* getMedalAt(int position) const;

    // The record rules (medals 4-9): songs with three crowns, songs played,
    // the highest best score, as counted over every song record.
    void checkRecordMedals(int threeCrownSongs, int playedSongs, int bestScore);
    // The sign-in rules (medals 1-3) for a continuous sign-in day count.
    void checkSignInMedals(int continuousDays);

protected:
    MedalsManager() = default;
    ~MedalsManager() override;

private:
    int m_medalsCount = 0;
    std::array<MedalModel*, kMaxMedals> m_medals{};  // filled from the front, owned

    static MedalsManager* s_instance;
};
