/*
 * Moves UI rectangles and fades or recolours the images and texts under an element, with routines
 * that advance once per frame. The short overloads fill in defaults and end in the longest one,
 * which checks its target and starts the matching Play routine. For moves and fades the callback
 * goes to a DelayAction on the same object, while a colour tween carries its callback and runs it
 * itself. Elements, start values and targets are matched by index, which relies on all of them
 * coming from the same search order.
 */
#include "GameCommon/Anim/UIAnim.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

HOP_REGISTER(UIAnim)

namespace {
// Every element of class G under `rt`: the element itself, then its descendants depth-first, inactive ones
// included. Each lookup of the tweens uses this one search, so gathered lists line up index by index.
template <class G> std::vector<G*> Under(RectTransform* rt) {
    if (!Exists(rt))
        return {};
    return rt->Owner()->GetAllInDescendants<G>(true);
}
// Handles instead of raw pointers, for lists that are kept across frames in which an element may
// be destroyed.
template <class G> std::vector<Ref<G>> RefsUnder(RectTransform* rt) {
    std::vector<Ref<G>> out;
    for (G* g : Under<G>(rt))
        out.emplace_back(g);
    return out;
}
// The old content of out is dropped first, so a missing element leaves it empty.
template <class G> void AppendAlphas(RectTransform* rt, std::vector<float>& out) {
    out.clear();
    for (G* g : Under<G>(rt))
        out.push_back(g->color.a);
}
template <class G> void AppendColors(RectTransform* rt, std::vector<Color>& out) {
    out.clear();
    for (G* g : Under<G>(rt))
        out.push_back(g->color);
}
float Clamp01f(float v) {
    return std::clamp(v, 0.f, 1.f);
}
} // namespace

void UIAnim::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("curve", curve);
}

// Finds the object's own scheduler, or adds one, and keeps it for later calls. The handle is
// tested each time, so a scheduler that was destroyed is replaced.
DelayAction* UIAnim::delayAction() {
    if (!m_DelayAction) {
        m_DelayAction = Get<DelayAction>();
        if (!m_DelayAction)
            m_DelayAction = Owner()->Add<DelayAction>();
    }
    return m_DelayAction.Get();
}

float UIAnim::OnSineEvaluate(float x) {
    const float t = Clamp01f(x);
    // A quarter of a sine wave: fast at first, slow at the end. At x 0.5 it gives about 0.707.
    return std::sin(t * 3.1415927f * 0.5f);
}

float UIAnim::Evaluate(EaseType easeType, float t) const {
    switch (easeType) {
    case EaseType::Line:
        return OnLineEvaluate(t);
    case EaseType::OutSine:
        return OnSineEvaluate(t);
    case EaseType::Curve:
    // A value outside the enum also uses the curve.
    default:
        return curve.Evaluate(t);
    }
}

// Moves.

RoutineId UIAnim::RectMove(RectTransform* rect, Vec2 targetPos, float time) {
    // On an inactive object no routine is started and the rectangle stays where it is.
    if (!Alive() || !Owner()->ActiveInHierarchy())
        return {};
    return StartRoutine(PlayRectMove(Ref<RectTransform>(rect), targetPos, time, EaseType::Curve));
}

RoutineId UIAnim::RectMove(RectTransform* rect, Vec2 targetPos, float time, Callback callback,
                           EaseType easeType) {
    if (!Alive())
        return {};
    // The callback is timed by the scheduler on real time and not by the routine, which adds up
    // frame deltas. The two can therefore finish on different frames, and the callback does not
    // depend on the rectangle still existing.
    if (DelayAction* d = delayAction())
        d->DelayDoAction(time, std::move(callback));
    return StartRoutine(PlayRectMove(Ref<RectTransform>(rect), targetPos, time, easeType));
}

Routine UIAnim::PlayRectMove(Ref<RectTransform> rect, Vec2 targetPos, float time, EaseType easeType) {
    float timer = 0;
    // The start is read once, so each later position is computed from it and anything else that
    // moves the rectangle meanwhile is overwritten.
    Vec2 originalPos = rect ? rect->AnchoredPosition() : Vec2{};
    while (true) {
        RectTransform* r = rect.Get();
        if (!r)
            co_return;
        // The test comes before the step, so the exact target is set one frame after the time has
        // run out. With time 0.1 and deltas of 0.04 the ratios are 0.4, 0.8 and 1.2, and the next
        // pass snaps to the target. A negative time snaps in the first pass.
        if (timer > time) {
            r->SetAnchoredPosition(targetPos);
            co_return;
        }
        timer += Time::Delta();
        const float e = Evaluate(easeType, timer / time);
        r->SetAnchoredPosition(originalPos + (targetPos - originalPos) * e);
        co_await NextFrame{};
    }
}

