#pragma once
// The plain container views extend: children, a clip rectangle, a mask.
#include "platform/display/DisplayObjectContainer.h"

namespace display {

class Sprite : public DisplayObjectContainer {
public:
    Sprite() = default;
};

} // namespace display
