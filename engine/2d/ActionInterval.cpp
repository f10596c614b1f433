// Actions with a duration and the composite actions.
#include "engine/2d/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/Node.h"

namespace engine {

namespace {
// Slack for time sums in float: a part whose end is this close counts as ended,
// so 60 steps of 1/60 s finish a 1 s action.
constexpr float kTimeSlack = 1e-5f;

// The creation reference passes to the autorelease pool, so a caller that wants to keep the action
// must retain it or hand it to an owner that does.
template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

float clamp01(float t) {
    return std::max(0.0f, std::min(1.0f, t));
}
}  // namespace

// ---- ActionInterval ----

bool ActionInterval::initWithDuration(float duration) {
    // A negative duration becomes 0, which makes the action finish on its first step.
    m_duration = std::max(0.0f, duration);
    m_elapsed = 0.0f;
    m_done = false;
    return true;
}

// Resets the clock as well as the target, so the same object can be run again, as Repeat and
// RepeatForever do with their inner action.
void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0.0f;
    m_done = false;
}

// Turns elapsed seconds into normalised time. With a duration of 2 s and 0.5 s elapsed, update()
// gets 0.25. The last step passes exactly 1 however far the frame overshoots, and a zero duration
// goes straight there without a division.
void ActionInterval::step(float dt) {
    m_elapsed += dt;
    float t = 1.0f;
    if (m_duration > 0.0f && m_elapsed + kTimeSlack < m_duration) {
        t = clamp01(m_elapsed / m_duration);
    } else {
        // Marked before update(1), so code run from the final update already finds the action
        // done.
        m_done = true;
    }
    update(t);
}

// ---- Sequence ----

Sequence* Sequence::createWithParts(const std::vector<FiniteTimeAction*>& parts) {
    // Each part is retained and paired with its start time, the sum of the durations before it.
    // Parts of 0.5 s, 0 s and 1 s get the starts 0, 0.5 and 0.5 and a total of 1.5 s. An empty
    // list gives a sequence of length 0 that does nothing.
    auto* seq = new Sequence();
    float total = 0.0f;
    for (FiniteTimeAction* part : parts) {
        if (!part) {
            break;  // the list ends at the first null
        }
        part->retain();
        seq->m_parts.push_back(part);
        seq->m_starts.push_back(total);
        total += part->getDuration();
    }
    seq->initWithDuration(total);
    return autoreleased(seq);
}

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& actions) {
    return createWithParts(actions.data());
}

// A null first action leaves the sequence empty even if the second is set; a null second leaves
// just the first.
Sequence* Sequence::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    return createWithParts({one, two});
}

Sequence::~Sequence() {
    for (FiniteTimeAction* part : m_parts) {
        part->release();
    }
}

// The parts are cloned rather than shared, because each holds running state such as its target and
// start values, which two running sequences would overwrite for each other.
Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> parts;
    for (FiniteTimeAction* part : m_parts) {
        parts.push_back(part->clone());
    }
    return createWithParts(parts);
}

// Reverses each part and their order. One part without a reverse, such as a CallFunc, makes the
// whole result null; the reverses made so far are autoreleased and need no clean-up here.
Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> parts;
    for (auto it = m_parts.rbegin(); it != m_parts.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r) {
            return nullptr;
        }
        parts.push_back(r);
    }
    return createWithParts(parts);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Parts are not started here but when their turn comes, so a MoveTo reads the position that
    // the parts before it have left.
    m_current = 0;
    m_currentStarted = false;
}

void Sequence::stop() {
    // Earlier parts were stopped when they ended and later ones have not started, so at most the
    // current part needs a stop.
    if (m_current < m_parts.size() && m_currentStarted) {
        m_parts[m_current]->stop();
    }
    // Past the last part, so the loop in update() ends even when a part's own update stopped this
    // sequence.
    m_current = m_parts.size();
    ActionInterval::stop();
}

