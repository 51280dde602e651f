#pragma once

#include "core/reminders/dates/Lunar.h"
#include "core/reminders/dates/Solar.h"

#include <optional>

// Facade over LunarSolarTransform.
class CalendarManager
{
public:
    static std::optional<Lunar> obtainLunarFromSolar(const Solar &solar);
};
