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

// Returns the same pointer, so that a create() can end in a single statement.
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
    // A negative duration becomes 0, and an action with duration 0 finishes in its first step with
    // t = 1.
    _duration = std::max(0.0f, duration);
    _elapsed = 0.0f;
    _done = false;
    return true;
}

// Subclasses call this first and then read their start values from the target. Resetting the clock
// and _done here is what lets Repeat and RepeatForever run one object many times.
void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0.0f;
    _done = false;
}

void ActionInterval::step(float dt) {
    // The elapsed time is not capped at the duration: RepeatForever uses the excess to begin the
    // next round.
    _elapsed += dt;
    float t = 1.0f;
    // With a 2 s duration and 0.5 s elapsed, t is 0.25. A zero duration never reaches the
    // division, and once the end is within the slack t stays exactly 1.
    if (_duration > 0.0f && _elapsed + kTimeSlack < _duration) {
        t = clamp01(_elapsed / _duration);
    } else {
        _done = true;
    }
    update(t);
}

// ---- Sequence ----

Sequence* Sequence::createWithParts(const std::vector<FiniteTimeAction*>& parts) {
    // An empty list gives a sequence of duration 0 that ends in its first step.
    auto* seq = new Sequence();
    float total = 0.0f;
    for (FiniteTimeAction* part : parts) {
        if (!part) {
            break;  // the list ends at the first null
        }
        part->retain();
        seq->_parts.push_back(part);
        // The start is the sum of the durations before this part: parts of 1, 0 and 2 s start at
        // 0, 1 and 1 s, and the total is 3 s. _starts and _parts must keep the same length and
        // order.
        seq->_starts.push_back(total);
        total += part->getDuration();
    }
    seq->initWithDuration(total);
    return autoreleased(seq);
}

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& actions) {
    return createWithParts(actions.data());
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    return createWithParts({one, two});
}

Sequence::~Sequence() {
    for (FiniteTimeAction* part : _parts) {
        part->release();
    }
}

// The parts are cloned too, since each holds the state of its own run and cannot serve two
// sequences at once.
Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> parts;
    for (FiniteTimeAction* part : _parts) {
        parts.push_back(part->clone());
    }
    return createWithParts(parts);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> parts;
    for (auto it = _parts.rbegin(); it != _parts.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        // One part without a reverse makes the whole sequence irreversible. Passing the null on
        // would not fail but cut the list short, because createWithParts ends at the first null.
        if (!r) {
            return nullptr;
        }
        parts.push_back(r);
    }
    return createWithParts(parts);
}

// No part is started here. Each starts when its turn comes, so a MoveBy reads the position that
// the part before it left behind.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStarted = false;
}

void Sequence::stop() {
    // Just the running part needs a stop: earlier ones were stopped in update() and later ones
    // never started.
    if (_current < _parts.size() && _currentStarted) {
        _parts[_current]->stop();
    }
    // With the index past the end, update() does nothing until the next start.
    _current = _parts.size();
    ActionInterval::stop();
}

// Turns t into seconds and plays every part up to that point. With parts of 1 s and 2 s, a jump to
// 1.5 s ends the first, starts the second and gives it (1.5 - 1) / 2 = 0.25, all in one call.
// _current never moves back, so if an easing curve lets t fall, ended parts stay ended.
void Sequence::update(float t) {
    const float time = t * _duration;
    // At the end the time comparisons are skipped, so rounding in the sums cannot leave a last
    // part unfinished.
    const bool finishAll = t >= 1.0f;
    while (_current < _parts.size() && _target) {
        FiniteTimeAction* part = _parts[_current];
        const float start = _starts[_current];
        const float d = part->getDuration();
        if (!_currentStarted) {
            // Holds back a part whose time has not come, for instance the first one while an
            // easing curve gives a negative t.
            if (!finishAll && time + kTimeSlack < start) {
                break;
            }
            part->startWithTarget(_target);
            _currentStarted = true;
        }
        if (finishAll || time + kTimeSlack >= start + d) {
            // Crossed the part's end: it reaches its end state, the next one starts.
            part->update(1.0f);
            part->stop();
            ++_current;
            _currentStarted = false;
            continue;
        }
        // The slack can start a part slightly before its start time, and a falling t can go below
        // it. The clamp then holds the part at 0.
        part->update(d > 0.0f ? clamp01((time - start) / d) : 1.0f);
        break;
    }
}

// ---- Spawn ----

