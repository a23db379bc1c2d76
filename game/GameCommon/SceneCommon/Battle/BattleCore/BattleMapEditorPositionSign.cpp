#include "GameCommon/SceneCommon/Battle/BattleCore/BattleMapEditorPositionSign.h"

HOP_REGISTER(BattleMapEditorPositionSign)

void BattleMapEditorPositionSign::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("color", color);
}
