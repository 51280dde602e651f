// Added to the plugin only by the probe of an include of a library it does not link.
#include "service/high/High.h"

int probeUsesHigh()
{
    return probe_high();
}
