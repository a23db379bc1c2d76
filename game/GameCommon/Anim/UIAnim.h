#pragma once
// Tweens of user-interface elements: the anchored position of a UI rectangle, the alpha of every image, text
// label and raw image under an element (to one alpha, or back to a list of remembered alphas), and the colour
// of images and text labels. Moves and fades deliver their end callbacks through a scheduler on this
// component's scene object after the tween time in real time, even when stopped; a colour tween calls back
// itself, in the frame of its final write. Static helpers read and set the alpha and colour of a subtree.
#include <functional>
#include <vector>

#include "GameCommon/Anim/DelayAction.h"
#include "GameCommon/Common/Utility/Callback.h"
#include "engine/core/Component.h"
#include "engine/math/Curve.h"
#include "engine/math/Vec.h"

namespace engine {
class RectTransform;
class Image;
class Text;
class RawImage;
} // namespace engine

class UIAnim : public engine::Component {
    HOP_COMPONENT(UIAnim, engine::Component)
  public:
    enum class EaseType : int32_t { Curve = 0, Line = 1, OutSine = 2 };
    // Called for every element a fade writes, with its new colour and its rectangle.
    using SetColorAction = std::function<void(engine::Color, engine::RectTransform*)>;

    engine::Curve curve;

    void InitCurve(engine::Curve _curve) { curve = std::move(_curve); }
    DelayAction* delayAction();

    engine::RoutineId RectMove(engine::RectTransform* rect, engine::Vec2 targetPos, float time);
    engine::RoutineId RectMove(engine::RectTransform* rect, engine::Vec2 targetPos, float time,
                               Callback callback, EaseType easeType);

    engine::RoutineId UIAlpha(engine::RectTransform* imgTxt, float targetAlpha, float time);
    engine::RoutineId UIAlpha(engine::RectTransform* imgTxt, float targetAlpha, float time,
                              Callback callback);
    engine::RoutineId UIAlpha(engine::RectTransform* imgTxt, float targetAlpha, float time, Callback callback,
                              EaseType easeType);
    engine::RoutineId UIAlpha(engine::RectTransform* imgTxt, float targetAlpha, float time, Callback callback,
                              EaseType easeType, SetColorAction setColorAction);

    engine::RoutineId UIAlpha(engine::RectTransform* imgTxt, const std::vector<float>& imgTargetAlpha,
                              const std::vector<float>& txtTargetAlpha,
                              const std::vector<float>& rawImgtxtTargetAlpha, float time);
    engine::RoutineId UIAlpha(engine::RectTransform* imgTxt, const std::vector<float>& imgTargetAlpha,
                              const std::vector<float>& txtTargetAlpha,
                              const std::vector<float>& rawImgtxtTargetAlpha, float time, Callback callback);
    engine::RoutineId UIAlpha(engine::RectTransform* imgTxt, const std::vector<float>& imgTargetAlpha,
                              const std::vector<float>& txtTargetAlpha,
                              const std::vector<float>& rawImgtxtTargetAlpha, float time, Callback callback,
                              EaseType easeType);
    engine::RoutineId UIAlpha(engine::RectTransform* imgTxt, const std::vector<float>& imgTargetAlpha,
                              const std::vector<float>& txtTargetAlpha,
                              const std::vector<float>& rawImgtxtTargetAlpha, float time, Callback callback,
                              EaseType easeType, SetColorAction setColorAction);

    engine::RoutineId UIColor(engine::RectTransform* imgTxt, engine::Color color, float time);
    engine::RoutineId UIColor(engine::RectTransform* imgTxt, engine::Color color, float time,
                              Callback callback, EaseType easeType, bool includeChild);

    // Stops every move, fade and colour tween; callbacks already with the scheduler still come.
    void StopAllAnim();

    static void GetImgTxtAlpha(engine::RectTransform* imgTxt, std::vector<float>& imgAlpha,
                               std::vector<float>& txtAlpha, std::vector<float>& rawAlpha);
    static void GetImgTxtOringinalColor(engine::RectTransform* imgTxt,
                                        std::vector<engine::Color>& imgOringinalColors,
                                        std::vector<engine::Color>& txtOringinalColors);
    static void GetImgTxtOringinalColor(engine::RectTransform* imgTxt,
                                        std::vector<engine::Color>& imgOringinalColors,
                                        std::vector<engine::Color>& txtOringinalColors,
                                        std::vector<engine::Color>& rawOringinalColors);
    static void SetImgTxtAlpha(engine::RectTransform* imgTxt, float targetAlpha);
    static void SetImgTxtColor(engine::RectTransform* imgTxt, engine::Color targetColor, bool includeChild);

    // The easings (public for tests and for callers that want the same shapes).
    static float OnLineEvaluate(float x) { return x; }
    static float OnSineEvaluate(float x);
    float Evaluate(EaseType easeType, float t) const;

    void Reflect(engine::FieldVisitor& v) override;

  private:
    engine::Routine PlayRectMove(engine::Ref<engine::RectTransform> rect, engine::Vec2 targetPos, float time,
                                 EaseType easeType);
    engine::Routine PlayUIAlpha(engine::Ref<engine::RectTransform> imgTxt, std::vector<float> imgTargetAlpha,
                                std::vector<float> txtTargetAlpha, std::vector<float> rawImgTargetAlpha,
                                float time, EaseType easeType, SetColorAction setColor);
    engine::Routine PlayUIColor(engine::Ref<engine::RectTransform> imgTxt, engine::Color targetColor,
                                float time, Callback callback, EaseType easeType, bool includeChild);
    static void SetImgTxtListColor(const std::vector<engine::Ref<engine::Image>>& images,
                                   const std::vector<engine::Ref<engine::Text>>& texts,
                                   engine::Color targetColor);

    engine::Ref<DelayAction> m_DelayAction;
};
