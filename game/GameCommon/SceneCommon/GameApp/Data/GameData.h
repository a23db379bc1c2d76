#pragma once
// Holder of the player profile; the concrete game decides which kind of profile it keeps.
#include <memory>

#include "GameCommon/SceneCommon/GameApp/Data/GameUser.h"

class GameData {
  public:
    virtual ~GameData() = default;
    virtual GameUser* user() const { return m_User.get(); }
    virtual void user(std::unique_ptr<GameUser> value) { m_User = std::move(value); }

  private:
    std::unique_ptr<GameUser> m_User;
};
