#pragma once
// A screen of the game: a component on an otherwise empty scene object under a navigation stack, which
// builds its own UI (or 3D scene) in the hooks the stack calls around a switch. A display that was hidden is
// deleted (its OnDelete releases what it built) after delayDeleteTime seconds of frame time, unless it is
// loaded again first; the display object itself stays for reuse.
#include <string>

#include "GameCommon/Common/Utility/Callback.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

class DisplayControllerNav;

class DisplayController : public engine::Component {
    HOP_COMPONENT(DisplayController, engine::Component)
  public:
    bool deletePreUI = true;
    bool delayDelete = false;
    float delayDeleteTime = 0.5f;
    float timer = 0;

    const std::string& displayId() const { return m_DisplayId; }
    void displayId(std::string id) { m_DisplayId = std::move(id); }
    DisplayControllerNav* parentNav() const;

    virtual void WillLoadDisplay() {}
    virtual void WillHideDisplay() {}
    virtual void DidLoadDisplay() {}
    // Calls DidLoadDisplay (a failure there is swallowed), then initEnd.
    virtual void OnDidLoadDisplay(Callback initEnd);
    virtual void DidHideDisplay() {}
    virtual void OnLoadedEndDisplay() {}
    // Releases what the display built; may run more than once per showing.
    virtual void OnDelete() {}
    virtual void _Update() {}

    // Calls DidHideDisplay (a failure is logged), then onEnd.
    void OnDidHideDisplay(Callback onEnd);
    void RemoveFromNav();

    void OnFrame() override;
    void Reflect(engine::FieldVisitor& v) override;

  protected:
    // Clones the panel template at `path` under this display and returns its panel component P, or null after
    // one error line ("the <what> <path> cannot be loaded"); a clone without P is destroyed again.
    template <class P> P* ClonePanel(const std::string& path, const std::string& what) {
        engine::SceneObject* clone = ClonePanelObject(path);
        P* p = clone ? clone->Get<P>() : nullptr;
        if (!p)
            DropPanel(clone, path, what);
        return p;
    }

  private:
    engine::SceneObject* ClonePanelObject(const std::string& path);
    void DropPanel(engine::SceneObject* clone, const std::string& path, const std::string& what);
    friend class DisplayControllerNav;
    std::string m_DisplayId;
};