// Plays as many parts as the time has passed, so a long frame skips none. Take parts of 0.5 s, 0 s
// and 0.5 s at t = 0.6, with the first one running: time is 0.6, the first part gets update(1) and
// stops, the instant one starts, acts and stops, and the third starts and gets (0.6 - 0.5) / 0.5 =
// 0.2.
void Sequence::update(float t) {
    const float time = t * m_duration;
    // At t = 1 the remaining parts finish without comparing times, so rounding in the summed
    // starts cannot leave one hanging.
    const bool finishAll = t >= 1.0f;
    // The target is checked on each pass because a part may stop the sequence from its update,
    // which clears it.
    while (m_current < m_parts.size() && m_target) {
        FiniteTimeAction* part = m_parts[m_current];
        const float start = m_starts[m_current];
        const float d = part->getDuration();
        if (!m_currentStarted) {
            if (!finishAll && time + kTimeSlack < start) {
                break;
            }
            part->startWithTarget(m_target);
            m_currentStarted = true;
        }
        if (finishAll || time + kTimeSlack >= start + d) {
            // Crossed the part's end: it reaches its end state, the next one starts.
            part->update(1.0f);
            part->stop();
            ++m_current;
            m_currentStarted = false;
            continue;
        }
        // Time local to the part, from 0 at its start to 1 at its end.
        part->update(d > 0.0f ? clamp01((time - start) / d) : 1.0f);
        break;
    }
}

// ---- Spawn ----

Spawn* Spawn::createWithParts(const std::vector<FiniteTimeAction*>& parts) {
    // All parts start together, so the longest one sets the duration: 0.3 s and 1 s give 1 s. The
    // finished flags must match the parts in number, as both are read with the same index.
    auto* spawn = new Spawn();
    float longest = 0.0f;
    for (FiniteTimeAction* part : parts) {
        if (!part) {
            break;
        }
        part->retain();
        spawn->m_parts.push_back(part);
        longest = std::max(longest, part->getDuration());
    }
    spawn->m_finished.assign(spawn->m_parts.size(), 0);
    spawn->initWithDuration(longest);
    return autoreleased(spawn);
}

Spawn* Spawn::create(const Vector<FiniteTimeAction*>& actions) {
    return createWithParts(actions.data());
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    return createWithParts({one, two});
}

Spawn::~Spawn() {
    for (FiniteTimeAction* part : m_parts) {
        part->release();
    }
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> parts;
    for (FiniteTimeAction* part : m_parts) {
        parts.push_back(part->clone());
    }
    return createWithParts(parts);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Cleared on each start, or a spawn run again inside a Repeat would skip its parts.
    std::fill(m_finished.begin(), m_finished.end(), 0);
    for (FiniteTimeAction* part : m_parts) {
        part->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < m_parts.size(); ++i) {
        // Parts that reached their end were stopped in update() and are not stopped a second time.
        if (!m_finished[i]) {
            m_parts[i]->stop();
        }
        m_finished[i] = 1;
    }
    ActionInterval::stop();
}

// Each part runs on its own scale: with parts of 0.5 s and 1 s, t = 0.4 gives them 0.8 and 0.4. At
// t = 0.5 the first gets its final update and stop, and later updates pass over it.
void Spawn::update(float t) {
    const float time = t * m_duration;
    for (size_t i = 0; i < m_parts.size() && m_target; ++i) {
        if (m_finished[i]) {
            continue;
        }
        FiniteTimeAction* part = m_parts[i];
        const float d = part->getDuration();
        if (t >= 1.0f || time + kTimeSlack >= d) {
            // Set before the part's update, so if that update stops the whole spawn, stop() passes
            // over this part and leaves its stop to the line below.
            m_finished[i] = 1;
            part->update(1.0f);
            part->stop();
        } else {
            part->update(clamp01(time / d));
        }
    }
}

// ---- Repeat ----

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    if (!action) {
        return nullptr;
    }
    auto* r = new Repeat();
    action->retain();
    r->m_inner = action;
    // A count of 0 is raised to 1, so the inner action runs at least once.
    r->m_times = std::max(1u, times);
    r->initWithDuration(action->getDuration() * static_cast<float>(r->m_times));
    return autoreleased(r);
}

