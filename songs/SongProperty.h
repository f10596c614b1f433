// The virtual property pair every song model exposes: a protected field with
// its initial value and a virtual getter/setter, declared where the macro is
// used so the accessors keep the order of the fields.
#pragma once

#define SONG_PROPERTY(Type, field, Name, initial) \
protected:                                        \
    Type field = initial;                         \
                                                  \
public:                                           \
    virtual Type get##Name() const {              \
        return field;                             \
    }                                             \
    virtual void set##Name(Type value) {          \
        field = value;                            \
    }
