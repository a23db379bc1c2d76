/*
 * Carries one message from the caller to NoticePanel::Init, with a constructor for each common
 * shape: with an icon, without one, and with a single button. The constructors take their strings
 * and callbacks by value and move them into the members.
 */
#pragma once
// What the notice panel shows: a title, a message, an optional icon, one button or two, and what each does.
#include <memory>
#include <string>

#include "GameCommon/Common/Utility/Callback.h"

namespace engine {
class Sprite;
}

class NoticePanelData {
  public:
    std::string title;
    std::string content;
    std::shared_ptr<engine::Sprite> iconSpr;
    std::string btnLeftTxt; // empty: one button
    std::string btnRightTxt;
    // Either callback may be empty; the panel tests it before calling.
    Callback onConfirm;
    Callback onCancel;
    bool selfClose = true;

    // The confirm text comes first in the arguments but goes to the right button: "OK", "Cancel"
    // puts Cancel on the left. selfClose keeps its default of true.
    NoticePanelData(std::string title, std::string content, std::shared_ptr<engine::Sprite> icon,
                    std::string confirmBtnTxt, std::string cancelBtnTxt, Callback onConfirm,
                    Callback onCancel)
        : title(std::move(title)), content(std::move(content)), iconSpr(std::move(icon)),
          btnLeftTxt(std::move(cancelBtnTxt)), btnRightTxt(std::move(confirmBtnTxt)),
          onConfirm(std::move(onConfirm)), onCancel(std::move(onCancel)) {}
    // Leaves iconSpr null, which makes the panel hide the icon's frame, and lets the caller keep
    // the panel open after a press by passing selfClose as false.
    NoticePanelData(std::string title, std::string content, std::string confirmBtnTxt,
                    std::string cancelBtnTxt, Callback onConfirm, Callback onCancel, bool selfClose = true)
        : title(std::move(title)), content(std::move(content)), btnLeftTxt(std::move(cancelBtnTxt)),
          btnRightTxt(std::move(confirmBtnTxt)), onConfirm(std::move(onConfirm)),
          onCancel(std::move(onCancel)), selfClose(selfClose) {}
    // One button: btnLeftTxt stays empty, which selects the single-button layout, and onCancel
    // stays empty too.
    NoticePanelData(std::string title, std::string content, std::string btnTxt, Callback onConfirm)
        : title(std::move(title)), content(std::move(content)), btnRightTxt(std::move(btnTxt)),
          onConfirm(std::move(onConfirm)) {}
};
