#include "platform/low/Low.h"

int probe_low()
{
    return 1;
}
