#pragma once
// The list of build channels for the build tool; it does nothing while the game runs.
#include <vector>

#include "GameCommon/SceneCommon/GameApp/BuildChannelItem.h"
#include "engine/core/Component.h"

class ConfigChannelData : public engine::Component {
    HOP_COMPONENT(ConfigChannelData, engine::Component)
  public:
    std::vector<BuildChannelItem> channelList;
};
