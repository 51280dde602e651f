#include "platform/low/Low.h"

int probe_sound()
{
    return probe_low();
}