Repeat::~Repeat() {
    if (m_inner) {
        m_inner->release();
    }
}

Repeat* Repeat::clone() const {
    return Repeat::create(m_inner->clone(), m_times);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    // The first round starts here; update() starts the later ones.
    m_inner->startWithTarget(target);
}

void Repeat::stop() {
    // After the last round the inner action has already been stopped by update().
    if (m_completed < m_times) {
        m_inner->stop();
    }
    m_completed = m_times;
    ActionInterval::stop();
}

// Catches up on whole rounds, then places the inner action within the current one. With 3 times
// and t = 0.5, runs is 1.5: the first round gets its final update, the second starts and receives
// 0.5. With an instant inner action the total length is 0, so all rounds happen in the first step.
void Repeat::update(float t) {
    const float runs = t * static_cast<float>(m_times);  // runs done, fractional
    while (m_completed < m_times && m_target) {
        // A round ends when runs reaches the next whole number, within the slack; at t = 1 the
        // test is skipped and all remaining rounds are completed.
        if (t < 1.0f && runs + kTimeSlack < static_cast<float>(m_completed + 1)) {
            break;
        }
        m_inner->update(1.0f);
        m_inner->stop();
        ++m_completed;
        // The restart lets the inner action read fresh start values, so a repeated MoveBy carries
        // on from where the last round ended. After the last round there is no restart.
        if (m_completed < m_times && m_target) {
            m_inner->startWithTarget(m_target);
        }
    }
    if (m_completed < m_times && m_target) {
        m_inner->update(clamp01(runs - static_cast<float>(m_completed)));
    }
}

// ---- RepeatForever ----

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        return nullptr;
    }
    auto* r = new RepeatForever();
    action->retain();
    r->m_inner = action;
    r->initWithDuration(action->getDuration());
    return autoreleased(r);
}

RepeatForever::~RepeatForever() {
    if (m_inner) {
        m_inner->release();
    }
}

RepeatForever* RepeatForever::clone() const {
    return RepeatForever::create(m_inner->clone());
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

// Steps the inner action itself instead of calling update(), since there is no overall end to
// measure time against. Time past the end of a round moves into the next, so the rhythm does not
// drift: with a 0.5 s body at 0.45 s, a 0.1 s frame ends the round and puts the next at 0.05 s.
void RepeatForever::step(float dt) {
    m_inner->step(dt);
    const float d = m_inner->getDuration();
    int rounds = 0;
    while (m_target && m_inner->isDone()) {
        // Has to be read before the restart below, which sets the elapsed time back to 0.
        float over = m_inner->getElapsed() - d;  // time already spent in the next round
        m_inner->stop();
        m_inner->startWithTarget(m_target);
        if (d <= 0.0f) {
            break;  // an instant body runs once per frame
        }
        // Bounds the catch-up after a long frame. With a 0.01 s body and a 1 s frame, 65 rounds
        // are played and the 0.35 s left is cut to less than one round.
        if (++rounds > 64) {
            over = std::fmod(over, d);
        }
        // The slack can end a round slightly early, which makes the overrun a tiny negative
        // number; it counts as 0.
        m_inner->step(std::max(0.0f, over));
    }
}

// ---- DelayTime ----

DelayTime* DelayTime::create(float duration) {
    auto* a = new DelayTime();
    a->initWithDuration(duration);
    return autoreleased(a);
}

DelayTime* DelayTime::clone() const {
    return DelayTime::create(m_duration);
}
// A pause reads the same both ways; returning one lets a Sequence that contains it be reversed.
DelayTime* DelayTime::reverse() const {
    return DelayTime::create(m_duration);
}

// ---- MoveBy / MoveTo ----

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = new MoveBy();
    a->initWithDuration(duration);
    a->m_delta = delta;
    return autoreleased(a);
}