Spawn* Spawn::createWithParts(const std::vector<FiniteTimeAction*>& parts) {
    auto* spawn = new Spawn();
    float longest = 0.0f;
    for (FiniteTimeAction* part : parts) {
        // As in Sequence, the list ends at the first null.
        if (!part) {
            break;
        }
        part->retain();
        spawn->_parts.push_back(part);
        longest = std::max(longest, part->getDuration());
    }
    // One flag per part, so it has to be sized after the parts are in.
    spawn->_finished.assign(spawn->_parts.size(), 0);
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
    for (FiniteTimeAction* part : _parts) {
        part->release();
    }
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> parts;
    for (FiniteTimeAction* part : _parts) {
        parts.push_back(part->clone());
    }
    return createWithParts(parts);
}

// All parts start before any is updated, so they read the same start state. Two MoveBy parts
// therefore do not add up: both write a full position, and the later one in the list wins.
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(_finished.begin(), _finished.end(), 0);
    for (FiniteTimeAction* part : _parts) {
        part->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < _parts.size(); ++i) {
        // Finished parts were already stopped in update(). Setting the flags makes a later
        // update() skip all parts.
        if (!_finished[i]) {
            _parts[i]->stop();
        }
        _finished[i] = 1;
    }
    ActionInterval::stop();
}

// Each part gets the time scaled to its own duration. In a 2 s spawn, t = 0.25 is 0.5 s, which
// gives a 1 s part 0.5, and at t = 0.5 that part is finished and left alone.
void Spawn::update(float t) {
    const float time = t * _duration;
    for (size_t i = 0; i < _parts.size() && _target; ++i) {
        if (_finished[i]) {
            continue;
        }
        FiniteTimeAction* part = _parts[i];
        const float d = part->getDuration();
        if (t >= 1.0f || time + kTimeSlack >= d) {
            // Marked before update(1), so if that call leads to this spawn's stop(), the part is
            // not stopped there as well as below.
            _finished[i] = 1;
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
    r->_inner = action;
    // 0 times counts as 1, and a 0.5 s action run 4 times gives a 2 s duration.
    r->_times = std::max(1u, times);
    r->initWithDuration(action->getDuration() * static_cast<float>(r->_times));
    return autoreleased(r);
}

Repeat::~Repeat() {
    if (_inner) {
        _inner->release();
    }
}

Repeat* Repeat::clone() const {
    return Repeat::create(_inner->clone(), _times);
}

// The first run starts at once, and update() starts each following one.
void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _completed = 0;
    _inner->startWithTarget(target);
}

void Repeat::stop() {
    // After the last run update() has already stopped the inner action.
    if (_completed < _times) {
        _inner->stop();
    }
    _completed = _times;
    ActionInterval::stop();
}

// The whole part of runs says how many runs are over, the rest how far the current one is. With 3
// times and t = 0.5, runs is 1.5: the first run is finished, the second started and set to 0.5. At
// t = 1 all remaining runs are finished, whatever the rounding.
void Repeat::update(float t) {
    const float runs = t * static_cast<float>(_times);  // runs done, fractional
    while (_completed < _times && _target) {
        if (t < 1.0f && runs + kTimeSlack < static_cast<float>(_completed + 1)) {
            break;
        }
        _inner->update(1.0f);
        _inner->stop();
        ++_completed;
        // Each restart reads new start values, so a MoveBy of 10 points run 3 times moves 30.
        // There is no restart after the last run, since nothing would stop it.
        if (_completed < _times && _target) {
            _inner->startWithTarget(_target);
        }
    }
    if (_completed < _times && _target) {
        _inner->update(clamp01(runs - static_cast<float>(_completed)));
    }
}

// ---- RepeatForever ----

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        return nullptr;
    }
    auto* r = new RepeatForever();
    action->retain();
    r->_inner = action;
    // The duration is that of one round, not of the endless whole.
    r->initWithDuration(action->getDuration());
    return autoreleased(r);
}

RepeatForever::~RepeatForever() {
    if (_inner) {
        _inner->release();
    }
}

