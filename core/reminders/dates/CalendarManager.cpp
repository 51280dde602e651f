#include "core/reminders/dates/CalendarManager.h"

#include "core/reminders/dates/LunarSolarTransform.h"

std::optional<Lunar> CalendarManager::obtainLunarFromSolar(const Solar &solar)
{
    return LunarSolarTransform::solarToLunar(solar);
}
