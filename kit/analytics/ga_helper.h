// GAHelper: the kit's calls into the game analytics SDK. Each starts the SDK first if this
// run has not (InitCheck). With no SDK in the run the call logs an error and sends nothing.
#pragma once

#include <string_view>

#include "engine/platform/sdk/game_analytics.h"

namespace Game::Scripts::Analytics {

class GAHelper {
  public:
    // The advert SDK name sent with advert events (the mediation platform, lower case).
    static constexpr std::string_view AdSdkName = "mediation";

    static void InitCheck();
    static void SendDesignEvent(std::string_view progressionOfTutor);
    static void SendBusinessEvent(int price, std::string_view itemType, std::string_view itemID,
                                  std::string_view currency);
    static void SendProgressionEvent(std::string_view key,
                                     engine::sdk::ProgressionStatus progressStatus);
    static void SendADEvent(engine::sdk::AdAction adAction, engine::sdk::AdType adType,
                            std::string_view placement);
    static void SendResourceEvent(engine::sdk::ResourceFlowType resourceFlowType,
                                  std::string_view resourceType, float count,
                                  std::string_view source, std::string_view changeReason);
};

}  // namespace Game::Scripts::Analytics
