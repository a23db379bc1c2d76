/*
 * Passes trigger and collision notifications on to whichever callbacks are set and drops the rest.
 * Trigger listeners receive the address of the other collider.
 */
#include "GameCommon/SceneCommon/Battle/BattleCore/ColliderTrigger.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Contact.h"

HOP_REGISTER(ColliderTrigger)

void ColliderTrigger::OnTriggerEntered(engine::Collider& other) {
    if (onTriggerEnter)
        onTriggerEnter(&other);
}
void ColliderTrigger::OnTriggerLeft(engine::Collider& other) {
    if (onTriggerExit)
        onTriggerExit(&other);
}
// Collision listeners get only the contact's collider; the rest of the contact is not passed on.
void ColliderTrigger::OnCollisionEntered(const engine::Contact& contact) {
    if (oCollisionEnter)
        oCollisionEnter(contact.collider);
}
void ColliderTrigger::OnCollisionTouching(const engine::Contact& contact) {
    if (oCollisionStay)
        oCollisionStay(contact.collider);
}
void ColliderTrigger::OnCollisionLeft(const engine::Contact& contact) {
    if (oCollisionExit)
        oCollisionExit(contact.collider);
}
