/*
 * Exposes the marker's colour to reflection after the fields of its base class.
 */
#include "GameCommon/SceneCommon/Battle/BattleCore/BattleMapEditorPositionSign.h"
#include "engine/core/SceneObject.h"

HOP_REGISTER(BattleMapEditorPositionSign)

void BattleMapEditorPositionSign::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("color", color);
}