MoveBy* MoveBy::clone() const {
    return MoveBy::create(m_duration, m_delta);
}
MoveBy* MoveBy::reverse() const {
    return MoveBy::create(m_duration, -m_delta);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

// Computed from the start position rather than added up per frame, so the result does not depend
// on frame lengths. Position changes made by other code while this runs are overwritten.
void MoveBy::update(float t) {
    if (m_target) {
        m_target->setPosition(m_start + m_delta * t);
    }
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = new MoveTo();
    a->initWithDuration(duration);
    a->m_end = position;
    return autoreleased(a);
}

MoveTo* MoveTo::clone() const {
    return MoveTo::create(m_duration, m_end);
}

// Becomes a MoveBy once the start is known: from (10, 0) to (30, 5) the delta is (20, 5). The base
// call must come first because it reads the start position.
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    m_delta = m_end - m_start;
}

// ---- ScaleTo / ScaleBy ----

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleTo();
    a->initWithDuration(duration);
    a->m_endX = scaleX;
    a->m_endY = scaleY;
    return autoreleased(a);
}

ScaleTo* ScaleTo::clone() const {
    return ScaleTo::create(m_duration, m_endX, m_endY);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
    m_finalX = m_endX;
    m_finalY = m_endY;
    m_deltaX = m_finalX - m_startX;
    m_deltaY = m_finalY - m_startY;
}

void ScaleTo::update(float t) {
    if (!m_target) {
        return;
    }
    // Writes the stored goal itself, so rounding in start + delta cannot leave the scale slightly
    // off.
    if (t >= 1.0f) {
        m_target->setScaleX(m_finalX);
        m_target->setScaleY(m_finalY);
        return;
    }
    m_target->setScaleX(m_startX + m_deltaX * t);
    m_target->setScaleY(m_startY + m_deltaY * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleBy();
    a->initWithDuration(duration);
    a->m_endX = scaleX;  // factors, applied at start
    a->m_endY = scaleY;
    return autoreleased(a);
}

ScaleBy* ScaleBy::clone() const {
    return ScaleBy::create(m_duration, m_endX, m_endY);
}

// Uses the inverse factors: 2 becomes 0.5. A factor of 0 has no inverse and stays 0.
ScaleBy* ScaleBy::reverse() const {
    return ScaleBy::create(m_duration, m_endX != 0.0f ? 1.0f / m_endX : 0.0f,
                           m_endY != 0.0f ? 1.0f / m_endY : 0.0f);
}

void ScaleBy::startWithTarget(Node* target) {
    // ScaleTo's start would aim at an absolute scale; ScaleBy works out its own.
    ActionInterval::startWithTarget(target);  // NOLINT(bugprone-parent-virtual-call)
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
    // The factors apply to the current scale: 1.5 with factor 2 aims at 3. They are left
    // unchanged, so a second run goes on from 3 to 6.
    m_finalX = m_startX * m_endX;
    m_finalY = m_startY * m_endY;
    m_deltaX = m_finalX - m_startX;
    m_deltaY = m_finalY - m_startY;
}

// ---- RotateTo / RotateBy ----

RotateTo* RotateTo::create(float duration, float angle) {
    auto* a = new RotateTo();
    a->initWithDuration(duration);
    a->m_dst = angle;
    return autoreleased(a);
}

RotateTo* RotateTo::clone() const {
    return RotateTo::create(m_duration, m_dst);
}

// Picks the shorter way round. From 350 to 10 degrees the difference is -340, which becomes +20,
// so the node turns through 360 instead of almost a full turn back. A difference of exactly 180
// keeps its sign.
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = std::fmod(target->getRotation(), 360.0f);
    m_diff = std::fmod(m_dst - m_start, 360.0f);
    if (m_diff > 180.0f) {
        m_diff -= 360.0f;
    }
    if (m_diff < -180.0f) {
        m_diff += 360.0f;
    }
}

void RotateTo::update(float t) {
    if (m_target) {
        // The path may end a full turn away from the goal, at 370 for a goal of 10, so the last
        // update writes the requested angle itself.
        m_target->setRotation(t >= 1.0f ? m_dst : m_start + m_diff * t);
    }
}

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    auto* a = new RotateBy();
    a->initWithDuration(duration);
    a->m_delta = deltaAngle;
    return autoreleased(a);
}

