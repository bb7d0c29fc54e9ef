#pragma once
// The skin's scale changed. Sent with no sender by the personal database
// module when a screen's logical dots per inch change; the scale is in
// percent of 96 dpi (all zero when only "scale changed" is known):
//
//   96 -> 120 dpi    {0, 0, 100, 125, 96}

#include "core/MyMessageManager.h"

struct TScaleChangeData {
    int OldScaleMode = 0;
    int NewScaleMode = 0;
    int OldScalePercent = 0;
    int NewScalePercent = 0;
    int OldPPI = 0;
};

class TScaleMessage : public TMyMessage {
public:
    explicit TScaleMessage(const TScaleChangeData& aScaleData) : FScaleData(aScaleData) { }
    const TScaleChangeData& ScaleData() const { return FScaleData; }

private:
    TScaleChangeData FScaleData;
};
