/*
 * Shows the coin and diamond counts. Init puts in the starting values, and from the first frame on
 * two GameUser events push later changes into the same texts. The subscriptions are kept by id and
 * taken back on destruction.
 */
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/NumController.h"

#include "GameCommon/Common/View/UI/NumShow.h"
#include "GameCommon/SceneCommon/GameApp/Data/GameUser.h"

HOP_REGISTER(NumController)

void NumController::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("coinText", coinText);
    v.Field("diamondText", diamondText);
}

void NumController::Init(int coin, int diamond) {
    if (NumShow* c = coinText.Get())
        c->num(static_cast<float>(coin));
    if (NumShow* d = diamondText.Get())
        d->num(static_cast<float>(diamond));
}

void NumController::OnFirstFrame() {
    // The handlers hold a Ref and look it up on each call, so they do nothing once the component
    // is gone.
    engine::Ref<NumController> self(this);
    m_CoinSub = GameUser::onUpdateCoin.Add([self](int32_t v) {
        if (NumController* n = self.Get())
            if (NumShow* c = n->coinText.Get())
                c->num(static_cast<float>(v));
    });
    m_DiamondSub = GameUser::onUpdateDiamond.Add([self](int32_t v) {
        if (NumController* n = self.Get())
            if (NumShow* d = n->diamondText.Get())
                d->num(static_cast<float>(v));
    });
}

void NumController::OnDestroyed() {
    // Zero means nothing was subscribed, as when the component is destroyed before its first
    // frame.
    if (m_CoinSub)
        GameUser::onUpdateCoin.Remove(m_CoinSub);
    if (m_DiamondSub)
        GameUser::onUpdateDiamond.Remove(m_DiamondSub);
}
