// Text names of the SDK enumerations, as records and logs show them.
#include "engine/platform/sdk/game_analytics.h"
#include "engine/platform/sdk/haptics.h"

namespace engine::sdk {

// Gives the SDK enumerations their text, with the overload chosen by the argument's type. Each
// switch names every enumerator and has no default, so a compiler that warns about switches can
// point out a newly added one. The fallback enumerator breaks out to the last return, which also
// serves values outside the enumeration, so the result is never null. The pointers are to string
// literals and need no freeing.
const char* NameOf(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
        case ProgressionStatus::Undefined:
            break;
    }
    return "Undefined";
}

// AddAdEvent writes this text into its record, so changing a string changes the recorded data:
// FailedShow is stored as "action":"FailedShow".
const char* NameOf(AdAction action) {
    switch (action) {
        case AdAction::Clicked:
            return "Clicked";
        case AdAction::Show:
            return "Show";
        case AdAction::FailedShow:
            return "FailedShow";
        case AdAction::RewardReceived:
            return "RewardReceived";
        case AdAction::Request:
            return "Request";
        case AdAction::Loaded:
            return "Loaded";
        case AdAction::Undefined:
            break;
    }
    return "Undefined";
}

const char* NameOf(AdType type) {
    switch (type) {
        case AdType::Video:
            return "Video";
        case AdType::RewardedVideo:
            return "RewardedVideo";
        case AdType::Playable:
            return "Playable";
        case AdType::Interstitial:
            return "Interstitial";
        case AdType::OfferWall:
            return "OfferWall";
        case AdType::Banner:
            return "Banner";
        case AdType::Undefined:
            break;
    }
    return "Undefined";
}

const char* NameOf(ResourceFlowType type) {
    switch (type) {
        case ResourceFlowType::Source:
            return "Source";
        case ResourceFlowType::Sink:
            return "Sink";
        case ResourceFlowType::Undefined:
            break;
    }
    return "Undefined";
}

// This enumeration has no Undefined, so SoftImpact is the fallback, matching the shape ShapeOf
// gives for the same values.
const char* NameOf(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Success:
            return "Success";
        case HapticPreset::Warning:
            return "Warning";
        case HapticPreset::Failure:
            return "Failure";
        case HapticPreset::SoftImpact:
            break;
    }
    return "SoftImpact";
}

}  // namespace engine::sdk