// Fades.

RoutineId UIAnim::UIAlpha(RectTransform* imgTxt, float targetAlpha, float time) {
    // Without a given ease, fades follow the component's curve.
    return UIAlpha(imgTxt, targetAlpha, time, nullptr, EaseType::Curve, nullptr);
}
RoutineId UIAnim::UIAlpha(RectTransform* imgTxt, float targetAlpha, float time, Callback callback) {
    return UIAlpha(imgTxt, targetAlpha, time, std::move(callback), EaseType::Curve, nullptr);
}
RoutineId UIAnim::UIAlpha(RectTransform* imgTxt, float targetAlpha, float time, Callback callback,
                          EaseType easeType) {
    return UIAlpha(imgTxt, targetAlpha, time, std::move(callback), easeType, nullptr);
}

RoutineId UIAnim::UIAlpha(RectTransform* imgTxt, float targetAlpha, float time, Callback callback,
                          EaseType easeType, SetColorAction setColorAction) {
    if (!Alive()) {
        // A fade that cannot start runs its callback at once, so a caller waiting for it still
        // goes on.
        if (callback)
            callback();
        return {};
    }
    if (!Exists(imgTxt)) {
        LogError("imgTxt == null!");
        if (callback)
            callback();
        return {};
    }
    // One equal target per element found lets the single-value fade share the routine that takes a
    // list for each kind.
    std::vector<float> img(Under<Image>(imgTxt).size(), targetAlpha);
    std::vector<float> txt(Under<Text>(imgTxt).size(), targetAlpha);
    std::vector<float> raw(Under<RawImage>(imgTxt).size(), targetAlpha);
    // On an inactive object the callback runs right away and the alphas stay unchanged.
    if (!Owner()->ActiveInHierarchy()) {
        if (callback)
            callback();
        LogError("!gameObject.activeInHierarchy");
        return {};
    }
    if (DelayAction* d = delayAction())
        d->DelayDoAction(time, std::move(callback));
    return StartRoutine(PlayUIAlpha(Ref<RectTransform>(imgTxt), std::move(img), std::move(txt),
                                    std::move(raw), time, easeType, std::move(setColorAction)));
}

RoutineId UIAnim::UIAlpha(RectTransform* imgTxt, const std::vector<float>& imgTargetAlpha,
                          const std::vector<float>& txtTargetAlpha,
                          const std::vector<float>& rawImgtxtTargetAlpha, float time) {
    return UIAlpha(imgTxt, imgTargetAlpha, txtTargetAlpha, rawImgtxtTargetAlpha, time, nullptr,
                   EaseType::Curve, nullptr);
}
RoutineId UIAnim::UIAlpha(RectTransform* imgTxt, const std::vector<float>& imgTargetAlpha,
                          const std::vector<float>& txtTargetAlpha,
                          const std::vector<float>& rawImgtxtTargetAlpha, float time, Callback callback) {
    return UIAlpha(imgTxt, imgTargetAlpha, txtTargetAlpha, rawImgtxtTargetAlpha, time, std::move(callback),
                   EaseType::Curve, nullptr);
}
RoutineId UIAnim::UIAlpha(RectTransform* imgTxt, const std::vector<float>& imgTargetAlpha,
                          const std::vector<float>& txtTargetAlpha,
                          const std::vector<float>& rawImgtxtTargetAlpha, float time, Callback callback,
                          EaseType easeType) {
    return UIAlpha(imgTxt, imgTargetAlpha, txtTargetAlpha, rawImgtxtTargetAlpha, time, std::move(callback),
                   easeType, nullptr);
}

RoutineId UIAnim::UIAlpha(RectTransform* imgTxt, const std::vector<float>& imgTargetAlpha,
                          const std::vector<float>& txtTargetAlpha,
                          const std::vector<float>& rawImgtxtTargetAlpha, float time, Callback callback,
                          EaseType easeType, SetColorAction setColorAction) {
    // The lists are taken as given; their lengths need not match the elements found, since the
    // routine fills gaps with a default.
    if (!Alive() || !Exists(imgTxt)) {
        if (callback)
            callback();
        return {};
    }
    if (DelayAction* d = delayAction())
        d->DelayDoAction(time, std::move(callback));
    return StartRoutine(PlayUIAlpha(Ref<RectTransform>(imgTxt), imgTargetAlpha, txtTargetAlpha,
                                    rawImgtxtTargetAlpha, time, easeType, std::move(setColorAction)));
}

