// The store-rating request after a finished song: five stars, a yes button
// that asks for the rating (through the confirm callback) and a no button.
// Yes marks the rating done for good; no counts a refusal, and after three
// the request is not made again. The pacing lives in RateData.
#pragma once

#include "dialogs/BaseDialog.h"

class RateUsDialog : public BaseDialog {
public:
    // An auto-released dialog, or null.
    static RateUsDialog* create();
    // True when nothing was rated, at most two refusals were counted and
    // the song that just ended was the sixth of the day.
    static bool shouldShow();

    void onEnter() override;
    void onConfirmClick(engine::Ref* sender) override;
    void onCancelClick(engine::Ref* sender) override;

private:
    RateUsDialog() = default;
    bool init() override;
};
