/*
 * Registers the scene component and lists its three object references by name for the field
 * visitor.
 */
#include "GameScene/Battle/Core/HoppingBattle3DScene.h"
#include "engine/core/SceneObject.h"

HOP_REGISTER(HoppingBattle3DScene)

void HoppingBattle3DScene::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("winPos", winPos);
    v.Field("leftDown", leftDown);
    v.Field("rightTop", rightTop);
}