Routine UIAnim::PlayUIAlpha(Ref<RectTransform> imgTxt, std::vector<float> imgTargetAlpha,
                            std::vector<float> txtTargetAlpha, std::vector<float> rawImgTargetAlpha,
                            float time, EaseType easeType, SetColorAction setColor) {
    // The fallback for elements beyond the end of their target list is the first entry of the
    // first non-empty list, in the order images, texts, raw images. With image targets 0.5 and 0
    // and no text targets, a text fades to 0.5. With three empty lists there is no target and
    // nothing changes.
    float defaultTargetAlpha;
    if (!imgTargetAlpha.empty())
        defaultTargetAlpha = imgTargetAlpha[0];
    else if (!txtTargetAlpha.empty())
        defaultTargetAlpha = txtTargetAlpha[0];
    else if (!rawImgTargetAlpha.empty())
        defaultTargetAlpha = rawImgTargetAlpha[0];
    else
        co_return;

    auto imagesList = RefsUnder<Image>(imgTxt.Get());
    auto textsList = RefsUnder<Text>(imgTxt.Get());
    auto rawImagesList = RefsUnder<RawImage>(imgTxt.Get());
    if (imagesList.empty() && textsList.empty() && rawImagesList.empty())
        co_return;
    // Taken right after the element lists, with no wait between, so that start[i] belongs to
    // list[i].
    std::vector<Color> imageOringinalColorList, textOringinalColorList, rawImageOringinalColorList;
    GetImgTxtOringinalColor(imgTxt.Get(), imageOringinalColorList, textOringinalColorList,
                            rawImageOringinalColorList);
    float timer = 0;
    // A negative time ends here and leaves the alphas as they are.
    if (!(timer <= time))
        co_return;
    co_await NextFrame{};

    auto step = [&](auto& list, const std::vector<float>& targets, const std::vector<Color>& start, float e) {
        for (size_t i = 0; i < list.size(); ++i) {
            auto* g = list[i].Get();
            // A destroyed element is passed over but keeps its place, so the indices of the others
            // still match.
            if (!g)
                continue;
            // Red, green and blue come from the current colour, so a change made elsewhere during
            // the fade survives; only alpha is driven from its start value.
            const Color c = g->color;
            const float target = i < targets.size() ? targets[i] : defaultTargetAlpha;
            const float a = i < start.size() ? start[i].a : c.a;
            // From alpha 1 to 0.2 with e 0.5 this gives 0.6. The clamp flattens a curve that
            // overshoots.
            const Color next{c.r, c.g, c.b, a + (target - a) * Clamp01f(e)};
            g->color = next;
            // The caller's hook runs for each element in each step, after the colour has been
            // stored.
            if (setColor)
                setColor(next, g->GetRectTransform());
        }
    };
    while (true) {
        timer += Time::Delta();
        // A zero time would divide by zero; it counts as finished instead, and the fade is done in
        // a single step.
        const float t = time == 0 ? 1.f : timer / time;
        const float e = Evaluate(easeType, t);
        step(imagesList, imgTargetAlpha, imageOringinalColorList, e);
        step(textsList, txtTargetAlpha, textOringinalColorList, e);
        step(rawImagesList, rawImgTargetAlpha, rawImageOringinalColorList, e);
        // Tested after the step, so one step with a ratio above 1 is still applied. No snap
        // follows: the final alpha is whatever the ease gives there, and a curve that ends below 1
        // stops short of the target.
        if (!(timer <= time))
            co_return;
        co_await NextFrame{};
    }
}

// Colour.

RoutineId UIAnim::UIColor(RectTransform* imgTxt, Color color, float time) {
    // Unlike the fades, a colour tween without a given ease is linear, and it covers the
    // descendants.
    return UIColor(imgTxt, color, time, nullptr, EaseType::Line, true);
}

RoutineId UIAnim::UIColor(RectTransform* imgTxt, Color color, float time, Callback callback,
                          EaseType easeType, bool includeChild) {
    // On a component that is no longer alive the callback is dropped, whereas a missing element
    // runs it at once.
    if (!Alive())
        return {};
    if (!Exists(imgTxt)) {
        if (callback)
            callback();
        return {};
    }
    return StartRoutine(
        PlayUIColor(Ref<RectTransform>(imgTxt), color, time, std::move(callback), easeType, includeChild));
}