RepeatForever* RepeatForever::clone() const {
    return RepeatForever::create(_inner->clone());
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

// The inner action keeps the clock here, and this object's own _elapsed is not advanced. When a
// round ends, its excess time goes into the next one, so the rhythm does not drift with the frame
// rate.
void RepeatForever::step(float dt) {
    _inner->step(dt);
    const float d = _inner->getDuration();
    int rounds = 0;
    while (_target && _inner->isDone()) {
        // Must be read before the restart, which sets the elapsed time back to 0. With a 1 s round
        // at 0.9 s and a step of 0.3 s, 0.2 s is carried over.
        float over = _inner->getElapsed() - d;  // time already spent in the next round
        _inner->stop();
        _inner->startWithTarget(_target);
        // Such a body is done after each step, so stepping it again here would keep the loop
        // going. It is restarted and waits for the next frame.
        if (d <= 0.0f) {
            break;  // an instant body runs once per frame
        }
        // After a long stall with a short round, 64 rounds are played in full, then whole rounds
        // are dropped and just the position within a round is kept.
        if (++rounds > 64) {
            over = std::fmod(over, d);
        }
        // The slack can end a round slightly early, which makes the excess a tiny negative number.
        _inner->step(std::max(0.0f, over));
    }
}

// ---- DelayTime ----

DelayTime* DelayTime::create(float duration) {
    auto* a = new DelayTime();
    a->initWithDuration(duration);
    return autoreleased(a);
}

DelayTime* DelayTime::clone() const {
    return DelayTime::create(_duration);
}
// A wait is the same in both directions. Returning one rather than null keeps a Sequence with
// delays reversible.
DelayTime* DelayTime::reverse() const {
    return DelayTime::create(_duration);
}

// ---- MoveBy / MoveTo ----

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = new MoveBy();
    a->initWithDuration(duration);
    a->_delta = delta;
    return autoreleased(a);
}

MoveBy* MoveBy::clone() const {
    return MoveBy::create(_duration, _delta);
}
// Works without knowing the start position, because the movement is relative.
MoveBy* MoveBy::reverse() const {
    return MoveBy::create(_duration, -_delta);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

// Computed from the start position each time, so rounding errors do not pile up, but any other
// change of position during the run is overwritten.
void MoveBy::update(float t) {
    if (_target) {
        _target->setPosition(_start + _delta * t);
    }
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = new MoveTo();
    a->initWithDuration(duration);
    a->_end = position;
    return autoreleased(a);
}

MoveTo* MoveTo::clone() const {
    return MoveTo::create(_duration, _end);
}

// The base call has to come first because it sets _start. From x = 10 to x = 30 the delta is 20,
// and MoveBy::update() does the rest. The delta is worked out again on each start, so a rerun
// still ends at _end.
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    _delta = _end - _start;
}

// ---- ScaleTo / ScaleBy ----

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleTo();
    a->initWithDuration(duration);
    a->_endX = scaleX;
    a->_endY = scaleY;
    return autoreleased(a);
}

ScaleTo* ScaleTo::clone() const {
    return ScaleTo::create(_duration, _endX, _endY);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    _finalX = _endX;
    _finalY = _endY;
    _deltaX = _finalX - _startX;
    _deltaY = _finalY - _startY;
}

void ScaleTo::update(float t) {
    if (!_target) {
        return;
    }
    // Sets the stored end scale rather than start plus delta, which could be off by a rounding
    // error.
    if (t >= 1.0f) {
        _target->setScaleX(_finalX);
        _target->setScaleY(_finalY);
        return;
    }
    _target->setScaleX(_startX + _deltaX * t);
    _target->setScaleY(_startY + _deltaY * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleBy();
    a->initWithDuration(duration);
    a->_endX = scaleX;  // factors, applied at start
    a->_endY = scaleY;
    return autoreleased(a);
}

ScaleBy* ScaleBy::clone() const {
    return ScaleBy::create(_duration, _endX, _endY);
}

// A factor of 2 becomes 0.5. A factor of 0 has no inverse, so 0 is used instead of dividing by it.
ScaleBy* ScaleBy::reverse() const {
    return ScaleBy::create(_duration, _endX != 0.0f ? 1.0f / _endX : 0.0f,
                           _endY != 0.0f ? 1.0f / _endY : 0.0f);
}

void ScaleBy::startWithTarget(Node* target) {
    // ScaleTo's start would aim at an absolute scale; ScaleBy works out its own.
    ActionInterval::startWithTarget(target);  // NOLINT(bugprone-parent-virtual-call)
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    // A start scale of 2 with factor 1.5 ends at 3. Each start multiplies the scale found then, so
    // repeated runs compound.
    _finalX = _startX * _endX;
    _finalY = _startY * _endY;
    _deltaX = _finalX - _startX;
    _deltaY = _finalY - _startY;
}

// ---- RotateTo / RotateBy ----

RotateTo* RotateTo::create(float duration, float angle) {
    auto* a = new RotateTo();
    a->initWithDuration(duration);
    a->_dst = angle;
    return autoreleased(a);
}

RotateTo* RotateTo::clone() const {
    return RotateTo::create(_duration, _dst);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // fmod keeps the sign, so both angles here lie between -360 and 360 and one correction of 360
    // is enough to bring the difference into -180..180. From 350 to 10 the difference is -340,
    // which becomes 20: the short way.
    _start = std::fmod(target->getRotation(), 360.0f);
    _diff = std::fmod(_dst - _start, 360.0f);
    if (_diff > 180.0f) {
        _diff -= 360.0f;
    }
    if (_diff < -180.0f) {
        _diff += 360.0f;
    }
}

void RotateTo::update(float t) {
    if (_target) {
        // The end is the angle as given. In the example above start plus difference would be 370,
        // not 10.
        _target->setRotation(t >= 1.0f ? _dst : _start + _diff * t);
    }
}

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    auto* a = new RotateBy();
    a->initWithDuration(duration);
    a->_delta = deltaAngle;
    return autoreleased(a);
}

