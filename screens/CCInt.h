// A reference-counted box holding one int: the payload of "gold_up" and
// "diamond_up", where the value is the signed change of the counter.
#pragma once

#include "engine/base/Ref.h"

class CCInt : public engine::Ref {
public:
    // A new, auto-released box holding value.
    static CCInt* create(int value);

    int getValue() const { return m_value; }
    void setValue(int value) { m_value = value; }

private:
    explicit CCInt(int value) : m_value(value) {}

    int m_value;
};