RotateBy* RotateBy::clone() const {
    return RotateBy::create(m_duration, m_delta);
}
RotateBy* RotateBy::reverse() const {
    return RotateBy::create(m_duration, -m_delta);
}

// The start angle is not reduced and the delta not shortened, so turns of more than 360 degrees
// are played in full.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

void RotateBy::update(float t) {
    if (m_target) {
        m_target->setRotation(m_start + m_delta * t);
    }
}

// ---- Fades ----

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo();
    a->initWithDuration(duration);
    a->m_to = opacity;
    return autoreleased(a);
}

FadeTo* FadeTo::clone() const {
    return FadeTo::create(m_duration, m_to);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The fade begins at the current opacity, for FadeIn and FadeOut too: a FadeIn on a node
    // already at 255 changes nothing.
    m_from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!m_target) {
        return;
    }
    float v =
        static_cast<float>(m_from) + (static_cast<float>(m_to) - static_cast<float>(m_from)) * t;
    // Clamped because an easing curve may pass t outside 0-1, and the value must fit a byte.
    // Halfway from 255 to 0, 127.5 is rounded to 128.
    m_target->setOpacity(static_cast<uint8_t>(std::lround(std::max(0.0f, std::min(255.0f, v)))));
}

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    a->initWithDuration(duration);
    a->m_to = 255;
    return autoreleased(a);
}

FadeIn* FadeIn::clone() const {
    return FadeIn::create(m_duration);
}
FadeTo* FadeIn::reverse() const {
    return FadeOut::create(m_duration);
}

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    a->initWithDuration(duration);
    a->m_to = 0;
    return autoreleased(a);
}

FadeOut* FadeOut::clone() const {
    return FadeOut::create(m_duration);
}
FadeTo* FadeOut::reverse() const {
    return FadeIn::create(m_duration);
}

// ---- TintTo ----

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* a = new TintTo();
    a->initWithDuration(duration);
    a->m_to = color;
    return autoreleased(a);
}

TintTo* TintTo::clone() const {
    return TintTo::create(m_duration, m_to);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getColor();
}

void TintTo::update(float t) {
    if (!m_target) {
        return;
    }
    // Mixes one colour channel in float and rounds to nearest: from 100 to 200 at t = 0.25 gives
    // 125.
    auto mix = [t](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>(
            std::lround(static_cast<float>(a) + (static_cast<float>(b) - a) * t));
    };
    m_target->setColor(
        Color3B(mix(m_from.r, m_to.r), mix(m_from.g, m_to.g), mix(m_from.b, m_to.b)));
}

// ---- Blink ----

Blink* Blink::create(float duration, int times) {
    auto* a = new Blink();
    a->initWithDuration(duration);
    // At least one blink, since update() divides by the count.
    a->m_times = std::max(1, times);
    return autoreleased(a);
}

Blink* Blink::clone() const {
    return Blink::create(m_duration, m_times);
}
Blink* Blink::reverse() const {
    return Blink::create(m_duration, m_times);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Kept so that the node ends as it began, even if it was hidden.
    m_originalVisible = target->isVisible();
}

void Blink::stop() {
    // Must run before the base stop, which clears the target; without it a blink cut short could
    // leave the node hidden.
    if (m_target) {
        m_target->setVisible(m_originalVisible);
    }
    ActionInterval::stop();
}

void Blink::update(float t) {
    if (!m_target) {
        return;
    }
    if (t >= 1.0f) {
        m_target->setVisible(m_originalVisible);
        return;
    }
    // Each blink is one slice, hidden in its first half and visible in its second. With 2 blinks a
    // slice is 0.5: t = 0.1 hides the node, t = 0.3 shows it, and t = 0.6 wraps to 0.1 and hides
    // it again.
    const float slice = 1.0f / static_cast<float>(m_times);
    const float m = std::fmod(t, slice);
    m_target->setVisible(m > slice / 2.0f);
}

}  // namespace engine
