/*
 * Moves a keyboard focus between UI controls and FocusTargets. keyDown() checks that the focused
 * object can still be reached, then recovers a lost focus, steps, moves by arrow or activates; the
 * moves end in setFocus(), which keeps the history. The list of stops is built afresh for each
 * use, since reachability depends on what the raycasts hit at that moment. The focus and its
 * visibility are separate: pointer activity hides it without clearing it, and a navigation key
 * shows it again.
 */
#include "platform/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/input/EventDispatch.h"
#include "platform/input/EventSystem.h"
#include "platform/ui/ActiveComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FocusTarget.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiRenderer.h"

namespace engine {

namespace {

constexpr std::size_t kHistoryLength = 16;
// Arrows prefer a stop in line with the focus: sideways distance counts this much more.
constexpr float kSidewaysWeight = 3.0f;
constexpr int kSliderSteps = 10;  // presses from one end of a slider to the other

// A disabled component counts as absent, so callers need only a null check.
template <class T>
T* live(const GameObject& o) {
    T* c = o.getComponent<T>();
    return c && c->alive() && c->enabled() ? c : nullptr;
}

FocusTarget* targetOf(const GameObject& o) { return live<FocusTarget>(o); }

// A button, slider or input field of the UI; what a raycast hit belongs to.
bool isControl(const GameObject& o) { return live<Button>(o) || live<Slider>(o) || live<InputField>(o); }

// The first live component found decides: on an object with both a Button and a FocusTarget, the
// button's answer counts.
bool interactableNow(const GameObject& o) {
    if (const Button* b = live<Button>(o)) return b->isInteractable();
    if (const Slider* s = live<Slider>(o)) return s->interactable && CanvasGroup::allowsInteraction(o);
    if (const InputField* f = live<InputField>(o)) return f->interactable && CanvasGroup::allowsInteraction(o);
    if (const FocusTarget* t = targetOf(o)) return t->canTakeFocus();
    return false;
}

// A FocusTarget's own rectangle takes precedence over the RectTransform; with neither, the result
// is an empty Rect.
Rect rectOf(const GameObject& o) {
    if (const FocusTarget* t = targetOf(o)) return t->focusRect();
    const auto* rt = o.getComponent<RectTransform>();
    return rt ? rt->screenRect() : Rect{};
}

Vec2 centre(const Rect& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }

// A rectangle wholly off screen comes out with zero width or height, never negative: on a 1920
// wide screen, x = 2000 and w = 100 give w = 0. uiReachable() relies on this.
Rect clipToScreen(const Rect& r) {
    const Vec2 screen = Runtime::current().screenSize();
    const float x0 = std::max(r.x, 0.0f), y0 = std::max(r.y, 0.0f);
    const float x1 = std::min(r.x + r.w, screen.x), y1 = std::min(r.y + r.h, screen.y);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The last valid position is size - 1, so 1920 becomes 1919. The inner max keeps the upper bound
// from falling below the lower one, which std::clamp requires.
Vec2 clampToScreen(Vec2 p) {
    const Vec2 screen = Runtime::current().screenSize();
    return {std::clamp(p.x, 0.0f, std::max(0.0f, screen.x - 1)), std::clamp(p.y, 0.0f, std::max(0.0f, screen.y - 1))};
}

bool isAncestorOrSelf(const GameObject& ancestor, const GameObject* o) {
    for (; o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

bool isArrow(Key k) { return k == Key::Left || k == Key::Right || k == Key::Up || k == Key::Down; }
bool isActivation(Key k) { return k == Key::Return || k == Key::Space || k == Key::R; }
bool isNavigation(Key k) { return isArrow(k) || isActivation(k) || k == Key::Tab || k == Key::ShiftTab; }

// Screen coordinates grow downwards, so Up is negative y.
Vec2 directionOf(Key k) {
    switch (k) {
    case Key::Left: return {-1, 0};
    case Key::Right: return {1, 0};
    case Key::Up: return {0, -1};
    default: return {0, 1};
    }
}

// Rows top to bottom, each row left to right. A row is the stops whose centres lie within the
// height of its first (highest) stop, so that controls of different heights side by side read
// as one row.
template <class Stop>
void sortReadingOrder(std::vector<Stop>& stops) {
    std::stable_sort(stops.begin(), stops.end(),
                     [](const Stop& a, const Stop& b) { return centre(a.rect).y < centre(b.rect).y; });
    for (std::size_t first = 0; first < stops.size();) {
        // A reference into the vector: it must be read before the sort by x below, which can put
        // another stop in this slot. A head at y = 100 with height 40 takes in centres down to y =
        // 140.
        const Rect& head = stops[first].rect;
        std::size_t end = first + 1;
        while (end < stops.size() && centre(stops[end].rect).y <= head.y + head.h) ++end;
        const auto begin = stops.begin() + static_cast<std::ptrdiff_t>(first);
        std::stable_sort(begin, stops.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const Stop& a, const Stop& b) { return centre(a.rect).x < centre(b.rect).x; });
        first = end;
    }
}

// The gap between two spans of one axis; 0 when they overlap.
float gapBetween(float aMin, float aMax, float bMin, float bMax) { return std::max({0.0f, bMin - aMax, aMin - bMax}); }

// Looks at descendants only, so the caller has to test the root itself. An inactive child drops
// its whole subtree, while the children of a control are still searched.
void collectControls(const GameObject& node, std::vector<GameObject*>& out) {
    for (GameObject* child : node.children()) {
        // A nested canvas is a root of its own, visited with the canvases.
        if (!child->activeSelf() || child->destroyed() || child->getComponent<Canvas>()) continue;
        if (isControl(*child)) out.push_back(child);
        collectControls(*child, out);
    }
}

}  // namespace

FocusNavigator* FocusNavigator::current() {
    return Runtime::exists() ? Runtime::current().service<FocusNavigator>() : nullptr;
}

std::vector<FocusNavigator::Stop> FocusNavigator::stops() const {
    SceneManager& scenes = Runtime::current().scenes();
    std::vector<GameObject*> objects;
    if (UiRenderer* ui = UiRenderer::current()) {
        // A copy: raycasts below ask the renderer for its canvases again.
        const std::vector<Canvas*> canvases = ui->canvasesInDrawOrder(scenes);
        for (const Canvas* canvas : canvases) {
            // collectControls() starts at the children, so a control on the canvas object itself
            // is added here.
            if (isControl(canvas->gameObject())) objects.push_back(&canvas->gameObject());
            collectControls(canvas->gameObject(), objects);
        }
    }
    // Targets come from the loaded scenes rather than the canvas trees, and pass the same
    // reachable() filter as the controls.
    for (FocusTarget* target : activeComponents<FocusTarget>(scenes)) objects.push_back(&target->gameObject());
    std::vector<Stop> out;
    for (GameObject* o : objects)
        if (reachable(*o)) out.push_back({o, rectOf(*o)});
    // Sorted across canvases and targets together, so the order follows the screen and not the
    // draw order.
    sortReadingOrder(out);
    return out;
}

bool FocusNavigator::reachable(GameObject& object) const {
    if (!object.activeInHierarchy() || !interactableNow(object)) return false;
    if (const FocusTarget* target = targetOf(object)) {
        // A world object: reachable unless the UI covers its middle (off screen, nothing can).
        const Vec2 middle = centre(target->focusRect());
        if (clampToScreen(middle) != middle) return true;
        const GameObject* hit = events_.raycast(middle);
        // Only a hit with a RectTransform counts as cover; another world object in front does not
        // make the target unreachable.
        return !hit || !hit->getComponent<RectTransform>();
    }
    return uiReachable(object);
}

bool FocusNavigator::uiReachable(GameObject& object) const {
    // Clipped first, so that the samples fall on the part that is on screen.
    const Rect r = clipToScreen(rectOf(object));
    if (r.w <= 0 || r.h <= 0) return false;
    // The centre and four points around it; one that leads back to the object is enough, so a
    // partly covered control stays reachable. For a 200 by 100 rectangle at the origin they
    // include (100, 50) and (50, 25).
    const Vec2 samples[] = {{0.5f, 0.5f}, {0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
    return std::any_of(std::begin(samples), std::end(samples), [&](Vec2 s) {
        return controlAt({r.x + r.w * s.x, r.y + r.h * s.y}) == &object;
    });
}

// The hit may be a child of a control, such as its label, so the walk goes up to the nearest
// control.
GameObject* FocusNavigator::controlAt(Vec2 screen) const {
    for (GameObject* o = events_.raycast(screen); o; o = o->parent())
        if (isControl(*o)) return o;
    return nullptr;
}

void FocusNavigator::keyDown(Key key) {
    if (!isNavigation(key)) return;
    // A field taking text keeps its keys; Tab still leaves it.
    if (events_.wantsText() && key != Key::Tab && key != Key::ShiftTab) return;
    GameObject* current = focus_.get();
    const bool valid = current && reachable(*current);
    FocusTarget* target = valid ? targetOf(*current) : nullptr;
    // Tested before setShown(), so that a stray R neither reveals the focus nor moves it.
    if (key == Key::R && !(target && shown_)) return;  // only a target's own key
    const bool wasShown = shown_;
    // Must come before recover(): setFocus() passes shown_ on to a newly focused target.
    setShown(true);
    // The key is spent on finding a focus; it does not also step or activate from there.
    if (!valid) {
        recover(key);
        return;
    }
    // The first Return or Space shows where the focus is rather than acting on a hidden one.
    if (!wasShown && isActivation(key)) return;
    // Tab skips the target's own handling, so a target cannot trap the focus. For other keys the
    // target is asked first, and an arrow it declines moves the focus as usual.
    if (key == Key::Tab || key == Key::ShiftTab)
        step(key == Key::Tab ? 1 : -1);
    else if (target && target->onFocusKey(key))
        return;
    else if (isArrow(key))
        arrow(*current, key);
    else if (!target)
        activate(*current);
}

// Prefers a replacement related to the lost focus, then falls back to an end of the reading order:
// Shift+Tab starts at the last stop, other keys at the first. Without stops the focus is cleared.
void FocusNavigator::recover(Key key) {
    const std::vector<Stop> all = stops();
    GameObject* pick = replacement(all, focus_.get());
    if (!pick && !all.empty()) {
        pick = key == Key::ShiftTab ? all.back().object : all.front().object;
        // An arrow goes first to a target, which is what arrows move on.
        if (isArrow(key)) {
            const auto t = std::find_if(all.begin(), all.end(), [](const Stop& s) { return targetOf(*s.object); });
            if (t != all.end()) pick = t->object;
        }
    }
    setFocus(pick);
}

// Does work only while the focus is shown; a hidden one is checked at the next navigation key
// instead.
void FocusNavigator::refresh() {
    if (!shown_) return;
    GameObject* current = focus_.get();
    if (current && reachable(*current)) return;
    const std::vector<Stop> all = stops();
    GameObject* pick = replacement(all, current);
    if (!pick && !all.empty()) pick = all.front().object;
    setFocus(pick);
}

// Where a focus that can no longer be reached goes: into what covers it, else back to the most
// recent earlier stop still there; null when neither is.
GameObject* FocusNavigator::replacement(const std::vector<Stop>& all, GameObject* lost) const {
    // Callers come here only when the focus is missing or unreachable, so a lost stop that is
    // still active and interactable is taken as covered or off screen. Otherwise only the history
    // is tried.
    const bool covered = lost && lost->activeInHierarchy() && interactableNow(*lost);
    GameObject* pick = covered ? firstOfCover(all, *lost) : nullptr;
    return pick ? pick : fromHistory(all);
}

// The first stop inside what now lies over `covered`: the highest object above the hit that
// does not also hold the covered stop (a dialog, a panel, another canvas).
GameObject* FocusNavigator::firstOfCover(const std::vector<Stop>& all, GameObject& covered) const {
    GameObject* cover = events_.raycast(clampToScreen(centre(rectOf(covered))));
    // A hit on the stop itself or on something that contains it is not a cover, and the climb
    // below would have no separate branch to find.
    if (!cover || isAncestorOrSelf(*cover, &covered)) return nullptr;
    while (cover->parent() && !isAncestorOrSelf(*cover->parent(), &covered)) cover = cover->parent();
    // The list is in reading order, so this picks the top row's leftmost stop within the cover.
    for (const Stop& s : all)
        if (isAncestorOrSelf(*cover, s.object)) return s.object;
    return nullptr;
}

GameObject* FocusNavigator::fromHistory(const std::vector<Stop>& all) const {
    // Newest entries are at the back. Objects that are gone are skipped, and an earlier stop
    // counts only if it is in the current list.
    for (auto it = history_.rbegin(); it != history_.rend(); ++it) {
        const GameObject* earlier = it->get();
        if (!earlier) continue;
        for (const Stop& s : all)
            if (s.object == earlier) return s.object;
    }
    return nullptr;
}

void FocusNavigator::step(int direction) {
    const std::vector<Stop> all = stops();
    if (all.empty()) return;
    const auto at = std::find_if(all.begin(), all.end(), [this](const Stop& s) { return s.object == focus_.get(); });
    const auto n = static_cast<std::ptrdiff_t>(all.size());
    // With the focus not in the list, -1 makes a forward step land on index 0, and 0 makes a
    // backward step land on the last index.
    const std::ptrdiff_t i = at == all.end() ? (direction > 0 ? -1 : 0) : at - all.begin();
    // The remainder of a negative number is negative in C++, hence the added n: with five stops,
    // -1 becomes (-1 + 5) % 5 = 4.
    setFocus(all[static_cast<std::size_t>(((i + direction) % n + n) % n)].object);
}

void FocusNavigator::arrow(GameObject& from, Key key) {
    // Left and Right are used up by a slider, so only Up, Down and Tab leave it. A range of 0 to 1
    // moves by 0.1 per press, a whole-number slider by 1.
    if (Slider* slider = live<Slider>(from); slider && (key == Key::Left || key == Key::Right)) {
        const float stepSize = slider->wholeNumbers ? 1.0f : (slider->maxValue - slider->minValue) / kSliderSteps;
        slider->setValue(slider->value() + (key == Key::Right ? stepSize : -stepSize));
        return;
    }
    const Vec2 d = directionOf(key);
    const Rect a = rectOf(from);
    const Vec2 origin = centre(a);
    GameObject* best = nullptr;
    float bestScore = 0;
    for (const Stop& s : stops()) {
        if (s.object == &from) continue;
        const Vec2 v = centre(s.rect) - origin;
        const float along = v.x * d.x + v.y * d.y;
        // The centre must lie more than half a pixel ahead, which rules out stops level with the
        // focus or behind it.
        if (along <= 0.5f) continue;
        const float sideways = d.x != 0 ? gapBetween(a.y, a.y + a.h, s.rect.y, s.rect.y + s.rect.h)
                                        : gapBetween(a.x, a.x + a.w, s.rect.x, s.rect.x + s.rect.w);
        const float offAxis = std::abs(d.x != 0 ? v.y : v.x);
        // The lowest score wins. For Right, a stop 300 ahead in the same row scores 300; one only
        // 100 ahead, but with a vertical gap of 80 and centres 120 apart, scores 100 + 240 + 12 =
        // 352 and loses.
        const float score = along + kSidewaysWeight * sideways + 0.1f * offAxis;
        // The strict comparison lets the earlier stop in reading order win a tie.
        if (!best || score < bestScore) {
            best = s.object;
            bestScore = score;
        }
    }
    // With nothing in that direction the focus stays where it is; arrows do not wrap as Tab does.
    if (best) setFocus(best);
}

void FocusNavigator::activate(GameObject& object) {
    if (InputField* field = live<InputField>(object)) {
        field->activate();
        return;
    }
    PointerEventData e;
    e.pointerId = kKeyboardPointer;
    // Press and release share one point, so a handler that compares the two sees a click in place.
    e.position = e.pressPosition = centre(rectOf(object));
    e.pointerPress = e.pointerEnter = &object;
    // Only the click is sent, without a pointer down or up before it.
    EventDispatch::send<IPointerClickHandler>(&object, [&e](IPointerClickHandler& h) { h.onPointerClick(e); });
}

void FocusNavigator::setFocus(GameObject* object) {
    GameObject* old = focus_.get();
    // Setting the same object again does nothing, so a field is not activated twice and the
    // history does not grow.
    if (old == object) return;
    if (old) {
        // The old field is deactivated before the new one is activated below, so the two do not
        // overlap in taking text.
        if (InputField* field = live<InputField>(*old)) field->deactivate();
        if (FocusTarget* t = targetOf(*old)) t->showFocus(false);
        // Removes dead references and any earlier entry for this object, so the history holds a
        // stop once, at its latest visit.
        std::erase_if(history_, [old](const Ref<GameObject>& r) { return !r || r.get() == old; });
        history_.emplace_back(old);
        // At the limit of 16 the oldest entry goes.
        if (history_.size() > kHistoryLength) history_.erase(history_.begin());
    }
    focus_.reset(object);
    if (!object) return;
    // Focusing a field starts typing in it.
    if (InputField* field = live<InputField>(*object)) field->activate();
    if (FocusTarget* t = targetOf(*object)) t->showFocus(shown_);
}

// Returns early without a change, so a target hears from here only when the visibility really
// switches.
void FocusNavigator::setShown(bool shown) {
    if (shown_ == shown) return;
    shown_ = shown;
    if (GameObject* o = focus_.get())
        if (FocusTarget* t = targetOf(*o)) t->showFocus(shown);
}

void FocusNavigator::pointer(const PointerInput& p) {
    // Movement under half a pixel since the previous event counts as still, so jitter does not
    // hide a focus in use by the keyboard. The first event has nothing to compare with, so a first
    // move counts as movement.
    const bool still = p.phase == PointerPhase::Stationary ||
                       (p.phase == PointerPhase::Moved && pointerSeen_ && distance(p.screen, lastPointer_) < 0.5f);
    pointerSeen_ = true;
    lastPointer_ = p.screen;
    if (still) return;
    setShown(false);
    // A press on a control moves the hidden focus there, so later keys continue from it; a press
    // elsewhere leaves the focus alone.
    if (p.phase == PointerPhase::Began)
        if (GameObject* control = controlAt(p.screen)) setFocus(control);
}

std::optional<FocusNavigator::Ring> FocusNavigator::ring() const {
    GameObject* o = focus_.get();
    // A FocusTarget gets no ring, because it is told through showFocus() to show the focus itself.
    if (!shown_ || !o || targetOf(*o) || !o->activeInHierarchy()) return std::nullopt;
    const auto* rt = o->getComponent<RectTransform>();
    if (!rt) return std::nullopt;
    const Canvas* canvas = rt->canvas();
    // The scale turns reference units into output pixels for this control: a canvas factor of 0.5
    // and a control scale of 2 give 1. Without a canvas it is 1.
    return Ring{rt->screenRect(), canvas ? canvas->scaleFactor() * rt->canvasScale().y : 1.0f};
}

}  // namespace engine
