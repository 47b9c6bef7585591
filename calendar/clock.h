// Today's date, from a clock that tests can set.
#pragma once

#include "calendar/date.h"

namespace lht {

class Clock {
public:
    virtual ~Clock() = default;
    virtual Date today() const = 0;
};

// The local clock of the machine.
class SystemClock final : public Clock {
public:
    Date today() const override;
};

}  // namespace lht
