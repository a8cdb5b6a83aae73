#pragma once

namespace game {

// A pooled kind that resets its state when the pool takes it back.
class Recyclable {
public:
    virtual ~Recyclable() = default;
    virtual void recycle() = 0;
};

}  // namespace game
