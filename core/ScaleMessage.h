#pragma once
// The skin's scale changed. Sent with no sender by the personal database
// module, which owns the skin; the data is a copy of the skin's record (all
// zero when only "scale changed" is known).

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
