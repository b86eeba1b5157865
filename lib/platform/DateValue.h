// A date value: seconds since 2001-01-01 00:00:00 UTC.
#pragma once

#include "platform/Value.h"

namespace brivo::platform {

class DateValue final : public VOK_Value {
public:
    explicit DateValue(double secondsSince2001)
        : VOK_Value(VOK_kValueKindDate), seconds_(secondsSince2001) {}
    double secondsSince2001() const { return seconds_; }

private:
    double seconds_;
};

} // namespace brivo::platform
