/*
 * Lets the engine's field visitor reach both level limits by name, after the base fields.
 */
#include "GameCommon/SceneCommon/GameApp/DataConfig.h"

HOP_REGISTER(DataConfig)

void DataConfig::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("m_MaxLevel", m_MaxLevel);
    v.Field("m_LoopMaxLevel", m_LoopMaxLevel);
}