RotateBy* RotateBy::clone() const {
    return RotateBy::create(_duration, _delta);
}
RotateBy* RotateBy::reverse() const {
    return RotateBy::create(_duration, -_delta);
}

// The angle is not reduced as in RotateTo, so a delta of 720 really makes two turns.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
}

void RotateBy::update(float t) {
    if (_target) {
        _target->setRotation(_start + _delta * t);
    }
}

// ---- Fades ----

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo();
    a->initWithDuration(duration);
    a->_to = opacity;
    return autoreleased(a);
}

FadeTo* FadeTo::clone() const {
    return FadeTo::create(_duration, _to);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!_target) {
        return;
    }
    // From 200 to 100, t = 0.25 gives 175.
    float v = static_cast<float>(_from) + (static_cast<float>(_to) - static_cast<float>(_from)) * t;
    // An easing curve can push t past 1: from 0 to 255, t = 1.1 gives 280.5, which would not fit
    // the type without the clamp. Rounding keeps 254.9 from being cut to 254.
    _target->setOpacity(static_cast<uint8_t>(std::lround(std::max(0.0f, std::min(255.0f, v)))));
}

// Fixes the end value alone; the fade starts from whatever opacity the node has then, not from 0.
FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    a->initWithDuration(duration);
    a->_to = 255;
    return autoreleased(a);
}

FadeIn* FadeIn::clone() const {
    return FadeIn::create(_duration);
}
// Fades to 0 rather than back to the opacity the node had before the fade in.
FadeTo* FadeIn::reverse() const {
    return FadeOut::create(_duration);
}

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    a->initWithDuration(duration);
    a->_to = 0;
    return autoreleased(a);
}

FadeOut* FadeOut::clone() const {
    return FadeOut::create(_duration);
}
FadeTo* FadeOut::reverse() const {
    return FadeIn::create(_duration);
}

// ---- TintTo ----

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* a = new TintTo();
    a->initWithDuration(duration);
    a->_to = color;
    return autoreleased(a);
}

TintTo* TintTo::clone() const {
    return TintTo::create(_duration, _to);
}

// The start colour is read on each start, so one action can be used on nodes of different colours
// in turn.
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintTo::update(float t) {
    if (!_target) {
        return;
    }
    // Mixes one channel in float, so that a falling channel gets a negative difference: from 200
    // to 100 at t = 0.5 gives 150.
    auto mix = [t](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>(
            std::lround(static_cast<float>(a) + (static_cast<float>(b) - a) * t));
    };
    _target->setColor(Color3B(mix(_from.r, _to.r), mix(_from.g, _to.g), mix(_from.b, _to.b)));
}

// ---- Blink ----

Blink* Blink::create(float duration, int times) {
    auto* a = new Blink();
    a->initWithDuration(duration);
    // At least 1, because update() divides by it.
    a->_times = std::max(1, times);
    return autoreleased(a);
}

Blink* Blink::clone() const {
    return Blink::create(_duration, _times);
}
Blink* Blink::reverse() const {
    return Blink::create(_duration, _times);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Saved before the first update changes it, since both stop() and the end of update() restore
    // it.
    _originalVisible = target->isVisible();
}

// Needed when the blink is cut short in a hidden phase, which would otherwise leave the node
// invisible. It runs before the base stop, while _target is still set.
void Blink::stop() {
    if (_target) {
        _target->setVisible(_originalVisible);
    }
    ActionInterval::stop();
}

// Splits the run into equal slices, each hidden in its first half and visible in its second. With
// 4 times a slice is 0.25: t = 0.1 is hidden, t = 0.2 visible, t = 0.3 hidden again. The saved
// visibility plays no part until the end.
void Blink::update(float t) {
    if (!_target) {
        return;
    }
    if (t >= 1.0f) {
        _target->setVisible(_originalVisible);
        return;
    }
    const float slice = 1.0f / static_cast<float>(_times);
    const float m = std::fmod(t, slice);
    _target->setVisible(m > slice / 2.0f);
}

}  // namespace engine
