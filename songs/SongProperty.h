// The virtual property pair every song model exposes: a protected field with
// its initial value and a virtual getter/setter, declared where the macro is
// used so the accessors keep the order of the fields. The setter takes its
// value by value (the models' documented signatures) and moves a text in
// rather than copying it a second time.
#pragma once

#include <type_traits>
#include <utility>

namespace songprop {
// Stores a setter's argument: copied when that is as cheap, moved otherwise.
template <typename T>
void store(T& field, T& value) {
    if constexpr (std::is_trivially_copyable_v<T>) {
        field = value;
    } else {
        field = std::move(value);
    }
}
}  // namespace songprop

#define SONG_PROPERTY(Type, field, Name, initial) \
protected:                                        \
    Type field = initial;                         \
                                                  \
public:                                           \
    virtual Type get##Name() const {              \
        return field;                             \
    }                                             \
    virtual void set##Name(Type value) {          \
        songprop::store(field, value);            \
    }
