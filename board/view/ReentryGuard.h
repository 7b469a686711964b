#pragma once

namespace dorvalex {

// Sets a flag for the lifetime of a scope, on every path out of it.
class TReentryGuard
{
public:
    explicit TReentryGuard(bool& flag)
        : FFlag(flag)
    {
        FFlag = true;
    }
    ~TReentryGuard() { FFlag = false; }
    TReentryGuard(const TReentryGuard&) = delete;
    TReentryGuard& operator=(const TReentryGuard&) = delete;

private:
    bool& FFlag;
};

} // namespace dorvalex
