/*
 * Shows the mesh to field visitors as "mesh", after the base fields.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

HOP_REGISTER(MeshFilter)

void MeshFilter::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("mesh", mesh);
}

} // namespace engine
