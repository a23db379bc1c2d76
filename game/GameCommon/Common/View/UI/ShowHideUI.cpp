/*
 * Makes the show and hide times settable from templates for derived widgets.
 */
#include "GameCommon/Common/View/UI/ShowHideUI.h"

HOP_REGISTER(ShowHideUI)

void ShowHideUI::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("showAnimTime", showAnimTime);
    v.Field("hideAnimTime", hideAnimTime);
}
