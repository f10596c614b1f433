// CCInt: construction of the auto-released box.
#include "screens/CCInt.h"

CCInt* CCInt::create(int value) {
    auto* box = new CCInt(value);
    box->autorelease();
    return box;
}