Routine UIAnim::PlayUIColor(Ref<RectTransform> imgTxt, Color targetColor, float time, Callback callback,
                            EaseType easeType, bool includeChild) {
    std::vector<Ref<Image>> imagesList;
    std::vector<Ref<Text>> textsList;
    // Only images and texts are gathered; raw images keep their colour. Without includeChild only
    // the components on the element itself are taken.
    if (includeChild) {
        imagesList = RefsUnder<Image>(imgTxt.Get());
        textsList = RefsUnder<Text>(imgTxt.Get());
    } else if (RectTransform* rt = imgTxt.Get()) {
        if (Image* i = rt->Owner()->Get<Image>())
            imagesList.emplace_back(i);
        if (Text* t = rt->Owner()->Get<Text>())
            textsList.emplace_back(t);
    }
    // With nothing to colour the tween counts as finished, and the callback does not wait for the
    // time to pass.
    if (imagesList.empty() && textsList.empty()) {
        if (callback)
            callback();
        co_return;
    }
    float timer = 0;
    // A negative time skips the blending and goes straight to the final colour.
    if (time >= 0) {
        co_await NextFrame{};
        auto blend = [&](auto& list, float e) {
            for (auto& ref : list)
                if (auto* g = ref.Get()) {
                    // Each step blends from the current colour, not from a saved start, so steps
                    // build on each other. A channel at 0 heading for 1 stands at 0.5 after k 0.5,
                    // and at 0.875 after a following k of 0.75.
                    const Color c = g->color;
                    const float k = Clamp01f(e);
                    g->color = Color{c.r + (targetColor.r - c.r) * k, c.g + (targetColor.g - c.g) * k,
                                     c.b + (targetColor.b - c.b) * k, c.a + (targetColor.a - c.a) * k};
                }
        };
        while (true) {
            timer += Time::Delta();
            const float e = Evaluate(easeType, timer / time);
            blend(imagesList, e);
            blend(textsList, e);
            if (!(timer <= time))
                break;
            co_await NextFrame{};
        }
    }
    // Sets the exact target whatever the ease ended on, before the callback can look at the
    // colours.
    SetImgTxtListColor(imagesList, textsList, targetColor);
    if (callback)
        callback();
}

// Ends the routines where they stand, without moving anything to its target. A colour tween's
// callback is lost with its routine, while callbacks already handed to the scheduler for moves and
// fades stay pending there.
void UIAnim::StopAllAnim() {
    if (Alive())
        StopAllRoutines();
}

// Static helpers.

void UIAnim::GetImgTxtAlpha(RectTransform* imgTxt, std::vector<float>& imgAlpha, std::vector<float>& txtAlpha,
                            std::vector<float>& rawAlpha) {
    AppendAlphas<Image>(imgTxt, imgAlpha);
    AppendAlphas<Text>(imgTxt, txtAlpha);
    AppendAlphas<RawImage>(imgTxt, rawAlpha);
}

void UIAnim::GetImgTxtOringinalColor(RectTransform* imgTxt, std::vector<Color>& imgOringinalColors,
                                     std::vector<Color>& txtOringinalColors) {
    // Raw image colours are gathered too and then thrown away, which keeps a single search path
    // for both overloads.
    std::vector<Color> raw;
    GetImgTxtOringinalColor(imgTxt, imgOringinalColors, txtOringinalColors, raw);
}

void UIAnim::GetImgTxtOringinalColor(RectTransform* imgTxt, std::vector<Color>& imgOringinalColors,
                                     std::vector<Color>& txtOringinalColors,
                                     std::vector<Color>& rawOringinalColors) {
    AppendColors<Image>(imgTxt, imgOringinalColors);
    AppendColors<Text>(imgTxt, txtOringinalColors);
    AppendColors<RawImage>(imgTxt, rawOringinalColors);
}

void UIAnim::SetImgTxtAlpha(RectTransform* imgTxt, float targetAlpha) {
    if (!Exists(imgTxt))
        return;
    // Writes only alpha, so each element keeps its own tint.
    for (Image* g : Under<Image>(imgTxt))
        g->color.a = targetAlpha;
    for (RawImage* g : Under<RawImage>(imgTxt))
        g->color.a = targetAlpha;
    for (Text* g : Under<Text>(imgTxt))
        g->color.a = targetAlpha;
}

void UIAnim::SetImgTxtColor(RectTransform* imgTxt, Color targetColor, bool includeChild) {
    (void)includeChild; // the descendants are always covered
    if (!Exists(imgTxt))
        return;
    // Replaces the whole colour, alpha included, and leaves raw images alone.
    for (Image* g : Under<Image>(imgTxt))
        g->color = targetColor;
    for (Text* g : Under<Text>(imgTxt))
        g->color = targetColor;
}

void UIAnim::SetImgTxtListColor(const std::vector<Ref<Image>>& images, const std::vector<Ref<Text>>& texts,
                                Color targetColor) {
    // The handles may be frames old by now, so those whose element is gone are skipped.
    for (auto& i : images)
        if (Image* g = i.Get())
            g->color = targetColor;
    for (auto& t : texts)
        if (Text* g = t.Get())
            g->color = targetColor;
}
