#pragma once
// The game's profile holder: it keeps a HoppingGameUser, created empty with the holder.
#include <memory>

#include "GameCommon/SceneCommon/GameApp/Data/GameData.h"
#include "GameScene/Game/HoppingGameUser.h"

class HoppingGameData : public GameData {
  public:
    HoppingGameData() : m_HoppingGameUser(std::make_unique<HoppingGameUser>()) {}
    GameUser* user() const override { return m_HoppingGameUser.get(); }
    // Keeps the value when it is a HoppingGameUser, and nothing otherwise.
    void user(std::unique_ptr<GameUser> value) override {
        auto* hopping = dynamic_cast<HoppingGameUser*>(value.get());
        if (hopping)
            value.release();
        m_HoppingGameUser.reset(hopping);
    }

  private:
    std::unique_ptr<HoppingGameUser> m_HoppingGameUser;
};
