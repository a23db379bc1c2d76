#include "engine/physics/SharedShapes.h"

#include <array>
#include <map>

namespace engine::hooks {

namespace {
// Boxes of one size share one Bullet shape (a block's thousands of cubes and their probes): the shape's user
// index counts its users.
using BoxKey = std::array<float, 4>; // half sizes with margin, margin
std::map<BoxKey, btBoxShape*>& SharedBoxes() {
    static std::map<BoxKey, btBoxShape*> boxes;
    return boxes;
}

BoxKey KeyOf(const btBoxShape& box) {
    const btVector3 h = box.getHalfExtentsWithMargin();
    return {h.x(), h.y(), h.z(), box.getMargin()};
}

} // namespace

btCollisionShape* Shared(btCollisionShape* s) {
    if (!s || s->getShapeType() != BOX_SHAPE_PROXYTYPE)
        return s;
    auto* box = static_cast<btBoxShape*>(s);
    auto [it, added] = SharedBoxes().try_emplace(KeyOf(*box), box);
    if (!added)
        delete box;
    it->second->setUserIndex(it->second->getUserIndex() < 1 ? 1 : it->second->getUserIndex() + 1);
    return it->second;
}

btBoxShape* SharedBox(const btVector3& half, btScalar margin) {
    // Built on the stack for its key alone: the key is what the shape stores, after its own rounding.
    btBoxShape probe(half);
    probe.setMargin(margin);
    auto it = SharedBoxes().find(KeyOf(probe));
    if (it == SharedBoxes().end()) {
        auto* box = new btBoxShape(half);
        box->setMargin(margin);
        it = SharedBoxes().emplace(KeyOf(*box), box).first;
    }
    it->second->setUserIndex(it->second->getUserIndex() < 1 ? 1 : it->second->getUserIndex() + 1);
    return it->second;
}

void DestroyShape(btCollisionShape* s) {
    if (!s)
        return;
    if (s->getShapeType() == BOX_SHAPE_PROXYTYPE && s->getUserIndex() > 0) {
        s->setUserIndex(s->getUserIndex() - 1);
        if (s->getUserIndex() > 0)
            return;
        SharedBoxes().erase(KeyOf(*static_cast<btBoxShape*>(s)));
    }
    if (s->isCompound()) {
        auto* c = static_cast<btCompoundShape*>(s);
        for (int i = 0; i < c->getNumChildShapes(); ++i)
            delete c->getChildShape(i);
    }
    delete s;
}

} // namespace engine::hooks
